/*
 * Binds the launcher's three translation hooks to the text bank. The two resource lookups ask for
 * the languages data module on each call, so one set after this object was built is picked up
 * without building it again.
 */
#include "hostshell/Translation.h"

#include "textbank/ComLanguages.h"
#include "textbank/TLanguagesDM.h"

namespace hostshell {

Translation textbankTranslation() {
    Translation t;
    t.aplText = [](const std::string& text) {
        std::string s = text;
        return textbank::TranslateAplText(s);
    };
    t.toEnglish = [](const std::string& text) {
        auto* dm = textbank::GetComLanguages();
        if (!dm) return text;
        const std::string translated = dm->GET_RESOURCE_APL_EN_TXT(text);
        // An empty answer counts as no translation, and the source text is shown.
        return translated.empty() ? text : translated;
    };
    t.toRussian = [](const std::string& text) {
        auto* dm = textbank::GetComLanguages();
        if (!dm) return text;
        const std::string translated = dm->GET_RESOURCE_APL_TXT(text);
        return translated.empty() ? text : translated;
    };
    return t;
}

}  // namespace hostshell
