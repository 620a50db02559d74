#pragma once

// The turnover by acquirers (row 47): the service turnover of every chosen client summed by
// acquirer (the issuer and branch that served the cards) and service.

#include "AmountReports.h"

#include "data/MemTable.h"

namespace clientbook {

class TEXLTurnoverByAcquirers : public TEXLAmountReport {
public:
    TEXLTurnoverByAcquirers(QObject* owner, db::Session* session, std::string schema,
                            data::DataSet* list, std::string moduleFolder);
    bool ServiceTotals = false;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    data::MemTable cdsServiceTotal;
};

}  // namespace clientbook
