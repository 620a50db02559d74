#include "TestServer.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

// The lane of the test program (its generated source, tess_add_test).
extern const int tessTestPostgresLane;

namespace testserver {
namespace {

// The program's own cluster: scripts/with-postgres gives the first in TESS_TEST_POSTGRES and
// the others in TESS_TEST_POSTGRES_<lane>.
std::string cluster() {
    const std::string variable = tessTestPostgresLane == 0
                                     ? "TESS_TEST_POSTGRES"
                                     : "TESS_TEST_POSTGRES_" + std::to_string(tessTestPostgresLane);
    const char* url = std::getenv(variable.c_str());
    return url ? url : "";
}

// The cluster's connection string with another database.
std::string withDatabase(const std::string& url, const std::string& database) {
    const std::size_t authority = url.find("://");
    const std::size_t slash = url.find('/', authority == std::string::npos ? 0 : authority + 3);
    if (authority == std::string::npos || slash == std::string::npos)
        throw std::runtime_error("TESS_TEST_POSTGRES must be a postgresql:// address");
    const std::size_t query = url.find('?', slash);
    return url.substr(0, slash + 1) + database +
           (query == std::string::npos ? "" : url.substr(query));
}

std::string databaseName(const std::filesystem::path& folder) {
    std::string name = "tess_";
    for (char c : folder.filename().string())
        name += std::isalnum(static_cast<unsigned char>(c))
                    ? char(std::tolower(static_cast<unsigned char>(c)))
                    : '_';
    return name.substr(0, 60);
}

std::string databaseOf(const std::string& server) {
    const std::size_t authority = server.find("://");
    const std::size_t slash = server.find('/', authority + 3);
    const std::size_t query = server.find('?', slash);
    return server.substr(slash + 1,
                         query == std::string::npos ? std::string::npos : query - slash - 1);
}

void superuser(const std::string& sql, const std::string& database = {}) {
    const std::string url = database.empty() ? cluster() : withDatabase(cluster(), database);
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(url.c_str()), &PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string("test cluster: ") + PQerrorMessage(conn.get()));
    PQsetNoticeProcessor(
        conn.get(), [](void*, const char*) {}, nullptr);
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn.get(), sql.c_str()), &PQclear);
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        throw std::runtime_error(sql + ": " + PQresultErrorMessage(r.get()));
}

}  // namespace

bool onPostgres() {
    const char* backend = std::getenv("TESS_TEST_BACKEND");
    return backend && std::strcmp(backend, "postgresql") == 0;
}

std::string unavailable() {
    if (onPostgres() && cluster().empty())
        return "no PostgreSQL test cluster (run through scripts/with-postgres)";
    return {};
}

std::string freshServer(const std::filesystem::path& folder) {
    if (!onPostgres()) {
        std::filesystem::remove_all(folder);
        return folder.string();
    }
    const std::string name = databaseName(folder);
    superuser("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    superuser("CREATE DATABASE " + name + " TEMPLATE template0 STRATEGY FILE_COPY");
    return withDatabase(cluster(), name);
}

std::string copyServer(const std::string& from, const std::filesystem::path& folder,
                       const std::string& schema) {
    if (!onPostgres()) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(std::filesystem::path(from) / (schema + ".db"),
                                   folder / (schema + ".db"));
        return folder.string();
    }
    const std::string name = databaseName(folder);
    superuser("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    superuser("CREATE DATABASE " + name + " TEMPLATE " + databaseOf(from) + " STRATEGY FILE_COPY");
    return withDatabase(cluster(), name);
}

void removeServer(const std::string& server) {
    if (!onPostgres()) {
        std::filesystem::remove_all(server);
        return;
    }
    superuser("DROP DATABASE IF EXISTS " + databaseOf(server) + " WITH (FORCE)");
}

std::string missingServer(const std::string& server) {
    if (!onPostgres()) return server + "/missing";
    return withDatabase(cluster(), "tess_no_such_database");
}

std::string unreachableServer(const std::string& server) {
    if (!onPostgres()) {
        for (const auto& entry : std::filesystem::directory_iterator(server))
            if (entry.is_regular_file()) return entry.path().string();
        return server;
    }
    return "postgresql:///postgres?host=" +
           (std::filesystem::temp_directory_path() / "tess-no-server").string();
}

void superuserIn(const std::string& server, const std::string& sql) {
    superuser(sql, databaseOf(server));
}

std::string runAs(const std::string& server, const std::string& login, const std::string& password,
                  const std::string& schema, const std::string& sql, std::string* value) {
    const std::string options = "-c search_path=" + schema;
    const char* keys[] = {"dbname", "user", "password", "options", nullptr};
    const char* values[] = {server.c_str(), login.c_str(), password.c_str(), options.c_str(),
                            nullptr};
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdbParams(keys, values, 1),
                                                      &PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) return PQerrorMessage(conn.get());
    PQsetNoticeProcessor(
        conn.get(), [](void*, const char*) {}, nullptr);
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn.get(), sql.c_str()), &PQclear);
    const auto status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        return PQresultErrorMessage(r.get());
    if (value) *value = PQntuples(r.get()) > 0 ? PQgetvalue(r.get(), 0, 0) : "";
    return {};
}

void resetLogin(const std::string& login, const std::string& password, bool locked) {
    if (!onPostgres()) return;
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(cluster().c_str()), &PQfinish);
    char* verifier =
        PQencryptPasswordConn(conn.get(), password.c_str(), login.c_str(), "scram-sha-256");
    if (!verifier)
        throw std::runtime_error(std::string("test cluster: ") + PQerrorMessage(conn.get()));
    std::string sql = "ALTER ROLE \"" + login + "\" " + (locked ? "NOLOGIN" : "LOGIN") +
                      " PASSWORD '" + verifier + "'";
    PQfreemem(verifier);
    superuser(sql);
}

void dropLogin(const std::string& login) {
    if (!onPostgres()) return;
    superuser("DROP ROLE IF EXISTS \"" + login + "\"");
}

}  // namespace testserver
