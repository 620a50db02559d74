#include "TestUtil.h"

#include "sheet/Workbook.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace sheet;

namespace {

// A small report: a header row, five data rows with a bold style, a total with a formula, a
// second sheet that refers to the first, a merge, breaks, sizes and a print area.
struct Fixture {
    Workbook book;
    Worksheet* ws;
    Worksheet* other;
    StyleId bold;

    Fixture() {
        ws = &book.addSheet("Data");
        other = &book.addSheet("Summary");
        CellFormat f;
        f.font.bold = true;
        f.numberFormat = "#,##0.00";
        f.border.bottom = BorderEdge::from(LineStyle::Continuous, BorderWeight::Medium);
        bold = book.addFormat(f);
        ws->setText(1, 1, "Name");
        ws->setText(1, 2, "Amount");
        for (int r = 2; r <= 6; ++r) {
            ws->setText(r, 1, "item " + std::to_string(r - 1));
            ws->setNumber(r, 2, r * 10.0, bold);
        }
        ws->setFormula(7, 2, "SUM(B2:B6)", 200.0);
        ws->setFormula(7, 3, "$B$7*2");
        ws->merge(Range::parse("A8:C8"));
        ws->setText(8, 1, "footer");
        ws->setRowHeight(7, 30);
        ws->setColumnWidth(2, 20);
        ws->setColumnWidth(4, 0);
        ws->addRowBreak(5);
        ws->pageSetup().printArea = "A1:C8";
        ws->pageSetup().titleFirstRow = 1;
        ws->pageSetup().titleLastRow = 1;
        other->setFormula(1, 1, "Data!B7+SUM(Data!B2:B6)");
        book.setDefinedName("Total", "Data!$B$7");
    }
};

void expectReopened(Workbook& book, const std::string& name, const std::function<void(Workbook&)>& check) {
    check(book);
    const std::string path = sheettest::tempPath(name);
    book.save(path);
    Workbook again = Workbook::open(path);
    check(again);
    EXPECT_EQ(sheettest::openpyxlDisagreement(path), "");
}

}  // namespace

TEST(StructuralEdit, InsertRowsMovesEverythingAlong) {
    Fixture fx;
    fx.ws->insertRows(3, 2);
    expectReopened(fx.book, "insert_rows.xlsx", [&](Workbook& b) {
        Worksheet& ws = *b.findSheet("Data");
        EXPECT_EQ(ws.value(2, 1).text(), "item 1");
        EXPECT_TRUE(ws.value(3, 1).isEmpty());
        EXPECT_EQ(ws.style(3, 2), ws.style(2, 2));  // new rows take the format of the row above
        EXPECT_EQ(ws.value(5, 1).text(), "item 2");
        EXPECT_EQ(ws.formula(9, 2), "SUM(B2:B8)");
        EXPECT_EQ(ws.formula(9, 3), "$B$9*2");
        EXPECT_EQ(ws.value(9, 2).number(), 200.0);
        EXPECT_EQ(ws.rowHeight(9), 30);
        EXPECT_EQ(ws.mergeArea(10, 2), Range::parse("A10:C10"));
        EXPECT_EQ(ws.rowBreaks(), std::vector<int>{7});
        EXPECT_EQ(ws.pageSetup().printArea, "A1:C10");
        EXPECT_EQ(ws.pageSetup().titleFirstRow, 1);
        EXPECT_TRUE(ws.format(6, 2).font.bold);
        EXPECT_EQ(ws.format(6, 2).border.bottom.style, BorderStyle::Medium);
        EXPECT_EQ(b.findSheet("Summary")->formula(1, 1), "Data!B9+SUM(Data!B2:B8)");
        EXPECT_EQ(b.definedNames().at(0).formula, "Data!$B$9");
    });
}

// Deleting cells takes the saved result from every formula whose references the deletion
// changes, as it may have taken values the result counts (a reader that does not recalculate
// would show the old one); a deletion the formula does not reach and an insertion of blank
// cells keep it. The total SUM(B2:B6) saved as 200 stands in B7.
TEST(StructuralEdit, DeletionsDropTheSavedResultsOfTheFormulasTheyChange) {
    const struct {
        const char* edit;
        std::function<void(Worksheet&)> apply;
        int row, column;  // where the total is then
        bool kept;
    } cases[] = {
        {"a row it sums", [](Worksheet& ws) { ws.deleteRows(3); }, 6, 2, false},
        {"a set of rows",
         [](Worksheet& ws) {
             ws.deleteRowSet({2, 4});
         },
         5, 2, false},
        {"the cells left of those it sums",
         [](Worksheet& ws) { ws.deleteCells(Range::parse("A2:A6"), ShiftDirection::Left); }, 7, 2,
         false},
        {"a row below", [](Worksheet& ws) { ws.deleteRows(8); }, 7, 2, true},
        {"a column after", [](Worksheet& ws) { ws.deleteColumns(4); }, 7, 2, true},
        {"rows inserted", [](Worksheet& ws) { ws.insertRows(3, 2); }, 9, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        Fixture fx;
        c.apply(*fx.ws);
        ASSERT_EQ(fx.ws->type(c.row, c.column), CellType::Formula);
        const std::string path = sheettest::tempPath("saved_results.xlsx");
        fx.book.save(path);
        const Workbook again = Workbook::open(path);
        for (const Worksheet* ws : {static_cast<const Worksheet*>(fx.ws), &again.sheet(0)}) {
            const CellValue value = ws->value(c.row, c.column);
            if (c.kept)
                EXPECT_EQ(value.number(), 200.0);
            else
                EXPECT_TRUE(value.isEmpty());
        }
    }
}

TEST(StructuralEdit, DeleteRowsShrinksRangesAndInvalidatesDeletedCells) {
    Fixture fx;
    fx.ws->deleteRows(6, 2);  // the last data row and the total
    expectReopened(fx.book, "delete_rows.xlsx", [&](Workbook& b) {
        Worksheet& ws = *b.findSheet("Data");
        EXPECT_EQ(ws.value(5, 1).text(), "item 4");
        EXPECT_EQ(ws.value(6, 1).text(), "footer");
        EXPECT_EQ(ws.mergeArea(6, 1), Range::parse("A6:C6"));
        EXPECT_EQ(b.findSheet("Summary")->formula(1, 1), "Data!#REF!+SUM(Data!B2:B5)");
        EXPECT_EQ(ws.pageSetup().printArea, "A1:C6");
        EXPECT_EQ(ws.rowBreaks(), std::vector<int>{5});
        EXPECT_EQ(ws.rowHeight(6), ws.defaultRowHeight());
    });
}

TEST(StructuralEdit, ColumnsInsertAndDeleteCarryWidthsAndFormulas) {
    Fixture fx;
    fx.ws->insertColumns(2, 1);
    EXPECT_EQ(fx.ws->formula(7, 3), "SUM(C2:C6)");
    EXPECT_EQ(fx.ws->formula(7, 4), "$C$7*2");
    EXPECT_EQ(fx.ws->columnWidth(3), 20);
    EXPECT_TRUE(fx.ws->isColumnHidden(5));
    EXPECT_EQ(fx.ws->mergeArea(8, 1), Range::parse("A8:D8"));  // an insertion inside a merge widens it
    fx.ws->deleteColumns(1, 1);
    expectReopened(fx.book, "columns.xlsx", [&](Workbook& b) {
        Worksheet& ws = *b.findSheet("Data");
        EXPECT_EQ(ws.value(1, 2).text(), "Amount");
        EXPECT_EQ(ws.formula(7, 2), "SUM(B2:B6)");
        EXPECT_EQ(ws.columnWidth(2), 20);
        EXPECT_EQ(ws.mergeArea(8, 1), Range::parse("A8:C8"));
        EXPECT_EQ(b.findSheet("Summary")->formula(1, 1), "Data!B7+SUM(Data!B2:B6)");
    });
}

TEST(StructuralEdit, CellsShiftWithinTheirColumnsOnly) {
    Fixture fx;
    // A shift that would cut a merge is refused, as the spreadsheet program refuses it.
    EXPECT_THROW(fx.ws->insertCells(Range::parse("B3:B4"), ShiftDirection::Down), core::Error);
    fx.ws->unmerge(Range::parse("A8"));
    fx.ws->insertCells(Range::parse("B3:B4"), ShiftDirection::Down);
    EXPECT_EQ(fx.ws->value(3, 1).text(), "item 2");  // column A stays
    EXPECT_TRUE(fx.ws->value(3, 2).isEmpty());
    EXPECT_EQ(fx.ws->value(5, 2).number(), 30);
    EXPECT_EQ(fx.ws->formula(9, 2), "SUM(B2:B8)");
    fx.ws->deleteCells(Range::parse("B3:B4"), ShiftDirection::Up);
    EXPECT_EQ(fx.ws->formula(7, 2), "SUM(B2:B6)");
    fx.ws->insertCells(Range::parse("A2:A2"), ShiftDirection::Right);
    EXPECT_EQ(fx.ws->value(2, 2).text(), "item 1");
    EXPECT_EQ(fx.ws->value(2, 3).number(), 20);
    fx.ws->deleteCells(Range::parse("A2:A2"), ShiftDirection::Left);
    EXPECT_EQ(fx.ws->value(2, 1).text(), "item 1");
    expectReopened(fx.book, "cells.xlsx", [](Workbook&) {});
}

TEST(StructuralEdit, CopyRangeAndRowsWithFormatsToAnotherSheet) {
    Fixture fx;
    Worksheet& target = fx.book.addSheet("Copy");
    fx.ws->copyRows(6, 8, target, 2);
    EXPECT_EQ(target.value(2, 1).text(), "item 5");
    EXPECT_EQ(target.formula(3, 2), "SUM(#REF!)");  // B2:B6 four rows up leaves the sheet
    EXPECT_EQ(target.formula(3, 3), "$B$7*2");
    EXPECT_EQ(target.rowHeight(3), 30);
    EXPECT_EQ(target.mergeArea(4, 2), Range::parse("A4:C4"));
    EXPECT_TRUE(target.format(2, 2).font.bold);
    // Within a sheet, overlapping: the source is read before the destination is written.
    fx.ws->copyRange(Range::parse("A2:B4"), *fx.ws, 3, 1);
    EXPECT_EQ(fx.ws->value(3, 1).text(), "item 1");
    EXPECT_EQ(fx.ws->value(5, 1).text(), "item 3");
    EXPECT_EQ(fx.ws->value(6, 1).text(), "item 5");
    // A formula copied one column right moves its relative references.
    fx.ws->copyRange(Range::parse("B7"), *fx.ws, 7, 5);
    EXPECT_EQ(fx.ws->formula(7, 5), "SUM(E2:E6)");
    expectReopened(fx.book, "copy.xlsx", [](Workbook&) {});
}

TEST(StructuralEdit, ClearContentsFormatsAndSheetsOperations) {
    Fixture fx;
    fx.ws->clearContents(Range::parse("B2:B3"));
    EXPECT_TRUE(fx.ws->value(2, 2).isEmpty());
    EXPECT_TRUE(fx.ws->format(2, 2).font.bold);
    fx.ws->clearFormats(Range::parse("A2:C8"));
    EXPECT_FALSE(fx.ws->format(4, 2).font.bold);
    EXPECT_EQ(fx.ws->value(4, 2).number(), 40);
    EXPECT_FALSE(fx.ws->mergeAt(8, 1));

    Worksheet& copy = fx.book.copySheet(*fx.ws, "Data (2)", 1);
    EXPECT_EQ(copy.index(), 1);
    EXPECT_EQ(copy.value(4, 2).number(), 40);
    EXPECT_EQ(copy.pageSetup().printArea, "A1:C8");
    fx.book.sheet(2).setVisibility(Visibility::Hidden);
    fx.book.moveSheet(0, 2);
    EXPECT_EQ(fx.book.sheet(2).name(), "Data");
    fx.ws->setName("Renamed");
    EXPECT_EQ(fx.book.findSheet("summary")->formula(1, 1), "Renamed!B7+SUM(Renamed!B2:B6)");
    EXPECT_THROW(fx.ws->setName("summary"), core::Error);
    EXPECT_THROW(fx.book.addSheet("bad:name"), core::Error);
    expectReopened(fx.book, "sheets.xlsx", [](Workbook& b) {
        ASSERT_EQ(b.sheetCount(), 3);
        EXPECT_EQ(b.sheet(0).name(), "Data (2)");
        EXPECT_TRUE(b.sheet(1).isHidden());
        EXPECT_EQ(b.sheet(2).name(), "Renamed");
    });
    fx.book.deleteSheet(2);
    EXPECT_EQ(fx.book.findSheet("Summary")->formula(1, 1), "#REF!+SUM(#REF!)");
}

// A whole column cleared, as a report clears its helper column after the build: its values,
// formats and merges go on every row, rows already packed too; the next column keeps its own.
TEST(StructuralEdit, ClearingAColumnEmptiesItOnEveryRow) {
    Fixture fx;
    for (int r = 10; r <= 9000; ++r) {
        fx.ws->setNumber(r, 1, r, fx.bold);
        fx.ws->setNumber(r, 2, -r, fx.bold);
    }
    fx.ws->clear(Range::columns(1, 1));
    for (int r : {1, 2, 8, 10, 4500, 9000}) {
        EXPECT_TRUE(fx.ws->value(r, 1).isEmpty()) << r;
        EXPECT_FALSE(fx.ws->format(r, 1).font.bold) << r;
    }
    EXPECT_EQ(fx.ws->value(4500, 2).number(), -4500);
    EXPECT_TRUE(fx.ws->format(4500, 2).font.bold);
    EXPECT_EQ(fx.ws->formula(7, 2), "SUM(B2:B6)");
    EXPECT_FALSE(fx.ws->mergeAt(8, 1));
    EXPECT_EQ(fx.ws->usedRange()->firstColumn, 2);
}

// Many rows deleted at once end as deleting them one by one from the last: values, formulas on
// both sheets (references before, across, inside and after the deleted rows), names, merges,
// breaks and the print area.
TEST(StructuralEdit, DeletingASetOfRowsAtOnceEndsAsDeletingThemOneByOne) {
    const std::vector<std::vector<int>> cases = {
        {3},                 // one row inside the summed range
        {3, 4, 5},           // one run
        {5, 3, 4, 3},        // the same in another order, a row named twice
        {2, 4, 6},           // runs apart
        {2, 3, 4, 5, 6},     // the whole summed range: the total's reference goes
        {1, 7, 8},           // the header, the total with its merge below, the footer
        {4, 9, 12, 13, 20},  // rows past the data
    };
    for (const std::vector<int>& rows : cases) {
        Fixture one, many;
        for (Fixture* fx : {&one, &many}) {
            fx->ws->setFormula(10, 2, "SUM(B3:B5)+B2+B6+$B$7");
            fx->ws->setFormula(11, 2, "SUM(2:4)");
            fx->ws->setText(12, 1, "after");
            fx->ws->addRowBreak(10);
            fx->other->setFormula(2, 1, "SUM(Data!A1:C8)+Data!B10");
        }
        std::vector<int> sorted = rows;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        for (auto r = sorted.rbegin(); r != sorted.rend(); ++r) one.ws->deleteRows(*r);
        many.ws->deleteRowSet(rows);
        SCOPED_TRACE(::testing::PrintToString(rows));
        for (int r = 1; r <= 14; ++r)
            for (int c = 1; c <= 3; ++c) {
                EXPECT_EQ(many.ws->value(r, c), one.ws->value(r, c)) << r << "," << c;
                EXPECT_EQ(many.ws->formula(r, c), one.ws->formula(r, c)) << r << "," << c;
                EXPECT_EQ(many.ws->mergeArea(r, c), one.ws->mergeArea(r, c)) << r << "," << c;
            }
        for (int r = 1; r <= 2; ++r) EXPECT_EQ(many.other->formula(r, 1), one.other->formula(r, 1));
        EXPECT_EQ(many.book.definedNames(), one.book.definedNames());
        EXPECT_EQ(many.ws->rowBreaks(), one.ws->rowBreaks());
        EXPECT_EQ(many.ws->pageSetup().printArea, one.ws->pageSetup().printArea);
        EXPECT_EQ(many.ws->pageSetup().titleFirstRow, one.ws->pageSetup().titleFirstRow);
        EXPECT_EQ(many.ws->rowHeight(many.ws->usedRange()->lastRow),
                  one.ws->rowHeight(one.ws->usedRange()->lastRow));
    }
    Fixture fx;
    EXPECT_THROW(fx.ws->deleteRowSet({0, 3}), core::Error);
}
