/*
 * Checks the price calculation of the database package directly, with no window involved. SetUp
 * stores one tariff whose periods, sections and rules overlap on purpose, and price() sends one
 * question to GET_PRICE and returns its result. The table of cases then walks the choice from
 * period to section to rule, including the places where nothing matches and the terminal's own
 * price comes back. A last test leaves that terminal price out and expects a database error.
 */
#include "StandInFixture.h"

#include "core/DateTime.h"
#include "db/Component.h"
#include "db/Package.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using core::DateTime;

// Tariff 100 "Клиенты А":
//   period 100 from 01.01.2024 to 01.07.2024
//     section 100 holds the point (2,1,1) and the issuer 3; its rules:
//       (2,1,1) service 1   FP  50.00
//       (2,1,1) service 2   DL  99        (deleted)
//       (2,1,1) otherwise   P  -10
//       otherwise service 1 C   -1.50
//       0,0,0   service 5   C -100
//       otherwise otherwise CL   0
//     section 101 holds the issuer 2; its rule: otherwise service 3  P 5
//   period 101 from 01.07.2024 (no finish)
//     section 102 holds the point (2,1,1); its rule: otherwise otherwise  C 2
class ClientPrice : public schematest::StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        if (HasFatalFailure()) return;
        const DateTime jan = DateTime::fromDate(2024, 1, 1), jul = DateTime::fromDate(2024, 7, 1);
        session_.execute("INSERT INTO PL_PRICE_LIST (ID, NAME) VALUES (100, 'Клиенты А')");
        // No finish date is stored: the first period ends where the second starts, which the cases
        // test one second before July 1 and at its first moment.
        session_.execute(
            "INSERT INTO PL_PERIOD (ID, ID_PRICE_LIST, START_DATE) VALUES (100, 100, :A), "
            "(101, 100, :B)",
            {{"A", jan}, {"B", jul}});
        // Rows go in from the outside inwards: sections, then the points and issuers they hold,
        // then the rules that name the sections.
        for (const char* sql :
             {"INSERT INTO PL_SECTION (ID, ID_PERIOD, NAME) VALUES (100, 100, 'Свои'), "
              "(101, 100, 'Эмитент 2'), (102, 101, 'Лето')",
              "INSERT INTO PL_SECTION_POS (ID_SECTION, ID_EMITENT, ID_FILIAL, ID_POS) VALUES "
              "(100, 2, 1, 1), (102, 2, 1, 1)",
              "INSERT INTO PL_SECTION_ISSUER (ID_SECTION, ID_EMITENT) VALUES (100, 3), (101, 2)",
              "INSERT INTO PL_RULE (ID, ID_SECTION, ID_SERVICE, ID_EMITENT, ID_FILIAL, ID_POS, "
              "TYPE_VAL, VALUE) VALUES "
              "(100, 100, 1, 2, 1, 1, 'FP', 50), (101, 100, 2, 2, 1, 1, 'DL', 99), "
              "(102, 100, NULL, 2, 1, 1, 'P', -10), (103, 100, 1, NULL, NULL, NULL, 'C', -1.5), "
              "(104, 100, 5, 0, 0, 0, 'C', -100), "
              "(105, 100, NULL, NULL, NULL, NULL, 'CL', 0), "
              "(106, 101, 3, NULL, NULL, NULL, 'P', 5), "
              "(107, 102, NULL, NULL, NULL, NULL, 'C', 2)"})
            session_.execute(sql);
        if (session_.inTransaction()) session_.commit();
    }

    // Returns the price for one point, service and moment; the point is the triple of issuer,
    // branch and pos, and terminal is the price the rules start from. The schema is set on the
    // package before the procedure is called.
    double price(DateTime when, int issuer, int branch, int pos, int service, double terminal) {
        db::Package pack(&session_, nullptr, "Pack", "XXX.OC_PLIST_PACK");
        db::setShemaComponent(pack, schematest::kSchema);
        return pack
            .execProcEx("GET_PRICE", {{"P_ID_PRICE_LIST", std::int64_t(100)},
                                      {"P_DATEOF", when},
                                      {"P_ID_POS_EMITENT", std::int64_t(issuer)},
                                      {"P_ID_POS_FILIAL", std::int64_t(branch)},
                                      {"P_ID_POS", std::int64_t(pos)},
                                      {"P_ID_SERVICE", std::int64_t(service)},
                                      {"P_POS_PRICE", terminal}})
            .byName("RESULT")
            .value.toDouble();
    }
};

// Point (2,1,1) belongs to section 100 by itself and to section 101 through issuer 2. Its own
// entry wins: service 3 gives 42.42 by the -10 percent rule, not the 49.49 that section 101 would
// give.
TEST_F(ClientPrice, ThePeriodTheSectionAndTheMostSpecificRuleGiveThePrice) {
    const DateTime march = DateTime::fromDate(2024, 3, 1);
    struct Case {
        const char* what;
        DateTime when;
        int issuer, branch, pos, service;
        double terminal, expected;
    };
    // C adds a signed amount, 47.13 - 1.50 = 45.63, and P a signed percentage, 47.13 * 1.05 =
    // 49.4865, rounded to 49.49. An amount of -100 would go below zero and stops at 0. The last
    // two rows land exactly on half a kopeck, 0.30 * 1.05 = 0.315 and 0.05 * 0.9 = 0.045, where
    // binary fractions could tip the rounding down; 0.32 and 0.05 are required.
    const Case cases[] = {
        {"the point's own rule for the service", march, 2, 1, 1, 1, 47.13, 50.00},
        {"a deleted rule is passed over for the point's other-services rule", march, 2, 1, 1, 2,
         47.13, 42.42},
        {"the point's rule for every other service", march, 2, 1, 1, 3, 47.13, 42.42},
        {"a point by its issuer: every other place, the service", march, 3, 1, 7, 1, 47.13, 45.63},
        {"no discount", march, 3, 1, 7, 4, 47.13, 47.13},
        {"0,0,0 is every other place; a discount above the price gives 0", march, 3, 1, 7, 5, 47.13,
         0.00},
        {"the issuer's section when the point is in none", march, 2, 1, 5, 3, 47.13, 49.49},
        {"a section without a rule for the service", march, 2, 1, 5, 1, 47.13, 47.13},
        {"a point in no section", march, 9, 1, 1, 1, 47.13, 47.13},
        {"before the first period", DateTime::fromDateTime(2023, 12, 31, 23, 59, 59), 2, 1, 1, 1,
         47.13, 47.13},
        {"the last moment of the first period", DateTime::fromDateTime(2024, 6, 30, 23, 59, 59), 2,
         1, 1, 1, 47.13, 50.00},
        {"the open last period from its first moment", DateTime::fromDate(2024, 7, 1), 2, 1, 1, 1,
         47.13, 49.13},
        {"a half kopeck as written goes away from zero", march, 2, 1, 5, 3, 0.30, 0.32},
        {"a discount's half kopeck too", march, 2, 1, 1, 3, 0.05, 0.05},
    };
    for (const Case& c : cases) {
        // Names the failing row, since the assertion is shared by the whole table.
        SCOPED_TRACE(c.what);
        // The comparison allows a difference of a few last bits at most, so the rounding to
        // kopecks has to come from the package; an unrounded 42.417 would fail.
        EXPECT_DOUBLE_EQ(price(c.when, c.issuer, c.branch, c.pos, c.service, c.terminal),
                         c.expected);
    }
}

TEST_F(ClientPrice, AMissingTerminalPriceIsRefused) {
    // The package is called directly because price() always sends P_POS_PRICE.
    db::Package pack(&session_, nullptr, "Pack", "XXX.OC_PLIST_PACK");
    db::setShemaComponent(pack, schematest::kSchema);
    // These are the first table row's point, service and date, for which a fixed price of 50
    // exists. The error therefore comes from the absent terminal price, even where the answer
    // would not depend on it.
    EXPECT_THROW(pack.execProcEx("GET_PRICE", {{"P_ID_PRICE_LIST", std::int64_t(100)},
                                               {"P_DATEOF", DateTime::fromDate(2024, 3, 1)},
                                               {"P_ID_POS_EMITENT", std::int64_t(2)},
                                               {"P_ID_POS_FILIAL", std::int64_t(1)},
                                               {"P_ID_POS", std::int64_t(1)},
                                               {"P_ID_SERVICE", std::int64_t(1)}}),
                 db::DatabaseError);
}

}  // namespace
