#pragma once

#include "schema/schema_export.h"

#include "db/Session.h"

#include "core/Variant.h"

#include <cstdint>
#include <string>

namespace schema::engine {

// The transactions a point-of-sale report reads: those of one point of sale (issuer, branch,
// number) or of every point of sale of a group, over a period, of own clients, other issuers'
// clients or both. What the stand-in makes of what the reports leave open:
// - own clients are the cards of the point of sale's issuer (TRN.POS_EMITENT_OWN 1), other
//   issuers' clients the other cards (0);
// - a session client list (X$TEMP_CLIENT_NAME of `clientList`), when it holds clients, narrows
//   the own clients to them (client kind 2 a firm, WHO 1; 3 a private person);
// - the stand-in's cards have no issuer of their own, so an issuer group narrows nothing.
struct PosScope {
    std::int64_t issuer = 0;
    std::int64_t branch = 0;
    std::int64_t pos = 0;  // the group's id when `group`
    bool group = false;
    core::Variant from, to;
    bool own = true;
    bool other = true;
    std::string clientList;  // empty: no list narrows the own clients
    std::int64_t session = 0;
};

// The scope as SQL over `TRN T`: `join` goes right after "FROM TRN T" (the group's members),
// `where` ("WHERE ...") after the caller's own joins; `binds` serve both (names prefixed "PT_").
struct PosTransactions {
    std::string join;
    std::string where;
    db::Binds binds;
};
SCHEMA_EXPORT PosTransactions posTransactions(const PosScope& scope);

// The VAT in a transaction's sum after the discount, to the kopeck; 0 while the point of sale's
// VAT of the service is cancelled at the transaction's date (POS_SERVICE_VAT). Over `TRN T` and
// `SERVICE SV`.
SCHEMA_EXPORT std::string posVatOfSumSql();

// FE240 as the reports count it: 1 when the transaction carries the field, else 0.
SCHEMA_EXPORT std::string fe240FlagSql();

}  // namespace schema::engine
