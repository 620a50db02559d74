#pragma once

#include "ini/IniFile.h"

#include <filesystem>
#include <string>

namespace freshener {

// Freshener_s.ini in the program's folder: one section per product, named as the product name
// inside its version file, with the keys FreshenerEnabled, PathLocalUpdate, TestVerFile and
// UpdateFile. The updater only reads it. Every routine takes the product name as the section;
// a path that names no existing file or folder reads as empty.
//
//   freshener::UpdateSettings cfg(programFolder);
//   if (cfg.IsUpdateEnabled("Hostshell")) cfg.GetTestVerFile("Hostshell");  // "/srv/upd/host.ver"
class UpdateSettings {
public:
    static constexpr const char* FileName = "Freshener_s.ini";

    explicit UpdateSettings(std::filesystem::path programFolder);

    // FreshenerEnabled: an integer, non-zero for true; false when absent.
    bool IsUpdateEnabled(const std::string& product) const;
    // PathLocalUpdate with a trailing "/", or empty when not set or not an existing folder.
    std::string GetPathLocalUpdate(const std::string& product) const;
    // The update folder + TestVerFile, or empty when that file does not exist or lies outside
    // the update folder ("../x", a link out).
    std::string GetTestVerFile(const std::string& product) const;
    // The update folder + UpdateFile, or empty when there is no folder or no such file.
    std::string GetUpdateFile(const std::string& product) const;
    // The program's Data folder + fileName as the folder spells it (letter case aside), or empty.
    std::string FindDataVerFile(const std::string& fileName) const;

    // Whether the desktop may be asked to open `file`: it must lie inside `folder` once links
    // are followed, be a document or a package (an installer package, not a program or a
    // script, which the desktop would run).
    static bool IsOpenableUpdateFile(const std::filesystem::path& file,
                                     const std::filesystem::path& folder);
    // Whether `file` was copied to its end: not empty, and a Debian package, zip container or
    // PDF not cut short.
    static bool IsCompleteUpdateFile(const std::filesystem::path& file);
    // UpdateFile as written, whether or not it exists.
    std::string UpdateFileName(const std::string& product) const;

private:
    std::filesystem::path programFolder_;
    ini::IniFile file_;
};

}  // namespace freshener
