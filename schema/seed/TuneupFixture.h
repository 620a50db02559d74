#pragma once

#include "schema/schema_export.h"

namespace db {
class Session;
}

namespace schema {

// The settings window's lists beside the seed (its rows and what PARAM_PACK returns over them:
// schema/seed/TuneupFixture.md): change types passed on and not, point-of-sale groups unloaded
// and not (one without a firm, one with a note), services with goods codes that are numbers.
// Does not commit.
SCHEMA_EXPORT void seedTuneupFixture(db::Session& session);

}  // namespace schema
