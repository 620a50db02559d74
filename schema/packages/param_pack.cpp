// PARAM_PACK: the server settings. Every variable of the package reads through to the PARAM
// table, so SET_PARAM shows at once and rolls back with the session's transaction.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "core/TextUtils.h"
#include "db/SqlNames.h"

namespace schema::packages {
namespace {

// A setting as the package variable gives it: numbers and Booleans (1/0) as numbers, the rest
// as text; an unknown name is no variable.
std::optional<core::Variant> readParam(db::Session& s, std::string_view name) {
    std::string upper = core::upperCase(name);
    if (upper == "USER_ID") return core::Variant(currentUserId(s));
    if (upper == "USER_NAME") return core::Variant(s.user());
    if (upper == "EMITENT" || upper == "FILIAL" || upper == "EMITENT_NAME") {
        auto v = s.scalar("SELECT " + upper + " FROM INSTALLATION");
        return v;
    }
    auto rows = s.fetch("SELECT P.PARAM_TYPE, P.VALUE FROM PARAM P WHERE P.NAME = :NAME", {{"NAME", upper}});
    if (rows.empty()) return std::nullopt;
    const core::Variant& value = rows.row(0)[1];
    std::string type = core::upperCase(rows.row(0)[0].toString());
    if (value.isNull()) return core::Variant();
    if (type == "NUMBER" || type == "BOOLEAN") {
        std::string text = value.toString();
        if (text.find('.') == std::string::npos) return core::Variant(value.toInt64());
        return core::Variant(value.toDouble());
    }
    return value;
}

bool writeParam(db::Session& s, std::string_view name, const core::Variant& value) {
    std::string text = value.isNull() ? std::string() : value.toString();
    if (value.type() == core::VariantType::Boolean) text = value.toBool() ? "1" : "0";
    return s.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = :NAME",
                     {{"V", text}, {"NAME", core::upperCase(name)}}) > 0;
}

}  // namespace

void registerParamPack(db::RoutineRegistry& r) {
    r.setVariables("PARAM_PACK", {readParam, writeParam});

    // SET_PARAM(PNAME, PVALUE): writes a setting; an unknown name is an error.
    r.add({"PARAM_PACK", "SET_PARAM", {in("PNAME"), in("PVALUE")}, {}, [](db::CallContext& c) {
               if (!writeParam(c.session(), textOf(c, "PNAME"), c.in("PVALUE")))
                   raiseApplicationError(c.session(), 20010, "Unknown setting " + textOf(c, "PNAME"));
           }});
    // GET_PARAM(PNAME) -> the setting as text (null for an unknown name).
    r.add({"PARAM_PACK", "GET_PARAM", {in("PNAME")}, kText, [](db::CallContext& c) {
               auto v = readParam(c.session(), textOf(c, "PNAME"));
               c.result(v ? *v : core::Variant());
           }});
    r.add({"PARAM_PACK", "GET_USER_ID", {}, kInt,
           [](db::CallContext& c) { c.result(currentUserId(c.session())); }});
    r.add({"PARAM_PACK", "GET_USER_NAME", {}, kText,
           [](db::CallContext& c) { c.result(c.session().user()); }});
    // GET_MY_SERVER(PEMITENT out, PFILIAL out): the installation's own issuer and branch.
    r.add({"PARAM_PACK", "GET_MY_SERVER", {out("PEMITENT", kInt), out("PFILIAL", kInt)}, {},
           [](db::CallContext& c) {
               auto rows = c.session().fetch("SELECT EMITENT, FILIAL FROM INSTALLATION");
               if (rows.empty()) return;
               c.out("PEMITENT", rows.row(0)[0]);
               c.out("PFILIAL", rows.row(0)[1]);
           }});
    // GET_MAIN_MES -> the name of the main currency (the setting CURRENCY_NAME).
    r.add({"PARAM_PACK", "GET_MAIN_MES", {}, kText, [](db::CallContext& c) {
               auto v = readParam(c.session(), "CURRENCY_NAME");
               c.result(v ? *v : core::Variant());
           }});
    // INF_EMITENT(RESULT out): the installation's own issuer as one row: EMITENT (number),
    // FILIAL, EMITENT_NAME, FIRM_NAME (the issuer's firm, else the issuer's name), INN, ADRESS,
    // and MARK (the setting MARK: 1 figures as stored, 0 card reports flip signs). No row when the
    // installation names no issuer.
    r.add(
        {"PARAM_PACK", "INF_EMITENT", {out("RESULT", kCursor)}, {}, [](db::CallContext& c) {
             c.outCursor(
                 "RESULT",
                 c.session().fetch(
                     "SELECT I.EMITENT, I.FILIAL, I.EMITENT_NAME, "
                     "COALESCE(F.NAME, E.NAME, I.EMITENT_NAME) AS FIRM_NAME, F.INN, F.ADRESS, "
                     "(SELECT CAST(P.VALUE AS INTEGER) FROM PARAM P WHERE P.NAME = 'MARK') AS MARK "
                     "FROM INSTALLATION I LEFT JOIN ISSUER E ON E.ID = I.EMITENT "
                     "LEFT JOIN FIRM F ON F.ID = E.ID_FIRM WHERE I.EMITENT IS NOT NULL"));
         }});
    // CHECK_ONLINE -> 1 when the installation works with online cards.
    r.add({"PARAM_PACK", "CHECK_ONLINE", {}, kInt, [](db::CallContext& c) {
               auto v = readParam(c.session(), "USE_ONLINE");
               c.result(std::int64_t(v && !v->isNull() && v->toInt64() == 1 ? 1 : 0));
           }});
}

}  // namespace schema::packages
