// The client reports' routines of fixed service columns (CARD_BALANCE_PACK.GET_CLIENT_PRICE,
// GET_CLIENT_PRICE_TOTAL, BALANCEPACK.GET_CLIENT_TRN_ACCOUNT). Service n of a row is the n-th
// active service in the order of PARAM_PACK.GET_ACTIVE_SERVICES (by id); services past the
// tenth have no place. What each returns is written beside it.

#include "schema/core/Routines.h"
#include "schema/packages/ClientbookCalls.h"
#include "schema/packages/Packages.h"

#include "db/RowSet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

#include <cstdio>
#include <map>
#include <set>

namespace schema::packages {
namespace {

constexpr int kPlaces = 10;

// The place (1 .. 10) of each of the first ten active services.
std::map<std::int64_t, int> servicePlaces(db::Session& s) {
    const db::RowSet rows = s.fetch("SELECT ID FROM SERVICE WHERE RACTIVE = 1 ORDER BY ID");
    std::map<std::int64_t, int> places;
    for (std::size_t r = 0; r < rows.size() && r < std::size_t(kPlaces); ++r)
        places[rows.value(r, "ID").toInt64()] = int(r) + 1;
    return places;
}

std::string dayText(const core::DateTime& d) {
    return core::FormatDateTime("dd.mm.yyyy", d, core::FormatSettings::ruRU());
}

// The client's sales of the period summed by service and client's price, with their first and
// last day.
struct PriceLine {
    double amount = 0, sum = 0;
    core::DateTime first, last;
};

std::vector<db::Column> priceColumns(const char* lead, bool periods) {
    std::vector<db::Column> columns{{lead}, {"NUM_STR"}};
    for (const char* name : {"PRICE_", "AMOUNT_", "SUMPRICE_"})
        for (int n = 1; n <= kPlaces; ++n) columns.push_back({name + std::to_string(n)});
    if (periods)
        for (int n = 1; n <= kPlaces; ++n) columns.push_back({"PERIOD_" + std::to_string(n)});
    return columns;
}

// A sale without a client's price (a fixed-price purse's, whose price the purse holds) counts
// at the price 0: its quantity and sum stand in a line of their own, ahead of the priced ones.
db::RowSet sales(db::CallContext& c) {
    return c.session().fetch(
        "SELECT T.DATEOF, T.ID_SERVICE, COALESCE(T.AFTER_PRICE, 0) AS PRICE, T.AMOUNT, "
        "T.AFTER_SUMPRICE AS SUMPRICE\n"
        "  FROM TRN T WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF >= :S AND T.DATEOF <= :E\n"
        " ORDER BY T.DATEOF, T.ID",
        clientPeriodBinds(c));
}

// GET_CLIENT_PRICE: per day, line j holds each service's j-th price of the day (ascending).
void getClientPrice(db::CallContext& c) {
    const std::map<std::int64_t, int> places = servicePlaces(c.session());
    const db::RowSet rows = sales(c);
    // day -> place -> price -> figures
    std::map<std::string, std::map<int, std::map<double, PriceLine>>> days;
    std::vector<std::string> order;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto place = places.find(rows.value(r, "ID_SERVICE").toInt64());
        if (place == places.end()) continue;
        const std::string day = dayText(rows.value(r, "DATEOF").toDateTime());
        if (!days.count(day)) order.push_back(day);
        PriceLine& l = days[day][place->second][rows.value(r, "PRICE").toDouble()];
        l.amount += rows.value(r, "AMOUNT").toDouble();
        l.sum += rows.value(r, "SUMPRICE").toDouble();
    }
    db::RowSet out(priceColumns("DATE_OF", false));
    for (const std::string& day : order) {
        const auto& byPlace = days[day];
        std::size_t lines = 0;
        for (const auto& [place, prices] : byPlace) lines = std::max(lines, prices.size());
        for (std::size_t j = 0; j < lines; ++j) {
            db::Row row(out.columns().size(), core::Variant(0.0));
            row[0] = core::Variant(day);
            row[1] = core::Variant(std::int64_t(j + 1));
            for (const auto& [place, prices] : byPlace) {
                if (j >= prices.size()) continue;
                const auto it = std::next(prices.begin(), std::ptrdiff_t(j));
                row[std::size_t(1 + place)] = core::Variant(it->first);
                row[std::size_t(1 + kPlaces + place)] = core::Variant(it->second.amount);
                row[std::size_t(1 + 2 * kPlaces + place)] = core::Variant(it->second.sum);
            }
            out.append(std::move(row));
        }
    }
    c.resultCursor(std::move(out));
}

// GET_CLIENT_PRICE_TOTAL: a row per service and price over the period; NUM_STR the price's
// rank within its service (ascending), only that service's figures and period filled.
void getClientPriceTotal(db::CallContext& c) {
    const std::map<std::int64_t, int> places = servicePlaces(c.session());
    const db::RowSet rows = sales(c);
    std::map<int, std::map<double, PriceLine>> byPlace;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto place = places.find(rows.value(r, "ID_SERVICE").toInt64());
        if (place == places.end()) continue;
        auto& prices = byPlace[place->second];
        const double price = rows.value(r, "PRICE").toDouble();
        const core::DateTime at = rows.value(r, "DATEOF").toDateTime();
        const bool fresh = !prices.count(price);
        PriceLine& l = prices[price];
        if (fresh) l.first = at;
        l.last = at;
        l.amount += rows.value(r, "AMOUNT").toDouble();
        l.sum += rows.value(r, "SUMPRICE").toDouble();
    }
    db::RowSet out(priceColumns("ID_SERVICE", true));
    for (const auto& [place, prices] : byPlace) {
        std::int64_t rank = 0;
        for (const auto& [price, l] : prices) {
            db::Row row(out.columns().size(), core::Variant(0.0));
            row[0] = core::Variant(std::int64_t(place));
            row[1] = core::Variant(++rank);
            for (int n = 1; n <= kPlaces; ++n)
                row[std::size_t(1 + 3 * kPlaces + n)] = core::Variant(std::string());
            row[std::size_t(1 + place)] = core::Variant(price);
            row[std::size_t(1 + kPlaces + place)] = core::Variant(l.amount);
            row[std::size_t(1 + 2 * kPlaces + place)] = core::Variant(l.sum);
            row[std::size_t(1 + 3 * kPlaces + place)] =
                core::Variant(dayText(l.first) + " - " + dayText(l.last));
            out.append(std::move(row));
        }
    }
    c.resultCursor(std::move(out));
}

// GET_CLIENT_TRN_ACCOUNT: each account movement with its value in its service's place.
void getClientTrnAccount(db::CallContext& c) {
    const std::map<std::int64_t, int> places = servicePlaces(c.session());
    const db::RowSet rows = c.session().fetch(
        std::string("SELECT M.DATEOF, M.ID_SERVICE, M.MARK,\n"
                    "       CASE WHEN M.ID_SERVICE = 1 THEN M.SUMPRICE ELSE M.AMOUNT END AS VAL\n"
                    "  FROM ACCOUNT_MOVE M\n"
                    " WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.DATEOF >= :S AND M.DATEOF <= "
                    ":E\n"
                    "   AND M.IS_POSTPONED = 0 AND M.MARK IN (-1, 0, 1)\n") +
            (intOr(c, "P_WITH_ACCOUNT_CORRECT", 0) == 1 ? "" : "   AND M.IS_CORRECTION = 0\n") +
            " ORDER BY M.DATEOF, M.ID",
        clientPeriodBinds(c));
    std::vector<db::Column> columns{{"DATE_OF"}};
    for (const char* name : {"AMOUNT_L", "AMOUNT_"})
        for (int n = 1; n <= kPlaces; ++n) columns.push_back({name + std::to_string(n)});
    db::RowSet out(std::move(columns));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto place = places.find(rows.value(r, "ID_SERVICE").toInt64());
        if (place == places.end()) continue;
        db::Row row(out.columns().size(), core::Variant(0.0));
        row[0] = rows.value(r, "DATEOF");
        const bool taken = rows.value(r, "MARK").toInt64() == -1;
        row[std::size_t((taken ? kPlaces : 0) + place->second)] =
            core::Variant(rows.value(r, "VAL").toDouble());
        out.append(std::move(row));
    }
    c.resultCursor(std::move(out));
}

}  // namespace

void registerClientbookPriceRoutines(db::RoutineRegistry& r) {
    // GET_CLIENT_PRICE(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND) -> the client's sales of the
    // period by day ("dd.mm.yyyy", DATE_OF) and client's price: line NUM_STR j of a day holds,
    // for each service n, its j-th price of the day (ascending) in PRICE_n with the quantity
    // (AMOUNT_n) and the sum (SUMPRICE_n) sold at it; 0 where the service has no j-th price.
    r.add({"CARD_BALANCE_PACK", "GET_CLIENT_PRICE", clientPeriodParams(), kCursor, getClientPrice});
    // GET_CLIENT_PRICE_TOTAL(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND) -> a row per service and
    // client's price sold in the period, by service and price: NUM_STR the price's rank within
    // its service (1 the lowest), the service's PRICE_n, AMOUNT_n, SUMPRICE_n and PERIOD_n
    // ("dd.mm.yyyy - dd.mm.yyyy", its first and last day at that price); the other services' 0
    // and empty, so a report puts the rows of one NUM_STR on one line.
    r.add({"CARD_BALANCE_PACK", "GET_CLIENT_PRICE_TOTAL", clientPeriodParams(), kCursor,
           getClientPriceTotal});
    // GET_CLIENT_TRN_ACCOUNT(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_WITH_ACCOUNT_CORRECT)
    // -> each movement of the client's account in the period (not postponed ones, corrections
    // only with P_WITH_ACCOUNT_CORRECT 1, no informational line), by time: DATE_OF, and in its
    // service's place AMOUNT_Ln what it put on the account (top-ups, compensations, returns from
    // the cards) or AMOUNT_n what it took (write-offs, moves onto the cards), roubles for money,
    // the unit otherwise; every other place 0.
    std::vector<db::ParamDef> account = clientPeriodParams();
    account.push_back(in("P_WITH_ACCOUNT_CORRECT", kFloat));
    r.add({"BALANCEPACK", "GET_CLIENT_TRN_ACCOUNT", account, kCursor, getClientTrnAccount});
    // GET_TURNOVER_BY_ACQUIRER(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, out P_DATASET): the
    // client's transactions dated within the period at the points of sale of the acquirers
    // (issuer, branch) of the session's pair list REP_AMOUNT_TRN_ACQUIRER, summed by acquirer
    // and service: ID_EMITENT, ID_FILIALA, EMITENT ("[issuer, branch] branch name", the issuer
    // four digits wide), EMITENT_NAME (the issuer's name), SERVICE_ID, SERVICE_NAME, AMOUNT,
    // SUMPRICE_BEFORE (before the discount), SUMPRICE (after it); by acquirer and service.
    std::vector<db::ParamDef> acquirer = clientPeriodParams();
    acquirer.push_back(out("P_DATASET", kCursor));
    r.add({"BALANCEPACK", "GET_TURNOVER_BY_ACQUIRER", acquirer, {}, [](db::CallContext& c) {
               db::Binds b = clientPeriodBinds(c);
               b.push_back({"SID", currentSessionId(c.session())});
               db::RowSet rows = c.session().fetch(
                   "SELECT T.ID_EMITENT, T.ID_FILIAL AS ID_FILIALA, B.NAME AS BRANCH,\n"
                   "       I.NAME AS EMITENT_NAME, T.ID_SERVICE AS SERVICE_ID, S.NAME AS "
                   "SERVICE_NAME,\n"
                   "       SUM(T.AMOUNT) AS AMOUNT, SUM(T.BEFORE_SUMPRICE) AS SUMPRICE_BEFORE,\n"
                   "       SUM(T.AFTER_SUMPRICE) AS SUMPRICE\n"
                   "  FROM TRN T\n"
                   "  JOIN BRANCH B ON B.ID_EMITENT = T.ID_EMITENT AND B.ID_FILIAL = T.ID_FILIAL\n"
                   "  JOIN ISSUER I ON I.ID = T.ID_EMITENT\n"
                   "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                   " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF >= :S AND T.DATEOF <= :E\n"
                   "   AND EXISTS (SELECT 1 FROM X$TEMP_SECONDARY_ID L WHERE L.SESSION_ID = :SID\n"
                   "          AND L.TYPE_ID = 'REP_AMOUNT_TRN_ACQUIRER' AND L.ID = T.ID_EMITENT\n"
                   "          AND L.SECONDARY_ID = T.ID_FILIAL)\n"
                   " GROUP BY T.ID_EMITENT, T.ID_FILIAL, B.NAME, I.NAME, T.ID_SERVICE, S.NAME\n"
                   " ORDER BY T.ID_EMITENT, T.ID_FILIAL, T.ID_SERVICE",
                   b);
               db::RowSet out({{"ID_EMITENT"},
                               {"ID_FILIALA"},
                               {"EMITENT"},
                               {"EMITENT_NAME"},
                               {"SERVICE_ID"},
                               {"SERVICE_NAME"},
                               {"AMOUNT"},
                               {"SUMPRICE_BEFORE"},
                               {"SUMPRICE"}});
               for (std::size_t i = 0; i < rows.size(); ++i) {
                   char key[48];
                   std::snprintf(key, sizeof key, "[%.4lld, %lld] ",
                                 static_cast<long long>(rows.value(i, "ID_EMITENT").toInt64()),
                                 static_cast<long long>(rows.value(i, "ID_FILIALA").toInt64()));
                   out.append({rows.value(i, "ID_EMITENT"), rows.value(i, "ID_FILIALA"),
                               core::Variant(key + rows.value(i, "BRANCH").toString()),
                               rows.value(i, "EMITENT_NAME"), rows.value(i, "SERVICE_ID"),
                               rows.value(i, "SERVICE_NAME"), rows.value(i, "AMOUNT"),
                               rows.value(i, "SUMPRICE_BEFORE"), rows.value(i, "SUMPRICE")});
               }
               c.outCursor("P_DATASET", std::move(out));
           }});
}

}  // namespace schema::packages
