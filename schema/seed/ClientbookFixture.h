#pragma once

#include "schema/schema_export.h"

namespace db {
class Session;
}

namespace schema {

// The client reports' fixture: the general reports' fixture (SummaryFixture.md) and beside it
// what the client reports tell apart (schema/seed/ClientbookFixture.md holds its figures): cards
// issued in March 2024 with and without servicing, a blocked card and one of another issue, a
// card group, notices and temporary credits, a firm whose name holds an apostrophe, "/" and
// "..", a private person's contract data. Does not commit.
SCHEMA_EXPORT void seedClientbookFixture(db::Session& session);

}  // namespace schema
