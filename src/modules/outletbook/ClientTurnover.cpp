/*
 * Builds the client turnover reports, whose layouts differ only by a row of a static table picked
 * by class name. For every chosen item ProcessItem runs up to two stored procedures and streams
 * their rows into DS, adding them to the totals by service on the way. layout then adjusts the
 * template, formatCell corrects single cells as rows are written, and EXLReportAfterBuild puts the
 * totals into the summary and deletes columns. The display options are read at all these stages,
 * so they must not change between the first item and the end of the build.
 */
#include "ClientTurnover.h"

#include "OutletbookTexts.h"
#include "RowReadAhead.h"

#include "textbank/ComLanguages.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/OrderedPipeline.h"
#include "core/Rounding.h"
#include "core/TDBItem.h"
#include "data/Field.h"
#include "db/RowCursor.h"
#include "reportengine/TEXLReportBand.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace outletbook {

using data::FieldType;

// A rule for each written cell of a template row from `fromRow` to `toRow` in `column`.
struct ClientCellRule {
    enum Kind {
        IdOneCost,        // the cell shows "1" (the money service): `target` gets the cost format
        BaseCost,         // the cell shows the money service's name: the same
        HideWithoutData,  // the cell is empty or the totals are off: the row takes no room
        ClearWithoutVat,  // VAT not shown: the row's cells A to `target` are emptied
    } kind;
    // Template rows, both ends included; the row actually edited is the report row built from
    // them.
    int fromRow, toRow;
    // A template column letter. 0 matches a cell in whichever column, which is how the
    // ClearWithoutVat rules apply to a whole row.
    char column;
    char target;
};

// Decides which columns dsFields makes, whether the indexes and totals know a price, and which
// parameters the procedure gets. The two FE values add FE240 and the columns multiplied by it; the
// two Transactions values add the date, operation and GRAF_NUM of each line.
enum class ClientDs { Summary, SummaryFE, Transactions, TransactionsFE };

// A row of the table in shapes(), filled by position: a member inserted in the middle shifts the
// values after it in all the rows. A null string means that its step is skipped, but amount, cost
// and noTermPriceColumns are used without a null check and must be given.
struct ClientShape {
    const char* cls;
    const char* sheet;
    // True: lines are ordered by client and then by service. False: by service and then by client.
    // It also picks the PSORT parameter and the name of the point of sale's column.
    bool byClient;
    ClientDs ds;
    int clientNameSize;
    // Number formats: amount, currency, cost.
    const char* amount;
    const char* currency;
    const char* cost;
    // The terminal's column, hidden without the terminal detail in the template (both sheets)
    // or in the built sheet only.
    char terminal;
    bool terminalInTemplate;
    // Without the price split (TEXLClnt, TEXLClnt2): the client's or service's bands and the
    // price columns hidden (in the template too when `priceHiddenInTemplate`).
    const char* noPriceHeader4;
    const char* noPriceFooter4;
    // Single column letters, not a range: "GI" means column G and column I.
    const char* priceColumns;
    bool priceHiddenInTemplate;
    // Without the totals by service: the rows taking no room, the summary's range.
    const char* noTotalsRows;
    // Replaces the Summary band's range when the totals are off. Its last row then stands in for
    // summaryLastRow when the built rows are located.
    const char* noTotalsSummary;
    // Without VAT: template cells emptied before the build.
    const char* noVatTemplateCells;
    bool clearColumnA;
    // Without VAT, column N deleted right after column A is emptied.
    bool vatColumnFirst;
    // The totals: ordered by price within a service; the template row and columns of their
    // block.
    bool totalsByPrice;
    // Together with totalsRow it gives the distance from the end of the built sheet up to the
    // totals, so both must follow any row added to or taken from the template's summary.
    int summaryLastRow;  // the summary band's last template row
    int totalsRow;
    char totalsFrom, totalsTo;
    // Columns deleted after the build (letters): without VAT, at the terminal's prices, card
    // holders.
    const char* noVatColumns;
    const char* noTermPriceColumns;
    const char* noHolderColumns;
    // formatCell applies every rule that matches a cell, in this order, so one cell may trigger
    // several.
    std::vector<ClientCellRule> rules;
};

namespace {

using R = ClientCellRule;
using Ds = ClientDs;

// The table is made on the first call and never changed afterwards, so references into it stay
// valid for the rest of the run.
const std::vector<ClientShape>& shapes() {
    static const std::vector<ClientShape> table = {
        {"TEXLClnt",
         "Clnt",
         false,
         Ds::Summary,
         100,
         "H15:H22;H31",
         "G15;I15;G31",
         "J15:N27;I31:M31",
         'D',
         true,
         "A12:O12",
         "A18:O18",
         "GI",
         false,
         "29:31",
         nullptr,
         nullptr,
         true,
         true,
         true,
         57,
         31,
         'F',
         'M',
         nullptr,
         "IJ",
         nullptr,
         {{R::IdOneCost, 15, 18, 'A', 'H'}, {R::BaseCost, 31, 31, 'F', 'H'}}},
        {"TEXLCLNTFE",
         "ClntFE",
         false,
         Ds::SummaryFE,
         100,
         "F15:F18;F28",
         nullptr,
         "G15:K24;G28:J28",
         'D',
         true,
         nullptr,
         nullptr,
         nullptr,
         false,
         nullptr,
         nullptr,
         nullptr,
         true,
         false,
         false,
         39,
         28,
         'E',
         'J',
         "K",
         "G",
         nullptr,
         {{R::IdOneCost, 15, 16, 'A', 'F'},
          {R::BaseCost, 29, 43, 'E', 'F'},
          {R::HideWithoutData, 26, 28, 'E', 'L'}}},
        {"TEXLClntTRN",
         "ClntTrn",
         false,
         Ds::Transactions,
         120,
         "H16:H22;H31",
         "I16;I31;J16",
         "K16:N26;N27;K31:N31",
         'C',
         true,
         nullptr,
         nullptr,
         nullptr,
         false,
         "29:31",
         nullptr,
         nullptr,
         true,
         false,
         true,
         42,
         31,
         'F',
         'N',
         nullptr,
         "JK",
         "G",
         {{R::IdOneCost, 16, 16, 'A', 'H'},
          {R::IdOneCost, 18, 18, 'A', 'H'},
          {R::IdOneCost, 20, 20, 'A', 'H'},
          {R::BaseCost, 31, 31, 'F', 'H'},
          {R::ClearWithoutVat, 19, 19, 0, 'O'},
          {R::ClearWithoutVat, 21, 21, 0, 'O'},
          {R::ClearWithoutVat, 23, 23, 0, 'O'},
          {R::ClearWithoutVat, 25, 25, 0, 'O'},
          {R::ClearWithoutVat, 27, 27, 0, 'O'}}},
        {"TEXLCLNTTrnFE",
         "ClntTrnFE",
         false,
         Ds::TransactionsFE,
         120,
         "H16:H22;H32",
         "I16;I32;J16",
         "K16:N28;K32:N32",
         'C',
         true,
         nullptr,
         nullptr,
         nullptr,
         false,
         "30:32",
         "A26:O43",
         nullptr,
         true,
         false,
         true,
         44,
         32,
         'F',
         'N',
         nullptr,
         "JK",
         "G",
         {{R::IdOneCost, 16, 16, 'A', 'H'},
          {R::BaseCost, 32, 32, 'F', 'H'},
          {R::ClearWithoutVat, 19, 19, 0, 'O'},
          {R::ClearWithoutVat, 21, 21, 0, 'O'},
          {R::ClearWithoutVat, 23, 23, 0, 'O'},
          {R::ClearWithoutVat, 25, 25, 0, 'O'},
          {R::ClearWithoutVat, 28, 28, 0, 'O'}}},
        {"TEXLClnt2",
         "Clnt2",
         true,
         Ds::Summary,
         120,
         "H17:H24;H33",
         "G17;G33;I17",
         "J17:N29;J33:M33",
         'D',
         false,
         "A12:N12",
         "A18:N18",
         "G",
         true,
         "31:33",
         nullptr,
         nullptr,
         true,
         true,
         true,
         59,
         33,
         'F',
         'M',
         nullptr,
         "IJ",
         nullptr,
         {{R::IdOneCost, 17, 20, 'A', 'H'}, {R::BaseCost, 33, 1000, 'F', 'H'}}},
        {"TEXLClnt2FE",
         "Clnt2FE",
         true,
         Ds::SummaryFE,
         120,
         "F15;F28",
         nullptr,
         "G15:K24;G28:J28",
         'D',
         true,
         nullptr,
         nullptr,
         nullptr,
         false,
         nullptr,
         nullptr,
         nullptr,
         false,
         false,
         false,
         39,
         28,
         'E',
         'J',
         "K",
         "G",
         nullptr,
         {{R::BaseCost, 15, 15, 'E', 'F'},
          {R::BaseCost, 29, 43, 'E', 'F'},
          {R::HideWithoutData, 26, 28, 'E', 'L'}}},
        {"TEXLClnt2TRN",
         "Clnt2Trn",
         true,
         Ds::Transactions,
         120,
         "H16;H18;H31",
         "I16;J16;I31",
         "K16:N26;N27;K31:N31",
         'C',
         true,
         nullptr,
         nullptr,
         nullptr,
         false,
         "29:31",
         nullptr,
         nullptr,
         true,
         false,
         false,
         41,
         31,
         'F',
         'N',
         nullptr,
         "JK",
         "G",
         {{R::IdOneCost, 16, 16, 'A', 'H'},
          {R::IdOneCost, 18, 18, 'A', 'H'},
          {R::BaseCost, 31, 31, 'F', 'H'},
          {R::ClearWithoutVat, 19, 19, 0, 'O'},
          {R::ClearWithoutVat, 21, 21, 0, 'O'},
          {R::ClearWithoutVat, 23, 23, 0, 'O'},
          {R::ClearWithoutVat, 25, 25, 0, 'O'},
          {R::ClearWithoutVat, 27, 27, 0, 'O'}}},
        {"TEXLClnt2TRNFE",
         "Clnt2TrnFE",
         true,
         Ds::TransactionsFE,
         120,
         "H16;H18;H32",
         "I16;I32;J16",
         "K16:N26;N28;K32:N32",
         'C',
         true,
         nullptr,
         nullptr,
         nullptr,
         false,
         "30:32",
         nullptr,
         "K19:L19;K21:L21;K23:L23;K25:L25;K28:L28",
         true,
         false,
         true,
         58,
         32,
         'F',
         'N',
         nullptr,
         "JK",
         "G",
         {{R::IdOneCost, 16, 16, 'A', 'H'},
          {R::IdOneCost, 18, 18, 'A', 'H'},
          {R::BaseCost, 32, 32, 'F', 'H'},
          {R::ClearWithoutVat, 19, 19, 0, 'N'},
          {R::ClearWithoutVat, 21, 21, 0, 'N'},
          {R::ClearWithoutVat, 23, 23, 0, 'N'},
          {R::ClearWithoutVat, 25, 25, 0, 'N'},
          {R::ClearWithoutVat, 28, 28, 0, 'N'}}},
    };
    return table;
}

// The comparison is exact, case included: the table holds both "TEXLCLNTFE" and "TEXLClnt2FE". An
// unknown name throws instead of falling back to some shape.
const ClientShape& shapeOf(const std::string& cls) {
    for (const ClientShape& s : shapes())
        if (cls == s.cls) return s;
    throw core::InternalError("TEXLClientTurnover", "No client turnover class " + cls);
}

// DS's columns after ID in the shape's order.
std::vector<DsField> dsFields(const ClientShape& s) {
    const char* name = s.byClient ? "POS_NAME" : "POSorGroup_Name";
    std::vector<DsField> f = {{"ID_EMITENT"}, {"ID_FILIAL"},
                              {"ID_POS"},     {name, FieldType::String, 120},
                              {"ID_SERVICE"}, {"SERVICE_NAME", FieldType::String, 100},
                              {"AMOUNT"}};
    const bool fe = s.ds == Ds::SummaryFE || s.ds == Ds::TransactionsFE;
    if (s.ds == Ds::Summary) f.push_back({"PRICE"});
    for (const char* sum : {"BEFORE_SUMPRICE", "DISCONT", "SUMPRICE"}) f.push_back({sum});
    f.push_back({"CLIENT_NAME", FieldType::String, s.clientNameSize});
    if (s.ds == Ds::Transactions || s.ds == Ds::TransactionsFE) {
        f.push_back({"PRICE"});
        f.push_back({"DATEOF", FieldType::DateTime});
        f.push_back({"OPERATION", FieldType::String});
        f.push_back({"GRAF_NUM", FieldType::String});
    }
    // The _FE columns have no counterpart in the cursor. appendClientRows recognises them by the
    // suffix and computes them from the plain column and FE240, so a new one needs a cursor column
    // of the name without the suffix.
    if (fe) {
        f.push_back({"FE240", FieldType::Integer});
        for (const char* sum : {"BEFORE_SUMPRICE_FE", "DISCONT_FE", "SUMPRICE_FE"})
            f.push_back({sum});
    }
    f.push_back({"AFTER_SUMNDS"});
    f.push_back({"ID_TERMINAL"});
    f.push_back({"EMITENT_NAME", FieldType::String, 100});
    if (s.ds != Ds::SummaryFE) f.push_back({"TERMINAL_PRICE"});
    f.push_back({"TERMINAL_SUMPRICE"});
    if (fe) f.push_back({"TERMINAL_SUMPRICE_FE"});
    if (s.ds == Ds::Summary) f.push_back({"PriceTPrice", FieldType::String, 50});
    return f;
}

// Where a DS column's value comes from: the cursor's column of another name, a product with
// FE240, or the same name.
struct Source {
    // Stays -1 for the kinds that do not read a single cursor column; only Cursor may index with
    // it.
    int column = -1;
    int feFactor = -1;  // the FE240 column when the value is multiplied by it
    enum { Cursor, ItemNo, Key, Name, PriceText } kind = Cursor;
    // For Key only: the position in the item's key, 0 to 2.
    int key = 0;
};

// Null counts as 0 in the totals, in the FE240 products and in the price text.
double numberOrZero(const core::Variant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

std::string reportText(const core::Variant& v) {
    return core::FloatToStr(numberOrZero(v), core::FormatSettings::ruRU());
}

}  // namespace

// Lets a caller ask first, since the constructor throws on a class name that is not in the table.
bool TEXLClientTurnover::isClientClass(const std::string& className) {
    return std::any_of(shapes().begin(), shapes().end(),
                       [&](const ClientShape& s) { return className == s.cls; });
}

// The shape is looked up while the base class's arguments are made, so an unknown class name
// throws before any part of the object exists. The base gets the shape's sheet name and DS
// columns.
TEXLClientTurnover::TEXLClientTurnover(QObject* owner, db::Session* session, std::string schema,
                                       data::DataSet* list, std::string moduleFolder,
                                       const std::string& className)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         shapeOf(className).sheet, dsFields(shapeOf(className))),
      shape_(shapeOf(className)) {
    setObjectName(QString::fromStdString(className));
    // The two masks differ only in the bit 0x8, which is set for the transaction reports grouped
    // by client.
    OwnResGroups =
        shape_.byClient && (shape_.ds == Ds::Transactions || shape_.ds == Ds::TransactionsFE)
            ? 0x2E1A
            : 0x2E12;
    for (const char* name : {"GET_POS_CLIENT_BALANCE", "GET_POS_EXTCLIENT_BALANCE"})
        procNamed(name);
    // GetspProc dereferences this pointer, so it must point to a procedure even before the first
    // item is processed.
    current_ = &procNamed("GET_POS_CLIENT_BALANCE");
    // formatCell edits only the built sheet's cells, formats and heights, reading options and
    // the base service's name fixed before the fill: it may run as rows are written.
    EXLRptMain().FormatCellWhileWriting = true;
    // Starts blank; layout gives it a text only when the totals by service are shown.
    EXLRptMain().Dictionary().SetValue("CAPTIONITOG", "");
    const bool withPrice = shape_.ds != Ds::SummaryFE;
    totalsTable_.setName("DS_2");
    totalsTable_.setFormatSettings(core::FormatSettings::ruRU());
    // The order of these fields is the order in which EXLReportAfterBuild fills its records:
    // service, name, price if there is one, then the five sums. Change both together.
    totalsTable_.addFieldDef({"ID_SERVICE", FieldType::Integer});
    // The same 20 characters to which addToTotals cuts the name.
    totalsTable_.addFieldDef({"SERVICE", FieldType::String, 20});
    if (withPrice) totalsTable_.addFieldDef({"PRICE", FieldType::Float});
    for (const char* f : {"AMOUNT", "BEFORE_SUMPRICE", "DISCONT", "SUMPRICE", "TERMINAL_SUMPRICE"})
        totalsTable_.addFieldDef({f, FieldType::Float});
    RegisterDataSet("DS_2", &totalsTable_);
}

// Returns the procedure used last: after an item with both kinds of clients that is the external
// one.
db::StoredProc& TEXLClientTurnover::GetspProc() {
    return *current_;
}

// Internal clients come before external ones. With both options on, an item is loaded in two
// passes, and each pass that returns rows takes an ItemNo of its own. With neither, the item adds
// no client rows.
void TEXLClientTurnover::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    if (IntClients) {
        current_ = &procNamed("GET_POS_CLIENT_BALANCE");
        appendClientRows(*item, *current_);
    }
    if (ExtClients) {
        current_ = &procNamed("GET_POS_EXTCLIENT_BALANCE");
        appendClientRows(*item, *current_);
    }
}

// Tells whether a service has a total per price or a single one. A service sold at 10 and at 12
// gives two totals in the transaction reports and in a Summary shape with PriceGroup, but one in a
// Summary shape without it and in SummaryFE, whose totals table has no price column.
bool TEXLClientTurnover::pricedTotals() const {
    if (shape_.ds == Ds::SummaryFE) return false;
    return shape_.ds != Ds::Summary || PriceGroup;
}

// Runs one procedure for one item and appends its rows to DS. The source of every DS column is
// worked out once, before the loop, so that a row costs no lookups by name. That also means a
// column absent from the cursor throws before any row is stored.
void TEXLClientTurnover::appendClientRows(const core::TDBItem& item, db::StoredProc& proc) {
    if (!proc.isPrepared()) proc.prepare();
    proc.param("PSORT").value = core::Variant(std::string(shape_.byClient ? "CLIENT" : "SERVICE"));
    proc.param("P_ORDER_BY").value =
        shape_.ds == Ds::Summary ? core::Variant(1.0) : core::Variant();
    proc.param("IS_GROUP").value = core::Variant(IsGroup() ? 1.0 : 0.0);
    proc.param("PDATEOFSTART").value = core::Variant(DT1());
    proc.param("PDATEOFEND").value = core::Variant(DT2());
    const char* keys[] = {"PID_EMITENT", "PID_FILIAL", "PID_POS"};
    // The item's key must hold these three values in this order; Source::key relies on the same
    // order below.
    for (std::size_t k = 0; k < 3; ++k)
        proc.param(keys[k]).value = core::Variant(item.key().at(k).toDouble());
    db::Param& cursor = proc.param("RESULT");
    // Asks for a cursor to be read row by row. If none comes back, the rows are taken from the
    // result set that the procedure holds, and fetch hides the difference from the loop.
    cursor.openWanted = true;
    proc.execute();
    // The rows are read as they come, never held whole (a month of a network's transactions).
    std::shared_ptr<db::RowCursor> open = std::move(cursor.open);
    const db::RowSet* whole = open ? nullptr : &proc.cursor("RESULT");
    const std::vector<db::Column>& columns = open ? open->columns() : whole->columns();
    auto columnOf = [&](const char* name) {
        const int at = db::columnIndexOf(columns, name);
        if (at < 0)
            throw core::InternalError("TEXLClientTurnover.AppendClientRows",
                                      "Field '" + std::string(name) + "' not found");
        return at;
    };
    // Each DS column's source, found once.
    data::MemTable& ds = DS();
    std::vector<Source> sources(std::size_t(ds.fieldCount()));
    const int fe =
        shape_.ds == Ds::SummaryFE || shape_.ds == Ds::TransactionsFE ? columnOf("FE240") : -1;
    // Sources follow the table's own field order, because loadRecord takes the values by position.
    // Reordering dsFields therefore needs no change here, but a new column that the cursor does
    // not have needs a branch of its own.
    for (int i = 0; i < ds.fieldCount(); ++i) {
        std::string name = ds.field(i).name();
        Source& s = sources[std::size_t(i)];
        if (name == "ID") {
            s.kind = Source::ItemNo;
        } else if (name == "ID_EMITENT" || name == "ID_FILIAL" || name == "ID_POS") {
            s.kind = Source::Key;
            s.key = name == "ID_EMITENT" ? 0 : name == "ID_FILIAL" ? 1 : 2;
        } else if (name == "POS_NAME" || name == "POSorGroup_Name") {
            s.kind = Source::Name;
        } else if (name == "PriceTPrice") {
            s.kind = Source::PriceText;
        } else {
            // The suffix goes before the renaming below, so SUMPRICE_FE becomes SUMPRICE and then
            // AFTER_SUMPRICE. With AFTER_SUMPRICE 50 and FE240 2 the DS column gets 100.
            if (name.size() > 3 && name.ends_with("_FE")) {
                name.resize(name.size() - 3);
                s.feFactor = fe;
            }
            const std::string from = name == "SERVICE_NAME"   ? "SERVICE"
                                     : name == "SUMPRICE"     ? "AFTER_SUMPRICE"
                                     : name == "EMITENT_NAME" ? "CARD_HOLDER"
                                                              : name;
            s.column = columnOf(from.c_str());
        }
    }
    // Looked up whatever the shape, even where DS has no such column: SummaryFE stores no PRICE,
    // yet the cursor must supply it because addToTotals reads it.
    const int service = columnOf("ID_SERVICE"), serviceName = columnOf("SERVICE"),
              price = columnOf("PRICE"), terminalPrice = columnOf("TERMINAL_PRICE");
    const int amount = columnOf("AMOUNT"), before = columnOf("BEFORE_SUMPRICE"),
              discount = columnOf("DISCONT"), after = columnOf("AFTER_SUMPRICE"),
              terminalSum = columnOf("TERMINAL_SUMPRICE");
    // A cursor value that one DS column alone takes is moved there from a block read ahead
    // (not from a whole cursor, which is the procedure's): its text is not copied.
    std::vector<int> uses(columns.size());
    // Counts the readers of each cursor column. In an FE shape FE240 has five: its own DS column
    // and four products. Moving it for the first would leave the products nothing to multiply by.
    for (const Source& s : sources) {
        if (s.kind == Source::Cursor) ++uses[std::size_t(s.column)];
        if (s.feFactor >= 0) ++uses[std::size_t(s.feFactor)];
    }
    // Columns read directly by the loop count once more. PriceText reads both prices while the DS
    // row is being made, when PRICE may already have been taken, so the extra use keeps them
    // copied. The sums need no such count, as addToTotals has read them before the first move.
    for (int c : {service, serviceName, price, terminalPrice}) ++uses[std::size_t(c)];
    std::vector<bool> moved(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i)
        moved[i] = open && sources[i].kind == Source::Cursor && sources[i].feFactor < 0 &&
                   uses[std::size_t(sources[i].column)] == 1;
    const core::Variant itemName(item.name());
    // Reused for all rows. Every slot is assigned again for each record, so no value is carried
    // over from the row before.
    std::vector<core::Variant> row(sources.size());
    // The rows of a block, one after the other; `values` the one being stored.
    std::vector<core::Variant> block;
    const core::Variant* values = nullptr;
    // offset is the start of the current row in the flat block; next is the number of the next row
    // when the whole result is held.
    std::size_t offset = 0, next = 0;
    // The database reads the next rows while these are stored, where there is a core for it.
    std::optional<RowReadAhead> ahead;
    if (open) ahead.emplace(*open, core::availableCores() > 1);
    // Steps to the next row and points values at it; false means the end. A block holds rows laid
    // end to end: with 10 columns and 30 values the offsets are 0, 10 and 20, and 30 calls for
    // another block. The very first call finds the block empty and so loads one too. The next load
    // reuses the block, so values must not be kept across calls.
    auto fetch = [&]() {
        if (!open) {
            if (next >= whole->size()) return false;
            values = whole->row(next++).data();
            return true;
        }
        offset += columns.size();
        if (offset >= block.size()) {
            if (!ahead->next(block)) return false;
            offset = 0;
        }
        values = block.data() + offset;
        return true;
    };
    // An item without rows takes no number and starts no load, and the endLoad after the loop
    // depends on the same flag.
    bool first = true;
    while (fetch()) {
        if (first) {
            ++ItemNo;
            ds.beginLoad();
            first = false;
        }
        // The totals first: building the DS row takes values away.
        const std::int64_t id = values[service].toInt64();
        // The name comes from the first row of service 1, in whichever item it turns up, and is
        // not replaced later. formatCell compares cells with it to find the lines that take the
        // cost format.
        if (id == 1 && BaseServiceName.empty()) BaseServiceName = values[serviceName].toString();
        if (ShowSRVTotal)
            addToTotals(id, values,
                        {serviceName, price, amount, before, discount, after, terminalSum});
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const Source& s = sources[i];
            switch (s.kind) {
                case Source::ItemNo:
                    row[i] = core::Variant(double(ItemNo));
                    break;
                case Source::Key:
                    row[i] = item.key().at(std::size_t(s.key));
                    break;
                case Source::Name:
                    row[i] = itemName;
                    break;
                case Source::PriceText:
                    // A null price appears as a zero here, not as an empty half of the text.
                    row[i] = core::Variant(reportText(values[price]) + "-" +
                                           reportText(values[terminalPrice]));
                    break;
                case Source::Cursor:
                    // Moving empties the value in the block, which is harmless because no other
                    // column reads it and fetch goes on to the next row.
                    if (moved[i])
                        row[i] = std::move(block[offset + std::size_t(s.column)]);
                    else
                        row[i] = s.feFactor < 0 ? values[s.column]
                                                : core::Variant(numberOrZero(values[s.column]) *
                                                                numberOrZero(values[s.feFactor]));
                    break;
            }
        }
        // The load was begun on the first row and ends once after the last, not once per record.
        ds.loadRecord(row);
    }
    if (!first) ds.endLoad();
}

// Adds one cursor row to the total of its service, or of its service and price. lastTotal_ points
// into totals_, so that map must keep its elements in place when others are added.
void TEXLClientTurnover::addToTotals(std::int64_t service, const core::Variant* values,
                                     const TotalColumns& c) {
    // A price is grouped and printed in kopecks as money is rounded everywhere. Neighbouring
    // lines mostly share their price and total: both are looked up again only when they change.
    const double price = numberOrZero(values[c.price]);
    // A new price drops the remembered total as well, since its key may differ. Null prices count
    // as 0 and share one total.
    if (!lastTotal_ || price != lastPrice_) {
        lastPrice_ = price;
        lastMoney_ = core::roundMoney(price);
        lastTotal_ = nullptr;
    }
    // The price enters the key as a whole number of kopecks, so equal prices cannot differ by a
    // binary tail: 0.29 * 100 is 28.999999999999996 in doubles and llround makes it 29. Without
    // priced totals the second half is 0 for every row, which joins all prices of a service.
    const std::pair<std::int64_t, std::int64_t> key{
        service, pricedTotals() ? std::llround(lastMoney_ * 100.0) : std::int64_t(0)};
    // Catches a change of service at an unchanged price, which the test above does not see.
    if (!lastTotal_ || lastKey_ != key) {
        auto [at, added] = totals_.try_emplace(key);
        if (added) {
            // The totals keep 20 characters of a service's name.
            at->second = {
                service,
                QString::fromStdString(values[c.serviceName].toString()).left(20).toStdString(),
                pricedTotals() ? lastMoney_ : 0.0,
                0,
                0,
                0,
                0,
                0};
            // Notes the key once, when its total is made; totals() walks this list to get the
            // order of first appearance.
            order_.push_back(key);
        }
        lastKey_ = key;
        lastTotal_ = &at->second;
    }
    Total& t = *lastTotal_;
    t.amount += numberOrZero(values[c.amount]);
    t.beforeSum += numberOrZero(values[c.before]);
    t.discount += numberOrZero(values[c.discount]);
    t.sum += numberOrZero(values[c.after]);
    t.terminalSum += numberOrZero(values[c.terminalSum]);
}

std::vector<TEXLClientTurnover::Total> TEXLClientTurnover::totals() const {
    std::vector<Total> shown;
    // Money to the kopeck and the quantity to the thousandth, as their lines are: no binary tail
    // of the additions reaches a cell, and a total does not depend on the order its lines came in.
    for (const auto& key : order_) {
        // Rounds a copy: the running totals keep their full precision, so rounding errors do not
        // add up from row to row.
        Total t = totals_.at(key);
        t.amount = core::roundHalfAwayFromZero(t.amount, 3);
        for (double* sum : {&t.beforeSum, &t.discount, &t.sum, &t.terminalSum})
            *sum = core::roundMoney(*sum);
        shown.push_back(t);
    }
    // By service, then by price where the shape orders so; else as first met.
    const bool byPrice = shape_.totalsByPrice && (shape_.ds != Ds::Summary || PriceGroup);
    // With byPrice false two prices of one service compare as equal, and the stable sort leaves
    // them in the order of order_. TEXLClnt2TRN works that way: its totals are split by price but
    // not sorted by it.
    std::stable_sort(shown.begin(), shown.end(), [byPrice](const Total& a, const Total& b) {
        if (a.service != b.service) return a.service < b.service;
        return byPrice && a.price < b.price;
    });
    return shown;
}

// Prepares the template before any row is written: number formats, sort order, and the bands, rows
// and columns that the options switch off. Columns are only narrowed to 0 here, not deleted, so
// the letters in the shape and in its rules keep their meaning during the build.
void TEXLClientTurnover::layout() {
    SetNumberFormat(shape_.amount, {}, 1);
    // Null in the two SummaryFE shapes, which have no currency range.
    if (shape_.currency) SetNumberFormat(shape_.currency, {}, 2);
    SetNumberFormat(shape_.cost, {}, 3);
    sheet::Worksheet& templ = *EXLRptMain().TemplateSheet();
    const std::string name = shape_.byClient ? "POS_NAME" : "POSorGroup_Name";
    // For TEXLClnt2 the second index becomes POS_NAME;ID_TERMINAL;CLIENT_NAME;SERVICE_NAME;PRICE;
    // the first is the same without the terminal. The price closes the index in the Summary shapes
    // only.
    std::string index1 = name, index2 = name + ";ID_TERMINAL";
    const std::string rest =
        shape_.byClient ? ";CLIENT_NAME;SERVICE_NAME" : ";SERVICE_NAME;CLIENT_NAME";
    const std::string price = shape_.ds == Ds::Summary ? ";PRICE" : "";
    DS().addIndex({"DSIndex1", index1 + rest + price});
    DS().addIndex({"DSIndex2", index2 + rest + price});
    if (ShowDetailPOS) {
        DS().setIndexName("DSIndex2");
    } else {
        DS().setIndexName("DSIndex1");
        // The terminal's group goes with its detail. TEXLClnt2 keeps the column at this point and
        // hides it on the built sheet instead.
        DeleteGroup("GroupHeader2");
        if (shape_.terminalInTemplate)
            templ.setColumnWidth(sheet::columnNumber(std::string(1, shape_.terminal)), 0);
    }
    if (shape_.ds == Ds::Summary && !PriceGroup) {
        // Without the price level, group 4 takes over: its header and footer are pointed at the
        // ranges kept for this case. Only the Summary shapes fill those strings, and the condition
        // lets no other shape in.
        DeleteGroup("GroupHeader5");
        SetBandRange("GroupHeader4", shape_.noPriceHeader4);
        SetBandRange(GetGroupFooterName(4), shape_.noPriceFooter4);
        if (shape_.priceHiddenInTemplate)
            for (const char* c = shape_.priceColumns; *c; ++c)
                templ.setColumnWidth(sheet::columnNumber(std::string(1, *c)), 0);
    }
    if (ShowSRVTotal) {
        SetDictValue("CAPTIONITOG", textbank::text(texts::rrstrSumOfService) + ":");
    } else {
        if (shape_.noTotalsRows) {
            const std::string rows = shape_.noTotalsRows;
            // stoi stops at the colon, so "29:31" gives 29 here and 31 from the rest.
            const int from = std::stoi(rows), to = std::stoi(rows.substr(rows.find(':') + 1));
            for (int r = from; r <= to; ++r) templ.setRowHeight(r, 0);
        }
        if (shape_.noTotalsSummary) SetBandRange("Summary", shape_.noTotalsSummary);
    }
    if (!ShowVAT && shape_.noVatTemplateCells)
        for (const QString& range : QString(shape_.noVatTemplateCells).split(';'))
            templ.clear(sheet::Range::parse(range.toStdString()));
}

// Only the cells a rule may change: a month of transactions no longer has each of its cells
// made into text for formatCell. The options are fixed before the build.
bool TEXLClientTurnover::formatCellWanted(reportengine::TEXLReportBand&, int rowInTemplate,
                                          int column) {
    // Must match rows and columns just as formatCell does: a rule matched there but not here would
    // not be reached for that cell.
    for (const ClientCellRule& rule : shape_.rules) {
        if (rowInTemplate < rule.fromRow || rowInTemplate > rule.toRow) continue;
        if (rule.column && !isColumn(column, rule.column)) continue;
        // Only the VAT rules can be ruled out by an option alone; the others depend on the cell's
        // value, so their cells have to be passed on.
        if (rule.kind != ClientCellRule::ClearWithoutVat || !ShowVAT) return true;
    }
    return false;
}

// A rule is chosen by the template row and acts on the report row. For TEXLClntTRN a cell in
// column A made from template row 16 and written to report row 240 sets the cost format on H240 if
// its text is "1".
void TEXLClientTurnover::formatCell(reportengine::TEXLReportBand&, int rowInTemplate,
                                    int rowInReport, int column, sheet::Worksheet& report,
                                    const std::string& value) {
    for (const ClientCellRule& rule : shape_.rules) {
        if (rowInTemplate < rule.fromRow || rowInTemplate > rule.toRow) continue;
        if (rule.column && !isColumn(column, rule.column)) continue;
        const std::string row = std::to_string(rowInReport);
        switch (rule.kind) {
            case ClientCellRule::IdOneCost:
            case ClientCellRule::BaseCost:
                // The test for an empty value matters while BaseServiceName is still empty because
                // no row of service 1 was met: otherwise blank cells would equal it.
                if (rule.kind == ClientCellRule::IdOneCost
                        ? value == "1"
                        : !value.empty() && value == BaseServiceName)
                    report.setNumberFormat(sheet::Range::parse(std::string(1, rule.target) + row),
                                           GetCostFormat());
                break;
            case ClientCellRule::HideWithoutData:
                if (value.empty() || !ShowSRVTotal) report.setRowHeight(rowInReport, 0);
                break;
            case ClientCellRule::ClearWithoutVat:
                // These rules have no column, so the clearing repeats for every cell of the row
                // that is passed here and does not depend on which one comes first.
                if (!ShowVAT)
                    report.clearContents(
                        sheet::Range::parse("A" + row + ":" + std::string(1, rule.target) + row));
                break;
        }
    }
    // Column A's value has served its rule: emptied now, in a row just written, the column
    // emptied after the build finds nothing left in the rows packed behind.
    if (shape_.clearColumnA && column == 1)
        report.clearContents(sheet::Range::cell(rowInReport, 1));
}

// Finishes the built sheet. The totals are placed by template letters and by distance from the
// last row, so they go in before the price and card holder columns are deleted.
void TEXLClientTurnover::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                             sheet::Worksheet& report, int rowCount, int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    if (shape_.clearColumnA) report.clearContents(sheet::Range::columns(1, 1));
    if (!ShowDetailPOS && !shape_.terminalInTemplate)
        report.setColumnWidth(sheet::columnNumber(std::string(1, shape_.terminal)), 0);
    if (shape_.ds == Ds::Summary && !PriceGroup && !shape_.priceHiddenInTemplate)
        for (const char* c = shape_.priceColumns; *c; ++c)
            report.setColumnWidth(sheet::columnNumber(std::string(1, *c)), 0);
    // Can precede the totals because N lies to the right of their block, F to M, in both shapes
    // that set this flag.
    if (!ShowVAT && shape_.vatColumnFirst) DeleteColumn("N");
    if (ShowSRVTotal) {
        totalsTable_.close();
        totalsTable_.open();
        const bool withPrice = shape_.ds != Ds::SummaryFE;
        for (const Total& t : totals()) {
            // The values go by position and must follow the field order given in the constructor.
            std::vector<core::Variant> row = {core::Variant(t.service), core::Variant(t.name)};
            if (withPrice) row.push_back(core::Variant(t.price));
            for (double v : {t.amount, t.beforeSum, t.discount, t.sum, t.terminalSum})
                row.push_back(core::Variant(v));
            totalsTable_.appendRecord(row);
        }
        // The summary ends the built sheet.
        const int at = rowCount - (shape_.summaryLastRow - shape_.totalsRow);
        // Counted from the end, since the number of rows above varies. For TEXLClnt the totals row
        // 31 is 26 rows above the summary's last row 57, so a sheet of 500 rows gives row 474 and
        // the block F474:M474.
        const std::string r = std::to_string(at);
        const std::string block =
            std::string(1, shape_.totalsFrom) + r + ":" + std::string(1, shape_.totalsTo) + r;
        // With no totals there is nothing to put over the template's marks in this row, so they
        // are wiped.
        if (totalsTable_.isEmpty())
            report.clearContents(sheet::Range::parse(block));
        else
            InsertDataSet(totalsTable_, block, false);
    } else {
        // The totals' rows stay in the sheet, hidden: they keep no template marks. The summary
        // ends where its band does without them.
        const int first = shape_.noTotalsRows ? std::stoi(shape_.noTotalsRows) : shape_.totalsRow;
        const int summaryLast = shape_.noTotalsSummary
                                    ? sheet::Range::parse(shape_.noTotalsSummary).lastRow
                                    : shape_.summaryLastRow;
        // Turns template rows into built ones. For TEXLCLNTTrnFE the shortened summary ends at row
        // 43, so with 300 rows the shift is 257 and template rows 30 to 32 are cleared as
        // A287:N289. A shape without noTotalsRows clears its totals row alone.
        const int shift = rowCount - summaryLast;
        report.clearContents(sheet::Range::parse("A" + std::to_string(first + shift) + ":" +
                                                 std::string(1, shape_.totalsTo) +
                                                 std::to_string(shape_.totalsRow + shift)));
    }
    // Right to left, so that the letters still name the template's columns.
    auto deleteColumns = [this](const char* letters) {
        // For "JK" K goes first; were J deleted first, K would become J and the next call would
        // take the former L. The test comes before the decrement, so the unsigned index ends at 0
        // and an empty string deletes nothing.
        for (std::size_t i = std::strlen(letters); i-- > 0;)
            DeleteColumn(std::string(1, letters[i]));
    };
    // The three calls run from right to left as well: K before G in the SummaryFE shapes, JK
    // before G in the transaction ones. Swapping them would shift the letters still to be used.
    if (!ShowVAT && shape_.noVatColumns) deleteColumns(shape_.noVatColumns);
    if (!TermPrice) deleteColumns(shape_.noTermPriceColumns);
    if (shape_.noHolderColumns && !ShowCardHolder) deleteColumns(shape_.noHolderColumns);
}

}  // namespace outletbook
