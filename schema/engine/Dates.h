#pragma once

#include "core/DateTime.h"
#include "core/Variant.h"

#include <optional>

namespace schema::engine {

// A date given to a routine or SQL function: a DateTime, stored ISO text, or a day serial.
std::optional<core::DateTime> dateArg(const core::Variant& value);

// First moment of a date's month, and the last (23:59:59.999 of its last day): periods are
// closed and months run first to last day.
core::DateTime monthStart(core::DateTime day);
core::DateTime monthEnd(core::DateTime day);
core::DateTime dayEnd(core::DateTime day);

}  // namespace schema::engine
