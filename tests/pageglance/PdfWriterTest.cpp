/*
 * Pins down the PDF bytes that TPrintPDF produces, down to object numbers, line ends and
 * cross-reference offsets, and has qpdf judge several of the finished files. A test draws a
 * synthetic picture, takes a writer with a fixed date and resolution, and runs it through
 * BeginDoc, drawing and EndDoc before it looks at the result. Pictures go in by two routes: kept
 * until EndDoc, or written one by one into a document whose page count and picture size BeginDoc
 * was told, and both must give identical bytes. Object numbers depend on the number of pages and
 * pictures, so a layout change shifts many expected strings together.
 */
#include "PageTestTools.h"

#include "pageglance/TPrintPDF.h"

#include "core/Error.h"

#include <QImage>

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace pgtest;
namespace fs = std::filesystem;

QImage picture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The second bound keeps setPixel inside pictures lower than 20 rows; one of 10 rows or fewer
    // stays all white. Row 0 is white, so white is the first colour met when a palette is built
    // from the top.
    for (int y = 10; y < 20 && y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(200, 0, 0));
    return image;
}

pageglance::TPrintPDF writer(const fs::path& file) {
    pageglance::TPrintPDF pdf;
    pdf.FileName = file.string();
    pdf.ScreenDpiX = pdf.ScreenDpiY = 96;
    // A fixed date makes the output repeatable: it must appear as D:20240305070809, and two
    // writers can be compared byte for byte only if their dates agree.
    pdf.CreationDate = QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9));
    return pdf;
}

// Checks the cross-reference table against the file: every entry is the offset of its object
// line, and startxref is the offset of "xref".
void expectConsistentXref(const std::string& f, int size) {
    // The leading line break in the pattern keeps it from matching inside "startxref"; the 2 then
    // steps over that break to the "x". The 11 below is the length of "startxref" and its line
    // end.
    std::size_t xref = f.rfind("\r\nxref\r\n") + 2;
    std::size_t start = f.rfind("startxref\r\n") + 11;
    EXPECT_EQ(std::stoul(f.substr(start)), xref);
    // Skips "xref" with its line end (6), the digits of size, the "0 " before them with the line
    // end after them (4), and the 20-byte entry of the free object 0. For size 24 the entry of
    // object 1 thus starts 32 bytes after "xref".
    std::size_t entries = xref + 6 + std::to_string(size).size() + 4 + 20;
    for (int n = 1; n < size; ++n) {
        std::string entry = f.substr(entries + static_cast<std::size_t>(n - 1) * 20, 20);
        // An assertion that stops the helper, because a misplaced entry would make the number
        // parsed from it meaningless. An entry has 20 bytes: ten digits of offset and the ten
        // compared here.
        ASSERT_EQ(entry.substr(10), " 00000 n\r\n") << n;
        std::size_t offset = std::stoul(entry.substr(0, 10));
        EXPECT_EQ(f.substr(offset, std::to_string(n).size() + 6), std::to_string(n) + " 0 obj") << n;
    }
}

TEST(TPrintPDF, OnePageJpegHasTheFixedObjectLayoutAndPassesQpdf) {
    fs::path file = outDir("pdf-one") / "one.pdf";
    // The numbers for one page with one picture run: 1 document information, 2 page contents, 3
    // their length, 4 outlines, 5 to 18 the fourteen fonts, 19 the page tree, 20 resources, 21 the
    // picture, 22 the page, 23 the catalog. With object 0 that makes the size of 24 checked below.
    auto pdf = writer(file);
    pdf.TITLE = "Отчёт (проба) \\ 1";
    pdf.Producer = "Pageglance";
    pdf.BeginDoc();
    pdf.DrawJPEG(52, 0, picture(794, 1123));
    pdf.EndDoc();
    const std::string f = readFile(file);
    ASSERT_EQ(f, pdf.bytes());

    EXPECT_EQ(f.substr(0, 10), "%PDF-1.4\r\n");
    // The header is 10 bytes long, so object 1 must follow it with no gap.
    EXPECT_EQ(f.substr(10, 15), "1 0 obj\r\n<<\r\n/P");
    EXPECT_NE(f.find("/CreationDate (D:20240305070809)\r\n"), std::string::npos);
    EXPECT_NE(f.find("/ModDate ()\r\n"), std::string::npos);
    // Title text escaped: UTF-16 with its mark, parentheses and backslash behind a backslash.
    EXPECT_NE(f.find("/Title (\xFE\xFF"), std::string::npos);
    EXPECT_NE(f.find("/Producer (Pageglance)\r\n"), std::string::npos);

    // The stream length is a reference to object 3, which comes after the stream, so it can be
    // written once the compressed size is known.
    EXPECT_NE(f.find("2 0 obj\r\n<< /Length 3 0 R\r\n/Filter [/FlateDecode]\r\n >>\r\nstream\r\n"), std::string::npos);
    EXPECT_NE(f.find("4 0 obj\r\n<< /Type /Outlines\r\n/Count 0\r\n>>\r\nendobj\r\n"), std::string::npos);
    EXPECT_NE(f.find("5 0 obj\r\n<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F1\r\n/BaseFont /Helvetica\r\n"
                     "/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n"), std::string::npos);
    EXPECT_NE(f.find("18 0 obj\r\n<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F14\r\n/BaseFont /ZapfDingbats\r\n"),
              std::string::npos);
    EXPECT_NE(f.find("19 0 obj\r\n<< /Type /Pages\r\n/Kids [\r\n22 0 R\r\n]\r\n/Count 1\r\n>>\r\nendobj\r\n"),
              std::string::npos);
    EXPECT_NE(f.find("20 0 obj\r\n<< /ProcSet [ /PDF /Text /ImageC]\r\n/XObject << \r\n/Im1 21 0 R\r\n>>\r\n"
                     "/Font << \r\n/F1 5 0 R \r\n"), std::string::npos);
    EXPECT_NE(f.find("21 0 obj\r\n<< /Type /XObject\r\n/Subtype /Image\r\n/Width 794\r\n/Height 1123\r\n"
                     "/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n/Length "), std::string::npos);
    // FF D8 opens a JPEG stream, so the picture data must start right after the "stream" line.
    EXPECT_NE(f.find("/Name /Im1\r\n/Filter [/DCTDecode]\r\n>>\r\nstream\r\n\xFF\xD8"), std::string::npos);
    EXPECT_NE(f.find("22 0 obj\r\n<< /Type /Page\r\n/Parent 19 0 R\r\n/MediaBox [ 0 0 612 792]\r\n"
                     "/Contents 2 0 R\r\n/Resources 20 0 R\r\n>>\r\nendobj\r\n"), std::string::npos);
    EXPECT_NE(f.find("23 0 obj\r\n<< /Type /Catalog\r\n/Pages 19 0 R\r\n/Outlines 4 0 R\r\n>>\r\nendobj\r\n"
                     "xref\r\n0 24\r\n0000000000 65535 f\r\n"), std::string::npos);
    EXPECT_NE(f.find("trailer\r\n<< /Size 24\r\n/Root 23 0 R\r\n/Info 1 0 R\r\n>>\r\nstartxref\r\n"), std::string::npos);
    EXPECT_EQ(f.substr(f.size() - 7), "%%EOF\r\n");
    expectConsistentXref(f, 24);

    int status = 0;
    std::string out = run("qpdf --check " + quoted(file), &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("No syntax or stream encoding errors"), std::string::npos) << out;
    // Only this file was written beside it: the picture waited in memory.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST(TPrintPDF, UncompressedIndexedPagesStoreTheirDataAsItIs) {
    fs::path file = outDir("pdf-raw") / "raw.pdf";
    auto pdf = writer(file);
    pdf.Compress = false;
    pdf.BeginDoc();
    pdf.DrawBitmap(0, 0, picture(40, 30));
    pdf.NewPage();
    pdf.DrawBitmap(0, 0, picture(40, 30));
    pdf.EndDoc();
    const std::string f = readFile(file);
    EXPECT_EQ(f.find("FlateDecode"), std::string::npos);
    // Page 1's operators as written, and their length in the object that follows.
    const std::string ops = "q\r\n25 0 0 20 0 772 cm\r\n/Im1 Do\r\nQ\r\n";
    // On the default 612 x 792 page the width is 40 * 612 / 960 = 25.5, cut to 25, and the height
    // 30 * 792 / 1142.4 = 20.8, cut to 20. PDF measures upwards from the bottom, hence y = 792 -
    // 20 = 772.
    EXPECT_NE(f.find("stream\r\n" + ops + "endstream\r\nendobj\r\n3 0 obj\r\n" + std::to_string(ops.size()) +
                     "\r\nendobj\r\n"), std::string::npos);
    // 40 x 30 palette indexes, two colours first in the palette.
    EXPECT_NE(f.find("/ColorSpace [/Indexed /DeviceRGB 255 <FFFFFF C80000 000000 "), std::string::npos);
    // One byte per pixel without compression: 40 * 30 = 1200.
    EXPECT_NE(f.find("/BitsPerComponent 8\r\n/Length 1200\r\n/Name /Im1\r\n>>\r\nstream\r\n"), std::string::npos);
    EXPECT_NE(f.find("/Count 2"), std::string::npos);
    // In order: contents and length for each of two pages, information and outlines, fonts, page
    // tree, resources, two pictures, two pages, catalog and the free object 0, 28 in all.
    expectConsistentXref(f, 2 * 2 + 2 + 14 + 1 + 1 + 2 + 2 + 1 + 1);
    int status = 0;
    std::string out = run("qpdf --check " + quoted(file), &status);
    EXPECT_EQ(status, 0) << out;
}

TEST(TPrintPDF, PicturesAreScaledByThePageShape) {
    struct Case {
        int pageWidth, pageHeight;
        std::string cm;
    };
    // 960 x 960 pixels at 96 dpi: portrait over 10 by 11.9 inches, landscape over 13 by 8.
    const Case cases[] = {
        {612, 792, "612 0 0 665 52 127 cm"},
        {792, 612, "609 0 0 765 52 -153 cm"},
    };
    // Portrait: the height is 960 * 792 / (11.9 * 96) = 665.5, cut to 665, and y = 792 - 665 =
    // 127. Landscape: the width is 960 * 792 / (13 * 96) = 609.2, cut to 609, the height 960 * 612
    // / (8 * 96) = 765, and y = 612 - 765 = -153, so the picture runs off the bottom of the page.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cm);
        auto pdf = writer(outDir("pdf-scale") / "s.pdf");
        pdf.PageWidth = c.pageWidth;
        pdf.PageHeight = c.pageHeight;
        pdf.Compress = false;
        pdf.BeginDoc();
        pdf.DrawJPEG(52, 0, picture(960, 960));
        pdf.EndDoc();
        EXPECT_NE(pdf.bytes().find(c.cm), std::string::npos);
        EXPECT_NE(pdf.bytes().find("/MediaBox [ 0 0 " + std::to_string(c.pageWidth) + " " +
                                   std::to_string(c.pageHeight) + "]"), std::string::npos);
    }
}

TEST(TPrintPDF, EmptyDocumentStillHasPageOneWithAnEmptyStream) {
    fs::path file = outDir("pdf-empty") / "empty.pdf";
    auto pdf = writer(file);
    pdf.Compress = false;
    pdf.BeginDoc();
    pdf.EndDoc();
    const std::string f = readFile(file);
    EXPECT_NE(f.find("stream\r\nendstream\r\nendobj\r\n3 0 obj\r\n0\r\nendobj\r\n"), std::string::npos);
    // Without a picture object the page moves up from number 22 to 21.
    EXPECT_NE(f.find("/Kids [\r\n21 0 R\r\n]\r\n/Count 1"), std::string::npos);
    EXPECT_NE(f.find("/XObject << \r\n>>"), std::string::npos);
    int status = 0;
    std::string out = run("qpdf --check " + quoted(file), &status);
    EXPECT_EQ(status, 0) << out;
}

TEST(TPrintPDF, PicturesWrittenAsTheyComeMakeTheSameFileAsPicturesThatWait) {
    struct Case {
        const char* name;
        bool jpeg, compress;
    };
    const QImage page = picture(60, 80);
    for (const Case c :
         {Case{"jpeg", true, true}, Case{"indexed", false, true}, Case{"raw", false, false}}) {
        SCOPED_TRACE(c.name);
        const fs::path folder = outDir(std::string("pdf-streamed-") + c.name);
        auto waiting = writer(folder / "waiting.pdf");
        auto streamed = writer(folder / "streamed.pdf");
        // Both writers need equal settings before BeginDoc, or the files would differ for reasons
        // other than the route the pictures take.
        for (auto* pdf : {&waiting, &streamed}) {
            pdf->TITLE = "Листинг";
            pdf->Compress = c.compress;
        }
        waiting.BeginDoc();
        streamed.BeginDoc(3, 52, 0, page.size());
        for (int p = 0; p < 3; ++p) {
            // BeginDoc has already opened page 1, so only pages 2 and 3 need NewPage. The streamed
            // writer knows its three pages beforehand and moves on with each WritePicture.
            if (p > 0) waiting.NewPage();
            waiting.DrawEncoded(52, 0, pageglance::TPrintPDF::Encode(page, c.jpeg, c.compress));
            streamed.WritePicture(pageglance::TPrintPDF::Encode(page, c.jpeg, c.compress));
        }
        waiting.EndDoc();
        streamed.EndDoc();
        const std::string f = readFile(folder / "streamed.pdf");
        EXPECT_EQ(f, readFile(folder / "waiting.pdf"));
        expectConsistentXref(f, 2 * 3 + 2 + 14 + 1 + 1 + 3 + 3 + 1);
        int status = 0;
        std::string out = run("qpdf --check " + quoted(folder / "streamed.pdf"), &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    }
}

TEST(TPrintPDF, AStreamedFileThatIsNotFinishedLeavesNothingBehind) {
    const fs::path folder = outDir("pdf-unfinished");
    const QImage page = picture(60, 80);
    const auto encoded = pageglance::TPrintPDF::Encode(page, true, true);
    {
        // The inner blocks destroy each writer before the folder is counted at the end; an
        // unfinished file may exist while its writer lives, but not afterwards.
        auto pdf = writer(folder / "short.pdf");
        pdf.BeginDoc(2, 0, 0, page.size());
        pdf.WritePicture(encoded);
        // One picture short: not a file with a page lacking its picture.
        EXPECT_THROW(pdf.EndDoc(), core::Error);
    }
    {
        auto pdf = writer(folder / "odd.pdf");
        pdf.BeginDoc(2, 0, 0, page.size());
        // A picture of another size than the pages were laid out for.
        EXPECT_THROW(pdf.WritePicture(pageglance::TPrintPDF::Encode(picture(61, 80), true, true)),
                     core::Error);
        // The refused picture must not use up a page: two of the right size still fit, and only
        // the third is one too many.
        pdf.WritePicture(encoded);
        pdf.WritePicture(encoded);
        EXPECT_THROW(pdf.WritePicture(encoded), core::Error);
        // Dropped before EndDoc, as a failed export drops it.
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 0);
}

TEST(TPrintPDF, StringsAreEscaped) {
    // Plain ASCII text keeps one byte per character and gets no UTF-16 mark; line ends become the
    // letters r and n behind a backslash.
    EXPECT_EQ(pageglance::pdfString("a(b)c\\d\r\n"), "(a\\(b\\)c\\\\d\\r\\n)");
    EXPECT_EQ(pageglance::pdfString(""), "()");
    // "Ж" is U+0416; its low byte is written as it is.
    EXPECT_EQ(pageglance::pdfString("Ж"), std::string("(\xFE\xFF\x04\x16)", 6));
    // A UTF-16 unit whose byte is a parenthesis is escaped too ("ĩ" U+0129 has 0x29 = ")").
    EXPECT_EQ(pageglance::pdfString("ĩ"), std::string("(\xFE\xFF\x01\\))", 7));
}

}  // namespace
