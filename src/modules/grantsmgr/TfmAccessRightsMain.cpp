/*
 * Lists the additional access rights in a grid with an activity mark, and lets the user switch a
 * right or open the editor of its contents. The constructor builds query, actions and grid, but
 * the query is opened in AfterCreateForm, once a session is there. Row scrolls and the two
 * permission setters lead to updateActions, which enables the two actions. Space, a click on the
 * mark and a double click go through those actions, so a disabled one cannot be reached by
 * keyboard or mouse in the grid.
 */
#include "TfmAccessRightsMain.h"

#include "GrantsmgrTexts.h"
#include "TfmAccessEmployeClient.h"
#include "TfmAccessEmployeReport.h"

#include "framework/FormCommands.h"
#include "framework/IDBGrid.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/SelectColumns.h"
#include "framework/TDlgBaseForm.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include "settings/FormSettings.h"

#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/Session.h"

#include <QAction>
#include <QKeyEvent>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace grantsmgr {

using textbank::qs;

namespace {

// These codes are compared with ACCESSRIGHTSNAME in editContents. A right with another code is
// still listed and can be switched, but has no editor.
constexpr const char* kClientRight = "ACCESS_EMPLOYE_CLIENT";
constexpr const char* kReportRight = "ACCESS_EMPLOYE_REPORT";

}  // namespace

TfmAccessRightsMain::TfmAccessRightsMain(const framework::FormArgs& args)
    : TMainBaseForm(args), pack_(framework::schemaPackage(*this, "GRANTSMGR_PCK")) {
    setObjectName("TfmAccessRightsMain");
    resize(560, 320);
    framework::QueryDataSet& q = *OraQuery1();
    q.query().setSql(
        "SELECT AR.ACCESSRIGHTSACTIVE AS RCHECK, AR.ACCESSRIGHTSID, AR.ACCESSRIGHTSNAME,\n"
        "       AR.ACCESSRIGHTSCAPTION AS CAPTION_ORIGIN\n"
        "  FROM &shema.V_ACCESSRIGHTS AR &ORDER &FIELD");
    framework::setOrder(q, "ACCESSRIGHTSID");
    // The caption as the user reads it: the stored (Russian) caption translated.
    q.addFieldDef(
        {"ACCESSRIGHTSCAPTION", data::FieldType::String, 70, false, data::FieldKind::Calculated});
    // The stored caption stays in the row as CAPTION_ORIGIN, and the grid shows the calculated
    // field, so the translation never gets into the query's own data.
    q.events().onCalcFields = [](data::DataSet& ds) {
        std::string caption = ds.fieldByName("CAPTION_ORIGIN").asString();
        ds.fieldByName("ACCESSRIGHTSCAPTION").setValue(textbank::TranslateAplText(caption));
    };
    q.events().afterScroll = [this](data::DataSet&) { updateActions(); };
    framework::dressSelectDataSet(q, nullptr,
                                  {{"RCHECK", &texts::rstrGmActivity},
                                   {"ACCESSRIGHTSID", &texts::rstr_Nomber},
                                   {"ACCESSRIGHTSCAPTION", &texts::rstrGmRight}},
                                  {});

    acUpd_Access_ = framework::operationAction(*this, "acUpd_Access", [this] { switchActivity(); });
    acEdit_Access_ = framework::operationAction(*this, "acEdit_Access", [this] { editContents(); });

    // acUpd_Access_ is left out of this bar; in this class Space and a click on the mark trigger
    // it.
    clientLayout()->addWidget(framework::actionBar(
        this, "ToolBar1", {pFirst(), pPrev(), pNext(), pLast(), pRefresh(), acEdit_Access_}));
    dbgAccRights_ = AddGrid(q, "dbgAccRights", qs(texts::rstr_msg_AdditionalAccessRights));
    clientLayout()->addWidget(dbgAccRights_, 1);
    connect(dbgAccRights_, &QTableView::doubleClicked, this, [this] {
        if (acEdit_Access_->isEnabled()) acEdit_Access_->trigger();
    });
}

TfmAccessRightsMain::~TfmAccessRightsMain() = default;

void TfmAccessRightsMain::SetCanChangeActivity(bool allowed) {
    canChangeActivity_ = allowed;
    updateActions();
}

void TfmAccessRightsMain::SetCanEditContents(bool allowed) {
    canEditContents_ = allowed;
    updateActions();
}

// Each callback passes its permission to a setter, which stores it and recomputes the actions.
// Both flags start as true, so until a callback says otherwise only the rows decide.
void TfmAccessRightsMain::FillFuncAccessList() {
    AddAccessProc([this](bool on) { SetCanChangeActivity(on); });
    AddAccessProc([this](bool on) { SetCanEditContents(on); });
}

void TfmAccessRightsMain::AfterCreateForm() {
    TMainBaseForm::AfterCreateForm();
    // Without a session the query stays closed and showFiltered_ stays false, so FormShow opens no
    // filter dialog.
    if (!GetSessionQuietly()) return;
    showFiltered_ = LoadShowFiltered();
    framework::openQuietly(*OraQuery1());
    updateActions();
}

void TfmAccessRightsMain::FormShow() {
    TMainBaseForm::FormShow();
    dbgAccRights_->setFocus();
    // The flag was read in AfterCreateForm, which therefore has to run before the form is shown.
    if (showFiltered_) FilterByGrid();
}

void TfmAccessRightsMain::SaveFormSettings() {
    TMainBaseForm::SaveFormSettings();
    SaveShowFiltered(showFiltered_);
}

void TfmAccessRightsMain::SetTexts() {
    TMainBaseForm::SetTexts();
    framework::stretchGrids(this);
    setWindowTitle(qs(texts::rstr_msg_AdditionalAccessRights));
    KeepOwnCaption();
    framework::captionActions(*this, {{acUpd_Access_, &texts::rstrGmSwitchAccess},
                                      {acEdit_Access_, &texts::rstrGmEditAccess}});
    // The captions in this grid were already translated in onCalcFields.
    ExcludeFromTranslation(dbgAccRights_);
    dbgAccRights_->setToolTip(qs(texts::rstr_msg_AdditionalAccessRights));
}

// Plain Space counts as handled even when the action is disabled, so it goes no further. Space
// with a modifier, or another key, returns false, and keys from other grids go to the base form.
bool TfmAccessRightsMain::GridKeyPress(QTableView* grid, QKeyEvent* event) {
    if (grid != dbgAccRights_) return TMainBaseForm::GridKeyPress(grid, event);
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) return false;
    if (acUpd_Access_->isEnabled()) acUpd_Access_->trigger();
    return true;
}

void TfmAccessRightsMain::SettDBGrid(QTableView* grid) {
    TMainBaseForm::SettDBGrid(grid);
    if (grid != dbgAccRights_) return;
    // A click on the mark switches the right as Space does, with the question.
    if (framework::IDBGrid* intf = FindGridIntf(grid))
        intf->SetOnCellClick([this](QWidget*, data::Field* field) {
            if (field && field->name() == "RCHECK" && acUpd_Access_->isEnabled())
                acUpd_Access_->trigger();
        });
}

// An action needs both its permission and a row to work on: with canEditContents_ true and an
// empty list, acEdit_Access_ is disabled. The scroll handler is installed before the actions are
// created, hence the null test.
void TfmAccessRightsMain::updateActions() {
    if (!acUpd_Access_) return;
    data::DataSet& ds = *OraQuery1();
    const bool rows = ds.active() && !ds.isEmpty();
    acUpd_Access_->setEnabled(canChangeActivity_ && rows);
    acEdit_Access_->setEnabled(canEditContents_ && rows);
}

void TfmAccessRightsMain::switchActivity() {
    data::DataSet& ds = *OraQuery1();
    if (!ds.active() || ds.isEmpty()) return;
    if (!Confirm(textbank::text(texts::rstr_msg_ChangeAccessRightsActivity))) return;
    data::Field& mark = ds.fieldByName(framework::kRCheckField);
    // The value sent is the opposite of the present mark: a marked row sends 0, an unmarked one
    // sends 1.
    const bool active = !GetCheckValue(&mark);
    // Stored first: a refused change leaves the mark as the server has it.
    pack_->execProc("UPD_ACCESSRIGHTS",
                    {ds.fieldByName("ACCESSRIGHTSID").value(), std::int64_t(active ? 1 : 0)});
    SetRCheck(&ds);
}

void TfmAccessRightsMain::editContents() {
    data::DataSet& ds = *OraQuery1();
    if (!ds.active() || ds.isEmpty()) return;
    const std::string code = ds.fieldByName("ACCESSRIGHTSNAME").asString();
    std::unique_ptr<framework::TDlgBaseForm> editor;
    using framework::TDlgBaseForm;
    // The choice rests on the stored code and not on the caption, which changes with the language.
    // An unknown code returns before a dialog or a transaction exists.
    if (code == kClientRight)
        editor.reset(TDlgBaseForm::CreateDlg<TfmAccessEmployeClient>(this, GetSession(), GetShema(),
                                                                     false, 0));
    else if (code == kReportRight)
        editor.reset(TDlgBaseForm::CreateDlg<TfmAccessEmployeReport>(this, GetSession(), GetShema(),
                                                                     false, 0));
    else
        return;
    editor->setWindowTitle(textbank::qs(ds.fieldByName("ACCESSRIGHTSCAPTION").asString()));
    editor->KeepOwnCaption();
    // What the editor writes is one unit of its own: OK keeps it, Cancel or closing undoes it,
    // and work the session holds from elsewhere is left as it is either way.
    db::Transaction editing(*GetSession());
    // Only kResultOk commits. The transaction is declared after the editor and so is destroyed
    // before it: the undo of a cancelled edit runs while the dialog object still exists.
    if (editor->ShowModal() == TDlgBaseForm::kResultOk) editing.commit();
}

}  // namespace grantsmgr
