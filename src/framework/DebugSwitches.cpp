/*
 * Forwards each debug switch to the entry of the same name in the optional library, with a
 * harmless result when there is none. Every call goes through bind() again and nothing is cached
 * here, so a missing entry is reported at each call.
 */
#include "framework/DebugSwitches.h"

#include "framework/LibraryBinding.h"

#include "core/MessageService.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"

namespace framework {
namespace {

// The entry, or null (told in a box when the library is there but lacks it).
template <class Fn>
Fn bind(const char* name, bool function) {
    // The cast checks nothing, so Fn must match the library's real signature for that name. The
    // function flag only chooses the wording of the message.
    LibraryBinding& library = Debugaid();
    if (!library.available()) return nullptr;
    if (void* entry = library.find(name)) return reinterpret_cast<Fn>(entry);
    core::MessageService::current()->showMessage(
        {"uDBGInt: " +
             textbank::text(function ? textbank::rstr_msg_NorFoundFunction
                                     : textbank::rstr_msg_NorFoundProcedure) +
             " " + library.fileName() + ": \"" + name + "\".",
         {},
         core::MessageIcon::None});
    return nullptr;
}

}  // namespace

bool _DbgIsEnable() {
    auto fn = bind<TDbgSwitch>("_DbgIsEnable", true);
    return fn && fn();
}

bool _DbgIsBeforeReport() {
    auto fn = bind<TDbgSwitch>("_DbgIsBeforeReport", true);
    return fn && fn();
}

// When the entry cannot be bound, answer keeps its old value, so the caller should set it
// beforehand.
bool _CnfDebugOptionsExt(std::int32_t& answer) {
    auto fn = bind<TDbgOptions>("_CnfDebugOptionsExt", true);
    return fn && fn(&answer);
}

void _SetDbgIsEnable(bool value) {
    if (auto fn = bind<TDbgSetSwitch>("_SetDbgIsEnable", false)) fn(value);
}

void _SetDbgIsBeforeReport(bool value) {
    if (auto fn = bind<TDbgSetSwitch>("_SetDbgIsBeforeReport", false)) fn(value);
}

bool _DBGInitialize(void* window) {
    if (auto fn = bind<TDbgInitialize>("_DBGInitialize", false)) fn(window);
    // Reports whether the library is there, not what its entry returned, so it is true even when
    // the entry is missing.
    return Debugaid().available();
}

}  // namespace framework
