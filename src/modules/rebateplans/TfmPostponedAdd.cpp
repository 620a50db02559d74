/*
 * Lets the user mark clients or client groups and then either shows the history of their postponed
 * top-ups or forms new ones. The constructor joins the client list, the group tab and the controls
 * of two report rows, and FormShow sets the starting dates and applies the forming right.
 * GetReportSource copies the chosen clients into DS_TempReport, and FormReport branches on the
 * row's page index. Forming can go on to history() for the time span in which it ran. The current
 * tab decides through groupMode() whether filtering, marking and the source work on clients or on
 * groups.
 */
#include "TfmPostponedAdd.h"

#include "PostponedTopUps.h"
#include "RebateplansTexts.h"

#include "modules/clientbook/ClientListReports.h"

#include "framework/ClientGroupTab.h"
#include "framework/MarkedList.h"
#include "framework/QueryDataSet.h"
#include "framework/ReportFileName.h"
#include "framework/TQMVBaseDM.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TReportSettings.h"
#include "widgets/TSettingsFrame.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/QtText.h"

#include "ini/IniFile.h"
#include "settings/LocalSettings.h"

#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "data/MemTable.h"

#include "core/DateTime.h"
#include "core/Format.h"
#include "core/FormatSettings.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <filesystem>

namespace rebateplans {

namespace {

// Both numbers serve as the argument of reportPage(), as the page index tested in FormReport and
// as the object index tested in FormShow, so they must stay equal to the numbering of the report
// rows.
constexpr int kHistoryRow = 0;
constexpr int kFormingRow = 1;

// Hidden does not mean unused: GetReportSource copies ID, WHO, NAME, IN_WORK, OKPO and
// NAME_FOR_REPORT by name, and GetReportFileName reads NAME.
const std::vector<std::string> kClientHidden = {
    "ID", "WHO", "NAME", "IN_WORK", "OKPO", "ROWID_QUERY", "NAME_FOR_REPORT", "CLIENTTYPE"};

// Shared by the client list and the group members, so both grids show the same columns.
// CLIENT_FULL_NAME is not a column of the view but is put together in clientSource().
std::vector<framework::ListColumn> clientColumns() {
    return {{"CLIENT_FULL_NAME", &texts::rstrColClientCaption},
            {"INN", &texts::rstrColInn},
            {"PASPORT", &texts::rstrColInfo},
            {"ADRESS", &texts::rstrColAddress},
            {"DOGOVOR", &texts::rstrColContract},
            {"E_MAIL", &texts::rstrColEmail}};
}

// The subquery must keep the alias V, because the filter conditions are written against it. The
// extra text lands in the middle of the column list and so has to end with a comma. Client 15
// named Alfa gets the full name "[15] Alfa".
std::string clientSource(const char* view, const char* extra = "") {
    return std::string(
               "(SELECT C.ID, C.WHO, C.NAME, C.NAME_FOR_REPORT, C.CLIENTTYPE, C.IN_WORK, ") +
           extra +
           "C.INN, C.OKPO, C.PASPORT, C.ADRESS, C.DOGOVOR, C.E_MAIL, C.ROWID_QUERY,\n"
           "        '[' || C.ID || '] ' || C.NAME AS CLIENT_FULL_NAME\n"
           "   FROM &SHEMA." +
           view + " C) V";
}

framework::ListSpec clientList() {
    // The firm types narrow only the firms; none ticked leaves no firm.
    const framework::ListFilter types = framework::firmTypeFilter("WHOBox", 0);
    // The order of the WHOBox choices is a contract with clientKind(), which reads choice 1 as
    // private persons. Both boxes start at choice 0, so the window opens on firms in work; the
    // third state choice carries no condition and lets both states through.
    return {.from = clientSource("V_BGLCLIENT"),
            .columns = clientColumns(),
            .hidden = kClientHidden,
            .orderBy = "ID",
            .marked = true,
            .hint = &texts::rstrPageClients,
            .queryName = "OraQuery1",
            .markingButtons = true,
            .filters = {{.name = "WHOBox",
                         .caption = &texts::rstrClientKinds,
                         .choices = {{&texts::rstrFirms, "V.WHO = :WHO", {{"WHO", 1}}},
                                     {&texts::rstrPersons, "V.WHO = :WHO", {{"WHO", 0}}}},
                         .chosen = 0},
                        {.name = "InWorkBox",
                         .caption = &texts::rstrClientState,
                         .choices = {{&texts::rstrInWork, "V.IN_WORK = 1"},
                                     {&texts::rstrNotInWork, "V.IN_WORK = 0"},
                                     {&texts::rstrAllKinds}},
                         .chosen = 0},
                        types}};
}

}  // namespace

// Puts the name together from left to right: folder, client folder, date, prefix, base name. With
// base "out/History.xls", name "Alfa", a client folder, a prefix by name and no date the result is
// "out/Alfa/Alfa_History.xls".
std::string postponedFileName(const PostponedFileName& parts) {
    const std::filesystem::path base(parts.base);
    std::filesystem::path folder = base.parent_path();
    // The folder takes the client's name even when the prefix is set to be the contract, and it
    // needs one naming client; without one the file stays in the base folder.
    if (parts.named && parts.folderPerClient) folder /= framework::safePathComponent(parts.name);
    std::string file;
    // Year, month, day in this order make the files of one folder sort by date.
    if (parts.withDate)
        file += core::FormatDateTime("yyyy-mm-dd", parts.date, core::FormatSettings::ruRU()) + "_";
    // A run without a naming client also ends up here with an empty prefix, so with no date
    // "History.xls" becomes "_History.xls", while a contract of one blank leaves "History.xls".
    // The empty text is kept away from safePathComponent().
    const std::string prefix =
        parts.prefixed ? (parts.byContract ? parts.contract : parts.name) : std::string();
    // An empty prefix still leaves its "_"; a lone blank leaves nothing.
    if (prefix != " ")
        file += (prefix.empty() ? std::string() : framework::safePathComponent(prefix)) + "_";
    return (folder / (file + base.filename().string())).string();
}

TfmPostponed_Add::TfmPostponed_Add(const framework::FormArgs& args)
    : ReportWindow(args, {1000, 640}, clientList()) {
    setObjectName("fmPostponed_Add");
    pgcClients_ = listTabs();
    pgcClients_->setObjectName("PageControlClient");
    // The members take over the hidden client columns and add the two that exist in their own
    // source, the group link and the constant mark.
    std::vector<std::string> memberHidden = kClientHidden;
    memberHidden.push_back("ID_GROUP");
    memberHidden.push_back(framework::kRCheckField);  // the members of a group are taken whole
    // Needs pgcClients_, which it is given as the tab widget to work in. The member source
    // supplies '+' as RCHECK for each row, so no member carries a mark of its own to be set.
    groupTab_ = std::make_unique<framework::ClientGroupTab>(
        *this, *pgcClients_,
        framework::ClientGroupTabSpec{
            .tabName = "TabGroups",
            .groupsQuery = "Q_Group",
            .membersQuery = "Q_GroupItems",
            .groups = {.from = "(SELECT G.*, '[' || G.ID || '] ' || G.NAME AS GROUP_FULL_NAME "
                               "FROM &SHEMA.V_GROUP G) V",
                       .columns = {{"GROUP_FULL_NAME", &texts::rstrColGroupCaption}},
                       .hidden = {"ID", "WHO", "NAME"},
                       .orderBy = "NAME",
                       .marked = true,
                       .hint = &texts::rstrPageGroups},
            .members = {.from = clientSource("V_GRPCLIENT", "C.ID_GROUP, '+' AS RCHECK, "),
                        .columns = clientColumns(),
                        .hidden = memberHidden,
                        .orderBy = "ID",
                        .hint = &texts::rstrPageClients}});
    // Connected after groupTab_ is made, because clientTabChanged() uses it without a test.
    QObject::connect(pgcClients_, &QTabWidget::currentChanged, this, [this](int) {
        runAction("fmPostponed_Add.PageControlClientChange", [this] { clientTabChanged(); });
    });
    // A filter change on the client page can switch between firms and persons, so the group tab is
    // narrowed again with the new kind.
    page().onFiltered = [this] { groupTab_->narrow(clientKind(), page()); };
    page().addGroupMarkingButton("actSelectClientFromGroup", [this] { return clientKind(); });
    buildPages();
}

TfmPostponed_Add::~TfmPostponed_Add() = default;

// The controls are created without captions. SetTexts() finds them by the object names given here,
// so a renamed control would stay blank.
void TfmPostponed_Add::buildPages() {
    // Row 0: the statuses and the deadline.
    if (QGroupBox* page0 = reportPage(kHistoryRow)) {
        auto* column = new QVBoxLayout(page0);
        const char* names[4] = {"chboxGenerateST", "chboxSendST", "chboxRealizedST",
                                "chboxReturnedST"};
        // The positions in status_ are read by number in history(): 0 generated, 1 sent, 2
        // realized, 3 returned. All four start ticked, so the first history leaves out no status.
        for (int i = 0; i < 4; ++i) {
            status_[i] = new QCheckBox(page0);
            status_[i]->setObjectName(names[i]);
            status_[i]->setChecked(true);
            column->addWidget(status_[i]);
        }
        const char* deadlines[3] = {"rbtnAllST", "rbtnOkDeadlineST", "rbtnEndDeadLineST"};
        auto* group = new QButtonGroup(page0);
        // The position is the meaning here as well: 0 takes all deadlines, 1 and 2 are the values
        // history() hands on as the deadline filter.
        for (int i = 0; i < 3; ++i) {
            deadline_[i] = new QRadioButton(page0);
            deadline_[i]->setObjectName(deadlines[i]);
            group->addButton(deadline_[i], i);
            column->addWidget(deadline_[i]);
        }
        deadline_[0]->setChecked(true);
        column->addStretch(1);
    }
    // Row 1: the realisation period and the history after it.
    if (QGroupBox* page1 = reportPage(kFormingRow)) {
        auto* column = new QVBoxLayout(page1);
        auto* title = new QLabel(page1);
        title->setObjectName("lblPeriodOP");
        column->addWidget(title);
        auto* row = new QHBoxLayout;
        DTSel1_ = new QDateEdit(page1);
        DTSel1_->setObjectName("DTSel1");
        DTSel2_ = new QDateEdit(page1);
        DTSel2_->setObjectName("DTSel2");
        for (QDateEdit* d : {DTSel1_, DTSel2_}) {
            d->setCalendarPopup(true);
            d->setDisplayFormat("dd.MM.yyyy");
            row->addWidget(d);
        }
        column->addLayout(row);
        CB_ViewOP_ = new QCheckBox(page1);
        CB_ViewOP_->setObjectName("CB_ViewOP");
        column->addWidget(CB_ViewOP_);
        column->addStretch(1);
    }
    // Its parent is the widget around the parameter pages, not one of the pages, so the box stays
    // in view for both rows.
    auto* newPage = new QCheckBox(ParamPageControl()->parentWidget());
    newPage->setObjectName("CB_NewPage");
    // clicked, unlike toggled, is not emitted by setChecked(), so the mode changes here on a
    // user's action and not when code sets the box.
    QObject::connect(newPage, &QCheckBox::clicked, this, [this, newPage] {
        runAction("fmPostponed_Add.CB_NewPageClick",
                  [this, newPage] { SetReportPerRecord(newPage->isChecked()); });
    });
    if (auto* box = qobject_cast<QBoxLayout*>(ParamPageControl()->parentWidget()->layout()))
        box->addWidget(newPage);
}

void TfmPostponed_Add::FillFuncAccessList() {
    // The service's one right: forming.
    AddAccessProc([this](bool on) {
        // The right is handed to the client page and also remembered, because the report entries
        // are enabled later, in FormShow.
        page().enableRight(1, on);
        formingAllowed_ = on;
    });
}

// The realisation period starts as today and the five days after it, set before the base class
// shows the form.
void TfmPostponed_Add::FormShow() {
    const QDate today = widgets::toQDateTime(core::DateTime::today()).date();
    DTSel1_->setDate(today);
    DTSel2_->setDate(today.addDays(5));
    ReportWindow::FormShow();
    pgcClients_->setCurrentIndex(0);
    // Set by hand along with the first tab: setCurrentIndex(0) emits no currentChanged when tab 0
    // is already current, and then clientTabChanged() would not run to do it.
    FMasterDetail = false;
    FNameFld = "CLIENT_FULL_NAME";
    // Forming is listed for everybody the row is granted to, but chosen only with the right.
    for (int i = 0; i < ReportCount(); ++i)
        if (const framework::TReportObject* o = ReportObject(i); o && o->Index == kFormingRow) {
            // Forming writes: its entry stands out in red and bold.
            QListWidgetItem* entry = RepItemBox()->item(i);
            QFont bold = entry->font();
            bold.setBold(true);
            entry->setFont(bold);
            entry->setForeground(Qt::red);
            // Without the right the entry stays visible but disabled, and a tick it may already
            // have is taken off, so that forming does not stay among the chosen reports.
            SetReportEnabled(i, formingAllowed_);
            if (!formingAllowed_) SetReportChecked(i, false);
        }
}

// The window's own captions are set after the base class has set its texts, and each control is
// then excluded from translation.
void TfmPostponed_Add::SetTexts() {
    ReportWindow::SetTexts();
    pgcClients_->setTabText(0, textbank::qs(texts::rstrPageClients));
    groupTab_->applyTexts();
    const std::pair<const char*, const textbank::NamedText*> captions[] = {
        {"CB_NewPage", &texts::rstrNewPage},
        {"chboxGenerateST", &texts::rstrGeneratedST},
        {"chboxSendST", &texts::rstrSendST},
        {"chboxRealizedST", &texts::rstrRealizedST},
        {"chboxReturnedST", &texts::rstrReturnedST},
        {"rbtnAllST", &texts::rstrAllST},
        {"rbtnOkDeadlineST", &texts::rstrOkDeadlineST},
        {"rbtnEndDeadLineST", &texts::rstrEndDeadLineST},
        {"CB_ViewOP", &texts::rstrViewOP}};
    // QAbstractButton covers the check boxes and the radio buttons in one search. A name that is
    // not found, as when its page was not built, is skipped.
    for (auto [name, caption] : captions)
        if (auto* b = findChild<QAbstractButton*>(name)) {
            b->setText(textbank::qs(*caption));
            ExcludeFromTranslation(b);
        }
    if (auto* l = findChild<QLabel*>("lblPeriodOP")) {
        l->setText(textbank::qs(texts::rstrPeriodOP));
        ExcludeFromTranslation(l);
    }
}

// False as long as groupTab_ does not exist, so a call during construction is answered for the
// plain client list.
bool TfmPostponed_Add::groupMode() const {
    return groupTab_ && groupTab_->isCurrent();
}

// Box index and kind code run in opposite directions: choice 1 gives 0 (persons), choice 0 gives 1
// (firms). A choice other than 1 counts as firms.
int TfmPostponed_Add::clientKind() const {
    return page().chosen("WHOBox") == 1 ? 0 : 1;
}

// follow() reports whether the group tab is now the current one, and the master-detail flag takes
// that answer. The button that marks clients from a group is disabled there, since it works on the
// client list. Filter and top panel come last, when the mode is settled.
void TfmPostponed_Add::clientTabChanged() {
    const bool groups = groupTab_->follow(*OraQuery1(), clientKind(), page());
    FMasterDetail = groups;
    if (auto* b = findChild<QPushButton*>("actSelectClientFromGroup")) b->setEnabled(!groups);
    ApplyFilter();
    UpdateTopPanel();
}

// The same selection filter goes to the groups in group mode; the client list is then left as it
// is.
void TfmPostponed_Add::ApplyFilter() {
    if (!groupMode()) {
        ReportWindow::ApplyFilter();
        return;
    }
    groupTab_->filterGroups(GetSelectionFilter());
}

// Must look at the list the run takes its clients from; marks in the client list do not count
// while the group tab is current.
bool TfmPostponed_Add::HasMarkedRecords() {
    return groupMode() ? groupTab_->hasMarkedGroups() : ReportWindow::HasMarkedRecords();
}

// The window owns the returned set, and each call replaces it, so a pointer from an earlier call
// is dead after the next one.
data::DataSet* TfmPostponed_Add::GetReportSource(data::DataSet* dataSet, bool allRecords) {
    DS_TempReport = std::make_unique<data::MemTable>();
    DS_TempReport->setName("DS_TempReport");
    using F = data::FieldType;
    // appendRecord() below fills the fields by position, so this order and the order of its values
    // must be changed together.
    const data::FieldDef fields[] = {{"RCHECK", F::String, 1},
                                     {"Client_Full_Name", F::String, 100},
                                     {"INN", F::String, 30},
                                     {"PASPORT", F::String, 100},
                                     {"ADRESS", F::String, 100},
                                     {"DOGOVOR", F::String, 40},
                                     {"ID", F::Float},
                                     {"NAME", F::String, 40},
                                     {"WHO", F::Float},
                                     {"IN_WORK", F::Float},
                                     {"OKPO", F::String, 10},
                                     {"ID_GROUP", F::Float},
                                     {"NAME_FOR_REPORT", F::String, 500}};
    for (const data::FieldDef& f : fields) DS_TempReport->addFieldDef(f);
    DS_TempReport->open();
    framework::QueryDataSet& groups = groupTab_->groupsQuery();
    framework::QueryDataSet& members = groupTab_->membersQuery();
    auto append = [&](data::DataSet& client, double group) {
        // A column the source lacks becomes a null value instead of an error, so sources with
        // different columns can be copied by the same code.
        auto value = [&](const char* name) {
            const data::Field* f = client.findField(name);
            return f ? f->value() : core::Variant();
        };
        DS_TempReport->appendRecord(
            {core::Variant("+"), value("CLIENT_FULL_NAME"), value("INN"), value("PASPORT"),
             value("ADRESS"), value("DOGOVOR"), value("ID"), value("NAME"), value("WHO"),
             value("IN_WORK"), value("OKPO"), core::Variant(group), value("NAME_FOR_REPORT")});
    };
    // A report per record, the current record and the plain client list take their rows from the
    // given data set; what remains is a group run, which takes whole groups.
    const bool oneByOne =
        IsReportPerRecord() || ReportSettings1()->frame()->UseCurrentRecord() || !groupMode();
    if (oneByOne) {
        if (dataSet && dataSet->active() && !dataSet->isEmpty()) {
            // Rows taken in group mode carry the id of the current group, and those from the
            // client list carry 0.
            const double group = groupMode() && groups.active() && !groups.isEmpty()
                                     ? groups.fieldByName("ID").asFloat()
                                     : 0.0;
            if (allRecords) {
                data::CursorKeeper keep(*dataSet);
                for (dataSet->first(); !dataSet->eof(); dataSet->next()) append(*dataSet, group);
            } else {
                append(*dataSet, group);
            }
        }
    } else if (groups.active()) {
        // Every member of every group the run sees (the run narrows them to the marked ones).
        data::CursorKeeper keep(groups);
        // The members are read again for each group the cursor stops at. A client belonging to two
        // groups is appended twice, with a different ID_GROUP each time, because nothing here
        // removes duplicates.
        for (groups.first(); !groups.eof(); groups.next()) {
            const double group = groups.fieldByName("ID").asFloat();
            for (members.first(); !members.eof(); members.next()) append(members, group);
        }
    }
    DS_TempReport->first();
    return DS_TempReport.get();
}

// The caller's last argument is dropped and true is passed on in its place, so each run in this
// window goes per detail.
bool TfmPostponed_Add::RunReportMD(framework::TRepCaptionItem& item, int index, int count, bool) {
    return ReportWindow::RunReportMD(item, index, count, true);
}

// Makes the history report for both rows: row 0 passes the window's period, forming passes the
// moments around its own run. All settings have to be in place before PrepareReport().
framework::ReportRef TfmPostponed_Add::history(const framework::TRepCaptionItem& item,
                                               core::DateTime begin, core::DateTime end) {
    auto* dm = framework::TQMVBaseDM::Create<clientbook::TEXLSleppingTask>(
        nullptr, GetSession(), GetShema(), FReportSource,
        module() ? module()->folder() : std::string());
    framework::ReportRef report(dm->reportInterface());
    dm->ShowGenerated = status_[0]->isChecked();
    dm->ShowSent = status_[1]->isChecked();
    dm->ShowRealized = status_[2]->isChecked();
    dm->ShowReturned = status_[3]->isChecked();
    // Fixed for this window: the shared report is asked for top-ups and not for debits.
    dm->ShowReplenishments = true;
    dm->ShowDebits = false;
    // The radio buttons exclude one another, so the third gives 2, the second 1 and the first 0.
    dm->DeadlineFilter = deadline_[2]->isChecked() ? 2 : deadline_[1]->isChecked() ? 1 : 0;
    dm->ClientKind = clientKind();
    // The caption is a fallback for a report without a title of its own; this is how the changed
    // caption from FormReport can get in.
    if (dm->GetTitle().empty()) dm->SetTitle(item.Caption);
    dm->SetPeriod(begin, end);
    dm->UseCurrentRecord = ReportSettings1()->frame()->UseCurrentRecord();
    dm->PrepareReport();
    return report;
}

framework::ReportRef TfmPostponed_Add::FormReport(const framework::TRepCaptionItem& item) {
    if (item.PageIndex == kHistoryRow) return history(item, GetDateBegin(), GetDateEnd());
    if (item.PageIndex != kFormingRow) {
        ShowMsgKind(textbank::format(texts::rstr_rep_not_reliaz, {item.Caption}),
                    framework::MessageKind::Confirmation);
        return {};
    }
    // Both dates become the start of their day, so choosing the same day twice passes the check
    // below.
    const core::DateTime from = widgets::fromQDateTime(DTSel1_->date().startOfDay());
    const core::DateTime to = widgets::fromQDateTime(DTSel2_->date().startOfDay());
    if (to < from) {
        ShowMsg(textbank::text(texts::rstr_msg_DateBeginMustBigestDateEnd),
                textbank::text(texts::rstr_msg_ErrorParamOfReport), framework::MessageKind::Error);
        // The focus goes to the first date for correction. The user has just been shown the error,
        // so the flag for the notice about an uncreated report is set before leaving empty-handed.
        DTSel1_->setFocus();
        FSuppressNotCreated = true;
        return {};
    }
    TopUpRequest request;
    request.clients = FReportSource;
    request.who = clientKind();
    request.begin = GetDateBegin();
    request.end = GetDateEnd();
    request.realisationBegin = from;
    request.realisationEnd = to;
    // When one client is handled at a time, the request carries the client's full name as caption;
    // a run over several leaves the caption at its default.
    const bool one = IsReportPerRecord() || ReportSettings1()->frame()->UseCurrentRecord();
    if (one && FReportSource && !FReportSource->isEmpty())
        request.caption = FReportSource->fieldByName("Client_Full_Name").asString();
    // Taken right before forming, with its partner right after. Together they are the period given
    // to history(), which limits it to what was formed in between.
    const core::DateTime started = core::DateTime::now();
    // A false result ends up as a line among the rows without data, not as an error box.
    if (!FormPostponedTopUps(this, GetSession(), GetShema(), request)) {
        AddResultLine(FNoDataLines, item, textbank::text(texts::rstr_NoCompensation));
        FSuppressNotCreated = true;
        return {};
    }
    const core::DateTime finished = core::DateTime::now();
    // Success without the tick also returns no report, which is the expected outcome here, so the
    // flag is set for it; with the tick a history report does follow.
    FSuppressNotCreated = !CB_ViewOP_->isChecked();
    if (!CB_ViewOP_->isChecked()) return {};
    // The caption is changed on a copy, so the caller's item keeps its own.
    framework::TRepCaptionItem titled = item;
    titled.Caption = textbank::text(texts::rstr_ClientsDR);
    return history(titled, started, finished);
}

// Gathers the settings and looks for the one client who may name the file; postponedFileName()
// then does the joining.
std::string TfmPostponed_Add::GetReportFileName(int index) {
    PostponedFileName parts;
    parts.base = ReportWindow::GetReportFileName(index);
    ini::IniFile& ini = settings::LocalSettings::forCurrentProgram().GetSettingsIniFile();
    // 0, which is also the default, names by contract; another number names by client name.
    parts.byContract = ini.readInteger("FACT_AUTOSAVE", "AmntRepName", 0) == 0;
    // The client folder is left out when the report goes by e-mail, whatever the setting says.
    parts.folderPerClient = ini.readBool("FACT_AUTOSAVE", "AddNameToPath", false) &&
                            !ReportSettings1()->GetByEmailMode();
    parts.withDate = ini.readBool("FACT_AUTOSAVE", "UseData", true);
    // The end of the period dates the file while its panel is visible, otherwise today does.
    parts.date = Panel5() && Panel5()->isVisible() ? GetDateEnd() : core::DateTime::today();
    data::DataSet* ds = CurrentDataSet();
    const bool any = ds && ds->active() && !ds->isEmpty();
    // Reads the record the cursor stands on, so the caller has to place it on the naming client
    // first.
    auto take = [&](data::DataSet& d, bool prefixed) {
        parts.name = d.fieldByName("NAME").asString();
        parts.contract = d.fieldByName("DOGOVOR").asString();
        parts.named = true;
        parts.prefixed = prefixed;
    };
    // The current record gives the client folder but no prefix, while a run per record gives both.
    // In group mode without either, the file stays unnamed.
    if (ReportSettings1()->frame()->UseCurrentRecord()) {
        if (any) take(*ds, false);
    } else if (IsReportPerRecord()) {
        if (any) take(*ds, true);
    } else if (!groupMode() && any) {
        // One marked client names the file; more or fewer leave the prefix empty.
        const data::Field* mark = ds->findField(framework::kRCheckField);
        int marked = 0, at = 0;
        // Rows are read by number, so counting does not move the cursor. Without a mark column the
        // loop does not start and no client is found.
        for (int r = 0; mark && r < ds->recordCount(); ++r)
            if (ds->valueAt(r, mark->index()).toString() == "+") {
                ++marked;
                at = r;
            }
        if (marked == 1) {
            // Rows count from 0 but record numbers from 1: a mark found in row 4 is record 5.
            ds->setRecNo(at + 1);
            take(*ds, true);
        }
    }
    return postponedFileName(parts);
}

}  // namespace rebateplans
