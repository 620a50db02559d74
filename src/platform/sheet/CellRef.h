#pragma once

#include "sheet/sheet_export.h"

#include <optional>
#include <string>
#include <string_view>

namespace sheet {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

// Column letters of a column number: 1 "A", 26 "Z", 27 "AA", 16384 "XFD". Throws core::Error
// (Input) outside 1..16384.
SHEET_EXPORT std::string columnName(int column);
// Column number of letters (case-insensitive, a leading "$" allowed); 0 when the text is not
// one to three letters or names a column past XFD.
SHEET_EXPORT int columnNumber(std::string_view letters);

// One cell address as A1 text: "B5", "$B$5".
struct SHEET_EXPORT CellRef {
    int row = 1;
    int column = 1;
    bool absRow = false;
    bool absColumn = false;

    static std::optional<CellRef> parse(std::string_view text);
    std::string toString() const;
    bool operator==(const CellRef&) const = default;
};

// A rectangle of cells, 1-based and inclusive. Whole rows ("3:5") and whole columns ("B:D")
// are rectangles that reach the sheet's last column or row.
//
//   auto r = sheet::Range::parse("A5:H7");   // rows 5..7, columns 1..8
//   r.toString();                            // "A5:H7"
struct SHEET_EXPORT Range {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;

    static Range cell(int row, int column) { return {row, column, row, column}; }
    static Range rows(int first, int last) { return {first, 1, last, kMaxColumns}; }
    static Range columns(int first, int last) { return {1, first, kMaxRows, last}; }
    // Accepts "A1", "A1:B2", "$A$1:$B$2", "3:5", "B:D"; the corners may come in any order.
    static std::optional<Range> tryParse(std::string_view text);
    // As tryParse; throws core::Error (Input) "Wrong range: "<text>"".
    static Range parse(std::string_view text);

    int rowCount() const { return lastRow - firstRow + 1; }
    int columnCount() const { return lastColumn - firstColumn + 1; }
    bool isSingleCell() const { return firstRow == lastRow && firstColumn == lastColumn; }
    bool isWholeRows() const { return firstColumn == 1 && lastColumn == kMaxColumns; }
    bool isWholeColumns() const { return firstRow == 1 && lastRow == kMaxRows; }
    bool contains(int row, int column) const {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    bool contains(const Range& other) const {
        return contains(other.firstRow, other.firstColumn) && contains(other.lastRow, other.lastColumn);
    }
    bool intersects(const Range& other) const {
        return firstRow <= other.lastRow && other.firstRow <= lastRow &&
               firstColumn <= other.lastColumn && other.firstColumn <= lastColumn;
    }
    // "A1" for one cell, "A1:B2" otherwise, "3:5" and "B:D" for whole rows and columns.
    std::string toString() const;
    bool operator==(const Range&) const = default;
};

}  // namespace sheet
