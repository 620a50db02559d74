// CARDS_PACK: the journal of acts handed to clients (ACT_JOURNAL): a comment changed, an act
// taken out of the journal.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "core/Error.h"

namespace schema::packages {

void registerCardsPack(db::RoutineRegistry& r) {
    // DEL_ACT(P_ACT_ID): removes the act with its stored file; an act that is not there is an
    // error.
    r.add({"CARDS_PACK", "DEL_ACT", {in("P_ACT_ID", kInt)}, {}, [](db::CallContext& c) {
               if (c.session().execute("DELETE FROM ACT_JOURNAL WHERE ID = :ID",
                                       {{"ID", c.in("P_ACT_ID")}}) == 0)
                   throw core::Error(core::ErrorCategory::Input,
                                     "CARDS_PACK.DEL_ACT: no act " + c.in("P_ACT_ID").toString());
           }});
    // UPD_COMMENT(P_ACT_ID, P_NEW_COMMENT): the act's comment (at most 4000 characters).
    r.add(
        {"CARDS_PACK",
         "UPD_COMMENT",
         {in("P_ACT_ID", kInt), in("P_NEW_COMMENT")},
         {},
         [](db::CallContext& c) {
             if (c.session().execute("UPDATE ACT_JOURNAL SET COMMENTS = :C WHERE ID = :ID",
                                     {{"C", c.in("P_NEW_COMMENT")}, {"ID", c.in("P_ACT_ID")}}) == 0)
                 throw core::Error(core::ErrorCategory::Input,
                                   "CARDS_PACK.UPD_COMMENT: no act " + c.in("P_ACT_ID").toString());
         }});
}

}  // namespace schema::packages
