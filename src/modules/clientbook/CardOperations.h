#pragma once

// The card operations (row 21): each client's card operations of the period by card and holder
// with the client's opening balance, and a table of totals by service and price.

#include "AmountReports.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace clientbook {

// The VAT contained in a sum that includes it at `rate` percent, to the kopeck.
double VatOf(double rate, double sum);

// 21 "Операции по картам клиентов": the operations of each client's cards (moves of money to
// and from the card, sales with their point of sale, service, prices, sums, discount), the
// client's opening money balance in its header; with the service totals a table after the
// report: per service a heading, a line per price and a total, and the total of the period.
class TdmEXLCardClientsOperations : public TEXLAmountReport {
public:
    TdmEXLCardClientsOperations(QObject* owner, db::Session* session, std::string schema,
                                data::DataSet* list, std::string moduleFolder);
    bool FServicesTotal = false;
    bool FShowContract = false;
    bool FUseHolderHistory = false;
    bool FShowDiscount = false;
    bool FShowVat = false;
    bool FShowPOSAddress = false;
    int FOnlineTrnType = -1;

    // A line of the totals table: 0 a service's heading, 1 a price, 2 a total.
    struct TotalLine {
        std::int64_t service = 0;
        int level = 0;
        std::string name;
        double price = 0, priceOnPos = 0, amount = 0, sum3 = 0, sum4 = 0, discount = 0,
               costOnPos = 0, vat = 0;
    };
    // The totals table as the report prints it (made before the build).
    const std::vector<TotalLine>& TotalsTable() const { return table_; }

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void DoFillDictionary() override;
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    // A service's sums at one price: the key is (service, price, price at the point of sale).
    struct Sums {
        std::string name;
        double amount = 0, sum3 = 0, sum4 = 0, discount = 0, costOnPos = 0, vatBase = 0, rate = 0;
    };
    void writeTotals(sheet::Worksheet& report, int at);

    db::StoredProc ospClientBalance_;
    std::map<std::tuple<std::int64_t, double, double>, Sums> sums_;
    std::vector<TotalLine> table_;
    int totalsRow_ = 0;  // the report row of the totals' data line
};

}  // namespace clientbook
