/*
 * Hands the choices of a parameter page to the database as rows keyed by list: single ids go
 * through INS_X$TEMP_ID, pairs through INS_X$TEMP_SECONDARY_ID. A filler reads the list's key,
 * then clears and inserts under that key inside one transaction, so callers clear nothing
 * beforehand.
 */
#include "TemporaryLists.h"

#include "db/Package.h"
#include "db/Session.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"

namespace summarybook {

namespace {

// A list key comes from its package variable at each fill.
core::Variant keyOf(db::Package& temp, const char* list) {
    return temp.variable(list);
}

}  // namespace

TemporaryLists::TemporaryLists(db::Session& session, db::Package& temporaryTables,
                               std::string schema)
    : session_(session), temp_(temporaryTables), schema_(std::move(schema)) {}

void TemporaryLists::fillIds(const char* list, const core::TDBItemList& chosen, int element,
                             AllCase all, bool third) {
    const core::Variant key = keyOf(temp_, list);
    db::Transaction scope(session_);
    temp_.execProc("CLEAR_X$TEMP_ID", {key});
    auto insert = [&](const core::Variant& id) {
        if (third)
            temp_.execProc("INS_X$TEMP_ID", {key, id, std::int64_t(0)});
        else
            temp_.execProc("INS_X$TEMP_ID", {key, id});
    };
    // A choice of all with a case other than EveryService inserts nothing here, so the list stays
    // cleared, just as after an explicit choice without items.
    if (chosen.IsAll()) {
        if (all == AllCase::EveryService) {
            const db::RowSet ids =
                session_.fetch("SELECT ID FROM " + schema_ + ".V_SERVICE ORDER BY ID");
            for (std::size_t i = 0; i < ids.size(); ++i) insert(ids.value(i, "ID").toInt64());
        }
    } else {
        // The keys must reach position element; a negative one would turn into a huge index in the
        // cast.
        for (const auto& item : chosen.items()) insert(item->key().at(std::size_t(element)));
    }
    scope.commit();
}

void TemporaryLists::fillPairs(const char* list, const core::TDBItemList& chosen, AllCase all) {
    const core::Variant key = keyOf(temp_, list);
    db::Transaction scope(session_);
    temp_.execProc("CLEAR_X$TEMP_SECONDARY_ID", {key});
    if (chosen.IsAll()) {
        // ID_EMITENT goes first and ID_POS second, the same order as key elements 0 and 2 below.
        if (all == AllCase::EveryPos) {
            const db::RowSet pos = session_.fetch("SELECT ID_EMITENT AS ID, ID_POS AS SID FROM " +
                                                  schema_ + ".V_POS ORDER BY ID_EMITENT, ID_POS");
            for (std::size_t i = 0; i < pos.size(); ++i)
                temp_.execProc("INS_X$TEMP_SECONDARY_ID",
                               {key, pos.value(i, "ID").toInt64(), pos.value(i, "SID").toInt64()});
        }
    } else {
        for (const auto& item : chosen.items())
            temp_.execProc("INS_X$TEMP_SECONDARY_ID", {key, item->key().at(0), item->key().at(2)});
    }
    scope.commit();
}

void TemporaryLists::fillEveryService(const char* list) {
    core::TDBItemList all;
    // An empty list flagged as all leads fillIds to read V_SERVICE; the element 0 passed with it
    // is not used on that path.
    all.setIsAll(true);
    fillIds(list, all, 0, AllCase::EveryService);
}

}  // namespace summarybook
