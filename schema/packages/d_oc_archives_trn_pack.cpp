// D_OC_ARCHIVES_TRN_PACK: the archived transactions (TRN_ARCHIVE, the older periods moved out of
// TRN) as the archive reports read them. Every routine takes the client (PID_CLIENT, PWHO: 1
// firm, 0 private person) and a closed period P_DATE_OF_START .. P_DATE_OF_END (both ends
// included, by DATEOF).
//
// Balances count as schema/engine/Balance.h says, the sales taken from the archive: a card's
// purse in a service is its sales of that purse; a client's balance adds the account's
// movements as they stand.

#include "schema/core/Routines.h"
#include "schema/engine/Balance.h"
#include "schema/packages/Packages.h"

#include <string>

namespace schema::packages {

namespace {

const std::string kArchivesTrnPack = "D_OC_ARCHIVES_TRN_PACK";

std::vector<db::ParamDef> archiveClientPeriodParams() {
    return {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("P_DATE_OF_START", kDate),
            in("P_DATE_OF_END", kDate)};
}

db::Binds archiveClientBinds(db::CallContext& c) {
    return {{"C", requireInt(c, "PID_CLIENT")},
            {"W", requireInt(c, "PWHO")},
            {"D1", c.in("P_DATE_OF_START")},
            {"D2", c.in("P_DATE_OF_END")}};
}

engine::ClientBalance archivedBalance(db::CallContext& c) {
    return engine::clientBalance(c.session(), requireInt(c, "PID_CLIENT"),
                                 int(requireInt(c, "PWHO")), requireInt(c, "PSERVICE"),
                                 requireDate(c, "P_DATE_OF_START"), requireDate(c, "P_DATE_OF_END"),
                                 engine::Transactions::Archive);
}

// The archived card transactions of the client with what the card reports show of each.
const char* const kArchivedCardTrn =
    "SELECT T.ID, T.DATEOF, K.ID AS ID_CARD, K.GRAFNUM AS GRAF_NUM, K.OWNER,\n"
    "       T.ID_CURRENCY, CU.NAME AS CURRENCY, T.ID_SCHEME, SC.NAME AS SCHEME,\n"
    "       '[' || CAST(T.ID_EMITENT AS VARCHAR(10)) || ', ' || CAST(T.ID_FILIAL AS VARCHAR(10))\n"
    "           || ', ' || CAST(T.ID_POS AS VARCHAR(10)) || '] ' || P.NAME AS POS_FULL_NAME,\n"
    "       P.ADDRESS AS POS_ADDRESS, T.ID_OPERATION, O.SHORT_NAME AS OPERATION,\n"
    "       T.ID_SERVICE, S.NAME AS SERVICE, T.AMOUNT, T.AFTER_PRICE AS PRICE,\n"
    "       T.BEFORE_PRICE, T.BEFORE_SUMPRICE, T.DISCONT, T.AFTER_SUMPRICE\n"
    "  FROM TRN_ARCHIVE T\n"
    "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
    "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
    "  JOIN SERVICE CU ON CU.ID = T.ID_CURRENCY\n"
    "  LEFT JOIN SCHEME SC ON SC.ID = T.ID_SCHEME\n"
    "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
    "  LEFT JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL\n"
    "                 AND P.ID_POS = T.ID_POS\n"
    " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF BETWEEN :D1 AND :D2\n";

const char* const kCardBalanceValues[] = {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"};

// A card's purse over the archive of the client up to the period's end, P1 .. P9 as
// GET_CARDBALANCE says; `key` leads the select list, `where` narrows the rows (each ends in a
// separator).
std::string cardBalanceSql(const std::string& key, const std::string& where) {
    // A purse's value: roubles for money, the purse's unit otherwise.
    const std::string v = "CASE WHEN T.ID_CURRENCY = 1 THEN T.AFTER_SUMPRICE ELSE T.AMOUNT END";
    auto sum = [](const char* when, const std::string& what, const char* as) {
        return "COALESCE(SUM(CASE WHEN " + std::string(when) + " THEN " + what +
               " ELSE 0 END), 0) AS " + as;
    };
    return "SELECT " + key + sum("T.DATEOF < :D1 AND T.ID_OPERATION = 1", v, "P1") + ",\n" +
           sum("T.DATEOF >= :D1 AND T.ID_OPERATION = 1", v, "P2") + ",\n" +
           sum("T.DATEOF >= :D1 AND T.ID_OPERATION IN (2, 3)", v, "P3") + ",\n" +
           sum("T.DATEOF >= :D1 AND T.ID_OPERATION IN (11, 24, 25)", v, "P4") + ",\n" +
           sum("T.DATEOF >= :D1", "T.DISCONT", "P5") + ",\n" +
           sum("T.DATEOF >= :D1", "T.BEFORE_SUMPRICE", "P6") + ",\n" +
           sum("T.DATEOF >= :D1", "T.AFTER_SUMPRICE", "P7") + ",\n" +
           sum("T.DATEOF >= :D1", "T.AMOUNT", "P8") + ",\n" + sum("T.DATEOF >= :D1", "1", "P9") +
           "\n  FROM TRN_ARCHIVE T\n WHERE " + where +
           "T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF <= :D2";
}

}  // namespace

void registerDOcArchivesTrnPack(db::RoutineRegistry& r) {
    // GET_CLIENT_TRN(PID_CLIENT, PWHO, P_DATE_OF_START, P_DATE_OF_END, DATASET): the client's
    // archived transactions of the period by service, then date: DATEOF, CARDGRAFNUM,
    // POS_FULL_NAME ("[issuer, branch, POS] name"), POS_ADDRESS, SERVICE_NAME, OPERATION, SCHEME,
    // AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, AFTER_PRICE, AFTER_DISCOUNT (the discount),
    // AFTER_SUMPRICE, CARD_OWNER, ID_SERVICE.
    std::vector<db::ParamDef> trn = archiveClientPeriodParams();
    trn.push_back(out("DATASET", kCursor));
    r.add({kArchivesTrnPack, "GET_CLIENT_TRN", trn, {}, [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       "SELECT X.DATEOF, X.GRAF_NUM AS CARDGRAFNUM, X.POS_FULL_NAME, "
                       "X.POS_ADDRESS,\n"
                       "       X.SERVICE AS SERVICE_NAME, X.OPERATION, X.SCHEME, X.AMOUNT,\n"
                       "       X.BEFORE_PRICE, X.BEFORE_SUMPRICE, X.PRICE AS AFTER_PRICE,\n"
                       "       X.DISCONT AS AFTER_DISCOUNT, X.AFTER_SUMPRICE, X.OWNER AS "
                       "CARD_OWNER,\n"
                       "       X.ID_SERVICE\n"
                       "  FROM (" +
                           std::string(kArchivedCardTrn) +
                           ") X\n"
                           " ORDER BY X.ID_SERVICE, X.DATEOF, X.ID",
                       archiveClientBinds(c)));
           }});
    // GET_CARD_TRN(PID_CLIENT, PWHO, P_DATE_OF_START, P_DATE_OF_END, DATASET): the client's
    // archived transactions of the period by card, purse, scheme and date: ID_CARD, GRAF_NUM,
    // OWNER, ID_CURRENCY and CURRENCY (the purse: a service), ID_SCHEME, SCHEME, DATEOF,
    // POS_FULL_NAME, POS_ADDRESS, ID_OPERATION, OPERATION, ID_SERVICE, SERVICE, AMOUNT, PRICE
    // (after the discount), BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE.
    r.add({kArchivesTrnPack, "GET_CARD_TRN", trn, {}, [](db::CallContext& c) {
               c.outCursor("DATASET", db::RowsQuery{std::string(kArchivedCardTrn) +
                                                        " ORDER BY K.GRAFNUM, T.ID_CURRENCY, "
                                                        "T.ID_SCHEME, T.DATEOF, T.ID",
                                                    archiveClientBinds(c)});
           }});
    // GET_CARD_TRN_TOTALS(PID_CLIENT, PWHO, P_DATE_OF_START, P_DATE_OF_END, DATASET): the rows of
    // GET_CARD_TRN summed by card, purse, scheme, service and operation, in the same order:
    // ID_CARD, GRAF_NUM, OWNER, ID_CURRENCY, CURRENCY, ID_SCHEME, SCHEME, ID_SERVICE, SERVICE,
    // ID_OPERATION, AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE (sums) and ANY_DISCOUNT (1
    // when a transaction of the group has a discount, else 0).
    r.add({kArchivesTrnPack, "GET_CARD_TRN_TOTALS", trn, {}, [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   db::RowsQuery{
                       "SELECT G.ID_CARD, K.GRAFNUM AS GRAF_NUM, K.OWNER, G.ID_CURRENCY,\n"
                       "       CU.NAME AS CURRENCY, G.ID_SCHEME, SC.NAME AS SCHEME, G.ID_SERVICE,\n"
                       "       S.NAME AS SERVICE, G.ID_OPERATION, G.AMOUNT, G.BEFORE_SUMPRICE,\n"
                       "       G.DISCONT, G.AFTER_SUMPRICE, G.ANY_DISCOUNT\n"
                       "  FROM (SELECT T.ID_KARTY AS ID_CARD, T.ID_CURRENCY, T.ID_SCHEME,\n"
                       "               T.ID_SERVICE, T.ID_OPERATION, SUM(T.AMOUNT) AS AMOUNT,\n"
                       "               SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE,\n"
                       "               SUM(T.DISCONT) AS DISCONT,\n"
                       "               SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE,\n"
                       "               MAX(CASE WHEN T.DISCONT <> 0 THEN 1 ELSE 0 END) AS "
                       "ANY_DISCOUNT\n"
                       "          FROM TRN_ARCHIVE T\n"
                       "         WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF BETWEEN :D1 "
                       "AND :D2\n"
                       "         GROUP BY T.ID_KARTY, T.ID_CURRENCY, T.ID_SCHEME, T.ID_SERVICE,\n"
                       "                  T.ID_OPERATION) G\n"
                       "  JOIN CARD K ON K.ID = G.ID_CARD\n"
                       "  JOIN SERVICE S ON S.ID = G.ID_SERVICE\n"
                       "  JOIN SERVICE CU ON CU.ID = G.ID_CURRENCY\n"
                       "  LEFT JOIN SCHEME SC ON SC.ID = G.ID_SCHEME\n"
                       " ORDER BY K.GRAFNUM, G.ID_CURRENCY, G.ID_SCHEME, G.ID_SERVICE, "
                       "G.ID_OPERATION",
                       archiveClientBinds(c)});
           }});
    // GET_OUTTRN_CARD(PID_CLIENT, PWHO, P_DATE_OF_START, P_DATE_OF_END, DATASET): the client's
    // cards' purses (CARD_PURSE) without an archived transaction in the period, by card and
    // purse: ID_CARD, GRAF_NUM, ID_CURRENCY, CURRENCY, ID_SCHEME, SCHEME, OWNER.
    r.add({kArchivesTrnPack, "GET_OUTTRN_CARD", trn, {}, [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       "SELECT K.ID AS ID_CARD, K.GRAFNUM AS GRAF_NUM, CP.ID_PURSE AS "
                       "ID_CURRENCY,\n"
                       "       S.NAME AS CURRENCY, CP.ID_SCHEME, SC.NAME AS SCHEME, K.OWNER\n"
                       "  FROM CARD K\n"
                       "  JOIN CARD_PURSE CP ON CP.ID_KARTY = K.ID\n"
                       "  JOIN SERVICE S ON S.ID = CP.ID_PURSE\n"
                       "  LEFT JOIN SCHEME SC ON SC.ID = CP.ID_SCHEME\n"
                       " WHERE K.ID_CLIENT = :C AND K.WHO = :W\n"
                       "   AND NOT EXISTS (SELECT 1 FROM TRN_ARCHIVE T\n"
                       "                    WHERE T.ID_KARTY = K.ID AND T.ID_CURRENCY = "
                       "CP.ID_PURSE\n"
                       "                      AND T.DATEOF BETWEEN :D1 AND :D2)\n"
                       " ORDER BY K.GRAFNUM, CP.ID_PURSE",
                       archiveClientBinds(c)));
           }});
    // GET_CARDBALANCE(PSERVICE, PID_CARD, PID_CLIENT, PWHO, P_DATE_OF_START, P_DATE_OF_END,
    // PSCHEME, P1 .. P9 out): the card's purse PSERVICE (scheme PSCHEME) over the archive: P1 the
    // sales before the period, P2 the sales of the period, P3 the returns of the period
    // (operations 2 and 3), P4 the purse operations (11, 24, 25), P5 the discount, P6 the sum
    // before the discount, P7 the sum after it, P8 the quantity, P9 the transactions' count.
    // Money (purse 1) in roubles, other purses in their units.
    std::vector<db::ParamDef> card = {in("PSERVICE", kFloat), in("PID_CARD", kFloat)};
    for (const db::ParamDef& p : archiveClientPeriodParams()) card.push_back(p);
    card.push_back(in("PSCHEME", kFloat));
    for (const char* p : kCardBalanceValues) card.push_back(out(p, kFloat));
    r.add({kArchivesTrnPack, "GET_CARDBALANCE", card, {}, [](db::CallContext& c) {
               db::Binds b = archiveClientBinds(c);
               b.emplace_back("K", requireInt(c, "PID_CARD"));
               b.emplace_back("SV", requireInt(c, "PSERVICE"));
               b.emplace_back("SC", intOr(c, "PSCHEME", 1));
               const db::RowSet row = c.session().fetch(
                   cardBalanceSql(
                       "", "T.ID_KARTY = :K AND T.ID_CURRENCY = :SV AND T.ID_SCHEME = :SC AND "),
                   b);
               for (const char* p : kCardBalanceValues) {
                   const core::Variant v = row.size() ? row.value(0, p) : core::Variant();
                   c.out(p, core::Variant(v.isNull() ? 0.0 : v.toDouble()));
               }
           }});
    // GET_CARDBALANCES(PID_CLIENT, PWHO, P_DATE_OF_START, P_DATE_OF_END, DATASET): what
    // GET_CARDBALANCE gives, for every card, purse and scheme of the client with an archived
    // transaction up to the period's end, in one cursor by card, purse and scheme: ID_CARD,
    // ID_CURRENCY, ID_SCHEME, P1 .. P9 (never null).
    r.add({kArchivesTrnPack, "GET_CARDBALANCES", trn, {}, [](db::CallContext& c) {
               c.outCursor("DATASET",
                           db::RowsQuery{cardBalanceSql("T.ID_KARTY AS ID_CARD, T.ID_CURRENCY, "
                                                        "T.ID_SCHEME, ",
                                                        "") +
                                             "\n GROUP BY T.ID_KARTY, T.ID_CURRENCY, T.ID_SCHEME"
                                             "\n ORDER BY T.ID_KARTY, T.ID_CURRENCY, T.ID_SCHEME",
                                         archiveClientBinds(c)});
           }});
    // GET_CLIENTBALANCE_FULL(PID_CLIENT, PWHO, P_DATE_OF_START, P_DATE_OF_END, PSERVICE,
    // P1 .. P7 out, PONLYACCOUNT): the client's balance in the service over the period with the
    // archived sales: P1 opening, P2 top-ups, P3 sales, P4 write-offs, P5 postponed top-ups,
    // P6 closing, P7 compensation; PONLYACCOUNT 1: the account alone.
    std::vector<db::ParamDef> full = archiveClientPeriodParams();
    full.push_back(in("PSERVICE", kFloat));
    for (const char* p : {"P1", "P2", "P3", "P4", "P5", "P6", "P7"}) full.push_back(out(p, kFloat));
    full.push_back(in("PONLYACCOUNT", kFloat));
    r.add({kArchivesTrnPack, "GET_CLIENTBALANCE_FULL", full, {}, [](db::CallContext& c) {
               const engine::ClientBalance b = archivedBalance(c);
               const bool account = intOr(c, "PONLYACCOUNT", 0) == 1;
               c.out("P1", account ? b.accountOpening : b.opening());
               c.out("P2", b.topUps);
               c.out("P3", account ? b.accountSales : b.sales());
               c.out("P4", b.writeOffs);
               c.out("P5", b.postponedTopUps);
               c.out("P6", account ? b.accountClosing() : b.closing());
               c.out("P7", b.compensation);
           }});
    // GET_CLIENTBALANCE_FULL_2(PID_CLIENT, PWHO, P_DATE_OF_START, P_DATE_OF_END, PSERVICE, out
    // ...): the same with the account and the cards apart: P11 / P12 the account's and the cards'
    // opening, P2 top-ups, P22 moved onto the cards, P3 sales, P4 write-offs, P42 moved back from
    // the cards, P5 postponed top-ups, P61 / P62 the account's and the cards' closing, P7
    // compensation, P_CRD_AMOUNT_POSPONED the cards' postponed operations, P_ACC_AMOUNT_SELLING
    // the account's sales.
    std::vector<db::ParamDef> split = archiveClientPeriodParams();
    split.push_back(in("PSERVICE", kFloat));
    for (const char* p : {"P11", "P12", "P2", "P22", "P3", "P4", "P42", "P5", "P61", "P62", "P7",
                          "P_CRD_AMOUNT_POSPONED", "P_ACC_AMOUNT_SELLING"})
        split.push_back(out(p, kFloat));
    r.add({kArchivesTrnPack, "GET_CLIENTBALANCE_FULL_2", split, {}, [](db::CallContext& c) {
               const engine::ClientBalance b = archivedBalance(c);
               c.out("P11", b.accountOpening);
               c.out("P12", b.cardOpening);
               c.out("P2", b.topUps);
               c.out("P22", b.movedOntoCards);
               c.out("P3", b.sales());
               c.out("P4", b.writeOffs);
               c.out("P42", b.movedBackFromCards);
               c.out("P5", b.postponedTopUps);
               c.out("P61", b.accountClosing());
               c.out("P62", b.cardClosing());
               c.out("P7", b.compensation);
               c.out("P_CRD_AMOUNT_POSPONED", b.cardPostponed);
               c.out("P_ACC_AMOUNT_SELLING", b.accountSales);
           }});
}

}  // namespace schema::packages
