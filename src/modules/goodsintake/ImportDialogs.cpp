/*
 * Runs the windows of a check import and turns its result codes into text. Each window is a class
 * derived from TDlgBaseForm that stays private to this unit; the free functions create it, show it
 * modally, own it through a unique_ptr and copy the answer out before it is destroyed. Output
 * arguments are written only after an accepted dialog, so a cancel leaves the caller's values
 * alone. The result window keeps two linked datasets, heads and lines, and followHead has to run
 * whenever the current head may have changed. The state texts and the key collection are plain
 * helpers that need no window.
 */
#include "ImportDialogs.h"

#include "CheckFileLoader.h"
#include "CheckRules.h"
#include "GoodsintakeTexts.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"

#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "db/Query.h"
#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/SelectColumns.h"
#include "framework/TDlgBaseForm.h"
#include "ini/IniFile.h"
#include "ini/LocalFolders.h"
#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"
#include "widgets/FileDialogService.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace goodsintake {
namespace {

using textbank::qs;

// Shows what is already loaded and asks for one of three actions. It holds no result of its own:
// the answer is the index of the chosen radio button, read by AskImportAction after the dialog is
// accepted.
class TFormDialog : public framework::TDlgBaseForm {
public:
    explicit TFormDialog(const framework::FormArgs& args) : TDlgBaseForm(args) {
        setObjectName("TFormDialog");
        auto* counts = new QFormLayout;
        loadedTrnLabel_ = new QLabel(this);
        loadedTrn_ = new QLabel(this);
        loadedTrn_->setObjectName("lblLoadedTrn");
        loadedFilesLabel_ = new QLabel(this);
        loadedFiles_ = new QLabel(this);
        loadedFiles_->setObjectName("lblLoadedFiles");
        counts->addRow(loadedTrnLabel_, loadedTrn_);
        counts->addRow(loadedFilesLabel_, loadedFiles_);
        clientLayout()->addLayout(counts);
        // The order of these captions is a contract: AskImportAction casts the button index
        // straight to ImportAction, so reordering them or adding one in the middle changes what
        // each button means unless the enum follows.
        action_ = framework::radioGroup(*this, this, "rgrAction", rstrImportAction,
                                        {&rstrActProcess, &rstrActLoadMore, &rstrActAbort}, 0, {});
        clientLayout()->addWidget(action_);
    }

    // Heads and lines share one label and files have their own, so the argument order differs from
    // the display. With 12 heads, 2 files and 40 lines the labels read "12 / 40" and "2".
    void setCounts(std::int64_t heads, std::int64_t files, std::int64_t lines) {
        loadedTrn_->setText(QString::number(heads) + " / " + QString::number(lines));
        loadedFiles_->setText(QString::number(files));
    }
    int chosen() const { return action_->chosen(); }

protected:
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(rstr_SelectAction));
        loadedTrnLabel_->setText(qs(rstrLoadedTrn));
        loadedFilesLabel_->setText(qs(rstrLoadedFiles));
        action_->setTexts();
    }
    int GetButtonsGap() override { return 100; }

private:
    QLabel* loadedTrnLabel_;
    QLabel* loadedTrn_;
    QLabel* loadedFilesLabel_;
    QLabel* loadedFiles_;
    framework::SelectRadioFilter* action_;
};

// The file selection of an import pass; the payment-code filter is kept between runs.
class TFormFileSel : public framework::TDlgBaseForm {
public:
    // Builds the controls, connects the signals and then restores the kept code. The widgets are
    // children of the dialog, so Qt deletes them and the raw pointers need no cleanup.
    explicit TFormFileSel(const framework::FormArgs& args) : TDlgBaseForm(args) {
        setObjectName("TFormFileSel");
        auto* buttons = new QHBoxLayout;
        choose_ = new QPushButton(this);
        choose_->setObjectName("SpeedButton1");
        remove_ = new QPushButton(this);
        remove_->setObjectName("SpeedButton2");
        buttons->addWidget(choose_);
        buttons->addWidget(remove_);
        buttons->addStretch(1);
        clientLayout()->addLayout(buttons);
        files_ = new QListWidget(this);
        files_->setObjectName("ListBoxFiles");
        files_->setStyleSheet("QListWidget { background: white; }");
        clientLayout()->addWidget(files_, 1);
        auto* filter = new QHBoxLayout;
        byPayCode_ = new QCheckBox(this);
        byPayCode_->setObjectName("CheckBoxPayCode");
        payCode_ = new QLineEdit(this);
        payCode_->setObjectName("EditPayCode");
        filter->addWidget(byPayCode_);
        filter->addWidget(payCode_, 1);
        clientLayout()->addLayout(filter);
        processNow_ = new QCheckBox(this);
        processNow_->setObjectName("CheckBoxExecute");
        clientLayout()->addWidget(processNow_);
        connect(choose_, &QPushButton::clicked, this, [this] { chooseFiles(); });
        // Clears the whole list, not just a selected row, and then disables itself because nothing
        // is left to remove.
        connect(remove_, &QPushButton::clicked, this, [this] {
            files_->clear();
            remove_->setEnabled(false);
        });
        connect(byPayCode_, &QCheckBox::toggled, this, [this](bool on) { followPayCode(on); });
        remove_->setEnabled(false);
        const std::string kept = ini().readString("Select", "PayCode", {});
        payCode_->setText(QString::fromStdString(kept));
        // The box is ticked only when a code was kept, so its state needs no ini entry of its own.
        byPayCode_->setChecked(!kept.empty());
        // Called directly because setChecked(false) on a box that is already clear emits no
        // toggled signal; without this call the edit would stay enabled on a first run.
        followPayCode(!kept.empty());
    }
    // Saves the filter however the dialog ended, cancel included. The controls can still be read
    // here because Qt deletes child widgets in the base destructor, which runs after this body. An
    // unticked box stores an empty code, which brings the box back unticked next time.
    ~TFormFileSel() override {
        const std::optional<std::string> code = payCode();
        ini().writeString("Select", "PayCode", code ? *code : std::string());
    }

    // Takes a snapshot of the controls, with files in list order. The caller may change or move it
    // without touching the dialog.
    FileSelection selection() const {
        FileSelection s;
        for (int i = 0; i < files_->count(); ++i)
            s.files.emplace_back(files_->item(i)->text().toStdString());
        s.payCode = payCode();
        s.processNow = processNow_->isChecked();
        return s;
    }

protected:
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(rstr_SelectFile));
        choose_->setText(qs(rstrChooseFiles));
        remove_->setText(qs(rstrRemoveFiles));
        byPayCode_->setText(qs(rstrColPayCode));
        processNow_->setText(qs(rstrProcessAfterLoad));
        // The file paths and the code are the person's data, not captions, so they are kept out of
        // translation.
        ExcludeFromTranslation(files_);
        ExcludeFromTranslation(payCode_);
    }

private:
    // Builds a new object on each call; the constructor's read and the destructor's write meet
    // only through the same file, section and key.
    static ini::IniFile ini() {
        return ini::IniFile(ini::LocalFolders::current().local / "Goodsintake.ini");
    }
    // The filter's value: the trimmed code while the box is ticked.
    std::optional<std::string> payCode() const {
        // No value means "do not filter". That differs from a ticked box with a blank edit, which
        // gives a present but empty code.
        if (!byPayCode_->isChecked()) return std::nullopt;
        return payCode_->text().trimmed().toStdString();
    }
    // Unticking drops the typed code as well as disabling the edit, so ticking the box again
    // starts from an empty field.
    void followPayCode(bool on) {
        if (!on) payCode_->clear();
        payCode_->setEnabled(on);
    }
    // A new choice replaces the previous list instead of adding to it, while cancelling the file
    // dialog leaves the list as it was.
    void chooseFiles() {
        const QStringList chosen = widgets::FileDialogService::instance().openFiles(
            this, qs(importFolder(GetSessionQuietly())), kImportFileTypes);
        if (chosen.isEmpty()) return;
        files_->clear();
        files_->addItems(chosen);
        remove_->setEnabled(files_->count() > 0);
    }

    QPushButton* choose_;
    QPushButton* remove_;
    QListWidget* files_;
    QCheckBox* byPayCode_;
    QLineEdit* payCode_;
    QCheckBox* processNow_;
};

}  // namespace

// Returns true only once a load has gone through, and only then fills chosen. The load runs
// between two showings of the dialog, while the dialog object still exists.
bool SelectAndLoadCheckFiles(QWidget* owner, db::Session* session, const std::string& shema,
                             const std::function<void(const FileSelection&)>& load,
                             FileSelection& chosen) {
    std::unique_ptr<TFormFileSel> dialog(
        framework::TDlgBaseForm::CreateDlg<TFormFileSel>(owner, session, shema, false, 0));
    // The same dialog object is shown again on each pass, so after an empty selection or a failed
    // load the person finds the files, code and tick still in place. Any result other than OK ends
    // the loop.
    while (dialog->ShowModal() == framework::TDlgBaseForm::kResultOk) {
        FileSelection selection = dialog->selection();
        if (selection.files.empty()) {
            core::showMessage(textbank::text(rstr_FileNotSelect), {},
                              core::MessageKind::Confirmation);
            continue;
        }
        // The load is wrapped in runAction, whose false result leads back to the dialog instead of
        // out of the function.
        if (!dialog->runAction("TFormFileSel.OkBtnClick", [&] { load(selection); })) continue;
        // The move comes after the load because the lambda captures selection by reference and
        // needs it intact.
        chosen = std::move(selection);
        return true;
    }
    return false;
}

// Adds the reasons only for DATA_ERROR; for other states they are ignored and the one-argument
// overload decides the text.
std::string checkStateText(const std::string& state, const std::string& reasons) {
    if (state == "DATA_ERROR" && !core::trim(reasons).empty()) {
        // The reasons are each text followed by ";": what is wrong, in the person's words.
        std::string named;
        std::size_t from = 0;
        // The bound is inclusive so that the text after the last separator is also taken, and
        // substr at exactly size() is valid and gives an empty string. For "a; b;" the pieces are
        // "a", "b" and an empty one, which is skipped, so named becomes "a; b".
        while (from <= reasons.size()) {
            // When no ";" is left, find returns npos; min turns that into the string's length,
            // which also keeps end + 1 from wrapping round to 0 and looping forever.
            const std::size_t end = std::min(reasons.find(';', from), reasons.size());
            const std::string text = core::trim(reasons.substr(from, end - from));
            if (!text.empty()) named += (named.empty() ? "" : "; ") + text;
            from = end + 1;
        }
        return textbank::text(rstr_ErrOfData) + ": " + named;
    }
    return checkStateText(state);
}

// Maps a state code to its caption. A code not listed here gives an empty string, so a new state
// needs a branch of its own to be visible in the grid.
std::string checkStateText(const std::string& state) {
    if (state == "OK") return textbank::text(rstr_Processing);
    // Both families have a three-character prefix, so substr(3) leaves the number: "NF_139" ends
    // in "(139)". A code with a prefix of another length would need a different offset.
    if (state == "NF_139" || state == "NF_144")
        return textbank::text(rstr_TransactionsNotFound) + " (" + state.substr(3) + ")";
    if (state == "DS_139" || state == "DS_144")
        return textbank::text(rstr_RefusalByService) + " (" + state.substr(3) + ")";
    if (state == "REPETITION") return textbank::text(rstr_Repeting);
    if (state == "DATA_ERROR") return textbank::text(rstr_ErrOfData);
    return {};
}

// Collects the keys of the marked rows in row order, without removing duplicates. Rows are read by
// index through valueAt, so the loop itself does not move the current row.
std::vector<std::string> markedOrCurrent(const data::DataSet& ds, const char* keyField) {
    const int key = ds.fieldByName(keyField).index();
    const data::Field& mark = ds.fieldByName(framework::kRCheckField);
    std::vector<std::string> keys;
    for (int row = 0; row < ds.recordCount(); ++row)
        if (data::isMarkValue(ds.valueAt(row, mark.index()), mark.type()))
            keys.push_back(ds.valueAt(row, key).toString());
    // With nothing marked, the current row stands in for a selection, so the result holds at least
    // one key. Marks take precedence: the current row is not added when another row is marked.
    if (keys.empty()) keys.push_back(ds.fieldByName(keyField).asString());
    return keys;
}

// Reloads the detail lines for the current head: close, set the parameter, open again. The key
// field is read only when heads has rows, since otherwise there is no row to take it from.
void followHead(const data::DataSet& heads, framework::QueryDataSet& lines, const char* key,
                const char* param) {
    lines.close();
    lines.query().setParam(
        param, framework::hasRows(heads) ? heads.fieldByName(key).value() : core::Variant(""));
    framework::openQuietly(lines);
}

namespace {

// Shows the load results of the current database session, heads above and their lines below. The
// lines query depends on the head through its :ID parameter and is reopened by scrolling, by
// filtering and on first show.
class TFormResultZQKTrn : public framework::TDlgBaseForm {
public:
    explicit TFormResultZQKTrn(const framework::FormArgs& args) : TDlgBaseForm(args) {
        setObjectName("TFormResultZQKTrn");
        resize(1000, 560);
        framework::QueryDataSet& heads = *OraQuery1();
        heads.query().setSql(
            "SELECT * FROM &shema.X$ZQK_HEAD_PAYS WHERE SESSION_ID = CURRENT_SESSION_ID() "
            "&ORDER &FIELD");
        framework::setOrder(heads, "DATETIME");
        // Created before the grids and the scroll handler, which both dereference lines_.
        lines_ = CreateQuery("OraQueryTradeHouse",
                             "SELECT * FROM &shema.X$ZQK_TRADE_HOUSE WHERE SESSION_ID = "
                             "CURRENT_SESSION_ID() AND ID = :ID &ORDER &FIELD");
        framework::setOrder(*lines_, "GDSNAME");
        auto* split = new QSplitter(Qt::Vertical, this);
        auto* top = new QWidget(split);
        auto* topRow = new QHBoxLayout(top);
        topRow->setContentsMargins(0, 0, 0, 0);
        headsGrid_ = AddGrid(heads, "DBGridHeads", QString());
        topRow->addWidget(headsGrid_, 1);
        // The button order must match kFilters in applyFilter, which is indexed by the chosen
        // button.
        filter_ = framework::radioGroup(*this, top, "rgrFilter", rstrResultFilter,
                                        {&rstrFltAll, &rstrFltRefusedOwn, &rstrFltRefusedOthers,
                                         &rstrFltRepeated, &rstrFltProcessed},
                                        0, [this] { applyFilter(); });
        topRow->addWidget(filter_, 0, Qt::AlignTop);
        split->addWidget(top);
        linesGrid_ = AddGrid(*lines_, "DBGridLines", QString());
        split->addWidget(linesGrid_);
        clientLayout()->addWidget(split, 1);
        framework::dressSelectDataSet(
            heads, headsGrid_,
            // The state first: what a person reads the window for stays in sight beside the
            // check's fifteen columns.
            {{"STATUS", &rstrColStatus},
             {"OBJTYPE", &rstrColObjType},
             {"OBJCODE", &rstrColObjCode},
             {"DATETIME", &rstrColServiceDate},
             {"CHECKNUM", &rstrColCheckNum},
             {"DESKNUM", &rstrColDeskNum},
             {"PAYCODE", &rstrColPayCode},
             {"CURRCODE", &rstrColCurrCode},
             {"PAYNAME", &rstrColPayName},
             {"CURRABBR", &rstrColCurrAbbr},
             {"TOTSUM", &rstrColTotSum},
             {"TOTBASE", &rstrColTotBase},
             {"TOTRUBL", &rstrColTotRubl},
             {"PAYCARD", &rstrColCard},
             {"CASHRATE", &rstrColCashRate}},
            [](data::DataSet& d) {
                // REASON is looked up with findField because the column may be absent; STATE is
                // required. Without REASON the text falls back to the plain caption of the state.
                const data::Field* reason = d.findField("REASON");
                return checkStateText(d.fieldByName("STATE").asString(),
                                      reason ? reason->asString() : std::string());
            },
            "STATUS");
        framework::dressSelectDataSet(*lines_, linesGrid_,
                                      {{"BCODE", &rstrColBarcode},
                                       {"GDSCODE", &rstrColGoodsCode},
                                       {"ARTIC", &rstrColArticle},
                                       {"PRODTYPE", &rstrColProdType},
                                       {"PRODCODE", &rstrColProdCode},
                                       {"GDSNAME", &rstrColGoodsName},
                                       {"PRICE", &rstrColPrice},
                                       {"QNTY", &rstrColQuantity}},
                                      {});
        // Each move to another head reloads the lower grid. The key and parameter names come from
        // followHead's default arguments.
        heads.events().afterScroll = [this](data::DataSet& d) {
            goodsintake::followHead(d, *lines_);
        };
    }

protected:
    void AfterCreateForm() override {
        TDlgBaseForm::AfterCreateForm();
        SetCurrentDataSet(OraQuery1());
    }
    // The heads are opened first because followHead takes the key from their current row. Both
    // steps share one runAction.
    void FormShow() override {
        TDlgBaseForm::FormShow();
        runAction("TFormResultZQKTrn.FormShow", [this] {
            framework::openQuietly(*OraQuery1());
            followHead(*OraQuery1(), *lines_);
        });
    }
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(rstr_ResultIncorrectProcessGoodTrn));
        framework::stretchGrids(this);
        filter_->setTexts();
        OkBtn()->setText(qs(rstrCloseServices));
    }

private:
    // Filters the heads, then reloads the lines so that the lower grid matches whichever head is
    // current afterwards.
    void applyFilter() {
        // One condition per radio button. The codes ending in 139 and in 144 form separate groups,
        // and each group joins the NF_ and DS_ variants. DATA_ERROR has no button of its own.
        static const char* const kFilters[] = {"", "STATE = 'NF_139' OR STATE = 'DS_139'",
                                               "STATE = 'NF_144' OR STATE = 'DS_144'",
                                               "STATE = 'REPETITION'", "STATE = 'OK'"};
        // The index is checked before use; anything outside 0 to 4 gets the same filter text as
        // the first button. The 5 has to grow together with the array.
        const int chosen = filter_->chosen();
        framework::applySelectFilter(*OraQuery1(),
                                     chosen >= 0 && chosen < 5 ? kFilters[chosen] : "");
        followHead(*OraQuery1(), *lines_);
    }

    framework::QueryDataSet* lines_ = nullptr;
    QTableView* headsGrid_ = nullptr;
    QTableView* linesGrid_ = nullptr;
    framework::SelectRadioFilter* filter_ = nullptr;
};

// Edits the unit and VAT of one goods line. The unit is read straight from its edit, while the VAT
// is parsed and checked on closing and kept in vat_value_.
class TfrmEditBodyZQKTrn : public framework::TDlgBaseForm {
public:
    explicit TfrmEditBodyZQKTrn(const framework::FormArgs& args) : TDlgBaseForm(args) {
        setObjectName("TfrmEditBodyZQKTrn");
        auto* form = new QFormLayout;
        unitLabel_ = new QLabel(this);
        unit_ = new QLineEdit(this);
        unit_->setObjectName("edMeasurement");
        // Qt applies this limit to setText too, so a unit passed in by setValues is also cut to
        // its first 10 characters.
        unit_->setMaxLength(10);
        vatLabel_ = new QLabel(this);
        vat_ = new QLineEdit(this);
        vat_->setObjectName("nedVAT");
        form->addRow(unitLabel_, unit_);
        form->addRow(vatLabel_, vat_);
        clientLayout()->addLayout(form);
    }

    // Formats with the same ruRU settings that FormCloseQuery parses with; the two must stay in
    // step. The edit shows two decimals, and it is this text, not the original number, that is
    // read back on OK.
    void setValues(const std::string& unit, double vat) {
        unit_->setText(qs(unit));
        vat_->setText(qs(core::FormatFloat(",0.00;-,0.00", vat, core::FormatSettings::ruRU())));
    }
    std::string unit() const { return unit_->text().toStdString(); }
    // Meaningful only after the dialog closed with OK; until then it is 0, not the value given to
    // setValues.
    double vat() const { return vat_value_; }

protected:
    // Returning false keeps the window open. The base class is asked first and can refuse the
    // close on its own.
    bool FormCloseQuery() override {
        if (!TDlgBaseForm::FormCloseQuery()) return false;
        // Only OK is validated, so a person can cancel whatever the field contains.
        if (modalResult() != kResultOk) return true;
        const auto value = numberOf(vat_->text().toStdString(), core::FormatSettings::ruRU());
        // Both limits are accepted: 0 and 99 pass, while 99.5, -1 and text that is not a number
        // are refused with the same message.
        if (!value || *value < 0 || *value > 99) {
            ShowMsgKind(textbank::text(rstrVatOutOfRange), core::MessageKind::Confirmation);
            return false;
        }
        vat_value_ = *value;
        return true;
    }
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(rstrEditLineCaption));
        unitLabel_->setText(qs(rstrLineUnit));
        vatLabel_->setText(qs(rstrLineVat));
        ExcludeFromTranslation(unit_);
        ExcludeFromTranslation(vat_);
    }

private:
    QLabel* unitLabel_;
    QLineEdit* unit_;
    QLabel* vatLabel_;
    QLineEdit* vat_;
    double vat_value_ = 0;
};

}  // namespace

// unit and vat are both input and output: they fill the dialog and are overwritten together, only
// on OK.
bool EditGoodsLine(QWidget* owner, db::Session* session, const std::string& shema,
                   std::string& unit, double& vat) {
    std::unique_ptr<TfrmEditBodyZQKTrn> dialog(
        framework::TDlgBaseForm::CreateDlg<TfrmEditBodyZQKTrn>(owner, session, shema, false, 0));
    dialog->setValues(unit, vat);
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    unit = dialog->unit();
    vat = dialog->vat();
    return true;
}

// Returns false on cancel and leaves action unset, so the caller must test the result before using
// it.
bool AskImportAction(QWidget* owner, db::Session* session, const std::string& shema,
                     std::int64_t heads, ImportAction& action, std::int64_t files,
                     std::int64_t lines) {
    std::unique_ptr<TFormDialog> dialog(
        framework::TDlgBaseForm::CreateDlg<TFormDialog>(owner, session, shema, false, 0));
    dialog->setCounts(heads, files, lines);
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    action = static_cast<ImportAction>(dialog->chosen());
    return true;
}

// Only displays results, so the modal result is ignored and nothing is returned. The session
// passed in must be the one that did the load, because both queries select by
// CURRENT_SESSION_ID().
void ShowLoadResults(QWidget* owner, db::Session* session, const std::string& shema) {
    std::unique_ptr<TFormResultZQKTrn> window(
        framework::TDlgBaseForm::CreateDlg<TFormResultZQKTrn>(owner, session, shema, true, 1));
    window->ShowModal();
}

}  // namespace goodsintake
