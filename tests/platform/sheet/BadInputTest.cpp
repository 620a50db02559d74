/*
 * Opens damaged workbooks and checks that each one ends in a core::Error with a usable message.
 * One good file is saved once, copies of it with parts dropped or replaced are written beside it,
 * and a shared helper opens each copy and checks the error's category and text. The remaining
 * tests cover calls that a workbook in memory must refuse, and pass stored inputs to the fuzz
 * target, called here as a plain function.
 */
#include "TestUtil.h"

#include "sheet/Workbook.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace sheet;

namespace {

std::string goodWorkbook() {
    // The lambda runs only on the first call, so the file is built and saved once per process and
    // later callers get the same path. Tests must therefore write their damaged copies to other
    // paths.
    static const std::string path = [] {
        Workbook book;
        Worksheet& ws = book.addSheet("S");
        ws.setText(1, 1, "text");
        ws.setFormula(2, 1, "A1&\"x\"");
        const std::string p = sheettest::tempPath("good.xlsx");
        book.save(p);
        return p;
    }();
    return path;
}

// The error a broken file gives: its category and whether its message names `part`.
void expectFormatError(const std::string& path, const std::string& part) {
    try {
        Workbook::open(path);
        // ADD_FAILURE records the failure without throwing, so the catch below sees only errors
        // raised by open. An exception of another type is not caught here and fails the test by
        // itself.
        ADD_FAILURE() << "no error for " << path;
    } catch (const core::Error& e) {
        EXPECT_EQ(e.category(), core::ErrorCategory::Format) << e.what();
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
}

}  // namespace

TEST(BadInput, EachDamageGivesAClearErrorNamingThePart) {
    const std::string good = goodWorkbook();
    const std::string notZip = sheettest::tempPath("not_zip.xlsx");
    sheettest::writeFile(notZip, "This is plain text, not an archive.");
    expectFormatError(notZip, "not a zip archive");

    struct Case {
        const char* name;
        std::map<std::string, std::optional<std::string>> changes;
        const char* mentioned;
    };
    const std::string sheetXml = sheettest::readZipEntry(good, "xl/worksheets/sheet1.xml");
    std::string badCell = sheetXml;
    // Puts an x in front of the first cell value, so that "<v>0" would become "<v>x0". The good
    // sheet must hold a "<v>", since replace throws std::out_of_range when find gives npos.
    badCell.replace(badCell.find("<v>"), 3, "<v>x");
    // An empty optional drops the part, a string is its new content. Where the damage is a bad
    // link between parts, the message is matched by that link: the unknown id rId77, or index 5
    // into a table of one string.
    const Case cases[] = {
        {"no_workbook.xlsx", {{"xl/workbook.xml", std::nullopt}}, "no workbook part"},
        {"no_parts.xlsx", {{"[Content_Types].xml", std::nullopt}, {"_rels/.rels", std::nullopt}}, "no workbook part"},
        {"broken_styles.xlsx", {{"xl/styles.xml", "<styleSheet><fonts>"}}, "xl/styles.xml"},
        {"broken_sheet.xlsx", {{"xl/worksheets/sheet1.xml", sheetXml.substr(0, sheetXml.size() / 2)}}, "xl/worksheets/sheet1.xml"},
        {"missing_sheet.xlsx", {{"xl/worksheets/sheet1.xml", std::nullopt}}, "xl/worksheets/sheet1.xml"},
        {"unknown_rel.xlsx",
         {{"xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId77\"/></sheets></workbook>"}},
         "rId77"},
        {"bad_string_index.xlsx", {{"xl/sharedStrings.xml", "<sst><si><t>only</t></si></sst>"},
                                   {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row></sheetData></worksheet>"}},
         "shared string"},
        {"bad_cell.xlsx", {{"xl/worksheets/sheet1.xml", badCell}}, "xl/worksheets/sheet1.xml"},
        {"broken_content_types.xlsx", {{"[Content_Types].xml", "<Types"}}, "[Content_Types].xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = sheettest::tempPath(c.name);
        sheettest::rewriteZip(good, path, c.changes);
        expectFormatError(path, c.mentioned);
    }
}

TEST(BadInput, MissingFileAndUnparsableFormula) {
    try {
        Workbook::open(sheettest::tempPath("does_not_exist.xlsx"));
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_EQ(e.category(), core::ErrorCategory::File);
    }
    Workbook book;
    Worksheet& ws = book.addSheet("S");
    EXPECT_THROW(ws.setFormula(1, 1, "SUM(A1"), core::Error);
    EXPECT_THROW(ws.setFormula(1, 1, "A1+"), core::Error);
    // Neither refused formula may leave anything behind in the cell.
    EXPECT_TRUE(ws.value(1, 1).isEmpty());
    // Rows and columns count from 1, so row 0 lies just below the range and kMaxColumns + 1 just
    // past it.
    EXPECT_THROW(ws.setText(0, 1, "x"), core::Error);
    EXPECT_THROW(ws.setNumber(1, kMaxColumns + 1, 1), core::Error);
    EXPECT_THROW(book.save(sheettest::tempPath("no/such/folder/x.xlsx")), core::Error);
    Workbook empty;
    EXPECT_THROW(empty.save(sheettest::tempPath("empty.xlsx")), core::Error);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Inputs the fuzzer found to crash or hang the reader once, and its seed corpus, read as the
// fuzz target reads them: each must give an error or a workbook, nothing else.
TEST(BadInput, FuzzRegressions) {
    // A folder that does not exist is skipped, so without this count the test would pass with
    // nothing read.
    int inputs = 0;
    for (const char* folder : {"regressions", "seeds"}) {
        const auto dir = std::filesystem::path(TESS_TEST_SOURCE_DIR) / "fuzz" / folder;
        if (!std::filesystem::exists(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            SCOPED_TRACE(entry.path().filename().string());
            ++inputs;
            const std::string bytes = sheettest::readFile(entry.path().string());
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        }
    }
    EXPECT_GT(inputs, 0);
}
