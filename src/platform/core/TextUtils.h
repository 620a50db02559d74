#pragma once

#include "core/core_export.h"

#include <string>
#include <string_view>
#include <vector>

namespace core {

// Small text services on UTF-8 texts. Case mapping covers Latin (ASCII and Latin-1), Greek and
// Cyrillic letters (Ё/ё included), which holds every letter the system's texts and files use;
// other characters stay, and so does a byte that starts no well-formed UTF-8 sequence. A mapped
// text has the same length in bytes as the original.
//
//   core::sameText("Схема/Mod.so", "СХЕМА/mod.SO");   // true
//   core::compareText("a_b", "A_C") < 0;               // true

CORE_EXPORT std::string upperCase(std::string_view text);
CORE_EXPORT std::string lowerCase(std::string_view text);
// The first character upper-cased: "одна тысяча" -> "Одна тысяча".
CORE_EXPORT std::string upperFirst(std::string_view text);
CORE_EXPORT bool sameText(std::string_view a, std::string_view b);  // ignoring case
// Compares ignoring case, by the code points folded to lower case: negative, zero or positive.
CORE_EXPORT int compareText(std::string_view a, std::string_view b);
// Whether `text` begins with `prefix`, ignoring case.
CORE_EXPORT bool startsWithText(std::string_view text, std::string_view prefix);
// Blanks and control characters (code below 33) removed at both ends, as the system trims.
CORE_EXPORT std::string trim(std::string_view text);
CORE_EXPORT std::string trimLeft(std::string_view text);
CORE_EXPORT std::string trimRight(std::string_view text);

// Characters of a UTF-8 text; each byte that starts no well-formed sequence counts as one.
CORE_EXPORT std::size_t characterCount(std::string_view text);
// The length in bytes of the first `characters` characters (all of it when it is shorter).
CORE_EXPORT std::size_t characterBytes(std::string_view text, std::size_t characters);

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
