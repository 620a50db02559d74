/*
 * Rounds doubles by their decimal digits instead of their binary value, in two forms. roundDecimal
 * and roundDecimalScaled share roundDigits, which keeps the digits in an integer; one turns the
 * result back into a double, the other into a count of units. DecimalDigits keeps the digits as
 * text for formatting: fromDouble produces them, the rounding methods return a shortened copy, and
 * toFixed lays them out without rounding. Both forms work on the magnitude and hold the sign
 * apart, so the half rules must consult the sign themselves.
 */
#include "core/Decimal.h"

#include "core/Error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace core {
namespace {

// Fifteen digits, even after a carry to 10^15, fit an int64 and stay below 2^53, so a double holds
// them exactly.
constexpr int kSignificant = 15;

// A decimal number as sign, integer and power of ten, passed from roundDigits to its two callers.
struct Rounded {
    bool negative = false;
    std::int64_t digits = 0;  // the kept digits, rounded
    int exponent = 0;         // value = digits * 10^exponent
};

// Rounds |value| written with 15 significant digits to 10^-places.
Rounded roundDigits(double value, int places, RoundingMode mode) {
    Rounded r;
    if (value == 0.0 || !std::isfinite(value)) return r;
    // "d.dddddddddddddde+XX", correctly rounded as printf's "%.14e" gives it.
    char buf[40];
    const char* end =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kSignificant - 1)
            .ptr;
    r.negative = buf[0] == '-';
    const char* p = buf + (r.negative ? 1 : 0);
    char digits[kSignificant];
    int count = 0;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    int e10 = 0;  // value = d.ddd * 10^e10
    // from_chars accepts a minus sign but no plus, so the plus is stepped over.
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, e10);
    auto number = [&digits](int from, int to) {
        std::int64_t n = 0;
        for (int i = from; i < to; ++i) n = n * 10 + (digits[i] - '0');
        return n;
    };
    // Digits kept: those at 10^e10 .. 10^-places.
    const int kept = e10 + 1 + places;
    // The rounding place lies at or beyond the last digit, so nothing is dropped. The exponent is
    // then that of the last digit, not -places.
    if (kept >= count) {
        r.digits = number(0, count);
        r.exponent = e10 - (count - 1);
        return r;
    }
    r.exponent = -places;
    // The value is below a tenth of the rounding unit, so it is zero in each mode. With kept == 0
    // the first digit still decides: 0.05 to one place can become 0.1.
    if (kept < 0) return r;
    const std::int64_t head = number(0, kept);
    const char next = digits[kept];
    bool restZero = true;
    for (int i = kept + 1; i < count; ++i) restZero = restZero && digits[i] == '0';
    bool up = false;
    if (next > '5' || (next == '5' && !restZero)) {
        up = true;
    } else if (next == '5') {
        switch (mode) {
            case RoundingMode::HalfEven: up = head % 2 != 0; break;
            case RoundingMode::HalfAwayFromZero: up = true; break;
            // Towards +infinity means a larger magnitude for positive values only.
            case RoundingMode::HalfUp: up = !r.negative; break;
        }
    }
    // A carry needs no special care in an integer: 9.995 gives 999 + 1 = 1000, which is 10.00.
    r.digits = head + (up ? 1 : 0);
    if (r.digits == 0) r.negative = false;
    return r;
}

// digits * 10^exponent as the nearest double, as strtod reads it written out.
double toDouble(const Rounded& r) {
    // Both factors exact doubles: one correctly rounded product or quotient is the nearest.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::int64_t kExactDigits = std::int64_t(1) << 53;
    double result = 0;
    if (r.digits < kExactDigits && r.exponent >= -22 && r.exponent <= 22) {
        // Negative powers divide, because 0.01 and its like are not exact doubles while 100 is.
        result = r.exponent < 0 ? double(r.digits) / kPowers[-r.exponent]
                                : double(r.digits) * kPowers[r.exponent];
    } else {
        char buf[48];
        char* end = std::to_chars(buf, buf + sizeof buf, r.digits).ptr;
        *end++ = 'e';
        end = std::to_chars(end, buf + sizeof buf, r.exponent).ptr;
        std::from_chars(buf, end, result);
    }
    return r.negative ? -result : result;
}

}  // namespace

double roundDecimal(double value, int places, RoundingMode mode) {
    // Must come first, since roundDigits would turn infinity and NaN into zero.
    if (!std::isfinite(value)) return value;
    return toDouble(roundDigits(value, places, mode));
}

std::int64_t roundDecimalScaled(double value, int places, RoundingMode mode) {
    if (!std::isfinite(value))
        throw Error(ErrorCategory::Input, "The number is not finite");
    const Rounded r = roundDigits(value, places, mode);
    std::int64_t result = r.digits;
    // The shift is above zero when roundDigits dropped nothing and the last digit stands above the
    // unit. 1e14 to 4 places has exponent 0, so it is multiplied by ten four times, giving 10^18.
    for (int shift = r.exponent + places; shift > 0; --shift) {
        // Checked before multiplying, because signed overflow is undefined. The result is not
        // negative yet, so one bound is enough.
        if (result > INT64_MAX / 10)
            throw Error(ErrorCategory::Input, "The number is too large");
        result *= 10;
    }
    return r.negative ? -result : result;
}

DecimalDigits DecimalDigits::fromDouble(double value, int significant) {
    DecimalDigits d;
    if (value == 0.0 || !std::isfinite(value)) return d;
    if (significant < 1) significant = 1;
    // Seventeen digits are enough to tell any two doubles apart.
    if (significant > 17) significant = 17;
    // The digits printf's "%.*e" gives (correctly rounded), without its cost.
    char buf[48];
    // One byte is held back for the terminator that the loop below and atoi rely on.
    const auto end = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific,
                                   significant - 1)
                         .ptr;
    *end = '\0';
    d.negative = buf[0] == '-';
    const char* p = buf + (d.negative ? 1 : 0);
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    // Scientific form has one digit before the point and this type has none, hence the extra one:
    // 1.005 is e+00 and gets exponent 1.
    d.exponent = std::atoi(p + 1) + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.negative = false;
    return d;
}

// Rounds the text at `count` digits, carrying by hand. 9.996 to three digits has head "999" and
// next '6'; the nines turn to zeros, a '1' goes in front and the exponent rises to 2, leaving "1"
// for 10.
DecimalDigits DecimalDigits::roundedToSignificant(int count, RoundingMode mode) const {
    if (count < 0) count = 0;
    if (digits.size() <= size_t(count)) return *this;
    DecimalDigits r;
    r.negative = negative;
    r.exponent = exponent;
    std::string head = digits.substr(0, size_t(count));
    const char next = digits[size_t(count)];
    const bool restZero = digits.find_first_not_of('0', size_t(count) + 1) == std::string::npos;
    bool up = false;
    if (next > '5' || (next == '5' && !restZero)) {
        up = true;
    } else if (next == '5') {
        switch (mode) {
            case RoundingMode::HalfEven:
                // An empty head stands for zero, which is even.
                up = !head.empty() && (head.back() - '0') % 2 != 0;
                break;
            case RoundingMode::HalfAwayFromZero: up = true; break;
            case RoundingMode::HalfUp: up = !negative; break;
        }
    }
    if (up) {
        int i = int(head.size()) - 1;
        while (i >= 0 && head[size_t(i)] == '9') head[size_t(i--)] = '0';
        if (i >= 0) {
            ++head[size_t(i)];
        } else {
            head.insert(head.begin(), '1');
            ++r.exponent;
        }
    }
    while (!head.empty() && head.back() == '0') head.pop_back();
    r.digits = head;
    // With no digits left the value is zero, so the sign and exponent are reset too.
    if (r.digits.empty()) r = DecimalDigits{};
    return r;
}

DecimalDigits DecimalDigits::roundedToPlaces(int places, RoundingMode mode) const {
    if (isZero()) return *this;
    // Number of leading digits at or above 10^-places; for 1.005 and 2 places it is 1 + 2 = 3.
    const int keep = exponent + places;
    if (keep < 0) return DecimalDigits{};
    if (keep == 0) {
        // Only a rounding digit is left: round "0.d..." against a virtual leading zero.
        DecimalDigits shifted = *this;
        // Adding a zero in front and raising the exponent leaves the value unchanged but gives the
        // rounding a digit to keep: 0.5 to 0 places becomes "05", which ends as zero or 1 by mode.
        shifted.digits.insert(shifted.digits.begin(), '0');
        ++shifted.exponent;
        DecimalDigits r = shifted.roundedToSignificant(1, mode);
        return r;
    }
    return roundedToSignificant(keep, mode);
}

std::string DecimalDigits::integerDigits() const {
    if (exponent <= 0 || isZero()) return "0";
    std::string s = digits.substr(0, std::min(digits.size(), size_t(exponent)));
    // Trailing zeros are not stored, so 1200 is "12" with exponent 4 and gets its two zeros back
    // here.
    if (s.size() < size_t(exponent)) s.append(size_t(exponent) - s.size(), '0');
    return s;
}

std::string DecimalDigits::fractionDigits(int places) const {
    std::string s;
    for (int i = 0; i < places; ++i) {
        // Negative for zeros between the point and the first digit: 0.05 has exponent -1, so index
        // -1 gives '0' and index 0 gives '5'.
        const int index = exponent + i;  // position in digits of 10^-(i+1)
        s += index >= 0 && size_t(index) < digits.size() ? digits[size_t(index)] : '0';
    }
    return s;
}

// Digits past `places` are cut off, and the sign is kept even if only zeros remain: an unrounded
// -0.001 prints as "-0.00" with two places.
std::string DecimalDigits::toFixed(int places) const {
    std::string s = negative ? "-" : "";
    s += integerDigits();
    if (places > 0) s += "." + fractionDigits(places);
    return s;
}

}  // namespace core
