/*
 * Checks the functions that turn the client choice, the ticked firm types and the work state into
 * dataset filter texts, with no window or database involved. Results are compared character by
 * character, double spaces included. The last test chains calls as successive ticks would, handing
 * the returned firm-type text back so that the next call can find and replace it.
 */
#include "ClientFilters.h"

#include <gtest/gtest.h>

namespace {

using grantsmgr::ClientChoice;
using grantsmgr::FirmTypes;

// The flags stand in the order of CLTYPEFILTER 0, 1 and 2, so kConsigneeBuyer yields the types 1
// and 2.
constexpr FirmTypes kNone{false, false, false};
constexpr FirmTypes kClient{true, false, false};
constexpr FirmTypes kConsigneeBuyer{false, true, true};
constexpr FirmTypes kAll3{true, true, true};

// The firm-type filter: the ticked types in their order, private persons always with "every
// client", the type that matches nothing when none is ticked, " AND " when appended to a
// filter that is there.
TEST(ClientFilters, FirmTypeFilterTexts) {
    struct Case {
        FirmTypes ticked;
        ClientChoice choice;
        // Decides only whether the result starts with " AND "; its own text is not repeated there.
        // Spaces alone count as no filter.
        const char* datasetFilter;
        const char* expected;
    };
    const Case cases[] = {
        {kClient, ClientChoice::All, "", "( (CLTYPEFILTER = 0) OR  (CLTYPEFILTER = 3))"},
        {kClient, ClientChoice::Firms, "", "( (CLTYPEFILTER = 0))"},
        {kConsigneeBuyer, ClientChoice::Firms, "WHO = 2",
         " AND ( (CLTYPEFILTER = 1) OR  (CLTYPEFILTER = 2))"},
        {kAll3, ClientChoice::All, "",
         "( (CLTYPEFILTER = 0) OR  (CLTYPEFILTER = 1) OR  (CLTYPEFILTER = 2) OR  (CLTYPEFILTER = "
         "3))"},
        {kNone, ClientChoice::All, "", "( (CLTYPEFILTER = 3))"},
        {kNone, ClientChoice::Firms, "", "(CLTYPEFILTER = 123)"},
        {kNone, ClientChoice::Firms, "WHO = 2", " AND (CLTYPEFILTER = 123)"},
        {kNone, ClientChoice::Firms, "   ", "(CLTYPEFILTER = 123)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(grantsmgr::BuildFirmTypeFilter(c.ticked, c.choice, c.datasetFilter), c.expected);
    }
}

// State 0 asks for IN_WORK = 1, state 1 for IN_WORK = 0, and 2 sets no condition. The same choice
// is written as CLIENTTYPE for links and WHO for clients.
TEST(ClientFilters, StateAndChoiceFilters) {
    struct Case {
        ClientChoice choice;
        int state;
        const char* links;
        const char* clients;
    };
    const Case cases[] = {
        {ClientChoice::All, 2, "", ""},
        {ClientChoice::All, 0, "IN_WORK = 1", "IN_WORK = 1"},
        {ClientChoice::Firms, 2, "CLIENTTYPE = 2", "WHO = 2"},
        {ClientChoice::Firms, 1, "CLIENTTYPE = 2 AND IN_WORK = 0", "WHO = 2 AND IN_WORK = 0"},
        {ClientChoice::Persons, 0, "CLIENTTYPE = 3 AND IN_WORK = 1", "WHO = 3 AND IN_WORK = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.links);
        const grantsmgr::ClientKindFilters f = grantsmgr::kindFilters(c.choice, c.state);
        EXPECT_EQ(f.links, c.links);
        EXPECT_EQ(f.clients, c.clients);
    }
    // These are dataset filter expressions, not SQL, where comparing with NULL by = or <> would
    // match no row.
    EXPECT_EQ(grantsmgr::staffStateFilter(0), "DATA_UVOLNENIYA = NULL");
    EXPECT_EQ(grantsmgr::staffStateFilter(1), "DATA_UVOLNENIYA <> NULL");
    EXPECT_EQ(grantsmgr::staffStateFilter(2), "");
}

// A ticked box replaces the firm-type text the filter carried, and nothing else of it; with
// private persons chosen the filter gets none.
TEST(ClientFilters, FirmTypeTextIsReplacedInPlace) {
    auto first = grantsmgr::withFirmType("WHO = 2", "", kClient, ClientChoice::Firms);
    EXPECT_EQ(first.filter, "WHO = 2 AND ( (CLTYPEFILTER = 0))");
    // Passing first.firmType lets the old text be cut out; "WHO = 2" in front of it survives.
    auto second = grantsmgr::withFirmType(first.filter, first.firmType, kNone, ClientChoice::Firms);
    EXPECT_EQ(second.filter, "WHO = 2 AND (CLTYPEFILTER = 123)");
    auto persons = grantsmgr::withFirmType("WHO = 3", "", kAll3, ClientChoice::Persons);
    EXPECT_EQ(persons.filter, "WHO = 3");
}

}  // namespace
