#pragma once

#include "framework/framework_export.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace host {
class ModuleLibrary;
}

namespace framework {

// A shared library of the module folder reached by name at run time (Dialogkit, Debugaid):
// loaded at the first use of one of its entries and kept while the binding lives. A missing
// file or entry fails only the call that needs it, with a core::Error that names the library
// and the entry; everything else goes on working.
//
//   framework::LibraryBinding dialogkit("Dialogkit.so");
//   auto run = dialogkit.entry<RunSelectDSFn>("RunSelectDS");   // throws when missing
//   run(...);
class FRAMEWORK_EXPORT LibraryBinding {
public:
    // `folder` empty: the program's folder.
    explicit LibraryBinding(std::string fileName, std::filesystem::path folder = {});
    ~LibraryBinding();
    LibraryBinding(const LibraryBinding&) = delete;
    LibraryBinding& operator=(const LibraryBinding&) = delete;

    const std::string& fileName() const { return fileName_; }
    // Where the library is looked for from now on (empty: the program's folder); a library
    // already loaded stays.
    void setFolder(std::filesystem::path folder);

    // Loads the library when it is not loaded yet (a failed load is tried again next time).
    // Throws core::Error naming the file.
    void load();
    // Whether the library can be loaded; never throws.
    bool available() noexcept;
    bool loaded() const;

    // The entry's address; throws core::Error naming the library and the entry. The entry is
    // looked up at every call, so a library replaced on disk is not an issue while loaded.
    void* require(const char* entry);
    // Null when the library or the entry is missing; never throws.
    void* find(const char* entry) noexcept;

    template <class Function>
    Function entry(const char* name) {
        return reinterpret_cast<Function>(require(name));
    }

    // Tests: calls of the entry `name` reach `address` instead of the library's (a double of a
    // picker); null gives the library's entry back.
    void standIn(const char* entry, void* address);

private:
    std::string fileName_;
    std::map<std::string, void*> standIns_;
    std::filesystem::path folder_;
    std::mutex mutex_;
    std::unique_ptr<host::ModuleLibrary> library_;
};

// The common-dialog library of the system (find, sort, filter, grid report, mass marking with
// a waiting window, mail), bound by name for the process.
FRAMEWORK_EXPORT LibraryBinding& Dialogkit();
// The library of pickers and of the parameter data module (framework/IParamDM.h).
FRAMEWORK_EXPORT LibraryBinding& Pickerlib();
// The optional debug-switch library; every switch reads false without it.
FRAMEWORK_EXPORT LibraryBinding& Debugaid();
// The library of accounting documents (invoicekit/client/InvoicekitInt.h reaches it): one
// binding for the process, whichever module asks for a document.
FRAMEWORK_EXPORT LibraryBinding& Invoicekit();

}  // namespace framework
