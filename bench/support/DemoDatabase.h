#pragma once

// The demo database (small seed) of a benchmark, made afresh for each run under the build tree
// in bench/<folder>, with the local settings folder beside it.

#include "schema/core/StandIn.h"
#include "schema/seed/Seed.h"

#include "db/PasswordHash.h"
#include "db/Session.h"
#include "ini/LocalFolders.h"

#include <filesystem>
#include <string>

namespace benchdb {

inline constexpr const char* kSchema = "TESSARON5";

// Returns the administrator's password, for another process's connection.
inline std::string makeDemoDatabase(db::Session& s, const std::string& folder) {
    const auto root = std::filesystem::path(TESS_BENCH_DIR) / folder;
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "local");
    ini::LocalFolders::setOverride(
        ini::LocalFolders{root / "local", root / "local", root / "local"});
    const std::string password = db::PasswordHash::generate(16);
    schema::registerStandIn();
    schema::createSchema({(root / "server").string(), kSchema, "ADMIN", password});
    s.connect({(root / "server").string(), "ADMIN", password, kSchema});
    schema::seed(s, schema::SeedOptions::small());
    return password;
}

}  // namespace benchdb
