// The client reports' act and fixed-price routines (BALANCEPACK): the act of selling's lines and
// the sales at fixed prices. What each returns is written beside it.

#include "schema/core/Routines.h"
#include "schema/packages/ClientbookCalls.h"
#include "schema/packages/Packages.h"

#include "db/RowSet.h"

#include "core/Rounding.h"

#include <algorithm>
#include <cstdio>

namespace schema::packages {
namespace {

// Puts the act's lines in their order, by card (its printed number), service, point of sale
// (its full name, none first), time and transaction, then drops the two keys the statement adds
// after its own columns (CARD_KEY, TRN_ID). The lines are sorted here rather than by the
// statement: a client's few hundred lines sort faster than the server's sorter copies its wide
// rows, and a text orders by its bytes and a missing name first on either server.
void sortLines(db::RowSet& rows) {
    auto at = [&rows](const char* name) { return std::size_t(rows.columnIndex(name)); };
    const std::size_t cCard = at("CARD_KEY"), cService = at("SERVICE_ID"),
                      cPos = at("POS_FULL_NAME"), cDate = at("DATE_OF"), cId = at("TRN_ID");
    auto number = [](const core::Variant& v) { return v.isNull() ? 0 : v.toInt64(); };
    auto text = [](const core::Variant& v) -> const std::string* { return v.get<std::string>(); };
    auto date = [](const core::Variant& v) {
        return v.isNull() ? core::DateTime() : v.toDateTime();
    };
    std::sort(rows.rows().begin(), rows.rows().end(), [&](const db::Row& a, const db::Row& b) {
        if (const std::int64_t x = number(a[cCard]), y = number(b[cCard]); x != y) return x < y;
        if (const std::int64_t x = number(a[cService]), y = number(b[cService]); x != y)
            return x < y;
        const std::string *p = text(a[cPos]), *q = text(b[cPos]);
        if (!p != !q) return !p;
        if (p && q)
            if (const int order = p->compare(*q); order != 0) return order < 0;
        if (const core::DateTime x = date(a[cDate]), y = date(b[cDate]); x != y) return x < y;
        return number(a[cId]) < number(b[cId]);
    });
    const std::size_t width = std::min(cCard, cId);
    for (db::Row& line : rows.rows()) line.resize(width);
    rows.columns().resize(width);
}

// CERTIFICATE_ACT_OF_SELLING(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND,
// P_ONLYCURRENTCLIENTCARDS, IS_ROUND, P_CALC_DISC_DIFF_TARIF) -> the client's sales (TRN) dated
// within the period, a line per sale, by card, service, point of sale and time:
// - POS_EMITENT (the name of the point of sale's issuer), POS_ID (its number as text),
//   POS_FULL_NAME ("name, address", the name alone without an address), POS_PRICE (the price
//   at the point of sale: TERMINAL_PRICE, else BEFORE_PRICE, else AFTER_PRICE);
// - DATE_OF, CARD_GR_NUMBER (the printed number), CARD_HOLDER (the card's holder, OWNER),
//   ODOMETR (the odometer reading, null when not read);
// - SERVICE_ID, SERVICE_NAME (NAME), SNAME (the service's accounting name), SERVICE_UNIT
//   (MEASUREMENT);
// - AMOUNT, AFTER_PRICE (the client's price), AFTER_SUMPRICE (the sum paid), VAT (the sale's
//   rate, else the service's; 0 without either);
// - AMOUNT_VALT_SAVED, the VAT the sum contains: rate × sum / (100 + rate) to the kopeck;
//   AMOUNT_VAT_WITHOUT_VAT the sum less that VAT;
// - DISCOUNT (the sale's DISCONT; with P_CALC_DISC_DIFF_TARIF 1 the point of sale's price less
//   the client's, times the quantity, to the kopeck) and DISCOUNT_VAT, the VAT the discount
//   contains, as for the sum.
// IS_ROUND 1 works the VATs out on the sum and the discount rounded away from zero to whole
// units (10.20 is 11, -10.20 is -11; the figures themselves are left as they are); 0 on them as
// they stand. P_ONLYCURRENTCLIENTCARDS 1 keeps the sales of the cards the client holds now (the
// card still the client's and not withdrawn); 0 every sale of the client, whichever card.
// Nothing for a client without sales in the period.
void certificateActOfSelling(db::CallContext& c) {
    db::Binds b = clientPeriodBinds(c);
    std::string sql =
        "SELECT I.NAME AS POS_EMITENT, CAST(T.ID_POS AS VARCHAR(20)) AS POS_ID,\n"
        "       CASE WHEN P.ADDRESS IS NULL OR P.ADDRESS = '' THEN P.NAME\n"
        "            ELSE P.NAME || ', ' || P.ADDRESS END AS POS_FULL_NAME,\n"
        "       CAST(COALESCE(T.TERMINAL_PRICE, T.BEFORE_PRICE, T.AFTER_PRICE) AS FLOAT)"
        " AS POS_PRICE,\n"
        "       T.DATEOF AS DATE_OF, CAST(K.GRAFNUM AS VARCHAR(20)) AS CARD_GR_NUMBER,\n"
        "       K.OWNER AS CARD_HOLDER, T.ODOMETER AS ODOMETR,\n"
        "       T.ID_SERVICE AS SERVICE_ID, S.NAME AS SERVICE_NAME, S.SNAME,\n"
        "       S.MEASUREMENT AS SERVICE_UNIT, CAST(T.AMOUNT AS FLOAT) AS AMOUNT,\n"
        "       CAST(T.AFTER_PRICE AS FLOAT) AS AFTER_PRICE,\n"
        "       CAST(T.AFTER_SUMPRICE AS FLOAT) AS AFTER_SUMPRICE,\n"
        "       CAST(COALESCE(T.NDS, S.NDS, 0) AS FLOAT) AS VAT, CAST(T.DISCONT AS FLOAT)"
        " AS DISCOUNT,\n"
        "       K.GRAFNUM AS CARD_KEY, T.ID AS TRN_ID\n"
        "  FROM TRN T\n"
        "  JOIN CARD K ON K.ID = T.ID_KARTY\n"
        "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
        "  LEFT JOIN ISSUER I ON I.ID = T.ID_EMITENT\n"
        "  LEFT JOIN POS P ON P.ID_EMITENT = T.ID_EMITENT AND P.ID_FILIAL = T.ID_FILIAL\n"
        "        AND P.ID_POS = T.ID_POS\n"
        " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF >= :S AND T.DATEOF <= :E\n";
    if (intOr(c, "P_ONLYCURRENTCLIENTCARDS", 1) == 1)
        sql += "   AND K.ID_CLIENT = T.ID_CLIENT AND K.WHO = T.WHO AND K.DATE_WITHDRAW IS NULL\n";
    db::RowSet rows = c.session().fetch(sql, b);
    sortLines(rows);
    const bool round = intOr(c, "IS_ROUND", 0) == 1;
    const bool tariffDifference = intOr(c, "P_CALC_DISC_DIFF_TARIF", 0) == 1;
    auto vatIn = [round](double value, double rate) {
        const double base = round ? core::RoundAwayFromZero(value) : value;
        return core::roundHalfAwayFromZero(rate * base / (100 + rate), 2);
    };
    auto number = [](const core::Variant& v) { return v.isNull() ? 0.0 : v.toDouble(); };
    auto at = [&rows](const char* name) { return std::size_t(rows.columnIndex(name)); };
    const std::size_t cPosPrice = at("POS_PRICE"), cAmount = at("AMOUNT"),
                      cPrice = at("AFTER_PRICE"), cSum = at("AFTER_SUMPRICE"), cRate = at("VAT"),
                      cDiscount = at("DISCOUNT");
    // Each line is the statement's row made longer: its columns up to VAT as they stand, the
    // sum's VAT in the place of the statement's last (DISCOUNT), then the sum less that VAT, the
    // discount and the discount's VAT.
    for (db::Row& line : rows.rows()) {
        const double rate = number(line[cRate]);
        const double sum = number(line[cSum]);
        const double discount =
            tariffDifference
                ? core::roundHalfAwayFromZero(
                      (number(line[cPosPrice]) - number(line[cPrice])) * number(line[cAmount]), 2)
                : number(line[cDiscount]);
        const double vat = vatIn(sum, rate);
        line[cDiscount] = core::Variant(vat);
        line.insert(line.end(), {core::Variant(core::roundHalfAwayFromZero(sum - vat, 2)),
                                 core::Variant(discount), core::Variant(vatIn(discount, rate))});
    }
    rows.columns() = {{"POS_EMITENT"},
                      {"POS_ID"},
                      {"POS_FULL_NAME"},
                      {"POS_PRICE"},
                      {"DATE_OF"},
                      {"CARD_GR_NUMBER"},
                      {"CARD_HOLDER"},
                      {"ODOMETR"},
                      {"SERVICE_ID"},
                      {"SERVICE_NAME"},
                      {"SNAME"},
                      {"SERVICE_UNIT"},
                      {"AMOUNT"},
                      {"AFTER_PRICE"},
                      {"AFTER_SUMPRICE"},
                      {"VAT"},
                      {"AMOUNT_VALT_SAVED"},
                      {"AMOUNT_VAT_WITHOUT_VAT"},
                      {"DISCOUNT"},
                      {"DISCOUNT_VAT"}};
    c.resultCursor(std::move(rows));
}

// GET_TRANSACTION_FIX_PRICE(PID_CLIENT, PWHO, P_NEED_SRV_LIST, PDATEOFSTART, PDATEOFEND, out
// P_FP_TRN_CURSOR): the client's sales at a fixed price (TRN.IS_FIXED_PRICE 1) dated within the
// period, of the services of the session list REP_AMOUNT_FP when P_NEED_SRV_LIST is 1 (every
// service otherwise), by service, fixed price, time: SERVICE_ID, SERVICE_NAME,
// SERVICE_MEASUREMENT, TRN_PRICE_ID (the fixed-price entry the sale names, LINK_GUID; without one
// the price itself as text, "52.0000", whichever server), TRN_PRICE (the client's price,
// AFTER_PRICE), FP_CREATE_DATE (the entry's DATE_RECORD, null without one), TRN_DATE, OPERATION_NUM
// (the transaction's id), OPERATION_NAME (its operation's long name), TRN_AMOUNT, TRN_SUMM
// (AFTER_SUMPRICE), TERMINAL_PRICE and TERMINAL_SUMPRICE (the point of sale's: TERMINAL_PRICE,
// else PRICETO, else BEFORE_PRICE; TERMINAL_SUM, else that price times the quantity).
void transactionFixPrice(db::CallContext& c) {
    db::Binds b = clientPeriodBinds(c);
    b.push_back({"SID", currentSessionId(c.session())});
    std::string sql =
        "SELECT T.ID_SERVICE AS SERVICE_ID, S.NAME AS SERVICE_NAME,\n"
        "       S.MEASUREMENT AS SERVICE_MEASUREMENT,\n"
        "       F.LINK_GUID AS TRN_PRICE_ID,\n"
        "       CAST(T.AFTER_PRICE AS FLOAT) AS TRN_PRICE, F.DATE_RECORD AS FP_CREATE_DATE,\n"
        "       T.DATEOF AS TRN_DATE, T.ID AS OPERATION_NUM, O.LONG_NAME AS OPERATION_NAME,\n"
        "       CAST(T.AMOUNT AS FLOAT) AS TRN_AMOUNT, CAST(T.AFTER_SUMPRICE AS FLOAT) AS "
        "TRN_SUMM,\n"
        "       CAST(COALESCE(T.TERMINAL_PRICE, T.PRICETO, T.BEFORE_PRICE) AS FLOAT)"
        " AS TERMINAL_PRICE,\n"
        "       CAST(COALESCE(T.TERMINAL_SUM, ROUND(COALESCE(T.TERMINAL_PRICE, T.PRICETO,"
        " T.BEFORE_PRICE) * T.AMOUNT, 2)) AS FLOAT) AS TERMINAL_SUMPRICE\n"
        "  FROM TRN T\n"
        "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
        "  LEFT JOIN OPERATION O ON O.ID = T.ID_OPERATION\n"
        "  LEFT JOIN FIXED_PRICE_ENTRY F ON F.ID = T.ID_FIXED_PRICE\n"
        " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF >= :S AND T.DATEOF <= :E\n"
        "   AND T.IS_FIXED_PRICE = 1\n";
    if (intOr(c, "P_NEED_SRV_LIST", 0) == 1)
        sql +=
            "   AND EXISTS (SELECT 1 FROM X$TEMP_ID L WHERE L.SESSION_ID = :SID AND L.TYPE_ID = "
            "'REP_AMOUNT_FP' AND L.ID = T.ID_SERVICE)\n";
    sql += " ORDER BY T.ID_SERVICE, F.LINK_GUID, T.AFTER_PRICE, T.DATEOF, T.ID";
    db::RowSet rows = c.session().fetch(sql, b);
    db::RowSet out(rows.columns());
    const int id = rows.columnIndex("TRN_PRICE_ID"), price = rows.columnIndex("TRN_PRICE");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        db::Row line = rows.row(r);
        if (line[std::size_t(id)].isNull()) {
            char text[40];
            std::snprintf(
                text, sizeof text, "%.4f",
                line[std::size_t(price)].isNull() ? 0.0 : line[std::size_t(price)].toDouble());
            line[std::size_t(id)] = core::Variant(std::string(text));
        }
        out.append(std::move(line));
    }
    c.outCursor("P_FP_TRN_CURSOR", std::move(out));
}

}  // namespace

void registerClientbookActRoutines(db::RoutineRegistry& r) {
    std::vector<db::ParamDef> fixPrice = {
        in("PID_CLIENT", kFloat),  in("PWHO", kFloat),      in("P_NEED_SRV_LIST", kFloat),
        in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate), out("P_FP_TRN_CURSOR", kCursor)};
    r.add({"BALANCEPACK", "GET_TRANSACTION_FIX_PRICE", fixPrice, {}, transactionFixPrice});
    std::vector<db::ParamDef> act = clientPeriodParams();
    for (const char* flag : {"P_ONLYCURRENTCLIENTCARDS", "IS_ROUND", "P_CALC_DISC_DIFF_TARIF"})
        act.push_back(in(flag, kFloat));
    r.add({"BALANCEPACK", "CERTIFICATE_ACT_OF_SELLING", act, kCursor, certificateActOfSelling});
}

}  // namespace schema::packages
