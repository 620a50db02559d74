#pragma once

#include "sheet/sheet_export.h"

#include <optional>
#include <string_view>

namespace sheet {

class Workbook;
class Worksheet;

// The value of a formula as a spreadsheet program works it out: SUM, AVERAGE, COUNT, COUNTA,
// MIN and MAX over ranges and cells of its own sheet, ROUND, numbers, + - * / and brackets,
// the formulas of the cells it takes worked out the same way (their saved results are not
// trusted). nullopt wherever the value is not certain: anything else (other sheets, names, texts,
// other functions), a text, Boolean or error where a number is taken, an error in a range, a
// division by zero, an average of nothing.
SHEET_EXPORT std::optional<double> formulaValue(const Worksheet& sheet, std::string_view formula);

// Every formula of the workbook gets its result worked out from the cells as they stand
// (formulaValue, or a text joined with "&" from quoted texts and whole numbers, whose text is
// the same in every reader) and saved with it; one whose value is not certain has none, a
// saved one dropped, so that a reader that does not recalculate shows no result rather than a
// wrong one. For a workbook about to be saved whose cells were written after, or without, its
// formulas' results: one pass over each sheet, each formula worked out once.
SHEET_EXPORT void workOutResults(Workbook& book);

}  // namespace sheet
