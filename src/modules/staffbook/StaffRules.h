#pragma once

#include <string>

// The rules of staff names and logins, apart from the windows that apply them.
namespace staffbook {

// The short name of a staff member as the list shows it: the trimmed surname, then the upper-case
// first letter of the first name and of the patronymic, each with a full stop ("Иванов П."), at
// most 40 characters (code points).
std::string MakeShortName(const std::string& surname, const std::string& firstName,
                          const std::string& patronymic);

// Whether a login may be given to a staff member: 1 to 30 characters, a Latin letter first, then
// Latin letters, digits, "_", "$" or "#", and not one of the reserved words of SQL (compared in
// upper case).
bool CheckLoginSyntax(const std::string& login);

// The package routine of the staff report's issuer line: the processing centre's parameter
// package when its picker library ("Pickerlib_pc.so") is in `folder`, else PARAM_PACK.
std::string InfEmitentProcName(const std::string& folder);

}  // namespace staffbook
