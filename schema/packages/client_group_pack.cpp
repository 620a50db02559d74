// CLIENT_GROUP_PACK: named groups of clients of one kind (WHO 1 firms, 0 private persons) and
// their members. A failing call leaves none of its changes; none commits.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/Packages.h"

#include "core/TextUtils.h"

namespace schema::packages {
namespace {

// The group's kind; application error 20401 when there is no such group.
std::int64_t groupKind(db::CallContext& c, const char* idParam) {
    const core::Variant who = c.session().scalar("SELECT WHO FROM CLIENT_GROUP WHERE ID = :G",
                                                 {{"G", requireInt(c, idParam)}});
    if (who.isNull()) raiseApplicationError(c.session(), 20401, "No such client group");
    return who.toInt64();
}

std::string clientGroupName(db::CallContext& c) {
    const std::string name = core::trim(textOf(c, "PNAME"));
    if (name.empty()) raiseApplicationError(c.session(), 20402, "A client group needs a name");
    if (name.size() > 60) raiseApplicationError(c.session(), 20403, "The group's name is too long");
    return name;
}

}  // namespace

void registerClientGroupPack(db::RoutineRegistry& r) {
    const std::string P = "CLIENT_GROUP_PACK";
    // INS_CLIENTGROUP(PWHO, PNAME, POTMETKA) -> the new group's id. The name is trimmed and must
    // not be empty (20402); POTMETKA is ignored.
    r.add({P,
           "INS_CLIENTGROUP",
           {in("PWHO", kFloat), in("PNAME"), in("POTMETKA", kFloat)},
           kFloat,
           [](db::CallContext& c) {
               const std::int64_t who = requireInt(c, "PWHO");
               c.result(insertWithNextId(c.session(), "CLIENT_GROUP", "ID", "WHO, NAME", ":W, :N",
                                         {{"W", who == 1 ? 1 : 0}, {"N", clientGroupName(c)}}));
           }});
    // UPD_CLIENTGROUP(PID_GROUP, PWHO, PNAME, POTMETKA): renames the group (its kind stays).
    r.add({P,
           "UPD_CLIENTGROUP",
           {in("PID_GROUP", kFloat), in("PWHO", kFloat), in("PNAME"), in("POTMETKA", kFloat)},
           {},
           [](db::CallContext& c) {
               groupKind(c, "PID_GROUP");
               c.session().execute("UPDATE CLIENT_GROUP SET NAME = :N WHERE ID = :G",
                                   {{"N", clientGroupName(c)}, {"G", requireInt(c, "PID_GROUP")}});
           }});
    // CLIENTGROUP_EXIST(PNAME) -> 1 when a group of that name (trimmed, any case) exists, else 0.
    r.add({P, "CLIENTGROUP_EXIST", {in("PNAME")}, kInt, [](db::CallContext& c) {
               const std::string wanted = core::trim(textOf(c, "PNAME"));
               const db::RowSet names = c.session().fetch("SELECT NAME FROM CLIENT_GROUP");
               std::int64_t found = 0;
               for (std::size_t i = 0; i < names.size(); ++i)
                   if (core::sameText(core::trim(names.value(i, "NAME").toString()), wanted))
                       found = 1;
               c.result(found);
           }});
    // DEL_CLIENTGROUP(PID_GROUP, PWHO): the group and its members; 20401 when there is none.
    r.add({P,
           "DEL_CLIENTGROUP",
           {in("PID_GROUP", kFloat), in("PWHO", kFloat)},
           {},
           [](db::CallContext& c) {
               groupKind(c, "PID_GROUP");
               const db::Binds g{{"G", requireInt(c, "PID_GROUP")}};
               deleteRows(c.session(), "CLIENT_GROUP_ITEM", "ID_GROUP = :G", g);
               deleteRows(c.session(), "CLIENT_GROUP", "ID = :G", g);
           }});
    // ADD_IN_GROUP(PID_GROUP, PID_CLIENT, PWHO): a client the user sees (V_BGLCLIENT) into the
    // group; refused (20404) for a client of the other kind or one the user does not see; a
    // member already there stays once.
    r.add(
        {P,
         "ADD_IN_GROUP",
         {in("PID_GROUP", kFloat), in("PID_CLIENT", kFloat), in("PWHO", kFloat)},
         {},
         [](db::CallContext& c) {
             const std::int64_t kind = groupKind(c, "PID_GROUP");
             const db::Binds b{{"G", requireInt(c, "PID_GROUP")},
                               {"C", requireInt(c, "PID_CLIENT")},
                               {"W", requireInt(c, "PWHO")}};
             const bool seen =
                 !c.session()
                      .scalar("SELECT 1 FROM V_BGLCLIENT WHERE ID = :C AND WHO = :W", b)
                      .isNull();
             if (!seen || kind != requireInt(c, "PWHO"))
                 raiseApplicationError(c.session(), 20404,
                                       "The client cannot join this client group");
             const bool member = !c.session()
                                      .scalar(
                                          "SELECT 1 FROM CLIENT_GROUP_ITEM WHERE ID_GROUP = :G AND "
                                          "ID_CLIENT = :C AND WHO = :W",
                                          b)
                                      .isNull();
             if (!member)
                 c.session().execute(
                     "INSERT INTO CLIENT_GROUP_ITEM (ID_GROUP, ID_CLIENT, WHO) VALUES (:G, :C, :W)",
                     b);
         }});
    // ADD_ALL_IN_GROUP(PID_GROUP, PWHO): every client of the group's kind the user sees.
    r.add(
        {P,
         "ADD_ALL_IN_GROUP",
         {in("PID_GROUP", kFloat), in("PWHO", kFloat)},
         {},
         [](db::CallContext& c) {
             const std::int64_t kind = groupKind(c, "PID_GROUP");
             c.session().execute(
                 "INSERT INTO CLIENT_GROUP_ITEM (ID_GROUP, ID_CLIENT, WHO) SELECT :G, V.ID, V.WHO "
                 "FROM V_BGLCLIENT V WHERE V.WHO = :W AND NOT EXISTS (SELECT 1 FROM "
                 "CLIENT_GROUP_ITEM I WHERE I.ID_GROUP = :G AND I.ID_CLIENT = V.ID AND I.WHO = "
                 "V.WHO)",
                 {{"G", requireInt(c, "PID_GROUP")}, {"W", kind}});
         }});
    // REMOVE_FROM_GROUP(PID_GROUP, PID_CLIENT, PWHO): one member out of the group.
    r.add({P,
           "REMOVE_FROM_GROUP",
           {in("PID_GROUP", kFloat), in("PID_CLIENT", kFloat), in("PWHO", kFloat)},
           {},
           [](db::CallContext& c) {
               deleteRows(c.session(), "CLIENT_GROUP_ITEM",
                          "ID_GROUP = :G AND ID_CLIENT = :C AND WHO = :W",
                          {{"G", requireInt(c, "PID_GROUP")},
                           {"C", requireInt(c, "PID_CLIENT")},
                           {"W", requireInt(c, "PWHO")}});
           }});
    // REMOVE_ALL_FROM_GROUP(PID_GROUP, PWHO): every member out of the group.
    r.add({P,
           "REMOVE_ALL_FROM_GROUP",
           {in("PID_GROUP", kFloat), in("PWHO", kFloat)},
           {},
           [](db::CallContext& c) {
               deleteRows(c.session(), "CLIENT_GROUP_ITEM", "ID_GROUP = :G",
                          {{"G", requireInt(c, "PID_GROUP")}});
           }});
}

}  // namespace schema::packages
