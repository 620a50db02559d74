#pragma once

#include "sheet/CellFormat.h"
#include "sheet/CellRef.h"
#include "sheet/CellValue.h"
#include "sheet/PageSetup.h"
#include "sheet/sheet_export.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class DateTime;
class Variant;
struct FormatSettings;
}  // namespace core

namespace sheet {

class Workbook;
class FunctionNames;
struct TypedInput;
namespace detail {
struct CellData;
struct WorksheetData;
}  // namespace detail

enum class Visibility { Visible, Hidden, VeryHidden };
enum class ShiftDirection { Down, Right, Up, Left };

// A band of template rows and where a report wrote it: `rows` holds where each copy's first row
// went, in order, each copy `columns` to the right of the template.
struct BandCopies {
    int top = 0, bottom = 0;
    std::vector<int> rows;
    int columns = 0;
};

// One worksheet of a Workbook: cells with values, formulas and formats, merges, row heights and
// column widths, page setup and page breaks, and the structural edits that move all of these
// as the spreadsheet program does. Rows and columns are 1-based. A sheet belongs to its
// workbook; references to it stay valid until the sheet is deleted.
//
//   auto& ws = book.addSheet("Report");
//   ws.setText(1, 1, "Client");
//   ws.setNumber(2, 1, 12.5, book.addFormat(amountFormat));
//   ws.setFormula(3, 1, "SUM(A2:A2)");
//   ws.insertRows(2, 3);              // the formula becomes SUM(A5:A5)
class SHEET_EXPORT Worksheet {
public:
    ~Worksheet();
    Worksheet(const Worksheet&) = delete;
    Worksheet& operator=(const Worksheet&) = delete;

    Workbook& workbook() const;
    const std::string& name() const;
    // Renames; formulas, defined names and the formulas of kept parts (conditional formats,
    // validations, hyperlinks, charts) that refer to the old name follow, broken ones too.
    // Throws core::Error (Input) for an invalid or duplicate name.
    void setName(const std::string& name);
    Visibility visibility() const;
    void setVisibility(Visibility v);
    bool isHidden() const { return visibility() != Visibility::Visible; }
    int index() const;  // position in the workbook, from 0

    // --- values -------------------------------------------------------------------------
    CellType type(int row, int column) const;
    // The cell's value; for a formula its cached result (empty when none is known).
    CellValue value(int row, int column) const;
    // The value as the system's variant: dates (numbers in a date format) as core::DateTime,
    // empty cells as null.
    core::Variant variant(int row, int column) const;
    // The formula without "=" ("SUM(A1:A3)"), empty when the cell holds none.
    std::string formula(int row, int column) const;
    std::string formulaR1C1(int row, int column) const;
    // The text a person sees in the cell, approximately (number formats are applied for the
    // common cases: decimals, thousands, percent, dates).
    std::string displayText(int row, int column) const;
    // The same, with a date or time as its format names it ("12.02.2024 11:30", "12-Feb-24"),
    // as a spreadsheet program prints it: what auto-fit makes room for.
    std::string printedText(int row, int column) const;
    std::optional<core::DateTime> dateTime(int row, int column) const;

    // Setters keep the cell's format; `style` other than nullopt replaces it.
    void setValue(int row, int column, const CellValue& value, std::optional<StyleId> style = {});
    void setNumber(int row, int column, double value, std::optional<StyleId> style = {});
    // An empty text leaves the cell blank: a spreadsheet program counts no value there (COUNTA,
    // ISBLANK), as it does in a cell where nothing was typed.
    void setText(int row, int column, std::string_view text, std::optional<StyleId> style = {});
    // A text in runs, each in its own font or the cell's; the cell's value is their characters
    // joined. richText is empty for a cell that holds plain text or none.
    void setRichText(int row, int column, const std::vector<TextRun>& runs, std::optional<StyleId> style = {});
    std::vector<TextRun> richText(int row, int column) const;
    void setBoolean(int row, int column, bool value, std::optional<StyleId> style = {});
    void setError(int row, int column, std::string_view code);
    // A date as its serial; a cell that has no date format gets the short date format.
    void setDate(int row, int column, const core::DateTime& value, std::optional<StyleId> style = {});
    // An English formula with "," separators, with or without the leading "=". Throws
    // core::Error (Format) when it does not parse.
    void setFormula(int row, int column, std::string_view formula, const CellValue& cached = {});
    // A formula known to parse: made by the caller in the form the sheet stores (the report
    // engine's totals) or the English text typeLocalInput gave. Stored without parsing it again,
    // with its value when the caller knows it.
    void setWellFormedFormula(int row, int column, std::string_view formula,
                              const CellValue& cached = {});
    void setFormulaR1C1(int row, int column, std::string_view formula);
    // An array formula over `range`: its text sits in the top-left cell, and every cell of the
    // range shows one of its results (computed by the spreadsheet program). Throws as setFormula.
    void setArrayFormula(const Range& range, std::string_view formula);
    // The range of the array formula that fills the cell; nullopt when none does.
    std::optional<Range> arrayFormulaRange(int row, int column) const;
    // Types a text as a person would in a spreadsheet program working under `fs`: a number,
    // date, Boolean, formula (local function names and separators) or text; in a cell formatted
    // as text ("@") always text. Empty text empties the cell's value. Throws core::Error
    // (Format) for a formula that does not parse.
    void setFormulaLocal(int row, int column, std::string_view text, const core::FormatSettings& fs);
    void setFormulaLocal(int row, int column, std::string_view text, const core::FormatSettings& fs,
                         const FunctionNames& names);
    // What setFormulaLocal writes for `text` once typed: `typed` is typeLocalInput of the text
    // under the same settings and names, done beforehand (on another thread, or once for a
    // text written many times).
    void setTypedLocal(int row, int column, std::string_view text, const TypedInput& typed);
    // A variant: null leaves the cell unchanged, texts are stored as texts, DateTime as dates.
    void setVariant(int row, int column, const core::Variant& value);
    // Room for `count` cells in the row at once, for a writer about to fill it.
    void reserveCells(int row, int count);

    // --- formats ------------------------------------------------------------------------
    StyleId style(int row, int column) const;
    const CellFormat& format(int row, int column) const;
    void setStyle(int row, int column, StyleId style);
    void setStyle(const Range& range, StyleId style);
    // Changes every cell of the range by `change` (cells sharing a format share the result).
    void updateFormat(const Range& range, const std::function<void(CellFormat&)>& change);
    void setNumberFormat(const Range& range, const std::string& code);
    // Edges of the range's outline: Left/Top/Right/Bottom. Inside edges between its cells:
    // InsideVertical/InsideHorizontal. All sets every edge of every cell.
    enum class Edge { Left, Top, Right, Bottom, InsideVertical, InsideHorizontal, All };
    void setBorder(const Range& range, Edge edge, const BorderEdge& line);

    // --- geometry -----------------------------------------------------------------------
    // The smallest range holding every cell with a value or a non-default format; nullopt for an
    // empty sheet.
    std::optional<Range> usedRange() const;
    int lastRow() const;  // 0 for an empty sheet

    // Heights in points, widths in characters of the default font. A height or width of 0
    // hides the row or column; -1 (the getter's "not set") means the sheet's default.
    double rowHeight(int row) const;   // the effective height: the default when not set
    void setRowHeight(int row, double points);
    bool isRowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    double columnWidth(int column) const;
    void setColumnWidth(int column, double width);
    bool isColumnHidden(int column) const;
    void setColumnHidden(int column, bool hidden);
    // Grouping depth of a row or column (0: not grouped; at most 7).
    int rowOutlineLevel(int row) const;
    void setRowOutlineLevel(int row, int level);
    int columnOutlineLevel(int column) const;
    void setColumnOutlineLevel(int column, int level);
    double defaultRowHeight() const;
    double defaultColumnWidth() const;
    void setDefaultColumnWidth(double width);

    // --- merges -------------------------------------------------------------------------
    // Throws core::Error (Input) when the range overlaps another merge partly; merges inside the
    // range are absorbed.
    void merge(const Range& range);
    void unmerge(const Range& range);  // removes every merge that intersects the range
    std::optional<Range> mergeAt(int row, int column) const;
    // The merge holding the cell, or the cell itself.
    Range mergeArea(int row, int column) const;
    const std::vector<Range>& merges() const;

    // --- structural edits: formulas, merges, formats, sizes, breaks and names follow ------
    void insertRows(int row, int count = 1);
    void deleteRows(int row, int count = 1);
    // Deletes `rows` (in any order, a row named twice going once) as deleting them one by one,
    // the last first, would, but adjusting each formula of the workbook once: a report that
    // deletes thousands of rows takes one edit, not thousands.
    void deleteRowSet(std::vector<int> rows);
    void insertColumns(int column, int count = 1);
    void deleteColumns(int column, int count = 1);
    // Inserts blank cells in the place of `range`, shifting the cells there Down or Right.
    void insertCells(const Range& range, ShiftDirection shift);
    // Deletes the cells of `range`, shifting the cells beyond them Up or Left.
    void deleteCells(const Range& range, ShiftDirection shift);
    // Copies values, formulas (relative references moved), formats and merges of `source` to the
    // rectangle whose top-left cell is (row, column) of `target` (this sheet or another of any
    // workbook). Copying whole rows also copies their heights.
    void copyRange(const Range& source, Worksheet& target, int row, int column) const;
    void copyRows(int firstRow, int lastRow, Worksheet& target, int targetRow) const;
    // Gives `target` the column properties of this sheet (widths, hidden states, formats,
    // outline levels) in place of its own.
    void copyColumnsTo(Worksheet& target) const;
    // The conditional formats, data validations, hyperlinks and comments that lie within
    // `source` given to `target` at each of `rows` (where a copy of source's first row went),
    // `columns` to the right: a conditional format or validation once over all its copies, a
    // hyperlink or comment per copy (a comment with its drawn box, replacing the target's comment
    // of that cell). Comments go only to a sheet that has comments of its own.
    void copyBoundFormats(const Range& source, Worksheet& target, const std::vector<int>& rows,
                          int columns) const;
    // Removes the conditional formats, data validations, hyperlinks and comments that lie within
    // `area`.
    void removeBoundFormats(const Range& area);
    // Places this report sheet's conditional formats, data validations and hyperlinks that were
    // on the template rows of `bands` and between them (not within one band: copyBoundFormats
    // copies those) over what the bands became: a range's top row goes with the first copy of
    // its band, its bottom row with the last, so a range over header, data and summary spans
    // them all. One that keeps no row of a written band is removed, and so is a comment on a
    // cell outside every written band: the report has none of its cells.
    void placeBoundFormats(const std::vector<BandCopies>& bands);
    void clearContents(const Range& range);
    void clearFormats(const Range& range);
    void clear(const Range& range);  // contents, formats and merges
    // Heights, hidden state and outline levels of the rows back to the sheet's defaults.
    void clearRowProperties(int firstRow, int lastRow);

    // --- printing -----------------------------------------------------------------------
    PageSetup& pageSetup();
    const PageSetup& pageSetup() const;
    HeaderFooter& headerFooter();
    const HeaderFooter& headerFooter() const;
    // Horizontal page breaks, each given as the first row of a new page, in ascending order.
    const std::vector<int>& rowBreaks() const;
    void addRowBreak(int beforeRow);
    void removeRowBreak(int beforeRow);
    const std::vector<int>& columnBreaks() const;
    void addColumnBreak(int beforeColumn);

    // --- auto-fit (approximate font metrics) ----------------------------------------------
    void autoFitColumn(int column);
    void autoFitRow(int row);
    // The height the row needs for a merged cell with wrapped text: the merged width is the sum
    // of the widths of its columns.
    void autoFitMergedRowHeight(int row, int column);
    // Widens every column in which a number (a value or a formula's result, in the cell's
    // number format and font) is wider than the column, so that no spreadsheet program shows
    // it as "###". Columns are never narrowed; hidden columns and numbers in merged cells are
    // left as they are.
    void widenColumnsForNumbers();

    detail::WorksheetData& data() { return *d_; }
    const detail::WorksheetData& data() const { return *d_; }

private:
    // displayText and printedText: a date or time as its format names it, or approximately.
    std::string cellText(int row, int column, bool datesAsPrinted) const;
    // The same of a cell in hand, so that a pass over the rows reads none of them again.
    CellValue valueOf(const detail::CellData& cell) const;
    std::string cellText(const detail::CellData& cell, bool datesAsPrinted) const;
    friend class Workbook;
    Worksheet(Workbook& book, std::string name);
    void storeFormula(int row, int column, std::string_view formula, const CellValue& cached);
    std::unique_ptr<detail::WorksheetData> d_;
};

}  // namespace sheet
