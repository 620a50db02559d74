/*
 * Reads each file of a selection through CheckFileReader, which hands its lines to a PackSink that
 * turns them into package calls. Transactions nest: one around the selection, and inside it a
 * fresh one for each reading of a file, so a single reading can be undone without losing the files
 * before it. Renaming starts once the selection's transaction has closed. The free functions at
 * the end work out the marked and backup names, move the files and choose the folder to import
 * from.
 */
#include "CheckFileLoader.h"

#include "GoodsintakeTexts.h"

#include "core/Error.h"
#include "db/DatabaseError.h"
#include "db/Package.h"
#include "db/Session.h"
#include "fastxml/FastXMLTokenizer.h"
#include "settings/LocalSettings.h"
#include "textbank/ComLanguages.h"

#include <fstream>
#include <system_error>

namespace goodsintake {

namespace {

// The lines go to ZQK_LOAD_PACK; an accepted line the database refuses is undone alone (the
// routine call's own savepoint takes its work back) and sent refused with the database's text.
class PackSink : public CheckSink {
public:
    PackSink(db::Session& session, const std::string& schema)
        : session_(session), pack_(&session, nullptr, "ZQK_LOAD_PACK", "XXX.ZQK_LOAD_PACK") {
        db::setShemaComponent(pack_, schema);
    }

    bool accept(const char* routine, const std::vector<core::Variant>& values, const char* refused,
                const RefusedValues& refusedValues) override {
        try {
            pack_.execProc(routine, values);
            return true;
        } catch (const db::DatabaseError& error) {
            // The refused line is built only now, when the database has turned the accepted one
            // down. The error text goes last, where the reader's own refusals carry their reasons.
            // An error from the second call is not caught here and goes to the caller.
            std::vector<core::Variant> refusedLine = refusedValues();
            refusedLine.emplace_back(error.userMessage());
            pack_.execProc(refused, refusedLine);
            return false;
        }
    }
    void refuse(const char* routine, const std::vector<core::Variant>& values) override {
        pack_.execProc(routine, values);
    }

private:
    db::Session& session_;
    db::Package pack_;
};

}  // namespace

CheckFileLoader::CheckFileLoader(db::Session& session, std::string schema,
                                 CheckLoadSettings settings)
    : session_(session), schema_(std::move(schema)), settings_(std::move(settings)) {}

std::vector<std::filesystem::path> CheckFileLoader::load(
    const std::vector<std::filesystem::path>& files) {
    std::vector<std::filesystem::path> loaded;
    {
        db::Transaction selection(session_);
        for (const std::filesystem::path& file : files)
            if (loadFile(file)) loaded.push_back(file);
        selection.commit();
    }
    if (renameFiles)
        for (const std::filesystem::path& file : loaded) markLoaded(file);
    return loaded;
}

bool CheckFileLoader::loadFile(const std::filesystem::path& file) {
    PackSink sink(session_, schema_);
    CheckFileReader reader(settings_, sink);
    reader.onWarning = onWarning;
    // The lambda holds the file by reference, which is sound because the reader does not outlive
    // this call.
    if (onProgress)
        reader.onProgress = [this, &file](std::int64_t elements) { onProgress(file, elements); };
    // A file with a line too long for the standard tokenizer is read again whole; what the
    // first reading sent is undone first.
    for (const bool largeLines : {false, true}) {
        db::Transaction reading(session_);
        // Opened anew for each reading, so the second starts at the first byte.
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw core::Error(core::ErrorCategory::File,
                              textbank::text(rstrFileNotOpened) + "\r\n" + file.string(),
                              "Cannot open file " + file.string());
        FileKind kind = FileKind::Checks;
        try {
            kind = reader.read(in, file.string(), largeLines);
        } catch (const fastxml::EParserError&) {
            // Reached from the first reading only: with largeLines set the reader turns a parser
            // error into a wrong-format error, which leaves this loop.
            continue;
        }
        // Nothing was sent for such a file, as the reader judges the manifest before it handles
        // any check element.
        if (kind != FileKind::Checks) return false;
        reading.commit();
        return true;
    }
    return false;
}

std::filesystem::path loadedName(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const std::size_t tilde = name.find('~');
    // "a.~XML" has 6 characters and its tilde at 2, so it is kept. Without the size test, a
    // three-character name with no tilde would match, since 3 - 4 wraps round to npos.
    if (name.size() >= 4 && tilde == name.size() - 4) return file;
    // "a.XML" is split at 2 and gives "a.~XML"; a name under three characters gets the tilde in
    // front.
    const std::size_t at = name.size() < 3 ? 0 : name.size() - 3;
    return file.parent_path() / (name.substr(0, at) + "~" + name.substr(at));
}

void markLoaded(const std::filesystem::path& file) {
    const std::filesystem::path target = loadedName(file);
    if (target == file) return;
    auto move = [](const std::filesystem::path& from, const std::filesystem::path& to) {
        std::error_code failed;
        std::filesystem::rename(from, to, failed);
        if (failed)
            throw core::Error(core::ErrorCategory::File,
                              textbank::format(rstrFileNotRenamed, {from.string(), to.string()}),
                              failed.message());
    };
    std::error_code ignored;
    if (std::filesystem::exists(target, ignored)) {
        const std::string name = target.filename().string();
        // "a.~XML" loses its last four characters and becomes "a.BAK".
        const std::filesystem::path backup =
            target.parent_path() / (name.substr(0, name.size() >= 4 ? name.size() - 4 : 0) + "BAK");
        std::error_code failed;
        // A backup that does not exist is no error for remove, so only a real failure throws.
        std::filesystem::remove(backup, failed);
        if (failed)
            throw core::Error(core::ErrorCategory::File,
                              textbank::format(rstrFileNotDeleted, {backup.string()}),
                              failed.message());
        move(target, backup);
    }
    move(file, target);
}

std::string importFolder(const db::Session* session) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    if (!local.GetSettingsIniFile().valueExists("COM_SETTINGS", "LoadFolder") &&
        session != nullptr && !session->server().empty()) {
        // A server reached over the network names no folder, so it has no such folder beside.
        std::error_code ignored;
        const std::filesystem::path beside = std::filesystem::path(session->server()) / "Import";
        if (std::filesystem::is_directory(beside, ignored)) return beside.string() + "/";
    }
    return local.GetLoadFolder();
}

}  // namespace goodsintake
