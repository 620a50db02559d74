// The C entries of Pickerlib.so. Each runs on the caller's user-interface thread and lets no
// exception cross the boundary: a failure is shown in an error box and the entry says so in
// its result.

#include "pickerlib/ParamDMCache.h"

#include "core/MessageService.h"

#define PICKERLIB_ENTRY extern "C" __attribute__((visibility("default")))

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
