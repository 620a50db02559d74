// Workbooks written by other programs (fixtures/foreign.xlsx, made by fixtures/make_foreign.py
// with openpyxl): what they hold must survive open, save and open again, unchanged at the second
// save, and read back the same by openpyxl.

#include "TestUtil.h"

#include "sheet/SheetData.h"
#include "sheet/Worksheet.h"

#include "core/FormatSettings.h"

#include <gtest/gtest.h>

using namespace sheet;

namespace {

// The tests below reach the fixture's sheets by index, counted from 0: Arrays is 0, Print 1,
// Outline 3 and Fonts 4. A sheet inserted among them in the fixture would shift these indexes and
// the numbers of the sheet parts.
const std::string kFixture = std::string(TESS_TEST_SOURCE_DIR) + "/fixtures/foreign.xlsx";

// The fixture saved once (`*first`) and that copy saved again (`*second`).
void saveTwice(const std::string& name, std::string* first, std::string* second) {
    *first = sheettest::tempPath(name + "-1.xlsx");
    *second = sheettest::tempPath(name + "-2.xlsx");
    // The second file is made from the first and not from the fixture, so a difference between the
    // two can only come from reading this library's own output and writing it again. The name
    // keeps the files of different tests apart.
    Workbook::open(kFixture).save(*first);
    Workbook::open(*first).save(*second);
}

}  // namespace

TEST(ForeignWorkbook, SecondSaveWritesTheSameParts) {
    std::string first, second;
    saveTwice("stable", &first, &second);
    // A name or text escaped again at every save would grow here.
    for (const char* part : {"xl/workbook.xml", "xl/sharedStrings.xml", "xl/styles.xml", "xl/worksheets/sheet1.xml",
                             "xl/worksheets/sheet2.xml", "xl/worksheets/sheet4.xml", "xl/worksheets/sheet5.xml"}) {
        SCOPED_TRACE(part);
        EXPECT_EQ(sheettest::readZipEntry(first, part), sheettest::readZipEntry(second, part));
    }
    // Two saves can be equal and still both be wrong, so an independent reader also has to agree
    // with the result.
    EXPECT_EQ(sheettest::openpyxlDisagreement(second), "");
}

TEST(ForeignWorkbook, NamesAndPrintAreasKeepTheirForm) {
    std::string first, second;
    saveTwice("names", &first, &second);
    Workbook book = Workbook::open(second);
    const std::vector<DefinedName> names = {{"Broken", -1, "Arrays!#REF!", false},
                                            {"_xlnm._FilterDatabase", 1, "'Print'!$A$1:$E$3", true}};
    // The list is compared whole, so the print area must not turn up in it as a further name; it
    // is reached through pageSetup instead. The filter name carries 1, the index of the sheet
    // Print, while Broken carries -1 and belongs to no single sheet. Its reference was already
    // #REF! in the fixture and has to stay that way, sheet name included.
    EXPECT_EQ(book.definedNames(), names);
    // Two separate ranges stay two, joined by a comma and given without sheet name or dollar
    // signs. openpyxl shows the same areas below in their absolute form.
    EXPECT_EQ(book.sheet(1).pageSetup().printArea, "A1:B3,D1:E3");
    EXPECT_EQ(book.sheet(4).value(4, 1).text(), "_x0041_ is not an escape here");

    EXPECT_EQ(sheettest::openpyxlRun(second,
                                     "ws = book['Print']\n"
                                     "print(ws.print_area)\n"
                                     "print(sorted(n.name for n in book.defined_names.definedName))\n"
                                     "print(ws.auto_filter.ref)"),
              "['$A$1:$B$3', '$D$1:$E$3']\n['Broken']\nA1:E3\n");
}

// In the file _xHHHH_, with four hex digits, stands for one UTF-16 code unit. A text that holds
// such characters literally needs its underscore written as _x005F_, or "_x0041_" would come back
// as "A". Escaping too much or unescaping twice is just as wrong, so near misses such as "a_x12_b"
// and "_xABCD" are in the list too.
TEST(ForeignWorkbook, EscapesAreExactInverses) {
    // Texts and names that look like escapes, real control characters and a character beyond
    // the basic plane, each through save and open.
    const std::vector<std::string> texts = {
        "_x0041_", "_x005F_", "_x005F_x0041_", "_xlnm._FilterDatabase", "a_x12_b", "_xABCD", "__x0009__",
        "tab\tand\x01" "control", "😀 _xD83D_", "_x"};
    Workbook book;
    Worksheet& ws = book.addSheet("S");
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each text takes three ways into the file: as a cell's text, as a string inside a formula
        // and as a string inside a defined name. None of the texts holds a double quote, so they
        // can stand between quotes without doubling; a new one with a quote would need that.
        ws.setText(int(i + 1), 1, texts[i]);
        ws.setFormula(int(i + 1), 2, "LEN(\"" + texts[i] + "\")");
        book.setDefinedName("N" + std::to_string(i), "\"" + texts[i] + "\"");
    }
    ws.headerFooter().oddHeader = "&C_x0041_";
    const std::string path = sheettest::tempPath("escapes.xlsx");
    book.save(path);
    Workbook back = Workbook::open(path);
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(back.sheet(0).value(int(i + 1), 1).text(), texts[i]);
        EXPECT_EQ(back.sheet(0).formula(int(i + 1), 2), "LEN(\"" + texts[i] + "\")");
        // The lookup by index needs the names back in the order they were set. N0 to N9 sort the
        // same by number and by text; with an eleventh entry N10 would sort before N2.
        EXPECT_EQ(back.definedNames()[i].formula, "\"" + texts[i] + "\"");
    }
    EXPECT_EQ(back.sheet(0).headerFooter().oddHeader, "&C_x0041_");
    // openpyxl only drops the "x005F_" of an escaped "_", which is enough for one level.
    EXPECT_EQ(sheettest::openpyxlRun(path, "ws = book['S']\nprint([ws.cell(r, 1).value for r in (1, 4, 5, 10)])"),
              "['_x0041_', '_xlnm._FilterDatabase', 'a_x12_b', '_x']\n");

    // Escapes other programs write: a UTF-16 pair, lower-case hex, and no escape at all.
    const std::string foreign = sheettest::tempPath("foreign-escapes.xlsx");
    // Both parts are replaced together because the cells point into the string table by position:
    // A1 to D1 show strings 0 to 3 in that order.
    sheettest::rewriteZip(path, foreign, {{"xl/sharedStrings.xml",
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<si><t>_xD83D__xDE00_</t></si><si><t>_x000a_</t></si><si><t>_xlnm._x</t></si><si><t>_xD83D_</t></si>"
        "</sst>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\">"
         "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c>"
         "<c r=\"D1\" t=\"s\"><v>3</v></c></row></sheetData></worksheet>"}});
    Workbook other = Workbook::open(foreign);
    // The two escapes are the halves of one character and have to be joined: 0x10000 + (0xD83D -
    // 0xD800) * 0x400 + (0xDE00 - 0xDC00) = 0x1F600.
    EXPECT_EQ(other.sheet(0).value(1, 1).text(), "😀");
    EXPECT_EQ(other.sheet(0).value(1, 2).text(), "\n");
    // "xlnm" is not four hex digits, so the text is no escape and must come through unchanged.
    EXPECT_EQ(other.sheet(0).value(1, 3).text(), "_xlnm._x");
    // Half of a pair on its own is no character and has no valid UTF-8 form, so the replacement
    // character takes its place.
    EXPECT_EQ(other.sheet(0).value(1, 4).text(), "\uFFFD");
}

TEST(ForeignWorkbook, OutlineLevelsAndScriptsSurvive) {
    std::string first, second;
    saveTwice("outline", &first, &second);
    Workbook book = Workbook::open(second);
    const Worksheet& ws = book.sheet(3);
    // Rows count from 1 and the array from 0, hence levels[r - 1]. Rows 2 to 4 form a group with
    // row 3 nested one deeper, and rows 6 and 7 form a second group.
    const int levels[] = {0, 1, 2, 1, 0, 1, 1, 0};
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(ws.rowOutlineLevel(r), levels[r - 1]) << "row " << r;
    EXPECT_TRUE(ws.isRowHidden(6));
    EXPECT_TRUE(ws.data().rows[7].collapsed);
    EXPECT_EQ(ws.columnOutlineLevel(2), 1);
    EXPECT_EQ(ws.columnOutlineLevel(3), 1);
    EXPECT_EQ(ws.columnOutlineLevel(4), 0);
    EXPECT_TRUE(ws.isColumnHidden(3));
    // The collapsed mark sits on column D, the first one after the hidden group B:C, and not on
    // the group itself. The ASSERT ends the test before a null pointer would be dereferenced on
    // the next line.
    ASSERT_NE(ws.data().columns.find(4), nullptr);
    EXPECT_TRUE(ws.data().columns.find(4)->collapsed);
    EXPECT_EQ(book.sheet(4).format(1, 1).font.script, FontScript::Superscript);
    EXPECT_EQ(book.sheet(4).format(2, 1).font.script, FontScript::Subscript);

    // The line "2 1" gives the deepest row level and the deepest column level of the sheet. The
    // min and max of 2 and 3 show that B and C are still described by one entry that spans both.
    EXPECT_EQ(sheettest::openpyxlRun(second,
                                     "ws = book['Outline']\n"
                                     "print([ws.row_dimensions[r].outline_level for r in range(1, 9)])\n"
                                     "print(ws.sheet_format.outlineLevelRow, ws.sheet_format.outlineLevelCol)\n"
                                     "b = ws.column_dimensions['B']\n"
                                     "print(b.outline_level, b.min, b.max, b.hidden, ws.column_dimensions['D'].collapsed)\n"
                                     "f = book['Fonts']\n"
                                     "print(f['A1'].font.vertAlign, f['A2'].font.vertAlign)"),
              "[0, 1, 2, 1, 0, 1, 1, 0]\n2 1\n1 2 3 True True\nsuperscript subscript\n");
}

TEST(ForeignWorkbook, OutlineLevelsMoveWithRowsAndCopies) {
    Workbook book = Workbook::open(kFixture);
    Worksheet& ws = book.sheet(3);
    ws.insertRows(3, 1);  // inside the group: the new row joins it
    // The old row 3 had level 2 and moves to row 4 with it, while the new row between levels 1 and
    // 2 gets 1.
    EXPECT_EQ(ws.rowOutlineLevel(3), 1);
    EXPECT_EQ(ws.rowOutlineLevel(4), 2);
    ws.deleteColumns(1, 1);
    // The grouped columns B and C are now A and B, and the ungrouped D has become C, which is
    // column 3.
    EXPECT_EQ(ws.columnOutlineLevel(1), 1);
    EXPECT_EQ(ws.columnOutlineLevel(3), 0);
    // ws is used again after this call, so a reference to a sheet has to stay valid when another
    // sheet is added.
    Worksheet& copy = book.addSheet("Copy");
    // Row 2 lands on row 10, so row 4, which holds level 2 since the insertion above, lands on row
    // 12.
    ws.copyRows(2, 5, copy, 10);
    EXPECT_EQ(copy.rowOutlineLevel(10), 1);
    EXPECT_EQ(copy.rowOutlineLevel(12), 2);
}

TEST(ForeignWorkbook, TextFormattedTemplateCellKeepsTypedText) {
    Workbook book = Workbook::open(kFixture);
    Worksheet& ws = book.sheet(2);
    const auto& ru = core::FormatSettings::ruRU();
    struct Case { int column; const char* typed; CellValue want; };
    // Every case types into row 1 of its column, over what the case before it left there. The
    // wanted value carries its type as well as its content: "007001" as a text and 7001.0 as a
    // number are different results.
    const Case cases[] = {
        {1, "007001", "007001"},             // formatted as text: leading zeros stay
        {1, "=СУММ(B1)", "=СУММ(B1)"},       // even what looks like a formula
        {1, "'12", "12"},
        {2, "007001", 7001.0},               // general: typed as a number
        {2, "7826010000123456789", "7826010000123456789"},  // digits a number would lose
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ws.setFormulaLocal(1, c.column, c.typed, ru);
        EXPECT_EQ(ws.value(1, c.column), c.want);
        // None of these inputs may become a formula, not even the one that begins with an equals
        // sign, since its cell is formatted as text.
        EXPECT_EQ(ws.formula(1, c.column), "");
    }
    // Typing must not replace the cell's text format, because the next input into the cell depends
    // on it.
    EXPECT_EQ(ws.format(1, 1).numberFormat, "@");
}

TEST(ForeignWorkbook, ArrayFormulasStayArrays) {
    std::string first, second;
    saveTwice("arrays", &first, &second);
    Workbook book = Workbook::open(second);
    const Worksheet& ws = book.sheet(0);
    EXPECT_EQ(ws.formula(1, 3), "SUM(A1:A2*B1:B2)");
    EXPECT_EQ(ws.arrayFormulaRange(1, 3), Range::parse("C1"));
    // The products of A1:A2 and B1:B2, row by row, are 10 and 40, as D1:D2 show, and their sum is
    // 50. That needs the formula to be kept as an array, even though it fills only C1.
    EXPECT_EQ(ws.value(1, 3), CellValue(50.0));
    // The second cell of a spread formula shows its result and belongs to the same array.
    EXPECT_EQ(ws.arrayFormulaRange(2, 4), Range::parse("D1:D2"));
    // Only the first cell of an array gives the formula's text. The others give an empty text, so
    // arrayFormulaRange is the way to tell such a cell from one with a plain value.
    EXPECT_EQ(ws.formula(2, 4), "");
    EXPECT_EQ(ws.value(2, 4), CellValue(40.0));
    EXPECT_EQ(ws.arrayFormulaRange(1, 1), std::nullopt);

    const std::string xml = sheettest::readZipEntry(second, "xl/worksheets/sheet1.xml");
    // Looks at the raw XML because the cached result has to be written next to the formula,
    // together with the array type and its range.
    EXPECT_NE(xml.find("<f t=\"array\" ref=\"C1\">SUM(A1:A2*B1:B2)</f><v>50</v>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<f t=\"array\" ref=\"D1:D2\">A1:A2*B1:B2</f><v>10</v>"), std::string::npos) << xml;
    EXPECT_EQ(sheettest::openpyxlRun(second, "print(sorted(book['Arrays'].formula_attributes.items()))"),
              "[('C1', {'t': 'array', 'ref': 'C1'}), ('D1', {'t': 'array', 'ref': 'D1:D2'})]\n");
    EXPECT_EQ(sheettest::openpyxlDisagreement(second), "");
}

TEST(ForeignWorkbook, ArrayFormulasFollowEditsAndCopies) {
    Workbook book = Workbook::open(kFixture);
    Worksheet& ws = book.sheet(0);
    ws.insertRows(1, 2);
    // Two rows inserted at the top move everything down by two: the array in C1 is now in C3, the
    // one in D1:D2 in D3:D4, and the references inside them move by the same distance.
    EXPECT_EQ(ws.formula(3, 3), "SUM(A3:A4*B3:B4)");
    EXPECT_EQ(ws.arrayFormulaRange(3, 3), Range::parse("C3"));
    EXPECT_EQ(ws.arrayFormulaRange(4, 4), Range::parse("D3:D4"));
    ws.copyRange(Range::parse("A3:D4"), ws, 10, 2);
    // The block goes from A3 to B10, seven rows down and one column right. D3:D4 becomes E10:E11,
    // A3:A4 becomes B10:B11 and B3:B4 becomes C10:C11, so the copy is an array of its own with its
    // own range.
    EXPECT_EQ(ws.formula(10, 5), "B10:B11*C10:C11");
    EXPECT_EQ(ws.arrayFormulaRange(11, 5), Range::parse("E10:E11"));
    ws.setFormula(10, 5, "B10*C10");  // an ordinary formula replaces the array
    EXPECT_EQ(ws.arrayFormulaRange(10, 5), std::nullopt);
    // The leading equals sign is accepted but not stored, as the next check shows. The range is
    // one row of two cells because TRANSPOSE turns the column A3:A4 on its side.
    ws.setArrayFormula(Range::parse("F1:G1"), "=TRANSPOSE(A3:A4)");
    EXPECT_EQ(ws.formula(1, 6), "TRANSPOSE(A3:A4)");
    EXPECT_EQ(ws.arrayFormulaRange(1, 7), Range::parse("F1:G1"));
    const std::string path = sheettest::tempPath("arrays-edited.xlsx");
    book.save(path);
    EXPECT_EQ(Workbook::open(path).sheet(0).arrayFormulaRange(1, 7), Range::parse("F1:G1"));
}

TEST(ForeignWorkbook, RichTextKeepsItsRuns) {
    Font bold;
    bold.name = "Calibri";
    bold.bold = true;
    bold.color = Color::rgb(0x000000);
    Font red = bold;
    red.bold = false;
    red.italic = true;
    red.color = Color::rgb(0xFF0000);
    Font super;
    super.script = FontScript::Superscript;
    // A run without a font has std::nullopt, which must stay distinct from a run with a default
    // Font.
    const std::vector<TextRun> runs = {{"Итого ", bold}, {"за месяц", red}, {"2", super}, {" plain", std::nullopt}};

    std::string first, second;
    saveTwice("rich", &first, &second);
    Workbook book = Workbook::open(second);
    Worksheet& ws = book.sheet(4);
    EXPECT_EQ(ws.richText(3, 1), runs);
    // The cell's plain value is the text of all its runs joined in order, the raised "2" included.
    EXPECT_EQ(ws.value(3, 1).text(), "Итого за месяц2 plain");
    EXPECT_TRUE(ws.richText(4, 1).empty());
    EXPECT_EQ(sheettest::openpyxlDisagreement(second), "");

    // Edits and copies take the runs along; a plain text of the same characters stays plain.
    ws.insertRows(1, 1);
    // The inserted row pushed the rich cell from row 3 to row 4, and the calls below use its new
    // place.
    EXPECT_EQ(ws.richText(4, 1), runs);
    ws.setText(10, 1, "Итого за месяц2 plain");
    EXPECT_TRUE(ws.richText(10, 1).empty());
    Workbook other;
    Worksheet& target = other.addSheet("Copy");
    // This copy crosses into another workbook, so the runs' fonts have to arrive there as well;
    // the next line copies within the same sheet.
    ws.copyRange(Range::parse("A4"), target, 2, 2);
    ws.copyRows(4, 4, ws, 20);
    EXPECT_EQ(target.richText(2, 2), runs);
    EXPECT_EQ(ws.richText(20, 1), runs);
    target.setRichText(3, 1, {{"x", super}, {"y", std::nullopt}});
    const std::string path = sheettest::tempPath("rich-copied.xlsx");
    other.save(path);
    Workbook back = Workbook::open(path);
    EXPECT_EQ(back.sheet(0).richText(2, 2), runs);
    EXPECT_EQ(back.sheet(0).richText(3, 1), (std::vector<TextRun>{{"x", super}, {"y", std::nullopt}}));
    EXPECT_EQ(sheettest::openpyxlDisagreement(path), "");
}

TEST(ForeignWorkbook, RenamedSheetIsRenamedEverywhereItIsWritten) {
    Workbook book = Workbook::open(kFixture);
    book.sheet(0).setName("Массивы данных");
    const std::string path = sheettest::tempPath("renamed.xlsx");
    book.save(path);
    // The old name must be gone from each place that holds a reference: the sheet list and defined
    // names, the validation and hyperlink of the sheet Print, and the chart's series.
    for (const char* part : {"xl/workbook.xml", "xl/worksheets/sheet2.xml", "xl/charts/chart1.xml"}) {
        SCOPED_TRACE(part);
        const std::string xml = sheettest::readZipEntry(path, part);
        EXPECT_EQ(xml.find("Arrays"), std::string::npos) << xml;
        // The new name contains a space, so references have to quote it. The search expects plain
        // apostrophes in the XML, not entities.
        EXPECT_NE(xml.find("'Массивы данных'!"), std::string::npos) << xml;
    }
    // A reference that is already broken still names its sheet and follows the rename too.
    EXPECT_EQ(book.definedNames().front().formula, "'Массивы данных'!#REF!");
    EXPECT_EQ(sheettest::openpyxlRun(path,
                                     "ws = book['Print']\n"
                                     "print(ws.data_validations.dataValidation[0].formula1)\n"
                                     "print(ws['C5'].hyperlink.location)\n"
                                     "print(ws._charts[0].series[0].val.numRef.f)"),
              "'Массивы данных'!$A$1:$A$2\n'Массивы данных'!A1\n'Массивы данных'!$A$1:$A$2\n");
}

// A report's workbook is a copy of its template: the copy must write what a second open of the
// file writes after the same edits, and leave the workbook it was copied from as it was.
TEST(ForeignWorkbook, ACopyIsASecondOpenOfItsOwn) {
    // The const keeps the test from editing the source by mistake. A change seen in its saved file
    // can then only have come through state that it shares with the copy.
    const Workbook original = Workbook::open(kFixture);
    Workbook copy = original.copy();
    Workbook reopened = Workbook::open(kFixture);
    // The edits reach what a copy could wrongly share with its source: cells, strings, formats,
    // the list of sheets and the defined names. Both books get them in the same order, since ids
    // and table positions may depend on it.
    for (Workbook* book : {&copy, &reopened}) {
        Worksheet& first = book->sheet(0);
        first.insertRows(1, 2);
        first.setText(1, 1, "новый текст");
        first.setText(2, 1, "second", book->addFormat(CellFormat{}));
        book->deleteSheet(book->sheetCount() - 1);
        book->addSheet("Added").setText(1, 1, "x");
        book->setDefinedName("Added_Name", "Added!$A$1");
    }
    const std::string copied = sheettest::tempPath("copy.xlsx");
    const std::string again = sheettest::tempPath("reopened.xlsx");
    const std::string source = sheettest::tempPath("original.xlsx");
    const std::string fresh = sheettest::tempPath("fresh.xlsx");
    // The source is saved after the copy has been edited and saved, so that any trace of either
    // would show in it. The fresh file gives the source its measure: a save of a workbook that was
    // opened and never touched.
    copy.save(copied);
    reopened.save(again);
    original.save(source);
    Workbook::open(kFixture).save(fresh);
    for (const char* part :
         {"[Content_Types].xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
          "xl/sharedStrings.xml", "xl/styles.xml", "xl/theme/theme1.xml",
          "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml",
          "xl/worksheets/_rels/sheet2.xml.rels", "xl/worksheets/sheet3.xml",
          "xl/worksheets/sheet4.xml", "xl/worksheets/sheet5.xml", "xl/drawings/drawing1.xml",
          "xl/charts/chart1.xml", "docProps/app.xml"}) {
        SCOPED_TRACE(part);
        EXPECT_EQ(sheettest::readZipEntry(copied, part), sheettest::readZipEntry(again, part));
        EXPECT_EQ(sheettest::readZipEntry(source, part), sheettest::readZipEntry(fresh, part));
    }
    // Equal parts alone would not show that the edit was written, as both books could have lost
    // it. The text must be in the copy's strings and absent from the source's.
    EXPECT_NE(sheettest::readZipEntry(copied, "xl/sharedStrings.xml").find("новый текст"),
              std::string::npos);
    EXPECT_EQ(sheettest::readZipEntry(source, "xl/sharedStrings.xml").find("новый текст"),
              std::string::npos);
    // One sheet was deleted and one added, so the counts are equal again.
    EXPECT_EQ(original.sheetCount(), copy.sheetCount());
    // A copied sheet has to point back to the workbook that now owns it, not to the one it was
    // copied from.
    EXPECT_EQ(&copy.sheet(0).workbook(), &copy);
}
