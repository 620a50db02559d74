#pragma once

// The session's id lists that the client reports read instead of parameters
// (TEMPORARY_TABLES_PACK): the services, issuers, transaction types, notice types, staff,
// acquirers, cards and reasons chosen on a parameter page. Each fill clears its list and fills it
// in one transaction scope: a failure on the way leaves the previous list whole.

#include "core/Variant.h"

#include <string>
#include <utility>
#include <vector>

namespace db {
class Package;
class Session;
}  // namespace db

namespace clientbook {

class SessionLists {
public:
    SessionLists(db::Session& session, db::Package& temporaryTables, std::string schema);

    // The list key of a package constant ("C$_REP_AMOUNT_SRV_CRD"), read at each call.
    core::Variant constant(const char* name) const;
    // Clears the list `type` and puts `ids` into it.
    void fill(const core::Variant& type, const std::vector<core::Variant>& ids);
    // Clears the pair list `type` and puts the pairs into it.
    void fillPairs(const core::Variant& type,
                   const std::vector<std::pair<core::Variant, core::Variant>>& pairs);
    // Clears the list `type` and lets the routine `package.procedure` fill it.
    void fillBy(const core::Variant& type, const char* package, const char* procedure);
    // Every service's id, every issuer branch (issuer, branch).
    std::vector<core::Variant> everyService() const;
    std::vector<std::pair<core::Variant, core::Variant>> everyAcquirer() const;

private:
    db::Session& session_;
    db::Package& temp_;
    std::string schema_;
};

}  // namespace clientbook
