// CARD_BALANCE_PACK: the card turnover of the client reports (transactions by card, purse and
// scheme; a card's purse figures P1 .. P10; a client's balance in a purse); BALANCEPACK: the
// card statistics (the card events of a client and its count of purses).
//
// What every routine here shares:
// - the date a transaction counts by: DATEOF, or DATE_PROCESSING when IS_PROCESSING is 1;
// - P_ONLINE_TRN_TYPE: 0 (or null) every transaction, 1 the confirmed ones (IS_CONFIRMED 1),
//   2 only the unconfirmed online ones (IS_ONLINE 1, IS_CONFIRMED 0);
// - P_TYPE_POS: 0 sales on the network's own points of sale (POS_EMITENT_OWN 1), 1 on other
//   networks' (0), 2 (or null) both;
// - P_SEPARATE_ZQK_TRN: goods transactions (IS_ZQK 1) are left out unless it is 1;
// - P_SEPARATE_FIX_PRICE 1: a transaction at a fixed price names its service with " (ФЦ)";
// - P_CALC_VQZ_DISCONT and P_GROUP_BY_CONTRACT are accepted and change nothing here;
// - a purse's value of a transaction: AFTER_SUMPRICE in purse 1 (money), AMOUNT otherwise.

#include "schema/core/Routines.h"
#include "schema/engine/Balance.h"
#include "schema/packages/Packages.h"

#include "db/RowSet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace schema::packages {

namespace {

const char* const P = "CARD_BALANCE_PACK";

// The column a transaction is dated by.
std::string dateColumn(db::CallContext& c) {
    return intOr(c, "IS_PROCESSING", 0) == 1 ? "T.DATE_PROCESSING" : "T.DATEOF";
}

// A purse's value of a transaction (AFTER_SUMPRICE in purse 1, AMOUNT otherwise).
constexpr const char* kPurseValue =
    "CASE WHEN T.ID_CURRENCY = 1 THEN T.AFTER_SUMPRICE ELSE T.AMOUNT END";

// The sum `as` of `what` over the transactions where `when` holds (all of them when it is
// empty); 0 where there is none.
std::string sumWhere(const std::string& when, const std::string& what, const char* as) {
    const std::string added =
        when.empty() ? what : "CASE WHEN " + when + " THEN " + what + " ELSE 0 END";
    return "COALESCE(SUM(" + added + "), 0) AS " + as;
}

// The transactions a card turnover reads: online kind, kind of point of sale, goods.
std::string trnFilter(db::CallContext& c) {
    std::string f = onlineTrnFilter(c);
    const std::int64_t pos = intOr(c, "P_TYPE_POS", 2);
    if (pos == 0) f += " AND T.POS_EMITENT_OWN = 1";
    if (pos == 1) f += " AND T.POS_EMITENT_OWN = 0";
    if (intOr(c, "P_SEPARATE_ZQK_TRN", 0) != 1) f += " AND T.IS_ZQK = 0";
    return f;
}

std::vector<db::ParamDef> trnParams(bool oneCard) {
    std::vector<db::ParamDef> p = {in("IS_PROCESSING", kInt)};
    if (oneCard) p.push_back(in("PID_CARD", kFloat));
    for (auto&& d :
         {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATESTART", kDate),
          in("PDATEEND", kDate), in("P_SEPARATE_FIX_PRICE", kInt), in("P_USE_HOLDER_HISTORY", kInt),
          in("P_SEPARATE_ZQK_TRN", kInt), in("P_TYPE_POS", kInt)})
        p.push_back(d);
    if (!oneCard) p.push_back(in("P_GROUP_BY_CONTRACT", kInt));
    p.push_back(in("P_CALC_VQZ_DISCONT", kInt));
    p.push_back(in("P_ONLINE_TRN_TYPE", kInt));
    p.push_back(out("DATASET", kCursor));
    return p;
}

// The card transactions of client :C, :W within :D1 .. :D2 (by the date column `d`), with
// `where` added, by card, purse, scheme and date: the columns GET_CARD_TRN names.
std::string cardTrnSql(const std::string& d, const std::string& service, const std::string& owner,
                       const std::string& where) {
    return "SELECT K.ID AS ID_CARD, K.GRAFNUM AS GRAF_NUM, " + owner +
           " AS OWNER, T.ID_CURRENCY,\n"
           "       CU.NAME AS CURRENCY, T.ID_SCHEME, SC.NAME AS SCHEME, " +
           d +
           " AS DATEOF,\n"
           "       P.NAME AS POS_FULL_NAME, P.ADDRESS AS POS_ADDRESS, T.ID_OPERATION,\n"
           "       O.SHORT_NAME AS OPERATION, T.ID_SERVICE, " +
           service +
           " AS SERVICE,\n"
           "       CAST(T.AMOUNT AS FLOAT) AS AMOUNT, CAST(T.AFTER_PRICE AS FLOAT) AS PRICE,\n"
           "       CAST(T.BEFORE_SUMPRICE AS FLOAT) AS BEFORE_SUMPRICE,\n"
           "       CAST(T.DISCONT AS FLOAT) AS DISCONT,\n"
           "       CAST(T.AFTER_SUMPRICE AS FLOAT) AS AFTER_SUMPRICE,\n"
           "       S.SERVICE_CODE AS GDSCODE, CAST(T.PRICETO AS FLOAT) AS PRICETO,\n"
           "       CAST(COALESCE(T.PERCENT_COMP, 0) AS FLOAT) AS PERCENT_COMP,\n"
           "       CASE WHEN T.IS_ONLINE = 1 AND T.IS_CONFIRMED = 0 THEN 1 ELSE 0 END AS SEL,\n"
           "       T.OC_CONTRACT\n"
           "  FROM TRN T\n"
           "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
           "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
           "  JOIN SERVICE CU ON CU.ID = T.ID_CURRENCY\n"
           "  LEFT JOIN SCHEME SC ON SC.ID = T.ID_SCHEME\n"
           "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
           "  LEFT JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL\n"
           "                 AND P.ID_POS = T.ID_POS\n"
           "  LEFT JOIN CARD_HOLDER_HISTORY H ON H.ID_KARTY = K.ID\n"
           "        AND T.DATEOF >= H.DATE_FROM AND T.DATEOF < H.DATE_TO\n"
           " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND " +
           d + " BETWEEN :D1 AND :D2" + where +
           "\n ORDER BY K.GRAFNUM, T.ID_CURRENCY, T.ID_SCHEME, " + d + ", T.ID";
}

// The client's card transactions of the period (of one card when `oneCard`), by card, purse,
// scheme and date.
void cardTrn(db::CallContext& c, bool oneCard) {
    const std::string d = dateColumn(c);
    const std::string service =
        intOr(c, "P_SEPARATE_FIX_PRICE", 0) == 1
            ? "CASE WHEN T.IS_FIXED_PRICE = 1 THEN S.NAME || ' (ФЦ)' ELSE S.NAME END"
            : "S.NAME";
    const std::string owner =
        intOr(c, "P_USE_HOLDER_HISTORY", 0) == 1 ? "COALESCE(H.OWNER, K.OWNER)" : "K.OWNER";
    db::Binds b{{"C", requireInt(c, "PID_CLIENT")},
                {"W", requireInt(c, "PWHO")},
                {"D1", c.in("PDATESTART")},
                {"D2", c.in("PDATEEND")}};
    std::string card;
    if (oneCard) {
        b.emplace_back("K", requireInt(c, "PID_CARD"));
        card = " AND T.ID_KARTY = :K";
    }
    c.outCursor("DATASET", db::RowsQuery{cardTrnSql(d, service, owner, card + trnFilter(c)), b});
}

const char* const kCardFigures[] = {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10"};

}  // namespace

void registerClientbookCardTurnover(db::RoutineRegistry& r) {
    // GET_CARD_TRN(IS_PROCESSING, PID_CLIENT, PWHO, PDATESTART, PDATEEND, P_SEPARATE_FIX_PRICE,
    // P_USE_HOLDER_HISTORY, P_SEPARATE_ZQK_TRN, P_TYPE_POS, P_GROUP_BY_CONTRACT,
    // P_CALC_VQZ_DISCONT, P_ONLINE_TRN_TYPE, DATASET): the client's card transactions of the
    // period by printed number, purse, scheme and date: ID_CARD, GRAF_NUM, OWNER (with
    // P_USE_HOLDER_HISTORY 1 the holder of the card's holder history whose period holds the
    // transaction, else the card's holder), ID_CURRENCY, CURRENCY (the purse), ID_SCHEME, SCHEME,
    // DATEOF (the date counted by), POS_FULL_NAME, POS_ADDRESS, ID_OPERATION, OPERATION,
    // ID_SERVICE, SERVICE, AMOUNT, PRICE (after the discount), BEFORE_SUMPRICE, DISCONT,
    // AFTER_SUMPRICE, GDSCODE (the service's code), PRICETO (the point of sale's price),
    // PERCENT_COMP, SEL (1 an unconfirmed online transaction), OC_CONTRACT (the contract the
    // transaction was made under; null without one).
    r.add({P, "GET_CARD_TRN", trnParams(false), {}, [](db::CallContext& c) { cardTrn(c, false); }});
    // GET_ONE_CARD_TRN(IS_PROCESSING, PID_CARD, PID_CLIENT, ...): the same for one card.
    r.add(
        {P, "GET_ONE_CARD_TRN", trnParams(true), {}, [](db::CallContext& c) { cardTrn(c, true); }});
    // GET_OUTTRN_CARD(IS_PROCESSING, PID_CLIENT, PWHO, PDATE_OF_START, PDATE_OF_END, DATASET):
    // the client's cards' purses (CARD_PURSE) without a transaction in that purse in the period,
    // by printed number and purse: ID_CARD, GRAF_NUM, ID_CURRENCY, CURRENCY, ID_SCHEME, OWNER.
    r.add({P,
           "GET_OUTTRN_CARD",
           {in("IS_PROCESSING", kInt), in("PID_CLIENT", kFloat), in("PWHO", kFloat),
            in("PDATE_OF_START", kDate), in("PDATE_OF_END", kDate), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const std::string d = dateColumn(c);
               c.outCursor("DATASET", c.session().fetch(
                                          "SELECT K.ID AS ID_CARD, K.GRAFNUM AS GRAF_NUM,\n"
                                          "       CP.ID_PURSE AS ID_CURRENCY, S.NAME AS CURRENCY,\n"
                                          "       CP.ID_SCHEME, K.OWNER\n"
                                          "  FROM CARD K\n"
                                          "  JOIN CARD_PURSE CP ON CP.ID_KARTY = K.ID\n"
                                          "  JOIN SERVICE S ON S.ID = CP.ID_PURSE\n"
                                          " WHERE K.ID_CLIENT = :C AND K.WHO = :W\n"
                                          "   AND NOT EXISTS (SELECT 1 FROM TRN T\n"
                                          "                    WHERE T.ID_KARTY = K.ID\n"
                                          "                      AND T.ID_CURRENCY = CP.ID_PURSE\n"
                                          "                      AND " +
                                              d +
                                              " BETWEEN :D1 AND :D2)\n"
                                              " ORDER BY K.GRAFNUM, CP.ID_PURSE, CP.ID_SCHEME",
                                          {{"C", requireInt(c, "PID_CLIENT")},
                                           {"W", requireInt(c, "PWHO")},
                                           {"D1", c.in("PDATE_OF_START")},
                                           {"D2", c.in("PDATE_OF_END")}}));
           }});
    // GET_CARDBALANCE(IS_PROCESSING, PSERVICE, PID_CARD, PID_CLIENT, PWHO, PDATEOFSTART,
    // PDATEOFEND, PSCHEME, P1 .. P10 out, P_ONLINE_TRN_TYPE): the card's purse PSERVICE in scheme
    // PSCHEME, in the purse's value, the transactions of the online kind asked: P1 the sales
    // (operation 1) before the period, P2 the sales of the period, P3 its returns (2, 3), P4 its
    // purse operations (11, 24, 25), P5 its discount, P6 its sum before the discount, P7 after
    // it, P8 its quantity, P9 its transactions' count, P10 its unconfirmed online transactions'
    // value. Never null.
    std::vector<db::ParamDef> card = {in("IS_PROCESSING", kInt), in("PSERVICE", kFloat),
                                      in("PID_CARD", kFloat),    in("PID_CLIENT", kFloat),
                                      in("PWHO", kFloat),        in("PDATEOFSTART", kDate),
                                      in("PDATEOFEND", kDate),   in("PSCHEME", kFloat)};
    for (const char* p : kCardFigures) card.push_back(out(p, kFloat));
    card.push_back(in("P_ONLINE_TRN_TYPE", kInt));
    r.add({P, "GET_CARDBALANCE", card, {}, [](db::CallContext& c) {
               const std::string d = dateColumn(c);
               const std::string in = d + " >= :D1";
               const db::RowSet row = c.session().fetch(
                   "SELECT " + sumWhere(d + " < :D1 AND T.ID_OPERATION = 1", kPurseValue, "P1") +
                       ",\n" + sumWhere(in + " AND T.ID_OPERATION = 1", kPurseValue, "P2") + ",\n" +
                       sumWhere(in + " AND T.ID_OPERATION IN (2, 3)", kPurseValue, "P3") + ",\n" +
                       sumWhere(in + " AND T.ID_OPERATION IN (11, 24, 25)", kPurseValue, "P4") +
                       ",\n" + sumWhere(in, "T.DISCONT", "P5") + ",\n" +
                       sumWhere(in, "T.BEFORE_SUMPRICE", "P6") + ",\n" +
                       sumWhere(in, "T.AFTER_SUMPRICE", "P7") + ",\n" +
                       sumWhere(in, "T.AMOUNT", "P8") + ",\n" + sumWhere(in, "1", "P9") + ",\n" +
                       sumWhere(in + " AND T.IS_ONLINE = 1 AND T.IS_CONFIRMED = 0", kPurseValue,
                                "P10") +
                       "\n  FROM TRN T\n WHERE T.ID_KARTY = :K AND T.ID_CURRENCY = :SV"
                       " AND T.ID_SCHEME = :SC AND T.ID_CLIENT = :C AND T.WHO = :W AND " +
                       d + " <= :D2" + onlineTrnFilter(c),
                   {{"K", requireInt(c, "PID_CARD")},
                    {"SV", requireInt(c, "PSERVICE")},
                    {"SC", intOr(c, "PSCHEME", 1)},
                    {"C", requireInt(c, "PID_CLIENT")},
                    {"W", requireInt(c, "PWHO")},
                    {"D1", c.in("PDATEOFSTART")},
                    {"D2", c.in("PDATEOFEND")}});
               for (const char* p : kCardFigures) {
                   const core::Variant x = row.size() ? row.value(0, p) : core::Variant();
                   c.out(p, core::Variant(x.isNull() ? 0.0 : x.toDouble()));
               }
           }});
    // GET_CLIENT_CARDBALANCES(IS_PROCESSING, PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND,
    // DATASET): GET_CARDBALANCE for every card's purse and scheme of the client's transactions up
    // to PDATEOFEND at once, by card, purse and scheme: ID_CARD, ID_CURRENCY, ID_SCHEME, P1 .. P10
    // as GET_CARDBALANCE gives them with P_ONLINE_TRN_TYPE 0, and P11 its P4 with
    // P_ONLINE_TRN_TYPE 2 (the period's unconfirmed online purse operations). A purse not listed
    // has every figure 0. Each figure adds, by date, the transactions GET_CARDBALANCE's adds,
    // leaving out only those it adds as 0: the sales before the period in one statement, the
    // period's transactions in another.
    r.add({P,
           "GET_CLIENT_CARDBALANCES",
           {in("IS_PROCESSING", kInt), in("PID_CLIENT", kFloat), in("PWHO", kFloat),
            in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const std::string d = dateColumn(c);
               // The operations as comparisons: an IN list in a sum costs a lookup for each
               // transaction (the period's sums took twice as long with them).
               const std::string unconfirmed = "T.IS_ONLINE = 1 AND T.IS_CONFIRMED = 0";
               const std::string returns = "(T.ID_OPERATION = 2 OR T.ID_OPERATION = 3)";
               const std::string purseOperations =
                   "(T.ID_OPERATION = 11 OR T.ID_OPERATION = 24 OR T.ID_OPERATION = 25)";
               const std::string byPurse =
                   "\n GROUP BY T.ID_KARTY, T.ID_CURRENCY, T.ID_SCHEME"
                   "\n ORDER BY T.ID_KARTY, T.ID_CURRENCY, T.ID_SCHEME";
               const db::Binds b{{"C", requireInt(c, "PID_CLIENT")},
                                 {"W", requireInt(c, "PWHO")},
                                 {"D1", c.in("PDATEOFSTART")},
                                 {"D2", c.in("PDATEOFEND")}};
               const db::RowSet before = c.session().fetch(
                   "SELECT T.ID_KARTY, T.ID_CURRENCY, T.ID_SCHEME, " +
                       sumWhere({}, kPurseValue, "P1") +
                       "\n  FROM TRN T\n WHERE T.ID_CLIENT = :C AND T.WHO = :W AND " + d +
                       " < :D1 AND T.ID_OPERATION = 1" + byPurse,
                   b);
               const db::RowSet within = c.session().fetch(
                   "SELECT T.ID_KARTY, T.ID_CURRENCY, T.ID_SCHEME,\n       " +
                       sumWhere("T.ID_OPERATION = 1", kPurseValue, "P2") + ",\n       " +
                       sumWhere(returns, kPurseValue, "P3") + ",\n       " +
                       sumWhere(purseOperations, kPurseValue, "P4") + ",\n       " +
                       sumWhere({}, "T.DISCONT", "P5") + ", " +
                       sumWhere({}, "T.BEFORE_SUMPRICE", "P6") + ",\n       " +
                       sumWhere({}, "T.AFTER_SUMPRICE", "P7") + ", " +
                       sumWhere({}, "T.AMOUNT", "P8") + ", " + sumWhere({}, "1", "P9") +
                       ",\n       " + sumWhere(unconfirmed, kPurseValue, "P10") + ",\n       " +
                       sumWhere(purseOperations + " AND " + unconfirmed, kPurseValue, "P11") +
                       "\n  FROM TRN T\n WHERE T.ID_CLIENT = :C AND T.WHO = :W AND " + d +
                       " BETWEEN :D1 AND :D2" + byPurse,
                   b);
               using Key = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
               auto key = [](const db::RowSet& rows, std::size_t r) {
                   return Key{rows.value(r, "ID_KARTY").toInt64(),
                              rows.value(r, "ID_CURRENCY").toInt64(),
                              rows.value(r, "ID_SCHEME").toInt64()};
               };
               auto number = [](const core::Variant& x) { return x.isNull() ? 0.0 : x.toDouble(); };
               std::map<Key, std::array<double, 11>> figures;
               for (std::size_t r = 0; r < before.size(); ++r)
                   figures[key(before, r)][0] = number(before.value(r, "P1"));
               for (std::size_t r = 0; r < within.size(); ++r) {
                   std::array<double, 11>& p = figures[key(within, r)];
                   for (std::size_t k = 1; k < p.size(); ++k)
                       p[k] = number(within.value(r, "P" + std::to_string(k + 1)));
               }
               db::RowSet rows({{"ID_CARD", db::ColumnType::Integer},
                                {"ID_CURRENCY", db::ColumnType::Integer},
                                {"ID_SCHEME", db::ColumnType::Integer}});
               for (int k = 1; k <= 11; ++k)
                   rows.columns().push_back({"P" + std::to_string(k), db::ColumnType::Float});
               for (const auto& [purse, p] : figures) {
                   db::Row row;
                   row.reserve(3 + p.size());
                   for (std::int64_t id :
                        {std::get<0>(purse), std::get<1>(purse), std::get<2>(purse)})
                       row.emplace_back(id);
                   for (double x : p) row.emplace_back(x);
                   rows.append(std::move(row));
               }
               c.outCursor("DATASET", std::move(rows));
           }});
    // GET_CLIENTBALANCE_FULL(IS_PROCESSING, PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, PSERVICE,
    // P1 .. P8 out, P_ONLINE_TRN_TYPE): the client's balance in the purse over the period as
    // schema/engine/Balance.h counts it (by DATEOF whatever IS_PROCESSING says): P1 opening, P2
    // top-ups, P3 sales, P4 write-offs, P5 postponed top-ups, P6 closing, P7 compensation, P8 the
    // sales on other networks. With P_ONLINE_TRN_TYPE 2, P3 is the value of the client's
    // unconfirmed online transactions of the period in the purse, the rest as with 0. With
    // PONLYACCOUNT 1, P6 is the account's closing alone (without the cards' purses).
    std::vector<db::ParamDef> full = {in("IS_PROCESSING", kInt), in("PID_CLIENT", kFloat),
                                      in("PWHO", kFloat),        in("PDATEOFSTART", kDate),
                                      in("PDATEOFEND", kDate),   in("PSERVICE", kFloat)};
    for (const char* p : {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"})
        full.push_back(out(p, kFloat));
    full.push_back(in("P_ONLINE_TRN_TYPE", kInt));
    full.push_back(in("PONLYACCOUNT", kInt));
    r.add({P, "GET_CLIENTBALANCE_FULL", full, {}, [](db::CallContext& c) {
               const std::int64_t client = requireInt(c, "PID_CLIENT");
               const std::int64_t who = requireInt(c, "PWHO");
               const std::int64_t service = requireInt(c, "PSERVICE");
               const engine::ClientBalance b = engine::clientBalance(
                   c.session(), client, int(who), service, c.in("PDATEOFSTART").toDateTime(),
                   c.in("PDATEOFEND").toDateTime());
               double sales = b.sales();
               if (intOr(c, "P_ONLINE_TRN_TYPE", 0) == 2)
                   sales = engine::unconfirmedOnlineSales(c.session(), client, int(who), service,
                                                          c.in("PDATEOFSTART").toDateTime(),
                                                          c.in("PDATEOFEND").toDateTime());
               c.out("P1", b.opening());
               c.out("P2", b.topUps);
               c.out("P3", sales);
               c.out("P4", b.writeOffs);
               c.out("P5", b.postponedTopUps);
               c.out("P6", intOr(c, "PONLYACCOUNT", 0) == 1 ? b.accountClosing() : b.closing());
               c.out("P7", b.compensation);
               c.out("P8", b.otherNetworkSales());
           }});
    // GET_CLIENT_PURSEBALANCES(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, DATASET):
    // GET_CLIENTBALANCE_FULL for every purse of the client at once, reading the client's
    // movements and sales once, by service: ID_SERVICE, P1 .. P8 as GET_CLIENTBALANCE_FULL gives
    // them with P_ONLINE_TRN_TYPE 0, and P9 its P3 with P_ONLINE_TRN_TYPE 2 (the unconfirmed
    // online sales of the period). A purse not listed has every figure 0.
    r.add({P,
           "GET_CLIENT_PURSEBALANCES",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const std::int64_t client = requireInt(c, "PID_CLIENT");
               const int who = int(requireInt(c, "PWHO"));
               const core::DateTime from = c.in("PDATEOFSTART").toDateTime();
               const core::DateTime to = c.in("PDATEOFEND").toDateTime();
               const std::map<std::int64_t, engine::ClientBalance> balances =
                   engine::clientBalances(c.session(), client, who, from, to);
               const std::map<std::int64_t, double> unconfirmed =
                   engine::unconfirmedOnlineSales(c.session(), client, who, from, to);
               db::RowSet rows({{"ID_SERVICE", db::ColumnType::Integer}});
               for (const char* p : {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"})
                   rows.columns().push_back({p, db::ColumnType::Float});
               std::set<std::int64_t> services;
               for (const auto& [service, b] : balances) services.insert(service);
               for (const auto& [service, v] : unconfirmed) services.insert(service);
               for (std::int64_t service : services) {
                   const auto found = balances.find(service);
                   const engine::ClientBalance b =
                       found == balances.end() ? engine::ClientBalance{} : found->second;
                   const auto online = unconfirmed.find(service);
                   rows.append({core::Variant(service), core::Variant(b.opening()),
                                core::Variant(b.topUps), core::Variant(b.sales()),
                                core::Variant(b.writeOffs), core::Variant(b.postponedTopUps),
                                core::Variant(b.closing()), core::Variant(b.compensation),
                                core::Variant(b.otherNetworkSales()),
                                core::Variant(online == unconfirmed.end() ? 0.0 : online->second)});
               }
               c.outCursor("DATASET", std::move(rows));
           }});
    // BALANCEPACK.GET_STAT_CLIENT_CARD(PID_CLIENT, PWHO, PDATESTART, PDATEEND, DATASET): the
    // events of the client's cards (CARD_EVENT) within the period, by printed number, time and
    // event: GR_NOMER, DERJATEL (the card's holder), DATEOF, ID_STATE (the event's code), STATE
    // (its CARD_STATE text), PURSES (the event's purse list, service ids separated by commas),
    // EMPLOYEE (who made it).
    r.add({"BALANCEPACK",
           "GET_STAT_CLIENT_CARD",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATESTART", kDate),
            in("PDATEEND", kDate), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   c.session().fetch("SELECT CAST(K.GRAFNUM AS VARCHAR(12)) AS GR_NOMER,\n"
                                     "       K.OWNER AS DERJATEL, E.DATE_EVENT AS DATEOF,\n"
                                     "       E.EVENT_CODE AS ID_STATE, T.TEXT AS STATE,\n"
                                     "       E.PURSE_LIST AS PURSES, M.F_I_O AS EMPLOYEE\n"
                                     "  FROM CARD K\n"
                                     "  JOIN CARD_EVENT E ON E.ID_KARTY = K.ID\n"
                                     "  LEFT JOIN CODE_TEXT T ON T.DOMAIN = 'CARD_STATE'\n"
                                     "        AND T.CODE = E.EVENT_CODE\n"
                                     "  LEFT JOIN EMPLOYEE M ON M.ID_CHELOVEKA = E.ID_EMPLOYEE\n"
                                     " WHERE K.ID_CLIENT = :C AND K.WHO = :W\n"
                                     "   AND E.DATE_EVENT BETWEEN :D1 AND :D2\n"
                                     " ORDER BY K.GRAFNUM, E.DATE_EVENT, E.ID",
                                     {{"C", requireInt(c, "PID_CLIENT")},
                                      {"W", requireInt(c, "PWHO")},
                                      {"D1", c.in("PDATESTART")},
                                      {"D2", c.in("PDATEEND")}}));
           }});
    // BALANCEPACK.GET_STAT_CL_CRD_PRS_COUNT(PID_CLIENT, PWHO, PDATEEND, PURSE_COUNT out): the
    // largest purse (service id) of the client's cards issued by PDATEEND (CARD_PURSE); 0 when
    // they have none.
    r.add({"BALANCEPACK",
           "GET_STAT_CL_CRD_PRS_COUNT",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEEND", kDate),
            out("PURSE_COUNT", kFloat)},
           {},
           [](db::CallContext& c) {
               const core::Variant n = c.session().scalar(
                   "SELECT MAX(CP.ID_PURSE) FROM CARD K JOIN CARD_PURSE CP ON CP.ID_KARTY = K.ID\n"
                   " WHERE K.ID_CLIENT = :C AND K.WHO = :W\n"
                   "   AND (K.DATE_ISSUE IS NULL OR K.DATE_ISSUE <= :D)",
                   {{"C", requireInt(c, "PID_CLIENT")},
                    {"W", requireInt(c, "PWHO")},
                    {"D", c.in("PDATEEND")}});
               c.out("PURSE_COUNT", core::Variant(n.isNull() ? 0.0 : n.toDouble()));
           }});
    // BALANCEPACK.GET_CLIENT_SERVICES(PID_CLIENT, PWHO, PDATESTART, PDATEEND, DATASET): the
    // client's transactions of the period summed by service and price after the discount, by
    // service id and price (none first): ID_USLUGI, SERVICE_NAME, AMOUNT, PRICE, SUMPRICE (after
    // the discount).
    r.add({"BALANCEPACK",
           "GET_CLIENT_SERVICES",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATESTART", kDate),
            in("PDATEEND", kDate), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   c.session().fetch("SELECT T.ID_SERVICE AS ID_USLUGI, S.NAME AS SERVICE_NAME,\n"
                                     "       CAST(SUM(T.AMOUNT) AS FLOAT) AS AMOUNT,\n"
                                     "       CAST(T.AFTER_PRICE AS FLOAT) AS PRICE,\n"
                                     "       CAST(SUM(T.AFTER_SUMPRICE) AS FLOAT) AS SUMPRICE\n"
                                     "  FROM TRN T\n"
                                     "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                                     " WHERE T.ID_CLIENT = :C AND T.WHO = :W\n"
                                     "   AND T.DATEOF BETWEEN :D1 AND :D2\n"
                                     " GROUP BY T.ID_SERVICE, S.NAME, T.AFTER_PRICE\n"
                                     " ORDER BY T.ID_SERVICE, COALESCE(T.AFTER_PRICE, 0)",
                                     {{"C", requireInt(c, "PID_CLIENT")},
                                      {"W", requireInt(c, "PWHO")},
                                      {"D1", c.in("PDATESTART")},
                                      {"D2", c.in("PDATEEND")}}));
           }});
    // BALANCEPACK.GET_CLIENT_CARDS_SERVICES(PID_CLIENT, PWHO, PDATESTART, PDATEEND,
    // P_USE_HOLDER_HISTORY, DATASET): the client's card transactions of the period by printed
    // number, holder, service and date: GRAFNUM, DERJATEL (the card's holder; with
    // P_USE_HOLDER_HISTORY 1 the holder of the card's holder history whose period holds the
    // transaction, when one does), ID_USLUGI, SERVICE_NAME, DATEOF, ID_TO (the point of sale),
    // POS_NAME, AMOUNT.
    r.add({"BALANCEPACK",
           "GET_CLIENT_CARDS_SERVICES",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATESTART", kDate),
            in("PDATEEND", kDate), in("P_USE_HOLDER_HISTORY", kInt), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const std::string holder = intOr(c, "P_USE_HOLDER_HISTORY", 0) == 1
                                              ? "COALESCE(H.OWNER, K.OWNER)"
                                              : "K.OWNER";
               c.outCursor("DATASET",
                           c.session().fetch(
                               "SELECT CAST(K.GRAFNUM AS VARCHAR(20)) AS GRAFNUM, " + holder +
                                   " AS DERJATEL,\n"
                                   "       T.ID_SERVICE AS ID_USLUGI, S.NAME AS SERVICE_NAME, "
                                   "T.DATEOF,\n"
                                   "       T.ID_POS AS ID_TO, P.NAME AS POS_NAME,\n"
                                   "       CAST(T.AMOUNT AS FLOAT) AS AMOUNT\n"
                                   "  FROM TRN T\n"
                                   "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
                                   "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                                   "  LEFT JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT\n"
                                   "        AND P.ID_FILIAL = T.ID_FILIAL AND P.ID_POS = T.ID_POS\n"
                                   "  LEFT JOIN CARD_HOLDER_HISTORY H ON H.ID_KARTY = K.ID\n"
                                   "        AND T.DATEOF >= H.DATE_FROM AND T.DATEOF < H.DATE_TO\n"
                                   " WHERE T.ID_CLIENT = :C AND T.WHO = :W\n"
                                   "   AND T.DATEOF BETWEEN :D1 AND :D2\n"
                                   " ORDER BY K.GRAFNUM, " +
                                   holder + ", T.ID_SERVICE, T.DATEOF, T.ID",
                               {{"C", requireInt(c, "PID_CLIENT")},
                                {"W", requireInt(c, "PWHO")},
                                {"D1", c.in("PDATESTART")},
                                {"D2", c.in("PDATEEND")}}));
           }});
    // BALANCEPACK.GET_CARD_CLIENT_OPERATIONS(PID_CLIENT, PWHO, PDATESTART, PDATEEND,
    // P_USE_HOLDER_HISTORY, P_ONLINE_TRN_TYPE, DATASET): the client's card operations of the
    // period (by DATEOF) by printed number, holder and date:
    // - each sale (TRN, the online kind as above): ID_OPERATION and OPERATION (its long name),
    //   its value after the discount (AFTER_SUMPRICE) as AFTER_SUMPRICE_3 when paid from the
    //   money purse (1) or as AFTER_SUMPRICE_4 when paid from a service's own purse (the other
    //   one null), POS_NAME,
    //   ID_POS, POS_ADDRESS, ID_SERVICE, SERVICE, AMOUNT, PRICE (the client's, AFTER_PRICE),
    //   RETURNED_TO_POS (the value before the discount, BEFORE_SUMPRICE or else AFTER_SUMPRICE),
    //   DISCOUNT (DISCONT), PRICE_ON_POS and COST_ON_POS (TERMINAL_PRICE and TERMINAL_SUM, else
    //   the value before the discount), NDS (the sale's rate, else the service's), SEL the
    //   service (1 money);
    // - each move of money between the account and the card (ACCOUNT_MOVE with
    //   IS_PURSE_CHANGE 1 naming the card; not with P_ONLINE_TRN_TYPE 2): OPERATION "Перевод на
    //   карту" with AFTER_SUMPRICE_1 the sum (MARK -1) or "Возврат на счёт" with AFTER_SUMPRICE_2
    //   (MARK 1), no point of sale, service or sale figures, SEL 1.
    // CARD_HOLDER is the card's holder; with P_USE_HOLDER_HISTORY 1 the holder of the card's
    // holder history whose period holds the operation, when one does.
    r.add({"BALANCEPACK",
           "GET_CARD_CLIENT_OPERATIONS",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATESTART", kDate),
            in("PDATEEND", kDate), in("P_USE_HOLDER_HISTORY", kFloat),
            in("P_ONLINE_TRN_TYPE", kFloat), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const bool history = intOr(c, "P_USE_HOLDER_HISTORY", 0) == 1;
               auto holder = [history](const char* date) {
                   return history ? "COALESCE((SELECT MIN(H.OWNER) FROM CARD_HOLDER_HISTORY H "
                                    "WHERE H.ID_KARTY = K.ID AND " +
                                        std::string(date) + " >= H.DATE_FROM AND " + date +
                                        " < H.DATE_TO), K.OWNER)"
                                  : std::string("K.OWNER");
               };
               const std::string nullFloat = "CAST(NULL AS FLOAT)";
               std::string sql =
                   "SELECT CAST(K.GRAFNUM AS VARCHAR(20)) AS GRAF_NUM, " + holder("T.DATEOF") +
                   " AS CARD_HOLDER,\n"
                   "       T.ID_OPERATION, O.LONG_NAME AS OPERATION, T.DATEOF,\n"
                   "       " +
                   nullFloat + " AS AFTER_SUMPRICE_1, " + nullFloat +
                   " AS AFTER_SUMPRICE_2,\n"
                   "       CASE WHEN T.ID_CURRENCY = 1 THEN CAST(T.AFTER_SUMPRICE AS FLOAT) END"
                   " AS AFTER_SUMPRICE_3,\n"
                   "       CASE WHEN T.ID_CURRENCY <> 1 THEN CAST(T.AFTER_SUMPRICE AS FLOAT) END"
                   " AS AFTER_SUMPRICE_4,\n"
                   "       P.NAME AS POS_NAME, T.ID_POS, P.ADDRESS AS POS_ADDRESS,\n"
                   "       T.ID_SERVICE, S.NAME AS SERVICE, CAST(T.AMOUNT AS FLOAT) AS AMOUNT,\n"
                   "       CAST(T.AFTER_PRICE AS FLOAT) AS PRICE,\n"
                   "       CAST(COALESCE(T.BEFORE_SUMPRICE, T.AFTER_SUMPRICE) AS FLOAT)"
                   " AS RETURNED_TO_POS,\n"
                   "       CAST(T.DISCONT AS FLOAT) AS DISCOUNT,\n"
                   "       CAST(COALESCE(T.TERMINAL_PRICE, T.BEFORE_PRICE, T.AFTER_PRICE) AS FLOAT)"
                   " AS PRICE_ON_POS,\n"
                   "       CAST(COALESCE(T.TERMINAL_SUM, T.BEFORE_SUMPRICE, T.AFTER_SUMPRICE) AS "
                   "FLOAT) AS COST_ON_POS,\n"
                   "       CAST(COALESCE(T.NDS, S.NDS) AS FLOAT) AS NDS, T.ID_SERVICE AS SEL\n"
                   "  FROM TRN T\n"
                   "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
                   "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                   "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
                   "  LEFT JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT\n"
                   "        AND P.ID_FILIAL = T.ID_FILIAL AND P.ID_POS = T.ID_POS\n"
                   " WHERE T.ID_CLIENT = :C AND T.WHO = :W\n"
                   "   AND T.DATEOF BETWEEN :D1 AND :D2" +
                   onlineTrnFilter(c) + "\n";
               if (intOr(c, "P_ONLINE_TRN_TYPE", 0) != 2)
                   sql +=
                       "UNION ALL\n"
                       "SELECT CAST(K.GRAFNUM AS VARCHAR(20)), " +
                       holder("M.DATEOF") +
                       ",\n"
                       "       CAST(NULL AS INTEGER),\n"
                       "       CASE WHEN M.MARK < 0 THEN 'Перевод на карту' ELSE "
                       "'Возврат на счёт' END,\n"
                       "       M.DATEOF,\n"
                       "       CASE WHEN M.MARK < 0 THEN CAST(M.SUMPRICE AS FLOAT) END,\n"
                       "       CASE WHEN M.MARK > 0 THEN CAST(M.SUMPRICE AS FLOAT) END,\n"
                       "       " +
                       nullFloat + ", " + nullFloat +
                       ", CAST(NULL AS VARCHAR(40)), CAST(NULL AS INTEGER),\n"
                       "       CAST(NULL AS VARCHAR(100)), CAST(NULL AS INTEGER), "
                       "CAST(NULL AS VARCHAR(40)),\n"
                       "       " +
                       nullFloat + ", " + nullFloat + ", " + nullFloat + ", " + nullFloat + ", " +
                       nullFloat + ", " + nullFloat + ", " + nullFloat +
                       ", 1\n"
                       "  FROM ACCOUNT_MOVE M\n"
                       "  JOIN CARD K ON K.ID = M.ID_KARTY\n"
                       " WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.IS_PURSE_CHANGE = 1\n"
                       "   AND M.DATEOF BETWEEN :D1 AND :D2\n";
               sql += " ORDER BY 1, 2, 5";
               c.outCursor("DATASET", c.session().fetch(sql, {{"C", requireInt(c, "PID_CLIENT")},
                                                              {"W", requireInt(c, "PWHO")},
                                                              {"D1", c.in("PDATESTART")},
                                                              {"D2", c.in("PDATEEND")}}));
           }});
    // CARD_BALANCE_PACK.GET_CORR_AND_DISC(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_CORR,
    // P_DISC, IS_PROCESSING) -> the corrections (TYPE_CORR 2, with P_CORR 1) and compensations
    // (TYPE_CORR 1, with P_DISC 1) of the client's transactions (TRN_CORRECTION, version 53)
    // made in the period, by DATE_CORR or with IS_PROCESSING 1 by DATE_PROCESSING; each with its
    // transaction: TRN_GUID, ID_SERVICE, NAME_SERVICE, OPERATION (its long name), PRICE and
    // SUMPRICE (the client's, after the discount), AMOUNT, ID_CURRENCY and NAME_CURRENCY (the
    // purse paid from), DATE_OF (the transaction's date, "dd.mm.yyyy hh:mm:ss"), CARD (the
    // printed number), NAME_POS; and its own TYPE_CORR, DAMOUNT, DPRICETRM, DPRICECLN,
    // DSUMPRICE, DATE_D (its date, as DATE_OF), TYPE_D (KIND) and VALUE_D. By the transaction's
    // date, the transaction and the record's date.
    r.add({P,
           "GET_CORR_AND_DISC",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("P_CORR", kFloat), in("P_DISC", kFloat),
            in("IS_PROCESSING", kFloat)},
           kCursor,
           [](db::CallContext& c) {
               std::string types;
               if (intOr(c, "P_DISC", 0) == 1) types += "1";
               if (intOr(c, "P_CORR", 0) == 1) types += types.empty() ? "2" : ", 2";
               if (types.empty()) types = "NULL";
               const std::string date =
                   intOr(c, "IS_PROCESSING", 0) == 1 ? "R.DATE_PROCESSING" : "R.DATE_CORR";
               db::RowSet rows = c.session().fetch(
                   "SELECT T.TRN_GUID, T.ID_SERVICE, S.NAME AS NAME_SERVICE,\n"
                   "       O.LONG_NAME AS OPERATION, CAST(T.AFTER_PRICE AS FLOAT) AS PRICE,\n"
                   "       CAST(T.AMOUNT AS FLOAT) AS AMOUNT, T.ID_CURRENCY,\n"
                   "       PS.NAME AS NAME_CURRENCY, CAST(T.AFTER_SUMPRICE AS FLOAT) AS SUMPRICE,\n"
                   "       T.DATEOF AS DATE_OF, R.TYPE_CORR, CAST(R.DAMOUNT AS FLOAT) AS DAMOUNT,\n"
                   "       CAST(R.DPRICETRM AS FLOAT) AS DPRICETRM,\n"
                   "       CAST(R.DPRICECLN AS FLOAT) AS DPRICECLN,\n"
                   "       CAST(R.DSUMPRICE AS FLOAT) AS DSUMPRICE, " +
                       date +
                       " AS DATE_D, R.KIND AS TYPE_D,\n"
                       "       CAST(R.VALUE_D AS FLOAT) AS VALUE_D,\n"
                       "       CAST(K.GRAFNUM AS VARCHAR(20)) AS CARD, P.NAME AS NAME_POS\n"
                       "  FROM TRN_CORRECTION R\n"
                       "  JOIN TRN T ON T.ID = R.ID_TRN\n"
                       "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
                       "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                       "  LEFT JOIN SERVICE PS ON PS.ID = T.ID_CURRENCY\n"
                       "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
                       "  LEFT JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT\n"
                       "        AND P.ID_FILIAL = T.ID_FILIAL AND P.ID_POS = T.ID_POS\n"
                       " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND R.TYPE_CORR IN (" +
                       types + ")\n   AND " + date + " BETWEEN :D1 AND :D2\n" +
                       " ORDER BY T.DATEOF, T.TRN_GUID, " + date + ", R.ID",
                   {{"C", requireInt(c, "PID_CLIENT")},
                    {"W", requireInt(c, "PWHO")},
                    {"D1", c.in("PDATEOFSTART")},
                    {"D2", c.in("PDATEOFEND")}});
               for (const char* name : {"DATE_OF", "DATE_D"}) {
                   const int at = rows.columnIndex(name);
                   for (std::size_t i = 0; i < rows.size(); ++i) {
                       core::Variant& v = rows.row(i)[std::size_t(at)];
                       if (!v.isNull())
                           v = core::Variant(core::FormatDateTime("dd.mm.yyyy hh:nn:ss",
                                                                  v.toDateTime(),
                                                                  core::FormatSettings::ruRU()));
                   }
               }
               c.resultCursor(std::move(rows));
           }});
    // GET_CARD_TRN_EPFP(PID_CLIENT, PWHO, PDATESTART, PDATEEND, DATASET): the client's card
    // transactions of the period as GET_CARD_TRN gives them (by DATEOF, every online kind, no
    // goods transactions, the card's own holder) and, when there is any, for each purse of the
    // client's cards held (CARD_PURSE, not withdrawn) without a transaction in the period, a row
    // without a date naming only the card, its holder, the purse and its scheme; by printed
    // number, purse and scheme.
    r.add(
        {P,
         "GET_CARD_TRN_EPFP",
         {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATESTART", kDate),
          in("PDATEEND", kDate), out("DATASET", kCursor)},
         {},
         [](db::CallContext& c) {
             const db::Binds b{{"C", requireInt(c, "PID_CLIENT")},
                               {"W", requireInt(c, "PWHO")},
                               {"D1", c.in("PDATESTART")},
                               {"D2", c.in("PDATEEND")}};
             db::RowSet rows = c.session().fetch(
                 cardTrnSql("T.DATEOF", "S.NAME", "K.OWNER", " AND T.IS_ZQK = 0"), b);
             if (rows.size() == 0) {
                 c.outCursor("DATASET", std::move(rows));
                 return;
             }
             const db::RowSet idle = c.session().fetch(
                 "SELECT K.ID AS ID_CARD, K.GRAFNUM AS GRAF_NUM, K.OWNER,\n"
                 "       CP.ID_PURSE AS ID_CURRENCY, S.NAME AS CURRENCY, CP.ID_SCHEME,\n"
                 "       SC.NAME AS SCHEME\n"
                 "  FROM CARD K\n"
                 "  JOIN CARD_PURSE CP ON CP.ID_KARTY = K.ID\n"
                 "  JOIN SERVICE S ON S.ID = CP.ID_PURSE\n"
                 "  LEFT JOIN SCHEME SC ON SC.ID = CP.ID_SCHEME\n"
                 " WHERE K.ID_CLIENT = :C AND K.WHO = :W AND K.DATE_WITHDRAW IS NULL\n"
                 "   AND NOT EXISTS (SELECT 1 FROM TRN T WHERE T.ID_KARTY = K.ID\n"
                 "                      AND T.ID_CURRENCY = CP.ID_PURSE\n"
                 "                      AND T.DATEOF BETWEEN :D1 AND :D2)",
                 b);
             for (std::size_t i = 0; i < idle.size(); ++i) {
                 db::Row row(rows.columns().size());
                 for (const char* name : {"ID_CARD", "GRAF_NUM", "OWNER", "ID_CURRENCY", "CURRENCY",
                                          "ID_SCHEME", "SCHEME"})
                     row[std::size_t(rows.columnIndex(name))] = idle.value(i, name);
                 rows.append(std::move(row));
             }
             const int card = rows.columnIndex("GRAF_NUM"), purse = rows.columnIndex("ID_CURRENCY"),
                       scheme = rows.columnIndex("ID_SCHEME");
             auto key = [&](const db::Row& r) {
                 return std::tuple(r[std::size_t(card)].toDouble(),
                                   r[std::size_t(purse)].toDouble(),
                                   r[std::size_t(scheme)].toDouble());
             };
             std::stable_sort(rows.rows().begin(), rows.rows().end(),
                              [&](const db::Row& a, const db::Row& z) { return key(a) < key(z); });
             c.outCursor("DATASET", std::move(rows));
         }});
    // GET_CARDBALANCE_EPFP(PSERVICE, PID_CARD, PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND,
    // PSCHEME, P_IN, P_OUT, P_SALDO out): the card's purse PSERVICE in scheme PSCHEME, in the
    // purse's value (money in roubles, otherwise the quantity): P_IN what the period put into it
    // (money moved from the account onto the card, ACCOUNT_MOVE with IS_PURSE_CHANGE 1 and MARK
    // -1; moves count under scheme 1), P_OUT what the period took out of it (its sales and the
    // moves back to the account, MARK 1), positive; P_SALDO what was put in less what was taken
    // out up to the period's end. Never null.
    r.add(
        {P,
         "GET_CARDBALANCE_EPFP",
         {in("PSERVICE", kFloat), in("PID_CARD", kFloat), in("PID_CLIENT", kFloat),
          in("PWHO", kFloat), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
          in("PSCHEME", kFloat), out("P_IN", kFloat), out("P_OUT", kFloat), out("P_SALDO", kFloat)},
         {},
         [](db::CallContext& c) {
             const std::int64_t scheme = intOr(c, "PSCHEME", 1);
             const db::Binds b{{"K", requireInt(c, "PID_CARD")},
                               {"SV", requireInt(c, "PSERVICE")},
                               {"SC", scheme},
                               {"C", requireInt(c, "PID_CLIENT")},
                               {"W", requireInt(c, "PWHO")},
                               {"D1", c.in("PDATEOFSTART")},
                               {"D2", c.in("PDATEOFEND")}};
             // Signed movements: + into the purse, - out of it, with their dates.
             const std::string moves =
                 "SELECT M.DATEOF AS D, CASE WHEN M.ID_SERVICE = 1 THEN M.SUMPRICE ELSE "
                 "M.AMOUNT END * -M.MARK AS V\n"
                 "  FROM ACCOUNT_MOVE M\n"
                 " WHERE M.ID_KARTY = :K AND M.ID_SERVICE = :SV AND M.IS_PURSE_CHANGE = 1\n"
                 "   AND M.ID_CLIENT = :C AND M.WHO = :W AND :SC = 1\n";
             const std::string sales =
                 "SELECT T.DATEOF, -(CASE WHEN T.ID_CURRENCY = 1 THEN T.AFTER_SUMPRICE ELSE "
                 "T.AMOUNT END)\n"
                 "  FROM TRN T\n"
                 " WHERE T.ID_KARTY = :K AND T.ID_CURRENCY = :SV AND T.ID_SCHEME = :SC\n"
                 "   AND T.ID_CLIENT = :C AND T.WHO = :W\n";
             const db::RowSet row = c.session().fetch(
                 "SELECT COALESCE(SUM(CASE WHEN X.D >= :D1 AND X.V > 0 THEN X.V ELSE 0 END), 0)"
                 " AS P_IN,\n"
                 "       COALESCE(SUM(CASE WHEN X.D >= :D1 AND X.V < 0 THEN -X.V ELSE 0 END), 0)"
                 " AS P_OUT,\n"
                 "       COALESCE(SUM(X.V), 0) AS P_SALDO\n"
                 "  FROM (" +
                     moves + "UNION ALL\n" + sales + ") X\n WHERE X.D <= :D2",
                 b);
             for (const char* p : {"P_IN", "P_OUT", "P_SALDO"}) {
                 const core::Variant x = row.size() ? row.value(0, p) : core::Variant();
                 c.out(p, core::Variant(x.isNull() ? 0.0 : x.toDouble()));
             }
         }});
    // SET_PARAM(P_IS_AMOUNT_CARD_BALANCE): the card turnover's switch around GET_CARDBALANCE;
    // the stand-in keeps nothing (the transactions split by fixed price are asked for apart).
    r.add({P, "SET_PARAM", {in("P_IS_AMOUNT_CARD_BALANCE", kInt)}, {}, [](db::CallContext&) {}});
}

}  // namespace schema::packages
