#pragma once

// Row 19 "Оборот по услугам в разрезе схем обслуживания": per point of sale or group, terminal,
// service, currency (on demand) and scheme type (schemes on demand) the turnover; under the body a
// summary over all items per service by currency, scheme type and scheme, with the subtotals of
// each scheme type, currency, the fixed-price schemes and service.

#include "POSReports.h"

#include <string>
#include <vector>

namespace outletbook {

class TdmPOSServiceTurnoverInSchemesCut : public TEXLBasePOSOCRepDM {
public:
    TdmPOSServiceTurnoverInSchemesCut(QObject* owner, db::Session* session, std::string schema,
                                      data::DataSet* list, std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool DivideOnCurrency = false;
    bool SchemaDetail = false;
    bool PriceSeparate = false;
    bool TermPrice = false;
    bool OnlyAmount = false;
    // The fixed-price schemes' subtotals (with the schemes' detail only).
    bool FPTotals = false;

    // A line of the summary: collected from the body (level 1 to 3, 0 for a further scheme type
    // of a service without currencies or schemes) or a subtotal (4 scheme type, 5 currency, 6
    // fixed-price schemes, 7 service).
    struct SummaryLine {
        std::int64_t service = 0;
        std::string serviceText, serviceName;
        double amount = 0;
        std::int64_t schemeType = 0;
        std::string schemeTypeText, schemeName;
        int level = 0;
        std::int64_t currency = 0;
        std::string currencyText;
        int check = 0;
        double sum = 0, beforeSum = 0;
        std::int64_t issuer = 0, branch = 0, pos = 0, scheme = 0;
    };
    // The summary from the body's lines in their order, in the order it is shown.
    std::vector<SummaryLine> summary();

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    data::MemTable summary_;  // "DS_2"
};

}  // namespace outletbook
