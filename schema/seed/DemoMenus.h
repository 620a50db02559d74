#pragma once

#include "schema/schema_export.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace db {
class Session;
}

namespace schema {

// A name with its English form (empty: none).
using MenuText = std::pair<std::string, std::string>;

// What a built module declares, as the demo database's menus need it.
struct MenuModule {
    std::string file;  // "Demo.so"
    MenuText menu;     // the menu that offers its services
    struct Report {
        std::string guid;
        MenuText name;
        MenuText description;
    };
    struct Service {
        std::string guid;
        MenuText name;
        MenuText description;
        std::vector<MenuText> rights;
        std::vector<Report> reports;
    };
    std::vector<Service> services;
};

// The demo database's menus from what the modules declare: registers their services, rights and
// reports through MENUPACK and gives every access group one menu per module with its services
// (every right for the administrators, the first right for the other groups); English forms
// of the names go to the language package. Then takes the menu items of services whose module
// file is not in `moduleFolder` out of the menus (their registrations stay), removes the seed's
// stand-in services of built modules that offer no service of their GUID, and drops the menus
// left empty, so that every item a user sees opens and no service is listed twice. Commits;
// returns the module files whose items were left out.
SCHEMA_EXPORT std::vector<std::string> registerDemoMenus(db::Session& session,
                                                         const std::vector<MenuModule>& modules,
                                                         const std::filesystem::path& moduleFolder);

}  // namespace schema
