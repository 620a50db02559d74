// The firm-type part of the client lists' filters and the filter it joins.
#include "ServtariffRules.h"

#include <gtest/gtest.h>

namespace {

using servtariff::buildFirmTypeFilter;
using servtariff::clientListFilter;

// Both tests compare whole SQL strings, so the double space after OR counts. Ticked positions 0 to
// 2 become CLIENTTYPE alternatives, and `all` adds type 3. With `empty` false the part begins with
// " AND ". If nothing is ticked and `all` is false, the part is CLIENTTYPE = 123, so the condition
// is still there.
TEST(ServtariffRules, TheFirmTypePartToTheCharacter) {
    const struct {
        std::array<bool, 3> ticked;
        bool all, empty;
        const char* part;
    } cases[] = {
        {{true, false, false}, true, true, "( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 3))"},
        {{true, false, true}, false, false, " AND ( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 2))"},
        {{false, true, false}, false, true, "( (CLIENTTYPE = 1))"},
        {{false, false, false}, false, true, "(CLIENTTYPE = 123)"},
        {{false, false, false}, false, false, " AND (CLIENTTYPE = 123)"},
        {{false, false, false}, true, true, "( (CLIENTTYPE = 3))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(buildFirmTypeFilter(c.ticked, c.all, c.empty), c.part) << c.part;
}

// Status 0 asks for client_status = 1 and status 1 for client_status = 0. Status 1 also drops the
// firm types, even ticked ones. Status 2 has no status condition and adds type 3.
TEST(ServtariffRules, TheClientListFilterJoinsStatusWorkAndTypes) {
    const struct {
        int status;
        const char* inWork;
        std::array<bool, 3> ticked;
        const char* filter;
    } cases[] = {
        {0, "", {true, false, false}, "client_status = 1 AND ( (CLIENTTYPE = 0))"},
        {1, "", {true, false, false}, "client_status = 0"},
        {2, "", {true, false, false}, "( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 3))"},
        {0,
         "in_work = 1",
         {false, false, false},
         "client_status = 1 AND in_work = 1 AND (CLIENTTYPE = 123)"},
        {2,
         "in_work = 0",
         {false, true, false},
         "in_work = 0 AND ( (CLIENTTYPE = 1) OR  (CLIENTTYPE = 3))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientListFilter(c.status, c.inWork, c.ticked), c.filter) << c.filter;
}

}  // namespace
