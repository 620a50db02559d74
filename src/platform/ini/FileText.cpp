/*
 * Turns the bytes of a settings file into UTF-8 and converts between UTF-8 and Windows-1251
 * through iconv. Decoding first drops a byte order mark, then keeps text that passes a strict
 * UTF-8 check and sends everything else through the Windows-1251 conversion.
 */
#include "FileText.h"

#include "ini/Windows1251.h"

#include <cerrno>
#include <iconv.h>

namespace ini::detail {

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t len;
        char32_t cp;
        if (b < 0x80) {
            ++i;
            // C0 and C1 could only start overlong two-byte forms, so the range begins at C2 and
            // the check after the loop need not cover length 2.
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += len;
    }
    return true;
}

}  // namespace ini::detail

namespace ini {

// The one byte that Windows-1251 leaves undefined (0x98) becomes U+FFFD instead of stopping
// the conversion.
std::string windows1251ToUtf8(std::string_view bytes) {
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1251");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // Without the converter the Latin part is still readable; other bytes are replaced.
        for (char c : bytes) out += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : "\uFFFD";
        return out;
    }
    // No Windows-1251 character needs more than three bytes in UTF-8, and neither does the
    // replacement, so the buffer cannot run out.
    out.resize(bytes.size() * 3 + 4);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;
        // iconv has stopped with the input pointer on the bad byte; stepping over it lets the next
        // round go on behind it.
        ++in;
        --inLeft;
        constexpr char replacement[] = "\xEF\xBF\xBD";
        for (char c : std::string_view(replacement, 3)) {
            *dst++ = c;
            --outLeft;
        }
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

std::optional<std::string> utf8ToWindows1251(std::string_view utf8) {
    iconv_t cd = iconv_open("WINDOWS-1251", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // A character takes at least as many bytes in UTF-8 as in Windows-1251, so the input's length
    // is enough.
    std::string out(utf8.size() + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    const bool ok = iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace ini

namespace ini::detail {

std::string decodeFileText(std::string_view bytes) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    // A mark left in place would become part of the first line and hide a section header there.
    if (bytes.substr(0, 3) == bom) bytes.remove_prefix(3);
    // Cyrillic in Windows-1251 seldom forms valid sequences: in C4 E0 the second byte is no
    // continuation byte, so the check fails.
    if (isValidUtf8(bytes)) return std::string(bytes);
    return windows1251ToUtf8(bytes);
}

}  // namespace ini::detail
