#include "freshener/UpdateSettings.h"

#include "core/TextUtils.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

namespace freshener {
namespace {

namespace fs = std::filesystem;

constexpr const char* Enabled = "FreshenerEnabled";
constexpr const char* PathLocal = "PathLocalUpdate";
constexpr const char* TestVer = "TestVerFile";
constexpr const char* Update = "UpdateFile";

// Documents and packages that an update ships; the desktop opens them in a viewer or in the
// package installer, which asks before it installs anything.
constexpr std::array<std::string_view, 14> OpenableExtensions = {
    ".deb", ".rpm",  ".flatpak", ".flatpakref", ".snap",  // packages
    ".pdf", ".txt",  ".html",    ".htm",        ".odt",
    ".doc", ".docx", ".rtf",     ".md"};  // documents

bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// `file`, links followed, lies below `folder`.
bool liesInside(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    const fs::path real = fs::canonical(file, ec);
    if (ec) return false;
    const fs::path root = fs::canonical(folder, ec);
    if (ec) return false;
    const auto [rootEnd, realAt] =
        std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end() && realAt != real.end();
}

std::string readAt(std::ifstream& in, std::uintmax_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    in.seekg(std::streamoff(offset));
    in.read(bytes.data(), std::streamsize(count));
    bytes.resize(std::size_t(in.gcount()));
    in.clear();
    return bytes;
}

// A Debian package is an ar archive: its members, each a 60-byte header with its decimal
// size and the data padded to an even length, must fill the file to its last byte.
bool isCompleteArArchive(std::ifstream& in, std::uintmax_t size) {
    if (readAt(in, 0, 8) != "!<arch>\n") return false;
    std::uintmax_t at = 8;
    while (at < size) {
        const std::string header = readAt(in, at, 60);
        if (header.size() != 60 || header.compare(58, 2, "`\n") != 0) return false;
        std::uintmax_t length = 0;
        for (std::size_t i = 48; i < 58 && header[i] != ' '; ++i) {
            if (header[i] < '0' || header[i] > '9') return false;
            length = length * 10 + std::uintmax_t(header[i] - '0');
        }
        at += 60 + length + (length % 2);
    }
    return at == size;
}

std::uintmax_t bigEndian(const std::string& bytes, std::size_t at, std::size_t width) {
    std::uintmax_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// An RPM package: a 96-byte lead, the signature header (its 16-byte intro with the number of
// index entries and the data's size, the entries, the data, padded to 8 bytes), the main
// header and the payload. The signature's entry SIZE (1000) or LONGSIZE (270) gives the size
// of the main header and the payload, which must end at the file's last byte; without either,
// both headers must be whole and a payload follow.
bool isCompleteRpm(std::ifstream& in, std::uintmax_t size) {
    if (readAt(in, 0, 4) != "\xED\xAB\xEE\xDB") return false;
    auto header = [&](std::uintmax_t at, std::string& intro) -> std::uintmax_t {
        intro = readAt(in, at, 16);
        if (intro.size() != 16 || intro.compare(0, 3, "\x8E\xAD\xE8") != 0) return 0;
        return 16 + 16 * bigEndian(intro, 8, 4) + bigEndian(intro, 12, 4);
    };
    std::string intro;
    const std::uintmax_t signature = header(96, intro);
    if (signature == 0 || 96 + signature > size) return false;
    const std::uintmax_t entries = bigEndian(intro, 8, 4);
    const std::string index = readAt(in, 96 + 16, std::size_t(16 * entries));
    const std::uintmax_t data = 96 + 16 + 16 * entries;
    const std::uintmax_t main = 96 + (signature + 7) / 8 * 8;
    for (std::uintmax_t i = 0; i < entries && index.size() == 16 * entries; ++i) {
        const std::uintmax_t tag = bigEndian(index, std::size_t(16 * i), 4);
        if (tag != 1000 && tag != 270) continue;
        const std::size_t width = tag == 1000 ? 4 : 8;
        const std::string value =
            readAt(in, data + bigEndian(index, std::size_t(16 * i + 8), 4), width);
        return value.size() == width && main + bigEndian(value, 0, width) == size;
    }
    const std::uintmax_t body = main + header(main, intro);
    return body > main && body < size;
}

// A zip container (OpenDocument, Office Open XML) ends with its central directory's end
// record; a cut file has lost it.
bool hasZipEndRecord(std::ifstream& in, std::uintmax_t size) {
    const std::uintmax_t tail = std::min<std::uintmax_t>(size, 22 + 65535);
    return readAt(in, size - tail, std::size_t(tail)).find("PK\x05\x06") != std::string::npos;
}

// Whether a file that an update ships was copied to its end. Formats that say where they
// end are checked; any other must at least not be empty.
bool isComplete(const fs::path& file, const std::string& extension) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size == 0) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    if (extension == ".deb") return isCompleteArArchive(in, size);
    if (extension == ".rpm") return isCompleteRpm(in, size);
    if (extension == ".docx" || extension == ".odt") return hasZipEndRecord(in, size);
    if (extension == ".pdf") {
        const std::uintmax_t tail = std::min<std::uintmax_t>(size, 1024);
        return readAt(in, size - tail, std::size_t(tail)).find("%%EOF") != std::string::npos;
    }
    return true;
}

}  // namespace

UpdateSettings::UpdateSettings(fs::path programFolder)
    : programFolder_(std::move(programFolder)), file_(programFolder_ / FileName) {}

bool UpdateSettings::IsUpdateEnabled(const std::string& product) const {
    return file_.readBool(product, Enabled, false);
}

std::string UpdateSettings::GetPathLocalUpdate(const std::string& product) const {
    std::string path = file_.readString(product, PathLocal, "");
    if (path.empty()) return {};
    if (path.back() != '/') path += '/';
    std::error_code ec;
    return fs::is_directory(path, ec) ? path : std::string();
}

std::string UpdateSettings::GetTestVerFile(const std::string& product) const {
    const std::string folder = GetPathLocalUpdate(product);
    if (folder.empty()) return {};
    const std::string path = folder + file_.readString(product, TestVer, "");
    return isFile(path) && liesInside(path, folder) ? path : std::string();
}

std::string UpdateSettings::GetUpdateFile(const std::string& product) const {
    const std::string folder = GetPathLocalUpdate(product);
    if (folder.empty()) return {};
    const std::string path = folder + file_.readString(product, Update, "");
    return isFile(path) ? path : std::string();
}

std::string UpdateSettings::FindDataVerFile(const std::string& fileName) const {
    if (fileName.empty()) return {};
    const fs::path data = programFolder_ / "Data";
    if (isFile((data / fileName).string())) return (data / fileName).string();
    // The file systems of the original ignored letter case; the name is taken as found.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data, ec)) {
        if (core::sameText(entry.path().filename().string(), fileName) &&
            isFile(entry.path().string()))
            return entry.path().string();
    }
    return {};
}

std::string UpdateSettings::UpdateFileName(const std::string& product) const {
    return file_.readString(product, Update, "");
}

bool UpdateSettings::IsOpenableUpdateFile(const fs::path& file, const fs::path& folder) {
    if (!liesInside(file, folder)) return false;
    std::error_code ec;
    const fs::path real = fs::canonical(file, ec);
    if (ec || !fs::is_regular_file(real, ec)) return false;
    const std::string ext = core::lowerCase(real.extension().string());
    return std::find(OpenableExtensions.begin(), OpenableExtensions.end(), ext) !=
           OpenableExtensions.end();
}

bool UpdateSettings::IsCompleteUpdateFile(const fs::path& file) {
    return isComplete(file, core::lowerCase(file.extension().string()));
}

}  // namespace freshener
