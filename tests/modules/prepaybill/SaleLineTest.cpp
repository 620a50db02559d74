// The figures of a sale line and the reading of the sale line dialog's number fields.

#include "SaleLine.h"

#include "core/FormatSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace prepaybill;
using Mode = SaleLineMode;

// The figures stand in the order quantity, price, amount, discount in per cent, amount with
// discount. For 50 at 82.95 the amount is 4147.50, and 2 % off leaves 4064.55; from 4064.55 the
// way back is / 0.98 and then / 50. A given amount is kept even when the rounded price does not
// multiply back to it: 100 for 3 gives 33.33, not an amount of 99.99.
TEST(SaleLine, TheGivenFigureDecidesTheOthersToTheKopeck) {
    const struct {
        const char* name;
        Mode mode;
        SaleLine given, computed;
    } cases[] = {
        {"price", Mode::Price, {10, 52.3, 0, 0, 0}, {10, 52.3, 523, 0, 523}},
        {"price less 2 %", Mode::Price, {50, 82.95, 0, 2, 0}, {50, 82.95, 4147.5, 2, 4064.55}},
        {"discount above 100 counts as 100",
         Mode::Discount,
         {2, 10, 0, 150, 7},
         {2, 10, 20, 100, 0}},
        {"amount", Mode::Amount, {3, 0, 100, 0, 0}, {3, 33.33, 100, 0, 100}},
        // Half a kopeck goes away from zero: 12.345 is 12.35, 5.025 is 5.03.
        {"a price of half a kopeck",
         Mode::Amount,
         {10, 0, 123.45, 0, 0},
         {10, 12.35, 123.45, 0, 123.45}},
        {"half a kopeck after the discount",
         Mode::Price,
         {1, 10.05, 0, 50, 0},
         {1, 10.05, 10.05, 50, 5.03}},
        {"amount without quantity keeps the price",
         Mode::Amount,
         {0, 7.5, 100, 10, 0},
         {0, 7.5, 100, 10, 90}},
        {"amount with discount",
         Mode::AmountWithDiscount,
         {50, 0, 0, 2, 4064.55},
         {50, 82.95, 4147.5, 2, 4064.55}},
        {"amount with discount at 100 % divides by nothing",
         Mode::AmountWithDiscount,
         {5, 3, 15, 100, 0},
         {5, 3, 15, 100, 0}},
        {"amount with discount without quantity keeps the price",
         Mode::AmountWithDiscount,
         {0, 4, 0, 0, 99.99},
         {0, 4, 99.99, 0, 99.99}},
    };
    for (const auto& c : cases) EXPECT_EQ(CalcLine(c.mode, c.given), c.computed) << c.name;
}

TEST(SaleLine, ANumberFieldReadsEmptyAsZeroAndRefusesOtherText) {
    // Both separators are set here, so the readings do not hang on the defaults.
    core::FormatSettings ru;
    ru.decimalSeparator = ",";
    ru.thousandSeparator = "\xC2\xA0";
    EXPECT_EQ(fieldNumber("", ru), 0.0);
    EXPECT_EQ(fieldNumber("  ", ru), 0.0);
    EXPECT_EQ(fieldNumber("12,5", ru), 12.5);
    EXPECT_EQ(fieldNumber(" 3 ", ru), 3.0);
    // Refused text gives a false result, distinct from the 0.0 of an empty field. A second decimal
    // comma or a letter after a valid number refuses the whole text; the leading part is not
    // taken.
    for (const char* bad : {"abc", "1,2,3", "12x"}) EXPECT_FALSE(fieldNumber(bad, ru)) << bad;
}

}  // namespace
