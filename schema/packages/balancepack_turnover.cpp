// BALANCEPACK and COMMON_REPORTS_PACK, the turnover routines of the general reports: a client's
// servicing over a period by point of sale, point-of-sale group, purse and service, and its
// transactions one by one.
//
// What counts as servicing: the client's card transactions (TRN of ID_CLIENT, WHO) of the
// operations 1 (sale), 2 (return to the account), 3 (return to the card) and 24 (purse
// write-off) whose DATEOF lies in [PDATEOFSTART, PDATEOFEND], both ends included; a return
// carries negative figures. AMOUNT is the quantity in the service's unit, BEFORE_SUMPRICE the sum
// before the discount, DISCONT (DISCOUNT) the discount, AFTER_SUMPRICE the sum paid. A
// transaction's purse (TRN.ID_CURRENCY) is the service it was paid from: the "currency" of the
// reports, named by that service. A point of sale is numbered ID_EMITENT * 100000 + ID_POS in the
// cursors (ID_POS alone repeats across issuers).
//
// Flags the routines share:
// - P_SEPARATE_ZQK_TRN 1: goods transactions (TRN.IS_ZQK 1) are counted; 0 or null: left out.
// - P_SEPARATE_FIX_PRICE 1: a fixed-price transaction's service name ends in " (ФЦ)", so that it
//   is shown apart from the same service at the ordinary price; 0 or -1: no mark.
// - P_CURRENT_CL_CARD 1: only the transactions of cards the client holds now (CARD.ID_CLIENT,
//   WHO); 0: every card the client used in the period.
// - P_PRICE_TERM 1: prices and sums at the terminal's prices (TERMINAL_PRICE, TERMINAL_SUM) where
//   the terminal gave them; 0: the network's prices.
// - P_ONLINE_TRN_TYPE: -1 or 0 every transaction, 1 the confirmed ones (IS_CONFIRMED 1), 2 the
//   online transactions not confirmed (IS_ONLINE 1 and IS_CONFIRMED 0).

#include "schema/core/Routines.h"
#include "schema/packages/ClientbookCalls.h"
#include "schema/packages/Packages.h"

#include "core/TextUtils.h"

#include <string>
#include <vector>

namespace schema::packages {
namespace {

const char* const kServicing =
    "T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF BETWEEN :FROM AND :TO\n"
    "   AND T.ID_OPERATION IN (1, 2, 3, 24)\n";

const char* const kPosKey = "T.ID_EMITENT * 100000 + T.ID_POS";

// The transactions with their point of sale, card and service.
const char* const kServicingRows =
    "  FROM TRN T\n"
    "  JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL\n"
    "             AND P.ID_POS = T.ID_POS\n"
    "  JOIN CARD C ON C.ID = T.ID_KARTY\n"
    "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n";

// A transaction's terminal shift, by its SHIFT_GUID.
const char* const kShiftJoin = "  LEFT JOIN SHIFT SH ON SH.SHIFT_GUID = T.SHIFT_GUID\n";
const char* const kWorkLine =
    "COALESCE(SH.ID, 0) AS ID_WORKLINE,\n"
    "       CASE WHEN SH.ID IS NULL THEN 'Без смены'\n"
    "            ELSE 'Смена №' || CAST(SH.ID AS VARCHAR(20)) END AS WORK_NAME";

db::Binds clientPeriod(db::CallContext& c) {
    for (const char* name : {"PDATEOFSTART", "PDATEOFEND"})
        if (c.in(name).isNull())
            raiseApplicationError(c.session(), 20001, std::string(name) + " is null");
    return {{"C", requireInt(c, "PID_CLIENT")},
            {"W", requireInt(c, "PWHO")},
            {"FROM", c.in("PDATEOFSTART")},
            {"TO", c.in("PDATEOFEND")}};
}

std::string goodsCondition(db::CallContext& c) {
    return intOr(c, "P_SEPARATE_ZQK_TRN", 0) == 1 ? "" : "   AND T.IS_ZQK = 0\n";
}

// The client's servicing at the points of sale of a group, summed; by card, point of sale and
// service on request. Group 0 ("Все АЗС") is every point of sale.
void posGroupBalance(db::CallContext& c, const char* serviceFlag, bool byCard,
                     bool byPrice = false) {
    db::Binds b = clientPeriod(c);
    const std::int64_t group = requireInt(c, "PID_GROUP");
    b.emplace_back("G", group);
    const bool byPos = intOr(c, "P_POSDETAIL", 0) == 1;
    const bool byService = byPrice || intOr(c, serviceFlag, 0) == 1;
    std::string keys, order;
    auto key = [&](const std::string& select, const std::string& group) {
        keys += select + ", ";
        order += (order.empty() ? "" : ", ") + group;
    };
    if (byCard) key("C.GRAFNUM AS GRAF_NUM", "C.GRAFNUM");
    if (byPos)
        key("P.NAME AS POS_FULL_NAME, P.ADDRESS AS POS_ADDRESS",
            std::string(kPosKey) + ", P.NAME, P.ADDRESS");
    if (byService)
        key("T.ID_SERVICE, S.NAME AS SERVICE_NAME, S.NAME AS SERVICE", "T.ID_SERVICE, S.NAME");
    if (byPrice)
        key("T.BEFORE_PRICE AS PRICE, T.AFTER_PRICE AS BEFORE_PRICE",
            "T.BEFORE_PRICE, T.AFTER_PRICE");
    c.outCursor(
        "DATASET",
        c.session().fetch(
            "SELECT " + keys +
                "SUM(T.AMOUNT) AS AMOUNT, SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE,\n"
                "       SUM(T.DISCONT) AS DISCONT, SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE\n" +
                kServicingRows + " WHERE " + kServicing + goodsCondition(c) +
                "   AND (:G = 0 OR EXISTS (SELECT 1 FROM POS_GROUP_ITEM I WHERE I.ID_GROUP = :G\n"
                "          AND I.ID_EMITENT = T.ID_EMITENT AND I.ID_FILIAL = T.ID_FILIAL\n"
                "          AND I.ID_POS = T.ID_POS))\n" +
                // Without a key the rows of the client make one group, and no rows none.
                (order.empty() ? " GROUP BY T.ID_CLIENT"
                               : " GROUP BY " + order + "\n ORDER BY " + order),
            b));
    const db::RowSet firm = c.session().fetch(
        "SELECT G.NAME, F.NAME AS FIRM_NAME, F.INN, F.OKPO, F.ADRESS FROM POS_GROUP G\n"
        "  LEFT JOIN FIRM F ON F.ID = G.ID_FIRM WHERE G.ID = :G",
        {{"G", group}});
    const bool found = !firm.empty();
    auto text = [&](const char* column) { return found ? firm.value(0, column) : core::Variant(); };
    c.out("PGROUPNAME", text("NAME"));
    c.out("PFIRM_NAME", text("FIRM_NAME"));
    c.out("PFIRM_INN", text("INN"));
    c.out("PFIRM_OKPO", text("OKPO"));
    c.out("PFIRM_ADRES", text("ADRESS"));
}

std::vector<db::ParamDef> posGroupParams(const char* serviceFlag) {
    std::vector<db::ParamDef> params = {in("PID_CLIENT", kFloat), in("PWHO", kFloat),
                                        in("PID_GROUP", kFloat), in("PDATEOFSTART", kDate),
                                        in("PDATEOFEND", kDate)};
    if (serviceFlag) params.push_back(in(serviceFlag, kFloat));
    for (const db::ParamDef& p :
         {in("P_POSDETAIL", kFloat), in("P_SEPARATE_ZQK_TRN", kFloat), out("PGROUPNAME", kText),
          out("PFIRM_NAME", kText), out("PFIRM_INN", kText), out("PFIRM_OKPO", kText),
          out("PFIRM_ADRES", kText), out("DATASET", kCursor)})
        params.push_back(p);
    return params;
}

// The client's (or one card's) servicing at the points of sale of a group summed by service, by
// the service's id: ID_SERVICE, SERVICE, AMOUNT, BEFORE_SUMPRICE, DISCOUNT, AFTER_SUMPRICE.
void posGroupServiceTotals(db::CallContext& c, bool byCard) {
    for (const char* name : {"P_DATE_OF_START", "P_DATE_OF_END"})
        if (c.in(name).isNull())
            raiseApplicationError(c.session(), 20001, std::string(name) + " is null");
    db::Binds b{{"C", requireInt(c, "P_ID_CLIENT")},
                {"W", requireInt(c, "P_WHO")},
                {"FROM", c.in("P_DATE_OF_START")},
                {"TO", c.in("P_DATE_OF_END")},
                {"G", requireInt(c, "P_ID_GROUP")}};
    std::string card;
    if (byCard) {
        b.emplace_back("N", c.in("P_GRAPH_NUM"));
        card = "   AND C.GRAFNUM = :N\n";
    }
    c.outCursor(
        "DATASET",
        c.session().fetch(
            "SELECT T.ID_SERVICE, S.NAME AS SERVICE, SUM(T.AMOUNT) AS AMOUNT,\n"
            "       SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE, SUM(T.DISCONT) AS DISCOUNT,\n"
            "       SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE\n" +
                std::string(kServicingRows) + " WHERE " + kServicing +
                (intOr(c, "P_SEPARATE_ZQK_TRN", 0) == 1 ? "" : "   AND T.IS_ZQK = 0\n") + card +
                "   AND (:G = 0 OR EXISTS (SELECT 1 FROM POS_GROUP_ITEM I WHERE I.ID_GROUP = :G\n"
                "          AND I.ID_EMITENT = T.ID_EMITENT AND I.ID_FILIAL = T.ID_FILIAL\n"
                "          AND I.ID_POS = T.ID_POS))\n"
                " GROUP BY T.ID_SERVICE, S.NAME ORDER BY T.ID_SERVICE",
            b));
}

// What the general reports' transaction lists add to the plain list: the columns and joins of
// the purse and the point of sale's currency, the chosen services and the generator's mark.
struct TrnExtras {
    std::string columns, joins, where;
};

TrnExtras reportTrnExtras(db::CallContext& c) {
    TrnExtras e;
    e.columns =
        ",\n       CS.NAME AS CURRENCY_NAME, T.POS_CUR_PRICE AS POS_PRICE_IN_CURRENCY,\n"
        "       T.POS_CUR_SUM AS POS_SUM_IN_CURRENCY, CUR.SHORT_NAME AS POS_CURRENCY";
    e.joins =
        "  JOIN SERVICE CS ON CS.ID = T.ID_CURRENCY\n"
        "  LEFT JOIN CURRENCY CUR ON CUR.ID = T.POS_CURRENCY\n";
    e.where =
        "   AND (NOT EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = :S\n"
        "          AND L.TYPE_ID = 'REP_POS_SRVS_LIST')\n"
        "        OR EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = :S\n"
        "          AND L.TYPE_ID = 'REP_POS_SRVS_LIST' AND L.ID = T.ID_SERVICE))\n";
    if (intOr(c, "P_CREATE_BY_GENERATOR", 0) == 1) e.where += "   AND T.BY_GENERATOR = 1\n";
    return e;
}

// The client's servicing one transaction a row, with the flags of the file's head: the columns
// of BALANCEPACK.GET_CLIENT_TRN and the extras, in `order`.
db::RowSet servicingTransactions(db::CallContext& c, const TrnExtras& extras,
                                 const std::string& order) {
    const bool fixedApart = intOr(c, "P_SEPARATE_FIX_PRICE", -1) == 1;
    const bool terminal = intOr(c, "P_PRICE_TERM", 0) == 1;
    const std::int64_t online = intOr(c, "P_ONLINE_TRN_TYPE", -1);
    std::string where = std::string(kServicing) + goodsCondition(c) + extras.where;
    if (intOr(c, "P_CURRENT_CL_CARD", 0) == 1)
        where += "   AND C.ID_CLIENT = T.ID_CLIENT AND C.WHO = T.WHO\n";
    if (online == 1) where += "   AND T.IS_CONFIRMED = 1\n";
    if (online == 2) where += "   AND T.IS_ONLINE = 1 AND T.IS_CONFIRMED = 0\n";
    const std::string price =
        terminal ? "COALESCE(T.TERMINAL_PRICE, T.AFTER_PRICE)" : "T.AFTER_PRICE";
    const std::string sum =
        terminal ? "COALESCE(T.TERMINAL_SUM, T.AFTER_SUMPRICE)" : "T.AFTER_SUMPRICE";
    const std::string name =
        fixedApart ? "CASE WHEN T.IS_FIXED_PRICE = 1 THEN S.NAME || ' (ФЦ)' ELSE S.NAME END"
                   : "S.NAME";
    db::Binds binds = clientPeriod(c);
    if (!extras.where.empty()) binds.emplace_back("S", currentSessionId(c.session()));
    // SERVICE_NAME is the eighth column: the card list orders by it.
    return c.session().fetch(
        "SELECT T.DATEOF, C.GRAFNUM AS CARDGRAFNUM, C.OWNER AS CARD_OWNER,\n"
        "       P.NAME AS POS_FULL_NAME, T.NUM_TERMINAL AS TERMINAL,\n"
        "       P.ADDRESS AS POS_ADDRESS, T.ID_SERVICE, " +
            name +
            " AS SERVICE_NAME,\n"
            "       O.SHORT_NAME AS OPERATION, T.AMOUNT, T.BEFORE_PRICE,\n"
            "       T.BEFORE_SUMPRICE, " +
            price + " AS AFTER_PRICE, T.DISCONT AS AFTER_DISCOUNT, " + sum +
            " AS AFTER_SUMPRICE,\n"
            "       CASE WHEN T.ID_SERVICE = 1 THEN 1 ELSE 0 END AS SEL" +
            extras.columns + "\n" + kServicingRows + extras.joins +
            "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
            " WHERE " +
            where + order,
        binds);
}

}  // namespace

void registerBalancePackTurnover(db::RoutineRegistry& r) {
    const std::string P = "BALANCEPACK";
    // GET_CLIENT_GRPOS_BALANSE(PID_CLIENT, PWHO, PID_GROUP, PDATEOFSTART, PDATEOFEND, P_GRPSERV,
    // P_POSDETAIL, P_SEPARATE_ZQK_TRN, out PGROUPNAME, PFIRM_NAME, PFIRM_INN, PFIRM_OKPO,
    // PFIRM_ADRES, DATASET): the client's servicing at the points of sale of the group, one row
    // (none when there is nothing); P_POSDETAIL 1 a row per point of sale (POS_FULL_NAME,
    // POS_ADDRESS), P_GRPSERV 1 a row per service (ID_SERVICE, SERVICE_NAME). The out parameters
    // name the group and the firm it belongs to (null when the group has none). Columns AMOUNT,
    // BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE.
    r.add({P, "GET_CLIENT_GRPOS_BALANSE", posGroupParams("P_GRPSERV"), {}, [](db::CallContext& c) {
               posGroupBalance(c, "P_GRPSERV", false);
           }});
    // GET_CLIENT_GRPOS_CARD_BALANCE: the same by card (GRAF_NUM first), P_GRPCARDSERV in the place
    // of P_GRPSERV.
    r.add({P,
           "GET_CLIENT_GRPOS_CARD_BALANCE",
           posGroupParams("P_GRPCARDSERV"),
           {},
           [](db::CallContext& c) { posGroupBalance(c, "P_GRPCARDSERV", true); }});

    // GET_GRPOS_PRICE_BALANSE(PID_CLIENT, PWHO, PID_GROUP, PDATEOFSTART, PDATEOFEND, P_POSDETAIL,
    // P_SEPARATE_ZQK_TRN, out PGROUPNAME .. PFIRM_ADRES, DATASET): as GET_CLIENT_GRPOS_BALANSE,
    // always by service (ID_SERVICE, SERVICE) and by price besides: PRICE the point of sale's
    // price (TRN.BEFORE_PRICE), BEFORE_PRICE the client's (TRN.AFTER_PRICE).
    // GET_GRPOS_CARD_PRICE_BALANCE: the same by card first (GRAF_NUM).
    for (const bool byCard : {false, true})
        r.add({P,
               byCard ? "GET_GRPOS_CARD_PRICE_BALANCE" : "GET_GRPOS_PRICE_BALANSE",
               posGroupParams(nullptr),
               {},
               [byCard](db::CallContext& c) { posGroupBalance(c, "", byCard, true); }});
    // GET_GRPOS_SRV_BLNS(P_ID_CLIENT, P_WHO, P_ID_GROUP, P_DATE_OF_START, P_DATE_OF_END,
    // P_SEPARATE_ZQK_TRN, DATASET): the client's servicing at the points of sale of the group
    // (0 every one) summed by service, by its id: ID_SERVICE, SERVICE, AMOUNT, BEFORE_SUMPRICE,
    // DISCOUNT, AFTER_SUMPRICE. GET_CRD_GRPOS_SRV_BLNS: the same for one card, P_GRAPH_NUM (its
    // printed number) after P_WHO.
    for (const bool byCard : {false, true}) {
        std::vector<db::ParamDef> params = {in("P_ID_CLIENT", kFloat), in("P_WHO", kFloat)};
        if (byCard) params.push_back(in("P_GRAPH_NUM", kText));
        for (const db::ParamDef& p :
             {in("P_ID_GROUP", kFloat), in("P_DATE_OF_START", kDate), in("P_DATE_OF_END", kDate),
              in("P_SEPARATE_ZQK_TRN", kFloat), out("DATASET", kCursor)})
            params.push_back(p);
        r.add({P,
               byCard ? "GET_CRD_GRPOS_SRV_BLNS" : "GET_GRPOS_SRV_BLNS",
               params,
               {},
               [byCard](db::CallContext& c) { posGroupServiceTotals(c, byCard); }});
    }

    // GET_CLNT_POS_CURNC_SRV_BLNC(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, DATASET): the
    // client's servicing summed by card, point of sale, purse and service, in that order:
    // GRAPH_NUM, ID_POS, POS_NAME, ID_CURRENCY (the purse), CURRENCY_NAME (its service's name),
    // ID_SERVICE, SERVICE_NAME, AMOUNT, BEFORE_SUMPRICE, DISCOUNT, AFTER_SUMPRICE.
    std::vector<db::ParamDef> currency = clientPeriodParams();
    currency.push_back(out("DATASET", kCursor));
    r.add({P, "GET_CLNT_POS_CURNC_SRV_BLNC", currency, {}, [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       std::string("SELECT C.GRAFNUM AS GRAPH_NUM, ") + kPosKey +
                           " AS ID_POS, P.NAME AS POS_NAME,\n"
                           "       T.ID_CURRENCY, CS.NAME AS CURRENCY_NAME, T.ID_SERVICE,\n"
                           "       S.NAME AS SERVICE_NAME, SUM(T.AMOUNT) AS AMOUNT,\n"
                           "       SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE,\n"
                           "       SUM(T.DISCONT) AS DISCOUNT, SUM(T.AFTER_SUMPRICE) AS "
                           "AFTER_SUMPRICE\n" +
                           kServicingRows +
                           "  JOIN SERVICE CS ON CS.ID = T.ID_CURRENCY\n"
                           " WHERE " +
                           kServicing +
                           " GROUP BY C.GRAFNUM, T.ID_EMITENT, T.ID_POS, P.NAME, T.ID_CURRENCY, "
                           "CS.NAME, T.ID_SERVICE, S.NAME\n"
                           " ORDER BY C.GRAFNUM, T.ID_EMITENT, T.ID_POS, T.ID_CURRENCY, "
                           "T.ID_SERVICE",
                       clientPeriod(c)));
           }});

    // GET_CLIENT_TRN(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_SEPARATE_FIX_PRICE,
    // P_CURRENT_CL_CARD, P_SEPARATE_ZQK_TRN, P_PRICE_TERM, P_ONLINE_TRN_TYPE, DATASET): the
    // client's servicing one transaction a row, by date (then id): DATEOF, CARDGRAFNUM,
    // CARD_OWNER, POS_FULL_NAME, TERMINAL, POS_ADDRESS, ID_SERVICE, SERVICE_NAME, OPERATION (its
    // short name), AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, AFTER_PRICE, AFTER_DISCOUNT (the
    // discount), AFTER_SUMPRICE, SEL (1 when the quantity is money: the service is money, 1).
    std::vector<db::ParamDef> trn = clientPeriodParams();
    for (const char* flag : {"P_SEPARATE_FIX_PRICE", "P_CURRENT_CL_CARD", "P_SEPARATE_ZQK_TRN",
                             "P_PRICE_TERM", "P_ONLINE_TRN_TYPE"})
        trn.push_back(in(flag, kFloat));
    trn.push_back(out("DATASET", kCursor));
    r.add({P, "GET_CLIENT_TRN", trn, {}, [](db::CallContext& c) {
               c.outCursor("DATASET", servicingTransactions(c, {}, " ORDER BY T.DATEOF, T.ID"));
           }});

    // COMMON_REPORTS_PACK.GET_CLIENT_TRN(the parameters of BALANCEPACK.GET_CLIENT_TRN and
    // P_CREATE_BY_GENERATOR, DATASET): the same transactions by date (then id), only of the
    // services of the session's list REP_POS_SRVS_LIST (every service when the list is empty);
    // P_CREATE_BY_GENERATOR 1 only the transactions the generator made (TRN.BY_GENERATOR 1).
    // Besides the columns of BALANCEPACK.GET_CLIENT_TRN: CURRENCY_NAME (the purse's service),
    // POS_PRICE_IN_CURRENCY, POS_SUM_IN_CURRENCY (price and sum in the point of sale's own
    // currency, null when it has none) and POS_CURRENCY (that currency's short name).
    // GET_CLIENT_CARD_TRN: the same by card, service name and date.
    std::vector<db::ParamDef> reportTrn = trn;
    reportTrn.insert(reportTrn.end() - 1, in("P_CREATE_BY_GENERATOR", kFloat));
    r.add({"COMMON_REPORTS_PACK", "GET_CLIENT_TRN", reportTrn, {}, [](db::CallContext& c) {
               c.outCursor("DATASET", servicingTransactions(c, reportTrnExtras(c),
                                                            " ORDER BY T.DATEOF, T.ID"));
           }});
    r.add({"COMMON_REPORTS_PACK", "GET_CLIENT_CARD_TRN", reportTrn, {}, [](db::CallContext& c) {
               c.outCursor("DATASET",
                           servicingTransactions(c, reportTrnExtras(c),
                                                 " ORDER BY C.GRAFNUM, 8, T.DATEOF, T.ID"));
           }});

    // GET_CLIENT_CARD_TRN_3(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_GROUP_BY_CONTRACT,
    // P_SORT_BY_POS, P_ONLINE_TRN_TYPE, DATASET): the client's servicing one transaction a row
    // (goods transactions left out), by card, service id and date; P_GROUP_BY_CONTRACT 1 by the
    // issuer's contract first, P_SORT_BY_POS 1 by point of sale before the date. Columns DATEOF,
    // CARDGRAFNUM, SCHEMA_NAME (the transaction's servicing scheme), POS_FULL_NAME, TERMINAL,
    // POS_ADDRESS, ID_SERVICE, SERVICE_NAME, OPERATION, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE,
    // AFTER_PRICE, AFTER_DISCOUNT, AFTER_SUMPRICE, each price and sum also as ..._PERES: its
    // recalculated part, the figure when the transaction was paid from a purse in a service's
    // own unit (recalculated into money at its price), 0 when paid from the money purse (1);
    // CARD_OWNER, OC_CONTRACT (TRN.OC_CONTRACT, "Без договора" without one) and SEL.
    std::vector<db::ParamDef> trn3 = clientPeriodParams();
    for (const char* flag : {"P_GROUP_BY_CONTRACT", "P_SORT_BY_POS", "P_ONLINE_TRN_TYPE"})
        trn3.push_back(in(flag, kFloat));
    trn3.push_back(out("DATASET", kCursor));
    r.add({P, "GET_CLIENT_CARD_TRN_3", trn3, {}, [](db::CallContext& c) {
               std::string where = std::string(kServicing) + "   AND T.IS_ZQK = 0\n";
               const std::int64_t online = intOr(c, "P_ONLINE_TRN_TYPE", -1);
               if (online == 1) where += "   AND T.IS_CONFIRMED = 1\n";
               if (online == 2) where += "   AND T.IS_ONLINE = 1 AND T.IS_CONFIRMED = 0\n";
               std::string order = " ORDER BY ";
               if (intOr(c, "P_GROUP_BY_CONTRACT", 0) == 1)
                   order += "COALESCE(T.OC_CONTRACT, 'Без договора'), ";
               order += "C.GRAFNUM, T.ID_SERVICE, ";
               if (intOr(c, "P_SORT_BY_POS", 0) == 1) order += "P.NAME, ";
               order += "T.DATEOF, T.ID";
               auto peres = [](const char* column) {
                   return std::string("CASE WHEN T.ID_CURRENCY <> 1 THEN T.") + column +
                          " ELSE 0 END AS " + column + "_PERES";
               };
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       "SELECT T.DATEOF, C.GRAFNUM AS CARDGRAFNUM, SC.NAME AS SCHEMA_NAME,\n"
                       "       P.NAME AS POS_FULL_NAME, T.NUM_TERMINAL AS TERMINAL,\n"
                       "       P.ADDRESS AS POS_ADDRESS, T.ID_SERVICE, S.NAME AS SERVICE_NAME,\n"
                       "       O.SHORT_NAME AS OPERATION, T.AMOUNT, T.BEFORE_PRICE, " +
                           peres("BEFORE_PRICE") + ",\n       T.BEFORE_SUMPRICE, " +
                           peres("BEFORE_SUMPRICE") + ",\n       T.AFTER_PRICE, " +
                           peres("AFTER_PRICE") +
                           ",\n       T.DISCONT AS AFTER_DISCOUNT, T.AFTER_SUMPRICE, " +
                           peres("AFTER_SUMPRICE") +
                           ",\n       C.OWNER AS CARD_OWNER,\n"
                           "       COALESCE(T.OC_CONTRACT, 'Без договора') AS OC_CONTRACT,\n"
                           "       CASE WHEN T.ID_SERVICE = 1 THEN 1 ELSE 0 END AS SEL\n" +
                           kServicingRows +
                           "  LEFT JOIN SCHEME SC ON SC.ID = T.ID_SCHEME\n"
                           "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
                           " WHERE " +
                           where + order,
                       clientPeriod(c)));
           }});

    // GET_CLIENT_SERVICE(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_CURRENT_CL_CARD,
    // P_SEPARATE_ZQK_TRN) -> cursor: the services of the client's servicing in the period (flags
    // as above), ID_SERVICE and NAME_SERVICE, by name: the order that fixes a report's columns.
    std::vector<db::ParamDef> services = clientPeriodParams();
    services.push_back(in("P_CURRENT_CL_CARD", kFloat));
    services.push_back(in("P_SEPARATE_ZQK_TRN", kFloat));
    r.add({P, "GET_CLIENT_SERVICE", services, kCursor, [](db::CallContext& c) {
               std::string where = std::string(kServicing) + goodsCondition(c);
               if (intOr(c, "P_CURRENT_CL_CARD", 0) == 1)
                   where += "   AND C.ID_CLIENT = T.ID_CLIENT AND C.WHO = T.WHO\n";
               c.resultCursor(
                   c.session().fetch("SELECT DISTINCT T.ID_SERVICE, S.NAME AS NAME_SERVICE\n" +
                                         std::string(kServicingRows) + " WHERE " + where +
                                         " ORDER BY S.NAME, T.ID_SERVICE",
                                     clientPeriod(c)));
           }});

    // GET_MERGE(P_DATE_OF_START, P_DATE_OF_END, P_ID_CLIENT, P_WHO, P_CLIENT_ID_IMP out,
    // P_DATASET out): the client's servicing of the period summed by service (goods transactions
    // included), by service id: SERVICE_ID, AMOUNT (the quantity), SUMMA (the sum paid);
    // P_CLIENT_ID_IMP the client's number in the system it was imported from (CLIENT.IMPORT_ID
    // when it is a number, else null).
    r.add({P,
           "GET_MERGE",
           {in("P_DATE_OF_START", kDate), in("P_DATE_OF_END", kDate), in("P_ID_CLIENT", kFloat),
            in("P_WHO", kFloat), out("P_CLIENT_ID_IMP", kFloat), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const db::Binds b{{"C", requireInt(c, "P_ID_CLIENT")},
                                 {"W", requireInt(c, "P_WHO")},
                                 {"FROM", c.in("P_DATE_OF_START")},
                                 {"TO", c.in("P_DATE_OF_END")}};
               const core::Variant imported = c.session().scalar(
                   "SELECT IMPORT_ID FROM CLIENT WHERE ID = :C AND WHO = :W", {b[0], b[1]});
               core::Variant number;
               if (!imported.isNull()) {
                   const std::string text = core::trim(imported.toString());
                   if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
                       number = core::Variant(std::stod(text));
               }
               c.out("P_CLIENT_ID_IMP", number);
               c.outCursor("P_DATASET", c.session().fetch(
                                            "SELECT T.ID_SERVICE AS SERVICE_ID,\n"
                                            "       CAST(SUM(T.AMOUNT) AS FLOAT) AS AMOUNT,\n"
                                            "       CAST(SUM(T.AFTER_SUMPRICE) AS FLOAT) AS SUMMA\n"
                                            "  FROM TRN T\n"
                                            " WHERE " +
                                                std::string(kServicing) +
                                                " GROUP BY T.ID_SERVICE ORDER BY T.ID_SERVICE",
                                            b));
           }});

    // GET_CLIENT_CARD_TRN_POS(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, PDATASET out): the
    // client's servicing one transaction a row (goods transactions included) with the point of
    // sale that served it, by card and date: DATE_OF, CARDGRAFNUM, CARD_OWNER, EMT_NAME (the point
    // of sale's issuer), POS_NUMBER (ID_EMITENT * 100000 + ID_POS), POS_ADDRESS, ID_SERVICE,
    // SERVICE_NAME, AMOUNT, AFTER_PRICE, AFTER_DISCOUNT (the discount), AFTER_SUMPRICE,
    // POS_FULL_NAME.
    std::vector<db::ParamDef> trnPos = clientPeriodParams();
    trnPos.push_back(out("PDATASET", kCursor));
    r.add({P, "GET_CLIENT_CARD_TRN_POS", trnPos, {}, [](db::CallContext& c) {
               db::RowSet rows = c.session().fetch(
                   "SELECT T.DATEOF AS DATE_OF, CAST(C.GRAFNUM AS VARCHAR(40)) AS CARDGRAFNUM,\n"
                   "       C.OWNER AS CARD_OWNER, E.NAME AS EMT_NAME,\n"
                   "       CAST(" +
                       std::string(kPosKey) +
                       " AS FLOAT) AS POS_NUMBER, P.ADDRESS AS POS_ADDRESS,\n"
                       "       T.ID_SERVICE, S.NAME AS SERVICE_NAME, CAST(T.AMOUNT AS FLOAT) AS "
                       "AMOUNT,\n"
                       "       CAST(T.AFTER_PRICE AS FLOAT) AS AFTER_PRICE,\n"
                       "       CAST(T.DISCONT AS FLOAT) AS AFTER_DISCOUNT,\n"
                       "       CAST(T.AFTER_SUMPRICE AS FLOAT) AS AFTER_SUMPRICE,\n"
                       "       P.NAME AS POS_FULL_NAME\n" +
                       kServicingRows +
                       "  LEFT JOIN ISSUER E ON E.ID = T.ID_EMITENT\n"
                       " WHERE " +
                       kServicing + " ORDER BY C.GRAFNUM, T.DATEOF, T.ID",
                   clientPeriod(c));
               const int date = rows.columnIndex("DATE_OF");
               for (db::Row& row : rows.rows())
                   if (!row[std::size_t(date)].isNull())
                       row[std::size_t(date)] = core::Variant(row[std::size_t(date)].toDateTime());
               c.outCursor("PDATASET", std::move(rows));
           }});

    // GET_CLIENT_POS_BALANSE(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_SEPARATE_ZQK_TRN) ->
    // cursor: the client's servicing summed by point of sale and service, by the point of sale's
    // number and the service's id: ID_POS, POS_NAME, POS_ADDRESS, ID_SERVICE, SERVICE (its name),
    // AMOUNT, BEFORE_SUMPRICE (at the point of sale's prices), DISCONT, AFTER_SUMPRICE.
    // GET_CLIENT_CARD_POS_BALANSE: the same by card first (GRAF_NUM, the printed number).
    // GET_CLIENT_POS_PRICE_BALANCE and GET_CLIENT_CARD_POS_PRICE_BLC: the same (by card) split by
    // price besides: PRICE the point of sale's price (TRN.BEFORE_PRICE, before the client's
    // discount), BEFORE_PRICE the client's price (TRN.AFTER_PRICE), ordered after the service.
    for (const bool byCard : {false, true})
        for (const bool byPrice : {false, true}) {
            std::vector<db::ParamDef> params = clientPeriodParams();
            params.push_back(in("P_SEPARATE_ZQK_TRN", kFloat));
            const char* name =
                byCard ? (byPrice ? "GET_CLIENT_CARD_POS_PRICE_BLC" : "GET_CLIENT_CARD_POS_BALANSE")
                       : (byPrice ? "GET_CLIENT_POS_PRICE_BALANCE" : "GET_CLIENT_POS_BALANSE");
            r.add({P, name, params, kCursor, [byCard, byPrice](db::CallContext& c) {
                       const std::string card = byCard ? "C.GRAFNUM" : "";
                       const std::string price = byPrice ? "T.BEFORE_PRICE, T.AFTER_PRICE" : "";
                       auto with = [](const std::string& keys) {
                           return keys.empty() ? std::string() : keys + ", ";
                       };
                       auto after = [](const std::string& keys) {
                           return keys.empty() ? std::string() : ", " + keys;
                       };
                       c.resultCursor(c.session().fetch(
                           "SELECT " + with(byCard ? "C.GRAFNUM AS GRAF_NUM" : "") + kPosKey +
                               " AS ID_POS, P.NAME AS POS_NAME,\n"
                               "       P.ADDRESS AS POS_ADDRESS, T.ID_SERVICE, S.NAME AS SERVICE" +
                               after(byPrice
                                         ? "T.BEFORE_PRICE AS PRICE, T.AFTER_PRICE AS BEFORE_PRICE"
                                         : "") +
                               ",\n       SUM(T.AMOUNT) AS AMOUNT, SUM(T.BEFORE_SUMPRICE) AS "
                               "BEFORE_SUMPRICE,\n"
                               "       SUM(T.DISCONT) AS DISCONT, SUM(T.AFTER_SUMPRICE) AS "
                               "AFTER_SUMPRICE\n" +
                               kServicingRows + " WHERE " + kServicing + goodsCondition(c) +
                               " GROUP BY " + with(card) +
                               "T.ID_EMITENT, T.ID_POS, P.NAME, P.ADDRESS, T.ID_SERVICE, S.NAME" +
                               after(price) + "\n ORDER BY " + with(card) +
                               "T.ID_EMITENT, T.ID_POS, T.ID_SERVICE" + after(price),
                           clientPeriod(c)));
                   }});
        }

    // GET_CLIENT_POS_BALANSE_2(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND) -> cursor: the
    // client's servicing summed by point of sale and service (goods transactions included), by
    // the point of sale's name and the service: POS_NAME, ID_SERVICE, AMOUNT, AFTER_SUMPRICE.
    r.add({P, "GET_CLIENT_POS_BALANSE_2", clientPeriodParams(), kCursor, [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT P.NAME AS POS_NAME, T.ID_SERVICE, SUM(T.AMOUNT) AS AMOUNT,\n"
                   "       SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE\n" +
                       std::string(kServicingRows) + " WHERE " + kServicing + " GROUP BY " +
                       kPosKey + ", P.NAME, T.ID_SERVICE\n ORDER BY P.NAME, " + kPosKey +
                       ", T.ID_SERVICE",
                   clientPeriod(c)));
           }});

    // The terminal shift (work line) of a transaction: its SHIFT by SHIFT_GUID; ID_WORKLINE the
    // shift's id (0 for a transaction outside every shift), WORK_NAME "Смена №<id>" ("Без смены").
    // GET_CLIENT_POS_WORKLINE(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, DATASET): the client's
    // servicing summed by point of sale, shift and service, in that order: ID_WORKLINE,
    // WORK_NAME, TERMINAL, ID_POS, POS_NAME, ID_SERVICE, SERVICE (its name), AMOUNT,
    // BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE.
    std::vector<db::ParamDef> worklines = clientPeriodParams();
    worklines.push_back(out("DATASET", kCursor));
    r.add({P, "GET_CLIENT_POS_WORKLINE", worklines, {}, [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       std::string("SELECT ") + kWorkLine + ", T.NUM_TERMINAL AS TERMINAL, " +
                           kPosKey +
                           " AS ID_POS, P.NAME AS POS_NAME,\n"
                           "       T.ID_SERVICE, S.NAME AS SERVICE, SUM(T.AMOUNT) AS AMOUNT,\n"
                           "       SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE,\n"
                           "       SUM(T.DISCONT) AS DISCONT, SUM(T.AFTER_SUMPRICE) AS "
                           "AFTER_SUMPRICE\n" +
                           kServicingRows + kShiftJoin + " WHERE " + kServicing +
                           " GROUP BY T.ID_EMITENT, T.ID_POS, P.NAME, SH.ID, T.NUM_TERMINAL, "
                           "T.ID_SERVICE, S.NAME\n"
                           " ORDER BY T.ID_EMITENT, T.ID_POS, COALESCE(SH.ID, 0), "
                           "T.NUM_TERMINAL, T.ID_SERVICE",
                       clientPeriod(c)));
           }});
    // GET_CLIENT_TRN_WORKLINE(the same): the client's servicing one transaction a row, by point of
    // sale, shift and date: DATEOF, CARDGRAFNUM, POS_FULL_NAME, SERVICE_NAME, OPERATION,
    // AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, AFTER_PRICE, AFTER_DISCOUNT, AFTER_SUMPRICE,
    // WORK_NAME, ID_WORKLINE, TERMINAL, ID_SERVICE.
    r.add({P, "GET_CLIENT_TRN_WORKLINE", worklines, {}, [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       std::string(
                           "SELECT T.DATEOF, C.GRAFNUM AS CARDGRAFNUM, P.NAME AS POS_FULL_NAME,\n"
                           "       S.NAME AS SERVICE_NAME, O.SHORT_NAME AS OPERATION, T.AMOUNT,\n"
                           "       T.BEFORE_PRICE, T.BEFORE_SUMPRICE, T.AFTER_PRICE,\n"
                           "       T.DISCONT AS AFTER_DISCOUNT, T.AFTER_SUMPRICE, ") +
                           kWorkLine + ",\n       T.NUM_TERMINAL AS TERMINAL, T.ID_SERVICE\n" +
                           kServicingRows + kShiftJoin +
                           "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
                           " WHERE " +
                           kServicing + " ORDER BY P.NAME, COALESCE(SH.ID, 0), T.DATEOF, T.ID",
                       clientPeriod(c)));
           }});

    // GET_CLIENT_TRN_WORKLINE_2(P_CLIENT_ID, P_WHO, P_BEGIN_DATE, P_END_DATE, P_EMITENT,
    // P_TERMINAL, P_ID_SERVICE, DATASET): the client's servicing at one terminal (the issuer's
    // terminal number), one transaction a row, by service, shift and date: DATEOF, CARDGRAFNUM,
    // SERVICE_NAME, OPERATION (the operation's short name), AMOUNT, AFTER_PRICE, AFTER_SUMPRICE,
    // WORK_NAME, ID_WORKLINE, TERMINAL, ID_SERVICE. P_ID_SERVICE null: every service; the session
    // list REP_POS_TRN_WRL_SRV_CRD, when it holds card numbers, keeps only those cards.
    r.add({P,
           "GET_CLIENT_TRN_WORKLINE_2",
           {in("P_CLIENT_ID", kFloat), in("P_WHO", kFloat), in("P_BEGIN_DATE", kDate),
            in("P_END_DATE", kDate), in("P_EMITENT", kFloat), in("P_TERMINAL", kFloat),
            in("P_ID_SERVICE", kFloat), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               for (const char* name : {"P_BEGIN_DATE", "P_END_DATE"})
                   if (c.in(name).isNull())
                       raiseApplicationError(c.session(), 20001, std::string(name) + " is null");
               db::Binds b{{"C", requireInt(c, "P_CLIENT_ID")}, {"W", requireInt(c, "P_WHO")},
                           {"FROM", c.in("P_BEGIN_DATE")},      {"TO", c.in("P_END_DATE")},
                           {"E", requireInt(c, "P_EMITENT")},   {"N", requireInt(c, "P_TERMINAL")},
                           {"S", currentSessionId(c.session())}};
               std::string where = std::string(kServicing) +
                                   "   AND T.ID_EMITENT = :E AND T.NUM_TERMINAL = :N\n"
                                   "   AND (NOT EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE "
                                   "L.SESSION_ID = :S\n"
                                   "          AND L.TYPE_ID = 'REP_POS_TRN_WRL_SRV_CRD')\n"
                                   "        OR EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE "
                                   "L.SESSION_ID = :S\n"
                                   "          AND L.TYPE_ID = 'REP_POS_TRN_WRL_SRV_CRD'\n"
                                   "          AND L.ID = C.GRAFNUM))\n";
               if (!c.in("P_ID_SERVICE").isNull()) {
                   where += "   AND T.ID_SERVICE = :SRV\n";
                   b.emplace_back("SRV", requireInt(c, "P_ID_SERVICE"));
               }
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       std::string("SELECT T.DATEOF, C.GRAFNUM AS CARDGRAFNUM, S.NAME AS "
                                   "SERVICE_NAME,\n"
                                   "       O.SHORT_NAME AS OPERATION, T.AMOUNT, T.AFTER_PRICE,\n"
                                   "       T.AFTER_SUMPRICE, ") +
                           kWorkLine + ",\n       T.NUM_TERMINAL AS TERMINAL, T.ID_SERVICE\n" +
                           kServicingRows + kShiftJoin +
                           "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
                           " WHERE " +
                           where + " ORDER BY T.ID_SERVICE, COALESCE(SH.ID, 0), T.DATEOF, T.ID",
                       b));
           }});

    // GET_INVOICE_TRN(P_ID_CLIENT, P_WHO, P_DATE_OF_START, P_DATE_OF_END, P_INVOICE_TRN,
    // P_SEPARATE_FIX_PRICE, out P_INVOICE_TRN_CUR): the client's servicing one transaction a row,
    // by date, with the VAT invoice that covers it (TRN.ID_FACTURA, the invoice SALEBOOK_ITEM):
    // P_INVOICE_TRN 0 only the transactions in an invoice, 1 (the default) only the others, 2
    // all. Columns INVOICE_NUM (prefix, number, suffix; null without an invoice), INVOICE_DATE,
    // DATEOF, CARD_GRAPH_NUM, POS_FULL_NAME, ID_CURRENCY (the purse), CURRENCY_NAME, ID_SERVICE,
    // SERVICE_NAME, OPERATION_NAME (the operation's long name), AMOUNT, BEFORE_PRICE,
    // BEFORE_SUMPRICE, AFTER_PRICE, AFTER_DISCOUNT, AFTER_SUMPRICE.
    r.add(
        {P,
         "GET_INVOICE_TRN",
         {in("P_ID_CLIENT", kFloat), in("P_WHO", kFloat), in("P_DATE_OF_START", kDate),
          in("P_DATE_OF_END", kDate), in("P_INVOICE_TRN", kFloat),
          in("P_SEPARATE_FIX_PRICE", kFloat), out("P_INVOICE_TRN_CUR", kCursor)},
         {},
         [](db::CallContext& c) {
             for (const char* name : {"P_DATE_OF_START", "P_DATE_OF_END"})
                 if (c.in(name).isNull())
                     raiseApplicationError(c.session(), 20001, std::string(name) + " is null");
             const std::int64_t kind = intOr(c, "P_INVOICE_TRN", 1);
             const std::string invoiced = kind == 0   ? "   AND T.ID_FACTURA IS NOT NULL\n"
                                          : kind == 1 ? "   AND T.ID_FACTURA IS NULL\n"
                                                      : "";
             c.outCursor(
                 "P_INVOICE_TRN_CUR",
                 c.session().fetch(
                     "SELECT CASE WHEN F.ID IS NULL THEN NULL ELSE COALESCE(F.NUM_PREFIX, '') ||\n"
                     "       CAST(F.FACTNUM AS VARCHAR(20)) || COALESCE(F.NUM_SUFFIX, '') END\n"
                     "         AS INVOICE_NUM,\n"
                     "       F.DATE_FACTURA AS INVOICE_DATE, T.DATEOF, C.GRAFNUM AS "
                     "CARD_GRAPH_NUM,\n"
                     "       P.NAME AS POS_FULL_NAME, T.ID_CURRENCY, CS.NAME AS CURRENCY_NAME,\n"
                     "       T.ID_SERVICE, S.NAME AS SERVICE_NAME, O.LONG_NAME AS "
                     "OPERATION_NAME,\n"
                     "       T.AMOUNT, T.BEFORE_PRICE, T.BEFORE_SUMPRICE, T.AFTER_PRICE,\n"
                     "       T.DISCONT AS AFTER_DISCOUNT, T.AFTER_SUMPRICE\n" +
                         std::string(kServicingRows) +
                         "  JOIN SERVICE CS ON CS.ID = T.ID_CURRENCY\n"
                         "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
                         "  LEFT JOIN SALEBOOK_ITEM F ON F.ID = T.ID_FACTURA\n"
                         " WHERE " +
                         kServicing + invoiced + " ORDER BY T.DATEOF, T.ID",
                     {{"C", requireInt(c, "P_ID_CLIENT")},
                      {"W", requireInt(c, "P_WHO")},
                      {"FROM", c.in("P_DATE_OF_START")},
                      {"TO", c.in("P_DATE_OF_END")}}));
         }});

    // COMMON_REPORTS_PACK.GET_POS_CLIENT_BALANCE(P_CLIENT_ID, P_WHO, PDATEOFSTART, PDATEOFEND,
    // out RESULT): the client's servicing by service (ID_SERVICE, SERVICE_NAME) at the points of
    // sale of the session's list REP_COM_CLNT_TURN_POS (issuer, point of sale) and paid from the
    // purses of its list REP_COM_CLNT_TURN_SRV; an empty list means every one. Direct settlement
    // (AMOUNT_L, SUMPRICE_L) is what was paid from the money purse (1); recalculation (AMOUNT,
    // SUMPRICE) what was paid from a purse in a service's own unit, recalculated at its price.
    // Sums are those paid (after the discount).
    r.add({"COMMON_REPORTS_PACK",
           "GET_POS_CLIENT_BALANCE",
           {in("P_CLIENT_ID", kFloat), in("P_WHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), out("RESULT", kCursor)},
           {},
           [](db::CallContext& c) {
               for (const char* name : {"PDATEOFSTART", "PDATEOFEND"})
                   if (c.in(name).isNull())
                       raiseApplicationError(c.session(), 20001, std::string(name) + " is null");
               c.outCursor(
                   "RESULT",
                   c.session().fetch(
                       "SELECT T.ID_SERVICE, S.NAME AS SERVICE_NAME,\n"
                       "       SUM(CASE WHEN T.ID_CURRENCY <> 1 THEN T.AMOUNT ELSE 0 END) AS "
                       "AMOUNT,\n"
                       "       SUM(CASE WHEN T.ID_CURRENCY <> 1 THEN T.AFTER_SUMPRICE ELSE 0 END) "
                       "AS SUMPRICE,\n"
                       "       SUM(CASE WHEN T.ID_CURRENCY = 1 THEN T.AMOUNT ELSE 0 END) AS "
                       "AMOUNT_L,\n"
                       "       SUM(CASE WHEN T.ID_CURRENCY = 1 THEN T.AFTER_SUMPRICE ELSE 0 END) "
                       "AS SUMPRICE_L\n"
                       "  FROM TRN T\n"
                       "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                       " WHERE " +
                           std::string(kServicing) +
                           "   AND (NOT EXISTS (SELECT 1 FROM X$TEMP_SECONDARY_ID L WHERE "
                           "L.SESSION_ID = :S\n"
                           "          AND L.TYPE_ID = 'REP_COM_CLNT_TURN_POS')\n"
                           "        OR EXISTS (SELECT 1 FROM X$TEMP_SECONDARY_ID L WHERE "
                           "L.SESSION_ID = :S\n"
                           "          AND L.TYPE_ID = 'REP_COM_CLNT_TURN_POS' AND L.ID = "
                           "T.ID_EMITENT\n"
                           "          AND L.SECONDARY_ID = T.ID_POS))\n"
                           "   AND (NOT EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = "
                           ":S\n"
                           "          AND L.TYPE_ID = 'REP_COM_CLNT_TURN_SRV')\n"
                           "        OR EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = :S\n"
                           "          AND L.TYPE_ID = 'REP_COM_CLNT_TURN_SRV' AND L.ID = "
                           "T.ID_CURRENCY))\n"
                           " GROUP BY T.ID_SERVICE, S.NAME ORDER BY T.ID_SERVICE",
                       {{"C", requireInt(c, "P_CLIENT_ID")},
                        {"W", requireInt(c, "P_WHO")},
                        {"FROM", c.in("PDATEOFSTART")},
                        {"TO", c.in("PDATEOFEND")},
                        {"S", currentSessionId(c.session())}}));
           }});
}

}  // namespace schema::packages
