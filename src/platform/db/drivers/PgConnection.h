#pragma once

#include "db/Driver.h"

namespace db::drivers {

// The database server: a PostgreSQL connection string ("postgresql://host:port/database",
// a socket folder as "?host=/run/x", or "host=... dbname=..."), the schema a PostgreSQL schema
// of that database (unquoted, so "TESSARON5.V_ACCESS" resolves as written and the schema is
// first on the search path). Logins are the server's roles; the schema's roles are
// "<SCHEMA>$USERS" (every login of the schema is a member; it holds the rights on the tables)
// and "<SCHEMA>$VIEWS" (reads views only; outside query texts run under it).
bool isPostgresServer(const std::string& server);
std::unique_ptr<Connection> openPostgres(const ConnectParams& params);
// Connects as the connection string's own user (the owner of the database), creates the
// schema and its roles; the connection's search path is the new schema.
std::unique_ptr<Connection> createPostgres(const ConnectParams& params);
// Connects as the connection string's own user to a schema that exists (its owner changes it).
std::unique_ptr<Connection> openPostgresAsOwner(const ConnectParams& params);

}  // namespace db::drivers
