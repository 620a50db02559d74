/*
 * Wraps file operations so that file-system errors come back as false or -1 instead of exceptions.
 * Paths go through absolute() first, and a relative or empty one fails before the disk is touched.
 */
#include "dialogkit/LongPathFunctions.h"

#include "core/TextUtils.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>

namespace dialogkit {
namespace {

namespace fs = std::filesystem;

// The path, or nothing when it is not absolute (such paths never reached the file system).
bool absolute(const std::string& path, fs::path& out) {
    out = fs::path(path);
    return !path.empty() && out.is_absolute();
}

}  // namespace

// Removes only an empty directory; fs::remove would also delete a file, hence the test before it.
bool LongRemoveDir(const std::string& path) {
    fs::path p;
    std::error_code ec;
    return absolute(path, p) && fs::is_directory(p, ec) && fs::remove(p, ec) && !ec;
}

bool LongDirectoryExists(const std::string& path) {
    fs::path p;
    std::error_code ec;
    return absolute(path, p) && fs::is_directory(p, ec);
}

std::int32_t LongFileAge(const std::string& path) {
    fs::path p;
    if (!absolute(path, p)) return -1;
    struct stat info {};
    if (::stat(p.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return -1;
    std::tm local{};
    if (!::localtime_r(&info.st_mtime, &local)) return -1;
    const int year = local.tm_year + 1900;
    if (year < 1980 || year > 2107) return -1;
    // Packs the local time into DOS format: 15 March 2024 14:30:10 gives date 22639 and time
    // 29637, with seconds halved. From 2044 on the result is negative, so compare with -1, not
    // with zero.
    const std::uint32_t date =
        std::uint32_t(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    const std::uint32_t time =
        std::uint32_t((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return std::int32_t((date << 16) | time);
}

// A directory does not count, as LongFileAge gives -1 for it.
bool LongFileExists(const std::string& path) {
    return LongFileAge(path) != -1;
}

// Directories are excluded because fs::remove would delete an empty one.
bool LongDeleteFile(const std::string& path) {
    fs::path p;
    std::error_code ec;
    const std::string trimmed = core::trim(path);
    return absolute(trimmed, p) && !fs::is_directory(p, ec) && fs::remove(p, ec) && !ec;
}

bool LongCopyFile(const std::string& source, const std::string& dest, bool failIfExists) {
    fs::path from, to;
    if (!absolute(source, from) || !absolute(dest, to)) return false;
    std::error_code ec;
    const auto options =
        failIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
    return fs::copy_file(from, to, options, ec) && !ec;
}

}  // namespace dialogkit
