#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace settings::detail {

std::string toHex(std::string_view bytes);  // two upper-case digits per byte
// Either case; nullopt for an odd length or a character that is no hex digit.
std::optional<std::string> fromHex(std::string_view hex);

}  // namespace settings::detail
