#pragma once

// The debt notice (row 63): a letter to each client stating its debt per service on a date,
// made of the phrases typed on the report's page and the client's contract, manager and phones.

#include "AmountReports.h"

#include <array>
#include <map>
#include <optional>

namespace clientbook {

class TEXLAmountArrearsOnAccDateRep : public TEXLAmountReport {
public:
    TEXLAmountArrearsOnAccDateRep(QObject* owner, db::Session* session, std::string schema,
                                  data::DataSet* list, std::string moduleFolder);
    // Refuses a phrase that does not fit its data (core::Error naming it) before any client is
    // asked.
    void PrepareReport() override;

    core::DateTime DateOf;
    bool PerRecord = false;
    std::array<std::string, 8> Phrase;
    bool OtherHead = false;
    bool OtherBody = false;

    // Whether the third phrase holds the debt's sum (a "%" placeholder and ":S" in any case).
    static bool isSumPhrase(const std::string& phrase);

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    bool isFuel(std::int64_t service);
    std::map<std::int64_t, bool> fuel_;
    std::vector<int> FBreakRows;  // made per build
};

}  // namespace clientbook
