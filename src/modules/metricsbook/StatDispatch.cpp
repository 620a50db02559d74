// The dispatcher of the statistical reports window: per report index, what the window does
// before the report is made and how it makes it with the options of its page.

#include "MetricsbookTexts.h"
#include "StatCatalogue.h"
#include "StatCategoryReport.h"
#include "StatDebtorReports.h"
#include "StatListReports.h"
#include "StatProblemReports.h"
#include "StatQuestionReports.h"
#include "StatReports.h"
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
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <map>

namespace metricsbook {

namespace {

using Maker = std::function<TEXLBaseStatInfoReportDM*(TStatInfo_OC&, const StatArgs&)>;

template <class T>
T* make(const StatArgs& a) {
    return framework::TQMVBaseDM::Create<T>(nullptr, a);
}

bool ticked(TStatInfo_OC& w, const char* name) {
    return w.control<QCheckBox>(name)->isChecked();
}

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
             const bool manager = ticked(w, "chbDebtorsShowManager");
             const bool byClient = ticked(w, "chbDebtorsGroupByClient");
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
             r->UseStartPeriod = ticked(w, "cbBeginCardPeriod");
             r->StartFrom = started->BeginDate();
             r->StartTo = started->EndDate();
             return r;
         }},
        {kLostTrn,
         [](TStatInfo_OC& w, const StatArgs& a) {
             auto* r = make<TEXLGETLOSTTrn>(a);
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
        {kTrnBlncMinus,
         [](TStatInfo_OC&, const StatArgs& a) { return make<TfrmEXLStatTtrnBlncMinus>(a); }},
        {kForm,
         [](TStatInfo_OC& w, const StatArgs& a) {
             auto* r = make<TEXLForm>(a);
             r->Question = w.question(kForm);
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
             r->Question = w.question(kClnMailOrNotTrn);
             r->AnswerFilter = w.control<QLineEdit>("edClnNotRepAnswer")->text().toStdString();
             return r;
         }},
        {kTurnoverByCategory,
         [](TStatInfo_OC&, const StatArgs& a) { return make<TEXLTurnoverByCategory>(a); }},
    };
    return table;
}

}  // namespace

TEXLBaseStatInfoReportDM* TStatInfo_OC::makeReport(int index) {
    const auto found = dispatchTable().find(index);
    if (found == dispatchTable().end()) return nullptr;
    return found->second(*this, {GetSession(), GetShema(), OraQuery1(), moduleFolder()});
}

framework::ReportRef TStatInfo_OC::FormReport(const framework::TRepCaptionItem& item) {
    const int index = item.PageIndex;
    if ((index == kForm || index == kAnswer) && !question(index).chosen()) {
        ShowMsgKind(textbank::format(texts::rstr_msg_SelectParam, {item.Caption}),
                    core::MessageKind::Notification);
        return {};
    }
    TEXLBaseStatInfoReportDM* dm = makeReport(index);
    if (!dm) {
        ShowMsgKind(textbank::format(texts::rstr_rep_not_reliaz, {item.GetTitle()}),
                    core::MessageKind::Confirmation);
        return {};
    }
    // The window's reference: released (and the module freed) whatever happens below.
    framework::ReportRef report(dm->reportInterface());
    report->SetTitle(item.Caption + " (" + textbank::text(texts::rstrStatistics) + ")");
    // A report without a period is never refused for the dates of the hidden period.
    const bool period =
        index >= 0 && index < kReportCount && statReports()[std::size_t(index)].period;
    if (period || GetDateBegin() <= GetDateEnd()) report->SetPeriod(GetDateBegin(), GetDateEnd());
    report->PrepareReport();
    return report;
}

// ---- the session lists -----------------------------------------------------------------------

void TStatInfo_OC::fillSessionList(const std::string& key, const core::TDBItemList& list, int first,
                                   int second) {
    db::Package& lists = opTemp_Tbls();
    lists.execProc("CLEAR_X$TEMP_SECONDARY_ID", {core::Variant(key)});
    auto element = [](const core::TDBItem& item, int at) {
        if (at < 0 || std::size_t(at) >= item.key().size() || item.key()[std::size_t(at)].isNull())
            return core::Variant(std::int64_t(0));
        return core::Variant(item.key()[std::size_t(at)].toInt64());
    };
    for (const auto& item : list.items())
        lists.execProc("INS_X$TEMP_SECONDARY_ID",
                       {core::Variant(key), element(*item, first), element(*item, second)});
}

void TStatInfo_OC::fillClientGroups() {
    db::Package& lists = opTemp_Tbls();
    const std::string key = lists.variable("C$_REP_STAT_ID_GROUP").toString();
    if (!clientGroups_.IsAll()) return fillSessionList(key, clientGroups_, 0, 1);
    lists.execProc("CLEAR_X$TEMP_SECONDARY_ID", {core::Variant(key)});
    db::Query groups(GetSession(), nullptr, "oquGroup");
    groups.setSql("SELECT P.ID AS ID,\n       P.WHO  AS SID\nFROM   &shema.V_GROUP P");
    groups.setSchema(GetShema());
    groups.open();
    const db::RowSet& rows = groups.rows();
    for (std::size_t r = 0; r < rows.size(); ++r)
        lists.execProc("INS_X$TEMP_SECONDARY_ID",
                       {core::Variant(key), rows.value(r, "ID"), rows.value(r, "SID")});
}

}  // namespace metricsbook

namespace metricsbook {

void TStatInfo_OC::askQuestion(int report, widgets::TEditPanel& panel) {
    // The dialog opens on the question of the questionnaire statistics, whichever panel asks.
    std::unique_ptr<TfrmFormQuestion> dialog(framework::TDlgBaseForm::CreateDlg<TfrmFormQuestion>(
        this, GetSession(), GetShema(), false, 0, question(kForm).questionId));
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    question(report) = {dialog->formId(), dialog->questionId(), dialog->question()};
    panel.EditBox()->SetText(QString::fromStdString(dialog->caption()));
}

}  // namespace metricsbook
