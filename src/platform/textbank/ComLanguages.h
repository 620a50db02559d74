#pragma once

#include "textbank/NamedText.h"
#include "textbank/TextFormat.h"
#include "textbank/textbank_export.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace textbank {

class LanguageProvider;
class TLanguagesDM;
class UserLanguageStore;

// The process's languages data module, or null before the login created one (and in programs
// that never do). Every caller tests for null and then keeps its texts untranslated.
TEXTBANK_EXPORT TLanguagesDM* GetComLanguages();
// Creates (or replaces) the process's languages data module; true when it exists afterwards.
TEXTBANK_EXPORT bool CreateComLanguages(
    std::unique_ptr<UserLanguageStore> store,
    std::vector<std::shared_ptr<const LanguageProvider>> providers = {});
TEXTBANK_EXPORT void FreeComLanguages();

// The language of the start-up (command line or Console.ini), used for named texts while no
// languages data module exists. 25 (Russian) until set.
TEXTBANK_EXPORT void SetStartupLanguage(int language);
TEXTBANK_EXPORT int StartupLanguage();

// True when `s` holds a byte of 128 or above: in UTF-8, any character outside ASCII.
TEXTBANK_EXPORT bool RusCharExists(std::string_view s);

// What a form shows for a text and the translation found for it: "?" + text when none was
// found (empty), "!" + text when the translation is the text itself, else the translation.
TEXTBANK_EXPORT std::string MarkedTranslation(std::string_view original, std::string translation);

// `s` becomes its translation into the user's application language and is also returned. No
// module, a Russian user, a text without Russian letters or one already translated: unchanged.
// A text without translation becomes "?" + text, one translated as itself "!" + text. Results are
// remembered, so translating a translated (or marked) text again changes nothing.
TEXTBANK_EXPORT std::string TranslateAplText(std::string& s);
// The one of the two texts that suits the user's application language (the start-up language
// while there is no languages data module): Russian for Russian or no language, else English.
TEXTBANK_EXPORT std::string CaseMessageTxt(std::string_view russianText,
                                           std::string_view englishText);

// A named text in the user's language (application or report, by the text's kind). A language
// that lacks it shows "?" + the Russian form, so a missing translation is visible, never empty.
//
//   textbank::text(textbank::rstrSearch);   // "Поиск", "Search", or "?Поиск" for a language
//                                          // whose file lacks it
TEXTBANK_EXPORT std::string text(const NamedText& named);
// The catalogue's own form of a named text in the user's language, no provider asked: English
// for English, Russian for every other language.
TEXTBANK_EXPORT std::string builtInText(const NamedText& named);
// The named text formatted with `args`. Arguments that do not match the text's declared
// placeholders throw core::InternalError, whatever the language.
TEXTBANK_EXPORT std::string format(const NamedText& named, std::initializer_list<FormatArg> args);

}  // namespace textbank
