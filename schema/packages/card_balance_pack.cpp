// CARD_BALANCE_PACK: the movements of client accounts as the staff reports read them, and the
// period figures of a card purse (GET_CARDBALANCE_PURSE; the figures of GET_CARDBALANCE are the
// card turnover's, clientbook_card_turnover.cpp).

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include <string_view>
#include <vector>

namespace schema::packages {

namespace {
const char* const kPurseFigures[] = {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10"};
}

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
    // GET_CARDBALANCE_PURSE(IS_PROCESSING, PSERVICE, PID_CARD, PID_CLIENT, PWHO, PDATEOFSTART,
    // PDATEOFEND, PSCHEME, P1 .. P10 out): the card's purse PSERVICE in scheme PSCHEME as its
    // top-ups and write-offs report reads it, in the purse's value (money for the base purse 1,
    // otherwise the quantity). What goes onto the purse: its purse operations (OPERATION.IS_PURSE
    // 1, by the operation's sign; a transfer, sign 0, by its own) and the moves from the account
    // onto the card (ACCOUNT_MOVE IS_PURSE_CHANGE 1, MARK -1; back to the account, MARK 1, goes
    // off it; moves count under scheme 1); its sales and returns (the other operations, by their
    // sign) change its rest. P1 the top-ups of the period (what went on), P2 its write-offs (what
    // went off, negative), P8 the rest before the period, P9 the rest at its end; the others 0.
    // Never null.
    std::vector<db::ParamDef> purse = {in("IS_PROCESSING", kInt), in("PSERVICE", kFloat),
                                       in("PID_CARD", kFloat),    in("PID_CLIENT", kFloat),
                                       in("PWHO", kFloat),        in("PDATEOFSTART", kDate),
                                       in("PDATEOFEND", kDate),   in("PSCHEME", kFloat)};
    for (const char* p : kPurseFigures) purse.push_back(out(p, kFloat));
    r.add({"CARD_BALANCE_PACK", "GET_CARDBALANCE_PURSE", purse, {}, [](db::CallContext& c) {
               const db::Binds b{
                   {"K", requireInt(c, "PID_CARD")}, {"SV", requireInt(c, "PSERVICE")},
                   {"SC", intOr(c, "PSCHEME", 1)},   {"C", requireInt(c, "PID_CLIENT")},
                   {"W", requireInt(c, "PWHO")},     {"D1", c.in("PDATEOFSTART")},
                   {"D2", c.in("PDATEOFEND")}};
               // Signed movements (D date, V value, P 1 for a top-up or write-off).
               const std::string moves =
                   "SELECT T.DATEOF AS D,\n"
                   "       CASE WHEN O.SIGN = 0 THEN 1 ELSE O.SIGN END\n"
                   "         * CASE WHEN T.ID_CURRENCY = 1 THEN T.AFTER_SUMPRICE ELSE T.AMOUNT END"
                   " AS V,\n"
                   "       O.IS_PURSE AS P\n"
                   "  FROM TRN T JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
                   " WHERE T.ID_KARTY = :K AND T.ID_CURRENCY = :SV AND T.ID_SCHEME = :SC\n"
                   "   AND T.ID_CLIENT = :C AND T.WHO = :W\n"
                   "UNION ALL\n"
                   "SELECT M.DATEOF, -M.MARK * CASE WHEN M.ID_SERVICE = 1 THEN M.SUMPRICE\n"
                   "                                ELSE M.AMOUNT END, 1\n"
                   "  FROM ACCOUNT_MOVE M\n"
                   " WHERE M.ID_KARTY = :K AND M.ID_SERVICE = :SV AND M.IS_PURSE_CHANGE = 1\n"
                   "   AND M.MARK IN (-1, 1) AND M.ID_CLIENT = :C AND M.WHO = :W AND :SC = 1\n";
               const db::RowSet row = c.session().fetch(
                   "SELECT COALESCE(SUM(CASE WHEN X.D >= :D1 AND X.P = 1 AND X.V > 0 THEN X.V"
                   " ELSE 0 END), 0) AS P1,\n"
                   "       COALESCE(SUM(CASE WHEN X.D >= :D1 AND X.P = 1 AND X.V < 0 THEN X.V"
                   " ELSE 0 END), 0) AS P2,\n"
                   "       COALESCE(SUM(CASE WHEN X.D < :D1 THEN X.V ELSE 0 END), 0) AS P8,\n"
                   "       COALESCE(SUM(X.V), 0) AS P9\n"
                   "  FROM (" +
                       moves + ") X\n WHERE X.D <= :D2",
                   b);
               for (const char* p : kPurseFigures) {
                   const bool kept = std::string_view(p) == "P1" || std::string_view(p) == "P2" ||
                                     std::string_view(p) == "P8" || std::string_view(p) == "P9";
                   const core::Variant x = kept && row.size() ? row.value(0, p) : core::Variant();
                   c.out(p, core::Variant(x.isNull() ? 0.0 : x.toDouble()));
               }
           }});
}

}  // namespace schema::packages
