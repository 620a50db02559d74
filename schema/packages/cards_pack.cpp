// CARDS_PACK: the journal of acts handed to clients (ACT_JOURNAL): a comment changed, an act
// taken out of the journal; a card's mail addresses; what the card reports read of one card
// (its purses, its history, its turnover by service, its client).

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include "core/Error.h"
#include "core/Rounding.h"

#include <cmath>

namespace schema::packages {

namespace {

// The purses of a card as the wallet reports read them: ID_CURRENCY (the purse's service),
// CURRENCY (its name), SCHEME (the scheme's name), BALANCE, DAY_LIMIT (null when the purse has
// none) and TYPE_LIMIT ("Сум" for a limit in money, "Кол" in quantity), by purse and scheme.
db::RowSet cardPurses(db::Session& s, const core::Variant& grafnum) {
    return s.fetch(
        "SELECT P.ID_PURSE AS ID_CURRENCY, SV.NAME AS CURRENCY, SC.NAME AS SCHEME, P.BALANCE,\n"
        "       P.DAY_LIMIT, CASE WHEN P.LIMIT_KIND = 0 THEN 'Сум' ELSE 'Кол' END AS TYPE_LIMIT\n"
        "  FROM CARD K\n"
        "  JOIN CARD_PURSE P ON P.ID_KARTY = K.ID\n"
        "  JOIN SERVICE SV ON SV.ID = P.ID_PURSE\n"
        "  LEFT JOIN SCHEME SC ON SC.ID = P.ID_SCHEME\n"
        " WHERE K.GRAFNUM = :G\n"
        " ORDER BY P.ID_PURSE, P.ID_SCHEME",
        {{"G", grafnum}});
}

// An import id as the reports take it: a number, or nothing when it is not all digits.
core::Variant importIdNumber(const core::Variant& id) {
    const std::string text = id.isNull() ? std::string() : id.toString();
    if (text.empty() || text.size() > 18 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return {};
    return core::Variant(std::int64_t(std::stoll(text)));
}

bool pinView(db::Session& s) {
    const core::Variant v = s.scalar("SELECT VALUE FROM PARAM WHERE NAME = 'PIN_VIEW'");
    return !v.isNull() && v.toString() != "0";
}

}  // namespace

void registerCardsPack(db::RoutineRegistry& r) {
    // DEL_ACT(P_ACT_ID): removes the act with its stored file; an act that is not there is an
    // error.
    r.add({"CARDS_PACK", "DEL_ACT", {in("P_ACT_ID", kInt)}, {}, [](db::CallContext& c) {
               if (c.session().execute("DELETE FROM ACT_JOURNAL WHERE ID = :ID",
                                       {{"ID", c.in("P_ACT_ID")}}) == 0)
                   throw core::Error(core::ErrorCategory::Input,
                                     "CARDS_PACK.DEL_ACT: no act " + c.in("P_ACT_ID").toString());
           }});
    // UPD_COMMENT(P_ACT_ID, P_NEW_COMMENT): the act's comment (at most 4000 characters).
    r.add(
        {"CARDS_PACK",
         "UPD_COMMENT",
         {in("P_ACT_ID", kInt), in("P_NEW_COMMENT")},
         {},
         [](db::CallContext& c) {
             if (c.session().execute("UPDATE ACT_JOURNAL SET COMMENTS = :C WHERE ID = :ID",
                                     {{"C", c.in("P_NEW_COMMENT")}, {"ID", c.in("P_ACT_ID")}}) == 0)
                 throw core::Error(core::ErrorCategory::Input,
                                   "CARDS_PACK.UPD_COMMENT: no act " + c.in("P_ACT_ID").toString());
         }});

    // UPD_EMAIL(PGRAF_NUM, P_EMAIL): the card's addresses (a comma-separated list of at most 100
    // characters; longer is refused, as is an unknown card).
    r.add({"CARDS_PACK",
           "UPD_EMAIL",
           {in("PGRAF_NUM", kInt), in("P_EMAIL")},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::string mail = textOf(c, "P_EMAIL");
               if (mail.size() > 100)
                   raiseApplicationError(s, 20504,
                                         "CARDS_PACK.UPD_EMAIL: the addresses are too long");
               if (s.execute("UPDATE CARD SET E_MAIL = :M WHERE GRAFNUM = :G",
                             {{"M", mail.empty() ? core::Variant() : core::Variant(mail)},
                              {"G", c.in("PGRAF_NUM")}}) == 0)
                   raiseApplicationError(
                       s, 20505, "CARDS_PACK.UPD_EMAIL: no card " + c.in("PGRAF_NUM").toString());
           }});
    // GET_CARD_INFO(PGRAF_NUM) -> cursor of the card's purses (cardPurses above); none for an
    // unknown card.
    r.add({"CARDS_PACK", "GET_CARD_INFO", {in("PGRAF_NUM", kInt)}, kCursor, [](db::CallContext& c) {
               c.resultCursor(cardPurses(c.session(), c.in("PGRAF_NUM")));
           }});
    // GET_CARD_ROLLINFO(PGRAF_NUM, P_CLIENT_NAME out, P_PIN_CODE out) -> the same cursor, the
    // name of the card's client and the PIN the card was issued with; the PIN is null while the
    // setting PIN_VIEW is 0 and for a card without an issued PIN.
    r.add({"CARDS_PACK",
           "GET_CARD_ROLLINFO",
           {in("PGRAF_NUM", kInt), out("P_CLIENT_NAME"), out("P_PIN_CODE")},
           kCursor,
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds b{{"G", c.in("PGRAF_NUM")}};
               c.out("P_CLIENT_NAME",
                     s.scalar("SELECT C.NAME FROM CARD K JOIN CLIENT C ON C.ID = K.ID_CLIENT AND "
                              "C.WHO = K.WHO WHERE K.GRAFNUM = :G",
                              b));
               c.out("P_PIN_CODE", pinView(s) ? s.scalar("SELECT P.PIN_CODE FROM CARD K JOIN "
                                                         "V_CARD_PIN_CODE P ON P.ID_KARTY = K.ID "
                                                         "WHERE K.GRAFNUM = :G",
                                                         b)
                                              : core::Variant());
               c.resultCursor(cardPurses(s, c.in("PGRAF_NUM")));
           }});
    // GET_CARD_HISTORY(PGRAF_NUM, P_DATAFORSYSDATE) -> cursor DATEOF, OPERATION (the state the
    // card entered, CARD_STATE's text of the event code), CLIENT_NAME (the card's client),
    // INFO (the event's note, the reason of the change) of the card's events by date; with
    // P_DATAFORSYSDATE 1 only the latest event, the card's current state.
    r.add({"CARDS_PACK",
           "GET_CARD_HISTORY",
           {in("PGRAF_NUM", kInt), in("P_DATAFORSYSDATE", kInt)},
           kCursor,
           [](db::CallContext& c) {
               const bool current = intOr(c, "P_DATAFORSYSDATE", 0) == 1;
               db::RowSet rows = c.session().fetch(
                   "SELECT E.DATE_EVENT AS DATEOF, T.TEXT AS OPERATION, C.NAME AS CLIENT_NAME,\n"
                   "       E.PURSE_LIST AS INFO\n"
                   "  FROM CARD K\n"
                   "  JOIN CARD_EVENT E ON E.ID_KARTY = K.ID\n"
                   "  LEFT JOIN CLIENT C ON C.ID = K.ID_CLIENT AND C.WHO = K.WHO\n"
                   "  LEFT JOIN CODE_TEXT T ON T.DOMAIN = 'CARD_STATE' AND T.CODE = E.EVENT_CODE\n"
                   " WHERE K.GRAFNUM = :G\n"
                   " ORDER BY E.DATE_EVENT " +
                       std::string(current ? "DESC" : "ASC") + ", E.ID",
                   {{"G", c.in("PGRAF_NUM")}});
               if (current && rows.size() > 1) rows.rows().resize(1);
               c.resultCursor(std::move(rows));
           }});
    // GET_CARD_SERVICE_BALANCE(PGRAF_NUM, PDATEOFSTART, PDATEOFEND) -> cursor ID_SERVICE,
    // SERVICE (the service's name), AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE: the card's
    // transactions whose service date lies in the period, summed by service in service order;
    // returns count with their own (negative) figures. Money is rounded to kopecks.
    r.add({"CARDS_PACK",
           "GET_CARD_SERVICE_BALANCE",
           {in("PGRAF_NUM", kInt), in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate)},
           kCursor,
           [](db::CallContext& c) {
               db::RowSet rows = c.session().fetch(
                   "SELECT T.ID_SERVICE, S.NAME AS SERVICE, SUM(T.AMOUNT) AS AMOUNT,\n"
                   "       SUM(T.AFTER_SUMPRICE + T.DISCONT) AS BEFORE_SUMPRICE,\n"
                   "       SUM(T.DISCONT) AS DISCONT, SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE\n"
                   "  FROM CARD K\n"
                   "  JOIN TRN T ON T.ID_KARTY = K.ID\n"
                   "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                   " WHERE K.GRAFNUM = :G AND T.DATEOF >= :D1 AND T.DATEOF <= :D2\n"
                   " GROUP BY T.ID_SERVICE, S.NAME\n"
                   " ORDER BY T.ID_SERVICE",
                   {{"G", c.in("PGRAF_NUM")},
                    {"D1", c.in("PDATEOFSTART")},
                    {"D2", c.in("PDATEOFEND")}});
               auto& cols = rows.columns();
               for (std::size_t col : {2u, 3u, 4u, 5u}) cols[col].type = db::ColumnType::Float;
               for (db::Row& row : rows.rows())
                   for (std::size_t col : {3u, 4u, 5u})
                       if (!row[col].isNull()) row[col] = core::roundMoney(row[col].toDouble());
               c.resultCursor(std::move(rows));
           }});
    // GET_CARD_WHO(PGRAF_NUM, P_CARD_CLIENT out, P_OWNER_ID_IMP out): the name of the card's
    // client and the client's import id as a number (null when it is not all digits); both
    // null for an unknown card.
    r.add({"CARDS_PACK",
           "GET_CARD_WHO",
           {in("PGRAF_NUM", kInt), out("P_CARD_CLIENT"), out("P_OWNER_ID_IMP", kInt)},
           {},
           [](db::CallContext& c) {
               const db::RowSet rows = c.session().fetch(
                   "SELECT C.NAME, C.IMPORT_ID FROM CARD K\n"
                   "  JOIN CLIENT C ON C.ID = K.ID_CLIENT AND C.WHO = K.WHO\n"
                   " WHERE K.GRAFNUM = :G",
                   {{"G", c.in("PGRAF_NUM")}});
               c.out("P_CARD_CLIENT", rows.size() ? rows.value(0, "NAME") : core::Variant());
               c.out("P_OWNER_ID_IMP",
                     rows.size() ? importIdNumber(rows.value(0, "IMPORT_ID")) : core::Variant());
           }});
}

}  // namespace schema::packages
