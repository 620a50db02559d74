/*
 * Runs a category package's routines against a seeded database and checks their return codes,
 * cursors and the rows they leave in tables and views. SetUp seeds through session_ and binds
 * pack_ to that same session, so the tests read with plain SQL what the package has just changed.
 * Expected numbers such as client ids, category ids and row totals come from the seeded data, so a
 * change to the seed has to be matched here.
 */
#include "StandInFixture.h"

#include "schema/seed/TieringFixture.h"

#include "core/DateTime.h"
#include "db/Component.h"
#include "db/Package.h"

#include <gtest/gtest.h>

namespace {

using core::DateTime;

// The fixture of schema/seed/TieringFixture.md.
class CategoryPack : public schematest::StandInTest {
protected:
    // The fatal-failure check is needed because a failed ASSERT in the base SetUp returns only
    // from that function; seeding would otherwise continue without a prepared session. The commit
    // is conditional because seeding may or may not leave a transaction open.
    void SetUp() override {
        StandInTest::SetUp();
        if (HasFatalFailure()) return;
        schema::seedTieringFixture(session_);
        if (session_.inTransaction()) session_.commit();
        pack_ = std::make_unique<db::Package>(&session_, nullptr, "Pack", "XXX.ZOLV_CATEGORY");
        db::setShemaComponent(*pack_, schematest::kSchema);
    }
    std::int64_t count(const std::string& sql) { return session_.scalar(sql).toInt64(); }
    // Keeps a pointer to the inherited session_. As a derived-class member it is destroyed before
    // the base's members.
    std::unique_ptr<db::Package> pack_;
};

TEST_F(CategoryPack, CheckCrossTellsWhichBoundMeetsAnotherRange) {
    struct Case {
        const char* what;
        double from;
        // A Variant rather than a double, so that an empty value can mean no upper limit.
        core::Variant to;
        // self is the category left out of the comparison, with -1 leaving out none. expected adds
        // 1 when the lower bound falls in another range and 10 when the upper one does: for 4000
        // to 20000, the first lies in the range ending at 4999.99 and the second in the unlimited
        // one from 10000, giving 11.
        std::int64_t self, expected;
    };
    const Case cases[] = {
        {"inside the gap", 5000, 9999.99, -1, 0},
        {"the lower bound on another's upper bound (closed)", 4999.99, 6000.0, -1, 1},
        {"the upper bound on another's lower bound (closed)", 6000, 10000.0, -1, 10},
        {"both bounds inside one range", 100, 200.0, -1, 11},
        {"the range holds another's", 4000, 20000.0, -1, 11},
        {"unlimited from the gap meets the unlimited top", 6000, core::Variant(), -1, 10},
        {"a category's own range is no clash", 1000, 4999.99, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pack_->execFunc("CHECK_CROSS", {c.from, c.to, c.self}).toInt64(), c.expected);
    }
}

TEST_F(CategoryPack, AFreeRangeListsTheGapOnly) {
    const db::RowSet gaps = pack_->execCursor("VALIDATE_RANGE_FREE", {}, "DATASET");
    ASSERT_EQ(gaps.size(), 1u);
    // Ranges are closed, so the gap starts 0.01 above 4999.99 and ends 0.01 below 10000.
    // CHECK_CROSS returns 0 for these same bounds.
    EXPECT_DOUBLE_EQ(gaps.value(0, "MIN_VAL").toDouble(), 5000);
    EXPECT_DOUBLE_EQ(gaps.value(0, "MAX_VAL").toDouble(), 9999.99);
}

// A run of 01.04.2023 measures March's cost for the clients whose re-attachment is allowed.
TEST_F(CategoryPack, AScheduleRunReattachesByTheValueOfThePeriodAndIsUndoneWhole) {
    const DateTime april = DateTime::fromDate(2023, 4, 1);
    EXPECT_EQ(pack_->execFunc("GET_CHECK_SCHEDULE", {DateTime::fromDate(2023, 2, 1)}).toInt64(), 1);
    EXPECT_EQ(pack_->execCursor("GET_CLIENTS", {DateTime::fromDate(2023, 1, 1)}).size(), 5u);
    const db::Params out = pack_->execProcEx("SCHEDULE", {{"P_DATE_OF", april}});
    EXPECT_EQ(out.byName("P_COUNT_CLIENT").value.toInt64(), 3);
    EXPECT_EQ(out.byName("P_NEW_COUNT_CLIENT").value.toInt64(), 2);
    struct Case {
        int client, who, category;
    };
    // These are the two clients counted in P_NEW_COUNT_CLIENT. WHO is 1 in CATEGORY_HISTORY here,
    // while the view and CLIENT_ATTACH are queried with 2. Excluding run 1 keeps an attachment of
    // the earlier run from satisfying the check.
    for (const Case& c : {Case{1, 1, 3}, Case{4, 1, 1}}) {
        SCOPED_TRACE(c.client);
        EXPECT_EQ(count("SELECT COUNT(*) FROM CATEGORY_HISTORY WHERE ID_CLIENT = " +
                        std::to_string(c.client) + " AND WHO = " + std::to_string(c.who) +
                        " AND ID_CATEGORY = " + std::to_string(c.category) +
                        " AND ID IN (SELECT ID_HISTORY FROM ZC_HISTORY WHERE ID_RUN IS NOT NULL "
                        "AND ID_RUN <> 1)"),
                  1);
    }
    // A second run for the same date is refused. This must come before DEL_SCHEDULE, which removes
    // the run that blocks it.
    EXPECT_THROW(pack_->execProcEx("SCHEDULE", {{"P_DATE_OF", april}}), db::DatabaseError);
    // The last run goes with the attachments it made; the earlier run stays.
    pack_->execProc("DEL_SCHEDULE");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CATEGORY_RUN"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CATEGORY_HISTORY"), 7);
}

TEST_F(CategoryPack, AutoAttachmentTurnsBetweenAllowedAndForbidden) {
    struct Case {
        int client, who;  // the windows' kind
        std::int64_t after;
    };
    // P_CTGR_ATTACH is 0 in each call, yet client 1 ends at 2 and the others at 1, so the outcome
    // depends on the client's stored state.
    for (const Case& c : {Case{1, 2, 2}, Case{2, 2, 1}, Case{3, 2, 1}, Case{5, 2, 1}}) {
        SCOPED_TRACE(c.client);
        pack_->execProcEx("CLIENT_ATTACH", {{"P_CLIENT_ID", std::int64_t(c.client)},
                                            {"P_WHO", std::int64_t(c.who)},
                                            {"P_CTGR_ATTACH", std::int64_t(0)}});
        // count() returns the first value of any query, here the attachment state itself rather
        // than a number of rows.
        EXPECT_EQ(count("SELECT CATEGORY_ATTACH FROM V_ZOLV_LINK_CLN_CTGR_HISTORY WHERE "
                        "CLIENT_ID = " +
                        std::to_string(c.client) + " AND WHO = 2"),
                  c.after);
    }
}

TEST_F(CategoryPack, TheClientsListShowsTheCurrentAndThePlannedCategory) {
    const db::RowSet rows = session_.fetch(
        "SELECT CLIENT_ID, WHO, CATEGORY_ID, CATEGORY_ATTACH, NEXT_CATEGORY_ID FROM "
        "V_ZOLV_LINK_CLN_CTGR_HISTORY WHERE CLIENT_ID IN (1, 3, 5) ORDER BY CLIENT_ID, WHO",
        {});
    // Fatal, since the checks below index rows by position, which ORDER BY keeps stable.
    ASSERT_EQ(rows.size(), 5u);  // firm 1, person 1, firm 3, person 3, firm 5
    EXPECT_EQ(rows.value(0, "WHO").toInt64(), 2);
    EXPECT_EQ(rows.value(0, "CATEGORY_ID").toInt64(), 2);
    EXPECT_EQ(rows.value(1, "WHO").toInt64(), 3);
    EXPECT_EQ(rows.value(1, "CATEGORY_ID").toInt64(), 1);
    EXPECT_EQ(rows.value(2, "CATEGORY_ID").toInt64(), 1);
    EXPECT_EQ(rows.value(2, "NEXT_CATEGORY_ID").toInt64(), 3);
    EXPECT_EQ(rows.value(4, "CATEGORY_ID").toInt64(), 0) << "no attachment: category 0";
    // DEL_CATEGORY answers in three ways: nonzero for a category in use, 0 for category 5, and an
    // exception for category 0, which the view shows for clients without an attachment.
    EXPECT_EQ(pack_->execFunc("DEL_CATEGORY", {std::int64_t(2)}).toInt64(), 2)
        << "a category with clients stays";
    EXPECT_EQ(pack_->execFunc("DEL_CATEGORY", {std::int64_t(5)}).toInt64(), 0);
    EXPECT_THROW(pack_->execFunc("DEL_CATEGORY", {std::int64_t(0)}), db::DatabaseError);
}

}  // namespace
