// REPORT_PACK: the work procedures of the client reports. Each runs for one client and one closed
// period and answers a cursor RESULT; the report data modules call them once per marked client.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

namespace schema::packages {

namespace {

db::Binds clientBinds(db::CallContext& c) {
    return {{"FROM", c.in("PDATE_OF_START")},
            {"TO", c.in("PDATE_OF_END")},
            {"WHO", c.in("PWHO")},
            {"CLIENT", c.in("PID_CLIENT")}};
}

// A client is its number and its kind together (0 private person, 1 firm): the same number
// names a firm and a private person, whose transactions never mix.
constexpr const char* kClientCondition =
    "T.ID_CLIENT = :CLIENT AND T.WHO = :WHO AND T.DATEOF BETWEEN :FROM AND :TO";

}  // namespace

void registerReportPack(db::RoutineRegistry& r) {
    const std::vector<db::ParamDef> params = {in("PDATE_OF_START", kDate),
                                              in("PDATE_OF_END", kDate), in("PWHO", kInt),
                                              in("PID_CLIENT", kFloat), out("RESULT", kCursor)};
    // CLIENT_SERVICES(PDATE_OF_START, PDATE_OF_END, PWHO, PID_CLIENT, RESULT out): the client's
    // turnover of the period by service: ID_SERVICE, SERVICE, MEASUREMENT, AMOUNT (quantity),
    // SUMMA (after the discount), DISCONT, TRN_COUNT; ordered by service. Services without
    // transactions are left out.
    r.add({"REPORT_PACK", "CLIENT_SERVICES", params, {}, [](db::CallContext& c) {
               c.outCursor(
                   "RESULT",
                   c.session().fetch(
                       std::string("SELECT T.ID_SERVICE, S.NAME AS SERVICE, S.MEASUREMENT, "
                                   "SUM(T.AMOUNT) AS AMOUNT, SUM(T.AFTER_SUMPRICE) AS SUMMA, "
                                   "SUM(T.DISCONT) AS DISCONT, COUNT(*) AS TRN_COUNT "
                                   "FROM TRN T JOIN SERVICE S ON S.ID = T.ID_SERVICE WHERE ") +
                           kClientCondition +
                           " GROUP BY T.ID_SERVICE, S.NAME, S.MEASUREMENT "
                           "ORDER BY T.ID_SERVICE",
                       clientBinds(c)));
           }});
    // CLIENT_TRANSACTIONS(PDATE_OF_START, PDATE_OF_END, PWHO, PID_CLIENT, RESULT out): the
    // client's transactions of the period in time order: ID, DATEOF, ID_KARTY, ID_SERVICE,
    // SERVICE, AMOUNT, AFTER_PRICE, SUMMA (after the discount), DISCONT.
    r.add({"REPORT_PACK", "CLIENT_TRANSACTIONS", params, {}, [](db::CallContext& c) {
               c.outCursor(
                   "RESULT",
                   c.session().fetch(
                       std::string(
                           "SELECT T.ID, T.DATEOF, T.ID_KARTY, T.ID_SERVICE, S.NAME AS SERVICE, "
                           "T.AMOUNT, T.AFTER_PRICE, T.AFTER_SUMPRICE AS SUMMA, T.DISCONT "
                           "FROM TRN T JOIN SERVICE S ON S.ID = T.ID_SERVICE WHERE ") +
                           kClientCondition + " ORDER BY T.DATEOF, T.ID",
                       clientBinds(c)));
           }});
}

}  // namespace schema::packages
