#pragma once

#include "schema/schema_export.h"

namespace db {
class Session;
}

namespace schema {

// The client categories' fixture, beside the small seed (schema/seed/TieringFixture.md holds
// its figures): categories 0 to 5 with a gap between two ranges, an unlimited top, one for own
// needs and an empty one; the seed's firms 1 to 4 and person 1 attached with their history, in
// every state of automatic re-attachment, one with a planned next category; a schedule run of
// 01.02.2023, the settings, and sales of March 2023 that make a run of 01.04.2023 re-attach
// known clients. Does not commit.
SCHEMA_EXPORT void seedTieringFixture(db::Session& session);

}  // namespace schema
