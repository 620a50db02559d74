// POSGROUPPACK: the groups of points of sale (POS_GROUP, their members POS_GROUP_ITEM, their
// descriptions POS_GROUP_NOTE) as the point-of-sale reports window keeps them, and a point of
// sale's alternative-unit flag. The protected group (IS_PROTECTED, the group 0 "Все АЗС") is
// neither changed, deleted nor given or robbed of members here. A refused call changes nothing.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/Packages.h"

#include "core/TextUtils.h"

#include <cstdio>

namespace schema::packages {
namespace {

constexpr int kNameLimit = 40;
constexpr int kDescriptionLimit = 100;

// Whether another group than `self` has the name, its case ignored by the one folding rule.
bool nameTaken(db::Session& s, const std::string& name, std::int64_t self) {
    const db::RowSet rows = s.fetch("SELECT ID, NAME FROM POS_GROUP", {});
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows.value(r, "ID").toInt64() != self &&
            core::sameText(core::trim(rows.value(r, "NAME").toString()), name))
            return true;
    return false;
}

// A group's name as given (a new group's trimmed by the window, a changed one's as typed): not
// blank, at most 40 characters, no other group's.
std::string checkedName(db::CallContext& c, std::int64_t self) {
    db::Session& s = c.session();
    const std::string name = textOf(c, "P_NAME");
    if (core::trim(name).empty()) raiseApplicationError(s, 20201, "The POS group needs a name");
    if (core::characterCount(name) > kNameLimit)
        raiseApplicationError(s, 20202, "The POS group's name is longer than 40 characters");
    if (nameTaken(s, core::trim(name), self))
        raiseApplicationError(s, 20203, "A POS group of that name exists: " + core::trim(name));
    return name;
}

std::string checkedDescription(db::CallContext& c) {
    const std::string text = textOf(c, "P_DESCRIPTION");
    if (core::characterCount(text) > kDescriptionLimit)
        raiseApplicationError(c.session(), 20204,
                              "The POS group's description is longer than 100 characters");
    return text;
}

// A group that exists and may be changed: the protected group is refused.
void requireOpenGroup(db::CallContext& c, std::int64_t id) {
    db::Session& s = c.session();
    const db::RowSet rows =
        s.fetch("SELECT IS_PROTECTED FROM POS_GROUP WHERE ID = :ID", {{"ID", id}});
    if (rows.size() == 0) raiseApplicationError(s, 20205, "No POS group " + std::to_string(id));
    if (rows.value(0, "IS_PROTECTED").toInt64() != 0)
        raiseApplicationError(s, 20206, "The POS group " + std::to_string(id) + " is protected");
}

core::Variant firmOf(db::CallContext& c) {
    const std::int64_t firm = intOr(c, "P_ID_FIRM", 0);
    return firm > 0 ? core::Variant(firm) : core::Variant();
}

std::int64_t flagOf(db::CallContext& c, std::string_view name) {
    return intOr(c, name, 0) == 1 ? 1 : 0;
}

void writeNote(db::CallContext& c, std::int64_t id, const std::string& description) {
    db::Session& s = c.session();
    deleteRows(s, "POS_GROUP_NOTE", "ID_GROUP = :ID", {{"ID", id}});
    s.execute("INSERT INTO POS_GROUP_NOTE (ID_GROUP, DESCRIPTION) VALUES (:ID, :D)",
              {{"ID", id}, {"D", description}});
}

// "[issuer as four digits,branch,number]  name", as the window captions a point of sale.
std::string posCaption(std::int64_t issuer, std::int64_t branch, std::int64_t pos,
                       const std::string& name) {
    char head[80];
    std::snprintf(head, sizeof head, "[%.4lld,%lld,%lld]  ", static_cast<long long>(issuer),
                  static_cast<long long>(branch), static_cast<long long>(pos));
    return head + name;
}

// The points of sale of groups that take part in the invoice split, other than `group`.
const char* const kInOtherSplitGroup =
    "SELECT 1 FROM POS_GROUP_ITEM O JOIN POS_GROUP OG ON OG.ID = O.ID_GROUP\n"
    " WHERE OG.USE_IN_EXP_INVOICE = 1 AND O.ID_GROUP <> :G AND O.ID_EMITENT = :E\n"
    "   AND O.ID_FILIAL = :F AND O.ID_POS = :P";

}  // namespace

void registerPosGroupPack(db::RoutineRegistry& r) {
    const std::string P = "POSGROUPPACK";
    // POSGROUP_EXIST(P_NAME) -> 1 when a group has that name (trimmed, case ignored), else 0.
    r.add({P, "POSGROUP_EXIST", {in("P_NAME")}, kInt, [](db::CallContext& c) {
               c.result(std::int64_t(nameTaken(c.session(), core::trim(textOf(c, "P_NAME")), 0)));
           }});
    // GROUP_HAS_USED_IN_EXP_POS(P_ID) -> the group's points of sale that belong to another
    // group of the invoice split, one caption a line; empty when none does.
    r.add({P, "GROUP_HAS_USED_IN_EXP_POS", {in("P_ID", kInt)}, kText, [](db::CallContext& c) {
               const db::RowSet rows = c.session().fetch(
                   "SELECT P.ID_EMITENT, P.ID_FILIAL, P.ID_POS, P.NAME FROM POS_GROUP_ITEM GI\n"
                   "  JOIN POS P ON P.ID_EMITENT = GI.ID_EMITENT AND P.ID_FILIAL = GI.ID_FILIAL\n"
                   "            AND P.ID_POS = GI.ID_POS\n"
                   " WHERE GI.ID_GROUP = :G AND EXISTS (SELECT 1 FROM POS_GROUP_ITEM O\n"
                   "         JOIN POS_GROUP OG ON OG.ID = O.ID_GROUP\n"
                   "        WHERE OG.USE_IN_EXP_INVOICE = 1 AND O.ID_GROUP <> :G\n"
                   "          AND O.ID_EMITENT = GI.ID_EMITENT AND O.ID_FILIAL = GI.ID_FILIAL\n"
                   "          AND O.ID_POS = GI.ID_POS)\n"
                   " ORDER BY P.ID_EMITENT, P.ID_FILIAL, P.ID_POS",
                   {{"G", requireInt(c, "P_ID")}});
               std::string text;
               for (std::size_t i = 0; i < rows.size(); ++i)
                   text += (text.empty() ? "" : "\n") +
                           posCaption(rows.value(i, "ID_EMITENT").toInt64(),
                                      rows.value(i, "ID_FILIAL").toInt64(),
                                      rows.value(i, "ID_POS").toInt64(),
                                      rows.value(i, "NAME").toString());
               c.result(text);
           }});
    // INS_POSGROUP(P_NAME, P_DESCRIPTION, P_ID_FIRM, P_USE_IN_EXP_INVOICE) -> the new group's id.
    // Refuses a blank name, one of more than 40 characters or another group's (case ignored),
    // a description of more than 100.
    r.add({P,
           "INS_POSGROUP",
           {in("P_NAME"), in("P_DESCRIPTION"), in("P_ID_FIRM", kInt),
            in("P_USE_IN_EXP_INVOICE", kInt)},
           kInt,
           [](db::CallContext& c) {
               const std::string name = checkedName(c, -1);
               const std::string description = checkedDescription(c);
               const std::int64_t id = insertWithNextId(
                   c.session(), "POS_GROUP", "ID", "NAME, ID_FIRM, USE_IN_EXP_INVOICE",
                   ":N, :F, :U",
                   {{"N", name}, {"F", firmOf(c)}, {"U", flagOf(c, "P_USE_IN_EXP_INVOICE")}});
               writeNote(c, id, description);
               c.result(id);
           }});
    // UPD_POSGROUP(P_ID, P_NAME, P_DESCRIPTION, P_ID_FIRM, P_USE_IN_EXP_INVOICE): the same
    // checks; an unknown or the protected group is refused.
    r.add({P,
           "UPD_POSGROUP",
           {in("P_ID", kInt), in("P_NAME"), in("P_DESCRIPTION"), in("P_ID_FIRM", kInt),
            in("P_USE_IN_EXP_INVOICE", kInt)},
           {},
           [](db::CallContext& c) {
               const std::int64_t id = requireInt(c, "P_ID");
               requireOpenGroup(c, id);
               const std::string name = checkedName(c, id);
               const std::string description = checkedDescription(c);
               c.session().execute(
                   "UPDATE POS_GROUP SET NAME = :N, ID_FIRM = :F, USE_IN_EXP_INVOICE = :U "
                   "WHERE ID = :ID",
                   {{"N", name},
                    {"F", firmOf(c)},
                    {"U", flagOf(c, "P_USE_IN_EXP_INVOICE")},
                    {"ID", id}});
               writeNote(c, id, description);
           }});
    // DEL_POSGROUP(P_ID): the group with its members, description and addresses; the protected
    // group is refused.
    r.add({P, "DEL_POSGROUP", {in("P_ID", kInt)}, {}, [](db::CallContext& c) {
               const std::int64_t id = requireInt(c, "P_ID");
               requireOpenGroup(c, id);
               for (const auto& [table, where] : {std::pair{"POS_GROUP_ITEM", "ID_GROUP = :ID"},
                                                  std::pair{"POS_GROUP_NOTE", "ID_GROUP = :ID"},
                                                  std::pair{"POS_GROUP_EMAIL", "ID_GROUP = :ID"},
                                                  std::pair{"POS_GROUP", "ID = :ID"}})
                   deleteRows(c.session(), table, where, {{"ID", id}});
           }});
    // ADD_IN_GROUP(P_ID_GROUP, P_ID_EMITENT, P_ID_FILIAL, P_ID_POS, P_USE_IN_EXP_INVOICE): one
    // point of sale into the group (nothing when it is in already), also when it belongs to
    // another group of the invoice split (the window lists those). An unknown point of sale,
    // an unknown or the protected group is refused.
    r.add({P,
           "ADD_IN_GROUP",
           {in("P_ID_GROUP", kInt), in("P_ID_EMITENT", kInt), in("P_ID_FILIAL", kInt),
            in("P_ID_POS", kInt), in("P_USE_IN_EXP_INVOICE", kInt)},
           {},
           [](db::CallContext& c) {
               const std::int64_t group = requireInt(c, "P_ID_GROUP");
               requireOpenGroup(c, group);
               const db::Binds key{{"G", group},
                                   {"E", requireInt(c, "P_ID_EMITENT")},
                                   {"F", requireInt(c, "P_ID_FILIAL")},
                                   {"P", requireInt(c, "P_ID_POS")}};
               db::Session& s = c.session();
               if (s.scalar("SELECT COUNT(*) FROM POS WHERE ID_EMITENT = :E AND ID_FILIAL = :F "
                            "AND ID_POS = :P",
                            key)
                       .toInt64() == 0)
                   raiseApplicationError(s, 20207, "No such point of sale");
               s.execute(
                   "INSERT INTO POS_GROUP_ITEM (ID_GROUP, ID_EMITENT, ID_FILIAL, ID_POS)\n"
                   "SELECT :G, :E, :F, :P FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM "
                   "POS_GROUP_ITEM\n"
                   " WHERE ID_GROUP = :G AND ID_EMITENT = :E AND ID_FILIAL = :F AND ID_POS = :P)",
                   key);
           }});
    // ADD_ALL_IN_GROUP(P_ID_GROUP, P_USE_IN_EXP_INVOICE): every point of sale not yet in it.
    r.add({P,
           "ADD_ALL_IN_GROUP",
           {in("P_ID_GROUP", kInt), in("P_USE_IN_EXP_INVOICE", kInt)},
           {},
           [](db::CallContext& c) {
               const std::int64_t group = requireInt(c, "P_ID_GROUP");
               requireOpenGroup(c, group);
               c.session().execute(
                   "INSERT INTO POS_GROUP_ITEM (ID_GROUP, ID_EMITENT, ID_FILIAL, ID_POS)\n"
                   "SELECT :G, P.ID_EMITENT, P.ID_FILIAL, P.ID_POS FROM POS P\n"
                   " WHERE NOT EXISTS (SELECT 1 FROM POS_GROUP_ITEM GI WHERE GI.ID_GROUP = :G\n"
                   "   AND GI.ID_EMITENT = P.ID_EMITENT AND GI.ID_FILIAL = P.ID_FILIAL\n"
                   "   AND GI.ID_POS = P.ID_POS)",
                   {{"G", group}});
           }});
    // REMOVE_FROM_GROUP(P_ID_GROUP, P_ID_EMITENT, P_ID_FILIAL, P_ID_POS),
    // REMOVE_ALL_FROM_GROUP(P_ID_GROUP): members taken out (none there: nothing); the protected
    // group is refused.
    r.add({P,
           "REMOVE_FROM_GROUP",
           {in("P_ID_GROUP", kInt), in("P_ID_EMITENT", kInt), in("P_ID_FILIAL", kInt),
            in("P_ID_POS", kInt)},
           {},
           [](db::CallContext& c) {
               const std::int64_t group = requireInt(c, "P_ID_GROUP");
               requireOpenGroup(c, group);
               deleteRows(c.session(), "POS_GROUP_ITEM",
                          "ID_GROUP = :G AND ID_EMITENT = :E AND ID_FILIAL = :F AND ID_POS = :P",
                          {{"G", group},
                           {"E", requireInt(c, "P_ID_EMITENT")},
                           {"F", requireInt(c, "P_ID_FILIAL")},
                           {"P", requireInt(c, "P_ID_POS")}});
           }});
    r.add(
        {P, "REMOVE_ALL_FROM_GROUP", {in("P_ID_GROUP", kInt)}, {}, [](db::CallContext& c) {
             const std::int64_t group = requireInt(c, "P_ID_GROUP");
             requireOpenGroup(c, group);
             deleteRows(c.session(), "POS_GROUP_ITEM", "ID_GROUP = :G", {{"G", group}});
         }});
    // IS_POS_ASSIGNED_TO_GROUP(P_POS_ID, P_ID_EMITENT, P_ID_FILIAL) -> the number of invoice-split
    // groups the point of sale belongs to (above 0: it is assigned).
    r.add({P,
           "IS_POS_ASSIGNED_TO_GROUP",
           {in("P_POS_ID", kInt), in("P_ID_EMITENT", kInt), in("P_ID_FILIAL", kInt)},
           kInt,
           [](db::CallContext& c) {
               c.result(
                   c.session()
                       .scalar(std::string("SELECT COUNT(*) FROM (") + kInOtherSplitGroup + ") X",
                               {{"G", std::int64_t(-1)},
                                {"E", requireInt(c, "P_ID_EMITENT")},
                                {"F", requireInt(c, "P_ID_FILIAL")},
                                {"P", requireInt(c, "P_POS_ID")}})
                       .toInt64());
           }});
    // UPD_POS_ALTERN_MES(P_ID_POS, P_ID_EMITENT, P_ID_FILIAL): switches the point of sale's
    // alternative-unit flag (0 to 1, 1 to 0); an unknown point of sale is refused.
    r.add({P,
           "UPD_POS_ALTERN_MES",
           {in("P_ID_POS", kInt), in("P_ID_EMITENT", kInt), in("P_ID_FILIAL", kInt)},
           {},
           [](db::CallContext& c) {
               const db::Binds key{{"E", requireInt(c, "P_ID_EMITENT")},
                                   {"F", requireInt(c, "P_ID_FILIAL")},
                                   {"P", requireInt(c, "P_ID_POS")}};
               db::Session& s = c.session();
               const db::RowSet rows = s.fetch(
                   "SELECT ALT_UNIT FROM POS WHERE ID_EMITENT = :E AND ID_FILIAL = :F AND "
                   "ID_POS = :P",
                   key);
               if (rows.size() == 0) raiseApplicationError(s, 20207, "No such point of sale");
               db::Binds update = key;
               update.push_back(
                   {"U", std::int64_t(rows.value(0, "ALT_UNIT").toInt64() == 1 ? 0 : 1)});
               s.execute(
                   "UPDATE POS SET ALT_UNIT = :U WHERE ID_EMITENT = :E AND ID_FILIAL = :F AND "
                   "ID_POS = :P",
                   update);
           }});
}

}  // namespace schema::packages
