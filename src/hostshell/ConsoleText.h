#pragma once

#include "textbank/LauncherResources.h"

#include <string>
#include <string_view>

namespace settings {
class ConsoleConfig;
}

namespace hostshell {

// A text of the launcher's own windows: its key in the language files, the section kind and
// its built-in Russian and English forms, from the text catalogue.
using ConsoleTextDef = textbank::LauncherText;

// The text in the language in use: the language file's value, else the built-in form of the
// stored language.
std::string consoleText(const settings::ConsoleConfig& console, const ConsoleTextDef& def);

namespace texts = textbank::launcher;

// "%s" placeholders filled in order; a missing argument leaves the rest of the pattern as it
// is, so a language file with too few or too many placeholders cannot break a message.
std::string formatText(std::string_view pattern, std::initializer_list<std::string_view> args);

// The help box's text: the language file's help, else the built-in help of the stored language.
std::string HelpText(const settings::ConsoleConfig& console);
std::string builtInHelp(bool russian);

}  // namespace hostshell
