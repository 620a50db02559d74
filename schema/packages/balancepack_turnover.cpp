// BALANCEPACK, the turnover routines of the general reports: a client's servicing over a period
// by point of sale, point-of-sale group, purse and service, and its transactions one by one.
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
#include "schema/packages/Packages.h"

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

std::vector<db::ParamDef> clientPeriodParams() {
    return {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate)};
}

// The client's servicing at the points of sale of a group, summed; by card, point of sale and
// service on request. Group 0 ("Все АЗС") is every point of sale.
void posGroupBalance(db::CallContext& c, const char* serviceFlag, bool byCard) {
    db::Binds b = clientPeriod(c);
    const std::int64_t group = requireInt(c, "PID_GROUP");
    b.emplace_back("G", group);
    const bool byPos = intOr(c, "P_POSDETAIL", 0) == 1;
    const bool byService = intOr(c, serviceFlag, 0) == 1;
    std::string keys, order;
    auto key = [&](const std::string& select, const std::string& group) {
        keys += select + ", ";
        order += (order.empty() ? "" : ", ") + group;
    };
    if (byCard) key("C.GRAFNUM AS GRAF_NUM", "C.GRAFNUM");
    if (byPos)
        key("P.NAME AS POS_FULL_NAME, P.ADDRESS AS POS_ADDRESS",
            std::string(kPosKey) + ", P.NAME, P.ADDRESS");
    if (byService) key("T.ID_SERVICE, S.NAME AS SERVICE_NAME", "T.ID_SERVICE, S.NAME");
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
    return {in("PID_CLIENT", kFloat),  in("PWHO", kFloat),
            in("PID_GROUP", kFloat),   in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate),   in(serviceFlag, kFloat),
            in("P_POSDETAIL", kFloat), in("P_SEPARATE_ZQK_TRN", kFloat),
            out("PGROUPNAME", kText),  out("PFIRM_NAME", kText),
            out("PFIRM_INN", kText),   out("PFIRM_OKPO", kText),
            out("PFIRM_ADRES", kText), out("DATASET", kCursor)};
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
               const bool fixedApart = intOr(c, "P_SEPARATE_FIX_PRICE", -1) == 1;
               const bool terminal = intOr(c, "P_PRICE_TERM", 0) == 1;
               const std::int64_t online = intOr(c, "P_ONLINE_TRN_TYPE", -1);
               std::string where = std::string(kServicing) + goodsCondition(c);
               if (intOr(c, "P_CURRENT_CL_CARD", 0) == 1)
                   where += "   AND C.ID_CLIENT = T.ID_CLIENT AND C.WHO = T.WHO\n";
               if (online == 1) where += "   AND T.IS_CONFIRMED = 1\n";
               if (online == 2) where += "   AND T.IS_ONLINE = 1 AND T.IS_CONFIRMED = 0\n";
               const std::string price =
                   terminal ? "COALESCE(T.TERMINAL_PRICE, T.AFTER_PRICE)" : "T.AFTER_PRICE";
               const std::string sum =
                   terminal ? "COALESCE(T.TERMINAL_SUM, T.AFTER_SUMPRICE)" : "T.AFTER_SUMPRICE";
               const std::string name =
                   fixedApart
                       ? "CASE WHEN T.IS_FIXED_PRICE = 1 THEN S.NAME || ' (ФЦ)' ELSE S.NAME END"
                       : "S.NAME";
               c.outCursor("DATASET",
                           c.session().fetch(
                               "SELECT T.DATEOF, C.GRAFNUM AS CARDGRAFNUM, C.OWNER AS CARD_OWNER,\n"
                               "       P.NAME AS POS_FULL_NAME, T.NUM_TERMINAL AS TERMINAL,\n"
                               "       P.ADDRESS AS POS_ADDRESS, T.ID_SERVICE, " +
                                   name +
                                   " AS SERVICE_NAME,\n"
                                   "       O.SHORT_NAME AS OPERATION, T.AMOUNT, T.BEFORE_PRICE,\n"
                                   "       T.BEFORE_SUMPRICE, " +
                                   price + " AS AFTER_PRICE, T.DISCONT AS AFTER_DISCOUNT, " + sum +
                                   " AS AFTER_SUMPRICE,\n"
                                   "       CASE WHEN T.ID_SERVICE = 1 THEN 1 ELSE 0 END AS SEL\n" +
                                   kServicingRows +
                                   "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
                                   " WHERE " +
                                   where + " ORDER BY T.DATEOF, T.ID",
                               clientPeriod(c)));
           }});
}

}  // namespace schema::packages
