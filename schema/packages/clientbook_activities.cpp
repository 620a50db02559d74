// The client reports' routines of the turnover by services (CARD_BALANCE_PACK
// .TRANSACTION_OF_SERVICE), the fixed-price activities (BALANCEPACK.GET_FP_ACTIVITIES,
// GET_SUM_REST_ON_CARDS) and the goods release form (BALANCEPACK.TURNOVER_FOR_BLU_BLANK,
// PARAM_PACK.INF_OF_EMPLOYEE). What each returns is written beside it.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "core/Rounding.h"
#include "db/RowSet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace schema::packages {

namespace {

using V = core::Variant;

double num(const V& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

// A quantity kept to thousandths, as the schema stores it.
double litres(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// One fixed-price entry (LINK_GUID) as the activities count it over the period.
struct Entry {
    V service, name, unit, price, amount, date;
    std::string crediting;
    double opening = 0, in = 0, out = 0, outAfter = 0, servicing = 0, current = 0;
    bool moved = false;   // a record of type 2 up to the period's end
    bool exists = false;  // its type-1 record is dated up to the period's end
    double closing() const { return litres(opening + in + out - servicing); }
};

void registerTransactionOfService(db::RoutineRegistry& r) {
    // TRANSACTION_OF_SERVICE(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_SORT,
    // P_ONLINE_TRN_TYPE, out RESULT): the client's operations dated within the period, a row
    // each:
    // - its sales (TRN; P_ONLINE_TRN_TYPE as every card routine reads it): ID_CURRENCY the purse
    //   paid from, ID_SERVICE the service sold, AMOUNT, PRICE (after the discount), DISCONT,
    //   SUMPRICE (after the discount), SIZE_CURRENCY what the purse gave (the sum for money, the
    //   quantity otherwise), OPERATION the operation's long name, SCHEME the scheme's name, MARK
    //   -1 (a return's negative figures come back positive), WHERE_FROM 1;
    // - its account's top-ups and write-offs (ACCOUNT_MOVE of MARK 1 and -1, not postponed; none
    //   with P_ONLINE_TRN_TYPE 2): ID_CURRENCY and ID_SERVICE the service moved, AMOUNT, PRICE,
    //   SUMPRICE, SIZE_CURRENCY as above, DISCONT 0, OPERATION the operation's name, else the
    //   comment, else "Пополнение счета" / "Списание со счета", SCHEME empty, MARK the move's,
    //   WHERE_FROM 2.
    // GRAF_NUM is the card's printed number (empty for the account's own moves), ID_IMPORTA the
    // client's import id, SEL 0, SORT_ORDER the P_SORT the rows were placed by. Null figures are
    // 0. Rows by currency, then by date (P_SORT "DATEOF") or by service and date ("SERVICE"),
    // the sales before the moves of the same moment.
    r.add(
        {"CARD_BALANCE_PACK",
         "TRANSACTION_OF_SERVICE",
         {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
          in("PDATEOFEND", kDate), in("P_SORT"), in("P_ONLINE_TRN_TYPE", kFloat),
          out("RESULT", kCursor)},
         {},
         [](db::CallContext& c) {
             const bool byService = textOf(c, "P_SORT") == "SERVICE";
             const bool onlyUnconfirmed = intOr(c, "P_ONLINE_TRN_TYPE", 0) == 2;
             const std::string sort = byService ? "SERVICE" : "DATEOF";
             const std::string sql =
                 "SELECT ID_CURRENCY, '" + sort +
                 "' AS SORT_ORDER, DATEOF, AMOUNT, ID_SERVICE, SERVICE_NAME, PRICE,\n"
                 "       SIZE_CURRENCY, DISCONT, SUMPRICE, ID_OPERATION, OPERATION, GRAF_NUM,\n"
                 "       SCHEME, MARK, ID_IMPORTA, 0 AS SEL, WHERE_FROM\n"
                 "  FROM (SELECT T.ID_CURRENCY, T.DATEOF, T.AMOUNT, T.ID_SERVICE,\n"
                 "               S.NAME AS SERVICE_NAME, COALESCE(T.AFTER_PRICE, 0) AS PRICE,\n"
                 "               CASE WHEN T.ID_CURRENCY = 1 THEN T.AFTER_SUMPRICE ELSE T.AMOUNT\n"
                 "               END AS SIZE_CURRENCY, T.DISCONT, T.AFTER_SUMPRICE AS SUMPRICE,\n"
                 "               T.ID_OPERATION, O.LONG_NAME AS OPERATION,\n"
                 "               CAST(K.GRAFNUM AS VARCHAR(20)) AS GRAF_NUM, SC.NAME AS SCHEME,\n"
                 "               -1 AS MARK, CL.IMPORT_ID AS ID_IMPORTA, 1 AS WHERE_FROM,\n"
                 "               T.ID AS ROW_ID\n"
                 "          FROM TRN T JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                 "          JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO\n"
                 "          LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
                 "          LEFT JOIN CARD K ON K.ID = T.ID_KARTY\n"
                 "          LEFT JOIN SCHEME SC ON SC.ID = T.ID_SCHEME\n"
                 "         WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF >= :S\n"
                 "           AND T.DATEOF <= :E" +
                 onlineTrnFilter(c) +
                 "\n        UNION ALL\n"
                 "        SELECT M.ID_SERVICE, M.DATEOF, M.AMOUNT, M.ID_SERVICE, S.NAME,\n"
                 "               COALESCE(M.PRICE, 0),\n"
                 "               CASE WHEN M.ID_SERVICE = 1 THEN M.SUMPRICE ELSE M.AMOUNT END,\n"
                 "               0, M.SUMPRICE, M.ID_OPERATION,\n"
                 "               COALESCE(O.LONG_NAME, M.COMMENTS, CASE WHEN M.MARK = 1\n"
                 "                    THEN 'Пополнение счета' ELSE 'Списание со счета' END),\n"
                 "               CAST(K.GRAFNUM AS VARCHAR(20)), '', M.MARK, CL.IMPORT_ID, 2,\n"
                 "               M.ID\n"
                 "          FROM ACCOUNT_MOVE M JOIN SERVICE S ON S.ID = M.ID_SERVICE\n"
                 "          JOIN CLIENT CL ON CL.ID = M.ID_CLIENT AND CL.WHO = M.WHO\n"
                 "          LEFT JOIN OPERATION O ON O.ID = M.ID_OPERATION\n"
                 "          LEFT JOIN CARD K ON K.ID = M.ID_KARTY\n"
                 "         WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.DATEOF >= :S\n"
                 "           AND M.DATEOF <= :E AND M.MARK IN (1, -1) AND M.IS_POSTPONED = 0\n"
                 "           AND :ONLINE = 0) X\n"
                 " ORDER BY ID_CURRENCY, " +
                 std::string(byService ? "ID_SERVICE, DATEOF" : "DATEOF, ID_SERVICE") +
                 ", WHERE_FROM, ROW_ID";
             db::RowSet rows =
                 c.session().fetch(sql, {{"C", requireInt(c, "PID_CLIENT")},
                                         {"W", requireInt(c, "PWHO")},
                                         {"S", c.in("PDATEOFSTART")},
                                         {"E", c.in("PDATEOFEND")},
                                         {"ONLINE", std::int64_t(onlyUnconfirmed ? 1 : 0)}});
             for (db::Row& row : rows.rows())
                 for (const char* figure :
                      {"AMOUNT", "PRICE", "SIZE_CURRENCY", "DISCONT", "SUMPRICE"}) {
                     V& v = row[std::size_t(rows.columnIndex(figure))];
                     v = V(num(v));
                 }
             c.resultCursor(std::move(rows));
         }});
}

void registerFixedPriceActivities(db::RoutineRegistry& r) {
    // GET_FP_ACTIVITIES(PID_CLIENT, PWHO, P_NEED_SRV_LIST, P_ACTIVITIES_SHOW, P_REMAINDER,
    // PDATEOFSTART, PDATEOFEND, out RESULT): a row per fixed-price entry of the client
    // (FIXED_PRICE_ENTRY of version 42 by LINK_GUID; its type-1 record bought it, type-2 records
    // moved or gave back part of it, negative) whose type-1 record is dated up to the period's end
    // and which held or moved anything in the period. What was sold of an entry is the quantity
    // of the sales (TRN) whose ID_FIXED_PRICE names one of its records.
    // - ID_SERVICE, SERVICE_NAME, SERVICE_MEASUREMENT, PRICE, AMOUNT, DATEOF: the service, its
    //   short unit, the price, quantity and date of the type-1 record;
    // - IN_REST: what it held when the period began (its records before the period less what was
    //   sold before it); ACCOUNT_IN: its type-1 record's quantity when dated in the period;
    //   ACCOUNT_OUT: its type-2 records in the period (negative); SERVICING: what was sold in the
    //   period; OUT_REST = IN_REST + ACCOUNT_IN + ACCOUNT_OUT - SERVICING; ACCOUNT_OUT_SYSDATE:
    //   its type-2 records after the period (negative);
    // - CURRENT_REST: what it holds now (every record less every sale), CURRENT_BALANCE that at
    //   its price, REST_STATE "Действует" while it holds anything, else "Использован";
    //   CREDITING_ON_POS "Да" when its type-1 record was made by a transaction (DATE_TRN), else
    //   "Нет".
    // P_REMAINDER (three "1"/"0") keeps, by the entry's state at the period's end: the first
    // digit entries still holding something, the second those used up without a type-2 record,
    // the third those emptied by one (moved or given back). P_ACTIVITIES_SHOW (three "1"/"0")
    // then leaves out a service whose kept entries had, in the period, no top-up (first digit),
    // no write-off (second) or no sale (third). P_NEED_SRV_LIST 1 narrows the services to those
    // of the session's list REP_FP_ACTIVITIES. Rows by service name and date.
    r.add({"BALANCEPACK",
           "GET_FP_ACTIVITIES",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("P_NEED_SRV_LIST", kFloat),
            in("P_ACTIVITIES_SHOW"), in("P_REMAINDER"), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), out("RESULT", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds key{
                   {"C", requireInt(c, "PID_CLIENT")},
                   {"W", requireInt(c, "PWHO")},
                   {"LIST", std::int64_t(intOr(c, "P_NEED_SRV_LIST", 0) == 1 ? 1 : 0)},
                   {"SID", currentSessionId(s)}};
               const core::DateTime start = c.in("PDATEOFSTART").toDateTime();
               const core::DateTime end = c.in("PDATEOFEND").toDateTime();
               const char* const listed =
                   "   AND (:LIST = 0 OR EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = "
                   ":SID\n"
                   "        AND L.TYPE_ID = 'REP_FP_ACTIVITIES' AND L.ID = F.ID_SERVICE))\n";
               const db::RowSet records = s.fetch(
                   "SELECT F.LINK_GUID, F.TYPE_RECORD, F.DATE_RECORD, F.AMOUNT, F.PRICE,\n"
                   "       F.ID_SERVICE, S.NAME, S.SMLMEASUREMENT, F.DATE_TRN\n"
                   "  FROM FIXED_PRICE_ENTRY F JOIN SERVICE S ON S.ID = F.ID_SERVICE\n"
                   " WHERE F.ID_CLIENT = :C AND F.WHO = :W\n" +
                       std::string(listed) + " ORDER BY F.LINK_GUID, F.DATE_RECORD, F.ID",
                   key);
               const db::RowSet sales = s.fetch(
                   "SELECT F.LINK_GUID, T.DATEOF, T.AMOUNT\n"
                   "  FROM TRN T JOIN FIXED_PRICE_ENTRY F ON F.ID = T.ID_FIXED_PRICE\n"
                   " WHERE F.ID_CLIENT = :C AND F.WHO = :W\n" +
                       std::string(listed),
                   key);
               std::map<std::string, Entry> entries;
               for (std::size_t i = 0; i < records.size(); ++i) {
                   Entry& e = entries[records.value(i, "LINK_GUID").toString()];
                   const core::DateTime at = records.value(i, "DATE_RECORD").toDateTime();
                   const double amount = num(records.value(i, "AMOUNT"));
                   const bool bought = records.value(i, "TYPE_RECORD").toInt64() == 1;
                   if (bought && e.name.isNull()) {
                       e.service = V(num(records.value(i, "ID_SERVICE")));
                       e.name = V(records.value(i, "NAME").toString());
                       e.unit = V(records.value(i, "SMLMEASUREMENT").toString());
                       e.price = V(num(records.value(i, "PRICE")));
                       e.amount = V(amount);
                       e.date = records.value(i, "DATE_RECORD");
                       e.crediting = records.value(i, "DATE_TRN").isNull() ? "Нет" : "Да";
                       e.exists = at <= end;
                   }
                   e.current += amount;
                   if (at < start)
                       e.opening += amount;
                   else if (at > end)
                       e.outAfter += bought ? 0.0 : amount;
                   else if (bought)
                       e.in += amount;
                   else
                       e.out += amount;
                   if (!bought && at <= end) e.moved = true;
               }
               for (std::size_t i = 0; i < sales.size(); ++i) {
                   auto found = entries.find(sales.value(i, "LINK_GUID").toString());
                   if (found == entries.end()) continue;
                   Entry& e = found->second;
                   const core::DateTime at = sales.value(i, "DATEOF").toDateTime();
                   const double amount = num(sales.value(i, "AMOUNT"));
                   e.current -= amount;
                   if (at < start)
                       e.opening -= amount;
                   else if (at <= end)
                       e.servicing += amount;
               }
               const std::string remainder = textOf(c, "P_REMAINDER");
               const std::string show = textOf(c, "P_ACTIVITIES_SHOW");
               auto digit = [](const std::string& flags, std::size_t n) {
                   return n < flags.size() && flags[n] == '1';
               };
               // The entries kept, and per service what their period had.
               std::vector<const Entry*> kept;
               std::map<double, std::array<bool, 3>> had;
               for (const auto& [guid, e] : entries) {
                   if (!e.exists) continue;
                   if (litres(e.opening) == 0 && e.in == 0 && e.out == 0 && e.servicing == 0)
                       continue;
                   const int state = e.closing() > 0 ? 0 : e.moved ? 2 : 1;
                   if (!digit(remainder, std::size_t(state))) continue;
                   kept.push_back(&e);
                   std::array<bool, 3>& h = had[e.service.toDouble()];
                   h[0] = h[0] || e.in != 0;
                   h[1] = h[1] || e.out != 0;
                   h[2] = h[2] || e.servicing != 0;
               }
               std::stable_sort(kept.begin(), kept.end(), [](const Entry* a, const Entry* b) {
                   if (a->name.toString() != b->name.toString())
                       return a->name.toString() < b->name.toString();
                   return a->date.toDateTime() < b->date.toDateTime();
               });
               using T = db::ColumnType;
               db::RowSet out({{"ID_SERVICE", T::Float},
                               {"SERVICE_NAME", T::Text, 40},
                               {"SERVICE_MEASUREMENT", T::Text, 10},
                               {"PRICE", T::Float},
                               {"AMOUNT", T::Float},
                               {"DATEOF", T::DateTime},
                               {"CURRENT_BALANCE", T::Float},
                               {"REST_STATE", T::Text, 32},
                               {"CREDITING_ON_POS", T::Text, 32},
                               {"CURRENT_REST", T::Float},
                               {"IN_REST", T::Float},
                               {"ACCOUNT_IN", T::Float},
                               {"ACCOUNT_OUT", T::Float},
                               {"SERVICING", T::Float},
                               {"OUT_REST", T::Float},
                               {"ACCOUNT_OUT_SYSDATE", T::Float}});
               for (const Entry* e : kept) {
                   const std::array<bool, 3>& h = had[e->service.toDouble()];
                   if ((digit(show, 0) && !h[0]) || (digit(show, 1) && !h[1]) ||
                       (digit(show, 2) && !h[2]))
                       continue;
                   const double current = litres(e->current);
                   out.append({e->service, e->name, e->unit, e->price, e->amount, e->date,
                               V(core::roundMoney(current * e->price.toDouble())),
                               V(std::string(current > 0 ? "Действует" : "Использован")),
                               V(e->crediting), V(current), V(litres(e->opening)), V(litres(e->in)),
                               V(litres(e->out)), V(litres(e->servicing)), V(e->closing()),
                               V(litres(e->outAfter))});
               }
               c.resultCursor(std::move(out));
           }});
    // GET_SUM_REST_ON_CARDS(P_CLIENT_ID, P_WHO, P_SRV_ID, P_SCHEMA) -> RESULT: what the purses of
    // service P_SRV_ID under scheme P_SCHEMA hold on the client's cards (CARD_PURSE.BALANCE
    // summed; 0 with none). P_WHO is the client's kind as GET_WHO gives it: 2 a firm (WHO 1), 3 a
    // private person (WHO 0).
    r.add({"BALANCEPACK",
           "GET_SUM_REST_ON_CARDS",
           {in("P_CLIENT_ID", kFloat), in("P_WHO", kFloat), in("P_SRV_ID", kFloat),
            in("P_SCHEMA", kFloat)},
           kFloat,
           [](db::CallContext& c) {
               const V sum = c.session().scalar(
                   "SELECT SUM(P.BALANCE) FROM CARD_PURSE P JOIN CARD K ON K.ID = P.ID_KARTY\n"
                   " WHERE K.ID_CLIENT = :C AND K.WHO = :W AND P.ID_PURSE = :S AND P.ID_SCHEME = "
                   ":SC",
                   {{"C", requireInt(c, "P_CLIENT_ID")},
                    {"W", std::int64_t(requireInt(c, "P_WHO") == 3 ? 0 : 1)},
                    {"S", requireInt(c, "P_SRV_ID")},
                    {"SC", requireInt(c, "P_SCHEMA")}});
               c.result(V(num(sum)));
           }});
}

void registerReleaseForm(db::RoutineRegistry& r) {
    // TURNOVER_FOR_BLU_BLANK(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, IS_ROUND, out RESULT):
    // the client's sales dated within the period, a row each, by part (IS_FOREIGN_EMITENT 0 the
    // network's own points of sale, 1 other networks': 1 - POS_EMITENT_OWN), service, date and
    // transaction: SERVICE_TYPE_ID (the service's type, null for none), SERVICE_ID,
    // SERVICE_NAME, SNAME (the accounting name), SERVICE_UNIT (the short unit), SERVICE_VAT (the
    // transaction's rate, else the service's), AMOUNT, PRICE (after the discount), DISCOUNT,
    // VAT_SUMPRICE (the sum paid, VAT included), AFTER_SUMPRICE (the same without its VAT, the
    // VAT of each transaction to the kopeck), IS_PHYSIC (1 for a private person, WHO 0, else
    // 0). IS_ROUND is accepted and changes nothing: the report rounds.
    r.add(
        {"BALANCEPACK",
         "TURNOVER_FOR_BLU_BLANK",
         {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
          in("PDATEOFEND", kDate), in("IS_ROUND", kFloat), out("RESULT", kCursor)},
         {},
         [](db::CallContext& c) {
             db::RowSet rows = c.session().fetch(
                 "SELECT 1 - T.POS_EMITENT_OWN AS IS_FOREIGN_EMITENT, S.SERVICE_TYPE_ID,\n"
                 "       T.ID_SERVICE AS SERVICE_ID, S.NAME AS SERVICE_NAME, S.SNAME,\n"
                 "       S.SMLMEASUREMENT AS SERVICE_UNIT, COALESCE(T.NDS, S.NDS) AS SERVICE_VAT,\n"
                 "       T.AMOUNT, COALESCE(T.AFTER_PRICE, 0) AS PRICE, T.DISCONT AS DISCOUNT,\n"
                 "       T.AFTER_SUMPRICE AS VAT_SUMPRICE, T.AFTER_SUMPRICE AS AFTER_SUMPRICE,\n"
                 "       CASE WHEN T.WHO = 0 THEN 1 ELSE 0 END AS IS_PHYSIC\n"
                 "  FROM TRN T JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                 " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF >= :S AND T.DATEOF <= :E\n"
                 " ORDER BY 1 - T.POS_EMITENT_OWN, T.ID_SERVICE, T.DATEOF, T.ID",
                 {{"C", requireInt(c, "PID_CLIENT")},
                  {"W", requireInt(c, "PWHO")},
                  {"S", c.in("PDATEOFSTART")},
                  {"E", c.in("PDATEOFEND")}});
             const int rate = rows.columnIndex("SERVICE_VAT");
             const int paid = rows.columnIndex("VAT_SUMPRICE");
             const int net = rows.columnIndex("AFTER_SUMPRICE");
             for (db::Row& row : rows.rows()) {
                 const double sum = num(row[std::size_t(paid)]);
                 const double vat = num(row[std::size_t(rate)]);
                 const double tax = core::roundMoney(sum * vat / (100.0 + vat));
                 row[std::size_t(paid)] = V(sum);
                 row[std::size_t(net)] = V(core::roundMoney(sum - tax));
                 for (const char* figure : {"AMOUNT", "PRICE", "DISCOUNT", "SERVICE_VAT"}) {
                     V& v = row[std::size_t(rows.columnIndex(figure))];
                     v = V(num(v));
                 }
             }
             c.resultCursor(std::move(rows));
         }});
    // PARAM_PACK.INF_OF_EMPLOYEE -> cursor of one row on the employee of the session's user:
    // JOB_TITLE (the post), LAST_NAME (the surname of the staff card, else the employee's name)
    // and INITIALS ("И.О." of the staff card's first name and patronymic, empty without them).
    // No row for a user without an employee.
    r.add({"PARAM_PACK", "INF_OF_EMPLOYEE", {}, kCursor, [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::RowSet found = s.fetch(
                   "SELECT E.POST, COALESCE(D.FAMILIYA, E.F_I_O) AS LAST_NAME, D.IMYA, "
                   "D.OTCHESTVO\n"
                   "  FROM SYSUSER U JOIN EMPLOYEE E ON E.ID_CHELOVEKA = U.ID_CHELOVEKA\n"
                   "  LEFT JOIN EMPLOYEE_CARD D ON D.ID_CHELOVEKA = E.ID_CHELOVEKA\n"
                   " WHERE U.ID = :U",
                   {{"U", currentUserId(s)}});
               db::RowSet out({{"JOB_TITLE", db::ColumnType::Text, 100},
                               {"INITIALS", db::ColumnType::Text, 10},
                               {"LAST_NAME", db::ColumnType::Text, 100}});
               if (!found.empty()) {
                   std::string initials;
                   for (const char* part : {"IMYA", "OTCHESTVO"}) {
                       const std::string name = found.value(0, part).toString();
                       if (name.empty()) continue;
                       // The first letter, whole in UTF-8.
                       std::size_t n = 1;
                       while (n < name.size() && (name[n] & 0xC0) == 0x80) ++n;
                       initials += name.substr(0, n) + ".";
                   }
                   out.append({V(found.value(0, "POST").toString()), V(initials),
                               V(found.value(0, "LAST_NAME").toString())});
               }
               c.resultCursor(std::move(out));
           }});
}

}  // namespace

void registerClientbookActivityRoutines(db::RoutineRegistry& r) {
    registerTransactionOfService(r);
    registerFixedPriceActivities(r);
    registerReleaseForm(r);
}

}  // namespace schema::packages
