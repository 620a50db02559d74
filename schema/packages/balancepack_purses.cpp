// BALANCEPACK: a client's card purses and accounts over a period, as "Оборот по счетам и картам"
// and "Пополнения и списания кошельков карт в ОЦ" read them.
//
// A card purse is a card's purse of one service (TRN.ID_CURRENCY, CARD_PURSE.ID_PURSE); its value
// is money (SUMPRICE, AFTER_SUMPRICE) in purse 1 and the service's unit (AMOUNT) in any other.
// Its figures over [PDATEOFSTART, PDATEOFEND] (both ends included), by the rules of
// schema/engine/Balance.h narrowed to the one card:
// - written: the value moved onto the card's purse in the period (ACCOUNT_MOVE with
//   IS_PURSE_CHANGE 1 of the card and the service: MARK -1 onto the card, MARK 1 back, negative);
// - selling: the card purse's own operations in the period (TRN of the card and purse,
//   operations 3 and 24; a return negative);
// - on begin: the same two before the period (written - selling), on end: on begin + written -
//   selling. A purse's scheme (ID_SCHEME) does not split its figures.
// An account (ACCOUNT) keeps the client's value in its service (ACCOUNT.ID_SERVICE); its figures
// are the account's part of that service's balance (schema/engine/Balance.h): opening, closing,
// top-ups (written), the account's sales (selling), compensation.

#include "schema/core/Routines.h"
#include "schema/engine/Balance.h"
#include "schema/packages/Packages.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace schema::packages {
namespace {

struct Period {
    std::int64_t client = 0;
    int who = 0;
    core::DateTime from, to;
};

Period periodOf(db::CallContext& c) {
    for (const char* name : {"PDATEOFSTART", "PDATEOFEND"})
        if (c.in(name).isNull())
            raiseApplicationError(c.session(), 20001, std::string(name) + " is null");
    return {requireInt(c, "PID_CLIENT"), int(requireInt(c, "P_WHO")),
            c.in("PDATEOFSTART").toDateTime(), c.in("PDATEOFEND").toDateTime()};
}

std::vector<db::ParamDef> periodParams() {
    return {in("PID_CLIENT", kFloat), in("P_WHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("P_ONLINE_TRN_TYPE", kFloat)};
}

struct PurseFigures {
    double onBegin = 0, written = 0, selling = 0;
    double onEnd() const { return onBegin + written - selling; }
    bool empty() const { return onBegin == 0 && written == 0 && selling == 0; }
};

PurseFigures purseFigures(db::Session& s, std::int64_t card, std::int64_t purse, const Period& p) {
    const db::Binds b{{"K", card}, {"S", purse}, {"D1", p.from}, {"D2", p.to}};
    const db::RowSet moved = s.fetch(
        "SELECT CASE WHEN M.DATEOF < :D1 THEN 0 ELSE 1 END AS INSIDE,\n"
        "       SUM(CASE WHEN M.MARK = -1 THEN 1 ELSE -1 END *\n"
        "           CASE WHEN M.ID_SERVICE = 1 THEN M.SUMPRICE ELSE M.AMOUNT END) AS VAL\n"
        "  FROM ACCOUNT_MOVE M\n"
        " WHERE M.ID_KARTY = :K AND M.ID_SERVICE = :S AND M.IS_PURSE_CHANGE = 1\n"
        "   AND M.MARK IN (-1, 1) AND M.DATEOF <= :D2\n"
        " GROUP BY CASE WHEN M.DATEOF < :D1 THEN 0 ELSE 1 END",
        b);
    const db::RowSet sold = s.fetch(
        "SELECT CASE WHEN T.DATEOF < :D1 THEN 0 ELSE 1 END AS INSIDE,\n"
        "       SUM(CASE WHEN T.ID_CURRENCY = 1 THEN T.AFTER_SUMPRICE ELSE T.AMOUNT END) AS VAL\n"
        "  FROM TRN T\n"
        " WHERE T.ID_KARTY = :K AND T.ID_CURRENCY = :S AND T.ID_OPERATION IN (3, 24)\n"
        "   AND T.DATEOF <= :D2\n"
        " GROUP BY CASE WHEN T.DATEOF < :D1 THEN 0 ELSE 1 END",
        b);
    PurseFigures f;
    for (std::size_t i = 0; i < moved.size(); ++i) {
        const double v = moved.value(i, "VAL").isNull() ? 0 : moved.value(i, "VAL").toDouble();
        (moved.value(i, "INSIDE").toInt64() == 1 ? f.written : f.onBegin) += v;
    }
    for (std::size_t i = 0; i < sold.size(); ++i) {
        const double v = sold.value(i, "VAL").isNull() ? 0 : sold.value(i, "VAL").toDouble();
        if (sold.value(i, "INSIDE").toInt64() == 1)
            f.selling += v;
        else
            f.onBegin -= v;
    }
    return f;
}

void clientPurseTrn(db::CallContext& c) {
    db::Session& s = c.session();
    const Period p = periodOf(c);
    const db::Binds b{{"C", p.client}, {"W", p.who}, {"D1", p.from}, {"D2", p.to}};
    const db::RowSet trn = s.fetch(
        "SELECT T.ID_KARTY, T.ID_CURRENCY AS ID_PURSE, T.ID_OPERATION, T.ID_SERVICE,\n"
        "       S.NAME AS SERVICE_NAME, PS.NAME AS PURSE_NAME, T.ID_SCHEME,\n"
        "       CAST(K.GRAFNUM AS VARCHAR(20)) AS CARD_NUM, T.DATEOF AS DATE_OF,\n"
        "       O.SHORT_NAME AS OPERATION, CAST(T.AFTER_PRICE AS FLOAT) AS PRICE,\n"
        "       CAST(T.AFTER_SUMPRICE AS FLOAT) AS SUMPRICE,\n"
        "       CAST(T.BEFORE_SUMPRICE AS FLOAT) AS BEFORE_SUMPRICE,\n"
        "       CAST(T.AMOUNT AS FLOAT) AS AMOUNT, P.NAME AS POS_FULL_NAME, ST.TEXT AS STATE,\n"
        "       K.OWNER AS HOLDER,\n"
        "       CASE WHEN T.IS_ONLINE = 1 AND T.IS_CONFIRMED = 0 THEN 1 ELSE 0 END AS SEL\n"
        "  FROM TRN T\n"
        "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
        "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
        "  JOIN SERVICE PS ON PS.ID = T.ID_CURRENCY\n"
        "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
        "  LEFT JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL\n"
        "                 AND P.ID_POS = T.ID_POS\n"
        "  LEFT JOIN CODE_TEXT ST ON ST.DOMAIN = 'CARD_STATE' AND ST.CODE = K.ID_SOSTOYANYA\n"
        " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF BETWEEN :D1 AND :D2" +
            onlineTrnFilter(c),
        b);
    // The purses of the client's cards without a transaction in the period.
    const db::RowSet purses = s.fetch(
        "SELECT K.ID AS ID_KARTY, CP.ID_PURSE, CP.ID_SCHEME, PS.NAME AS PURSE_NAME,\n"
        "       CAST(K.GRAFNUM AS VARCHAR(20)) AS CARD_NUM, ST.TEXT AS STATE, K.OWNER AS HOLDER\n"
        "  FROM CARD K\n"
        "  JOIN CARD_PURSE CP ON CP.ID_KARTY = K.ID\n"
        "  JOIN SERVICE PS ON PS.ID = CP.ID_PURSE\n"
        "  LEFT JOIN CODE_TEXT ST ON ST.DOMAIN = 'CARD_STATE' AND ST.CODE = K.ID_SOSTOYANYA\n"
        " WHERE K.ID_CLIENT = :C AND K.WHO = :W\n"
        "   AND NOT EXISTS (SELECT 1 FROM TRN T WHERE T.ID_KARTY = K.ID\n"
        "                      AND T.ID_CURRENCY = CP.ID_PURSE AND T.ID_SCHEME = CP.ID_SCHEME\n"
        "                      AND T.DATEOF BETWEEN :D1 AND :D2)",
        b);
    db::RowSet out({{"id_purse", db::ColumnType::Integer},
                    {"id_operation", db::ColumnType::Integer},
                    {"id_service", db::ColumnType::Integer},
                    {"service_name", db::ColumnType::Text, 40},
                    {"purse_name", db::ColumnType::Text, 50},
                    {"id_scheme", db::ColumnType::Integer},
                    {"card_num", db::ColumnType::Text, 20},
                    {"date_of", db::ColumnType::DateTime},
                    {"operation", db::ColumnType::Text, 50},
                    {"price", db::ColumnType::Float},
                    {"sumprice", db::ColumnType::Float},
                    {"before_sumprice", db::ColumnType::Float},
                    {"amount", db::ColumnType::Float},
                    {"pos_full_name", db::ColumnType::Text, 200},
                    {"state", db::ColumnType::Text, 20},
                    {"holder", db::ColumnType::Text, 40},
                    {"amount_on_begin", db::ColumnType::Float},
                    {"amount_on_end", db::ColumnType::Float},
                    {"amount_written", db::ColumnType::Float},
                    {"amount_selling", db::ColumnType::Float},
                    {"sel", db::ColumnType::Integer}});
    std::map<std::pair<std::int64_t, std::int64_t>, PurseFigures> figures;
    auto figuresOf = [&](std::int64_t card, std::int64_t purse) -> const PurseFigures& {
        auto [it, added] = figures.try_emplace({card, purse});
        if (added) it->second = purseFigures(s, card, purse, p);
        return it->second;
    };
    using V = core::Variant;
    for (std::size_t i = 0; i < trn.size(); ++i) {
        const PurseFigures& f =
            figuresOf(trn.value(i, "ID_KARTY").toInt64(), trn.value(i, "ID_PURSE").toInt64());
        std::vector<V> row;
        for (const char* name :
             {"ID_PURSE", "ID_OPERATION", "ID_SERVICE", "SERVICE_NAME", "PURSE_NAME", "ID_SCHEME",
              "CARD_NUM", "DATE_OF", "OPERATION", "PRICE", "SUMPRICE", "BEFORE_SUMPRICE", "AMOUNT",
              "POS_FULL_NAME", "STATE", "HOLDER"})
            row.push_back(std::string_view(name) == "DATE_OF" ? V(trn.value(i, name).toDateTime())
                                                              : trn.value(i, name));
        for (double v : {f.onBegin, f.onEnd(), f.written, f.selling}) row.emplace_back(v);
        row.push_back(trn.value(i, "SEL"));
        out.append(std::move(row));
    }
    // A purse without a transaction but with a figure: one row on the zero date (30.12.1899)
    // with no transaction in it, so that its figures are shown.
    const core::DateTime zero(0.0);
    for (std::size_t i = 0; i < purses.size(); ++i) {
        const PurseFigures& f =
            figuresOf(purses.value(i, "ID_KARTY").toInt64(), purses.value(i, "ID_PURSE").toInt64());
        if (f.empty()) continue;
        out.append({purses.value(i, "ID_PURSE"),
                    V(),
                    V(),
                    V(),
                    purses.value(i, "PURSE_NAME"),
                    purses.value(i, "ID_SCHEME"),
                    purses.value(i, "CARD_NUM"),
                    V(zero),
                    V(),
                    V(),
                    V(0.0),
                    V(0.0),
                    V(0.0),
                    V(),
                    purses.value(i, "STATE"),
                    purses.value(i, "HOLDER"),
                    V(f.onBegin),
                    V(f.onEnd()),
                    V(f.written),
                    V(f.selling),
                    V(std::int64_t(0))});
    }
    // By card, purse, scheme and date.
    const int card = out.columnIndex("card_num"), purse = out.columnIndex("id_purse"),
              scheme = out.columnIndex("id_scheme"), date = out.columnIndex("date_of");
    auto key = [&](const db::Row& r) {
        return std::make_tuple(r[std::size_t(card)].toString(), r[std::size_t(purse)].toInt64(),
                               r[std::size_t(scheme)].toInt64(),
                               r[std::size_t(date)].toDateTime().serial());
    };
    std::stable_sort(out.rows().begin(), out.rows().end(),
                     [&](const db::Row& a, const db::Row& b) { return key(a) < key(b); });
    c.resultCursor(std::move(out));
}

void clientAccounts(db::CallContext& c) {
    db::Session& s = c.session();
    const Period p = periodOf(c);
    const db::RowSet accounts = s.fetch(
        "SELECT ID_ACCOUNT, NAME, ID_SERVICE FROM ACCOUNT WHERE ID_CLIENT = :C AND WHO = :W\n"
        " ORDER BY ID_ACCOUNT",
        {{"C", p.client}, {"W", p.who}});
    db::RowSet out({{"id_account", db::ColumnType::Integer},
                    {"account_name", db::ColumnType::Text, 50},
                    {"card_num", db::ColumnType::Text, 15},
                    {"date_of", db::ColumnType::DateTime},
                    {"Operation", db::ColumnType::Text, 20},
                    {"sumprice", db::ColumnType::Float},
                    {"realized", db::ColumnType::Text, 5},
                    {"amount_on_begin", db::ColumnType::Float},
                    {"amount_on_end", db::ColumnType::Float},
                    {"amount_compensation", db::ColumnType::Float},
                    {"amount_written", db::ColumnType::Float},
                    {"amount_selling", db::ColumnType::Float},
                    {"sel", db::ColumnType::Integer}});
    using V = core::Variant;
    for (std::size_t a = 0; a < accounts.size(); ++a) {
        const std::int64_t account = accounts.value(a, "ID_ACCOUNT").toInt64();
        const engine::ClientBalance b = engine::clientBalance(
            s, p.client, p.who, accounts.value(a, "ID_SERVICE").toInt64(), p.from, p.to);
        const std::vector<V> figures = {V(b.accountOpening), V(b.accountClosing()),
                                        V(b.compensation), V(b.topUps), V(b.accountSales)};
        const db::RowSet moves = s.fetch(
            "SELECT CAST(K.GRAFNUM AS VARCHAR(15)) AS CARD_NUM, M.DATEOF,\n"
            "       COALESCE(O.SHORT_NAME, CASE WHEN M.IS_PURSE_CHANGE = 1 AND M.MARK = -1\n"
            "                                   THEN 'На карту'\n"
            "                                   WHEN M.IS_PURSE_CHANGE = 1 THEN 'С карты'\n"
            "                                   WHEN M.MARK = 1 THEN 'Пополнение'\n"
            "                                   WHEN M.MARK = -1 THEN 'Списание'\n"
            "                                   ELSE 'Компенсация' END) AS OPERATION,\n"
            "       CAST(CASE WHEN M.MARK = -1 THEN -1 ELSE 1 END *\n"
            "            CASE WHEN M.ID_SERVICE = 1 THEN M.SUMPRICE ELSE M.AMOUNT END\n"
            "            AS FLOAT) AS SUMPRICE,\n"
            "       CASE WHEN M.IS_POSTPONED = 1 THEN 'Нет' ELSE 'Да' END AS REALIZED\n"
            "  FROM ACCOUNT_MOVE M\n"
            "  LEFT JOIN CARD K ON K.ID = M.ID_KARTY\n"
            "  LEFT JOIN OPERATION O ON O.ID = M.ID_OPERATION\n"
            " WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.ID_ACCOUNT = :A AND M.MARK <> -2\n"
            "   AND M.DATEOF BETWEEN :D1 AND :D2\n"
            " ORDER BY M.DATEOF, M.ID",
            {{"C", p.client}, {"W", p.who}, {"A", account}, {"D1", p.from}, {"D2", p.to}});
        auto add = [&](V card, V date, V operation, V sum, V realized) {
            std::vector<V> row = {V(account), accounts.value(a, "NAME"), card, date, operation, sum,
                                  realized};
            row.insert(row.end(), figures.begin(), figures.end());
            row.emplace_back(std::int64_t(0));
            out.append(std::move(row));
        };
        if (moves.size() == 0) add(V(), V(), V(), V(), V());
        for (std::size_t i = 0; i < moves.size(); ++i)
            add(moves.value(i, "CARD_NUM"), V(moves.value(i, "DATEOF").toDateTime()),
                moves.value(i, "OPERATION"), moves.value(i, "SUMPRICE"),
                moves.value(i, "REALIZED"));
    }
    c.resultCursor(std::move(out));
}

void replenishmentCard(db::CallContext& c) {
    for (const char* name : {"P_DATE_OF_START", "P_DATE_OF_END"})
        if (c.in(name).isNull())
            raiseApplicationError(c.session(), 20001, std::string(name) + " is null");
    const db::Binds b{{"C", requireInt(c, "P_ID_CLIENT")},
                      {"W", requireInt(c, "P_WHO")},
                      {"D1", c.in("P_DATE_OF_START")},
                      {"D2", c.in("P_DATE_OF_END")}};
    const char* head =
        "SELECT K.GRAFNUM AS CARD_GRAPH_NUM, K.ID AS CARD_ID, K.OWNER AS CARD_HOLDER,\n"
        "       S.ID AS PURSE_ID, SC.NAME AS SCHEMA_NAME, S.NAME AS SERVICE_NAME,\n"
        "       S.MEASUREMENT AS SERVICE_UNIT, ";
    db::RowSet rows = c.session().fetch(
        std::string(head) +
            "CAST(CASE WHEN O.SIGN <> 0 THEN O.SIGN\n"
            "                WHEN T.AMOUNT < 0 THEN -1 ELSE 1 END AS FLOAT) AS MARK,\n"
            "       O.SHORT_NAME AS OPERATION_NAME, T.DATEOF,\n"
            "       CAST(CASE WHEN O.SIGN = 0 THEN T.AMOUNT ELSE O.SIGN * T.AMOUNT END AS FLOAT)\n"
            "           AS AMOUNT,\n"
            "       CAST(T.AFTER_PRICE AS FLOAT) AS PRICE,\n"
            "       CAST(CASE WHEN O.SIGN = 0 THEN T.AFTER_SUMPRICE\n"
            "                 ELSE O.SIGN * T.AFTER_SUMPRICE END AS FLOAT) AS SUMPRICE\n"
            "  FROM TRN T\n"
            "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
            "  JOIN SERVICE S ON S.ID = T.ID_CURRENCY\n"
            "  JOIN OPERATION O ON O.ID = T.ID_OPERATION AND O.IS_PURSE = 1\n"
            "  LEFT JOIN SCHEME SC ON SC.ID = T.ID_SCHEME\n"
            " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF BETWEEN :D1 AND :D2\n"
            "UNION ALL\n" +
            head +
            "CAST(CASE WHEN M.MARK = -1 THEN 1 ELSE -1 END AS FLOAT) AS MARK,\n"
            "       CASE WHEN M.MARK = -1 THEN 'Перевод на карту' ELSE 'Перевод на счёт' END\n"
            "           AS OPERATION_NAME, M.DATEOF,\n"
            "       CAST(CASE WHEN M.MARK = -1 THEN M.AMOUNT ELSE -M.AMOUNT END AS FLOAT) AS "
            "AMOUNT,\n"
            "       CAST(M.PRICE AS FLOAT) AS PRICE,\n"
            "       CAST(CASE WHEN M.MARK = -1 THEN M.SUMPRICE ELSE -M.SUMPRICE END AS FLOAT)\n"
            "           AS SUMPRICE\n"
            "  FROM ACCOUNT_MOVE M\n"
            "  JOIN CARD K ON K.ID = M.ID_KARTY\n"
            "  JOIN SERVICE S ON S.ID = M.ID_SERVICE\n"
            "  LEFT JOIN SCHEME SC ON SC.ID = (SELECT MIN(CP.ID_SCHEME) FROM CARD_PURSE CP\n"
            "                                   WHERE CP.ID_KARTY = K.ID AND CP.ID_PURSE = S.ID)\n"
            " WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.IS_PURSE_CHANGE = 1 AND M.MARK IN (-1, "
            "1)\n"
            "   AND M.DATEOF BETWEEN :D1 AND :D2\n"
            " ORDER BY 1, 4, 10",
        b);
    const int date = rows.columnIndex("DATEOF");
    for (db::Row& row : rows.rows())
        if (!row[std::size_t(date)].isNull())
            row[std::size_t(date)] = core::Variant(row[std::size_t(date)].toDateTime());
    c.resultCursor(std::move(rows));
}

}  // namespace

void registerBalancePackPurses(db::RoutineRegistry& r) {
    const std::string P = "BALANCEPACK";
    // GET_CLIENT_PURSE_TRN(PID_CLIENT, P_WHO, PDATEOFSTART, PDATEOFEND, P_ONLINE_TRN_TYPE) ->
    // cursor: the client's card transactions of the period, by card number, purse, scheme and
    // date: id_purse, id_operation, id_service, service_name, purse_name, id_scheme, card_num
    // (the printed number), date_of, operation (its short name), price and sumprice (after the
    // discount), before_sumprice, amount, pos_full_name, state (the card's state), holder, the
    // card purse's figures (the file's head) amount_on_begin, amount_on_end, amount_written and
    // amount_selling, sel (1 an online transaction not confirmed yet). A purse of the client's
    // cards (CARD_PURSE, by scheme) without a transaction in the period but with a figure comes
    // as one row dated 30.12.1899 (the zero date) with its figures and nothing else.
    // P_ONLINE_TRN_TYPE: -1 or 0 every transaction, 1 the confirmed ones, 2 only the online ones
    // not confirmed.
    r.add({P, "GET_CLIENT_PURSE_TRN", periodParams(), kCursor, clientPurseTrn});
    // GET_CLIENT_ACCOUNTS(PID_CLIENT, P_WHO, PDATEOFSTART, PDATEOFEND, P_ONLINE_TRN_TYPE) ->
    // cursor: per account of the client (by id) its movements of the period by date (ACCOUNT_MOVE,
    // the informational MARK -2 lines left out): id_account, account_name, card_num (the card a
    // move onto or back from the cards names), date_of, Operation (the operation's short name, or
    // the kind of move), sumprice (signed: a write-off and a move onto the cards negative),
    // realized ("Нет" a postponed top-up, else "Да"), the account's figures (the file's head)
    // amount_on_begin, amount_on_end, amount_compensation, amount_written (top-ups) and
    // amount_selling (the account's sales), sel 0. An account without a movement comes as one
    // row with its figures and no movement. P_ONLINE_TRN_TYPE is not read: account movements
    // are never online.
    r.add({P, "GET_CLIENT_ACCOUNTS", periodParams(), kCursor, clientAccounts});
    // GET_REPLENISHMENT_CARD(P_ID_CLIENT, P_WHO, P_DATE_OF_START, P_DATE_OF_END) -> cursor: what
    // went onto and off the client's card purses in the period, by printed number, purse and
    // date: the purse operations of its cards (TRN of the operations OPERATION.IS_PURSE 1: 11 a
    // top-up, 24 a write-off, 25 a transfer by the sign of its quantity) and the moves between
    // the account and a card (ACCOUNT_MOVE IS_PURSE_CHANGE 1 with the card: onto it a top-up,
    // back a write-off). CARD_GRAPH_NUM, CARD_ID, CARD_HOLDER, PURSE_ID, SCHEMA_NAME (the
    // transaction's scheme, for a move the card purse's), SERVICE_NAME and SERVICE_UNIT (the
    // purse's service), MARK (1 a top-up, -1 a write-off), OPERATION_NAME, DATEOF, AMOUNT (the
    // quantity), PRICE and SUMPRICE (the money), AMOUNT and SUMPRICE signed by MARK.
    r.add({P,
           "GET_REPLENISHMENT_CARD",
           {in("P_ID_CLIENT", kFloat), in("P_WHO", kFloat), in("P_DATE_OF_START", kDate),
            in("P_DATE_OF_END", kDate)},
           kCursor,
           replenishmentCard});
}

}  // namespace schema::packages
