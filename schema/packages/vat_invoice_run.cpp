// What the VAT invoice window reads beyond the invoice core and the sales book: the seller's
// secondary firm (the goods sender when goods are split) and the balance scheme the session's
// transaction routines count by (schema/README.md, "VAT invoices").

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/engine/Dates.h"
#include "schema/packages/Packages.h"

#include "db/DatabaseError.h"

#include "core/Rounding.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace schema::packages {

namespace {

// The transaction lines of an invoice, one row per confirmed transaction, in the order the
// invoice folds them: by service, price, date and id, so that a service's rows of one price
// follow each other and rows of other prices, or with cancelled VAT or VAT off, split them.
// `who` selects the transactions; the rest narrows them as GET_TRN documents. With a point-of-sale
// group only the transactions at the group's points of sale count, and GROUP_ID is the group.
db::RowSet transactionLines(db::CallContext& c, const std::string& whose, db::Binds binds,
                            bool byContract, std::optional<std::int64_t> group = std::nullopt) {
    db::Session& s = c.session();
    const auto begin = engine::dateArg(c.in("STARTDATE"));
    const auto end = engine::dateArg(c.in("FINISHDATE"));
    if (!begin || !end) raiseApplicationError(s, 20102, "The period is missing");
    std::string where = whose + " AND T.IS_CONFIRMED = 1 AND T.DATEOF >= :B AND T.DATEOF <= :E";
    binds.push_back({"B", *begin});
    binds.push_back({"E", *end});
    const core::Variant contract = c.in("PCTRGUID");
    if (byContract && !contract.isNull() && contract.toString() != "-2") {
        where += " AND T.OC_CONTRACT = :G";
        binds.push_back({"G", contract});
    } else if (byContract) {
        where += " AND T.OC_CONTRACT IS NULL";
    }
    const std::int64_t srvOrGoods = intOr(c, "P_SRV_OR_GOODS", -1);
    if (srvOrGoods == 0 || srvOrGoods == 1) {
        where += " AND S.RGOODS = :K";
        binds.push_back({"K", srvOrGoods});
    }
    const core::Variant pass = s.scalar(
        "SELECT VALUE FROM X$BGLPACK_VALUE WHERE SESSION_ID = :S AND NAME = "
        "'SEPARATE_INVOICE'",
        {{"S", currentSessionId(s)}});
    const std::string cancelled = "(T.ABORTED_NDS IS NOT NULL AND T.ABORTED_NDS <> 0)";
    if (!pass.isNull() && pass.toString() == "0") where += " AND NOT " + cancelled;
    if (!pass.isNull() && pass.toString() == "1") where += " AND " + cancelled;
    if (group) {
        where +=
            " AND EXISTS (SELECT 1 FROM POS_GROUP_ITEM PGI WHERE PGI.ID_GROUP = :PG AND "
            "PGI.ID_EMITENT = T.ID_EMITENT AND PGI.ID_FILIAL = T.ID_FILIAL AND PGI.ID_POS = "
            "T.ID_POS)";
        binds.push_back({"PG", *group});
    }
    return s.fetch(
        "SELECT COALESCE(S.SERVICE_CODE, CAST(S.ID AS VARCHAR(20))) AS ID_USLUGI, "
        "S.RGOODS AS GOODS, S.NAME AS USLNAME, S.MEASUREMENT AS EDIZM, S.OKEI_CODE, "
        "S.EXCISE_DUTY, S.VAT_OFF, T.AFTER_PRICE AS PRICE, CASE WHEN " +
            cancelled + " THEN 1 ELSE 0 END AS ABORTED_VAT, " + std::to_string(group.value_or(0)) +
            " AS GROUP_ID, CASE WHEN S.VAT_OFF = 1 THEN 0 "
            "ELSE COALESCE(T.NDS, S.NDS) END AS NDS, T.AMOUNT, T.AFTER_SUMPRICE AS SUMPRICE9 "
            "FROM TRN T JOIN SERVICE S ON S.ID = T.ID_SERVICE WHERE " +
            where + " ORDER BY T.ID_SERVICE, T.AFTER_PRICE, T.DATEOF, T.ID",
        binds);
}

// The group's texts of the transaction routines by point-of-sale group: its name and its firm's
// name, INN, OKPO, address (and KPP where the routine has it); all null for an unknown group.
std::int64_t groupTexts(db::CallContext& c, bool withKpp) {
    const std::int64_t group = requireInt(c, "PID_GROUP");
    const db::RowSet g = c.session().fetch(
        "SELECT PG.NAME, F.NAME AS FIRM_NAME, F.INN, F.OKPO, F.ADRESS, F.KPP FROM POS_GROUP PG "
        "LEFT JOIN FIRM F ON F.ID = PG.ID_FIRM WHERE PG.ID = :PG",
        {{"PG", group}});
    std::vector<std::pair<const char*, const char*>> outs = {{"PGROUPNAME", "NAME"},
                                                             {"PFIRM_NAME", "FIRM_NAME"},
                                                             {"PFIRM_INN", "INN"},
                                                             {"PFIRM_OKPO", "OKPO"},
                                                             {"PFIRM_ADRES", "ADRESS"}};
    if (withKpp) outs.push_back({"PFIRM_KPP", "KPP"});
    for (auto [param, column] : outs)
        c.out(param, g.empty() ? core::Variant() : g.value(0, column));
    return group;
}

std::vector<db::ParamDef> groupOuts(std::vector<db::ParamDef> p, bool withKpp) {
    for (const char* name : {"PGROUPNAME", "PFIRM_NAME", "PFIRM_INN", "PFIRM_OKPO", "PFIRM_ADRES"})
        p.push_back(out(name));
    if (withKpp) p.push_back(out("PFIRM_KPP"));
    p.push_back(out("RESULT", kCursor));
    return p;
}

// The client's payments (not deleted) dated within [begin, end] as "№ <NUM> от dd.mm.yyyy"
// joined by ", " in date order; `client` binds C (id) and W (kind).
std::string paymentOrders(db::Session& s, db::Binds client, core::DateTime begin,
                          core::DateTime end) {
    client.push_back({"B", begin});
    client.push_back({"E", end});
    const db::RowSet orders = s.fetch(
        "SELECT NUM, DATE_PAYMENT FROM PAYMENT WHERE ID_CLIENT = :C AND WHO = :W AND "
        "DELETE_TYPE = 0 AND DATE_PAYMENT >= :B AND DATE_PAYMENT <= :E ORDER BY DATE_PAYMENT, ID",
        client);
    std::string list;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const core::DateTime day = orders.value(i, "DATE_PAYMENT").toDateTime();
        char date[16];
        std::snprintf(date, sizeof date, "%02d.%02d.%04d", day.day(), day.month(), day.year());
        list += (i ? ", № " : "№ ") + orders.value(i, "NUM").toString() + " от " + date;
    }
    return list;
}

std::string issuersOf(db::CallContext& c) {
    return intOr(c, "IS_GROUP", 0) == 1
               ? "T.ID_EMITENT IN (SELECT ID FROM V_EMITENTGROUPITEM WHERE ID_GROUP = :P)"
               : "T.ID_EMITENT = :P";
}

}  // namespace

void registerVatInvoiceRun(db::RoutineRegistry& r) {
    // GET_TRN(PID_CLIENT, STARTDATE, FINISHDATE, PWHO, R, PCTRGUID, P_SRV_OR_GOODS) -> cursor
    // ID_USLUGI (the service's code, else its id), GOODS (SERVICE.RGOODS), USLNAME, EDIZM,
    // OKEI_CODE, EXCISE_DUTY, VAT_OFF, PRICE, ABORTED_VAT (1 when the transaction's VAT was
    // cancelled: ABORTED_NDS set and not 0), GROUP_ID (0), NDS (the rate, 0 with VAT off),
    // AMOUNT, SUMPRICE9 (the sum with VAT): one row per confirmed transaction of the client
    // dated within the period, under the contract PCTRGUID, or under none when PCTRGUID is null
    // or "-2"; P_SRV_OR_GOODS 1 goods only, 0 services only, -1 both; the session's package
    // value SEPARATE_INVOICE "0" leaves out, "1" keeps only the rows of cancelled VAT. Ordered
    // by service, price, date and id. R (the precision) is not read.
    r.add({"BGLPACK",
           "GET_TRN",
           {in("PID_CLIENT", kInt), in("STARTDATE", kDate), in("FINISHDATE", kDate),
            in("PWHO", kInt), in("R", kInt), in("PCTRGUID"), in("P_SRV_OR_GOODS", kInt)},
           kCursor,
           [](db::CallContext& c) {
               c.resultCursor(transactionLines(c, "T.ID_CLIENT = :C AND T.WHO = :W",
                                               {{"C", c.in("PID_CLIENT")}, {"W", c.in("PWHO")}},
                                               true));
           }});
    // GET_GRPOS_TRN(PID_CLIENT, PWHO, PID_GROUP, STARTDATE, FINISHDATE, R, PCTRGUID,
    // P_SRV_OR_GOODS, out PGROUPNAME, PFIRM_NAME, PFIRM_INN, PFIRM_OKPO, PFIRM_ADRES, PFIRM_KPP,
    // out cursor RESULT): the rows of GET_TRN at the points of sale of the group PID_GROUP
    // (POS_GROUP_ITEM; a group without points of sale gives none), GROUP_ID the group; the outputs
    // are the group's name and its firm's (POS_GROUP.ID_FIRM) name, INN, OKPO, address and KPP.
    r.add({"BGLPACK",
           "GET_GRPOS_TRN",
           groupOuts({in("PID_CLIENT", kInt), in("PWHO", kInt), in("PID_GROUP", kInt),
                      in("STARTDATE", kDate), in("FINISHDATE", kDate), in("R", kInt),
                      in("PCTRGUID"), in("P_SRV_OR_GOODS", kInt)},
                     true),
           {},
           [](db::CallContext& c) {
               const std::int64_t group = groupTexts(c, true);
               c.outCursor(
                   "RESULT",
                   transactionLines(c, "T.ID_CLIENT = :C AND T.WHO = :W",
                                    {{"C", c.in("PID_CLIENT")}, {"W", c.in("PWHO")}}, true, group));
           }});
    // GET_EMMIENT_TRN(PID_EMITENT, STARTDATE, FINISHDATE, IS_GROUP, R, PCTRGUID,
    // P_SRV_OR_GOODS) -> the cursor of GET_TRN over the transactions served at the points of
    // sale of the issuer (IS_GROUP 0) or of the members of the issuer group (1) to cards of other
    // issuers (POS_EMITENT_OWN 0); an issuer has no contracts, so PCTRGUID is not read.
    r.add({"BGLPACK",
           "GET_EMMIENT_TRN",
           {in("PID_EMITENT", kInt), in("STARTDATE", kDate), in("FINISHDATE", kDate),
            in("IS_GROUP", kInt), in("R", kInt), in("PCTRGUID"), in("P_SRV_OR_GOODS", kInt)},
           kCursor,
           [](db::CallContext& c) {
               c.resultCursor(transactionLines(c, issuersOf(c) + " AND T.POS_EMITENT_OWN = 0",
                                               {{"P", c.in("PID_EMITENT")}}, false));
           }});
    // GET_GRPOS_EMITENT_TRN(PID_EMITENT, PID_GROUP, STARTDATE, FINISHDATE, IS_GROUP, R, PCTRGUID,
    // P_SRV_OR_GOODS, out PGROUPNAME, PFIRM_NAME, PFIRM_INN, PFIRM_OKPO, PFIRM_ADRES, out cursor
    // RESULT): the rows of GET_EMMIENT_TRN at the group's points of sale, with the group's texts
    // of GET_GRPOS_TRN (no KPP).
    r.add({"BGLPACK",
           "GET_GRPOS_EMITENT_TRN",
           groupOuts({in("PID_EMITENT", kInt), in("PID_GROUP", kInt), in("STARTDATE", kDate),
                      in("FINISHDATE", kDate), in("IS_GROUP", kInt), in("R", kInt), in("PCTRGUID"),
                      in("P_SRV_OR_GOODS", kInt)},
                     false),
           {},
           [](db::CallContext& c) {
               const std::int64_t group = groupTexts(c, false);
               c.outCursor("RESULT",
                           transactionLines(c, issuersOf(c) + " AND T.POS_EMITENT_OWN = 0",
                                            {{"P", c.in("PID_EMITENT")}}, false, group));
           }});
    // GET_DECODE_AGENT_REPORT(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, PSRV_OR_GOODS,
    // P_ID_INVOICE, out cursor DATASET): the decoding of an agent report, one row per confirmed
    // transaction of the client dated within the period (PSRV_OR_GOODS 1 goods only, 0 services
    // only, -1 both; P_ID_INVOICE is not read): DATEOF, CARDGRAFNUM (the card's number as text),
    // POS_FULL_NAME ("[issuer,branch,point] name"), TERMINAL (the terminal's number as text),
    // POS_ADDRESS, ID_SERVICE, SERVICE_NAME, ID_CURRENCY, CURRENCY_NAME, OPERATION (its long
    // name), AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, AFTER_PRICE, AFTER_DISCOUNT (DISCONT),
    // AFTER_SUMPRICE and CARD_OWNER (the card's owner). Ordered by card number, service, date
    // and id.
    r.add({"BGLPACK",
           "GET_DECODE_AGENT_REPORT",
           {in("PID_CLIENT", kInt), in("PWHO", kInt), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("PSRV_OR_GOODS", kInt), in("P_ID_INVOICE", kFloat),
            out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const auto begin = engine::dateArg(c.in("PDATEOFSTART"));
               const auto end = engine::dateArg(c.in("PDATEOFEND"));
               if (!begin || !end) raiseApplicationError(s, 20102, "The period is missing");
               db::Binds binds{
                   {"C", c.in("PID_CLIENT")}, {"W", c.in("PWHO")}, {"B", *begin}, {"E", *end}};
               std::string where =
                   "T.ID_CLIENT = :C AND T.WHO = :W AND T.IS_CONFIRMED = 1 AND T.DATEOF >= :B "
                   "AND T.DATEOF <= :E";
               const std::int64_t kind = intOr(c, "PSRV_OR_GOODS", -1);
               if (kind == 0 || kind == 1) {
                   where += " AND S.RGOODS = :K";
                   binds.push_back({"K", kind});
               }
               c.outCursor(
                   "DATASET",
                   s.fetch("SELECT T.DATEOF, CAST(K.GRAFNUM AS VARCHAR(20)) AS CARDGRAFNUM, "
                           "'[' || CAST(T.ID_EMITENT AS VARCHAR(10)) || ',' || CAST(T.ID_FILIAL AS "
                           "VARCHAR(10)) || ',' || CAST(T.ID_POS AS VARCHAR(10)) || '] ' || "
                           "P.NAME AS POS_FULL_NAME, CAST(T.NUM_TERMINAL AS VARCHAR(20)) AS "
                           "TERMINAL, P.ADDRESS AS POS_ADDRESS, T.ID_SERVICE, S.NAME AS "
                           "SERVICE_NAME, T.ID_CURRENCY, R.NAME AS CURRENCY_NAME, O.LONG_NAME AS "
                           "OPERATION, T.AMOUNT, T.BEFORE_PRICE, T.BEFORE_SUMPRICE, T.AFTER_PRICE, "
                           "T.DISCONT AS AFTER_DISCOUNT, T.AFTER_SUMPRICE, K.OWNER AS CARD_OWNER "
                           "FROM TRN T JOIN SERVICE S ON S.ID = T.ID_SERVICE "
                           "LEFT JOIN CARD K ON K.ID = T.ID_KARTY "
                           "LEFT JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = "
                           "T.ID_FILIAL AND P.ID_POS = T.ID_POS "
                           "LEFT JOIN CURRENCY R ON R.ID = T.ID_CURRENCY "
                           "LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION WHERE " +
                               where + " ORDER BY K.GRAFNUM, T.ID_SERVICE, T.DATEOF, T.ID",
                           binds));
           }});
    // PREPAYMENT(P_CLIENT_ID, P_CLIENT_STATUS, P_BEGIN_DATE, P_END_DATE, P_IS_CREATE,
    // P_CR_SALDO_INTO_ACC, out P_PAYMENT_ORDER_LIST, P_PAYMENT_SUMPRICE, P_PAYMENT_VAT,
    // P_PAYMENT_VAT_SUMPRICE, P_VAT_OFF, P_SUM_PAY): the client's advance payment of the period.
    // P_SUM_PAY the client's payments (PAYMENT, not deleted) dated within the period;
    // P_PAYMENT_SUMPRICE what of them its confirmed sales of the period (AFTER_SUMPRICE) did not
    // use up, with P_CR_SALDO_INTO_ACC 1 plus what payments before the period left over the sales
    // before it, never below 0; P_PAYMENT_VAT the rate of the main service (SERVICE 1, 0 with its
    // VAT off), P_VAT_OFF its VAT_OFF, P_PAYMENT_VAT_SUMPRICE the VAT within the sum (sum × rate /
    // (100 + rate)), both sums to kopecks; P_PAYMENT_ORDER_LIST the period's payments as
    // "№ <NUM> от dd.mm.yyyy" joined by ", " in date order. P_IS_CREATE is not read.
    r.add({"BGLPACK",
           "PREPAYMENT",
           {in("P_CLIENT_ID", kInt), in("P_CLIENT_STATUS", kInt), in("P_BEGIN_DATE", kDate),
            in("P_END_DATE", kDate), in("P_IS_CREATE", kInt), in("P_CR_SALDO_INTO_ACC", kInt),
            out("P_PAYMENT_ORDER_LIST"), out("P_PAYMENT_SUMPRICE", kFloat),
            out("P_PAYMENT_VAT", kFloat), out("P_PAYMENT_VAT_SUMPRICE", kFloat),
            out("P_VAT_OFF", kInt), out("P_SUM_PAY", kFloat)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const auto begin = engine::dateArg(c.in("P_BEGIN_DATE"));
               const auto end = engine::dateArg(c.in("P_END_DATE"));
               if (!begin || !end) raiseApplicationError(s, 20102, "The period is missing");
               const db::Binds client{{"C", c.in("P_CLIENT_ID")}, {"W", c.in("P_CLIENT_STATUS")}};
               // Within the period, or before it.
               auto sum = [&](const std::string& sql, const std::string& date, bool before) {
                   db::Binds binds = client;
                   binds.push_back({"B", *begin});
                   if (!before) binds.push_back({"E", *end});
                   const std::string when =
                       before ? date + " < :B" : date + " >= :B AND " + date + " <= :E";
                   const core::Variant v = s.scalar(sql + " AND " + when, binds);
                   return v.isNull() ? 0.0 : v.toDouble();
               };
               const std::string paid =
                   "SELECT SUM(SUMPRICE) FROM PAYMENT WHERE ID_CLIENT = :C AND WHO = :W AND "
                   "DELETE_TYPE = 0";
               const std::string sold =
                   "SELECT SUM(AFTER_SUMPRICE) FROM TRN WHERE ID_CLIENT = :C AND WHO = :W AND "
                   "IS_CONFIRMED = 1";
               const double payments = sum(paid, "DATE_PAYMENT", false);
               double left = payments - sum(sold, "DATEOF", false);
               if (intOr(c, "P_CR_SALDO_INTO_ACC", 0) == 1)
                   left += sum(paid, "DATE_PAYMENT", true) - sum(sold, "DATEOF", true);
               auto kopecks = [](double v) { return core::roundMoney(v); };
               const db::RowSet main = s.fetch("SELECT NDS, VAT_OFF FROM SERVICE WHERE ID = 1");
               const bool vatOff = !main.empty() && main.value(0, "VAT_OFF").toInt64() == 1;
               const double rate = main.empty() || vatOff ? 0.0 : main.value(0, "NDS").toDouble();
               const double prepaid = kopecks(std::max(left, 0.0));
               c.out("P_PAYMENT_ORDER_LIST", paymentOrders(s, client, *begin, *end));
               c.out("P_PAYMENT_SUMPRICE", prepaid);
               c.out("P_PAYMENT_VAT", rate);
               c.out("P_PAYMENT_VAT_SUMPRICE", kopecks(prepaid * rate / (100 + rate)));
               c.out("P_VAT_OFF", std::int64_t(vatOff ? 1 : 0));
               c.out("P_SUM_PAY", kopecks(payments));
           }});
    // The invoices of a period for an outside accounting system, one row per sales-book item
    // dated (DATE_FACTURA) within [P_BEGIN_DATE, P_END_DATE], by date, number and id, in the out
    // cursor P_RESULT_SET. The buyer is the item's buyer (BUYER_ID), else its client; the contract
    // the item's CONTRACT_GUID.
    //   GET_SALEBOOK_EXP_DATA: ID_DOG (the contract's guid), INN, KPP, NUM_DOG, DATE_DOG (its
    //   number and date), NAME_FIRM (the buyer's name for reports, else its name), U_ADRES,
    //   TEL_FIRM, RS_FIRM, KS_FIRM, BIK_BANK (its address, phone and bank), NUM_SF (the number),
    //   SF_SUFF (the suffix), IND_SF (the item's id), DATE_SF, SUMMA_SF (S_4), NDS_SF (the VAT,
    //   S_5B), TYPE_SF (IS_PREPAYMENT), ID_KONTR ("<client>_<kind>").
    //   GET_SALEBOOK_EXP_DETAIL_DATA: the seller PR_ID_DOG, PR_DOG, PR_D_DOG (null), PR_ID,
    //   PR_NAME, PR_INN (the firm of the first own issuer); the buyer POK_ID_DOG, POK_DOG,
    //   POK_D_DOG, POK_ID, POK_NAME, POK_INN as above; SF_NUM, SF_IND, SF_SUFF, SF_DATE, SF_SUMMA,
    //   SF_NDS, SF_TYPE as NUM_SF .. TYPE_SF, SF_ISX 0; then from the item's lines
    //   (SALEBOOK_LINE) quantity and amount per grade: KOL_/SUM_ 76, 80, 92, 95, 98 (the services
    //   named "АИ-<grade>"), DT ("ДТ..."), GAZ ("Газ", "Пропан"); SUM_M the money (service 1),
    //   SUM_USL every other service.
    const auto exportParams = [] {
        return std::vector<db::ParamDef>{in("P_BEGIN_DATE", kDate), in("P_END_DATE", kDate),
                                         out("P_RESULT_SET", kCursor)};
    };
    const std::string items =
        " FROM SALEBOOK_ITEM I LEFT JOIN SALEBOOK_ITEM_TEXT X ON X.ID_ITEM = I.ID "
        "LEFT JOIN CLIENT C ON C.ID = COALESCE(I.BUYER_ID, I.ID_CLIENT) AND C.WHO = "
        "COALESCE(I.BUYER_WHO, I.WHO) LEFT JOIN CONTRACT K ON K.CONTRACT_GUID = I.CONTRACT_GUID "
        "WHERE I.DATE_FACTURA >= :B AND I.DATE_FACTURA <= :E ";
    const std::string order = " ORDER BY I.DATE_FACTURA, I.FACTNUM, I.ID";
    auto period = [](db::CallContext& c) {
        const auto begin = engine::dateArg(c.in("P_BEGIN_DATE"));
        const auto end = engine::dateArg(c.in("P_END_DATE"));
        if (!begin || !end) raiseApplicationError(c.session(), 20102, "The period is missing");
        return db::Binds{{"B", *begin}, {"E", *end}};
    };
    r.add(
        {"PCPN_REPORTS_PACK", "GET_SALEBOOK_EXP_DATA", exportParams(), {}, [=](db::CallContext& c) {
             c.outCursor(
                 "P_RESULT_SET",
                 c.session().fetch(
                     "SELECT I.CONTRACT_GUID AS ID_DOG, C.INN, C.KPP, K.NUM AS NUM_DOG, "
                     "K.DATE_CONTRACT AS DATE_DOG, COALESCE(C.NAME_FOR_REPORT, C.NAME) AS "
                     "NAME_FIRM, C.ADRESS AS U_ADRES, C.PHONE AS TEL_FIRM, C.BANK_ACCOUNT AS "
                     "RS_FIRM, C.BANK_CORR AS KS_FIRM, C.BANK_BIK AS BIK_BANK, I.FACTNUM AS "
                     "NUM_SF, I.NUM_SUFFIX AS SF_SUFF, I.ID AS IND_SF, I.DATE_FACTURA AS DATE_SF, "
                     "I.S_4 AS SUMMA_SF, X.S_5B AS NDS_SF, I.IS_PREPAYMENT AS TYPE_SF, "
                     "CAST(I.ID_CLIENT AS VARCHAR(20)) || '_' || CAST(I.WHO AS VARCHAR(2)) AS "
                     "ID_KONTR" +
                         items + order,
                     period(c)));
         }});
    r.add({"PCPN_REPORTS_PACK",
           "GET_SALEBOOK_EXP_DETAIL_DATA",
           exportParams(),
           {},
           [=](db::CallContext& c) {
               std::string grades;
               auto line = [&](const std::string& name, const std::string& which) {
                   for (const char* part : {"KOL_", "SUM_"}) {
                       const std::string value =
                           std::string(part) == "KOL_" ? "L.AMOUNT" : "L.SUMPRICE";
                       grades += ", (SELECT COALESCE(SUM(" + value +
                                 "), 0) FROM SALEBOOK_LINE L JOIN SERVICE S ON S.ID = "
                                 "L.ID_SERVICE WHERE L.ID_ITEM = I.ID AND " +
                                 which + ") AS " + part + name;
                   }
               };
               for (const char* grade : {"76", "80", "92", "95", "98"})
                   line(grade, std::string("S.NAME = 'АИ-") + grade + "'");
               line("DT", "S.NAME LIKE 'ДТ%'");
               line("GAZ", "S.NAME IN ('Газ', 'Пропан')");
               const std::string fuel =
                   "(S.NAME LIKE 'АИ-%' OR S.NAME LIKE 'ДТ%' OR S.NAME IN ('Газ', 'Пропан'))";
               auto sum = [&](const std::string& which, const char* as) {
                   grades +=
                       ", (SELECT COALESCE(SUM(L.SUMPRICE), 0) FROM SALEBOOK_LINE L JOIN "
                       "SERVICE S ON S.ID = L.ID_SERVICE WHERE L.ID_ITEM = I.ID AND " +
                       which + ") AS " + as;
               };
               sum("S.ID = 1", "SUM_M");
               sum("S.ID <> 1 AND NOT " + fuel, "SUM_USL");
               c.outCursor(
                   "P_RESULT_SET",
                   c.session().fetch(
                       "SELECT CAST(NULL AS VARCHAR(1)) AS PR_ID_DOG, CAST(NULL AS VARCHAR(1)) "
                       "AS PR_DOG, CAST(NULL AS TIMESTAMP) AS PR_D_DOG, CAST(F.ID AS "
                       "VARCHAR(20)) AS PR_ID, F.NAME AS PR_NAME, F.INN AS PR_INN, "
                       "I.CONTRACT_GUID AS POK_ID_DOG, K.NUM AS POK_DOG, K.DATE_CONTRACT AS "
                       "POK_D_DOG, CAST(I.ID_CLIENT AS VARCHAR(20)) || '_' || CAST(I.WHO AS "
                       "VARCHAR(2)) AS POK_ID, COALESCE(C.NAME_FOR_REPORT, C.NAME) AS POK_NAME, "
                       "C.INN AS POK_INN, CAST(I.FACTNUM AS VARCHAR(20)) AS SF_NUM, I.ID AS "
                       "SF_IND, I.NUM_SUFFIX AS SF_SUFF, I.DATE_FACTURA AS SF_DATE, I.S_4 AS "
                       "SF_SUMMA, X.S_5B AS SF_NDS, I.IS_PREPAYMENT AS SF_TYPE, 0 AS SF_ISX" +
                           grades + items.substr(0, items.find(" WHERE ")) +
                           " LEFT JOIN FIRM F ON F.ID = (SELECT O.ID_FIRM FROM ISSUER O WHERE "
                           "O.ID = (SELECT MIN(ID) FROM ISSUER WHERE IS_OWN = 1))" +
                           items.substr(items.find(" WHERE ")) + order,
                       period(c)));
           }});
    // PAYMENT_ORDER_LIST(P_CLIENT_ID, P_WHO, P_BEGIN_DATE, P_END_DATE, P_ROUND, P_GRPOS_ID,
    // P_IS_CREATE, P_ONLY_TO_END_DATE) -> text: the client's payments of the period as PREPAYMENT
    // lists them, with P_ONLY_TO_END_DATE none dated after it; P_ROUND, P_GRPOS_ID and
    // P_IS_CREATE are not read.
    r.add({"BGLPACK",
           "PAYMENT_ORDER_LIST",
           {in("P_CLIENT_ID", kInt), in("P_WHO", kInt), in("P_BEGIN_DATE", kDate),
            in("P_END_DATE", kDate), in("P_ROUND", kInt), in("P_GRPOS_ID", kInt),
            in("P_IS_CREATE", kInt), in("P_ONLY_TO_END_DATE", kDate)},
           kText,
           [](db::CallContext& c) {
               const auto begin = engine::dateArg(c.in("P_BEGIN_DATE"));
               auto end = engine::dateArg(c.in("P_END_DATE"));
               if (!begin || !end)
                   raiseApplicationError(c.session(), 20102, "The period is missing");
               if (const auto last = engine::dateArg(c.in("P_ONLY_TO_END_DATE"));
                   last && *last < *end)
                   end = last;
               c.result(paymentOrders(
                   c.session(), {{"C", c.in("P_CLIENT_ID")}, {"W", c.in("P_WHO")}}, *begin, *end));
           }});
    // GET_SECONDARY_FIRM(PID_CLIENT in out, PWHO in out, PFIRM_NAME, PFIRM_INN, PFIRM_OKPO,
    // PFIRM_ADRES out): the client's secondary firm, its linked client of client type 1 (the
    // consignee that PARAM_PACK.INF_OF_CLIENT names as its other party): that client's ID and WHO
    // replace the inputs, its name, INN, OKPO and address follow. Error 1403 (no data) when the
    // client has none.
    r.add({"BGLPACK",
           "GET_SECONDARY_FIRM",
           {inout("PID_CLIENT", kInt), inout("PWHO", kInt), out("PFIRM_NAME"), out("PFIRM_INN"),
            out("PFIRM_OKPO"), out("PFIRM_ADRES")},
           {},
           [](db::CallContext& c) {
               const db::RowSet firm = c.session().fetch(
                   "SELECT A.ID, A.WHO, A.NAME, A.INN, A.OKPO, A.ADRESS FROM CLIENT C "
                   "JOIN CLIENT A ON A.ID = C.ANOTHER_ID AND A.WHO = C.ANOTHER_WHO "
                   "WHERE C.ID = :C AND C.WHO = :W AND A.CLIENTTYPE = 1",
                   {{"C", c.in("PID_CLIENT")}, {"W", c.in("PWHO")}});
               if (firm.empty())
                   throw db::DatabaseError(db::ora::kNoDataFound, "No secondary firm",
                                           "BGLPACK.GET_SECONDARY_FIRM");
               const char* names[] = {"PID_CLIENT", "PWHO",       "PFIRM_NAME",
                                      "PFIRM_INN",  "PFIRM_OKPO", "PFIRM_ADRES"};
               for (std::size_t i = 0; i < std::size(names); ++i) c.out(names[i], firm.row(0)[i]);
           }});
    // SET_USE_SCHEM(P_SCHEM): the balance scheme of the session's transaction routines: "ALL"
    // every sale, "LINE" the sales counted in litres, "OVERLINE" those counted in money; kept
    // for the session as the package value USE_SCHEM. Any other text is refused (20104).
    r.add({"BALANCEPACK", "SET_USE_SCHEM", {in("P_SCHEM")}, {}, [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::string scheme = core::upperCase(textOf(c, "P_SCHEM"));
               if (scheme != "ALL" && scheme != "LINE" && scheme != "OVERLINE")
                   raiseApplicationError(s, 20104, "Unknown balance scheme " + scheme);
               const db::Binds binds{{"S", currentSessionId(s)}, {"V", scheme}};
               deleteRows(s, "X$BGLPACK_VALUE", "SESSION_ID = :S AND NAME = 'USE_SCHEM'",
                          {binds[0]});
               s.execute(
                   "INSERT INTO X$BGLPACK_VALUE (SESSION_ID, NAME, VALUE) VALUES (:S, "
                   "'USE_SCHEM', :V)",
                   binds);
           }});
}

}  // namespace schema::packages
