#pragma once

#include "hostshell/LoginDatabase.h"

#include <memory>

namespace hostshell {

// The login's statements on the launcher's one shared database session (`CommonSession`).
// The schema reaches SQL only after it passed the identifier check, as the schema macro of the
// statements or as a bound value; user names, passwords and language ids are bound values.
// Database errors come out as DatabaseRefusal with their number.
//
//   hostshell::SessionLoginDatabase database;
//   hostshell::TDM dm(database, console, prompts);
//   dm.Login("TESSARON5", "25");
//   database.session();   // handed to every service window
class SessionLoginDatabase : public LoginDatabase {
public:
    SessionLoginDatabase();
    ~SessionLoginDatabase() override;

    void connect(const LoginValues& values, const std::string& schema) override;
    void disconnect() override;
    bool isConnected() const override;
    db::Session* session() override { return session_.get(); }
    void setSessionFormats(const std::string& dateFormat, const std::string& timeFormat) override;

    bool schemaExists(const std::string& schema) override;
    std::optional<SysUser> findUser(const std::string& schema, const std::string& login) override;
    bool forcePasswordChange(const std::string& schema, const std::string& login) override;
    int alterUser(const std::string& schema, std::int64_t id, const std::string& login,
                  const std::string& newPassword) override;
    void disableForcePasswordChange(const std::string& schema, std::int64_t id) override;

    CurrConfig currentConfig(const std::string& schema) override;
    std::optional<std::string> accessName(const std::string& schema, std::int64_t accessId) override;
    std::vector<MenuRow> menuRows(const std::string& schema, std::int64_t accessId) override;
    std::vector<LanguageRow> languages(const std::string& schema) override;

    bool hasLanguagePack(const std::string& schema) override;
    void setUserLanguage(const std::string& schema, int langId) override;
    bool createLanguages(const std::string& schema) override;

    void commit() override;

private:
    std::unique_ptr<db::Session> session_;
};

}  // namespace hostshell
