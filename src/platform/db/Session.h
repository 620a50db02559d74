#pragma once

#include "db/db_export.h"
#include "db/DatabaseError.h"
#include "db/Driver.h"
#include "db/RowCursor.h"
#include "db/RowSet.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db {

// Values for the named binds of a statement (":NAME"), names without the colon and matched
// ignoring case; a bind without a value is NULL. An empty name binds the next "?" by position.
using Binds = std::vector<std::pair<std::string, core::Variant>>;

// One database session: the connection, its explicit transaction, the transaction scopes open
// on it, the package state of the routines that run "server side", and the error hook. Nothing
// commits by itself: the first change opens a transaction that stays open until `commit` or
// `rollback` (reads outside a transaction see what others committed). Work of the windows and
// routines runs in a `Transaction` scope, so that one window's commit or rollback touches only
// its own work.
//
//   db::Session s;
//   s.connect({"/srv/tess", "ADMIN", password, "TESSARON5"});
//   db::Transaction work(s);
//   s.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = :N", {{"V", 3}, {"N", "X"}});
//   work.commit();
class DB_EXPORT Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Connects (closing a previous connection first) and runs the connect hooks of the routine
    // registry. Throws DatabaseError: 12154/12545 no server, 1435 no such schema, 1578 damaged
    // file, 1017 wrong user or password, 28000 locked account.
    void connect(const ConnectParams& params);
    void disconnect();
    // Creates a new, empty schema and lets `build` fill it through a connection that has not
    // logged in (creation of a database); the session stays disconnected.
    static void createSchema(const ConnectParams& params,
                             const std::function<void(Connection&)>& build);
    // The file that holds the schema on an embedded server, so that a missing or damaged one
    // can be named to the user; empty for a server reached over the network.
    static std::string schemaFile(const ConnectParams& params);
    // Lets `change` alter the objects of a schema that exists through its owner's connection
    // (no login), then gives the schema's roles their rights on what it made; the session API's
    // counterpart of `createSchema` for a schema's later versions.
    static void changeSchema(const ConnectParams& params,
                             const std::function<void(Connection&)>& change);
    bool isConnected() const { return connection_ != nullptr; }
    const std::string& server() const { return params_.server; }
    const std::string& user() const { return params_.user; }
    const std::string& schema() const { return params_.schema; }  // upper case
    std::string dialect() const;

    // Outside every scope these end the session's transaction. Inside a scope a commit is left
    // to the outermost scope (so nothing of an enclosing operation is committed half-done), and
    // a rollback undoes the work of the innermost scope only; the scope stays open.
    void commit();
    void rollback();
    // Whether the connection has a transaction open (a change or a scope began one).
    bool inTransaction() const;
    // Transaction scopes open on this session; 0 outside every operation.
    int transactionDepth() const { return int(scopes_.size()); }
    // Read scopes (SharedRead) open on this session.
    int sharedReadDepth() const { return sharedReads_; }
    // Savepoint names are identifiers; a savepoint opens the transaction when none is open.
    void savepoint(std::string_view name);
    void rollbackToSavepoint(std::string_view name);
    void releaseSavepoint(std::string_view name);

    // Statements without macros. Each throws DatabaseError with the operation, the SQL text
    // and the binds in its detail (binds whose name mentions a password are masked).
    std::int64_t execute(const std::string& sql, const Binds& binds = {});
    RowCursor cursor(const std::string& sql, const Binds& binds = {});
    RowSet fetch(const std::string& sql, const Binds& binds = {});
    // Rows of a query text that comes from outside the system's code: exactly one statement
    // that only reads, and only through views. Throws DatabaseError 1031 for anything else.
    RowSet fetchViewRead(const std::string& sql, const Binds& binds = {});
    // First column of the first row; null when there is no row.
    core::Variant scalar(const std::string& sql, const Binds& binds = {});
    // The columns the statement would return, without running it.
    std::vector<Column> describe(const std::string& sql);
    // Several statements without binds (DDL scripts).
    void executeScript(const std::string& sql);

    // A list of keys (the marked rows' keys) bound as one value, at any count: every ":NAME" of
    // `sql`, written where a list of values stands ("V.ID IN (:KEYS)"), becomes the keys' row
    // source on this session's server, and `binds` gets the one value that carries them. The
    // keys are numbers or texts (nulls are left out; a date or bytes are refused with
    // core::InternalError); no key matches no row.
    //
    //   db::Binds binds{{"FROM", begin}};
    //   std::string sql = session.bindKeys("SELECT * FROM V_CARD V WHERE V.ID_CLIENT IN (:KEYS)"
    //                                      " AND V.ISSUED >= :FROM", "KEYS", clientKeys, binds);
    //   session.fetch(sql, binds);
    std::string bindKeys(std::string_view sql, std::string_view name,
                         const std::vector<core::Variant>& keys, Binds& binds) const;

    // Sees every database error of this session before it is thrown; may rewrite the message.
    void setErrorHook(std::function<void(ErrorReport&)> hook) { errorHook_ = std::move(hook); }
    // Builds the error of this session (through the hook) for a failure found by a caller.
    [[noreturn]] void raise(int code, std::string message, std::string operation,
                            std::string detail = {}) const;
    // Passes a driver error through the hook and adds the operation, SQL and binds.
    [[noreturn]] void rethrow(const DatabaseError& error, const std::string& operation,
                              const std::string& sql, const Binds& binds) const;

    // Per-session state of the server-side packages (switches, session context), by name.
    core::Variant stateValue(std::string_view key) const;
    void setStateValue(std::string_view key, core::Variant value);
    // Run once when the session disconnects (or is destroyed), newest first.
    void onDisconnect(std::function<void(Session&)> action);

    Connection& connection();

private:
    friend class Transaction;
    friend class SharedRead;
    struct Scope {
        std::string savepoint;
        bool ownsTransaction = false;
    };
    // Opens a scope and returns its depth (1 for the outermost).
    std::size_t openScope();
    void commitScope(std::size_t depth);
    void rollbackScope(std::size_t depth);

    std::unique_ptr<Statement> prepareBound(const std::string& sql, const Binds& binds,
                                            const std::string& operation, bool viewReadOnly = false);
    RowSet fetchRows(const std::string& sql, const Binds& binds, bool viewReadOnly);
    void requireConnected(const std::string& operation) const;
    void onSavepoint(std::string_view name, const char* operation,
                     void (Connection::*action)(const std::string&));

    ConnectParams params_;
    std::unique_ptr<Connection> connection_;
    std::function<void(ErrorReport&)> errorHook_;
    std::map<std::string, core::Variant> state_;
    std::vector<std::function<void(Session&)>> disconnectActions_;
    std::vector<Scope> scopes_;
    int sharedReads_ = 0;
};

// One unit of work on the shared session: begins a transaction, or, when one is already open
// (an enclosing operation, or work left pending outside every scope), becomes a savepoint of it.
// Its commit ends the transaction only when the scope began it, else keeps its work in the
// enclosing one; leaving the scope uncommitted (an exception) undoes its own work and nothing
// else. Scopes end in the reverse order of their opening.
//
//   db::Transaction t(session);    // throws DatabaseError when the session is not connected
//   session.execute(...);
//   t.commit();                    // throws DatabaseError; the scope then still rolls back
class DB_EXPORT Transaction {
public:
    explicit Transaction(Session& session);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    // Undoes the scope's work now; the scope is over.
    void rollback();
    // True when the scope is a savepoint of an enclosing transaction.
    bool isNested() const { return nested_; }

private:
    Session& session_;
    std::size_t depth_;
    bool nested_ = false;
    bool done_ = false;
};

// A piece of reading work (a report gathering its figures) whose statements outside a
// transaction may all see the database as at the first of them, read without the lock and the
// look at the log around each statement that the embedded database takes otherwise. The
// session's own changes and transactions are untouched: a change or a transaction scope ends
// the shared read before it starts, and the reads after its commit or rollback see the latest
// state again. Scopes nest; the outermost one's end ends the shared read. A disconnected
// session is left alone.
//
//   db::SharedRead read(session);
//   for (const auto& client : clients) session.fetch(...);   // one state of the database
class DB_EXPORT SharedRead {
public:
    explicit SharedRead(Session& session);
    ~SharedRead();
    SharedRead(const SharedRead&) = delete;
    SharedRead& operator=(const SharedRead&) = delete;

private:
    Session& session_;
    bool counted_ = false;
};

// A savepoint that is rolled back to at the end of its scope unless released: the changes
// made inside it are undone without touching the rest of the transaction.
class DB_EXPORT SavepointGuard {
public:
    SavepointGuard(Session& session, std::string name);
    ~SavepointGuard();
    SavepointGuard(const SavepointGuard&) = delete;
    SavepointGuard& operator=(const SavepointGuard&) = delete;
    void release();

private:
    Session& session_;
    std::string name_;
    bool done_ = false;
};

// Text of binds for an error detail; values of binds with a secret's name are masked.
DB_EXPORT std::string describeBinds(const Binds& binds);
// Whether a bind or parameter name names a secret (a password, PIN, CVV, key, hash, token ...).
DB_EXPORT bool isSecretName(std::string_view name);
// Whether a bind holds the value of a setting written by name that is a secret: PVALUE beside
// PNAME = 'E-MAIL&Wrd' (the parameter package's SET_PARAM); settingName is PNAME's value.
DB_EXPORT bool isSecretSettingValue(std::string_view bindName, std::string_view settingName);

}  // namespace db
