#pragma once

#include "settings/settings_export.h"

#include <string>
#include <string_view>

namespace settings {

// The reversible scramble with which older installations kept the SMTP password in
// Settings.ini. It is no protection; the password is only read from it once and moved to the
// secret store (see LocalSettings::GetWrd).
struct SETTINGS_EXPORT LegacyPasswordScramble {
    static constexpr unsigned char K = 0x5B;  // the same in every deliverable

    // Byte i (from 1) becomes (code + K*i) mod 256, written as two upper-case hex digits.
    static std::string scramble(std::string_view plain);
    // Either stored form: the hex text, or (odd length or other characters than hex digits)
    // the older form that kept the scrambled bytes themselves.
    static std::string unscramble(std::string_view stored);
    static bool isHexForm(std::string_view stored);
    // The password a Settings.ini value of an older installation stands for, as UTF-8. Those
    // installations scrambled the Windows-1251 bytes of the password.
    static std::string recover(std::string_view storedUtf8);
};

}  // namespace settings
