#pragma once

#include "hostshell/LauncherData.h"
#include "hostshell/LoginDatabase.h"

#include "core/MessageService.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace settings {
class ConsoleConfig;
}
namespace textbank {
class LauncherTexts;
}

namespace hostshell {

// The texts of the connect dialog and the values it starts with.
struct ConnectPromptRequest {
    std::string caption;  // "Соединение по схеме \"TESSARON5\""
    std::string connectCaption, cancelCaption, passwordLabel, serverLabel, userLabel;
    LoginValues values;
    int attempt = 1;
    std::string lastError;  // why the previous attempt failed; empty at the first
};

// The launcher's data module: the one shared session, the login with its checks, and what the
// login read (user name, access group, administrator flag).
//
//   hostshell::TDM dm(database, console, prompts);
//   dm.connectPrompt = showConnectDialog;
//   if (!dm.Login("TESSARON5", "25")) return 1;
class TDM : public LauncherData {
public:
    static constexpr int Retries = 3;

    TDM(LoginDatabase& database, settings::ConsoleConfig& console, core::MessageService& prompts);

    // The connect dialog; nothing when the user cancelled. Shown when the login prompt is on.
    std::function<std::optional<LoginValues>(const ConnectPromptRequest&)> connectPrompt;
    // The forced password change; true when the user changed the password.
    std::function<bool(TDM&, const SysUser&)> forcePasswordDialog;
    // The launcher's built-in texts, translated once after the first login (may be null).
    textbank::LauncherTexts* launcherTexts = nullptr;
    std::function<std::string(std::string_view)> translateRu;

    // Values the start-up took from the command line; each replaces the stored one.
    void setServer(const std::string& server) { values_.server = server; }
    void setUser(const std::string& user) { values_.user = user; }
    void setPassword(const std::string& password) { values_.password = password; }
    void setHome(int home) { values_.home = home; }
    void setStoreLoginValues(bool on) { storeLoginValues_ = on; }

    bool Connect(const std::string& schema);

    // LauncherData
    bool Login(const std::string& schema, const std::string& langId) override;
    int retriesLeft() const override { return retriesLeft_; }
    void setLoginPrompt(bool on) override { loginPrompt_ = on; }
    bool loginPrompt() const { return loginPrompt_; }
    db::Session* session() override { return database_.session(); }
    bool SYSDBA() const override { return sysdba_; }
    std::string serverName() const override { return values_.server; }
    std::string userName() const override { return userName_; }
    std::string accessName() const override { return accessName_; }
    std::vector<MenuRow> OpenAccess() override;
    std::vector<LanguageRow> languages() override;
    void commit() override { database_.commit(); }

    bool loggedIn() const { return loggedIn_; }
    std::int64_t accessId() const { return accessId_; }
    const std::string& schema() const { return schema_; }
    LoginDatabase& database() { return database_; }
    std::string GetCaseMsg(std::size_t index) const;

    // The password as it is sent: with [CONNECTION] encode set, wrapped in "~" unless it
    // already is, it is QX_ROLE, or its only "~" is its last character.
    static std::string encodePassword(const std::string& password, bool encode);

private:
    bool checkForcedPasswordChange(const std::string& schema);
    void errorBox(const std::string& caption, const std::string& text);
    std::string connectionErrorText(const DatabaseRefusal& e) const;

    LoginDatabase& database_;
    settings::ConsoleConfig& console_;
    core::MessageService& prompts_;
    LoginValues values_;
    std::string schema_;
    bool encode_ = false;
    bool loginPrompt_ = true;
    bool storeLoginValues_ = false;
    int retriesLeft_ = 0;
    bool loggedIn_ = false;
    bool sysdba_ = false;
    std::string userName_;
    std::int64_t accessId_ = 0;
    std::string accessName_;
};

}  // namespace hostshell
