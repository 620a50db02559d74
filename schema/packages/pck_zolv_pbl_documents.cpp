// PCK_ZOLV_PBL_MAIN: what an account's printed document reads and keeps (schema/README.md,
// "Prepayment accounts"): its priced lines, the own firm and a client's requisites, and the two
// stored BLOBs (the document's parameters and its lines) that print it again unchanged.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/Packages.h"
#include "schema/packages/PayableVat.h"

#include "db/Session.h"

#include "core/Rounding.h"

namespace schema::packages {
namespace {

// The stored BLOBs' owner kinds; PAYABLE_DELETING removes both with the account.
constexpr const char* kParamsOwner = "PBL_PARAMS";
constexpr const char* kLinesOwner = "PBL_LINES";

void putBlob(db::Session& s, const char* kind, std::int64_t id, const core::Variant& content) {
    const db::Binds keys{{"K", std::string(kind)}, {"I", id}, {"C", content}};
    deleteRows(s, "DOC_BLOB", "OWNER_KIND = :K AND OWNER_ID = :I", keys);
    if (!content.isNull())
        s.execute("INSERT INTO DOC_BLOB (OWNER_KIND, OWNER_ID, CONTENT) VALUES (:K, :I, :C)", keys);
}

core::Variant getBlob(db::Session& s, const char* kind, std::int64_t id) {
    return s.scalar("SELECT CONTENT FROM DOC_BLOB WHERE OWNER_KIND = :K AND OWNER_ID = :I",
                    {{"K", std::string(kind)}, {"I", id}});
}

}  // namespace

void registerPckZolvPblDocuments(db::RoutineRegistry& r) {
    // REP_PAYABLE_ACCOUNT(P_PAYABLE_ID, P_ROUND_PRICE, P_DOC_TYPE, P_IS_CREATE, P_UPDATE) -> the
    // account's priced lines (an amount after discount other than 0), in the order they were
    // made: SERVICE_ID, QUANTITY_SOLD, PRICE (rounded to P_ROUND_PRICE decimals, 2 when not
    // given), AMOUNT_OF_SALE, SERVICE_NAME (the service's title), SERVICE_UNIT, VAT (the rate),
    // AMOUNT_WITH_DISCOUNT (VAT included), AMOUNT_VAT (the VAT within it, two decimals; 0 for a
    // service without VAT), VAT_OFF and OKEI_CODE (empty). The other arguments are not read.
    r.add({kPblMainPackage,
           "REP_PAYABLE_ACCOUNT",
           {in("P_PAYABLE_ID", kFloat), in("P_ROUND_PRICE", kInt), in("P_DOC_TYPE", kInt),
            in("P_IS_CREATE", kInt), in("P_UPDATE", kInt)},
           kCursor,
           [](db::CallContext& c) {
               db::RowSet rows = c.session().fetch(
                   "SELECT L.ID_PBL_SERVICE AS SERVICE_ID, 1.0 * COALESCE(L.AMOUNT, 0) AS "
                   "QUANTITY_SOLD, 1.0 * COALESCE(L.PRICE, 0) AS PRICE, 1.0 * L.SUMPRICE AS "
                   "AMOUNT_OF_SALE, S.SERVICE_TITLE AS SERVICE_NAME, S.SERVICE_UNIT, 1.0 * "
                   "COALESCE(S.VAT, 0) AS VAT, 1.0 * COALESCE(D.AMOUNT_WITH_DISCOUNT, L.SUMPRICE) "
                   "AS AMOUNT_WITH_DISCOUNT, 0.0 AS AMOUNT_VAT, S.VAT_OFF, '' AS OKEI_CODE FROM "
                   "PBL_SALE_LINE L JOIN V_ZOLV_PBL_SERVICE S ON S.SERVICE_ID = L.ID_PBL_SERVICE "
                   "LEFT JOIN PBL_SALE_LINE_DISCOUNT D ON D.ID_LINE = L.ID WHERE L.ID_ACCOUNT = :A "
                   "AND COALESCE(D.AMOUNT_WITH_DISCOUNT, L.SUMPRICE) <> 0 ORDER BY L.ID",
                   {{"A", requireInt(c, "P_PAYABLE_ID")}});
               // Rounded here, halves away from zero, the same on both servers.
               const int digits = int(intOr(c, "P_ROUND_PRICE", 2));
               const auto price = std::size_t(rows.columnIndex("PRICE"));
               const auto vat = std::size_t(rows.columnIndex("AMOUNT_VAT"));
               for (std::size_t i = 0; i < rows.size(); ++i) {
                   db::Row& row = rows.row(i);
                   const double rate = rows.value(i, "VAT").toDouble();
                   row[price] = core::roundHalfAwayFromZero(row[price].toDouble(), digits);
                   row[vat] = payableLineVat(rows.value(i, "AMOUNT_WITH_DISCOUNT").toDouble(), rate,
                                             rows.value(i, "VAT_OFF").toInt64() == 1);
               }
               c.resultCursor(std::move(rows));
           }});
    // SELLING_FOR_PERIOD_AMOUNT(P_PAYABLE_ID, P_AMOUNT_OF_SALE, P_VAT_AMOUNT): the account's
    // amount becomes the total its document shows (P_AMOUNT_OF_SALE); P_VAT_AMOUNT is not kept.
    r.add({kPblMainPackage,
           "SELLING_FOR_PERIOD_AMOUNT",
           {in("P_PAYABLE_ID", kFloat), in("P_AMOUNT_OF_SALE", kFloat), in("P_VAT_AMOUNT", kFloat)},
           {},
           [](db::CallContext& c) {
               c.session().execute(
                   "UPDATE PBL_ACCOUNT SET AMOUNT = :S WHERE ID = :A",
                   {{"A", requireInt(c, "P_PAYABLE_ID")},
                    {"S", c.in("P_AMOUNT_OF_SALE").isNull() ? core::Variant(0.0)
                                                            : c.in("P_AMOUNT_OF_SALE")}});
           }});
    // INVOCE_CREATE(P_PAYABLE_ID, P_INVOICE_ID): the account's invoice becomes the sales-book
    // item P_INVOICE_ID.
    r.add({kPblMainPackage,
           "INVOCE_CREATE",
           {in("P_PAYABLE_ID", kFloat), in("P_INVOICE_ID", kInt)},
           {},
           [](db::CallContext& c) {
               c.session().execute(
                   "UPDATE PBL_ACCOUNT_NOTE SET ID_INVOICE = :I WHERE ID_ACCOUNT = :A",
                   {{"A", requireInt(c, "P_PAYABLE_ID")}, {"I", c.in("P_INVOICE_ID")}});
           }});
    // DESC_OF_EMITENT -> one row, the own firm (the firm of the lowest own issuer): FIRM_ID,
    // FIRM_NAME (its full name, else its name), FIRM_ADDRESS, BANK_DESC ("р/с <account> в
    // <bank>, к/с <corr.>, БИК <bik>", empty without a bank), FIRM_INN, FIRM_KPP, FIRM_OKONH
    // (empty), FIRM_OKPO, FIRM_CONTACT_PERSON, ACCOUNTANT_GENERAL, DIRECTOR_JOB_TITLE,
    // ACCOUNTANT_GENERAL_JOB_TITLE (the last three empty), SETTLEMENT_ACCOUNT, BANK_NAME,
    // CORRESPONDENT_ACCOUNT, BIK, FIRM_PHONE, FIRM_FAX; no row without an own issuer.
    r.add(
        {kPblMainPackage, "DESC_OF_EMITENT", {}, kCursor, [](db::CallContext& c) {
             c.resultCursor(c.session().fetch(
                 "SELECT F.ID AS FIRM_ID, COALESCE(F.FULL_NAME, F.NAME) AS FIRM_NAME, F.ADRESS AS "
                 "FIRM_ADDRESS, CASE WHEN F.BANK_NAME IS NULL THEN '' ELSE 'р/с ' || "
                 "COALESCE(F.BANK_ACCOUNT, '') || ' в ' || F.BANK_NAME || ', к/с ' || "
                 "COALESCE(F.BANK_CORR, '') || ', БИК ' || COALESCE(F.BANK_BIK, '') END AS "
                 "BANK_DESC, F.INN AS FIRM_INN, F.KPP AS FIRM_KPP, '' AS FIRM_OKONH, F.OKPO AS "
                 "FIRM_OKPO, '' AS FIRM_CONTACT_PERSON, '' AS ACCOUNTANT_GENERAL, '' AS "
                 "DIRECTOR_JOB_TITLE, '' AS ACCOUNTANT_GENERAL_JOB_TITLE, F.BANK_ACCOUNT AS "
                 "SETTLEMENT_ACCOUNT, F.BANK_NAME, F.BANK_CORR AS CORRESPONDENT_ACCOUNT, "
                 "F.BANK_BIK AS BIK, F.PHONE AS FIRM_PHONE, F.FAX AS FIRM_FAX FROM FIRM F WHERE "
                 "F.ID = (SELECT MIN(O.ID_FIRM) FROM ISSUER "
                 "O WHERE O.IS_OWN = 1)"));
         }});
    // DESC_OF_CLIENT(P_CLIENT_ID, P_CLIENT_STATUS) -> one row, the client's requisites:
    // CLIENT_NAME (its name for reports, else its name), ADDRESS, INN, KPP, OKPO, CLIENT_PHONE,
    // CLIENT_FAX, and the same of its consignee (CLIENT.ANOTHER_ID/ANOTHER_WHO, else the client
    // itself) as ANOTHER_CLIENT_NAME, ANOTHER_CLIENT_ADDRESS, ANOTHER_CLIENT_INN,
    // ANOTHER_CLIENT_OKPO; no row for an unknown client.
    r.add({kPblMainPackage,
           "DESC_OF_CLIENT",
           {in("P_CLIENT_ID", kFloat), in("P_CLIENT_STATUS", kFloat)},
           kCursor,
           [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT COALESCE(C.NAME_FOR_REPORT, C.NAME) AS CLIENT_NAME, C.ADRESS AS "
                   "ADDRESS, C.INN, C.KPP, C.OKPO, C.PHONE AS CLIENT_PHONE, C.FAX AS CLIENT_FAX, "
                   "COALESCE(O.NAME_FOR_REPORT, O.NAME, C.NAME_FOR_REPORT, C.NAME) AS "
                   "ANOTHER_CLIENT_NAME, COALESCE(O.ADRESS, C.ADRESS) AS ANOTHER_CLIENT_ADDRESS, "
                   "COALESCE(O.INN, C.INN) AS ANOTHER_CLIENT_INN, COALESCE(O.OKPO, C.OKPO) AS "
                   "ANOTHER_CLIENT_OKPO FROM CLIENT C LEFT JOIN CLIENT O ON O.ID = C.ANOTHER_ID "
                   "AND O.WHO = C.ANOTHER_WHO WHERE C.ID = :C AND C.WHO = :W",
                   {{"C", requireInt(c, "P_CLIENT_ID")},
                    {"W", intOr(c, "P_CLIENT_STATUS", 0) == 1 ? 1 : 0}}));
           }});
    // PAYABLE_DOC_CREATE(P_PAYABLE_ID, P_PARAMETERS_OF_DOC, P_DATASET): the account's stored
    // document becomes the two BLOBs (replacing earlier ones; a null one is removed). Refused
    // (20533) for an account that does not exist.
    r.add({kPblMainPackage,
           "PAYABLE_DOC_CREATE",
           {in("P_PAYABLE_ID", kFloat), in("P_PARAMETERS_OF_DOC", db::ParamType::Blob),
            in("P_DATASET", db::ParamType::Blob)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "P_PAYABLE_ID");
               if (s.scalar("SELECT COUNT(*) FROM PBL_ACCOUNT WHERE ID = :A", {{"A", id}})
                       .toInt64() == 0)
                   raiseApplicationError(s, 20533, "No such account");
               putBlob(s, kParamsOwner, id, c.in("P_PARAMETERS_OF_DOC"));
               putBlob(s, kLinesOwner, id, c.in("P_DATASET"));
           }});
    // PAYABLE_DOC_GET(P_PAYABLE_ID, P_PARAMETERS_OF_DOC out, P_DATASET out): the account's two
    // stored BLOBs; null where none is kept.
    r.add({kPblMainPackage,
           "PAYABLE_DOC_GET",
           {in("P_PAYABLE_ID", kFloat), out("P_PARAMETERS_OF_DOC", db::ParamType::Blob),
            out("P_DATASET", db::ParamType::Blob)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "P_PAYABLE_ID");
               c.out("P_PARAMETERS_OF_DOC", getBlob(s, kParamsOwner, id));
               c.out("P_DATASET", getBlob(s, kLinesOwner, id));
           }});
}

}  // namespace schema::packages
