// ZOLV_CATEGORY: the client categories. A category (CATEGORY with ZC_CATEGORY) may have a range
// of a client's value, closed at both ends, an empty upper bound unlimited; category 0 is "no
// category". A client is attached to one category from a moment on (CATEGORY_HISTORY; a row of
// category 0 detaches it); the current attachment is the latest row not after the session's
// clock. A schedule run (CATEGORY_RUN with ZC_RUN) re-attaches, from its moment, the clients
// whose automatic re-attachment is allowed to the category whose range holds their value over
// the settings' period. No routine commits.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/Packages.h"

#include "core/DateTime.h"
#include "core/TextUtils.h"

#include <optional>
#include <string>

namespace schema::packages {
namespace {

using db::CallContext;

constexpr const char* kZolvCategory = "ZOLV_CATEGORY";

// The stored kind of client (1 firm, 0 person) of the windows' kind (2 firm, 3 person).
std::int64_t storedWho(db::Session& s, const core::Variant& who) {
    const std::int64_t w = who.isNull() ? -1 : who.toInt64();
    if (w != 2 && w != 3) raiseApplicationError(s, 20515, "A kind of client is 2 or 3");
    return w == 2 ? 1 : 0;
}

// The client's automatic re-attachment: 0 undefined, 1 allowed, 2 forbidden.
std::int64_t attachOf(db::Session& s, const core::Variant& client, const core::Variant& who) {
    return s
        .scalar(
            "SELECT CATEGORY_ATTACH FROM V_ZOLV_LINK_CLN_CTGR_HISTORY WHERE CLIENT_ID = :C AND "
            "WHO = :W",
            {{"C", client}, {"W", who}})
        .toInt64();
}

// A history row of the client from the moment on, made now, by the run (none: by hand).
void attach(db::Session& s, const core::Variant& client, const core::Variant& who,
            const core::Variant& category, const core::Variant& moment,
            const core::Variant& run = {}) {
    if (moment.isNull()) raiseApplicationError(s, 20501, "An attachment needs a moment");
    const std::int64_t id = insertWithNextId(
        s, "CATEGORY_HISTORY", "ID", "ID_CLIENT, WHO, ID_CATEGORY, DATE_FROM", ":C, :W, :K, :D",
        {{"C", client}, {"W", storedWho(s, who)}, {"K", category}, {"D", moment}});
    s.execute("INSERT INTO ZC_HISTORY (ID_HISTORY, DATE_OPERATION, ID_RUN) VALUES (:H, :O, :R)",
              {{"H", id}, {"O", sessionClock(s)}, {"R", run}});
}

std::int64_t attachmentsAt(db::Session& s, const core::Variant& client, const core::Variant& who,
                           const core::Variant& moment) {
    return s
        .scalar(
            "SELECT COUNT(*) FROM CATEGORY_HISTORY WHERE ID_CLIENT = :C AND WHO = :W AND "
            "DATE_FROM = :D",
            {{"C", client}, {"W", storedWho(s, who)}, {"D", moment}})
        .toInt64();
}

// 0 when [from, to] (to null: unlimited) meets no other ranged category than `self`; 1 when
// the lower bound lies in another's range, 10 the upper bound, 11 both or the range holds one.
std::int64_t crossing(db::Session& s, double from, const core::Variant& to, std::int64_t self) {
    const db::RowSet rows = s.fetch(
        "SELECT CLN_CATEGORY_ID, RANGE_FROM, RANGE_TO FROM V_ZOLV_CLIENT_CATEGORY WHERE "
        "RANGE_USE = 1 AND CLN_CATEGORY_ID <> :SELF",
        {{"SELF", self}});
    std::int64_t result = 0;
    auto inside = [](double v, double lo, const core::Variant& hi) {
        return v >= lo && (hi.isNull() || v <= hi.toDouble());
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double lo = rows.value(r, "RANGE_FROM").toDouble();
        const core::Variant hi = rows.value(r, "RANGE_TO");
        const bool lower = inside(from, lo, hi);
        const bool upper = to.isNull() ? hi.isNull() : inside(to.toDouble(), lo, hi);
        const bool holds = lo >= from && (to.isNull() || lo <= to.toDouble());
        if (lower && upper)
            result |= 11;
        else if (lower)
            result |= 1;
        else if (upper)
            result |= 10;
        else if (holds)
            result |= 11;
    }
    return result == 0 ? 0 : result == 1 ? 1 : result == 10 ? 10 : 11;
}

std::string categorySetting(db::Session& s, const char* name, const char* fallback) {
    const core::Variant v =
        s.scalar("SELECT VALUE FROM CATEGORY_SETTING WHERE NAME = :N", {{"N", name}});
    return v.isNull() ? fallback : v.toString();
}

void putSetting(db::Session& s, const char* name, const std::string& value) {
    if (s.scalar("SELECT COUNT(*) FROM CATEGORY_SETTING WHERE NAME = :N", {{"N", name}}).toInt64() >
        0)
        s.execute("UPDATE CATEGORY_SETTING SET VALUE = :V WHERE NAME = :N",
                  {{"V", value}, {"N", name}});
    else
        s.execute("INSERT INTO CATEGORY_SETTING (NAME, VALUE) VALUES (:N, :V)",
                  {{"N", name}, {"V", value}});
}

// The name, purpose, range and external id of ADD_CATEGORY and UPD_CATEGORY, checked.
struct CategoryValues {
    std::string name;
    std::int64_t purpose, rangeUse;
    core::Variant from, to;
    core::Variant extId;
};

CategoryValues categoryValues(CallContext& c) {
    db::Session& s = c.session();
    CategoryValues v;
    v.name = textOf(c, "P_CATEGORY_NAME");
    if (core::trim(v.name).empty()) raiseApplicationError(s, 20502, "A category needs a name");
    if (v.name.size() > 255 * 4) raiseApplicationError(s, 20503, "The name is too long");
    v.purpose = intOr(c, "P_CATEGORY_PURPOSE", 0) == 1 ? 1 : 0;
    v.rangeUse = intOr(c, "P_RANGE_USE", 0) == 1 ? 1 : 0;
    v.from = v.rangeUse ? core::Variant(c.in("P_RANGE_FROM").toDouble()) : core::Variant();
    v.to = v.rangeUse && intOr(c, "P_IFINITY", 0) != 1
               ? core::Variant(c.in("P_RANGE_TO").toDouble())
               : core::Variant();
    if (v.rangeUse && !v.to.isNull() && v.to.toDouble() < v.from.toDouble())
        raiseApplicationError(s, 20504, "The upper bound is below the lower one");
    const std::string ext = textOf(c, "P_EXT_ID");
    if (ext.size() > 6) raiseApplicationError(s, 20505, "An external id has 6 characters");
    if (!ext.empty()) v.extId = ext;
    return v;
}

void checkCategory(CallContext& c, const CategoryValues& v, std::int64_t self) {
    db::Session& s = c.session();
    if (v.rangeUse && crossing(s, v.from.toDouble(), v.to, self) != 0)
        raiseApplicationError(s, 20506, "The range meets another category's");
    if (!v.extId.isNull() &&
        s.scalar("SELECT COUNT(*) FROM CATEGORY WHERE EXTERNAL_ID = :E AND ID <> :SELF",
                 {{"E", v.extId}, {"SELF", self}})
                .toInt64() > 0)
        raiseApplicationError(s, 20507, "Another category has that external id");
}

void writeCategory(db::Session& s, std::int64_t id, const CategoryValues& v) {
    // The first migration's name holds 60 characters; the full name is the module's own.
    const std::string shortName = core::trim(v.name).substr(0, 60);
    s.execute(
        "UPDATE CATEGORY SET NAME = :N, RANGE_FROM = :F, RANGE_TO = :T, EXTERNAL_ID = :E WHERE "
        "ID = :ID",
        {{"N", shortName}, {"F", v.from}, {"T", v.to}, {"E", v.extId}, {"ID", id}});
    if (s.scalar("SELECT COUNT(*) FROM ZC_CATEGORY WHERE ID_CATEGORY = :ID", {{"ID", id}})
            .toInt64() == 0)
        s.execute("INSERT INTO ZC_CATEGORY (ID_CATEGORY) VALUES (:ID)", {{"ID", id}});
    s.execute(
        "UPDATE ZC_CATEGORY SET FULL_NAME = :N, PURPOSE = :P, RANGE_USE = :R WHERE ID_CATEGORY = "
        ":ID",
        {{"N", v.name}, {"P", v.purpose}, {"R", v.rangeUse}, {"ID", id}});
}

void requireChangeable(db::Session& s, std::int64_t id) {
    if (id == 0) raiseApplicationError(s, 20508, "Category 0 cannot be changed");
    if (s.scalar("SELECT COUNT(*) FROM CATEGORY WHERE ID = :ID", {{"ID", id}}).toInt64() == 0)
        raiseApplicationError(s, 20509, "No category " + std::to_string(id));
}

// The start of the measuring period ending at `finish`: `length` days, months or years back.
core::DateTime periodStart(core::DateTime finish, std::int64_t length, const std::string& unit) {
    const int n = int(length);
    if (unit == "D") return finish.addDays(-n);
    if (unit == "Y") return finish.addMonths(-12 * n);
    return finish.addMonths(-n);
}

void registerCategories(db::RoutineRegistry& r) {
    // ADD_CATEGORY(P_CATEGORY_NAME, P_CATEGORY_PURPOSE, P_RANGE_USE, P_RANGE_FROM, P_RANGE_TO,
    // P_IFINITY, P_EXT_ID, P_CLN_CATEGORY_ID out): a new category. Without a range both bounds
    // stay empty; unlimited leaves the upper one empty. A blank name, a range meeting another
    // category's (CHECK_CROSS) or another category's external id is refused.
    r.add({kZolvCategory,
           "ADD_CATEGORY",
           {in("P_CATEGORY_NAME"), in("P_CATEGORY_PURPOSE", kInt), in("P_RANGE_USE", kInt),
            in("P_RANGE_FROM", kFloat), in("P_RANGE_TO", kFloat), in("P_IFINITY", kInt),
            in("P_EXT_ID"), out("P_CLN_CATEGORY_ID", kInt)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const CategoryValues v = categoryValues(c);
               checkCategory(c, v, -1);
               const std::int64_t id = insertWithNextId(s, "CATEGORY", "ID", "NAME", ":N",
                                                        {{"N", core::trim(v.name).substr(0, 60)}});
               writeCategory(s, id, v);
               c.out("P_CLN_CATEGORY_ID", id);
           }});
    // UPD_CATEGORY(P_CLN_CATEGORY_ID, ...): the same for an existing category other than 0.
    r.add({kZolvCategory,
           "UPD_CATEGORY",
           {in("P_CLN_CATEGORY_ID", kInt), in("P_CATEGORY_NAME"), in("P_CATEGORY_PURPOSE", kInt),
            in("P_RANGE_USE", kInt), in("P_RANGE_FROM", kFloat), in("P_RANGE_TO", kFloat),
            in("P_IFINITY", kInt), in("P_EXT_ID")},
           {},
           [](CallContext& c) {
               const std::int64_t id = requireInt(c, "P_CLN_CATEGORY_ID");
               requireChangeable(c.session(), id);
               const CategoryValues v = categoryValues(c);
               checkCategory(c, v, id);
               writeCategory(c.session(), id, v);
           }});
    // DEL_CATEGORY(P_CLN_CATEGORY_ID) -> 0 when deleted; else the number of attachments (past,
    // present or planned) naming it, and nothing is deleted. Category 0 is refused.
    r.add({kZolvCategory,
           "DEL_CATEGORY",
           {in("P_CLN_CATEGORY_ID", kInt)},
           kInt,
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "P_CLN_CATEGORY_ID");
               requireChangeable(s, id);
               const std::int64_t used =
                   s.scalar("SELECT COUNT(*) FROM CATEGORY_HISTORY WHERE ID_CATEGORY = :ID",
                            {{"ID", id}})
                       .toInt64();
               if (used == 0) {
                   deleteRows(s, "ZC_CATEGORY", "ID_CATEGORY = :ID", {{"ID", id}});
                   deleteRows(s, "CATEGORY", "ID = :ID", {{"ID", id}});
               }
               c.result(used);
           }});
    // CHECK_CROSS(P_RANGE_FROM, P_RANGE_TO, P_CLN_CATEGORY_ID) -> 0 no overlap with another
    // ranged category (the own id excluded; closed bounds; an empty upper bound unlimited);
    // 1 the lower bound lies in another's range; 10 the upper bound; 11 both, or the range
    // holds another's lower bound.
    r.add({kZolvCategory,
           "CHECK_CROSS",
           {in("P_RANGE_FROM", kFloat), in("P_RANGE_TO", kFloat), in("P_CLN_CATEGORY_ID", kInt)},
           kInt,
           [](CallContext& c) {
               c.result(crossing(c.session(), c.in("P_RANGE_FROM").toDouble(), c.in("P_RANGE_TO"),
                                 intOr(c, "P_CLN_CATEGORY_ID", -1)));
           }});
    // CATEGORY_EXTID_EXISTS(P_CATEGORY_ID, P_EXTID, P_RESULT out): 1 when another category
    // has that external id; an empty one is never taken.
    r.add({kZolvCategory,
           "CATEGORY_EXTID_EXISTS",
           {in("P_CATEGORY_ID", kInt), in("P_EXTID"), out("P_RESULT", kInt)},
           {},
           [](CallContext& c) {
               const std::string ext = textOf(c, "P_EXTID");
               c.out("P_RESULT",
                     std::int64_t(
                         !ext.empty() &&
                         c.session()
                                 .scalar("SELECT COUNT(*) FROM CATEGORY WHERE "
                                         "EXTERNAL_ID = :E AND ID <> :SELF",
                                         {{"E", ext}, {"SELF", intOr(c, "P_CATEGORY_ID", 0)}})
                                 .toInt64() > 0));
           }});
    // VALIDATE_RANGE_FREE(DATASET out cursor MIN_VAL, MAX_VAL): the gaps from 0 between the
    // ranged categories' ranges, an empty MAX_VAL unlimited; none when they cover everything.
    r.add({kZolvCategory, "VALIDATE_RANGE_FREE", {out("DATASET", kCursor)}, {}, [](CallContext& c) {
               db::Session& s = c.session();
               const db::RowSet rows = s.fetch(
                   "SELECT RANGE_FROM, RANGE_TO FROM V_ZOLV_CLIENT_CATEGORY WHERE RANGE_USE = 1 "
                   "ORDER BY RANGE_FROM",
                   {});
               std::string sql;
               db::Binds gaps;
               auto gap = [&](double from, const core::Variant& to) {
                   const std::string n = std::to_string(gaps.size() / 2);
                   sql += std::string(sql.empty() ? "" : " UNION ALL ") + "SELECT CAST(:A" + n +
                          " AS NUMERIC(18,2)) AS MIN_VAL, CAST(:B" + n +
                          " AS NUMERIC(18,2)) AS MAX_VAL";
                   gaps.push_back({"A" + n, from});
                   gaps.push_back({"B" + n, to});
               };
               // Bounds are closed to the kopeck: the next free value is 0.01 above a bound.
               double reach = 0;
               bool unlimited = false;
               for (std::size_t i = 0; i < rows.size() && !unlimited; ++i) {
                   const double from = rows.value(i, "RANGE_FROM").toDouble();
                   if (from > reach + 0.001) gap(reach, from - 0.01);
                   const core::Variant to = rows.value(i, "RANGE_TO");
                   if (to.isNull())
                       unlimited = true;
                   else if (to.toDouble() + 0.01 > reach)
                       reach = to.toDouble() + 0.01;
               }
               if (!unlimited) gap(reach, core::Variant());
               if (sql.empty())
                   sql =
                       "SELECT CAST(NULL AS NUMERIC(18,2)) AS MIN_VAL, CAST(NULL AS "
                       "NUMERIC(18,2)) AS MAX_VAL FROM SCHEMA_INFO WHERE 1 = 0";
               c.outCursor("DATASET", s.fetch(sql, gaps));
           }});
}

void registerCategoryClients(db::RoutineRegistry& r) {
    // CLIENT_ATTACH(P_CLIENT_ID, P_WHO, P_CTGR_ATTACH): the client's automatic re-attachment
    // turns from allowed (1) to forbidden (2) and back; undefined (0) becomes allowed. The
    // value stored decides, whatever the caller passed.
    r.add(
        {kZolvCategory,
         "CLIENT_ATTACH",
         {in("P_CLIENT_ID", kInt), in("P_WHO", kInt), in("P_CTGR_ATTACH", kInt)},
         {},
         [](CallContext& c) {
             db::Session& s = c.session();
             const db::Binds key{{"C", requireInt(c, "P_CLIENT_ID")},
                                 {"W", storedWho(s, c.in("P_WHO"))}};
             if (s.scalar("SELECT COUNT(*) FROM CLIENT WHERE ID = :C AND WHO = :W", key)
                     .toInt64() == 0)
                 raiseApplicationError(s, 20510, "No such client");
             const std::int64_t next = attachOf(s, key[0].second, c.in("P_WHO")) == 1 ? 2 : 1;
             db::Binds b = key;
             b.push_back({"A", next});
             if (s.scalar("SELECT COUNT(*) FROM ZC_CLIENT_ATTACH WHERE ID_CLIENT = :C AND WHO = :W",
                          key)
                     .toInt64() > 0)
                 s.execute(
                     "UPDATE ZC_CLIENT_ATTACH SET CATEGORY_ATTACH = :A WHERE ID_CLIENT = :C "
                     "AND WHO = :W",
                     b);
             else
                 s.execute(
                     "INSERT INTO ZC_CLIENT_ATTACH (ID_CLIENT, WHO, CATEGORY_ATTACH) VALUES "
                     "(:C, :W, :A)",
                     b);
         }});
    // GET_CLIENT_1(P_CLIENT_ID, P_WHO, P_DATE_OF) -> the number of the client's attachments
    // from exactly that moment (0: none).
    r.add({kZolvCategory,
           "GET_CLIENT_1",
           {in("P_CLIENT_ID", kInt), in("P_WHO", kInt), in("P_DATE_OF", kDate)},
           kInt,
           [](CallContext& c) {
               c.result(attachmentsAt(c.session(), c.in("P_CLIENT_ID"), c.in("P_WHO"),
                                      c.in("P_DATE_OF")));
           }});
    // ADD_CLIENT_CTGR(P_CLIENT_ID, P_WHO, P_CATEGORY_ID, P_DATE_OF): the client attached to the
    // category (not 0) from the moment; a moment the client has an attachment from is refused.
    r.add({kZolvCategory,
           "ADD_CLIENT_CTGR",
           {in("P_CLIENT_ID", kInt), in("P_WHO", kInt), in("P_CATEGORY_ID", kInt),
            in("P_DATE_OF", kDate)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t category = requireInt(c, "P_CATEGORY_ID");
               requireChangeable(s, category);
               if (attachmentsAt(s, c.in("P_CLIENT_ID"), c.in("P_WHO"), c.in("P_DATE_OF")) > 0)
                   raiseApplicationError(s, 20511, "The client has an attachment from then");
               attach(s, c.in("P_CLIENT_ID"), c.in("P_WHO"), category, c.in("P_DATE_OF"));
           }});
    // DEL_CLIENT_CTGR(P_CLIENT_ID, P_WHO, P_DATE_OF): the client detached (category 0) from the
    // moment; refused like ADD_CLIENT_CTGR.
    r.add({kZolvCategory,
           "DEL_CLIENT_CTGR",
           {in("P_CLIENT_ID", kInt), in("P_WHO", kInt), in("P_DATE_OF", kDate)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               if (attachmentsAt(s, c.in("P_CLIENT_ID"), c.in("P_WHO"), c.in("P_DATE_OF")) > 0)
                   raiseApplicationError(s, 20511, "The client has an attachment from then");
               attach(s, c.in("P_CLIENT_ID"), c.in("P_WHO"), std::int64_t(0), c.in("P_DATE_OF"));
           }});
    // GET_CLIENTS_CTGR_DATE_OF(P_DATE_OF, P_CATEGORY_ID) -> "0" when no client now in the
    // category has an attachment from that moment; else the first such client as
    // "[<number>] <name>".
    r.add(
        {kZolvCategory,
         "GET_CLIENTS_CTGR_DATE_OF",
         {in("P_DATE_OF", kDate), in("P_CATEGORY_ID", kInt)},
         kText,
         [](CallContext& c) {
             const db::RowSet rows = c.session().fetch(
                 "SELECT V.CLIENT_ID, V.CLIENT_NAME FROM V_ZOLV_LINK_CLN_CTGR_HISTORY V "
                 "WHERE V.CATEGORY_ID = :K AND EXISTS (SELECT 1 FROM CATEGORY_HISTORY H "
                 "WHERE H.ID_CLIENT = V.CLIENT_ID AND GET_WHO(H.WHO) = V.WHO AND H.DATE_FROM = :D) "
                 "ORDER BY V.CLIENT_ID, V.WHO",
                 {{"K", c.in("P_CATEGORY_ID")}, {"D", c.in("P_DATE_OF")}});
             c.result(rows.size() == 0 ? std::string("0")
                                       : "[" + rows.value(0, "CLIENT_ID").toString() + "] " +
                                             rows.value(0, "CLIENT_NAME").toString());
         }});
    // DEL_ALL_CLIENS_CTGR(P_CATEGORY_ID, P_DATE_OF): every client now in the category (not 0)
    // detached from the moment.
    r.add({kZolvCategory,
           "DEL_ALL_CLIENS_CTGR",
           {in("P_CATEGORY_ID", kInt), in("P_DATE_OF", kDate)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               requireChangeable(s, requireInt(c, "P_CATEGORY_ID"));
               const db::RowSet rows = s.fetch(
                   "SELECT CLIENT_ID, WHO FROM V_ZOLV_LINK_CLN_CTGR_HISTORY WHERE CATEGORY_ID = :K",
                   {{"K", c.in("P_CATEGORY_ID")}});
               for (std::size_t i = 0; i < rows.size(); ++i) {
                   if (attachmentsAt(s, rows.value(i, "CLIENT_ID"), rows.value(i, "WHO"),
                                     c.in("P_DATE_OF")) > 0)
                       raiseApplicationError(s, 20511, "A client has an attachment from then");
                   attach(s, rows.value(i, "CLIENT_ID"), rows.value(i, "WHO"), std::int64_t(0),
                          c.in("P_DATE_OF"));
               }
           }});
    // DEL_HISTORY(P_ID): that history row.
    r.add({kZolvCategory, "DEL_HISTORY", {in("P_ID", kInt)}, {}, [](CallContext& c) {
               const db::Binds b{{"H", requireInt(c, "P_ID")}};
               deleteRows(c.session(), "ZC_HISTORY", "ID_HISTORY = :H", b);
               deleteRows(c.session(), "CATEGORY_HISTORY", "ID = :H", b);
           }});
}

void registerSchedule(db::RoutineRegistry& r) {
    // GET_CHECK_SCHEDULE(P_DATE_OF) -> the number of runs at that moment.
    r.add({kZolvCategory, "GET_CHECK_SCHEDULE", {in("P_DATE_OF", kDate)}, kInt, [](CallContext& c) {
               c.result(c.session()
                            .scalar("SELECT COUNT(*) FROM CATEGORY_RUN WHERE DATE_RUN = :D",
                                    {{"D", c.in("P_DATE_OF")}})
                            .toInt64());
           }});
    // GET_CLIENTS(P_DATE_OF) -> cursor CLIENT_ID, WHO, CLIENT_NAME: the clients with an
    // attachment from exactly that moment.
    r.add({kZolvCategory, "GET_CLIENTS", {in("P_DATE_OF", kDate)}, kCursor, [](CallContext& c) {
               c.outCursor(
                   "RESULT",
                   c.session().fetch(
                       "SELECT DISTINCT H.ID_CLIENT AS CLIENT_ID, GET_WHO(H.WHO) AS WHO, C.NAME AS "
                       "CLIENT_NAME FROM CATEGORY_HISTORY H JOIN CLIENT C ON C.ID = "
                       "H.ID_CLIENT AND C.WHO = H.WHO WHERE H.DATE_FROM = :D ORDER BY 1, 2",
                       {{"D", c.in("P_DATE_OF")}}));
           }});
    // SCHEDULE(P_DATE_OF, P_COUNT_CLIENT out, P_NEW_COUNT_CLIENT out): the run. Each client
    // whose re-attachment is allowed (1) is measured over the settings' period: PERIOD_LENGTH
    // units (PERIOD_MEASUREMENT "D", "M", "Y") back from its end (PERIOD_FINISH "DOP" the run's
    // own time, "DAT" the moment P_DATE_OF, "MDAT" the first day of that moment's month; the
    // end itself excluded); WITH_DPOS "1" sums the cost (AFTER_SUMPRICE), "0" the quantity
    // (AMOUNT) of its transactions. The ranged category (own needs excluded) whose closed range
    // holds the value, the lowest if several, becomes the client's from P_DATE_OF when it
    // differs from the current one; no category holding it leaves the client as it is. Counts:
    // the clients measured, and those re-attached. A run at a moment one exists for is refused.
    r.add(
        {kZolvCategory,
         "SCHEDULE",
         {in("P_DATE_OF", kDate), out("P_COUNT_CLIENT", kInt), out("P_NEW_COUNT_CLIENT", kInt)},
         {},
         [](CallContext& c) {
             db::Session& s = c.session();
             const core::Variant moment = c.in("P_DATE_OF");
             if (moment.isNull()) raiseApplicationError(s, 20501, "A run needs a moment");
             if (s.scalar("SELECT COUNT(*) FROM CATEGORY_RUN WHERE DATE_RUN = :D", {{"D", moment}})
                     .toInt64() > 0)
                 raiseApplicationError(s, 20512, "A run exists at that moment");
             const std::int64_t length = std::stoll(categorySetting(s, "PERIOD_LENGTH", "1"));
             const std::string unit = categorySetting(s, "PERIOD_MEASUREMENT", "M");
             const std::string finishCode = categorySetting(s, "PERIOD_FINISH", "MDAT");
             const bool cost = categorySetting(s, "WITH_DPOS", "1") != "0";
             const core::DateTime now = sessionClock(s);
             core::DateTime finish = moment.toDateTime();
             if (finishCode == "DOP") finish = now;
             if (finishCode == "MDAT")
                 finish = core::DateTime::fromDate(finish.year(), finish.month(), 1);
             const core::DateTime start = periodStart(finish, length, unit);
             const std::int64_t run = insertWithNextId(s, "CATEGORY_RUN", "ID", "DATE_RUN, STATE",
                                                       ":D, 1", {{"D", moment}});
             const db::RowSet clients = s.fetch(
                 std::string("SELECT V.CLIENT_ID, V.WHO, V.CATEGORY_ID, COALESCE((SELECT SUM(") +
                     (cost ? "T.AFTER_SUMPRICE" : "T.AMOUNT") +
                     ") FROM TRN T WHERE T.ID_CLIENT = V.CLIENT_ID AND "
                     "T.WHO = CASE WHEN V.WHO = 2 THEN 1 ELSE 0 END AND "
                     "T.DATEOF >= :S AND T.DATEOF < :F), 0) AS VAL "
                     "FROM V_ZOLV_LINK_CLN_CTGR_HISTORY V WHERE V.CATEGORY_ATTACH = 1 "
                     "ORDER BY V.CLIENT_ID, V.WHO",
                 {{"S", start}, {"F", finish}});
             const db::RowSet categories = s.fetch(
                 "SELECT CLN_CATEGORY_ID, RANGE_FROM, RANGE_TO FROM V_ZOLV_CLIENT_CATEGORY "
                 "WHERE RANGE_USE = 1 AND CATEGORY_PURPOSE <> 1 AND CLN_CATEGORY_ID <> 0 "
                 "ORDER BY RANGE_FROM, CLN_CATEGORY_ID",
                 {});
             std::int64_t moved = 0;
             for (std::size_t i = 0; i < clients.size(); ++i) {
                 const double value = clients.value(i, "VAL").toDouble();
                 std::optional<std::int64_t> target;
                 for (std::size_t k = 0; k < categories.size() && !target; ++k) {
                     const core::Variant hi = categories.value(k, "RANGE_TO");
                     if (value >= categories.value(k, "RANGE_FROM").toDouble() &&
                         (hi.isNull() || value <= hi.toDouble()))
                         target = categories.value(k, "CLN_CATEGORY_ID").toInt64();
                 }
                 if (!target || *target == clients.value(i, "CATEGORY_ID").toInt64()) continue;
                 if (attachmentsAt(s, clients.value(i, "CLIENT_ID"), clients.value(i, "WHO"),
                                   moment) > 0)
                     raiseApplicationError(s, 20511, "A client has an attachment from then");
                 attach(s, clients.value(i, "CLIENT_ID"), clients.value(i, "WHO"), *target, moment,
                        run);
                 ++moved;
             }
             s.execute(
                 "INSERT INTO ZC_RUN (ID_RUN, DATE_OPERATION, PERIOD_LENGTH, PERIOD_FINISH, "
                 "PERIOD_MEASUREMENT, WITH_DPOS, USER_ID, COUNT_CLIENT, NEW_COUNT_CLIENT) "
                 "VALUES (:R, :O, :L, :F, :M, :W, :U, :N, :NN)",
                 {{"R", run},
                  {"O", now},
                  {"L", length},
                  {"F", finishCode},
                  {"M", unit},
                  {"W", std::int64_t(cost ? 1 : 0)},
                  {"U", currentUserId(s)},
                  {"N", std::int64_t(clients.size())},
                  {"NN", moved}});
             c.out("P_COUNT_CLIENT", std::int64_t(clients.size()));
             c.out("P_NEW_COUNT_CLIENT", moved);
         }});
    // DEL_SCHEDULE: the last run (the latest moment, then the latest made) with the
    // attachments it made; nothing when there is none.
    r.add({kZolvCategory, "DEL_SCHEDULE", {}, {}, [](CallContext& c) {
               db::Session& s = c.session();
               const core::Variant run = s.scalar(
                   "SELECT ID FROM CATEGORY_RUN ORDER BY DATE_RUN DESC, ID DESC LIMIT 1", {});
               if (run.isNull()) return;
               const db::Binds b{{"R", run}};
               deleteWhere(s, "CATEGORY_HISTORY", {"ID"},
                           "ID IN (SELECT ID_HISTORY FROM ZC_HISTORY WHERE ID_RUN = :R)", b);
               deleteRows(s, "ZC_HISTORY", "ID_RUN = :R", b);
               deleteRows(s, "ZC_RUN", "ID_RUN = :R", b);
               deleteRows(s, "CATEGORY_RUN", "ID = :R", b);
           }});
    // GET_SETTINGS(P_NAME) -> the setting's value as text (empty when not stored).
    r.add({kZolvCategory, "GET_SETTINGS", {in("P_NAME")}, kText, [](CallContext& c) {
               const core::Variant v = c.session().scalar(
                   "SELECT VALUE FROM CATEGORY_SETTING WHERE NAME = :N", {{"N", c.in("P_NAME")}});
               c.result(v.isNull() ? std::string() : v.toString());
           }});
    // UPD_SETTINGS(P_PERIOD_LENGTH, P_PERIOD_FINISH, P_PERIOD_MEASUREMENT, P_WITH_DPOS): the
    // four settings; a length outside 1..1000 or an unknown code is refused.
    r.add({kZolvCategory,
           "UPD_SETTINGS",
           {in("P_PERIOD_LENGTH"), in("P_PERIOD_FINISH"), in("P_PERIOD_MEASUREMENT"),
            in("P_WITH_DPOS")},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::string length = core::trim(textOf(c, "P_PERIOD_LENGTH"));
               const std::string finish = textOf(c, "P_PERIOD_FINISH");
               const std::string unit = textOf(c, "P_PERIOD_MEASUREMENT");
               const std::string dpos = textOf(c, "P_WITH_DPOS");
               long long n = 0;
               try {
                   n = std::stoll(length);
               } catch (const std::exception&) {
                   n = 0;
               }
               if (n < 1 || n > 1000 || std::to_string(n) != length)
                   raiseApplicationError(s, 20513, "The length is a whole number 1 to 1000");
               if ((finish != "DOP" && finish != "DAT" && finish != "MDAT") ||
                   (unit != "D" && unit != "M" && unit != "Y") || (dpos != "0" && dpos != "1"))
                   raiseApplicationError(s, 20514, "Unknown setting code");
               putSetting(s, "PERIOD_LENGTH", length);
               putSetting(s, "PERIOD_FINISH", finish);
               putSetting(s, "PERIOD_MEASUREMENT", unit);
               putSetting(s, "WITH_DPOS", dpos);
           }});
}

}  // namespace

void registerZolvCategory(db::RoutineRegistry& r) {
    registerCategories(r);
    registerCategoryClients(r);
    registerSchedule(r);
}

}  // namespace schema::packages
