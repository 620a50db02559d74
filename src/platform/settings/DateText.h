#pragma once

#include "core/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {
struct FormatSettings;
}

namespace settings::detail {

// Dates as the settings files hold them are written by core::FormatDateTime: "ddddd" (the
// short date format) for a date, "c" (the short date, a blank and the long time format, the
// time left out at midnight) for a date-time.
// Reads what those write, and what other workstation formats wrote: day, month and year in the
// order of the short date format, any separators, an optional time with AM/PM. nullopt when it
// is no date.
std::optional<core::DateTime> parseDateTimeText(std::string_view text,
                                                const core::FormatSettings& fs);

}  // namespace settings::detail
