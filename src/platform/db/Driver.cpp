/*
 * Routes each request to the PostgreSQL or the SQLite driver by the server string alone. What
 * isPostgresServer does not accept goes to SQLite, so the functions that open or create a
 * connection must keep the same test to agree on the server. schemaFileOf uses it too, since only
 * SQLite has a file to name.
 */
#include "db/Driver.h"

#include "core/TextUtils.h"
#include "db/DatabaseError.h"
#include "db/RowSet.h"
#include "db/SqlNames.h"
#include "drivers/PgConnection.h"
#include "drivers/SqliteConnection.h"

#include <filesystem>

namespace db {

std::vector<Column> Connection::describe(const std::string& sql) {
    // Prepares without calling step(), so the columns are known and no row is fetched.
    auto statement = prepare(sql);
    std::vector<Column> columns;
    for (int i = 0, n = statement->columnCount(); i < n; ++i)
        columns.push_back(statement->column(i));
    return columns;
}

std::string schemaFileOf(const ConnectParams& params) {
    if (drivers::isPostgresServer(params.server) || params.server.empty()) return {};
    // The schema is upper-cased, so "main" and "MAIN" name the same file.
    return std::filesystem::absolute(
               drivers::sqliteSchemaFile(params.server, core::upperCase(params.schema)))
        .string();
}

std::unique_ptr<Connection> openConnection(const ConnectParams& params) {
    if (drivers::isPostgresServer(params.server)) return drivers::openPostgres(params);
    return drivers::openSqlite(params);
}

std::unique_ptr<Connection> createSchemaConnection(const ConnectParams& params) {
    if (drivers::isPostgresServer(params.server)) return drivers::createPostgres(params);
    return drivers::createSqlite(params);
}

std::unique_ptr<Connection> openSchemaAsOwner(const ConnectParams& params) {
    if (drivers::isPostgresServer(params.server)) return drivers::openPostgresAsOwner(params);
    return drivers::openSqliteAsOwner(params);
}

}  // namespace db
