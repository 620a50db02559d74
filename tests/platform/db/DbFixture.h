#pragma once

// A fresh database for every test: a server (a folder, or a database of the PostgreSQL test
// cluster) with one schema holding a few tables and two accounts, and a test package of
// routines that covers every kind of parameter.

#include "db/PasswordHash.h"
#include "db/RoutineRegistry.h"
#include "db/Session.h"

#include "TestServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace dbtest {

inline constexpr const char* kSchema = "TESTSCHEMA";
inline constexpr const char* kUser = "CLERK";
// Made up for the tests; the schema is created fresh in a temporary folder.
inline constexpr const char* kPassword = "clerk-test-password";

void registerTestPackage();

class DbTest : public ::testing::Test {
protected:
    DbTest() { testserver::skipWithoutServer(); }
    void SetUp() override;
    void TearDown() override;
    db::ConnectParams params() const { return {server_, kUser, kPassword, kSchema}; }
    // The schema's file on the embedded server.
    std::filesystem::path schemaFile() const {
        return std::filesystem::path(server_) / (std::string(kSchema) + ".db");
    }

    std::string server_;
    db::Session session_;
};

}  // namespace dbtest
