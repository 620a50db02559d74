/*
 * Implements a form that edits report roles, showing which staff hold a role and which reports it
 * grants, along with two helper dialogs. The chosen role and the chosen service are kept in
 * currentRoleId_ and currentServiceGuid_. Scrolling either list updates its value first and then
 * reopens the dependent queries bound to it. Changes go through procedures of GRANTSMGR_PCK, after
 * which the affected list is read again and the buttons are re-evaluated. The role dialog saves by
 * itself while closing, whereas the report chooser only collects GUIDs and leaves the inserts to
 * the main form.
 */
#include "TfmAccessEmployeReport.h"

#include "ClientFilters.h"
#include "GrantsmgrTexts.h"

#include "framework/FieldLength.h"
#include "framework/FormCommands.h"
#include "framework/LibraryBinding.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"
#include "textbank/QtText.h"

#include "core/TDBItemList.h"
#include "core/TextUtils.h"
#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace grantsmgr {

using textbank::qs;

namespace {

// Builds the read-only description box used under the role list, the report list and the chooser's
// grid. The caller must still put it into a layout. The role dialog doesn't use it, because its
// description has to be editable.
QPlainTextEdit* memo(QWidget* parent, const char* name) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setReadOnly(true);
    m->setMaximumHeight(70);
    return m;
}

}  // namespace

// The build order matters: the queries come first, then their event handlers, then the actions,
// and the pages last, because makeStaffPage() and makeReportsPage() put the finished queries and
// actions into grids and toolbars. Nothing is opened here; that waits for AfterCreateForm().
TfmAccessEmployeReport::TfmAccessEmployeReport(const framework::FormArgs& args)
    : TDlgBaseForm(args), pack_(framework::schemaPackage(*this, "GRANTSMGR_PCK")) {
    setObjectName("TfmAccessEmployeReport");
    resize(980, 560);
    framework::QueryDataSet& roles = *OraQuery1();
    roles.query().setSql(
        "SELECT T.REPORT_ROLE_ID, T.REPORT_ROLE_NAME, T.REPORT_ROLE_DESC FROM "
        "&shema.V_REPORT_ROLES T &ORDER &FIELD");
    framework::setOrder(roles, "REPORT_ROLE_ID");
    // Detail list of the chosen role, bound through :ROLEID by reopenRoleStaff(). The dismissal
    // date gets the alias DATA_UVOLNENIYA, and the column titles below look it up under that
    // alias, so the two must be renamed together.
    roleStaff_ = CreateQuery(
        "oqACCESS_ROLES_EMPLOYEE",
        "SELECT VEMP.ID_CHELOVEKA, VEMP.F_I_O, VEMP.DATE_DISMISSAL AS DATA_UVOLNENIYA,\n"
        "       VLRE.REPORT_ROLE_ID\n"
        "  FROM &shema.V_LINK_ROLES_EMPLOYEE VLRE\n"
        "  JOIN &shema.V_EMPLOYE VEMP ON VEMP.ID_CHELOVEKA = VLRE.ID_EMP\n"
        " WHERE VLRE.REPORT_ROLE_ID = :ROLEID &ORDER &FIELD");
    framework::setOrder(*roleStaff_, "ID_CHELOVEKA");
    // The service list has no parameters, so it doesn't depend on the role and isn't reopened when
    // the role changes. Its GUID column feeds :SRVGUID of the next query.
    services_ = CreateQuery("oqServices",
                            "SELECT T.ITEMID, T.CREATEBTN, T.GUID, T.DLLNAME, "
                            "GET_RESOURCE_APL_TXT(T.SRVNAME) AS SRVNAME\n"
                            "  FROM &shema.V_SRVITEMS_REPORTS T &ORDER &FIELD");
    framework::setOrder(*services_, "ITEMID");
    // Shows the overlap of both selections: reports linked to the role and belonging to the
    // service. A role with five reports, two of them in the chosen service, gives two rows here.
    // Both parameters are set in reopenRoleReports().
    roleReports_ = CreateQuery(
        "oqACCESS_ROLES_REPORTS",
        "SELECT VSR.GUID_REPORT, GET_RESOURCE_APL_TXT(VSR.REPORT_NAME) AS REPORT_NAME,\n"
        "       GET_RESOURCE_APL_TXT(VSR.REPORT_DESC) AS REPORT_DESC, VSR.GUID_SRV, VSR.SRVNAME,\n"
        "       VLRR.REPORT_ROLE_ID, VSR.REPORT_POS\n"
        "  FROM &shema.V_LINK_ROLE_REPITEMS VLRR\n"
        "  JOIN &shema.V_SRV_REPORTS VSR ON VSR.GUID_REPORT = VLRR.GUID_REPORT\n"
        " WHERE VLRR.REPORT_ROLE_ID = :ROLEID AND VSR.GUID_SRV = :SRVGUID &ORDER &FIELD");
    framework::setOrder(*roleReports_, "REPORT_POS");

    framework::dressSelectDataSet(roles, nullptr, {{"REPORT_ROLE_NAME", &textbank::rstrTitle}}, {});
    framework::dressSelectDataSet(
        *roleStaff_, nullptr,
        {{"F_I_O", &texts::rstrGmFullName}, {"DATA_UVOLNENIYA", &texts::rstrGmDismissed}}, {});
    framework::dressSelectDataSet(*services_, nullptr, {{"SRVNAME", &textbank::rstrService}}, {});
    framework::dressSelectDataSet(
        *roleReports_, nullptr,
        {{"REPORT_NAME", &textbank::rstrReport}, {"REPORT_POS", &texts::rstrGmReportPos}}, {});
    // These handlers form the master-detail chain. A scroll in roles reopens staff and reports, a
    // scroll in services reopens reports only, and a scroll in the two detail lists changes no
    // parameters but just refreshes the buttons or the description.
    roles.events().afterScroll = [this](data::DataSet&) { roleScrolled(); };
    services_->events().afterScroll = [this](data::DataSet&) { serviceScrolled(); };
    roleStaff_->events().afterScroll = [this](data::DataSet&) { updateActions(); };
    roleReports_->events().afterScroll = [this](data::DataSet&) { showReportDescription(); };
    // Closing the report list also re-evaluates the buttons, so the report deletions follow the
    // state of the closed list and don't wait for the next open.
    roleReports_->events().afterClose = [this](data::DataSet&) { updateActions(); };

    acAddRole_ = framework::operationAction(*this, "acAddRole", [this] { addRole(); });
    acEditRole_ = framework::operationAction(*this, "acEditRole", [this] { editRole(); });
    acDelRole_ = framework::operationAction(*this, "acDelRole", [this] { delRole(); });
    acInsEmploye_ = framework::operationAction(*this, "acInsEmploye", [this] { insEmploye(); });
    acDelEmploye_ = framework::operationAction(*this, "acDelEmploye", [this] { delEmploye(); });
    acDelAllEmploye_ =
        framework::operationAction(*this, "acDelAllEmploye", [this] { delAllEmploye(); });
    acInsReport_ = framework::operationAction(*this, "acInsReport", [this] { insReport(); });
    acDelReports_ = framework::operationAction(*this, "acDelReports", [this] { delReport(); });
    acDelReportsService_ =
        framework::operationAction(*this, "acDelReportsService", [this] { delReportsService(); });
    acDelAllReport_ =
        framework::operationAction(*this, "acDelAllReport", [this] { delAllReport(); });

    auto* split = new QSplitter(this);
    auto* left = new QWidget(split);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(
        framework::actionBar(left, "tbRoles", {acAddRole_, acEditRole_, acDelRole_}));
    QTableView* rolesGrid = AddGrid(roles, "dbgRoles", QString());
    leftColumn->addWidget(rolesGrid, 1);
    roleDesc_ = memo(left, "memRoleDesc");
    leftColumn->addWidget(roleDesc_);
    split->addWidget(left);
    pages_ = new QTabWidget(split);
    pages_->setObjectName("PageControl1");
    pages_->addTab(makeStaffPage(), QString());
    pages_->addTab(makeReportsPage(), QString());
    split->addWidget(pages_);
    split->setStretchFactor(1, 2);
    clientLayout()->addWidget(split, 1);
    // A double click goes through the edit action and doesn't call editRole() directly, so it
    // obeys the same enabled state as the button and runs the same way.
    connect(rolesGrid, &QTableView::doubleClicked, this, [this] {
        if (acEditRole_->isEnabled()) acEditRole_->trigger();
    });
    // Page 1 is the reports page because makeReportsPage() is added second. The number here and
    // the indexes in SetTexts() depend on that order. Showing the page reads the reports again for
    // the current role and service.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            runAction("TfmAccessEmployeReport.PageControl1Change", [this] { reopenRoleReports(); });
    });
}

// Defined here, where db/Package.h is included, because destroying the package held by pack_ needs
// its complete type.
TfmAccessEmployeReport::~TfmAccessEmployeReport() = default;

// Requires roleStaff_ and the three staff actions to exist already, since the toolbar and the grid
// take them as they are at this moment.
QWidget* TfmAccessEmployeReport::makeStaffPage() {
    auto* page = new QWidget(this);
    page->setObjectName("tsEmploye");
    auto* row = new QHBoxLayout(page);
    auto* column = new QVBoxLayout;
    column->addWidget(
        framework::actionBar(page, "tbEmploye", {acInsEmploye_, acDelEmploye_, acDelAllEmploye_}));
    column->addWidget(AddGrid(*roleStaff_, "dbgRoleEmploye", QString()), 1);
    row->addLayout(column, 1);
    // The callback reads staffState_ through this only when a choice is made; the member gets its
    // value only once radioGroup() has returned. The buttons are updated after filtering because
    // the filter can leave the list without rows, and then there is nobody to delete.
    staffState_ = framework::radioGroup(
        *this, page, "RadioGroup1", texts::rstrGmStaffState,
        {&textbank::rstrInWork, &textbank::rstrNotInWork, &textbank::rstrAll}, 2, [this] {
            framework::applySelectFilter(*roleStaff_, staffStateFilter(staffState_->chosen()));
            updateActions();
        });
    row->addWidget(staffState_, 0, Qt::AlignTop);
    return page;
}

// The splitter itself serves as the tab page, with services on the left and the role's reports on
// the right. The action that clears all reports sits on the services side because it isn't tied to
// the service chosen there.
QWidget* TfmAccessEmployeReport::makeReportsPage() {
    auto* split = new QSplitter(this);
    split->setObjectName("tsReports");
    auto* left = new QWidget(split);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(framework::actionBar(left, "tbServices", {acDelAllReport_}));
    leftColumn->addWidget(AddGrid(*services_, "dbgServices", QString()), 1);
    split->addWidget(left);
    auto* right = new QWidget(split);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(framework::actionBar(
        right, "tbReports", {acInsReport_, acDelReports_, acDelReportsService_}));
    rightColumn->addWidget(AddGrid(*roleReports_, "dbgRoleReports", QString()), 1);
    reportDesc_ = memo(right, "memReportDesc");
    rightColumn->addWidget(reportDesc_);
    split->addWidget(right);
    return split;
}

// Without a session the queries stay closed and the form comes up empty. Otherwise both master
// lists are opened and their scroll handlers called by hand, so the current ids are set without
// relying on an event. roleScrolled() may open the reports before the service is known;
// serviceScrolled() then binds the service and opens them again.
void TfmAccessEmployeReport::AfterCreateForm() {
    TDlgBaseForm::AfterCreateForm();
    if (!GetSessionQuietly()) return;
    framework::openQuietly(*OraQuery1());
    framework::openQuietly(*services_);
    roleScrolled();
    serviceScrolled();
    SetCurrentDataSet(OraQuery1());
}

// Needs the pages, the radio group and the actions built by the constructor. The tab indexes must
// match the order in which the pages were added.
void TfmAccessEmployeReport::SetTexts() {
    TDlgBaseForm::SetTexts();
    framework::stretchGrids(this);
    pages_->setTabText(0, qs(texts::rstrGmStaff));
    pages_->setTabText(1, qs(texts::rstrGmReports));
    staffState_->setTexts();
    framework::captionActions(*this, {{acAddRole_, &texts::rstrGmAddRoleBtn},
                                      {acEditRole_, &texts::rstrGmEditRoleBtn},
                                      {acDelRole_, &texts::rstrGmDelRoleBtn},
                                      {acInsEmploye_, &texts::rstrGmInsEmploye},
                                      {acDelEmploye_, &texts::rstrGmDelEmploye},
                                      {acDelAllEmploye_, &texts::rstrGmDelAllEmploye},
                                      {acInsReport_, &texts::rstrGmInsReport},
                                      {acDelReports_, &texts::rstrGmDelReport},
                                      {acDelReportsService_, &texts::rstrGmDelReportsService},
                                      {acDelAllReport_, &texts::rstrGmDelAllReport}});
    // These widgets either get their captions directly from the text constants above or show
    // database contents, so they are kept out of the general translation.
    for (QObject* o : std::initializer_list<QObject*>{pages_, staffState_, roleDesc_, reportDesc_})
        ExcludeFromTranslation(o);
    for (QTableView* grid : findChildren<QTableView*>()) ExcludeFromTranslation(grid);
}

// Takes over the role under the cursor. The id must be stored before the two reopen calls, because
// both read currentRoleId_. With no roles left the id becomes 0 and the description is cleared, so
// nothing of the previous role stays behind.
void TfmAccessEmployeReport::roleScrolled() {
    data::DataSet& roles = *OraQuery1();
    currentRoleId_ =
        framework::hasRows(roles) ? roles.fieldByName("REPORT_ROLE_ID").value().toInt64() : 0;
    roleDesc_->setPlainText(framework::hasRows(roles)
                                ? qs(roles.fieldByName("REPORT_ROLE_DESC").asString())
                                : QString());
    reopenRoleStaff();
    reopenRoleReports();
}

// The counterpart of roleScrolled() for services. Only the reports depend on the service, so the
// staff list is left alone. With no service row the GUID is emptied, which also disables adding
// reports in updateActions().
void TfmAccessEmployeReport::serviceScrolled() {
    currentServiceGuid_ =
        framework::hasRows(*services_) ? services_->fieldByName("GUID").asString() : std::string();
    reopenRoleReports();
}

// The query is closed before the new role id is bound and then opened again, so the rows always
// belong to currentRoleId_. Controls are disabled meanwhile, so the grid doesn't show the closed
// state in between.
void TfmAccessEmployeReport::reopenRoleStaff() {
    data::ControlsDisabled quiet(*roleStaff_);
    roleStaff_->close();
    roleStaff_->query().setParam("ROLEID", currentRoleId_);
    roleStaff_->open();
    updateActions();
}

// Binds both current values, so it serves a change of role, a change of service, a switch to the
// reports page and every report insert or delete alike.
void TfmAccessEmployeReport::reopenRoleReports() {
    {
        // The inner block ends the disabling of controls before the description and the buttons
        // are brought up to date below.
        data::ControlsDisabled quiet(*roleReports_);
        roleReports_->close();
        roleReports_->query().setParam("ROLEID", currentRoleId_);
        roleReports_->query().setParam("SRVGUID", currentServiceGuid_);
        roleReports_->open();
    }
    showReportDescription();
}

// Shows the text of the report under the cursor, or clears the box when the list is empty. It ends
// with updateActions(), so callers needn't call that themselves.
void TfmAccessEmployeReport::showReportDescription() {
    reportDesc_->setPlainText(framework::hasRows(*roleReports_)
                                  ? qs(roleReports_->fieldByName("REPORT_DESC").asString())
                                  : QString());
    updateActions();
}

// Reads a list again with the parameters it already has, which is enough when the rows changed but
// the chosen role didn't. When the role changes, reopenRoleStaff() is needed instead.
void TfmAccessEmployeReport::refreshQuietly(framework::QueryDataSet& query) {
    {
        data::ControlsDisabled quiet(query);
        query.refresh();
    }
    updateActions();
}

// Reads the roles again and, if locateId isn't 0, moves to that role. A new role with id 17 is
// thus selected at once, while a deletion passes 0 and takes the row where the refresh left the
// cursor. roleScrolled() is called explicitly because details and description must match that row
// even if no scroll event arrived.
void TfmAccessEmployeReport::refreshRoles(std::int64_t locateId) {
    data::DataSet& roles = *OraQuery1();
    {
        data::ControlsDisabled quiet(roles);
        roles.refresh();
        if (locateId) roles.locate("REPORT_ROLE_ID", {core::Variant(locateId)});
    }
    roleScrolled();
}

// Derives the enabled state from the rows present, so it must run after every change to a list. It
// returns while the actions don't exist yet, as the query events are connected before them. Only
// acAddRole_ is tested, so all actions have to be created together, with no query opened in
// between.
void TfmAccessEmployeReport::updateActions() {
    if (!acAddRole_) return;
    const bool roles = framework::hasRows(*OraQuery1());
    acEditRole_->setEnabled(roles);
    acDelRole_->setEnabled(roles);
    acInsEmploye_->setEnabled(roles);
    // Adding needs both a role and a service, because the chooser lists the reports of one service
    // that the role lacks.
    acInsReport_->setEnabled(roles && !currentServiceGuid_.empty());
    acDelEmploye_->setEnabled(framework::hasRows(*roleStaff_));
    acDelAllEmploye_->setEnabled(framework::hasRows(*roleStaff_));
    acDelReports_->setEnabled(framework::hasRows(*roleReports_));
    acDelReportsService_->setEnabled(framework::hasRows(*roleReports_));
    // Looks at the roles and services and not at roleReports_: that list covers one service only,
    // so it can be empty while the role still has reports under another.
    acDelAllReport_->setEnabled(roles && framework::hasRows(*services_));
}

// Mode 0 makes the dialog insert a role and put the new id into RoleId. That id is read after the
// dialog has closed but before the unique_ptr deletes it, and is used to select the new role.
void TfmAccessEmployeReport::addRole() {
    std::unique_ptr<TfrmAccessEmployeRepRole> dlg(
        CreateDlg<TfrmAccessEmployeRepRole>(this, GetSession(), GetShema(), false, 0));
    dlg->Mode = 0;
    dlg->setWindowTitle(qs(texts::rstr_AddRole));
    dlg->KeepOwnCaption();
    if (dlg->ShowModal() != kResultOk) return;
    refreshRoles(dlg->RoleId);
}

// Mode 1 makes the dialog update the role named by RoleId. The fields are filled from the current
// row beforehand. The dialog's result isn't checked: the list is read again in either case, and
// since an update leaves RoleId unchanged, the cursor returns to the same role.
void TfmAccessEmployeReport::editRole() {
    data::DataSet& roles = *OraQuery1();
    if (!framework::hasRows(roles)) return;
    std::unique_ptr<TfrmAccessEmployeRepRole> dlg(
        CreateDlg<TfrmAccessEmployeRepRole>(this, GetSession(), GetShema(), false, 0));
    dlg->Mode = 1;
    dlg->RoleId = currentRoleId_;
    dlg->setWindowTitle(qs(texts::rstr_EditRole));
    dlg->KeepOwnCaption();
    dlg->edRoleName()->setText(qs(roles.fieldByName("REPORT_ROLE_NAME").asString()));
    dlg->memRoleDesc()->setPlainText(qs(roles.fieldByName("REPORT_ROLE_DESC").asString()));
    dlg->ShowModal();
    refreshRoles(dlg->RoleId);
}

// The question names the role under the cursor, and the deletion uses currentRoleId_, which
// roleScrolled() keeps equal to that row.
void TfmAccessEmployeReport::delRole() {
    data::DataSet& roles = *OraQuery1();
    if (!framework::hasRows(roles)) return;
    if (!Confirm(textbank::format(texts::rstr_fmtmsg_DeleteRole,
                                  {roles.fieldByName("REPORT_ROLE_NAME").asString()})))
        return;
    pack_->execProc("DEL_ACCESS_EMP_REP_ROLE", {currentRoleId_});
    refreshRoles(0);
}

// The picker fills chosen with any number of staff members, and the procedure is called once for
// each. The first part of an item's key is the staff id. The list is read again once, after the
// last insert.
void TfmAccessEmployeReport::insEmploye() {
    if (!framework::hasRows(*OraQuery1())) return;
    core::TDBItemList chosen;
    if (!framework::callPickerlib<framework::TPlGetEmployeForRolesList>(
            "GetEmployeForRolesList", GetSession(), GetShema().c_str(), &chosen,
            std::int32_t(currentRoleId_)))
        return;
    for (const auto& item : chosen.items())
        pack_->execProc("INS_ACCESS_EMP_REP_EMPL", {currentRoleId_, item->key().at(0)});
    refreshQuietly(*roleStaff_);
}

void TfmAccessEmployeReport::delEmploye() {
    if (!framework::hasRows(*roleStaff_)) return;
    if (!Confirm(textbank::format(texts::rstr_fmtmsg_DelEmploye,
                                  {roleStaff_->fieldByName("F_I_O").asString()})))
        return;
    // Out of this role only: the staff member stays in the others.
    pack_->execProc("DEL_ACCESS_EMP_REP_EMPL",
                    {roleStaff_->fieldByName("ID_CHELOVEKA").value(), currentRoleId_});
    refreshQuietly(*roleStaff_);
}

// The procedure gets only the role id, so the state filter of the staff page doesn't narrow the
// deletion: members hidden by the filter are outside the grid but still belong to the role.
void TfmAccessEmployeReport::delAllEmploye() {
    if (!framework::hasRows(*roleStaff_)) return;
    if (!Confirm(textbank::format(texts::rstr_fmtmsg_DelAllEmployeeFromReport,
                                  {OraQuery1()->fieldByName("REPORT_ROLE_NAME").asString()})))
        return;
    pack_->execProc("DEL_ALL_ACCESS_EMP_REP_EMPL", {currentRoleId_});
    refreshQuietly(*roleStaff_);
}

// Both ids must be handed over before ShowModal(), because the chooser binds them to its query
// when it is shown.
void TfmAccessEmployeReport::insReport() {
    if (!framework::hasRows(*OraQuery1()) || currentServiceGuid_.empty()) return;
    std::unique_ptr<TfrmAccessEmployeeRepReport> dlg(
        CreateDlg<TfrmAccessEmployeeRepReport>(this, GetSession(), GetShema(), false, 0));
    dlg->RoleId = currentRoleId_;
    dlg->ServiceGuid = currentServiceGuid_;
    dlg->setWindowTitle(qs(texts::rstr_AddReport));
    dlg->KeepOwnCaption();
    if (dlg->ShowModal() != kResultOk || dlg->chosen().empty()) return;
    // The chooser has only collected the GUIDs; the links are made here, one call per report.
    // After reopening, the cursor goes to the last one, so choosing A and C inserts both and ends
    // on C.
    for (const std::string& guid : dlg->chosen())
        pack_->execProc("INS_ACCESS_EMP_REP_REPORT", {currentRoleId_, guid});
    reopenRoleReports();
    data::ControlsDisabled quiet(*roleReports_);
    roleReports_->locate("GUID_REPORT", {core::Variant(dlg->chosen().back())});
}

// Both keys come from the report row itself. Its REPORT_ROLE_ID equals the current role, since the
// query selects on it.
void TfmAccessEmployeReport::delReport() {
    if (!framework::hasRows(*roleReports_)) return;
    if (!Confirm(textbank::format(texts::rstr_fmtmsg_DelReport,
                                  {roleReports_->fieldByName("REPORT_NAME").asString()})))
        return;
    pack_->execProc("DEL_ACCESS_EMP_REP_REPORT",
                    {roleReports_->fieldByName("REPORT_ROLE_ID").value(),
                     roleReports_->fieldByName("GUID_REPORT").value()});
    reopenRoleReports();
}

// Removes the reports of one service from the role. The name in the question comes from the
// services list and the GUID from the report list; they agree because the report list holds only
// rows of the chosen service.
void TfmAccessEmployeReport::delReportsService() {
    if (!framework::hasRows(*roleReports_)) return;
    if (!Confirm(textbank::format(texts::rstr_fmtmsg_DelSrvReportsFromRole,
                                  {services_->fieldByName("SRVNAME").asString(),
                                   OraQuery1()->fieldByName("REPORT_ROLE_NAME").asString()})))
        return;
    pack_->execProc("DEL_SERV_ACCESS_EMP_REP_REPORT",
                    {currentRoleId_, roleReports_->fieldByName("GUID_SRV").value()});
    reopenRoleReports();
}

// Passes the role id alone, without a service, so unlike delReportsService() it isn't limited to
// the reports visible in the grid. The question therefore names only the role.
void TfmAccessEmployeReport::delAllReport() {
    if (!framework::hasRows(*OraQuery1())) return;
    if (!Confirm(textbank::format(texts::rstr_fmtmsg_DelAllReportsFromRole,
                                  {OraQuery1()->fieldByName("REPORT_ROLE_NAME").asString()})))
        return;
    pack_->execProc("DEL_ALL_ACCESS_EMP_REP_REPORT", {currentRoleId_});
    reopenRoleReports();
}

// ---- the role dialog --------------------------------------------------------------------------

TfrmAccessEmployeRepRole::TfrmAccessEmployeRepRole(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      pack_(framework::schemaPackage(*this, "GRANTSMGR_PCK")),
      name_(new QLineEdit(this)),
      desc_(new QPlainTextEdit(this)) {
    setObjectName("TfrmAccessEmployeRepRole");
    resize(420, 240);
    name_->setObjectName("edRoleName");
    desc_->setObjectName("memRoleDesc");
    auto* nameLabel = new QLabel(this);
    nameLabel->setObjectName("lblRoleName");
    auto* descLabel = new QLabel(this);
    descLabel->setObjectName("lblRoleDesc");
    clientLayout()->addWidget(nameLabel);
    clientLayout()->addWidget(name_);
    clientLayout()->addWidget(descLabel);
    clientLayout()->addWidget(desc_, 1);
    // Focus given to the dialog lands in the name field, so typing can start there.
    setFocusProxy(name_);
    ExcludeFromTranslation(name_);
    ExcludeFromTranslation(desc_);
}

// Finds the labels by the object names given in the constructor. The results are used without a
// null check, so a name must be changed in both places.
void TfrmAccessEmployeRepRole::SetTexts() {
    TDlgBaseForm::SetTexts();
    auto* nameLabel = findChild<QLabel*>("lblRoleName");
    auto* descLabel = findChild<QLabel*>("lblRoleDesc");
    nameLabel->setText(qs(texts::rstrGmRoleName));
    descLabel->setText(qs(texts::rstrGmRoleDesc));
    ExcludeFromTranslation(nameLabel);
    ExcludeFromTranslation(descLabel);
}

// Saving is part of closing with OK. saved_ is reset first and set only by the last statement of
// save(), so an empty name, a text that is too long or a failed procedure leaves it false and
// keeps the dialog open with the input intact. Any other result closes without saving.
bool TfrmAccessEmployeRepRole::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    saved_ = false;
    runAction("TfrmAccessEmployeRepRole.OkBtnClick", [this] { save(); });
    return saved_;
}

// Trimming serves only the test for emptiness. A name of three spaces is refused, while a name
// with spaces around it is stored as typed. The length checks stop at the first failure, so the
// description is checked only once the name fits.
void TfrmAccessEmployeRepRole::save() {
    const std::string name = name_->text().toStdString();
    if (core::trim(name).empty()) {
        ShowMsg(textbank::text(texts::rstr_InputRoleName), textbank::text(texts::rstrWarning),
                core::MessageKind::Confirmation);
        name_->setFocus();
        return;
    }
    // The role keeps a name of 50 characters and a description of 100: longer ones are refused.
    if (!framework::fitsField(name_, qs(texts::rstrGmRoleName), name_->text(), 50) ||
        !framework::fitsField(desc_, qs(texts::rstrGmRoleDesc), desc_->toPlainText(), 100))
        return;
    const std::string description = desc_->toPlainText().toStdString();
    // The insert passes an empty third argument and reads the new id back from PID into RoleId,
    // where addRole() picks it up. An update uses the RoleId set by the caller and leaves it
    // alone.
    if (Mode == 0)
        RoleId = pack_->execProc("INS_ACCESS_EMP_REP_ROLE", {name, description, core::Variant()})
                     .byName("PID")
                     .value.toInt64();
    else
        pack_->execProc("UPD_ACCESS_EMP_REP_ROLE", {RoleId, name, description});
    saved_ = true;
}

// ---- the report chooser -----------------------------------------------------------------------

TfrmAccessEmployeeRepReport::TfrmAccessEmployeeRepReport(const framework::FormArgs& args)
    : TDlgBaseForm(args) {
    setObjectName("TfrmAccessEmployeeRepReport");
    resize(560, 420);
    // The reports of the service that the role lacks; the guarded report only where the
    // installation offers it.
    framework::QueryDataSet& q = *OraQuery1();
    // RCHECK is no stored column but a constant '-' for each row; the tick marks are kept in it
    // and read when the dialog closes. NOT EXISTS drops reports the role already has, so the list
    // offers no duplicates. With IS_TORVA = 0 and report A guarded, A is missing and B remains;
    // with 1 both are offered.
    q.query().setSql(
        "SELECT '-' AS RCHECK, VSR.GUID_REPORT, GET_RESOURCE_APL_TXT(VSR.REPORT_NAME) AS "
        "REPORT_NAME,\n"
        "       GET_RESOURCE_APL_TXT(VSR.REPORT_DESC) AS REPORT_DESC, VSR.GUID_SRV, VSR.SRVNAME, "
        "VSR.REPORT_POS\n"
        "  FROM &shema.V_SRV_REPORTS VSR\n"
        " WHERE VSR.GUID_SRV = :SRVGUID\n"
        "   AND NOT EXISTS (SELECT 1 FROM &shema.V_LINK_ROLE_REPITEMS VLRR\n"
        "                    WHERE VLRR.GUID_REPORT = VSR.GUID_REPORT AND VLRR.REPORT_ROLE_ID = "
        ":ROLE_ID)\n"
        "   AND (:IS_TORVA = 1 OR VSR.GUID_REPORT <> :GUARDED_REPORT) &ORDER &FIELD");
    framework::setOrder(q, "REPORT_POS");
    framework::dressSelectDataSet(q, nullptr,
                                  {{"RCHECK", &textbank::rstrChoice},
                                   {"REPORT_NAME", &textbank::rstrReport},
                                   {"REPORT_POS", &texts::rstrGmReportPos}},
                                  {});
    // The mark actions are created before the grid because the toolbar above it needs them. Their
    // callbacks read grid_ only when triggered, by which time it has been assigned.
    actSelectAll_ =
        framework::operationAction(*this, "actSelectAll", [this] { CheckAllInGrid(grid_); });
    actRemSelection_ =
        framework::operationAction(*this, "actRemSelection", [this] { UnCheckAllInGrid(grid_); });
    actInvertSelection_ = framework::operationAction(*this, "actInvertSelection",
                                                     [this] { InvertChecksInGrid(grid_); });
    clientLayout()->addWidget(framework::actionBar(
        this, "tbMarks", {actSelectAll_, actRemSelection_, actInvertSelection_}));
    grid_ = AddGrid(q, "dbgReports", QString());
    clientLayout()->addWidget(grid_, 1);
    desc_ = memo(this, "memReportDesc");
    clientLayout()->addWidget(desc_);
    q.events().afterScroll = [this](data::DataSet& ds) {
        desc_->setPlainText(qs(ds.fieldByName("REPORT_DESC").asString()));
    };
}

// The query isn't opened here, because the caller sets RoleId and ServiceGuid only after the
// dialog has been created. FormShow() does that.
void TfrmAccessEmployeeRepReport::AfterCreateForm() {
    TDlgBaseForm::AfterCreateForm();
    SetCurrentDataSet(OraQuery1());
}

// The first point at which the caller's ids are certain to be set. All four parameters of the
// query are bound here, two from the caller and two from PARAM_PACK, before it is opened.
void TfrmAccessEmployeeRepReport::FormShow() {
    TDlgBaseForm::FormShow();
    runAction("TfrmAccessEmployeeRepReport.FormShow", [this] {
        std::unique_ptr<db::Package> param = framework::schemaPackage(*this, "PARAM_PACK");
        framework::QueryDataSet& q = *OraQuery1();
        q.close();
        q.query().setParam("ROLE_ID", RoleId);
        q.query().setParam("SRVGUID", ServiceGuid);
        q.query().setParam("IS_TORVA", param->execFunc("GET_IS_TORVA"));
        const core::Variant guarded = param->execFunc("GET_PARAM", {"GUARDED_REPORT"});
        q.query().setParam("GUARDED_REPORT", guarded.isNull() ? core::Variant("") : guarded);
        framework::openQuietly(q);
    });
}

// On OK, gathers the GUIDs of the ticked rows in list order; with rows 1 and 3 of three ticked,
// chosen_ holds two entries. It is cleared first so that another OK can't add the same GUIDs
// again. If nothing is ticked or the query isn't open, a message appears and the dialog stays;
// other results close it without touching chosen_.
bool TfrmAccessEmployeeRepReport::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    chosen_.clear();
    data::DataSet& q = *OraQuery1();
    if (q.active()) {
        data::CursorKeeper keep(q);
        for (q.first(); !q.eof(); q.next())
            if (GetCheckValue(q.findField("RCHECK")))
                chosen_.push_back(q.fieldByName("GUID_REPORT").asString());
    }
    if (chosen_.empty())
        ShowMsg(textbank::text(texts::rstr_SelectReportsForService),
                textbank::text(texts::rstrWarning), core::MessageKind::Confirmation);
    return !chosen_.empty();
}

void TfrmAccessEmployeeRepReport::SetTexts() {
    TDlgBaseForm::SetTexts();
    framework::stretchGrids(this);
    grid_->setToolTip(qs(texts::rstrGmAddReportHint));
    framework::captionActions(*this, {{actSelectAll_, &texts::rstrGmSelectAll},
                                      {actRemSelection_, &texts::rstrGmRemSelection},
                                      {actInvertSelection_, &texts::rstrGmInvertSelection}});
    ExcludeFromTranslation(grid_);
    ExcludeFromTranslation(desc_);
}

}  // namespace grantsmgr
