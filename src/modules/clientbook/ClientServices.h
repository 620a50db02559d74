#pragma once

// The services the clients bought with total lines per service inserted after the build: by
// card and holder (row 22), by price (23).

#include "AmountReports.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace clientbook {

// 22 "Обслуживания карт клиентов": each client's card transactions by card, holder (when the
// holder history is asked for) and service; after each holder, card and client a total line per
// service.
class TdmEXLClientCardsServices : public TEXLAmountReport {
public:
    TdmEXLClientCardsServices(QObject* owner, db::Session* session, std::string schema,
                              data::DataSet* list, std::string moduleFolder);
    bool FShowContract = false;
    bool FUseHolderHistory = false;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    struct Total {
        std::int64_t service;
        std::string name;
        double amount = 0;
    };
    // The totals of each group of one kind (0 holder, 1 card, 2 client) in output order.
    std::array<std::vector<std::vector<Total>>, 3> totals_;
    std::array<std::vector<int>, 3> footerRows_;
};

// 23 "Оборот по услугам в разрезе цен": each client's services by price, a total line per
// service inserted under each client after the build, and, when asked, a table of the prices of
// every service over the report with a total per service.
class TdmEXLClientServices : public TEXLAmountReport {
public:
    TdmEXLClientServices(QObject* owner, db::Session* session, std::string schema,
                         data::DataSet* list, std::string moduleFolder);
    bool FServicesTotal = false;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareReport() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    // A line of service totals: the service, its name, quantity and value.
    struct Total {
        std::int64_t service;
        std::string name;
        double amount = 0, sum = 0;
    };
    // A line of the price table: 0 a service's heading, 1 a price, 2 the service's total.
    struct PriceLine {
        std::int64_t service;
        int level;
        std::string name;
        double amount = 0, price = 0, sum = 0;
    };
    void writeAmount(sheet::Worksheet& report, int row, int column, std::int64_t service,
                     double value);

    std::map<std::pair<std::int64_t, double>, std::pair<std::string, std::array<double, 2>>>
        prices_;
    std::vector<std::vector<Total>> clientTotals_;  // by client in output order
    std::vector<int> footerRows_;
    int summaryRow_ = 0;
};

}  // namespace clientbook
