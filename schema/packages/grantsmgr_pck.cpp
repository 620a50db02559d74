// GRANTSMGR_PCK: the additional access rights and their contents. A right of ACCESS_RIGHT is
// switched active or inactive; the staff-to-client right holds the links of STAFF_CLIENT (staff
// member 0 is the default link every staff member has), the report right holds the report
// roles with their members (logins of REPORT_ROLE_MEMBER, passed here as staff members) and
// their reports. Values come by position as the rights window passes them; no routine commits.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "core/TextUtils.h"

namespace schema::packages {
namespace {

using db::CallContext;

constexpr const char* kGrantsmgrPck = "GRANTSMGR_PCK";

std::int64_t clientWho(CallContext& c, std::string_view param) {
    const std::int64_t who = requireInt(c, param);
    if (who != 0 && who != 1)
        raiseApplicationError(c.session(), 20061,
                              "Client kind " + std::to_string(who) + " is not 0 or 1");
    return who;
}

// A staff member's login, which is what a report role holds.
std::int64_t loginOfStaff(CallContext& c, std::int64_t staff) {
    auto user =
        c.session().scalar("SELECT MIN(ID) FROM SYSUSER WHERE ID_CHELOVEKA = :E", {{"E", staff}});
    if (user.isNull())
        raiseApplicationError(c.session(), 20064,
                              "Staff member " + std::to_string(staff) + " has no login");
    return user.toInt64();
}

std::int64_t existingRole(CallContext& c, std::string_view param) {
    const std::int64_t role = requireInt(c, param);
    if (c.session()
            .scalar("SELECT COUNT(*) FROM REPORT_ROLE WHERE ID = :R", {{"R", role}})
            .toInt64() == 0)
        raiseApplicationError(c.session(), 20065,
                              "Report role " + std::to_string(role) + " does not exist");
    return role;
}

std::string roleName(CallContext& c, std::string_view param) {
    std::string name = core::trim(textOf(c, param));
    if (name.empty()) raiseApplicationError(c.session(), 20066, "A report role needs a name");
    return name;
}

// A link that exists stays as it is.
void insertOnce(db::Session& s, const std::string& countSql, const std::string& insertSql,
                const db::Binds& b) {
    if (s.scalar(countSql, b).toInt64() == 0) s.execute(insertSql, b);
}

void writeRoleDescription(db::Session& s, std::int64_t role, const core::Variant& text) {
    s.execute("DELETE FROM REPORT_ROLE_DESC WHERE ID_ROLE = :R", {{"R", role}});
    if (!text.isNull() && !text.toString().empty())
        s.execute("INSERT INTO REPORT_ROLE_DESC (ID_ROLE, DESCRIPTION) VALUES (:R, :D)",
                  {{"R", role}, {"D", text}});
}

void registerRights(db::RoutineRegistry& r) {
    // UPD_ACCESSRIGHTS(PID, PACTIVE): switches the right PID active (1) or inactive (0).
    addAdminOnly(
        r, {kGrantsmgrPck,
            "UPD_ACCESSRIGHTS",
            {in("PID", kInt), in("PACTIVE", kInt)},
            {},
            [](CallContext& c) {
                const std::int64_t active = requireInt(c, "PACTIVE");
                if (active != 0 && active != 1)
                    raiseApplicationError(c.session(), 20060, "A right is active (1) or not (0)");
                if (c.session().execute("UPDATE ACCESS_RIGHT SET IS_ACTIVE = :A WHERE ID = :ID",
                                        {{"A", active}, {"ID", requireInt(c, "PID")}}) == 0)
                    raiseApplicationError(c.session(), 20062,
                                          "Access right " + textOf(c, "PID") + " does not exist");
            }});
}

void registerClientLinks(db::RoutineRegistry& r) {
    // INS_ACCESS_EMPLOYE_CLIENT(PEMPLOYEID, PCLIENTID, PWHO): links the client (its raw WHO) to
    // the staff member; 0 makes it a default link.
    addAdminOnly(
        r,
        {kGrantsmgrPck,
         "INS_ACCESS_EMPLOYE_CLIENT",
         {in("PEMPLOYEID", kInt), in("PCLIENTID", kInt), in("PWHO", kInt)},
         {},
         [](CallContext& c) {
             db::Session& s = c.session();
             const std::int64_t staff = intOr(c, "PEMPLOYEID", 0);
             const std::int64_t client = requireInt(c, "PCLIENTID");
             const std::int64_t who = clientWho(c, "PWHO");
             if (staff != 0 &&
                 s.scalar("SELECT COUNT(*) FROM EMPLOYEE WHERE ID_CHELOVEKA = :E", {{"E", staff}})
                         .toInt64() == 0)
                 raiseApplicationError(s, 20063,
                                       "Staff member " + std::to_string(staff) + " does not exist");
             db::Binds b{{"E", staff}, {"C", client}, {"W", who}};
             if (s.scalar("SELECT COUNT(*) FROM CLIENT WHERE ID = :C AND WHO = :W", b).toInt64() ==
                 0)
                 raiseApplicationError(s, 20063,
                                       "Client " + std::to_string(client) + " does not exist");
             insertOnce(
                 s,
                 "SELECT COUNT(*) FROM STAFF_CLIENT WHERE ID_CHELOVEKA = :E AND ID_CLIENT = :C AND "
                 "WHO = :W",
                 "INSERT INTO STAFF_CLIENT (ID_CHELOVEKA, ID_CLIENT, WHO) VALUES (:E, :C, :W)", b);
         }});
    // DEL_ACCESS_EMPLOYE_CLIENT_ID(PID): the link of that number (V_ACCESS_EMPLOYE_CLIENT).
    addAdminOnly(
        r, {kGrantsmgrPck,
            "DEL_ACCESS_EMPLOYE_CLIENT_ID",
            {in("PID", kInt)},
            {},
            [](CallContext& c) {
                c.session().execute(
                    "DELETE FROM STAFF_CLIENT WHERE (ID_CHELOVEKA * 1000000000 + ID_CLIENT) * 2 "
                    "+ WHO = :ID",
                    {{"ID", requireInt(c, "PID")}});
            }});
    // DEL_ACCESS_EMP_CL_EMPLOYEID(PEMPLOYEID): every client link of the staff member (null or 0:
    // the default links).
    addAdminOnly(
        r, {kGrantsmgrPck,
            "DEL_ACCESS_EMP_CL_EMPLOYEID",
            {in("PEMPLOYEID", kInt)},
            {},
            [](CallContext& c) {
                c.session().execute("DELETE FROM STAFF_CLIENT WHERE ID_CHELOVEKA = :E",
                                    {{"E", intOr(c, "PEMPLOYEID", 0)}});
            }});
    // DEL_ACCESS_EMP_CL_CLIENTID(PCLIENTID, PCLIENTTYPE): every staff link of the client, whose
    // type is 2 for a firm and 3 for a private person.
    addAdminOnly(
        r, {kGrantsmgrPck,
            "DEL_ACCESS_EMP_CL_CLIENTID",
            {in("PCLIENTID", kInt), in("PCLIENTTYPE", kInt)},
            {},
            [](CallContext& c) {
                const std::int64_t type = requireInt(c, "PCLIENTTYPE");
                if (type != 2 && type != 3)
                    raiseApplicationError(c.session(), 20061,
                                          "Client type " + std::to_string(type) + " is not 2 or 3");
                c.session().execute(
                    "DELETE FROM STAFF_CLIENT WHERE ID_CLIENT = :C AND WHO = :W",
                    {{"C", requireInt(c, "PCLIENTID")}, {"W", std::int64_t(type == 2 ? 1 : 0)}});
            }});
}

void registerRoles(db::RoutineRegistry& r) {
    // INS_ACCESS_EMP_REP_ROLE(PNAME, PDESC, PID out): a new report role; PID returns its id.
    addAdminOnly(r, {kGrantsmgrPck,
                     "INS_ACCESS_EMP_REP_ROLE",
                     {in("PNAME"), in("PDESC"), out("PID", kInt)},
                     {},
                     [](CallContext& c) {
                         db::Session& s = c.session();
                         const std::int64_t id = insertWithNextId(
                             s, "REPORT_ROLE", "ID", "NAME", ":N", {{"N", roleName(c, "PNAME")}});
                         writeRoleDescription(s, id, c.in("PDESC"));
                         c.out("PID", id);
                     }});
    // UPD_ACCESS_EMP_REP_ROLE(PID, PNAME, PDESC)
    addAdminOnly(r, {kGrantsmgrPck,
                     "UPD_ACCESS_EMP_REP_ROLE",
                     {in("PID", kInt), in("PNAME"), in("PDESC")},
                     {},
                     [](CallContext& c) {
                         const std::int64_t role = existingRole(c, "PID");
                         c.session().execute("UPDATE REPORT_ROLE SET NAME = :N WHERE ID = :R",
                                             {{"N", roleName(c, "PNAME")}, {"R", role}});
                         writeRoleDescription(c.session(), role, c.in("PDESC"));
                     }});
    // DEL_ACCESS_EMP_REP_ROLE(PID): the role with its members and reports.
    addAdminOnly(
        r, {kGrantsmgrPck, "DEL_ACCESS_EMP_REP_ROLE", {in("PID", kInt)}, {}, [](CallContext& c) {
                db::Session& s = c.session();
                const db::Binds b{{"R", requireInt(c, "PID")}};
                s.execute("DELETE FROM REPORT_ROLE_ITEM WHERE ID_ROLE = :R", b);
                s.execute("DELETE FROM REPORT_ROLE_MEMBER WHERE ID_ROLE = :R", b);
                s.execute("DELETE FROM REPORT_ROLE_DESC WHERE ID_ROLE = :R", b);
                s.execute("DELETE FROM REPORT_ROLE WHERE ID = :R", b);
            }});
    // INS_ACCESS_EMP_REP_EMPL(PROLEID, PEMPLOYEID): the staff member's login joins the role; a
    // staff member without a login cannot.
    addAdminOnly(
        r, {kGrantsmgrPck,
            "INS_ACCESS_EMP_REP_EMPL",
            {in("PROLEID", kInt), in("PEMPLOYEID", kInt)},
            {},
            [](CallContext& c) {
                const std::int64_t role = existingRole(c, "PROLEID");
                const std::int64_t user = loginOfStaff(c, requireInt(c, "PEMPLOYEID"));
                insertOnce(
                    c.session(),
                    "SELECT COUNT(*) FROM REPORT_ROLE_MEMBER WHERE ID_ROLE = :R AND USER_ID = :U",
                    "INSERT INTO REPORT_ROLE_MEMBER (ID_ROLE, USER_ID) VALUES (:R, :U)",
                    {{"R", role}, {"U", user}});
            }});
    // DEL_ACCESS_EMP_REP_EMPL(PEMPLOYEID, PROLEID): the staff member leaves that one role. The
    // role is required: a call with the staff member alone would take them out of every role.
    addAdminOnly(r, {kGrantsmgrPck,
                     "DEL_ACCESS_EMP_REP_EMPL",
                     {in("PEMPLOYEID", kInt), in("PROLEID", kInt)},
                     {},
                     [](CallContext& c) {
                         c.session().execute(
                             "DELETE FROM REPORT_ROLE_MEMBER WHERE ID_ROLE = :R AND USER_ID IN "
                             "(SELECT ID FROM SYSUSER WHERE ID_CHELOVEKA = :E)",
                             {{"R", requireInt(c, "PROLEID")}, {"E", requireInt(c, "PEMPLOYEID")}});
                     }});
    // DEL_ALL_ACCESS_EMP_REP_EMPL(PROLEID): every member of the role.
    addAdminOnly(r,
                 {kGrantsmgrPck,
                  "DEL_ALL_ACCESS_EMP_REP_EMPL",
                  {in("PROLEID", kInt)},
                  {},
                  [](CallContext& c) {
                      c.session().execute("DELETE FROM REPORT_ROLE_MEMBER WHERE ID_ROLE = :R",
                                          {{"R", requireInt(c, "PROLEID")}});
                  }});
}

void registerRoleReports(db::RoutineRegistry& r) {
    // INS_ACCESS_EMP_REP_REPORT(PROLEID, PGUID): a registered report joins the role.
    addAdminOnly(
        r, {kGrantsmgrPck,
            "INS_ACCESS_EMP_REP_REPORT",
            {in("PROLEID", kInt), in("PGUID")},
            {},
            [](CallContext& c) {
                db::Session& s = c.session();
                const db::Binds b{{"R", existingRole(c, "PROLEID")}, {"G", c.in("PGUID")}};
                if (s.scalar("SELECT COUNT(*) FROM SRV_REPORT WHERE RGUID = :G", b).toInt64() == 0)
                    raiseApplicationError(s, 20067,
                                          "Report " + textOf(c, "PGUID") + " is not registered");
                insertOnce(
                    s, "SELECT COUNT(*) FROM REPORT_ROLE_ITEM WHERE ID_ROLE = :R AND RGUID = :G",
                    "INSERT INTO REPORT_ROLE_ITEM (ID_ROLE, RGUID) VALUES (:R, :G)", b);
            }});
    // DEL_ACCESS_EMP_REP_REPORT(PROLEID, PGUID)
    addAdminOnly(r, {kGrantsmgrPck,
                     "DEL_ACCESS_EMP_REP_REPORT",
                     {in("PROLEID", kInt), in("PGUID")},
                     {},
                     [](CallContext& c) {
                         c.session().execute(
                             "DELETE FROM REPORT_ROLE_ITEM WHERE ID_ROLE = :R AND RGUID = :G",
                             {{"R", requireInt(c, "PROLEID")}, {"G", c.in("PGUID")}});
                     }});
    // DEL_SERV_ACCESS_EMP_REP_REPORT(PROLEID, PSRVGUID): the role's reports of one service.
    addAdminOnly(
        r, {kGrantsmgrPck,
            "DEL_SERV_ACCESS_EMP_REP_REPORT",
            {in("PROLEID", kInt), in("PSRVGUID")},
            {},
            [](CallContext& c) {
                c.session().execute(
                    "DELETE FROM REPORT_ROLE_ITEM WHERE ID_ROLE = :R AND RGUID IN (SELECT R.RGUID "
                    "FROM SRV_REPORT R JOIN SRV_ITEM S ON S.ITEMID = R.ITEMID WHERE S.GUID = :S)",
                    {{"R", requireInt(c, "PROLEID")}, {"S", c.in("PSRVGUID")}});
            }});
    // DEL_ALL_ACCESS_EMP_REP_REPORT(PROLEID): the role's reports of every service.
    addAdminOnly(
        r, {kGrantsmgrPck,
            "DEL_ALL_ACCESS_EMP_REP_REPORT",
            {in("PROLEID", kInt)},
            {},
            [](CallContext& c) {
                c.session().execute("DELETE FROM REPORT_ROLE_ITEM WHERE ID_ROLE = :R",
                                    {{"R", requireInt(c, "PROLEID")}});
            }});
}

}  // namespace

void registerGrantsmgrPck(db::RoutineRegistry& r) {
    registerRights(r);
    registerClientLinks(r);
    registerRoles(r);
    registerRoleReports(r);
}

}  // namespace schema::packages
