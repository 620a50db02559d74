#include "db/Driver.h"

#include "core/TextUtils.h"
#include "db/DatabaseError.h"
#include "db/SqlNames.h"
#include "drivers/SqliteConnection.h"

#include <filesystem>

namespace db {

namespace {

bool isNetworkServer(const std::string& server) {
    return server.starts_with("postgresql://") || server.starts_with("postgres://") ||
           server.find("host=") != std::string::npos;
}

}  // namespace

std::string schemaFileOf(const ConnectParams& params) {
    if (isNetworkServer(params.server) || params.server.empty()) return {};
    return std::filesystem::absolute(
               drivers::sqliteSchemaFile(params.server, core::upperCase(params.schema)))
        .string();
}

std::unique_ptr<Connection> openConnection(const ConnectParams& params) {
    const std::string& server = params.server;
    if (isNetworkServer(server))
        throw DatabaseError(ora::kServerNotFound,
                            "The PostgreSQL driver is not part of this build",
                            "connect to \"" + server + "\"");
    return drivers::openSqlite(params);
}

std::unique_ptr<Connection> createSchemaConnection(const ConnectParams& params) {
    return drivers::createSqlite(params);
}

}  // namespace db
