#pragma once

#include "framework/DialogkitInt.h"

#include <QString>

#include <string>
#include <utility>

// Every entry of Dialogkit.so runs its body through `guarded`: an exception stops at the
// boundary and is kept as the thread's last error (_DialogkitLastError), which the framework's
// wrappers throw again in the caller; a successful call clears it.
#define DIALOGKIT_ENTRY extern "C" __attribute__((visibility("default")))

namespace dialogkit {

void clearLastError();
void keepLastError(const std::exception& e);
void keepUnknownError();
const framework::TEntryError* lastError();

template <class Result, class Body>
Result guarded(Result failed, Body&& body) noexcept {
    clearLastError();
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception& e) {
        keepLastError(e);
    } catch (...) {
        keepUnknownError();
    }
    return failed;
}

template <class Body>
void guarded(Body&& body) noexcept {
    clearLastError();
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& e) {
        keepLastError(e);
    } catch (...) {
        keepUnknownError();
    }
}

// A text of an entry's caller: zero-terminated UTF-8, null as empty.
inline QString qtext(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}
inline std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace dialogkit
