#pragma once

// The statistical reports on the clients' answers to a question of a questionnaire: each a
// short class over TEXLBaseStatInfoReportDM and a sheet of StatInfoOCRep.xlsx.

#include "TEXLBaseStatInfoReportDM.h"

#include <cstdint>
#include <string>

namespace metricsbook {

// A question of a questionnaire chosen for a report; zero identifiers: none chosen.
struct QuestionChoice {
    std::int64_t formId = 0;
    std::int64_t questionId = 0;
    std::string text;
    bool chosen() const { return formId != 0 && questionId != 0; }
};

// The base of the three: the chosen question reaches the routine by its identifiers and the
// sheet by its text in the dictionary variable `questionVariable`.
class TEXLQuestionReport : public TEXLBaseStatInfoReportDM {
public:
    QuestionChoice Question;

protected:
    TEXLQuestionReport(QObject* owner, const StatArgs& a, StatReportSpec spec,
                       std::string questionVariable);
    void SetParams(db::StoredProc& proc) override;
    void BeforeBuild() override;

private:
    std::string questionVariable_;
};

// "Статистика по анкетам клиентов": the answers to the question counted, with their shares.
//
// Its chart ("Отобразить графическую диаграмму"): a column chart titled with the question, of
// the counts (F9 to the last answer's row) over the answers (E9 to that row), drawn in the
// summary under the totals.
class TEXLForm : public TEXLQuestionReport {
public:
    TEXLForm(QObject* owner, const StatArgs& a);
    bool ShowChart = false;
    // The row of the last answer once built with the chart; 0 before, or without the chart.
    int ChartLastRow() const { return chartLastRow_; }

protected:
    void FormatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int columnInReport, const std::string& value) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    int summaryRow_ = 0;  // the report row of the summary's first row
    int chartLastRow_ = 0;
};

// "Ответы по анкетам клиентов": each client's answer, by client number, name or answer.
class TEXLAnswer : public TEXLQuestionReport {
public:
    TEXLAnswer(QObject* owner, const StatArgs& a);
    int Order = 0;  // 0 by client number, 1 by client name, 2 by answer

protected:
    void ReadRows(db::StoredProc& proc) override;
};

// "Клиенты без отчетов": the clients without transactions in the period and those whose answer
// matches the filter (any answer when the filter is empty).
class TEXLClnMailOrNotTRN : public TEXLQuestionReport {
public:
    TEXLClnMailOrNotTRN(QObject* owner, const StatArgs& a);
    std::string AnswerFilter;

protected:
    void SetParams(db::StoredProc& proc) override;
    void AppendRow(const db::RowSet& rows, std::size_t row) override;
};

}  // namespace metricsbook
