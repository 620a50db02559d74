#pragma once

#include <string>
#include <utility>
#include <vector>

namespace reportengine {
class TEXLReportBands;
}

namespace templates {

// Checks that a report's declared band layout and the cells it relies on agree with its
// template. Each returns the differences found, one line each; empty when all agree.
//
//   EXPECT_THAT(templates::compareBands(report.Bands(), source), testing::IsEmpty());

// Every band of the report (by display name, without the " - GH" part) must be declared in the
// sheet source with the same range, and every band the source declares must be in the report.
std::vector<std::string> compareBands(const reportengine::TEXLReportBands& bands,
                                      const std::string& sheetSource);

// Each (cell, text) must hold that text in the built workbook's sheet, as the engine reads
// template cells (formulas as "=..." in English form, numbers in the invariant form).
std::vector<std::string> compareFixedCells(
    const std::string& workbook, const std::string& sheetName,
    const std::vector<std::pair<std::string, std::string>>& cells);

}  // namespace templates
