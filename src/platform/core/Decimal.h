#pragma once

#include "core/core_export.h"

#include <cstdint>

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

}  // namespace core
