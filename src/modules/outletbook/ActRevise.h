#pragma once

// Row 18 "Акт сверки": the act of reconciliation between the issuer and a firm for the services
// sold at the chosen points of sale or groups: per point of sale the services with quantity,
// price and sum (consecutive lines of one service and price merged), the transaction counts on
// demand, the summary by service and kopeck price, and both sides' signatories (sheet ActRevise).

#include "POSReports.h"

#include "data/MemTable.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace outletbook {

class TdmPOSActRevise : public TEXLBasePOSOCRepDM {
public:
    TdmPOSActRevise(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                    std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    std::string ReviseFirmName, DirectorName, MainAccountantName;
    bool OnlyTotal = false;
    bool NeedAmountTotals = false;
    int ShowTrnCount = 0;
    bool PriceTerm = false;

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    struct Line {
        double itemNo;
        std::int64_t issuer, branch, pos;
        std::string posName;
        std::int64_t service;
        std::string serviceName;
        double amount, price, sum;
        std::string unit;
    };
    struct Counts {
        double service = 0, returns = 0;
    };
    using PosKey = std::tuple<std::int64_t, std::int64_t, std::int64_t>;

    std::vector<Line> lines_;
    std::map<PosKey, Counts> counts_;
    data::MemTable summary_;  // "DS_2": by service and kopeck price
    int summaryEnd_ = 38;     // the summary band's last template row
};

}  // namespace outletbook
