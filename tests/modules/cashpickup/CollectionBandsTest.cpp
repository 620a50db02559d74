// The collection-time bands on their own: which band a last collection falls in at each
// boundary, the limits' check with its corrections, the open-ended date texts and the list
// conditions with their bound date-times.
#include "CollectionBands.h"

#include <gtest/gtest.h>

namespace {

using cashpickup::Limits;
using core::DateTime;

// With this fixed moment, 12 hours ago is midnight of the same day and 24 hours ago is noon of
// 19.03.2024.
const DateTime kNow = DateTime::fromDateTime(2024, 3, 20, 12, 0, 0);

// A limit belongs to the more recent band: exactly 12 hours gives band 1, and one second more
// gives band 2.
TEST(CollectionBands, EachBoundaryFallsInItsBand) {
    struct Case {
        Limits limits;
        std::optional<DateTime> last;
        int band;
    };
    const Limits usual;  // 12 / 12 to 24 / 24
    // The first band ends at 6 hours and the second begins at 12, so an age of 9 hours fits
    // neither and gives 0, while exactly 6 hours is still band 1.
    const Limits gap{6, 12, 24, 24};
    const Case cases[] = {
        {usual, DateTime::fromDateTime(2024, 3, 20, 11, 0, 0), 1},
        {usual, DateTime::fromDateTime(2024, 3, 20, 0, 0, 0), 1},     // exactly 12 h ago
        {usual, DateTime::fromDateTime(2024, 3, 19, 23, 59, 59), 2},  // a second more
        {usual, DateTime::fromDateTime(2024, 3, 19, 12, 0, 0), 2},    // exactly 24 h ago
        {usual, DateTime::fromDateTime(2024, 3, 19, 11, 59, 59), 3},
        {usual, std::nullopt, 3},  // never collected
        {usual, DateTime::fromDateTime(1900, 1, 1, 0, 0, 1), 3},
        {gap, DateTime::fromDateTime(2024, 3, 20, 3, 0, 0), 0},  // 9 h ago: in the gap
        {gap, DateTime::fromDateTime(2024, 3, 20, 6, 0, 0), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cashpickup::bandOf(c.last, kNow, c.limits), c.band)
            << (c.last ? c.last->toIso() : "never");
}

// Equal neighbouring limits pass, even four zeros. A limit that begins too early is raised to the
// one before it: in 10/8/20/30 the 8 becomes 10, and in 1/2/20/10 the last 10 becomes 20. A
// reversed second interval, 20 to 10, is reported but left as typed.
TEST(CollectionBands, TheLimitsCheckStopsAtTheFirstFaultWithItsCorrection) {
    using F = cashpickup::LimitFault;
    struct Case {
        Limits typed;
        F fault;
        Limits after;
    };
    const Case cases[] = {
        {{12, 12, 24, 24}, F::None, {12, 12, 24, 24}},
        {{0, 0, 0, 0}, F::None, {0, 0, 0, 0}},
        {{10, 8, 20, 30}, F::SecondBeginsBeforeFirstEnds, {10, 10, 20, 30}},
        {{1, 20, 10, 30}, F::SecondInterval, {1, 20, 10, 30}},  // nothing corrected
        {{1, 2, 20, 10}, F::ThirdBeginsBeforeSecondEnds, {1, 2, 20, 20}},
        // The first fault only: the third limit is left for the next check.
        {{10, 8, 20, 5}, F::SecondBeginsBeforeFirstEnds, {10, 10, 20, 5}},
    };
    for (const Case& c : cases) {
        // The check writes its correction into its argument, so it gets a copy and the table's row
        // stays as typed.
        Limits l = c.typed;
        EXPECT_EQ(cashpickup::checkLimits(l), c.fault) << c.typed.first << "/" << c.typed.third;
        // All four limits are compared, so a change to a limit that should have been left alone
        // fails too.
        EXPECT_EQ(std::tie(l.first, l.secondFrom, l.secondTo, l.third),
                  std::tie(c.after.first, c.after.secondFrom, c.after.secondTo, c.after.third));
    }
}

TEST(CollectionBands, OpenEndsReadAsUnlimited) {
    // Midnight of 01.01.3000 and the date value 1.0 stand for an open end; one second past the
    // former is printed as an ordinary date-time.
    EXPECT_EQ(cashpickup::limitText(DateTime::fromDate(3000, 1, 1)), "Не ограничено");
    EXPECT_EQ(cashpickup::limitText(DateTime(1.0)), "Не ограничено");
    EXPECT_EQ(cashpickup::limitText(DateTime::fromDateTime(3000, 1, 1, 0, 0, 1)),
              "01.01.3000 00:00:01");
    EXPECT_EQ(cashpickup::limitText(kNow), "20.03.2024 12:00:00");
}

// Each choice's condition, its bounds bound as date-times counted back from the server time.
TEST(CollectionBands, ConditionsBindTheirBoundsAsDateTimes) {
    using C = cashpickup::CollectionChoice;
    cashpickup::UserFilter period;
    // The page decides which fields count: page 0 uses begin and end as they are, page 1 uses from
    // and to as spans before the server time.
    period.page = 0;
    period.begin = DateTime::fromDate(2024, 3, 1);
    period.end = DateTime::fromDate(2024, 3, 2);
    cashpickup::UserFilter interval;
    interval.page = 1;
    // The larger span gives the earlier bound: 12:00 less 5 hours is 07:00, and less 1 hour is
    // 11:00.
    interval.from = DateTime::fromTime(5, 0, 0);
    interval.to = DateTime::fromTime(1, 0, 0);
    cashpickup::UserFilter unknown;
    // Page 2 gives an empty condition and no binds, the same result as the choice All.
    unknown.page = 2;
    struct Case {
        C choice;
        cashpickup::UserFilter user;
        const char* condition;
        std::vector<DateTime> bounds;
    };
    // The lower bound is inclusive and the upper exclusive, so a collection at exactly 00:00 on
    // 20.03 is listed in band 1 and not in band 2, in agreement with bandOf. Band 3 needs the IS
    // NULL part because a comparison with NULL is not true, and terminals never collected would
    // drop out.
    const Case cases[] = {
        {C::Band1,
         {},
         "V.DATE_LAST_INCAS >= :INKAS_FROM",
         {DateTime::fromDateTime(2024, 3, 20, 0, 0, 0)}},
        {C::Band2,
         {},
         "V.DATE_LAST_INCAS >= :INKAS_FROM AND V.DATE_LAST_INCAS < :INKAS_TO",
         {DateTime::fromDateTime(2024, 3, 19, 12, 0, 0),
          DateTime::fromDateTime(2024, 3, 20, 0, 0, 0)}},
        {C::Band3,
         {},
         "(V.DATE_LAST_INCAS < :INKAS_TO OR V.DATE_LAST_INCAS IS NULL)",
         {DateTime::fromDateTime(2024, 3, 19, 12, 0, 0)}},
        {C::UserDefined,
         period,
         "V.DATE_LAST_INCAS >= :INKAS_FROM AND V.DATE_LAST_INCAS < :INKAS_TO",
         {period.begin, period.end}},
        {C::UserDefined,
         interval,
         "V.DATE_LAST_INCAS >= :INKAS_FROM AND V.DATE_LAST_INCAS < :INKAS_TO",
         {DateTime::fromDateTime(2024, 3, 20, 7, 0, 0),
          DateTime::fromDateTime(2024, 3, 20, 11, 0, 0)}},
        {C::UserDefined, unknown, "", {}},
        {C::All, {}, "", {}},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, so the count below covers this condition's binds alone.
        cashpickup::Binds binds;
        EXPECT_EQ(cashpickup::collectionCondition(c.choice, kNow, Limits{}, c.user, binds),
                  c.condition);
        // Must stop the test on a mismatch, since the loop indexes the expected bounds by the
        // position in binds.
        ASSERT_EQ(binds.size(), c.bounds.size()) << c.condition;
        for (std::size_t i = 0; i < binds.size(); ++i) {
            const DateTime* bound = binds[i].second.get<DateTime>();
            // Checked before the pointer is read on the next line; a bound of another type, such
            // as text, is a failure even if it shows the same moment.
            ASSERT_TRUE(bound) << binds[i].first << " is bound as a date-time";
            EXPECT_EQ(bound->toIso(), c.bounds[i].toIso()) << binds[i].first;
        }
    }
}

}  // namespace
