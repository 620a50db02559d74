#pragma once

// 1 "Оборот по картам": per client the card transactions of the period by holder, card and
// purse, and in the footers blocks of up to 16 items written by the report itself: each card's
// purse operations by service and its balance figures P1 .. P11, each holder's purses, each
// client's purse operations by service, all its cards by purse and its own balance by purse; the
// totals by service of every client in the summary.

#include "AmountReports.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace clientbook {

class TEXLAmountCardBalance : public TEXLAmountReport {
public:
    TEXLAmountCardBalance(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder);

    bool ByCards = false;
    std::vector<std::int64_t> CardList;  // the chosen cards' ids, in the window's order
    bool ShowTrn = false;
    bool CardsWithoutTrn = false;
    bool ClientTotals = false;
    bool ClientNewPage = false;
    bool ProcessingDate = false;
    bool PurseServiceTotals = false;
    bool ServiceSummary = false;
    bool OnlyAmount = false;
    bool ZeroDiscount = true;
    bool SortByPurseName = false;
    bool ShowPOSAddress = false;
    bool SeparateFixPrice = false;
    bool ShowContract = false;
    bool UseHolderHistory = false;
    bool UseGoodsTrn = false;
    int TypePOS = 2;
    bool GroupByHolder = false;
    bool SortClientsByName = false;
    bool CalcVQZDiscont = false;
    bool ShowPOSPrice = false;
    bool ShowPercentComp = false;
    bool ShowSigners = false;
    bool ShowZeroBalances = false;
    int OnlineTrnType = -1;

    // An item of a purse block: its purse, its name and P1 .. P11.
    struct Purse {
        std::int64_t id = 0;
        std::string name;
        std::array<double, 11> p{};
    };
    // An item of a service block: AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE.
    struct Service {
        std::int64_t id = 0;
        std::string name;
        std::array<double, 4> v{};
    };

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    using CardKey = std::tuple<std::int64_t, std::string, std::int64_t>;  // client, card, purse
    struct CardFooter {
        std::vector<Service> services;
        std::map<std::int64_t, Purse> schemes;  // by scheme id
    };
    struct ClientFooter {
        std::vector<Service> services;
        std::vector<Purse> cards, own;
        std::map<std::string, std::vector<Purse>> holders;
    };

    static std::vector<int> trnColumns(const db::RowSet& rows);
    void appendRow(core::TDBItem* item, const db::RowSet& rows, const std::vector<int>& at,
                   std::size_t r, bool transaction);
    void readCardFigures(core::TDBItem* item);
    Purse cardBalance(std::int64_t card, std::int64_t purse, std::int64_t scheme) const;
    void setClientPeriod(db::StoredProc& proc, core::TDBItem* item, const char* from,
                         const char* to);
    void layout();
    void setCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport, int column,
                 core::Variant& value);
    void purseBlock(const std::vector<Purse>& items, int first, int step, int last, bool fourRows,
                    int rowInTemplate, int rowInReport, int column, core::Variant& value);
    void serviceBlock(const std::vector<Service>& items, int first, int last, int rowInTemplate,
                      int rowInReport, int column, core::Variant& value);
    void hide(int rowInReport, int column, core::Variant& value);

    db::StoredProc spOneCard_, spOutTrn_, spCardItogs_, spClItogs_, spSetParam_;
    db::RowSet purses_;  // V_SERVICE's purses, read at the first client's own balances
    core::Variant caption_, byName_, contract_;  // the client's, on each of its lines
    int clientNo_ = 0;
    double sign_ = -1;  // the card figures' sign (PARAM_PACK's MARK), read for each client
    // The client's card figures P1 .. P11 by card, purse and scheme (readCardFigures).
    std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, std::array<double, 11>>
        cardFigures_;
    bool hasDiscount_ = false;
    std::map<std::pair<std::int64_t, std::string>, Service> allServices_;  // DS_2
    std::map<CardKey, CardFooter> cardFooters_;
    std::map<std::int64_t, ClientFooter> clientFooters_;
    // What the cell events met: the group being output, rows to hide, client ends, money cells.
    std::int64_t client_ = 0, purse_ = 0, scheme_ = 0;
    std::string card_, holder_;
    const CardFooter* cardFooter_ = nullptr;  // cardFooters_'s entry of client_, card_, purse_
    const ClientFooter* clientFooter_ = nullptr;  // clientFooters_'s entry of client_
    std::vector<int> hiddenRows_;                 // in the order the rows are made
    std::vector<int> clientEnds_;
    std::vector<std::pair<int, int>> moneyCells_, amountCells_;
    int serviceRow_ = 0, signersRow_ = 0;
    const data::Field* dateOf_ = nullptr;  // DS's DATEOF, found before each build
};

}  // namespace clientbook
