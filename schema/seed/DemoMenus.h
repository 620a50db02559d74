#pragma once

#include "schema/schema_export.h"

#include <filesystem>
#include <string>
#include <vector>

namespace db {
class Session;
}

namespace schema {

// The demo database's menus: registers the services of the demonstration module Demo.so
// through MENUPACK and gives every access group a menu "Демонстрация" with them (all rights for
// the administrators, adding only for the others); then takes the menu items of services whose
// module file is not in `moduleFolder` out of the menus (their registrations stay) and drops
// the menus left empty, so that every item a user sees opens. Commits; returns the module files
// whose items were left out.
SCHEMA_EXPORT std::vector<std::string> registerDemoModule(db::Session& session, const std::filesystem::path& moduleFolder);

}  // namespace schema
