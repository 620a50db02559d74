/*
 * Cleans, shortens and looks up file names and paths. The cleaning functions that replace or pick
 * characters decode UTF-8 to code points, work on those and encode again, so a multi-byte letter
 * counts as one character. The functions that touch the disk use error codes instead of exceptions
 * for file system failures: a path that cannot be examined counts as absent, a failed deletion is
 * passed over and an unreadable folder lists nothing.
 */
#include "core/FileNames.h"

#include "core/TextUtils.h"

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace core {
namespace {

constexpr std::u32string_view kReplaced = U"\"*/:<>?[\\]|";
// Counted in characters, whereas the next limit is in bytes.
constexpr std::size_t kMaxPath = 218;
constexpr std::size_t kMaxFileNameBytes = 255;

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Cuts a UTF-8 text to at most `bytes` bytes without splitting a character.
std::string cutBytes(std::string text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t n = bytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text.resize(n);
    return text;
}

}  // namespace

// An empty path is refused as well.
bool CheckCharOfPathName(std::string_view path) {
    return !path.empty() && path.find_first_of(InvalidCharsOfPathName) == std::string_view::npos;
}

void DelInvalidCharOfPathName(std::string& path) {
    std::erase_if(path, [](char c) {
        return InvalidCharsOfPathName.find(c) != std::string_view::npos;
    });
}

// Resolves a relative path against the current directory and folds "." and ".." by text alone,
// without following links. The result ends in a slash; an empty path gives "/".
std::string GetFullPath(std::string_view path) {
    std::string full;
    if (!path.empty()) {
        std::error_code ec;
        fs::path p = fs::absolute(fs::path(std::string(path)), ec);
        full = (ec ? fs::path(std::string(path)) : p).lexically_normal().string();
    }
    if (full.empty() || full.back() != '/') full += '/';
    return trimLeft(full);
}

// The slash is replaced too, so the result holds no separators beyond the spared start. With
// keepFirstThree, "C:\a*b" becomes "C:\a_b"; without it, "C__a_b".
std::string ReplaceInvalidPathChars(std::string_view text, bool keepFirstThree) {
    std::u32string cps = toCodePoints(text);
    for (std::size_t i = keepFirstThree ? 3 : 0; i < cps.size(); ++i)
        if (kReplaced.find(cps[i]) != std::u32string_view::npos) cps[i] = U'_';
    return fromCodePoints(cps);
}

// Differs from ReplaceInvalidPathChars in keeping slashes and in sparing the first three
// characters each time: "/ab/c:d" becomes "/ab/c_d".
std::string ValidateFolderPath(std::string_view text) {
    std::u32string cps = toCodePoints(text);
    for (std::size_t i = 3; i < cps.size(); ++i)
        if (cps[i] != U'/' && kReplaced.find(cps[i]) != std::u32string_view::npos) cps[i] = U'_';
    return fromCodePoints(cps);
}

// Only the part after the last slash is changed: "/tmp/my report?.txt" becomes
// "/tmp/my_report_.txt".
std::string ValidateFileName(std::string_view fullName) {
    const std::size_t slash = fullName.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::u32string name = toCodePoints(fullName.substr(nameStart));
    for (char32_t& c : name)
        if (c == U'\r' || c == U' ' || kReplaced.find(c) != std::u32string_view::npos) c = U'_';
    // "." and ".." would name the folder itself or its parent, not a file in it.
    if (!name.empty() && name.find_first_not_of(U'.') == std::u32string::npos)
        std::fill(name.begin(), name.end(), U'_');
    return std::string(fullName.substr(0, nameStart)) + fromCodePoints(name);
}

std::string ShortenFilePath(std::string_view fullName) {
    const std::u32string all = toCodePoints(fullName);
    const std::size_t slash = all.rfind(U'/');
    std::u32string folder = slash == std::u32string::npos ? U"" : all.substr(0, slash + 1);
    const std::u32string file = all.substr(folder.size());
    const std::size_t dot = file.rfind(U'.');
    // A dot at the start of the name marks a hidden file, not an extension.
    const std::u32string ext = dot == std::u32string::npos || dot == 0 ? U"" : file.substr(dot);
    std::u32string base = file.substr(0, file.size() - ext.size());

    std::u32string result;
    // There is room for the folder and extension, so only the base is cut: a folder of 100
    // characters and an extension of 4 leave 114 for it.
    if (folder.size() + ext.size() < kMaxPath - 1) {
        result = folder + base.substr(0, kMaxPath - folder.size() - ext.size()) + ext;
    } else if (base.size() + ext.size() > kMaxPath - 3) {
        result = U"/" + base.substr(0, kMaxPath - 3 - ext.size()) + ext;
    } else {
        result = folder + base + ext;
        while (result.size() > kMaxPath && folder.size() > 1) {
            // Searching from before the closing slash finds the parent: "/a/b/c/" becomes "/a/b/".
            // Each pass drops the deepest folder until the path fits or only "/" is left.
            const std::size_t cut = folder.rfind(U'/', folder.size() - 2);
            folder = cut == std::u32string::npos ? U"/" : folder.substr(0, cut + 1);
            result = folder + base + ext;
        }
    }
    // Characters are not bytes: a long Cyrillic name also has to fit the file system's limit.
    const std::size_t cut = result.rfind(U'/') == std::u32string::npos ? 0 : result.rfind(U'/') + 1;
    const std::string head = fromCodePoints(result.substr(0, cut));
    std::string name = fromCodePoints(result.substr(cut));
    if (name.size() > kMaxFileNameBytes) {
        const std::string e = fromCodePoints(ext);
        // The extension is set aside and put back whole. 200 Cyrillic letters with ".txt" take 404
        // bytes; the base is cut to 250, as 251 would split a letter.
        name = cutBytes(name.substr(0, name.size() - e.size()), kMaxFileNameBytes - e.size()) + e;
    }
    return head + name;
}

// Keeps Latin, Greek and Cyrillic letters, digits and a few signs. The dot is not among them, so
// an extension loses its separator: "report[1].txt" becomes "report(1)txt".
std::string KeepNameChars(std::string_view text) {
    std::u32string kept;
    for (char32_t c : toCodePoints(text)) {
        if (c == U'[') c = U'(';
        if (c == U']') c = U')';
        const bool letter = (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
                            (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
                            (c >= 0x370 && c <= 0x3FF) || (c >= 0x400 && c <= 0x4FF);
        const bool digit = c >= U'0' && c <= U'9';
        if (letter || digit ||
            std::u32string_view(U" (),-_\u2116").find(c) != std::u32string_view::npos)
            kept += c;
    }
    return fromCodePoints(kept);
}

// Puts a counter from 0 before the extension: if "a.txt" exists, "a0.txt" is tried, then "a1.txt".
// Nothing is created, so a second call before the file is written returns the same name.
std::string UniqueFileName(std::string_view name) {
    const std::string n(name);
    if (!exists(n)) return n;
    const fs::path p(n);
    const std::string ext = p.extension().string();
    const std::string base = n.substr(0, n.size() - ext.size());
    for (unsigned long i = 0;; ++i) {
        std::string candidate = base + std::to_string(i) + ext;
        if (!exists(candidate)) return candidate;
    }
}

std::string ExeDir() {
    std::error_code ec;
    // On Linux this link points to the running program; if it cannot be read, the current
    // directory stands in.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec).string();
    return exe.parent_path().string();
}

std::string HelpFilePath(std::string_view name) {
    if (name.empty()) return {};
    const std::string path =
        ExeDir() + "/help/" + fs::path(std::string(name)).filename().string();
    return exists(path) ? path : std::string();
}

bool DebugIniExists() { return exists(ExeDir() + "/Debug.ini"); }

void DeleteFiles(const std::vector<std::string>& files) {
    for (const std::string& f : files) {
        // A fresh code for each file lets the loop go on after a failure.
        std::error_code ec;
        fs::remove(f, ec);
    }
}

void DeleteFilesText(std::string_view commaText) { DeleteFiles(CommaTextToList(commaText)); }

// Lists mask by mask, with names sorted within each mask, so a file matching two masks appears
// twice. Case is ignored and subfolders are neither listed nor entered. An empty folder name means
// the root.
std::vector<std::string> ListFiles(std::string_view folder, std::string_view masks) {
    std::vector<std::string> result;
    std::string dir(folder);
    if (dir.empty() || dir.back() != '/') dir += '/';
    for (const std::string& mask : CommaTextToList(masks)) {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_directory(ec)) continue;
            const std::string name = it->path().filename().string();
            if (fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) result.push_back(dir + name);
    }
    return result;
}

}  // namespace core
