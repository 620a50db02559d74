#pragma once

#include "core/core_export.h"

namespace core {

// Gives the memory the process has freed back to the system. The programs' allocator keeps
// what is freed for later blocks of the same sizes; a report that frees a large set of rows
// while it builds others of another shape would otherwise hold both at once. A few
// milliseconds at most; the pages given back cost a fault each when they are used again.
CORE_EXPORT void returnFreeMemory();

}  // namespace core
