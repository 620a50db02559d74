#pragma once

// The card statements of the marked clients: "Оборот по картам-2" (`TEXLComCardBalanceReport2DM`,
// sheet ComCardBalance2) and its numbered twin, the acceptance-transfer act of oil products
// (`TEXLActRecTransOilProductsDM`, sheet CardBalance). Both list each client's card transactions
// of the period (CARD_BALANCE_PACK.GET_CARD_TRN) by card and purse, with every purse's ten
// figures (GET_CARDBALANCE), their sums per currency and the client's balances per service
// (GET_CLIENTBALANCE_FULL), placed by the cell map of CardTurnoverCells.h into the fixed cells
// of the group footers while the sheet is built.

#include "CardTurnoverCells.h"
#include "ComReportBase.h"
#include "ServiceColumns.h"

#include "db/Query.h"
#include "db/Session.h"
#include "db/StoredProc.h"

#include "core/DateTime.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace summarybook {

// The name of the cell in `column` on the 1-based `row` ("L", 12: "L12").
inline std::string cellOf(const char* column, int row) {
    return column + std::to_string(row);
}

// What the two reports share: the per-client collection, the cell handlers routed per band,
// the rows hidden after the build.
class TEXLCardTurnoverBaseDM : public TEXLBaseComReportDM {
public:
    int OnlineTrnType = 0;

    void InitDataModule() override;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;

protected:
    TEXLCardTurnoverBaseDM(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder,
                           const cardcells::CellMap& cells);

    using Figures = std::array<double, 10>;
    struct ServiceUse {
        std::int64_t id = 0;
        std::string name;
        bool used = false;
    };
    // One card purse's figures.
    struct OneCard {
        double client = 0;
        std::string grafNum;
        std::int64_t currency = 0;
        std::string currencyName;
        std::int64_t scheme = 0;
        Figures p{};
    };
    // A block of figures under a name: a currency's card figures or a service's client balance.
    struct NamedFigures {
        std::int64_t id = 0;
        std::string name;
        Figures p{};
    };
    // A transaction row of the client before it goes into DS.
    struct Row {
        std::string contract;
        std::string grafNum;
        std::string currencyName;
        std::int64_t card = 0, currency = 0, scheme = 0, service = 0;
        bool purseOperation = false;
        double amount = 0, before = 0, discount = 0, after = 0;
        std::vector<core::Variant> values;
    };
    // A cell event: the template row and the report row and column.
    struct Cell {
        int templateRow = 0;
        int reportRow = 0;
        int column = 0;
    };
    // A routine's rows with the positions of the columns asked for found once, rather than
    // once for every value of every row.
    class Cursor {
    public:
        explicit Cursor(const db::RowSet& rows) : rows_(rows) {}
        std::size_t size() const { return rows_.size(); }
        // The value of a column by name; null where the cursor has no such column.
        const core::Variant& value(std::size_t r, std::string_view column) const;

    private:
        const db::RowSet& rows_;
        mutable std::vector<std::pair<std::string_view, int>> at_;
    };
    using ValueHandler = std::function<void(const Cell&, core::Variant&)>;
    // The rows of a band (by template row, the data on the row) a value handler may change; the
    // others are filled without asking the band's handlers.
    using RowFilter = std::function<bool(int templateRow)>;
    using FormatHandler = std::function<void(const Cell&, sheet::Worksheet&, const std::string&)>;

    // The footers cut to the options and the cell handlers of each band, once the template's
    // bands are read.
    virtual void layout() = 0;
    // The report's own: the transaction cursor's extra parameters, a DS row of a cursor row, the
    // figures of one card as stored, whether the client balances are asked for.
    virtual void setTrnParams(db::StoredProc& proc) = 0;
    virtual Row makeRow(const Cursor& rows, std::size_t r, bool withTrn, core::TDBItem* item) = 0;
    // The `contract` makeRow gives the cursor row, read without making the row.
    virtual const std::string& contractOf(const Cursor&, std::size_t, bool) {
        static const std::string none;
        return none;
    }
    virtual bool negatesFourthFigure() const = 0;
    virtual bool wantsClientBalances() const = 0;
    virtual bool wantsCardsWithoutTrn() const = 0;
    virtual int separateFixPriceFlag() const { return 0; }
    // Whether the rows are stored as the routine gives them (streamClient), each numbered in a
    // last field ROW_NO, rather than read whole and stored in the report's order.
    virtual bool streamsRows() const { return false; }
    virtual void beforeTrnRows(const Cursor&, double) {}
    virtual void afterTrnRows() {}
    virtual void clientBalanceRow(double client, const ServiceUse& s, const Figures& p);

    // The figures of one card purse (GET_CARDBALANCE), asked between setCardBalanceSwitch(true)
    // and (false): SET_PARAM with the fixed-price flag, then 0.
    void setCardBalanceSwitch(bool on);
    Figures cardFigures(double client, const core::Variant& card, const core::Variant& currency,
                        const core::Variant& scheme);
    static double num(const core::Variant& v) { return v.isNull() ? 0.0 : v.toDouble(); }
    // The row's keys and amounts, and its DS values both reports start with: OrdClient, ID,
    // Name, the card, purse and scheme, DATEOF, GRAF_NUM, OWNER, the point of sale, the
    // operation, SCHEME, CURRENCY, the service and AMOUNT (a card without transactions has no
    // transaction values).
    Row readRow(const Cursor& rows, std::size_t r, bool withTrn, core::TDBItem* item);
    // DS's fields of those values, the holder and the purse of the sizes given.
    void addLeadingFields(int ownerSize, int currencySize);
    // A table of service sums (ID_SERVICE, SERVICE and the four amounts) under its name; made
    // once, registered and emptied for each run.
    static void defineServiceSums(data::MemTable& table, const char* name);
    void openServiceSums(data::MemTable& table);
    // The row's four amounts added to the line of its service, appended when missing.
    static void addServiceSums(data::MemTable& table, const Row& row, const core::Variant& name);
    static bool anyNonZero(const Figures& p);

    // The handlers by band display name, run in order for every cell of that band.
    void clearHandlers();
    void addValueHandler(const std::string& band, ValueHandler h, RowFilter rows = {});
    void addFormatHandler(const std::string& band, FormatHandler h);
    virtual void formatCell(reportengine::TEXLReportBand& band, const Cell& c,
                            sheet::Worksheet& report, const std::string& value);
    void runFormatHandlers(reportengine::TEXLReportBand& band, const Cell& c,
                           sheet::Worksheet& report, const std::string& value);

    // The shared handlers, and the rows they change.
    bool cardWithoutTrnRow();
    static bool cardBalanceRow(int templateRow);
    void blankCardWithoutTrn(const Cell& c, core::Variant& v);
    void fillCardBalances(const Cell& c, core::Variant& v);
    void fillCurrencyBlocks(const Cell& c, core::Variant& v);
    void fillClientBlocks(const Cell& c, core::Variant& v);
    void hideMarkedRow(const Cell& c, sheet::Worksheet& report);
    void markRowHidden(int reportRow);
    // A block table's cell filled from `entries` (the 16th block takes the rest); with
    // `blankRest` the rows past the last block used blanked and hidden. True when the cell is a
    // block's name cell (its text then in `v`).
    bool fillBlocks(const cardcells::BlockTable& table, const std::vector<NamedFigures>& entries,
                    const Cell& c, core::Variant& v, bool blankRest);
    // The current DS row's field of that name; the fields are looked up once a run, since the
    // cells ask for them by the hundred thousand.
    data::Field& currentField(std::string_view name);
    // The current DS row's client, card, purse.
    double currentClient();
    std::string currentText(const char* field);
    std::int64_t currentInt(const char* field);
    void setNumber(const std::string& range, int kind) { SetNumberFormat(range, {}, kind); }
    // The display name of the footer of group header `header` ("GroupFooter2 - GH3"); empty
    // without one.
    std::string footerOf(int header);
    // The band's rows, first and last, replaced where given (0 keeps).
    void setBandRows(const std::string& band, int first, int last);

    const cardcells::CellMap& cells_;
    db::StoredProc spBalance_;
    db::StoredProc spOuttrnCard_;
    db::StoredProc stprocSetParam_;
    db::StoredProc spItog_;
    db::StoredProc spClItog_;
    db::Query oraQuery1_;

    int clientNo_ = 0;
    std::int64_t rowNo_ = 0;            // the rows stored so far, streamed
    bool disordered_ = false;           // a streamed row came before the one stored before it
    std::vector<ServiceUse> services_;  // V_SERVICE's rows; reset per client
    std::vector<OneCard> oneCard_;
    // The purse figures by client, printed number, scheme and purse.
    std::map<std::tuple<double, std::string, std::int64_t, std::int64_t>, std::size_t> oneCardAt_;
    std::map<double, std::vector<NamedFigures>> allCard_;     // per client, by currency
    std::map<double, std::vector<NamedFigures>> clientItog_;  // per client, by service
    std::string clientBaseItemName_;
    bool exactItemNames_ = false;   // the client block's name compared with regard to case
    unsigned addedResGroups_ = 0;   // the caption groups added to the base's
    bool discountLegend_ = false;   // the legend's line on discounts
    std::vector<char> hiddenRows_;  // grows with the report
    std::set<std::pair<int, int>> clientBlockCells_;  // report row, column

private:
    struct Handlers {
        std::vector<ValueHandler> values;
        std::vector<FormatHandler> formats;
        bool everyRow = false;          // a value handler without a row filter
        std::vector<RowFilter> rowsOf;  // the value handlers' row filters
    };
    // The purse of the current DS row, found once a report row rather than once a cell.
    const OneCard* currentPurse(int reportRow, std::int64_t scheme);
    int purseRow_ = -1;
    std::int64_t purseScheme_ = 0;
    const OneCard* purse_ = nullptr;
    Handlers* handlersOf(reportengine::TEXLReportBand& band);
    // Where a row of the client goes in DS: its keys, and its row of the transaction cursor or
    // of the cursor of cards without transactions. The texts are the client's, kept once each.
    struct RowPlace {
        const std::string* contract;
        const std::string* grafNum;
        const std::string* currencyName;
        std::int64_t card, currency, scheme;
        bool withTrn;
        std::size_t at;
    };
    RowPlace placeOf(const Cursor& rows, std::size_t r, bool withTrn,
                     std::set<std::string, std::less<>>& texts);
    void collectOneCards(double client, const std::vector<RowPlace>& places);
    void setTrnCall(db::StoredProc& trn, double client);
    // The client's cards without transactions (GET_OUTTRN_CARD); `withFigures` which of them
    // have a figure of the period.
    db::RowSet cardsWithoutTrn(double client, std::vector<bool>& withFigures);
    void streamClient(core::TDBItem* item, double client,
                      const std::function<void(std::int64_t)>& markUsed);
    // The client's purses' figures (`places` in the report's order) and its balances.
    void afterClientRows(double client, const std::vector<RowPlace>& places);
    // The client's purses are those collected from `first` on.
    void sumPerCurrency(double client, std::size_t first);

    std::map<std::string, Handlers> handlers_;
    std::unordered_map<const reportengine::TEXLReportBand*, Handlers*> byBand_;
    std::map<std::string, data::Field*, std::less<>> fieldAt_;  // DS's fields found so far
};

// "Оборот по картам-2".
class TEXLComCardBalanceReport2DM : public TEXLCardTurnoverBaseDM {
public:
    TEXLComCardBalanceReport2DM(QObject* owner, db::Session* session, std::string schema,
                                data::DataSet* list, std::string moduleFolder);

    bool ClientNewPage = false;
    bool CardsWithoutTrn = false;
    bool ClientTotals = false;
    bool ShowPosAddress = false;
    bool SeparateFixPrice = false;
    bool PurseServiceTotals = false;
    bool FirstServiceIndicators = false;
    bool ShowZeroDiscounts = false;
    bool CardPurseIndicators = false;
    bool TotalByServices = false;
    bool ClientTotalServices = false;
    bool ShowPosPrice = false;
    bool CardTotals = false;
    std::string SignerPosition, SignerName;
    std::string PageHeaderText, PageFooterText;
    int PageHeaderSection = 1, PageFooterSection = 1;
    bool UseFixPriceRest = false;
    bool GroupByContract = false;

    void InitDataModule() override;
    void BeforeFillDictionary() override;
    void PrepareReport() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // The last template row of the client footer once laid out: 224, 210 or 204.
    int ClientFooterLastRow() const { return clientFooterLastRow_; }

protected:
    void setTrnParams(db::StoredProc& proc) override;
    Row makeRow(const Cursor& rows, std::size_t r, bool withTrn, core::TDBItem* item) override;
    const std::string& contractOf(const Cursor& rows, std::size_t r, bool withTrn) override;
    bool negatesFourthFigure() const override { return true; }
    bool wantsClientBalances() const override { return ClientTotals || FirstServiceIndicators; }
    bool wantsCardsWithoutTrn() const override { return CardsWithoutTrn; }
    int separateFixPriceFlag() const override { return SeparateFixPrice ? 1 : 0; }
    bool streamsRows() const override { return true; }
    void beforeTrnRows(const Cursor& rows, double client) override;
    void afterTrnRows() override;
    void formatCell(reportengine::TEXLReportBand& band, const Cell& c, sheet::Worksheet& report,
                    const std::string& value) override;

private:
    void layout() override;
    struct ServiceSums {
        std::int64_t id = 0;
        std::string name;
        double amount = 0, before = 0, discount = 0, after = 0;
        void add(double a, double b, double d, double f) {
            amount += a;
            before += b;
            discount += d;
            after += f;
        }
    };
    void registerCellHandlers();
    bool purseLinesRow(int templateRow) const;
    void fillPurseLines(const Cell& c, core::Variant& v);
    int purseLinesRow_ = -1;  // the report row whose purse lines are `purseLines_`
    const std::vector<ServiceSums>* purseLines_ = nullptr;
    void fillContractTotals(const Cell& c, core::Variant& v);
    void fillClientPurseLines(const Cell& c, core::Variant& v);
    void stretchOverflow(int templateRow, const Cell& c, sheet::Worksheet& report,
                         const std::string& value);
    void fillLines(const cardcells::LineTable& table, const std::vector<ServiceSums>& lines,
                   const Cell& c, core::Variant& v, bool amountFormats);
    void purseServiceTotals();
    std::string mainServiceName() const;
    // 4 the purse footer, 1 the client footer, 2 the transactions, 0 another band.
    int bandKind(reportengine::TEXLReportBand& band);
    std::unordered_map<const reportengine::TEXLReportBand*, int> bandKinds_;
    std::string noContract_, contractWord_, totalWord_, toContractWord_;
    void clientBalance(double client);
    std::vector<ServiceSums>& groupOf(double client);
    // A transaction's four amounts added to its service's line of the client's services.
    void addGroupLine(double client, std::int64_t service, const core::Variant& name,
                      const Row& row);

    db::StoredProc ospBalanceOfClient_;
    db::StoredProc ospSetUseFcRest_;
    data::MemTable dsTotalSrv_;
    std::string mainServiceName_;
    std::string baseItemName_;
    double beginBalance_ = 0, writtenBalance_ = 0, soldBalance_ = 0, endBalance_ = 0;
    double totalAfterSum_ = 0;
    bool discountSeen_ = false;
    int clientFooterLastRow_ = 224;
    std::map<double, std::vector<ServiceSums>> group_;  // DS_Group: per client, 15 lines at most
    // The client footer's services: a row per client of DS, made from `group_`.
    ClientServices clientServices_;
    void collectClientServices(const core::FormatSettings& fs);
    // Purse-service totals per (contract, card, purse) and per client; contract totals.
    std::map<std::tuple<std::string, std::string, std::int64_t>, std::vector<ServiceSums>> cashSrv_;
    std::map<double, std::vector<ServiceSums>> allCardService_;
    std::map<std::pair<double, std::string>, ServiceSums> contractTotals_;
    struct PurseOp {
        double client;
        std::string contract, grafNum;
        std::int64_t currency, service;
        std::string serviceName;
        double amount, before, discount, after;
    };
    std::vector<PurseOp> purseOps_;
    std::vector<int> pageBreakRows_;
    // The contract's header and footer texts, made once for a run of its rows.
    struct ContractTexts {
        bool made = false;
        std::string contract, header, footer;
    };
    const ContractTexts& contractTexts(const core::Variant& contract);
    ContractTexts contractTexts_;
};

// "Акт приема-передачи нефтепродуктов".
class TEXLActRecTransOilProductsDM : public TEXLCardTurnoverBaseDM {
public:
    TEXLActRecTransOilProductsDM(QObject* owner, db::Session* session, std::string schema,
                                 data::DataSet* list, std::string moduleFolder);

    std::string MainCurrencyName;
    core::DateTime ActDate;
    // The number the build took (0 before it).
    std::int64_t ActNumber() const { return actNumber_; }

    void InitDataModule() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
    bool SaveReport() override;
    bool ShowReport() override;

protected:
    void setTrnParams(db::StoredProc& proc) override;
    Row makeRow(const Cursor& rows, std::size_t r, bool withTrn, core::TDBItem* item) override;
    bool negatesFourthFigure() const override { return false; }
    bool wantsClientBalances() const override { return true; }
    bool wantsCardsWithoutTrn() const override { return true; }
    void formatCell(reportengine::TEXLReportBand& band, const Cell& c, sheet::Worksheet& report,
                    const std::string& value) override;

private:
    void layout() override;
    void fillActCurrencyBlocks(const Cell& c, core::Variant& v);

    db::StoredProc ospIncActNumber_;
    std::unique_ptr<db::Transaction> actScope_;  // the build's scope holding the number taken
    data::MemTable ds2_;
    std::int64_t actNumber_ = 0;
    std::string currencyFooter_;  // the purse footer's display name
    std::set<std::pair<int, int>> currencyBlockCells_;
};

}  // namespace summarybook
