#pragma once

#include "core/core_export.h"

#include <cstdint>

namespace core {

// Rounding as the system's reports and documents do it. Every function decides halves on the
// value written with 15 significant digits (see core/Decimal.h), so 2.675 is a half at two
// places although its double lies below it.

// Banker's rounding to a whole number: Round(2.5) == 2, Round(3.5) == 4, Round(-2.5) == -2.
// Throws core::Error (Input) when the result does not fit 64 bits or the value is not finite.
CORE_EXPORT std::int64_t Round(double value);

// Rounds to the power of ten `digit` (-2: hundredths, 0: units, 3: thousands), halves to even:
// RoundTo(1.235, -2) == 1.24, RoundTo(1.245, -2) == 1.24, RoundTo(1250, 2) == 1200.
CORE_EXPORT double RoundTo(double value, int digit);

// Rounds to `places` decimals with halves away from zero: 1.005 -> 1.01, -0.125 -> -0.13.
CORE_EXPORT double roundHalfAwayFromZero(double value, int places);

// Money as it is shown and stored: to kopecks, halves away from zero (12.345 -> 12.35,
// -2.675 -> -2.68), with no binary tail left (132.460000000001 -> 132.46).
CORE_EXPORT double roundMoney(double value);

// A whole value unchanged; otherwise the next whole number away from zero: 2.1 -> 3,
// -2.1 -> -3, -0.5 -> -1. "Whole" is judged on the 15-digit value, so 3.0000000000000004 is 3.
CORE_EXPORT double RoundAwayFromZero(double value);

}  // namespace core
