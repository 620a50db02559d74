/*
 * Keeps the user's two language ids in memory after one read at construction, so the getters need
 * no database call. Both setters write through store, which runs the package routine and commits.
 */
#include "framework/LangPackUserLanguageStore.h"

#include "core/Error.h"
#include "core/TextUtils.h"
#include "db/Package.h"
#include "db/Session.h"
#include "db/SqlNames.h"

namespace framework {

LangPackUserLanguageStore::LangPackUserLanguageStore(db::Session& session, std::string schema)
    : session_(session) {
    if (!db::isIdentifier(schema))
        throw core::InternalError("LangPackUserLanguageStore.create",
                                  "the schema name \"" + schema + "\" is not an identifier");
    package_ = core::upperCase(schema) + ".LANG_PACK";
    // A database error in these calls leaves the constructor, so a store with unread languages
    // never exists.
    db::Package pack(&session_, nullptr, "pckLangPack", package_);
    const core::Variant apl = pack.execFunc("GET_USER_APL_LANG_ID");
    const core::Variant rep = pack.execFunc("GET_USER_REP_LANG_ID");
    // A null id is kept as 0.
    apl_ = apl.isNull() ? 0 : int(apl.toInt64());
    rep_ = rep.isNull() ? 0 : int(rep.toInt64());
}

void LangPackUserLanguageStore::setAplLanguage(int language, int subLanguage) {
    // Written first: if store throws, apl_ keeps the previous id. setRepLanguage relies on the
    // same order.
    store("SET_USER_APL_LANG", language, subLanguage);
    apl_ = language;
}

void LangPackUserLanguageStore::setRepLanguage(int language, int subLanguage) {
    store("SET_USER_REP_LANG", language, subLanguage);
    rep_ = language;
}

// The sub-language only goes to the package; no member remembers it.
void LangPackUserLanguageStore::store(const char* routine, int language, int subLanguage) {
    db::Package pack(&session_, nullptr, "pckLangPack", package_);
    // A failed call leaves none of its changes, so only a successful one is committed.
    pack.execProc(routine, {std::int64_t(language), std::int64_t(subLanguage)});
    session_.commit();
}

}  // namespace framework
