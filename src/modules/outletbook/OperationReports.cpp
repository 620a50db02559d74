/*
 * Builds four turnover reports, each from a stored routine that is run once per chosen item.
 * PrepareReport clears the service totals and hands over to the base class; during that call
 * ProcessItem sets the routine's parameters, turns its rows into rows of DS and adds their figures
 * to totals_. The layout step then sets the template's formats and, in three of the reports, puts
 * the totals into the dictionary, while TEXLPOSClntTrn hands them over as a second data set.
 * During the build formatCell corrects formats and collapses unused summary rows, guided by flags
 * in column A. EXLReportAfterBuild clears that column last, so nothing may need the flags after
 * it.
 */
#include "OperationReports.h"

#include "OutletbookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "db/RowSet.h"
#include "reportengine/TEXLReportBand.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace outletbook {

namespace {

using data::FieldType;
using V = core::Variant;

// The number format of one cell of an output row.
void setFormat(sheet::Worksheet& report, char column, int row, const std::string& format) {
    // The address is one letter plus the row, so 'N' and 40 give "N40"; columns beyond Z cannot be
    // named this way.
    report.setNumberFormat(sheet::Range::parse(std::string(1, column) + std::to_string(row)),
                           format);
}

}  // namespace

// ---- Оборот по обслуживанию -----------------------------------------------------------------

TEXLPosServiceTrn::TEXLPosServiceTrn(QObject* owner, db::Session* session, std::string schema,
                                     data::DataSet* list, std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "POSServiceTrn",
                         {{"ID_EMITENT", FieldType::Integer},
                          {"ID_FILIAL", FieldType::Integer},
                          {"ID_POS", FieldType::Integer},
                          {"POSOrGroup_Name", FieldType::String, 100},
                          {"ID_SERVICE", FieldType::Integer},
                          {"SERVICE_NAME", FieldType::String, 255},
                          {"AMOUNT"},
                          {"BEFORE_SUMPRICE"},
                          {"DISCONT"},
                          {"SUMPRICE"},
                          {"EMITENT_NAME", FieldType::String, 100},
                          {"DATEOF", FieldType::DateTime},
                          {"TerminalNum"},
                          {"CARDGRAFNUM", FieldType::String, 40},
                          {"OPERATION", FieldType::String, 40},
                          {"PRICE"},
                          {"address", FieldType::String, 200},
                          {"TERMINAL_PRICE"},
                          {"TERMINAL_SUMPRICE"},
                          {"OWNER_NAME", FieldType::String, 250},
                          {"POS_NAME", FieldType::String, 500},
                          {"is_zqk", FieldType::Integer},
                          {"emitent", FieldType::String, 200},
                          {"CURRENCY", FieldType::String, 60},
                          {"POS_PRICE_IN_CURRENCY"},
                          {"POS_SUM_IN_CURRENCY"}}) {
    // The order of the fields above is a contract with ProcessItem, which fills DS by position.
    // The item's running number takes place 0 ahead of them, so ID_EMITENT is place 1 and
    // POS_SUM_IN_CURRENCY is place 26.
    setObjectName("TEXLPosServiceTrn");
    OwnResGroups = 0xE18;
    AutoFitColumn = true;
    AutoFitColumnName = "M";
    // formatCell sets only the built sheet's formats and heights: it may run as rows are written.
    EXLRptMain().FormatCellWhileWriting = true;
    procNamed("GET_POS_TRN");
    procNamed("GET_POS_TRN_EMT_DET");
    for (const char* v : {"TotalPOSGroup", "abrPOS", "Total_POS", "CAPTIONITOG"})
        EXLRptMain().Dictionary().SetValue(v, "");
    // The fifteen numbered slots of the service totals start as empty text. A slot that gets no
    // service keeps an empty name, and an empty name is what makes formatCell collapse a summary
    // row.
    for (int i = 1; i <= 15; ++i)
        for (const char* v : {"SERVICE_", "AMOUNT_", "BEFORE_SUMPRICE_", "DISCONT_", "SUMPRICE_",
                              "TERMINAL_SUMPRICE_"})
            EXLRptMain().Dictionary().SetValue(v + std::to_string(i), "");
}

// The two routines share the parameters set in ProcessItem, but the EMITENT column is looked up
// only when EmitentDetails is on. The flag must therefore not change between the choice of routine
// and the reading of its cursor.
db::StoredProc& TEXLPosServiceTrn::GetspProc() {
    return procNamed(EmitentDetails ? "GET_POS_TRN_EMT_DET" : "GET_POS_TRN");
}

// Rounds in the database, through the schema's ROUND_APS, so that the figures follow the same rule
// as the stored ones. The call is created and prepared at the first use and kept for later ones,
// with the schema of that moment. Each call is a round trip, which is why ProcessItem rounds only
// the line that takes the remainders and not every row.
double TEXLPosServiceTrn::RoundAps(int kind, double value) {
    if (!roundAps_) {
        roundAps_ = std::make_unique<db::StoredProc>(Session(), &Components(), "ospRoundApps");
        roundAps_->setProcName(Schema() + ".ROUND_APS");
        roundAps_->prepare();
    }
    roundAps_->param("P_VALUE").value = V(value);
    roundAps_->param("P_TYPE_ROUND").value = V(double(kind));
    roundAps_->param("P_FLAG_SERVICE").value = V(0.0);
    roundAps_->execute();
    return roundAps_->param("RESULT").value.toDouble();
}

// The totals are emptied before the base call because ProcessItem fills them while that call runs.
// Clearing them afterwards would lose the sums, and not clearing them would add a second run to
// the first.
void TEXLPosServiceTrn::PrepareReport() {
    totals_.clear();
    TEXLBasePOSOCRepDM::PrepareReport();
}

// Goes over the item's rows twice. The first pass only reads: it adds up the service totals and
// the remainders and finds the line that will take them. The second pass moves the values out of
// the cursor into DS, so anything that needs the row as it came has to be done in the first.
void TEXLPosServiceTrn::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    proc.param("P_SEPARATE_ZQK_TRN").value = routineFlag(SeparateZQKTrn);
    proc.param("P_PRICE_TERM").value = routineFlag(PriceTerm);
    proc.param("P_BEGIN").value = V(QtyFrom);
    proc.param("P_END").value = V(QtyTo);
    proc.param("P_EMITENT_GROUP_ID").value = V(double(EmitentGroupID));
    proc.param("P_INT_EMITENTS").value = routineFlag(IntEmitents);
    proc.param("P_EXT_EMITENTS").value = routineFlag(ExtEmitents);
    setItemKey(proc, *item, "PID_EMITENT", "PID_FILIAL", "PID_POS");
    proc.execute();
    // The rows are the report's: their values are moved into DS, not copied.
    db::RowSet data = proc.takeCursor("DATASET");
    // An item without rows leaves before the number is raised, so the items shown are numbered
    // without gaps.
    if (data.size() == 0) return;
    ++ItemNo;
    const auto& key = item->key();
    // The cursor's columns found by name once per item, not once per value.
    auto column = [&data](const char* name) {
        // A column that the cursor lacks gives a negative index and ends in an error naming it.
        // All lookups are done before the first row is loaded, so such an error leaves no part of
        // this item in DS.
        const int at = data.columnIndex(name);
        if (at < 0)
            throw core::InternalError("TEXLPosServiceTrn.ProcessItem",
                                      "Field '" + std::string(name) + "' not found");
        return std::size_t(at);
    };
    // DS's fields after the item's own (number, key, name) from the cursor's columns: the
    // field's place and the column's.
    const std::size_t service = column("ID_SERVICE"), serviceName = column("SERVICE"),
                      amount = column("AMOUNT"), before = column("BEFORE_SUMPRICE"),
                      discount = column("DISCONT"), after = column("AFTER_SUMPRICE"),
                      terminalSum = column("TERMINAL_SUMPRICE"), zqk = column("IS_ZQK");
    // Each pair is a place in the DS row and a place in the cursor row. The places follow the
    // constructor's field list, with 0 for the item's number: ID_SERVICE is the fifth field
    // declared and goes to 5. A field inserted into that list shifts every later number here.
    // Places 0 to 4 belong to the item, and 11 (EMITENT_NAME) stays empty.
    std::vector<std::pair<std::size_t, std::size_t>> moved{{5, service},
                                                           {6, serviceName},
                                                           {7, amount},
                                                           {8, before},
                                                           {9, discount},
                                                           {10, after},
                                                           {12, column("DATEOF")},
                                                           {13, column("TERMINAL")},
                                                           {14, column("CARDGRAFNUM")},
                                                           {15, column("OPERATION")},
                                                           {16, column("PRICE")},
                                                           {18, column("TERMINAL_PRICE")},
                                                           {19, terminalSum},
                                                           {20, column("OWNER_NAME")},
                                                           {21, column("POS_NAME")},
                                                           {22, zqk},
                                                           {24, column("POS_CURRENCY")},
                                                           {25, column("POS_PRICE_IN_CURRENCY")},
                                                           {26, column("POS_SUM_IN_CURRENCY")}};
    // For a group the address differs from row to row and comes from the cursor. For a single
    // point it comes from the item's key and is set once, below.
    if (IsGroup()) moved.push_back({17, column("ADRES")});
    // Without the details place 23 keeps the empty text it was created with.
    if (EmitentDetails) moved.push_back({23, column("EMITENT")});
    // The item's lines join DS one by one, the goods remainders put on one of them: first the
    // totals, the remainders and the line that takes them, then the lines.
    double tails[5] = {0, 0, 0, 0, 0};
    // These indexes get values only when SeparateZQKTrn is on, and they are read only under the
    // same flag. Their order is that of tailColumns and of tails, and the calls of add further
    // down rely on it: 0 is the discount, 1 the sum after it, 2 the terminal sum, 3 the sum before
    // it, 4 the terminal price.
    std::size_t tailAt[5];
    const char* const tailColumns[5] = {"DISCOUNT_TAIL", "AFTER_SUMPRICE_TAIL",
                                        "TERMINAL_SUMPRICE_TAIL", "BEFORE_SUMPRICE_TAIL",
                                        "TERMINAL_PRICE_TAIL"};
    // The remainder columns are required only in this mode; otherwise the cursor may come without
    // them.
    if (SeparateZQKTrn)
        for (int k = 0; k < 5; ++k) tailAt[k] = column(tailColumns[k]);
    // The row count stands for "none found", as no row has that index. If the item has no goods
    // line, the second pass never meets it and the remainders stay unused.
    std::size_t goodsLine = data.size();  // the goods line of the smallest discount
    outletbook::ServiceTotal* total = nullptr;
    for (std::size_t r = 0; r < data.size(); ++r) {
        const db::Row& row = data.row(r);
        // The remainders of all goods lines are added together, while only one line is chosen to
        // receive them. The comparison is strict, so the first of equal discounts wins: with
        // discounts 5, 3 and 3 on rows 0 to 2 the choice is row 1.
        if (SeparateZQKTrn && row[zqk].toInt64() == 1) {
            for (int k = 0; k < 5; ++k) tails[k] += row[tailAt[k]].toDouble();
            if (goodsLine == data.size() ||
                row[discount].toDouble() < data.row(goodsLine)[discount].toDouble())
                goodsLine = r;
        }
        // The lines come by service: the previous line's total is most often this one's.
        const std::int64_t id = row[service].toInt64();
        // The pointer is renewed whenever the service changes, so it is not used across a call
        // that may add an entry to the totals and move the others. Rows that are not grouped by
        // service still add up correctly; they only cost more searches.
        if (!total || total->id != id)
            total = &serviceTotalOf(totals_, id, row[serviceName].toString());
        // The type is written with its namespace because the class has a flag of the same name,
        // which hides it inside the methods.
        outletbook::ServiceTotal& t = *total;
        t.amount += row[amount].toDouble();
        t.beforeSum += row[before].toDouble();
        t.discount += row[discount].toDouble();
        t.sum += row[after].toDouble();
        t.terminalSum += row[terminalSum].toDouble();
    }
    // The item's own values stay in place from line to line; the cursor's are moved in.
    const V noText{std::string()};
    // 27 places are the item's number and the 26 fields declared in the constructor. One vector
    // serves all rows, so a value that is set here and not listed in moved is repeated on every
    // line of the item.
    std::vector<V> line(27, noText);
    line[0] = V(double(ItemNo));
    for (std::size_t k = 0; k < 3; ++k) line[1 + k] = key.at(k);
    line[4] = V(item->name());
    // The fifth value of a single point's key goes to the address field. A group takes that field
    // from its rows instead, and its key is not read here.
    if (!IsGroup()) line[17] = key.at(4);
    data::MemTable& ds = DS();
    ds.beginLoad(data.size());
    for (std::size_t r = 0; r < data.size(); ++r) {
        db::Row& row = data.row(r);
        // Every listed place is overwritten on every row, so nothing is left over from the
        // previous line. From here on the row's own values may be gone and the code reads from
        // line.
        for (const auto& [field, at] : moved) line[field] = std::move(row[at]);
        // The remainders of the item's goods lines go onto its goods line of the smallest
        // discount, and into its service's totals, which then sum the lines as they are shown.
        if (r == goodsLine) {
            // The service is taken from line because its value has just been moved out of the row.
            // The name can be left empty, as the first pass has already created this service's
            // entry.
            outletbook::ServiceTotal& t = serviceTotalOf(totals_, line[5].toInt64(), {});
            // Puts one remainder on the line and corrects the service's total by what the line
            // really gained after rounding, not by the remainder itself. If 10.00 plus 0.03 is
            // rounded to 10.03, the total grows by 0.03; if 10.00 plus 0.004 comes back as 10.00,
            // it does not change. This keeps the total equal to the sum of the lines shown.
            auto add = [&](std::size_t field, int kind, double tail, double* sum) {
                const double before = line[field].toDouble();
                const double after = RoundAps(kind, before + tail);
                line[field] = V(after);
                if (sum) *sum += after - before;
            };
            // The sums are rounded as kind 2 and the terminal price as kind 1. The price has no
            // total to correct, hence the null pointer.
            add(9, 2, tails[0], &t.discount);
            add(10, 2, tails[1], &t.sum);
            add(19, 2, tails[2], &t.terminalSum);
            add(8, 2, tails[3], &t.beforeSum);
            add(18, 1, tails[4], nullptr);
        }
        ds.loadRecord(line);
    }
    ds.endLoad();
}

// The legend's entry for a group of points makes sense only when the item is a group.
void TEXLPosServiceTrn::adjustLegend() {
    if (!IsGroup()) LegendFlags.exclude(reportengine::TLegendFlag::lfPOSGroup);
}

// Fits the template to the options before the sheet is built. The addresses are those of the
// template with all its columns; the two columns that PriceTerm governs are deleted only after the
// build, so they still count here.
void TEXLPosServiceTrn::layout() {
    SetNumberFormat("N16:N18", {}, 1);
    SetNumberFormat("P16:Q26;S16:T26", {}, 3);
    SetNumberFormat("O16;R16", {}, 2);
    SetDictValue("abrPOS",
                 textbank::text(IsGroup() ? textbank::rrstrPOSGroup : textbank::rrstr_abr_POS));
    SetDictValue("TotalPOSGroup",
                 textbank::text(IsGroup() ? texts::rrstrTotalPOSGroup : texts::rrstrTotalPOS));
    SetDictValue("Total_POS", IsGroup() ? textbank::text(texts::rrstrTotalPOS) : std::string());
    sheet::Worksheet& templ = *EXLRptMain().TemplateSheet();
    // Without addresses the cells in column Q are emptied for both kinds of report. With them one
    // cell in column T is emptied instead, in row 9 for a group and in row 11 for a single point.
    if (!ShowPOSAddress) {
        for (const char* c : {"Q9", "Q11"}) templ.clearContents(sheet::Range::parse(c));
    } else {
        templ.clearContents(sheet::Range::parse(IsGroup() ? "T9" : "T11"));
    }
    // The same condition hides column D in EXLReportAfterBuild, so the two places have to change
    // together.
    if (!(IsGroup() && DetailOnPOS)) DeleteGroup("GroupHeader2");
    if (!EmitentDetails) DeleteGroup("GroupHeader3");
    // Without service totals the summary band starts at row 46, which leaves rows 25 to 45, and
    // with them the service names in rows 28 to 45, outside it. The dictionary then needs no
    // totals, so the method can stop here.
    if (!ServiceTotal) {
        SetBandRange("Summary", "A46:U56");
        return;
    }
    SetBandRange("Summary", "A25:U56");
    showServiceTotals(totals_, true);
}

namespace {

// The cells of the servicing report that its format handler looks at: the flag of a line or a
// service's total, the names of the service totals.
bool servicingFlag(int rowInTemplate, int column) {
    return (rowInTemplate == 16 || rowInTemplate == 18) && column == 1;
}
bool servicingTotalName(int rowInTemplate, int column) {
    return rowInTemplate >= 28 && rowInTemplate <= 45 && column == 10;  // J
}

}  // namespace

// Uses the same two tests as formatCell to tell which cells matter to it. A new case in formatCell
// needs its cells admitted here too.
bool TEXLPosServiceTrn::formatCellWanted(reportengine::TEXLReportBand&, int rowInTemplate,
                                         int column) {
    return servicingFlag(rowInTemplate, column) || servicingTotalName(rowInTemplate, column);
}

// A "1" in column A marks a line or service total whose quantity in N takes the cost format
// instead of the one set in layout(). For template row 16 written to row 40 this reformats N40. A
// service slot with an empty name has its row collapsed to height 0 rather than deleted, so the
// rows below keep their numbers.
void TEXLPosServiceTrn::formatCell(reportengine::TEXLReportBand&, int rowInTemplate,
                                   int rowInReport, int column, sheet::Worksheet& report,
                                   const std::string& value) {
    if (servicingFlag(rowInTemplate, column) && value == "1")
        setFormat(report, 'N', rowInReport, GetCostFormat());
    if (servicingTotalName(rowInTemplate, column) && value.empty())
        report.setRowHeight(rowInReport, 0);
}

// Hides the columns that the options switch off, then empties the flags in column A, which have
// done their work by now. Columns are deleted last and lie to the right of the hidden ones, so the
// letters used for hiding still hold.
void TEXLPosServiceTrn::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                            sheet::Worksheet& report, int rowCount, int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // Columns are hidden on the built sheet: the build copies the template's widths.
    auto hide = [&report](std::initializer_list<const char*> columns) {
        for (const char* c : columns) report.setColumnWidth(sheet::columnNumber(c), 0);
    };
    if (!ShowPOSCurrency) hide({"G", "H", "I"});
    if (!ShowCardHolders) hide({"K"});
    if (!(IsGroup() && DetailOnPOS)) hide({"D"});
    report.clearContents(sheet::Range::columns(1, 1));
    if (!PriceTerm) {
        // Deleting O moves P into its place, so the second call for "O" removes what was P.
        DeleteColumn("O");
        DeleteColumn("O");
    }
}

// ---- Оборот по обслуживанию-3 ----------------------------------------------------------------

namespace {

// The number is tied to more than this constant: the numbered dictionary slots use it, and
// layout() writes kColumns - 1 out as 14 where it cuts the summary.
constexpr int kColumns = 15;  // the service columns: the item's first 14 services, then others

// The names are kept in a static vector and built in full before any pointer to them is taken. The
// fields receive c_str() and are used after this function returns, so a local vector, or one that
// still grows, would leave those pointers dangling.
std::vector<DsField> emitServiceFields() {
    static std::vector<std::string> names;
    if (names.empty())
        for (const char* prefix :
             {"SERVICE_", "AMOUNT_", "BEFORE_SUMPRICE_", "DISCONT_", "SUMPRICE_"})
            for (int i = 1; i <= kColumns; ++i) names.push_back(prefix + std::to_string(i));
    std::vector<DsField> fields{{"ID_EMITENT"},
                                {"ID_FILIAL"},
                                {"ID_POS"},
                                {"POS_NAME", FieldType::String, 100},
                                {"ID_EMITENT_CLIENT"},
                                {"EMITENT_NAME", FieldType::String, 100},
                                {"ID_SERVICE", FieldType::String, 255},
                                {"SERVICE_NAME", FieldType::String, 255},
                                {"DATEOF", FieldType::DateTime},
                                {"CARDGRAFNUM", FieldType::String, 20},
                                {"OPERATION", FieldType::String, 20},
                                {"AMOUNT"},
                                {"BEFORE_PRICE"},
                                {"BEFORE_SUMPRICE"},
                                {"PRICE"},
                                {"DISCONT"},
                                {"SUMPRICE"}};
    // The first fifteen names are the text columns SERVICE_1 to SERVICE_15 and the other sixty are
    // figures, so index 15 is AMOUNT_1. ProcessItem appends its values in this same order of
    // prefixes: names, quantity, sum before discount, discount, sum.
    for (std::size_t i = 0; i < names.size(); ++i)
        fields.push_back({names[i].c_str(),
                          i < std::size_t(kColumns) ? FieldType::String : FieldType::Float,
                          i < std::size_t(kColumns) ? 255 : 0});
    return fields;
}

}  // namespace

TEXLPOSEmitService::TEXLPOSEmitService(QObject* owner, db::Session* session, std::string schema,
                                       data::DataSet* list, std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "POSEmitService", emitServiceFields()) {
    setObjectName("TEXLPOSEmitService");
    OwnResGroups = 0xE0A;
    procNamed("GET_POS_TRN_3");
    procNamed("GET_POS_SERVICE");
    for (const char* v : {"CaptionItog", "CaptionPOS"}) EXLRptMain().Dictionary().SetValue(v, "");
    // All fifteen slots start empty, so a slot the summary does not fill shows no name and
    // formatCell collapses its row.
    for (int i = 1; i <= kColumns; ++i)
        for (const char* v : {"SERVICE_", "AMOUNT_", "BEFORE_SUMPRICE_", "DISCONT_", "SUMPRICE_"})
            EXLRptMain().Dictionary().SetValue(v + std::to_string(i), "");
}

db::StoredProc& TEXLPOSEmitService::GetspProc() {
    return procNamed("GET_POS_TRN_3");
}

// Totals start from nothing on each run, and must do so before the base call, which leads to
// ProcessItem.
void TEXLPOSEmitService::PrepareReport() {
    totals_.clear();
    TEXLBasePOSOCRepDM::PrepareReport();
}

// Spreads each row over service columns: besides its plain fields a DS row carries fifteen names
// and four sets of fifteen figures. A second routine tells which service owns which column. With
// the item's number, 17 plain fields and 75 column values the row has 93 places, in the order of
// emitServiceFields().
void TEXLPOSEmitService::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    setItemKey(proc, *item, "PID_EMITENT", "PID_FILIAL", "PID_POS");
    proc.param("P_SEPARATE_ZQK_TRN").value = routineFlag(SeparateZQKTrn);
    proc.execute();
    // The item's services own the columns 1 to 14 in the routine's order.
    db::StoredProc& services = procNamed("GET_POS_SERVICE");
    // GetspProc returns only the main routine, so this one is prepared here, when the first item
    // needs it.
    if (!services.isPrepared()) services.prepare();
    setItemKey(services, *item, "PID_EMITENT", "PID_FILIAL", "PID_POS");
    services.param("IS_GROUP").value = routineFlag(IsGroup());
    // The period is copied from the main routine's parameters, so the columns are worked out for
    // the same dates as the rows.
    services.param("PDATEOFSTART").value = proc.param("PDATEOFSTART").value;
    services.param("PDATEOFEND").value = proc.param("PDATEOFEND").value;
    services.param("P_SEPARATE_ZQK_TRN").value = routineFlag(SeparateZQKTrn);
    services.execute();
    const db::RowSet& owned = services.cursor("RESULT");
    std::vector<std::string> columnIds;
    // Only the first 14 services get a column of their own; the fifteenth column is reserved for
    // the rest. The ids are kept as text because the rows' ids are compared as text below.
    for (std::size_t r = 0; r < owned.size() && r < std::size_t(kColumns - 1); ++r)
        columnIds.push_back(owned.value(r, "ID_SERVICE").toString());
    const db::RowSet& rows = proc.cursor("DATASET");
    if (rows.size() == 0) return;
    ++ItemNo;
    const auto& key = item->key();
    // The names of the columns met so far in the item, kept from row to row.
    std::vector<V> names(kColumns, V(std::string()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        const std::string id = v("ID_SERVICE").toString();
        // An id that is not found gives the size of the list, which the next line turns into the
        // last column. With the ids "5" and "9", a row of service "9" gets index 1, that is
        // SERVICE_2, and a row of service "7" gets index 14, that is SERVICE_15, under the common
        // name for others.
        const std::size_t column =
            std::size_t(std::find(columnIds.begin(), columnIds.end(), id) - columnIds.begin());
        const std::size_t at = column < columnIds.size() ? column : kColumns - 1;
        if (at == kColumns - 1)
            names[at] = V(textbank::text(textbank::rrstrOthers));
        else
            names[at] = v("NAME_SERVICE");
        std::vector<V> line{V(double(ItemNo)),
                            key.at(0),
                            key.at(1),
                            key.at(2),
                            V(item->name()),
                            v("ID_EMITENT_CLIENT"),
                            v("NAME_EMITENT_CLIENT"),
                            V(id),
                            v("NAME_SERVICE"),
                            v("DATEOF"),
                            v("CARDGRAFNUM"),
                            v("OPERATION"),
                            v("AMOUNT"),
                            v("BEFORE_PRICE"),
                            v("BEFORE_SUMPRICE"),
                            v("PRICE"),
                            v("DISCONT"),
                            v("SUMPRICE")};
        // The row takes the names met up to now, so the early rows of an item may lack some and
        // its last row has them all.
        line.insert(line.end(), names.begin(), names.end());
        // Each figure adds fifteen zeros and puts the row's value under its service. A quantity of
        // 3 with index 1 gives 3 in AMOUNT_2 and 0 in the other fourteen, so every column can be
        // summed over all the rows.
        for (const char* figure : {"AMOUNT", "BEFORE_SUMPRICE", "DISCONT", "SUMPRICE"}) {
            const std::size_t first = line.size();
            line.resize(first + kColumns, V(0.0));
            line[first + at] = V(v(figure).toDouble());
        }
        DS().appendRecord(line);
        // Keyed by the service's id: two services of one name keep their totals apart.
        ServiceTotal& t =
            serviceTotalOf(totals_, v("ID_SERVICE").toInt64(), v("NAME_SERVICE").toString());
        t.amount += v("AMOUNT").toDouble();
        t.beforeSum += v("BEFORE_SUMPRICE").toDouble();
        t.discount += v("DISCONT").toDouble();
        t.sum += v("SUMPRICE").toDouble();
        // The first name met for service 1 is remembered, because formatCell sees only the text of
        // a summary cell and not the service's id.
        if (v("ID_SERVICE").toInt64() == 1 && BaseServiceName.empty())
            BaseServiceName = v("NAME_SERVICE").toString();
    }
}

// Sets the formats and fills the summary's slots from the totals, which are complete by now. The
// order here is that of the ids as text for the whole report, whereas the columns of the rows
// follow the routine's order item by item, so slot n of the summary need not be the service of
// column n.
void TEXLPOSEmitService::layout() {
    SetNumberFormat("G15:G54", {}, 1);
    SetNumberFormat("H15", {}, 2);
    SetNumberFormat("I15:L56", {}, 3);
    SetNumberFormat("J15", {}, 2);
    SetDictValue("CaptionPOS", textbank::text(texts::rrstrTotalIncServices) + ":");
    // The summary's services in the text order of their ids ("10" before "2"), cut to 14 and
    // "others" ("99") in that order too.
    std::vector<ServiceTotal> byText = totals_;
    auto textOrder = [](const ServiceTotal& a, const ServiceTotal& b) {
        return std::to_string(a.id) < std::to_string(b.id);
    };
    std::stable_sort(byText.begin(), byText.end(), textOrder);
    std::vector<ServiceTotal> kept(byText.begin(),
                                   byText.begin() + std::min<std::size_t>(byText.size(), 14));
    // With ids 1 to 16 the text order is 1, 10 to 16, 2 to 9. The first fourteen end at 7,
    // services 8 and 9 are summed into "others", and its id "99" sorts after "7", so it comes
    // last.
    if (byText.size() > 14) {
        ServiceTotal others{99, textbank::text(textbank::rrstrOthers), 0, 0, 0, 0};
        for (std::size_t i = 14; i < byText.size(); ++i) {
            others.amount += byText[i].amount;
            others.beforeSum += byText[i].beforeSum;
            others.discount += byText[i].discount;
            others.sum += byText[i].sum;
        }
        // If all four sums of the rest are zero, the line is left out. A real service with id 99
        // stays ahead of it, since upper_bound inserts after equal ids.
        if (others.amount != 0 || others.beforeSum != 0 || others.discount != 0 || others.sum != 0)
            kept.insert(std::upper_bound(kept.begin(), kept.end(), others, textOrder), others);
    }
    SetDictValue("CaptionItog", textbank::text(texts::rrstrSumOfService) + ":");
    // At most 14 services and "others" remain, so the slot number never passes 15.
    for (std::size_t n = 0; n < kept.size(); ++n) {
        const std::string i = std::to_string(n + 1);
        SetDictValue("SERVICE_" + i, kept[n].service);
        SetDictValue("AMOUNT_" + i, signedTotal(kept[n].amount));
        SetDictValue("BEFORE_SUMPRICE_" + i, signedTotal(kept[n].beforeSum));
        SetDictValue("DISCONT_" + i, signedTotal(kept[n].discount));
        SetDictValue("SUMPRICE_" + i, signedTotal(kept[n].sum));
    }
}

// Lines are recognised by the flag in column A, summary rows by the service name in F.
void TEXLPOSEmitService::formatCell(reportengine::TEXLReportBand&, int rowInTemplate,
                                    int rowInReport, int column, sheet::Worksheet& report,
                                    const std::string& value) {
    if ((rowInTemplate == 15 || rowInTemplate == 17) && isColumn(column, 'A') && value == "1")
        setFormat(report, 'G', rowInReport, GetCostFormat());
    if (!isColumn(column, 'F')) return;
    // The test for an empty value matters when service 1 did not occur: BaseServiceName is then
    // empty too and would match every unused slot.
    if (rowInTemplate >= 23 && rowInTemplate <= 54 && !value.empty() && value == BaseServiceName)
        setFormat(report, 'G', rowInReport, GetCostFormat());
    // Row 39 is left out on purpose of the two ranges, so it keeps its height even when its cell
    // in F is empty.
    if (((rowInTemplate >= 22 && rowInTemplate <= 38) ||
         (rowInTemplate >= 40 && rowInTemplate <= 54)) &&
        value.empty())
        report.setRowHeight(rowInReport, 0);
}

void TEXLPOSEmitService::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                             sheet::Worksheet& report, int rowCount, int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // Column A only carried the flags read by formatCell, which are not meant for the reader.
    report.clearContents(sheet::Range::columns(1, 1));
}

// ---- Кредитование на ТО --------------------------------------------------------------------

TEXLCrediting::TEXLCrediting(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* list, std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "Crediting",
                         {{"ID_EMITENT", FieldType::Integer},
                          {"ID_FILIAL", FieldType::Integer},
                          {"ID_POS", FieldType::Integer},
                          {"POS_NAME", FieldType::String, 100},
                          {"TERMINAL", FieldType::String, 100},
                          {"ID_CLIENT"},
                          {"NAME_CLIENT", FieldType::String, 100},
                          {"ID_SERVICE", FieldType::Integer},
                          {"SERVICE_NAME", FieldType::String, 100},
                          {"CARDGRAFNUM", FieldType::String, 40},
                          {"DATEOF", FieldType::DateTime},
                          {"OPERATION", FieldType::String, 100},
                          {"AMOUNT"},
                          {"SUMPRICE"},
                          {"PRICE"},
                          {"CARDOPERGRAFNUM", FieldType::String, 20},
                          {"EMISSION"}}) {
    // The fields above are filled by position in ProcessItem, after the item's number, so a new
    // field must be added in both places at the same point.
    setObjectName("TEXLCrediting");
    OwnResGroups = 0x1E0A;
    AutoFitColumn = true;
    AutoFitColumnName = "I";
    procNamed("GET_POS_CREDITING");
    for (int i = 1; i <= 15; ++i)
        for (const char* v : {"SERVICE_", "AMOUNT_", "SUMPRICE_"})
            EXLRptMain().Dictionary().SetValue(v + std::to_string(i), "");
    EXLRptMain().Dictionary().SetValue("CAPTIONITOG", "");
}

// The index is the position in the list, so the order of the codes must not change: 2 gives
// OPER_DATE_CARD. An index outside 0 to 5 falls back to DATE_CARD instead of reading past the
// array.
std::string TEXLCrediting::orderCode(int index) {
    static const char* const codes[] = {"DATE_CARD",      "CARD_DATE",      "OPER_DATE_CARD",
                                        "OPER_CARD_DATE", "CARD_OPER_DATE", "DATE_OPER_CARD"};
    return codes[index >= 0 && index < 6 ? index : 0];
}

db::StoredProc& TEXLCrediting::GetspProc() {
    return procNamed("GET_POS_CREDITING");
}

// Cleared ahead of the base call for the same reason as in the other reports: the items add to the
// totals during it.
void TEXLCrediting::PrepareReport() {
    totals_.clear();
    TEXLBasePOSOCRepDM::PrepareReport();
}

// Copies each row of the routine into DS and adds its quantity and sum to the service's total. The
// total's name is cut through QString so that 20 counts characters and not bytes; in UTF-8 a
// Cyrillic letter takes two bytes, and a cut by bytes could split one.
void TEXLCrediting::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    setItemKey(proc, *item, "P_EMITENT", "P_FILIAL", "P_POS");
    proc.param("P_TYPE_TRN").value = V(TypeTrn);
    proc.param("P_ORDER").value = V(orderCode(OrderIndex));
    proc.param("P_EMISSION").value = routineFlag(ShowEmission);
    proc.param("P_SELF_CARD").value = V(double(SelfCard));
    proc.execute();
    const db::RowSet& rows = proc.cursor("DATASET");
    // Items without rows are neither numbered nor shown.
    if (rows.size() == 0) return;
    ++ItemNo;
    const auto& key = item->key();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        DS().appendRecord({V(double(ItemNo)), key.at(0), key.at(1), key.at(2), V(item->name()),
                           v("TERMINAL"), v("ID_CLIENT"), v("NAME_CLIENT"), v("ID_SERVICE"),
                           v("SERVICE"), v("CARDGRAFNUM"), v("DATEOF"), v("OPERATION"), v("AMOUNT"),
                           v("SUMPRICE"), v("PRICE"), v("CARDOPERGRAFNUM"), v("EMISSION")});
        // The totals keep 20 characters of a service's name.
        ServiceTotal& t =
            serviceTotalOf(totals_, v("ID_SERVICE").toInt64(),
                           QString::fromStdString(v("SERVICE").toString()).left(20).toStdString());
        t.amount += v("AMOUNT").toDouble();
        t.sum += v("SUMPRICE").toDouble();
        if (v("ID_SERVICE").toInt64() == 1 && BaseServiceName.empty())
            BaseServiceName = v("SERVICE").toString();
    }
}

void TEXLCrediting::layout() {
    SetNumberFormat("K14:K34", {}, 3);
    SetNumberFormat("L14", {}, 2);
    // The folding works from totals_ and returns the list to show, with a name supplied for the
    // services it puts together. The slots are then numbered from 1 in the order of that list.
    const std::vector<ServiceTotal> shown =
        foldServiceTotals(totals_, textbank::text(textbank::rrstrOthers));
    SetDictValue("CAPTIONITOG", textbank::text(texts::rrstrSumOfService) + ":");
    for (std::size_t n = 0; n < shown.size(); ++n) {
        const std::string i = std::to_string(n + 1);
        // The quantity's sign decides both texts.
        const bool plus = shown[n].amount > 0;
        // A quantity of 5 with a sum of 120.5 gives "+5" and "+120,5", with the decimal comma of
        // the Russian settings. When the quantity is zero or negative neither text gets a plus,
        // and a negative number brings its own minus.
        auto text = [plus](double value) {
            const std::string number = core::FloatToStr(value, core::FormatSettings::ruRU());
            return plus ? "+" + number : number;
        };
        SetDictValue("SERVICE_" + i, shown[n].service);
        SetDictValue("AMOUNT_" + i, text(shown[n].amount));
        SetDictValue("SUMPRICE_" + i, text(shown[n].sum));
    }
}

// Sets column J in both cases, cost format or amount format, because layout() gives that column no
// format in this report.
void TEXLCrediting::formatCell(reportengine::TEXLReportBand&, int rowInTemplate, int rowInReport,
                               int column, sheet::Worksheet& report, const std::string& value) {
    if ((rowInTemplate == 14 || rowInTemplate == 16) && isColumn(column, 'A'))
        setFormat(report, 'J', rowInReport, value == "1" ? GetCostFormat() : GetAmountFormat());
    // These fifteen template rows match the fifteen service slots. An unused slot is collapsed and
    // left at once, so its empty name is never compared with BaseServiceName.
    if (rowInTemplate >= 19 && rowInTemplate <= 33 && isColumn(column, 'I')) {
        if (value.empty()) {
            report.setRowHeight(rowInReport, 0);
            return;
        }
        setFormat(report, 'J', rowInReport,
                  value == BaseServiceName ? GetCostFormat() : GetAmountFormat());
    }
}

void TEXLCrediting::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                        int rowCount, int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    report.clearContents(sheet::Range::columns(1, 1));
    // Both columns are set to zero width rather than deleted, so the letters of the others do not
    // shift.
    if (!ShowEmission)
        for (const char* c : {"M", "N"}) report.setColumnWidth(sheet::columnNumber(c), 0);
}

// ---- Оборот по обслуживанию-2 ----------------------------------------------------------------

TEXLPOSClntTrn::TEXLPOSClntTrn(QObject* owner, db::Session* session, std::string schema,
                               data::DataSet* list, std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "ClntServTrn",
                         serviceTurnoverFields({{"EMITENT_NAME", FieldType::String, 120},
                                                {"DATEOF", FieldType::DateTime},
                                                {"TERMINAL", FieldType::Float, 0, true},
                                                {"CARDGRAFNUM", FieldType::String, 40},
                                                {"CARD_HOLDER", FieldType::String, 50},
                                                {"OPERATION", FieldType::String, 40},
                                                {"PRICE"},
                                                {"ID_CLIENT"},
                                                {"WHO"},
                                                {"NAME_CLIENT", FieldType::String, 120}})) {
    // The extra fields above follow the common turnover fields, and the first of them,
    // EMITENT_NAME, is the empty text that ProcessItem puts at place 11.
    setObjectName("TEXLPOSClntTrn");
    OwnResGroups = 0xE0A;
    AutoFitColumn = true;
    AutoFitColumnName = "J";
    procNamed("GET_POS_TRN_2");
    // A second data set holds one row per service for the summary. It is registered by address, so
    // it has to stay a member that lives as long as the report. PrepareReport fills its six fields
    // by position, in the order declared here.
    serviceTotals_.setName("DS_2");
    serviceTotals_.setFormatSettings(core::FormatSettings::ruRU());
    serviceTotals_.addFieldDef({"ID_SERVICE", FieldType::Integer});
    serviceTotals_.addFieldDef({"SERVICE", FieldType::String, 255});
    for (const char* name : {"AMOUNT", "BEFORE_SUMPRICE", "DISCONT", "SUMPRICE"})
        serviceTotals_.addFieldDef({name, FieldType::Float});
    RegisterDataSet("DS_2", &serviceTotals_);
    EXLRptMain().Dictionary().SetValue("CaptionItog", "");
}

db::StoredProc& TEXLPOSClntTrn::GetspProc() {
    return procNamed("GET_POS_TRN_2");
}

// Fills DS row by row and gathers the totals by service; they reach the second data set only in
// PrepareReport, when the items are done.
void TEXLPOSClntTrn::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    proc.param("P_SEPARATE_ZQK_TRN").value = routineFlag(SeparateZQKTrn);
    setItemKey(proc, *item, "PID_EMITENT", "PID_FILIAL", "PID_POS");
    proc.execute();
    const db::RowSet& rows = proc.cursor("DATASET");
    if (rows.size() == 0) return;
    ++ItemNo;
    const auto& key = item->key();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // The terminal is checked before the row joins DS and before its figures are added to the
        // totals, so the check comes ahead of any effect of the row.
        requireValue(v("TERMINAL"), "TERMINAL", *item, r);
        DS().appendRecord(
            {V(double(ItemNo)),    key.at(0),       key.at(1),           key.at(2),
             V(item->name()),      v("ID_SERVICE"), v("SERVICE"),        v("AMOUNT"),
             v("BEFORE_SUMPRICE"), v("DISCONT"),    v("AFTER_SUMPRICE"), V(std::string()),
             v("DATEOF"),          v("TERMINAL"),   v("CARDGRAFNUM"),    v("CARD_HOLDER"),
             v("OPERATION"),       v("PRICE"),      v("ID_CLIENT"),      v("WHO"),
             v("NAME_CLIENT")});
        // Keyed by the service's id: two services of one name keep their totals apart.
        ServiceTotal& t =
            serviceTotalOf(totals_, v("ID_SERVICE").toInt64(), v("SERVICE").toString());
        t.amount += v("AMOUNT").toDouble();
        t.beforeSum += v("BEFORE_SUMPRICE").toDouble();
        t.discount += v("DISCONT").toDouble();
        t.sum += v("AFTER_SUMPRICE").toDouble();
        if (v("ID_SERVICE").toInt64() == 1 && BaseServiceName.empty())
            BaseServiceName = v("SERVICE").toString();
    }
}

// Unlike the other reports this one has work left after the base call: only then are the totals
// complete and ready to be copied into the summary's data set. Filling it earlier would give sums
// from some of the items or none.
void TEXLPOSClntTrn::PrepareReport() {
    totals_.clear();
    TEXLBasePOSOCRepDM::PrepareReport();
    // The order is numeric, so 2 comes before 10, unlike the text order in TEXLPOSEmitService.
    // Each id occurs once in the totals, so an unstable sort cannot change the result.
    std::sort(totals_.begin(), totals_.end(),
              [](const ServiceTotal& a, const ServiceTotal& b) { return a.id < b.id; });
    serviceTotals_.close();
    serviceTotals_.open();
    for (const ServiceTotal& t : totals_)
        serviceTotals_.appendRecord(
            {V(double(t.id)), V(t.service), V(t.amount), V(t.beforeSum), V(t.discount), V(t.sum)});
}

// Rows 14 to 20 are formatted for the lines and rows 23 to 25 for the summary, where row 23 is the
// one that the service totals replace.
void TEXLPOSClntTrn::layout() {
    SetNumberFormat("K14:K18", "K23", 1);
    SetNumberFormat("L14:O20", "L23:O25", 3);
    SetNumberFormat("M14", {}, 2);
    SetDictValue("CaptionItog", textbank::text(texts::rrstrSumOfService) + ":");
}

void TEXLPOSClntTrn::formatCell(reportengine::TEXLReportBand&, int rowInTemplate, int rowInReport,
                                int column, sheet::Worksheet& report, const std::string& value) {
    if ((rowInTemplate == 14 || rowInTemplate == 16) && isColumn(column, 'A') && value == "1")
        setFormat(report, 'K', rowInReport, GetCostFormat());
    // An empty cell is ruled out first, as it would equal BaseServiceName when service 1 has not
    // occurred.
    if (rowInTemplate == 23 && isColumn(column, 'H') && !value.empty() && value == BaseServiceName)
        setFormat(report, 'K', rowInReport, GetCostFormat());
}

// Finds the summary's service row on the built sheet by counting back from the end, because the
// number of lines above it varies from run to run while the rows below it are fixed.
void TEXLPOSClntTrn::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                         int rowCount, int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    report.clearContents(sheet::Range::columns(1, 1));
    // The summary (template rows 22 to 36) ends the built sheet.
    const std::string r = std::to_string(rowCount - (36 - 23));
    // Template row 23 lies 13 rows above the last one, row 36. On a built sheet of 100 rows it is
    // row 87, so the range is A87:P87. Without any totals the row is only emptied, so that its
    // template content does not show; otherwise the services are inserted there.
    if (serviceTotals_.isEmpty())
        report.clearContents(sheet::Range::parse("A" + r + ":P" + r));
    else
        InsertDataSet(serviceTotals_, "A" + r + ":P" + r, false);
    // The card holder's column is only narrowed to nothing, so its values stay on the sheet.
    if (!ShowCardHolder) report.setColumnWidth(sheet::columnNumber("I"), 0);
}

}  // namespace outletbook
