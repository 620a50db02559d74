#pragma once

#include "settings/settings_export.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

// Where a secret of the workstation (the SMTP password) is kept instead of a settings file.
// Implementations never write a secret to a log or into an error message.
class SETTINGS_EXPORT SecretStore {
public:
    virtual ~SecretStore() = default;
    // nullopt when nothing is stored under the name.
    virtual std::optional<std::string> load(std::string_view name) const = 0;
    // Throws core::Error when the secret cannot be kept.
    virtual void store(std::string_view name, std::string_view secret) = 0;
    virtual void remove(std::string_view name) = 0;
};

// The default store: a file that only its owner may read or write (mode 0600) in the user's
// configuration folder.
//
//   auto store = settings::FileSecretStore::forCurrentUser();
//   store->store("E-MAIL&Wrd", password);
class SETTINGS_EXPORT FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(std::filesystem::path file);
    static std::shared_ptr<FileSecretStore> forCurrentUser();  // <user config>/secrets.ini

    std::optional<std::string> load(std::string_view name) const override;
    void store(std::string_view name, std::string_view secret) override;
    void remove(std::string_view name) override;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace settings
