#pragma once

// The interface every database driver implements. Callers never see a driver: the session
// picks one by the server string, and dialect differences stay inside the driver class.

#include "core/Variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace db {

struct Column;

// Where and as whom to connect. For SQLite the server is a folder and the schema a file in it.
struct ConnectParams {
    std::string server;
    std::string user;
    std::string password;
    std::string schema;
};

// A prepared statement. Named binds (":NAME") are matched ignoring case; unmatched names are
// left NULL. `step` returns false when there is no (further) row.
class Statement {
public:
    virtual ~Statement() = default;
    virtual int bindCount() const = 0;
    virtual std::string bindName(int index) const = 0;  // without the colon
    virtual void bind(int index, const core::Variant& value) = 0;
    virtual bool step() = 0;
    virtual void reset() = 0;
    virtual int columnCount() const = 0;
    virtual Column column(int index) const = 0;
    // The value of a column of the current row; dates come as the driver stores them and are
    // read into DateTime by the cursor.
    virtual core::Variant value(int index) const = 0;
    // The text of a text column of the current row without copying it (valid until the next
    // step); empty for NULL and for values that are not text. The cursor reads stored dates
    // through it.
    virtual std::string_view text(int index) const = 0;
    virtual bool isReadOnly() const = 0;
    virtual std::int64_t changes() const = 0;
};

using HostFunction = std::function<core::Variant(std::span<const core::Variant>)>;

// One open connection of a session.
class Connection {
public:
    virtual ~Connection() = default;
    // Prepares exactly one statement; trailing text other than blanks and ";" is refused.
    virtual std::unique_ptr<Statement> prepare(const std::string& sql) = 0;
    // Prepares exactly one statement of text that comes from outside the system's own code: it
    // may only read, and only through views (never a table, the catalogue or a pragma
    // directly). Throws DatabaseError 1031 (insufficient privileges) for anything else.
    virtual std::unique_ptr<Statement> prepareViewRead(const std::string& sql) = 0;
    // The columns the statement would return, without running it.
    virtual std::vector<Column> describe(const std::string& sql);
    virtual void executeScript(const std::string& sql) = 0;  // several statements, no binds
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void savepoint(const std::string& name) = 0;
    virtual void rollbackTo(const std::string& name) = 0;
    virtual void release(const std::string& name) = 0;
    virtual bool inTransaction() const = 0;
    // While on, the reads outside a transaction may share one read of the database, so that
    // they see one state of it and a database that locks and looks at its log around every
    // statement (SQLite) does that once. A change, begin() or a savepoint ends the shared read
    // first, so a transaction starts from the latest state, and inTransaction() does not count
    // it; turning it off ends it. Nothing on a server that reads each statement without locks.
    virtual void shareReads(bool on) { (void)on; }
    // Functions that SQL of this connection may call; false when the database keeps its
    // functions itself (a server database defines them in its schema).
    virtual bool registerFunction(const std::string& name, int argCount, bool deterministic,
                                  HostFunction function) = 0;
    virtual std::string dialect() const = 0;  // "sqlite", "postgresql"

    // The server's logins: rows of the schema's table DB_ACCOUNT (salted hashes) on an embedded
    // server, roles on a database server. `setAccount` creates the login or gives it a new
    // password, through the owner's connection of a schema that keeps no rules of its own; a new
    // login may use the schema's objects and holds no right over other logins.
    virtual void setAccount(const std::string& login, const std::string& password) = 0;
    // What a database server keeps of a password (its SCRAM verifier), for a schema routine that
    // sets a login's password under its own rules; empty on the embedded server.
    virtual std::string passwordVerifier(const std::string& login, const std::string& password) {
        (void)login;
        (void)password;
        return {};
    }
    virtual void setAccountLocked(const std::string& login, bool locked) = 0;
    // Whether the password is the login's current one.
    virtual bool accountPasswordIs(const std::string& login, const std::string& password) = 0;
    // Ends the creation or change of a schema once its objects exist: the rights of the schema's
    // roles (a database server's schema that defines the procedure COMPLETE_SCHEMA keeps its own).
    virtual void completeSchema() {}
    // A value of the session's state (user, session, clock) for SQL functions that the database
    // keeps itself; a connection whose functions call back into the session ignores it.
    virtual void setContextValue(const std::string& key, const core::Variant& value) {
        (void)key;
        (void)value;
    }
};

// Opens a connection for the server string: a folder (SQLite) or a PostgreSQL connection
// string ("postgresql://..."). Throws DatabaseError with the matching number.
std::unique_ptr<Connection> openConnection(const ConnectParams& params);
// The file that holds the schema on an embedded server (absolute); empty for a server reached
// over the network.
std::string schemaFileOf(const ConnectParams& params);
// Creates a new, empty schema on the server and returns a connection to it that has not
// logged in (only the creation of a database uses it). Throws DatabaseError when the schema
// exists already or the server cannot be written.
std::unique_ptr<Connection> createSchemaConnection(const ConnectParams& params);
// Opens a schema that exists as its owner, without logging in (the connection string's own
// user on a database server, whoever may write the file on the embedded one): what changes the
// schema's objects. Throws DatabaseError 1435 when the schema does not exist.
std::unique_ptr<Connection> openSchemaAsOwner(const ConnectParams& params);

}  // namespace db
