#pragma once

// A small, fast builder of XML text: the package writer appends to one string per chunk and
// escapes as it goes.

#include "core/XmlText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace sheet::xlsx {

class XmlOut {
public:
    explicit XmlOut(std::string& out) : out_(out) {}

    XmlOut& raw(std::string_view s) { out_.append(s); return *this; }
    XmlOut& raw(char c) { out_.push_back(c); return *this; }

    // Text content or attribute value, in the form XML 1.0 can hold (core::XmlTextForm).
    XmlOut& text(std::string_view s) {
        core::appendXmlText(out_, s, core::XmlTextForm::Spreadsheet);
        return *this;
    }

    XmlOut& number(std::int64_t v) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, size_t(r.ptr - buf));
        return *this;
    }

    // The shortest text that reads back as the same double: every digit a number has is kept
    // (a third stays a third, a date and time keeps its fraction of a day to the last bit). An
    // arithmetic tail (132.46000000000004) is rounded off where the amount is worked out.
    XmlOut& number(double v) {
        char buf[32];
        out_.append(buf, size_t(numberText(buf, v) - buf));
        return *this;
    }
    // Writes that text into `buf` (32 characters) and returns its end.
    static char* numberText(char* buf, double v) {
        char* end = hundredths(buf, v);
        return end ? end : std::to_chars(buf, buf + 32, v).ptr;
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
