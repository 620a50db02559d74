// PARAM_PACK's routines of the settings window's lists: the change types passed on to the owner
// issuer, the point-of-sale groups unloaded to the processing centre, a service's accounting
// attributes (tables of schema version 51). None commits.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/Packages.h"

#include <cmath>

namespace schema::packages {

void registerParamPackSettings(db::RoutineRegistry& r) {
    const std::string P = "PARAM_PACK";
    // GET_CHANGE_OUT_TYPE -> cursor ID, TYPE_NAME, DESCRIPTION, ACTIVE (1 passed on to the
    // owner issuer, 0 not) of every change type, by ID.
    r.add({P, "GET_CHANGE_OUT_TYPE", {}, kCursor, [](db::CallContext& c) {
               db::RowSet rows = c.session().fetch(
                   "SELECT T.ID, T.TYPE_NAME, T.DESCRIPTION, T.ACTIVE "
                   "FROM TUNEUP_CHANGE_OUT_TYPE T ORDER BY T.ID");
               rows.columns()[3].type = db::ColumnType::Integer;
               c.resultCursor(std::move(rows));
           }});
    // UPD_CHANGE_OUT_TYPE(PID, PACTIVE): whether the change type PID is passed on; an unknown
    // type changes nothing.
    r.add({P,
           "UPD_CHANGE_OUT_TYPE",
           {in("PID", kFloat), in("PACTIVE", kInt)},
           {},
           [](db::CallContext& c) {
               c.session().execute("UPDATE TUNEUP_CHANGE_OUT_TYPE SET ACTIVE = :A WHERE ID = :ID",
                                   {{"A", c.in("PACTIVE")}, {"ID", c.in("PID")}});
           }});
    // GET_GROUP_POS_CHANGE_PC -> cursor RCHECK (1 the group's data is unloaded, 0 not; a group
    // never set is not), ID, NAME, ID_FIRM, FIRM_NAME (null without a firm), DESCRIPTION (the
    // group's note) of every point-of-sale group, by ID.
    r.add({P, "GET_GROUP_POS_CHANGE_PC", {}, kCursor, [](db::CallContext& c) {
               db::RowSet rows = c.session().fetch(
                   "SELECT COALESCE(U.UNLOAD, 0) AS RCHECK, G.ID, G.NAME, G.ID_FIRM, "
                   "F.NAME AS FIRM_NAME, N.DESCRIPTION FROM POS_GROUP G "
                   "LEFT JOIN TUNEUP_POS_GROUP_UNLOAD U ON U.ID_GROUP = G.ID "
                   "LEFT JOIN FIRM F ON F.ID = G.ID_FIRM "
                   "LEFT JOIN POS_GROUP_NOTE N ON N.ID_GROUP = G.ID ORDER BY G.ID");
               rows.columns()[0].type = db::ColumnType::Integer;
               c.resultCursor(std::move(rows));
           }});
    // UPD_GROUP_POS_CHANGE_PC(PID, PUNLOAD): whether the group PID's data is unloaded.
    r.add({P,
           "UPD_GROUP_POS_CHANGE_PC",
           {in("PID", kFloat), in("PUNLOAD", kInt)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds binds{{"U", c.in("PUNLOAD")}, {"ID", c.in("PID")}};
               if (s.execute("UPDATE TUNEUP_POS_GROUP_UNLOAD SET UNLOAD = :U WHERE ID_GROUP = :ID",
                             binds) == 0)
                   s.execute(
                       "INSERT INTO TUNEUP_POS_GROUP_UNLOAD (ID_GROUP, UNLOAD) VALUES (:ID, :U)",
                       binds);
           }});
    // clear_factura_forms: every print form of the invoice removed.
    r.add({P, "CLEAR_FACTURA_FORMS", {}, {}, [](db::CallContext& c) {
               deleteRows(c.session(), "TUNEUP_FACTURA_FORM");
           }});
    // ins_factura_form(PFORMNAME, PDATEOF, PACTIVE, PSHEETNUMBER, PFORMNUMBER, PFORMDATE): one
    // print form: its name, the date it is valid until, whether it is in use, its sheet, its
    // number and own date (V_ZOLV_FACTURA_FORM shows them).
    r.add({P,
           "INS_FACTURA_FORM",
           {in("PFORMNAME"), in("PDATEOF", kDate), in("PACTIVE", kInt), in("PSHEETNUMBER", kInt),
            in("PFORMNUMBER", kInt), in("PFORMDATE", kDate)},
           {},
           [](db::CallContext& c) {
               c.session().execute(
                   "INSERT INTO TUNEUP_FACTURA_FORM (FORMNAME, DATEOF, ACTIVE, SHEETNUMBER, "
                   "FORMNUMBER, FORMDATE) VALUES (:N, :D, :A, :S, :F, :FD)",
                   {{"N", c.in("PFORMNAME")},
                    {"D", c.in("PDATEOF")},
                    {"A", c.in("PACTIVE")},
                    {"S", c.in("PSHEETNUMBER")},
                    {"F", c.in("PFORMNUMBER")},
                    {"FD", c.in("PFORMDATE")}});
           }});
    // ZIV_SERVICES_CURSOR(P_TYPE_ID) -> cursor TYPE_ID, ID, SNAME of what a commission invoice
    // may include: kind 0 the services (COMMISSION_SERVICE, SNAME the service's accounting name,
    // else its name), any other kind the service types (SNAME the type's name), by ID.
    r.add({P, "ZIV_SERVICES_CURSOR", {in("P_TYPE_ID", kInt)}, kCursor, [](db::CallContext& c) {
               const core::Variant kind = c.in("P_TYPE_ID");
               const bool services = !kind.isNull() && kind.toInt64() == 0;
               db::RowSet rows = c.session().fetch(
                   services
                       ? "SELECT :K AS TYPE_ID, S.ID, COALESCE(S.SNAME, S.NAME) AS SNAME "
                         "FROM COMMISSION_SERVICE C JOIN SERVICE S ON S.ID = C.ID_SERVICE "
                         "ORDER BY S.ID"
                       : "SELECT :K AS TYPE_ID, T.ID, T.NAME AS SNAME "
                         "FROM TUNEUP_ZIV_SERVICE_TYPE Z JOIN SERVICE_TYPE T ON T.ID = Z.ID_TYPE "
                         "ORDER BY T.ID",
                   {{"K", kind}});
               rows.columns()[0].type = db::ColumnType::Integer;
               c.resultCursor(std::move(rows));
           }});
    // ziv_services_clear(P_TYPE_ID): the commission invoice's services (kind 0) or service
    // types (any other kind) removed.
    r.add({P, "ZIV_SERVICES_CLEAR", {in("P_TYPE_ID", kInt)}, {}, [](db::CallContext& c) {
               deleteRows(c.session(), intOr(c, "P_TYPE_ID", 0) == 0 ? "COMMISSION_SERVICE"
                                                                     : "TUNEUP_ZIV_SERVICE_TYPE");
           }});
    // ziv_services_add(P_TYPE_ID, P_ID): a service (kind 0) or service type the commission
    // invoice may include.
    r.add({P,
           "ZIV_SERVICES_ADD",
           {in("P_TYPE_ID", kInt), in("P_ID", kFloat)},
           {},
           [](db::CallContext& c) {
               c.session().execute(
                   intOr(c, "P_TYPE_ID", 0) == 0
                       ? "INSERT INTO COMMISSION_SERVICE (ID_SERVICE) VALUES (:ID)"
                       : "INSERT INTO TUNEUP_ZIV_SERVICE_TYPE (ID_TYPE) VALUES (:ID)",
                   {{"ID", core::Variant(std::int64_t(std::llround(c.in("P_ID").toDouble())))}});
           }});
    // clear_additional_signatories(P_TYPE): the further signatories of the invoices of a type
    // removed (1 for the manager, 2 for the chief accountant; ZOLV_ADDITIONAL_SIGNATORIES).
    r.add({P, "CLEAR_ADDITIONAL_SIGNATORIES", {in("P_TYPE", kInt)}, {}, [](db::CallContext& c) {
               deleteRows(
                   c.session(), "SIGNATORY", "OWNER_KIND = 'ADDITIONAL' AND ROLE = :R",
                   {{"R", core::Variant(intOr(c, "P_TYPE", 0) == 1 ? "MANAGER" : "ACCOUNTANT")}});
           }});
    // ins_additional_signatory(P_TYPE, P_FIO, P_POSITION, P_GROUND): one further signatory of
    // the type (the installation's firm its owner), shown after those entered before it.
    r.add({P,
           "INS_ADDITIONAL_SIGNATORY",
           {in("P_TYPE", kInt), in("P_FIO"), in("P_POSITION"), in("P_GROUND")},
           {},
           [](db::CallContext& c) {
               insertWithNextId(
                   c.session(), "SIGNATORY", "ID", "OWNER_KIND, OWNER_ID, ROLE, NAME, POST, PROXY",
                   "'ADDITIONAL', COALESCE((SELECT MIN(I.ID_FIRM) FROM INSTALLATION I), 1), :R, "
                   ":F, :P, :G",
                   {{"R", core::Variant(intOr(c, "P_TYPE", 0) == 1 ? "MANAGER" : "ACCOUNTANT")},
                    {"F", c.in("P_FIO")},
                    {"P", c.in("P_POSITION")},
                    {"G", c.in("P_GROUND")}});
           }});
    // KAZAKH_SEND_MODE_CREATE(P_SEND_MODE_NAME) -> the new dispatch method's id (the highest
    // code of V_KAZAKH_SEND_MODE + 1); KAZAKH_SEND_MODE_UPDATE(P_SEND_MODE_ID, P_SEND_MODE_NAME)
    // renames one; KAZAKH_SEND_MODE_DELETE(P_SEND_MODE_ID) removes it. The methods are
    // CODE_TEXT rows of the domain KAZAKH_SEND_MODE; an unknown id changes nothing.
    r.add({P, "KAZAKH_SEND_MODE_CREATE", {in("P_SEND_MODE_NAME")}, kInt, [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = s.scalar(
                                            "SELECT COALESCE(MAX(CODE), -1) + 1 FROM CODE_TEXT "
                                            "WHERE DOMAIN = 'KAZAKH_SEND_MODE'")
                                           .toInt64();
               s.execute(
                   "INSERT INTO CODE_TEXT (DOMAIN, CODE, TEXT) "
                   "VALUES ('KAZAKH_SEND_MODE', :ID, :N)",
                   {{"ID", core::Variant(id)}, {"N", c.in("P_SEND_MODE_NAME")}});
               c.result(core::Variant(id));
           }});
    r.add(
        {P,
         "KAZAKH_SEND_MODE_UPDATE",
         {in("P_SEND_MODE_ID", kFloat), in("P_SEND_MODE_NAME")},
         {},
         [](db::CallContext& c) {
             c.session().execute(
                 "UPDATE CODE_TEXT SET TEXT = :N WHERE DOMAIN = 'KAZAKH_SEND_MODE' AND CODE = :ID",
                 {{"N", c.in("P_SEND_MODE_NAME")},
                  {"ID",
                   core::Variant(std::int64_t(std::llround(c.in("P_SEND_MODE_ID").toDouble())))}});
         }});
    r.add(
        {P, "KAZAKH_SEND_MODE_DELETE", {in("P_SEND_MODE_ID", kFloat)}, {}, [](db::CallContext& c) {
             deleteRows(
                 c.session(), "CODE_TEXT", "DOMAIN = 'KAZAKH_SEND_MODE' AND CODE = :ID",
                 {{"ID",
                   core::Variant(std::int64_t(std::llround(c.in("P_SEND_MODE_ID").toDouble())))}});
         }});
    // UPD_SERVICE_INFO(PID, PSNAME, PNDS, PVAT_OFF, PINCLUDE, PRACTIVE, PRESERVED, PSERVICE_CODE,
    // PEXCISE_DUTY, PTYPE, PSMLMEASURE, POKEI_CODE, PALT_MEASURE, PGOODS): a service's accounting
    // name, VAT rate, VAT exemption, inclusion in invoices and in reports, goods code (stored as
    // the whole number's text), excise rate (null stored as 0), type (null: none), small unit,
    // OKEI code, alternative unit and goods flag. PRESERVED is not read; an unknown service
    // changes nothing.
    r.add({P,
           "UPD_SERVICE_INFO",
           {in("PID", kFloat), in("PSNAME"), in("PNDS", kFloat), in("PVAT_OFF", kInt),
            in("PINCLUDE", kInt), in("PRACTIVE", kInt), in("PRESERVED"),
            in("PSERVICE_CODE", kFloat), in("PEXCISE_DUTY", kFloat), in("PTYPE", kInt),
            in("PSMLMEASURE"), in("POKEI_CODE", kInt), in("PALT_MEASURE"), in("PGOODS", kInt)},
           {},
           [](db::CallContext& c) {
               const core::Variant code = c.in("PSERVICE_CODE");
               const core::Variant okei = c.in("POKEI_CODE");
               c.session().execute(
                   "UPDATE SERVICE SET SNAME = :SNAME, NDS = :NDS, VAT_OFF = :VAT_OFF, "
                   "INCLUDE = :INCL, RACTIVE = :RACTIVE, SERVICE_CODE = :CODE, "
                   "EXCISE_DUTY = COALESCE(:EXCISE, 0), SERVICE_TYPE_ID = :TYPE, "
                   "SMLMEASUREMENT = :SML, OKEI_CODE = :OKEI, ALTERNATIVE_MEASUREMENT = :ALT, "
                   "RGOODS = :GOODS WHERE ID = :ID",
                   {{"SNAME", c.in("PSNAME")},
                    {"NDS", c.in("PNDS")},
                    {"VAT_OFF", c.in("PVAT_OFF")},
                    {"INCL", c.in("PINCLUDE")},
                    {"RACTIVE", c.in("PRACTIVE")},
                    {"CODE", code.isNull() ? core::Variant()
                                           : core::Variant(std::to_string(
                                                 std::int64_t(std::llround(code.toDouble()))))},
                    {"EXCISE", c.in("PEXCISE_DUTY")},
                    {"TYPE", c.in("PTYPE")},
                    {"SML", c.in("PSMLMEASURE")},
                    {"OKEI", okei.isNull() ? core::Variant()
                                           : core::Variant(std::to_string(okei.toInt64()))},
                    {"ALT", c.in("PALT_MEASURE")},
                    {"GOODS", c.in("PGOODS")},
                    {"ID", c.in("PID")}});
           }});
    // GET_PHONES_NUMBERS(P_ID, P_WHO, P_TYPE, P_DELIMITER) -> the phone numbers (P_TYPE 1, else
    // the fax numbers) of firm P_ID (P_WHO 1; FIRM) or of the client P_ID of kind P_WHO (CLIENT),
    // the numbers of its text (apart by "," or ";") joined by P_DELIMITER; null without any.
    r.add({P,
           "GET_PHONES_NUMBERS",
           {in("P_ID", kFloat), in("P_WHO", kInt), in("P_TYPE", kInt), in("P_DELIMITER")},
           kText,
           [](db::CallContext& c) {
               const bool firm = !c.in("P_WHO").isNull() && c.in("P_WHO").toInt64() == 1;
               const bool phones = !c.in("P_TYPE").isNull() && c.in("P_TYPE").toInt64() == 1;
               const std::string column = phones ? "PHONE" : "FAX";
               const core::Variant stored =
                   firm ? c.session().scalar("SELECT " + column + " FROM FIRM WHERE ID = :I",
                                             {{"I", c.in("P_ID")}})
                        : c.session().scalar(
                              "SELECT " + column + " FROM CLIENT WHERE ID = :I AND WHO = :W",
                              {{"I", c.in("P_ID")}, {"W", c.in("P_WHO")}});
               const std::string delimiter =
                   c.in("P_DELIMITER").isNull() ? std::string() : c.in("P_DELIMITER").toString();
               std::string joined, number;
               auto flush = [&] {
                   const std::size_t first = number.find_first_not_of(' ');
                   if (first != std::string::npos) {
                       const std::size_t last = number.find_last_not_of(' ');
                       joined += (joined.empty() ? "" : delimiter) +
                                 number.substr(first, last - first + 1);
                   }
                   number.clear();
               };
               for (char ch : stored.isNull() ? std::string() : stored.toString()) {
                   if (ch == ',' || ch == ';')
                       flush();
                   else
                       number += ch;
               }
               flush();
               c.result(joined.empty() ? core::Variant() : core::Variant(joined));
           }});
}

}  // namespace schema::packages
