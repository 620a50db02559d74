#include "framework/ServiceModule.h"

#include "core/Error.h"
#include "host/ModuleLibrary.h"

namespace framework {

namespace {

std::string text(const char* s) { return s ? std::string(s) : std::string(); }

std::string iconBytes(const unsigned char* icon, uint32_t size) {
    return icon && size ? std::string(reinterpret_cast<const char*>(icon), size) : std::string();
}

}  // namespace

std::unique_ptr<ServiceModule> ServiceModule::load(const std::filesystem::path& folder,
                                                   const std::string& fileName) {
    // Without the service list the library is not a service module; it is refused by entry
    // before any of its code runs.
    auto library = host::ModuleLibrary::open(folder, fileName, {TESS_ENTRY_GETSERVICELIST});
    return std::unique_ptr<ServiceModule>(new ServiceModule(std::move(library)));
}

ServiceModule::ServiceModule(std::unique_ptr<host::ModuleLibrary> library)
    : library_(std::move(library)),
      getServiceList_(library_->entry<TGetServiceList>(TESS_ENTRY_GETSERVICELIST)) {}

ServiceModule::~ServiceModule() = default;

const std::string& ServiceModule::fileName() const { return library_->fileName(); }

std::vector<std::string> ServiceModule::services() const {
    std::vector<std::string> result;
    const char* const* list = getServiceList_();
    for (; list && *list; ++list) result.emplace_back(*list);
    return result;
}

ServiceAttributes ServiceModule::attributes(const std::string& guid) const {
    ServiceAttributes result;
    if (auto get2 = library_->findEntry<TGetServiceAttribute2>(TESS_ENTRY_GETSERVICEATTRIBUTE2)) {
        TDLLAttribute2 a{};
        get2(&a, guid.c_str());
        result = {text(a.Name),       text(a.Description),  text(a.IconName),
                  iconBytes(a.Icon, a.IconSize), a.TranslateName != 0, a.TranslateDescription != 0};
        return result;
    }
    auto get = library_->entry<TGetServiceAttribute>(TESS_ENTRY_GETSERVICEATTRIBUTE);
    TDLLAttribute a{};
    get(&a, guid.c_str());
    result = {text(a.Name), text(a.Description), text(a.IconName), iconBytes(a.Icon, a.IconSize)};
    return result;
}

std::vector<AccessRecord> ServiceModule::accessList(const std::string& guid) const {
    std::vector<AccessRecord> result;
    if (auto get2 = library_->findEntry<TGetAccessList2>(TESS_ENTRY_GETACCESSLIST2)) {
        for (const TAccessRec2* r = get2(guid.c_str()); r && r->ID > 0; ++r) {
            result.push_back({r->ID, text(r->GUID), text(r->Caption), r->IsLang == 1});
        }
        return result;
    }
    if (auto get = library_->findEntry<TGetAccessList>(TESS_ENTRY_GETACCESSLIST)) {
        for (const TAccessRec* r = get(guid.c_str()); r && r->ID > 0; ++r) {
            result.push_back({r->ID, text(r->GUID), text(r->Caption), false});
        }
    }
    return result;
}

std::vector<ReportRecord> ServiceModule::reportList(const std::string& guid) const {
    std::vector<ReportRecord> result;
    if (auto get = library_->findEntry<TGetReportList>(TESS_ENTRY_GETREPORTLIST)) {
        for (const TReportRec* r = get(guid.c_str()); r && r->RGuid; ++r) {
            result.push_back({text(r->RGuid), text(r->RName), text(r->RDesc)});
        }
    }
    return result;
}

bool ServiceModule::canCreateWindows() const {
    return library_->find(TESS_ENTRY_INITSERVICEFORM) != nullptr;
}

ITessaron* ServiceModule::initServiceForm(const std::string& guid, const std::string& accessMode,
                                          const TICallback* callback) const {
    auto init = library_->entry<TInitServiceForm>(TESS_ENTRY_INITSERVICEFORM);
    TServiceError error{};
    TServiceForm* form = init(guid.c_str(), accessMode.c_str(), callback, &error);
    if (!form && error.Message[0]) {
        int category = error.Category;
        if (category < 0 || category > int(core::ErrorCategory::UserBreak)) category = 0;
        core::Error e(core::ErrorCategory(category), error.Message);
        e.addContext(fileName() + ": InitServiceForm");
        throw e;
    }
    return reinterpret_cast<ITessaron*>(form);
}

ServiceCallback::ServiceCallback() {
    record_.Context = this;
    record_.ExecServiceCmd = [](void* context, const char* guid, const char* srvGuid,
                                uint8_t cmd) -> int32_t {
        try {
            return static_cast<ServiceCallback*>(context)->ExecServiceCmd(guid, srvGuid, cmd);
        } catch (...) {
            return -1;
        }
    };
}

}  // namespace framework
