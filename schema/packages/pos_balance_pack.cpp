// POS_BALANCE_PACK: what the point-of-sale reports window writes of its points of sale and
// groups: the mailing addresses (one comma text of at most 100 characters) and the cancelled
// VAT of a service at a point of sale. A refused call changes nothing.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "core/TextUtils.h"

namespace schema::packages {
namespace {

constexpr int kAddressesLimit = 100;

std::string checkedAddresses(db::CallContext& c) {
    const std::string text = textOf(c, "P_E_MAIL");
    if (core::characterCount(text) > kAddressesLimit)
        raiseApplicationError(c.session(), 20211, "The addresses are longer than 100 characters");
    return text;
}

// The end a lasting cancellation of VAT is stored with (V_POS_SRV_VAT shows it empty).
const char* const kLasting = "3000-01-01 00:00:00.000";

}  // namespace

void registerPosBalancePack(db::RoutineRegistry& r) {
    const std::string P = "POS_BALANCE_PACK";
    // UPD_EMAIL_POS(P_ID_POS, P_ID_EMITENT, P_E_MAIL): the addresses of the issuer's point of
    // sale of that number (numbers are unique per issuer); an unknown one is refused.
    r.add({P,
           "UPD_EMAIL_POS",
           {in("P_ID_POS", kInt), in("P_ID_EMITENT", kInt), in("P_E_MAIL")},
           {},
           [](db::CallContext& c) {
               const std::string addresses = checkedAddresses(c);
               const db::Binds key{{"E", requireInt(c, "P_ID_EMITENT")},
                                   {"P", requireInt(c, "P_ID_POS")}};
               db::Session& s = c.session();
               if (s.scalar("SELECT COUNT(*) FROM POS WHERE ID_EMITENT = :E AND ID_POS = :P", key)
                       .toInt64() == 0)
                   raiseApplicationError(s, 20212, "No such point of sale");
               db::Binds update = key;
               update.push_back(
                   {"M", addresses.empty() ? core::Variant() : core::Variant(addresses)});
               s.execute("UPDATE POS SET E_MAIL = :M WHERE ID_EMITENT = :E AND ID_POS = :P",
                         update);
           }});
    // UPD_EMAIL_PG(P_ID, P_E_MAIL): the addresses of a group (empty: none); an unknown group is
    // refused.
    r.add({P, "UPD_EMAIL_PG", {in("P_ID", kInt), in("P_E_MAIL")}, {}, [](db::CallContext& c) {
               const std::string addresses = checkedAddresses(c);
               const std::int64_t id = requireInt(c, "P_ID");
               db::Session& s = c.session();
               if (s.scalar("SELECT COUNT(*) FROM POS_GROUP WHERE ID = :ID", {{"ID", id}})
                       .toInt64() == 0)
                   raiseApplicationError(s, 20213, "No POS group " + std::to_string(id));
               s.execute("DELETE FROM POS_GROUP_EMAIL WHERE ID_GROUP = :ID", {{"ID", id}});
               if (!addresses.empty())
                   s.execute("INSERT INTO POS_GROUP_EMAIL (ID_GROUP, E_MAIL) VALUES (:ID, :M)",
                             {{"ID", id}, {"M", addresses}});
           }});
    // CHANGE_POS_SRV_VAT(P_EMITENT_ID, P_FILIAL_ID, P_POS_ID, P_SRV_ID): switches the cancelled
    // VAT of the service at the point of sale: a lasting cancellation ends at the session's
    // clock, otherwise one begins then. An unknown point of sale or service is refused.
    r.add({P,
           "CHANGE_POS_SRV_VAT",
           {in("P_EMITENT_ID", kInt), in("P_FILIAL_ID", kInt), in("P_POS_ID", kInt),
            in("P_SRV_ID", kInt)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds key{{"E", requireInt(c, "P_EMITENT_ID")},
                                   {"F", requireInt(c, "P_FILIAL_ID")},
                                   {"P", requireInt(c, "P_POS_ID")},
                                   {"S", requireInt(c, "P_SRV_ID")}};
               if (s.scalar("SELECT COUNT(*) FROM POS WHERE ID_EMITENT = :E AND ID_FILIAL = :F "
                            "AND ID_POS = :P",
                            {key[0], key[1], key[2]})
                       .toInt64() == 0)
                   raiseApplicationError(s, 20212, "No such point of sale");
               if (s.scalar("SELECT COUNT(*) FROM SERVICE WHERE ID = :S", {key[3]}).toInt64() == 0)
                   raiseApplicationError(s, 20214, "No such service");
               db::Binds binds = key;
               binds.push_back({"NOW", sessionClock(s)});
               binds.push_back({"LASTING", std::string(kLasting)});
               const std::int64_t ended = s.execute(
                   "UPDATE POS_SERVICE_VAT SET DATE_TO = :NOW WHERE ID_EMITENT = :E AND ID_FILIAL "
                   "= :F\n   AND ID_POS = :P AND ID_SERVICE = :S AND DATE_TO >= :LASTING",
                   binds);
               if (ended == 0)
                   s.execute(
                       "INSERT INTO POS_SERVICE_VAT (ID_EMITENT, ID_FILIAL, ID_POS, ID_SERVICE, "
                       "DATE_FROM, DATE_TO)\nVALUES (:E, :F, :P, :S, :NOW, :LASTING)",
                       binds);
           }});
}

}  // namespace schema::packages
