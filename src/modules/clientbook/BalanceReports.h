#pragma once

// What remains on the clients' accounts and cards: the services whose opening remainder exceeds
// the period's sales (row 32) and each card's opening and closing balance by purse (38).

#include "AmountReports.h"

namespace clientbook {

// 32 "Нереализованные остатки по клиентам": per client the services whose remainder at the start
// of the period is more than was sold in it.
class TdmEXNoRealizeAccountRest : public TEXLAmountReport {
public:
    TdmEXNoRealizeAccountRest(QObject* owner, db::Session* session, std::string schema,
                              data::DataSet* list, std::string moduleFolder);

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

// 38 "Остатки на картах": each card's opening and closing balance and what it was served, by
// purse.
class TEXLCardBalanceClnt : public TEXLAmountReport {
public:
    TEXLCardBalanceClnt(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* list, std::string moduleFolder);

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

}  // namespace clientbook
