/*
 * Answers every request from the user's language in the store, the providers in their order and
 * the built-in forms. Two paths do the work: translation starts from a bare Russian text,
 * namedText from a catalogue entry whose placeholders can be checked. The other text methods
 * choose a language and turn a missing result into an empty string or a default. The set of
 * translated texts is only kept here; callers fill it and ask it.
 */
#include "textbank/TLanguagesDM.h"

#include "textbank/LanguageProvider.h"
#include "textbank/TextCatalogue.h"
#include "textbank/TextFormat.h"
#include "textbank/UserLanguageStore.h"

namespace textbank {
namespace {

// Zero and negative ids count as no language: 9 gives true, 25 and 0 give false.
bool needsTranslation(int language) { return language > 0 && language != kLangRussian; }

}  // namespace

// store_ is never null after this, so the other methods use it unchecked.
TLanguagesDM::TLanguagesDM(std::unique_ptr<UserLanguageStore> store)
    : store_(store ? std::move(store) : std::make_unique<MemoryUserLanguageStore>()) {}

TLanguagesDM::~TLanguagesDM() = default;

void TLanguagesDM::addProvider(std::shared_ptr<const LanguageProvider> provider) {
    if (provider) providers_.push_back(std::move(provider));
}

bool TLanguagesDM::IsNecessaryAplTrans() const { return needsTranslation(GET_USER_APL_LANG_ID()); }
bool TLanguagesDM::IsNecessaryRepTrans() const { return needsTranslation(GET_USER_REP_LANG_ID()); }
int TLanguagesDM::GET_USER_APL_LANG_ID() const { return store_->aplLanguage(); }
int TLanguagesDM::GET_USER_REP_LANG_ID() const { return store_->repLanguage(); }

void TLanguagesDM::SET_USER_APL_LANG(int langId, int subLangId) {
    store_->setAplLanguage(langId, subLangId);
    // The remembered results belong to the old language; kept, they would make isTranslated answer
    // true for texts the new language has not handled.
    translated_.clear();
}

void TLanguagesDM::SET_USER_REP_LANG(int langId, int subLangId) {
    store_->setRepLanguage(langId, subLangId);
}

std::optional<std::string> TLanguagesDM::translation(int language, TextKind kind,
                                                     std::string_view russian) const {
    if (!needsTranslation(language)) return std::string(russian);
    // The first provider that answers ends the search, so the order of addProvider calls sets the
    // priority.
    for (const auto& p : providers_)
        if (auto t = p->translateText(language, kind, russian)) return t;
    if (language == kLangEnglish) {
        // The requested kind is tried first, then the other, so a text catalogued only for reports
        // still gives its English to an application caller.
        const NamedText* named = TextCatalogue::findByRussian(kind, russian);
        if (!named)
            named = TextCatalogue::findByRussian(
                kind == TextKind::Application ? TextKind::Report : TextKind::Application, russian);
        if (named) return std::string(named->english);
    }
    return std::nullopt;
}

std::optional<std::string> TLanguagesDM::namedText(const NamedText& text, int language) const {
    if (!needsTranslation(language)) return std::string(text.russian);
    // A translation whose placeholders differ would garble or break the message: it is ignored.
    auto usable = [&](const std::optional<std::string>& t) {
        // With "sdd" declared, a translation that yields "sd" is skipped and the search goes on.
        return t && !t->empty() && placeholdersOf(*t) == text.placeholders;
    };
    for (const auto& p : providers_) {
        // Both lookups run before the next provider is asked, so an earlier provider's phrase
        // beats a later provider's entry by name.
        if (auto t = p->translateKey(language, text.name); usable(t)) return t;
        if (auto t = p->translateText(language, text.kind, text.russian); usable(t)) return t;
    }
    if (language == kLangEnglish) return std::string(text.english);
    return std::nullopt;
}

void TLanguagesDM::RESOURCE_APL_TXT(std::string& s) const {
    // The result is a string of its own, so s can be overwritten although the lookup was reading
    // it.
    s = translation(GET_USER_APL_LANG_ID(), TextKind::Application, s).value_or(std::string());
}

void TLanguagesDM::RESOURCE_REP_TXT(std::string& s) const {
    s = translation(GET_USER_REP_LANG_ID(), TextKind::Report, s).value_or(std::string());
}

std::string TLanguagesDM::GET_RESOURCE_APL_TXT(std::string_view s) const {
    return translation(GET_USER_APL_LANG_ID(), TextKind::Application, s).value_or(std::string());
}

std::string TLanguagesDM::GET_RESOURCE_APL_EN_TXT(std::string_view s) const {
    // The user's language plays no part here: a Russian user gets English too.
    return translation(kLangEnglish, TextKind::Application, s).value_or(std::string());
}

std::string TLanguagesDM::GET_RESOURCE_APL_TXT_OF_FIELD(std::string_view key, bool,
                                                        std::string_view defaultText) const {
    const int language = GET_USER_APL_LANG_ID();
    // Providers are asked before the catalogue, so a key that is no resource name can still be
    // found. Russian users skip this step and get the catalogue's Russian form, or the default for
    // an unknown key.
    if (needsTranslation(language))
        for (const auto& p : providers_)
            if (auto t = p->translateKey(language, key); t && !t->empty()) return *t;
    if (const NamedText* named = TextCatalogue::findByName(key))
        if (auto t = namedText(*named, language)) return *t;
    return std::string(defaultText);
}

bool TLanguagesDM::isTranslated(std::string_view s) const {
    // Matches the whole text exactly, so a marked form such as "?Поиск" has to be added as such.
    return translated_.contains(std::string(s));
}

void TLanguagesDM::addTranslated(std::string s) { translated_.insert(std::move(s)); }

}  // namespace textbank
