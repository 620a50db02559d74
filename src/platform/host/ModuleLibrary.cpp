#include "host/ModuleLibrary.h"

#include "core/Error.h"

#include <dlfcn.h>
#include <system_error>

namespace host {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

bool isBareFileName(const std::string& fileName) {
    if (fileName.empty() || fileName == "." || fileName == "..") return false;
    return fileName.find('/') == std::string::npos && fileName.find('\0') == std::string::npos;
}

std::filesystem::path programFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path();
    return exe.parent_path();
}

std::unique_ptr<ModuleLibrary> ModuleLibrary::open(const std::filesystem::path& folder,
                                                   const std::string& fileName) {
    if (!isBareFileName(fileName)) {
        throw core::Error(core::ErrorCategory::Input,
                          "Module " + quoted(fileName) + ": not a file name of the module folder");
    }
    auto path = folder / fileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw core::Error(core::ErrorCategory::File,
                          "Module " + quoted(fileName) + ": file not found",
                          "looked in " + folder.string());
    }
    dlerror();
    // Local binding: two modules may define the same symbols and must not see each other's.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        throw core::Error(core::ErrorCategory::Format,
                          "Module " + quoted(fileName) + ": not a loadable library",
                          why ? why : path.string());
    }
    return std::unique_ptr<ModuleLibrary>(new ModuleLibrary(fileName, path, handle));
}

ModuleLibrary::ModuleLibrary(std::string fileName, std::filesystem::path path, void* handle)
    : fileName_(std::move(fileName)), path_(std::move(path)), handle_(handle) {}

ModuleLibrary::~ModuleLibrary() { dlclose(handle_); }

void* ModuleLibrary::find(const char* entry) const noexcept {
    if (!entry) return nullptr;
    return dlsym(handle_, entry);
}

void* ModuleLibrary::require(const char* entry) const {
    if (void* address = find(entry)) return address;
    throw core::Error(core::ErrorCategory::Format,
                      "Module " + quoted(fileName_) + ": entry " + quoted(entry ? entry : "") +
                          " not found");
}

}  // namespace host
