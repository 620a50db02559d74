// LANG_PACK: the languages of the current user and the translation of texts.

#include "schema/core/Routines.h"
#include "schema/core/SessionContext.h"
#include "schema/packages/Packages.h"

namespace schema::packages {
namespace {

// Serves both setters: the callers pass the column pair as literals. Column names can't be bound,
// so they are joined into the SQL text, while the values go in as binds; idColumn and subColumn
// must therefore never come from a caller's parameter.
void setLanguage(db::CallContext& c, const char* idColumn, const char* subColumn) {
    db::Session& s = c.session();
    std::int64_t id = requireInt(c, "PLANG_ID");
    std::int64_t sub = intOr(c, "PLANG_SUB_ID", 0);
    // Checked before the UPDATE, so an unknown id ends in error 20040 with the user's row
    // untouched. The sub-language isn't looked up; a null one is stored as 0.
    if (s.scalar("SELECT COUNT(*) FROM LANGUAGE WHERE LANG_ID = :L", {{"L", id}}).toInt64() == 0)
        raiseApplicationError(s, 20040, "Unknown language " + std::to_string(id));
    s.execute(std::string("UPDATE SYSUSER SET ") + idColumn + " = :L, " + subColumn + " = :S WHERE ID = :U",
              {{"L", id}, {"S", sub}, {"U", currentUserId(s)}});
    s.setStateValue("APL_LANG_ID", core::Variant());  // read again at the next translation
}

}  // namespace

void registerLangPack(db::RoutineRegistry& r) {
    const std::string P = "LANG_PACK";
    r.add({P, "SET_USER_APL_LANG", {in("PLANG_ID", kInt), in("PLANG_SUB_ID", kInt)}, {},
           [](db::CallContext& c) { setLanguage(c, "APL_LANG_ID", "APL_LANG_SUB_ID"); }});
    // Writes the report pair only, yet goes through the same helper and so clears APL_LANG_ID from
    // the session state as well.
    r.add({P, "SET_USER_REP_LANG", {in("PLANG_ID", kInt), in("PLANG_SUB_ID", kInt)}, {},
           [](db::CallContext& c) { setLanguage(c, "REP_LANG_ID", "REP_LANG_SUB_ID"); }});
    // The stored column is returned as it is, with no default put in for a null.
    r.add({P, "GET_USER_APL_LANG_ID", {}, kInt, [](db::CallContext& c) {
               c.result(c.session().scalar("SELECT APL_LANG_ID FROM SYSUSER WHERE ID = :U",
                                           {{"U", currentUserId(c.session())}}));
           }});
    r.add({P, "GET_USER_REP_LANG_ID", {}, kInt, [](db::CallContext& c) {
               c.result(c.session().scalar("SELECT REP_LANG_ID FROM SYSUSER WHERE ID = :U",
                                           {{"U", currentUserId(c.session())}}));
           }});
    r.add({P, "GET_RESOURCE_APL_TXT", {in("PTEXT")}, kText, [](db::CallContext& c) {
               c.result(translateText(c.session(), textOf(c, "PTEXT"), false));
           }});
    // Differs from GET_RESOURCE_APL_TXT only in the last argument, true instead of false.
    r.add({P, "GET_RESOURCE_APL_EN_TXT", {in("PTEXT")}, kText, [](db::CallContext& c) {
               c.result(translateText(c.session(), textOf(c, "PTEXT"), true));
           }});
}

}  // namespace schema::packages
