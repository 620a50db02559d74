#pragma once

// The act of selling (row 31): per client an act of what its cards were served with over the
// period, by card, service and point of sale, with the account's balances, the totals by service
// and the issuer's requisites.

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
    void InitDataModule() override;
    void InitResFields() override;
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
    double rounded(double value) const;
    std::string taxNumberCaption() const;

    db::StoredProc stprocInfOfClient_, stprocMainService_, stprocGetConfig_, stprocBalanceOfClient_;
    // Every client's totals by service, in the order the services first came, and the clients
    // in the order of their acts.
    std::map<std::int64_t, std::vector<ServiceTotal>> services_;
    std::vector<std::int64_t> acts_;
    int serviceLines_ = 1;        // the lines of every act's totals by service
    std::vector<int> FBreakRows;  // made per build
    std::vector<int> FPlaceRows;  // the first line of each act's totals by service, per build
    // The current client's requisites and money over the period.
    std::string phone_, bank_, country_, city_;
    double onBegin_ = 0, onEnd_ = 0, turnover_ = 0;
};

}  // namespace clientbook
