#include "settings/SecretStore.h"

#include "HexText.h"

#include "ini/IniFile.h"
#include "ini/LocalFolders.h"

namespace settings {
namespace {

constexpr std::string_view secretsSection = "SECRETS";

// Secrets are hex-coded so that any byte of a password (blanks, quotes, line breaks) fits on
// one line of the file.
using detail::fromHex;
using detail::toHex;

}  // namespace

FileSecretStore::FileSecretStore(std::filesystem::path file) : path_(std::move(file)) {}

std::shared_ptr<FileSecretStore> FileSecretStore::forCurrentUser() {
    return std::make_shared<FileSecretStore>(ini::LocalFolders::current().user / "secrets.ini");
}

std::optional<std::string> FileSecretStore::load(std::string_view name) const {
    const auto hex = ini::IniFile(path_, ini::IniFile::Access::Private).value(secretsSection, name);
    if (!hex) return std::nullopt;
    return fromHex(*hex);
}

void FileSecretStore::store(std::string_view name, std::string_view secret) {
    ini::IniFile(path_, ini::IniFile::Access::Private).writeString(secretsSection, name, toHex(secret));
}

void FileSecretStore::remove(std::string_view name) {
    ini::IniFile(path_, ini::IniFile::Access::Private).deleteKey(secretsSection, name);
}

}  // namespace settings
