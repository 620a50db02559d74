/*
 * Shows clients and client groups with a parameter page per report, and turns the marked clients
 * and page settings into a prepared report. The constructor builds the groups tab, the pages and
 * the picker lists; the form events then fill in defaults and kept settings before the display
 * rules run. At a run GetReportSource copies the clients into DS_TempReport, and FormReport packs
 * parameters, picker lists and session lists into one context for the dispatch entry of the
 * report. A report is known by its row number, which also picks its page and its catalogue entry,
 * and this can differ from its position in the list.
 */
#include "TAmountFrm.h"

#include "Catalogue.h"
#include "ClientbookTexts.h"
#include "Dispatch.h"
#include "ParamPages.h"
#include "ReportMakers.h"
#include "SessionLists.h"
#include "SignPersonDialog.h"

#include "framework/ClientGroupTab.h"
#include "framework/FormCommands.h"
#include "framework/LibraryBinding.h"
#include "framework/MarkedList.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/ReportFileName.h"

#include "reportengine/TEXLBaseAmountRep.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"
#include "widgets/TSettingsFrame.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"

#include "ini/IniFile.h"
#include "settings/FormSettings.h"
#include "settings/LocalSettings.h"

#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "db/Package.h"
#include "db/Query.h"

#include "core/DateTime.h"
#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

#include <cmath>
#include <filesystem>

namespace clientbook {

namespace {

// fromStdString reads the bytes as UTF-8, so the strings passed here must be UTF-8.
QString toQString(const std::string& s) {
    return QString::fromStdString(s);
}

// The clients of `view` with their choices and a flag per online card type they hold.
std::string clientSource(const char* view, const char* extra = "") {
    // The result is a subselect with the alias V, which is why the list filters name their columns
    // as V.WHO or V.IN_WORK. The text in `extra` lands between two column names, so it must end
    // with a comma and a space, as the groups tab's "C.ID_GROUP, '+' AS RCHECK, " does.
    std::string sql = "(SELECT C.ID, C.WHO, C.NAME, C.NAME_FOR_REPORT, C.CLIENTTYPE, C.IN_WORK, ";
    sql += extra;
    sql +=
        "C.INN, C.KPP, C.OKPO, C.PASPORT, C.ADRESS, C.REAL_ADDRESS, C.DOGOVOR, C.E_MAIL,\n"
        "        C.CONTACT_FACE, C.BLOCK_DAY, C.BLOCK_MONTH, C.ROWID_QUERY,\n"
        "        '[' || C.ID || '] ' || C.NAME AS CLIENT_FULL_NAME, 0 AS PREDCHECK,\n"
        "        '+' AS RCHECK_1, P.BLOCK_WEEK, P.SIGN_PERSON, P.WARRANT_USE_VIEW,\n"
        "        COALESCE(F.A, 0) AS ONLINE_CARDTYPE_A, COALESCE(F.B, 0) AS ONLINE_CARDTYPE_B,\n"
        "        COALESCE(F.CC, 0) AS ONLINE_CARDTYPE_C, COALESCE(F.D, 0) AS ONLINE_CARDTYPE_D,\n"
        "        COALESCE(F.FF, 0) AS ONLINE_CARDTYPE_F\n"
        "   FROM &SHEMA.";
    sql += view;
    // Both joins are left joins, so a client without report parameters or cards stays in the list,
    // and COALESCE in the select turns its missing flags into 0. The inner select is grouped by
    // ID_CLIENT and WHO, which keeps it at one row per client: a client with cards of types 1 and
    // 3 stays one row with ONLINE_CARDTYPE_A and ONLINE_CARDTYPE_C at 1 and the other flags at 0.
    // ID has to be matched together with WHO, because the two form the key.
    sql +=
        " C\n"
        "   LEFT JOIN &SHEMA.V_CLIENT_REPORT_PARAM P ON P.ID = C.ID AND P.WHO = C.WHO\n"
        "   LEFT JOIN (SELECT K.ID_CLIENT, K.WHO,\n"
        "                     MAX(CASE WHEN O.ONLINE_CARDTYPE_ONCARD = 1 THEN 1 ELSE 0 END) AS A,\n"
        "                     MAX(CASE WHEN O.ONLINE_CARDTYPE_ONCARD = 2 THEN 1 ELSE 0 END) AS B,\n"
        "                     MAX(CASE WHEN O.ONLINE_CARDTYPE_ONCARD = 3 THEN 1 ELSE 0 END) AS "
        "CC,\n"
        "                     MAX(CASE WHEN O.ONLINE_CARDTYPE_ONCARD = 4 THEN 1 ELSE 0 END) AS D,\n"
        "                     MAX(CASE WHEN O.ONLINE_CARDTYPE_ONCARD = 6 THEN 1 ELSE 0 END) AS FF\n"
        "                FROM &SHEMA.V_OC_ONL_CARDS O\n"
        "                JOIN &SHEMA.V_CARD_CLIENT K ON K.ID = O.ID_KARTY\n"
        "               GROUP BY K.ID_CLIENT, K.WHO) F ON F.ID_CLIENT = C.ID AND F.WHO = C.WHO) V";
    return sql;
}

// These columns are not shown but must stay in the select. GetReportSource copies many of them by
// name, the filters test WHO, CLIENTTYPE, IN_WORK and the card type flags, and the sign person
// button reads ID and WHO.
const std::vector<std::string> kClientHidden = {"ID",
                                                "WHO",
                                                "NAME",
                                                "NAME_FOR_REPORT",
                                                "CLIENTTYPE",
                                                "IN_WORK",
                                                "OKPO",
                                                "CONTACT_FACE",
                                                "PREDCHECK",
                                                "RCHECK_1",
                                                "SIGN_PERSON",
                                                "ROWID_QUERY",
                                                "ONLINE_CARDTYPE_A",
                                                "ONLINE_CARDTYPE_B",
                                                "ONLINE_CARDTYPE_C",
                                                "ONLINE_CARDTYPE_D",
                                                "ONLINE_CARDTYPE_F"};

// The list of all clients and the member list of the groups tab share these columns, so a name
// added here must be selected by clientSource, which feeds both.
std::vector<framework::ListColumn> clientColumns() {
    return {{"CLIENT_FULL_NAME", &texts::rstrColClientFullName},
            {"INN", &textbank::rstrColInn},
            {"KPP", &textbank::rstrColKpp},
            {"PASPORT", &texts::rstrColInformation},
            {"ADRESS", &texts::rstrColAddress},
            {"DOGOVOR", &textbank::rstrColContract},
            {"E_MAIL", &texts::rstrColEmail},
            {"REAL_ADDRESS", &texts::rstrColRealAddress},
            {"BLOCK_DAY", &texts::rstrColBlockDay},
            {"BLOCK_MONTH", &texts::rstrColBlockMonth},
            {"BLOCK_WEEK", &texts::rstrColBlockWeek},
            {"WARRANT_USE_VIEW", &texts::rstrColWarrantUse}};
}

framework::ListFilter firmTypes() {
    // None ticked leaves no client: the firm types narrow only together.
    framework::ListFilter f{"gbFirmType",
                            &texts::rstrFirmType,
                            {{&texts::rstrCTClient, "V.CLIENTTYPE = 0"},
                             {&texts::rstrCTConsignee, "V.CLIENTTYPE = 1"},
                             {&texts::rstrCTBuyer, "V.CLIENTTYPE = 2"}},
                            framework::ListFilter::Kind::AnyOf};
    // The boxes are looked up later as chkCT0, chkCT1 and chkCT2, the prefix with the item's
    // index. AfterCreateForm and SaveFormSettings depend on those names and on this order of the
    // items.
    f.itemName = "chkCT";
    // Without kept settings only the first firm type is ticked; AfterCreateForm puts the ticks of
    // the last session over this before the list opens.
    f.ticked = {true, false, false};
    // Firm types make sense for firms only, so the group is tied to choice 0 of WHOBox, which is
    // the firms choice.
    f.onlyWith = "WHOBox";
    f.onlyWithChoice = 0;
    return f;
}

// Ticks add up: with the first and the third box ticked, a client holding a card of either type
// passes. The whole box is hidden by updateAvailability when online cards are not in use.
framework::ListFilter cardTypes() {
    framework::ListFilter f{"gbOnlineCardType",
                            &texts::rstrOnlineCardTypes,
                            {{&texts::rstrCardTypeA, "V.ONLINE_CARDTYPE_A = 1"},
                             {&texts::rstrCardTypeB, "V.ONLINE_CARDTYPE_B = 1"},
                             {&texts::rstrCardTypeC, "V.ONLINE_CARDTYPE_C = 1"},
                             {&texts::rstrCardTypeD, "V.ONLINE_CARDTYPE_D = 1"},
                             {&texts::rstrCardTypeF, "V.ONLINE_CARDTYPE_F = 1"}},
                            framework::ListFilter::Kind::AnyOf};
    f.itemName = "chkCardType";
    f.ticked = {false, false, false, false, false};
    // The opposite of the firm types: with no box ticked the list is not narrowed, so clients
    // without online cards are seen from the start.
    f.noneMeansAll = true;
    return f;
}

// The position of a WHOBox choice is the reverse of the value it binds: choice 0, firms, binds WHO
// = 1 and choice 1, persons, binds WHO = 0. clientKind translates between the two, so reordering
// the choices means changing it as well. The last choice of InWorkBox has no condition and
// therefore leaves the list as it is.
framework::ListSpec clientList() {
    return {.from = clientSource("V_BGLCLIENT"),
            .columns = clientColumns(),
            .hidden = kClientHidden,
            .orderBy = "ID",
            .marked = true,
            .hint = &texts::rstrClientsTab,
            .queryName = "OraQuery1",
            .markingButtons = true,
            .filters = {{.name = "WHOBox",
                         .caption = &texts::rstrWho,
                         .choices = {{&texts::rstrFirmsChoice, "V.WHO = :WHO", {{"WHO", 1}}},
                                     {&texts::rstrPersonsChoice, "V.WHO = :WHO", {{"WHO", 0}}}},
                         .chosen = 0},
                        {.name = "InWorkBox",
                         .caption = &texts::rstrClientsState,
                         .choices = {{&texts::rstrInWork, "V.IN_WORK = 1"},
                                     {&texts::rstrNotInWork, "V.IN_WORK = 0"},
                                     {&textbank::rstrAll}},
                         .chosen = 0},
                        firmTypes(),
                        cardTypes()}};
}

// What a picker shows of its list: "All" as the word for all or nothing, else a key element of
// every item, comma-separated.
QString pickerText(int kind, const core::TDBItemList& list) {
    // For the other kinds a list that means all gives an empty string, and the edit box then shows
    // the placeholder that FormShow has set with the same word.
    const bool allWord =
        kind == kServicesAllText || kind == kTrnTypes || kind == kNoticeTypes || kind == kEmployees;
    if (list.IsAll()) return allWord ? toQString(textbank::text(textbank::rstrAll)) : QString();
    // The position in the item's key that a person can recognise differs by kind. Two cards whose
    // second key elements are 1001 and 1002 show as "1001,1002", while a list of services shows
    // its first elements.
    const std::size_t element = kind == kCards || kind == kEmployee ? 1
                                : kind == kAcquirers                ? 2
                                                                    : 0;
    QStringList parts;
    // An item whose key is too short for the wanted element is skipped, so it leaves neither text
    // nor a stray comma.
    for (const auto& item : list.items())
        if (element < item->key().size()) parts << toQString(item->key().at(element).toString());
    return parts.join(QLatin1Char(','));
}

}  // namespace

// The order of the steps matters. The groups tab must exist before the handlers that use groupTab_
// can run, and the pages must be built before makeSelections, which fetches each picker panel by
// name to hook its clicks.
TAmountFrm::TAmountFrm(const framework::FormArgs& args)
    : ReportWindow(args, {1100, 700}, clientList()),
      opParamPack_(std::make_unique<db::Package>(args.session, &components(), "opParamPack",
                                                 "XXX.PARAM_PACK")),
      opBALANCEPACK_(std::make_unique<db::Package>(args.session, &components(), "opBALANCEPACK",
                                                   "XXX.BALANCEPACK")) {
    setObjectName("AmountFrm");
    // The packages are created under a stand-by schema prefix and get the real schema here, ahead
    // of the first call to them in FormCreate or isOnline. Without a known schema they keep the
    // prefix.
    for (db::Package* p : {opParamPack_.get(), opBALANCEPACK_.get()})
        if (!GetShemaQuietly().empty()) db::setShemaComponent(*p, GetShemaQuietly());
    pgcClients_ = listTabs();
    pgcClients_->setObjectName("PageControlClient");
    pgcClients_->widget(0)->setObjectName("TabAllClients");
    buildGroupsTab();
    // "Предварительно выделенные": the rows marked since that choice was last made stay in
    // sight whatever their mark becomes.
    AddPreviouslySelectedItem({OraQuery1(), &groupTab_->groupsQuery()});
    buildToolButtons();
    QObject::connect(pgcClients_, &QTabWidget::currentChanged, this, [this](int) {
        runAction("AmountFrm.PageControlClientChange", [this] { clientTabChanged(); });
    });
    // The choice between firms and persons is itself a filter, so after filtering the groups have
    // to be narrowed to the same kind and the reports that depend on the kind enabled or disabled
    // again.
    page().onFiltered = [this] {
        groupTab_->narrow(clientKind(), page());
        updateAvailability();
    };
    // Parameter pages are placed by number on the report page of the same number. A number past
    // the last page yields null in place of a page.
    params_.build(paramPages(), [this](int n) {
        return n < ParamPageControl()->count() ? reportPage(n) : nullptr;
    });
    params_.onChange = [this](const std::string& name) {
        runAction("AmountFrm.ParamChange", [this, name] { paramChanged(name); });
    };
    applyDesignStates(params_);
    makeSelections();
    // Without a session lists_ stays null. The code that uses it, fillReasonList and FormReport,
    // tests for that.
    if (GetSessionQuietly())
        lists_ =
            std::make_unique<SessionLists>(*GetSessionQuietly(), opTemp_Tbls(), GetShemaQuietly());
    // The signal used is clicked, which Qt emits for a user's action and not for setChecked, so
    // ticking this box from code does not switch the report-per-record mode.
    auto* newPage = new QCheckBox(ParamPageControl()->parentWidget());
    newPage->setObjectName("CB_NewPage");
    QObject::connect(newPage, &QCheckBox::clicked, this, [this, newPage] {
        runAction("AmountFrm.CB_NewPageClick",
                  [this, newPage] { SetReportPerRecord(newPage->isChecked()); });
    });
    if (auto* box = qobject_cast<QBoxLayout*>(ParamPageControl()->parentWidget()->layout()))
        box->addWidget(newPage);
    widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
    // A handler already set on the frame is kept and called first, so its own work is done before
    // the rules here read the new mode. The same holds for the current record handler below.
    auto changeMode = frame.OnChangeMode;
    frame.OnChangeMode = [this, changeMode](QObject* sender) {
        if (changeMode) changeMode(sender);
        updateAvailability();
    };
    auto currentRec = frame.OnCurrentRecChange;
    frame.OnCurrentRecChange = [this, currentRec](QObject* sender) {
        if (currentRec) currentRec(sender);
        applyRunModeRules(params_, ruleState());
    };
}

TAmountFrm::~TAmountFrm() = default;

// The tab has two linked lists: the groups, which can be marked, and the members of the current
// group. Members come from the same select as the main client list, with the group's ID and a
// constant '+' mark added, so GetReportSource can read either list by the same column names.
void TAmountFrm::buildGroupsTab() {
    std::vector<std::string> memberHidden = kClientHidden;
    memberHidden.push_back("ID_GROUP");
    memberHidden.push_back(framework::kRCheckField);  // the members of a group are taken whole
    groupTab_ = std::make_unique<framework::ClientGroupTab>(
        *this, *pgcClients_,
        framework::ClientGroupTabSpec{
            .tabName = "TabGroups",
            .groupsQuery = "Q_Group",
            .membersQuery = "Q_GroupItems",
            .groups = {.from = "(SELECT G.*, '[' || G.ID || '] ' || G.NAME AS GROUP_FULL_NAME, "
                               "0 AS PREDCHECK FROM &SHEMA.V_GROUP G) V",
                       .columns = {{"GROUP_FULL_NAME", &texts::rstrColGroupFullName}},
                       .hidden = {"ID", "WHO", "NAME", "PREDCHECK"},
                       .orderBy = "NAME",
                       .marked = true,
                       .hint = &texts::rstrClientGroupsTab},
            .members = {.from = clientSource("V_GRPCLIENT", "C.ID_GROUP, '+' AS RCHECK, "),
                        .columns = clientColumns(),
                        .hidden = memberHidden,
                        .orderBy = "ID",
                        .hint = &texts::rstrClientsTab}});
}

void TAmountFrm::buildToolButtons() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // The name does double duty: it is the object name by which SetTexts, the access callback and
    // clientTabChanged find the button, and the tail of the action name given to runAction. The
    // inner lambda copies both name and action, since it outlives this function.
    auto add = [&](const char* name, std::function<void()> action) {
        auto* b = new QPushButton(bar);
        b->setObjectName(name);
        QObject::connect(b, &QPushButton::clicked, this, [this, name, action] {
            runAction(std::string("AmountFrm.") + name, action);
        });
        row->addWidget(b);
    };
    page().addGroupMarkingButton("ToolButton6", [this] { return clientKind(); });
    add("ToolButton7", [this] { setSignPerson(); });
    row->addStretch(1);
    // The bar goes directly below the tabs when their parent has a box layout. With another kind
    // of layout there is no position to insert at, so the bar becomes the corner widget of the tab
    // control.
    if (auto* box = qobject_cast<QBoxLayout*>(pgcClients_->parentWidget()->layout()))
        box->insertWidget(box->indexOf(pgcClients_) + 1, bar);
    else
        pgcClients_->setCornerWidget(bar);
}

// groupTab_ is null until buildGroupsTab has run; the test makes the answer false in that time.
bool TAmountFrm::groupMode() const {
    return groupTab_ && groupTab_->isCurrent();
}

// Returns the value of the WHO column, not the position of the choice: 1 for firms, 0 for persons.
// When WHOBox has no choice 1 selected, the answer is firms.
int TAmountFrm::clientKind() const {
    return page().chosen("WHOBox") == 1 ? 0 : 1;
}

// The state is a snapshot and is taken anew for each rule call, because the run mode and the
// current tab can change between two calls. The values are positional: current record, report per
// record, groups mode, and the word shown for all.
RuleState TAmountFrm::ruleState() const {
    return {ReportSettings1()->frame()->UseCurrentRecord(), IsReportPerRecord(), groupMode(),
            toQString(textbank::text(textbank::rstrAll))};
}

void TAmountFrm::FillFuncAccessList() {
    AddAccessProc([this](bool on) {
        emailAllowed_ = on;
        SetEmailModeAllowed(on);
    });
    // The right is remembered besides being applied to the button, because clientTabChanged has to
    // combine it with the current tab each time it enables the button again, and setSignPerson
    // tests it before opening the dialog.
    AddAccessProc([this](bool on) {
        extraParamsAllowed_ = on;
        if (auto* b = findChild<QPushButton*>("ToolButton7")) b->setEnabled(on);
    });
}

void TAmountFrm::FormCreate() {
    ReportWindow::FormCreate();
    // The kinds are set while the list is still full, one per report. The loop below then runs
    // from the end, so a deletion does not shift the rows still to be visited; row 0 is not looked
    // at. From here on a report's position and its Index can differ, and code that means a certain
    // report must compare Index.
    SetReportKinds(std::vector<std::string>(std::size_t(ReportCount()), "Excel"));
    // Without odometer control the odometer report goes (its row keeps its number).
    if (GetSessionQuietly() && opParamPack_->execFunc("GET_IS_VUZIR").toInt64() != 1)
        for (int i = ReportCount() - 1; i > 0; --i)
            if (const framework::TReportObject* o = ReportObject(i); o && o->Index == kOdometerRow)
                DeleteReport(i);
    FFastRCheck = true;
    FNameFld = "CLIENT_FULL_NAME";
}

// Each call asks the database, so a caller with several uses keeps the answer in a local variable,
// as FormShow and updateAvailability do. Without a session the answer is false and no query is
// made.
bool TAmountFrm::isOnline() {
    return GetSessionQuietly() && opParamPack_->execFunc("CHECK_ONLINE").toInt64() == 1;
}

// Defaults come first, because readSettings passes many of the values now in the controls as the
// fallback for a setting not yet saved. The rules follow once the values are in place, and the
// page of the selected report is shown after them.
void TAmountFrm::FormShow() {
    ReportWindow::FormShow();
    const core::DateTime now = core::DateTime::now();
    // Six months back from the moment of opening: a window opened on 15 August starts these two
    // dates at 15 February, with the same time of day.
    params_.date("dtsDateNotService")->setDateTime(now.addMonths(-6));
    params_.date("dtpDistributedDate")->setDateTime(now.addMonths(-6));
    for (const char* name :
         {"dtsClientTarifOnDate", "dtsDateAcRep", "dtsBalanceFPDateOF", "dtsBalAndLastNotice"})
        params_.date(name)->setDateTime(now);
    params_.date("dtpTurnoverByLimitPeriod")->setDateTime(GetDateBegin());
    params_.date("dtmDateOf")->setDateTime(GetDateBegin());
    // Tomorrow at midnight. readSettings replaces only the time of day with the kept one, and with
    // no schema known this value stays.
    params_.date("dtpEndDay")->setDateTime(core::DateTime::today().addDays(1));
    // The base window has to know the tabs before clientTabChanged runs, since that refreshes the
    // filter and the top panel for the current tab.
    SetReportsPageControl(pgcClients_);
    clientTabChanged();
    // The placeholder is set before the selection is shown: for the kinds where pickerText returns
    // nothing for a list meaning all, the placeholder is what tells the user so.
    for (const framework::ParamPage& p : paramPages())
        for (const framework::ParamControl& c : p.controls)
            if (c.kind == framework::ParamControl::Kind::Picker) {
                params_.picker(c.name)->EditBox()->setTextEmpty(
                    toQString(textbank::text(textbank::rstrAll)));
                showSelection(c.name);
            }
    readSettings();
    // This box is not among the kept settings and starts ticked at each opening. Its rules are
    // applied explicitly right after, so that the controls that depend on it match the tick.
    params_.setChecked("CB_CardsNotTrn", true);
    applyParamRules(params_, "CB_CardsNotTrn", ruleState());
    applyParamRules(params_, "CB_Detail", ruleState());
    applyRunModeRules(params_, ruleState());
    const bool online = isOnline();
    for (const char* name : {"rgOnlineTrnType1", "rgOnlineTrnType2", "rgOnlineTrnType3"})
        params_.widget(name)->setVisible(online);
    // The current row is -1 when nothing is selected; max turns that into the first report. The
    // page is chosen by the report's Index, because deleted reports shift the positions.
    if (const framework::TReportObject* chosen =
            ReportObject(std::max(RepItemBox()->currentRow(), 0)))
        ShowParamPage(chosen->Index);
    updateAvailability();
}

// The texts the window keeps between sessions (ComFormGFG.INI, section of the schema and the
// module): the phrases of rows 40 and 63, row 29's codes, row 41's system name and date switch,
// row 61's note, row 54's norm, row 40's day count.
namespace {
// One entry ties a stored setting to a control. The prefix and key are the address of the saved
// value, so changing either makes the window lose what users have saved, while the control name
// can change along with the page.
struct Kept {
    const char* prefix;
    const char* key;
    const char* control;
    // The text a desk without a saved one starts from; none: the control's own.
    const textbank::NamedText* initial = nullptr;
};
const Kept kKeptTexts[] = {
    {"uAmountFrm", "edCountDay.Text", "edCountDay"},
    {"uAmountFrm", "edtOKED.Text", "edtOKED"},
    {"uAmountFrm", "edtLicense.Text", "edtLicense"},
    {"uAmountFrm", "edtNameSystem.Text", "edtNameSystem"},
    {"AmountFrm", "Phrase_0", "Phrase_0", &textbank::rrstrPhrase_0},
    {"AmountFrm", "Phrase_1", "Phrase_1", &textbank::rrstrPhrase_1},
    {"AmountFrm", "Phrase_2", "Phrase_2", &textbank::rrstrPhrase_2},
    {"AmountFrm", "Phrase_3", "Phrase_3", &textbank::rrstrPhrase_3},
    {"AmountFrm", "Phrase_4", "Phrase_4", &textbank::rrstrPhrase_4},
    {"AmountFrm", "Phrase_5", "Phrase_5", &textbank::rrstrPhrase_5},
    {"AmountFrm", "ArrearsPhrase0", "edArrearsPhrase0", &textbank::rrstrArrearsPhrase0},
    {"AmountFrm", "ArrearsPhrase1", "mmArrearsPhrase1", &textbank::rrstrArrearsPhrase1},
    {"AmountFrm", "ArrearsPhrase2", "mmArrearsPhrase2", &textbank::rrstrArrearsPhrase2},
    {"AmountFrm", "ArrearsPhrase3", "mmArrearsPhrase3", &textbank::rrstrArrearsPhrase3},
    {"AmountFrm", "ArrearsPhrase4", "mmArrearsPhrase4", &textbank::rrstrArrearsPhrase4},
    {"AmountFrm", "ArrearsPhrase5", "mmArrearsPhrase5", &textbank::rrstrArrearsPhrase5},
    {"AmountFrm", "ArrearsPhrase6", "mmArrearsPhrase6", &textbank::rrstrArrearsPhrase6},
    {"AmountFrm", "ArrearsPhrase7", "mmArrearsPhrase7", &textbank::rrstrArrearsPhrase7},
    {"AmountFrm", "Pometa", "edPometa"}};
// Flags are stored as the texts "1" and "0", in readSettings and SaveFormSettings alike.
const Kept kKeptFlags[] = {{"uAmountFrm", "chkDateAcRep.Checked", "chkDateAcRep"},
                           {"AmountFrm", "OtherHead", "chOthHead"},
                           {"AmountFrm", "OtherBody", "chOthBody"}};

// The firm-type boxes (chkCT0 to chkCT2) by the names the workstation keeps their ticks under.
constexpr std::pair<const char*, const char*> kFirmTypeBoxes[] = {
    {"chkCT0", "chkCTClient"}, {"chkCT1", "chkCTCONSIGNEE"}, {"chkCT2", "chkCTBuyer"}};

// The boxes of the client data page (row 6), kept as the group box "gbClient".
settings::FormSettings::CheckStates clientDataBoxes(const framework::ParamControls& params) {
    // Collects name and tick of the check boxes on the client data page, in page order. The same
    // list serves as the fallback when loading and as the content when saving, so a box added to
    // that page is kept without further code here.
    settings::FormSettings::CheckStates boxes;
    for (const framework::ParamPage& p : paramPages())
        if (p.number == kClientDataRow)
            for (const framework::ParamControl& c : p.controls)
                if (c.kind == framework::ParamControl::Kind::Check)
                    boxes.emplace_back(c.name, params.checked(c.name));
    return boxes;
}
}  // namespace

void TAmountFrm::AfterCreateForm() {
    // The firm-type ticks of the last session, before the list opens under them.
    if (!GetShemaQuietly().empty()) {
        // The ticks the boxes have now are the fallback for a workstation without saved ones. The
        // list is built in the order of kFirmTypeBoxes.
        settings::FormSettings::CheckStates designed;
        for (auto [box, key] : kFirmTypeBoxes)
            designed.emplace_back(key, findChild<QCheckBox*>(box)->isChecked());
        const auto stored = formSettings().LoadGroupBoxState(GetShemaQuietly(), "AmountFrm",
                                                             "gbFirmType", designed);
        // Stored entries are matched to boxes by position, not by key, which works because the
        // list asked for was built from the same array. These ticks must be set before the base
        // call, or the list would first open under the default firm types.
        for (std::size_t i = 0; i < stored.size(); ++i)
            findChild<QCheckBox*>(kFirmTypeBoxes[i].first)->setChecked(stored[i].second);
    }
    ReportWindow::AfterCreateForm();
}

void TAmountFrm::readSettings() {
    if (GetShemaQuietly().empty()) return;
    settings::FormSettings& s = formSettings();
    // The system name and the day count have no entry in `initial`, so their fallbacks must be in
    // the controls before the loop reads them as current values.
    if (params_.text("edtNameSystem").isEmpty())
        params_.setText("edtNameSystem", QStringLiteral("Vintra Plus"));
    params_.spin("edCountDay")->setValue(3);
    for (const Kept& k : kKeptTexts) {
        // The fallback has three sources: the day count comes from its spin box as a number, a
        // phrase with a standard wording from the text bank, and the others from the text already
        // in the control.
        const QString current = k.control == std::string("edCountDay")
                                    ? QString::number(params_.number(k.control))
                                : k.initial ? toQString(textbank::text(*k.initial))
                                            : params_.text(k.control);
        std::string value =
            s.GetSetting(GetShemaQuietly(), k.prefix, k.key, {}, settings::SettingKind::Text,
                         core::Variant(current.toStdString()))
                .toString();
        // The second threshold phrase saved empty starts from the standard one again.
        if (k.control == std::string("Phrase_1") && value.empty()) value = current.toStdString();
        // The stored value is text also for the spin box. Text that is not a whole number converts
        // to 0, which the spin box then fits into its own range.
        if (k.control == std::string("edCountDay"))
            params_.spin(k.control)->setValue(toQString(value).toInt());
        else
            params_.setText(k.control, toQString(value));
    }
    // Only the exact text "1" ticks a box; an empty or different stored value unticks it. Without
    // a stored value the present tick is kept, as it is passed as the fallback.
    for (const Kept& k : kKeptFlags)
        params_.setChecked(
            k.control,
            s.GetSetting(GetShemaQuietly(), k.prefix, k.key, {}, settings::SettingKind::Text,
                         core::Variant(std::string(params_.checked(k.control) ? "1" : "0")))
                    .toString() == "1");
    // The norm is stored as text with a decimal point. Text that cannot be read as a number gives
    // 0, the same as no saved norm.
    const double norm =
        toQString(s.GetSetting(GetShemaQuietly(), "AmountFrm", "NormOfFuelRate", {},
                               settings::SettingKind::Text, core::Variant(std::string("0")))
                      .toString())
            .toDouble();
    params_.decimal("nedNormOfFuelRate")->setValue(norm);
    // The invoice deadline: tomorrow at the time of day kept; one that cannot be read, this
    // time tomorrow.
    widgets::TDateTimeSelector* endDay = params_.date("dtpEndDay");
    try {
        // The whole part of a serial is the day and the fraction is the time. A kept serial of
        // 45000.75 leaves 0.75 after floor, so the deadline becomes tomorrow at 18:00 whatever day
        // it was saved on.
        const double kept =
            s.GetSetting(GetShemaQuietly(), "uAmountFrm", "dtpEndDay", {},
                         settings::SettingKind::DateTime, core::Variant(endDay->DateTime()))
                .toDateTime()
                .serial();
        endDay->setDateTime(
            core::DateTime(core::DateTime::today().addDays(1).serial() + kept - std::floor(kept)));
    } catch (const core::Error&) {
        endDay->setDateTime(core::DateTime::now().addDays(1));
    }
    readReasonLists();
    for (const auto& [box, checked] :
         s.LoadGroupBoxState(GetShemaQuietly(), "AmountFrm", "gbClient", clientDataBoxes(params_)))
        params_.setChecked(box, checked);
    // The flags were set by the loop above, so the rule for this switch is run here, after its
    // final value is known, to bring the date that hangs on it into line.
    applyParamRules(params_, "chkDateAcRep", ruleState());
}

// The counterpart of readSettings and AfterCreateForm: the same tables, prefixes and keys are used
// on both sides, so a setting added outside the tables needs a line in each. Without a schema
// there is no section to write to, and just the base window's settings are saved.
void TAmountFrm::SaveFormSettings() {
    ReportWindow::SaveFormSettings();
    if (GetShemaQuietly().empty()) return;
    saveReasonLists();
    settings::FormSettings& s = formSettings();
    // The day count sits in a spin box and is turned into text here; the remaining controls of the
    // table already hold text.
    for (const Kept& k : kKeptTexts) {
        const QString value = k.control == std::string("edCountDay")
                                  ? QString::number(params_.number(k.control))
                                  : params_.text(k.control);
        s.SetSetting(GetShemaQuietly(), k.prefix, k.key, {}, core::Variant(value.toStdString()));
    }
    for (const Kept& k : kKeptFlags)
        s.SetSetting(GetShemaQuietly(), k.prefix, k.key, {},
                     core::Variant(std::string(params_.checked(k.control) ? "1" : "0")));
    s.SetSetting(GetShemaQuietly(), "uAmountFrm", "dtpEndDay", {},
                 core::Variant(params_.date("dtpEndDay")->DateTime()));
    s.SetSetting(
        GetShemaQuietly(), "AmountFrm", "NormOfFuelRate", {},
        core::Variant(QString::number(params_.decimalValue("nedNormOfFuelRate")).toStdString()));
    s.SaveGroupBoxState(GetShemaQuietly(), "AmountFrm", "gbClient", clientDataBoxes(params_));
    // Saved under the names from kFirmTypeBoxes and not under the object names of the boxes, which
    // is also how AfterCreateForm asks for them.
    settings::FormSettings::CheckStates firmTypes;
    for (auto [box, key] : kFirmTypeBoxes)
        firmTypes.emplace_back(key, findChild<QCheckBox*>(box)->isChecked());
    s.SaveGroupBoxState(GetShemaQuietly(), "AmountFrm", "gbFirmType", firmTypes);
}

void TAmountFrm::SetTexts() {
    ReportWindow::SetTexts();
    pgcClients_->setTabText(0, toQString(textbank::text(texts::rstrClientsTab)));
    groupTab_->applyTexts();
    params_.applyTexts();
    for (const framework::ParamPage& p : paramPages())
        if (p.number < ParamPageControl()->count()) {
            // A page without a Russian caption keeps the title it has. The chosen text is already
            // in the current language, so the page is taken out of the general translation
            // afterwards.
            if (!p.caption.russian.empty())
                reportPage(p.number)->setTitle(
                    toQString(textbank::CaseMessageTxt(p.caption.russian, p.caption.english)));
            ExcludeFromTranslation(reportPage(p.number));
        }
    const std::pair<const char*, const textbank::NamedText*> buttons[] = {
        {"ToolButton7", &texts::rstrSetExtParams}, {"CB_NewPage", &texts::rstrNewPage}};
    // One of the two is a push button and the other a check box, so they are searched by their
    // common base class QAbstractButton; either one may be absent.
    for (auto [name, caption] : buttons)
        if (auto* b = findChild<QAbstractButton*>(name)) {
            b->setText(toQString(textbank::text(*caption)));
            ExcludeFromTranslation(b);
        }
}

// The index is a row number, shared by the catalogue and the pages, and not a position in the
// report list. An index outside the catalogue leaves the shown page as it is.
void TAmountFrm::ShowParamPage(int index) {
    if (index < 0 || index >= int(catalogue().size())) return;
    ParamPageControl()->setCurrentIndex(index);
    // The period selector is shown only for reports whose catalogue row uses a period.
    // GetReportFileName uses the same flag to decide which date goes into the name.
    Panel5()->setVisible(catalogueRow(index).period);
    // The name for reports applies to firms only, so on these three pages its box is enabled by
    // the kind of client now listed. It is worked out again at each showing of the page.
    const bool firms = clientKind() == 1;
    if (index == kFirmsOnlyNameRow12) params_.setEnabled("chkUseNameForReport", firms);
    if (index == kFirmsOnlyNameRow13) params_.setEnabled("chkUseNameForReportForSum", firms);
    if (index == kAccountTurnover4Row) params_.setEnabled("chkNameForReport", firms);
}

void TAmountFrm::clientTabChanged() {
    // follow comes first because the remaining steps depend on which tab is active: the two
    // buttons, the rules through ruleState, and ApplyFilter, which picks the list to filter.
    // Marking by group and the sign person work on the client list alone, so both buttons go off
    // over groups.
    const bool groups = groupTab_->follow(*OraQuery1(), clientKind(), page());
    FMasterDetail = groups;
    if (auto* b = findChild<QPushButton*>("ToolButton6")) b->setEnabled(!groups);
    if (auto* b = findChild<QPushButton*>("ToolButton7"))
        b->setEnabled(extraParamsAllowed_ && !groups);
    applyRunModeRules(params_, ruleState());
    ApplyFilter();
    updateAvailability();
    UpdateTopPanel();
}

// In groups mode the selection filter goes to the groups and not to the client list, whose own
// filter stays untouched until its tab is current again.
void TAmountFrm::ApplyFilter() {
    if (!groupMode()) {
        ReportWindow::ApplyFilter();
        return;
    }
    groupTab_->filterGroups(GetSelectionFilter());
}

void TAmountFrm::ReportPerRecordChanged() {
    applyRunModeRules(params_, ruleState());
}

// The contract only for private persons and never mailed, the online reports only with
// online cards, the cards not served only over groups.
void TAmountFrm::updateAvailability() {
    // There is nothing to enable or disable until the report settings exist, and the e-mail test
    // below would need them.
    if (!ReportSettings1()) return;
    const bool persons = clientKind() == 0 && !ReportSettings1()->GetByEmailMode();
    const bool online = isOnline();
    // Rows are told apart by Index, since the position shifts once a report has been deleted. A
    // row none of the conditions names stays enabled.
    for (int i = 0; i < ReportCount(); ++i) {
        const framework::TReportObject* o = ReportObject(i);
        if (!o) continue;
        bool enabled = true;
        if (o->Index == kContractRow) enabled = persons;
        if (o->Index == kOnlineParamsRow || o->Index == kCardParamsRow) enabled = online;
        if (o->Index == kCardsNotServedRow) enabled = groupMode();
        SetReportEnabled(i, enabled);
        // A disabled report also loses its tick, so a report ticked for persons does not stay
        // chosen after switching to firms. Enabling it again does not bring the tick back.
        if (!enabled) SetReportChecked(i, false);
    }
    params_.setEnabled("grpShowInfoCrd", online);
    if (QWidget* cards = findChild<QWidget*>("gbOnlineCardType")) cards->setVisible(online);
}

void TAmountFrm::paramChanged(const std::string& name) {
    applyParamRules(params_, name, ruleState());
    // Unticking "selected cards" empties the list behind its picker, so the cards picked before
    // are no longer there when the box is ticked again. Each of the two boxes has its own picker,
    // and the inner condition finds the right one.
    if ((name == "CB_SelCards" && !params_.checked("CB_SelCards")) ||
        (name == "chkOdometrSelCards" && !params_.checked("chkOdometrSelCards")))
        selections_.at(name == "CB_SelCards" ? "EditPanelCards" : "edpOdometrCards")->Clear();
}

bool TAmountFrm::HasMarkedRecords() {
    return groupMode() ? groupTab_->hasMarkedGroups() : ReportWindow::HasMarkedRecords();
}

// Builds a table of clients with the same shape for every mode, so report code need not know
// whether the clients came from the list or from groups. The window owns the table and the next
// call replaces it, so a pointer from an earlier call must not be used any more. With a missing,
// closed or empty dataset the result is an open table without rows, not null.
data::DataSet* TAmountFrm::GetReportSource(data::DataSet* dataSet, bool allRecords) {
    DS_TempReport = std::make_unique<data::MemTable>();
    DS_TempReport->setName("DS_TempReport");
    using F = data::FieldType;
    // The order of these fields is the order of the values in appendRecord below, which has no
    // names to match by. A field added, removed or moved here needs the same change there.
    const data::FieldDef fields[] = {{"NAME", F::String, 40},
                                     {"RCHECK", F::String, 1},
                                     {"CLIENTTYPE", F::Float},
                                     {"PREDCHECK", F::Float},
                                     {"Client_Full_Name", F::String, 256},
                                     {"INN", F::String, 12},
                                     {"KPP", F::String, 9},
                                     {"PASPORT", F::String, 100},
                                     {"ADRESS", F::String, 100},
                                     {"DOGOVOR", F::String, 40},
                                     {"ID", F::Float},
                                     {"WHO", F::Float},
                                     {"IN_WORK", F::Float},
                                     {"OKPO", F::String, 10},
                                     {"ROWID_QUERY", F::String, 40},
                                     {"NAME_FOR_REPORT", F::String, 100},
                                     {"E_MAIL", F::String, 100},
                                     {"CONTACT_FACE", F::String, 100},
                                     {"RCHECK_1", F::String, 1},
                                     {"REAL_ADDRESS", F::String, 100},
                                     {"id_group", F::Float},
                                     {"name_group", F::String, 255},
                                     {"SIGN_PERSON", F::Float}};
    for (const data::FieldDef& f : fields) DS_TempReport->addFieldDef(f);
    DS_TempReport->open();
    if (!dataSet || !dataSet->active() || dataSet->isEmpty()) return DS_TempReport.get();
    // The group current when the run starts names every row in groups mode.
    core::Variant group(0.0);
    core::Variant groupName{std::string()};
    framework::QueryDataSet& groups = groupTab_->groupsQuery();
    framework::QueryDataSet& members = groupTab_->membersQuery();
    // Outside groups mode, or without a current group, the rows carry group 0 and an empty group
    // name.
    if (groupMode() && groups.active() && !groups.isEmpty()) {
        group = core::Variant(groups.fieldByName("ID").asFloat());
        groupName = core::Variant(groups.fieldByName("GROUP_FULL_NAME").asString());
    }
    auto append = [&](data::DataSet& client) {
        // A column the source does not have gives an empty value instead of an error, which lets
        // the client list and the member list share this code.
        auto value = [&](const char* name) {
            const data::Field* f = client.findField(name);
            return f ? f->value() : core::Variant();
        };
        DS_TempReport->appendRecord({value("NAME"),
                                     core::Variant("+"),
                                     value("CLIENTTYPE"),
                                     value("PREDCHECK"),
                                     value("CLIENT_FULL_NAME"),
                                     value("INN"),
                                     value("KPP"),
                                     value("PASPORT"),
                                     value("ADRESS"),
                                     value("DOGOVOR"),
                                     value("ID"),
                                     value("WHO"),
                                     value("IN_WORK"),
                                     value("OKPO"),
                                     value("ROWID_QUERY"),
                                     value("NAME_FOR_REPORT"),
                                     value("E_MAIL"),
                                     value("CONTACT_FACE"),
                                     value("RCHECK_1"),
                                     value("REAL_ADDRESS"),
                                     group,
                                     groupName,
                                     value("SIGN_PERSON")});
    };
    // One row or many is settled from the mode and the caller's wish. In the plain list a report
    // per client or for the current record takes one row even when all are asked for; in groups
    // mode only `allRecords` counts, so a report per group with `allRecords` set gets all members
    // of the current group.
    const bool perRecordOrCurrent =
        IsReportPerRecord() || ReportSettings1()->frame()->UseCurrentRecord();
    // In groups mode the dataset is the current group's members: all of them when asked for
    // (the current group's report), else the current member (a report per client).
    const bool oneRecord = groupMode() ? !allRecords : perRecordOrCurrent || !allRecords;
    // The condition sends two cases to the loop over groups: the dataset is the groups query
    // itself, or groups mode runs one common report. The rest work on the given dataset.
    if (dataSet != &groups && (!groupMode() || perRecordOrCurrent)) {
        if (oneRecord) {
            append(*dataSet);
        } else {
            // The loop moves the cursor the user sees in the list; the keeper puts it back on
            // leaving the block. The loop over groups below does the same for the groups.
            data::CursorKeeper keep(*dataSet);
            for (dataSet->first(); !dataSet->eof(); dataSet->next()) append(*dataSet);
        }
    } else {
        // Every member of every group the run sees.
        data::CursorKeeper keep(groups);
        // This relies on the members query following the current group, so that each step of the
        // outer loop brings a new set of members. Clients are not merged: two groups of 3 and 2
        // members that share one client give 5 rows.
        for (groups.first(); !groups.eof(); groups.next())
            for (members.first(); !members.eof(); members.next()) append(members);
    }
    DS_TempReport->first();
    return DS_TempReport.get();
}

// The unnamed last argument of the caller is ignored, and the base method gets true in its place.
bool TAmountFrm::RunReportMD(framework::TRepCaptionItem& item, int index, int count, bool) {
    // Reports are built from the clients of the groups, never from the group rows.
    return ReportWindow::RunReportMD(item, index, count, true);
}

// Turns a report row into a prepared report in a fixed order: refusal, presence of a maker,
// preparation, options, then the report itself. An empty result means nothing is to be run, and it
// comes from a row without dispatch entry, a refused one or one without a maker.
framework::ReportRef TAmountFrm::FormReport(const framework::TRepCaptionItem& item) {
    const DispatchEntry* entry = dispatchEntry(item.PageIndex);
    if (!entry) return {};
    DispatchContext context{params_};
    context.session = GetSession();
    context.schema = GetShema();
    context.list = FReportSource;
    context.moduleFolder = module() ? module()->folder() : std::string();
    context.clientKind = clientKind();
    context.perRecord = IsReportPerRecord();
    context.emailMode = ReportSettings1()->GetByEmailMode();
    context.onlineShown = isOnline();
    // The first choice of the radio group sorts cards by CARD, and another choice, or none, by
    // DATEOF.
    context.cardOrder = params_.chosen("RG_CrdOrderBy_1") == 0 ? "CARD" : "DATEOF";
    // The dispatch entry gets picker lists by name and by reference, so it sees the window's
    // present choice. A name that no picker has ends in the InternalError of selection.
    context.selection = [this](const std::string& picker) -> const core::TDBItemList& {
        return selection(picker);
    };
    context.lists = lists_.get();
    // Refusal is tested before anything is written to the session lists, so a refused report
    // leaves them as they were. A refusal with an empty text stops the report without a message.
    if (entry->refuse)
        if (const std::optional<Refusal> refusal = entry->refuse(context)) {
            if (!refusal->text.empty())
                core::showMessage(refusal->text, refusal->caption,
                                  refusal->warning ? core::MessageKind::Confirmation
                                                   : core::MessageKind::Information);
            return {};
        }
    // A row whose module is not built yet is listed as not created.
    if (!reportMaker(item.PageIndex)) return {};
    // The preparatory step runs only with session lists at hand, and before the options are made,
    // so the options can rely on what it has done.
    if (entry->before && lists_) entry->before(context);
    const ReportOptions options = entry->options ? entry->options(context) : ReportOptions{};
    return prepareRow(item.PageIndex, context, options,
                      {clientKind(), item.Caption, GetDateBegin(), GetDateEnd(),
                       ReportSettings1()->frame()->UseCurrentRecord()});
}

std::string TAmountFrm::GetReportFileName(int index) {
    framework::ReportFileNameParts parts;
    parts.base = ReportWindow::GetReportFileName(index);
    const int row = GetReportPageIndex(index);
    // Only the extension changes: "contract.xlsx" becomes "contract.docx". A name without a dot is
    // kept whole, because rfind then returns npos, and gets the extension appended.
    if (row == kContractRow) parts.base = parts.base.substr(0, parts.base.rfind('.')) + ".docx";
    // The settings object owns the file: kept while the file is read.
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    ini::IniFile& ini = local.GetSettingsIniFile();
    // A missing or zero setting means naming by contract; another number switches that off.
    parts.byContract = ini.readInteger("FACT_AUTOSAVE", "AmntRepName", 0) == 0;
    // A folder per client is for files saved to disk. In e-mail mode it is not used even when the
    // setting is on.
    parts.folderPerClient = ini.readBool("FACT_AUTOSAVE", "AddNameToPath", false) &&
                            !ReportSettings1()->GetByEmailMode();
    parts.withDate = ini.readBool("FACT_AUTOSAVE", "UseData", true);
    parts.clientsRule = true;
    // A report over a period is dated by the period's last day, others by today. The range test
    // comes before catalogueRow, so an unknown row falls to today.
    parts.date = row >= 0 && row < int(catalogue().size()) && catalogueRow(row).period
                     ? GetDateEnd()
                     : core::DateTime::today();
    data::DataSet* ds = CurrentDataSet();
    const bool any = ds && ds->active() && !ds->isEmpty();
    // Besides the name and the contract this switches on the client's part of the file name and
    // folder. When it is not called, the name holds no client, which is right for a report
    // covering several.
    auto take = [&](data::DataSet& d) {
        parts.clientName = d.fieldByName("NAME").asString();
        parts.clientContract = d.fieldByName("DOGOVOR").asString();
        parts.clientFolder = true;
        parts.clientPart = true;
    };
    if (IsReportPerRecord() || (!groupMode() && ReportSettings1()->frame()->UseCurrentRecord())) {
        if (any) take(*ds);
    } else if (!groupMode() && any) {
        // One marked client names the file; more or fewer leave it out.
        const data::Field* mark = ds->findField(framework::kRCheckField);
        // The marks are read through valueAt by row index, so counting does not move the cursor. A
        // list without the mark column counts as nothing marked.
        int marked = 0, at = 0;
        for (int r = 0; mark && r < ds->recordCount(); ++r)
            if (ds->valueAt(r, mark->index()).toString() == "+") {
                ++marked;
                at = r;
            }
        if (marked == 1) {
            // `at` counts rows from 0 and record numbers start at 1, so a mark found at index 4 is
            // record 5.
            ds->setRecNo(at + 1);
            take(*ds);
        }
    }
    const std::string file = framework::reportFileName(parts);
    // The client's folder is made inside the save folder; one that cannot be made leaves the
    // report not saved, with the reason the save gives.
    if (parts.clientFolder && parts.folderPerClient) {
        // The error_code form does not throw, and an existing folder is no error. create_directory
        // makes just the last level, so the save folder itself must already exist.
        std::error_code ignored;
        std::filesystem::create_directory(std::filesystem::path(file).parent_path(), ignored);
    }
    return file;
}

// ---- pickers of the pages: each keeps a list of the window -------------------------------

void TAmountFrm::makeSelections() {
    // Gives each picker on the pages its own list under the control's name. That name is the key
    // for selection, showSelection, choose and forget, so two pickers must not share one.
    for (const framework::ParamPage& p : paramPages())
        for (const framework::ParamControl& c : p.controls) {
            if (c.kind != framework::ParamControl::Kind::Picker) continue;
            auto list = std::make_unique<core::TDBItemList>();
            // Every list means all at first, but the cards, the chosen kinds and the contact.
            const std::string name = c.name;
            list->setIsAll(c.picker != kCards && c.picker != kEmployee && c.picker != kReasons &&
                           name != "edpSrvCrd" && name != "edpTrnType2" &&
                           name != "edpServerListBigTrn" && name != "edpTrnType");
            if (name == "edpTrnType")
                for (std::int64_t type : {11, 24, 25})
                    list->Add(std::make_unique<core::TDBItem>(
                        core::TDBItem::Key{core::Variant(type)}, std::to_string(type)));
            // The employee pickers start with one item of key 0 and no text instead of an empty
            // list. Its key has a single element, which is how showSelection knows the starting
            // item and shows nothing.
            if (c.picker == kEmployee)
                list->Add(std::make_unique<core::TDBItem>(
                    core::TDBItem::Key{core::Variant(std::int64_t(0))}, std::string()));
            selections_[name] = std::move(list);
            widgets::TEditPanel* panel = params_.picker(name);
            // The handlers take the name by copy, because the loop variable is gone when the user
            // clicks. They look the list up again by that name.
            panel->OnClick = [this, name](QObject*) {
                runAction("AmountFrm.PickerClick", [this, name] { choose(name); });
            };
            panel->OnDeleteClick = [this, name](QObject*, bool& remove) {
                remove = true;
                forget(name);
            };
        }
}

// The reference points to the window's own list and shows later changes by choose or forget; it is
// not a snapshot. An unknown name is a programming error and throws, with the name in the message.
const core::TDBItemList& TAmountFrm::selection(const std::string& picker) const {
    const auto it = selections_.find(picker);
    if (it == selections_.end())
        throw core::InternalError("TAmountFrm.selection", "no picker " + picker);
    return *it->second;
}

void TAmountFrm::showSelection(const std::string& picker) {
    const int kind = params_.spec(picker).picker;
    const core::TDBItemList& list = *selections_.at(picker);
    params_.picker(picker)->EditBox()->SetText(kind == kEmployee && picker == "edpFace" &&
                                                       list.Count() == 1 &&
                                                       list.items().front()->key().size() < 2
                                                   ? QString()
                                                   : pickerText(kind, list));
}

// Resets a picker to its unrestricted meaning: for kinds other than cards, employee and reasons an
// empty list comes to mean all. For those three it means nothing chosen.
void TAmountFrm::forget(const std::string& picker) {
    core::TDBItemList& list = *selections_.at(picker);
    const int kind = params_.spec(picker).picker;
    list.Clear();
    // The services of row 3 and the kinds keep their items but mean all; the others empty.
    list.setIsAll(kind != kCards && kind != kEmployee && kind != kReasons);
    params_.picker(picker)->EditBox()->SetText(QString());
    // The text has been emptied from code, so the change is announced by hand to let the rules
    // that depend on this picker run.
    params_.onChange ? params_.onChange(picker) : void();
}

void TAmountFrm::choose(const std::string& picker) {
    core::TDBItemList& list = *selections_.at(picker);
    const int kind = params_.spec(picker).picker;
    // Stays false when the dialog is left without a choice, and then neither the shown text nor
    // the rules are touched. The dialogs outside the cards case fill the picker's list directly.
    bool chosen = false;
    const char* schema = GetShema().c_str();
    switch (kind) {
        case kCards: {
            data::DataSet& clients = *OraQuery1();
            // Cards are offered for the client on the current row of the client list; without such
            // a row there is nothing to choose from, and the dialog does not open.
            if (!clients.active() || clients.isEmpty()) return;
            framework::QueryDataSet* cards = CreateQuery("Q_CardClients");
            cards->query().setSql(
                "SELECT CE.ID, CE.GRAFNUM, CE.ELNUM, CE.ID_CLIENT, CE.WHO, CE.ID_SOSTOYANYA, "
                "CE.CARDTYPE, CE.DATE_ISSUE AS DATA_VYDACHI, CE.DATE_WITHDRAW AS DATA_IZYATIYA, "
                "CE.OWNER, CE.NEW_CARD FROM &SHEMA.V_CARD_CLIENT CE "
                "WHERE CE.ID_CLIENT = :PID_CLIENT AND CE.WHO = :PWHO ORDER BY CE.GRAFNUM");
            // Client number and WHO are both bound, since firms and persons are numbered
            // separately and the ID alone could bring in the cards of another client.
            cards->query().setParam("PID_CLIENT", clients.fieldByName("ID").value());
            cards->query().setParam("PWHO", clients.fieldByName("WHO").value());
            cards->open();
            const std::string current = params_.text(picker).toStdString();
            core::TDBItemList* picked = framework::callPickerlib<framework::TPlGetCardsList1>(
                "GetCardsList1", GetSession(), schema, std::int32_t(0),
                static_cast<data::DataSet*>(cards), current.c_str());
            cards->close();
            // Null means no choice was made, and the earlier cards stay. The helper query is
            // already closed on both paths.
            if (!picked) return;
            // The items are copied one by one into the window's list, because the returned list
            // belongs to the caller and is deleted right after. Choosing cards always names
            // certain ones, so the all flag goes off.
            list.Clear();
            list.setIsAll(false);
            for (const auto& item : picked->items())
                list.Add(std::make_unique<core::TDBItem>(item->key(), item->GetText()));
            delete picked;
            chosen = true;
            break;
        }
        // Both kinds use the same dialog and differ only in pickerText, where one shows the word
        // for all and the other shows nothing.
        case kServicesAllText:
        case kServices:
            chosen = framework::callPickerlib<framework::TPlGetList>("GetServiceList1",
                                                                     GetSession(), schema, &list);
            break;
        case kIssuers:
            chosen = framework::callPickerlib<framework::TPlGetEmitList>(
                "GetEmitList", GetSession(), schema, &list, false);
            break;
        case kAcquirers:
            chosen = framework::callPickerlib<framework::TPlGetEmitentFilial>(
                "GetEmitentFilial", GetSession(), schema, &list, std::int32_t(0));
            break;
        case kAccountOperations:
            chosen = framework::callPickerlib<framework::TPlGetList>("GetAccountChangeOperations",
                                                                     GetSession(), schema, &list);
            break;
        case kTrnTypes:
            chosen = framework::callPickerlib<framework::TPlGetList>("GetTrnTypeList", GetSession(),
                                                                     schema, &list);
            break;
        case kNoticeTypes:
            chosen = framework::callPickerlib<framework::TPlGetList>("GetNoticeTypeList",
                                                                     GetSession(), schema, &list);
            break;
        case kEmployees:
            chosen = framework::callPickerlib<framework::TPlGetList>("GetEmployeesListNotSet",
                                                                     GetSession(), schema, &list);
            break;
        case kEmployee:
            chosen = framework::callPickerlib<framework::TPlGetList>("GetEmployee", GetSession(),
                                                                     schema, &list);
            break;
        case kReasons:
            // The reasons that change an account, marked by their operation; Cancel keeps the
            // list as it was.
            chosen = framework::callPickerlib<framework::TPlGetList>("SelectAccountChangeReasons",
                                                                     GetSession(), schema, &list);
            break;
        default:
            return;
    }
    if (!chosen) return;
    showSelection(picker);
    // The report reads the reasons from a session list and not from the picker, so the session
    // list is refreshed as soon as the choice changes.
    if (kind == kReasons) fillReasonList(picker);
    applyStandingRules(params_, ruleState());
}

// The two reason lists of row 30: the picker, the form setting that keeps it, the session list
// the report reads.
struct ReasonList {
    const char* picker;
    const char* setting;
    const char* sessionList;
};
constexpr ReasonList kReasonLists[] = {
    {"edtpnlAccCngRsnListFirst", "FAccCngRsnListFirst", "C$_ACC_CNG_RSN_FIRST"},
    {"edtpnlAccCngRsnListSecond", "FAccCngRsnListSecond", "C$_ACC_CNG_RSN_SECOND"}};

// Passes the first key element of each item to the session list that belongs to the picker. A
// picker outside kReasonLists matches nothing, and without a session the call does nothing.
void TAmountFrm::fillReasonList(const std::string& picker) {
    if (!lists_) return;
    for (const ReasonList& r : kReasonLists)
        if (picker == r.picker) {
            std::vector<core::Variant> ids;
            for (const auto& item : selections_.at(picker)->items())
                ids.push_back(item->key().at(0));
            lists_->fill(lists_->constant(r.sessionList), ids);
        }
}

// Rebuilds both reason lists from the saved text, which is either the word for all or the IDs
// separated by commas. Only IDs are saved, so each item gets its ID as its text.
void TAmountFrm::readReasonLists() {
    settings::FormSettings& s = formSettings();
    const std::string all = textbank::text(textbank::rstrAll);
    for (const ReasonList& r : kReasonLists) {
        core::TDBItemList& list = *selections_.at(r.picker);
        list.Clear();
        const std::string stored =
            s.GetSetting(GetShemaQuietly(), "uAmountFrm", r.setting, {},
                         settings::SettingKind::Text, core::Variant(std::string()))
                .toString();
        list.setIsAll(stored == all);
        // Empty parts are skipped: an empty setting gives no items, and "5, 8,,12" gives 5, 8 and
        // 12.
        if (stored != all)
            for (const QString& id :
                 toQString(stored).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool whole = false;
                // A whole number becomes an integer key and a number with a fraction, such as
                // "7.5", a floating one, so large whole IDs do not lose digits on the way through
                // a double.
                const qlonglong n = id.trimmed().toLongLong(&whole);
                const core::Variant key =
                    whole ? core::Variant(std::int64_t(n)) : core::Variant(id.trimmed().toDouble());
                list.Add(std::make_unique<core::TDBItem>(core::TDBItem::Key{key},
                                                         id.trimmed().toStdString()));
            }
        showSelection(r.picker);
        // The session list is filled along with the picker, so a report can run on the kept
        // reasons without the user opening the dialog first.
        fillReasonList(r.picker);
    }
}

void TAmountFrm::saveReasonLists() {
    settings::FormSettings& s = formSettings();
    for (const ReasonList& r : kReasonLists) {
        std::string ids;
        // The fixed enUS format writes a decimal point, because a decimal comma would be taken for
        // the separator between IDs on reading. Keys 5 and 7.5 are saved as "5,7.5".
        for (const auto& item : selections_.at(r.picker)->items())
            ids += (ids.empty() ? "" : ",") +
                   core::FloatToStr(item->key().at(0).toDouble(), core::FormatSettings::enUS());
        s.SetSetting(GetShemaQuietly(), "uAmountFrm", r.setting, {}, core::Variant(ids));
    }
}

// ---- the tool button -----------------------------------------------------------------------

void TAmountFrm::setSignPerson() {
    data::DataSet& clients = *OraQuery1();
    // The dialog changes the current client of the plain list, so it needs the right to extra
    // parameters, that tab in front and a row to stand on. Otherwise the click has no effect.
    if (!extraParamsAllowed_ || groupMode() || !clients.active() || clients.isEmpty()) return;
    // Both key parts are copied before the dialog opens; they are needed again after the query has
    // been reopened and its cursor has lost the row.
    const core::Variant id = clients.fieldByName("ID").value();
    const core::Variant who = clients.fieldByName("WHO").value();
    // The package holds the signer suggested for new clients; a null there is passed on as 0.
    const core::Variant fallback = opParamPack_->variable("EXT_SIGN_FOR_NEW_CLIENTS");
    if (SetSignPerson(*this, id, fallback.isNull() ? 0 : int(fallback.toInt64()), clients, who) !=
        framework::TDlgBaseForm::kResultOk)
        return;
    // Views stay detached from the data until the end of the function, so the user does not see
    // the list empty, refill and jump. The query has to be reopened to read the new signer, and
    // the search by ID and WHO then returns to the same client.
    data::ControlsDisabled held(clients);
    OraQuery1()->close();
    OraQuery1()->open();
    clients.locate("ID;WHO", {id, who});
}

}  // namespace clientbook
