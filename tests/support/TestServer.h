#pragma once

// The server a database test runs on. The same tests run on the embedded server (a folder) and
// on PostgreSQL: ctest runs them a second time with TESS_TEST_BACKEND=postgresql, and
// scripts/with-postgres (started by scripts/run-tests) gives the private clusters, one per lane
// of test programs (tess_add_test). A test on PostgreSQL without its cluster is skipped.

#include <filesystem>
#include <string>

namespace testserver {

bool onPostgres();
// Why the test cannot run here (a PostgreSQL test without a cluster); empty when it can.
std::string unavailable();

// A new, empty server for one test named after `folder`: the folder itself (made empty) on the
// embedded server, a new database of the cluster on PostgreSQL (its connection string).
std::string freshServer(const std::filesystem::path& folder);
// A server holding a copy of `from`'s schemas, named after `folder`.
std::string copyServer(const std::string& from, const std::filesystem::path& folder,
                       const std::string& schema);
void removeServer(const std::string& server);
// A server of the same kind that does not exist (no folder, no database), and one that cannot
// be reached (a file instead of a folder, a socket folder without a server).
std::string missingServer(const std::string& server);
std::string unreachableServer(const std::string& server);

// Runs `sql` (one or more statements) as the cluster's superuser in the database of `server`:
// what a test does to a schema that its logins may not (a trigger that refuses a change).
// PostgreSQL only.
void superuserIn(const std::string& server, const std::string& sql);

// Runs `sql` (one or more statements) in the database of `server` on a connection of its own as
// `login` with `password` (libpq, as psql would), `schema` on its path. Returns the server's
// error, empty when every statement ran; `value` gets the first value of the last result.
// PostgreSQL only.
std::string runAs(const std::string& server, const std::string& login, const std::string& password,
                  const std::string& schema, const std::string& sql, std::string* value = nullptr);

// Gives a login of the cluster its password again and unlocks it (roles outlive a test's
// database); nothing on the embedded server, whose accounts are copied with the schema.
void resetLogin(const std::string& login, const std::string& password, bool locked = false);
// Drops a login a test created on the cluster (roles outlive a test's database); nothing on the
// embedded server.
void dropLogin(const std::string& login);

// Skips the running case, with the reason, when its server is not there. Called from a fixture's
// constructor, it keeps the fixture's SetUp, body and TearDown from running at all: a derived
// fixture's SetUp may reach the server before or after its base's.
void skipWithoutServer();

}  // namespace testserver

// Skips the test when its server is not there.
#define TESS_REQUIRE_TEST_SERVER()                                                     \
    do {                                                                               \
        if (auto why = ::testserver::unavailable(); !why.empty()) GTEST_SKIP() << why; \
    } while (0)
