#pragma once

// "Оборот по обслуживанию": every transaction of each card over the period, under card groups
// (optional), cards, holders (optional) and a sort group (point of sale, service or none), with
// the services of each card, each card group and the whole report when asked.

#include "CardServiceReport.h"

#include <map>
#include <set>
#include <vector>

namespace plasticstats {

class TEXLCardTrnReportDM : public TEXLBaseCardReportDM {
public:
    TEXLCardTrnReportDM(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospGetCardTrn_; }
    void ApplyOptions(const CardReportOptions& options) override;
    void InitResFields() override;
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportSetCellValue(reportengine::TEXLReport& sender, reportengine::TEXLReportBand& band,
                               int rowInTemplate, int rowInReport, int columnInReport,
                               core::Variant& value) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // 0 by point of sale and date, 1 by service and date, 2 by date; anything else is refused.
    void SetSortOrder(int order);
    const std::string& SortKey() const { return sortKey_; }

    bool SplitByFixedPrice = false;
    bool DivideByCardGroups = false;
    bool UseHolderHistory = false;
    bool ShowPOSAddress = false;
    bool ShowServiceTotals = false;
    int OnlineTrnKind = -1;

private:
    void layout(reportengine::TEXLReport& report);
    void sumServices();
    // Makes the service line at template row `row` of the footer `footer` `count` times more;
    // the bands below move down.
    void insertServiceRows(reportengine::TEXLReport& report, int count, int row,
                           reportengine::TEXLReportBand* footer);
    // The service line `line` (from 1 to `lineCount`, the footer's lines) of a footer: its
    // cells from the services of `lines`, or the row hidden when the footer has fewer services.
    void writeServiceLine(const std::vector<ServiceSums>* lines, int line, int lineCount,
                          int rowInReport, int column, core::Variant& value);

    db::StoredProc ospGetCardTrn_;
    int sortOrder_ = 0;
    std::string sortKey_ = "POS";
    // The services of each card, of each card group and of the report, by service.
    std::map<double, std::vector<ServiceSums>> cardServices_;
    std::map<double, std::vector<ServiceSums>> groupServices_;
    data::MemTable ds2_;
    int maxCardServices_ = 0;
    int maxGroupServices_ = 0;
    int cardFooterTop_ = 0, groupFooterTop_ = 0, summaryBottom_ = 0, totalsRow_ = 0;
    const std::vector<ServiceSums>* cardLines_ = nullptr;
    const std::vector<ServiceSums>* groupLines_ = nullptr;
    // Report rows of service lines a footer leaves empty, and of lines whose quantity is money.
    std::set<int> hiddenRows_;
    std::map<int, bool> lineRows_;
};

}  // namespace plasticstats
