#pragma once

// "Оборот по обслуживанию": every servicing transaction of every marked client over the period
// (COMMON_REPORTS_PACK.GET_CLIENT_CARD_TRN by card and service, or GET_CLIENT_TRN as one list;
// one call per client), a row per transaction. Each client's footer can break its turnover
// down by its first 14 services (BALANCEPACK.GET_CLIENT_SERVICE) and "others", the summary the
// whole report's the same way. The client's breakdown is a row of its own per client
// (`ClientServices`), not 75 fields carried by every transaction.

#include "ComReportBase.h"
#include "ServiceColumns.h"
#include "ServiceTotals.h"

#include "data/MemTable.h"
#include "db/StoredProc.h"

#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

namespace core {
struct FormatSettings;
}

namespace summarybook {

std::string signedText(double value, const core::FormatSettings& fs);

class TEXLComTrnReportDM : public TEXLBaseComReportDM {
public:
    TEXLComTrnReportDM(QObject* owner, db::Session* session, std::string schema,
                       data::DataSet* list, std::string moduleFolder);

    // Card detail: sheet "ComTrnCardDetail", grouped by card and service; else "ComTrn".
    void SetCardDetail(bool value);
    bool CardDetail() const { return cardDetail_; }
    // "DATEOF" (or nothing) keeps the rows in the order they came; other fields order each
    // client's rows (by card and service first in card detail).
    void SetSortOrder(const std::string& fields);
    const std::string& SortFields() const { return sortFields_; }

    bool TotalByServices = false;
    bool ClientTotalServices = false;
    bool ShowPosAddress = false;
    bool ShowCardHolder = false;
    bool CardHeaderHolder = true;
    bool ShowCurrency = false;
    bool ShowPosCurrency = false;
    bool ShowCardGraphNum = false;
    bool ClientNewPage = false;
    int SeparateFixPrice = 0;
    bool UseGoodsTrn = false;
    bool CurrentClientCard = false;
    bool PriceTerm = false;
    bool CreateByGenerator = false;
    // 0 all, 1 confirmed, 2 online not confirmed; -1 when the window hides the choice.
    int OnlineTrnType = 0;

    void ApplyOptions(const std::vector<std::string>& options) override;
    void InitDataModule() override;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    db::Component* GetWorkQuery() override;
    void PrepareQuery(core::TDBItem* item) override;
    // The rows of every client go into DS in one bulk load (its view and index made once).
    data::DataSet* BulkLoadedDataSet() override;
    void BeforeCountData() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // The report's turnover by service so far.
    const ServiceTotals& Totals() const { return totals_; }

private:
    // A client's service columns as its rows met them: each service's column and each
    // column's caption.
    struct ClientColumns {
        std::vector<std::pair<std::string, std::size_t>> services;
        std::array<std::string, ServiceColumns::kCount> captions;
    };

    void LoadServiceColumns(core::TDBItem* item);
    // One row of `ClientServices` per client of DS in the order the report walks it: the
    // captions and the sums by service column of the client's rows, each sum the text the
    // footer's total of those rows would have.
    void collectClientServices(const core::FormatSettings& fs);
    int serviceNameColumn() const { return cardDetail_ ? 13 : 14; }
    // The bands the format handler tells apart.
    enum class BandKind { Other, Row, ServiceFooter, ClientFooter, Summary };
    BandKind kindOf(reportengine::TEXLReportBand& band);
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int columnInReport, sheet::Worksheet& report, const std::string& value);

    db::StoredProc ospGetClientCardTrn_;
    db::StoredProc ospGetClientTrn_;
    db::StoredProc ospGetClientService_;
    bool cardDetail_ = false;
    std::string sortFields_;
    ServiceColumns columns_;
    ServiceTotals totals_;
    std::vector<int> pageBreakRows_;
    std::vector<std::pair<const reportengine::TEXLReportBand*, BandKind>> bandKinds_;
    std::string amountFormat_, costFormat_;  // the quantity's number formats
    std::string baseItemName_;
    std::unordered_map<double, ClientColumns> clientColumns_;
    ClientServices clientServices_;
};

}  // namespace summarybook
