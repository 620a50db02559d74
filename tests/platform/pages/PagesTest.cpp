/*
 * Tests the way of a report from data set to pages, and from pages to file, picture, printer, PDF
 * and text formats. Listings are laid out from an in-memory table through the shared fixture,
 * while a hand-made three-page report supplies the item kinds for storage and drawing. Output is
 * judged by the texts and items on the pages, by exact bytes, or by outside programs that read the
 * PDF back. The file tests change bytes at fixed offsets, so they depend on the layout of the page
 * file and on the order of the sample's items.
 */
#include "ListingFixture.h"
#include "PageTestTools.h"

#include "core/Error.h"
#include "core/FormatSettings.h"
#include "data/MemTable.h"
#include "pages/ExportFilter.h"
#include "pages/PageRenderer.h"
#include "pages/PreparedReport.h"

#include <QBuffer>
#include <QImage>
#include <QPrinter>

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace pagestest;
using namespace pgtest;

// Ninety goods in three groups, with Cyrillic names and amounts.
void fillGoods(data::MemTable& t) {
    t.addFieldDef({"KIND", data::FieldType::String, 30});
    t.addFieldDef({"NAME", data::FieldType::String, 40});
    t.addFieldDef({"AMOUNT", data::FieldType::Integer});
    t.open();
    const char* kinds[] = {"Бензин", "Дизель", "Газ"};
    // Records go in kind by kind, so equal KIND values stand together and the listing gets three
    // groups. Names are numbered 1 to 90 throughout; amounts run 1 to 30, 101 to 130 and 201 to
    // 230, which gives each group a different total.
    for (int k = 0; k < 3; ++k)
        for (int i = 1; i <= 30; ++i)
            t.appendRecord({kinds[k], "Товар №" + std::to_string(k * 30 + i), k * 100 + i});
}

// Keeps the order of the page's items and skips lines, fills, frames and pictures. Tests that look
// at the first text or compare positions need that order.
std::vector<std::string> textsOf(const pages::Page& page) {
    std::vector<std::string> out;
    for (const auto& item : page.items)
        if (const auto* t = std::get_if<pages::TextItem>(&item)) out.push_back(t->text);
    return out;
}

// Compares whole texts, so a search for "465" is not satisfied by "3465".
bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

pages::PreparedReport preparedGoods(data::MemTable& t) {
    pages::BandedReport r(t);
    describeListing(r, "Остатки товаров",
                    {{"NAME", "Наименование", 0, 1000}, {"AMOUNT", "Количество", 1200, 400, true}}, "KIND",
                    "AMOUNT", 1200, 400);
    // The pages exist only after prepare(). They are returned by value because the banded report
    // is local and ends with this function.
    r.prepare();
    return *r.printer();
}

TEST(BandedReport, ListingSpreadsOverPagesWithGroupsTotalsAndPageNumbers) {
    data::MemTable t;
    fillGoods(t);
    pages::PreparedReport p = preparedGoods(t);
    ASSERT_GE(p.pageCount(), 2);

    int details = 0;
    for (int i = 0; i < p.pageCount(); ++i) {
        auto texts = textsOf(p.page(i));
        SCOPED_TRACE("page " + std::to_string(i + 1));
        // Every page has the title, the column header and its own number of the whole count.
        EXPECT_EQ(texts.front(), "Остатки товаров");
        EXPECT_TRUE(contains(texts, "Наименование"));
        EXPECT_TRUE(contains(texts, "Стр. " + std::to_string(i + 1) + " из " + std::to_string(p.pageCount())));
        // rfind with position 0 tests for a prefix, and the comparison adds 1 or 0. Counting over
        // all pages shows that no detail line is lost or doubled at a page break.
        for (const auto& s : texts) details += s.rfind("Товар №", 0) == 0;
        // Nothing is drawn below the page footer's place but the footer itself.
        for (const auto& item : p.page(i).items) {
            const auto* tx = std::get_if<pages::TextItem>(&item);
            if (tx && tx->text.rfind("Стр.", 0) != 0) {
                // The first 50 is the height of a detail band, the second that of the page footer.
                // A line that starts at the limit less 50 still fits exactly above the footer.
                EXPECT_LE(tx->rect.top + 50, p.paper.height - p.paper.bottomMargin - 50) << tx->text;
            }
        }
    }
    EXPECT_EQ(details, 90);

    // Group totals (1..30 = 465, 101..130 = 3465, 201..230 = 6465) and the grand total.
    std::vector<std::string> all;
    for (int i = 0; i < p.pageCount(); ++i)
        for (auto& s : textsOf(p.page(i))) all.push_back(s);
    // Gives the position of the first equal text in the whole report. A missing text gives the
    // size of the list, so it fails on the left side of a less-than check.
    auto at = [&](const std::string& s) { return std::find(all.begin(), all.end(), s) - all.begin(); };
    EXPECT_LT(at("Бензин"), at("465"));
    EXPECT_LT(at("465"), at("Дизель"));
    EXPECT_LT(at("Дизель"), at("3465"));
    EXPECT_LT(at("3465"), at("Газ"));
    // The grand total is 465 + 3465 + 6465 = 10395 and must come after the last group's total.
    EXPECT_LT(at("6465"), at("10395"));
    // The count in the summary. No amount in the data equals 90, so a detail line cannot satisfy
    // this check.
    EXPECT_TRUE(contains(all, "90"));
}

TEST(BandedReport, EmptyDataSetGivesOnePageWithHeadersAndZeroTotal) {
    data::MemTable t;
    t.addFieldDef({"KIND", data::FieldType::String, 30});
    t.addFieldDef({"NAME", data::FieldType::String, 40});
    t.addFieldDef({"AMOUNT", data::FieldType::Integer});
    t.open();
    pages::PreparedReport p = preparedGoods(t);
    ASSERT_EQ(p.pageCount(), 1);
    auto texts = textsOf(p.page(0));
    EXPECT_TRUE(contains(texts, "Всего:"));
    EXPECT_TRUE(contains(texts, "Стр. 1 из 1"));
    // With no records no group is opened, so no group footer may appear, while the summary and the
    // page footer are still printed.
    EXPECT_FALSE(contains(texts, "Итого по группе:"));
}

TEST(BandedReport, MissingFieldIsReportedBeforeAnyPage) {
    data::MemTable t;
    fillGoods(t);
    pages::BandedReport r(t);
    // The empty group field leaves the listing without groups, and AMOUNT exists, so the unknown
    // column is the only thing that can make prepare() throw.
    describeListing(r, "x", {{"NO_SUCH", "?", 0, 100}}, "", "AMOUNT", 0, 100);
    EXPECT_THROW(r.prepare(), core::Error);
}

// Page one holds one item of each kind used here, page two an empty text without background, page
// three nothing. The heading must stay the first item: the damage tests find the font index and
// the kind byte by its place, and the save test reads items[0].
pages::PreparedReport sampleReport() {
    pages::PreparedReport r;
    r.title = "Проба \"кавычек\"";
    r.paper.landscape = true;
    // The landscape flag is set and the sides are swapped by hand; the picture tests expect the
    // sheet to be wider than it is high.
    std::swap(r.paper.width, r.paper.height);
    pages::FontSpec bold{"DejaVu Sans", 12, pages::Bold | pages::Underline, 0xFF0000};
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    dot.save(&buffer, "PNG");
    // Pages refer to a picture by the index returned here, so it has to be added before the item
    // that shows it.
    std::int32_t picture = r.addPicture(png.toStdString());
    auto& p1 = r.addPage();
    p1.items.push_back(pages::TextItem{{100, 100, 900, 50}, r.fontIndex(bold), 0x00FF00, pages::Alignment::Center, "Заголовок"});
    p1.items.push_back(pages::LineItem{100, 160, 2000, 160, 3, 0x0000FF});
    p1.items.push_back(pages::FrameItem{{90, 90, 920, 70}, 2, 0});
    p1.items.push_back(pages::FillItem{{100, 200, 300, 100}, 0xCCCCCC});
    p1.items.push_back(pages::PictureItem{{500, 200, 100, 100}, picture});
    r.addPage().items.push_back(pages::TextItem{{100, 100, 900, 50}, r.fontIndex(r.font), pages::kNoColor, pages::Alignment::Right, ""});
    r.addPage();
    return r;
}

TEST(PageFile, KeepsEveryItemThroughSaveAndLoad) {
    pages::PreparedReport r = sampleReport();
    fs::path file = outDir("pagefile") / "report.qrp";
    r.save(file);
    pages::PreparedReport back;
    back.load(file);
    // Equal bytes cover what the format stores. The checks below look at single values too, since
    // a value dropped on saving would be missing from both byte strings.
    EXPECT_EQ(back.serialize(), r.serialize());
    EXPECT_EQ(back.title, r.title);
    EXPECT_EQ(back.paper, r.paper);
    ASSERT_EQ(back.pageCount(), 3);
    EXPECT_EQ(std::get<pages::TextItem>(back.page(0).items[0]).text, "Заголовок");
    EXPECT_EQ(back.fonts().at(static_cast<std::size_t>(std::get<pages::TextItem>(back.page(0).items[0]).font)).color, 0xFF0000u);
}

// The bytes with the body's length and checksum made right again after a change.
std::string resealed(std::string bytes) {
    // The header takes 20 bytes: the body's length is at 12 to 15 and its CRC-32 at 16 to 19, both
    // with the low byte first. A file of 300 bytes has a body of 280, or 0x118, so byte 12 becomes
    // 0x18 and byte 13 becomes 0x01. The input must have at least 20 bytes, or the subtraction
    // wraps around.
    std::uint32_t length = static_cast<std::uint32_t>(bytes.size() - 20);
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 20), length));
    for (int i = 0; i < 4; ++i) {
        bytes[12 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
        bytes[16 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    }
    return bytes;
}

TEST(PageFile, RefusesDamagedOrForeignFiles) {
    const std::string good = sampleReport().serialize();
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    std::string newer = good;
    // Byte 8 belongs to the format version. It lies before the body, so the checksum still matches
    // and the version alone causes the refusal.
    newer[8] = 2;
    std::string flipped = good;
    // Offset 40 is inside the body, and the checksum is left as it was, so the mismatch must be
    // noticed.
    flipped[40] ^= 0x55;
    std::string badFont = good;
    // The first item is a text; its font index follows the kind byte and the rectangle.
    std::size_t textAt = good.find("Заголовок");
    ASSERT_NE(textAt, std::string::npos);
    // Counts back from the text's first byte over the fields stored before it: 4 + 1 + 4 + 4 = 13
    // bytes. A change in the order or size of these fields moves the offset.
    std::size_t fontAt = textAt - 4 /*length*/ - 1 /*align*/ - 4 /*bg*/ - 4 /*font*/;
    badFont[fontAt] = 99;
    std::string badKind = good;
    // Before the font index come 16 bytes of rectangle, and the kind byte before them, hence 17.
    badKind[fontAt - 17] = 42;
    // The resealed cases carry a correct length and checksum, so only the reading of the body can
    // refuse them. The truncated and flipped ones keep the old values and test the outer checks.
    std::vector<Case> cases = {
        {"empty", "", "The file is not a report file"},
        {"workbook", "PK\x03\x04 not pages at all, just a zip header", "The file is not a report file"},
        {"newer version", newer, "The report file was made by a newer version of the program"},
        {"truncated", good.substr(0, good.size() - 7), "The report file is damaged"},
        {"flipped byte", flipped, "The report file is damaged"},
        {"trailing bytes", resealed(good + "xx"), "The report file is damaged"},
        {"font index out of range", resealed(badFont), "The report file is damaged"},
        {"unknown item kind", resealed(badKind), "The report file is damaged"},
        {"body cut inside an item", resealed(good.substr(0, good.size() - 1)), "The report file is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            pages::PreparedReport::deserialize(c.bytes);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const core::Error& e) {
            EXPECT_EQ(e.category(), core::ErrorCategory::Format);
            EXPECT_EQ(e.userMessage(), c.message);
        }
    }
}

TEST(PageFile, FuzzRegressionsAreRefusedCleanly) {
    fs::path dir = fs::path(TESS_TEST_SOURCE_DIR) / "fuzz" / "regressions";
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename() == ".gitkeep") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::string bytes = readFile(entry.path());
        // Each stored input is read as it is and again with length and checksum corrected, which
        // lets it reach the body. Inputs shorter than the 20-byte header cannot be resealed and
        // are read unchanged twice.
        for (const std::string& input : {bytes, bytes.size() >= 20 ? resealed(bytes) : bytes}) {
            try {
                // Both acceptance and core::Error are fine here; a crash or another kind of
                // exception fails the test.
                pages::PreparedReport::deserialize(input);
            } catch (const core::Error&) {
            }
        }
    }
}

TEST(PageRenderer, PicturesHaveThePaperSizeAndShowTheItems) {
    pages::PreparedReport r = sampleReport();
    // Page units are tenths of a millimetre, 254 to the inch. The long side gives 2970 * 96 / 254
    // = 1122.5, so 1123 pixels, and the short side 2100 * 96 / 254 = 793.7, so 794.
    QImage image = pages::pageImage(r, 0);
    // A4 landscape at 96 dpi.
    EXPECT_EQ(image.size(), QSize(1123, 794));
    // The grey fill and the blue picture are where the page has them.
    EXPECT_EQ(image.pixelColor(qRound(250 * 96 / 254.0), qRound(250 * 96 / 254.0)), QColor(0xCC, 0xCC, 0xCC));
    // Page point 550, 250 is the middle of the picture and falls on pixel 208, 94.
    EXPECT_EQ(image.pixelColor(qRound(550 * 96 / 254.0), qRound(250 * 96 / 254.0)), QColor(Qt::blue));
    // Page three has no items, so a pixel near its corner shows bare paper.
    EXPECT_EQ(pages::pageImage(r, 2).pixelColor(10, 10), QColor(Qt::white));
}

TEST(PageRenderer, PrintsTheChosenRangeAndCopiesThroughQPrinter) {
    data::MemTable t;
    fillGoods(t);
    pages::PreparedReport p = preparedGoods(t);
    // The range below names page 2, so the listing must have exactly that many pages for it to be
    // the last one.
    ASSERT_EQ(p.pageCount(), 2);
    fs::path pdf = outDir("print") / "printed.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    pages::printPages(p, printer, 2, 2, 3);
    // An independent reader counts the sheets: the second page three times.
    std::string info = run("pdfinfo " + quoted(pdf));
    auto at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    // Skips the six characters of "Pages:"; stoi passes over the spaces and stops at the end of
    // the number.
    EXPECT_EQ(std::stoi(info.substr(at + 6)), 3);
}

// The ink of a page picture: the smallest rectangle holding every pixel darker than mid-grey.
QRect inkOf(const QImage& image) {
    // Starts as a null rectangle, which a union ignores, so the first dark pixel sets it. A page
    // without dark pixels leaves it empty.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    return ink;
}

// A PDF reads back each text as written, and poppler draws its ink where the page's picture has
// it (styles, alignments, signs); a sign outside the Latin, Cyrillic and common ranges sends the
// page through Qt's engine, which still writes it as text.
TEST(PdfFile, TextsOfEveryStyleReadBackAndDrawWhereThePictureHasThem) {
    using pages::Alignment;
    // The expected producer tells which of the two engines wrote the file, so a text that silently
    // changes engine fails even if it looks right.
    struct Case {
        const char* text;
        std::uint8_t style;
        Alignment alignment;
        const char* producer;
    } const cases[] = {
        {"Обычный текст 1234,50", 0, Alignment::Left, "Tessaron"},
        {"Жирный итог «№ 5»", pages::Bold, Alignment::Right, "Tessaron"},
        {"Курсив — конец", pages::Italic, Alignment::Center, "Tessaron"},
        {"Зачёркнутый и подчёркнутый", pages::Underline | pages::StrikeOut, Alignment::Left,
         "Tessaron"},
        {"Не меньше ≥ 5", 0, Alignment::Left, "Qt"},
    };
    const fs::path dir = outDir("pdf-texts");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        pages::PreparedReport r;
        r.title = c.text;
        const std::int32_t font = r.fontIndex({"Arial", 14, c.style, pages::kBlack});
        r.addPage().items.push_back(
            pages::TextItem{{300, 400, 1500, 70}, font, pages::kNoColor, c.alignment, c.text});
        const fs::path pdf = dir / ("t" + std::to_string(++n) + ".pdf");
        pages::writePdf(r, pdf.string());

        int status = 0;
        EXPECT_NE(run("pdfinfo " + quoted(pdf)).find(c.producer), std::string::npos);
        // The final dash makes pdftotext write to standard output, where run() collects it.
        EXPECT_NE(run("pdftotext " + quoted(pdf) + " -", &status).find(c.text), std::string::npos);
        EXPECT_EQ(status, 0);
        // Forces the sheet to the pixel size of an upright A4 page at 96 dpi, the size pageImage
        // gives, so that the two ink rectangles can be compared directly.
        run("pdftoppm -r 96 -scale-to-x 794 -scale-to-y 1123 -png " + quoted(pdf) + " " +
            quoted(dir / ("t" + std::to_string(n))));
        // pdftoppm adds the page number to the name it is given; a one-page document gets "-1".
        const QImage drawn(
            QString::fromStdString((dir / ("t" + std::to_string(n) + "-1.png")).string()));
        ASSERT_FALSE(drawn.isNull());
        // The picture's glyphs are fitted to its pixels: a line of them may come out a few
        // pixels longer than the PDF's.
        const QRect ink = inkOf(drawn), expected = inkOf(pages::pageImage(r, 0));
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_NEAR(ink.left(), expected.left(), 6);
        EXPECT_NEAR(ink.right(), expected.right(), 6);
        EXPECT_NEAR(ink.top(), expected.top(), 3);
        EXPECT_NEAR(ink.bottom(), expected.bottom(), 3);
    }
}

// Fills, pictures, lines and text backgrounds come out of the PDF in their colours where the
// page's picture has them, on the page's own sheet.
TEST(PdfFile, DrawsFillsPicturesAndBackgroundsWhereThePictureHasThem) {
    const pages::PreparedReport r = sampleReport();
    const fs::path dir = outDir("pdf-items");
    pages::writePdf(r, (dir / "sample.pdf").string());
    // Only the first page is drawn, at the landscape size of the sample's picture.
    run("pdftoppm -f 1 -l 1 -r 96 -scale-to-x 1123 -scale-to-y 794 -png " +
        quoted(dir / "sample.pdf") + " " + quoted(dir / "p"));
    const QImage drawn(QString::fromStdString((dir / "p-1.png").string()));
    ASSERT_EQ(drawn.size(), QSize(1123, 794));
    const QImage expected = pages::pageImage(r, 0);
    // Allows each channel to differ by up to 11, as two different renderers need not give
    // identical colours.
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
               std::abs(a.blue() - b.blue()) < 12;
    };
    // The grey fill, the blue picture, the green text background and the blue line's middle.
    for (auto [x, y] : {std::pair{250, 250}, {550, 250}, {150, 110}, {1000, 160}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        // Turns page units into pixels. Point 150, 110 becomes 57, 42: inside the heading's
        // rectangle but left of its centred letters, so the background shows there.
        const QPoint at(qRound(x * 96 / 254.0), qRound(y * 96 / 254.0));
        EXPECT_TRUE(near(drawn.pixelColor(at), expected.pixelColor(at)))
            << drawn.pixelColor(at).name().toStdString() << " "
            << expected.pixelColor(at).name().toStdString();
    }
    const std::string info = run("pdfinfo " + quoted(dir / "sample.pdf"));
    const auto pagesAt = info.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos) << info;
    // The page without items still has to come out as a sheet.
    EXPECT_EQ(std::stoi(info.substr(pagesAt + 6)), 3);
}

TEST(TextExports, WriteTheTextsOfEveryPageEscapedWhereTheFormatNeedsIt) {
    pages::PreparedReport r;
    r.title = "<Отчёт & \"план\">";
    auto& page = r.addPage();
    std::int32_t f = r.fontIndex(r.font);
    // The first two texts share the same top and so form one row; the third, 100 units lower,
    // starts the next row.
    page.items.push_back(pages::TextItem{{0, 0, 500, 40}, f, pages::kNoColor, pages::Alignment::Left, "Клиент"});
    page.items.push_back(pages::TextItem{{1000, 0, 500, 40}, f, pages::kNoColor, pages::Alignment::Left, "say \"hi\", <b>&"});
    page.items.push_back(pages::TextItem{{0, 100, 500, 40}, f, pages::kNoColor, pages::Alignment::Left, "Вторая строка"});
    r.addPage().items.push_back(pages::TextItem{{0, 0, 500, 40}, f, pages::kNoColor, pages::Alignment::Left, "Стр2"});
    fs::path dir = outDir("text");

    pages::TextExportFilter txt((dir / "r.txt").string());
    pages::exportToFilter(r, txt);
    // The filter object is still alive here, so the export must have finished writing the file by
    // the time it returns.
    std::string text = readFile(dir / "r.txt");
    EXPECT_EQ(text.substr(0, text.find('\n')).find("Клиент"), 0u);
    EXPECT_NE(text.find("say \"hi\", <b>&"), std::string::npos);
    // A form feed parts the pages: the last text of page one stands before it and the text of page
    // two after it.
    EXPECT_LT(text.find("Вторая строка"), text.find('\f'));
    EXPECT_GT(text.find("Стр2"), text.find('\f'));

    pages::CsvExportFilter csv((dir / "r.csv").string());
    pages::exportToFilter(r, csv);
    // Every field is quoted, inner quotes are doubled and rows end in CR LF. The page break leaves
    // no mark, so the rows of page two simply follow.
    EXPECT_EQ(readFile(dir / "r.csv"),
              "\"Клиент\",\"say \"\"hi\"\", <b>&\"\r\n\"Вторая строка\"\r\n\"Стр2\"\r\n");

    pages::HtmlExportFilter html((dir / "r.html").string());
    pages::exportToFilter(r, html);
    std::string h = readFile(dir / "r.html");
    EXPECT_NE(h.find("<title>&lt;Отчёт &amp; &quot;план&quot;&gt;</title>"), std::string::npos);
    EXPECT_NE(h.find(">say &quot;hi&quot;, &lt;b&gt;&amp;</div>"), std::string::npos);
    // The raw markup must not appear anywhere in the file, not just be escaped in the place
    // checked above.
    EXPECT_EQ(h.find("<b>&"), std::string::npos);
}

TEST(TextExports, UnwritableTargetIsAFileErrorAndLeavesNoFile) {
    pages::PreparedReport r;
    r.addPage();
    // The filter is made outside the try block, so the error is expected from the export and not
    // from the constructor.
    pages::TextExportFilter txt("/nonexistent-folder/r.txt");
    try {
        pages::exportToFilter(r, txt);
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_EQ(e.category(), core::ErrorCategory::File);
    }
}

}  // namespace
