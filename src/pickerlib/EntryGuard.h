#pragma once

#include "framework/EntryError.h"

#include <exception>
#include <string>

// The C entries of Pickerlib.so run on the caller's user-interface thread, and no exception
// crosses them: the failure of a call is kept as the thread's last error (_PickerlibLastError),
// the entry answers false (or nothing), and the caller's side throws it again
// (framework::callPickerlib), so it reaches the caller's error boundary as if raised there.
#define PICKERLIB_ENTRY extern "C" __attribute__((visibility("default")))

namespace pickerlib {

// The failure of this thread's last entry call.
framework::EntryErrorSlot& lastError();

template <class Body>
auto guardedEntry(const char* entry, Body&& body) noexcept -> decltype(body()) {
    lastError().clear();
    try {
        return body();
    } catch (const std::exception& e) {
        lastError().keep(e);
    } catch (...) {
        lastError().keepUnknown(std::string("Pickerlib.") + entry);
    }
    return decltype(body())();
}

}  // namespace pickerlib
