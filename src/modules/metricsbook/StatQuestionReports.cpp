/*
 * Runs three reports about one chosen questionnaire question. SetParams sends the form and
 * question numbers to the stored procedure, and BeforeBuild puts the question's text into the
 * sheet's dictionary, so Question must be filled before the report runs. The answer statistics
 * also watch the build through FormatCell to learn where the summary lands, then use that row to
 * place a chart. The other two sort the rows once read, or filter them as they are appended.
 */
#include "StatQuestionReports.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "reportengine/TEXLReportBand.h"
#include "sheet/Chart.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace metricsbook {

namespace {

using FT = data::FieldType;

}  // namespace

TEXLQuestionReport::TEXLQuestionReport(QObject* owner, const StatArgs& a, StatReportSpec spec,
                                       std::string questionVariable)
    : TEXLBaseStatInfoReportDM(owner, a, std::move(spec)),
      questionVariable_(std::move(questionVariable)) {
    // Uses the member because the parameter has already been moved from. The blank value gives the
    // variable an entry until BeforeBuild supplies the question's text.
    Report().Dictionary().SetValue(questionVariable_, "");
}

void TEXLQuestionReport::SetParams(db::StoredProc& proc) {
    TEXLBaseStatInfoReportDM::SetParams(proc);
    proc.param("P_ID_FORM").value = core::Variant(Question.formId);
    proc.param("P_ID_QUESTION").value = core::Variant(Question.questionId);
}

void TEXLQuestionReport::BeforeBuild() {
    SetDictValue(questionVariable_, Question.text);
}

TEXLForm::TEXLForm(QObject* owner, const StatArgs& a)
    : TEXLQuestionReport(owner, a,
                         {"TEXLForm",
                          "Form",
                          "STAT_PACK.GET_FORM",
                          "RESULT",
                          0x4C02,
                          {{"answer_desc", FT::String, 255, "ANSWER"},
                           {"percent", FT::Float, 0, "PERCENT"},
                           {"amount", FT::Integer, 0, "AMOUNT"}}},
                         "question_desc") {}

// Only observes the build and leaves the cell alone. It notes the report row where the summary's
// template row 10 lands, which depends on how many answers precede it.
void TEXLForm::FormatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                          int, const std::string&) {
    // The summary begins under the last answer.
    constexpr int kSummaryFirstRow = 10;
    // Zero means not seen yet, so the first matching cell fixes the row and later ones do not move
    // it.
    if (band.BandType() == reportengine::TEXLReportBandType::Summary &&
        rowInTemplate == kSummaryFirstRow && summaryRow_ == 0)
        summaryRow_ = rowInReport;
}

void TEXLForm::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                   int rowCount, int colCount) {
    constexpr int kFirstAnswerRow = 9;
    // Answers start at row 9, so a summary that was never met (0) or has no answer row above it
    // gives no chart.
    if (ShowChart && summaryRow_ > kFirstAnswerRow) {
        chartLastRow_ = summaryRow_ - 1;
        // 'Form'!$F$9:$F$<last answer's row>
        auto column = [&](const std::string& letter) {
            return "'" + report.name() + "'!$" + letter + "$" + std::to_string(kFirstAnswerRow) +
                   ":$" + letter + "$" + std::to_string(chartLastRow_);
        };
        // The summary keeps its rows from its third on (A12:I22 of the template) for the chart.
        constexpr int kChartRowInSummary = 2, kSummaryRows = 13, kBandLastColumn = 9;
        // With the summary at row 12, the answers end at row 11 and the frame spans rows 14 to 24,
        // columns 1 to 9.
        const sheet::Range frame{summaryRow_ + kChartRowInSummary, 1,
                                 summaryRow_ + kSummaryRows - 1, kBandLastColumn};
        sheet::addChart(report, {Question.text, column("F"), column("E"), frame});
    }
    TEXLQuestionReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

TEXLAnswer::TEXLAnswer(QObject* owner, const StatArgs& a)
    : TEXLQuestionReport(owner, a,
                         {"TEXLAnswer",
                          "Answer",
                          "STAT_PACK.GET_ANSWER",
                          "P_DATASET",
                          0x4C02,
                          {{"ANSWER", FT::String, 100},
                           {"ID_RESPONDENT", FT::Integer},
                           {"RESPONDENT", FT::String, 100}}},
                         "QUESTION_DESC") {}

void TEXLAnswer::ReadRows(db::StoredProc& proc) {
    TEXLQuestionReport::ReadRows(proc);
    if (DS().recordCount() == 0) return;
    const char* orders[] = {"ID_RESPONDENT", "RESPONDENT", "ANSWER"};
    // An Order outside 0 to 2 falls back to the client number, which also keeps the array index in
    // range.
    DS().setIndexFieldNames(orders[Order >= 0 && Order < 3 ? Order : 0]);
}

TEXLClnMailOrNotTRN::TEXLClnMailOrNotTRN(QObject* owner, const StatArgs& a)
    : TEXLQuestionReport(owner, a,
                         {"TEXLClnMailOrNotTRN",
                          "ClnMailOrNotTrn",
                          "STAT_PACK.GET_CLN_MAIL_OR_NOT_TRN",
                          "P_DATASET",
                          0x4C12,
                          {{"CLIENT_TYPE", FT::Integer},
                           {"NAME_WHO", FT::String, 250, {}, true},
                           {"CLIENT_ID", FT::Integer},
                           {"CLIENT_NAME", FT::String, 250},
                           {"ANSWER", FT::String, 100},
                           {"NOT_TRN", FT::String, 1}},
                          {},
                          {},
                          {"P_DATE_OF_START", "P_DATE_OF_END"}},
                         "Question_desc") {}

void TEXLClnMailOrNotTRN::SetParams(db::StoredProc& proc) {
    TEXLQuestionReport::SetParams(proc);
    proc.param("P_ANSWER").value = core::Variant(AnswerFilter);
}

// Keeps a row for either of two reasons: its answer matches, or NOT_TRN is not empty. With the
// filter "Yes", a client who answered "No" stays only through NOT_TRN; with an empty filter, any
// non-empty answer is enough.
void TEXLClnMailOrNotTRN::AppendRow(const db::RowSet& rows, std::size_t row) {
    const std::string answer = textOf(Value(rows, row, "ANSWER"));
    const bool matches = AnswerFilter.empty() ? !answer.empty() : answer == AnswerFilter;
    if (!matches && textOf(Value(rows, row, "NOT_TRN")).empty()) return;
    std::vector<core::Variant> values = FieldValues(rows, row);
    // Positions 0 and 1 are CLIENT_TYPE and NAME_WHO in the constructor's field list, so
    // reordering that list breaks these lines. Type 2 is a firm; every other type, null included,
    // gets the private persons' text.
    const bool firm = !values[0].isNull() && values[0].toInt64() == 2;
    values[1] =
        core::Variant(textbank::text(firm ? textbank::rrstrFirms : textbank::rrstrPrivatePersons));
    DS().appendRecord(values);
}

}  // namespace metricsbook
