#pragma once

// "Оборот по обслуживанию-2": every servicing transaction of every marked client over the period
// (BALANCEPACK.GET_CLIENT_TRN, one call per client), one flat list, the client as "[id] name".

#include "ComReportBase.h"

#include "db/StoredProc.h"

namespace summarybook {

class TEXLComTrnReportDM2 : public TEXLBaseComReportDM {
public:
    TEXLComTrnReportDM2(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* list, std::string moduleFolder);

    bool CurrentClientCard = true;
    // 0 all, 1 confirmed, 2 online not confirmed; -1 when the window hides the choice.
    int OnlineTrnType = -1;

    void InitDataModule() override;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    db::StoredProc ospGetClientTrn2_;
};

}  // namespace summarybook
