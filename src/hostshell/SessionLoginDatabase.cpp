/*
 * Carries out the launcher's login, password, menu and language requests over one db::Session
 * owned by the object. connect must succeed before the queries can run, and they all share that
 * session and its transaction. The schema is passed in on each call and goes through checkedSchema
 * before it is used in a statement. Steps run through refused report database errors as
 * DatabaseRefusal, so the login code deals with a single error type and its number.
 */
#include "hostshell/SessionLoginDatabase.h"

#include "framework/LangPackProvider.h"

#include "db/DatabaseError.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/SqlNames.h"
#include "db/StoredProc.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <filesystem>

#include <utility>

namespace hostshell {
namespace {

// Runs one database step; its error leaves as the login's refusal with the same number.
template <class Step>
auto refused(Step&& step) -> decltype(step()) {
    try {
        return step();
    } catch (const db::DatabaseError& e) {
        throw DatabaseRefusal(e.code(), e.userMessage());
    }
}

// A schema name becomes part of the statement text and cannot be sent as a bound value, so it must
// be a plain identifier. An invalid name gets the same number as an unknown schema. The argument
// itself is returned, which lets the check sit inside a call.
const std::string& checkedSchema(const std::string& schema) {
    if (!db::isIdentifier(schema))
        throw DatabaseRefusal(db::ora::kUnknownSchema, "Schema name \"" + schema + "\" is not valid");
    return schema;
}

// A column the view does not have reads as empty text, so views with fewer columns can still be
// read.
std::string text(const db::RowSet& rows, std::size_t row, std::string_view column) {
    return rows.hasColumn(column) ? rows.value(row, column).toString() : std::string();
}

// A missing column and a null both read as 0. A caller that must tell null from 0 has to test the
// value first, as accessName does.
std::int64_t number(const db::RowSet& rows, std::size_t row, std::string_view column) {
    if (!rows.hasColumn(column)) return 0;
    const core::Variant& v = rows.value(row, column);
    return v.isNull() ? 0 : v.toInt64();
}

}  // namespace

SessionLoginDatabase::SessionLoginDatabase() : session_(std::make_unique<db::Session>()) {}

// Defaulted here, where db/Session.h is included, because destroying the owned session needs its
// complete type.
SessionLoginDatabase::~SessionLoginDatabase() = default;

void SessionLoginDatabase::connect(const LoginValues& values, const std::string& schema) {
    // An empty password is refused before the server is asked, with the number the login's
    // message table expects.
    if (values.password.empty())
        throw DatabaseRefusal(db::ora::kEmptyPassword, "null password given");
    // The schema check happens outside the try block, so an invalid name is refused without
    // contacting the server.
    const db::ConnectParams params{values.server, values.user, values.password,
                                   checkedSchema(schema)};
    try {
        session_->connect(params);
    } catch (const db::DatabaseError& e) {
        // A missing or damaged file of the embedded server is named as such, with its path,
        // instead of passing for an unknown schema or user.
        const std::string file = db::Session::schemaFile(params);
        // The error code overloads keep a file system failure from throwing and hiding the
        // database error being handled.
        std::error_code ec;
        // Three things must hold before the file is called missing: a schema file is known, the
        // server value is a directory, and the file is not there. Otherwise the error stays an
        // ordinary refusal. The original number is kept in each case.
        if (!file.empty() && e.code() == db::ora::kUnknownSchema &&
            std::filesystem::is_directory(values.server, ec) && !std::filesystem::exists(file, ec))
            throw DatabaseFileProblem(
                e.code(), textbank::format(textbank::rstr_fmtmsg_DatabaseFileNotFound, {file}));
        if (!file.empty() && e.code() == db::ora::kDamagedDatabase)
            throw DatabaseFileProblem(
                e.code(), textbank::format(textbank::rstr_fmtmsg_DatabaseFileDamaged, {file}));
        throw DatabaseRefusal(e.code(), e.userMessage());
    }
}

void SessionLoginDatabase::disconnect() { session_->disconnect(); }

bool SessionLoginDatabase::isConnected() const { return session_->isConnected(); }

void SessionLoginDatabase::setSessionFormats(const std::string& dateFormat, const std::string& timeFormat) {
    // The session hands dates over as values, never as text; the formats are kept as the
    // session's settings for routines that print dates, and never pasted into a statement.
    session_->setStateValue("NLS_DATE_FORMAT", dateFormat);
    session_->setStateValue("NLS_TIME_FORMAT", timeFormat);
}

// Takes a schema as existing when it owns a view V_SYSUSERS. ALL_OBJECTS lists only what the
// connected user may access, so a schema hidden from that user gives false as well. The name is
// upper-cased in the statement, so its case does not matter.
bool SessionLoginDatabase::schemaExists(const std::string& schema) {
    return refused([&] {
        db::Query q(session_.get(), nullptr, "sqGetObjectShema");
        q.setSql("SELECT 1 \nFROM  ALL_OBJECTS AO\nWHERE AO.OWNER       = UPPER(&Shema)\n"
                 "  AND AO.OBJECT_TYPE = 'VIEW'\n  AND AO.OBJECT_NAME = 'V_SYSUSERS'");
        q.setMacroText("Shema", checkedSchema(schema));  // a quoted text, not a name
        q.open();
        return !q.rows().empty();
    });
}

// The login is compared exactly as given, and the result carries the view's own id and spelling.
// No matching row gives nullopt, not an error.
std::optional<SysUser> SessionLoginDatabase::findUser(const std::string& schema, const std::string& login) {
    return refused([&]() -> std::optional<SysUser> {
        db::Query q(session_.get(), nullptr, "sqGetUserInShema");
        q.setSql("SELECT VSU.LOGIN, VSU.ID\n  FROM &SHEMA.v_Sysusers VSU\n WHERE VSU.LOGIN = :pUser");
        q.setSchema(checkedSchema(schema));
        q.setParam("pUser", login);
        q.open();
        if (q.rows().empty()) return std::nullopt;
        return SysUser{number(q.rows(), 0, "ID"), text(q.rows(), 0, "LOGIN")};
    });
}

// Works in two steps: the schema's Request routine is asked about the FORCE_PASS_CHANGE column,
// and only an answer of 1 leads to the query that names it. Without the first step, a schema
// lacking the column would fail the login with a database error. A login that is not found gives
// false.
bool SessionLoginDatabase::forcePasswordChange(const std::string& schema, const std::string& login) {
    return refused([&] {
        db::StoredProc request(session_.get(), nullptr, "ospRequest");
        request.setProcName("XXX.Request");
        db::setShemaComponent(request, checkedSchema(schema));
        request.setValues({"COLUMN", "SYSUSER", "FORCE_PASS_CHANGE", core::Variant()});
        request.execute();
        const core::Variant column = request.param("RESULT").value;
        if (column.isNull() || column.toInt64() != 1) return false;  // the schema has no such flag
        db::Query q(session_.get(), nullptr, "sqCheckForcePassChange");
        q.setSql("SELECT VSU.ID, VSU.LOGIN, VSU.FORCE_PASS_CHANGE\n  FROM &SHEMA.v_Sysusers_2 VSU\n"
                 " WHERE VSU.LOGIN = :pUser");
        // Already checked above, when the request's schema was set.
        q.setSchema(schema);
        q.setParam("pUser", login);
        q.open();
        return !q.rows().empty() && number(q.rows(), 0, "FORCE_PASS_CHANGE") == 1;
    });
}

// Returns the number the procedure leaves in its fourth parameter, or 0 when that is null. There
// is no commit in this method; commit() is the separate call for it.
int SessionLoginDatabase::alterUser(const std::string& schema, std::int64_t id, const std::string& login,
                                    const std::string& newPassword) {
    return refused([&] {
        db::Package employe(session_.get(), nullptr, "pckPacEmp", "XXX.EMPLOYEPACK");
        db::setShemaComponent(employe, checkedSchema(schema));
        // The final 0 only fills the place of the parameter that is read back below.
        const db::Params out = employe.execProc("ALTER_USER", {id, login, newPassword, std::int64_t(0)});
        const core::Variant& changed = out[3].value;  // the fourth parameter, whatever its name
        return changed.isNull() ? 0 : int(changed.toInt64());
    });
}

void SessionLoginDatabase::disableForcePasswordChange(const std::string& schema, std::int64_t id) {
    refused([&] {
        db::Package employe(session_.get(), nullptr, "pckPacEmp", "XXX.EMPLOYEPACK");
        db::setShemaComponent(employe, checkedSchema(schema));
        employe.execProc("DISABLE_FORCE_PSW_CHANGE", {id});
    });
}

// The procedure takes no values from here and answers through named parameters. A null PACCESSLIST
// leaves accessList at its initial value, and sysdba is true only for exactly 1.
CurrConfig SessionLoginDatabase::currentConfig(const std::string& schema) {
    return refused([&] {
        db::StoredProc config(session_.get(), nullptr, "GET_CURRCONFIG");
        config.setProcName("XXX.GET_CURRCONFIG");
        db::setShemaComponent(config, checkedSchema(schema));
        config.execute();
        CurrConfig result;
        result.userName = config.param("PUSER").value.toString();
        const core::Variant access = config.param("PACCESSLIST").value;
        if (!access.isNull()) result.accessList = access.toInt64();
        const core::Variant sysdba = config.param("PSYSDBA").value;
        result.sysdba = !sysdba.isNull() && sysdba.toInt64() == 1;
        return result;
    });
}

// Reads the whole view and picks the first matching row here, not in the statement. No match gives
// nullopt, while a match without a NAME column gives an empty string.
std::optional<std::string> SessionLoginDatabase::accessName(const std::string& schema, std::int64_t accessId) {
    return refused([&]() -> std::optional<std::string> {
        db::Query access(session_.get(), nullptr, "AccessTbl");
        access.setSql("SELECT * FROM &shema.V_ACCESS");
        access.setSchema(checkedSchema(schema));
        access.open();
        for (std::size_t i = 0; i < access.rows().size(); ++i)
            if (!access.rows().value(i, "ACCESSID").isNull() && number(access.rows(), i, "ACCESSID") == accessId)
                return text(access.rows(), i, "NAME");
        return std::nullopt;
    });
}

// Runs one query for the menu and one more for each row that is not a group: a menu of one group
// and two items takes three queries. The rows keep the SORT_ORDER of the view.
std::vector<MenuRow> SessionLoginDatabase::menuRows(const std::string& schema, std::int64_t accessId) {
    return refused([&] {
        db::Query cfg(session_.get(), nullptr, "V_MENUCFG");
        cfg.setSql("select * from &shema.V_MENUCFG\nWHERE ACCESSID=:ACCESSID\nORDER BY SORT_ORDER");
        cfg.setSchema(checkedSchema(schema));
        cfg.setParam("ACCESSID", accessId);
        // A query of its own, since menu below refers to the rows of cfg, which must stay open and
        // unchanged while services are looked up.
        db::Query srv(session_.get(), nullptr, "V_SRVITEMS");
        srv.setSql("SELECT * FROM &shema.V_SRVITEMS\nWHERE ITEMID=:ITEMID");
        srv.setSchema(schema);
        cfg.open();
        std::vector<MenuRow> rows;
        const db::RowSet& menu = cfg.rows();
        for (std::size_t i = 0; i < menu.size(); ++i) {
            MenuRow row;
            row.owner = int(number(menu, i, "OWNER"));
            row.isGroup = number(menu, i, "ISGROUP") != 0;
            row.idCfg = int(number(menu, i, "ID_CFG"));
            row.menuName = text(menu, i, "MENUNAME");
            row.itemMode = text(menu, i, "ITEMMODE");
            if (!row.isGroup) {
                // The same query object is reused; setting the parameter and opening it again
                // fetches the next item's service.
                srv.setParam("ITEMID", menu.value(i, "ITEMID"));
                srv.open();
                const db::RowSet& service = srv.rows();
                // An item without a service row is still added, with empty guid, dllName and
                // srvName, so callers must expect such rows.
                if (!service.empty()) {
                    row.guid = text(service, 0, "GUID");
                    row.dllName = text(service, 0, "DLLNAME");
                    row.srvName = service.hasColumn("SOURCE_SRVNAME") ? text(service, 0, "SOURCE_SRVNAME")
                                                                      : text(service, 0, "SRVNAME");
                    row.createBtn = number(service, 0, "CREATEBTN") == 1;
                    row.isLang = number(service, 0, "ISLANG") == 1;
                }
            }
            rows.push_back(std::move(row));
        }
        return rows;
    });
}

// The statement has no ORDER BY, so callers must not rely on the order of the languages.
std::vector<LanguageRow> SessionLoginDatabase::languages(const std::string& schema) {
    return refused([&] {
        db::Query q(session_.get(), nullptr, "sqLanguages");
        q.setSql("SELECT L.LANG_ID, L.LANG_SUB_ID, L.LANG_NAME, L.APL_LANG_CHECKED, L.REP_LANG_CHECKED "
                 "FROM  &Shema.V_LANGUAGES L");
        q.setSchema(checkedSchema(schema));
        q.open();
        std::vector<LanguageRow> rows;
        for (std::size_t i = 0; i < q.rows().size(); ++i)
            rows.push_back({int(number(q.rows(), i, "LANG_ID")), int(number(q.rows(), i, "LANG_SUB_ID")),
                            text(q.rows(), i, "LANG_NAME"), number(q.rows(), i, "APL_LANG_CHECKED") == 1,
                            number(q.rows(), i, "REP_LANG_CHECKED") == 1});
        return rows;
    });
}

bool SessionLoginDatabase::hasLanguagePack(const std::string& schema) {
    return framework::ExistsLangPack(checkedSchema(schema), *session_);
}

// Sets the application and the report language to the same id, then commits. If either call fails,
// the commit is not reached and the error leaves as a DatabaseRefusal.
void SessionLoginDatabase::setUserLanguage(const std::string& schema, int langId) {
    refused([&] {
        // The id goes as a bound number, never into the text of a block.
        db::Package lang(session_.get(), nullptr, "pckLangPack", "XXX.LANG_PACK");
        db::setShemaComponent(lang, checkedSchema(schema));
        lang.execProc("SET_USER_APL_LANG", {std::int64_t(langId), std::int64_t(0)});
        lang.execProc("SET_USER_REP_LANG", {std::int64_t(langId), std::int64_t(0)});
        // This commits the whole session, including other work still pending on it.
        session_->commit();
    });
}

bool SessionLoginDatabase::createLanguages(const std::string& schema) {
    return framework::CreateComLanguages(checkedSchema(schema), *session_);
}

// Completes changes made by methods that do not commit themselves, such as alterUser; a failed
// commit is reported as a DatabaseRefusal too.
void SessionLoginDatabase::commit() {
    refused([&] { session_->commit(); });
}

}  // namespace hostshell
