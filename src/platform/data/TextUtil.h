#pragma once

// Internal text helpers of the data library: UTF-8 text compared by code point with or without
// regard to case (core::compareText's rules), and "A;B" name lists. Cutting to a number of
// characters is core::characterBytes, case mapping core::upperCase, core::sameText.

#include <string>
#include <string_view>
#include <vector>

namespace data::text {

// <0, 0, >0 by code point; caseInsensitive folds letters as core::compareText does.
int compare(std::string_view a, std::string_view b, bool caseInsensitive);
// Whether s begins with prefix under the same rules.
bool startsWith(std::string_view s, std::string_view prefix, bool caseInsensitive);
// Compare a against the key; a value beginning with the key counts as equal when partial.
inline int compareKey(std::string_view value, std::string_view key, bool caseInsensitive,
                      bool partial) {
    if (partial && startsWith(value, key, caseInsensitive)) return 0;
    return compare(value, key, caseInsensitive);
}
// "A;B; C" -> {"A", "B", "C"} (blanks around names dropped, empty names skipped).
std::vector<std::string> splitNames(std::string_view names);

}  // namespace data::text
