#pragma once

// The sections of one discount tariff, opened modally from the tariffs window: the sections and,
// for the current one, its scale (intervals, linked services, time correction), its content rows
// and its places (points of sale, groups of them, issuers). Every action is one operation of the
// window: its calls commit together, a failing call undoes them all.

#include "core/Variant.h"

#include <string>

namespace data {
class DataSet;
}
namespace framework {
class TBaseForm;
}

namespace rebateplans {

void ShowTarifSections(framework::TBaseForm& owner, const std::string& caption,
                       const core::Variant& tariff);

// The dataset is there and holds rows.
bool hasRowsIn(const data::DataSet* ds);

}  // namespace rebateplans
