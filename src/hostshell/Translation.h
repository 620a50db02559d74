#pragma once

#include <functional>
#include <string>

namespace hostshell {

// The translations the launcher applies to texts from modules and the database, from the
// user's languages once logged in. Until a languages data module is set they return the text.
struct Translation {
    std::function<std::string(const std::string&)> aplText;  // a Russian text, any language
    std::function<std::string(const std::string&)> toEnglish;
    std::function<std::string(const std::string&)> toRussian;

    std::string TranslateAplText(const std::string& text) const { return aplText ? aplText(text) : text; }
    std::string TranslateEn(const std::string& text) const { return toEnglish ? toEnglish(text) : text; }
    std::string TranslateRu(const std::string& text) const { return toRussian ? toRussian(text) : text; }
};

// The translations of the process's languages data module (textbank): texts stay as they are
// while there is none.
Translation textbankTranslation();

}  // namespace hostshell
