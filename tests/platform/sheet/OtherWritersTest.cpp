// Workbooks as other spreadsheet programs write them, each reduced to the few hand-written parts
// that show one construct: it must open, and what it holds must be written back so that other
// readers open the saved workbook as they opened the original.

#include "LibreOffice.h"
#include "TestUtil.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <map>
#include <string>

using namespace sheet;

namespace {

// ElementTree names an element by its full namespace in braces, so this text serves twice: to
// write the parts, and to find elements again in the Python checks. A differing character would
// make those searches find nothing.
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// The namespace of the r:id attributes inside parts. The relationship files themselves use another
// one, which relationships() writes.
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Relationship types are this prefix plus a short word, so "worksheet" becomes the type ending in
// /relationships/worksheet. It is built from kRel and must stay below it, since constants in one
// source file are initialised in the order they stand.
const std::string kRelType = kRel + "/";

// The body is pasted in as finished XML, normally several relationship() results joined by +.
// Nothing is escaped here.
std::string relationships(const std::string& body) {
    return "<Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           body + "</Relationships>";
}

// The values go into the attributes unescaped, so they must hold no quotes, ampersands or angle
// brackets. A target is relative to the folder of the part that owns the relationships:
// "worksheets/sheet1.xml" named by xl/workbook.xml means xl/worksheets/sheet1.xml.
std::string relationship(const std::string& id, const std::string& type,
                         const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRelType + type + "\" Target=\"" + target +
           "\"/>";
}

// A package of one sheet "S"; `parts` replace or add parts (an empty text removes one).
std::string package(const std::string& name, std::map<std::string, std::string> parts) {
    // The smallest package the tests start from: one sheet whose A1 holds 1. The content types
    // give only defaults by extension, so what a part is shows in the type of the relationship
    // leading to it. A test that needs overrides has to replace the whole content types part.
    std::map<std::string, std::string> all{
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {"_rels/.rels", relationships(relationship("rId1", "officeDocument", "xl/workbook.xml"))},
        {"xl/workbook.xml",
         "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
             "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         relationships(relationship("rId1", "worksheet", "worksheets/sheet1.xml"))},
        {"xl/worksheets/sheet1.xml",
         "<worksheet xmlns=\"" + kMain +
             "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>"},
    };
    // A part given by the test replaces the default text entirely and is not merged with it. A
    // test that adds a styles relationship must therefore list rId1 for the worksheet again, or
    // the workbook would lose its sheet.
    for (auto& [part, text] : parts) {
        if (text.empty())
            all.erase(part);
        else
            all[part] = text;
    }
    // resaved() cuts five characters off the end of this path, so the extension has to stay
    // ".xlsx".
    const std::string path = sheettest::tempPath(name + ".xlsx");
    sheettest::writeZip(path, all);
    return path;
}

// Opens and saves; the saved copy's path.
std::string resaved(const std::string& path) {
    // Drops the five characters of ".xlsx" before adding the new ending: "small.xlsx" becomes
    // "small-saved.xlsx". The original stays on disk beside the copy.
    const std::string out = path.substr(0, path.size() - 5) + "-saved.xlsx";
    // The file is read again from disk, so edits a test has made to its own open Workbook are not
    // in this copy. A test that wants them saved calls save() on its own object.
    Workbook::open(path).save(out);
    return out;
}

// Every XML part of the package as a strict namespace-aware reader parses it; "ok" or the
// parts it refuses.
std::string xmlPartsParse(const std::string& path) {
    // ElementTree refuses a prefix that is not declared, which is the failure a kept element with
    // a lost declaration would cause. Parts are picked by the endings .xml and .rels, so other
    // files in the package are not looked at. The text comes from print, hence the line end in the
    // "ok\n" that callers compare with.
    return sheettest::pythonRun(
        path,
        "import zipfile, xml.etree.ElementTree as ET\n"
        "bad = []\n"
        "with zipfile.ZipFile(sys.argv[1]) as z:\n"
        "    for n in z.namelist():\n"
        "        if n.endswith('.xml') or n.endswith('.rels'):\n"
        "            try: ET.fromstring(z.read(n))\n"
        "            except ET.ParseError as e: bad.append(n + ': ' + str(e))\n"
        "print('\\n'.join(bad) or 'ok')");
}

}  // namespace

// A main namespace bound to a prefix is valid XML; the elements kept as read keep that prefix,
// so the saved parts must declare it.
TEST(OtherWriters, PrefixedMainNamespaceIsWrittenWithItsPrefixDeclared) {
    // Neither declaration sets a default namespace, so an element written without the s prefix
    // would belong to no namespace and a reader would not recognise it.
    const std::string ns = "xmlns:s=\"" + kMain + "\" xmlns:r=\"" + kRel + "\"";
    // The prefix is used in three parts, each with elements that have to survive a save: the
    // workbook's properties and views, the differential format in the styles, and the sheet's
    // views and conditional formatting. The rule's dxfId 0 points at the bold format in the styles
    // part.
    const std::string path = package(
        "prefixed",
        {{"xl/workbook.xml", "<s:workbook " + ns +
                                 "><s:workbookPr date1904=\"false\"/><s:bookViews><s:workbookView "
                                 "xWindow=\"10\"/></s:bookViews>"
                                 "<s:sheets><s:sheet name=\"S\" sheetId=\"1\" "
                                 "r:id=\"rId1\"/></s:sheets></s:workbook>"},
         {"xl/_rels/workbook.xml.rels",
          relationships(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                        relationship("rId2", "styles", "styles.xml"))},
         {"xl/styles.xml", "<s:styleSheet " + ns +
                               "><s:cellXfs count=\"1\"><s:xf numFmtId=\"0\"/></s:cellXfs><s:dxfs "
                               "count=\"1\"><s:dxf>"
                               "<s:font><s:b/></s:font></s:dxf></s:dxfs></s:styleSheet>"},
         {"xl/worksheets/sheet1.xml",
          "<s:worksheet " + ns +
              "><s:sheetViews><s:sheetView workbookViewId=\"0\"/></s:sheetViews>"
              "<s:sheetData><s:row r=\"1\"><s:c r=\"A1\"><s:v>7</s:v></s:c></s:row></s:sheetData>"
              "<s:conditionalFormatting sqref=\"A1\"><s:cfRule type=\"cellIs\" dxfId=\"0\" "
              "priority=\"1\" operator=\"greaterThan\"><s:formula>5</s:formula></s:cfRule>"
              "</s:conditionalFormatting></s:worksheet>"}});
    const std::string saved = resaved(path);
    // Fails when any saved part still uses s: but its root no longer declares it.
    EXPECT_EQ(xmlPartsParse(saved), "ok\n");
    // Well-formed XML is not enough: the value must also be found again by the program's own
    // reader, whichever prefix the saved sheet uses.
    EXPECT_EQ(Workbook::open(saved).sheet(0).value(1, 1).number(), 7);
    EXPECT_EQ(sheettest::openpyxlDisagreement(saved), "");
    // Follows the rule on A1 through its dxfId to the differential format. True shows that both
    // the link and the bold font inside the kept element came through.
    EXPECT_EQ(sheettest::openpyxlRun(saved,
                                     "print(book['S'].conditional_formatting['A1'][0].dxf.font.b)"),
              "True\n");
}

// The workbook elements that tie kept parts together (pivot caches, slicer caches in an
// extension) stay with the relationships they name; sheets keep their ids, which slicers use.
TEST(OtherWriters, WorkbookElementsOfKeptPartsAndSheetIdsStay) {
    // The slicer elements live in this extension namespace, so their prefix has to be declared
    // wherever the kept extension is written.
    const std::string x14 = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
    // The sheet ids 3 and 7 differ from the positions 1 and 2, so a writer that numbers the sheets
    // afresh is caught. The slicer relationship is spelled out by hand because its type does not
    // begin with kRelType.
    const std::string path = package(
        "pivots",
        {{"xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                                 "\" xmlns:x14=\"" + x14 +
                                 "\"><sheets><sheet name=\"S\" sheetId=\"3\" r:id=\"rId1\"/><sheet "
                                 "name=\"T\" sheetId=\"7\" r:id=\"rId2\"/>"
                                 "</sheets><pivotCaches><pivotCache cacheId=\"5\" "
                                 "r:id=\"rId3\"/></pivotCaches><extLst>"
                                 "<ext "
                                 "uri=\"{BBE1A952-AA13-448e-AADC-164F8A28A991}\"><x14:slicerCaches>"
                                 "<x14:slicerCache r:id=\"rId4\"/>"
                                 "</x14:slicerCaches></ext></extLst></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          relationships(
              relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
              relationship("rId2", "worksheet", "worksheets/sheet2.xml") +
              relationship("rId3", "pivotCacheDefinition", "pivotCache/pivotCacheDefinition1.xml") +
              "<Relationship Id=\"rId4\" "
              "Type=\"http://schemas.microsoft.com/office/2007/relationships/"
              "slicerCache\" Target=\"slicerCaches/slicerCache1.xml\"/>")},
         {"xl/worksheets/sheet2.xml",
          "<worksheet xmlns=\"" + kMain + "\"><sheetData/></worksheet>"},
         {"xl/pivotCache/pivotCacheDefinition1.xml",
          "<pivotCacheDefinition xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
              "\" recordCount=\"1\"><cacheSource type=\"worksheet\"><worksheetSource ref=\"A1:A1\" "
              "sheet=\"S\"/>"
              "</cacheSource><cacheFields count=\"1\"><cacheField name=\"A\" "
              "numFmtId=\"0\"/></cacheFields>"
              "</pivotCacheDefinition>"},
         {"xl/slicerCaches/slicerCache1.xml",
          "<slicerCacheDefinition xmlns=\"" + x14 + "\" name=\"Slicer_A\" sourceName=\"A\"/>"}});
    Workbook book = Workbook::open(path);
    // The added sheet and the copy need relationships of their own, next to rId3 and rId4, which
    // the kept elements name. A new id equal to one of those would send a kept element to the
    // wrong part.
    book.addSheet("New");
    book.copySheet(book.sheet(0), "Copy");
    const std::string saved = sheettest::tempPath("pivots-saved.xlsx");
    book.save(saved);
    EXPECT_EQ(xmlPartsParse(saved), "ok\n");
    // Each kept element names a relationship that leads to its part.
    EXPECT_EQ(
        sheettest::pythonRun(saved,
                             "import zipfile, xml.etree.ElementTree as ET\n"
                             "z = zipfile.ZipFile(sys.argv[1])\n"
                             "R = '{" +
                                 kRel +
                                 "}id'\n"
                                 "rels = {r.get('Id'): r.get('Target') for r in "
                                 "ET.fromstring(z.read('xl/_rels/workbook.xml.rels'))}\n"
                                 "book = ET.fromstring(z.read('xl/workbook.xml'))\n"
                                 "print([(s.get('name'), s.get('sheetId')) for s in book.iter('{" +
                                 kMain +
                                 "}sheet')])\n"
                                 "for tag in ('{" +
                                 kMain + "}pivotCache', '{" + x14 +
                                 "}slicerCache'):\n"
                                 "    for e in book.iter(tag):\n"
                                 "        print(e.get('cacheId'), rels.get(e.get(R)))\n"),
        "[('S', '3'), ('T', '7'), ('New', '8'), ('Copy', '9')]\n"
        "5 pivotCache/pivotCacheDefinition1.xml\n"
        "None slicerCaches/slicerCache1.xml\n");
}

// A relationship to a shared-strings part that is not in the package (a workbook of numbers):
// read as no texts, the rest kept.
TEST(OtherWriters, MissingSharedStringsPartIsReadAsEmpty) {
    // The relationship rId2 names sharedStrings.xml, but no such part is added to the package, so
    // the reader meets a target it cannot find.
    const std::string path =
        package("no_strings",
                {{"xl/_rels/workbook.xml.rels",
                  relationships(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                                relationship("rId2", "sharedStrings", "sharedStrings.xml"))}});
    Workbook book = Workbook::open(path);
    // A1 has no t attribute and so holds a plain number; reading it needs no shared string.
    EXPECT_EQ(book.sheet(0).value(1, 1).number(), 1);
    // The saved copy has to open in openpyxl as well, whatever the save does with the relationship
    // that led nowhere. An empty text is the passing result.
    EXPECT_EQ(sheettest::openpyxlDisagreement(resaved(path)), "");
}

// Infinities and NaN have no text in the package: written as the error #NUM!, as spreadsheet
// programs show such a result, in a cell and as the cached result of a formula.
TEST(OtherWriters, NonFiniteNumbersAreWrittenAsNumErrors) {
    // Built in memory and not from hand-written parts, because the values under test cannot be put
    // into a package as numbers.
    Workbook book;
    Worksheet& ws = book.addSheet("S");
    ws.setNumber(1, 1, std::numeric_limits<double>::infinity());
    ws.setNumber(2, 1, -std::numeric_limits<double>::infinity());
    ws.setNumber(3, 1, std::numeric_limits<double>::quiet_NaN());
    // The infinity is handed over as the saved result beside the formula's text, so the writer has
    // to treat a cached result like a cell's own value.
    ws.setFormula(4, 1, "1/0", CellValue(std::numeric_limits<double>::infinity()));
    ws.setNumber(5, 1, 2.5);
    const std::string path = sheettest::tempPath("non_finite.xlsx");
    book.save(path);
    const Workbook back = Workbook::open(path);
    // Rows 1 to 4 hold plus infinity, minus infinity, NaN and the formula's result. They come back
    // as the same error code, so the sign and the kind of the value are not kept.
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(back.sheet(0).value(row, 1).errorCode(), "#NUM!");
    }
    // Only the cached result turns into an error; the text of the formula is untouched.
    EXPECT_EQ(back.sheet(0).formula(4, 1), "1/0");
    // A finite number in the same column, to show that the replacement does not reach ordinary
    // values.
    EXPECT_EQ(back.sheet(0).value(5, 1).number(), 2.5);
    // openpyxl, as it is run here, gives a formula cell as its text and not its result, so row 4
    // shows '=1/0' where the others show the error.
    EXPECT_EQ(
        sheettest::openpyxlRun(path, "print([book['S'].cell(r, 1).value for r in range(1, 6)])"),
        "['#NUM!', '#NUM!', '#NUM!', '=1/0', 2.5]\n");
}

// What the model does not interpret is written back as it was read: a formula's text result
// kept in the shared strings, page setup attributes, heights the program fitted, the absence
// of default row heights.
TEST(OtherWriters, SmallerPropertiesAreKeptAsRead) {
    // A1 is a formula cell of type "s": its value 0 is an index into the shared strings, meaning
    // "ab", and not the number 0. Row 2 has a height without customHeight, one fitted by the
    // program, while row 3 has a height set by hand. The sheet has no sheetFormatPr element.
    const std::string path = package(
        "small",
        {{"xl/_rels/workbook.xml.rels",
          relationships(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                        relationship("rId2", "sharedStrings", "sharedStrings.xml"))},
         {"xl/sharedStrings.xml", "<sst xmlns=\"" + kMain + "\"><si><t>ab</t></si></sst>"},
         {"xl/worksheets/sheet1.xml",
          "<worksheet xmlns=\"" + kMain +
              "\"><sheetData><row r=\"1\"><c r=\"A1\" "
              "t=\"s\"><f>\"a\"&amp;\"b\"</f><v>0</v></c></row>"
              "<row r=\"2\" ht=\"30\"><c r=\"A2\"><v>2</v></c></row>"
              "<row r=\"3\" ht=\"20\" customHeight=\"1\"><c r=\"A3\"><v>3</v></c></row></sheetData>"
              "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
              "footer=\"0.3\"/>"
              "<pageSetup paperSize=\"0\" orientation=\"portrait\" cellComments=\"none\" "
              "horizontalDpi=\"600\" "
              "verticalDpi=\"600\"/></worksheet>"}});
    Workbook book = Workbook::open(path);
    Worksheet& ws = book.sheet(0);
    // Index 0 must have been looked up in the shared strings; reading the value as it stands would
    // give "0".
    EXPECT_EQ(ws.value(1, 1).text(), "ab");
    // A fitted height is reported like one set by hand, although only the latter carries
    // customHeight.
    EXPECT_EQ(ws.rowHeight(2), 30);
    const std::string saved = resaved(path);
    const std::string xml = sheettest::readZipEntry(saved, "xl/worksheets/sheet1.xml");
    // The searches are for exact text, so the order of the attributes counts as well as their
    // values. The formula's result is now written in the cell as "ab", no longer as an index, and
    // row 2 must not have gained a customHeight.
    for (const char* kept :
         {"<v>ab</v>", "<row r=\"2\" ht=\"30\">", "<row r=\"3\" ht=\"20\" customHeight=\"1\">",
          "<pageSetup paperSize=\"0\" orientation=\"portrait\" cellComments=\"none\" "
          "horizontalDpi=\"600\" verticalDpi=\"600\"/>"})
        EXPECT_NE(xml.find(kept), std::string::npos) << kept << "\n" << xml;
    // An element the source did not have must not be made up, since it would state default heights
    // that the original left open.
    EXPECT_EQ(xml.find("sheetFormatPr"), std::string::npos) << xml;

    // What the model changes is written over the attributes as read.
    ws.pageSetup().orientation = Orientation::Landscape;
    // A height set through the model counts as set by hand, so row 2 should now be written with
    // customHeight, unlike in the copy checked above.
    ws.setRowHeight(2, 40);
    const std::string changed = sheettest::tempPath("small-changed.xlsx");
    // Saved from the object opened at the start, which holds the two edits. resaved() would read
    // the unedited file again.
    book.save(changed);
    const std::string xml2 = sheettest::readZipEntry(changed, "xl/worksheets/sheet1.xml");
    // Only the orientation differs from the text as read: paperSize before it and cellComments
    // after it stay in place with their values.
    EXPECT_NE(
        xml2.find("<pageSetup paperSize=\"0\" orientation=\"landscape\" cellComments=\"none\""),
        std::string::npos)
        << xml2;
    EXPECT_NE(xml2.find("<row r=\"2\" ht=\"40\" customHeight=\"1\">"), std::string::npos) << xml2;
    EXPECT_EQ(sheettest::openpyxlDisagreement(changed), "");
}

// A 3-D reference spans the sheets from its first to its last; renaming either end renames it
// in the formula, and another spreadsheet program computes it from the renamed sheets.
TEST(OtherWriters, RenamedEndsOfA3DReferenceReadBackInLibreOffice) {
    // LibreOffice works on a folder of its own. It is emptied first so that files of an earlier
    // run cannot be taken for results of this one.
    const std::string folder = std::string(TESS_TEST_SCRATCH_DIR) + "/out/three_d";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Workbook book;
    // The reference is used after two more sheets are added and two renamed, so addSheet must not
    // move the sheets that already exist.
    Worksheet& sum = book.addSheet("Sum");
    book.addSheet("Data").setNumber(1, 1, 1.5);
    book.addSheet("Data2").setNumber(1, 1, 2);
    // "Data" is also the beginning of "Data2", so renaming has to match whole sheet names. A plain
    // text replacement of "Data" would spoil the other end of the span and the formula below.
    sum.setFormula(1, 1, "SUM(Data:Data2!A1)");
    sum.setFormula(2, 1, "Data2!A1*10");
    // Names that need no quotes: LibreOffice reads no quoted span ('First:Last data'!A1).
    book.sheet(1).setName("Первый");
    // With both ends renamed in turn, the span must follow the first rename and then the second
    // without losing either. The first new name is Cyrillic, so names outside ASCII have to pass
    // through formulas unquoted too.
    book.sheet(2).setName("Last");
    EXPECT_EQ(sum.formula(1, 1), "SUM(Первый:Last!A1)");
    EXPECT_EQ(sum.formula(2, 1), "Last!A1*10");
    book.save(folder + "/renamed.xlsx");
    // Neither formula was given a result, so the numbers depend on the renamed references leading
    // to the right cells: 1.5 + 2 = 3.5 over the span, and 2 * 10 = 20 from the last sheet.
    const auto lines = lotest::recalculatedLines(folder, {"renamed.xlsx"});
    EXPECT_EQ(lines[0], (std::vector<std::string>{"3.5", "20"}));
}

// Named cell styles (cellStyleXfs, cellStyles) stay with the cell formats based on them, and
// what a style carries (here: unlocked, bold) reaches the readers that take it from the style.
TEST(OtherWriters, NamedCellStylesAndTheirLinksAreKept) {
    // The second cellStyleXfs entry is bold and unlocked, and the style "Entry" names it. The
    // second cell format links to it by xfId 1 and repeats the font, but says nothing of
    // protection itself, so being unlocked can only be learned by following the link. A1 uses that
    // format; B1 names none and takes the first.
    const std::string path = package(
        "named_styles",
        {{"xl/_rels/workbook.xml.rels",
          relationships(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                        relationship("rId2", "styles", "styles.xml"))},
         {"xl/styles.xml",
          "<styleSheet xmlns=\"" + kMain +
              "\"><fonts count=\"2\"><font><sz val=\"11\"/><name "
              "val=\"Calibri\"/></font><font><b/><sz val=\"11\"/>"
              "<name val=\"Calibri\"/></font></fonts><fills count=\"2\"><fill><patternFill "
              "patternType=\"none\"/>"
              "</fill><fill><patternFill patternType=\"gray125\"/></fill></fills><borders "
              "count=\"1\"><border/></borders>"
              "<cellStyleXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
              "borderId=\"0\"/>"
              "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" applyFont=\"1\" "
              "applyProtection=\"1\">"
              "<protection locked=\"0\"/></xf></cellStyleXfs>"
              "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
              "xfId=\"0\"/>"
              "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"1\"/></cellXfs>"
              "<cellStyles count=\"2\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
              "<cellStyle name=\"Entry\" xfId=\"1\"/></cellStyles></styleSheet>"},
         {"xl/worksheets/sheet1.xml",
          "<worksheet xmlns=\"" + kMain +
              "\"><sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>1</v></c>"
              "<c r=\"B1\"><v>2</v></c></row></sheetData></worksheet>"}});
    Workbook book = Workbook::open(path);
    // The value 1 is the xfId of A1's format, the same index by which "Entry" finds its style.
    EXPECT_EQ(book.sheet(0).format(1, 1).namedStyle, 1);
    // A format added later keeps its link too.
    CellFormat bold = book.sheet(0).format(1, 1);
    // The format is a copy of A1's with only the number format changed, so the style link travels
    // along with the copied fields.
    bold.numberFormat = "0.00";
    book.sheet(0).setNumber(2, 1, 3, book.addFormat(bold));
    const std::string saved = sheettest::tempPath("named_styles-saved.xlsx");
    book.save(saved);
    // A2 must report Entry although its format did not exist in the source, and B1 must stay
    // Normal. The last line of the output checks the style itself: bold, and locked False as its
    // own protection element says.
    EXPECT_EQ(
        sheettest::openpyxlRun(saved,
                               "ws = book['S']\n"
                               "print(book.named_styles)\n"
                               "print(ws['A1'].style, ws['A2'].style, ws['B1'].style)\n"
                               "entry = [s for s in book._named_styles if s.name == 'Entry'][0]\n"
                               "print(entry.font.b, entry.protection.locked)"),
        "['Normal', 'Entry']\nEntry Entry Normal\nTrue False\n");
    EXPECT_EQ(sheettest::openpyxlDisagreement(saved), "");
}

// Formats given to whole columns ("min=3 max=16384", as a program writes one when columns are
// formatted to the sheet's end) stay one run of columns: read, used for new cells, moved by
// edits and written back as a range.
TEST(OtherWriters, WholeColumnRangesAreKeptAsRanges) {
    // Column 16384 is the last a sheet can have. The second range gives a format to 16382 columns
    // in one element, and its width has no customWidth, unlike the first.
    const std::string path = package(
        "column_ranges",
        {{"xl/_rels/workbook.xml.rels",
          relationships(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                        relationship("rId2", "styles", "styles.xml"))},
         {"xl/styles.xml",
          "<styleSheet xmlns=\"" + kMain +
              "\"><fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font><font><b/>"
              "<sz val=\"11\"/><name val=\"Calibri\"/></font></fonts><cellXfs count=\"2\"><xf "
              "fontId=\"0\"/>"
              "<xf fontId=\"1\" applyFont=\"1\"/></cellXfs></styleSheet>"},
         {"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + kMain +
                                          "\"><cols><col min=\"1\" max=\"2\" width=\"20\" "
                                          "customWidth=\"1\"/><col min=\"3\" max=\"16384\" "
                                          "width=\"9.14\" style=\"1\"/></cols><sheetData><row "
                                          "r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                          "</sheetData></worksheet>"}});
    Workbook book = Workbook::open(path);
    Worksheet& ws = book.sheet(0);
    // Column 2 is the end of the first range and not its start, so the lookup has to test the
    // range and not just its min.
    EXPECT_EQ(ws.columnWidth(2), 20);
    // Row 10 has no cells, so the bold font can come only from the column.
    EXPECT_TRUE(ws.format(10, 3).font.bold);
    // No format is passed, so the new cell takes the one of its column. Column 16000 lies deep
    // inside the run and column 1, checked next, outside it.
    ws.setNumber(2, 16000, 5);
    EXPECT_TRUE(ws.format(2, 16000).font.bold);
    EXPECT_FALSE(ws.format(2, 1).font.bold);
    // This copy comes from the file as it was, without the cell just added in column 16000. It
    // shows that plain reading and writing does not break the range up.
    const std::string saved = resaved(path);
    EXPECT_NE(sheettest::readZipEntry(saved, "xl/worksheets/sheet1.xml")
                  .find("<col min=\"3\" max=\"16384\""),
              std::string::npos);

    // An inserted column splits nothing before it; the run moves right and ends at the sheet's
    // end. A width set on one column of the run leaves the rest of it as it was.
    ws.insertColumns(2, 1);
    // The insertion before column 2 has already moved the run, so column 100 is counted in the new
    // positions and lies within 4 to 16384. The run has to split into three parts around it.
    ws.setColumnWidth(100, 30);
    // The old column 2 is now column 3 and keeps its width of 20. The bold run, which began at 3,
    // begins at 4.
    EXPECT_EQ(ws.columnWidth(3), 20);
    EXPECT_FALSE(ws.format(1, 3).font.bold);
    EXPECT_TRUE(ws.format(1, 4).font.bold);
    // Setting the width must not drop the format: column 100 stays bold like its neighbour 101.
    EXPECT_TRUE(ws.format(1, 100).font.bold);
    EXPECT_TRUE(ws.format(1, 101).font.bold);
    const std::string edited = sheettest::tempPath("column_ranges-edited.xlsx");
    book.save(edited);
    // Each entry is first column, last column, width and bold. The inserted column 2 has none, so
    // it did not take over its neighbours' width. The last range still ends at 16384, although the
    // shift by one would have carried it to 16385.
    EXPECT_EQ(sheettest::openpyxlRun(edited,
                                     "ws = book['S']\n"
                                     "print(sorted((d.min, d.max, d.width, d.font.b) for d in "
                                     "ws.column_dimensions.values()))"),
              "[(1, 1, 20.0, False), (3, 3, 20.0, False), (4, 99, 9.14, True), "
              "(100, 100, 30.0, True), (101, 16384, 9.14, True)]\n");
}

// A chart sheet between two worksheets: read with its place among the tabs (sheet-local names
// count it), and written back as it is, with its drawing and chart.
TEST(OtherWriters, ChartSheetIsKeptAsItIs) {
    // The common beginning of the three drawing namespaces; each use adds "main", "chart" or
    // "spreadsheetDrawing".
    const std::string drawingNs = "http://schemas.openxmlformats.org/drawingml/2006/";
    // Held in a variable because the saved part is compared with this very text further down.
    const std::string chartSheet =
        "<chartsheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
        "\"><sheetPr/><sheetViews><sheetView zoomScale=\"91\" workbookViewId=\"0\" "
        "zoomToFit=\"1\"/></sheetViews><drawing r:id=\"rId1\"/></chartsheet>";
    // The chain to keep runs from the workbook to the chart sheet, its drawing and the chart, each
    // step through the relationships of the part before. The name "Here" belongs to localSheetId
    // 2, counted from 0 over the tabs: S is 0, Chart 1 and T 2. If the chart sheet were left out
    // of the count, T would be 1 and the name would lose its sheet.
    const std::string path = package(
        "chart_sheet",
        {{"[Content_Types].xml",
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/chartsheets/sheet1.xml\" "
          "ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml\"/>"
          "<Override PartName=\"/xl/drawings/drawing1.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>"
          "<Override PartName=\"/xl/charts/chart1.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.drawingml.chart+xml\"/>"
          "</Types>"},
         {"xl/workbook.xml",
          "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
              "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Chart\" "
              "sheetId=\"2\" r:id=\"rId2\"/><sheet name=\"T\" sheetId=\"3\" r:id=\"rId3\"/>"
              "</sheets><definedNames><definedName name=\"Here\" localSheetId=\"2\">T!$A$1"
              "</definedName></definedNames></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          relationships(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                        relationship("rId2", "chartsheet", "chartsheets/sheet1.xml") +
                        relationship("rId3", "worksheet", "worksheets/sheet2.xml"))},
         {"xl/worksheets/sheet2.xml",
          "<worksheet xmlns=\"" + kMain +
              "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c></row></sheetData></worksheet>"},
         {"xl/chartsheets/sheet1.xml", chartSheet},
         {"xl/chartsheets/_rels/sheet1.xml.rels",
          relationships(relationship("rId1", "drawing", "../drawings/drawing1.xml"))},
         {"xl/drawings/drawing1.xml",
          "<xdr:wsDr xmlns:xdr=\"" + drawingNs + "spreadsheetDrawing\" xmlns:a=\"" + drawingNs +
              "main\" xmlns:c=\"" + drawingNs + "chart\" xmlns:r=\"" + kRel +
              "\"><xdr:absoluteAnchor><xdr:pos x=\"0\" y=\"0\"/><xdr:ext cx=\"8666400\" "
              "cy=\"6300000\"/><xdr:graphicFrame><xdr:nvGraphicFramePr><xdr:cNvPr id=\"1\" "
              "name=\"Chart 1\"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm><a:off "
              "x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm><a:graphic><a:graphicData "
              "uri=\"" +
              drawingNs +
              "chart\"><c:chart r:id=\"rId1\"/></a:graphicData>"
              "</a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:absoluteAnchor></xdr:wsDr>"},
         {"xl/drawings/_rels/drawing1.xml.rels",
          relationships(relationship("rId1", "chart", "../charts/chart1.xml"))},
         {"xl/charts/chart1.xml",
          "<c:chartSpace xmlns:c=\"" + drawingNs + "chart\" xmlns:a=\"" + drawingNs +
              "main\"><c:chart><c:plotArea><c:layout/><c:barChart><c:barDir val=\"col\"/>"
              "<c:grouping val=\"clustered\"/><c:ser><c:idx val=\"0\"/><c:order val=\"0\"/>"
              "<c:val><c:numRef><c:f>S!$A$1</c:f></c:numRef></c:val></c:ser><c:axId "
              "val=\"1\"/><c:axId val=\"2\"/></c:barChart><c:catAx><c:axId val=\"1\"/><c:scaling>"
              "<c:orientation val=\"minMax\"/></c:scaling><c:axPos val=\"b\"/><c:crossAx "
              "val=\"2\"/></c:catAx><c:valAx><c:axId val=\"2\"/><c:scaling><c:orientation "
              "val=\"minMax\"/></c:scaling><c:axPos val=\"l\"/><c:crossAx val=\"1\"/></c:valAx>"
              "</c:plotArea></c:chart></c:chartSpace>"}});
    Workbook book = Workbook::open(path);
    // The checks below index sheets 1 and 2, so the test stops here if the chart sheet was not
    // counted.
    ASSERT_EQ(book.sheetCount(), 3);
    EXPECT_EQ(book.sheet(1).name(), "Chart");
    // T holds 2 and S holds 1, so this also shows that the chart sheet did not shift the cells of
    // one sheet to another.
    EXPECT_EQ(book.sheet(2).value(1, 1).number(), 2);
    // An edit to a neighbouring sheet has to be saved while the chart sheet next to it stays as
    // read.
    book.sheet(0).setNumber(1, 1, 5);
    const std::string saved = sheettest::tempPath("chart_sheet-saved.xlsx");
    book.save(saved);
    EXPECT_EQ(xmlPartsParse(saved), "ok\n");
    // The part was read as sheet1.xml and is written as sheet2.xml, but its text must be the same
    // byte for byte. That text still says rId1, so the relationships saved with it have to lead
    // from the same id to the drawing.
    EXPECT_EQ(sheettest::readZipEntry(saved, "xl/chartsheets/sheet2.xml"), chartSheet);
    // The count of one chart shows that openpyxl got from the chart sheet through the drawing to
    // the chart. The name must still carry 2, the place of T with the chart sheet counted.
    EXPECT_EQ(sheettest::openpyxlRun(
                  saved,
                  "print(book.sheetnames, [type(book[n]).__name__ for n in book.sheetnames],\n"
                  "      len(book['Chart']._charts),\n"
                  "      [(n.name, n.localSheetId, n.attr_text) for n in "
                  "book.defined_names.definedName])"),
              "['S', 'Chart', 'T'] ['Worksheet', 'Chartsheet', 'Worksheet'] 1 "
              "[('Here', 2, 'T!$A$1')]\n");
    const Workbook back = Workbook::open(saved);
    EXPECT_EQ(back.sheet(1).name(), "Chart");
    EXPECT_EQ(back.sheet(0).value(1, 1).number(), 5);
}

// Forms other writers use that a reader must not take for something else: the currency and
// accounting formats by id alone (each reader's own currency), blank cells that name the text
// type, headers and footers placed at the paper's edges and kept at their size when the sheet
// is scaled. Each reads as meant and is written back so.
TEST(OtherWriters, ImpliedFormatsBlankTextCellsAndHeaderPlacementAreKept) {
    // Id 0 comes first so that the index of each following format equals the row that uses it:
    // index 1 is id 5, index 5 is id 41 and index 8 is id 44. No numFmts element spells the
    // formats out.
    std::string xfs;
    for (const int id : {0, 5, 6, 7, 8, 41, 42, 43, 44})
        xfs += "<xf numFmtId=\"" + std::to_string(id) + "\" applyNumberFormat=\"1\"/>";
    // -1234.5 in rows 1-8, each in the next format.
    std::string rows;
    for (int i = 1; i <= 8; ++i)
        rows += "<row r=\"" + std::to_string(i) + "\"><c r=\"A" + std::to_string(i) + "\" s=\"" +
                std::to_string(i) + "\"><v>-1234.5</v></c></row>";
    // B9 names the type "str" without a value, and C9 "inlineStr" without a text. D9 counts them,
    // so a reader that makes empty texts of them would get 2 instead of 0.
    const std::string path = package(
        "implied", {{"xl/_rels/workbook.xml.rels",
                     relationships(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                                   relationship("rId2", "styles", "styles.xml"))},
                    {"xl/styles.xml", "<styleSheet xmlns=\"" + kMain + "\"><cellXfs count=\"9\">" +
                                          xfs + "</cellXfs></styleSheet>"},
                    {"xl/worksheets/sheet1.xml",
                     "<worksheet xmlns=\"" + kMain + "\"><sheetData>" + rows +
                         "<row r=\"9\"><c r=\"B9\" t=\"str\"/><c r=\"C9\" t=\"inlineStr\"/>"
                         "<c r=\"D9\"><f>COUNTA(B9:C9)</f><v>0</v></c></row></sheetData>"
                         "<headerFooter scaleWithDoc=\"0\" alignWithMargins=\"0\">"
                         "<oddHeader>&amp;CTop</oddHeader>"
                         "</headerFooter></worksheet>"}});
    const Workbook book = Workbook::open(path);
    const Worksheet& ws = book.sheet(0);
    // The forms the reader gives for ids 5 to 8 and 41 to 44, in the order of the rows. Ids 41 and
    // 43 have no currency sign, while 42 and 44 do.
    const char* const formats[] = {
        "\"$\"#,##0_);\\(\"$\"#,##0\\)",
        "\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)",
        "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)",
        "\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)",
        "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)",
        "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)",
        "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)",
        "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)",
    };
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(ws.format(i, 1).numberFormat, formats[i - 1]) << i;
    // A named text type alone does not make a text: without content the cell is read as empty.
    for (const int column : {2, 3}) EXPECT_EQ(ws.type(9, column), CellType::Empty) << column;
    EXPECT_FALSE(ws.headerFooter().alignWithMargins);
    EXPECT_FALSE(ws.headerFooter().scaleWithDoc);
    const std::string saved = resaved(path);
    EXPECT_EQ(xmlPartsParse(saved), "ok\n");
    const std::string xml = sheettest::readZipEntry(saved, "xl/worksheets/sheet1.xml");
    // Both settings differ from their defaults, so leaving them out of the saved sheet would turn
    // them on again.
    EXPECT_NE(xml.find("<headerFooter scaleWithDoc=\"0\" alignWithMargins=\"0\">"),
              std::string::npos)
        << xml;
    EXPECT_EQ(sheettest::openpyxlRun(saved,
                                     "h = book['S'].HeaderFooter\n"
                                     "print(h.scaleWithDoc, h.alignWithMargins)"),
              "False False\n");
    // Written by id again: openpyxl gives them its own forms of the ids, ...
    EXPECT_EQ(sheettest::openpyxlRun(saved,
                                     "from openpyxl.styles.numbers import BUILTIN_FORMATS as B\n"
                                     "ids = {v: k for k, v in B.items()}\n"
                                     "print([ids.get(book['S'].cell(r, 1).number_format) "
                                     "for r in range(1, 9)])"),
              "[5, 6, 7, 8, 41, 42, 43, 44]\n");
    // ... and a LibreOffice set to Russian (a profile of its own) shows roubles, as it does for
    // the original, and counts no text in the blank cells.
    const std::string folder = std::filesystem::path(saved).parent_path().string() + "/roubles";
    // Besides old results, this clears the earlier copy of the workbook: copy_file, called without
    // options, fails when its target exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/lo-profile/user");
    std::filesystem::copy_file(saved, folder + "/implied.xlsx");
    // The setting gives this profile the locale ru-RU. It has to be in place before LibreOffice
    // starts, because it decides which currency the formats known by id alone are shown in.
    sheettest::writeFile(folder + "/lo-profile/user/registrymodifications.xcu",
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items "
                         "xmlns:oor=\"http://openoffice.org/2001/registry\" "
                         "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                         "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop "
                         "oor:name=\"ooSetupSystemLocale\" oor:op=\"fuse\"><value>ru-RU</value>"
                         "</prop></item>\n</oor:items>\n");
    const auto lines = lotest::recalculatedLines(folder, {"implied.xlsx"});
    // Both sizes are asserted since the lines below index the first file's rows up to the ninth.
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_GE(lines[0].size(), 9u);
    // Row 1 has id 5, without decimals, so -1234.5 is shown rounded to 1235. It has a minus sign
    // where the dollar form has brackets. The three commas stand for the empty columns B to D,
    // which exist because row 9 reaches D.
    EXPECT_EQ(lines[0][0], "-1\u00A0235р.,,,");  // grouped by a no-break space
    // Row 4 has id 8, with two decimals. The Russian decimal comma is also the separator of the
    // output, so the field is quoted.
    EXPECT_EQ(lines[0][3], "\"-1\u00A0234,50р.\",,,");
    // Row 8 has id 44, the accounting form, which leaves a space after the currency sign.
    EXPECT_EQ(lines[0][7], "\"-1\u00A0234,50р. \",,,");
    // Columns A to C are blank and D9 counts 0, so the blank cells did not turn into texts on the
    // way.
    EXPECT_EQ(lines[0][8], ",,,0");
}

// A workbook's constants are saved again as the same doubles: a third times three is still
// one, and times six two, for LibreOffice after the re-save, and openpyxl reads them exactly.
TEST(OtherWriters, ConstantsAreTheSameDoublesAfterAResave) {
    // Sixteen digits are needed to read back the same double here. Cut to fifteen,
    // 0.333333333333333 times 3 is 0.999999999999999, which lies below one, and INT rounds down.
    const std::string path =
        package("thirds",
                {{"xl/worksheets/sheet1.xml",
                  "<worksheet xmlns=\"" + kMain +
                      "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>0.3333333333333333</v></c>"
                      "<c r=\"B1\"><f>INT(A1*3)</f><v>1</v></c></row>"
                      "<row r=\"2\"><c r=\"A2\"><v>0.6666666666666666</v></c>"
                      "<c r=\"B2\"><f>TRUNC(A1*6)</f><v>2</v></c></row></sheetData></worksheet>"}});
    const std::string saved = resaved(path);
    const Workbook back = Workbook::open(saved);
    // Compared for equality, not nearness: a last bit lost in writing or reading has to fail.
    EXPECT_EQ(back.sheet(0).value(1, 1).number(), 1.0 / 3.0);
    EXPECT_EQ(back.sheet(0).value(2, 1).number(), 2.0 / 3.0);

    const std::string folder = std::filesystem::path(saved).parent_path().string() + "/thirds";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(saved, folder + "/thirds.xlsx");
    const auto lines = lotest::recalculatedLines(folder, {"thirds.xlsx"});
    ASSERT_EQ(lines.size(), 1u);
    // The constants are shown with fifteen digits, which cannot tell whether the double is exact.
    // The second column can: 1 and 2 come out when the products reach the whole numbers.
    EXPECT_EQ(lines[0], (std::vector<std::string>{"0.333333333333333,1", "0.666666666666667,2"}));
    // repr gives the shortest text that reads back as the same double, so a changed last digit
    // would show here.
    EXPECT_EQ(sheettest::openpyxlRun(saved,
                                     "ws = book.active\n"
                                     "print(repr(ws['A1'].value), repr(ws['A2'].value))"),
              "0.3333333333333333 0.6666666666666666\n");
}
