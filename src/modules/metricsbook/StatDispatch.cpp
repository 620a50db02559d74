// The dispatcher of the statistical reports window: per report index, what the window does
// before the report is made and how it makes it with the options of its page.

#include "MetricsbookTexts.h"
#include "StatCardWithoutTrnReport.h"
#include "StatCatalogue.h"
#include "StatCategoryReport.h"
#include "StatDebtorReports.h"
#include "StatListReports.h"
#include "StatProblemReports.h"
#include "StatQuestionReports.h"
#include "StatReports.h"
#include "StatTransitReports.h"
#include "StatTrnReports.h"
#include "TStatInfo_OC.h"
#include "TfrmFormQuestion.h"

#include "framework/QueryDataSet.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"
#include "widgets/TNumberEdit.h"
#include "widgets/TScrollDateTime.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "db/Package.h"
#include "db/Query.h"

#include "core/TDBItem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <functional>
#include <map>

namespace metricsbook {

namespace {

using Maker = std::function<TEXLBaseStatInfoReportDM*(TStatInfo_OC&, const StatArgs&)>;

// The module is created without an owner. FormReport takes a reference to it right after the maker
// returns, and that reference decides how long it lives.
template <class T>
T* make(const StatArgs& a) {
    return framework::TQMVBaseDM::Create<T>(nullptr, a);
}

// The name must be that of a check box on the window, because the control is used at once.
bool ticked(TStatInfo_OC& w, const char* name) {
    return w.control<QCheckBox>(name)->isChecked();
}

// The table is built on the first call and kept. Its makers capture nothing and get the window as
// an argument, so the options are read afresh for each report. A maker only creates the module and
// copies the options; FormReport sets title and period and prepares it.
const std::map<int, Maker>& dispatchTable() {
    static const std::map<int, Maker> table = {
        {kStatCard,
         [](TStatInfo_OC& w, const StatArgs& a) {
             auto* r = make<TEXLStatCard>(a);
             r->FormatSelect = ticked(w, "chbFormatSelect");
             return r;
         }},
        {kDebtOfClients,
         [](TStatInfo_OC&, const StatArgs& a) { return make<TEXLDebtOfClients>(a); }},
        {kTrnAccount,
         [](TStatInfo_OC& w, const StatArgs& a) {
             auto* r = make<TEXLTrnAccount>(a);
             r->WithAccountCorrect = ticked(w, "chkWithAccountCorrect");
             return r;
         }},
        {kBonusInSystem,
         [](TStatInfo_OC&, const StatArgs& a) { return make<TdmEXLBonusInSystem>(a); }},
        {kPaymentTypes,
         [](TStatInfo_OC& w, const StatArgs& a) {
             auto* r = make<TdmEXLPaymentTypes>(a);
             r->Mark = w.itemIndex("rgMark");
             return r;
         }},
        {kBlackList,
         [](TStatInfo_OC& w, const StatArgs& a) {
             auto* r = make<TEXLBlackList>(a);
             r->DetailEmit = ticked(w, "CheckBoxDetailEmit");
             return r;
         }},
        {kCardLocks, [](TStatInfo_OC&, const StatArgs& a) { return make<TEXLStatLocksCard>(a); }},
        {kClientCardsOnDate,
         [](TStatInfo_OC& w, const StatArgs& a) {
             auto* r = make<TdmStatClientCardAmountOnDateRep>(a);
             r->OnDate = w.control<widgets::TDateTimeSelector>("dtsOnDate")->DateTime();
             return r;
         }},
        {kEmitentCard,
         [](TStatInfo_OC&, const StatArgs& a) { return make<TEXLStatEmitentCard>(a); }},
        {kFirmsInStopList,
         [](TStatInfo_OC&, const StatArgs& a) { return make<TdmexlFirmsInStopList>(a); }},
        {kDebtors,
         [](TStatInfo_OC& w, const StatArgs& a) -> TEXLBaseStatInfoReportDM* {
             // The return type is spelled out because the branches return different classes and a
             // null pointer, from which no common type could be deduced.
             const bool manager = ticked(w, "chbDebtorsShowManager");
             const bool byClient = ticked(w, "chbDebtorsGroupByClient");
             // The radio group selects the class: 0 by cards, 1 by clients. For any other index
             // the null pointer makes FormReport tell the user that the report isn't available.
             switch (w.itemIndex("RadioGroupDebtor")) {
                 case 0: {
                     auto* r = make<TEXLCardDebtor>(a);
                     r->ShowManager = manager;
                     r->GroupByClient = byClient;
                     return r;
                 }
                 case 1: {
                     auto* r = make<TEXLClientDebtor>(a);
                     r->ShowManager = manager;
                     r->GroupByClient = byClient;
                     return r;
                 }
                 default:
                     return nullptr;
             }
         }},
        {kDebtor2,
         [](TStatInfo_OC& w, const StatArgs& a) {
             // The ticks are only copied here. The client groups take another way: FormReport has
             // already written them to the session list through fillClientGroups.
             auto* r = make<TEXLDebtor>(a);
             r->SortByClientName = ticked(w, "chbDebitors2SortByClientName");
             r->NoGroupByClients = ticked(w, "chbDebitors2NoGroupByClients");
             r->NoShowNotWorkingClients = ticked(w, "chbDebitors2NoShowNotWorkingClients");
             r->SeparateNotWorkClients = ticked(w, "chbDebitors2SeparateNotWorkClients");
             r->ShowBlockedDate = ticked(w, "chbDebitors2ShowBlockedDate");
             r->ShowManagerOfClients = ticked(w, "chbDebitors2ShowManagerOfClients");
             r->ShowTotalByReport = ticked(w, "chbDebitors2ShowTotalByReport");
             r->ShowCardStatus = ticked(w, "chbDebitors2ShowCardStatus");
             r->BalancesFP = ticked(w, "chkBalancesFP");
             r->GroupCln = ticked(w, "chkGroupCln");
             // The debts as negative balances, whichever bound the user typed first.
             const double from = w.control<widgets::TNumberEdit>("nedBeginRange")->Value();
             const double to = w.control<widgets::TNumberEdit>("nedEndRange")->Value();
             // Typing 100 and 5000, in either order, gives BeginRange -5000 and EndRange -100.
             // Negation turns the larger debt into the lower bound, which keeps BeginRange <=
             // EndRange.
             r->BeginRange = -std::max(from, to);
             r->EndRange = -std::min(from, to);
             return r;
         }},
        {kBalanceAccount,
         [](TStatInfo_OC&, const StatArgs& a) { return make<TEXLBalanceAccount>(a); }},
        {kCardsInBlackList,
         [](TStatInfo_OC& w, const StatArgs& a) {
             auto* r = make<TEXLCardsInBlackList>(a);
             r->ShowGroup = ticked(w, "CheckBoxGroup");
             return r;
         }},
        {kCardService,
         [](TStatInfo_OC& w, const StatArgs& a) {
             auto* r = make<TEXLCardService>(a);
             r->NotServedSince =
                 w.control<widgets::TDateTimeSelector>("dtsDateNotService")->DateTime();
             r->IssuedBefore = wholeDay(
                 w.control<widgets::TDateTimeSelector>("dtpDistributedDate")->DateTime(), false);
             r->ShowGroup = ticked(w, "CheckBoxGroupClient");
             return r;
         }},
        {kReportByContract,
         [](TStatInfo_OC& w, const StatArgs& a) {
             auto* r = make<TEXLReportByContract>(a);
             const auto* started = w.control<widgets::TScrollDateTime>("scrdtBeginCardPeriod");
             // The start dates are copied whether or not the box is ticked; UseStartPeriod tells
             // the report if they count.
             r->UseStartPeriod = ticked(w, "cbBeginCardPeriod");
             r->StartFrom = started->BeginDate();
             r->StartTo = started->EndDate();
             return r;
         }},
        {kLostTrn,
         [](TStatInfo_OC& w, const StatArgs& a) {
             auto* r = make<TEXLGETLOSTTrn>(a);
             // The processing period is a second one, apart from the window's own period that
             // FormReport passes through SetPeriod.
             const auto* processed = w.control<widgets::TScrollDateTime>("ScrollDateTime2");
             r->ProcessedFrom = processed->BeginDate();
             r->ProcessedTo = processed->EndDate();
             return r;
         }},
        {kCardTrnDay,
         [](TStatInfo_OC& w, const StatArgs& a) {
             auto* r = make<TEXLCardTrnDay>(a);
             r->NumTrn = int(w.control<widgets::TNumberEdit>("EditNumTrn")->AsInteger());
             r->WithReturns = ticked(w, "CheckBoxReturn");
             r->ShowClient = ticked(w, "CheckBoxClient");
             r->AllPos = ticked(w, "chbAllTrn");
             return r;
         }},
        {kProblemScores,
         [](TStatInfo_OC&, const StatArgs& a) { return make<TEXLProblemScores>(a); }},
        {kProblemScores2,
         [](TStatInfo_OC&, const StatArgs& a) { return make<TEXLProblemScores_2>(a); }},
        {kTrnCorrect, [](TStatInfo_OC&, const StatArgs& a) { return make<TEXLTrnCorrect>(a); }},
        {kTrnBlncMinus,
         [](TStatInfo_OC&, const StatArgs& a) { return make<TfrmEXLStatTtrnBlncMinus>(a); }},
        {kForm,
         [](TStatInfo_OC& w, const StatArgs& a) {
             auto* r = make<TEXLForm>(a);
             // FormReport has already refused this report, and the one for kAnswer, if no question
             // was chosen.
             r->Question = w.question(kForm);
             r->ShowChart = ticked(w, "chkShowExcelChart");
             return r;
         }},
        {kAnswer,
         [](TStatInfo_OC& w, const StatArgs& a) {
             auto* r = make<TEXLAnswer>(a);
             r->Question = w.question(kAnswer);
             r->Order = w.itemIndex("rgOrder");
             return r;
         }},
        {kClnMailOrNotTrn,
         [](TStatInfo_OC& w, const StatArgs& a) {
             auto* r = make<TEXLClnMailOrNotTRN>(a);
             // This report keeps a question of its own, and FormReport doesn't check here that one
             // was chosen.
             r->Question = w.question(kClnMailOrNotTrn);
             r->AnswerFilter = w.control<QLineEdit>("edClnNotRepAnswer")->text().toStdString();
             return r;
         }},
        {kTurnoverByCategory,
         [](TStatInfo_OC&, const StatArgs& a) { return make<TEXLTurnoverByCategory>(a); }},
        {kCardWithoutTrn,
         [](TStatInfo_OC& w, const StatArgs& a) {
             auto* r = make<TEXLCardWithoutTrn>(a);
             // This date is taken without its time of day, while DateBegin below keeps the time.
             r->DateOf = w.control<widgets::TDateTimeSelector>("dtsDateOf")->Date();
             r->DateBegin = w.control<widgets::TDateTimeSelector>("dtpDateBegin")->DateTime();
             r->PeriodLength = w.control<QSpinBox>("sedPeriodLength")->value();
             // Index 0 gives days and 2 gives years. Everything else gives months, including -1,
             // which QComboBox returns when nothing is selected.
             const int unit = w.control<QComboBox>("cbxPeriodMeasurement")->currentIndex();
             r->PeriodMeasurement = unit == 0 ? "D" : unit == 2 ? "Y" : "M";
             r->UseDateBegin = ticked(w, "chkUseDateBegin");
             return r;
         }},
        {kTranzit,
         [](TStatInfo_OC& w, const StatArgs& a) -> TEXLBaseStatInfoReportDM* {
             // Both classes are handled through their common base, so the three options at the end
             // are set in one place.
             TEXLTransitReport* r = nullptr;
             // The detail by services exists only for the totals, so it is set before the pointer
             // is narrowed to the base.
             if (ticked(w, "chkShowOnlyItog")) {
                 auto* totals = make<TEXLTranzitItog>(a);
                 totals->DetailServices = ticked(w, "chkDetailServices");
                 r = totals;
             } else {
                 // This changes the page itself: when the full report is made, the detail box is
                 // unticked on the window and stays so for the next run.
                 w.control<QCheckBox>("chkDetailServices")->setChecked(false);
                 r = make<TEXLTranzit>(a);
             }
             r->TotalEmit = ticked(w, "CheckBoxTotalEmit");
             r->ShowAlienClient = ticked(w, "chkShowAlienClient");
             r->ShowFilial = ticked(w, "chkShowFilial");
             return r;
         }},
    };
    return table;
}

}  // namespace

// Null has two sources, an index that isn't in the table and a maker that finds no fitting class;
// the caller treats both alike.
TEXLBaseStatInfoReportDM* TStatInfo_OC::makeReport(int index) {
    const auto found = dispatchTable().find(index);
    if (found == dispatchTable().end()) return nullptr;
    return found->second(*this, {GetSession(), GetShema(), OraQuery1(), moduleFolder()});
}

// Makes the report in a fixed order: check the choice, write the session lists, create the module,
// set title and period, prepare. An empty reference means that the user has been shown a message
// and no report exists.
framework::ReportRef TStatInfo_OC::FormReport(const framework::TRepCaptionItem& item) {
    const int index = item.PageIndex;
    // Refused before the session lists are touched or a module is created.
    if ((index == kForm || index == kAnswer) && !question(index).chosen()) {
        ShowMsgKind(textbank::format(texts::rstr_msg_SelectParam, {item.Caption}),
                    core::MessageKind::Notification);
        return {};
    }
    // The list is written on each run, also with the box unticked, so that groups from an earlier
    // report don't stay in it.
    if (index == kDebtor2) fillClientGroups(ticked(*this, "chkGroupCln"));
    // The chosen issuers of the transit ("Все": none, the list stays empty).
    if (index == kTranzit) {
        // The clear comes first because the inserts only add; without it the issuers of the
        // previous run would still be chosen.
        opTemp_Tbls().execProc("CLEAR_X$TEMP_ID", {core::Variant(std::string("REP_STAT_EMT"))});
        for (const auto& issuer : issuers_.items())
            opTemp_Tbls().execProc("INS_X$TEMP_ID", {core::Variant(std::string("REP_STAT_EMT")),
                                                     issuer->key().at(0).toInt64()});
    }
    // The lists have to be complete before PrepareReport below, so they are filled ahead of
    // creating the module.
    if (index == kTrnCorrect) fillCorrectionLists();
    // The chosen points of sale by their number (none: all of them).
    if (index == kTurnoverByCategory)
        fillSessionList(opTemp_Tbls().variable("C$_REP_STAT_CAT_TOLIST").toString(),
                        categoryPoints_, 2, -1);
    TEXLBaseStatInfoReportDM* dm = makeReport(index);
    // No module was created in this case, so there is nothing to release.
    if (!dm) {
        ShowMsgKind(textbank::format(texts::rstr_rep_not_reliaz, {item.GetTitle()}),
                    core::MessageKind::Confirmation);
        return {};
    }
    // The window's reference: released (and the module freed) whatever happens below.
    framework::ReportRef report(dm->reportInterface());
    // SetTitle is virtual, and the debtor reports by card and by client add their kind to this
    // text.
    report->SetTitle(item.Caption + " (" + textbank::text(texts::rstrStatistics) + ")");
    // A report without a period is never refused for the dates of the hidden period.
    const bool period =
        index >= 0 && index < kReportCount && statReports()[std::size_t(index)].period;
    // If the begin lies after the end, a report with a period still passes the dates on to
    // SetPeriod, while one without a period skips the call and keeps its own defaults.
    if (period || GetDateBegin() <= GetDateEnd()) report->SetPeriod(GetDateBegin(), GetDateEnd());
    // Comes last, since the options, the title, the period and the session lists must all be in
    // place by then.
    report->PrepareReport();
    return report;
}

// ---- the session lists -----------------------------------------------------------------------

void TStatInfo_OC::fillSessionList(const std::string& key, const core::TDBItemList& list, int first,
                                   int second) {
    // Clears the list before filling it, so an empty `list` leaves it empty. `first` and `second`
    // are positions in an item's key, and the two numbers found there form one entry.
    db::Package& lists = opTemp_Tbls();
    lists.execProc("CLEAR_X$TEMP_SECONDARY_ID", {core::Variant(key)});
    // A position that is negative, past the end of the key or null gives 0. With positions 2 and
    // -1, as for the points of sale by category, the key 5, 8, 12 is stored as 12 and 0.
    auto element = [](const core::TDBItem& item, int at) {
        if (at < 0 || std::size_t(at) >= item.key().size() || item.key()[std::size_t(at)].isNull())
            return core::Variant(std::int64_t(0));
        return core::Variant(item.key()[std::size_t(at)].toInt64());
    };
    for (const auto& item : list.items())
        lists.execProc("INS_X$TEMP_SECONDARY_ID",
                       {core::Variant(key), element(*item, first), element(*item, second)});
}

void TStatInfo_OC::fillCorrectionLists() {
    // The radio group lets either the cards or the clients count: 1 takes the cards, 2 the
    // clients, any other value neither.
    db::Package& lists = opTemp_Tbls();
    // The list names are read from variables of the database package and aren't repeated here as
    // text.
    auto key = [&lists](const char* name) { return lists.variable(name).toString(); };
    const int choice = itemIndex("rgCardOrClient");
    // The side that wasn't chosen is still filled, with this empty list, which clears whatever an
    // earlier report left there.
    const core::TDBItemList none;
    fillSessionList(key("c$_rep_stat_card"), choice == 1 ? cards_ : none, 0, 1);
    fillSessionList(key("c$_rep_stat_client"), choice == 2 ? clients_ : none, 0, 1);
    // The points of sale apply whatever the radio group says; their second number is at position 2
    // of the key, not 1.
    fillSessionList(key("c$_rep_stat_pos"), correctionPoints_, 0, 2);
}

void TStatInfo_OC::fillClientGroups(bool split) {
    // Three cases: without the split the list is emptied, with chosen groups it holds those, and
    // with all groups it holds every row of the view. Writing all groups out keeps that case
    // distinct from the empty list.
    db::Package& lists = opTemp_Tbls();
    const std::string key = lists.variable("C$_REP_STAT_ID_GROUP").toString();
    // The positions don't matter here, as an empty list has no items to read and the call only
    // clears.
    if (!split) return fillSessionList(key, core::TDBItemList(), 0, 0);
    if (!clientGroups_.IsAll()) return fillSessionList(key, clientGroups_, 0, 1);
    // This path doesn't go through fillSessionList, so it has to clear the list itself.
    lists.execProc("CLEAR_X$TEMP_SECONDARY_ID", {core::Variant(key)});
    db::Query groups(GetSession(), nullptr, "oquGroup");
    // ID and SID supply the same pair that positions 0 and 1 of a chosen group's key supply above.
    groups.setSql("SELECT P.ID AS ID,\n       P.WHO  AS SID\nFROM   &shema.V_GROUP P");
    // The schema for the &shema placeholder has to be set before the query is opened.
    groups.setSchema(GetShema());
    groups.open();
    const db::RowSet& rows = groups.rows();
    // The values go in as the query returns them, without the replacement of null by 0 that
    // fillSessionList does.
    for (std::size_t r = 0; r < rows.size(); ++r)
        lists.execProc("INS_X$TEMP_SECONDARY_ID",
                       {core::Variant(key), rows.value(r, "ID"), rows.value(r, "SID")});
}

}  // namespace metricsbook

namespace metricsbook {

// Lets the user pick a question for one report and shows it in that report's panel. The start
// question is that of kForm, but the answer is stored under `report`.
void TStatInfo_OC::askQuestion(int report, widgets::TEditPanel& panel) {
    // The dialog opens on the question of the questionnaire statistics, whichever panel asks.
    std::unique_ptr<TfrmFormQuestion> dialog(framework::TDlgBaseForm::CreateDlg<TfrmFormQuestion>(
        this, GetSession(), GetShema(), false, 0, question(kForm).questionId));
    // Any other way of closing the dialog leaves the stored question and the panel's text as they
    // were.
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    // The three values are replaced together, so the form and the question can't come from
    // different choices. FormReport later tests this entry with chosen().
    question(report) = {dialog->formId(), dialog->questionId(), dialog->question()};
    // The panel shows the dialog's caption, which is separate from the question text stored above.
    panel.EditBox()->SetText(QString::fromStdString(dialog->caption()));
}

}  // namespace metricsbook
