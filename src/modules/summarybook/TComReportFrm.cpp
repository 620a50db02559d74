/*
 * Runs the window in which the user marks clients or whole client groups, picks reports, sets
 * their parameters and starts them. The constructor builds the lists, the parameter pages and the
 * pickers' selections; FormShow then fills in defaults, remembered texts and server values. For a
 * run, GetReportSource copies the chosen clients into a temporary table, and FormReport finds the
 * report's dispatch entry, creates its data module from the current parameters and prepares it.
 * The client and group tabs share the window's filter and current dataset, which
 * `clientTabChanged` switches. The group buttons change groups through the database package and
 * then reload both group lists.
 */
#include "TComReportFrm.h"

#include "Catalogue.h"
#include "ComReportBase.h"
#include "Dispatch.h"
#include "GroupEdit.h"
#include "ParamPages.h"
#include "ParamRules.h"
#include "PriceTurnover.h"
#include "ReportFileName.h"
#include "SummarybookTexts.h"
#include "TemporaryLists.h"

#include "framework/FormCommands.h"
#include "framework/LibraryBinding.h"
#include "framework/MarkedList.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "reportengine/EXLReportOutput.h"

#include "widgets/ControlFunctions.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"
#include "widgets/TSettingsFrame.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/ComResources.h"
#include "textbank/DisplayFormats.h"
#include "textbank/PickerResources.h"
#include "textbank/QtText.h"

#include "ini/IniFile.h"
#include "settings/FormSettings.h"
#include "settings/LocalSettings.h"

#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "db/Session.h"

#include "core/DateTime.h"
#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "core/TextUtils.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

namespace summarybook {

namespace {

QString qs(const std::string& s) {
    return textbank::qs(s);
}

// The card-type flags of each client: 1 when it has a card of that online type.
std::string withCardFlags(const char* view) {
    // Builds a derived table named V, the alias the list filters use in their conditions. The left
    // join keeps clients that have no online card, and COALESCE turns their missing flags into 0.
    std::string sql =
        "(SELECT C.*, '[' || C.ID || '] ' || C.NAME AS CAPTION, '+' AS RCHECK, 0 AS PREDCHECK,\n"
        "        COALESCE(F.A, 0) AS ONLINE_CARDTYPE_A, COALESCE(F.B, 0) AS ONLINE_CARDTYPE_B,\n"
        "        COALESCE(F.CC, 0) AS ONLINE_CARDTYPE_C, COALESCE(F.D, 0) AS ONLINE_CARDTYPE_D,\n"
        "        COALESCE(F.FF, 0) AS ONLINE_CARDTYPE_F\n"
        "   FROM &SHEMA.";
    sql.append(view);
    // The inner query groups by client and kind, so it gives at most one row per client and the
    // join cannot multiply the list. A client with cards of types 1 and 4 gets A = 1 and D = 1 and
    // 0 for the rest. Type F is matched by code 6, not 5.
    sql.append(
        " C\n"
        "   LEFT JOIN (SELECT K.ID_CLIENT, K.WHO,\n"
        "                     MAX(CASE WHEN O.ONLINE_CARDTYPE_ONCARD = 1 THEN 1 ELSE 0 END) AS A,\n"
        "                     MAX(CASE WHEN O.ONLINE_CARDTYPE_ONCARD = 2 THEN 1 ELSE 0 END) AS B,\n"
        "                     MAX(CASE WHEN O.ONLINE_CARDTYPE_ONCARD = 3 THEN 1 ELSE 0 END) AS "
        "CC,\n"
        "                     MAX(CASE WHEN O.ONLINE_CARDTYPE_ONCARD = 4 THEN 1 ELSE 0 END) AS D,\n"
        "                     MAX(CASE WHEN O.ONLINE_CARDTYPE_ONCARD = 6 THEN 1 ELSE 0 END) AS FF\n"
        "                FROM &SHEMA.V_OC_ONL_CARDS O\n"
        "                JOIN &SHEMA.V_CARD_CLIENT K ON K.ID = O.ID_KARTY\n"
        "               GROUP BY K.ID_CLIENT, K.WHO) F ON F.ID_CLIENT = C.ID AND F.WHO = C.WHO) V");
    return sql;
}

// Hidden in the grid but still fetched: GetReportSource reads ID, NAME and NAME_FOR_REPORT, and
// the filters use the flags, WHO and IN_WORK.
const std::vector<std::string> kClientHidden = {"ID",
                                                "WHO",
                                                "NAME",
                                                "NAME_FOR_REPORT",
                                                "IN_WORK",
                                                "CLIENTTYPE",
                                                "E_MAIL",
                                                "ONLINE_CARDTYPE_A",
                                                "ONLINE_CARDTYPE_B",
                                                "ONLINE_CARDTYPE_C",
                                                "ONLINE_CARDTYPE_D",
                                                "ONLINE_CARDTYPE_F",
                                                "PREDCHECK"};

// The ticked types are alternatives: with A and C ticked a client needs a card of either. `ticked`
// needs one entry for each choice above.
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
    // No tick stands for no restriction; otherwise the initial state, with all five off, would
    // empty the list.
    f.noneMeansAll = true;
    return f;
}

// Describes the client list with its filters. The order of the choices in `rgWho` matters, because
// `clientKind` maps position 1 to private persons (0) and all else to firms (1), and the firm-type
// filter is tied to position 0.
framework::ListSpec clientList() {
    return {.from = withCardFlags("V_BGLCLIENT"),
            .columns = {{"CAPTION", &texts::rstrColClientCaption},
                        {"DOGOVOR", &textbank::rstrColContract},
                        {"INN", &textbank::rstrColInn},
                        {"KPP", &textbank::rstrColKpp},
                        {"OKPO", &textbank::rstrColOkpo},
                        {"BLOCK_DAY", &textbank::rstrColBlockDay},
                        {"BLOCK_MONTH", &textbank::rstrColBlockMonth}},
            .hidden = kClientHidden,
            .orderBy = "ID",
            .marked = true,
            .hint = &texts::rstrClientsTab,
            .queryName = "OraQuery1",
            .markingButtons = true,
            .filters = {{.name = "rgWho",
                         .caption = &texts::rstrWho,
                         .choices = {{&texts::rstrFirmsChoice, "V.WHO = :WHO", {{"WHO", 1}}},
                                     {&texts::rstrPersonsChoice, "V.WHO = :WHO", {{"WHO", 0}}}},
                         .chosen = 0},
                        {.name = "rgClientsState",
                         .caption = &texts::rstrClientsState,
                         .choices = {{&textbank::rstrAll},
                                     {&texts::rstrInWork, "V.IN_WORK = 1"},
                                     {&texts::rstrNotInWork, "V.IN_WORK = 0"}},
                         .chosen = 1},
                        // Firm types mean nothing for private persons.
                        framework::firmTypeFilter("rgWho", 0),
                        cardTypes()}};
}

// The record borrows pointers to the row's strings, so the catalogue must outlive any use of it.
TReportRec catalogueRec(int row) {
    const CatalogueRow& r = catalogueRow(row);
    return {r.guid, r.name.russian.c_str(), r.description.russian.c_str()};
}

}  // namespace

// The order of construction matters: the groups tab is added to the tabs the base made, the
// parameter pages must exist before `makeSelections` attaches handlers to their pickers, and the
// temporary lists need a session.
TComReportFrm::TComReportFrm(const framework::FormArgs& args)
    : ReportWindow(args, {1100, 680}, clientList()),
      opParamPack_(std::make_unique<db::Package>(args.session, &components(), "opParamPack",
                                                 "XXX.PARAM_PACK")),
      opBALANCEPACK_(std::make_unique<db::Package>(args.session, &components(), "opBALANCEPACK",
                                                   "XXX.BALANCEPACK")),
      opCLIENT_GROUP_PACK_(std::make_unique<db::Package>(
          args.session, &components(), "opCLIENT_GROUP_PACK", "XXX.CLIENT_GROUP_PACK")) {
    setObjectName("ComReportFrm");
    // The schema is set on the three packages when one is known; with an empty schema they keep
    // the names given above.
    for (db::Package* p : {opParamPack_.get(), opBALANCEPACK_.get(), opCLIENT_GROUP_PACK_.get()})
        if (!GetShemaQuietly().empty()) db::setShemaComponent(*p, GetShemaQuietly());
    // The base's tab widget already holds the clients as page 0, and buildGroupsTab appends the
    // groups as page 1. `groupMode` and SetTexts rely on these positions.
    pgcClients_ = listTabs();
    pgcClients_->setObjectName("pgcClients");
    pgcClients_->widget(0)->setObjectName("TabEmitent");
    page().addGroupMarkingButton("btnSelClientByGroup", [this] { return clientKind(); });
    buildGroupsTab();
    // "Предварительно выделенные": the clients and groups marked since that choice was last
    // made stay in sight whatever their mark becomes.
    AddPreviouslySelectedItem({OraQuery1(), groupsQuery_});
    QObject::connect(pgcClients_, &QTabWidget::currentChanged, this, [this](int) {
        runAction("ComReportFrm.pgcClientsChange", [this] { clientTabChanged(); });
    });
    // Filtering the clients also refilters both group lists, so the three show the same kind. The
    // null checks cover a call that comes before the groups tab has been built.
    page().onFiltered = [this] {
        // The groups of the chosen kind; their members under the same filters as the clients.
        if (groups_) groups_->filterBy({"V.WHO = :WHO"}, {{"WHO", clientKind()}});
        // `conditions` fills the binds while it returns the texts, so both have to be passed on
        // together.
        std::vector<std::pair<std::string, core::Variant>> binds;
        const std::vector<std::string> conditions = page().conditions(binds);
        if (members_) members_->filterBy(conditions, binds);
        updateGroupButtons();
    };
    // The builder asks for pages by number and gets null for one that the page control does not
    // have.
    params_.build(paramPages(), [this](int n) {
        return n < ParamPageControl()->count() ? reportPage(n) : nullptr;
    });
    params_.onChange = [this](const std::string& name) {
        runAction("ComReportFrm.ParamChange", [this, name] { paramChanged(name); });
    };
    makeSelections();
    // Without a session there are no temporary lists, and `lists_` stays null; FormReport tests
    // for that before it runs an entry's preparation.
    if (GetSessionQuietly())
        lists_ = std::make_unique<TemporaryLists>(*GetSessionQuietly(), opTemp_Tbls(),
                                                  GetShemaQuietly());
    // This box lives beside the parameter pages rather than on one of them, so `params_` does not
    // know it and the code looks it up by object name. Its click goes through `paramChanged` like
    // any other parameter.
    auto* newPage = new QCheckBox(ParamPageControl()->parentWidget());
    newPage->setObjectName("CB_NewPage");
    QObject::connect(newPage, &QCheckBox::clicked, this, [this] {
        runAction("ComReportFrm.CB_NewPageClick", [this] { paramChanged("CB_NewPage"); });
    });
    if (auto* box = qobject_cast<QBoxLayout*>(ParamPageControl()->parentWidget()->layout()))
        box->addWidget(newPage);
}

// Defaulted in this source file, where the classes held by the unique pointers are fully declared.
TComReportFrm::~TComReportFrm() = default;

// Builds the second tab: groups on the left, the members of the current group on the right, each
// with its own row of buttons. The queries are just described here; `clientTabChanged` opens them
// when the tab is first used.
void TComReportFrm::buildGroupsTab() {
    auto* tab = new QWidget;
    tab->setObjectName("TabGroupEmitent");
    pgcClients_->addTab(tab, QString());
    auto* split = new QSplitter(tab);
    (new QVBoxLayout(tab))->addWidget(split);
    groupsQuery_ = CreateQuery("oqryClientGroups");
    membersQuery_ = CreateQuery("oqryClientsByGroup");
    groups_ = std::make_unique<framework::MarkedList>(
        *this, *groupsQuery_,
        framework::ListSpec{
            .from = "(SELECT G.*, '[' || G.ID || '] ' || G.NAME AS CAPTION, 0 AS PREDCHECK FROM "
                    "&SHEMA.V_GROUP G) V",
            .columns = {{"CAPTION", &texts::rstrColGroupCaption}},
            .hidden = {"ID", "WHO", "NAME", "PREDCHECK"},
            .orderBy = "NAME",
            .marked = true,
            .hint = &texts::rstrClientGroupsTab,
            .queryName = "oqryClientGroups"});
    // Works on a copy, because the client list uses the shared vector and must go on showing its
    // mark column.
    std::vector<std::string> memberHidden = kClientHidden;
    memberHidden.push_back("ID_GROUP");
    memberHidden.push_back("RCHECK");  // the members of a group are taken whole
    members_ = std::make_unique<framework::MarkedList>(
        *this, *membersQuery_,
        framework::ListSpec{.from = withCardFlags("V_GRPCLIENT"),
                            .columns = {{"CAPTION", &texts::rstrColClientCaption},
                                        {"DOGOVOR", &textbank::rstrColContract},
                                        {"INN", &textbank::rstrColInn},
                                        {"KPP", &textbank::rstrColKpp}},
                            .hidden = memberHidden,
                            .orderBy = "ID",
                            .hint = &texts::rstrClientsTab,
                            .queryName = "oqryClientsByGroup"});
    // Moving to another group reloads the members by group id and kind. GetReportSource depends on
    // this link when it walks the groups.
    membersQuery_->setMasterSource(groupsQuery_, "ID;WHO", "ID_GROUP;WHO");
    // The buttons follow the current group and its members.
    auto scrolled = groupsQuery_->events().afterScroll;
    // The handler that was there before is kept and called first, so whatever was already hooked
    // to scrolling goes on working.
    groupsQuery_->events().afterScroll = [this, scrolled](data::DataSet& ds) {
        if (scrolled) scrolled(ds);
        updateGroupButtons();
    };
    struct Spec {
        const char* name;
        const textbank::NamedText* caption;
        std::function<void()> action;
    };
    // The position in this table is the button's number everywhere: 0 to 6 act on groups, 7 to 10
    // on members. SetTexts lists the captions and `updateGroupButtons` the permissions in the same
    // order, so a new button has to be placed in all three and in the two ranges below.
    const Spec groupSpecs[] = {
        {"ToolButton5", &texts::rstrAddGroup, [this] { addGroup(); }},
        {"ToolButton4", &texts::rstrEditGroup, [this] { editGroup(); }},
        {"ToolButton6", &texts::rstrDeleteGroup, [this] { deleteGroup(); }},
        {"ToolButton2", &texts::rstrDeleteAllGroups, [this] { deleteAllGroups(); }},
        {"btnCheckAllGroups", &textbank::rstrMarkAll, [this] { CheckAllInGrid(groups_->grid()); }},
        {"btnUnCheckAllGroups", &textbank::rstrUnmarkAll,
         [this] { UnCheckAllInGrid(groups_->grid()); }},
        {"btnInvertCheckGroups", &textbank::rstrInvertMarks,
         [this] { InvertChecksInGrid(groups_->grid()); }},
        {"ToolButton11", &texts::rstrAddClientToGroup, [this] { addClientsToGroup(); }},
        {"ToolButton14", &texts::rstrAddAllClientsToGroup, [this] { addAllClientsToGroup(); }},
        {"ToolButton12", &texts::rstrRemoveClientFromGroup, [this] { removeClientFromGroup(); }},
        {"ToolButton15", &texts::rstrRemoveAllClientsFromGroup,
         [this] { removeAllClientsFromGroup(); }},
    };
    // Builds one pane from the buttons numbered `first` up to but not including `last`, with the
    // grid beneath them.
    auto column = [&](QTableView* grid, int first, int last) {
        auto* pane = new QWidget(split);
        auto* layout = new QVBoxLayout(pane);
        auto* buttons = new QHBoxLayout;
        for (int i = first; i < last; ++i) {
            auto* b = new QPushButton(pane);
            b->setObjectName(groupSpecs[i].name);
            // The action and the name are copied into the click handler, since the table they come
            // from is gone once this method returns.
            const std::function<void()> action = groupSpecs[i].action;
            const std::string name = groupSpecs[i].name;
            QObject::connect(b, &QPushButton::clicked, this, [this, action, name] {
                if (action) runAction("ComReportFrm." + name, action);
            });
            groupButtons_[i] = b;
            buttons->addWidget(b);
        }
        buttons->addStretch(1);
        layout->addLayout(buttons);
        layout->addWidget(grid, 1);
        split->addWidget(pane);
    };
    // Together the half-open ranges 0-7 and 7-11 cover the eleven buttons with no gap or overlap.
    column(groups_->grid(), 0, 7);
    column(members_->grid(), 7, 11);
    groups_->countLabel()->hide();
    members_->countLabel()->hide();
}

// False as well while the tabs do not exist yet, so it can be asked early.
bool TComReportFrm::groupMode() const {
    return pgcClients_ && pgcClients_->currentIndex() == 1;
}

// Turns the filter's position into the database kind: position 1 (private persons) gives 0,
// anything else gives 1 for firms.
int TComReportFrm::clientKind() const {
    return page().chosen("rgWho") == 1 ? 0 : 1;
}

// Gives -1 when the online controls are hidden, whatever choice they still hold, so that a report
// can tell "not offered" from "all", which is 0.
int TComReportFrm::onlineChoice(const std::string& name) const {
    return onlineShown_ ? params_.chosen(name) : -1;
}

void TComReportFrm::FillFuncAccessList() {
    // The callbacks are registered in the order of the module's list of rights, and each one
    // stores its answer under the same number.
    for (int right = 0; right < 6; ++right)
        AddAccessProc([this, right](bool on) {
            rights_[right] = on;
            // The mailing right also changes the run modes on offer. The mode list is read,
            // changed and set back, so the other modes stay as they are.
            if (right == 5) {
                // The e-mail mode only with the right to mail reports.
                widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
                widgets::TModeList modes = frame.ModeList();
                if (on)
                    modes.insert(widgets::TRepMode::rmdByEmail);
                else
                    modes.erase(widgets::TRepMode::rmdByEmail);
                frame.setModeList(modes);
            }
            // The answers may come one at a time, so the buttons are brought up to date after each
            // of them.
            updateGroupButtons();
        });
}

void TComReportFrm::FormCreate() {
    ReportWindow::FormCreate();
    // One "Excel" entry for each report. It comes before applyCatalogueSettings, which may still
    // add or delete reports.
    SetReportKinds(std::vector<std::string>(std::size_t(ReportCount()), "Excel"));
    applyCatalogueSettings();
    params_.date("dtsRemainder")->setDate(core::DateTime::today());
    // The price detail depends on the service detail being ticked. FormShow repeats this test once
    // the window is about to be seen.
    params_.setEnabled("chkPriceDetail1", params_.checked("chkServDetail"));
    FFastRCheck = true;
    FNameFld = "CAPTION";
}

// The act-of-revise switch and the two captions the workstation may rename.
void TComReportFrm::applyCatalogueSettings() {
    // Read from the local settings file, with 0 when the key is absent, so the reconciliation act
    // is left out unless it is switched on.
    const int actOfRevise = formSettings().file().readInteger("ComReport", "ActOfRevise", 0);
    if (actOfRevise != 0) {
        if (ReportCount() == 0) {
            // The table carries no count: a record of three nulls closes it. AddReport takes the
            // whole table and the row wanted from it.
            std::vector<TReportRec> table;
            for (const CatalogueRow& r : catalogue()) table.push_back(catalogueRec(r.row));
            table.push_back({nullptr, nullptr, nullptr});
            AddReport(table.data(), kReconciliationActRow);
        }
    } else if (ReportCount() > 0) {
        const std::string revise = textbank::text(texts::rstr_rpt_POSActRevise);
        // Counts down because DeleteReport moves the later reports up by one. The act is
        // recognised by its caption in the current language, so this has to run before captions
        // are replaced below. The loop stops before index 0.
        for (int i = ReportCount() - 1; i > 0; --i)
            if (GetReportCaption(i) == revise) DeleteReport(i);
    }
    for (int i = 0; i < ReportCount(); ++i) {
        const framework::TReportObject* object = ReportObject(i);
        if (!object) continue;
        // Reports are recognised by their catalogue row, not by their place in the list, which
        // shifts when one is deleted.
        const char* key = object->Index == kPriceTurnoverRow   ? "RepTurnoverByPrice"
                          : object->Index == kCardTurnover2Row ? "RepTurnoverByCard2"
                                                               : nullptr;
        if (!key) continue;
        // The present caption is the default, so a report with no saved caption keeps its own.
        const std::string caption =
            formSettings()
                .GetSetting(GetShemaQuietly(), "uComReportFrm", key, {},
                            settings::SettingKind::Text, core::Variant(GetReportCaption(i)))
                .toString();
        // At most 70 characters (not bytes).
        SetReportCaption(i, textbank::qs(caption).left(70).toStdString());
    }
}

// The steps build on each other: defaults come first, then values from the server, then remembered
// texts that may replace them, and last the rules that enable or hide controls according to the
// resulting state.
void TComReportFrm::FormShow() {
    ReportWindow::FormShow();
    // The page of the report chosen (the base knows pages by the report's index alone).
    if (const framework::TReportObject* chosen =
            ReportObject(std::max(RepItemBox()->currentRow(), 0)))
        ShowParamPage(chosen->Index);
    params_.setEnabled("CheckBoxTotalPrice", params_.checked("chkPriceDetail"));
    params_.setEnabled("chkPriceDetail1", params_.checked("chkServDetail"));
    // Two conditions in a chain: the grouped total needs its parent to be enabled as well as
    // ticked, since a disabled box may still carry a tick. The parent's own state is therefore
    // settled on the line before.
    params_.setEnabled("chkGrpTotalPrice",
                       params_.isEnabled("chkPriceDetail1") && params_.checked("chkPriceDetail1"));
    // The second period: the months before those of the window's period.
    const core::DateTime begin = GetDateBegin(), end = GetDateEnd();
    // Derived from the window's period. For 10 March to 20 April it runs from 1 February (the
    // start of March less a month) to the last millisecond of 31 March (1 April less a
    // millisecond).
    widgets::TScrollDateTime* second = params_.period("sdtSecondPeriod");
    const core::DateTime secondBegin =
        core::DateTime::fromDate(begin.year(), begin.month(), 1).addMonths(-1);
    const core::DateTime endMonth = core::DateTime::fromDate(end.year(), end.month(), 1);
    second->setBeginDate(secondBegin);
    // A day has 86,400,000 milliseconds, so this steps back by one and ends the period inside the
    // previous month.
    second->setEndDate(endMonth.addDays(-1.0 / 86400000.0));
    SetReportsPageControl(pgcClients_);
    // Shows "all" in the pickers, except for those of point-of-sale groups, employees and the
    // terminal. It comes before the terminal and the employee are filled in below.
    for (const ParamPage& page : paramPages())
        for (const ParamControl& c : page.controls)
            if (c.kind == ParamControl::Kind::Picker && pickerOf(c) != PickerKind::PosGroups &&
                pickerOf(c) != PickerKind::Employees && pickerOf(c) != PickerKind::Terminal)
                params_.picker(c.name)->EditBox()->setTextEmpty(
                    qs(textbank::text(textbank::rstrAll)));
    if (GetSessionQuietly()) setServerDateDefaults();
    if (GetSessionQuietly()) setDefaultTerminal();
    if (GetSessionQuietly()) setCurrentEmployee();
    // Comes once for the tab that is current at the start, because the change signal fires only
    // when the user switches.
    clientTabChanged();
    if (GetSessionQuietly()) readActNumber();
    // The cash turnover's comment: the translated "cash" until a text is remembered.
    params_.edit("edComment")->setText(qs(textbank::text(texts::rstr_Cash)));
    // A remembered text replaces the default. The control's present text is passed as the
    // fallback, so this loop must follow the lines that set defaults.
    for (const ParamPage& page : paramPages())
        for (const ParamControl& c : page.controls)
            if (c.rememberAs)
                params_.edit(c.name)->setText(
                    qs(formSettings()
                           .GetSetting(GetShemaQuietly(), "uComReportFrm", c.rememberAs, {},
                                       settings::SettingKind::Text,
                                       core::Variant(params_.text(c.name).toStdString()))
                           .toString()));
    // These controls start disabled; changes made later pass through `paramChanged`, which enables
    // what the new choice allows.
    params_.setEnabled("chkCardHolderWithHist", false);
    params_.setEnabled("gbUseCurrentDebit", false);
    params_.setEnabled("edpService", false);
    params_.setEnabled("edpCard", false);
    params_.setEnabled("edpaPOS_BonusOfCard", params_.checked("chPOS_BonusOfCard"));
    // Comes after the individual settings above, so where both touch a control the standing rules
    // have the last word.
    applyStandingRules(params_);
    if (GetSessionQuietly()) {
        // The answer is stored for `onlineChoice` too: hidden controls must not go on passing
        // their values to the reports. Without a session the flag is left alone.
        onlineShown_ = opParamPack_->execFunc("CHECK_ONLINE").toInt64() == 1;
        for (const char* name :
             {"rgOnlineTrnType1", "rgOnlineTrnType2", "rgOnlineTypeTrn3", "rgOnlineTrnType4",
              "rgOnlineTrnType5", "rgOnlineTrnType6", "chkShowOnlineData"})
            params_.widget(name)->setVisible(onlineShown_);
        if (QWidget* cards = findChild<QWidget*>("gbOnlineCardType"))
            cards->setVisible(onlineShown_);
    }
    updateGroupButtons();
}

// Takes the day from the database server, so the defaults do not depend on the workstation's
// clock.
void TComReportFrm::setServerDateDefaults() {
    const core::DateTime now = widgets::GetDBCurrDate(*GetSession());
    const core::DateTime day = core::DateTime::fromDate(now.year(), now.month(), now.day());
    const core::DateTime monthStart = core::DateTime::fromDate(now.year(), now.month(), 1);
    widgets::TScrollDateTime* analysis = params_.period("sdtAnilysis");
    analysis->setBeginDate(monthStart);
    // The last millisecond of the month: one month on from its first day, less one millisecond. In
    // April that is the 30th at 23:59:59.999, with no need to know the month's length.
    analysis->setEndDate(monthStart.addMonths(1).addDays(-1.0 / 86400000.0));
    for (const char* name :
         {"dtsAccountsReceivable", "dtsAccountsReceivable2", "dtsAccountsPayable"})
        params_.date(name)->setDateTime(day);
    widgets::TScrollDateTime* debt = params_.period("dtsAccountsReceivablePeriod");
    // Begin and end are both the first of the month, so the period starts out as a single day.
    debt->setBeginDate(monthStart);
    debt->setEndDate(monthStart);
    // Keeps the time of day, unlike the other dates here, which are cut to midnight.
    params_.date("dtsPurseCardsRemainsDateOf")->setDateTime(now);
    for (const char* name :
         {"dtsDateAccRec", "dtsAccountsReceivable3", "dtsDateAccPayable", "dtsAccountsPayable2"})
        params_.date(name)->setDate(day);
}

// The act number shown is the next one; reading it never writes (nor commits) anything.
void TComReportFrm::readActNumber() {
    // Null, when no act has been numbered yet, counts as 0, so the field shows 1; after act 7 it
    // shows 8. The field is read-only because the number is for information.
    const core::Variant last = opBALANCEPACK_->execFunc("GET_ACTUAL_ACT_NUMBER");
    params_.edit("edActNumber")->setText(QString::number((last.isNull() ? 0 : last.toInt64()) + 1));
    params_.edit("edActNumber")->setReadOnly(true);
}

void TComReportFrm::SetTexts() {
    ReportWindow::SetTexts();
    pgcClients_->setTabText(0, qs(textbank::text(texts::rstrClientsTab)));
    pgcClients_->setTabText(1, qs(textbank::text(texts::rstrClientGroupsTab)));
    // Same order as the button table in buildGroupsTab; a caption out of place would label a
    // button with another one's action.
    const textbank::NamedText* captions[] = {&texts::rstrAddGroup,
                                             &texts::rstrEditGroup,
                                             &texts::rstrDeleteGroup,
                                             &texts::rstrDeleteAllGroups,
                                             &textbank::rstrMarkAll,
                                             &textbank::rstrUnmarkAll,
                                             &textbank::rstrInvertMarks,
                                             &texts::rstrAddClientToGroup,
                                             &texts::rstrAddAllClientsToGroup,
                                             &texts::rstrRemoveClientFromGroup,
                                             &texts::rstrRemoveAllClientsFromGroup};
    for (int i = 0; i < 11; ++i) {
        groupButtons_[i]->setText(qs(textbank::text(*captions[i])));
        // The text has just been set in the current language, so the general translation pass must
        // leave the widget alone. The same holds for the grids, the parameter pages and the box
        // below.
        ExcludeFromTranslation(groupButtons_[i]);
    }
    groups_->applyTitles();
    members_->applyTitles();
    ExcludeFromTranslation(groups_->grid());
    ExcludeFromTranslation(members_->grid());
    params_.applyTexts();
    // A parameter page may have a number the page control does not reach; asking for such a page
    // is avoided.
    for (const ParamPage& page : paramPages())
        if (page.number < ParamPageControl()->count())
            ExcludeFromTranslation(reportPage(page.number));
    if (auto* newPage = findChild<QCheckBox*>("CB_NewPage")) {
        newPage->setText(qs(textbank::text(texts::rstrNewPage)));
        ExcludeFromTranslation(newPage);
    }
}

// Writes the texts under the same schema, form and key that FormShow reads, for just those
// controls that have a `rememberAs` name. Changing a key in one place would lose the remembered
// text.
void TComReportFrm::SaveFormSettings() {
    ReportWindow::SaveFormSettings();
    for (const ParamPage& page : paramPages())
        for (const ParamControl& c : page.controls)
            if (c.rememberAs)
                formSettings().SetSetting(GetShemaQuietly(), "uComReportFrm", c.rememberAs, {},
                                          core::Variant(params_.text(c.name).toStdString()));
}

// The bounds are tested before the row is fetched, so an index outside the catalogue simply has no
// period.
bool TComReportFrm::rowHasPeriod(int row) const {
    return row >= 0 && row < int(catalogue().size()) && catalogueRow(row).period;
}

// Takes a catalogue row, not a place in the report list. Several rows may share a page, so the
// page number comes from the row. An index out of range leaves the page as it was.
void TComReportFrm::ShowParamPage(int index) {
    if (index < 0 || index >= int(catalogue().size())) return;
    ParamPageControl()->setCurrentIndex(catalogueRow(index).page);
    Panel5()->setVisible(rowHasPeriod(index));
}

// Switches the window between plain clients and groups with members. The base works on the current
// and master datasets, so both have to be set before the filter is applied at the end.
void TComReportFrm::clientTabChanged() {
    const bool groups = groupMode();
    if (groups) {
        // The group queries are opened on the first visit to the tab. The filters are set before
        // opening, so the first fetch already has the right kind of group and the client filters.
        if (!groupsQuery_->active() && GetSessionQuietly()) {
            groups_->filterBy({"V.WHO = :WHO"}, {{"WHO", clientKind()}});
            groups_->open();
            std::vector<std::pair<std::string, core::Variant>> binds;
            members_->filterBy(page().conditions(binds), binds);
            members_->open();
        }
        // The groups become the master and their members the current dataset; in client mode the
        // master must be cleared, or the window would go on treating the clients as details of a
        // group.
        SetMasterQuery(groupsQuery_);
        SetCurrentDataSet(membersQuery_);
    } else {
        SetMasterQuery(nullptr);
        SetCurrentDataSet(OraQuery1());
    }
    FMasterDetail = groups;
    // Both boxes are usable in group mode only. The second one is also reset at each switch:
    // ticked for clients, unticked for groups.
    params_.setEnabled("chkWithGroupClient", groups);
    params_.setEnabled("chkSecondPeriodWithGroupClient", groups);
    params_.setChecked("chkSecondPeriodWithGroupClient", !groups);
    ApplyFilter();
    updateGroupButtons();
    UpdateTopPanel();
}

// For clients the base does the work. For groups the mark selection filters the group list
// locally, while the kind has already been applied on the server.
void TComReportFrm::ApplyFilter() {
    if (!groupMode()) {
        ReportWindow::ApplyFilter();
        return;
    }
    // The marked, unmarked or all groups; their members as the server filtered them.
    const std::string selection = GetSelectionFilter();
    groupsQuery_->setFilter(selection);
    // An empty selection text means all groups, so filtering is turned off instead of running with
    // an empty condition.
    groupsQuery_->setFiltered(!selection.empty());
}

void TComReportFrm::BeforeRunReports() {
    // A run under "Предварительно выделенные" starts a new round: the rows unmarked in the last
    // one leave the list, which then shows what the run took.
    if (SelectionIndex() != 3) return;
    // Raised before the filter is applied again, so that the list is rebuilt for the new round.
    ++FPredCheck;
    ApplyFilter();
}

// The early return covers calls made while the window is being built, when the buttons do not
// exist.
void TComReportFrm::updateGroupButtons() {
    if (!groupButtons_[0]) return;
    const bool anyGroup = groupsQuery_->active() && !groupsQuery_->isEmpty();
    // Members count only while a group exists, so the two removal buttons go off together with the
    // last group.
    const bool anyMember = anyGroup && membersQuery_->active() && !membersQuery_->isEmpty();
    // Adding a group depends on the right alone: it has to work when the list is still empty.
    groupButtons_[0]->setEnabled(rights_[0]);
    // Holds the conditions for buttons 1 to 10, so button i reads entry i - 1. Button 9, which
    // removes a client, reads entry 8: right 4 and at least one member. The marking buttons need
    // no right.
    const bool enable[] = {rights_[1],
                           rights_[2],
                           rights_[2],
                           true,
                           true,
                           true,
                           rights_[3],
                           rights_[3],
                           rights_[4] && anyMember,
                           rights_[4] && anyMember};
    for (int i = 1; i < 11; ++i) groupButtons_[i]->setEnabled(anyGroup && enable[i - 1]);
}

// The one place where parameter changes arrive. The general rules run first; the cases below add
// what concerns the pickers' shown text and the per-client box.
void TComReportFrm::paramChanged(const std::string& name) {
    applyParamRules(params_, name);
    if (name == "rgCard") {
        // "Все" forgets the chosen cards.
        const bool choose = params_.chosen("rgCard") == 1;
        params_.setEnabled("edpCard", choose);
        if (!choose)
            params_.picker("edpCard")->EditBox()->SetText(qs(textbank::text(textbank::rstrAll)));
    }
    // With choice 0 the text goes back to "all"; the other choices leave it to the picker.
    if (name == "rgService" && params_.chosen("rgService") == 0)
        params_.picker("edpService")->EditBox()->SetText(qs(textbank::text(textbank::rstrAll)));
    if (name == "CB_NewPage") {
        auto* newPage = findChild<QCheckBox*>("CB_NewPage");
        // The flag is taken from the box's present state, then the base is told that it has
        // changed.
        FReportPerRecord = newPage && newPage->isChecked();
        ReportPerRecordChanged();
    }
}

// In group mode the marks that count are those of the groups, since members have no marks of their
// own.
bool TComReportFrm::HasMarkedRecords() {
    if (!groupMode()) return ReportWindow::HasMarkedRecords();
    data::DataSet& groups = *groupsQuery_;
    if (!groups.active()) return false;
    // A missing mark column ends the loop before it starts, and the answer is false. Rows are read
    // by number, so the current group stays put and the members are not reloaded.
    const data::Field* mark = groups.findField(framework::kRCheckField);
    for (int row = 0; mark && row < groups.recordCount(); ++row)
        if (groups.valueAt(row, mark->index()).toString() == "+") return true;
    return false;
}

// Gives the run one flat table of clients, whichever tab they come from. The table is made anew at
// each call and the previous one is freed, so a pointer from an earlier call must not be kept.
data::DataSet* TComReportFrm::GetReportSource(data::DataSet* dataSet, bool allRecords) {
    DS_TempReport = std::make_unique<data::MemTable>();
    DS_TempReport->setName("DS_TempReport");
    using F = data::FieldType;
    // `append` below fills these fourteen fields by position, the last three with nulls, so a
    // field added here needs a value at the same place there.
    const data::FieldDef fields[] = {
        {"RCHECK", F::String, 1},       {"ID", F::Float},
        {"NAME", F::String, 120},       {"NAME_FOR_REPORT", F::String, 512},
        {"CAPTION", F::String, 255},    {"DOGOVOR", F::String, 100},
        {"OKPO", F::String, 30},        {"INN", F::String, 30},
        {"KPP", F::String, 30},         {"ID_GROUP", F::Float},
        {"GROUP_NAME", F::String, 255}, {"CONTRACT_NUM", F::String, 70},
        {"CONTRACT_DATE", F::DateTime}, {"PREDCHECK", F::Float}};
    for (const data::FieldDef& f : fields) DS_TempReport->addFieldDef(f);
    DS_TempReport->open();
    // A closed or empty source gives an open table with no rows, not a null pointer.
    if (!dataSet || !dataSet->active() || dataSet->isEmpty()) return DS_TempReport.get();
    auto append = [&](data::DataSet& client, core::Variant group, core::Variant groupName) {
        // A column that the source lacks gives an empty text. ID is read without this tolerance,
        // as a client cannot do without it.
        auto text = [&](const char* name) {
            const data::Field* f = client.findField(name);
            return core::Variant(f ? f->asString() : std::string());
        };
        DS_TempReport->appendRecord({core::Variant("+"),
                                     core::Variant(client.fieldByName("ID").asFloat()),
                                     text("NAME"),
                                     text("NAME_FOR_REPORT"),
                                     text("CAPTION"),
                                     text("DOGOVOR"),
                                     text("OKPO"),
                                     text("INN"),
                                     text("KPP"),
                                     std::move(group),
                                     std::move(groupName),
                                     {},
                                     {},
                                     {}});
    };
    // Any one of the three is enough to take just the current record. This applies to a client
    // dataset; passing the group list always takes the members of the groups walked.
    const bool oneRecord =
        IsReportPerRecord() || ReportSettings1()->frame()->UseCurrentRecord() || !allRecords;
    // The dataset passed in decides the case: members or plain clients here, the group list itself
    // in the other branch.
    if (dataSet != groupsQuery_) {
        // The members of the current group carry that group; other clients none.
        const bool members =
            dataSet == membersQuery_ && groupsQuery_->active() && !groupsQuery_->isEmpty();
        const core::Variant group(members ? groupsQuery_->fieldByName("ID").asFloat() : 0.0);
        const core::Variant name(members ? groupsQuery_->fieldByName("NAME").asString()
                                         : std::string());
        if (oneRecord) {
            append(*dataSet, group, name);
        } else {
            data::CursorKeeper keep(*dataSet);
            for (dataSet->first(); !dataSet->eof(); dataSet->next()) append(*dataSet, group, name);
        }
    } else {
        // Every member of every group the run sees, carrying its group.
        data::CursorKeeper keep(*groupsQuery_);
        // Each step to the next group reloads the members through the master link, which the inner
        // loop then walks. A client who belongs to two groups gets two rows, each with its own
        // group.
        for (groupsQuery_->first(); !groupsQuery_->eof(); groupsQuery_->next()) {
            const core::Variant group(groupsQuery_->fieldByName("ID").asFloat());
            const core::Variant name(groupsQuery_->fieldByName("NAME").asString());
            for (membersQuery_->first(); !membersQuery_->eof(); membersQuery_->next())
                append(*membersQuery_, group, name);
        }
    }
    // Back to the first row, as appending leaves the cursor elsewhere.
    DS_TempReport->first();
    return DS_TempReport.get();
}

// Two reports are made one per client whatever the box says; for the rest the box decides. The
// flag is worked out afresh before each run, so a report that forces it does not affect the next
// one in the queue.
void TComReportFrm::setPerRecordFor(const framework::TRepCaptionItem& item) {
    const bool always =
        framework::sameGuid(item.RGuid.c_str(), catalogueRow(kAccountsAndCardsRow).guid) ||
        framework::sameGuid(item.RGuid.c_str(), catalogueRow(kShiftServicing2Row).guid);
    auto* newPage = findChild<QCheckBox*>("CB_NewPage");
    FReportPerRecord = always || (newPage && newPage->isChecked());
}

// The per-client flag must be set before the base runs, because IsReportPerRecord and the record
// source depend on it.
bool TComReportFrm::RunReport(framework::TRepCaptionItem& item, int index, int count) {
    setPerRecordFor(item);
    return ReportWindow::RunReport(item, index, count);
}

bool TComReportFrm::RunReportMD(framework::TRepCaptionItem& item, int index, int count,
                                bool perDetail) {
    setPerRecordFor(item);
    // The details are split when either the flag just set or the caller asks for it.
    return ReportWindow::RunReportMD(item, index, count, IsReportPerRecord() || perDetail);
}

// Creates and prepares one report. An empty reference comes back when the row has no dispatch
// entry, when no data module was made, or when `recordMade` answers true.
framework::ReportRef TComReportFrm::FormReport(const framework::TRepCaptionItem& item) {
    const DispatchEntry* entry = dispatchEntry(item.PageIndex);
    if (!entry) return {};
    // Filled by position, so the order must follow the structure's fields. The functions refer
    // back to this window and look values up when asked, so nothing is computed for reports that
    // do not need it.
    DispatchContext context{
        params_,
        GetSession(),
        GetShema(),
        FReportSource,
        module() ? module()->folder() : std::string(),
        groupMode(),
        clientKind(),
        [this](const std::string& name) { return onlineChoice(name); },
        [this](const std::string& picker) -> const core::TDBItemList& { return selection(picker); },
        lists_.get(),
        [this](const std::string& picker) { return chosenItem(picker); }};
    // Runs before the data module is made, and only with a session, since it works with the
    // temporary lists.
    if (entry->before && lists_) entry->before(context);
    // Null: the row, or the form of it its options ask for, is not built.
    TEXLBaseComReportDM* dm = entry->make ? entry->make(context) : nullptr;
    // The reference frees the report however the preparation ends.
    framework::ReportRef report(dm ? dm->reportInterface() : nullptr);
    if (recordMade(item, report.get()) || !dm) return {};
    dm->ClientKind = clientKind();
    // A title already set by the report itself wins; the caption from the list is just the
    // fallback.
    if (dm->GetTitle().empty()) dm->SetTitle(item.Caption);
    dm->CommonServiceTotal = params_.checked("CheckBoxCommonItog");
    dm->UseCurrentRecord = ReportSettings1()->frame()->UseCurrentRecord();
    // Reports without a period in the catalogue keep their own dates; for them the period panel is
    // hidden and its values would mislead.
    if (rowHasPeriod(item.PageIndex)) dm->SetPeriod(GetDateBegin(), GetDateEnd());
    // Comes last, so that kind, title, period and options are all in place when the report
    // prepares itself.
    dm->PrepareReport();
    return report;
}

// Checks the separate debt period for one report before any work begins. False stops this report
// after the message; other reports go straight to the base.
bool TComReportFrm::MakeReport(framework::TRepCaptionItem& item, int index, int count) {
    if (item.PageIndex == 17 && params_.checked("chbUseCurrentDebit")) {
        const widgets::TScrollDateTime* period = params_.period("dtsAccountsReceivablePeriod");
        const core::DateTime begin = period->BeginDate(), end = period->EndDate();
        const core::FormatSettings& fs = textbank::displayFormats();
        auto text = [&](core::DateTime d) { return core::FormatDateTime("c", d, fs); };
        // A period of equal dates passes: the test is strictly greater.
        if (begin > end) {
            core::showMessage(
                textbank::format(textbank::rstr_fmtmsg_ErrPeriod, {text(begin), text(end)}), {},
                core::MessageKind::Error);
            return false;
        }
        // The debt period may begin on the report's date itself but not after it.
        if (begin > params_.date("dtsAccountsReceivable")->DateTime()) {
            core::showMessage(textbank::text(texts::rstr_fmtmsg_DateMustBeGreater), {},
                              core::MessageKind::Error);
            return false;
        }
    }
    return ReportWindow::MakeReport(item, index, count);
}

bool TComReportFrm::ProceedReport(framework::TRepCaptionItem& item, framework::IEXLReportDM* report,
                                  int index, int count) {
    // The result is kept and returned unchanged. The additional workbook below follows a
    // successful run only, and its own outcome does not alter the answer.
    const bool result = ReportWindow::ProceedReport(item, report, index, count);
    // The run may have used up an act number, so the field is read again whether or not it
    // succeeded.
    readActNumber();
    // "Оборот по ценам": the run's totals by service and price follow as a workbook of their own.
    if (result && item.PageIndex == 4 && params_.checked("chkTotalPrice") && report)
        if (auto* dm = dynamic_cast<TEXLComPriceReportDM*>(report->GetObject());
            dm && !dm->TotalsByPrice().isEmpty())
            ProceedEXLReport(item, reportengine::OutputOf(dm->ExtraReport()),
                             textbank::text(textbank::rrstrTotal));
    return result;
}

// Gathers the parts of the name from the local settings and the clients chosen; `reportFileName`
// puts them together. A client enters the parts in three cases: one report per record, a run for
// the current record, or exactly one marked client.
std::string TComReportFrm::GetReportFileName(int index) {
    ReportFileNameParts parts;
    parts.base = ReportWindow::GetReportFileName(index);
    // The settings object owns the file: kept while the file is used.
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    ini::IniFile& ini = local.GetSettingsIniFile();
    // The key is inverted: 0, which is also the default, turns naming by contract on.
    parts.byContract = ini.readInteger("FACT_AUTOSAVE", "AmntRepName", 0) == 0;
    // A folder per client is not used when the report goes out by e-mail.
    parts.folderPerClient = ini.readBool("FACT_AUTOSAVE", "AddNameToPath", false) &&
                            !ReportSettings1()->GetByEmailMode();
    parts.withDate = ini.readBool("FACT_AUTOSAVE", "UseData", true);
    // The end of the period where the report has one, otherwise the present moment.
    parts.date = rowHasPeriod(GetReportPageIndex(index)) ? GetDateEnd() : core::DateTime::now();
    data::DataSet* ds = CurrentDataSet();
    const bool any = ds && ds->active() && !ds->isEmpty();
    // Reads the client from the dataset's current row. `clientFolder` is set in each case, while
    // `namePart` says whether the client also goes into the file name.
    auto take = [&](data::DataSet& d, bool namePart) {
        parts.clientName = d.fieldByName("NAME").asString();
        parts.clientContract = d.fieldByName("DOGOVOR").asString();
        parts.clientFolder = true;
        parts.clientPart = namePart;
    };
    if (IsReportPerRecord()) {
        // One file for each client, so the client must be part of the name or the files would
        // share one.
        if (any) take(*ds, true);
    } else if (ReportSettings1()->frame()->UseCurrentRecord()) {
        // The current record gives the folder but not the name part.
        if (any) take(*ds, false);
    } else if (!groupMode() && any) {
        // One marked client names the file; more or fewer leave it out.
        const data::Field* mark = ds->findField(framework::kRCheckField);
        // `at` remembers the last marked row found, which is meaningful when exactly one was
        // counted.
        int marked = 0, at = 0;
        for (int r = 0; mark && r < ds->recordCount(); ++r)
            if (ds->valueAt(r, mark->index()).toString() == "+") {
                ++marked;
                at = r;
            }
        if (marked == 1) {
            data::CursorKeeper keep(*ds);
            // Rows are counted from 0 here and record numbers from 1: row 4 is record 5.
            ds->setRecNo(at + 1);
            take(*ds, true);
        }
    }
    return reportFileName(parts);
}

// ---- pickers of the pages: each list picker keeps a selection of the window -----------------

void TComReportFrm::makeSelections() {
    // Gives each picker its own list, kept under the control's name, and hooks up its buttons.
    // `choose`, `forget` and `selection` all look the list up by that name.
    for (const ParamPage& page : paramPages())
        for (const ParamControl& c : page.controls) {
            if (c.kind != ParamControl::Kind::Picker) continue;
            auto list = std::make_unique<core::TDBItemList>();
            // Every list means all at first, but the cards and the staff.
            list->setIsAll(pickerOf(c) != PickerKind::Cards &&
                           pickerOf(c) != PickerKind::Employees);
            selections_[c.name] = std::move(list);
            // Pickers of one service or one terminal also get a single item. An empty key stands
            // for nothing chosen, which `chosenItem` reports as null.
            if (pickerOf(c) == PickerKind::Service || pickerOf(c) == PickerKind::Terminal)
                items_[c.name] = std::make_unique<core::TDBItem>(core::TDBItem::Key{});
            widgets::TEditPanel* panel = params_.picker(c.name);
            // The terminal is never left unchosen: no delete button.
            if (pickerOf(c) == PickerKind::Terminal) panel->setCanDelete(false);
            // The handlers outlive this loop, so they carry their own copy of the name.
            const std::string name = c.name;
            panel->OnClick = [this, name](QObject*) {
                runAction("ComReportFrm.PickerClick", [this, name] { choose(name); });
            };
            panel->OnDeleteClick = [this, name](QObject*, bool& remove) {
                // Agrees to the deletion and then resets the stored selection, so the panel and
                // the list do not drift apart.
                remove = true;
                forget(name);
            };
        }
}

const core::TDBItemList& TComReportFrm::selection(const std::string& picker) const {
    const auto it = selections_.find(picker);
    // An unknown name is a mistake in the program, not an empty choice, so it raises an error
    // instead of returning an empty list.
    if (it == selections_.end())
        throw core::InternalError("TComReportFrm.selection", "no picker " + picker);
    return *it->second;
}

// Null covers both a picker that has no single item and one with nothing chosen, so callers need a
// single test.
const core::TDBItem* TComReportFrm::chosenItem(const std::string& picker) const {
    const auto it = items_.find(picker);
    return it == items_.end() || it->second->key().empty() ? nullptr : it->second.get();
}

// Takes the first terminal by issuer and then terminal number. With no terminals in the view the
// item and the text remain as they were.
void TComReportFrm::setDefaultTerminal() {
    const db::RowSet first =
        GetSession()->fetch("SELECT ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, NAME FROM " +
                            GetShema() + ".V_MYTERMINAL ORDER BY ID_EMITENT, NUM_TERMINAL");
    if (first.empty() || !items_.count("edpTerminal")) return;
    core::TDBItem& item = *items_.at("edpTerminal");
    // The key holds four values in this order: issuer, branch, point of sale, terminal number.
    item.Assign(core::TDBItem(
        core::TDBItem::Key{first.value(0, "ID_EMITENT"), first.value(0, "ID_FILIAL"),
                           first.value(0, "ID_POS"), first.value(0, "NUM_TERMINAL")}));
    item.setName(first.value(0, "NAME").toString());
    // The issuer is padded to four digits: issuer 12, point 3 and terminal 1 give "[0012, 3, 1]",
    // two spaces and the name.
    params_.picker("edpTerminal")
        ->EditBox()
        ->SetText(QString::asprintf("[%.4d, %d, %d]  ", int(first.value(0, "ID_EMITENT").toInt64()),
                                    int(first.value(0, "ID_POS").toInt64()),
                                    int(first.value(0, "NUM_TERMINAL").toInt64())) +
                  qs(item.name()));
}

void TComReportFrm::setCurrentEmployee() {
    std::unique_ptr<core::TDBItem> me = framework::currentEmployee(*this);
    // With no employee found the picker is left with its initial empty list.
    if (!me) return;
    core::TDBItemList& list = *selections_.at("edpnlCardBln2Employee");
    list.Clear();
    list.setIsAll(false);
    // The name is taken before the item is moved into the list, after which `me` is null.
    const QString name = qs(me->key().at(1).toString());
    list.Add(std::move(me));
    params_.picker("edpnlCardBln2Employee")->EditBox()->SetText(name);
}

// Undoes a choice in one of three ways: the terminal returns to the default one, a single item
// gets an empty key, and a list is emptied.
void TComReportFrm::forget(const std::string& picker) {
    if (picker == "edpTerminal") {
        setDefaultTerminal();
        return;
    }
    if (const auto it = items_.find(picker); it != items_.end()) {
        // The old item is replaced, not cleared, so a pointer obtained earlier from `chosenItem`
        // is no longer valid.
        it->second = std::make_unique<core::TDBItem>(core::TDBItem::Key{});
        params_.picker(picker)->EditBox()->SetText(QString());
        return;
    }
    core::TDBItemList& list = *selections_.at(picker);
    list.Clear();
    const PickerKind kind = pickerOf(params_.spec(picker));
    // After clearing, a list means all, except for employees, who are then simply not chosen.
    list.setIsAll(kind != PickerKind::Employees);
    params_.picker(picker)->EditBox()->SetText(
        kind == PickerKind::Cards ? qs(textbank::text(textbank::rstrAll)) : QString());
}

// Opens the selection window for the picker's kind. The list kinds leave the switch with `chosen`
// and share the text building below; the other kinds finish inside their own case and return.
void TComReportFrm::choose(const std::string& picker) {
    core::TDBItemList& list = *selections_.at(picker);
    const PickerKind kind = pickerOf(params_.spec(picker));
    bool chosen = false;
    switch (kind) {
        case PickerKind::Services:
        case PickerKind::Currencies:
            chosen = framework::callPickerlib<framework::TPlGetList>(
                "GetServiceList1", GetSession(), GetShema().c_str(), &list);
            break;
        case PickerKind::Pos:
            chosen = framework::callPickerlib<framework::TPlGetTOList>(
                "GetTOList", GetSession(), GetShema().c_str(), std::int32_t(0), &list);
            break;
        case PickerKind::Employees:
            chosen = framework::callPickerlib<framework::TPlGetList>("GetEmployee", GetSession(),
                                                                     GetShema().c_str(), &list);
            break;
        case PickerKind::PosGroups: {
            // This kind exchanges the ids as one text and keeps nothing in the list, so the text
            // in the box is itself the selection.
            std::string ids = params_.text(picker).toStdString();
            if (framework::callPickerlib<framework::TPlGetTOList1>(
                    "GetTOList1", GetSession(), GetShema().c_str(), std::uint8_t(2), &ids))
                params_.picker(picker)->EditBox()->SetText(qs(ids));
            return;
        }
        case PickerKind::Service:
        case PickerKind::Terminal: {
            core::TDBItem& item = *items_.at(picker);
            // The stored item is passed in and filled directly; when the window is cancelled the
            // text is left alone.
            if (!framework::callPickerlib<framework::TPlGetItem>(
                    kind == PickerKind::Service ? "GetSingleService" : "GetSingleTerminal",
                    GetSession(), GetShema().c_str(), &item))
                return;
            params_.picker(picker)->EditBox()->SetText(
                kind == PickerKind::Service
                    ? QStringLiteral("[%1] %2").arg(item.GetID()).arg(qs(item.name()))
                    : qs(item.name()));
            return;
        }
        case PickerKind::Cards: {
            // The call hands back a new list through the pointer. Both a refusal and a null list
            // leave the present choice untouched.
            core::TDBItemList* cards = nullptr;
            const std::string text = params_.text(picker).toStdString();
            if (!framework::callPickerlib<framework::TPlGetAllCardsList>(
                    "GetAllCardsList", GetSession(), GetShema().c_str(), std::int32_t(1),
                    text.c_str(), &cards) ||
                !cards)
                return;
            // Ownership is taken at once, so the list is freed however the rest goes. Its items
            // are copied, because they are destroyed with it at the end of this case.
            const std::unique_ptr<core::TDBItemList> taken(cards);
            list.Clear();
            list.setIsAll(false);
            QStringList numbers;
            for (const auto& item : taken->items()) {
                numbers << qs(item->key().at(1).toString());
                list.Add(core::TDBItem::CreateCopy(*item));
            }
            params_.picker(picker)->EditBox()->SetText(numbers.join(QStringLiteral(",")));
            return;
        }
        default:
            return;
    }
    // After a cancel the box keeps the text it had.
    if (!chosen) return;
    QStringList parts;
    for (const auto& item : list.items()) {
        const core::TDBItem::Key& k = item->key();
        // The text shows what identifies an entry of its kind: the id for services, the entry's
        // own text for currencies, three key parts for a point of sale.
        switch (kind) {
            case PickerKind::Services:
                parts << qs(k.at(0).toString());
                break;
            case PickerKind::Currencies:
                parts << qs(item->GetText());
                break;
            case PickerKind::Pos:
                parts << QStringLiteral("[%1, %2, %3]")
                             .arg(qs(k.at(0).toString()), qs(k.at(1).toString()),
                                  qs(k.at(2).toString()));
                break;
            default:
                // Shows the second part of the key when there is one and the item's text
                // otherwise, so a short key does not raise an error.
                parts << qs(k.size() > 1 ? k.at(1).toString() : item->GetText());
        }
    }
    const QString separator = kind == PickerKind::Currencies ? QStringLiteral("; ")
                              : kind == PickerKind::Pos      ? QStringLiteral(", ")
                                                             : QStringLiteral(",");
    // When all are chosen the box is left empty instead of listing each entry.
    params_.picker(picker)->EditBox()->SetText(list.IsAll() ? QString() : parts.join(separator));
}

// ---- client groups: each button one operation of the window, its calls committed together at
// its end or, when one fails, none of them ------------------------------------------------------

core::Variant TComReportFrm::groupValue(const char* field) const {
    // Reads from the current row of the group list, so it must not be called while that list is
    // empty; the button methods below check this first.
    return groupsQuery_->fieldByName(field).value();
}

// Reloads both lists after a change. The groups are opened before the members, who depend on the
// current group, and the search for `current` then moves to the group just worked on. A null
// leaves the cursor where opening put it.
void TComReportFrm::refreshGroups(const core::Variant& current) {
    groupsQuery_->close();
    groupsQuery_->open();
    membersQuery_->close();
    membersQuery_->open();
    if (!current.isNull()) groupsQuery_->locate("ID", {current});
    updateGroupButtons();
}

void TComReportFrm::addGroup() {
    std::unique_ptr<TFormGroupEdit> dialog(framework::TDlgBaseForm::CreateDlg<TFormGroupEdit>(
        this, GetSession(), GetShema(), false, 0, std::string()));
    // The window's kind is only the starting value; the new group is stored with the kind the
    // dialog returns.
    dialog->setKind(clientKind());
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    // The function gives back the new group's id, with which the reload makes it the current row.
    const core::Variant id = opCLIENT_GROUP_PACK_->execFunc(
        "INS_CLIENTGROUP", {std::int64_t(dialog->kind()), dialog->name(), std::int64_t(0)});
    refreshGroups(id);
}

void TComReportFrm::editGroup() {
    if (groupsQuery_->isEmpty()) return;
    // Kept for the reload, which closes the query and would lose the current row.
    const core::Variant id = groupValue("ID");
    std::unique_ptr<TFormGroupEdit> dialog(framework::TDlgBaseForm::CreateDlg<TFormGroupEdit>(
        this, GetSession(), GetShema(), false, 0, groupValue("NAME").toString()));
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    // The kind is passed back as it was: only the name comes from the dialog.
    opCLIENT_GROUP_PACK_->execProc("UPD_CLIENTGROUP",
                                   {id, groupValue("WHO"), dialog->name(), std::int64_t(0)});
    refreshGroups(id);
}

void TComReportFrm::deleteGroup() {
    if (groupsQuery_->isEmpty()) return;
    if (!Confirm(textbank::format(texts::rstr_fmtcnf_DelGrp, {groupValue("NAME").toString()})))
        return;
    opCLIENT_GROUP_PACK_->execProc("DEL_CLIENTGROUP", {groupValue("ID"), groupValue("WHO")});
    // The empty value means there is no group to return to, as the current one has just gone.
    refreshGroups({});
}

void TComReportFrm::deleteAllGroups() {
    if (groupsQuery_->isEmpty() || !Confirm(textbank::text(texts::rstr_cnf_DelAllGrps))) return;
    // The keys are gathered in full before the first deletion, so the walk through the list and
    // the database calls do not mix.
    std::vector<std::pair<core::Variant, core::Variant>> keys;
    {
        data::CursorKeeper keep(*groupsQuery_);
        for (groupsQuery_->first(); !groupsQuery_->eof(); groupsQuery_->next())
            keys.emplace_back(groupValue("ID"), groupValue("WHO"));
    }
    // One operation: a group that cannot go leaves every group in place.
    for (const auto& [id, who] : keys) opCLIENT_GROUP_PACK_->execProc("DEL_CLIENTGROUP", {id, who});
    refreshGroups({});
}

// Lets the user pick clients and adds those of the window's kind to the current group one by one.
// Each client's key needs at least two parts, the id and the kind; shorter keys are passed over.
void TComReportFrm::addClientsToGroup() {
    if (groupsQuery_->isEmpty()) return;
    core::TDBItemList chosen;
    // Read before the selection window opens, and used for the calls and for the reload, so the
    // whole operation stays with one group.
    const core::Variant group = groupValue("ID");
    if (!framework::callPickerlib<framework::TPlGetClientList2>(
            "GetClientList_2", GetSession(), GetShema().c_str(), std::uint8_t(clientKind()),
            std::int32_t(group.toInt64()), &chosen))
        return;
    // Clients of the other kind are left out.
    for (const auto& client : chosen.items())
        if (client->key().size() > 1 && client->key()[1].toInt64() == clientKind())
            opCLIENT_GROUP_PACK_->execProc("ADD_IN_GROUP",
                                           {group, client->key()[0], client->key()[1]});
    refreshGroups(group);
}

void TComReportFrm::addAllClientsToGroup() {
    if (groupsQuery_->isEmpty()) return;
    if (!Confirm(textbank::format(texts::rstr_fmtcnf_AddAllClientsToGrp,
                                  {groupValue("NAME").toString()})))
        return;
    const core::Variant group = groupValue("ID");
    // The server does the adding from the group's id and kind alone; the marks and filters in the
    // window are not passed on and do not narrow it.
    opCLIENT_GROUP_PACK_->execProc("ADD_ALL_IN_GROUP", {group, groupValue("WHO")});
    refreshGroups(group);
}

void TComReportFrm::removeClientFromGroup() {
    // Needs both a current group and a current member, as the question names them and the call
    // uses the keys of both.
    if (groupsQuery_->isEmpty() || membersQuery_->isEmpty()) return;
    if (!Confirm(textbank::format(
            texts::rstr_msg_DelClientFromGroup,
            {membersQuery_->fieldByName("NAME").asString(), groupValue("NAME").toString()})))
        return;
    const core::Variant group = groupValue("ID");
    // A member is identified by id together with kind, so both are sent along with the group.
    opCLIENT_GROUP_PACK_->execProc("REMOVE_FROM_GROUP",
                                   {group, membersQuery_->fieldByName("ID").value(),
                                    membersQuery_->fieldByName("WHO").value()});
    refreshGroups(group);
}

void TComReportFrm::removeAllClientsFromGroup() {
    if (groupsQuery_->isEmpty()) return;
    if (!Confirm(textbank::format(texts::rstr_msg_DelAllClientsFromGroup,
                                  {groupValue("NAME").toString()})))
        return;
    const core::Variant group = groupValue("ID");
    // One call empties the group. The group itself remains, so the reload can return to it, now
    // with no members and the removal buttons off.
    opCLIENT_GROUP_PACK_->execProc("REMOVE_ALL_FROM_GROUP", {group, groupValue("WHO")});
    refreshGroups(group);
}

}  // namespace summarybook
