#include "freshener/UpdateSettings.h"

#include "core/TextUtils.h"

#include <algorithm>
#include <array>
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
    const std::string path = GetPathLocalUpdate(product) + file_.readString(product, TestVer, "");
    return isFile(path) ? path : std::string();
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

bool UpdateSettings::IsOpenableUpdateFile(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    const fs::path real = fs::canonical(file, ec);
    if (ec) return false;
    const fs::path root = fs::canonical(folder, ec);
    if (ec) return false;
    const auto [rootEnd, realAt] =
        std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (rootEnd != root.end() || realAt == real.end()) return false;
    if (!fs::is_regular_file(real, ec)) return false;
    const std::string ext = core::lowerCase(real.extension().string());
    return std::find(OpenableExtensions.begin(), OpenableExtensions.end(), ext) !=
           OpenableExtensions.end();
}

}  // namespace freshener
