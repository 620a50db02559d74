#include "core/TextUtils.h"

#include "Utf8Internal.h"

#include <algorithm>

namespace core {
namespace {

// Latin (ASCII and Latin-1), Greek and Cyrillic letters. The few letters whose other case lies
// outside those blocks (ÿ, µ, ß, the final ς) stay as they are, so that mapping the case of a
// text never changes its length in bytes.
char32_t upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c >= U'à' && c <= U'þ' && c != U'÷') return c - 32;
    if (c >= U'α' && c <= U'ω' && c != U'ς') return c - 32;
    if (c >= U'а' && c <= U'я') return c - 32;
    if (c >= U'ѐ' && c <= U'џ') return c - 80;  // ё and the other Cyrillic supplements
    return c;
}

char32_t lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= U'À' && c <= U'Þ' && c != U'×') return c + 32;
    if (c >= U'Α' && c <= U'Ω' && c != 0x3A2) return c + 32;  // 0x3A2 is unassigned
    if (c >= U'А' && c <= U'Я') return c + 32;
    if (c >= U'Ѐ' && c <= U'Џ') return c + 80;
    return c;
}

void appendCodePoint(std::string& out, char32_t c) {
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

// Maps the case of the characters from byte `from` on, at most `count` of them. Settings and
// data files may hold anything, so a byte that starts no well-formed sequence is kept as it is:
// mapping never loses or invents bytes.
template <typename Map>
std::string mapCase(std::string_view text, Map map, std::size_t count = std::string_view::npos) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    for (; i < text.size() && count > 0; --count) {
        char32_t cp;
        const std::size_t n = detail::utf8SequenceAt(text, i, cp);
        if (n == 0) {
            out += text[i++];
            continue;
        }
        appendCodePoint(out, map(cp));
        i += n;
    }
    out.append(text.substr(i));
    return out;
}

// The character at byte `i` folded to lower case, `i` moved past it. A byte that starts no
// well-formed sequence stands for itself, above every character, so it equals only itself.
char32_t nextFolded(std::string_view text, std::size_t& i) {
    char32_t cp;
    const std::size_t n = detail::utf8SequenceAt(text, i, cp);
    if (n == 0) return 0x110000 + static_cast<unsigned char>(text[i++]);
    i += n;
    return lower(cp);
}

bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::u32string toCodePoints(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp;
        const std::size_t n = detail::utf8SequenceAt(text, i, cp);
        out += n == 0 ? U'\uFFFD' : cp;
        i += n == 0 ? 1 : n;
    }
    return out;
}

std::size_t characterCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) {
        char32_t cp;
        i += std::max<std::size_t>(1, detail::utf8SequenceAt(text, i, cp));
    }
    return n;
}

std::size_t characterBytes(std::string_view text, std::size_t characters) {
    std::size_t i = 0;
    for (; i < text.size() && characters > 0; --characters) {
        char32_t cp;
        i += std::max<std::size_t>(1, detail::utf8SequenceAt(text, i, cp));
    }
    return i;
}

std::string fromCodePoint(char32_t c) {
    std::string out;
    appendCodePoint(out, c);
    return out;
}

std::string fromCodePoints(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) appendCodePoint(out, c);
    return out;
}

std::string upperCase(std::string_view text) { return mapCase(text, upper); }
std::string lowerCase(std::string_view text) { return mapCase(text, lower); }
std::string upperFirst(std::string_view text) { return mapCase(text, upper, 1); }

// Folding to lower case, as case-insensitive indexes sort: "_" comes before the letters.
int compareText(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = nextFolded(a, i), y = nextFolded(b, j);
        if (x != y) return x < y ? -1 : 1;
    }
    return i < a.size() ? 1 : j < b.size() ? -1 : 0;
}

bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;  // case mapping keeps the length
    // Names are mostly ASCII: their letters fold by one bit, the rest is compared as text.
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if ((x | y) >= 0x80) return compareText(a.substr(i), b.substr(i)) == 0;
        if (x == y) continue;
        const unsigned char folded = x | 0x20;
        if ((x ^ y) != 0x20 || folded < 'a' || folded > 'z') return false;
    }
    return true;
}

bool startsWithText(std::string_view text, std::string_view prefix) {
    std::size_t i = 0, j = 0;
    while (j < prefix.size()) {
        if (i >= text.size() || nextFolded(text, i) != nextFolded(prefix, j)) return false;
    }
    return true;
}

std::string trimLeft(std::string_view text) {
    std::size_t b = 0;
    while (b < text.size() && isBlank(text[b])) ++b;
    return std::string(text.substr(b));
}

std::string trimRight(std::string_view text) {
    std::size_t e = text.size();
    while (e > 0 && isBlank(text[e - 1])) --e;
    return std::string(text.substr(0, e));
}

std::string trim(std::string_view text) { return trimLeft(trimRight(text)); }

std::vector<std::string> CommaTextToList(std::string_view t) {
    std::vector<std::string> items;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < t.size() && isBlank(t[i])) ++i;
    };
    skipBlanks();
    while (i < t.size()) {
        std::string item;
        if (t[i] == '"') {
            ++i;
            while (i < t.size()) {
                if (t[i] == '"') {
                    if (i + 1 < t.size() && t[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += t[i++];
            }
            // Text glued to the closing quote belongs to the same item.
            while (i < t.size() && t[i] != ',' && !isBlank(t[i])) item += t[i++];
        } else {
            while (i < t.size() && t[i] != ',' && !isBlank(t[i])) item += t[i++];
        }
        items.push_back(item);
        skipBlanks();
        if (i < t.size() && t[i] == ',') {
            ++i;
            skipBlanks();
            if (i == t.size()) items.emplace_back();  // a trailing comma ends an empty item
        }
    }
    return items;
}

std::string ListToCommaText(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k) out += ',';
        const std::string& s = items[k];
        bool quote = s.empty();
        for (char c : s) quote = quote || isBlank(c) || c == ',' || c == '"';
        if (!quote) {
            out += s;
            continue;
        }
        out += '"';
        for (char c : s) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

}  // namespace core
