#pragma once

// "Оборот по обслуживанию-3": every servicing transaction of every marked client
// (BALANCEPACK.GET_CLIENT_CARD_TRN_3, one call per client) by contract on request, card and
// service, each price and sum also in its recalculated (_PERES) part; each client closes with
// its turnover by its first 14 services and "others", the report with the whole turnover so.

#include "ComReportBase.h"
#include "ServiceColumns.h"
#include "ServiceTotals.h"

#include "db/StoredProc.h"

namespace summarybook {

class TEXLComTrnReport3DM : public TEXLBaseComReportDM {
public:
    TEXLComTrnReport3DM(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* list, std::string moduleFolder);

    // Off: no contract header and footer.
    void SetGroupByContract(bool value) { GroupByContract = value; }
    void SetSortByPos(bool value) { SortByPos = value; }
    bool GroupByContract = false;
    bool SortByPos = false;
    // 0 all, 1 confirmed, 2 online not confirmed; -1 when the window hides the choice.
    int OnlineTrnType = 0;

    void InitDataModule() override;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    db::Component* GetWorkQuery() override { return &ospGetClientCardTrn_; }
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int columnInReport, sheet::Worksheet& report, const std::string& value);

    db::StoredProc ospGetClientCardTrn_;
    db::StoredProc ospGetClientService_;
    ServiceColumns columns_;
    ServiceTotals totals_{ServiceTotals::Key::Id};
    std::string baseItemName_;
};

}  // namespace summarybook
