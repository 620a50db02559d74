#include "BuiltModules.h"

#include "framework/ModuleContext.h"
#include "framework/ServiceModule.h"

#include <algorithm>
#include <optional>

namespace demodb {

namespace {

schema::MenuText text(const framework::Caption& c) {
    return {c.russian, c.english};
}

// Modules on the older service contract declare no menu: the menu the demo puts them in.
struct OlderModule {
    const char* file;
    framework::Caption menu;
};
const OlderModule kOlderModules[] = {{"Sheetshow.so", {"Отчеты", "Reports"}}};

// A module on the older contract as its entries answer: its services, their rights and reports
// (the module's own words; it gives no English).
std::optional<schema::MenuModule> olderModule(const framework::ServiceModule& loaded,
                                              const std::string& file) {
    for (const OlderModule& older : kOlderModules) {
        if (file != older.file) continue;
        schema::MenuModule module{file, text(older.menu), {}};
        for (const std::string& guid : loaded.services()) {
            const framework::ServiceAttributes a = loaded.attributes(guid);
            schema::MenuModule::Service service{guid, {a.name, {}}, {a.description, {}}, {}, {}};
            for (const framework::AccessRecord& r : loaded.accessList(guid))
                service.rights.push_back({r.caption, {}});
            for (const framework::ReportRecord& r : loaded.reportList(guid))
                service.reports.push_back({r.guid, {r.name, {}}, {r.description, {}}});
            module.services.push_back(std::move(service));
        }
        return module;
    }
    return std::nullopt;
}

}  // namespace

std::vector<schema::MenuModule> builtModules(const std::filesystem::path& moduleFolder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(moduleFolder))
        if (entry.path().extension() == ".so") files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());

    std::vector<schema::MenuModule> modules;
    for (const std::string& file : files) {
        std::unique_ptr<framework::ServiceModule> loaded;
        try {
            loaded = framework::ServiceModule::load(moduleFolder, file);
        } catch (const std::exception&) {
            continue;  // a shared library of the program, not a service module
        }
        const framework::ModuleContext* context = loaded->context();
        if (!context) {
            if (auto older = olderModule(*loaded, file)) modules.push_back(std::move(*older));
            continue;
        }
        if (context->menu().russian.empty()) continue;
        schema::MenuModule module{file, text(context->menu()), {}};
        for (const framework::ServiceDefinition& s : context->services()) {
            // A service the module declares without its window yet stays off the menus: every
            // item a user sees opens.
            if (!s.create) continue;
            schema::MenuModule::Service service{s.guid, text(s.name), text(s.description), {}, {}};
            for (const framework::Caption& right : s.rights) service.rights.push_back(text(right));
            for (const framework::ServiceReport& r : s.reports)
                service.reports.push_back({r.guid, text(r.name), text(r.description)});
            module.services.push_back(std::move(service));
        }
        modules.push_back(std::move(module));
    }
    return modules;
}

}  // namespace demodb
