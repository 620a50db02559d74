// EMPLOYEPACK, the login part: changing a user's password and clearing the mark that forces a
// change. Passwords are kept only as salted hashes of the server account.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "core/TextUtils.h"
#include "db/SqlNames.h"

namespace schema::packages {

void registerEmployePack(db::RoutineRegistry& r) {
    // ALTER_USER(PID, PLOGIN, PPASSWORD, PRESULT in-out): sets a new password for the user PID
    // (whose login must be PLOGIN). PRESULT returns 1 when the password changed and 0 when it
    // was refused: empty, or the same as the current one.
    r.add({"EMPLOYEPACK", "ALTER_USER",
           {in("PID", kInt), in("PLOGIN"), secretIn("PPASSWORD"), inout("PRESULT", kInt)}, {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               c.out("PRESULT", std::int64_t(0));
               auto login = s.scalar("SELECT LOGIN FROM SYSUSER WHERE ID = :ID", {{"ID", requireInt(c, "PID")}});
               if (login.isNull() || login.toString() != core::upperCase(textOf(c, "PLOGIN")))
                   raiseApplicationError(s, 20030, "User " + textOf(c, "PLOGIN") + " is not registered");
               // Only an administrator changes another user's password.
               bool self = currentUserId(s) == c.in("PID").toInt64();
               if (!self && s.stateValue("IS_ADMIN").toString() != "1")
                   raiseApplicationError(s, 20031, "Not enough privileges to change the password");
               const std::string password = textOf(c, "PPASSWORD");
               if (password.empty()) return;
               if (s.connection().accountPasswordIs(login.toString(), password)) return;
               s.connection().setAccount(login.toString(), password, false);
               c.out("PRESULT", std::int64_t(1));
           }});
    r.add({"EMPLOYEPACK", "DISABLE_FORCE_PSW_CHANGE", {in("PID", kInt)}, {}, [](db::CallContext& c) {
               c.session().execute("UPDATE SYSUSER SET FORCE_PASS_CHANGE = 0 WHERE ID = :ID",
                                   {{"ID", requireInt(c, "PID")}});
           }});
}

}  // namespace schema::packages
