/*
 * Reads and writes single keys of an INI file, loading the file afresh for each call instead of
 * keeping its content. Reads take no lock and treat a file they cannot read as empty, so the
 * caller's default applies; the typed ones convert the text that readString returns. Changes run
 * through modify, which holds a lock while it loads, edits and saves, and the save swaps in a
 * finished temporary file. The typed writes only format their value and leave the checks to
 * writeString.
 */
#include "ini/IniFile.h"

#include "FileText.h"
#include "IniDocument.h"

#include "core/Error.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ini {
namespace {

using detail::IniDocument;

std::string systemMessage(int err) { return std::strerror(err); }

// Takes the error number by value, so callers must save errno before any cleanup call that may
// overwrite it.
[[noreturn]] void fileError(const std::filesystem::path& path, const std::string& what, int err) {
    throw core::Error(core::ErrorCategory::File,
                      "The settings file \"" + path.string() + "\" cannot be " + what + ".",
                      what + " " + path.string() + ": " + systemMessage(err));
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Strips the same two characters as the parser, so a name that is checked and stored here reads
// back the same.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A name that one line cannot hold would change the file's structure when written ("a=b" as a
// key name adds a key, a line break adds lines), so it is refused rather than stored.
void checkNames(const std::filesystem::path& path, std::string_view section,
                std::string_view key) {
    const auto bad = [&](std::string_view what, std::string_view name) {
        throw core::Error(core::ErrorCategory::Input,
                          "The " + std::string(what) + " name \"" + std::string(name) +
                              "\" cannot be stored in the settings file.",
                          "IniFile: invalid " + std::string(what) + " name for " + path.string());
    };
    // A "]" inside a section name is allowed, because the parser ends the header at the last one:
    // "[a]b]" reads back as "a]b".
    if (trimBlanks(section).empty() || hasLineBreak(section)) bad("section", section);
    const std::string_view k = trimBlanks(key);
    // The empty test must come first, since front() needs a character. A leading "[", ";" or "#"
    // would make the parser take the line for a header or a comment.
    if (k.empty() || hasLineBreak(k) || k.find('=') != std::string_view::npos || k.front() == '[' ||
        k.front() == ';' || k.front() == '#') {
        bad("key", key);
    }
}

}  // namespace

IniFile::IniFile(std::filesystem::path path, Access access)
    : path_(std::move(path)), access_(access) {}

bool IniFile::exists() const {
    // With the error code overload a path that cannot be examined counts as not existing instead
    // of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path_, ec);
}

std::string IniFile::loadText(bool forWriting) const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is empty text in both modes, so a first write can create it. Any other
        // failure must stop a write: saving on top of empty text would wipe out all the other
        // keys.
        if (errno == ENOENT || !forWriting) return {};
        fileError(path_, "read", errno);
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        // A signal arrived before any data was read; the read is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            // What was read so far is dropped, so a reader never sees half a file.
            if (!forWriting) return {};
            fileError(path_, "read", err);
        }
        break;
    }
    ::close(fd);
    return detail::decodeFileText(bytes);
}

void IniFile::saveText(const std::string& utf8) const {
    // The rename below would replace a file the user made read-only; refuse as a direct write
    // to it would.
    if (::access(path_.c_str(), F_OK) == 0 && ::access(path_.c_str(), W_OK) != 0) {
        // errno still comes from the second access call, the last one the condition made.
        fileError(path_, "written", errno);
    }
    // The result is not examined here: if the folder is still missing, opening the temporary file
    // fails and reports it.
    std::error_code ec;
    const auto dir = path_.parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);

    // The new text goes to a temporary file beside the old one and is renamed over it, so a
    // crash leaves either the old file or the new one, never half of one.
    static std::atomic<unsigned> counter{0};
    // The process's umask may narrow 0666 further when the file is created.
    const mode_t mode = access_ == Access::Private ? 0600 : 0666;
    std::filesystem::path temp;
    int fd = -1;
    // O_EXCL refuses a name that is already taken, and the next round tries the next counter
    // value. The form, such as "app.ini.tmp412_0", must stay in step with what
    // removeStaleTemporaries recognises.
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = path_;
        temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) fileError(path_, "written", errno);
    }
    const auto fail = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        fileError(path_, "written", err);
    };
    struct stat old {};
    const bool replacing = ::stat(path_.c_str(), &old) == 0;
    if (replacing) {
        // Keep the permissions the file has; a private file stays private whatever it had.
        const mode_t keep = access_ == Access::Private ? 0600 : (old.st_mode & 07777);
        // fchmod is not subject to the umask, so an old mode such as 0664 is restored in full even
        // where creation narrowed it.
        if (::fchmod(fd, keep) != 0) fail(errno);
    }
    std::size_t done = 0;
    while (done < utf8.size()) {
        const ssize_t n = ::write(fd, utf8.data() + done, utf8.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        // One write may take only part of the text; the loop goes on from where it stopped.
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (::fsync(fd) != 0) fail(errno);
    // Closing can still report a write error. The fail helper is not used from here on, because it
    // would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        fileError(path_, "written", err);
    }
    // Both names are in one folder and so on one file system, which rename needs to replace the
    // file in one step.
    if (::rename(temp.c_str(), path_.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        fileError(path_, "written", err);
    }
}

// Writers of one file take turns through an exclusive lock on a hidden lock file beside it
// (the file itself is replaced by each write, so it cannot carry the lock). Under the lock
// the file is read afresh, so a key another process wrote a moment ago is kept.
namespace {

// Holds the lock for as long as the object lives. Each instance opens the lock file itself, and
// flock ties the lock to that opening, so threads of one process exclude each other as well as
// other processes do.
class WriteLock {
public:
    explicit WriteLock(const std::filesystem::path& path) : path_(path) {
        std::error_code ec;
        const auto dir = path.parent_path();
        if (!dir.empty()) std::filesystem::create_directories(dir, ec);
        // For "app.ini" this is ".app.ini.lock". The file stays after use: if it were deleted, a
        // waiting writer could lock the deleted file while another locks a new one.
        auto lockPath = dir / ("." + path.filename().string() + ".lock");
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // A folder that cannot hold the lock file cannot take the new file either: the write
        // itself reports it.
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
        // Must come after the wait for the lock; earlier it could delete the file another writer
        // is still filling.
        removeStaleTemporaries();
    }
    ~WriteLock() {
        if (fd_ >= 0) ::close(fd_);  // releases the lock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    // Temporary files are only written under the lock, so any that exist now were left by a
    // writer that was killed.
    void removeStaleTemporaries() const {
        const std::string prefix = path_.filename().string() + ".tmp";
        std::error_code ec;
        // A bare file name has an empty parent path, which cannot be listed, so the current folder
        // is named outright.
        const auto dir = path_.parent_path().empty() ? std::filesystem::path(".") : path_.parent_path();
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with(prefix)) continue;
            const std::string_view rest = std::string_view(name).substr(prefix.size());
            const auto sep = rest.find('_');
            const auto digits = [](std::string_view d) {
                return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
            };
            // Only digits, "_" and digits may follow the prefix: "app.ini.tmp412_0" is removed,
            // while "app.ini.tmp_old" and "app.ini.tmp412" are left alone.
            if (sep == std::string_view::npos || !digits(rest.substr(0, sep)) || !digits(rest.substr(sep + 1))) continue;
            std::filesystem::remove(entry.path(), ec);
        }
    }

    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace

// The edit returns whether it changed anything; on false the file is not rewritten. An edit must
// not call a writing method for the same file, because that would wait for the lock this call
// already holds.
template <typename Edit>
void IniFile::modify(Edit edit) {
    WriteLock lock(path_);
    const std::string text = loadText(true);
    IniDocument doc = IniDocument::parse(text);
    if (edit(doc)) saveText(doc.serialize());
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    return IniDocument::parse(loadText(false)).value(section, key);
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    // A key that is present with an empty value gives the empty text, not the default.
    if (auto v = value(section, key)) return std::move(*v);
    return std::string(defaultValue);
}

// Accepts decimal, "$" and "0x" forms with the sign in front: "$1F" and "0x1F" give 31, "-$10"
// gives -16. The whole text must be a number, so "12 px" gives nothing.
std::optional<std::int64_t> IniFile::parseInteger(std::string_view text) {
    std::string_view t = trimBlanks(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (!t.empty() && t.front() == '$') {
        base = 16;
        t.remove_prefix(1);
    } else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    if (t.empty()) return std::nullopt;
    // Parsing into an unsigned type makes from_chars refuse a second minus sign, as in "--5".
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), magnitude, base);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    constexpr std::uint64_t maxPositive = 0x7FFFFFFFFFFFFFFFull;
    // The negative side reaches one further: 9223372036854775808 is accepted only with a minus
    // sign.
    if (magnitude > maxPositive + (negative ? 1 : 0)) return std::nullopt;
    // Negating while still unsigned avoids signed overflow for the lowest value.
    if (negative) return static_cast<std::int64_t>(0 - magnitude);
    return static_cast<std::int64_t>(magnitude);
}

std::optional<double> IniFile::parseFloat(std::string_view text) {
    std::string_view t = trimBlanks(text);
    // from_chars does not accept a leading plus sign.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // A decimal comma is refused, since parsing "1,5" stops after the 1. from_chars does accept
    // "inf" and "nan", hence the separate test for a finite number.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string IniFile::floatText(double value) {
    // The shortest text that reads back as the same number, with "." whatever the locale.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int defaultValue) const {
    // A missing key yields empty text, which parseInteger refuses, so missing and malformed values
    // both end in the default.
    const auto v = parseInteger(readString(section, key, {}));
    // Out-of-range numbers are not clamped: 3000000000 gives the default.
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return defaultValue;
    return static_cast<int>(*v);
}

std::int64_t IniFile::readInt64(std::string_view section, std::string_view key,
                                std::int64_t defaultValue) const {
    return parseInteger(readString(section, key, {})).value_or(defaultValue);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool defaultValue) const {
    const auto v = parseInteger(readString(section, key, {}));
    // Any number other than zero is true; a word such as "true" is no number and gives the
    // default.
    return v ? *v != 0 : defaultValue;
}

double IniFile::readFloat(std::string_view section, std::string_view key,
                          double defaultValue) const {
    return parseFloat(readString(section, key, {})).value_or(defaultValue);
}

bool IniFile::sectionExists(std::string_view section) const {
    return IniDocument::parse(loadText(false)).hasSection(section);
}

bool IniFile::valueExists(std::string_view section, std::string_view key) const {
    return value(section, key).has_value();
}

std::vector<std::string> IniFile::sections() const {
    return IniDocument::parse(loadText(false)).sections();
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    return IniDocument::parse(loadText(false)).keys(section);
}

void IniFile::writeString(std::string_view section, std::string_view key,
                          std::string_view value) {
    // Names and value are checked before modify, so a refused write touches neither the lock nor
    // the file.
    checkNames(path_, section, key);
    // The rest of such a value would be read back as lines of its own.
    if (hasLineBreak(value)) {
        throw core::Error(core::ErrorCategory::Input,
                          "A value with a line break cannot be stored in the settings file.",
                          "IniFile: value with a line break for [" + std::string(section) + "] " +
                              std::string(key) + " in " + path_.string());
    }
    modify([&](IniDocument& doc) {
        doc.setValue(trimBlanks(section), trimBlanks(key), value);
        return true;
    });
}

void IniFile::writeInteger(std::string_view section, std::string_view key, std::int64_t value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    // Stored as numbers because readBool understands nothing else.
    writeString(section, key, value ? "1" : "0");
}

void IniFile::writeFloat(std::string_view section, std::string_view key, double value) {
    writeString(section, key, floatText(value));
}

void IniFile::deleteKey(std::string_view section, std::string_view key) {
    // Without this test the lock would create the folder and a lock file just to delete from
    // nothing.
    if (!exists()) return;
    modify([&](IniDocument& doc) { return doc.removeKey(trimBlanks(section), trimBlanks(key)); });
}

void IniFile::eraseSection(std::string_view section) {
    if (!exists()) return;
    // Every section of that name goes, each with its comments and blank lines up to the next
    // header.
    modify([&](IniDocument& doc) { return doc.removeSection(trimBlanks(section)); });
}

}  // namespace ini
