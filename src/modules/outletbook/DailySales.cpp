/*
 * Builds a cross table of quantities or costs sold, a line per day and service and a column per
 * point of sale or terminal. ProcessItem runs the routine for one item, adds its rows to DS and
 * notes new keys in columns_. With the items gathered, layout turns DS into cross_, makes a sheet
 * column per key and points the build at cross_. The cell hooks then blank repeated days and
 * reformat the base service's lines, and the after-build step merges headings. DivideTerm must
 * keep its value throughout, since the keys depend on it.
 */
#include "DailySales.h"

#include "OutletbookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Error.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "db/RowSet.h"
#include "reportengine/TEXLReportBand.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <map>
#include <utility>

namespace outletbook {

namespace {

using data::FieldType;
using V = core::Variant;

// The pattern column of the points of sale's columns and its rows.
constexpr int kPatternColumn = 6;  // F
// Rows 7 and 8 are addressed by the same numbers in the template and in the built sheet, so
// nothing may push them down during the build.
constexpr int kNumberRow = 7, kTerminalRow = 8, kCellRow = 10, kTotalRow = 11;

}  // namespace

// An ID column stands before these ten, which is why ProcessItem appends eleven values a row.
// Values go in by position, so a field moved here must be moved there too.
TdmQuantitySalesAtPos::TdmQuantitySalesAtPos(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "QuantitySalesAtPos",
                         {{"emitent_id"},
                          {"filial_id"},
                          {"pos_id"},
                          {"pos_name", FieldType::String, 512},
                          {"terminal_id"},
                          {"day_number", FieldType::Integer},
                          {"service_id"},
                          {"SERVICE_NAME", FieldType::String, 100},
                          {"AMOUNT"},
                          {"SUMPRICE"}}) {
    setObjectName("TdmQuantitySalesAtPos");
    OwnResGroups = 0x610;
    procNamed("QUANTITY_SALES_AT_POS");
    EXLRptMain().Dictionary().SetValue("day_namber_info", "");
    EXLRptMain().Dictionary().SetValue("wich_sales", "");
    // The template cells written in layout read from cldsTemp, so those cells and the name given
    // to RegisterDataSet must agree.
    cross_.setName("cldsTemp");
    // The day's blanking watches the values written.
    EXLRptMain().OnSetCellValue = [this](reportengine::TEXLReport& sender,
                                         reportengine::TEXLReportBand& band, int rowInTemplate,
                                         int rowInReport, int columnInReport, V& value) {
        EXLReportSetCellValue(sender, band, rowInTemplate, rowInReport, columnInReport, value);
    };
}

db::StoredProc& TdmQuantitySalesAtPos::GetspProc() {
    return procNamed("QUANTITY_SALES_AT_POS");
}

// Issuer 3, point of sale 12 and terminal 5 give 3_12, or 3_12_5 when terminals are divided.
// ProcessItem makes the keys and layout makes them again from DS, where they must come out the
// same.
std::string TdmQuantitySalesAtPos::keyOf(std::int64_t issuer, std::int64_t pos,
                                         std::int64_t terminal) const {
    // Points of sale are numbered per issuer: the issuer keeps two of the same number apart.
    std::string key = std::to_string(issuer) + "_" + std::to_string(pos);
    if (DivideTerm) key += "_" + std::to_string(terminal);
    return key;
}

void TdmQuantitySalesAtPos::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    proc.param("PID_EMITENT").value = V(item->key().at(0).toDouble());
    // Position 2 of an item's key is the point of sale's number and position 0 its issuer; the
    // branch at position 1 is not sent.
    proc.param("PID_POS").value = V(item->key().at(2).toDouble());
    proc.param("PSELECT_TYPE").value = V(double(SelectType));
    proc.param("PDIVIDE_TERM").value = V(DivideTerm ? 1.0 : 0.0);
    proc.execute();
    const db::RowSet& rows = proc.cursor("RESULT");
    if (rows.size() == 0) return;
    ++ItemNo;
    std::string previous;
    bool skipping = false;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        const std::int64_t issuer = v("EMITENT_ID").toInt64();
        const std::int64_t pos = v("POS_ID").toInt64();
        const std::int64_t terminal = DivideTerm ? v("TERMINAL_ID").toInt64() : 0;
        const std::string key = keyOf(issuer, pos, terminal);
        // Keys are looked up only where they change, so the cursor has to keep the rows of a key
        // together: one that came back after another key would count as seen and its rows would be
        // left out.
        if (key != previous) {
            previous = key;
            // A point of sale (or terminal) an earlier item brought keeps that item's column.
            skipping = !seen_.insert(key).second;
            if (!skipping) {
                // Tested before the push, so the 250th column is still taken and the 251st stops
                // the run.
                if (int(columns_.size()) == kMaxColumns)
                    throw core::Error(
                        core::ErrorCategory::Input,
                        textbank::format(texts::rstrTooManyColumns, {std::to_string(kMaxColumns)}));
                columns_.push_back({key, pos, terminal});
            }
        }
        if (skipping) continue;
        DS().appendRecord({V(double(ItemNo)), V(double(issuer)), V(), V(double(pos)),
                           V(item->name()), V(double(terminal)), v("DAY_NUMBER"), v("SERVICE_ID"),
                           v("SERVICE_NAME"), v("AMOUNT"), v("SUMPRICE")});
        // formatCell sees only a cell's text, not the service's id, so the name of service 1 is
        // kept for it to compare with. The first name found stays.
        if (ByQuantity && v("SERVICE_ID").toInt64() == 1 && BaseServiceName.empty())
            BaseServiceName = v("SERVICE_NAME").toString();
    }
}

void TdmQuantitySalesAtPos::PrepareReport() {
    // Both lists have to be emptied together: a key left in seen_ would have its rows skipped
    // while having no column.
    seen_.clear();
    columns_.clear();
    TEXLBasePOSOCRepDM::PrepareReport();
    SetDictValue("wich_sales", core::lowerCase(textbank::text(ByQuantity ? texts::rrstrByCount
                                                                         : texts::rrstrByCost)));
    setLegend({textbank::text(textbank::rrstrNote),
               textbank::text(texts::rrstr_smb_ColumnHaveANumberOfday)});
}

void TdmQuantitySalesAtPos::layout() {
    // Kind 1 is an amount and 3 a cost. The range takes in the day and total cells of pattern
    // column F, and is set before their styles are read for the copies below.
    SetNumberFormat("E10:F11", {}, ByQuantity ? 1 : 3);
    const int n = int(columns_.size());
    // The cross table: a row per day and service, a column per point of sale.
    cross_.close();
    // The fields differ from run to run with the keys found, so the old definitions are dropped
    // and the table is opened again with the new ones.
    cross_.clearFieldDefs();
    cross_.addFieldDef({"day_number", FieldType::Integer});
    cross_.addFieldDef({"service_id", FieldType::Float});
    cross_.addFieldDef({"service_name", FieldType::String, 512});
    for (const Column& c : columns_) {
        // The order of columns_ is kept here because the rows are appended by position: the value
        // of key i lands in field 3 + i.
        cross_.addFieldDef({"pos_" + c.key, FieldType::Float});
        SetDictValue("pos_" + c.key, std::to_string(c.pos));
        if (DivideTerm) SetDictValue("trm_" + c.key, std::to_string(c.terminal));
    }
    cross_.open();
    std::map<std::string, int> columnOf;
    for (int i = 0; i < n; ++i) columnOf[columns_[std::size_t(i)].key] = i;
    // The map sorts the lines by day and then by service id, whatever order the items brought them
    // in. The blanking of repeated days relies on the lines of a day standing together.
    std::map<std::pair<std::int64_t, std::int64_t>, std::pair<std::string, std::vector<double>>>
        cells;
    data::MemTable& ds = DS();
    for (ds.first(); !ds.eof(); ds.next()) {
        auto f = [&](const char* name) { return ds.fieldByName(name).value(); };
        const std::string key =
            keyOf(f("emitent_id").toInt64(), f("pos_id").toInt64(), f("terminal_id").toInt64());
        // A pair met for the first time starts with a zero for each column, so a point of sale
        // without that service on that day shows 0.
        auto& [name, values] = cells[{f("day_number").toInt64(), f("service_id").toInt64()}];
        if (values.empty()) values.assign(std::size_t(n), 0.0);
        name = f("SERVICE_NAME").toString();
        // Set, not added: a point of sale has one row per day and service.
        values[std::size_t(columnOf.at(key))] = f(ByQuantity ? "AMOUNT" : "SUMPRICE").toDouble();
    }
    for (const auto& [dayService, row] : cells) {
        std::vector<V> values;
        values.reserve(row.second.size() + 3);
        values.emplace_back(dayService.first);
        values.emplace_back(double(dayService.second));
        values.emplace_back(row.first);
        for (double value : row.second) values.emplace_back(value);
        cross_.appendRecord(values);
    }
    cross_.first();
    // The bands take the columns made beside the pattern.
    for (const char* name : {"Title", "MasterData", "Summary"})
        if (reportengine::TEXLReportBand* band = FindBand(name)) {
            // The pattern already fills one column, so n - 1 are added: with three keys a band
            // ending at F ends at H. Without keys max keeps the width as it was.
            const sheet::Range r = sheet::Range::parse(band->Range());
            band->SetRange(sheet::Range{r.firstRow, r.firstColumn, r.lastRow,
                                        r.lastColumn + std::max(0, n - 1)}
                               .toString());
        }
    // The columns, from the last key to the first, each made at the pattern's place.
    sheet::Worksheet& templ = *EXLRptMain().TemplateSheet();
    const int rows[] = {kNumberRow, kTerminalRow, kCellRow, kTotalRow};
    std::vector<sheet::StyleId> styles;
    for (int row : rows) styles.push_back(templ.style(row, kPatternColumn));
    const double width = templ.columnWidth(kPatternColumn);
    // Each insert pushes the finished columns one place right. With three keys F takes key 2, then
    // key 1, then key 0, and the sheet ends with keys 0, 1 and 2 in F, G and H.
    for (int i = n - 1; i >= 0; --i) {
        const std::string& k = columns_[std::size_t(i)].key;
        templ.setText(kNumberRow, kPatternColumn, "#pos_" + k);
        if (DivideTerm) templ.setText(kTerminalRow, kPatternColumn, "#trm_" + k);
        templ.setText(kCellRow, kPatternColumn, "#cldsTemp.pos_" + k);
        templ.setText(kTotalRow, kPatternColumn, "#SUM(cldsTemp.pos_" + k + ")");
        // The first key stays in the pattern's own place; another insert would leave an empty
        // column before it.
        if (i == 0) break;
        templ.insertColumns(kPatternColumn, 1);
        for (std::size_t s = 0; s < std::size(rows); ++s)
            templ.setStyle(rows[s], kPatternColumn, styles[s]);
        templ.setColumnWidth(kPatternColumn, width);
    }
    // The build reads cross_ instead of DS from here on.
    EXLRptMain().RegisterDataSet("cldsTemp", &cross_);
    EXLRptMain().DataSet = &cross_;
    // Null marks that no day has been written yet, so the first line of a new build shows its day.
    lastDay_ = V();
}

void TdmQuantitySalesAtPos::EXLReportSetCellValue(reportengine::TEXLReport& sender,
                                                  reportengine::TEXLReportBand& band,
                                                  int rowInTemplate, int rowInReport,
                                                  int columnInReport, core::Variant& value) {
    TEXLBasePOSOCRepDM::EXLReportSetCellValue(sender, band, rowInTemplate, rowInReport,
                                              columnInReport, value);
    // The day is written on its first line only.
    if (rowInTemplate != kCellRow || columnInReport != 3) return;
    // lastDay_ keeps the day last written and not the blank: days 1, 1, 1, 2 give 1, two blanks,
    // 2.
    if (!lastDay_.isNull() && value.toString() == lastDay_.toString())
        value = V(std::string());
    else
        lastDay_ = value;
}

void TdmQuantitySalesAtPos::formatCell(reportengine::TEXLReportBand&, int rowInTemplate,
                                       int rowInReport, int column, sheet::Worksheet& report,
                                       const std::string& value) {
    // In a quantity report the line of service 1 takes the cost format from column E rightwards,
    // while other services keep the amount format set in layout.
    if (rowInTemplate == kCellRow && column == 4 && ByQuantity && !value.empty() &&
        value == BaseServiceName)
        report.setNumberFormat(sheet::Range{rowInReport, 5, rowInReport, sheet::kMaxColumns},
                               GetCostFormat());
}

void TdmQuantitySalesAtPos::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                sheet::Worksheet& report, int rowCount,
                                                int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    if (!DivideTerm) {
        // Without a division by terminal the terminal row has no numbers, so it is hidden, and
        // there is nothing to merge.
        report.setRowHeight(kTerminalRow, 0);
        return;
    }
    // A point of sale's number spans the columns of its terminals.
    for (std::size_t first = 0; first < columns_.size();) {
        std::size_t last = first;
        // Cutting at the last underscore turns 3_12_5 into 3_12. This holds only for keys with a
        // terminal part, hence the return above.
        const std::string pos = columns_[first].key.substr(0, columns_[first].key.rfind('_'));
        while (last + 1 < columns_.size() &&
               columns_[last + 1].key.substr(0, columns_[last + 1].key.rfind('_')) == pos)
            ++last;
        if (last > first) {
            // The number stays in the first cell and its repeats are cleared before the merge: for
            // columns 0 to 2, G7:H7 is emptied and F7:H7 merged.
            const sheet::Range over{kNumberRow, kPatternColumn + int(first) + 1, kNumberRow,
                                    kPatternColumn + int(last)};
            report.clearContents(over);
            report.merge(sheet::Range{kNumberRow, kPatternColumn + int(first), kNumberRow,
                                      kPatternColumn + int(last)});
        }
        first = last + 1;
    }
}

}  // namespace outletbook
