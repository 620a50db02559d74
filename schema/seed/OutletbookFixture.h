#pragma once

#include "schema/schema_export.h"

namespace db {
class Session;
}

namespace schema {

// The point-of-sale reports' rows of the demo database (schema/seed/OutletbookFixture.md holds
// its figures): at АЗС №1 (issuer 1, branch 1, point of sale 1, terminal 100) in February 2024
// the money top-ups and a debit of firm 970's two cards, a postponed top-up carried out there,
// the point of sale's price history and the issuers locked on its terminal. Does not commit.
SCHEMA_EXPORT void seedOutletbookFixture(db::Session& session);

}  // namespace schema
