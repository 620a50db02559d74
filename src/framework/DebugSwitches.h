#pragma once

#include "framework/framework_export.h"

#include <cstdint>

// The debug switches of the optional library Debugaid.so, bound by name at the first call
// (framework::Debugaid()). Without the library every switch reads false and every setter does
// nothing, silently; a loaded library that lacks an entry is told in a box naming the entry,
// and a switch then reads false.
namespace framework {

FRAMEWORK_EXPORT bool _DbgIsEnable();
FRAMEWORK_EXPORT bool _DbgIsBeforeReport();
// The library's debug-options dialog; `answer` receives its answer (2: skip the record at hand).
FRAMEWORK_EXPORT bool _CnfDebugOptionsExt(std::int32_t& answer);
FRAMEWORK_EXPORT void _SetDbgIsEnable(bool value);
FRAMEWORK_EXPORT void _SetDbgIsBeforeReport(bool value);
// The launcher hands the library its main window; true when the library is loaded.
FRAMEWORK_EXPORT bool _DBGInitialize(void* window);

extern "C" {
typedef bool (*TDbgSwitch)();
typedef bool (*TDbgOptions)(std::int32_t* answer);
typedef void (*TDbgSetSwitch)(bool value);
typedef bool (*TDbgInitialize)(void* window);
}

}  // namespace framework
