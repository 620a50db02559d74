#pragma once

// Helpers shared by the formatting sources of this library; not installed, not exported.

#include "core/Decimal.h"

#include <string>
#include <string_view>

namespace core {

struct FormatSettings;

namespace detail {

// Inserts `separator` between groups of three digits of a plain digit run.
std::string groupThousands(const std::string& digits, const std::string& separator);

// Places an unsigned amount text and the currency symbol by the profile's positive or
// negative currency pattern.
std::string placeCurrency(const std::string& amount, bool negative, const FormatSettings& fs);

// Digits in scientific form "d.ddd" + "E" + sign + exponent digits.
std::string exponentText(const DecimalDigits& d, int precision, int exponentDigits,
                         bool plusSign, const FormatSettings& fs, bool trimZeros);

std::size_t utf8Length(std::string_view text);
std::string utf8Left(std::string_view text, std::size_t characters);

}  // namespace detail
}  // namespace core
