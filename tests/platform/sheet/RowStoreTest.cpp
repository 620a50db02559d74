#include "TestUtil.h"

#include "sheet/SheetData.h"
#include "sheet/Workbook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace sheet;

namespace {

constexpr int kRows = 9000;  // several blocks: the early ones are packed while the rest is written

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Numbers that must come back bit for bit from a packed block: whole hundredths take the short
// form, everything else must not.
const double kNumbers[] = {0.0,
                           -0.0,
                           1.25,
                           -7.5,
                           0.1 + 0.2,
                           1.0 / 3.0,
                           123456789.12,
                           9e13,
                           8.99e13,
                           1e-310,
                           1e300,
                           -1e20,
                           std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           4503599627370496.5,
                           0.005};

// Row r of the sheet: a number of the table, a text unique to the row, a repeated text in a
// style, an amount, a formula over the row, and now and then a Boolean, an error, a height.
struct Sheet {
    Workbook book;
    Worksheet* ws = nullptr;
    StyleId money = 0;

    explicit Sheet(int rows = kRows) {
        ws = &book.addSheet("Data");
        CellFormat f;
        f.numberFormat = "#,##0.00";
        money = book.addFormat(f);
        for (int r = 1; r <= rows; ++r) {
            ws->setNumber(r, 1, kNumbers[size_t(r) % std::size(kNumbers)]);
            ws->setText(r, 2, "Client " + std::to_string(r));
            ws->setText(r, 3, "Service " + std::to_string(r % 7), money);
            ws->setNumber(r, 4, r * 1.25 - 3000, money);
            ws->setFormula(r, 6, "D" + std::to_string(r) + "*2");
            if (r % 97 == 0) ws->setBoolean(r, 7, r % 2 == 0);
            if (r % 101 == 0) ws->setError(r, 8, "#N/A");
            if (r % 89 == 0) ws->setRowHeight(r, 21.5);
        }
    }
};

enum class Read { InMemory, Saved };

// A sheet read back from its file has the error #NUM! where infinities and NaN were.
void expectRow(const Worksheet& ws, int at, int r, int shift = 0, Read read = Read::InMemory) {
    SCOPED_TRACE("row " + std::to_string(r) + " at " + std::to_string(at));
    const double n = kNumbers[size_t(r) % std::size(kNumbers)];
    if (read == Read::Saved && !std::isfinite(n))
        EXPECT_EQ(ws.value(at, 1).errorCode(), "#NUM!");
    else
        EXPECT_TRUE(sameBits(ws.value(at, 1).number(), n));
    EXPECT_EQ(ws.value(at, 2).text(), "Client " + std::to_string(r));
    EXPECT_EQ(ws.value(at, 3).text(), "Service " + std::to_string(r % 7));
    EXPECT_NE(ws.style(at, 3), 0);
    EXPECT_EQ(ws.value(at, 4).number(), r * 1.25 - 3000);
    EXPECT_EQ(ws.formula(at, 6 - shift), "D" + std::to_string(at) + "*2");
    EXPECT_EQ(ws.type(at, 7 - shift), r % 97 == 0 ? CellType::Boolean : CellType::Empty);
    EXPECT_EQ(ws.type(at, 8 - shift), r % 101 == 0 ? CellType::Error : CellType::Empty);
    EXPECT_EQ(ws.rowHeight(at), r % 89 == 0 ? 21.5 : ws.defaultRowHeight());
}

// Finished rows are packed while the sheet is written, and every value, format and height
// reads back, saves and reopens as written.
TEST(RowStore, PackedRowsReadSaveAndReopenAsWritten) {
    Sheet s;
    EXPECT_GT(s.ws->data().rows.packedBlocks(), 3u);
    for (int r = 1; r <= kRows; ++r) expectRow(*s.ws, r, r);

    const std::string path = sheettest::tempPath("packed_rows.xlsx");
    s.book.save(path);
    const Workbook back = Workbook::open(path);
    EXPECT_GT(back.sheet(0).data().rows.packedBlocks(), 3u);
    for (int r = 1; r <= kRows; r += 7) expectRow(back.sheet(0), r, r, 0, Read::Saved);
    expectRow(back.sheet(0), kRows, kRows, 0, Read::Saved);
}

// A thread keeps the rows of the last few packed blocks it read: reads that hop between more
// blocks than that, forwards and back, get each block's own rows, and a block changed and
// packed again after it was read reads as changed.
TEST(RowStore, ReadsHoppingBetweenPackedBlocksGetTheirOwnRows) {
    Sheet s(14000);
    const Worksheet& ws = *s.ws;
    ASSERT_GE(ws.data().rows.packedBlocks(), 6u);
    const int block = int(detail::RowStore::kBlockRows);
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 6; ++k) expectRow(ws, k * block + 1 + round, k * block + 1 + round);
        for (int k = 5; k >= 0; --k) expectRow(ws, k * block + 2 + round, k * block + 2 + round);
    }

    s.ws->setNumber(10, 4, 99.5);
    s.ws->setNumber(3 * block, 4, 3 * block * 1.25 - 3000);  // packs the first block again
    EXPECT_GE(ws.data().rows.packedBlocks(), 6u);
    for (int k = 1; k < 6; ++k) expectRow(ws, k * block + 1, k * block + 1);
    EXPECT_EQ(ws.value(10, 4).number(), 99.5);
    expectRow(ws, 11, 11);
}

// A pass over many packed blocks decodes them ahead on other cores: it still visits every row
// once, in order, as written, and a visitor that reads other rows on the way gets them too; a
// change of every row reaches each packed block and keeps it packed.
TEST(RowStore, PassesOverManyPackedBlocksSeeEveryRowInOrder) {
    Sheet s(14000);
    const detail::RowStore& rows = s.ws->data().rows;
    ASSERT_GE(rows.packedBlocks(), 8u);
    std::size_t next = 100, nested = 0;
    rows.read(100, 13000, [&](std::size_t i, const detail::RowData& row) {
        ASSERT_EQ(i, next++);
        ASSERT_EQ(row.cells.size() > 3 ? row.cells[3].column : 0, 4);
        EXPECT_EQ(row.cells[3].number, double(i + 1) * 1.25 - 3000);
        if (i % 1000 == 0)
            rows.read(i + 5000, i + 5002, [&](std::size_t j, const detail::RowData& other) {
                EXPECT_EQ(other.cells[3].number, double(j + 1) * 1.25 - 3000);
                ++nested;
            });
    });
    EXPECT_EQ(next, 13000u);
    EXPECT_EQ(nested, 16u);  // two rows each from 1000 to 8000; the later ones lie past the end

    const std::size_t packed = rows.packedBlocks();
    s.ws->data().rows.edit(0, 14000, [](std::size_t i, detail::RowData& row) {
        row.cells[3].number += double(i % 3);
    });
    EXPECT_EQ(rows.packedBlocks(), packed);
    for (int r = 1; r <= 14000; r += 13)
        EXPECT_EQ(s.ws->value(r, 4).number(), r * 1.25 - 3000 + (r - 1) % 3) << r;

    // A number format over a range of rows reaches the cells there, blank ones too, and no
    // other; the format it makes is made once (the money format with it is the default's).
    const std::size_t formats = s.book.formatCount();
    s.ws->setNumberFormat(Range{100, 4, 13000, 5}, "0.000");
    EXPECT_EQ(s.book.formatCount(), formats + 1);
    EXPECT_EQ(rows.packedBlocks(), packed);
    for (int r = 1; r <= 14000; r += 11) {
        const bool inside = r >= 100 && r <= 13000;
        EXPECT_EQ(s.ws->format(r, 4).numberFormat, inside ? "0.000" : "#,##0.00") << r;
        EXPECT_EQ(s.ws->format(r, 5).numberFormat, inside ? "0.000" : "General") << r;
        EXPECT_EQ(s.ws->format(r, 3).numberFormat, "#,##0.00") << r;
        EXPECT_EQ(s.ws->value(r, 2).text(), "Client " + std::to_string(r));
        EXPECT_EQ(s.ws->type(r, 5), CellType::Empty);
    }
}

namespace {

void writeFarBelowTheEnd() {
    Workbook book;
    Worksheet& ws = book.addSheet("Template");
    ws.setText(2, 2, "head");
    ws.setNumber(60000, 3, 12.5);
    const detail::RowStore& rows = ws.data().rows;
    EXPECT_GE(rows.packedBlocks(), 55u);
    EXPECT_EQ(rows.size(), 60000u);
    for (int r : {3, 1025, 30000, 58000, 59999}) {
        EXPECT_TRUE(ws.data().row(r)->isDefault()) << r;
        EXPECT_EQ(ws.rowHeight(r), ws.defaultRowHeight()) << r;
    }
    EXPECT_EQ(ws.usedRange()->toString(), "B2:C60000");
    ws.setNumber(30000, 1, 7);
    ws.setRowHeight(30001, 20);
    const std::string path = sheettest::tempPath("far_below.xlsx");
    book.save(path);
    const Workbook back = Workbook::open(path);
    const Worksheet& read = back.sheet(0);
    EXPECT_EQ(read.value(30000, 1).number(), 7);
    EXPECT_EQ(read.rowHeight(30001), 20);
    EXPECT_EQ(read.value(60000, 3).number(), 12.5);
    EXPECT_EQ(read.value(2, 2).text(), "head");
    EXPECT_EQ(read.usedRange()->toString(), "A2:C60000");
}

}  // namespace

// A write far below the end of a sheet packs the default rows it makes before it: they read,
// change and save as rows never written, and the used range is the written cells'.
TEST(RowStore, AWriteFarBelowTheEndPacksTheRowsItMakes) {
    for (const std::size_t budget : {std::size_t(0), std::size_t(1) << 20}) {
        SCOPED_TRACE("budget " + std::to_string(budget));
        struct Restore {
            std::size_t previous;
            ~Restore() { detail::RowStore::setRawBudget(previous); }
        } restore{detail::RowStore::setRawBudget(budget)};
        writeFarBelowTheEnd();
    }
}

// Structural edits after the fill reach packed rows: inserted rows and a deleted column move
// the cells, and the formulas follow; an old row changed after the fill keeps the change
// when the writing goes on at the end.
TEST(RowStore, EditsAfterTheFillReachPackedRows) {
    Sheet s;
    Worksheet& ws = *s.ws;
    ws.setNumber(kRows, 9, 7.5);  // the row being written
    ws.insertRows(5, 3);          // inside the first, packed block
    ws.setNumber(kRows, 9, 8.5);  // now the row that was three above it
    EXPECT_EQ(ws.value(kRows + 3, 9).number(), 7.5);
    EXPECT_EQ(ws.value(kRows, 9).number(), 8.5);
    ws.deleteColumns(5);  // an empty column: the formulas and the later cells move left
    ws.setNumber(20, 4, 42.5);
    for (int r = kRows + 4; r <= kRows + 3000; ++r) ws.setNumber(r, 1, r);

    for (int r = 1; r <= 4; ++r) expectRow(ws, r, r, 1);
    for (int r = 5; r <= 7; ++r) EXPECT_EQ(ws.type(r, 2), CellType::Empty) << r;
    for (int r = 5; r <= kRows; r += 3) {
        if (r + 3 == 20) continue;
        expectRow(ws, r + 3, r, 1);
    }
    EXPECT_EQ(ws.value(20, 4).number(), 42.5);
    EXPECT_EQ(ws.value(kRows + 3000, 1).number(), kRows + 3000);
    EXPECT_GT(ws.data().rows.packedBlocks(), 3u);

    ws.deleteRows(1, 2000);
    expectRow(ws, 1, 1998, 1);
    expectRow(ws, kRows + 3 - 2000, kRows, 1);
}

// Emptying a column reaches every row that has a cell there, packed or not, and nothing else:
// a packed block without a cell in the column is left as it is, one with cells there anywhere in
// its width is changed.
TEST(RowStore, EmptyingAColumnReachesEveryRowWithCellsThere) {
    Sheet s;
    Worksheet& ws = *s.ws;
    const int marked[] = {50, 2100, 4200};  // in the first, third and fifth blocks only
    for (int r : marked) ws.setText(r, 10, "mark " + std::to_string(r));
    ws.setNumber(kRows, 9, 1.5);  // the writing moves on: the marked blocks are packed again
    ASSERT_GT(ws.data().rows.packedBlocks(), 3u);

    ws.clearContents(Range::columns(10, 10));  // right of every other cell of the sheet
    ws.clearContents(Range::columns(2, 2));    // inside every row's cells
    for (int r : marked) EXPECT_EQ(ws.type(r, 10), CellType::Empty) << r;
    for (int r = 1; r <= kRows; ++r) {
        ASSERT_EQ(ws.type(r, 2), CellType::Empty) << r;
        ASSERT_EQ(ws.value(r, 3).text(), "Service " + std::to_string(r % 7)) << r;
    }
    for (int r = 1; r < kRows; r += 13) {
        EXPECT_EQ(ws.value(r, 4).number(), r * 1.25 - 3000) << r;
        EXPECT_EQ(ws.formula(r, 6), "D" + std::to_string(r) + "*2") << r;
    }
    EXPECT_EQ(ws.value(kRows, 9).number(), 1.5);
}

// A report's writing into its old rows after the fill, block after block from the first (totals
// under rows it wrote, hidden lines), keeps the sheet packed: a block opened for such a write is
// packed again, with the change, once the writing has moved on to another block.
TEST(RowStore, WritesBehindTheEndKeepTheSheetPacked) {
    Sheet s;
    Worksheet& ws = *s.ws;
    const std::size_t packed = ws.data().rows.packedBlocks();
    ASSERT_GT(packed, 3u);
    const int last = kRows - 3000;  // well behind the end
    for (int r = 10; r <= last; r += 500) {
        ws.setNumber(r, 9, r + 0.5);
        ws.setText(r + 1, 9, "Total " + std::to_string(r));
        ws.setRowHeight(r + 2, 0);
    }
    EXPECT_GE(ws.data().rows.packedBlocks(), packed - 1);
    for (int r = 10; r <= last; r += 500) {
        EXPECT_EQ(ws.value(r, 9).number(), r + 0.5);
        EXPECT_EQ(ws.value(r + 1, 9).text(), "Total " + std::to_string(r));
        EXPECT_TRUE(ws.isRowHidden(r + 2)) << r;
        expectRow(ws, r, r);
        expectRow(ws, r + 1, r + 1);
    }
}

// Packed blocks are kept as encoded while the process's budget allows and deflated beyond it;
// with every block deflated, and with both kinds in one sheet, the rows read, change, save and
// reopen as written.
TEST(RowStore, DeflatedBlocksBeyondTheBudgetReadAndChangeAsWritten) {
    const std::size_t budgets[] = {0, 64 * 1024};
    for (const std::size_t budget : budgets) {
        SCOPED_TRACE("budget " + std::to_string(budget));
        struct Restore {
            std::size_t previous;
            ~Restore() { detail::RowStore::setRawBudget(previous); }
        } restore{detail::RowStore::setRawBudget(budget)};

        Sheet s;
        Worksheet& ws = *s.ws;
        EXPECT_GT(ws.data().rows.packedBlocks(), 3u);
        for (int r = 1; r <= kRows; ++r) expectRow(ws, r, r);

        ws.insertRows(5, 3);
        ws.deleteColumns(5);
        for (int r = 1; r <= 4; ++r) expectRow(ws, r, r, 1);
        for (int r = 5; r <= kRows; r += 5) expectRow(ws, r + 3, r, 1);

        const std::string path = sheettest::tempPath("deflated_rows.xlsx");
        s.book.save(path);
        const Workbook back = Workbook::open(path);
        EXPECT_GT(back.sheet(0).data().rows.packedBlocks(), 3u);
        for (int r = 5; r <= kRows; r += 7) expectRow(back.sheet(0), r + 3, r, 1, Read::Saved);
    }
}

// The used range and the deepest outline level come from every row, packed or not: a styled
// blank and an outline level that only packed blocks hold count, and follow inserted rows and a
// deleted column into the saved sheet.
TEST(RowStore, UsedRangeAndOutlineReachPackedRows) {
    Workbook book;
    Worksheet& ws = book.addSheet("Data");
    CellFormat f;
    f.numberFormat = "0.0";
    const StyleId style = book.addFormat(f);
    ws.setStyle(10, 2, style);
    ws.setRowOutlineLevel(20, 3);
    for (int r = 3; r <= kRows; ++r) ws.setNumber(r, 4, r);
    ws.setNumber(kRows, 7, 1);
    ASSERT_GT(ws.data().rows.packedBlocks(), 3u);
    EXPECT_EQ(ws.usedRange(), Range::parse("B3:G" + std::to_string(kRows)));

    ws.insertRows(1, 2);
    ws.deleteColumns(1);
    const std::string last = std::to_string(kRows + 2);
    EXPECT_EQ(ws.usedRange(), Range::parse("A5:F" + last));
    EXPECT_EQ(ws.rowOutlineLevel(22), 3);

    const std::string path = sheettest::tempPath("packed_extent.xlsx");
    book.save(path);
    const std::string xml = sheettest::readZipEntry(path, "xl/worksheets/sheet1.xml");
    EXPECT_NE(xml.find("<dimension ref=\"A5:F" + last + "\"/>"), std::string::npos);
    EXPECT_NE(xml.find("outlineLevelRow=\"3\""), std::string::npos);
}

}  // namespace
