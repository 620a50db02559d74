// The stand-in routines of the client reports' turnover by fixed-price contract (the contracts of
// version 88 with what was served under them) and turnover by card limit (the limits of the
// cards' purses against what the cards were served in the period).
//
// What they leave open, as the stand-in answers it:
// - a fixed-price sale (TRN.IS_FIXED_PRICE 1) counts for every contract of the client of its
//   service in force at its date (the stand-in keeps no link from a sale to its contract);
// - a purse's limit is the first of its day, week and month limits that is set (TYPE_LIMIT 0, 1,
//   2: "Суточный", "Недельный", "Месячный"), counted in money for the purse's LIMIT_KIND 0
//   (KIND_LIMIT 0 "Денежный": what the sales from the purse cost, whatever service they were)
//   and in the purse's own service otherwise (1 "Количественный": their quantity).

#include "schema/core/Routines.h"
#include "schema/packages/ClientbookCalls.h"
#include "schema/packages/Packages.h"

#include "db/RowSet.h"

#include "core/DateTime.h"
#include "core/Rounding.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace schema::packages {

namespace {

using V = core::Variant;

double numberOrZero(const V& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

// How many times a limit of `type` (0 day, 1 week, 2 month) runs in the window: its days, the
// weeks (Monday to Sunday) and the months it touches.
int periodsIn(int type, core::DateTime begin, core::DateTime end) {
    const std::int64_t first = begin.dayNumber(), last = end.dayNumber();
    if (last < first) return 0;
    if (type == 0) return int(last - first + 1);
    if (type == 1) {
        // Days since the Monday that opens the first day's week (dayOfWeek: 1 Sunday).
        const int intoWeek = (begin.dayOfWeek() + 5) % 7;
        return int((intoWeek + (last - first) + 7) / 7);
    }
    return (end.year() - begin.year()) * 12 + end.month() - begin.month() + 1;
}

void getTurnoverByContract(db::CallContext& c) {
    db::Binds b = clientPeriodBinds(c);
    b.push_back({"K", intOr(c, "PPREPAYMENT", 0)});
    const db::RowSet lines = c.session().fetch(
        "SELECT F.CONTRACT_GUID, F.NUM, F.DATE_BEGIN, F.DATE_END, F.PAYMENT, F.PAID,\n"
        "       L.ID_SERVICE, S.NAME AS SERVICE_NAME, L.PRICE, L.AMOUNT, L.ALARM_DAY,\n"
        "       L.ALARM_WEEK, L.ALARM_MONTH\n"
        "  FROM FP_CONTRACT F\n"
        "  JOIN FP_CONTRACT_SERVICE L ON L.CONTRACT_GUID = F.CONTRACT_GUID\n"
        "  JOIN SERVICE S ON S.ID = L.ID_SERVICE\n"
        " WHERE F.ID_CLIENT = :C AND F.WHO = :W AND F.DATE_BEGIN <= :E\n"
        "   AND (F.DATE_END IS NULL OR F.DATE_END >= :S) AND (:K = 0 OR F.PREPAYMENT = :K)\n"
        " ORDER BY F.DATE_BEGIN, F.NUM, F.CONTRACT_GUID, L.ID_SERVICE",
        b);
    const db::RowSet sales = c.session().fetch(
        "SELECT T.ID_SERVICE, T.DATEOF, T.AMOUNT, T.AFTER_SUMPRICE FROM TRN T\n"
        " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.IS_FIXED_PRICE = 1 AND T.DATEOF <= :E",
        {b[0], b[1], b[3]});
    const core::DateTime start = c.in("PDATEOFSTART").toDateTime();
    const bool withoutSales = intOr(c, "PWITHOUT_TRN", 0) == 1;
    // Per line: served since the contract began (quantity, sum), realised in the period.
    struct Figures {
        double served = 0, servedSum = 0, realised = 0, realisedSum = 0;
    };
    std::vector<Figures> figures(lines.size());
    std::map<std::string, double> contractSum;
    std::set<std::string> sold;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::string guid = lines.value(l, "CONTRACT_GUID").toString();
        contractSum[guid] += core::roundMoney(numberOrZero(lines.value(l, "PRICE")) *
                                              numberOrZero(lines.value(l, "AMOUNT")));
        const core::DateTime begin = lines.value(l, "DATE_BEGIN").toDateTime();
        const V end = lines.value(l, "DATE_END");
        for (std::size_t t = 0; t < sales.size(); ++t) {
            const core::DateTime at = sales.value(t, "DATEOF").toDateTime();
            if (sales.value(t, "ID_SERVICE").toInt64() != lines.value(l, "ID_SERVICE").toInt64() ||
                at < begin || (!end.isNull() && end.toDateTime() < at))
                continue;
            const double amount = numberOrZero(sales.value(t, "AMOUNT"));
            const double sum = numberOrZero(sales.value(t, "AFTER_SUMPRICE"));
            figures[l].served += amount;
            figures[l].servedSum += sum;
            if (at >= start) {
                figures[l].realised += amount;
                figures[l].realisedSum += sum;
                sold.insert(guid);
            }
        }
    }
    db::RowSet out(
        {{"CONTRACT_NUM"},    {"CONTRACT_GUID"},     {"CONTRACT_DATE_BEGIN"}, {"CONTRACT_DATE_END"},
         {"CONTRACT_SUM"},    {"CONTRACT_PAYMENT"},  {"PAYD_SUMM"},           {"ID_SERVICE"},
         {"SERVICE_NAME"},    {"OFP_PRICE"},         {"OFP_AMOUNT"},          {"OFP_SUMM"},
         {"OFP_SUMM_SERVED"}, {"OFP_AMOUNT_SERVED"}, {"OFP_SUMM_REST"},       {"OFP_AMOUNT_REST"},
         {"RLZ_AMOUNT"},      {"RLZ_SUMM"},          {"ALARM_DAY"},           {"ALARM_WEEK"},
         {"ALARM_MONTH"},     {"NOT_PAYMENT"}});
    for (std::size_t l = 0; l < lines.size(); ++l) {
        auto v = [&](const char* name) { return lines.value(l, name); };
        const std::string guid = v("CONTRACT_GUID").toString();
        if (!withoutSales && !sold.count(guid)) continue;
        const double amount = numberOrZero(v("AMOUNT"));
        const double sum = core::roundMoney(numberOrZero(v("PRICE")) * amount);
        const Figures& f = figures[l];
        out.append({v("NUM"),
                    v("CONTRACT_GUID"),
                    v("DATE_BEGIN"),
                    v("DATE_END"),
                    V(contractSum[guid]),
                    V(numberOrZero(v("PAYMENT"))),
                    V(numberOrZero(v("PAID"))),
                    V(numberOrZero(v("ID_SERVICE"))),
                    v("SERVICE_NAME"),
                    V(numberOrZero(v("PRICE"))),
                    V(amount),
                    V(sum),
                    V(core::roundMoney(f.servedSum)),
                    V(f.served),
                    V(core::roundMoney(sum - f.servedSum)),
                    V(amount - f.served),
                    V(f.realised),
                    V(core::roundMoney(f.realisedSum)),
                    V(numberOrZero(v("ALARM_DAY"))),
                    V(numberOrZero(v("ALARM_WEEK"))),
                    V(numberOrZero(v("ALARM_MONTH"))),
                    V(core::roundMoney(contractSum[guid] - numberOrZero(v("PAID"))))});
    }
    c.outCursor("P_DATASET", std::move(out));
}

void getTurnoverByLimit(db::CallContext& c) {
    db::Binds b = clientPeriodBinds(c);
    b.push_back({"U", intOr(c, "P_USE_EK_PURSES", 0)});
    const db::RowSet purses = c.session().fetch(
        "SELECT K.ID AS ID_KARTY, K.GRAFNUM, K.OWNER, P.ID_PURSE, P.ID_SCHEME, P.LIMIT_KIND,\n"
        "       P.DAY_LIMIT, P.WEEK_LIMIT, P.MONTH_LIMIT, S.NAME AS PURSE_NAME\n"
        "  FROM CARD K\n"
        "  JOIN CARD_PURSE P ON P.ID_KARTY = K.ID\n"
        "  JOIN SERVICE S ON S.ID = P.ID_PURSE\n"
        " WHERE K.ID_CLIENT = :C AND K.WHO = :W AND K.DATE_ISSUE <= :E\n"
        "   AND (K.DATE_WITHDRAW IS NULL OR K.DATE_WITHDRAW >= :S) AND (P.ID_PURSE = 1 OR :U = 1)\n"
        "   AND (P.DAY_LIMIT IS NOT NULL OR P.WEEK_LIMIT IS NOT NULL OR P.MONTH_LIMIT IS NOT "
        "NULL)\n"
        " ORDER BY K.GRAFNUM, P.LIMIT_KIND, P.ID_PURSE, P.ID_SCHEME",
        b);
    // The cards' sales and returns from their purses in the period, as signed as stored.
    const db::RowSet sales = c.session().fetch(
        "SELECT T.ID_KARTY, T.ID_CURRENCY, T.ID_SCHEME, T.ID_SERVICE, S.NAME AS SERVICE_NAME,\n"
        "       SUM(T.AMOUNT) AS AMOUNT, SUM(T.AFTER_SUMPRICE) AS SUMPRICE\n"
        "  FROM TRN T\n"
        "  JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
        "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
        " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF >= :S AND T.DATEOF <= :E\n"
        "   AND O.KIND IN ('SALE', 'RETURN_ACC', 'RETURN_CARD')\n"
        " GROUP BY T.ID_KARTY, T.ID_CURRENCY, T.ID_SCHEME, T.ID_SERVICE, S.NAME\n"
        " ORDER BY T.ID_KARTY, T.ID_CURRENCY, T.ID_SCHEME, T.ID_SERVICE",
        {b[0], b[1], b[2], b[3]});
    const core::DateTime begin = c.in("PDATEOFSTART").toDateTime();
    const core::DateTime end = c.in("PDATEOFEND").toDateTime();
    static const char* const kinds[] = {"Денежный", "Количественный"};
    static const char* const types[] = {"Суточный", "Недельный", "Месячный"};
    static const char* const limitColumns[] = {"DAY_LIMIT", "WEEK_LIMIT", "MONTH_LIMIT"};
    db::RowSet out({{"CARD_NUMBER"},
                    {"CARD_HOLDER"},
                    {"KIND_LIMIT"},
                    {"KIND_LIMIT_STR"},
                    {"TYPE_LIMIT"},
                    {"TYPE_LIMIT_STR"},
                    {"SERVICE_ID"},
                    {"SERVICE_NAME"},
                    {"LIMIT"},
                    {"LIMIT_SUM"},
                    {"REALIZED"},
                    {"LIMIT_REST"}});
    for (std::size_t p = 0; p < purses.size(); ++p) {
        auto v = [&](const char* name) { return purses.value(p, name); };
        int type = 0;
        while (v(limitColumns[type]).isNull()) ++type;
        const double limit = numberOrZero(v(limitColumns[type]));
        const double limitSum = limit * periodsIn(type, begin, end);
        const bool money = v("LIMIT_KIND").toInt64() == 0;
        const std::int64_t purse = v("ID_PURSE").toInt64();
        auto line = [&](const V& service, const V& name, double realised) {
            out.append({V(numberOrZero(v("GRAFNUM"))), v("OWNER"), V(std::int64_t(money ? 0 : 1)),
                        V(std::string(kinds[money ? 0 : 1])), V(double(type)),
                        V(std::string(types[type])), service, name, V(limit), V(limitSum),
                        V(realised), V(limitSum - realised)});
        };
        bool any = false;
        for (std::size_t t = 0; t < sales.size(); ++t) {
            if (sales.value(t, "ID_KARTY").toInt64() != v("ID_KARTY").toInt64() ||
                sales.value(t, "ID_CURRENCY").toInt64() != purse ||
                sales.value(t, "ID_SCHEME").toInt64() != v("ID_SCHEME").toInt64())
                continue;
            // A limit in money: a line per service sold from the purse.
            if (money) {
                line(V(1.0), sales.value(t, "SERVICE_NAME"),
                     core::roundMoney(numberOrZero(sales.value(t, "SUMPRICE"))));
                any = true;
            } else if (sales.value(t, "ID_SERVICE").toInt64() == purse) {
                line(V(double(purse)), v("PURSE_NAME"), numberOrZero(sales.value(t, "AMOUNT")));
                any = true;
            }
        }
        if (!any) line(V(money ? 1.0 : double(purse)), v("PURSE_NAME"), 0.0);
    }
    c.outCursor("P_DATASET", std::move(out));
}

}  // namespace

void registerClientbookLimitRoutines(db::RoutineRegistry& r) {
    // GET_TURNOVER_BY_CONTRACT(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, PPREPAYMENT,
    // PWITHOUT_TRN, out P_DATASET): the client's fixed-price contracts (FP_CONTRACT) in force at
    // some moment of the period, of the kind PPREPAYMENT (1 without prepayment, 2 partly, 3 fully
    // prepaid; 0 every kind), only those with a sale in the period unless PWITHOUT_TRN is 1; a row
    // per contract and service, by the contract's beginning, number and service: CONTRACT_NUM,
    // CONTRACT_GUID, CONTRACT_DATE_BEGIN, CONTRACT_DATE_END, on every row of a contract its
    // CONTRACT_SUM (its lines' price × quantity, to the kopeck), CONTRACT_PAYMENT (the
    // prepayment asked), PAYD_SUMM (PAID) and NOT_PAYMENT (the sum less PAID); per service
    // ID_SERVICE, SERVICE_NAME, OFP_PRICE, OFP_AMOUNT, OFP_SUMM (price × quantity), served since
    // the contract began up to the period's end OFP_AMOUNT_SERVED and OFP_SUMM_SERVED (the
    // sales' sums), what is left OFP_AMOUNT_REST and OFP_SUMM_REST, realised in the period
    // RLZ_AMOUNT and RLZ_SUMM, and the line's ALARM_DAY, ALARM_WEEK, ALARM_MONTH.
    std::vector<db::ParamDef> contract = clientPeriodParams();
    contract.push_back(in("PPREPAYMENT", kFloat));
    contract.push_back(in("PWITHOUT_TRN", kFloat));
    contract.push_back(out("P_DATASET", kCursor));
    r.add({"BALANCEPACK", "GET_TURNOVER_BY_CONTRACT", contract, {}, getTurnoverByContract});
    // GET_TURNOVER_BY_LIMIT(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_USE_EK_PURSES, out
    // P_DATASET): the limits of the purses of the client's cards issued by the period's end and
    // not withdrawn before its start, the money purse's (1) always, the other purses' only with
    // P_USE_EK_PURSES 1; by card number, kind and purse. CARD_NUMBER, CARD_HOLDER (the card's
    // OWNER), KIND_LIMIT and KIND_LIMIT_STR (0 "Денежный" for the purse's LIMIT_KIND 0, else 1
    // "Количественный"), TYPE_LIMIT and TYPE_LIMIT_STR (above), LIMIT (the limit), LIMIT_SUM (the
    // limit times the days, the weeks from Monday or the months the period touches), REALIZED
    // (the card's sales and returns from the purse and its scheme dated in the period, signed as
    // stored: their sum in money for kind 0, their quantity of the purse's service for kind 1)
    // and LIMIT_REST (LIMIT_SUM less REALIZED). A limit of kind 0 gives a row per service sold
    // from the purse (by service id, SERVICE_ID 1: its figures are money, SERVICE_NAME the
    // service sold, REALIZED and LIMIT_REST that service's); one without a sale, and a limit of
    // kind 1, one row of the purse's own service.
    std::vector<db::ParamDef> limit = clientPeriodParams();
    limit.push_back(in("P_USE_EK_PURSES", kFloat));
    limit.push_back(out("P_DATASET", kCursor));
    r.add({"BALANCEPACK", "GET_TURNOVER_BY_LIMIT", limit, {}, getTurnoverByLimit});
}

}  // namespace schema::packages
