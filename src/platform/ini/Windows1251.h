#pragma once

#include "ini/ini_export.h"

#include <optional>
#include <string>
#include <string_view>

namespace ini {

// The single-byte encoding of files and texts from older installations. Kept here, on iconv,
// until the core library offers its text codecs.
//
//   ini::windows1251ToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2");   // "Привет"
INI_EXPORT std::string windows1251ToUtf8(std::string_view bytes);
// nullopt when the text holds a character that Windows-1251 cannot write.
INI_EXPORT std::optional<std::string> utf8ToWindows1251(std::string_view utf8);

}  // namespace ini
