#pragma once

#include "sheet/CellRef.h"
#include "sheet/sheet_export.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sheet {

// What a structural edit does to one axis of a sheet: rows (or columns) [at, at + count) are
// inserted or deleted. For an edit of cells with shift, only references that lie within the
// cross span (the columns of a shift down, the rows of a shift right) move.
struct SHEET_EXPORT SheetEdit {
    enum class Axis { Rows, Columns };
    Axis axis = Axis::Rows;
    bool insert = true;
    int at = 1;
    int count = 1;
    int crossFirst = 1;
    int crossLast = kMaxColumns;  // kMaxRows for an edit of columns
};

// Moves the span [first, last] of one axis through an edit of that axis; false when the span
// is deleted or pushed off the sheet.
SHEET_EXPORT bool mapEditSpan(int& first, int& last, const SheetEdit& edit);

// Whole rows (or columns) deleted in several places at once: the runs [at, at + count), by
// ascending `at`, apart from each other, numbered as before any of them goes. Everything moves
// as it would through each run deleted in turn, the last first.
struct SHEET_EXPORT SheetDeletions {
    SheetEdit::Axis axis = SheetEdit::Axis::Rows;
    std::vector<std::pair<int, int>> runs;  // (at, count)
};

// The span [first, last] through the deletions; false when it is deleted.
SHEET_EXPORT bool mapDeletedSpan(int& first, int& last, const SheetDeletions& deletions);

// Formulas here are English, with "," between arguments and without the leading "=", as the
// package stores them. References are A1 references, ranges, whole rows and columns, with or
// without a sheet name ("Sheet1!A1", "'My sheet'!$B$2:C9").

// Throws core::Error (Format) "Formula does not parse: ..." for an unbalanced bracket or quote,
// a dangling operator or a stray character.
SHEET_EXPORT void checkFormula(std::string_view formula);

// The formula as it becomes when its cell is copied `rows` down and `columns` right: relative
// references move, absolute ones stay, those pushed off the sheet become #REF!.
SHEET_EXPORT std::string offsetFormula(std::string_view formula, int rows, int columns);

// Applies a structural edit of sheet `editedSheet` to a formula that lives on `formulaSheet`
// (references without a sheet name point to formulaSheet). References into deleted cells
// become #REF!.
SHEET_EXPORT std::string adjustFormula(std::string_view formula, std::string_view formulaSheet,
                                       std::string_view editedSheet, const SheetEdit& edit);
SHEET_EXPORT std::string adjustFormula(std::string_view formula, std::string_view formulaSheet,
                                       std::string_view editedSheet,
                                       const SheetDeletions& deletions);

// Whether the edit can change the formula at all: an edit of rows moves no reference whose
// rows all lie above the first row it moves, so a formula none of whose numbers reaches that
// row keeps its text (and adjustFormula returns it as it is). Always true for columns.
SHEET_EXPORT bool editMayChange(std::string_view formula, const SheetEdit& edit);
SHEET_EXPORT bool editMayChange(std::string_view formula, const SheetDeletions& deletions);

// Sheet names in references: a rename follows, a deleted sheet's references become #REF!.
SHEET_EXPORT std::string renameSheetInFormula(std::string_view formula, std::string_view oldName,
                                              std::string_view newName);
SHEET_EXPORT std::string removeSheetFromFormula(std::string_view formula, std::string_view sheetName);

// Conversion between A1 and R1C1 notation for a formula in cell (row, column):
// "SUM(A1:A3)" in B4 is "SUM(R[-3]C[-1]:R[-1]C[-1])".
SHEET_EXPORT std::string formulaToR1C1(std::string_view formula, int row, int column);
// Throws core::Error (Format) when a reference leaves the sheet.
SHEET_EXPORT std::string formulaFromR1C1(std::string_view formula, int row, int column);

// A sheet name as a reference writes it: quoted when it holds anything but letters, digits
// and "_", or looks like a cell reference.
SHEET_EXPORT std::string quoteSheetName(std::string_view name);

// '0' to '9' only, whatever the locale.
inline bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace sheet
