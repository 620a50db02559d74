// The report-wide turnover by service: summed by name, ordered by id as text, folded to 14
// services and "others".
#include "ServiceTotals.h"

#include <gtest/gtest.h>

namespace summarybook {
namespace {

// `count` services "S<id>" with ids 10, 11, ... (their texts sort as their numbers), each with
// the quantity `amount` and the sums 100, 10, 90.
ServiceTotals services(int count, double amount = 1) {
    ServiceTotals totals;
    for (int i = count - 1; i >= 0; --i)
        totals.add({std::to_string(10 + i), "S" + std::to_string(10 + i), {amount, 100, 10, 90}});
    return totals;
}

TEST(SummaryServiceTotals, FoldsPastFourteenServicesIntoOthers) {
    struct Case {
        const char* name;
        ServiceTotals totals;
        std::size_t rows;
        const char* last;  // the last row's id
        double othersAmount, othersSum;
    };
    ServiceTotals zeroQuantity = services(14);
    zeroQuantity.add({"90", "Z90", {5, 50, 0, 50}});
    zeroQuantity.add({"91", "Z91", {-5, 0, 0, 0}});
    ServiceTotals allZero = services(14);
    allZero.add({"90", "Z90", {0, 0, 0, 0}});
    const Case cases[] = {
        {"3 services stay", services(3), 3, "12", 0, 0},
        {"14 services stay", services(14), 14, "23", 0, 0},
        {"the 15th is others", services(15), 15, "-999999999", 1, 90},
        {"20 services: 6 in others", services(20), 15, "-999999999", 6, 540},
        {"others whose quantities sum to 0 keep their money", zeroQuantity, 15, "-999999999", 0,
         50},
        {"others of nothing at all go", allZero, 14, "23", 0, 0},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        c.totals.fold("-999999999", "Прочие");
        const auto& rows = c.totals.rows();
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows.front().id, "10");
        EXPECT_EQ(rows.back().id, c.last);
        if (rows.back().id == "-999999999") {
            EXPECT_EQ(rows.back().name, "Прочие");
            EXPECT_DOUBLE_EQ(rows.back().sums[0], c.othersAmount);
            EXPECT_DOUBLE_EQ(rows.back().sums[3], c.othersSum);
        }
    }
}

TEST(SummaryServiceTotals, SumsByNameOrIdInTheOrderOfTheIdsAsText) {
    for (const auto key : {ServiceTotals::Key::Name, ServiceTotals::Key::Id}) {
        const bool byName = key == ServiceTotals::Key::Name;
        SCOPED_TRACE(byName ? "by name" : "by id");
        ServiceTotals totals(key);
        totals.add({"2", "АИ-92", {20, 1000, 30, 970}});
        totals.add({"10", "Газ", {1, 10, 0, 10}});
        totals.add({"2", "АИ-92", {15, 750, 0, 750}});
        // A fixed-price sale is its own service by name, the same by id.
        totals.add({"2", "АИ-92 (ФЦ)", {5, 250, 0, 250}});
        const auto& rows = totals.rows();
        ASSERT_EQ(rows.size(), byName ? 3u : 2u);
        EXPECT_EQ(rows[0].id, "10");
        EXPECT_EQ(rows[1].name, "АИ-92");
        EXPECT_EQ(rows[1].sums, byName ? (std::vector<double>{35, 1750, 30, 1720})
                                       : (std::vector<double>{40, 2000, 30, 1970}));
        if (byName) {
            EXPECT_EQ(rows[2].name, "АИ-92 (ФЦ)");
        }
    }
}

}  // namespace
}  // namespace summarybook
