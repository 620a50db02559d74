#pragma once

#include <string>

namespace moduletest {

// Every cell of every sheet of the workbook (its text as shown and its formula), each column's
// width and each row's height, as text: two workbooks that differ anywhere a person would see
// give different texts, so a report built twice is compared with one EXPECT_EQ.
std::string everyCell(const std::string& book);

}  // namespace moduletest
