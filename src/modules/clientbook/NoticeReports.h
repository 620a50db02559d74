#pragma once

// The client notice reports: the notices of the clients in the period (row 39) and the warning
// letters to the clients whose remainder crossed a threshold (40).

#include "AmountReports.h"

#include <vector>

namespace clientbook {

// 39 "Оповещения клиентов": the clients' notices by state, type and staff.
class TEXLClientNotices : public TEXLAmountReport {
public:
    TEXLClientNotices(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                      std::string moduleFolder);
    int FState = 2;  // 0 not notified, 1 notified, 2 all
    bool FShowManager = false;
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;

private:
    std::string FManagerCaption;
};

// 40 "Предупреждения клиентов": a letter per client whose remainder crossed the information or
// the signal threshold, made of six phrases the person edits, each client's letter on its own
// pages.
class TEXLClientThreshold : public TEXLAmountReport {
public:
    static constexpr std::size_t kCut = 900;  // characters of a phrase kept

    TEXLClientThreshold(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* list, std::string moduleFolder);
    int FNoticeType = 0;  // 0 the information threshold, 1 the signal one
    std::string FPhrase[6];
    bool FShowPhone = false;
    bool FShowFax = false;
    std::string FCountDay = "3";
    core::DateTime FEndDay;
    bool FReportPerRecord = false;

    // Every "%s" of `text` replaced by the values in turn, the last one repeating; the result cut
    // to kCut characters.
    static std::string fill(const std::string& text, const std::vector<std::string>& values);

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    std::vector<int> FBreakRows;
    std::vector<std::pair<int, int>> FHiddenCells;  // report row and column emptied after the build
};

}  // namespace clientbook
