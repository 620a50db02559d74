/*
 * Works out the folders for settings, shipped files and reports from the executable's location and
 * the environment, and creates owner-only folders on request. current() returns the stored
 * override if there is one, else it passes programFolder() and userConfigFolder() to choose(), so
 * environment changes show at the next call. The override is the one piece of shared state and
 * sits behind a mutex. Working out a path creates nothing on disk; makePrivateFolder() does that.
 */
#include "ini/LocalFolders.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace ini {
namespace {

std::mutex overrideMutex;
// Hold overrideMutex while using the returned reference.
std::optional<LocalFolders>& overrideFolders() {
    static std::optional<LocalFolders> folders;
    return folders;
}

constexpr const char* productFolder = "tessaron";

}  // namespace

LocalFolders LocalFolders::choose(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& userFolder) {
    // Creating a file in a folder takes both write and search permission, hence W_OK with X_OK. An
    // empty program folder counts as not writable, so local becomes userFolder.
    const bool writable =
        !programFolder.empty() && ::access(programFolder.c_str(), W_OK | X_OK) == 0;
    return {programFolder, writable ? programFolder : userFolder, userFolder,
            userDataFolder() / "Reports"};
}

std::filesystem::path LocalFolders::reportFolder() const {
    if (!reports.empty()) return reports;
    return (user.empty() ? local : user) / "Reports";
}

LocalFolders LocalFolders::current() {
    {
        std::lock_guard lock(overrideMutex);
        if (overrideFolders()) return *overrideFolders();
    }
    return choose(programFolder(), userConfigFolder());
}

void LocalFolders::setOverride(std::optional<LocalFolders> folders) {
    std::lock_guard lock(overrideMutex);
    overrideFolders() = std::move(folders);
}

std::filesystem::path LocalFolders::programFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::filesystem::path LocalFolders::userDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / productFolder;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / productFolder;
    }
    return std::filesystem::temp_directory_path() / productFolder;
}

bool LocalFolders::makePrivateFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    if (folder.empty()) return false;
    std::error_code ec;
    // Parents made here are the user's alone too; the ones that exist are left as they are.
    std::vector<fs::path> missing;
    // Collects missing folders deepest first: with only /a present, /a/b/c gives /a/b/c, then
    // /a/b. The reverse loop below then makes each parent before its child.
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    // EEXIST is accepted because another process may create the folder meanwhile; the is_directory
    // check below still rejects a plain file of that name.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (!fs::is_directory(folder, ec)) return false;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    return !ec;
}

std::filesystem::path LocalFolders::userConfigFolder() {
    // A relative XDG_CONFIG_HOME is to be ignored, as the XDG base-directory rules say.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / productFolder;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".config" / productFolder;
    }
    return std::filesystem::temp_directory_path() / productFolder;
}

}  // namespace ini
