// The stand-in routine of the client reports' online parameters: the online state and limit rows
// of a client's account. A missing date is given as
// 1 January 1900, the mark the reports read as no date.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "db/RowSet.h"

#include "core/DateTime.h"

namespace schema::packages {

namespace {

core::Variant dateOrMark(const core::Variant& v) {
    return v.isNull() ? core::Variant(core::DateTime::fromDate(1900, 1, 1)) : v;
}
}  // namespace

void registerClientbookOnlineRoutines(db::RoutineRegistry& r) {
    // GET_ONLINE_CLN_PARAM(P_ID_CLIENT, P_WHO, P_SHOW_INACTIVE_SRV, out P_BALANCE, P_LAST_TRN,
    // P_OVERDRAFT, P_DATE_ONLINE, P_CHECK_BALANCE, P_CHECK_LIMIT, P_DATASET): the account's state
    // (ONLINE_ACCOUNT: BALANCE, DATE_ONLINE, CHECK_BALANCE, CHECK_LIMIT; 0, the no-date mark,
    // "N" and "N" without a row), the client's OVERDRAFT, P_LAST_TRN the client's latest
    // transaction (the no-date mark without); the cursor the account's limit rows
    // (ONLINE_ACCOUNT_LIMIT by service, inactive services' only when P_SHOW_INACTIVE_SRV is 1):
    // NAME (the service's name), ACTIVE ("Активна" or "Неактивна" by the service's RACTIVE),
    // LIMIT_NAME, BALANCE, BALANCE_FP, OVERDRAFT, TIME_CREDIT_BALANCE, DAILY_, WEEKLY_,
    // MONTHLY_CURRENT, DAILY_, WEEKLY_, MONTHLY_LIMIT, all zero rows too.
    r.add({"BALANCEPACK",
           "GET_ONLINE_CLN_PARAM",
           {in("P_ID_CLIENT", kFloat), in("P_WHO", kFloat), in("P_SHOW_INACTIVE_SRV", kFloat),
            out("P_BALANCE", kFloat), out("P_LAST_TRN", kDate), out("P_OVERDRAFT", kFloat),
            out("P_DATE_ONLINE", kDate), out("P_CHECK_BALANCE", kText), out("P_CHECK_LIMIT", kText),
            out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const db::Binds b = {{"C", requireInt(c, "P_ID_CLIENT")},
                                    {"W", requireInt(c, "P_WHO")},
                                    {"I", intOr(c, "P_SHOW_INACTIVE_SRV", 1)}};
               const db::RowSet state = c.session().fetch(
                   "SELECT A.BALANCE, A.DATE_ONLINE, A.CHECK_BALANCE, A.CHECK_LIMIT,\n"
                   "       (SELECT C.OVERDRAFT FROM CLIENT C WHERE C.ID = :C AND C.WHO = :W) AS "
                   "OVERDRAFT,\n"
                   "       (SELECT MAX(T.DATEOF) FROM TRN T WHERE T.ID_CLIENT = :C AND T.WHO = "
                   ":W) AS LAST_TRN\n"
                   "  FROM (SELECT 1 AS ONE) X\n"
                   "  LEFT JOIN ONLINE_ACCOUNT A ON A.ID_CLIENT = :C AND A.WHO = :W",
                   {{"C", b[0].second}, {"W", b[1].second}});
               auto value = [&](const char* name, core::Variant fallback) {
                   const core::Variant v = state.value(0, name);
                   return v.isNull() ? fallback : v;
               };
               c.out("P_BALANCE", value("BALANCE", core::Variant(0.0)));
               c.out("P_LAST_TRN", dateOrMark(state.value(0, "LAST_TRN")));
               c.out("P_OVERDRAFT", value("OVERDRAFT", core::Variant(0.0)));
               c.out("P_DATE_ONLINE", dateOrMark(state.value(0, "DATE_ONLINE")));
               c.out("P_CHECK_BALANCE", value("CHECK_BALANCE", core::Variant(std::string("N"))));
               c.out("P_CHECK_LIMIT", value("CHECK_LIMIT", core::Variant(std::string("N"))));
               c.outCursor(
                   "P_DATASET",
                   c.session().fetch(
                       "SELECT S.NAME, CASE WHEN S.RACTIVE = 1 THEN 'Активна' ELSE 'Неактивна' "
                       "END AS ACTIVE,\n"
                       "       L.LIMIT_NAME, L.BALANCE, L.BALANCE_FP, L.OVERDRAFT, "
                       "L.TIME_CREDIT_BALANCE,\n"
                       "       L.DAILY_CURRENT, L.WEEKLY_CURRENT, L.MONTHLY_CURRENT, "
                       "L.DAILY_LIMIT,\n"
                       "       L.WEEKLY_LIMIT, L.MONTHLY_LIMIT\n"
                       "  FROM ONLINE_ACCOUNT_LIMIT L JOIN SERVICE S ON S.ID = L.ID_SERVICE\n"
                       " WHERE L.ID_CLIENT = :C AND L.WHO = :W AND (:I = 1 OR S.RACTIVE = 1)\n"
                       " ORDER BY L.ID_SERVICE, L.ID",
                       b));
           }});
}

}  // namespace schema::packages
