/*
 * Checks that column names, row numbers and cell ranges convert both ways, and that malformed or
 * out-of-range text is refused.
 */
#include "sheet/CellRef.h"

#include "core/Error.h"

#include <gtest/gtest.h>

using namespace sheet;

TEST(CellRef, ColumnNamesAndRangesRoundTrip) {
    // Letters count from 1 with no zero digit, so 27 = 1*26 + 1 is AA.
    const std::pair<int, const char*> columns[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"},
                                                   {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (auto [n, name] : columns) {
        EXPECT_EQ(columnName(n), name);
        EXPECT_EQ(columnNumber(name), n);
    }
    // One past the last column: 24*676 + 6*26 + 5 = 16385.
    EXPECT_EQ(columnNumber("xfe"), 0);
    EXPECT_EQ(columnNumber("A1"), 0);
    EXPECT_EQ(columnNumber("$$A"), 0);
    bool absolute = false;
    EXPECT_EQ(columnNumber("$c", &absolute), 3);
    EXPECT_TRUE(absolute);
    EXPECT_EQ(rowNumber("$1048576", &absolute), 1048576);
    EXPECT_TRUE(absolute);
    // The flag is still true here, so this needs it cleared, not just left alone.
    EXPECT_EQ(rowNumber("12", &absolute), 12);
    EXPECT_FALSE(absolute);
    for (const char* bad : {"", "$", "0", "1048577", "$$1", "1A", "12345678"})
        EXPECT_EQ(rowNumber(bad), 0) << bad;
    EXPECT_THROW(columnName(0), core::Error);

    // Corners given in reverse come out as top, left, bottom, right.
    EXPECT_EQ(Range::parse("$B$7:A5"), (Range{5, 1, 7, 2}));
    EXPECT_EQ(Range::parse("3:5").toString(), "3:5");
    EXPECT_EQ(Range::parse("B:D").toString(), "B:D");
    EXPECT_EQ(Range::parse("C9").toString(), "C9");
    for (const char* bad : {"", "A0", "A1048577", "1A", "A1:", "XFE1", "A1:B"})
        EXPECT_FALSE(Range::tryParse(bad)) << bad;
}
