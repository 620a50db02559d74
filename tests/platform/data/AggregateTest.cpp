/*
 * Checks aggregates that a MemTable keeps over groups of rows. A group is the set of rows that
 * share the first N fields of a named index with the current row, N being the level, so moving the
 * cursor changes which group value() reports. An aggregate without an index covers the whole
 * table. The fixture fills five turnover rows, and the tests then move, change, filter and empty
 * them.
 */
#include "TestTables.h"

#include "data/Aggregate.h"
#include "data/MemTable.h"

#include "core/Error.h"

#include <gtest/gtest.h>

using data::AggregateDef;
using data::AggregateKind;
using data::FieldType;
using data::MemTable;

namespace {

// Turnover rows: CLIENT, POS, AMOUNT (float), SUM (currency), QTY (integer)
class Turnover : public ::testing::Test {
protected:
    // Client 1 has amounts 10, null and 2.5, client 2 has 5 and 1. The nulls in AMOUNT and QTY are
    // there to show that they are skipped rather than counted as zero.
    void SetUp() override {
        t.addFieldDef({"CLIENT", FieldType::Integer});
        t.addFieldDef({"POS", FieldType::String, 10});
        t.addFieldDef({"AMOUNT", FieldType::Float});
        t.addFieldDef({"SUM", FieldType::Currency});
        t.addFieldDef({"QTY", FieldType::Integer});
        t.addIndex({"BY_CLIENT_POS", "CLIENT;POS"});
        t.open();
        t.appendRecord({1, "A", 10.0, 1.5, 1});
        t.appendRecord({2, "A", 5.0, 2, 2});
        t.appendRecord({1, "B", core::Variant(), 3, 3});
        t.appendRecord({1, "A", 2.5, 0.25, 4});
        t.appendRecord({2, "B", 1.0, 1, core::Variant()});
    }
    MemTable t;
};

}  // namespace

TEST_F(Turnover, ValuesPerGroupingLevel) {
    // The references are used after further aggregates have been added, so adding one must not
    // move those already there.
    auto& total = t.addAggregate({"TOTAL", AggregateKind::Sum, "AMOUNT"});
    auto& perClient = t.addAggregate({"CLIENT_SUM", AggregateKind::Sum, "AMOUNT", "BY_CLIENT_POS", 1});
    auto& perPos = t.addAggregate(AggregateDef::parse("POS_SUM", "sum(SUM)", "BY_CLIENT_POS", 2));
    auto& count = t.addAggregate({"N", AggregateKind::Count, "AMOUNT", "BY_CLIENT_POS", 1});
    auto& rows = t.addAggregate(AggregateDef::parse("ROWS", "COUNT(*)", "BY_CLIENT_POS", 1));
    auto& minQ = t.addAggregate({"MINQ", AggregateKind::Min, "QTY", "BY_CLIENT_POS", 1});
    auto& maxP = t.addAggregate({"MAXP", AggregateKind::Max, "POS"});
    auto& avg = t.addAggregate({"AVG", AggregateKind::Avg, "AMOUNT", "BY_CLIENT_POS", 1});
    struct Expect {
        double client, pos;
        std::int64_t n, rows, minq;
        double avg;
    };
    // The same values whether or not the aggregate's index is the active one.
    for (const char* index : {"", "BY_CLIENT_POS"}) {
        // An empty name makes no index active; the groups must still come from BY_CLIENT_POS.
        t.setIndexName(index);
        ASSERT_TRUE(t.locate("CLIENT;POS", {1, "A"}));
        EXPECT_EQ(total.value(), core::Variant(18.5));
        EXPECT_EQ(perClient.value(), core::Variant(12.5)) << index;
        // Client 1 with position A has sums 1.5 and 0.25, together 1.75, or 17500 ten-thousandths.
        EXPECT_EQ(perPos.value(), core::Variant(core::Currency::fromScaled(17500)));
        EXPECT_EQ(count.value(), core::Variant(2));  // the null amount is left out
        EXPECT_EQ(rows.value(), core::Variant(3));
        EXPECT_EQ(minQ.value(), core::Variant(1));
        // The divisor is the count of non-null amounts: 12.5 / 2, not 12.5 / 3.
        EXPECT_EQ(avg.value(), core::Variant(6.25));
        EXPECT_EQ(maxP.value(), core::Variant("B"));
        ASSERT_TRUE(t.locate("CLIENT;POS", {2, "B"}));
        EXPECT_EQ(perClient.value(), core::Variant(6.0));
        EXPECT_EQ(perPos.value(), core::Variant(core::Currency::fromInteger(1)));
        // Client 2 has quantities 2 and null, and the null doesn't win as the minimum.
        EXPECT_EQ(minQ.value(), core::Variant(2));
    }
}

TEST_F(Turnover, AggregatesFollowChangesAndFilters) {
    t.setIndexName("BY_CLIENT_POS");
    auto& perClient = t.addAggregate({"C", AggregateKind::Sum, "QTY", "BY_CLIENT_POS", 1});
    t.first();  // client 1
    // Quantities of client 1: 1 + 3 + 4.
    EXPECT_EQ(perClient.value(), core::Variant(8));
    t.appendRecord({1, "C", 0.0, 0, 10});
    // The cursor stands on the appended row, which also belongs to client 1, so the sum gains 10.
    EXPECT_EQ(perClient.value(), core::Variant(18));
    t.edit();
    t.fieldByName("QTY").setValue(20);
    t.post();
    EXPECT_EQ(perClient.value(), core::Variant(28));
    t.deleteRecord();
    // The deleted row was the last of client 1, so the cursor has moved on to client 2 and must be
    // brought back.
    t.first();
    EXPECT_EQ(perClient.value(), core::Variant(8));
    t.setFilter("POS='A'");
    t.setFiltered(true);
    // Only the rows with position A remain for client 1: 1 + 4.
    EXPECT_EQ(perClient.value(), core::Variant(5));
}

TEST_F(Turnover, NoValueStates) {
    auto& sum = t.addAggregate({"S", AggregateKind::Sum, "AMOUNT", "BY_CLIENT_POS", 2});
    auto& cnt = t.addAggregate({"C", AggregateKind::Count, "AMOUNT", "BY_CLIENT_POS", 2});
    auto& bad = t.addAggregate({"B", AggregateKind::Sum, "AMOUNT", "NO_SUCH_INDEX", 1});
    // The index has two fields, so a level of 3 can't form a group.
    auto& deep = t.addAggregate({"D", AggregateKind::Sum, "AMOUNT", "BY_CLIENT_POS", 3});
    ASSERT_TRUE(t.locate("CLIENT;POS", {1, "B"}));
    EXPECT_FALSE(sum.hasValue());  // the only amount of the group is null
    EXPECT_EQ(cnt.value(), core::Variant(0));
    EXPECT_FALSE(bad.hasValue());
    EXPECT_FALSE(deep.hasValue());
    sum.setActive(false);
    // This group has amounts that aren't null, so only the inactive state can explain the missing
    // value.
    ASSERT_TRUE(t.locate("CLIENT;POS", {1, "A"}));
    EXPECT_FALSE(sum.hasValue());
    sum.setActive(true);
    EXPECT_TRUE(sum.hasValue());
    t.emptyDataSet();
    EXPECT_FALSE(cnt.hasValue());  // an empty group: no value, not 0
    t.close();
    EXPECT_FALSE(sum.hasValue());
    // Refused in turn: an unknown function, a star where a field is needed, and a missing bracket.
    EXPECT_THROW(AggregateDef::parse("X", "MEDIAN(A)"), core::Error);
    EXPECT_THROW(AggregateDef::parse("X", "SUM(*)"), core::Error);
    EXPECT_THROW(AggregateDef::parse("X", "SUM(A"), core::Error);
}
