#pragma once

// The client letters, one per client, each starting a page: the statement of the cards to be
// taken over (row 41) and the warning of fillings over a volume (42).

#include "AmountReports.h"

#include <vector>

namespace clientbook {

// 41 "Заявление на прием карт": the client's statement with a numbered list of its cards.
class TEXLAcceptanceReport : public TEXLAmountReport {
public:
    TEXLAcceptanceReport(QObject* owner, db::Session* session, std::string schema,
                         data::DataSet* list, std::string moduleFolder);
    std::string FDateText;
    std::string FSystemName;
    std::string FNewClientName;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    std::vector<int> FBreakRows;  // made per build
};

// 42 "Предупреждения о превышениях объема при обслуживаниях": the client's single fillings of
// at least a quantity, with the issuer's notice and contact.
class TEXLBigTrnRep : public TEXLAmountReport {
public:
    TEXLBigTrnRep(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                  std::string moduleFolder);
    std::string FContactFaceId = "-1";
    std::string FContactFaceName;
    double FMinAmount = 0;
    bool FReportPerRecord = false;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    std::vector<int> FBreakRows;
};

}  // namespace clientbook
