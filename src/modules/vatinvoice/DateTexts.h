#pragma once

#include "core/DateTime.h"

#include <string>

namespace vatinvoice {

// A date and time as the module's messages write it: "01.03.2024 12:30:00", the date alone at
// midnight ("01.03.2024").
std::string dateTimeText(core::DateTime value);

}  // namespace vatinvoice
