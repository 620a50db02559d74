// Stand-alone routines of the schema: the user's configuration, object existence, session user,
// rounding of amounts.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "core/Decimal.h"
#include "core/TextUtils.h"
#include "db/SqlNames.h"

namespace schema::packages {

void resultRounded(db::CallContext& c, std::string_view value, std::string_view digits) {
    const core::Variant& amount = c.in(value);
    if (amount.isNull()) return c.result({});
    c.result(core::roundDecimal(amount.toDouble(), int(intOr(c, digits, 0)),
                                core::RoundingMode::HalfAwayFromZero));
}

void registerStandalone(db::RoutineRegistry& r) {
    // GET_CURRCONFIG(PUSER out, PACCESSLIST out, PSYSDBA out): the user's display name, access
    // group (null when none) and administrator flag.
    r.add({"", "GET_CURRCONFIG", {out("PUSER"), out("PACCESSLIST", kInt), out("PSYSDBA", kInt)}, {},
           [](db::CallContext& c) {
               auto rows = c.session().fetch(
                   "SELECT COALESCE(E.F_I_O, U.LOGIN), U.ACCESSID, U.IS_ADMIN FROM SYSUSER U "
                   "LEFT JOIN EMPLOYEE E ON E.ID_CHELOVEKA = U.ID_CHELOVEKA WHERE U.ID = :U",
                   {{"U", currentUserId(c.session())}});
               if (rows.empty()) {
                   c.out("PUSER", c.session().user());
                   c.out("PSYSDBA", std::int64_t(0));
                   return;
               }
               c.out("PUSER", rows.row(0)[0]);
               c.out("PACCESSLIST", rows.row(0)[1]);
               c.out("PSYSDBA", rows.row(0)[2]);
           }});
    // REQUEST(PTYPE, PVAL_1, PVAL_2, PVAL_3) -> 1 when the object exists, else 0:
    // COLUMN (table or view PVAL_1 has column PVAL_2), TABLE, VIEW, OBJECT (any kind; with
    // PVAL_2 given, PVAL_1 is the kind and PVAL_2 the name: 'OBJECT', 'PACKAGE', 'PARAM_PACK'),
    // PACKAGE (PVAL_1 is a package), PROCEDURE (PVAL_1.PVAL_2 is a routine, or PVAL_1 alone),
    // PROCEDURE_IN_PACKAGE (PVAL_2 is a routine of the package PVAL_1).
    r.add({"", "REQUEST", {in("PTYPE"), in("PVAL_1"), in("PVAL_2"), in("PVAL_3")}, kInt, [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::string type = core::upperCase(textOf(c, "PTYPE"));
               const std::string a = core::upperCase(textOf(c, "PVAL_1"));
               const std::string b = core::upperCase(textOf(c, "PVAL_2"));
               auto objectExists = [&](const char* kind) {
                   std::string sql = "SELECT COUNT(*) FROM ALL_OBJECTS WHERE OBJECT_NAME = :N";
                   if (kind) sql += std::string(" AND OBJECT_TYPE = '") + kind + "'";
                   return s.scalar(sql, {{"N", a}}).toInt64() > 0;
               };
               std::int64_t result = 0;
               if (type == "COLUMN") {
                   // The name is only used after the dictionary knows it as a table or view.
                   if (db::isIdentifier(a) && (objectExists("TABLE") || objectExists("VIEW"))) {
                       for (const db::Column& col : s.describe("SELECT * FROM " + a + " WHERE 1 = 0"))
                           if (core::sameText(col.name, b)) result = 1;
                   }
               } else if (type == "TABLE" || type == "VIEW" || type == "PACKAGE") {
                   result = objectExists(type.c_str()) ? 1 : 0;
               } else if (type == "OBJECT" && !b.empty()) {
                   result = s.scalar(
                                 "SELECT COUNT(*) FROM ALL_OBJECTS WHERE OBJECT_TYPE = :K AND "
                                 "OBJECT_NAME = :N",
                                 {{"K", a},
                                  {"N",
                                   b}}).toInt64() > 0
                                ? 1
                                : 0;
               } else if (type == "OBJECT") {
                   result = objectExists(nullptr) ? 1 : 0;
               } else if (type == "PROCEDURE_IN_PACKAGE") {
                   result =
                       !a.empty() && !b.empty() && db::RoutineRegistry::global().find(a, b) ? 1 : 0;
               } else if (type == "PROCEDURE") {
                   result = db::RoutineRegistry::global().find(b.empty() ? "" : a, b.empty() ? a : b) ? 1 : 0;
               }
               c.result(result);
           }});
    r.add({"", "GET_USER", {}, kText, [](db::CallContext& c) { c.result(c.session().user()); }});
    // GET_WHO(PWHO) -> 2 for a firm (WHO 1), 3 for a private person (WHO 0).
    r.add({"", "GET_WHO", {in("PWHO", kInt)}, kInt, [](db::CallContext& c) {
               const core::Variant& who = c.in("PWHO");
               if (who.isNull()) return c.result({});
               c.result(std::int64_t(who.toInt64() == 1 ? 2 : 3));
           }});
    // GET_SESSION -> the id of the current session.
    r.add({"", "GET_SESSION", {}, kInt, [](db::CallContext& c) { c.result(currentSessionId(c.session())); }});
    // D_ROUND(P_VALUE, P_DIGITS) -> the amount rounded to P_DIGITS decimals (null: 0), halves
    // away from zero on the amount as written (1.005 -> 1.01); null stays null.
    r.add({"",
           "D_ROUND",
           {in("P_VALUE", kFloat), in("P_DIGITS", kInt)},
           kFloat,
           [](db::CallContext& c) { resultRounded(c, "P_VALUE", "P_DIGITS"); }});
    // ROUND_APS(P_VALUE, P_TYPE_ROUND, P_FLAG_SERVICE) -> the value rounded halves away from
    // zero: kind 1 a price, to 4 decimals; any other kind (2 a sum) to the kopeck. The
    // service flag changes nothing in the stand-in; null stays null.
    r.add({"",
           "ROUND_APS",
           {in("P_VALUE", kFloat), in("P_TYPE_ROUND", kFloat), in("P_FLAG_SERVICE", kFloat)},
           kFloat,
           [](db::CallContext& c) {
               const core::Variant& value = c.in("P_VALUE");
               if (value.isNull()) return c.result({});
               c.result(core::roundDecimal(value.toDouble(),
                                           intOr(c, "P_TYPE_ROUND", 2) == 1 ? 4 : 2,
                                           core::RoundingMode::HalfAwayFromZero));
           }});
}

}  // namespace schema::packages
