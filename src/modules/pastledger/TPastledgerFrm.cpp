/*
 * Runs the window where clients or client groups are marked, a report and its options are chosen,
 * and the report is prepared and named for saving. The first tab lists clients; the second pairs
 * groups with their members, and switching tabs swaps the data set and master query the base
 * window works on. For a run, GetReportSource copies clients into a memory table, and FormReport
 * creates the data module for the chosen page, sets its options and prepares it. Check boxes are
 * created, captioned and read by object name, so a name must be spelt alike in the page table and
 * in FormReport.
 */
#include "TPastledgerFrm.h"
#include "ArchiveReports.h"
#include "CardTurnover.h"
#include "PastledgerTexts.h"

#include "framework/LibraryBinding.h"
#include "framework/MarkedList.h"
#include "framework/ModuleContext.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/ReportFileNames.h"
#include "framework/RowMarks.h"

#include "widgets/TReportSettings.h"
#include "widgets/TSettingsFrame.h"

#include "textbank/ComResources.h"
#include "textbank/QtText.h"

#include "ini/IniFile.h"
#include "settings/LocalSettings.h"

#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "data/MemTable.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

#include <filesystem>

namespace pastledger {

namespace {

using textbank::NamedText;
using textbank::qs;

// Fields the client query brings along without showing them. Hidden is not unused: GetReportSource
// reads NAME, OKPO and NAME_FOR_REPORT from the row by name, and the filters test WHO and IN_WORK.
const std::vector<std::string> kClientHidden = {
    "ID",         "WHO",  "NAME",         "NAME_FOR_REPORT", "IN_WORK",
    "CLIENTTYPE", "OKPO", "CONTACT_FACE", "REAL_ADDRESS",    "PREDCHECK"};

// The check boxes of the parameter pages, page by page in the order they stand.
struct PageBox {
    // The report row this box belongs to; buildParamPages skips the box on other pages.
    int page;
    // The object name, which is the key for SetTexts and Checked.
    const char* name;
    // A pointer to the text, read in SetTexts, so the box has no caption until then.
    const NamedText* caption;
    // The state the box starts in; rows that leave it out start unticked.
    bool on = false;
};
// A new option takes a row here and a line in FormReport that reads it; the row alone only draws
// the box.
const PageBox kPageBoxes[] = {
    {kCardTurnover, "CB_ClientItog", &texts::rstrClientItog},
    {kCardTurnover, "CB_Detail", &texts::rstrDetail},
    {kCardTurnover, "CB_CardsNotTrn", &texts::rstrCardsNotTrn},
    {kCardTurnover, "CB_ClientNewPage", &texts::rstrClientNewPage},
    {kCardTurnover, "CB_CashSRVItog", &texts::rstrCashSrvItog},
    {kCardTurnover, "CheckBoxOnlyAmount", &texts::rstrOnlyAmount},
    {kCardTurnover, "CheckBoxZeroDiscount", &texts::rstrZeroDiscount, true},
    {kCardTurnover, "CB_CashSort", &texts::rstrCashSort},
    {kCardTurnover, "chbPOSADDRESS", &texts::rstrPosAddress},
    {kCardTurnover, "chbServiceSummary", &texts::rstrServiceSummary},
    {kClientTotals, "chkTotalOnly", &texts::rstrTotalOnly},
    {kClientTotals, "chkUseIncomes", &texts::rstrUseIncomes},
    {kClientTotals, "chkUseRealization", &texts::rstrUseRealization},
    {kClientTotals, "chkUseInRemainder", &texts::rstrUseInRemainder},
    {kClientTotals, "chkWithGroupClient", &texts::rstrWithGroupClient},
    {kClientTotals, "chkPlusSelectRemainder", &texts::rstrPlusSelectRemainder},
};

// Describes the client tab. The inner query adds CAPTION and a constant PREDCHECK, and its alias V
// is what the filter conditions refer to, so renaming it would break them. At first the list shows
// firms in work, as choice 0 is set in both InWorkBox and WHOBox. The order of the WHOBox choices
// matters too: clientKind translates their positions back to WHO values.
framework::ListSpec clientList() {
    return {.from =
                "(SELECT C.*, '[' || C.ID || '] ' || C.NAME AS CAPTION, 0 AS PREDCHECK FROM "
                "&SHEMA.V_BGLCLIENT C) V",
            .columns = {{"CAPTION", &texts::rstrColClient},
                        {"ADRESS", &texts::rstrColAddress},
                        {"INN", &texts::rstrColInn},
                        {"KPP", &texts::rstrColKpp},
                        {"PASPORT", &texts::rstrColInfo},
                        {"DOGOVOR", &texts::rstrColContract},
                        {"E_MAIL", &texts::rstrColEmail}},
            .hidden = kClientHidden,
            .orderBy = "ID",
            .marked = true,
            .hint = &texts::rstrClientsTab,
            .queryName = "OraQuery1",
            .buttons = {},
            .markingButtons = true,
            .filters = {{.name = "InWorkBox",
                         .caption = &texts::rstrClientsState,
                         .choices = {{&texts::rstrInWork, "V.IN_WORK = 1"},
                                     {&texts::rstrNotInWork, "V.IN_WORK = 0"},
                                     {&textbank::rstrAll}},
                         .chosen = 0},
                        {.name = "WHOBox",
                         .caption = &texts::rstrWho,
                         .choices = {{&texts::rstrFirmsChoice, "V.WHO = :WHO", {{"WHO", 1}}},
                                     {&texts::rstrPersonsChoice, "V.WHO = :WHO", {{"WHO", 0}}}},
                         .chosen = 0},
                        framework::firmTypeFilter("WHOBox", 0)}};
}

}  // namespace

TPastledgerFrm::TPastledgerFrm(const framework::FormArgs& args)
    : ReportWindow(args, {1100, 680}, clientList()) {
    setObjectName("TPastledgerFrm");
    grid()->setObjectName("DBGrid1");
    // The base has already put the client list on this tab control; buildGroupsTab adds the second
    // tab to it, so it must be fetched first.
    pageControlClient_ = listTabs();
    pageControlClient_->setObjectName("PageControlClient");
    // The kind is passed as a function, so the button sees the kind chosen when it asks and not
    // the one at construction.
    page().addGroupMarkingButton("SelectClientFromGroup", [this] { return clientKind(); });
    buildGroupsTab();
    // "Предварительно выделенные": the clients and groups marked since that choice was last
    // made stay in sight whatever their mark becomes.
    AddPreviouslySelectedItem({OraQuery1(), groupsQuery_});
    buildParamPages();
    // Connected once the tabs, queries and pages exist, because clientTabChanged uses them all.
    QObject::connect(pageControlClient_, &QTabWidget::currentChanged, this, [this](int) {
        runAction("TPastledgerFrm.PageControlClientChange", [this] { clientTabChanged(); });
    });
    page().onFiltered = [this] {
        // The groups of the chosen kind; their members under the same filters as the clients.
        if (groups_) groups_->filterBy({"V.WHO = :WHO"}, {{"WHO", clientKind()}});
        std::vector<std::pair<std::string, core::Variant>> binds;
        // The call fills binds while it builds the conditions, so it has to finish before both are
        // handed to the members.
        const std::vector<std::string> conditions = page().conditions(binds);
        if (members_) members_->filterBy(conditions, binds);
    };
}

// Defined in this file because the unique_ptr members need the full types of what they delete, and
// those are included here.
TPastledgerFrm::~TPastledgerFrm() = default;

// Without a module the folder is an empty string.
std::string TPastledgerFrm::moduleFolder() const {
    return module() ? module()->folder() : std::string();
}

// Builds the second tab: groups on one side of a splitter, the members of the current group on the
// other. The queries are created but not opened; clientTabChanged opens them when the tab is first
// used.
void TPastledgerFrm::buildGroupsTab() {
    auto* tab = new QWidget;
    tab->setObjectName("TabGroups");
    // The title is left empty here; SetTexts fills it by index, which relies on this being tab 1.
    pageControlClient_->addTab(tab, QString());
    auto* split = new QSplitter(tab);
    (new QVBoxLayout(tab))->addWidget(split);
    groupsQuery_ = CreateQuery("Q_Group");
    membersQuery_ = CreateQuery("Q_GroupItems");
    groups_ = std::make_unique<framework::MarkedList>(
        *this, *groupsQuery_,
        framework::ListSpec{
            .from = "(SELECT G.*, '[' || G.ID || '] ' || G.NAME AS CAPTION, 0 AS PREDCHECK FROM "
                    "&SHEMA.V_GROUP G) V",
            .columns = {{"CAPTION", &texts::rstrColGroup}},
            .hidden = {"ID", "WHO", "NAME", "PREDCHECK"},
            .orderBy = "ID",
            .marked = true,
            .hint = &texts::rstrClientGroupsTab,
            .queryName = "Q_Group"});
    groups_->grid()->setObjectName("DBGridGroup");
    // Every member of a group counts as marked.
    std::vector<std::string> memberHidden = {
        "ID",   "WHO",      "NAME",   "NAME_FOR_REPORT",       "IN_WORK",  "CLIENTTYPE",
        "OKPO", "ID_GROUP", "E_MAIL", framework::kRCheckField, "PREDCHECK"};
    // This list is not declared as marked: its query supplies '+' as RCHECK for each row, so a
    // member's mark cannot be changed by itself. Marking is done on the group.
    members_ = std::make_unique<framework::MarkedList>(
        *this, *membersQuery_,
        framework::ListSpec{.from = "(SELECT C.*, '[' || C.ID || '] ' || C.NAME AS CAPTION, "
                                    "'+' AS RCHECK, 0 AS PREDCHECK FROM &SHEMA.V_GRPCLIENT C) V",
                            .columns = {{"CAPTION", &texts::rstrColClient},
                                        {"DOGOVOR", &texts::rstrColContract},
                                        {"INN", &texts::rstrColInn},
                                        {"KPP", &texts::rstrColKpp}},
                            .hidden = memberHidden,
                            .orderBy = "ID",
                            .hint = &texts::rstrClientsTab,
                            .queryName = "Q_GroupItems"});
    members_->grid()->setObjectName("DBGridGroupItems");
    // Links the pairs ID to ID_GROUP and WHO to WHO: on group 5 with WHO 1 the member list holds
    // rows with ID_GROUP 5 and WHO 1. GetReportSource relies on this link when it walks the
    // groups.
    membersQuery_->setMasterSource(groupsQuery_, "ID;WHO", "ID_GROUP;WHO");
    groups_->countLabel()->hide();
    members_->countLabel()->hide();
    split->addWidget(groups_->grid());
    split->addWidget(members_->grid());
}

// Fills each report's page from the one table, in table order. Captions stay empty until SetTexts.
void TPastledgerFrm::buildParamPages() {
    for (int page = 0; page < kReportRows; ++page) {
        QGroupBox* box = reportPage(page);
        auto* column = new QVBoxLayout(box);
        if (page == kServiceTurnover) {
            auto* label = new QLabel(box);
            label->setObjectName("lblNoParams");
            column->addWidget(label);
        }
        for (const PageBox& b : kPageBoxes) {
            if (b.page != page) continue;
            auto* check = new QCheckBox(box);
            check->setObjectName(b.name);
            check->setChecked(b.on);
            column->addWidget(check);
        }
        // The stretch takes the spare height, so the boxes stay together at the top.
        column->addStretch(1);
    }
    // Its parent is the widget around the page control, so it stays in sight whichever page is
    // shown.
    auto* newPage = new QCheckBox(ParamPageControl()->parentWidget());
    newPage->setObjectName("CB_NewPage");
    // Stores the choice at once and tells the base, so the window follows the box before a report
    // is run.
    QObject::connect(newPage, &QCheckBox::toggled, this, [this](bool on) {
        FReportPerRecord = on;
        ReportPerRecordChanged();
    });
    // Added only when the surrounding layout is a box layout; with another kind the check box
    // exists but has no place in the layout.
    if (auto* box = qobject_cast<QBoxLayout*>(ParamPageControl()->parentWidget()->layout()))
        box->addWidget(newPage);
}

// Index 1 is the tab buildGroupsTab added after the client tab; putting a tab before it would
// break this test.
bool TPastledgerFrm::groupMode() const {
    return pageControlClient_->currentIndex() == 1;
}

// Turns the choice's position into the WHO value: position 0 (firms) gives 1, position 1 (private
// persons) gives 0. Whatever else chosen() returns counts as firms.
int TPastledgerFrm::clientKind() const {
    return page().chosen("WHOBox") == 1 ? 0 : 1;
}

// A name that matches no check box reads as unticked and raises no error, so a typing slip here
// shows only as an option that has no effect.
bool TPastledgerFrm::Checked(const char* name) const {
    const auto* check = findChild<QCheckBox*>(name);
    return check && check->isChecked();
}

void TPastledgerFrm::FillFuncAccessList() {
    // The one right: mailing reports; without it the settings offer no e-mail mode.
    AddAccessProc([this](bool on) {
        widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
        // A copy of the modes is changed, so nothing takes effect until setModeList hands it back.
        widgets::TModeList modes = frame.ModeList();
        if (on)
            modes.insert(widgets::TRepMode::rmdByEmail);
        else
            modes.erase(widgets::TRepMode::rmdByEmail);
        frame.setModeList(modes);
    });
}

void TPastledgerFrm::FormCreate() {
    ReportWindow::FormCreate();
    // Assigned after the base's own FormCreate so that this value is the one that stays. Both the
    // client and the group list have a CAPTION field.
    FNameFld = "CAPTION";
}

// Starts on the client tab. Setting an index that is already current emits no signal in Qt, so
// clientTabChanged is called directly to set up the data set in that case as well.
void TPastledgerFrm::FormShow() {
    ReportWindow::FormShow();
    pageControlClient_->setCurrentIndex(0);
    clientTabChanged();
}

void TPastledgerFrm::SetTexts() {
    ReportWindow::SetTexts();
    pageControlClient_->setTabText(0, qs(texts::rstrClientsTab));
    pageControlClient_->setTabText(1, qs(texts::rstrClientGroupsTab));
    groups_->applyTitles();
    members_->applyTitles();
    // The boxes are used without a null test: buildParamPages, called in the constructor, has made
    // one for each row of the table.
    for (const PageBox& b : kPageBoxes) {
        auto* check = findChild<QCheckBox*>(b.name);
        check->setText(qs(*b.caption));
        ExcludeFromTranslation(check);
    }
    if (auto* label = findChild<QLabel*>("lblNoParams")) {
        label->setText(qs(texts::rstrNoParams));
        ExcludeFromTranslation(label);
    }
    auto* newPage = findChild<QCheckBox*>("CB_NewPage");
    newPage->setText(qs(texts::rstrNewPage));
    ExcludeFromTranslation(newPage);
}

// An index outside 0 to kReportRows - 1 shows page 0. Panel5 is made visible after the base has
// switched pages; GetReportFileName looks at that visibility to choose its date.
void TPastledgerFrm::ShowParamPage(int index) {
    ReportWindow::ShowParamPage(index >= 0 && index < kReportRows ? index : 0);
    Panel5()->setVisible(true);
}

std::string TPastledgerFrm::GetEmptyCaption() {
    return "< " + textbank::text(texts::rstrNoClients) + " >";
}

// Brings the window in line with the open tab: which data set is current, which is master, and
// which controls make sense.
void TPastledgerFrm::clientTabChanged() {
    const bool groups = groupMode();
    if (groups) {
        // The group queries are opened on the first visit only, and only with a session. Without
        // one they stay closed, and the next switch to this tab tries again. The filters go in
        // before opening, so the first fetch is already narrowed.
        if (!groupsQuery_->active() && GetSessionQuietly()) {
            groups_->filterBy({"V.WHO = :WHO"}, {{"WHO", clientKind()}});
            groups_->open();
            std::vector<std::pair<std::string, core::Variant>> binds;
            members_->filterBy(page().conditions(binds), binds);
            members_->open();
        }
        // On this tab the members are the current data set and the groups their master; on the
        // client tab there is no master.
        SetMasterQuery(groupsQuery_);
        SetCurrentDataSet(membersQuery_);
    } else {
        SetMasterQuery(nullptr);
        SetCurrentDataSet(OraQuery1());
    }
    FMasterDetail = groups;
    // Splitting by group has no meaning for single clients, so on the client tab the box is
    // disabled and also unticked. It stays unticked when the user comes back.
    if (auto* withGroups = findChild<QCheckBox*>("chkWithGroupClient")) {
        withGroups->setEnabled(groups);
        if (!groups) withGroups->setChecked(false);
    }
    if (QPushButton* byGroup = page().button("SelectClientFromGroup")) byGroup->setEnabled(!groups);
    // Comes after the switch, since ApplyFilter works on whichever tab is current.
    ApplyFilter();
    UpdateTopPanel();
}

// On the client tab the base does the work. On the groups tab the selection is applied to the
// groups alone, and the member list follows the current group.
void TPastledgerFrm::ApplyFilter() {
    if (!groupMode()) {
        ReportWindow::ApplyFilter();
        return;
    }
    // The marked, unmarked or all groups; their members as the server filtered them.
    const std::string selection = GetSelectionFilter();
    groupsQuery_->setFilter(selection);
    // An empty selection means all groups, so filtering is switched off rather than run with an
    // empty condition.
    groupsQuery_->setFiltered(!selection.empty());
}

// On the groups tab the groups decide, not the members, whose '+' is constant and would make the
// answer yes for any non-empty group.
bool TPastledgerFrm::HasMarkedRecords() {
    if (!groupMode()) return ReportWindow::HasMarkedRecords();
    data::DataSet& groups = *groupsQuery_;
    if (!groups.active()) return false;
    const data::Field* mark = groups.findField(framework::kRCheckField);
    // Reads values by row number, so the cursor stays where it is and the member list is not
    // reloaded. Without an RCHECK field the loop does not run and the answer is no.
    for (int row = 0; mark && row < groups.recordCount(); ++row)
        if (groups.valueAt(row, mark->index()).toString() == "+") return true;
    return false;
}

// Copies the clients of a run into a new memory table with one fixed set of fields, whichever list
// they come from. The form owns the table: the returned pointer is valid until the next call
// replaces it. With no data set, or a closed or empty one, the result is an open table without
// rows, never null.
data::DataSet* TPastledgerFrm::GetReportSource(data::DataSet* dataSet, bool allRecords) {
    DS_TempReport = std::make_unique<data::MemTable>();
    DS_TempReport->setName("DS_TempReport");
    using F = data::FieldType;
    // The order here is the order of the values in appendRecord below; a field added or moved in
    // one place must be added or moved in the other.
    const data::FieldDef fields[] = {
        {"NAME", F::String, 120},    {"RCHECK", F::String, 1},
        {"CLIENTTYPE", F::Float},    {"Client_Full_Name", F::String, 255},
        {"INN", F::String, 30},      {"KPP", F::String, 30},
        {"PASPORT", F::String, 255}, {"ADRESS", F::String, 255},
        {"DOGOVOR", F::String, 100}, {"ID", F::Float},
        {"WHO", F::Float},           {"IN_WORK", F::Float},
        {"OKPO", F::String, 30},     {"NAME_FOR_REPORT", F::String, 512},
        {"E_MAIL", F::String, 255},  {"id_group", F::Float}};
    for (const data::FieldDef& f : fields) DS_TempReport->addFieldDef(f);
    DS_TempReport->open();
    if (!dataSet || !dataSet->active() || dataSet->isEmpty()) return DS_TempReport.get();
    auto append = [&](data::DataSet& client, double group) {
        // The two lists do not share all fields. One that is missing gives an empty string here
        // and a null in number, so the same code serves both.
        auto text = [&](const char* name) {
            const data::Field* f = client.findField(name);
            return core::Variant(f ? f->asString() : std::string());
        };
        auto number = [&](const char* name) {
            const data::Field* f = client.findField(name);
            return f && !f->isNull() ? core::Variant(f->asFloat()) : core::Variant();
        };
        const std::string id = client.fieldByName("ID").asString();
        // RCHECK is written as '+' whatever the source row holds. Client_Full_Name is built again
        // from ID and NAME, so ID 12 and NAME Alfa give "[12] Alfa", and an empty ID leaves it
        // empty.
        DS_TempReport->appendRecord(
            {text("NAME"), core::Variant("+"), number("CLIENTTYPE"),
             core::Variant(id.empty() ? std::string()
                                      : "[" + id + "] " + client.fieldByName("NAME").asString()),
             text("INN"), text("KPP"), text("PASPORT"), text("ADRESS"), text("DOGOVOR"),
             number("ID"), number("WHO"), number("IN_WORK"), text("OKPO"), text("NAME_FOR_REPORT"),
             text("E_MAIL"), core::Variant(group)});
    };
    // True when the run takes clients singly: a report per client, the current record only, or a
    // call for one record. In that case the groups are not walked, even on the groups tab.
    const bool oneRecord =
        IsReportPerRecord() || ReportSettings1()->frame()->UseCurrentRecord() || !allRecords;
    if (!groupMode() || oneRecord) {
        // One record means the row the cursor is on, so the caller must have placed it. The group
        // is 0, which stands for no group in this table.
        if (!allRecords) {
            append(*dataSet, 0);
        } else {
            // Puts the cursor back after the walk, so the user's current row does not change.
            data::CursorKeeper keep(*dataSet);
            for (dataSet->first(); !dataSet->eof(); dataSet->next()) append(*dataSet, 0);
        }
    } else {
        // Every member of every group the run sees, carrying its group.
        data::CursorKeeper keep(*groupsQuery_);
        // Each step to another group makes the linked member query show that group's members, so
        // the inner loop needs no filter of its own. Groups with 3 and 2 members give 5 rows; a
        // client in both appears twice, with a different id_group.
        for (groupsQuery_->first(); !groupsQuery_->eof(); groupsQuery_->next()) {
            const double group = groupsQuery_->fieldByName("ID").asFloat();
            for (membersQuery_->first(); !membersQuery_->eof(); membersQuery_->next())
                append(*membersQuery_, group);
        }
    }
    // Appending leaves the cursor on the last row, so it is moved to the start for the reader.
    DS_TempReport->first();
    return DS_TempReport.get();
}

// Takes the flag from the check box again for each run, so the box has the last word over anything
// that set the flag in between.
bool TPastledgerFrm::RunReport(framework::TRepCaptionItem& item, int index, int count) {
    FReportPerRecord = Checked("CB_NewPage");
    return ReportWindow::RunReport(item, index, count);
}

// Ignores the last argument it receives and passes true to the base.
bool TPastledgerFrm::RunReportMD(framework::TRepCaptionItem& item, int index, int count, bool) {
    FReportPerRecord = Checked("CB_NewPage");
    return ReportWindow::RunReportMD(item, index, count, true);
}

// Creates the data module for the item's page, copies the options from the check boxes and returns
// the prepared report. The arguments are gathered first, so the table in FReportSource must be
// filled before this is called.
framework::ReportRef TPastledgerFrm::FormReport(const framework::TRepCaptionItem& item) {
    const ArchiveArgs args{GetSession(), GetShema(), FReportSource, moduleFolder(), clientKind()};
    TBaseArchivesTrnDM* dm = nullptr;
    switch (item.PageIndex) {
        case kServiceTurnover:
            dm = framework::TQMVBaseDM::Create<TdmTurnoverServiceClient>(nullptr, args);
            break;
        case kCardTurnover: {
            // Kept in a variable of its own type while the options are set, because they belong to
            // this class and not to the base that dm points to.
            auto* cards = framework::TQMVBaseDM::Create<TdmTurnoverCard>(nullptr, args);
            cards->ClientNewPage = Checked("CB_ClientNewPage");
            cards->Detail = Checked("CB_Detail");
            cards->CardsNotTrn = Checked("CB_CardsNotTrn");
            cards->ClientItog = Checked("CB_ClientItog");
            cards->CashSrvItog = Checked("CB_CashSRVItog");
            cards->OnlyAmount = Checked("CheckBoxOnlyAmount");
            cards->ZeroDiscount = Checked("CheckBoxZeroDiscount");
            cards->CashSort = Checked("CB_CashSort");
            cards->PosAddress = Checked("chbPOSADDRESS");
            cards->ServiceSummary = Checked("chbServiceSummary");
            dm = cards;
            break;
        }
        case kClientTotals: {
            auto* totals = framework::TQMVBaseDM::Create<TArcClientItogReportDM>(nullptr, args);
            totals->TotalOnly = Checked("chkTotalOnly");
            totals->UseIncomes = Checked("chkUseIncomes");
            totals->UseRealization = Checked("chkUseRealization");
            totals->UseInRemainder = Checked("chkUseInRemainder");
            totals->PlusSelect = Checked("chkPlusSelectRemainder");
            // Needs the groups tab as well as the tick, because on the client tab the rows carry
            // group 0 and there is nothing to split by.
            totals->WithGroups = groupMode() && Checked("chkWithGroupClient");
            dm = totals;
            break;
        }
        default:
            // A page without a report gives an empty reference, and no data module has been
            // created by then.
            return {};
    }
    // The reference frees the data module when anything below fails.
    framework::ReportRef report(dm->reportInterface());
    std::string title = item.Caption;
    // The kind is added when one report covers several clients: "Client totals" becomes "Client
    // totals (" plus the word for firms or private persons plus ")". A report per client keeps its
    // caption.
    if (!IsReportPerRecord())
        title +=
            " (" +
            textbank::text(clientKind() == 1 ? texts::rrstrFirms : texts::rrstrPrivatePersons) +
            ")";
    report->SetTitle(title);
    report->SetPeriod(GetDateBegin(), GetDateEnd());
    dm->UseCurrentRecord = ReportSettings1()->frame()->UseCurrentRecord();
    // Comes last, so that the title, the period and the options are in place when the report is
    // prepared.
    report->PrepareReport();
    return report;
}

// folder [/ client] / [yyyy-mm-dd_] [client_] name: the client's word (its contract, or its
// name) and its folder made one safe name each by the kit's one cleaning; a client whose name
// gives no folder is refused rather than saved beside the others.
std::string TPastledgerFrm::GetReportFileName(int index) {
    // The base's path is taken apart here; its folder may be extended and its file name gets a
    // prefix, but the name itself, extension included, is kept.
    const std::filesystem::path base(ReportWindow::GetReportFileName(index));
    std::filesystem::path folder = base.parent_path();
    // The settings object owns the file: kept while the file is used.
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    ini::IniFile& ini = local.GetSettingsIniFile();
    const bool byName = ini.readInteger("FACT_AUTOSAVE", "AmntRepName", 0) != 0;
    // The client's own folder is for saved files, so it is left out when reports go by e-mail.
    const bool addName = ini.readBool("FACT_AUTOSAVE", "AddNameToPath", false) &&
                         !ReportSettings1()->GetByEmailMode();
    const bool withDate = ini.readBool("FACT_AUTOSAVE", "UseData", true);
    std::string prefix;
    // Does two separate jobs for one client row: it extends the folder when addName is on, and
    // sets the name prefix when named is true. It is called at most once per file name, because
    // each call adds a level to the folder.
    auto clientOf = [&](data::DataSet& d, bool named) {
        const std::string name = d.fieldByName("NAME").asString();
        if (addName) {
            const std::string sub = framework::fileNamePart(name);
            if (sub.empty())
                throw core::Error(core::ErrorCategory::Input,
                                  textbank::format(texts::rstrNoFolderName, {name}));
            folder /= sub;
            // Made now; a folder that cannot be made lists the report as not saved.
            std::error_code ignored;
            std::filesystem::create_directories(folder, ignored);
        }
        if (named) prefix = byName ? name : d.fieldByName("DOGOVOR").asString();
    };
    data::DataSet* ds = CurrentDataSet();
    const bool any = ds && ds->active() && !ds->isEmpty();
    // The cases are tried in this order. A report per client puts the client in both folder and
    // name; the current record alone affects the folder only; otherwise the marks on the client
    // tab decide. With no rows, or on the groups tab without the first two modes, the name carries
    // no client.
    if (IsReportPerRecord()) {
        if (any) clientOf(*ds, true);
    } else if (ReportSettings1()->frame()->UseCurrentRecord()) {
        if (any) clientOf(*ds, false);
    } else if (!groupMode() && any) {
        // One marked client names the file; more or fewer leave it out.
        const data::Field* mark = ds->findField(framework::kRCheckField);
        int marked = 0, at = 0;
        // Counts the marks without moving the cursor. The variable at holds the last marked row,
        // which is the right one because it is used only when the count is exactly 1.
        for (int r = 0; mark && r < ds->recordCount(); ++r)
            if (ds->valueAt(r, mark->index()).toString() == "+") {
                ++marked;
                at = r;
            }
        if (marked == 1) {
            data::CursorKeeper keep(*ds);
            // Rows are counted from 0 and record numbers from 1, so row 4 is record 5.
            ds->setRecNo(at + 1);
            clientOf(*ds, true);
        }
    }
    std::string file;
    if (withDate) {
        // With the period panel in sight the file is dated by the end of the period, otherwise by
        // today.
        const core::DateTime date = Panel5()->isVisible() ? GetDateEnd() : core::DateTime::today();
        file += core::FormatDateTime("yyyy-mm-dd", date, core::FormatSettings::ruRU()) + "_";
    }
    // The prefix is cleaned before use, and an empty result adds nothing, not even the underscore.
    // With a date, the contract A12 and the base name R.xls, the file becomes yyyy-mm-dd_A12_R.xls
    // if the cleaning leaves A12 as it is.
    if (const std::string part = framework::fileNamePart(prefix); !part.empty()) file += part + "_";
    return (folder / (file + base.filename().string())).string();
}

}  // namespace pastledger
