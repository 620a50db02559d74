#pragma once

#include "framework/ServiceContract.h"
#include "framework/framework_export.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace host {
class ModuleLibrary;
}

namespace framework {

class ITessaron;
class ModuleContext;

struct ServiceAttributes {
    std::string name;
    std::string description;
    std::string iconName;
    std::string iconPng;  // empty when the module gives no icon
    bool translateName = false;
    bool translateDescription = false;
};

struct AccessRecord {
    int id = 0;
    std::string guid;
    std::string caption;
    bool isLang = false;
};

struct ReportRecord {
    std::string guid;
    std::string name;
    std::string description;
};

// The launcher's side of the service contract: one loaded module file and its entries, as
// C++ values copied out of the module's tables. A file without GetServiceList is not a service
// module. Windows made by the module must be gone before this object is destroyed (that
// unloads the file).
//
//   auto module = framework::ServiceModule::load(host::programFolder(), "Demo.so");
//   for (const auto& guid : module->services()) module->attributes(guid).name;
class FRAMEWORK_EXPORT ServiceModule {
public:
    // Throws core::Error naming the file (missing, not a library) or the missing entry.
    static std::unique_ptr<ServiceModule> load(const std::filesystem::path& folder,
                                               const std::string& fileName);
    ~ServiceModule();

    const std::string& fileName() const;

    std::vector<std::string> services() const;
    // Whether the module answers its services' attributes (GetServiceAttribute2 or
    // GetServiceAttribute); a file without either is not registered.
    bool hasAttributes() const;
    // GetServiceAttribute2 when the module has it, else GetServiceAttribute.
    ServiceAttributes attributes(const std::string& guid) const;
    // GetAccessList2, else GetAccessList; empty when the module has neither or answers null.
    std::vector<AccessRecord> accessList(const std::string& guid) const;
    // True when the module exports a rights table but answers null for the service: a module
    // fault (a service without rights answers a table that ends at once).
    bool accessTableMissing(const std::string& guid) const;
    // Empty when the module has no GetReportList or the service no reports.
    std::vector<ReportRecord> reportList(const std::string& guid) const;

    bool canCreateWindows() const;
    // The module's own description, for the tools of the same build (the demo database's
    // menus); null for a module not written with TESS_SERVICE_MODULE. Valid while this object
    // lives.
    ModuleContext* context() const;
    // The new window's interface. Throws core::Error with the module's own message when the
    // window could not be made (the version check among others), or naming the missing entry.
    // Null only when the module does not know the GUID (it has told the user).
    ITessaron* initServiceForm(const std::string& guid, const std::string& accessMode,
                               const TICallback* callback) const;

private:
    explicit ServiceModule(std::unique_ptr<host::ModuleLibrary> library);

    std::unique_ptr<host::ModuleLibrary> library_;
    TGetServiceList getServiceList_;
};

// The launcher's callback as a C++ object; callback() is the C record to pass to
// initServiceForm, valid while this object lives.
class FRAMEWORK_EXPORT ServiceCallback {
public:
    ServiceCallback();
    virtual ~ServiceCallback() = default;
    ServiceCallback(const ServiceCallback&) = delete;
    ServiceCallback& operator=(const ServiceCallback&) = delete;

    // 0 when all went well; must not throw.
    virtual int ExecServiceCmd(const char* guid, const char* srvGuid, int cmd) = 0;
    const TICallback* callback() const { return &record_; }

private:
    TICallback record_;
};

}  // namespace framework
