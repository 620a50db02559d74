#pragma once

// Golden files for workbooks. A workbook is compared as text: every part of the package in
// name order, XML re-indented one element per line, so that a reviewer reads a change as a
// small diff. What legitimately varies between two saves (the creation and change times in
// docProps/core.xml) is left out.
//
//   EXPECT_TRUE(golden::matchesGolden(out + "/Report.xlsx", dir + "/expected/report.xlsx.txt"));
//
// With TESS_REGENERATE_GOLDEN=1 in the environment the expected file is written from the
// workbook instead (review the diff before committing it), and the comparison passes.

#include <gtest/gtest.h>

#include <string>

namespace golden {

// The workbook as normalised text; throws std::runtime_error when it cannot be read.
std::string normalisedXlsx(const std::string& path);

// Compares the workbook with the expected text; on a difference the result names the first
// differing line of each side.
::testing::AssertionResult matchesGolden(const std::string& workbook, const std::string& expected);

bool regenerating();

}  // namespace golden
