#pragma once

#include "CheckFileReader.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace db {
class Session;
}

namespace goodsintake {

// Loads the goods-check files of one selection into the session's load tables through
// ZQK_LOAD_PACK: every check's payments and goods lines, accepted or refused with their
// reasons. A selection is loaded whole or not at all: its rows are committed once every file
// has been read, and only then do the loaded files get their "~" names, so a broken file
// leaves every file of the selection unloaded and unrenamed, and earlier selections untouched.
// A database error in one element refuses that element with the error's text.
//
//   goodsintake::CheckFileLoader loader(session, "TESSARON5", {});
//   loader.onWarning = [](const std::string& text) { core::showMessage(...); };
//   loader.load({"a.xml", "b.xml"});   // throws core::Error with the text to show
class CheckFileLoader {
public:
    CheckFileLoader(db::Session& session, std::string schema, CheckLoadSettings settings);

    // A goods file or a foreign one is passed over after this warning (file name, CR LF, why).
    std::function<void(const std::string& text)> onWarning;
    // False leaves the renaming to the caller, whose transaction scope holds the selection's:
    // it renames (markLoaded) once its own work is done.
    bool renameFiles = true;
    // Called every so many elements of a file (its name, elements read so far).
    std::function<void(const std::filesystem::path& file, std::int64_t elements)> onProgress;

    // The files loaded and renamed (goods and foreign files are not among them). A file that
    // cannot be read as a goods-check file throws core::Error (Format) with the translated
    // "wrong format" text, CR LF and the file's name; nothing of the selection is committed.
    // A failing rename after the commit throws core::Error (File).
    std::vector<std::filesystem::path> load(const std::vector<std::filesystem::path>& files);

private:
    // One file inside the selection's transaction; false for a goods or foreign file.
    bool loadFile(const std::filesystem::path& file);

    db::Session& session_;
    std::string schema_;
    CheckLoadSettings settings_;
};

// The name a loaded file is given: "name.~XML" for "name.XML"; the name it has when it is
// already of that form.
std::filesystem::path loadedName(const std::filesystem::path& file);
// The folder the import's file dialogs start in, with a trailing "/": the workstation's load
// folder when its settings name one; else the folder "Import" beside an embedded database, where
// the files to import are kept with it (the demo's); else the load folder's default.
std::string importFolder(const db::Session* session);

// The types the import's file dialogs offer: goods-check files, loaded or not yet.
inline constexpr const char* kImportFileTypes = "*.XML|*.XML|*.~XML|*.~XML";

// Gives a loaded file its "~" name; an existing file of that name becomes "name.BAK" first
// (an older BAK is replaced). Throws core::Error (File) when a move fails.
void markLoaded(const std::filesystem::path& file);

}  // namespace goodsintake
