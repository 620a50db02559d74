#pragma once

#include "ini/ini_export.h"

#include <string>
#include <string_view>

namespace ini {

// Letter case of section and key names. The files are shared with Russian installations, so
// Cyrillic letters fold as well as Latin ones; other characters are left as they are.
//
//   ini::equalNames("Схема/Mod.so", "СХЕМА/mod.SO");   // true
//   ini::upperCase("tessaron5_орг");                  // "TESSARON5_ОРГ"
INI_EXPORT std::string lowerCase(std::string_view utf8);
INI_EXPORT std::string upperCase(std::string_view utf8);
INI_EXPORT bool equalNames(std::string_view a, std::string_view b);

}  // namespace ini
