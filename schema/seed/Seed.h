#pragma once

#include "schema/schema_export.h"

#include "core/DateTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace db {
class Session;
}

namespace schema {

// The fixed clock of the seeded data: activity runs from the first day of the month two months
// before it up to it (two closed months and the current one).
SCHEMA_EXPORT core::DateTime seedClock();

// How much the seed generator makes. The same options always give the same rows.
struct SeedOptions {
    int firms = 9;               // clients that are firms (WHO 1)
    int persons = 4;             // clients that are private persons (WHO 0)
    int cardsPerClient = 4;
    std::int64_t transactions = 600;
    std::uint64_t randomSeed = 20240320;
    // Password of the seeded staff users (OPERATOR, FORCED, LOCKED); when empty each gets a
    // random password nobody knows.
    std::string userPassword;
    // The moment the activity leads up to: the fixed clock for tests and benchmarks; the demo
    // database takes the day it is made, so that the reports' default period has data.
    core::DateTime clock = seedClock();
    // A fleet firm besides (client firms + 1, "Автопарк"): this many cards, each with a money
    // purse and three in five with a fuel purse too, and `fleetTransactions` sales of its cards
    // in the middle month of the seed's three. None without fleetCards.
    int fleetCards = 0;
    std::int64_t fleetTransactions = 0;
    // On a database server: the seeded logins that are roles of the cluster already and no
    // logins of this installation are taken in only when this is set (else the seed is refused).
    bool takeExistingLogins = false;

    static SeedOptions small() { return {}; }
    // A million transactions for the benchmarks.
    static SeedOptions large() {
        SeedOptions o;
        o.firms = 1500;
        o.persons = 500;
        o.cardsPerClient = 10;
        o.transactions = 1'000'000;
        return o;
    }
    // The large seed with a fleet firm of 5,000 cards (about 8,000 purses) and 150,000 sales of
    // a month (February 2024 with the seed's clock).
    static SeedOptions largeWithFleet() {
        SeedOptions o = large();
        o.fleetCards = 5000;
        o.fleetTransactions = 150'000;
        return o;
    }
};

// Fills a freshly created schema: reference data, clients, cards and purses, transactions,
// account movements and payments, staff users, access groups and menus. Commits.
SCHEMA_EXPORT void seed(db::Session& session, const SeedOptions& options);
// The logins the seed makes (OPERATOR, ...).
SCHEMA_EXPORT std::vector<std::string> seededLogins();

// The modules' fixtures the demo database holds beside the small seed: the general reports' and
// the client reports', the service-fee tariffs' and sub-services', the client categories', the
// client price tariffs' content, the VAT invoice runs', the settings window's lists, the discount
// tariffs', the point-of-sale reports' and the archived month (their figures in
// schema/seed/*Fixture.md and ArchiveFixture.h). Commits.
SCHEMA_EXPORT void seedDemoFixtures(db::Session& session);

}  // namespace schema
