// tess-create-db: creates the demo database (a schema file on a server folder) with its
// administrator and seed data.
//
//   tess-create-db --server DIR [--schema TESSARON5] [--admin ADMIN] [--large] [--empty]
//                  [--import-files DIR] [--take-existing-logins]
//   tess-create-db --server DIR [--schema TESSARON5] --upgrade
//
// --import-files writes the demo's goods-check, goods and exchange files, made from the seeded
// data, into DIR (schema/seed/ImportFiles.h); scripts/demo-database puts them beside the
// database in "Import".
//
// On a database server the logins are roles of the whole cluster: a role that exists already
// and is no login of this schema (another installation's ADMIN) is refused, unless
// --take-existing-logins takes it in (it then logs in to this schema too, with the password
// given here); the roles taken are named.
//
// --upgrade brings a schema that an earlier build created to this build's version, as its
// owner (the connection string's own user on a database server); no password is asked.
//
// The administrator's password is read from the environment variable TESS_ADMIN_PASSWORD or,
// when standard input is not a terminal, from its first line; without either a password is
// generated and printed once. It is never taken from the command line, where other users of
// the machine could read it.
//
// A seeded demo database offers the services the build has: every service module beside this
// program that names a menu in its description is registered as it declares itself and put
// into that menu of every access group, and menu items of modules that are not beside this
// program are taken out of the menus (their registrations stay), so that a person who logs in
// sees menus that open.

#include "BuiltModules.h"

#include "schema/core/StandIn.h"
#include "schema/seed/DemoMenus.h"
#include "schema/seed/DemoPeriod.h"
#include "schema/seed/ImportFiles.h"
#include "schema/seed/Seed.h"

#include "db/PasswordHash.h"
#include "db/Session.h"

#include "core/DateTime.h"

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::filesystem::path programFolder() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : self.parent_path();
}

int usage() {
    std::cerr
        << "usage: tess-create-db --server DIR|postgresql://... [--schema NAME] [--admin LOGIN] "
           "[--large] [--empty] [--import-files DIR] [--take-existing-logins]\n"
           "       tess-create-db --server DIR|postgresql://... [--schema NAME] --upgrade\n"
           "The administrator's password comes from TESS_ADMIN_PASSWORD or the first line of\n"
           "standard input; without either one is generated and printed once.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    schema::CreateOptions options;
    bool large = false, empty = false, upgrade = false, takeExisting = false;
    std::string importFiles;  // where the demo's files to import go (none: not written)
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--server") {
            const char* v = value();
            if (!v) return usage();
            options.server = v;
        } else if (a == "--schema") {
            const char* v = value();
            if (!v) return usage();
            options.schema = v;
        } else if (a == "--admin") {
            const char* v = value();
            if (!v) return usage();
            options.adminLogin = v;
        } else if (a == "--large") {
            large = true;
        } else if (a == "--import-files") {
            const char* v = value();
            if (!v) return usage();
            importFiles = v;
        } else if (a == "--empty") {
            empty = true;
        } else if (a == "--take-existing-logins") {
            takeExisting = true;
        } else if (a == "--upgrade") {
            upgrade = true;
        } else {
            return usage();
        }
    }
    if (options.server.empty()) return usage();
    if (upgrade) {
        try {
            const int from = schema::upgradeSchema({options.server, {}, {}, options.schema});
            const int to = schema::currentSchemaVersion();
            if (from == to)
                std::cout << "Schema " << options.schema << " is at version " << to << "\n";
            else
                std::cout << "Upgraded schema " << options.schema << " from version " << from
                          << " to " << to << "\n";
            return 0;
        } catch (const std::exception& e) {
            std::cerr << "tess-create-db: " << e.what() << "\n";
            return 1;
        }
    }

    bool generated = false;
    if (const char* env = std::getenv("TESS_ADMIN_PASSWORD"); env && *env) {
        options.adminPassword = env;
    } else if (!isatty(STDIN_FILENO)) {
        std::getline(std::cin, options.adminPassword);
        if (!options.adminPassword.empty() && options.adminPassword.back() == '\r')
            options.adminPassword.pop_back();
    }
    if (options.adminPassword.empty()) {
        options.adminPassword = db::PasswordHash::generate(16);
        generated = true;
    }

    std::vector<std::string> taken;
    try {
        options.takeExistingLogins = takeExisting;
        if (!empty) options.moreLogins = schema::seededLogins();
        taken = schema::createSchema(options);
        if (!empty) {
            db::Session session;
            session.connect({options.server, options.adminLogin, options.adminPassword, options.schema});
            schema::SeedOptions seed =
                large ? schema::SeedOptions::large() : schema::SeedOptions::small();
            // The demo's activity leads up to today, through the reports' default period (the
            // month before this one) and the days of this one.
            seed.clock = core::DateTime::now();
            seed.takeExistingLogins = takeExisting;
            schema::seed(session, seed);
            // The modules' fixtures beside the small seed (their keys are the large one's).
            if (!large) {
                schema::seedDemoFixtures(session);
                // The fixtures' fixed months move into the reports' default period.
                schema::moveDemoToToday(session, seed.clock);
                if (!importFiles.empty()) {
                    schema::writeImportFiles(session, importFiles);
                    std::cout << "Files to import: " << importFiles << "\n";
                }
            }
            const auto folder = programFolder();
            for (const std::string& module :
                 schema::registerDemoMenus(session, demodb::builtModules(folder), folder))
                std::cout << "Menus: " << module << " is not built; its items are left out.\n";
            session.disconnect();
        }
    } catch (const std::exception& e) {
        std::cerr << "tess-create-db: " << e.what() << "\n";
        return 1;
    }
    std::cout << "Created schema " << options.schema << " on " << options.server << "\n";
    for (const std::string& role : taken)
        std::cout << "Took in the existing role " << role << " as a login of this schema\n";
    if (generated)
        std::cout << "Administrator " << options.adminLogin << " password (shown once): " << options.adminPassword
                  << "\n";
    return 0;
}
