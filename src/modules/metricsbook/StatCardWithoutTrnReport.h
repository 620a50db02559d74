#pragma once

// "Условная прибыль компании от не обслужившихся карт": the purse balances of the cards whose
// last service is older than a term, by card activity, client kind and client, with a table of
// totals per service under every kind's and activity's footer and under the report.

#include "TEXLBaseStatInfoReportDM.h"

#include "core/DateTime.h"

#include <vector>

namespace metricsbook {

class TEXLCardWithoutTrn : public TEXLBaseStatInfoReportDM {
public:
    TEXLCardWithoutTrn(QObject* owner, const StatArgs& a);

    core::DateTime DateOf;     // the report's date (a date)
    core::DateTime DateBegin;  // the earliest last service that counts, with UseDateBegin
    bool UseDateBegin = false;
    int PeriodLength = 6;
    std::string PeriodMeasurement = "M";  // "D", "M" or "Y"

    // The totals per service: of each client kind within an activity (DS_2), of each activity
    // (DS_3) and of the report (DS_Total).
    data::MemTable& DS_2() { return kindTotals_; }
    data::MemTable& DS_3() { return activityTotals_; }
    data::MemTable& DS_Total() { return totals_; }

protected:
    void SetParams(db::StoredProc& proc) override;
    void AppendRow(const db::RowSet& rows, std::size_t row) override;
    void BeforeBuild() override;
    void FormatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int columnInReport, const std::string& value) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    // A footer row written with the "total by" caption: its table goes into the row below.
    struct Pending {
        bool kindFooter;  // the client kind's footer (DS_2), else the activity's (DS_3)
        int row;
    };
    void Insert(sheet::Worksheet& report, data::MemTable& totals, int row,
                const std::string& filter);

    data::MemTable kindTotals_;
    data::MemTable activityTotals_;
    data::MemTable totals_;
    std::vector<Pending> pending_;
    int summaryRow_ = 0;  // the report row of the summary's first row
};

}  // namespace metricsbook
