#pragma once

#include "TempFolder.h"
#include "VersionFiles.h"

#include "core/DateTime.h"

#include <array>
#include <string>

namespace freshener::test {

using hostshell::test::file80;

// A program folder as the updater finds it: Data/ with the installed products' version files,
// Res/Langs.ini, Freshener_s.ini, and an update folder per product below upd/.
class UpdaterFolder {
public:
    explicit UpdaterFolder(const std::string& name) : folder(name) {
        folder.write("Res/Langs.ini", "[LANGS]\n25=Ru\n9=En\n");
    }

    static double day(int d) { return core::DateTime::fromDateTime(2024, 5, d, 9, 0, 0).serial(); }
    static std::string ver(const std::string& product, std::array<int, 4> v, int d) {
        return file80(product, v[0], v[1], v[2], v[3], day(d));
    }

    std::filesystem::path program() const { return folder.path(); }
    std::string updateFolder(const std::string& product) const {
        return (folder / ("upd/" + product)).string();
    }

    void installed(const std::string& fileName, const std::string& bytes) const {
        folder.write("Data/" + fileName, bytes);
    }
    // The product's update folder with its version file and update file (empty: none).
    void update(const std::string& product, const std::string& verFile, const std::string& verBytes,
                const std::string& updateFile = "setup.deb") const {
        folder.write("upd/" + product + "/" + verFile, verBytes);
        if (!updateFile.empty())
            folder.write("upd/" + product + "/" + updateFile, wholeFile(updateFile));
    }
    // The bytes of a whole update file of that name: a Debian package (an ar archive of one
    // member), a PDF with its end marker, else a few bytes.
    static std::string wholeFile(const std::string& name) {
        if (name.ends_with(".deb"))
            return "!<arch>\n" +
                   std::string(
                       "debian-binary/  0           0     0     100644  4   "
                       "      `\n") +
                   "2.0\n";
        if (name.ends_with(".pdf")) return "%PDF-1.4\n%%EOF\n";
        if (name.ends_with(".rpm")) {
            // The lead; a signature with one entry, SIZE, of the main header and the payload
            // (16 + 7 bytes), padded to 8 bytes; a main header without entries; the payload.
            using namespace std::string_literals;
            return "\xED\xAB\xEE\xDB"s + std::string(92, '\0') +
                   "\x8E\xAD\xE8\x01\0\0\0\0\0\0\0\x01\0\0\0\x04"s +
                   "\0\0\x03\xE8\0\0\0\x04\0\0\0\0\0\0\0\x01"s + "\0\0\0\x17"s +
                   std::string(4, '\0') + "\x8E\xAD\xE8\x01"s + std::string(12, '\0') + "payload";
        }
        return "package";
    }
    // A section of Freshener_s.ini; `extra` lines are added as they stand.
    void enable(const std::string& product, const std::string& verFile,
                const std::string& updateFile = "setup.deb", const std::string& extra = "") {
        settings_ += "[" + product +
                     "]\nFreshenerEnabled=1\nPathLocalUpdate=" + updateFolder(product) +
                     "\nTestVerFile=" + verFile + "\nUpdateFile=" + updateFile + "\n" + extra;
        folder.write("Freshener_s.ini", settings_);
    }

    hostshell::test::TempFolder folder;

private:
    std::string settings_;
};

}  // namespace freshener::test
