#pragma once

#include "schema/schema_export.h"

namespace db {
class Session;
}

namespace schema {

// The service-fee tariffs' fixture beside the seed (its figures: schema/seed/ServtariffFixture.md):
// tariffs with services, a tariff without any, assignments active, inactive and ending inside
// the year, excluded services (one client taking only a free service), months written off with
// and without invoices and one partly invoiced, paid and unpaid invoices, a cancelled write-off
// and a service used by write-offs only. Does not commit.
SCHEMA_EXPORT void seedServtariffFixture(db::Session& session);

// The sub-services' fixture (the same file of figures): prices of the seed's sub-services of
// services 9 and 10 (one left without) and goods checks of March and April 2024 whose lines
// match them by price or not. Does not commit.
SCHEMA_EXPORT void seedChildoffersFixture(db::Session& session);

}  // namespace schema
