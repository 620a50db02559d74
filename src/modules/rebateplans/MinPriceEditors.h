#pragma once

// The minimum price of a service in a tariff: the dialog that adds or changes one, and the
// picker of the services that have none in the tariff yet. The dialog writes nothing; its entry
// routine makes the call in the owner's current operation.

#include "core/Variant.h"

namespace db {
class Package;
}
namespace framework {
class TBaseForm;
}

namespace rebateplans {

// True after OK, the price added and `service` the service chosen.
bool AddMinPriceOfService(framework::TBaseForm& owner, db::Package& pack, core::Variant& service,
                          const core::Variant& tariff);
// True after OK with another price than `oldPrice`, the price changed; the same price calls
// nothing.
bool EditMinPriceOfService(framework::TBaseForm& owner, db::Package& pack,
                           const core::Variant& tariff, const core::Variant& service,
                           double oldPrice);

}  // namespace rebateplans
