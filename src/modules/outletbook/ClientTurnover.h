#pragma once

// Row 3 "Оборот по клиентам": eight report classes, one per sort (by service or by client),
// transactions or not and FE240 or not, from one table of shapes (ClientTurnover.cpp): the
// sheet, the DS columns, the bands an option changes, the formats, the columns deleted and the
// cell rules. Own clients' rows (GET_POS_CLIENT_BALANCE) and other issuers' clients' rows
// (GET_POS_EXTCLIENT_BALANCE) of an item are numbered apart.

#include "POSReports.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace outletbook {

struct ClientShape;

class TEXLClientTurnover : public TEXLBasePOSOCRepDM {
public:
    // `className`: one of the eight classes of the dispatch (TEXLClnt .. TEXLClnt2TRNFE); an
    // unknown one throws.
    TEXLClientTurnover(QObject* owner, db::Session* session, std::string schema,
                       data::DataSet* list, std::string moduleFolder, const std::string& className);
    // Whether the class is one of the eight.
    static bool isClientClass(const std::string& className);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool IntClients = false;
    bool ExtClients = false;
    bool ShowVAT = false;
    bool ShowDetailPOS = false;
    bool ShowSRVTotal = false;
    bool TermPrice = false;
    bool ShowCardHolder = false;
    bool PriceGroup = false;

    // The totals by service (and price rounded to the kopeck, where the shape keys them so),
    // in the order they are printed, their sums to the kopeck and quantities to the thousandth.
    struct Total {
        std::int64_t service;
        std::string name;
        double price, amount, beforeSum, discount, sum, terminalSum;
    };
    std::vector<Total> totals() const;

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;
    bool formatCellWanted(reportengine::TEXLReportBand& band, int rowInTemplate,
                          int column) override;

private:
    void appendClientRows(const core::TDBItem& item, db::StoredProc& proc);
    bool pricedTotals() const;
    // The cursor columns a line adds to its total with.
    struct TotalColumns {
        int serviceName, price, amount, before, discount, after, terminalSum;
    };
    // Adds a cursor line of the service `service` (its values at `values`) to its total.
    void addToTotals(std::int64_t service, const core::Variant* values, const TotalColumns& c);

    const ClientShape& shape_;
    db::StoredProc* current_ = nullptr;
    data::MemTable totalsTable_;
    std::map<std::pair<std::int64_t, std::int64_t>, Total> totals_;
    std::vector<std::pair<std::int64_t, std::int64_t>> order_;  // the keys as first met
    // The last line's price, its kopecks, key and total (map nodes stay where they are).
    double lastPrice_ = 0, lastMoney_ = 0;
    std::pair<std::int64_t, std::int64_t> lastKey_;
    Total* lastTotal_ = nullptr;
};

}  // namespace outletbook
