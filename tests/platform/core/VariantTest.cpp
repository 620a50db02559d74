/*
 * Pins down how a Variant converts between null, text, numbers, money, dates and booleans, and
 * when two of them are equal. Conversions that depend on decimal separators or date order take a
 * FormatSettings, and text that doesn't fit the target type throws core::Error. Money is held as a
 * 64-bit count of ten-thousandths, which explains the range checks. The last test covers the error
 * classes these conversions rely on.
 */
#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/Variant.h"

#include <gtest/gtest.h>

#include <cstdint>

using core::FormatSettings;
using core::Variant;

TEST(Variant, NullRules) {
    const Variant null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.toString(), "");
    EXPECT_THROW(null.toDouble(), core::Error);
    EXPECT_THROW(null.toInt64(), core::Error);
    EXPECT_THROW(null.toDateTime(), core::Error);
    // The message names both the source and the target type.
    try {
        null.toDouble();
    } catch (const core::Error& e) {
        EXPECT_STREQ(e.what(), "Could not convert variant of type (Null) into type (Double)");
    }
}

TEST(Variant, TextBecomesANumberUnderTheLocale) {
    const auto& ru = FormatSettings::ruRU();
    const auto& en = FormatSettings::enUS();
    EXPECT_EQ(Variant("12,5").toDouble(ru), 12.5);
    EXPECT_EQ(Variant("12.5").toDouble(ru), 12.5);  // the invariant form is understood too
    EXPECT_EQ(Variant(" 7 ").toInt64(en), 7);
    EXPECT_EQ(Variant("2,5").toInt64(ru), 2);        // halves to even
    EXPECT_THROW(Variant("12a").toDouble(ru), core::Error);
    EXPECT_THROW(Variant("").toDouble(ru), core::Error);
    // Four decimals fit exactly: 1234.5678 times 10000 is 12345678.
    EXPECT_EQ(Variant("1234,5678").toCurrency(ru).scaled(), 12345678);
}

TEST(Variant, NumbersBecomeText) {
    const auto& ru = FormatSettings::ruRU();
    EXPECT_EQ(Variant(0.1).toString(ru), "0,1");
    // The sum is really 0.30000000000000004; the text is rounded to fewer digits, so the noise
    // disappears.
    EXPECT_EQ(Variant(0.1 + 0.2).toString(ru), "0,3");
    // Sixteen integer digits switch to the exponent form, while the fifteen of the next case are
    // still written out.
    EXPECT_EQ(Variant(1e15).toString(ru), "1E15");
    EXPECT_EQ(Variant(123456789012345.0).toString(ru), "123456789012345");
    EXPECT_EQ(Variant(-0.00001).toString(ru), "-1E-5");
    EXPECT_EQ(Variant(0.0001).toString(ru), "0,0001");
    EXPECT_EQ(Variant(std::int64_t(-42)).toString(), "-42");
    EXPECT_EQ(Variant(core::Currency::fromDouble(5.25)).toString(ru), "5,25");
    EXPECT_EQ(Variant(true).toString(), "True");
}

TEST(Variant, DatesConvertBothWays) {
    const auto& ru = FormatSettings::ruRU();
    const auto d = core::DateTime::fromDate(2005, 2, 1);
    EXPECT_EQ(Variant(d).toString(ru), "01.02.2005");
    EXPECT_EQ(Variant("01.02.2005").toDateTime(ru), d);
    EXPECT_EQ(Variant("2/1/2005").toDateTime(FormatSettings::enUS()), d);
    // A number is read as days counted from 30 December 1899, and day 38384 is 1 February 2005.
    EXPECT_EQ(Variant(38384.0).toDateTime(), d);
    EXPECT_THROW(Variant("31.02.2005").toDateTime(ru), core::Error);
}

TEST(Variant, NumbersCompareByValueAcrossTypes) {
    EXPECT_EQ(Variant(2), Variant(2.0));
    EXPECT_EQ(Variant(core::Currency::fromInteger(2)), Variant(2));
    EXPECT_NE(Variant("2"), Variant(2));
    EXPECT_EQ(Variant(), Variant());
    EXPECT_NE(Variant(core::Currency::fromDouble(2.5)), Variant(2));
    // The two differ by a single ten-thousandth, so comparing must not round money to an integer.
    EXPECT_NE(Variant(2), Variant(core::Currency::fromDouble(2.0001)));
}

TEST(Variant, IdsBeyondTheRangeOfMoneyStillCompareExactly) {
    // Ids are 64-bit; scaled to money they would wrap, and 0 and 2^60 would then be equal.
    const std::int64_t big = std::int64_t(1) << 60;
    // 2^60 times 10000 is 625 times 2^64, which leaves 0 in 64 bits.
    EXPECT_NE(Variant(std::int64_t(0)), Variant(big));
    EXPECT_EQ(Variant(big), Variant(big));
    EXPECT_NE(Variant(big), Variant(core::Currency::fromScaled(0)));
    // Both sides hold the same raw 64-bit number, but the money is worth about 922 trillion, a
    // ten-thousandth of the integer.
    EXPECT_NE(Variant(core::Currency::fromScaled(INT64_MAX)), Variant(INT64_MAX));
    EXPECT_THROW(core::Currency::fromInteger(big), core::Error);
    EXPECT_THROW(Variant(big).toCurrency(), core::Error);
    // This is the largest whole amount that fits: INT64_MAX divided by 10000 is
    // 922337203685477.5807.
    EXPECT_EQ(core::Currency::fromInteger(922'337'203'685'477).scaled(),
              922'337'203'685'477 * core::Currency::kScale);
}

TEST(Variant, BooleansFromTextAndNumbers) {
    EXPECT_TRUE(Variant("True").toBool());
    EXPECT_FALSE(Variant("false").toBool());
    EXPECT_TRUE(Variant(-1).toBool());
    EXPECT_THROW(Variant("maybe").toBool(), core::Error);
}

TEST(Errors, UserBreakIsRecognised) {
    EXPECT_TRUE(core::isUserBreak(core::UserBreak()));
    EXPECT_FALSE(core::isUserBreak(std::runtime_error("x")));
    const core::InternalError e("TBaseForm.GetShema", "no session");
    // The place and the message are joined with a colon and a space.
    EXPECT_STREQ(e.what(), "TBaseForm.GetShema: no session");
    EXPECT_EQ(e.category(), core::ErrorCategory::Internal);
}
