#pragma once

// 20 "Статистика по картам клиентов": the card events of the period by client and card with a
// column per purse that occurs, and after each client a line per card state with its count.

#include "AmountReports.h"

#include "data/MemTable.h"
#include "db/StoredProc.h"

#include <set>
#include <string>
#include <vector>

namespace clientbook {

class TEXLStatClientCard : public TEXLAmountReport {
public:
    TEXLStatClientCard(QObject* owner, db::Session* session, std::string schema,
                       data::DataSet* list, std::string moduleFolder);
    bool FShowEmployee = false;

    static constexpr int kStateCount = 13;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareReport() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    void layout();
    // The state lines of client `client` (from 1) from row `row` on; how many were written.
    int writeClientStates(sheet::Worksheet& report, int client, int row);

    db::StoredProc ospStatClientCardPurseCount_;
    data::MemTable DS_2;
    int maxPurseCount_ = 1;
    std::vector<int> keptPurses_;
    std::vector<int> footerRows_;
    int clientCount_ = 0;
    std::set<std::string> leftOut_;  // "purse (card)" past the client's count
};

}  // namespace clientbook
