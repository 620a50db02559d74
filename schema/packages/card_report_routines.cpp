// What the card reports read of one card over a period, in CARDS_PACK and CARD_BALANCE_PACK:
// its transactions, operations and returns, its turnover by point of sale, price, service and
// bonus, its purses' balances and movements, its months and its states by client.
//
// Rules every routine here shares (schema/README.md "Card reports"):
// - a transaction belongs to the period when its DATEOF lies within it, both ends included;
// - figures are taken as written: a return carries its own negative figures; the sum before the
//   discount is the sum after it plus the discount; money is rounded to kopecks, quantities to
//   thousandths;
// - the online kind (P_ONLINE_TRN_TYPE): 1 confirmed transactions only (IS_CONFIRMED 1), 2 the
//   online ones not confirmed yet (IS_ONLINE 1, IS_CONFIRMED 0), anything else all of them;
//   SEL is 1 for an online transaction not confirmed yet, else 0;
// - a purse's value of a transaction is its sum after the discount for money (purse 1), else
//   its quantity; sales (1), returns onto the card (3) and purse write-offs (24) take it from the
//   purse (a return's negative figures put it back), purse top-ups (11) and compensations (5) add
//   it; a return to the account (2) leaves the purse alone;
// - a postponed operation (POSTPONED_OP) is formed (STATE 0) or sent (1) as an operation of the
//   purse (OP), formed (2) or sent (3) as a write-off (OS); it is overdue when its deadline
//   DATE_TO lies before the period's end; an OP is realised once sent.

#include "schema/core/Routines.h"
#include "schema/packages/CardReportRoutines.h"

#include "core/DateTime.h"

#include <cmath>
#include <map>

namespace schema::packages {

namespace {

// The card's transactions with their point of sale, service and operation.
const char* const kCardTrn =
    "  FROM CARD K\n"
    "  JOIN TRN T ON T.ID_KARTY = K.ID\n"
    "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
    "  LEFT JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL\n"
    "                 AND P.ID_POS = T.ID_POS\n"
    "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n";
const char* const kInPeriod = " WHERE K.GRAFNUM = :G AND T.DATEOF >= :D1 AND T.DATEOF <= :D2\n";
const char* const kBefore = "(T.AFTER_SUMPRICE + T.DISCONT)";
const char* const kSel =
    "CASE WHEN T.IS_ONLINE = 1 AND T.IS_CONFIRMED = 0 THEN 1 ELSE 0 END AS SEL";
// A purse's value of a transaction and its effect on the purse.
const char* const kPurseValue =
    "CASE WHEN T.ID_CURRENCY = 1 THEN T.AFTER_SUMPRICE ELSE T.AMOUNT END";
const char* const kPurseSign =
    "CASE WHEN T.ID_OPERATION IN (1, 3, 24) THEN -1 WHEN T.ID_OPERATION IN (5, 11) THEN 1 "
    "ELSE 0 END";

std::string onlineFilter(db::CallContext& c) {
    switch (intOr(c, "P_ONLINE_TRN_TYPE", 0)) {
        case 1:
            return "   AND T.IS_CONFIRMED = 1\n";
        case 2:
            return "   AND T.IS_ONLINE = 1 AND T.IS_CONFIRMED = 0\n";
        default:
            return {};
    }
}

// Only the operations whose postponed operations, if any, are all sent.
std::string realizedFilter(db::CallContext& c) {
    if (intOr(c, "P_ONLY_REALIZED_OP", 0) != 1) return {};
    return "   AND NOT EXISTS (SELECT 1 FROM POSTPONED_OP PO WHERE PO.ID_TRN = T.ID AND PO.STATE "
           "<> 1)\n";
}

db::Binds period(db::CallContext& c, const char* card, const char* from, const char* to) {
    return {{"G", c.in(card)}, {"D1", c.in(from)}, {"D2", c.in(to)}};
}

// Columns of sums typed as numbers and rounded: money to kopecks, quantities to thousandths.
void numbers(db::RowSet& rows, std::initializer_list<const char*> money,
             std::initializer_list<const char*> quantities = {}) {
    const auto round = [&rows](const char* name, double scale) {
        const int col = rows.columnIndex(name);
        if (col < 0) return;
        rows.columns()[std::size_t(col)].type = db::ColumnType::Float;
        for (db::Row& row : rows.rows()) {
            core::Variant& v = row[std::size_t(col)];
            if (!v.isNull()) v = core::Variant(std::round(v.toDouble() * scale) / scale);
        }
    };
    for (const char* name : money) round(name, 100.0);
    for (const char* name : quantities) round(name, 1000.0);
}

// GET_CARD_IN_OUT_BALANCE's and PURSE_TURNOVER_OF_CARD's purses: each purse of the card with
// its balance now and the net movement of its transactions from the period's start and after
// its end.
db::RowSet purseMovements(db::Session& s, const db::Binds& binds) {
    const std::string net = std::string("SUM(") + kPurseSign + " * " + kPurseValue + ")";
    db::RowSet rows = s.fetch(
        "SELECT CP.ID_PURSE, SV.NAME AS SERVICE, SV.SMLMEASUREMENT AS UNIT, SC.NAME AS SCHEME,\n"
        "       CP.BALANCE, CP.DAY_LIMIT,\n"
        "       CASE WHEN CP.LIMIT_KIND = 0 THEN 'Сум' ELSE 'Кол' END AS TYPE_LIMIT,\n"
        "       (SELECT " +
            net +
            " FROM TRN T WHERE T.ID_KARTY = K.ID AND T.ID_CURRENCY = CP.ID_PURSE\n"
            "           AND T.DATEOF >= :D1) AS FROM_START,\n"
            "       (SELECT " +
            net +
            " FROM TRN T WHERE T.ID_KARTY = K.ID AND T.ID_CURRENCY = CP.ID_PURSE\n"
            "           AND T.DATEOF > :D2) AS AFTER_END,\n"
            "       K.ID AS ID_KARTY\n"
            "  FROM CARD K\n"
            "  JOIN CARD_PURSE CP ON CP.ID_KARTY = K.ID\n"
            "  JOIN SERVICE SV ON SV.ID = CP.ID_PURSE\n"
            "  LEFT JOIN SCHEME SC ON SC.ID = CP.ID_SCHEME\n"
            " WHERE K.GRAFNUM = :G\n"
            " ORDER BY CP.ID_PURSE, CP.ID_SCHEME",
        binds);
    return rows;
}

double valueOf(const db::RowSet& rows, std::size_t r, const char* column) {
    const core::Variant& v = rows.value(r, column);
    return v.isNull() ? 0.0 : v.toDouble();
}

double rounded(double value, std::int64_t purse) {
    const double scale = purse == 1 ? 100.0 : 1000.0;
    return std::round(value * scale) / scale;
}

// The postponed operations of the card started within the period, by purse: the amounts by
// state and overdue, [state][overdue].
struct PostponedSums {
    double sums[4][2] = {};
};
using Postponed = std::map<std::int64_t, PostponedSums>;

Postponed postponedByPurse(db::Session& s, const db::Binds& binds) {
    Postponed out;
    const db::RowSet rows = s.fetch(
        "SELECT PO.ID_PURSE, PO.STATE, PO.AMOUNT,\n"
        "       CASE WHEN PO.DATE_TO < :D2 THEN 1 ELSE 0 END AS OVERDUE\n"
        "  FROM CARD K JOIN POSTPONED_OP PO ON PO.ID_KARTY = K.ID\n"
        " WHERE K.GRAFNUM = :G AND PO.DATE_FROM >= :D1 AND PO.DATE_FROM <= :D2",
        binds);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::int64_t state = rows.value(r, "STATE").toInt64();
        if (state < 0 || state > 3) continue;
        out[rows.value(r, "ID_PURSE").toInt64()].sums[state][rows.value(r, "OVERDUE").toInt64()] +=
            valueOf(rows, r, "AMOUNT");
    }
    return out;
}

// PURSE_TURNOVER_OF_CARD's rows (see there).
db::RowSet purseTurnover(db::Session& s, const db::Binds& binds) {
    const db::RowSet purses = purseMovements(s, binds);
    const Postponed postponed = postponedByPurse(s, binds);
    const db::RowSet moves =
        s.fetch(std::string("SELECT T.ID_CURRENCY, T.ID_OPERATION, SUM(") + kPurseValue +
                    ") AS VALUE\n"
                    "  FROM CARD K JOIN TRN T ON T.ID_KARTY = K.ID\n" +
                    kInPeriod + " GROUP BY T.ID_CURRENCY, T.ID_OPERATION",
                binds);
    std::map<std::pair<std::int64_t, std::int64_t>, double> byOperation;
    for (std::size_t i = 0; i < moves.size(); ++i)
        byOperation[{moves.value(i, "ID_CURRENCY").toInt64(),
                     moves.value(i, "ID_OPERATION").toInt64()}] = valueOf(moves, i, "VALUE");
    db::RowSet out({{"CURRENCY_ID", db::ColumnType::Integer},
                    {"CURRENCY_NAME", db::ColumnType::Text, 40},
                    {"SCHEME", db::ColumnType::Text, 24},
                    {"AMOUNT_IN_PURSE", db::ColumnType::Float},
                    {"AMOUNT_ON_BEGIN", db::ColumnType::Float},
                    {"AMOUNT_ON_END", db::ColumnType::Float},
                    {"AMOUNT_WRITTEN_ON", db::ColumnType::Float},
                    {"AMOUNT_WRITTEN_OFF", db::ColumnType::Float},
                    {"AMOUNT_SELLING", db::ColumnType::Float},
                    {"AMOUNT_COMPENSATION", db::ColumnType::Float},
                    {"NOT_REALIZED_POSPONED", db::ColumnType::Float},
                    {"DAY_LIMIT", db::ColumnType::Float},
                    {"TYPE_LIMIT", db::ColumnType::Text, 3},
                    {"SERVICE_UNIT", db::ColumnType::Text, 10}});
    for (std::size_t i = 0; i < purses.size(); ++i) {
        const std::int64_t purse = purses.value(i, "ID_PURSE").toInt64();
        const auto op = [&](std::int64_t operation) {
            const auto found = byOperation.find({purse, operation});
            return found == byOperation.end() ? 0.0 : found->second;
        };
        const auto v = [purse](double value) { return core::Variant(rounded(value, purse)); };
        const double now = valueOf(purses, i, "BALANCE");
        const auto pending = postponed.find(purse);
        out.append({core::Variant(purse), purses.value(i, "SERVICE"), purses.value(i, "SCHEME"),
                    v(now), v(now - valueOf(purses, i, "FROM_START")),
                    v(now - valueOf(purses, i, "AFTER_END")), v(op(11) - op(3)), v(op(24)),
                    v(op(1)), v(op(5)),
                    v(pending == postponed.end()
                          ? 0.0
                          : pending->second.sums[0][0] + pending->second.sums[0][1]),
                    core::Variant(valueOf(purses, i, "DAY_LIMIT")), purses.value(i, "TYPE_LIMIT"),
                    purses.value(i, "UNIT")});
    }
    return out;
}

void registerCardsPackReports(db::RoutineRegistry& r) {
    // GET_CARD_TRN(PGRAF_NUM, PDATEOFSTART, PDATEOFEND, P_SEPARATE_FIX_PRICE, PSORT,
    // P_IS_HOLDER_HISTORY, P_ONLINE_TRN_TYPE) -> cursor SORT_ORDER (the sort group's text),
    // DATEOF, POS_FULL_NAME, SERVICE_NAME, OPERATION (its short name), AMOUNT, BEFORE_PRICE,
    // BEFORE_SUMPRICE, AFTER_PRICE, AFTER_DISCOUNT, AFTER_SUMPRICE, CARD_HOLDER, POS_ADDRESS,
    // ID_SERVICE, SEL: the card's transactions one by one. PSORT "POS" orders them by point of
    // sale, "SERVICE" by service name, anything else by date alone; then by date. With
    // P_SEPARATE_FIX_PRICE 1 a transaction at a fixed price names its service with " (ФЦ)", a
    // service of its own. CARD_HOLDER is the card's holder; with P_IS_HOLDER_HISTORY 1 the holder
    // of the card's holder history whose period holds the transaction (the card's holder when
    // none does), and the rows come holder by holder, the earlier holders first.
    r.add({"CARDS_PACK",
           "GET_CARD_TRN",
           {in("PGRAF_NUM", kInt), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
            in("P_SEPARATE_FIX_PRICE", kInt), in("PSORT"), in("P_IS_HOLDER_HISTORY", kInt),
            in("P_ONLINE_TRN_TYPE", kInt)},
           kCursor,
           [](db::CallContext& c) {
               const bool history = intOr(c, "P_IS_HOLDER_HISTORY", 0) == 1;
               const std::string sort = textOf(c, "PSORT");
               const std::string name =
                   intOr(c, "P_SEPARATE_FIX_PRICE", 0) == 1
                       ? "CASE WHEN T.IS_FIXED_PRICE = 1 THEN S.NAME || ' (ФЦ)' ELSE S.NAME END"
                       : "S.NAME";
               const std::string key = sort == "POS"       ? "P.NAME"
                                       : sort == "SERVICE" ? name
                                                           : std::string("''");
               std::string order = " ORDER BY ";
               if (history) order += "CASE WHEN H.ID IS NULL THEN 1 ELSE 0 END, H.DATE_FROM, ";
               if (sort == "POS") order += "P.NAME, T.ID_POS, ";
               if (sort == "SERVICE") order += "SERVICE_NAME, ";
               order += "T.DATEOF, T.ID";
               db::RowSet rows = c.session().fetch(
                   "SELECT " + key +
                       " AS SORT_ORDER, T.DATEOF, P.NAME AS POS_FULL_NAME,\n"
                       "       " +
                       name +
                       " AS SERVICE_NAME, O.SHORT_NAME AS OPERATION, T.AMOUNT,\n"
                       "       T.BEFORE_PRICE, " +
                       kBefore +
                       " AS BEFORE_SUMPRICE, T.AFTER_PRICE,\n"
                       "       T.DISCONT AS AFTER_DISCOUNT, T.AFTER_SUMPRICE,\n"
                       "       " +
                       (history ? "COALESCE(H.OWNER, K.OWNER)" : "K.OWNER") +
                       " AS CARD_HOLDER, P.ADDRESS AS POS_ADDRESS, T.ID_SERVICE, " + kSel + "\n" +
                       kCardTrn +
                       "  LEFT JOIN CARD_HOLDER_HISTORY H ON H.ID_KARTY = K.ID\n"
                       "        AND T.DATEOF >= H.DATE_FROM AND T.DATEOF < H.DATE_TO\n" +
                       kInPeriod + onlineFilter(c) + order,
                   period(c, "PGRAF_NUM", "PDATEOFSTART", "PDATEOFEND"));
               numbers(rows, {"BEFORE_SUMPRICE", "AFTER_DISCOUNT", "AFTER_SUMPRICE"}, {"AMOUNT"});
               c.resultCursor(std::move(rows));
           }});
    // GET_CARD_OPERATION(PGRAF_NUM, PDATEOFSTART, PDATEOFEND, P_ONLY_REALIZED_OP,
    // P_ONLINE_TRN_TYPE) -> cursor CURRENCY (the purse's service name), DATEOF, POS_FULL_NAME,
    // OPERATION (short name), SCHEME (the scheme's name), ID_SERVICE, SERVICE, AMOUNT, PRICE
    // (after the discount), BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE, SEL: the card's
    // transactions by purse and date, figures as written; with P_ONLY_REALIZED_OP 1 those with a
    // postponed operation not sent yet are left out.
    r.add(
        {"CARDS_PACK",
         "GET_CARD_OPERATION",
         {in("PGRAF_NUM", kInt), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
          in("P_ONLY_REALIZED_OP", kInt), in("P_ONLINE_TRN_TYPE", kInt)},
         kCursor,
         [](db::CallContext& c) {
             db::RowSet rows = c.session().fetch(
                 std::string("SELECT CS.NAME AS CURRENCY, T.DATEOF, P.NAME AS POS_FULL_NAME,\n"
                             "       O.SHORT_NAME AS OPERATION, SC.NAME AS SCHEME, T.ID_SERVICE,\n"
                             "       S.NAME AS SERVICE, T.AMOUNT, T.AFTER_PRICE AS PRICE,\n"
                             "       ") +
                     kBefore + " AS BEFORE_SUMPRICE, T.DISCONT, T.AFTER_SUMPRICE, " + kSel + "\n" +
                     kCardTrn +
                     "  JOIN SERVICE CS ON CS.ID = T.ID_CURRENCY\n"
                     "  LEFT JOIN SCHEME SC ON SC.ID = T.ID_SCHEME\n" +
                     kInPeriod + onlineFilter(c) + realizedFilter(c) +
                     " ORDER BY T.ID_CURRENCY, T.DATEOF, T.ID",
                 period(c, "PGRAF_NUM", "PDATEOFSTART", "PDATEOFEND"));
             numbers(rows, {"BEFORE_SUMPRICE", "DISCONT", "AFTER_SUMPRICE"}, {"AMOUNT"});
             c.resultCursor(std::move(rows));
         }});
    // GET_TRN_RETURN(PGRAF_NUM, PDATEOFSTART, PDATEOFEND, P_TYPE_TRN, P_ONLINE_TRN_TYPE) ->
    // cursor DATEOF, SERVICE_NAME, OPERATION (its long name), AMOUNT, BEFORE_PRICE,
    // BEFORE_SUMPRICE, AFTER_PRICE, AFTER_DISCOUNT, AFTER_SUMPRICE, SEL, ID_SERVICE: the card's
    // returns by date; P_TYPE_TRN 1 those to the account (operation 2), 2 onto the card (3), 3
    // both, anything else none.
    r.add({"CARDS_PACK",
           "GET_TRN_RETURN",
           {in("PGRAF_NUM", kInt), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
            in("P_TYPE_TRN", kInt), in("P_ONLINE_TRN_TYPE", kInt)},
           kCursor,
           [](db::CallContext& c) {
               const std::int64_t type = intOr(c, "P_TYPE_TRN", 0);
               const std::string ops = type == 1   ? "(2)"
                                       : type == 2 ? "(3)"
                                       : type == 3 ? "(2, 3)"
                                                   : "(NULL)";
               db::RowSet rows = c.session().fetch(
                   std::string("SELECT T.DATEOF, S.NAME AS SERVICE_NAME, O.LONG_NAME AS "
                               "OPERATION, T.AMOUNT,\n"
                               "       T.BEFORE_PRICE, ") +
                       kBefore +
                       " AS BEFORE_SUMPRICE, T.AFTER_PRICE,\n"
                       "       T.DISCONT AS AFTER_DISCOUNT, T.AFTER_SUMPRICE, " +
                       kSel + ", T.ID_SERVICE\n" + kCardTrn + kInPeriod +
                       "   AND T.ID_OPERATION IN " + ops + "\n" + onlineFilter(c) +
                       " ORDER BY T.DATEOF, T.ID",
                   period(c, "PGRAF_NUM", "PDATEOFSTART", "PDATEOFEND"));
               numbers(rows, {"BEFORE_SUMPRICE", "AFTER_DISCOUNT", "AFTER_SUMPRICE"}, {"AMOUNT"});
               c.resultCursor(std::move(rows));
           }});
    // GET_CARD_POS_BALANCE(PGRAF_NUM, PDATEOFSTART, PDATEOFEND, PSORT) -> cursor POS_NAME,
    // ID_SERVICE, SERVICE, AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE: the card's
    // transactions summed by point of sale and service; PSORT "SERVICE" orders by service and
    // then point of sale, anything else by point of sale and then service.
    r.add({"CARDS_PACK",
           "GET_CARD_POS_BALANCE",
           {in("PGRAF_NUM", kInt), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate), in("PSORT")},
           kCursor,
           [](db::CallContext& c) {
               const bool byService = textOf(c, "PSORT") == "SERVICE";
               db::RowSet rows = c.session().fetch(
                   std::string("SELECT P.NAME AS POS_NAME, T.ID_SERVICE, S.NAME AS SERVICE,\n"
                               "       SUM(T.AMOUNT) AS AMOUNT, SUM") +
                       kBefore +
                       " AS BEFORE_SUMPRICE,\n"
                       "       SUM(T.DISCONT) AS DISCONT, SUM(T.AFTER_SUMPRICE) AS "
                       "AFTER_SUMPRICE\n" +
                       kCardTrn + kInPeriod +
                       " GROUP BY T.ID_EMITENT, T.ID_POS, P.NAME, T.ID_SERVICE, S.NAME\n" +
                       (byService ? " ORDER BY T.ID_SERVICE, P.NAME, T.ID_EMITENT, T.ID_POS"
                                  : " ORDER BY P.NAME, T.ID_EMITENT, T.ID_POS, T.ID_SERVICE"),
                   period(c, "PGRAF_NUM", "PDATEOFSTART", "PDATEOFEND"));
               numbers(rows, {"BEFORE_SUMPRICE", "DISCONT", "AFTER_SUMPRICE"}, {"AMOUNT"});
               c.resultCursor(std::move(rows));
           }});
    // GET_CARD_PRICE_BALANCE(PGRAF_NUM, PDATEOFSTART, PDATEOFEND) -> cursor SERVICE, AMOUNT,
    // BEFORE_PRICE, BEFORE_SUMPRICE, PRICE (after the discount), DISCONT, AFTER_SUMPRICE,
    // ID_USLUGI (the service): the card's transactions summed by service and pair of prices, in
    // service and price order.
    r.add({"CARDS_PACK",
           "GET_CARD_PRICE_BALANCE",
           {in("PGRAF_NUM", kInt), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate)},
           kCursor,
           [](db::CallContext& c) {
               db::RowSet rows = c.session().fetch(
                   std::string("SELECT S.NAME AS SERVICE, SUM(T.AMOUNT) AS AMOUNT, "
                               "T.BEFORE_PRICE,\n"
                               "       SUM") +
                       kBefore +
                       " AS BEFORE_SUMPRICE, T.AFTER_PRICE AS PRICE,\n"
                       "       SUM(T.DISCONT) AS DISCONT, SUM(T.AFTER_SUMPRICE) AS "
                       "AFTER_SUMPRICE,\n"
                       "       T.ID_SERVICE AS ID_USLUGI\n" +
                       kCardTrn + kInPeriod +
                       " GROUP BY T.ID_SERVICE, S.NAME, T.BEFORE_PRICE, T.AFTER_PRICE\n"
                       " ORDER BY T.ID_SERVICE, T.AFTER_PRICE, T.BEFORE_PRICE",
                   period(c, "PGRAF_NUM", "PDATEOFSTART", "PDATEOFEND"));
               numbers(rows, {"BEFORE_SUMPRICE", "DISCONT", "AFTER_SUMPRICE"}, {"AMOUNT"});
               c.resultCursor(std::move(rows));
           }});
    // GET_CARD_SERVICE_BALANCE_2(PGRAF_NUM, PDATEOFSTART, PDATEOFEND) -> cursor SERVICE_NAME,
    // SRV_AMOUNT (the number of transactions), AMOUNT, AFTER_SUMPRICE, ID_SERVICE: the card's
    // transactions summed by service, in service order.
    r.add({"CARDS_PACK",
           "GET_CARD_SERVICE_BALANCE_2",
           {in("PGRAF_NUM", kInt), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate)},
           kCursor,
           [](db::CallContext& c) {
               db::RowSet rows = c.session().fetch(
                   std::string("SELECT S.NAME AS SERVICE_NAME, COUNT(*) AS SRV_AMOUNT,\n"
                               "       SUM(T.AMOUNT) AS AMOUNT, SUM(T.AFTER_SUMPRICE) AS "
                               "AFTER_SUMPRICE, T.ID_SERVICE\n") +
                       kCardTrn + kInPeriod +
                       " GROUP BY T.ID_SERVICE, S.NAME\n"
                       " ORDER BY T.ID_SERVICE",
                   period(c, "PGRAF_NUM", "PDATEOFSTART", "PDATEOFEND"));
               numbers(rows, {"AFTER_SUMPRICE"}, {"AMOUNT"});
               c.resultCursor(std::move(rows));
           }});
    // GET_CARD_IN_OUT_BALANCE(PGRAF_NUM, PDATEOFSTART, PDATEOFEND, DATASET out) -> ID_SERVICE
    // (the purse), SERVICE, IN_BALANCE (at the period's start), SERVED_C (what the period took
    // from the purse, net), OUT_BALANCE (at its end): the card's purses, each from its balance
    // now less the movements since (see above), so IN_BALANCE - SERVED_C = OUT_BALANCE.
    // GET_CARD_IN_OUT_BALANCE2 adds the postponed operations started in the period:
    // FORMED_OVERDUE, FORMED_NOT_OVERDUE, SENT_OVERDUE, SENT_NOT_OVERDUE of the OP and the same
    // with _OS of the OS.
    for (const bool withPostponed : {false, true})
        r.add({"CARDS_PACK",
               withPostponed ? "GET_CARD_IN_OUT_BALANCE2" : "GET_CARD_IN_OUT_BALANCE",
               {in("PGRAF_NUM", kInt), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
                out("DATASET", kCursor)},
               {},
               [withPostponed](db::CallContext& c) {
                   db::Session& s = c.session();
                   const db::Binds binds = period(c, "PGRAF_NUM", "PDATEOFSTART", "PDATEOFEND");
                   const db::RowSet purses = purseMovements(s, binds);
                   const Postponed postponed =
                       withPostponed ? postponedByPurse(s, binds) : Postponed{};
                   std::vector<db::Column> cols = {{"ID_SERVICE", db::ColumnType::Integer},
                                                   {"SERVICE", db::ColumnType::Text, 40},
                                                   {"IN_BALANCE", db::ColumnType::Float},
                                                   {"SERVED_C", db::ColumnType::Float},
                                                   {"OUT_BALANCE", db::ColumnType::Float}};
                   const char* extra[] = {"FORMED_OVERDUE",    "FORMED_NOT_OVERDUE",
                                          "SENT_OVERDUE",      "SENT_NOT_OVERDUE",
                                          "FORMED_OVERDUE_OS", "FORMED_NOT_OVERDUE_OS",
                                          "SENT_OVERDUE_OS",   "SENT_NOT_OVERDUE_OS"};
                   if (withPostponed)
                       for (const char* name : extra) cols.push_back({name, db::ColumnType::Float});
                   db::RowSet out(std::move(cols));
                   for (std::size_t i = 0; i < purses.size(); ++i) {
                       const std::int64_t purse = purses.value(i, "ID_PURSE").toInt64();
                       const double now = valueOf(purses, i, "BALANCE");
                       const double in = rounded(now - valueOf(purses, i, "FROM_START"), purse);
                       const double outBalance =
                           rounded(now - valueOf(purses, i, "AFTER_END"), purse);
                       db::Row row = {core::Variant(purse), purses.value(i, "SERVICE"),
                                      core::Variant(in),
                                      core::Variant(rounded(in - outBalance, purse)),
                                      core::Variant(outBalance)};
                       if (withPostponed) {
                           const auto found = postponed.find(purse);
                           for (int state = 0; state < 4; ++state)
                               for (const int overdue : {1, 0})
                                   row.emplace_back(
                                       found == postponed.end()
                                           ? 0.0
                                           : rounded(found->second.sums[state][overdue], purse));
                       }
                       out.append(std::move(row));
                   }
                   c.outCursor("DATASET", std::move(out));
               }});
}

void registerCardBalancePackReports(db::RoutineRegistry& r) {
    // GET_CARD_OPERATION_2(P_GRAPH_NUM, P_DATE_OF_START, P_DATE_OF_END, P_ONLY_REALIZED_OP,
    // P_ONLINE_TRN_TYPE, P_RESULT out) -> DATE_OF, POS_FULL_NAME, ADDRESS (the point of sale's),
    // OPERATION (short name), SCHEME, ID_SERVICE, SERVICE, AMOUNT, BEFORE_PRICE,
    // BEFORE_SUMPRICE, AFTER_PRICE, AFTER_SUMPRICE, CURRENCY (the purse's service name), SEL:
    // GET_CARD_OPERATION's transactions by service and date.
    r.add(
        {"CARD_BALANCE_PACK",
         "GET_CARD_OPERATION_2",
         {in("P_GRAPH_NUM", kInt), in("P_DATE_OF_START", kDate), in("P_DATE_OF_END", kDate),
          in("P_ONLY_REALIZED_OP", kInt), in("P_ONLINE_TRN_TYPE", kInt), out("P_RESULT", kCursor)},
         {},
         [](db::CallContext& c) {
             db::RowSet rows = c.session().fetch(
                 std::string("SELECT T.DATEOF AS DATE_OF, P.NAME AS POS_FULL_NAME, P.ADDRESS,\n"
                             "       O.SHORT_NAME AS OPERATION, SC.NAME AS SCHEME, "
                             "T.ID_SERVICE,\n"
                             "       S.NAME AS SERVICE, T.AMOUNT, T.BEFORE_PRICE, ") +
                     kBefore +
                     " AS BEFORE_SUMPRICE,\n"
                     "       T.AFTER_PRICE, T.AFTER_SUMPRICE, CS.NAME AS CURRENCY, " +
                     kSel + "\n" + kCardTrn +
                     "  JOIN SERVICE CS ON CS.ID = T.ID_CURRENCY\n"
                     "  LEFT JOIN SCHEME SC ON SC.ID = T.ID_SCHEME\n" +
                     kInPeriod + onlineFilter(c) + realizedFilter(c) +
                     " ORDER BY T.ID_SERVICE, T.DATEOF, T.ID",
                 period(c, "P_GRAPH_NUM", "P_DATE_OF_START", "P_DATE_OF_END"));
             numbers(rows, {"BEFORE_SUMPRICE", "AFTER_SUMPRICE"}, {"AMOUNT"});
             c.outCursor("P_RESULT", std::move(rows));
         }});
    // BONUS_OF_CARD(P_GRAPH_NUMBER, P_BEGIN_DATE, P_END_DATE) -> cursor POS_ID, POS_NAME,
    // SERVICE_ID, SERVICE_NAME, QUANTITY_SERVICE, QUANTITY_BONUS: the card's transactions summed
    // by point of sale and service; the stand-in counts a transaction's discount as the bonus
    // it accrued.
    r.add({"CARD_BALANCE_PACK",
           "BONUS_OF_CARD",
           {in("P_GRAPH_NUMBER", kInt), in("P_BEGIN_DATE", kDate), in("P_END_DATE", kDate)},
           kCursor,
           [](db::CallContext& c) {
               db::RowSet rows = c.session().fetch(
                   std::string("SELECT T.ID_POS AS POS_ID, P.NAME AS POS_NAME, T.ID_SERVICE AS "
                               "SERVICE_ID,\n"
                               "       S.NAME AS SERVICE_NAME, SUM(T.AMOUNT) AS "
                               "QUANTITY_SERVICE,\n"
                               "       SUM(T.DISCONT) AS QUANTITY_BONUS\n") +
                       kCardTrn + kInPeriod +
                       " GROUP BY T.ID_EMITENT, T.ID_POS, P.NAME, T.ID_SERVICE, S.NAME\n"
                       " ORDER BY T.ID_POS, T.ID_EMITENT, T.ID_SERVICE",
                   period(c, "P_GRAPH_NUMBER", "P_BEGIN_DATE", "P_END_DATE"));
               numbers(rows, {"QUANTITY_BONUS"}, {"QUANTITY_SERVICE"});
               c.resultCursor(std::move(rows));
           }});
    // GET_CARD_CLIENT_COST(P_GRAPH_NUM, P_DATE_OF_START, P_DATE_OF_END, P_RESULT out) ->
    // NAZVANIE_USLUGI (the service's name), ID_USLUGI, SUMPRICE (after the discount): the card's
    // transactions summed by service, in service order.
    r.add({"CARD_BALANCE_PACK",
           "GET_CARD_CLIENT_COST",
           {in("P_GRAPH_NUM", kInt), in("P_DATE_OF_START", kDate), in("P_DATE_OF_END", kDate),
            out("P_RESULT", kCursor)},
           {},
           [](db::CallContext& c) {
               db::RowSet rows = c.session().fetch(
                   std::string("SELECT S.NAME AS NAZVANIE_USLUGI, T.ID_SERVICE AS ID_USLUGI,\n"
                               "       SUM(T.AFTER_SUMPRICE) AS SUMPRICE\n") +
                       kCardTrn + kInPeriod +
                       " GROUP BY T.ID_SERVICE, S.NAME\n"
                       " ORDER BY T.ID_SERVICE",
                   period(c, "P_GRAPH_NUM", "P_DATE_OF_START", "P_DATE_OF_END"));
               numbers(rows, {"SUMPRICE"});
               c.outCursor("P_RESULT", std::move(rows));
           }});
    // PURSE_TURNOVER_OF_CARD(P_GRAPH_NUM, P_BEGIN_DATE, P_END_DATE) -> cursor CURRENCY_ID (the
    // purse), CURRENCY_NAME, SCHEME, AMOUNT_IN_PURSE (its balance now), AMOUNT_ON_BEGIN,
    // AMOUNT_ON_END, AMOUNT_WRITTEN_ON (top-ups and returns onto the card), AMOUNT_WRITTEN_OFF
    // (purse write-offs), AMOUNT_SELLING (sales), AMOUNT_COMPENSATION, NOT_REALIZED_POSPONED
    // (the OP formed in the period and not sent), DAY_LIMIT (0 for none), TYPE_LIMIT ("Сум" or
    // "Кол"): each purse of the card over the period, the movements of the period as positive
    // figures, so that on begin + written on - written off - selling + compensation = on end.
    r.add({"CARD_BALANCE_PACK",
           "PURSE_TURNOVER_OF_CARD",
           {in("P_GRAPH_NUM", kInt), in("P_BEGIN_DATE", kDate), in("P_END_DATE", kDate)},
           kCursor,
           [](db::CallContext& c) {
               c.resultCursor(purseTurnover(
                   c.session(), period(c, "P_GRAPH_NUM", "P_BEGIN_DATE", "P_END_DATE")));
           }});
    // GET_NO_REALIZE_CARD_REST(P_GRAPH_NUM, P_BEGIN_DATE, P_END_DATE, P_RESULT_SET out) ->
    // CARD_OWNER, SERVICE_ID (the purse), SERVICE_UNIT (its small unit), SERVICE_NAME,
    // AMOUNT_ON_BEGIN, AMOUNT_WRITTEN_ON, AMOUNT_SELLING, CLIENT_NAME (the card's client):
    // PURSE_TURNOVER_OF_CARD's purses with the card's holder and client.
    r.add({"CARD_BALANCE_PACK",
           "GET_NO_REALIZE_CARD_REST",
           {in("P_GRAPH_NUM", kInt), in("P_BEGIN_DATE", kDate), in("P_END_DATE", kDate),
            out("P_RESULT_SET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds binds = period(c, "P_GRAPH_NUM", "P_BEGIN_DATE", "P_END_DATE");
               const db::RowSet card = s.fetch(
                   "SELECT K.OWNER, C.NAME FROM CARD K\n"
                   "  LEFT JOIN CLIENT C ON C.ID = K.ID_CLIENT AND C.WHO = K.WHO\n"
                   " WHERE K.GRAFNUM = :G",
                   {{"G", c.in("P_GRAPH_NUM")}});
               const db::RowSet purses = purseTurnover(s, binds);
               db::RowSet out({{"CARD_OWNER", db::ColumnType::Text, 100},
                               {"SERVICE_ID", db::ColumnType::Integer},
                               {"SERVICE_UNIT", db::ColumnType::Text, 10},
                               {"SERVICE_NAME", db::ColumnType::Text, 40},
                               {"AMOUNT_ON_BEGIN", db::ColumnType::Float},
                               {"AMOUNT_WRITTEN_ON", db::ColumnType::Float},
                               {"AMOUNT_SELLING", db::ColumnType::Float},
                               {"CLIENT_NAME", db::ColumnType::Text, 255}});
               for (std::size_t i = 0; i < purses.size() && card.size(); ++i)
                   out.append({card.value(0, "OWNER"), purses.value(i, "CURRENCY_ID"),
                               purses.value(i, "SERVICE_UNIT"), purses.value(i, "CURRENCY_NAME"),
                               purses.value(i, "AMOUNT_ON_BEGIN"),
                               purses.value(i, "AMOUNT_WRITTEN_ON"),
                               purses.value(i, "AMOUNT_SELLING"), card.value(0, "NAME")});
               c.outCursor("P_RESULT_SET", std::move(out));
           }});
    // CARD_MONTH_TURNOVER_SERVICES(P_GRAPH_NUM, P_DATE_BEGIN, P_DATE_END, P_SERVICE, P_RESULT
    // out) -> CLIENT_NAME (the transaction's client), SERVICE_ID, SERVICE, AMOUNT_1 ..
    // AMOUNT_12 (the months of the year; a period longer than a year adds a month's figures of
    // every year into one column): with P_SERVICE 1 the quantities of each service, only those
    // of the session's list REP_MONTH_TURNOVER_SRV_LIST when it holds any; with P_SERVICE 0 the
    // money (sums after the discount) of all services, one row per client, SERVICE_ID 0.
    r.add({"CARD_BALANCE_PACK",
           "CARD_MONTH_TURNOVER_SERVICES",
           {in("P_GRAPH_NUM", kInt), in("P_DATE_BEGIN", kDate), in("P_DATE_END", kDate),
            in("P_SERVICE", kInt), out("P_RESULT", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const bool byService = intOr(c, "P_SERVICE", 0) == 1;
               db::Binds binds = period(c, "P_GRAPH_NUM", "P_DATE_BEGIN", "P_DATE_END");
               if (byService) binds.emplace_back("S", currentSessionId(s));
               const db::RowSet rows = s.fetch(
                   std::string("SELECT CL.NAME AS CLIENT_NAME, T.ID_CLIENT, T.WHO, T.ID_SERVICE, "
                               "S.NAME AS SERVICE,\n"
                               "       T.DATEOF, T.AMOUNT, T.AFTER_SUMPRICE\n") +
                       kCardTrn +
                       "  LEFT JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO\n" +
                       kInPeriod +
                       (byService ? "   AND (NOT EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE "
                                    "L.SESSION_ID = :S\n"
                                    "                      AND L.TYPE_ID = "
                                    "'REP_MONTH_TURNOVER_SRV_LIST')\n"
                                    "        OR T.ID_SERVICE IN (SELECT L.ID FROM X$TEMP_ID L "
                                    "WHERE L.SESSION_ID = :S\n"
                                    "                      AND L.TYPE_ID = "
                                    "'REP_MONTH_TURNOVER_SRV_LIST'))\n"
                                  : "") +
                       " ORDER BY CL.NAME, T.ID_CLIENT, T.WHO, T.ID_SERVICE",
                   binds);
               std::vector<db::Column> cols = {{"CLIENT_NAME", db::ColumnType::Text, 40},
                                               {"SERVICE_ID", db::ColumnType::Integer},
                                               {"SERVICE", db::ColumnType::Text, 40}};
               for (int m = 1; m <= 12; ++m)
                   cols.push_back({"AMOUNT_" + std::to_string(m), db::ColumnType::Float});
               db::RowSet out(std::move(cols));
               std::string lastKey;
               for (std::size_t i = 0; i < rows.size(); ++i) {
                   const std::int64_t service =
                       byService ? rows.value(i, "ID_SERVICE").toInt64() : 0;
                   const std::string key = rows.value(i, "ID_CLIENT").toString() + "/" +
                                           rows.value(i, "WHO").toString() + "/" +
                                           std::to_string(service);
                   if (key != lastKey) {
                       db::Row row = {rows.value(i, "CLIENT_NAME"), core::Variant(service),
                                      byService ? rows.value(i, "SERVICE") : core::Variant("")};
                       row.resize(15, core::Variant(0.0));
                       out.append(std::move(row));
                       lastKey = key;
                   }
                   const int month = rows.value(i, "DATEOF").toDateTime().month();
                   core::Variant& cell = out.rows().back()[std::size_t(2 + month)];
                   cell = core::Variant(cell.toDouble() +
                                        valueOf(rows, i, byService ? "AMOUNT" : "AFTER_SUMPRICE"));
               }
               for (db::Row& row : out.rows())
                   for (std::size_t m = 3; m < row.size(); ++m)
                       row[m] = core::Variant(rounded(row[m].toDouble(), byService ? 0 : 1));
               c.outCursor("P_RESULT", std::move(out));
           }});
    // GET_STAT_CARD_CLIENT(P_GRAPH_NUM, PDATEOFSTART, PDATEOFEND, DATASET out) -> CLIENT_ID,
    // CLIENT_NAME (the card's client; 0 and empty for a card without one), DATEOF, ID_STATE (the
    // state entered, the event's code), STATE (its text), PURSES (the card's purse ids, comma
    // separated, increasing), EMPLOYEE (who made the change): the card's changes of state in the
    // period by date.
    r.add({"CARD_BALANCE_PACK",
           "GET_STAT_CARD_CLIENT",
           {in("P_GRAPH_NUM", kInt), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
            out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds binds = period(c, "P_GRAPH_NUM", "PDATEOFSTART", "PDATEOFEND");
               db::RowSet rows = s.fetch(
                   "SELECT COALESCE(C.ID, 0) AS CLIENT_ID, COALESCE(C.NAME, '') AS CLIENT_NAME,\n"
                   "       E.DATE_EVENT AS DATEOF, E.EVENT_CODE AS ID_STATE, T.TEXT AS STATE,\n"
                   "       '' AS PURSES, EM.F_I_O AS EMPLOYEE\n"
                   "  FROM CARD K\n"
                   "  JOIN CARD_EVENT E ON E.ID_KARTY = K.ID\n"
                   "  LEFT JOIN CLIENT C ON C.ID = K.ID_CLIENT AND C.WHO = K.WHO\n"
                   "  LEFT JOIN CODE_TEXT T ON T.DOMAIN = 'CARD_STATE' AND T.CODE = E.EVENT_CODE\n"
                   "  LEFT JOIN EMPLOYEE EM ON EM.ID_CHELOVEKA = E.ID_EMPLOYEE\n"
                   " WHERE K.GRAFNUM = :G AND E.DATE_EVENT >= :D1 AND E.DATE_EVENT <= :D2\n"
                   " ORDER BY E.DATE_EVENT, E.ID",
                   binds);
               const db::RowSet purses = s.fetch(
                   "SELECT DISTINCT CP.ID_PURSE FROM CARD K JOIN CARD_PURSE CP ON CP.ID_KARTY = "
                   "K.ID\n WHERE K.GRAFNUM = :G ORDER BY CP.ID_PURSE",
                   {{"G", c.in("P_GRAPH_NUM")}});
               std::string list;
               for (std::size_t i = 0; i < purses.size(); ++i)
                   list += (i ? "," : "") + purses.value(i, "ID_PURSE").toString();
               const int col = rows.columnIndex("PURSES");
               rows.columns()[std::size_t(col)].type = db::ColumnType::Text;
               for (db::Row& row : rows.rows()) row[std::size_t(col)] = core::Variant(list);
               c.outCursor("DATASET", std::move(rows));
           }});
    // GET_STAT_CRD_CL_PRS_COUNT(P_GRAPH_NUM, PDATEOFEND, PURSE_COUNT out): the number of the
    // card's purses (not their highest id: a card with purses 1 and 3 has 2).
    r.add({"CARD_BALANCE_PACK",
           "GET_STAT_CRD_CL_PRS_COUNT",
           {in("P_GRAPH_NUM", kInt), in("PDATEOFEND", kDate), out("PURSE_COUNT", kFloat)},
           {},
           [](db::CallContext& c) {
               const core::Variant n = c.session().scalar(
                   "SELECT COUNT(DISTINCT CP.ID_PURSE) FROM CARD K\n"
                   "  JOIN CARD_PURSE CP ON CP.ID_KARTY = K.ID WHERE K.GRAFNUM = :G",
                   {{"G", c.in("P_GRAPH_NUM")}});
               c.out("PURSE_COUNT", core::Variant(n.isNull() ? 0.0 : n.toDouble()));
           }});
}

}  // namespace

void registerCardReportRoutines(db::RoutineRegistry& r) {
    registerCardsPackReports(r);
    registerCardBalancePackReports(r);
}

}  // namespace schema::packages
