#include "settings/LegacyPasswordScramble.h"

#include "HexText.h"

#include "ini/Windows1251.h"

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

std::string LegacyPasswordScramble::recover(std::string_view storedUtf8) {
    if (isHexForm(storedUtf8)) return ini::windows1251ToUtf8(unscramble(storedUtf8));
    // The oldest form kept the scrambled bytes themselves; the file was then read as
    // Windows-1251, so encoding the text back gives those bytes.
    const auto bytes = ini::utf8ToWindows1251(storedUtf8);
    return ini::windows1251ToUtf8(unscramble(bytes ? *bytes : std::string(storedUtf8)));
}

}  // namespace settings
