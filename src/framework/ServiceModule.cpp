/*
 * Turns the C entry points of a loaded module library into C++ values: its services, their
 * attributes, rights and reports, and their windows. Texts and icon bytes are copied, so the
 * results do not lean on the module's memory. Where an entry exists in two forms the newer is
 * tried first, and the older one fills the same record type. A window from the older InitService
 * entry is wrapped in OlderServiceWindow, so callers get an ITessaron either way; ServiceCallback
 * carries calls in the other direction.
 */
#include "framework/ServiceModule.h"

#include "framework/ITessaron.h"
#include "framework/TIService.h"

#include "core/Error.h"
#include "host/ModuleLibrary.h"

#include <QObject>

namespace framework {

namespace {

// A null text becomes an empty one, because a std::string must not be built from a null pointer.
std::string text(const char* s) { return s ? std::string(s) : std::string(); }

// The size is passed explicitly because PNG data holds zero bytes, at which a plain text copy
// would stop.
std::string iconBytes(const unsigned char* icon, uint32_t size) {
    return icon && size ? std::string(reinterpret_cast<const char*>(icon), size) : std::string();
}

// A service object of the older contract seen as a window: it lives as a child of the service's
// form, so it goes with the form, and deletes the service object then.
class OlderServiceWindow : public QObject, public ITessaron {
public:
    // The form must not be null: as the Qt parent it is what destroys this object. initServiceForm
    // checks it beforehand.
    explicit OlderServiceWindow(TIService* service) : QObject(service->GetForm()), service_(service) {}
    ~OlderServiceWindow() override {
        // The form is being destroyed: the service object must not delete it again.
        if (auto* owned = dynamic_cast<TTRQService*>(service_)) owned->FormDestroyed();
        delete service_;
    }

    void* queryInterface(const char* iid) override {
        // The cast is needed before the pointer becomes void*: with two base classes the ITessaron
        // part need not lie at the object's own address.
        return std::string(iid) == ITessaron::IID ? static_cast<ITessaron*>(this) : nullptr;
    }
    // The counts are fixed because the form decides the lifetime; release never deletes the
    // object.
    int addRef() override { return 1; }
    int release() override { return 1; }
    // The older call takes session and schema together, so each setter keeps its half and sends
    // both. SetSession(s) followed by SetShema("X") passes (s, "") and then (s, "X").
    void SetSession(db::Session* session) override {
        session_ = session;
        service_->SetSession(session_, shema_);
    }
    void SetShema(const std::string& shema) override {
        shema_ = shema;
        service_->SetSession(session_, shema_);
    }
    void RefreshData() override { service_->RefreshData(); }
    // The older contract has no find, sort, report or filter.
    void Find() override {}
    void Sort() override {}
    void Report() override {}
    void Filter() override {}
    QWidget* serviceWidget() override { return service_->GetForm(); }

private:
    TIService* service_;
    db::Session* session_ = nullptr;
    std::string shema_;
};

}  // namespace

std::unique_ptr<ServiceModule> ServiceModule::load(const std::filesystem::path& folder,
                                                   const std::string& fileName) {
    // Without the service list the library is not a service module; it is refused by entry
    // before any of its code runs.
    auto library = host::ModuleLibrary::open(folder, fileName, {TESS_ENTRY_GETSERVICELIST});
    return std::unique_ptr<ServiceModule>(new ServiceModule(std::move(library)));
}

// The service list entry is read through library_, since the parameter has been moved from by
// then; library_ must therefore stay declared before getServiceList_.
ServiceModule::ServiceModule(std::unique_ptr<host::ModuleLibrary> library)
    : library_(std::move(library)),
      getServiceList_(library_->entry<TGetServiceList>(TESS_ENTRY_GETSERVICELIST)) {}

ServiceModule::~ServiceModule() = default;

// The entry is optional, so callers must be ready for null.
ModuleContext* ServiceModule::context() const {
    auto entry = library_->findEntry<void* (*)()>("TessModuleContext");
    return entry ? static_cast<ModuleContext*>(entry()) : nullptr;
}

const std::string& ServiceModule::fileName() const { return library_->fileName(); }

std::vector<std::string> ServiceModule::services() const {
    std::vector<std::string> result;
    const char* const* list = getServiceList_();
    // The list ends at a null pointer, and a null list gives no services.
    for (; list && *list; ++list) result.emplace_back(*list);
    return result;
}

// Either entry is enough. attributes() demands the older one when the newer is absent, so ask here
// first.
bool ServiceModule::hasAttributes() const {
    return library_->find(TESS_ENTRY_GETSERVICEATTRIBUTE2) ||
           library_->find(TESS_ENTRY_GETSERVICEATTRIBUTE);
}

ServiceAttributes ServiceModule::attributes(const std::string& guid) const {
    ServiceAttributes result;
    if (auto get2 = library_->findEntry<TGetServiceAttribute2>(TESS_ENTRY_GETSERVICEATTRIBUTE2)) {
        // Zeroed first, so whatever the module leaves unfilled reads as an empty text or false.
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
        // IDs 1, 2, -1 give two records. Once the newer entry exists its answer is final, even
        // when empty; the older one is not asked.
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

// Tells a null table from one without rights, which accessList returns alike as an empty list. A
// module with neither entry answers false.
bool ServiceModule::accessTableMissing(const std::string& guid) const {
    if (auto get2 = library_->findEntry<TGetAccessList2>(TESS_ENTRY_GETACCESSLIST2))
        return !get2(guid.c_str());
    if (auto get = library_->findEntry<TGetAccessList>(TESS_ENTRY_GETACCESSLIST))
        return !get(guid.c_str());
    return false;
}

std::vector<ReportRecord> ServiceModule::reportList(const std::string& guid) const {
    std::vector<ReportRecord> result;
    if (auto get = library_->findEntry<TGetReportList>(TESS_ENTRY_GETREPORTLIST)) {
        // Here a null RGuid ends the table, not an ID as with the rights.
        for (const TReportRec* r = get(guid.c_str()); r && r->RGuid; ++r) {
            result.push_back({text(r->RGuid), text(r->RName), text(r->RDesc)});
        }
    }
    return result;
}

bool ServiceModule::canCreateWindows() const {
    return library_->find(TESS_ENTRY_INITSERVICEFORM) != nullptr ||
           library_->find(TESS_ENTRY_INITSERVICE) != nullptr;
}

ITessaron* ServiceModule::initServiceForm(const std::string& guid, const std::string& accessMode,
                                          const TICallback* callback) const {
    // The older entry is used only when InitServiceForm is absent; with neither, control reaches
    // the lookup below.
    if (!library_->find(TESS_ENTRY_INITSERVICEFORM)) {
        if (auto older = library_->findEntry<TInitService>(TESS_ENTRY_INITSERVICE)) {
            // The module has told the user when it does not know the service.
            auto* service = reinterpret_cast<TIService*>(older(guid.c_str(), accessMode.c_str(), callback));
            if (!service) return nullptr;
            if (!service->GetForm()) {
                // No window owns the service object yet, so it is deleted before the throw.
                delete service;
                throw core::Error(core::ErrorCategory::External, "The service has no window",
                                  fileName() + ": InitService");
            }
            // The caller need not delete the wrapper: it is a child of the service's form.
            return new OlderServiceWindow(service);
        }
    }
    auto init = library_->entry<TInitServiceForm>(TESS_ENTRY_INITSERVICEFORM);
    // Zeroed so that Message stays empty unless the module reports a failure; a null form with an
    // empty message is returned as null without a throw.
    TServiceError error{};
    TServiceForm* form = init(guid.c_str(), accessMode.c_str(), callback, &error);
    if (!form && error.Message[0]) {
        int category = error.Category;
        // The number comes from the module, so one outside the enumeration, such as -1, becomes 0
        // before the cast.
        if (category < 0 || category > int(core::ErrorCategory::UserBreak)) category = 0;
        core::Error e(core::ErrorCategory(category), error.Message);
        e.addContext(fileName() + ": InitServiceForm");
        throw e;
    }
    // No address is adjusted here, so the module must have handed out the ITessaron pointer
    // itself.
    return reinterpret_cast<ITessaron*>(form);
}

ServiceCallback::ServiceCallback() {
    // The record points back to this object, which must stay at its address while a window holds
    // the record; a copied record still calls the original.
    record_.Context = this;
    record_.ExecServiceCmd = [](void* context, const char* guid, const char* srvGuid,
                                uint8_t cmd) -> int32_t {
        try {
            return static_cast<ServiceCallback*>(context)->ExecServiceCmd(guid, srvGuid, cmd);
        } catch (...) {
            // An exception must not cross the C boundary; -1 tells the module that the command
            // failed, as 0 means success.
            return -1;
        }
    };
}

}  // namespace framework
