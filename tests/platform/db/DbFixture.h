#pragma once

// A fresh database for every test: a server folder with one schema holding a few tables and
// the accounts of the embedded server, and a test package of routines that covers every kind
// of parameter.

#include "db/PasswordHash.h"
#include "db/RoutineRegistry.h"
#include "db/Session.h"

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
    void SetUp() override;
    void TearDown() override;
    db::ConnectParams params() const { return {server_.string(), kUser, kPassword, kSchema}; }
    std::filesystem::path schemaFile() const { return server_ / (std::string(kSchema) + ".db"); }

    std::filesystem::path server_;
    db::Session session_;
};

}  // namespace dbtest
