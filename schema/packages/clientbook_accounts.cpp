// The client reports' account routines: a client's account movements of a period as lines and as
// sums per service. The lines are those the balance core counts (schema/engine/Balance.h): a
// postponed top-up is in no balance and in no line; an informational line (MARK -2) changes no
// sum; a correction (IS_CORRECTION 1) counts only when asked for.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "db/RowSet.h"

namespace schema::packages {
namespace {

// The text of a movement: the moves between the account and the cards apart, else by MARK.
constexpr const char* kOperation =
    "CASE WHEN M.IS_PURSE_CHANGE = 1 AND M.MARK = -1 THEN 'Перевод на карты'\n"
    "     WHEN M.IS_PURSE_CHANGE = 1 AND M.MARK = 1 THEN 'Возврат с карт'\n"
    "     WHEN M.MARK = 1 THEN 'Пополнение'\n"
    "     WHEN M.MARK = -1 THEN 'Списание'\n"
    "     WHEN M.MARK = 0 THEN 'Компенсация'\n"
    "     ELSE 'Информация' END";
// Money in roubles, every other service in its own unit.
constexpr const char* kValue = "CASE WHEN M.ID_SERVICE = 1 THEN M.SUMPRICE ELSE M.AMOUNT END";

db::Binds clientPeriod(db::CallContext& c, const char* id, const char* who, const char* start,
                       const char* end) {
    return {
        {"C", requireInt(c, id)}, {"W", requireInt(c, who)}, {"S", c.in(start)}, {"E", c.in(end)}};
}

std::string moves(bool corrections) {
    return std::string(
               "  FROM ACCOUNT_MOVE M\n"
               "  JOIN SERVICE S ON S.ID = M.ID_SERVICE\n"
               " WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.DATEOF >= :S AND M.DATEOF <= :E\n"
               "   AND M.IS_POSTPONED = 0\n") +
           (corrections ? "" : "   AND M.IS_CORRECTION = 0\n");
}

}  // namespace

void registerClientbookAccountRoutines(db::RoutineRegistry& r) {
    // PL_INFO(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_GET_PAYMENT_NAME,
    // P_WITH_ACCOUNT_CORRECT) -> the client's account movements dated within the period, by
    // service, then time: MARK, ID_CURRENCY (the service), CURRENCY (its name), SUMPRICE
    // (unsigned: roubles for money, the unit otherwise), DATEOF, OPERATION ("Пополнение",
    // "Списание", "Компенсация", "Информация" for MARK 1, -1, 0, -2; "Перевод на карты" and
    // "Возврат с карт" for the moves between the account and the cards; with
    // P_GET_PAYMENT_NAME 1 the account change reason's text where the line names one), PL_INF
    // (the line's comments, else the number of its payment).
    r.add(
        {"CARD_BALANCE_PACK",
         "PL_INFO",
         {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
          in("PDATEOFEND", kDate), in("P_GET_PAYMENT_NAME", kFloat),
          in("P_WITH_ACCOUNT_CORRECT", kFloat)},
         kCursor,
         [](db::CallContext& c) {
             const bool reasons = intOr(c, "P_GET_PAYMENT_NAME", 0) == 1;
             const std::string operation =
                 reasons ? "COALESCE(R.TEXT, " + std::string(kOperation) + ")" : kOperation;
             c.resultCursor(c.session().fetch(
                 "SELECT M.MARK, M.ID_SERVICE AS ID_CURRENCY, S.NAME AS CURRENCY,\n"
                 "       " +
                     std::string(kValue) + " AS SUMPRICE, M.DATEOF,\n       " + operation +
                     " AS OPERATION,\n"
                     "       COALESCE(M.COMMENTS, P.NUM) AS PL_INF\n"
                     "  FROM ACCOUNT_MOVE M\n"
                     "  JOIN SERVICE S ON S.ID = M.ID_SERVICE\n"
                     "  LEFT JOIN PAYMENT P ON P.ID = M.ID_PAYMENT\n"
                     "  LEFT JOIN CODE_TEXT R ON R.DOMAIN = 'ACCOUNT_CHANGE_REASON' AND R.CODE "
                     "= M.ID_REASON\n"
                     " WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.DATEOF >= :S AND M.DATEOF "
                     "<= :E\n"
                     "   AND M.IS_POSTPONED = 0\n" +
                     (intOr(c, "P_WITH_ACCOUNT_CORRECT", 0) == 1 ? ""
                                                                 : "   AND M.IS_CORRECTION = 0\n") +
                     " ORDER BY M.ID_SERVICE, M.DATEOF, M.ID",
                 clientPeriod(c, "PID_CLIENT", "PWHO", "PDATEOFSTART", "PDATEOFEND")));
         }});
    // AMOUNT_CLIENT_BALANCE_3(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND) -> the client's
    // account movements dated within the period in time order, every service mixed, corrections
    // included, informational lines left out: ID_CURRENCY, CURRENCY, OPERATION (as PL_INFO's),
    // DATEOF, SUMPRICE signed (a write-off or a move onto the cards below 0).
    r.add({"BALANCEPACK",
           "AMOUNT_CLIENT_BALANCE_3",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate)},
           kCursor,
           [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT M.ID_SERVICE AS ID_CURRENCY, S.NAME AS CURRENCY,\n       " +
                       std::string(kOperation) + " AS OPERATION, M.DATEOF,\n" +
                       "       CASE WHEN M.MARK = -1 THEN -1 ELSE 1 END * " + kValue +
                       " AS SUMPRICE\n" + moves(true) +
                       "   AND M.MARK <> -2\n"
                       " ORDER BY M.DATEOF, M.ID",
                   clientPeriod(c, "PID_CLIENT", "PWHO", "PDATEOFSTART", "PDATEOFEND")));
           }});
    // GET_ACC_CLN_BLNS_4(P_ID_CLIENT, P_WHO, P_DATE_OF_START, P_DATE_OF_END, P_WITH_CORR) -> per
    // service with a movement of the client's account within the period (by service id):
    // ID_SERVICE, SERVICE (its name), SUMMA_PLUS (top-ups, compensations and returns from the
    // cards) and SUMMA_MINUS (write-offs and moves onto the cards, unsigned); corrections only
    // with P_WITH_CORR 1.
    r.add({"BALANCEPACK",
           "GET_ACC_CLN_BLNS_4",
           {in("P_ID_CLIENT", kFloat), in("P_WHO", kFloat), in("P_DATE_OF_START", kDate),
            in("P_DATE_OF_END", kDate), in("P_WITH_CORR", kFloat)},
           kCursor,
           [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT M.ID_SERVICE, S.NAME AS SERVICE,\n"
                   "       SUM(CASE WHEN M.MARK IN (0, 1) THEN " +
                       std::string(kValue) +
                       " ELSE 0 END) AS SUMMA_PLUS,\n"
                       "       SUM(CASE WHEN M.MARK = -1 THEN " +
                       kValue + " ELSE 0 END) AS SUMMA_MINUS\n" +
                       moves(intOr(c, "P_WITH_CORR", 0) == 1) +
                       "   AND M.MARK <> -2\n"
                       " GROUP BY M.ID_SERVICE, S.NAME ORDER BY M.ID_SERVICE",
                   clientPeriod(c, "P_ID_CLIENT", "P_WHO", "P_DATE_OF_START", "P_DATE_OF_END")));
           }});
}

}  // namespace schema::packages
