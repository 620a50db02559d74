#include "core/Currency.h"
#include "core/Decimal.h"

#include <gtest/gtest.h>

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
