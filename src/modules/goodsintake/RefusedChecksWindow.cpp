/*
 * Shows refused checks as a list of heads with the goods lines of the current one, and lets them
 * be corrected, deleted or put through the compilation again. The window reads both levels with
 * queries and writes through the ZQK_LOAD_PACK package, then reads again what it changed. Moving
 * in the heads reloads the lines. Corrections go through two editors that share one base, driven
 * by field tables whose order also fixes the order of the values given to the rules and the
 * package. The two permission flags must be set before the window is shown, because showing it
 * opens the data and switches the actions.
 */
#include "RefusedChecksWindow.h"

#include "CheckRules.h"
#include "GoodsintakeTexts.h"
#include "ImportDialogs.h"

#include "core/MessageService.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"
#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"
#include "framework/TDlgBaseForm.h"
#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <span>

namespace goodsintake {
namespace {

using textbank::qs;

// The height cap keeps the memo to a few text lines, so a splitter pane or an editor leaves its
// room to the grid or the edits.
QPlainTextEdit* reasonMemo(QWidget* parent, const char* name) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setMaximumHeight(60);
    return memo;
}

// One value of a refused check's editor: its column, edit, label and whether it may change.
struct EditorField {
    // The column is read by name from the row being edited, so it must exist in that query's
    // result.
    const char* column;
    const char* edit;
    const textbank::NamedText* label;
    bool editable;
};

// The order is a contract: position 0 must stay the identifier, positions 10, 11 and 12 are the
// sums that editHead names to packageValues, and the count of 15 is repeated in the editor's
// asArray call. Moving or adding an entry means changing those places and the order the rules and
// the package procedure take.
const EditorField kHeadFields[] = {{"ID", "edID", &rstrLabelCheckId, true},
                                   {"OBJTYPE", "edObjType", &rstrColObjType, false},
                                   {"OBJCODE", "edObjCode", &rstrColObjCode, false},
                                   {"DATETIME", "edDateTime", &rstrColServiceDate, true},
                                   {"CHECKNUM", "edCheckNum", &rstrColCheckNum, false},
                                   {"DESKNUM", "edDeskNum", &rstrColDeskNum, false},
                                   {"PAYCODE", "edPayCode", &rstrColPayCode, true},
                                   {"CURRCODE", "edCurrCode", &rstrColCurrCode, false},
                                   {"PAYNAME", "edPayName", &rstrColPayName, false},
                                   {"CURRABBR", "edCurrAbbr", &rstrColCurrAbbr, false},
                                   {"TOTSUM", "edTotSum", &rstrColTotSum, true},
                                   {"TOTBASE", "edTotBase", &rstrColTotBaseShort, true},
                                   {"TOTRUBL", "edTotRubl", &rstrColTotRubl, true},
                                   {"PAYCARD", "edPayCard", &rstrColCard, true},
                                   {"CASHRATE", "edCashRate", &rstrColCashRate, false}};
// Positions 7 and 8 are the price and the quantity that editLine passes as sums, and 9 is the
// count in the line editor's asArray call. editHead also walks this table to build a RefusedLine
// from a stored row, so both routes to the line rules depend on the same order.
const EditorField kLineFields[] = {{"ID", "edID", &rstrLabelCheckId, false},
                                   {"BCODE", "edBCODE", &rstrColBarcode, false},
                                   {"GDSCODE", "edGDSCODE", &rstrColGoodsCode, true},
                                   {"ARTIC", "edARTIC", &rstrColArticle, false},
                                   {"PRODTYPE", "edProdType", &rstrColProdType, false},
                                   {"PRODCODE", "edProdCode", &rstrColProdCode, false},
                                   {"GDSNAME", "edGdsName", &rstrColGoodsName, true},
                                   {"PRICE", "edPrice", &rstrColPrice, true},
                                   {"QNTY", "edQnty", &rstrColQuantity, true}};

// The head and the line editor of a refused check: the values in edits (the fixed ones
// disabled), the reasons in a memo. Leaving an edit shows the reasons the values have now; OK
// with reasons warns and stays open; a changed identifier that already exists keeps it open too.
class RefusedCheckEditor : public framework::TDlgBaseForm {
public:
    using Reasons = std::function<std::string(const std::vector<std::string>&, bool onOk)>;

    // The field table is kept as a span and the caption by address, so both must outlive the
    // editor; the callers pass objects with static lifetime.
    RefusedCheckEditor(const framework::FormArgs& args, const char* name,
                       const textbank::NamedText& caption, std::span<const EditorField> fields,
                       Reasons reasons)
        : TDlgBaseForm(args) {
        // The base constructor does all the building, so a derived editor only supplies its name,
        // caption, table and rules.
        build(name, caption, fields, std::move(reasons));
    }

private:
    void build(const char* name, const textbank::NamedText& caption,
               std::span<const EditorField> fields, Reasons reasons) {
        setObjectName(name);
        caption_ = &caption;
        fields_ = fields;
        reasons_ = std::move(reasons);
        auto* form = new QFormLayout;
        for (const EditorField& f : fields_) {
            auto* label = new QLabel(this);
            auto* edit = new QLineEdit(this);
            edit->setObjectName(f.edit);
            edit->setEnabled(f.editable);
            // The rules get the whole set of values, not just the edit that was left, so
            // correcting one value can also change a reason that depends on another. The signal
            // comes on Enter or loss of focus, not on each keystroke.
            connect(edit, &QLineEdit::editingFinished, this, [this] { showReasons(false); });
            form->addRow(label, edit);
            // Labels and edits are stored in table order, so index i means the same field in
            // fields_, labels_ and edits_.
            labels_.push_back(label);
            edits_.push_back(edit);
        }
        clientLayout()->addLayout(form);
        memo_ = reasonMemo(this, "memReason");
        clientLayout()->addWidget(memo_);
    }

public:
    // Call this before showing the editor. The memo starts with the reasons stored in the row;
    // they are replaced by freshly computed ones when an edit is first left or OK is pressed.
    void fill(const data::DataSet& row) {
        for (std::size_t i = 0; i < fields_.size(); ++i)
            edits_[i]->setText(qs(row.fieldByName(fields_[i].column).asString()));
        memo_->setPlainText(qs(row.fieldByName("REASON").asString()));
        // The identifier is taken back from the edit rather than from the row, so the later
        // comparison sets like against like: text that went through the same control.
        shownId_ = values()[0];
    }
    // Disabled edits are included, so the result has one entry for each table row and positions
    // stay valid for the rules and packageValues.
    std::vector<std::string> values() const {
        std::vector<std::string> out;
        for (const QLineEdit* e : edits_) out.push_back(e->text().toStdString());
        return out;
    }

    // Whether a check with that identifier exists already (set for the head editor).
    std::function<bool(const std::string&)> idExists;

protected:
    // Decides whether the editor may close. Cancel passes without any check; OK needs both an
    // empty reason text and an identifier that is free or unchanged. With identifier 15 changed to
    // 16, the editor stays open if 16 exists, even when the rules found nothing.
    bool FormCloseQuery() override {
        if (!TDlgBaseForm::FormCloseQuery()) return false;
        if (modalResult() != kResultOk) return true;
        const std::string found = showReasons(true);
        if (!found.empty())
            ShowMsg(found, textbank::text(rstrGiWarning), core::MessageKind::Confirmation);
        // A changed identifier is checked whatever else was found.
        const std::string id = values()[0];
        // The order of the conditions matters: an unchanged identifier is naturally found in the
        // database and must not be asked about, and the line editor leaves idExists unset. The
        // callback shows its own message, so nothing more is said here.
        const bool taken = id != shownId_ && idExists && idExists(id);
        return found.empty() && !taken;
    }
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(*caption_));
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            labels_[i]->setText(qs(*fields_[i].label));
            // The edits hold row data, which must not be treated as interface text when the form
            // is translated.
            ExcludeFromTranslation(edits_[i]);
        }
        memo_->setToolTip(qs(rstrReasonsHint));
        ExcludeFromTranslation(memo_);
    }

private:
    // Recomputes the reasons from the current edits and replaces the memo text, so the memo and
    // the close decision rest on the same result.
    std::string showReasons(bool onOk) {
        const std::string found = reasons_(values(), onOk);
        memo_->setPlainText(qs(found));
        return found;
    }

    const textbank::NamedText* caption_ = nullptr;
    std::span<const EditorField> fields_;
    Reasons reasons_;
    std::vector<QLabel*> labels_;
    std::vector<QLineEdit*> edits_;
    QPlainTextEdit* memo_ = nullptr;
    // The identifier as first shown, the base for deciding whether it was changed.
    std::string shownId_;
};

// Declared ahead because the editors below call it with an explicit size inside their
// constructors, while its definition follows them.
template <std::size_t N>
std::array<std::string, N> asArray(const std::vector<std::string>& values);

class TfrmCanceledEditHeadZQKTrn : public RefusedCheckEditor {
public:
    explicit TfrmCanceledEditHeadZQKTrn(const framework::FormArgs& args)
        : RefusedCheckEditor(args, "TfrmCanceledEditHeadZQKTrn", rstrEditRefusedHead, kHeadFields,
                             [](const std::vector<std::string>& v, bool onOk) {
                                 // onOk is handed on, so the head rules can tell leaving an edit
                                 // from pressing OK.
                                 return refusedHeadReasons(asArray<15>(v),
                                                           core::FormatSettings::ruRU(), onOk);
                             }) {}
};

class TfrmCanceledEditBodyZQKTrn : public RefusedCheckEditor {
public:
    explicit TfrmCanceledEditBodyZQKTrn(const framework::FormArgs& args)
        : RefusedCheckEditor(args, "TfrmCanceledEditBodyZQKTrn", rstrEditRefusedLine, kLineFields,
                             [](const std::vector<std::string>& v, bool) {
                                 // The last argument is true on both occasions, so the line editor
                                 // shows the same reasons on leaving an edit as on OK. editHead
                                 // passes false when it judges stored lines.
                                 return refusedLineReasons(asArray<9>(v),
                                                           core::FormatSettings::ruRU(), true);
                             }) {}
};

// Turns the list into the fixed-size array the rules take. Missing values stay empty strings and
// surplus ones are dropped, so a wrong N goes unnoticed here.
template <std::size_t N>
std::array<std::string, N> asArray(const std::vector<std::string>& values) {
    std::array<std::string, N> out;
    for (std::size_t i = 0; i < N && i < values.size(); ++i) out[i] = values[i];
    return out;
}

// The values as the package takes them: the named sums with every "," a ".".
std::vector<core::Variant> packageValues(const std::vector<std::string>& values,
                                         std::initializer_list<std::size_t> sums) {
    // The values stay text; only the decimal sign changes in the named positions, so "12,50"
    // becomes "12.50" while a comma in a name is kept. Each index in sums must be below the size
    // of values, as it is not checked.
    std::vector<core::Variant> out(values.begin(), values.end());
    for (std::size_t i : sums) {
        std::string v = values[i];
        std::replace(v.begin(), v.end(), ',', '.');
        out[i] = v;
    }
    return out;
}

// The heads come from the form's own first query and the lines from a second one bound to the
// current head's ID. Actions, grids and memos are created in the constructor, but no data is read
// until the form is shown.
class TfrmCanceledZQKTrn : public framework::TDlgBaseForm {
public:
    explicit TfrmCanceledZQKTrn(const framework::FormArgs& args)
        : TDlgBaseForm(args), pack_(framework::schemaPackage(*this, "ZQK_LOAD_PACK")) {
        setObjectName("TfrmCanceledZQKTrn");
        resize(1000, 600);
        framework::QueryDataSet& heads = *OraQuery1();
        // RCHECK is a constant 0 added by the query, not a column of the view, so rows arrive
        // unmarked. The choice column shows it and markedOrCurrent reads it.
        heads.query().setSql("SELECT 0 AS RCHECK, T.* FROM &shema.V_ZQK_TRN_FALSE T &ORDER &FIELD");
        framework::setOrder(heads, "ID");
        // The parameter is named ID because followHead is called with its default key and
        // parameter names.
        lines_ = CreateQuery("oqCanceledZQKTrnSpec",
                             "SELECT T.* FROM &shema.V_ZQK_TRN_SPEC_FALSE T WHERE T.ID = :ID "
                             "&ORDER &FIELD");
        framework::setOrder(*lines_, "GDSNAME");

        acEditHead_ =
            framework::operationAction(*this, "acEditCanceledHeadZQKTrn", [this] { editHead(); });
        acEditLine_ =
            framework::operationAction(*this, "acEditCanceledBodyZQKTrn", [this] { editLine(); });
        acDel_ =
            framework::operationAction(*this, "acDelCanceledZQKTrn", [this] { deleteChecks(); });
        acReload_ = framework::operationAction(*this, "acReload", [this] { reprocess(); });
        acCheckAll_ =
            framework::operationAction(*this, "acCheckAll", [this] { CheckAllInGrid(headsGrid_); });
        acUnCheckAll_ = framework::operationAction(*this, "acUnCheckAll",
                                                   [this] { UnCheckAllInGrid(headsGrid_); });
        acInvertCheck_ = framework::operationAction(*this, "acInvertCheck",
                                                    [this] { InvertChecksInGrid(headsGrid_); });
        clientLayout()->addWidget(
            framework::actionBar(this, "ToolBar1",
                                 {acEditHead_, acEditLine_, acDel_, acReload_, acCheckAll_,
                                  acUnCheckAll_, acInvertCheck_}));

        auto* split = new QSplitter(Qt::Vertical, this);
        auto* top = new QWidget(split);
        auto* topRow = new QHBoxLayout(top);
        topRow->setContentsMargins(0, 0, 0, 0);
        auto* headColumn = new QVBoxLayout;
        headsGrid_ = AddGrid(heads, "dbgCanceledZQKTrn", QString());
        headColumn->addWidget(headsGrid_, 1);
        headReason_ = reasonMemo(top, "memHeadReason");
        headColumn->addWidget(headReason_);
        topRow->addLayout(headColumn, 1);
        // The options must stay in the order of kFilters in applyFilter, since only the position
        // of the chosen one is passed on. The 0 selects the first at the start.
        filter_ = framework::radioGroup(*this, top, "RadioGroup1", rstrResultFilter,
                                        {&rstrFltAll, &rstrFltRefusedOwn, &rstrFltRefusedOthers,
                                         &rstrFltRefusedXjw, &rstrFltRepeated, &rstrFltDataError},
                                        0, [this] { applyFilter(); });
        topRow->addWidget(filter_, 0, Qt::AlignTop);
        split->addWidget(top);
        auto* bottom = new QWidget(split);
        auto* bottomColumn = new QVBoxLayout(bottom);
        bottomColumn->setContentsMargins(0, 0, 0, 0);
        linesGrid_ = AddGrid(*lines_, "dbgCanceledZQKTrnSpec", QString());
        bottomColumn->addWidget(linesGrid_, 1);
        lineReason_ = reasonMemo(bottom, "memLineReason");
        bottomColumn->addWidget(lineReason_);
        split->addWidget(bottom);
        clientLayout()->addWidget(split, 1);

        // STATE_NAME is not read from the view: the function passed below fills it from STATE. It
        // uses the form without reasons, as these have their own memo under the grid.
        framework::dressSelectDataSet(
            heads, headsGrid_,
            {{"RCHECK", &rstrColChoice},
             {"STATE_NAME", &rstrColStatus},
             {"ID", &rstrColNumber},
             {"DATETIME", &rstrColServiceDate},
             {"PAYCODE", &rstrColPayCode},
             {"TOTSUM", &rstrColTotSum},
             {"TOTBASE", &rstrColTotBaseShort},
             {"TOTRUBL", &rstrColTotRubl},
             {"PAYCARD", &rstrColCard},
             {"PAYNAME", &rstrColPayName},
             {"OBJCODE", &rstrColObjCode},
             {"OBJTYPE", &rstrColObjType},
             {"DESKNUM", &rstrColDeskNum},
             {"CURRCODE", &rstrColCurrCode},
             {"CURRABBR", &rstrColCurrAbbr},
             {"CASHRATE", &rstrColCashRate}},
            [](data::DataSet& d) { return checkStateText(d.fieldByName("STATE").asString()); },
            "STATE_NAME");
        framework::dressSelectDataSet(*lines_, linesGrid_,
                                      {{"ID", &rstrColNumber},
                                       {"GDSCODE", &rstrColGoodsCode},
                                       {"GDSNAME", &rstrColGoodsName},
                                       {"PRICE", &rstrColPrice},
                                       {"QNTY", &rstrColQuantity},
                                       {"BCODE", &rstrColBarcode},
                                       {"ARTIC", &rstrColArticle},
                                       {"PRODTYPE", &rstrColProdType},
                                       {"PRODCODE", &rstrColProdCode}},
                                      {});
        // Set after the memos and actions exist, because the handler uses them. Moving to another
        // head shows its reasons, reads its lines again and then recomputes the actions, since the
        // new head may have no line to edit.
        heads.events().afterScroll = [this](data::DataSet& d) {
            headReason_->setPlainText(qs(d.fieldByName("REASON").asString()));
            followHead(d, *lines_);
            updateActions();
        };
        lines_->events().afterScroll = [this](data::DataSet& d) {
            lineReason_->setPlainText(qs(d.fieldByName("REASON").asString()));
            updateActions();
        };
        // Going through the action rather than calling editHead makes a double click obey the same
        // enabled state as the toolbar button.
        connect(headsGrid_, &QTableView::doubleClicked, this, [this] {
            if (acEditHead_->isEnabled()) acEditHead_->trigger();
        });
        connect(linesGrid_, &QTableView::doubleClicked, this, [this] {
            if (acEditLine_->isEnabled()) acEditLine_->trigger();
        });
    }

    // Both start as false, so a caller that sets nothing gets a window for viewing only. They are
    // set after construction and before ShowModal.
    bool canReload = false;
    bool canEdit = false;

protected:
    void AfterCreateForm() override {
        TDlgBaseForm::AfterCreateForm();
        SetCurrentDataSet(OraQuery1());
    }
    void FormShow() override {
        TDlgBaseForm::FormShow();
        // The data is opened here and not in the constructor, because the permission flags are
        // assigned between the two and updateActions needs them.
        runAction("TfrmCanceledZQKTrn.FormShow", [this] { reopen(); });
    }
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(rstr_RejectedCheques));
        framework::stretchGrids(this);
        filter_->setTexts();
        // The window has nothing to confirm, so its OK button is captioned as a close button.
        OkBtn()->setText(qs(rstrCloseServices));
        framework::captionActions(*this, {{acEditHead_, &rstrEditHeadAction},
                                          {acEditLine_, &rstrEditBodyAction},
                                          {acDel_, &rstrDelChecks},
                                          {acReload_, &rstrReload},
                                          {acCheckAll_, &rstrSrvCheckAll},
                                          {acUnCheckAll_, &rstrSrvUnCheckAll},
                                          {acInvertCheck_, &rstrInvertMarks}});
        ExcludeFromTranslation(headReason_);
        ExcludeFromTranslation(lineReason_);
    }

private:
    // Serves both the first opening and the reload after a deletion or reprocessing. The lines are
    // followed explicitly, so they match the head that is current afterwards without relying on
    // the scroll event.
    void reopen() {
        framework::QueryDataSet& heads = *OraQuery1();
        if (heads.active())
            heads.refresh();
        else
            framework::openQuietly(heads);
        followHead(heads, *lines_);
        updateActions();
    }

    // Marking needs canEdit as well, since marks only serve deletion and reprocessing. canReload
    // is deliberately not part of the condition: with canEdit true and canReload false the reload
    // action stays enabled, and reprocess answers with a message about missing rights.
    void updateActions() {
        const bool on = canEdit && framework::hasRows(*OraQuery1());
        for (QAction* a :
             {acEditHead_, acDel_, acReload_, acCheckAll_, acUnCheckAll_, acInvertCheck_})
            a->setEnabled(on);
        acEditLine_->setEnabled(on && framework::hasRows(*lines_));
    }

    void applyFilter() {
        // One condition for each radio option, by position: option 2, for example, takes three
        // states joined by OR.
        static const char* const kFilters[] = {
            "",
            "STATE = 'NF_139' OR STATE = 'DS_139'",
            "STATE = 'NF_144' OR STATE = 'DS_144' OR STATE = 'NF 139/144/XJW'",
            "STATE = 'NF_XJW' OR STATE = 'DS_XJW'",
            "STATE = 'REPETITION'",
            "STATE = 'DATA_ERROR'"};
        const int chosen = filter_->chosen();
        // The range test keeps an index outside 0 to 5 from reading past the array.
        framework::applySelectFilter(*OraQuery1(),
                                     chosen >= 0 && chosen < 6 ? kFilters[chosen] : "");
        // The filter can change which head is current or leave none, so the lines and the actions
        // are brought in step.
        followHead(*OraQuery1(), *lines_);
        updateActions();
    }

    // The current head corrected in the head editor; its lines are judged again against the
    // line rules, and a line whose reasons changed gets them.
    void editHead() {
        framework::QueryDataSet& heads = *OraQuery1();
        // The enabled state is checked again here, so the method holds by itself however it is
        // called.
        if (!canEdit || !framework::hasRows(heads)) return;
        std::unique_ptr<TfrmCanceledEditHeadZQKTrn> editor(
            framework::TDlgBaseForm::CreateDlg<TfrmCanceledEditHeadZQKTrn>(this, GetSession(),
                                                                           GetShema(), false, 0));
        editor->fill(heads);
        // The callback captures this window, which outlives the editor, as the editor is destroyed
        // when the method returns.
        editor->idExists = [this](const std::string& id) { return checkExists(id); };
        // Remembered before editing because the user may change the identifier; ROW_ID still names
        // the row afterwards.
        const std::string rowId = heads.fieldByName("ROW_ID").asString();
        if (editor->ShowModal() != kResultOk) return;
        // Positions 10, 11 and 12 are TOTSUM, TOTBASE and TOTRUBL in kHeadFields.
        std::vector<core::Variant> values = packageValues(editor->values(), {10, 11, 12});
        // The row key goes last, as argument 16 after the 15 field values.
        values.emplace_back(rowId);
        pack_->execProc("UPDATE_CANCELED_HEAD_TRN", values);
        // The heads are sorted by ID, so a changed identifier can move the row. It is found again
        // by its key, and the lines are then read under the identifier it has now.
        heads.refresh();
        heads.locate("ROW_ID", {rowId});
        followHead(heads, *lines_);
        for (lines_->first(); !lines_->eof(); lines_->next()) {
            RefusedLine line;
            // The array is filled in kLineFields order, the same order in which the line editor
            // passes its values.
            for (std::size_t i = 0; i < line.size(); ++i)
                line[i] = lines_->fieldByName(kLineFields[i].column).asString();
            const std::string reasons =
                refusedLineReasons(line, core::FormatSettings::ruRU(), false);
            // Writing only differences spares a package call for each line whose stored reasons
            // still hold. The lines are not read again inside the loop, so the cursor keeps its
            // place.
            if (reasons != lines_->fieldByName("REASON").asString())
                pack_->execProc("UPDATE_BODY_REASON",
                                {lines_->fieldByName("ROW_ID").asString(), reasons});
        }
        // A second read picks up what the reason updates changed. It can move the current row, so
        // the head is located and its lines followed once more before the first line is selected.
        heads.refresh();
        heads.locate("ROW_ID", {rowId});
        followHead(heads, *lines_);
        lines_->first();
        updateActions();
    }

    // Tells the user and answers true when a check with that identifier exists already.
    bool checkExists(const std::string& id) {
        // Only a result of 1 counts as existing. The close check of the head editor calls this for
        // a changed identifier, so the message appears while that editor is still open.
        if (pack_->execFunc("IS_CHECK_NUMBER_EXISTS", {id}).toInt64() != 1) return false;
        ShowMsg(textbank::text(rstrCheckNumberExists), textbank::text(rstrGiError),
                core::MessageKind::Error);
        return true;
    }

    void editLine() {
        if (!canEdit || !framework::hasRows(*OraQuery1()) || !framework::hasRows(*lines_)) return;
        std::unique_ptr<TfrmCanceledEditBodyZQKTrn> editor(
            framework::TDlgBaseForm::CreateDlg<TfrmCanceledEditBodyZQKTrn>(this, GetSession(),
                                                                           GetShema(), false, 0));
        editor->fill(*lines_);
        const std::string rowId = lines_->fieldByName("ROW_ID").asString();
        if (editor->ShowModal() != kResultOk) return;
        // Positions 7 and 8 are PRICE and QNTY; with the row key appended, the procedure gets 10
        // arguments.
        std::vector<core::Variant> values = packageValues(editor->values(), {7, 8});
        values.emplace_back(rowId);
        pack_->execProc("UPDATE_CANCELED_BODY_TRN", values);
        // Only the lines are read again, and the key brings the cursor back to the edited one.
        lines_->refresh();
        lines_->locate("ROW_ID", {rowId});
        updateActions();
    }

    void deleteChecks() {
        if (!canEdit || !framework::hasRows(*OraQuery1())) return;
        if (!Confirm(textbank::text(rstr_DelSelectedGoodsTicket) + "?")) return;
        // The identifiers are gathered once before the first call, so the deletions cannot disturb
        // the list being walked. With no marks the current check alone is deleted.
        for (const std::string& id : markedOrCurrent(*OraQuery1(), "ID"))
            pack_->execProc("DEL_CANCELED_TRN", {id});
        reopen();
    }

    // The marked checks (or the current one) go back into the session's load tables and through
    // the compilation; the result window shows how each fared; the load tables are emptied.
    void reprocess() {
        // The right to run is tested before anything else, so a user without it gets an
        // explanation instead of a button that does nothing.
        if (!canReload) {
            ShowMsg("1: " + textbank::text(rstr_msg_NotHaveExecutiveRights),
                    textbank::text(rstr_msg_ExecutingIsForbidden), core::MessageKind::Information);
            return;
        }
        if (!canEdit || !framework::hasRows(*OraQuery1())) return;
        // Emptied first, so rows left from an earlier load are not compiled together with the
        // chosen checks.
        pack_->execProc("CLEAR_TEMP_TABLES");
        for (const std::string& id : markedOrCurrent(*OraQuery1(), "ID"))
            pack_->execProc("RELOAD_ONE_CANCELED_TRN", {id});
        // Runs once after the loop: three marked checks mean three reload calls and a single
        // compilation over all of them.
        pack_->execProc("COMPILE_ZQK_TRN");
        reopen();
        // The results are read from the session's loaded heads, so the tables may be emptied only
        // after this modal window closes. The list behind it has already been refreshed by reopen.
        ShowLoadResults(this, GetSession(), GetShema());
        pack_->execProc("CLEAR_TEMP_TABLES");
    }

    // The package is owned here; the pointers below are not deleted by this class.
    std::unique_ptr<db::Package> pack_;
    framework::QueryDataSet* lines_ = nullptr;
    QTableView* headsGrid_ = nullptr;
    QTableView* linesGrid_ = nullptr;
    QPlainTextEdit* headReason_ = nullptr;
    QPlainTextEdit* lineReason_ = nullptr;
    framework::SelectRadioFilter* filter_ = nullptr;
    QAction* acEditHead_ = nullptr;
    QAction* acEditLine_ = nullptr;
    QAction* acDel_ = nullptr;
    QAction* acReload_ = nullptr;
    QAction* acCheckAll_ = nullptr;
    QAction* acUnCheckAll_ = nullptr;
    QAction* acInvertCheck_ = nullptr;
};

}  // namespace

// Blocks until the window is closed and destroys it on return. The flags must be assigned between
// creation and ShowModal, since the first switching of the actions happens while the form is being
// shown.
void ShowRefusedChecks(QWidget* owner, db::Session* session, const std::string& shema,
                       bool canReload, bool canEdit) {
    std::unique_ptr<TfrmCanceledZQKTrn> window(
        framework::TDlgBaseForm::CreateDlg<TfrmCanceledZQKTrn>(owner, session, shema, true, 1));
    window->canReload = canReload;
    window->canEdit = canEdit;
    window->ShowModal();
}

}  // namespace goodsintake
