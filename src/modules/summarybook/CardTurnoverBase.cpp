/*
 * Gathers a client card turnover report client by client and supplies the values of its template
 * cells. ProcessItem, run per client, puts the rows of the transaction routine into DS, either
 * sorted in memory or streamed through streamClient. Both paths end in afterClientRows, which
 * collects figures per purse (card, currency and scheme), per currency and per service. The cell
 * methods later look those figures up by the client and purse of the current DS record. Handlers
 * registered by band name connect the report engine's cell events to these methods, and rows
 * marked hidden while values are set get height zero while cells are formatted.
 */
#include "CardTurnover2.h"

#include "reportengine/TEXLReportBand.h"
#include "reportengine/TEXLReportBands.h"

#include "core/FreeMemory.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include "db/RowCursor.h"
#include "db/RowSet.h"
#include "sheet/Worksheet.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <tuple>

namespace summarybook {

namespace {

// The routine's rows freed between two returns of their memory to the system.
constexpr std::size_t kRowsPerRelease = 8192;

}  // namespace

using cardcells::CellPos;

TEXLCardTurnoverBaseDM::TEXLCardTurnoverBaseDM(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder,
                                               const cardcells::CellMap& cells)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      cells_(cells),
      spBalance_(session, &Components(), "SP_Balance"),
      spOuttrnCard_(session, &Components(), "SP_Outtrn_Card"),
      stprocSetParam_(session, &Components(), "stprocSetParam"),
      spItog_(session, &Components(), "SP_Itog"),
      spClItog_(session, &Components(), "SP_Cl_Itog"),
      oraQuery1_(session, &Components(), "OraQuery1") {
    spBalance_.setProcName("XXX.CARD_BALANCE_PACK.GET_CARD_TRN");
    spOuttrnCard_.setProcName("XXX.CARD_BALANCE_PACK.GET_OUTTRN_CARD");
    stprocSetParam_.setProcName("XXX.CARD_BALANCE_PACK.SET_PARAM");
    spItog_.setProcName("XXX.CARD_BALANCE_PACK.GET_CARDBALANCE");
    spClItog_.setProcName("XXX.CARD_BALANCE_PACK.GET_CLIENTBALANCE_FULL");
    oraQuery1_.setSql(
        "SELECT t.ID, t.MEASUREMENT, t.NAME\nFROM   &shema.v_service t\nORDER BY t.ID");
    exlrptMain.Title = " ";
    exlrptMain.OnSetCellValue = [this](reportengine::TEXLReport&,
                                       reportengine::TEXLReportBand& band, int rowInTemplate,
                                       int rowInReport, int column, core::Variant& value) {
        // Each value handler of the band runs here, whatever row filter it was registered with, so
        // a handler has to check the template row itself.
        if (Handlers* h = handlersOf(band))
            for (const ValueHandler& f : h->values) f({rowInTemplate, rowInReport, column}, value);
    };
    exlrptMain.OnSetCellValueWanted =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int rowInTemplate) {
            // Answers whether a template row needs the value event at all. One handler without a
            // filter makes the whole band wanted; otherwise a single matching filter is enough.
            // With filters for rows 5 and 7, row 6 is declined.
            const Handlers* h = handlersOf(band);
            if (!h || h->values.empty()) return false;
            if (h->everyRow) return true;
            return std::any_of(h->rowsOf.begin(), h->rowsOf.end(),
                               [&](const RowFilter& f) { return f(rowInTemplate); });
        };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int column,
                                     sheet::Worksheet& report, const std::string& value) {
        formatCell(band, {rowInTemplate, rowInReport, column}, report, value);
    };
}

void TEXLCardTurnoverBaseDM::InitDataModule() {
    // The base is initialised first, then everything collected for an earlier report is dropped,
    // including the hidden row marks and the block cells, which PrepareReport does not touch.
    TEXLBaseComReportDM::InitDataModule();
    clientNo_ = 0;
    fieldAt_.clear();
    oneCard_.clear();
    oneCardAt_.clear();
    allCard_.clear();
    clientItog_.clear();
    hiddenRows_.clear();
    clientBlockCells_.clear();
    clientBaseItemName_.clear();
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        // The purse found last is remembered by report row number. A new layout may use the same
        // number for another record, so the memory is dropped before rows are laid out.
        purseRow_ = -1;
        layout();
    };
}

void TEXLCardTurnoverBaseDM::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    // The groups are added to those already set by the base, so the base call has to come first.
    SetResGroups(ResGroups() | addedResGroups_, 0);
}

// The legend: the values' signs, the discounts where the report has them, the unconfirmed
// online transactions left out when all are shown.
void TEXLCardTurnoverBaseDM::BeforeFillDictionary() {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    if (discountLegend_) LegendFlags.include(reportengine::TLegendFlag::lfDiscountAsOperationPart);
    // The same OnlineTrnType goes to the transaction routine in setTrnCall, so the legend and the
    // selected rows follow one setting.
    if (OnlineTrnType == 0) LegendFlags.include(reportengine::TLegendFlag::lfOnlineNotConfirmed);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

// The collected figures of a run start empty.
void TEXLCardTurnoverBaseDM::PrepareReport() {
    purseRow_ = -1;
    // This pointer leads into oneCard_, which is emptied just below, so it must not outlive that
    // list.
    purse_ = nullptr;
    oneCard_.clear();
    oneCardAt_.clear();
    allCard_.clear();
    clientItog_.clear();
    clientNo_ = 0;
    rowNo_ = 0;
    // Set by streamClient when a row arrives out of the report's order. It stays set for the rest
    // of the run, whichever client caused it.
    disordered_ = false;
    // Holds pointers to fields of DS, so they are looked up afresh for each run.
    fieldAt_.clear();
    if (streamsRows()) DS().setIndexFieldNames("");
    TEXLBaseComReportDM::PrepareReport();
}

bool TEXLCardTurnoverBaseDM::anyNonZero(const Figures& p) {
    // The comparison is exact, with no rounding: 0.001 counts as a figure, and so do 5 and -5
    // together, though their sum is zero.
    return std::any_of(p.begin(), p.end(), [](double v) { return v != 0; });
}

// Asks the routine for one purse's ten figures over the report period. The result depends on the
// connection's switch, which cardsWithoutTrn and afterClientRows turn on before their calls and
// off after them.
TEXLCardTurnoverBaseDM::Figures TEXLCardTurnoverBaseDM::cardFigures(double client,
                                                                    const core::Variant& card,
                                                                    const core::Variant& currency,
                                                                    const core::Variant& scheme) {
    db::StoredProc& p = spItog_;
    p.param("IS_PROCESSING").value = core::Variant(std::int64_t(0));
    // The currency id is what the routine takes as its service; markUsed likewise matches currency
    // ids against service ids.
    p.param("PSERVICE").value = currency;
    p.param("PID_CARD").value = card;
    p.param("PID_CLIENT").value = core::Variant(client);
    p.param("PWHO").value = core::Variant(double(ClientKind));
    p.param("PDATEOFSTART").value = core::Variant(DT1());
    p.param("PDATEOFEND").value = core::Variant(DT2());
    p.param("PSCHEME").value = scheme;
    p.execute();
    Figures f{};
    // Output P1 lands at index 0 and P10 at index 9, so the fourth figure is f[3].
    for (int i = 0; i < 10; ++i)
        f[std::size_t(i)] = outNumber(p, ("P" + std::to_string(i + 1)).c_str());
    return f;
}

// The connection's switch for the purses' figures, set once around a client's run of them
// rather than around each: nothing else is called in between.
void TEXLCardTurnoverBaseDM::setCardBalanceSwitch(bool on) {
    // Turning it on sends the report's own flag, turning it off sends 0. The setting outlives the
    // call, so each run of purse figures has to end by switching it off.
    stprocSetParam_.param("P_IS_AMOUNT_CARD_BALANCE").value =
        core::Variant(std::int64_t(on ? separateFixPriceFlag() : 0));
    stprocSetParam_.execute();
}

// Finds a column's position by name once and remembers it for the following rows. As the search
// waits for the first read, a cursor may be made on an empty row set that is filled later, as
// ProcessItem does with outRows. After that first read the set must keep its column order.
const core::Variant& TEXLCardTurnoverBaseDM::Cursor::value(std::size_t r,
                                                           std::string_view column) const {
    static const core::Variant null;
    int index = -1;
    const auto found = std::find_if(at_.begin(), at_.end(),
                                    [&](const auto& entry) { return entry.first == column; });
    if (found != at_.end()) {
        index = found->second;
    } else {
        index = rows_.columnIndex(column);
        at_.emplace_back(column, index);
    }
    // A missing column is remembered as -1 and reads as null, so a routine that lacks a column
    // does not stop the report.
    return index < 0 ? null : rows_.row(r)[std::size_t(index)];
}

// Turns one routine row into a typed Row plus the list of values for DS. Without a transaction,
// the transaction columns are not read at all and go in as null, while card, purse and owner
// columns are still filled.
TEXLCardTurnoverBaseDM::Row TEXLCardTurnoverBaseDM::readRow(const Cursor& rows, std::size_t r,
                                                            bool withTrn, core::TDBItem* item) {
    auto value = [&](const char* column) { return rows.value(r, column); };
    auto trn = [&](const char* column) { return withTrn ? value(column) : core::Variant(); };
    Row row;
    row.card = value("ID_CARD").toInt64();
    row.grafNum = value("GRAF_NUM").toString();
    row.currency = value("ID_CURRENCY").toInt64();
    row.currencyName = value("CURRENCY").toString();
    row.scheme = value("ID_SCHEME").toInt64();
    row.service = withTrn ? value("ID_SERVICE").toInt64() : 0;
    const std::int64_t operation = withTrn ? value("ID_OPERATION").toInt64() : 0;
    // Without a transaction the operation is 0, so this flag is false for such rows.
    row.purseOperation = operation == 11 || operation == 24 || operation == 25;
    row.amount = num(trn("AMOUNT"));
    row.before = num(trn("BEFORE_SUMPRICE"));
    row.discount = num(trn("DISCONT"));
    row.after = num(trn("AFTER_SUMPRICE"));
    core::Variant date = trn("DATEOF");
    // A null date must stay null: cardWithoutTrnRow recognises a card without transactions by it.
    if (!date.isNull()) date = core::Variant(date.toDateTime());
    // Room for the values the reports add after these.
    row.values.reserve(32);
    // From here on the order of the values is that of the fields in addLeadingFields, eighteen in
    // all, because appendRecord is given values without names. Moving one here means moving its
    // field there.
    row.values.emplace_back(std::int64_t(clientNo_));
    // The key of the item holds the client's id first and its name second.
    row.values.emplace_back(item->key().at(0).toDouble());
    row.values.push_back(item->key().at(1));
    for (const char* column : {"ID_CARD", "ID_CURRENCY", "ID_SCHEME"})
        row.values.push_back(value(column));
    row.values.push_back(std::move(date));
    for (const char* column : {"GRAF_NUM", "OWNER"}) row.values.push_back(value(column));
    for (const char* column : {"POS_FULL_NAME", "POS_ADDRESS", "ID_OPERATION", "OPERATION"})
        row.values.push_back(trn(column));
    for (const char* column : {"SCHEME", "CURRENCY"}) row.values.push_back(value(column));
    for (const char* column : {"ID_SERVICE", "SERVICE"}) row.values.push_back(trn(column));
    row.values.emplace_back(row.amount);
    return row;
}

// Defines the fields that readRow fills, in the same order. A report's further fields have to
// follow these in the order in which its further values are added to the row.
void TEXLCardTurnoverBaseDM::addLeadingFields(int ownerSize, int currencySize) {
    addFields(DS(), {integer("OrdClient"), id(), name(100), integer("ID_CARD"),
                     integer("ID_CURRENCY"), integer("ID_SCHEME"), dateTime("DATEOF"),
                     text("GRAF_NUM", 12), text("OWNER", ownerSize), text("POS_FULL_NAME", 120),
                     text("POS_ADDRESS", 100), integer("ID_OPERATION"), text("OPERATION", 50),
                     text("SCHEME", 10), text("CURRENCY", currencySize), integer("ID_SERVICE"),
                     text("SERVICE", 40), number("AMOUNT")});
}

void TEXLCardTurnoverBaseDM::defineServiceSums(data::MemTable& table, const char* name) {
    table.setName(name);
    // The order matters to addServiceSums, which appends a new record by position: id, name, then
    // the four sums.
    addFields(table, {integer("ID_SERVICE"), text("SERVICE", 50), number("AMOUNT"),
                      number("BEFORE_SUMPRICE"), number("DISCONT"), number("AFTER_SUMPRICE")});
}

void TEXLCardTurnoverBaseDM::openServiceSums(data::MemTable& table) {
    // Registration uses the table's name, so defineServiceSums has to run before this.
    RegisterDataSet(table.name(), &table);
    table.close();
    table.open();
}

// Keeps one record per service. The first row of a service creates it with that row's amounts;
// later rows add to it, so amounts of 100 and 50 leave 150. The name is taken from the first row
// alone.
void TEXLCardTurnoverBaseDM::addServiceSums(data::MemTable& table, const Row& row,
                                            const core::Variant& name) {
    if (!table.locate("ID_SERVICE", {core::Variant(row.service)})) {
        table.appendRecord({core::Variant(row.service), name, core::Variant(row.amount),
                            core::Variant(row.before), core::Variant(row.discount),
                            core::Variant(row.after)});
        return;
    }
    // A successful locate leaves the table on the service's record, which is the one edited here.
    table.edit();
    for (auto [field, add] : {std::pair{"AMOUNT", row.amount},
                              {"BEFORE_SUMPRICE", row.before},
                              {"DISCONT", row.discount},
                              {"AFTER_SUMPRICE", row.after}})
        table.fieldByName(field).setValue(core::Variant(table.fieldByName(field).asFloat() + add));
    table.post();
}

// The client's transactions, its cards without transactions that have a figure, then its
// purses' figures, their sums per currency and its balances per service used.
void TEXLCardTurnoverBaseDM::ProcessItem(core::TDBItem* item) {
    // Numbers the clients from 1 in the order they are processed; readRow stores the number in
    // OrdClient.
    ++clientNo_;
    // The service list is read for the first client and kept for the others. If it came back
    // empty, the next client asks again.
    if (services_.empty()) {
        oraQuery1_.close();
        oraQuery1_.open();
        const db::RowSet rows = oraQuery1_.rows();
        oraQuery1_.close();
        for (std::size_t i = 0; i < rows.size(); ++i)
            services_.push_back({rows.value(i, "ID").toInt64(), rows.value(i, "NAME").toString()});
    }
    // The marks belong to one client: a service used by the previous client must not bring a
    // balance for this one.
    for (ServiceUse& s : services_) s.used = false;
    const double client = item->key().at(0).toDouble();
    // Matches a row's currency id against the service ids. An id that is not in the list marks
    // nothing, so afterClientRows asks no balance for it.
    auto markUsed = [&](std::int64_t currency) {
        for (ServiceUse& s : services_)
            if (s.id == currency) {
                s.used = true;
                break;
            }
    };
    if (streamsRows()) {
        streamClient(item, client, markUsed);
        return;
    }
    db::StoredProc& trn = spBalance_;
    setTrnCall(trn, client);
    trn.execute();
    // The routine's rows are held once: each is freed as soon as its DS row is made.
    db::RowSet trnRows = trn.takeCursor("DATASET");
    const Cursor trnCursor(trnRows);
    // Where each row goes: by contract, card, purse and scheme (so that each purse is asked
    // once), the transactions before the cards without them.
    std::set<std::string, std::less<>> texts;
    // Each place holds pointers to strings in `texts`, so `texts` has to live as long as `places`
    // is used, up to the end of afterClientRows.
    std::vector<RowPlace> places;
    places.reserve(trnRows.size());
    for (std::size_t r = 0; r < trnRows.size(); ++r)
        places.push_back(placeOf(trnCursor, r, true, texts));
    // The cards without transactions that have a figure, asked before the transaction rows
    // are made (the purses' switch is off again while they are).
    db::RowSet outRows;
    // Made while outRows is still empty; it reads the rows assigned below, since its columns are
    // looked up at the first read.
    const Cursor outCursor(outRows);
    if (wantsCardsWithoutTrn()) {
        std::vector<bool> withFigures;
        outRows = cardsWithoutTrn(client, withFigures);
        // Rows without figures are skipped here but stay in outRows, so the row numbers kept in
        // the places remain valid.
        for (std::size_t r = 0; r < outRows.size(); ++r)
            if (withFigures[r]) places.push_back(placeOf(outCursor, r, false, texts));
    }
    // A stable sort keeps the routine's order within a purse and leaves transactions ahead of
    // cards without them, as they were added first. Card numbers compare as text, so "10" comes
    // before "9".
    std::stable_sort(places.begin(), places.end(), [](const RowPlace& a, const RowPlace& b) {
        return std::tie(*a.contract, *a.grafNum, a.currency, a.scheme) <
               std::tie(*b.contract, *b.grafNum, b.currency, b.scheme);
    });
    // The transaction rows are made in the routine's order (the client's first row carries its
    // service totals) and go into DS in the order of `places`: a row made before its turn waits,
    // which the routine's order (by card, purse and scheme) seldom asks.
    auto append = [&](Row& row) {
        DS().appendRecord(row.values);
        row = Row();
    };
    std::size_t made = 0;  // the transaction rows made so far
    std::map<std::size_t, Row> waiting;
    // Makes the routine's next row, frees its source and moves `made` on. It may be called only
    // while `made` is below the row count, and a freed source row must not be read again.
    auto makeTrnRow = [&]() {
        Row row = makeRow(trnCursor, made, true, item);
        markUsed(row.currency);
        // Swapping with an empty row gives up the row's memory at once, while trnRows keeps its
        // size and the numbering of its rows.
        db::Row().swap(trnRows.row(made));
        // DS grows in blocks of its own, which the routine's freed rows cannot serve: their
        // memory goes back as it is freed, or the process would hold both sets of rows.
        if (made % kRowsPerRelease == kRowsPerRelease - 1) core::returnFreeMemory();
        // The hook runs when the last row has been made, which can be before that row is in DS.
        // For three rows it runs in the call that starts with `made` at 2.
        if (++made == trnRows.size()) afterTrnRows();
        return row;
    };
    auto makeWaiting = [&]() {
        // The number is taken first because makeTrnRow moves `made` on.
        const std::size_t at = made;
        waiting.emplace(at, makeTrnRow());
    };
    beforeTrnRows(trnCursor, client);
    // With no rows makeTrnRow is never called, so the hook has to be run from here.
    if (trnRows.size() == 0) afterTrnRows();
    // The cards without transactions are made after the first transaction row.
    if (made < trnRows.size()) makeWaiting();
    // Suppose the places ask for rows 2, 0, 1. Row 0 is already waiting; for row 2, row 1 is made
    // and set waiting, then row 2 is made and appended. Rows 0 and 1 are then taken from
    // `waiting`, so DS gets 2, 0, 1 though the rows were made as 0, 1, 2.
    for (const RowPlace& p : places) {
        Row row;
        if (!p.withTrn) {
            row = makeRow(outCursor, p.at, false, item);
            markUsed(row.currency);
        } else if (const auto found = waiting.find(p.at); found != waiting.end()) {
            row = std::move(found->second);
            waiting.erase(found);
        } else {
            while (made < p.at) makeWaiting();
            row = makeTrnRow();
        }
        append(row);
    }
    // Both row sets can go before the purses are asked, since the places carry their own ids and
    // texts.
    trnRows = db::RowSet();
    outRows = db::RowSet();
    afterClientRows(client, places);
}

// Returns all the cards the routine lists, with a parallel flag per row telling whether the purse
// has any figure. The flags are kept apart from the rows so that a row number means the same in
// both.
db::RowSet TEXLCardTurnoverBaseDM::cardsWithoutTrn(double client, std::vector<bool>& withFigures) {
    db::StoredProc& out = spOuttrnCard_;
    out.param("IS_PROCESSING").value = core::Variant(std::int64_t(0));
    out.param("PID_CLIENT").value = core::Variant(client);
    out.param("PWHO").value = core::Variant(double(ClientKind));
    out.param("PDATE_OF_START").value = core::Variant(DT1());
    out.param("PDATE_OF_END").value = core::Variant(DT2());
    out.execute();
    db::RowSet rows = out.takeCursor("DATASET");
    withFigures.assign(rows.size(), false);
    // On for the whole run of purse questions and off again before returning, as the transaction
    // rows are made with the switch off.
    setCardBalanceSwitch(true);
    for (std::size_t r = 0; r < rows.size(); ++r)
        withFigures[r] =
            anyNonZero(cardFigures(client, rows.value(r, "ID_CARD"), rows.value(r, "ID_CURRENCY"),
                                   rows.value(r, "ID_SCHEME")));
    setCardBalanceSwitch(false);
    return rows;
}

void TEXLCardTurnoverBaseDM::setTrnCall(db::StoredProc& trn, double client) {
    trn.param("IS_PROCESSING").value = core::Variant(std::int64_t(0));
    trn.param("PID_CLIENT").value = core::Variant(client);
    trn.param("PWHO").value = core::Variant(double(ClientKind));
    trn.param("PDATESTART").value = core::Variant(DT1());
    trn.param("PDATEEND").value = core::Variant(DT2());
    trn.param("P_USE_HOLDER_HISTORY").value = core::Variant(std::int64_t(0));
    trn.param("P_SEPARATE_ZQK_TRN").value = core::Variant(std::int64_t(0));
    trn.param("P_ONLINE_TRN_TYPE").value = core::Variant(std::int64_t(OnlineTrnType));
    // Comes last, so a report can add parameters or replace the common values set above.
    setTrnParams(trn);
}

// The client's rows as the routine gives them, each stored in DS as soon as it is read: the
// routine's rows are never held whole. DS's rows are in the routine's order (by card, purse
// and scheme), each numbered; where that is not the report's order (a client's contracts), DS
// is walked by the report's order once every client is read (`sortIndex`). The cards without
// transactions that have a figure follow the client's transactions.
void TEXLCardTurnoverBaseDM::streamClient(core::TDBItem* item, double client,
                                          const std::function<void(std::int64_t)>& markUsed) {
    std::set<std::string, std::less<>> texts;
    std::vector<RowPlace> places;
    db::RowSet outRows;
    const Cursor outCursor(outRows);
    std::vector<RowPlace> outPlaces;
    // Asked before the transaction cursor is opened, so the switch is off again and this routine
    // is finished when the rows start to arrive.
    if (wantsCardsWithoutTrn()) {
        std::vector<bool> withFigures;
        outRows = cardsWithoutTrn(client, withFigures);
        for (std::size_t r = 0; r < outRows.size(); ++r)
            if (withFigures[r]) outPlaces.push_back(placeOf(outCursor, r, false, texts));
    }
    const db::RowSet noRows;
    // Both hooks run before any row is read, and the first gets an empty cursor. A report that
    // streams therefore cannot draw totals from the client's rows in them.
    beforeTrnRows(Cursor(noRows), client);
    afterTrnRows();
    db::StoredProc& trn = spBalance_;
    setTrnCall(trn, client);
    db::Param& cursorParam = trn.param("DATASET");
    // Asks for the cursor to be left open for reading row by row. The request is withdrawn after
    // the call, so that it applies to this execution alone.
    cursorParam.openWanted = true;
    trn.execute();
    cursorParam.openWanted = false;
    std::shared_ptr<db::RowCursor> open = std::move(cursorParam.open);
    // When no open cursor was handed over, the rows are taken as a whole set and the loop below
    // walks that instead.
    db::RowSet whole = open ? db::RowSet() : trn.takeCursor("DATASET");
    // A set of a single row with the routine's columns. Each row read replaces the one before, so
    // oneCursor always reads row 0 and its column positions are found only once.
    db::RowSet one(open ? open->columns() : whole.columns());
    one.append(db::Row());
    const Cursor oneCursor(one);
    std::optional<RowPlace> last;
    // Compares each row with the one before it by the report's order. Contract A card 2 followed
    // by contract A card 1 sets the flag; equal keys do not. `last` starts empty for each client,
    // so the order between clients is not judged here.
    auto inOrder = [&](const RowPlace& p) {
        if (last && std::tie(*p.contract, *p.grafNum, p.currency, p.scheme) <
                        std::tie(*last->contract, *last->grafNum, last->currency, last->scheme))
            disordered_ = true;
        last = p;
    };
    auto store = [&](Row& row) {
        // The number goes after all the values makeRow supplied, so its field has to be the last
        // one in DS. It runs on across clients, starting at 1.
        row.values.emplace_back(std::int64_t(++rowNo_));
        DS().appendRecord(row.values);
    };
    std::size_t r = 0;
    while (open ? open->next() : r < whole.size()) {
        if (open)
            open->readRow(one.row(0));
        else
            one.row(0) = std::move(whole.row(r));
        ++r;
        places.push_back(placeOf(oneCursor, 0, true, texts));
        // placeOf was given row 0 of the one-row set; the place gets the row's number in the
        // routine's order instead.
        places.back().at = r - 1;
        inOrder(places.back());
        Row row = makeRow(oneCursor, 0, true, item);
        markUsed(row.currency);
        store(row);
    }
    // The cursor is closed before afterClientRows executes further routines.
    open.reset();
    whole = db::RowSet();
    for (const RowPlace& p : outPlaces) {
        inOrder(p);
        Row row = makeRow(outCursor, p.at, false, item);
        markUsed(row.currency);
        store(row);
    }
    places.insert(places.end(), outPlaces.begin(), outPlaces.end());
    // The rows are already in DS; this sort serves collectOneCards, which recognises a repeated
    // purse only when its places are neighbours.
    std::stable_sort(places.begin(), places.end(), [](const RowPlace& a, const RowPlace& b) {
        return std::tie(*a.contract, *a.grafNum, a.currency, a.scheme) <
               std::tie(*b.contract, *b.grafNum, b.currency, b.scheme);
    });
    outRows = db::RowSet();
    afterClientRows(client, places);
}

// The client's purses' figures, their sums per currency and its balances per service used.
void TEXLCardTurnoverBaseDM::afterClientRows(double client, const std::vector<RowPlace>& places) {
    // oneCard_ grows over all the clients, so the start of this client's part is noted for
    // sumPerCurrency.
    const std::size_t firstCard = oneCard_.size();
    setCardBalanceSwitch(true);
    collectOneCards(client, places);
    setCardBalanceSwitch(false);
    sumPerCurrency(client, firstCard);
    if (wantsClientBalances()) {
        for (const ServiceUse& s : services_) {
            // Service 1 is asked even when the client did not use it; clientBalanceRow takes the
            // base item's name from it.
            if (!s.used && s.id != 1) continue;
            db::StoredProc& p = spClItog_;
            p.param("IS_PROCESSING").value = core::Variant(std::int64_t(0));
            p.param("PID_CLIENT").value = core::Variant(client);
            p.param("PWHO").value = core::Variant(double(ClientKind));
            p.param("PDATEOFSTART").value = core::Variant(DT1());
            p.param("PDATEOFEND").value = core::Variant(DT2());
            p.param("PSERVICE").value = core::Variant(double(s.id));
            p.execute();
            Figures f{};
            // This routine gives eight figures, not ten; indexes 8 and 9 stay zero.
            for (int i = 0; i < 8; ++i)
                f[std::size_t(i)] = outNumber(p, ("P" + std::to_string(i + 1)).c_str());
            clientBalanceRow(client, s, f);
        }
    }
}

// Reduces a row to what sorting and asking for its purse need. The three texts are pointers into
// `texts`, whose elements do not move when more are added, so thousands of rows of one card share
// one string.
TEXLCardTurnoverBaseDM::RowPlace TEXLCardTurnoverBaseDM::placeOf(
    const Cursor& rows, std::size_t r, bool withTrn, std::set<std::string, std::less<>>& texts) {
    // Kept once: most rows name the texts the row before named.
    auto kept = [&](std::string_view t) {
        auto found = texts.find(t);
        if (found == texts.end()) found = texts.emplace(t).first;
        return &*found;
    };
    auto text = [&](const core::Variant& v) {
        // Text is used where it lies; another kind of value is converted first, and the set keeps
        // its own copy.
        const std::string* t = v.get<std::string>();
        return t ? kept(*t) : kept(v.toString());
    };
    return {kept(contractOf(rows, r, withTrn)),
            text(rows.value(r, "GRAF_NUM")),
            text(rows.value(r, "CURRENCY")),
            rows.value(r, "ID_CARD").toInt64(),
            rows.value(r, "ID_CURRENCY").toInt64(),
            rows.value(r, "ID_SCHEME").toInt64(),
            withTrn,
            r};
}

void TEXLCardTurnoverBaseDM::clientBalanceRow(double client, const ServiceUse& s,
                                              const Figures& p) {
    clientItog_[client].push_back({s.id, s.name, p});
    // The name is kept for fillClientBlocks, which looks for it among the names it writes.
    if (s.id == 1) clientBaseItemName_ = s.name;
}

// Asks for the figures once per purse, skipping a place that names the same purse as the one
// before. It relies on sorted places and on the switch being on.
void TEXLCardTurnoverBaseDM::collectOneCards(double client, const std::vector<RowPlace>& places) {
    const RowPlace* previous = nullptr;
    for (const RowPlace& r : places) {
        if (previous && *previous->grafNum == *r.grafNum && previous->currency == r.currency &&
            previous->scheme == r.scheme)
            continue;
        previous = &r;
        Figures p = cardFigures(client, core::Variant(double(r.card)),
                                core::Variant(double(r.currency)), core::Variant(double(r.scheme)));
        // Some reports show the fourth figure with the opposite sign: 12.5 is stored as -12.5, and
        // the sums per currency then add it that way.
        if (negatesFourthFigure()) p[3] = -p[3];
        // Stores the index the next push_back will fill; an index stays right when the vector
        // moves its elements. If the key is already known, the map keeps the first entry. The
        // key's parts must be in the order currentPurse uses.
        oneCardAt_.try_emplace({client, *r.grafNum, r.scheme, r.currency}, oneCard_.size());
        oneCard_.push_back({client, *r.grafNum, r.currency, *r.currencyName, r.scheme, p});
    }
}

// Adds up the purses from index `first` on into one entry per currency. They are sorted by
// currency first, because only the last sum is compared: currencies 1, 2, 1 become 1, 1, 2 and
// give two sums. The pointers hold because oneCard_ does not grow meanwhile.
void TEXLCardTurnoverBaseDM::sumPerCurrency(double client, std::size_t first) {
    std::vector<const OneCard*> mine;
    for (std::size_t i = first; i < oneCard_.size(); ++i) mine.push_back(&oneCard_[i]);
    std::stable_sort(mine.begin(), mine.end(),
                     [](const OneCard* a, const OneCard* b) { return a->currency < b->currency; });
    std::vector<NamedFigures>& sums = allCard_[client];
    for (const OneCard* o : mine) {
        if (sums.empty() || sums.back().id != o->currency)
            sums.push_back({o->currency, o->currencyName, {}});
        for (std::size_t i = 0; i < 10; ++i) sums.back().p[i] += o->p[i];
    }
}

// --- cells ----------------------------------------------------------------------------------

void TEXLCardTurnoverBaseDM::clearHandlers() {
    // Both go together, as byBand_ points into handlers_.
    handlers_.clear();
    byBand_.clear();
}

void TEXLCardTurnoverBaseDM::addValueHandler(const std::string& band, ValueHandler h,
                                             RowFilter rows) {
    Handlers& handlers = handlers_[band];
    handlers.values.push_back(std::move(h));
    // A filter only widens the rows for which the band is wanted. Once a handler without one is
    // added, the band is wanted for every row until the handlers are cleared.
    if (rows)
        handlers.rowsOf.push_back(std::move(rows));
    else
        handlers.everyRow = true;
    // A band found earlier to have no handlers is remembered as null, which would hide the new
    // one.
    byBand_.clear();
}

void TEXLCardTurnoverBaseDM::addFormatHandler(const std::string& band, FormatHandler h) {
    handlers_[band].formats.push_back(std::move(h));
    byBand_.clear();
}

// Looks a band up by its display name once, then by its address, as this is asked for cell after
// cell. A band without handlers is remembered too.
TEXLCardTurnoverBaseDM::Handlers* TEXLCardTurnoverBaseDM::handlersOf(
    reportengine::TEXLReportBand& band) {
    auto found = byBand_.find(&band);
    if (found != byBand_.end()) return found->second;
    auto h = handlers_.find(band.GetDisplayName());
    Handlers* result = h == handlers_.end() ? nullptr : &h->second;
    byBand_[&band] = result;
    return result;
}

void TEXLCardTurnoverBaseDM::formatCell(reportengine::TEXLReportBand& band, const Cell& c,
                                        sheet::Worksheet& report, const std::string& value) {
    runFormatHandlers(band, c, report, value);
}

void TEXLCardTurnoverBaseDM::runFormatHandlers(reportengine::TEXLReportBand& band, const Cell& c,
                                               sheet::Worksheet& report, const std::string& value) {
    if (Handlers* h = handlersOf(band))
        for (const FormatHandler& f : h->formats) f(c, report, value);
}

// Notes a row to be hidden while values are being set; hideMarkedRow applies it later. The list at
// least doubles when it grows: with 100 entries, marking row 100 makes it 200 rather than 101.
void TEXLCardTurnoverBaseDM::markRowHidden(int reportRow) {
    if (reportRow < 0) return;
    if (std::size_t(reportRow) >= hiddenRows_.size())
        hiddenRows_.resize(
            std::max<std::size_t>(std::size_t(reportRow) + 1, hiddenRows_.size() * 2));
    hiddenRows_[std::size_t(reportRow)] = 1;
}

void TEXLCardTurnoverBaseDM::hideMarkedRow(const Cell& c, sheet::Worksheet& report) {
    // Column 1 stands for the whole row, so the height is set once. A negative row number turns
    // into a huge unsigned one and fails the size test.
    if (c.column == 1 && std::size_t(c.reportRow) < hiddenRows_.size() &&
        hiddenRows_[std::size_t(c.reportRow)])
        report.setRowHeight(c.reportRow, 0);
}

// Remembers the field, not its value: the field reads whatever record DS is on, so the pointer
// serves all rows of the run.
data::Field& TEXLCardTurnoverBaseDM::currentField(std::string_view name) {
    const auto found = fieldAt_.find(name);
    if (found != fieldAt_.end()) return *found->second;
    data::Field& f = DS().fieldByName(name);
    fieldAt_.emplace(std::string(name), &f);
    return f;
}

double TEXLCardTurnoverBaseDM::currentClient() {
    return currentField("ID").asFloat();
}
std::string TEXLCardTurnoverBaseDM::currentText(const char* field) {
    return currentField(field).asString();
}
std::int64_t TEXLCardTurnoverBaseDM::currentInt(const char* field) {
    const data::Field& f = currentField(field);
    // A null reads as 0, and the number passes through a double, which is exact for ids up to 2 to
    // the power 53.
    return f.isNull() ? 0 : std::int64_t(f.asFloat());
}

bool TEXLCardTurnoverBaseDM::cardWithoutTrnRow() {
    // Rests on readRow leaving the date null for such cards; a transaction row that came without a
    // date would read the same way.
    return currentField("DATEOF").isNull();
}

bool TEXLCardTurnoverBaseDM::cardBalanceRow(int t) {
    return (t >= cardcells::kCardGridFirstRow && t <= cardcells::kCardGridLastRow) ||
           t == cardcells::kCardLineRow;
}

// A card without transactions: its row hidden, its transaction columns empty.
void TEXLCardTurnoverBaseDM::blankCardWithoutTrn(const Cell& c, core::Variant& v) {
    if (!cardWithoutTrnRow()) return;
    // Cells are filled one by one, so the row is marked at its first column only.
    if (c.column == 1) markRowHidden(c.reportRow);
    if (c.column >= cardcells::kTrnFirstColumn && c.column <= cardcells::kTrnLastColumn)
        v = core::Variant(std::string());
}

// The purse's figures of scheme 1 in the card grid, of scheme 0 in the card line; rows without
// them blanked and hidden.
void TEXLCardTurnoverBaseDM::fillCardBalances(const Cell& c, core::Variant& v) {
    const int t = c.templateRow;
    if (!cardBalanceRow(t)) return;
    const bool grid = t != cardcells::kCardLineRow;
    const OneCard* o = currentPurse(c.reportRow, grid ? 1 : 0);
    if (!o) {
        v = core::Variant(std::string());
        if (c.column == 1) markRowHidden(c.reportRow);
        return;
    }
    const CellPos here{c.column, t};
    if (grid) {
        // Cell n of the grid shows figure n + 1 of the routine: the first cell gets P1.
        for (std::size_t n = 0; n < cells_.cardGrid.size(); ++n)
            if (cells_.cardGrid[n] == here) v = core::Variant(o->p[n]);
    } else {
        // The line starts at the fourth figure: its first cell gets p[3], which is P4 with the
        // sign collectOneCards gave it.
        for (std::size_t n = 0; n < cells_.cardLine.size(); ++n)
            if (cells_.cardLine[n] == here) v = core::Variant(o->p[3 + n]);
    }
}

const TEXLCardTurnoverBaseDM::OneCard* TEXLCardTurnoverBaseDM::currentPurse(int reportRow,
                                                                            std::int64_t scheme) {
    // The cells of one row ask for the same purse, so the last answer is reused, including that
    // there is none. The pointer is good only while oneCard_ does not change.
    if (reportRow == purseRow_ && scheme == purseScheme_) return purse_;
    const auto at = oneCardAt_.find(
        {currentClient(), currentText("GRAF_NUM"), scheme, currentInt("ID_CURRENCY")});
    purseRow_ = reportRow;
    purseScheme_ = scheme;
    purse_ = at == oneCardAt_.end() ? nullptr : &oneCard_[at->second];
    return purse_;
}

// Fills one cell from a stack of equal blocks, one entry per block. With first 10 and width 3, row
// 14 lies in block (14 - 10) / 3 = 1 and shows the second entry. The result is true only when the
// cell written was a block's name.
bool TEXLCardTurnoverBaseDM::fillBlocks(const cardcells::BlockTable& table,
                                        const std::vector<NamedFigures>& entries, const Cell& c,
                                        core::Variant& v, bool blankRest) {
    const cardcells::BlockLayout& l = table.layout;
    const int t = c.templateRow;
    if (t < l.first || t > l.last) return false;
    const int n = int(entries.size());
    // Blocks beyond the entries are emptied and hidden. With first 10, width 3 and two entries,
    // that starts at row 16.
    if (blankRest && n < l.count && t >= l.first + l.width * n) {
        v = core::Variant(std::string());
        if (c.column == 1) markRowHidden(c.reportRow);
        return false;
    }
    const int k = (t - l.first) / l.width;
    if (k >= l.count || k >= n) return false;
    const cardcells::Block& b = table.blocks[std::size_t(k)];
    const CellPos here{c.column, t};
    // The last block takes every remaining entry. With four blocks and six entries, block 3 joins
    // the names of entries 3, 4 and 5, each followed by a bar, and adds up their figures.
    const bool overflow = k == l.count - 1;
    if (b.name == here) {
        if (!overflow) {
            v = core::Variant(entries[std::size_t(k)].name);
        } else {
            std::string text = v.isNull() ? std::string() : v.toString();
            for (int i = k; i < n; ++i) text += entries[std::size_t(i)].name + " | ";
            v = core::Variant(text);
        }
        return true;
    }
    for (std::size_t idx = 0; idx < b.values.size(); ++idx) {
        if (!(b.values[idx] == here)) continue;
        if (!overflow) {
            v = core::Variant(entries[std::size_t(k)].p[idx]);
        } else {
            double sum = 0;
            // Starts from a number already in the cell, so it is included in the sum; anything
            // else counts as zero.
            if (const double* d = v.get<double>()) sum = *d;
            for (int i = k; i < n; ++i) sum += entries[std::size_t(i)].p[idx];
            v = core::Variant(sum);
        }
    }
    return false;
}

void TEXLCardTurnoverBaseDM::fillCurrencyBlocks(const Cell& c, core::Variant& v) {
    // A client without sums gets an empty list rather than an early return, so that all its blocks
    // are blanked and hidden.
    static const std::vector<NamedFigures> none;
    const auto found = allCard_.find(currentClient());
    fillBlocks(cells_.currencyBlocks, found == allCard_.end() ? none : found->second, c, v, true);
}

void TEXLCardTurnoverBaseDM::fillClientBlocks(const Cell& c, core::Variant& v) {
    const auto found = clientItog_.find(currentClient());
    // Unlike the currency blocks, the cells stay as they are when the client has no balances.
    if (found == clientItog_.end()) return;
    // Remembers the report cells in which the base item's name was written. The name is compared
    // exactly or through sameText, as the report chooses.
    if (fillBlocks(cells_.clientBlocks, found->second, c, v, true) &&
        (exactItemNames_ ? v.toString() == clientBaseItemName_
                         : core::sameText(v.toString(), clientBaseItemName_)))
        clientBlockCells_.insert({c.reportRow, c.column});
}

// Finds the first band whose display name ends in the header's number, or returns an empty name.
// The suffix is matched at the very end, so header 1 does not find a band ending in " - GH11".
std::string TEXLCardTurnoverBaseDM::footerOf(int header) {
    const std::string suffix = " - GH" + std::to_string(header);
    reportengine::TEXLReportBands& bands = EXLReport()->Bands();
    for (int i = 0; i < bands.GetCount(); ++i) {
        const std::string name = bands.GetItem(i)->GetDisplayName();
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return name;
    }
    return {};
}

// Moves a band's first or last row and keeps its columns. A zero leaves that end alone: rows 5 to
// 9 with first 0 and last 12 become 5 to 12. An unknown band is passed over.
void TEXLCardTurnoverBaseDM::setBandRows(const std::string& name, int first, int last) {
    reportengine::TEXLReportBand* band = FindBand(name);
    if (!band) return;
    sheet::Range r = sheet::Range::parse(band->Range());
    if (first) r.firstRow = first;
    if (last) r.lastRow = last;
    band->SetRange(r.toString());
}

}  // namespace summarybook
