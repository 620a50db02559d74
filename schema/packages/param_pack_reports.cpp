// PARAM_PACK's routines that the general reports read: the staff member who signs, a client's
// requisites, the main and the active services, an operation's name.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

namespace schema::packages {

void registerParamPackReports(db::RoutineRegistry& r) {
    const std::string P = "PARAM_PACK";
    // GET_JOBMAN(PID) -> cursor of the staff member PID: ID, F_I_O, DOLJNOST (post); no row for
    // an unknown one.
    r.add(
        {P, "GET_JOBMAN", {in("PID", kFloat)}, kCursor, [](db::CallContext& c) {
             c.resultCursor(c.session().fetch(
                 "SELECT ID_CHELOVEKA AS ID, F_I_O, OPISANIE_DOLJNOSTI AS DOLJNOST FROM V_EMPLOYE "
                 "WHERE ID_CHELOVEKA = :P",
                 {{"P", c.in("PID")}}));
         }});
    // INF_OF_CLIENT(PID_CLIENT, PWHO) -> cursor of one row, the client's requisites: ID, WHO,
    // NAME, NAME_FOR_REPORT, INN, KPP, OKPO, ADRESS, DOGOVOR, DATE_DOGOVOR, BANK_NAME, BANK_BIK,
    // BANK_ACCOUNT, BANK_CORR, SIGN_PERSON, SIGN_PERSON_POST; no row for an unknown client.
    r.add({P,
           "INF_OF_CLIENT",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat)},
           kCursor,
           [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT ID, WHO, NAME, NAME_FOR_REPORT, INN, KPP, OKPO, ADRESS, DOGOVOR, "
                   "DATE_DOGOVOR, BANK_NAME, BANK_BIK, BANK_ACCOUNT, BANK_CORR, SIGN_PERSON, "
                   "SIGN_PERSON_POST FROM CLIENT WHERE ID = :C AND WHO = :W",
                   {{"C", c.in("PID_CLIENT")}, {"W", c.in("PWHO")}}));
           }});
    // MAIN_SERVICE -> cursor of the main service (1, money): ID, NAME, MEASUREMENT.
    r.add({P, "MAIN_SERVICE", {}, kCursor, [](db::CallContext& c) {
               c.resultCursor(
                   c.session().fetch("SELECT ID, NAME, MEASUREMENT FROM SERVICE WHERE ID = 1"));
           }});
    // GET_ACTIVE_SERVICES -> cursor of the active services (RACTIVE 1) by id: ID, NAME,
    // MEASUREMENT.
    r.add({P, "GET_ACTIVE_SERVICES", {}, kCursor, [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT ID, NAME, MEASUREMENT FROM SERVICE WHERE RACTIVE = 1 ORDER BY ID"));
           }});
    // GET_NAME_OPERATION(P_ID_OPERATION) -> the operation's long name; null for an unknown one.
    r.add({P, "GET_NAME_OPERATION", {in("P_ID_OPERATION", kFloat)}, kText, [](db::CallContext& c) {
               c.result(c.session().scalar("SELECT LONG_NAME FROM OPERATION WHERE ID = :O",
                                           {{"O", c.in("P_ID_OPERATION")}}));
           }});
}

}  // namespace schema::packages
