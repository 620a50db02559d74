#pragma once

#include "framework/framework_export.h"

#include "textbank/LanguageProvider.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace db {
class Session;
}

namespace framework {

// Translations kept by the schema's language package LANG_PACK: English through
// GET_RESOURCE_APL_EN_TXT, the user's own application language through GET_RESOURCE_APL_TXT.
// The package answers an unknown text with the text itself, which counts here as "none", so a
// text without translation keeps its visible mark. Answers are remembered for the session's life.
//
//   auto provider = std::make_shared<framework::LangPackProvider>(session, "TESSARON5");
//   provider->translateText(9, textbank::TextKind::Application, "Клиенты");   // "Clients"
class FRAMEWORK_EXPORT LangPackProvider : public textbank::LanguageProvider {
public:
    // `session` must outlive the provider; the schema must be an identifier (throws
    // core::InternalError otherwise).
    LangPackProvider(db::Session& session, std::string schema);
    ~LangPackProvider() override;

    std::optional<std::string> translateText(int language, textbank::TextKind kind,
                                             std::string_view russian) const override;
    std::optional<std::string> translateKey(int language, std::string_view key) const override;

private:
    std::optional<std::string> lookUp(int language, std::string_view text) const;

    db::Session& session_;
    std::string package_;  // "<schema>.LANG_PACK"
    mutable std::map<std::pair<int, std::string>, std::optional<std::string>> known_;
};

// Whether `schema` holds the language package. A database error counts as "no".
FRAMEWORK_EXPORT bool ExistsLangPack(const std::string& schema, db::Session& session);

// Creates the process's languages data module (textbank::CreateComLanguages) on the schema's
// language package: the user's languages are read from and stored through LANG_PACK, and its
// translations come before `moreProviders`. False, and no module is created, when the schema
// has no language package or its languages cannot be read.
FRAMEWORK_EXPORT bool CreateComLanguages(
    const std::string& schema, db::Session& session,
    std::vector<std::shared_ptr<const textbank::LanguageProvider>> moreProviders = {});

}  // namespace framework
