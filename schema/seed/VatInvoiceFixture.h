#pragma once

#include "schema/schema_export.h"

namespace db {
class Session;
}

namespace schema {

// The VAT invoice runs' fixture (schema/seed/VatInvoiceFixture.md holds its figures): three
// firms of March 2024, one with two contract terms, one with one term and one without contracts,
// their transactions of goods and services (a cancelled-VAT and a VAT-off line, a service in rows
// that do not follow each other). Does not commit.
SCHEMA_EXPORT void seedVatInvoiceFixture(db::Session& session);

}  // namespace schema
