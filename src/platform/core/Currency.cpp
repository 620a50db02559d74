/*
 * Converts money amounts, held as integers with four decimal places, from doubles and whole units
 * and to plain text.
 */
#include "core/Currency.h"

#include "core/Decimal.h"
#include "core/Error.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace core {

Currency Currency::fromDouble(double value) {
    // NaN compares false with any limit, hence the separate finite test. Scaled by 10000, the
    // limit is 9.2e18, just inside the 64-bit range.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e14)
        throw Error(ErrorCategory::Input, "The value is out of the range of money amounts");
    return Currency(roundDecimalScaled(value, 4, RoundingMode::HalfEven));
}

Currency Currency::fromInteger(std::int64_t units) {
    constexpr std::int64_t kMaxUnits = INT64_MAX / kScale;
    if (units > kMaxUnits || units < -kMaxUnits)
        throw Error(ErrorCategory::Input, "The value is out of the range of money amounts");
    return Currency(units * kScale);
}

std::string Currency::toPlainString() const {
    const bool negative = scaled_ < 0;
    // Adding 1 before negating keeps the lowest 64-bit value from overflowing.
    const std::uint64_t magnitude = negative ? std::uint64_t(-(scaled_ + 1)) + 1 : scaled_;
    std::string text = std::to_string(magnitude / kScale);
    std::uint64_t fraction = magnitude % kScale;
    if (fraction) {
        char buf[8];
        // Padding keeps the leading zeros: a fraction of 500 becomes "0500", then "05" once the
        // closing zeros are cut.
        std::snprintf(buf, sizeof buf, "%04llu", static_cast<unsigned long long>(fraction));
        std::string digits(buf);
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        text += "." + digits;
    }
    return negative ? "-" + text : text;
}

}  // namespace core
