// The entries of Pickerlib.so that are no dialogs: the parameter module and the last error.

#include "pickerlib/EntryGuard.h"
#include "pickerlib/ParamDMCache.h"

#include "core/MessageService.h"

namespace pickerlib {

framework::EntryErrorSlot& lastError() {
    thread_local framework::EntryErrorSlot error;
    return error;
}

}  // namespace pickerlib

// The parameter module says its own failure in an error box and answers false.
PICKERLIB_ENTRY bool _GetIntParamDM(framework::IParamDM** intf, db::Session* session,
                                    const char* schema) {
    if (!intf) return false;
    *intf = nullptr;
    try {
        *intf = pickerlib::ParamDMCache::instance().get(session, schema ? schema : "");
    } catch (const std::exception& e) {
        core::showMessage(e.what(), "Pickerlib._GetIntParamDM", core::MessageKind::Error);
    }
    return *intf != nullptr;
}

// Gives up the cached parameter module (the library does the same when it is unloaded).
PICKERLIB_ENTRY void ReleaseParamDMCache() {
    pickerlib::ParamDMCache::instance().release();
}

// The failure of the thread's last picker or marker call, or null when it succeeded.
PICKERLIB_ENTRY const framework::TEntryError* _PickerlibLastError() {
    return pickerlib::lastError().get();
}
