/*
 * Produces five Excel reports on the clients' cards and purses. For each client a procedure is
 * queried, AfterQuery turns its cursor into dataset records by position, and the template or the
 * finished sheet is trimmed according to the report's switches. The turnover report adds a second
 * path: it gathers totals per client and service in memory while the rows are read, and a cell
 * callback writes them into the footer during the build. That works only in order: the services
 * are loaded with the dictionary, the totals are sized by them, and the template gets its footer
 * rows before the build.
 */
#include "PurseReports.h"

#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"
#include "db/Session.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include <algorithm>

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;
using reportengine::TLegendFlag;

// Zero-based place of the contract in the list item's key. The key may be shorter, so contractText
// tests its size before reading.
constexpr std::size_t kKeyContract = 5;

// A purse line's fields after the client's: its card, holder and purse, balance and limit.
void addPurseFields(data::DataSet& ds) {
    // Used by the reports whose records run client, purse, then their own fields. DAY_LIMIT is
    // text, not a number, so that a zero limit can be printed as nothing.
    for (const data::FieldDef& d :
         std::initializer_list<data::FieldDef>{{"Graf_num", F::String, 20},
                                               {"Owner", F::String, 120},
                                               {"ID_CURRENCY", F::Integer},
                                               {"CURRENCY", F::String, 40},
                                               {"SCHEME", F::String, 20},
                                               {"BALANCE", F::Float},
                                               {"DAY_LIMIT", F::String, 20},
                                               {"TYPE_LIMIT", F::String, 20}})
        ds.addFieldDef(d);
}

// A day limit as printed: its text when it is not 0, else nothing (null counts as 0).
std::string dayLimitText(const V& limit) {
    if (limit.isNull() || limit.toDouble() == 0) return {};
    // Russian number format: 150.5 is printed as 150,5.
    return core::FloatToStr(limit.toDouble(), core::FormatSettings::ruRU());
}

// "Договор:<contract>" when the client has a contract, else nothing.
V contractText(core::TDBItem* item) {
    const auto& key = item->key();
    // A key too short, a null contract and an empty one all end as an empty string, so the caption
    // is never printed without a contract after it.
    const std::string contract = key.size() > kKeyContract && !key.at(kKeyContract).isNull()
                                     ? key.at(kKeyContract).toString()
                                     : std::string();
    return V(contract.empty() ? std::string()
                              : textbank::text(textbank::rrstrContract) + ":" + contract);
}

void deleteColumns(sheet::Worksheet& report, const char* first, const char* last) {
    const int from = sheet::columnNumber(first);
    report.deleteColumns(from, sheet::columnNumber(last) - from + 1);
}

}  // namespace

// ---- 3: the purses of the clients' cards -----------------------------------------------------

TEXLCashsCardClient::TEXLCashsCardClient(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "AmountCashsCardClient", "CARD_BALANCE_PACK.GET_CARD_INFO"),
      ospGET_CARD_LAST_STATE_(session, &Components(), "ospGET_CARD_LAST_STATE") {
    setObjectName("TEXLCashsCardClient");
    ospGET_CARD_LAST_STATE_.setProcName("XXX.CARD_BALANCE_PACK.GET_CARD_LAST_STATE");
    // STATE stands between the holder and the purse, so addPurseFields does not fit here.
    // AfterQuery must append its twelve values in this order.
    addFields({{"ID_CLIENT", F::Integer},
               {"Client_Name", F::String, 120},
               {"CLIENT_CONTRACT", F::String, 255},
               {"Graf_num", F::String, 20},
               {"Owner", F::String, 120},
               {"STATE", F::String, 50},
               {"ID_CURRENCY", F::Integer},
               {"CURRENCY", F::String, 40},
               {"SCHEME", F::String, 20},
               {"BALANCE", F::Float},
               {"DAY_LIMIT", F::String, 20},
               {"TYPE_LIMIT", F::String, 20}});
}

void TEXLCashsCardClient::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    unitSwitch(*this, exlrptMain, "L", "H", "I", true);
    // The callback reads the switches when the layout is made, not now, so they may be set after
    // this method has run. Without the contract the client header covers only rows 8 and 9;
    // without client totals the group footer is dropped.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        if (!ShowContract) SetBandRange("GroupHeader1", "A8:K9");
        if (!ClientTotals) DeleteBand("GroupFooter1 - GH1");
    };
}

void TEXLCashsCardClient::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | 0x1408u, 0);
}

void TEXLCashsCardClient::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    const V contract = contractText(item);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        std::string state;
        // The state is not taken from the cursor: it costs one more database call for each row,
        // made only when it is to be shown. The statement is prepared at the first row and reused
        // for later ones.
        if (ShowCardState) {
            if (!ospGET_CARD_LAST_STATE_.isPrepared()) ospGET_CARD_LAST_STATE_.prepare();
            ospGET_CARD_LAST_STATE_.setValues({V(v("GRAF_NUM").toString())});
            ospGET_CARD_LAST_STATE_.execute();
            state = ospGET_CARD_LAST_STATE_.param("RESULT").value.toString();
        }
        DS().appendRecord({idOf(item), captionOf(item), contract, v("GRAF_NUM"), v("OWNER"),
                           V(state), v("ID_CURRENCY"), v("CURRENCY"), v("SCHEME"), v("BALANCE"),
                           V(dayLimitText(v("DAY_LIMIT"))), v("TYPE_LIMIT")});
    }
}

void TEXLCashsCardClient::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                              sheet::Worksheet& report, int rowCount,
                                              int colCount) {
    clearColumn(report, "L");
    if (!ShowLimits) deleteColumns(report, "I", "J");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 45: the clients' cards-2 -------------------------------------------------------------------

TEXLSmallFormatCashsCardClnt::TEXLSmallFormatCashsCardClnt(QObject* owner, db::Session* session,
                                                           std::string schema, data::DataSet* list,
                                                           std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "SmallFormatCashsCardClnt", "CARD_BALANCE_PACK.GET_CARD_INFO_SMALL") {
    setObjectName("TEXLSmallFormatCashsCardClnt");
    addFields({{"ID_CLIENT", F::Integer},
               {"Client_Name", F::String, 120},
               {"CLIENT_CONTRACT", F::String, 255},
               {"Graf_num", F::String, 20},
               {"Owner", F::String, 120},
               {"STATE", F::String, 50},
               {"DATE_STATE", F::String, 19}});
}

void TEXLSmallFormatCashsCardClnt::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        if (!ShowContract) SetBandRange("GroupHeader1", "A8:I9");
    };
}

void TEXLSmallFormatCashsCardClnt::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | 0x1008u, 0);
}

// Here the state and its date come with the cursor, so no call per card is needed. Both are stored
// whatever ShowCardState says; the switch acts on the finished sheet.
void TEXLSmallFormatCashsCardClnt::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    const V contract = contractText(item);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto text = [&](const char* name) {
            const V v = rows.value(r, name);
            return V(v.isNull() ? std::string() : v.toString());
        };
        DS().appendRecord({idOf(item), captionOf(item), contract, rows.value(r, "GRAF_NUM"),
                           rows.value(r, "OWNER"), text("STATE"), text("DATE_STATE")});
    }
}

void TEXLSmallFormatCashsCardClnt::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                       sheet::Worksheet& report, int rowCount,
                                                       int colCount) {
    if (!ShowCardState) deleteColumns(report, "F", "G");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 5: the cards issued in the period ----------------------------------------------------------

TEXLPurseCard::TEXLPurseCard(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "PurseCard", "CARD_BALANCE_PACK.GET_CARD_INFO_2") {
    setObjectName("TEXLPurseCard");
    addFields({{"ID_CLIENT", F::Integer}, {"Client_Name", F::String, 120}});
    addPurseFields(DS());
    addFields({{"DATEOF", F::DateTime}, {"OPERATION", F::String, 50}});
}

void TEXLPurseCard::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    unitSwitch(*this, exlrptMain, "L", "H", "I");
}

void TEXLPurseCard::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | 0x1808u, 0);
}

void TEXLPurseCard::PrepareReport() {
    LegendFlags.include(TLegendFlag::lfCardDataOfReportDate);
    TEXLAmountReport::PrepareReport();
}

void TEXLPurseCard::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // Worked out before the record because the limit's type depends on it: with no limit
        // printed, the type is blank too.
        const std::string limit = dayLimitText(v("DAY_LIMIT"));
        // A purse named "()" has no name to print; "( )" keeps its blank.
        const std::string purse = v("CURRENCY").toString();
        // Only the ends are trimmed, so " () " is dropped as well as "()".
        DS().appendRecord({idOf(item), captionOf(item), v("GRAF_NUM"), v("OWNER"), v("ID_CURRENCY"),
                           V(core::trim(purse) == "()" ? std::string() : purse), v("SCHEME"),
                           v("BALANCE"), V(limit),
                           limit.empty() ? V(std::string()) : v("TYPE_LIMIT"), v("DATEOF"),
                           v("OPERATION")});
    }
}

void TEXLPurseCard::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                        int rowCount, int colCount) {
    clearColumn(report, "L");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 7: the purses with their expense ---------------------------------------------------------

TEXLCardExpense::TEXLCardExpense(QObject* owner, db::Session* session, std::string schema,
                                 data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "CardExpense", "CARD_BALANCE_PACK.GET_CARD_INFO_4"),
      ospClientBalance_(session, &Components(), "ospClientBalance") {
    setObjectName("TEXLCardExpense");
    ospClientBalance_.setProcName("XXX.BALANCEPACK.BALANCE_OF_CLIENT");
    addFields({{"ID_CLIENT", F::Integer}, {"Client_Name", F::String, 120}});
    addPurseFields(DS());
    addFields({{"SERVED", F::Float}, {"REST", F::Float}});
}

void TEXLCardExpense::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // M is wiped again in EXLReportAfterBuild, so a change of this letter has to be made there
    // too.
    unitSwitch(*this, exlrptMain, "M", "H", "J");
}

void TEXLCardExpense::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | 0x100Au, 0);
}

void TEXLCardExpense::PrepareReport() {
    // An assignment, not an include: flags set earlier are dropped and only this one goes into the
    // base step.
    LegendFlags = reportengine::TLegendFlags{TLegendFlag::lfCardDataOfReportDate};
    TEXLAmountReport::PrepareReport();
}

void TEXLCardExpense::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_CONSIDER_HISTORY").value = V(std::int64_t(ConsiderHistory ? 1 : 0));
}

void TEXLCardExpense::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    // The client's money at the period's end, asked once per client and only with rows.
    double rest = 0;
    // Skipped when the balance is not wanted or the client has no rows, which saves a database
    // call; rest then stays 0.
    if (OutAccountRest && !rows.empty()) {
        const V v = clientMoneyAt(ospClientBalance_, V(double(idOf(item).toInt64())),
                                  item->key().at(kKeyWho), DT2());
        rest = v.isNull() ? 0.0 : v.toDouble();
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // The balance is the client's, not the purse's: with three rows the same amount stands in
        // all three, so it must not be summed over them.
        DS().appendRecord({idOf(item), captionOf(item), v("GRAF_NUM"), v("OWNER"), v("ID_CURRENCY"),
                           v("CURRENCY"), v("SCHEME"), v("BALANCE"),
                           V(dayLimitText(v("DAY_LIMIT"))), v("TYPE_LIMIT"), v("SERVED"), V(rest)});
    }
}

void TEXLCardExpense::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // The outgoing money balance is money: the currency format.
    SetNumberFormat("J9", {}, 2);
    // I9 and J9 are emptied on the template before the build, so the 0 that AfterQuery left in
    // REST is not shown. The template is closed unsaved so that the change lasts for this run
    // only.
    if (!OutAccountRest) {
        sender.CloseTemplateUnsaved = true;
        for (const char* cell : {"I9", "J9"})
            sender.TemplateSheet()->clearContents(sheet::Range::parse(cell));
    }
}

void TEXLCardExpense::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                          sheet::Worksheet& report, int rowCount, int colCount) {
    clearColumn(report, "M");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 7: the purse turnover with the client's totals by service ---------------------------------

namespace {
// The footer's first row (its client) and its service line as designed; the columns of the
// totals by kind (H to O) and the marker column S.
constexpr int kFooterClientRow = 12, kServiceLineRow = 13;
// The position is what counts: entry 0 goes to column H and entry 7 to O, and AfterQuery and the
// cell callback share these indexes. Entry 4, EXPENSE, is worked out in AfterQuery and not read
// from the cursor.
constexpr const char* kTotalFields[TEXLPurseTurnoverOfClient::kTotalKinds] = {
    "AMOUNT_IN_PURSE", "AMOUNT_ON_BEGIN", "AMOUNT_WRITTEN_ON",     "AMOUNT_WRITTEN_OFF",
    "EXPENSE",         "AMOUNT_ON_END",   "NOT_REALIZED_POSPONED", "NOT_REALIZED_OS"};
}  // namespace

TEXLPurseTurnoverOfClient::TEXLPurseTurnoverOfClient(QObject* owner, db::Session* session,
                                                     std::string schema, data::DataSet* list,
                                                     std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "PurseTurnoverOfClient", "CARD_BALANCE_PACK.PURSE_TURNOVER_OF_CLIENT"),
      ospClientBalance_(session, &Components(), "ospClientBalance") {
    setObjectName("TEXLPurseTurnoverOfClient");
    ospClientBalance_.setProcName("XXX.BALANCEPACK.BALANCE_OF_CLIENT");
    addFields({{"client_id", F::Float},
               {"client_name", F::String, 512},
               {"card_gr_number", F::Float},
               {"card_holder", F::String, 512},
               {"currency_id", F::Float},
               {"currency_name", F::String, 512},
               {"scheme", F::String, 24},
               {"amount_in_purse", F::Float},
               {"amount_on_begin", F::Float},
               {"amount_on_end", F::Float},
               {"amount_written_on", F::Float},
               {"amount_written_off", F::Float},
               {"amount_selling", F::Float},
               {"amount_compensation", F::Float},
               {"not_realized_posponed", F::Float},
               {"not_realized_OS", F::Float},
               {"expense", F::Float},
               {"day_limit", F::String, 20},
               {"type_limit", F::String, 20},
               {"card_count", F::Integer},
               {"REST", F::Float}});
}

void TEXLPurseTurnoverOfClient::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    unitSwitch(*this, exlrptMain, "S", "H", "P", true);
    // Fills the group footer from totals_ as the sheet is written. It depends on the order of
    // cells: S of the client row must come before the service rows, as it tells whose totals
    // follow.
    exlrptMain.OnSetCellValue = [this](reportengine::TEXLReport&,
                                       reportengine::TEXLReportBand& band, int rowInTemplate,
                                       int rowInReport, int column, core::Variant& value) {
        if (band.GetDisplayName() != "GroupFooter1 - GH1") return;
        const int line = rowInTemplate - kServiceLineRow;
        if (rowInTemplate == kFooterClientRow && column == sheet::columnNumber("S")) {
            // The client's number is kept for the rows below, then the cell is blanked so it does
            // not show. A null becomes 0.
            footerClient_ = value.isNull() ? 0 : std::int64_t(value.toDouble());
            value = V();
            return;
        }
        const int kind = column - sheet::columnNumber("H");
        // Guards both indexes used below: a row past the loaded services, or a column outside H to
        // O such as F or S, keeps the value it has.
        if (line < 0 || line >= int(services_.size()) || kind < 0 || kind >= kTotalKinds) return;
        // Looked up with find, since square brackets would add an empty entry for an unknown
        // client; such a client gets a null value.
        const auto found = totals_.find(footerClient_);
        // Null means that no purse of this client matched the service, which is not the same as a
        // total of 0. AfterQuery fills the eight kinds together, so testing column H alone is
        // enough.
        value = found == totals_.end() ? V() : found->second[std::size_t(line)][std::size_t(kind)];
        // A service the client did not use: its line is hidden.
        if (kind == 0 && value.isNull()) hiddenRows_.push_back(rowInReport);
    };
    // The footer and the summary below it as widened before the build.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        // One row for each service beyond the designed one, matching the rows EXLReportBeforeBuild
        // inserts. Four services give shift 3: the footer is A12:S16 and the summary A17:R26. The
        // floor of 0 keeps the designed row when there are no services.
        const int shift = std::max(0, int(services_.size()) - 1);
        auto range = [](int first, int last, const char* lastColumn) {
            return "A" + std::to_string(first) + ":" + lastColumn + std::to_string(last);
        };
        SetBandRange("GroupFooter1 - GH1", range(kFooterClientRow, kServiceLineRow + shift, "S"));
        SetBandRange("Summary", range(14 + shift, 23 + shift, "R"));
    };
}

void TEXLPurseTurnoverOfClient::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | 0x1208u, 0);
}

void TEXLPurseTurnoverOfClient::DoFillDictionary() {
    TEXLAmountReport::DoFillDictionary();
    // Emptied first, or a second run would list the services twice. The order of the rows read
    // here becomes the order of the footer lines, and its index is shared by totals_ and the
    // template.
    services_.clear();
    const db::RowSet rows =
        Session()->fetch("SELECT V.ID, V.NAME FROM " + Schema() + ".V_SERVICE V");
    for (std::size_t r = 0; r < rows.size(); ++r)
        services_.push_back({rows.value(r, "ID").toInt64(), rows.value(r, "NAME").toString()});
}

void TEXLPurseTurnoverOfClient::PrepareReport() {
    // Dropped before the queries so that no client of an earlier run is left in the map.
    totals_.clear();
    LegendFlags.include(TLegendFlag::lfCardDataOfReportDate);
    TEXLAmountReport::PrepareReport();
}

void TEXLPurseTurnoverOfClient::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_BEGIN_DATE").value = V(DT1());
    proc_.param("P_END_DATE").value = V(DT2());
    proc_.param("P_CONSIDER_HISTORY").value = V(std::int64_t(ConsiderHistory ? 1 : 0));
}

void TEXLPurseTurnoverOfClient::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    if (rows.empty()) return;
    const std::int64_t client = idOf(item).toInt64();
    Totals& totals = totals_[client];
    // One line per service, its eight kinds null until a purse adds to them. It relies on
    // services_ being loaded already.
    totals.assign(services_.size(), {});
    double rest = 0;
    if (OutAccountRest) {
        const V v =
            clientMoneyAt(ospClientBalance_, V(double(client)), item->key().at(kKeyWho), DT2());
        rest = v.isNull() ? 0.0 : v.toDouble();
    }
    int cards = 0;
    std::string previous;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        auto num = [&](const char* name) {
            const V x = v(name);
            return x.isNull() ? 0.0 : x.toDouble();
        };
        const std::string card = v("CARD_GRAPH_NUMBER").toString();
        // A running number: rows of cards 7, 7, 9 get 1, 1, 2, so the last record holds the
        // client's count. This needs the rows of one card to come together. The test of r covers a
        // first card with an empty number, which would equal the empty previous.
        if (r == 0 || card != previous) ++cards;
        previous = card;
        const std::int64_t purse = v("CURRENCY_ID").toInt64();
        // Only purse 1 has an expense: selling 500 and compensation 30 give 530. Another purse
        // gets 0, even if its cursor columns hold figures.
        const double expense =
            purse == 1 ? num("AMOUNT_SELLING") + num("AMOUNT_COMPENSATION") : 0.0;
        DS().appendRecord({V(double(client)),
                           captionOf(item),
                           V(num("CARD_GRAPH_NUMBER")),
                           v("CARD_HOLDER"),
                           V(double(purse)),
                           v("CURRENCY_NAME"),
                           v("SCHEME"),
                           V(num("AMOUNT_IN_PURSE")),
                           V(num("AMOUNT_ON_BEGIN")),
                           V(num("AMOUNT_ON_END")),
                           V(num("AMOUNT_WRITTEN_ON")),
                           V(num("AMOUNT_WRITTEN_OFF")),
                           V(num("AMOUNT_SELLING")),
                           V(num("AMOUNT_COMPENSATION")),
                           V(num("NOT_REALIZED_POSPONED")),
                           V(num("NOT_REALIZED_OS")),
                           V(expense),
                           V(dayLimitText(v("DAY_LIMIT"))),
                           v("TYPE_LIMIT"),
                           V(std::int64_t(cards)),
                           V(rest)});
        // The client's totals in the purse's service line.
        for (std::size_t line = 0; line < services_.size(); ++line) {
            // A purse belongs to the service with the same number. If none matches, its record
            // stays but it adds to no total.
            if (services_[line].id != purse) continue;
            for (int k = 0; k < kTotalKinds; ++k) {
                const double add = k == 4 ? expense : num(kTotalFields[k]);
                V& total = totals[line][std::size_t(k)];
                // The first amount replaces null, even if it is 0, and this is what keeps the
                // service's line visible. Amounts of 100 and 50 leave 150.
                total = V(total.isNull() ? add : total.toDouble() + add);
            }
            break;
        }
    }
}

void TEXLPurseTurnoverOfClient::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // Both belong to one build: row numbers left from the last one would hide the wrong rows.
    hiddenRows_.clear();
    footerClient_ = 0;
    SetNumberFormat("O9", {}, 3);
    sender.CloseTemplateUnsaved = true;
    // A line per service: the designed line copied under itself, each with its service.
    sheet::Worksheet& t = *sender.TemplateSheet();
    const int n = int(services_.size());
    if (n > 1) {
        // The rows are inserted first, so the copies land on new rows and the summary moves down
        // instead of being overwritten. Four services insert 3 rows at 14 and fill 14 to 16 from
        // row 13.
        t.insertRows(kServiceLineRow + 1, n - 1);
        for (int i = 1; i < n; ++i)
            t.copyRows(kServiceLineRow, kServiceLineRow, t, kServiceLineRow + i);
    }
    for (int i = 0; i < n; ++i) {
        t.setText(kServiceLineRow + i, sheet::columnNumber("F"), services_[std::size_t(i)].name);
        t.setNumber(kServiceLineRow + i, sheet::columnNumber("S"),
                    double(services_[std::size_t(i)].id));
    }
    if (!OutAccountRest)
        for (const char* cell : {"N9", "O9"}) t.clearContents(sheet::Range::parse(cell));
}

void TEXLPurseTurnoverOfClient::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                    sheet::Worksheet& report, int rowCount,
                                                    int colCount) {
    // Done now because the cell callback only collects the row numbers. Hiding moves no rows, so
    // the numbers stay right throughout the loop.
    for (int row : hiddenRows_) report.setRowHidden(row, true);
    clearColumn(report, "S");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
