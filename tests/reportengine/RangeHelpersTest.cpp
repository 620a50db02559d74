/*
 * Tests the helpers that the report engine uses on cell addresses, formulas, field names,
 * temporary files and worksheets. The first group works mainly on text and reports bad input as
 * EEXLReportError. The second does its own address arithmetic with other error types, and also
 * changes sheets in a workbook held in memory. Many cases sit on the limits of the sheet or on
 * malformed input, because these decide whether a reference is moved, refused or left alone.
 */
#include "reportengine/EXLOperation.h"
#include "reportengine/EXLReportError.h"
#include "reportengine/EXLReportProc.h"

#include "sheet/CellRef.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/Error.h"
#include "core/Variant.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace reportengine;
using sheet::Range;
using sheet::Workbook;
using sheet::Worksheet;

TEST(EXLReportProc, AddressesAsTheEngineWritesThem) {
    // The row comes first and the column second. Columns count in letters without a zero: 26 is Z,
    // 27 is AA, and 702 = 26 * 26 + 26 is ZZ.
    EXPECT_EQ(EXLReportGetRange(5, 1), "A5");
    EXPECT_EQ(EXLReportGetRange(5, 26), "Z5");
    EXPECT_EQ(EXLReportGetRange(5, 27), "AA5");
    EXPECT_EQ(EXLReportGetRange(5, 702), "ZZ5");
    // Dollar signs are skipped, and AB gives 1 * 26 + 2 = 28.
    EXPECT_EQ(EXLReportGetRangeColumn("$AB$7"), 28);
    EXPECT_EQ(EXLReportGetRangeColumn("$A$5"), 1);
    // Case does not matter: 1 * 676 + 2 * 26 + 3 = 731.
    EXPECT_EQ(EXLReportGetRangeColumn("abc3"), 731);  // three letters, as the sheet has them
    EXPECT_EQ(EXLReportGetRange(3, 731), "ABC3");
    EXPECT_EQ(EXLReportGetRangeRow("$AB$7"), 7);
    try {
        EXLReportGetRangeColumn("7");
        FAIL();
    } catch (const EEXLReportError& e) {
        EXPECT_STREQ(e.what(), "Wrong range: \"7\". ");
    }
    EXPECT_THROW(EXLReportGetRangeColumn(""), EEXLReportError);
    try {
        EXLReportGetRangeRow("AB");
        FAIL();
    } catch (const EEXLReportError& e) {
        EXPECT_STREQ(e.what(), "Row is not defined in range \"AB\". ");
    }
    // Rows start at 1 and end at 1048576. The last value does not fit in 32 bits and must be
    // refused rather than wrapped into a row that looks valid.
    for (const char* bad : {"A5B", "A0", "A1048577", "A99999999999"})
        EXPECT_THROW(EXLReportGetRangeRow(bad), EEXLReportError) << bad;
    // XFE is one past the sheet's last column, XFD. A reference without any letters is refused
    // too.
    for (const char* bad : {"XFE1", "ABCD1", "$"})
        EXPECT_THROW(EXLReportGetRangeColumn(bad), EEXLReportError) << bad;
    // A single cell is both the first and the last cell of its range. With nothing after the
    // colon, the last cell is the whole text unchanged.
    EXPECT_EQ(EXLReportGetRangeFirst("A5"), "A5");
    EXPECT_EQ(EXLReportGetRangeLast("A5"), "A5");
    EXPECT_EQ(EXLReportGetRangeLast("A5:"), "A5:");
    EXPECT_EQ(EXLReportGetRangeFirst("A5:H7"), "A5");
    EXPECT_EQ(EXLReportGetRangeLast("A5:H7"), "H7");
}

TEST(EXLReportProc, ShiftFormulaTable) {
    struct Case {
        const char* text;
        int rows, cols;
        const char* expected;
    };
    // Only relative parts move: three rows down, B5:B9 becomes B8:B12 while $C$2 stays. Quoted
    // text is left alone, and so is LOG10, although it has the shape of a reference. When a shift
    // would leave the allowed area, that reference keeps its old form and no error is raised; a
    // move to row 1048576 is refused in this way as well. Shifted references are written in upper
    // case.
    const Case cases[] = {
        {"=SUM(B5:B9)*$C$2", 3, 0, "=SUM(B8:B12)*$C$2"},
        {"=\"B5\"&B5", 1, 0, "=\"B5\"&B6"},
        {"=IV5", 0, 1, "=IV5"},  // column 257 is outside 1..256
        {"B5+1", 3, 0, "B5+1"},  // a constant is never shifted
        {"=B5", 0, 0, "=B5"},
        {"#=A1+ab12", 1, 1, "#=B2+AC13"},  // field sign before "=", lower-case reference
        {"=$A5+A$5", 2, 2, "=$A7+C$5"},
        {"=A1-1", -1, 0, "=A1-1"},  // row 0 leaves the token as it was
        {"=A1048575", 1, 0, "=A1048575"},
        {"=$IW5", 1, 0, "=$IW5"},  // absolute column beyond IV: the token stays
        {"=LOG10(A2)", 1, 0, "=LOG10(A3)"},
        {" \t=B5", 1, 0, " \t=B6"},  // blanks before "=" still make a formula
        {"# =B5", 1, 0, "# =B5"},    // but not between the field sign and "="
        {"#", 1, 0, "#"},
        {"  ", 1, 0, "  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EXLReportShiftFormula(c.text, c.rows, c.cols), c.expected) << c.text;
}

TEST(EXLReportProc, SplitFieldName) {
    const struct {
        const char* name;
        const char* owner;
        const char* dataSet;
        const char* field;
    } cases[] = {
        {" NAME ", "", "", "NAME"},
        {"DS.NAME", "", "DS", "NAME"},
        {"DM . DS . NAME", "DM", "DS", "NAME"},
    };
    for (const auto& c : cases) {
        // The parts are filled from the right: a single name is the field, a second one before it
        // the data set, a third the owner. Blanks around each part are removed.
        const FieldNameParts parts = EXLReportSplitFieldName(c.name);
        EXPECT_EQ(parts.owner, c.owner) << c.name;
        EXPECT_EQ(parts.dataSet, c.dataSet) << c.name;
        EXPECT_EQ(parts.field, c.field) << c.name;
    }
    // An empty field and a fourth part are both errors, and the message repeats the name as it was
    // given.
    for (const char* bad : {"DS.", "DM.DS.", "A.B.C.D"}) {
        try {
            EXLReportSplitFieldName(bad);
            FAIL() << bad;
        } catch (const EEXLReportError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Bad field name: ") + bad + ". ");
        }
    }
}

TEST(EXLReportProc, TemporaryFilesAreUniqueAndCleanedUp) {
    const auto dir = std::filesystem::path(TESS_TEST_SCRATCH_DIR) / "tmpfiles";
    // The scratch directory may still hold files from an earlier run, so it is emptied first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "EXRsub.tmp");
    std::ofstream((dir / "EXRsub.tmp" / "EXRinner.tmp").string()) << "x";
    std::ofstream((dir / "other.tmp").string()) << "x";
    const std::string a = EXLReportGetTempFNameIn(dir.string());
    // The first call has already created its file, which the second must avoid.
    const std::string b = EXLReportGetTempFNameIn(dir.string());
    EXPECT_NE(a, b);
    EXPECT_TRUE(std::filesystem::exists(a));
    EXPECT_EQ(std::filesystem::path(a).filename().string().substr(0, 3), "EXR");
    // A read-only file must not stop the clean-up. Directories whose names match are removed with
    // their contents, while other.tmp stays because it lacks the EXR prefix.
    std::filesystem::permissions(a, std::filesystem::perms::owner_read);
    EXPECT_TRUE(EXLReportDeleteTempFiles(dir.string()));
    EXPECT_FALSE(std::filesystem::exists(a));
    EXPECT_FALSE(std::filesystem::exists(dir / "EXRsub.tmp" / "EXRinner.tmp"));
    EXPECT_TRUE(std::filesystem::exists(dir / "other.tmp"));
}

TEST(EXLOperation, RangeTexts) {
    EXPECT_EQ(ConvertStrColumn("$ab"), 28);
    EXPECT_EQ(ConvertStrColumn("AAA"), 703);
    EXPECT_EQ(ConvertStrColumn("AB12"), 28);
    // Unlike EXLReportGetRangeColumn, this function treats missing letters as a programming error.
    EXPECT_THROW(ConvertStrColumn(""), core::InternalError);
    EXPECT_THROW(ConvertStrColumn("1"), core::InternalError);
    // 53 = 2 * 26 + 1, hence B followed by A.
    EXPECT_EQ(ConvertColumnToStr(53), "BA");
    TCellRange c;
    StrToCellRange("AB12", c);
    EXPECT_EQ(c, (TCellRange{"AB", 12}));
    EXPECT_THROW(StrToCellRange("AB1x", c), core::Error);
    // Row 3 - 5 would be -2; the result stops at row 1.
    EXPECT_EQ(OffsetCellRange({"B", 3}, -5), "B1");
    EXPECT_EQ(ShiftRangeStart("B5:H7", 2), "B7:H7");
    EXPECT_EQ(ShiftRangeEnd("B5:H7", -1), "B5:H6");
    EXPECT_EQ(SetRangeStartRow("B5:H7", 1), "B1:H7");
    EXPECT_EQ(SetRangeEndRow("B5:H7", 9), "B5:H9");
    // Both end rows count: 7 - 5 + 1 = 3.
    EXPECT_EQ(GetRangeRowCount("B5:H7"), 3);
    EXPECT_EQ(GetRangeFirstColumn("B5:H7"), "B");
    EXPECT_EQ(GetRangeLastColumnIndex("B5:H7"), 8);
    // The two pairs are given in opposite order, so 3 is compared with the last argument and 4
    // with the third. A zero in one place of the second pair matches anything, but two zeros match
    // nothing.
    EXPECT_TRUE(CellMatches(3, 4, 4, 3));
    EXPECT_TRUE(CellMatches(3, 4, 0, 3));
    EXPECT_TRUE(CellMatches(3, 4, 4, 0));
    EXPECT_FALSE(CellMatches(3, 4, 0, 0));
}

TEST(EXLOperation, CursorStepsVisitRangeInOrder) {
    int col = 2, row = 2;
    // The step functions only move onwards, so the starting cell is recorded by hand. They change
    // col and row in place and return false once the range is used up, which is why both are reset
    // before the second walk.
    std::vector<std::string> seen{EXLReportGetRange(row, col)};
    while (StepCellRowMajor(col, row, 2, 3, 3)) seen.push_back(EXLReportGetRange(row, col));
    EXPECT_EQ(seen, (std::vector<std::string>{"B2", "C2", "B3", "C3"}));
    col = 2, row = 2;
    seen = {EXLReportGetRange(row, col)};
    while (StepCellColumnMajor(col, row, 2, 3, 3)) seen.push_back(EXLReportGetRange(row, col));
    EXPECT_EQ(seen, (std::vector<std::string>{"B2", "B3", "C2", "C3"}));
}

TEST(EXLOperation, SplitLongCellTextInsertsRowsAndMerges) {
    Workbook book;
    Worksheet& ws = book.addSheet("R");
    std::string text;
    // Each round adds 99 letters and a comma, so every hundredth character is a possible place to
    // cut.
    for (int i = 0; i < 25; ++i) text += std::string(99, char('a' + i % 26)) + ",";
    ASSERT_EQ(text.size(), 2500u);
    ws.setText(4, 2, text);
    ws.merge(Range::parse("B4:D4"));
    // This marker shows that rows are really inserted: it has to move from row 5 to row 7 instead
    // of being overwritten.
    ws.setText(5, 1, "below");
    // The counter is added to, not set: 2500 characters make three pieces, which need two new
    // rows, so 1 becomes 3.
    int added = 1;
    SplitLongCellText(ws, "B", "4", true, added);
    EXPECT_EQ(added, 3);
    EXPECT_EQ(ws.value(4, 2).text().size(), 1000u);  // cut after the last "," of 1024 characters
    EXPECT_EQ(ws.value(5, 2).text().size(), 1000u);
    EXPECT_EQ(ws.value(6, 2).text().size(), 500u);
    // Joining the pieces gives the original text, so the cuts lose nothing, not even the commas.
    EXPECT_EQ(ws.value(4, 2).text() + ws.value(5, 2).text() + ws.value(6, 2).text(), text);
    EXPECT_EQ(ws.value(7, 1).text(), "below");
    // The merge of the original row is repeated on each inserted row.
    EXPECT_EQ(ws.mergeArea(5, 2), Range::parse("B5:D5"));
    EXPECT_EQ(ws.mergeArea(6, 3), Range::parse("B6:D6"));
    EXPECT_GT(ws.rowHeight(4), ws.defaultRowHeight());

    ws.setText(10, 1, "short");
    // Text that fits in one cell inserts no rows and leaves the counter as it was.
    int none = 0;
    SplitLongCellText(ws, "A", "10", false, none);
    EXPECT_EQ(none, 0);
}

TEST(EXLOperation, ValuesAndLines) {
    Workbook book;
    Worksheet& ws = book.addSheet("R");
    // The value goes into every cell of the range, which the deletions below depend on.
    SetRangeValue(ws, "A1:B2", core::Variant(5.0));
    EXPECT_EQ(ws.value(2, 2).number(), 5.0);
    SetRangeValue(ws, "A1", core::Variant());
    EXPECT_EQ(ws.value(1, 1).number(), 5.0);  // null writes nothing
    SetRangeValueLines(ws, "C1", {core::Variant("one"), core::Variant("two")});
    EXPECT_EQ(ws.value(1, 3).text(), "one\ntwo");
    // Row 2 moves up, so A1 still reads 5, now from the former A2, and the row below is empty.
    DeleteEntireRow(ws, "A1");
    EXPECT_EQ(ws.value(1, 1).number(), 5.0);
    EXPECT_TRUE(ws.value(2, 1).isEmpty());
    // Column B moves left in the same way and brings its own 5 into A1.
    DeleteEntireColumn(ws, "A1");
    // An incomplete range throws, and the check that follows shows that the value in A1 is still
    // there.
    EXPECT_THROW(DeleteEntireRow(ws, "B5:"), EEXLReportError);
    EXPECT_EQ(ws.value(1, 1).number(), 5.0);

    TCellValueList list;
    // Add returns the index of the new entry and accepts a key that is already present. Find then
    // returns the entry added first.
    EXPECT_EQ(list.Add("x", MakeCellKey(3, 2)), 0);
    EXPECT_EQ(list.Add("y", MakeCellKey(3, 2)), 1);
    std::string t = "old";
    EXPECT_TRUE(list.Find(MakeCellKey(3, 2), t));
    EXPECT_EQ(t, "x");
    // The order of the key's two numbers matters. A failed search also clears the output string,
    // so an old value cannot be mistaken for a hit.
    EXPECT_FALSE(list.Find(MakeCellKey(2, 3), t));
    EXPECT_EQ(t, "");
}
