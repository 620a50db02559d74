#pragma once

// "Сверка расчетов": per marked client its settlements of the period by kind (top-ups,
// write-offs, compensation, sales) and day, a quantity and a sum for each of the first ten active
// services side by side (BALANCEPACK.GET_CHECK_SETTLEMENT); the columns of services the run
// does not have are deleted.

#include "ComReportBase.h"

#include "db/Query.h"
#include "db/StoredProc.h"

namespace summarybook {

class TEXLCheckSettlement : public TEXLBaseComReportDM {
public:
    TEXLCheckSettlement(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* list, std::string moduleFolder);

    // The sheet's column pairs, one per service.
    static constexpr int kServiceColumns = 10;

    bool WithAccountCorrect = false;
    // The active services of the run (at most the sheet's ten count).
    int ServiceCount = 0;

    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void DoFillDictionary() override;
    void BeforeFillDictionary() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;

private:
    db::StoredProc ospGetCheckSettlement_;
    db::Query ospGetActiveServices_;
};

}  // namespace summarybook
