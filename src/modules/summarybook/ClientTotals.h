#pragma once

// "Итог по клиентам": every marked client's balance in every active service over the period
// (BALANCEPACK.GET_CLIENTBALANCE_FULL, one call per client and service), one row per client and
// service with a figure that is not zero, grouped by service and, on request, by client group.
// The card-remainder variant reads the account and the cards apart (GET_CLIENTBALANCE_FULL_2)
// onto a wider sheet.

#include "ClientTotalsBase.h"

#include "db/Query.h"
#include "db/StoredProc.h"

#include <memory>
#include <string>
#include <vector>

namespace summarybook {

class TEXLComClientItogReportDM : public TEXLClientTotalsBaseDM {
public:
    TEXLComClientItogReportDM(QObject* owner, db::Session* session, std::string schema,
                              data::DataSet* list, std::string moduleFolder);
    ~TEXLComClientItogReportDM() override;

    void SetPlusSelectRemainder(bool value);
    bool ForFirms = false;

    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void BeforeFillDictionary() override;
    void AfterCountData() override;
    void PrepareReport() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // "name (unit)" of the service.
    std::string GetServiceCaption(int serviceId);
    // "P" in the standard variant, "V" with card remainders: the column of the rows' service.
    const std::string& FlagColumn() const { return flagColumn_; }

private:
    void layout(reportengine::TEXLReport& report);
    void formatCell(reportengine::TEXLReportBand& band, int rowInReport, int columnInReport,
                    const std::string& value);

    std::string flagColumn_ = "P";
    int currentServiceId_ = 0;
    db::StoredProc ospGetClientBalanceFull_;
    db::StoredProc ospGetClientBalanceFull2_;
    db::Query oqSelectedServices_;
};

}  // namespace summarybook
