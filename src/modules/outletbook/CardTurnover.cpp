/*
 * Fills two Excel reports with rows from stored procedures, one run per chosen item. In both,
 * ProcessItem() appends the cursor's rows to the base's data set, layout() drops the template
 * groups the options do not use, and formatCell() gives the base service its own number format.
 * The card turnover also notes where its footer captions land while the sheet is built and inserts
 * the totals by service there afterwards. That step pairs captions with keys by their order, so it
 * depends on the sort set in layout(). The transactions report turns its conditions into a legend
 * whose line count later sets a row's height.
 */
#include "CardTurnover.h"

#include "OutletbookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "db/RowSet.h"
#include "reportengine/TEXLReportBand.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace outletbook {

namespace {

using data::FieldType;
using V = core::Variant;

// Template rows of the captions right under which the totals by service go.
constexpr int kPosCaptionRow = 14, kGroupCaptionRow = 17, kSummaryCaptionRow = 20;
// Carries the service's id while the sheet is built: formatCell() reads it there, and
// EXLReportAfterBuild() empties the column at the end.
constexpr int kIdColumn = 6;  // F

}  // namespace

// ProcessItem() fills these fields by position. Its record starts with the value of ID, which is
// not in this list, and goes on in the order given here, so a field added or moved here must be
// added or moved there too.
TEXLCardTurnover::TEXLCardTurnover(QObject* owner, db::Session* session, std::string schema,
                                   data::DataSet* list, std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "TurnOverCard",
                         {{"SERVICE_NAME", FieldType::String, 100},
                          {"ID_POS"},
                          {"xxx"},
                          {"AMOUNT"},
                          {"SUMPRICE"},
                          {"GR_NUMBER", FieldType::String, 100},
                          {"POS_NAME", FieldType::String, 200},
                          {"ID_GROUP", FieldType::Integer},
                          {"GROUP_NAME", FieldType::String, 50},
                          {"id_emitent", FieldType::Integer},
                          {"ID_FILIAL", FieldType::Integer}}) {
    setObjectName("TEXLCardTurnover");
    OwnResGroups = 0xF0A;
    procNamed("GET_CARD_TURNOVER");
    // The captions are entered blank here and get their texts in layout().
    for (const char* name : {"CaptionItog", "CaptionItogByPOS", "CaptionItogByGrPOS"})
        EXLRptMain().Dictionary().SetValue(name, "");
    // One table serves all the blocks of totals: EXLReportAfterBuild() refills it before each
    // insertion. Its sums are kept apart from DS(), whose rows it is computed from.
    totals_.setName("DS_3");
    totals_.setFormatSettings(core::FormatSettings::ruRU());
    totals_.addFieldDef({"ID", FieldType::Integer});
    totals_.addFieldDef({"SERVICE_NAME", FieldType::String, 100});
    totals_.addFieldDef({"AMOUNT", FieldType::Float});
    totals_.addFieldDef({"SUMPRICE", FieldType::Float});
    RegisterDataSet("DS_3", &totals_);
    // The handler captures this, so the object has to live as long as the report can still call
    // it.
    EXLRptMain().OnSetCellValue = [this](reportengine::TEXLReport& sender,
                                         reportengine::TEXLReportBand& band, int rowInTemplate,
                                         int rowInReport, int columnInReport, V& value) {
        EXLReportSetCellValue(sender, band, rowInTemplate, rowInReport, columnInReport, value);
    };
}

db::StoredProc& TEXLCardTurnover::GetspProc() {
    return procNamed("GET_CARD_TURNOVER");
}

void TEXLCardTurnover::PrepareReport() {
    // The marks hold row numbers of one built sheet; those left from an earlier run would put
    // totals in the wrong rows of the next.
    marks_.clear();
    // The flag is cleared before the base's preparation and again after it, so a change the base
    // makes to it in between does not last.
    LegendFlags.exclude(reportengine::TLegendFlag::lfTotalsOfPOSInGroup);
    LegendFlags.include(reportengine::TLegendFlag::lfPOSGroup);
    LegendFlags.include(reportengine::TLegendFlag::lfPOS);
    TEXLBasePOSOCRepDM::PrepareReport();
    // The group flag's legend line is not this report's.
    LegendFlags.exclude(reportengine::TLegendFlag::lfTotalsOfPOSInGroup);
}

void TEXLCardTurnover::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    const auto& key = item->key();
    setItemKey(proc, *item, "P_EMITENT_ID", "P_FILIAL_ID", "P_POS_ID");
    // Asks the procedure for rows by point of sale. The flag goes as a number, 1 or 0, like the
    // other switches passed in these reports.
    proc.param("P_IS_WITH_POS").value = V(DetailByPOS ? 1.0 : 0.0);
    proc.execute();
    const db::RowSet& rows = proc.cursor("DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // The caption is built from the row, not from the item, since an item that is a group can
        // return rows of several points of sale. Issuer 3, branch 1, point 25 give "[3, 1, 25] "
        // and the name.
        const std::string pos = "[" + v("ID_EMITENT").toString() + ", " +
                                v("ID_FILIAL").toString() + ", " + v("ID_POS").toString() + "] " +
                                v("POS_NAME").toString();
        // In group mode the third part of the item's key is the group's id. Otherwise ID_GROUP is
        // 0 in all rows, so they make up a single group when the keys are collected after the
        // build.
        DS().appendRecord({v("ID_SERVICE"), v("SERVICE"), v("ID_POS"), V(0.0), v("AMOUNT"),
                           v("AFTER_SUMPRICE"), v("CARDGRAFNUM"), V(pos),
                           IsGroup() ? V(key.at(2).toInt64()) : V(std::int64_t(0)),
                           IsGroup() ? V(item->name()) : V(std::string()), key.at(0), key.at(1)});
        // Service 1 is the base service; the first row that has it supplies the name, and later
        // rows leave it as it is.
        if (v("ID_SERVICE").toInt64() == 1 && BaseServiceName.empty())
            BaseServiceName = v("SERVICE").toString();
    }
}

// Formats the number cells, sets the captions and the sort, then removes the group levels not
// wanted. It needs the rows already in DS(), since it ends its sorting by going to the first of
// them.
void TEXLCardTurnover::layout() {
    for (const char* cell : {"D12", "D15", "D18", "D21"}) SetNumberFormat(cell, {}, 1);
    for (const char* cell : {"E12", "E13", "E15", "E16", "E18", "E19", "E21"})
        SetNumberFormat(cell, {}, 3);
    SetDictValue("CaptionItog", textbank::text(texts::rrstrSumOfService) + ":");
    SetDictValue("CaptionItogByPOS", textbank::text(texts::rrstrSumOfServiceByPOS) + ":");
    SetDictValue("CaptionItogByGrPOS", textbank::text(texts::rrstrSumOfServiceByGrPOS) + ":");
    const bool detail = IsGroup() && DetailByPOS;
    // The keys of the groups must lead the sort, or a group would be split into several blocks
    // with a footer each. Groups detailed by point and sorted by service give
    // "ID_GROUP;id_emitent;ID_FILIAL;ID_POS;ID;GR_NUMBER"; single points sorted by card give
    // "id_emitent;ID_FILIAL;ID_POS;GR_NUMBER;ID".
    std::string order = IsGroup() ? "ID_GROUP;" : "";
    if (!IsGroup() || detail) order += "id_emitent;ID_FILIAL;ID_POS;";
    order += SortByService ? "ID;GR_NUMBER" : "GR_NUMBER;ID";
    DS().setIndexFieldNames(order);
    DS().first();
    // GroupHeader1 is the level of the groups of points and GroupHeader2 that of the points, so
    // groups with detail keep both and the other two modes keep one.
    if (!IsGroup()) DeleteGroup("GroupHeader1");
    if (IsGroup() && !DetailByPOS) DeleteGroup("GroupHeader2");
}

void TEXLCardTurnover::EXLReportSetCellValue(reportengine::TEXLReport& sender,
                                             reportengine::TEXLReportBand& band, int rowInTemplate,
                                             int rowInReport, int columnInReport, V& value) {
    TEXLBasePOSOCRepDM::EXLReportSetCellValue(sender, band, rowInTemplate, rowInReport,
                                              columnInReport, value);
    // Column B alone is looked at, so a caption's row is marked once and not again for its other
    // cells.
    if (columnInReport != 2) return;
    // The captions of the totals by service: the block goes right under each.
    if (rowInTemplate == kPosCaptionRow) marks_.push_back({rowInReport, Mark::Pos});
    if (rowInTemplate == kGroupCaptionRow) marks_.push_back({rowInReport, Mark::Group});
    if (rowInTemplate == kSummaryCaptionRow) marks_.push_back({rowInReport, Mark::Summary});
}

void TEXLCardTurnover::formatCell(reportengine::TEXLReportBand&, int rowInTemplate, int rowInReport,
                                  int column, sheet::Worksheet& report, const std::string& value) {
    // Runs while the id is still in column F. For service 1 it replaces the quantity format that
    // layout() gave to D12 by the cost format, in this report row alone.
    if (rowInTemplate == 12 && column == kIdColumn && value == "1")
        report.setNumberFormat(sheet::Range::parse("D" + std::to_string(rowInReport)),
                               GetCostFormat());
}

// Works in three steps: collect the keys of the blocks in sorted order, pair them with the marked
// captions, then insert the totals from the bottom of the sheet to the top. The base's own work
// after the build comes first.
void TEXLCardTurnover::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                           sheet::Worksheet& report, int rowCount, int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // The blocks' keys in the order their footers were written: the footers follow the rows.
    using PosKey = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
    // Entry n belongs to the n-th footer of its kind. Rows of group 5 with points 1 and 2, then of
    // group 7 with point 3, give three point keys and the group keys 5 and 7.
    std::vector<PosKey> posKeys;
    std::vector<std::int64_t> groupKeys;
    data::MemTable& ds = DS();
    auto posKeyOf = [&ds] {
        return PosKey{ds.fieldByName("ID_GROUP").value().toInt64(),
                      ds.fieldByName("id_emitent").value().toInt64(),
                      ds.fieldByName("ID_FILIAL").value().toInt64(),
                      ds.fieldByName("ID_POS").value().toInt64()};
    };
    for (ds.first(); !ds.eof(); ds.next()) {
        const PosKey k = posKeyOf();
        // Comparing with the last key alone is enough because layout() has put the rows of a block
        // together; in another order a key would be listed twice and the pairing with the footers
        // would shift.
        if (posKeys.empty() || posKeys.back() != k) posKeys.push_back(k);
        if (groupKeys.empty() || groupKeys.back() != std::get<0>(k))
            groupKeys.push_back(std::get<0>(k));
    }
    // The totals by service of the rows `take` accepts, into DS_3 by service id.
    auto fillTotals = [&](auto take) {
        // The map keeps the services in the order of their ids, whatever the order of the rows,
        // and starts a new service's two sums at zero.
        std::map<std::int64_t, std::tuple<std::string, double, double>> sums;
        for (ds.first(); !ds.eof(); ds.next()) {
            if (!take(posKeyOf())) continue;
            auto& [name, amount, sum] = sums[ds.fieldByName("ID").value().toInt64()];
            name = ds.fieldByName("SERVICE_NAME").asString();
            amount += ds.fieldByName("AMOUNT").value().toDouble();
            sum += ds.fieldByName("SUMPRICE").value().toDouble();
        }
        // Relies on closing and opening to leave the table empty, so that a block does not show
        // the services of the one before.
        totals_.close();
        totals_.open();
        for (const auto& [id, s] : sums)
            totals_.appendRecord({V(id), V(std::get<0>(s)), V(std::get<1>(s)), V(std::get<2>(s))});
    };
    // From the lowest block up, so that the rows a block adds do not move those above.
    std::size_t posAt = 0, groupAt = 0;
    // The numbers are given out before the sort, while the marks are still in the order written.
    // Points at rows 20 and 30, a group at 33 and the summary at 36 get 0, 1, 0 and 0, and are
    // then handled as 36, 33, 30, 20.
    std::vector<std::pair<Mark, std::size_t>> blocks;
    for (const Mark& m : marks_)
        blocks.push_back({m, m.kind == Mark::Pos     ? posAt++
                             : m.kind == Mark::Group ? groupAt++
                                                     : 0});
    std::sort(blocks.begin(), blocks.end(),
              [](const auto& a, const auto& b) { return a.first.row > b.first.row; });
    for (const auto& [mark, index] : blocks) {
        // The block starts in the row under its caption: a caption in row 20 gives the range
        // "C21:F21".
        const std::string r = std::to_string(mark.row + 1);
        const std::string range = "C" + r + ":F" + r;
        // Without the grand total its caption and the row below it go, and nothing is inserted.
        if (mark.kind == Mark::Summary && !ShowTotalSum) {
            report.deleteRows(mark.row, 2);
            continue;
        }
        // The key is copied into the filter, which compares all four parts for a point but the
        // group alone for a group; the summary takes all rows.
        if (mark.kind == Mark::Pos && index < posKeys.size())
            fillTotals([&, k = posKeys[index]](const PosKey& row) { return row == k; });
        else if (mark.kind == Mark::Group && index < groupKeys.size())
            fillTotals(
                [&, g = groupKeys[index]](const PosKey& row) { return std::get<0>(row) == g; });
        else
            fillTotals([](const PosKey&) { return true; });
        InsertDataSet(totals_, range, false);
    }
    // Must stay after the build and the insertions, as formatCell() needs the ids during the build
    // and the inserted ranges reach into column F as well.
    report.clearContents(sheet::Range::columns(kIdColumn, kIdColumn));
}

// ---- Транзакции карт -----------------------------------------------------------------------

TEXLPOSTrnCardDM::TEXLPOSTrnCardDM(QObject* owner, db::Session* session, std::string schema,
                                   data::DataSet* list, std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "PosGivenCountTrnCards",
                         {{"ID_EMITENT"},
                          {"ID_FILIAL"},
                          {"ID_POS"},
                          {"POS_NAME", FieldType::String, 200},
                          {"EMITENT_NAME", FieldType::String, 100},
                          {"DATEOF", FieldType::DateTime},
                          {"FORMATING_DATE", FieldType::DateTime},
                          {"TERMINAL", FieldType::Float, 0, true},
                          {"ID_SERVICE", FieldType::Integer},
                          {"SERVICE_NAME", FieldType::String, 100},
                          {"AMOUNT"},
                          {"BEFORE_SUMPRICE"},
                          {"DISCONT"},
                          {"SUMPRICE"},
                          {"PRICE"},
                          {"DISCONT_PRICE"},
                          {"TRN_COUNT"},
                          {"CARD_HOLDER", FieldType::String, 100},
                          {"FIELD_FOR_FIND", FieldType::String, 200},
                          {"graph_num", FieldType::String, 20},
                          {"date_header", FieldType::String, 20},
                          {"TIME_INTERVAL", FieldType::String, 20}}) {
    setObjectName("TEXLPOSTrnCardDM");
    OwnResGroups = 0x1F0A;
    // ProcessItem() gives 23 values by position: the item's number for ID, then one for each of
    // the 22 fields above.
    procNamed("GET_CARD_TURNOVER_2");
    for (const char* name : {"POS_or_Group", "ConditionText", "DateOrTime"})
        EXLRptMain().Dictionary().SetValue(name, "");
}

db::StoredProc& TEXLPOSTrnCardDM::GetspProc() {
    return procNamed("GET_CARD_TURNOVER_2");
}

// Builds the text and its line count together from the options, starting from zero so that
// repeated calls do not add up. BeforePrepareReport() calls it, and the count is used once the
// sheet is built.
std::string TEXLPOSTrnCardDM::conditionText() {
    ConditionLineCount = 0;
    std::string text;
    const core::FormatSettings& ru = core::FormatSettings::ruRU();
    if (!IntervalType.isNull()) {
        const std::int64_t code = IntervalType.toInt64();
        const textbank::NamedText* during = code == 8    ? &texts::rstr_DuringDay
                                            : code == 10 ? &texts::rstr_DuringHour
                                            : code == 11 ? &texts::rstr_DuringTenMinutes
                                            : code == 12 ? &texts::rstr_DuringMinute
                                                         : nullptr;
        if (during) text += textbank::text(*during) + "\n";
        ++ConditionLineCount;
    }
    // A limit of 0 or less means that no such condition was set, so it gets no line here;
    // ProcessItem() still passes the value to the procedure. The two limits below follow the same
    // rule.
    if (TrnCountMin > 0) {
        text += textbank::text(texts::rstr_ServicingAmountNotLess) + ": " +
                core::FormatFloat("##.", double(TrnCountMin), ru) + "\n";
        ++ConditionLineCount;
    }
    if (MinAmount > 0) {
        text += textbank::text(texts::rstr_ServicesAmountNotLess) + ": " +
                core::FormatFloat("##,.00", MinAmount, ru) + "\n";
        ++ConditionLineCount;
    }
    if (MinAfterSumPrice > 0) {
        // The currency's abbreviation: the first letter of CURRENCY_MEASURE and a full stop.
        std::string measure;
        // The currency is optional: if reading the variable throws or gives null, the line is
        // written with the sum alone.
        try {
            const V value = PARAM_PACK().variable("CURRENCY_MEASURE");
            if (!value.isNull()) measure = value.toString();
        } catch (const std::exception&) {
        }
        // The letter is cut from a QString because in UTF-8 a Cyrillic letter takes two bytes, and
        // the first byte of the std::string would be half a letter. "рубль" becomes "р.".
        const QString first = QString::fromStdString(measure).left(1);
        text += textbank::text(texts::rstr_SumPriceWithDiscount) + ": " +
                core::FormatFloat("##,.00 ", MinAfterSumPrice, ru) +
                (first.isEmpty() ? std::string() : first.toStdString() + ".") + "\n";
        ++ConditionLineCount;
    }
    // Takes off the line break that ends the last condition, which would otherwise add a blank
    // line to the cell.
    return core::trim(text);
}

void TEXLPOSTrnCardDM::BeforePrepareReport() {
    TEXLBasePOSOCRepDM::BeforePrepareReport();
    SetDictValue("POS_or_Group",
                 core::lowerCase(textbank::text(IsGroupMode ? texts::rrstr_ToPOSGroup
                                                            : textbank::rrstr_abr_POS)));
    SetDictValue("ConditionText", conditionText());
    // Sorted by DATEOF, the cards stand under their day, so the heading asks for the time; sorted
    // by card it asks for the date.
    SetDictValue("DateOrTime",
                 textbank::text(OrderBy == "DATEOF" ? textbank::rrstrTime : textbank::rrstrDate));
}

void TEXLPOSTrnCardDM::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    const auto& key = item->key();
    setItemKey(proc, *item, "P_EMITENT_ID", "P_FILIAL_ID", "P_POS_ID");
    proc.param("IS_GROUP").value = V(IsGroupMode ? 1.0 : 0.0);
    proc.param("P_COUNT_IN_DAY").value = V(double(TrnCountMin));
    proc.param("P_ORDERBY").value = V(OrderBy);
    // The interval's code goes as text, and as null when none is chosen.
    proc.param("P_TYPE_INTERVAL").value =
        IntervalType.isNull() ? V() : V(std::to_string(IntervalType.toInt64()));
    proc.param("P_AMOUNT").value = V(MinAmount);
    proc.param("P_AFTER_SUMPRICE").value = V(MinAfterSumPrice);
    proc.param("P_SHOW_ONLY_DEBET").value = V(ShowOnlyDebet ? 1.0 : 0.0);
    proc.execute();
    const db::RowSet& rows = proc.cursor("DATASET");
    // An item without transactions leaves before the number is raised, so the numbers shown run on
    // without gaps.
    if (rows.size() == 0) return;
    ++ItemNo;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        requireValue(v("ID_TERMINAL"), "TERMINAL", *item, r);
        const core::DateTime when = v("DATE_OF").toDateTime();
        std::vector<V> values;
        values.reserve(23);
        // The order of the pushes is the order of the fields. Four things do not come from the row
        // as they are: EMITENT_NAME stays blank, DATE_OF fills both DATEOF and FORMATING_DATE,
        // TRN_COUNT is 1 so that its sum counts transactions, and date_header is the date as text.
        values.emplace_back(double(ItemNo));
        for (std::size_t k = 0; k < 3; ++k) values.push_back(key.at(k));
        values.emplace_back(item->name());
        values.emplace_back(std::string());
        values.push_back(v("DATE_OF"));
        values.push_back(v("DATE_OF"));
        for (const char* name :
             {"ID_TERMINAL", "ID_SERVICE", "SERVICE", "AMOUNT", "BEFORE_SUMPRICE", "DISCONT",
              "AFTER_SUMPRICE", "BASE_PRICE", "AFTER_PRICE"})
            values.push_back(v(name));
        values.emplace_back(1.0);
        values.push_back(v("CLIENT_NAME"));
        // FIELD_FOR_FIND takes the fifth part of the item's key, so the keys given to this report
        // need at least five parts.
        values.push_back(key.at(4));
        values.push_back(v("GRAPH_NUM"));
        values.emplace_back(
            core::FormatDateTime("dd mmmm yyyy", when, core::FormatSettings::ruRU()));
        values.push_back(v("TIME_INTERVAL"));
        DS().appendRecord(values);
        if (v("ID_SERVICE").toInt64() == 1 && BaseServiceName.empty())
            BaseServiceName = v("SERVICE").toString();
    }
}

// No sort is set here, unlike in the card turnover. The groups left in the template have to match
// the order asked of the procedure through P_ORDERBY, so the two must change together.
void TEXLPOSTrnCardDM::layout() {
    SetNumberFormat("H22:H30", {}, 1);
    SetNumberFormat("I22;K22", {}, 2);
    SetNumberFormat("J22:M30", {}, 3);
    // By date the cards stand within each day; by card the days and their cards go.
    if (OrderBy == "DATEOF") {
        DeleteGroup("GroupHeader2");
    } else {
        DeleteGroup("GroupHeader3");
        DeleteGroup("GroupHeader4");
    }
}

void TEXLPOSTrnCardDM::formatCell(reportengine::TEXLReportBand&, int rowInTemplate, int rowInReport,
                                  int column, sheet::Worksheet& report, const std::string& value) {
    // The service is known here by its name, not by its id. The check for an empty value matters:
    // with no base service found, BaseServiceName is empty and would match blank cells.
    if (rowInTemplate == 22 && column == sheet::columnNumber("G") && !value.empty() &&
        value == BaseServiceName)
        report.setNumberFormat(sheet::Range::parse("H" + std::to_string(rowInReport)),
                               GetCostFormat());
}

void TEXLPOSTrnCardDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                           sheet::Worksheet& report, int rowCount, int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // The legend of the conditions: a line's height per condition, none without.
    report.autoFitRow(6);
    // Uses the count left by conditionText(): a fitted height of 15 with three conditions gives
    // 45, and with none the height is 0, which hides the row.
    report.setRowHeight(6, report.rowHeight(6) * ConditionLineCount);
}

}  // namespace outletbook
