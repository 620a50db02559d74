#pragma once

#include "schema/seed/DemoMenus.h"

#include <filesystem>
#include <vector>

namespace demodb {

// What the service modules in `moduleFolder` declare (their ModuleContext), in file-name order,
// for the demo database's menus; the report viewer, on the older service contract, as its entries
// answer, in the menu "Отчеты". Files that are not service modules of this build, and modules
// that name no menu, are passed over; every module is unloaded again.
std::vector<schema::MenuModule> builtModules(const std::filesystem::path& moduleFolder);

}  // namespace demodb
