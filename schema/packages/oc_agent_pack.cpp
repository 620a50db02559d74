// OC_AGENT_PACK: the turnover of a group of points of sale that the agent documents of the
// point-of-sale reports lay out, by currency, point of sale and service.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "schema/engine/PosTurnover.h"

namespace schema::packages {
namespace {

// The session lists the point-of-sale window fills before an agent document (TEMP_SELECT_PACK's
// cstAGENT_OC_SRV_LIST and cstAGENT_OC_CLIENTS).
constexpr const char* kServiceList = "AGENT_OC_SRV_LIST";
constexpr const char* kClientList = "AGENT_OC_CLIENTS";

const std::string kJoins =
    "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n"
    "  LEFT JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL"
    " AND P.ID_POS = T.ID_POS\n"
    "  JOIN ISSUER I ON I.ID = T.ID_EMITENT\n"
    "  LEFT JOIN CURRENCY CU ON CU.ID = T.ID_CURRENCY\n";

// The group's transactions of the period with the session lists' narrowing (see below), over
// `TRN T` joined as `join`, then "WHERE ..." to go after the caller's joins.
engine::PosTransactions agentScope(db::CallContext& c, bool own = true) {
    engine::PosScope scope;
    scope.group = true;
    scope.pos = requireInt(c, "PID_GROUP");
    scope.from = c.in("STARTDATE");
    scope.to = c.in("FINISHDATE");
    scope.own = own;
    scope.other = intOr(c, "P_INCLUDE_OTHER", 0) == 1;
    engine::PosTransactions t = engine::posTransactions(scope);
    t.binds.push_back({"AG_S", currentSessionId(c.session())});
    t.binds.push_back({"AG_SRV", std::string(kServiceList)});
    t.binds.push_back({"AG_CL", std::string(kClientList)});
    t.where +=
        "   AND (NOT EXISTS (SELECT 1 FROM X$SELECT_OBJECT L WHERE L.SESSION_ID "
        "= :AG_S AND L.LIST_ID = :AG_SRV)\n"
        "        OR EXISTS (SELECT 1 FROM X$SELECT_OBJECT L WHERE L.SESSION_ID = "
        ":AG_S AND L.LIST_ID = :AG_SRV AND L.ID = T.ID_SERVICE))\n"
        "   AND (T.POS_EMITENT_OWN = 0\n"
        "        OR NOT EXISTS (SELECT 1 FROM X$SELECT_OBJECT L WHERE "
        "L.SESSION_ID = :AG_S AND L.LIST_ID = :AG_CL)\n"
        "        OR EXISTS (SELECT 1 FROM X$SELECT_OBJECT L WHERE L.SESSION_ID = "
        ":AG_S AND L.LIST_ID = :AG_CL AND L.ID = T.ID_CLIENT"
        " AND L.KIND = CASE WHEN T.WHO = 1 THEN 2 ELSE 3 END))\n";
    return t;
}

}  // namespace

void registerOcAgentPack(db::RoutineRegistry& r) {
    const std::string P = "OC_AGENT_PACK";
    // POS_BALANCE_PACK.GET_AGENT_POS_SERVICE_BALANSE(PID_GRPOS, PDATEOFSTART, PDATEOFEND,
    // DATASET): the turnover of the group's points of sale over [PDATEOFSTART, PDATEOFEND], a row
    // per issuer, branch, point of sale and service. What the stand-in makes of what the caller
    // leaves open:
    // - own and other issuers' clients both count;
    // - the session list AGENT_TURNOVER (TEMPORARY_TABLES_PACK's C$_AGENT_TURNOVER), when it holds
    //   services, narrows the services;
    // - SUMPRICE_POS is the sum at the point of sale's own price (TRN.TERMINAL_SUM, the sum after
    //   the discount where the transaction has none);
    // - NDS_AFTER_SUMPRICE and NDS_SUMPRICE_POS are the VAT in those sums at the service's rate,
    //   each transaction's to the kopeck, 0 while cancelled at the point of sale.
    // Columns: ID_SERVICE, SERVICE, AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE, ID_POS,
    // POS_NAME, NDS_AFTER_SUMPRICE, ID_EMITENT, ID_FILIAL, SUMPRICE_POS, NDS_SUMPRICE_POS; ordered
    // by issuer, branch, point of sale and service.
    r.add({"POS_BALANCE_PACK",
           "GET_AGENT_POS_SERVICE_BALANSE",
           {in("PID_GRPOS", kInt), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
            out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               engine::PosScope scope;
               scope.group = true;
               scope.pos = requireInt(c, "PID_GRPOS");
               scope.from = c.in("PDATEOFSTART");
               scope.to = c.in("PDATEOFEND");
               engine::PosTransactions t = engine::posTransactions(scope);
               t.binds.push_back({"AG_S", currentSessionId(c.session())});
               t.binds.push_back({"AG_T", std::string("AGENT_TURNOVER")});
               t.where +=
                   "   AND (NOT EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = :AG_S"
                   " AND L.TYPE_ID = :AG_T)\n"
                   "        OR EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = :AG_S"
                   " AND L.TYPE_ID = :AG_T AND L.ID = T.ID_SERVICE))\n";
               std::string vat = engine::posVatOfSumSql();
               std::string posVat = vat;
               const std::string sum = "T.AFTER_SUMPRICE";
               posVat.replace(posVat.find(sum), sum.size(),
                              "COALESCE(T.TERMINAL_SUM, T.AFTER_SUMPRICE)");
               db::RowSet rows = c.session().fetch(
                   "SELECT T.ID_SERVICE, MIN(SV.NAME) AS SERVICE, SUM(T.AMOUNT) AS AMOUNT,\n"
                   "       SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE, SUM(T.DISCONT) AS DISCONT,\n"
                   "       SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE, T.ID_POS,\n"
                   "       MIN(P.NAME) AS POS_NAME, SUM(" +
                       vat +
                       ") AS NDS_AFTER_SUMPRICE,\n"
                       "       T.ID_EMITENT, T.ID_FILIAL,\n"
                       "       SUM(COALESCE(T.TERMINAL_SUM, T.AFTER_SUMPRICE)) AS SUMPRICE_POS,\n"
                       "       SUM(" +
                       posVat +
                       ") AS NDS_SUMPRICE_POS\n"
                       "  FROM TRN T\n" +
                       t.join + kJoins + t.where +
                       " GROUP BY T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, T.ID_SERVICE\n"
                       " ORDER BY T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, T.ID_SERVICE",
                   t.binds);
               c.outCursor("DATASET", std::move(rows));
           }});
    // GET_GRPOS_SERVICE_BALANCE(PID_GROUP, PID_GROUP_EMIT, STARTDATE, FINISHDATE,
    // P_INCLUDE_OTHER, RESULT): the turnover of the group's points of sale over [STARTDATE,
    // FINISHDATE], a row per currency, point of sale and service. What the stand-in makes of what
    // the callers leave open:
    // - the own clients (the cards of the point of sale's issuer) always count, narrowed to the
    //   session list AGENT_OC_CLIENTS when it holds clients (KIND 2 a firm, WHO 1; 3 a private
    //   person); other issuers' clients count with P_INCLUDE_OTHER 1 only;
    // - the session list AGENT_OC_SRV_LIST, when it holds services, narrows the services;
    // - an issuer group (PID_GROUP_EMIT) narrows nothing: the stand-in's cards have no issuer;
    // - CURRENCY_CODE is the transactions' currency id, CURRENCY_NAME its name;
    // - NDS is the service's VAT rate (SERVICE.NDS), whatever a cancellation at the point of
    //   sale says.
    // Columns: ID_USLUGI (the service id as text), USLNAME and SERVICE_NAME (its name), AMOUNT,
    // BEFORE_SUMPRICE, DISCONT, SUMPRICE (after the discount), POS_NAME, EMITENT_NAME (the point
    // of sale's issuer), CURRENCY_CODE, CURRENCY_NAME, NDS; ordered by currency, issuer, branch,
    // point of sale and service id.
    r.add({P,
           "GET_GRPOS_SERVICE_BALANCE",
           {in("PID_GROUP", kInt), in("PID_GROUP_EMIT", kFloat), in("STARTDATE", kDate),
            in("FINISHDATE", kDate), in("P_INCLUDE_OTHER", kInt), out("RESULT", kCursor)},
           {},
           [](db::CallContext& c) {
               const engine::PosTransactions t = agentScope(c);
               db::RowSet rows = c.session().fetch(
                   "SELECT CAST(T.ID_SERVICE AS VARCHAR(20)) AS ID_USLUGI, SV.NAME AS USLNAME,\n"
                   "       SUM(T.AMOUNT) AS AMOUNT, SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE,\n"
                   "       SUM(T.DISCONT) AS DISCONT, SUM(T.AFTER_SUMPRICE) AS SUMPRICE,\n"
                   "       P.NAME AS POS_NAME, T.ID_CURRENCY AS CURRENCY_CODE,\n"
                   "       MIN(CU.NAME) AS CURRENCY_NAME, MIN(SV.NDS) AS NDS,\n"
                   "       SV.NAME AS SERVICE_NAME, MIN(I.NAME) AS EMITENT_NAME\n"
                   "  FROM TRN T\n" +
                       t.join + kJoins + t.where +
                       " GROUP BY T.ID_CURRENCY, T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, P.NAME, "
                       "T.ID_SERVICE, SV.NAME\n"
                       " ORDER BY T.ID_CURRENCY, T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, "
                       "T.ID_SERVICE",
                   t.binds);
               c.outCursor("RESULT", std::move(rows));
           }});
    // GET_GRPOS_PRICE_BALANCE_FORM_5(PID_GROUP, PID_GROUP_EMIT, STARTDATE, FINISHDATE, R,
    // P_INCLUDE_OTHER, RESULT): the same transactions as GET_GRPOS_SERVICE_BALANCE, a row per
    // currency, point of sale, service, price before the discount and price after it (R is
    // not read). Columns: ID_EMITENT, ID_FILIAL, ID_POS, POS_NAME, ID_SERVICE, SERVICE_NAME,
    // MEASUREMENT, AMOUNT, BEFORE_PRICE, PRICE, BEFORE_SUMPRICE, SUMPRICE, SUM_NDS (the VAT in the
    // sum, each transaction's to the kopeck, 0 while cancelled at the point of sale),
    // CURRENCY_CODE, CURRENCY_NAME; ordered by currency, issuer, branch, point of sale, service
    // and prices.
    r.add({P,
           "GET_GRPOS_PRICE_BALANCE_FORM_5",
           {in("PID_GROUP", kInt), in("PID_GROUP_EMIT", kFloat), in("STARTDATE", kDate),
            in("FINISHDATE", kDate), in("R"), in("P_INCLUDE_OTHER", kInt), out("RESULT", kCursor)},
           {},
           [](db::CallContext& c) {
               const engine::PosTransactions t = agentScope(c);
               db::RowSet rows = c.session().fetch(
                   "SELECT T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, MIN(P.NAME) AS POS_NAME,\n"
                   "       T.ID_SERVICE, MIN(SV.NAME) AS SERVICE_NAME, "
                   "MIN(SV.MEASUREMENT) AS MEASUREMENT,\n"
                   "       SUM(T.AMOUNT) AS AMOUNT, T.BEFORE_PRICE, T.AFTER_PRICE AS PRICE,\n"
                   "       SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE, "
                   "SUM(T.AFTER_SUMPRICE) AS SUMPRICE,\n"
                   "       SUM(" +
                       engine::posVatOfSumSql() +
                       ") AS SUM_NDS,\n"
                       "       T.ID_CURRENCY AS CURRENCY_CODE, MIN(CU.NAME) AS CURRENCY_NAME\n"
                       "  FROM TRN T\n" +
                       t.join + kJoins + t.where +
                       " GROUP BY T.ID_CURRENCY, T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, "
                       "T.ID_SERVICE, T.BEFORE_PRICE, T.AFTER_PRICE\n"
                       " ORDER BY T.ID_CURRENCY, T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, "
                       "T.ID_SERVICE, T.BEFORE_PRICE, T.AFTER_PRICE",
                   t.binds);
               c.outCursor("RESULT", std::move(rows));
           }});
    // GET_GRPOS_PRICE_BALANCE_FORM_6(PID_GROUP, PID_GROUP_EMIT, STARTDATE, FINISHDATE,
    // P_INCLUDE_OTHER, P_INCLUDE_SELF, DATASET): as form 5's routine, a row per client as well
    // (CLIENT_NAME, the other issuers' clients under their own names too); own clients count
    // with P_INCLUDE_SELF 1 only. Columns: ID_EMITENT, ID_FILIAL, ID_POS, POS_NAME, ID_SERVICE,
    // SERVICE (its name), MEASUREMENT, AMOUNT, BEFORE_PRICE, PRICE, BEFORE_SUMPRICE, SUMPRICE,
    // DISCONT, SUM_NDS, ID_CURRENCY, CLIENT_NAME; ordered by client, point of sale, service and
    // prices.
    r.add({P,
           "GET_GRPOS_PRICE_BALANCE_FORM_6",
           {in("PID_GROUP", kInt), in("PID_GROUP_EMIT", kFloat), in("STARTDATE", kDate),
            in("FINISHDATE", kDate), in("P_INCLUDE_OTHER", kInt), in("P_INCLUDE_SELF", kInt),
            out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const engine::PosTransactions t = agentScope(c, intOr(c, "P_INCLUDE_SELF", 1) == 1);
               db::RowSet rows = c.session().fetch(
                   "SELECT T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, MIN(P.NAME) AS POS_NAME,\n"
                   "       T.ID_SERVICE, MIN(SV.NAME) AS SERVICE, "
                   "MIN(SV.MEASUREMENT) AS MEASUREMENT,\n"
                   "       SUM(T.AMOUNT) AS AMOUNT, T.BEFORE_PRICE, T.AFTER_PRICE AS PRICE,\n"
                   "       SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE, "
                   "SUM(T.AFTER_SUMPRICE) AS SUMPRICE, SUM(T.DISCONT) AS DISCONT,\n"
                   "       SUM(" +
                       engine::posVatOfSumSql() +
                       ") AS SUM_NDS,\n"
                       "       T.ID_CURRENCY, MIN(CL.NAME) AS CLIENT_NAME\n"
                       "  FROM TRN T\n" +
                       t.join + kJoins +
                       "  LEFT JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO\n" +
                       t.where +
                       " GROUP BY T.ID_CLIENT, T.WHO, T.ID_CURRENCY, T.ID_EMITENT, T.ID_FILIAL, "
                       "T.ID_POS, T.ID_SERVICE, T.BEFORE_PRICE, T.AFTER_PRICE\n"
                       " ORDER BY 16, T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, T.ID_SERVICE, "
                       "T.BEFORE_PRICE, T.AFTER_PRICE",
                   t.binds);
               c.outCursor("DATASET", std::move(rows));
           }});
}

}  // namespace schema::packages
