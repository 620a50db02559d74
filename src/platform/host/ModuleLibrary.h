#pragma once

#include "host/host_export.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace host {

// One loaded shared library of the program's module folder (a service module, a shared
// deliverable or a plug-in). Libraries are opened only by a bare file name inside a given
// folder, never through the system's search path, so no outside text can pick the code that
// runs. The library is unloaded when the object goes: destroy every object the library made
// first.
//
//   auto lib = host::ModuleLibrary::open(host::programFolder(), "Demo.so");
//   auto list = lib->entry<const char* const* (*)()>("GetServiceList");
class HOST_EXPORT ModuleLibrary {
public:
    // `requiredEntries` are looked up in the file's export table before it is loaded, so a
    // file without them never runs any of its code. Throws core::Error: Input for a name that
    // is not a bare file name or a file whose real path lies outside the folder (a symbolic
    // link), File when the file does not exist, Format when it is not a loadable library or
    // lacks a required entry. Every message names the file.
    static std::unique_ptr<ModuleLibrary> open(const std::filesystem::path& folder,
                                               const std::string& fileName,
                                               const std::vector<std::string>& requiredEntries = {});
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    const std::string& fileName() const { return fileName_; }
    const std::filesystem::path& path() const { return path_; }

    // The address of an exported entry; null when the library lacks it.
    void* find(const char* entry) const noexcept;
    // The same; a missing entry throws core::Error (Format) naming the file and the entry.
    void* require(const char* entry) const;

    template <class Function>
    Function entry(const char* name) const {
        return reinterpret_cast<Function>(require(name));
    }
    template <class Function>
    Function findEntry(const char* name) const noexcept {
        return reinterpret_cast<Function>(find(name));
    }

private:
    ModuleLibrary(std::string fileName, std::filesystem::path path, void* handle);

    std::string fileName_;
    std::filesystem::path path_;
    void* handle_;
};

// True for a name that may be looked up in the module folder: not empty, no folder part,
// not "." or "..".
HOST_EXPORT bool isBareFileName(const std::string& fileName);

// The folder of the running program (where the launcher and its modules lie).
HOST_EXPORT std::filesystem::path programFolder();

}  // namespace host
