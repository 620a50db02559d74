// The rules of the balance reports that need no database.
#include "StatRules.h"

#include <gtest/gtest.h>

namespace {

using metricsbook::ServiceTotals;

// Twenty services: the fourteen of the smallest identifiers stay, in identifier order, and the
// other six make one others row, unless every one of its sums is 0.
TEST(StatRules, TheTotalsKeepFourteenServicesAndSumTheOthers) {
    struct Row {
        const char* what;
        double restBalance;  // of each of the services 15 to 20
        double restAccount;
        bool others;
    };
    const Row rows[] = {{"the rest owes", -10, 0, true},
                        {"the rest sums to 0 in both", 0, 0, false},
                        {"only the accounts of the rest", 0, 2.5, true}};
    for (const Row& r : rows) {
        ServiceTotals totals;
        for (int id = 20; id >= 1; --id)  // met in any order
            totals.add(id, "S" + std::to_string(id), id <= 14 ? -id : r.restBalance,
                       id <= 14 ? 0 : r.restAccount, false);
        totals.add(3, "S3", -100, 0, false);  // found again by its identifier
        totals.reduce();
        ASSERT_EQ(totals.rows().size(), r.others ? 15u : 14u) << r.what;
        EXPECT_EQ(totals.rows()[0].id, 1);
        EXPECT_EQ(totals.rows()[2].balance, -103);
        EXPECT_EQ(totals.rows()[13].id, 14);
        if (r.others) {
            EXPECT_EQ(totals.rows()[14].id, ServiceTotals::kOthersId);
            EXPECT_EQ(totals.rows()[14].name, "Прочие");
            EXPECT_DOUBLE_EQ(totals.rows()[14].balance, 6 * r.restBalance);
            EXPECT_DOUBLE_EQ(totals.rows()[14].account, 6 * r.restAccount);
        }
    }
    // Found by name: two identifiers of one name make one row.
    ServiceTotals byName;
    byName.add(1, "Деньги", -5, 1, true);
    byName.add(7, "Деньги", -2, 1, true);
    ASSERT_EQ(byName.rows().size(), 1u);
    EXPECT_EQ(byName.rows()[0].balance, -7);
}

TEST(StatRules, TotalsAndDatedAmountsReadAsTheReportsWriteThem) {
    EXPECT_EQ(metricsbook::totalText(1500), "+1500");
    EXPECT_EQ(metricsbook::totalText(-1500), "-1500");
    EXPECT_EQ(metricsbook::totalText(0), "0");
    EXPECT_EQ(metricsbook::totalText(-250.5), "-250,5");
    struct Row {
        const char* text;
        const char* date;
        const char* amount;
    };
    const Row rows[] = {{"12.03.2011_0", "12.03.2011", ""},
                        {"12.03.2011_2500000", "12.03.2011", "250"},
                        {"12.03.2011_ 12345", "12.03.2011", "1,2345"},
                        {"_0", "", ""},
                        {"01.02.2011_-7500", "01.02.2011", "-0,75"}};
    for (const Row& r : rows) {
        const metricsbook::DateAndAmount split = metricsbook::splitDateAndAmount(r.text);
        EXPECT_EQ(split.date, r.date) << r.text;
        EXPECT_EQ(split.amount, r.amount) << r.text;
    }
}

// A group's sixteen services: the first fourteen met own the columns 1 to 14, the 15th and the
// 16th share column 15 as the others; a service met again adds to its own column.
TEST(StatRules, AGroupsFifteenthAndLaterServicesShareTheOthersColumn) {
    metricsbook::GroupServiceColumns group;
    for (int id = 16; id >= 1; --id) group.add(id, "S" + std::to_string(id), -id);
    group.add(16, "S16", -100);  // the first met, column 1
    group.add(2, "S2", -1000);   // the 15th met, in the others
    const auto& columns = group.columns();
    ASSERT_EQ(columns.size(), 15u);
    EXPECT_EQ(columns[0].id, 16);
    EXPECT_EQ(columns[0].balance, -116);
    EXPECT_EQ(columns[13].id, 3);
    EXPECT_EQ(columns[14].id, ServiceTotals::kOthersId);
    EXPECT_EQ(columns[14].name, "Прочие");
    EXPECT_EQ(columns[14].balance, -2 - 1 - 1000);
}

}  // namespace
