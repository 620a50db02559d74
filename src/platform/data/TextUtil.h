#pragma once

// Internal text helpers of the data library: UTF-8 text compared by code point with or without
// regard to case, cutting to a number of characters, and "A;B" name lists.

#include <string>
#include <string_view>
#include <vector>

namespace data::text {

// <0, 0, >0 by code point; caseInsensitive folds Latin, Latin-1, Greek and Cyrillic letters.
int compare(std::string_view a, std::string_view b, bool caseInsensitive);
// Whether s begins with prefix under the same rules.
bool startsWith(std::string_view s, std::string_view prefix, bool caseInsensitive);
// Compare a against the key; a value beginning with the key counts as equal when partial.
inline int compareKey(std::string_view value, std::string_view key, bool caseInsensitive,
                      bool partial) {
    if (partial && startsWith(value, key, caseInsensitive)) return 0;
    return compare(value, key, caseInsensitive);
}
bool equalsNoCase(std::string_view a, std::string_view b);
std::string upper(std::string_view s);  // ASCII and Cyrillic letters upper-cased
// The byte length of the first `chars` characters (the whole length when shorter).
std::size_t prefixBytes(std::string_view s, std::size_t chars);
std::string trim(std::string_view s);
// "A;B; C" -> {"A", "B", "C"} (blanks around names dropped, empty names skipped).
std::vector<std::string> splitNames(std::string_view names);

}  // namespace data::text
