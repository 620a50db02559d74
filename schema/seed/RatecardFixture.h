#pragma once

#include "schema/schema_export.h"

namespace db {
class Session;
}

namespace schema {

// The client price tariffs' content on the seed's tariff "Цены партнёров" (schema/seed/
// RatecardFixture.md holds its figures): a fixed price of one service at the section's point of
// sale and a discount on every other service. Does not commit.
SCHEMA_EXPORT void seedRatecardFixture(db::Session& session);

}  // namespace schema
