/*
 * Fetches the parameter data interface from the picker library by entry name, and passes on that
 * library's last error.
 */
#include "framework/IParamDM.h"
#include "framework/PickerlibInt.h"

#include "framework/LibraryBinding.h"

namespace framework {

bool GetParamDMInterface(InterfacePtr<IParamDM>& intf, db::Session* session,
                         const std::string& schema) {
    auto get = reinterpret_cast<TPlGetIntParamDM>(Pickerlib().find("_GetIntParamDM"));
    if (!get) return false;
    // A local pointer takes the result, so a failed call leaves the caller's intf as it was.
    IParamDM* made = nullptr;
    if (!get(&made, session, schema.c_str()) || !made) return false;
    *intf.put() = made;
    return true;
}

void rethrowPickerlibError() {
    rethrowEntryError(Pickerlib().entry<TPlLastError>("_PickerlibLastError")());
}

}  // namespace framework
