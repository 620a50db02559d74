// The client reports' routines of the service turnover and the fixed-price top-ups
// (CLIENTS_PACK.GET_CLIENT_SERVICES, GET_FP_RECHARGE). What each returns is written beside it.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "db/RowSet.h"

namespace schema::packages {

namespace {

std::vector<db::ParamDef> clientPeriod() {
    return {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATESTART", kDate),
            in("PDATEEND", kDate)};
}

db::Binds clientPeriodBinds(db::CallContext& c) {
    return {{"C", requireInt(c, "PID_CLIENT")},
            {"W", requireInt(c, "PWHO")},
            {"S", c.in("PDATESTART")},
            {"E", c.in("PDATEEND")}};
}

}  // namespace

void registerClientbookTurnoverRoutines(db::RoutineRegistry& r) {
    // GET_CLIENT_SERVICES(PID_CLIENT, PWHO, PDATESTART, PDATEEND, out DATASET): the client's
    // transactions dated within the period summed by service: ID_USLUGI, SERVICE_NAME, AMOUNT,
    // SUMPRICE (after the discount); by service id.
    std::vector<db::ParamDef> services = clientPeriod();
    services.push_back(out("DATASET", kCursor));
    r.add({"CLIENTS_PACK", "GET_CLIENT_SERVICES", services, {}, [](db::CallContext& c) {
               c.outCursor("DATASET",
                           c.session().fetch(
                               "SELECT T.ID_SERVICE AS ID_USLUGI, S.NAME AS SERVICE_NAME,\n"
                               "       SUM(T.AMOUNT) AS AMOUNT, SUM(T.AFTER_SUMPRICE) AS SUMPRICE\n"
                               "  FROM TRN T JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                               " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF >= :S\n"
                               "   AND T.DATEOF <= :E\n"
                               " GROUP BY T.ID_SERVICE, S.NAME\n"
                               " ORDER BY T.ID_SERVICE",
                               clientPeriodBinds(c)));
           }});
    // GET_FP_RECHARGE(PID_CLIENT, PWHO, PDATESTART, PDATEEND, PALLSRV, out DATASET): the
    // client's fixed-price top-ups (FP_RECHARGE) dated within the period, of every service when
    // PALLSRV is 1, else of the services of the session's list REP_FP_RECHARGE, summed by service
    // and price: ID_SERVICE, PRICE, SERVICE_NAME and SERVICE_MEASUREMENT (empty for a service
    // the services do not hold), AMOUNT_ACC and TOTAL_ACC (the account's quantity and sum),
    // AMOUNT_CARD and TOTAL_CARD (its cards'); by service and price.
    std::vector<db::ParamDef> recharge = clientPeriod();
    recharge.push_back(in("PALLSRV", kFloat));
    recharge.push_back(out("DATASET", kCursor));
    r.add({"CLIENTS_PACK", "GET_FP_RECHARGE", recharge, {}, [](db::CallContext& c) {
               db::Binds b = clientPeriodBinds(c);
               const bool all = intOr(c, "PALLSRV", 1) == 1;
               b.push_back({"ALL", std::int64_t(all ? 1 : 0)});
               b.push_back({"SID", currentSessionId(c.session())});
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       "SELECT R.ID_SERVICE, R.PRICE, COALESCE(S.NAME, '') AS SERVICE_NAME,\n"
                       "       COALESCE(S.SMLMEASUREMENT, '') AS SERVICE_MEASUREMENT,\n"
                       "       SUM(CASE WHEN R.ID_KARTY IS NULL THEN R.AMOUNT ELSE 0 END) AS "
                       "AMOUNT_ACC,\n"
                       "       SUM(CASE WHEN R.ID_KARTY IS NULL THEN 0 ELSE R.AMOUNT END) AS "
                       "AMOUNT_CARD,\n"
                       "       SUM(CASE WHEN R.ID_KARTY IS NULL THEN R.SUMMA ELSE 0 END) AS "
                       "TOTAL_ACC,\n"
                       "       SUM(CASE WHEN R.ID_KARTY IS NULL THEN 0 ELSE R.SUMMA END) AS "
                       "TOTAL_CARD\n"
                       "  FROM FP_RECHARGE R LEFT JOIN SERVICE S ON S.ID = R.ID_SERVICE\n"
                       " WHERE R.ID_CLIENT = :C AND R.WHO = :W AND R.DATE_RECHARGE >= :S\n"
                       "   AND R.DATE_RECHARGE <= :E\n"
                       "   AND (:ALL = 1 OR EXISTS (SELECT 1 FROM X$TEMP_ID L\n"
                       "          WHERE L.SESSION_ID = :SID AND L.TYPE_ID = 'REP_FP_RECHARGE'\n"
                       "            AND L.ID = R.ID_SERVICE))\n"
                       " GROUP BY R.ID_SERVICE, R.PRICE, S.NAME, S.SMLMEASUREMENT\n"
                       " ORDER BY R.ID_SERVICE, R.PRICE",
                       b));
           }});
}

}  // namespace schema::packages
