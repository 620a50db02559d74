#include "settings/LegacyPasswordScramble.h"

#include "HexText.h"

#include "core/Error.h"
#include "core/TextCodec.h"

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
    using core::Codepage;
    using core::TextCodec;
    if (isHexForm(storedUtf8)) return TextCodec::toUtf8(unscramble(storedUtf8), Codepage::Windows1251);
    // The oldest form kept the scrambled bytes themselves; the file was then read as
    // Windows-1251, so encoding the text back gives those bytes. A text that encoding cannot
    // hold was never written that way; its own bytes are unscrambled then.
    std::string bytes;
    try {
        bytes = TextCodec::fromUtf8(storedUtf8, Codepage::Windows1251, core::InvalidInput::Throw);
    } catch (const core::Error&) {
        bytes = std::string(storedUtf8);
    }
    return TextCodec::toUtf8(unscramble(bytes), Codepage::Windows1251);
}

}  // namespace settings
