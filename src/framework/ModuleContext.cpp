/*
 * Answers the contract's C entries from the module's service definitions. The constructor turns
 * the definitions into terminated C tables once, and the entries look a service up by GUID and
 * hand out pointers into those tables and strings. InitServiceForm goes further: it calls the
 * service's own create function and turns exceptions into the C error record. The pointers stay
 * good only while the context lives and its definitions do not change.
 */
#include "framework/ModuleContext.h"

#include "core/MessageService.h"
#include "framework/ITessaron.h"
#include "framework/TFilesForEMail.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "core/Error.h"
#include "core/TextUtils.h"
#include "host/ModuleConsole.h"

#include <QString>
#include <QWidget>

#include <cstring>
#include <filesystem>

#include <dlfcn.h>

namespace framework {

// A null matches nothing, not even another null, so a lookup with a null GUID ends as not found.
bool sameGuid(const char* a, const char* b) {
    if (!a || !b) return false;
    return core::sameText(a, b);
}

void fillServiceError(TServiceError* error, int category, const std::string& message) {
    if (!error) return;
    error->Category = category;
    // One byte is kept for the closing zero. With a 6-byte buffer and three two-byte letters, n
    // starts at 5, in the middle of the third letter, and the loop below steps back to 4, which
    // keeps two whole letters.
    std::size_t n = std::min(message.size(), sizeof(error->Message) - 1);
    // Never end inside a UTF-8 sequence: step back over continuation bytes.
    if (n < message.size()) {
        while (n > 0 && (static_cast<unsigned char>(message[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(error->Message, message.data(), n);
    error->Message[n] = '\0';
}

ModuleContext::ModuleContext(std::string moduleName, std::string version,
                             std::vector<ServiceDefinition> services, Caption menu)
    : name_(std::move(moduleName)),
      version_(std::move(version)),
      services_(std::move(services)),
      menu_(std::move(menu)),
      console_(std::make_unique<host::ModuleConsole>()),
      mailQueue_(std::make_unique<TFilesForEMail>()) {
    // The tables store c_str() pointers, so the loop must take references to the strings in
    // services_; a copy would leave the pointers dangling.
    for (const auto& s : services_) {
        guidList_.push_back(s.guid.c_str());
        std::vector<TAccessRec> access;
        // Rights are numbered from 1 in declaration order: three rights give the ids 1, 2, 3 and
        // then the closing row with -1.
        int32_t id = 1;
        for (const auto& right : s.rights)
            access.push_back({id++, s.guid.c_str(), right.russian.c_str()});
        access.push_back({-1, nullptr, nullptr});
        accessTables_.push_back(std::move(access));
        std::vector<TReportRec> reports;
        for (const auto& r : s.reports) {
            reports.push_back(
                {r.guid.c_str(), r.name.russian.c_str(), r.description.russian.c_str()});
        }
        // A service without reports keeps an empty table, which GetReportList answers with null
        // rather than with a lone closing row.
        if (!reports.empty()) reports.push_back({nullptr, nullptr, nullptr});
        reportTables_.push_back(std::move(reports));
    }
    guidList_.push_back(nullptr);
}

ModuleContext::~ModuleContext() = default;

std::string ModuleContext::ownServiceGuid() const {
    return services_.empty() ? std::string() : services_.front().guid;
}

const ServiceDefinition* ModuleContext::service(const std::string& guid) const {
    const int i = find(guid.c_str(), false);
    return i < 0 ? nullptr : &services_[std::size_t(i)];
}

void ModuleContext::locate(const void* address) {
    Dl_info info{};
    // When the lookup fails the folder keeps its former value. A relative file name is resolved
    // against the current directory of this moment.
    if (dladdr(address, &info) && info.dli_fname)
        folder_ = std::filesystem::absolute(info.dli_fname).parent_path().string();
}

int ModuleContext::find(const char* guid, bool lastMatch) const {
    int found = -1;
    for (std::size_t i = 0; i < services_.size(); ++i) {
        if (sameGuid(services_[i].guid.c_str(), guid)) {
            found = int(i);
            if (!lastMatch) break;
        }
    }
    return found;
}

void ModuleContext::notFound(const char* guid) const {
    try {
        core::showMessage(
            textbank::format(textbank::rstr_fmtmsg_ServiceIsNotFound, {guid ? guid : ""}),
            {}, core::MessageKind::Error);
    } catch (...) {
        // The entry still answers; a failing message box changes nothing else.
    }
}

const char* const* ModuleContext::GetServiceList() const { return guidList_.data(); }

void ModuleContext::GetServiceAttribute(TDLLAttribute* attr, const char* guid) const {
    if (!attr || services_.empty()) return;
    // Should two services share a GUID, this entry and InitServiceForm take the last one, while
    // GetAccessList and GetReportList take the first.
    int i = find(guid, true);
    if (i < 0) {
        notFound(guid);
        // After the message the caller still gets a filled record, that of the first service; the
        // check above guarantees there is one.
        i = 0;
    }
    const auto& s = services_[std::size_t(i)];
    attr->Name = s.name.russian.c_str();
    attr->Description = s.description.russian.c_str();
    attr->Icon = s.iconPng.empty() ? nullptr
                                   : reinterpret_cast<const unsigned char*>(s.iconPng.data());
    attr->IconSize = uint32_t(s.iconPng.size());
    attr->IconName = s.iconName.c_str();
}

const TAccessRec* ModuleContext::GetAccessList(const char* guid) const {
    int i = find(guid, false);
    if (i < 0) {
        notFound(guid);
        return nullptr;
    }
    return accessTables_[std::size_t(i)].data();
}

const TReportRec* ModuleContext::GetReportList(const char* guid) const {
    int i = find(guid, false);
    if (i < 0) {
        notFound(guid);
        return nullptr;
    }
    const auto& table = reportTables_[std::size_t(i)];
    return table.empty() ? nullptr : table.data();
}

TServiceForm* ModuleContext::InitServiceForm(const char* guid, const char* accessMode,
                                             const TICallback* callback, TServiceError* error) {
    // Clears what an earlier call left in the record. An unknown GUID is told by a message box and
    // a null result, with the category still 0.
    if (error) fillServiceError(error, 0, "");
    int i = find(guid, true);
    if (i < 0) {
        notFound(guid);
        return nullptr;
    }
    const auto& s = services_[std::size_t(i)];
    try {
        if (!s.create) {
            throw core::InternalError("InitServiceForm", "no window class for " + s.guid);
        }
        // The window gets the GUID as the module's table spells it, not as the caller did, and an
        // empty string for a null access mode. The arguments live only for this call.
        ServiceArgs args{accessMode ? accessMode : "", callback, s.guid, s.iconName, this};
        ITessaron* form = s.create(args);
        if (!form) throw core::InternalError("InitServiceForm", "no window made for " + s.guid);
        if (QWidget* window = form->serviceWidget())
            window->setWindowTitle(QString::fromStdString(s.name.russian));
        // The handle is the address of the ITessaron part, so it must be cast back to ITessaron*
        // and not straight to the window's class, whose address may differ.
        return reinterpret_cast<TServiceForm*>(form);
    } catch (const core::Error& e) {
        // Caught first to keep the error's own category and user text; the handlers below report
        // the internal category. No exception may leave through the C entry.
        fillServiceError(error, int(e.category()), e.userMessage());
    } catch (const std::exception& e) {
        fillServiceError(error, int(core::ErrorCategory::Internal), e.what());
    } catch (...) {
        fillServiceError(error, int(core::ErrorCategory::Internal), "InitServiceForm: unknown error");
    }
    return nullptr;
}

}  // namespace framework
