// PARAM_PACK's routines that the general reports read: the staff member who signs, a client's
// requisites, the main and the active services, an operation's name.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

namespace schema::packages {
namespace {

// The client's other party of the given client type: its linked client when that one is of
// the type, else the client itself.
std::pair<core::Variant, core::Variant> otherParty(db::Session& s, const db::Binds& key, int type) {
    const db::RowSet linked = s.fetch(
        "SELECT A.ID, A.WHO FROM CLIENT C JOIN CLIENT A ON A.ID = C.ANOTHER_ID "
        "AND A.WHO = C.ANOTHER_WHO WHERE C.ID = :C AND C.WHO = :W AND A.CLIENTTYPE = :T",
        {key[0], key[1], {"T", std::int64_t(type)}});
    if (linked.empty()) return {key[0].second, key[1].second};
    return {linked.row(0)[0], linked.row(0)[1]};
}

// The signatories of the client of `key` (C, W): its director (else its signing person and
// post) and its chief accountant, with names in the genitive and proxies.
db::RowSet clientSignatories(db::Session& session, const db::Binds& key) {
    auto role = [](const char* alias, const char* name) {
        return std::string(" LEFT JOIN SIGNATORY ") + alias + " ON " + alias +
               ".OWNER_KIND = 'CLIENT' AND " + alias + ".OWNER_ID = C.ID AND " + alias +
               ".OWNER_WHO = C.WHO AND " + alias + ".ROLE = '" + name + "' AND " + alias +
               ".ID = (SELECT MIN(X.ID) FROM SIGNATORY X WHERE X.OWNER_KIND = 'CLIENT' "
               "AND X.OWNER_ID = C.ID AND X.OWNER_WHO = C.WHO AND X.ROLE = '" +
               name + "')";
    };
    return session.fetch(
        "SELECT COALESCE(D.POST, C.SIGN_PERSON_POST) AS GENERAL_CONTROLLER_POSITION, "
        "COALESCE(D.NAME, C.SIGN_PERSON) AS GENERAL_CONTROLLER_FIO, "
        "D.NAME_GENITIVE AS GENERAL_CONTROLLER_FIO_RP, D.PROXY AS GENERAL_CONTROLLER_DOC, "
        "B.POST AS HEAD_MANAGER_POSITION, B.NAME AS HEAD_MANAGER_FIO, "
        "B.NAME_GENITIVE AS HEAD_MANAGER_FIO_RP, B.PROXY AS HEAD_MANAGER_DOC FROM CLIENT C" +
            role("D", "DIRECTOR") + role("B", "ACCOUNTANT") + " WHERE C.ID = :C AND C.WHO = :W",
        key);
}

}  // namespace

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
    // INF_OF_CLIENT(P_CLIENT_ID, P_WHO, P_ANOTHER_IS_BUYER, P_IS_BELAR) -> cursor of one row,
    // the client's requisites and those of its other party; no row for an unknown client.
    // The other party is the client's linked client (CLIENT.ANOTHER_ID/ANOTHER_WHO) when that
    // one is a buyer (client type 2) and P_ANOTHER_IS_BUYER is 1, or a consignee (type 1) and
    // it is not; otherwise the client itself. Columns: ID, WHO, NAME, NAME_FOR_REPORT, INN, KPP,
    // OKPO, ADRESS, DOGOVOR, DATE_DOGOVOR, BANK_NAME, BANK_BIK, BANK_ACCOUNT, BANK_CORR,
    // SIGN_PERSON, SIGN_PERSON_POST, ADDRESS, REAL_ADDRESS, then CLIENT_... of the client and
    // ANOTHER_... of the other party: NAME (ANOTHER_NAME_FOR_REPORT beside it), ADDRESS, INN,
    // OKPO, KPP, PHONE, FAX, DESC_BANK ("р/с <account> в <bank>, к/с <corr.>, БИК <bik>", empty
    // without a bank), CONTFACE, BANK_NAME, SETT_ACC, CORR_ACC, BIK; the warrants
    // CLIENT_/ANOTHER_WARRANT_NUMBER, _DATE, _TO_WHOM (the signing person) and _USE (1 with a
    // warrant); ANOTHER_CLIENT_ID, ANOTHER_CLIENT_WHO, ANOTHER_CLIENT_CONTRACT (its contract
    // text) and ANOTHER_CONTRACT_TYPE (empty). P_IS_BELAR is not read.
    r.add(
        {P,
         "INF_OF_CLIENT",
         {in("P_CLIENT_ID", kFloat), in("P_WHO", kFloat), in("P_ANOTHER_IS_BUYER", kInt),
          in("P_IS_BELAR", kInt)},
         kCursor,
         [](db::CallContext& c) {
             const db::Binds key{{"C", c.in("P_CLIENT_ID")}, {"W", c.in("P_WHO")}};
             const bool buyer = intOr(c, "P_ANOTHER_IS_BUYER", 0) == 1;
             const auto [anotherId, anotherWho] = otherParty(c.session(), key, buyer ? 2 : 1);
             auto party = [](const std::string& x, const std::string& as) {
                 return x + ".NAME AS " + as + "_NAME, " + x + ".ADRESS AS " + as + "_ADDRESS, " +
                        x + ".INN AS " + as + "_INN, " + x + ".OKPO AS " + as + "_OKPO, " + x +
                        ".KPP AS " + as + "_KPP, " + x + ".PHONE AS " + as + "_PHONE, " + x +
                        ".FAX AS " + as + "_FAX, CASE WHEN " + x +
                        ".BANK_NAME IS NULL THEN '' ELSE 'р/с ' || COALESCE(" + x +
                        ".BANK_ACCOUNT, '') || ' в ' || " + x +
                        ".BANK_NAME || ', к/с ' || COALESCE(" + x +
                        ".BANK_CORR, '') || ', БИК ' || COALESCE(" + x + ".BANK_BIK, '') END AS " +
                        as + "_DESC_BANK, " + x + ".CONTACT_FACE AS " + as + "_CONTFACE, " + x +
                        ".BANK_NAME AS " + as + "_BANK_NAME, " + x + ".BANK_ACCOUNT AS " + as +
                        "_SETT_ACC, " + x + ".BANK_CORR AS " + as + "_CORR_ACC, " + x +
                        ".BANK_BIK AS " + as + "_BIK, ";
             };
             auto warrant = [](const std::string& x, const std::string& as) {
                 return x + ".WARRANT AS " + as + "_WARRANT_NUMBER, " + x + ".WARRANT_DATE AS " +
                        as + "_WARRANT_DATE, " + x + ".SIGN_PERSON AS " + as +
                        "_WARRANT_TO_WHOM, CASE WHEN " + x +
                        ".WARRANT IS NULL THEN 0 ELSE 1 END AS " + as + "_WARRANT_USE, ";
             };
             c.resultCursor(c.session().fetch(
                 "SELECT C.ID, C.WHO, C.NAME, C.NAME_FOR_REPORT, C.INN, C.KPP, C.OKPO, C.ADRESS, "
                 "C.DOGOVOR, C.DATE_DOGOVOR, C.BANK_NAME, C.BANK_BIK, C.BANK_ACCOUNT, C.BANK_CORR, "
                 "C.SIGN_PERSON, C.SIGN_PERSON_POST, C.ADRESS AS ADDRESS, C.REAL_ADDRESS, " +
                     party("C", "CLIENT") + warrant("C", "CLIENT") + party("A", "ANOTHER_CLIENT") +
                     warrant("A", "ANOTHER") +
                     "A.NAME_FOR_REPORT AS ANOTHER_NAME_FOR_REPORT, A.ID AS ANOTHER_CLIENT_ID, "
                     "A.WHO AS ANOTHER_CLIENT_WHO, A.DOGOVOR AS ANOTHER_CLIENT_CONTRACT, "
                     "'' AS ANOTHER_CONTRACT_TYPE FROM CLIENT C JOIN CLIENT A ON A.ID = :AID AND "
                     "A.WHO = :AWHO WHERE C.ID = :C AND C.WHO = :W",
                 {key[0], key[1], {"AID", anotherId}, {"AWHO", anotherWho}}));
         }});
    // SIGNATURE_CLIENT(P_CLIENT_ID, P_WHO, P_ANOTHER_IS_BUYER, P_USE_OTHER_BUYER) -> cursor of
    // one row, the signatories of the client, or of its buyer (as INF_OF_CLIENT finds it) when
    // both flags are 1: GENERAL_CONTROLLER_POSITION and _FIO (its SIGNATORY of role DIRECTOR,
    // else the client's signing person and post), HEAD_MANAGER_POSITION, HEAD_MANAGER_FIO,
    // HEAD_MANAGER_FIO_RP (the name in the genitive) and HEAD_MANAGER_DOC (the proxy) of its
    // role ACCOUNTANT; GENERAL_CONTROLLER_FIO_RP and _DOC the director's name in the genitive and
    // proxy. No row for an unknown client.
    r.add(
        {P,
         "SIGNATURE_CLIENT",
         {in("P_CLIENT_ID", kFloat), in("P_WHO", kFloat), in("P_ANOTHER_IS_BUYER", kInt),
          in("P_USE_OTHER_BUYER", kInt)},
         kCursor,
         [](db::CallContext& c) {
             db::Binds key{{"C", c.in("P_CLIENT_ID")}, {"W", c.in("P_WHO")}};
             if (intOr(c, "P_ANOTHER_IS_BUYER", 0) == 1 && intOr(c, "P_USE_OTHER_BUYER", 0) == 1) {
                 const auto [id, who] = otherParty(c.session(), key, 2);
                 key = {{"C", id}, {"W", who}};
             }
             c.resultCursor(clientSignatories(c.session(), key));
         }});
    // GET_FIRST_PERSONS_FIRM(PID_FIRM, PNAME_FIRM, out GENDIRPOS, GENDIRFIO, GENDIRFIO_RP,
    // GENDIRDOC, MAINBUHPOS, MAINBUHFIO, MAINBUHFIO_RP, MAINBUHDOC), a procedure of the schema:
    // the first persons of firm PID_FIRM as PARAM_PACK.SIGNATURE_CLIENT finds the client's own
    // signatories: the director (post, name, name in the genitive, proxy) and the chief
    // accountant (the same four). PNAME_FIRM is not read; an unknown firm gives nulls.
    r.add({"",
           "GET_FIRST_PERSONS_FIRM",
           {in("PID_FIRM", kFloat), in("PNAME_FIRM"), out("GENDIRPOS"), out("GENDIRFIO"),
            out("GENDIRFIO_RP"), out("GENDIRDOC"), out("MAINBUHPOS"), out("MAINBUHFIO"),
            out("MAINBUHFIO_RP"), out("MAINBUHDOC")},
           {},
           [](db::CallContext& c) {
               const db::RowSet s = clientSignatories(
                   c.session(), {{"C", c.in("PID_FIRM")}, {"W", core::Variant(std::int64_t(1))}});
               const char* const pairs[][2] = {{"GENDIRPOS", "GENERAL_CONTROLLER_POSITION"},
                                               {"GENDIRFIO", "GENERAL_CONTROLLER_FIO"},
                                               {"GENDIRFIO_RP", "GENERAL_CONTROLLER_FIO_RP"},
                                               {"GENDIRDOC", "GENERAL_CONTROLLER_DOC"},
                                               {"MAINBUHPOS", "HEAD_MANAGER_POSITION"},
                                               {"MAINBUHFIO", "HEAD_MANAGER_FIO"},
                                               {"MAINBUHFIO_RP", "HEAD_MANAGER_FIO_RP"},
                                               {"MAINBUHDOC", "HEAD_MANAGER_DOC"}};
               for (const auto& [out, column] : pairs)
                   c.out(out, s.empty() ? core::Variant() : s.value(0, column));
           }});
    // MAIN_SERVICE -> cursor of the main service (1, money): ID, NAME, SNAME, MEASUREMENT.
    r.add({P, "MAIN_SERVICE", {}, kCursor, [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT ID, NAME, SNAME, MEASUREMENT FROM SERVICE WHERE ID = 1"));
           }});
    // GET_MAIN_SERVICE(P_RESULT): cursor ID_USLUGI of the main service, the same one as
    // MAIN_SERVICE's (1, money); no row when the service is not there.
    r.add({P, "GET_MAIN_SERVICE", {out("P_RESULT", kCursor)}, {}, [](db::CallContext& c) {
               c.outCursor("P_RESULT",
                           c.session().fetch("SELECT ID AS ID_USLUGI FROM SERVICE WHERE ID = 1"));
           }});
    // GET_CLIENT_BANK_INFO(P_ID_CLIENT, P_WHO) -> cursor of one row on the client's bank: FLAG 1
    // when the client keeps a settlement account, else 0, then ACCOUNT (that account),
    // BANK_NAME, BANK_CORRESP (the bank's correspondent account), BANK_BIK and BANK_CITY (the
    // stand-in keeps no bank's town: empty); no row for an unknown client.
    r.add({P,
           "GET_CLIENT_BANK_INFO",
           {in("P_ID_CLIENT", kInt), in("P_WHO", kInt)},
           kCursor,
           [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT CASE WHEN C.BANK_ACCOUNT IS NULL OR C.BANK_ACCOUNT = '' THEN 0 "
                   "ELSE 1 END AS FLAG, C.BANK_ACCOUNT AS ACCOUNT, C.BANK_NAME, "
                   "C.BANK_CORR AS BANK_CORRESP, C.BANK_BIK, "
                   "CAST(NULL AS VARCHAR(60)) AS BANK_CITY FROM CLIENT C "
                   "WHERE C.ID = :C AND C.WHO = :W",
                   {{"C", c.in("P_ID_CLIENT")}, {"W", c.in("P_WHO")}}));
           }});
    // GET_SERVICE_CODE(P_ID) -> the service's code as a number: its SERVICE_CODE when that is a
    // whole number, else the service's id; null for an unknown service.
    r.add({P, "GET_SERVICE_CODE", {in("P_ID", kInt)}, kInt, [](db::CallContext& c) {
               const db::RowSet rows = c.session().fetch(
                   "SELECT ID, SERVICE_CODE FROM SERVICE WHERE ID = :I", {{"I", c.in("P_ID")}});
               if (rows.empty()) return c.result({});
               const std::string code = rows.row(0)[1].toString();
               const bool digits = !code.empty() && code.size() < 19 &&
                                   code.find_first_not_of("0123456789") == std::string::npos;
               c.result(digits ? core::Variant(std::int64_t(std::stoll(code))) : rows.row(0)[0]);
           }});
    // ROUND_PRICE(P_PRICE, P_DIGITS) -> the price rounded to P_DIGITS decimals, halves away from
    // zero as written; null stays null.
    r.add({P,
           "ROUND_PRICE",
           {in("P_PRICE", kFloat), in("P_DIGITS", kInt)},
           kFloat,
           [](db::CallContext& c) { resultRounded(c, "P_PRICE", "P_DIGITS"); }});
    // EMIT_CITY -> the own firm's city, the setting EMITENT_CITY (empty when unset).
    r.add({P, "EMIT_CITY", {}, kText, [](db::CallContext& c) {
               const core::Variant city =
                   c.session().scalar("SELECT VALUE FROM PARAM WHERE NAME = 'EMITENT_CITY'");
               c.result(city.isNull() ? core::Variant("") : city);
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
