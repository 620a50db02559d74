// BALANCEPACK, the service turnover and card balance routines of the general reports: a client's
// servicing over a period summed by service (by card and by payment kind on request), its
// balance indicators per currency, and the balance of its cards' purses.
//
// The servicing counted is that of balancepack_turnover.cpp (operations 1, 2, 3 and 24 of the
// client's cards, DATEOF within the period, both ends included, a return negative). Columns:
// - ID_SERVICE, SERVICE: the service and its name; with P_SEPARATE_FIX_PRICE 1 a fixed-price
//   transaction (TRN.IS_FIXED_PRICE 1) is summed apart, its name ending in " (ФЦ)";
// - AMOUNT: the quantity in the service's unit, with a minus when the setting MARK is 1 (the
//   installation shows the debit as negative), as it is when MARK is 0 or missing;
// - AFTER_PRICE: the fixed price of a fixed-price row (it splits the rows too), 0 otherwise;
// - BEFORE_SUMPRICE_CL: the sum before the discount at the client's prices;
// - BEFORE_SUMPRICE_TO: the sum at the point of sale's own prices (AMOUNT * PRICETO rounded to
//   kopecks; the client's sum where the point of sale gave no price);
// - DISCONT: the discount; with P_DISCONT 1 a fixed-price transaction's discount is the
//   difference between the point of sale's sum and the sum paid;
// - AFTER_SUMPRICE: the sum paid.
// P_SEPARATE_ZQK_TRN 1 counts goods transactions; P_ALL_SERVICE 0 only the services of the
// session's list REP_OBPOUSL_SRV_LIST (1: every service).
// The payment kind (…_2 routines): ID_PAY 1 "Прямой расчет" (paid from the money purse, 1),
// 2 "Пересчет" (paid from a purse in a service's own unit, recalculated into money).

#include "core/Rounding.h"
#include "schema/core/Routines.h"
#include "schema/engine/Balance.h"
#include "schema/packages/Packages.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace schema::packages {
namespace {

std::vector<db::ParamDef> serviceBalanceParams() {
    return {in("PID_CLIENT", kFloat),         in("PWHO", kFloat),
            in("PDATEOFSTART", kDate),        in("PDATEOFEND", kDate),
            in("P_SEPARATE_ZQK_TRN", kFloat), in("P_SEPARATE_FIX_PRICE", kFloat),
            in("P_DISCONT", kFloat),          in("P_ALL_SERVICE", kFloat)};
}

// -1 when the installation shows the debit as negative (setting MARK 1), else 1.
int debitSign(db::Session& s) {
    const core::Variant mark = s.scalar("SELECT VALUE FROM PARAM WHERE NAME = 'MARK'");
    return !mark.isNull() && mark.toString() == "1" ? -1 : 1;
}

void serviceBalance(db::CallContext& c, bool byCard, bool byPayment) {
    db::Session& s = c.session();
    for (const char* name : {"PDATEOFSTART", "PDATEOFEND"})
        if (c.in(name).isNull()) raiseApplicationError(s, 20001, std::string(name) + " is null");
    db::Binds b{{"C", requireInt(c, "PID_CLIENT")},   {"W", requireInt(c, "PWHO")},
                {"FROM", c.in("PDATEOFSTART")},       {"TO", c.in("PDATEOFEND")},
                {"SIGN", std::int64_t(debitSign(s))}, {"S", currentSessionId(s)}};
    const bool fixedApart = intOr(c, "P_SEPARATE_FIX_PRICE", 0) == 1;
    const bool fixedDiscount = intOr(c, "P_DISCONT", 0) == 1;
    const std::string fixed = fixedApart ? "T.IS_FIXED_PRICE = 1" : "1 = 0";
    const std::string posSum = "COALESCE(ROUND(T.AMOUNT * T.PRICETO, 2), T.BEFORE_SUMPRICE)";
    const std::string name = "S.NAME || CASE WHEN " + fixed + " THEN ' (ФЦ)' ELSE '' END";
    const std::string price = "CASE WHEN " + fixed + " THEN T.AFTER_PRICE ELSE 0 END";
    const std::string pay = "CASE WHEN T.ID_CURRENCY = 1 THEN 1 ELSE 2 END";
    std::string keys, group, order;
    if (byCard) {
        keys += "C.GRAFNUM AS GRAF_NUM, C.OWNER, ";
        group += "C.GRAFNUM, C.OWNER, ";
        order += "C.GRAFNUM, ";
    }
    if (byPayment) {
        const std::string payName =
            "CASE WHEN T.ID_CURRENCY = 1 THEN 'Прямой расчет' ELSE 'Пересчет' END";
        keys += pay + " AS ID_PAY,\n       " + payName + " AS NAME_PAY, ";
        group += pay + ", " + payName + ", ";
        order += pay + ", ";
    }
    const std::string discount = fixedDiscount ? "CASE WHEN T.IS_FIXED_PRICE = 1 THEN " + posSum +
                                                     " - T.AFTER_SUMPRICE ELSE T.DISCONT END"
                                               : std::string("T.DISCONT");
    const bool allServices = intOr(c, "P_ALL_SERVICE", 1) == 1;
    c.resultCursor(s.fetch(
        "SELECT " + keys + "T.ID_SERVICE, " + name +
            " AS SERVICE,\n       SUM(T.AMOUNT) * :SIGN AS AMOUNT, " + price +
            " AS AFTER_PRICE,\n"
            "       SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE_CL, SUM(" +
            posSum + ") AS BEFORE_SUMPRICE_TO,\n       SUM(" + discount +
            ") AS DISCONT, SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE\n"
            "  FROM TRN T\n"
            "  JOIN CARD C ON C.ID = T.ID_KARTY\n"
            "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
            " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF BETWEEN :FROM AND :TO\n"
            "   AND T.ID_OPERATION IN (1, 2, 3, 24)\n" +
            (intOr(c, "P_SEPARATE_ZQK_TRN", 0) == 1 ? "" : "   AND T.IS_ZQK = 0\n") +
            (allServices ? ""
                         : "   AND EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = :S\n"
                           "          AND L.TYPE_ID = 'REP_OBPOUSL_SRV_LIST' AND L.ID = "
                           "T.ID_SERVICE)\n") +
            " GROUP BY " + group + "T.ID_SERVICE, S.NAME, " + name + ", " + price + "\n ORDER BY " +
            order + "T.ID_SERVICE, " + name + ", " + price,
        b));
}

}  // namespace

void registerBalancePackServices(db::RoutineRegistry& r) {
    const std::string P = "BALANCEPACK";
    // GET_CLIENT_SERVICE_BALANSE(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_SEPARATE_ZQK_TRN,
    // P_SEPARATE_FIX_PRICE, P_DISCONT, P_ALL_SERVICE) -> cursor: a row per service (and fixed
    // price), by service id: the columns of the file's head.
    r.add({P, "GET_CLIENT_SERVICE_BALANSE", serviceBalanceParams(), kCursor,
           [](db::CallContext& c) { serviceBalance(c, false, false); }});
    // GET_CLIENT_SERVICE_BALANSE_2: the same by payment kind first (ID_PAY, NAME_PAY).
    r.add({P, "GET_CLIENT_SERVICE_BALANSE_2", serviceBalanceParams(), kCursor,
           [](db::CallContext& c) { serviceBalance(c, false, true); }});
    // GET_CLIENT_CARD_SRV_BALANSE: by card first (GRAF_NUM, the printed number, and OWNER, the
    // card's holder).
    r.add({P, "GET_CLIENT_CARD_SRV_BALANSE", serviceBalanceParams(), kCursor,
           [](db::CallContext& c) { serviceBalance(c, true, false); }});
    // GET_CLIENT_CARD_SRV_BALANSE_2: by card, then payment kind.
    r.add({P, "GET_CLIENT_CARD_SRV_BALANSE_2", serviceBalanceParams(), kCursor,
           [](db::CallContext& c) { serviceBalance(c, true, true); }});
    // CLIENT_SELLING(P_CLIENT_ID, P_WHO, P_BEGIN_DATE, P_END_DATE) -> cursor: the client's balance
    // indicators, a row per active service ("currency") in which the client has any figure in
    // the period or a balance now, by id (schema/engine/Balance.h counts them): currency_id,
    // currency_name, amount_on_begin (opening), amount_on_end (closing), amount_on_now (the
    // balance after everything dated up to the session's clock), amount_written_on (top-ups),
    // amount_written_off (write-offs), amount_selling (the sales as a debit: negative),
    // amount_terminal_credit (the cards' postponed operations: credit the terminals granted),
    // amount_posponed (postponed top-ups), amount_os (sales in other networks, part of the sales).
    r.add({P,
           "CLIENT_SELLING",
           {in("P_CLIENT_ID", kFloat), in("P_WHO", kInt), in("P_BEGIN_DATE", kDate),
            in("P_END_DATE", kDate)},
           kCursor,
           [](db::CallContext& c) {
               db::Session& s = c.session();
               for (const char* name : {"P_BEGIN_DATE", "P_END_DATE"})
                   if (c.in(name).isNull())
                       raiseApplicationError(s, 20001, std::string(name) + " is null");
               const std::int64_t client = requireInt(c, "P_CLIENT_ID");
               const int who = int(requireInt(c, "P_WHO"));
               const core::DateTime from = c.in("P_BEGIN_DATE").toDateTime();
               const core::DateTime to = c.in("P_END_DATE").toDateTime();
               const core::DateTime now = sessionClock(s);
               db::RowSet out({{"currency_id", db::ColumnType::Integer},
                               {"currency_name", db::ColumnType::Text, 50},
                               {"amount_on_begin", db::ColumnType::Float},
                               {"amount_on_end", db::ColumnType::Float},
                               {"amount_on_now", db::ColumnType::Float},
                               {"amount_written_on", db::ColumnType::Float},
                               {"amount_written_off", db::ColumnType::Float},
                               {"amount_selling", db::ColumnType::Float},
                               {"amount_terminal_credit", db::ColumnType::Float},
                               {"amount_posponed", db::ColumnType::Float},
                               {"amount_os", db::ColumnType::Float}});
               const db::RowSet services =
                   s.fetch("SELECT ID, NAME FROM SERVICE WHERE RACTIVE = 1 ORDER BY ID");
               // Every service's balance of the period and of now, from one reading.
               const auto balances =
                   engine::clientBalances(s, client, who, {{from, to}, {now, now}});
               const auto& period = balances[0];
               const auto& current = balances[1];
               auto of = [](const std::map<std::int64_t, engine::ClientBalance>& all,
                            std::int64_t service) {
                   const auto found = all.find(service);
                   return found == all.end() ? engine::ClientBalance() : found->second;
               };
               for (std::size_t i = 0; i < services.size(); ++i) {
                   const std::int64_t service = services.value(i, "ID").toInt64();
                   const engine::ClientBalance b = of(period, service);
                   const double onNow = of(current, service).closing();
                   if (b.empty() && onNow == 0) continue;
                   out.append({core::Variant(service), services.value(i, "NAME"),
                               core::Variant(b.opening()), core::Variant(b.closing()),
                               core::Variant(onNow), core::Variant(b.topUps),
                               core::Variant(b.writeOffs), core::Variant(-b.sales()),
                               core::Variant(b.cardPostponed), core::Variant(b.postponedTopUps),
                               core::Variant(b.otherNetworkSales())});
               }
               c.resultCursor(std::move(out));
           }});
    // GET_SERVICE_TURNOVER_BY_MONTH(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND) -> cursor of the
    // client's servicing (the sales of its cards and account, operations 1, 2, 3 and 24) in the
    // services of the session's list REP_SRV_MONTH_TO_SRV_LST, a row per service by id:
    // ID_SERVICE, SERVICE, and per calendar month m of the sale's date (1 January .. 12 December,
    // a period over a year adding the same months together) AMOUNT_m (quantity) and SUMPRICE_m
    // (the sum paid).
    r.add({P,
           "GET_SERVICE_TURNOVER_BY_MONTH",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate)},
           kCursor,
           [](db::CallContext& c) {
               db::Session& s = c.session();
               for (const char* name : {"PDATEOFSTART", "PDATEOFEND"})
                   if (c.in(name).isNull())
                       raiseApplicationError(s, 20001, std::string(name) + " is null");
               const db::RowSet sales = s.fetch(
                   "SELECT T.ID_SERVICE, S.NAME, T.DATEOF, T.AMOUNT, T.AFTER_SUMPRICE FROM TRN T "
                   "JOIN SERVICE S ON S.ID = T.ID_SERVICE WHERE T.ID_CLIENT = :C AND T.WHO = :W "
                   "AND T.DATEOF BETWEEN :FROM AND :TO AND T.ID_OPERATION IN (1, 2, 3, 24) AND "
                   "EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = :S AND L.TYPE_ID = "
                   "'REP_SRV_MONTH_TO_SRV_LST' AND L.ID = T.ID_SERVICE) ORDER BY T.ID_SERVICE",
                   {{"C", requireInt(c, "PID_CLIENT")},
                    {"W", requireInt(c, "PWHO")},
                    {"FROM", c.in("PDATEOFSTART")},
                    {"TO", c.in("PDATEOFEND")},
                    {"S", currentSessionId(s)}});
               std::vector<db::Column> columns = {{"ID_SERVICE", db::ColumnType::Float},
                                                  {"SERVICE", db::ColumnType::Text, 53}};
               for (const char* prefix : {"AMOUNT_", "SUMPRICE_"})
                   for (int m = 1; m <= 12; ++m)
                       columns.push_back({prefix + std::to_string(m), db::ColumnType::Float});
               db::RowSet out(std::move(columns));
               for (std::size_t i = 0; i < sales.size();) {
                   const std::int64_t service = sales.value(i, "ID_SERVICE").toInt64();
                   double amount[12] = {}, sum[12] = {};
                   const core::Variant name = sales.value(i, "NAME");
                   for (; i < sales.size() && sales.value(i, "ID_SERVICE").toInt64() == service;
                        ++i) {
                       const int m = sales.value(i, "DATEOF").toDateTime().month() - 1;
                       amount[m] += sales.value(i, "AMOUNT").toDouble();
                       sum[m] += sales.value(i, "AFTER_SUMPRICE").toDouble();
                   }
                   std::vector<core::Variant> row = {core::Variant(double(service)), name};
                   for (double a : amount) row.emplace_back(std::round(a * 1000) / 1000);
                   for (double v : sum) row.emplace_back(core::roundMoney(v));
                   out.append(std::move(row));
               }
               c.resultCursor(std::move(out));
           }});
    // GET_BONUS_OF_CLIENT_ON_POS(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_POSDETAIL, out
    // P_RESULT): the client's servicing (operations 1, 2, 3 and 24) in the services of the
    // session's list REP_BONUS_SRV_LIST by service (SERVICE_ID, SERVICE_NAME), with P_POSDETAIL 1
    // by point of sale first (POS_ID: ID_EMITENT * 100000 + ID_POS, POS_NAME; by issuer and point
    // of sale), only at those of the list REP_BONUS_POS_LIST (issuer, point of sale); POS_ID and
    // POS_NAME null without. QUANTITY_SERVICE is the quantity
    // served, QUANTITY_BONUS the bonus accrued: the stand-in counts a transaction's discount as
    // its bonus.
    r.add(
        {P,
         "GET_BONUS_OF_CLIENT_ON_POS",
         {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
          in("PDATEOFEND", kDate), in("P_POSDETAIL", kInt), out("P_RESULT", kCursor)},
         {},
         [](db::CallContext& c) {
             db::Session& s = c.session();
             const bool byPos = intOr(c, "P_POSDETAIL", 0) == 1;
             // A point of sale's id: its issuer's and its own (ID_EMITENT * 100000 + ID_POS).
             const std::string pos =
                 byPos ? "T.ID_EMITENT * 100000 + T.ID_POS, P.NAME" : "NULL, NULL";
             db::RowSet rows = s.fetch(
                 "SELECT " + pos +
                     ", T.ID_SERVICE, S.NAME, SUM(T.AMOUNT), SUM(T.DISCONT) FROM TRN T JOIN "
                     "SERVICE S ON S.ID = T.ID_SERVICE JOIN POS P ON P.ID_EMITENT = "
                     "T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL AND P.ID_POS = T.ID_POS WHERE "
                     "T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF BETWEEN :FROM AND :TO AND "
                     "T.ID_OPERATION IN (1, 2, 3, 24) AND EXISTS (SELECT 1 FROM X$TEMP_ID L "
                     "WHERE L.SESSION_ID = :S AND L.TYPE_ID = 'REP_BONUS_SRV_LIST' AND L.ID = "
                     "T.ID_SERVICE)" +
                     (byPos ? " AND EXISTS (SELECT 1 FROM X$TEMP_SECONDARY_ID L WHERE "
                              "L.SESSION_ID = :S AND L.TYPE_ID = 'REP_BONUS_POS_LIST' AND L.ID = "
                              "T.ID_EMITENT AND L.SECONDARY_ID = T.ID_POS) GROUP BY T.ID_EMITENT, "
                              "T.ID_POS, P.NAME, T.ID_SERVICE, S.NAME ORDER BY T.ID_EMITENT, "
                              "T.ID_POS, T.ID_SERVICE"
                            : " GROUP BY T.ID_SERVICE, S.NAME ORDER BY T.ID_SERVICE"),
                 {{"C", requireInt(c, "PID_CLIENT")},
                  {"W", requireInt(c, "PWHO")},
                  {"FROM", c.in("PDATEOFSTART")},
                  {"TO", c.in("PDATEOFEND")},
                  {"S", currentSessionId(s)}});
             db::RowSet out({{"POS_ID", db::ColumnType::Integer},
                             {"POS_NAME", db::ColumnType::Text, 120},
                             {"SERVICE_ID", db::ColumnType::Integer},
                             {"SERVICE_NAME", db::ColumnType::Text, 40},
                             {"QUANTITY_SERVICE", db::ColumnType::Float},
                             {"QUANTITY_BONUS", db::ColumnType::Float}});
             for (std::size_t i = 0; i < rows.size(); ++i) {
                 const db::Row& r = rows.row(i);
                 auto number = [](const core::Variant& v) {
                     return v.isNull() ? core::Variant() : core::Variant(v.toDouble());
                 };
                 out.append({r[0].isNull() ? core::Variant() : core::Variant(r[0].toInt64()), r[1],
                             core::Variant(r[2].toInt64()), r[3], number(r[4]), number(r[5])});
             }
             c.outCursor("P_RESULT", std::move(out));
         }});
    // GET_CLIENT_CARD_BALANCE(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, PSERVICE, out
    // IN_BALANCE, OUT_BALANCE, SERVED_C): the purses of the client's cards in the service over
    // the period (schema/engine/Balance.h): their opening and closing balance and what was served
    // from them (the cards' sales: returns to the card and purse write-offs).
    r.add({P,
           "GET_CLIENT_CARD_BALANCE",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("PSERVICE", kFloat), out("IN_BALANCE", kFloat),
            out("OUT_BALANCE", kFloat), out("SERVED_C", kFloat)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               for (const char* name : {"PDATEOFSTART", "PDATEOFEND"})
                   if (c.in(name).isNull())
                       raiseApplicationError(s, 20001, std::string(name) + " is null");
               const engine::ClientBalance b = engine::clientBalance(
                   s, requireInt(c, "PID_CLIENT"), int(requireInt(c, "PWHO")),
                   requireInt(c, "PSERVICE"), c.in("PDATEOFSTART").toDateTime(),
                   c.in("PDATEOFEND").toDateTime());
               c.out("IN_BALANCE", b.cardOpening);
               c.out("OUT_BALANCE", b.cardClosing());
               c.out("SERVED_C", b.cardSales);
           }});
    // GET_TURNOVER_BY_TARIFFS(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, PCLIENT_TARIFFS,
    // PCLIENT_PRICE_TARIFFS, PCOMPENSATION_TARIFFS, PTERMINAL_TARIFFS, P_DATASET out cursor): the
    // client's servicing of the period (operations 1, 2, 3 and 24, both ends included) summed by
    // service under each tariff it fell in, for the tariff kinds whose flag is 1:
    // - 1 "Тарифы клиентов": the client's service-fee tariffs (ZSMC_CLIENT_TARIFF);
    // - 2 "Тарифы цен клиентов": price lists are not bound to clients here, so none;
    // - 3 "Тарифы компенсаций": the client's compensation tariffs (DT_CLIENT);
    // - 4 "Тарифы терминалов": the point of sale's own price list, named as the point of sale,
    //   each sale under the point of sale where it was made.
    // A tariff of kinds 1 and 3 counts when the client's assignment to it overlaps the period,
    // active or not (the flag switches its charging, not the servicing done under it), and then
    // every sale of the period counts under it. Rows by kind, tariff name and service id:
    // include_tariff_id (the kind), include_tariff (its name), tariff_name, id_service, service
    // (the service's name), amount (the quantity in the service's unit).
    r.add({P,
           "GET_TURNOVER_BY_TARIFFS",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("PCLIENT_TARIFFS", kFloat),
            in("PCLIENT_PRICE_TARIFFS", kFloat), in("PCOMPENSATION_TARIFFS", kFloat),
            in("PTERMINAL_TARIFFS", kFloat), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               for (const char* name : {"PDATEOFSTART", "PDATEOFEND"})
                   if (c.in(name).isNull())
                       raiseApplicationError(s, 20001, std::string(name) + " is null");
               auto flag = [&](const char* name) { return std::int64_t(intOr(c, name, 0) == 1); };
               // The sales of one kind, the tariff joined as `join` names it.
               auto kind = [](int id, const std::string& name, const std::string& tariff,
                              const std::string& join) {
                   return "SELECT " + std::to_string(id) + " AS INCLUDE_TARIFF_ID, '" + name +
                          "' AS INCLUDE_TARIFF, " + tariff +
                          " AS TARIFF_NAME, T.ID_SERVICE, S.NAME AS SERVICE, SUM(T.AMOUNT) AS "
                          "AMOUNT\n"
                          "  FROM TRN T JOIN SERVICE S ON S.ID = T.ID_SERVICE\n" +
                          join +
                          "\n WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF BETWEEN :FROM "
                          "AND :TO\n   AND T.ID_OPERATION IN (1, 2, 3, 24) AND :K" +
                          std::to_string(id) + " = 1\n GROUP BY " + tariff +
                          ", T.ID_SERVICE, S.NAME\n";
               };
               const std::string assigned = " AND A.ID_CLIENT = T.ID_CLIENT AND A.WHO = T.WHO AND ";
               c.outCursor(
                   "P_DATASET",
                   s.fetch(kind(1, "Тарифы клиентов", "Z.TARIFF_NAME",
                                "  JOIN ZSMC_TARIFF Z ON EXISTS (SELECT 1 FROM ZSMC_CLIENT_TARIFF "
                                "A WHERE A.ID_TARIFF = Z.ID" +
                                    assigned +
                                    "A.ACTIVITY_DATE <= :TO AND A.INACTIVITY_DATE >= :FROM)") +
                               "UNION ALL\n" +
                               kind(3, "Тарифы компенсаций", "D.NAME",
                                    "  JOIN DT_TARIFF D ON EXISTS (SELECT 1 FROM DT_CLIENT A "
                                    "WHERE A.ID_DTARIF = D.ID" +
                                        assigned + "A.DATE_FROM <= :TO AND A.DATE_TO >= :FROM)") +
                               "UNION ALL\n" +
                               kind(4, "Тарифы терминалов", "P.NAME",
                                    "  JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL "
                                    "= T.ID_FILIAL AND P.ID_POS = T.ID_POS") +
                               " ORDER BY 1, 3, 4",
                           {{"C", requireInt(c, "PID_CLIENT")},
                            {"W", requireInt(c, "PWHO")},
                            {"FROM", c.in("PDATEOFSTART")},
                            {"TO", c.in("PDATEOFEND")},
                            {"K1", flag("PCLIENT_TARIFFS")},
                            {"K3", flag("PCOMPENSATION_TARIFFS")},
                            {"K4", flag("PTERMINAL_TARIFFS")}}));
           }});
    // GET_SERVICE_TYPE(PID_SERVICE, PSERVICE_TYPE_ID out) -> the name of the service's type
    // (SERVICE_TYPE), its id in PSERVICE_TYPE_ID; a service without a type: NULL and NULL.
    r.add({P,
           "GET_SERVICE_TYPE",
           {in("PID_SERVICE", kFloat), out("PSERVICE_TYPE_ID", kFloat)},
           kText,
           [](db::CallContext& c) {
               const db::RowSet type = c.session().fetch(
                   "SELECT Y.ID, Y.NAME FROM SERVICE S JOIN SERVICE_TYPE Y ON Y.ID = "
                   "S.SERVICE_TYPE_ID WHERE S.ID = :S",
                   {{"S", requireInt(c, "PID_SERVICE")}});
               c.out("PSERVICE_TYPE_ID", type.size() ? type.value(0, "ID") : core::Variant());
               c.result(type.size() ? type.value(0, "NAME") : core::Variant());
           }});
}

}  // namespace schema::packages
