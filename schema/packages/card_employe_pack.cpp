// CARD_EMPLOYE_PACK: the groups of staff cards (CARD_GROUP of HOLDER_KIND 1, their cards in
// CARD_GROUP_ITEM, their e-mail addresses in CARD_GROUP_EMAIL), and CARD_EMPLOYE_BALANCE_PACK,
// the hand-over act of a staff card. A refused call changes nothing.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/HolderGroups.h"
#include "schema/packages/Packages.h"

#include "core/TextUtils.h"

namespace schema::packages {
namespace {

constexpr int kStaffCards = 1;

std::string checkedName(db::CallContext& c) {
    return holderGroupName(c, "P_GROUP_NAME");
}

std::int64_t staffGroup(db::CallContext& c) {
    return holderGroup(c, "P_GROUP_ID", kStaffCards);
}

void writeEmail(db::CallContext& c, std::int64_t id) {
    db::Session& s = c.session();
    deleteRows(s, "CARD_GROUP_EMAIL", "ID_GROUP = :ID", {{"ID", id}});
    const std::string mail = core::trim(textOf(c, "P_GROUP_E_MAIL"));
    if (!mail.empty())
        s.execute("INSERT INTO CARD_GROUP_EMAIL (ID_GROUP, E_MAIL) VALUES (:ID, :M)",
                  {{"ID", id}, {"M", mail}});
}

std::vector<db::ParamDef> groupParams(db::ParamDef id) {
    return {std::move(id), in("P_GROUP_NAME"), in("P_GROUP_DESC"), in("P_GROUP_E_MAIL")};
}

}  // namespace

void registerCardEmployePack(db::RoutineRegistry& r) {
    const std::string P = "CARD_EMPLOYE_PACK";
    // INS_GROUP_EMPLOYE_CARD(P_GROUP_ID out, P_GROUP_NAME, P_GROUP_DESC, P_GROUP_E_MAIL): a new
    // staff-card group, its id in P_GROUP_ID. Refuses an empty name and one above 40 characters.
    r.add({P,
           "INS_GROUP_EMPLOYE_CARD",
           groupParams(out("P_GROUP_ID", kInt)),
           {},
           [](db::CallContext& c) {
               const std::string name = checkedName(c);
               const std::int64_t id = insertWithNextId(
                   c.session(), "CARD_GROUP", "ID", "HOLDER_KIND, NAME, DESCRIPTION", ":K, :N, :D",
                   {{"K", kStaffCards}, {"N", name}, {"D", c.in("P_GROUP_DESC")}});
               writeEmail(c, id);
               c.out("P_GROUP_ID", id);
           }});
    // UPD_GROUP_EMPLOYE_CARD(P_GROUP_ID, P_GROUP_NAME, P_GROUP_DESC, P_GROUP_E_MAIL): the same
    // checks; an id that is no staff-card group is refused.
    r.add({P,
           "UPD_GROUP_EMPLOYE_CARD",
           groupParams(in("P_GROUP_ID", kInt)),
           {},
           [](db::CallContext& c) {
               const std::int64_t id = staffGroup(c);
               const std::string name = checkedName(c);
               c.session().execute(
                   "UPDATE CARD_GROUP SET NAME = :N, DESCRIPTION = :D WHERE ID = :ID",
                   {{"N", name}, {"D", c.in("P_GROUP_DESC")}, {"ID", id}});
               writeEmail(c, id);
           }});
    // DEL_GROUP_EMPLOYE_CARD(P_GROUP_ID): the group with its cards' membership and e-mail.
    r.add({P, "DEL_GROUP_EMPLOYE_CARD", {in("P_GROUP_ID", kInt)}, {}, [](db::CallContext& c) {
               const db::Binds id{{"ID", staffGroup(c)}};
               for (const auto& [table, where] : {std::pair{"CARD_GROUP_ITEM", "ID_GROUP = :ID"},
                                                  std::pair{"CARD_GROUP_EMAIL", "ID_GROUP = :ID"},
                                                  std::pair{"CARD_GROUP", "ID = :ID"}})
                   deleteRows(c.session(), table, where, id);
           }});
    // INS_CARD_IN_GROUP(P_CARD_ID, P_GROUP_ID): one staff card (CARD.ID) into the group, nothing
    // when it is in already; a card that is no staff card is refused.
    r.add({P,
           "INS_CARD_IN_GROUP",
           {in("P_CARD_ID", kInt), in("P_GROUP_ID", kInt)},
           {},
           [](db::CallContext& c) {
               const std::int64_t group = staffGroup(c);
               const std::int64_t card = requireInt(c, "P_CARD_ID");
               db::Session& s = c.session();
               if (s.scalar("SELECT COUNT(*) FROM CARD WHERE ID = :C AND HOLDER_KIND = :K",
                            {{"C", card}, {"K", kStaffCards}})
                       .toInt64() == 0)
                   raiseApplicationError(s, 20304, "No staff card " + std::to_string(card));
               s.execute(
                   "INSERT INTO CARD_GROUP_ITEM (ID_GROUP, ID_KARTY) SELECT :G, :C FROM DUAL\n"
                   " WHERE NOT EXISTS (SELECT 1 FROM CARD_GROUP_ITEM WHERE ID_GROUP = :G AND "
                   "ID_KARTY = :C)",
                   {{"G", group}, {"C", card}});
           }});
    // DEL_CARD_FROM_GROUP(P_CARD_ID, P_GROUP_ID): the card out of the group (nothing when it is
    // not in it).
    r.add({P,
           "DEL_CARD_FROM_GROUP",
           {in("P_CARD_ID", kInt), in("P_GROUP_ID", kInt)},
           {},
           [](db::CallContext& c) {
               deleteRows(c.session(), "CARD_GROUP_ITEM", "ID_GROUP = :G AND ID_KARTY = :C",
                          {{"G", staffGroup(c)}, {"C", requireInt(c, "P_CARD_ID")}});
           }});
    // DEL_ALL_CARD_FROM_GROUP(P_GROUP_ID): every card out of the group.
    r.add({P, "DEL_ALL_CARD_FROM_GROUP", {in("P_GROUP_ID", kInt)}, {}, [](db::CallContext& c) {
               deleteRows(c.session(), "CARD_GROUP_ITEM", "ID_GROUP = :G", {{"G", staffGroup(c)}});
           }});

    // CARD_EMPLOYE_BALANCE_PACK.GET_TAKE_TURN_ACT(P_CARD_GRAPH_NUM) -> RESULT: one row per
    // handing over of the staff card of that number, oldest first: TRANSFER_MOMENT, CARD_HOLDER
    // (the staff member who took it), CARD_STATE and CARD_TYPE (the card's texts now),
    // FIRM_NAME (the firm of the network's own issuer), EMPLOYE_FIO (the staff member who handed
    // it over), DATE_OF (the act's date: the moment of the handing over). No rows for another
    // number.
    r.add({"CARD_EMPLOYE_BALANCE_PACK",
           "GET_TAKE_TURN_ACT",
           {in("P_CARD_GRAPH_NUM", kFloat)},
           kCursor,
           [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT H.TRANSFER_MOMENT, TK.F_I_O AS CARD_HOLDER, V.CARD_STATE, V.CARD_TYPE,\n"
                   "       (SELECT MIN(F.NAME) FROM ISSUER I JOIN FIRM F ON F.ID = I.ID_FIRM\n"
                   "         WHERE I.IS_OWN = 1) AS FIRM_NAME,\n"
                   "       GV.F_I_O AS EMPLOYE_FIO, H.TRANSFER_MOMENT AS DATE_OF\n"
                   "  FROM CARD_HANDOVER H\n"
                   "  JOIN V_CARD_EMPLOYE V ON V.ID_CARD = H.ID_KARTY\n"
                   "  LEFT JOIN EMPLOYEE TK ON TK.ID_CHELOVEKA = H.ID_TO_EMPLOYE\n"
                   "  LEFT JOIN EMPLOYEE GV ON GV.ID_CHELOVEKA = H.ID_FROM_EMPLOYE\n"
                   " WHERE V.GRAFNUM = :N\n"
                   " ORDER BY H.TRANSFER_MOMENT, H.ID",
                   {{"N", std::int64_t(c.in("P_CARD_GRAPH_NUM").toDouble())}}));
           }});
}

}  // namespace schema::packages
