// EMITENT_BALANCE_PACK: the turnover of issuers as the issuer reports read it.
//
// In the stand-in an issuer's turnover is the service at its own points of sale: the
// transactions whose point of sale belongs to the issuer (TRN.ID_EMITENT), POS_EMITENT naming
// that issuer. An issuer group's turnover is that of its issuers. Every routine takes the issuer
// (or group) id and IS_GROUP (1: the id is a group's); periods include both ends (DATEOF).
// Money columns: PRICE and SUMPRICE after the discount, DISCONT the discount, SUMPRICE_WD the
// sum before it, POS_PRICE the point of sale's own price and POS_SUMPRICE quantity times it. A
// transaction the point of sale gave no price of its own for (PRICETO null) counts at the price
// before the discount, its sum before the discount, as the turnover at the point of sale's
// prices does elsewhere (BALANCEPACK's service turnover).

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include <string>
#include <vector>

namespace schema::packages {
namespace {

// The issuers of an issuer or of an issuer group, as a list of integers for an IN condition
// ("-1" when there are none, so the condition holds for no row). The ids are read from the
// database as integers, never taken from the caller's text.
std::string issuerList(db::CallContext& c, const char* idParam, const char* groupParam) {
    const std::int64_t id = requireInt(c, idParam);
    if (intOr(c, groupParam, 0) != 1) return std::to_string(id);
    const db::RowSet rows = c.session().fetch(
        "SELECT ID_EMITENT FROM ISSUER_GROUP_ITEM WHERE ID_GROUP = :G ORDER BY ID_EMITENT",
        {{"G", id}});
    std::string list;
    for (std::size_t r = 0; r < rows.size(); ++r)
        list += (list.empty() ? "" : ",") + std::to_string(rows.value(r, "ID_EMITENT").toInt64());
    return list.empty() ? "-1" : list;
}

db::Binds issuerPeriodBinds(db::CallContext& c) {
    return {{"FROM", c.in("PDATEOFSTART")}, {"TO", c.in("PDATEOFEND")}};
}

// The columns of the transaction routines: GET_EMITENT_TRN and its kin, and GET_EMITENT_TRN_4
// (prices before and after the discount, the card's client). A routine reads only its own
// columns and joins only the tables they come from: its cursor holds a month of a network's
// transactions, which a caller may read as they come (CallContext::outCursor with a query).
enum class TrnColumns { ByDate, BeforeAndAfter };

// The transactions of the issuers over the period with the columns `columns` names; `orderBy`
// gives each report's grouping. CLIENT_NAME is the card's client with `showClients`, else null.
// `join` narrows them further (binds in `more`).
db::RowsQuery transactions(db::CallContext& c, TrnColumns columns, bool showClients,
                           const std::string& orderBy, const std::string& join = {},
                           const db::Binds& more = {}) {
    db::Binds b = issuerPeriodBinds(c);
    b.insert(b.end(), more.begin(), more.end());
    const bool byDate = columns == TrnColumns::ByDate;
    const bool clients = byDate ? showClients : true;
    const std::string select =
        byDate ? std::string(showClients ? "CL.NAME" : "CAST(NULL AS VARCHAR(120))") +
                     " AS CLIENT_NAME, T.DATEOF,\n"
                     "       C.GRAFNUM AS GRAF_NUM, S.NAME AS SERVICE, T.ID_EMITENT AS "
                     "POS_EMITENT,\n"
                     "       T.NUM_TERMINAL AS TERMINAL, O.SHORT_NAME AS OPERATION, T.AMOUNT,\n"
                     "       T.AFTER_PRICE AS PRICE, T.AFTER_SUMPRICE AS SUMPRICE, T.DISCONT,\n"
                     "       T.ID_SERVICE, T.BEFORE_SUMPRICE AS SUMPRICE_WD, COALESCE(T.PRICETO, "
                     "T.BEFORE_PRICE) AS "
                     "POS_PRICE,\n"
                     "       COALESCE(ROUND(T.AMOUNT * T.PRICETO, 2), T.BEFORE_SUMPRICE) AS "
                     "POS_SUMPRICE,\n"
                     "       SC.NAME AS BY_PAY\n"
               : "T.DATEOF, T.ID_EMITENT AS EMITENT_POS, T.ID_POS, C.GRAFNUM AS GRAF_NUM,\n"
                 "       CL.NAME AS NAME_OWNER, O.SHORT_NAME AS OPERATION, T.ID_SERVICE,\n"
                 "       S.NAME AS NAME_SERVICE, SC.NAME AS BY_PAY, T.AMOUNT, T.BEFORE_PRICE,\n"
                 "       T.BEFORE_SUMPRICE, T.AFTER_PRICE AS PRICE, T.DISCONT,\n"
                 "       T.AFTER_SUMPRICE AS SUMPRICE\n";
    return db::RowsQuery{
        "SELECT " + select +
            "  FROM TRN T\n"
            "  JOIN CARD C ON C.ID = T.ID_KARTY\n"
            "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n" +
            std::string(clients
                            ? "  LEFT JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO\n"
                            : "") +
            "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
            "  LEFT JOIN SCHEME SC ON SC.ID = T.ID_SCHEME\n" +
            join + " WHERE T.ID_EMITENT IN (" + issuerList(c, "PID_EMITENT", "IS_GROUP") +
            ")\n"
            "   AND T.DATEOF BETWEEN :FROM AND :TO\n"
            " ORDER BY " +
            orderBy,
        b};
}

// The turnover of the issuers over the period summed per point of sale's issuer, then per
// each of `keys`, in that order.
// Sums: AMOUNT, SUMPRICE (after the discount), DISCONT, PRICE_OUT_DISCONT (before it) and
// POS_SUMPRICE (quantity times the point of sale's price, rounded per transaction).
struct Key {
    std::string column;  // of TRN T, CARD C or SERVICE S: what the rows are grouped and ordered by
    std::string name;
    std::string shown = {};  // the column's value as the cursor gives it; empty: the column
};

db::RowSet issuerTurnoverByKeys(db::CallContext& c, const std::vector<Key>& keys,
                                const std::string& join = {}, const db::Binds& more = {}) {
    std::string select = "T.ID_EMITENT AS POS_EMITENT";
    std::string group = "T.ID_EMITENT";
    for (const Key& k : keys) {
        select += ", " + (k.shown.empty() ? k.column : k.shown) + " AS " + k.name;
        group += ", " + k.column;
    }
    db::Binds binds = issuerPeriodBinds(c);
    binds.insert(binds.end(), more.begin(), more.end());
    return c.session().fetch(
        "SELECT " + select +
            ", SUM(T.AMOUNT) AS AMOUNT, SUM(T.AFTER_SUMPRICE) AS SUMPRICE,\n"
            "       SUM(T.DISCONT) AS DISCONT, SUM(T.BEFORE_SUMPRICE) AS PRICE_OUT_DISCONT,\n"
            "       SUM(COALESCE(ROUND(T.AMOUNT * T.PRICETO, 2), T.BEFORE_SUMPRICE)) AS "
            "POS_SUMPRICE\n"
            "  FROM TRN T\n"
            "  JOIN CARD C ON C.ID = T.ID_KARTY\n"
            "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n" +
            join + " WHERE T.ID_EMITENT IN (" + issuerList(c, "PID_EMITENT", "IS_GROUP") +
            ")\n"
            "   AND T.DATEOF BETWEEN :FROM AND :TO\n"
            " GROUP BY " +
            group + "\n ORDER BY " + group,
        binds);
}

// The transactions at the points of sale of the group PID_GROUP only; the group's name and its
// firm's name, INN, OKPO and address go into PGROUPNAME, PFIRM_NAME, PFIRM_INN, PFIRM_OKPO and
// PFIRM_ADRES (empty for a group without a firm).
const char* const kInPosGroup =
    "  JOIN POS_GROUP_ITEM PGI ON PGI.ID_GROUP = :PG AND PGI.ID_EMITENT = T.ID_EMITENT\n"
    "   AND PGI.ID_FILIAL = T.ID_FILIAL AND PGI.ID_POS = T.ID_POS\n";

db::Binds posGroup(db::CallContext& c) {
    const std::int64_t group = requireInt(c, "PID_GROUP");
    const db::RowSet g = c.session().fetch(
        "SELECT PG.NAME, F.NAME AS FIRM_NAME, F.INN, F.OKPO, F.ADRESS FROM POS_GROUP PG\n"
        "  LEFT JOIN FIRM F ON F.ID = PG.ID_FIRM WHERE PG.ID = :PG",
        {{"PG", group}});
    const char* outs[][2] = {{"PGROUPNAME", "NAME"},
                             {"PFIRM_NAME", "FIRM_NAME"},
                             {"PFIRM_INN", "INN"},
                             {"PFIRM_OKPO", "OKPO"},
                             {"PFIRM_ADRES", "ADRESS"}};
    for (auto [param, column] : outs)
        c.out(param, g.empty() ? core::Variant() : g.value(0, column));
    return {{"PG", group}};
}

std::vector<db::ParamDef> issuerPosGroupParams(bool divide) {
    std::vector<db::ParamDef> p = {in("PID_EMITENT", kInt), in("IS_GROUP", kInt),
                                   in("PID_GROUP", kInt), in("PDATEOFSTART", kDate),
                                   in("PDATEOFEND", kDate)};
    if (divide) p.push_back(in("PDIVIDEPRICE", kInt));
    for (const char* name : {"PGROUPNAME", "PFIRM_NAME", "PFIRM_INN", "PFIRM_OKPO", "PFIRM_ADRES"})
        p.push_back(out(name));
    p.push_back(out("DATASET", kCursor));
    return p;
}

std::vector<db::ParamDef> balanceParams() {
    return {in("PID_EMITENT", kInt), in("IS_GROUP", kInt), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), out("DATASET", kCursor)};
}

std::vector<db::ParamDef> issuerTrnParams(bool withShowClients) {
    std::vector<db::ParamDef> p = {in("PID_EMITENT", kInt)};
    if (withShowClients) p.push_back(in("P_SHOW_CLIENTS", kInt));
    for (db::ParamDef d : {in("IS_GROUP", kInt), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
                           out("DATASET", kCursor)})
        p.push_back(d);
    return p;
}

}  // namespace

void registerEmitentBalancePack(db::RoutineRegistry& r) {
    const std::string P = "EMITENT_BALANCE_PACK";
    // GET_EMITENT_TRN(PID_EMITENT, P_SHOW_CLIENTS, IS_GROUP, PDATEOFSTART, PDATEOFEND, DATASET):
    // the transactions one by one, by the point of sale's issuer, then date. CLIENT_NAME is the
    // card's client when P_SHOW_CLIENTS is 1, else null. Columns: CLIENT_NAME, DATEOF, GRAF_NUM,
    // SERVICE, POS_EMITENT, TERMINAL, OPERATION, AMOUNT, PRICE, SUMPRICE, DISCONT, ID_SERVICE,
    // SUMPRICE_WD, POS_PRICE, POS_SUMPRICE, BY_PAY (the scheme's name).
    // GET_EMITENT_TRN_2: the same by the point of sale's issuer, then service, then date;
    // GET_EMITENT_TRN_3: by service, then the point of sale's issuer, then date.
    const std::pair<const char*, const char*> trnOrders[] = {
        {"GET_EMITENT_TRN", "T.ID_EMITENT, T.DATEOF, T.ID"},
        {"GET_EMITENT_TRN_2", "T.ID_EMITENT, T.ID_SERVICE, T.DATEOF, T.ID"},
        {"GET_EMITENT_TRN_3", "T.ID_SERVICE, T.ID_EMITENT, T.DATEOF, T.ID"}};
    for (auto [name, order] : trnOrders)
        r.add(
            {P, name, issuerTrnParams(true), {}, [order = std::string(order)](db::CallContext& c) {
                 c.outCursor("DATASET", transactions(c, TrnColumns::ByDate,
                                                     intOr(c, "P_SHOW_CLIENTS", 0) == 1, order));
             }});
    // The service turnover (report "Оборот по услугам"), each (PID_EMITENT, IS_GROUP,
    // PDATEOFSTART, PDATEOFEND, DATASET), a row per point of sale's issuer (POS_EMITENT), branch
    // (POS_FILIAL, where named), card (GRAF_NUM, its number as text, where named) and service
    // (SERVICE_ID, SERVICE) in that order, with the sums of `issuerTurnoverByKeys`:
    //   GET_EMITENT_CARD_SRV_BALANCE    branch and card
    //   GET_EMITENT_CARD_SRV_BALANCE_2  card
    //   GET_EMITENT_SERVICE_BALANCE     branch
    //   GET_EMITENT_SERVICE_BALANCE_2   neither
    // The price turnover (report "Оборот по ценам") adds the price after the discount (PRICE) to
    // the service's key: GET_EMITENT_CARD_PRICE_BALANCE per card, GET_EMITENT_PRICE_BALANCE
    // without.
    const Key branch = {"T.ID_FILIAL", "POS_FILIAL"},
              card = {"C.GRAFNUM", "GRAF_NUM", "CAST(C.GRAFNUM AS VARCHAR(20))"},
              serviceId = {"S.ID", "SERVICE_ID"}, service = {"S.NAME", "SERVICE"},
              price = {"T.AFTER_PRICE", "PRICE"};
    const std::pair<const char*, std::vector<Key>> balances[] = {
        {"GET_EMITENT_CARD_SRV_BALANCE", {branch, card, serviceId, service}},
        {"GET_EMITENT_CARD_SRV_BALANCE_2", {card, serviceId, service}},
        {"GET_EMITENT_SERVICE_BALANCE", {branch, serviceId, service}},
        {"GET_EMITENT_SERVICE_BALANCE_2", {serviceId, service}},
        {"GET_EMITENT_CARD_PRICE_BALANCE", {card, serviceId, service, price}},
        {"GET_EMITENT_PRICE_BALANCE", {serviceId, service, price}}};
    for (const auto& [name, keys] : balances)
        r.add({P, name, balanceParams(), {}, [keys = keys](db::CallContext& c) {
                   c.outCursor("DATASET", issuerTurnoverByKeys(c, keys));
               }});
    // The turnover at the points of sale of one group (report "Оборот по группам ТО"), each
    // (PID_EMITENT, IS_GROUP, PID_GROUP, PDATEOFSTART, PDATEOFEND, PDIVIDEPRICE, out PGROUPNAME,
    // out PFIRM_NAME, out PFIRM_INN, out PFIRM_OKPO, out PFIRM_ADRES, DATASET): a row per
    // point of sale's issuer, card (GRAF_NUM; GET_EMITENT_CARD_GRPOS_BALANCE only), service and,
    // when PDIVIDEPRICE is 1, price after the discount (PRICE, absent otherwise), with the sums
    // of `issuerTurnoverByKeys`.
    for (const auto& [name, cards] : {std::pair{"GET_EMITENT_CARD_GRPOS_BALANCE", true},
                                      std::pair{"GET_EMITENT_GRPOS_BALANCE", false}})
        r.add({P, name, issuerPosGroupParams(true), {}, [=, cards = cards](db::CallContext& c) {
                   std::vector<Key> keys;
                   if (cards) keys.push_back(card);
                   keys.push_back(serviceId);
                   keys.push_back(service);
                   if (intOr(c, "PDIVIDEPRICE", 0) == 1) keys.push_back(price);
                   const db::Binds group = posGroup(c);
                   c.outCursor("DATASET", issuerTurnoverByKeys(c, keys, kInPosGroup, group));
               }});
    // GET_EMITENT_GRPOS_TRN(PID_EMITENT, IS_GROUP, PID_GROUP, PDATEOFSTART, PDATEOFEND, the out
    // parameters of the group, DATASET): the transactions at the group's points of sale one by
    // one, by service, then date, with the columns of GET_EMITENT_TRN.
    r.add({P, "GET_EMITENT_GRPOS_TRN", issuerPosGroupParams(false), {}, [](db::CallContext& c) {
               const db::Binds group = posGroup(c);
               c.outCursor("DATASET",
                           transactions(c, TrnColumns::ByDate, false,
                                        "T.ID_SERVICE, T.DATEOF, T.ID", kInPosGroup, group));
           }});
    // GET_EMITENT_SALE(PID_EMITENT, IS_GROUP, P_SHOW_DELTA_POS, PDATEOFSTART, PDATEOFEND,
    // DATASET): the sales per point of sale (ID_EMITENT, ID_FILIAL, ID_POS, NAME_POS), service
    // (ID_SERVICE, NAME_SERVICE), issuer of the cards (ID_EMITENT_CLIENT, NAME_EMITENT_CLIENT:
    // the operating centre's own issuer, which issues every card) and price: AMOUNT, SUMPRICE
    // and DISCONT summed. PRICE and SUMPRICE are after the discount, or before it when
    // P_SHOW_DELTA_POS is 1.
    r.add({P,
           "GET_EMITENT_SALE",
           {in("PID_EMITENT", kInt), in("IS_GROUP", kInt), in("P_SHOW_DELTA_POS", kInt),
            in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const bool before = intOr(c, "P_SHOW_DELTA_POS", 0) == 1;
               const std::string price = before ? "T.BEFORE_PRICE" : "T.AFTER_PRICE";
               const std::string sum = before ? "T.BEFORE_SUMPRICE" : "T.AFTER_SUMPRICE";
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       "SELECT T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, P.NAME AS NAME_POS,\n"
                       "       T.ID_SERVICE, S.NAME AS NAME_SERVICE, CE.ID AS ID_EMITENT_CLIENT,\n"
                       "       CE.NAME AS NAME_EMITENT_CLIENT, " +
                           price + " AS PRICE, SUM(T.AMOUNT) AS AMOUNT, SUM(" + sum +
                           ") AS SUMPRICE,\n"
                           "       SUM(T.DISCONT) AS DISCONT\n"
                           "  FROM TRN T\n"
                           "  JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = "
                           "T.ID_FILIAL AND P.ID_POS = T.ID_POS\n"
                           "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                           "  CROSS JOIN (SELECT I.ID, I.NAME FROM ISSUER I WHERE I.ID =\n"
                           "              (SELECT MIN(O.ID) FROM ISSUER O WHERE O.IS_OWN = 1)) CE\n"
                           " WHERE T.ID_EMITENT IN (" +
                           issuerList(c, "PID_EMITENT", "IS_GROUP") +
                           ")\n"
                           "   AND T.DATEOF BETWEEN :FROM AND :TO\n"
                           " GROUP BY T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, P.NAME, T.ID_SERVICE,\n"
                           "       S.NAME, CE.ID, CE.NAME, " +
                           price +
                           "\n ORDER BY T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, T.ID_SERVICE, " +
                           price,
                       issuerPeriodBinds(c)));
           }});
    // GET_ALLOW_POS(P_ID_EMITENT, IS_GROUP, V_DATASET): the operating centre's own points of sale
    // in work, where the partner issuer's (or group's) cards may be served: pos_name ("АЗС №1
    // [1,1,1]"), date_of (the day it opened), adress; by issuer, branch and number. The same
    // list for every partner.
    r.add({P,
           "GET_ALLOW_POS",
           {in("P_ID_EMITENT", kInt), in("IS_GROUP", kInt), out("V_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               requireInt(c, "P_ID_EMITENT");
               c.outCursor("V_DATASET",
                           c.session().fetch(
                               "SELECT P.NAME || ' [' || CAST(P.ID_EMITENT AS VARCHAR(10)) || ',' "
                               "|| CAST(P.ID_FILIAL AS VARCHAR(10)) || ',' || CAST(P.ID_POS AS "
                               "VARCHAR(10)) || ']' AS POS_NAME,\n"
                               "       P.DATE_OPEN AS DATE_OF, P.ADDRESS AS ADRESS\n"
                               "  FROM POS P JOIN ISSUER I ON I.ID = P.ID_EMITENT\n"
                               " WHERE I.IS_OWN = 1 AND P.IN_WORK = 1\n"
                               " ORDER BY P.ID_EMITENT, P.ID_FILIAL, P.ID_POS"));
           }});
    // get_revises_closing_letter(P_ID_EMITENT, P_DATE_OF_START, P_DATE_OF_END, V_DATASET): one
    // row of the service at the issuer's points of sale over the period: service_count_1,
    // sumprice_1 (after the discount) and pos_sumprice_1 of the sales; service_count_2,
    // sumprice_2 and pos_sumprice_2 of the returns, their sums negative. No row when the issuer
    // has neither.
    r.add({P,
           "GET_REVISES_CLOSING_LETTER",
           {in("P_ID_EMITENT", kInt), in("P_DATE_OF_START", kDate), in("P_DATE_OF_END", kDate),
            out("V_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "V_DATASET",
                   c.session().fetch(
                       "SELECT * FROM (\n"
                       "SELECT SUM(CASE WHEN O.KIND = 'SALE' THEN 1 ELSE 0 END) AS "
                       "SERVICE_COUNT_1,\n"
                       "       SUM(CASE WHEN O.KIND = 'SALE' THEN T.AFTER_SUMPRICE ELSE 0 END) AS "
                       "SUMPRICE_1,\n"
                       "       SUM(CASE WHEN O.KIND = 'SALE' THEN COALESCE(ROUND(T.AMOUNT * "
                       "T.PRICETO, 2), "
                       "T.BEFORE_SUMPRICE) "
                       "ELSE 0 END) AS POS_SUMPRICE_1,\n"
                       "       SUM(CASE WHEN O.KIND = 'SALE' THEN 0 ELSE 1 END) AS "
                       "SERVICE_COUNT_2,\n"
                       "       -SUM(CASE WHEN O.KIND = 'SALE' THEN 0 ELSE ABS(T.AFTER_SUMPRICE) "
                       "END) AS SUMPRICE_2,\n"
                       "       -SUM(CASE WHEN O.KIND = 'SALE' THEN 0 ELSE "
                       "ABS(COALESCE(ROUND(T.AMOUNT * "
                       "T.PRICETO, 2), T.BEFORE_SUMPRICE)) END) AS POS_SUMPRICE_2,\n"
                       "       COUNT(*) AS ROWS_OF_PERIOD\n"
                       "  FROM TRN T JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
                       " WHERE T.ID_EMITENT = :E AND O.KIND IN ('SALE', 'RETURN_ACC', "
                       "'RETURN_CARD')\n"
                       "   AND T.DATEOF BETWEEN :FROM AND :TO) L WHERE L.ROWS_OF_PERIOD > 0",
                       {{"E", requireInt(c, "P_ID_EMITENT")},
                        {"FROM", c.in("P_DATE_OF_START")},
                        {"TO", c.in("P_DATE_OF_END")}}));
           }});
    // GET_STAT_EMITENT_BALANCE(IS_GROUP, PDATEOFSTART, PDATEOFEND, DATASET): for each issuer (or
    // issuer group) of the session's list "EMITENT" (ID_GROUP, GROUP_NAME) and kind of service
    // (TYPE_GROUP, TYPE_GROUP_NAME: 1 "Топливо" for fuels, 3 "Услуги" for the rest) with
    // service over the period: COUNT_CLIENT, CARD_COUNT and TRN_COUNT (distinct clients, cards
    // and transactions), AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE; by group, then kind.
    r.add(
        {P,
         "GET_STAT_EMITENT_BALANCE",
         {in("IS_GROUP", kInt), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
          out("DATASET", kCursor)},
         {},
         [](db::CallContext& c) {
             const bool groups = intOr(c, "IS_GROUP", 0) == 1;
             db::Binds b = issuerPeriodBinds(c);
             b.emplace_back("S", currentSessionId(c.session()));
             const std::string members =
                 groups ? "SELECT GI.ID_GROUP AS ID_GROUP, G.NAME AS GROUP_NAME, GI.ID_EMITENT\n"
                          "  FROM X$TEMP_ID X JOIN ISSUER_GROUP G ON G.ID = X.ID\n"
                          "  JOIN ISSUER_GROUP_ITEM GI ON GI.ID_GROUP = G.ID\n"
                          " WHERE X.SESSION_ID = :S AND X.TYPE_ID = 'EMITENT'"
                        : "SELECT I.ID AS ID_GROUP, I.NAME AS GROUP_NAME, I.ID AS ID_EMITENT\n"
                          "  FROM X$TEMP_ID X JOIN ISSUER I ON I.ID = X.ID\n"
                          " WHERE X.SESSION_ID = :S AND X.TYPE_ID = 'EMITENT'";
             c.outCursor(
                 "DATASET",
                 c.session().fetch(
                     "SELECT M.ID_GROUP, M.GROUP_NAME, ST.ID AS TYPE_GROUP,\n"
                     "       ST.NAME AS TYPE_GROUP_NAME,\n"
                     "       COUNT(DISTINCT T.ID_CLIENT * 10 + T.WHO) AS COUNT_CLIENT,\n"
                     "       COUNT(DISTINCT T.ID_KARTY) AS CARD_COUNT, COUNT(*) AS TRN_COUNT,\n"
                     "       SUM(T.AMOUNT) AS AMOUNT, SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE,\n"
                     "       SUM(T.DISCONT) AS DISCONT, SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE\n"
                     "  FROM (" +
                         members +
                         ") M\n"
                         "  JOIN TRN T ON T.ID_EMITENT = M.ID_EMITENT\n"
                         "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                         "  JOIN SERVICE_TYPE ST ON ST.ID = CASE WHEN S.IS_FUEL = 1 THEN 1 ELSE 3 "
                         "END\n"
                         " WHERE T.DATEOF BETWEEN :FROM AND :TO\n"
                         " GROUP BY M.ID_GROUP, M.GROUP_NAME, ST.ID, ST.NAME\n"
                         " ORDER BY M.ID_GROUP, ST.ID",
                     b));
         }});
    // GET_EMITENT_POS_TRN(PID_EMITENT, IS_GROUP, PDATEOFSTART, PDATEOFEND, P_DETAIL_CARD,
    // DATASET): the turnover at the issuers' points of sale that the session's list REP_EMT_POS
    // names (X$TEMP_SECONDARY_ID: ID the issuer, SECONDARY_ID the point of sale's number), a
    // row per point of sale (POS_EMT_ID, POS_ID, POS_FULL_NAME "[issuer,branch,number] name"),
    // card (CARD_NUM, only when P_DETAIL_CARD is 1, else null) and service (SERVICE_ID,
    // SERVICE): AMOUNT, SUMPRICE, DISCONT and POS_SUMPRICE summed.
    r.add({P,
           "GET_EMITENT_POS_TRN",
           {in("PID_EMITENT", kInt), in("IS_GROUP", kInt), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("P_DETAIL_CARD", kInt), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const bool cards = intOr(c, "P_DETAIL_CARD", 0) == 1;
               const std::string card = cards ? "C.GRAFNUM" : "CAST(NULL AS INTEGER)";
               const std::string byCard = cards ? ", C.GRAFNUM" : "";
               db::Binds b = issuerPeriodBinds(c);
               b.emplace_back("S", currentSessionId(c.session()));
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       "SELECT T.ID_EMITENT AS POS_EMT_ID, T.ID_POS AS POS_ID,\n"
                       "       '[' || CAST(T.ID_EMITENT AS VARCHAR(10)) || ',' || "
                       "CAST(T.ID_FILIAL AS VARCHAR(10)) || ',' || CAST(T.ID_POS AS VARCHAR(10)) "
                       "|| '] ' || P.NAME AS POS_FULL_NAME,\n"
                       "       " +
                           card +
                           " AS CARD_NUM, S.ID AS SERVICE_ID, S.NAME AS SERVICE,\n"
                           "       SUM(T.AMOUNT) AS AMOUNT, SUM(T.AFTER_SUMPRICE) AS SUMPRICE,\n"
                           "       SUM(T.DISCONT) AS DISCONT,\n"
                           "       SUM(COALESCE(ROUND(T.AMOUNT * T.PRICETO, 2), "
                           "T.BEFORE_SUMPRICE)) AS POS_SUMPRICE\n"
                           "  FROM TRN T\n"
                           "  JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = "
                           "T.ID_FILIAL AND P.ID_POS = T.ID_POS\n"
                           "  JOIN CARD C ON C.ID = T.ID_KARTY\n"
                           "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                           " WHERE T.ID_EMITENT IN (" +
                           issuerList(c, "PID_EMITENT", "IS_GROUP") +
                           ")\n"
                           "   AND T.DATEOF BETWEEN :FROM AND :TO\n"
                           "   AND EXISTS (SELECT 1 FROM X$TEMP_SECONDARY_ID X WHERE X.SESSION_ID "
                           "= :S\n"
                           "                 AND X.TYPE_ID = 'REP_EMT_POS' AND X.ID = "
                           "T.ID_EMITENT AND X.SECONDARY_ID = T.ID_POS)\n"
                           " GROUP BY T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, P.NAME" +
                           byCard +
                           ", S.ID, S.NAME\n"
                           " ORDER BY T.ID_EMITENT, T.ID_POS" +
                           byCard + ", S.ID",
                       b));
           }});
    // Function GET_EMITENT_CLIENT_BALANCE(P_EMITENT, IS_GROUP, P_CALC, PDATEOFSTART, PDATEOFEND,
    // P_ONTRMPRICE) returning RESULT: the transactions at the issuers' points of sale of the
    // clients in the session's list REP_EMT_CLN_BLNC (X$TEMP_CLIENT_NAME) and the services in
    // REP_EMITENT_SRV_LIST (X$TEMP_ID), one by one by client, service and date: ID_CLIENT,
    // CLIENT_NAME (the list's name for the client), DATEOF, ID_SERVICE, SERVICE_NAME, POS_NAME,
    // OPERATION, AMOUNT, PRICE, SUMPRICE. P_CALC 0 gives all of them, 1 the sales (direct), 2
    // the other operations: returns and corrections (recounts). Prices and sums are after
    // the discount, or at the terminal's price when P_ONTRMPRICE is 1 (after the discount where
    // the terminal gave none).
    r.add({P,
           "GET_EMITENT_CLIENT_BALANCE",
           {in("P_EMITENT", kInt), in("IS_GROUP", kInt), in("P_CALC", kInt),
            in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate), in("P_ONTRMPRICE", kInt)},
           kCursor,
           [](db::CallContext& c) {
               const bool terminal = intOr(c, "P_ONTRMPRICE", 0) == 1;
               const std::int64_t calc = intOr(c, "P_CALC", 0);
               const std::string byCalc = calc == 1   ? "   AND O.KIND = 'SALE'\n"
                                          : calc == 2 ? "   AND O.KIND <> 'SALE'\n"
                                                      : "";
               db::Binds b = issuerPeriodBinds(c);
               b.emplace_back("S", currentSessionId(c.session()));
               c.resultCursor(c.session().fetch(
                   "SELECT T.ID_CLIENT, L.NAME AS CLIENT_NAME, T.DATEOF, T.ID_SERVICE,\n"
                   "       S.NAME AS SERVICE_NAME, P.NAME AS POS_NAME, O.SHORT_NAME AS OPERATION,\n"
                   "       T.AMOUNT, " +
                       std::string(terminal ? "COALESCE(T.TERMINAL_PRICE, T.AFTER_PRICE)"
                                            : "T.AFTER_PRICE") +
                       " AS PRICE, " +
                       (terminal ? "COALESCE(T.TERMINAL_SUM, T.AFTER_SUMPRICE)"
                                 : "T.AFTER_SUMPRICE") +
                       " AS SUMPRICE\n"
                       "  FROM TRN T\n"
                       "  JOIN X$TEMP_CLIENT_NAME L ON L.SESSION_ID = :S AND L.TYPE_ID = "
                       "'REP_EMT_CLN_BLNC'\n"
                       "   AND L.ID_CLIENT = T.ID_CLIENT AND L.CLIENT_KIND = CASE WHEN T.WHO = 1 "
                       "THEN 2 ELSE 3 END\n"
                       "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                       "  JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL "
                       "AND P.ID_POS = T.ID_POS\n"
                       "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
                       " WHERE T.ID_EMITENT IN (" +
                       issuerList(c, "P_EMITENT", "IS_GROUP") +
                       ")\n"
                       "   AND T.DATEOF BETWEEN :FROM AND :TO\n" +
                       byCalc +
                       "   AND EXISTS (SELECT 1 FROM X$TEMP_ID X WHERE X.SESSION_ID = :S\n"
                       "                 AND X.TYPE_ID = 'REP_EMITENT_SRV_LIST' AND X.ID = "
                       "T.ID_SERVICE)\n"
                       " ORDER BY L.NAME, T.ID_SERVICE, T.DATEOF, T.ID",
                   b));
           }});
    // GET_STAT_EMITENT_CLNT_BLNC(IS_GROUP, PDATEOFSTART, PDATEOFEND, P_DELETE_POS, DATASET): for
    // each client group of the session's list REP_GR_CLN_STAT (X$TEMP_SECONDARY_ID; every group
    // when the list is empty), ID_GROUP and GROUP_NAME, with its kind (TYPE_GROUP: the groups'
    // WHO; TYPE_GROUP_NAME "Юридические лица" for 1, else "Физические лица"), the service of its
    // clients at the points of sale of the issuers of the list "EMITENT" over the period, less
    // the points of sale of REP_GR_CLN_STAT_TO_D (issuer, number) when P_DELETE_POS is 1:
    // COUNT_CLIENT, CARD_COUNT, TRN_COUNT, AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE; by
    // group.
    r.add(
        {P,
         "GET_STAT_EMITENT_CLNT_BLNC",
         {in("IS_GROUP", kInt), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
          in("P_DELETE_POS", kInt), out("DATASET", kCursor)},
         {},
         [](db::CallContext& c) {
             const bool groups = intOr(c, "IS_GROUP", 0) == 1;
             db::Binds b = issuerPeriodBinds(c);
             b.emplace_back("S", currentSessionId(c.session()));
             const std::string issuers =
                 groups ? "SELECT GI.ID_EMITENT FROM X$TEMP_ID X JOIN ISSUER_GROUP_ITEM GI ON "
                          "GI.ID_GROUP = X.ID WHERE X.SESSION_ID = :S AND X.TYPE_ID = 'EMITENT'"
                        : "SELECT X.ID FROM X$TEMP_ID X WHERE X.SESSION_ID = :S AND X.TYPE_ID = "
                          "'EMITENT'";
             const std::string excluded =
                 intOr(c, "P_DELETE_POS", 0) == 1
                     ? "   AND NOT EXISTS (SELECT 1 FROM X$TEMP_SECONDARY_ID D WHERE "
                       "D.SESSION_ID = :S\n"
                       "                     AND D.TYPE_ID = 'REP_GR_CLN_STAT_TO_D' AND D.ID = "
                       "T.ID_EMITENT AND D.SECONDARY_ID = T.ID_POS)\n"
                     : "";
             c.outCursor(
                 "DATASET",
                 c.session().fetch(
                     "SELECT G.ID AS ID_GROUP, G.NAME AS GROUP_NAME, G.WHO AS TYPE_GROUP,\n"
                     "       CASE WHEN G.WHO = 1 THEN 'Юридические лица' ELSE 'Физические "
                     "лица' END AS TYPE_GROUP_NAME,\n"
                     "       COUNT(DISTINCT T.ID_CLIENT) AS COUNT_CLIENT,\n"
                     "       COUNT(DISTINCT T.ID_KARTY) AS CARD_COUNT, COUNT(*) AS TRN_COUNT,\n"
                     "       SUM(T.AMOUNT) AS AMOUNT, SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE,\n"
                     "       SUM(T.DISCONT) AS DISCONT, SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE\n"
                     "  FROM CLIENT_GROUP G\n"
                     "  JOIN CLIENT_GROUP_ITEM GI ON GI.ID_GROUP = G.ID\n"
                     "  JOIN TRN T ON T.ID_CLIENT = GI.ID_CLIENT AND T.WHO = GI.WHO\n"
                     " WHERE T.DATEOF BETWEEN :FROM AND :TO\n"
                     "   AND T.ID_EMITENT IN (" +
                         issuers + ")\n" + excluded +
                         "   AND (NOT EXISTS (SELECT 1 FROM X$TEMP_SECONDARY_ID L WHERE "
                         "L.SESSION_ID = :S AND L.TYPE_ID = 'REP_GR_CLN_STAT')\n"
                         "        OR EXISTS (SELECT 1 FROM X$TEMP_SECONDARY_ID L WHERE "
                         "L.SESSION_ID = :S\n"
                         "                     AND L.TYPE_ID = 'REP_GR_CLN_STAT' AND L.ID = "
                         "G.ID))\n"
                         " GROUP BY G.ID, G.NAME, G.WHO\n"
                         " ORDER BY G.ID",
                     b));
         }});
    // GET_EMITENT_TRN_4(PID_EMITENT, IS_GROUP, PDATEOFSTART, PDATEOFEND, DATASET): the
    // transactions by service, then date, with prices before and after the discount: DATEOF,
    // EMITENT_POS and ID_POS (the point of sale), GRAF_NUM, NAME_OWNER (the card's client),
    // OPERATION, ID_SERVICE, NAME_SERVICE, BY_PAY, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, PRICE,
    // DISCONT, SUMPRICE.
    r.add({P, "GET_EMITENT_TRN_4", issuerTrnParams(false), {}, [](db::CallContext& c) {
               c.outCursor("DATASET", transactions(c, TrnColumns::BeforeAndAfter, true,
                                                   "T.ID_SERVICE, T.DATEOF, T.ID"));
           }});
}

}  // namespace schema::packages
