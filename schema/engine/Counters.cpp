/*
 * Hands out and moves document numbers, each counter being a row in a companion SQLite file or a
 * sequence on a database server. The public calls first check the counter name, then branch on the
 * session's dialect. The embedded branch passes a small step to one shared helper, which opens the
 * companion, seeds the row and wraps the step in a transaction; the server branch runs a SQL
 * routine through the caller's session. The stored row holds the next number to hand out, not the
 * last one taken.
 */
#include "schema/engine/Counters.h"

#include "core/Error.h"
#include "core/TextUtils.h"
#include "db/DatabaseError.h"
#include "db/Driver.h"
#include "db/Session.h"

#include <functional>
#include <string>
#include <utility>

namespace schema::engine {

namespace {

// Matches whatever the letter case and returns the upper-case form, so "factnum" gives "FACTNUM".
// Only the known names pass, which lets the result be joined into a sequence name; others throw an
// Input error.
std::string counterName(std::string_view name) {
    const std::string upper = core::upperCase(name);
    for (auto known : {counters::kInvoice, counters::kWaybill, counters::kCommissionInvoice})
        if (upper == known) return upper;
    throw core::Error(core::ErrorCategory::Input, "Unknown counter " + std::string(name));
}

// ---- the embedded server: a companion file with its own connection --------------------------

// Runs `step` in one short write transaction on the companion schema beside the schema file,
// through a connection of its own; the companion is made at its first use.
template <class Step>
auto onNumbers(db::Session& session, const std::string& name, Step step) {
    const db::ConnectParams params{session.server(), {}, {}, session.schema() + "_NUMBERS"};
    const std::string table = params.schema + ".NUMBERS";
    // Typed by what the step returns, so a step must return a default-constructible value;
    // setCounter's step returns 0 for this.
    decltype(step(std::declval<db::Connection&>(), table)) result{};
    const auto work = [&](db::Connection& c) {
        c.executeScript("CREATE TABLE IF NOT EXISTS " + table +
                        " (NAME VARCHAR(40) PRIMARY KEY, NEXT_VALUE INTEGER NOT NULL)");
        c.begin();
        try {
            // A missing counter gets a row with 1 and an existing row is left alone, so a step,
            // even a first read, can count on its row.
            auto seed =
                c.prepare("INSERT OR IGNORE INTO " + table + " (NAME, NEXT_VALUE) VALUES (?1, 1)");
            seed->bind(0, core::Variant(name));
            seed->step();
            seed.reset();
            result = step(c, table);
            c.commit();
        } catch (...) {
            c.rollback();
            throw;
        }
    };
    try {
        db::Session::changeSchema(params, work);
    } catch (const db::DatabaseError& e) {
        // Only an unknown schema leads to creating the companion; other database errors go to the
        // caller.
        if (e.code() != db::ora::kUnknownSchema) throw;
        try {
            db::Session::createSchema(params, work);
        } catch (const db::DatabaseError& made) {
            if (made.code() != 955) throw;  // another desk made it meanwhile
            db::Session::changeSchema(params, work);
        }
    }
    return result;
}

std::int64_t nextOf(db::Connection& c, const std::string& table, const std::string& name) {
    auto read = c.prepare("SELECT NEXT_VALUE FROM " + table + " WHERE NAME = ?1");
    read->bind(0, core::Variant(name));
    read->step();
    return read->value(0).toInt64();
}

// ---- a database server: a sequence per counter ---------------------------------------------

std::string sequenceOf(const std::string& name) {
    return name + "_SEQ";
}

std::int64_t sequenceNext(db::Session& session, const std::string& name) {
    return session.scalar("SELECT DOCUMENT_COUNTER_NEXT(:S)", {{"S", sequenceOf(name)}}).toInt64();
}

bool embedded(db::Session& session) {
    return session.dialect() == "sqlite";
}

}  // namespace

std::int64_t readCounter(db::Session& session, std::string_view counter) {
    const std::string name = counterName(counter);
    try {
        if (embedded(session))
            return onNumbers(session, name, [&](db::Connection& c, const std::string& table) {
                return nextOf(c, table, name);
            });
        return sequenceNext(session, name);
    } catch (const db::DatabaseError& e) {
        // Only this call turns a busy counter into -1; the others let that error reach the caller.
        if (e.code() == db::ora::kResourceBusy) return -1;
        throw;
    }
}

void setCounter(db::Session& session, std::string_view counter, std::int64_t next) {
    const std::string name = counterName(counter);
    if (next < 1) throw core::Error(core::ErrorCategory::Input, "A document number is above 0");
    if (embedded(session)) {
        onNumbers(session, name, [&](db::Connection& c, const std::string& table) {
            auto set = c.prepare("UPDATE " + table + " SET NEXT_VALUE = ?1 WHERE NAME = ?2");
            set->bind(0, core::Variant(next));
            set->bind(1, core::Variant(name));
            set->step();
            return 0;
        });
        return;
    }
    session.scalar("SELECT MOVE_DOCUMENT_COUNTER(:S, :V, NULL)",
                   {{"S", sequenceOf(name)}, {"V", next}});
}

std::int64_t takeCounter(db::Session& session, std::string_view counter) {
    const std::string name = counterName(counter);
    if (embedded(session))
        return onNumbers(session, name, [&](db::Connection& c, const std::string& table) {
            // One statement moves and reads, so two desks cannot take the same number. RETURNING
            // sees the updated row, hence the minus 1: a stored 15 becomes 16 and 15 is returned.
            auto take = c.prepare("UPDATE " + table +
                                  " SET NEXT_VALUE = NEXT_VALUE + 1 WHERE NAME = ?1 "
                                  "RETURNING NEXT_VALUE - 1");
            take->bind(0, core::Variant(name));
            take->step();
            return take->value(0).toInt64();
        });
    return session.scalar("SELECT TAKE_DOCUMENT_COUNTER(:S)", {{"S", sequenceOf(name)}}).toInt64();
}

bool giveBackCounter(db::Session& session, std::string_view counter, std::int64_t number) {
    const std::string name = counterName(counter);
    if (number < 1) return false;
    if (embedded(session))
        return onNumbers(session, name, [&](db::Connection& c, const std::string& table) {
            // Giving back 15 while 16 is stored puts 15 back and returns true; with 17 stored no
            // row matches and the result is false.
            auto back = c.prepare("UPDATE " + table +
                                  " SET NEXT_VALUE = ?1 WHERE NAME = ?2 AND NEXT_VALUE = ?1 + 1");
            back->bind(0, core::Variant(number));
            back->bind(1, core::Variant(name));
            back->step();
            return back->changes() > 0;
        });
    // Passes number + 1 where setCounter passes NULL; only a result of 1 counts as given back.
    return session
               .scalar("SELECT MOVE_DOCUMENT_COUNTER(:S, :N, :E)",
                       {{"S", sequenceOf(name)}, {"N", number}, {"E", number + 1}})
               .toInt64() == 1;
}

}  // namespace schema::engine
