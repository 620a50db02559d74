#pragma once

#include "textbank/textbank_export.h"

#include <span>
#include <string_view>

// The launcher's own texts: those its language files (Res/<name>.ini) may override, listed here
// with their built-in Russian and English forms. The launcher shows one with its console
// configuration, which picks the language file's value or the built-in form of its language:
//
//   hostshell::consoleText(console, textbank::launcher::Parameters);   // "Параметры"
namespace textbank {

struct LauncherText {
    std::string_view key;           // the name in the language file
    std::string_view kind;          // "words", "message" or "help": the language file's section
    std::string_view placeholders;  // "s" per "%s", as the named texts declare them
    std::string_view russian;
    std::string_view english;
};

namespace launcher {
#define LAUNCHER_TEXT(id, key, kind, placeholders, russian, english) \
    inline constexpr LauncherText id{key, kind, placeholders, russian, english};
#include "textbank/LauncherResources.inc"
#undef LAUNCHER_TEXT
}  // namespace launcher

// Every launcher text, in the order of the list.
TEXTBANK_EXPORT std::span<const LauncherText* const> launcherTexts();

}  // namespace textbank
