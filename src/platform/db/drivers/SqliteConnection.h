#pragma once

#include "db/Driver.h"

namespace db::drivers {

// The embedded server: the server is a folder, each schema a file "<SCHEMA>.db" in it, attached
// under the schema's name to an in-memory main database so that "SCHEMA.OBJECT" resolves as
// written and unqualified names find the schema's objects too. Accounts live in the schema's
// table DB_ACCOUNT (login, salted password hash, locked flag).
std::unique_ptr<Connection> openSqlite(const ConnectParams& params);

std::unique_ptr<Connection> createSqlite(const ConnectParams& params);
// An existing schema file opened without logging in, by whoever may write it.
std::unique_ptr<Connection> openSqliteAsOwner(const ConnectParams& params);

// The file that holds a schema on a server folder.
std::string sqliteSchemaFile(const std::string& server, const std::string& schema);

}  // namespace db::drivers
