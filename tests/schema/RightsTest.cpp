// Who may do what: the routines of the administration windows refuse a member of staff who is
// not an administrator, on both servers, before they change anything.
#include "StandInFixture.h"

#include "db/DatabaseError.h"
#include "db/Package.h"

namespace schematest {
namespace {

// What the administration tables hold, to see that a refused call changed nothing.
std::string administrationState(db::Session& s) {
    // Joins one value per statement with ";", so two states can be compared as plain strings. The
    // row counts show added or removed rows; the sums and maxima can show an edited one where the
    // count stays the same.
    std::string state;
    for (const char* sql :
         {"SELECT COUNT(*) || '/' || COALESCE(SUM(LENGTH(ITEMMODE)), 0) || '/' || "
          "COALESCE(MAX(MENUNAME), '') "
          "FROM MENU_ITEM",
          "SELECT COUNT(*) || '/' || MAX(NAME) FROM ACCESS_GROUP", "SELECT COUNT(*) FROM SRV_ITEM",
          "SELECT COUNT(*) FROM SRV_RIGHT", "SELECT COUNT(*) FROM SRV_REPORT",
          "SELECT SUM(IS_ACTIVE) FROM ACCESS_RIGHT", "SELECT COUNT(*) FROM STAFF_CLIENT",
          "SELECT COUNT(*) || '/' || MAX(NAME) FROM REPORT_ROLE",
          "SELECT COUNT(*) FROM REPORT_ROLE_MEMBER", "SELECT COUNT(*) FROM REPORT_ROLE_ITEM",
          "SELECT COUNT(*) || MAX(F_I_O) FROM EMPLOYEE",
          "SELECT SUM(FORCE_PASS_CHANGE) FROM SYSUSER"})
        state += s.scalar(sql).toString() + ";";
    return state;
}

// Calls the routines as OPERATOR with plausible arguments, expects the same error from each, and
// compares the tables before and after through the administrator's session.
TEST_F(StandInTest, AdministrationRoutinesRefuseAPlainUser) {
    const std::int64_t forced = userId("FORCED");
    const std::string guid = "{5A1C0C54-0000-4000-8000-000000000001}";
    // Taken before the first call, since the comparison at the end needs the untouched state.
    const std::string before = administrationState(session_);
    db::Session op;
    op.connect(as("OPERATOR"));
    // A package, a routine and its arguments by position. A new administration routine is covered
    // by adding a row here.
    const struct {
        const char* package;
        const char* routine;
        std::vector<core::Variant> args;
    } calls[] = {
        {"MENUPACK",
         "INS_SRVITEM",
         {0, 1, "{5A1C0C54-0000-4000-8000-0000000000FF}", "X.so", "X", 0}},
        {"MENUPACK", "INS_SRVITEM_MODE", {guid, 9, "Right", 0}},
        {"MENUPACK", "INS_REPORT_ITEM", {guid, "{R}", "Report", "", 1}},
        {"MENUPACK", "INS_MENUGRP", {0, "Menu", 0, 2}},
        {"MENUPACK", "INS_MENUITEM", {0, 4, 2, 2, "11"}},
        {"MENUPACK", "UPD_MENU", {4, "Renamed"}},
        {"MENUPACK", "DEL_MENUITEM", {4}},
        {"MENUPACK", "MOVE_ITEM", {5, 0, 9}},
        {"MENUPACK", "UPD_RIGHT", {5, "1111"}},
        {"MENUPACK", "INS_ACCESS", {0, "Mine"}},
        {"MENUPACK", "UPD_ACCESS", {2, "Zzz"}},
        {"MENUPACK", "DEL_ACCESS_RECURCIVE", {2}},
        {"MENUPACK", "DUBLICATE_ACCESS", {2, "Copy"}},
        {"MENUPACK", "UPD_SRVITEMS", {1, 0}},
        {"MENUPACK", "DEL_SRVITEM", {2}},
        {"MENUPACK", "DEL_SRV_FROM_ALL_MNU", {1}},
        {"GRANTSMGR_PCK", "UPD_ACCESSRIGHTS", {1, 1}},
        {"GRANTSMGR_PCK", "INS_ACCESS_EMPLOYE_CLIENT", {2, 1, 1}},
        {"GRANTSMGR_PCK", "DEL_ACCESS_EMPLOYE_CLIENT_ID", {1}},
        {"GRANTSMGR_PCK", "DEL_ACCESS_EMP_CL_EMPLOYEID", {2}},
        {"GRANTSMGR_PCK", "INS_ACCESS_EMP_REP_ROLE", {"Role", "Mine"}},
        {"GRANTSMGR_PCK", "DEL_ACCESS_EMP_REP_ROLE", {1}},
        {"GRANTSMGR_PCK", "DEL_ALL_ACCESS_EMP_REP_EMPL", {1}},
        {"GRANTSMGR_PCK", "DEL_ALL_ACCESS_EMP_REP_REPORT", {1}},
        {"EMPLOYEPACK", "INS_EMPLOYE", {"Новый", "", "", "", ""}},
        {"EMPLOYEPACK", "UPD_EMPLOYE", {2, "Zzz", "", "", "", ""}},
        {"EMPLOYEPACK", "DISABLE_FORCE_PSW_CHANGE", {forced}},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(std::string(call.package) + "." + call.routine);
        db::Package p(&op, nullptr, call.package, std::string(kSchema) + "." + call.package);
        try {
            p.execProc(call.routine, call.args);
            // ADD_FAILURE records the failure and lets the loop go on, so one run names each
            // routine that was not refused.
            ADD_FAILURE() << "ran for a plain user";
        } catch (const db::DatabaseError& e) {
            // The error code is checked as well as the exception: a wrong argument or a missing
            // routine would also raise DatabaseError, but would not be a refusal for lack of
            // rights.
            EXPECT_EQ(e.code(), 20031) << e.what();
        }
        // After an error PostgreSQL rejects further statements until the transaction is rolled
        // back, so without this the next call would fail for the wrong reason.
        op.rollback();
    }
    op.commit();
    EXPECT_EQ(administrationState(session_), before);
}

}  // namespace
}  // namespace schematest
