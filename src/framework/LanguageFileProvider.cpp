/*
 * Turns a language id into the path of an ini file and answers keyed lookups from that file. The
 * factory settles the path once and gives null when none can be used; lookups then work from the
 * stored path alone, with no parsed text held between calls.
 */
#include "framework/LanguageFileProvider.h"

#include "ini/IniFile.h"

#include <string>

namespace framework {

LanguageFileProvider::LanguageFileProvider(int language, std::filesystem::path file)
    : language_(language), file_(std::move(file)) {}

std::shared_ptr<LanguageFileProvider> LanguageFileProvider::fromLanguageList(
    const std::filesystem::path& resFolder, int language) {
    const ini::IniFile list(resFolder / "Langs.ini");
    if (!list.exists()) return nullptr;
    const std::string name = list.readString("LANGS", std::to_string(language), "");
    // The name comes from a file: only a plain file name beside the list is accepted.
    if (name.empty() || name == "Ru" || name.find_first_of("/\\") != std::string::npos ||
        name == "." || name == "..")
        return nullptr;
    // The extension is appended here, so the list holds bare names: "De" leads to De.ini in
    // resFolder.
    auto file = resFolder / (name + ".ini");
    if (!std::filesystem::exists(file)) return nullptr;
    return std::make_shared<LanguageFileProvider>(language, std::move(file));
}

std::optional<std::string> LanguageFileProvider::translateText(int, textbank::TextKind,
                                                               std::string_view) const {
    return std::nullopt;  // language files are keyed by name, not by Russian text
}

std::optional<std::string> LanguageFileProvider::translateKey(int language,
                                                              std::string_view key) const {
    if (language != language_) return std::nullopt;
    const ini::IniFile file(file_);
    // WRD_WORDS comes first, so a key with text in both sections is answered from there. An empty
    // value counts as absent and lets the search go on to WRD_MESSAGE.
    for (const char* section : {"WRD_WORDS", "WRD_MESSAGE"})
        if (auto value = file.value(section, key); value && !value->empty()) return value;
    return std::nullopt;
}

}  // namespace framework
