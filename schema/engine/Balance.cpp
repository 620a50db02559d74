#include "schema/engine/Balance.h"

#include "db/Session.h"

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

ClientBalance clientBalance(db::Session& session, std::int64_t client, int who,
                            std::int64_t service, core::DateTime from, core::DateTime to,
                            Transactions transactions) {
    const db::Binds binds{
        {"C", client}, {"W", std::int64_t(who)}, {"SV", service}, {"D1", from}, {"D2", to}};
    ClientBalance b;
    // Account movements, summed by what they are and whether they precede the period.
    const db::RowSet moves = session.fetch(
        "SELECT CASE WHEN M.DATEOF < :D1 THEN 0 ELSE 1 END AS INSIDE, M.MARK, M.IS_PURSE_CHANGE,\n"
        "       M.IS_POSTPONED,\n"
        "       SUM(CASE WHEN M.ID_SERVICE = 1 THEN M.SUMPRICE ELSE M.AMOUNT END) AS VAL\n"
        "  FROM ACCOUNT_MOVE M\n"
        " WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.ID_SERVICE = :SV AND M.DATEOF <= :D2\n"
        "   AND M.MARK <> -2\n"
        " GROUP BY CASE WHEN M.DATEOF < :D1 THEN 0 ELSE 1 END, M.MARK, M.IS_PURSE_CHANGE,\n"
        "          M.IS_POSTPONED",
        binds);
    for (std::size_t r = 0; r < moves.size(); ++r) {
        const bool inside = moves.value(r, "INSIDE").toInt64() == 1;
        const std::int64_t mark = moves.value(r, "MARK").toInt64();
        const bool purse = moves.value(r, "IS_PURSE_CHANGE").toInt64() == 1;
        const bool postponed = moves.value(r, "IS_POSTPONED").toInt64() == 1;
        const double v = moves.value(r, "VAL").isNull() ? 0 : moves.value(r, "VAL").toDouble();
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
    // Sales from the purse of the service.
    const db::RowSet sales = session.fetch(
        "SELECT CASE WHEN T.DATEOF < :D1 THEN 0 ELSE 1 END AS INSIDE,\n"
        "       CASE WHEN T.ID_OPERATION IN (3, 24) THEN 1 ELSE 0 END AS ON_CARD,\n"
        "       T.POS_EMITENT_OWN,\n"
        "       SUM(CASE WHEN T.ID_CURRENCY = 1 THEN T.AFTER_SUMPRICE ELSE T.AMOUNT END) AS VAL\n"
        "  FROM " +
            std::string(transactions == Transactions::Archive ? "TRN_ARCHIVE" : "TRN") +
            " T\n"
            " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.ID_CURRENCY = :SV AND T.DATEOF <= :D2\n"
            "   AND T.ID_OPERATION IN (1, 2, 3, 24)\n"
            " GROUP BY CASE WHEN T.DATEOF < :D1 THEN 0 ELSE 1 END,\n"
            "          CASE WHEN T.ID_OPERATION IN (3, 24) THEN 1 ELSE 0 END, T.POS_EMITENT_OWN",
        binds);
    for (std::size_t r = 0; r < sales.size(); ++r) {
        const bool inside = sales.value(r, "INSIDE").toInt64() == 1;
        const bool onCard = sales.value(r, "ON_CARD").toInt64() == 1;
        const bool other = sales.value(r, "POS_EMITENT_OWN").toInt64() == 0;
        const double v = sales.value(r, "VAL").isNull() ? 0 : sales.value(r, "VAL").toDouble();
        if (!inside) {
            (onCard ? b.cardOpening : b.accountOpening) -= v;
            continue;
        }
        (onCard ? b.cardSales : b.accountSales) += v;
        if (other) (onCard ? b.otherNetworkCardSales : b.otherNetworkAccountSales) += v;
    }
    const core::Variant postponed = session.scalar(
        "SELECT SUM(P.AMOUNT) FROM POSTPONED_OP P JOIN CARD K ON K.ID = P.ID_KARTY\n"
        " WHERE K.ID_CLIENT = :C AND K.WHO = :W AND P.ID_PURSE = :SV AND P.STATE = 0\n"
        "   AND P.DATE_FROM >= :D1 AND P.DATE_FROM <= :D2",
        binds);
    if (!postponed.isNull()) b.cardPostponed = postponed.toDouble();
    for (double* v :
         {&b.accountOpening, &b.cardOpening, &b.topUps, &b.postponedTopUps, &b.accountSales,
          &b.cardSales, &b.otherNetworkAccountSales, &b.otherNetworkCardSales, &b.writeOffs,
          &b.compensation, &b.movedOntoCards, &b.movedBackFromCards, &b.cardPostponed})
        *v = rounded(*v, service);
    return b;
}

}  // namespace schema::engine
