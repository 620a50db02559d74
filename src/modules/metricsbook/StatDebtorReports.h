#pragma once

// The balance reports that end with a block of totals per service: fifteen fixed rows of the
// summary, the fourteen services of the smallest identifiers and one row of the others; rows
// without a service are hidden.

#include "StatReports.h"
#include "StatRules.h"

#include "textbank/NamedText.h"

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
    void FormatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int columnInReport, const std::string& value) override;
    void clearTemplateCell(const std::string& address);
    // The money service's amount stands in the column after the service's (counted from 1).
    void moneyAfterService(int serviceColumn);

    ServiceTotals totals_;
    // The template rows of the first service of each block of fifteen total rows.
    std::vector<int> totalBlocks_;
    bool withAccount_;
};

// The two "Должники" reports: the negative purses by client kind and client, with the manager
// and the client grouping as the page chooses; they differ in their columns and groups.
class TEXLDebtorReport : public TEXLServiceTotalsReport {
public:
    bool ShowManager = false;
    bool GroupByClient = true;
    void SetTitle(const std::string& value) override;

protected:
    // Where the template puts what the options move: the manager's column and its master cell,
    // the columns deleted with and without the client grouping (each `count` times), the
    // service column after them and the group headers a report without grouping loses.
    struct Layout {
        const char* managerColumn;
        const char* managerCell;
        const char* groupedColumn;
        int groupedCount;
        const char* ungroupedColumn;
        int ungroupedCount;
        int groupedServiceColumn;
        int ungroupedServiceColumn;
        std::vector<std::string> ungroupedBands;
    };
    TEXLDebtorReport(QObject* owner, const StatArgs& a, StatReportSpec spec, int firstTotalRow,
                     const textbank::NamedText& kind, const textbank::NamedText& firms,
                     std::vector<std::string> cardColumns, Layout layout);
    void AppendRow(const db::RowSet& rows, std::size_t row) override;
    void BeforeBuild() override;

private:
    const textbank::NamedText& kind_;
    const textbank::NamedText& firms_;
    std::vector<std::string> cardColumns_;  // copied between the client and the service
    Layout layout_;
};

// "Должники" by cards: the purses with a negative balance, by client kind, client and card.
class TEXLCardDebtor : public TEXLDebtorReport {
public:
    TEXLCardDebtor(QObject* owner, const StatArgs& a);
};

// "Должники" by clients: the clients' negative balances by service.
class TEXLClientDebtor : public TEXLDebtorReport {
public:
    TEXLClientDebtor(QObject* owner, const StatArgs& a);
};

// "Должники-2": the clients' debts within a range, by client kind, client group and client,
// with each group's totals per service under the group and the report's totals at the end.
class TEXLDebtor : public TEXLServiceTotalsReport {
public:
    TEXLDebtor(QObject* owner, const StatArgs& a);
    bool SortByClientName = false;
    bool NoGroupByClients = false;
    bool NoShowNotWorkingClients = false;
    bool SeparateNotWorkClients = false;
    bool ShowBlockedDate = false;
    bool ShowManagerOfClients = false;
    bool ShowTotalByReport = false;
    bool ShowCardStatus = false;
    bool BalancesFP = false;
    bool GroupCln = false;
    // The debt range as the routine takes it: negative balances, `BeginRange` <= `EndRange`.
    double BeginRange = -99999999;
    double EndRange = 0;

protected:
    void SetParams(db::StoredProc& proc) override;
    void ReadRows(db::StoredProc& proc) override;
    void BeforeBuild() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    void hideColumns(sheet::Worksheet& sheet) const;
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
