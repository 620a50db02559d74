/*
 * Implements the database layer's connection and statements on PostgreSQL through libpq. A
 * statement's text is translated to numbered binds, its values are kept as text or bytes, and the
 * first step sends it through PgConnection::run; the result is held in client memory and read row
 * by row. The connection collects BEGIN, savepoints and session values and sends them just before
 * the next work, so commit and rollback depend on what still waits. Server failures become
 * DatabaseError numbers. The functions at the end open or create a schema and find the prefix of
 * its group roles before they hand the connection out.
 */
#include "drivers/PgConnection.h"

#include "db/DatabaseError.h"
#include "db/RowSet.h"
#include "db/SqlNames.h"

#include "core/QuotedText.h"
#include "core/TextUtils.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>

namespace db::drivers {
namespace {

// Type numbers of the server's built-in types.
enum : Oid {
    // A result column of a type not listed here is described as ColumnType::Unknown, and value
    // returns the server's text for it.
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700
};

// The error numbers of the database the system was written against, by the server's
// SQLSTATE. The server's own text goes to the error's detail.
struct Situation {
    int number;
    const char* message;  // null: the server's own text is the message
};

Situation situationOf(std::string_view state) {
    // Tested before the class "23" below: a broken foreign key, 23503, matches just the class and
    // gives 2290.
    if (state == "23505") return {ora::kUniqueViolation, nullptr};
    if (state.starts_with("23")) return {2290, nullptr};  // other constraints, as on SQLite
    if (state == "42P01") return {ora::kUnknownObject, nullptr};
    if (state == "42703" || state == "42883") return {904, nullptr};  // invalid identifier
    if (state == "3F000") return {ora::kUnknownSchema, nullptr};
    if (state == "42501" || state == "25006")
        return {ora::kInsufficientPrivileges, "Insufficient privileges for this statement"};
    // A lock that was not granted in time, which the lock_timeout set in connectAs brings about
    // after five seconds, or a cancelled statement.
    if (state == "55P03" || state == "57014")
        return {ora::kResourceBusy,
                "Resource busy: another session is changing the same data; try again later"};
    if (state == "40001")
        return {8177,
                "The data was changed by another session at the same time; the operation was "
                "not completed, run it again"};
    if (state == "40P01")
        return {
            60,
            "Deadlock: two sessions wait for each other's data; the operation was not completed, "
            "run it again"};
    if (state == "42P06" || state == "42P07" || state == "42710")
        return {955, nullptr};  // name in use
    // Class 08 holds the connection failures. 57P01 is sent when the server ends the session, so
    // it is reported the same way.
    if (state.starts_with("08") || state == "57P01")
        return {ora::kNotConnected, "Not connected to the database"};
    if (state == "22012") return {1476, nullptr};   // divisor is equal to zero
    if (state == "22001") return {12899, nullptr};  // value too large for column
    if (state == "42601") return {900, nullptr};    // invalid SQL statement
    // The state of a RAISE EXCEPTION in a server function that names no other state; the
    // function's own text becomes the message.
    if (state == "P0001") return {ora::kGeneric, nullptr};
    return {ora::kGeneric, nullptr};
}

// Cuts the line breaks and blanks at the end, such as the newline that closes a libpq message; a
// message of several lines keeps them.
std::string firstLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Throws for a failed result, or for the connection itself when there is no result. State 40P01
// gives number 60 with the fixed text as message and "execute: " plus the server's text as detail.
// State 42P01 has no fixed text, so the server's text is the message and the detail is just the
// name of the work.
[[noreturn]] void failResult(const PGresult* result, PGconn* conn, const std::string& what) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string server = firstLine(result ? PQresultErrorMessage(result) : PQerrorMessage(conn));
    // A lost connection can leave an error without a state; without this line it would get the
    // generic number instead of kNotConnected.
    if (!state && PQstatus(conn) == CONNECTION_BAD) state = "08006";
    Situation s = situationOf(state ? state : "");
    if (!s.message) throw DatabaseError(s.number, server, what);
    throw DatabaseError(s.number, s.message, what + ": " + server);
}

// A refused connection told by the server's text (the server gives no SQLSTATE before login).
[[noreturn]] void failConnect(PGconn* conn, const std::string& where) {
    // The tests below look for parts of this message and the first match decides. What matches
    // none of them, a timeout for example, is reported as an unreachable server.
    const std::string server = firstLine(PQerrorMessage(conn));
    const std::string detail = where + ": " + server;
    auto has = [&](const char* text) { return server.find(text) != std::string::npos; };
    // With password authentication the server makes this check after it has accepted the password,
    // a fact that accountPasswordIs relies on.
    if (has("is not permitted to log in"))
        throw DatabaseError(ora::kUserLocked, "The account is locked", detail);
    // An unknown role gets the same number and message as a wrong password. The test for "role"
    // keeps it apart from the unknown database below, whose text also says "does not exist".
    if (has("password authentication failed") || has("no password supplied") ||
        (has("does not exist") && has("role")) || has("pg_hba.conf"))
        throw DatabaseError(ora::kWrongPassword, "Invalid user name or password", detail);
    if (has("database \"") && has("does not exist"))
        throw DatabaseError(ora::kServerNotFound, "The server has no such database", detail);
    if (has("could not translate host name") || has("invalid connection option") ||
        has("invalid URI") || has("missing \"=\""))
        throw DatabaseError(ora::kServerNotFound, "The server is not found", detail);
    throw DatabaseError(ora::kNoNetwork, "The server cannot be reached", detail);
}

// Lets a Result free its libpq memory when it goes out of scope, also when check or failResult
// throws in between.
struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// The statement text with its binds (":NAME", "?1", "?") turned into the server's "$n";
// quoted texts, quoted names, comments and "::" casts are left alone.
struct Translated {
    std::string sql;
    std::vector<std::string> names;  // one per "$n": the name, digits for "?n", "" for "?"
    bool extraStatement = false;     // text after a ";" other than blanks
};

// Copies the text in one pass and replaces the binds on the way. "A = :X AND B = :x AND C = :Y"
// becomes "A = $1 AND B = $1 AND C = $2", with the names X and Y: a repeated name keeps its first
// number, so its value is bound once.
Translated translate(std::string_view in) {
    Translated out;
    out.sql.reserve(in.size() + 8);
    // Keyed by the name in upper case, because bind names match ignoring case; names keeps the
    // spelling met first.
    std::map<std::string, int> byName;
    auto isIdentStart = [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
    };
    auto isIdentChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
    };
    int positional = 0;
    for (std::size_t i = 0; i < in.size();) {
        char c = in[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = core::closingQuote(in, i);
            // An unclosed quote takes the rest of the text. The index then lies past the end,
            // which ends the loop.
            const std::size_t j = close == std::string_view::npos ? in.size() : close;
            out.sql.append(in.substr(i, j + 1 - i));
            i = j + 1;
        } else if (c == '-' && i + 1 < in.size() && in[i + 1] == '-') {
            std::size_t j = in.find('\n', i);
            if (j == std::string_view::npos) j = in.size();
            out.sql.append(in.substr(i, j - i));
            i = j;
        } else if (c == '/' && i + 1 < in.size() && in[i + 1] == '*') {
            std::size_t j = in.find("*/", i + 2);
            j = j == std::string_view::npos ? in.size() : j + 2;
            out.sql.append(in.substr(i, j - i));
            i = j;
        } else if (c == ':' && i + 1 < in.size() && in[i + 1] == ':') {
            // Both colons are consumed together; otherwise the second one in "X::INT" would start
            // a bind named INT.
            out.sql += "::";
            i += 2;
        } else if (c == ':' && i + 1 < in.size() && isIdentStart(in[i + 1])) {
            std::size_t j = i + 1;
            while (j < in.size() && isIdentChar(in[j])) ++j;
            std::string name(in.substr(i + 1, j - i - 1));
            auto [it, added] = byName.emplace(core::upperCase(name), int(out.names.size()) + 1);
            if (added) out.names.push_back(name);
            out.sql += "$" + std::to_string(it->second);
            i = j;
        } else if (c == '?') {
            std::size_t j = i + 1;
            while (j < in.size() && std::isdigit(static_cast<unsigned char>(in[j]))) ++j;
            // A "?" followed by digits names its own number, while a plain "?" takes the next one
            // from the counter.
            int n = j > i + 1 ? std::atoi(std::string(in.substr(i + 1, j - i - 1)).c_str())
                              : ++positional;
            // When "?3" comes first, the names "1", "2" and "3" are added, so that names has an
            // entry for every "$n" up to 3 even if the text does not use the first two.
            while (int(out.names.size()) < n)
                out.names.push_back(j > i + 1 ? std::to_string(out.names.size() + 1)
                                              : std::string());
            out.sql += "$" + std::to_string(n);
            i = j;
        } else if (c == ';') {
            // The ";" is dropped together with the blanks and further ";" behind it, so "SELECT 1;
            // " passes as "SELECT 1". A comment behind it already counts as further text.
            std::size_t j = i + 1;
            while (j < in.size() &&
                   (in[j] == ';' || std::isspace(static_cast<unsigned char>(in[j]))))
                ++j;
            if (j < in.size()) out.extraStatement = true;
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

// The first word of a statement and whether it only reads.
bool onlyReads(std::string_view sql) {
    // Opening parentheses are skipped so that "(SELECT ...) UNION ..." is recognised. A text that
    // starts with a comment yields an empty word and therefore does not count as reading.
    std::size_t i = 0;
    while (i < sql.size() && (std::isspace(static_cast<unsigned char>(sql[i])) || sql[i] == '('))
        ++i;
    std::size_t j = i;
    while (j < sql.size() && std::isalpha(static_cast<unsigned char>(sql[j]))) ++j;
    const std::string word = core::upperCase(sql.substr(i, j - i));
    if (word != "SELECT" && word != "WITH" && word != "VALUES") return false;
    // The whole text is searched, since a WITH query can contain an INSERT, and a SELECT can lock
    // rows or draw from a sequence. Literals are searched as well, so a query holding the text
    // 'LAST UPDATE ' counts as writing.
    const std::string upper = core::upperCase(sql);
    for (const char* writes :
         {"FOR UPDATE", "FOR SHARE", "FOR NO KEY", "INSERT ", "UPDATE ", "DELETE ", "NEXTVAL"})
        if (upper.find(writes) != std::string::npos) return false;
    return true;
}

// Nothing is escaped here, so the name must not contain a double quote.
std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// "YYYY-MM-DD HH:MM:SS.SSS", the form the cursor reads, from the server's ISO output.
void storedDateText(std::string_view in, std::string& out) {
    // "2024-03-05" becomes "2024-03-05 00:00:00.000", and "2024-03-05 14:30:15.25+03" becomes
    // "2024-03-05 14:30:15.250": the zone is cut off, the time is not converted.
    out.assign(in);
    // The server's "infinity" and "-infinity" are no calendar dates and stay as they are.
    if (out.size() < 10 || !std::isdigit(static_cast<unsigned char>(out[0]))) return;
    if (out.size() == 10) out += " 00:00:00";
    // A zone ("+03") after the time is not part of the stored form.
    if (auto zone = out.find_first_of("+-", 19); out.size() > 19 && zone != std::string::npos)
        out.resize(zone);
    // The fraction is brought to exactly three digits: ".25" is padded to ".250" and ".123456" is
    // cut to ".123".
    if (out.size() == 19)
        out += ".000";
    else if (out.size() > 19 && out[19] == '.')
        out.resize(23, '0');
}

class PgConnection;

// One statement with its binds and, once it has run, its complete result. A set result_ means that
// it has run; reset clears it, so that the next step runs the statement again with new binds. It
// refers to its connection without owning it, so the connection must outlive it.
class PgStatement final : public Statement {
public:
    // text_ is declared before readOnly_ and so is initialised first; onlyReads therefore sees the
    // translated text and not the emptied argument. Binds start without a value, which is sent as
    // NULL.
    PgStatement(PgConnection& owner, Translated text, bool viewRead)
        : owner_(owner),
          text_(std::move(text)),
          viewRead_(viewRead),
          readOnly_(onlyReads(text_.sql)) {
        values_.resize(text_.names.size());
        types_.assign(text_.names.size(), 0);
        formats_.assign(text_.names.size(), 0);
    }

    int bindCount() const override { return int(text_.names.size()); }
    std::string bindName(int index) const override { return text_.names[std::size_t(index)]; }
    void bind(int index, const core::Variant& value) override;
    // row_ starts at -1, so the first call lands on row 0. When columnCount has already run the
    // statement, that result is used and nothing runs twice. An UPDATE without returned rows has
    // been run when this gives false.
    bool step() override {
        if (!result_) execute();
        return ++row_ < PQntuples(result_.get());
    }
    // Freeing the result also ends the texts that text handed out from it. The description is
    // kept, because it belongs to the statement's text, which does not change.
    void reset() override {
        result_.reset();
        row_ = -1;
        for (auto& v : values_) v.reset();
        types_.assign(types_.size(), 0);
        formats_.assign(formats_.size(), 0);
    }
    int columnCount() const override {
        // The columns come with the rows: a reading statement asked for its columns first runs
        // now (its binds are set by then), so that reading costs one trip to the server; any
        // other statement is only described.
        if (!result_ && readOnly_) const_cast<PgStatement*>(this)->execute();
        return PQnfields(described());
    }
    Column column(int index) const override;
    core::Variant value(int index) const override;
    std::string_view text(int index) const override;
    bool isReadOnly() const override { return readOnly_; }
    // libpq gives an empty count for a command that has none, such as CREATE TABLE; this and a
    // statement that has not run give 0.
    std::int64_t changes() const override {
        if (!result_) return 0;
        const char* n = PQcmdTuples(result_.get());
        return n && *n ? std::atoll(n) : 0;
    }

    // The columns from the server's description of the statement, without running it.
    std::vector<Column> describedColumns() const {
        // Asks described and not columnCount, which would run a reading statement.
        std::vector<Column> columns;
        for (int i = 0, n = PQnfields(described()); i < n; ++i) columns.push_back(column(i));
        return columns;
    }

private:
    void execute();
    const PGresult* described() const;

    PgConnection& owner_;
    Translated text_;
    bool viewRead_;
    bool readOnly_;
    // These three vectors have one entry per "$n". A missing value is NULL, type 0 leaves the type
    // to the server, and format 1 marks binary data where 0 marks text.
    std::vector<std::optional<std::string>> values_;
    std::vector<Oid> types_;
    std::vector<int> formats_;
    Result result_;
    // Filled when columns are asked for before the statement has run; mutable because the column
    // methods are const.
    mutable Result description_;
    int row_ = -1;
    // One rewritten date text per column. text returns views into these strings, so such a view
    // holds until a date in the same column is read again or the statement runs again.
    mutable std::vector<std::string> dates_;
};

// Owns the libpq connection. Transaction commands collect in waiting_, and exec, executeScript and
// run put them before their own command. New code that changes data must go through one of these
// or take the waiting commands itself, or its work would reach the server ahead of the BEGIN it
// belongs to.
class PgConnection final : public Connection {
public:
    PgConnection(PGconn* conn, ConnectParams params) : conn_(conn), params_(std::move(params)) {
        // Pasted into SQL without quotes, the upper-case name is folded to lower case by the
        // server, which is why the catalog queries compare with lower($1).
        schema_ = core::upperCase(params_.schema);
    }
    ~PgConnection() override { PQfinish(conn_); }

    std::unique_ptr<Statement> prepare(const std::string& sql) override { return make(sql, false); }
    std::unique_ptr<Statement> prepareViewRead(const std::string& sql) override {
        // The wording is checked before anything is sent; when the statement runs, run adds the
        // read-only transaction and the role that is limited to views.
        auto statement = make(sql, true);
        if (!statement->isReadOnly())
            throw DatabaseError(ora::kInsufficientPrivileges,
                                "Insufficient privileges: the statement changes data", "prepare");
        return statement;
    }
    std::vector<Column> describe(const std::string& sql) override;
    void executeScript(const std::string& sql) override {
        flushContext();
        // PQexec accepts several statements in one text, but no binds. No savepoint is set around
        // the script, so an error inside an open transaction puts the whole transaction into the
        // failed state that commit looks for.
        Result r(PQexec(conn_, (takeWaiting() + sql).c_str()));
        check(r.get(), "script");
    }
    // BEGIN and SAVEPOINT wait until something runs after them (takeWaiting), so that the
    // transaction of a window's action that runs nothing costs no trip to the server, and one
    // that runs something sends them with its first statement.
    void begin() override { waiting_.push_back("BEGIN"); }
    void commit() override {
        // Nothing ran since BEGIN: there is nothing to commit.
        if (beginWaits()) return waiting_.clear();
        // Savepoints that still wait are dropped, since nothing ran after them and COMMIT would
        // end them anyway.
        waiting_.clear();
        // A transaction that failed is rolled back by the server at COMMIT: that is no commit.
        if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
            exec("ROLLBACK");
            throw DatabaseError(ora::kGeneric, "The transaction failed and was rolled back",
                                "commit");
        }
        exec("COMMIT");
    }
    void rollback() override {
        if (beginWaits()) return waiting_.clear();
        waiting_.clear();
        exec("ROLLBACK");
        // The server takes back settings made inside the transaction, so the session's values must
        // be sent again before the next statement.
        contextDirty_ = !context_.empty();
    }
    void savepoint(const std::string& name) override { waiting_.push_back("SAVEPOINT " + name); }
    void rollbackTo(const std::string& name) override {
        // A savepoint that still waits has nothing after it to undo; the later ones go.
        auto waiting = waitingSavepoint(name);
        if (waiting != waiting_.end()) return void(waiting_.erase(waiting + 1, waiting_.end()));
        // exec sends the savepoints that still wait ahead of this command, which then removes them
        // again, so the server sees the calls in their order.
        exec("ROLLBACK TO SAVEPOINT " + name);
        contextDirty_ = !context_.empty();
    }
    void release(const std::string& name) override {
        // With BEGIN, A and B waiting, a release of A leaves BEGIN, and a rollback to A leaves
        // BEGIN and A. The server treats savepoints that it already has in the same way.
        auto waiting = waitingSavepoint(name);
        if (waiting != waiting_.end()) return void(waiting_.erase(waiting, waiting_.end()));
        exec("RELEASE SAVEPOINT " + name);
    }
    bool inTransaction() const override {
        // The caller has begun its transaction even if the server does not know of it yet. A
        // failed transaction counts as open below, because it still has to be ended.
        if (beginWaits()) return true;
        auto s = PQtransactionStatus(conn_);
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
    }
    // Nothing is registered: statements run in the server's process, which cannot call a function
    // of this one.
    bool registerFunction(const std::string&, int, bool, HostFunction) override { return false; }
    std::string dialect() const override { return "postgresql"; }

    void setAccount(const std::string& login, const std::string& password) override;
    std::string passwordVerifier(const std::string& login, const std::string& password) override;
    // NOLOGIN stops new logins, which failConnect then reports as a locked account; sessions that
    // are already connected go on.
    void setAccountLocked(const std::string& login, bool locked) override {
        exec("ALTER ROLE " + roleName(login) + (locked ? " NOLOGIN" : " LOGIN"));
    }
    bool accountPasswordIs(const std::string& login, const std::string& password) override;
    void completeSchema() override;
    void setContextValue(const std::string& key, const core::Variant& value) override {
        // A setting of the server holds text, so a null becomes the empty text and a date takes
        // the stored form instead of the one toString gives.
        std::string text = value.isNull() ? std::string() : value.toString();
        if (value.type() == core::VariantType::DateTime)
            text = sqlDateTimeText(*value.get<core::DateTime>());
        // The server requires a prefix with a dot for settings that it does not define itself.
        auto& slot = context_["tess." + core::upperCase(key)];
        if (slot == text) return;
        slot = std::move(text);
        contextDirty_ = true;
    }

    // Runs one statement. Inside a transaction it runs under a savepoint, so that a failing
    // statement undoes only itself (as the database the system was written against did) and
    // the transaction stays usable; outside text runs under the schema's view-reading role in a
    // read-only transaction or savepoint that is undone afterwards. One trip to the server.
    Result run(const std::string& sql, int count, const Oid* types, const char* const* values,
               const int* lengths, const int* formats, bool viewRead) {
        // Must come before the savepoint is set; a value sent after it would be lost when the
        // statement fails and is undone.
        flushContext();
        const bool inTx = beginWaits() || PQtransactionStatus(conn_) == PQTRANS_INTRANS;
        // The transaction commands that waited go first, in the same trip.
        std::vector<std::string> before = std::move(waiting_), after;
        // A moved-from vector has no guaranteed content, and a command left in it would be sent a
        // second time.
        waiting_.clear();
        // Outside a transaction a failing statement undoes itself, so it needs neither savepoint
        // nor pipeline.
        if (!inTx && !viewRead && before.empty()) {
            Result r(PQexecParams(conn_, sql.c_str(), count, types, values, lengths, formats, 0));
            check(r.get(), "execute");
            return r;
        }
        std::string undo;
        if (viewRead) {
            const std::string role = "SET LOCAL ROLE " + quoted(group("VIEWS"));
            if (inTx) {
                // SET LOCAL lasts until the transaction ends. Rolling back to the savepoint is
                // what returns the session to its own role and to writing, also after a successful
                // read.
                before.insert(before.end(), {"SAVEPOINT TESS$VIEW", role,
                                             "SET LOCAL transaction_read_only = on"});
                after = {"ROLLBACK TO SAVEPOINT TESS$VIEW", "RELEASE SAVEPOINT TESS$VIEW"};
                undo = "ROLLBACK TO SAVEPOINT TESS$VIEW; RELEASE SAVEPOINT TESS$VIEW";
            } else {
                // Ended by ROLLBACK also on success: a read has nothing to keep, and the role goes
                // with the transaction.
                before.insert(before.end(), {"BEGIN READ ONLY", role});
                after = {"ROLLBACK"};
                undo = "ROLLBACK";
            }
        } else {
            // Released after success, so that savepoints do not pile up over a long transaction.
            before.push_back("SAVEPOINT TESS$STMT");
            after = {"RELEASE SAVEPOINT TESS$STMT"};
            undo = "ROLLBACK TO SAVEPOINT TESS$STMT; RELEASE SAVEPOINT TESS$STMT";
        }
        // In pipeline mode the commands leave without waiting for answers. They are sent one by
        // one, because a query with parameters may hold just one statement.
        if (!PQenterPipelineMode(conn_)) failResult(nullptr, conn_, "execute");
        auto send = [&](const char* text, int n, const Oid* t, const char* const* v, const int* l,
                        const int* f) {
            if (!PQsendQueryParams(conn_, text, n, t, v, l, f, 0))
                failResult(nullptr, conn_, "execute");
        };
        for (const auto& b : before) send(b.c_str(), 0, nullptr, nullptr, nullptr, nullptr);
        send(sql.c_str(), count, types, values, lengths, formats);
        for (const auto& a : after) send(a.c_str(), 0, nullptr, nullptr, nullptr, nullptr);
        // Ends the batch. After an error the server skips the commands up to this mark, so the
        // closing commands in after did not run and undo has to do their work.
        PQpipelineSync(conn_);
        Result main, failure;
        const std::size_t total = before.size() + 1 + after.size();
        // For the first change after begin, before holds BEGIN and SAVEPOINT TESS$STMT and after
        // holds the RELEASE: four commands, with the statement's own result at i = 2. PQgetResult
        // returns null after the results of one command, which moves the loop on to the next.
        for (std::size_t i = 0; i < total; ++i) {
            while (PGresult* r = PQgetResult(conn_)) {
                Result held(r);
                auto status = PQresultStatus(r);
                // The first fatal error is the cause; the commands skipped after it report
                // PGRES_PIPELINE_ABORTED instead.
                if (status == PGRES_FATAL_ERROR && !failure)
                    failure = std::move(held);
                else if (i == before.size() && !main)
                    main = std::move(held);
            }
        }
        // The mark arrives as a result of its own and must be read before the connection can leave
        // pipeline mode.
        while (PGresult* r = PQgetResult(conn_)) {
            bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sync) break;
        }
        PQexitPipelineMode(conn_);
        if (failure) {
            // Sent after leaving the pipeline, where PQexec is not allowed. Its result is not
            // checked, so that the statement's own failure is the one thrown. In a transaction
            // this undoes the statement alone and the transaction stays open.
            Result cleanup(PQexec(conn_, undo.c_str()));
            failResult(failure.get(), conn_, "execute");
        }
        return main;
    }

    // Uses the unnamed prepared statement, which the next one replaces, so there is nothing to
    // release. The types given for the binds steer how the server resolves the columns.
    Result describe(const std::string& sql, int count, const Oid* types) {
        Result prepared(PQprepare(conn_, "", sql.c_str(), count, types));
        check(prepared.get(), "describe");
        Result r(PQdescribePrepared(conn_, ""));
        check(r.get(), "describe");
        return r;
    }

    std::string roleName(const std::string& login) const {
        // An accepted identifier contains no double quote, so quoted can enclose it unescaped. The
        // quotes keep the role's name in upper case on the server.
        const std::string upper = core::upperCase(core::trim(login));
        if (!isIdentifier(upper))
            throw DatabaseError(ora::kWrongPassword, "A login must be a plain name", "account");
        return quoted(upper);
    }
    PGconn* handle() const { return conn_; }
    const std::string& schema() const { return schema_; }
    // The installation's group roles carry its database and schema: "<prefix>$USERS", where the
    // schema's comment "roles <prefix>" names the prefix (the schema's name for a schema made
    // before installations had their own).
    std::string group(const std::string& kind) const {
        // The prefix "TESSARON5@demo" gives "TESSARON5@demo$USERS"; an empty prefix for the schema
        // TESSARON5 gives "TESSARON5$USERS". The "@" and the capitals are why callers put the name
        // in quotes.
        return (groupPrefix_.empty() ? schema_ : groupPrefix_) + "$" + kind;
    }
    void setGroupPrefix(std::string prefix) { groupPrefix_ = std::move(prefix); }

    void exec(const std::string& sql) {
        // The server stops at the first command of the text that fails, and PQexec returns the
        // last result it got, so this one check also covers the waiting commands.
        Result r(PQexec(conn_, (takeWaiting() + sql).c_str()));
        check(r.get(), sql);
    }
    void check(const PGresult* r, const std::string& what) {
        // A null result, as after a lost connection, counts as a failure. An empty query is
        // accepted, which lets a script without any command pass.
        auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY)
            return;
        failResult(r, conn_, what);
    }

private:
    std::unique_ptr<Statement> make(const std::string& sql, bool viewRead) {
        // One closing ";" has been removed by the translation, so what counts as extra is a
        // further statement or a comment behind it.
        Translated text = translate(sql);
        if (text.extraStatement)
            throw DatabaseError(933, "Only one statement may be run at a time", "prepare");
        if (core::trim(text.sql).empty())
            throw DatabaseError(900, "The statement is empty", "prepare");
        return std::make_unique<PgStatement>(*this, std::move(text), viewRead);
    }
    // The session's values that the schema's SQL functions read, set before the next statement.
    void flushContext() {
        if (!contextDirty_) return;
        contextDirty_ = false;
        // Two values give "SELECT set_config($1, $2, false), set_config($3, $4, false)": one trip
        // sets them together, with the keys and values as binds.
        std::string sql = "SELECT ";
        std::vector<const char*> values;
        int n = 0;
        for (const auto& [key, value] : context_) {
            if (n) sql += ", ";
            sql +=
                "set_config($" + std::to_string(n + 1) + ", $" + std::to_string(n + 2) + ", false)";
            // The pointers lead to the strings inside context_, which must stay unchanged until
            // the query has returned.
            values.push_back(key.c_str());
            values.push_back(value.c_str());
            n += 2;
        }
        // The "false" makes the settings last beyond the current transaction, provided that it is
        // not rolled back. This is sent without the waiting commands, so a BEGIN that still waits
        // is not started by it.
        Result r(PQexecParams(conn_, sql.c_str(), n, nullptr, values.data(), nullptr, nullptr, 0));
        check(r.get(), "session context");
    }

    // BEGIN is the first of its transaction's commands to be stored. Once it has been sent, later
    // savepoints can wait without it, and then libpq's transaction status decides.
    bool beginWaits() const { return !waiting_.empty() && waiting_.front() == "BEGIN"; }
    // The newest waiting savepoint of that name (a name set again hides the older one), or end.
    std::vector<std::string>::iterator waitingSavepoint(const std::string& name) {
        // With SAVEPOINT A, B and A waiting, a search for A finds the last one. base() of a
        // reverse iterator points one element further, hence the step back.
        auto newest = std::find(waiting_.rbegin(), waiting_.rend(), "SAVEPOINT " + name);
        return newest == waiting_.rend() ? waiting_.end() : std::prev(newest.base());
    }
    // The waiting transaction commands, as the start of a simple query that sends them.
    std::string takeWaiting() {
        std::string text;
        for (const auto& command : waiting_) text += command + "; ";
        waiting_.clear();
        return text;
    }

    PGconn* conn_;
    ConnectParams params_;
    std::vector<std::string> waiting_;  // BEGIN and SAVEPOINTs not sent yet, in order
    std::string schema_;
    std::string groupPrefix_;
    std::map<std::string, std::string> context_;
    bool contextDirty_ = false;
};

// Turns the value into the form that is sent and chooses its server type. Index is zero-based, so
// index 0 belongs to "$1".
void PgStatement::bind(int index, const core::Variant& value) {
    const auto i = std::size_t(index);
    formats_[i] = 0;
    char buffer[64];
    // to_chars writes the shortest text that reads back as the same number: 0.1 goes out as "0.1"
    // and is a decimal number for the server, without binary rounding. NaN and the infinities are
    // sent as float8 under the server's names for them.
    auto number = [&](double d) {
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
        values_[i] = std::string(buffer, end);
        types_[i] = std::isfinite(d) ? Oid(kNumeric) : Oid(kFloat8);
        if (!std::isfinite(d))
            values_[i] = std::isnan(d) ? "NaN" : (d > 0 ? "Infinity" : "-Infinity");
    };
    switch (value.type()) {
        case core::VariantType::Null:
            values_[i].reset();
            types_[i] = 0;
            break;
        case core::VariantType::Boolean:
            // Sent as the number 1 or 0, matching value, which returns a server boolean as an
            // integer.
            values_[i] = value.toBool() ? "1" : "0";
            types_[i] = kInt8;
            break;
        case core::VariantType::Integer:
            values_[i] = std::to_string(*value.get<std::int64_t>());
            types_[i] = kInt8;
            break;
        case core::VariantType::Float:
            number(*value.get<double>());
            break;
        case core::VariantType::Currency:
            number(value.get<core::Currency>()->toDouble());
            break;
        case core::VariantType::DateTime:
            values_[i] = sqlDateTimeText(*value.get<core::DateTime>());
            types_[i] = kTimestamp;
            break;
        case core::VariantType::Bytes: {
            const auto& b = value.bytes();
            // Sent in binary form, without escaping. Empty bytes remain an empty value and do not
            // become NULL, unlike an empty text.
            values_[i] = std::string(b.begin(), b.end());
            types_[i] = kBytea;
            formats_[i] = 1;
            break;
        }
        case core::VariantType::Text: {
            // An empty text is NULL, as in the database the system was written against; a text's
            // type is left to the server, which takes it from where the bind stands.
            const std::string& s = *value.get<std::string>();
            if (s.empty())
                values_[i].reset();
            else
                values_[i] = s;
            types_[i] = 0;
            break;
        }
    }
}

void PgStatement::execute() {
    result_.reset();
    row_ = -1;
    const int n = int(values_.size());
    // The pointers start as null, which libpq sends as NULL, and lead into values_ where a value
    // is set.
    std::vector<const char*> values(std::size_t(n), nullptr);
    std::vector<int> lengths(std::size_t(n), 0);
    for (std::size_t i = 0; i < values_.size(); ++i)
        if (values_[i]) {
            values[i] = values_[i]->data();
            // libpq uses the length for binary values; a text value is read up to its closing NUL,
            // which std::string supplies.
            lengths[i] = int(values_[i]->size());
        }
    try {
        result_ = owner_.run(text_.sql, n, types_.data(), values.data(), lengths.data(),
                             formats_.data(), viewRead_);
    } catch (const DatabaseError& e) {
        // A text bind whose type its place does not tell ("? IS NULL", a function of any type)
        // or tells twice over is taken as text.
        const std::string d = e.userMessage() + "\n" + e.detail();
        if (d.find("could not determine data type of parameter") == std::string::npos &&
            d.find("inconsistent types deduced for parameter") == std::string::npos &&
            d.find("could not determine polymorphic type") == std::string::npos)
            throw;
        // "WHERE :P IS NULL" gives the server no hint of the type, so the second try declares text
        // for the binds that have type 0. The change is made in a copy, and binds with a known
        // type keep it. A second run is possible because run has undone the failed one.
        std::vector<Oid> types = types_;
        for (auto& t : types)
            if (t == 0) t = kText;
        result_ = owner_.run(text_.sql, n, types.data(), values.data(), lengths.data(),
                             formats_.data(), viewRead_);
    }
    // Sized before the first row is read and not resized while rows are read, so that views into
    // one column's text survive the reading of another.
    dates_.assign(std::size_t(PQnfields(result_.get())), {});
}

// Takes the columns from the result once there is one, else asks the server a single time and
// keeps the answer. Calling it does not run the statement.
const PGresult* PgStatement::described() const {
    if (result_) return result_.get();
    if (!description_) description_ = owner_.describe(text_.sql, int(types_.size()), types_.data());
    return description_.get();
}

Column PgStatement::column(int index) const {
    Column c;
    const PGresult* r = described();
    std::string name = PQfname(r, index);
    // The server folds plain names to lower case; the system's names are upper case.
    bool hasUpper = false;
    // "id_card" is returned as "ID_CARD", while an alias written in quotes such as "Total" has a
    // capital letter and stays as it is.
    for (char ch : name) hasUpper |= ch >= 'A' && ch <= 'Z';
    c.name = hasUpper ? name : core::upperCase(name);
    // The type's modifier carries the declared size plus 4, and is -1 where none was declared.
    const int mod = PQfmod(r, index);
    switch (PQftype(r, index)) {
        case kBool:
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            c.type = ColumnType::Integer;
            break;
        case kFloat4:
        case kFloat8:
            c.type = ColumnType::Float;
            break;
        case kNumeric:
            // NUMERIC(10,2) has the modifier 655366: less 4, the upper half is the precision 10
            // and the lower half the scale 2, so the column is a Float. NUMERIC(10,0) becomes an
            // Integer. Without a modifier the type stays at Column's own default, since the values
            // may be of either kind.
            if (mod >= 4) {
                const int precision = ((mod - 4) >> 16) & 0xffff;
                c.scale = (mod - 4) & 0xffff;
                c.type = c.scale > 0 || precision == 0 ? ColumnType::Float : ColumnType::Integer;
            }
            break;
        case kBpchar:
        case kVarchar:
            c.type = ColumnType::Text;
            // VARCHAR(20) has the modifier 24, which gives size 20; an undeclared length gives 0.
            c.size = mod >= 4 ? mod - 4 : 0;
            break;
        case kText:
            c.type = ColumnType::Text;
            break;
        case kDate:
        case kTimestamp:
        case kTimestampTz:
            c.type = ColumnType::DateTime;
            break;
        case kBytea:
            c.type = ColumnType::Blob;
            break;
        default:
            c.type = ColumnType::Unknown;
            break;
    }
    return c;
}

// Reads a field of the current row, so step must have returned true before. NULL becomes the null
// Variant.
core::Variant PgStatement::value(int index) const {
    const PGresult* r = result_.get();
    if (PQgetisnull(r, row_, index)) return {};
    const char* v = PQgetvalue(r, row_, index);
    const std::size_t length = std::size_t(PQgetlength(r, row_, index));
    auto integer = [&](std::string_view t) -> std::optional<std::int64_t> {
        std::int64_t out = 0;
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        // The whole text must be a number in the range of 64 bits; anything left over or too large
        // gives no value, which lets the numeric case fall back to a float.
        if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
        return out;
    };
    switch (PQftype(r, index)) {
        case kBool:
            return core::Variant(std::int64_t(v[0] == 't' ? 1 : 0));
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return core::Variant(integer({v, length}).value_or(0));
        case kFloat4:
        case kFloat8:
            return core::Variant(std::strtod(v, nullptr));
        case kNumeric: {
            // A number without decimals is an integer, the rest are floats, so that a computed
            // number keeps its kind.
            std::string_view t(v, length);
            // "12" becomes the integer 12 and "12.50" the float 12.5. A whole number of 25 digits
            // does not fit and also becomes a float, with the precision of a double.
            if (t.find_first_of(".eN") == std::string_view::npos)
                if (auto i = integer(t)) return core::Variant(*i);
            return core::Variant(std::strtod(v, nullptr));
        }
        case kBytea: {
            std::size_t size = 0;
            // The result is in text form, where bytes are escaped. libpq allocates the decoded
            // copy, so it is freed with PQfreemem once the bytes are taken over.
            unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &size);
            core::Bytes bytes(raw, raw + size);
            PQfreemem(raw);
            return core::Variant(std::move(bytes));
        }
        case kDate:
        case kTimestamp:
        case kTimestampTz:
            // Dates are returned as text in the stored form, not as a DateTime.
            return core::Variant(std::string(text(index)));
        default:
            return core::Variant(std::string(v, length));
    }
}

// Avoids a copy: a text column's view leads into the result and ends with it. NULL, numbers and
// bytes give an empty view, so value is needed to tell them apart.
std::string_view PgStatement::text(int index) const {
    const PGresult* r = result_.get();
    if (PQgetisnull(r, row_, index)) return {};
    const char* v = PQgetvalue(r, row_, index);
    const std::string_view raw(v, std::size_t(PQgetlength(r, row_, index)));
    switch (PQftype(r, index)) {
        case kDate:
        case kTimestamp:
        case kTimestampTz: {
            std::string& out = dates_[std::size_t(index)];
            storedDateText(raw, out);
            return out;
        }
        case kText:
        case kVarchar:
        case kBpchar:
            return raw;
        default:
            return {};
    }
}

std::vector<Column> PgConnection::describe(const std::string& sql) {
    Translated text = translate(sql);
    if (text.extraStatement)
        throw DatabaseError(933, "Only one statement may be run at a time", "prepare");
    // Built as a PgStatement and not through make, because describedColumns belongs to this class
    // and gives the columns without running a query.
    PgStatement statement(*this, std::move(text), false);
    try {
        return statement.describedColumns();
    } catch (const DatabaseError&) {
        // A bind whose type only its value tells: the statement runs to give its columns.
        return Connection::describe(sql);
    }
}

std::string PgConnection::passwordVerifier(const std::string& login, const std::string& password) {
    // The server is given the password's verifier only, never the password itself.
    char* verifier = PQencryptPasswordConn(conn_, password.c_str(), login.c_str(), "scram-sha-256");
    // There is no result to take an error from here, so the message comes from the connection.
    if (!verifier) failResult(nullptr, conn_, "account " + login);
    std::string out = verifier;
    PQfreemem(verifier);
    return out;
}

// Creates the account, or gives an existing one the new password and, if it lacks it, the
// membership in the users' group. Only the verifier from passwordVerifier is put into the SQL
// text.
void PgConnection::setAccount(const std::string& login, const std::string& password) {
    const std::string role = roleName(login);
    // Takes the quotes off again, since a bind compares with the bare name.
    const std::string name = role.substr(1, role.size() - 2);
    const std::string verifier = passwordVerifier(name, password);
    char* literal = PQescapeLiteral(conn_, verifier.c_str(), verifier.size());
    const std::string secret = literal ? literal : "''";
    PQfreemem(literal);
    const std::string group = this->group("USERS"), users = quoted(group);
    const char* values[] = {name.c_str(), group.c_str()};
    // Gives a row when both the account and the group exist, telling whether the account is a
    // member already. No row leads to creating the account.
    Result known(
        PQexecParams(conn_,
                     "SELECT pg_has_role(r.oid, g.oid, 'MEMBER') FROM pg_roles r, pg_roles g "
                     "WHERE r.rolname = $1 AND g.rolname = $2",
                     2, nullptr, values, nullptr, nullptr, 0));
    check(known.get(), "account " + name);
    if (PQntuples(known.get()) == 0) {
        exec("CREATE ROLE " + role + " LOGIN PASSWORD " + secret + " IN ROLE " + users);
    } else {
        // Leaves the LOGIN attribute alone, so a locked account stays locked when its password
        // changes.
        exec("ALTER ROLE " + role + " PASSWORD " + secret);
        if (std::string_view(PQgetvalue(known.get(), 0, 0)) != "t")
            exec("GRANT " + users + " TO " + role);
    }
}

// Returns the connection also when the login failed: the caller has to ask PQstatus and end it
// with PQfinish in both cases.
PGconn* connectAs(const std::string& server, const std::string& user, const std::string& password,
                  const std::string& schema) {
    // ISO dates are what storedDateText expects, and the lock timeout turns a wait for another
    // session into the "Resource busy" error. The schema's name is pasted in, so it must have
    // passed isIdentifier.
    const std::string options =
        "-c search_path=" + schema +
        " -c DateStyle=ISO -c lock_timeout=5s -c client_min_messages=warning";
    std::vector<const char*> keys{"dbname", "application_name", "options", "connect_timeout",
                                  "client_encoding"};
    // dbname may hold a whole URI or a "host=... dbname=..." text, which the final argument 1
    // tells libpq to expand. It stands first because later keywords override what it contains, so
    // the user and password added below win.
    std::vector<const char*> values{server.c_str(), "tessaron", options.c_str(), "10", "UTF8"};
    if (!user.empty()) {
        keys.push_back("user");
        values.push_back(user.c_str());
    }
    if (!user.empty() || !password.empty()) {
        keys.push_back("password");
        values.push_back(password.c_str());
    }
    // libpq reads both lists up to a null entry.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    return PQconnectdbParams(keys.data(), values.data(), 1);
}

bool PgConnection::accountPasswordIs(const std::string& login, const std::string& password) {
    // libpq treats an empty password as not given and may take one from its environment or
    // password file, which would test something else.
    if (password.empty()) return false;
    // Tries a second connection and leaves this one and its transaction alone. A refusal because
    // the role may not log in comes after the password check, so a locked account with the right
    // password also gives true.
    PGconn* probe = connectAs(params_.server, core::upperCase(core::trim(login)), password,
                              core::upperCase(params_.schema));
    const bool ok = PQstatus(probe) == CONNECTION_OK ||
                    std::string_view(PQerrorMessage(probe)).find("is not permitted to log in") !=
                        std::string_view::npos;
    PQfinish(probe);
    return ok;
}

void PgConnection::completeSchema() {
    // A schema that completes itself (its sequences, its rights) says so with a procedure.
    Result own(PQexec(conn_, "SELECT to_regprocedure('complete_schema()') IS NOT NULL"));
    check(own.get(), "complete schema");
    if (std::string_view(PQgetvalue(own.get(), 0, 0)) == "t") {
        exec("CALL complete_schema()");
        return;
    }
    const std::string s = schema_, users = quoted(group("USERS")), views = quoted(group("VIEWS"));
    // The views' role gets no right on the tables themselves. A statement that run executes under
    // this role is therefore refused by the server when it names a table directly.
    exec("GRANT USAGE ON SCHEMA " + s + " TO " + users + ", " + views);
    // Covers the tables that exist at this moment; those created later need another run.
    exec("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA " + s + " TO " + users);
    exec("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA " + s + " TO " + users);
    const char* value[] = {s.c_str()};
    // Lists the ordinary views, kind "v"; their names come from the catalog as stored and are
    // quoted for that reason.
    Result list(PQexecParams(
        conn_,
        "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = lower($1) AND c.relkind = 'v'",
        1, nullptr, value, nullptr, nullptr, 0));
    check(list.get(), "views");
    for (int i = 0; i < PQntuples(list.get()); ++i)
        exec("GRANT SELECT ON " + s + "." + quoted(PQgetvalue(list.get(), i, 0)) + " TO " + views);
}

// Opens the connection without asking whether the schema exists, since createPostgres needs it
// before there is one. The name is checked first, because it is pasted into the connection's
// options and later into SQL.
std::unique_ptr<PgConnection> connectTo(const ConnectParams& params, const std::string& where) {
    if (!isIdentifier(params.schema))
        throw DatabaseError(ora::kUnknownSchema,
                            "Schema name \"" + params.schema + "\" is not valid", where);
    PGconn* conn =
        connectAs(params.server, params.user, params.password, core::upperCase(params.schema));
    if (PQstatus(conn) != CONNECTION_OK) {
        // failConnect reads its message from the connection and throws; the closer ends the
        // connection after that, on the way out.
        struct Closer {
            PGconn* c;
            ~Closer() { PQfinish(c); }
        } closer{conn};
        failConnect(conn, where);
    }
    return std::make_unique<PgConnection>(conn, params);
}

// Whether the schema exists; the group prefix its comment names is taken on the way.
bool schemaExists(PgConnection& c) {
    // The comment "roles TESSARON5@demo" gives the prefix "TESSARON5@demo". A schema without such
    // a comment gives an empty prefix, for which group uses the schema's name.
    const std::string schema = c.schema();
    const char* value[] = {schema.c_str()};
    Result r(PQexecParams(c.handle(),
                          "SELECT COALESCE(substring(obj_description(oid, 'pg_namespace') "
                          "FROM '^roles (.+)$'), '') FROM pg_namespace WHERE nspname = lower($1)",
                          1, nullptr, value, nullptr, nullptr, 0));
    c.check(r.get(), "schema");
    if (PQntuples(r.get()) == 0) return false;
    c.setGroupPrefix(PQgetvalue(r.get(), 0, 0));
    return true;
}

// Names the installation's group roles after its database and schema ("TESSARON5@demo"), at
// most 56 characters so that the longest suffix fits the server's 63; a longer name is cut and
// told apart by a hash of the whole. Kept in the schema's comment.
void nameInstallation(PgConnection& c) {
    const std::string schema = c.schema();
    const char* value[] = {schema.c_str()};
    // A long name keeps 47 characters, then "#" and 8 of the hash, which makes 56; with "$USERS"
    // that is 62. Characters other than letters, digits and "_" in the database name become "_",
    // so "my-db" gives "TESSARON5@my_db".
    Result r(PQexecParams(
        c.handle(),
        "SELECT CASE WHEN length(P) <= 56 THEN P ELSE left(P, 47) || '#' || left(md5(P), 8) END "
        "FROM (SELECT $1 || '@' || regexp_replace(current_database(), '[^A-Za-z0-9_]', '_', 'g') "
        "AS P) N",
        1, nullptr, value, nullptr, nullptr, 0));
    c.check(r.get(), "installation");
    const std::string prefix = PQgetvalue(r.get(), 0, 0);
    // The 6 is the length of "roles ", the word that schemaExists looks for in the comment.
    char* comment = PQescapeLiteral(c.handle(), ("roles " + prefix).c_str(), prefix.size() + 6);
    const std::string literal = comment ? comment : "''";
    PQfreemem(comment);
    c.exec("COMMENT ON SCHEMA " + schema + " IS " + literal);
    c.setGroupPrefix(prefix);
}

}  // namespace

// Recognises a URI or a text of libpq keywords; a plain path or a bare host name gives false.
bool isPostgresServer(const std::string& server) {
    return server.starts_with("postgresql://") || server.starts_with("postgres://") ||
           server.find("host=") != std::string::npos || server.find("dbname=") != std::string::npos;
}

namespace {

// A connection to a schema that must already exist; `where` names the work in errors.
std::unique_ptr<PgConnection> openExistingSchema(const ConnectParams& params,
                                                 const std::string& where) {
    // schemaExists must run before the connection is used: it also sets the prefix on which view
    // reads and account changes depend.
    auto connection = connectTo(params, where);
    if (!schemaExists(*connection))
        throw DatabaseError(
            ora::kUnknownSchema,
            "Schema \"" + core::upperCase(params.schema) + "\" does not exist on the server",
            where);
    return connection;
}

}  // namespace

std::unique_ptr<Connection> openPostgres(const ConnectParams& params) {
    return openExistingSchema(params, "connect to \"" + params.server + "\"");
}

std::unique_ptr<Connection> openPostgresAsOwner(const ConnectParams& params) {
    // The test below compares with the name that group builds without a prefix, so a schema that
    // has its own prefix is not renamed.
    auto connection = openExistingSchema(params, "change schema on \"" + params.server + "\"");
    // A schema made before installations had group roles of their own gets them now.
    if (connection->group("USERS") == connection->schema() + "$USERS")
        nameInstallation(*connection);
    return connection;
}

std::unique_ptr<Connection> createPostgres(const ConnectParams& params) {
    const std::string where = "create schema on \"" + params.server + "\"";
    auto connection = connectTo(params, where);
    // Creates the schema first, because its comment is where nameInstallation stores the prefix,
    // and names the group roles after that.
    const std::string s = connection->schema();
    if (schemaExists(*connection))
        throw DatabaseError(955, "Schema \"" + s + "\" already exists on the server", where);
    connection->exec("CREATE SCHEMA " + s);
    // Lets table definitions use the type name BLOB. Results report the underlying type, so such
    // columns are handled as bytea.
    connection->exec("CREATE DOMAIN " + s + ".BLOB AS BYTEA");
    nameInstallation(*connection);
    for (const std::string& role : {connection->group("USERS"), connection->group("VIEWS")}) {
        const char* value[] = {role.c_str()};
        // Roles belong to the whole server and not to one database, so a group of this name can
        // exist already and is then used as it is.
        Result r(PQexecParams(connection->handle(), "SELECT 1 FROM pg_roles WHERE rolname = $1", 1,
                              nullptr, value, nullptr, nullptr, 0));
        connection->check(r.get(), where);
        if (PQntuples(r.get()) == 0) connection->exec("CREATE ROLE " + quoted(role) + " NOLOGIN");
    }
    // Membership is what allows a user's session to switch to the views' role in run.
    connection->exec("GRANT " + quoted(connection->group("VIEWS")) + " TO " +
                     quoted(connection->group("USERS")));
    return connection;
}

}  // namespace db::drivers
