#pragma once

// The large seed (a million transactions) of the benchmarks, made once under the build tree
// (bench/<folder>) and reused by later runs while its schema is at the current version;
// TESS_BENCH_SERVER names a database server to make it on instead. A benchmark that needs
// another mix (more clients, fewer transactions) gives its own options and folder.

#include "schema/core/StandIn.h"
#include "schema/seed/Seed.h"

#include "db/DatabaseError.h"
#include "db/PasswordHash.h"
#include "db/Session.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>

namespace benchdb {

struct LargeDb {
    std::string server;
    std::string password;
    std::string schema = "TESSARON5";
};

inline LargeDb largeDatabase(const std::string& folderName,
                             const schema::SeedOptions& options = schema::SeedOptions::large()) {
    LargeDb d;
    const char* server = std::getenv("TESS_BENCH_SERVER");
    const bool onServer = server && *server;
    const std::filesystem::path folder = std::filesystem::path(TESS_BENCH_DIR) / folderName;
    d.server = onServer ? server : folder.string();
    const auto secret =
        folder / (onServer ? "bench-admin-password-server" : "bench-admin-password");
    schema::registerStandIn();
    bool current = false;
    if (std::filesystem::exists(secret)) {
        std::ifstream(secret) >> d.password;
        try {
            db::Session probe;
            probe.connect({d.server, "ADMIN", d.password, d.schema});
            current = probe.scalar("SELECT VERSION FROM SCHEMA_INFO").toInt64() ==
                      schema::currentSchemaVersion();
        } catch (const db::DatabaseError&) {
        }
    }
    if (!current) {
        if (!onServer) std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        d.password = db::PasswordHash::generate(16);
        schema::createSchema({d.server, d.schema, "ADMIN", d.password});
        db::Session s;
        s.connect({d.server, "ADMIN", d.password, d.schema});
        std::cerr << "seeding " << options.transactions << " transactions in " << d.server
                  << " ...\n";
        schema::seed(s, options);
        s.disconnect();
        std::ofstream(secret) << d.password;
        std::filesystem::permissions(
            secret, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    return d;
}

// A copy of the seed `large` (a file database) with a benchmark's own rows added by `add`, made
// once under the build tree (bench/<folderName>) and reused while it was made from the same seed
// by the same `revision` of `add` (a text the caller changes when `add` changes).
inline LargeDb derivedDatabase(const LargeDb& large, const std::string& folderName,
                               const std::string& revision,
                               const std::function<void(db::Session&)>& add) {
    namespace fs = std::filesystem;
    if (!fs::is_directory(fs::path(large.server)))
        throw std::runtime_error(folderName + " copies the file seed; unset TESS_BENCH_SERVER");
    const fs::path folder = fs::path(TESS_BENCH_DIR) / folderName;
    const fs::path made = folder / "derived-from";
    LargeDb d = large;
    d.server = folder.string();
    const std::string stamp = large.password + " " + revision;
    std::string found;
    if (fs::exists(made)) std::getline(std::ifstream(made), found);
    if (found == stamp) return d;
    fs::remove_all(folder);
    fs::copy(large.server, folder, fs::copy_options::recursive);
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    std::cerr << "adding the rows of " << folderName << " to a copy of the seed ...\n";
    add(s);
    s.commit();
    s.disconnect();
    std::ofstream(made) << stamp << '\n';
    return d;
}

}  // namespace benchdb
