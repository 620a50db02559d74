#pragma once

#include "hostshell/MenuRow.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace db {
class Session;
}

namespace hostshell {

// A refusal or failure of the database, with its Oracle-style error number (1017 wrong user
// or password, 28000 locked user, 12154 no server, 1435 no such schema ...).
class DatabaseRefusal : public std::runtime_error {
public:
    DatabaseRefusal(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// The database file of an embedded server is missing or damaged; the message names the file in
// the user's language. Asking for the password again cannot help.
class DatabaseFileProblem : public DatabaseRefusal {
public:
    using DatabaseRefusal::DatabaseRefusal;
};

struct LoginValues {
    std::string server;
    std::string user;
    std::string password;  // never shown or logged
    int home = 0;
};

struct SysUser {
    std::int64_t id = 0;
    std::string login;
};

// What GET_CURRCONFIG returns for the logged-in user.
struct CurrConfig {
    std::string userName;
    std::optional<std::int64_t> accessList;  // null: the user has no access group
    bool sysdba = false;
};

// The statements of the login on the shared session. The schema reaches them as a checked
// identifier and every value as a bound parameter; an implementation never pastes either into
// SQL text. Every operation throws DatabaseRefusal on a database error.
class LoginDatabase {
public:
    virtual ~LoginDatabase() = default;

    // Connects to `schema` on the server. A schema the server does not have is refused with
    // 1435.
    virtual void connect(const LoginValues& values, const std::string& schema) = 0;
    virtual void disconnect() = 0;
    virtual bool isConnected() const = 0;
    virtual db::Session* session() = 0;
    // ALTER SESSION of the date and time formats.
    virtual void setSessionFormats(const std::string& dateFormat, const std::string& timeFormat) = 0;

    // The schema has the view V_SYSUSERS.
    virtual bool schemaExists(const std::string& schema) = 0;
    // The row of V_SYSUSERS whose LOGIN is `login` (upper case).
    virtual std::optional<SysUser> findUser(const std::string& schema, const std::string& login) = 0;
    // Request('COLUMN', 'SYSUSER', 'FORCE_PASS_CHANGE') = 1 and the user's flag is 1.
    virtual bool forcePasswordChange(const std::string& schema, const std::string& login) = 0;
    // EMPLOYEPACK.ALTER_USER: 1 when the password was changed.
    virtual int alterUser(const std::string& schema, std::int64_t id, const std::string& login,
                          const std::string& newPassword) = 0;
    virtual void disableForcePasswordChange(const std::string& schema, std::int64_t id) = 0;

    virtual CurrConfig currentConfig(const std::string& schema) = 0;
    // NAME of the V_ACCESS row, nothing when there is none.
    virtual std::optional<std::string> accessName(const std::string& schema, std::int64_t accessId) = 0;
    virtual std::vector<MenuRow> menuRows(const std::string& schema, std::int64_t accessId) = 0;
    // The rows of V_LANGUAGES (the current user's languages checked); none without a language
    // package.
    virtual std::vector<LanguageRow> languages(const std::string&) { return {}; }

    // LANG_PACK is there: the user's application and report languages are set and committed.
    virtual bool hasLanguagePack(const std::string& schema) = 0;
    virtual void setUserLanguage(const std::string& schema, int langId) = 0;
    // Makes the process's languages data module on the schema's language package (textbank's
    // GetComLanguages); false when there is none to make it on.
    virtual bool createLanguages(const std::string&) { return false; }

    virtual void commit() = 0;
};

}  // namespace hostshell
