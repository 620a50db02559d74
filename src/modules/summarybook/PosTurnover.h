#pragma once

// "Оборот по ТО": per marked client its servicing by point of sale, on request also by card and
// by price (BALANCEPACK.GET_CLIENT_(CARD_)POS_BALANSE and their price forms, one call per
// client). Each row's figures are also spread over the client's 15 service columns (its first
// 14 services by BALANCEPACK.GET_CLIENT_SERVICE and "others"), so that the client's footer can
// show a line per service; the run's totals by service can be inserted into the summary, and
// the run's totals by point of sale and service make a second workbook, saved beside the report.

#include "ComReportBase.h"
#include "ServiceColumns.h"

#include "db/StoredProc.h"

#include <string>
#include <utility>
#include <vector>

namespace summarybook {

class TEXLComPosReportDM : public TEXLBaseComReportDM {
public:
    TEXLComPosReportDM(QObject* owner, db::Session* session, std::string schema,
                       data::DataSet* list, std::string moduleFolder);

    // Off: the card group's header goes.
    void SetCardDetail(bool value);
    bool CardDetail() const { return cardDetail_; }
    // Sheet "ComPosPrice" (the quantity in column E) instead of "ComPos" (in F).
    void SetByPrice(bool value);
    bool ByPrice() const { return byPrice_; }

    bool TotalByPOS = false;           // the second workbook by point of sale and service
    bool ByAmount = false;             // the quantity totals shown
    bool ClientTotalServices = false;  // the client's lines by service shown
    bool UseGoodsTrn = false;
    bool TotalByServices = false;  // the run's totals by service in the summary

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

    data::MemTable& TotalsByService() { return dsTotalSrv_; }
    data::MemTable& TotalsByPos() { return dsExtra_; }
    // The second workbook's file when it was saved or shown; empty before.
    const std::string& ExtraFile() const { return extra_.ReportFile(); }

protected:
    // Where a sheet by price keeps what the report formats, hides and writes after the build.
    struct PriceLayout {
        const char* sheet;
        int clientLinesFirst, clientLinesLast;  // the client's caption and lines by service
        int totalsRow, summaryLastRow;    // the model row of the run's totals, the summary's last
        int flagColumn;                   // the flag cell of the rows and flagged footers
        std::vector<int> flaggedFooters;  // the group footers with a flag cell
        std::vector<const char*> quantityTotals;           // emptied without the quantity totals
        std::vector<std::pair<const char*, int>> formats;  // cells and format kind, in order
    };
    // A form by price of its own: always by price, on the sheet of `layout`.
    TEXLComPosReportDM(QObject* owner, db::Session* session, std::string schema,
                       data::DataSet* list, std::string moduleFolder, const PriceLayout& layout);

private:
    const PriceLayout& layout() const;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int columnInReport, sheet::Worksheet& report, const std::string& value);
    void buildExtra();
    std::string amountColumn() const { return byPrice_ ? "E" : "F"; }
    const PriceLayout* ownLayout_ = nullptr;  // a form by price of its own
    int nameColumn() const { return byPrice_ ? 4 : 5; }

    db::StoredProc ospGetClientPosBalance_;
    db::StoredProc ospGetClientPosPriceBalance_;
    db::StoredProc ospGetClientCardPosBalance_;
    db::StoredProc ospGetClientCardPosPriceBalance_;
    db::StoredProc ospGetClientService_;
    bool cardDetail_ = true;
    bool byPrice_ = false;
    ServiceColumns columns_;
    data::MemTable dsTotalSrv_;
    data::MemTable dsExtra_;
    reportengine::TEXLReport extra_;
    std::string baseItemName_;
};

// "Оборот по ТО" with the totals by price: the same rows by point of sale, service and price
// (card on request), a footer per price and per service within each point of sale (sheet
// "ComCardTotalPrice"); no second workbook.
class TEXLComTotalPriceDM : public TEXLComPosReportDM {
public:
    TEXLComTotalPriceDM(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* list, std::string moduleFolder);

private:
    static const PriceLayout& priceLayout();
};

}  // namespace summarybook
