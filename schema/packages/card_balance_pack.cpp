// CARD_BALANCE_PACK: the movements of client accounts as the staff reports read them (the card
// purse figures of GET_CARDBALANCE are the card turnover's, clientbook_card_turnover.cpp).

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
}

}  // namespace schema::packages
