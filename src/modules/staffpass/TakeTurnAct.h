#pragma once

#include "CardReportBase.h"

#include <memory>
#include <vector>

namespace staffpass {

// "Акт приема-сдачи": one act per handing over of each chosen staff card
// (CARD_EMPLOYE_BALANCE_PACK.GET_TAKE_TURN_ACT), each act (the band A1:G17 of the sheet
// TakeTurnAct of Staffpass_OC.xlsx) ending its printed page.
class TEXLTakeTurnActDM : public cardholders::TEXLCardReportDM {
public:
    TEXLTakeTurnActDM(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                      std::string moduleFolder);

    void InitResFields() override;
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
    db::StoredProc& GetProc() override { return *ospGetTekeTurnAct_; }

private:
    std::unique_ptr<db::StoredProc> ospGetTekeTurnAct_;
    // The report rows on which an act ends.
    std::vector<int> actEnds_;
};

}  // namespace staffpass
