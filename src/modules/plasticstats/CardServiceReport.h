#pragma once

// "Оборот по услугам": card by card the services taken in the period, optionally under card
// groups whose footers list the group's services, with the services of the whole report after
// the build.

#include "TEXLBaseCardReportDM.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace plasticstats {

// One service's sums: quantity, before the discount, the discount, after it.
struct ServiceSums {
    std::int64_t serviceId = 0;
    std::string service;
    double amount = 0, before = 0, discount = 0, after = 0;
};

// Adds a row to the line of its service, the lines kept in service order.
void addByService(std::vector<ServiceSums>& lines, const ServiceSums& row);

class TEXLCardServiceReportDM : public TEXLBaseCardReportDM {
public:
    TEXLCardServiceReportDM(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospGetCardServiceBalance_; }
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void ApplyOptions(const CardReportOptions& options) override;
    void InitResFields() override;
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportSetCellValue(reportengine::TEXLReport& sender, reportengine::TEXLReportBand& band,
                               int rowInTemplate, int rowInReport, int columnInReport,
                               core::Variant& value) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool ShowServiceTotal = false;
    bool DivideByCardGroups = false;
    bool ShowCardOwner = false;
    bool ShowClientImportID = false;

private:
    void layout(reportengine::TEXLReport& report);
    void sumServices();
    // Makes the card-group footer's service line `n` times more at template row `row`.
    void expandGroupFooter(reportengine::TEXLReport& report, int n, int row);
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value);

    db::StoredProc ospGetCardServiceBalance_;
    db::StoredProc spGetCardWho_;
    data::MemTable ds2_;  // the report's service totals, by service
    // The service totals of each card group, by service.
    std::map<std::int64_t, std::vector<ServiceSums>> groupServices_;
    int maxGroupServices_ = 0;
    int totalsRow_ = 22;
    std::string totalsRange_ = "E24:J24";
    int footerTop_ = 0;   // template row of the card-group footer's first line
    int summaryTop_ = 0;  // template rows of the summary's first and last lines
    int summaryBottom_ = 0;
    const std::vector<ServiceSums>* footerGroup_ = nullptr;  // the group a footer writes
    std::set<int> hiddenRows_;    // report rows of service lines a smaller group does not use
    std::set<int> borderedRows_;  // report rows of written service lines
};

}  // namespace plasticstats
