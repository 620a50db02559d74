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
    // GET_IS_TORVA -> 1 when the installation offers the guarded report (GUARDED_REPORT) to
    // the report roles, else 0.
    r.add({"PARAM_PACK", "GET_IS_TORVA", {}, kInt, [](db::CallContext& c) {
               auto v = readParam(c.session(), "IS_TORVA");
               c.result(std::int64_t(v && !v->isNull() && v->toInt64() == 1 ? 1 : 0));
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
    // GET_TRN_SHEMES -> cursor SCHEME_ID, SCHEME_NAME: the service schemes by id.
    r.add({"PARAM_PACK", "GET_TRN_SHEMES", {}, kCursor, [](db::CallContext& c) {
               db::RowSet rows = c.session().fetch(
                   "SELECT S.ID AS SCHEME_ID, S.NAME AS SCHEME_NAME FROM SCHEME S ORDER BY S.ID");
               rows.columns()[0].type = db::ColumnType::Integer;
               rows.columns()[1].type = db::ColumnType::Text;
               rows.columns()[1].size = 60;
               c.resultCursor(std::move(rows));
           }});
    // INF_EMITENT -> cursor of one row on the installation's own issuer: EMITENT, ID_FIRMY (the
    // installation's firm, else the issuer's), FIRM_NAME (that firm's name, else the issuer's),
    // COUNTRY, CITY, INN, OKPO, ADRESS (from FIRM), DOGOVOR (from ISSUER), MANAGER, MAINBUH,
    // MGR_JOBTITLE and MARK (the settings of the same names), KPP (FIRM), MANAGER_RP,
    // MGR_JOBTITLE_RP and HEAD_MANAGER_FIO_RP (the settings: the manager, the manager's title and
    // the chief accountant in the genitive), ADDRESS_GOOD_SENDER (the firm's real address, else
    // its address), PHONE and FAX (FIRM), MB_JOBTITLE and HEAD_MANAGER_DOC (the settings: the
    // chief accountant's title, the document the manager acts on). The stand-in keeps no country
    // or city of a firm: both are empty. No row without an installation.
    r.add({"PARAM_PACK", "INF_EMITENT", {}, kCursor, [](db::CallContext& c) {
               db::Session& s = c.session();
               db::RowSet out({{"EMITENT", db::ColumnType::Integer},
                               {"ID_FIRMY", db::ColumnType::Integer},
                               {"FIRM_NAME", db::ColumnType::Text, 100},
                               {"COUNTRY", db::ColumnType::Text, 40},
                               {"CITY", db::ColumnType::Text, 40},
                               {"INN", db::ColumnType::Text, 12},
                               {"OKPO", db::ColumnType::Text, 10},
                               {"ADRESS", db::ColumnType::Text, 100},
                               {"DOGOVOR", db::ColumnType::Text, 40},
                               {"MANAGER", db::ColumnType::Text, 100},
                               {"MAINBUH", db::ColumnType::Text, 100},
                               {"MGR_JOBTITLE", db::ColumnType::Text, 100},
                               {"MARK", db::ColumnType::Integer},
                               {"KPP", db::ColumnType::Text, 9},
                               {"MANAGER_RP", db::ColumnType::Text, 100},
                               {"MGR_JOBTITLE_RP", db::ColumnType::Text, 100},
                               {"HEAD_MANAGER_FIO_RP", db::ColumnType::Text, 100},
                               {"ADDRESS_GOOD_SENDER", db::ColumnType::Text, 100},
                               {"PHONE", db::ColumnType::Text, 40},
                               {"FAX", db::ColumnType::Text, 40},
                               {"MB_JOBTITLE", db::ColumnType::Text, 100},
                               {"HEAD_MANAGER_DOC", db::ColumnType::Text, 100}});
               auto rows = s.fetch(
                   "SELECT I.EMITENT, COALESCE(I.ID_FIRM, E.ID_FIRM), "
                   "COALESCE(F.NAME, E.NAME, I.EMITENT_NAME), F.INN, F.OKPO, F.ADRESS, E.DOGOVOR, "
                   "F.KPP, COALESCE(F.REAL_ADDRESS, F.ADRESS), F.PHONE, F.FAX "
                   "FROM INSTALLATION I LEFT JOIN ISSUER E ON E.ID = I.EMITENT "
                   "LEFT JOIN FIRM F ON F.ID = COALESCE(I.ID_FIRM, E.ID_FIRM)");
               if (!rows.empty()) {
                   const auto& r0 = rows.row(0);
                   auto setting = [&](const char* name) {
                       auto v = readParam(s, name);
                       return v ? *v : core::Variant();
                   };
                   out.append({r0[0],
                               r0[1],
                               r0[2],
                               core::Variant(""),
                               core::Variant(""),
                               r0[3],
                               r0[4],
                               r0[5],
                               r0[6],
                               setting("MANAGER"),
                               setting("MAINBUH"),
                               setting("MGR_JOBTITLE"),
                               setting("MARK"),
                               r0[7],
                               setting("MANAGER_RP"),
                               setting("MGR_JOBTITLE_RP"),
                               setting("HEAD_MANAGER_FIO_RP"),
                               r0[8],
                               r0[9],
                               r0[10],
                               setting("MB_JOBTITLE"),
                               setting("HEAD_MANAGER_DOC")});
               }
               c.resultCursor(std::move(out));
           }});
    // GET_CONFIG -> cursor of one row: the invoice settings USE_ADDITIONAL_SIGNATORIES,
    // MB_JOBTITLE, SEPARATE_INVOICE, SEPARATE_GOODS_SRV, INCLUDE_NOT_BY_CONTRACT and
    // IGNORE_EMPTY_HIS_CONTRACTS, as the settings of the same names hold them.
    r.add({"PARAM_PACK", "GET_CONFIG", {}, kCursor, [](db::CallContext& c) {
               const std::pair<const char*, db::ColumnType> columns[] = {
                   {"USE_ADDITIONAL_SIGNATORIES", db::ColumnType::Integer},
                   {"MB_JOBTITLE", db::ColumnType::Text},
                   {"SEPARATE_INVOICE", db::ColumnType::Integer},
                   {"SEPARATE_GOODS_SRV", db::ColumnType::Integer},
                   {"INCLUDE_NOT_BY_CONTRACT", db::ColumnType::Integer},
                   {"IGNORE_EMPTY_HIS_CONTRACTS", db::ColumnType::Integer}};
               std::vector<db::Column> defs;
               std::vector<core::Variant> row;
               for (const auto& [name, type] : columns) {
                   defs.push_back({name, type, type == db::ColumnType::Text ? 100 : 0});
                   auto value = readParam(c.session(), name);
                   row.push_back(value ? *value : core::Variant());
               }
               db::RowSet out(std::move(defs));
               out.append(row);
               c.resultCursor(std::move(out));
           }});
    // CHECK_ONLINE -> 1 when the installation works with online cards.
    r.add({"PARAM_PACK", "CHECK_ONLINE", {}, kInt, [](db::CallContext& c) {
               auto v = readParam(c.session(), "USE_ONLINE");
               c.result(std::int64_t(v && !v->isNull() && v->toInt64() == 1 ? 1 : 0));
           }});
}

}  // namespace schema::packages
