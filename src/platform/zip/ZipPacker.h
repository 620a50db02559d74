#pragma once

#include "zip/zip_export.h"

#include "core/Error.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Zip archives of mailed report files, as the receivers' tools read them: deflate at its
// fastest level, every file under its path relative to a base folder, entry names in UTF-8 with
// the zip's UTF-8 flag when they are not ASCII (archives of older versions held CP866 names
// without it; listEntries reads both), no zip64.
//
//   zipfile::packFiles("/send/a@b.ru", {"/send/a@b.ru/2026-12-01/Отчёт.xlsx"},
//   "/send/Reports.zip"); zipfile::listEntries("/send/Reports.zip");   //
//   {{"2026-12-01/Отчёт.xlsx", ...}}
namespace zipfile {

// What failed: making the archive, adding a file, or reading it back.
enum class ZipStage { Create, Add, Test, Read };

class ZIP_EXPORT ZipError : public core::Error {
public:
    ZipError(ZipStage stage, std::string text);
    ~ZipError() override;
    ZipStage stage() const { return stage_; }
    const std::string& text() const { return text_; }  // libzip's own words

private:
    ZipStage stage_;
    std::string text_;
};

struct ZipEntry {
    std::string name;  // UTF-8, "/" between folders
    std::uint64_t size = 0;
    bool isFolder = false;
};

// Makes `archive` anew (an existing file is replaced once the new one is complete) from
// `files`, each stored under its path relative to baseDir (a file outside baseDir under its
// name alone; a file listed twice once; a name taken already, case aside, numbered " (2)" ...),
// then reads every entry back and checks it. Throws ZipError.
ZIP_EXPORT void packFiles(const std::filesystem::path& baseDir,
                          const std::vector<std::filesystem::path>& files,
                          const std::filesystem::path& archive);
// Reads every entry to its end and checks its CRC. Throws ZipError (Test).
ZIP_EXPORT void testArchive(const std::filesystem::path& archive);
// The entries of an archive in stored order. Throws ZipError (Read).
ZIP_EXPORT std::vector<ZipEntry> listEntries(const std::filesystem::path& archive);

// The name an entry gets in the archive for a file below baseDir: "/" between folders, a
// backslash of a name made "_".
ZIP_EXPORT std::string entryName(const std::filesystem::path& baseDir,
                                 const std::filesystem::path& file);

}  // namespace zipfile
