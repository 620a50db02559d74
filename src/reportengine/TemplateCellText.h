#pragma once

#include "reportengine/reportengine_export.h"

#include <string>
#include <string_view>

namespace core {
struct FormatSettings;
}
namespace sheet {
class FunctionNames;
class Worksheet;
}  // namespace sheet

namespace reportengine {

// The text of a template cell as a person working under the profile would see it in the
// formula bar: a formula with local function names and separators ("=СУММ(A1;A2)"), a number
// with the local decimal separator, a date in the short date format, a text as it is.
REPORTENGINE_EXPORT std::string templateCellText(const sheet::Worksheet& sheet, int row, int column,
                                                 const core::FormatSettings& fs,
                                                 const sheet::FunctionNames& names);

// An English formula as the package stores it ("SUM(A1,A2)*1.5") in the local form
// ("СУММ(A1;A2)*1,5"); without the leading "=".
REPORTENGINE_EXPORT std::string englishFormulaToLocal(std::string_view formula,
                                                      const core::FormatSettings& fs,
                                                      const sheet::FunctionNames& names);

}  // namespace reportengine
