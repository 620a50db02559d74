#pragma once

#include "core/core_export.h"

#include <compare>
#include <cstdint>
#include <string>

namespace core {

// Money with four decimal places, held exactly as an integer of ten-thousandths, so sums of
// kopecks never drift as binary doubles do.
//
//   auto total = core::Currency::fromDouble(0.1) + core::Currency::fromDouble(0.2);
//   total == core::Currency::fromScaled(3000);   // exactly 0.3
class CORE_EXPORT Currency {
public:
    static constexpr std::int64_t kScale = 10'000;

    constexpr Currency() = default;
    static constexpr Currency fromScaled(std::int64_t scaled) { return Currency(scaled); }
    // Throws core::Error (Input) beyond the range of money, about ±9.2e14 units.
    static Currency fromInteger(std::int64_t units);
    // Rounds to the nearest ten-thousandth, halves to even; the decimal text of the double
    // decides what a half is, so 0.00005 is a half.
    static Currency fromDouble(double value);

    constexpr std::int64_t scaled() const { return scaled_; }
    double toDouble() const { return double(scaled_) / double(kScale); }
    // Plain decimal text with "." and no trailing zeros: "12.5", "-0.0001", "3".
    std::string toPlainString() const;

    constexpr Currency operator+(Currency o) const { return Currency(scaled_ + o.scaled_); }
    constexpr Currency operator-(Currency o) const { return Currency(scaled_ - o.scaled_); }
    constexpr Currency operator-() const { return Currency(-scaled_); }
    Currency& operator+=(Currency o) { scaled_ += o.scaled_; return *this; }
    Currency& operator-=(Currency o) { scaled_ -= o.scaled_; return *this; }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(std::int64_t scaled) : scaled_(scaled) {}
    std::int64_t scaled_ = 0;
};

}  // namespace core
