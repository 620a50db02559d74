#pragma once

#include "core/core_export.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Rounding.h"
#include "core/Variant.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct FormatSettings;

// Number and date formatting with the rules of the system's reports: a value is written the
// same way whatever the process locale, under the profile that is passed in. Displayed
// numbers round halves away from zero on the value written with 15 significant digits, so
// FormatFloat("0.00", 1.005) is "1.01" although the double is 1.00499999...
//
//   const auto& ru = core::FormatSettings::ruRU();
//   core::FormatFloat("#,##0.00", 1234.5, ru);                  // "1 234,50" (no-break space)
//   core::Format("%s: %8.2f", {"Итого", 12.345}, ru);            // "Итого:    12,35"
//   core::FormatDateTime("d mmmm yyyy", core::DateTime::fromDate(2024, 1, 5), ru);
//                                                               // "5 января 2024"

// Shortest text with at most 15 significant digits: "0,1", "1234567", "1E15", "-2,5E-6".
CORE_EXPORT std::string FloatToStr(double value, const FormatSettings& fs);

// Reads a number written with the profile's decimal separator (thousands separators are not
// accepted, blanks around are). An exponent "E-3" is accepted. Empty or bad text: nullopt.
CORE_EXPORT std::optional<double> TryStrToFloat(std::string_view text, const FormatSettings& fs);
// As TryStrToFloat; throws core::Error (Input) "'<text>' is not a valid floating point value".
CORE_EXPORT double StrToFloat(std::string_view text, const FormatSettings& fs);

enum class FloatFormat {
    General,   // shortest of fixed and scientific with `precision` significant digits
    Exponent,  // "-d.dddE+ddd": `precision` digits in all, at least `digits` exponent digits
    Fixed,     // "-ddd.dd" with `digits` decimals; scientific when more than `precision`
               // digits stand left of the point
    Number,    // Fixed with thousands separators
    Currency,  // Number placed with the profile's currency symbol and negative pattern
};

// `precision` is capped at 15 significant digits; `digits` is 0..18 decimals (0..4 exponent
// digits for General and Exponent).
CORE_EXPORT std::string FloatToStrF(double value, FloatFormat format, int precision, int digits,
                                    const FormatSettings& fs);
// Money without trailing zeros, as FloatToStr: "12,5", "-0,0001".
CORE_EXPORT std::string CurrToStr(Currency value, const FormatSettings& fs);
CORE_EXPORT std::string CurrToStrF(Currency value, FloatFormat format, int digits,
                                   const FormatSettings& fs);

// A number through a picture: "0" digit or zero, "#" digit or nothing, "." the decimal
// separator, "," anywhere turns on thousands separators, "E+00"/"E-00" scientific form,
// '...' and "..." literal text, up to three sections "positive;negative;zero" (an empty
// section falls back to the first). An empty picture gives FloatToStr. A value that rounds to
// zero is written without a minus sign.
CORE_EXPORT std::string FormatFloat(std::string_view format, double value,
                                    const FormatSettings& fs);
CORE_EXPORT std::string FormatCurr(std::string_view format, Currency value,
                                   const FormatSettings& fs);

// A date-time through a picture of the letters d m y h n s z t c, am/pm, a/p, ampm, "/" and
// ":" (the profile's separators) and quoted literal text; letters are case-insensitive, "m"
// right after "h" means minutes. A full month name ("mmmm") next to a day number is written
// in the genitive ("5 января"), elsewhere in the nominative ("Январь 2024").
CORE_EXPORT std::string FormatDateTime(std::string_view format, DateTime value,
                                       const FormatSettings& fs);

// printf-like formatting with the system's specifiers:
//   %[index:][-][width][.precision]type, width and precision may be "*" (taken from the
//   next argument), type one of
//   s text (any value, null as ""), d u x integers (precision: minimum digits), f e g n m
//   numbers (f n: decimals, default 2; e g: significant digits, default 15; m: money with the
//   profile's symbol, default its currency decimals), and "%%" for a percent sign.
// Width and precision count characters, not bytes. Throws core::Error (Format) for a bad
// specifier, a missing argument or an argument of the wrong type (as "%d" with text).
CORE_EXPORT std::string Format(std::string_view format, const std::vector<Variant>& args,
                               const FormatSettings& fs);

}  // namespace core
