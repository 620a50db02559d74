/*
 * Carries SQL, transactions and named state over one database connection and reports database
 * errors in one form. Statements go through prepareBound(), which binds values and opens a
 * transaction before a change; DatabaseErrors caught here pass through rethrow() or straight to
 * raise(), which calls the error hook and throws. Transaction objects share the stack scopes_, one
 * savepoint per scope, and must end in reverse order of opening. disconnect() clears that stack,
 * the state and the count of shared reads, and the guards check for this when they end.
 */
#include "db/Session.h"

#include "core/Error.h"
#include "core/TextUtils.h"
#include "db/Macros.h"
#include "db/RoutineRegistry.h"
#include "db/SqlNames.h"

#include <cstdio>

namespace db {

bool isSecretName(std::string_view name) {
    // Parts of a name that mark a secret anywhere in it ("PPASSWORD", "SMTP_PSWRD", "NEWWRD",
    // "PAROL" is the transliterated word) and words that mark one only standing alone between
    // separators ("API_KEY", "E-MAIL&WRD") or, for PIN, at a word's start ("PINCODE", "PIN2"),
    // since as parts of longer words they are too common ("KEYBOARD", "SPINDLE").
    static constexpr std::string_view kAnywhere[] = {"PASS",  "PSW",        "PWD",     "SECRET",
                                                     "TOKEN", "CREDENTIAL", "WRD",     "PAROL",
                                                     "CVV",   "CODE_WORD",  "CODEWORD"};
    static constexpr std::string_view kWords[] = {"HASH", "KEY"};
    const std::string upper = core::upperCase(name);
    for (std::string_view part : kAnywhere)
        if (upper.find(part) != std::string::npos) return true;
    // Any byte outside A-Z and 0-9 ends a word. "API_KEY" splits into "API" and "KEY" and matches,
    // while "MONKEY" is one word and does not.
    const auto separator = [](char c) {
        return !((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    };
    std::size_t from = 0;
    while (from < upper.size()) {
        std::size_t to = from;
        while (to < upper.size() && !separator(upper[to])) ++to;
        const std::string_view word = std::string_view(upper).substr(from, to - from);
        if (word.starts_with("PIN")) return true;
        for (std::string_view secret : kWords)
            if (word == secret) return true;
        from = to + 1;
    }
    return false;
}

bool isSecretSettingValue(std::string_view bindName, std::string_view settingName) {
    // Masks by the setting's name when the bind's own name says nothing: bind "PVALUE" is secret
    // for setting "SMTP_PASSWORD", not for "LANGUAGE".
    return core::upperCase(bindName).ends_with("VALUE") && isSecretName(settingName);
}

std::string describeBinds(const Binds& binds) {
    std::string setting;
    // A pass of its own, because the value may stand before the PNAME that tells whether it is
    // secret.
    for (const auto& [name, value] : binds)
        if (core::sameText(name, "PNAME") && !value.isNull()) setting = value.toString();
    std::string out;
    for (const auto& [name, value] : binds) {
        if (!out.empty()) out += ", ";
        out += ":" + name + "=";
        // Tested before null, so a secret that is null also prints as *** and the text does not
        // tell whether it was set.
        if (isSecretName(name) || isSecretSettingValue(name, setting))
            out += "***";
        else if (value.isNull()) out += "NULL";
        else if (value.type() == core::VariantType::Bytes) out += "<" + std::to_string(value.bytes().size()) + " bytes>";
        else out += quoteLiteral(value.toString());
    }
    return out;
}

Session::Session() = default;

Session::~Session() {
    try {
        disconnect();
    } catch (...) {
        // A session going away cannot report; the connection closes and rolls back regardless.
    }
}

void Session::connect(const ConnectParams& params) {
    // The old connection goes first, so when the new one fails to open the session is left
    // disconnected.
    disconnect();
    ConnectParams wanted = params;
    wanted.schema = core::upperCase(params.schema);
    wanted.user = core::upperCase(core::trim(params.user));
    try {
        connection_ = openConnection(wanted);
    } catch (const DatabaseError& e) {
        raise(e.code(), e.userMessage(), "connect", e.detail());
    }
    // Set before the hooks run, since they receive this session and may use it.
    params_ = wanted;
    params_.password.clear();  // the session never keeps a password
    try {
        RoutineRegistry::global().runConnectHooks(*this);
    } catch (...) {
        // A session whose hooks did not all succeed is not left open half prepared; the hook's own
        // error goes on to the caller.
        disconnect();
        throw;
    }
}

std::string Session::schemaFile(const ConnectParams& params) {
    return schemaFileOf(params);
}

namespace {

// The schema work on an owner's connection, then what every schema needs and the commit.
void workOnSchema(Connection& connection, const std::function<void(Connection&)>& work) {
    // If the work throws, neither completeSchema() nor the commit is reached.
    work(connection);
    connection.completeSchema();
    if (connection.inTransaction()) connection.commit();
}

}  // namespace

void Session::createSchema(const ConnectParams& params,
                           const std::function<void(Connection&)>& build) {
    // The temporary that holds the connection lives until the end of this full expression, so it
    // outlasts the work and is gone when the call returns.
    workOnSchema(*createSchemaConnection(params), build);
}

void Session::changeSchema(const ConnectParams& params,
                           const std::function<void(Connection&)>& change) {
    workOnSchema(*openSchemaAsOwner(params), change);
}

void Session::disconnect() {
    if (!connection_) return;
    // Closing drops the open scopes with the transaction; their guards find nothing to undo.
    scopes_.clear();
    // Moved to a local list, so an action that calls disconnect() or onDisconnect() does not
    // disturb the loop.
    auto actions = std::move(disconnectActions_);
    disconnectActions_.clear();
    // Last registered runs first. The connection and the state are still there for the actions;
    // both go only after the loop.
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        try {
            (*it)(*this);
        } catch (...) {
            // Clean-up of a closing session is best effort.
        }
    }
    connection_.reset();
    state_.clear();
    // A SharedRead that outlives the connection sees 0 here and leaves a later connection alone.
    sharedReads_ = 0;
}

std::string Session::dialect() const { return connection_ ? connection_->dialect() : std::string(); }

// Puts a list of keys into a query as one bind and replaces the placeholder by a subquery that
// yields the keys. Keys 3, NULL, 7 for name "IDS" bind "[3,7]" with SELECT value FROM
// json_each(:IDS) on SQLite, and "{3,7}" with a BIGINT[] cast otherwise. An empty list binds "[]"
// or "{}" and yields no rows. The entry is added to `binds`, so the returned SQL has to run with
// that same list.
std::string Session::bindKeys(std::string_view sql, std::string_view name,
                              const std::vector<core::Variant>& keys, Binds& binds) const {
    requireConnected("bind keys");
    // SQLite reads the keys as a JSON array, PostgreSQL as an array literal of one type.
    const bool sqlite = dialect() == "sqlite";
    bool texts = false;
    bool whole = true;
    std::string list;
    for (const core::Variant& key : keys) {
        // In SQL a null equals nothing, and a single null in a NOT IN list would keep every row
        // out.
        if (key.isNull()) continue;
        std::string item;
        switch (key.type()) {
            case core::VariantType::Integer:
                item = std::to_string(key.toInt64());
                break;
            case core::VariantType::Boolean:
                item = key.toBool() ? "1" : "0";
                break;
            case core::VariantType::Float:
            case core::VariantType::Currency: {
                char number[32];
                // 17 significant digits are enough to read the same double back, and the longest
                // such text fits in the 32 characters.
                std::snprintf(number, sizeof number, "%.17g", key.toDouble());
                item = number;
                whole = false;
                break;
            }
            case core::VariantType::Text:
                texts = true;
                item = "\"";
                for (char c : key.toString()) {
                    // JSON and PostgreSQL array literals both escape a quote and a backslash
                    // inside a quoted item with a backslash.
                    if (c == '"' || c == '\\') item += '\\';
                    if (sqlite && static_cast<unsigned char>(c) < 0x20) {
                        char escaped[8];
                        std::snprintf(escaped, sizeof escaped, "u%04x", unsigned(c));
                        item += std::string("\\") + escaped;
                        continue;
                    }
                    item += c;
                }
                item += '"';
                break;
            default:
                throw core::InternalError(
                    "Session.bindKeys",
                    std::string("a key list holds a ") + core::Variant::typeName(key.type()));
        }
        list += (list.empty() ? "" : ",") + item;
    }
    const std::string bind = ":" + std::string(name);
    std::string source;
    if (sqlite) {
        source = "SELECT value FROM json_each(" + bind + ")";
        list = "[" + list + "]";
    } else {
        // One text key makes the whole array TEXT, since every element must fit the type: 5 and
        // "A7" give {5,"A7"} as TEXT[]. Without texts a single fraction turns BIGINT into NUMERIC.
        const char* type = texts ? "TEXT" : whole ? "BIGINT" : "NUMERIC";
        source = "SELECT unnest(CAST(" + bind + " AS " + type + "[]))";
        list = "{" + list + "}";
    }
    binds.emplace_back(std::string(name), core::Variant(std::move(list)));
    return replaceBind(sql, name, source);
}

void Session::requireConnected(const std::string& operation) const {
    if (!connection_) raise(ora::kNotConnected, "Not connected to the database", operation);
}

Connection& Session::connection() {
    requireConnected("connection");
    return *connection_;
}

void Session::commit() {
    requireConnected("commit");
    // Inside a scope this does nothing: the work belongs to the open Transaction, and a commit
    // here would end the transaction under its savepoints.
    if (!scopes_.empty() || !connection_->inTransaction()) return;
    try {
        connection_->commit();
    } catch (const DatabaseError& e) {
        rethrow(e, "commit", {}, {});
    }
}

void Session::rollback() {
    requireConnected("rollback");
    if (!connection_->inTransaction()) return;
    try {
        // Undoes only the work since the innermost scope opened. The scope stays on the stack, so
        // its Transaction can still commit or roll back.
        if (!scopes_.empty()) return connection_->rollbackTo(scopes_.back().savepoint);
        connection_->rollback();
    } catch (const DatabaseError& e) {
        rethrow(e, "rollback", {}, {});
    }
}

bool Session::inTransaction() const { return connection_ && connection_->inTransaction(); }

void Session::savepoint(std::string_view name) {
    requireConnected("savepoint");
    if (!isIdentifier(name)) raise(ora::kGeneric, "Invalid savepoint name", "savepoint");
    try {
        // A savepoint needs a transaction around it: PostgreSQL refuses one outside, and in SQLite
        // it would start its own transaction, which the release commits.
        if (!connection_->inTransaction()) connection_->begin();
        connection_->savepoint(std::string(name));
    } catch (const DatabaseError& e) {
        rethrow(e, "savepoint " + std::string(name), {}, {});
    }
}

void Session::rollbackToSavepoint(std::string_view name) {
    onSavepoint(name, "rollback to savepoint", &Connection::rollbackTo);
}

void Session::releaseSavepoint(std::string_view name) {
    onSavepoint(name, "release savepoint", &Connection::release);
}

// Common path of rolling back to and releasing a savepoint; `action` is the Connection method to
// call. Any DatabaseError from it is reported under code 1086, with the database's own message
// kept in the detail.
void Session::onSavepoint(std::string_view name, const char* operation,
                          void (Connection::*action)(const std::string&)) {
    requireConnected(operation);
    if (!isIdentifier(name)) raise(ora::kGeneric, "Invalid savepoint name", operation);
    try {
        ((*connection_).*action)(std::string(name));
    } catch (const DatabaseError& e) {
        // Oracle's text for a savepoint that was never set or is gone.
        raise(1086, "Savepoint \"" + std::string(name) + "\" never established in this session",
              operation, e.userMessage());
    }
}

// Prepares a statement and gives its placeholders their values. A placeholder without an entry in
// `binds` is left unbound, and entries that match no placeholder are ignored.
std::unique_ptr<Statement> Session::prepareBound(const std::string& sql, const Binds& binds,
                                                 const std::string& operation, bool viewReadOnly) {
    requireConnected(operation);
    try {
        auto statement = viewReadOnly ? connection_->prepareViewRead(sql) : connection_->prepare(sql);
        std::size_t positional = 0;
        for (int i = 0, n = statement->bindCount(); i < n; ++i) {
            std::string name = statement->bindName(i);
            const core::Variant* value = nullptr;
            if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) {
                // Only entries without a name count as positional. With the entries ""=5, PID=7,
                // ""=9 the second positional placeholder gets 9, because PID does not advance
                // `seen`.
                for (std::size_t k = 0, seen = 0; k < binds.size(); ++k)
                    if (binds[k].first.empty() && seen++ == positional) {
                        value = &binds[k].second;
                        break;
                    }
                ++positional;
            } else {
                // Names match ignoring case, and the first entry wins when a name occurs twice.
                for (const auto& [bindName, bindValue] : binds)
                    if (core::sameText(bindName, name)) {
                        value = &bindValue;
                        break;
                    }
            }
            if (value) statement->bind(i, *value);
        }
        // A change opens the transaction; reads outside one see the latest commits.
        if (!statement->isReadOnly() && !connection_->inTransaction()) connection_->begin();
        return statement;
    } catch (const DatabaseError& e) {
        rethrow(e, operation, sql, binds);
    }
}

std::int64_t Session::execute(const std::string& sql, const Binds& binds) {
    auto statement = prepareBound(sql, binds, "execute");
    try {
        // The statement has to run to its end before changes() is read; rows it returns on the way
        // are dropped.
        while (statement->step()) {
        }
        return statement->changes();
    } catch (const DatabaseError& e) {
        rethrow(e, "execute", sql, binds);
    }
}

// The try covers opening only. Errors while the caller reads rows come from RowCursor::next(),
// which adds the context given here, and do not pass through rethrow() or the error hook.
RowCursor Session::cursor(const std::string& sql, const Binds& binds) {
    auto statement = prepareBound(sql, binds, "open cursor");
    try {
        // A server may run the statement when its columns are asked for.
        return RowCursor(std::move(statement), "open cursor: " + sql);
    } catch (const DatabaseError& e) {
        rethrow(e, "open cursor", sql, binds);
    }
}

RowSet Session::fetch(const std::string& sql, const Binds& binds) { return fetchRows(sql, binds, false); }

RowSet Session::fetchViewRead(const std::string& sql, const Binds& binds) {
    return fetchRows(sql, binds, true);
}

RowSet Session::fetchRows(const std::string& sql, const Binds& binds, bool viewReadOnly) {
    auto statement = prepareBound(sql, binds, "fetch", viewReadOnly);
    try {
        RowCursor cursor(std::move(statement), "fetch");
        return cursor.fetchAll();
    } catch (const DatabaseError& e) {
        rethrow(e, "fetch", sql, binds);
    }
}

core::Variant Session::scalar(const std::string& sql, const Binds& binds) {
    auto statement = prepareBound(sql, binds, "select");
    try {
        RowCursor cursor(std::move(statement), "select");
        // No row gives a null Variant, the same as a null in the first column, so a caller cannot
        // tell the two apart. Further rows are not read.
        if (!cursor.next() || cursor.columns().empty()) return {};
        return cursor.value(0);
    } catch (const DatabaseError& e) {
        rethrow(e, "select", sql, binds);
    }
}

std::vector<Column> Session::describe(const std::string& sql) {
    requireConnected("describe");
    try {
        return connection_->describe(sql);
    } catch (const DatabaseError& e) {
        rethrow(e, "describe", sql, {});
    }
}

void Session::executeScript(const std::string& sql) {
    requireConnected("script");
    try {
        connection_->executeScript(sql);
    } catch (const DatabaseError& e) {
        // No SQL is passed on, so the error does not repeat the script's text.
        rethrow(e, "script", {}, {});
    }
}

// Always throws, which the functions returning a value rely on: they end in a catch block without
// a return. The hook is given code, message and operation but not the detail, which goes only into
// the exception.
void Session::raise(int code, std::string message, std::string operation, std::string detail) const {
    ErrorReport report{code, std::move(message), operation};
    if (errorHook_) errorHook_(report);
    std::string full = operation;
    if (!detail.empty()) full += ": " + detail;
    // Reads the message from the report because the argument was moved into it.
    throw DatabaseError(report.code, report.message, full);
}

void Session::rethrow(const DatabaseError& error, const std::string& operation,
                      const std::string& sql, const Binds& binds) const {
    std::string detail = error.detail();
    // Builds the detail in lines: the database's own text, then "SQL: ...", then "Binds: ..." with
    // secrets masked by describeBinds().
    if (!sql.empty()) detail += (detail.empty() ? "" : "\n") + std::string("SQL: ") + sql;
    if (!binds.empty()) detail += "\nBinds: " + describeBinds(binds);
    raise(error.code(), error.userMessage(), operation, detail);
}

core::Variant Session::stateValue(std::string_view key) const {
    auto it = state_.find(core::upperCase(key));
    return it == state_.end() ? core::Variant() : it->second;
}

void Session::setStateValue(std::string_view key, core::Variant value) {
    const std::string name = core::upperCase(key);
    // The connection comes first: if it throws, state_ keeps its old value. `value` is also still
    // needed here, before the move below empties it.
    if (connection_) connection_->setContextValue(name, value);
    state_[name] = std::move(value);
}

void Session::onDisconnect(std::function<void(Session&)> action) {
    disconnectActions_.push_back(std::move(action));
}

// Opens a scope and returns its depth, the token with which commitScope() and rollbackScope()
// recognise it. The first scope is TESS$TX1 at depth 1, one inside it TESS$TX2 at depth 2. A scope
// that finds a transaction open, even one begun by a plain execute(), does not own it: its commit
// only releases the savepoint, and the changes wait for whoever ends that transaction.
std::size_t Session::openScope() {
    requireConnected("begin");
    Scope scope{"TESS$TX" + std::to_string(scopes_.size() + 1), false};
    try {
        if (!connection_->inTransaction()) {
            connection_->begin();
            scope.ownsTransaction = true;
        }
        connection_->savepoint(scope.savepoint);
    } catch (const DatabaseError& e) {
        // begin() worked but the savepoint did not: the new transaction is ended here, as no scope
        // was pushed that could end it later.
        if (scope.ownsTransaction && connection_->inTransaction()) connection_->rollback();
        rethrow(e, "begin", {}, {});
    }
    scopes_.push_back(std::move(scope));
    return scopes_.size();
}

void Session::commitScope(std::size_t depth) {
    requireConnected("commit");
    if (depth != scopes_.size())
        raise(ora::kGeneric, "Transaction scopes must end in the reverse order of their opening",
              "commit");
    const Scope& scope = scopes_.back();
    // A transaction that ended under the scope (the database rolled it back after a failure)
    // took the scope's work with it: that is not a commit.
    if (!connection_->inTransaction())
        raise(ora::kGeneric, "The transaction ended before its work was committed", "commit");
    try {
        connection_->release(scope.savepoint);
        if (scope.ownsTransaction) connection_->commit();
    } catch (const DatabaseError& e) {
        rethrow(e, "commit", {}, {});
    }
    // Popped only after success. When the release or the commit throws, the scope stays on the
    // stack and the destructor of its Transaction still finds it to roll back.
    scopes_.pop_back();
}

void Session::rollbackScope(std::size_t depth) {
    // A scope that is gone (the session disconnected) has nothing left to undo.
    if (!connection_ || depth != scopes_.size()) return;
    // Taken off the stack before the database is touched, so a failing rollback cannot leave a
    // dead scope that blocks the outer ones by its depth.
    Scope scope = std::move(scopes_.back());
    scopes_.pop_back();
    if (!connection_->inTransaction()) return;
    try {
        if (scope.ownsTransaction) {
            connection_->rollback();
        } else {
            connection_->rollbackTo(scope.savepoint);
            // Rolling back to a savepoint leaves the savepoint itself in place, so it is released
            // as well; the outer transaction goes on.
            connection_->release(scope.savepoint);
        }
    } catch (const DatabaseError& e) {
        rethrow(e, "rollback", {}, {});
    }
}

// nested_ looks at the scope that openScope() has just pushed, so depth_ must be initialised
// first, which the order of the members in the class decides.
Transaction::Transaction(Session& session)
    : session_(session), depth_(session.openScope()),
      nested_(!session.scopes_.back().ownsTransaction) {}

Transaction::~Transaction() {
    if (done_) return;
    try {
        session_.rollbackScope(depth_);
    } catch (...) {
        // Rolling back in a destructor cannot report; an error of the database has ended the
        // transaction already.
    }
}

void Transaction::commit() {
    if (done_) return;
    session_.commitScope(depth_);
    // Set after the commit: if that throws, the destructor still rolls back.
    done_ = true;
}

void Transaction::rollback() {
    if (done_) return;
    // Set before the rollback, so the destructor does not try a failed one again.
    done_ = true;
    session_.rollbackScope(depth_);
}

SharedRead::SharedRead(Session& session) : session_(session) {
    if (!session_.connection_) return;
    counted_ = true;
    // Shared reads are counted: the first one starts sharing on the connection, later ones only
    // raise the count, and the destructor that brings it back to 0 ends it.
    if (session_.sharedReads_++ == 0) session_.connection_->shareReads(true);
}

SharedRead::~SharedRead() {
    // A session that disconnected meanwhile dropped its reads with the connection.
    if (!counted_ || !session_.connection_ || session_.sharedReads_ == 0) return;
    if (--session_.sharedReads_ > 0) return;
    try {
        session_.connection_->shareReads(false);
    } catch (...) {
        // Ending a read changes nothing; a connection that cannot end it ends it when it closes.
    }
}

SavepointGuard::SavepointGuard(Session& session, std::string name)
    : session_(session), name_(std::move(name)) {
    // If this throws, the object was never built and its destructor does not run, so nothing is
    // undone that was not set.
    session_.savepoint(name_);
}

SavepointGuard::~SavepointGuard() {
    if (done_) return;
    try {
        // Without a release() before it, the guard undoes the work since its savepoint. It never
        // commits: a transaction that savepoint() had to open stays open afterwards.
        session_.rollbackToSavepoint(name_);
        session_.releaseSavepoint(name_);
    } catch (...) {
        // The savepoint is gone with a rollback of the whole transaction: nothing to undo.
    }
}

void SavepointGuard::release() {
    session_.releaseSavepoint(name_);
    // Reached only when the release succeeded; otherwise the destructor still rolls back to the
    // savepoint.
    done_ = true;
}

}  // namespace db
