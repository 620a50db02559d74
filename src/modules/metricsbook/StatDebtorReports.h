#pragma once

// The balance reports that end with a block of totals per service: fifteen fixed rows of the
// summary, the fourteen services of the smallest identifiers and one row of the others; rows
// without a service are hidden.

#include "StatReports.h"
#include "StatRules.h"

#include <cstdint>
#include <string>
#include <vector>

namespace metricsbook {

// The base of the four: the totals, their dictionary values and the hidden empty total rows.
class TEXLServiceTotalsReport : public TEXLBaseStatInfoReportDM {
public:
    const ServiceTotals& Totals() const { return totals_; }

protected:
    TEXLServiceTotalsReport(QObject* owner, const StatArgs& a, StatReportSpec spec,
                            int firstTotalRow, bool withAccount);
    void ReadRows(db::StoredProc& proc) override;
    // The totals block's dictionary values (after the reduction).
    void FillTotals();
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
    void clearTemplateCell(const std::string& address);
    // The money service's amount stands in the column after the service's (counted from 1).
    void moneyAfterService(int serviceColumn);

    ServiceTotals totals_;
    int firstTotalRow_;  // the template row of SERVICE_1
    bool withAccount_;
};

// "Должники" by cards: the purses with a negative balance, by client kind, client and card.
class TEXLCardDebtor : public TEXLServiceTotalsReport {
public:
    TEXLCardDebtor(QObject* owner, const StatArgs& a);
    bool ShowManager = false;
    bool GroupByClient = true;
    void SetTitle(const std::string& value) override;

protected:
    void AppendRow(const db::RowSet& rows, std::size_t row) override;
    void BeforeBuild() override;
};

// "Должники" by clients: the clients' negative balances by service.
class TEXLClientDebtor : public TEXLServiceTotalsReport {
public:
    TEXLClientDebtor(QObject* owner, const StatArgs& a);
    bool ShowManager = false;
    bool GroupByClient = true;
    void SetTitle(const std::string& value) override;

protected:
    void AppendRow(const db::RowSet& rows, std::size_t row) override;
    void BeforeBuild() override;
};

// "Остатки на счетах": every client's purse and account balances by service.
class TEXLBalanceAccount : public TEXLServiceTotalsReport {
public:
    TEXLBalanceAccount(QObject* owner, const StatArgs& a);

protected:
    void AppendRow(const db::RowSet& rows, std::size_t row) override;
    void BeforeBuild() override;
};

}  // namespace metricsbook
