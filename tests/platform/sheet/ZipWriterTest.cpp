#include "sheet/xlsx/ZipWriter.h"

#include "TestUtil.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

using sheet::xlsx::ZipWriter;

// Segment i: a few hundred lines that repeat enough to compress; every seventh is empty.
void renderSegment(std::size_t i, std::string& out) {
    if (i % 7 == 3) return;
    for (std::size_t line = 0; line < 200 + i * 13; ++line)
        out += "<row r=\"" + std::to_string(i * 1000 + line) + "\"><c t=\"s\"><v>" +
               std::to_string((line * 7919 + i) % 1543) + "</v></c></row>\n";
}

std::string expectedPart(std::size_t segments) {
    std::string all;
    for (std::size_t i = 0; i < segments; ++i) renderSegment(i, all);
    return all;
}

// Segments rendered and deflated on several threads join into one entry that readers inflate
// to the text rendered in order, with a matching checksum.
TEST(ZipWriter, SegmentsOnSeveralThreadsJoinIntoOneEntry) {
    struct Case {
        std::size_t segments;
        unsigned threads;
        int level;
    };
    const Case cases[] = {{1, 1, 6},   {1, 4, 1},  {2, 2, 9}, {37, 4, 6},
                          {120, 8, 1}, {25, 3, 1}, {9, 1, 2}, {30, 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("segments " + std::to_string(c.segments) + ", threads " +
                     std::to_string(c.threads) + ", level " + std::to_string(c.level));
        const std::string path = sheettest::tempPath("zip_segments.zip");
        ZipWriter zip(path);
        zip.add("small.xml", "<a>&amp;</a>");
        zip.add("xl/worksheets/sheet1.xml", c.segments, renderSegment, c.level, c.threads);
        zip.add("empty.xml", "");
        zip.close();
        const std::string expected = expectedPart(c.segments);
        EXPECT_EQ(sheettest::readZipEntry(path, "xl/worksheets/sheet1.xml"), expected);
        EXPECT_EQ(sheettest::readZipEntry(path, "small.xml"), "<a>&amp;</a>");
        // An independent reader checks every checksum and size.
        EXPECT_EQ(sheettest::pythonRun(
                      path,
                      "import zipfile\n"
                      "z = zipfile.ZipFile(sys.argv[1])\n"
                      "print(z.testzip(), z.namelist(), len(z.read('xl/worksheets/sheet1.xml')))"),
                  "None ['small.xml', 'xl/worksheets/sheet1.xml', 'empty.xml'] " +
                      std::to_string(expected.size()) + "\n");
    }
}

// A segment that fails stops the part on every thread and reaches the caller.
TEST(ZipWriter, FailingSegmentReachesTheCaller) {
    const std::string path = sheettest::tempPath("zip_failing.zip");
    for (unsigned threads : {1u, 4u}) {
        ZipWriter zip(path);
        auto render = [](std::size_t i, std::string& out) {
            if (i == 17) throw std::runtime_error("segment 17");
            renderSegment(i, out);
        };
        EXPECT_THROW(zip.add("part.xml", 60, render, 1, threads), std::runtime_error);
    }
    EXPECT_THROW(ZipWriter(sheettest::tempPath("no such folder") + "/x.zip"), core::Error);
}

// Bytes that do not compress (a picture kept from a template, say) grow a little when deflated;
// they come back whole from a small part and from segments on several threads.
TEST(ZipWriter, IncompressibleBytesComeBackWhole) {
    std::string noise(300000, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : noise) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    for (unsigned threads : {1u, 4u}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        const std::string path = sheettest::tempPath("zip_noise.zip");
        ZipWriter zip(path);
        zip.add("xl/media/image1.png", noise);
        zip.add(
            "noise.bin", 3, [&](std::size_t, std::string& out) { out += noise; }, 1, threads);
        zip.close();
        EXPECT_EQ(sheettest::readZipEntry(path, "xl/media/image1.png"), noise);
        EXPECT_EQ(sheettest::readZipEntry(path, "noise.bin"), noise + noise + noise);
    }
}

}  // namespace
