#pragma once

#include "framework/UiAction.h"

#include <exception>
#include <string>

// The C entries of Pickerlib.so run on the caller's user-interface thread, and no exception
// crosses them: a failure goes to the windows' one boundary (its message shown, its detail
// logged, a user break silent) and the entry answers false (or nothing).
#define PICKERLIB_ENTRY extern "C" __attribute__((visibility("default")))

namespace pickerlib {

template <class Body>
auto guardedEntry(const char* entry, Body&& body) -> decltype(body()) {
    try {
        return body();
    } catch (...) {
        framework::reportFailure(std::string("Pickerlib.") + entry, std::current_exception());
    }
    return decltype(body())();
}

}  // namespace pickerlib
