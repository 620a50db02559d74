#include "core/Decimal.h"

#include "core/Error.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace core {
namespace {

constexpr int kSignificant = 15;

struct Rounded {
    bool negative = false;
    std::int64_t digits = 0;  // the kept digits, rounded
    int exponent = 0;         // value = digits * 10^exponent
};

// Rounds |value| written with 15 significant digits to 10^-places.
Rounded roundDigits(double value, int places, RoundingMode mode) {
    Rounded r;
    if (value == 0.0 || !std::isfinite(value)) return r;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*e", kSignificant - 1, value);
    r.negative = buf[0] == '-';
    const char* p = buf + (r.negative ? 1 : 0);
    std::string digits;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    const int e10 = std::atoi(p + 1);  // value = d.ddd * 10^e10
    // Digits kept: those at 10^e10 .. 10^-places.
    const int kept = e10 + 1 + places;
    if (kept >= kSignificant) {
        r.digits = std::stoll(digits);
        r.exponent = e10 - (kSignificant - 1);
        return r;
    }
    r.exponent = -places;
    if (kept < 0) return r;
    std::int64_t head = kept == 0 ? 0 : std::stoll(digits.substr(0, size_t(kept)));
    const char next = digits[size_t(kept)];
    bool restZero = digits.find_first_not_of('0', size_t(kept) + 1) == std::string::npos;
    bool up = false;
    if (next > '5' || (next == '5' && !restZero)) {
        up = true;
    } else if (next == '5') {
        switch (mode) {
            case RoundingMode::HalfEven: up = head % 2 != 0; break;
            case RoundingMode::HalfAwayFromZero: up = true; break;
            case RoundingMode::HalfUp: up = !r.negative; break;
        }
    }
    r.digits = head + (up ? 1 : 0);
    if (r.digits == 0) r.negative = false;
    return r;
}

}  // namespace

double roundDecimal(double value, int places, RoundingMode mode) {
    if (!std::isfinite(value)) return value;
    const Rounded r = roundDigits(value, places, mode);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%llde%d", r.negative ? "-" : "",
                  static_cast<long long>(r.digits), r.exponent);
    return std::strtod(buf, nullptr);
}

std::int64_t roundDecimalScaled(double value, int places, RoundingMode mode) {
    if (!std::isfinite(value))
        throw Error(ErrorCategory::Input, "The number is not finite");
    const Rounded r = roundDigits(value, places, mode);
    std::int64_t result = r.digits;
    for (int shift = r.exponent + places; shift > 0; --shift) {
        if (result > INT64_MAX / 10)
            throw Error(ErrorCategory::Input, "The number is too large");
        result *= 10;
    }
    return r.negative ? -result : result;
}

}  // namespace core
