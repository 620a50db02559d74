#pragma once

#include "textbank/NamedText.h"
#include "textbank/textbank_export.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace textbank {

// A source of translations beyond the built-in Russian and English: a language file, the
// database's language package, a module's own phrase table. Texts are UTF-8.
class TEXTBANK_EXPORT LanguageProvider {
public:
    virtual ~LanguageProvider();

    // The translation of a Russian text into `language`; nullopt when this source has none.
    virtual std::optional<std::string> translateText(int language, TextKind kind,
                                                     std::string_view russian) const = 0;
    // The text named `key` (a resource name such as "rstrSearch" or a launcher key such as
    // "R_STATE_NOT_LOADED") in `language`; nullopt when this source has none.
    virtual std::optional<std::string> translateKey(int language, std::string_view key) const = 0;
};

// An in-memory provider: phrases and keyed texts added by code (module phrase tables, tests) or
// loaded by a reader of some storage.
//
//   auto de = std::make_shared<textbank::PhraseBook>();
//   de->addPhrase(7, textbank::TextKind::Application, "Клиенты", "Kunden");
class TEXTBANK_EXPORT PhraseBook : public LanguageProvider {
public:
    void addPhrase(int language, TextKind kind, std::string russian, std::string translation);
    void addKeyed(int language, std::string key, std::string translation);

    std::optional<std::string> translateText(int language, TextKind kind,
                                             std::string_view russian) const override;
    std::optional<std::string> translateKey(int language, std::string_view key) const override;

private:
    std::map<std::tuple<int, TextKind, std::string>, std::string, std::less<>> phrases_;
    std::map<std::pair<int, std::string>, std::string, std::less<>> keyed_;
};

}  // namespace textbank
