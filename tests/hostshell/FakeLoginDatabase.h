/*
 * Answers the login code from maps in memory, so that tests can set up users, provoke refusals and
 * read back afterwards what was written. connect() goes by schema, server, login and password and
 * either throws a DatabaseRefusal or remembers the login in current, for which currentConfig()
 * then answers. The calls that change something write to the same public fields that a test fills
 * in and inspects.
 */
#pragma once

#include "hostshell/LoginDatabase.h"

#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hostshell::test {

// A stand-in database with users, their passwords, access groups and the forced change flag.
class FakeDatabase : public LoginDatabase {
public:
    // Tests fill it by position, so the order of the fields matters: {7, "secret", false, false,
    // 1, true} is an unlocked administrator in group 1. An empty access means a user without a
    // group.
    struct User {
        std::int64_t id;
        std::string password;
        bool locked = false;
        bool forceChange = false;
        std::optional<std::int64_t> access;
        bool sysdba = false;
    };
    std::map<std::string, User> users;          // by login, upper case
    std::map<std::int64_t, std::string> access{{1, "Операторы"}};
    std::string schemaName = "TESSARON5";
    std::vector<LoginValues> attempts;
    std::string dateFormat, timeFormat;
    std::vector<std::pair<std::string, int>> languages;
    int commits = 0;
    bool failAlter = false;
    bool connected = false;
    std::string current;

    void connect(const LoginValues& v, const std::string& schema) override {
        // Recorded before the checks, so refused attempts count too.
        attempts.push_back(v);
        if (schema == "GONE") throw DatabaseRefusal(1435, "ORA-01435: user does not exist");
        if (v.server == "busy")
            throw DatabaseRefusal(
                54, "Resource busy: INSERT INTO SESSIONS (LOGIN) VALUES ('" + v.user + "')");
        if (v.server != "demo") throw DatabaseRefusal(12154, "ORA-12154: no such server");
        std::string login = v.user;
        // The cast keeps toupper defined for bytes above 127, which are negative where char is
        // signed.
        for (auto& ch : login) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        auto it = users.find(login);
        // An unknown login and a wrong password give the same refusal. The lock is looked at only
        // after the password has matched.
        if (it == users.end() || it->second.password != v.password)
            throw DatabaseRefusal(1017, "ORA-01017: invalid username/password");
        if (it->second.locked) throw DatabaseRefusal(28000, "ORA-28000: the account is locked");
        connected = true;
        // The upper-case key, not the login as typed, because currentConfig() looks it up with
        // at().
        current = it->first;
    }
    void disconnect() override { connected = false; }
    bool isConnected() const override { return connected; }
    db::Session* session() override { return nullptr; }
    void setSessionFormats(const std::string& d, const std::string& t) override {
        dateFormat = d;
        timeFormat = t;
    }
    bool schemaExists(const std::string& schema) override { return schema == schemaName; }
    std::optional<SysUser> findUser(const std::string&, const std::string& login) override {
        // An exact lookup: unlike connect() it changes no case, so "ivan" does not find "IVAN".
        auto it = users.find(login);
        if (it == users.end()) return std::nullopt;
        return SysUser{it->second.id, it->first};
    }
    bool forcePasswordChange(const std::string&, const std::string& login) override {
        return users.at(login).forceChange;
    }
    int alterUser(const std::string&, std::int64_t, const std::string& login,
                  const std::string& password) override {
        // Thrown before the password is touched, so the old one stays valid.
        if (failAlter) throw DatabaseRefusal(20001, "ALTER_USER failed");
        auto& user = users.at(login);
        // 0 reports an unchanged password, 1 a stored one.
        if (user.password == password) return 0;
        user.password = password;
        return 1;
    }
    void disableForcePasswordChange(const std::string&, std::int64_t id) override {
        for (auto& [login, user] : users)
            if (user.id == id) user.forceChange = false;
    }
    CurrConfig currentConfig(const std::string&) override {
        // Needs a successful connect() first, since at() throws for a login that is not in the
        // map.
        const auto& user = users.at(current);
        return {"Name of " + current, user.access, user.sysdba};
    }
    std::optional<std::string> accessName(const std::string&, std::int64_t id) override {
        auto it = access.find(id);
        if (it == access.end()) return std::nullopt;
        return it->second;
    }
    std::vector<MenuRow> rows;
    std::vector<MenuRow> menuRows(const std::string&, std::int64_t) override { return rows; }
    bool hasLanguagePack(const std::string&) override { return true; }
    void setUserLanguage(const std::string& schema, int id) override { languages.push_back({schema, id}); }
    bool createLanguages(const std::string&) override { return true; }  // the texts stay as they are
    void commit() override { ++commits; }
};

}  // namespace hostshell::test
