#include "core/Currency.h"
#include "core/Decimal.h"
#include "core/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using core::RoundingMode;

TEST(Decimal, HalvesAreDecidedOnTheWrittenValue) {
    struct Case { double value; int places; RoundingMode mode; double expected; };
    const auto even = RoundingMode::HalfEven, away = RoundingMode::HalfAwayFromZero,
               up = RoundingMode::HalfUp;
    const Case cases[] = {
        {1.005, 2, away, 1.01},  {1.005, 2, even, 1.0},    {1.015, 2, even, 1.02},
        {2.675, 2, away, 2.68},  {-2.675, 2, away, -2.68}, {-2.675, 2, up, -2.67},
        {0.5, 0, even, 0.0},     {1.5, 0, even, 2.0},      {2.5, 0, even, 2.0},
        {-0.5, 0, away, -1.0},   {1234.5, -1, even, 1230}, {1235, -1, even, 1240},
        {0.0049, 2, away, 0.0},  {0.004, 1, away, 0.0},    {123.456, 5, even, 123.456},
        {1e20, 2, even, 1e20},   {0.125, 2, even, 0.12},   {0.135, 2, even, 0.14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " at " << c.places);
        EXPECT_EQ(core::roundDecimal(c.value, c.places, c.mode), c.expected);
    }
}

// A rounded value is the double nearest its decimal digits, as reading them back gives it, and
// lies within half a unit of the last place kept; also where the digits or the power of ten are
// too large for a double to hold them exactly.
TEST(Decimal, RoundedValueIsTheDoubleOfItsDigits) {
    struct Case {
        double value;
        int places;
        double expected;
    };
    const Case beyond[] = {
        {1.23456789e-30, 35, 1.23457e-30},
        {9.87654321e25, -20, 9.87654e25},
        {123456789.123456, 6, 123456789.123456},
        {-4.5e-25, 25, -5e-25},
    };
    for (const auto& c : beyond)
        EXPECT_EQ(core::roundDecimal(c.value, c.places, RoundingMode::HalfAwayFromZero), c.expected)
            << c.value;
    std::uint64_t seed = 12345;
    auto next = [&seed] {
        return (seed = seed * 6364136223846793005u + 1442695040888963407u) >> 11;
    };
    for (int i = 0; i < 20000; ++i) {
        const double magnitude = std::pow(10.0, int(next() % 13) - 4);
        const double value = (double(next() % 2000001) - 1000000.0) / 1000000.0 * magnitude;
        const int places = int(next() % 7);
        const double rounded = core::roundDecimal(value, places, RoundingMode::HalfEven);
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", places, rounded);
        ASSERT_EQ(std::strtod(text, nullptr), rounded) << value << " at " << places;
        ASSERT_LE(std::fabs(rounded - value),
                  0.5 * std::pow(10.0, -places) * (1 + 1e-9) + std::fabs(value) * 1e-15)
            << value << " at " << places;
    }
}

// Money is rounded to kopecks with halves away from zero, the half judged on the written value:
// the doubles of 1.005, 2.675 and 12.345 lie below their halves, and a sum's binary tail goes.
TEST(Money, RoundsToKopecksHalfAwayFromZero) {
    const struct {
        double value, expected;
    } cases[] = {
        {12.345, 12.35},  {12.344, 12.34},
        {0.125, 0.13},    {-0.125, -0.13},
        {1.005, 1.01},    {2.675, 2.68},
        {-2.675, -2.68},  {-1.005, -1.01},
        {0.005, 0.01},    {-0.005, -0.01},
        {0.0049, 0.0},    {132.460000000001, 132.46},
        {0.1 + 0.2, 0.3}, {1234567.895, 1234567.9},
        {100.0, 100.0},   {-0.0, 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(core::roundMoney(c.value), c.expected) << c.value;
}

TEST(Decimal, ScaledResultIsExact) {
    EXPECT_EQ(core::roundDecimalScaled(12.345, 2, RoundingMode::HalfEven), 1234);
    EXPECT_EQ(core::roundDecimalScaled(12.345, 2, RoundingMode::HalfAwayFromZero), 1235);
    EXPECT_EQ(core::roundDecimalScaled(-0.00005, 4, RoundingMode::HalfAwayFromZero), -1);
    EXPECT_EQ(core::roundDecimalScaled(1e10, 4, RoundingMode::HalfEven), 100000000000000);
}

TEST(Currency, SumsOfKopecksStayExact) {
    core::Currency total;
    for (int i = 0; i < 1000; ++i) total += core::Currency::fromDouble(0.1);
    EXPECT_EQ(total, core::Currency::fromInteger(100));
    EXPECT_EQ(core::Currency::fromDouble(0.00005).scaled(), 0);   // half to even
    EXPECT_EQ(core::Currency::fromDouble(0.00015).scaled(), 2);
    EXPECT_EQ(core::Currency::fromDouble(-12.5).toPlainString(), "-12.5");
    EXPECT_EQ(core::Currency::fromScaled(-1).toPlainString(), "-0.0001");
    EXPECT_EQ(core::Currency::fromInteger(3).toPlainString(), "3");
}
