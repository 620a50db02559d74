#pragma once

// Row 23 "Отчет агента": per point of sale of a group the turnover of each service, the agent's
// fee (a percent of the sums) with its VAT in figures and words, both parties' details, and the
// group's services and totals in the summary.

#include "POSReports.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace outletbook {

// An amount not below 0 in Russian words with the rouble's and the kopeck's forms ("Двадцать
// один рубль 21 копейка"); empty when the system's language is not Russian.
std::string AmountInWords(double amount);

class TEXLPOSAgentRep : public TEXLBasePOSOCRepDM {
public:
    TEXLPOSAgentRep(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                    std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportSetCellValue(reportengine::TEXLReport& sender, reportengine::TEXLReportBand& band,
                               int rowInTemplate, int rowInReport, int columnInReport,
                               core::Variant& value) override;

    // The agent's percent of the sums.
    double AgentPercent = 0;
    // The fee is counted on the sums at the points of sale's own prices, not the clients'.
    bool WithoutCompensation = false;

    // The summary's lines of services: template rows 29 to 44, the 16th and later services
    // packed into the last one.
    static constexpr int kFirstServiceLine = 29;
    static constexpr int kLastServiceLine = 44;
    int PackedServiceCount = 0;

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    struct Line {
        std::int64_t group = 0;
        std::string groupName;
        std::int64_t service = 0, pos = 0, issuer = 0, branch = 0;
        std::string serviceName, posName;
        double amount = 0, beforeSum = 0, discount = 0, afterSum = 0, afterVat = 0, posSum = 0,
               posVat = 0;
        std::string firmAddress, firmKpp, firmInn, firmName, contract;
    };
    void fillTable();
    std::string contractText(std::int64_t client);

    std::vector<Line> lines_;
    // The summary's cells by template row and column (1 = A), written as the summary is built.
    std::vector<std::pair<std::pair<int, int>, core::Variant>> summary_;
    std::array<bool, kLastServiceLine - kFirstServiceLine + 1> usedLines_{};
};

}  // namespace outletbook
