#pragma once

#include <optional>
#include <string_view>

namespace sheet {
class Worksheet;
}

namespace moduletest {

// The value of a formula the report engine writes (SUM, AVERAGE, COUNT, COUNTA, MIN, MAX over
// ranges and cells of its own sheet, ROUND, numbers, + - * / and brackets), worked out as a
// spreadsheet program would; nullopt for anything else. The workbooks the engine writes carry
// cached results only for the totals it is certain of, so a test reads what a person would see
// through this.
std::optional<double> formulaValue(const sheet::Worksheet& sheet, std::string_view formula);

}  // namespace moduletest
