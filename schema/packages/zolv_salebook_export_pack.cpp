// ZOLV_SALEBOOK_EXPORT_PACK: what the decode export reads (the sale-book routines GET_I_FILE and
// GET_A_I_FILE are not in the stand-in yet).
//
// The services of a period (TRN.DATEOF, both ends included) at the points of sale of the POS
// groups in the session's list DECODE_SALEBOOK_EXPORT (empty: every point of sale).

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include <string>

namespace schema::packages {
namespace {

// " AND ..." narrowing T (TRN) to the listed POS groups; binds :S and :L.
std::string posGroups(db::CallContext& c, db::Binds& b) {
    b.emplace_back("S", currentSessionId(c.session()));
    b.emplace_back("L", std::string("DECODE_SALEBOOK_EXPORT"));
    return " AND (NOT EXISTS (SELECT 1 FROM X$TEMP_SECONDARY_ID L WHERE L.SESSION_ID = :S AND "
           "L.TYPE_ID = :L) OR EXISTS (SELECT 1 FROM X$TEMP_SECONDARY_ID L JOIN POS_GROUP_ITEM G "
           "ON G.ID_GROUP = L.ID WHERE L.SESSION_ID = :S AND L.TYPE_ID = :L AND G.ID_EMITENT = "
           "T.ID_EMITENT AND G.ID_FILIAL = T.ID_FILIAL AND G.ID_POS = T.ID_POS))";
}

}  // namespace

void registerZolvSalebookExportPack(db::RoutineRegistry& r) {
    const std::string P = "ZOLV_SALEBOOK_EXPORT_PACK";
    // get_client_info(P_BEGIN_DATE, P_END_DATE, P_DATASET): the clients served in the period, by
    // name: kontr (the client's key "ID-WHO"), name (the name for reports, else the name),
    // inn_kon, kpp_kon, Y_Addr (the legal address), P_Addr (the real address, else the legal one).
    r.add({P,
           "GET_CLIENT_INFO",
           {in("P_BEGIN_DATE", kDate), in("P_END_DATE", kDate), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Binds b = {{"FROM", c.in("P_BEGIN_DATE")}, {"TO", c.in("P_END_DATE")}};
               const std::string groups = posGroups(c, b);
               c.outCursor(
                   "P_DATASET",
                   c.session().fetch(
                       "SELECT CAST(CL.ID AS VARCHAR(20)) || '-' || CAST(CL.WHO AS VARCHAR(2)) AS "
                       "kontr,\n"
                       "       COALESCE(CL.NAME_FOR_REPORT, CL.NAME) AS name, CL.INN AS inn_kon,\n"
                       "       CL.KPP AS kpp_kon, CL.ADRESS AS Y_Addr,\n"
                       "       COALESCE(CL.REAL_ADDRESS, CL.ADRESS) AS P_Addr\n"
                       "  FROM CLIENT CL\n"
                       " WHERE EXISTS (SELECT 1 FROM TRN T WHERE T.ID_CLIENT = CL.ID AND T.WHO = "
                       "CL.WHO\n"
                       "                  AND T.DATEOF BETWEEN :FROM AND :TO" +
                           groups +
                           ")\n"
                           " ORDER BY 2, 1",
                       b));
           }});
    // get_service_decode(P_BEGIN_DATE, P_END_DATE, P_DATASET): the services one by one, by date:
    // Data (DATEOF), AZS (the point of sale "issuer-POS"), Tip (1 fuel, 2 other), Tovar (the
    // service's code), Kolvo, Summa, Poluch (the point of sale's issuer), Kontr (as above),
    // nomer_sf and Data_SF (the invoice's number and date when the service is invoiced),
    // nomer_dok (the transaction's ID), Data_Dok (its processing date).
    r.add({P,
           "GET_SERVICE_DECODE",
           {in("P_BEGIN_DATE", kDate), in("P_END_DATE", kDate), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Binds b = {{"FROM", c.in("P_BEGIN_DATE")}, {"TO", c.in("P_END_DATE")}};
               const std::string groups = posGroups(c, b);
               c.outCursor(
                   "P_DATASET",
                   c.session().fetch(
                       "SELECT T.DATEOF AS Data,\n"
                       "       CAST(T.ID_EMITENT AS VARCHAR(10)) || '-' || CAST(T.ID_POS AS "
                       "VARCHAR(10)) AS AZS,\n"
                       "       CASE WHEN S.IS_FUEL = 1 THEN 1 ELSE 2 END AS Tip, S.SERVICE_CODE AS "
                       "Tovar,\n"
                       "       T.AMOUNT AS Kolvo, T.AFTER_SUMPRICE AS Summa,\n"
                       "       CAST(T.ID_EMITENT AS VARCHAR(10)) AS Poluch,\n"
                       "       CAST(T.ID_CLIENT AS VARCHAR(20)) || '-' || CAST(T.WHO AS "
                       "VARCHAR(2)) AS Kontr,\n"
                       "       CAST(T.ID_FACTURA AS VARCHAR(20)) AS nomer_sf, NULL AS Data_SF,\n"
                       "       CAST(T.ID AS VARCHAR(20)) AS nomer_dok, T.DATE_PROCESSING AS "
                       "Data_Dok\n"
                       "  FROM TRN T JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                       " WHERE T.DATEOF BETWEEN :FROM AND :TO" +
                           groups + "\n ORDER BY T.DATEOF, T.ID",
                       b));
           }});
}

}  // namespace schema::packages
