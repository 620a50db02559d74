// EMPLOYEPACK: staff members and their logins. A login is a server account (DB_ACCOUNT rows on
// the embedded server, roles on a database server) registered as a system user (SYSUSER) of
// one staff member, whose ID_CHELOVEKA is also the system user's ID. Passwords are kept only as
// the server's salted hashes or verifiers; a login reaches the server only as a checked plain
// name through the driver's own account commands, never inside SQL text. Every change of a
// login is written to EMPLOYEE_LOGIN_EVENT (the login history).

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "core/TextUtils.h"
#include "db/SqlNames.h"

namespace schema::packages {
namespace {

void requireAdmin(db::Session& s) {
    schema::requireAdmin(s, "to change logins");
}

// A login as the server keeps it: upper case, a plain name of at most 30 letters, digits and
// "_" ("$" and "#" mark the installation's group roles), none of the names a database server
// reserves for itself.
std::string checkedLogin(db::CallContext& c, std::string_view param) {
    const std::string login = core::upperCase(core::trim(textOf(c, param)));
    const bool reserved = login.starts_with("PG_") || login == "PUBLIC" || login == "NONE" ||
                          login == "ALL" || login == "CURRENT_USER" || login == "SESSION_USER" ||
                          login == "CURRENT_ROLE";
    if (login.size() > 30 || !db::isIdentifier(login) || login.front() == '_' ||
        login.find_first_of("$#") != std::string::npos || reserved)
        raiseApplicationError(c.session(), 20034, "A login must be a plain name: " + login);
    return login;
}

bool accountExists(db::Session& s, const std::string& login) {
    return s.scalar("SELECT COUNT(*) FROM V_ORAUSERS WHERE LOGIN = :L", {{"L", login}}).toInt64() >
           0;
}

std::int64_t staffId(db::CallContext& c) {
    const std::int64_t id = requireInt(c, "PID");
    if (c.session()
            .scalar("SELECT COUNT(*) FROM EMPLOYEE WHERE ID_CHELOVEKA = :ID", {{"ID", id}})
            .toInt64() == 0)
        raiseApplicationError(c.session(), 20040,
                              "Staff member " + std::to_string(id) + " not found");
    return id;
}

// Administrators whose logins may log in.
std::int64_t openAdmins(db::Session& s) {
    return s.scalar("SELECT COUNT(*) FROM V_SYSUSERS WHERE ADMIN = 1 AND STATE = 1").toInt64();
}

void logEvent(db::Session& s, const char* operation, std::int64_t staff) {
    db::RowSet user = s.fetch(
        "SELECT LOGIN, STATE, ACCESSLIST, ADMIN FROM V_SYSUSERS WHERE ID = :ID", {{"ID", staff}});
    core::Variant login, state, access, admin;
    if (!user.empty()) {
        login = user.row(0)[0];
        state = user.row(0)[1];
        access = user.row(0)[2];
        admin = user.row(0)[3];
    }
    insertWithNextId(
        s, "EMPLOYEE_LOGIN_EVENT", "ID",
        "DATE_OF, OPER_EMPL_ID, OPERATION, EMPL_ID, LOGIN, STATE, ACCESSID, ADMIN_OPTION",
        ":D, :O, :OP, :E, :L, :S, :A, :ADM",
        {{"D", sessionClock(s)},
         {"O", s.stateValue("STAFF_ID")},
         {"OP", std::string(operation)},
         {"E", staff},
         {"L", login},
         {"S", state},
         {"A", access},
         {"ADM", admin}});
}

void writeCard(db::CallContext& c, std::int64_t id) {
    db::Session& s = c.session();
    db::Binds b{{"ID", id},
                {"F", c.in("PFAMILIYA")},
                {"I", c.in("PIMYA")},
                {"O", c.in("POTCHESTVO")},
                {"A", c.in("PADRES")}};
    if (s.execute("UPDATE EMPLOYEE_CARD SET FAMILIYA = :F, IMYA = :I, OTCHESTVO = :O, ADRES = :A "
                  "WHERE ID_CHELOVEKA = :ID",
                  b) == 0)
        s.execute(
            "INSERT INTO EMPLOYEE_CARD (ID_CHELOVEKA, FAMILIYA, IMYA, OTCHESTVO, ADRES) "
            "VALUES (:ID, :F, :I, :O, :A)",
            b);
}

std::string shortName(db::CallContext& c) {
    const std::string name = core::trim(textOf(c, "PF_I_O"));
    if (name.empty()) raiseApplicationError(c.session(), 20041, "The staff member's name is empty");
    return name;
}

}  // namespace

void registerEmployePack(db::RoutineRegistry& r) {
    const std::string P = "EMPLOYEPACK";
    const std::vector<db::ParamDef> names{in("PFAMILIYA"), in("PIMYA"), in("POTCHESTVO"),
                                          in("PADRES")};

    // VISIBLE_ADD(PSCHEMA) -> 1 when staff members are added and edited here (the setting
    // EMPLOYEES_MANAGED), 0 when another system keeps them.
    r.add({P, "VISIBLE_ADD", {in("PSCHEMA")}, kInt, [](db::CallContext& c) {
               const core::Variant v =
                   c.session().scalar("SELECT VALUE FROM PARAM WHERE NAME = 'EMPLOYEES_MANAGED'");
               c.result(std::int64_t(!v.isNull() && v.toString() == "1" ? 1 : 0));
           }});

    // INS_EMPLOYE(PF_I_O, PFAMILIYA, PIMYA, POTCHESTVO, PADRES): a new staff member.
    std::vector<db::ParamDef> insParams{in("PF_I_O")};
    insParams.insert(insParams.end(), names.begin(), names.end());
    addAdminOnly(r, {P, "INS_EMPLOYE", insParams, {}, [](db::CallContext& c) {
                         const std::int64_t id =
                             insertWithNextId(c.session(), "EMPLOYEE", "ID_CHELOVEKA", "F_I_O",
                                              ":N", {{"N", shortName(c)}});
                         writeCard(c, id);
                     }});

    // UPD_EMPLOYE(PID, PF_I_O, PFAMILIYA, PIMYA, POTCHESTVO, PADRES).
    std::vector<db::ParamDef> updParams{in("PID", kInt), in("PF_I_O")};
    updParams.insert(updParams.end(), names.begin(), names.end());
    addAdminOnly(r, {P, "UPD_EMPLOYE", updParams, {}, [](db::CallContext& c) {
                         const std::int64_t id = staffId(c);
                         c.session().execute(
                             "UPDATE EMPLOYEE SET F_I_O = :N WHERE ID_CHELOVEKA = :ID",
                             {{"N", shortName(c)}, {"ID", id}});
                         writeCard(c, id);
                     }});

    // CREATE_USER(PLOGIN, PPASSWORD): a new server account; administrators only. An account of
    // that name must not exist yet.
    r.add({P, "CREATE_USER", {in("PLOGIN"), secretIn("PPASSWORD")}, {}, [](db::CallContext& c) {
               db::Session& s = c.session();
               requireAdmin(s);
               const std::string login = checkedLogin(c, "PLOGIN");
               if (accountExists(s, login))
                   raiseApplicationError(s, 20035, "User " + login + " already exists");
               const std::string password = textOf(c, "PPASSWORD");
               if (password.empty()) raiseApplicationError(s, 20036, "The password is empty");
               setLogin(s.connection(), login, password);
           }});

    // INS_SYSUSER(PID, PLOGIN, PACCESSID, PADMIN, PFORCE): registers the account PLOGIN as the
    // login of staff member PID (replacing the login it had).
    r.add({P,
           "INS_SYSUSER",
           {in("PID", kInt), in("PLOGIN"), in("PACCESSID", kInt), in("PADMIN", kInt),
            in("PFORCE", kInt)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               requireAdmin(s);
               const std::int64_t id = staffId(c);
               const std::string login = checkedLogin(c, "PLOGIN");
               if (!accountExists(s, login))
                   raiseApplicationError(s, 20030, "User " + login + " does not exist");
               if (s.scalar("SELECT COUNT(*) FROM SYSUSER WHERE LOGIN = :L AND ID <> :ID",
                            {{"L", login}, {"ID", id}})
                       .toInt64() > 0)
                   raiseApplicationError(s, 20037, "User " + login + " is registered already");
               db::Binds b{{"ID", id},
                           {"L", login},
                           {"A", c.in("PACCESSID")},
                           {"ADM", std::int64_t(intOr(c, "PADMIN", 0) == 1 ? 1 : 0)},
                           {"F", std::int64_t(intOr(c, "PFORCE", 0) == 1 ? 1 : 0)}};
               const bool had =
                   s.execute(
                       "UPDATE SYSUSER SET LOGIN = :L, ACCESSID = :A, IS_ADMIN = :ADM, "
                       "FORCE_PASS_CHANGE = :F WHERE ID = :ID",
                       b) > 0;
               if (!had)
                   s.execute(
                       "INSERT INTO SYSUSER (ID, LOGIN, ID_CHELOVEKA, ACCESSID, IS_ADMIN, "
                       "FORCE_PASS_CHANGE) VALUES (:ID, :L, :ID, :A, :ADM, :F)",
                       b);
               logEvent(s, had ? "Смена логина" : "Создание доступа", id);
           }});

    // ALTER_USER(PID, PLOGIN, PPASSWORD, PRESULT in-out): sets a new password for the user PID
    // (whose login must be PLOGIN). PRESULT returns 1 when the password changed and 0 when it
    // was refused: empty, or the same as the current one.
    r.add({P,
           "ALTER_USER",
           {in("PID", kInt), in("PLOGIN"), secretIn("PPASSWORD"), inout("PRESULT", kInt)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               c.out("PRESULT", std::int64_t(0));
               // Only an administrator changes another user's password.
               if (currentUserId(s) != requireInt(c, "PID") && !isAdmin(s))
                   raiseApplicationError(s, 20031, "Not enough privileges to change the password");
               auto login = s.scalar("SELECT LOGIN FROM SYSUSER WHERE ID = :ID", {{"ID", requireInt(c, "PID")}});
               if (login.isNull() ||
                   login.toString() != core::upperCase(core::trim(textOf(c, "PLOGIN"))))
                   raiseApplicationError(s, 20030,
                                         "User " + textOf(c, "PLOGIN") + " is not registered");
               const std::string password = textOf(c, "PPASSWORD");
               if (password.empty()) return;
               if (s.connection().accountPasswordIs(login.toString(), password)) return;
               setLogin(s.connection(), login.toString(), password);
               logEvent(s, "Смена пароля", c.in("PID").toInt64());
               c.out("PRESULT", std::int64_t(1));
           }});

    // UPD_SYSUSER(PID, PACCESSID, PADMIN, PFORCE): the access type and flags of a login. The
    // last administrator whose login is open keeps the flag.
    r.add({P,
           "UPD_SYSUSER",
           {in("PID", kInt), in("PACCESSID", kInt), in("PADMIN", kInt), in("PFORCE", kInt)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               requireAdmin(s);
               const std::int64_t id = requireInt(c, "PID");
               db::RowSet user =
                   s.fetch("SELECT ADMIN, STATE FROM V_SYSUSERS WHERE ID = :ID", {{"ID", id}});
               if (user.empty())
                   raiseApplicationError(s, 20030,
                                         "Staff member " + std::to_string(id) + " has no login");
               const std::int64_t admin = intOr(c, "PADMIN", 0) == 1 ? 1 : 0;
               if (admin == 0 && user.row(0)[0].toInt64() == 1 && user.row(0)[1].toInt64() == 1 &&
                   openAdmins(s) < 2)
                   raiseApplicationError(s, 20033, "The last administrator keeps the right");
               s.execute(
                   "UPDATE SYSUSER SET ACCESSID = :A, IS_ADMIN = :ADM, FORCE_PASS_CHANGE = :F "
                   "WHERE ID = :ID",
                   {{"A", c.in("PACCESSID")},
                    {"ADM", admin},
                    {"F", std::int64_t(intOr(c, "PFORCE", 0) == 1 ? 1 : 0)},
                    {"ID", id}});
               logEvent(s, "Изменение доступа", id);
           }});

    // CHANGE_STATE(PID, PLOGIN, PSTATE): opens ("1") or locks ("0") the login PLOGIN of staff
    // member PID. The last open administrator login is never locked.
    r.add({P,
           "CHANGE_STATE",
           {in("PID", kInt), in("PLOGIN"), in("PSTATE")},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               requireAdmin(s);
               const std::int64_t id = requireInt(c, "PID");
               const std::string login = checkedLogin(c, "PLOGIN");
               db::RowSet user =
                   s.fetch("SELECT ADMIN, STATE FROM V_SYSUSERS WHERE ID = :ID AND LOGIN = :L",
                           {{"ID", id}, {"L", login}});
               if (user.empty())
                   raiseApplicationError(s, 20030, "User " + login + " is not registered");
               const bool open = core::trim(textOf(c, "PSTATE")) == "1";
               if (!open && user.row(0)[0].toInt64() == 1 && user.row(0)[1].toInt64() == 1 &&
                   openAdmins(s) < 2)
                   raiseApplicationError(s, 20032, "The last administrator's login stays open");
               lockLogin(s.connection(), login, !open);
               logEvent(s, open ? "Разблокирование" : "Блокирование", id);
           }});

    // IS_SYSUSER(PLOGIN) -> 1 when the login is registered as a system user.
    r.add(
        {P, "IS_SYSUSER", {in("PLOGIN")}, kInt, [](db::CallContext& c) {
             const std::string login = core::upperCase(core::trim(textOf(c, "PLOGIN")));
             c.result(std::int64_t(
                 c.session().scalar("SELECT COUNT(*) FROM SYSUSER WHERE LOGIN = :L", {{"L", login}})
                             .toInt64() > 0
                     ? 1
                     : 0));
         }});

    // DISABLE_FORCE_PSW_CHANGE(PID): the user PID need not change the password at the next
    // login; a user's own flag, or any user's for an administrator.
    r.add({P, "DISABLE_FORCE_PSW_CHANGE", {in("PID", kInt)}, {}, [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "PID");
               if (id != currentUserId(s)) requireAdmin(s);
               s.execute("UPDATE SYSUSER SET FORCE_PASS_CHANGE = 0 WHERE ID = :ID", {{"ID", id}});
           }});
}

}  // namespace schema::packages
