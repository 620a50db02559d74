/*
 * Words a launcher table entry for the current language, which is the startup language while no
 * languages object exists.
 */
#include "hostshell/AdminContext.h"

#include "textbank/LauncherTexts.h"
#include "textbank/NamedText.h"
#include "textbank/TLanguagesDM.h"

namespace hostshell {

std::string tableText(const textbank::LauncherTexts& texts, std::size_t index) {
    const auto* languages = textbank::GetComLanguages();
    const int language =
        languages ? languages->GET_USER_APL_LANG_ID() : textbank::StartupLanguage();
    const std::string& text = texts.text(index);
    // A text still equal to the built-in Russian counts as untranslated.
    if (language == textbank::kLangRussian || language == 0 ||
        text != textbank::LauncherTexts::russian(index))
        return text;
    return std::string(textbank::LauncherTexts::english(index));
}

}  // namespace hostshell
