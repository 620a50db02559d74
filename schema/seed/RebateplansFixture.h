#pragma once

#include "schema/schema_export.h"

namespace db {
class Session;
}

namespace schema {

// The discount tariffs' fixture beside the seed (its figures: schema/seed/RebateplansFixture.md):
// tariffs with and without a volume scale, a cancellation copy, a scale with a gap and an
// unlimited last interval, scales divided by services (one without services), sections with
// points of sale, groups and issuers, content rows of every kind and sign, minimum prices,
// clients and groups of both kinds active and not, time corrections of the four kinds (one
// with every weekday), one linked to a tariff and one to a section. Does not commit.
SCHEMA_EXPORT void seedRebateplansFixture(db::Session& session);

// The postponed top-ups' fixture (RebateplansFixture.md, "Postponed top-ups"): three firms with
// money, none and less than none (one with a contract holding "/"), their cards with discounts
// of December 2023 at own and foreign points of sale, formed fully, partly, beyond the due, and
// not. Does not commit.
SCHEMA_EXPORT void seedRebateplansTopUps(db::Session& session);

// The tariff turnover's additions (RebateplansFixture.md, "Tariff turnover"): a fixed-price
// transaction, transactions of a client of tariff 901 not active and of a client not of it, money,
// a tariff description on two lines, and two points of sale of one name at different issuers.
// Does not commit.
SCHEMA_EXPORT void seedRebateplansTurnover(db::Session& session);

}  // namespace schema
