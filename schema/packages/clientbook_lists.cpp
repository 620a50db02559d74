// The client reports' list routines: a client's cards, postponed operations, requisites,
// activity, groups and card counts over a period (CARD_BALANCE_PACK and BALANCEPACK). What each
// returns, and what the reports leave open, is written beside it.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "db/RowSet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"

#include <cmath>

namespace schema::packages {
namespace {

std::string dateText(const core::Variant& v) {
    if (v.isNull()) return {};
    return core::FormatDateTime("dd.mm.yyyy", v.toDateTime(), core::FormatSettings::ruRU());
}

// Rewrites a date column of the rows as "dd.mm.yyyy" (empty for null).
void datesAsText(db::RowSet& rows, const char* column) {
    const int at = rows.columnIndex(column);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        core::Variant& v = rows.row(r)[std::size_t(at)];
        v = core::Variant(dateText(v));
    }
}

db::Binds clientOf(db::CallContext& c, const char* id, const char* who) {
    return {{"C", requireInt(c, id)}, {"W", requireInt(c, who)}};
}

// The requisites of GET_DATA_ON_CLIENTS2 by kind, 1 to 13 (14, the cards, are rows of CARD).
struct Requisite {
    int kind;
    const char* caption;
    const char* column;  // of the client's row read below
};
constexpr Requisite kRequisites[] = {
    {1, "Название для отчета", "NAME_FOR_REPORT"},
    {2, "Договор", "CONTRACT"},
    {3, "ИНН", "INN"},
    {4, "КПП", "KPP"},
    {5, "Адрес", "ADRESS"},
    {6, "Телефон", "PHONE"},
    {7, "Факс", "FAX"},
    {8, "e-mail", "E_MAIL"},
    {9, "Контактное лицо", "CONTACT_FACE"},
    {10, "Банк", "BANK"},
    {11, "Примечание", "COMMENTS"},
    {12, "Менеджер", "MANAGER"},
    {13, "Фактический адрес", "REAL_ADDRESS"},
};

void getDataOnClients2(db::CallContext& c) {
    db::Session& s = c.session();
    const db::Binds client = clientOf(c, "P_CLIENTID", "P_WHO");
    const bool contractType = textOf(c, "P_PRINT_CONTRACT_TYPE") == "1";
    const db::RowSet row = s.fetch(
        "SELECT CL.NAME_FOR_REPORT, CL.DOGOVOR, CL.INN, CL.KPP, CL.ADRESS, CL.PHONE, CL.FAX,\n"
        "       CL.E_MAIL, CL.CONTACT_FACE, CL.BANK_NAME, CL.BANK_BIK, CL.BANK_ACCOUNT,\n"
        "       CL.MANAGER, CL.REAL_ADDRESS, K.COMMENTS, T.TEXT AS CONTRACT_TYPE\n"
        "  FROM CLIENT CL\n"
        "  LEFT JOIN CONTRACT K ON K.ID_CLIENT = CL.ID AND K.WHO = CL.WHO AND K.NUM = CL.DOGOVOR\n"
        "  LEFT JOIN CODE_TEXT T ON T.DOMAIN = 'CONTRACT_TYPE' AND T.CODE = K.CONTRACT_TYPE\n"
        " WHERE CL.ID = :C AND CL.WHO = :W",
        client);
    db::RowSet out({{"ID"}, {"NAME_INFO"}, {"INFO"}});
    if (row.empty()) {
        c.resultCursor(std::move(out));
        return;
    }
    auto text = [&](const char* column) { return row.value(0, column).toString(); };
    for (const Requisite& r : kRequisites) {
        std::string info;
        if (std::string_view(r.column) == "CONTRACT") {
            info = text("DOGOVOR");
            if (contractType && !text("CONTRACT_TYPE").empty() && !info.empty())
                info = text("CONTRACT_TYPE") + " " + info;
        } else if (std::string_view(r.column) == "BANK") {
            const std::pair<const char*, const char*> parts[] = {
                {"", "BANK_NAME"}, {"БИК ", "BANK_BIK"}, {"р/с ", "BANK_ACCOUNT"}};
            for (const auto& [prefix, column] : parts)
                if (!text(column).empty())
                    info += (info.empty() ? "" : ", ") + std::string(prefix) + text(column);
        } else {
            info = text(r.column);
        }
        out.append({core::Variant(std::int64_t(r.kind)), core::Variant(std::string(r.caption)),
                    core::Variant(info)});
    }
    const db::RowSet cards = s.fetch(
        "SELECT GRAFNUM FROM CARD WHERE ID_CLIENT = :C AND WHO = :W AND DATE_WITHDRAW IS NULL\n"
        " ORDER BY GRAFNUM",
        client);
    for (std::size_t r = 0; r < cards.size(); ++r)
        out.append({core::Variant(std::int64_t(14)), core::Variant(std::string("Карта")),
                    core::Variant(cards.value(r, "GRAFNUM").toString())});
    c.resultCursor(std::move(out));
}

void getOpHistory(db::CallContext& c) {
    db::Session& s = c.session();
    db::Binds b = clientOf(c, "PID_CLIENT", "PWHO");
    b.push_back({"S", c.in("PDATESTART")});
    b.push_back({"E", c.in("PDATEEND")});
    const db::RowSet rows = s.fetch(
        "SELECT K.GRAFNUM, COALESCE(P.DATE_CREATE, P.DATE_FROM) AS CREATED, P.STATE, P.AMOUNT,\n"
        "       P.DATE_FROM, P.DATE_TO, S.NAME AS SERVICE_NAME, T.AMOUNT AS TRN_AMOUNT,\n"
        "       T.DATEOF AS TRN_DATE, P.ID_PURSE\n"
        "  FROM POSTPONED_OP P\n"
        "  JOIN CARD K ON K.ID = P.ID_KARTY\n"
        "  LEFT JOIN SERVICE S ON S.ID = P.ID_PURSE\n"
        "  LEFT JOIN TRN T ON T.ID = P.ID_TRN AND P.STATE = 2\n"
        " WHERE K.ID_CLIENT = :C AND K.WHO = :W\n"
        "   AND COALESCE(P.DATE_CREATE, P.DATE_FROM) >= :S\n"
        "   AND COALESCE(P.DATE_CREATE, P.DATE_FROM) <= :E\n"
        " ORDER BY K.GRAFNUM, COALESCE(P.DATE_CREATE, P.DATE_FROM), P.ID",
        b);
    static const char* const states[] = {"Сформирована", "Отправлена", "Реализована", "Возвращена"};
    const bool shown[] = {intOr(c, "P_GENERATED_OP", 1) == 1, intOr(c, "P_SEND_OP", 1) == 1,
                          intOr(c, "P_REALIZED_OP", 1) == 1, intOr(c, "P_RETURNED_OP", 1) == 1};
    const bool topUps = intOr(c, "P_SHOW_OP", 1) == 1, writeOffs = intOr(c, "P_SHOW_OS", 1) == 1;
    const std::int64_t deadline = intOr(c, "P_END_DEADLINE", 0);
    const core::DateTime now = sessionClock(s);
    const core::FormatSettings& ru = core::FormatSettings::ruRU();
    db::RowSet out({{"NUMBER_CARD"},
                    {"CREATE_TIME"},
                    {"STATE_NAME"},
                    {"INITIAL_SUMM"},
                    {"BEGIN_PERIOD"},
                    {"END_PERIOD"},
                    {"END_DEADLINE"},
                    {"SERVICE_NAME"},
                    {"SERVICE_COUNT"},
                    {"OPERATION_DATE"},
                    {"ID_SERVICE"}});
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::int64_t state = rows.value(r, "STATE").toInt64();
        if (state < 0 || state > 3 || !shown[state]) continue;
        const double amount = rows.value(r, "AMOUNT").toDouble();
        if (amount >= 0 ? !topUps : !writeOffs) continue;
        const bool overdue =
            (state == 0 || state == 1) && rows.value(r, "DATE_TO").toDateTime() < now;
        if ((deadline == 1 && overdue) || (deadline == 2 && !overdue)) continue;
        const core::Variant trn = rows.value(r, "TRN_AMOUNT");
        const double count =
            trn.isNull() ? amount : (amount < 0 ? -1.0 : 1.0) * std::abs(trn.toDouble());
        const core::Variant trnDate = rows.value(r, "TRN_DATE");
        out.append(
            {core::Variant(rows.value(r, "GRAFNUM").toString()),
             core::Variant(core::FormatDateTime("dd.mm.yyyy hh:nn",
                                                rows.value(r, "CREATED").toDateTime(), ru)),
             core::Variant(std::string(states[state])), core::Variant(amount),
             core::Variant(dateText(rows.value(r, "DATE_FROM"))),
             core::Variant(dateText(rows.value(r, "DATE_TO"))),
             core::Variant(std::int64_t(overdue ? 1 : 0)), rows.value(r, "SERVICE_NAME"),
             core::Variant(count),
             core::Variant(trnDate.isNull() ? std::string()
                                            : core::FormatDateTime("dd.mm.yyyy hh:nn:ss",
                                                                   trnDate.toDateTime(), ru)),
             rows.value(r, "ID_PURSE")});
    }
    c.resultCursor(std::move(out));
}

void getCardListCount(db::CallContext& c) {
    db::Binds b = clientOf(c, "PID_CLIENT", "PWHO");
    b.push_back({"S", c.in("PDATE_OF_START")});
    b.push_back({"E", c.in("PDATE_OF_END")});
    auto held = [](const char* at) {
        return std::string("SUM(CASE WHEN (K.DATE_ISSUE IS NULL OR K.DATE_ISSUE <= ") + at +
               ") AND (K.DATE_WITHDRAW IS NULL OR K.DATE_WITHDRAW > " + at + ") THEN 1 ELSE 0 END)";
    };
    db::RowSet rows = c.session().fetch(
        "SELECT " + held(":S") +
            " AS CARD_COUNT_AT_START,\n"
            "       SUM(CASE WHEN K.DATE_ISSUE > :S AND K.DATE_ISSUE <= :E THEN 1 ELSE 0 END) AS "
            "VIDANO,\n"
            "       SUM(CASE WHEN K.DATE_WITHDRAW > :S AND K.DATE_WITHDRAW <= :E THEN 1 ELSE 0 "
            "END) AS IZYATO,\n       " +
            held(":E") +
            " AS CARD_COUNT_AT_END\n"
            "  FROM CARD K WHERE K.ID_CLIENT = :C AND K.WHO = :W",
        b);
    auto count = [&](const char* column) {
        const core::Variant v = rows.empty() ? core::Variant() : rows.value(0, column);
        return v.isNull() ? std::int64_t(0) : v.toInt64();
    };
    const std::int64_t start = count("CARD_COUNT_AT_START"), issued = count("VIDANO"),
                       withdrawn = count("IZYATO"), end = count("CARD_COUNT_AT_END");
    c.out("P_CARD_COUNT_START", core::Variant(start));
    c.out("P_VIDANO_CARD", core::Variant(issued));
    c.out("P_IZYATO_CARD", core::Variant(withdrawn));
    c.out("P_DELTA", core::Variant(issued - withdrawn));
    c.out("P_CARD_COUNT_END", core::Variant(end));
    db::RowSet out(
        {{"CARD_COUNT_AT_START"}, {"VIDANO"}, {"IZYATO"}, {"DELTA"}, {"CARD_COUNT_AT_END"}});
    if (start != 0 || issued != 0 || withdrawn != 0 || end != 0)
        out.append({core::Variant(start), core::Variant(issued), core::Variant(withdrawn),
                    core::Variant(issued - withdrawn), core::Variant(end)});
    c.outCursor("P_DATASET", std::move(out));
}

}  // namespace

void registerClientbookListRoutines(db::RoutineRegistry& r) {
    // GET_CLIENT_CARDS(PID_CLIENT, PWHO, PSORT) -> the client's issued cards (a card without an
    // issue date is not the client's yet), withdrawn ones too: STATE (the state's text), GRAFNUM,
    // CARDTYPE ("Собственной эмиссии" for CARDTYPE 0, else "Другой эмиссии"), DATA_VYDACHI (the
    // issue date), DATA_IZYATIYA (the withdrawal date as "dd.mm.yyyy", empty while held).
    // PSORT "CARD": by printed number; "DATEOF": the withdrawn cards by withdrawal date first,
    // then those held, each by printed number; another order is refused (20503).
    r.add({"CARD_BALANCE_PACK",
           "GET_CLIENT_CARDS",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PSORT")},
           kCursor,
           [](db::CallContext& c) {
               const std::string sort = core::upperCase(textOf(c, "PSORT"));
               if (sort != "CARD" && sort != "DATEOF")
                   raiseApplicationError(c.session(), 20503, "Cards are sorted by CARD or DATEOF");
               db::RowSet rows = c.session().fetch(
                   std::string(
                       "SELECT COALESCE(T.TEXT, '') AS STATE, K.GRAFNUM,\n"
                       "       CASE WHEN K.CARDTYPE = 0 THEN 'Собственной эмиссии'\n"
                       "            ELSE 'Другой эмиссии' END AS CARDTYPE,\n"
                       "       K.DATE_ISSUE AS DATA_VYDACHI, K.DATE_WITHDRAW AS DATA_IZYATIYA\n"
                       "  FROM CARD K\n"
                       "  LEFT JOIN CODE_TEXT T ON T.DOMAIN = 'CARD_STATE' AND T.CODE = "
                       "K.ID_SOSTOYANYA\n"
                       " WHERE K.ID_CLIENT = :C AND K.WHO = :W AND K.DATE_ISSUE IS NOT NULL\n"
                       " ORDER BY ") +
                       (sort == "CARD" ? "K.GRAFNUM"
                                       : "CASE WHEN K.DATE_WITHDRAW IS NULL THEN 1 ELSE 0 END, "
                                         "K.DATE_WITHDRAW, K.GRAFNUM"),
                   clientOf(c, "PID_CLIENT", "PWHO"));
               datesAsText(rows, "DATA_IZYATIYA");
               c.resultCursor(std::move(rows));
           }});
    // GET_OP_HISTORY(PID_CLIENT, PWHO, PDATESTART, PDATEEND, P_GENERATED_OP, P_SEND_OP,
    // P_REALIZED_OP, P_RETURNED_OP, P_END_DEADLINE, P_SHOW_OP, P_SHOW_OS) -> the postponed
    // operations (POSTPONED_OP) of the client's cards made within the period (DATE_CREATE, or
    // DATE_FROM without one), by printed number and time made, narrowed by the flags (1 shows,
    // 0 hides; null shows): states 0 "Сформирована", 1 "Отправлена", 2 "Реализована",
    // 3 "Возвращена"; top-ups (AMOUNT 0 or more) and write-offs (below 0); P_END_DEADLINE 1 only
    // those not overdue, 2 only the overdue ones, 0 all, where overdue is a generated or sent
    // operation whose DATE_TO is before the session's clock. Columns: NUMBER_CARD, CREATE_TIME
    // ("dd.mm.yyyy hh:nn"), STATE_NAME, INITIAL_SUMM (the quantity asked, AMOUNT), BEGIN_PERIOD
    // and END_PERIOD ("dd.mm.yyyy"), END_DEADLINE (1 overdue, else 0), SERVICE_NAME and
    // ID_SERVICE (the purse's service), SERVICE_COUNT (the quantity done: for a realized
    // operation its transaction's quantity with the operation's sign, otherwise AMOUNT) and
    // OPERATION_DATE (the transaction's time "dd.mm.yyyy hh:nn:ss", empty without one).
    r.add({"CARD_BALANCE_PACK",
           "GET_OP_HISTORY",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATESTART", kDate),
            in("PDATEEND", kDate), in("P_GENERATED_OP", kInt), in("P_SEND_OP", kInt),
            in("P_REALIZED_OP", kInt), in("P_RETURNED_OP", kInt), in("P_END_DEADLINE", kInt),
            in("P_SHOW_OP", kInt), in("P_SHOW_OS", kInt)},
           kCursor,
           getOpHistory});
    // GET_DATA_ON_CLIENTS2(P_CLIENTID, P_WHO, P_PRINT_CONTRACT_TYPE) -> the client's requisites,
    // a row (ID the kind, NAME_INFO its caption, INFO the value, empty when the client has none)
    // per kind 1 to 13: the name for reports, the contract (after the text of its contract type
    // when P_PRINT_CONTRACT_TYPE is "1" and the client's CONTRACT row of that number has one),
    // INN, KPP, address, phone, fax, e-mail, contact person, bank (name, "БИК ", "р/с " joined by
    // ", "), note (the comments of the client's contract of that number), manager, actual
    // address; then a row of kind 14 per card held (not withdrawn), by printed number. Nothing
    // for an unknown client.
    r.add({"CARD_BALANCE_PACK",
           "GET_DATA_ON_CLIENTS2",
           {in("P_CLIENTID", kFloat), in("P_WHO", kFloat), in("P_PRINT_CONTRACT_TYPE")},
           kCursor,
           getDataOnClients2});
    // CHECK_CLIENT_ACTIVE(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_NEED_TRN_TYPE) -> 1 when
    // the client has a transaction dated within the period, else 0; with P_NEED_TRN_TYPE 1 only
    // transactions whose operation is in the session list REP_AMOUNT_TRN_TYPE count (an empty
    // list: none).
    r.add({"BALANCEPACK",
           "CHECK_CLIENT_ACTIVE",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("P_NEED_TRN_TYPE", kInt)},
           kInt,
           [](db::CallContext& c) {
               db::Binds b = clientOf(c, "PID_CLIENT", "PWHO");
               b.push_back({"S", c.in("PDATEOFSTART")});
               b.push_back({"E", c.in("PDATEOFEND")});
               const bool byType = intOr(c, "P_NEED_TRN_TYPE", 0) == 1;
               if (byType) b.push_back({"SID", currentSessionId(c.session())});
               const core::Variant found = c.session().scalar(
                   std::string("SELECT COUNT(*) FROM TRN T WHERE T.ID_CLIENT = :C AND T.WHO = :W\n"
                               "   AND T.DATEOF >= :S AND T.DATEOF <= :E") +
                       (byType ? "\n   AND EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = "
                                 ":SID\n"
                                 "          AND L.TYPE_ID = 'REP_AMOUNT_TRN_TYPE' AND L.ID = "
                                 "T.ID_OPERATION)"
                               : ""),
                   b);
               c.result(std::int64_t(found.toInt64() > 0 ? 1 : 0));
           }});
    // GET_CLN_GROUP(PID_CLIENT, PWHO, out P_DATASET): the client groups holding the client,
    // CROUP_ID and CROUP_NAME, by name.
    r.add({"BALANCEPACK",
           "GET_CLN_GROUP",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               c.outCursor(
                   "P_DATASET",
                   c.session().fetch("SELECT G.ID AS CROUP_ID, G.NAME AS CROUP_NAME\n"
                                     "  FROM CLIENT_GROUP_ITEM I JOIN CLIENT_GROUP G ON G.ID = "
                                     "I.ID_GROUP\n"
                                     " WHERE I.ID_CLIENT = :C AND I.WHO = :W ORDER BY G.NAME, G.ID",
                                     clientOf(c, "PID_CLIENT", "PWHO")));
           }});
    // GET_CARD_LIST_COUNT(PID_CLIENT, PWHO, PDATE_OF_START, PDATE_OF_END, out P_CARD_COUNT_START,
    // P_VIDANO_CARD, P_IZYATO_CARD, P_DELTA, P_CARD_COUNT_END, P_DATASET): the client's cards
    // held at the start (issued by then, no issue date counting as issued, and not withdrawn by
    // then), issued after the start up to the end, withdrawn after the start up to the end,
    // issued less withdrawn, and held at the end; as out values and as one row
    // (CARD_COUNT_AT_START, VIDANO, IZYATO, DELTA, CARD_COUNT_AT_END), no row when all are 0
    // (a client that held no card in the period).
    r.add({"CARD_BALANCE_PACK",
           "GET_CARD_LIST_COUNT",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATE_OF_START", kDate),
            in("PDATE_OF_END", kDate), out("P_CARD_COUNT_START", kInt), out("P_VIDANO_CARD", kInt),
            out("P_IZYATO_CARD", kInt), out("P_DELTA", kInt), out("P_CARD_COUNT_END", kInt),
            out("P_DATASET", kCursor)},
           {},
           getCardListCount});
}

}  // namespace schema::packages
