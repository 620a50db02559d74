#pragma once

#include "data/Field.h"

#include <vector>

namespace invoicekit {

// The current layout (version 21) of the engine's three input datasets, field by field in the
// order callers fill them by position and the stored container keeps them.
constexpr int kCurrentLayout = 21;

const std::vector<data::FieldDef>& clientFields();  // ClientDS, 71 fields
const std::vector<data::FieldDef>& groupFields();   // GrpDS, 12 fields
const std::vector<data::FieldDef>& lineFields();    // FTrnDS, 19 fields

}  // namespace invoicekit
