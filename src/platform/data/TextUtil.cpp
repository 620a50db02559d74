/*
 * Compares, matches and splits text for the data library. compare() and startsWith() choose
 * between case folding and plain bytes by the same flag, as compareKey() needs them to agree.
 */
#include "data/TextUtil.h"

#include "core/TextUtils.h"

#include <algorithm>
#include <cstring>

namespace data::text {

int compare(std::string_view a, std::string_view b, bool caseInsensitive) {
    if (caseInsensitive) return core::compareText(a, b);
    // Byte order of UTF-8 is code point order.
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c != 0) return c < 0 ? -1 : 1;
    // The common part is equal, so the shorter text sorts first: "ab" before "abc".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool startsWith(std::string_view s, std::string_view prefix, bool caseInsensitive) {
    if (caseInsensitive) return core::startsWithText(s, prefix);
    return s.substr(0, prefix.size()) == prefix;
}

std::vector<std::string> splitNames(std::string_view names) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // With <= a start at the very end is still valid: "A;" yields a last empty piece, which is
    // dropped, and end + 1 then ends the loop.
    while (start <= names.size()) {
        auto end = names.find(';', start);
        if (end == std::string_view::npos) end = names.size();
        std::string n = core::trim(names.substr(start, end - start));
        if (!n.empty()) out.push_back(std::move(n));
        start = end + 1;
    }
    return out;
}

}  // namespace data::text
