/*
 * Groups the period's transactions by client and service in one SQL query, then fixes column types
 * and rounds the money in the fetched rows before returning them.
 */
#include "schema/engine/Turnover.h"

#include "core/Rounding.h"
#include "db/Session.h"

#include <cmath>

namespace schema::engine {

db::RowSet turnoverByClientService(db::Session& session, core::DateTime from, core::DateTime to) {
    // Both bounds are inclusive to the moment: a D2 at midnight leaves out the rest of that day.
    db::RowSet rows = session.fetch(
        "SELECT T.ID_CLIENT, T.WHO, T.ID_SERVICE, SUM(T.AMOUNT) AS AMOUNT, "
        "SUM(T.AFTER_SUMPRICE + T.DISCONT) AS BEFORE_SUMPRICE, SUM(T.DISCONT) AS DISCONT, "
        "SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE, COUNT(*) AS TRN_COUNT "
        "FROM TRN T WHERE T.DATEOF >= :D1 AND T.DATEOF <= :D2 "
        "GROUP BY T.WHO, T.ID_CLIENT, T.ID_SERVICE ORDER BY T.WHO, T.ID_CLIENT, T.ID_SERVICE",
        {{"D1", from}, {"D2", to}});
    auto& cols = rows.columns();
    // Indexes follow the SELECT order: 3 is AMOUNT, a quantity and so typed but not rounded below;
    // 4 to 6 are the money sums. Reordering the SELECT means changing both loops.
    for (int c : {3, 4, 5, 6}) cols[std::size_t(c)].type = db::ColumnType::Float;
    // Sums of doubles drift by fractions of a kopeck; the figures are money.
    for (db::Row& r : rows.rows())
        for (std::size_t c : {4u, 5u, 6u})
            if (!r[c].isNull()) r[c] = core::roundMoney(r[c].toDouble());
    return rows;
}

}  // namespace schema::engine
