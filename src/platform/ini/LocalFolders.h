#pragma once

#include "ini/ini_export.h"

#include <filesystem>
#include <optional>

namespace ini {

// Where the system's local files live. The original kept its settings files beside the
// program; here that is the program's folder when the user may write there (a copy unpacked in
// the user's own folder), else the per-user configuration folder $XDG_CONFIG_HOME/tessaron
// (~/.config/tessaron), as for an installation under /usr or /opt.
//
//   auto folders = ini::LocalFolders::current();
//   ini::IniFile settings(folders.local / "Settings.ini");
//   auto langs = folders.program / "Res" / "Langs.ini";       // shipped with the program
struct INI_EXPORT LocalFolders {
    std::filesystem::path program;  // the running program's folder: files shipped with it
    std::filesystem::path local;    // files and folders the original kept beside the program
    std::filesystem::path user;     // the per-user configuration folder: always the user's own
    // The user's reports, shown, saved and mailed alike (the rule: $XDG_DATA_HOME/tessaron/Reports,
    // ~/.local/share/tessaron/Reports); empty in folders a test sets: see reportFolder().
    std::filesystem::path reports = {};

    // `reports`, else "Reports" in the user's folder (in the local one when there is none).
    std::filesystem::path reportFolder() const;

    // The rule: `local` is `programFolder` when it is writable, else `userFolder`.
    static LocalFolders choose(const std::filesystem::path& programFolder,
                               const std::filesystem::path& userFolder);
    // The rule applied to this process, or the folders set by setOverride.
    static LocalFolders current();
    // Tests point every settings file at their own folders; nullopt restores the rule.
    static void setOverride(std::optional<LocalFolders> folders);

    static std::filesystem::path programFolder();     // folder of /proc/self/exe
    static std::filesystem::path userConfigFolder();  // $XDG_CONFIG_HOME/tessaron
    static std::filesystem::path userDataFolder();    // $XDG_DATA_HOME/tessaron

    // Creates the folder (and its missing parents) for the user alone (0700), and takes the
    // rights of others from it when it is there already: it holds the user's reports.
    // False when it cannot be made.
    static bool makePrivateFolder(const std::filesystem::path& folder);
};

}  // namespace ini
