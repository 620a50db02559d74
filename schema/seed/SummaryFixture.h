#pragma once

#include "schema/schema_export.h"

namespace db {
class Session;
}

namespace schema {

// The general reports' fixture, beside the seed (schema/seed/SummaryFixture.md holds its figures):
// firms 901 (client), 902 (consignee) and 903 (buyer, not in work), private persons 901 (the
// firm's id) and 904, three client groups 901 to 903 of both kinds, their cards 900001 to
// 900004, and their account movements, sales and postponed operations of February and March
// 2024 in money and two fuels, with a sale of a service no longer active. It goes beside the
// small seed, whose rows it leaves as they are (the large seed has clients of these numbers).
// Does not commit.
SCHEMA_EXPORT void seedSummaryFixture(db::Session& session);
// Its accounting reports' part (firm 921), seeded by seedSummaryFixture.
void seedSummaryAccountingFixture(db::Session& session);
// Firm 958: the card statements' purses, purse services and contracts.
void seedSummaryCardFixture(db::Session& session);

}  // namespace schema
