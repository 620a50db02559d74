// What the VAT invoice window reads beyond the invoice core and the sales book: the seller's
// secondary firm (the goods sender when goods are split) and the balance scheme the session's
// transaction routines count by (schema/README.md, "VAT invoices").

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "db/DatabaseError.h"

#include "core/TextUtils.h"

namespace schema::packages {

void registerVatInvoiceRun(db::RoutineRegistry& r) {
    // GET_SECONDARY_FIRM(PID_CLIENT in out, PWHO in out, PFIRM_NAME, PFIRM_INN, PFIRM_OKPO,
    // PFIRM_ADRES out): the client's secondary firm, its linked client of client type 1 (the
    // consignee that PARAM_PACK.INF_OF_CLIENT names as its other party): that client's ID and WHO
    // replace the inputs, its name, INN, OKPO and address follow. Error 1403 (no data) when the
    // client has none.
    r.add({"BGLPACK",
           "GET_SECONDARY_FIRM",
           {inout("PID_CLIENT", kInt), inout("PWHO", kInt), out("PFIRM_NAME"), out("PFIRM_INN"),
            out("PFIRM_OKPO"), out("PFIRM_ADRES")},
           {},
           [](db::CallContext& c) {
               const db::RowSet firm = c.session().fetch(
                   "SELECT A.ID, A.WHO, A.NAME, A.INN, A.OKPO, A.ADRESS FROM CLIENT C "
                   "JOIN CLIENT A ON A.ID = C.ANOTHER_ID AND A.WHO = C.ANOTHER_WHO "
                   "WHERE C.ID = :C AND C.WHO = :W AND A.CLIENTTYPE = 1",
                   {{"C", c.in("PID_CLIENT")}, {"W", c.in("PWHO")}});
               if (firm.empty())
                   throw db::DatabaseError(db::ora::kNoDataFound, "No secondary firm",
                                           "BGLPACK.GET_SECONDARY_FIRM");
               const char* names[] = {"PID_CLIENT", "PWHO",       "PFIRM_NAME",
                                      "PFIRM_INN",  "PFIRM_OKPO", "PFIRM_ADRES"};
               for (std::size_t i = 0; i < std::size(names); ++i) c.out(names[i], firm.row(0)[i]);
           }});
    // SET_USE_SCHEM(P_SCHEM): the balance scheme of the session's transaction routines: "ALL"
    // every sale, "LINE" the sales counted in litres, "OVERLINE" those counted in money; kept
    // for the session as the package value USE_SCHEM. Any other text is refused (20104).
    r.add({"BALANCEPACK", "SET_USE_SCHEM", {in("P_SCHEM")}, {}, [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::string scheme = core::upperCase(textOf(c, "P_SCHEM"));
               if (scheme != "ALL" && scheme != "LINE" && scheme != "OVERLINE")
                   raiseApplicationError(s, 20104, "Unknown balance scheme " + scheme);
               const db::Binds binds{{"S", currentSessionId(s)}, {"V", scheme}};
               s.execute("DELETE FROM X$BGLPACK_VALUE WHERE SESSION_ID = :S AND NAME = 'USE_SCHEM'",
                         {binds[0]});
               s.execute(
                   "INSERT INTO X$BGLPACK_VALUE (SESSION_ID, NAME, VALUE) VALUES (:S, "
                   "'USE_SCHEM', :V)",
                   binds);
           }});
}

}  // namespace schema::packages
