#include "ini/NameCase.h"

#include <cstdint>

namespace ini {
namespace {

// Reads one code point; a byte that does not start a well-formed sequence stands for itself
// (the files may hold anything), so folding never loses or invents bytes.
std::size_t decodeAt(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](std::size_t k) {
        return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    if (b0 >= 0xC2 && b0 <= 0xDF && cont(1)) {
        cp = char32_t((b0 & 0x1F) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3F));
        return 2;
    }
    cp = b0 < 0x80 ? char32_t(b0) : char32_t(0x110000);  // a marker: copy the byte unchanged
    return 1;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    }
}

char32_t toLower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;      // Latin-1 letters
    if (c >= 0x410 && c <= 0x42F) return c + 32;                  // А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 80;                  // Ѐ..Џ (Ё among them)
    return c;
}

char32_t toUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

template <typename Map>
std::string mapCase(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        const std::size_t n = decodeAt(s, i, cp);
        if (cp == 0x110000) {
            out += s[i];
        } else {
            append(out, map(cp));
        }
        i += n;
    }
    return out;
}

}  // namespace

std::string lowerCase(std::string_view utf8) { return mapCase(utf8, toLower); }
std::string upperCase(std::string_view utf8) { return mapCase(utf8, toUpper); }

bool equalNames(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        // Folding keeps the byte length of every letter it maps, so lengths must agree.
        return false;
    }
    return lowerCase(a) == lowerCase(b);
}

}  // namespace ini
