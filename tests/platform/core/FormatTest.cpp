/*
 * Pins down the text that the core formatting functions give for numbers, argument lists and
 * dates, and the values its rounding functions return. Most tests walk a table of inputs and
 * literal results, while one compares thousands of generated doubles with what printf writes. The
 * formatting calls are handed a settings profile, English or Russian, so the expected separators,
 * currency signs and month names follow from the argument. Rounding is the thread that runs
 * through the tests: formatting rounds halves away from zero on the decimal digits, whereas Round
 * and RoundTo send halves to the even neighbour.
 */
#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using core::FormatSettings;
using core::Variant;

namespace {

const FormatSettings& en() { return FormatSettings::enUS(); }
const FormatSettings& ru() { return FormatSettings::ruRU(); }
// The Russian profile's thousands separator. It has a name because in source and in failure output
// it looks just like a plain space.
const std::string nbsp = "\u00A0";

}  // namespace

// Sections separated by semicolons serve positive, negative and zero values. The section is
// settled after rounding: 0.001 under 0.00 becomes zero and so prints the third section, and
// -0.001 prints as 0.00 without a minus. An empty second section sends negatives back to the first
// one with a minus sign. Integer digits that outnumber the placeholders are kept, so .00 gives
// 12.50, and 1e20 leaves the picture altogether for the exponent form. With 00.0E+0 two digits
// stand before the point, hence 1234 is 12.3E+2.
TEST(FormatFloat, Pictures) {
    struct Case { const char* format; double value; std::string expected; };
    const Case cases[] = {
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0.00", 0, "0.00"},
        {",0.##", 1234567.891, "1,234,567.89"},
        {",0.##", 1000, "1,000"},
        {"0,.00", 1234.5, "1,234.50"},
        {"0.##", 1.5, "1.5"},
        {"0.0#", 1, "1.0"},
        {"#.##", 0.5, ".5"},
        {"#.##", 0, ""},
        {"000", 7, "007"},
        {"#", 1234, "1234"},
        {".00", 12.5, "12.50"},
        {"(###) ###-####", 5551234567.0, "(555) 123-4567"},
        {"'Итого: '#,##0.00", 1234.5, "Итого: 1,234.50"},
        {"\"#\"0", 5, "#5"},
        {"0.00;(0.00);'ноль'", -5, "(5.00)"},
        {"0.00;(0.00);'ноль'", 0, "ноль"},
        {"0.00;(0.00);'ноль'", 0.001, "ноль"},
        {"0.00;;'ноль'", -5, "-5.00"},
        {"0.00", -0.001, "0.00"},
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"0.00E+00", 0.00012345, "1.23E-04"},
        {"0.00E-00", 1234.5, "1.23E03"},
        {"0.0E+0", 0, "0.0E+0"},
        {"00.0E+0", 1234, "12.3E+2"},
        {"0.0", 1e20, "1E20"},
        {"", 0.1, "0.1"},
    };
    for (const auto& c : cases) {
        // The cases share one line of code, so the trace is what tells which picture and value
        // failed.
        SCOPED_TRACE(::testing::Message() << c.format << " " << c.value);
        EXPECT_EQ(core::FormatFloat(c.format, c.value, en()), c.expected);
    }
}

TEST(FormatFloat, DecimalHalvesRoundAwayFromZeroOnTheWrittenValue) {
    struct Case { const char* format; double value; const char* expected; };
    const Case cases[] = {
        {"0.00", 1.005, "1.01"},   {"0.00", 2.675, "2.68"},   {"0.00", -2.675, "-2.68"},
        {"0.00", 0.125, "0.13"},   {"0.00", 1.015, "1.02"},   {"0.00", 1.0049999, "1.00"},
        {"0", 2.5, "3"},           {"0", -2.5, "-3"},         {"0.0", 0.05, "0.1"},
        {"0.00", 8.345, "8.35"},   {"0.00", 1.115, "1.12"},   {"#,##0.00", 999.995, "1,000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.format << " " << c.value);
        EXPECT_EQ(core::FormatFloat(c.format, c.value, en()), c.expected);
    }
}

// The comma and point in a picture are placeholders, not literal characters; the profile supplies
// what is printed. The same picture that gives commas in English groups with no-break spaces here
// and puts a comma before the decimals.
TEST(FormatFloat, RussianProfileUsesCommaAndNoBreakSpace) {
    EXPECT_EQ(core::FormatFloat("#,##0.00", 1234567.5, ru()),
              "1" + nbsp + "234" + nbsp + "567,50");
    EXPECT_EQ(core::FormatFloat("0.##", 0.25, ru()), "0,25");
    EXPECT_EQ(core::FormatCurr("0.00", core::Currency::fromDouble(-3.5), ru()), "-3,50");
}

// The third argument is the number of significant digits; the fourth is the count of decimals, or
// for Exponent the least number of exponent digits. So 1234.5 with 4 and 2 gives 1.235E+03.
TEST(FloatToStrF, Forms) {
    using core::FloatFormat;
    EXPECT_EQ(core::FloatToStrF(1234.5, FloatFormat::Fixed, 15, 2, en()), "1234.50");
    EXPECT_EQ(core::FloatToStrF(1234.5, FloatFormat::Number, 15, 2, en()), "1,234.50");
    EXPECT_EQ(core::FloatToStrF(1234.5, FloatFormat::Currency, 15, 2, en()), "$1,234.50");
    // The layout of a negative amount belongs to the profile: parentheses in English, a leading
    // minus and a trailing currency sign in Russian.
    EXPECT_EQ(core::FloatToStrF(-1234.5, FloatFormat::Currency, 15, 2, en()), "($1,234.50)");
    EXPECT_EQ(core::FloatToStrF(-1234.5, FloatFormat::Currency, 15, 2, ru()),
              "-1" + nbsp + "234,50 р.");
    EXPECT_EQ(core::FloatToStrF(1234.5, FloatFormat::Exponent, 4, 2, en()), "1.235E+03");
    EXPECT_EQ(core::FloatToStrF(123456, FloatFormat::General, 3, 0, en()), "1.23E5");
    // 1e20 has 21 integer digits, more than the 15 allowed, so Fixed gives way to an exponent form
    // with 15 significant digits.
    EXPECT_EQ(core::FloatToStrF(1e20, FloatFormat::Fixed, 15, 2, en()),
              "1.00000000000000E+020");
    // The next lines hold both edges of plain notation: 0.0001 is still written out but 0.00001 is
    // not, and 15 integer digits are written out while 1e15, with 16, is not.
    EXPECT_EQ(core::FloatToStr(0.0001, en()), "0.0001");
    EXPECT_EQ(core::FloatToStr(0.00001, en()), "1E-5");
    EXPECT_EQ(core::FloatToStr(-2.5e-6, ru()), "-2,5E-6");
    EXPECT_EQ(core::FloatToStr(1e15, en()), "1E15");
    EXPECT_EQ(core::FloatToStr(123456789012345.0, en()), "123456789012345");
    EXPECT_EQ(core::CurrToStr(core::Currency::fromDouble(12.5), ru()), "12,5");
}

// A value's 15 significant digits, rounded from its exact binary value as printf's "%.15g"
// does, in FloatToStr's form: amounts, whole numbers, values of every magnitude and values
// below the normal range (whose shortest digits are not their 15 digits).
TEST(FloatToStr, FifteenDigitsOfTheExactValue) {
    // Turns printf's exponent into FloatToStr's form. atoi reads the part after the e, which drops
    // the plus sign and leading zeros: 1e+20 becomes 1E20 and 1e-05 becomes 1E-5. The comparison
    // also needs the C locale's decimal mark to be a point, as in the English profile.
    const auto reference = [](double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", v);
        std::string text = buf;
        const auto e = text.find('e');
        if (e == std::string::npos) return text;
        const int exponent = std::atoi(text.c_str() + e + 1);
        return text.substr(0, e) + "E" + std::to_string(exponent);
    };
    // A fixed seed makes the generator repeat the same sequence, so a failing value comes up again
    // on the next run.
    std::mt19937_64 random(20241215);
    // Chosen edges: 0.1 + 0.2 shows its error only beyond the 15th digit, 1000000000000005 lies
    // exactly halfway between two 15-digit results, and the last four reach from the smallest
    // subnormal to the largest finite double.
    std::vector<double> values = {0.1 + 0.2,
                                  1.0 / 3,
                                  2.0 / 3,
                                  1e-3,
                                  0.015,
                                  999999999999999.0,
                                  1000000000000005.0,
                                  123456.789,
                                  -0.005,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  4.9406564584124654e-320,
                                  1.7976931348623157e308};
    for (int i = 0; i < 20000; ++i) {
        values.push_back(double(std::int64_t(random() % 100000000000)) / 100);  // amounts
        values.push_back(double(std::int64_t(random() >> 10)));                 // whole numbers
        double any;
        const std::uint64_t bits = random();
        // Random bits read as a double spread over the whole exponent range, which arithmetic on
        // random integers would not do. memcpy is the defined way to reinterpret them, and the
        // finite check drops infinities and NaNs.
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any)) values.push_back(any);
    }
    for (double v : values) {
        SCOPED_TRACE(reference(v));
        // ASSERT ends the test at the first mismatch; EXPECT could report tens of thousands.
        ASSERT_EQ(core::FloatToStr(v, en()), reference(v));
    }
}

// A star takes the width from the arguments, ahead of the value. Precision means least digits for
// %d and %x, most characters for %s, and decimals for %f, which defaults to two. The integer's own
// width decides how negatives wrap: -1 held as an int prints as 4294967295, while a 64-bit value
// keeps all its hex digits.
TEST(Format, Specifiers) {
    struct Case { const char* format; std::vector<Variant> args; std::string expected; };
    const Case cases[] = {
        {"%d", {42}, "42"},
        {"%5d|%-5d|", {42, 42}, "   42|42   |"},
        {"%.4d", {-5}, "-0005"},
        {"%*d", {5, 42}, "   42"},
        {"%u", {-1}, "4294967295"},
        {"%x %.4x %X", {255, 255, -1}, "FF 00FF FFFFFFFF"},
        {"%x", {std::int64_t(1) << 40}, "10000000000"},
        {"%s and %s", {"a", "b"}, "a and b"},
        {"%1:s %0:s", {"a", "b"}, "b a"},
        {"%1:s %s %0:s", {"a", "b", "c"}, "b c a"},  // continues after the indexed argument
        {"%-10s|", {"abc"}, "abc       |"},
        {"%6s|", {"Итог"}, "  Итог|"},  // width counts characters, not bytes
        {"%.3s", {"Январь"}, "Янв"},
        {"[%s]", {Variant()}, "[]"},
        {"%8.2f", {12.345}, "   12.35"},
        {"%.2f", {1.005}, "1.01"},
        {"%f", {2}, "2.00"},
        {"%.0f", {2.5}, "3"},
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%.4e", {1234.5}, "1.235E+003"},
        {"%g", {0.5}, "0.5"},
        {"%g", {1e20}, "1E20"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%.0n", {1234567.5}, "1,234,568"},
        {"%m", {-1234.5}, "($1,234.50)"},
        {"%m", {core::Currency::fromInteger(7)}, "$7.00"},
        {"100%%", {}, "100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(core::Format(c.format, c.args, en()), c.expected);
    }
    // The profile reaches %s as well: a float passed to it is written with the decimal comma.
    EXPECT_EQ(core::Format("%.2f %s %m", {12.5, 1.5, 1234.5}, ru()),
              "12,50 1,5 1" + nbsp + "234,50 р.");
}

// Arguments are not converted to suit a specifier: the text "1" is refused by %f, and 1.5 by %d
// rather than being cut to 1. Running out of arguments has a message of its own, and each message
// quotes the specifier at fault, not the whole format.
TEST(Format, BadSpecifiersAndArgumentsAreErrors) {
    struct Case { const char* format; std::vector<Variant> args; const char* message; };
    const Case cases[] = {
        {"%d", {"x"}, "Format '%d' invalid or incompatible with argument"},
        {"%d", {1.5}, "Format '%d' invalid or incompatible with argument"},
        {"%f", {"1"}, "Format '%f' invalid or incompatible with argument"},
        {"%d %d", {1}, "No argument for format '%d'"},
        {"%q", {1}, "Format '%q' invalid or incompatible with argument"},
        {"abc %", {1}, "Format '%' invalid or incompatible with argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        try {
            core::Format(c.format, c.args, en());
            // Reached only when Format returned normally, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const core::Error& e) {
            EXPECT_EQ(e.category(), core::ErrorCategory::Format);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// A token can depend on its neighbours. After hours, mm means minutes, so hh:mm gives 14:07. A
// Russian month takes the genitive when a day number stands before or after it, but a weekday name
// does not count as one. An am/pm marker switches hours to the 12-hour clock, making midnight 12,
// and am/pm keeps the letter case of the picture. The slash prints the profile's date separator
// except inside quotes.
TEST(FormatDateTime, Pictures) {
    const auto moment = core::DateTime::fromDateTime(2024, 1, 5, 14, 7, 9, 45);  // a Friday
    // Without a time of day, the c picture prints the date alone.
    const auto midnight = core::DateTime::fromDate(2024, 3, 8);
    struct Case { const FormatSettings* fs; core::DateTime value; const char* format; const char* expected; };
    const Case cases[] = {
        {&ru(), moment, "dd.mm.yyyy hh:nn:ss", "05.01.2024 14:07:09"},
        {&ru(), moment, "d mmmm yyyy", "5 января 2024"},
        {&ru(), moment, "mmmm yyyy", "Январь 2024"},
        {&ru(), moment, "dddd, d mmmm", "пятница, 5 января"},
        {&ru(), moment, "mmmm, d", "января, 5"},
        {&ru(), moment, "dddd mmmm", "пятница Январь"},
        {&ru(), moment, "dddddd", "5 января 2024 г."},
        {&ru(), moment, "ddddd", "05.01.2024"},
        {&ru(), moment, "ddd mmm yy", "Пт янв 24"},
        {&ru(), moment, "hh:mm", "14:07"},
        {&ru(), moment, "h:n:s.zzz z", "14:7:9.045 45"},
        {&ru(), moment, "c", "05.01.2024 14:07:09"},
        {&ru(), midnight, "c", "08.03.2024"},
        {&ru(), moment, "t|tt", "14:07|14:07:09"},
        {&ru(), moment, "dd/mm/yyyy", "05.01.2024"},
        {&ru(), moment, "'Дата: d/m' dd", "Дата: d/m 05"},
        {&ru(), moment, "DD.MM.YYYY", "05.01.2024"},
        {&en(), moment, "m/d/yyyy h:nn am/pm", "1/5/2024 2:07 pm"},
        {&en(), moment, "hh:nn AM/PM", "02:07 PM"},
        {&en(), moment, "h a/p", "2 p"},
        {&en(), moment, "h:nn ampm", "2:07 PM"},
        {&en(), midnight, "h ampm", "12 AM"},
        {&en(), moment, "dddd, d mmmm yyyy", "Friday, 5 January 2024"},
        {&en(), moment, "c", "1/5/2024 2:07:09 PM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(core::FormatDateTime(c.format, c.value, *c.fs), c.expected);
    }
}

// Round sends exact halves to the even integer, so 2.5 gives 2 and 3.5 gives 4, and it throws when
// the result cannot fit 64 bits.
TEST(Rounding, BankersAndAwayFromZero) {
    struct Case { double value; std::int64_t expected; };
    for (const Case c : {Case{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {2.4999, 2},
                         {1e15 + 0.5 - 0.5, 1000000000000000}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(core::Round(c.value), c.expected);
    }
    EXPECT_THROW(core::Round(1e300), core::Error);
    // The second argument of RoundTo is a power of ten: -2 keeps hundredths and 2 keeps hundreds.
    // 1250 is 12.5 hundreds, which goes to the even 12, hence 1200. roundHalfAwayFromZero below
    // counts decimals instead, so its 2 means hundredths.
    EXPECT_EQ(core::RoundTo(1.235, -2), 1.24);
    EXPECT_EQ(core::RoundTo(1.245, -2), 1.24);
    EXPECT_EQ(core::RoundTo(1250, 2), 1200);
    EXPECT_EQ(core::RoundTo(1350, 2), 1400);
    EXPECT_EQ(core::roundHalfAwayFromZero(1.005, 2), 1.01);
    EXPECT_EQ(core::roundHalfAwayFromZero(-0.125, 2), -0.13);
    struct Away { double value; double expected; };
    // Any real fraction moves the value to the next integer away from zero, so 2.1 gives 3. The
    // double just above 3 still counts as 3 while 1e-20 goes to 1; no fixed tolerance could
    // satisfy both, so noise has to be judged relative to the size of the value.
    for (const Away c : {Away{2.1, 3},
                         {-2.1, -3},
                         {5, 5},
                         {-0.5, -1},
                         {0, 0},
                         {0.1 + 0.2, 1},
                         {3.0000000000000004, 3},
                         {-7.0, -7},
                         {1e-20, 1},
                         {-10.2, -11},
                         {99999999999.99998, 1e11}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(core::RoundAwayFromZero(c.value), c.expected);
    }
}
