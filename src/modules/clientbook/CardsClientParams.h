#pragma once

// The card parameters (row 57): per client the state of its online account and, per card, its
// parameters and a line per limit, parts of the layout switched by nine options.

#include "AmountReports.h"

#include <vector>

namespace clientbook {

class TEXLCardsClientParams : public TEXLAmountReport {
public:
    TEXLCardsClientParams(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder);
    bool PurseInfo = true;
    bool ServTime = true;
    bool ServQuery = true;
    bool LimitForSumm = true;
    bool LimitForDebet = true;
    bool ShowBalance = true;
    bool ShowOverdraft = true;
    bool ShowLimitType = true;
    bool ShowLimitSize = true;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void AfterQuery(core::TDBItem* item) override;
    void DoFillDictionary() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    // The rows a formatted cell hides, by its template row and column.
    void hideFor(int rowInTemplate, int rowInReport, int column, const std::string& value);

    db::StoredProc ospOnlineParams_;
    // The report rows to hide, gathered while the sheet is built (as many as it takes), hidden
    // after it.
    std::vector<int> hiddenRows_;
};

}  // namespace clientbook
