/*
 * Edits which staff member has access to which client, from two sides. The first page lists staff
 * with the clients of the current member, the second lists clients with the staff of the current
 * one; in each the right-hand grid is a detail of the left-hand one. The insert and delete
 * commands write through the package and then reread both link lists, since they show the same
 * links. The filter panel turns its choices into filter texts with the functions of
 * ClientFilters.h, and firmTypeFilter_ remembers the firm-type part last added so that it can be
 * taken out again.
 */
#include "TfmAccessEmployeClient.h"

#include "GrantsmgrTexts.h"

#include "framework/FormCommands.h"
#include "framework/LibraryBinding.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"
#include "textbank/QtText.h"

#include "settings/FormSettings.h"

#include "core/TDBItemList.h"
#include "data/DataSetFunctions.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace grantsmgr {

using textbank::qs;

namespace {

constexpr QRgb kCream = 0xF0FBFF;  // the system's cream colour, as red-green-blue
// The index is the CLTYPEFILTER value of the box. The names are also the keys under which the
// ticks are saved, so a renamed box no longer finds its saved state.
const char* const kFirmTypeNames[3] = {"chkCTClient", "chkCTCONSIGNEE", "chkCTBuyer"};

// Rows of the grid whose `idField` is 0 (the default links' pseudo staff member) are drawn on
// the money-green colour.
void paintPseudoMember(QTableView* grid, const char* idField) {
    auto* model = dynamic_cast<data::DataSetModel*>(grid->model());
    if (!model) return;
    // `idField` is captured as a pointer and used on every repaint, so pass a string literal.
    model->setCellColours([idField](const data::DataSet& ds, const data::Field&, int row) {
        data::DataSetModel::CellColours c;
        const data::Field* id = ds.findField(idField);
        if (id && ds.valueAt(row, id->index()).toInt64() == 0)
            c.background = QColor(0xC0, 0xDC, 0xC0);
        return c;
    });
}

QLabel* creamCaption(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // A label does not paint its own background by default; without this the palette colour would
    // not show.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(kCream));
    label->setPalette(palette);
    return label;
}

}  // namespace

TfmAccessEmployeClient::TfmAccessEmployeClient(const framework::FormArgs& args)
    : TDlgBaseForm(args), pack_(framework::schemaPackage(*this, "GRANTSMGR_PCK")) {
    setObjectName("TfmAccessEmployeClient");
    resize(980, 560);

    // The default links' pseudo member comes first; its name, in the user's language, is a
    // value of the statement.
    framework::QueryDataSet& staff = *OraQuery1();
    staff.query().setSql(
        "SELECT V.ID_CHELOVEKA, V.F_I_O, V.DATE_DISMISSAL AS DATA_UVOLNENIYA FROM &shema.V_EMPLOYE "
        "V\n"
        "UNION ALL SELECT 0, :DEFAULT_NAME, NULL FROM &shema.DUAL &ORDER &FIELD");
    framework::setOrder(staff, "ID_CHELOVEKA");
    // A default link has no EMPLOYEID; COALESCE turns it into 0 so that it matches the pseudo
    // member's ID in the master list. The outer SELECT lets the sort use the result's names, where
    // CLIENTTYPE is the link's type and CLTYPEFILTER the client's firm type.
    links_ = CreateQuery(
        "oqACCESS_EMPLOYE_CLIENT",
        "SELECT * FROM (\n"
        "SELECT AEC.ACCESS_EMPLOYE_CLIENTID, COALESCE(AEC.EMPLOYEID, 0) AS EMPLOYEID,\n"
        "       AEC.CLIENTID, AEC.CLIENTTYPE, CL.NAME, CL.ADRESS, CL.IN_WORK,\n"
        "       CL.CLIENTTYPE AS CLTYPEFILTER\n"
        "  FROM &shema.V_ACCESS_EMPLOYE_CLIENT AEC\n"
        "  JOIN &shema.V_CLIENTS CL ON CL.ID = AEC.CLIENTID AND CL.WHO = AEC.WHO) L &ORDER &FIELD");
    framework::setOrder(*links_, "CLIENTID, CLIENTTYPE");
    // WHO is the converted kind, used by the filter, the master link and the staff picker;
    // REAL_WHO is the stored value, which insEmploye hands to the package.
    clients_ = CreateQuery(
        "oqClients",
        "SELECT CL.ID, GET_WHO(CL.WHO) AS WHO, CL.WHO AS REAL_WHO, CL.NAME, CL.ADRESS,\n"
        "       CL.IN_WORK, CL.CLIENTTYPE AS CLTYPEFILTER\n"
        "  FROM &shema.V_CLIENTS CL &ORDER &FIELD");
    framework::setOrder(*clients_, "ID, WHO");
    // The LEFT JOIN keeps default links, which have no staff row. Their name comes from the same
    // Russian literal as rstr_ByDefault, so the two wordings have to change together.
    clientStaff_ = CreateQuery(
        "oqACCESS_CLIENT_EMPLOYE",
        "SELECT ACE.ACCESS_EMPLOYE_CLIENTID, COALESCE(ACE.EMPLOYEID, 0) AS EMPLOYEID, "
        "ACE.CLIENTID,\n"
        "       ACE.CLIENTTYPE,\n"
        "       CASE WHEN ACE.EMPLOYEID IS NULL THEN GET_RESOURCE_APL_TXT('По умолчанию') ELSE "
        "EMP.F_I_O END\n"
        "         AS F_I_O,\n"
        "       EMP.DATE_DISMISSAL AS DATA_UVOLNENIYA\n"
        "  FROM &shema.V_ACCESS_EMPLOYE_CLIENT ACE\n"
        "  LEFT JOIN &shema.V_EMPLOYE EMP ON EMP.ID_CHELOVEKA = ACE.EMPLOYEID &ORDER &FIELD");
    framework::setOrder(*clientStaff_, "EMPLOYEID");

    // The titles are set on the datasets with no grid given, as the grids are only created by the
    // page makers further down.
    framework::dressSelectDataSet(staff, nullptr,
                                  {{"ID_CHELOVEKA", &texts::rstrGmNumber},
                                   {"F_I_O", &texts::rstrGmFullName},
                                   {"DATA_UVOLNENIYA", &texts::rstrGmDismissed}},
                                  {});
    framework::dressSelectDataSet(*links_, nullptr,
                                  {{"CLIENTID", &texts::rstrGmNumber},
                                   {"NAME", &textbank::rstrTitle},
                                   {"ADRESS", &textbank::rstrColAddress}},
                                  {});
    framework::dressSelectDataSet(*clients_, nullptr,
                                  {{"ID", &texts::rstrGmNumber},
                                   {"NAME", &textbank::rstrTitle},
                                   {"ADRESS", &textbank::rstrColAddress}},
                                  {});
    framework::dressSelectDataSet(
        *clientStaff_, nullptr,
        {{"EMPLOYEID", &texts::rstrGmNumber}, {"F_I_O", &texts::rstrGmFullName}}, {});
    // Each list enables or disables some command, so a move in any of them rechecks all. The
    // handlers are in place before the actions exist, which is why updateActions tests for that.
    for (framework::QueryDataSet* q : {OraQuery1(), links_, clients_, clientStaff_})
        q->events().afterScroll = [this](data::DataSet&) { updateActions(); };

    // The actions have to be made before the pages, whose tool bars take them.
    acInsClient_ = framework::operationAction(*this, "acInsClient", [this] { insClient(); });
    acDelClient_ = framework::operationAction(*this, "acDelClient", [this] { delClient(); });
    acDelAllClient_ =
        framework::operationAction(*this, "acDelAllClient", [this] { delAllClient(); });
    acInsEmploye_ = framework::operationAction(*this, "acInsEmploye", [this] { insEmploye(); });
    acDelEmploye_ = framework::operationAction(*this, "acDelEmploye", [this] { delEmploye(); });
    acDelAllEmploye_ =
        framework::operationAction(*this, "acDelAllEmploye", [this] { delAllEmploye(); });

    auto* body = new QHBoxLayout;
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl1");
    // The order of the tabs matters: currentPageDataSet takes index 0 for the staff page.
    pages_->addTab(makeStaffPage(), QString());
    pages_->addTab(makeClientsPage(), QString());
    body->addWidget(pages_, 1);
    body->addWidget(makeFilterPanel());
    clientLayout()->addLayout(body, 1);
    // Connected only after the tabs are added: adding the first one already changes the current
    // index and would refresh link lists that are not open yet.
    connect(pages_, &QTabWidget::currentChanged, this, [this] {
        runAction("TfmAccessEmployeClient.PageControl1Change", [this] { pageChanged(); });
    });
}

TfmAccessEmployeClient::~TfmAccessEmployeClient() = default;

QWidget* TfmAccessEmployeClient::makeStaffPage() {
    auto* split = new QSplitter(this);
    split->setObjectName("tsEmploye");
    QTableView* staff = AddGrid(*OraQuery1(), "dbgEmploye", QString());
    // The pseudo member is marked here by ID_CHELOVEKA 0; on the clients page the same mark goes
    // by EMPLOYEID.
    paintPseudoMember(staff, "ID_CHELOVEKA");
    split->addWidget(staff);
    auto* right = new QWidget(split);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(framework::actionBar(right, "tbEmployeClients",
                                           {acInsClient_, acDelClient_, acDelAllClient_}));
    column->addWidget(AddGrid(*links_, "dbgEmployeClients", QString()), 1);
    split->addWidget(right);
    return split;
}

QWidget* TfmAccessEmployeClient::makeClientsPage() {
    auto* split = new QSplitter(this);
    split->setObjectName("tsClients");
    split->addWidget(AddGrid(*clients_, "dbgClients", QString()));
    auto* right = new QWidget(split);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(framework::actionBar(right, "tbClientEmployes",
                                           {acInsEmploye_, acDelEmploye_, acDelAllEmploye_}));
    QTableView* clientStaff = AddGrid(*clientStaff_, "dbgClientEmployes", QString());
    paintPseudoMember(clientStaff, "EMPLOYEID");
    column->addWidget(clientStaff, 1);
    split->addWidget(right);
    return split;
}

QWidget* TfmAccessEmployeClient::makeFilterPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName("pnlFilter");
    auto* column = new QVBoxLayout(panel);
    staffCaption_ = creamCaption(panel, "lblStaff");
    column->addWidget(staffCaption_);
    // Shared by the staff and client state groups. The positions are the `state` numbers of
    // ClientFilters.h, so 2, the initial choice, is "all" and filters nothing.
    const std::vector<const textbank::NamedText*> states = {
        &textbank::rstrInWork, &textbank::rstrNotInWork, &textbank::rstrAll};
    staffState_ = framework::radioGroup(*this, panel, "RadioGroup1", texts::rstrGmStaffState,
                                        states, 2, [this] { applyStaffFilter(); });
    column->addWidget(staffState_);
    clientsCaption_ = creamCaption(panel, "lblClients");
    column->addWidget(clientsCaption_);
    // The items follow the values of ClientChoice, since the chosen index is cast to it.
    clientChoice_ = framework::radioGroup(
        *this, panel, "rgrFilter", texts::rstrGmChoose,
        {&textbank::rstrAll, &textbank::rstrKindFirms, &textbank::rstrKindPersons}, 0,
        [this] { applyClientFilter(); });
    clientState_ = framework::radioGroup(*this, panel, "RadioGroup2", texts::rstrGmClientState,
                                         states, 2, [this] { applyClientFilter(); });
    column->addWidget(clientChoice_);
    column->addWidget(clientState_);
    firmType_ = new QGroupBox(panel);
    firmType_->setObjectName("gbFirmType");
    auto* boxes = new QVBoxLayout(firmType_);
    for (int tag = 0; tag < 3; ++tag) {
        auto* box = new QCheckBox(firmType_);
        box->setObjectName(kFirmTypeNames[tag]);
        // Only the first box starts ticked, the same default that is passed when the saved ticks
        // are loaded.
        box->setChecked(tag == 0);
        boxes->addWidget(box);
        // clicked is emitted for a person's click but not for setChecked, so restoring the saved
        // ticks does not run the filter once per box.
        connect(box, &QCheckBox::clicked, this, [this] {
            runAction("TfmAccessEmployeClient.chkFirmTypeClick", [this] { firmTypeClicked(); });
        });
        firmTypeBoxes_[tag] = box;
    }
    column->addWidget(firmType_);
    column->addStretch(1);
    return panel;
}

void TfmAccessEmployeClient::AfterCreateForm() {
    TDlgBaseForm::AfterCreateForm();
    // Without a session nothing can be opened, and the saved ticks are not restored either.
    if (!GetSessionQuietly()) return;
    std::string byDefault = textbank::text(texts::rstr_ByDefault);
    // The staff statement uses :DEFAULT_NAME, so it must have its value before the query is
    // opened.
    OraQuery1()->query().setParam("DEFAULT_NAME", byDefault);
    for (framework::QueryDataSet* q : {OraQuery1(), links_, clients_, clientStaff_})
        framework::openQuietly(*q);
    // The clients follow the current staff member; the pseudo member's 0 selects the default links
    // through the COALESCE in the statement.
    links_->setMasterSource(OraQuery1(), "ID_CHELOVEKA", "EMPLOYEID");
    // Two fields are needed because a client is identified by its ID together with its kind.
    clientStaff_->setMasterSource(clients_, "ID;WHO", "CLIENTID;CLIENTTYPE");
    SetCurrentDataSet(OraQuery1());
    // The firm types ticked last time, each applied as its click applies it.
    const auto stored = formSettings().LoadGroupBoxState(
        GetShemaQuietly(), objectName().toStdString(), firmType_->objectName().toStdString(),
        {{kFirmTypeNames[0], true}, {kFirmTypeNames[1], false}, {kFirmTypeNames[2], false}});
    // The saved states are matched by name and not by position; a box without a saved entry keeps
    // its tick.
    for (int tag = 0; tag < 3; ++tag)
        for (const auto& [name, checked] : stored)
            if (name == kFirmTypeNames[tag]) firmTypeBoxes_[tag]->setChecked(checked);
    // Applies all restored ticks in one go. With the client box ticked, all clients chosen and no
    // filter so far, the links get "( (CLTYPEFILTER = 0) OR  (CLTYPEFILTER = 3))".
    firmTypeClicked();
    updateActions();
}

void TfmAccessEmployeClient::FormShow() {
    TDlgBaseForm::FormShow();
    pages_->setCurrentIndex(0);
}

void TfmAccessEmployeClient::FormClose() {
    // The ticks are stored per schema, so without one there is nowhere to put them.
    if (!GetShemaQuietly().empty()) {
        settings::FormSettings::CheckStates states;
        for (int tag = 0; tag < 3; ++tag)
            states.emplace_back(kFirmTypeNames[tag], firmTypeBoxes_[tag]->isChecked());
        formSettings().SaveGroupBoxState(GetShemaQuietly(), objectName().toStdString(),
                                         firmType_->objectName().toStdString(), states);
    }
    TDlgBaseForm::FormClose();
}

void TfmAccessEmployeClient::SetTexts() {
    TDlgBaseForm::SetTexts();
    framework::stretchGrids(this);
    pages_->setTabText(0, qs(texts::rstrGmStaff));
    pages_->setTabText(1, qs(textbank::rstrClients));
    staffCaption_->setText(qs(texts::rstrGmStaff));
    clientsCaption_->setText(qs(textbank::rstrClients));
    for (framework::SelectRadioFilter* group : {staffState_, clientChoice_, clientState_})
        group->setTexts();
    firmType_->setTitle(qs(texts::rstrGmFirmType));
    const textbank::NamedText* boxTexts[3] = {&texts::rstrGmFirmClient, &texts::rstrGmConsignee,
                                              &texts::rstrGmBuyer};
    for (int tag = 0; tag < 3; ++tag) firmTypeBoxes_[tag]->setText(qs(*boxTexts[tag]));
    framework::captionActions(*this, {{acInsClient_, &texts::rstrGmInsClient},
                                      {acDelClient_, &texts::rstrGmDelClient},
                                      {acDelAllClient_, &texts::rstrGmDelAllClient},
                                      {acInsEmploye_, &texts::rstrGmInsEmploye},
                                      {acDelEmploye_, &texts::rstrGmDelEmploye},
                                      {acDelAllEmploye_, &texts::rstrGmDelAllEmploye}});
    // These widgets already have their catalogue texts, so the form's own translation pass is kept
    // away from them.
    for (QObject* o :
         std::initializer_list<QObject*>{pages_, staffCaption_, clientsCaption_, staffState_,
                                         clientChoice_, clientState_, firmType_})
        ExcludeFromTranslation(o);
    for (QCheckBox* box : firmTypeBoxes_) ExcludeFromTranslation(box);
    for (QTableView* grid : findChildren<QTableView*>()) ExcludeFromTranslation(grid);
}

// The client picker has its own codes: 1 for firms, 0 for private persons, 255 for both. They are
// neither the ClientChoice values nor the 2 and 3 of the filters, and must fit the byte that
// insClient casts them to.
int TfmAccessEmployeClient::ClientKind() const {
    switch (ClientChoice(clientChoice_->chosen())) {
        case ClientChoice::Firms:
            return 1;
        case ClientChoice::Persons:
            return 0;
        default:
            return 255;
    }
}

// The dataset that the firm-type filter works on: the member's links on the staff page, the client
// list on the other.
framework::QueryDataSet& TfmAccessEmployeClient::currentPageDataSet() const {
    return pages_->currentIndex() == 0 ? *links_ : *clients_;
}

FirmTypes TfmAccessEmployeClient::tickedFirmTypes() const {
    return {firmTypeBoxes_[0]->isChecked(), firmTypeBoxes_[1]->isChecked(),
            firmTypeBoxes_[2]->isChecked()};
}

// Shows ticked boxes in blue. setChecked does not recolour a box, so this has to run after every
// change of the ticks.
void TfmAccessEmployeClient::paintFirmTypeBoxes() {
    for (QCheckBox* box : firmTypeBoxes_) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::WindowText, box->isChecked() ? Qt::blue : Qt::black);
        box->setPalette(palette);
    }
}

void TfmAccessEmployeClient::applyStaffFilter() {
    // One text serves both lists because both statements name the dismissal date DATA_UVOLNENIYA.
    // It is NULL for the default entry, which therefore goes with the staff in work.
    const std::string filter = staffStateFilter(staffState_->chosen());
    framework::applySelectFilter(*OraQuery1(), filter);
    framework::applySelectFilter(*clientStaff_, filter);
    updateActions();
}

void TfmAccessEmployeClient::applyClientFilter() {
    const ClientChoice choice = ClientChoice(clientChoice_->chosen());
    // Firm types mean nothing for private persons, so the boxes are hidden and withFirmType leaves
    // their text out.
    firmType_->setVisible(choice != ClientChoice::Persons);
    const ClientKindFilters kinds = kindFilters(choice, clientState_->chosen());
    // The kind filters replace the whole text, so the page's filter has to be read after this.
    // With firms, in work and the client box ticked, the staff page ends with "CLIENTTYPE = 2 AND
    // IN_WORK = 1 AND ( (CLTYPEFILTER = 0))".
    framework::applySelectFilter(*links_, kinds.links);
    framework::applySelectFilter(*clients_, kinds.clients);
    framework::QueryDataSet& page = currentPageDataSet();
    const grantsmgr::FirmTypeFilter made =
        withFirmType(page.filter(), firmTypeFilter_, tickedFirmTypes(), choice);
    firmTypeFilter_ = made.firmType;
    framework::applySelectFilter(page, made.filter);
    updateActions();
}

void TfmAccessEmployeClient::firmTypeClicked() {
    paintFirmTypeBoxes();
    framework::QueryDataSet& page = currentPageDataSet();
    // Keeps the kind and state parts of the page's filter and exchanges only the firm-type part.
    // The new text is stored before the next change, which needs it to find what to cut out.
    const grantsmgr::FirmTypeFilter made = withFirmType(
        page.filter(), firmTypeFilter_, tickedFirmTypes(), ClientChoice(clientChoice_->chosen()));
    firmTypeFilter_ = made.firmType;
    framework::applySelectFilter(page, made.filter);
    updateActions();
}

void TfmAccessEmployeClient::pageChanged() {
    refreshLinks();
}

void TfmAccessEmployeClient::refreshLinks() {
    // Both lists are reread whichever page made the change, as a link added on one page also
    // belongs on the other. The staff and client lists are not touched by the commands and stay as
    // they are.
    for (framework::QueryDataSet* q : {links_, clientStaff_}) {
        data::ControlsDisabled quiet(*q);
        q->refresh();
    }
    updateActions();
}

void TfmAccessEmployeClient::updateActions() {
    // Datasets may scroll before the constructor has made the actions.
    if (!acInsClient_) return;
    // Deleting needs a link in the detail list, while inserting needs only a row in the master
    // list, so a member with no clients can still be given the first one.
    acDelClient_->setEnabled(framework::hasRows(*links_));
    acDelAllClient_->setEnabled(framework::hasRows(*links_));
    acDelEmploye_->setEnabled(framework::hasRows(*clientStaff_));
    acDelAllEmploye_->setEnabled(framework::hasRows(*clientStaff_));
    acInsClient_->setEnabled(framework::hasRows(*OraQuery1()));
    acInsEmploye_->setEnabled(framework::hasRows(*clients_));
}

void TfmAccessEmployeClient::insClient() {
    data::DataSet& staff = *OraQuery1();
    if (!framework::hasRows(staff)) return;
    // Taken once before the picker opens, so all chosen clients go to the same member. It is 0 for
    // the pseudo member, which is passed on unchanged.
    const core::Variant staffId = staff.fieldByName("ID_CHELOVEKA").value();
    core::TDBItemList chosen;
    if (!framework::callPickerlib<framework::TPlGetClients>(
            "GetClients", GetSession(), GetShema().c_str(), &chosen,
            std::int32_t(staffId.toInt64()), std::uint8_t(ClientKind())))
        return;
    // The picked key holds the client's ID and then its kind, in the order the procedure takes
    // them after the staff ID. Each client is a separate call, and the lists are reread once after
    // the last.
    for (const auto& item : chosen.items())
        pack_->execProc("INS_ACCESS_EMPLOYE_CLIENT",
                        {staffId, item->key().at(0), item->key().at(1)});
    refreshLinks();
}

void TfmAccessEmployeClient::delClient() {
    if (!framework::hasRows(*links_)) return;
    if (!Confirm(textbank::format(texts::rstr_fmtmsg_DelClient,
                                  {links_->fieldByName("NAME").asString()})))
        return;
    // Deletes by the link's own ID, so no other link of this member or client is affected.
    pack_->execProc("DEL_ACCESS_EMPLOYE_CLIENT_ID",
                    {links_->fieldByName("ACCESS_EMPLOYE_CLIENTID").value()});
    refreshLinks();
}

void TfmAccessEmployeClient::delAllClient() {
    if (!framework::hasRows(*links_)) return;
    if (!Confirm(textbank::format(texts::rstr_fmtmsg_DelAllClientFromEmploye,
                                  {OraQuery1()->fieldByName("F_I_O").asString()})))
        return;
    // A single call removes the links by staff ID. It gets no client or filter, so what the grid
    // happens to show does not narrow it; for the default links the ID is 0.
    pack_->execProc("DEL_ACCESS_EMP_CL_EMPLOYEID", {links_->fieldByName("EMPLOYEID").value()});
    refreshLinks();
}

void TfmAccessEmployeClient::insEmploye() {
    if (!framework::hasRows(*clients_)) return;
    const core::Variant clientId = clients_->fieldByName("ID").value();
    core::TDBItemList chosen;
    // The picker gets the converted WHO, while the inserts below use REAL_WHO.
    if (!framework::callPickerlib<framework::TPlGetEmployeForClientList>(
            "GetEmployeForClientList", GetSession(), GetShema().c_str(), &chosen,
            std::int32_t(clientId.toInt64()),
            std::int32_t(clients_->fieldByName("WHO").value().toInt64())))
        return;
    const core::Variant realWho = clients_->fieldByName("REAL_WHO").value();
    // The mirror of insClient: here the client is fixed and the staff ID, the first part of the
    // key, changes with each item.
    for (const auto& item : chosen.items())
        pack_->execProc("INS_ACCESS_EMPLOYE_CLIENT", {item->key().at(0), clientId, realWho});
    refreshLinks();
}

void TfmAccessEmployeClient::delEmploye() {
    if (!framework::hasRows(*clientStaff_)) return;
    if (!Confirm(textbank::format(texts::rstr_fmtmsg_DelEmploye,
                                  {clientStaff_->fieldByName("F_I_O").asString()})))
        return;
    pack_->execProc("DEL_ACCESS_EMPLOYE_CLIENT_ID",
                    {clientStaff_->fieldByName("ACCESS_EMPLOYE_CLIENTID").value()});
    refreshLinks();
}

void TfmAccessEmployeClient::delAllEmploye() {
    if (!framework::hasRows(*clientStaff_)) return;
    // The name comes from the master row and the keys below from the detail row; both mean the
    // same client because the lists are linked by ID and kind.
    if (!Confirm(textbank::format(texts::rstr_fmtmsg_DelAllEmployeeFromClient,
                                  {clients_->fieldByName("NAME").asString()})))
        return;
    // The ID alone would not identify the client, so its kind is passed too.
    pack_->execProc("DEL_ACCESS_EMP_CL_CLIENTID",
                    {clientStaff_->fieldByName("CLIENTID").value(),
                     clientStaff_->fieldByName("CLIENTTYPE").value()});
    refreshLinks();
}

}  // namespace grantsmgr
