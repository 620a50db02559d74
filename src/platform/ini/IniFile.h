#pragma once

#include "ini/ini_export.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ini {

// One INI file with the rules the system's files rely on: section and key names match without
// regard to case; a value is read with the blanks around it and one pair of enclosing quotes
// removed; Booleans are written "1"/"0"; floating-point numbers always use ".".
//
// Nothing is cached: every read goes to the file and every write reaches it at once (through a
// temporary file renamed into place), so several objects on one file, in one process or in
// several, always see each other's writes. Files are read as UTF-8 when they are valid UTF-8,
// otherwise as Windows-1251, and are always written as UTF-8. The order of sections and keys
// and every line a write does not touch (comments, damaged lines) are kept.
//
// A missing or unreadable file reads as empty. Writing throws core::Error (File) when the file
// cannot be written, or when it exists but cannot be read (rewriting it would lose its keys),
// and core::Error (Input) for a name or value that one line of the file cannot hold.
//
//   ini::IniFile cfg(ini::LocalFolders::current().local / "Console.ini");
//   cfg.writeBool("FORM", "MiniTB", false);        // stores MiniTB=0
//   cfg.readInteger("START", "LangID", 25);
class INI_EXPORT IniFile {
public:
    enum class Access {
        Shared,   // new files get the usual permissions (umask applies)
        Private,  // new files are readable and writable by their owner only (0600)
    };

    explicit IniFile(std::filesystem::path path, Access access = Access::Shared);

    const std::filesystem::path& path() const { return path_; }
    bool exists() const;

    // The value, or nullopt when the key is absent. A key present with an empty value gives "".
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Decimal text (a leading "$" or "0x" marks hexadecimal); absent or no number: the default.
    int readInteger(std::string_view section, std::string_view key, int defaultValue) const;
    std::int64_t readInt64(std::string_view section, std::string_view key,
                           std::int64_t defaultValue) const;
    // An integer, non-zero for true; absent or no number: the default.
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;
    // With "." as the decimal separator whatever the locale; absent or no number: the default.
    double readFloat(std::string_view section, std::string_view key, double defaultValue) const;

    bool sectionExists(std::string_view section) const;
    bool valueExists(std::string_view section, std::string_view key) const;
    // Names as spelled in the file, in file order, each once.
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, std::int64_t value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    void writeFloat(std::string_view section, std::string_view key, double value);
    // Removing what is not there changes nothing and does not create the file.
    void deleteKey(std::string_view section, std::string_view key);
    void eraseSection(std::string_view section);

    // Number texts as this class reads and writes them.
    static std::optional<std::int64_t> parseInteger(std::string_view text);
    static std::optional<double> parseFloat(std::string_view text);
    static std::string floatText(double value);

private:
    std::string loadText(bool forWriting) const;
    void saveText(const std::string& utf8) const;
    template <typename Edit>
    void modify(Edit edit);

    std::filesystem::path path_;
    Access access_;
};

}  // namespace ini
