// The client record lists' and tariffs' routines (BALANCEPACK): the postponed account
// operations, the transaction count, the register of payment documents and the clients' prices
// of services. What each returns is written beside it.
//
// Postponed account operations are the account movements (ACCOUNT_MOVE) whose operation is one
// of 50 to 62: 50 to 59 postponed top-ups, 60 to 62 postponed write-offs; 50 and 60 formed, 51
// and 61 returned, 52 and 62 realised, 53 to 59 the top-ups' other steps (sent, checked ...).

#include "schema/core/Routines.h"
#include "schema/packages/ClientbookCalls.h"
#include "schema/packages/Packages.h"

#include "db/RowSet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

namespace schema::packages {
namespace {

// A session list of ids holds the value.
std::string recordInSessionList(const char* type, const char* value) {
    return std::string(
               "EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = :SID AND "
               "L.TYPE_ID = '") +
           type + "' AND L.ID = " + value + ")";
}

std::string recordDateText(const core::Variant& v, const char* format) {
    if (v.isNull()) return {};
    return core::FormatDateTime(format, v.toDateTime(), core::FormatSettings::ruRU());
}

// GET_CLIENT_OIL: the OIL records of the client's cards, narrowed by state and deadline.
void getClientOil(db::CallContext& c) {
    db::Session& s = c.session();
    const db::RowSet rows = s.fetch(
        "SELECT K.GRAFNUM, K.OWNER, O.ID_SERVICE, S.NAME AS NAME_SERVICE, O.DAY_LIMIT, "
        "O.TYPE_LIMIT,\n"
        "       O.DATE_OIL, O.LIMIT_OIL, O.STATE, O.DATE_FROM, O.DATE_TO, O.DATE_EXEC\n"
        "  FROM CARD_OIL O\n"
        "  JOIN CARD K ON K.ID = O.ID_KARTY\n"
        "  JOIN SERVICE S ON S.ID = O.ID_SERVICE\n"
        " WHERE K.ID_CLIENT = :C AND K.WHO = :W AND O.DATE_OIL >= :S AND O.DATE_OIL <= :E\n"
        " ORDER BY K.GRAFNUM, O.DATE_OIL, O.ID",
        clientPeriodBinds(c));
    static const char* const states[] = {"Сформирован", "Отправлен", "Реализован", "Удален"};
    static const char* const kinds[] = {"Суточный", "Недельный", "Месячный"};
    const bool shown[] = {intOr(c, "P_GENERATED", 1) == 1, intOr(c, "P_SEND", 1) == 1,
                          intOr(c, "P_REALIZED", 1) == 1, intOr(c, "P_RETURNED", 1) == 1};
    const std::int64_t deadline = intOr(c, "P_END_DEADLINE", 0);
    const core::DateTime now = sessionClock(s);
    db::RowSet out({{"GR_NOMER"},
                    {"OWNER"},
                    {"ID_SERVICE"},
                    {"NAME_SERVICE"},
                    {"DAY_LIMIT"},
                    {"TYPE_LIMIT"},
                    {"DATE_OIL"},
                    {"LIMIT_OIL"},
                    {"STATE_NAME"},
                    {"BEGIN_PERIOD"},
                    {"END_PERIOD"},
                    {"OPERATION_DATE"}});
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::int64_t state = rows.value(r, "STATE").toInt64();
        if (state < 0 || state > 3 || !shown[state]) continue;
        const bool overdue =
            (state == 0 || state == 1) && rows.value(r, "DATE_TO").toDateTime() < now;
        if ((deadline == 1 && overdue) || (deadline == 2 && !overdue)) continue;
        const std::int64_t kind = rows.value(r, "TYPE_LIMIT").toInt64();
        out.append(
            {rows.value(r, "GRAFNUM"), rows.value(r, "OWNER"), rows.value(r, "ID_SERVICE"),
             rows.value(r, "NAME_SERVICE"), rows.value(r, "DAY_LIMIT"),
             core::Variant(std::string(kind >= 0 && kind <= 2 ? kinds[kind] : "")),
             core::Variant(recordDateText(rows.value(r, "DATE_OIL"), "dd.mm.yyyy hh:nn")),
             rows.value(r, "LIMIT_OIL"), core::Variant(std::string(states[state])),
             core::Variant(recordDateText(rows.value(r, "DATE_FROM"), "dd.mm.yyyy")),
             core::Variant(recordDateText(rows.value(r, "DATE_TO"), "dd.mm.yyyy")),
             core::Variant(recordDateText(rows.value(r, "DATE_EXEC"), "dd.mm.yyyy hh:nn:ss"))});
    }
    c.resultCursor(std::move(out));
}

}  // namespace

void registerClientbookRecordRoutines(db::RoutineRegistry& r) {
    // GET_CLIENT_OI(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_TYPE_OI) -> the client's
    // postponed account operations (operations 50 to 62) dated within the period, by kind,
    // service, time: SERVICE_ID, SERVICE_NAME, DATE_OF, CARD_NUMBER (the printed number of the
    // card the movement names, empty without one), AMOUNT (roubles for money, the unit
    // otherwise, unsigned), OPERATION_ID, OPERATION_NAME (the operation's short name), TYPEOI
    // (0 top-ups 50-59, 1 write-offs 60-62). P_TYPE_OI 0 only the top-ups, 1 only the
    // write-offs, any other value both.
    std::vector<db::ParamDef> oi = clientPeriodParams();
    oi.push_back(in("P_TYPE_OI", kInt));
    r.add({"BALANCEPACK", "GET_CLIENT_OI", oi, kCursor, [](db::CallContext& c) {
               const std::int64_t kind = intOr(c, "P_TYPE_OI", 2);
               const char* only = kind == 0   ? "   AND M.ID_OPERATION < 60\n"
                                  : kind == 1 ? "   AND M.ID_OPERATION >= 60\n"
                                              : "";
               c.resultCursor(c.session().fetch(
                   std::string(
                       "SELECT M.ID_SERVICE AS SERVICE_ID, S.NAME AS SERVICE_NAME, M.DATEOF AS "
                       "DATE_OF,\n"
                       "       COALESCE(CAST(K.GRAFNUM AS VARCHAR(40)), '') AS CARD_NUMBER,\n"
                       "       CASE WHEN M.ID_SERVICE = 1 THEN M.SUMPRICE ELSE M.AMOUNT END AS "
                       "AMOUNT,\n"
                       "       M.ID_OPERATION AS OPERATION_ID, O.SHORT_NAME AS OPERATION_NAME,\n"
                       "       CASE WHEN M.ID_OPERATION >= 60 THEN 1 ELSE 0 END AS TYPEOI\n"
                       "  FROM ACCOUNT_MOVE M\n"
                       "  JOIN SERVICE S ON S.ID = M.ID_SERVICE\n"
                       "  LEFT JOIN OPERATION O ON O.ID = M.ID_OPERATION\n"
                       "  LEFT JOIN CARD K ON K.ID = M.ID_KARTY\n"
                       " WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.DATEOF >= :S AND M.DATEOF "
                       "<= :E\n"
                       "   AND M.ID_OPERATION BETWEEN 50 AND 62\n") +
                       only + " ORDER BY TYPEOI, M.ID_SERVICE, M.DATEOF, M.ID",
                   clientPeriodBinds(c)));
           }});
    // GET_CLIENT_TRNCOUNT(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, out DATASET): one row,
    // TRN_COUNT, the client's transactions dated within the period; only those whose operation
    // is in the session list REP_AMOUNT_TRN_TYPE2 when that list holds any (empty: every one).
    std::vector<db::ParamDef> count = clientPeriodParams();
    count.push_back(out("DATASET", kCursor));
    r.add({"BALANCEPACK", "GET_CLIENT_TRNCOUNT", count, {}, [](db::CallContext& c) {
               db::Binds b = clientPeriodBinds(c);
               b.push_back({"SID", currentSessionId(c.session())});
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       "SELECT COUNT(*) AS TRN_COUNT FROM TRN T\n"
                       " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF >= :S AND T.DATEOF "
                       "<= :E\n"
                       "   AND (NOT EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = :SID "
                       "AND L.TYPE_ID = 'REP_AMOUNT_TRN_TYPE2')\n"
                       "        OR " +
                           recordInSessionList("REP_AMOUNT_TRN_TYPE2", "T.ID_OPERATION") + ")",
                       b));
           }});
    // PAY_SHEET(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND) -> the client's payment documents:
    // its money movements of the account (not postponed) dated within the period whose account
    // change reason is in the session list ACC_CNG_RSN_FIRST or ACC_CNG_RSN_SECOND, by time:
    // SUMPRICE_FIRST (the sum, below 0 for a write-off, when the reason is in the first list,
    // else 0), SUMPRICE_SECOND (the same for the second), PAY_DESC (the movement's comments,
    // else its payment's number, else the reason's text), DATE_OF (the day, midnight).
    r.add({"BALANCEPACK", "PAY_SHEET", clientPeriodParams(), kCursor, [](db::CallContext& c) {
               db::Binds b = clientPeriodBinds(c);
               b.push_back({"SID", currentSessionId(c.session())});
               const std::string sum = "CASE WHEN M.MARK = -1 THEN -M.SUMPRICE ELSE M.SUMPRICE END";
               db::RowSet rows = c.session().fetch(
                   "SELECT CASE WHEN " + recordInSessionList("ACC_CNG_RSN_FIRST", "M.ID_REASON") +
                       " THEN " + sum + " ELSE 0 END AS SUMPRICE_FIRST,\n       CASE WHEN " +
                       recordInSessionList("ACC_CNG_RSN_SECOND", "M.ID_REASON") + " THEN " + sum +
                       " ELSE 0 END AS SUMPRICE_SECOND,\n"
                       "       COALESCE(M.COMMENTS, P.NUM, R.TEXT) AS PAY_DESC, M.DATEOF AS "
                       "DATE_OF\n"
                       "  FROM ACCOUNT_MOVE M\n"
                       "  LEFT JOIN PAYMENT P ON P.ID = M.ID_PAYMENT\n"
                       "  LEFT JOIN CODE_TEXT R ON R.DOMAIN = 'ACCOUNT_CHANGE_REASON' AND R.CODE "
                       "= M.ID_REASON\n"
                       " WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.DATEOF >= :S AND M.DATEOF "
                       "<= :E\n"
                       "   AND M.ID_SERVICE = 1 AND M.IS_POSTPONED = 0 AND M.ID_REASON IS NOT "
                       "NULL\n"
                       "   AND (" +
                       recordInSessionList("ACC_CNG_RSN_FIRST", "M.ID_REASON") + " OR " +
                       recordInSessionList("ACC_CNG_RSN_SECOND", "M.ID_REASON") +
                       ")\n"
                       " ORDER BY M.DATEOF, M.ID",
                   b);
               const std::size_t day = std::size_t(rows.columnIndex("DATE_OF"));
               for (std::size_t i = 0; i < rows.size(); ++i) {
                   core::Variant& v = rows.row(i)[day];
                   if (v.isNull()) continue;
                   const core::DateTime moment = v.toDateTime();
                   v = core::Variant(
                       core::DateTime::fromDate(moment.year(), moment.month(), moment.day()));
               }
               c.resultCursor(std::move(rows));
           }});
    // GET_TARIFF_OF_CLIENT(P_CLIENT_ID, P_WHO, P_DATE) -> the client's price of each service
    // in force at P_DATE (its CLIENT_TARIFF line with the latest DATE_FROM up to that moment),
    // by service id: SERVICE (the service's name), PRICE, SERVICE_ID; nothing for a service
    // priced only later.
    r.add({"BALANCEPACK",
           "GET_TARIFF_OF_CLIENT",
           {in("P_CLIENT_ID", kFloat), in("P_WHO", kInt), in("P_DATE", kDate)},
           kCursor,
           [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT S.NAME AS SERVICE, T.PRICE, T.ID_SERVICE AS SERVICE_ID\n"
                   "  FROM CLIENT_TARIFF T JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                   " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATE_FROM <= :D\n"
                   "   AND NOT EXISTS (SELECT 1 FROM CLIENT_TARIFF N WHERE N.ID_CLIENT = "
                   "T.ID_CLIENT\n"
                   "          AND N.WHO = T.WHO AND N.ID_SERVICE = T.ID_SERVICE AND N.DATE_FROM "
                   "<= :D\n"
                   "          AND (N.DATE_FROM > T.DATE_FROM OR (N.DATE_FROM = T.DATE_FROM AND "
                   "N.ID > T.ID)))\n"
                   " ORDER BY T.ID_SERVICE",
                   {{"C", requireInt(c, "P_CLIENT_ID")},
                    {"W", requireInt(c, "P_WHO")},
                    {"D", c.in("P_DATE")}}));
           }});
    // GET_HIST_CLIENT_TARIF(P_CLIENT_ID, P_WHO, PDATEOFSTART, PDATEOFEND, P_SHOWENTERTRF) -> the
    // client's prices set within the period, by service id and date: SERVICE (the service's
    // name), DATEOF (from when), PRICE; with P_SHOWENTERTRF 1 each service's price in force at
    // the period's start (set before it) comes first, with its own date.
    r.add(
        {"BALANCEPACK",
         "GET_HIST_CLIENT_TARIF",
         {in("P_CLIENT_ID", kFloat), in("P_WHO", kInt), in("PDATEOFSTART", kDate),
          in("PDATEOFEND", kDate), in("P_SHOWENTERTRF", kFloat)},
         kCursor,
         [](db::CallContext& c) {
             const bool entering = intOr(c, "P_SHOWENTERTRF", 0) == 1;
             c.resultCursor(c.session().fetch(
                 std::string("SELECT S.NAME AS SERVICE, T.DATE_FROM AS DATEOF, T.PRICE\n"
                             "  FROM CLIENT_TARIFF T JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                             " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATE_FROM <= :E\n"
                             "   AND (T.DATE_FROM >= :S") +
                     (entering ? " OR NOT EXISTS (SELECT 1 FROM CLIENT_TARIFF N WHERE N.ID_CLIENT "
                                 "= T.ID_CLIENT\n"
                                 "          AND N.WHO = T.WHO AND N.ID_SERVICE = T.ID_SERVICE AND "
                                 "N.DATE_FROM < :S\n"
                                 "          AND (N.DATE_FROM > T.DATE_FROM OR (N.DATE_FROM = "
                                 "T.DATE_FROM AND N.ID > T.ID)))"
                               : "") +
                     ")\n ORDER BY T.ID_SERVICE, T.DATE_FROM, T.ID",
                 {{"C", requireInt(c, "P_CLIENT_ID")},
                  {"W", requireInt(c, "P_WHO")},
                  {"S", c.in("PDATEOFSTART")},
                  {"E", c.in("PDATEOFEND")}}));
         }});
    // CARD_BALANCE_PACK.GET_CLIENT_OIL(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_GENERATED,
    // P_SEND, P_REALIZED, P_RETURNED, P_END_DEADLINE) -> the OIL records (CARD_OIL of version
    // 45) of the client's cards made within the period, by printed number and time made,
    // narrowed by the state flags (1 shows, 0 hides; null shows: states 0 "Сформирован", 1
    // "Отправлен", 2 "Реализован", 3 "Удален"); P_END_DEADLINE 1 only those not overdue, 2 only
    // the overdue ones, 0 all, where overdue is a generated or sent record whose DATE_TO is
    // before the session's clock. Columns: GR_NOMER, OWNER (the card's holder), ID_SERVICE,
    // NAME_SERVICE, DAY_LIMIT, TYPE_LIMIT ("Суточный", "Недельный", "Месячный" for 0, 1, 2),
    // DATE_OIL ("dd.mm.yyyy hh:nn"), LIMIT_OIL, STATE_NAME, BEGIN_PERIOD and END_PERIOD
    // ("dd.mm.yyyy"), OPERATION_DATE (when carried out, "dd.mm.yyyy hh:nn:ss", empty before).
    std::vector<db::ParamDef> oil = clientPeriodParams();
    for (const char* flag : {"P_GENERATED", "P_SEND", "P_REALIZED", "P_RETURNED", "P_END_DEADLINE"})
        oil.push_back(in(flag, kInt));
    r.add({"CARD_BALANCE_PACK", "GET_CLIENT_OIL", oil, kCursor, getClientOil});
    // ACCEPTANCE_REPORT(PID_CLIENT, PWHO, out P_DATASET): the client's cards held now (issued,
    // not withdrawn), by printed number: ROWNUM (1, 2, ...), GR_NOMER (the printed number);
    // nothing for a client without one.
    r.add({"BALANCEPACK",
           "ACCEPTANCE_REPORT",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const db::RowSet cards = c.session().fetch(
                   "SELECT CAST(K.GRAFNUM AS VARCHAR(20)) AS GR_NOMER FROM CARD K\n"
                   " WHERE K.ID_CLIENT = :C AND K.WHO = :W AND K.DATE_ISSUE IS NOT NULL\n"
                   "   AND K.DATE_WITHDRAW IS NULL ORDER BY K.GRAFNUM",
                   {{"C", requireInt(c, "PID_CLIENT")}, {"W", requireInt(c, "PWHO")}});
               db::RowSet out({{"ROWNUM"}, {"GR_NOMER"}});
               for (std::size_t r = 0; r < cards.size(); ++r)
                   out.append({core::Variant(double(r + 1)), cards.value(r, "GR_NOMER")});
               c.outCursor("P_DATASET", std::move(out));
           }});
    // GET_BIG_TRN_CLN(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_AMOUNT, P_CONTACT_FACE, out
    // P_PHONE, out P_DATASET): the client's transactions dated within the period of at least
    // P_AMOUNT of their service (of the services of the session list REP_AMOUNT_SRV_LIST when it
    // holds any), by time: DATE_OF, CARD_NUM (the printed number), SERVICE_ID, SERVICE_NAME,
    // AMOUNT. P_PHONE is the issuer's phone (the setting EMT_FIRM_PHONE), where the contact
    // person P_CONTACT_FACE (an employee, -1 none) is reached.
    std::vector<db::ParamDef> big = clientPeriodParams();
    big.push_back(in("P_AMOUNT", kFloat));
    big.push_back(in("P_CONTACT_FACE", kFloat));
    big.push_back(out("P_PHONE"));
    big.push_back(out("P_DATASET", kCursor));
    r.add({"BALANCEPACK", "GET_BIG_TRN_CLN", big, {}, [](db::CallContext& c) {
               db::Binds b = clientPeriodBinds(c);
               b.push_back({"A", c.in("P_AMOUNT")});
               b.push_back({"SID", currentSessionId(c.session())});
               c.outCursor(
                   "P_DATASET",
                   c.session().fetch(
                       "SELECT T.DATEOF AS DATE_OF, CAST(K.GRAFNUM AS VARCHAR(20)) AS CARD_NUM,\n"
                       "       T.ID_SERVICE AS SERVICE_ID, S.NAME AS SERVICE_NAME, T.AMOUNT\n"
                       "  FROM TRN T JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                       "  LEFT JOIN CARD K ON K.ID = T.ID_KARTY\n"
                       " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF >= :S AND T.DATEOF "
                       "<= :E\n"
                       "   AND T.AMOUNT >= :A\n"
                       "   AND (NOT EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = :SID "
                       "AND L.TYPE_ID = 'REP_AMOUNT_SRV_LIST')\n"
                       "        OR " +
                           recordInSessionList("REP_AMOUNT_SRV_LIST", "T.ID_SERVICE") +
                           ")\n"
                           " ORDER BY T.DATEOF, T.ID",
                       b));
               c.out("P_PHONE",
                     c.session().scalar("SELECT VALUE FROM PARAM WHERE NAME = 'EMT_FIRM_PHONE'"));
           }});
}

}  // namespace schema::packages
