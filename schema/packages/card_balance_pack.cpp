// CARD_BALANCE_PACK: the movements of client accounts as the staff reports read them, and the
// balance of one card purse.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

namespace schema::packages {

void registerCardBalancePack(db::RoutineRegistry& r) {
    // GET_MOVE_ACCOUNT(PID_EMPLOYE, PDATEOFSTART, PDATEOFEND, P_WITH_ACCOUNT_CORRECT) -> cursor
    // of the movements, dated within the period (both ends included), of the accounts of the
    // clients linked to the staff member (STAFF_CLIENT, the member's own links, not the default
    // ones). When the session's client list REP_EMP_MOVE_ACCOUNT (X$TEMP_CLIENT_NAME) holds
    // clients, only those of them (kind 2 firm, 3 person). Informational lines (MARK -2) are left
    // out, corrections (IS_CORRECTION 1) unless P_WITH_ACCOUNT_CORRECT is 1.
    // Columns: NAME_CLIENT, DATEOF, ID_CURRENCY and CURRENCY (the account's service), OPERATION
    // (its long name), SUMPRICE (a write-off negative; for an account of goods counted in
    // quantity, the quantity), PL_INF (the movement's comment), MARK (1 for such an account,
    // 0 for money). Ordered by client name, date and movement.
    r.add({"CARD_BALANCE_PACK",
           "GET_MOVE_ACCOUNT",
           {in("PID_EMPLOYE", kInt), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
            in("P_WITH_ACCOUNT_CORRECT", kInt)},
           kCursor,
           [](db::CallContext& c) {
               db::Session& s = c.session();
               db::Binds b{{"E", c.in("PID_EMPLOYE")},
                           {"FROM", c.in("PDATEOFSTART")},
                           {"TO", c.in("PDATEOFEND")},
                           {"CORR", std::int64_t(intOr(c, "P_WITH_ACCOUNT_CORRECT", 0) == 1)},
                           {"S", currentSessionId(s)}};
               c.resultCursor(s.fetch(
                   "SELECT CL.NAME AS NAME_CLIENT, M.DATEOF, M.ID_SERVICE AS ID_CURRENCY,\n"
                   "       SV.NAME AS CURRENCY, O.LONG_NAME AS OPERATION,\n"
                   "       CASE WHEN M.ID_SERVICE = 1 THEN M.SUMPRICE ELSE M.AMOUNT END\n"
                   "         * CASE WHEN M.MARK = -1 THEN -1 ELSE 1 END AS SUMPRICE,\n"
                   "       M.COMMENTS AS PL_INF,\n"
                   "       CASE WHEN M.ID_SERVICE = 1 THEN 0 ELSE 1 END AS MARK\n"
                   "  FROM ACCOUNT_MOVE M\n"
                   "  JOIN STAFF_CLIENT SC ON SC.ID_CLIENT = M.ID_CLIENT AND SC.WHO = M.WHO\n"
                   "  JOIN CLIENT CL ON CL.ID = M.ID_CLIENT AND CL.WHO = M.WHO\n"
                   "  JOIN SERVICE SV ON SV.ID = M.ID_SERVICE\n"
                   "  LEFT JOIN OPERATION O ON O.ID = M.ID_OPERATION\n"
                   " WHERE SC.ID_CHELOVEKA = :E AND M.DATEOF BETWEEN :FROM AND :TO\n"
                   "   AND M.MARK <> -2 AND (M.IS_CORRECTION = 0 OR :CORR = 1)\n"
                   "   AND (NOT EXISTS (SELECT 1 FROM X$TEMP_CLIENT_NAME T\n"
                   "                     WHERE T.SESSION_ID = :S\n"
                   "                       AND T.TYPE_ID = 'REP_EMP_MOVE_ACCOUNT')\n"
                   "        OR EXISTS (SELECT 1 FROM X$TEMP_CLIENT_NAME T\n"
                   "                    WHERE T.SESSION_ID = :S\n"
                   "                      AND T.TYPE_ID = 'REP_EMP_MOVE_ACCOUNT'\n"
                   "                      AND T.ID_CLIENT = M.ID_CLIENT\n"
                   "                      AND T.CLIENT_KIND = CASE WHEN M.WHO = 1 THEN 2 ELSE 3 "
                   "END))\n"
                   " ORDER BY CL.NAME, M.DATEOF, M.ID",
                   b));
           }});
    // GET_CARDBALANCE(IS_PROCESSING, PSERVICE, PID_CARD, PID_CLIENT, PWHO, PDATEOFSTART,
    // PDATEOFEND, PSCHEME, P1 .. P10 out): the purse PSERVICE of the client's card PID_CARD in the
    // scheme PSCHEME over the period (both ends included), money in roubles, other purses in
    // their units, by the rules of schema/engine/Balance.h for the cards' purses:
    // P1 top-ups, the value moved onto the card from the account (ACCOUNT_MOVE IS_PURSE_CHANGE 1,
    // MARK -1, with the card's ID_KARTY); P2 write-offs, the value moved back to the account
    // (MARK 1); P3 the returns onto the card (operation 3), part of P4; P4 the purse's sales
    // (operations 3 and 24, a return as stored); P5 their discount; P6 their sum before the
    // discount; P7 the card's postponed operations in the purse (POSTPONED_OP, STATE 0, starting
    // within the period); P8 the incoming rest (everything before the period); P9 the outgoing
    // rest, P8 + P1 - P2 - P4; P10 the count of the card's transactions in the purse and scheme
    // within the period, any operation. Account movements carry no scheme: they are scheme 1's.
    // IS_PROCESSING is not read (one date per transaction). Every output is a number, 0 for none.
    std::vector<db::ParamDef> card = {in("IS_PROCESSING", kFloat), in("PSERVICE", kFloat),
                                      in("PID_CARD", kFloat),      in("PID_CLIENT", kFloat),
                                      in("PWHO", kFloat),          in("PDATEOFSTART", kDate),
                                      in("PDATEOFEND", kDate),     in("PSCHEME", kFloat)};
    for (const char* p : {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10"})
        card.push_back(out(p, kFloat));
    r.add({"CARD_BALANCE_PACK", "GET_CARDBALANCE", card, {}, [](db::CallContext& c) {
               for (const char* name : {"PDATEOFSTART", "PDATEOFEND"})
                   if (c.in(name).isNull())
                       raiseApplicationError(c.session(), 20001, std::string(name) + " is null");
               const db::Binds b = {
                   {"K", requireInt(c, "PID_CARD")}, {"C", requireInt(c, "PID_CLIENT")},
                   {"W", requireInt(c, "PWHO")},     {"SV", requireInt(c, "PSERVICE")},
                   {"SC", intOr(c, "PSCHEME", 1)},   {"D1", c.in("PDATEOFSTART")},
                   {"D2", c.in("PDATEOFEND")}};
               const std::string v =
                   "CASE WHEN T.ID_CURRENCY = 1 THEN T.AFTER_SUMPRICE ELSE T.AMOUNT END";
               const std::string m = "CASE WHEN M.ID_SERVICE = 1 THEN M.SUMPRICE ELSE M.AMOUNT END";
               auto number = [](const db::RowSet& row, const char* name) {
                   const core::Variant x = row.size() ? row.value(0, name) : core::Variant();
                   return x.isNull() ? 0.0 : x.toDouble();
               };
               const db::RowSet moves = c.session().fetch(
                   "SELECT SUM(CASE WHEN M.DATEOF < :D1 AND M.MARK = -1 THEN " + m +
                       " WHEN M.DATEOF < :D1 AND M.MARK = 1 THEN -(" + m +
                       ") ELSE 0 END) AS BEFORE_MOVES,\n"
                       "       SUM(CASE WHEN M.DATEOF >= :D1 AND M.MARK = -1 THEN " +
                       m +
                       " ELSE 0 END) AS ONTO,\n"
                       "       SUM(CASE WHEN M.DATEOF >= :D1 AND M.MARK = 1 THEN " +
                       m +
                       " ELSE 0 END) AS BACK\n"
                       "  FROM ACCOUNT_MOVE M\n"
                       " WHERE M.ID_KARTY = :K AND M.ID_CLIENT = :C AND M.WHO = :W\n"
                       "   AND M.ID_SERVICE = :SV AND M.IS_PURSE_CHANGE = 1 AND :SC = 1\n"
                       "   AND M.DATEOF <= :D2",
                   b);
               const db::RowSet sales = c.session().fetch(
                   "SELECT SUM(CASE WHEN T.DATEOF < :D1 AND T.ID_OPERATION IN (3, 24) THEN " + v +
                       " ELSE 0 END) AS BEFORE_SALES,\n"
                       "       SUM(CASE WHEN T.DATEOF >= :D1 AND T.ID_OPERATION = 3 THEN " +
                       v +
                       " ELSE 0 END) AS RETURNS,\n"
                       "       SUM(CASE WHEN T.DATEOF >= :D1 AND T.ID_OPERATION IN (3, 24) THEN " +
                       v +
                       " ELSE 0 END) AS SALES,\n"
                       "       SUM(CASE WHEN T.DATEOF >= :D1 AND T.ID_OPERATION IN (3, 24) THEN "
                       "T.DISCONT ELSE 0 END) AS DISCOUNT,\n"
                       "       SUM(CASE WHEN T.DATEOF >= :D1 AND T.ID_OPERATION IN (3, 24) THEN "
                       "T.BEFORE_SUMPRICE ELSE 0 END) AS BEFORE_DISCOUNT,\n"
                       "       SUM(CASE WHEN T.DATEOF >= :D1 THEN 1 ELSE 0 END) AS COUNTED\n"
                       "  FROM TRN T\n"
                       " WHERE T.ID_KARTY = :K AND T.ID_CLIENT = :C AND T.WHO = :W\n"
                       "   AND T.ID_CURRENCY = :SV AND T.ID_SCHEME = :SC AND T.DATEOF <= :D2",
                   b);
               const core::Variant postponed = c.session().scalar(
                   "SELECT SUM(P.AMOUNT) FROM POSTPONED_OP P WHERE P.ID_KARTY = :K AND "
                   "P.ID_PURSE = :SV AND P.STATE = 0 AND :SC = 1 AND P.DATE_FROM >= :D1 AND "
                   "P.DATE_FROM <= :D2",
                   b);
               const double topUps = number(moves, "ONTO");
               const double writeOffs = number(moves, "BACK");
               const double sold = number(sales, "SALES");
               const double incoming =
                   number(moves, "BEFORE_MOVES") - number(sales, "BEFORE_SALES");
               c.out("P1", topUps);
               c.out("P2", writeOffs);
               c.out("P3", number(sales, "RETURNS"));
               c.out("P4", sold);
               c.out("P5", number(sales, "DISCOUNT"));
               c.out("P6", number(sales, "BEFORE_DISCOUNT"));
               c.out("P7", postponed.isNull() ? 0.0 : postponed.toDouble());
               c.out("P8", incoming);
               c.out("P9", incoming + topUps - writeOffs - sold);
               c.out("P10", number(sales, "COUNTED"));
           }});
}

}  // namespace schema::packages
