#pragma once

#include "core/core_export.h"

#include <string>
#include <string_view>
#include <vector>

namespace core {

// File and folder names: cleaning text into safe names, shortening, checks of typed folder
// names, and the program's own folders. Paths use "/"; the characters that the system's
// Windows-era texts treat as invalid are replaced or refused the same way.

// Characters a typed folder path may not hold: line feed, carriage return, " * \ < > ? |.
// "/" (the separator) and ":" are allowed.
inline constexpr std::string_view InvalidCharsOfPathName = "\n\r\"*\\<>?|";
// Characters an addressee name may not hold, since it becomes one folder name: line feed,
// carriage return, blank, " * / : < > ? [ \ ] |.
inline constexpr std::string_view InvalidCharsOfEMailName = "\n\r \"*/:<>?[\\]|";

// True when the path is not empty and holds no character of InvalidCharsOfPathName.
CORE_EXPORT bool CheckCharOfPathName(std::string_view path);
CORE_EXPORT void DelInvalidCharOfPathName(std::string& path);
// The absolute, normalised folder path with a trailing "/"; a relative path is taken from the
// current folder. An empty path gives "/".
CORE_EXPORT std::string GetFullPath(std::string_view path);

// Replaces each of " * / : < > ? [ \ ] | with "_"; control and non-ASCII characters stay.
// With keepFirstThree the first three characters (a drive or root prefix) stay as they are.
CORE_EXPORT std::string ReplaceInvalidPathChars(std::string_view text, bool keepFirstThree);
// As ReplaceInvalidPathChars with keepFirstThree, except that the separator "/" stays.
CORE_EXPORT std::string ValidateFolderPath(std::string_view text);
// In the file-name part (after the last "/") carriage returns, blanks and the characters of
// ReplaceInvalidPathChars become "_", and a name of dots only ("..") becomes underscores; the
// folder part stays as it is.
CORE_EXPORT std::string ValidateFileName(std::string_view fullName);
// A text as one part of a file or folder name, keeping only what reads well there: "[" and "]"
// become "(" and ")"; letters (Latin, Greek, Cyrillic), digits, blanks, "(", ")", ",", "-", "_"
// and "№" stay; every other character is dropped.
CORE_EXPORT std::string KeepNameChars(std::string_view text);
// Shortens a full name to at most 218 characters, keeping the extension: the base name is cut
// first, then folder levels are dropped. The file name is also kept within the 255 bytes a
// Linux file system allows.
CORE_EXPORT std::string ShortenFilePath(std::string_view fullName);
// The name itself when no such file exists, else base + "0" + extension, base + "1" + ...
CORE_EXPORT std::string UniqueFileName(std::string_view name);

// The folder of the running program, without a trailing "/".
CORE_EXPORT std::string ExeDir();
// <program folder>/help/<file name of `name`> when that file exists; else empty.
CORE_EXPORT std::string HelpFilePath(std::string_view name);
// "Debug.ini" exists in the program's folder.
CORE_EXPORT bool DebugIniExists();

// Deletes the files; a file that cannot be deleted is skipped.
CORE_EXPORT void DeleteFiles(const std::vector<std::string>& files);
CORE_EXPORT void DeleteFilesText(std::string_view commaText);
// folder + "/" + name of each file (not folder) matching one of the masks ("*.xlsx,*.zip";
// case-insensitive), mask by mask, names sorted within a mask.
CORE_EXPORT std::vector<std::string> ListFiles(std::string_view folder, std::string_view masks);

}  // namespace core
