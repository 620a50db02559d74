/*
 * Builds workbooks in memory through the sheet model and checks what survives saving them as .xlsx
 * or .xlsm. Cells are filled through setters that take a row, a column and often a StyleId from
 * addFormat, then the book is written to a path from sheettest and opened again with
 * Workbook::open. Where the library's own reader could share a mistake with its writer, the saved
 * file is also put to openpyxl or LibreOffice. Other tests stay in memory and check column widths,
 * row heights, printed text and the sharing of formats. Each test makes its own Workbook, so they
 * share no model state, but file names must differ between tests that save.
 */
#include "LibreOffice.h"
#include "TestUtil.h"

#include "sheet/FormulaLocal.h"
#include "sheet/Workbook.h"

#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

using namespace sheet;

TEST(WorkbookRoundTrip, ValuesFormatsAndLayoutSurviveSaveAndOpen) {
    Workbook book;
    Worksheet& ws = book.addSheet("Отчёт");
    CellFormat f;
    // The font is filled by position, so a field added or moved in its type shifts these values
    // without any name to warn of it.
    f.font = {"Arial Cyr", 10, true, true, false, Underline::Single, Color::rgb(0xFF0000), 2, 204, ""};
    f.fill = Fill::solid(0xFFFF00);
    f.border.left = BorderEdge::from(LineStyle::Continuous, BorderWeight::Thin);
    // The four edges differ from one another, so a writer or reader that swapped two sides would
    // fail the comparison of whole formats below.
    f.border.top = BorderEdge::from(LineStyle::Dash, BorderWeight::Medium);
    f.border.right = BorderEdge::from(LineStyle::Double);
    f.border.bottom = BorderEdge::from(LineStyle::Continuous, BorderWeight::Thick);
    f.alignment = {HAlign::Center, VAlign::Top, true, false, 2, 0};
    f.numberFormat = "#,##0.000";
    const StyleId s = book.addFormat(f);
    ws.setNumber(1, 1, 1234.5678, s);
    // One string gathers several hazards of XML text: outer space that a reader may trim, markup
    // characters that need escaping, a line break, and U+0001, which XML 1.0 cannot hold even as a
    // character reference.
    ws.setText(1, 2, " leading & <trailing> \"quotes\" \n line\x01");
    ws.setBoolean(1, 3, true);
    ws.setError(1, 4, "#N/A");
    ws.setDate(2, 1, core::DateTime::fromDateTime(2024, 2, 29, 13, 45, 0));
    // The third argument is the stored result, 1234.5678 * 2 = 2469.1356; reading it back shows
    // that the cached value travels with the formula. The leading "=" is optional, as the next
    // call shows, and is gone when the formula is read back.
    ws.setFormula(2, 2, "=A1*2", 2469.1356);
    ws.setFormula(2, 3, "IF(C1,\"yes\",\"no\")", "yes");
    // Local input is turned into the neutral form: СУММ with a semicolon comes back as SUM(A1,A2),
    // "12,5" as the number 12.5, and "01.02.2005" gives its cell the format dd.mm.yyyy.
    ws.setFormulaLocal(3, 1, "=СУММ(A1;A2)", core::FormatSettings::ruRU());
    ws.setFormulaLocal(3, 2, "12,5", core::FormatSettings::ruRU());
    ws.setFormulaLocal(3, 3, "01.02.2005", core::FormatSettings::ruRU());
    // Column 16384 (XFD) is the last that xlsx allows, and row 70000 lies past the 65536 rows of
    // the old xls format, so a 16-bit row number would not do.
    ws.setText(70000, 16384, "far corner");
    ws.merge(Range::parse("A5:C6"));
    ws.setRowHeight(2, 25.5);
    // A height of zero is how this test hides a row; it is read back through isRowHidden. Column 3
    // is hidden the same way by a zero width.
    ws.setRowHeight(4, 0);
    ws.setColumnWidth(1, 18.5);
    ws.setColumnWidth(3, 0);
    PageSetup& p = ws.pageSetup();
    p.orientation = Orientation::Landscape;
    p.paperSize = 9;
    p.fitToPage = true;
    p.fitToWidth = 1;
    p.fitToHeight = 0;
    p.margins = {0.5, 0.4, 0.3, 0.2, 0.1, 0.15};
    p.centerHorizontally = true;
    p.printArea = "A1:D10";
    p.titleFirstRow = 1;
    p.titleLastRow = 2;
    p.titleFirstColumn = 1;
    p.titleLastColumn = 1;
    // In header and footer codes &C and &R choose the centre and right sections, while &P and &N
    // stand for the page number and page count; they must come back as codes, not expanded.
    ws.headerFooter().oddHeader = "&CОтчёт";
    ws.headerFooter().oddFooter = "&RPage &P of &N";
    // Added out of order on purpose: the breaks are expected back as 20, 40.
    ws.addRowBreak(40);
    ws.addRowBreak(20);
    ws.addColumnBreak(3);
    Worksheet& hidden = book.addSheet("Hidden");
    hidden.setText(1, 1, "x");
    hidden.setVisibility(Visibility::Hidden);
    // The sheet name is quoted and not ASCII, so both the quotes and the UTF-8 text have to
    // survive in the defined name.
    book.setDefinedName("Rate", "'Отчёт'!$B$3");

    const std::string path = sheettest::tempPath("roundtrip.xlsx");
    book.save(path);
    Workbook again = Workbook::open(path);
    // ASSERT rather than EXPECT, because the lines below index sheets 0 and 1 and would make no
    // sense with another count.
    ASSERT_EQ(again.sheetCount(), 2);
    Worksheet& r = again.sheet(0);
    EXPECT_EQ(r.name(), "Отчёт");
    EXPECT_EQ(r.value(1, 1).number(), 1234.5678);
    // Compares the whole format at once, so a field that is lost anywhere between addFormat and
    // the reader shows up here.
    EXPECT_EQ(r.format(1, 1), f);
    EXPECT_EQ(r.value(1, 2).text(), " leading & <trailing> \"quotes\" \n line\x01");
    EXPECT_EQ(r.value(1, 3), CellValue(true));
    EXPECT_EQ(r.value(1, 4), CellValue(ErrorValue{"#N/A"}));
    EXPECT_EQ(r.dateTime(2, 1)->toIso(), "2024-02-29T13:45:00.000");
    // Stops the test before the next line dereferences the result, which holds a DateTime only if
    // the cell was recognised as a date.
    ASSERT_TRUE(r.variant(2, 1).get<core::DateTime>());
    EXPECT_EQ(r.variant(2, 1).get<core::DateTime>()->serial(), core::DateTime::fromDateTime(2024, 2, 29, 13, 45, 0).serial());
    EXPECT_EQ(r.formula(2, 2), "A1*2");
    EXPECT_EQ(r.value(2, 2).number(), 2469.1356);
    EXPECT_EQ(r.value(2, 3).text(), "yes");
    EXPECT_EQ(r.formula(3, 1), "SUM(A1,A2)");
    EXPECT_EQ(r.value(3, 2).number(), 12.5);
    EXPECT_EQ(r.format(3, 3).numberFormat, "dd.mm.yyyy");
    EXPECT_EQ(r.value(70000, 16384).text(), "far corner");
    EXPECT_EQ(r.merges(), std::vector<Range>{Range::parse("A5:C6")});
    EXPECT_EQ(r.rowHeight(2), 25.5);
    EXPECT_TRUE(r.isRowHidden(4));
    EXPECT_EQ(r.columnWidth(1), 18.5);
    EXPECT_TRUE(r.isColumnHidden(3));
    // p still refers to the page setup inside book, so book has to outlive this comparison.
    EXPECT_EQ(r.pageSetup(), p);
    EXPECT_EQ(r.headerFooter(), ws.headerFooter());
    EXPECT_EQ(r.rowBreaks(), (std::vector<int>{20, 40}));
    EXPECT_EQ(r.columnBreaks(), std::vector<int>{3});
    EXPECT_TRUE(again.sheet(1).isHidden());
    ASSERT_EQ(again.definedNames().size(), 1u);
    EXPECT_EQ(again.definedNames()[0].formula, "'Отчёт'!$B$3");
    // An independent reader looks at the same file, since an error made alike by the writer and
    // the reader would pass every check above.
    EXPECT_EQ(sheettest::openpyxlDisagreement(path), "");
}

TEST(WorkbookRoundTrip, PartsTheModelDoesNotKnowAreKept) {
    // The template is made by hand: save a plain workbook, patch the text of its parts, pack them
    // as a new file, then open, edit and save that one and look for the foreign parts in the
    // result.
    Workbook book;
    book.addSheet("S").setText(1, 1, "a");
    const std::string plain = sheettest::tempPath("plain.xlsx");
    book.save(plain);
    // Add a macro project, a drawing with its relationship, and a conditional format to the
    // package, as a template made by the spreadsheet program would carry them.
    const std::string ct = sheettest::readZipEntry(plain, "[Content_Types].xml");
    std::string ctMacro = ct;
    // Done in two steps because the start of the content type is common to other parts. The 28
    // characters of the workbook's own tail become the marker MACRO, and the next call then finds
    // the full type by that marker. If either text were absent, find would give npos and replace
    // would throw, failing the test.
    ctMacro.replace(ctMacro.find("spreadsheetml.sheet.main+xml"), 28, "MACRO");
    ctMacro.replace(ctMacro.find("application/vnd.openxmlformats-officedocument.MACRO"),
                    std::string("application/vnd.openxmlformats-officedocument.MACRO").size(),
                    "application/vnd.ms-excel.sheet.macroEnabled.main+xml");
    // A package needs a content type for every part: the .bin extension gets a default and the
    // drawing an override by its name.
    ctMacro.insert(ctMacro.find("</Types>"),
                   "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>"
                   "<Override PartName=\"/xl/drawings/drawing1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>");
    std::string rels = sheettest::readZipEntry(plain, "xl/_rels/workbook.xml.rels");
    // Relationship ids must be unique within their part, so rId9 must not meet an id that the
    // writer gives out itself.
    rels.insert(rels.find("</Relationships>"),
                "<Relationship Id=\"rId9\" Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" Target=\"vbaProject.bin\"/>");
    std::string sheetXml = sheettest::readZipEntry(plain, "xl/worksheets/sheet1.xml");
    // The schema fixes the order of a worksheet's children: conditional formatting stands before
    // the page margins and the drawing after them, hence the two different insertion points.
    sheetXml.insert(sheetXml.find("<pageMargins"),
                    "<conditionalFormatting sqref=\"A1\"><cfRule type=\"cellIs\" dxfId=\"0\" priority=\"1\" operator=\"equal\"><formula>1</formula></cfRule></conditionalFormatting>");
    sheetXml.insert(sheetXml.find("</worksheet>"), "<drawing r:id=\"rId1\"/>");
    const std::string drawing =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"/>";
    // The target is relative to the folder of the sheet, so "../drawings/drawing1.xml" from
    // xl/worksheets leads to xl/drawings/drawing1.xml. Its rId1 is the id that the drawing element
    // in the sheet refers to.
    const std::string sheetRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing\" Target=\"../drawings/drawing1.xml\"/>"
        "</Relationships>";
    const std::string templ = sheettest::tempPath("template.xlsm");
    // The macro bytes contain a NUL, so the length 9 (3 + 1 + 5) is given; without it the string
    // would end after "VBA" and the test could not notice a part cut at the NUL.
    sheettest::rewriteZip(plain, templ, {{"[Content_Types].xml", ctMacro}, {"xl/_rels/workbook.xml.rels", rels},
                                         {"xl/vbaProject.bin", std::string("VBA\0bytes", 9)},
                                         {"xl/worksheets/sheet1.xml", sheetXml},
                                         {"xl/worksheets/_rels/sheet1.xml.rels", sheetRels},
                                         {"xl/drawings/drawing1.xml", drawing}});

    Workbook t = Workbook::open(templ);
    EXPECT_TRUE(t.isMacroEnabled());
    // The edit makes the sheet be written with changed content: "a" moves from row 1 to row 2,
    // where it is looked for at the end, and "new" takes its place.
    t.sheet(0).insertRows(1, 1);
    t.sheet(0).setText(1, 1, "new");
    const std::string out = sheettest::tempPath("report.xlsm");
    t.save(out);
    EXPECT_EQ(sheettest::readZipEntry(out, "xl/vbaProject.bin"), std::string("VBA\0bytes", 9));
    EXPECT_EQ(sheettest::readZipEntry(out, "xl/drawings/drawing1.xml"), drawing);
    const std::string written = sheettest::readZipEntry(out, "xl/worksheets/sheet1.xml");
    // The id has to be the same as before, because the sheet's relationships, checked below, tie
    // the drawing to it.
    EXPECT_NE(written.find("<drawing r:id=\"rId1\"/>"), std::string::npos);
    EXPECT_NE(written.find("<conditionalFormatting"), std::string::npos);
    // Being present is not enough: the kept element must also go back to its place in the schema's
    // order.
    EXPECT_LT(written.find("<conditionalFormatting"), written.find("<pageMargins"));
    EXPECT_NE(sheettest::readZipEntry(out, "xl/worksheets/_rels/sheet1.xml.rels").find("drawing1.xml"), std::string::npos);
    EXPECT_NE(sheettest::readZipEntry(out, "[Content_Types].xml").find("macroEnabled"), std::string::npos);
    Workbook back = Workbook::open(out);
    EXPECT_EQ(back.sheet(0).value(2, 1).text(), "a");
    EXPECT_TRUE(back.isMacroEnabled());
}

TEST(WorkbookRoundTrip, AutoFitFollowsTextAndFont) {
    Workbook book;
    Worksheet& ws = book.addSheet("S");
    ws.setText(1, 1, "short");
    ws.setText(2, 1, "a considerably longer text in the same column");
    // Both texts have eight letters, so the widths of columns 2 and 3 can differ only if glyphs
    // are measured rather than characters counted.
    ws.setText(1, 2, "WWWWWWWW");
    ws.setText(1, 3, "iiiiiiii");
    ws.autoFitColumn(1);
    ws.autoFitColumn(2);
    ws.autoFitColumn(3);
    EXPECT_GT(ws.columnWidth(1), 30);
    EXPECT_GT(ws.columnWidth(2), ws.columnWidth(3));
    CellFormat wrap;
    wrap.alignment.wrapText = true;
    ws.setText(5, 1, "word word word word word word word word word word word word word word");
    ws.setStyle(5, 1, book.addFormat(wrap));
    // The width comes before the row is fitted, since it decides where the text wraps: at 10 about
    // two of the words fit on a line, which makes well over four lines.
    ws.setColumnWidth(1, 10);
    ws.autoFitRow(5);
    EXPECT_GE(ws.rowHeight(5), 4 * ws.defaultRowHeight());
    ws.merge(Range::parse("A5:C5"));
    // The same text now has the width of columns A to C to wrap in, so it needs fewer lines than
    // in A alone, yet never less than one default row.
    ws.autoFitMergedRowHeight(5, 1);
    const double merged = ws.rowHeight(5);
    EXPECT_LT(merged, 4 * ws.defaultRowHeight());
    EXPECT_GE(merged, ws.defaultRowHeight());
}

// A number wider than its column widens the column, in its own format and font; nothing else
// changes a width: wide columns, texts, hidden columns and merged cells stay as they were.
TEST(WorkbookRoundTrip, ColumnsWidenForTheNumbersTheyHold) {
    // All cases share one sheet, each in its own column, and one call widens them together; a case
    // that wrongly touched a neighbour would therefore show in that neighbour's check.
    Workbook book;
    Worksheet& ws = book.addSheet("S");
    CellFormat money;
    money.numberFormat = "#,##0.00";
    CellFormat date;
    date.numberFormat = "dd.mm.yyyy";
    CellFormat big;
    big.font.size = 22;
    CellFormat arialDate = date;
    arialDate.font.name = "Arial";
    arialDate.font.size = 10;
    const StyleId moneyStyle = book.addFormat(money), dateStyle = book.addFormat(date),
                  bigStyle = book.addFormat(big), arialDateStyle = book.addFormat(arialDate);
    // A case is a starting width, a function that fills the given column, and the least width
    // expected afterwards. The bounds follow the printed text: the formula's given result
    // 987654321 has nine digits and asks for 10.
    struct Case {
        const char* what;
        double width;
        std::function<void(int column)> fill;
        double atLeast;  // 0: the width stays; -1: the column stays hidden
    } cases[] = {
        {"an amount", 5, [&](int c) { ws.setNumber(2, c, 1234567.89, moneyStyle); }, 10},
        {"a formula's result", 5, [&](int c) { ws.setFormula(3, c, "SUM(A2:A2)", 987654321.0); },
         10},
        {"a date", 4, [&](int c) { ws.setNumber(2, c, 45000, dateStyle); }, 9},
        // Its digits are as wide as Calibri 11's: 9 of them with the dots, and the margins.
        {"an Arial 10 date", 4, [&](int c) { ws.setNumber(2, c, 45000, arialDateStyle); }, 9.75},
        {"the widest of a column", 4,
         [&](int c) {
             // Only row 30 of rows 2 to 39 holds the wide number, eight digits and a minus sign,
             // so looking at just the first or last cell would leave the column too narrow.
             for (int r = 2; r < 40; ++r) ws.setNumber(r, c, r == 30 ? -12345678 : r);
         },
         9.5},
        {"a big font", 4, [&](int c) { ws.setNumber(2, c, 123456, bigStyle); }, 12},
        {"a number that fits", 30, [&](int c) { ws.setNumber(2, c, 1e9); }, 0},
        {"a text", 3, [&](int c) { ws.setText(2, c, "a long text overflows its neighbours"); }, 0},
        {"a hidden column", 3,
         [&](int c) {
             // The number is far too wide for the column, so only the hiding, not the content, can
             // be the reason that the width stays. The merged case below works alike.
             ws.setNumber(2, c, 1e12);
             ws.setColumnHidden(c, true);
         },
         -1},
        {"a merged cell", 3,
         [&](int c) {
             ws.setNumber(2, c, 1e12);
             ws.merge(Range{2, c, 2, c + 1});
         },
         0},
    };
    int column = 1;
    for (auto& k : cases) {
        // The starting width is set before fill runs, because fill may go on to hide the column.
        ws.setColumnWidth(column, k.width);
        k.fill(column);
        column += 2;  // the merged cell takes the column beside it
    }
    ws.widenColumnsForNumbers();
    // Walks the columns again with the same step of two, so the order of the cases ties each
    // result to its column.
    column = 1;
    for (const auto& k : cases) {
        if (k.atLeast > 0) {
            EXPECT_GE(ws.columnWidth(column), k.atLeast) << k.what;
        } else if (k.atLeast < 0) {
            // A hidden column reports width 0, not the 3 it was given before it was hidden.
            EXPECT_EQ(ws.columnWidth(column), 0) << k.what;
        } else {
            EXPECT_EQ(ws.columnWidth(column), k.width) << k.what;
        }
        column += 2;
    }
}

// An empty value leaves the cell blank, whichever setter writes it, and the cell keeps its
// format: LibreOffice counts no value there and finds it blank, openpyxl reads None.
TEST(WorkbookRoundTrip, EmptyValuesLeaveTheCellBlank) {
    Workbook book;
    Worksheet& ws = book.addSheet("S");
    CellFormat money;
    money.numberFormat = "#,##0.00";
    const StyleId moneyStyle = book.addFormat(money);
    // The first cell holds a text before the empty one arrives, so the setter must clear it and
    // not merely skip the write.
    ws.setText(1, 1, "was here");
    ws.setText(1, 1, "");
    ws.setText(1, 2, "", moneyStyle);
    ws.setVariant(1, 3, core::Variant(std::string()));
    ws.setValue(1, 4, CellValue(std::string()));
    ws.setFormulaLocal(1, 5, "", core::FormatSettings::ruRU());
    // COUNTA counts a cell that holds an empty string, so it would expose one written in place of
    // a blank; ISBLANK is summed over the five cells as a second witness.
    ws.setFormula(2, 1, "COUNTA(A1:E1)");
    ws.setFormula(2, 2, "ISBLANK(A1)*1+ISBLANK(B1)*1+ISBLANK(C1)*1+ISBLANK(D1)*1+ISBLANK(E1)*1");
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(ws.type(1, c), CellType::Empty) << c;
    EXPECT_EQ(ws.format(1, 2).numberFormat, "#,##0.00");
    const std::string folder = sheettest::tempPath("blank");
    std::filesystem::create_directories(folder);
    book.save(folder + "/blank.xlsx");
    EXPECT_EQ(sheettest::openpyxlRun(folder + "/blank.xlsx",
                                     "ws = book.active\n"
                                     "print([ws.cell(1, c).value for c in range(1, 6)], "
                                     "ws['B1'].number_format)"),
              "[None, None, None, None, None] #,##0.00\n");
    // The result has one list for the file and one line for each row. Row 2 reads "0,5": COUNTA
    // gives 0 and five ISBLANKs give 5, so the comma separates two cells and is no decimal sign.
    const auto lines = lotest::recalculatedLines(folder, {"blank.xlsx"});
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 2u);
    EXPECT_EQ(lines[0][1], "0,5");
}

// A date or time is printed as its format names it, in the format's order: the widths made
// for a cell are those of the text a spreadsheet program prints.
TEST(WorkbookRoundTrip, DatesArePrintedAsTheirFormatsNameThem) {
    Workbook book;
    Worksheet& ws = book.addSheet("S");
    // The literal lies a fraction of a microsecond below 11:30, so cutting the time down to whole
    // seconds would give 11:29:59; the expected texts need rounding.
    const double moment = 45334.47916666666;  // 12.02.2024 11:30, a Monday
    // "mm" is the month beside days or years but the minutes after an hour or before seconds. [h]
    // counts hours from the start of the serial numbers: 45334 * 24 + 11 = 1088027. The locale tag
    // and the "@" section of the last code add nothing to the text.
    const std::pair<const char*, const char*> cases[] = {
        {"dd.mm.yyyy", "12.02.2024"},
        {"dd.mm.yyyy hh:mm", "12.02.2024 11:30"},
        {"dd.mm.yyyy h:mm:ss", "12.02.2024 11:30:00"},
        {"d/m/yy", "12/2/24"},
        {"mm-dd-yy", "02-12-24"},
        {"d-mmm-yy", "12-Feb-24"},
        {"dddd, d mmmm yyyy", "Monday, 12 February 2024"},
        {"h:mm AM/PM", "11:30 AM"},
        {"hh:mm", "11:30"},
        {"[h]:mm", "1088027:30"},
        {"mm:ss.0", "30:00.0"},
        {"yyyy\\-mm\"г.\"", "2024-02г."},
        {"[$-419]dd.mm.yyyy;@", "12.02.2024"},
    };
    int row = 0;
    for (const auto& [code, shown] : cases) {
        CellFormat f;
        f.numberFormat = code;
        ws.setNumber(++row, 1, moment, book.addFormat(f));
        EXPECT_EQ(ws.printedText(row, 1), shown) << code;
    }
}

// Dates, times and amounts in fonts other than the workbook's own are measured by their own
// digits: an Arial 9 or 10 date, a date and time, a Verdana or bold Times amount, each in a
// column far too narrow, print whole in LibreOffice, not as "###".
TEST(WorkbookRoundTrip, ColumnsWidenedForOtherFontsPrintWithoutHashes) {
    Workbook book;
    Worksheet& ws = book.addSheet("S");
    // printed is the exact text that LibreOffice has to show for value in that font and format.
    struct Case {
        const char* font;
        double size;
        bool bold;
        const char* format;
        double value;
        const char* printed;
    } const cases[] = {
        {"Arial", 10, false, "dd.mm.yyyy", 45382, "31.03.2024"},
        {"Arial", 9, false, "dd.mm.yyyy hh:mm", 45334.47916666666, "12.02.2024 11:30"},
        {"Arial", 10, true, "dd.mm.yyyy hh:mm:ss", 45382.99998842592, "31.03.2024 23:59:59"},
        {"Arial", 10, false, "#,##0.00", -98765432.1, "-98,765,432.10"},
        {"Verdana", 10, false, "#,##0.00", 1234567.89, "1,234,567.89"},
        {"Times New Roman", 12, true, "0.000", 8888888.888, "8888888.888"},
        {"Tahoma", 10, false, "dd/mm/yy", 45382, "31/03/24"},
    };
    int column = 0;
    for (const Case& c : cases) {
        CellFormat f;
        f.font.name = c.font;
        f.font.size = c.size;
        f.font.bold = c.bold;
        f.numberFormat = c.format;
        ws.setNumber(1, ++column, c.value, book.addFormat(f));
        // Two characters are too few for any of the values, so each column depends on the widening
        // below.
        ws.setColumnWidth(column, 2);
    }
    ws.widenColumnsForNumbers();
    const std::string folder = sheettest::tempPath("fonts");
    std::filesystem::create_directories(folder);
    book.save(folder + "/fonts.xlsx");
    const std::string printed = lotest::printedText(folder, "fonts.xlsx");
    // No expected text contains "#", so one in the output means a column still too narrow. The
    // loop after it is needed as well, because an empty printout would pass this check.
    EXPECT_EQ(printed.find('#'), std::string::npos) << printed;
    for (const Case& c : cases) EXPECT_NE(printed.find(c.printed), std::string::npos) << c.printed;
}

// A number format given to a range keeps the rest of each cell's own format: cells of one format
// share the format made, cells of another get their own, an empty code is "General", and a later
// code is made over the format the cell has then.
TEST(WorkbookRoundTrip, NumberFormatsKeepEachCellsOwnFormat) {
    Workbook book;
    Worksheet& ws = book.addSheet("Formats");
    CellFormat bold;
    bold.font.bold = true;
    CellFormat italic;
    italic.font.italic = true;
    italic.numberFormat = "0.0";
    // Cells 1 and 2 start with the same format and cell 3 with another. After the three calls
    // below, A2 has had two codes in turn and must still be bold, and A3 must still be italic.
    ws.setNumber(1, 1, 1, book.addFormat(bold));
    ws.setNumber(2, 1, 2, book.addFormat(bold));
    ws.setNumber(3, 1, 3, book.addFormat(italic));
    ws.setNumberFormat(Range::parse("A1:A3"), "#,##0.00");
    ws.setNumberFormat(Range::parse("A2"), "0%");
    ws.setNumberFormat(Range::parse("A3"), "");

    struct Case {
        int row;
        bool bold, italic;
        const char* code;
    };
    for (const Case& c : {Case{1, true, false, "#,##0.00"}, Case{2, true, false, "0%"},
                          Case{3, false, true, "General"}}) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(ws.format(c.row, 1).font.bold, c.bold);
        EXPECT_EQ(ws.format(c.row, 1).font.italic, c.italic);
        EXPECT_EQ(ws.format(c.row, 1).numberFormat, c.code);
    }
    // A6 starts from A2's style, bold with "0%". Changing the code makes a format equal to A1's,
    // and the ids must match, so equal formats are found again rather than added twice.
    ws.setNumber(6, 1, 6, ws.style(2, 1));
    ws.setNumberFormat(Range::parse("A6"), "#,##0.00");
    EXPECT_EQ(ws.style(6, 1), ws.style(1, 1));  // bold and "#,##0.00" again: the same format
}

// Texts copied from other programs may hold what XML 1.0 cannot: the workbook still opens in
// an independent reader, a control character in the format's own escape and the rest replaced.
TEST(WorkbookRoundTrip, TextsXmlCannotHoldAreWrittenSoTheWorkbookOpens) {
    Workbook book;
    Worksheet& ws = book.addSheet("S");
    // Replacement goes byte by byte where the text is not valid UTF-8: three Windows-1251 bytes,
    // or the three bytes of an encoded surrogate, give three U+FFFD. U+FFFE and U+FFFF are valid
    // UTF-8 but barred from XML, and give one each.
    const struct {
        const char* name;
        std::string value;
        std::string readBack;
    } cases[] = {
        {"vertical tab", "line\vtwo", "line\vtwo"},
        {"byte of Windows-1251", "\xCF\xF0\xE8", "\uFFFD\uFFFD\uFFFD"},
        {"U+FFFE and U+FFFF", "x\uFFFE\uFFFFy", "x\uFFFD\uFFFDy"},
        {"lone surrogate", "z\xED\xA0\x80", "z\uFFFD\uFFFD\uFFFD"},
    };
    int row = 0;
    for (const auto& c : cases) ws.setText(++row, 1, c.value);
    // The stored result of a formula is text too and takes a bad byte here. With four cases the
    // formula lands in row 5, the last row that the openpyxl script reads.
    ws.setFormula(row + 1, 1, "=A1&\"!\"", std::string("\xFF!"));
    const std::string path = sheettest::tempPath("xml_cannot_hold.xlsx");
    book.save(path);
    const Workbook back = Workbook::open(path);
    row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(back.sheet(0).value(++row, 1).text(), c.readBack);
    }
    // openpyxl shows the escape as it stands in the file, _x000B_, while the library's own reader
    // turned it back into a vertical tab above. ascii() keeps the output independent of the
    // console's encoding.
    EXPECT_EQ(sheettest::openpyxlRun(path,
                                     "ws = book.active\n"
                                     "print(ascii([ws.cell(r, 1).value for r in range(1, 6)]))"),
              "['line_x000B_two', '\\ufffd\\ufffd\\ufffd', 'x\\ufffd\\ufffdy', "
              "'z\\ufffd\\ufffd\\ufffd', '=A1&\"!\"']\n");
}

// A number reaches the file in the shortest form that reads back as the same double: a third
// stays a third, and a tail the program did not round off is the program's to round.
TEST(WorkbookRoundTrip, NumbersReadBackAsTheSameDoubles) {
    // The expected repr also tells how the number was written: openpyxl makes an int of plain
    // digits and a float where there is a point or exponent, so 42 has no ".0" and 1e+20 must be
    // in exponent form.
    struct Case {
        double written;
        const char* openpyxl;  // the value's repr there
    };
    const Case cases[] = {
        {1.0 / 3.0, "0.3333333333333333"},
        {2.0 / 3.0, "0.6666666666666666"},
        {0.1 + 0.2, "0.30000000000000004"},
        {std::nextafter(132.46, 200.0), "132.46000000000004"},
        {132.46, "132.46"},
        {1e20, "1e+20"},
        {-0.000123456789012345, "-0.000123456789012345"},
        {45291.99999998843, "45291.99999998843"},
        {42, "42"},
        {-7, "-7"},
        {9007199254740992.0, "9007199254740992"},
    };
    Workbook book;
    Worksheet& ws = book.addSheet("Numbers");
    int row = 0;
    for (const auto& c : cases) ws.setNumber(++row, 1, c.written);
    const std::string path = sheettest::tempPath("every_digit.xlsx");
    book.save(path);

    const Workbook back = Workbook::open(path);
    std::string reprs;
    row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.openpyxl);
        // Exact equality is meant: a tolerance would hide the loss of the last digit that this
        // test looks for.
        EXPECT_EQ(back.sheet(0).value(++row, 1).number(), c.written);
        reprs += std::string(c.openpyxl) + "\n";
    }
    // The script runs to max_row, so a stray extra row in the file would add a line and fail the
    // comparison.
    EXPECT_EQ(sheettest::openpyxlRun(
                  path,
                  "ws = book.active\n"
                  "for r in range(1, ws.max_row + 1): print(repr(ws.cell(r, 1).value))"),
              reprs);
}
