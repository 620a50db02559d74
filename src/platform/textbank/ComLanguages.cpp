/*
 * Holds the one TLanguagesDM of the process and picks the texts shown in the user's language. A
 * named text is looked up in that object first and then in its built-in Russian and English forms;
 * until the object exists, the startup language decides. Free text is translated in place and
 * remembered, so that it is not translated twice.
 */
#include "textbank/ComLanguages.h"

#include "textbank/LanguageProvider.h"
#include "textbank/TLanguagesDM.h"
#include "textbank/TextCatalogue.h"
#include "textbank/UserLanguageStore.h"

#include "core/Error.h"
#include "core/Texts.h"

namespace textbank {
namespace {

// Null before CreateComLanguages and after FreeComLanguages, so users of it must check.
std::unique_ptr<TLanguagesDM>& instance() {
    static std::unique_ptr<TLanguagesDM> dm;
    return dm;
}

int& startupLanguage() {
    static int language = kLangRussian;
    return language;
}

// While textbank is loaded, the texts that the lowest layer shows itself (box captions, "all")
// come from this catalogue in the user's language; core keeps their forms only for programs
// without it.
struct CoreTextsFromTheCatalogue {
    // The lambda looks the language up at each call, so later language changes take effect without
    // installing it again.
    CoreTextsFromTheCatalogue() {
        core::Texts::setTranslator([](std::string_view name) -> std::optional<std::string> {
            if (const NamedText* named = TextCatalogue::findByName(name)) return text(*named);
            return std::nullopt;
        });
    }
    // Core must not keep a function whose code goes away with this library.
    ~CoreTextsFromTheCatalogue() { core::Texts::setTranslator({}); }
};
const CoreTextsFromTheCatalogue coreTextsFromTheCatalogue;

int languageFor(TextKind kind) {
    const TLanguagesDM* dm = GetComLanguages();
    if (!dm) return startupLanguage();
    return kind == TextKind::Application ? dm->GET_USER_APL_LANG_ID() : dm->GET_USER_REP_LANG_ID();
}

}  // namespace

TLanguagesDM* GetComLanguages() { return instance().get(); }

// The new object gets its providers before it replaces the old one, so an exception on the way
// leaves the old one in place. Pointers from an earlier GetComLanguages are invalid afterwards.
bool CreateComLanguages(std::unique_ptr<UserLanguageStore> store,
                        std::vector<std::shared_ptr<const LanguageProvider>> providers) {
    auto dm = std::make_unique<TLanguagesDM>(std::move(store));
    for (auto& p : providers) dm->addProvider(std::move(p));
    instance() = std::move(dm);
    return true;
}

void FreeComLanguages() { instance().reset(); }

void SetStartupLanguage(int language) { startupLanguage() = language; }
int StartupLanguage() { return startupLanguage(); }

// True for any byte outside ASCII, not just Russian letters.
bool RusCharExists(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 128) return true;
    return false;
}

std::string TranslateAplText(std::string& s) {
    TLanguagesDM* dm = GetComLanguages();
    if (!dm || !dm->IsNecessaryAplTrans()) return s;
    if (dm->isTranslated(s) || !RusCharExists(s)) return s;
    std::string translation = s;
    dm->RESOURCE_APL_TXT(translation);
    s = MarkedTranslation(s, std::move(translation));
    // The result is recorded because a marked text such as "?Файл" still has Russian letters and
    // would otherwise be translated and marked again.
    dm->addTranslated(s);
    return s;
}

// "?" marks a missing translation, "!" one equal to the original.
std::string MarkedTranslation(std::string_view original, std::string translation) {
    if (translation.empty()) return "?" + std::string(original);
    if (translation == original) return "!" + std::string(original);
    return translation;
}

// Ids of zero or below count as Russian; every other language gets English.
std::string CaseMessageTxt(std::string_view russianText, std::string_view englishText) {
    const int language = languageFor(TextKind::Application);
    const bool russian = language <= 0 || language == kLangRussian;
    return std::string(russian ? russianText : englishText);
}

std::string text(const NamedText& named) {
    const int language = languageFor(named.kind);
    if (const TLanguagesDM* dm = GetComLanguages())
        if (auto t = dm->namedText(named, language)) return *t;
    if (language <= 0 || language == kLangRussian) return std::string(named.russian);
    if (language == kLangEnglish) return std::string(named.english);
    return "?" + std::string(named.russian);
}

// Skips the translations and, unlike text(), gives unmarked Russian for languages other than
// English.
std::string builtInText(const NamedText& named) {
    return std::string(languageFor(named.kind) == kLangEnglish ? named.english : named.russian);
}

std::string format(const NamedText& named, std::initializer_list<FormatArg> args) {
    // The Russian form is the reference: checking it first makes a wrong call fail in every
    // language, not only in those whose translation happens to differ.
    std::string checked = formatChecked(named.russian, args);
    std::string pattern = text(named);
    // This is the "?" fallback of text(), whose Russian form is already formatted in `checked`.
    // The size test comes first so that pattern[0] exists.
    if (pattern.size() > named.russian.size() && pattern[0] == '?' &&
        std::string_view(pattern).substr(1) == named.russian)
        return "?" + checked;
    return formatChecked(pattern, args);
}

}  // namespace textbank
