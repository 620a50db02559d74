/*
 * Packs dialog flags into the low byte of a tag and reads them back.
 */
#include "framework/DialogFieldTag.h"

namespace framework {

std::uint16_t MakeDialogFieldTag(unsigned flags) {
    if (flags & kDialogNone) return 0;
    std::uint16_t tag = 0;
    if (flags & kDialogFilter) tag |= 0xF9;
    if (flags & kDialogSort) tag |= 0xFA;
    if (flags & kDialogFind) tag |= 0xFC;
    return tag;
}

bool offersFilter(int tag) { return (tag & 0xF9) == 0xF9; }
bool offersSort(int tag) { return (tag & 0xFA) == 0xFA; }
// Filter with sort makes 0xFB, 251, so 252 is reached only with the find bit.
bool offersFind(int tag) { return (tag & 0xFF) >= 252; }

}  // namespace framework
