// The client reports' routines of the service turnover, the fixed-price top-ups and the debt
// notice (CLIENTS_PACK.GET_CLIENT_SERVICES, GET_FP_RECHARGE, ARREARS_ON_ACC_DATE), and whether a
// service is a fuel (PARAM_PACK.CHECK_FUEL_SERVICES). What each returns is written beside it.

#include "schema/core/Routines.h"
#include "schema/engine/Balance.h"
#include "schema/packages/Packages.h"

#include "db/RowSet.h"

#include "core/TextUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace schema::packages {

namespace {

std::vector<db::ParamDef> turnoverPeriodParams() {
    return {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATESTART", kDate),
            in("PDATEEND", kDate)};
}

db::Binds turnoverPeriodBinds(db::CallContext& c) {
    return {{"C", requireInt(c, "PID_CLIENT")},
            {"W", requireInt(c, "PWHO")},
            {"S", c.in("PDATESTART")},
            {"E", c.in("PDATEEND")}};
}

}  // namespace

void registerClientbookTurnoverRoutines(db::RoutineRegistry& r) {
    // GET_CLIENT_SERVICES(PID_CLIENT, PWHO, PDATESTART, PDATEEND, out DATASET): the client's
    // transactions dated within the period summed by service: ID_USLUGI, SERVICE_NAME, AMOUNT,
    // SUMPRICE (after the discount); by service id.
    std::vector<db::ParamDef> services = turnoverPeriodParams();
    services.push_back(out("DATASET", kCursor));
    r.add({"CLIENTS_PACK", "GET_CLIENT_SERVICES", services, {}, [](db::CallContext& c) {
               c.outCursor("DATASET",
                           c.session().fetch(
                               "SELECT T.ID_SERVICE AS ID_USLUGI, S.NAME AS SERVICE_NAME,\n"
                               "       SUM(T.AMOUNT) AS AMOUNT, SUM(T.AFTER_SUMPRICE) AS SUMPRICE\n"
                               "  FROM TRN T JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                               " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF >= :S\n"
                               "   AND T.DATEOF <= :E\n"
                               " GROUP BY T.ID_SERVICE, S.NAME\n"
                               " ORDER BY T.ID_SERVICE",
                               turnoverPeriodBinds(c)));
           }});
    // GET_FP_RECHARGE(PID_CLIENT, PWHO, PDATESTART, PDATEEND, PALLSRV, out DATASET): the
    // client's fixed-price top-ups (FP_RECHARGE) dated within the period, of every service when
    // PALLSRV is 1, else of the services of the session's list REP_FP_RECHARGE, summed by service
    // and price: ID_SERVICE, PRICE, SERVICE_NAME and SERVICE_MEASUREMENT (empty for a service
    // the services do not hold), AMOUNT_ACC and TOTAL_ACC (the account's quantity and sum),
    // AMOUNT_CARD and TOTAL_CARD (its cards'); by service and price.
    std::vector<db::ParamDef> recharge = turnoverPeriodParams();
    recharge.push_back(in("PALLSRV", kFloat));
    recharge.push_back(out("DATASET", kCursor));
    r.add({"CLIENTS_PACK", "GET_FP_RECHARGE", recharge, {}, [](db::CallContext& c) {
               db::Binds b = turnoverPeriodBinds(c);
               const bool all = intOr(c, "PALLSRV", 1) == 1;
               b.push_back({"ALL", std::int64_t(all ? 1 : 0)});
               b.push_back({"SID", currentSessionId(c.session())});
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       "SELECT R.ID_SERVICE, R.PRICE, COALESCE(S.NAME, '') AS SERVICE_NAME,\n"
                       "       COALESCE(S.SMLMEASUREMENT, '') AS SERVICE_MEASUREMENT,\n"
                       "       SUM(CASE WHEN R.ID_KARTY IS NULL THEN R.AMOUNT ELSE 0 END) AS "
                       "AMOUNT_ACC,\n"
                       "       SUM(CASE WHEN R.ID_KARTY IS NULL THEN 0 ELSE R.AMOUNT END) AS "
                       "AMOUNT_CARD,\n"
                       "       SUM(CASE WHEN R.ID_KARTY IS NULL THEN R.SUMMA ELSE 0 END) AS "
                       "TOTAL_ACC,\n"
                       "       SUM(CASE WHEN R.ID_KARTY IS NULL THEN 0 ELSE R.SUMMA END) AS "
                       "TOTAL_CARD\n"
                       "  FROM FP_RECHARGE R LEFT JOIN SERVICE S ON S.ID = R.ID_SERVICE\n"
                       " WHERE R.ID_CLIENT = :C AND R.WHO = :W AND R.DATE_RECHARGE >= :S\n"
                       "   AND R.DATE_RECHARGE <= :E\n"
                       "   AND (:ALL = 1 OR EXISTS (SELECT 1 FROM X$TEMP_ID L\n"
                       "          WHERE L.SESSION_ID = :SID AND L.TYPE_ID = 'REP_FP_RECHARGE'\n"
                       "            AND L.ID = R.ID_SERVICE))\n"
                       " GROUP BY R.ID_SERVICE, R.PRICE, S.NAME, S.SMLMEASUREMENT\n"
                       " ORDER BY R.ID_SERVICE, R.PRICE",
                       b));
           }});
    // ARREARS_ON_ACC_DATE(P_CLIENT_ID, P_WHO, P_DATE_OF, out P_MANAGER_NAME, out P_MANAGER_PHONE,
    // out P_CONTRACT_NUM, out P_CONTRACT_DATE, out P_PHONE, out P_FAX, out P_DATASET): the
    // client's manager (CLIENT.MANAGER; the phone the issuer's, the setting EMT_FIRM_PHONE: none
    // is kept per manager), contract number and date, phone and fax, and a row per service whose
    // balance (account and cards together, everything up to P_DATE_OF) is not zero, by service
    // id: balance_amount the balance in the service's unit (money in roubles), balance_sum its
    // money: the balance itself for money, for another service the money of its account moves
    // up to the date (top-ups added, write-offs taken); service_id, service_name.
    r.add(
        {"CLIENTS_PACK",
         "ARREARS_ON_ACC_DATE",
         {in("P_CLIENT_ID", kFloat), in("P_WHO", kFloat), in("P_DATE_OF", kDate),
          out("P_MANAGER_NAME", kText), out("P_MANAGER_PHONE", kText), out("P_CONTRACT_NUM", kText),
          out("P_CONTRACT_DATE", kDate), out("P_PHONE", kText), out("P_FAX", kText),
          out("P_DATASET", kCursor)},
         {},
         [](db::CallContext& c) {
             db::Session& s = c.session();
             const std::int64_t id = requireInt(c, "P_CLIENT_ID");
             const std::int64_t who = requireInt(c, "P_WHO");
             const core::DateTime at = c.in("P_DATE_OF").toDateTime();
             const db::Binds client = {{"C", id}, {"W", who}};
             const db::RowSet row = s.fetch(
                 "SELECT MANAGER, DOGOVOR, DATE_DOGOVOR, PHONE, FAX FROM CLIENT\n"
                 " WHERE ID = :C AND WHO = :W",
                 client);
             auto text = [&](const char* name) {
                 return row.empty() ? core::Variant(std::string())
                                    : core::Variant(row.value(0, name).toString());
             };
             c.out("P_MANAGER_NAME", text("MANAGER"));
             c.out(
                 "P_MANAGER_PHONE",
                 core::Variant(
                     s.scalar("SELECT VALUE FROM PARAM WHERE NAME = 'EMT_FIRM_PHONE'").toString()));
             c.out("P_CONTRACT_NUM", text("DOGOVOR"));
             c.out("P_CONTRACT_DATE", row.empty() ? core::Variant() : row.value(0, "DATE_DOGOVOR"));
             c.out("P_PHONE", text("PHONE"));
             c.out("P_FAX", text("FAX"));
             db::RowSet out(
                 {{"balance_amount"}, {"balance_sum"}, {"service_id"}, {"service_name"}});
             const db::RowSet services = s.fetch("SELECT ID, NAME FROM SERVICE ORDER BY ID");
             const core::DateTime from = core::DateTime::fromDate(1900, 1, 1);
             for (std::size_t i = 0; i < services.size(); ++i) {
                 const std::int64_t service = services.value(i, "ID").toInt64();
                 const double balance =
                     engine::clientBalance(s, id, int(who), service, from, at).closing();
                 if (std::abs(balance) < 0.0005) continue;
                 double sum = balance;
                 if (service != 1) {
                     db::Binds b = client;
                     b.push_back({"S", service});
                     b.push_back({"AT", at});
                     sum = s.scalar(
                                "SELECT COALESCE(SUM(MARK * SUMPRICE), 0) FROM ACCOUNT_MOVE\n"
                                " WHERE ID_CLIENT = :C AND WHO = :W AND ID_SERVICE = :S\n"
                                "   AND DATEOF <= :AT AND IS_POSTPONED = 0",
                                b)
                               .toDouble();
                 }
                 out.append({core::Variant(balance), core::Variant(sum), core::Variant(service),
                             services.value(i, "NAME")});
             }
             c.outCursor("P_DATASET", std::move(out));
         }});
    // get_acc_cln_blns(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, POPERATIONS, out RESULT): the
    // client's account top-ups (MARK 1) and write-offs (MARK -1) dated within the period, not
    // postponed, of the account change reasons listed in POPERATIONS (ids separated by commas;
    // empty: every operation, a move without a reason too), by date and id: MARK, ID_SERVICE,
    // AMOUNT (roubles for money, the service's unit otherwise), DATE_OF, kommentaryi (the move's
    // comment).
    r.add({"BALANCEPACK",
           "get_acc_cln_blns",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("POPERATIONS", kText), out("RESULT", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Binds b = {{"C", requireInt(c, "PID_CLIENT")},
                              {"W", requireInt(c, "PWHO")},
                              {"S", c.in("PDATEOFSTART")},
                              {"E", c.in("PDATEOFEND")}};
               // The list is read as numbers, each a bind of its own: no text of it reaches the
               // statement.
               std::string reasons;
               const std::string list = c.in("POPERATIONS").toString();
               std::size_t start = 0;
               while (start < list.size()) {
                   std::size_t end = list.find(',', start);
                   if (end == std::string::npos) end = list.size();
                   const std::string id = core::trim(list.substr(start, end - start));
                   start = end + 1;
                   if (id.empty()) continue;
                   std::int64_t value = 0;
                   const auto [past, error] =
                       std::from_chars(id.data(), id.data() + id.size(), value);
                   if (error != std::errc() || past != id.data() + id.size())
                       raiseApplicationError(c.session(), 20503,
                                             "POPERATIONS holds ids separated by commas");
                   const std::string name = "R" + std::to_string(b.size());
                   b.push_back({name, value});
                   reasons += (reasons.empty() ? ":" : ", :") + name;
               }
               c.outCursor(
                   "RESULT",
                   c.session().fetch(
                       "SELECT MARK, ID_SERVICE, AMOUNT, DATEOF AS DATE_OF,\n"
                       "       COALESCE(COMMENTS, '') AS KOMMENTARYI\n"
                       "  FROM ACCOUNT_MOVE\n"
                       " WHERE ID_CLIENT = :C AND WHO = :W AND DATEOF >= :S AND DATEOF <= :E\n"
                       "   AND MARK IN (1, -1) AND IS_POSTPONED = 0" +
                           (reasons.empty() ? std::string()
                                            : "\n   AND ID_REASON IN (" + reasons + ")") +
                           "\n ORDER BY DATEOF, ID",
                       b));
           }});
    // GET_ODOMETR_CONTROL(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, PGROUPBYSRV, PSELCARDS,
    // out P_DATASET): the client's fuel transactions (services marked IS_FUEL) dated within the
    // period, of the cards of the session list ODOMETR when PSELCARDS is 1, by card number, then
    // by service when PGROUPBYSRV is 1, then by date: GR_NOMER, CARD_HOLDER (the card's owner),
    // DATE_OF, POS_NAME, OPERATION_NAME, SERVICE_NAME, SERVICE_ID, AMOUNT, ODOMETR (the
    // reading), DISTANCE (the reading less the card's previous fuel transaction's reading, of any
    // service and date; null without a reading on either), AVG_FUEL_RATE (AMOUNT per 100 of
    // DISTANCE, null without a distance above 0), MAX_CONSUMPTION (CARD_FUEL_NORM, null
    // without), VINTRATANK (the card's TANK_VOLUME), AVG_SUMPRICE (the price after the discount).
    r.add(
        {"BALANCEPACK",
         "GET_ODOMETR_CONTROL",
         {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
          in("PDATEOFEND", kDate), in("PGROUPBYSRV", kFloat), in("PSELCARDS", kFloat),
          out("P_DATASET", kCursor)},
         {},
         [](db::CallContext& c) {
             db::Binds b = {
                 {"C", requireInt(c, "PID_CLIENT")}, {"W", requireInt(c, "PWHO")},
                 {"S", c.in("PDATEOFSTART")},        {"E", c.in("PDATEOFEND")},
                 {"SEL", intOr(c, "PSELCARDS", 0)},  {"SID", currentSessionId(c.session())}};
             const bool bySrv = intOr(c, "PGROUPBYSRV", 0) == 1;
             db::RowSet rows = c.session().fetch(
                 std::string(
                     "SELECT K.GRAFNUM AS GR_NOMER, K.OWNER AS CARD_HOLDER, T.DATEOF AS DATE_OF,\n"
                     "       P.NAME AS POS_NAME, O.LONG_NAME AS OPERATION_NAME,\n"
                     "       S.NAME AS SERVICE_NAME, T.ID_SERVICE AS SERVICE_ID, T.AMOUNT,\n"
                     "       T.ODOMETER AS ODOMETR,\n"
                     "       (SELECT P2.ODOMETER FROM TRN P2 JOIN SERVICE S2 ON S2.ID = "
                     "P2.ID_SERVICE\n"
                     "         WHERE P2.ID_KARTY = T.ID_KARTY AND S2.IS_FUEL = 1\n"
                     "           AND (P2.DATEOF < T.DATEOF OR (P2.DATEOF = T.DATEOF AND P2.ID < "
                     "T.ID))\n"
                     "         ORDER BY P2.DATEOF DESC, P2.ID DESC LIMIT 1) AS PREVIOUS,\n"
                     "       N.MAX_CONSUMPTION, K.TANK_VOLUME AS VINTRATANK,\n"
                     "       T.AFTER_PRICE AS AVG_SUMPRICE\n"
                     "  FROM TRN T\n"
                     "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
                     "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                     "  LEFT JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = "
                     "T.ID_FILIAL\n"
                     "       AND P.ID_POS = T.ID_POS\n"
                     "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
                     "  LEFT JOIN CARD_FUEL_NORM N ON N.ID_KARTY = K.ID\n"
                     " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF >= :S AND T.DATEOF <= "
                     ":E\n"
                     "   AND S.IS_FUEL = 1\n"
                     "   AND (:SEL = 0 OR EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = "
                     ":SID\n"
                     "          AND L.TYPE_ID = 'ODOMETR' AND L.ID = K.ID))\n"
                     " ORDER BY K.GRAFNUM, ") +
                     (bySrv ? "T.ID_SERVICE, " : "") + "T.DATEOF, T.ID",
                 b);
             db::RowSet out({{"GR_NOMER"},
                             {"CARD_HOLDER"},
                             {"DATE_OF"},
                             {"POS_NAME"},
                             {"OPERATION_NAME"},
                             {"SERVICE_NAME"},
                             {"SERVICE_ID"},
                             {"AMOUNT"},
                             {"ODOMETR"},
                             {"DISTANCE"},
                             {"AVG_FUEL_RATE"},
                             {"MAX_CONSUMPTION"},
                             {"VINTRATANK"},
                             {"AVG_SUMPRICE"}});
             for (std::size_t i = 0; i < rows.size(); ++i) {
                 const core::Variant reading = rows.value(i, "ODOMETR");
                 const core::Variant previous = rows.value(i, "PREVIOUS");
                 core::Variant distance, rate;
                 if (!reading.isNull() && !previous.isNull()) {
                     const double d = reading.toDouble() - previous.toDouble();
                     distance = core::Variant(d);
                     if (d > 0)
                         rate = core::Variant(
                             std::round(rows.value(i, "AMOUNT").toDouble() * 100000.0 / d) /
                             1000.0);
                 }
                 out.append({rows.value(i, "GR_NOMER"), rows.value(i, "CARD_HOLDER"),
                             rows.value(i, "DATE_OF"), rows.value(i, "POS_NAME"),
                             rows.value(i, "OPERATION_NAME"), rows.value(i, "SERVICE_NAME"),
                             rows.value(i, "SERVICE_ID"), rows.value(i, "AMOUNT"), reading,
                             distance, rate, rows.value(i, "MAX_CONSUMPTION"),
                             rows.value(i, "VINTRATANK"), rows.value(i, "AVG_SUMPRICE")});
             }
             c.outCursor("P_DATASET", std::move(out));
         }});
    // GET_CLIENTS_COVER(P_CLIENT_ID, P_WHO, P_WITH_TRANZACTION, P_BEGIN_DATE, P_END_DATE) -> the
    // client's envelope, none when P_WITH_TRANZACTION is 1 and the client has no transaction in
    // the period: CLIENT_FULLNAME (CLIENT_FULL_NAME, else NAME_FOR_REPORT, else NAME),
    // CLIENT_NAME (NAME), ADDRESS (ADRESS as kept), ZIP_ADRESS (the six digits ADRESS begins
    // with when a comma or a blank follows them, else empty), ONLY_ADRESS (ADRESS without that
    // code and the separators after it), DOGOVOR.
    r.add({"CLIENTS_PACK",
           "GET_CLIENTS_COVER",
           {in("P_CLIENT_ID", kFloat), in("P_WHO", kFloat), in("P_WITH_TRANZACTION", kFloat),
            in("P_BEGIN_DATE", kDate), in("P_END_DATE", kDate)},
           kCursor,
           [](db::CallContext& c) {
               db::Binds b = {{"C", requireInt(c, "P_CLIENT_ID")},
                              {"W", requireInt(c, "P_WHO")},
                              {"S", c.in("P_BEGIN_DATE")},
                              {"E", c.in("P_END_DATE")},
                              {"T", intOr(c, "P_WITH_TRANZACTION", 0)}};
               const db::RowSet rows = c.session().fetch(
                   "SELECT COALESCE(F.FULL_NAME, CL.NAME_FOR_REPORT, CL.NAME) AS CLIENT_FULLNAME,\n"
                   "       CL.NAME AS CLIENT_NAME, COALESCE(CL.ADRESS, '') AS ADDRESS,\n"
                   "       COALESCE(CL.DOGOVOR, '') AS DOGOVOR\n"
                   "  FROM CLIENT CL\n"
                   "  LEFT JOIN CLIENT_FULL_NAME F ON F.ID_CLIENT = CL.ID AND F.WHO = CL.WHO\n"
                   " WHERE CL.ID = :C AND CL.WHO = :W\n"
                   "   AND (:T = 0 OR EXISTS (SELECT 1 FROM TRN T WHERE T.ID_CLIENT = CL.ID\n"
                   "          AND T.WHO = CL.WHO AND T.DATEOF >= :S AND T.DATEOF <= :E))",
                   b);
               db::RowSet out({{"CLIENT_FULLNAME"},
                               {"CLIENT_NAME"},
                               {"ADDRESS"},
                               {"ZIP_ADRESS"},
                               {"ONLY_ADRESS"},
                               {"DOGOVOR"}});
               for (std::size_t i = 0; i < rows.size(); ++i) {
                   const std::string address = rows.value(i, "ADDRESS").toString();
                   std::string zip, rest = address;
                   const bool coded = address.size() > 6 &&
                                      std::all_of(address.begin(), address.begin() + 6,
                                                  [](char ch) { return ch >= '0' && ch <= '9'; }) &&
                                      (address[6] == ',' || address[6] == ' ');
                   if (coded) {
                       zip = address.substr(0, 6);
                       rest = core::trimLeft(address.substr(7));
                   }
                   out.append({rows.value(i, "CLIENT_FULLNAME"), rows.value(i, "CLIENT_NAME"),
                               core::Variant(address), core::Variant(zip), core::Variant(rest),
                               rows.value(i, "DOGOVOR")});
               }
               c.resultCursor(std::move(out));
           }});
    // CHECK_FUEL_SERVICES(P_ID) -> 1 when the service is a fuel (SERVICE.IS_FUEL), else 0.
    r.add(
        {"PARAM_PACK", "CHECK_FUEL_SERVICES", {in("P_ID", kFloat)}, kFloat, [](db::CallContext& c) {
             const std::int64_t fuel =
                 c.session()
                     .scalar("SELECT COUNT(*) FROM SERVICE WHERE ID = :I AND IS_FUEL = 1",
                             {{"I", requireInt(c, "P_ID")}})
                     .toInt64();
             c.result(std::int64_t(fuel > 0 ? 1 : 0));
         }});
}

}  // namespace schema::packages
