#include "schema/core/Routines.h"

#include "core/Error.h"

namespace schema {

void raiseApplicationError(db::Session& session, int number, const std::string& message) {
    session.raise(number, message, "routine");
}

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

std::int64_t insertWithNextId(db::Session& session, const std::string& table,
                              const std::string& idColumn, const std::string& columns,
                              const std::string& values, const db::Binds& binds) {
    const std::string sql = "INSERT INTO " + table + " (" + idColumn + ", " + columns + ") SELECT COALESCE(MAX(" +
                            idColumn + "), 0) + 1, " + values + " FROM " + table + " RETURNING " + idColumn;
    return session.scalar(sql, binds).toInt64();
}

std::int64_t currentUserId(db::Session& session) {
    core::Variant v = session.stateValue("USER_ID");
    return v.isNull() ? 0 : v.toInt64();
}

std::int64_t currentSessionId(db::Session& session) {
    core::Variant v = session.stateValue("SESSION_ID");
    return v.isNull() ? 0 : v.toInt64();
}

core::DateTime sessionClock(db::Session& session) {
    core::Variant v = session.stateValue("CLOCK");
    if (const core::DateTime* fixed = v.get<core::DateTime>()) return *fixed;
    return core::DateTime::now();
}

}  // namespace schema
