#pragma once

// The servicing at fixed prices (row 25): each client's sales at a fixed price by service and
// fixed price, with the point of sale's price and cost when asked.

#include "AmountReports.h"

namespace clientbook {

class TEXLAmountFixedPrice : public TEXLAmountReport {
public:
    TEXLAmountFixedPrice(QObject* owner, db::Session* session, std::string schema,
                         data::DataSet* list, std::string moduleFolder);
    bool FNeedSrvList = false;
    bool FShowTerminalPrice = false;

    void PrepareReport() override;

protected:
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

}  // namespace clientbook
