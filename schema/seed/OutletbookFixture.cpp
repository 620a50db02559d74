#include "schema/seed/OutletbookFixture.h"

#include "db/Session.h"

#include "core/DateTime.h"

namespace schema {

namespace {

core::DateTime outletbookMoment(int month, int day, int hour = 0, int minute = 0) {
    return core::DateTime::fromDateTime(2024, month, day, hour, minute, 0);
}

}  // namespace

void seedOutletbookFixture(db::Session& s) {
    auto exec = [&](const std::string& sql, const db::Binds& binds = {}) { s.execute(sql, binds); };
    // Firm 970 and its two cards, credited at АЗС №1 for the first time in February 2024.
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DOGOVOR) VALUES "
        "(970, 1, 'Заправщик', 0, 1, 'Д-970')");
    exec(
        "INSERT INTO ACCOUNT (ID_CLIENT, WHO, ID_ACCOUNT, NAME, ID_SERVICE) VALUES (970, 1, 1, "
        "'Основной счёт', 1)");
    exec(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE) VALUES "
        "(970001, 7900970001, 0, 970, 1, 'Водитель 1', 0, 0, :D), "
        "(970002, 7900970002, 0, 970, 1, 'Водитель 2', 0, 0, :D)",
        {{"D", outletbookMoment(2, 1)}});
    // The money purse's operations at terminal 100: top-ups (11) of 1000.00 and 500.00, a debit
    // (24) of 200.00, a second top-up of 300.00 that carried out a postponed one.
    const struct {
        std::int64_t id;
        core::DateTime when;
        int card, operation;
        double amount;
    } moves[] = {{9700001, outletbookMoment(2, 5, 10), 970001, 11, 1000.00},
                 {9700002, outletbookMoment(2, 6, 11), 970002, 11, 500.00},
                 {9700003, outletbookMoment(2, 12, 9, 30), 970001, 24, 200.00},
                 {9700004, outletbookMoment(2, 20, 14), 970001, 11, 300.00}};
    for (const auto& m : moves)
        exec(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, "
            "ID_OPERATION, ID_CURRENCY, ID_SCHEME, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, "
            "AFTER_PRICE, AFTER_SUMPRICE, IS_CONFIRMED) VALUES (:ID, :G, :D, :D, :K, 970, 1, 1, "
            "1, 1, 100, 1, 1, :OP, 1, 1, :A, 1, :A, 0, 1, :A, 1)",
            {{"ID", m.id},
             {"G", "OUTLET-" + std::to_string(m.id)},
             {"D", m.when},
             {"K", m.card},
             {"OP", m.operation},
             {"A", m.amount}});
    exec(
        "INSERT INTO POSTPONED_OP (ID, ID_KARTY, ID_PURSE, AMOUNT, DATE_FROM, DATE_TO, STATE, "
        "ID_TRN, DATE_CREATE) VALUES (9700001, 970001, 1, 300.00, :F, :T, 2, 9700004, :C)",
        {{"F", outletbookMoment(2, 15)},
         {"T", outletbookMoment(2, 29)},
         {"C", outletbookMoment(2, 14, 16)}});
    // АЗС №1's prices: АИ-92 48.50 from 1 December 2023 and 49.90 from 1 February 2024, АИ-95
    // 53.20 from 15 January 2024.
    exec(
        "INSERT INTO POS_PRICE_HISTORY (ID_EMITENT, ID_FILIAL, ID_POS, ID_SERVICE, DATE_FROM, "
        "PRICE) VALUES (1, 1, 1, 2, :A, 48.50), (1, 1, 1, 2, :B, 49.90), (1, 1, 1, 3, :C, 53.20)",
        {{"A", core::DateTime::fromDate(2023, 12, 1)},
         {"B", outletbookMoment(2, 1)},
         {"C", outletbookMoment(1, 15)}});
    // Terminal 100 refuses the cards of issuers 2 "Сосед" and 3 "Дальний".
    exec(
        "INSERT INTO TERMINAL_LOCKED_ISSUER (ID_EMITENT, NUM_TERMINAL, ID_LOCKED_EMITENT) VALUES "
        "(1, 100, 2), (1, 100, 3)");
}

}  // namespace schema
