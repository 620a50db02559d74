/*
 * Passes a place count and a rule for halves to the shared decimal rounding; RoundAwayFromZero
 * instead does its own quick test before looking at digits.
 */
#include "core/Rounding.h"

#include "core/Decimal.h"

#include <cmath>

namespace core {

std::int64_t Round(double value) { return roundDecimalScaled(value, 0, RoundingMode::HalfEven); }

double RoundTo(double value, int digit) {
    // The sign flips because `digit` is a power of ten and the callee counts decimals: -2 becomes
    // 2 places.
    return roundDecimal(value, -digit, RoundingMode::HalfEven);
}

double roundHalfAwayFromZero(double value, int places) {
    return roundDecimal(value, places, RoundingMode::HalfAwayFromZero);
}

double roundMoney(double value) {
    return roundDecimal(value, 2, RoundingMode::HalfAwayFromZero);
}

double RoundAwayFromZero(double value) {
    if (!std::isfinite(value)) return value;
    const double nearest = std::round(value);
    if (nearest == value) return value;
    // Farther from a whole number than 15 significant digits can hide: not whole.
    if (std::fabs(value - nearest) > std::fabs(value) * 1e-13)
        return value > 0 ? std::floor(value) + 1.0 : std::ceil(value) - 1.0;
    // Only values very close to a whole number get here: 3.0000000000000004 is 4e-16 away, under
    // its limit of 3e-13.
    const DecimalDigits d = DecimalDigits::fromDouble(value);
    const bool whole = d.isZero() || int(d.digits.size()) <= d.exponent;
    if (whole) return std::round(value);
    return value > 0 ? std::floor(value) + 1.0 : std::ceil(value) - 1.0;
}

}  // namespace core
