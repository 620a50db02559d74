// TEMP_SELECT_PACK: row marks kept per user, service and query (X$ORDER_LINES_REPORT), so that
// marks survive the session.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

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

}  // namespace

void registerTempSelectPack(db::RoutineRegistry& r) {
    const std::string P = "TEMP_SELECT_PACK";
    r.setVariables(P, {[](db::Session&, std::string_view name) -> std::optional<core::Variant> {
                           std::string n = db::toUpperAscii(name);
                           if (n == "CNSTALL") return core::Variant(kAll);
                           if (n == "CNSTNOT") return core::Variant(kNot);
                           if (n == "CNSTINVERT") return core::Variant(kInvert);
                           return std::nullopt;
                       },
                       nullptr});

    r.add({P, "INS_ORDER_LINES_REPORT", {in("PGUID_SERVICE"), in("PNAME_QUERY"), in("PROWID_QUERY")}, {},
           [](db::CallContext& c) {
               db::Binds b = keyBinds(c, "PGUID_SERVICE", "PNAME_QUERY");
               b.emplace_back("R", c.in("PROWID_QUERY"));
               c.session().execute(
                   "INSERT INTO X$ORDER_LINES_REPORT_T (USER_ID, GUID_SERVICE, NAME_QUERY, ROWID_QUERY) "
                   "SELECT :U, :G, :Q, :R FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM X$ORDER_LINES_REPORT_T "
                   "WHERE USER_ID = :U AND GUID_SERVICE = :G AND NAME_QUERY = :Q AND ROWID_QUERY = :R)", b);
           }});
    r.add({P, "DEL_ORDER_LINES_REPORT", {in("PGUID_SERVICE"), in("PNAME_QUERY"), in("PROWID_QUERY")}, {},
           [](db::CallContext& c) {
               db::Binds b = keyBinds(c, "PGUID_SERVICE", "PNAME_QUERY");
               b.emplace_back("R", c.in("PROWID_QUERY"));
               c.session().execute("DELETE FROM X$ORDER_LINES_REPORT_T WHERE USER_ID = :U AND GUID_SERVICE = :G "
                                   "AND NAME_QUERY = :Q AND ROWID_QUERY = :R", b);
           }});
    // RCHECK_ALL(PGUID_SERVICE, PNAME_QUERY, PSQL, PTYPERCHECK): marks (ALL), unmarks (NOT) or
    // inverts (INVERT) every row of the query text PSQL, which must be one SELECT with a
    // ROWID_QUERY column; it only ever runs as a sub-select, never as a statement of its own.
    r.add({P, "RCHECK_ALL", {in("PGUID_SERVICE"), in("PNAME_QUERY"), in("PSQL"), in("PTYPERCHECK")}, {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               std::string sql = textOf(c, "PSQL");
               std::string head = db::toUpperAscii(db::trimmed(sql).substr(0, 6));
               if (head != "SELECT")
                   raiseApplicationError(s, 20050, "RCHECK_ALL: the query text must be a SELECT");
               const std::string rows = "SELECT DISTINCT Q$.ROWID_QUERY FROM (" + sql + ") Q$";
               db::Binds b = keyBinds(c, "PGUID_SERVICE", "PNAME_QUERY");
               const std::string mine = "USER_ID = :U AND GUID_SERVICE = :G AND NAME_QUERY = :Q";
               std::string type = db::toUpperAscii(textOf(c, "PTYPERCHECK"));
               if (type == kAll) {
                   s.execute("INSERT INTO X$ORDER_LINES_REPORT_T (USER_ID, GUID_SERVICE, NAME_QUERY, ROWID_QUERY) "
                             "SELECT :U, :G, :Q, R.ROWID_QUERY FROM (" + rows + ") R WHERE R.ROWID_QUERY IS NOT NULL "
                             "AND NOT EXISTS (SELECT 1 FROM X$ORDER_LINES_REPORT_T X WHERE X.USER_ID = :U "
                             "AND X.GUID_SERVICE = :G AND X.NAME_QUERY = :Q AND X.ROWID_QUERY = R.ROWID_QUERY)", b);
               } else if (type == kNot) {
                   s.execute("DELETE FROM X$ORDER_LINES_REPORT_T WHERE " + mine + " AND ROWID_QUERY IN (" + rows + ")", b);
               } else if (type == kInvert) {
                   // Read both sides first: toggling while reading would see its own changes.
                   db::RowSet all = s.fetch(rows, b);
                   db::RowSet marked = s.fetch("SELECT ROWID_QUERY FROM X$ORDER_LINES_REPORT_T WHERE " + mine +
                                               " AND ROWID_QUERY IN (" + rows + ")", b);
                   std::set<std::string> isMarked;
                   for (const auto& m : marked.rows()) isMarked.insert(m[0].toString());
                   for (const auto& row : all.rows()) {
                       if (row[0].isNull()) continue;
                       db::Binds one = b;
                       one.emplace_back("R", row[0]);
                       if (isMarked.count(row[0].toString()))
                           s.execute("DELETE FROM X$ORDER_LINES_REPORT_T WHERE " + mine + " AND ROWID_QUERY = :R", one);
                       else
                           s.execute("INSERT INTO X$ORDER_LINES_REPORT_T (USER_ID, GUID_SERVICE, NAME_QUERY, "
                                     "ROWID_QUERY) VALUES (:U, :G, :Q, :R)", one);
                   }
               } else {
                   raiseApplicationError(s, 20051, "RCHECK_ALL: unknown marking type " + type);
               }
           }});
    // RCHECK_ROWS(PGUID_SERVICE, PNAME_QUERY, PROWIDS, PTYPERCHECK): marks (ALL), unmarks (NOT)
    // or inverts (INVERT) the rows whose ROWID_QUERY values PROWIDS lists, separated by ",".
    // The client sends the rows of its list in one call; the values are bound one by one and
    // never become SQL text. Empty entries are passed over.
    r.add({P, "RCHECK_ROWS", {in("PGUID_SERVICE"), in("PNAME_QUERY"), in("PROWIDS"), in("PTYPERCHECK")}, {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               std::string type = db::toUpperAscii(textOf(c, "PTYPERCHECK"));
               if (type != kAll && type != kNot && type != kInvert)
                   raiseApplicationError(s, 20051, "RCHECK_ROWS: unknown marking type " + type);
               const db::Binds key = keyBinds(c, "PGUID_SERVICE", "PNAME_QUERY");
               const std::string mine = "USER_ID = :U AND GUID_SERVICE = :G AND NAME_QUERY = :Q AND ROWID_QUERY = :R";
               const std::string ids = textOf(c, "PROWIDS");
               std::set<std::string> seen;
               std::size_t from = 0;
               while (from <= ids.size()) {
                   std::size_t to = ids.find(',', from);
                   if (to == std::string::npos) to = ids.size();
                   std::string id = db::trimmed(ids.substr(from, to - from));
                   from = to + 1;
                   // A row listed twice is marked once (an inversion would otherwise undo itself).
                   if (id.empty() || !seen.insert(id).second) continue;
                   db::Binds one = key;
                   one.emplace_back("R", id);
                   bool marked = !s.scalar("SELECT 1 FROM X$ORDER_LINES_REPORT_T WHERE " + mine, one).isNull();
                   bool wanted = type == kAll ? true : type == kNot ? false : !marked;
                   if (wanted == marked) continue;
                   if (wanted)
                       s.execute("INSERT INTO X$ORDER_LINES_REPORT_T (USER_ID, GUID_SERVICE, NAME_QUERY, ROWID_QUERY) "
                                 "VALUES (:U, :G, :Q, :R)", one);
                   else
                       s.execute("DELETE FROM X$ORDER_LINES_REPORT_T WHERE " + mine, one);
               }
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
