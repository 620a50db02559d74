#pragma once

#include <string>
#include <string_view>

namespace hostshell {

// The session's date and time formats follow the workstation's: its short date format and
// long time format (Qt's pattern letters, which match the Windows ones used here) become
// database format models.
//
//   OraDateFormatFromLocale("dd.MM.yyyy") == "DD.MM.YYYY"
//   OraTimeFormatFromLocale("h:mm:ss AP") == "fmHH12fm:MI:SS AM"
std::string OraDateFormatFromLocale(std::string_view shortDateFormat);
std::string OraTimeFormatFromLocale(std::string_view longTimeFormat);

// The workstation's formats through Qt's system locale.
std::string systemShortDateFormat();
std::string systemLongTimeFormat();

}  // namespace hostshell
