/*
 * Checks the spreadsheet and RTF export filters by the bytes they produce. The spreadsheet tests
 * compare record types, sizes and cell positions; how a cell text is classified is tried directly
 * on cellRecord, while whole reports go through pages::exportToFilter and are read back from disk.
 * The RTF test compares literal stretches of the saved file. The reports are built by hand in
 * tenths of a millimetre, so the expected lines, columns and tabs can be worked out from the item
 * rectangles.
 */
#include "PageTestTools.h"

#include "pageglance/TQRRTFExportFilter.h"
#include "pageglance/TQRXLSFilter.h"

#include "core/FormatSettings.h"
#include "core/TextCodec.h"
#include "pages/ExportFilter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace pgtest;
namespace fs = std::filesystem;

struct Record {
    std::uint16_t type;
    std::string data;
};

// Walks the file by its own lengths: two bytes of type, two of length, low byte first, then the
// data. A zero length gives a record with empty data. Fewer than four bytes left at the end are
// ignored, and a last record cut short keeps what data there is.
std::vector<Record> records(const std::string& f) {
    std::vector<Record> out;
    for (std::size_t at = 0; at + 4 <= f.size();) {
        auto u16 = [&](std::size_t i) {
            return static_cast<std::uint16_t>(static_cast<unsigned char>(f[i]) | static_cast<unsigned char>(f[i + 1]) << 8);
        };
        std::uint16_t type = u16(at), length = u16(at + 2);
        out.push_back({type, f.substr(at + 4, length)});
        at += 4 + length;
    }
    return out;
}

// The casts come before the shift because a plain char may be signed. Bytes E3 04 give 0x04E3 =
// 1251; with sign extension E3 would overwrite the high byte. The index is not checked, so i + 1
// must lie within d.
std::uint16_t word(const std::string& d, std::size_t i) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(d[i]) | static_cast<unsigned char>(d[i + 1]) << 8);
}

TEST(TQRXLSFilter, CellTextsBecomeIntegerNumberOrLabelRecords) {
    const core::FormatSettings& ru = core::FormatSettings::ruRU();
    const core::FormatSettings& en = core::FormatSettings::enUS();
    struct Case {
        std::string text;
        const core::FormatSettings* fs;
        int type;       // 0: no record
        double value;   // INTEGER, NUMBER
    };
    // The integer record holds an unsigned 16-bit value: 65535 still fits, while 70000 and -5
    // become eight-byte numbers. The settings decide the decimal sign, so "1,5" is a number in
    // Russian and a label in English.
    const Case cases[] = {
        {"123", &ru, 2, 123},     {"  7", &ru, 2, 7},        {"$FF", &ru, 2, 255},
        {"65535", &ru, 2, 65535}, {"70000", &ru, 3, 70000},  {"-5", &ru, 3, -5},
        {"1,5", &ru, 3, 1.5},     {"1,5", &en, 4, 0},        {"1.5", &en, 3, 1.5},
        {"12 kg", &ru, 4, 0},     {"", &ru, 0, 0},           {"Итого", &ru, 4, 0},
        {"99999999999", &ru, 3, 99999999999.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        pageglance::TQRXLSFilter filter("unused.xls", c.fs);
        std::string r = filter.cellRecord(3, c.text, 4);
        if (c.type == 0) {
            EXPECT_TRUE(r.empty());
            continue;
        }
        ASSERT_GE(r.size(), 11u);
        EXPECT_EQ(word(r, 0), c.type);
        EXPECT_EQ(word(r, 4), 3);  // row
        EXPECT_EQ(word(r, 6), 4);  // column
        EXPECT_EQ(r.substr(8, 3), std::string(3, '\0'));
        if (c.type == 2) {
            // The stored length leaves out the four header bytes: row, column and three zero bytes
            // make 7, plus 2 for an integer, 8 for a double, or a count byte and the text for a
            // label.
            EXPECT_EQ(word(r, 2), 9);
            EXPECT_EQ(word(r, 11), c.value);
        } else if (c.type == 3) {
            EXPECT_EQ(word(r, 2), 15);
            double d;
            // Offset 11 is not aligned for a double, so the bytes are copied instead of being read
            // through a cast pointer.
            std::memcpy(&d, r.data() + 11, 8);
            EXPECT_DOUBLE_EQ(d, c.value);
        } else {
            // Lengths count Windows-1251 bytes: "Итого" takes 5, not its 10 bytes of UTF-8.
            std::string bytes = core::TextCodec::fromUtf8(c.text, core::Codepage::Windows1251);
            EXPECT_EQ(word(r, 2), 8 + bytes.size());
            EXPECT_EQ(static_cast<unsigned char>(r[11]), bytes.size());
            EXPECT_EQ(r.substr(12), bytes);
        }
    }
    // A long text is cut to 255 characters.
    pageglance::TQRXLSFilter filter("unused.xls");
    std::string r = filter.cellRecord(0, std::string(300, 'x'), 0);
    // The count is a single byte, hence the limit: 7 + 1 + 255 = 263.
    EXPECT_EQ(word(r, 2), 263);
    EXPECT_EQ(r.size(), 4u + 263u);
}

// With Russian settings the texts cover the three cell kinds: "42" an integer, "3,25" a number,
// the words labels.
pages::PreparedReport twoPages() {
    pages::PreparedReport r;
    r.title = "Две страницы";
    std::int32_t f = r.fontIndex(r.font);
    auto text = [&](pages::Page& p, int x, int y, const char* s) {
        p.items.push_back(pages::TextItem{{x, y, 400, 40}, f, pages::kNoColor, pages::Alignment::Left, s});
    };
    auto& p1 = r.addPage();
    text(p1, 0, 0, "Клиент");
    text(p1, 800, 0, "42");
    auto& p2 = r.addPage();
    text(p2, 0, 0, "Второй");
    text(p2, 800, 0, "3,25");
    return r;
}

TEST(TQRXLSFilter, WritesOneSheetWithLaterPagesBelowEarlierOnes) {
    pages::PreparedReport r = twoPages();
    fs::path file = outDir("xls") / "two.xls";
    pageglance::TQRXLSFilter filter(file.string(), &core::FormatSettings::ruRU());
    pages::exportToFilter(r, filter);
    auto recs = records(readFile(file));
    ASSERT_GE(recs.size(), 5u);
    EXPECT_EQ(recs[0].type, 0x0809);
    // The explicit length keeps the zero bytes, at the first of which a plain literal would end.
    EXPECT_EQ(recs[0].data, std::string("\x00\x00\x10\x00\x00\x00", 6));
    EXPECT_EQ(recs[1].type, 0x0042);
    EXPECT_EQ(word(recs[1].data, 0), 1251);
    EXPECT_EQ(recs[2].type, 0x0200);
    const int lines = filter.lineCount();
    // A 10-point font: lines of 3.5 mm, columns half as wide, over an A4 page.
    EXPECT_EQ(lines, 85);
    EXPECT_EQ(filter.columnCount(), 120);
    EXPECT_EQ(word(recs[2].data, 2), 2 * lines);
    EXPECT_EQ(word(recs[2].data, 6), 120);
    EXPECT_EQ(recs.back().type, 0x000A);
    EXPECT_TRUE(recs.back().data.empty());
    std::vector<std::pair<int, int>> cells;
    for (const Record& rec : recs)
        if (rec.type >= 2 && rec.type <= 4) cells.push_back({word(rec.data, 0), word(rec.data, 2)});
    // 800 / 17.5 = 45.7 puts the second text in column 46. The second page's top line lands at row
    // 85, below the full height of the first page and not just below its last text.
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 46}, {lines, 0}, {lines, 46}};
    EXPECT_EQ(cells, expected);
}

TEST(TQRRTFExportFilter, WritesStartLinesPagesAndEscapedTexts) {
    pageglance::SetFontListForTest({{"Arial", 2}, {"Courier New", 3}, {"Times New Roman", 1}});
    // The font list outlives the test, so a destructor resets it even if an exception leaves the
    // test early.
    struct Reset {
        ~Reset() { pageglance::SetFontListForTest({}); }
    } reset;
    const std::string start =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deftab720\\paperh16838\\paperw11906\\psz9\\margl567\\margr567"
        "\\margt567\\margb567{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}{\\f2\\froman Times New Roman;}}\r\n"
        "{\\colortbl\\red0\\green0\\blue0;\\red128\\green0\\blue0;";

    // A report whose page has no text: the start lines and the closing line only.
    pages::PreparedReport empty;
    empty.addPage();
    fs::path dir = outDir("rtf");
    pageglance::TQRRTFExportFilter e((dir / "empty.rtf").string());
    pages::exportToFilter(empty, e);
    std::string f = readFile(dir / "empty.rtf");
    EXPECT_EQ(f.substr(0, start.size()), start);
    // The comparison runs to the end of the file, so anything written between the colour table and
    // the closing line fails it.
    EXPECT_EQ(f.substr(f.find("}\r\n\\deflang1033")), "}\r\n\\deflang1033\r\n\\par }\r\n");

    // Red bold 10-point Arial; a later empty page still breaks the page; braces escaped.
    pages::PreparedReport r;
    std::int32_t red = r.fontIndex({"Arial", 10, pages::Bold, 0xFF0000});
    std::int32_t plain = r.fontIndex({"Unlisted Face", 12, pages::Italic | pages::Underline, 0x123456});
    auto& p = r.addPage();
    p.items.push_back(pages::TextItem{{254, 354, 400, 40}, red, pages::kNoColor, pages::Alignment::Left, "Итог {1}\\"});
    p.items.push_back(pages::TextItem{{1000, 354, 400, 40}, plain, pages::kNoColor, pages::Alignment::Right, "x"});
    r.addPage();
    r.addPage().items.push_back(pages::TextItem{{254, 0, 400, 40}, red, pages::kNoColor, pages::Alignment::Center, "c"});
    pageglance::TQRRTFExportFilter filter((dir / "r.rtf").string());
    pages::exportToFilter(r, filter);
    f = readFile(dir / "r.rtf");
    // Line 354 / 35.28 = 10; tab of the first text 254 * 5.669 - 567 + 20 = 893.
    const std::string body = "\\pard\\plain\\tql\\tx893\\tqr\\tx7390\r\n"
                             "{\\plain\\tab\\plain\\f0\\fs20\\b\\cf9  " +
                             core::TextCodec::fromUtf8("Итог \\{1\\}\\\\", core::Codepage::Windows1251) +
                             "\\tab\\plain\\fs24\\i\\ul x {\\par}}\r\n";
    // The right tab stands at the item's right edge: (1000 + 400) * 5.669 - 567 + 20 = 7390. Sizes
    // are in half-points, so 12 points give fs24. The unlisted face and its colour leave no font
    // or colour code in the run.
    EXPECT_NE(f.find(body), std::string::npos) << f;
    // The break and its line end take 8 + 2 = 10 characters, so first and last break are
    // neighbours: exactly two for three pages.
    EXPECT_EQ(f.find("{\\page }"), f.rfind("{\\page }") - 10) << "one page break per later page";
    // A centred text puts its tab at the middle of the item: (254 + 200) * 5.669 - 567 + 20 =
    // 2027.
    EXPECT_NE(f.find("{\\page }\r\n{\\page }\r\n\\pard\\plain\\tqc\\tx2027\r\n{\\plain\\tab\\plain\\f0\\fs20\\b\\cf9  c {\\par}}\r\n\\par }\r\n"),
              std::string::npos) << f;
}

}  // namespace
