#include "zip/ZipPacker.h"

#include "core/TextCodec.h"
#include "core/TextUtils.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

namespace zipfile {

namespace {

std::string archiveError(zip_t* za) {
    return zip_strerror(za);
}

std::string openError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

struct Closer {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using Archive = std::unique_ptr<zip_t, Closer>;

Archive openForReading(const std::filesystem::path& archive, ZipStage stage) {
    int code = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za) throw ZipError(stage, openError(code));
    return Archive(za);
}

// The entry names of a letter's files: a file listed twice goes in once; names the receivers
// would take for one (the same but for case) get " (2)", " (3)" ... before their extension.
class EntryNames {
public:
    // Empty when the file is in already.
    std::optional<std::string> add(const std::filesystem::path& baseDir,
                                   const std::filesystem::path& file) {
        if (!files_.insert(file.lexically_normal()).second) return std::nullopt;
        const std::string name = entryName(baseDir, file);
        std::string candidate = name;
        for (int n = 2; !names_.insert(core::lowerCase(candidate)).second; ++n) {
            const std::filesystem::path p(name);
            candidate = (p.parent_path() / (p.stem().string() + " (" + std::to_string(n) + ")" +
                                            p.extension().string()))
                            .generic_string();
        }
        return candidate;
    }

private:
    std::set<std::filesystem::path> files_;
    std::set<std::string> names_;
};

}  // namespace

ZipError::ZipError(ZipStage stage, std::string text)
    : core::Error(core::ErrorCategory::File, text, "zip"), stage_(stage), text_(std::move(text)) {}
ZipError::~ZipError() = default;

std::string entryName(const std::filesystem::path& baseDir, const std::filesystem::path& file) {
    const auto base = baseDir.lexically_normal();
    const auto full = file.lexically_normal();
    auto relative = full.lexically_relative(base);
    // A file outside the base folder is stored under its name alone: an entry never climbs out
    // of the folder it is unpacked into.
    if (relative.empty() || *relative.begin() == "..") relative = full.filename();
    // "/" is the only separator of an entry's name: a backslash in a file's name would be one
    // to the receivers of Windows.
    std::string name = relative.generic_string();
    std::replace(name.begin(), name.end(), '\\', '_');
    return name;
}

void packFiles(const std::filesystem::path& baseDir,
               const std::vector<std::filesystem::path>& files,
               const std::filesystem::path& archive) {
    int code = 0;
    zip_t* raw = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!raw) throw ZipError(ZipStage::Create, openError(code));
    Archive za(raw);
    EntryNames names;
    for (const auto& file : files) {
        const auto name = names.add(baseDir, file);
        if (!name) continue;
        zip_source_t* source = zip_source_file(za.get(), file.c_str(), 0, -1);
        if (!source) throw ZipError(ZipStage::Add, file.string() + ": " + archiveError(za.get()));
        // UTF-8 names: libzip sets the zip's UTF-8 flag on every name that is not ASCII, so the
        // tools of Linux, macOS and today's Windows show it as it is.
        const zip_int64_t index = zip_file_add(za.get(), name->c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw ZipError(ZipStage::Add, file.string() + ": " + archiveError(za.get()));
        }
        if (zip_set_file_compression(za.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 1) != 0)
            throw ZipError(ZipStage::Add, file.string() + ": " + archiveError(za.get()));
    }
    // zip_close writes a temporary file beside the archive and renames it into place.
    if (zip_close(za.get()) != 0) throw ZipError(ZipStage::Create, archiveError(za.get()));
    (void)za.release();
    testArchive(archive);
}

void testArchive(const std::filesystem::path& archive) {
    Archive za = openForReading(archive, ZipStage::Test);
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    std::vector<char> buffer(64 * 1024);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_file_t* f = zip_fopen_index(za.get(), zip_uint64_t(i), 0);
        if (!f) throw ZipError(ZipStage::Test, archiveError(za.get()));
        zip_int64_t n = 0;
        // The CRC is checked when the last byte has been read; a mismatch fails that read.
        while ((n = zip_fread(f, buffer.data(), buffer.size())) > 0) {
        }
        std::string failure = n < 0 ? zip_error_strerror(zip_file_get_error(f)) : std::string();
        zip_fclose(f);
        if (n < 0) throw ZipError(ZipStage::Test, failure);
    }
}

std::vector<ZipEntry> listEntries(const std::filesystem::path& archive) {
    Archive za = openForReading(archive, ZipStage::Read);
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    std::vector<ZipEntry> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW, &st) != 0 || !st.name)
            throw ZipError(ZipStage::Read, archiveError(za.get()));
        // Raw bytes: a name with the UTF-8 flag is UTF-8 already, any other is CP866.
        const char* strict = zip_get_name(za.get(), zip_uint64_t(i), ZIP_FL_ENC_STRICT);
        const std::string raw = st.name;
        std::string name = strict && core::TextCodec::isValidUtf8(raw) && std::string(strict) == raw
                               ? raw
                               : core::TextCodec::toUtf8(raw, core::Codepage::Cp866);
        const bool folder = !name.empty() && name.back() == '/';
        entries.push_back({std::move(name), st.valid & ZIP_STAT_SIZE ? st.size : 0, folder});
    }
    return entries;
}

}  // namespace zipfile
