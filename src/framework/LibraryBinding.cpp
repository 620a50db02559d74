#include "framework/LibraryBinding.h"

#include "core/Error.h"
#include "host/ModuleLibrary.h"

namespace framework {

LibraryBinding::LibraryBinding(std::string fileName, std::filesystem::path folder)
    : fileName_(std::move(fileName)), folder_(std::move(folder)) {}

// Defined here because the header only declares ModuleLibrary, and unique_ptr needs the complete
// type to delete it.
LibraryBinding::~LibraryBinding() = default;

void LibraryBinding::setFolder(std::filesystem::path folder) {
    std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
}

void LibraryBinding::load() {
    std::lock_guard lock(mutex_);
    if (library_) return;
    library_ = host::ModuleLibrary::open(folder_.empty() ? host::programFolder() : folder_,
                                         fileName_);
}

bool LibraryBinding::available() noexcept {
    try {
        load();
        return true;
    } catch (...) {
        return false;
    }
}

bool LibraryBinding::loaded() const { return library_ != nullptr; }

void LibraryBinding::standIn(const char* entry, void* address) {
    std::lock_guard lock(mutex_);
    if (address)
        standIns_[entry] = address;
    else
        standIns_.erase(entry);
}

void* LibraryBinding::require(const char* entry) {
    {
        // The lock ends with this block because load() takes the same non-recursive mutex; held
        // across that call, it would deadlock.
        std::lock_guard lock(mutex_);
        if (const auto it = standIns_.find(entry); it != standIns_.end()) return it->second;
    }
    load();
    return library_->require(entry);
}

void* LibraryBinding::find(const char* entry) noexcept {
    if (!available()) return nullptr;
    return library_->find(entry);
}

LibraryBinding& Dialogkit() {
    static LibraryBinding binding("Dialogkit.so");
    return binding;
}

LibraryBinding& Pickerlib() {
    static LibraryBinding binding("Pickerlib.so");
    return binding;
}

LibraryBinding& Debugaid() {
    static LibraryBinding binding("Debugaid.so");
    return binding;
}

LibraryBinding& Invoicekit() {
    static LibraryBinding binding("Invoicekit.so");
    return binding;
}

}  // namespace framework
