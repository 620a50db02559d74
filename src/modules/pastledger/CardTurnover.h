#pragma once

#include "ArchiveReports.h"
#include "CardTurnoverLayout.h"

#include "db/Package.h"
#include "db/RowCursor.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace pastledger {

// "Оборот по картам": the archived card transactions of each marked client by card and purse,
// with footers of row blocks, one block per purse (CardTurnoverLayout.h): under each card's
// purse its purse operations and its balance in each scheme, under each client the balances of
// all its cards by
// purse, its own balance by purse and its purse operations by service. Purses past the 16th add
// into the 16th block; blocks no purse uses are blanked and their rows hidden.
class TdmTurnoverCard : public TBaseArchivesTrnDM {
public:
    TdmTurnoverCard(QObject* owner, const ArchiveArgs& args);

    bool ClientNewPage = false;   // a page break after each client
    bool Detail = false;          // the transactions shown
    bool CardsNotTrn = false;     // cards without transactions listed (when they have a balance)
    bool ClientItog = false;      // the client's own balance by purse
    bool CashSrvItog = false;     // the purse operations by service
    bool OnlyAmount = false;      // the quantities-only sheet
    bool ZeroDiscount = true;     // discount cells kept when no discount occurs
    bool CashSort = false;        // the purse before the card, by purse name
    bool PosAddress = false;      // the POS address column shown
    bool ServiceSummary = false;  // the totals by service of all clients in the summary

    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& sheet,
                             int rowCount, int colCount) override;

protected:
    // Opens the client's transactions, read as they come by AfterQuery.
    void RunFor(const core::TDBItem& item) override;
    void AfterQuery(const core::TDBItem& item) override;

private:
    // A block: a purse's (or a service's) caption and values, in the order of its area's values.
    struct Block {
        std::string caption;
        std::vector<double> values;
        bool base = false;  // the money purse: its quantities are money too
    };
    using CardKey = std::tuple<double, double, double>;  // client, card, purse
    struct CardFooter {
        std::vector<Block> service;  // at most one: the purse operations in money
        std::vector<Block> balance;
    };
    struct ClientFooter {
        std::vector<Block> services, cards, own;
    };

    void layout();
    static void foldBlocks(std::vector<Block>& blocks, int count);
    // The routines' first values: the client and the period.
    std::vector<core::Variant> clientPeriod(const core::TDBItem& item);
    // A row of DS from the values of a cursor's row by column name.
    void addRow(const std::function<core::Variant(const char*)>& value, bool transaction,
                double client, const std::string& clientName);
    void setCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport, int column,
                 core::Variant& value);
    void fillBlock(const std::vector<Block>& blocks, const cardturnover::BlockArea& area,
                   int discount, int rowInTemplate, int rowInReport, int column,
                   core::Variant& value);

    db::Package pack_;
    std::optional<db::RowCursor> trn_;  // the client's transactions being read
    db::StoredProc outTrn_;
    db::StoredProc clientBalance_;
    data::MemTable ds2_;
    std::vector<std::pair<double, std::string>> purses_;  // every purse, by ID
    std::map<double, std::string> schemes_;               // the schemes met, by ID
    std::string basePurse_;
    int ordClient_ = 0;
    bool anyDiscount_ = false;
    std::map<CardKey, CardFooter> cardFooters_;
    std::map<double, ClientFooter> clientFooters_;
    // What the cell events met: the group being output, rows to hide, page breaks after rows,
    // cells of the money purse, the row the service lines start at.
    double client_ = 0, card_ = 0, purse_ = 0;
    std::set<int> hiddenRows_;
    std::vector<int> breaksAfter_;
    std::vector<std::pair<int, int>> baseCells_;
    int serviceLinesRow_ = 0;
};

}  // namespace pastledger
