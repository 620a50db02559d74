#pragma once

#include "core/DateTime.h"
#include "core/FormatSettings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The value rules that the goods-check load and the refused-checks editors share.
namespace goodsintake {

// The first LF and the first CR go; then the first "." (or, without one, the first ",")
// becomes the profile's decimal separator.
std::string NormalizeNumber(std::string_view text, const core::FormatSettings& fs);
// The number of a text after NormalizeNumber; nullopt when the profile does not read one.
std::optional<double> numberOf(std::string_view text, const core::FormatSettings& fs);
// A date and an optional time as the profile writes them: the day, month and year in the order
// of its short date format, separated by its date separator (a two-digit year within its
// century window), then a blank and hours, minutes and optional seconds separated by its time
// separator. Nullopt for anything else or an impossible date.
std::optional<core::DateTime> localeDateTime(std::string_view text, const core::FormatSettings& fs);
// The first `count` characters.
std::string firstChars(std::string_view text, std::size_t count);
// Whether the text has more than `count` characters.
bool longerThan(std::string_view text, std::size_t count);

}  // namespace goodsintake
