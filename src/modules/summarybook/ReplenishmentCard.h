#pragma once

// "Пополнения и списания кошельков карт в ОЦ" (`TEXLReplenishmentCardDM`): per marked client the
// top-ups and write-offs of its card purses over the period (BALANCEPACK.GET_REPLENISHMENT_CARD)
// by card and purse, each operation with the running sums of the purse's listed top-ups and
// write-offs, each purse with its period figures from CARD_BALANCE_PACK.GET_CARDBALANCE.

#include "ComReportBase.h"

#include "db/StoredProc.h"

namespace summarybook {

class TEXLReplenishmentCardDM : public TEXLBaseComReportDM {
public:
    TEXLReplenishmentCardDM(QObject* owner, db::Session* session, std::string schema,
                            data::DataSet* list, std::string moduleFolder);

    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    struct PurseFigures {
        double topUps = 0, writeOffs = 0, inRest = 0, outRest = 0;
    };
    PurseFigures purseActivities(double purse, double client, double card);

    db::StoredProc ospGetReplenishmentCard_;
    db::StoredProc ospGetPurseActivities_;
};

}  // namespace summarybook
