/*
 * Gives package routines their parameter reads, key-generating inserts, administrator checks and
 * login maintenance. Wherever servers differ, the code branches on the dialect: "postgresql" goes
 * through server functions such as NEXT_KEY and SET_LOGIN, and any other dialect computes the key
 * in the statement or calls the connection directly. Errors meant for the user go through
 * raiseApplicationError, which does not return, so the code after a failed check never runs. The
 * user, session, administrator flag and clock come from the session's state values, which must be
 * set before these helpers can give a real answer.
 */
#include "schema/core/Routines.h"

#include "schema/core/KeyedInserts.h"

#include "core/Error.h"

namespace schema {

void raiseApplicationError(db::Session& session, int number, const std::string& message) {
    session.raise(number, message, "routine");
}

// The reference is converted only when it holds a value, because the raise on null never returns.
// The message names both the parameter and the routine, so a caller can tell which call was wrong.
std::int64_t requireInt(db::CallContext& call, std::string_view name) {
    const core::Variant& v = call.in(name);
    if (v.isNull())
        raiseApplicationError(call.session(), 20001,
                              "Parameter " + std::string(name) + " of " +
                                  call.routine().qualifiedName() + " must not be empty");
    return v.toInt64();
}

std::int64_t intOr(db::CallContext& call, std::string_view name, std::int64_t fallback) {
    const core::Variant& v = call.in(name);
    return v.isNull() ? fallback : v.toInt64();
}

std::string textOf(db::CallContext& call, std::string_view name) { return call.in(name).toString(); }

core::DateTime requireDate(db::CallContext& call, std::string_view name) {
    const core::Variant v = call.in(name);
    if (v.isNull()) raiseApplicationError(call.session(), 20001, std::string(name) + " is null");
    return v.toDateTime();
}

namespace {

// The next free key of `table` where `above` is the key a one-writer server takes (the highest
// key and the row's place in the statement); a database server takes its sequence's next value
// and nothing else (through NEXT_KEY: no login holds a right on a sequence), so no key a login
// wrote decides the next one.
std::string nextKey(db::Session& session, const std::string& table, const std::string& above) {
    if (session.dialect() == "postgresql") return "NEXT_KEY('" + table + "')";
    return above;
}

}  // namespace

std::int64_t insertWithNextId(db::Session& session, const std::string& table,
                              const std::string& idColumn, const std::string& columns,
                              const std::string& values, const db::Binds& binds) {
    const std::string highest = "COALESCE(MAX(" + idColumn + "), 0) + 1";
    const std::string next = nextKey(session, table, highest);
    // The highest-key form reads FROM the table itself: an aggregate without GROUP BY yields
    // exactly one row, even for an empty table, where COALESCE makes the first key 0 + 1 = 1. The
    // NEXT_KEY form must have no FROM, or it would insert one row for each row already there.
    // Comparing `next` with `highest` tells which form nextKey chose.
    const std::string sql =
        "INSERT INTO " + table + " (" + idColumn + ", " + columns + ") SELECT " + next + ", " +
        values + (next == highest ? " FROM " + table : std::string()) + " RETURNING " + idColumn;
    return session.scalar(sql, binds).toInt64();
}

// In the one-writer form the highest key is a scalar subquery and ROW_NUMBER adds each row's
// place: with a highest key of 40, three selected rows get 41, 42 and 43. `from` is pasted in
// whole, so it must bring its own FROM keyword.
std::int64_t insertSelectWithNextIds(db::Session& session, const std::string& table,
                                     const std::string& idColumn, const std::string& columns,
                                     const std::string& values, const std::string& from,
                                     const std::string& order, const db::Binds& binds) {
    // The rows leave in the order of their numbers, so a sequence's values rise with them too.
    const std::string next = nextKey(session, table,
                                     "(SELECT COALESCE(MAX(" + idColumn + "), 0) FROM " + table +
                                         ") + ROW_NUMBER() OVER (ORDER BY " + order + ")");
    return session.execute("INSERT INTO " + table + " (" + idColumn + ", " + columns + ") SELECT " +
                               next + ", " + values + " " + from + " ORDER BY " + order,
                           binds);
}

bool isAdmin(db::Session& session) {
    return session.stateValue("IS_ADMIN").toString() == "1";
}

void requireAdmin(db::Session& session, const std::string& what) {
    if (!isAdmin(session)) raiseApplicationError(session, 20031, "Not enough privileges " + what);
}

// The name is copied first because the routine is moved into the registry at the end. The wrapper
// takes over the original body and calls it only after requireAdmin has returned, so a refused
// caller never reaches it.
void addAdminOnly(db::RoutineRegistry& registry, db::RoutineDef routine) {
    const std::string name = routine.package + "." + routine.name;
    routine.body = [name, body = std::move(routine.body)](db::CallContext& call) {
        requireAdmin(call.session(), "for " + name);
        body(call);
    };
    registry.add(std::move(routine));
}

void setLogin(db::Connection& connection, const std::string& login, const std::string& password) {
    if (connection.dialect() != "postgresql") return connection.setAccount(login, password);
    auto call = connection.prepare("SELECT SET_LOGIN(?1, ?2)");
    call->bind(0, login);
    // The verifier is derived from both login and password, and it is bound in place of the
    // password. Bind positions count from 0, so 1 fills ?2.
    call->bind(1, connection.passwordVerifier(login, password));
    while (call->step()) {
    }
}

void lockLogin(db::Connection& connection, const std::string& login, bool locked) {
    if (connection.dialect() != "postgresql") return connection.setAccountLocked(login, locked);
    auto call = connection.prepare("SELECT LOCK_LOGIN(?1, ?2)");
    call->bind(0, login);
    call->bind(1, core::Variant(locked ? "true" : "false"));
    while (call->step()) {
    }
}

std::int64_t currentUserId(db::Session& session) {
    core::Variant v = session.stateValue("USER_ID");
    return v.isNull() ? 0 : v.toInt64();
}

std::int64_t currentSessionId(db::Session& session) {
    core::Variant v = session.stateValue("SESSION_ID");
    return v.isNull() ? 0 : v.toInt64();
}

// A DateTime stored under CLOCK fixes the session's time; with any other content, or none, the
// current time is read anew on each call.
core::DateTime sessionClock(db::Session& session) {
    core::Variant v = session.stateValue("CLOCK");
    if (const core::DateTime* fixed = v.get<core::DateTime>()) return *fixed;
    return core::DateTime::now();
}

// The text starts with " AND", so it must follow a condition already in the WHERE clause, in a
// statement that uses the alias T. Values other than 1 and 2 add no condition.
std::string onlineTrnFilter(db::CallContext& c) {
    switch (intOr(c, "P_ONLINE_TRN_TYPE", 0)) {
        case 1:
            return " AND T.IS_CONFIRMED = 1";
        case 2:
            return " AND T.IS_ONLINE = 1 AND T.IS_CONFIRMED = 0";
        default:
            return {};
    }
}

}  // namespace schema
