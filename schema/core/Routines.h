#pragma once

// Helpers for writing the package routines of the stand-in schema: short parameter
// declarations, typed reads of parameters and small statements every package needs.

#include "db/DatabaseError.h"
#include "db/RoutineRegistry.h"
#include "db/Session.h"

#include <string>

namespace schema {

using db::ParamMode;
using db::ParamType;

inline db::ParamDef in(std::string name, ParamType type = ParamType::Text) {
    return {std::move(name), ParamMode::In, type, false};
}
inline db::ParamDef out(std::string name, ParamType type = ParamType::Text) {
    return {std::move(name), ParamMode::Out, type, false};
}
inline db::ParamDef inout(std::string name, ParamType type = ParamType::Text) {
    return {std::move(name), ParamMode::InOut, type, false};
}
inline db::ParamDef secretIn(std::string name) {
    return {std::move(name), ParamMode::In, ParamType::Text, true};
}
constexpr ParamType kInt = ParamType::Integer;
constexpr ParamType kFloat = ParamType::Float;
constexpr ParamType kText = ParamType::Text;
constexpr ParamType kDate = ParamType::DateTime;
constexpr ParamType kCursor = ParamType::Cursor;

// An application error of a routine, as the original server raised them (-20000 .. -20999
// there; the number without its sign here).
[[noreturn]] void raiseApplicationError(db::Session& session, int number, const std::string& message);

// A required integer parameter; null is refused with an application error.
std::int64_t requireInt(db::CallContext& call, std::string_view name);
// An optional integer; `fallback` for null.
std::int64_t intOr(db::CallContext& call, std::string_view name, std::int64_t fallback);
std::string textOf(db::CallContext& call, std::string_view name);
// A required date parameter; null is refused with application error 20001 ("<name> is null").
core::DateTime requireDate(db::CallContext& call, std::string_view name);

// Inserts one row with the next free key in one statement and returns the key. A database
// server takes it from the table's sequence (<TABLE>_SEQ) alone, so that sessions inserting at
// the same moment never compute the same key and no key a login wrote decides the next (the
// server refuses a login's key ahead of the sequence); the embedded server lets one session
// write at a time and takes the highest key + 1.
std::int64_t insertWithNextId(db::Session& session, const std::string& table,
                              const std::string& idColumn, const std::string& columns,
                              const std::string& values, const db::Binds& binds);

// Refuses (application error 20031, "Not enough privileges ...: <what>") a session whose user
// is not an administrator: the routines of the administration windows start with it.
void requireAdmin(db::Session& session, const std::string& what);
bool isAdmin(db::Session& session);
// Registers a routine of the administration windows: it refuses a non-administrator before it
// does anything.
void addAdminOnly(db::RoutineRegistry& registry, db::RoutineDef routine);

// A login's password, creating the login when it does not exist, and its lock. A database
// server applies its own rules (SET_LOGIN, LOCK_LOGIN: who calls, which roles are this
// installation's logins) and is given the password's verifier only; the embedded server keeps
// salted hashes in its accounts table.
void setLogin(db::Connection& connection, const std::string& login, const std::string& password);
void lockLogin(db::Connection& connection, const std::string& login, bool locked);

// The session context set up at connect.
std::int64_t currentUserId(db::Session& session);     // 0 when the login has no system user
std::int64_t currentSessionId(db::Session& session);
core::DateTime sessionClock(db::Session& session);

// The condition (" AND ..." on the transactions T, empty for every one) a routine's
// P_ONLINE_TRN_TYPE asks for: 1 the confirmed transactions (IS_CONFIRMED 1), 2 only the online
// ones not confirmed yet (IS_ONLINE 1, IS_CONFIRMED 0); 0, -1 or null every transaction.
std::string onlineTrnFilter(db::CallContext& c);

}  // namespace schema
