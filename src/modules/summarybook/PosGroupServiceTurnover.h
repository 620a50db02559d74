#pragma once

// "Оборот по группам ТО" with the detail by service: per marked client and chosen point-of-sale
// group (by card and point of sale on request) a row per service, by price on request
// (BALANCEPACK.GET_CLIENT_GRPOS_(CARD_)BALANSE by service or GET_GRPOS_(CARD_)PRICE_BALANSE).
// Under each group its turnover by service (GET_(CRD_)GRPOS_SRV_BLNS) with point-of-sale detail,
// under each client its own, and at the end the report's, inserted once the sheet is built.

#include "PosGroupTurnover.h"

#include "reportengine/TEXLTotalOrderList.h"

#include <memory>
#include <utility>
#include <vector>

namespace summarybook {

class TEXLComPosGrpUslReportDM : public TEXLComPosGrpReportDM {
public:
    TEXLComPosGrpUslReportDM(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* list, std::string moduleFolder);
    ~TEXLComPosGrpUslReportDM() override;

    // Sheet "ComPosGrpUslPricePOS" (by price) or "ComPosGrpUslPOS".
    void SetPriceDetail(bool value);
    bool PriceDetail() const { return priceDetail_; }
    bool ClientTotalServices = false;  // the client's turnover by service under its footer
    bool TotalByServices = false;      // the report's turnover by service in the summary

    void InitDataModule() override;
    void InitResFields() override;
    void PrepareReport() override;
    db::Component* GetWorkQuery() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

protected:
    // Where a sheet keeps what the report formats, hides, cuts and inserts.
    struct Layout {
        const char* sheet;
        const char* groupTotalsRange;   // the model row of a group's turnover by service
        const char* clientTotalsRange;  // of a client's
        const char* groupFooter;        // the group's footer, its last 4 rows the group's block
        const char* clientFooter;       // the client's, its last 4 rows the client's block
        int reportTotalsFirst, reportTotalsRow, summaryLastRow;  // the report's block
        const char* reportTotalsColumns;  // the columns it is inserted over ("A:K")
        const char* amountColumn;         // the quantity, formatted by the flag cell
        int flagColumn;
        std::vector<int> flaggedFooters;                   // the group footers with a flag cell
        const char* posColumn;                             // hidden without point-of-sale detail
        std::vector<std::pair<const char*, int>> formats;  // cells and format kind, in order
    };
    // A form by price of its own, on the sheet of `layout`.
    TEXLComPosGrpUslReportDM(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* list, std::string moduleFolder, const Layout& layout);

private:
    const Layout& sheetLayout() const;
    // `range` the template's, `place` where it stands in the report.
    void outServiceTotals(reportengine::TEXLTotalOrderList& sender, const std::string& range,
                          const std::string& place, int& count);
    // Adds a service's figures (by its name) to the client's turnover by service.
    void addToClientTotals(const core::Variant& id, const core::Variant& name,
                           const std::vector<double>& sums);
    void layout();

    db::StoredProc ospGetGrpPosPriceBalance_;
    db::StoredProc ocpGetGrpPosCardPriceBalance_;
    db::StoredProc groupTotalsProc_;
    db::StoredProc cardGroupTotalsProc_;
    bool priceDetail_ = false;
    std::string groupTotalsRange_, clientTotalsRange_, amountColumn_;
    data::MemTable dsGroupTotals_;  // one group's turnover by service
    data::MemTable dsSrvTotalOfClnt_;
    data::MemTable ds2_;  // the report's turnover by service
    std::unique_ptr<reportengine::TEXLTotalOrderList> serviceTotals_;
    bool clientTotalsFromRows_ = false;
    const Layout* ownLayout_ = nullptr;  // a form by price of its own
};

// "Оборот по группам ТО" by service with the totals by price: the same rows by price, with a
// footer per price and per service within each point of sale (sheet "ComGrpCardTotalPricePOS").
class TEXLComGrpTotalPriceDM : public TEXLComPosGrpUslReportDM {
public:
    TEXLComGrpTotalPriceDM(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder);

private:
    static const Layout& priceLayout();
};

}  // namespace summarybook
