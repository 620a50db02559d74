// Blocks per record: a template block of the built report sheet repeated once per record of a
// dataset, each copy filled from its record. The block itself takes the first record, so the
// sheet is edited once (every formula of the workbook moved once).
//
//   before            copies made               filled
//   5  block  <- R0   5  block (template)       5  copy 1 (the block)
//   6  next           6  copy 2                 6  copy 2
//                     7  next                   7  next

#include "reportengine/TEXLBaseReportDM.h"

#include "reportengine/EXLOperation.h"
#include "reportengine/EXLReportError.h"
#include "reportengine/EXLReportProc.h"
#include "reportengine/TMyCellsParser.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "core/Error.h"

#include <algorithm>

namespace reportengine {

namespace {

// Returns the first listed name the dataset has, so list order is priority; an empty string means
// none of them exists.
const char* firstPresent(const data::DataSet& dataSet, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (dataSet.findField(name)) return name;
    return "";
}

// Fills the block per record (the parser has read it) and returns the filled range.
std::string fillBlock(TEXLBaseReportDM& dm, sheet::Worksheet& sheet, data::DataSet& dataSet,
                      const std::string& range, TMyCellsParser& parser) {
    // With A5:C6 and three records, four rows are inserted at row 7, the block is copied to rows 7
    // and 9, and the result is A5:C10.
    const int firstRow = GetRangeFirstRow(range);
    const int height = GetRangeRowCount(range);
    const int lastRow = firstRow + height - 1;
    // One copy per record, one for none; the rows of all copies are made at once, since every
    // insertion moves the whole sheet's formulas, and copied before the block is filled.
    int copies = 0;
    for (dataSet.first(); !dataSet.eof(); dataSet.next()) ++copies;
    // An empty dataset still gets one pass, so the block's field references are processed once
    // instead of staying on the sheet as template text.
    copies = std::max(copies, 1);
    if (copies > 1) sheet.insertRows(lastRow + 1, (copies - 1) * height);
    // Copies are taken while the block still holds its template content; once it is filled, every
    // copy would start with the first record's values.
    for (int copy = 1; copy < copies; ++copy)
        sheet.copyRows(firstRow, lastRow, sheet, firstRow + copy * height);
    std::string current = range;
    // Counting left the cursor at the end, so it must be rewound before the first copy is filled.
    // After the loop the cursor is at the end again, and the earlier position is not restored.
    dataSet.first();
    for (int copy = 0; copy < copies; ++copy) {
        // The end moves before the start, so the range never has its start below its end: A5:C6
        // becomes A5:C8, then A7:C8.
        if (copy > 0) current = ShiftRangeStart(ShiftRangeEnd(current, height), height);
        dm.SetCellsOfParser(current, parser);
        dataSet.next();
    }
    return EXLReportGetRangeFirst(range) + ":" + EXLReportGetRangeLast(current);
}

}  // namespace

// Moves the range down by its own height and makes room there for a copy of the given rows,
// written "5:6" or just "5". The caller's range is updated to the new place: rows "5:6" with A5:C6
// give A7:C8. The number of rows inserted comes from the rows text, not from the range.
void TEXLBaseReportDM::CopyTemplateRange(const std::string& rows, std::string& range) {
    const int height = GetRangeRowCount(range);
    range = ShiftRangeStart(ShiftRangeEnd(range, height), height);
    sheet::Worksheet& sheet = reportSheet("CopyTemplateRange");
    const auto colon = rows.find(':');
    const int first = std::stoi(rows.substr(0, colon));
    const int last = colon == std::string::npos ? first : std::stoi(rows.substr(colon + 1));
    const int at = GetRangeFirstRow(range);
    // The source row numbers are used unchanged after this insertion, so the source rows must lie
    // above the insertion point.
    sheet.insertRows(at, last - first + 1);
    sheet.copyRows(first, last, sheet, at);
}

// Writes parser item i into column firstColumn + i of every row in the range, asking the item for
// its value again on each row. The range must be exactly as wide as the parser's item count,
// otherwise an InternalError is thrown before any cell is written.
void TEXLBaseReportDM::SetCellsOfParser(const std::string& range, TMyCellsParser& parser) {
    sheet::Worksheet& report = reportSheet("SetCellsOfParser");
    sheet::Worksheet* templ = EXLReport()->TemplateSheet();
    const int firstRow = GetRangeFirstRow(range), lastRow = GetRangeLastRow(range);
    const int firstColumn = GetRangeFirstColumnIndex(range);
    const int columns = GetRangeLastColumnIndex(range) - firstColumn + 1;
    if (columns != parser.Count())
        throw core::InternalError(
            "TEXLBaseReportDM.SetCellsOfParser",
            "CellsCount in ARange and ItemCount in ACellsParser is not equally\r\nARange = " +
                range + " Columns.Count = " + std::to_string(columns) +
                "\r\nACellsParser.ColumnsCount = " + std::to_string(parser.Count()) + "\r\n");
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int i = 0; i < parser.Count(); ++i) {
            const std::optional<core::Variant> value = parser.Item(i).GetValue();
            // An item without a value leaves its cell alone, so content copied from the template
            // block survives.
            if (!value) continue;
            if (templ) templ->setVariant(row, firstColumn + i, *value);
            report.setVariant(row, firstColumn + i, *value);
        }
    }
}

void TEXLBaseReportDM::CopyBlockBorders(const std::string& block, bool autoFitRows) {
    sheet::Worksheet& sheet = reportSheet("CopyBlockBorders");
    if (autoFitRows) AutoFitEntireRow(sheet, block);
    const sheet::Range r = sheet::Range::parse(block);
    // Both edges are read from the first row before any border is set: for A5:C10 the left edge of
    // A5 becomes the top line of A5:C5, and the right edge of C5 the bottom line of A10:C10.
    const sheet::BorderEdge left = sheet.format(r.firstRow, r.firstColumn).border.left;
    const sheet::BorderEdge right = sheet.format(r.firstRow, r.lastColumn).border.right;
    sheet.setBorder({r.firstRow, r.firstColumn, r.firstRow, r.lastColumn},
                    sheet::Worksheet::Edge::Top, left);
    sheet.setBorder({r.lastRow, r.firstColumn, r.lastRow, r.lastColumn},
                    sheet::Worksheet::Edge::Bottom, right);
}

void TEXLBaseReportDM::InsertDataSetRows(data::DataSet& dataSet, const std::string& range,
                                         bool autoFitRows) {
    sheet::Worksheet& sheet = reportSheet("InsertDataSetRows");
    TMyCellsParser parser;
    // The references must be read before fillBlock runs, because filling overwrites them in the
    // block.
    parser.ParseRange(this, sheet, range);
    CopyBlockBorders(fillBlock(*this, sheet, dataSet, range, parser), autoFitRows);
}

// Fills the block like InsertDataSetRows, then sets the number format of the amount cell in each
// filled row, depending on whether the row shows the base item.
void TEXLBaseReportDM::InsertCurrencyRows(data::DataSet& dataSet, const std::string& range,
                                          bool autoFitRows, const std::string& amountField,
                                          const std::string& nameField,
                                          const std::string& baseName) {
    sheet::Worksheet& sheet = reportSheet("InsertCurrencyRows");
    TMyCellsParser parser;
    // Zero means the reference was not found in the block; ParseRangeFind sets the sheet columns
    // where the name and amount stand.
    int nameColumn = 0, amountColumn = 0;
    // The searched text has the form a cell uses, such as "#DS.AMOUNT" when the sign is "#" and
    // the dataset is DS.
    const std::string prefix = std::string(1, parser.FieldSign) + dataSet.name() + ".";
    parser.ParseRangeFind(this, sheet, range, prefix + nameField, prefix + amountField, nameColumn,
                          amountColumn);
    const std::string block = fillBlock(*this, sheet, dataSet, range, parser);
    CopyBlockBorders(block, autoFitRows);
    // The rows are already filled and bordered here; without both fields and both columns they
    // just keep their formats.
    if (amountField.empty() || nameField.empty() || nameColumn == 0 || amountColumn == 0) return;
    for (int row = GetRangeFirstRow(block); row <= GetRangeLastRow(block); ++row) {
        const std::string amountCell = EXLReportGetRange(row, amountColumn);
        // The comparison uses the text the cell shows, so it works only after the block is filled.
        // The base item's row gets the amount format, the others the cost format.
        const bool base = sheet.displayText(row, nameColumn) == baseName;
        SetNumberFormat(amountCell, {}, base ? 1 : 3);
    }
}

// Picks the amount and name fields from the dataset itself. Without an AMOUNT field the rows are
// still inserted, but their formats stay unchanged.
void TEXLBaseReportDM::InsertCurrencyRowsOf(data::DataSet& dataSet, const std::string& range,
                                            bool autoFitRows, const std::string& baseName) {
    InsertCurrencyRows(dataSet, range, autoFitRows, GetAmountFieldName(dataSet),
                       GetNameFieldName(dataSet), baseName);
}

// Chooses per-row amount formats when the dataset has a named record with id 1; otherwise, an
// empty dataset included, the rows are filled plainly.
void TEXLBaseReportDM::InsertDataSet(data::DataSet& dataSet, const std::string& range,
                                     bool autoFitRows) {
    const std::string baseName = GetBaseItemName(dataSet);
    if (!baseName.empty())
        InsertCurrencyRowsOf(dataSet, range, autoFitRows, baseName);
    else
        InsertDataSetRows(dataSet, range, autoFitRows);
}

// Specific names win over the general one: a dataset with both CURRENCY and NAME gives CURRENCY.
std::string TEXLBaseReportDM::GetNameFieldName(const data::DataSet& dataSet) {
    return firstPresent(dataSet, {"SERVICE", "SERVICE_NAME", "NAME_SERVICE", "CURRENCY",
                                  "CURRENCY_NAME", "account_name", "NAME"});
}

// Searched independently of the name field, with service ids ahead of currency ids and the plain
// ID after both.
std::string TEXLBaseReportDM::GetIdFieldName(const data::DataSet& dataSet) {
    return firstPresent(
        dataSet, {"SERVICE_ID", "ID_SERVICE", "ID_CURRENCY", "CURRENCY_ID", "ID", "id_account"});
}

std::string TEXLBaseReportDM::GetAmountFieldName(const data::DataSet& dataSet) {
    return dataSet.findField("AMOUNT") ? "AMOUNT" : "";
}

// The name of the base item (id 1: the main currency or money) of a currency or service table.
std::string TEXLBaseReportDM::GetBaseItemName(data::DataSet& dataSet) {
    const std::string nameField = GetNameFieldName(dataSet);
    const std::string idField = GetIdFieldName(dataSet);
    // Leaving here, before the controls are disabled, means this path has nothing to restore.
    if (nameField.empty() || idField.empty() || dataSet.isEmpty()) return {};
    // The search moves the cursor, so the caller's record is kept and returned to afterwards, or
    // the first record is taken if the bookmark is no longer valid.
    const data::Bookmark kept = dataSet.bookmark();
    dataSet.disableControls();
    std::string name;
    // When no record has id 1 the name stays empty, which InsertDataSet takes as having no base
    // item.
    if (dataSet.locate(idField, {core::Variant(std::int64_t(1))}))
        name = dataSet.fieldByName(nameField).asString();
    if (dataSet.bookmarkValid(kept))
        dataSet.gotoBookmark(kept);
    else
        dataSet.first();
    dataSet.enableControls();
    return name;
}

}  // namespace reportengine
