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

db::Binds clientOf(db::CallContext& c) {
    return {{"C", requireInt(c, "PID_CLIENT")}, {"W", requireInt(c, "PWHO")}};
}

db::Binds clientPeriod(db::CallContext& c) {
    db::Binds b = clientOf(c);
    b.push_back({"S", c.in("PDATEOFSTART")});
    b.push_back({"E", c.in("PDATEOFEND")});
    return b;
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
               db::Binds b = clientOf(c);
               b.push_back({"SID", currentSessionId(c.session())});
               const std::string list =
                   "(SELECT L.ID FROM X$TEMP_ID L WHERE L.SESSION_ID = :SID AND L.TYPE_ID = "
                   "'REP_AMOUNT_SRV_CRD')";
               c.resultCursor(c.session().fetch(
                   std::string(kPurseColumns) + "\n" + kPurseJoins +
                       "   AND K.DATE_WITHDRAW IS NULL\n"
                       "   AND (NOT EXISTS " +
                       list + " OR CP.ID_PURSE IN " + list + ")\n" + kPurseOrder,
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
                   clientOf(c));
               const int at = rows.columnIndex("DATE_STATE");
               for (std::size_t i = 0; i < rows.size(); ++i) {
                   core::Variant& v = rows.row(i)[std::size_t(at)];
                   v = core::Variant(v.isNull() ? std::string()
                                                : core::FormatDateTime("dd.mm.yyyy hh:nn:ss",
                                                                       v.toDateTime(),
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
                   clientPeriod(c)));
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
                   std::string(kPurseColumns) + ",\n       CAST(COALESCE((SELECT SUM(" +
                       kTrnValue +
                       ") FROM TRN T WHERE T.ID_KARTY = K.ID AND T.ID_CURRENCY = CP.ID_PURSE "
                       "AND T.DATEOF >= :S AND T.DATEOF <= :E), 0) AS FLOAT) AS SERVED\n" +
                       kPurseJoins + "   AND (K.DATE_ISSUE IS NULL OR K.DATE_ISSUE <= :E)\n" +
                       (history ? "   AND (K.DATE_WITHDRAW IS NULL OR K.DATE_WITHDRAW > :S)\n"
                                : "   AND K.DATE_WITHDRAW IS NULL\n") +
                       kPurseOrder,
                   clientPeriod(c)));
           }});
}

}  // namespace schema::packages
