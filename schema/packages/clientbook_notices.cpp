// The client reports' notice routines: the notices of a client (CLIENT_NOTICE, closed in
// CLIENT_NOTICE_CLOSE of schema version 37) and the remainders that crossed a threshold, with
// the lists of notice types and staff the notice list is narrowed by.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/engine/Balance.h"
#include "schema/packages/Packages.h"

#include "db/RowSet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

namespace schema::packages {
namespace {

// Fills the session list `type` with every row of the statement's single column ID.
void fillList(db::CallContext& c, const char* type, const std::string& ids) {
    db::Session& s = c.session();
    const db::Binds b = {{"S", currentSessionId(s)}, {"T", std::string(type)}};
    deleteRows(s, "X$TEMP_ID", "SESSION_ID = :S AND TYPE_ID = :T", b);
    s.execute(
        "INSERT INTO X$TEMP_ID (SESSION_ID, TYPE_ID, ID) SELECT :S, :T, ID FROM (" + ids + ") L",
        b);
}

constexpr const char* kInList =
    "EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = :SID AND L.TYPE_ID = '%s' AND "
    "L.ID = %s)";

std::string inList(const char* type, const char* column) {
    std::string text = kInList;
    text.replace(text.find("%s"), 2, type);
    text.replace(text.find("%s"), 2, column);
    return text;
}

void getClientNotices(db::CallContext& c) {
    db::Session& s = c.session();
    const std::int64_t state = intOr(c, "P_STATE", 2);
    db::Binds b = {{"C", requireInt(c, "PID_CLIENT")},
                   {"W", requireInt(c, "PWHO")},
                   {"S", c.in("PDATEOFSTART")},
                   {"E", c.in("PDATEOFEND")},
                   {"SID", currentSessionId(s)}};
    const db::RowSet client =
        s.fetch("SELECT MANAGER FROM CLIENT WHERE ID = :C AND WHO = :W", {b[0], b[1]});
    c.out("P_MANAGER_NAME",
          core::Variant(client.empty() ? std::string() : client.value(0, "MANAGER").toString()));
    std::string sql =
        "SELECT CL.PHONE AS PHONE_NUM, N.DATE_NOTICE AS NOTICE_DATA_PLANE,\n"
        "       N.ID_CREATOR AS CREATOR_ID, CR.F_I_O AS CREATOR_NAME, D.DATE_CLOSE,\n"
        "       N.ID_NOTICER AS NOTICER_ID, NT.F_I_O AS NOTICER_NAME, N.NOTICE_TYPE,\n"
        "       T.TEXT AS NOTICE_DESCRIPTION, N.TEXT AS NOTICE_COMMENT, T.TEXT AS NOTICE_DESC,\n"
        "       COALESCE(D.CONTACT_FACE, CL.CONTACT_FACE) AS NOTICE_CONTACT_FACE\n"
        "  FROM CLIENT_NOTICE N\n"
        "  JOIN CLIENT CL ON CL.ID = N.ID_CLIENT AND CL.WHO = N.WHO\n"
        "  LEFT JOIN CLIENT_NOTICE_CLOSE D ON D.ID_NOTICE = N.ID\n"
        "  LEFT JOIN EMPLOYEE CR ON CR.ID_CHELOVEKA = N.ID_CREATOR\n"
        "  LEFT JOIN EMPLOYEE NT ON NT.ID_CHELOVEKA = N.ID_NOTICER\n"
        "  LEFT JOIN CODE_TEXT T ON T.DOMAIN = 'NOTICE_TYPE' AND T.CODE = N.NOTICE_TYPE\n"
        " WHERE N.ID_CLIENT = :C AND N.WHO = :W AND N.DATE_NOTICE >= :S AND N.DATE_NOTICE <= :E\n"
        "   AND " +
        inList("REP_AMOUNT_NOTICE_TYPE", "N.NOTICE_TYPE") +
        "\n"
        "   AND (N.ID_CREATOR IS NULL OR " +
        inList("REP_AMOUNT_NOTICE_CREATOR", "N.ID_CREATOR") +
        ")\n"
        "   AND (N.ID_NOTICER IS NULL OR " +
        inList("REP_AMOUNT_NOTICE_NOTICER", "N.ID_NOTICER") + ")\n";
    if (state == 0 || state == 1) {
        sql += "   AND N.STATE = :STATE\n";
        b.push_back({"STATE", state});
    }
    sql += " ORDER BY N.DATE_NOTICE, N.ID";
    db::RowSet rows = s.fetch(sql, b);
    // The closing moment as text, empty while the notice is open.
    db::RowSet out({{"PHONE_NUM"},
                    {"NOTICE_DATA_PLANE"},
                    {"CREATOR_ID"},
                    {"CREATOR_NAME"},
                    {"NOTICE_DATA_CLOSE"},
                    {"NOTICER_ID"},
                    {"NOTICER_NAME"},
                    {"NOTICE_TYPE"},
                    {"NOTICE_DESCRIPTION"},
                    {"NOTICE_COMMENT"},
                    {"NOTICE_DESC"},
                    {"NOTICE_CONTACT_FACE"}});
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const core::Variant closed = rows.value(r, "DATE_CLOSE");
        auto v = [&](const char* name) { return rows.value(r, name); };
        out.append({v("PHONE_NUM"), v("NOTICE_DATA_PLANE"), v("CREATOR_ID"), v("CREATOR_NAME"),
                    core::Variant(closed.isNull() ? std::string()
                                                  : core::FormatDateTime(
                                                        "dd.mm.yyyy hh:nn:ss", closed.toDateTime(),
                                                        core::FormatSettings::ruRU())),
                    v("NOTICER_ID"), v("NOTICER_NAME"), v("NOTICE_TYPE"), v("NOTICE_DESCRIPTION"),
                    v("NOTICE_COMMENT"), v("NOTICE_DESC"), v("NOTICE_CONTACT_FACE")});
    }
    c.outCursor("P_DATASET", std::move(out));
}

void getClientWarning(db::CallContext& c) {
    db::Session& s = c.session();
    const std::int64_t id = requireInt(c, "PID_CLIENT");
    const std::int64_t who = requireInt(c, "PWHO");
    const bool signal = intOr(c, "P_NOTICE_TYPE", 0) == 1;
    const db::RowSet client =
        s.fetch("SELECT MANAGER, PHONE, FAX FROM CLIENT WHERE ID = :C AND WHO = :W",
                {{"C", id}, {"W", who}});
    auto text = [&](const char* name) {
        return core::Variant(client.empty() ? std::string() : client.value(0, name).toString());
    };
    c.out("P_MANAGER_NAME", text("MANAGER"));
    c.out("P_PHONE", text("PHONE"));
    c.out("P_FAX", text("FAX"));
    const db::RowSet accounts =
        s.fetch(std::string("SELECT A.ID_SERVICE, S.NAME, COALESCE(A.") +
                    (signal ? "THRESHOLD_2, CL.THRESHOLD_2" : "THRESHOLD_1, CL.THRESHOLD_1") +
                    ") AS THRESHOLD\n"
                    "  FROM ACCOUNT A\n"
                    "  JOIN CLIENT CL ON CL.ID = A.ID_CLIENT AND CL.WHO = A.WHO\n"
                    "  JOIN SERVICE S ON S.ID = A.ID_SERVICE\n"
                    " WHERE A.ID_CLIENT = :C AND A.WHO = :W ORDER BY A.ID_SERVICE, A.ID_ACCOUNT",
                {{"C", id}, {"W", who}});
    db::RowSet out({{"SERVICE_REMAINS"}, {"SERVICE_THRESHOLD"}, {"SERVICE_ID"}, {"SERVICE_NAME"}});
    for (std::size_t r = 0; r < accounts.size(); ++r) {
        const core::Variant threshold = accounts.value(r, "THRESHOLD");
        if (threshold.isNull()) continue;
        const std::int64_t service = accounts.value(r, "ID_SERVICE").toInt64();
        const double remains =
            engine::clientBalance(s, id, int(who), service, c.in("PDATEOFSTART").toDateTime(),
                                  c.in("PDATEOFEND").toDateTime())
                .accountClosing();
        if (remains >= threshold.toDouble()) continue;
        out.append(
            {core::Variant(remains), threshold, core::Variant(service), accounts.value(r, "NAME")});
    }
    c.outCursor("P_DATASET", std::move(out));
}

}  // namespace

void registerClientbookNoticeRoutines(db::RoutineRegistry& r) {
    // FILL_NOTICE_TYPE, FILL_NOTICE_NOTICER, FILL_NOTICE_CREATOR: the session lists
    // REP_AMOUNT_NOTICE_TYPE (every notice type), REP_AMOUNT_NOTICE_NOTICER and
    // REP_AMOUNT_NOTICE_CREATOR (every member of staff), cleared first.
    r.add({"BALANCEPACK", "FILL_NOTICE_TYPE", {}, {}, [](db::CallContext& c) {
               fillList(c, "REP_AMOUNT_NOTICE_TYPE",
                        "SELECT CODE AS ID FROM CODE_TEXT WHERE DOMAIN = 'NOTICE_TYPE'");
           }});
    r.add({"BALANCEPACK", "FILL_NOTICE_NOTICER", {}, {}, [](db::CallContext& c) {
               fillList(c, "REP_AMOUNT_NOTICE_NOTICER", "SELECT ID_CHELOVEKA AS ID FROM EMPLOYEE");
           }});
    r.add({"BALANCEPACK", "FILL_NOTICE_CREATOR", {}, {}, [](db::CallContext& c) {
               fillList(c, "REP_AMOUNT_NOTICE_CREATOR", "SELECT ID_CHELOVEKA AS ID FROM EMPLOYEE");
           }});
    // GET_CLIENT_NOTICES(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_STATE, out P_MANAGER_NAME,
    // out P_DATASET): the client's manager, and its notices dated within the period, by date:
    // of the types in the session list REP_AMOUNT_NOTICE_TYPE, created and notified by staff in
    // REP_AMOUNT_NOTICE_CREATOR and REP_AMOUNT_NOTICE_NOTICER (a notice nobody created or
    // notified yet passes those), P_STATE 0 those not notified, 1 the notified ones, 2 all.
    // PHONE_NUM the client's phone, NOTICE_DATA_PLANE the notice's date, CREATOR_ and NOTICER_
    // ID and NAME the staff, NOTICE_DATA_CLOSE when it was closed ("dd.mm.yyyy hh:nn:ss",
    // empty while open), NOTICE_TYPE, NOTICE_DESCRIPTION and NOTICE_DESC the type's text,
    // NOTICE_COMMENT the notice's text, NOTICE_CONTACT_FACE whom the operator spoke to (the
    // client's contact person unless the closing names another).
    r.add({"BALANCEPACK",
           "GET_CLIENT_NOTICES",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("P_STATE", kFloat), out("P_MANAGER_NAME"),
            out("P_DATASET", kCursor)},
           {},
           getClientNotices});
    // GET_CLIENT_WARNING(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_NOTICE_TYPE, out
    // P_MANAGER_NAME, out P_PHONE, out P_FAX, out P_DATASET): the client's manager, phone and
    // fax, and per account (by service) whose remainder at the period's end (the balance core's
    // account closing) is below its threshold: the information threshold (THRESHOLD_1) for
    // P_NOTICE_TYPE 0, the signal one (THRESHOLD_2) for 1, the account's own or else the
    // client's; an account without one is never below it. SERVICE_REMAINS, SERVICE_THRESHOLD,
    // SERVICE_ID, SERVICE_NAME.
    r.add({"BALANCEPACK",
           "GET_CLIENT_WARNING",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("P_NOTICE_TYPE", kFloat), out("P_MANAGER_NAME"),
            out("P_PHONE"), out("P_FAX"), out("P_DATASET", kCursor)},
           {},
           getClientWarning});
}

}  // namespace schema::packages
