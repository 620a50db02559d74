#include "db/Driver.h"

#include "db/DatabaseError.h"
#include "drivers/SqliteConnection.h"

namespace db {

std::unique_ptr<Connection> openConnection(const ConnectParams& params) {
    const std::string& server = params.server;
    if (server.starts_with("postgresql://") || server.starts_with("postgres://") ||
        server.find("host=") != std::string::npos)
        throw DatabaseError(ora::kServerNotFound,
                            "The PostgreSQL driver is not part of this build",
                            "connect to \"" + server + "\"");
    return drivers::openSqlite(params);
}

std::unique_ptr<Connection> createSchemaConnection(const ConnectParams& params) {
    return drivers::createSqlite(params);
}

}  // namespace db
