#pragma once

// A small, fast builder of XML text: the package writer appends to one string per chunk and
// escapes as it goes.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace sheet::xlsx {

// True when s[i] begins the spreadsheet's escape of one UTF-16 unit: "_x", four hex digits, "_".
inline bool isHexEscape(std::string_view s, size_t i) {
    if (i + 6 >= s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return false;
    for (size_t k = i + 2; k < i + 6; ++k) {
        const char c = s[k];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

class XmlOut {
public:
    explicit XmlOut(std::string& out) : out_(out) {}

    XmlOut& raw(std::string_view s) { out_.append(s); return *this; }
    XmlOut& raw(char c) { out_.push_back(c); return *this; }

    // Text content or attribute value. Characters XML 1.0 does not allow are written in the
    // spreadsheet's own "_xHHHH_" escape, which readers turn back into the character; the "_"
    // of a literal text that looks like an escape is itself escaped ("_x005F_"), so that
    // decodeEscapes gives back exactly this text. Nothing else is escaped.
    XmlOut& text(std::string_view s) {
        size_t start = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            const char* rep = nullptr;
            char buf[8];
            switch (c) {
            case '&': rep = "&amp;"; break;
            case '<': rep = "&lt;"; break;
            case '>': rep = "&gt;"; break;
            case '"': rep = "&quot;"; break;
            case '\t': case '\n': case '\r': continue;
            default:
                if (c < 0x20) {
                    static const char hex[] = "0123456789ABCDEF";
                    buf[0] = '_'; buf[1] = 'x'; buf[2] = '0'; buf[3] = '0';
                    buf[4] = hex[c >> 4]; buf[5] = hex[c & 15]; buf[6] = '_'; buf[7] = 0;
                    rep = buf;
                    break;
                }
                if (c == '_' && isHexEscape(s, i)) {
                    rep = "_x005F_";  // a literal "_xHHHH_" must not be read back as an escape
                    break;
                }
                continue;
            }
            out_.append(s.substr(start, i - start));
            out_.append(rep);
            start = i + 1;
        }
        out_.append(s.substr(start));
        return *this;
    }

    XmlOut& number(std::int64_t v) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, size_t(r.ptr - buf));
        return *this;
    }

    // Shortest text that reads back as the same double.
    XmlOut& number(double v) {
        char buf[32];
        char* end = hundredths(buf, v);
        if (!end) end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        out_.append(buf, size_t(end - buf));
        return *this;
    }

    // Amounts, counts and prices are mostly whole numbers of hundredths: their text is made from
    // the integer digits, exactly as std::to_chars writes it (the digits of the decimal, fixed
    // unless the exponent form is shorter). nullptr when `v` is no such number or needs the
    // exponent form.
    static char* hundredths(char* buf, double v) {
        if (!(std::fabs(v) < 1e11) || v == 0) return nullptr;
        const double n = std::nearbyint(v * 100.0);
        if (n / 100.0 != v) return nullptr;  // then the decimal n / 100 is the shortest text
        const bool negative = n < 0;
        const std::uint64_t cents = std::uint64_t(negative ? -n : n);
        const std::uint64_t whole = cents / 100;
        const unsigned fraction = unsigned(cents % 100);
        const int fractionDigits = fraction == 0 ? 0 : (fraction % 10 == 0 ? 1 : 2);
        // Significant digits and decimal exponent of the first one, for the exponent form.
        std::uint64_t significant = cents;
        int trailing = 0;
        while (significant % 10 == 0) {
            significant /= 10;
            ++trailing;
        }
        int digits = 0;
        for (std::uint64_t k = significant; k; k /= 10) ++digits;
        const int exponent = digits + trailing - 3;  // cents are 10^-2
        int wholeDigits = 1;
        for (std::uint64_t k = whole; k >= 10; k /= 10) ++wholeDigits;
        const int fixedLength = wholeDigits + (fractionDigits ? 1 + fractionDigits : 0);
        const int absExponent = exponent < 0 ? -exponent : exponent;
        const int scientificLength =
            1 + (digits > 1 ? digits : 0) + 2 + (absExponent >= 100 ? 3 : 2);
        if (fixedLength > scientificLength) return nullptr;
        char* p = buf;
        if (negative) *p++ = '-';
        p = std::to_chars(p, p + 20, whole).ptr;
        if (fractionDigits) {
            *p++ = '.';
            *p++ = char('0' + fraction / 10);
            if (fractionDigits == 2) *p++ = char('0' + fraction % 10);
        }
        return p;
    }

    XmlOut& attr(std::string_view name, std::string_view value) {
        out_.push_back(' ');
        out_.append(name);
        out_.append("=\"");
        text(value);
        out_.push_back('"');
        return *this;
    }
    template <typename Number>
    XmlOut& attr(std::string_view name, Number value) requires std::is_arithmetic_v<Number> {
        out_.push_back(' ');
        out_.append(name);
        out_.append("=\"");
        if constexpr (std::is_floating_point_v<Number>) number(double(value));
        else number(std::int64_t(value));
        out_.push_back('"');
        return *this;
    }

    std::string& str() { return out_; }

private:
    std::string& out_;
};

inline constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
inline constexpr std::string_view kNsMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr std::string_view kNsRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view kNsPackageRel = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr std::string_view kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

}  // namespace sheet::xlsx
