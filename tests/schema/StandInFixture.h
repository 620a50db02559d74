#pragma once

// A fresh stand-in database for every test: the schema is created and seeded once per run and
// copied for each test, so tests never see each other's changes. The server is a folder or a
// database of the PostgreSQL test cluster (TestServer.h).

#include "schema/core/StandIn.h"
#include "schema/seed/Seed.h"

#include "db/Package.h"
#include "db/Session.h"

#include "TestServer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace schematest {

inline constexpr const char* kSchema = "TESSARON5";
// Passwords made up for the test databases, which live in the build tree only.
inline constexpr const char* kAdminPassword = "admin-test-password";
inline constexpr const char* kUserPassword = "user-test-password";
// The password hashes these databases keep and their test programs check are this light: a
// production hash's work would be a third of a database test's time. A program of the build
// (the launcher) signing in to a copy hashes the password anew at its own work.
inline constexpr int kPasswordWork = 1000;

// Rows that every case of a fixture starts from, seeded as the administrator.
using FixtureSeed = void (*)(db::Session&);

class StandInTest : public ::testing::Test {
protected:
    StandInTest() { testserver::skipWithoutServer(); }
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The cases start from the stand-in with `seed`'s rows: seeded once per run into a template
    // of their own, named `name`, that each case copies. Call from the fixture's constructor.
    void startFrom(const char* name, FixtureSeed seed) { start_ = {name, seed}; }

    db::ConnectParams as(const char* login, const char* password = kUserPassword) const {
        return {server(), login, password, kSchema};
    }
    std::int64_t userId(const char* login);
    // A menu item of the service `guid` in the operators' access group (2) with access mode
    // `mode`; "" takes the operators' items of the service away.
    void giveOperator(const std::string& guid, const std::string& mode);
    // A change of `table` ("INSERT", "UPDATE" or "DELETE") that the server refuses from now on
    // (the rows that meet `when`, a condition over OLD or NEW), as a failing routine would.
    void refuse(const char* table, const char* change, const std::string& when = {});

public:
    static std::string templateServer();

protected:
    // The server: the test's folder on the embedded server, a database of the PostgreSQL test
    // cluster otherwise.
    const std::string& server() const { return serverName_; }
    struct Start {
        const char* name = nullptr;
        FixtureSeed seed = nullptr;
    };
    Start start_;
    std::filesystem::path server_;  // the test's own folder
    std::string serverName_;
    db::Session session_;  // connected as ADMIN
};

// The package `name` of the stand-in schema, called through the session as a client would.
inline db::Package package(db::Session& session, const char* name) {
    return db::Package(&session, nullptr, std::string("op") + name,
                       std::string(kSchema) + "." + name);
}

// The VAT invoices' service: its right 0 writes invoices and takes their numbers.
inline constexpr const char* kVatInvoicesService = "A26A2BA1-68B8-11D6-B3B6-008048B74763";

// The service whose order lines the package and server-rights tests write.
inline constexpr const char* kOrderLinesService = "{5A1C0C54-0000-4000-8000-000000000001}";

}  // namespace schematest
