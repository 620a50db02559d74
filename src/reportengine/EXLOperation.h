#pragma once

#include "reportengine/reportengine_export.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class Variant;
}
namespace sheet {
class Worksheet;
}

namespace reportengine {

// Range-text routines of the report data modules, by the names the reports call. Range texts
// are the plain form "B5:H7"; every conversion goes through the spreadsheet layer's cell
// addresses (sheet/CellRef.h).

// One cell: column letters and row.
struct REPORTENGINE_EXPORT TCellRange {
    std::string Column;
    int Row = 0;
    bool operator==(const TCellRange&) const = default;
};

// Column number of letters (a leading "$" skipped, up to three letters). Throws
// core::InternalError for an empty text or one that does not begin with a letter.
REPORTENGINE_EXPORT int ConvertStrColumn(std::string_view column);
REPORTENGINE_EXPORT std::string ConvertColumnToStr(int column);
// Throws core::Error (Input) when the row part is no number.
REPORTENGINE_EXPORT void StrToCellRange(std::string_view cell, TCellRange& out);
REPORTENGINE_EXPORT std::string CellRangeToStr(const TCellRange& cell);
REPORTENGINE_EXPORT std::string OffsetCellRange(const TCellRange& cell,
                                                int rows);  // never above row 1
REPORTENGINE_EXPORT void GetFirstCell(std::string_view range, TCellRange& out);
REPORTENGINE_EXPORT void GetLastCell(std::string_view range, TCellRange& out);
REPORTENGINE_EXPORT std::string ShiftRangeStart(std::string_view range, int rows);
REPORTENGINE_EXPORT std::string ShiftRangeEnd(std::string_view range, int rows);
REPORTENGINE_EXPORT std::string SetRangeStartRow(std::string_view range, int row);
REPORTENGINE_EXPORT std::string SetRangeEndRow(std::string_view range, int row);
REPORTENGINE_EXPORT int GetRangeRowCount(std::string_view range);
REPORTENGINE_EXPORT int GetRangeFirstRow(std::string_view range);
REPORTENGINE_EXPORT int GetRangeLastRow(std::string_view range);
REPORTENGINE_EXPORT int GetRangeFirstColumnIndex(std::string_view range);
REPORTENGINE_EXPORT int GetRangeLastColumnIndex(std::string_view range);
REPORTENGINE_EXPORT std::string GetRangeFirstColumn(std::string_view range);
REPORTENGINE_EXPORT std::string GetRangeLastColumn(std::string_view range);
// A and B both non-zero: B equals `first` and A `second`; only one non-zero: that one equals
// its number; both zero: false.
REPORTENGINE_EXPORT bool CellMatches(int first, int second, std::uint8_t a, std::uint8_t b);
// Steps a cursor through a range row by row (or column by column); false at the last cell.
REPORTENGINE_EXPORT bool StepCellRowMajor(int& column, int& row, int firstColumn, int lastRow,
                                          int lastColumn);
REPORTENGINE_EXPORT bool StepCellColumnMajor(int& column, int& row, int firstRow, int lastRow,
                                             int lastColumn);

// Operations on a sheet; a range text that is no range throws EEXLReportError "Wrong range".
REPORTENGINE_EXPORT void AutoFitEntireColumn(sheet::Worksheet& sheet, std::string_view range);
REPORTENGINE_EXPORT void AutoFitEntireRow(sheet::Worksheet& sheet, std::string_view range);
REPORTENGINE_EXPORT void DeleteEntireRow(sheet::Worksheet& sheet, std::string_view range);
REPORTENGINE_EXPORT void DeleteEntireColumn(sheet::Worksheet& sheet, std::string_view range);
// Writes the value into every cell of the range; a null value writes nothing.
REPORTENGINE_EXPORT void SetRangeValue(sheet::Worksheet& sheet, std::string_view range,
                                       const core::Variant& value);
// Writes the elements' texts joined by line feeds; empty elements are taken from the lines of
// the whole list's text.
REPORTENGINE_EXPORT void SetRangeValueLines(sheet::Worksheet& sheet, std::string_view range,
                                            std::vector<core::Variant> values);
// Fits the row of a merged cell with wrapped text (column letters, row text "12").
REPORTENGINE_EXPORT void AutoFitMergedRowHeight(sheet::Worksheet& sheet, std::string_view column,
                                                std::string_view row);
// Splits a cell text longer than 1024 characters into rows inserted below it (pieces cut after
// their last ","), merging them like the cell; adds the inserted rows to addedRows.
REPORTENGINE_EXPORT void SplitLongCellText(sheet::Worksheet& sheet, std::string_view column,
                                           std::string_view row, bool autoFit, int& addedRows);

// The static cell texts of a band, by cell key, in insertion order.
class REPORTENGINE_EXPORT TCellValueList {
public:
    std::int64_t Add(const std::string& text, std::int64_t key);  // the new count minus 1
    bool Find(std::int64_t key, std::string& text) const;         // the first record with the key
    void Clear() { records_.clear(); }
    std::int64_t Count() const { return std::int64_t(records_.size()); }

private:
    std::vector<std::pair<std::int64_t, std::string>> records_;
};

}  // namespace reportengine
