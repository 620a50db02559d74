#pragma once

#include "textbank/NamedText.h"
#include "textbank/textbank_export.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace textbank {

class LanguageProvider;
class UserLanguageStore;

// The languages data module: the user's application and report languages and the translation of
// Russian texts into them. Translations come from the providers, in the order they were added,
// then from the built-in English of the named texts. Russian (25) and "no language" (0) need no
// translation. One instance per process, reached through GetComLanguages (ComLanguages.h).
class TEXTBANK_EXPORT TLanguagesDM {
public:
    // A null store keeps the languages in memory, both starting at 0.
    explicit TLanguagesDM(std::unique_ptr<UserLanguageStore> store = nullptr);
    ~TLanguagesDM();
    TLanguagesDM(const TLanguagesDM&) = delete;
    TLanguagesDM& operator=(const TLanguagesDM&) = delete;

    void addProvider(std::shared_ptr<const LanguageProvider> provider);

    bool IsNecessaryAplTrans() const;
    bool IsNecessaryRepTrans() const;
    int GET_USER_APL_LANG_ID() const;
    int GET_USER_REP_LANG_ID() const;
    // Changing a language also forgets the texts already translated into the old one.
    void SET_USER_APL_LANG(int langId, int subLangId);
    void SET_USER_REP_LANG(int langId, int subLangId);

    // `s` becomes its translation into the user's application (report) language; empty when none
    // is known. A Russian user gets `s` unchanged.
    void RESOURCE_APL_TXT(std::string& s) const;
    void RESOURCE_REP_TXT(std::string& s) const;
    // `s` in the user's application language, or in English; empty when none is known.
    std::string GET_RESOURCE_APL_TXT(std::string_view s) const;
    std::string GET_RESOURCE_APL_EN_TXT(std::string_view s) const;
    // The text named `key` in the user's application language, `defaultText` when none is known.
    // `flag` is accepted for the launcher's calls and has no effect.
    std::string GET_RESOURCE_APL_TXT_OF_FIELD(std::string_view key, bool flag,
                                              std::string_view defaultText) const;

    // The texts already translated (and so never translated again); see TranslateAplText.
    bool isTranslated(std::string_view s) const;
    void addTranslated(std::string s);

    // A named text in `language`: its Russian form for Russian and "no language"; else the
    // providers' text (by name, then by Russian form) when it has the declared placeholders, then
    // the built-in English for English; nullopt when no source knows it.
    std::optional<std::string> namedText(const NamedText& text, int language) const;
    // A Russian text translated into `language`; nullopt when no source knows it.
    std::optional<std::string> translation(int language, TextKind kind,
                                           std::string_view russian) const;

private:
    std::unique_ptr<UserLanguageStore> store_;
    std::vector<std::shared_ptr<const LanguageProvider>> providers_;
    std::unordered_set<std::string> translated_;
};

}  // namespace textbank
