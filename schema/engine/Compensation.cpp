/*
 * Works out what a discount tariff owes its clients for past transactions and then books it.
 * `prepareCompensation` finds a section and a rule for each transaction, corrects the rule's value
 * by volume and time, and leaves the results in the X$ work tables under the session and tariff.
 * `setCompensation` turns those rows into discount records, results per client and service, and
 * account movements, and `clearCompensation` empties the work tables. The order is prepare, then
 * set: setting without a prepared period, or a second time, books nothing. The pricing itself is
 * in `compensationOf`, which needs no database.
 */
#include "schema/engine/Compensation.h"

#include "schema/core/KeyedInserts.h"
#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"

#include "core/Rounding.h"
#include "db/RowSet.h"
#include "db/Session.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace schema::engine {

namespace {

// Section 12 and group 345 make 12000000345, and dividing by the span gives 12 back. This holds
// only while group ids stay below 10^9. The group keys of the rules are compared with such
// numbers, so they have to be built the same way.
constexpr std::int64_t kKeySpan = 1000000000;  // a section's group key: section * 10^9 + group

// Truncation drops the part below a kopeck towards zero: 1.239 gives 1.23 and -1.239 gives -1.23.
// The product is first rounded to 6 decimals, because 0.29 * 100 is 28.999999999999996 in a double
// and would be cut to 0.28.
double kopecks(double value, bool truncate) {
    if (!truncate) return core::roundHalfAwayFromZero(value, 2);
    return std::trunc(core::roundHalfAwayFromZero(value * 100, 6)) / 100;
}

// NULL becomes 0, which the structures below use for "none" or "every", so a missing link and a
// zero id are treated alike.
std::int64_t intOf(const core::Variant& v) {
    return v.isNull() ? 0 : v.toInt64();
}
double numOf(const core::Variant& v) {
    return v.isNull() ? 0 : v.toDouble();
}

using Point = std::tuple<std::int64_t, std::int64_t, std::int64_t>;  // issuer, branch, point

// One rule of a section. It applies to a point, to a group of points or, with both keys 0, to the
// whole section. `kind` tells how `compensationOf` reads `value`: a percentage (P), a change of
// the price per unit (C) or a fixed price (FP).
struct Item {
    std::int64_t id;
    std::int64_t pointKey;  // 0: none
    std::int64_t groupKey;  // 0: none
    std::int64_t service;   // 0: every other
    std::string kind;
    double value;
};

// `param` names the volume scale and `period` the time correction; 0 means that the section has
// none, even after the tariff's own were considered.
struct Section {
    std::int64_t param = 0, period = 0;
    std::vector<Item> items;
};

// Corrections by volume. The volume is money with `byCost` and quantity otherwise, pooled over all
// clients with `sumClients`, and counted per service with `divided`.
struct Scale {
    bool byCost = false, sumClients = false, divided = false;
    struct Interval {
        double from;
        // Empty for an interval without an upper end.
        std::optional<double> to;
        double value;
        std::int64_t service;  // -1: none
    };
    std::vector<Interval> intervals;
};

// One time condition and the correction it brings; which of the three fields matter depends on
// `kind`, as `holds` shows.
struct TimeValue {
    std::string kind;
    core::Variant begin, end, weekday;
    double value;
};

// What a transaction of the tariff is taken with.
struct Taken {
    std::int64_t id, client, who, service;
    core::DateTime moment;
    TransactionFigures figures;
    std::int64_t section;
    // Points into the `items` of a section in `sections`. The pointer stays valid because those
    // vectors are filled before the first transaction is matched, and a map does not move its
    // elements when others are added.
    const Item* rule;
    std::int64_t param;
};

// Tells whether a time condition covers the moment. A condition whose needed dates are NULL, or
// whose kind is unknown, does not hold and so brings no correction.
bool holds(const TimeValue& v, core::DateTime moment) {
    // The time of day as a fraction of a day, 0.75 for 18:00.
    const double day = moment.serial() - double(moment.dayNumber());
    auto timeOf = [](const core::Variant& t) {
        const double s = t.toDateTime().serial();
        return s - std::floor(s);
    };
    if (v.kind == "T") {
        if (v.begin.isNull() || v.end.isNull()) return false;
        // Only the times of day of both bounds count, their dates are ignored. From 22:00 to 06:00
        // the start is the larger, so the span crosses midnight and 23:30 or 05:00 is covered;
        // equal bounds cover the whole day. The tolerance keeps a moment exactly on a bound from
        // being lost to double arithmetic.
        const double b = timeOf(v.begin), e = timeOf(v.end), eps = 1e-9;
        return b < e ? day >= b - eps && day <= e + eps : day >= b - eps || day <= e + eps;
    }
    // Here P is a span between two full moments, both included; it has nothing to do with the
    // percentage rule of the same letter.
    if (v.kind == "P")
        return !v.begin.isNull() && !v.end.isNull() && moment >= v.begin.toDateTime() &&
               moment <= v.end.toDateTime();
    if (v.kind == "W") {
        // `dayOfWeek` counts from Sunday as 1, the table from Monday as 1: Monday 2 becomes 1 and
        // Sunday 1 becomes 7. A NULL weekday reads as 0 and matches no day.
        const int sundayFirst = moment.dayOfWeek();
        return intOf(v.weekday) == (sundayFirst == 1 ? 7 : sundayFirst - 1);
    }
    if (v.kind == "D")
        return !v.begin.isNull() && moment.dayNumber() == v.begin.toDateTime().dayNumber();
    return false;
}

}  // namespace

// `prepareCompensation` does not test its `kind` itself: a code it does not know filters nothing,
// just as ALL does. Callers can check the code here first.
bool isTrnKind(const std::string& code) {
    return code == "ALL" || code == "ONLY_FIRST" || code == "ONLY_NOT_FIRST";
}

// Returns the money of the correction, negative for a discount, or nothing when the kind is
// unknown. At a price of 45.55, an amount of 20 and a cost of 911.00, a P rule of -3 gives -27.33.
// With PRICESERV the change per unit, -1.3665, becomes -1.37 first, and the result is -27.40; with
// TRIMDISC as well it is cut to -1.36, which gives -27.20.
std::optional<double> compensationOf(const std::string& kind, double value,
                                     const TransactionFigures& trn, const std::string& compType,
                                     const std::string& rounding) {
    double perUnit = 0;  // the change of the price per unit
    if (kind == "P")
        perUnit = trn.price * value / 100;
    else if (kind == "C")
        perUnit = value;
    else if (kind == "FP")
        perUnit = value - trn.price;
    else
        return std::nullopt;
    const bool trim = rounding == "TRIMDISC";
    double money;
    if (compType == "PRICESERV")
        money = kopecks(perUnit, trim) * trn.amount;  // the corrected price is rounded first
    else if (kind == "P")
        money = trn.sumprice * value / 100;
    else
        money = perUnit * trn.amount;
    // Rounds the corrected cost, not the correction, and returns the difference. A cost of 10.004
    // with a correction of -1.008 becomes 8.996, rounded 9.00, so the result is -1.00 where plain
    // rounding would give -1.01.
    if (rounding == "ROUNDCOST")
        return kopecks(kopecks(trn.sumprice + money, false) - trn.sumprice, false);
    return kopecks(money, trim);
}

// Replaces what the session prepared for this tariff before and returns the number of transactions
// given a compensation. It writes to the work tables only; nothing is booked until
// `setCompensation`.
std::int64_t prepareCompensation(db::Session& s, std::int64_t sessionId, std::int64_t tariff,
                                 core::DateTime from, core::DateTime to, const std::string& kind) {
    const db::Binds sid{{"S", sessionId}, {"T", tariff}};
    // The deletes come before the tariff is looked up, so an unknown tariff also leaves no old
    // period behind that `setCompensation` could book.
    deleteRows(s, "X$COMP_WORK", "SESSION_ID = :S AND ID_DTARIF = :T", sid);
    deleteRows(s, "X$RP_COMP_PERIOD", "SESSION_ID = :S AND ID_DTARIF = :T", sid);
    deleteRows(s, "X$RP_COMP_ROW", "SESSION_ID = :S AND ID_DTARIF = :T", sid);
    const db::RowSet head = s.fetch(
        "SELECT D.COMP_TYPE, D.ROUND_TYPE, R.ID_DTARIF_PARAM, R.ID_DTARIF_PERIOD_PARAM FROM "
        "DT_TARIFF D LEFT JOIN RP_TARIFF R ON R.ID_DTARIF = D.ID WHERE D.ID = :T",
        {{"T", tariff}});
    if (head.size() == 0) return 0;
    const std::string compType = head.value(0, "COMP_TYPE").toString(),
                      rounding = head.value(0, "ROUND_TYPE").toString();
    const db::Binds t{{"T", tariff}};

    // Sections with their scale, time correction and rules.
    std::map<std::int64_t, Section> sections;
    const db::RowSet sec = s.fetch(
        "SELECT S.ID, R.ID_DTARIF_PARAM, R.ID_DTARIF_PERIOD_PARAM FROM DT_SECTION S LEFT JOIN "
        "RP_SECTION R ON R.ID_DTARIF_SECTION = S.ID WHERE S.ID_DTARIF = :T",
        t);
    for (std::size_t i = 0; i < sec.size(); ++i) {
        Section& x = sections[sec.value(i, "ID").toInt64()];
        x.param = intOf(sec.value(i, "ID_DTARIF_PARAM"));
        // A section without a scale of its own takes the tariff's. The time correction below is
        // inherited separately, so a section can have its own scale and the tariff's times.
        if (x.param == 0) x.param = intOf(head.value(0, "ID_DTARIF_PARAM"));
        x.period = intOf(sec.value(i, "ID_DTARIF_PERIOD_PARAM"));
        if (x.period == 0) x.period = intOf(head.value(0, "ID_DTARIF_PERIOD_PARAM"));
    }
    // The order by id matters: among equally specific rules the choice further down keeps the
    // first, hence the one with the lowest id.
    const db::RowSet items = s.fetch(
        "SELECT I.ID, I.ID_SECTION, I.ID_SERVICE, I.CLIENT_TYPE_VAL, I.VALUE, "
        "P.ID_DTARIF_SECTION_POS, P.ID_DTARIF_SECTION_GRPOS FROM DT_ITEM I JOIN DT_SECTION S ON "
        "S.ID = I.ID_SECTION LEFT JOIN RP_ITEM_PLACE P ON P.ID_DTARIF_ITEMS = I.ID WHERE "
        "S.ID_DTARIF = :T ORDER BY I.ID",
        t);
    for (std::size_t i = 0; i < items.size(); ++i)
        sections[items.value(i, "ID_SECTION").toInt64()].items.push_back(
            {items.value(i, "ID").toInt64(), intOf(items.value(i, "ID_DTARIF_SECTION_POS")),
             intOf(items.value(i, "ID_DTARIF_SECTION_GRPOS")), intOf(items.value(i, "ID_SERVICE")),
             items.value(i, "CLIENT_TYPE_VAL").toString(), numOf(items.value(i, "VALUE"))});

    // Places: a point (its key in the section), its groups in sections, its issuer.
    std::map<Point, std::pair<std::int64_t, std::int64_t>> points;  // section, key
    const db::RowSet pos = s.fetch(
        "SELECT SP.ID_SECTION, SP.ID_POS_EMITENT, SP.ID_POS_FILIAL, SP.ID_POS, K.ID FROM "
        "DT_SECTION_POS SP JOIN DT_SECTION S ON S.ID = SP.ID_SECTION LEFT JOIN RP_SECTION_POS_KEY "
        "K ON K.ID_SECTION = SP.ID_SECTION AND K.ID_POS_EMITENT = SP.ID_POS_EMITENT AND "
        "K.ID_POS_FILIAL = SP.ID_POS_FILIAL AND K.ID_POS = SP.ID_POS WHERE S.ID_DTARIF = :T "
        "ORDER BY SP.ID_SECTION",
        t);
    // `emplace` keeps the first entry and the rows come by section, so a point listed in several
    // sections belongs to the one with the lowest id. A point without a key gets 0, and then no
    // rule bound to a point can match it.
    for (std::size_t i = 0; i < pos.size(); ++i)
        points.emplace(
            Point{pos.value(i, "ID_POS_EMITENT").toInt64(), pos.value(i, "ID_POS_FILIAL").toInt64(),
                  pos.value(i, "ID_POS").toInt64()},
            std::pair{pos.value(i, "ID_SECTION").toInt64(), intOf(pos.value(i, "ID"))});
    std::map<Point, std::vector<std::int64_t>> groups;  // the section group keys holding a point
    const db::RowSet grp = s.fetch(
        "SELECT SG.ID_SECTION, SG.ID_POS_GROUP, GI.ID_EMITENT, GI.ID_FILIAL, GI.ID_POS FROM "
        "DT_SECTION_POS_GROUP SG JOIN DT_SECTION S ON S.ID = SG.ID_SECTION JOIN POS_GROUP_ITEM GI "
        "ON GI.ID_GROUP = SG.ID_POS_GROUP WHERE S.ID_DTARIF = :T ORDER BY SG.ID_SECTION, "
        "SG.ID_POS_GROUP",
        t);
    // A point may be in several groups and sections, so all keys are collected; the first one has
    // the lowest section id.
    for (std::size_t i = 0; i < grp.size(); ++i)
        groups[Point{grp.value(i, "ID_EMITENT").toInt64(), grp.value(i, "ID_FILIAL").toInt64(),
                     grp.value(i, "ID_POS").toInt64()}]
            .push_back(grp.value(i, "ID_SECTION").toInt64() * kKeySpan +
                       grp.value(i, "ID_POS_GROUP").toInt64());
    std::map<std::int64_t, std::int64_t> issuers;
    const db::RowSet iss = s.fetch(
        "SELECT SI.ID_SECTION, SI.ID_EMITENT FROM DT_SECTION_ISSUER SI JOIN DT_SECTION S ON S.ID "
        "= SI.ID_SECTION WHERE S.ID_DTARIF = :T ORDER BY SI.ID_SECTION",
        t);
    // As with the points, an issuer named in several sections stays with the lowest.
    for (std::size_t i = 0; i < iss.size(); ++i)
        issuers.emplace(iss.value(i, "ID_EMITENT").toInt64(), iss.value(i, "ID_SECTION").toInt64());

    // The transactions of the tariff's active clients in the period.
    const db::Binds period{{"T", tariff}, {"B", from}, {"E", to}};
    // EXISTS, not a join, keeps a transaction single when its client is in the tariff both
    // directly and through a group, or through several groups. RECORDS counts the discount records
    // the transaction already has under this tariff.
    const db::RowSet trn = s.fetch(
        "SELECT TR.ID, TR.ID_CLIENT, TR.WHO, TR.ID_EMITENT, TR.ID_FILIAL, TR.ID_POS, "
        "TR.ID_SERVICE, TR.DATEOF, TR.AMOUNT, TR.BEFORE_PRICE, TR.BEFORE_SUMPRICE, "
        "(SELECT COUNT(*) FROM RP_COMP_DISCOUNT D WHERE D.ID_TRN = TR.ID AND D.ID_DTARIF = :T) "
        "AS RECORDS FROM TRN TR WHERE TR.DATEOF >= :B AND TR.DATEOF <= :E AND (EXISTS (SELECT 1 "
        "FROM DT_CLIENT C WHERE C.ID_DTARIF = :T AND C.IS_ACTIVE = 1 AND C.ID_CLIENT = "
        "TR.ID_CLIENT AND C.WHO = TR.WHO AND C.DATE_FROM <= :E AND C.DATE_TO >= :B) OR EXISTS "
        "(SELECT 1 FROM DT_GROUP G JOIN CLIENT_GROUP_ITEM GI ON GI.ID_GROUP = G.ID_GROUP WHERE "
        "G.ID_DTARIF = :T AND G.IS_ACTIVE = 1 AND G.DATE_FROM <= :E AND G.DATE_TO >= :B AND "
        "GI.ID_CLIENT = TR.ID_CLIENT AND GI.WHO = TR.WHO)) ORDER BY TR.ID",
        period);
    std::vector<Taken> taken;
    for (std::size_t i = 0; i < trn.size(); ++i) {
        const std::int64_t records = trn.value(i, "RECORDS").toInt64();
        // ONLY_FIRST leaves out transactions compensated before, ONLY_NOT_FIRST those that never
        // were. What is left out here also adds nothing to the volumes below.
        if ((kind == "ONLY_FIRST" && records > 0) || (kind == "ONLY_NOT_FIRST" && records == 0))
            continue;
        const Point p{trn.value(i, "ID_EMITENT").toInt64(), trn.value(i, "ID_FILIAL").toInt64(),
                      trn.value(i, "ID_POS").toInt64()};
        std::int64_t section = 0, pointKey = 0;
        std::vector<std::int64_t> groupKeys;
        if (auto found = groups.find(p); found != groups.end()) groupKeys = found->second;
        // The most exact place decides the section: the point itself, else the first of its
        // groups, else its issuer. Only one section is used, so its rules alone are tried, even if
        // the point's groups belong to others as well.
        if (auto found = points.find(p); found != points.end()) {
            section = found->second.first;
            pointKey = found->second.second;
        } else if (!groupKeys.empty()) {
            section = groupKeys.front() / kKeySpan;
        } else if (auto byIssuer = issuers.find(std::get<0>(p)); byIssuer != issuers.end()) {
            section = byIssuer->second;
        }
        // No section has the id 0 here: it means that the tariff does not cover the place.
        if (section == 0) continue;
        const std::int64_t service = trn.value(i, "ID_SERVICE").toInt64();
        const Item* rule = nullptr;
        int best = -1;
        for (const Item& item : sections[section].items) {
            int place;
            if (item.pointKey != 0)
                place = item.pointKey == pointKey ? 3 : -1;
            else if (item.groupKey != 0)
                place = std::count(groupKeys.begin(), groupKeys.end(), item.groupKey) ? 2 : -1;
            else
                place = 1;
            if (place < 0 || (item.service != 0 && item.service != service)) continue;
            // Place outweighs service: a group's rule for every service ranks 4, a section-wide
            // rule for this very service 3. A rule for the point ranks 6, or 7 when it also names
            // the service. The strict comparison below leaves a tie with the earlier rule.
            const int rank = place * 2 + (item.service != 0 ? 1 : 0);
            if (rank > best) best = rank, rule = &item;
        }
        if (!rule) continue;
        // The figures are those before any discount, with NULL read as 0. The section's scale id
        // is copied along, so that volumes can be summed without looking the section up again.
        taken.push_back({trn.value(i, "ID").toInt64(),
                         trn.value(i, "ID_CLIENT").toInt64(),
                         trn.value(i, "WHO").toInt64(),
                         service,
                         trn.value(i, "DATEOF").toDateTime(),
                         {numOf(trn.value(i, "AMOUNT")), numOf(trn.value(i, "BEFORE_PRICE")),
                          numOf(trn.value(i, "BEFORE_SUMPRICE"))},
                         section,
                         rule,
                         sections[section].param});
    }

    // Scales and time corrections in use, and the volumes the scales read.
    std::map<std::int64_t, Scale> scales;
    std::map<std::int64_t, std::vector<TimeValue>> times;
    for (const auto& [id, x] : sections) {
        // Sections often share the tariff's scale, so each scale is read once. The entry is made
        // before the query; an id without a row in RP_PARAM keeps the defaults: quantity, per
        // client, not divided by service.
        if (x.param != 0 && !scales.count(x.param)) {
            Scale& sc = scales[x.param];
            const db::RowSet p = s.fetch(
                "SELECT ESTIMATE_SUMPRICE, SUM_CLIENT, DIVIDE_BY_SERVICE FROM RP_PARAM WHERE ID = "
                ":P",
                {{"P", x.param}});
            if (p.size() > 0) {
                sc.byCost = intOf(p.value(0, "ESTIMATE_SUMPRICE")) == 1;
                sc.sumClients = intOf(p.value(0, "SUM_CLIENT")) == 1;
                sc.divided = intOf(p.value(0, "DIVIDE_BY_SERVICE")) == 1;
            }
            const db::RowSet v = s.fetch(
                "SELECT MIN_VAL, MAX_VAL, CLIENT_VAL, SERVICE_ID FROM RP_PARAM_VAL WHERE ID_PARAM "
                "= :P ORDER BY MIN_VAL",
                {{"P", x.param}});
            // An interval without a service gets -1, the same mark that an undivided volume
            // carries, so the two match by simple comparison.
            for (std::size_t i = 0; i < v.size(); ++i)
                sc.intervals.push_back(
                    {numOf(v.value(i, "MIN_VAL")),
                     v.value(i, "MAX_VAL").isNull()
                         ? std::nullopt
                         : std::optional(v.value(i, "MAX_VAL").toDouble()),
                     numOf(v.value(i, "CLIENT_VAL")),
                     v.value(i, "SERVICE_ID").isNull() ? -1 : v.value(i, "SERVICE_ID").toInt64()});
        }
        if (x.period != 0 && !times.count(x.period)) {
            const db::RowSet v = s.fetch(
                "SELECT PARAM_VAL_TYPE, DATE_BEGIN, DATE_END, DAY_OF_WEEK, VAL FROM "
                "RP_PERIOD_PARAM_VAL WHERE ID_PERIOD_PARAM = :C ORDER BY ID",
                {{"C", x.period}});
            auto& list = times[x.period];
            for (std::size_t i = 0; i < v.size(); ++i)
                list.push_back({v.value(i, "PARAM_VAL_TYPE").toString(), v.value(i, "DATE_BEGIN"),
                                v.value(i, "DATE_END"), v.value(i, "DAY_OF_WEEK"),
                                numOf(v.value(i, "VAL"))});
        }
    }
    using VolumeKey = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
    // Gives the total a transaction counts towards. Parts that do not distinguish totals are set
    // to a constant: 0 for client and WHO when all clients are pooled, -1 for the service when it
    // is not divided.
    auto volumeKey = [&](const Taken& x) {
        const Scale& sc = scales[x.param];
        return sc.sumClients ? VolumeKey{x.param, 0, 0, sc.divided ? x.service : -1}
                             : VolumeKey{x.param, x.client, x.who, sc.divided ? x.service : -1};
    };
    // The volumes must be complete before the first value is worked out, because the total of the
    // period sets the rate for all its transactions, the earliest too. They include transactions
    // under fixed-price rules, which themselves take no correction.
    std::map<VolumeKey, double> volumes;
    for (const Taken& x : taken)
        if (x.param != 0)
            volumes[volumeKey(x)] += scales[x.param].byCost ? x.figures.sumprice : x.figures.amount;

    std::int64_t rows = 0;
    for (const Taken& x : taken) {
        // Both stay NULL when no correction applied and are stored so; a 0 means that a scale or
        // time list was there but gave nothing.
        core::Variant byScale, byTime;
        // A fixed price (FP) is not corrected: adding a percentage or a change per unit to a price
        // would make no sense.
        if (x.rule->kind == "P" || x.rule->kind == "C") {
            double scaleShare = 0, timeShare = 0;
            if (x.param != 0) {
                const Scale& sc = scales[x.param];
                const double volume = volumes[volumeKey(x)];
                const std::int64_t service = sc.divided ? x.service : -1;
                // Intervals include their start and exclude their end. With -1 from 0 to 100 and
                // -2 from 100 on, a volume of exactly 100 gets -2 only. Intervals that overlap are
                // added up.
                for (const Scale::Interval& in : sc.intervals)
                    if (in.service == service && volume >= in.from && (!in.to || volume < *in.to))
                        scaleShare += in.value;
                byScale = scaleShare;
            }
            // All conditions that hold are added up. A section without a time correction has
            // period 0, for which the map gives an empty list.
            for (const TimeValue& tv : times[sections[x.section].period])
                if (holds(tv, x.moment)) timeShare += tv.value;
            if (sections[x.section].period != 0) byTime = timeShare;
        }
        // The corrections are in the unit of the rule's value and simply added: a rule of -3
        // percent with -1 by volume and -0.5 by time gives -4.5 percent.
        const double value = x.rule->value + (byScale.isNull() ? 0 : byScale.toDouble()) +
                             (byTime.isNull() ? 0 : byTime.toDouble());
        const std::optional<double> money =
            compensationOf(x.rule->kind, value, x.figures, compType, rounding);
        // A rule of unknown kind leaves no row and is not counted.
        if (!money) continue;
        s.execute(
            "INSERT INTO X$COMP_WORK (SESSION_ID, ID_TRN, ID_DTARIF, VALUE, SUMPRICE) VALUES (:S, "
            ":I, :T, :V, :M)",
            {{"S", sessionId}, {"I", x.id}, {"T", tariff}, {"V", value}, {"M", *money}});
        // Keeps the parts beside the total: the stored VALUE less PARAM_VAL and PERIOD_VAL is the
        // rule's own value.
        s.execute(
            "INSERT INTO X$RP_COMP_ROW (SESSION_ID, ID_TRN, ID_DTARIF, KIND, PARAM_VAL, "
            "PERIOD_VAL) VALUES (:S, :I, :T, :K, :P, :C)",
            {{"S", sessionId},
             {"I", x.id},
             {"T", tariff},
             {"K", x.rule->kind},
             {"P", byScale},
             {"C", byTime}});
        ++rows;
    }
    // Written even when no transaction was found. DONE = 0 is what `setCompensation` looks for,
    // and it takes the dates of its results from here.
    s.execute(
        "INSERT INTO X$RP_COMP_PERIOD (SESSION_ID, ID_DTARIF, DATE_FROM, DATE_TO, TRN_KIND, DONE) "
        "VALUES (:S, :T, :B, :E, :K, 0)",
        {{"S", sessionId}, {"T", tariff}, {"B", from}, {"E", to}, {"K", kind}});
    return rows;
}

// Books what `prepareCompensation` left for the session and tariff, with `now` as the date of the
// records and movements. Returns false, and changes nothing, if no period is waiting; a period
// without transactions returns true and only gets marked as done.
bool setCompensation(db::Session& s, std::int64_t sessionId, std::int64_t tariff,
                     core::DateTime now) {
    const db::Binds sid{{"S", sessionId}, {"T", tariff}};
    const db::RowSet period = s.fetch(
        "SELECT DATE_FROM, DATE_TO FROM X$RP_COMP_PERIOD WHERE SESSION_ID = :S AND ID_DTARIF = :T "
        "AND DONE = 0",
        sid);
    if (period.size() == 0) return false;
    // The discount records, one per prepared transaction, keyed in the order of the results.
    const std::string prepared =
        "FROM X$COMP_WORK W JOIN TRN T ON T.ID = W.ID_TRN WHERE W.SESSION_ID = :S AND "
        "W.ID_DTARIF = :T";
    insertSelectWithNextIds(
        s, "RP_COMP_DISCOUNT", "ID",
        "ID_TRN, ID_DTARIF, ID_CLIENT, WHO, ID_SERVICE, DATE_COMP, VAL, SUMPRICE",
        "W.ID_TRN, W.ID_DTARIF, T.ID_CLIENT, T.WHO, T.ID_SERVICE, :D, W.VALUE, "
        "COALESCE(W.SUMPRICE, 0)",
        prepared, "T.WHO, T.ID_CLIENT, T.ID_SERVICE, W.ID_TRN",
        {{"S", sessionId}, {"T", tariff}, {"D", now}});
    // Reads the prepared rows again, through the same join and in the same order as the discount
    // records just made, to sum them per client.
    const db::RowSet rows =
        s.fetch("SELECT W.SUMPRICE, T.ID_CLIENT, T.WHO, T.ID_SERVICE, T.AMOUNT " + prepared +
                    " ORDER BY T.WHO, T.ID_CLIENT, T.ID_SERVICE, W.ID_TRN",
                sid);
    struct Sum {
        double amount = 0, money = 0;
    };
    // The key order, WHO before client before service, repeats the sorting of the discount
    // records, so the results are numbered in that order too.
    std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, Sum> results;
    std::map<std::pair<std::int64_t, std::int64_t>, double> accounts;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::int64_t client = rows.value(i, "ID_CLIENT").toInt64(),
                           who = rows.value(i, "WHO").toInt64(),
                           service = rows.value(i, "ID_SERVICE").toInt64();
        const double money = numOf(rows.value(i, "SUMPRICE"));
        Sum& sum = results[{who, client, service}];
        sum.amount += numOf(rows.value(i, "AMOUNT"));
        sum.money += money;
        // The account gets one sum per client over all services, since its movement is in money
        // whatever was bought.
        accounts[{who, client}] += money;
    }
    // The sum is rounded again because adding many kopeck values as doubles leaves small residues.
    for (const auto& [key, sum] : results)
        insertWithNextId(s, "DT_COMP_RESULT", "ID",
                         "ID_DTARIF, ID_CLIENT, WHO, DATE_FROM, DATE_TO, ID_SERVICE, AMOUNT, "
                         "SUMPRICE, SENT",
                         ":T, :C, :W, :B, :E, :V, :A, :M, 0",
                         {{"T", tariff},
                          {"C", std::get<1>(key)},
                          {"W", std::get<0>(key)},
                          {"B", period.value(0, "DATE_FROM")},
                          {"E", period.value(0, "DATE_TO")},
                          {"V", std::get<2>(key)},
                          {"A", sum.amount},
                          {"M", core::roundHalfAwayFromZero(sum.money, 2)}});
    // MARK 0 in service 1 is what the balance counts as compensation, taken with its sign. The
    // sign is therefore turned here: a discount of -27.33 is booked as 27.33 and raises the
    // client's account.
    for (const auto& [key, money] : accounts)
        insertWithNextId(s, "ACCOUNT_MOVE", "ID",
                         "DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, AMOUNT, SUMPRICE, "
                         "COMMENTS",
                         ":D, :C, :W, 1, 1, 0, 0, :M, :N",
                         {{"D", now},
                          {"C", key.second},
                          {"W", key.first},
                          {"M", core::roundHalfAwayFromZero(-money, 2)},
                          {"N", "Компенсация по тарифу скидки " + std::to_string(tariff)}});
    // Set last, after all bookings. From then on a repeated call finds no open period; the work
    // rows stay until they are cleared or the tariff is prepared again.
    s.execute("UPDATE X$RP_COMP_PERIOD SET DONE = 1 WHERE SESSION_ID = :S AND ID_DTARIF = :T", sid);
    return true;
}

// Covers all tariffs of the session, while `prepareCompensation` clears only its own. Records,
// results and movements already booked are not touched; a prepared period not yet booked is lost.
void clearCompensation(db::Session& s, std::int64_t sessionId) {
    deleteRows(s, "X$COMP_WORK", "SESSION_ID = :S", {{"S", sessionId}});
    deleteRows(s, "X$RP_COMP_PERIOD", "SESSION_ID = :S", {{"S", sessionId}});
    deleteRows(s, "X$RP_COMP_ROW", "SESSION_ID = :S", {{"S", sessionId}});
}

}  // namespace schema::engine
