#include "schema/seed/DemoPeriod.h"

#include "db/DatabaseError.h"
#include "db/Session.h"

#include <string>
#include <utility>
#include <vector>

namespace schema {
namespace {

int monthIndex(const core::DateTime& d) {
    return d.year() * 12 + d.month() - 1;
}

// `d` moved by whole months; a month's last day stays its month's last day.
core::DateTime moved(const core::DateTime& d, int months) {
    const core::DateTime out = d.addMonths(months);
    if (d.day() != core::DateTime::daysInMonth(d.year(), d.month())) return out;
    const int last = core::DateTime::daysInMonth(out.year(), out.month());
    return core::DateTime(out.serial() + (last - out.day()));
}

// The date and time columns of the schema's tables (views left out).
std::vector<std::pair<std::string, std::string>> dateColumns(db::Session& session) {
    db::RowSet rows;
    if (session.dialect() == "postgresql") {
        rows = session.fetch(
            "SELECT UPPER(C.TABLE_NAME), UPPER(C.COLUMN_NAME) FROM INFORMATION_SCHEMA.COLUMNS C "
            "JOIN INFORMATION_SCHEMA.TABLES T ON T.TABLE_SCHEMA = C.TABLE_SCHEMA "
            "AND T.TABLE_NAME = C.TABLE_NAME AND T.TABLE_TYPE = 'BASE TABLE' "
            "WHERE C.TABLE_SCHEMA = LOWER(:S) AND (C.DATA_TYPE LIKE 'timestamp%' "
            "OR C.DATA_TYPE = 'date') ORDER BY 1, 2",
            {{"S", session.schema()}});
    } else {
        const std::string s = "\"" + session.schema() + "\"";
        rows =
            session.fetch("SELECT UPPER(M.NAME), UPPER(P.NAME) FROM " + s +
                          ".SQLITE_MASTER M JOIN PRAGMA_TABLE_INFO(M.NAME, '" + session.schema() +
                          "') P WHERE M.TYPE = 'table' AND UPPER(P.TYPE) IN ('TIMESTAMP', "
                          "'DATE', 'DATETIME') ORDER BY 1, 2");
    }
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t i = 0; i < rows.size(); ++i)
        out.emplace_back(rows.row(i)[0].toString(), rows.row(i)[1].toString());
    return out;
}

// The columns that say when something happened (not until when something holds): none of them
// may lie after the moment the demo is made.
std::vector<std::pair<std::string, std::string>> happenedColumns() {
    return {{"TRN", "DATEOF"},
            {"TRN", "DATE_PROCESSING"},
            {"TRN", "DATE_CREATE"},
            {"TRN_ARCHIVE", "DATEOF"},
            {"TRN_ARCHIVE", "DATE_PROCESSING"},
            {"TRN_CORRECTION", "DATE_CORR"},
            {"TRN_CORRECTION", "DATE_PROCESSING"},
            {"ZQK_TRN", "DATEOF"},
            {"ACCOUNT_MOVE", "DATEOF"},
            {"PAYMENT", "DATE_PAYMENT"},
            {"PAYMENT", "DATE_CASH"},
            {"SALEBOOK_ITEM", "DATE_FACTURA"},
            {"FIXED_PRICE_ENTRY", "DATE_RECORD"},
            {"FIXED_PRICE_ENTRY", "DATE_TRN"},
            {"FP_RECHARGE", "DATE_RECHARGE"},
            {"CLIENT_NOTICE", "DATE_NOTICE"},
            {"CARD", "DATE_WITHDRAW"},
            {"CARD_OIL", "DATE_OIL"},
            {"ZSMC_COMP", "DATE_OF"},
            {"ZSMC_COMP_ERROR", "DATE_OF"}};
}

}  // namespace

core::DateTime demoReportMonth(core::DateTime today) {
    return core::DateTime::fromDate(today.year(), today.month(), 1).addMonths(-1);
}

core::DateTime fixtureMonth() {
    return core::DateTime::fromDate(2024, 3, 1);
}
core::DateTime archiveFixtureMonth() {
    return core::DateTime::fromDate(2022, 12, 1);
}

void moveDemoToToday(db::Session& session, core::DateTime today) {
    const core::DateTime from = core::DateTime::fromDate(2021, 1, 1);
    const core::DateTime to = core::DateTime::fromDate(2025, 1, 1);
    // Tables whose fixture month is another one: the archived month, the service fees' last
    // month written off (February 2024; a month's fee is written off once it is over) and the
    // month of their write-off errors (January 2024).
    const std::pair<const char*, core::DateTime> ownMonths[] = {
        {"TRN_ARCHIVE", archiveFixtureMonth()},
        {"ZSMC_COMP", core::DateTime::fromDate(2024, 2, 1)},
        {"ZSMC_COMP_ERROR", core::DateTime::fromDate(2024, 1, 1)}};
    const core::DateTime reportMonth = demoReportMonth(today);
    for (const auto& [table, column] : dateColumns(session)) {
        core::DateTime month = fixtureMonth();
        for (const auto& own : ownMonths)
            if (table == own.first) month = own.second;
        const int shift = monthIndex(reportMonth) - monthIndex(month);
        if (shift <= 0) continue;
        // Latest first: a moved value never meets one still to move.
        const db::RowSet values =
            session.fetch("SELECT DISTINCT " + column + " FROM " + table + " WHERE " + column +
                              " >= :F AND " + column + " < :T ORDER BY 1 DESC",
                          {{"F", from}, {"T", to}});
        for (std::size_t i = 0; i < values.size(); ++i) {
            const core::DateTime old = values.row(i)[0].toDateTime();
            // A value the seed's own rows hold already where a key must be unique stays where
            // it is.
            db::SavepointGuard guard(session, "MOVE_DEMO");
            try {
                // Within a millisecond of it: a value written as text without its milliseconds
                // matches too.
                const double ms = 1.0 / 86400000.0;
                session.execute("UPDATE " + table + " SET " + column + " = :N WHERE " + column +
                                    " > :A AND " + column + " < :Z",
                                {{"N", moved(old, shift)},
                                 {"A", core::DateTime(old.serial() - ms)},
                                 {"Z", core::DateTime(old.serial() + ms)}});
                guard.release();
            } catch (const db::DatabaseError&) {
                // The guard goes back to before the update.
            }
        }
    }
    // What happened after the fixtures' month (a sale just past its end, a fee written off when
    // it is over) happened in the first days of this one: a day still to come is today.
    const core::DateTime now = today;
    for (const auto& [table, column] : happenedColumns())
        session.execute(
            std::string("UPDATE ") + table + " SET " + column + " = :N WHERE " + column + " > :N",
            {{"N", now}});
    // The seed's cash collections lie in the hours before the demo is made (the collection-time
    // bands count back from then): those of this month stand a month earlier too, in the default
    // period.
    const core::DateTime thisMonth = reportMonth.addMonths(1);
    const std::int64_t firstId =
        session.scalar("SELECT COALESCE(MAX(ID), 0) FROM COLLECTION_SESSION").toInt64();
    const db::RowSet collections = session.fetch(
        "SELECT ID, ID_EMITENT, NUM_TERMINAL, DATE_START, DATE_STOP, SUCCESS, TRN_COUNT FROM "
        "COLLECTION_SESSION WHERE DATE_START >= :B ORDER BY ID",
        {{"B", thisMonth}});
    for (std::size_t i = 0; i < collections.size(); ++i) {
        const auto& row = collections.row(i);
        const core::Variant stop = row[4];
        session.execute(
            "INSERT INTO COLLECTION_SESSION (ID, ID_EMITENT, NUM_TERMINAL, DATE_START, DATE_STOP, "
            "SUCCESS, TRN_COUNT) VALUES (:ID, :E, :T, :B, :S, :OK, :N)",
            {{"ID", firstId + std::int64_t(i) + 1},
             {"E", row[1]},
             {"T", row[2]},
             {"B", row[3].toDateTime().addMonths(-1)},
             {"S", stop.isNull() ? stop : core::Variant(stop.toDateTime().addMonths(-1))},
             {"OK", row[5]},
             {"N", row[6]}});
    }
    // The seed's transactions run under the contract of their client that covers their day.
    session.execute(
        "UPDATE TRN SET OC_CONTRACT = (SELECT MIN(K.CONTRACT_GUID) FROM CONTRACT K WHERE "
        "K.ID_CLIENT = TRN.ID_CLIENT AND K.WHO = TRN.WHO AND TRN.DATEOF >= K.DATE_START AND "
        "TRN.DATEOF <= K.DATE_FINISH) WHERE OC_CONTRACT IS NULL");
    // The client lists start on the firm type "Клиент": the firms that trade in the reports'
    // month, or whose accounts move in it, are of it, so that a new user's lists show them.
    const core::DateTime month = reportMonth;
    session.execute(
        "UPDATE CLIENT SET CLIENTTYPE = 0 WHERE WHO = 1 AND COALESCE(CLIENTTYPE, 0) <> 0 AND "
        "(EXISTS (SELECT 1 FROM TRN T WHERE T.ID_CLIENT = CLIENT.ID AND T.WHO = 1 AND "
        "T.DATEOF >= :B AND T.DATEOF < :E) OR "
        "EXISTS (SELECT 1 FROM ACCOUNT_MOVE M WHERE M.ID_CLIENT = CLIENT.ID AND M.WHO = 1 AND "
        "M.DATEOF >= :B AND M.DATEOF < :E))",
        {{"B", month}, {"E", month.addMonths(1)}});
    session.commit();
}

}  // namespace schema
