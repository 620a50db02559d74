// The client reports window's routines: the signatory and warrant choice of a client
// (CLIENT_REPORT_PARAM, schema version 16), whether the installation controls odometers, and
// the procedures of its reports of one call per client (card activity, balances and the last
// notice, card counts, temporary credits, cards not served, the private person's contract).

#include "schema/core/Routines.h"
#include "schema/engine/Balance.h"
#include "schema/packages/Packages.h"

#include "db/RowSet.h"

namespace schema::packages {
namespace {

// The client must exist (20501); its row of choices is made on the first write.
void writeChoice(db::CallContext& c, const char* column, std::int64_t value) {
    const std::int64_t id = requireInt(c, "P_ID_CLIENT");
    const std::int64_t who = requireInt(c, "P_WHO");
    db::Session& s = c.session();
    if (s.scalar("SELECT COUNT(*) FROM CLIENT WHERE ID = :I AND WHO = :W", {{"I", id}, {"W", who}})
            .toInt64() == 0)
        raiseApplicationError(s, 20501, "No such client");
    const std::string set = std::string(column) + " = :V";
    if (s.scalar("SELECT COUNT(*) FROM CLIENT_REPORT_PARAM WHERE ID_CLIENT = :I AND WHO = :W",
                 {{"I", id}, {"W", who}})
            .toInt64() == 0)
        s.execute("INSERT INTO CLIENT_REPORT_PARAM (ID_CLIENT, WHO, " + std::string(column) +
                      ") VALUES (:I, :W, :V)",
                  {{"I", id}, {"W", who}, {"V", value}});
    else
        s.execute("UPDATE CLIENT_REPORT_PARAM SET " + set + " WHERE ID_CLIENT = :I AND WHO = :W",
                  {{"I", id}, {"W", who}, {"V", value}});
}

std::vector<db::ParamDef> clientPeriod(const char* start, const char* end, const char* cursor) {
    return {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in(start, kDate), in(end, kDate),
            out(cursor, kCursor)};
}

// A card counts for a moment when it was issued by then (no issue date: always) and not
// withdrawn by then.
constexpr const char* kHeldAt =
    "(K.DATE_ISSUE IS NULL OR K.DATE_ISSUE <= :AT) AND (K.DATE_WITHDRAW IS NULL OR "
    "K.DATE_WITHDRAW > :AT)";

db::RowSet oneRow(std::initializer_list<std::pair<const char*, core::Variant>> values) {
    std::vector<db::Column> columns;
    db::Row row;
    for (const auto& [name, value] : values) {
        columns.push_back({name});
        row.push_back(value);
    }
    db::RowSet set(std::move(columns));
    set.append(std::move(row));
    return set;
}

}  // namespace

void registerClientbookRoutines(db::RoutineRegistry& r) {
    registerClientbookListRoutines(r);
    registerClientbookPurseRoutines(r);
    registerClientbookAccountRoutines(r);
    registerClientbookNoticeRoutines(r);
    registerClientbookRecordRoutines(r);
    registerClientbookActRoutines(r);
    registerClientbookPriceRoutines(r);
    registerClientbookTurnoverRoutines(r);
    registerClientbookActivityRoutines(r);
    registerClientbookOnlineRoutines(r);
    registerClientbookLimitRoutines(r);
    registerClientbookCardTurnover(r);
    // UPD_SIGN_PERSON(P_ID_CLIENT, P_WHO, P_SIGN_PERSON): who signs the issuer's documents for
    // the client, 0 the head of the firm, 1 an additional person (another value: 20502).
    r.add({"BALANCEPACK",
           "UPD_SIGN_PERSON",
           {in("P_ID_CLIENT", kFloat), in("P_WHO", kFloat), in("P_SIGN_PERSON", kFloat)},
           {},
           [](db::CallContext& c) {
               const std::int64_t sign = requireInt(c, "P_SIGN_PERSON");
               if (sign != 0 && sign != 1)
                   raiseApplicationError(c.session(), 20502, "A signatory is 0 or 1");
               writeChoice(c, "SIGN_PERSON", sign);
           }});
    // UPD_WARRANT_USE(P_ID_CLIENT, P_WHO, P_WARRANT_USE): whether the client's accounting
    // documents name a warrant (1) or not (0; any other value counts as 1).
    r.add({"PARAM_PACK",
           "UPD_WARRANT_USE",
           {in("P_ID_CLIENT", kFloat), in("P_WHO", kFloat), in("P_WARRANT_USE", kFloat)},
           {},
           [](db::CallContext& c) {
               writeChoice(c, "WARRANT_USE", requireInt(c, "P_WARRANT_USE") == 0 ? 0 : 1);
           }});
    // get_is_vuzir -> 1 when the installation controls fuel by odometer readings (the setting
    // IS_VUZIR; a schema without the setting controls them).
    r.add({"PARAM_PACK", "GET_IS_VUZIR", {}, kInt, [](db::CallContext& c) {
               const core::Variant v =
                   c.session().scalar("SELECT VALUE FROM PARAM WHERE NAME = 'IS_VUZIR'");
               c.result(std::int64_t(v.isNull() || v.toString() == "1" ? 1 : 0));
           }});

    // GET_CARD_ACTIVITY(PID_CLIENT, PWHO, PDATE_OF_START, PDATE_OF_END, out P_RESULT_DATASET):
    // the client's cards issued within the period (by printed number), GR_NUMBER and CNT, the
    // number of the card's transactions dated within the period (0: the card is not active).
    r.add({"CARD_BALANCE_PACK",
           "GET_CARD_ACTIVITY",
           clientPeriod("PDATE_OF_START", "PDATE_OF_END", "P_RESULT_DATASET"),
           {},
           [](db::CallContext& c) {
               c.outCursor("P_RESULT_DATASET",
                           c.session().fetch(
                               "SELECT K.GRAFNUM AS GR_NUMBER,\n"
                               "       (SELECT COUNT(*) FROM TRN T WHERE T.ID_KARTY = K.ID\n"
                               "           AND T.DATEOF >= :S AND T.DATEOF <= :E) AS CNT\n"
                               "  FROM CARD K\n"
                               " WHERE K.ID_CLIENT = :C AND K.WHO = :W AND K.DATE_ISSUE >= :S\n"
                               "   AND K.DATE_ISSUE <= :E\n"
                               " ORDER BY K.GRAFNUM",
                               {{"C", requireInt(c, "PID_CLIENT")},
                                {"W", requireInt(c, "PWHO")},
                                {"S", c.in("PDATE_OF_START")},
                                {"E", c.in("PDATE_OF_END")}}));
           }});
    // GET_BALANCE_LAST_NOTICE_MOMENT(PID_CLIENT, PWHO, P_DATE_OF, out P_DATASET): one row, the
    // client's money (service 1) at the moment, ACC_BLN on the account, CRD_BLN on its cards'
    // purses and SUM_BLN both (the balance core's closing figures up to P_DATE_OF), and its last
    // notice dated by then: DATE_CREATE (null without a notice), SOSTOYANIE ("Оповещен" for
    // state 1, else "Не оповещен"), ADDRESSAT (the client's contact person), COMMENTARY (the
    // notice's text), PRIMECHANIE (the notice type's own text) and REASON (the notice type).
    r.add(
        {"BALANCEPACK",
         "GET_BALANCE_LAST_NOTICE_MOMENT",
         {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("P_DATE_OF", kDate),
          out("P_DATASET", kCursor)},
         {},
         [](db::CallContext& c) {
             const std::int64_t id = requireInt(c, "PID_CLIENT");
             const int who = int(requireInt(c, "PWHO"));
             const core::DateTime at = c.in("P_DATE_OF").toDateTime();
             const engine::ClientBalance b = engine::clientBalance(
                 c.session(), id, who, 1, core::DateTime::fromDate(1900, 1, 1), at);
             const db::RowSet notice = c.session().fetch(
                 "SELECT N.DATE_NOTICE, N.STATE, N.TEXT, T.TEXT AS TYPE_TEXT, CL.CONTACT_FACE\n"
                 "  FROM CLIENT_NOTICE N\n"
                 "  JOIN CLIENT CL ON CL.ID = N.ID_CLIENT AND CL.WHO = N.WHO\n"
                 "  LEFT JOIN CODE_TEXT T ON T.DOMAIN = 'NOTICE_TYPE' AND T.CODE = N.NOTICE_TYPE\n"
                 " WHERE N.ID_CLIENT = :C AND N.WHO = :W AND N.DATE_NOTICE <= :AT\n"
                 " ORDER BY N.DATE_NOTICE DESC, N.ID DESC",
                 {{"C", id}, {"W", std::int64_t(who)}, {"AT", at}});
             auto v = [&](const char* name) {
                 return notice.empty() ? core::Variant() : notice.value(0, name);
             };
             const core::Variant state = v("STATE");
             c.outCursor(
                 "P_DATASET",
                 oneRow({{"ACC_BLN", b.accountClosing()},
                         {"CRD_BLN", b.cardClosing()},
                         {"SUM_BLN", b.closing()},
                         {"DATE_CREATE", v("DATE_NOTICE")},
                         {"SOSTOYANIE",
                          notice.empty() ? core::Variant()
                                         : core::Variant(std::string(
                                               state.toInt64() == 1 ? "Оповещен" : "Не оповещен"))},
                         {"ADDRESSAT", v("CONTACT_FACE")},
                         {"COMMENTARY", v("TEXT")},
                         {"PRIMECHANIE", v("TYPE_TEXT")},
                         {"REASON", v("TYPE_TEXT")}}));
         }});
    // GET_COUNT_CARD(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, out P_DATASET): one row of six
    // counts of the client's cards held at the period's end: TKO own-issue cards (CARDTYPE 0)
    // and TKD the others, in work (any state but 5); TKOBL and TKDBL those blocked (state 5, the
    // code of the blocking card event); TKO_WORK and TKD_WORK those in work with a transaction
    // within the period. Sums over no card are null.
    r.add({"BALANCEPACK",
           "GET_COUNT_CARD",
           clientPeriod("PDATEOFSTART", "PDATEOFEND", "P_DATASET"),
           {},
           [](db::CallContext& c) {
               c.outCursor("P_DATASET",
                           c.session().fetch(
                               std::string("SELECT\n"
                                           "  SUM(CASE WHEN K.CARDTYPE = 0 AND K.ID_SOSTOYANYA <> "
                                           "5 THEN 1 ELSE 0 END) AS TKO,\n"
                                           "  SUM(CASE WHEN K.CARDTYPE <> 0 AND K.ID_SOSTOYANYA <> "
                                           "5 THEN 1 ELSE 0 END) AS TKD,\n"
                                           "  SUM(CASE WHEN K.CARDTYPE = 0 AND K.ID_SOSTOYANYA = 5 "
                                           "THEN 1 ELSE 0 END) AS TKOBL,\n"
                                           "  SUM(CASE WHEN K.CARDTYPE <> 0 AND K.ID_SOSTOYANYA = "
                                           "5 THEN 1 ELSE 0 END) AS TKDBL,\n"
                                           "  SUM(CASE WHEN K.CARDTYPE = 0 AND K.ID_SOSTOYANYA <> "
                                           "5 AND W.ID_KARTY IS NOT NULL\n"
                                           "           THEN 1 ELSE 0 END) AS TKO_WORK,\n"
                                           "  SUM(CASE WHEN K.CARDTYPE <> 0 AND K.ID_SOSTOYANYA <> "
                                           "5 AND W.ID_KARTY IS NOT NULL\n"
                                           "           THEN 1 ELSE 0 END) AS TKD_WORK\n"
                                           "  FROM CARD K\n"
                                           "  LEFT JOIN (SELECT DISTINCT T.ID_KARTY FROM TRN T\n"
                                           "              WHERE T.DATEOF >= :S AND T.DATEOF <= "
                                           ":AT) W ON W.ID_KARTY = K.ID\n"
                                           " WHERE K.ID_CLIENT = :C AND K.WHO = :W AND ") +
                                   kHeldAt,
                               {{"C", requireInt(c, "PID_CLIENT")},
                                {"W", requireInt(c, "PWHO")},
                                {"S", c.in("PDATEOFSTART")},
                                {"AT", c.in("PDATEOFEND")}}));
           }});
    // GET_TEMP_CRDITS(PID_CLIENT, PWHO) -> the client's temporary credits not yet ended at the
    // session's clock, by their start: SERVICE and SERVICE_ID (a credit is one of money, service
    // 1), TEMP_CREDIT, DATE_BEGIN, DATE_END.
    r.add({"CARD_BALANCE_PACK",
           "GET_TEMP_CRDITS",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat)},
           kCursor,
           [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT S.NAME AS SERVICE, T.AMOUNT AS TEMP_CREDIT, T.DATE_FROM AS DATE_BEGIN,\n"
                   "       T.DATE_TO AS DATE_END, S.ID AS SERVICE_ID\n"
                   "  FROM TEMP_CREDIT T JOIN SERVICE S ON S.ID = 1\n"
                   " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATE_TO >= :NOW\n"
                   " ORDER BY T.DATE_FROM, T.ID",
                   {{"C", requireInt(c, "PID_CLIENT")},
                    {"W", requireInt(c, "PWHO")},
                    {"NOW", sessionClock(c.session())}}));
           }});
    // GET_CARD_WITHOUT_TRN(PID_CLIENT, PWHO, PDATEOF, P_DISTRIBUTE_DATE, out DATASET): the
    // client's cards issued before P_DISTRIBUTE_DATE (no issue date counts as issued) and not
    // withdrawn, without a transaction dated from PDATEOF on: GRAFNUM, STATE (the state's text),
    // NAME_GROUP (the card's group, empty without one), OWNER; by printed number, highest first.
    r.add({"BALANCEPACK",
           "GET_CARD_WITHOUT_TRN",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOF", kDate),
            in("P_DISTRIBUTE_DATE", kDate), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "DATASET",
                   c.session().fetch(
                       "SELECT K.GRAFNUM, COALESCE(T.TEXT, '') AS STATE,\n"
                       "       COALESCE((SELECT MIN(G.NAME) FROM CARD_GROUP_ITEM I\n"
                       "                   JOIN CARD_GROUP G ON G.ID = I.ID_GROUP\n"
                       "                  WHERE I.ID_KARTY = K.ID), '') AS NAME_GROUP,\n"
                       "       K.OWNER\n"
                       "  FROM CARD K\n"
                       "  LEFT JOIN CODE_TEXT T ON T.DOMAIN = 'CARD_STATE' AND T.CODE = "
                       "K.ID_SOSTOYANYA\n"
                       " WHERE K.ID_CLIENT = :C AND K.WHO = :W AND K.DATE_WITHDRAW IS NULL\n"
                       "   AND (K.DATE_ISSUE IS NULL OR K.DATE_ISSUE < :D)\n"
                       "   AND NOT EXISTS (SELECT 1 FROM TRN R WHERE R.ID_KARTY = K.ID AND "
                       "R.DATEOF >= :F)\n"
                       " ORDER BY K.GRAFNUM DESC",
                       {{"C", requireInt(c, "PID_CLIENT")},
                        {"W", requireInt(c, "PWHO")},
                        {"D", c.in("P_DISTRIBUTE_DATE")},
                        {"F", c.in("PDATEOF")}}));
           }});
    // GET_CONTRACT_INFO(P_ID_CLIENT, P_WHO) -> the client's contract data, one row (none for an
    // unknown client): CONTRACT_NUM (the contract, DOGOVOR), CONTRACT_DATE (DATE_DOGOVOR), FIO
    // (the name), PASPORT, PHONE, E_MAIL, ADRESS, REAL_ADDRESS, FAMILIYA (the name's first word).
    r.add({"CARD_BALANCE_PACK",
           "GET_CONTRACT_INFO",
           {in("P_ID_CLIENT", kFloat), in("P_WHO", kFloat)},
           kCursor,
           [](db::CallContext& c) {
               db::RowSet rows = c.session().fetch(
                   "SELECT DOGOVOR AS CONTRACT_NUM, DATE_DOGOVOR AS CONTRACT_DATE, NAME AS FIO,\n"
                   "       PASPORT, PHONE, E_MAIL, ADRESS, REAL_ADDRESS, NAME AS FAMILIYA\n"
                   "  FROM CLIENT WHERE ID = :C AND WHO = :W",
                   {{"C", requireInt(c, "P_ID_CLIENT")}, {"W", requireInt(c, "P_WHO")}});
               const int name = rows.columnIndex("FAMILIYA");
               for (std::size_t r = 0; r < rows.size(); ++r) {
                   core::Variant& v = rows.row(r)[std::size_t(name)];
                   const std::string full = v.toString();
                   v = core::Variant(full.substr(0, full.find(' ')));
               }
               c.resultCursor(std::move(rows));
           }});
}

}  // namespace schema::packages
