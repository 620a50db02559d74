#pragma once

// No exception crosses the C entries of the libraries bound by name (Dialogkit.so, Pickerlib.so):
// an entry keeps the failure of its call as the thread's last error, the library hands it out
// through an entry of its own (_DialogkitLastError, _PickerlibLastError), and the caller's side
// throws it again with rethrowEntryError.
//
//   thread_local framework::EntryErrorSlot last;           // in the library
//   last.clear(); try { ... } catch (const std::exception& e) { last.keep(e); }
//   framework::rethrowEntryError(lastErrorEntry());      // in the caller

#include "framework/framework_export.h"

#include <cstdint>
#include <exception>
#include <string>

namespace framework {

extern "C" {
// The failure of the thread's last entry call, or null when it succeeded. Owned by the library,
// valid until the thread's next call.
struct TEntryError {
    std::int32_t category;  // core::ErrorCategory
    const char* message;
    const char* detail;
};
}

// One library's last failure on one thread (each library keeps a thread_local one).
class FRAMEWORK_EXPORT EntryErrorSlot {
public:
    void clear() { set_ = false; }
    // Keeps the failure with its category (a user break as one).
    void keep(const std::exception& e);
    // A failure that is no std::exception, named after the library.
    void keepUnknown(const std::string& library);
    const TEntryError* get() const { return set_ ? &record_ : nullptr; }

private:
    void keep(std::int32_t category, std::string message, std::string detail);

    bool set_ = false;
    std::string message_;
    std::string detail_;
    TEntryError record_{};
};

// Throws the failure again in the caller: core::UserBreak for a user break, else core::Error of
// its category. Nothing for null.
FRAMEWORK_EXPORT void rethrowEntryError(const TEntryError* error);

}  // namespace framework
