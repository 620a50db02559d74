/*
 * Runs several listing reports through one class, each described by a row of a static table: its
 * sheet, stored routine, fields, parameters, row mapping and formats. The constructor finds the
 * row by class name and keeps a reference to it. For each item ProcessItem lets the row set the
 * parameters, executes the routine and appends a DS record per cursor line. The formats go on in
 * layout before the build, formatCell adjusts single lines by the service id in column A, and the
 * after-build step removes that helper column's contents. A new listing is mostly a new table row,
 * whose field order and value order must match.
 */
#include "ListingReports.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <functional>
#include <vector>

namespace outletbook {

using data::FieldType;
using V = core::Variant;

// One listing report.
struct ListingShape {
    // The key of the table. It is compared as text, and some methods also test it for behaviour
    // that only the tariff listing has.
    const char* cls;
    const char* sheet;
    const char* routine;
    const char* cursor;        // the routine's cursor
    const char* kindVariable;  // the dictionary variable naming points of sale or groups
    std::uint32_t groups;
    // ProcessItem puts the ID value in front, so a record has one value more than this list has
    // fields.
    std::vector<DsField> fields;  // after ID
    // The routine's parameters of the item and the options.
    std::function<void(TEXLListingDM&, db::StoredProc&, const core::TDBItem&)> params;
    // Whether an item with rows takes a number (ItemNo) and an empty one none.
    bool countsItems;
    // The values of DS after ID, in field order, of the cursor's row `r`.
    std::function<std::vector<V>(TEXLListingDM&, const db::RowSet&, std::size_t r,
                                 const core::TDBItem&)>
        row;
    // ProcessItem checks these by the cursor's column names, which may differ from the names in
    // DS.
    std::vector<const char*> required;  // cursor columns a row cannot go without
    // Number formats before the build: (range, kind 1 amount, 2 currency, 3 cost).
    std::vector<std::pair<const char*, int>> formats;
    // Column A of these template rows shows the service's id: "1" gives the columns
    // `costColumns` of the output row the cost format; column A is emptied after the build.
    std::vector<int> idRows;
    // Each character is one column letter, so GH means columns G and H; a column of two letters
    // cannot be given here.
    const char* costColumns;
    // The column fitted to its texts after the build; none when empty.
    const char* autoFit = "";
};

namespace {

// The routines name the same three key parts differently, so the caller passes the names. The
// parts are issuer, branch and number at positions 0, 1 and 2 of the item's key.
void itemKey(db::StoredProc& p, const core::TDBItem& item, const char* issuer, const char* branch,
             const char* pos) {
    p.param(issuer).value = V(item.key().at(0).toDouble());
    p.param(branch).value = V(item.key().at(1).toDouble());
    p.param(pos).value = V(item.key().at(2).toDouble());
}

// The columns of the item (issuer, branch, number, name), then `more`.
std::vector<DsField> posItemFields(std::vector<DsField> more) {
    // These four columns match the four values itemAnd puts first; a change to one needs the same
    // change to the other.
    std::vector<DsField> fields{
        {"ID_EMITENT"}, {"ID_FILIAL"}, {"ID_POS"}, {"POS_NAME", FieldType::String, 120}};
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

// The parameters of a routine keyed PID_EMITENT, PID_FILIAL, PID_POS.
void posKeyParams(TEXLListingDM&, db::StoredProc& p, const core::TDBItem& item) {
    itemKey(p, item, "PID_EMITENT", "PID_FILIAL", "PID_POS");
}

// The item's issuer, branch, number and name, then the columns `names` of the cursor's row.
std::vector<V> itemAnd(const core::TDBItem& item, const db::RowSet& rows, std::size_t r,
                       std::initializer_list<const char*> names) {
    // Only the order ties a value to its field: the names here are the cursor's, and the caller
    // must list them in the order of the fields it gave to posItemFields.
    std::vector<V> values{item.key().at(0), item.key().at(1), item.key().at(2), V(item.name())};
    for (const char* name : names) values.push_back(rows.value(r, name));
    return values;
}

// The table is built on the first call and stays constant until the program ends, so the reference
// each report keeps in shape_ remains valid.
const std::vector<ListingShape>& listingShapes() {
    static const std::vector<ListingShape> table = {
        {"TEXLTariffOfTerminal",
         "TariffOfTerminal",
         "GET_TARIFF_OF_TERMINAL",
         "RESULT",
         "abrPOS",
         0xE02,
         {{"POS", FieldType::String, 255},
          {"TERMINAL", FieldType::String, 255},
          {"SERVICE", FieldType::String, 255, true},
          {"PRICE", FieldType::Float, 0, true},
          {"ADDRESS", FieldType::String, 250},
          {"Date_Begin_Price", FieldType::DateTime}},
         [](TEXLListingDM& dm, db::StoredProc& p, const core::TDBItem& item) {
             itemKey(p, item, "P_EMITENT_ID", "P_FILIAL_ID", "P_POS_ID");
             // The prices are asked for as of this moment, the same TariffDate that PrepareReport
             // prints in the heading.
             p.param("P_DATE").value = V(dm.TariffDate);
         },
         false,
         [](TEXLListingDM&, const db::RowSet& rows, std::size_t r, const core::TDBItem& item) {
             // The address comes from position 4 of the item's key and not from the cursor. The
             // POS column takes the item's name, so it repeats on each line of the item.
             return std::vector<V>{V(item.name()),           rows.value(r, "TERMINAL"),
                                   rows.value(r, "SERVICE"), rows.value(r, "PRICE"),
                                   item.key().at(4),         rows.value(r, "DATE_BEGIN_PRICE")};
         },
         {"SERVICE", "PRICE"},
         {{"F12", 2}},
         {},
         ""},
        {"TEXLPosService",
         "POSLineService",
         "GET_POS_BLNC_SRV",
         "RESULT",
         "abrPOS",
         0xE02,
         serviceTurnoverFields(
             {{"EMITENT_NAME", FieldType::String, 100}, {"NUM", FieldType::Integer}}),
         [](TEXLListingDM& dm, db::StoredProc& p, const core::TDBItem& item) {
             itemKey(p, item, "PID_EMITENT", "PID_FILIAL", "PID_POS");
             // The two options choose between own and other issuers' clients; routineFlag turns
             // each into the form the routine takes.
             p.param("P_INT_EMITENTS").value = routineFlag(dm.IntClients);
             p.param("P_EXT_EMITENTS").value = routineFlag(dm.ExtClients);
         },
         true,
         [](TEXLListingDM& dm, const db::RowSet& rows, std::size_t r, const core::TDBItem& item) {
             // Twelve values follow the order of serviceTurnoverFields, with EMITENT_NAME and NUM
             // at the end. The two zeros hold the places of columns for which nothing is read from
             // the cursor.
             const auto& key = item.key();
             // The point of sale's address stands in EMITENT_NAME; NUM runs over the report.
             return std::vector<V>{key.at(0),
                                   key.at(1),
                                   key.at(2),
                                   V(item.name()),
                                   rows.value(r, "ID_SERVICE"),
                                   rows.value(r, "SERVICE"),
                                   rows.value(r, "AMOUNT"),
                                   rows.value(r, "BEFORE_SUMPRICE"),
                                   V(0.0),
                                   V(0.0),
                                   key.at(4),
                                   V(std::int64_t(dm.RowNo++))};
         },
         {},
         {{"G9:G11", 3}, {"F9", 1}},
         {9},
         "F"},
        {"TEXLPOSPostponedAdd",
         "POSPostponedAdd",
         "GET_POS_POSTPONED_ADD",
         "DATASET",
         "abrPOS",
         0xE1A,
         posItemFields({{"ID_CLIENT"},
                        {"WHO"},
                        {"NAME_CLIENT", FieldType::String, 120},
                        {"DATEOF", FieldType::DateTime},
                        {"TERMINAL", FieldType::Float, 0, true},
                        {"CARDGRAFNUM", FieldType::String, 40},
                        {"ID_SERVICE"},
                        {"SERVICE_NAME", FieldType::String, 100},
                        {"AMOUNT"},
                        {"PRICE"},
                        {"SUMPRICE"}}),
         posKeyParams,
         true,
         [](TEXLListingDM&, const db::RowSet& rows, std::size_t r, const core::TDBItem& item) {
             // The cursor calls the service's name SERVICE while DS calls it SERVICE_NAME; the
             // position, seventh after WHO's neighbour ID_CLIENT, is what joins them.
             return itemAnd(item, rows, r,
                            {"ID_CLIENT", "WHO", "NAME_CLIENT", "DATEOF", "TERMINAL", "CARDGRAFNUM",
                             "ID_SERVICE", "SERVICE", "AMOUNT", "PRICE", "SUMPRICE"});
         },
         {"TERMINAL"},
         // The cost format of K14:K22 stands where a range the spreadsheet cannot read was asked.
         {{"I14:I22", 1}, {"J14", 2}, {"K14:K22", 3}},
         {14, 16},
         "I"},
        {"TEXLCreditPOS",
         "CreditPOS",
         "GET_POS_CREDIT",
         "DATASET",
         "abrPOS",
         0xE02,
         posItemFields(
             {{"ID_TERMINAL"}, {"NAME_TERMINAL", FieldType::String, 20}, {"NEW_CARD"}, {"AMOUNT"}}),
         posKeyParams,
         true,
         [](TEXLListingDM&, const db::RowSet& rows, std::size_t r, const core::TDBItem& item) {
             return itemAnd(item, rows, r, {"ID_TERMINAL", "NAME_TERMINAL", "NEW_CARD", "AMOUNT"});
         },
         {},
         {{"E11:E15", 1}},
         {},
         ""},
        {"TEXLPOSClntSrvWorkline",
         "POSClntSrvWorkline",
         "GET_POS_WITH_WORK",
         "DATASET",
         "POS",
         0x2E12,
         posItemFields({{"ID_CLIENT"},
                        {"WHO"},
                        {"CLIENT_NAME", FieldType::String, 300},
                        {"ID_SERVICE"},
                        {"SERVICE_NAME", FieldType::String, 100},
                        {"PRICE"},
                        {"AMOUNT"},
                        {"BEFORE_SUMPRICE"},
                        {"DISCONT"},
                        {"SUMPRICE"},
                        {"TERMINAL"},
                        {"WORKLINE_NAME", FieldType::String, 100},
                        {"ID_WORKLINE"}}),
         [](TEXLListingDM& dm, db::StoredProc& p, const core::TDBItem& item) {
             // No branch: numbers of points of sale are unique per issuer.
             p.param("PID_EMITENT").value = V(item.key().at(0).toDouble());
             p.param("PID_POS").value = V(item.key().at(2).toDouble());
             // The routine narrows the rows by SelectType itself; no row is filtered on this side.
             p.param("PSELECT_TYPE").value = V(double(dm.SelectType));
             p.param("P_SHOW_PRICE").value = routineFlag(dm.ShowPrice);
         },
         true,
         [](TEXLListingDM&, const db::RowSet& rows, std::size_t r, const core::TDBItem& item) {
             // Some cursor names differ from the fields they fill: DISCOUNT goes to DISCONT and
             // AFTER_SUMPRICE to SUMPRICE, by position.
             std::vector<V> values =
                 itemAnd(item, rows, r,
                         {"ID_CLIENT", "WHO", "CLIENT_NAME", "ID_SERVICE", "SERVICE", "PRICE",
                          "AMOUNT", "BEFORE_SUMPRICE", "DISCOUNT", "AFTER_SUMPRICE", "TERMINAL",
                          "WORKLINE_NAME", "ID_WORKLINE"});
             // itemAnd has put the branch at index 1, the place of ID_FILIAL. It is emptied and
             // not removed, since removing it would shift the later values by one field.
             values[1] = V();  // the call takes no branch
             return values;
         },
         {},
         {{"H15", 2}, {"I15:I17", 1}, {"J15:L20", 3}},
         {15, 17},
         "I"},
        {"TEXLOperCardReport",
         "EXLOperCardReport",
         "GET_POS_OPERATOR_CARD",
         "RESULT",
         "abrPOS",
         0x1E0A,
         {{"ID_POS"},
          {"POS_NAME", FieldType::String, 100},
          {"GRAF_NUM_OPER"},
          {"ID_SERVICE"},
          {"SERVICE", FieldType::String, 100},
          {"CLIENT_NAME", FieldType::String, 4000},
          {"DATEOF", FieldType::DateTime},
          {"Graf_Num", FieldType::String, 20},
          {"OPERATION", FieldType::String, 50},
          {"CREDIT"},
          {"DEBET"}},
         [](TEXLListingDM& dm, db::StoredProc& p, const core::TDBItem& item) {
             itemKey(p, item, "P_EMITENT", "P_FILIAL", "P_POS");
             // OrderIndex 1 sorts by card; any other value sorts by date.
             p.param("P_ORDER").value = V(std::string(dm.OrderIndex == 1 ? "CARD" : "DATE"));
         },
         true,
         [](TEXLListingDM& dm, const db::RowSet& rows, std::size_t r, const core::TDBItem& item) {
             // The point of sale's number, or the group's id, heads the block.
             return std::vector<V>{item.key().at(2),
                                   V(item.name()),
                                   rows.value(r, "GRAF_NUM_OPER"),
                                   rows.value(r, "ID_SERVICE"),
                                   rows.value(r, "SERVICE"),
                                   rows.value(r, "CLIENT_NAME"),
                                   rows.value(r, "DATEOF"),
                                   rows.value(r, "GRAF_NUM"),
                                   rows.value(r, "OPERATION"),
                                   V(rows.value(r, "CREDIT").toDouble() * dm.markSign()),
                                   V(rows.value(r, "DEBET").toDouble() * dm.markSign())};
         },
         {},
         {{"G15:H17", 1}},
         {15, 17},
         "GH",
         "I"},
    };
    return table;
}

// An unknown class throws here, which happens while the constructor prepares the base's arguments,
// so no report object comes into being.
const ListingShape& listingShapeOf(const std::string& cls) {
    for (const ListingShape& s : listingShapes())
        if (cls == s.cls) return s;
    throw core::InternalError("TEXLListingDM", "No listing report " + cls);
}

}  // namespace

// Looks in the same table as listingShapeOf, so a name accepted here is one the constructor can
// find.
bool TEXLListingDM::isListingClass(const std::string& className) {
    for (const ListingShape& s : listingShapes())
        if (className == s.cls) return true;
    return false;
}

// The table is searched again for the base's arguments because the base is built before shape_ is
// set; shape_ cannot be used until the body runs.
TEXLListingDM::TEXLListingDM(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* list, std::string moduleFolder,
                             const std::string& className)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         listingShapeOf(className).sheet, listingShapeOf(className).fields),
      shape_(listingShapeOf(className)) {
    setObjectName(QString::fromStdString(className));
    // An empty name turns the fitting off. In the table only the operator cards' report names a
    // column, I.
    AutoFitColumn = *shape_.autoFit != 0;
    AutoFitColumnName = shape_.autoFit;
    OwnResGroups = shape_.groups;
    procNamed(shape_.routine);
    // Both variables start empty, so a report that does not fill one has an empty text for it:
    // DateOfReport is filled for the tariff listing alone, and the workline listing fills POS
    // instead of abrPOS.
    EXLRptMain().Dictionary().SetValue("DateOfReport", "");
    EXLRptMain().Dictionary().SetValue("abrPOS", "");
}

db::StoredProc& TEXLListingDM::GetspProc() {
    return procNamed(shape_.routine);
}

// Works for any table row: the row's functions supply what differs, and the order here is fixed,
// with parameters set before the call and the cursor read after it.
void TEXLListingDM::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    shape_.params(*this, proc, *item);
    proc.execute();
    const db::RowSet& rows = proc.cursor(shape_.cursor);
    // Where items are counted, an empty one leaves no gap: if the second of three has no rows, the
    // others get 1 and 2. Otherwise an empty item simply adds no records and the rest carry ID 0.
    if (shape_.countsItems) {
        if (rows.size() == 0) return;
        ++ItemNo;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The required columns are checked before the row is turned into a record, so a line
        // lacking one does not reach DS. The item and line number go along to requireValue.
        for (const char* field : shape_.required)
            requireValue(rows.value(r, field), field, *item, r);
        // The ID leads and the row's values follow in field order. Numbers are stored as doubles
        // here, the ID included.
        std::vector<V> values{shape_.countsItems ? V(double(ItemNo)) : V(0.0)};
        for (V& v : shape_.row(*this, rows, r, *item)) values.push_back(std::move(v));
        DS().appendRecord(values);
    }
}

void TEXLListingDM::adjustLegend() {
    // The std::string on the right makes this a comparison of text; two plain char pointers would
    // be compared by address. Other listings keep their legend as it is.
    if (shape_.cls != std::string("TEXLTariffOfTerminal")) return;
    LegendFlags.exclude(reportengine::TLegendFlag::lfSignsOfValues);
    // The group entry stays in the legend only when the tariffs are listed for groups.
    if (!IsGroup()) LegendFlags.exclude(reportengine::TLegendFlag::lfPOSGroup);
}

// The sign is settled before the base's preparation because the row function of the operator cards
// multiplies by it as the records are made. It is set back to 1 first, so a run does not inherit
// the last one's sign.
void TEXLListingDM::PrepareReport() {
    // The installation's `mark` 0 turns every figure of the operator cards' report.
    markSign_ = 1;
    // A missing, null or unreadable variable keeps the sign at 1, and the report still runs. With
    // mark 0 a credit of 250 is stored as -250; any other number leaves it at 250.
    try {
        const V mark = PARAM_PACK().variable("mark");
        if (!mark.isNull() && mark.toInt64() == 0) markSign_ = -1;
    } catch (const std::exception&) {
    }
    TEXLBasePOSOCRepDM::PrepareReport();
    const std::string kind =
        textbank::text(IsGroup() ? textbank::rrstrPOSGroup : textbank::rrstr_abr_POS);
    // The table row names the variable because the sheets do not share one: the workline sheet
    // uses POS, the others abrPOS.
    SetDictValue(shape_.kindVariable, kind);
    // The nn stands for minutes, and the Russian settings are passed explicitly, so the text does
    // not depend on the computer's locale: 5 March at 14:07 begins 05.03 and ends 14:07.
    if (shape_.cls == std::string("TEXLTariffOfTerminal"))
        SetDictValue("DateOfReport", core::FormatDateTime("dd.mm.yyyy hh:nn", TariffDate,
                                                          core::FormatSettings::ruRU()));
}

void TEXLListingDM::layout() {
    for (const auto& [range, kind] : shape_.formats) SetNumberFormat(range, {}, kind);
}

void TEXLListingDM::formatCell(reportengine::TEXLReportBand&, int rowInTemplate, int rowInReport,
                               int column, sheet::Worksheet& report, const std::string& value) {
    // Only column A holding exactly the text 1 matters, so other cells leave at once. For the
    // operator cards, template row 15 written to output row 40 with id 1 gives G40 and H40 the
    // cost format in place of the amount format from layout.
    if (!isColumn(column, 'A') || value != "1") return;
    for (int row : shape_.idRows)
        if (row == rowInTemplate)
            for (const char* c = shape_.costColumns; *c; ++c)
                report.setNumberFormat(
                    sheet::Range::parse(std::string(1, *c) + std::to_string(rowInReport)),
                    GetCostFormat());
}

void TEXLListingDM::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                        int rowCount, int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // The ids have served formatCell during the build and are not meant for the reader. Clearing
    // them any earlier would leave the lines of service 1 in the amount format. Listings without
    // id rows keep column A.
    if (!shape_.idRows.empty()) report.clearContents(sheet::Range::columns(1, 1));
    // The column is deleted last, after the base's work on the finished sheet, so the letters used
    // until then still name the template's columns.
    if (shape_.cls == std::string("TEXLTariffOfTerminal") && !ShowDateBeginPrice) DeleteColumn("G");
}

}  // namespace outletbook
