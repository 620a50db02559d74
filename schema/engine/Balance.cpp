#include "schema/engine/Balance.h"

#include "db/RowSet.h"
#include "db/Session.h"

#include <string>

#include <cmath>

namespace schema::engine {

namespace {

double rounded(double value, std::int64_t service) {
    const double scale = service == 1 ? 100.0 : 1000.0;
    const double r = std::round(value * scale) / scale;
    return r == 0 ? 0.0 : r;  // never "-0"
}

}  // namespace

double ClientBalance::opening() const {
    return accountOpening + cardOpening;
}
double ClientBalance::sales() const {
    return accountSales + cardSales;
}
double ClientBalance::otherNetworkSales() const {
    return otherNetworkAccountSales + otherNetworkCardSales;
}
double ClientBalance::accountClosing() const {
    return accountOpening + topUps - accountSales - writeOffs + compensation - movedOntoCards +
           movedBackFromCards;
}
double ClientBalance::cardClosing() const {
    return cardOpening + movedOntoCards - movedBackFromCards - cardSales;
}
double ClientBalance::closing() const {
    return accountClosing() + cardClosing();
}
bool ClientBalance::empty() const {
    for (double v : {accountOpening, cardOpening, topUps, postponedTopUps, accountSales, cardSales,
                     otherNetworkAccountSales, otherNetworkCardSales, writeOffs, compensation,
                     movedOntoCards, movedBackFromCards, cardPostponed})
        if (v != 0) return false;
    return true;
}

namespace {

// The statements of a balance: of one service (bound as :SV) or of every service, each row then
// led by its service SV.
struct BalanceSql {
    std::string moves, sales, postponed;
};

BalanceSql balanceSql(bool everyService, Transactions transactions) {
    BalanceSql q;
    // Account movements, summed by what they are and whether they precede the period.
    q.moves = "SELECT " + std::string(everyService ? "M.ID_SERVICE AS SV,\n       " : "") +
              "CASE WHEN M.DATEOF < :D1 THEN 0 ELSE 1 END AS INSIDE, M.MARK, M.IS_PURSE_CHANGE,\n"
              "       M.IS_POSTPONED,\n"
              "       SUM(CASE WHEN M.ID_SERVICE = 1 THEN M.SUMPRICE ELSE M.AMOUNT END) AS VAL\n"
              "  FROM ACCOUNT_MOVE M\n"
              " WHERE M.ID_CLIENT = :C AND M.WHO = :W" +
              std::string(everyService ? "" : " AND M.ID_SERVICE = :SV") +
              " AND M.DATEOF <= :D2\n"
              "   AND M.MARK <> -2\n"
              " GROUP BY " +
              std::string(everyService ? "M.ID_SERVICE, " : "") +
              "CASE WHEN M.DATEOF < :D1 THEN 0 ELSE 1 END, M.MARK, M.IS_PURSE_CHANGE,\n"
              "          M.IS_POSTPONED";
    // Sales from the purse of the service.
    q.sales =
        "SELECT " + std::string(everyService ? "T.ID_CURRENCY AS SV,\n       " : "") +
        "CASE WHEN T.DATEOF < :D1 THEN 0 ELSE 1 END AS INSIDE,\n"
        "       CASE WHEN T.ID_OPERATION IN (3, 24) THEN 1 ELSE 0 END AS ON_CARD,\n"
        "       T.POS_EMITENT_OWN,\n"
        "       SUM(CASE WHEN T.ID_CURRENCY = 1 THEN T.AFTER_SUMPRICE ELSE T.AMOUNT END) AS VAL\n"
        "  FROM " +
        std::string(transactions == Transactions::Archive ? "TRN_ARCHIVE" : "TRN") +
        " T\n"
        " WHERE T.ID_CLIENT = :C AND T.WHO = :W" +
        // Every service: a range on the purse keeps the scan on the covering index of
        // the client's purses (service ids are positive), not on its dates.
        std::string(everyService ? " AND T.ID_CURRENCY > 0" : " AND T.ID_CURRENCY = :SV") +
        " AND T.DATEOF <= :D2\n"
        "   AND T.ID_OPERATION IN (1, 2, 3, 24)\n"
        " GROUP BY " +
        std::string(everyService ? "T.ID_CURRENCY, " : "") +
        "CASE WHEN T.DATEOF < :D1 THEN 0 ELSE 1 END,\n"
        "          CASE WHEN T.ID_OPERATION IN (3, 24) THEN 1 ELSE 0 END, T.POS_EMITENT_OWN";
    q.postponed = "SELECT " + std::string(everyService ? "P.ID_PURSE AS SV, " : "") +
                  "SUM(P.AMOUNT) AS VAL FROM POSTPONED_OP P JOIN CARD K ON K.ID = P.ID_KARTY\n"
                  " WHERE K.ID_CLIENT = :C AND K.WHO = :W" +
                  std::string(everyService ? "" : " AND P.ID_PURSE = :SV") +
                  " AND P.STATE = 0\n"
                  "   AND P.DATE_FROM >= :D1 AND P.DATE_FROM <= :D2" +
                  std::string(everyService ? "\n GROUP BY P.ID_PURSE" : "");
    return q;
}

double valueOf(const db::RowSet& rows, std::size_t r) {
    const core::Variant& v = rows.value(r, "VAL");
    return v.isNull() ? 0 : v.toDouble();
}

void addMove(ClientBalance& b, const db::RowSet& moves, std::size_t r) {
    const bool inside = moves.value(r, "INSIDE").toInt64() == 1;
    const std::int64_t mark = moves.value(r, "MARK").toInt64();
    const bool purse = moves.value(r, "IS_PURSE_CHANGE").toInt64() == 1;
    const bool postponed = moves.value(r, "IS_POSTPONED").toInt64() == 1;
    const double v = valueOf(moves, r);
    if (purse) {
        const double toCards = mark == -1 ? v : mark == 1 ? -v : 0;
        if (inside) {
            (mark == -1 ? b.movedOntoCards : b.movedBackFromCards) += mark == 0 ? 0 : v;
        } else {
            b.accountOpening -= toCards;
            b.cardOpening += toCards;
        }
    } else if (postponed && mark == 1) {
        if (inside) b.postponedTopUps += v;
    } else {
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

void addSale(ClientBalance& b, const db::RowSet& sales, std::size_t r) {
    const bool inside = sales.value(r, "INSIDE").toInt64() == 1;
    const bool onCard = sales.value(r, "ON_CARD").toInt64() == 1;
    const bool other = sales.value(r, "POS_EMITENT_OWN").toInt64() == 0;
    const double v = valueOf(sales, r);
    if (!inside) {
        (onCard ? b.cardOpening : b.accountOpening) -= v;
        return;
    }
    (onCard ? b.cardSales : b.accountSales) += v;
    if (other) (onCard ? b.otherNetworkCardSales : b.otherNetworkAccountSales) += v;
}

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
    const BalanceSql q = balanceSql(false, transactions);
    ClientBalance b;
    const db::RowSet moves = session.fetch(q.moves, binds);
    for (std::size_t r = 0; r < moves.size(); ++r) addMove(b, moves, r);
    const db::RowSet sales = session.fetch(q.sales, binds);
    for (std::size_t r = 0; r < sales.size(); ++r) addSale(b, sales, r);
    const core::Variant postponed = session.scalar(q.postponed, binds);
    if (!postponed.isNull()) b.cardPostponed = postponed.toDouble();
    roundFigures(b, service);
    return b;
}

std::map<std::int64_t, ClientBalance> clientBalances(db::Session& session, std::int64_t client,
                                                     int who, core::DateTime from,
                                                     core::DateTime to, Transactions transactions) {
    const db::Binds binds{{"C", client}, {"W", std::int64_t(who)}, {"D1", from}, {"D2", to}};
    const BalanceSql q = balanceSql(true, transactions);
    std::map<std::int64_t, ClientBalance> out;
    auto service = [](const db::RowSet& rows, std::size_t r) {
        return rows.value(r, "SV").toInt64();
    };
    const db::RowSet moves = session.fetch(q.moves, binds);
    for (std::size_t r = 0; r < moves.size(); ++r) addMove(out[service(moves, r)], moves, r);
    const db::RowSet sales = session.fetch(q.sales, binds);
    for (std::size_t r = 0; r < sales.size(); ++r) addSale(out[service(sales, r)], sales, r);
    const db::RowSet postponed = session.fetch(q.postponed, binds);
    for (std::size_t r = 0; r < postponed.size(); ++r)
        if (!postponed.value(r, "VAL").isNull())
            out[service(postponed, r)].cardPostponed = valueOf(postponed, r);
    for (auto& [id, b] : out) roundFigures(b, id);
    return out;
}

double unconfirmedOnlineSales(db::Session& session, std::int64_t client, int who,
                              std::int64_t service, core::DateTime from, core::DateTime to) {
    const core::Variant v = session.scalar(
        "SELECT SUM(CASE WHEN T.ID_CURRENCY = 1 THEN T.AFTER_SUMPRICE ELSE T.AMOUNT END)\n"
        "  FROM TRN T\n WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.ID_CURRENCY = :SV\n"
        "   AND T.DATEOF BETWEEN :D1 AND :D2 AND T.IS_ONLINE = 1 AND T.IS_CONFIRMED = 0",
        {{"C", client}, {"W", std::int64_t(who)}, {"SV", service}, {"D1", from}, {"D2", to}});
    return v.isNull() ? 0.0 : rounded(v.toDouble(), service);
}

}  // namespace schema::engine
