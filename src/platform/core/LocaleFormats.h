#pragma once

#include "core/core_export.h"

#include <string>
#include <string_view>

namespace core {

struct FormatSettings;

// The user's date and time formats in the notation of the date controls (d dd M MM MMM MMMM
// yy yyyy, H HH for 24 hours, h hh with AP for 12 hours, m mm minutes, s ss, z zzz), as every
// date control of a form is given them. Taken once from the system profile.
//   ru-RU: "dd.MM.yyyy", "H:mm:ss"; en-US: "M/d/yyyy", "h:mm:ss AP"
CORE_EXPORT const std::string& GetLocaleDateFormat();
CORE_EXPORT const std::string& GetLocaleTimeFormat();
CORE_EXPORT std::string GetLocaleDateTimeFormat();  // date format, one blank, time format

// The same for a given profile: its short date and long time formats converted.
CORE_EXPORT std::string localeDateFormat(const FormatSettings& fs);
CORE_EXPORT std::string localeTimeFormat(const FormatSettings& fs);
// A FormatDateTime picture in the notation of the date controls.
CORE_EXPORT std::string toControlDateFormat(std::string_view picture, const FormatSettings& fs);

// A short date format with a four-digit year, upper-cased: "DD.MM.YY" -> "DD.MM.YYYY",
// "yy/mm/dd" -> "YYYY/MM/DD", "DD.MM" -> "DD.MM" + separator + "YYYY". Returns the new
// format; the profile passed around is the caller's to change.
CORE_EXPORT std::string SetFourDigitYear(std::string_view shortDateFormat,
                                         std::string_view dateSeparator);

}  // namespace core
