#include "settings/LegacyPasswordScramble.h"

#include "HexText.h"

namespace settings {

std::string LegacyPasswordScramble::scramble(std::string_view plain) {
    std::string bytes;
    unsigned i = 1;
    for (unsigned char c : plain) bytes += char((c + K * i++) & 0xFF);
    return detail::toHex(bytes);
}

bool LegacyPasswordScramble::isHexForm(std::string_view stored) {
    return detail::fromHex(stored).has_value();
}

std::string LegacyPasswordScramble::unscramble(std::string_view stored) {
    const std::string bytes = detail::fromHex(stored).value_or(std::string(stored));
    std::string plain;
    unsigned i = 1;
    for (unsigned char b : bytes) plain += char((b + (256 - K) * i++) & 0xFF);
    return plain;
}

}  // namespace settings
