#pragma once

// The one UTF-8 decoder of this library; not installed, not exported.

#include <cstddef>
#include <string_view>

namespace core::detail {

// Length of the well-formed UTF-8 sequence at byte `i` of `text` and, through `cp`, its code
// point; 0 when the byte starts none (overlong forms, surrogates and values above U+10FFFF
// count as broken).
inline std::size_t utf8SequenceAt(std::string_view text, std::size_t i, char32_t& cp) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + i;
    const std::size_t left = text.size() - i;
    const unsigned char c = p[0];
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    std::size_t n;
    char32_t min;
    if ((c & 0xE0) == 0xC0) { n = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { n = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { n = 4; cp = c & 0x07; min = 0x10000; }
    else return 0;
    if (left < n) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace core::detail
