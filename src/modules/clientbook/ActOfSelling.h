#pragma once

// The act of selling (row 31): per client an act of what its cards were served with over the
// period, by card, service and point of sale, with the account's balances, the totals by service
// and the issuer's requisites.

#include "AmountReports.h"

#include "reportengine/TEXLTotalOrderList.h"

#include "data/MemTable.h"

#include <map>
#include <memory>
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
    void outServices(reportengine::TEXLTotalOrderList& sender, const std::string& templRange,
                     const std::string& range, int& count);
    double rounded(double value) const;
    std::string taxNumberCaption() const;

    db::StoredProc stprocInfOfClient_, stprocMainService_, stprocGetConfig_, stprocBalanceOfClient_;
    data::MemTable cldsService;  // the act's totals by service, filled for each act's place
    // Every client's totals by service, in the order the services first came.
    std::map<std::int64_t, std::vector<ServiceTotal>> services_;
    std::unique_ptr<reportengine::TEXLTotalOrderList> FTotalOrderList;
    std::vector<int> FBreakRows;  // made per build
    // The current client's requisites and money over the period.
    std::string phone_, bank_, country_, city_;
    double onBegin_ = 0, onEnd_ = 0, turnover_ = 0;
};

}  // namespace clientbook
