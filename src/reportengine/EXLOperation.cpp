/*
 * Works on range texts such as "B5:H7" and applies them to a worksheet. The row-changing routines
 * split a text into its two corner cells, alter a row number and join the corners again, while the
 * sheet operations parse the text into a numeric range through rangeOf first. Separate helpers
 * step a cursor through a range, spread long cell texts over several rows and keep texts by key.
 * Apart from the sheet, the cursors and the list, nothing is kept between calls.
 */
#include "reportengine/EXLOperation.h"

#include "reportengine/EXLReportError.h"
#include "reportengine/EXLReportProc.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "core/Error.h"
#include "core/Variant.h"

#include <algorithm>

namespace reportengine {

using sheet::CellType;
using sheet::Range;
using sheet::Worksheet;

namespace {

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLetter(char c) {
    return isUpper(c) || (c >= 'a' && c <= 'z');
}

std::string firstCellText(std::string_view range) { return EXLReportGetRangeFirst(range); }

// A text without a colon is a single cell and so its own last corner: "B5" gives "B5".
std::string lastCellText(std::string_view range) {
    const size_t colon = range.find(':');
    return std::string(colon == std::string_view::npos ? range : range.substr(colon + 1, 100));
}

std::string joinRange(const TCellRange& a, const TCellRange& b) { return CellRangeToStr(a) + ":" + CellRangeToStr(b); }

Range rangeOf(std::string_view text) {
    auto r = Range::tryParse(text);
    if (!r) throw EEXLReportError("Wrong range: \"" + std::string(text) + "\". ");
    return *r;
}

}  // namespace

// Whatever follows the leading letters is ignored, so a full cell address works too: "$AB12" looks
// up "AB". Lower-case letters are accepted here, unlike in StrToCellRange.
int ConvertStrColumn(std::string_view column) {
    std::string_view letters = column;
    if (letters.starts_with('$')) letters.remove_prefix(1);
    if (letters.empty())
        throw core::InternalError("ConvertStrColumn", "ARange='" + std::string(column) + "'");
    size_t end = 0;
    while (end < letters.size() && end < 3 && isLetter(letters[end])) ++end;
    if (end == 0)
        throw core::InternalError("ConvertStrColumn", "(Length(S) = 0) or not (S[1] in ['A'..'Z'])");
    return sheet::columnNumber(letters.substr(0, end));
}

std::string ConvertColumnToStr(int column) {
    return sheet::columnName(column);
}

void StrToCellRange(std::string_view cell, TCellRange& out) {
    size_t i = 0;
    while (i < cell.size() && isUpper(cell[i])) ++i;
    // Only capitals count as the column: "B12" gives "B" and 12, while "b12" leaves the column
    // empty and fails on the row. The column is stored before the row is parsed, so `out` may be
    // partly changed when this throws.
    out.Column = std::string(cell.substr(0, i));
    const std::string rest(cell.substr(i, 100));
    try {
        size_t used = 0;
        out.Row = std::stoi(rest, &used);
        // std::stoi stops quietly at the first non-digit, so without this comparison "12x" would
        // pass as row 12.
        if (used != rest.size()) throw std::invalid_argument(rest);
    } catch (const std::exception&) {
        throw core::Error(core::ErrorCategory::Input, "'" + rest + "' is not a valid integer value");
    }
}

std::string CellRangeToStr(const TCellRange& cell) { return cell.Column + std::to_string(cell.Row); }

// The row is clamped at 1: "B5" moved by -10 gives "B1".
std::string OffsetCellRange(const TCellRange& cell, int rows) {
    return CellRangeToStr({cell.Column, std::max(1, cell.Row + rows)});
}

void GetFirstCell(std::string_view range, TCellRange& out) { StrToCellRange(firstCellText(range), out); }
void GetLastCell(std::string_view range, TCellRange& out) { StrToCellRange(lastCellText(range), out); }

namespace {

// The range rebuilt from its two corners after `change` has moved their rows.
template <typename Change>
std::string withCornerRows(std::string_view range, Change change) {
    // The columns stay as they are and the result has both corners even for a single cell:
    // ShiftRangeEnd("B5", 2) gives "B5:B7".
    TCellRange first, last;
    GetFirstCell(range, first);
    GetLastCell(range, last);
    change(first.Row, last.Row);
    return joinRange(first, last);
}

}  // namespace

std::string ShiftRangeStart(std::string_view range, int rows) {
    return withCornerRows(range, [rows](int& first, int&) { first = std::max(1, first + rows); });
}

std::string ShiftRangeEnd(std::string_view range, int rows) {
    return withCornerRows(range, [rows](int&, int& last) { last = std::max(1, last + rows); });
}

// Takes the row as given, without the lower limit of 1 that the shifts apply.
std::string SetRangeStartRow(std::string_view range, int row) {
    return withCornerRows(range, [row](int& first, int&) { first = row; });
}

std::string SetRangeEndRow(std::string_view range, int row) {
    return withCornerRows(range, [row](int&, int& last) { last = row; });
}

int GetRangeFirstRow(std::string_view range) { return EXLReportGetRangeRow(EXLReportGetRangeFirst(range)); }
int GetRangeLastRow(std::string_view range) { return EXLReportGetRangeRow(EXLReportGetRangeLast(range)); }
// Both end rows count: "B5:H7" has 7 - 5 + 1 = 3 rows.
int GetRangeRowCount(std::string_view range) { return GetRangeLastRow(range) - GetRangeFirstRow(range) + 1; }
int GetRangeFirstColumnIndex(std::string_view range) { return EXLReportGetRangeColumn(EXLReportGetRangeFirst(range)); }
int GetRangeLastColumnIndex(std::string_view range) { return EXLReportGetRangeColumn(EXLReportGetRangeLast(range)); }
std::string GetRangeFirstColumn(std::string_view range) { return ConvertColumnToStr(GetRangeFirstColumnIndex(range)); }
std::string GetRangeLastColumn(std::string_view range) { return ConvertColumnToStr(GetRangeLastColumnIndex(range)); }

// The pairs are crossed: `b` belongs to `first` and `a` to `second`. A zero means that number is
// not tested, so CellMatches(3, 9, 0, 3) is true whatever `second` is.
bool CellMatches(int first, int second, std::uint8_t a, std::uint8_t b) {
    if (a && b) return b == first && a == second;
    if (b) return b == first;
    if (a) return a == second;
    return false;
}

// The caller starts on the first cell and handles it before stepping, as the step only moves on.
// With columns 2 to 3 and rows 5 to 6, column 3 of row 5 is followed by column 2 of row 6; at
// column 3 of row 6 the result is false and the cursor stays there.
bool StepCellRowMajor(int& column, int& row, int firstColumn, int lastRow, int lastColumn) {
    if (column >= lastColumn) {
        if (row >= lastRow) return false;
        column = firstColumn;
        ++row;
        return true;
    }
    ++column;
    return true;
}

// The same walk with the roles swapped: down to lastRow, then to firstRow of the next column.
bool StepCellColumnMajor(int& column, int& row, int firstRow, int lastRow, int lastColumn) {
    if (row >= lastRow) {
        if (column >= lastColumn) return false;
        ++column;
        row = firstRow;
        return true;
    }
    ++row;
    return true;
}

void AutoFitEntireColumn(Worksheet& sheet, std::string_view range) {
    const Range r = rangeOf(range);
    for (int c = r.firstColumn; c <= r.lastColumn; ++c) sheet.autoFitColumn(c);
}

void AutoFitEntireRow(Worksheet& sheet, std::string_view range) {
    const Range r = rangeOf(range);
    for (int row = r.firstRow; row <= r.lastRow; ++row) sheet.autoFitRow(row);
}

// The range's columns play no part: "B5:H7" deletes rows 5 to 7 across the whole sheet.
void DeleteEntireRow(Worksheet& sheet, std::string_view range) {
    const Range r = rangeOf(range);
    sheet.deleteRows(r.firstRow, r.rowCount());
}

void DeleteEntireColumn(Worksheet& sheet, std::string_view range) {
    const Range r = rangeOf(range);
    sheet.deleteColumns(r.firstColumn, r.columnCount());
}

void SetRangeValue(Worksheet& sheet, std::string_view range, const core::Variant& value) {
    // Tested before the range is parsed, so a null value with a wrong range text returns without
    // an error.
    if (value.isNull()) return;
    const Range r = rangeOf(range);
    for (int row = r.firstRow; row <= r.lastRow; ++row)
        for (int c = r.firstColumn; c <= r.lastColumn; ++c) sheet.setVariant(row, c, value);
}

void SetRangeValueLines(Worksheet& sheet, std::string_view range, std::vector<core::Variant> values) {
    std::string whole;
    for (size_t i = 0; i < values.size(); ++i) whole += (i ? "\n" : "") + values[i].toString();
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t nl = whole.find('\n', start);
        lines.push_back(whole.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    std::string result;
    for (size_t i = 0; i < values.size(); ++i) {
        // Line i of the joined text stands in for an empty element i. It differs from the element
        // only when an earlier one contains line feeds: for "a\nb", "" and "c" the lines are "a",
        // "b", "" and "c", so the second element becomes "b".
        if (values[i].isNull() || (values[i].type() == core::VariantType::Text && values[i].toString().empty()))
            values[i] = i < lines.size() ? core::Variant(lines[i]) : core::Variant();
        result += values[i].toString() + "\n";
    }
    if (result.size() > 1) result.pop_back();
    SetRangeValue(sheet, range, core::Variant(result));
}

void AutoFitMergedRowHeight(Worksheet& sheet, std::string_view column, std::string_view row) {
    const int r = EXLReportGetRangeRow(std::string(row) + "");
    sheet.autoFitMergedRowHeight(r, ConvertStrColumn(column));
}

void SplitLongCellText(Worksheet& sheet, std::string_view column, std::string_view rowText, bool autoFit, int& addedRows) {
    const int col = ConvertStrColumn(column);
    const int row = EXLReportGetRangeRow(rowText);
    const std::string text = sheet.value(row, col).type() == CellType::Empty ? std::string() : sheet.displayText(row, col);
    // Characters, not bytes: the limit is the spreadsheet's characters.
    std::vector<std::string> chars;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte of a UTF-8 sequence gives its length; a Cyrillic letter, for example,
        // starts with 0xD0 or 0xD1 and takes 2 bytes. Cutting between whole sequences keeps each
        // piece valid.
        const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        chars.push_back(text.substr(i, len));
        i += len;
    }
    if (chars.size() <= 1024) {
        if (autoFit) sheet.autoFitMergedRowHeight(row, col);
        return;
    }
    const Range area = sheet.mergeArea(row, col);
    // Counts from `col`, so the cell passed in has to be the leftmost of its merged area.
    const int lastColumn = area.isSingleCell() ? col : col + area.columnCount() - 1;
    std::vector<std::string> chunks;
    size_t pos = 0;
    while (pos < chars.size()) {
        size_t n = std::min<size_t>(1024, chars.size() - pos);
        // Only a full window is cut at a comma, and the comma stays with the piece before it. A
        // text of 1500 characters whose last comma is the 1000th gives pieces of 1000 and 500;
        // without a comma they are 1024 and 476.
        if (n == 1024) {
            for (size_t k = n; k > 0; --k)
                if (chars[pos + k - 1] == ",") { n = k; break; }
        }
        std::string piece;
        for (size_t k = 0; k < n; ++k) piece += chars[pos + k];
        chunks.push_back(piece);
        pos += n;
    }
    for (size_t i = 1; i < chunks.size(); ++i) {
        // Each new row goes directly below the cell and pushes the earlier ones down. They are
        // still blank and merged alike, so the order does not matter until the texts are written.
        sheet.insertRows(row + 1, 1);
        if (lastColumn != col) sheet.merge({row + 1, col, row + 1, lastColumn});
    }
    for (size_t i = 0; i < chunks.size(); ++i) {
        // The first piece replaces the long text in the original cell. The height is fitted after
        // the text is set, since it depends on it.
        sheet.setText(row + int(i), col, chunks[i]);
        if (autoFit) sheet.autoFitMergedRowHeight(row + int(i), col);
    }
    // Added to the caller's count, not assigned, so one variable can sum the rows of several
    // cells.
    if (chunks.size() > 1) addedRows += int(chunks.size()) - 1;
}

// Returns the position of the new record, 0 for the first. A key already present is not replaced.
std::int64_t TCellValueList::Add(const std::string& text, std::int64_t key) {
    records_.emplace_back(key, text);
    return Count() - 1;
}

bool TCellValueList::Find(std::int64_t key, std::string& text) const {
    // Cleared first, so a failed search leaves an empty text and not the previous one. Among
    // records with the same key the earliest wins.
    text.clear();
    for (const auto& [k, t] : records_)
        if (k == key) {
            text = t;
            return true;
        }
    return false;
}

}  // namespace reportengine
