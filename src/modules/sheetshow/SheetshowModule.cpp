// Sheetshow.so: the report viewer service, on the older service contract (GetServiceList,
// GetServiceAttribute, InitService).
#include "TFVRep.h"

#include "core/MessageService.h"
#include "framework/ModuleContext.h"
#include "framework/TIService.h"
#include "settings/LocalSettings.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

namespace {

constexpr const char* kServiceId = "6634A05A-02D4-42F9-9FCC-20B6F6AD11FE";
constexpr const char* kName = "Просмотр отчетов";
constexpr const char* kIconName = "ICON1";
// The null entry marks the end, as the list is handed out without a count.
const char* const kServiceList[] = {kServiceId, nullptr};

// Gives an empty string when the settings cannot be read, so that a settings error does not keep
// the window from opening; InitService then falls back to ".".
std::string startFolder() {
    try {
        return settings::LocalSettings::forCurrentProgram().GetAutoSaveFolder();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

extern "C" TESS_CONTRACT_EXPORT const char* const* GetServiceList(void) { return kServiceList; }

// The one service's attributes, whatever the identifier asked for.
extern "C" TESS_CONTRACT_EXPORT void GetServiceAttribute(TDLLAttribute* attr, const char*) {
    if (!attr) return;
    // The attributes point at constants of this module, so the caller has nothing to free and the
    // pointers hold while the module stays loaded.
    attr->Name = kName;
    attr->Description = kName;
    attr->Icon = nullptr;
    attr->IconSize = 0;
    attr->IconName = kIconName;
}

// Null means failure, and the user has been told why by then. Standard exceptions are turned into
// messages here so that they do not cross the C interface.
extern "C" TESS_CONTRACT_EXPORT TIServiceObject* InitService(const char* guid, const char* accessMode,
                                                             const TICallback* callback) {
    try {
        if (!guid || !framework::sameGuid(guid, kServiceId)) {
            core::showMessage(textbank::format(textbank::rstr_fmtmsg_ServiceIsNotFound, {guid ? guid : ""}), {},
                              core::MessageKind::Error);
            return nullptr;
        }
        auto* form = framework::TComBaseForm::create<sheetshow::TFVRep>();
        form->AccessMode = accessMode ? accessMode : "";
        form->ServiceID = kServiceId;
        // Kept as a pointer and used again in the form's destructor, so the callback structure
        // must outlive the window.
        form->Callback = callback;
        auto* service = new framework::TTRQService(form, [](db::Session*, const std::string&) {});
        // Form and service refer to each other: the service is built on the form, and the form
        // needs this pointer to tell the service when it is destroyed.
        form->Service = service;
        service->SetDescription(kName);
        service->SetCaption(kName);
        service->SetGUID(kServiceId);
        std::string folder = startFolder();
        form->SetFolder(folder.empty() ? std::string(".") : folder);
        // The static_cast comes first because it adjusts the address to the TIService part of the
        // object; reinterpret_cast alone would pass the address on unadjusted.
        return reinterpret_cast<TIServiceObject*>(static_cast<framework::TIService*>(service));
    } catch (const std::exception& e) {
        core::showMessage(e.what(), {}, core::MessageKind::Error);
        return nullptr;
    }
}
