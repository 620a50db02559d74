// POS_BALANCE_PACK: what the point-of-sale reports window writes of its points of sale and
// groups: the mailing addresses (one comma text of at most 100 characters) and the cancelled
// VAT of a service at a point of sale. A refused call changes nothing.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "core/TextUtils.h"

#include <utility>
#include <vector>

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

// The turnover at a point of sale (PID_EMITENT, PID_FILIAL, PID_POS) or at the points of sale
// of the group PID_POS (IS_GROUP 1), over [PDATEOFSTART, PDATEOFEND], per service, and per
// client kind, issuer and fixed price as the options ask. What the stand-in makes of what the
// callers leave open:
// - own clients are the cards of the point of sale's issuer (TRN.POS_EMITENT_OWN 1), other
//   issuers' clients the other cards (0); P_INT_EMITENTS / P_EXT_EMITENTS take each in (1) or
//   out (0). The session's client list "REP_CLN_SRV_TURN", when it holds clients, narrows the
//   own clients to them.
// - client kinds (P_SORT_TYPE_CLIENT 1): 2 firms (WHO 1), 3 private persons, 4 other issuers'
//   clients; 0 for every row otherwise.
// - P_PRICE_TERM 1: the sums at the terminal's price (TERMINAL_SUM where the terminal gave
//   one), the discount then the difference to the sum before it.
// - P_SEPARATE_FIX_PRICE 1: fixed-price transactions are rows of their own per fixed price,
//   AFTER_PRICE that price; every other row has AFTER_PRICE 0.
// - P_DISCONT and P_EMITENT_GROUP_ID: the stand-in's cards have no issuer of their own, so the
//   discount is the transactions' own and an issuer group narrows nothing; the detail by issuer
//   (`detail`) gives each row the point of sale's issuer as EMITENT.
// Columns: ID_SERVICE, SERVICE, AMOUNT, AFTER_PRICE, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE,
// TYPE_CLIENT, EMITENT, POS_CURRENCY, POS_PRICE_IN_CURRENCY, POS_SUM_IN_CURRENCY; ordered by
// issuer, client kind, service, price.
db::RowSet posTurnover(db::CallContext& c, bool detail) {
    db::Session& s = c.session();
    const bool group = intOr(c, "IS_GROUP", 0) == 1;
    const bool byKind = intOr(c, "P_SORT_TYPE_CLIENT", 0) == 1;
    const bool termPrice = intOr(c, "P_PRICE_TERM", 0) == 1;
    const bool fixedApart = intOr(c, "P_SEPARATE_FIX_PRICE", 0) == 1;
    const std::string kind =
        byKind ? "CASE WHEN T.POS_EMITENT_OWN = 0 THEN 4 WHEN T.WHO = 1 THEN 2 ELSE 3 END" : "0";
    const std::string price =
        fixedApart ? "CASE WHEN T.IS_FIXED_PRICE = 1 THEN T.AFTER_PRICE ELSE 0 END" : "0";
    const std::string issuer = detail ? "I.NAME" : "CAST(NULL AS VARCHAR(60))";
    const std::string after =
        termPrice ? "COALESCE(T.TERMINAL_SUM, T.AFTER_SUMPRICE)" : "T.AFTER_SUMPRICE";
    const std::string where =
        group ? " JOIN POS_GROUP_ITEM GI ON GI.ID_GROUP = :POS AND GI.ID_EMITENT = T.ID_EMITENT\n"
                "  AND GI.ID_FILIAL = T.ID_FILIAL AND GI.ID_POS = T.ID_POS\n"
                " WHERE 1 = 1\n"
              : " WHERE T.ID_EMITENT = :E AND T.ID_FILIAL = :F AND T.ID_POS = :POS\n";
    db::Binds b{{"E", intOr(c, "PID_EMITENT", 0)},
                {"F", intOr(c, "PID_FILIAL", 0)},
                {"POS", intOr(c, "PID_POS", 0)},
                {"FROM", c.in("PDATEOFSTART")},
                {"TO", c.in("PDATEOFEND")},
                {"OWN", std::int64_t(intOr(c, "P_INT_EMITENTS", 1) == 1 ? 1 : 0)},
                {"OTHER", std::int64_t(intOr(c, "P_EXT_EMITENTS", 1) == 1 ? 1 : 0)},
                {"S", currentSessionId(s)},
                {"LIST", std::string("REP_CLN_SRV_TURN")}};
    // A constant is no grouping (and a number there would name a column).
    std::string groupBy = "T.ID_SERVICE, SV.NAME";
    for (const std::string* e : {&issuer, &kind, &price})
        if (e->find("T.") != std::string::npos || e->find("I.") != std::string::npos)
            groupBy += ", " + *e;
    return s.fetch(
        "SELECT T.ID_SERVICE, SV.NAME AS SERVICE, " + issuer + " AS EMITENT, " + kind +
            " AS TYPE_CLIENT, " + price +
            " AS AFTER_PRICE,\n"
            "       SUM(T.AMOUNT) AS AMOUNT, SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE,\n"
            "       SUM(T.BEFORE_SUMPRICE) - SUM(" +
            after + ") AS DISCONT,\n       SUM(" + after +
            ") AS AFTER_SUMPRICE, MIN(CU.NAME) AS POS_CURRENCY,\n"
            "       CAST(NULL AS NUMERIC(18,4)) AS POS_PRICE_IN_CURRENCY,\n"
            "       SUM(T.POS_CUR_SUM) AS POS_SUM_IN_CURRENCY\n"
            "  FROM TRN T\n"
            "  JOIN SERVICE SV ON SV.ID = T.ID_SERVICE\n"
            "  JOIN ISSUER I ON I.ID = T.ID_EMITENT\n"
            "  LEFT JOIN CURRENCY CU ON CU.ID = T.POS_CURRENCY\n" +
            where +
            "   AND T.DATEOF BETWEEN :FROM AND :TO\n"
            "   AND ((T.POS_EMITENT_OWN = 1 AND :OWN = 1\n"
            "         AND (NOT EXISTS (SELECT 1 FROM X$TEMP_CLIENT_NAME L\n"
            "                           WHERE L.SESSION_ID = :S AND L.TYPE_ID = :LIST)\n"
            "              OR EXISTS (SELECT 1 FROM X$TEMP_CLIENT_NAME L\n"
            "                          WHERE L.SESSION_ID = :S AND L.TYPE_ID = :LIST\n"
            "                            AND L.ID_CLIENT = T.ID_CLIENT\n"
            "                            AND L.CLIENT_KIND = CASE WHEN T.WHO = 1 THEN 2 ELSE 3 "
            "END)))\n"
            "     OR (T.POS_EMITENT_OWN = 0 AND :OTHER = 1))\n"
            " GROUP BY " +
            groupBy + "\n ORDER BY 3, 4, 1, 5",
        b);
}

std::vector<db::ParamDef> turnoverParams() {
    std::vector<db::ParamDef> p;
    for (const char* name : {"PID_EMITENT", "PID_FILIAL", "PID_POS", "IS_GROUP"})
        p.push_back(in(name, kFloat));
    p.push_back(in("PDATEOFSTART", kDate));
    p.push_back(in("PDATEOFEND", kDate));
    for (const char* name :
         {"P_SORT_TYPE_CLIENT", "P_PRICE_TERM", "P_INT_EMITENTS", "P_EXT_EMITENTS",
          "P_SEPARATE_FIX_PRICE", "P_DISCONT", "P_EMITENT_GROUP_ID"})
        p.push_back(in(name, kFloat));
    p.push_back(out("RESULT", kCursor));
    return p;
}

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
    // GET_POS_BALANCE(PID_EMITENT, PID_FILIAL, PID_POS, IS_GROUP, PDATEOFSTART, PDATEOFEND,
    // P_SORT_TYPE_CLIENT, P_PRICE_TERM, P_INT_EMITENTS, P_EXT_EMITENTS, P_SEPARATE_FIX_PRICE,
    // P_DISCONT, P_EMITENT_GROUP_ID, RESULT): the turnover by service (posTurnover above);
    // GET_POS_BALANCE_EMT_DET: the same by issuer too.
    for (auto [name, detail] :
         {std::pair{"GET_POS_BALANCE", false}, std::pair{"GET_POS_BALANCE_EMT_DET", true}})
        r.add({P, name, turnoverParams(), {}, [detail](db::CallContext& c) {
                   c.outCursor("RESULT", posTurnover(c, detail));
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
