// The client reports' account routines: a client's account movements of a period as lines and as
// sums per service. The lines are those the balance core counts (schema/engine/Balance.h): a
// postponed top-up is in no balance and in no line; an informational line (MARK -2) changes no
// sum; a correction (IS_CORRECTION 1) counts only when asked for.

#include "schema/core/Routines.h"
#include "schema/engine/Balance.h"
#include "schema/packages/Packages.h"

#include "db/RowSet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

namespace schema::packages {
namespace {

// The text of a movement: the moves between the account and the cards apart, else by MARK.
constexpr const char* kOperation =
    "CASE WHEN M.IS_PURSE_CHANGE = 1 AND M.MARK = -1 THEN 'Перевод на карты'\n"
    "     WHEN M.IS_PURSE_CHANGE = 1 AND M.MARK = 1 THEN 'Возврат с карт'\n"
    "     WHEN M.MARK = 1 THEN 'Пополнение'\n"
    "     WHEN M.MARK = -1 THEN 'Списание'\n"
    "     WHEN M.MARK = 0 THEN 'Компенсация'\n"
    "     ELSE 'Информация' END";
// Money in roubles, every other service in its own unit.
constexpr const char* kValue = "CASE WHEN M.ID_SERVICE = 1 THEN M.SUMPRICE ELSE M.AMOUNT END";

db::Binds clientPeriodBindsNamed(db::CallContext& c, const char* id, const char* who,
                                 const char* start, const char* end) {
    return {
        {"C", requireInt(c, id)}, {"W", requireInt(c, who)}, {"S", c.in(start)}, {"E", c.in(end)}};
}

std::string accountMoves(bool corrections) {
    return std::string(
               "  FROM ACCOUNT_MOVE M\n"
               "  JOIN SERVICE S ON S.ID = M.ID_SERVICE\n"
               " WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.DATEOF >= :S AND M.DATEOF <= :E\n"
               "   AND M.IS_POSTPONED = 0\n") +
           (corrections ? "" : "   AND M.IS_CORRECTION = 0\n");
}

// The top-ups and write-offs of the client's account within the period that the account
// turnovers-2 read: P_POSTPONED -1 only the postponed top-ups, 0 none of them, 1 (or null) with
// them; P_CORRECT, P_PURSE and P_RETURNACC 0 leave out the corrections, the moves between the
// account and the cards and the returns to the account.
std::string turnover2Moves(db::CallContext& c) {
    std::string where =
        "  FROM ACCOUNT_MOVE M\n"
        "  LEFT JOIN EMPLOYEE E ON E.ID_CHELOVEKA = M.ID_EMPLOYEE\n"
        " WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.DATEOF >= :S AND M.DATEOF <= :E\n"
        "   AND M.MARK IN (1, -1)\n";
    const std::int64_t postponed = intOr(c, "P_POSTPONED", 1);
    if (postponed == -1) where += "   AND M.IS_POSTPONED = 1\n";
    if (postponed == 0) where += "   AND M.IS_POSTPONED = 0\n";
    if (intOr(c, "P_CORRECT", 1) == 0) where += "   AND M.IS_CORRECTION = 0\n";
    if (intOr(c, "P_PURSE", 1) == 0) where += "   AND M.IS_PURSE_CHANGE = 0\n";
    if (intOr(c, "P_RETURNACC", 0) == 0) where += "   AND M.IS_RETURN = 0\n";
    return where;
}

std::vector<db::ParamDef> turnover2Params(std::initializer_list<const char*> flags) {
    std::vector<db::ParamDef> p = {in("PID_CLIENT", kFloat), in("PWHO", kFloat),
                                   in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate)};
    for (const char* f : flags) p.push_back(in(f, kInt));
    p.push_back(out("RESULT", kCursor));
    return p;
}

void getBalanceOfAccount(db::CallContext& c) {
    db::Session& s = c.session();
    const std::int64_t id = requireInt(c, "PID_CLIENT");
    const std::int64_t who = requireInt(c, "PWHO");
    const bool hideZero = intOr(c, "P_ISNULLREMAINS", 0) == 1;
    const core::DateTime now = sessionClock(s);
    const db::RowSet accounts = s.fetch(
        "SELECT A.ID_SERVICE, S.NAME, A.OVERDRAFT, COALESCE(A.THRESHOLD_1, CL.THRESHOLD_1) AS T1,\n"
        "       COALESCE(A.THRESHOLD_2, CL.THRESHOLD_2) AS T2, CL.CONTACT_FACE, CL.PHONE, CL.FAX,\n"
        "       (SELECT SUM(T.AMOUNT) FROM TEMP_CREDIT T WHERE T.ID_CLIENT = A.ID_CLIENT\n"
        "           AND T.WHO = A.WHO AND T.DATE_FROM <= :NOW AND T.DATE_TO >= :NOW) AS CREDIT\n"
        "  FROM ACCOUNT A\n"
        "  JOIN CLIENT CL ON CL.ID = A.ID_CLIENT AND CL.WHO = A.WHO\n"
        "  JOIN SERVICE S ON S.ID = A.ID_SERVICE\n"
        " WHERE A.ID_CLIENT = :C AND A.WHO = :W\n"
        "   AND EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = :SID\n"
        "          AND L.TYPE_ID = 'BLNC_ACC_SECOND' AND L.ID = A.ID_SERVICE)\n"
        " ORDER BY A.ID_SERVICE, A.ID_ACCOUNT",
        {{"C", id}, {"W", who}, {"NOW", now}, {"SID", currentSessionId(s)}});
    db::RowSet out({{"SERVICE_NAME"},
                    {"BALANCE_ACCOUNT"},
                    {"OVERDRAFT"},
                    {"SIZE_OVERDRAFT"},
                    {"DL_INFORM_BARRIER"},
                    {"DL_ALARM_BARRIER"},
                    {"WL_INFORM_BARRIER"},
                    {"WL_ALARM_BARRIER"},
                    {"ML_INFORM_BARRIER"},
                    {"ML_ALARM_BARRIER"},
                    {"SIGNAL_STATUS"},
                    {"TEMP_CREDIT"},
                    {"ID_SERVICE"},
                    {"CONTACT_FIO"},
                    {"PHONE"},
                    {"FAX"}});
    for (std::size_t r = 0; r < accounts.size(); ++r) {
        auto v = [&](const char* name) { return accounts.value(r, name); };
        const std::int64_t service = v("ID_SERVICE").toInt64();
        const double balance =
            engine::clientBalance(s, id, int(who), service, now, now).accountClosing();
        if (hideZero && balance == 0) continue;
        const core::Variant t1 = v("T1"), t2 = v("T2");
        const std::int64_t status = !t2.isNull() && balance < t2.toDouble()   ? 1
                                    : !t1.isNull() && balance < t1.toDouble() ? 2
                                                                              : 0;
        const double overdraft = v("OVERDRAFT").isNull() ? 0.0 : v("OVERDRAFT").toDouble();
        const core::Variant credit = service == 1 ? v("CREDIT") : core::Variant();
        out.append({v("NAME"), core::Variant(balance), core::Variant(overdraft),
                    core::Variant(overdraft == 0 ? std::string()
                                                 : core::FormatFloat("0.00", overdraft,
                                                                     core::FormatSettings::ruRU())),
                    t1, t2, core::Variant(), core::Variant(), core::Variant(), core::Variant(),
                    core::Variant(status), credit, core::Variant(service), v("CONTACT_FACE"),
                    v("PHONE"), v("FAX")});
    }
    c.resultCursor(std::move(out));
}

}  // namespace

void registerClientbookAccountRoutines(db::RoutineRegistry& r) {
    // CARD_BALANCE_PACK.CHARGE_CARDS(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_CORR_ACCOUNT,
    // P_DISCARDING_ACCOUNT, P_CORR_CARD, P_DISCARDING_CARD, P_RETURN_POSTPONED_ADD) -> per
    // service with a movement of the period (by id): ID_CURRENCY, NAME_CURRENCY, INC_ACCOUNT (the
    // account's top-ups; less its write-offs with P_DISCARDING_ACCOUNT; corrections only with
    // P_CORR_ACCOUNT), POSTPONED_ADD_FORM (postponed top-ups made), INC_CARD_OC (moved onto the
    // cards; less moved back with P_DISCARDING_CARD; corrections only with P_CORR_CARD),
    // POSTPONED_ADD_REAL (the cards' postponed operations realised, state 2, starting in the
    // period; less those returned, state 3, with P_RETURN_POSTPONED_ADD), TERMINAL_ADD_CARD
    // (purse top-ups at terminals, operation 11). Roubles for money, the unit otherwise.
    r.add({"CARD_BALANCE_PACK",
           "CHARGE_CARDS",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("P_CORR_ACCOUNT", kFloat),
            in("P_DISCARDING_ACCOUNT", kFloat), in("P_CORR_CARD", kFloat),
            in("P_DISCARDING_CARD", kFloat), in("P_RETURN_POSTPONED_ADD", kFloat)},
           kCursor,
           [](db::CallContext& c) {
               auto on = [&c](const char* name) { return intOr(c, name, 0) == 1; };
               const std::string v = kValue;
               auto corr = [](bool with) {
                   return with ? std::string() : std::string(" AND M.IS_CORRECTION = 0");
               };
               const std::string account =
                   "SUM(CASE WHEN M.IS_PURSE_CHANGE = 0 AND M.IS_POSTPONED = 0" +
                   corr(on("P_CORR_ACCOUNT")) + " THEN CASE WHEN M.MARK = 1 THEN " + v +
                   (on("P_DISCARDING_ACCOUNT") ? " WHEN M.MARK = -1 THEN -" + v : "") +
                   " ELSE 0 END ELSE 0 END)";
               const std::string form =
                   "SUM(CASE WHEN M.IS_POSTPONED = 1 AND M.MARK = 1 THEN " + v + " ELSE 0 END)";
               const std::string cards =
                   "SUM(CASE WHEN M.IS_PURSE_CHANGE = 1" + corr(on("P_CORR_CARD")) +
                   " THEN CASE WHEN M.MARK = -1 THEN " + v +
                   (on("P_DISCARDING_CARD") ? " WHEN M.MARK = 1 THEN -" + v : "") +
                   " ELSE 0 END ELSE 0 END)";
               const std::string realised =
                   "(SELECT COALESCE(SUM(CASE WHEN P.STATE = 2 THEN P.AMOUNT " +
                   std::string(on("P_RETURN_POSTPONED_ADD") ? "WHEN P.STATE = 3 THEN -P.AMOUNT "
                                                            : "") +
                   "ELSE 0 END), 0) FROM POSTPONED_OP P JOIN CARD K ON K.ID = P.ID_KARTY\n"
                   "     WHERE K.ID_CLIENT = :C AND K.WHO = :W AND P.ID_PURSE = X.ID\n"
                   "       AND P.DATE_FROM >= :S AND P.DATE_FROM <= :E)";
               const std::string terminal =
                   "(SELECT COALESCE(SUM(CASE WHEN T.ID_CURRENCY = 1 THEN T.AFTER_SUMPRICE ELSE "
                   "T.AMOUNT END), 0) FROM TRN T\n"
                   "     WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.ID_CURRENCY = X.ID\n"
                   "       AND T.ID_OPERATION = 11 AND T.DATEOF >= :S AND T.DATEOF <= :E)";
               c.resultCursor(c.session().fetch(
                   "SELECT X.ID AS ID_CURRENCY, X.NAME AS NAME_CURRENCY,\n"
                   "       CAST(X.INC_ACCOUNT AS FLOAT) AS INC_ACCOUNT,\n"
                   "       CAST(X.FORM AS FLOAT) AS POSTPONED_ADD_FORM,\n"
                   "       CAST(X.CARDS AS FLOAT) AS INC_CARD_OC,\n"
                   "       CAST(" +
                       realised + " AS FLOAT) AS POSTPONED_ADD_REAL,\n       CAST(" + terminal +
                       " AS FLOAT) AS TERMINAL_ADD_CARD\n"
                       "  FROM (SELECT S.ID, S.NAME, " +
                       account + " AS INC_ACCOUNT,\n               " + form + " AS FORM, " + cards +
                       " AS CARDS\n"
                       "          FROM ACCOUNT_MOVE M JOIN SERVICE S ON S.ID = M.ID_SERVICE\n"
                       "         WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.DATEOF >= :S\n"
                       "           AND M.DATEOF <= :E AND M.MARK <> -2\n"
                       "         GROUP BY S.ID, S.NAME) X\n"
                       " ORDER BY X.ID",
                   clientPeriodBindsNamed(c, "PID_CLIENT", "PWHO", "PDATEOFSTART", "PDATEOFEND")));
           }});
    // GET_ACC_CLN_TRNOVER_2(P_ID_CLIENT, P_WHO, P_DATE_OF_START, P_DATE_OF_END, P_WITH_CORR) ->
    // the account's movements of the period (informational ones and postponed top-ups left out,
    // corrections only with P_WITH_CORR 1) by date: DATE_OF, SERVICE (the movement's text),
    // CURRENCY (the account's service), SUMMA_PLUS (a top-up, compensation or return from the
    // cards), SUMMA_MINUS (a write-off or a move onto the cards, unsigned), ID_USLUGI.
    r.add({"BALANCEPACK",
           "GET_ACC_CLN_TRNOVER_2",
           {in("P_ID_CLIENT", kFloat), in("P_WHO", kFloat), in("P_DATE_OF_START", kDate),
            in("P_DATE_OF_END", kDate), in("P_WITH_CORR", kFloat)},
           kCursor,
           [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT M.DATEOF AS DATE_OF, " + std::string(kOperation) +
                       " AS SERVICE, S.NAME AS CURRENCY,\n"
                       "       CAST(CASE WHEN M.MARK IN (0, 1) THEN " +
                       kValue +
                       " ELSE 0 END AS FLOAT) AS SUMMA_PLUS,\n"
                       "       CAST(CASE WHEN M.MARK = -1 THEN " +
                       kValue +
                       " ELSE 0 END AS FLOAT) AS SUMMA_MINUS, M.ID_SERVICE AS ID_USLUGI\n" +
                       accountMoves(intOr(c, "P_WITH_CORR", 0) == 1) +
                       "   AND M.MARK <> -2\n ORDER BY M.DATEOF, M.ID",
                   clientPeriodBindsNamed(c, "P_ID_CLIENT", "P_WHO", "P_DATE_OF_START",
                                          "P_DATE_OF_END")));
           }});
    // GET_BALANCE_FP(PID_CLIENT, PWHO, P_DATE_OF, out P_DATASET): the client's fixed-price
    // records (FIXED_PRICE_ENTRY of version 42) dated up to P_DATE_OF, by date and record:
    // LINK_GUID, SERVICE_ID, SERVICE_NAME, DATE_RECORD, PRICE, AMOUNT, SUMMA, REALIZ,
    // REALIZ_SUMM, DATE_TRN, TYPE_RECORD (1 an entry bought, 2 a part of it moved into the entry
    // of the type-1 record that follows).
    r.add(
        {"BALANCEPACK",
         "GET_BALANCE_FP",
         {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("P_DATE_OF", kDate),
          out("P_DATASET", kCursor)},
         {},
         [](db::CallContext& c) {
             c.outCursor(
                 "P_DATASET",
                 c.session().fetch(
                     "SELECT F.LINK_GUID, F.ID_SERVICE AS SERVICE_ID, S.NAME AS SERVICE_NAME,\n"
                     "       F.DATE_RECORD, CAST(F.PRICE AS FLOAT) AS PRICE,\n"
                     "       CAST(F.AMOUNT AS FLOAT) AS AMOUNT, CAST(F.SUMMA AS FLOAT) AS SUMMA,\n"
                     "       CAST(F.REALIZ AS FLOAT) AS REALIZ,\n"
                     "       CAST(F.REALIZ_SUMM AS FLOAT) AS REALIZ_SUMM, F.DATE_TRN, "
                     "F.TYPE_RECORD\n"
                     "  FROM FIXED_PRICE_ENTRY F\n"
                     "  JOIN SERVICE S ON S.ID = F.ID_SERVICE\n"
                     " WHERE F.ID_CLIENT = :C AND F.WHO = :W AND F.DATE_RECORD <= :D\n"
                     " ORDER BY F.DATE_RECORD, F.ID",
                     {{"C", requireInt(c, "PID_CLIENT")},
                      {"W", requireInt(c, "PWHO")},
                      {"D", c.in("P_DATE_OF")}}));
         }});
    // GET_NO_REALIZE_ACCOUNT_REST(P_CLIENT_ID, P_WHO, P_BEGIN_DATE, P_END_DATE, out
    // P_RESULT_SET): per service of the client's accounts (by id) its balance as the balance
    // core counts it: SERVICE_ID, SERVICE_UNIT, SERVICE_NAME, AMOUNT_ON_BEGIN (the opening),
    // AMOUNT_WRITTEN_ON (the top-ups of the period), AMOUNT_SELLING (its sales).
    r.add({"BALANCEPACK",
           "GET_NO_REALIZE_ACCOUNT_REST",
           {in("P_CLIENT_ID", kFloat), in("P_WHO", kInt), in("P_BEGIN_DATE", kDate),
            in("P_END_DATE", kDate), out("P_RESULT_SET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "P_CLIENT_ID");
               const std::int64_t who = requireInt(c, "P_WHO");
               const db::RowSet services = s.fetch(
                   "SELECT DISTINCT S.ID, S.MEASUREMENT, S.NAME FROM ACCOUNT A\n"
                   "  JOIN SERVICE S ON S.ID = A.ID_SERVICE\n"
                   " WHERE A.ID_CLIENT = :C AND A.WHO = :W ORDER BY S.ID",
                   {{"C", id}, {"W", who}});
               db::RowSet out({{"SERVICE_ID", db::ColumnType::Float},
                               {"SERVICE_UNIT", db::ColumnType::Text, 10},
                               {"SERVICE_NAME", db::ColumnType::Text, 40},
                               {"AMOUNT_ON_BEGIN", db::ColumnType::Float},
                               {"AMOUNT_WRITTEN_ON", db::ColumnType::Float},
                               {"AMOUNT_SELLING", db::ColumnType::Float}});
               for (std::size_t i = 0; i < services.size(); ++i) {
                   const std::int64_t service = services.value(i, "ID").toInt64();
                   const engine::ClientBalance b = engine::clientBalance(
                       s, id, int(who), service, c.in("P_BEGIN_DATE").toDateTime(),
                       c.in("P_END_DATE").toDateTime());
                   out.append({core::Variant(double(service)), services.value(i, "MEASUREMENT"),
                               services.value(i, "NAME"), core::Variant(b.opening()),
                               core::Variant(b.topUps), core::Variant(b.sales())});
               }
               c.outCursor("P_RESULT_SET", std::move(out));
           }});
    // GET_CARD_IN_OUT_BALANCE(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, out DATASET): per card
    // of the client and purse of the card (CARD_PURSE), by printed number and purse: CARD_NUMBER,
    // CARD_OWNER, SERVICE_ID, SERVICE_NAME, IN_BALANCE and OUT_BALANCE (what the account moved
    // onto the card's purse, ACCOUNT_MOVE with IS_PURSE_CHANGE 1 and the card's ID_KARTY, MARK -1
    // onto it and 1 back, less the card's purse sales, operations 3 and 24, before the period and
    // up to its end), SERVED_C (the value of the card's transactions of the period in that
    // purse). Values in roubles for money, in the purse's unit otherwise.
    r.add({"BALANCEPACK",
           "GET_CARD_IN_OUT_BALANCE",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const std::string trnValue =
                   "CASE WHEN T.ID_CURRENCY = 1 THEN T.AFTER_SUMPRICE ELSE T.AMOUNT END";
               auto balance = [&](const char* until) {
                   return "COALESCE((SELECT SUM(CASE WHEN M.MARK = -1 THEN 1 ELSE -1 END * " +
                          std::string(kValue) +
                          ") FROM ACCOUNT_MOVE M WHERE M.ID_KARTY = K.ID AND M.ID_SERVICE = "
                          "CP.ID_PURSE AND M.IS_PURSE_CHANGE = 1 AND M.MARK IN (1, -1) AND "
                          "M.DATEOF " +
                          until + "), 0)\n - COALESCE((SELECT SUM(" + trnValue +
                          ") FROM TRN T WHERE T.ID_KARTY = K.ID AND T.ID_CURRENCY = CP.ID_PURSE "
                          "AND T.ID_OPERATION IN (3, 24) AND T.DATEOF " +
                          until + "), 0)";
               };
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       "SELECT CAST(K.GRAFNUM AS VARCHAR(40)) AS CARD_NUMBER, K.OWNER AS "
                       "CARD_OWNER,\n"
                       "       CP.ID_PURSE AS SERVICE_ID, S.NAME AS SERVICE_NAME,\n"
                       "       CAST(" +
                           balance("< :S") + " AS FLOAT) AS IN_BALANCE,\n       CAST(" +
                           balance("<= :E") +
                           " AS FLOAT) AS OUT_BALANCE,\n"
                           "       CAST(COALESCE((SELECT SUM(" +
                           trnValue +
                           ") FROM TRN T WHERE T.ID_KARTY = K.ID AND T.ID_CURRENCY = CP.ID_PURSE "
                           "AND T.DATEOF >= :S AND T.DATEOF <= :E), 0) AS FLOAT) AS SERVED_C\n"
                           "  FROM CARD K\n"
                           "  JOIN CARD_PURSE CP ON CP.ID_KARTY = K.ID\n"
                           "  JOIN SERVICE S ON S.ID = CP.ID_PURSE\n"
                           " WHERE K.ID_CLIENT = :C AND K.WHO = :W\n"
                           " ORDER BY K.GRAFNUM, CP.ID_PURSE",
                       clientPeriodBindsNamed(c, "PID_CLIENT", "PWHO", "PDATEOFSTART",
                                              "PDATEOFEND")));
           }});
    // GET_ACC_CLN_BLNS_2(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_POSTPONED, P_CORRECT,
    // P_PURSE, P_RETURNACC, out RESULT): the account's top-ups (MARK 1) and write-offs (MARK -1)
    // chosen as turnover2Moves says, by date: MARK, ID_SERVICE, AMOUNT (unsigned; roubles for
    // money, the service's unit otherwise), PRICE (the movement's price, else its sum over its
    // quantity), DATE_OF, EMPLOYE (who made it), OPERATION (its text).
    r.add({"BALANCEPACK",
           "GET_ACC_CLN_BLNS_2",
           turnover2Params({"P_POSTPONED", "P_CORRECT", "P_PURSE", "P_RETURNACC"}),
           {},
           [](db::CallContext& c) {
               c.outCursor("RESULT",
                           c.session().fetch(
                               "SELECT M.MARK, M.ID_SERVICE, CAST(" + std::string(kValue) +
                                   " AS FLOAT) AS AMOUNT,\n"
                                   "       CAST(COALESCE(M.PRICE, CASE WHEN M.AMOUNT <> 0 THEN "
                                   "M.SUMPRICE / M.AMOUNT END) AS FLOAT) AS PRICE,\n"
                                   "       M.DATEOF AS DATE_OF, E.F_I_O AS EMPLOYE, " +
                                   kOperation + " AS OPERATION\n" + turnover2Moves(c) +
                                   " ORDER BY M.DATEOF, M.ID",
                               clientPeriodBindsNamed(c, "PID_CLIENT", "PWHO", "PDATEOFSTART",
                                                      "PDATEOFEND")));
           }});
    // GET_ACC_CLN_SUM_BLNS_2(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_REFILL, P_DISCRD,
    // P_POSTPONED, P_CORRECT, P_PURSE, P_RETURNACC, out RESULT): per service of those movements,
    // by service id: ID_SERVICE, AMOUNT (the top-ups when P_REFILL is 1 less the write-offs when
    // P_DISCRD is 1; roubles for money, the service's unit otherwise), SUMPRICE (the same in
    // roubles).
    r.add({"BALANCEPACK",
           "GET_ACC_CLN_SUM_BLNS_2",
           turnover2Params(
               {"P_REFILL", "P_DISCRD", "P_POSTPONED", "P_CORRECT", "P_PURSE", "P_RETURNACC"}),
           {},
           [](db::CallContext& c) {
               const std::string sign = std::string("CASE WHEN M.MARK = 1 THEN ") +
                                        (intOr(c, "P_REFILL", 0) == 1 ? "1" : "0") + " ELSE " +
                                        (intOr(c, "P_DISCRD", 0) == 1 ? "-1" : "0") + " END";
               c.outCursor("RESULT", c.session().fetch(
                                         "SELECT M.ID_SERVICE, CAST(SUM(" + sign + " * " + kValue +
                                             ") AS FLOAT) AS AMOUNT,\n"
                                             "       CAST(SUM(" +
                                             sign + " * M.SUMPRICE) AS FLOAT) AS SUMPRICE\n" +
                                             turnover2Moves(c) +
                                             " GROUP BY M.ID_SERVICE ORDER BY M.ID_SERVICE",
                                         clientPeriodBindsNamed(c, "PID_CLIENT", "PWHO",
                                                                "PDATEOFSTART", "PDATEOFEND")));
           }});
    // GET_CLIENT_EMITENT_POS_BALANCE(P_ID_CLIENT, P_WHO, P_NEED_EMIT, P_TOTALS_ONLY,
    // PDATEOFSTART, PDATEOFEND, out DATASET): the client's transactions of the period by the
    // point of sale's issuer (with P_NEED_EMIT 1 only the issuers of the session list
    // REP_CL_EMIT_POS_BLC), point of sale and date: EMITENT_NUM, EMITENT_NAME, POS_NAME, DATEOF,
    // SERVICE_NAME, OPERATION_NAME, AMOUNT, PRICE (after the discount), SUMPRICE (after it). With
    // P_TOTALS_ONLY 1 one row per issuer, point of sale and service with the summed AMOUNT and
    // SUMPRICE, DATEOF, OPERATION_NAME and PRICE null.
    r.add(
        {"BALANCEPACK",
         "GET_CLIENT_EMITENT_POS_BALANCE",
         {in("P_ID_CLIENT", kFloat), in("P_WHO", kFloat), in("P_NEED_EMIT", kFloat),
          in("P_TOTALS_ONLY", kFloat), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
          out("DATASET", kCursor)},
         {},
         [](db::CallContext& c) {
             db::Session& s = c.session();
             const bool totals = intOr(c, "P_TOTALS_ONLY", 0) == 1;
             const std::string issuers =
                 intOr(c, "P_NEED_EMIT", 0) == 1
                     ? "   AND EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = :SID\n"
                       "                AND L.TYPE_ID = 'REP_CL_EMIT_POS_BLC'"
                       " AND L.ID = T.ID_EMITENT)\n"
                     : "";
             const std::string from =
                 "  FROM TRN T\n"
                 "  JOIN ISSUER E ON E.ID = T.ID_EMITENT\n"
                 "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                 "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
                 "  LEFT JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL\n"
                 "                 AND P.ID_POS = T.ID_POS\n"
                 " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF BETWEEN :D1 AND :D2\n" +
                 issuers;
             const std::string sql =
                 totals ? "SELECT T.ID_EMITENT AS EMITENT_NUM, E.NAME AS EMITENT_NAME,\n"
                          "       P.NAME AS POS_NAME, CAST(NULL AS TIMESTAMP) AS DATEOF,\n"
                          "       S.NAME AS SERVICE_NAME, CAST(NULL AS VARCHAR(40)) AS "
                          "OPERATION_NAME,\n"
                          "       CAST(SUM(T.AMOUNT) AS FLOAT) AS AMOUNT,\n"
                          "       CAST(NULL AS FLOAT) AS PRICE,\n"
                          "       CAST(SUM(T.AFTER_SUMPRICE) AS FLOAT) AS SUMPRICE\n" +
                              from +
                              " GROUP BY T.ID_EMITENT, E.NAME, P.NAME, T.ID_SERVICE, S.NAME\n"
                              " ORDER BY T.ID_EMITENT, P.NAME, T.ID_SERVICE"
                        : "SELECT T.ID_EMITENT AS EMITENT_NUM, E.NAME AS EMITENT_NAME,\n"
                          "       P.NAME AS POS_NAME, T.DATEOF, S.NAME AS SERVICE_NAME,\n"
                          "       O.SHORT_NAME AS OPERATION_NAME, CAST(T.AMOUNT AS FLOAT) AS "
                          "AMOUNT,\n"
                          "       CAST(T.AFTER_PRICE AS FLOAT) AS PRICE,\n"
                          "       CAST(T.AFTER_SUMPRICE AS FLOAT) AS SUMPRICE\n" +
                              from + " ORDER BY T.ID_EMITENT, P.NAME, T.DATEOF, T.ID";
             db::Binds b{{"C", requireInt(c, "P_ID_CLIENT")},
                         {"W", requireInt(c, "P_WHO")},
                         {"D1", c.in("PDATEOFSTART")},
                         {"D2", c.in("PDATEOFEND")}};
             if (!issuers.empty()) b.emplace_back("SID", currentSessionId(s));
             c.outCursor("DATASET", s.fetch(sql, b));
         }});
    // GET_BALANCE_OF_ACCOUNT(PID_CLIENT, PWHO, P_ISNULLREMAINS, P_SHOW_CONTACT_INFO) -> the
    // client's accounts of the services in the session list BLNC_ACC_SECOND now (the session's
    // clock), by service: SERVICE_NAME, BALANCE_ACCOUNT (the balance core's account closing),
    // OVERDRAFT and SIZE_OVERDRAFT (as text, empty without one), the thresholds as the day
    // limit's (DL_INFORM_BARRIER the information threshold THRESHOLD_1, DL_ALARM_BARRIER the
    // signal one THRESHOLD_2, the account's own or else the client's; the stand-in keeps no
    // week or month thresholds: WL_ and ML_ null), SIGNAL_STATUS (1 below the signal threshold,
    // else 2 below the information one, else 0), TEMP_CREDIT (money's temporary credits running
    // now), ID_SERVICE, CONTACT_FIO, PHONE, FAX. With P_ISNULLREMAINS 1 an account at 0 is left
    // out; P_SHOW_CONTACT_INFO changes nothing (the contact is always given).
    r.add({"CARD_BALANCE_PACK",
           "GET_BALANCE_OF_ACCOUNT",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("P_ISNULLREMAINS", kFloat),
            in("P_SHOW_CONTACT_INFO", kFloat)},
           kCursor,
           getBalanceOfAccount});
    // PL_INFO(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_GET_PAYMENT_NAME,
    // P_WITH_ACCOUNT_CORRECT) -> the client's account movements dated within the period, by
    // service, then time: MARK, ID_CURRENCY (the service), CURRENCY (its name), SUMPRICE
    // (unsigned: roubles for money, the unit otherwise), DATEOF, OPERATION ("Пополнение",
    // "Списание", "Компенсация", "Информация" for MARK 1, -1, 0, -2; "Перевод на карты" and
    // "Возврат с карт" for the moves between the account and the cards; with
    // P_GET_PAYMENT_NAME 1 the account change reason's text where the line names one), PL_INF
    // (the line's comments, else the number of its payment).
    r.add(
        {"CARD_BALANCE_PACK",
         "PL_INFO",
         {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
          in("PDATEOFEND", kDate), in("P_GET_PAYMENT_NAME", kFloat),
          in("P_WITH_ACCOUNT_CORRECT", kFloat)},
         kCursor,
         [](db::CallContext& c) {
             const bool reasons = intOr(c, "P_GET_PAYMENT_NAME", 0) == 1;
             const std::string operation =
                 reasons ? "COALESCE(R.TEXT, " + std::string(kOperation) + ")" : kOperation;
             c.resultCursor(c.session().fetch(
                 "SELECT M.MARK, M.ID_SERVICE AS ID_CURRENCY, S.NAME AS CURRENCY,\n"
                 "       " +
                     std::string(kValue) + " AS SUMPRICE, M.DATEOF,\n       " + operation +
                     " AS OPERATION,\n"
                     "       COALESCE(M.COMMENTS, P.NUM) AS PL_INF\n"
                     "  FROM ACCOUNT_MOVE M\n"
                     "  JOIN SERVICE S ON S.ID = M.ID_SERVICE\n"
                     "  LEFT JOIN PAYMENT P ON P.ID = M.ID_PAYMENT\n"
                     "  LEFT JOIN CODE_TEXT R ON R.DOMAIN = 'ACCOUNT_CHANGE_REASON' AND R.CODE "
                     "= M.ID_REASON\n"
                     " WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.DATEOF >= :S AND M.DATEOF "
                     "<= :E\n"
                     "   AND M.IS_POSTPONED = 0\n" +
                     (intOr(c, "P_WITH_ACCOUNT_CORRECT", 0) == 1 ? ""
                                                                 : "   AND M.IS_CORRECTION = 0\n") +
                     " ORDER BY M.ID_SERVICE, M.DATEOF, M.ID",
                 clientPeriodBindsNamed(c, "PID_CLIENT", "PWHO", "PDATEOFSTART", "PDATEOFEND")));
         }});
    // AMOUNT_CLIENT_BALANCE_3(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND) -> the client's
    // account movements dated within the period in time order, every service mixed, corrections
    // included, informational lines left out: ID_CURRENCY, CURRENCY, OPERATION (as PL_INFO's),
    // DATEOF, SUMPRICE signed (a write-off or a move onto the cards below 0).
    r.add({"BALANCEPACK",
           "AMOUNT_CLIENT_BALANCE_3",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate)},
           kCursor,
           [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT M.ID_SERVICE AS ID_CURRENCY, S.NAME AS CURRENCY,\n       " +
                       std::string(kOperation) + " AS OPERATION, M.DATEOF,\n" +
                       "       CASE WHEN M.MARK = -1 THEN -1 ELSE 1 END * " + kValue +
                       " AS SUMPRICE\n" + accountMoves(true) +
                       "   AND M.MARK <> -2\n"
                       " ORDER BY M.DATEOF, M.ID",
                   clientPeriodBindsNamed(c, "PID_CLIENT", "PWHO", "PDATEOFSTART", "PDATEOFEND")));
           }});
    // GET_ACC_CLN_BLNS_4(P_ID_CLIENT, P_WHO, P_DATE_OF_START, P_DATE_OF_END, P_WITH_CORR) -> per
    // service with a movement of the client's account within the period (by service id):
    // ID_SERVICE, SERVICE (its name), SUMMA_PLUS (top-ups, compensations and returns from the
    // cards) and SUMMA_MINUS (write-offs and moves onto the cards, unsigned); corrections only
    // with P_WITH_CORR 1.
    r.add({"BALANCEPACK",
           "GET_ACC_CLN_BLNS_4",
           {in("P_ID_CLIENT", kFloat), in("P_WHO", kFloat), in("P_DATE_OF_START", kDate),
            in("P_DATE_OF_END", kDate), in("P_WITH_CORR", kFloat)},
           kCursor,
           [](db::CallContext& c) {
               c.resultCursor(
                   c.session().fetch("SELECT M.ID_SERVICE, S.NAME AS SERVICE,\n"
                                     "       SUM(CASE WHEN M.MARK IN (0, 1) THEN " +
                                         std::string(kValue) +
                                         " ELSE 0 END) AS SUMMA_PLUS,\n"
                                         "       SUM(CASE WHEN M.MARK = -1 THEN " +
                                         kValue + " ELSE 0 END) AS SUMMA_MINUS\n" +
                                         accountMoves(intOr(c, "P_WITH_CORR", 0) == 1) +
                                         "   AND M.MARK <> -2\n"
                                         " GROUP BY M.ID_SERVICE, S.NAME ORDER BY M.ID_SERVICE",
                                     clientPeriodBindsNamed(c, "P_ID_CLIENT", "P_WHO",
                                                            "P_DATE_OF_START", "P_DATE_OF_END")));
           }});
}

}  // namespace schema::packages
