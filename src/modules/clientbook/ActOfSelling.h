#pragma once

// The acts of selling (rows 31 and 59): per client an act of what its cards were served with over
// the period, by card, service and point of sale, with the account's balances, the totals by
// service and the issuer's requisites.

#include "AmountReports.h"

#include <map>
#include <vector>

namespace clientbook {

class TdmCertificateActOfSelling : public TEXLAmountReport {
public:
    TdmCertificateActOfSelling(QObject* owner, db::Session* session, std::string schema,
                               data::DataSet* list, std::string moduleFolder);
    ~TdmCertificateActOfSelling() override;

    bool FShowClientsWithoutTrn = true;
    int FUseBuxServiceName = 0;
    int FShowINN = 0;
    int FIsRound = 1;
    int FOnlyCurrentClientCards = 1;
    int FShowMFO = 1;
    bool FShowCardHolder = false;
    bool FShowDiscountVat = false;
    int FCalcDiscDiffTarif = 0;

    void PrepareReport() override;

protected:
    // Where an act's template keeps its places and how its figures are found.
    struct Layout {
        const char* sheet;          // the template sheet with money rounded
        const char* floatSheet;     // ... and with money as it stands
        int serviceLine;            // the line of the act's totals by service
        int actLastRow;             // the act's last row (the page ends below it)
        int unitFooterRow;          // the footer row whose quantity follows the line's unit
        bool vatFromRate;           // the VATs worked out here from each line's rate
        bool genitiveMonth;         // the report date's month in the genitive
        const char* amountFormats;  // the template's places of each number format
        const char* currencyFormats;
        const char* costFormats;
    };
    TdmCertificateActOfSelling(QObject* owner, db::Session* session, std::string schema,
                               data::DataSet* list, std::string moduleFolder, const Layout& layout);

    // The client's balances over the period into onBegin_, onEnd_ and turnover_, of the service
    // balanceService() names.
    void readBalances(const core::Variant& client, const core::Variant& who);
    virtual core::Variant balanceService();
    // The template's discount lines, as the discount's VAT is shown or not.
    virtual void arrangeDiscountLines(sheet::Worksheet& templ);

    void InitDataModule() override;
    void InitResFields() override;
    // The acts' lines are many: loaded in bulk.
    data::DataSet* BulkLoadedDataSet() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    struct ServiceTotal {
        core::Variant serviceId;
        std::string name;
        std::string unit;
        double amount = 0, vat = 0, sum = 0, discount = 0;
    };
    // Writes each act's totals by service into its lines, hiding those it leaves empty.
    void writeServices(sheet::Worksheet& report);
    std::string taxNumberCaption() const;

    Layout layout_;
    db::StoredProc stprocInfOfClient_, stprocMainService_, stprocGetConfig_, stprocBalanceOfClient_;
    // Every client's totals by service, in the order the services first came.
    std::map<std::int64_t, std::vector<ServiceTotal>> services_;
    int serviceLines_ = 1;        // the lines of every act's totals by service
    std::vector<int> FBreakRows;  // made per build
    // The first line of each act's totals by service and the act's client, per build.
    std::vector<std::pair<int, std::int64_t>> FPlaceRows;
    std::string phone_, bank_, country_, city_;

protected:
    double rounded(double value) const;
    // The current client's money over the period.
    double onBegin_ = 0, onEnd_ = 0, turnover_ = 0;
    db::StoredProc& mainService() { return stprocMainService_; }
};

// 59 "Акт о реализации-2": the act with the VATs from each line's rate, the balances of the main
// service, the lines by issuer and point of sale, and the discount's VAT in the discount's line.
class TdmCertificateActOfSelling2 : public TdmCertificateActOfSelling {
public:
    TdmCertificateActOfSelling2(QObject* owner, db::Session* session, std::string schema,
                                data::DataSet* list, std::string moduleFolder);

protected:
    core::Variant balanceService() override;
    void arrangeDiscountLines(sheet::Worksheet& templ) override;
};

}  // namespace clientbook
