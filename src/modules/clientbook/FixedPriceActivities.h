#pragma once

// The fixed-price activities (row 24): per client and service its fixed-price entries with what
// each held, took, gave and was served over the period, the service's rest on the client's
// cards, and the totals by service of every client when asked.

#include "AmountReports.h"

#include "data/MemTable.h"

namespace clientbook {

class TEXLFixedPriceActivities : public TEXLAmountReport {
public:
    TEXLFixedPriceActivities(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* list, std::string moduleFolder);
    bool FNeedSrvList = false;
    bool FHideWithoutAccountOut = true;
    bool FHideWithoutAccountIn = true;
    bool FHideWithoutServicing = false;
    // Formed, used and returned rests, "1" or "0" each.
    std::string FRemainder = "111";
    bool FServiceTotals = false;
    bool FChangeBeginAccount = false;

    void PrepareReport() override;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    // What the client's cards hold of the service under scheme 7, asked once per run of it.
    double sumRestOnCards(core::TDBItem* item, double service);
    void addTotals(const std::vector<core::Variant>& line);

    data::MemTable DS_2;
    db::StoredProc ospGetSumRestOnCards;
    int FSumRestServiceId = -1;
    double FSumRest = 0;
};

}  // namespace clientbook
