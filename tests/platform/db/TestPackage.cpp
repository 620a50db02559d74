/*
 * Registers a set of C++ lambdas in the global routine registry, so that tests can call them like
 * stored routines. Each entry pairs a name and parameter list with a body that reads its arguments
 * from the call context, runs SQL on that call's session and hands values back through the same
 * context. The bodies share no C++ state: they meet only in the ITEM, ITEM_GROUP and SETTING
 * tables, which the session must already provide.
 */
#include "DbFixture.h"

#include "core/TextUtils.h"
#include "db/SqlNames.h"

#include <mutex>

namespace dbtest {

// TEST_PACK: one routine per kind of parameter, a function returning a cursor, an out cursor,
// BLOBs, package variables read through to a table and a routine that fails after writing.
void registerTestPackage() {
    // The registry outlives a single test, so repeated or concurrent calls must add the entries
    // just once. If the lambda throws, the flag stays unset and the next call starts it again from
    // the first entry.
    static std::once_flag once;
    std::call_once(once, [] {
        using db::ParamMode;
        using db::ParamType;
        auto& r = db::RoutineRegistry::global();
        r.add({"TEST_PACK", "ADD_ITEM",
               {{"PID", ParamMode::InOut, ParamType::Integer}, {"PNAME"}, {"PPRICE", ParamMode::In, ParamType::Float}},
               {}, [](db::CallContext& c) {
                   // The aggregate yields one row even when ITEM is empty, so COALESCE makes the
                   // first id 0 + 1 = 1; with ids 1, 2 and 5 the next is 6. The incoming PID is
                   // never read, only overwritten.
                   auto id = c.session().scalar(
                       "INSERT INTO ITEM (ID, NAME, PRICE) SELECT COALESCE(MAX(ID), 0) + 1, :N, :P FROM ITEM RETURNING ID",
                       {{"N", c.in("PNAME")}, {"P", c.in("PPRICE")}});
                   c.out("PID", id);
               }});
        r.add({"TEST_PACK", "DOUBLE_IT", {{"PVALUE", ParamMode::InOut, ParamType::Integer}}, {},
               [](db::CallContext& c) { c.out("PVALUE", c.in("PVALUE").toInt64() * 2); }});
        r.add({"TEST_PACK", "ITEM_NAME", {{"PID", ParamMode::In, ParamType::Integer}, {"PNAME", ParamMode::Out}}, {},
               [](db::CallContext& c) {
                   c.out("PNAME", c.session().scalar("SELECT NAME FROM ITEM WHERE ID = :ID", {{"ID", c.in("PID")}}));
               }});
        r.add({"TEST_PACK", "COUNT_ITEMS", {{"PGROUP", ParamMode::In, ParamType::Integer}}, ParamType::Integer,
               [](db::CallContext& c) {
                   c.result(c.session().scalar("SELECT COUNT(*) FROM ITEM WHERE GROUP_ID = :G", {{"G", c.in("PGROUP")}}));
               }});
        r.add({"TEST_PACK",
               "ITEMS_OF_GROUP",
               {{"PGROUP", ParamMode::In, ParamType::Integer}},
               ParamType::Cursor,
               [](db::CallContext& c) {
                   // Passes the query and its binds under the name RESULT, whereas GROUPS below
                   // passes rows it has already fetched.
                   c.outCursor(
                       "RESULT",
                       db::RowsQuery{"SELECT ID, NAME FROM ITEM WHERE GROUP_ID = :G ORDER BY ID",
                                     {{"G", c.in("PGROUP")}}});
               }});
        r.add({"TEST_PACK", "GROUPS", {{"P_DATASET", ParamMode::Out, ParamType::Cursor}}, {}, [](db::CallContext& c) {
                   c.outCursor("P_DATASET", c.session().fetch("SELECT GROUP_ID, NAME FROM ITEM_GROUP ORDER BY GROUP_ID"));
               }});
        r.add({"TEST_PACK", "PUT_BODY", {{"PID", ParamMode::In, ParamType::Integer}, {"PBODY", ParamMode::In, ParamType::Blob}},
               {}, [](db::CallContext& c) {
                   // The affected row count is ignored, so an unknown PID changes nothing and
                   // raises no error here.
                   c.session().execute("UPDATE ITEM SET BODY = :B WHERE ID = :ID", {{"B", c.in("PBODY")}, {"ID", c.in("PID")}});
               }});
        r.add({"TEST_PACK", "GET_BODY", {{"PID", ParamMode::In, ParamType::Integer}, {"PBODY", ParamMode::Out, ParamType::Blob}},
               {}, [](db::CallContext& c) {
                   c.out("PBODY", c.session().scalar("SELECT BODY FROM ITEM WHERE ID = :ID", {{"ID", c.in("PID")}}));
               }});
        r.add({"TEST_PACK", "FAIL_AFTER_WRITE", {{"PNAME"}}, {}, [](db::CallContext& c) {
                   // The insert must run before the raise, so that there is a write for the
                   // caller's transaction handling to keep or undo; the body itself rolls nothing
                   // back.
                   c.session().execute("INSERT INTO ITEM (ID, NAME) VALUES (100, :N)", {{"N", c.in("PNAME")}});
                   c.session().raise(20001, "Refused after writing", "test");
               }});
        r.add({"TEST_PACK",
               "PUT_ITEM",
               {{"PID", ParamMode::In, ParamType::Integer}, {"PNAME"}},
               {},
               [](db::CallContext& c) {
                   c.session().execute("INSERT INTO ITEM (ID, NAME) VALUES (:ID, :N)",
                                       {{"ID", c.in("PID")}, {"N", c.in("PNAME")}});
               },
               true});
        r.add({"TEST_PACK", "SET_PARAM", {{"PNAME"}, {"PVALUE"}}, {}, [](db::CallContext& c) {
                   c.session().raise(20002, "The setting is refused", "test");
               }});
        r.add({"", "STANDALONE_ECHO", {{"PTEXT"}}, ParamType::Text,
               [](db::CallContext& c) { c.result(c.in("PTEXT")); }});
        // The first callback reads a variable and the second writes it. Both upper-case the name,
        // so SETTING must hold its names in upper case to be found.
        r.setVariables("TEST_PACK",
                       {[](db::Session& s, std::string_view name) -> std::optional<core::Variant> {
                            auto rows = s.fetch("SELECT VALUE FROM SETTING WHERE NAME = :N",
                                                {{"N", core::upperCase(name)}});
                            // An empty optional means there is no such variable, which keeps it
                            // distinct from a row whose VALUE is null.
                            if (rows.empty()) return std::nullopt;
                            return rows.row(0)[0];
                        },
                        [](db::Session& s, std::string_view name, const core::Variant& v) {
                            // Updates only: an unknown name matches no row, gives false and
                            // creates nothing.
                            return s.execute("UPDATE SETTING SET VALUE = :V WHERE NAME = :N",
                                             {{"V", v}, {"N", core::upperCase(name)}}) > 0;
                        }});
    });
}

}  // namespace dbtest
