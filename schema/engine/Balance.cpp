/*
 * Computes a client's balances by building SQL text, letting the database sum the client's rows,
 * and adding the summed rows into the figures of `ClientBalance`. One path serves a single service
 * through `balanceSql`, the other every service over several periods through `everyServiceSql`;
 * both hand their movements to `addMove`. Sales arrive as one row of overlapping sums on the first
 * path and as grouped rows on the second, hence `addSales` beside `addSale`. Figures are rounded
 * only after the last row is added, and totals such as `closing` are worked out on demand from the
 * rounded parts. The code only reads the database and keeps no state between calls.
 */
#include "schema/engine/Balance.h"

#include "db/RowSet.h"
#include "db/Session.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace schema::engine {

namespace {

// Rounds to 2 decimals for service 1 and to 3 for the others, halves away from zero: 12.3456 gives
// 12.35 as money and 12.346 otherwise. A small negative residue such as -0.0004 would round to
// -0.0, which compares equal to 0 and is replaced by a plain 0.
double rounded(double value, std::int64_t service) {
    const double scale = service == 1 ? 100.0 : 1000.0;
    const double r = std::round(value * scale) / scale;
    return r == 0 ? 0.0 : r;  // never "-0"
}

}  // namespace

// The two parts can cancel out, say 5 and -5, so a zero here does not mean that the balance is
// `empty`.
double ClientBalance::opening() const {
    return accountOpening + cardOpening;
}
double ClientBalance::sales() const {
    return accountSales + cardSales;
}
// A part of `sales`, not an addition to it: the same rows are already in `accountSales` and
// `cardSales`, so adding the two totals would count them twice.
double ClientBalance::otherNetworkSales() const {
    return otherNetworkAccountSales + otherNetworkCardSales;
}
// With an opening of 100, top-ups of 50, sales of 30, write-offs of 5, a compensation of 2, 20
// moved onto the cards and 4 moved back, the account closes at 101. Postponed top-ups have no
// place in the sum.
double ClientBalance::accountClosing() const {
    return accountOpening + topUps - accountSales - writeOffs + compensation - movedOntoCards +
           movedBackFromCards;
}
// Transfers enter with the signs opposite to those in `accountClosing`. With an opening of 10, 20
// moved on, 4 moved back and card sales of 8, the cards close at 18.
double ClientBalance::cardClosing() const {
    return cardOpening + movedOntoCards - movedBackFromCards - cardSales;
}
// The transfers cancel out here: in the example above 101 + 18 = 119, which is also 110 + 50 - 38
// - 5 + 2. A change to the sign of a transfer in one of the two closings must be matched in the
// other.
double ClientBalance::closing() const {
    return accountClosing() + cardClosing();
}
// Compares exactly with zero, which suits rounded figures, since `roundFigures` has turned the
// tiny residues of summing doubles into 0. Figures that enter no balance count as well: one with
// nothing but a postponed top-up is not empty.
bool ClientBalance::empty() const {
    for (double v : {accountOpening, cardOpening, topUps, postponedTopUps, accountSales, cardSales,
                     otherNetworkAccountSales, otherNetworkCardSales, writeOffs, compensation,
                     movedOntoCards, movedBackFromCards, cardPostponed})
        if (v != 0) return false;
    return true;
}

namespace {

// The statements of a balance of one service (bound as :SV) over [:D1, :D2].
struct BalanceSql {
    std::string moves, sales, postponed;
};

// A call reads its sales from one of the two tables, not from both; the movements come from
// ACCOUNT_MOVE either way.
std::string transactionsTable(Transactions transactions) {
    return transactions == Transactions::Archive ? "TRN_ARCHIVE" : "TRN";
}

// The service matters twice: here it picks the column of the sales text, and later it is bound as
// :SV. Both must be the same service, or quantities would be summed as money.
BalanceSql balanceSql(Transactions transactions, std::int64_t service) {
    BalanceSql q;
    // Account movements, summed by what they are and whether they precede the period.
    q.moves =
        "SELECT CASE WHEN M.DATEOF < :D1 THEN 0 ELSE 1 END AS INSIDE, M.MARK, M.IS_PURSE_CHANGE,\n"
        "       M.IS_POSTPONED,\n"
        "       SUM(CASE WHEN M.ID_SERVICE = 1 THEN M.SUMPRICE ELSE M.AMOUNT END) AS VAL\n"
        "  FROM ACCOUNT_MOVE M\n"
        " WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.ID_SERVICE = :SV AND M.DATEOF <= :D2\n"
        "   AND M.MARK <> -2\n"
        " GROUP BY CASE WHEN M.DATEOF < :D1 THEN 0 ELSE 1 END, M.MARK, M.IS_PURSE_CHANGE,\n"
        "          M.IS_POSTPONED";
    // Sales from the purse of the service in one row of overlapping sums (every sale, those
    // before the period, those on the cards, ...) that `addSales` takes apart: a client's whole
    // history is summed in one pass, without sorting it into groups first.
    const std::string value = service == 1 ? "T.AFTER_SUMPRICE" : "T.AMOUNT";
    // The CASE has no ELSE, so a sale that fails the condition gives NULL and SUM passes over it.
    // When no sale meets the condition the sum itself is NULL, which `addSales` reads as 0.
    auto sumWhen = [&value](const char* when, const char* as) {
        return "SUM(CASE WHEN " + std::string(when) + " THEN " + value + " END) AS " + as;
    };
    // The WHERE clause already cuts off sales after :D2, so a sale that is not before :D1 lies
    // within the period. Sales in other networks are summed only within the period, because the
    // opening balances do not tell networks apart.
    q.sales = "SELECT SUM(" + value + ") AS ALL_SALES,\n       " +
              sumWhen("T.DATEOF < :D1", "BEFORE_SALES") + ",\n       " +
              sumWhen("T.ID_OPERATION IN (3, 24)", "CARD_SALES") + ",\n       " +
              sumWhen("T.ID_OPERATION IN (3, 24) AND T.DATEOF < :D1", "CARD_BEFORE") +
              ",\n       " + sumWhen("T.POS_EMITENT_OWN = 0 AND T.DATEOF >= :D1", "OTHER_SALES") +
              ",\n       " +
              sumWhen("T.POS_EMITENT_OWN = 0 AND T.DATEOF >= :D1 AND T.ID_OPERATION IN (3, 24)",
                      "OTHER_CARD_SALES") +
              "\n  FROM " + transactionsTable(transactions) +
              " T\n"
              " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.ID_CURRENCY = :SV AND T.DATEOF <= :D2\n"
              "   AND T.ID_OPERATION IN (1, 2, 3, 24)";
    // Only operations starting within the period are summed, both ends included; earlier ones do
    // not go into an opening figure. AMOUNT is used for every purse, the money purse too.
    q.postponed =
        "SELECT SUM(P.AMOUNT) AS VAL FROM POSTPONED_OP P JOIN CARD K ON K.ID = P.ID_KARTY\n"
        " WHERE K.ID_CLIENT = :C AND K.WHO = :W AND P.ID_PURSE = :SV AND P.STATE = 0\n"
        "   AND P.DATE_FROM >= :D1 AND P.DATE_FROM <= :D2";
    return q;
}

// The statements of the balances of every service over several periods at once, the i-th
// [:F<i>, :T<i>]: the movements and sales up to the latest end (:TMAX), each row led by its
// service SV and, per period, where its date lies (IN<i>: 0 before the period, 1 within it, 2
// after it), so that one reading of the client's rows serves every period; the postponed
// operations one statement per period (over [:F<i>, :T<i>]).
struct EveryServiceSql {
    std::string moves, sales;
    std::vector<std::string> postponed;
};

EveryServiceSql everyServiceSql(std::size_t periods, Transactions transactions) {
    // Builds one CASE column per period. The select list needs the names IN<i>, while GROUP BY
    // repeats the same expressions without names, so both must come from this one lambda to stay
    // equal. Each column ends with a comma, so another column has to follow the returned text.
    auto places = [periods](const std::string& date, bool named) {
        std::string s;
        for (std::size_t i = 0; i < periods; ++i) {
            const std::string n = std::to_string(i);
            // With January as period 0 and February as period 1, a row of 10 January gets IN0 = 1
            // and IN1 = 0, thus within January and part of February's opening. A row of 10
            // February gets IN0 = 2 and IN1 = 1, so January ignores it.
            s += "CASE WHEN " + date + " > :T" + n + " THEN 2 WHEN " + date + " < :F" + n +
                 " THEN 0 ELSE 1 END" + (named ? " AS IN" + n : std::string()) + ",\n       ";
        }
        return s;
    };
    EveryServiceSql q;
    // The service is now a column, not a bind, so the choice between SUMPRICE and AMOUNT is made
    // per row by the CASE, also in the sales below.
    q.moves = "SELECT M.ID_SERVICE AS SV,\n       " + places("M.DATEOF", true) +
              "M.MARK, M.IS_PURSE_CHANGE, M.IS_POSTPONED,\n"
              "       SUM(CASE WHEN M.ID_SERVICE = 1 THEN M.SUMPRICE ELSE M.AMOUNT END) AS VAL\n"
              "  FROM ACCOUNT_MOVE M\n"
              " WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.DATEOF <= :TMAX\n"
              "   AND M.MARK <> -2\n"
              " GROUP BY M.ID_SERVICE,\n       " +
              places("M.DATEOF", false) + "M.MARK, M.IS_PURSE_CHANGE, M.IS_POSTPONED";
    // A range on the purse keeps the scan on the covering index of the client's purses
    // (service ids are positive), not on its dates.
    q.sales = "SELECT T.ID_CURRENCY AS SV,\n       " + places("T.DATEOF", true) +
              "CASE WHEN T.ID_OPERATION IN (3, 24) THEN 1 ELSE 0 END AS ON_CARD,\n"
              "       T.POS_EMITENT_OWN,\n"
              "       SUM(CASE WHEN T.ID_CURRENCY = 1 THEN T.AFTER_SUMPRICE ELSE T.AMOUNT END)"
              " AS VAL\n"
              "  FROM " +
              transactionsTable(transactions) +
              " T\n"
              " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.ID_CURRENCY > 0"
              " AND T.DATEOF <= :TMAX\n"
              "   AND T.ID_OPERATION IN (1, 2, 3, 24)\n"
              " GROUP BY T.ID_CURRENCY,\n       " +
              places("T.DATEOF", false) +
              "CASE WHEN T.ID_OPERATION IN (3, 24) THEN 1 ELSE 0 END, T.POS_EMITENT_OWN";
    // Postponed operations get a statement of their own for each period: they count only inside it
    // and make no opening, so the places would be of no use to them.
    for (std::size_t i = 0; i < periods; ++i) {
        const std::string n = std::to_string(i);
        q.postponed.push_back(
            "SELECT P.ID_PURSE AS SV, SUM(P.AMOUNT) AS VAL FROM POSTPONED_OP P JOIN CARD K ON "
            "K.ID = P.ID_KARTY\n"
            " WHERE K.ID_CLIENT = :C AND K.WHO = :W AND P.STATE = 0\n"
            "   AND P.DATE_FROM >= :F" +
            n + " AND P.DATE_FROM <= :T" + n + "\n GROUP BY P.ID_PURSE");
    }
    return q;
}

// SUM gives NULL when every value of a group is NULL; that counts as 0.
double valueOf(const db::RowSet& rows, std::size_t r) {
    const core::Variant& v = rows.value(r, "VAL");
    return v.isNull() ? 0 : v.toDouble();
}

// Only the movements of `balanceSql` carry INSIDE; rows of `everyServiceSql` have IN<i> in its
// place and are sorted out in `clientBalances`.
bool insideOf(const db::RowSet& rows, std::size_t r) {
    return rows.value(r, "INSIDE").toInt64() == 1;
}

// A row of the movements or the sales, `inside` the period or before it.
void addMove(ClientBalance& b, const db::RowSet& moves, std::size_t r, bool inside) {
    const std::int64_t mark = moves.value(r, "MARK").toInt64();
    const bool purse = moves.value(r, "IS_PURSE_CHANGE").toInt64() == 1;
    const bool postponed = moves.value(r, "IS_POSTPONED").toInt64() == 1;
    const double v = valueOf(moves, r);
    // The transfer test comes first, so a row marked both as a transfer and as postponed is taken
    // as a transfer.
    if (purse) {
        // The value that the cards gain: positive for mark -1, negative for mark 1, nothing for
        // mark 0.
        const double toCards = mark == -1 ? v : mark == 1 ? -v : 0;
        if (inside) {
            (mark == -1 ? b.movedOntoCards : b.movedBackFromCards) += mark == 0 ? 0 : v;
        } else {
            // A transfer before the period only shifts value between the two openings: 200 moved
            // onto the cards lowers the account by 200 and raises the cards by 200, and `opening`
            // stays the same.
            b.accountOpening -= toCards;
            b.cardOpening += toCards;
        }
    } else if (postponed && mark == 1) {
        // A postponed top-up dated before the period is dropped altogether, because it belongs to
        // no opening balance.
        if (inside) b.postponedTopUps += v;
    } else {
        // Write-offs are subtracted and the rest added, so a compensation (mark 0) keeps the sign
        // it is stored with. Within the period the value goes unsigned into its own figure, and
        // `accountClosing` applies the sign.
        const double signedValue = mark == -1 ? -v : v;
        if (!inside)
            b.accountOpening += signedValue;
        else if (mark == 1)
            b.topUps += v;
        else if (mark == -1)
            b.writeOffs += v;
        else
            b.compensation += v;
    }
}

void addSale(ClientBalance& b, const db::RowSet& sales, std::size_t r, bool inside) {
    const bool onCard = sales.value(r, "ON_CARD").toInt64() == 1;
    const bool other = sales.value(r, "POS_EMITENT_OWN").toInt64() == 0;
    const double v = valueOf(sales, r);
    // An earlier sale lowers the opening of the purse it was paid from. A return is negative and
    // therefore raises it.
    if (!inside) {
        (onCard ? b.cardOpening : b.accountOpening) -= v;
        return;
    }
    (onCard ? b.cardSales : b.accountSales) += v;
    // A sale in another network is added a second time, to the figure that shows its share; the
    // line above has already counted it in the sales.
    if (other) (onCard ? b.otherNetworkCardSales : b.otherNetworkAccountSales) += v;
}

// The row of overlapping sums of a balance's sales statement: operations 3 and 24 are the cards'
// purses', every other one the account's.
void addSales(ClientBalance& b, const db::RowSet& sales) {
    if (sales.empty()) return;
    // An aggregate without GROUP BY returns one row even for a client without sales, with NULL in
    // its columns, so the NULL test is the usual path for such a client.
    auto sum = [&sales](const char* name) {
        const core::Variant& v = sales.value(0, name);
        return v.isNull() ? 0.0 : v.toDouble();
    };
    // Takes the overlaps apart. With all sales 100, 40 of them before the period, 30 on cards and
    // 10 both, `card` is 20. The account opening then falls by 30 and the card opening by 10,
    // while account sales get 100 - 40 - 20 = 40; the period's sales are 40 + 20 = 60, as they
    // must be.
    const double before = sum("BEFORE_SALES"), cardBefore = sum("CARD_BEFORE"),
                 card = sum("CARD_SALES") - cardBefore, other = sum("OTHER_SALES"),
                 otherCard = sum("OTHER_CARD_SALES");
    b.accountOpening -= before - cardBefore;
    b.cardOpening -= cardBefore;
    b.accountSales += sum("ALL_SALES") - before - card;
    b.cardSales += card;
    b.otherNetworkAccountSales += other - otherCard;
    b.otherNetworkCardSales += otherCard;
}

// Has to run once, after all rows are added: rounding earlier would let the error of each row pile
// up. A new figure in `ClientBalance` must be listed here and in `empty`.
void roundFigures(ClientBalance& b, std::int64_t service) {
    for (double* v :
         {&b.accountOpening, &b.cardOpening, &b.topUps, &b.postponedTopUps, &b.accountSales,
          &b.cardSales, &b.otherNetworkAccountSales, &b.otherNetworkCardSales, &b.writeOffs,
          &b.compensation, &b.movedOntoCards, &b.movedBackFromCards, &b.cardPostponed})
        *v = rounded(*v, service);
}

}  // namespace

ClientBalance clientBalance(db::Session& session, std::int64_t client, int who,
                            std::int64_t service, core::DateTime from, core::DateTime to,
                            Transactions transactions) {
    const db::Binds binds{
        {"C", client}, {"W", std::int64_t(who)}, {"SV", service}, {"D1", from}, {"D2", to}};
    const BalanceSql q = balanceSql(transactions, service);
    ClientBalance b;
    const db::RowSet moves = session.fetch(q.moves, binds);
    for (std::size_t r = 0; r < moves.size(); ++r) addMove(b, moves, r, insideOf(moves, r));
    addSales(b, session.fetch(q.sales, binds));
    const core::Variant postponed = session.scalar(q.postponed, binds);
    // NULL means that no postponed operation was found, and the figure keeps its initial 0.
    if (!postponed.isNull()) b.cardPostponed = postponed.toDouble();
    roundFigures(b, service);
    return b;
}

std::vector<std::map<std::int64_t, ClientBalance>> clientBalances(
    db::Session& session, std::int64_t client, int who,
    const std::vector<std::pair<core::DateTime, core::DateTime>>& periods,
    Transactions transactions) {
    std::vector<std::map<std::int64_t, ClientBalance>> out(periods.size());
    // Must come before `periods.front()`, which is undefined on an empty vector.
    if (periods.empty()) return out;
    db::Binds binds{{"C", client}, {"W", std::int64_t(who)}};
    core::DateTime last = periods.front().second;
    for (std::size_t i = 0; i < periods.size(); ++i) {
        binds.push_back({"F" + std::to_string(i), periods[i].first});
        binds.push_back({"T" + std::to_string(i), periods[i].second});
        // The periods may overlap and come in any order, so the latest end is searched for. It
        // limits the reading to rows that at least one period can use.
        if (last < periods[i].second) last = periods[i].second;
    }
    binds.push_back({"TMAX", last});
    const EveryServiceSql q = everyServiceSql(periods.size(), transactions);
    // A row adds to each period it does not follow.
    auto spread = [&](const db::RowSet& rows, auto add) {
        // Column positions are looked up once per result, not for each row and period.
        std::vector<int> place(periods.size());
        for (std::size_t i = 0; i < periods.size(); ++i)
            place[i] = rows.columnIndex("IN" + std::to_string(i));
        const int sv = rows.columnIndex("SV");
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t i = 0; i < periods.size(); ++i) {
                // Place 2 is skipped before `out[i][...]` is touched, since that access creates
                // the service's entry. A service whose rows all follow period i therefore gets no
                // entry from them, while one with only earlier rows does get one, for its opening.
                const std::int64_t where = rows.row(r)[std::size_t(place[i])].toInt64();
                if (where != 2)
                    add(out[i][rows.row(r)[std::size_t(sv)].toInt64()], rows, r, where == 1);
            }
    };
    spread(session.fetch(q.moves, binds), addMove);
    spread(session.fetch(q.sales, binds), addSale);
    for (std::size_t i = 0; i < periods.size(); ++i) {
        // The binds of all periods and :TMAX are passed each time, though the statement names only
        // :C, :W and the bounds of period i. Grouping gives one row per purse, so the value is
        // assigned and not added. It may create the entry of a service that has no movement or
        // sale.
        const db::RowSet postponed = session.fetch(q.postponed[i], binds);
        for (std::size_t r = 0; r < postponed.size(); ++r)
            if (!postponed.value(r, "VAL").isNull())
                out[i][postponed.value(r, "SV").toInt64()].cardPostponed = valueOf(postponed, r);
    }
    // The map's key is the service, which decides between 2 and 3 decimals.
    for (auto& balances : out)
        for (auto& [id, b] : balances) roundFigures(b, id);
    return out;
}

std::map<std::int64_t, ClientBalance> clientBalances(db::Session& session, std::int64_t client,
                                                     int who, core::DateTime from,
                                                     core::DateTime to, Transactions transactions) {
    // One period gives a vector of one map, so `front()` is valid. The vector is a temporary, and
    // the move takes the map out of it without copying.
    return std::move(clientBalances(session, client, who, {{from, to}}, transactions).front());
}

// The value (VAL) of a client's unconfirmed online sales of a period, :C :W :D1 :D2, to which
// the callers add a purse or a grouping by purse.
constexpr const char* kUnconfirmedOnlineSales =
    "SUM(CASE WHEN T.ID_CURRENCY = 1 THEN T.AFTER_SUMPRICE ELSE T.AMOUNT END) AS VAL\n"
    "  FROM TRN T\n WHERE T.ID_CLIENT = :C AND T.WHO = :W\n"
    "   AND T.DATEOF BETWEEN :D1 AND :D2 AND T.IS_ONLINE = 1 AND T.IS_CONFIRMED = 0";

// The shared text ends inside the WHERE clause, so a further condition can simply be appended.
// Both ends of the period count, and the sales are always read from TRN.
double unconfirmedOnlineSales(db::Session& session, std::int64_t client, int who,
                              std::int64_t service, core::DateTime from, core::DateTime to) {
    const core::Variant v = session.scalar(
        std::string("SELECT ") + kUnconfirmedOnlineSales + " AND T.ID_CURRENCY = :SV",
        {{"C", client}, {"W", std::int64_t(who)}, {"SV", service}, {"D1", from}, {"D2", to}});
    return v.isNull() ? 0.0 : rounded(v.toDouble(), service);
}

// The shared text begins at the summed column, which lets the purse be put in front of it. A purse
// without such sales has no entry in the result, where the overload for one service returns 0.
std::map<std::int64_t, double> unconfirmedOnlineSales(db::Session& session, std::int64_t client,
                                                      int who, core::DateTime from,
                                                      core::DateTime to) {
    const db::RowSet rows =
        session.fetch(std::string("SELECT T.ID_CURRENCY AS SV, ") + kUnconfirmedOnlineSales +
                          "\n GROUP BY T.ID_CURRENCY",
                      {{"C", client}, {"W", std::int64_t(who)}, {"D1", from}, {"D2", to}});
    std::map<std::int64_t, double> out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::int64_t service = rows.value(r, "SV").toInt64();
        out[service] = rounded(valueOf(rows, r), service);
    }
    return out;
}

}  // namespace schema::engine
