/*
 * Turns doubles and money amounts into text and reads numbers back, taking separators and currency
 * patterns from the FormatSettings passed in. A double first becomes a DecimalDigits (sign, digit
 * string, exponent), is rounded half away from zero where needed, and only then is laid out as
 * plain, grouped or scientific text. The Currency form adds placeCurrency last, around finished
 * unsigned text. Reading goes the other way: TryStrToFloat rewrites the text with "." and hands it
 * to strtod.
 */
#include "core/Format.h"

#include "core/Error.h"
#include "core/FormatSettings.h"
#include "FormatInternal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace core {
namespace detail {

// Puts a separator after a digit when the count of digits still to come is a multiple of three: in
// "1234567" after "1" (6 left) and "4" (3 left). The input must be bare digits, since a sign or
// point would be counted as a digit.
std::string groupThousands(const std::string& digits, const std::string& separator) {
    if (separator.empty() || digits.size() <= 3) return digits;
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[i];
        const std::size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += separator;
    }
    return out;
}

// `amount` must come without a sign: the minus or the brackets are added by the pattern alone. A
// pattern number outside the listed cases is written like pattern 0, the symbol directly before
// the amount.
std::string placeCurrency(const std::string& amount, bool negative, const FormatSettings& fs) {
    const std::string& c = fs.currencyString;
    if (!negative) {
        switch (fs.currencyFormat) {
            case 1: return amount + c;
            case 2: return c + " " + amount;
            case 3: return amount + " " + c;
            default: return c + amount;
        }
    }
    // The sixteen negative patterns of the regional settings.
    switch (fs.negCurrFormat) {
        case 1: return "-" + c + amount;
        case 2: return c + "-" + amount;
        case 3: return c + amount + "-";
        case 4: return "(" + amount + c + ")";
        case 5: return "-" + amount + c;
        case 6: return amount + "-" + c;
        case 7: return amount + c + "-";
        case 8: return "-" + amount + " " + c;
        case 9: return "-" + c + " " + amount;
        case 10: return amount + " " + c + "-";
        case 11: return c + " " + amount + "-";
        case 12: return c + " -" + amount;
        case 13: return amount + "- " + c;
        case 14: return "(" + c + " " + amount + ")";
        case 15: return "(" + amount + " " + c + ")";
        default: return "(" + c + amount + ")";
    }
}

// Expects digits that are already rounded. Unless trimZeros is set, the mantissa is filled with
// zeros up to `precision` digits: "12" at precision 4 gives "1.200". The exponent is filled up to
// exponentDigits but never cut.
std::string exponentText(const DecimalDigits& rounded, int precision, int exponentDigits,
                         bool plusSign, const FormatSettings& fs, bool trimZeros) {
    std::string digits = rounded.digits.empty() ? "0" : rounded.digits;
    if (!trimZeros && int(digits.size()) < precision)
        digits.append(std::size_t(precision - int(digits.size())), '0');
    std::string out = rounded.negative ? "-" : "";
    out += digits[0];
    if (digits.size() > 1) out += fs.decimalSeparator + digits.substr(1);
    // `exponent` counts the digits before the point, so with one digit in front the power of ten
    // is one less: 1234.5 has exponent 4 and is written with E3.
    const int e = rounded.isZero() ? 0 : rounded.exponent - 1;
    out += 'E';
    if (e < 0)
        out += '-';
    else if (plusSign)
        out += '+';
    std::string ed = std::to_string(std::abs(e));
    if (int(ed.size()) < exponentDigits) ed.insert(0, std::size_t(exponentDigits) - ed.size(), '0');
    return out + ed;
}

}  // namespace detail

namespace {

constexpr int kMaxPrecision = 15;

// The value's digits rounded to `precision` (at most 15) significant ones, when its shortest
// digits that read back as it are no more: then they are those digits, since a double lies far
// closer to them than half a unit of their 15th digit. Cheaper than the exact expansion.
bool shortestDigits(double value, int precision, DecimalDigits& d) {
    // Below the normal range a double's digits are fewer than 15: no such closeness.
    if (std::fabs(value) < std::numeric_limits<double>::min()) return false;
    // The longest text is a sign, 17 digits, a point and "e-308", 24 characters in all.
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    const char* p = buf;
    d.negative = *p == '-';
    if (d.negative) ++p;
    d.digits.clear();
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    // On false `d` may be half filled, so the caller must assign it afresh. 0.1 + 0.2 ends here:
    // its shortest form 0.30000000000000004 has 17 digits.
    if (p == end || int(d.digits.size()) > precision) return false;
    int exponent = 0;
    // from_chars takes a "-" but not a "+", so a plus is stepped over together with the "e".
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    d.exponent = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.negative = false;
    return true;
}

// The general form: fixed while the point stays within `precision` digits and the value is
// not below 0.0001, scientific otherwise.
std::string generalText(double value, int precision, int exponentDigits, const FormatSettings& fs) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    precision = std::clamp(precision, 1, kMaxPrecision);
    DecimalDigits d;
    if (!shortestDigits(value, precision, d))
        d = DecimalDigits::fromDouble(value).roundedToSignificant(precision,
                                                                  RoundingMode::HalfAwayFromZero);
    if (d.isZero()) return "0";
    // Tested after rounding, so a carry counts: at precision 3, 999.9 becomes 1000 with exponent 4
    // and goes scientific. At the low end 0.0001 has exponent -3 and stays fixed, while 0.00001
    // has -4.
    if (d.exponent > precision || d.exponent < -3)
        return detail::exponentText(d, precision, exponentDigits, false, fs, true);
    std::string out = d.negative ? "-" : "";
    out += d.integerDigits();
    // 1234.5 has five digits and exponent 4, so one decimal; 1200 has digits "12" and exponent 4,
    // and the negative difference is raised to 0.
    const int decimals = std::max(0, int(d.digits.size()) - d.exponent);
    if (decimals > 0) out += fs.decimalSeparator + d.fractionDigits(decimals);
    return out;
}

// Goes scientific when the value has more integer digits than the precision: at 15, 1e15 has 16 of
// them and gets a mantissa of 15 digits and the exponent "E+015". Otherwise it is rounded to
// `digits` decimals, and only the integer part is grouped.
std::string fixedText(double value, int precision, int digits, bool group,
                      const FormatSettings& fs) {
    digits = std::clamp(digits, 0, 18);
    const DecimalDigits d = DecimalDigits::fromDouble(value);
    if (d.exponent > std::clamp(precision, 1, kMaxPrecision) && !d.isZero()) {
        return detail::exponentText(d.roundedToSignificant(precision, RoundingMode::HalfAwayFromZero),
                                    std::clamp(precision, 1, kMaxPrecision), 3, true, fs, false);
    }
    const DecimalDigits r = d.roundedToPlaces(digits, RoundingMode::HalfAwayFromZero);
    std::string out = r.negative ? "-" : "";
    const std::string whole = r.integerDigits();
    out += group ? detail::groupThousands(whole, fs.thousandSeparator) : whole;
    if (digits > 0) out += fs.decimalSeparator + r.fractionDigits(digits);
    return out;
}

}  // namespace

std::string FloatToStr(double value, const FormatSettings& fs) {
    return generalText(value, kMaxPrecision, 0, fs);
}

std::string FloatToStrF(double value, FloatFormat format, int precision, int digits,
                        const FormatSettings& fs) {
    // NaN and the infinities have no digits to round, so they leave here before any format could
    // add a currency symbol.
    if (!std::isfinite(value)) return generalText(value, kMaxPrecision, 0, fs);
    switch (format) {
        case FloatFormat::General:
            return generalText(value, precision, std::clamp(digits, 0, 4), fs);
        case FloatFormat::Exponent: {
            precision = std::clamp(precision, 1, kMaxPrecision);
            const DecimalDigits d = DecimalDigits::fromDouble(value).roundedToSignificant(
                precision, RoundingMode::HalfAwayFromZero);
            return detail::exponentText(d, precision, std::clamp(digits, 0, 4), true, fs, false);
        }
        case FloatFormat::Fixed: return fixedText(value, precision, digits, false, fs);
        case FloatFormat::Number: return fixedText(value, precision, digits, true, fs);
        case FloatFormat::Currency: {
            std::string text = fixedText(std::fabs(value), precision, digits, true, fs);
            // The sign is judged on the rounded text: -0.004 with two decimals gives "0.00", which
            // holds no digit from 1 to 9, and is placed as a positive amount.
            const bool negative = value < 0 && text.find_first_of("123456789") != std::string::npos;
            return detail::placeCurrency(text, negative, fs);
        }
    }
    return {};
}

std::string CurrToStr(Currency value, const FormatSettings& fs) {
    std::string text = value.toPlainString();
    if (auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, fs.decimalSeparator);
    return text;
}

std::string CurrToStrF(Currency value, FloatFormat format, int digits, const FormatSettings& fs) {
    // 19 is above kMaxPrecision, so the limit of 15 applies: Fixed, Number and Currency go
    // scientific only beyond 15 integer digits.
    return FloatToStrF(value.toDouble(), format, 19, digits, fs);
}

// Copies the text to `plain`, accepting only digits, signs, "e" and the profile's separator, which
// keeps out the "inf", "nan" and hexadecimal forms that strtod would take. With "," as separator
// "1,5E-3" becomes "1.5E-3" and gives 0.0015.
std::optional<double> TryStrToFloat(std::string_view text, const FormatSettings& fs) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::string plain;
    plain.reserve(text.size());
    bool digitSeen = false;
    for (size_t i = 0; i < text.size();) {
        // Compared before the single characters, so a separator of several bytes is matched whole.
        if (text.compare(i, fs.decimalSeparator.size(), fs.decimalSeparator) == 0) {
            plain += '.';
            i += fs.decimalSeparator.size();
            continue;
        }
        const char c = text[i++];
        if (c >= '0' && c <= '9') {
            digitSeen = true;
            plain += c;
        } else if (c == '+' || c == '-' || c == 'e' || c == 'E') {
            plain += c;
        } else {
            return std::nullopt;
        }
    }
    if (!digitSeen) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(plain.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1-2" fails the end test; "1E999"
    // overflows to infinity and is refused as well.
    if (end != plain.c_str() + plain.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

double StrToFloat(std::string_view text, const FormatSettings& fs) {
    if (auto value = TryStrToFloat(text, fs)) return *value;
    throw Error(ErrorCategory::Input,
                "'" + std::string(text) + "' is not a valid floating point value");
}

}  // namespace core
