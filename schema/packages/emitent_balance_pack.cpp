// EMITENT_BALANCE_PACK: the turnover of issuers as the issuer reports read it.
//
// In the stand-in an issuer's turnover is the service at its own points of sale: the
// transactions whose point of sale belongs to the issuer (TRN.ID_EMITENT), POS_EMITENT naming
// that issuer. An issuer group's turnover is that of its issuers. Every routine takes the issuer
// (or group) id and IS_GROUP (1: the id is a group's); periods include both ends (DATEOF).
// Money columns: PRICE and SUMPRICE after the discount, DISCONT the discount, SUMPRICE_WD the
// sum before it, POS_PRICE the point of sale's own price and POS_SUMPRICE quantity times it.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include <string>
#include <vector>

namespace schema::packages {
namespace {

// The issuers of an issuer or of an issuer group, as a list of integers for an IN condition
// ("-1" when there are none, so the condition holds for no row). The ids are read from the
// database as integers, never taken from the caller's text.
std::string issuerList(db::CallContext& c, const char* idParam, const char* groupParam) {
    const std::int64_t id = requireInt(c, idParam);
    if (intOr(c, groupParam, 0) != 1) return std::to_string(id);
    const db::RowSet rows = c.session().fetch(
        "SELECT ID_EMITENT FROM ISSUER_GROUP_ITEM WHERE ID_GROUP = :G ORDER BY ID_EMITENT",
        {{"G", id}});
    std::string list;
    for (std::size_t r = 0; r < rows.size(); ++r)
        list += (list.empty() ? "" : ",") + std::to_string(rows.value(r, "ID_EMITENT").toInt64());
    return list.empty() ? "-1" : list;
}

db::Binds period(db::CallContext& c) {
    return {{"FROM", c.in("PDATEOFSTART")}, {"TO", c.in("PDATEOFEND")}};
}

// The transactions of the issuers over the period with everything the transaction reports
// show; `orderBy` gives each report's grouping.
db::RowSet transactions(db::CallContext& c, bool showClients, const std::string& orderBy) {
    db::Binds b = period(c);
    b.emplace_back("SC", std::int64_t(showClients ? 1 : 0));
    return c.session().fetch(
        "SELECT CASE WHEN :SC = 1 THEN CL.NAME END AS CLIENT_NAME, T.DATEOF,\n"
        "       C.GRAFNUM AS GRAF_NUM, S.NAME AS SERVICE, S.NAME AS NAME_SERVICE,\n"
        "       T.ID_EMITENT AS POS_EMITENT, T.ID_EMITENT AS EMITENT_POS,\n"
        "       T.ID_POS, T.NUM_TERMINAL AS TERMINAL, O.SHORT_NAME AS OPERATION, T.AMOUNT,\n"
        "       T.AFTER_PRICE AS PRICE, T.AFTER_SUMPRICE AS SUMPRICE, T.DISCONT, T.ID_SERVICE,\n"
        "       T.BEFORE_PRICE, T.BEFORE_SUMPRICE, T.BEFORE_SUMPRICE AS SUMPRICE_WD,\n"
        "       T.PRICETO AS POS_PRICE, ROUND(T.AMOUNT * T.PRICETO, 2) AS POS_SUMPRICE,\n"
        "       SC.NAME AS BY_PAY, CL.NAME AS NAME_OWNER\n"
        "  FROM TRN T\n"
        "  JOIN CARD C ON C.ID = T.ID_KARTY\n"
        "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
        "  LEFT JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO\n"
        "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
        "  LEFT JOIN SCHEME SC ON SC.ID = T.ID_SCHEME\n"
        " WHERE T.ID_EMITENT IN (" +
            issuerList(c, "PID_EMITENT", "IS_GROUP") +
            ")\n"
            "   AND T.DATEOF BETWEEN :FROM AND :TO\n"
            " ORDER BY " +
            orderBy,
        b);
}

std::vector<db::ParamDef> trnParams(bool withShowClients) {
    std::vector<db::ParamDef> p = {in("PID_EMITENT", kInt)};
    if (withShowClients) p.push_back(in("P_SHOW_CLIENTS", kInt));
    for (db::ParamDef d : {in("IS_GROUP", kInt), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
                           out("DATASET", kCursor)})
        p.push_back(d);
    return p;
}

}  // namespace

void registerEmitentBalancePack(db::RoutineRegistry& r) {
    const std::string P = "EMITENT_BALANCE_PACK";
    // GET_EMITENT_TRN(PID_EMITENT, P_SHOW_CLIENTS, IS_GROUP, PDATEOFSTART, PDATEOFEND, DATASET):
    // the transactions one by one, by the point of sale's issuer, then date. CLIENT_NAME is the
    // card's client when P_SHOW_CLIENTS is 1, else null. Columns: CLIENT_NAME, DATEOF, GRAF_NUM,
    // SERVICE, POS_EMITENT, TERMINAL, OPERATION, AMOUNT, PRICE, SUMPRICE, DISCONT, ID_SERVICE,
    // SUMPRICE_WD, POS_PRICE, POS_SUMPRICE, BY_PAY (the scheme's name).
    // GET_EMITENT_TRN_2: the same by the point of sale's issuer, then service, then date;
    // GET_EMITENT_TRN_3: by service, then the point of sale's issuer, then date.
    const std::pair<const char*, const char*> trnOrders[] = {
        {"GET_EMITENT_TRN", "T.ID_EMITENT, T.DATEOF, T.ID"},
        {"GET_EMITENT_TRN_2", "T.ID_EMITENT, T.ID_SERVICE, T.DATEOF, T.ID"},
        {"GET_EMITENT_TRN_3", "T.ID_SERVICE, T.ID_EMITENT, T.DATEOF, T.ID"}};
    for (auto [name, order] : trnOrders)
        r.add({P, name, trnParams(true), {}, [order = std::string(order)](db::CallContext& c) {
                   c.outCursor("DATASET",
                               transactions(c, intOr(c, "P_SHOW_CLIENTS", 0) == 1, order));
               }});
    // GET_EMITENT_TRN_4(PID_EMITENT, IS_GROUP, PDATEOFSTART, PDATEOFEND, DATASET): the
    // transactions by service, then date, with prices before and after the discount: DATEOF,
    // EMITENT_POS and ID_POS (the point of sale), GRAF_NUM, NAME_OWNER (the card's client),
    // OPERATION, ID_SERVICE, NAME_SERVICE, BY_PAY, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, PRICE,
    // DISCONT, SUMPRICE.
    r.add({P, "GET_EMITENT_TRN_4", trnParams(false), {}, [](db::CallContext& c) {
               c.outCursor("DATASET", transactions(c, true, "T.ID_SERVICE, T.DATEOF, T.ID"));
           }});
}

}  // namespace schema::packages
