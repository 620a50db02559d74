// What the card acts read of one card, in CARDS_PACK: the lines of the acceptance acts, a line
// per purse of the card (schema/README.md "Card acts").
//
// - The limit of a purse is the first of its day, week and month limits that is set (0 when
//   none is); TYPE_LIMIT is the unit it counts in: "руб." for a limit in money (LIMIT_KIND 0),
//   else the service's short unit; with the limit kind asked for, "/" and the period of that
//   limit ("сут.", "нед.", "мес.") follow.
// - LIMIT_KIND of a line is the purse's LIMIT_TYPE: 0 a limit shared by the client's cards
//   (public), 1 the card's own (individual).
// - SCHEME_TYPE is the purse scheme's type: 2 a purse with a limit, any other an amount.
// - A PIN (PIN_COD, PIN_COD_ONLINE) is answered only while the setting PIN_VIEW is not 0; on a
//   database server V_CARD_PIN_CODE answers it only to a login that may open the card reports.

#include "schema/core/Routines.h"
#include "schema/packages/CardReportRoutines.h"

#include "core/DateTime.h"
#include "core/Format.h"
#include "core/FormatSettings.h"

#include <algorithm>

namespace schema::packages {

namespace {

bool pinsShown(db::Session& s) {
    const core::Variant v = s.scalar("SELECT VALUE FROM PARAM WHERE NAME = 'PIN_VIEW'");
    return !v.isNull() && v.toString() != "0";
}

// The issuer's firm, as a column of a statement.
const char* const kIssuerFirm =
    "(SELECT COALESCE(F.NAME, E.NAME, N.EMITENT_NAME) FROM INSTALLATION N\n"
    "   LEFT JOIN ISSUER E ON E.ID = N.EMITENT\n"
    "   LEFT JOIN FIRM F ON F.ID = COALESCE(N.ID_FIRM, E.ID_FIRM))";

// The purses of a card, by service, with what every act reads of them (its service, limits,
// unit, balance, scheme, client, PINs, the issuer's firm) and `columns` more from `joins`.
db::RowSet purseLines(db::Session& s, const core::Variant& grafnum, const std::string& columns,
                      const std::string& joins) {
    return s.fetch(
        "SELECT K.GRAFNUM, P.ID_PURSE, SV.NAME AS SERVICE_NAME, P.DAY_LIMIT, P.WEEK_LIMIT,\n"
        "       P.MONTH_LIMIT, P.LIMIT_KIND, COALESCE(SV.SMLMEASUREMENT, SV.MEASUREMENT, '') AS "
        "UNIT,\n"
        "       P.BALANCE, K.ID_CLIENT, K.WHO, C.NAME AS CLIENT_NAME, SC.SCHEME_TYPE_ID,\n"
        "       SC.NAME AS SCHEME_NAME, COALESCE(I.HAS_PIN, 0) AS HAS_PIN, I.PIN_CODE,\n"
        "       I.ONLINE_PIN_CODE, " +
            std::string(kIssuerFirm) + " AS FIRM, " + columns +
            "\n  FROM CARD K\n"
            "  JOIN CARD_PURSE P ON P.ID_KARTY = K.ID\n"
            "  JOIN SERVICE SV ON SV.ID = P.ID_PURSE\n"
            "  LEFT JOIN SCHEME SC ON SC.ID = P.ID_SCHEME\n"
            "  LEFT JOIN CLIENT C ON C.ID = K.ID_CLIENT AND C.WHO = K.WHO\n"
            "  LEFT JOIN V_CARD_PIN_CODE I ON I.ID_KARTY = K.ID\n" +
            joins + " WHERE K.GRAFNUM = :G\n ORDER BY P.ID_PURSE, P.ID_SCHEME",
        {{"G", core::Variant(std::int64_t(grafnum.toDouble()))}});
}

// A purse's limit: the first of its day, week and month limits that is set (0 without any),
// with the period of that limit.
std::pair<core::Variant, std::string> purseLimit(const db::RowSet& rows, std::size_t i) {
    struct Limit {
        const char* column;
        const char* period;
    };
    for (const Limit l :
         {Limit{"DAY_LIMIT", "сут."}, Limit{"WEEK_LIMIT", "нед."}, Limit{"MONTH_LIMIT", "мес."}})
        if (!rows.value(i, l.column).isNull())
            return {core::Variant(rows.value(i, l.column).toDouble()), l.period};
    return {core::Variant(0.0), "сут."};
}

// The unit a purse's limit counts in: "руб." for money, else the service's short unit; with the
// kind asked for, "/" and the limit's period after it.
std::string limitUnit(const db::RowSet& rows, std::size_t i, bool kind, const std::string& period) {
    std::string unit = rows.value(i, "LIMIT_KIND").toInt64() == 0
                           ? std::string("руб.")
                           : rows.value(i, "UNIT").toString();
    if (kind) unit += "/" + period;
    return unit;
}

// The purse settings the parameter cursors read, besides purseLines' own.
const char* const kPurseSettings =
    "P.LIMIT_NAME, P.ASK_PIN, P.ASK_PLATE, P.ASK_ODOMETER, P.WEEKDAYS, P.HOUR_FROM, P.HOUR_TO, "
    "P.DAY_VALUE, P.WEEK_VALUE, P.MONTH_VALUE";

// An empty cursor of a purse's parameters as both parameter routines answer them, then `more`.
db::RowSet paramCursor(std::initializer_list<std::pair<const char*, db::ColumnType>> more = {}) {
    using T = db::ColumnType;
    std::vector<db::Column> cols;
    for (const auto& [name, type] : {std::pair{"ONLINE_CARDTYPE", T::Text},
                                     {"ACTIVE", T::Text},
                                     {"LIMIT_NAME", T::Text},
                                     {"ASK_PIN", T::Text},
                                     {"ASK_PLATENUM", T::Text},
                                     {"ASK_ODOMETER", T::Text},
                                     {"DAYS", T::Text},
                                     {"TIME_FROM", T::Text},
                                     {"TIME_TO", T::Text},
                                     {"DAILY_CURRENT", T::Float},
                                     {"WEEKLY_CURRENT", T::Float},
                                     {"MONTHLY_CURRENT", T::Float},
                                     {"DAILY_LIMIT", T::Float},
                                     {"WEEKLY_LIMIT", T::Float},
                                     {"MONTHLY_LIMIT", T::Float},
                                     {"LIMIT_AIR", T::Text},
                                     {"PURSE_OVERDRAFT", T::Float},
                                     {"PURSE_BALANCE", T::Float},
                                     {"PURSE_SCHEM_NAME", T::Text},
                                     {"LAST_TRANSACTION", T::DateTime},
                                     {"SERVICES_ID", T::Integer}})
        cols.push_back({name, type, 60});
    for (const auto& [name, type] : more) cols.push_back({name, type, 60});
    return db::RowSet(std::move(cols));
}

// "+" for a question the terminal asks (1), else empty.
core::Variant askMark(const db::RowSet& rows, std::size_t i, const char* column) {
    return core::Variant(std::string(rows.value(i, column).toInt64() == 1 ? "+" : ""));
}

// An hour as "hh:00", empty when not set.
core::Variant hourText(const db::RowSet& rows, std::size_t i, const char* column) {
    const core::Variant& h = rows.value(i, column);
    return core::Variant(h.isNull() ? std::string()
                                    : core::Format("%.2d:00", {h}, core::FormatSettings::ruRU()));
}

// An online card type's letter: 1 "A" to 6 "F".
core::Variant onlineLetter(std::int64_t type) {
    return core::Variant(std::string(1, char('A' + std::max<std::int64_t>(type - 1, 0))));
}

// Whether the purse has a day, week or month limit set.
bool hasLimit(const db::RowSet& rows, std::size_t i) {
    return !rows.value(i, "DAY_LIMIT").isNull() || !rows.value(i, "WEEK_LIMIT").isNull() ||
           !rows.value(i, "MONTH_LIMIT").isNull();
}

// The card's last online transaction, 01.01.1900 for none.
core::Variant lastTransactionOf(const db::RowSet& rows, std::size_t i) {
    const core::Variant& last = rows.value(i, "LAST_TRN_DATE");
    return last.isNull() ? core::Variant(core::DateTime::fromDate(1900, 1, 1)) : last;
}

// The acceptance act's lines of a card (ACCEPTANCE_REPORT below).
db::RowSet acceptanceLines(db::Session& s, const core::Variant& grafnum, bool kind,
                           bool contractType) {
    const bool pins = pinsShown(s);
    const db::RowSet rows =
        purseLines(s, grafnum,
                   "K.DATE_ISSUE, P.LIMIT_TYPE, K.OWNER, T.TEXT AS NAME_STATE, C.DOGOVOR, "
                   "C.DATE_DOGOVOR",
                   "  LEFT JOIN CODE_TEXT T ON T.DOMAIN = 'CARD_STATE' AND T.CODE = "
                   "K.ID_SOSTOYANYA\n");
    db::RowSet out({{"GRAF_NUMBER", db::ColumnType::Integer},
                    {"SERVICE_ID", db::ColumnType::Integer},
                    {"SERVICE_NAME", db::ColumnType::Text, 40},
                    {"DATE_RECEIVED", db::ColumnType::DateTime},
                    {"SERVICE_LIMIT", db::ColumnType::Float},
                    {"TYPE_LIMIT", db::ColumnType::Text, 30},
                    {"CARD_HOLDER", db::ColumnType::Text, 100},
                    {"CLIENT_NAME", db::ColumnType::Text, 40},
                    {"CLIENT_ID", db::ColumnType::Integer},
                    {"WHO", db::ColumnType::Integer},
                    {"CURRENT_DATE", db::ColumnType::Text, 10},
                    {"NAME_STATE", db::ColumnType::Text, 60},
                    {"DOGOVOR_CLIENT", db::ColumnType::Text, 60},
                    {"PIN_COD", db::ColumnType::Text, 12},
                    {"PIN_COD_ONLINE", db::ColumnType::Text, 12},
                    {"AMOUNT_PURSE", db::ColumnType::Float},
                    {"SHORT_EM_FIRM_NAME", db::ColumnType::Text, 100},
                    {"CITY_NAME", db::ColumnType::Text, 40},
                    {"LIMIT_KIND", db::ColumnType::Integer},
                    {"SCHEME_TYPE", db::ColumnType::Integer},
                    {"SCHEME_NAME", db::ColumnType::Text, 60}});
    const core::FormatSettings& ru = core::FormatSettings::ruRU();
    const std::string today = core::FormatDateTime("dd.mm.yyyy", core::DateTime::now(), ru);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto [limit, period] = purseLimit(rows, i);
        const std::string unit = limitUnit(rows, i, kind, period);
        std::string contract =
            rows.value(i, "DOGOVOR").isNull() ? "" : rows.value(i, "DOGOVOR").toString();
        if (contractType && !contract.empty() && !rows.value(i, "DATE_DOGOVOR").isNull())
            contract =
                "№ " + contract + " от " +
                core::FormatDateTime("dd.mm.yyyy", rows.value(i, "DATE_DOGOVOR").toDateTime(), ru);
        out.append({rows.value(i, "GRAFNUM"),
                    rows.value(i, "ID_PURSE"),
                    rows.value(i, "SERVICE_NAME"),
                    rows.value(i, "DATE_ISSUE"),
                    limit,
                    core::Variant(unit),
                    rows.value(i, "OWNER"),
                    rows.value(i, "CLIENT_NAME"),
                    rows.value(i, "ID_CLIENT"),
                    rows.value(i, "WHO"),
                    core::Variant(today),
                    rows.value(i, "NAME_STATE"),
                    core::Variant(contract),
                    pins ? rows.value(i, "PIN_CODE") : core::Variant(),
                    pins ? rows.value(i, "ONLINE_PIN_CODE") : core::Variant(),
                    rows.value(i, "BALANCE"),
                    rows.value(i, "FIRM"),
                    core::Variant(""),
                    rows.value(i, "LIMIT_TYPE"),
                    rows.value(i, "SCHEME_TYPE_ID"),
                    rows.value(i, "SCHEME_NAME")});
    }
    return out;
}

// A card's online parameter lines (none for a card the online system does not serve), by
// service, appended to `out` (a paramCursor): the limits only when `limits`, services not in use
// only when `inactive`, purses with a limit only when `onlyLimited`. With `ownNames` the limit name
// is kept as it stands (empty when none) and the service's name follows in LIMIT_TYPE, then the
// card's number in GR_NOMER, and without the limits only the card's first line; else a purse
// without a limit name is named by its service.
void appendOnlineLines(db::Session& s, const core::Variant& grafnum, bool limits, bool inactive,
                       bool onlyLimited, bool ownNames, db::RowSet& out) {
    const db::RowSet rows =
        purseLines(s, grafnum,
                   "O.ONLINE_CARDTYPE_ONCARD, O.IS_ACTIVE, O.LAST_TRN_DATE, SV.RACTIVE, " +
                       std::string(kPurseSettings),
                   "  JOIN CARD_ONLINE O ON O.ID_KARTY = K.ID\n");
    auto limit = [&](std::size_t i, const char* column) {
        return limits ? rows.value(i, column) : core::Variant();
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool inUse = rows.value(i, "RACTIVE").toInt64() == 1;
        if ((!inactive && !inUse) || (onlyLimited && !hasLimit(rows, i))) continue;
        const core::Variant& name = rows.value(i, "LIMIT_NAME");
        std::vector<core::Variant> line = {
            onlineLetter(rows.value(i, "ONLINE_CARDTYPE_ONCARD").toInt64()),
            core::Variant(
                std::string(rows.value(i, "IS_ACTIVE").toInt64() == 1 && inUse ? "Да" : "Нет")),
            name.isNull()
                ? (ownNames ? core::Variant(std::string()) : rows.value(i, "SERVICE_NAME"))
                : name,
            askMark(rows, i, "ASK_PIN"),
            askMark(rows, i, "ASK_PLATE"),
            askMark(rows, i, "ASK_ODOMETER"),
            rows.value(i, "WEEKDAYS"),
            hourText(rows, i, "HOUR_FROM"),
            hourText(rows, i, "HOUR_TO"),
            rows.value(i, "DAY_VALUE"),
            rows.value(i, "WEEK_VALUE"),
            rows.value(i, "MONTH_VALUE"),
            limit(i, "DAY_LIMIT"),
            limit(i, "WEEK_LIMIT"),
            limit(i, "MONTH_LIMIT"),
            core::Variant(std::string(rows.value(i, "LIMIT_KIND").toInt64() == 0 ? "Сум" : "Кол")),
            core::Variant(0.0),
            rows.value(i, "BALANCE"),
            rows.value(i, "SCHEME_NAME"),
            lastTransactionOf(rows, i),
            rows.value(i, "ID_PURSE")};
        if (ownNames) {
            line.push_back(rows.value(i, "SERVICE_NAME"));
            line.push_back(rows.value(i, "GRAFNUM"));
        }
        out.append(std::move(line));
        if (ownNames && !limits) return;
    }
}

// An empty cursor of the card parameter lines (CARDS_PACK.GET_CARD_PARAM), then `more`.
db::RowSet cardParamCursor(
    std::initializer_list<std::pair<const char*, db::ColumnType>> more = {}) {
    db::RowSet out = paramCursor({{"ID_KARTY", db::ColumnType::Integer},
                                  {"CARD_ONLINE", db::ColumnType::Integer},
                                  {"Q_KIND", db::ColumnType::Integer},
                                  {"LIMIT_AIR_OFF", db::ColumnType::Text},
                                  {"LIMIT_TYPE", db::ColumnType::Text},
                                  {"PURSE_BALANCE_OFF", db::ColumnType::Float},
                                  {"LIMIT_OFF", db::ColumnType::Float},
                                  {"DERJATEL", db::ColumnType::Text}});
    for (const auto& [name, type] : more) out.columns().push_back({name, type, 60});
    return out;
}

// The lines of CARDS_PACK.GET_CARD_PARAM of a card, appended to `out` (cardParamCursor).
void appendCardParamLines(db::Session& s, const core::Variant& grafnum, db::RowSet& out) {
    const db::RowSet rows =
        purseLines(s, grafnum,
                   "K.ID AS ID_KARTY, K.OWNER, O.ID_KARTY AS ONLINE_ID, "
                   "O.ONLINE_CARDTYPE_ONCARD, O.LAST_TRN_DATE, SV.RACTIVE, P.LIMIT_TYPE, " +
                       std::string(kPurseSettings),
                   "  LEFT JOIN CARD_ONLINE O ON O.ID_KARTY = K.ID\n");
    auto text = [](const char* t) { return core::Variant(std::string(t)); };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool online = !rows.value(i, "ONLINE_ID").isNull();
        const bool money = rows.value(i, "LIMIT_KIND").toInt64() == 0;
        const core::Variant& name = rows.value(i, "LIMIT_NAME");
        out.append(
            {online ? onlineLetter(rows.value(i, "ONLINE_CARDTYPE_ONCARD").toInt64()) : text(""),
             text(rows.value(i, "RACTIVE").toInt64() == 1 ? "Да" : "Нет"),
             name.isNull() ? text("") : name,
             askMark(rows, i, "ASK_PIN"),
             askMark(rows, i, "ASK_PLATE"),
             askMark(rows, i, "ASK_ODOMETER"),
             rows.value(i, "WEEKDAYS"),
             hourText(rows, i, "HOUR_FROM"),
             hourText(rows, i, "HOUR_TO"),
             rows.value(i, "DAY_VALUE"),
             rows.value(i, "WEEK_VALUE"),
             rows.value(i, "MONTH_VALUE"),
             rows.value(i, "DAY_LIMIT"),
             rows.value(i, "WEEK_LIMIT"),
             rows.value(i, "MONTH_LIMIT"),
             text(money ? "0" : "1"),
             core::Variant(0.0),
             rows.value(i, "BALANCE"),
             rows.value(i, "SCHEME_NAME"),
             lastTransactionOf(rows, i),
             rows.value(i, "ID_PURSE"),
             rows.value(i, "ID_KARTY"),
             core::Variant(std::int64_t(online ? 1 : 0)),
             core::Variant(std::int64_t(hasLimit(rows, i) ? 0 : 2)),
             text(money ? "Сум" : "Кол"),
             core::Variant(std::to_string(rows.value(i, "LIMIT_TYPE").toInt64())),
             rows.value(i, "BALANCE"),
             purseLimit(rows, i).first,
             rows.value(i, "OWNER")});
    }
}

}  // namespace

void registerCardActRoutines(db::RoutineRegistry& r) {
    // ACCEPTANCE_REPORT(P_GRAF_NUMBER, P_SHOW_LIMIT_KIND, P_PRINT_CONTRACT_TYPE) -> a line per
    // purse of the card, by service: GRAF_NUMBER, SERVICE_ID, SERVICE_NAME, DATE_RECEIVED (the
    // card's issue), SERVICE_LIMIT and TYPE_LIMIT (above), CARD_HOLDER, CLIENT_NAME, CLIENT_ID,
    // WHO, CURRENT_DATE (today, dd.mm.yyyy), NAME_STATE (the card's state), DOGOVOR_CLIENT (the
    // client's contract; with P_PRINT_CONTRACT_TYPE "1" "№ <contract> от <its date>"), PIN_COD,
    // PIN_COD_ONLINE, AMOUNT_PURSE (the purse's balance), SHORT_EM_FIRM_NAME (the issuer's firm),
    // CITY_NAME (empty: the stand-in keeps no city), LIMIT_KIND, SCHEME_TYPE, SCHEME_NAME. None for
    // an unknown card.
    r.add(
        {"CARDS_PACK",
         "ACCEPTANCE_REPORT",
         {in("P_GRAF_NUMBER", kFloat), in("P_SHOW_LIMIT_KIND", kInt), in("P_PRINT_CONTRACT_TYPE")},
         kCursor,
         [](db::CallContext& c) {
             c.resultCursor(acceptanceLines(c.session(), c.in("P_GRAF_NUMBER"),
                                            intOr(c, "P_SHOW_LIMIT_KIND", 0) == 1,
                                            textOf(c, "P_PRINT_CONTRACT_TYPE") == "1"));
         }});

    // GET_ACT_NUM -> RESULT: the next number of the journal of acts: the counter ACT_NUM moved
    // one on, and past every number the journal already holds, inside the caller's transaction.
    // The counter's row stays locked until the caller ends it, so two connections never get one
    // number, and a rolled-back act takes none.
    r.add(
        {"CARDS_PACK", "GET_ACT_NUM", {}, kFloat, [](db::CallContext& c) {
             db::Session& s = c.session();
             const std::string key =
                 " WHERE NAME = 'ACT_NUM' AND ID_EMITENT = 0 AND ID_FILIAL = 0 AND DATE_KEY = '-'";
             s.execute(
                 "UPDATE COUNTER SET VALUE = CASE WHEN VALUE >= COALESCE((SELECT MAX(NUM) "
                 "FROM ACT_JOURNAL), 0) THEN VALUE + 1 ELSE (SELECT MAX(NUM) FROM "
                 "ACT_JOURNAL) + 1 END" +
                 key);
             c.result(core::Variant(s.scalar("SELECT VALUE FROM COUNTER" + key).toDouble()));
         }});
    // ADD_ACT_FILE(P_CLIENT_ID, P_WHO, P_AMOUNT_CARDS, P_COMMENTARY, P_REPORT_FILE_NAME,
    // P_ACT_NUMBER, P_GOODS_INVOICE_NUM, P_GOODS_INVOICE_DATE, P_REPORT_FILE) -> RESULT: the act
    // entered in ACT_JOURNAL with its file, dated now; its id, or -1 when the act is refused: an
    // unknown client, no file, or a number the journal already holds.
    r.add({"CARDS_PACK",
           "ADD_ACT_FILE",
           {in("P_CLIENT_ID", kFloat), in("P_WHO", kFloat), in("P_AMOUNT_CARDS", kFloat),
            in("P_COMMENTARY"), in("P_REPORT_FILE_NAME"), in("P_ACT_NUMBER", kFloat),
            in("P_GOODS_INVOICE_NUM"), in("P_GOODS_INVOICE_DATE", kDate),
            in("P_REPORT_FILE", db::ParamType::Blob)},
           kFloat,
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const core::Variant number(std::int64_t(c.in("P_ACT_NUMBER").toDouble()));
               const core::Variant client(std::int64_t(c.in("P_CLIENT_ID").toDouble()));
               const core::Variant who(std::int64_t(c.in("P_WHO").toDouble()));
               const core::Variant file = c.in("P_REPORT_FILE");
               const bool known = s.scalar("SELECT COUNT(*) FROM CLIENT WHERE ID = :C AND WHO = :W",
                                           {{"C", client}, {"W", who}})
                                      .toInt64() > 0;
               const bool taken =
                   s.scalar("SELECT COUNT(*) FROM ACT_JOURNAL WHERE NUM = :N", {{"N", number}})
                       .toInt64() > 0;
               if (!known || taken || file.isNull() || file.bytes().empty()) {
                   c.result(core::Variant(-1.0));
                   return;
               }
               const std::int64_t id = insertWithNextId(
                   s, "ACT_JOURNAL", "ID",
                   "NUM, DATE_ACT, ID_CLIENT, WHO, CARD_COUNT, COMMENTS, FILE_NAME, FILE_BODY, "
                   "GOODS_INVOICE_NUM, GOODS_INVOICE_DATE",
                   ":N, :D, :C, :W, :K, :M, :F, :B, :GN, :GD",
                   {{"N", number},
                    {"D", core::Variant(core::DateTime::now())},
                    {"C", client},
                    {"W", who},
                    {"K", core::Variant(std::int64_t(c.in("P_AMOUNT_CARDS").toDouble()))},
                    {"M", c.in("P_COMMENTARY")},
                    {"F", c.in("P_REPORT_FILE_NAME")},
                    {"B", file},
                    {"GN", c.in("P_GOODS_INVOICE_NUM")},
                    {"GD", c.in("P_GOODS_INVOICE_DATE")}});
               c.result(core::Variant(double(id)));
           }});
    // GET_CARD_PIN(PGRAPH_NUM) -> the card's PIN envelope: PIN_COD and PIN_COD_ONLINE (the PINs
    // it was issued with), GR_NOMER (its graphic number as text), CLIENT_NAME (its client),
    // EMT_FIRM_NAME (the issuer's firm); none for an unknown card, and none at all while the
    // setting PIN_VIEW is 0.
    r.add(
        {"CARDS_PACK", "GET_CARD_PIN", {in("PGRAPH_NUM", kFloat)}, kCursor, [](db::CallContext& c) {
             db::Session& s = c.session();
             const db::Binds card{{"G", core::Variant(std::int64_t(c.in("PGRAPH_NUM").toDouble()))},
                                  {"V", core::Variant(std::int64_t(pinsShown(s) ? 1 : 0))}};
             c.resultCursor(s.fetch(
                 "SELECT I.PIN_CODE AS PIN_COD, CAST(K.GRAFNUM AS VARCHAR(11)) AS GR_NOMER,\n"
                 "       C.NAME AS CLIENT_NAME, " +
                     std::string(kIssuerFirm) +
                     " AS EMT_FIRM_NAME,\n"
                     "       I.ONLINE_PIN_CODE AS PIN_COD_ONLINE\n"
                     "  FROM CARD K\n"
                     "  LEFT JOIN V_CARD_PIN_CODE I ON I.ID_KARTY = K.ID\n"
                     "  LEFT JOIN CLIENT C ON C.ID = K.ID_CLIENT AND C.WHO = K.WHO\n"
                     " WHERE K.GRAFNUM = :G AND :V = 1",
                 card));
         }});
    // GET_ACCEPTANCE_CARD(PGRAPH_NUM) -> a line per purse of the card for the transfer acts, by
    // service: SERVICE_ID, SERVICE_NAME, SCHEME (the scheme's name), SCHEME_TYPE, SERVICE_LIMIT and
    // TYPE_LIMIT (as ACCEPTANCE_REPORT's), AMOUNT_PURSE (the purse's balance), GR_NOMER (the
    // graphic number as text), CLIENT_NAME, CLIENT_ID, WHO, EMT_FIRM_NAME (the issuer's firm),
    // EMT_CITY (empty: the stand-in keeps no city), PIN_ENABLE (1 when the card was issued with
    // a PIN), WHO_WORK (the client's signing person). None for an unknown card.
    r.add({"CARDS_PACK",
           "GET_ACCEPTANCE_CARD",
           {in("PGRAPH_NUM", kFloat)},
           kCursor,
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::RowSet rows = purseLines(s, c.in("PGRAPH_NUM"), "C.SIGN_PERSON", "");
               db::RowSet out({{"SERVICE_ID", db::ColumnType::Integer},
                               {"SERVICE_NAME", db::ColumnType::Text, 40},
                               {"SCHEME", db::ColumnType::Text, 60},
                               {"SCHEME_TYPE", db::ColumnType::Integer},
                               {"SERVICE_LIMIT", db::ColumnType::Float},
                               {"TYPE_LIMIT", db::ColumnType::Text, 30},
                               {"AMOUNT_PURSE", db::ColumnType::Float},
                               {"GR_NOMER", db::ColumnType::Text, 11},
                               {"CLIENT_NAME", db::ColumnType::Text, 40},
                               {"CLIENT_ID", db::ColumnType::Integer},
                               {"WHO", db::ColumnType::Integer},
                               {"EMT_FIRM_NAME", db::ColumnType::Text, 100},
                               {"EMT_CITY", db::ColumnType::Text, 40},
                               {"PIN_ENABLE", db::ColumnType::Integer},
                               {"WHO_WORK", db::ColumnType::Text, 100}});
               for (std::size_t i = 0; i < rows.size(); ++i) {
                   const auto [limit, period] = purseLimit(rows, i);
                   out.append({rows.value(i, "ID_PURSE"), rows.value(i, "SERVICE_NAME"),
                               rows.value(i, "SCHEME_NAME"), rows.value(i, "SCHEME_TYPE_ID"), limit,
                               core::Variant(limitUnit(rows, i, false, period)),
                               rows.value(i, "BALANCE"),
                               core::Variant(rows.value(i, "GRAFNUM").toString()),
                               rows.value(i, "CLIENT_NAME"), rows.value(i, "ID_CLIENT"),
                               rows.value(i, "WHO"), rows.value(i, "FIRM"), core::Variant(""),
                               core::Variant(std::int64_t(rows.value(i, "HAS_PIN").toInt64() == 1)),
                               rows.value(i, "SIGN_PERSON")});
               }
               c.resultCursor(std::move(out));
           }});
    // GET_ONLINE_CARD_PARAM(PGRAF_NUM, P_SHOW_LIMIT, P_SHOW_INACTIVE_SRV, P_SHOW_LIMIT_ONLY_SRV,
    // P_DATASET out) -> a line per purse of an online card (none for a card the online system
    // does not serve), by service: ONLINE_CARDTYPE (its letter, A to F), ACTIVE ("Да" while the
    // card is active online and the service in use, else "Нет"), LIMIT_NAME (the purse's limit
    // name, else the service's), ASK_PIN, ASK_PLATENUM, ASK_ODOMETER ("+" or empty), DAYS (the
    // week days as kept, "1" for a day of service), TIME_FROM and TIME_TO ("hh:00", empty when
    // not set), the day, week and month use and limits (the limits only with P_SHOW_LIMIT 1),
    // LIMIT_AIR ("Сум" a limit in money, "Кол" in quantity), PURSE_OVERDRAFT (0: the stand-in
    // keeps none), PURSE_BALANCE, PURSE_SCHEM_NAME, LAST_TRANSACTION (the card's last online
    // transaction, 01.01.1900 when it has none), SERVICES_ID. P_SHOW_INACTIVE_SRV 0 leaves out
    // services not in use; P_SHOW_LIMIT_ONLY_SRV 1 keeps the purses with a limit only.
    r.add({"CARDS_PACK",
           "GET_ONLINE_CARD_PARAM",
           {in("PGRAF_NUM", kFloat), in("P_SHOW_LIMIT", kFloat), in("P_SHOW_INACTIVE_SRV", kFloat),
            in("P_SHOW_LIMIT_ONLY_SRV", kFloat), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::RowSet out = paramCursor();
               appendOnlineLines(c.session(), c.in("PGRAF_NUM"),
                                 c.in("P_SHOW_LIMIT").toDouble() == 1,
                                 c.in("P_SHOW_INACTIVE_SRV").toDouble() == 1,
                                 c.in("P_SHOW_LIMIT_ONLY_SRV").toDouble() == 1, false, out);
               c.outCursor("P_DATASET", std::move(out));
           }});
    // GET_ONLINE_CARD_PARAM(P_ID_CLIENT, P_WHO, P_SHOW_LIMIT, P_SHOW_INACTIVE_SRV, P_DATASET out)
    // -> the lines of CARDS_PACK.GET_ONLINE_CARD_PARAM (limits with P_SHOW_LIMIT 1, services not in
    // use with P_SHOW_INACTIVE_SRV 1, every purse) of each of the client's online cards by
    // number, except that LIMIT_NAME is empty for a purse without one, then LIMIT_TYPE (the
    // purse's service name) and GR_NOMER (the card's number); with P_SHOW_LIMIT 0 a card's first
    // line alone.
    r.add({"BALANCEPACK",
           "GET_ONLINE_CARD_PARAM",
           {in("P_ID_CLIENT", kFloat), in("P_WHO", kFloat), in("P_SHOW_LIMIT", kFloat),
            in("P_SHOW_INACTIVE_SRV", kFloat), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::RowSet cards = s.fetch(
                   "SELECT K.GRAFNUM FROM CARD K JOIN CARD_ONLINE O ON O.ID_KARTY = K.ID\n"
                   " WHERE K.ID_CLIENT = :C AND K.WHO = :W ORDER BY K.GRAFNUM",
                   {{"C", requireInt(c, "P_ID_CLIENT")}, {"W", requireInt(c, "P_WHO")}});
               db::RowSet out = paramCursor(
                   {{"LIMIT_TYPE", db::ColumnType::Text}, {"GR_NOMER", db::ColumnType::Float}});
               for (std::size_t k = 0; k < cards.size(); ++k)
                   appendOnlineLines(s, cards.value(k, "GRAFNUM"), intOr(c, "P_SHOW_LIMIT", 1) == 1,
                                     intOr(c, "P_SHOW_INACTIVE_SRV", 1) == 1, false, true, out);
               c.outCursor("P_DATASET", std::move(out));
           }});
    // GET_CARD_PARAM(PGRAF_NUM, P_DATASET out) -> a line per purse of the card, by service, online
    // or not: ID_KARTY, CARD_ONLINE (1 for a card the online system serves), ONLINE_CARDTYPE (its
    // letter, empty offline), ACTIVE ("Да" while the service is in use, else "Нет"), LIMIT_NAME
    // (the purse's limit name as kept, empty when none), Q_KIND (0 a purse with a limit of its
    // own, 2 one without, following the card's settings), ASK_PIN, ASK_PLATENUM, ASK_ODOMETER ("+"
    // or empty), DAYS (as kept), TIME_FROM, TIME_TO ("hh:00", empty when not set), the day, week
    // and month use and limits, LIMIT_AIR ("0" a limit in money, "1" in quantity), LIMIT_AIR_OFF
    // ("Сум" or "Кол"), LIMIT_TYPE (the purse's limit kind: 0 shared, 1 the card's own),
    // PURSE_OVERDRAFT (0: the stand-in keeps none), PURSE_BALANCE, PURSE_BALANCE_OFF (the
    // balance), LIMIT_OFF (the purse's first limit set, 0 without any), PURSE_SCHEM_NAME,
    // LAST_TRANSACTION (the last online transaction, 01.01.1900 when none), DERJATEL (the holder),
    // SERVICES_ID.
    r.add({"CARDS_PACK",
           "GET_CARD_PARAM",
           {in("PGRAF_NUM", kFloat), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::RowSet out = cardParamCursor();
               appendCardParamLines(c.session(), c.in("PGRAF_NUM"), out);
               c.outCursor("P_DATASET", std::move(out));
           }});
    // GET_CARD_PARAM(P_ID_CLIENT, P_WHO, P_DATASET out) -> the lines of CARDS_PACK.GET_CARD_PARAM
    // of each of the client's cards, online or not, by card number, then GR_NOMER (the card's
    // number): a line per purse, by service, the card's own values on each line. What it leaves
    // to the card's lines: Q_KIND 0 a purse with a day, week or month limit of its own, 2 one
    // without (the report then shows the card's first line's type, questions and hours; the
    // stand-in answers no other kind); DAYS as kept, one "0"/"1" per day from Monday, shorter
    // texts too; LIMIT_NAME empty for a purse without one.
    r.add({"BALANCEPACK",
           "GET_CARD_PARAM",
           {in("P_ID_CLIENT", kFloat), in("P_WHO", kFloat), out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::RowSet cards = s.fetch(
                   "SELECT GRAFNUM FROM CARD WHERE ID_CLIENT = :C AND WHO = :W\n"
                   " ORDER BY GRAFNUM",
                   {{"C", requireInt(c, "P_ID_CLIENT")}, {"W", requireInt(c, "P_WHO")}});
               db::RowSet out = cardParamCursor({{"GR_NOMER", db::ColumnType::Float}});
               for (std::size_t k = 0; k < cards.size(); ++k) {
                   const std::size_t from = out.size();
                   appendCardParamLines(s, cards.value(k, "GRAFNUM"), out);
                   for (std::size_t i = from; i < out.size(); ++i)
                       out.rows()[i].push_back(cards.value(k, "GRAFNUM"));
               }
               c.outCursor("P_DATASET", std::move(out));
           }});
    // ACCEPTANCE_REPORT_RFID(P_GRAF_NUMBER) -> RESULT: the acceptance act's lines of the card
    // (ACCEPTANCE_REPORT, the limit kind not asked, the contract as kept) with VINTRA_TANK (the
    // tank volume of the card's first tag by number, none without a tag) and MIFARE_COUNT (the
    // number of the card's tags as text, empty without one).
    r.add({"CARDS_PACK",
           "ACCEPTANCE_REPORT_RFID",
           {in("P_GRAF_NUMBER", kFloat)},
           kCursor,
           [](db::CallContext& c) {
               db::Session& s = c.session();
               db::RowSet out = acceptanceLines(s, c.in("P_GRAF_NUMBER"), false, false);
               const db::RowSet tags = s.fetch(
                   "SELECT COUNT(*) AS N, MIN(T.TAG_NUM) AS FIRST_TAG FROM CARD K\n"
                   "  JOIN CARD_RFID R ON R.ID_KARTY = K.ID JOIN RFID_TAG T ON T.ID = R.ID_TAG\n"
                   " WHERE K.GRAFNUM = :G",
                   {{"G", core::Variant(std::int64_t(c.in("P_GRAF_NUMBER").toDouble()))}});
               const std::int64_t count = tags.empty() ? 0 : tags.value(0, "N").toInt64();
               core::Variant tank;
               if (count > 0)
                   tank = s.scalar("SELECT TANK_VOLUME FROM RFID_TAG WHERE TAG_NUM = :N",
                                   {{"N", tags.value(0, "FIRST_TAG")}});
               out.columns().push_back({"VINTRA_TANK", db::ColumnType::Float, 60});
               out.columns().push_back({"MIFARE_COUNT", db::ColumnType::Text, 10});
               for (db::Row& row : out.rows()) {
                   row.push_back(tank);
                   row.push_back(core::Variant(count ? std::to_string(count) : std::string()));
               }
               c.resultCursor(std::move(out));
           }});
    // GET_RFID_RESTRICTIONS(P_GRAF_NUMBER) -> RESULT: a line per tag bound to the card, by tag
    // number: MIFARE_NUM (its number), DAYS (CARD_RFID_RESTRICTION's days as kept, none without
    // a line there), TIME_FROM, TIME_TO (as kept, none when not set), RFIDVINTRATANK (the tag's
    // tank volume).
    r.add({"CARDS_PACK",
           "GET_RFID_RESTRICTIONS",
           {in("P_GRAF_NUMBER", kFloat)},
           kCursor,
           [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT T.TAG_NUM AS MIFARE_NUM, X.DAYS, X.TIME_FROM, X.TIME_TO,\n"
                   "       T.TANK_VOLUME AS RFIDVINTRATANK\n"
                   "  FROM CARD K JOIN CARD_RFID R ON R.ID_KARTY = K.ID\n"
                   "  JOIN RFID_TAG T ON T.ID = R.ID_TAG\n"
                   "  LEFT JOIN CARD_RFID_RESTRICTION X ON X.ID_KARTY = K.ID AND X.ID_TAG = T.ID\n"
                   " WHERE K.GRAFNUM = :G\n ORDER BY T.TAG_NUM",
                   {{"G", core::Variant(std::int64_t(c.in("P_GRAF_NUMBER").toDouble()))}}));
           }});
}

}  // namespace schema::packages
