#pragma once

// The statistical reports that list transactions: each a short class over
// TEXLBaseStatInfoReportDM and a sheet of StatInfoOCRep.xlsx.

#include "TEXLBaseStatInfoReportDM.h"

#include "core/DateTime.h"

namespace metricsbook {

// "Обслуживания за период": the transactions served within the period and processed in the
// database within a second one.
class TEXLGETLOSTTrn : public TEXLBaseStatInfoReportDM {
public:
    TEXLGETLOSTTrn(QObject* owner, const StatArgs& a);
    core::DateTime ProcessedFrom;
    core::DateTime ProcessedTo;

protected:
    void SetParams(db::StoredProc& proc) override;
    void AppendRow(const db::RowSet& rows, std::size_t row) override;
    void BeforeBuild() override;
};

// "Карты с несколькими обслуживаниями за день": the transactions of the cards served more often
// a day than a threshold, by day, card and point of sale.
class TEXLCardTrnDay : public TEXLBaseStatInfoReportDM {
public:
    TEXLCardTrnDay(QObject* owner, const StatArgs& a);
    int NumTrn = 0;
    bool WithReturns = false;
    bool ShowClient = false;
    bool AllPos = false;

protected:
    void SetParams(db::StoredProc& proc) override;
    void AppendRow(const db::RowSet& rows, std::size_t row) override;
};

}  // namespace metricsbook
