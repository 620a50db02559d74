#pragma once

#include "hostshell/Translation.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace db {
class Package;
}
namespace framework {
class TBaseService;
}
namespace textbank {
class LauncherTexts;
}

namespace hostshell {

// A service of a module file that is not registered yet, with its icon (PNG bytes, empty when
// the module gives none).
struct FoundService {
    std::unique_ptr<framework::TBaseService> service;
    std::string iconPng;
};

// A module file that was not read, and why, in the user's language.
struct SkippedModule {
    std::string file;
    std::string reason;
};

struct ModuleScan {
    std::vector<FoundService> services;  // files in name order, each in its module's order
    std::vector<SkippedModule> skipped;
};

// Reads the new services of every service module of `folder`. Only files that carry the
// module marker (an exported GetServiceList, found in the export table before anything is
// loaded) are loaded, the way the launcher loads modules, one at a time; the common dialog
// library and any other library are never loaded. A file that fails to load, or whose
// services cannot be read (an attribute read that fails, a null rights table), is skipped with
// its reason and the scan goes on; services already read from it stay. `isRegistered` answers
// whether a GUID is registered already. With more than five files a progress window shows the
// file being read; cancelling it throws core::UserBreak.
ModuleScan scanModuleFolder(const std::filesystem::path& folder,
                            const std::function<bool(const std::string& guid)>& isRegistered,
                            const Translation& translation, const textbank::LauncherTexts& texts);

// Writes the registration of `services` through MENUPACK (opMENUPACK): INS_SRVITEM, then
// INS_SRVITEM_MODE for each right and INS_REPORT_ITEM for each report numbered from 0, service
// by service. The caller's transaction scope holds it all: a failure part-way leaves nothing.
void writeRegistration(db::Package& menupack,
                       const std::vector<std::unique_ptr<framework::TBaseService>>& services);

}  // namespace hostshell
