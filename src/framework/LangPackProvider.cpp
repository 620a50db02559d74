/*
 * Answers translation requests from a schema's language package and installs that source for the
 * whole process. Both translate methods end in lookUp, which tries the remembered answers, then
 * the connection, then the package. CreateComLanguages first checks that the package exists, then
 * has the store read the user's languages, and only then builds the provider and hands both on. A
 * db::DatabaseError in any of these steps before the hand-over becomes an empty answer or false.
 */
#include "framework/LangPackProvider.h"

#include "framework/LangPackUserLanguageStore.h"

#include "core/Error.h"
#include "core/TextUtils.h"
#include "db/DatabaseError.h"
#include "db/Package.h"
#include "db/Session.h"
#include "db/SqlNames.h"
#include "textbank/ComLanguages.h"

namespace framework {
namespace {

constexpr int kEnglish = 9;

// Called from the constructor's initialiser list, so a bad schema name throws before a provider
// exists. The name "tessaron5" gives "TESSARON5.LANG_PACK"; `operation` only names the caller in
// the error.
std::string packageOf(const std::string& schema, const char* operation) {
    if (!db::isIdentifier(schema))
        throw core::InternalError(operation, "the schema name \"" + schema + "\" is not an identifier");
    return core::upperCase(schema) + ".LANG_PACK";
}

}  // namespace

LangPackProvider::LangPackProvider(db::Session& session, std::string schema)
    : session_(session), package_(packageOf(schema, "LangPackProvider.create")) {}

LangPackProvider::~LangPackProvider() = default;

// The kind of text is ignored: the same Russian text gets the same answer for every kind, and
// shares its cache entry with an equal key.
std::optional<std::string> LangPackProvider::translateText(int language, textbank::TextKind,
                                                           std::string_view russian) const {
    return lookUp(language, russian);
}

std::optional<std::string> LangPackProvider::translateKey(int language, std::string_view key) const {
    return lookUp(language, key);
}

std::optional<std::string> LangPackProvider::lookUp(int language, std::string_view text) const {
    if (text.empty()) return std::nullopt;
    std::pair<int, std::string> key(language, std::string(text));
    // An entry may hold an empty optional, which is returned too, so a text found to have no
    // translation costs no second database call.
    if (auto it = known_.find(key); it != known_.end()) return it->second;
    // Tested after the cache, so remembered answers still work without a connection. Nothing is
    // stored here, so the same text is asked for again once the session is connected.
    if (!session_.isConnected()) return std::nullopt;
    std::optional<std::string> answer;
    try {
        db::Package pack(&session_, nullptr, "pckLangPack", package_);
        // The package translates into English or into the user's own language, nothing else.
        const char* routine = nullptr;
        // English is tested first, which spares the call that fetches the user's language id.
        if (language == kEnglish) {
            routine = "GET_RESOURCE_APL_EN_TXT";
        } else if (pack.execFunc("GET_USER_APL_LANG_ID").toInt64() == language) {
            routine = "GET_RESOURCE_APL_TXT";
        }
        if (routine) {
            const core::Variant v = pack.execFunc(routine, {std::string(text)});
            if (!v.isNull() && v.toString() != text) answer = v.toString();
        }
    } catch (const db::DatabaseError&) {
        return std::nullopt;  // not remembered: the next call asks again
    }
    known_.emplace(std::move(key), answer);
    return answer;
}

bool ExistsLangPack(const std::string& schema, db::Session& session) {
    if (!db::isIdentifier(schema) || !session.isConnected()) return false;
    try {
        // The dictionary keeps unquoted names in upper case, hence the upper-cased owner.
        // ALL_OBJECTS lists only what the connected user may access, so a package without that
        // access counts as absent.
        return session
                   .scalar(
                       "SELECT COUNT(*) FROM ALL_OBJECTS AO WHERE AO.OWNER = :OWNER "
                       "AND AO.OBJECT_TYPE = 'PACKAGE' AND AO.OBJECT_NAME = 'LANG_PACK'",
                       {{"OWNER", core::upperCase(schema)}})
                   .toInt64() > 0;
    } catch (const db::DatabaseError&) {
        return false;
    }
}

bool CreateComLanguages(const std::string& schema, db::Session& session,
                        std::vector<std::shared_ptr<const textbank::LanguageProvider>> moreProviders) {
    if (!ExistsLangPack(schema, session)) return false;
    std::unique_ptr<LangPackUserLanguageStore> store;
    try {
        store = std::make_unique<LangPackUserLanguageStore>(session, schema);
    } catch (const db::DatabaseError&) {
        return false;
    }
    // With providers A and B passed in, the list becomes LANG_PACK, A, B. The parameter is a copy,
    // so the caller's vector does not change.
    moreProviders.insert(moreProviders.begin(), std::make_shared<LangPackProvider>(session, schema));
    return textbank::CreateComLanguages(std::move(store), std::move(moreProviders));
}

}  // namespace framework
