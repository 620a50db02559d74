#pragma once

// The module side of the service contract. A module describes its services once, in a
// ModuleContext, and TESS_SERVICE_MODULE turns it into the contract's C entries
// (tests/modules/outletreports is a whole module):
//
//   framework::ModuleContext& outletReportsModule() {
//       static framework::ModuleContext module(
//           TESS_MODULE_NAME, TESS_MODULE_VERSION,
//           {{.guid = "5D2C8B1E-7A3F-4E60-9B14-C0FFEE0A0B10",
//             .name = {"Отчеты по точкам", "Point of sale reports"},
//             .reports = {{kByIssuer,
//                          {"Точки по эмитентам", "Points of sale by issuer"},
//                          {},
//                          reportengine::sheetReport(
//                              {.workbook = "Outletreports.xls", .groupBy = {"EMITENT_NAME"}})}},
//             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
//                 return framework::TMainBaseForm::CreateService<OutletReports>(a);
//             }}});
//       return module;
//   }
//   TESS_SERVICE_MODULE(outletReportsModule)

#include "framework/ReportPeriod.h"
#include "framework/ServiceContract.h"
#include "framework/framework_export.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace data {
class DataSet;
}
namespace host {
class ModuleConsole;
}

namespace framework {

class ITessaron;
class ModuleContext;
class TFilesForEMail;
class TMainBaseForm;

// A name the module declares: the Russian form is what the contract hands to the launcher; the
// English form, when given, is what the demo database's language package shows English users.
struct Caption {
    Caption() = default;
    Caption(const char* ru) : russian(ru) {}
    Caption(std::string ru, std::string en = {}) : russian(std::move(ru)), english(std::move(en)) {}
    std::string russian;
    std::string english;
};

// What a declared report is built for: the window it runs from, where the module's templates
// are, and the file to write (empty: the report is shown). The report's code tells each file it
// wrote by wrote(): `written` is the last, `files` all of them in order, which a report window's
// run lists and queues for mail (a report that writes its files under names of its own, or one
// per row, is listed by those). The button, the report command, runDeclaredReport and a report
// window's run build it alike; a report window's run sets its title and the printing its
// report settings ask for.
struct FRAMEWORK_EXPORT ReportRequest {
    TMainBaseForm& window;
    std::string templateFolder;
    std::string fileName;
    std::string written;
    // The report's caption in the user's language.
    std::string title = {};
    bool print = false;
    int copies = 1;
    std::string printer = {};  // empty: the default printer
    bool closeUnsaved = false;
    std::vector<std::string> files = {};
    // The window's report period (a report window's: from the first day 00:00 to the last day
    // 23:59:59.999, as its period shows it); none for a window without one.
    std::optional<Period> period = {};

    // Notes a file the report wrote; an empty name (nothing written) is not noted.
    void wrote(const std::string& file);

    // The rows the report is about (the window's reportRows): the marked rows, or in a report
    // window's run the rows of the run. None refuses the report as every report does
    // (refuseNothingMarked).
    std::unique_ptr<data::DataSet> markedRows() const;
};

// Tells the person that no row is marked for the reports: the one way of saying it.
FRAMEWORK_EXPORT void tellNothingMarked();
// Tells it and ends the operation silently (core::UserBreak): the one refusal of a report.
[[noreturn]] FRAMEWORK_EXPORT void refuseNothingMarked();
using ReportBuilder = std::function<void(ReportRequest&)>;

// The report's code as a member of the service's window, run on the window it is asked from.
template <class Form>
ReportBuilder reportOf(void (Form::*build)(ReportRequest&)) {
    return
        [build](ReportRequest& request) { (dynamic_cast<Form&>(request.window).*build)(request); };
}

struct ServiceReport {
    std::string guid;
    Caption name;
    Caption description;
    // The code that builds it; a report without one is only listed.
    ReportBuilder build = {};
    // It covers a period: a report window (ReportWindow) shows the period while it is chosen.
    bool period = false;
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
    Caption name;
    Caption description;
    std::string iconName;
    std::string iconPng;  // PNG bytes; empty when the service has no icon
    std::vector<Caption> rights;
    std::vector<ServiceReport> reports;
    // Builds the service's main window; throws on failure (the version check among others).
    std::function<ITessaron*(const ServiceArgs&)> create;
};

// A service whose description is its name, shown with the module's icon `iconName`.
inline ServiceDefinition namedService(std::string guid, Caption name, std::string iconName) {
    ServiceDefinition s;
    s.guid = std::move(guid);
    s.description = name;
    s.name = std::move(name);
    s.iconName = std::move(iconName);
    return s;
}

// One module's services and the state the module keeps for itself: the contract tables in
// their C layout (valid while the module is loaded) and the module's handshake with the
// launcher.
class FRAMEWORK_EXPORT ModuleContext {
public:
    // `menu` names the menu that offers the module's services in the demo database.
    ModuleContext(std::string moduleName, std::string version,
                  std::vector<ServiceDefinition> services, Caption menu = {});
    ~ModuleContext();
    ModuleContext(const ModuleContext&) = delete;
    ModuleContext& operator=(const ModuleContext&) = delete;

    const std::string& moduleName() const { return name_; }
    // The module's file name in the module folder ("Demo.so").
    std::string fileName() const { return name_ + ".so"; }
    const std::string& version() const { return version_; }
    const std::vector<ServiceDefinition>& services() const { return services_; }
    const Caption& menu() const { return menu_; }
    // The service with that GUID (ASCII case ignored); null when none.
    const ServiceDefinition* service(const std::string& guid) const;
    // The folder the module file was loaded from, where its report templates are; empty until
    // the module's entries have run once (TESS_SERVICE_MODULE locates it).
    const std::string& folder() const { return folder_; }
    // Finds the module file that holds `address`, a function of the module's own code.
    void locate(const void* address);
    host::ModuleConsole& console() { return *console_; }
    // The module's mail queue: report files its report windows prepared for mailing, kept
    // from the module's loading to its unloading.
    TFilesForEMail& FilesForEMail() { return *mailQueue_; }

    // The GUID of the module's first service: the service key of stored row marks of a window
    // that belongs to no service of its own.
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
    Caption menu_;
    std::string folder_;
    std::vector<const char*> guidList_;
    std::vector<std::vector<TAccessRec>> accessTables_;
    std::vector<std::vector<TReportRec>> reportTables_;
    std::unique_ptr<host::ModuleConsole> console_;
    std::unique_ptr<TFilesForEMail> mailQueue_;
};

// Case-insensitive comparison of GUID texts (ASCII letters only).
FRAMEWORK_EXPORT bool sameGuid(const char* a, const char* b);

// Copies a message into the C error record, cut at a character boundary.
FRAMEWORK_EXPORT void fillServiceError(TServiceError* error, int category,
                                       const std::string& message);

}  // namespace framework

// Besides the contract's entries, TessModuleContext hands the module's own description to the
// tools of the same build (the demo database's menus, the module tests); the launcher never
// calls it.
#define TESS_SERVICE_MODULE(contextFunction)                                            \
    namespace {                                                                         \
    framework::ModuleContext& tessModule() {                                            \
        static framework::ModuleContext& module = []() -> framework::ModuleContext& {   \
            framework::ModuleContext& m = contextFunction();                            \
            m.locate(reinterpret_cast<const void*>(&tessModule));                       \
            return m;                                                                   \
        }();                                                                            \
        return module;                                                                  \
    }                                                                                   \
    }                                                                                   \
    extern "C" TESS_CONTRACT_EXPORT const char* const* GetServiceList(void) {           \
        return tessModule().GetServiceList();                                           \
    }                                                                                   \
    extern "C" TESS_CONTRACT_EXPORT void GetServiceAttribute(TDLLAttribute* attr,       \
                                                             const char* guid) {        \
        tessModule().GetServiceAttribute(attr, guid);                                   \
    }                                                                                   \
    extern "C" TESS_CONTRACT_EXPORT const TAccessRec* GetAccessList(const char* guid) { \
        return tessModule().GetAccessList(guid);                                        \
    }                                                                                   \
    extern "C" TESS_CONTRACT_EXPORT const TReportRec* GetReportList(const char* guid) { \
        return tessModule().GetReportList(guid);                                        \
    }                                                                                   \
    extern "C" TESS_CONTRACT_EXPORT TServiceForm* InitServiceForm(                      \
        const char* guid, const char* accessMode, const TICallback* callback,           \
        TServiceError* error) {                                                         \
        return tessModule().InitServiceForm(guid, accessMode, callback, error);         \
    }                                                                                   \
    extern "C" TESS_CONTRACT_EXPORT void* TessModuleContext(void) {                     \
        return &tessModule();                                                           \
    }
