// MENUPACK: registered services with their rights and reports, access groups and the menu tree
// of each group. Values come by position as the launcher's windows pass them; the leading 0
// of the insert procedures is the in-out key that returns the new row's id.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

namespace schema::packages {
namespace {

using db::CallContext;

// Turns the caller's PGUID into the ITEMID the tables are keyed by. An unknown GUID raises 20020
// here, so callers use the returned id without a check of their own.
std::int64_t serviceByGuid(CallContext& c) {
    auto id = c.session().scalar("SELECT ITEMID FROM SRV_ITEM WHERE GUID = :G", {{"G", c.in("PGUID")}});
    if (id.isNull())
        raiseApplicationError(c.session(), 20020, "Service " + textOf(c, "PGUID") + " is not registered");
    return id.toInt64();
}

// A level is the pair of access group and owner, with owner 0 for the top. The result is one past
// the highest number in use: 1, 2, 5 gives 6, so gaps are not refilled, and an empty level gives 1
// through the COALESCE.
std::int64_t nextSortOrder(db::Session& s, std::int64_t accessId, std::int64_t owner) {
    return s.scalar("SELECT COALESCE(MAX(SORT_ORDER), 0) + 1 FROM MENU_ITEM WHERE ACCESSID = :A AND OWNER = :O",
                    {{"A", accessId}, {"O", owner}})
        .toInt64();
}

// Depth first: each child's subtree goes before the row itself, so no row is left with an OWNER
// that has been deleted. Children are found by OWNER alone, without the access group. The id has
// to be that of a real row, because OWNER 0 marks the top level of every group.
void deleteMenuTree(db::Session& s, std::int64_t id) {
    auto children = s.fetch("SELECT ID_CFG FROM MENU_ITEM WHERE OWNER = :ID", {{"ID", id}});
    for (const auto& row : children.rows()) deleteMenuTree(s, row[0].toInt64());
    s.execute("DELETE FROM MENU_ITEM WHERE ID_CFG = :ID", {{"ID", id}});
}

// Copies one level, then calls itself for each row's children. Two owners are carried along
// because the copies get new ids: if row 10 with child 11 is copied as 50, the child is read under
// owner 10 and written under owner 50.
void copyMenuTree(db::Session& s, std::int64_t fromAccess, std::int64_t toAccess, std::int64_t oldOwner,
                  std::int64_t newOwner) {
    // The loop reads these columns by position, r[0] to r[5], so a change to the select list has
    // to be matched in the binds below. SORT_ORDER is copied unchanged, which keeps the order and
    // the gaps of the source level.
    auto rows = s.fetch("SELECT ID_CFG, ISGROUP, MENUNAME, ITEMID, ITEMMODE, SORT_ORDER FROM MENU_ITEM "
                        "WHERE ACCESSID = :A AND OWNER = :O ORDER BY SORT_ORDER",
                        {{"A", fromAccess}, {"O", oldOwner}});
    for (const auto& r : rows.rows()) {
        std::int64_t id = insertWithNextId(
            s, "MENU_ITEM", "ID_CFG", "ACCESSID, OWNER, ISGROUP, MENUNAME, ITEMID, ITEMMODE, SORT_ORDER",
            ":A, :O, :G, :N, :I, :M, :S",
            {{"A", toAccess}, {"O", newOwner}, {"G", r[1]}, {"N", r[2]}, {"I", r[3]}, {"M", r[4]}, {"S", r[5]}});
        // The old id selects the children to read and the new id becomes their owner. A row
        // without children fetches nothing, which ends the recursion.
        copyMenuTree(s, fromAccess, toAccess, r[0].toInt64(), id);
    }
}

}  // namespace

// Routines that write are registered through addAdminOnly; the three that only read,
// SERVICEEXISTS, GET_MENU_ITEM_RIGHT and GET_ACTIVE_RIGHTS_REP, go straight to r.add.
void registerMenuPack(db::RoutineRegistry& r) {
    const std::string P = "MENUPACK";

    // INS_SRVITEM(PITEMID in-out, PCREATEBTN, PGUID, PDLLNAME, PSRVNAME, PISLANG): registers a
    // service; PITEMID returns its id.
    addAdminOnly(r, {P,
                     "INS_SRVITEM",
                     {inout("PITEMID", kInt), in("PCREATEBTN", kInt), in("PGUID"), in("PDLLNAME"),
                      in("PSRVNAME"), in("PISLANG", kInt)},
                     {},
                     [](CallContext& c) {
                         // The incoming PITEMID is not read, the id comes from insertWithNextId.
                         // Null flags are stored as 0.
                         std::int64_t id = insertWithNextId(
                             c.session(), "SRV_ITEM", "ITEMID",
                             "GUID, DLLNAME, SRVNAME, CREATEBTN, ISLANG", ":G, :D, :N, :B, :L",
                             {{"G", c.in("PGUID")},
                              {"D", c.in("PDLLNAME")},
                              {"N", c.in("PSRVNAME")},
                              {"B", intOr(c, "PCREATEBTN", 0)},
                              {"L", intOr(c, "PISLANG", 0)}});
                         c.out("PITEMID", id);
                     }});
    // INS_SRVITEM_MODE(PGUID, PID, PNAME, PISLANG): appends a right to a registered service.
    addAdminOnly(r, {P,
                     "INS_SRVITEM_MODE",
                     {in("PGUID"), in("PID", kInt), in("PNAME"), in("PISLANG", kInt)},
                     {},
                     [](CallContext& c) {
                         std::int64_t item = serviceByGuid(c);
                         // An aggregate without GROUP BY yields exactly one row even when the
                         // service has no rights yet, so the first right is inserted with
                         // SORT_ORDER 1. Appending matters: GET_MENU_ITEM_RIGHT matches rights to
                         // the access-mode text by their place in this order, and a right put in
                         // between would shift the later ones.
                         c.session().execute(
                             "INSERT INTO SRV_RIGHT (ITEMID, SORT_ORDER, RIGHT_ID, NAME, ISLANG) "
                             "SELECT :I, COALESCE(MAX(SORT_ORDER), 0) + 1, :R, :N, :L FROM "
                             "SRV_RIGHT WHERE ITEMID = :I",
                             {{"I", item},
                              {"R", c.in("PID")},
                              {"N", c.in("PNAME")},
                              {"L", intOr(c, "PISLANG", 0)}});
                     }});
    // INS_REPORT_ITEM(PGUID, PRGUID, PRNAME, PRDESC, PPOSITION): a report of a service.
    addAdminOnly(r, {P,
                     "INS_REPORT_ITEM",
                     {in("PGUID"), in("PRGUID"), in("PRNAME"), in("PRDESC"), in("PPOSITION", kInt)},
                     {},
                     [](CallContext& c) {
                         // Unlike a right's SORT_ORDER, the position is the caller's own number, 0
                         // when null, and is not checked against the service's other reports.
                         c.session().execute(
                             "INSERT INTO SRV_REPORT (ITEMID, RGUID, RNAME, RDESC, POSITION) "
                             "VALUES (:I, :G, :N, :D, :P)",
                             {{"I", serviceByGuid(c)},
                              {"G", c.in("PRGUID")},
                              {"N", c.in("PRNAME")},
                              {"D", c.in("PRDESC")},
                              {"P", intOr(c, "PPOSITION", 0)}});
                     }});
    // INS_MENUGRP(PID in-out, PNAME, POWNER, PACCESSID): a menu (group) at the end of its level.
    addAdminOnly(
        r, {P,
            "INS_MENUGRP",
            {inout("PID", kInt), in("PNAME"), in("POWNER", kInt), in("PACCESSID", kInt)},
            {},
            [](CallContext& c) {
                // A null POWNER means the top level, owner 0. The same pair is used for the new
                // row and for nextSortOrder, so the number belongs to the level the row lands in.
                std::int64_t access = requireInt(c, "PACCESSID"), owner = intOr(c, "POWNER", 0);
                c.out("PID", insertWithNextId(c.session(), "MENU_ITEM", "ID_CFG",
                                              "ACCESSID, OWNER, ISGROUP, MENUNAME, SORT_ORDER",
                                              ":A, :O, 1, :N, :S",
                                              {{"A", access},
                                               {"O", owner},
                                               {"N", c.in("PNAME")},
                                               {"S", nextSortOrder(c.session(), access, owner)}}));
            }});
    // INS_MENUITEM(PID in-out, POWNER, PACCESSID, PITEMID, PITEMMODE): a service in a menu.
    addAdminOnly(
        r, {P,
            "INS_MENUITEM",
            {inout("PID", kInt), in("POWNER", kInt), in("PACCESSID", kInt), in("PITEMID", kInt),
             in("PITEMMODE")},
            {},
            [](CallContext& c) {
                std::int64_t access = requireInt(c, "PACCESSID"), owner = intOr(c, "POWNER", 0);
                // The service's name is copied into the menu row, so UPD_MENU can later rename the
                // entry without touching SRV_ITEM.
                auto name = c.session().scalar("SELECT SRVNAME FROM SRV_ITEM WHERE ITEMID = :I",
                                               {{"I", c.in("PITEMID")}});
                // Null covers both a missing service and one registered without a name; either way
                // 20021 is raised before anything is inserted.
                if (name.isNull())
                    raiseApplicationError(c.session(), 20021,
                                          "Service " + textOf(c, "PITEMID") + " is not registered");
                c.out("PID", insertWithNextId(
                                 c.session(), "MENU_ITEM", "ID_CFG",
                                 "ACCESSID, OWNER, ISGROUP, MENUNAME, ITEMID, ITEMMODE, SORT_ORDER",
                                 ":A, :O, 0, :N, :I, :M, :S",
                                 {{"A", access},
                                  {"O", owner},
                                  {"N", name},
                                  {"I", c.in("PITEMID")},
                                  {"M", c.in("PITEMMODE")},
                                  {"S", nextSortOrder(c.session(), access, owner)}}));
            }});
    // Works for groups and service rows alike. An id that matches no row changes nothing and
    // raises no error.
    addAdminOnly(r, {P, "UPD_MENU", {in("PID", kInt), in("PNAME")}, {}, [](CallContext& c) {
                         c.session().execute(
                             "UPDATE MENU_ITEM SET MENUNAME = :N WHERE ID_CFG = :ID",
                             {{"N", c.in("PNAME")}, {"ID", c.in("PID")}});
                     }});
    // DEL_MENUITEM(PID): a menu row; a group goes with everything under it.
    addAdminOnly(r, {P, "DEL_MENUITEM", {in("PID", kInt)}, {}, [](CallContext& c) {
                         deleteMenuTree(c.session(), requireInt(c, "PID"));
                     }});
    // Only the row itself is updated. Its children follow because they refer to it by OWNER, its
    // ACCESSID stays as it was, and siblings are not renumbered, so the caller chooses a fitting
    // PSORT_ORDER.
    addAdminOnly(r, {P,
                     "MOVE_ITEM",
                     {in("PID", kInt), in("POWNER", kInt), in("PSORT_ORDER", kInt)},
                     {},
                     [](CallContext& c) {
                         c.session().execute(
                             "UPDATE MENU_ITEM SET OWNER = :O, SORT_ORDER = :S WHERE ID_CFG = :ID",
                             {{"O", intOr(c, "POWNER", 0)},
                              {"S", intOr(c, "PSORT_ORDER", 0)},
                              {"ID", c.in("PID")}});
                     }});
    // Replaces the whole access-mode text of one menu row, not a single right and not SRV_RIGHT.
    // GET_MENU_ITEM_RIGHT shows how the text is read: one character per right, starting at the
    // second.
    addAdminOnly(r, {P, "UPD_RIGHT", {in("PID", kInt), in("PITEMMODE")}, {}, [](CallContext& c) {
                         c.session().execute(
                             "UPDATE MENU_ITEM SET ITEMMODE = :M WHERE ID_CFG = :ID",
                             {{"M", c.in("PITEMMODE")}, {"ID", c.in("PID")}});
                     }});
    // The new group starts without menu rows; DUBLICATE_ACCESS is the routine that fills one from
    // another group.
    addAdminOnly(r, {P, "INS_ACCESS", {inout("PID", kInt), in("PNAME")}, {}, [](CallContext& c) {
                         c.out("PID", insertWithNextId(c.session(), "ACCESS_GROUP", "ACCESSID",
                                                       "NAME", ":N", {{"N", c.in("PNAME")}}));
                     }});
    addAdminOnly(r, {P, "UPD_ACCESS", {in("PACCESSID", kInt), in("PNAME")}, {}, [](CallContext& c) {
                         c.session().execute(
                             "UPDATE ACCESS_GROUP SET NAME = :N WHERE ACCESSID = :A",
                             {{"N", c.in("PNAME")}, {"A", c.in("PACCESSID")}});
                     }});
    // DEL_ACCESS_RECURCIVE(PACCESSID): a group with its menus; refused while users have it.
    addAdminOnly(r, {P, "DEL_ACCESS_RECURCIVE", {in("PACCESSID", kInt)}, {}, [](CallContext& c) {
                         db::Binds a{{"A", requireInt(c, "PACCESSID")}};
                         if (c.session()
                                 .scalar("SELECT COUNT(*) FROM SYSUSER WHERE ACCESSID = :A", a)
                                 .toInt64() > 0)
                             raiseApplicationError(c.session(), 20022,
                                                   "Users are attached to the access group");
                         // Each menu row carries its group's ACCESSID at every depth, so one flat
                         // DELETE clears the tree without deleteMenuTree. The menus go before the
                         // group, so that no menu row is left naming a deleted group.
                         c.session().execute("DELETE FROM MENU_ITEM WHERE ACCESSID = :A", a);
                         c.session().execute("DELETE FROM ACCESS_GROUP WHERE ACCESSID = :A", a);
                     }});
    // DUBLICATE_ACCESS(PACCESSID, PNAME, PID out): a new group with a copy of the menu tree.
    addAdminOnly(r, {P,
                     "DUBLICATE_ACCESS",
                     {in("PACCESSID", kInt), in("PNAME"), out("PID", kInt)},
                     {},
                     [](CallContext& c) {
                         std::int64_t from = requireInt(c, "PACCESSID");
                         // The group has to exist first, since its new id is written into every
                         // copied menu row.
                         std::int64_t id = insertWithNextId(c.session(), "ACCESS_GROUP", "ACCESSID",
                                                            "NAME", ":N", {{"N", c.in("PNAME")}});
                         // Both owners start at 0, the top level on either side. A source without
                         // menu rows simply gives a group with an empty menu.
                         copyMenuTree(c.session(), from, id, 0, 0);
                         c.out("PID", id);
                     }});
    // Changes the CREATEBTN flag only, with null stored as 0; the name, GUID and DLL name stay as
    // registered.
    addAdminOnly(
        r,
        {P, "UPD_SRVITEMS", {in("PITEMID", kInt), in("PCREATEBTN", kInt)}, {}, [](CallContext& c) {
             c.session().execute("UPDATE SRV_ITEM SET CREATEBTN = :B WHERE ITEMID = :I",
                                 {{"B", intOr(c, "PCREATEBTN", 0)}, {"I", c.in("PITEMID")}});
         }});
    // SERVICEEXISTS(PID, PITEMID in-out): PITEMID returns how many menu rows use service PID.
    r.add({P, "SERVICEEXISTS", {in("PID", kInt), inout("PITEMID", kInt)}, {}, [](CallContext& c) {
               // Despite its name, PITEMID returns a count taken over the menus of all access
               // groups, the same count that DEL_SRVITEM tests. 0 means the service is in no menu.
               c.out("PITEMID", c.session().scalar("SELECT COUNT(*) FROM MENU_ITEM WHERE ITEMID = :I",
                                                   {{"I", c.in("PID")}}));
           }});
    // DEL_SRVITEM(PITEMID): a registration with its rights and reports. Refused while a menu
    // still uses the service, so that no menu row points at nothing.
    addAdminOnly(r, {P, "DEL_SRVITEM", {in("PITEMID", kInt)}, {}, [](CallContext& c) {
                         db::Binds i{{"I", requireInt(c, "PITEMID")}};
                         if (c.session()
                                 .scalar("SELECT COUNT(*) FROM MENU_ITEM WHERE ITEMID = :I", i)
                                 .toInt64() > 0)
                             raiseApplicationError(c.session(), 20023,
                                                   "The service is still used in menus");
                         // Rights and reports go before the service they refer to by ITEMID.
                         c.session().execute("DELETE FROM SRV_RIGHT WHERE ITEMID = :I", i);
                         c.session().execute("DELETE FROM SRV_REPORT WHERE ITEMID = :I", i);
                         c.session().execute("DELETE FROM SRV_ITEM WHERE ITEMID = :I", i);
                     }});
    // Takes the service out of the menus of every access group, which clears the way for
    // DEL_SRVITEM. The ISGROUP condition keeps group rows out of the DELETE, and the remaining
    // rows keep their SORT_ORDER, gaps included.
    addAdminOnly(r, {P, "DEL_SRV_FROM_ALL_MNU", {in("PITEMID", kInt)}, {}, [](CallContext& c) {
                         c.session().execute(
                             "DELETE FROM MENU_ITEM WHERE ITEMID = :I AND ISGROUP = 0",
                             {{"I", c.in("PITEMID")}});
                     }});
    // GET_MENU_ITEM_RIGHT(PID_CFG) -> cursor RCHECK ("+" granted), NAME, SOURCE_NAME, ISLANG:
    // the rights of the menu row's service in their order, read against its access-mode text.
    r.add({P, "GET_MENU_ITEM_RIGHT", {in("PID_CFG", kInt)}, kCursor, [](CallContext& c) {
               auto mode = c.session().scalar("SELECT ITEMMODE FROM MENU_ITEM WHERE ID_CFG = :ID",
                                              {{"ID", c.in("PID_CFG")}}).toString();
               // The rights come through the menu row's ITEMID, so a group made by INS_MENUGRP,
               // which has none, gives an empty cursor. ORDER BY is essential, because the loop
               // below pairs rights with characters by index.
               db::RowSet rights = c.session().fetch(
                   "SELECT R.NAME, R.NAME AS SOURCE_NAME, R.ISLANG FROM SRV_RIGHT R "
                   "JOIN MENU_ITEM M ON M.ITEMID = R.ITEMID WHERE M.ID_CFG = :ID ORDER BY R.SORT_ORDER",
                   {{"ID", c.in("PID_CFG")}});
               db::RowSet out({{"RCHECK", db::ColumnType::Text, 1}, {"NAME", db::ColumnType::Text, 60},
                               {"SOURCE_NAME", db::ColumnType::Text, 150}, {"ISLANG", db::ColumnType::Integer}});
               for (std::size_t i = 0; i < rights.size(); ++i) {
                   // The first character of the mode is skipped: right i is read from position i +
                   // 1. With "1101" and four rights, positions 1, 2 and 3 give "+", "-", "+", and
                   // the fourth right lies past the end of the text and gets "-". Rights appended
                   // after the mode was saved therefore start as not granted.
                   bool granted = i + 1 < mode.size() && mode[i + 1] == '1';
                   out.append({core::Variant(granted ? "+" : "-"), rights.row(i)[0], rights.row(i)[1], rights.row(i)[2]});
               }
               c.resultCursor(std::move(out));
           }});
    // GET_ACTIVE_RIGHTS_REP(PRGUID) -> 1 when the current user may run the report: an
    // administrator always, everybody while the report right (ACCESS_RIGHT 2) is inactive,
    // others when the report is in no role or in one of theirs.
    r.add({P, "GET_ACTIVE_RIGHTS_REP", {in("PRGUID")}, kInt, [](CallContext& c) {
               db::Session& s = c.session();
               // Administrators are answered from the session state alone, without a query.
               if (s.stateValue("IS_ADMIN").toString() == "1") return c.result(std::int64_t(1));
               // One trip for the three questions: a window asks for each of its reports.
               const db::RowSet answers = s.fetch(
                   "SELECT (SELECT COUNT(*) FROM ACCESS_RIGHT WHERE ID = 2 AND IS_ACTIVE = 1),"
                   " (SELECT COUNT(*) FROM REPORT_ROLE_ITEM WHERE RGUID = :G),"
                   " (SELECT COUNT(*) FROM REPORT_ROLE_ITEM I JOIN REPORT_ROLE_MEMBER M"
                   " ON M.ID_ROLE = I.ID_ROLE WHERE I.RGUID = :G AND M.USER_ID = :U)",
                   {{"G", c.in("PRGUID")}, {"U", currentUserId(s)}});
               // The outer SELECT has no FROM and so returns exactly one row, which makes row(0)
               // present even when all three counts are 0.
               const bool rightActive = answers.row(0)[0].toInt64() > 0;
               const bool inRole = answers.row(0)[1].toInt64() > 0;
               const bool mine = answers.row(0)[2].toInt64() > 0;
               // The conditional binds looser than ||, so all three tests decide together. Counts
               // 1, 2, 0 (right active, report in two roles, user in neither) give 0; with 1, 2, 1
               // the user's own role gives 1; with 1, 0, 0 the report is in no role and the answer
               // is 1.
               c.result(std::int64_t(!rightActive || !inRole || mine ? 1 : 0));
           }});
}

}  // namespace schema::packages
