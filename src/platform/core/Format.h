#pragma once

#include "core/core_export.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {

struct FormatSettings;

// Number and date formatting with the rules of the system's reports: a value is written the
// same way whatever the process locale, under the profile that is passed in.

// Shortest text with at most 15 significant digits: "0,1", "1234567", "1E15", "-2,5E-6".
CORE_EXPORT std::string FloatToStr(double value, const FormatSettings& fs);

// Reads a number written with the profile's decimal separator (thousands separators are not
// accepted, blanks around are). An exponent "E-3" is accepted. Empty or bad text: nullopt.
CORE_EXPORT std::optional<double> TryStrToFloat(std::string_view text, const FormatSettings& fs);
// As TryStrToFloat; throws core::Error (Input) "'<text>' is not a valid floating point value".
CORE_EXPORT double StrToFloat(std::string_view text, const FormatSettings& fs);

}  // namespace core
