#pragma once

#include "framework/framework_export.h"

#include "textbank/LanguageProvider.h"

#include <filesystem>
#include <memory>

namespace framework {

// The texts of one language file (Res/<name>.ini): the keyed texts of its sections [WRD_WORDS]
// and [WRD_MESSAGE] (by resource name, as "rstrSearch" or "R_STATE_NOT_LOADED") for one language
// id. The file is read at every lookup, as the launcher's own reader does.
//
//   auto de = framework::LanguageFileProvider::fromLanguageList(programDir / "Res", 7);
//   if (de) dm->addProvider(de);
class FRAMEWORK_EXPORT LanguageFileProvider : public textbank::LanguageProvider {
public:
    LanguageFileProvider(int language, std::filesystem::path file);

    // The file that Res/Langs.ini names for the language ([LANGS] <id>=<name>, file <name>.ini
    // beside it); null when the list or the file is missing, or the name is the built-in "Ru".
    static std::shared_ptr<LanguageFileProvider> fromLanguageList(
        const std::filesystem::path& resFolder, int language);

    const std::filesystem::path& file() const { return file_; }

    std::optional<std::string> translateText(int language, textbank::TextKind kind,
                                             std::string_view russian) const override;
    std::optional<std::string> translateKey(int language, std::string_view key) const override;

private:
    int language_;
    std::filesystem::path file_;
};

}  // namespace framework
