/*
 * Keeps one error slot per thread: guarded clears it before a body runs and fills it from an
 * exception, so the exported entry reports the calling thread's own failure.
 */
#include "dialogkit/EntryBoundary.h"

namespace dialogkit {
namespace {

framework::EntryErrorSlot& last() {
    thread_local framework::EntryErrorSlot error;
    return error;
}

}  // namespace

void clearLastError() {
    last().clear();
}

void keepLastError(const std::exception& e) {
    last().keep(e);
}

void keepUnknownError() {
    last().keepUnknown("Dialogkit");
}

const framework::TEntryError* lastError() {
    return last().get();
}

}  // namespace dialogkit

DIALOGKIT_ENTRY const framework::TEntryError* _DialogkitLastError() {
    return dialogkit::lastError();
}
