#pragma once

#include "core/core_export.h"

#include <string>
#include <string_view>
#include <vector>

namespace core {

// Small text services on UTF-8 texts. Case mapping covers Latin and Cyrillic letters (Ё/ё
// included), which is every letter the system's own texts use; other characters stay.

CORE_EXPORT std::string upperCase(std::string_view text);
CORE_EXPORT std::string lowerCase(std::string_view text);
// The first character upper-cased: "одна тысяча" -> "Одна тысяча".
CORE_EXPORT std::string upperFirst(std::string_view text);
CORE_EXPORT bool sameText(std::string_view a, std::string_view b);  // ignoring case
// Compares ignoring case: negative, zero or positive.
CORE_EXPORT int compareText(std::string_view a, std::string_view b);
// Blanks and control characters (code below 33) removed at both ends, as the system trims.
CORE_EXPORT std::string trim(std::string_view text);
CORE_EXPORT std::string trimLeft(std::string_view text);
CORE_EXPORT std::string trimRight(std::string_view text);

// The code points of a UTF-8 text; a broken byte becomes U+FFFD.
CORE_EXPORT std::u32string toCodePoints(std::string_view text);
CORE_EXPORT std::string fromCodePoints(std::u32string_view codePoints);
CORE_EXPORT std::string fromCodePoint(char32_t codePoint);

// Comma text as the system's string lists read and write it: items separated by commas or
// blanks; an item in double quotes may hold either, with "" for a quote.
//   CommaTextToList("a,\"b c\",d") -> {"a", "b c", "d"}
CORE_EXPORT std::vector<std::string> CommaTextToList(std::string_view commaText);
// Quotes an item when it holds a blank, comma, quote or control character, or is empty.
CORE_EXPORT std::string ListToCommaText(const std::vector<std::string>& items);

}  // namespace core
