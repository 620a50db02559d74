// STAT_PACK: the cursors of the statistical reports (Metricsbook). Every routine reads the
// business tables as they stand (or the period it is given, both ends included) and answers one
// cursor, the last parameter or RESULT.
//
// Balances: a card's balance in a service is its purse's BALANCE (CARD_PURSE, purse = service);
// a client's balance in a service is the sum of the purse balances of the client's cards in that
// service. A client's account balance is the sum of its account movements that change the
// balance (ACCOUNT_MOVE: MARK 1 adds SUMPRICE, MARK -1 takes it away), by the account's service.
// Routines of reports that heed the staff-to-client right read the clients through V_BGLCLIENT.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/Rounding.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace schema::packages {

namespace {

const std::string kStatPack = "STAT_PACK";

db::Binds statPeriodBinds(db::CallContext& c, const char* from, const char* to) {
    return {{"FROM", c.in(from)}, {"TO", c.in(to)}};
}

// "dd.mm.yyyy", or with `time` "dd.mm.yyyy hh:mm:ss"; empty for null.
std::string statDateText(const core::Variant& v, bool time = false) {
    if (const core::DateTime* d = v.get<core::DateTime>())
        return core::FormatDateTime(time ? "dd.mm.yyyy hh:nn:ss" : "dd.mm.yyyy", *d,
                                    core::FormatSettings::ruRU());
    // An aggregate of a date column reaches the embedded server's caller as its stored text,
    // "YYYY-MM-DD HH:MM:SS.SSS".
    const std::string text = v.isNull() ? std::string() : v.toString();
    if (text.size() < 10) return {};
    const std::string date = text.substr(8, 2) + "." + text.substr(5, 2) + "." + text.substr(0, 4);
    return time && text.size() >= 19 ? date + " " + text.substr(11, 8) : date;
}

// The names of the groups of the client of row `i` (ID_CLIENT, WHO), by name, ", " between.
std::string groupNames(db::Session& s, const db::RowSet& rows, std::size_t i) {
    const db::RowSet groups = s.fetch(
        "SELECT G.NAME FROM CLIENT_GROUP_ITEM I JOIN CLIENT_GROUP G ON G.ID = I.ID_GROUP "
        "WHERE I.ID_CLIENT = :C AND I.WHO = :W ORDER BY G.NAME",
        {{"C", rows.value(i, "ID_CLIENT")}, {"W", rows.value(i, "WHO")}});
    std::string names;
    for (std::size_t g = 0; g < groups.size(); ++g)
        names += (g ? ", " : "") + groups.value(g, "NAME").toString();
    return names;
}

// "<date>_<amount × 10000>": how the balance reports receive a date and an amount in one text
// ("_0" when there is neither).
std::string dateAndAmount(const core::Variant& date, const core::Variant& amount) {
    const double value = amount.isNull() ? 0.0 : amount.toDouble();
    return statDateText(date) + "_" + std::to_string(std::llround(value * 10000.0));
}

// The ids of a session list (TEMPORARY_TABLES_PACK's X$TEMP_SECONDARY_ID) as a condition on
// `column`: no rows in the list, no condition.
std::string inSessionList(db::Session& s, const char* key, const std::string& column,
                          const char* listColumn = "ID") {
    const db::RowSet listed = s.fetch(
        "SELECT COUNT(*) AS N FROM X$TEMP_SECONDARY_ID WHERE SESSION_ID = :S AND TYPE_ID = :T",
        {{"S", currentSessionId(s)}, {"T", std::string(key)}});
    if (listed.value(0, "N").toInt64() == 0) return "1 = 1";
    return column + " IN (SELECT L." + listColumn +
           " FROM X$TEMP_SECONDARY_ID L WHERE L.SESSION_ID = CURRENT_SESSION_ID() AND L.TYPE_ID = "
           "'" +
           key + "')";
}

// Client purse balances by client and service (client cards only).
constexpr const char* kClientPurses =
    "SELECT K.ID_CLIENT, K.WHO, P.ID_PURSE AS ID_SERVICE, SUM(P.BALANCE) AS BALANCE "
    "FROM CARD K JOIN CARD_PURSE P ON P.ID_KARTY = K.ID "
    "WHERE K.HOLDER_KIND = 0 AND K.ID_CLIENT IS NOT NULL";

// Account balances by client and service, with the date of the last movement.
constexpr const char* kAccountBalances =
    "SELECT A.ID_CLIENT, A.WHO, A.ID_SERVICE, "
    "SUM(CASE WHEN M.MARK = 1 THEN M.SUMPRICE WHEN M.MARK = -1 THEN -M.SUMPRICE ELSE 0 END) "
    "AS ACCOUNT, MAX(M.DATEOF) AS LAST_DATE "
    "FROM ACCOUNT A JOIN ACCOUNT_MOVE M ON M.ID_CLIENT = A.ID_CLIENT AND M.WHO = A.WHO "
    "AND M.ID_ACCOUNT = A.ID_ACCOUNT AND M.MARK IN (1, -1) "
    "GROUP BY A.ID_CLIENT, A.WHO, A.ID_SERVICE";

void addQuestionRoutines(db::RoutineRegistry& r) {
    // GET_FORM_QUESTION -> RESULT: every question of every questionnaire: ID_QUESTION, ID_FORM,
    // QUESTION (its text), by questionnaire and the question's order.
    r.add(
        {kStatPack, "GET_FORM_QUESTION", {out("RESULT", kCursor)}, kCursor, [](db::CallContext& c) {
             c.resultCursor(c.session().fetch(
                 "SELECT Q.ID AS ID_QUESTION, Q.ID_FORM, Q.TEXT AS QUESTION FROM QUESTION Q "
                 "ORDER BY Q.ID_FORM, Q.SORT_ORDER, Q.ID"));
         }});
}

void addCardRoutines(db::RoutineRegistry& r) {
    // GET_STATE_CARD_COUNT(STARTDATE, FINISHDATE, P_FORMAT_SELECT, DATASET out): the clients'
    // cards by card type and state: CARDTYPE (the type's caption; with P_FORMAT_SELECT 0 every
    // card counts under the one caption "Все карты"), STATE (the state's text), SORT_ORDER (the
    // state's code), CARD_PRODUCED_PERSON and CARD_PRODUCED_FIRM (cards of private persons and of
    // firms issued within the period), ALL_CARD (every card of the type and state). Ordered by
    // type and state.
    r.add({kStatPack,
           "GET_STATE_CARD_COUNT",
           {in("STARTDATE", kDate), in("FINISHDATE", kDate), in("P_FORMAT_SELECT", kInt),
            out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const bool byType = intOr(c, "P_FORMAT_SELECT", 0) != 0;
               const std::string type =
                   byType ? "'Тип карты ' || CAST(K.CARDTYPE AS VARCHAR(10))" : "'Все карты'";
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       "SELECT " + type +
                           " AS CARDTYPE, COALESCE(T.TEXT, '') AS STATE, "
                           "K.ID_SOSTOYANYA AS SORT_ORDER, "
                           "SUM(CASE WHEN K.WHO = 0 AND K.DATE_ISSUE BETWEEN :FROM AND :TO THEN 1 "
                           "ELSE 0 END) AS CARD_PRODUCED_PERSON, "
                           "SUM(CASE WHEN K.WHO = 1 AND K.DATE_ISSUE BETWEEN :FROM AND :TO THEN 1 "
                           "ELSE 0 END) AS CARD_PRODUCED_FIRM, COUNT(*) AS ALL_CARD "
                           "FROM CARD K LEFT JOIN CODE_TEXT T ON T.DOMAIN = 'CARD_STATE' "
                           "AND T.CODE = K.ID_SOSTOYANYA WHERE K.HOLDER_KIND = 0 "
                           "GROUP BY " +
                           std::string(byType ? "K.CARDTYPE, " : "") +
                           "T.TEXT, K.ID_SOSTOYANYA "
                           "ORDER BY 1, K.ID_SOSTOYANYA",
                       statPeriodBinds(c, "STARTDATE", "FINISHDATE")));
           }});
    // CLIENT_CARD_AMOUNT_ON_DATE(P_DATE, P_DATASET out): the cards that clients held on the date
    // (issued by then and not withdrawn before it) by card type: ID_TIPA_KARTY, CARDTYPE (its
    // caption), FIRM_AMOUNT, CHEL_AMOUNT (cards of firms and of private persons).
    r.add(
        {kStatPack,
         "CLIENT_CARD_AMOUNT_ON_DATE",
         {in("P_DATE", kDate), out("P_DATASET", kCursor)},
         {},
         [](db::CallContext& c) {
             c.outCursor(
                 "P_DATASET",
                 c.session().fetch(
                     "SELECT K.CARDTYPE AS ID_TIPA_KARTY, "
                     "'Тип карты ' || CAST(K.CARDTYPE AS VARCHAR(10)) AS CARDTYPE, "
                     "SUM(CASE WHEN K.WHO = 1 THEN 1 ELSE 0 END) AS FIRM_AMOUNT, "
                     "SUM(CASE WHEN K.WHO = 0 THEN 1 ELSE 0 END) AS CHEL_AMOUNT "
                     "FROM CARD K WHERE K.HOLDER_KIND = 0 AND K.ID_CLIENT IS NOT NULL "
                     "AND K.DATE_ISSUE <= :D AND (K.DATE_WITHDRAW IS NULL OR K.DATE_WITHDRAW > :D) "
                     "GROUP BY K.CARDTYPE ORDER BY K.CARDTYPE",
                     {{"D", c.in("P_DATE")}}));
         }});
    // EMITENT_CARD_GROUP_BY_STATE(P_DATASET out): every card of the network by state: CARD_COUNT,
    // CARD_STATE (the state's text), ordered by the state's code.
    r.add(
        {kStatPack,
         "EMITENT_CARD_GROUP_BY_STATE",
         {out("P_DATASET", kCursor)},
         {},
         [](db::CallContext& c) {
             c.outCursor("P_DATASET",
                         c.session().fetch(
                             "SELECT COUNT(*) AS CARD_COUNT, COALESCE(T.TEXT, '') AS CARD_STATE "
                             "FROM CARD K LEFT JOIN CODE_TEXT T ON T.DOMAIN = 'CARD_STATE' "
                             "AND T.CODE = K.ID_SOSTOYANYA "
                             "GROUP BY K.ID_SOSTOYANYA, T.TEXT ORDER BY K.ID_SOSTOYANYA"));
         }});
    // GET_CARD_LOCKS(STARTDATE, FINISHDATE, DATASET out): the locks and unlocks of the visible
    // clients' cards in the period, from the card events: code 5 (the card blocked) is a lock,
    // LOCKS "+"; code 1 (the card back in work) an unlock, LOCKS "-". NAME_WHO ("[id] name" of
    // the client), DATEOF, GRAF_NUM; by client, date and card.
    r.add({kStatPack,
           "GET_CARD_LOCKS",
           {in("STARTDATE", kDate), in("FINISHDATE", kDate), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       "SELECT '[' || CAST(C.ID AS VARCHAR(20)) || '] ' || C.NAME AS NAME_WHO, "
                       "E.DATE_EVENT AS DATEOF, CAST(K.GRAFNUM AS VARCHAR(20)) AS GRAF_NUM, "
                       "CASE WHEN E.EVENT_CODE = 5 THEN '+' ELSE '-' END AS LOCKS "
                       "FROM CARD_EVENT E JOIN CARD K ON K.ID = E.ID_KARTY "
                       "JOIN V_BGLCLIENT C ON C.ID = K.ID_CLIENT AND C.WHO = K.WHO "
                       "WHERE E.EVENT_CODE IN (1, 5) AND E.DATE_EVENT BETWEEN :FROM AND :TO "
                       "ORDER BY C.NAME, C.ID, E.DATE_EVENT, K.GRAFNUM",
                       statPeriodBinds(c, "STARTDATE", "FINISHDATE")));
           }});
    // GET_FIRMS_IN_STOP_LIST(P_DATASET out): the firms in the black list today (an entry of the
    // firm without a card, begun and not ended): ID_FIRMY, NAME, INN, KPP, DOGOVOR, E_MAIL, by
    // name.
    r.add({kStatPack,
           "GET_FIRMS_IN_STOP_LIST",
           {out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "P_DATASET",
                   c.session().fetch(
                       "SELECT C.ID AS ID_FIRMY, C.NAME, C.INN, C.KPP, C.DOGOVOR, C.E_MAIL "
                       "FROM CLIENT C WHERE C.WHO = 1 AND EXISTS (SELECT 1 FROM BLACK_LIST B "
                       "WHERE B.ID_CLIENT = C.ID AND B.WHO = 1 AND B.ID_KARTY IS NULL "
                       "AND B.DATE_FROM <= SYSDATE() AND (B.DATE_TO IS NULL OR B.DATE_TO > "
                       "SYSDATE())) "
                       "ORDER BY C.NAME, C.ID"));
           }});
}

void addMoneyRoutines(db::RoutineRegistry& r) {
    // GET_PAYMENT_TYPES(P_DATE_START, P_DATE_END, P_MARK, P_DATASET out): the account movements
    // of the period (corrections too) summed by the payment type of their payment document:
    // PAYMENT_TYPE (the name of the type's text: 'rrstrPayTypeNonCash' for type 0,
    // 'rrstrPayTypeCash' for type 1, 'rrstrPayTypeNone' for a movement without a payment),
    // SUMPRICE (the movements' sums as they stand). P_MARK 0 takes the top-ups (MARK 1), 1 the
    // write-offs (MARK -1), 2 both. By the type's name.
    r.add({kStatPack,
           "GET_PAYMENT_TYPES",
           {in("P_DATE_START", kDate), in("P_DATE_END", kDate), in("P_MARK", kInt),
            out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Binds b = statPeriodBinds(c, "P_DATE_START", "P_DATE_END");
               b.emplace_back("MARK", intOr(c, "P_MARK", 2));
               c.outCursor(
                   "P_DATASET",
                   c.session().fetch(
                       "SELECT X.PAYMENT_TYPE, SUM(X.SUMPRICE) AS SUMPRICE FROM (SELECT CASE "
                       "WHEN P.ID IS NULL THEN 'rrstrPayTypeNone' WHEN P.PAYMENT_TYPE = 1 THEN "
                       "'rrstrPayTypeCash' ELSE 'rrstrPayTypeNonCash' END AS PAYMENT_TYPE, "
                       "M.SUMPRICE FROM ACCOUNT_MOVE M LEFT JOIN PAYMENT P ON P.ID = M.ID_PAYMENT "
                       "WHERE M.DATEOF BETWEEN :FROM AND :TO AND ((M.MARK = 1 AND :MARK IN (0, 2)) "
                       "OR (M.MARK = -1 AND :MARK IN (1, 2)))) X "
                       "GROUP BY X.PAYMENT_TYPE ORDER BY X.PAYMENT_TYPE",
                       b));
           }});
    // GET_DEBT_OF_CLIENTS -> RESULT: the network's obligations by service: NAME_SERVICE,
    // URIDICAL_ACOUNT and PHYSICAL_ACCOUNT (the account balances of firms and of private
    // persons), BURSE_ACCOUNT (the purse balances of all client cards), ID_SERVICE; services with
    // neither an account nor a purse are left out; ordered by service.
    r.add({kStatPack,
           "GET_DEBT_OF_CLIENTS",
           {out("RESULT", kCursor)},
           kCursor,
           [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   std::string("SELECT S.NAME AS NAME_SERVICE, "
                               "COALESCE(A.FIRMS, 0) AS URIDICAL_ACOUNT, "
                               "COALESCE(A.PERSONS, 0) AS PHYSICAL_ACCOUNT, "
                               "COALESCE(B.PURSES, 0) AS BURSE_ACCOUNT, S.ID AS ID_SERVICE "
                               "FROM SERVICE S LEFT JOIN (SELECT X.ID_SERVICE, "
                               "SUM(CASE WHEN X.WHO = 1 THEN X.ACCOUNT ELSE 0 END) AS FIRMS, "
                               "SUM(CASE WHEN X.WHO = 0 THEN X.ACCOUNT ELSE 0 END) AS PERSONS "
                               "FROM (") +
                   kAccountBalances +
                   ") X GROUP BY X.ID_SERVICE) A ON A.ID_SERVICE = S.ID "
                   "LEFT JOIN (SELECT Y.ID_SERVICE, SUM(Y.BALANCE) AS PURSES FROM (" +
                   kClientPurses +
                   " GROUP BY K.ID_CLIENT, K.WHO, P.ID_PURSE) Y GROUP BY Y.ID_SERVICE) B "
                   "ON B.ID_SERVICE = S.ID "
                   "WHERE A.ID_SERVICE IS NOT NULL OR B.ID_SERVICE IS NOT NULL ORDER BY S.ID"));
           }});
    // GET_TRN_ACCOUNT(P_BEGIN_DATE, P_END_DATE, P_WITH_ACCOUNT_CORRECT) -> RESULT: the account
    // movements of the period by the account's service: ID_SERVICE, NAME_SERVICE, AMOUNT_L1 and
    // AMOUNT_1 (the quantity and the sum of the top-ups), AMOUNT_L2 and AMOUNT_2 (of the
    // write-offs).
    // Corrections count only with P_WITH_ACCOUNT_CORRECT 1.
    r.add({kStatPack,
           "GET_TRN_ACCOUNT",
           {in("P_BEGIN_DATE", kDate), in("P_END_DATE", kDate), in("P_WITH_ACCOUNT_CORRECT", kInt),
            out("RESULT", kCursor)},
           kCursor,
           [](db::CallContext& c) {
               db::Binds b = statPeriodBinds(c, "P_BEGIN_DATE", "P_END_DATE");
               b.emplace_back("CORR", intOr(c, "P_WITH_ACCOUNT_CORRECT", 0));
               c.resultCursor(c.session().fetch(
                   "SELECT M.ID_SERVICE, S.NAME AS NAME_SERVICE, "
                   "SUM(CASE WHEN M.MARK = 1 THEN M.AMOUNT ELSE 0 END) AS AMOUNT_L1, "
                   "SUM(CASE WHEN M.MARK = 1 THEN M.SUMPRICE ELSE 0 END) AS AMOUNT_1, "
                   "SUM(CASE WHEN M.MARK = -1 THEN M.AMOUNT ELSE 0 END) AS AMOUNT_L2, "
                   "SUM(CASE WHEN M.MARK = -1 THEN M.SUMPRICE ELSE 0 END) AS AMOUNT_2 "
                   "FROM ACCOUNT_MOVE M JOIN SERVICE S ON S.ID = M.ID_SERVICE "
                   "WHERE M.MARK IN (1, -1) AND M.DATEOF BETWEEN :FROM AND :TO "
                   "AND (M.IS_CORRECTION = 0 OR :CORR = 1) "
                   "GROUP BY M.ID_SERVICE, S.NAME ORDER BY M.ID_SERVICE",
                   b));
           }});
    // GET_BONUS_IN_SYSTEM(P_START, P_FINISH) -> RESULT: the discounts the network's transactions
    // of the period gave (the sum of DISCONT), 0 without transactions.
    r.add({kStatPack,
           "GET_BONUS_IN_SYSTEM",
           {in("P_START", kDate), in("P_FINISH", kDate), out("RESULT", kFloat)},
           kFloat,
           [](db::CallContext& c) {
               const db::RowSet rows = c.session().fetch(
                   "SELECT COALESCE(SUM(T.DISCONT), 0) AS BONUS FROM TRN T "
                   "WHERE T.DATEOF BETWEEN :FROM AND :TO",
                   statPeriodBinds(c, "P_START", "P_FINISH"));
               c.result(core::Variant(rows.value(0, "BONUS").toDouble()));
           }});
}

void addBalanceRoutines(db::RoutineRegistry& r) {
    // GET_CARD_INFO_3 -> RESULT: the purses of the visible clients' cards with a negative
    // balance: WHO (1 firm, 0 person), ID_CLIENT, NAME_CLIENT, GRAF_NUM, OWNER, ID_SERVICE,
    // NAME_SERVICE, BALANCE, MANAGER; by kind, client name, card and service.
    r.add({kStatPack, "GET_CARD_INFO_3", {out("RESULT", kCursor)}, kCursor, [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT C.WHO, C.ID AS ID_CLIENT, C.NAME AS NAME_CLIENT, K.GRAFNUM AS GRAF_NUM, "
                   "K.OWNER, P.ID_PURSE AS ID_SERVICE, S.NAME AS NAME_SERVICE, P.BALANCE, "
                   "C.MANAGER FROM CARD K JOIN CARD_PURSE P ON P.ID_KARTY = K.ID "
                   "JOIN V_BGLCLIENT C ON C.ID = K.ID_CLIENT AND C.WHO = K.WHO "
                   "JOIN SERVICE S ON S.ID = P.ID_PURSE "
                   "WHERE K.HOLDER_KIND = 0 AND P.BALANCE < 0 "
                   "ORDER BY C.WHO DESC, C.NAME, C.ID, K.GRAFNUM, P.ID_PURSE"));
           }});
    // GET_BALANCE_NEGATIVE(DATASET out): the visible clients whose balance in a service is
    // negative: WHO, ID_CLIENT, NAME_CLIENT, ID_SERVICE, NAME_SERVICE, BALANCE, MANAGER; by
    // kind, client name and service.
    r.add({kStatPack,
           "GET_BALANCE_NEGATIVE",
           {out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       std::string("SELECT C.WHO, C.ID AS ID_CLIENT, C.NAME AS NAME_CLIENT, "
                                   "B.ID_SERVICE, S.NAME AS NAME_SERVICE, B.BALANCE, "
                                   "C.MANAGER FROM (") +
                       kClientPurses +
                       " GROUP BY K.ID_CLIENT, K.WHO, P.ID_PURSE) B "
                       "JOIN V_BGLCLIENT C ON C.ID = B.ID_CLIENT AND C.WHO = B.WHO "
                       "JOIN SERVICE S ON S.ID = B.ID_SERVICE WHERE B.BALANCE < 0 "
                       "ORDER BY C.WHO DESC, C.NAME, C.ID, B.ID_SERVICE"));
           }});
    // GET_DEBTOR(P_BEGIN_RANGE, P_END_RANGE, P_FP_BALANCES, P_ONLY_INWORK, P_SEPARATE_NOTWORKS,
    // P_DATASET out): the clients' negative balances by service that lie within the range
    // (both bounds negative or 0, both included): CLIENT_TYPE (2 firm, 3 person), ID_GROUP and
    // GROUP_NAME (with the session list REP_STAT_ID_GROUP filled, one row per listed group of the
    // client and only clients of those groups; otherwise 0 and empty), CLIENT_ID, CLIENT_NAME,
    // ID_SERVICE, SERVICE_NAME, BALANCE, MAX_DATE ("dd.mm.yyyy_<amount × 10000>" of the client's
    // last top-up of the service's account, "_0" without one), PHONE_NUM, CONT_FACE, COM (the
    // client's reporting name), FOR_ORDER (the name in upper case, for sorting), BLOCKED_DATE
    // (the start of the client's latest black-list entry, "dd.mm.yyyy", empty without), MANAGER.
    // Purses of fixed-price schemes count only with P_FP_BALANCES 1; P_ONLY_INWORK 1 leaves out the
    // clients not in work; P_SEPARATE_NOTWORKS 1 puts those under the group -1 "Клиенты не в
    // работе".
    r.add(
        {kStatPack,
         "GET_DEBTOR",
         {in("P_BEGIN_RANGE", kFloat), in("P_END_RANGE", kFloat), in("P_FP_BALANCES", kInt),
          in("P_ONLY_INWORK", kInt), in("P_SEPARATE_NOTWORKS", kInt), out("P_DATASET", kCursor)},
         {},
         [](db::CallContext& c) {
             db::Session& s = c.session();
             const bool grouped = inSessionList(s, "REP_STAT_ID_GROUP", "G.ID") != "1 = 1";
             const bool separate = intOr(c, "P_SEPARATE_NOTWORKS", 0) != 0;
             const std::string groupId = separate ? "CASE WHEN C.IN_WORK = 0 THEN -1 ELSE " +
                                                        std::string(grouped ? "G.ID" : "0") + " END"
                                                  : std::string(grouped ? "G.ID" : "0");
             const std::string groupName =
                 separate ? "CASE WHEN C.IN_WORK = 0 THEN 'Клиенты не в работе' ELSE " +
                                std::string(grouped ? "G.NAME" : "''") + " END"
                          : std::string(grouped ? "G.NAME" : "''");
             const std::string groups =
                 grouped ? " JOIN CLIENT_GROUP_ITEM GI ON GI.ID_CLIENT = C.ID AND GI.WHO = C.WHO "
                           "JOIN CLIENT_GROUP G ON G.ID = GI.ID_GROUP AND " +
                               inSessionList(s, "REP_STAT_ID_GROUP", "G.ID")
                         : std::string();
             db::RowSet rows = s.fetch(
                 "SELECT CASE WHEN C.WHO = 1 THEN 2 ELSE 3 END AS CLIENT_TYPE, " + groupId +
                     " AS ID_GROUP, " + groupName +
                     " AS GROUP_NAME, C.ID AS CLIENT_ID, C.NAME AS CLIENT_NAME, B.ID_SERVICE, "
                     "S.NAME AS SERVICE_NAME, B.BALANCE, C.PHONE AS PHONE_NUM, "
                     "C.CONTACT_FACE AS CONT_FACE, C.NAME_FOR_REPORT AS COM, "
                     "UPPER(C.NAME) AS FOR_ORDER, C.MANAGER, C.WHO, "
                     "(SELECT MAX(BL.DATE_FROM) FROM BLACK_LIST BL WHERE BL.ID_CLIENT = C.ID "
                     "AND BL.WHO = C.WHO) AS BLOCKED_DATE, "
                     "(SELECT MAX(M.DATEOF) FROM ACCOUNT_MOVE M WHERE M.ID_CLIENT = C.ID "
                     "AND M.WHO = C.WHO AND M.ID_SERVICE = B.ID_SERVICE AND M.MARK = 1) AS "
                     "TOPUP_DATE, "
                     // The amount of that last top-up, in the same statement.
                     "(SELECT SUM(M.SUMPRICE) FROM ACCOUNT_MOVE M WHERE M.ID_CLIENT = C.ID "
                     "AND M.WHO = C.WHO AND M.ID_SERVICE = B.ID_SERVICE AND M.MARK = 1 "
                     "AND M.DATEOF = (SELECT MAX(M2.DATEOF) FROM ACCOUNT_MOVE M2 "
                     "WHERE M2.ID_CLIENT = C.ID AND M2.WHO = C.WHO "
                     "AND M2.ID_SERVICE = B.ID_SERVICE AND M2.MARK = 1)) AS TOPUP_SUM "
                     "FROM (SELECT K.ID_CLIENT, K.WHO, P.ID_PURSE AS ID_SERVICE, "
                     "SUM(P.BALANCE) AS BALANCE FROM CARD K JOIN CARD_PURSE P ON P.ID_KARTY = K.ID "
                     "WHERE K.HOLDER_KIND = 0 AND K.ID_CLIENT IS NOT NULL "
                     "AND (P.ID_SCHEME = 1 OR :FP = 1) GROUP BY K.ID_CLIENT, K.WHO, P.ID_PURSE) B "
                     "JOIN CLIENT C ON C.ID = B.ID_CLIENT AND C.WHO = B.WHO" +
                     groups +
                     " JOIN SERVICE S ON S.ID = B.ID_SERVICE "
                     "WHERE B.BALANCE < 0 AND B.BALANCE BETWEEN :LO AND :HI "
                     "AND (C.IN_WORK = 1 OR :INWORK = 0) "
                     "ORDER BY 1, 2, C.NAME, C.ID, B.ID_SERVICE",
                 {{"FP", intOr(c, "P_FP_BALANCES", 0)},
                  {"LO", c.in("P_BEGIN_RANGE")},
                  {"HI", c.in("P_END_RANGE")},
                  {"INWORK", intOr(c, "P_ONLY_INWORK", 0)}});
             // The last top-up's date and amount travel as one text.
             std::vector<db::Column> columns = rows.columns();
             const std::size_t topupSum = std::size_t(rows.columnIndex("TOPUP_SUM"));
             columns.erase(columns.begin() + std::ptrdiff_t(topupSum));
             db::RowSet out(std::move(columns));
             const int topup = rows.columnIndex("TOPUP_DATE");
             out.columns()[std::size_t(topup)] = {"MAX_DATE", db::ColumnType::Text};
             const std::size_t blocked = std::size_t(rows.columnIndex("BLOCKED_DATE"));
             out.columns()[blocked].type = db::ColumnType::Text;
             out.rows().reserve(rows.size());
             for (std::size_t i = 0; i < rows.size(); ++i) {
                 db::Row copy = std::move(rows.row(i));  // each fetched row is read once
                 const core::Variant amount = copy[topupSum];
                 copy.erase(copy.begin() + std::ptrdiff_t(topupSum));
                 copy[blocked] = core::Variant(statDateText(copy[blocked]));
                 const core::Variant& when = copy[std::size_t(topup)];
                 copy[std::size_t(topup)] =
                     core::Variant(dateAndAmount(when, when.isNull() ? core::Variant() : amount));
                 out.append(std::move(copy));
             }
             c.outCursor("P_DATASET", std::move(out));
         }});
    // GET_BALANCE_ACCOUNT(P_DATASET out): every client's balances by service: CLIENT_TYPE (2
    // firm, 3 person), CLIENT_ID, CLIENT_NAME, ID_SERVICE, SERVICE_NAME, BALANCE (the purse
    // balance, 0 without cards), SUM_DATE ("dd.mm.yyyy_<account balance × 10000>", the date of
    // the account's last movement; "_0" without an account movement). A client and service
    // with neither purse nor account is not listed. By kind, client name and service.
    r.add({kStatPack,
           "GET_BALANCE_ACCOUNT",
           {out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const db::RowSet rows = c.session().fetch(
                   std::string(
                       "SELECT CASE WHEN C.WHO = 1 THEN 2 ELSE 3 END AS CLIENT_TYPE, "
                       "C.ID AS CLIENT_ID, C.NAME AS CLIENT_NAME, X.ID_SERVICE, "
                       "S.NAME AS SERVICE_NAME, COALESCE(B.BALANCE, 0) AS BALANCE, "
                       "A.LAST_DATE, A.ACCOUNT FROM (SELECT ID_CLIENT, WHO, ID_SERVICE FROM (") +
                   kClientPurses +
                   " GROUP BY K.ID_CLIENT, K.WHO, P.ID_PURSE) P1 UNION "
                   "SELECT ID_CLIENT, WHO, ID_SERVICE FROM (" +
                   kAccountBalances +
                   ") A1) X "
                   "JOIN CLIENT C ON C.ID = X.ID_CLIENT AND C.WHO = X.WHO "
                   "JOIN SERVICE S ON S.ID = X.ID_SERVICE "
                   "LEFT JOIN (" +
                   kClientPurses +
                   " GROUP BY K.ID_CLIENT, K.WHO, P.ID_PURSE) B "
                   "ON B.ID_CLIENT = X.ID_CLIENT AND B.WHO = X.WHO AND B.ID_SERVICE = X.ID_SERVICE "
                   "LEFT JOIN (" +
                   kAccountBalances +
                   ") A ON A.ID_CLIENT = X.ID_CLIENT "
                   "AND A.WHO = X.WHO AND A.ID_SERVICE = X.ID_SERVICE "
                   "ORDER BY 1, C.NAME, C.ID, X.ID_SERVICE");
               db::RowSet out({{"CLIENT_TYPE", db::ColumnType::Integer},
                               {"CLIENT_ID", db::ColumnType::Integer},
                               {"CLIENT_NAME", db::ColumnType::Text},
                               {"ID_SERVICE", db::ColumnType::Integer},
                               {"SERVICE_NAME", db::ColumnType::Text},
                               {"BALANCE", db::ColumnType::Float},
                               {"SUM_DATE", db::ColumnType::Text}});
               for (std::size_t i = 0; i < rows.size(); ++i)
                   out.append({rows.value(i, "CLIENT_TYPE"), rows.value(i, "CLIENT_ID"),
                               rows.value(i, "CLIENT_NAME"), rows.value(i, "ID_SERVICE"),
                               rows.value(i, "SERVICE_NAME"), rows.value(i, "BALANCE"),
                               core::Variant(dateAndAmount(rows.value(i, "LAST_DATE"),
                                                           rows.value(i, "ACCOUNT")))});
               c.outCursor("P_DATASET", std::move(out));
           }});
}

void addCategoryRoutines(db::RoutineRegistry& r) {
    // GET_TURNOVER_BY_CATEGORY(P_DATE_OF_START, P_DATE_OF_END, P_DATASET out): the sales of the
    // own issuer's points of sale in the period (with the session list REP_STAT_CAT_TOLIST
    // filled, only the listed ones, by ID_POS) by point of sale, client category, service and
    // discounted price: POS_ID, POS_NAME, CTG_ID, CTG_NAME (the client's category at the end of
    // the period, CATEGORY_HISTORY; 0 "Без категории" without one), SRV_ID, SRV_NAME,
    // PRICEWDISC (AFTER_PRICE), MASS (the number of transactions), AMOUNT (the quantity),
    // SUMWDISC (AFTER_SUMPRICE). Ordered by point of sale, category, service and price.
    r.add({kStatPack,
           "GET_TURNOVER_BY_CATEGORY",
           {in("P_DATE_OF_START", kDate), in("P_DATE_OF_END", kDate), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::RowSet sales = s.fetch(
                   "SELECT T.ID_POS AS POS_ID, P.NAME AS POS_NAME, T.ID_CLIENT, T.WHO, "
                   "T.ID_SERVICE AS SRV_ID, S.NAME AS SRV_NAME, T.AFTER_PRICE AS PRICEWDISC, "
                   "COUNT(*) AS MASS, SUM(T.AMOUNT) AS AMOUNT, SUM(T.AFTER_SUMPRICE) AS SUMWDISC "
                   "FROM TRN T JOIN INSTALLATION I ON I.EMITENT = T.ID_EMITENT "
                   "JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL "
                   "AND P.ID_POS = T.ID_POS JOIN SERVICE S ON S.ID = T.ID_SERVICE "
                   "WHERE T.DATEOF BETWEEN :FROM AND :TO AND " +
                       inSessionList(s, "REP_STAT_CAT_TOLIST", "T.ID_POS") +
                       " GROUP BY T.ID_POS, P.NAME, T.ID_CLIENT, T.WHO, T.ID_SERVICE, S.NAME, "
                       "T.AFTER_PRICE",
                   statPeriodBinds(c, "P_DATE_OF_START", "P_DATE_OF_END"));
               // Each client's category at the end of the period: the latest change by then.
               const db::RowSet history = s.fetch(
                   "SELECT H.ID_CLIENT, H.WHO, H.ID_CATEGORY, G.NAME FROM CATEGORY_HISTORY H "
                   "JOIN CATEGORY G ON G.ID = H.ID_CATEGORY WHERE H.DATE_FROM <= :TO "
                   "ORDER BY H.ID_CLIENT, H.WHO, H.DATE_FROM, H.ID",
                   {{"TO", c.in("P_DATE_OF_END")}});
               std::map<std::pair<std::int64_t, std::int64_t>, std::pair<std::int64_t, std::string>>
                   category;
               for (std::size_t i = 0; i < history.size(); ++i)
                   category[{history.value(i, "ID_CLIENT").toInt64(),
                             history.value(i, "WHO").toInt64()}] = {
                       history.value(i, "ID_CATEGORY").toInt64(),
                       history.value(i, "NAME").toString()};
               struct Line {
                   std::int64_t pos;
                   std::string posName;
                   std::int64_t ctg;
                   std::string ctgName;
                   std::int64_t srv;
                   std::string srvName;
                   double price;
                   std::int64_t mass;
                   double amount;
                   double sum;
               };
               std::map<std::tuple<std::string, std::int64_t, std::string, std::int64_t,
                                   std::int64_t, double>,
                        Line>
                   lines;  // by POS name, POS, category name, category, service, price
               for (std::size_t i = 0; i < sales.size(); ++i) {
                   const auto found = category.find(
                       {sales.value(i, "ID_CLIENT").toInt64(), sales.value(i, "WHO").toInt64()});
                   const std::int64_t ctg = found == category.end() ? 0 : found->second.first;
                   const std::string ctgName =
                       found == category.end() ? "Без категории" : found->second.second;
                   const std::int64_t pos = sales.value(i, "POS_ID").toInt64();
                   const std::string posName = sales.value(i, "POS_NAME").toString();
                   const std::int64_t srv = sales.value(i, "SRV_ID").toInt64();
                   const double price = sales.value(i, "PRICEWDISC").isNull()
                                            ? 0.0
                                            : sales.value(i, "PRICEWDISC").toDouble();
                   Line& line = lines[{posName, pos, ctgName, ctg, srv, price}];
                   if (line.posName.empty())
                       line = {
                           pos,   posName, ctg, ctgName, srv, sales.value(i, "SRV_NAME").toString(),
                           price, 0,       0,   0};
                   line.mass += sales.value(i, "MASS").toInt64();
                   line.amount +=
                       sales.value(i, "AMOUNT").isNull() ? 0 : sales.value(i, "AMOUNT").toDouble();
                   line.sum += sales.value(i, "SUMWDISC").isNull()
                                   ? 0
                                   : sales.value(i, "SUMWDISC").toDouble();
               }
               db::RowSet out({{"POS_ID", db::ColumnType::Integer},
                               {"POS_NAME", db::ColumnType::Text},
                               {"CTG_ID", db::ColumnType::Integer},
                               {"CTG_NAME", db::ColumnType::Text},
                               {"SRV_ID", db::ColumnType::Integer},
                               {"SRV_NAME", db::ColumnType::Text},
                               {"PRICEWDISC", db::ColumnType::Float},
                               {"MASS", db::ColumnType::Float},
                               {"AMOUNT", db::ColumnType::Float},
                               {"SUMWDISC", db::ColumnType::Float}});
               for (const auto& [key, l] : lines)
                   out.append({core::Variant(l.pos), core::Variant(l.posName), core::Variant(l.ctg),
                               core::Variant(l.ctgName), core::Variant(l.srv),
                               core::Variant(l.srvName), core::Variant(l.price),
                               core::Variant(double(l.mass)),
                               core::Variant(std::round(l.amount * 1000) / 1000),
                               core::Variant(core::roundMoney(l.sum))});
               c.outCursor("P_DATASET", std::move(out));
           }});
}

// The black lists the terminals hold: every terminal of the own issuer in work carries the
// network's black list as it stands now. One row per terminal and issuer: TYPE_BL (1 cards,
// 2 firms, 3 issuers), NAME_BL (the list's caption), NAME_TERMINAL ("<number> <name>"),
// ID_EMITENT, AMOUNT (the entries). `entries` answers TERM_EMITENT and NUM_TERMINAL (the
// terminal), ID_EMITENT and AMOUNT.
db::RowSet terminalList(db::Session& s, int type, const char* caption, const std::string& entries) {
    const db::RowSet rows = s.fetch(
        "SELECT T.NUM_TERMINAL, T.NAME, E.ID_EMITENT, E.AMOUNT FROM TERMINAL T "
        "JOIN INSTALLATION I ON I.EMITENT = T.ID_EMITENT JOIN (" +
        entries +
        ") E ON E.TERM_EMITENT = T.ID_EMITENT AND E.NUM_TERMINAL = T.NUM_TERMINAL "
        "WHERE T.IN_WORK = 1 "
        "ORDER BY T.NUM_TERMINAL, E.ID_EMITENT");
    db::RowSet out({{"TYPE_BL", db::ColumnType::Integer},
                    {"NAME_BL", db::ColumnType::Text},
                    {"NAME_TERMINAL", db::ColumnType::Text},
                    {"ID_EMITENT", db::ColumnType::Integer},
                    {"AMOUNT", db::ColumnType::Integer}});
    for (std::size_t i = 0; i < rows.size(); ++i)
        out.append({core::Variant(std::int64_t(type)), core::Variant(std::string(caption)),
                    core::Variant(rows.value(i, "NUM_TERMINAL").toString() + " " +
                                  rows.value(i, "NAME").toString()),
                    rows.value(i, "ID_EMITENT"), rows.value(i, "AMOUNT")});
    return out;
}

// The black-list entries in force now, of cards (`cards`) or of firms without a card: every
// terminal holds them all, under its own issuer.
std::string activeEntries(bool cards) {
    return std::string(
               "SELECT T2.ID_EMITENT AS TERM_EMITENT, T2.NUM_TERMINAL, "
               "T2.ID_EMITENT AS ID_EMITENT, COUNT(*) AS AMOUNT FROM TERMINAL T2 "
               "JOIN BLACK_LIST B ON ") +
           (cards ? "B.ID_KARTY IS NOT NULL" : "B.ID_KARTY IS NULL AND B.WHO = 1") +
           " AND B.DATE_FROM <= SYSDATE() AND (B.DATE_TO IS NULL OR B.DATE_TO > SYSDATE()) "
           "GROUP BY T2.ID_EMITENT, T2.NUM_TERMINAL";
}

void addTerminalListRoutines(db::RoutineRegistry& r) {
    // Black_List_Card_Term(PCARD_BL out): the cards in force in the black list, 'Карты в ЧС'.
    r.add(
        {kStatPack, "Black_List_Card_Term", {out("PCARD_BL", kCursor)}, {}, [](db::CallContext& c) {
             c.outCursor("PCARD_BL",
                         terminalList(c.session(), 1, "Карты в ЧС", activeEntries(true)));
         }});
    // Black_List_Firm_Term(PFIRM_BL out): the firms in force in the black list, 'Фирмы в ЧС'.
    r.add(
        {kStatPack, "Black_List_Firm_Term", {out("PFIRM_BL", kCursor)}, {}, [](db::CallContext& c) {
             c.outCursor("PFIRM_BL",
                         terminalList(c.session(), 2, "Фирмы в ЧС", activeEntries(false)));
         }});
    // Black_List_Emit_Term(PEMIT_BL out): the issuers each terminal refuses
    // (TERMINAL_LOCKED_ISSUER), one entry per issuer, 'Эмитенты в ЧС'.
    r.add({kStatPack,
           "Black_List_Emit_Term",
           {out("PEMIT_BL", kCursor)},
           {},
           [](db::CallContext& c) {
               c.outCursor("PEMIT_BL",
                           terminalList(c.session(), 3, "Эмитенты в ЧС",
                                        "SELECT L.ID_EMITENT AS TERM_EMITENT, L.NUM_TERMINAL, "
                                        "L.ID_LOCKED_EMITENT AS ID_EMITENT, COUNT(*) AS AMOUNT "
                                        "FROM TERMINAL_LOCKED_ISSUER L GROUP BY L.ID_EMITENT, "
                                        "L.NUM_TERMINAL, L.ID_LOCKED_EMITENT"));
           }});
}

void addListRoutines(db::RoutineRegistry& r) {
    // GET_CARD_IN_BLACK_LIST(P_GROUP) -> RESULT: the visible clients' cards with a black-list
    // entry begun and not ended: CLIENT ("[id] name"), GRAF_NUMBER_CARD, STATE (the card state's
    // text), OWNER, DATETIME (the entry's start, "dd.mm.yyyy hh:mm:ss"), COMMENT_STATE (its
    // reason), NAME_GROUP (with P_GROUP 1 the client's groups by name, ", " between; else
    // empty); by client name and card.
    r.add(
        {kStatPack,
         "GET_CARD_IN_BLACK_LIST",
         {in("P_GROUP", kInt), out("RESULT", kCursor)},
         kCursor,
         [](db::CallContext& c) {
             db::Session& s = c.session();
             const bool groups = intOr(c, "P_GROUP", 0) != 0;
             const db::RowSet cards = s.fetch(
                 "SELECT '[' || CAST(C.ID AS VARCHAR(20)) || '] ' || C.NAME AS CLIENT, "
                 "C.ID AS ID_CLIENT, C.WHO, CAST(K.GRAFNUM AS VARCHAR(20)) AS GRAF_NUMBER_CARD, "
                 "COALESCE(T.TEXT, '') AS STATE, K.OWNER, B.DATE_FROM, B.REASON "
                 "FROM BLACK_LIST B JOIN CARD K ON K.ID = B.ID_KARTY "
                 "JOIN V_BGLCLIENT C ON C.ID = K.ID_CLIENT AND C.WHO = K.WHO "
                 "LEFT JOIN CODE_TEXT T ON T.DOMAIN = 'CARD_STATE' AND T.CODE = K.ID_SOSTOYANYA "
                 "WHERE B.DATE_FROM <= SYSDATE() AND (B.DATE_TO IS NULL OR B.DATE_TO > SYSDATE()) "
                 "ORDER BY C.NAME, C.ID, K.GRAFNUM");
             db::RowSet out({{"CLIENT", db::ColumnType::Text},
                             {"GRAF_NUMBER_CARD", db::ColumnType::Text},
                             {"STATE", db::ColumnType::Text},
                             {"OWNER", db::ColumnType::Text},
                             {"DATETIME", db::ColumnType::Text},
                             {"COMMENT_STATE", db::ColumnType::Text},
                             {"NAME_GROUP", db::ColumnType::Text}});
             for (std::size_t i = 0; i < cards.size(); ++i)
                 out.append({cards.value(i, "CLIENT"), cards.value(i, "GRAF_NUMBER_CARD"),
                             cards.value(i, "STATE"), cards.value(i, "OWNER"),
                             core::Variant(statDateText(cards.value(i, "DATE_FROM"), true)),
                             cards.value(i, "REASON"),
                             core::Variant(groups ? groupNames(s, cards, i) : std::string())});
             c.resultCursor(std::move(out));
         }});
    // GET_CARD_WITHOUT_TRN(PDATEOF, P_DISTRIBUTE_DATE, P_GROUP, DATASET out): the visible
    // clients' cards, not withdrawn, issued before P_DISTRIBUTE_DATE, without a transaction from
    // PDATEOF on: WHO, CLIENT_ID, GRAFNUM, STATE (the card state's text), CLIENT_NAME,
    // NAME_GROUP (as in GET_CARD_IN_BLACK_LIST); firms first, by client name, state and card.
    r.add({kStatPack,
           "GET_CARD_WITHOUT_TRN",
           {in("PDATEOF", kDate), in("P_DISTRIBUTE_DATE", kDate), in("P_GROUP", kInt),
            out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const bool groups = intOr(c, "P_GROUP", 0) != 0;
               const db::RowSet cards = s.fetch(
                   "SELECT C.WHO, C.ID AS ID_CLIENT, C.ID AS CLIENT_ID, K.GRAFNUM, "
                   "COALESCE(T.TEXT, '') AS STATE, C.NAME AS CLIENT_NAME "
                   "FROM CARD K JOIN V_BGLCLIENT C ON C.ID = K.ID_CLIENT AND C.WHO = K.WHO "
                   "LEFT JOIN CODE_TEXT T ON T.DOMAIN = 'CARD_STATE' AND T.CODE = K.ID_SOSTOYANYA "
                   "WHERE K.HOLDER_KIND = 0 AND K.DATE_WITHDRAW IS NULL "
                   "AND K.DATE_ISSUE < :ISSUED AND NOT EXISTS (SELECT 1 FROM TRN X "
                   "WHERE X.ID_KARTY = K.ID AND X.DATEOF >= :SINCE) "
                   "ORDER BY C.WHO DESC, C.NAME, C.ID, K.ID_SOSTOYANYA, K.GRAFNUM",
                   {{"ISSUED", c.in("P_DISTRIBUTE_DATE")}, {"SINCE", c.in("PDATEOF")}});
               db::RowSet out({{"WHO", db::ColumnType::Integer},
                               {"CLIENT_ID", db::ColumnType::Integer},
                               {"GRAFNUM", db::ColumnType::Integer},
                               {"STATE", db::ColumnType::Text},
                               {"CLIENT_NAME", db::ColumnType::Text},
                               {"NAME_GROUP", db::ColumnType::Text}});
               for (std::size_t i = 0; i < cards.size(); ++i)
                   out.append({cards.value(i, "WHO"), cards.value(i, "CLIENT_ID"),
                               cards.value(i, "GRAFNUM"), cards.value(i, "STATE"),
                               cards.value(i, "CLIENT_NAME"),
                               core::Variant(groups ? groupNames(s, cards, i) : std::string())});
               c.outCursor("DATASET", std::move(out));
           }});
    // GET_CLIENTS_CONTRACT(P_DATE_OF_START, P_DATE_OF_END, P_ACTION_CARD,
    // P_DATE_START_ACT_CARD, P_DATE_END_ACT_CARD, P_DATASET out): the clients' contracts that end
    // within the period (and, with P_ACTION_CARD 1, began within the second one): CLIENT_NAME,
    // CLIENT_CONTRACT (its number), CONTRACT_TYPE (the type's code), CONTRACT_START and
    // CONTRACT_END ("dd.mm.yyyy"), CONTRACT_COMMENT; by end date, client name and number.
    r.add({kStatPack,
           "GET_CLIENTS_CONTRACT",
           {in("P_DATE_OF_START", kDate), in("P_DATE_OF_END", kDate), in("P_ACTION_CARD", kInt),
            in("P_DATE_START_ACT_CARD", kDate), in("P_DATE_END_ACT_CARD", kDate),
            out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const bool started = intOr(c, "P_ACTION_CARD", 0) != 0;
               db::Binds binds = statPeriodBinds(c, "P_DATE_OF_START", "P_DATE_OF_END");
               if (started) {
                   binds.push_back({"SFROM", c.in("P_DATE_START_ACT_CARD")});
                   binds.push_back({"STO", c.in("P_DATE_END_ACT_CARD")});
               }
               const db::RowSet contracts = c.session().fetch(
                   std::string("SELECT C.NAME AS CLIENT_NAME, D.NUM AS CLIENT_CONTRACT, "
                               "CAST(D.CONTRACT_TYPE AS VARCHAR(10)) AS CONTRACT_TYPE, "
                               "D.DATE_START, D.DATE_FINISH, D.COMMENTS AS CONTRACT_COMMENT "
                               "FROM CONTRACT D JOIN CLIENT C ON C.ID = D.ID_CLIENT "
                               "AND C.WHO = D.WHO WHERE D.DATE_FINISH BETWEEN :FROM AND :TO ") +
                       (started ? "AND D.DATE_START BETWEEN :SFROM AND :STO " : "") +
                       "ORDER BY D.DATE_FINISH, C.NAME, D.NUM",
                   binds);
               db::RowSet out({{"CLIENT_NAME", db::ColumnType::Text},
                               {"CLIENT_CONTRACT", db::ColumnType::Text},
                               {"CONTRACT_TYPE", db::ColumnType::Text},
                               {"CONTRACT_START", db::ColumnType::Text},
                               {"CONTRACT_END", db::ColumnType::Text},
                               {"CONTRACT_COMMENT", db::ColumnType::Text}});
               for (std::size_t i = 0; i < contracts.size(); ++i)
                   out.append({contracts.value(i, "CLIENT_NAME"),
                               contracts.value(i, "CLIENT_CONTRACT"),
                               contracts.value(i, "CONTRACT_TYPE"),
                               core::Variant(statDateText(contracts.value(i, "DATE_START"))),
                               core::Variant(statDateText(contracts.value(i, "DATE_FINISH"))),
                               contracts.value(i, "CONTRACT_COMMENT")});
               c.outCursor("P_DATASET", std::move(out));
           }});
}

// The transactions as the service reports list them, with the texts of their point of sale,
// service, operation and card.
constexpr const char* kTrnLines =
    "SELECT T.ID, T.ID_CLIENT, T.WHO, C.NAME AS CLIENT_NAME, T.DATEOF, T.DATE_PROCESSING, "
    "K.GRAFNUM, K.OWNER, P.NAME AS POS_FULL_NAME, P.ADDRESS AS POS_ADDRESS, T.ID_SERVICE, "
    "S.NAME AS SERVICE_NAME, O.SHORT_NAME AS OPERATION, O.SIGN, T.AMOUNT, T.BEFORE_PRICE, "
    "T.BEFORE_SUMPRICE, T.AFTER_PRICE, T.DISCONT AS AFTER_DISCOUNT, T.AFTER_SUMPRICE, "
    "T.ID_POS, T.ID_CURRENCY, T.ID_KARTY "
    "FROM TRN T JOIN CARD K ON K.ID = T.ID_KARTY "
    "JOIN V_BGLCLIENT C ON C.ID = T.ID_CLIENT AND C.WHO = T.WHO "
    "JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL "
    "AND P.ID_POS = T.ID_POS JOIN SERVICE S ON S.ID = T.ID_SERVICE "
    "JOIN OPERATION O ON O.ID = T.ID_OPERATION ";

void addTrnRoutines(db::RoutineRegistry& r) {
    // GET_LOST_TRN(P_SERV_DATE_START, P_SERV_DATE_END, P_DATE_START, P_DATE_END, P_DATASET out):
    // the visible clients' transactions served within the first period and processed in the
    // database within the second: CLIENT_ID, CLIENT_NAME, DATEOF, DATE_REC (the processing),
    // CARDGRAFNUM, CARD_OWNER, POS_FULL_NAME, POS_ADDRESS, ID_SERVICE, SERVICE_NAME, OPERATION
    // (its short name), AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, AFTER_PRICE, AFTER_DISCOUNT,
    // AFTER_SUMPRICE; by client name, service date and transaction.
    r.add({kStatPack,
           "GET_LOST_TRN",
           {in("P_SERV_DATE_START", kDate), in("P_SERV_DATE_END", kDate), in("P_DATE_START", kDate),
            in("P_DATE_END", kDate), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Binds binds = statPeriodBinds(c, "P_SERV_DATE_START", "P_SERV_DATE_END");
               binds.push_back({"PFROM", c.in("P_DATE_START")});
               binds.push_back({"PTO", c.in("P_DATE_END")});
               c.outCursor(
                   "P_DATASET",
                   c.session().fetch(
                       std::string("SELECT L.ID_CLIENT AS CLIENT_ID, L.CLIENT_NAME, L.DATEOF, "
                                   "L.DATE_PROCESSING AS DATE_REC, L.GRAFNUM AS CARDGRAFNUM, "
                                   "L.OWNER AS CARD_OWNER, L.POS_FULL_NAME, L.POS_ADDRESS, "
                                   "L.ID_SERVICE, L.SERVICE_NAME, L.OPERATION, L.AMOUNT, "
                                   "L.BEFORE_PRICE, L.BEFORE_SUMPRICE, L.AFTER_PRICE, "
                                   "L.AFTER_DISCOUNT, L.AFTER_SUMPRICE FROM (") +
                           kTrnLines +
                           "WHERE T.DATEOF BETWEEN :FROM AND :TO AND T.DATE_PROCESSING "
                           "BETWEEN :PFROM AND :PTO) L ORDER BY L.CLIENT_NAME, L.DATEOF, L.ID",
                       binds));
           }});
    // get_trn_correct(P_DATE_OF_START, P_DATE_OF_END, P_DATASET out): the transactions of the
    // period paid at another price than the client's fixed price of the service in force that
    // day (FIXED_PRICE of the card, or of all the client's cards): DATEOF, NOMER_SCHEMY and
    // NAME_SCHEMA (the scheme of the card's purse of the service), GR_NOMER (the card),
    // OPERATION, SERVICE_ID, SERVICE_NAME, POS_FULL_NAME, OLD_PRICE, OLD_AMOUNT, OLD_SUM (as paid:
    // AFTER_PRICE, AMOUNT, AFTER_SUMPRICE), NEW_PRICE (the fixed price), NEW_AMOUNT (the same
    // quantity), NEW_SUM (the quantity at the fixed price, to the kopeck). With the session lists
    // REP_STAT_CARD, REP_STAT_CLIENT (by ID) and REP_STAT_POS (by SECONDARY_ID, the point of
    // sale's number) filled, only the listed cards, clients and points of sale. By date and card.
    r.add({kStatPack,
           "get_trn_correct",
           {in("P_DATE_OF_START", kDate), in("P_DATE_OF_END", kDate), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::RowSet rows = s.fetch(
                   std::string("SELECT L.DATEOF, R.ID AS NOMER_SCHEMY, R.NAME AS NAME_SCHEMA, "
                               "L.GRAFNUM AS GR_NOMER, L.OPERATION, L.ID_SERVICE AS SERVICE_ID, "
                               "L.SERVICE_NAME, L.POS_FULL_NAME, L.AFTER_PRICE AS OLD_PRICE, "
                               "L.AMOUNT AS OLD_AMOUNT, L.AFTER_SUMPRICE AS OLD_SUM, "
                               "F.PRICE AS NEW_PRICE, L.AMOUNT AS NEW_AMOUNT FROM (") +
                       kTrnLines + "WHERE T.DATEOF BETWEEN :FROM AND :TO AND " +
                       inSessionList(s, "REP_STAT_CARD", "T.ID_KARTY") + " AND " +
                       inSessionList(s, "REP_STAT_CLIENT", "T.ID_CLIENT") + " AND " +
                       inSessionList(s, "REP_STAT_POS", "T.ID_POS", "SECONDARY_ID") +
                       ") L JOIN FIXED_PRICE F ON F.ID_CLIENT = L.ID_CLIENT AND F.WHO = L.WHO "
                       "AND F.ID_SERVICE = L.ID_SERVICE AND (F.ID_KARTY IS NULL OR F.ID_KARTY = "
                       "L.ID_KARTY) AND L.DATEOF BETWEEN F.DATE_FROM AND F.DATE_TO "
                       "LEFT JOIN CARD_PURSE U ON U.ID_KARTY = L.ID_KARTY AND U.ID_PURSE = "
                       "L.ID_SERVICE LEFT JOIN SCHEME R ON R.ID = U.ID_SCHEME "
                       "WHERE F.PRICE <> L.AFTER_PRICE ORDER BY L.DATEOF, L.GRAFNUM, L.ID",
                   statPeriodBinds(c, "P_DATE_OF_START", "P_DATE_OF_END"));
               db::RowSet out(rows.columns());
               out.columns().push_back({"NEW_SUM", db::ColumnType::Float});
               for (std::size_t i = 0; i < rows.size(); ++i) {
                   db::Row row = rows.row(i);
                   const double amount = rows.value(i, "NEW_AMOUNT").toDouble();
                   const double price = rows.value(i, "NEW_PRICE").toDouble();
                   row.push_back(core::Variant(core::roundMoney(amount * price)));
                   out.append(std::move(row));
               }
               c.outCursor("P_DATASET", std::move(out));
           }});
    // GET_CARD_TRN_DAY(PNUM_TRN, PRETURN, PDATEOFSTART, PDATEOFEND, P_ALLTRN) -> RESULT: the
    // transactions of the period of every card served more than PNUM_TRN times on one day at one
    // point of sale (P_ALLTRN 1: at all of them together); returns (operations that give back,
    // SIGN 1) count and are listed only with PRETURN 1: GRAFNUM, OWNER, DATEOF, POS_FULL_NAME,
    // SERVICE_NAME, OPERATION, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, AFTER_PRICE,
    // AFTER_DISCOUNT, AFTER_SUMPRICE, DATE_JOIN (the day, "dd.mm.yyyy"), NAME_CLIENT; by day,
    // card, point of sale and time.
    r.add(
        {kStatPack,
         "GET_CARD_TRN_DAY",
         {in("PNUM_TRN", kInt), in("PRETURN", kInt), in("PDATEOFSTART", kDate),
          in("PDATEOFEND", kDate), in("P_ALLTRN", kInt), out("RESULT", kCursor)},
         kCursor,
         [](db::CallContext& c) {
             const std::int64_t limit = intOr(c, "PNUM_TRN", 0);
             const bool returns = intOr(c, "PRETURN", 0) != 0;
             const bool allPos = intOr(c, "P_ALLTRN", 0) != 0;
             const db::RowSet lines = c.session().fetch(
                 std::string(kTrnLines) + "WHERE T.DATEOF BETWEEN :FROM AND :TO" +
                     (returns ? "" : " AND O.SIGN <> 1") + " ORDER BY T.DATEOF, T.ID",
                 statPeriodBinds(c, "PDATEOFSTART", "PDATEOFEND"));
             // The services of a card on a day (and at a point of sale), counted first.
             auto key = [&](std::size_t i) {
                 return std::make_tuple(lines.value(i, "ID_KARTY").toInt64(),
                                        statDateText(lines.value(i, "DATEOF")),
                                        allPos ? 0 : lines.value(i, "ID_POS").toInt64());
             };
             std::map<std::tuple<std::int64_t, std::string, std::int64_t>, std::int64_t> count;
             for (std::size_t i = 0; i < lines.size(); ++i) ++count[key(i)];
             std::map<std::tuple<std::string, std::int64_t, std::string, std::string, std::int64_t>,
                      std::size_t>
                 order;  // day (as yyyymmdd), card, point of sale, time, transaction
             for (std::size_t i = 0; i < lines.size(); ++i) {
                 if (count[key(i)] <= limit) continue;
                 const std::string day = statDateText(lines.value(i, "DATEOF"));
                 order[{day.substr(6, 4) + day.substr(3, 2) + day.substr(0, 2),
                        lines.value(i, "GRAFNUM").toInt64(),
                        lines.value(i, "POS_FULL_NAME").toString(),
                        statDateText(lines.value(i, "DATEOF"), true),
                        lines.value(i, "ID").toInt64()}] = i;
             }
             db::RowSet out({{"GRAFNUM", db::ColumnType::Integer},
                             {"OWNER", db::ColumnType::Text},
                             {"DATEOF", db::ColumnType::DateTime},
                             {"POS_FULL_NAME", db::ColumnType::Text},
                             {"SERVICE_NAME", db::ColumnType::Text},
                             {"OPERATION", db::ColumnType::Text},
                             {"AMOUNT", db::ColumnType::Float},
                             {"BEFORE_PRICE", db::ColumnType::Float},
                             {"BEFORE_SUMPRICE", db::ColumnType::Float},
                             {"AFTER_PRICE", db::ColumnType::Float},
                             {"AFTER_DISCOUNT", db::ColumnType::Float},
                             {"AFTER_SUMPRICE", db::ColumnType::Float},
                             {"DATE_JOIN", db::ColumnType::Text},
                             {"NAME_CLIENT", db::ColumnType::Text}});
             for (const auto& [k, i] : order) {
                 std::vector<core::Variant> row;
                 for (const char* column :
                      {"GRAFNUM", "OWNER", "DATEOF", "POS_FULL_NAME", "SERVICE_NAME", "OPERATION",
                       "AMOUNT", "BEFORE_PRICE", "BEFORE_SUMPRICE", "AFTER_PRICE", "AFTER_DISCOUNT",
                       "AFTER_SUMPRICE"})
                     row.push_back(lines.value(i, column));
                 row.push_back(core::Variant(statDateText(lines.value(i, "DATEOF"))));
                 row.push_back(lines.value(i, "CLIENT_NAME"));
                 out.append(std::move(row));
             }
             c.resultCursor(std::move(out));
         }});
}

// The transit of the period: the visible clients' services at the points of sale of issuers
// that are not the installation's own (ISSUER.IS_OWN 0), WHO 2 for a firm and 3 for a private
// person; with `alien` also the services of other issuers' cards at the own points of sale
// (POS_EMITENT_OWN 0), WHO 1. With the session list REP_STAT_EMT (X$TEMP_ID) filled, only the
// points of sale of the listed issuers. The columns: WHO, ID_CLIENT, NAME (the client's),
// POS_EMITENT and POS_FILIAL (the names of the point of sale's issuer and branch), DATEOF,
// CARDGRAFNUM, ID_SERVICE, SERVICE_NAME, OPERATION (its short name), AMOUNT, PRICE and
// SUMPRICE (after the discount), DISCONT.
std::string transitRows(db::CallContext& c, db::Binds& binds) {
    binds = statPeriodBinds(c, "PDATEOFSTART", "PDATEOFEND");
    binds.emplace_back("ALIEN", intOr(c, "P_SHOW_ALIEN_CLIENT", 0));
    binds.emplace_back("S", currentSessionId(c.session()));
    return "SELECT CASE WHEN I.IS_OWN = 1 THEN 1 WHEN C.WHO = 1 THEN 2 ELSE 3 END AS WHO, "
           "C.ID AS ID_CLIENT, C.NAME, I.NAME AS POS_EMITENT, B.NAME AS POS_FILIAL, T.DATEOF, "
           "K.GRAFNUM AS CARDGRAFNUM, T.ID_SERVICE, S.NAME AS SERVICE_NAME, "
           "O.SHORT_NAME AS OPERATION, T.AMOUNT, T.AFTER_PRICE AS PRICE, "
           "T.AFTER_SUMPRICE AS SUMPRICE, T.DISCONT, T.ID AS ID_TRN "
           "FROM TRN T JOIN ISSUER I ON I.ID = T.ID_EMITENT "
           "JOIN BRANCH B ON B.ID_EMITENT = T.ID_EMITENT AND B.ID_FILIAL = T.ID_FILIAL "
           "JOIN V_BGLCLIENT C ON C.ID = T.ID_CLIENT AND C.WHO = T.WHO "
           "JOIN CARD K ON K.ID = T.ID_KARTY JOIN SERVICE S ON S.ID = T.ID_SERVICE "
           "LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION "
           "WHERE T.DATEOF BETWEEN :FROM AND :TO "
           "AND (I.IS_OWN = 0 OR (:ALIEN = 1 AND T.POS_EMITENT_OWN = 0)) "
           "AND (NOT EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = :S "
           "AND L.TYPE_ID = 'REP_STAT_EMT') OR T.ID_EMITENT IN (SELECT L.ID FROM X$TEMP_ID L "
           "WHERE L.SESSION_ID = :S AND L.TYPE_ID = 'REP_STAT_EMT'))";
}

// Firms, then private persons, then the other issuers' cards.
constexpr const char* kTransitKindOrder = "CASE WHEN X.WHO = 1 THEN 9 ELSE X.WHO END";

void addTransitRoutines(db::RoutineRegistry& r) {
    // GET_TRANZIT_TRN(PDATEOFSTART, PDATEOFEND, P_SHOW_ALIEN_CLIENT, DATASET out): the transit's
    // services one by one (transitRows), by kind, client name, issuer, branch and time.
    r.add({kStatPack,
           "GET_TRANZIT_TRN",
           {in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate), in("P_SHOW_ALIEN_CLIENT", kInt),
            out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Binds binds;
               const std::string rows = transitRows(c, binds);
               c.outCursor("DATASET",
                           c.session().fetch(
                               "SELECT X.WHO, X.ID_CLIENT, X.NAME, X.POS_EMITENT, X.POS_FILIAL, "
                               "X.DATEOF, X.CARDGRAFNUM, X.ID_SERVICE, X.SERVICE_NAME, "
                               "X.OPERATION, X.AMOUNT, X.PRICE, X.SUMPRICE, X.DISCONT FROM (" +
                                   rows + ") X ORDER BY " + kTransitKindOrder +
                                   ", X.NAME, X.ID_CLIENT, X.POS_EMITENT, X.POS_FILIAL, "
                                   "X.DATEOF, X.ID_TRN",
                               binds));
           }});
    // GET_TRANZIT_ITOG(PDATEOFSTART, PDATEOFEND, P_SHOW_ALIEN_CLIENT, P_SHOW_FILIAL,
    // P_SHOW_SERVICE, DATASET out): the transit summed per kind, client and point of sale's
    // issuer (with P_SHOW_FILIAL 1 per branch too: POS_FILIAL, else empty) and, with
    // P_SHOW_SERVICE 1, per service (ID_SERVICE and SERVICE, else null): WHO, ID_CLIENT,
    // NAME_CLIENT, POS_EMITENT, POS_FILIAL, ID_SERVICE, SERVICE, COUNT_TRN (the services),
    // AMOUNT, SUMPRICE, DISCONT; in the order of GET_TRANZIT_TRN, then by service.
    r.add({kStatPack,
           "GET_TRANZIT_ITOG",
           {in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate), in("P_SHOW_ALIEN_CLIENT", kInt),
            in("P_SHOW_FILIAL", kInt), in("P_SHOW_SERVICE", kInt), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Binds binds;
               const std::string rows = transitRows(c, binds);
               const bool branches = intOr(c, "P_SHOW_FILIAL", 0) == 1;
               const bool services = intOr(c, "P_SHOW_SERVICE", 0) == 1;
               const std::string branch = branches ? "X.POS_FILIAL" : "''";
               const std::string id = services ? "X.ID_SERVICE" : "CAST(NULL AS INTEGER)";
               const std::string service =
                   services ? "X.SERVICE_NAME" : "CAST(NULL AS VARCHAR(40))";
               std::string group = "X.WHO, X.ID_CLIENT, X.NAME, X.POS_EMITENT";
               if (branches) group += ", X.POS_FILIAL";
               if (services) group += ", X.ID_SERVICE, X.SERVICE_NAME";
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       "SELECT X.WHO, X.ID_CLIENT, X.NAME AS NAME_CLIENT, X.POS_EMITENT, " +
                           branch + " AS POS_FILIAL, " + id + " AS ID_SERVICE, " + service +
                           " AS SERVICE, COUNT(*) AS COUNT_TRN, SUM(X.AMOUNT) AS AMOUNT, "
                           "SUM(X.SUMPRICE) AS SUMPRICE, SUM(X.DISCONT) AS DISCONT FROM (" +
                           rows + ") X GROUP BY " + group + " ORDER BY " + kTransitKindOrder +
                           ", X.NAME, X.ID_CLIENT, X.POS_EMITENT" +
                           (branches ? ", X.POS_FILIAL" : "") + (services ? ", X.ID_SERVICE" : ""),
                       binds));
           }});
}

// GET_CARD_WITHOUT_TRN_2(P_DATE_OF, P_PERIOD_LENGTH, P_PERIOD_MEASUREMENT, P_DATE_BEGIN,
// P_USE_DATE_BEGIN, P_GROUP, DATASET out): the purses with a positive balance of the visible
// clients' cards (issued by P_DATE_OF and not withdrawn by then) whose last service up to
// P_DATE_OF lies before the term: P_PERIOD_LENGTH days ('D'), months ('M', also any other
// letter) or years ('Y') before P_DATE_OF; never served cards count as expired. With
// P_USE_DATE_BEGIN 1 only the cards last served on P_DATE_BEGIN or later. Columns: TYPE_CARD (0
// for a card in work, state 1; 1 otherwise), WHO (2 firm, 3 private person), ID_CLIENT,
// CLIENT_NAME, GRAFNUM, STATE (the state's text), SERVICE (its name), BALANCE, PRICE (1 for the
// money service 1; else the price after the discount of the network's last transaction in the
// service up to P_DATE_OF, 0 without one), BALANCE_SUM (BALANCE × PRICE in kopecks), DATE_OF
// (the last service, null for none). By TYPE_CARD, firms first, client name, card and service.
// P_GROUP is not read.
void addCardWithoutTrnRoutine(db::RoutineRegistry& r) {
    r.add({kStatPack,
           "GET_CARD_WITHOUT_TRN_2",
           {in("P_DATE_OF", kDate), in("P_PERIOD_LENGTH", kInt), in("P_PERIOD_MEASUREMENT", kText),
            in("P_DATE_BEGIN", kDate), in("P_USE_DATE_BEGIN", kInt), in("P_GROUP", kInt),
            out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const core::Variant dateOf = c.in("P_DATE_OF");
               const core::DateTime* on = dateOf.get<core::DateTime>();
               if (!on) c.session().raise(6502, "P_DATE_OF is required", "GET_CARD_WITHOUT_TRN_2");
               const int length = int(intOr(c, "P_PERIOD_LENGTH", 0));
               const core::Variant unit = c.in("P_PERIOD_MEASUREMENT");
               const std::string letter = unit.isNull() ? "M" : unit.toString();
               const core::DateTime limit = letter == "D"   ? on->addDays(-length)
                                            : letter == "Y" ? on->addMonths(-12 * length)
                                                            : on->addMonths(-length);
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       "SELECT CASE WHEN K.ID_SOSTOYANYA = 1 THEN 0 ELSE 1 END AS TYPE_CARD, "
                       "CASE WHEN C.WHO = 1 THEN 2 ELSE 3 END AS WHO, C.ID AS ID_CLIENT, "
                       "C.NAME AS CLIENT_NAME, K.GRAFNUM, COALESCE(X.TEXT, '') AS STATE, "
                       "S.NAME AS SERVICE, P.BALANCE, L.PRICE, "
                       "ROUND(P.BALANCE * L.PRICE, 2) AS BALANCE_SUM, L.DATE_OF FROM ("
                       "SELECT K2.ID AS ID_KARTY, P2.ID_PURSE, CASE WHEN P2.ID_PURSE = 1 THEN 1 "
                       "ELSE COALESCE((SELECT T.AFTER_PRICE FROM TRN T WHERE T.ID_SERVICE = "
                       "P2.ID_PURSE AND T.DATEOF <= :ON ORDER BY T.DATEOF DESC, T.ID DESC "
                       "LIMIT 1), 0) END AS PRICE, (SELECT MAX(T.DATEOF) FROM TRN T WHERE "
                       "T.ID_KARTY = K2.ID AND T.DATEOF <= :ON) AS DATE_OF "
                       "FROM CARD K2 JOIN CARD_PURSE P2 ON P2.ID_KARTY = K2.ID "
                       "WHERE K2.HOLDER_KIND = 0 AND P2.BALANCE > 0) L "
                       "JOIN CARD K ON K.ID = L.ID_KARTY "
                       "JOIN CARD_PURSE P ON P.ID_KARTY = L.ID_KARTY AND P.ID_PURSE = L.ID_PURSE "
                       "JOIN V_BGLCLIENT C ON C.ID = K.ID_CLIENT AND C.WHO = K.WHO "
                       "JOIN SERVICE S ON S.ID = P.ID_PURSE "
                       "LEFT JOIN CODE_TEXT X ON X.DOMAIN = 'CARD_STATE' AND X.CODE = "
                       "K.ID_SOSTOYANYA "
                       "WHERE K.DATE_ISSUE <= :ON AND (K.DATE_WITHDRAW IS NULL OR "
                       "K.DATE_WITHDRAW > :ON) AND (L.DATE_OF IS NULL OR L.DATE_OF < :LIMIT) "
                       "AND (:USE_BEGIN = 0 OR L.DATE_OF >= :BEGIN) "
                       "ORDER BY 1, C.WHO DESC, C.NAME, C.ID, K.GRAFNUM, P.ID_PURSE",
                       {{"ON", dateOf},
                        {"LIMIT", core::Variant(limit)},
                        {"USE_BEGIN", intOr(c, "P_USE_DATE_BEGIN", 0)},
                        {"BEGIN", c.in("P_DATE_BEGIN")}}));
           }});
}

void addProblemRoutines(db::RoutineRegistry& r) {
    // GET_PROBLEM_BALANCE(DATASET out): the visible clients' negative balances by service that
    // pass their overdraft (or, without one, any negative balance): ID, WHO, ID_SERVICE,
    // SERVICE_NAME, NAME, PASPORT, ADRESS, INN, BALANCE, TYPELIMIT ("Превышен овердрафт", or
    // "Отрицательный остаток" for a client without an overdraft); by the kind, client name and
    // service.
    r.add({kStatPack, "GET_PROBLEM_BALANCE", {out("DATASET", kCursor)}, {}, [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       std::string("SELECT C.ID, C.WHO, B.ID_SERVICE, S.NAME AS SERVICE_NAME, "
                                   "C.NAME, C.PASPORT, C.ADRESS, C.INN, B.BALANCE, "
                                   "CASE WHEN C.OVERDRAFT > 0 THEN 'Превышен овердрафт' "
                                   "ELSE 'Отрицательный остаток' END AS TYPELIMIT FROM (") +
                       kClientPurses +
                       " GROUP BY K.ID_CLIENT, K.WHO, P.ID_PURSE) B "
                       "JOIN V_BGLCLIENT C ON C.ID = B.ID_CLIENT AND C.WHO = B.WHO "
                       "JOIN SERVICE S ON S.ID = B.ID_SERVICE "
                       "WHERE B.BALANCE < 0 AND B.BALANCE < -C.OVERDRAFT "
                       "ORDER BY 10, C.NAME, C.ID, C.WHO, B.ID_SERVICE"));
           }});
    // GET_PROBLEM_BALANCE_2(DATASET out): the visible clients whose money balance (service 1)
    // is below the negative of a threshold: TYPE_OVERDRW 0 past THRESHOLD_1 only, 1 past
    // THRESHOLD_2; ID, NAME, ID_SERVICE, SERVICE_NAME, BALANCE, ALARM_BARRIER_D and
    // ALARM_BARRIER_M (the two thresholds), TYPE_LIMIT_D and TYPE_LIMIT_M (the client's day and
    // month lock limits), MANAGER, PHONE; by the kind of excess and client name.
    r.add({kStatPack,
           "GET_PROBLEM_BALANCE_2",
           {out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       std::string(
                           "SELECT C.ID, C.NAME, B.ID_SERVICE, S.NAME AS SERVICE_NAME, "
                           "B.BALANCE, CASE WHEN L.THRESHOLD_2 IS NOT NULL AND B.BALANCE < "
                           "-L.THRESHOLD_2 THEN 1 ELSE 0 END AS TYPE_OVERDRW, "
                           "L.THRESHOLD_1 AS ALARM_BARRIER_D, L.THRESHOLD_2 AS ALARM_BARRIER_M, "
                           "L.BLOCK_DAY AS TYPE_LIMIT_D, L.BLOCK_MONTH AS TYPE_LIMIT_M, "
                           "L.MANAGER, L.PHONE FROM (") +
                       kClientPurses +
                       " GROUP BY K.ID_CLIENT, K.WHO, P.ID_PURSE) B "
                       "JOIN V_BGLCLIENT C ON C.ID = B.ID_CLIENT AND C.WHO = B.WHO "
                       "JOIN CLIENT L ON L.ID = C.ID AND L.WHO = C.WHO "
                       "JOIN SERVICE S ON S.ID = B.ID_SERVICE "
                       "WHERE B.ID_SERVICE = 1 AND L.THRESHOLD_1 IS NOT NULL "
                       "AND B.BALANCE < -L.THRESHOLD_1 ORDER BY 6, C.NAME, C.ID"));
           }});
    // GET_TRN_BLNC_MINUS(P_DATE_START, P_DATE_END, P_DATASET out): the transactions of the
    // period in a purse whose balance is negative now: IS_MONEY (1 for the money service),
    // GRAF_NUM, OWNER, ID_CURRENCY, CURRENCY_NAME, DATEOF, POS_NAME, SERVICE_NAME, OPERATION,
    // PRICE (after the discount), AMOUNT, SUMPRICE (after the discount), BALANCE (the purse's);
    // by card, currency and time.
    r.add({kStatPack,
           "GET_TRN_BLNC_MINUS",
           {in("P_DATE_START", kDate), in("P_DATE_END", kDate), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "P_DATASET",
                   c.session().fetch(
                       "SELECT CASE WHEN T.ID_SERVICE = 1 THEN 1 ELSE 0 END AS IS_MONEY, "
                       "K.GRAFNUM AS GRAF_NUM, K.OWNER, T.ID_CURRENCY, Y.NAME AS CURRENCY_NAME, "
                       "T.DATEOF, P.NAME AS POS_NAME, S.NAME AS SERVICE_NAME, "
                       "O.SHORT_NAME AS OPERATION, T.AFTER_PRICE AS PRICE, T.AMOUNT, "
                       "T.AFTER_SUMPRICE AS SUMPRICE, U.BALANCE "
                       "FROM TRN T JOIN CARD K ON K.ID = T.ID_KARTY "
                       "JOIN CARD_PURSE U ON U.ID_KARTY = T.ID_KARTY AND U.ID_PURSE = T.ID_SERVICE "
                       "JOIN CURRENCY Y ON Y.ID = T.ID_CURRENCY "
                       "JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL "
                       "AND P.ID_POS = T.ID_POS JOIN SERVICE S ON S.ID = T.ID_SERVICE "
                       "JOIN OPERATION O ON O.ID = T.ID_OPERATION "
                       "WHERE U.BALANCE < 0 AND T.DATEOF BETWEEN :FROM AND :TO "
                       "ORDER BY K.GRAFNUM, T.ID_CURRENCY, T.DATEOF, T.ID",
                       statPeriodBinds(c, "P_DATE_START", "P_DATE_END")));
           }});
}

void addAnswerRoutines(db::RoutineRegistry& r) {
    // GET_FORM(P_ID_QUESTION, P_ID_FORM, RESULT out): the answers to the question of the
    // questionnaire by their text: ANSWER, AMOUNT (the clients who gave it), PERCENT (their
    // share of all the question's answers, to two decimals); the most given first, then by text.
    r.add({kStatPack,
           "GET_FORM",
           {in("P_ID_QUESTION", kInt), in("P_ID_FORM", kInt), out("RESULT", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds binds{{"Q", c.in("P_ID_QUESTION")}, {"F", c.in("P_ID_FORM")}};
               const db::RowSet answers = s.fetch(
                   "SELECT A.TEXT AS ANSWER, COUNT(*) AS AMOUNT FROM ANSWER A "
                   "JOIN QUESTION Q ON Q.ID = A.ID_QUESTION WHERE Q.ID = :Q AND Q.ID_FORM = :F "
                   "AND A.TEXT IS NOT NULL GROUP BY A.TEXT ORDER BY 2 DESC, 1",
                   binds);
               double all = 0;
               for (std::size_t i = 0; i < answers.size(); ++i)
                   all += answers.value(i, "AMOUNT").toDouble();
               db::RowSet out({{"ANSWER", db::ColumnType::Text},
                               {"PERCENT", db::ColumnType::Float},
                               {"AMOUNT", db::ColumnType::Integer}});
               for (std::size_t i = 0; i < answers.size(); ++i) {
                   const double amount = answers.value(i, "AMOUNT").toDouble();
                   out.append({answers.value(i, "ANSWER"),
                               core::Variant(std::round(amount / all * 10000) / 100),
                               core::Variant(std::int64_t(amount))});
               }
               c.outCursor("RESULT", std::move(out));
           }});
    // GET_ANSWER(P_ID_QUESTION, P_ID_FORM, P_DATASET out): every visible client's answer to the
    // question: ANSWER, ID_RESPONDENT (the client's number), RESPONDENT (its name); by number.
    r.add({kStatPack,
           "GET_ANSWER",
           {in("P_ID_QUESTION", kInt), in("P_ID_FORM", kInt), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "P_DATASET",
                   c.session().fetch("SELECT A.TEXT AS ANSWER, C.ID AS ID_RESPONDENT, "
                                     "C.NAME AS RESPONDENT FROM ANSWER A "
                                     "JOIN QUESTION Q ON Q.ID = A.ID_QUESTION "
                                     "JOIN V_BGLCLIENT C ON C.ID = A.ID_CLIENT AND C.WHO = A.WHO "
                                     "WHERE Q.ID = :Q AND Q.ID_FORM = :F ORDER BY C.ID, C.WHO",
                                     {{"Q", c.in("P_ID_QUESTION")}, {"F", c.in("P_ID_FORM")}}));
           }});
    // GET_CLN_MAIL_OR_NOT_TRN(P_DATE_OF_START, P_DATE_OF_END, P_ID_QUESTION, P_ID_FORM, P_ANSWER,
    // P_DATASET out): every client in work: CLIENT_TYPE (2 firm, 3 person), CLIENT_ID,
    // CLIENT_NAME, ANSWER (its answer to the question, empty without one or without a question),
    // NOT_TRN ("+" when it has no transaction in the period, else empty); firms first, by name.
    // The report picks its rows; P_ANSWER is the filter it picks them by.
    r.add({kStatPack,
           "GET_CLN_MAIL_OR_NOT_TRN",
           {in("P_DATE_OF_START", kDate), in("P_DATE_OF_END", kDate), in("P_ID_QUESTION", kInt),
            in("P_ID_FORM", kInt), in("P_ANSWER", kText), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Binds binds = statPeriodBinds(c, "P_DATE_OF_START", "P_DATE_OF_END");
               binds.push_back({"Q", c.in("P_ID_QUESTION")});
               binds.push_back({"F", c.in("P_ID_FORM")});
               c.outCursor(
                   "P_DATASET",
                   c.session().fetch(
                       "SELECT CASE WHEN C.WHO = 1 THEN 2 ELSE 3 END AS CLIENT_TYPE, "
                       "C.ID AS CLIENT_ID, C.NAME AS CLIENT_NAME, "
                       "(SELECT A.TEXT FROM ANSWER A JOIN QUESTION Q ON Q.ID = A.ID_QUESTION "
                       "WHERE Q.ID = :Q AND Q.ID_FORM = :F AND A.ID_CLIENT = C.ID "
                       "AND A.WHO = C.WHO) AS ANSWER, "
                       "CASE WHEN EXISTS (SELECT 1 FROM TRN T WHERE T.ID_CLIENT = C.ID "
                       "AND T.WHO = C.WHO AND T.DATEOF BETWEEN :FROM AND :TO) THEN '' "
                       "ELSE '+' END AS NOT_TRN "
                       "FROM V_BGLCLIENT C WHERE C.IN_WORK = 1 ORDER BY C.WHO DESC, C.NAME, C.ID",
                       binds));
           }});
}

}  // namespace

void registerStatPack(db::RoutineRegistry& r) {
    addQuestionRoutines(r);
    addCardRoutines(r);
    addMoneyRoutines(r);
    addBalanceRoutines(r);
    addCategoryRoutines(r);
    addListRoutines(r);
    addTerminalListRoutines(r);
    addTrnRoutines(r);
    addProblemRoutines(r);
    addAnswerRoutines(r);
    addTransitRoutines(r);
    addCardWithoutTrnRoutine(r);
}

}  // namespace schema::packages
