/*
 * Formats a moment in the fixed Russian profile and drops the time when the value equals its own
 * date part.
 */
#include "DateTexts.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

namespace vatinvoice {

std::string dateTimeText(core::DateTime value) {
    const bool midnight = value.datePart() == value;
    return core::FormatDateTime(midnight ? "dd.mm.yyyy" : "dd.mm.yyyy hh:nn:ss", value,
                                core::FormatSettings::ruRU());
}

}  // namespace vatinvoice
