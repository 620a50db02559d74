/*
 * Writes a number through a picture such as "#,##0.00;(#,##0.00)". FormatFloat cuts the picture
 * into sections, picks one by the value's sign or zero, lets analyse count its places, rounds with
 * roundFor to those places and has Writer lay the digits over the picture. analyse and
 * Writer::emit walk the same text separately, so they must agree on quotes, placeholders and the
 * exponent mark. The sign stays out of Writer: FormatFloat puts it in front of the finished text.
 */
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "FormatInternal.h"

#include <cmath>
#include <vector>

namespace core {
namespace {

// One section of a picture, split into what the number writer needs.
struct Picture {
    // A view into the caller's format string, which must outlive the Picture.
    std::string_view text;
    int integerPlaces = 0;  // "0" and "#" before the point
    int minInteger = 0;     // integer places from the first "0" on
    int decimalPlaces = 0;  // "0" and "#" after the point
    int minDecimals = 0;    // decimal places up to the last "0"
    bool thousands = false;
    bool scientific = false;
    bool hasDigits = false;
};

// Cuts at the first two semicolons outside quotes; a later one stays in the third section as plain
// text. There is at least one section, possibly empty, so index 0 is valid.
std::vector<std::string_view> splitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

// An "E" without a sign behind it is ordinary text. `i` must be a valid index.
bool isExponentAt(std::string_view t, std::size_t i) {
    return (t[i] == 'E' || t[i] == 'e') && i + 1 < t.size() && (t[i + 1] == '+' || t[i + 1] == '-');
}

// Counts the places without writing anything. Quoted characters are skipped, and after the
// exponent mark nothing more is counted.
Picture analyse(std::string_view text) {
    Picture p;
    p.text = text;
    bool afterPoint = false;
    int firstZero = -1;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (p.scientific) {
            continue;  // exponent digits are counted by the writer
        } else if (c == '0' || c == '#') {
            p.hasDigits = true;
            if (afterPoint) {
                ++p.decimalPlaces;
                // Overwritten at each "0", so the last one decides: ".0#" asks for at least one
                // decimal, ".#0" for two.
                if (c == '0') p.minDecimals = p.decimalPlaces;
            } else {
                if (c == '0' && firstZero < 0) firstZero = p.integerPlaces;
                ++p.integerPlaces;
            }
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            p.thousands = true;
        } else if (isExponentAt(text, i)) {
            p.scientific = true;
        }
    }
    // In "#,##0" the first "0" is the fourth of four places, index 3, so at least one digit is
    // written; in "0##" it has index 0, so three are.
    p.minInteger = firstZero < 0 ? 0 : p.integerPlaces - firstZero;
    return p;
}

// Good for one write call: emit clears `scientific` in the Writer's own copy of the picture. The
// settings are held by reference and must outlive it.
class Writer {
public:
    Writer(const Picture& p, const FormatSettings& fs) : p_(p), fs_(fs) {}

    // `digits` is the value rounded for this picture; its sign is written by the caller.
    std::string write(const DecimalDigits& digits) {
        std::string whole, fraction;
        int exponent = 0;
        if (p_.scientific) {
            const int leading = std::max(1, p_.integerPlaces);
            // The places before the point decide how many digits stand there. 12345 in "##0.0E+0"
            // is rounded to 1235 as its four digits; three go in front, the exponent is 5 - 3 = 2,
            // and the text is "123.5E+2".
            exponent = digits.isZero() ? 0 : digits.exponent - leading;
            const std::string& d = digits.digits;
            whole = d.substr(0, std::min<std::size_t>(d.size(), std::size_t(leading)));
            if (!digits.isZero()) whole.append(std::size_t(leading) - whole.size(), '0');
            fraction = d.size() > std::size_t(leading) ? d.substr(std::size_t(leading)) : "";
        } else {
            whole = digits.integerDigits();
            fraction = digits.fractionDigits(p_.decimalPlaces);
        }
        while (!whole.empty() && whole[0] == '0') whole.erase(0, 1);
        // The leading zeros were stripped above, so the picture alone decides: 0.5 gets an empty
        // integer part with "#.0" and a "0" with "0.0".
        if (int(whole.size()) < p_.minInteger)
            whole.insert(0, std::size_t(p_.minInteger) - whole.size(), '0');
        // Filled to the full number of places first, then cut back to the required ones: 2.5 in
        // "0.0##" goes from "500" to "5".
        fraction.resize(std::size_t(p_.decimalPlaces), '0');
        while (int(fraction.size()) > p_.minDecimals && fraction.back() == '0') fraction.pop_back();
        return emit(whole, fraction, exponent);
    }

private:
    std::string emit(const std::string& whole, const std::string& fraction, int exponent) {
        std::string out;
        const std::string_view t = p_.text;
        const int n = int(whole.size());
        int placeholder = 0;  // integer placeholder index, left to right
        int decimal = 0;
        bool afterPoint = false;

        char quote = 0;
        // Grouping follows the digit's distance from the end of the integer part, not where the
        // commas stand in the picture.
        auto putDigit = [&](int index) {
            out += whole[std::size_t(index)];
            const int left = n - 1 - index;
            if (p_.thousands && left > 0 && left % 3 == 0) out += fs_.thousandSeparator;
        };
        bool wholeWritten = p_.integerPlaces > 0;
        // A picture without integer places still shows the integer digits, before the point.
        auto writeWholeOnce = [&] {
            if (wholeWritten) return;
            wholeWritten = true;
            for (int k = 0; k < n; ++k) putDigit(k);
        };
        for (std::size_t i = 0; i < t.size(); ++i) {
            const char c = t[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
                else
                    out += c;
                continue;
            }
            if (c == '\'' || c == '"') {
                quote = c;
            } else if ((c == '0' || c == '#') && !afterPoint) {
                // Digits right-aligned on the placeholders; surplus digits go to the first.
                const int offset = n - p_.integerPlaces;
                const int from = placeholder == 0 ? 0 : placeholder + offset;
                // With 1234 in "#0" the offset is 4 - 2 = 2: the first placeholder writes digits 0
                // to 2, "123", and the second writes "4". With fewer digits than places the offset
                // is negative, and the first placeholders write nothing. Literals keep their place
                // between the digits, so 12345 in "000-00" gives "123-45".
                const int to = placeholder + offset;
                for (int k = std::max(0, from); k <= to; ++k) putDigit(k);
                ++placeholder;
            } else if (c == '0' || c == '#') {
                writeWholeOnce();
                if (decimal < int(fraction.size())) out += fraction[std::size_t(decimal)];
                ++decimal;
            } else if (c == '.') {
                writeWholeOnce();
                // Without remaining decimals the separator is dropped too: 5 in "0.##" gives "5",
                // not "5.".
                if (!afterPoint && !fraction.empty()) out += fs_.decimalSeparator;
                afterPoint = true;
            } else if (c == ',') {
                // only switches thousands separators on
            } else if (p_.scientific && isExponentAt(t, i)) {
                const bool plus = t[i + 1] == '+';
                int minDigits = 0;
                std::size_t j = i + 2;
                while (j < t.size() && t[j] == '0') {
                    ++minDigits;
                    ++j;
                }
                out += c;
                if (exponent < 0)
                    out += '-';
                else if (plus)
                    out += '+';
                std::string e = std::to_string(std::abs(exponent));
                // The zeros after the sign set a minimum length, capped at 4: exponent 3 gives
                // "E+03" for "E+00". A longer exponent is written in full.
                if (int(e.size()) < std::min(minDigits, 4))
                    e.insert(0, std::size_t(std::min(minDigits, 4)) - e.size(), '0');
                out += e;
                // Steps to the last character of the exponent mark, since the loop adds one more.
                i = j - 1;
                afterPoint = true;  // no further integer digits
                // A second exponent mark in the same section is then written as plain text.
                p_.scientific = false;
            } else {
                out += c;
            }
        }
        return out;
    }

    Picture p_;
    const FormatSettings& fs_;
};

// In scientific form the places on both sides of the point count as significant digits: "0.00E+00"
// keeps three, so 1234.5 is rounded to 1230. Otherwise only the decimals matter.
DecimalDigits roundFor(const Picture& p, const DecimalDigits& d) {
    if (p.scientific)
        return d.roundedToSignificant(std::max(1, p.integerPlaces + p.decimalPlaces),
                                      RoundingMode::HalfAwayFromZero);
    return d.roundedToPlaces(p.decimalPlaces, RoundingMode::HalfAwayFromZero);
}

}  // namespace

std::string FormatFloat(std::string_view format, double value, const FormatSettings& fs) {
    if (!std::isfinite(value) || format.empty()) return FloatToStr(value, fs);
    const std::vector<std::string_view> sections = splitSections(format);
    const auto usable = [&](std::size_t i) { return i < sections.size() && !sections[i].empty(); };
    const DecimalDigits digits = DecimalDigits::fromDouble(value);

    // The first section is the fallback when the one for the sign or for zero is absent or empty.
    std::size_t section = 0;
    if (digits.isZero() && usable(2))
        section = 2;
    else if (digits.negative && usable(1))
        section = 1;
    Picture picture = analyse(sections[section]);
    // Beyond 18 integer digits no picture is meaningful: the general form is written.
    if (!picture.scientific && digits.exponent > 18) return FloatToStr(value, fs);
    DecimalDigits rounded = roundFor(picture, digits);
    // A value may become zero only by rounding: 0.004 in "0.00;-0.00;none" starts in the first
    // section, rounds to 0.00 and then switches to the third. The new picture has its own places,
    // so it is analysed and rounded again.
    if (rounded.isZero() && section != 2 && usable(2)) {
        section = 2;
        picture = analyse(sections[2]);
        rounded = roundFor(picture, DecimalDigits{});
    }
    // The negative section writes its own sign (or brackets); the others get a minus.
    const bool minus = rounded.negative && section == 0;
    rounded.negative = false;
    // A section without placeholders is pure text. Writing it with an empty number keeps the
    // value's digits out of it, so a "." in it adds no separator.
    const std::string body = picture.hasDigits ? Writer(picture, fs).write(rounded)
                                               : Writer(picture, fs).write(DecimalDigits{});
    return minus ? "-" + body : body;
}

// The amount goes through a double, so sections and rounding are the same as for FormatFloat.
std::string FormatCurr(std::string_view format, Currency value, const FormatSettings& fs) {
    return FormatFloat(format, value.toDouble(), fs);
}

}  // namespace core
