#include "core/TextUtils.h"

namespace core {
namespace {

char32_t upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c >= U'а' && c <= U'я') return c - 32;
    if (c >= U'ѐ' && c <= U'џ') return c - 80;  // ё and the other Cyrillic supplements
    return c;
}

char32_t lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= U'А' && c <= U'Я') return c + 32;
    if (c >= U'Ѐ' && c <= U'Џ') return c + 80;
    return c;
}

template <typename Map>
std::string mapCase(std::string_view text, Map map) {
    std::u32string cps = toCodePoints(text);
    for (char32_t& c : cps) c = map(c);
    return fromCodePoints(cps);
}

bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::u32string toCodePoints(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char c = p[i];
        std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3
                                  : (c & 0xF8) == 0xF0 ? 4 : 0;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = n > 0 && i + n <= size;
        for (std::size_t k = 1; ok && k < n; ++k) {
            ok = (p[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (!ok) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += n;
    }
    return out;
}

std::string fromCodePoint(char32_t c) {
    std::string out;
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
    return out;
}

std::string fromCodePoints(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) out += fromCodePoint(c);
    return out;
}

std::string upperCase(std::string_view text) { return mapCase(text, upper); }
std::string lowerCase(std::string_view text) { return mapCase(text, lower); }

std::string upperFirst(std::string_view text) {
    std::u32string cps = toCodePoints(text);
    if (!cps.empty()) cps[0] = upper(cps[0]);
    return fromCodePoints(cps);
}

int compareText(std::string_view a, std::string_view b) {
    const std::u32string x = toCodePoints(upperCase(a)), y = toCodePoints(upperCase(b));
    return x.compare(y);
}

bool sameText(std::string_view a, std::string_view b) { return compareText(a, b) == 0; }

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
