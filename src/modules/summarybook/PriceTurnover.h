#pragma once

// "Оборот по ценам": per marked client its services at each price paid, grouped on request by
// contract, card, card holder and service (BALANCEPACK.GET_CLIENT_(CARD_)PRICE_BALANCE, one call
// per client); on request the run's totals by service and price, which the window outputs as a
// second workbook after the report.

#include "ComReportBase.h"

#include "db/StoredProc.h"

#include <string>
#include <vector>

namespace summarybook {

class TEXLComPriceReportDM : public TEXLBaseComReportDM {
public:
    TEXLComPriceReportDM(QObject* owner, db::Session* session, std::string schema,
                         data::DataSet* list, std::string moduleFolder);

    // Each off removes its group (header and footer) from the build.
    void SetCardDetail(bool value) { cardDetail_ = value; }
    void SetCardHolderWithHistory(bool value) { cardHolderWithHistory_ = value; }
    void SetAvgServicePrice(bool value) { avgServicePrice_ = value; }
    void SetGroupByContract(bool value) { groupByContract_ = value; }
    bool CardDetail() const { return cardDetail_; }

    bool SplitByFixPrice = false;
    bool POSPrice = false;       // off: column G (the price) gets width 0
    bool TotalByPrices = false;  // the run's totals by service and price
    bool ByAmount = false;       // the quantity totals shown
    bool UseGoodsTrn = false;
    bool ClientNewPage = false;

    void ApplyOptions(const std::vector<std::string>& options) override;
    void InitDataModule() override;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    db::Component* GetWorkQuery() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    data::MemTable& TotalsByPrice() { return dsExtra_; }
    // The second workbook, ready once the report is built.
    reportengine::TEXLReport& ExtraReport() { return extra_; }

private:
    void prepareExtra();

    db::StoredProc ospGetClientPriceBalance_;
    db::StoredProc ospGetClientCardPriceBalance_;
    bool cardDetail_ = true;
    bool cardHolderWithHistory_ = true;
    bool avgServicePrice_ = true;
    bool groupByContract_ = true;
    data::MemTable dsExtra_;
    reportengine::TEXLReport extra_;
    std::vector<int> clientFooterRows_;
};

}  // namespace summarybook
