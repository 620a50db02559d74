/*
 * Checks the date type that stores a moment as a day number with the time as a fraction, from
 * building and splitting dates to month arithmetic, weekdays and ISO text. Many tests build a
 * value from calendar parts, then read back its serial or its parts. Serials before day zero get
 * special attention, because their fraction still counts forward from midnight.
 */
#include "core/DateTime.h"
#include "core/Error.h"

#include <gtest/gtest.h>

using core::CalendarDate;
using core::DateTime;

TEST(DateTime, SerialsAgreeWithSpreadsheetAndStoredDayNumbers) {
    struct Case { int y, m, d; double serial; };
    // Day 0 is 1899-12-30, which makes 1900-03-01 day 61. There is no 29 February 1900, and
    // building that date is refused further down.
    const Case cases[] = {
        {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2}, {1900, 3, 1, 61},
        {2000, 2, 29, 36585}, {2024, 2, 29, 45351}, {9999, 12, 31, 2958465}, {1899, 12, 29, -1},
        {1, 1, 1, -693593},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.y << "-" << c.m << "-" << c.d);
        const DateTime d = DateTime::fromDate(c.y, c.m, c.d);
        EXPECT_EQ(d.serial(), c.serial);
        EXPECT_EQ(d.date(), (CalendarDate{c.y, c.m, c.d}));
    }
}

TEST(DateTime, NegativeSerialKeepsTimeAsPositiveFraction) {
    // The whole part gives the day and the size of the fraction the time: -1.25 is day -1 at
    // 06:00, not a quarter of a day before it.
    const DateTime d(-1.25);
    EXPECT_EQ(d.date(), (CalendarDate{1899, 12, 29}));
    EXPECT_EQ(d.time().hour, 6);
    EXPECT_EQ(DateTime::fromDateTime(1899, 12, 29, 6, 0, 0).serial(), -1.25);
    // Adding to the raw serial would give -0.25; the day has to move while the time stays at
    // 06:00.
    EXPECT_EQ(d.addDays(1).serial(), 0.25);
}

TEST(DateTime, TimeRoundsToTheMillisecondWithoutLosingADay) {
    // 86,399,999.6 ms rounds to 86,400,000, a whole day, so the carry must reach the date as well:
    // 29 February becomes 1 March at hour 0.
    const DateTime almostMidnight(45351.0 + 86'399'999.6 / 86'400'000.0);
    EXPECT_EQ(almostMidnight.date(), (CalendarDate{2024, 3, 1}));
    EXPECT_EQ(almostMidnight.time().hour, 0);
    const DateTime t = DateTime::fromDateTime(2024, 5, 17, 23, 59, 59, 999);
    EXPECT_EQ(t.time().msec, 999);
    EXPECT_EQ(t.toIso(), "2024-05-17T23:59:59.999");
}

TEST(DateTime, InvalidDatesAreRefused) {
    EXPECT_FALSE(DateTime::tryFromDate(2023, 2, 29));
    EXPECT_FALSE(DateTime::tryFromDate(2024, 13, 1));
    EXPECT_FALSE(DateTime::tryFromDateTime(2024, 1, 1, 24, 0, 0));
    EXPECT_THROW(DateTime::fromDate(1900, 2, 29), core::Error);
}

TEST(DateTime, MonthsClampToTheLastDay) {
    EXPECT_EQ(DateTime::fromDate(2024, 1, 31).addMonths(1).date(), (CalendarDate{2024, 2, 29}));
    // Thirteen months back from March 2024 is February 2023, which has only 28 days.
    EXPECT_EQ(DateTime::fromDate(2024, 3, 31).addMonths(-13).date(), (CalendarDate{2023, 2, 28}));
    EXPECT_EQ(DateTime::fromDate(2024, 12, 15).addMonths(1).date(), (CalendarDate{2025, 1, 15}));
}

TEST(DateTime, DayOfWeekAndIso) {
    EXPECT_EQ(DateTime::fromDate(1899, 12, 30).dayOfWeek(), 7);  // Saturday
    EXPECT_EQ(DateTime::fromDate(2024, 5, 19).dayOfWeek(), 1);   // Sunday
    // This day has serial -2, and C++ leaves a negative remainder for it, so the weekday needs
    // bringing back into 1 to 7.
    EXPECT_EQ(DateTime::fromDate(1899, 12, 28).dayOfWeek(), 5);  // Thursday
    EXPECT_EQ(DateTime::fromIso("2024-02-29")->serial(), 45351);
    EXPECT_EQ(DateTime::fromIso("2024-02-29 12:00")->serial(), 45351.5);
    EXPECT_FALSE(DateTime::fromIso("2024-02-30"));
    EXPECT_FALSE(DateTime::fromIso("29.02.2024"));
    EXPECT_EQ(DateTime::fromUnixSeconds(0).date(), (CalendarDate{1970, 1, 1}));
}
