#pragma once

// The clients and client groups that a tariff does not hold yet, chosen to be attached.

#include "core/Variant.h"

namespace core {
class TDBItemList;
}
namespace framework {
class TBaseForm;
}

namespace rebateplans {

// The client kinds a picker offers: firms, private persons, or any.
enum ClientKind { kFirms = 0, kPersons = 1, kAnyKind = 255 };

// The pickers; each chosen item's key is [ID, WHO] (WHO 1 a firm, 0 a private person). True
// when the person confirmed a choice.
bool SelectTariffClients(framework::TBaseForm& owner, int kind, const core::Variant& tariff,
                         core::TDBItemList& chosen);
bool SelectTariffClientGroups(framework::TBaseForm& owner, int kind, const core::Variant& tariff,
                              core::TDBItemList& chosen);

}  // namespace rebateplans
