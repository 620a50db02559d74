/*
 * Checks which period a report starts with and how dialog flags are packed into one field tag.
 * GetDefaultPeriod makes a whole month from a kind and a moment; GetReportPeriod takes the saved
 * period when its settings allow it and otherwise begins where that default does. The current
 * moment is passed in, so the results don't depend on the clock. Tags from MakeDialogFieldTag are
 * read back with the offers functions, so the two sides must change together.
 */
#include "framework/DialogFieldTag.h"
#include "framework/ReportPeriod.h"

#include <gtest/gtest.h>

namespace {

using core::DateTime;

TEST(DefaultPeriod, PreviousOrCurrentMonth) {
    auto march = DateTime::fromDateTime(2024, 3, 17, 10, 30, 0);
    auto previous = framework::GetDefaultPeriod(0, march);
    EXPECT_EQ(previous.begin, DateTime::fromDate(2024, 2, 1));
    // The end is the last millisecond of the month, not the start of the next; 2024 is a leap
    // year, hence the 29th.
    EXPECT_EQ(previous.end, DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999));
    auto current = framework::GetDefaultPeriod(1, march);
    EXPECT_EQ(current.begin, DateTime::fromDate(2024, 3, 1));
    EXPECT_EQ(current.end, DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
    // Any other kind counts as 0; January goes back into the previous year.
    auto january = framework::GetDefaultPeriod(7, DateTime::fromDate(2025, 1, 1));
    EXPECT_EQ(january.begin, DateTime::fromDate(2024, 12, 1));
}

TEST(ReportPeriod, SavedPeriodOnlyWhenAskedAndComplete) {
    auto today = DateTime::fromDateTime(2024, 3, 17, 9, 0, 0);
    auto start = DateTime::fromDate(2024, 1, 5);
    auto end = DateTime::fromDate(2024, 1, 9);
    auto byDefault = framework::GetDefaultPeriod(0, today).begin;
    // Fields a row doesn't name keep their defaults. The closing counts by its day alone: 18:00
    // today is accepted although it is only 9:00. An end of 0.0 means nothing was saved, so the
    // default applies even with a closing today.
    struct Case {
        const char* name;
        framework::ReportPeriodSettings s;
        DateTime begin;
    } cases[] = {
        {"debug, last period", {.debugCan = true, .debugApply = true, .lastPeriod = true,
                                .savedStart = start, .savedEnd = end}, start},
        {"debug, nothing saved", {.debugCan = true, .debugApply = true, .lastPeriod = true}, byDefault},
        {"debug, no last period", {.debugCan = true, .debugApply = true, .savedStart = start,
                                   .savedEnd = end}, byDefault},
        {"closed today", {.currentDay = true, .savedStart = start, .savedEnd = end,
                          .savedClosing = DateTime::fromDateTime(2024, 3, 17, 18, 0, 0)}, start},
        {"closed yesterday", {.currentDay = true, .savedStart = start, .savedEnd = end,
                              .savedClosing = DateTime::fromDate(2024, 3, 16)}, byDefault},
        {"end never saved", {.currentDay = true, .savedStart = start, .savedEnd = DateTime(0.0),
                             .savedClosing = today}, byDefault},
    };
    for (const auto& c : cases) {
        // A begin of 5 January shows that the saved period was taken, 1 February that the default
        // was.
        EXPECT_EQ(framework::GetReportPeriod(c.s, today).begin, c.begin) << c.name;
    }
}

TEST(DialogFieldTag, FlagsGiveTagsTheDialogsRead) {
    using namespace framework;
    EXPECT_EQ(MakeDialogFieldTag(0), 0);
    // kDialogNone overrides the flags beside it, giving the same 0 as no flags.
    EXPECT_EQ(MakeDialogFieldTag(kDialogNone | kDialogFind), 0);
    EXPECT_EQ(MakeDialogFieldTag(kDialogFilter | kDialogSort | kDialogFind), 255);
    // Leaving out the sort flag clears the bit worth 2: 255 becomes 253.
    EXPECT_EQ(MakeDialogFieldTag(kDialogFilter | kDialogFind), 253);
    struct Case {
        unsigned flags;
        bool filter, sort, find;
    } cases[] = {{kDialogFilter, true, false, false}, {kDialogSort, false, true, false},
                 {kDialogFind, false, false, true},   {kDialogFilter | kDialogSort, true, true, false},
                 {kDialogSort | kDialogFind, false, true, true}, {0, false, false, false}};
    // The rows cover the flag combinations whose tags of 255 and 253 aren't already checked by
    // value above.
    for (const auto& c : cases) {
        int tag = MakeDialogFieldTag(c.flags);
        EXPECT_EQ(offersFilter(tag), c.filter) << tag;
        EXPECT_EQ(offersSort(tag), c.sort) << tag;
        EXPECT_EQ(offersFind(tag), c.find) << tag;
    }
}

}  // namespace
