#pragma once

// The content dialog of a section: places (points of sale or groups of the section, or every
// other place) × services (or every other service), a kind and a signed value; one row is
// written per group × point of sale × service, services varying fastest. The rows, and in a
// change the deletion of the old row, are made in the owner's current operation, so they
// commit together and a failing insert keeps the old row.

#include "core/Variant.h"

namespace data {
class DataSet;
}
namespace core {
class TDBItemList;
}
namespace db {
class Package;
}
namespace framework {
class TBaseForm;
}

namespace rebateplans {

bool AddTarifContent(framework::TBaseForm& owner, db::Package& pack, const core::Variant& section);
bool EditTarifContent(framework::TBaseForm& owner, db::Package& pack, const data::DataSet& items);
// The picker of the groups of points of sale that no section of the tariff holds: true when
// confirmed, the marked groups in `list` keyed [group].
bool SelectPOSGroups(framework::TBaseForm& owner, core::TDBItemList& list,
                     const core::Variant& tariff);

}  // namespace rebateplans
