// CARD_GROUP_PACK: the card groups of the card reports window (CARD_GROUP of client cards,
// HOLDER_KIND 0) and their cards, named by graphic number.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/Packages.h"

#include "core/TextUtils.h"

namespace schema::packages {

namespace {

constexpr const char* P = "CARD_GROUP_PACK";

// A group name: not blank, at most 60 characters (the column); refused otherwise.
std::string groupName(db::CallContext& c) {
    const std::string name = textOf(c, "P_NAME");
    if (core::trim(name).empty())
        raiseApplicationError(c.session(), 20501, "CARD_GROUP_PACK: the group needs a name");
    return name;
}

void requireGroup(db::CallContext& c) {
    if (c.session()
            .scalar("SELECT COUNT(*) FROM CARD_GROUP WHERE ID = :G AND HOLDER_KIND = 0",
                    {{"G", c.in("P_ID_GROUP")}})
            .toInt64() == 0)
        raiseApplicationError(c.session(), 20502,
                              "CARD_GROUP_PACK: no card group " + c.in("P_ID_GROUP").toString());
}

}  // namespace

void registerCardGroupPack(db::RoutineRegistry& r) {
    // INS_GROUP(P_NAME, P_DESCRIPTION) -> the new group's id; a blank name is refused.
    r.add({P, "INS_GROUP", {in("P_NAME"), in("P_DESCRIPTION")}, kInt, [](db::CallContext& c) {
               const std::string name = groupName(c);
               c.result(insertWithNextId(c.session(), "CARD_GROUP", "ID",
                                         "HOLDER_KIND, NAME, DESCRIPTION", "0, :N, :D",
                                         {{"N", name}, {"D", c.in("P_DESCRIPTION")}}));
           }});
    // UPD_GROUP(P_ID_GROUP, P_NAME, P_DESCRIPTION): the name as given (not trimmed); a blank
    // name and a missing group are refused.
    r.add({P,
           "UPD_GROUP",
           {in("P_ID_GROUP", kInt), in("P_NAME"), in("P_DESCRIPTION")},
           {},
           [](db::CallContext& c) {
               const std::string name = groupName(c);
               requireGroup(c);
               c.session().execute(
                   "UPDATE CARD_GROUP SET NAME = :N, DESCRIPTION = :D WHERE ID = :G",
                   {{"N", name}, {"D", c.in("P_DESCRIPTION")}, {"G", c.in("P_ID_GROUP")}});
           }});
    // DEL_GROUP(P_ID_GROUP): the group with its list of cards; a missing group is refused.
    r.add({P, "DEL_GROUP", {in("P_ID_GROUP", kInt)}, {}, [](db::CallContext& c) {
               requireGroup(c);
               const db::Binds b{{"G", c.in("P_ID_GROUP")}};
               deleteRows(c.session(), "CARD_GROUP_ITEM", "ID_GROUP = :G", b);
               deleteRows(c.session(), "CARD_GROUP", "ID = :G", b);
           }});
    // ADD_IN_GROUP(P_ID_GROUP, P_GRAFNUM): the client card of that graphic number (given as
    // text) joins the group; one already there stays once; an unknown card is refused.
    r.add(
        {P, "ADD_IN_GROUP", {in("P_ID_GROUP", kInt), in("P_GRAFNUM")}, {}, [](db::CallContext& c) {
             requireGroup(c);
             db::Session& s = c.session();
             const core::Variant card = s.scalar(
                 "SELECT ID FROM CARD WHERE GRAFNUM = :N AND HOLDER_KIND = 0",
                 {{"N",
                   core::Variant(std::int64_t(std::stoll(core::trim(textOf(c, "P_GRAFNUM")))))}});
             if (card.isNull())
                 raiseApplicationError(s, 20503,
                                       "CARD_GROUP_PACK: no card " + textOf(c, "P_GRAFNUM"));
             const db::Binds b{{"G", c.in("P_ID_GROUP")}, {"K", card}};
             if (s.scalar("SELECT COUNT(*) FROM CARD_GROUP_ITEM WHERE ID_GROUP = :G AND "
                          "ID_KARTY = :K",
                          b)
                     .toInt64() == 0)
                 s.execute("INSERT INTO CARD_GROUP_ITEM (ID_GROUP, ID_KARTY) VALUES (:G, :K)", b);
         }});
    // REMOVE_FROM_GROUP(P_ID_GROUP, P_GRAFNUM): the card of that graphic number leaves the
    // group (nothing when it is not in it).
    r.add({P,
           "REMOVE_FROM_GROUP",
           {in("P_ID_GROUP", kInt), in("P_GRAFNUM", kInt)},
           {},
           [](db::CallContext& c) {
               deleteWhere(c.session(), "CARD_GROUP_ITEM", {"ID_GROUP", "ID_KARTY"},
                           "ID_GROUP = :G AND ID_KARTY IN (SELECT ID FROM CARD WHERE GRAFNUM = :N)",
                           {{"G", c.in("P_ID_GROUP")}, {"N", c.in("P_GRAFNUM")}});
           }});
    // REMOVE_ALL_FROM_GROUP(P_ID_GROUP): the group keeps no card.
    r.add({P, "REMOVE_ALL_FROM_GROUP", {in("P_ID_GROUP", kInt)}, {}, [](db::CallContext& c) {
               deleteRows(c.session(), "CARD_GROUP_ITEM", "ID_GROUP = :G",
                          {{"G", c.in("P_ID_GROUP")}});
           }});
}

}  // namespace schema::packages
