// EXTRACTOR_PACK: the data export's file structures (V_EXPORT_DATA) and the cursors its
// structure-driven kinds copy into dBase files.
//
// The cursors read the transactions of a period (TRN.DATEOF, both ends included) and narrow
// them by the session's lists of TEMPORARY_TABLES_PACK that the export window fills: a list
// left empty narrows nothing. Clients are listed by (ID, kind), the kind 2 for a firm and 3 for
// a person (or WHO itself), services by ID, points of sale by (issuer, POS number), card groups
// by ID. Column names are the structures' field names (versions/08_export_structures.sql).

#include "schema/core/Routines.h"
#include "schema/engine/Dates.h"
#include "schema/packages/Packages.h"

#include <string>
#include <vector>

namespace schema::packages {
namespace {

// The lists a cursor is narrowed by, each the name of its TEMPORARY_TABLES_PACK list.
struct Lists {
    const char* clients = nullptr;
    const char* services = nullptr;
    const char* points = nullptr;
    const char* cards = nullptr;  // by graphic number, as text
    const char* schemes = nullptr;
    const char* issuers = nullptr;  // the point of sale's issuer
    const char* shifts = nullptr;   // X$TEMP_ID2: the shift GUIDs
};

// " AND ..." conditions over T (TRN) for the non-empty lists; binds :S (the session) and the
// lists' names.
// `clientOf` is the alias of the row that holds the client (ID_CLIENT, WHO).
std::string listConditions(const Lists& lists, db::Binds& binds, db::Session& session,
                           const std::string& clientOf = "T") {
    binds.emplace_back("S", currentSessionId(session));
    std::string sql;
    auto narrow = [&](const char* list, const char* bind, const std::string& match,
                      const std::string& table = "X$TEMP_SECONDARY_ID") {
        if (!list) return;
        binds.emplace_back(bind, std::string(list));
        sql += " AND (NOT EXISTS (SELECT 1 FROM " + table +
               " L WHERE L.SESSION_ID = :S AND L.TYPE_ID = :" + bind +
               ") OR EXISTS (SELECT 1 FROM " + table +
               " L WHERE L.SESSION_ID = :S AND L.TYPE_ID = :" + bind + " AND " + match + "))";
    };
    const std::string& k = clientOf;
    narrow(lists.clients, "LCL",
           "L.ID = " + k + ".ID_CLIENT AND L.SECONDARY_ID IN (" + k + ".WHO, CASE " + k +
               ".WHO WHEN 1 THEN 2 ELSE 3 END)");
    narrow(lists.services, "LSRV", "L.ID = T.ID_SERVICE");
    narrow(lists.points, "LPOS", "L.ID = T.ID_EMITENT AND L.SECONDARY_ID = T.ID_POS");
    // A card's graphic number is text in the list, as it was chosen.
    narrow(lists.cards, "LCRD", "L.TEXT_ID = CAST(C.GRAFNUM AS VARCHAR(100))",
           "X$TEMP_SECONDARY_TEXT");
    narrow(lists.schemes, "LSCH", "L.ID = T.ID_SCHEME");
    narrow(lists.issuers, "LEM", "L.ID = T.ID_EMITENT");
    if (lists.shifts) {
        binds.emplace_back("LSH", std::string(lists.shifts));
        sql +=
            " AND (NOT EXISTS (SELECT 1 FROM X$TEMP_ID2 L WHERE L.SESSION_ID = :S AND L.TYPE_ID = "
            ":LSH) OR EXISTS (SELECT 1 FROM X$TEMP_ID2 L WHERE L.SESSION_ID = :S AND L.TYPE_ID = "
            ":LSH AND L.TEXT_ID = T.SHIFT_GUID))";
    }
    return sql;
}

db::Binds exportPeriodBinds(db::CallContext& c) {
    return {{"FROM", c.in("P_DATE_OF_START")}, {"TO", c.in("P_DATE_OF_FINISH")}};
}

// The transactions of the period under the lists, selected and grouped as given.
db::RowsQuery exportTurnover(db::CallContext& c, const Lists& lists, const std::string& select,
                             const std::string& groupAndOrder, db::Binds binds,
                             const std::string& where = {}) {
    const std::string conditions = listConditions(lists, binds, c.session());
    return db::RowsQuery{"SELECT " + select +
                             "\n  FROM TRN T\n"
                             "  JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO\n"
                             "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                             "  JOIN CARD C ON C.ID = T.ID_KARTY\n"
                             " WHERE T.DATEOF BETWEEN :FROM AND :TO" +
                             where + conditions + "\n" + groupAndOrder,
                         binds};
}

// The client's code: its import ID when asked for (its ID when it has none), else its ID.
std::string clientCode(db::CallContext& c) {
    return intOr(c, "P_CLIENT_IMPORT_ID", 0) == 1
               ? "COALESCE(CL.IMPORT_ID, CAST(CL.ID AS VARCHAR(40)))"
               : "CAST(CL.ID AS VARCHAR(40))";
}

// P_SELECTED_CARD: 0 every service, 1 those at the issuer's own points of sale, 2 at others'.
std::string selectedCards(db::CallContext& c) {
    switch (intOr(c, "P_SELECTED_CARD", 0)) {
        case 1:
            return " AND T.POS_EMITENT_OWN = 1";
        case 2:
            return " AND T.POS_EMITENT_OWN = 0";
        default:
            return {};
    }
}

// One row per transaction, by date: the columns the card-service kinds export.
const char* kServiceRow =
    "T.DATEOF, C.GRAFNUM AS CARD_NUM, T.ID_EMITENT AS EMITENT_ID, T.ID_POS AS POS_ID, "
    "S.ID AS SRV_ID, S.NAME AS SRV_NAME, T.AMOUNT, T.AFTER_PRICE AS PRICE, "
    "T.AFTER_SUMPRICE AS SUMMA";

std::vector<db::ParamDef> exportPeriodParams(std::vector<db::ParamDef> more, const char* cursor) {
    std::vector<db::ParamDef> p = {in("P_DATE_OF_START", kDate), in("P_DATE_OF_FINISH", kDate)};
    for (db::ParamDef& d : more) p.push_back(std::move(d));
    p.push_back(out(cursor, kCursor));
    return p;
}

}  // namespace

void registerExtractorPack(db::RoutineRegistry& r) {
    const std::string P = "EXTRACTOR_PACK";

    // SET_TO_EXPORT(P_GUID, P_FIELD_POS, P_TO_EXPORT): the field is written (1) or left out (0).
    // A flag other than 0 or 1 is refused (application error 20601).
    r.add({P,
           "SET_TO_EXPORT",
           {in("P_GUID"), in("P_FIELD_POS", kInt), in("P_TO_EXPORT", kInt)},
           {},
           [](db::CallContext& c) {
               const std::int64_t flag = requireInt(c, "P_TO_EXPORT");
               if (flag != 0 && flag != 1)
                   raiseApplicationError(c.session(), 20601, "The export flag must be 0 or 1");
               c.session().execute(
                   "UPDATE EXPORT_DATA_FIELD SET TO_EXPORT = :F WHERE GUID_REPORT = :G AND "
                   "FIELD_POS = :P",
                   {{"F", flag}, {"G", c.in("P_GUID")}, {"P", requireInt(c, "P_FIELD_POS")}});
           }});
    // UPD_FIELD_EXPORT_DATA_FILE(P_GUID, P_FIELD_POS, P_FIELD_TYPE, P_FIELD_LENGTH, P_FIELD_DESC,
    // P_TO_EXPORT): a field's type, length, description and flag. Fields are never added here: a
    // position the structure lacks changes nothing; a flag other than 0 or 1 is refused (20601).
    r.add({P,
           "UPD_FIELD_EXPORT_DATA_FILE",
           {in("P_GUID"), in("P_FIELD_POS", kInt), in("P_FIELD_TYPE"), in("P_FIELD_LENGTH"),
            in("P_FIELD_DESC"), in("P_TO_EXPORT", kInt)},
           {},
           [](db::CallContext& c) {
               const std::int64_t flag = requireInt(c, "P_TO_EXPORT");
               if (flag != 0 && flag != 1)
                   raiseApplicationError(c.session(), 20601, "The export flag must be 0 or 1");
               c.session().execute(
                   "UPDATE EXPORT_DATA_FIELD SET FIELD_TYPE = :T, FIELD_LENGTH = :L, FIELD_DESC = "
                   ":D, "
                   "TO_EXPORT = :F WHERE GUID_REPORT = :G AND FIELD_POS = :P",
                   {{"T", c.in("P_FIELD_TYPE")},
                    {"L", c.in("P_FIELD_LENGTH")},
                    {"D", c.in("P_FIELD_DESC")},
                    {"F", flag},
                    {"G", c.in("P_GUID")},
                    {"P", requireInt(c, "P_FIELD_POS")}});
           }});

    // GET_TURNOVER_BY_CLIENT(P_DATE_OF_START, P_DATE_OF_FINISH, P_CLIENT_IMPORT_ID, DATASET): per
    // client and service, by client name then service: CLIENT_ID (the import ID with
    // P_CLIENT_IMPORT_ID 1, else the ID, as text), CL_NAME, INN, SRV_ID, SRV_NAME, AMOUNT,
    // SUMMA (after the discount), DISCOUNT. Lists REP_EXPORT_DATA_TURN_CL, _SRV, _POS.
    r.add({P,
           "GET_TURNOVER_BY_CLIENT",
           exportPeriodParams({in("P_CLIENT_IMPORT_ID", kInt)}, "DATASET"),
           {},
           [](db::CallContext& c) {
               const std::string code = clientCode(c);
               c.outCursor("DATASET",
                           exportTurnover(
                               c,
                               {"REP_EXPORT_DATA_TURN_CL", "REP_EXPORT_DATA_TURN_SRV",
                                "REP_EXPORT_DATA_TURN_POS"},
                               code + " AS CLIENT_ID, CL.NAME AS CL_NAME, CL.INN, S.ID AS SRV_ID, "
                                      "S.NAME AS SRV_NAME, SUM(T.AMOUNT) AS AMOUNT, "
                                      "SUM(T.AFTER_SUMPRICE) AS SUMMA, SUM(T.DISCONT) AS DISCOUNT",
                               "GROUP BY " + code +
                                   ", CL.NAME, CL.INN, S.ID, S.NAME ORDER BY CL.NAME, 1, S.ID",
                               exportPeriodBinds(c)));
           }});
    // GET_TURNOVER_BY_CLIENT_2(P_DATE_OF_START, P_DATE_OF_FINISH, DATASET): per client and
    // service: CLIENT_ID, CL_NAME, SRV_NAME, AMOUNT, SUMMA. Lists REP_EXPORT_DATA_TURN_CL2, _SRV2,
    // _POS2.
    r.add({P,
           "GET_TURNOVER_BY_CLIENT_2",
           exportPeriodParams({}, "DATASET"),
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   exportTurnover(
                       c,
                       {"REP_EXPORT_DATA_TURN_CL2", "REP_EXPORT_DATA_TURN_SRV2",
                        "REP_EXPORT_DATA_TURN_POS2"},
                       "CL.ID AS CLIENT_ID, CL.NAME AS CL_NAME, S.NAME AS SRV_NAME, "
                       "SUM(T.AMOUNT) AS AMOUNT, SUM(T.AFTER_SUMPRICE) AS SUMMA",
                       "GROUP BY CL.ID, CL.NAME, S.ID, S.NAME ORDER BY CL.NAME, CL.ID, S.ID",
                       exportPeriodBinds(c)));
           }});
    // GET_TURNOVER_BY_CARD(P_DATE_OF_START, P_DATE_OF_FINISH, P_CLIENT_IMPORT_ID, DATASET): per
    // card and service, by card number: CARD_NUM, CLIENT_ID (as in GET_TURNOVER_BY_CLIENT),
    // SRV_ID, AMOUNT, SUMMA. Lists REP_EXPORT_DATA_TURN_CL3, _SRV3, _POS3.
    r.add({P,
           "GET_TURNOVER_BY_CARD",
           exportPeriodParams({in("P_CLIENT_IMPORT_ID", kInt)}, "DATASET"),
           {},
           [](db::CallContext& c) {
               const std::string code = clientCode(c);
               c.outCursor(
                   "DATASET",
                   exportTurnover(c,
                                  {"REP_EXPORT_DATA_TURN_CL3", "REP_EXPORT_DATA_TURN_SRV3",
                                   "REP_EXPORT_DATA_TURN_POS3"},
                                  "C.GRAFNUM AS CARD_NUM, " + code +
                                      " AS CLIENT_ID, S.ID AS SRV_ID, SUM(T.AMOUNT) AS AMOUNT, "
                                      "SUM(T.AFTER_SUMPRICE) AS SUMMA",
                                  "GROUP BY C.GRAFNUM, " + code + ", S.ID ORDER BY C.GRAFNUM, S.ID",
                                  exportPeriodBinds(c)));
           }});
    // GET_TURNOVER_BY_CATEGORY(P_DATE_OF_START, P_DATE_OF_FINISH, DATASET): per point of sale,
    // service and price after the discount: POS_ID, SRV_ID, PRICEWDISC, AMOUNT (litres), DENSITY
    // (0.823449 for fuel, else 1), MASS (litres times density), SUMWDISC.
    r.add({P,
           "GET_TURNOVER_BY_CATEGORY",
           exportPeriodParams({}, "DATASET"),
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   exportTurnover(
                       c, {},
                       "T.ID_POS AS POS_ID, S.ID AS SRV_ID, T.AFTER_PRICE AS PRICEWDISC, "
                       "SUM(T.AMOUNT) AS AMOUNT, CASE WHEN S.IS_FUEL = 1 THEN 0.823449 ELSE 1 "
                       "END AS DENSITY, SUM(T.AMOUNT) * CASE WHEN S.IS_FUEL = 1 THEN 0.823449 "
                       "ELSE 1 END AS MASS, SUM(T.AFTER_SUMPRICE) AS SUMWDISC",
                       "GROUP BY T.ID_POS, S.ID, S.IS_FUEL, T.AFTER_PRICE "
                       "ORDER BY T.ID_POS, S.ID, T.AFTER_PRICE",
                       exportPeriodBinds(c)));
           }});
    // GET_SERVICE_BETWEEN_FILIALS(P_DATE_OF_START, P_DATE_OF_FINISH, DATASET): the services at
    // points of sale of the installation's issuer but of another branch, one row each, by date:
    // POS_ID, CTG_ID (the service), DENSITY (as above), POS_PRICE, AMOUNT, SUMWDISC, DATEOF.
    r.add({P,
           "GET_SERVICE_BETWEEN_FILIALS",
           exportPeriodParams({}, "DATASET"),
           {},
           [](db::CallContext& c) {
               c.outCursor("DATASET",
                           exportTurnover(
                               c, {},
                               "T.ID_POS AS POS_ID, S.ID AS CTG_ID, CASE WHEN S.IS_FUEL = 1 THEN "
                               "0.823449 ELSE 1 END AS DENSITY, T.PRICETO AS POS_PRICE, T.AMOUNT, "
                               "T.AFTER_SUMPRICE AS SUMWDISC, T.DATEOF",
                               "ORDER BY T.DATEOF, T.ID", exportPeriodBinds(c),
                               " AND EXISTS (SELECT 1 FROM INSTALLATION I WHERE I.EMITENT = "
                               "T.ID_EMITENT AND I.FILIAL <> T.ID_FILIAL)"));
           }});
    // get_turnover_remainder(P_DATE_OF_START, P_DATE_OF_FINISH, P_USE_BUZZ_OP, P_USE_FC_REST,
    // DATASET): per client: CLIENT_ID, CL_NAME, TURNOVER (the sum of quantity times price after
    // the discount, unrounded), TRN_COUNT. The two flags change nothing in the stand-in. List
    // REP_EXPORT_DATA_TURN_CL7.
    r.add({P,
           "GET_TURNOVER_REMAINDER",
           exportPeriodParams({in("P_USE_BUZZ_OP", kInt), in("P_USE_FC_REST", kInt)}, "DATASET"),
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   exportTurnover(
                       c, {"REP_EXPORT_DATA_TURN_CL7"},
                       "CL.ID AS CLIENT_ID, CL.NAME AS CL_NAME, "
                       "SUM(T.AMOUNT * T.AFTER_PRICE) AS TURNOVER, COUNT(*) AS TRN_COUNT",
                       "GROUP BY CL.ID, CL.NAME ORDER BY CL.NAME, CL.ID", exportPeriodBinds(c)));
           }});
    // GET_SERVICE_CARD_BY_POS(P_DATE_OF_START, P_DATE_OF_FINISH, P_SELECTED_CARD, P_USE_SHIFT,
    // DATASET): the services one by one, by date: DATEOF, CARD_NUM, EMITENT_ID, POS_ID, SRV_ID,
    // SRV_NAME, AMOUNT, PRICE, SUMMA; P_SELECTED_CARD as above; with P_USE_SHIFT 1 only those of
    // the shifts listed (REP_EXPORT_DATA_TURN_SHFT4). Lists REP_EXPORT_DATA_TURN_SRV4, _POS4.
    r.add({P,
           "GET_SERVICE_CARD_BY_POS",
           exportPeriodParams({in("P_SELECTED_CARD", kInt), in("P_USE_SHIFT", kInt)}, "DATASET"),
           {},
           [](db::CallContext& c) {
               Lists lists{.services = "REP_EXPORT_DATA_TURN_SRV4",
                           .points = "REP_EXPORT_DATA_TURN_POS4"};
               if (intOr(c, "P_USE_SHIFT", 0) == 1) lists.shifts = "REP_EXPORT_DATA_TURN_SHFT4";
               c.outCursor("DATASET",
                           exportTurnover(c, lists, kServiceRow, "ORDER BY T.DATEOF, T.ID",
                                          exportPeriodBinds(c), selectedCards(c)));
           }});
    // GET_CLIENTCARDS(P_WHO, DATASET): the cards of clients, by number: CARD_NUM, CLIENT_ID,
    // CL_NAME, STATE (ID_SOSTOYANYA); P_WHO 1 every client, 2 firms, 3 private persons. List
    // REP_EXPORT_DATA_CLIENTS.
    r.add({P,
           "GET_CLIENTCARDS",
           {in("P_WHO", kInt), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Binds b;
               const std::string where =
                   listConditions({.clients = "REP_EXPORT_DATA_CLIENTS"}, b, c.session(), "C");
               const std::int64_t who = intOr(c, "P_WHO", 1);
               const std::string kind = who == 2   ? " AND C.WHO = 1"
                                        : who == 3 ? " AND C.WHO = 0"
                                                   : "";
               c.outCursor(
                   "DATASET",
                   db::RowsQuery{
                       "SELECT C.GRAFNUM AS CARD_NUM, CL.ID AS CLIENT_ID, CL.NAME AS CL_NAME, "
                       "C.ID_SOSTOYANYA AS STATE FROM CARD C JOIN CLIENT CL ON CL.ID = "
                       "C.ID_CLIENT AND CL.WHO = C.WHO WHERE C.HOLDER_KIND = 0" +
                           kind + where + " ORDER BY C.GRAFNUM",
                       b});
           }});
    // GET_SERVICE_CARD_BY_POS_2(P_TRN_CREATE_DATE, P_BY_CARD, P_DATE_OF_START, P_DATE_OF_FINISH,
    // DATASET): the services one by one (kServiceRow and CLIENT_ID), the period over the
    // processing date (0) or the creation date (1, the service's own date when none); by clients
    // (P_BY_CARD 0, list REP_EXPORT_DATA_TURN_CL5) or cards (1, list _CRD5); lists _SCH5, _SRV5,
    // _POS5.
    r.add({P,
           "GET_SERVICE_CARD_BY_POS_2",
           {in("P_TRN_CREATE_DATE", kInt), in("P_BY_CARD", kInt), in("P_DATE_OF_START", kDate),
            in("P_DATE_OF_FINISH", kDate), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               Lists lists{.services = "REP_EXPORT_DATA_TURN_SRV5",
                           .points = "REP_EXPORT_DATA_TURN_POS5",
                           .schemes = "REP_EXPORT_DATA_TURN_SCH5"};
               if (intOr(c, "P_BY_CARD", 0) == 1)
                   lists.cards = "REP_EXPORT_DATA_TURN_CRD5";
               else
                   lists.clients = "REP_EXPORT_DATA_TURN_CL5";
               const bool created = intOr(c, "P_TRN_CREATE_DATE", 0) == 1;
               // The period is over another date than DATEOF: the condition on DATEOF is widened.
               c.outCursor(
                   "DATASET",
                   exportTurnover(c, lists, std::string(kServiceRow) + ", T.ID_CLIENT AS CLIENT_ID",
                                  "ORDER BY T.DATEOF, T.ID",
                                  {{"FROM", core::DateTime::fromDate(1900, 1, 1)},
                                   {"TO", core::DateTime::fromDate(9999, 12, 31)},
                                   {"F2", c.in("P_DATE_OF_START")},
                                   {"T2", c.in("P_DATE_OF_FINISH")}},
                                  created
                                      ? " AND COALESCE(T.DATE_CREATE, T.DATEOF) BETWEEN :F2 AND :T2"
                                      : " AND T.DATE_PROCESSING BETWEEN :F2 AND :T2"));
           }});
    // GET_SERVICE_CARD_BY_POS_3(P_DATE_OF_START, P_DATE_OF_FINISH, P_CLIENT_IMPORT_ID,
    // P_USE_SHIFT, DATASET): as GET_SERVICE_CARD_BY_POS with CLIENT_ID (as GET_TURNOVER_BY_CLIENT);
    // lists REP_EXPORT_DATA_TURN_SRV6, _POS6, _CL6, shifts _SHFT6 with P_USE_SHIFT 1.
    r.add({P,
           "GET_SERVICE_CARD_BY_POS_3",
           exportPeriodParams({in("P_CLIENT_IMPORT_ID", kInt), in("P_USE_SHIFT", kInt)}, "DATASET"),
           {},
           [](db::CallContext& c) {
               Lists lists{"REP_EXPORT_DATA_TURN_CL6", "REP_EXPORT_DATA_TURN_SRV6",
                           "REP_EXPORT_DATA_TURN_POS6"};
               if (intOr(c, "P_USE_SHIFT", 0) == 1) lists.shifts = "REP_EXPORT_DATA_TURN_SHFT6";
               c.outCursor(
                   "DATASET",
                   exportTurnover(c, lists,
                                  std::string(kServiceRow) + ", " + clientCode(c) + " AS CLIENT_ID",
                                  "ORDER BY T.DATEOF, T.ID", exportPeriodBinds(c)));
           }});
    // GET_SERVICE_CARD_BY_POS_4(P_DATE_OF_START, P_DATE_OF_FINISH, P_CLIENT_IMPORT_ID, P_DATASET):
    // as _3 without shifts; list REP_EXPORT_DATA_TURN_CL8.
    r.add({P,
           "GET_SERVICE_CARD_BY_POS_4",
           exportPeriodParams({in("P_CLIENT_IMPORT_ID", kInt)}, "P_DATASET"),
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "P_DATASET",
                   exportTurnover(c, {"REP_EXPORT_DATA_TURN_CL8"},
                                  std::string(kServiceRow) + ", " + clientCode(c) + " AS CLIENT_ID",
                                  "ORDER BY T.DATEOF, T.ID", exportPeriodBinds(c)));
           }});
    // GET_PURSES_CARDS(P_DATE, P_DATASET): every purse of the clients' cards, by card and purse:
    // CARD_NUM, CLIENT_ID, PURSE (the purse's service), BALANCE. The stand-in keeps no history
    // of balances: the date changes nothing.
    r.add({P,
           "GET_PURSES_CARDS",
           {in("P_DATE", kDate), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "P_DATASET",
                   db::RowsQuery{
                       "SELECT C.GRAFNUM AS CARD_NUM, C.ID_CLIENT AS CLIENT_ID, P.ID_PURSE AS "
                       "PURSE, P.BALANCE FROM CARD_PURSE P JOIN CARD C ON C.ID = P.ID_KARTY "
                       "WHERE C.HOLDER_KIND = 0 ORDER BY C.GRAFNUM, P.ID_PURSE"});
           }});
    // GET_SRV_OTHERS_EM_ON_OUR_POS(P_DATE_OF_START, P_DATE_OF_FINISH, DATASET): the services of
    // other issuers' cards (POS_EMITENT_OWN 0) at the installation's points of sale, one by one
    // (kServiceRow). Lists REP_EXPORT_SERV_EM_SRV6, REP_EXPORT_SERV_EM_EL (issuers).
    r.add({P,
           "GET_SRV_OTHERS_EM_ON_OUR_POS",
           exportPeriodParams({}, "DATASET"),
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   exportTurnover(
                       c,
                       {.services = "REP_EXPORT_SERV_EM_SRV6", .issuers = "REP_EXPORT_SERV_EM_EL"},
                       kServiceRow, "ORDER BY T.DATEOF, T.ID", exportPeriodBinds(c),
                       " AND T.POS_EMITENT_OWN = 0 AND EXISTS (SELECT 1 FROM INSTALLATION I "
                       "WHERE I.EMITENT = T.ID_EMITENT)"));
           }});
    // GET_CARDS_RECHARGE(P_DATE_OF_START, P_DATE_OF_FINISH, DATASET): the purse top-ups
    // (operation 11) one by one (kServiceRow). List REP_EXPORT_RECHARGE_SRV.
    r.add({P, "GET_CARDS_RECHARGE", exportPeriodParams({}, "DATASET"), {}, [](db::CallContext& c) {
               c.outCursor("DATASET",
                           exportTurnover(c, {.services = "REP_EXPORT_RECHARGE_SRV"}, kServiceRow,
                                          "ORDER BY T.DATEOF, T.ID", exportPeriodBinds(c),
                                          " AND T.ID_OPERATION = 11"));
           }});
    // GET_CLIENT_PRICE_BALANCE(P_DATE_OF_START, P_DATE_OF_FINISH, P_SEPARATE_FIX_PRICE, DATASET):
    // per client, service and price after the discount (and, with P_SEPARATE_FIX_PRICE 1, the
    // fixed-price flag, else 0): CLIENT_ID, CL_NAME, SRV_ID, PRICE, FIX_PRICE, AMOUNT, SUMMA.
    // Lists REP_EXPORT_DATA_TURN_CL10, _SRV10.
    r.add({P,
           "GET_CLIENT_PRICE_BALANCE",
           exportPeriodParams({in("P_SEPARATE_FIX_PRICE", kInt)}, "DATASET"),
           {},
           [](db::CallContext& c) {
               const std::string fix =
                   intOr(c, "P_SEPARATE_FIX_PRICE", 0) == 1 ? "T.IS_FIXED_PRICE" : "0";
               c.outCursor(
                   "DATASET",
                   exportTurnover(
                       c, {"REP_EXPORT_DATA_TURN_CL10", "REP_EXPORT_DATA_TURN_SRV10"},
                       "CL.ID AS CLIENT_ID, CL.NAME AS CL_NAME, S.ID AS SRV_ID, T.AFTER_PRICE AS "
                       "PRICE, " +
                           fix +
                           " AS FIX_PRICE, SUM(T.AMOUNT) AS AMOUNT, SUM(T.AFTER_SUMPRICE) AS SUMMA",
                       "GROUP BY CL.ID, CL.NAME, S.ID, T.AFTER_PRICE" +
                           (fix == "0" ? std::string() : ", " + fix) +
                           " ORDER BY CL.NAME, CL.ID, S.ID, T.AFTER_PRICE",
                       exportPeriodBinds(c)));
           }});
    // service_card_by_pos5(P_NUM_REP, P_DATE_REP, P_PART_GR, P_DATASET): the services of the
    // month of P_DATE_REP, one row each by date, of the cards of card group P_PART_GR (-1: every
    // card): NUM_REP (the report number), CARD_NUM, DATEOF, POS_ID, SRV_NAME, AMOUNT, SUMMA.
    // Lists REP_EXPORT_DATA_TURN_CL9, _SRV9.
    r.add({P,
           "SERVICE_CARD_BY_POS5",
           {in("P_NUM_REP", kInt), in("P_DATE_REP", kDate), in("P_PART_GR", kInt),
            out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const auto month = engine::dateArg(c.in("P_DATE_REP"));
               if (!month) raiseApplicationError(c.session(), 20602, "The report month is missing");
               const std::int64_t group = intOr(c, "P_PART_GR", -1);
               db::Binds b = {{"FROM", engine::monthStart(*month)},
                              {"TO", engine::monthEnd(*month)},
                              {"NUM", requireInt(c, "P_NUM_REP")}};
               if (group != -1) b.emplace_back("GR", group);
               c.outCursor("P_DATASET",
                           exportTurnover(
                               c, {"REP_EXPORT_DATA_TURN_CL9", "REP_EXPORT_DATA_TURN_SRV9"},
                               "CAST(:NUM AS INTEGER) AS NUM_REP, C.GRAFNUM AS CARD_NUM, T.DATEOF, "
                               "T.ID_POS AS POS_ID, "
                               "S.NAME AS SRV_NAME, T.AMOUNT, T.AFTER_SUMPRICE AS SUMMA",
                               "ORDER BY T.DATEOF, T.ID", b,
                               group == -1 ? std::string()
                                           : " AND EXISTS (SELECT 1 FROM CARD_GROUP_ITEM G WHERE "
                                             "G.ID_GROUP = :GR AND G.ID_KARTY = T.ID_KARTY)"));
           }});
}

}  // namespace schema::packages
