// Structural edits of a sheet, made as the spreadsheet program makes them: cells move, and with
// them formulas everywhere in the workbook, merges, page breaks, sizes and defined names.

#include "sheet/Worksheet.h"

#include "sheet/Formula.h"
#include "sheet/SheetData.h"
#include "sheet/Workbook.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <algorithm>

namespace sheet {

using detail::CellData;
using detail::CellKind;
using detail::RowData;
using detail::WorksheetData;

namespace {

// Shifts cells, and everything that points at them, when rows, columns or blocks of cells are
// inserted or deleted, and also copies and clears ranges. The public insert and delete methods
// describe their work as a SheetEdit and pass it to applyEdit, which checks merges before it
// changes the sheet, then moves cells, formulas, merges, array ranges, breaks and print settings.
// deleteRowSet takes its own path, so that many scattered rows cost one pass over the workbook's
// formulas. Both paths number positions through mapIndex, where 0 means gone. Copying takes a
// snapshot of the source before it touches the target.
int axisLimit(const SheetEdit& e) { return e.axis == SheetEdit::Axis::Rows ? kMaxRows : kMaxColumns; }

// Where a row (or column) number goes; 0 when it is deleted or pushed off the sheet.
int mapIndex(int i, const SheetEdit& e) {
    // Inserting 2 at 5 leaves 4 where it is and sends 5 to 7; a number that would pass the axis
    // limit becomes 0. Real rows and columns start at 1, so 0 cannot be mistaken for a position.
    if (e.insert) {
        if (i < e.at) return i;
        return i + e.count <= axisLimit(e) ? i + e.count : 0;
    }
    if (i < e.at) return i;
    // Deleting 2 at 5 gives 0 for 5 and 6, while 7 closes up to 5.
    if (i < e.at + e.count) return 0;
    return i - e.count;
}

// Entire rows shift as blocks inside the row container, which carries their heights and formats
// along. A narrower edit moves single cells and leaves the row properties where they are.
void moveCellsOfRows(WorksheetData& d, const SheetEdit& e) {
    const bool whole = e.crossFirst == 1 && e.crossLast >= kMaxColumns;
    if (whole) {
        // Rows are stored from index 0, so row 5 is index 4. When the edit begins beyond the last
        // stored row there is nothing to shift.
        const size_t at = size_t(e.at - 1);
        if (e.insert) {
            if (at < d.rows.size()) d.rows.insert(at, size_t(e.count));
            // Trimmed after the insertion, so rows pushed past the sheet's end are dropped just as
            // mapIndex would drop them.
            if (d.rows.size() > size_t(kMaxRows)) d.rows.resize(size_t(kMaxRows));
        } else if (at < d.rows.size()) {
            d.rows.erase(at, at + size_t(e.count));
        }
        return;
    }
    // Cells of the cross span move up or down; other columns stay.
    std::vector<std::pair<int, CellData>> moved;
    // The affected cells are first lifted out of every row from the edit down, and only then put
    // back. Writing them straight to their new rows would mix them with cells of the same columns
    // that are still waiting to move.
    d.rows.edit(size_t(e.at - 1), d.rows.size(), [&](size_t i, RowData& rd) {
        auto& cells = rd.cells;
        for (auto it = cells.begin(); it != cells.end();) {
            if (it->column >= e.crossFirst && it->column <= e.crossLast) {
                moved.emplace_back(int(i + 1), *it);
                it = cells.erase(it);
            } else {
                ++it;
            }
        }
    });
    for (auto& [row, cell] : moved) {
        const int to = mapIndex(row, e);
        // Cells of a deleted span, or pushed past the last row, were already taken out of their
        // rows, so skipping them here is what removes them.
        if (to == 0) continue;
        d.rowAt(to).at(cell.column) = cell;
    }
}

// Only the rows of the cross span are visited, and each gets its cell list rebuilt with new column
// numbers. Column widths and formats follow only when the edit covers the full height of the
// sheet, because they belong to the whole column.
void moveCellsOfColumns(WorksheetData& d, const SheetEdit& e) {
    d.rows.edit(size_t(e.crossFirst - 1), size_t(e.crossLast), [&](size_t, RowData& rd) {
        auto& cells = rd.cells;
        std::vector<CellData> out;
        out.reserve(cells.size());
        for (auto c : cells) {
            const int to = mapIndex(c.column, e);
            if (to == 0) continue;
            c.column = std::uint16_t(to);
            out.push_back(c);
        }
        cells = std::move(out);  // the mapping keeps the order
    });
    if (e.crossFirst == 1 && e.crossLast >= kMaxRows) {
        // A run is cut where the edit begins and ends; each piece moves as a whole.
        detail::ColumnMap columns;
        for (const auto& [first, run] : d.columns.runs()) {
            std::vector<int> starts{first};
            // With columns 4 and 5 deleted, a run over 2 to 8 is cut at 4 and 6 into 2-3, 4-5 and
            // 6-8; the first stays, the second goes, and the third becomes 4-6. For an insertion
            // both cuts are the same number, and the second fails the test against the last start.
            // A run that begins at the cut is not split.
            for (const int cut : {e.at, e.insert ? e.at : e.at + e.count})
                if (cut > starts.back() && cut <= run.last) starts.push_back(cut);
            // One past the run's end closes the list, so each piece reads as its start up to the
            // next start less one.
            starts.push_back(run.last + 1);
            for (size_t k = 0; k + 1 < starts.size(); ++k) {
                const int to = mapIndex(starts[k], e);
                if (to == 0) continue;  // deleted, or pushed off the sheet
                const int toLast = mapIndex(starts[k + 1] - 1, e);
                // A piece that starts on the sheet but ends past its edge is shortened to the last
                // column instead of being lost.
                columns.assign(to, toLast ? toLast : axisLimit(e), run.data);
            }
        }
        d.columns = std::move(columns);
    }
}

// A merge may go through an edit if it lies fully within the cross span, fully beside it, or ends
// before the edit begins. Inserting cells down in columns B to C at row 5 is refused for a merge
// A4:B6: column A would stay while B moved. Edits of whole rows or columns hold every merge inside
// their span, so they pass.
void checkMerges(const WorksheetData& d, const SheetEdit& e) {
    const bool rows = e.axis == SheetEdit::Axis::Rows;
    for (const auto& m : d.merges) {
        const int a = rows ? m.firstColumn : m.firstRow, b = rows ? m.lastColumn : m.lastRow;
        const int s = rows ? m.firstRow : m.firstColumn, t = rows ? m.lastRow : m.lastColumn;
        const bool inside = a >= e.crossFirst && b <= e.crossLast;
        const bool apart = b < e.crossFirst || a > e.crossLast;
        const bool reached = e.insert ? t >= e.at : t >= e.at;
        (void)s;
        if (!inside && !apart && reached)
            throw core::Error(core::ErrorCategory::Input,
                              "The edit would split the merged cells " + m.toString());
    }
}

// Merges that are not wholly inside the cross span are kept unchanged. This relies on checkMerges
// having run first, since a partly covered merge that the edit reaches must not get this far.
void moveMerges(WorksheetData& d, const SheetEdit& e) {
    const bool rows = e.axis == SheetEdit::Axis::Rows;
    std::vector<Range> out;
    for (Range m : d.merges) {
        const int a = rows ? m.firstColumn : m.firstRow, b = rows ? m.lastColumn : m.lastRow;
        if (a < e.crossFirst || b > e.crossLast) {
            out.push_back(m);
            continue;
        }
        // These refer into the loop's own copy of the merge, so the span mapped below is the one
        // that gets stored.
        int& first = rows ? m.firstRow : m.firstColumn;
        int& last = rows ? m.lastRow : m.lastColumn;
        // A merge that shrinks to one cell is dropped too: A1:A2 with row 2 deleted leaves only
        // A1, which has nothing to merge.
        if (!mapEditSpan(first, last, e) || m.isSingleCell()) continue;
        out.push_back(m);
    }
    d.merges = std::move(out);
}

// The range an array formula fills moves as a reference to it would.
void moveArrayRanges(WorksheetData& d, const SheetEdit& e) {
    for (auto& f : d.formulas) {
        if (!f.isArray) continue;
        // The range goes through adjustFormula as text, with this sheet as both the formula's home
        // and the edited sheet. If the result no longer parses as a range, the formula carries on
        // as an ordinary one.
        auto moved = Range::tryParse(adjustFormula(f.arrayRange().toString(), d.name, d.name, e));
        if (moved)
            f.setArrayRange(*moved);
        else f.isArray = false;
    }
}

// A deleted break maps to 0, and one that ends up at 1 would have nothing before it to separate,
// so both are dropped. Deleting rows 3 to 5 removes a break at 4 and moves one at 8 to 5.
void moveBreaks(std::vector<int>& breaks, const SheetEdit& e) {
    std::vector<int> out;
    for (int b : breaks)
        if (int to = mapIndex(b, e); to > 1) out.push_back(to);
    breaks = std::move(out);
}

void movePrintSettings(WorksheetData& d, const SheetEdit& e) {
    PageSetup& p = d.pageSetup;
    if (!p.printArea.empty()) {
        // Each area of the list follows on its own; a deleted one leaves the list.
        std::vector<std::string> kept;
        for (auto& area : core::CommaTextToList(adjustFormula(p.printArea, d.name, d.name, e)))
            if (area.find("#REF!") == std::string::npos) kept.push_back(std::move(area));
        p.printArea = core::ListToCommaText(kept);
    }
    // Repeated title rows and columns belong to the whole sheet, so a shift of only part of it
    // leaves them alone. The print area above is adjusted in either case.
    const bool whole = e.crossFirst == 1 && e.crossLast >= (e.axis == SheetEdit::Axis::Rows ? kMaxColumns : kMaxRows);
    if (!whole) return;
    int& first = e.axis == SheetEdit::Axis::Rows ? p.titleFirstRow : p.titleFirstColumn;
    int& last = e.axis == SheetEdit::Axis::Rows ? p.titleLastRow : p.titleLastColumn;
    // A first value of 0 means no titles are set. When the whole title span is deleted, both ends
    // return to that state.
    if (first > 0 && !mapEditSpan(first, last, e)) first = last = 0;
}

}  // namespace

static bool deletes(const SheetEdit& e) {
    return !e.insert;
}
static bool deletes(const SheetDeletions&) {
    return true;
}

// Every formula and defined name of the workbook through an edit (or deletions) of `ws`.
// Deleting cells may take values from a formula whose references the edit changes: such a
// formula loses the result it was saved with, which readers that do not recalculate would show.
template <class Edit>
static void adjustWorkbookFormulas(Worksheet& ws, const Edit& e) {
    const std::string& edited = ws.data().name;
    auto& book = ws.workbook().data();
    for (auto& s : book.sheets)
        for (auto& f : s->data().formulas) {
            // Most formulas of a report lie above an edit after its build: none of their
            // numbers reaches the edit, and their texts are not taken apart.
            if (!editMayChange(f.text, e)) continue;
            std::string adjusted = adjustFormula(f.text, s->name(), edited, e);
            // The comparison has to come before the move below, while f.text still holds the old
            // formula. Insertions keep the saved result, as do formulas the deletion leaves word
            // for word the same.
            if (deletes(e) && f.cachedKind != CellKind::Empty && adjusted != f.text)
                f.cachedKind = CellKind::Empty;
            f.text = std::move(adjusted);
        }
    for (auto& n : book.names) {
        // A name limited to one sheet has its references read from that sheet. An index outside
        // the sheet list is handled like a name of the whole workbook.
        const std::string home = n.localSheet >= 0 && n.localSheet < int(book.sheets.size())
                                     ? book.sheets[size_t(n.localSheet)]->name()
                                     : std::string();
        n.formula = adjustFormula(n.formula, home, edited, e);
    }
}

// One edit of this sheet: its cells and everything that refers to them.
static void applyEdit(Worksheet& ws, const SheetEdit& e) {
    WorksheetData& d = ws.data();
    // Tested before the position, so an edit of no rows or columns does nothing even when its
    // start is off the sheet.
    if (e.count <= 0) return;
    if (e.at < 1 || e.at > axisLimit(e))
        throw core::Error(core::ErrorCategory::Input, "Row or column out of the sheet: " + std::to_string(e.at));
    // Comes before any change, so a refused edit leaves the cells, formulas and merges as they
    // were.
    checkMerges(d, e);
    if (e.axis == SheetEdit::Axis::Rows) moveCellsOfRows(d, e);
    else moveCellsOfColumns(d, e);
    adjustWorkbookFormulas(ws, e);
    moveMerges(d, e);
    moveArrayRanges(d, e);
    const bool whole = e.crossFirst == 1 && e.crossLast >= (e.axis == SheetEdit::Axis::Rows ? kMaxColumns : kMaxRows);
    if (whole) moveBreaks(e.axis == SheetEdit::Axis::Rows ? d.rowBreaks : d.columnBreaks, e);
    movePrintSettings(d, e);
}

// The shift runs first. The row above lies before the edit and keeps its number, so row - 1 is
// still the right model afterwards.
void Worksheet::insertRows(int row, int count) {
    applyEdit(*this, {SheetEdit::Axis::Rows, true, row, count, 1, kMaxColumns});
    // New rows take the format of the row above, as the spreadsheet program does.
    if (row > 1) {
        const RowData* aboveRow = data().row(row - 1);
        if (!aboveRow) return;
        // Taken by value, because rowAt in the loop works on the same row storage and the pointer
        // should not be relied on across those calls.
        const RowData above = *aboveRow;
        for (int r = row; r < row + count && r <= kMaxRows; ++r) {
            auto& rd = d_->rowAt(r);
            rd.customFormat = above.customFormat;
            rd.style = above.style;
            rd.outlineLevel = above.outlineLevel;  // a row inserted inside a group joins it
            // Only formats are copied, never values, and cells without a format are passed over so
            // that the new rows hold no needless empty cells.
            for (const auto& c : above.cells)
                if (c.style != 0) rd.at(c.column).style = c.style;
        }
    }
}

void Worksheet::deleteRows(int row, int count) {
    applyEdit(*this, {SheetEdit::Axis::Rows, false, row, count, 1, kMaxColumns});
}

// Sorted and without duplicates, neighbouring rows join into runs: 7, 3, 4, 3 becomes 3, 4, 7 and
// then the runs (3, 2 rows) and (7, 1 row).
void Worksheet::deleteRowSet(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) return;
    if (rows.front() < 1 || rows.back() > kMaxRows)
        throw core::Error(core::ErrorCategory::Input,
                          "Row or column out of the sheet: " +
                              std::to_string(rows.front() < 1 ? rows.front() : rows.back()));
    SheetDeletions runs;
    for (const int r : rows) {
        if (!runs.runs.empty() && runs.runs.back().first + runs.runs.back().second == r)
            ++runs.runs.back().second;
        else
            runs.runs.emplace_back(r, 1);
    }
    WorksheetData& d = data();
    // The sheet's own cells, merges, breaks and print settings run by run, the last first.
    for (auto run = runs.runs.rbegin(); run != runs.runs.rend(); ++run) {
        const SheetEdit e{SheetEdit::Axis::Rows, false, run->first, run->second, 1, kMaxColumns};
        checkMerges(d, e);
        moveCellsOfRows(d, e);
        moveMerges(d, e);
        moveBreaks(d.rowBreaks, e);
        movePrintSettings(d, e);
    }
    // Formulas and names everywhere in the workbook once.
    adjustWorkbookFormulas(*this, runs);
    for (auto& f : d.formulas) {
        if (!f.isArray) continue;
        auto moved =
            Range::tryParse(adjustFormula(f.arrayRange().toString(), d.name, d.name, runs));
        if (moved)
            f.setArrayRange(*moved);
        else
            f.isArray = false;
    }
}

void Worksheet::insertColumns(int column, int count) {
    applyEdit(*this, {SheetEdit::Axis::Columns, true, column, count, 1, kMaxRows});
}

void Worksheet::deleteColumns(int column, int count) {
    applyEdit(*this, {SheetEdit::Axis::Columns, false, column, count, 1, kMaxRows});
}

// The size of the range along the shift gives the count, and its other side gives the cross span.
// Inserting B2:C4 downwards adds 3 rows at row 2 within columns 2 to 3.
void Worksheet::insertCells(const Range& r, ShiftDirection shift) {
    if (shift == ShiftDirection::Down)
        applyEdit(*this, {SheetEdit::Axis::Rows, true, r.firstRow, r.rowCount(), r.firstColumn, r.lastColumn});
    else if (shift == ShiftDirection::Right)
        applyEdit(*this, {SheetEdit::Axis::Columns, true, r.firstColumn, r.columnCount(), r.firstRow, r.lastRow});
    else
        throw core::InternalError("Worksheet.insertCells", "cells are inserted with a shift down or right");
}

void Worksheet::deleteCells(const Range& r, ShiftDirection shift) {
    if (shift == ShiftDirection::Up)
        applyEdit(*this, {SheetEdit::Axis::Rows, false, r.firstRow, r.rowCount(), r.firstColumn, r.lastColumn});
    else if (shift == ShiftDirection::Left)
        applyEdit(*this, {SheetEdit::Axis::Columns, false, r.firstColumn, r.columnCount(), r.firstRow, r.lastRow});
    else
        throw core::InternalError("Worksheet.deleteCells", "cells are deleted with a shift up or left");
}

void Worksheet::copyRange(const Range& source, Worksheet& target, int row, int column) const {
    const WorksheetData& s = *d_;
    WorksheetData& t = target.data();
    Range src = source;
    // A range of whole columns would otherwise visit every row of the sheet. With 10 stored rows,
    // A1:A1048576 is read as rows 1 to 10; a source starting below the stored rows keeps at least
    // its first row.
    src.lastRow = std::min(src.lastRow, std::max(int(s.rows.size()), src.firstRow));
    const int dr = row - src.firstRow, dc = column - src.firstColumn;
    if (src.lastRow + dr > kMaxRows || (src.lastColumn + dc > kMaxColumns && !source.isWholeRows()))
        throw core::Error(core::ErrorCategory::Input, "The copy of " + source.toString() + " does not fit on the sheet");
    const bool sameBook = &target.workbook() == &workbook();
    auto& tbook = target.workbook();

    // Snapshot first: source and destination may overlap.
    struct Item { int row; CellData cell; std::string text; std::vector<TextRun> runs; detail::FormulaData formula; };
    // Text, rich runs and formulas are copied out by value, because a cell holds only an index
    // into its workbook's strings or its sheet's formulas, and that index means nothing in another
    // workbook or sheet.
    std::vector<Item> items;
    std::vector<std::pair<int, RowData>> rowProps;
    for (int r = src.firstRow; r <= src.lastRow; ++r) {
        const RowData* rd = s.row(r);
        if (!rd) continue;
        // Height, hiding, outline and row format travel only with whole rows. The cells are taken
        // out of this copy because they are gathered separately below.
        if (source.isWholeRows()) {
            RowData props = *rd;
            props.cells.clear();
            rowProps.emplace_back(r + dr, props);
        }
        for (const auto& c : rd->cells) {
            if (c.column < src.firstColumn || c.column > src.lastColumn) continue;
            Item it{r, c, {}, {}, {}};
            const auto& pool = workbook().data().strings;
            if (c.kind == CellKind::Text || c.kind == CellKind::Error) it.text = pool.at(c.index);
            if (const auto* runs = c.kind == CellKind::Text ? pool.runs(c.index) : nullptr) it.runs = *runs;
            if (c.kind == CellKind::Formula) it.formula = s.formulas[c.index];
            items.push_back(std::move(it));
        }
    }
    std::vector<Range> merges;
    // Merges that only partly lie in the source are not copied.
    for (const auto& m : s.merges)
        if (src.contains(m)) merges.push_back({m.firstRow + dr, m.firstColumn + dc, m.lastRow + dr, m.lastColumn + dc});

    const Range dst{src.firstRow + dr, src.firstColumn + dc, src.lastRow + dr, std::min(src.lastColumn + dc, kMaxColumns)};
    // Also removes merges at the destination, making room for the copied ones. Where the two
    // ranges overlap this wipes source cells as well, which is why all reading is finished by now.
    target.clear(dst);
    for (auto& [r, props] : rowProps) {
        RowData& rd = t.rowAt(r);
        rd.height = props.height;
        rd.autoHeight = props.autoHeight;
        rd.hidden = props.hidden;
        rd.customFormat = props.customFormat;
        rd.outlineLevel = props.outlineLevel;
        rd.collapsed = props.collapsed;
        // Format numbers belong to one workbook, so a copy into another one registers the format
        // there and uses the number it gets.
        rd.style = sameBook ? props.style : tbook.addFormat(workbook().format(props.style));
    }
    for (auto& it : items) {
        const int col = it.cell.column + dc;
        // Whole rows are exempt from the width test above, so cells that fall off the side are
        // skipped one by one here.
        if (col < 1 || col > kMaxColumns) continue;
        CellData& c = t.cellAt(it.row + dr, col);
        c.kind = it.cell.kind;
        c.style = sameBook ? it.cell.style : tbook.addFormat(workbook().format(it.cell.style));
        switch (it.cell.kind) {
        case CellKind::Text:
        case CellKind::Error:
            c.index = it.runs.empty() ? tbook.data().strings.add(it.text) : tbook.data().strings.addRich(it.runs);
            break;
        case CellKind::Formula: {
            // References shift by the distance of the copy, and the range of an array formula is
            // moved by the same distance.
            it.formula.text = offsetFormula(it.formula.text, dr, dc);
            if (it.formula.isArray) {
                const Range a = it.formula.arrayRange();
                it.formula.setArrayRange(
                    {a.firstRow + dr, a.firstColumn + dc, a.lastRow + dr, a.lastColumn + dc});
            }
            t.formulas.push_back(std::move(it.formula));
            // The new formula is appended, so the indices held by the target's other cells stay
            // valid.
            c.index = std::uint32_t(t.formulas.size() - 1);
            break;
        }
        default: c.number = it.cell.number; break;
        }
    }
    for (const auto& m : merges) target.merge(m);
}

void Worksheet::copyRows(int firstRow, int lastRow, Worksheet& target, int targetRow) const {
    copyRange(Range::rows(firstRow, lastRow), target, targetRow, 1);
}

void Worksheet::copyColumnsTo(Worksheet& target) const {
    if (&target == this) return;
    detail::ColumnMap columns = d_->columns;
    if (&target.workbook() != &workbook()) {
        // Walks the source's runs while writing to the copy, so the assignments cannot disturb the
        // loop. Runs without a format are already right in the copy.
        for (const auto& [first, run] : d_->columns.runs()) {
            if (run.data.style == 0) continue;
            detail::ColumnData data = run.data;
            data.style = target.workbook().addFormat(workbook().format(run.data.style));
            columns.assign(first, run.last, data);
        }
    }
    target.data().columns = std::move(columns);
}

namespace {

// Empties the cells of `range` in every row of it (`contents`: their values, `formats`: their
// formats, the rows' own too when the range is whole rows), in one pass over the rows.
void clearCells(detail::WorksheetData& d, const Range& range, bool contents, bool formats) {
    // Only the range's cells change, unless the rows' own formats go too.
    const bool rowFormats = formats && range.isWholeRows();
    // Tells the row container which columns the edit touches; left unset when row formats change,
    // since that concerns the entire row.
    std::optional<std::pair<int, int>> columns;
    if (!rowFormats) columns.emplace(range.firstColumn, range.lastColumn);
    d.rows.edit(
        size_t(range.firstRow - 1), size_t(range.lastRow),
        [&](size_t, RowData& rd) {
            if (rowFormats) {
                rd.customFormat = false;
                rd.style = 0;
            }
            for (auto& c : rd.cells)
                if (c.column >= range.firstColumn && c.column <= range.lastColumn) {
                    if (contents) c.kind = CellKind::Empty;
                    if (formats) c.style = 0;
                }
            // Cells left with neither value nor format are removed. Clearing contents alone
            // therefore keeps formatted cells, and clearing formats alone keeps those with values.
            std::erase_if(rd.cells, [](const CellData& c) {
                return c.kind == CellKind::Empty && c.style == 0;
            });
        },
        columns);
    if (formats && range.isWholeColumns())
        d.columns.update(range.firstColumn, range.lastColumn,
                         [](detail::ColumnData& c) { c.style = 0; });
}

}  // namespace

// Formats and merges stay, unlike with the two methods below.
void Worksheet::clearContents(const Range& range) {
    clearCells(*d_, range, true, false);
}

void Worksheet::clearFormats(const Range& range) {
    clearCells(*d_, range, false, true);
    unmerge(range);
}

void Worksheet::clear(const Range& range) {
    clearCells(*d_, range, true, true);
    unmerge(range);
}

void Worksheet::clearRowProperties(int firstRow, int lastRow) {
    // Turns the 1-based inclusive rows into a 0-based half-open span cut to the stored rows: with
    // 10 stored rows, 0 to 20 becomes indices 0 to 10. An empty or reversed span ends at the test
    // below.
    const size_t from = size_t(std::max(firstRow, 1) - 1);
    const size_t to = std::min(size_t(std::max(lastRow, 0)), d_->rows.size());
    if (from >= to) return;
    d_->rows.edit(from, to, [](size_t, RowData& rd) {
        rd.height = -1;
        rd.autoHeight = false;
        rd.hidden = false;
        rd.outlineLevel = 0;
        rd.collapsed = false;
    });
}

}  // namespace sheet
