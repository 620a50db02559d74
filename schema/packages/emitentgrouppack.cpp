// EMITENTGROUPPACK: issuer groups (ISSUER_GROUP, their members ISSUER_GROUP_ITEM and their
// descriptions ISSUER_GROUP_NOTE), as the issuer reports window keeps them. A refused call
// changes nothing.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/Packages.h"

#include "core/TextUtils.h"

namespace schema::packages {
namespace {

// Whether another group than `self` has the name, its case ignored by the one folding rule.
bool nameTaken(db::Session& s, const std::string& name, std::int64_t self) {
    const db::RowSet rows = s.fetch("SELECT ID, NAME FROM ISSUER_GROUP", {});
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows.value(r, "ID").toInt64() != self &&
            core::sameText(core::trim(rows.value(r, "NAME").toString()), name))
            return true;
    return false;
}

// A group's name: trimmed, not empty, at most 40 characters, no other group's (`self` is the
// group being renamed, 0 for a new one).
std::string checkedName(db::CallContext& c, std::int64_t self) {
    db::Session& s = c.session();
    const std::string name = core::trim(textOf(c, "P_NAME"));
    if (name.empty()) raiseApplicationError(s, 20101, "The issuer group needs a name");
    if (core::characterCount(name) > 40)
        raiseApplicationError(s, 20102, "The issuer group's name is longer than 40 characters");
    if (nameTaken(s, name, self))
        raiseApplicationError(s, 20103, "An issuer group of that name exists: " + name);
    return name;
}

void requireGroup(db::CallContext& c, std::int64_t id) {
    if (c.session()
            .scalar("SELECT COUNT(*) FROM ISSUER_GROUP WHERE ID = :ID", {{"ID", id}})
            .toInt64() == 0)
        raiseApplicationError(c.session(), 20104, "No issuer group " + std::to_string(id));
}

// The firm of a group: null unless above 0.
core::Variant firmOf(db::CallContext& c) {
    const std::int64_t firm = intOr(c, "P_ID_FIRM", 0);
    return firm > 0 ? core::Variant(firm) : core::Variant();
}

void writeNote(db::CallContext& c, std::int64_t id) {
    db::Session& s = c.session();
    deleteRows(s, "ISSUER_GROUP_NOTE", "ID_GROUP = :ID", {{"ID", id}});
    s.execute("INSERT INTO ISSUER_GROUP_NOTE (ID_GROUP, DESCRIPTION) VALUES (:ID, :D)",
              {{"ID", id}, {"D", c.in("P_DESCRIPTION")}});
}

}  // namespace

void registerEmitentGroupPack(db::RoutineRegistry& r) {
    const std::string P = "EMITENTGROUPPACK";
    // INS_EMITENTGROUP(P_NAME, P_DESCRIPTION[, P_ID_FIRM]) -> the new group's id. Refuses an
    // empty name, one of more than 40 characters and one another group has (case ignored).
    r.add({P,
           "INS_EMITENTGROUP",
           {in("P_NAME"), in("P_DESCRIPTION"), in("P_ID_FIRM", kInt)},
           kInt,
           [](db::CallContext& c) {
               const std::string name = checkedName(c, 0);
               const std::int64_t id =
                   insertWithNextId(c.session(), "ISSUER_GROUP", "ID", "NAME, ID_FIRM", ":N, :F",
                                    {{"N", name}, {"F", firmOf(c)}});
               writeNote(c, id);
               c.result(id);
           }});
    // UPD_EMITENTGROUP(P_ID, P_NAME, P_DESCRIPTION[, P_ID_FIRM]): the same checks; an unknown
    // group is refused.
    r.add({P,
           "UPD_EMITENTGROUP",
           {in("P_ID", kInt), in("P_NAME"), in("P_DESCRIPTION"), in("P_ID_FIRM", kInt)},
           {},
           [](db::CallContext& c) {
               const std::int64_t id = requireInt(c, "P_ID");
               requireGroup(c, id);
               const std::string name = checkedName(c, id);
               c.session().execute("UPDATE ISSUER_GROUP SET NAME = :N, ID_FIRM = :F WHERE ID = :ID",
                                   {{"N", name}, {"F", firmOf(c)}, {"ID", id}});
               writeNote(c, id);
           }});
    // DEL_EMITENTGROUP(P_ID): the group with its members and description.
    r.add({P, "DEL_EMITENTGROUP", {in("P_ID", kInt)}, {}, [](db::CallContext& c) {
               const db::Binds id{{"ID", requireInt(c, "P_ID")}};
               for (const auto& [table, where] : {std::pair{"ISSUER_GROUP_ITEM", "ID_GROUP = :ID"},
                                                  std::pair{"ISSUER_GROUP_NOTE", "ID_GROUP = :ID"},
                                                  std::pair{"ISSUER_GROUP", "ID = :ID"}})
                   deleteRows(c.session(), table, where, id);
           }});
    // ADD_IN_GROUP(P_ID_GROUP, P_ID_EMITENT): one issuer into the group (nothing when it is in
    // already); an unknown group or issuer is refused.
    r.add(
        {P,
         "ADD_IN_GROUP",
         {in("P_ID_GROUP", kInt), in("P_ID_EMITENT", kInt)},
         {},
         [](db::CallContext& c) {
             const std::int64_t group = requireInt(c, "P_ID_GROUP");
             const std::int64_t issuer = requireInt(c, "P_ID_EMITENT");
             requireGroup(c, group);
             db::Session& s = c.session();
             if (s.scalar("SELECT COUNT(*) FROM ISSUER WHERE ID = :E", {{"E", issuer}}).toInt64() ==
                 0)
                 raiseApplicationError(s, 20105, "No issuer " + std::to_string(issuer));
             s.execute(
                 "INSERT INTO ISSUER_GROUP_ITEM (ID_GROUP, ID_EMITENT) SELECT :G, :E FROM DUAL\n"
                 " WHERE NOT EXISTS (SELECT 1 FROM ISSUER_GROUP_ITEM WHERE ID_GROUP = :G AND "
                 "ID_EMITENT = :E)",
                 {{"G", group}, {"E", issuer}});
         }});
    // ADD_ALL_IN_GROUP(P_ID_GROUP): every issuer not yet in the group.
    r.add({P, "ADD_ALL_IN_GROUP", {in("P_ID_GROUP", kInt)}, {}, [](db::CallContext& c) {
               const std::int64_t group = requireInt(c, "P_ID_GROUP");
               requireGroup(c, group);
               c.session().execute(
                   "INSERT INTO ISSUER_GROUP_ITEM (ID_GROUP, ID_EMITENT) SELECT :G, I.ID FROM "
                   "ISSUER I\n"
                   " WHERE NOT EXISTS (SELECT 1 FROM ISSUER_GROUP_ITEM GI WHERE GI.ID_GROUP = :G "
                   "AND GI.ID_EMITENT = I.ID)",
                   {{"G", group}});
           }});
    // REMOVE_FROM_GROUP(P_ID_GROUP, P_ID_EMITENT), REMOVE_ALL_FROM_GROUP(P_ID_GROUP),
    // REMOVE_FROM_ALL_GROUP(P_ID_EMITENT): members taken out (none there: nothing).
    r.add({P,
           "REMOVE_FROM_GROUP",
           {in("P_ID_GROUP", kInt), in("P_ID_EMITENT", kInt)},
           {},
           [](db::CallContext& c) {
               deleteRows(
                   c.session(), "ISSUER_GROUP_ITEM", "ID_GROUP = :G AND ID_EMITENT = :E",
                   {{"G", requireInt(c, "P_ID_GROUP")}, {"E", requireInt(c, "P_ID_EMITENT")}});
           }});
    r.add({P, "REMOVE_ALL_FROM_GROUP", {in("P_ID_GROUP", kInt)}, {}, [](db::CallContext& c) {
               deleteRows(c.session(), "ISSUER_GROUP_ITEM", "ID_GROUP = :G",
                          {{"G", requireInt(c, "P_ID_GROUP")}});
           }});
    r.add({P, "REMOVE_FROM_ALL_GROUP", {in("P_ID_EMITENT", kInt)}, {}, [](db::CallContext& c) {
               deleteRows(c.session(), "ISSUER_GROUP_ITEM", "ID_EMITENT = :E",
                          {{"E", requireInt(c, "P_ID_EMITENT")}});
           }});
    // EMITENT_GROUP_EXIST(P_NAME) -> 1 when a group has that name (trimmed, case ignored), else 0.
    r.add({P, "EMITENT_GROUP_EXIST", {in("P_NAME")}, kInt, [](db::CallContext& c) {
               const std::string name = core::trim(textOf(c, "P_NAME"));
               c.result(std::int64_t(nameTaken(c.session(), name, 0)));
           }});
}

}  // namespace schema::packages
