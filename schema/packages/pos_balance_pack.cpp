// POS_BALANCE_PACK: what the point-of-sale reports window writes of its points of sale and
// groups: the mailing addresses (one comma text of at most 100 characters) and the cancelled
// VAT of a service at a point of sale. A refused call changes nothing.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/Packages.h"

#include "schema/engine/PosTurnover.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/Rounding.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace schema::packages {
namespace {

constexpr int kAddressesLimit = 100;

std::string checkedAddresses(db::CallContext& c) {
    const std::string text = textOf(c, "P_E_MAIL");
    if (core::characterCount(text) > kAddressesLimit)
        raiseApplicationError(c.session(), 20211, "The addresses are longer than 100 characters");
    return text;
}

// The end a lasting cancellation of VAT is stored with (V_POS_SRV_VAT shows it empty).
const char* const kLasting = "3000-01-01 00:00:00.000";

// The scope of a turnover call: the point of sale or group, the period, own and other issuers'
// clients (schema/engine/PosTurnover.h) and the session list `list` narrowing the own clients.
// The point of sale or group and the period of a call whose key parameters are so named.
engine::PosScope scopeNamed(db::CallContext& c, const char* issuer, const char* branch,
                            const char* pos) {
    engine::PosScope scope;
    scope.group = intOr(c, "IS_GROUP", 0) == 1;
    scope.issuer = intOr(c, issuer, 0);
    scope.branch = intOr(c, branch, 0);
    scope.pos = intOr(c, pos, 0);
    scope.from = c.in("PDATEOFSTART");
    scope.to = c.in("PDATEOFEND");
    return scope;
}

engine::PosTransactions scopeOf(db::CallContext& c, const char* list, bool own, bool other) {
    engine::PosScope scope = scopeNamed(c, "PID_EMITENT", "PID_FILIAL", "PID_POS");
    scope.own = own;
    scope.other = other;
    scope.clientList = list;
    scope.session = currentSessionId(c.session());
    return engine::posTransactions(scope);
}

// The sum after the discount: at the terminal's price (TERMINAL_SUM where the terminal gave one)
// when P_PRICE_TERM is 1.
std::string sumAfter(db::CallContext& c) {
    return intOr(c, "P_PRICE_TERM", 0) == 1 ? "COALESCE(T.TERMINAL_SUM, T.AFTER_SUMPRICE)"
                                            : "T.AFTER_SUMPRICE";
}

// A constant is no grouping (and a number there would name a column).
std::string groupingOf(std::string groupBy, std::initializer_list<const std::string*> more) {
    for (const std::string* e : more)
        if (e->find("T.") != std::string::npos || e->find("I.") != std::string::npos)
            groupBy += ", " + *e;
    return groupBy;
}

// The turnover at a point of sale (PID_EMITENT, PID_FILIAL, PID_POS) or at the points of sale
// of the group PID_POS (IS_GROUP 1), over [PDATEOFSTART, PDATEOFEND], per service, and per
// client kind, issuer and fixed price as the options ask. What the stand-in makes of what the
// callers leave open (besides the scope's own and other clients, schema/engine/PosTurnover.h):
// - P_INT_EMITENTS / P_EXT_EMITENTS take own and other issuers' clients in (1) or out (0); the
//   session's client list "REP_CLN_SRV_TURN" narrows the own clients.
// - client kinds (P_SORT_TYPE_CLIENT 1): 2 firms (WHO 1), 3 private persons, 4 other issuers'
//   clients; 0 for every row otherwise.
// - P_PRICE_TERM 1: the sums at the terminal's price, the discount then the difference to the
//   sum before it.
// - P_SEPARATE_FIX_PRICE 1: fixed-price transactions are rows of their own per fixed price,
//   AFTER_PRICE that price; every other row has AFTER_PRICE 0.
// - P_DISCONT and P_EMITENT_GROUP_ID: the discount is the transactions' own and an issuer group
//   narrows nothing; the detail by issuer (`detail`) gives each row the point of sale's issuer as
//   EMITENT.
// Columns: ID_SERVICE, SERVICE, AMOUNT, AFTER_PRICE, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE,
// TYPE_CLIENT, EMITENT, POS_CURRENCY, POS_PRICE_IN_CURRENCY, POS_SUM_IN_CURRENCY; ordered by
// issuer, client kind, service, price.
// The goods routines (`goods`) give the same lines under the names NAME_SERVICE and SUMPRICE: the
// stand-in's turnover counts goods transactions (TRN.IS_ZQK 1) like any other, in both.
db::RowSet posTurnover(db::CallContext& c, bool detail, bool goods = false) {
    const bool byKind = intOr(c, "P_SORT_TYPE_CLIENT", 0) == 1;
    const bool fixedApart = intOr(c, "P_SEPARATE_FIX_PRICE", 0) == 1;
    const std::string kind =
        byKind ? "CASE WHEN T.POS_EMITENT_OWN = 0 THEN 4 WHEN T.WHO = 1 THEN 2 ELSE 3 END" : "0";
    const std::string price =
        fixedApart ? "CASE WHEN T.IS_FIXED_PRICE = 1 THEN T.AFTER_PRICE ELSE 0 END" : "0";
    const std::string issuer = detail ? "I.NAME" : "CAST(NULL AS VARCHAR(60))";
    const std::string after = sumAfter(c);
    const engine::PosTransactions scope =
        scopeOf(c, "REP_CLN_SRV_TURN", intOr(c, "P_INT_EMITENTS", 1) == 1,
                intOr(c, "P_EXT_EMITENTS", 1) == 1);
    return c.session().fetch(
        "SELECT T.ID_SERVICE, SV.NAME AS " + std::string(goods ? "NAME_SERVICE" : "SERVICE") +
            ", " + issuer + " AS EMITENT, " + kind + " AS TYPE_CLIENT, " + price +
            " AS AFTER_PRICE,\n"
            "       SUM(T.AMOUNT) AS AMOUNT, SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE,\n"
            "       SUM(T.BEFORE_SUMPRICE) - SUM(" +
            after + ") AS DISCONT,\n       SUM(" + after + ") AS " +
            (goods ? "SUMPRICE" : "AFTER_SUMPRICE") +
            ", MIN(CU.NAME) AS POS_CURRENCY,\n"
            "       CAST(NULL AS NUMERIC(18,4)) AS POS_PRICE_IN_CURRENCY,\n"
            "       SUM(T.POS_CUR_SUM) AS POS_SUM_IN_CURRENCY\n"
            "  FROM TRN T\n" +
            scope.join +
            "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n"
            "  JOIN ISSUER I ON I.ID = T.ID_EMITENT\n"
            "  LEFT JOIN CURRENCY CU ON CU.ID = T.POS_CURRENCY\n" +
            scope.where + " GROUP BY " +
            groupingOf("T.ID_SERVICE, SV.NAME", {&issuer, &kind, &price}) +
            "\n ORDER BY 3, 4, 1, 5",
        scope.binds);
}

// The turnover by service and price (row "Оборот по ценам"): as posTurnover, one row per
// service, price after the discount (PRICE: the terminal's price with P_PRICE_TERM 1) and price
// before it; prices a fraction of a kopeck apart are rows of their own. With
// P_SEPARATE_FIX_PRICE 1 fixed-price transactions are rows apart from the others of the same
// price. Columns: ID_SERVICE, SERVICE, AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE, PRICE,
// BEFORE_PRICE, EMITENT (the point of sale's issuer with `detail`); ordered by issuer, service,
// price.
db::RowSet posPriceTurnover(db::CallContext& c, bool detail) {
    const bool termPrice = intOr(c, "P_PRICE_TERM", 0) == 1;
    const std::string price =
        termPrice ? "COALESCE(T.TERMINAL_PRICE, T.AFTER_PRICE)" : "T.AFTER_PRICE";
    const std::string fixed = intOr(c, "P_SEPARATE_FIX_PRICE", 0) == 1 ? "T.IS_FIXED_PRICE" : "0";
    const std::string issuer = detail ? "I.NAME" : "CAST(NULL AS VARCHAR(60))";
    const std::string after = sumAfter(c);
    const engine::PosTransactions scope =
        scopeOf(c, "REP_CLN_PRICE_TURN", intOr(c, "P_INT_EMITENTS", 1) == 1,
                intOr(c, "P_EXT_EMITENTS", 1) == 1);
    return c.session().fetch(
        "SELECT T.ID_SERVICE, SV.NAME AS SERVICE, " + issuer + " AS EMITENT, " + price +
            " AS PRICE, T.BEFORE_PRICE, " + fixed +
            " AS FIXED,\n"
            "       SUM(T.AMOUNT) AS AMOUNT, SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE,\n"
            "       SUM(T.BEFORE_SUMPRICE) - SUM(" +
            after + ") AS DISCONT, SUM(" + after +
            ") AS AFTER_SUMPRICE\n"
            "  FROM TRN T\n" +
            scope.join +
            "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n"
            "  JOIN ISSUER I ON I.ID = T.ID_EMITENT\n" +
            scope.where + " GROUP BY " +
            groupingOf("T.ID_SERVICE, SV.NAME, T.BEFORE_PRICE", {&issuer, &price, &fixed}) +
            "\n ORDER BY 3, 1, 4, 6, 5",
        scope.binds);
}

// The transactions of own clients (GET_POS_CLIENT_BALANCE, narrowed by the session's client
// list "REP_CLN_TURN_LIST") or of other issuers' clients (GET_POS_EXTCLIENT_BALANCE), one row
// per transaction, for the client turnover reports, which group and total them themselves:
// ID_SERVICE, SERVICE, AMOUNT, PRICE (after the discount), BEFORE_SUMPRICE, DISCONT,
// AFTER_SUMPRICE, CLIENT_NAME (the client's name; other issuers' clients too, the stand-in's
// cards having no issuer of their own), AFTER_SUMNDS (the VAT in the sum, 0 while cancelled at
// the point of sale, schema/engine/PosTurnover.h), ID_TERMINAL, CARD_HOLDER (the card's owner),
// TERMINAL_PRICE, TERMINAL_SUMPRICE (the sum at the terminal's price, the sum where the
// terminal gave none), FE240 (1 set, 0 not), DATEOF, OPERATION (its short name), GRAF_NUM (the
// card's number as text). PSORT "CLIENT" orders by client, service, price and time, anything
// else by service, client, price and time; P_ORDER_BY 1 orders a client's lines of a service by
// price before time, otherwise by time alone.
db::RowsQuery posClientTransactions(db::CallContext& c, bool own) {
    const engine::PosTransactions scope = scopeOf(c, "REP_CLN_TURN_LIST", own, !own);
    const bool byClient = core::upperCase(textOf(c, "PSORT")) == "CLIENT";
    const std::string byPrice = intOr(c, "P_ORDER_BY", 0) == 1 ? "T.AFTER_PRICE, " : "";
    const std::string order =
        byClient ? "CL.NAME, T.ID_CLIENT, T.ID_SERVICE, " : "T.ID_SERVICE, CL.NAME, T.ID_CLIENT, ";
    return {
        "SELECT T.ID_SERVICE, SV.NAME AS SERVICE, T.AMOUNT, T.AFTER_PRICE AS PRICE,\n"
        "       T.BEFORE_SUMPRICE, T.BEFORE_SUMPRICE - T.AFTER_SUMPRICE AS DISCONT,\n"
        "       T.AFTER_SUMPRICE, CL.NAME AS CLIENT_NAME, " +
            engine::posVatOfSumSql() +
            " AS AFTER_SUMNDS,\n"
            "       T.NUM_TERMINAL AS ID_TERMINAL, K.OWNER AS CARD_HOLDER,\n"
            "       T.TERMINAL_PRICE, COALESCE(T.TERMINAL_SUM, T.AFTER_SUMPRICE) AS "
            "TERMINAL_SUMPRICE,\n       " +
            engine::fe240FlagSql() +
            " AS FE240, T.DATEOF, OP.SHORT_NAME AS OPERATION,\n"
            "       CAST(K.GRAFNUM AS VARCHAR(20)) AS GRAF_NUM\n"
            "  FROM TRN T\n" +
            scope.join +
            "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n"
            "  JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO\n"
            "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
            "  JOIN OPERATION OP ON OP.ID = T.ID_OPERATION\n" +
            scope.where + " ORDER BY " + order + byPrice + "T.DATEOF, T.ID",
        scope.binds};
}

// The points of sale of a call, as a condition over `alias` (a table with ID_EMITENT, ID_FILIAL
// and ID_POS): the one point of sale, or every member of the group PID_POS when `group`.
std::string posOf(const char* alias, bool group) {
    const std::string a(alias);
    return group ? "EXISTS (SELECT 1 FROM POS_GROUP_ITEM PO_GI WHERE PO_GI.ID_GROUP = :POS"
                   " AND PO_GI.ID_EMITENT = " +
                       a + ".ID_EMITENT AND PO_GI.ID_FILIAL = " + a +
                       ".ID_FILIAL AND PO_GI.ID_POS = " + a + ".ID_POS)"
                 : a + ".ID_EMITENT = :E AND " + a + ".ID_FILIAL = :F AND " + a + ".ID_POS = :POS";
}

db::Binds posBinds(std::int64_t issuer, std::int64_t branch, std::int64_t pos, bool group) {
    db::Binds b{{"POS", pos}};
    if (!group) {
        b.push_back({"E", issuer});
        b.push_back({"F", branch});
    }
    return b;
}

// The issuers locked on the terminals of a point of sale (TERMINAL_LOCKED_ISSUER), one row per
// terminal and issuer: EMITENT_NAME, TERMINAL_ID, TERMINAL_COND ("в работе" for a terminal in
// work, else "не работает"), CLIENT_COND ("все карты": the stand-in locks an issuer's cards
// whole, never some of its clients). The call has no group flag: PID_EMITENT 0 (no issuer has
// that id) names the group PID_POS. IN_WORK_ONLY 1 counts only the terminals in work.
// IN_ONE_TERM 1 (the page's "at least one terminal" off) keeps an issuer only where it is locked
// on every counted terminal of its point of sale; 0 where it is locked on any. The session's
// issuer list "GET_POS_LOCKED_EMT" narrows the issuers when it holds any; empty, every locked
// issuer is listed. Ordered by point of sale, terminal and issuer name.
db::RowSet lockedIssuers(db::CallContext& c) {
    const std::int64_t issuer = intOr(c, "PID_EMITENT", 0);
    const bool group = issuer == 0;
    db::Binds b = posBinds(issuer, intOr(c, "PID_FILIAL", 0), intOr(c, "PID_POS", 0), group);
    b.push_back({"WORK", intOr(c, "IN_WORK_ONLY", 0)});
    b.push_back({"ALLTERM", intOr(c, "IN_ONE_TERM", 0)});
    b.push_back({"S", currentSessionId(c.session())});
    b.push_back({"LIST", std::string("GET_POS_LOCKED_EMT")});
    return c.session().fetch(
        "SELECT I.NAME AS EMITENT_NAME, TM.NUM_TERMINAL AS TERMINAL_ID,\n"
        "       CASE WHEN TM.IN_WORK = 1 THEN 'в работе' ELSE 'не работает' END AS "
        "TERMINAL_COND,\n"
        "       'все карты' AS CLIENT_COND\n"
        "  FROM TERMINAL TM\n"
        "  JOIN TERMINAL_LOCKED_ISSUER L ON L.ID_EMITENT = TM.ID_EMITENT"
        " AND L.NUM_TERMINAL = TM.NUM_TERMINAL\n"
        "  JOIN ISSUER I ON I.ID = L.ID_LOCKED_EMITENT\n"
        " WHERE " +
            posOf("TM", group) +
            "\n   AND (:WORK = 0 OR TM.IN_WORK = 1)\n"
            "   AND (NOT EXISTS (SELECT 1 FROM X$TEMP_ID X WHERE X.SESSION_ID = :S"
            " AND X.TYPE_ID = :LIST)\n"
            "        OR EXISTS (SELECT 1 FROM X$TEMP_ID X WHERE X.SESSION_ID = :S"
            " AND X.TYPE_ID = :LIST AND X.ID = L.ID_LOCKED_EMITENT))\n"
            "   AND (:ALLTERM = 0 OR NOT EXISTS (SELECT 1 FROM TERMINAL T2"
            " WHERE T2.ID_EMITENT = TM.ID_EMITENT AND T2.ID_FILIAL = TM.ID_FILIAL"
            " AND T2.ID_POS = TM.ID_POS AND (:WORK = 0 OR T2.IN_WORK = 1)"
            " AND NOT EXISTS (SELECT 1 FROM TERMINAL_LOCKED_ISSUER L2"
            " WHERE L2.ID_EMITENT = T2.ID_EMITENT AND L2.NUM_TERMINAL = T2.NUM_TERMINAL"
            " AND L2.ID_LOCKED_EMITENT = L.ID_LOCKED_EMITENT)))\n"
            " ORDER BY TM.ID_EMITENT, TM.ID_FILIAL, TM.ID_POS, TM.NUM_TERMINAL, I.NAME",
        b);
}

// A point of sale's prices (H) at each of its terminals (TM), with the service (SV).
constexpr const char* kTerminalPrices =
    "  FROM POS_PRICE_HISTORY H\n"
    "  JOIN TERMINAL TM ON TM.ID_EMITENT = H.ID_EMITENT AND TM.ID_FILIAL = H.ID_FILIAL"
    " AND TM.ID_POS = H.ID_POS\n"
    "  JOIN SERVICE SV ON SV.ID = H.ID_SERVICE\n"
    " WHERE ";

// The price history of the terminals of a point of sale (or of every point of sale of the group
// PID_POS, IS_GROUP 1): the stand-in keeps prices per point of sale (POS_PRICE_HISTORY), in
// force at each of its terminals alike. One row per terminal, service and price that took
// effect in [PDATEOFSTART, PDATEOFEND]: terminal (its number as text), service (its name),
// price, DATEOF (the day it took effect). P_FLAG 1 adds the price already in force when the
// period began (the incoming tariff, with its own date). P_TRM_SRV 1 keeps the services the
// terminal has served (a transaction at it): the stand-in keeps no list of a terminal's
// services. Ordered by point of sale, terminal, service name and date.
db::RowSet tariffHistory(db::CallContext& c) {
    const bool group = intOr(c, "IS_GROUP", 0) == 1;
    db::Binds b = posBinds(intOr(c, "P_EMITENT_ID", 0), intOr(c, "P_FILIAL_ID", 0),
                           intOr(c, "P_POS_ID", 0), group);
    b.push_back({"D1", c.in("PDATEOFSTART")});
    b.push_back({"D2", c.in("PDATEOFEND")});
    b.push_back({"INCOMING", intOr(c, "P_FLAG", 0)});
    b.push_back({"SERVED", intOr(c, "P_TRM_SRV", 0)});
    return c.session().fetch(
        "SELECT CAST(TM.NUM_TERMINAL AS VARCHAR(20)) AS TERMINAL, SV.NAME AS SERVICE,"
        " H.PRICE, H.DATE_FROM AS DATEOF\n" +
            std::string(kTerminalPrices) + posOf("H", group) +
            "\n   AND (H.DATE_FROM BETWEEN :D1 AND :D2\n"
            "        OR (:INCOMING = 1 AND H.DATE_FROM = (SELECT MAX(H2.DATE_FROM)"
            " FROM POS_PRICE_HISTORY H2 WHERE H2.ID_EMITENT = H.ID_EMITENT"
            " AND H2.ID_FILIAL = H.ID_FILIAL AND H2.ID_POS = H.ID_POS"
            " AND H2.ID_SERVICE = H.ID_SERVICE AND H2.DATE_FROM < :D1)))\n"
            "   AND (:SERVED = 0 OR EXISTS (SELECT 1 FROM TRN T WHERE T.ID_EMITENT = TM.ID_EMITENT"
            " AND T.NUM_TERMINAL = TM.NUM_TERMINAL AND T.ID_SERVICE = H.ID_SERVICE))\n"
            " ORDER BY TM.ID_EMITENT, TM.ID_FILIAL, TM.ID_POS, TM.NUM_TERMINAL, SV.NAME,"
            " H.DATE_FROM",
        b);
}

// The turnover of the client groups of the session's list "REP_GROUP_CLIENT" (X$TEMP_SECONDARY_ID:
// the group's id, its kind) at the points of sale of the group PID_GRPOS over [PDATEOFSTART,
// PDATEOFEND]: the transactions of the groups' member clients (own and other issuers' cards
// alike), one row per client group and service: ID_GROUP_CLIENT, GROUP_CLN_NAME, ID_SERVICE,
// SERVICE, AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE; ordered by group name, group id and
// service id. P_POSGROUPNAME is the group's name (empty for an unknown group).
db::RowSet clientGroupTurnover(db::CallContext& c, std::string& groupName) {
    db::Session& s = c.session();
    const std::int64_t group = intOr(c, "PID_GRPOS", 0);
    const core::Variant name = s.scalar("SELECT NAME FROM POS_GROUP WHERE ID = :G", {{"G", group}});
    groupName = name.isNull() ? std::string() : name.toString();
    engine::PosScope scope;
    scope.group = true;
    scope.pos = group;
    scope.from = c.in("PDATEOFSTART");
    scope.to = c.in("PDATEOFEND");
    const engine::PosTransactions t = engine::posTransactions(scope);
    db::Binds b = t.binds;
    b.push_back({"S", currentSessionId(s)});
    b.push_back({"LIST", std::string("REP_GROUP_CLIENT")});
    return s.fetch(
        "SELECT CG.ID AS ID_GROUP_CLIENT, CG.NAME AS GROUP_CLN_NAME, T.ID_SERVICE,"
        " SV.NAME AS SERVICE,\n"
        "       SUM(T.AMOUNT) AS AMOUNT, SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE,\n"
        "       SUM(T.BEFORE_SUMPRICE) - SUM(T.AFTER_SUMPRICE) AS DISCONT,"
        " SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE\n"
        "  FROM TRN T\n" +
            t.join +
            "  JOIN CLIENT_GROUP_ITEM CI ON CI.ID_CLIENT = T.ID_CLIENT AND CI.WHO = T.WHO\n"
            "  JOIN CLIENT_GROUP CG ON CG.ID = CI.ID_GROUP\n"
            "  JOIN X$TEMP_SECONDARY_ID X ON X.SESSION_ID = :S AND X.TYPE_ID = :LIST"
            " AND X.ID = CG.ID\n"
            "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n" +
            t.where +
            " GROUP BY CG.ID, CG.NAME, T.ID_SERVICE, SV.NAME\n"
            " ORDER BY CG.NAME, CG.ID, T.ID_SERVICE",
        b);
}

// The tariffs of the terminals of a point of sale (or of every point of sale of the group
// P_POS_ID, IS_GROUP 1) on the day P_DATE: per terminal and service the price in force then
// (the point of sale's last price from POS_PRICE_HISTORY that took effect by P_DATE, in force
// at each of its terminals alike) and the day it took effect: terminal (the number as text),
// service, price, Date_Begin_Price. A service without a price by then is not listed. The period
// narrows nothing. Ordered by point of sale, terminal and service name.
db::RowSet terminalTariffs(db::CallContext& c) {
    const bool group = intOr(c, "IS_GROUP", 0) == 1;
    db::Binds b = posBinds(intOr(c, "P_EMITENT_ID", 0), intOr(c, "P_FILIAL_ID", 0),
                           intOr(c, "P_POS_ID", 0), group);
    b.push_back({"DAY", c.in("P_DATE")});
    return c.session().fetch(
        "SELECT CAST(TM.NUM_TERMINAL AS VARCHAR(20)) AS TERMINAL, SV.NAME AS SERVICE, H.PRICE,"
        " H.DATE_FROM AS DATE_BEGIN_PRICE\n" +
            std::string(kTerminalPrices) + posOf("H", group) +
            "\n   AND H.DATE_FROM = (SELECT MAX(H2.DATE_FROM) FROM POS_PRICE_HISTORY H2"
            " WHERE H2.ID_EMITENT = H.ID_EMITENT AND H2.ID_FILIAL = H.ID_FILIAL"
            " AND H2.ID_POS = H.ID_POS AND H2.ID_SERVICE = H.ID_SERVICE"
            " AND H2.DATE_FROM <= :DAY)\n"
            " ORDER BY TM.ID_EMITENT, TM.ID_FILIAL, TM.ID_POS, TM.NUM_TERMINAL, SV.NAME",
        b);
}

// The turnover by service of a point of sale or group (the row "Оборот по услугам-2"): own
// clients (P_INT_EMITENTS 1, narrowed by the session's client list "CLIENT" when it holds any)
// and other issuers' clients (P_EXT_EMITENTS 1): ID_SERVICE, SERVICE, AMOUNT, BEFORE_SUMPRICE,
// ordered by service id.
db::RowSet serviceTurnover2(db::CallContext& c) {
    const engine::PosTransactions scope = scopeOf(c, "CLIENT", intOr(c, "P_INT_EMITENTS", 1) == 1,
                                                  intOr(c, "P_EXT_EMITENTS", 1) == 1);
    return c.session().fetch(
        "SELECT T.ID_SERVICE, SV.NAME AS SERVICE, SUM(T.AMOUNT) AS AMOUNT,"
        " SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE\n"
        "  FROM TRN T\n" +
            scope.join + "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n" + scope.where +
            " GROUP BY T.ID_SERVICE, SV.NAME ORDER BY T.ID_SERVICE",
        scope.binds);
}

// The condition (over TRN T, after a WHERE) of a selection by cards (1, the list `cards`) or by
// clients (2, the list `clients`) of X$TEMP_CLIENT_NAME; an empty list, like any other
// selection, takes every transaction. The caller binds :S, the session.
std::string selectedCardsOrClients(std::int64_t select, const char* cards, const char* clients,
                                   db::Binds& b) {
    if (select != 1 && select != 2) return {};
    b.push_back({"LIST", std::string(select == 1 ? cards : clients)});
    const std::string match =
        select == 1 ? "L.ID_CLIENT = T.ID_KARTY"
                    : "L.ID_CLIENT = T.ID_CLIENT AND L.CLIENT_KIND = CASE WHEN T.WHO = 1 THEN 2 "
                      "ELSE 3 END";
    return "   AND (NOT EXISTS (SELECT 1 FROM X$TEMP_CLIENT_NAME L WHERE L.SESSION_ID = :S"
           " AND L.TYPE_ID = :LIST)\n"
           "        OR EXISTS (SELECT 1 FROM X$TEMP_CLIENT_NAME L WHERE L.SESSION_ID = :S"
           " AND L.TYPE_ID = :LIST AND " +
           match + "))\n";
}

// The transactions of a call keyed by issuer and number (PID_EMITENT, PID_POS; no branch: numbers
// are unique per issuer) or of the group PID_POS (IS_GROUP 1) over [PDATEOFSTART, PDATEOFEND],
// as the joins and the WHERE over TRN T, with their binds (:POS, :E, :D1, :D2 and :S).
std::string issuerPosScope(db::CallContext& c, db::Binds& b, const char* issuer = "PID_EMITENT",
                           const char* pos = "PID_POS") {
    const bool group = intOr(c, "IS_GROUP", 0) == 1;
    b.push_back({"POS", intOr(c, pos, 0)});
    b.push_back({"D1", c.in("PDATEOFSTART")});
    b.push_back({"D2", c.in("PDATEOFEND")});
    b.push_back({"S", currentSessionId(c.session())});
    if (!group) b.push_back({"E", intOr(c, issuer, 0)});
    return std::string(group ? " JOIN POS_GROUP_ITEM GI ON GI.ID_GROUP = :POS AND GI.ID_EMITENT ="
                               " T.ID_EMITENT AND GI.ID_FILIAL = T.ID_FILIAL AND GI.ID_POS ="
                               " T.ID_POS\n WHERE 1 = 1"
                             : " WHERE T.ID_EMITENT = :E AND T.ID_POS = :POS") +
           " AND T.DATEOF BETWEEN :D1 AND :D2\n";
}

db::RowSet shiftLines(db::CallContext& c, bool byPrice, bool terminalPrices, bool byClient,
                      const std::string& where, const db::Binds& b);

// The own clients' transactions (over TRN T) narrowed by the session's client list `list` of
// X$TEMP_CLIENT_NAME when it holds any, as one parenthesised condition; the caller binds :S.
std::string ownClientsOfList(const char* list, db::Binds& b) {
    b.push_back({"LIST", std::string(list)});
    return "(T.POS_EMITENT_OWN = 1 AND (NOT EXISTS (SELECT 1 FROM X$TEMP_CLIENT_NAME L"
           " WHERE L.SESSION_ID = :S AND L.TYPE_ID = :LIST)\n"
           "        OR EXISTS (SELECT 1 FROM X$TEMP_CLIENT_NAME L WHERE L.SESSION_ID = :S"
           " AND L.TYPE_ID = :LIST AND L.ID_CLIENT = T.ID_CLIENT\n"
           "        AND L.CLIENT_KIND = CASE WHEN T.WHO = 1 THEN 2 ELSE 3 END)))";
}

// The turnover by terminal shift (the rows "... с учетом смен на терминале"): per terminal, shift
// (the terminal's SHIFT open at the transaction; "вне смены", 0, for a transaction outside every
// shift or without a terminal) and service, and price with `byPrice`: SERVICE, ID_SERVICE,
// AMOUNT, BEFORE_SUMPRICE, DISCOUNT, AFTER_SUMPRICE, TERMINAL (0 without one), WORKLINE_NAME
// ("Смена " and the shift's GUID), ID_WORKLINE and PRICE. `terminalPrices`: the sums and prices
// at the terminal's prices where it gave them. PSELECT_TYPE narrows to the cards or clients of
// the lists `cards` / `clients`. Ordered by terminal, shift and service (and price).
db::RowSet shiftTurnover(db::CallContext& c, bool byPrice, bool terminalPrices, const char* cards,
                         const char* clients) {
    db::Binds b;
    std::string where = issuerPosScope(c, b);
    where += selectedCardsOrClients(intOr(c, "PSELECT_TYPE", 0), cards, clients, b);
    return shiftLines(c, byPrice, terminalPrices, false, where, b);
}

// The lines of shiftTurnover over the transactions `where` (joins and WHERE over TRN T) selects,
// per client too with `byClient` (ID_CLIENT, WHO, CLIENT_NAME).
db::RowSet shiftLines(db::CallContext& c, bool byPrice, bool terminalPrices, bool byClient,
                      const std::string& where, const db::Binds& b) {
    const std::string sum =
        terminalPrices ? "COALESCE(T.TERMINAL_SUM, T.AFTER_SUMPRICE)" : "T.AFTER_SUMPRICE";
    const std::string price =
        byPrice ? (terminalPrices ? "COALESCE(T.TERMINAL_PRICE, T.AFTER_PRICE)" : "T.AFTER_PRICE")
                : "CAST(NULL AS NUMERIC(18,4))";
    return c.session().fetch(
        "SELECT SV.NAME AS SERVICE, T.ID_SERVICE, COALESCE(T.NUM_TERMINAL, 0) AS TERMINAL,\n" +
            std::string(byClient ? "       T.ID_CLIENT, T.WHO, CL.NAME AS CLIENT_NAME,\n" : "") +
            "       COALESCE(S.ID, 0) AS ID_WORKLINE,"
            " COALESCE('Смена ' || S.SHIFT_GUID, 'вне смены') AS WORKLINE_NAME, " +
            price +
            " AS PRICE,\n"
            "       SUM(T.AMOUNT) AS AMOUNT, SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE,\n"
            "       SUM(T.BEFORE_SUMPRICE) - SUM(" +
            sum + ") AS DISCOUNT, SUM(" + sum +
            ") AS AFTER_SUMPRICE\n"
            "  FROM TRN T\n"
            "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n" +
            std::string(byClient ? "  JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO\n"
                                 : "") +
            "  LEFT JOIN SHIFT S ON S.ID_EMITENT = T.ID_EMITENT AND S.NUM_TERMINAL ="
            " T.NUM_TERMINAL\n"
            "       AND T.DATEOF >= S.DATE_OPEN AND (S.DATE_CLOSE IS NULL OR T.DATEOF <"
            " S.DATE_CLOSE)\n" +
            where + " GROUP BY SV.NAME, T.ID_SERVICE, COALESCE(T.NUM_TERMINAL, 0), S.ID," +
            " S.SHIFT_GUID" + (byPrice ? ", " + price : std::string()) +
            (byClient ? ", T.ID_CLIENT, T.WHO, CL.NAME" : "") +
            (byClient ? "\n ORDER BY TERMINAL, ID_WORKLINE, T.ID_SERVICE, CL.NAME, PRICE"
                      : "\n ORDER BY 3, 4, 2, 6"),
        b);
}

// The turnover by client with terminal shifts (the row "Оборот по клиентам с учетом смен на
// терминале"): the lines of shiftLines per client, service and price, at the terminal's prices
// with P_SHOW_PRICE 1. PSELECT_TYPE 2 takes own clients (narrowed by the session's list
// REP_POS_TRN_WRLPR_CL when it holds any), 3 other issuers' clients as well.
db::RowSet clientShiftTurnover(db::CallContext& c) {
    db::Binds b;
    std::string where = issuerPosScope(c, b);
    where += "   AND (" + ownClientsOfList("REP_POS_TRN_WRLPR_CL", b);
    if (intOr(c, "PSELECT_TYPE", 2) == 3) where += " OR T.POS_EMITENT_OWN = 0";
    where += ")\n";
    return shiftLines(c, true, intOr(c, "P_SHOW_PRICE", 0) == 1, true, where, b);
}

// The turnover by the issuer where it was served (the row "Оборот по услугам в разрезе эмитентов
// ТО") at a point of sale (P_EMITENT_ID, P_POS_ID: numbers are unique per issuer, so the branch
// of the other clients' call narrows nothing more) or at the points of sale of the group
// P_POS_ID (IS_GROUP 1): own clients (narrowed by the session's list REP_EMT_POS_TURN_SRV when it
// holds any) or other issuers' clients, per issuer, terminal and service: ID_SRV, SRV_NAME,
// AMOUNT, SUMPRICE, DISCOUNT, TERM_NUM (0 without one), EM_GDE_OBSL (the point of sale's issuer).
db::RowSet issuerServiceTurnover(db::CallContext& c, bool own) {
    db::Binds b;
    std::string where = issuerPosScope(c, b, "P_EMITENT_ID", "P_POS_ID");
    if (own) {
        where += "   AND " + ownClientsOfList("REP_EMT_POS_TURN_SRV", b) + "\n";
    } else {
        where += "   AND T.POS_EMITENT_OWN = 0\n";
    }
    return c.session().fetch(
        "SELECT T.ID_SERVICE AS ID_SRV, SV.NAME AS SRV_NAME, SUM(T.AMOUNT) AS AMOUNT,"
        " SUM(T.AFTER_SUMPRICE) AS SUMPRICE,\n"
        "       SUM(T.BEFORE_SUMPRICE) - SUM(T.AFTER_SUMPRICE) AS DISCOUNT,"
        " COALESCE(T.NUM_TERMINAL, 0) AS TERM_NUM, T.ID_EMITENT AS EM_GDE_OBSL\n"
        "  FROM TRN T\n  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n" +
            where +
            " GROUP BY T.ID_SERVICE, SV.NAME, COALESCE(T.NUM_TERMINAL, 0), T.ID_EMITENT\n"
            " ORDER BY 7, 6, 1",
        b);
}

// The daily sales of a point of sale (PID_EMITENT, PID_POS: numbers are unique per issuer, the
// call takes no branch) or of every point of sale of the group PID_POS (IS_GROUP 1) over
// [PDATEOFSTART, PDATEOFEND]: one row per point of sale (per terminal with PDIVIDE_TERM 1, else
// TERMINAL_ID 0), day and service: EMITENT_ID (the point of sale's issuer, so that points of
// sale of two issuers sharing a number stay apart), POS_ID, TERMINAL_ID, DAY_NUMBER (the day
// counted from the period's first day, 1), SERVICE_ID, SERVICE_NAME, AMOUNT, SUMPRICE (after
// the discount). PSELECT_TYPE 1 takes the cards of the session's list REP_POS_TRN_WRL_D_CRD, 2
// the clients of REP_POS_TRN_WRL_D_CLNT (X$TEMP_CLIENT_NAME; an empty list takes every one), 0
// every transaction. A point of sale's rows come together: ordered by issuer, point of sale,
// terminal, day and service.
db::RowSet dailySales(db::CallContext& c) {
    const bool byTerminal = intOr(c, "PDIVIDE_TERM", 0) == 1;
    db::Binds b;
    std::string where = issuerPosScope(c, b);
    where += selectedCardsOrClients(intOr(c, "PSELECT_TYPE", 0), "REP_POS_TRN_WRL_D_CRD",
                                    "REP_POS_TRN_WRL_D_CLNT", b);
    const db::RowSet trn = c.session().fetch(
        "SELECT T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, COALESCE(T.NUM_TERMINAL, 0) AS TERMINAL,"
        " T.DATEOF, T.ID_SERVICE, SV.NAME AS SERVICE, T.AMOUNT, T.AFTER_SUMPRICE\n"
        "  FROM TRN T\n  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n" +
            where,
        b);
    // Days are counted here: the two servers tell dates apart in their own words.
    const double first = std::floor(c.in("PDATEOFSTART").toDateTime().serial());
    using Key = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                           std::int64_t>;
    std::map<Key, std::tuple<std::string, double, double>> sums;
    for (std::size_t r = 0; r < trn.size(); ++r) {
        auto v = [&](const char* name) { return trn.value(r, name); };
        const std::int64_t day =
            std::int64_t(std::floor(v("DATEOF").toDateTime().serial()) - first) + 1;
        auto& [name, amount, sum] =
            sums[{v("ID_EMITENT").toInt64(), v("ID_FILIAL").toInt64(), v("ID_POS").toInt64(),
                  byTerminal ? v("TERMINAL").toInt64() : 0, day, v("ID_SERVICE").toInt64()}];
        name = v("SERVICE").toString();
        amount += v("AMOUNT").toDouble();
        sum += v("AFTER_SUMPRICE").toDouble();
    }
    db::RowSet out({{"EMITENT_ID", db::ColumnType::Integer},
                    {"POS_ID", db::ColumnType::Integer},
                    {"TERMINAL_ID", db::ColumnType::Integer},
                    {"DAY_NUMBER", db::ColumnType::Integer},
                    {"SERVICE_ID", db::ColumnType::Integer},
                    {"SERVICE_NAME", db::ColumnType::Text},
                    {"AMOUNT", db::ColumnType::Float},
                    {"SUMPRICE", db::ColumnType::Float}});
    for (const auto& [key, value] : sums) {
        const auto& [issuer, branch, pos, terminal, day, service] = key;
        (void)branch;
        out.append({issuer, pos, terminal, day, service, std::get<0>(value),
                    std::round(std::get<1>(value) * 1000) / 1000,
                    core::roundMoney(std::get<2>(value))});
    }
    return out;
}

// The turnover by client and service with its VAT (the row "Оборот по клиентам с отображением
// НДС"): own clients (narrowed by the session's list "REP_CLIENTS_WITH_NDS" when it holds any)
// or other issuers' clients: SERVICE_ID, SERVICE, CLIENT_NAME, AMOUNT, BEFORE_SUMPRICE, DISCONT,
// AFTER_SUMPRICE and AFTER_SUMVAT (the VAT in the sums, each transaction's to the kopeck, 0
// while the point of sale's VAT of the service is cancelled); ordered by client name, client and
// service.
db::RowSet clientVatTurnover(db::CallContext& c, bool own) {
    const engine::PosTransactions scope = scopeOf(c, "REP_CLIENTS_WITH_NDS", own, !own);
    return c.session().fetch(
        "SELECT T.ID_SERVICE AS SERVICE_ID, SV.NAME AS SERVICE, CL.NAME AS CLIENT_NAME,\n"
        "       SUM(T.AMOUNT) AS AMOUNT, SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE,\n"
        "       SUM(T.BEFORE_SUMPRICE) - SUM(T.AFTER_SUMPRICE) AS DISCONT,"
        " SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE,\n"
        "       SUM(" +
            engine::posVatOfSumSql() +
            ") AS AFTER_SUMVAT\n"
            "  FROM TRN T\n" +
            scope.join +
            "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n"
            "  JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO\n" +
            scope.where +
            " GROUP BY CL.NAME, T.ID_CLIENT, T.WHO, T.ID_SERVICE, SV.NAME\n"
            " ORDER BY CL.NAME, T.ID_CLIENT, T.WHO, T.ID_SERVICE",
        scope.binds);
}

// The turnover by the cards' issuer (the row "Оборот по эмитентам") at a point of sale or at the
// points of sale of the group PID_POS (IS_GROUP 1): per issuer of the cards (P_IS_GR_EMT 0) or
// issuer group holding it (1), listed in the session's list REP_POS_EMT_BALANCE, per service and,
// with P_PRICE_BREAK 1, per price after the discount (the terminal's with P_PRICE_TERM 1, which
// also sums at the terminal's prices; TRUE_PRICE 0 without the break): ID_EMT, EMT_NAME,
// ID_SERVICE, SERVICE, TRUE_PRICE, AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE. As in the
// issuers' sales, the operating centre's own issuer (the lowest ISSUER.IS_OWN 1) issues every
// card. Ordered by issuer, service and price.
db::RowSet issuerTurnover(db::CallContext& c) {
    engine::PosTransactions t =
        engine::posTransactions(scopeNamed(c, "PID_EMITENT", "PID_FILIAL", "PID_POS"));
    const bool groups = intOr(c, "P_IS_GR_EMT", 0) == 1;
    const bool terminal = intOr(c, "P_PRICE_TERM", 0) == 1;
    const std::string price =
        intOr(c, "P_PRICE_BREAK", 0) != 1
            ? std::string("0")
            : (terminal ? "COALESCE(T.TERMINAL_PRICE, T.AFTER_PRICE)" : "T.AFTER_PRICE");
    const std::string after = sumAfter(c);
    t.binds.push_back({"PE_S", currentSessionId(c.session())});
    return c.session().fetch(
        "SELECT E.ID AS ID_EMT, E.NAME AS EMT_NAME, T.ID_SERVICE, SV.NAME AS SERVICE, " + price +
            " AS TRUE_PRICE,\n"
            "       SUM(T.AMOUNT) AS AMOUNT, SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE,"
            " SUM(T.BEFORE_SUMPRICE) - SUM(" +
            after + ") AS DISCONT, SUM(" + after +
            ") AS AFTER_SUMPRICE\n"
            "  FROM TRN T\n" +
            t.join +
            "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n"
            "  CROSS JOIN (SELECT MIN(O.ID) AS ID FROM ISSUER O WHERE O.IS_OWN = 1) CE\n" +
            (groups ? "  JOIN ISSUER_GROUP_ITEM GI ON GI.ID_EMITENT = CE.ID\n"
                      "  JOIN ISSUER_GROUP E ON E.ID = GI.ID_GROUP\n"
                    : "  JOIN ISSUER E ON E.ID = CE.ID\n") +
            t.where +
            " AND E.ID IN (SELECT X.ID FROM X$TEMP_ID X WHERE X.SESSION_ID = :PE_S"
            " AND X.TYPE_ID = 'REP_POS_EMT_BALANCE')\n"
            " GROUP BY E.ID, E.NAME, T.ID_SERVICE, SV.NAME" +
            (price == "0" ? std::string() : ", " + price) + "\n ORDER BY 1, 3, 5",
        t.binds);
}

// The turnover by card and service (the row "Оборот по картам") at a point of sale, or at the
// points of sale of the group P_POS_ID (IS_GROUP 1): per point of sale, card and service with
// P_IS_WITH_POS 1 or a single point of sale, else per card and service over the group (the
// point of sale's columns then 0 and empty): ID_SERVICE, SERVICE, ID_EMITENT, ID_FILIAL, ID_POS,
// POS_NAME, CARDGRAFNUM (the card's number as text), AMOUNT, AFTER_SUMPRICE; own and other
// issuers' cards alike. Ordered by point of sale, card and service.
db::RowSet cardTurnover(db::CallContext& c) {
    const engine::PosScope scope = scopeNamed(c, "P_EMITENT_ID", "P_FILIAL_ID", "P_POS_ID");
    const engine::PosTransactions t = engine::posTransactions(scope);
    const bool byPos = !scope.group || intOr(c, "P_IS_WITH_POS", 0) == 1;
    const std::string pos =
        byPos ? "T.ID_EMITENT AS ID_EMITENT, T.ID_FILIAL AS ID_FILIAL, T.ID_POS AS ID_POS,"
                " P.NAME AS POS_NAME"
              : "0 AS ID_EMITENT, 0 AS ID_FILIAL, 0 AS ID_POS, CAST('' AS VARCHAR(60)) AS POS_NAME";
    return c.session().fetch(
        "SELECT T.ID_SERVICE, SV.NAME AS SERVICE, " + pos +
            ",\n"
            "       CAST(K.GRAFNUM AS VARCHAR(20)) AS CARDGRAFNUM, SUM(T.AMOUNT) AS AMOUNT,"
            " SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE\n"
            "  FROM TRN T\n" +
            t.join +
            "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n"
            "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
            "  JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL"
            " AND P.ID_POS = T.ID_POS\n" +
            t.where + " GROUP BY T.ID_SERVICE, SV.NAME, " +
            (byPos ? std::string("T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, P.NAME, ") : std::string()) +
            "K.GRAFNUM\n ORDER BY 3, 4, 5, 7, 1",
        t.binds);
}

// The act of reconciliation's lines (the row "Акт сверки") at a point of sale or at the points
// of sale of the group PID_POS (IS_GROUP 1; P_POS_NAME, the point of sale's name or the group's
// firm, narrows nothing): per point of sale, service, price and kind of transaction: ID_EMITENT,
// ID_FILIAL, ID_POS, POS_NAME, ID_SERVICE, SERVICE, SERV_UNIT_DIMENSION (the service's unit),
// PRICE (after the discount; the terminal's with P_PRICE_TERM 1), AMOUNT, SUMPRICE, TRNTYPE (1 a
// sale, 2 a return: the operations of kinds RETURN_ACC and RETURN_CARD; 0 any other) and
// TRNTYPE_QNT (the transactions counted). Own and other issuers' cards alike. Ordered by point
// of sale, service, price and kind.
db::RowSet actRevise(db::CallContext& c) {
    const engine::PosTransactions t =
        engine::posTransactions(scopeNamed(c, "PID_EMITENT", "PID_FILIAL", "PID_POS"));
    const bool terminal = intOr(c, "P_PRICE_TERM", 0) == 1;
    const std::string price =
        terminal ? "COALESCE(T.TERMINAL_PRICE, T.AFTER_PRICE)" : "T.AFTER_PRICE";
    return c.session().fetch(
        "SELECT T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, P.NAME AS POS_NAME, T.ID_SERVICE,"
        " SV.NAME AS SERVICE, SV.MEASUREMENT AS SERV_UNIT_DIMENSION, " +
            price +
            " AS PRICE,\n"
            "       CASE WHEN OP.KIND = 'SALE' THEN 1 WHEN OP.KIND IN ('RETURN_ACC', 'RETURN_CARD')"
            " THEN 2 ELSE 0 END AS TRNTYPE,\n"
            "       SUM(T.AMOUNT) AS AMOUNT, SUM(" +
            sumAfter(c) +
            ") AS SUMPRICE, COUNT(*) AS TRNTYPE_QNT\n"
            "  FROM TRN T\n" +
            t.join +
            "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n"
            "  JOIN OPERATION OP ON OP.ID = T.ID_OPERATION\n"
            "  JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL"
            " AND P.ID_POS = T.ID_POS\n" +
            t.where +
            " GROUP BY T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, P.NAME, T.ID_SERVICE, SV.NAME,"
            " SV.MEASUREMENT, " +
            price + ", OP.KIND\n ORDER BY 1, 2, 3, 5, 8, 9",
        t.binds);
}

// The postponed top-ups carried out at a point of sale or at the points of sale of the group
// PID_POS (IS_GROUP 1) in [PDATEOFSTART, PDATEOFEND] (POSTPONED_OP's transaction ID_TRN made
// there): ID_CLIENT, WHO, NAME_CLIENT, DATEOF, TERMINAL (the transaction's; empty when it had
// none), CARDGRAFNUM, ID_SERVICE, SERVICE, AMOUNT (the postponed amount), PRICE and SUMPRICE (the
// transaction's, after the discount); ordered by terminal, service and time.
db::RowSet postponedTopUps(db::CallContext& c) {
    const engine::PosTransactions t =
        engine::posTransactions(scopeNamed(c, "PID_EMITENT", "PID_FILIAL", "PID_POS"));
    return c.session().fetch(
        "SELECT T.ID_CLIENT, T.WHO, CL.NAME AS NAME_CLIENT, T.DATEOF, T.NUM_TERMINAL AS TERMINAL,"
        " CAST(K.GRAFNUM AS VARCHAR(20)) AS CARDGRAFNUM,\n"
        "       T.ID_SERVICE, SV.NAME AS SERVICE, PO.AMOUNT, T.AFTER_PRICE AS PRICE,"
        " T.AFTER_SUMPRICE AS SUMPRICE\n"
        "  FROM TRN T\n" +
            t.join +
            "  JOIN POSTPONED_OP PO ON PO.ID_TRN = T.ID\n"
            "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n"
            "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
            "  JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO\n" +
            t.where + " ORDER BY T.NUM_TERMINAL, T.ID_SERVICE, T.DATEOF, T.ID",
        t.binds);
}

// The first credits of cards at the terminals of a point of sale or of the group PID_POS
// (IS_GROUP 1): a card's first top-up (an operation of kind PURSE with sign 1, none earlier on
// that card) made at the terminal in [PDATEOFSTART, PDATEOFEND]: per terminal ID_TERMINAL,
// NAME_TERMINAL, NEW_CARD (the cards so credited) and AMOUNT (their first top-ups); ordered by
// terminal.
db::RowSet firstCredits(db::CallContext& c) {
    const engine::PosTransactions t =
        engine::posTransactions(scopeNamed(c, "PID_EMITENT", "PID_FILIAL", "PID_POS"));
    return c.session().fetch(
        "SELECT T.NUM_TERMINAL AS ID_TERMINAL, TM.NAME AS NAME_TERMINAL,"
        " COUNT(DISTINCT T.ID_KARTY) AS NEW_CARD, SUM(T.AMOUNT) AS AMOUNT\n"
        "  FROM TRN T\n" +
            t.join +
            "  JOIN OPERATION OP ON OP.ID = T.ID_OPERATION AND OP.KIND = 'PURSE' AND OP.SIGN = 1\n"
            "  JOIN TERMINAL TM ON TM.ID_EMITENT = T.ID_EMITENT AND TM.NUM_TERMINAL ="
            " T.NUM_TERMINAL\n" +
            t.where +
            "   AND NOT EXISTS (SELECT 1 FROM TRN E JOIN OPERATION EO ON EO.ID = E.ID_OPERATION"
            " AND EO.KIND = 'PURSE' AND EO.SIGN = 1\n"
            "                    WHERE E.ID_KARTY = T.ID_KARTY AND (E.DATEOF < T.DATEOF OR"
            " (E.DATEOF = T.DATEOF AND E.ID < T.ID)))\n"
            " GROUP BY T.NUM_TERMINAL, TM.NAME ORDER BY T.NUM_TERMINAL",
        t.binds);
}

// The transactions of the cards that meet the selection at a point of sale or at the points of
// sale of the group P_POS_ID (IS_GROUP 1) in [PDATEOFSTART, PDATEOFEND] (the row "Транзакции
// карт"): a card's transactions of one interval (P_TYPE_INTERVAL: 0 the whole period, 4 a year,
// 6 a month, 8 a day, 10 an hour, 11 ten minutes, 12 a minute, 13 the terminal's shift, "вне
// смены" outside every shift) are listed when, together, they number at least P_COUNT_IN_DAY,
// their quantity at least P_AMOUNT and their sum after the discount at least P_AFTER_SUMPRICE
// (each only when above 0). Only the services of the session's list REP_POS_SRVS_CARD_TRN when
// it holds any; only sales with P_SHOW_ONLY_DEBET 1. Columns: DATE_OF, ID_TERMINAL, ID_SERVICE,
// SERVICE, AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE, BASE_PRICE, AFTER_PRICE,
// CLIENT_NAME, GRAPH_NUM (the card's number as text), TIME_INTERVAL (the interval as text);
// ordered by card and time (P_ORDERBY "GRAPH_NUM") or by time and card ("DATEOF").
db::RowSet cardTransactions(db::CallContext& c) {
    const engine::PosTransactions t =
        engine::posTransactions(scopeNamed(c, "P_EMITENT_ID", "P_FILIAL_ID", "P_POS_ID"));
    db::Binds b = t.binds;
    b.push_back({"S", currentSessionId(c.session())});
    b.push_back({"LIST", std::string("REP_POS_SRVS_CARD_TRN")});
    std::string where = t.where +
                        "   AND (NOT EXISTS (SELECT 1 FROM X$TEMP_ID X WHERE X.SESSION_ID = :S"
                        " AND X.TYPE_ID = :LIST)\n"
                        "        OR EXISTS (SELECT 1 FROM X$TEMP_ID X WHERE X.SESSION_ID = :S"
                        " AND X.TYPE_ID = :LIST AND X.ID = T.ID_SERVICE))\n";
    if (intOr(c, "P_SHOW_ONLY_DEBET", 0) == 1) where += "   AND OP.KIND = 'SALE'\n";
    const db::RowSet trn = c.session().fetch(
        "SELECT T.DATEOF, T.NUM_TERMINAL, T.ID_SERVICE, SV.NAME AS SERVICE, T.AMOUNT,"
        " T.BEFORE_SUMPRICE, T.BEFORE_SUMPRICE - T.AFTER_SUMPRICE AS DISCONT,"
        " T.AFTER_SUMPRICE, T.BEFORE_PRICE, T.AFTER_PRICE, CL.NAME AS CLIENT_NAME,"
        " K.GRAFNUM, S.SHIFT_GUID\n"
        "  FROM TRN T\n" +
            t.join +
            "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n"
            "  JOIN OPERATION OP ON OP.ID = T.ID_OPERATION\n"
            "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
            "  JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO\n"
            "  LEFT JOIN SHIFT S ON S.ID_EMITENT = T.ID_EMITENT AND S.NUM_TERMINAL ="
            " T.NUM_TERMINAL\n"
            "       AND T.DATEOF >= S.DATE_OPEN AND (S.DATE_CLOSE IS NULL OR T.DATEOF <"
            " S.DATE_CLOSE)\n" +
            where + " ORDER BY K.GRAFNUM, T.DATEOF, T.ID",
        b);
    const std::int64_t interval = intOr(c, "P_TYPE_INTERVAL", 0);
    const core::FormatSettings& ru = core::FormatSettings::ruRU();
    // The interval of a transaction as its text (its key as well).
    auto intervalOf = [&](std::size_t r) -> std::string {
        const core::DateTime when = trn.value(r, "DATEOF").toDateTime();
        const double minutes = std::floor(when.serial() * 1440.0 + 1e-6);
        switch (interval) {
            case 4:
                return core::FormatDateTime("yyyy", when, ru);
            case 6:
                return core::FormatDateTime("mm.yyyy", when, ru);
            case 8:
                return core::FormatDateTime("dd.mm.yyyy", when, ru);
            case 10:
                return core::FormatDateTime("dd.mm.yyyy hh:00", when, ru);
            case 11:
                return core::FormatDateTime(
                    "dd.mm.yyyy hh:nn", core::DateTime(std::floor(minutes / 10) * 10 / 1440.0), ru);
            case 12:
                return core::FormatDateTime("dd.mm.yyyy hh:nn", when, ru);
            case 13: {
                const core::Variant shift = trn.value(r, "SHIFT_GUID");
                return shift.isNull() ? std::string("вне смены") : "Смена " + shift.toString();
            }
            default:
                return {};
        }
    };
    struct Sums {
        double count = 0, amount = 0, sum = 0;
    };
    std::map<std::pair<std::int64_t, std::string>, Sums> sums;
    std::vector<std::string> intervals(trn.size());
    for (std::size_t r = 0; r < trn.size(); ++r) {
        intervals[r] = intervalOf(r);
        Sums& s = sums[{trn.value(r, "GRAFNUM").toInt64(), intervals[r]}];
        s.count += 1;
        s.amount += trn.value(r, "AMOUNT").toDouble();
        s.sum += trn.value(r, "AFTER_SUMPRICE").toDouble();
    }
    const double minCount = double(intOr(c, "P_COUNT_IN_DAY", 0));
    const core::Variant minAmount = c.in("P_AMOUNT"), minSum = c.in("P_AFTER_SUMPRICE");
    auto atLeast = [](double value, const core::Variant& bound) {
        return bound.isNull() || bound.toDouble() <= 0 || value >= bound.toDouble() - 1e-9;
    };
    std::vector<std::size_t> kept;
    for (std::size_t r = 0; r < trn.size(); ++r) {
        const Sums& s = sums[{trn.value(r, "GRAFNUM").toInt64(), intervals[r]}];
        if ((minCount <= 0 || s.count >= minCount) && atLeast(s.amount, minAmount) &&
            atLeast(s.sum, minSum))
            kept.push_back(r);
    }
    if (core::upperCase(textOf(c, "P_ORDERBY")) == "DATEOF")
        std::stable_sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) {
            return trn.value(a, "DATEOF").toDateTime().serial() <
                   trn.value(b, "DATEOF").toDateTime().serial();
        });
    db::RowSet out({{"DATE_OF", db::ColumnType::DateTime},
                    {"ID_TERMINAL", db::ColumnType::Integer},
                    {"ID_SERVICE", db::ColumnType::Integer},
                    {"SERVICE", db::ColumnType::Text},
                    {"AMOUNT", db::ColumnType::Float},
                    {"BEFORE_SUMPRICE", db::ColumnType::Float},
                    {"DISCONT", db::ColumnType::Float},
                    {"AFTER_SUMPRICE", db::ColumnType::Float},
                    {"BASE_PRICE", db::ColumnType::Float},
                    {"AFTER_PRICE", db::ColumnType::Float},
                    {"CLIENT_NAME", db::ColumnType::Text},
                    {"GRAPH_NUM", db::ColumnType::Text},
                    {"TIME_INTERVAL", db::ColumnType::Text}});
    for (std::size_t r : kept) {
        auto v = [&](const char* name) { return trn.value(r, name); };
        out.append({v("DATEOF"), v("NUM_TERMINAL"), v("ID_SERVICE"), v("SERVICE"), v("AMOUNT"),
                    v("BEFORE_SUMPRICE"), v("DISCONT"), v("AFTER_SUMPRICE"), v("BEFORE_PRICE"),
                    v("AFTER_PRICE"), v("CLIENT_NAME"),
                    core::Variant(std::to_string(v("GRAFNUM").toInt64())),
                    core::Variant(intervals[r])});
    }
    return out;
}

// The turnover by client with a column per active service (the row "Оборот по клиентам-2"): own
// clients (P_USE_OWN_CLIENTS 1) and other issuers' clients (P_USE_OTHER_CLIENTS 1) at a point of
// sale or the group PID_POS (IS_GROUP 1), a row per client (CLIENT_FULL_NAME, by name) with, for
// the n-th of the first ten active services in the order of PARAM_PACK.GET_ACTIVE_SERVICES (by
// id), SUMPRICE_Ln and AMOUNT_Ln (the sum before the discount, the direct count) and SUMPRICE_n
// and AMOUNT_n (the sum after it, the recount); a service beyond the tenth has no column.
db::RowSet clientServiceColumns(db::CallContext& c) {
    db::Session& s = c.session();
    const db::RowSet active = s.fetch("SELECT ID FROM SERVICE WHERE RACTIVE = 1 ORDER BY ID");
    std::map<std::int64_t, std::size_t> column;
    for (std::size_t i = 0; i < active.size() && i < 10; ++i)
        column[active.value(i, "ID").toInt64()] = i;
    const engine::PosTransactions t = scopeOf(c, "", intOr(c, "P_USE_OWN_CLIENTS", 1) == 1,
                                              intOr(c, "P_USE_OTHER_CLIENTS", 1) == 1);
    const db::RowSet rows = s.fetch(
        "SELECT CL.NAME AS CLIENT_NAME, T.ID_CLIENT, T.WHO, T.ID_SERVICE, SUM(T.AMOUNT) AS AMOUNT,"
        " SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE, SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE\n"
        "  FROM TRN T\n" +
            t.join + "  JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO\n" + t.where +
            " GROUP BY CL.NAME, T.ID_CLIENT, T.WHO, T.ID_SERVICE\n"
            " ORDER BY CL.NAME, T.ID_CLIENT, T.WHO, T.ID_SERVICE",
        t.binds);
    std::vector<db::Column> columns{{"CLIENT_FULL_NAME", db::ColumnType::Text}};
    for (const char* prefix : {"SUMPRICE_L", "AMOUNT_L", "SUMPRICE_", "AMOUNT_"})
        for (int n = 1; n <= 10; ++n)
            columns.push_back({prefix + std::to_string(n), db::ColumnType::Float});
    db::RowSet out(columns);
    std::pair<std::int64_t, std::int64_t> current{-1, -1};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        const std::pair<std::int64_t, std::int64_t> client{v("ID_CLIENT").toInt64(),
                                                           v("WHO").toInt64()};
        if (client != current) {
            current = client;
            db::Row row(columns.size(), core::Variant(0.0));
            row[0] = v("CLIENT_NAME");
            out.append(std::move(row));
        }
        const auto at = column.find(v("ID_SERVICE").toInt64());
        if (at == column.end()) continue;
        db::Row& row = out.row(out.size() - 1);
        const std::size_t n = at->second;
        row[1 + n] = core::Variant(v("BEFORE_SUMPRICE").toDouble());
        row[11 + n] = core::Variant(v("AMOUNT").toDouble());
        row[21 + n] = core::Variant(v("AFTER_SUMPRICE").toDouble());
        row[31 + n] = core::Variant(v("AMOUNT").toDouble());
    }
    return out;
}

// The operations the operator cards served at a point of sale or at the points of sale of the
// group P_POS (IS_GROUP 1) in [PDATEOFSTART, PDATEOFEND] (TRN_OPERATOR_CARD): per operator card
// and service each client operation, GRAF_NUM_OPER (the operator card's number), ID_SERVICE,
// SERVICE, CLIENT_NAME, DATEOF, GRAF_NUM (the client card's number as text), OPERATION (the
// operation's short name), CREDIT (the quantity of an operation that adds to the card, else 0)
// and DEBET (that of one that takes from it, negative, else 0): the figures as stored, the
// report turns them by PARAM_PACK's `mark`. Ordered by operator card, service, then date and
// client card (P_ORDER "DATE") or client card and date ("CARD").
db::RowSet operatorCardOperations(db::CallContext& c) {
    const engine::PosTransactions t =
        engine::posTransactions(scopeNamed(c, "P_EMITENT", "P_FILIAL", "P_POS"));
    const bool byCard = core::upperCase(textOf(c, "P_ORDER")) == "CARD";
    return c.session().fetch(
        "SELECT OC.GRAFNUM AS GRAF_NUM_OPER, T.ID_SERVICE, SV.NAME AS SERVICE,"
        " CL.NAME AS CLIENT_NAME, T.DATEOF,\n"
        "       CAST(K.GRAFNUM AS VARCHAR(20)) AS GRAF_NUM, OP.SHORT_NAME AS OPERATION,\n"
        "       CASE WHEN OP.SIGN > 0 THEN T.AMOUNT ELSE 0 END AS CREDIT,\n"
        "       CASE WHEN OP.SIGN < 0 THEN -T.AMOUNT ELSE 0 END AS DEBET\n"
        "  FROM TRN T\n" +
            t.join +
            "  JOIN TRN_OPERATOR_CARD X ON X.ID_TRN = T.ID\n"
            "  JOIN CARD OC ON OC.ID = X.ID_KARTY\n"
            "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
            "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n"
            "  JOIN OPERATION OP ON OP.ID = T.ID_OPERATION\n"
            "  LEFT JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO\n" +
            t.where + " ORDER BY OC.GRAFNUM, T.ID_SERVICE, " +
            (byCard ? "K.GRAFNUM, T.DATEOF" : "T.DATEOF, K.GRAFNUM") + ", T.ID",
        t.binds);
}

// The crediting at the terminals of a point of sale or of the group P_POS (IS_GROUP 1) in
// [PDATEOFSTART, PDATEOFEND]: a line per operation at a terminal of the kinds P_TYPE_TRN marks
// ("1" in its place, four places): card top-ups (operations of kind PURSE, SIGN 1), card
// debits (PURSE, SIGN -1), account top-ups (kind ACCOUNT, SIGN 1) and account debits (ACCOUNT,
// SIGN -1); the seed has no ACCOUNT operations. P_SELF_CARD 1 takes only the cards of the point
// of sale's issuer. Columns: TERMINAL, ID_CLIENT, NAME_CLIENT, ID_SERVICE, SERVICE, CARDGRAFNUM,
// DATEOF, OPERATION (short name), AMOUNT and SUMPRICE (negative for a debit), PRICE; with
// P_EMISSION 1 CARDOPERGRAFNUM (the operator card that served it, TRN_OPERATOR_CARD) and
// EMISSION (the net quantity that operator card credited up to and with this operation), else
// both empty. Ordered by terminal, service, then by P_ORDER: DATE_CARD, CARD_DATE,
// OPER_DATE_CARD, OPER_CARD_DATE, CARD_OPER_DATE or DATE_OPER_CARD (date, card, operation).
db::RowSet crediting(db::CallContext& c) {
    engine::PosScope scope = scopeNamed(c, "P_EMITENT", "P_FILIAL", "P_POS");
    scope.other = intOr(c, "P_SELF_CARD", 0) != 1;
    const engine::PosTransactions t = engine::posTransactions(scope);
    const std::string kinds = textOf(c, "P_TYPE_TRN");
    const char* const conditions[] = {
        "(OP.KIND = 'PURSE' AND OP.SIGN = 1)", "(OP.KIND = 'PURSE' AND OP.SIGN = -1)",
        "(OP.KIND = 'ACCOUNT' AND OP.SIGN = 1)", "(OP.KIND = 'ACCOUNT' AND OP.SIGN = -1)"};
    std::string chosen;
    for (std::size_t i = 0; i < 4; ++i)
        if (i < kinds.size() && kinds[i] == '1')
            chosen += (chosen.empty() ? "" : " OR ") + std::string(conditions[i]);
    if (chosen.empty()) chosen = "1 = 0";
    const std::string order = core::upperCase(textOf(c, "P_ORDER"));
    std::string orderBy;
    for (std::size_t at = 0; at <= order.size();) {
        const std::size_t end = std::min(order.find('_', at), order.size());
        const std::string key = order.substr(at, end - at);
        if (key == "DATE")
            orderBy += ", T.DATEOF";
        else if (key == "CARD")
            orderBy += ", K.GRAFNUM";
        else if (key == "OPER")
            orderBy += ", OP.SHORT_NAME";
        at = end + 1;
    }
    const bool emission = intOr(c, "P_EMISSION", 0) == 1;
    const std::string sign = "CASE WHEN OP.SIGN < 0 THEN -1 ELSE 1 END";
    return c.session().fetch(
        "SELECT T.NUM_TERMINAL AS TERMINAL, T.ID_CLIENT, CL.NAME AS NAME_CLIENT, T.ID_SERVICE,"
        " SV.NAME AS SERVICE,\n"
        "       CAST(K.GRAFNUM AS VARCHAR(20)) AS CARDGRAFNUM, T.DATEOF, OP.SHORT_NAME AS "
        "OPERATION,\n"
        "       " +
            sign + " * T.AMOUNT AS AMOUNT, " + sign +
            " * T.AFTER_SUMPRICE AS SUMPRICE,"
            " T.AFTER_PRICE AS PRICE,\n" +
            (emission ? "       CAST(OC.GRAFNUM AS VARCHAR(20)) AS CARDOPERGRAFNUM,\n"
                        "       (SELECT SUM(CASE WHEN EO.SIGN < 0 THEN -E.AMOUNT ELSE E.AMOUNT END)"
                        " FROM TRN_OPERATOR_CARD EX\n"
                        "          JOIN TRN E ON E.ID = EX.ID_TRN JOIN OPERATION EO ON EO.ID ="
                        " E.ID_OPERATION\n"
                        "         WHERE EX.ID_KARTY = X.ID_KARTY AND (E.DATEOF < T.DATEOF OR"
                        " (E.DATEOF = T.DATEOF AND E.ID <= T.ID))) AS EMISSION\n"
                      : "       CAST(NULL AS VARCHAR(20)) AS CARDOPERGRAFNUM,"
                        " CAST(NULL AS NUMERIC(18,3)) AS EMISSION\n") +
            "  FROM TRN T\n" + t.join +
            "  JOIN OPERATION OP ON OP.ID = T.ID_OPERATION\n"
            "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n"
            "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
            "  LEFT JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO\n"
            "  LEFT JOIN TRN_OPERATOR_CARD X ON X.ID_TRN = T.ID\n"
            "  LEFT JOIN CARD OC ON OC.ID = X.ID_KARTY\n" +
            t.where + "   AND T.NUM_TERMINAL IS NOT NULL AND (" + chosen + ")\n" +
            " ORDER BY T.NUM_TERMINAL, T.ID_SERVICE" + orderBy + ", T.ID",
        t.binds);
}

// Every service operation at a point of sale or at the points of sale of the group PID_POS
// (IS_GROUP 1) in [PDATEOFSTART, PDATEOFEND] with its client: goods transactions (IS_ZQK 1)
// only with P_SEPARATE_ZQK_TRN 1. Columns: ID_SERVICE, SERVICE, AMOUNT, BEFORE_SUMPRICE,
// DISCONT, AFTER_SUMPRICE, DATEOF, TERMINAL, CARDGRAFNUM, CARD_HOLDER (the card's owner),
// OPERATION (short name), PRICE (after the discount), ID_CLIENT, WHO, NAME_CLIENT; ordered by
// terminal, service, date.
db::RowSet serviceOperations2(db::CallContext& c) {
    const engine::PosTransactions t =
        engine::posTransactions(scopeNamed(c, "PID_EMITENT", "PID_FILIAL", "PID_POS"));
    const std::string goods = intOr(c, "P_SEPARATE_ZQK_TRN", 0) == 1 ? "" : "   AND T.IS_ZQK = 0\n";
    return c.session().fetch(
        "SELECT T.ID_SERVICE, SV.NAME AS SERVICE, T.AMOUNT, T.BEFORE_SUMPRICE, T.DISCONT,"
        " T.AFTER_SUMPRICE, T.DATEOF,\n"
        "       T.NUM_TERMINAL AS TERMINAL, CAST(K.GRAFNUM AS VARCHAR(20)) AS CARDGRAFNUM,"
        " K.OWNER AS CARD_HOLDER,\n"
        "       OP.SHORT_NAME AS OPERATION, T.AFTER_PRICE AS PRICE, T.ID_CLIENT, T.WHO,"
        " CL.NAME AS NAME_CLIENT\n"
        "  FROM TRN T\n" +
            t.join +
            "  JOIN OPERATION OP ON OP.ID = T.ID_OPERATION\n"
            "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n"
            "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
            "  LEFT JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO\n" +
            t.where + goods + " ORDER BY T.NUM_TERMINAL, T.ID_SERVICE, T.DATEOF, T.ID",
        t.binds);
}

// Every service operation at a point of sale or at the points of sale of the group PID_POS
// (IS_GROUP 1) in [PDATEOFSTART, PDATEOFEND] (the row "Оборот по обслуживанию"): own clients
// (narrowed by the session's list REP_POS_TRN) and other issuers' clients as P_INT_EMITENTS /
// P_EXT_EMITENTS ask, the services of the list REP_POS_SRVS_TRN when it holds any, the
// quantities from P_BEGIN to P_END; an issuer group narrows nothing. Goods transactions
// (IS_ZQK 1) come only with P_SEPARATE_ZQK_TRN 1, and then settled in whole roubles: each of
// their sums and their terminal price is given without its fraction of a rouble, the fraction
// in the columns *_TAIL (DISCOUNT_TAIL, AFTER_SUMPRICE_TAIL, TERMINAL_SUMPRICE_TAIL,
// BEFORE_SUMPRICE_TAIL, TERMINAL_PRICE_TAIL; 0 on other rows), for the report to put back on
// one line. P_PRICE_TERM 1: the sum after the discount at the terminal's price. Columns also
// DATEOF, TERMINAL, CARDGRAFNUM, OPERATION (short name), PRICE, ADRES (the point of sale's
// address), TERMINAL_PRICE, TERMINAL_SUMPRICE, OWNER_NAME (the card's owner), POS_NAME,
// IS_ZQK, EMITENT (the point of sale's issuer with `detail`), POS_CURRENCY,
// POS_PRICE_IN_CURRENCY, POS_SUM_IN_CURRENCY; ordered by point of sale, terminal, service, date.
db::RowSet serviceOperations(db::CallContext& c, bool detail) {
    engine::PosTransactions t = scopeOf(c, "REP_POS_TRN", intOr(c, "P_INT_EMITENTS", 1) == 1,
                                        intOr(c, "P_EXT_EMITENTS", 1) == 1);
    t.binds.push_back({"S", currentSessionId(c.session())});
    t.binds.push_back({"LIST", std::string("REP_POS_SRVS_TRN")});
    const double from = c.in("P_BEGIN").isNull() ? 0.0 : c.in("P_BEGIN").toDouble();
    const double to = c.in("P_END").isNull() ? 1e12 : c.in("P_END").toDouble();
    t.binds.push_back({"QFROM", from});
    t.binds.push_back({"QTO", to});
    const bool goods = intOr(c, "P_SEPARATE_ZQK_TRN", 0) == 1;
    const std::string after = sumAfter(c);
    // The goods rows' values in whole roubles, the fractions in the tails: the query gives every
    // row its tails (0), the goods rows get theirs below.
    const std::pair<const char*, const char*> tails[] = {
        {"DISCONT", "DISCOUNT_TAIL"},
        {"AFTER_SUMPRICE", "AFTER_SUMPRICE_TAIL"},
        {"TERMINAL_SUMPRICE", "TERMINAL_SUMPRICE_TAIL"},
        {"BEFORE_SUMPRICE", "BEFORE_SUMPRICE_TAIL"},
        {"TERMINAL_PRICE", "TERMINAL_PRICE_TAIL"}};
    std::string tailColumns;
    for (const auto& [value, tail] : tails)
        tailColumns +=
            std::string(tailColumns.empty() ? "" : ", ") + "CAST(0 AS DOUBLE PRECISION) AS " + tail;
    db::RowSet rows = c.session().fetch(
        "SELECT T.ID_SERVICE, SV.NAME AS SERVICE, T.AMOUNT, T.BEFORE_SUMPRICE,\n"
        "       T.BEFORE_SUMPRICE - " +
            after + " AS DISCONT, " + after +
            " AS AFTER_SUMPRICE,\n"
            "       T.DATEOF, T.NUM_TERMINAL AS TERMINAL, CAST(K.GRAFNUM AS VARCHAR(20)) AS"
            " CARDGRAFNUM, OP.SHORT_NAME AS OPERATION,\n"
            "       T.AFTER_PRICE AS PRICE, P.ADDRESS AS ADRES,\n"
            "       COALESCE(T.TERMINAL_PRICE, T.AFTER_PRICE) AS TERMINAL_PRICE,\n"
            "       COALESCE(T.TERMINAL_SUM, T.AFTER_SUMPRICE) AS TERMINAL_SUMPRICE,\n"
            "       K.OWNER AS OWNER_NAME, P.NAME AS POS_NAME, T.IS_ZQK,\n"
            "       " +
            std::string(detail ? "I.NAME" : "CAST(NULL AS VARCHAR(60))") +
            " AS EMITENT,\n"
            "       CU.NAME AS POS_CURRENCY, T.POS_CUR_PRICE AS POS_PRICE_IN_CURRENCY,"
            " T.POS_CUR_SUM AS POS_SUM_IN_CURRENCY,\n"
            "       " +
            tailColumns + "\n  FROM TRN T\n" + t.join +
            "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n"
            "  JOIN OPERATION OP ON OP.ID = T.ID_OPERATION\n"
            "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
            "  JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL AND"
            " P.ID_POS = T.ID_POS\n"
            "  JOIN ISSUER I ON I.ID = T.ID_EMITENT\n"
            "  LEFT JOIN CURRENCY CU ON CU.ID = T.POS_CURRENCY\n" +
            t.where + (goods ? "" : "   AND T.IS_ZQK = 0\n") +
            "   AND T.AMOUNT BETWEEN :QFROM AND :QTO\n"
            "   AND (NOT EXISTS (SELECT 1 FROM X$TEMP_ID X WHERE X.SESSION_ID = :S"
            " AND X.TYPE_ID = :LIST)\n"
            "        OR EXISTS (SELECT 1 FROM X$TEMP_ID X WHERE X.SESSION_ID = :S"
            " AND X.TYPE_ID = :LIST AND X.ID = T.ID_SERVICE))\n"
            " ORDER BY T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, T.NUM_TERMINAL, T.ID_SERVICE,"
            " T.DATEOF, T.ID",
        t.binds);
    std::size_t at[std::size(tails)], tailAt[std::size(tails)];
    for (std::size_t k = 0; k < std::size(tails); ++k) {
        at[k] = std::size_t(rows.columnIndex(tails[k].first));
        tailAt[k] = std::size_t(rows.columnIndex(tails[k].second));
        rows.columns()[tailAt[k]].type = db::ColumnType::Float;
    }
    if (!goods) return rows;
    const std::size_t zqk = std::size_t(rows.columnIndex("IS_ZQK"));
    for (db::Row& row : rows.rows()) {
        if (row[zqk].toInt64() != 1) continue;
        for (std::size_t k = 0; k < std::size(tails); ++k) {
            const double v = row[at[k]].isNull() ? 0 : row[at[k]].toDouble();
            row[at[k]] = core::Variant(std::trunc(v));
            row[tailAt[k]] = core::Variant(v - std::trunc(v));
        }
    }
    return rows;
}

// The operations of a point of sale or of the points of sale of the group PID_POS (IS_GROUP 1)
// in [PDATEOFSTART, PDATEOFEND] by the issuer of the client's card (the row "Оборот по
// обслуживанию-3"): as in the issuers' sales, the operating centre's own issuer (the lowest
// ISSUER.IS_OWN 1) issues every card; the session's list GET_POS_TRN_3 (X$TEMP_ID), when it holds
// any, narrows those issuers. Goods transactions (IS_ZQK 1) only with P_SEPARATE_ZQK_TRN 1.
// Columns: ID_EMITENT_CLIENT, NAME_EMITENT_CLIENT, ID_SERVICE, NAME_SERVICE, DATEOF, CARDGRAFNUM,
// OPERATION (short name), AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, PRICE (after the discount),
// DISCONT, SUMPRICE; ordered by issuer, service, date. `services`: instead the item's services
// of those operations, ID_SERVICE and NAME_SERVICE, ordered by id (GET_POS_SERVICE, which takes
// no issuer list).
db::RowSet issuerOperations(db::CallContext& c, bool services) {
    engine::PosTransactions t =
        engine::posTransactions(scopeNamed(c, "PID_EMITENT", "PID_FILIAL", "PID_POS"));
    t.binds.push_back({"PE_S", currentSessionId(c.session())});
    t.binds.push_back({"PE_L", std::string("GET_POS_TRN_3")});
    std::string where = t.where;
    if (intOr(c, "P_SEPARATE_ZQK_TRN", 0) != 1) where += "   AND T.IS_ZQK = 0\n";
    const std::string from =
        "  FROM TRN T\n" + t.join +
        "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n"
        "  CROSS JOIN (SELECT MIN(O.ID) AS ID FROM ISSUER O WHERE O.IS_OWN = 1) CE\n"
        "  JOIN ISSUER E ON E.ID = CE.ID\n"
        "  JOIN OPERATION OP ON OP.ID = T.ID_OPERATION\n"
        "  JOIN CARD K ON K.ID = T.ID_KARTY\n";
    if (services)
        return c.session().fetch("SELECT DISTINCT T.ID_SERVICE, SV.NAME AS NAME_SERVICE\n" + from +
                                     where + " ORDER BY 1",
                                 t.binds);
    return c.session().fetch(
        "SELECT E.ID AS ID_EMITENT_CLIENT, E.NAME AS NAME_EMITENT_CLIENT, T.ID_SERVICE,"
        " SV.NAME AS NAME_SERVICE, T.DATEOF,\n"
        "       CAST(K.GRAFNUM AS VARCHAR(20)) AS CARDGRAFNUM, OP.SHORT_NAME AS OPERATION,"
        " T.AMOUNT, T.BEFORE_PRICE, T.BEFORE_SUMPRICE,\n"
        "       T.AFTER_PRICE AS PRICE, T.DISCONT, T.AFTER_SUMPRICE AS SUMPRICE\n" +
            from + where +
            "   AND (NOT EXISTS (SELECT 1 FROM X$TEMP_ID X WHERE X.SESSION_ID = :PE_S"
            " AND X.TYPE_ID = :PE_L)\n"
            "        OR E.ID IN (SELECT X.ID FROM X$TEMP_ID X WHERE X.SESSION_ID = :PE_S"
            " AND X.TYPE_ID = :PE_L))\n"
            " ORDER BY E.ID, T.ID_SERVICE, T.DATEOF, T.ID",
        t.binds);
}

// The turnover of one service (PID_SERVICE) at a point of sale or at the points of sale of the
// group PID_POS (IS_GROUP 1) in [PDATEOFSTART, PDATEOFEND] per client and client kind (the row
// "Оборот по клиентам-3"). The kinds: 25 the own firms of the client group PID_UCLIENT, 35 the
// own private persons of the group PID_FCLIENT, 20 the other own firms in work, 40 the own firms
// out of work (CLIENT.IN_WORK 0), 30 the other own private persons, 99 other issuers' clients;
// NAME_KIND its caption. Columns: CLIENT_ID, CLIENT_FULL_NAME, KIND, NAME_KIND, AMOUNT, SUMPRICE
// (after the discount); ordered by kind and client's name.
db::RowSet clientKindTurnover(db::CallContext& c) {
    engine::PosTransactions t =
        engine::posTransactions(scopeNamed(c, "PID_EMITENT", "PID_FILIAL", "PID_POS"));
    t.binds.push_back({"CK_S", intOr(c, "PID_SERVICE", 0)});
    t.binds.push_back({"CK_F", intOr(c, "PID_UCLIENT", -1)});
    t.binds.push_back({"CK_P", intOr(c, "PID_FCLIENT", -1)});
    const std::string kind =
        "CASE WHEN T.POS_EMITENT_OWN = 0 THEN 99\n"
        "            WHEN T.WHO = 1 AND EXISTS (SELECT 1 FROM CLIENT_GROUP_ITEM G WHERE G.ID_GROUP"
        " = :CK_F AND G.ID_CLIENT = T.ID_CLIENT AND G.WHO = 1) THEN 25\n"
        "            WHEN T.WHO = 0 AND EXISTS (SELECT 1 FROM CLIENT_GROUP_ITEM G WHERE G.ID_GROUP"
        " = :CK_P AND G.ID_CLIENT = T.ID_CLIENT AND G.WHO = 0) THEN 35\n"
        "            WHEN T.WHO = 1 AND CL.IN_WORK = 0 THEN 40\n"
        "            WHEN T.WHO = 1 THEN 20 ELSE 30 END";
    return c.session().fetch(
        "SELECT K.CLIENT_ID, MIN(K.CLIENT_FULL_NAME) AS CLIENT_FULL_NAME, K.KIND,\n"
        "       CASE K.KIND WHEN 20 THEN 'Фирмы' WHEN 25 THEN 'Группа фирм' WHEN 30 THEN"
        " 'Частные лица'\n"
        "                   WHEN 35 THEN 'Группа частных лиц' WHEN 40 THEN 'Фирмы вне работы'\n"
        "                   ELSE 'Клиенты других эмитентов' END AS NAME_KIND,\n"
        "       SUM(K.AMOUNT) AS AMOUNT, SUM(K.SUMPRICE) AS SUMPRICE\n"
        "  FROM (SELECT T.ID_CLIENT AS CLIENT_ID, T.WHO, CL.NAME AS CLIENT_FULL_NAME, " +
            kind +
            " AS KIND,\n"
            "               T.AMOUNT, T.AFTER_SUMPRICE AS SUMPRICE\n"
            "          FROM TRN T\n" +
            t.join + "          JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO\n" +
            t.where +
            "           AND T.ID_SERVICE = :CK_S) K\n"
            " GROUP BY K.KIND, K.CLIENT_ID, K.WHO ORDER BY 3, 2, 1",
        t.binds);
}

// The turnover by service scheme (the row "Оборот по услугам в разрезе схем обслуживания") at a
// point of sale or at the points of sale of the group PID_POS (IS_GROUP 1) in [PDATEOFSTART,
// PDATEOFEND]: per point of sale, terminal (0 for none), service and scheme type (SCHEME_TYPE),
// with P_ISNEED_CURR 1 per currency of the transaction too (else ID_CURRENCY 0 and CURRENCY
// empty), with P_SCHEMA_DETAIL 1 per scheme (SCHEME_NAME, SCHEME_ID; else empty and 0), with
// P_PRICE_SEPARATE 1 per price after the discount (PRICE; else 0); P_TERM_PRICE 1 sums at the
// terminal's prices; P_POS_NAME narrows nothing. Columns also ID_EMITENT, ID_FILIAL, ID_POS,
// POS_NAME, SERVICE, SERV_UNIT_DIMENSION (the service's measure), AMOUNT, SCHEME_TYPE_ID,
// CUR_UNIT_DIMENSION (the currency's code), SUMPRICE, BEFORE_SUMPRICE; ordered by point of sale,
// terminal, service, currency, scheme type, scheme, price.
db::RowSet schemeTurnover(db::CallContext& c) {
    const engine::PosTransactions t =
        engine::posTransactions(scopeNamed(c, "PID_EMITENT", "PID_FILIAL", "PID_POS"));
    const bool currency = intOr(c, "P_ISNEED_CURR", 0) == 1;
    const bool scheme = intOr(c, "P_SCHEMA_DETAIL", 0) == 1;
    const bool price = intOr(c, "P_PRICE_SEPARATE", 0) == 1;
    const std::string after = intOr(c, "P_TERM_PRICE", 0) == 1
                                  ? "COALESCE(T.TERMINAL_SUM, T.AFTER_SUMPRICE)"
                                  : "T.AFTER_SUMPRICE";
    const std::string cur = currency ? "T.ID_CURRENCY" : "0";
    const std::string curName = currency ? "CU.NAME" : "''";
    const std::string curCode = currency ? "CU.CODE" : "''";
    const std::string sch = scheme ? "SC.ID" : "0";
    const std::string schName = scheme ? "SC.NAME" : "''";
    const std::string pr = price ? "T.AFTER_PRICE" : "0";
    return c.session().fetch(
        "SELECT T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, COALESCE(T.NUM_TERMINAL, 0) AS TERMINAL,"
        " P.NAME AS POS_NAME, T.ID_SERVICE, SV.NAME AS SERVICE,\n"
        "       COALESCE(SV.SMLMEASUREMENT, '') AS SERV_UNIT_DIMENSION, SUM(T.AMOUNT) AS AMOUNT,"
        " ST.NAME AS SCHEME_TYPE, " +
            schName +
            " AS SCHEME_NAME,\n"
            "       SC.SCHEME_TYPE_ID, " +
            sch + " AS SCHEME_ID, " + cur + " AS ID_CURRENCY, " + curName + " AS CURRENCY, " +
            curCode +
            " AS CUR_UNIT_DIMENSION,\n"
            "       SUM(" +
            after + ") AS SUMPRICE, " + pr +
            " AS PRICE, SUM(T.BEFORE_SUMPRICE) AS"
            " BEFORE_SUMPRICE\n"
            "  FROM TRN T\n" +
            t.join +
            "  JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL AND"
            " P.ID_POS = T.ID_POS\n"
            "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n"
            "  JOIN SCHEME SC ON SC.ID = T.ID_SCHEME\n"
            "  JOIN SCHEME_TYPE ST ON ST.ID = SC.SCHEME_TYPE_ID\n"
            "  LEFT JOIN CURRENCY CU ON CU.ID = T.ID_CURRENCY\n" +
            t.where +
            " GROUP BY T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, COALESCE(T.NUM_TERMINAL, 0), P.NAME,"
            " T.ID_SERVICE, SV.NAME, SV.SMLMEASUREMENT, ST.NAME, SC.SCHEME_TYPE_ID" +
            groupingOf("", {&cur, &curName, &curCode, &pr}) + (scheme ? ", SC.ID, SC.NAME" : "") +
            (currency ? ", CU.NAME, CU.CODE" : "") + "\n ORDER BY 1, 2, 3, 4, 6, 14, 12, 13, 18",
        t.binds);
}

std::vector<db::ParamDef> scopeParams() {
    std::vector<db::ParamDef> p;
    for (const char* name : {"PID_EMITENT", "PID_FILIAL", "PID_POS", "IS_GROUP"})
        p.push_back(in(name, kFloat));
    return p;
}

std::vector<db::ParamDef> turnoverParams() {
    std::vector<db::ParamDef> p = scopeParams();
    p.push_back(in("PDATEOFSTART", kDate));
    p.push_back(in("PDATEOFEND", kDate));
    for (const char* name :
         {"P_SORT_TYPE_CLIENT", "P_PRICE_TERM", "P_INT_EMITENTS", "P_EXT_EMITENTS",
          "P_SEPARATE_FIX_PRICE", "P_DISCONT", "P_EMITENT_GROUP_ID"})
        p.push_back(in(name, kFloat));
    p.push_back(out("RESULT", kCursor));
    return p;
}

std::vector<db::ParamDef> priceTurnoverParams() {
    std::vector<db::ParamDef> p = scopeParams();
    p.push_back(in("P_PRICE_TERM", kFloat));
    p.push_back(in("PDATEOFSTART", kDate));
    p.push_back(in("PDATEOFEND", kDate));
    for (const char* name : {"P_SEPARATE_FIX_PRICE", "P_DISCONT", "P_EMITENT_GROUP_ID",
                             "P_INT_EMITENTS", "P_EXT_EMITENTS"})
        p.push_back(in(name, kFloat));
    p.push_back(out("RESULT", kCursor));
    return p;
}

std::vector<db::ParamDef> clientTurnoverParams() {
    std::vector<db::ParamDef> p = scopeParams();
    p.push_back(in("PDATEOFSTART", kDate));
    p.push_back(in("PDATEOFEND", kDate));
    p.push_back(in("PSORT"));
    p.push_back(in("P_ORDER_BY", kFloat));
    p.push_back(out("RESULT", kCursor));
    return p;
}

}  // namespace

void registerPosBalancePack(db::RoutineRegistry& r) {
    const std::string P = "POS_BALANCE_PACK";
    // UPD_EMAIL_POS(P_ID_POS, P_ID_EMITENT, P_E_MAIL): the addresses of the issuer's point of
    // sale of that number (numbers are unique per issuer); an unknown one is refused.
    r.add({P,
           "UPD_EMAIL_POS",
           {in("P_ID_POS", kInt), in("P_ID_EMITENT", kInt), in("P_E_MAIL")},
           {},
           [](db::CallContext& c) {
               const std::string addresses = checkedAddresses(c);
               const db::Binds key{{"E", requireInt(c, "P_ID_EMITENT")},
                                   {"P", requireInt(c, "P_ID_POS")}};
               db::Session& s = c.session();
               if (s.scalar("SELECT COUNT(*) FROM POS WHERE ID_EMITENT = :E AND ID_POS = :P", key)
                       .toInt64() == 0)
                   raiseApplicationError(s, 20212, "No such point of sale");
               db::Binds update = key;
               update.push_back(
                   {"M", addresses.empty() ? core::Variant() : core::Variant(addresses)});
               s.execute("UPDATE POS SET E_MAIL = :M WHERE ID_EMITENT = :E AND ID_POS = :P",
                         update);
           }});
    // UPD_EMAIL_PG(P_ID, P_E_MAIL): the addresses of a group (empty: none); an unknown group is
    // refused.
    r.add({P, "UPD_EMAIL_PG", {in("P_ID", kInt), in("P_E_MAIL")}, {}, [](db::CallContext& c) {
               const std::string addresses = checkedAddresses(c);
               const std::int64_t id = requireInt(c, "P_ID");
               db::Session& s = c.session();
               if (s.scalar("SELECT COUNT(*) FROM POS_GROUP WHERE ID = :ID", {{"ID", id}})
                       .toInt64() == 0)
                   raiseApplicationError(s, 20213, "No POS group " + std::to_string(id));
               deleteRows(s, "POS_GROUP_EMAIL", "ID_GROUP = :ID", {{"ID", id}});
               if (!addresses.empty())
                   s.execute("INSERT INTO POS_GROUP_EMAIL (ID_GROUP, E_MAIL) VALUES (:ID, :M)",
                             {{"ID", id}, {"M", addresses}});
           }});
    // GET_POS_BALANCE(PID_EMITENT, PID_FILIAL, PID_POS, IS_GROUP, PDATEOFSTART, PDATEOFEND,
    // P_SORT_TYPE_CLIENT, P_PRICE_TERM, P_INT_EMITENTS, P_EXT_EMITENTS, P_SEPARATE_FIX_PRICE,
    // P_DISCONT, P_EMITENT_GROUP_ID, RESULT): the turnover by service (posTurnover above);
    // GET_POS_BALANCE_EMT_DET: the same by issuer too.
    for (auto [name, detail] :
         {std::pair{"GET_POS_BALANCE", false}, std::pair{"GET_POS_BALANCE_EMT_DET", true}})
        r.add({P, name, turnoverParams(), {}, [detail](db::CallContext& c) {
                   c.outCursor("RESULT", posTurnover(c, detail));
               }});
    // GET_POS_BALANCE_ZQK and GET_POS_BALANCE_ZQK_EMT_DET, with the inputs of GET_POS_BALANCE:
    // the turnover by service with the goods transactions, the service's name as NAME_SERVICE and
    // the sum after the discount as SUMPRICE (posTurnover above).
    for (auto [name, detail] :
         {std::pair{"GET_POS_BALANCE_ZQK", false}, std::pair{"GET_POS_BALANCE_ZQK_EMT_DET", true}})
        r.add({P, name, turnoverParams(), {}, [detail](db::CallContext& c) {
                   c.outCursor("RESULT", posTurnover(c, detail, true));
               }});
    // GET_POS_PRICE_BALANCE(PID_EMITENT, PID_FILIAL, PID_POS, IS_GROUP, P_PRICE_TERM,
    // PDATEOFSTART, PDATEOFEND, P_SEPARATE_FIX_PRICE, P_DISCONT, P_EMITENT_GROUP_ID,
    // P_INT_EMITENTS, P_EXT_EMITENTS, RESULT): the turnover by service and price
    // (posPriceTurnover above); GET_POS_PRICE_BALANCE_EMT_DET: the same by issuer too.
    for (auto [name, detail] : {std::pair{"GET_POS_PRICE_BALANCE", false},
                                std::pair{"GET_POS_PRICE_BALANCE_EMT_DET", true}})
        r.add({P, name, priceTurnoverParams(), {}, [detail](db::CallContext& c) {
                   c.outCursor("RESULT", posPriceTurnover(c, detail));
               }});
    // GET_POS_CLIENT_BALANCE / GET_POS_EXTCLIENT_BALANCE(PID_EMITENT, PID_FILIAL, PID_POS,
    // IS_GROUP, PDATEOFSTART, PDATEOFEND, PSORT, P_ORDER_BY, RESULT): the transactions of own
    // and of other issuers' clients (posClientTransactions above), read as they come.
    for (auto [name, own] :
         {std::pair{"GET_POS_CLIENT_BALANCE", true}, std::pair{"GET_POS_EXTCLIENT_BALANCE", false}})
        r.add({P, name, clientTurnoverParams(), {}, [own](db::CallContext& c) {
                   c.outCursor("RESULT", posClientTransactions(c, own));
               }});
    // LOCKED_EMITENTS_ON_TERM(PID_EMITENT, PID_FILIAL, PID_POS, IN_WORK_ONLY, IN_ONE_TERM,
    // V_DATASET): the issuers locked at the point of sale's terminals (lockedIssuers above).
    r.add({P,
           "LOCKED_EMITENTS_ON_TERM",
           {in("PID_EMITENT", kFloat), in("PID_FILIAL", kFloat), in("PID_POS", kFloat),
            in("IN_WORK_ONLY", kFloat), in("IN_ONE_TERM", kFloat), out("V_DATASET", kCursor)},
           {},
           [](db::CallContext& c) { c.outCursor("V_DATASET", lockedIssuers(c)); }});
    // GET_HIST_POS_TARIF(P_EMITENT_ID, P_POS_ID, P_FILIAL_ID, P_FLAG, P_TRM_SRV, IS_GROUP,
    // PDATEOFSTART, PDATEOFEND) returning a cursor: the terminals' price history (tariffHistory
    // above).
    r.add({P,
           "GET_HIST_POS_TARIF",
           {in("P_EMITENT_ID", kFloat), in("P_POS_ID", kFloat), in("P_FILIAL_ID", kFloat),
            in("P_FLAG", kFloat), in("P_TRM_SRV", kFloat), in("IS_GROUP", kFloat),
            in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate), out("RESULT", kCursor)},
           {},
           [](db::CallContext& c) { c.outCursor("RESULT", tariffHistory(c)); }});
    // GET_GROUP_POS_GROUP_CLIENT(PID_GRPOS, PDATEOFSTART, PDATEOFEND, P_POSGROUPNAME, DATASET):
    // the client groups' turnover at a group of points of sale (clientGroupTurnover above).
    r.add({P,
           "GET_GROUP_POS_GROUP_CLIENT",
           {in("PID_GRPOS", kFloat), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
            out("P_POSGROUPNAME"), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               std::string name;
               c.outCursor("DATASET", clientGroupTurnover(c, name));
               c.out("P_POSGROUPNAME", core::Variant(name));
           }});
    // GET_TARIFF_OF_TERMINAL(P_POS_ID, P_EMITENT_ID, P_FILIAL_ID, P_DATE, IS_GROUP,
    // PDATEOFSTART, PDATEOFEND) returning a cursor: the terminals' tariffs on a day
    // (terminalTariffs above).
    r.add({P,
           "GET_TARIFF_OF_TERMINAL",
           {in("P_POS_ID", kFloat), in("P_EMITENT_ID", kFloat), in("P_FILIAL_ID", kFloat),
            in("P_DATE", kDate), in("IS_GROUP", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), out("RESULT", kCursor)},
           {},
           [](db::CallContext& c) { c.outCursor("RESULT", terminalTariffs(c)); }});
    // GET_POS_BLNC_SRV(PID_EMITENT, PID_FILIAL, PID_POS, IS_GROUP, PDATEOFSTART, PDATEOFEND,
    // P_INT_EMITENTS, P_EXT_EMITENTS) returning a cursor: the turnover by service
    // (serviceTurnover2 above).
    {
        std::vector<db::ParamDef> p = scopeParams();
        p.push_back(in("PDATEOFSTART", kDate));
        p.push_back(in("PDATEOFEND", kDate));
        p.push_back(in("P_INT_EMITENTS", kFloat));
        p.push_back(in("P_EXT_EMITENTS", kFloat));
        p.push_back(out("RESULT", kCursor));
        r.add({P, "GET_POS_BLNC_SRV", p, {}, [](db::CallContext& c) {
                   c.outCursor("RESULT", serviceTurnover2(c));
               }});
    }
    // QUANTITY_SALES_AT_POS(PID_EMITENT, PID_POS, IS_GROUP, PDATEOFSTART, PDATEOFEND,
    // PSELECT_TYPE, PDIVIDE_TERM) returning a cursor: the daily sales (dailySales above).
    r.add({P,
           "QUANTITY_SALES_AT_POS",
           {in("PID_EMITENT", kFloat), in("PID_POS", kFloat), in("IS_GROUP", kFloat),
            in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate), in("PSELECT_TYPE", kFloat),
            in("PDIVIDE_TERM", kFloat), out("RESULT", kCursor)},
           {},
           [](db::CallContext& c) { c.outCursor("RESULT", dailySales(c)); }});
    // GET_POS_CLIENT_BALANCE_VAT / GET_POS_EXTCLIENT_BALANCE_VAT(PID_EMITENT, PID_FILIAL,
    // PID_POS, IS_GROUP, PDATEOFSTART, PDATEOFEND) returning a cursor: own and other issuers'
    // clients' turnover with VAT (clientVatTurnover above).
    for (auto [name, own] : {std::pair{"GET_POS_CLIENT_BALANCE_VAT", true},
                             std::pair{"GET_POS_EXTCLIENT_BALANCE_VAT", false}}) {
        std::vector<db::ParamDef> p = scopeParams();
        p.push_back(in("PDATEOFSTART", kDate));
        p.push_back(in("PDATEOFEND", kDate));
        p.push_back(out("RESULT", kCursor));
        r.add({P, name, p, {}, [own](db::CallContext& c) {
                   c.outCursor("RESULT", clientVatTurnover(c, own));
               }});
    }
    // GET_POS_EMT_BALANCE(PID_EMITENT, PID_FILIAL, PID_POS, IS_GROUP, PDATEOFSTART, PDATEOFEND,
    // P_IS_GR_EMT, P_PRICE_TERM, P_PRICE_BREAK) returning a cursor: the turnover by the cards'
    // issuer or issuer group (issuerTurnover above).
    {
        std::vector<db::ParamDef> p = scopeParams();
        p.push_back(in("PDATEOFSTART", kDate));
        p.push_back(in("PDATEOFEND", kDate));
        for (const char* flag : {"P_IS_GR_EMT", "P_PRICE_TERM", "P_PRICE_BREAK"})
            p.push_back(in(flag, kFloat));
        p.push_back(out("RESULT", kCursor));
        r.add({P, "GET_POS_EMT_BALANCE", p, {}, [](db::CallContext& c) {
                   c.outCursor("RESULT", issuerTurnover(c));
               }});
    }
    // GET_CARD_TURNOVER(P_POS_ID, P_FILIAL_ID, P_EMITENT_ID, P_IS_WITH_POS, IS_GROUP,
    // PDATEOFSTART, PDATEOFEND, DATASET): the turnover by card and service (cardTurnover above).
    r.add({P,
           "GET_CARD_TURNOVER",
           {in("P_POS_ID", kFloat), in("P_FILIAL_ID", kFloat), in("P_EMITENT_ID", kFloat),
            in("P_IS_WITH_POS", kFloat), in("IS_GROUP", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) { c.outCursor("DATASET", cardTurnover(c)); }});
    // GET_ACT_REVISE(PID_EMITENT, PID_FILIAL, PID_POS, P_POS_NAME, IS_GROUP, PDATEOFSTART,
    // PDATEOFEND, P_PRICE_TERM, DATASET): the act of reconciliation's lines (actRevise above).
    r.add({P,
           "GET_ACT_REVISE",
           {in("PID_EMITENT", kFloat), in("PID_FILIAL", kFloat), in("PID_POS", kFloat),
            in("P_POS_NAME"), in("IS_GROUP", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("P_PRICE_TERM", kFloat), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) { c.outCursor("DATASET", actRevise(c)); }});
    // GET_POS_BALANCE_WRL, GET_TPOS_BALANCE_WRL, GET_POS_PRICE_BALANCE_WRL and
    // GET_TPOS_PRICE_BALANCE_WRL(PID_EMITENT, PID_POS, IS_GROUP, PDATEOFSTART, PDATEOFEND,
    // PSELECT_TYPE, DATASET): the turnover by terminal shift (shiftTurnover above), by service or
    // by service and price, at the point of sale's or the terminal's prices.
    const struct {
        const char* name;
        bool byPrice, terminal;
        const char *cards, *clients;
    } shiftRoutines[] = {{"GET_POS_BALANCE_WRL", false, false, "REP_POS_TRN_WRL_SRV_CRD",
                          "REP_POS_TRN_WRL_SRV_CLNT"},
                         {"GET_TPOS_BALANCE_WRL", false, true, "REP_POS_TRN_WRL_SRV_CRD",
                          "REP_POS_TRN_WRL_SRV_CLNT"},
                         {"GET_POS_PRICE_BALANCE_WRL", true, false, "REP_POS_TRN_WRL_PR_CRD",
                          "REP_POS_TRN_WRL_PR_CLNT"},
                         {"GET_TPOS_PRICE_BALANCE_WRL", true, true, "REP_POS_TRN_WRL_PR_CRD",
                          "REP_POS_TRN_WRL_PR_CLNT"}};
    for (const auto& w : shiftRoutines)
        r.add({P,
               w.name,
               {in("PID_EMITENT", kFloat), in("PID_POS", kFloat), in("IS_GROUP", kFloat),
                in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate), in("PSELECT_TYPE", kFloat),
                out("DATASET", kCursor)},
               {},
               [w](db::CallContext& c) {
                   c.outCursor("DATASET",
                               shiftTurnover(c, w.byPrice, w.terminal, w.cards, w.clients));
               }});
    // GET_POS_POSTPONED_ADD and GET_POS_CREDIT(PID_EMITENT, PID_FILIAL, PID_POS, IS_GROUP,
    // PDATEOFSTART, PDATEOFEND, DATASET): the postponed top-ups carried out at the point of sale
    // and the cards' first credits at its terminals (postponedTopUps, firstCredits above).
    for (auto [name, read] : {std::pair{"GET_POS_POSTPONED_ADD", &postponedTopUps},
                              std::pair{"GET_POS_CREDIT", &firstCredits}}) {
        std::vector<db::ParamDef> p = scopeParams();
        p.push_back(in("PDATEOFSTART", kDate));
        p.push_back(in("PDATEOFEND", kDate));
        p.push_back(out("DATASET", kCursor));
        r.add({P, name, p, {}, [read](db::CallContext& c) { c.outCursor("DATASET", read(c)); }});
    }
    // GET_POS_WITH_WORK(PID_EMITENT, PID_POS, IS_GROUP, PDATEOFSTART, PDATEOFEND, PSELECT_TYPE,
    // P_SHOW_PRICE, DATASET): the turnover by client with terminal shifts (clientShiftTurnover).
    r.add({P,
           "GET_POS_WITH_WORK",
           {in("PID_EMITENT", kFloat), in("PID_POS", kFloat), in("IS_GROUP", kFloat),
            in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate), in("PSELECT_TYPE", kFloat),
            in("P_SHOW_PRICE", kFloat), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) { c.outCursor("DATASET", clientShiftTurnover(c)); }});
    // GET_SERVICE_EMITENT_POS(P_POS_ID, P_EMITENT_ID, IS_GROUP, PDATEOFSTART, PDATEOFEND,
    // P_DATASET) and GET_SERVICE_EXTERN_EMITENT_POS(P_POS_ID, P_EMITENT_ID, P_FILIAL_ID,
    // IS_GROUP, PDATEOFSTART, PDATEOFEND, P_DATASET): own and other issuers' clients' turnover by
    // the issuer where served (issuerServiceTurnover above).
    r.add({P,
           "GET_SERVICE_EMITENT_POS",
           {in("P_POS_ID", kFloat), in("P_EMITENT_ID", kFloat), in("IS_GROUP", kFloat),
            in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) { c.outCursor("P_DATASET", issuerServiceTurnover(c, true)); }});
    r.add({P,
           "GET_SERVICE_EXTERN_EMITENT_POS",
           {in("P_POS_ID", kFloat), in("P_EMITENT_ID", kFloat), in("P_FILIAL_ID", kFloat),
            in("IS_GROUP", kFloat), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
            out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) { c.outCursor("P_DATASET", issuerServiceTurnover(c, false)); }});
    // GET_CARD_TURNOVER_2(P_POS_ID, P_FILIAL_ID, P_EMITENT_ID, IS_GROUP, PDATEOFSTART,
    // PDATEOFEND, P_COUNT_IN_DAY, P_ORDERBY, P_TYPE_INTERVAL, P_AMOUNT, P_AFTER_SUMPRICE,
    // P_SHOW_ONLY_DEBET, DATASET): the transactions of the cards that meet the selection
    // (cardTransactions above).
    r.add({P,
           "GET_CARD_TURNOVER_2",
           {in("P_POS_ID", kFloat), in("P_FILIAL_ID", kFloat), in("P_EMITENT_ID", kFloat),
            in("IS_GROUP", kFloat), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
            in("P_COUNT_IN_DAY", kFloat), in("P_ORDERBY"), in("P_TYPE_INTERVAL"),
            in("P_AMOUNT", kFloat), in("P_AFTER_SUMPRICE", kFloat), in("P_SHOW_ONLY_DEBET", kFloat),
            out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) { c.outCursor("DATASET", cardTransactions(c)); }});
    // GET_POS_CLIENT_BALANCE_2(PID_EMITENT, PID_FILIAL, PID_POS, IS_GROUP, PDATEOFSTART,
    // PDATEOFEND, P_USE_OWN_CLIENTS, P_USE_OTHER_CLIENTS, RESULT): the turnover by client with a
    // column per active service (clientServiceColumns above).
    {
        std::vector<db::ParamDef> p = scopeParams();
        p.push_back(in("PDATEOFSTART", kDate));
        p.push_back(in("PDATEOFEND", kDate));
        p.push_back(in("P_USE_OWN_CLIENTS", kFloat));
        p.push_back(in("P_USE_OTHER_CLIENTS", kFloat));
        p.push_back(out("RESULT", kCursor));
        r.add({P, "GET_POS_CLIENT_BALANCE_2", p, {}, [](db::CallContext& c) {
                   c.outCursor("RESULT", clientServiceColumns(c));
               }});
    }
    // GET_POS_OPERATOR_CARD(P_EMITENT, P_FILIAL, P_POS, IS_GROUP, P_ORDER, PDATEOFSTART,
    // PDATEOFEND) returning a cursor: the operations the operator cards served
    // (operatorCardOperations above).
    r.add({P,
           "GET_POS_OPERATOR_CARD",
           {in("P_EMITENT", kFloat), in("P_FILIAL", kFloat), in("P_POS", kFloat),
            in("IS_GROUP", kFloat), in("P_ORDER"), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), out("RESULT", kCursor)},
           {},
           [](db::CallContext& c) { c.outCursor("RESULT", operatorCardOperations(c)); }});
    // GET_POS_CREDITING(P_EMITENT, P_FILIAL, P_POS, IS_GROUP, P_TYPE_TRN, P_ORDER, P_EMISSION,
    // PDATEOFSTART, PDATEOFEND, P_SELF_CARD, DATASET): the crediting at the terminals
    // (crediting above).
    r.add({P,
           "GET_POS_CREDITING",
           {in("P_EMITENT", kFloat), in("P_FILIAL", kFloat), in("P_POS", kFloat),
            in("IS_GROUP", kFloat), in("P_TYPE_TRN"), in("P_ORDER"), in("P_EMISSION", kFloat),
            in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate), in("P_SELF_CARD", kFloat),
            out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) { c.outCursor("DATASET", crediting(c)); }});
    // GET_POS_TRN_2(PID_EMITENT, PID_FILIAL, PID_POS, IS_GROUP, PDATEOFSTART, PDATEOFEND,
    // P_SEPARATE_ZQK_TRN, DATASET): every service operation with its client
    // (serviceOperations2 above).
    {
        std::vector<db::ParamDef> p = scopeParams();
        p.push_back(in("PDATEOFSTART", kDate));
        p.push_back(in("PDATEOFEND", kDate));
        p.push_back(in("P_SEPARATE_ZQK_TRN", kFloat));
        p.push_back(out("DATASET", kCursor));
        r.add({P, "GET_POS_TRN_2", p, {}, [](db::CallContext& c) {
                   c.outCursor("DATASET", serviceOperations2(c));
               }});
    }
    // GET_POS_TRN and GET_POS_TRN_EMT_DET(PID_EMITENT, PID_FILIAL, PID_POS, IS_GROUP,
    // P_PRICE_TERM, PDATEOFSTART, PDATEOFEND, P_SEPARATE_ZQK_TRN, P_BEGIN, P_END,
    // P_EMITENT_GROUP_ID, P_INT_EMITENTS, P_EXT_EMITENTS, DATASET): every service operation
    // (serviceOperations above), by issuer too.
    for (auto [name, detail] :
         {std::pair{"GET_POS_TRN", false}, std::pair{"GET_POS_TRN_EMT_DET", true}}) {
        std::vector<db::ParamDef> p = scopeParams();
        p.push_back(in("P_PRICE_TERM", kFloat));
        p.push_back(in("PDATEOFSTART", kDate));
        p.push_back(in("PDATEOFEND", kDate));
        for (const char* n : {"P_SEPARATE_ZQK_TRN", "P_BEGIN", "P_END", "P_EMITENT_GROUP_ID",
                              "P_INT_EMITENTS", "P_EXT_EMITENTS"})
            p.push_back(in(n, kFloat));
        p.push_back(out("DATASET", kCursor));
        r.add({P, name, p, {}, [detail](db::CallContext& c) {
                   c.outCursor("DATASET", serviceOperations(c, detail));
               }});
    }
    // GET_POS_TRN_3(PID_EMITENT, PID_FILIAL, PID_POS, IS_GROUP, PDATEOFSTART, PDATEOFEND,
    // P_SEPARATE_ZQK_TRN, DATASET) and GET_POS_SERVICE(the same inputs) returning a cursor: the
    // operations by the card's issuer and the item's services among them (issuerOperations).
    for (auto [name, services] :
         {std::pair{"GET_POS_TRN_3", false}, std::pair{"GET_POS_SERVICE", true}}) {
        std::vector<db::ParamDef> p = scopeParams();
        p.push_back(in("PDATEOFSTART", kDate));
        p.push_back(in("PDATEOFEND", kDate));
        p.push_back(in("P_SEPARATE_ZQK_TRN", kFloat));
        const char* cursor = services ? "RESULT" : "DATASET";
        p.push_back(out(cursor, kCursor));
        r.add({P, name, p, {}, [services, cursor](db::CallContext& c) {
                   c.outCursor(cursor, issuerOperations(c, services));
               }});
    }
    // GET_POS_CLIENT_BALANCE_3(PID_EMITENT, PID_FILIAL, PID_POS, IS_GROUP, PID_UCLIENT,
    // PID_FCLIENT, PID_SERVICE, PDATEOFSTART, PDATEOFEND, RESULT): one service's turnover per
    // client and client kind (clientKindTurnover above).
    {
        std::vector<db::ParamDef> p = scopeParams();
        for (const char* n : {"PID_UCLIENT", "PID_FCLIENT", "PID_SERVICE"})
            p.push_back(in(n, kFloat));
        p.push_back(in("PDATEOFSTART", kDate));
        p.push_back(in("PDATEOFEND", kDate));
        p.push_back(out("RESULT", kCursor));
        r.add({P, "GET_POS_CLIENT_BALANCE_3", p, {}, [](db::CallContext& c) {
                   c.outCursor("RESULT", clientKindTurnover(c));
               }});
    }
    // GET_SERVICE_TURN_SCHEMES_CUT(PID_EMITENT, PID_FILIAL, PID_POS, P_POS_NAME, IS_GROUP,
    // PDATEOFSTART, PDATEOFEND, P_SCHEMA_DETAIL, P_ISNEED_CURR, P_PRICE_SEPARATE, P_TERM_PRICE,
    // DATASET): the turnover by service scheme (schemeTurnover above).
    r.add({P,
           "GET_SERVICE_TURN_SCHEMES_CUT",
           {in("PID_EMITENT", kFloat), in("PID_FILIAL", kFloat), in("PID_POS", kFloat),
            in("P_POS_NAME"), in("IS_GROUP", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("P_SCHEMA_DETAIL", kFloat), in("P_ISNEED_CURR", kFloat),
            in("P_PRICE_SEPARATE", kFloat), in("P_TERM_PRICE", kFloat), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) { c.outCursor("DATASET", schemeTurnover(c)); }});
    // CLEAR_X$TEMP_ID(P_TYPE) and INS_X$TEMP_ID(P_ID, P_TYPE): the session's id list P_TYPE
    // (X$TEMP_ID) emptied, one id added: the issuers of the reports by issuer ("GET_POS_TRN_3",
    // "GET_POS_LOCKED_EMT"). The id comes first here, unlike TEMPORARY_TABLES_PACK's.
    r.add({P, "CLEAR_X$TEMP_ID", {in("P_TYPE")}, {}, [](db::CallContext& c) {
               deleteRows(c.session(), "X$TEMP_ID", "SESSION_ID = :S AND TYPE_ID = :T",
                          {{"S", currentSessionId(c.session())},
                           {"T", core::upperCase(textOf(c, "P_TYPE"))}});
           }});
    r.add({P, "INS_X$TEMP_ID", {in("P_ID", kInt), in("P_TYPE")}, {}, [](db::CallContext& c) {
               c.session().execute(
                   "INSERT INTO X$TEMP_ID (SESSION_ID, TYPE_ID, ID) VALUES (:S, :T, :ID)",
                   {{"S", currentSessionId(c.session())},
                    {"T", core::upperCase(textOf(c, "P_TYPE"))},
                    {"ID", c.in("P_ID")}});
           }});
    // FULL_EMT_ALL(P_SELECT_TYPE, P_ALL): the issuer list of the issuers' turnover
    // ("REP_POS_EMT_BALANCE", TEMPORARY_TABLES_PACK's C$_REP_POS_EMT_BALANCE) filled with every
    // issuer (P_SELECT_TYPE 0) or every issuer group (1). P_ALL says whether the user marked
    // "all" (1) or chose nothing (0); the stand-in takes both as every one, the user having
    // narrowed nothing.
    r.add({P,
           "FULL_EMT_ALL",
           {in("P_SELECT_TYPE", kInt), in("P_ALL", kInt)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds list{{"S", currentSessionId(s)},
                                    {"T", std::string("REP_POS_EMT_BALANCE")}};
               deleteRows(s, "X$TEMP_ID", "SESSION_ID = :S AND TYPE_ID = :T", list);
               const char* source = intOr(c, "P_SELECT_TYPE", 0) == 1 ? "ISSUER_GROUP" : "ISSUER";
               s.execute(
                   std::string("INSERT INTO X$TEMP_ID (SESSION_ID, TYPE_ID, ID) SELECT CAST(:S AS "
                               "INTEGER), CAST(:T AS VARCHAR(60)), ID FROM ") +
                       source,
                   list);
           }});
    // CHANGE_POS_SRV_VAT(P_EMITENT_ID, P_FILIAL_ID, P_POS_ID, P_SRV_ID): switches the cancelled
    // VAT of the service at the point of sale: a lasting cancellation ends at the session's
    // clock, otherwise one begins then. An unknown point of sale or service is refused.
    r.add({P,
           "CHANGE_POS_SRV_VAT",
           {in("P_EMITENT_ID", kInt), in("P_FILIAL_ID", kInt), in("P_POS_ID", kInt),
            in("P_SRV_ID", kInt)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds key{{"E", requireInt(c, "P_EMITENT_ID")},
                                   {"F", requireInt(c, "P_FILIAL_ID")},
                                   {"P", requireInt(c, "P_POS_ID")},
                                   {"S", requireInt(c, "P_SRV_ID")}};
               if (s.scalar("SELECT COUNT(*) FROM POS WHERE ID_EMITENT = :E AND ID_FILIAL = :F "
                            "AND ID_POS = :P",
                            {key[0], key[1], key[2]})
                       .toInt64() == 0)
                   raiseApplicationError(s, 20212, "No such point of sale");
               if (s.scalar("SELECT COUNT(*) FROM SERVICE WHERE ID = :S", {key[3]}).toInt64() == 0)
                   raiseApplicationError(s, 20214, "No such service");
               db::Binds binds = key;
               binds.push_back({"NOW", sessionClock(s)});
               binds.push_back({"LASTING", std::string(kLasting)});
               const std::int64_t ended = s.execute(
                   "UPDATE POS_SERVICE_VAT SET DATE_TO = :NOW WHERE ID_EMITENT = :E AND ID_FILIAL "
                   "= :F\n   AND ID_POS = :P AND ID_SERVICE = :S AND DATE_TO >= :LASTING",
                   binds);
               if (ended == 0)
                   s.execute(
                       "INSERT INTO POS_SERVICE_VAT (ID_EMITENT, ID_FILIAL, ID_POS, ID_SERVICE, "
                       "DATE_FROM, DATE_TO)\nVALUES (:E, :F, :P, :S, :NOW, :LASTING)",
                       binds);
           }});
}

}  // namespace schema::packages
