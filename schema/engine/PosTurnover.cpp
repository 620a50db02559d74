/*
 * Builds SQL fragments for queries over point-of-sale transactions: a join, a WHERE clause and the
 * binds they need, plus two column expressions. The fragments expect the transactions under the
 * alias T, and the VAT expression also needs SV.
 */
#include "schema/engine/PosTurnover.h"

namespace schema::engine {

PosTransactions posTransactions(const PosScope& scope) {
    PosTransactions t;
    if (scope.group)
        t.join =
            " JOIN POS_GROUP_ITEM PT_GI ON PT_GI.ID_GROUP = :PT_POS"
            " AND PT_GI.ID_EMITENT = T.ID_EMITENT AND PT_GI.ID_FILIAL = T.ID_FILIAL"
            " AND PT_GI.ID_POS = T.ID_POS\n";
    t.where = scope.group
                  ? " WHERE T.DATEOF BETWEEN :PT_FROM AND :PT_TO\n"
                  : " WHERE T.ID_EMITENT = :PT_E AND T.ID_FILIAL = :PT_F"
                    " AND T.ID_POS = :PT_POS\n   AND T.DATEOF BETWEEN :PT_FROM AND :PT_TO\n";
    std::string own = "T.POS_EMITENT_OWN = 1";
    // A list with no rows for this session and type restricts nothing; otherwise the client must
    // be in it with the kind matching WHO (1 gives 2, anything else 3).
    if (!scope.clientList.empty())
        own +=
            "\n        AND (NOT EXISTS (SELECT 1 FROM X$TEMP_CLIENT_NAME PT_L"
            " WHERE PT_L.SESSION_ID = :PT_S AND PT_L.TYPE_ID = :PT_LIST)"
            "\n             OR EXISTS (SELECT 1 FROM X$TEMP_CLIENT_NAME PT_L"
            " WHERE PT_L.SESSION_ID = :PT_S AND PT_L.TYPE_ID = :PT_LIST"
            " AND PT_L.ID_CLIENT = T.ID_CLIENT"
            " AND PT_L.CLIENT_KIND = CASE WHEN T.WHO = 1 THEN 2 ELSE 3 END))";
    // The list condition applies to own transactions alone; with neither side chosen, 1 = 0 yields
    // no rows.
    if (scope.own && scope.other)
        t.where += "   AND ((" + own + ") OR T.POS_EMITENT_OWN = 0)\n";
    else if (scope.own)
        t.where += "   AND " + own + "\n";
    else if (scope.other)
        t.where += "   AND T.POS_EMITENT_OWN = 0\n";
    else
        t.where += "   AND 1 = 0\n";
    t.binds = {{"PT_POS", scope.pos}, {"PT_FROM", scope.from}, {"PT_TO", scope.to}};
    // Binds follow the same conditions as the text above, so each one has its placeholder.
    if (!scope.group) {
        t.binds.push_back({"PT_E", scope.issuer});
        t.binds.push_back({"PT_F", scope.branch});
    }
    if (scope.own && !scope.clientList.empty()) {
        t.binds.push_back({"PT_S", scope.session});
        t.binds.push_back({"PT_LIST", scope.clientList});
    }
    return t;
}

// Extracts the VAT contained in the sum: 120 at a rate of 20 gives 120 * 20 / 120 = 20.00. A
// matching POS_SERVICE_VAT row makes it 0, from DATE_FROM up to but not including DATE_TO.
std::string posVatOfSumSql() {
    return "CASE WHEN EXISTS (SELECT 1 FROM POS_SERVICE_VAT PT_V"
           " WHERE PT_V.ID_EMITENT = T.ID_EMITENT AND PT_V.ID_FILIAL = T.ID_FILIAL"
           " AND PT_V.ID_POS = T.ID_POS AND PT_V.ID_SERVICE = T.ID_SERVICE"
           " AND T.DATEOF >= PT_V.DATE_FROM AND T.DATEOF < PT_V.DATE_TO) THEN 0"
           " ELSE ROUND(T.AFTER_SUMPRICE * SV.NDS / (100.0 + SV.NDS), 2) END";
}

std::string fe240FlagSql() {
    return "CASE WHEN T.FE240 IS NULL OR T.FE240 = '' THEN 0 ELSE 1 END";
}

}  // namespace schema::engine
