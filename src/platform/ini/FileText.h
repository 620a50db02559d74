#pragma once

#include <string>
#include <string_view>

namespace ini::detail {

// The bytes of a settings file as UTF-8 text. Files carried over from older installations are
// Windows-1251; anything that is not valid UTF-8 is taken as such.
bool isValidUtf8(std::string_view bytes);
std::string decodeFileText(std::string_view bytes);

}  // namespace ini::detail
