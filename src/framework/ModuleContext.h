#pragma once

// The module side of the service contract. A module describes its services once, in a
// ModuleContext, and TESS_SERVICE_MODULE turns it into the contract's C entries:
//
//   framework::ModuleContext& demoModule() {
//       static framework::ModuleContext module(TESS_MODULE_NAME, TESS_MODULE_VERSION, {
//           {.guid = "6D0F...", .name = "Cards", .rights = {"Add a card", "Change a card"},
//            .create = [](const framework::ServiceArgs& a) { return CardsForm::create(a); }},
//       });
//       return module;
//   }
//   TESS_SERVICE_MODULE(demoModule)

#include "framework/ServiceContract.h"
#include "framework/framework_export.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {
class ModuleConsole;
}

namespace framework {

class ITessaron;
class ModuleContext;

struct ServiceReport {
    std::string guid;
    std::string name;
    std::string description;
};

// What InitServiceForm hands to the service's window class.
struct ServiceArgs {
    std::string accessMode;              // the launcher's access-mode string ("1010")
    const TICallback* callback = nullptr;  // the launcher's; kept by the window, not owned
    std::string guid;                    // the service's GUID as the module's table writes it
    std::string iconName;
    ModuleContext* module = nullptr;
};

struct ServiceDefinition {
    std::string guid;
    std::string name;
    std::string description;
    std::string iconName;
    std::string iconPng;  // PNG bytes; empty when the service has no icon
    std::vector<std::string> rights;
    std::vector<ServiceReport> reports;
    // Builds the service's main window; throws on failure (the version check among others).
    std::function<ITessaron*(const ServiceArgs&)> create;
};

// One module's services and the state the module keeps for itself: the contract tables in
// their C layout (valid while the module is loaded) and the module's handshake with the
// launcher.
class FRAMEWORK_EXPORT ModuleContext {
public:
    ModuleContext(std::string moduleName, std::string version,
                  std::vector<ServiceDefinition> services);
    ~ModuleContext();
    ModuleContext(const ModuleContext&) = delete;
    ModuleContext& operator=(const ModuleContext&) = delete;

    const std::string& moduleName() const { return name_; }
    // The module's file name in the module folder ("Demo.so").
    std::string fileName() const { return name_ + ".so"; }
    const std::string& version() const { return version_; }
    const std::vector<ServiceDefinition>& services() const { return services_; }
    host::ModuleConsole& console() { return *console_; }

    // The GUID of the module's first service: the service key of stored row marks.
    std::string ownServiceGuid() const;

    // The index of the service with that GUID (ASCII case ignored); the last match when
    // `lastMatch`, else the first; -1 when none.
    int find(const char* guid, bool lastMatch) const;

    // The contract entries; each catches every exception.
    const char* const* GetServiceList() const;
    void GetServiceAttribute(TDLLAttribute* attr, const char* guid) const;
    const TAccessRec* GetAccessList(const char* guid) const;
    const TReportRec* GetReportList(const char* guid) const;
    TServiceForm* InitServiceForm(const char* guid, const char* accessMode,
                                  const TICallback* callback, TServiceError* error);

private:
    void notFound(const char* guid) const;

    std::string name_;
    std::string version_;
    std::vector<ServiceDefinition> services_;
    std::vector<const char*> guidList_;
    std::vector<std::vector<TAccessRec>> accessTables_;
    std::vector<std::vector<TReportRec>> reportTables_;
    std::unique_ptr<host::ModuleConsole> console_;
};

// Case-insensitive comparison of GUID texts (ASCII letters only).
FRAMEWORK_EXPORT bool sameGuid(const char* a, const char* b);

// Copies a message into the C error record, cut at a character boundary.
FRAMEWORK_EXPORT void fillServiceError(TServiceError* error, int category,
                                       const std::string& message);

}  // namespace framework

#define TESS_SERVICE_MODULE(contextFunction)                                                   \
    extern "C" TESS_CONTRACT_EXPORT const char* const* GetServiceList(void) {                  \
        return contextFunction().GetServiceList();                                             \
    }                                                                                          \
    extern "C" TESS_CONTRACT_EXPORT void GetServiceAttribute(TDLLAttribute* attr,              \
                                                             const char* guid) {               \
        contextFunction().GetServiceAttribute(attr, guid);                                     \
    }                                                                                          \
    extern "C" TESS_CONTRACT_EXPORT const TAccessRec* GetAccessList(const char* guid) {        \
        return contextFunction().GetAccessList(guid);                                          \
    }                                                                                          \
    extern "C" TESS_CONTRACT_EXPORT const TReportRec* GetReportList(const char* guid) {        \
        return contextFunction().GetReportList(guid);                                          \
    }                                                                                          \
    extern "C" TESS_CONTRACT_EXPORT TServiceForm* InitServiceForm(                             \
        const char* guid, const char* accessMode, const TICallback* callback,                  \
        TServiceError* error) {                                                                \
        return contextFunction().InitServiceForm(guid, accessMode, callback, error);           \
    }
