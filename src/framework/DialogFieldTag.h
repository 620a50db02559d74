#pragma once

#include "framework/framework_export.h"

#include <cstdint>

namespace framework {

// Which grid dialogs offer a field, written into the field's tag by the base form.
enum DialogFlag : unsigned {
    kDialogNone = 1,    // offered to no dialog, whatever else is set
    kDialogFilter = 2,
    kDialogSort = 4,
    kDialogFind = 8,
};

// The tag for a set of DialogFlag bits: 0 for none or with kDialogNone; otherwise 249 (filter)
// or 250 (sort) or 252 (find) combined.
FRAMEWORK_EXPORT std::uint16_t MakeDialogFieldTag(unsigned flags);

// What the dialogs read from a tag's low byte.
FRAMEWORK_EXPORT bool offersFilter(int tag);
FRAMEWORK_EXPORT bool offersSort(int tag);
FRAMEWORK_EXPORT bool offersFind(int tag);

}  // namespace framework
