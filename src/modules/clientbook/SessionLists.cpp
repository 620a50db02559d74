/*
 * Replaces id lists kept in the database session and reads the complete sets of services and
 * issuer branches that can go into them. A caller gets a list key from constant() and passes it to
 * one of the fill methods, which clear and refill under that key before committing.
 */
#include "SessionLists.h"

#include "db/Package.h"
#include "db/Session.h"

namespace clientbook {

// Keeps references to the session and the package, so both must outlive this object.
SessionLists::SessionLists(db::Session& session, db::Package& temporaryTables, std::string schema)
    : session_(session), temp_(temporaryTables), schema_(std::move(schema)) {}

core::Variant SessionLists::constant(const char* name) const {
    return temp_.variable(name);
}

// An empty `ids` still clears and commits, leaving an empty list.
void SessionLists::fill(const core::Variant& type, const std::vector<core::Variant>& ids) {
    db::Transaction scope(session_);
    temp_.execProc("CLEAR_X$TEMP_ID", {type});
    for (const core::Variant& id : ids) temp_.execProc("INS_X$TEMP_ID", {type, id});
    scope.commit();
}

void SessionLists::fillPairs(const core::Variant& type,
                             const std::vector<std::pair<core::Variant, core::Variant>>& pairs) {
    db::Transaction scope(session_);
    temp_.execProc("CLEAR_X$TEMP_SECONDARY_ID", {type});
    for (const auto& [id, secondary] : pairs)
        temp_.execProc("INS_X$TEMP_SECONDARY_ID", {type, id, secondary});
    scope.commit();
}

// The routine gets no arguments, so `type` must be the key of the list it fills itself; otherwise
// one list is cleared and another filled. It runs on the same session, hence inside this
// transaction.
void SessionLists::fillBy(const core::Variant& type, const char* package, const char* procedure) {
    db::Transaction scope(session_);
    temp_.execProc("CLEAR_X$TEMP_ID", {type});
    db::Package filler(&session_, nullptr, "opFiller", schema_ + "." + package);
    filler.execProc(procedure, {});
    scope.commit();
}

std::vector<core::Variant> SessionLists::everyService() const {
    const db::RowSet rows = session_.fetch("SELECT ID FROM " + schema_ + ".V_SERVICE ORDER BY ID");
    std::vector<core::Variant> ids;
    for (std::size_t i = 0; i < rows.size(); ++i) ids.emplace_back(rows.value(i, "ID").toInt64());
    return ids;
}

std::vector<std::pair<core::Variant, core::Variant>> SessionLists::everyAcquirer() const {
    const db::RowSet rows = session_.fetch("SELECT ID_EMITENT, ID_FILIAL FROM " + schema_ +
                                           ".V_OC_EMITENT_FILIAL ORDER BY ID_EMITENT, ID_FILIAL");
    std::vector<std::pair<core::Variant, core::Variant>> pairs;
    for (std::size_t i = 0; i < rows.size(); ++i)
        pairs.emplace_back(rows.value(i, "ID_EMITENT").toInt64(),
                           rows.value(i, "ID_FILIAL").toInt64());
    return pairs;
}

}  // namespace clientbook
