#pragma once

#include "hostshell/MenuRow.h"

#include <string>
#include <vector>

namespace db {
class Session;
}

namespace hostshell {

// What the main window needs of the launcher's data module: the login, the shared session and
// what the login read (user, access, administrator flag), and the user's menu rows.
class LauncherData {
public:
    virtual ~LauncherData() = default;

    // Connects and reads the user's configuration; false after telling the user why.
    virtual bool Login(const std::string& schema, const std::string& langId) = 0;
    // Whether the connect prompt's attempts of the last login were used up.
    virtual int retriesLeft() const = 0;
    virtual void setLoginPrompt(bool on) = 0;

    virtual db::Session* session() = 0;
    virtual bool SYSDBA() const = 0;
    virtual std::string serverName() const = 0;
    virtual std::string userName() const = 0;
    virtual std::string accessName() const = 0;
    // The menu rows of the user's access, in SORT_ORDER.
    virtual std::vector<MenuRow> OpenAccess() = 0;
    // The languages of the language package (V_LANGUAGES); throws when they cannot be read.
    virtual std::vector<LanguageRow> languages() { return {}; }
    // Commits the shared session (before a menu refresh re-reads the menus).
    virtual void commit() = 0;
};

}  // namespace hostshell
