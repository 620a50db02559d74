/*
 * Loads a library from a given folder after a chain of checks that run before any of its code can.
 * ModuleLibrary::open tests the name, then that the file exists, then its real location, then its
 * export table, and calls dlopen last. The object it returns owns the handle, which find and
 * require use for lookups and the destructor closes.
 */
#include "host/ModuleLibrary.h"

#include "host/ElfExports.h"

#include "core/Error.h"

#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace host {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has the fail bit set without the end-of-file bit, and is
    // reported here rather than returned as empty.
    if (!in.eof() && in.fail())
        throw core::Error(core::ErrorCategory::File, "The library file cannot be read", path.string());
    return bytes;
}

}  // namespace

bool isBareFileName(const std::string& fileName) {
    if (fileName.empty() || fileName == "." || fileName == "..") return false;
    // A slash would lead into another folder. An embedded zero would cut the name short in the C
    // calls, so the name checked and the file opened could differ.
    return fileName.find('/') == std::string::npos && fileName.find('\0') == std::string::npos;
}

std::filesystem::path programFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc/self/exe the current directory stands in for the program's folder.
    if (ec) return std::filesystem::current_path();
    return exe.parent_path();
}

std::unique_ptr<ModuleLibrary> ModuleLibrary::open(const std::filesystem::path& folder,
                                                   const std::string& fileName,
                                                   const std::vector<std::string>& requiredEntries) {
    if (!isBareFileName(fileName)) {
        throw core::Error(core::ErrorCategory::Input,
                          "Module " + quoted(fileName) + ": not a file name of the module folder");
    }
    std::error_code ec;
    // Follows symbolic links, so a link to a regular file passes here and its target is judged
    // below. A failure to query the file counts as not found.
    if (!std::filesystem::is_regular_file(folder / fileName, ec)) {
        throw core::Error(core::ErrorCategory::File,
                          "Module " + quoted(fileName) + ": file not found",
                          "looked in " + folder.string());
    }
    // A symbolic link in the folder must not bring in a library from elsewhere.
    const auto realFolder = std::filesystem::canonical(folder, ec);
    // This call overwrites the error of the one before. A failed folder lookup is still caught,
    // because it leaves realFolder empty and the relative path then comes out empty too.
    const auto path = std::filesystem::canonical(folder / fileName, ec);
    // With the folder /app, a link to /usr/lib/x.so gives "../usr/lib/x.so", whose first part ".."
    // shows that it leaves the folder.
    const auto inside = path.lexically_relative(realFolder);
    if (ec || inside.empty() || *inside.begin() == "..") {
        throw core::Error(core::ErrorCategory::Input,
                          "Module " + quoted(fileName) + ": the file lies outside the module folder",
                          "resolves to " + path.string());
    }
    // The entries are looked up in the file before it is loaded: loading runs the library's
    // start-up code, which a file that is not what it claims must never get to do.
    if (!requiredEntries.empty()) {
        std::set<std::string> exports;
        try {
            exports = elfExports(readFile(path));
        } catch (const core::Error& e) {
            // A read error from readFile arrives here as well, so it too is reported as Format,
            // with its detail kept.
            throw core::Error(core::ErrorCategory::Format,
                              "Module " + quoted(fileName) + ": not a loadable library", e.detail());
        }
        for (const std::string& entry : requiredEntries)
            if (!exports.count(entry))
                throw core::Error(core::ErrorCategory::Format,
                                  "Module " + quoted(fileName) + ": entry " + quoted(entry) + " not found",
                                  "the file was not loaded");
    }
    // Clears an earlier error, so that the text read after a failed dlopen belongs to that call.
    // The canonical path contains slashes, which keeps dlopen from searching the system's library
    // folders.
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

// The handle is not null here, since open throws before constructing an object without one.
// Addresses obtained from find or require are invalid once the library is unloaded.
ModuleLibrary::~ModuleLibrary() { dlclose(handle_); }

void* ModuleLibrary::find(const char* entry) const noexcept {
    if (!entry) return nullptr;
    return dlsym(handle_, entry);
}

void* ModuleLibrary::require(const char* entry) const {
    // A null name also ends in the error below, shown as an empty entry name.
    if (void* address = find(entry)) return address;
    throw core::Error(core::ErrorCategory::Format,
                      "Module " + quoted(fileName_) + ": entry " + quoted(entry ? entry : "") +
                          " not found");
}

}  // namespace host
