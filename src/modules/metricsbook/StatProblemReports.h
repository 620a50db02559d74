#pragma once

// The statistical reports of balances past a limit: each a short class over
// TEXLBaseStatInfoReportDM and a sheet of StatInfoOCRep.xlsx.

#include "TEXLBaseStatInfoReportDM.h"

namespace metricsbook {

// "Остатки на проблемных счетах": the negative balances past the client's overdraft, by the kind
// of limit, each client with its details in one text.
class TEXLProblemScores : public TEXLBaseStatInfoReportDM {
public:
    TEXLProblemScores(QObject* owner, const StatArgs& a);

protected:
    void AppendRow(const db::RowSet& rows, std::size_t row) override;
};

// "Остатки на проблемных счетах-2": the money balances past the first or the second threshold.
class TEXLProblemScores_2 : public TEXLBaseStatInfoReportDM {
public:
    TEXLProblemScores_2(QObject* owner, const StatArgs& a);

protected:
    void AppendRow(const db::RowSet& rows, std::size_t row) override;
    void BeforeBuild() override;
};

// "Карты с отрицательными остатками по кошелькам ЭК/ЭКФЦ": the transactions of the period in
// the purses that are negative now, by card and currency.
class TfrmEXLStatTtrnBlncMinus : public TEXLBaseStatInfoReportDM {
public:
    TfrmEXLStatTtrnBlncMinus(QObject* owner, const StatArgs& a);

protected:
    void FormatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int columnInReport, const std::string& value) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

}  // namespace metricsbook
