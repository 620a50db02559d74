#include "schema/core/SessionContext.h"

#include "schema/core/Routines.h"
#include "schema/core/SessionLists.h"
#include "schema/engine/Dates.h"

#include "core/TextUtils.h"
#include "db/SqlNames.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include <algorithm>
#include <charconv>

namespace schema {
namespace {

core::Variant first(std::span<const core::Variant> args) { return args.empty() ? core::Variant() : args[0]; }

// The key of a listed row: a tag and the key parts zero-padded into at most 18 characters
// ("CL" 1, 7 gives "CL0000000100000007"; a negative part keeps its sign in front of the zeros).
// Every listed row of a picker computes one, so the digits are written without a format.
core::Variant rowidKey(std::span<const core::Variant> args) {
    if (args.empty()) return {};
    std::string out = args[0].toString();
    const std::size_t parts = args.size() - 1;
    if (parts == 0) return out;
    const std::size_t width = out.size() < 18 ? (18 - out.size()) / parts : 0;
    out.reserve(out.size() + parts * std::max<std::size_t>(width, 20));
    for (const core::Variant& part : args.subspan(1)) {
        char digits[24];
        const long long v = part.isNull() ? 0 : (long long)part.toInt64();
        const char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        const char* first = digits;
        if (v < 0) out += *first++;  // the sign counts in the width
        const std::size_t length = std::size_t(end - digits);
        if (length < width) out.append(width - length, '0');
        out.append(first, end);
    }
    return out;
}

void registerFunctions(db::Session& session) {
    db::Connection& c = session.connection();
    db::Session* s = &session;
    c.registerFunction("CURRENT_USER_ID", 0, false, [s](auto) { return core::Variant(currentUserId(*s)); });
    c.registerFunction("CURRENT_SESSION_ID", 0, false,
                       [s](auto) { return core::Variant(currentSessionId(*s)); });
    c.registerFunction("CURRENT_STAFF_ID", 0, false,
                       [s](auto) { return s->stateValue("STAFF_ID"); });
    c.registerFunction("SYSDATE", 0, false, [s](auto) {
        return core::Variant(db::sqlDateTimeText(sessionClock(*s)));
    });
    c.registerFunction("ROWID_KEY", -1, true, rowidKey);
    c.registerFunction("GET_WHO", 1, true, [](auto args) -> core::Variant {
        if (args[0].isNull()) return {};
        return core::Variant(std::int64_t(args[0].toInt64() == 1 ? 2 : 3));
    });
    // The staff-to-client right (and the others of ACCESS_RIGHT): 1 when it is switched on and
    // the current user holds it, so that the visibility rule applies to them. Declared
    // deterministic: a call with constant arguments is then made once per run of a statement
    // (as the server's STABLE function is), not once per row with a query of its own each time.
    c.registerFunction("GET_ACTIVE_RIGHTS", 2, true, [s](auto args) -> core::Variant {
        auto active = s->scalar(
            "SELECT R.IS_ACTIVE FROM ACCESS_RIGHT R WHERE R.ID = :ID", {{"ID", args[0]}});
        return core::Variant(std::int64_t(!active.isNull() && active.toInt64() == 1 ? 1 : 0));
    });
    c.registerFunction("NVL", 2, true, [](auto args) { return args[0].isNull() ? args[1] : args[0]; });
    // DECODE(x, a1, r1, a2, r2, ..., default): NULL matches NULL, as in the original.
    c.registerFunction("DECODE", -1, true, [](auto args) -> core::Variant {
        if (args.size() < 3) return {};
        const core::Variant& x = args[0];
        std::size_t i = 1;
        for (; i + 1 < args.size(); i += 2) {
            const core::Variant& a = args[i];
            if ((x.isNull() && a.isNull()) || (!x.isNull() && !a.isNull() && x == a)) return args[i + 1];
            if (!x.isNull() && !a.isNull() && x.isNumeric() != a.isNumeric() &&
                x.toString() == a.toString())
                return args[i + 1];
        }
        return i < args.size() ? args[i] : core::Variant();
    });
    c.registerFunction("TO_NUMBER", 1, true, [](auto args) -> core::Variant {
        if (args[0].isNull()) return {};
        return core::Variant(args[0].toDouble());
    });
    c.registerFunction("ADD_MONTHS", 2, true, [](auto args) -> core::Variant {
        auto d = engine::dateArg(args[0]);
        if (!d || args[1].isNull()) return {};
        return db::sqlDateTimeText(d->addMonths(int(args[1].toInt64())));
    });
    c.registerFunction("LAST_DAY", 1, true, [](auto args) -> core::Variant {
        auto d = engine::dateArg(args[0]);
        if (!d) return {};
        auto cd = d->date();
        core::DateTime last = core::DateTime::fromDate(cd.year, cd.month, core::DateTime::daysInMonth(cd.year, cd.month));
        return db::sqlDateTimeText(core::DateTime(last.serial() + (d->serial() - double(d->dayNumber()))));
    });
    c.registerFunction("TRUNC", 1, true, [](auto args) -> core::Variant {
        if (args[0].isNumeric()) return core::Variant(std::int64_t(args[0].toDouble()));
        auto d = engine::dateArg(args[0]);
        if (!d) return first(args);
        return db::sqlDateTimeText(d->datePart());
    });
    c.registerFunction("MONTHS_BETWEEN", 2, true, [](auto args) -> core::Variant {
        auto a = engine::dateArg(args[0]);
        auto b = engine::dateArg(args[1]);
        if (!a || !b) return {};
        auto x = a->date(), y = b->date();
        return core::Variant(double((x.year - y.year) * 12 + (x.month - y.month)) +
                             double(x.day - y.day) / 31.0);
    });
    c.registerFunction("GET_RESOURCE_APL_TXT", 1, false, [s](auto args) -> core::Variant {
        return translateText(*s, args[0].toString(), false);
    });
}

// Where the rows that every login writes (SESSIONS, LOGIN_HISTORY) are kept, as a prefix for
// their table names. An embedded server lets one session at a time write to a schema file, and
// a session may keep its transaction open while a person edits; so there these rows live in a
// companion file beside the schema file, attached as LOGINS, whose lock only logins take, each
// for a moment. A server with row locks keeps them in the schema.
std::string loginTablesPrefix(db::Session& session) {
    if (session.dialect() != "sqlite") return {};
    // Attaching, the journal mode and the tables are the connection's set-up, outside any
    // transaction of the session.
    db::Connection& c = session.connection();
    auto attached = c.prepare("SELECT 1 FROM pragma_database_list WHERE name = 'LOGINS'");
    if (attached->step()) return "LOGINS.";
    std::filesystem::path file =
        db::Session::schemaFile({session.server(), {}, {}, session.schema()});
    file.replace_extension(".logins.db");
    // The connection may not create files; an empty file is an empty database, readable by its
    // owner only as the schema file is. Opening for appending never cuts what another process
    // may have written meanwhile.
    if (std::error_code ec; !std::filesystem::exists(file, ec)) {
        const int made = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (made >= 0) ::close(made);
    }
    c.executeScript("ATTACH DATABASE " + db::quoteLiteral(file.string()) + " AS LOGINS");
    auto mode = c.prepare("PRAGMA LOGINS.journal_mode");
    if (mode->step() && !core::sameText(mode->value(0).toString(), "wal")) {
        mode.reset();
        c.executeScript("PRAGMA LOGINS.journal_mode = WAL");
    }
    c.executeScript(
        "CREATE TABLE IF NOT EXISTS LOGINS.SESSIONS (SESSION_ID INTEGER PRIMARY KEY, USER_ID "
        "INTEGER, "
        "LOGIN VARCHAR(30) NOT NULL, DATE_START TIMESTAMP NOT NULL, DATE_END TIMESTAMP);\n"
        "CREATE TABLE IF NOT EXISTS LOGINS.LOGIN_HISTORY (ID INTEGER PRIMARY KEY, "
        "LOGIN VARCHAR(30) NOT NULL, DATE_LOGIN TIMESTAMP NOT NULL, SESSION_ID INTEGER);");
    return "LOGINS.";
}

void buildContext(db::Session& session) {
    auto user = session.fetch(
        "SELECT U.ID, U.ID_CHELOVEKA, U.ACCESSID, U.IS_ADMIN FROM SYSUSER U WHERE U.LOGIN = :LOGIN",
        {{"LOGIN", session.user()}});
    if (!user.empty()) {
        session.setStateValue("USER_ID", user.row(0)[0]);
        session.setStateValue("STAFF_ID", user.row(0)[1]);
        session.setStateValue("ACCESS_ID", user.row(0)[2]);
        session.setStateValue("IS_ADMIN", user.row(0)[3]);
    }
    const core::Variant userId = user.empty() ? core::Variant() : user.row(0)[0];
    const std::string now = db::sqlDateTimeText(core::DateTime::now());
    std::int64_t sessionId = 0;
    if (session.dialect() == "postgresql") {
        // The server opens the session and chooses its keys: a login writes no session row.
        sessionId = session.scalar("SELECT OPEN_SESSION(CAST(:NOW AS TIMESTAMP))", {{"NOW", now}})
                        .toInt64();
        session.setStateValue("SESSION_ID", sessionId);
    } else {
        const std::string logins = loginTablesPrefix(session);
        sessionId =
            insertWithNextId(session, logins + "SESSIONS", "SESSION_ID",
                             "USER_ID, LOGIN, DATE_START", ":USER_ID, :LOGIN, :NOW",
                             {{"USER_ID", userId}, {"LOGIN", session.user()}, {"NOW", now}});
        session.setStateValue("SESSION_ID", sessionId);
        insertWithNextId(session, logins + "LOGIN_HISTORY", "ID", "LOGIN, DATE_LOGIN, SESSION_ID",
                         ":LOGIN, :NOW, :SID",
                         {{"LOGIN", session.user()}, {"NOW", now}, {"SID", sessionId}});
    }
    session.commit();
    openSessionLists(session);
}

}  // namespace

std::string translateText(db::Session& session, const std::string& text, bool english) {
    if (text.empty()) return text;
    core::Variant lang = english ? core::Variant(std::int64_t(9)) : session.stateValue("APL_LANG_ID");
    if (lang.isNull()) {
        lang = session.scalar("SELECT U.APL_LANG_ID FROM SYSUSER U WHERE U.ID = :ID",
                              {{"ID", currentUserId(session)}});
        if (lang.isNull()) lang = std::int64_t(25);
        session.setStateValue("APL_LANG_ID", lang);
    }
    if (lang.toInt64() == 25) return text;  // the texts are Russian
    core::Variant t = session.scalar(
        "SELECT T.TRANSLATION FROM TEXT_TRANSLATION T WHERE T.SOURCE_TEXT = :S AND T.LANG_ID = :L",
        {{"S", text}, {"L", lang}});
    return t.isNull() ? text : t.toString();
}

void setUpSession(db::Session& session) {
    if (session.dialect() == "sqlite") registerFunctions(session);
    buildContext(session);
}

}  // namespace schema
