// The client reports' purse routines: a client's cards with their purses, balances and limits
// (CARD_BALANCE_PACK.GET_CARD_INFO and its kin) and a card's last state. What each returns, and
// what the reports leave open, is written beside it.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "db/RowSet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

#include <string>

namespace schema::packages {
namespace {

// The columns every purse cursor starts with: the card's printed number and holder, the purse
// (its service's id and name), its scheme's name, its balance now, its day limit (null without
// one) and the limit's kind ("Сум" by sum, LIMIT_KIND 0; "Кол" by quantity).
constexpr const char* kPurseColumns =
    "SELECT CAST(K.GRAFNUM AS VARCHAR(20)) AS GRAF_NUM, K.OWNER, CP.ID_PURSE AS ID_CURRENCY,\n"
    "       S.NAME AS CURRENCY, SC.NAME AS SCHEME, CAST(CP.BALANCE AS FLOAT) AS BALANCE,\n"
    "       CAST(CP.DAY_LIMIT AS FLOAT) AS DAY_LIMIT,\n"
    "       CASE WHEN CP.LIMIT_KIND = 0 THEN 'Сум' ELSE 'Кол' END AS TYPE_LIMIT";
constexpr const char* kPurseJoins =
    "  FROM CARD K\n"
    "  JOIN CARD_PURSE CP ON CP.ID_KARTY = K.ID\n"
    "  JOIN SERVICE S ON S.ID = CP.ID_PURSE\n"
    "  LEFT JOIN SCHEME SC ON SC.ID = CP.ID_SCHEME\n"
    " WHERE K.ID_CLIENT = :C AND K.WHO = :W\n";
constexpr const char* kPurseOrder = " ORDER BY K.GRAFNUM, CP.ID_PURSE, CP.ID_SCHEME";
// The card's value in the purse of a transaction: roubles for money, the unit otherwise.
constexpr const char* kTrnValue =
    "CASE WHEN T.ID_CURRENCY = 1 THEN T.AFTER_SUMPRICE ELSE T.AMOUNT END";

db::Binds purseClientBinds(db::CallContext& c) {
    return {{"C", requireInt(c, "PID_CLIENT")}, {"W", requireInt(c, "PWHO")}};
}

db::Binds pursePeriodBinds(db::CallContext& c) {
    db::Binds b = purseClientBinds(c);
    b.push_back({"S", c.in("PDATEOFSTART")});
    b.push_back({"E", c.in("PDATEOFEND")});
    return b;
}

// The net value of the account's moves onto the card's purse (MARK -1 onto it, 1 back) dated
// `when`, signed as the purse sees them.
std::string movesOnto(const char* mark, const std::string& when) {
    return "COALESCE((SELECT SUM(CASE WHEN M.ID_SERVICE = 1 THEN M.SUMPRICE ELSE M.AMOUNT END) "
           "FROM ACCOUNT_MOVE M WHERE M.ID_KARTY = K.ID AND M.ID_SERVICE = CP.ID_PURSE AND "
           "M.IS_PURSE_CHANGE = 1 AND M.MARK = " +
           std::string(mark) + " AND M.DATEOF " + when + "), 0)";
}

std::string trnValue(const std::string& when) {
    return std::string("COALESCE((SELECT SUM(") + kTrnValue +
           ") FROM TRN T WHERE T.ID_KARTY = K.ID AND T.ID_CURRENCY = CP.ID_PURSE AND T.DATEOF " +
           when + "), 0)";
}

// The postponed operations of the card's purse made within the period and not yet realised
// (generated or sent): `sign` ">= 0" the top-ups, "< 0" the write-offs.
std::string postponed(const char* sign) {
    return std::string(
               "COALESCE((SELECT SUM(P.AMOUNT) FROM POSTPONED_OP P WHERE P.ID_KARTY = K.ID AND "
               "P.ID_PURSE = CP.ID_PURSE AND P.STATE IN (0, 1) AND P.AMOUNT ") +
           sign +
           " AND COALESCE(P.DATE_CREATE, P.DATE_FROM) >= :S AND "
           "COALESCE(P.DATE_CREATE, P.DATE_FROM) <= :E), 0)";
}

// The cards a purse routine of the period lists: issued by its end (no issue date: issued),
// held now, or with the cards' history also withdrawn after its start.
std::string cardsOfPeriod(bool history) {
    return std::string("   AND (K.DATE_ISSUE IS NULL OR K.DATE_ISSUE <= :E)\n") +
           (history ? "   AND (K.DATE_WITHDRAW IS NULL OR K.DATE_WITHDRAW > :S)\n"
                    : "   AND K.DATE_WITHDRAW IS NULL\n");
}

}  // namespace

void registerClientbookPurseRoutines(db::RoutineRegistry& r) {
    // GET_CARD_INFO(PID_CLIENT, PWHO) -> the purses (kPurseColumns) of the client's cards held
    // now (not withdrawn), by printed number and purse; when the session list REP_AMOUNT_SRV_CRD
    // holds services only those purses (an empty list: every purse).
    r.add({"CARD_BALANCE_PACK",
           "GET_CARD_INFO",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat)},
           kCursor,
           [](db::CallContext& c) {
               db::Binds b = purseClientBinds(c);
               b.push_back({"SID", currentSessionId(c.session())});
               const std::string list =
                   "(SELECT L.ID FROM X$TEMP_ID L WHERE L.SESSION_ID = :SID AND L.TYPE_ID = "
                   "'REP_AMOUNT_SRV_CRD')";
               c.resultCursor(c.session().fetch(std::string(kPurseColumns) + "\n" + kPurseJoins +
                                                    "   AND K.DATE_WITHDRAW IS NULL\n"
                                                    "   AND (NOT EXISTS " +
                                                    list + " OR CP.ID_PURSE IN " + list + ")\n" +
                                                    kPurseOrder,
                                                b));
           }});
    // GET_CARD_LAST_STATE(P_GRAF_NUM) -> the text of the card's state now ("" for an unknown
    // card or a state without a text); the stand-in keeps no history of states, so the last
    // state is the current one.
    r.add({"CARD_BALANCE_PACK",
           "GET_CARD_LAST_STATE",
           {in("P_GRAF_NUM")},
           kText,
           [](db::CallContext& c) {
               const core::Variant state = c.session().scalar(
                   "SELECT T.TEXT FROM CARD K JOIN CODE_TEXT T ON T.DOMAIN = 'CARD_STATE' AND "
                   "T.CODE = K.ID_SOSTOYANYA WHERE CAST(K.GRAFNUM AS VARCHAR(20)) = :G",
                   {{"G", core::Variant(textOf(c, "P_GRAF_NUM"))}});
               c.result(core::Variant(state.isNull() ? std::string() : state.toString()));
           }});
    // GET_CARD_INFO_SMALL(PID_CLIENT, PWHO) -> one row per card the client holds now, by printed
    // number: GRAF_NUM, OWNER, STATE (its state's text) and DATE_STATE (when its last card event
    // happened, "dd.mm.yyyy hh:mm:ss"; empty without one: the stand-in dates states by the card's
    // events).
    r.add({"CARD_BALANCE_PACK",
           "GET_CARD_INFO_SMALL",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat)},
           kCursor,
           [](db::CallContext& c) {
               db::RowSet rows = c.session().fetch(
                   "SELECT CAST(K.GRAFNUM AS VARCHAR(20)) AS GRAF_NUM, K.OWNER,\n"
                   "       COALESCE(T.TEXT, '') AS STATE,\n"
                   "       (SELECT MAX(E.DATE_EVENT) FROM CARD_EVENT E WHERE E.ID_KARTY = K.ID) "
                   "AS DATE_STATE\n"
                   "  FROM CARD K\n"
                   "  LEFT JOIN CODE_TEXT T ON T.DOMAIN = 'CARD_STATE' AND T.CODE = "
                   "K.ID_SOSTOYANYA\n"
                   " WHERE K.ID_CLIENT = :C AND K.WHO = :W AND K.DATE_WITHDRAW IS NULL\n"
                   " ORDER BY K.GRAFNUM",
                   purseClientBinds(c));
               const int at = rows.columnIndex("DATE_STATE");
               for (std::size_t i = 0; i < rows.size(); ++i) {
                   core::Variant& v = rows.row(i)[std::size_t(at)];
                   v = core::Variant(
                       v.isNull() ? std::string()
                                  : core::FormatDateTime("dd.mm.yyyy hh:nn:ss", v.toDateTime(),
                                                         core::FormatSettings::ruRU()));
               }
               c.resultCursor(std::move(rows));
           }});
    // GET_CARD_INFO_2(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND) -> the purses (kPurseColumns)
    // of the client's cards issued within the period, withdrawn since or not, with DATEOF (the
    // issue) and OPERATION ("Выдача карты"), by printed number and purse.
    r.add({"CARD_BALANCE_PACK",
           "GET_CARD_INFO_2",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate)},
           kCursor,
           [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   std::string(kPurseColumns) +
                       ",\n       K.DATE_ISSUE AS DATEOF, 'Выдача карты' AS OPERATION\n" +
                       kPurseJoins + "   AND K.DATE_ISSUE >= :S AND K.DATE_ISSUE <= :E\n" +
                       kPurseOrder,
                   pursePeriodBinds(c)));
           }});
    // GET_CARD_INFO_4(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_CONSIDER_HISTORY) -> the
    // purses (kPurseColumns) of the client's cards issued by the period's end (no issue date:
    // issued), with SERVED (the value of the card's transactions of the period in the purse, 0
    // without any), by printed number and purse. P_CONSIDER_HISTORY 1 lists too the cards
    // withdrawn after the period's start; 0 (or null) only the cards held now.
    r.add({"CARD_BALANCE_PACK",
           "GET_CARD_INFO_4",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("P_CONSIDER_HISTORY", kInt)},
           kCursor,
           [](db::CallContext& c) {
               const bool history = intOr(c, "P_CONSIDER_HISTORY", 0) == 1;
               c.resultCursor(c.session().fetch(
                   std::string(kPurseColumns) + ",\n       CAST(COALESCE((SELECT SUM(" + kTrnValue +
                       ") FROM TRN T WHERE T.ID_KARTY = K.ID AND T.ID_CURRENCY = CP.ID_PURSE "
                       "AND T.DATEOF >= :S AND T.DATEOF <= :E), 0) AS FLOAT) AS SERVED\n" +
                       kPurseJoins + cardsOfPeriod(history) + kPurseOrder,
                   pursePeriodBinds(c)));
           }});
    // PURSE_TURNOVER_OF_CLIENT(P_CLIENT_ID, P_WHO, P_BEGIN_DATE, P_END_DATE, P_CONSIDER_HISTORY)
    // -> RESULT: per purse of the client's cards of the period (cards as GET_CARD_INFO_4), by
    // printed number and purse: CARD_GRAPH_NUMBER, CARD_HOLDER, CURRENCY_ID, CURRENCY_NAME,
    // SCHEME, AMOUNT_IN_PURSE (the balance now), AMOUNT_WRITTEN_ON and AMOUNT_WRITTEN_OFF (the
    // account's moves onto the purse and back within the period), AMOUNT_SELLING (the value of
    // the card's transactions of the period in the purse), AMOUNT_ON_BEGIN (moves onto it less
    // back and less transactions before the period), AMOUNT_ON_END (the same up to its end),
    // AMOUNT_COMPENSATION (0: the stand-in's transactions carry no compensation),
    // NOT_REALIZED_POSPONED and NOT_REALIZED_OS (postponed top-ups and write-offs made within
    // the period, generated or sent), DAY_LIMIT and TYPE_LIMIT as kPurseColumns. Values in
    // roubles for money, in the purse's unit otherwise.
    r.add(
        {"CARD_BALANCE_PACK",
         "PURSE_TURNOVER_OF_CLIENT",
         {in("P_CLIENT_ID", kFloat), in("P_WHO", kFloat), in("P_BEGIN_DATE", kDate),
          in("P_END_DATE", kDate), in("P_CONSIDER_HISTORY", kInt)},
         kCursor,
         [](db::CallContext& c) {
             const db::Binds b = {{"C", requireInt(c, "P_CLIENT_ID")},
                                  {"W", requireInt(c, "P_WHO")},
                                  {"S", c.in("P_BEGIN_DATE")},
                                  {"E", c.in("P_END_DATE")}};
             auto net = [](const std::string& when) {
                 return movesOnto("-1", when) + " - " + movesOnto("1", when) + " - " +
                        trnValue(when);
             };
             auto f = [](const std::string& e, const char* name) {
                 return ",\n       CAST(" + e + " AS FLOAT) AS " + name;
             };
             c.resultCursor(c.session().fetch(
                 "SELECT K.GRAFNUM AS CARD_GRAPH_NUMBER, K.OWNER AS CARD_HOLDER,\n"
                 "       CP.ID_PURSE AS CURRENCY_ID, S.NAME AS CURRENCY_NAME, SC.NAME AS SCHEME,\n"
                 "       CAST(CP.BALANCE AS FLOAT) AS AMOUNT_IN_PURSE" +
                     f(net("< :S"), "AMOUNT_ON_BEGIN") + f(net("<= :E"), "AMOUNT_ON_END") +
                     f(movesOnto("-1", "BETWEEN :S AND :E"), "AMOUNT_WRITTEN_ON") +
                     f(movesOnto("1", "BETWEEN :S AND :E"), "AMOUNT_WRITTEN_OFF") +
                     f(trnValue("BETWEEN :S AND :E"), "AMOUNT_SELLING") +
                     f("0", "AMOUNT_COMPENSATION") + f(postponed(">= 0"), "NOT_REALIZED_POSPONED") +
                     f(postponed("< 0"), "NOT_REALIZED_OS") +
                     ",\n       CAST(CP.DAY_LIMIT AS FLOAT) AS DAY_LIMIT,\n"
                     "       CASE WHEN CP.LIMIT_KIND = 0 THEN 'Сум' ELSE 'Кол' END AS "
                     "TYPE_LIMIT\n" +
                     kPurseJoins + cardsOfPeriod(intOr(c, "P_CONSIDER_HISTORY", 0) == 1) +
                     kPurseOrder,
                 b));
         }});
}

}  // namespace schema::packages
