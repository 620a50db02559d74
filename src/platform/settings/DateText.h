#pragma once

#include "core/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {
struct FormatSettings;
}

namespace settings::detail {

// Dates in the workstation's formats, as the settings files hold them: the short date format
// ("dd.mm.yyyy"), and for a date-time the short date, a blank and the long time format, the
// time left out at midnight. Kept here until the core library offers its date formatting.
std::string dateText(core::DateTime value, const core::FormatSettings& fs);
std::string dateTimeText(core::DateTime value, const core::FormatSettings& fs);
// Reads what dateText and dateTimeText write (day, month and year in the order of the short
// date format, any separators, an optional time with AM/PM). nullopt when it is no date.
std::optional<core::DateTime> parseDateTimeText(std::string_view text,
                                                const core::FormatSettings& fs);

}  // namespace settings::detail
