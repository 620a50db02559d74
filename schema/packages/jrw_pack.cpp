// JRW_PACK: the cash-collection sessions of the terminals as the collection reports read them.
//
// A collection session is a row of COLLECTION_SESSION (its start DATE_START, its end DATE_STOP,
// SUCCESS 1 or 0) with its list counts and output file in COLLECTION_SESSION_INFO. The devices
// that have served under a terminal number are TERMINAL_DEVICE's rows, by DATE_INSTALL. Every
// routine takes the terminal (PID_TERMINAL, PID_EMITENT); periods include both ends.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include <string>

namespace schema::packages {

namespace {

const std::string kJrwPack = "JRW_PACK";

db::Binds terminalBinds(db::CallContext& c) {
    return {{"TRM", requireInt(c, "PID_TERMINAL")}, {"EMT", requireInt(c, "PID_EMITENT")}};
}

}  // namespace

void registerJrwPack(db::RoutineRegistry& r) {
    // GET_TERMINAL_INKAS_TRN(PID_TERMINAL, PID_EMITENT, PDATEOFSTART, PDATEOFEND, P_INCASS,
    // RESULT): the terminal's sessions that started in the period, by start: P_INCASS 0 the
    // unsuccessful ones, 1 the successful ones, 2 (or null) all. Columns: SESSIONID,
    // DATESESSION (= DATESTART), MESSAGEID, SUCCESS ("Да"/"Нет"), DATESTART, DATESTOP,
    // COMPORT, INBLACKLIST, INWHITELIST, INOP, INBWLIST, OUTFILE (as stored, with its folder),
    // OUTTRANZCOUNTER (the transactions the session brought), DWSLFRECORDS,
    // DWNUMBEROFISSUERSSLF, DWNUMBEROFFIRMSSLF, DWNUMBEROFISSUERSSL, DWNUMBEROFCARDSSL,
    // DWSIZEOFBINSLF, REMOTE_CREDIT_PP_LOST_RECORD, STATUS_DESC, PREVIOUS_SL_STATUS_STR,
    // TERMINAL_SERIAL_NUMBER (the terminal's, null when it has none).
    r.add({kJrwPack,
           "GET_TERMINAL_INKAS_TRN",
           {in("PID_TERMINAL", kInt), in("PID_EMITENT", kInt), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("P_INCASS", kInt), out("RESULT", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Binds b = terminalBinds(c);
               b.emplace_back("FROM", c.in("PDATEOFSTART"));
               b.emplace_back("TO", c.in("PDATEOFEND"));
               b.emplace_back("KIND", intOr(c, "P_INCASS", 2));
               c.resultCursor(c.session().fetch(
                   "SELECT S.ID AS SESSIONID, S.DATE_START AS DATESESSION, I.MESSAGE_ID AS "
                   "MESSAGEID,\n"
                   "       CASE WHEN S.SUCCESS = 1 THEN 'Да' ELSE 'Нет' END AS SUCCESS,\n"
                   "       S.DATE_START AS DATESTART, S.DATE_STOP AS DATESTOP,\n"
                   "       I.COM_PORT AS COMPORT, I.IN_BLACKLIST AS INBLACKLIST,\n"
                   "       I.IN_WHITELIST AS INWHITELIST, I.IN_OP AS INOP, I.IN_BWLIST AS "
                   "INBWLIST,\n"
                   "       I.OUT_FILE AS OUTFILE, S.TRN_COUNT AS OUTTRANZCOUNTER,\n"
                   "       I.SLF_RECORDS AS DWSLFRECORDS, I.SLF_ISSUERS AS DWNUMBEROFISSUERSSLF,\n"
                   "       I.SLF_FIRMS AS DWNUMBEROFFIRMSSLF, I.SL_ISSUERS AS "
                   "DWNUMBEROFISSUERSSL,\n"
                   "       I.SL_CARDS AS DWNUMBEROFCARDSSL, I.SLF_BIN_SIZE AS DWSIZEOFBINSLF,\n"
                   "       I.CREDIT_PP_LOST AS REMOTE_CREDIT_PP_LOST_RECORD,\n"
                   "       I.STATUS_DESC, I.PREVIOUS_SL_STATUS AS PREVIOUS_SL_STATUS_STR,\n"
                   "       T.SERIAL_NUM AS TERMINAL_SERIAL_NUMBER\n"
                   "  FROM COLLECTION_SESSION S\n"
                   "  JOIN TERMINAL T ON T.ID_EMITENT = S.ID_EMITENT AND T.NUM_TERMINAL = "
                   "S.NUM_TERMINAL\n"
                   "  LEFT JOIN COLLECTION_SESSION_INFO I ON I.ID_SESSION = S.ID\n"
                   " WHERE S.ID_EMITENT = :EMT AND S.NUM_TERMINAL = :TRM\n"
                   "   AND S.DATE_START BETWEEN :FROM AND :TO\n"
                   "   AND (:KIND = 2 OR S.SUCCESS = :KIND)\n"
                   " ORDER BY S.DATE_START, S.ID",
                   b));
           }});
    // GET_TERMINAL_INKAS_OF_WEEK(PID_TERMINAL, PID_EMITENT, PDATE, RESULT): the day of PDATE
    // (its date part, midnight to midnight) in one text: "EMPTY" without sessions, "SUCCESS"
    // when every one succeeded, "NOT_SUCCESS" when none did; of a day with both, the last
    // session decides: successful "NOTSUCCESS_SUCCES", unsuccessful "SUCCESS_NOTSUCCES".
    r.add({kJrwPack,
           "GET_TERMINAL_INKAS_OF_WEEK",
           {in("PID_TERMINAL", kInt), in("PID_EMITENT", kInt), in("PDATE", kDate),
            out("RESULT", kText)},
           {},
           [](db::CallContext& c) {
               const core::DateTime day = c.in("PDATE").toDateTime().datePart();
               db::Binds b = terminalBinds(c);
               b.emplace_back("FROM", core::Variant(day));
               b.emplace_back("TO", core::Variant(day.addDays(1)));
               const db::RowSet rows = c.session().fetch(
                   "SELECT S.SUCCESS FROM COLLECTION_SESSION S\n"
                   " WHERE S.ID_EMITENT = :EMT AND S.NUM_TERMINAL = :TRM\n"
                   "   AND S.DATE_START >= :FROM AND S.DATE_START < :TO\n"
                   " ORDER BY S.DATE_START, S.ID",
                   b);
               std::size_t succeeded = 0;
               for (std::size_t i = 0; i < rows.size(); ++i)
                   succeeded += rows.value(i, "SUCCESS").toInt64() == 1 ? 1 : 0;
               std::string result;
               if (rows.size() == 0)
                   result = "EMPTY";
               else if (succeeded == rows.size())
                   result = "SUCCESS";
               else if (succeeded == 0)
                   result = "NOT_SUCCESS";
               else
                   result = rows.value(rows.size() - 1, "SUCCESS").toInt64() == 1
                                ? "NOTSUCCESS_SUCCES"
                                : "SUCCESS_NOTSUCCES";
               c.out("RESULT", core::Variant(result));
           }});
    // GET_TRM_REPLACEMENT_HISTORY(PID_TERMINAL, PID_EMITENT, PDATEOFSTART, PDATEOFEND,
    // P_ISINVENTARIZATION, RESULT): the devices installed under the terminal number up to the
    // period's end, by installation (P_ISINVENTARIZATION 0), or only the one in place at the
    // period's end (1). Columns: TERMINAL (the terminal's "[number] name"), POS_NAME,
    // SERIALNUMBER (null when the device has none), DATEOF (its installation), IN_WORK (1 in
    // work, 2 not), TERMINAL_TYPE, SOFT, VERSION.
    r.add(
        {kJrwPack,
         "GET_TRM_REPLACEMENT_HISTORY",
         {in("PID_TERMINAL", kInt), in("PID_EMITENT", kInt), in("PDATEOFSTART", kDate),
          in("PDATEOFEND", kDate), in("P_ISINVENTARIZATION", kInt), out("RESULT", kCursor)},
         {},
         [](db::CallContext& c) {
             db::Binds b = terminalBinds(c);
             b.emplace_back("TO", c.in("PDATEOFEND"));
             const bool inventory = intOr(c, "P_ISINVENTARIZATION", 0) == 1;
             c.resultCursor(c.session().fetch(
                 "SELECT '[' || CAST(T.NUM_TERMINAL AS VARCHAR(20)) || '] ' || T.NAME AS "
                 "TERMINAL,\n"
                 "       P.NAME AS POS_NAME, D.SERIAL_NUM AS SERIALNUMBER, D.DATE_INSTALL AS "
                 "DATEOF,\n"
                 "       D.IN_WORK, D.TERMINAL_TYPE, D.SOFT, D.VERSION\n"
                 "  FROM TERMINAL_DEVICE D\n"
                 "  JOIN TERMINAL T ON T.ID_EMITENT = D.ID_EMITENT AND T.NUM_TERMINAL = "
                 "D.NUM_TERMINAL\n"
                 "  JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL\n"
                 "            AND P.ID_POS = T.ID_POS\n"
                 " WHERE D.ID_EMITENT = :EMT AND D.NUM_TERMINAL = :TRM AND D.DATE_INSTALL <= "
                 ":TO\n" +
                     std::string(inventory ? "   AND NOT EXISTS (SELECT 1 FROM TERMINAL_DEVICE N\n"
                                             "        WHERE N.ID_EMITENT = D.ID_EMITENT\n"
                                             "          AND N.NUM_TERMINAL = D.NUM_TERMINAL\n"
                                             "          AND N.DATE_INSTALL > D.DATE_INSTALL\n"
                                             "          AND N.DATE_INSTALL <= :TO)\n"
                                           : "") +
                     " ORDER BY D.DATE_INSTALL",
                 b));
         }});
}

}  // namespace schema::packages
