// ZOLV_SALEBOOK_EXPORT_PACK: what the sale-book and decode exports read.
//
// GET_I_FILE / GET_A_I_FILE: the VAT invoices of the sales book (SALEBOOK_ITEM with its record
// SALEBOOK_ITEM_TEXT) and their lines (SALEBOOK_LINE).
// GET_CLIENT_INFO / GET_SERVICE_DECODE: the services of a period (TRN.DATEOF, both ends
// included) at the points of sale of the POS groups in the session's list DECODE_SALEBOOK_EXPORT
// (empty: every point of sale).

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

// The invoice I (SALEBOOK_ITEM) with its record T, its buyer C (the named buyer, else the
// client) and the installation N.
constexpr const char* kInvoiceFrom =
    "  FROM SALEBOOK_ITEM I JOIN SALEBOOK_ITEM_TEXT T ON T.ID_ITEM = I.ID\n"
    "  LEFT JOIN CLIENT C ON C.ID = COALESCE(I.BUYER_ID, I.ID_CLIENT)\n"
    "                    AND C.WHO = COALESCE(I.BUYER_WHO, I.WHO)\n"
    " CROSS JOIN INSTALLATION N\n";

}  // namespace

void registerZolvSalebookExportPack(db::RoutineRegistry& r) {
    const std::string P = "ZOLV_SALEBOOK_EXPORT_PACK";
    // GET_I_FILE(P_BEGIN_DATE, P_END_DATE, P_IS_PREPAYMENT, P_RESULTSET): the invoices of kind
    // P_IS_PREPAYMENT (0 ordinary, 2 service maintenance) dated in the period (both ends
    // included), by date and id, one row each: SBI_ID (the item), ID_DOG and ID_KONTR (the
    // client: the stand-in keeps one contract per client, keyed by the client), INN, KPP and
    // NAME_FIRM (the buyer as the invoice names it, the name for reports first), TEL_FIRM,
    // RS_FIRM, KS_FIRM, BIK_BANK (the buyer's phone, account, correspondent account and bank
    // code), POK_EMITEN and POK_FILIAL (the installation's issuer and branch), NUM_SF (the number),
    // IND_SF and SUFF_SF (its prefix and suffix), DATE_SF, SUMMA_SF (S_4, the total with VAT),
    // NDS_SF (the VAT: S_5B + S_6B), TYPE_SF (the invoice type), NUM_STR (the number as typed),
    // POK_TKONTR (the client's kind).
    r.add({P,
           "GET_I_FILE",
           {in("P_BEGIN_DATE", kDate), in("P_END_DATE", kDate), in("P_IS_PREPAYMENT", kInt),
            out("P_RESULTSET", kCursor)},
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "P_RESULTSET",
                   db::RowsQuery{
                       std::string(
                           "SELECT I.ID AS SBI_ID, I.ID_CLIENT AS ID_DOG, T.INN, T.KPP,\n"
                           "       COALESCE(T.BUYER_NAME_FOR_REPORT, T.BUYER_NAME) AS NAME_FIRM,\n"
                           "       C.PHONE AS TEL_FIRM, C.BANK_ACCOUNT AS RS_FIRM,\n"
                           "       C.BANK_CORR AS KS_FIRM, C.BANK_BIK AS BIK_BANK,\n"
                           "       N.EMITENT AS POK_EMITEN, N.FILIAL AS POK_FILIAL,\n"
                           "       CAST(I.FACTNUM AS VARCHAR(20)) AS NUM_SF, I.NUM_PREFIX AS "
                           "IND_SF,\n"
                           "       I.NUM_SUFFIX AS SUFF_SF, I.DATE_FACTURA AS DATE_SF, I.S_4 AS "
                           "SUMMA_SF,\n"
                           "       COALESCE(T.S_5B, 0) + COALESCE(T.S_6B, 0) AS NDS_SF,\n"
                           "       I.FACTURA_TYPE AS TYPE_SF, I.ID_CLIENT AS ID_KONTR,\n"
                           "       T.FACT_NUM_STR AS NUM_STR, I.WHO AS POK_TKONTR\n") +
                           kInvoiceFrom +
                           " WHERE I.DATE_FACTURA BETWEEN :FROM AND :TO AND I.IS_PREPAYMENT = :PP\n"
                           " ORDER BY I.DATE_FACTURA, I.ID",
                       {{"FROM", c.in("P_BEGIN_DATE")},
                        {"TO", c.in("P_END_DATE")},
                        {"PP", requireInt(c, "P_IS_PREPAYMENT")}}});
           }});
    // GET_A_I_FILE(P_SBI_ID, P_GROUP_TYPE, P_RESULTSET): with P_GROUP_TYPE 1 (by POS group) the
    // lines of invoice P_SBI_ID by line id; the stand-in's lines carry no point of sale, so each
    // line is its own group and ID_GR_TOV, NAME_GRTOV are null. Another type gives no rows.
    // Columns: the seller PR_* (no contract: PR_ID_DOG, PR_DOG, PR_D_DOG null; PR_ID the
    // installation's issuer, PR_NAME, PR_INN, PR_KPP its firm's), the buyer POK_* (POK_ID_DOG and
    // POK_ID the client, POK_DOG and POK_D_DOG its contract, POK_NAME, POK_INN, POK_KPP as
    // GET_I_FILE's NAME_FIRM, INN, KPP, POK_EMITEN, POK_FILIAL, POK_TKONTR as there), the invoice
    // SF_NUM, SF_IND, SF_SUFF, SF_DATE, SF_TYPE as GET_I_FILE's NUM_SF .. TYPE_SF, SF_ISX 1 (issued
    // by the network), the line: TOVAR_ID, TOVAR_NAME (the service), KOL_TOVAR (the amount),
    // SUM_S_NDS (the sum with VAT), ST_NDS (the VAT rate), SUMMA_NDS (the VAT).
    r.add({P,
           "GET_A_I_FILE",
           {in("P_SBI_ID", kInt), in("P_GROUP_TYPE", kInt), out("P_RESULTSET", kCursor)},
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "P_RESULTSET",
                   db::RowsQuery{
                       std::string(
                           "SELECT CAST(NULL AS INTEGER) AS PR_ID_DOG, CAST(NULL AS VARCHAR(50)) "
                           "AS PR_DOG,\n"
                           "       CAST(NULL AS TIMESTAMP) AS PR_D_DOG, N.EMITENT AS PR_ID,\n"
                           "       F.NAME AS PR_NAME, F.INN AS PR_INN, F.KPP AS PR_KPP,\n"
                           "       I.ID_CLIENT AS POK_ID_DOG, C.DOGOVOR AS POK_DOG,\n"
                           "       C.DATE_DOGOVOR AS POK_D_DOG, I.ID_CLIENT AS POK_ID,\n"
                           "       COALESCE(T.BUYER_NAME_FOR_REPORT, T.BUYER_NAME) AS POK_NAME,\n"
                           "       T.INN AS POK_INN, T.KPP AS POK_KPP, N.EMITENT AS POK_EMITEN,\n"
                           "       N.FILIAL AS POK_FILIAL, CAST(I.FACTNUM AS VARCHAR(20)) AS "
                           "SF_NUM,\n"
                           "       I.NUM_PREFIX AS SF_IND, I.NUM_SUFFIX AS SF_SUFF,\n"
                           "       I.DATE_FACTURA AS SF_DATE, I.FACTURA_TYPE AS SF_TYPE, 1 AS "
                           "SF_ISX,\n"
                           "       L.ID_SERVICE AS TOVAR_ID, S.NAME AS TOVAR_NAME,\n"
                           "       CAST(NULL AS INTEGER) AS ID_GR_TOV, CAST(NULL AS VARCHAR(20)) "
                           "AS NAME_GRTOV,\n"
                           "       L.AMOUNT AS KOL_TOVAR, L.SUMPRICE AS SUM_S_NDS, L.NDS AS "
                           "ST_NDS,\n"
                           "       L.NDS_SUM AS SUMMA_NDS, I.WHO AS POK_TKONTR\n") +
                           kInvoiceFrom +
                           "  JOIN SALEBOOK_LINE L ON L.ID_ITEM = I.ID\n"
                           "  JOIN SERVICE S ON S.ID = L.ID_SERVICE\n"
                           "  LEFT JOIN FIRM F ON F.ID = N.ID_FIRM\n"
                           " WHERE I.ID = :I AND :G = 1\n"
                           " ORDER BY L.ID",
                       {{"I", requireInt(c, "P_SBI_ID")}, {"G", intOr(c, "P_GROUP_TYPE", 0)}}});
           }});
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
                   db::RowsQuery{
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
                       b});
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
                   db::RowsQuery{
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
                       b});
           }});
}

}  // namespace schema::packages
