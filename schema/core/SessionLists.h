#pragma once

// The session lists: the tables X$... of the schema with a SESSION_ID column, where routines
// keep what one session chose (clients, cards, package values) for its later calls. A list's
// rows live as long as their session: a closing session empties its lists, and a login empties
// the lists of the sessions that ended without closing.

#include "schema/schema_export.h"

#include <string>
#include <vector>

namespace db {
class Session;
}

namespace schema {

// The session lists of the schema as its catalogue names them (upper case, in name order).
SCHEMA_EXPORT std::vector<std::string> sessionListTables(db::Session& session);

// Part of the connect hook, once the session has its SESSION_ID: marks the session as living
// for as long as its connection is open, empties the lists of the sessions that hold no mark
// (without waiting for another session's open change: a later login does it then), and empties
// the session's own lists when it disconnects.
void openSessionLists(db::Session& session);

}  // namespace schema
