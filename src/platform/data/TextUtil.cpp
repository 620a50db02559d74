#include "data/TextUtil.h"

#include <cstdint>
#include <cstring>

namespace data::text {
namespace {

// Decodes one code point and advances; a malformed byte stands for itself.
char32_t next(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int len = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return c;
    }
    for (int k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

char32_t fold(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

char32_t upperCp(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

void put(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

int compare(std::string_view a, std::string_view b, bool caseInsensitive) {
    if (!caseInsensitive) {
        // Byte order of UTF-8 is code point order.
        const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
        if (c != 0) return c < 0 ? -1 : 1;
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    }
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = fold(next(a, i));
        const char32_t y = fold(next(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

bool startsWith(std::string_view s, std::string_view prefix, bool caseInsensitive) {
    if (!caseInsensitive) return s.substr(0, prefix.size()) == prefix;
    std::size_t i = 0, j = 0;
    while (j < prefix.size()) {
        if (i >= s.size()) return false;
        if (fold(next(s, i)) != fold(next(prefix, j))) return false;
    }
    return true;
}

bool equalsNoCase(std::string_view a, std::string_view b) { return compare(a, b, true) == 0; }

std::string upper(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) put(out, upperCp(next(s, i)));
    return out;
}

std::size_t prefixBytes(std::string_view s, std::size_t chars) {
    if (s.size() <= chars) return s.size();  // fewer bytes than characters asked: all of it
    std::size_t i = 0;
    for (std::size_t n = 0; n < chars && i < s.size(); ++n) next(s, i);
    return i;
}

std::string trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

std::vector<std::string> splitNames(std::string_view names) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= names.size()) {
        auto end = names.find(';', start);
        if (end == std::string_view::npos) end = names.size();
        std::string n = trim(names.substr(start, end - start));
        if (!n.empty()) out.push_back(std::move(n));
        start = end + 1;
    }
    return out;
}

}  // namespace data::text
