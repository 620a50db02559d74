#include "TestServer.h"
#include "SharedServer.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

// The lane of the test program (its generated source, tess_add_test).
extern const int tessTestPostgresLane;

namespace testserver {
namespace {

// The lane of the running case: the one ctest gives its group of cases (tess_add_test), else
// the program's own.
int lane() {
    const char* given = std::getenv("TESS_TEST_POSTGRES_LANE");
    if (!given || !*given) return tessTestPostgresLane;
    char* end = nullptr;
    const long value = std::strtol(given, &end, 10);
    if (*end != '\0' || value < 0 || value > 1000)
        throw std::runtime_error(std::string("TESS_TEST_POSTGRES_LANE is not a lane: ") + given);
    return int(value);
}

// The lane's cluster: scripts/with-postgres gives the first in TESS_TEST_POSTGRES and the others
// in TESS_TEST_POSTGRES_<lane>.
std::string cluster() {
    const int at = lane();
    const std::string variable =
        at == 0 ? "TESS_TEST_POSTGRES" : "TESS_TEST_POSTGRES_" + std::to_string(at);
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

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Rows = std::vector<std::vector<std::string>>;

Connection superuserConnection(const std::string& database = {}) {
    const std::string url = database.empty() ? cluster() : withDatabase(cluster(), database);
    Connection conn(PQconnectdb(url.c_str()), &PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string("test cluster: ") + PQerrorMessage(conn.get()));
    PQsetNoticeProcessor(
        conn.get(), [](void*, const char*) {}, nullptr);
    return conn;
}

// Runs `sql` with text parameters; the rows of its result.
Rows query(PGconn* conn, const std::string& sql, const std::vector<std::string>& parameters = {}) {
    std::vector<const char*> values;
    for (const std::string& p : parameters) values.push_back(p.c_str());
    std::unique_ptr<PGresult, decltype(&PQclear)> r(
        PQexecParams(conn, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr,
                     nullptr, 0),
        &PQclear);
    const auto status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(sql + ": " + PQresultErrorMessage(r.get()));
    Rows rows(PQntuples(r.get()));
    for (int row = 0; row < PQntuples(r.get()); ++row)
        for (int column = 0; column < PQnfields(r.get()); ++column)
            rows[row].push_back(PQgetvalue(r.get(), row, column));
    return rows;
}

// Runs `sql`, one or more statements.
void execute(PGconn* conn, const std::string& sql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn, sql.c_str()), &PQclear);
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        throw std::runtime_error(sql + ": " + PQresultErrorMessage(r.get()));
}

// The superuser's connection to the cluster, opened once for the program: every test makes,
// copies and drops its server through it, and a connection each would start a server process
// each time. One caller at a time.
template <class Work>
auto withCluster(Work work) {
    static std::mutex mutex;
    static Connection conn(nullptr, &PQfinish);
    static std::string openedTo;
    std::lock_guard lock(mutex);
    const std::string url = cluster();
    if (!conn || openedTo != url || PQstatus(conn.get()) != CONNECTION_OK) {
        conn = superuserConnection();
        openedTo = url;
    }
    return work(conn.get());
}

void superuser(const std::string& sql, const std::string& database = {}) {
    if (database.empty())
        withCluster([&](PGconn* conn) { execute(conn, sql); });
    else
        execute(superuserConnection(database).get(), sql);
}

std::string quotedIdentifier(PGconn* conn, const std::string& name) {
    std::unique_ptr<char, decltype(&PQfreemem)> quoted(
        PQescapeIdentifier(conn, name.c_str(), name.size()), &PQfreemem);
    if (!quoted) throw std::runtime_error(std::string("test cluster: ") + PQerrorMessage(conn));
    return quoted.get();
}

std::string quotedLiteral(PGconn* conn, const std::string& text) {
    std::unique_ptr<char, decltype(&PQfreemem)> quoted(
        PQescapeLiteral(conn, text.c_str(), text.size()), &PQfreemem);
    if (!quoted) throw std::runtime_error(std::string("test cluster: ") + PQerrorMessage(conn));
    return quoted.get();
}

// A database's comment; empty when it has none or is not there.
std::string databaseComment(PGconn* conn, const std::string& database) {
    const Rows comment = query(conn,
                               "SELECT COALESCE(shobj_description(oid, 'pg_database'), '') "
                               "FROM pg_database WHERE datname = $1",
                               {database});
    return comment.empty() ? std::string() : comment[0][0];
}

// The memberships in the group roles of the installation that a database was made as (their
// names carry the database's name): group, member (empty for a group without members) and
// whether the member may grant the group, a row each.
using Membership = std::tuple<std::string, std::string, std::string>;
std::set<Membership> groupMemberships(PGconn* conn, const std::string& madeAs) {
    std::set<Membership> memberships;
    for (const auto& row :
         query(conn,
               "SELECT G.rolname, COALESCE(M.rolname, ''), COALESCE(A.admin_option, false)::text "
               "FROM pg_roles G LEFT JOIN pg_auth_members A ON A.roleid = G.oid "
               "LEFT JOIN pg_roles M ON M.oid = A.member "
               "WHERE strpos(G.rolname, '@' || $1 || '$') > 0",
               {madeAs}))
        memberships.emplace(row[0], row[1], row[2]);
    return memberships;
}

// A shared server's comment on PostgreSQL: the name it was made as, then its memberships.
constexpr const char* kSharedMark = "tess shared server";

std::string sharedComment(const std::string& madeAs, const std::set<Membership>& memberships) {
    std::string text = std::string(kSharedMark) + "\n" + madeAs + "\n";
    for (const auto& [group, member, admin] : memberships)
        text += group + "\t" + member + "\t" + admin + "\n";
    return text;
}

// Gives the group roles of the shared server `database` the members they had when it was made;
// nothing for another database.
void restoreMemberships(const std::string& database) {
    withCluster([&](PGconn* conn) {
        const std::string comment = databaseComment(conn, database);
        if (!comment.starts_with(kSharedMark)) return;
        std::vector<std::string> lines;
        for (std::size_t from = 0, end; (end = comment.find('\n', from)) != std::string::npos;
             from = end + 1)
            lines.push_back(comment.substr(from, end - from));
        std::set<Membership> made;
        for (std::size_t i = 2; i < lines.size(); ++i) {
            const std::size_t tab = lines[i].find('\t'), second = lines[i].find('\t', tab + 1);
            made.emplace(lines[i].substr(0, tab), lines[i].substr(tab + 1, second - tab - 1),
                         lines[i].substr(second + 1));
        }
        const std::set<Membership> now = groupMemberships(conn, lines.at(1));
        if (now == made) return;
        std::string sql;
        for (const auto& [group, member, admin] : now)
            if (!member.empty() && !made.contains({group, member, admin}))
                sql += "REVOKE " + quotedIdentifier(conn, group) + " FROM " +
                       quotedIdentifier(conn, member) + ";";
        for (const auto& [group, member, admin] : made)
            if (!member.empty() && !now.contains({group, member, admin}))
                sql += "GRANT " + quotedIdentifier(conn, group) + " TO " +
                       quotedIdentifier(conn, member) +
                       (admin == "true" ? " WITH ADMIN OPTION;" : ";");
        execute(conn, sql);
    });
}

// A 64-bit FNV-1a hash of `text`, in hex: the same in every program and every run.
std::string stableHash(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

// Holds an exclusive lock on a file while it lives.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& file)
        : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0)
            throw std::runtime_error("cannot lock " + file.string());
    }
    ~FileLock() { ::close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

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

std::string sharedServer(const std::filesystem::path& folder, const std::string& key,
                         const std::function<void(const std::string& server)>& make,
                         const SharedStart& start) {
    namespace fs = std::filesystem;
    // The server `make` is given: a fresh one, or a copy of the start.
    const auto begin = [&](const fs::path& making) {
        return start.server.empty() ? freshServer(making)
                                    : copyServer(start.server, making, start.schema);
    };
    if (!onPostgres()) {
        const fs::path made = folder / stableHash(key);
        if (fs::is_directory(made)) return made.string();
        fs::create_directories(folder);
        FileLock lock(folder / "lock");
        if (fs::is_directory(made)) return made.string();
        // Made aside and renamed when whole: a folder of this name is always complete.
        const fs::path making = folder / ("making-" + std::to_string(getpid()));
        make(begin(making));
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_directory() && entry.path() != making) fs::remove_all(entry.path());
        fs::rename(making, made);
        return made.string();
    }
    // Named after the key (a hash of it: a database's name is short).
    const std::string name = databaseName(folder) + "_" + stableHash(key);
    Connection lock = superuserConnection();
    query(lock.get(), "SELECT pg_advisory_lock(hashtext($1))", {name});
    if (query(lock.get(), "SELECT 1 FROM pg_database WHERE datname = $1", {name}).empty()) {
        const std::string server =
            begin(folder.string() + "-" + stableHash(key) + "-m" + std::to_string(getpid()));
        const std::string making = databaseOf(server);
        make(server);
        // A copy keeps the memberships of the installation it copies, which its comment names.
        const std::string comment =
            start.server.empty() ? sharedComment(making, groupMemberships(lock.get(), making))
                                 : databaseComment(lock.get(), databaseOf(start.server));
        query(lock.get(),
              "COMMENT ON DATABASE " + making + " IS " + quotedLiteral(lock.get(), comment));
        query(lock.get(), "ALTER DATABASE " + making + " RENAME TO " + name);
    }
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
    restoreMemberships(databaseOf(from));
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
    withCluster([&](PGconn* conn) {
        // A login as the last reset left it is left alone: a new verifier and its change of the
        // cluster's roles cost more than the rest of a test's start. The role's comment names
        // the password it was reset to and the verifier that was set for it.
        const std::string mark = "tess test login " + stableHash(password) + " ";
        const Rows now = query(conn,
                               "SELECT rolcanlogin::text, COALESCE(rolpassword, ''), "
                               "COALESCE(shobj_description(oid, 'pg_authid'), '') "
                               "FROM pg_authid WHERE rolname = $1",
                               {login});
        if (!now.empty() && now[0][0] == (locked ? "false" : "true") && !now[0][1].empty() &&
            now[0][2] == mark + now[0][1])
            return;
        std::unique_ptr<char, decltype(&PQfreemem)> verifier(
            PQencryptPasswordConn(conn, password.c_str(), login.c_str(), "scram-sha-256"),
            &PQfreemem);
        if (!verifier)
            throw std::runtime_error(std::string("test cluster: ") + PQerrorMessage(conn));
        const std::string role = quotedIdentifier(conn, login);
        execute(conn, "ALTER ROLE " + role + " " + (locked ? "NOLOGIN" : "LOGIN") + " PASSWORD " +
                          quotedLiteral(conn, verifier.get()) + "; COMMENT ON ROLE " + role +
                          " IS " + quotedLiteral(conn, mark + verifier.get()));
    });
}

void skipWithoutServer() {
    if (const std::string why = unavailable(); !why.empty()) GTEST_SKIP() << why;
}

void dropLogin(const std::string& login) {
    // Without a cluster there is no role to drop: the test skips in its fixture's SetUp.
    if (!onPostgres() || !unavailable().empty()) return;
    superuser("DROP ROLE IF EXISTS \"" + login + "\"");
}

}  // namespace testserver
