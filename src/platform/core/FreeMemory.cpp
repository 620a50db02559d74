#include "core/FreeMemory.h"

#include <malloc.h>

// TCMalloc's own call, present when the program allocates through it (see the top CMakeLists).
extern "C" void MallocExtension_ReleaseFreeMemory() __attribute__((weak));

namespace core {

void returnFreeMemory() {
    if (MallocExtension_ReleaseFreeMemory)
        MallocExtension_ReleaseFreeMemory();
    else
        malloc_trim(0);
}

}  // namespace core
