// The operator cards' routines: their groups in CARD_GROUP_PACK (CARD_GROUP of HOLDER_KIND 2,
// their cards in CARD_GROUP_ITEM) and CARD_OPERATOR_PACK, the transactions each operator card
// served (TRN_OPERATOR_CARD). A refused call changes nothing.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/HolderGroups.h"
#include "schema/packages/Packages.h"

#include "core/TextUtils.h"

namespace schema::packages {
namespace {

constexpr int kOperatorCards = 2;

std::string operatorGroupName(db::CallContext& c) {
    return holderGroupName(c, "P_NAME");
}

std::int64_t operatorGroup(db::CallContext& c) {
    return holderGroup(c, "P_ID", kOperatorCards);
}

// The operator card of a number; an unknown number is refused.
std::int64_t operatorCard(db::CallContext& c, const core::Variant& number) {
    const db::RowSet rows = c.session().fetch(
        "SELECT ID FROM CARD WHERE GRAFNUM = :N AND HOLDER_KIND = :K",
        {{"N", std::int64_t(core::trim(number.toString()).empty() ? -1 : number.toDouble())},
         {"K", kOperatorCards}});
    if (rows.size() == 0)
        raiseApplicationError(c.session(), 20314, "No operator card " + number.toString());
    return rows.value(0, "ID").toInt64();
}

// The transactions the operator card of number P_CARD_OPER served in the period, each with
// its incoming (an operation that adds to the card) or outgoing part.
const char* const kServed =
    "  FROM TRN_OPERATOR_CARD X\n"
    "  JOIN CARD OC ON OC.ID = X.ID_KARTY\n"
    "  JOIN TRN T ON T.ID = X.ID_TRN\n"
    "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
    "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
    "  JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
    "  LEFT JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO\n"
    " WHERE OC.GRAFNUM = :N AND OC.HOLDER_KIND = 2 AND T.DATEOF BETWEEN :FROM AND :TO\n";

db::Binds servedBinds(db::CallContext& c) {
    return {{"N", std::int64_t(c.in("P_CARD_OPER").toDouble())},
            {"FROM", c.in("PDATEOFSTART")},
            {"TO", c.in("PDATEOFEND")}};
}

std::vector<db::ParamDef> servedParams() {
    return {in("P_CARD_OPER", kFloat), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
            out("DATASET", kCursor)};
}

}  // namespace

void registerCardOperatorPack(db::RoutineRegistry& r) {
    const std::string G = "CARD_GROUP_PACK";
    // INS_GROUP_OPERATOR_CARD(P_NAME, P_DESCRIPTION) -> the new operator-card group's id.
    // Refuses an empty name and one above 40 characters.
    r.add({G,
           "INS_GROUP_OPERATOR_CARD",
           {in("P_NAME"), in("P_DESCRIPTION")},
           kInt,
           [](db::CallContext& c) {
               c.result(insertWithNextId(c.session(), "CARD_GROUP", "ID",
                                         "HOLDER_KIND, NAME, DESCRIPTION", ":K, :N, :D",
                                         {{"K", kOperatorCards},
                                          {"N", operatorGroupName(c)},
                                          {"D", c.in("P_DESCRIPTION")}}));
           }});
    // UPD_GROUP_OPERATOR_CARD(P_ID, P_NAME, P_DESCRIPTION): the same checks; an id that is no
    // operator-card group is refused.
    r.add({G,
           "UPD_GROUP_OPERATOR_CARD",
           {in("P_ID", kInt), in("P_NAME"), in("P_DESCRIPTION")},
           {},
           [](db::CallContext& c) {
               const std::int64_t id = operatorGroup(c);
               c.session().execute(
                   "UPDATE CARD_GROUP SET NAME = :N, DESCRIPTION = :D WHERE ID = :ID",
                   {{"N", operatorGroupName(c)}, {"D", c.in("P_DESCRIPTION")}, {"ID", id}});
           }});
    // DEL_GROUP_OPERATOR_CARD(P_ID): the group with its cards' membership.
    r.add({G, "DEL_GROUP_OPERATOR_CARD", {in("P_ID", kInt)}, {}, [](db::CallContext& c) {
               const db::Binds id{{"ID", operatorGroup(c)}};
               deleteRows(c.session(), "CARD_GROUP_ITEM", "ID_GROUP = :ID", id);
               deleteRows(c.session(), "CARD_GROUP", "ID = :ID", id);
           }});
    // ADD_IN_GROUP_OPERATOR_CARD(P_ID, P_GRAFNUM): the operator card of that number (text) into
    // the group, nothing when it is in already; an unknown number is refused.
    r.add({G,
           "ADD_IN_GROUP_OPERATOR_CARD",
           {in("P_ID", kInt), in("P_GRAFNUM")},
           {},
           [](db::CallContext& c) {
               const std::int64_t group = operatorGroup(c);
               const std::int64_t card = operatorCard(c, c.in("P_GRAFNUM"));
               c.session().execute(
                   "INSERT INTO CARD_GROUP_ITEM (ID_GROUP, ID_KARTY) SELECT :G, :C FROM DUAL\n"
                   " WHERE NOT EXISTS (SELECT 1 FROM CARD_GROUP_ITEM WHERE ID_GROUP = :G AND "
                   "ID_KARTY = :C)",
                   {{"G", group}, {"C", card}});
           }});
    // REMOVE_FROM_GROUP_OP_CARD(P_ID, P_GRAFNUM): the card of that number out of the group.
    r.add({G,
           "REMOVE_FROM_GROUP_OP_CARD",
           {in("P_ID", kInt), in("P_GRAFNUM", kFloat)},
           {},
           [](db::CallContext& c) {
               const std::int64_t group = operatorGroup(c);
               deleteRows(c.session(), "CARD_GROUP_ITEM", "ID_GROUP = :G AND ID_KARTY = :C",
                          {{"G", group}, {"C", operatorCard(c, c.in("P_GRAFNUM"))}});
           }});
    // REMOVE_ALL_FROM_GROUP_OP_CARD(P_ID): every card out of the group.
    r.add(
        {G, "REMOVE_ALL_FROM_GROUP_OP_CARD", {in("P_ID", kInt)}, {}, [](db::CallContext& c) {
             deleteRows(c.session(), "CARD_GROUP_ITEM", "ID_GROUP = :G", {{"G", operatorGroup(c)}});
         }});

    const std::string P = "CARD_OPERATOR_PACK";
    // GET_TRN(P_CARD_OPER, PDATEOFSTART, PDATEOFEND, DATASET): the transactions the operator
    // card of that number served in the period, by service, then date: ID_SERVICE,
    // NAME_SERVICE, DATEOF, GR_NOMER (the client card's number), ID_POS, INCR and DECREMENT
    // (the quantity of an operation that adds to the card, or of one that takes from it, the
    // other 0), NAME_OPERATION, ID_CLIENT, NAME_CLIENT, PRICE (after the discount),
    // INCR_SUMPRICE and DECR_SUMPRICE (the sum the same way).
    r.add({P, "GET_TRN", servedParams(), {}, [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       std::string(
                           "SELECT T.ID_SERVICE, S.NAME AS NAME_SERVICE, T.DATEOF,\n"
                           "       CAST(K.GRAFNUM AS VARCHAR(20)) AS GR_NOMER, T.ID_POS,\n"
                           "       CASE WHEN O.SIGN > 0 THEN T.AMOUNT ELSE 0 END AS INCR,\n"
                           "       CASE WHEN O.SIGN > 0 THEN 0 ELSE T.AMOUNT END AS DECREMENT,\n"
                           "       O.LONG_NAME AS NAME_OPERATION, T.ID_CLIENT, CL.NAME AS "
                           "NAME_CLIENT,\n"
                           "       T.AFTER_PRICE AS PRICE,\n"
                           "       CASE WHEN O.SIGN > 0 THEN T.AFTER_SUMPRICE ELSE 0 END AS "
                           "INCR_SUMPRICE,\n"
                           "       CASE WHEN O.SIGN > 0 THEN 0 ELSE T.AFTER_SUMPRICE END AS "
                           "DECR_SUMPRICE\n") +
                           kServed + " ORDER BY T.ID_SERVICE, T.DATEOF, T.ID",
                       servedBinds(c)));
           }});
    // GET_SERVICE(P_CARD_OPER, PDATEOFSTART, PDATEOFEND, DATASET): the same transactions summed
    // by service, in service order: ID_SERVICE, NAME_SERVICE, INCR, DECR, INCR_SUMPRICE,
    // DECR_SUMPRICE.
    r.add({P, "GET_SERVICE", servedParams(), {}, [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       std::string(
                           "SELECT T.ID_SERVICE, S.NAME AS NAME_SERVICE,\n"
                           "       SUM(CASE WHEN O.SIGN > 0 THEN T.AMOUNT ELSE 0 END) AS INCR,\n"
                           "       SUM(CASE WHEN O.SIGN > 0 THEN 0 ELSE T.AMOUNT END) AS DECR,\n"
                           "       SUM(CASE WHEN O.SIGN > 0 THEN T.AFTER_SUMPRICE ELSE 0 END) AS "
                           "INCR_SUMPRICE,\n"
                           "       SUM(CASE WHEN O.SIGN > 0 THEN 0 ELSE T.AFTER_SUMPRICE END) AS "
                           "DECR_SUMPRICE\n") +
                           kServed + " GROUP BY T.ID_SERVICE, S.NAME\n ORDER BY T.ID_SERVICE",
                       servedBinds(c)));
           }});
}

}  // namespace schema::packages
