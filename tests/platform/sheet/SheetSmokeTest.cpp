/*
 * Checks that a new workbook counts the one sheet added.
 */
#include "sheet/Workbook.h"
#include <gtest/gtest.h>
TEST(Smoke, Builds) { sheet::Workbook b; b.addSheet("A"); EXPECT_EQ(b.sheetCount(), 1); }
