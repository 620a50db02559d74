#pragma once

#include "schema/schema_export.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db {
class Session;
struct ConnectParams;
}

namespace schema {

// Registers the stand-in schema's routines, package variables and the connect hook that
// builds the session context (SQL functions, session row, user) in the global routine
// registry. Safe to call more than once; every program that opens a session calls it first.
SCHEMA_EXPORT void registerStandIn();

// What to create: a schema on a server folder with its first administrator. The password is
// given by the person who creates the database; it is stored only as a salted hash.
struct CreateOptions {
    std::string server;
    std::string schema = "TESSARON5";
    std::string adminLogin = "ADMIN";
    std::string adminPassword;
    // On a database server: a role of the cluster named as a login that is no login of this
    // installation yet (another installation's, the cluster's own) is taken in only when this is
    // set; else the creation is refused.
    bool takeExistingLogins = false;
    // Logins made after the creation (the seed's), checked with the administrator's before
    // anything is made.
    std::vector<std::string> moreLogins;
};

// Creates the schema: every table and view, the reference rows the system needs (settings,
// languages, code texts, access group of the administrator) and the administrator's account.
// Throws db::DatabaseError when the schema exists or the folder cannot be written. Returns the
// existing roles it took in as logins (`takeExistingLogins`).
SCHEMA_EXPORT std::vector<std::string> createSchema(const CreateOptions& options);

// The schema's version that this build creates; SCHEMA_INFO.VERSION holds a schema's own.
SCHEMA_EXPORT int currentSchemaVersion();

// Brings a schema made by an earlier build to the current version: the changes of each later
// version, in order, in one transaction, through the owner's connection (the connection
// string's own user on a database server; `params` names no login). Returns the version the
// schema was at; one at the current version is left as it is. Throws db::DatabaseError when the
// schema does not exist, core::Error when it is no schema of this system.
SCHEMA_EXPORT int upgradeSchema(const db::ConnectParams& params);

// The DDL for a dialect ("sqlite"): tables, views, then the dialect's own objects.
SCHEMA_EXPORT std::string ddlScript(std::string_view dialect);

// Server accounts made by the installation's owner (the creation command, tests): on a database
// server through the owner's own connection (the session's server string names the owner),
// which takes in a role the cluster has already only with `takeExisting` (else refuses it and
// changes nothing); on the embedded server through the session. The accounts then belong to the
// installation but are no system users yet. Returns the existing roles taken in.
SCHEMA_EXPORT std::vector<std::string> setLoginsAsOwner(
    db::Session& session, const std::vector<std::pair<std::string, std::string>>& logins,
    bool takeExisting = false);

// Adds a system user for a server account: with a password the account is made (or given the
// password) first, as by `setLoginsAsOwner`; without one it must exist. Used by the creation
// command and by tests; `accessId` 0 leaves the user without access group.
SCHEMA_EXPORT std::int64_t addUser(db::Session& session, const std::string& login,
                                   const std::string& password, std::int64_t accessId,
                                   bool isAdmin, const std::string& fullName);

}  // namespace schema
