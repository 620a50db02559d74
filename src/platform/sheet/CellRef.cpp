/*
 * Converts cell addresses and rectangles to A1 text and back. Columns go through columnName and
 * columnNumber, rows through parseRow; CellRef::parse combines the two for one cell, and
 * Range::tryParse builds on it for rectangles. The number parsers report bad text as 0, which is
 * free for that use because rows and columns start at 1. Above them that 0 becomes nullopt, and in
 * Range::parse an exception.
 */
#include "sheet/CellRef.h"

#include "core/Error.h"

#include <algorithm>

namespace sheet {

std::string columnName(int column) {
    if (column < 1 || column > kMaxColumns)
        throw core::Error(core::ErrorCategory::Input,
                          "Column number out of range: " + std::to_string(column));
    std::string letters;
    // Letters have no zero digit, so 1 is subtracted before each division. The last letter comes
    // out first: 28 gives rest 1, "B", then column 1 gives "A", so "AB".
    while (column > 0) {
        const int rest = (column - 1) % 26;
        letters.insert(letters.begin(), char('A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

int columnNumber(std::string_view letters) {
    if (!letters.empty() && letters.front() == '$') letters.remove_prefix(1);
    // At most three letters keep value within 18278, so it cannot overflow before the limit is
    // checked.
    if (letters.empty() || letters.size() > 3) return 0;
    int value = 0;
    for (char c : letters) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return 0;
        value = value * 26 + (c - 'A' + 1);
    }
    return value <= kMaxColumns ? value : 0;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Parses "[$]digits" into a row number; 0 when the text is not one.
int parseRow(std::string_view text, bool* absolute) {
    *absolute = !text.empty() && text.front() == '$';
    if (*absolute) text.remove_prefix(1);
    // Seven digits are enough for 1048576 and keep the sum far inside int.
    if (text.empty() || text.size() > 7) return 0;
    int row = 0;
    for (char c : text) {
        if (!isDigit(c)) return 0;
        row = row * 10 + (c - '0');
    }
    return row >= 1 && row <= kMaxRows ? row : 0;
}

}  // namespace

std::optional<CellRef> CellRef::parse(std::string_view text) {
    CellRef ref;
    size_t i = 0;
    if (i < text.size() && text[i] == '$') {
        ref.absColumn = true;
        ++i;
    }
    const size_t lettersStart = i;
    while (i < text.size() && isLetter(text[i])) ++i;
    ref.column = columnNumber(text.substr(lettersStart, i - lettersStart));
    if (ref.column == 0) return std::nullopt;
    // The whole remainder goes to parseRow, so trailing characters make the parse fail: "B5x" is
    // no cell.
    ref.row = parseRow(text.substr(i), &ref.absRow);
    if (ref.row == 0) return std::nullopt;
    return ref;
}

std::string CellRef::toString() const {
    std::string out;
    if (absColumn) out += '$';
    out += columnName(column);
    if (absRow) out += '$';
    out += std::to_string(row);
    return out;
}

std::optional<Range> Range::tryParse(std::string_view text) {
    const size_t colon = text.find(':');
    const std::string_view first = text.substr(0, colon);
    const std::string_view last = colon == std::string_view::npos ? first : text.substr(colon + 1);
    Range r;
    auto a = CellRef::parse(first);
    auto b = CellRef::parse(last);
    if (a && b) {
        r = {a->row, a->column, b->row, b->column};
    } else if (colon != std::string_view::npos) {
        // Both ends must be of one kind: "3:B" gives rowB 0 and colA 0, hence nullopt. Range has
        // no place for "$", so the flag is dropped.
        bool abs = false;
        const int rowA = parseRow(first, &abs), rowB = parseRow(last, &abs);
        const int colA = columnNumber(first), colB = columnNumber(last);
        if (rowA && rowB)
            r = rows(rowA, rowB);
        else if (colA && colB)
            r = columns(colA, colB);
        else
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Each axis is ordered by itself, so "B1:A2" becomes rows 1..2 and columns 1..2.
    if (r.firstRow > r.lastRow) std::swap(r.firstRow, r.lastRow);
    if (r.firstColumn > r.lastColumn) std::swap(r.firstColumn, r.lastColumn);
    return r;
}

Range Range::parse(std::string_view text) {
    if (auto r = tryParse(text)) return *r;
    throw core::Error(core::ErrorCategory::Input, "Wrong range: \"" + std::string(text) + "\"");
}

std::string Range::toString() const {
    // The full sheet is both whole rows and whole columns, so it skips both short forms and prints
    // as "A1:XFD1048576".
    if (isWholeRows() && !isWholeColumns())
        return std::to_string(firstRow) + ":" + std::to_string(lastRow);
    if (isWholeColumns() && !isWholeRows())
        return columnName(firstColumn) + ":" + columnName(lastColumn);
    std::string out = columnName(firstColumn) + std::to_string(firstRow);
    if (!isSingleCell()) out += ":" + columnName(lastColumn) + std::to_string(lastRow);
    return out;
}

}  // namespace sheet
