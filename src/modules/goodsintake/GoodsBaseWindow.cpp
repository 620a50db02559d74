/*
 * Shows the goods base in a grid and lets a permitted user edit a good, load goods from a file and
 * carry marked goods into the goods transactions. ShowGoodsBase opens the main window modally; its
 * actions open three small dialogs that collect input, while the main window does the writing
 * through the ZQK_LOAD_PACK package. Marks live in the RCHECK column of the grid's query, and the
 * three mark actions and updateTransactions share them. The edit permission must be set before the
 * window is shown, because the enabled state of the actions is worked out then and again on
 * scrolling. After an edit or a load the query is refreshed so that the grid shows what was
 * stored.
 */
#include "GoodsBaseWindow.h"

#include "CheckFileLoader.h"
#include "CheckFileReader.h"
#include "CheckRules.h"
#include "GoodsFile.h"
#include "GoodsintakeTexts.h"

#include "core/Error.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"
#include "framework/DialogkitInt.h"
#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/ReportPeriod.h"
#include "framework/RowMarks.h"
#include "framework/SelectColumns.h"
#include "framework/TDlgBaseForm.h"
#include "framework/UiAction.h"
#include "ini/IniFile.h"
#include "ini/LocalFolders.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/QtText.h"
#include "widgets/FileDialogService.h"
#include "widgets/TScrollDateTime.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace goodsintake {
namespace {

using textbank::qs;

// The goods type codes: goods, service, own product, each in either case.
const char* const kTypeCodes[] = {"т", "у", "п"};
// Runs parallel to kTypeCodes and kTypeNames, one index for one type. Both cases are listed
// because typeIndex compares exact bytes; editGood writes the lower-case code.
const char* const kTypeUpper[] = {"Т", "У", "П"};
// This order is also the order of the items in the type box, so the box's current index can be
// used as a type position without conversion.
const textbank::NamedText* const kTypeNames[] = {&rstr_Goods, &rstrGoodsService,
                                                 &rstr_OwnerProduct};

// The type's position (0 goods, 1 service, 2 own product); -1 for any other code.
int typeIndex(const std::string& code) {
    for (int i = 0; i < 3; ++i)
        if (code == kTypeCodes[i] || code == kTypeUpper[i]) return i;
    return -1;
}

// The editor's contents, with the VAT as text. The values are filled by position, so the order of
// members must match the braces in values() and in editGood. The default comparison takes in all
// six, which is what decides whether a good was changed.
struct GoodValues {
    std::string code, name, unit, vat, country;
    int type = -1;
    bool operator==(const GoodValues&) const = default;
};

// Edits one good without writing it. The caller fills it with setValues before showing it, and
// after OK asks changed() and takes values(). The snapshot in shown_ is what the later contents
// are compared with.
class TfrmEditGood : public framework::TDlgBaseForm {
public:
    explicit TfrmEditGood(const framework::FormArgs& args) : TDlgBaseForm(args) {
        setObjectName("TfrmEditGood");
        auto* form = new QFormLayout;
        // Adds one labelled row and hands the label back through the reference; its caption comes
        // later from SetTexts. A length of 0 leaves the edit's own limit in place.
        const auto edit = [&](const char* name, int length, QLabel*& label) {
            auto* line = new QLineEdit(this);
            line->setObjectName(name);
            if (length > 0) line->setMaxLength(length);
            label = new QLabel(this);
            form->addRow(label, line);
            return line;
        };
        code_ = edit("edGoodCode", 0, labels_[0]);
        // The code is what the update is sent with and what the grid is searched by afterwards, so
        // it must not change here.
        code_->setReadOnly(true);
        name_ = edit("edGoodName", 200, labels_[1]);
        unit_ = edit("edGoodMeasurment", 10, labels_[2]);
        vat_ = edit("edGoodVat", 3, labels_[3]);
        type_ = new QComboBox(this);
        type_->setObjectName("cbGoodType");
        labels_[4] = new QLabel(this);
        form->addRow(labels_[4], type_);
        country_ = edit("edGoodCountry", 50, labels_[5]);
        clientLayout()->addLayout(form);
    }

    void setValues(const GoodValues& v) {
        code_->setText(qs(v.code));
        name_->setText(qs(v.name));
        unit_->setText(qs(v.unit));
        vat_->setText(qs(v.vat));
        country_->setText(qs(v.country));
        // The type is only remembered here, because SetTexts empties and refills the box and then
        // has to select it again.
        shownType_ = v.type;
        // The snapshot is read back from the widgets rather than copied from `v`. A text cut by an
        // edit's maximum length thus does not count as a change by the user.
        shown_ = values();
    }
    GoodValues values() const {
        return {code_->text().toStdString(),    name_->text().toStdString(),
                unit_->text().toStdString(),    vat_->text().toStdString(),
                country_->text().toStdString(), type_->currentIndex()};
    }
    bool changed() const { return !(values() == shown_); }

protected:
    bool FormCloseQuery() override {
        if (!TDlgBaseForm::FormCloseQuery()) return false;
        // The VAT is checked only when the dialog closes with OK, so a wrong value does not hinder
        // cancelling.
        if (modalResult() != kResultOk) return true;
        const auto vat = numberOf(vat_->text().toStdString(), core::FormatSettings::ruRU());
        // Blank text is refused separately, without relying on how the parser treats it. Zero is
        // accepted, a negative number is not; returning false keeps the dialog open for
        // correction.
        if (core::trim(vat_->text().toStdString()).empty() || !vat || *vat < 0) {
            ShowMsg(textbank::text(rstr_FillVAT), textbank::text(rstrGiWarning),
                    core::MessageKind::Confirmation);
            return false;
        }
        return true;
    }
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(rstr_EditingGood));
        // The order must be that of labels_, where index 4 belongs to the type box and 5 to the
        // country.
        const textbank::NamedText* titles[] = {&rstrLabelGoodsCode, &rstrLabelGoodsName,
                                               &rstrLabelUnit,      &rstrLabelVat,
                                               &rstrLabelType,      &rstrLabelCountry};
        for (int i = 0; i < 6; ++i) labels_[i]->setText(qs(*titles[i]));
        type_->clear();
        for (const textbank::NamedText* name : kTypeNames) type_->addItem(qs(*name));
        // Adding the first item to an empty box selects it, so the type must be set after filling.
        // An unknown type has position -1, which leaves the box without a selection instead of
        // showing it as goods.
        type_->setCurrentIndex(shownType_);
        // The snapshot may have been taken while the box still had another index. Without this
        // line an untouched good could look changed.
        shown_.type = shownType_;
        // These widgets hold the good's data and translated type names, not captions for the
        // form's translation to replace.
        for (QWidget* w : {static_cast<QWidget*>(code_), static_cast<QWidget*>(name_),
                           static_cast<QWidget*>(unit_), static_cast<QWidget*>(vat_),
                           static_cast<QWidget*>(country_), static_cast<QWidget*>(type_)})
            ExcludeFromTranslation(w);
    }

private:
    QLineEdit *code_, *name_, *unit_, *vat_, *country_;
    QComboBox* type_;
    QLabel* labels_[6] = {};
    // The position of the type to select whenever the box is refilled; -1 selects none.
    int shownType_ = -1;
    GoodValues shown_;
};

// The goods-file dialog: a file chosen, whether known goods are updated.
class TfrmLoadFile : public framework::TDlgBaseForm {
public:
    explicit TfrmLoadFile(const framework::FormArgs& args) : TDlgBaseForm(args) {
        setObjectName("frmLoadFile");
        auto* row = new QHBoxLayout;
        file_ = new QLineEdit(this);
        file_->setObjectName("edGoodsFile");
        file_->setReadOnly(true);
        open_ = framework::operationButton(*this, this, "btnOpenFile", [this] { choose(); });
        row->addWidget(file_, 1);
        row->addWidget(open_);
        clientLayout()->addLayout(row);
        update_ = new QCheckBox(this);
        update_->setObjectName("chkLuadUpdate");
        clientLayout()->addWidget(update_);
        // The box starts as it was left the last time, ticked when nothing has been saved.
        update_->setChecked(ini().readBool("LoadFile", "CanUpdate", true));
        // Starting with an empty name goes through the same path as a later choice and disables OK
        // and the update box until a file is chosen.
        setFile(QString());
    }
    // The choice is saved when the dialog is destroyed, so it is kept after a cancel as well as
    // after a load.
    ~TfrmLoadFile() override { ini().writeBool("LoadFile", "CanUpdate", update_->isChecked()); }

    void setFile(const QString& file) {
        file_->setText(file);
        update_->setEnabled(!file.isEmpty());
        OkBtn()->setEnabled(!file.isEmpty());
    }
    std::string file() const { return file_->text().toStdString(); }
    bool withUpdate() const { return update_->isChecked(); }

protected:
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(rstr_LoadingXMLFile));
        open_->setText("...");
        open_->setToolTip(qs(rstrOpenFileHint));
        update_->setText(qs(rstrLoadWithUpdate));
        OkBtn()->setText(qs(rstrLoadFileBtn));
        ExcludeFromTranslation(file_);
    }

private:
    static ini::IniFile ini() {
        return ini::IniFile(ini::LocalFolders::current().local / "Goodsintake.ini");
    }
    void choose() {
        const QStringList chosen = widgets::FileDialogService::instance().openFiles(
            this, qs(importFolder(GetSessionQuietly())));
        // A cancelled choice returns an empty list and leaves the earlier file in place. When
        // several files come back, the first is used.
        if (!chosen.isEmpty()) setFile(chosen.front());
    }

    QLineEdit* file_;
    QPushButton* open_;
    QCheckBox* update_;
};

// Collects a period and whether other transactions are included, and does nothing with them
// itself. updateTransactions sets the dates before showing it and reads them after OK.
class TfrmUpdateTrn : public framework::TDlgBaseForm {
public:
    explicit TfrmUpdateTrn(const framework::FormArgs& args) : TDlgBaseForm(args) {
        setObjectName("TfrmUpdateTrn");
        period_ = new widgets::TScrollDateTime(this);
        period_->setObjectName("sdtPeriod");
        period_->setUseSysLocaleFormat(true);
        clientLayout()->addWidget(period_);
        others_ = new QCheckBox(this);
        others_->setObjectName("chbReloadOtherPOSTRN");
        clientLayout()->addWidget(others_);
    }
    widgets::TScrollDateTime* period() const { return period_; }
    bool others() const { return others_->isChecked(); }

protected:
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(rstr_UpdateForPeriod));
        others_->setText(qs(rstrUpdateOtherPos));
    }

private:
    widgets::TScrollDateTime* period_;
    QCheckBox* others_;
};

// The main window. Its query supplies the grid, its actions work on the current or the marked
// rows, and each writing method checks canEdit again besides the disabled action.
class TfrmGoodsBase : public framework::TDlgBaseForm {
public:
    explicit TfrmGoodsBase(const framework::FormArgs& args)
        : TDlgBaseForm(args), pack_(framework::schemaPackage(*this, "ZQK_LOAD_PACK")) {
        setObjectName("TfrmGoodsBase");
        resize(900, 520);
        framework::QueryDataSet& q = *OraQuery1();
        // The constant RCHECK column gives each fetched good a mark field that starts at 0,
        // unmarked. The order is left as a placeholder and set by the next call to the goods code.
        q.query().setSql("SELECT 0 AS RCHECK, VIG.* FROM &shema.V_ZQK_GDS VIG &ORDER &FIELD");
        framework::setOrder(q, "GDS_CODE");
        actCheckAll_ =
            framework::operationAction(*this, "actCheckAll", [this] { CheckAllInGrid(grid_); });
        actUnCheckAll_ =
            framework::operationAction(*this, "actUnCheckAll", [this] { UnCheckAllInGrid(grid_); });
        actIvertCheck_ = framework::operationAction(*this, "actIvertCheck",
                                                    [this] { InvertChecksInGrid(grid_); });
        actEditGood_ = framework::operationAction(*this, "actEditGood", [this] { editGood(); });
        // The load commits on its own before it says so: no write waits open behind a dialog.
        actLoad_ = new QAction(this);
        actLoad_->setObjectName("actLoadGoodsFromFile");
        connect(actLoad_, &QAction::triggered, this, [this] {
            framework::runAction("TfrmGoodsBase.actLoadGoodsFromFile", nullptr,
                                 [this] { loadFromFile(); });
        });
        actUpdateTrn_ =
            framework::operationAction(*this, "actUpdateTrn", [this] { updateTransactions(); });
        clientLayout()->addWidget(framework::actionBar(
            this, "ToolBar1",
            {actCheckAll_, actUnCheckAll_, actIvertCheck_, actEditGood_, actLoad_, actUpdateTrn_}));
        // The mark actions made above read grid_ when they are triggered, not when they are
        // created, so the grid may come after them.
        grid_ = AddGrid(q, "DBGrid1", QString());
        clientLayout()->addWidget(grid_, 1);
        framework::dressSelectDataSet(
            q, grid_,
            {{framework::kRCheckField, &rstrColSelect},
             {"GDS_CODE", &rstrColGoodsCode},
             {"GDS_NAME", &rstrColGdsName},
             {"MEASURMENT", &rstrColGdsUnit},
             {"VAT", &rstrColVat},
             {"GDS_TYPE_NAME", &rstrColGdsType},
             {"COUNTRY", &rstrColCountry}},
            [](data::DataSet& d) {
                // GDS_TYPE_NAME is worked out for display from the code in GDS_TYPE; an unknown
                // code gives an empty cell.
                const int type = typeIndex(d.fieldByName("GDS_TYPE").asString());
                return type < 0 ? std::string() : textbank::text(*kTypeNames[type]);
            },
            "GDS_TYPE_NAME");
        connect(grid_, &QTableView::doubleClicked, this, [this] {
            // The double click goes through the action, so it obeys the same permission and row
            // conditions as the button.
            if (actEditGood_->isEnabled()) actEditGood_->trigger();
        });
        // The handler already in place is kept and called first; assigning a new one without it
        // would drop what was attached before.
        auto before = q.events().afterScroll;
        q.events().afterScroll = [this, before](data::DataSet& d) {
            if (before) before(d);
            updateActions();
        };
    }

    // Set by ShowGoodsBase after construction and before showing. Until then nothing can be
    // changed from this window.
    bool canEdit = false;

protected:
    void FormShow() override {
        TDlgBaseForm::FormShow();
        runAction("TfrmGoodsBase.FormShow", [this] { framework::openQuietly(*OraQuery1()); });
        // Called directly because an empty result may cause no scrolling, and the actions would
        // then keep their initial state.
        updateActions();
    }
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(rstr_GoodsBase));
        framework::stretchGrids(this);
        OkBtn()->setText(qs(rstrCloseServices));
        framework::captionActions(*this, {{actCheckAll_, &rstrSrvCheckAll},
                                          {actUnCheckAll_, &rstrSrvUnCheckAll},
                                          {actIvertCheck_, &rstrSrvInvertCheck},
                                          {actEditGood_, &rstrEditGood},
                                          {actLoad_, &rstrLoadGoodsFromFile},
                                          {actUpdateTrn_, &rstrUpdateTrn}});
    }

private:
    // Marking needs rows but no permission. Loading needs only an open query, since an empty goods
    // base must be fillable, while editing and updating transactions need a good to work on.
    void updateActions() {
        const bool open = OraQuery1()->active();
        const bool rows = framework::hasRows(*OraQuery1());
        for (QAction* a : {actCheckAll_, actUnCheckAll_, actIvertCheck_}) a->setEnabled(rows);
        actEditGood_->setEnabled(canEdit && rows);
        actLoad_->setEnabled(canEdit && open);
        actUpdateTrn_->setEnabled(canEdit && rows);
    }

    // The current good in the editor; only a changed good is written.
    void editGood() {
        data::DataSet& ds = *OraQuery1();
        if (!canEdit || !framework::hasRows(ds)) return;
        std::unique_ptr<TfrmEditGood> editor(
            TDlgBaseForm::CreateDlg<TfrmEditGood>(this, GetSession(), GetShema(), false, 0));
        // The VAT is passed as its display text, so the editor shows it as the grid's field does.
        // The order of the values is that of GoodValues.
        editor->setValues(
            {ds.fieldByName("GDS_CODE").asString(), ds.fieldByName("GDS_NAME").asString(),
             ds.fieldByName("MEASURMENT").asString(), ds.fieldByName("VAT").displayText(),
             ds.fieldByName("COUNTRY").asString(),
             typeIndex(ds.fieldByName("GDS_TYPE").asString())});
        // OK on an untouched good ends here without a write or a refresh.
        if (editor->ShowModal() != kResultOk || !editor->changed()) return;
        const GoodValues v = editor->values();
        // The editor accepts a comma or a point, while this text goes to the package with the
        // separator of the enUS profile: "5,5" is sent as "5.5".
        const std::string vat =
            NormalizeNumber(v.vat, core::FormatSettings::enUS());  // the stored form
        // A type without a known position is sent as the text "-1". A good stored with an
        // upper-case code is sent with the lower-case one, even if another value was what changed.
        pack_->execProc(
            "UPDATE_ZQK_GDS",
            {v.code, v.name, v.unit, vat,
             v.type < 0 ? std::string("-1") : std::string(kTypeCodes[v.type]), v.country});
        ds.refresh();
        // Refreshing can move the current row, so the edited good is looked up again; its code
        // could not be changed in the editor.
        ds.locate("GDS_CODE", {v.code});
    }

    // The goods-file dialog until a file is loaded or the person gives up; a failed or foreign
    // file keeps it open for another choice.
    void loadFromFile() {
        if (!canEdit) return;
        std::unique_ptr<TfrmLoadFile> dialog(
            TDlgBaseForm::CreateDlg<TfrmLoadFile>(this, GetSession(), GetShema(), false, 0));
        // The same dialog is shown again on each turn, so the chosen file and the update box keep
        // their values for another try.
        while (dialog->ShowModal() == kResultOk) {
            // Reset for each try: when loadGoods throws, the assignment below is not reached and
            // the file does not count as loaded.
            bool loaded = false;
            runAction("TfrmGoodsBase.LoadGoodsFile",
                      [&] { loaded = loadGoods(dialog->file(), dialog->withUpdate()); });
            if (!loaded) continue;
            OraQuery1()->refresh();
            updateActions();
            ShowMsg(textbank::text(rstr_GoodsBaseSuccessLoadFromFile) + ":\r\n" + dialog->file(),
                    textbank::text(textbank::rstrLoading), core::MessageKind::Information);
            return;
        }
    }

    // The whole file read first; every good in one operation, so an error in one takes the
    // goods before it back. False for a file that is no goods file.
    bool loadGoods(const std::string& file, bool update) {
        GoodsFileContents contents;
        try {
            // The wait window lives in the try block, so it is gone before the error is rethrown
            // or the warning for a foreign file is shown.
            std::unique_ptr<QWidget> wait(framework::ShowGIFEx(waitText(rstr_GoodsBaseFromFile), -1,
                                                               false));  // closed however it ends
            contents = readGoodsFile(file);
        } catch (const core::Error& e) {
            // The reader's error is turned into a message that carries the file's name, which the
            // reader's own text may lack.
            throw wrongFormatError(file, e);
        }
        if (!contents.isGoodsFile) {
            ShowMsg(file + "\r\n" + textbank::text(rstr_NotFileOfGoodsBase),
                    textbank::text(rstrGiWarning), core::MessageKind::Confirmation);
            return false;
        }
        // This second wait window stays until the method ends and is also closed when a good's VAT
        // or a package call throws.
        std::unique_ptr<QWidget> wait(
            framework::ShowGIFEx(waitText(rstr_GoodsBaseInDB2), -1, false));
        for (const GoodsRow& good : contents.goods) {
            // The VAT is checked just before its good is written, so goods earlier in the file may
            // already have been sent when a bad value throws. The message names both the value and
            // the good's code.
            const auto vat = numberOf(good.vat, core::FormatSettings::ruRU());
            if (!vat)
                throw core::Error(core::ErrorCategory::Format,
                                  textbank::text(rstr_ErrInFormatOfFile) + "\r\r" +
                                      textbank::text(rstr_msg_WrongFormatXML) + "\r\n" + file +
                                      "\r\r" + textbank::text(rstrLabelVat) + ": \"" + good.vat +
                                      "\" (" + good.code + ")");
            // The values go by position, led by 1 when known goods are to be updated and 0 when
            // not. The VAT is sent as a number here, unlike the text that editGood sends.
            pack_->execProc("LOAD_ZQK_GDS", {std::int64_t(update ? 1 : 0), good.code, good.name,
                                             good.units, *vat, good.type, good.country});
        }
        return true;
    }

    static std::string waitText(const textbank::NamedText& what) {
        return textbank::text(rstr_msgLoadRuning) + "...\n\r\"" + textbank::text(what) + "\"";
    }

    // The marked goods' lines in the goods transactions of a period take their name, unit and
    // VAT.
    void updateTransactions() {
        data::DataSet& ds = *OraQuery1();
        if (!canEdit || !framework::hasRows(ds)) return;
        // The walk over the rows moves the current one, so its id is kept for the way back.
        const core::Variant current = ds.fieldByName("GDS_ID").value();
        std::vector<std::vector<core::Variant>> marked;
        {
            // Keeps the grid from following the walk. The return to the remembered row happens
            // inside the same block, so the controls wake up on the row where the user was.
            data::ControlsDisabled quiet(ds);
            for (ds.first(); !ds.eof(); ds.next())
                if (framework::GetCheckFldValue(&ds.fieldByName(framework::kRCheckField)))
                    marked.push_back(
                        {ds.fieldByName("GDS_CODE").value(), ds.fieldByName("GDS_NAME").value(),
                         ds.fieldByName("MEASURMENT").value(), ds.fieldByName("VAT").value()});
            ds.locate("GDS_ID", {current});
        }
        // Without a marked good the user is told so before being asked for a period.
        if (marked.empty())
            return ShowMsg(textbank::text(rstr_NotSelectUpdateForUpdateTrn),
                           textbank::text(rstrGiWarning), core::MessageKind::Confirmation);
        std::unique_ptr<TfrmUpdateTrn> dialog(
            TDlgBaseForm::CreateDlg<TfrmUpdateTrn>(this, GetSession(), GetShema(), false, 0));
        // The dialog starts with the saved report period; a period changed in it is used for this
        // update and not saved here.
        const framework::Period period = framework::LoadReportPeriod(formSettings(), GetShema());
        dialog->period()->setBeginDate(period.begin);
        dialog->period()->setEndDate(period.end);
        if (dialog->ShowModal() != kResultOk) return;
        // One call per marked good, all with the same period and flag: three marked goods make
        // three calls. The success message is reached only if none of them throws.
        for (const auto& good : marked)
            pack_->execProc("UPDATE_ZQK_TRN",
                            {good[0], good[1], good[2], good[3], dialog->period()->BeginDate(),
                             dialog->period()->EndDate(), std::int64_t(dialog->others() ? 1 : 0)});
        ShowMsg(textbank::text(rstr_UpdateFinished), textbank::text(rstr_Refreshing),
                core::MessageKind::Information);
    }

    // The package behind all three writes: editing a good, loading goods and updating
    // transactions.
    std::unique_ptr<db::Package> pack_;
    QTableView* grid_ = nullptr;
    QAction *actCheckAll_, *actUnCheckAll_, *actIvertCheck_, *actEditGood_, *actLoad_,
        *actUpdateTrn_;
};

}  // namespace

void ShowGoodsBase(QWidget* owner, db::Session* session, const std::string& shema, bool canEdit) {
    std::unique_ptr<TfrmGoodsBase> window(
        framework::TDlgBaseForm::CreateDlg<TfrmGoodsBase>(owner, session, shema, true, 1));
    // Must come before ShowModal, because FormShow works out the enabled actions from it. The
    // window is destroyed when this function returns.
    window->canEdit = canEdit;
    window->ShowModal();
}

}  // namespace goodsintake
