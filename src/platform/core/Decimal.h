#pragma once

#include "core/core_export.h"

#include <cstdint>
#include <string>

namespace core {

enum class RoundingMode {
    HalfEven,          // banker's rounding: 0.125 -> 0.12, 0.135 -> 0.14
    HalfAwayFromZero,  // 0.125 -> 0.13, -0.125 -> -0.13
    HalfUp,            // towards +infinity on a half: -0.125 -> -0.12
};

// Rounds to `places` decimal places (negative places round to tens, hundreds ...). Halves are
// decided on the value as written with 15 significant digits, not on its binary double: 1.005
// rounds to 1.01 away from zero although the double is 1.00499999999999989...
CORE_EXPORT double roundDecimal(double value, int places, RoundingMode mode);

// The same, giving the rounded value as an integer count of 10^-places units
// (roundDecimalScaled(12.345, 2, HalfEven) == 1234). Throws core::Error if it does not fit.
CORE_EXPORT std::int64_t roundDecimalScaled(double value, int places, RoundingMode mode);

// A finite double as the system's formatting sees it: written with at most 15 significant
// digits, value = 0.d1d2d3... * 10^exponent. Every formatter rounds on these digits, so a
// decimal half is a half whatever its binary double is.
//
//   auto d = core::DecimalDigits::fromDouble(1.005);   // digits "1005", exponent 1
//   d.roundedToPlaces(2, core::RoundingMode::HalfAwayFromZero).toFixed(2);   // "1.01"
struct CORE_EXPORT DecimalDigits {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros; empty for zero
    int exponent = 0;

    static DecimalDigits fromDouble(double value, int significant = 15);
    bool isZero() const { return digits.empty(); }
    // Keeps the digits down to 10^-places (negative places: tens, hundreds ...). A result of
    // zero is never negative.
    DecimalDigits roundedToPlaces(int places, RoundingMode mode) const;
    DecimalDigits roundedToSignificant(int count, RoundingMode mode) const;
    // The digits left of the point ("0" when there are none) and exactly `places` after it,
    // with "." and a leading "-" for negatives: "-1234.50". Does not round: call
    // roundedToPlaces first.
    std::string toFixed(int places) const;
    std::string integerDigits() const;            // "1234"; "0" for values below one
    std::string fractionDigits(int places) const;  // exactly `places` digits after the point
};

}  // namespace core
