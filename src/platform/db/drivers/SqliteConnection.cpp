#include "drivers/SqliteConnection.h"

#include "drivers/SqliteMemory.h"

#include "core/TextUtils.h"
#include "db/DatabaseError.h"
#include "db/PasswordHash.h"
#include "db/RowSet.h"
#include "db/SqlNames.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <list>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

namespace db::drivers {
namespace {

namespace fs = std::filesystem;

int oracleNumber(int sqliteCode, std::string_view message) {
    switch (sqliteCode & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return ora::kDamagedDatabase;
    case SQLITE_CANTOPEN: return ora::kNoNetwork;
    case SQLITE_CONSTRAINT:
        if (sqliteCode == SQLITE_CONSTRAINT_UNIQUE || sqliteCode == SQLITE_CONSTRAINT_PRIMARYKEY)
            return ora::kUniqueViolation;
        return 2290;  // check constraint violated
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ora::kResourceBusy;
    default: break;
    }
    if (message.starts_with("no such table") || message.starts_with("no such view"))
        return ora::kUnknownObject;
    if (message.starts_with("no such column") || message.starts_with("no such function"))
        return 904;  // invalid identifier
    return ora::kGeneric;
}

[[noreturn]] void fail(sqlite3* db, int code, const std::string& what) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    int extended = db ? sqlite3_extended_errcode(db) : code;
    int number = oracleNumber(extended, message);
    if (number == ora::kDamagedDatabase)
        message = "The database file is damaged or is not a database (" + message + ")";
    else if (number == ora::kResourceBusy)
        message = "Resource busy: another session is changing the same data; try again later";
    throw DatabaseError(number, message, what);
}

core::Variant readValue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return core::Variant(std::int64_t(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return core::Variant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return core::Variant(std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                         std::size_t(sqlite3_value_bytes(v))));
    case SQLITE_BLOB: {
        auto* p = static_cast<const std::uint8_t*>(sqlite3_value_blob(v));
        return core::Variant(core::Bytes(p, p + sqlite3_value_bytes(v)));
    }
    default: return core::Variant();
    }
}

void setResult(sqlite3_context* ctx, const core::Variant& value) {
    switch (value.type()) {
    case core::VariantType::Null: sqlite3_result_null(ctx); break;
    case core::VariantType::Boolean: sqlite3_result_int(ctx, value.toBool() ? 1 : 0); break;
    case core::VariantType::Integer: sqlite3_result_int64(ctx, *value.get<std::int64_t>()); break;
    case core::VariantType::Float: sqlite3_result_double(ctx, *value.get<double>()); break;
    case core::VariantType::Currency:
        sqlite3_result_double(ctx, value.get<core::Currency>()->toDouble());
        break;
    case core::VariantType::DateTime: {
        std::string text = sqlDateTimeText(*value.get<core::DateTime>());
        sqlite3_result_text(ctx, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case core::VariantType::Bytes: {
        const auto& b = value.bytes();
        sqlite3_result_blob(ctx, b.data(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case core::VariantType::Text: {
        const std::string& s = *value.get<std::string>();
        // An empty text is NULL, as in the database the system was written against.
        if (s.empty()) sqlite3_result_null(ctx);
        else sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// The connection's prepared statements that are not in use, by their text: a statement the
// system runs again and again (a routine called per client, say) is parsed and planned once.
// Only statements of the system's own text are kept; those of outside text are prepared under
// the view-read rules each time.
class StatementCache {
public:
    static constexpr std::size_t kCapacity = 64;

    ~StatementCache() { clear(); }
    // An idle statement of the text, reset with its binds cleared; null when there is none.
    sqlite3_stmt* take(const std::string& sql) {
        for (auto it = idle_.begin(); it != idle_.end(); ++it)
            if (it->first == sql) {
                sqlite3_stmt* stmt = it->second;
                idle_.erase(it);
                return stmt;
            }
        return nullptr;
    }
    // Keeps a statement that is no longer used; the oldest one goes when the cache is full, and
    // after the connection closed every statement is finalized.
    void give(std::string sql, sqlite3_stmt* stmt) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (closed_) {
            sqlite3_finalize(stmt);
            return;
        }
        idle_.emplace_front(std::move(sql), stmt);
        if (idle_.size() > kCapacity) {
            sqlite3_finalize(idle_.back().second);
            idle_.pop_back();
        }
    }
    void close() {
        closed_ = true;
        clear();
    }

private:
    void clear() {
        for (auto& entry : idle_) sqlite3_finalize(entry.second);
        idle_.clear();
    }
    std::list<std::pair<std::string, sqlite3_stmt*>> idle_;  // the latest first
    bool closed_ = false;
};

// The connection's shared read (Connection::shareReads): while it is wanted, the first query run
// outside a transaction begins a read transaction that the later ones run in, so that SQLite
// takes its locks and reads the log's index once for all of them instead of around each one. A
// statement that is not a query (a change, a transaction's own statements) ends it first, as do
// begin() and a savepoint, so a change never runs in a read begun earlier.
class ReadSharing {
public:
    explicit ReadSharing(sqlite3* db) : db_(db) {}
    bool held() const { return held_; }
    void want(bool on) {
        wanted_ = on;
        if (!on) end();
    }
    // Before the first step of a statement.
    void beforeStep(sqlite3_stmt* stmt) {
        if (closed_) return;
        if (held_ && sqlite3_get_autocommit(db_)) held_ = false;  // SQLite ended it on an error
        if (!held_ && !wanted_) return;
        const bool query = sqlite3_stmt_readonly(stmt) && sqlite3_column_count(stmt) > 0;
        if (held_) {
            if (!query) end();
        } else if (query && sqlite3_get_autocommit(db_)) {
            exec("BEGIN");
            held_ = true;
        }
    }
    void end() {
        if (!held_) return;
        held_ = false;
        // Nothing was changed in it: a query that is still being read keeps its own read on.
        if (!closed_ && !sqlite3_get_autocommit(db_)) exec("COMMIT");
    }
    void close() {
        closed_ = true;
        held_ = wanted_ = false;
    }

private:
    void exec(const char* sql) {
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) fail(db_, rc, sql);
    }
    sqlite3* db_;
    bool wanted_ = false, held_ = false, closed_ = false;
};

class SqliteStatement final : public Statement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt, std::shared_ptr<ReadSharing> sharing)
        : db_(db), stmt_(stmt), sharing_(std::move(sharing)) {}
    // A statement that goes back to `cache` under `sql` when it is no longer used.
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt, std::shared_ptr<ReadSharing> sharing,
                    std::shared_ptr<StatementCache> cache, std::string sql)
        : db_(db),
          stmt_(stmt),
          sharing_(std::move(sharing)),
          cache_(std::move(cache)),
          sql_(std::move(sql)) {}
    ~SqliteStatement() override {
        if (cache_ && stmt_)
            cache_->give(std::move(sql_), stmt_);
        else
            sqlite3_finalize(stmt_);
    }

    int bindCount() const override { return sqlite3_bind_parameter_count(stmt_); }
    std::string bindName(int index) const override {
        const char* name = sqlite3_bind_parameter_name(stmt_, index + 1);
        if (!name || !*name) return {};
        return std::string(name + 1);
    }
    void bind(int index, const core::Variant& value) override {
        int i = index + 1, rc = SQLITE_OK;
        switch (value.type()) {
        case core::VariantType::Null: rc = sqlite3_bind_null(stmt_, i); break;
        case core::VariantType::Boolean: rc = sqlite3_bind_int(stmt_, i, value.toBool()); break;
        case core::VariantType::Integer:
            rc = sqlite3_bind_int64(stmt_, i, *value.get<std::int64_t>());
            break;
        case core::VariantType::Float: rc = sqlite3_bind_double(stmt_, i, *value.get<double>()); break;
        case core::VariantType::Currency:
            rc = sqlite3_bind_double(stmt_, i, value.get<core::Currency>()->toDouble());
            break;
        case core::VariantType::DateTime: {
            std::string text = sqlDateTimeText(*value.get<core::DateTime>());
            rc = sqlite3_bind_text(stmt_, i, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case core::VariantType::Bytes: {
            const auto& b = value.bytes();
            rc = b.empty() ? sqlite3_bind_zeroblob(stmt_, i, 0)
                           : sqlite3_bind_blob(stmt_, i, b.data(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case core::VariantType::Text: {
            const std::string& s = *value.get<std::string>();
            rc = s.empty() ? sqlite3_bind_null(stmt_, i)
                           : sqlite3_bind_text(stmt_, i, s.data(), int(s.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK) fail(db_, rc, "bind");
    }
    bool step() override {
        if (buffered_ != kNone) return std::exchange(buffered_, kNone) == kRow;
        if (!ran_ && sharing_) sharing_->beforeStep(stmt_);
        ran_ = true;
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) {
            changes_ = sqlite3_changes64(db_);
            return false;
        }
        sqlite3_reset(stmt_);
        fail(db_, rc, "step");
    }
    void reset() override {
        ran_ = false;
        buffered_ = kNone;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    int columnCount() const override {
        runIfKept();
        return sqlite3_column_count(stmt_);
    }
    Column column(int index) const override {
        runIfKept();
        Column c;
        c.name = sqlite3_column_name(stmt_, index);
        if (const char* decl = sqlite3_column_decltype(stmt_, index)) parseDeclaredType(decl, c);
        return c;
    }
    core::Variant value(int index) const override {
        switch (sqlite3_column_type(stmt_, index)) {
        case SQLITE_INTEGER: return core::Variant(std::int64_t(sqlite3_column_int64(stmt_, index)));
        case SQLITE_FLOAT: return core::Variant(sqlite3_column_double(stmt_, index));
        case SQLITE_TEXT:
            return core::Variant(
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index)),
                            std::size_t(sqlite3_column_bytes(stmt_, index))));
        case SQLITE_BLOB: {
            auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, index));
            return core::Variant(core::Bytes(p, p + sqlite3_column_bytes(stmt_, index)));
        }
        default: return core::Variant();
        }
    }
    std::string_view text(int index) const override {
        // Asking a number for its text would turn the stored value into text.
        if (sqlite3_column_type(stmt_, index) != SQLITE_TEXT) return {};
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
        if (!p) return {};
        return std::string_view(p, std::size_t(sqlite3_column_bytes(stmt_, index)));
    }
    bool isReadOnly() const override { return sqlite3_stmt_readonly(stmt_) != 0; }
    std::int64_t changes() const override { return changes_; }
    // Hands the statement over to a new owner.
    sqlite3_stmt* release() { return std::exchange(stmt_, nullptr); }

private:
    // A kept statement may have been prepared before the schema changed; SQLite prepares it
    // again only when it runs, so its columns are asked for after its first step (as a server
    // may run a statement when its columns are asked for). The step's outcome is kept for the
    // caller's first step.
    void runIfKept() const {
        if (!cache_ || ran_) return;
        auto* self = const_cast<SqliteStatement*>(this);
        self->buffered_ = self->step() ? kRow : kDone;
    }
    enum Buffered { kNone, kRow, kDone };

    sqlite3* db_;
    sqlite3_stmt* stmt_;
    std::shared_ptr<ReadSharing> sharing_;
    std::shared_ptr<StatementCache> cache_;
    std::string sql_;
    std::int64_t changes_ = 0;
    bool ran_ = false;
    Buffered buffered_ = kNone;
};

// What a statement of outside text may do while it is prepared: select, call functions, and
// read columns of views (or tables only as a view reads them).
struct ViewReadRules {
    std::set<std::string> views;     // "SCHEMA.VIEW", upper case
    std::set<std::string> viaViews;  // tables a view of the statement reads, upper case
    std::string refused;             // what was refused first, for the message

    static int authorize(void* self, int action, const char* table, const char* column, const char* schema,
                         const char* inner) {
        auto* rules = static_cast<ViewReadRules*>(self);
        switch (action) {
        case SQLITE_SELECT:
        case SQLITE_FUNCTION:
        case SQLITE_RECURSIVE: return SQLITE_OK;
        case SQLITE_READ: {
            const std::string name = core::upperCase(table ? table : "");
            if (inner && *inner) {  // a view reading its own tables
                rules->viaViews.insert(name);
                return SQLITE_OK;
            }
            if (schema && rules->views.count(core::upperCase(schema) + "." + name))
                return SQLITE_OK;
            // A flattened view also reports its table once without a column or schema.
            if (column && !*column && !schema && rules->viaViews.count(name)) return SQLITE_OK;
            if (rules->refused.empty()) rules->refused = "reading " + name;
            return SQLITE_DENY;
        }
        default:
            if (rules->refused.empty()) rules->refused = "action " + std::to_string(action);
            return SQLITE_DENY;
        }
    }
};

class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    ~SqliteConnection() override {
        sharing_->close();
        cache_->close();
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }

    std::unique_ptr<Statement> prepare(const std::string& sql) override {
        if (sqlite3_stmt* stmt = cache_->take(sql))
            return std::make_unique<SqliteStatement>(db_, stmt, sharing_, cache_, sql);
        std::unique_ptr<Statement> fresh = prepareUncached(sql);
        auto* statement = static_cast<SqliteStatement*>(fresh.get());
        return std::make_unique<SqliteStatement>(db_, statement->release(), sharing_, cache_, sql);
    }
    // A statement of its own, never kept for another use.
    std::unique_ptr<Statement> prepareUncached(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &stmt, &tail);
        if (rc != SQLITE_OK) fail(db_, rc, "prepare");
        auto result = std::make_unique<SqliteStatement>(db_, stmt, sharing_);
        if (!stmt) throw DatabaseError(900, "The statement is empty", "prepare");
        for (; tail && *tail; ++tail)
            if (*tail != ';' && !std::isspace(static_cast<unsigned char>(*tail)))
                throw DatabaseError(933, "Only one statement may be run at a time", "prepare");
        return result;
    }
    std::vector<Column> describe(const std::string& sql) override {
        // Not kept: a kept statement runs when its columns are asked for.
        auto statement = prepareUncached(sql);
        std::vector<Column> columns;
        for (int i = 0, n = statement->columnCount(); i < n; ++i)
            columns.push_back(statement->column(i));
        return columns;
    }
    std::unique_ptr<Statement> prepareViewRead(const std::string& sql) override {
        ViewReadRules rules;
        {
            // Views of every attached schema, read before the authorizer is set.
            auto schemas = prepare("SELECT name FROM pragma_database_list");
            std::vector<std::string> names;
            while (schemas->step()) names.push_back(schemas->value(0).toString());
            for (const auto& name : names) {
                if (!isIdentifier(name)) continue;
                auto views = prepare("SELECT name FROM \"" + name + "\".sqlite_master WHERE type = 'view'");
                while (views->step())
                    rules.views.insert(core::upperCase(name + "." + views->value(0).toString()));
            }
        }
        sqlite3_set_authorizer(db_, &ViewReadRules::authorize, &rules);
        std::unique_ptr<Statement> statement;
        try {
            // Prepared under the rules, and never kept: a kept statement of the same text
            // prepared without them would skip the rules.
            statement = prepareUncached(sql);
        } catch (const DatabaseError& e) {
            sqlite3_set_authorizer(db_, nullptr, nullptr);
            if (rules.refused.empty()) throw;
            throw DatabaseError(ora::kInsufficientPrivileges, "Insufficient privileges: " + rules.refused,
                                "prepare");
        }
        sqlite3_set_authorizer(db_, nullptr, nullptr);
        if (!statement->isReadOnly())
            throw DatabaseError(ora::kInsufficientPrivileges, "Insufficient privileges: the statement changes data",
                                "prepare");
        return statement;
    }
    void executeScript(const std::string& sql) override {
        sharing_->end();
        char* error = nullptr;
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errstr(rc);
            sqlite3_free(error);
            throw DatabaseError(oracleNumber(sqlite3_extended_errcode(db_), message), message,
                                "script");
        }
    }
    void begin() override {
        sharing_->end();
        exec("BEGIN");
    }
    // Outside a transaction only the shared read is open, with nothing to commit or undo.
    void commit() override {
        if (sharing_->held()) return sharing_->end();
        exec("COMMIT");
    }
    void rollback() override {
        if (sharing_->held()) return sharing_->end();
        exec("ROLLBACK");
    }
    // Savepoints are set and released around every routine call and scope, so their
    // statements are kept like the system's others rather than parsed each time.
    void savepoint(const std::string& name) override {
        sharing_->end();
        execKept("SAVEPOINT " + name);
    }
    void rollbackTo(const std::string& name) override { execKept("ROLLBACK TO SAVEPOINT " + name); }
    void release(const std::string& name) override { execKept("RELEASE SAVEPOINT " + name); }
    bool inTransaction() const override {
        return sqlite3_get_autocommit(db_) == 0 && !sharing_->held();
    }
    void shareReads(bool on) override { sharing_->want(on); }

    bool registerFunction(const std::string& name, int argCount, bool deterministic,
                          HostFunction function) override {
        auto* holder = new HostFunction(std::move(function));
        int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | (deterministic ? SQLITE_DETERMINISTIC : 0);
        int rc = sqlite3_create_function_v2(
            db_, name.c_str(), argCount, flags, holder,
            [](sqlite3_context* ctx, int argc, sqlite3_value** argv) {
                auto* fn = static_cast<HostFunction*>(sqlite3_user_data(ctx));
                try {
                    // A function of a listed row runs once per row: its few arguments stay
                    // on the stack.
                    constexpr int kOnStack = 8;
                    if (argc <= kOnStack) {
                        core::Variant args[kOnStack];
                        for (int i = 0; i < argc; ++i) args[i] = readValue(argv[i]);
                        setResult(ctx,
                                  (*fn)(std::span<const core::Variant>(args, std::size_t(argc))));
                    } else {
                        std::vector<core::Variant> args;
                        args.reserve(std::size_t(argc));
                        for (int i = 0; i < argc; ++i) args.push_back(readValue(argv[i]));
                        setResult(ctx, (*fn)(args));
                    }
                } catch (const std::exception& e) {
                    sqlite3_result_error(ctx, e.what(), -1);
                }
            },
            nullptr, nullptr, [](void* p) { delete static_cast<HostFunction*>(p); });
        if (rc != SQLITE_OK) fail(db_, rc, "register function " + name);
        return true;
    }
    std::string dialect() const override { return "sqlite"; }

    void setAccount(const std::string& login, const std::string& password) override {
        auto st = prepare(
            "INSERT INTO DB_ACCOUNT (LOGIN, PASSWORD_HASH, LOCKED) VALUES (?1, ?2, 0) "
            "ON CONFLICT (LOGIN) DO UPDATE SET PASSWORD_HASH = excluded.PASSWORD_HASH");
        st->bind(0, core::Variant(core::upperCase(core::trim(login))));
        st->bind(1, core::Variant(PasswordHash::hash(password)));
        st->step();
    }
    void setAccountLocked(const std::string& login, bool locked) override {
        auto st = prepare("UPDATE DB_ACCOUNT SET LOCKED = ?1 WHERE LOGIN = ?2");
        st->bind(0, core::Variant(std::int64_t(locked ? 1 : 0)));
        st->bind(1, core::Variant(core::upperCase(core::trim(login))));
        st->step();
    }
    bool accountPasswordIs(const std::string& login, const std::string& password) override {
        auto st = prepare("SELECT PASSWORD_HASH FROM DB_ACCOUNT WHERE LOGIN = ?1");
        st->bind(0, core::Variant(core::upperCase(core::trim(login))));
        return st->step() && PasswordHash::verify(password, st->value(0).toString());
    }

    void exec(const std::string& sql) {
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) fail(db_, rc, sql);
    }
    sqlite3* handle() const { return db_; }

private:
    // One statement of the system's own text without binds or rows, kept for its next run.
    void execKept(const std::string& sql) {
        sqlite3_stmt* stmt = cache_->take(sql);
        if (!stmt) {
            const int rc = sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()),
                                              SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
            if (rc != SQLITE_OK) fail(db_, rc, sql);
        }
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return cache_->give(sql, stmt);
        // The failure's text is read before the statement goes.
        try {
            fail(db_, rc, sql);
        } catch (...) {
            sqlite3_finalize(stmt);
            throw;
        }
    }

    sqlite3* db_;
    std::shared_ptr<StatementCache> cache_ = std::make_shared<StatementCache>();
    std::shared_ptr<ReadSharing> sharing_ = std::make_shared<ReadSharing>(db_);
};

// A connection is used by one thread at a time (as its statement cache is), so SQLite does not
// lock it around each call: reading a cursor asks it for every value of every row.
constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;

std::string uriEscape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string sqliteSchemaFile(const std::string& server, const std::string& schema) {
    return (fs::path(server) / (core::upperCase(schema) + ".db")).string();
}

namespace {

// The file of a schema that must already exist on the server; `where` names the work in errors.
std::string existingSchemaFile(const ConnectParams& params, const std::string& where) {
    if (!isIdentifier(params.schema))
        throw DatabaseError(ora::kUnknownSchema,
                            "Schema name \"" + params.schema + "\" is not valid", where);
    const std::string schema = core::upperCase(params.schema);
    const std::string file = sqliteSchemaFile(params.server, schema);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        throw DatabaseError(
            ora::kUnknownSchema,
            "Schema \"" + schema + "\" does not exist on server \"" + params.server + "\"", where);
    return file;
}

}  // namespace

std::unique_ptr<Connection> openSqlite(const ConnectParams& params) {
    const std::string where = "connect to \"" + params.server + "\"";
    std::error_code ec;
    if (params.server.empty() || !fs::exists(params.server, ec))
        throw DatabaseError(ora::kServerNotFound,
                            "Server \"" + params.server + "\" is not found", where);
    if (!fs::is_directory(params.server, ec))
        throw DatabaseError(ora::kNoNetwork,
                            "Server \"" + params.server + "\" cannot be reached: not a folder",
                            where);
    const std::string schema = core::upperCase(params.schema);
    const std::string file = existingSchemaFile(params, where);

    useSqliteMemory();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, kOpenFlags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(raw);
        fail(nullptr, rc, where);
    }
    auto connection = std::make_unique<SqliteConnection>(raw);
    sqlite3_busy_timeout(raw, 5000);
    sqlite3_limit(raw, SQLITE_LIMIT_ATTACHED, 10);

    {
        auto attach = connection->prepare("ATTACH DATABASE ?1 AS \"" + schema + "\"");
        attach->bind(0, core::Variant("file:" + uriEscape(fs::absolute(file).string()) + "?mode=rw"));
        try {
            attach->step();
        } catch (DatabaseError& e) {
            throw DatabaseError(e.code() == ora::kDamagedDatabase ? e.code() : ora::kNoNetwork,
                                "Schema file \"" + file + "\" cannot be opened: " + e.userMessage(),
                                where);
        }
    }
    // A page cache of 16 MB (eight times SQLite's own) keeps the indexes' upper pages at hand;
    // a report reads the pages of its month's rows once, and 64 MB only held them (a fifth of a
    // 150,000-row report's peak, for no speed we could measure). The file is read, never
    // memory-mapped: a failed read of a mapped file (the server folder's network gone, the file
    // cut short) kills the process with SIGBUS where a read reports an error, and a map makes the
    // process's resident memory grow with the database's size.
    // A sort may hold as much in memory as that cache before it writes to temporary files: SQLite
    // sizes its sorter by the main database's cache, here the empty in-memory one (2 MB), so
    // that a month's lines sorted by a report went out to a file and back in 4 KB reads.
    try {
        connection->exec("PRAGMA \"" + schema + "\".cache_size = -16384");
        connection->exec("PRAGMA \"" + schema + "\".mmap_size = 0");
        connection->exec("PRAGMA main.cache_size = -16384");
    } catch (const DatabaseError&) {
        // Tuning only; a damaged file is told below.
    }
    // Reading the catalogue tells a damaged file before anything else touches it.
    std::unique_ptr<Statement> account;
    try {
        auto probe = connection->prepare("SELECT count(*) FROM \"" + schema + "\".sqlite_master");
        probe->step();
        account = connection->prepare("SELECT PASSWORD_HASH, LOCKED FROM \"" + schema +
                                      "\".DB_ACCOUNT WHERE LOGIN = ?1");
    } catch (const DatabaseError& e) {
        if (e.code() == ora::kDamagedDatabase)
            throw DatabaseError(e.code(), "Schema file \"" + file + "\" is damaged or is not a database",
                                where + ": " + e.userMessage());
        throw DatabaseError(ora::kDamagedDatabase,
                            "Schema file \"" + file + "\" is not a schema of this system",
                            where + ": " + e.userMessage());
    }
    const std::string login = core::upperCase(core::trim(params.user));
    account->bind(0, core::Variant(login));
    const bool known = account->step();
    const std::string stored = known ? account->value(0).toString() : std::string();
    const bool locked = known && !account->value(1).isNull() && account->value(1).toInt64() != 0;
    account->reset();
    // An unknown login costs the same hashing as a wrong password, so the time of the refusal
    // does not tell which logins exist.
    const bool valid = known ? PasswordHash::verify(params.password, stored)
                             : PasswordHash::verifyNobody(params.password);
    // The lock is told only to someone who knows the password, as the original server did.
    if (!valid) throw DatabaseError(ora::kWrongPassword, "Invalid user name or password", where);
    if (locked) throw DatabaseError(ora::kUserLocked, "The account is locked", where);
    if (PasswordHash::needsRehash(stored)) {
        // A hash of older, lighter work is replaced now that the password is known. Another
        // session's open transaction is not waited for: a later login upgrades it then.
        sqlite3_busy_timeout(raw, 0);
        try {
            auto upgrade = connection->prepare("UPDATE \"" + schema +
                                               "\".DB_ACCOUNT SET PASSWORD_HASH = ?1 WHERE LOGIN = ?2 "
                                               "AND PASSWORD_HASH = ?3");
            upgrade->bind(0, core::Variant(PasswordHash::hash(params.password)));
            upgrade->bind(1, core::Variant(login));
            upgrade->bind(2, core::Variant(stored));
            upgrade->step();
        } catch (const DatabaseError&) {
            // Busy or read-only: the old hash stays valid.
        }
        sqlite3_busy_timeout(raw, 5000);
    }
    return connection;
}

namespace {

// The schema file attached to a connection that has not logged in: "rwc" makes a new file,
// "rw" opens one that exists.
std::unique_ptr<SqliteConnection> attachAsOwner(const std::string& file, const std::string& schema,
                                                const char* mode, const std::string& where) {
    useSqliteMemory();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, kOpenFlags | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(raw);
        fail(nullptr, rc, where);
    }
    auto connection = std::make_unique<SqliteConnection>(raw);
    sqlite3_busy_timeout(raw, 5000);
    auto attach = connection->prepare("ATTACH DATABASE ?1 AS \"" + schema + "\"");
    attach->bind(0,
                 core::Variant("file:" + uriEscape(fs::absolute(file).string()) + "?mode=" + mode));
    attach->step();
    return connection;
}

}  // namespace

std::unique_ptr<Connection> createSqlite(const ConnectParams& params) {
    const std::string where = "create schema on \"" + params.server + "\"";
    std::error_code ec;
    if (!isIdentifier(params.schema))
        throw DatabaseError(ora::kUnknownSchema, "Schema name \"" + params.schema + "\" is not valid",
                            where);
    fs::create_directories(params.server, ec);
    if (!fs::is_directory(params.server, ec))
        throw DatabaseError(ora::kNoNetwork, "Server folder \"" + params.server + "\" cannot be made",
                            where);
    const std::string schema = core::upperCase(params.schema);
    const std::string file = sqliteSchemaFile(params.server, schema);
    // The schema file holds password hashes and the cards' codes: only its owner reads the
    // folder and the file, whatever the umask (the journal files take the file's mode). A
    // folder of another owner keeps its mode.
    fs::permissions(params.server, fs::perms::owner_all, fs::perm_options::replace, ec);
    const int made = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (made < 0) {
        if (errno == EEXIST)
            throw DatabaseError(
                955, "Schema \"" + schema + "\" already exists on server \"" + params.server + "\"",
                where);
        throw DatabaseError(ora::kNoNetwork, "Schema file \"" + file + "\" cannot be made", where);
    }
    ::close(made);
    auto connection = attachAsOwner(file, schema, "rwc", where);
    // Readers and one writer at a time, across processes.
    connection->exec("PRAGMA \"" + schema + "\".journal_mode = WAL");
    return connection;
}

std::unique_ptr<Connection> openSqliteAsOwner(const ConnectParams& params) {
    const std::string where = "change schema on \"" + params.server + "\"";
    const std::string schema = core::upperCase(params.schema);
    const std::string file = existingSchemaFile(params, where);
    return attachAsOwner(file, schema, "rw", where);
}

}  // namespace db::drivers
