/*
 * Keeps phrases and keyed texts in two maps and answers by exact match on the whole key, returning
 * a copy of the stored translation.
 */
#include "textbank/LanguageProvider.h"

namespace textbank {

LanguageProvider::~LanguageProvider() = default;

void PhraseBook::addPhrase(int language, TextKind kind, std::string russian,
                           std::string translation) {
    // Adding the same language, kind and Russian text again replaces the earlier translation.
    phrases_[{language, kind, std::move(russian)}] = std::move(translation);
}

void PhraseBook::addKeyed(int language, std::string key, std::string translation) {
    keyed_[{language, std::move(key)}] = std::move(translation);
}

std::optional<std::string> PhraseBook::translateText(int language, TextKind kind,
                                                     std::string_view russian) const {
    auto it = phrases_.find(std::tuple{language, kind, std::string(russian)});
    if (it == phrases_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> PhraseBook::translateKey(int language, std::string_view key) const {
    // The language is part of the key, so one name can hold a text for each language.
    auto it = keyed_.find(std::pair{language, std::string(key)});
    if (it == keyed_.end()) return std::nullopt;
    return it->second;
}

}  // namespace textbank
