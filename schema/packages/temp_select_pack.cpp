// TEMP_SELECT_PACK: row marks kept per user, service and query (X$ORDER_LINES_REPORT), so that
// marks survive the session.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/Packages.h"

#include "core/TextUtils.h"
#include "db/SqlNames.h"

#include <set>

namespace schema::packages {
namespace {

constexpr const char* kAll = "ALL";
constexpr const char* kNot = "NOT";
constexpr const char* kInvert = "INVERT";

db::Binds keyBinds(db::CallContext& c, const char* guid, const char* query) {
    return {{"U", currentUserId(c.session())}, {"G", c.in(guid)}, {"Q", c.in(query)}};
}

// Brings one row's mark to what the marking type wants of it; `seen` keeps a row that comes
// twice from being toggled twice.
void markRow(db::Session& s, const db::Binds& key, const std::string& type, const core::Variant& id,
             std::set<std::string>& seen) {
    if (id.isNull() || id.toString().empty() || !seen.insert(id.toString()).second) return;
    const std::string mine = "USER_ID = :U AND GUID_SERVICE = :G AND NAME_QUERY = :Q AND ROWID_QUERY = :R";
    db::Binds one = key;
    one.emplace_back("R", id);
    bool marked = !s.scalar("SELECT 1 FROM X$ORDER_LINES_REPORT_T WHERE " + mine, one).isNull();
    bool wanted = type == kAll ? true : type == kNot ? false : !marked;
    if (wanted == marked) return;
    if (wanted)
        s.execute(
            "INSERT INTO X$ORDER_LINES_REPORT_T (USER_ID, GUID_SERVICE, NAME_QUERY, ROWID_QUERY) "
            "VALUES (:U, :G, :Q, :R) ON CONFLICT DO NOTHING",
            one);
    else
        deleteRows(s, "X$ORDER_LINES_REPORT_T", mine, one);
}

}  // namespace

void registerTempSelectPack(db::RoutineRegistry& r) {
    const std::string P = "TEMP_SELECT_PACK";
    r.setVariables(P, {[](db::Session&, std::string_view name) -> std::optional<core::Variant> {
                           std::string n = core::upperCase(name);
                           if (n == "CNSTALL") return core::Variant(kAll);
                           if (n == "CNSTNOT") return core::Variant(kNot);
                           if (n == "CNSTINVERT") return core::Variant(kInvert);
                           // The session lists of the agent reports (X$SELECT_OBJECT.LIST_ID).
                           if (n == "CSTAGENT_OC_SRV_LIST")
                               return core::Variant("AGENT_OC_SRV_LIST");
                           if (n == "CSTAGENT_OC_CLIENTS") return core::Variant("AGENT_OC_CLIENTS");
                           return std::nullopt;
                       },
                       nullptr});

    // INS_ORDER_LINES_REPORT(PGUID_SERVICE, PNAME_QUERY, PROWID_QUERY): marks a row; a row marked
    // already, by this session or (at the same moment) by another of the same user, stays marked.
    r.add({P, "INS_ORDER_LINES_REPORT", {in("PGUID_SERVICE"), in("PNAME_QUERY"), in("PROWID_QUERY")}, {},
           [](db::CallContext& c) {
               db::Binds b = keyBinds(c, "PGUID_SERVICE", "PNAME_QUERY");
               b.emplace_back("R", c.in("PROWID_QUERY"));
               c.session().execute(
                   "INSERT INTO X$ORDER_LINES_REPORT_T (USER_ID, GUID_SERVICE, NAME_QUERY, "
                   "ROWID_QUERY) "
                   "VALUES (:U, :G, :Q, :R) ON CONFLICT DO NOTHING",
                   b);
           }});
    r.add({P,
           "DEL_ORDER_LINES_REPORT",
           {in("PGUID_SERVICE"), in("PNAME_QUERY"), in("PROWID_QUERY")},
           {},
           [](db::CallContext& c) {
               db::Binds b = keyBinds(c, "PGUID_SERVICE", "PNAME_QUERY");
               b.emplace_back("R", c.in("PROWID_QUERY"));
               deleteRows(
                   c.session(), "X$ORDER_LINES_REPORT_T",
                   "USER_ID = :U AND GUID_SERVICE = :G AND NAME_QUERY = :Q AND ROWID_QUERY = :R",
                   b);
           }});
    // CLEAR_ORDER_LINES_REPORT: every mark of the session's user, of every service (the settings
    // window when the marks are no longer kept).
    r.add({P, "CLEAR_ORDER_LINES_REPORT", {}, {}, [](db::CallContext& c) {
               deleteRows(c.session(), "X$ORDER_LINES_REPORT_T", "USER_ID = :U",
                          {{"U", currentUserId(c.session())}});
           }});
    // RCHECK_ALL(PGUID_SERVICE, PNAME_QUERY, PSQL, PTYPERCHECK) took a query text from the client
    // and marked its rows; nothing sends it any more (the lists send their row ids to
    // RCHECK_ROWS), and a text from outside is a way around the rules of every read, so it is
    // refused whatever it says.
    r.add({P,
           "RCHECK_ALL",
           {in("PGUID_SERVICE"), in("PNAME_QUERY"), in("PSQL"), in("PTYPERCHECK")},
           {},
           [](db::CallContext& c) {
               raiseApplicationError(
                   c.session(), 20052,
                   "RCHECK_ALL is not served: mark the listed rows with RCHECK_ROWS");
           }});
    // RCHECK_ROWS(PGUID_SERVICE, PNAME_QUERY, PROWIDS, PTYPERCHECK): marks (ALL), unmarks (NOT)
    // or inverts (INVERT) the rows whose ROWID_QUERY values PROWIDS lists, separated by ",".
    // The client sends the rows of its list in one call; the values are bound one by one and
    // never become SQL text. Empty entries are passed over.
    r.add({P, "RCHECK_ROWS", {in("PGUID_SERVICE"), in("PNAME_QUERY"), in("PROWIDS"), in("PTYPERCHECK")}, {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               std::string type = core::upperCase(textOf(c, "PTYPERCHECK"));
               if (type != kAll && type != kNot && type != kInvert)
                   raiseApplicationError(s, 20051, "RCHECK_ROWS: unknown marking type " + type);
               const db::Binds key = keyBinds(c, "PGUID_SERVICE", "PNAME_QUERY");
               const std::string ids = textOf(c, "PROWIDS");
               std::set<std::string> seen;
               std::size_t from = 0;
               while (from <= ids.size()) {
                   std::size_t to = ids.find(',', from);
                   if (to == std::string::npos) to = ids.size();
                   markRow(s, key, type, core::Variant(core::trim(ids.substr(from, to - from))),
                           seen);
                   from = to + 1;
               }
           }});
    // CLEAR_SELECT_OBJECT(P_LIST): empties the session's list of selected objects P_LIST.
    r.add({P, "CLEAR_SELECT_OBJECT", {in("P_LIST")}, {}, [](db::CallContext& c) {
               deleteRows(c.session(), "X$SELECT_OBJECT", "SESSION_ID = :S AND LIST_ID = :L",
                          {{"S", currentSessionId(c.session())}, {"L", textOf(c, "P_LIST")}});
           }});
    // TEMP_SELECT_OBJECT(P_ID, P_KIND, P_LIST): one object into the session's list P_LIST: a
    // service (P_KIND 0) or a client (P_KIND 2 a firm, 3 a private person).
    r.add({P,
           "TEMP_SELECT_OBJECT",
           {in("P_ID", kInt), in("P_KIND", kInt), in("P_LIST")},
           {},
           [](db::CallContext& c) {
               c.session().execute(
                   "INSERT INTO X$SELECT_OBJECT (SESSION_ID, LIST_ID, ID, KIND) "
                   "VALUES (:S, :L, :ID, :K)",
                   {{"S", currentSessionId(c.session())},
                    {"L", textOf(c, "P_LIST")},
                    {"ID", c.in("P_ID")},
                    {"K", c.in("P_KIND")}});
           }});
    // GET_RCHECK_QUERYLIST(PGUID_SERVICE) -> cursor NAME_QUERY: the service's queries with
    // stored marks of the current user.
    r.add({P, "GET_RCHECK_QUERYLIST", {in("PGUID_SERVICE")}, kCursor, [](db::CallContext& c) {
               db::RowSet rows = c.session().fetch(
                   "SELECT DISTINCT NAME_QUERY FROM X$ORDER_LINES_REPORT_T WHERE USER_ID = :U AND GUID_SERVICE = :G "
                   "ORDER BY NAME_QUERY",
                   {{"U", currentUserId(c.session())}, {"G", c.in("PGUID_SERVICE")}});
               rows.columns()[0].type = db::ColumnType::Text;
               rows.columns()[0].size = 50;
               c.resultCursor(std::move(rows));
           }});
}

}  // namespace schema::packages
