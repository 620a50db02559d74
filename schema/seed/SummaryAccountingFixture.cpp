// The accounting reports' part of the general reports' fixture (SummaryFixture.md, "Firm 921"
// and "Firm 922"): a firm with a fixed-price sale and balances in eleven services, and a firm
// with an overdraft whose online sale is not confirmed yet.
#include "schema/seed/SummaryFixture.h"

#include "db/Session.h"

#include "core/DateTime.h"
#include "core/Variant.h"

#include <string>

namespace schema {

// Adds the firms 921, 922, 931 and 951 to 957 and person 959, each with its own id range so that
// totals of one client never mix with another's. It relies on rows of the base seed, such as
// services, schemes and compensation tariff 1, and leaves the commit to the caller. Amounts and
// dates are tied to the figures in SummaryFixture.md; a changed literal here needs the same change
// there.
void seedSummaryAccountingFixture(db::Session& s) {
    // Full hours of 2024 only; the debtors further down need 2023 as well and use their own
    // helper.
    auto at = [](int month, int day, int hour) {
        return core::DateTime::fromDateTime(2024, month, day, hour, 0, 0, 0);
    };
    s.execute(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, INN, OKPO, DOGOVOR, E_MAIL) "
        "VALUES (921, 1, 'Эпсилон', 0, 1, '7701000921', '92192192', 'Э-921', "
        "'client921@example.org')");
    // The account moves below name ID_ACCOUNT 1, so this row has to exist for them to belong to an
    // account.
    s.execute(
        "INSERT INTO ACCOUNT (ID_CLIENT, WHO, ID_ACCOUNT, NAME, ID_SERVICE) VALUES (921, 1, 1, "
        "'Основной счёт', 1)");
    s.execute(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "DATE_ISSUE) VALUES (900021, 7900900021, 0, 921, 1, 'Держатель', 1, :D)",
        {{"D", at(1, 10, 12)}});
    s.execute(
        "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, LIMIT_NAME) VALUES (900021, 1, 1, "
        "'Деньги')");
    // A top-up of 100 units times the service's id in each of the services 1 to 11.
    for (int service = 1; service <= 11; ++service)
        s.execute(
            "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
            "AMOUNT, SUMPRICE, IS_POSTPONED, IS_PURSE_CHANGE) VALUES (:ID, :D, 921, 1, 1, :S, 1, "
            ":A, :P, 0, 0)",
            {{"ID", 9002100 + service},
             {"D", at(3, 1, 10)},
             {"S", service},
             {"A", 100.0 * service},
             {"P", service == 1 ? 100.0 : 0.0}});
    // The money top-up came by bank transfer 17 of the 29th of February; the firm's KPP.
    s.execute(
        "INSERT INTO PAYMENT (ID, NUM, DATE_PAYMENT, ID_CLIENT, WHO, SUMPRICE, PAYMENT_TYPE, "
        "DATE_CASH) VALUES (9002101, '17', :P, 921, 1, 100, 0, :D)",
        {{"P", at(2, 29, 9)}, {"D", at(3, 1, 9)}});
    // 9002101 is the id of the payment and also of the move for service 1 (9002100 + 1); they are
    // in different tables. The update must come after both inserts, otherwise it finds no row and
    // changes nothing.
    s.execute(
        "UPDATE ACCOUNT_MOVE SET ID_PAYMENT = 9002101, COMMENTS = 'Оплата по счёту 17' WHERE ID = "
        "9002101");
    // A client is picked by ID and WHO together, since the same ID may stand for a firm and for a
    // person, as 901 does in the main fixture.
    s.execute("UPDATE CLIENT SET KPP = '770101001' WHERE ID = 921 AND WHO = 1");
    // Compensation tariffs: the seed's 1 active, 9210 (an apostrophe in its name) not.
    s.execute("INSERT INTO DT_TARIFF (ID, NAME) VALUES (9210, :N)", {{"N", "Скидка 'Оптовая'"}});
    const char* tariff =
        "INSERT INTO DT_CLIENT (ID_DTARIF, ID_CLIENT, WHO, DATE_FROM, DATE_TO, IS_ACTIVE) VALUES "
        "(:T, :C, 1, :F, :E, :A)";
    // Both tariffs get the same long period, so the dates cannot separate them; only IS_ACTIVE
    // does.
    const core::DateTime from = at(1, 1, 0), to = core::DateTime::fromDate(2099, 12, 31);
    s.execute(tariff, {{"T", 1}, {"C", 921}, {"F", from}, {"E", to}, {"A", 1}});
    s.execute(tariff, {{"T", 9210}, {"C", 921}, {"F", from}, {"E", to}, {"A", 0}});
    // Firm 922 itself is inserted further down.
    s.execute(tariff, {{"T", 1}, {"C", 922}, {"F", from}, {"E", to}, {"A", 1}});
    // A fixed-price sale of АИ-95 (the point of sale's price 56.00) from the money purse and a
    // sale of АИ-92 from its own purse.
    const char* insert =
        "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
        "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, ID_OPERATION, "
        "ID_CURRENCY, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, AFTER_PRICE, AFTER_SUMPRICE, "
        "PRICETO, IS_FIXED_PRICE) VALUES (:ID, :G, :D, :D, 900021, 921, 1, 1, 1, 1, 100, 1, :S, "
        "1, :CUR, :A, :BP, :BS, :DS, :AP, :AS, :TO, :FIX)";
    // The three prices are all different so that a report showing the wrong one is noticed: 10
    // units at 55.00 make 550.00, less the discount of 30.00 leaves 520.00 or 52.00 a unit, while
    // PRICETO holds 56.00.
    s.execute(insert, {{"ID", 9002101},
                       {"G", "SUMMARY-9002101"},
                       {"D", at(3, 10, 10)},
                       {"S", 3},
                       {"CUR", 1},
                       {"A", 10.0},
                       {"BP", 55.0},
                       {"BS", 550.0},
                       {"DS", 30.0},
                       {"AP", 52.0},
                       {"AS", 520.0},
                       {"TO", 56.0},
                       {"FIX", 1}});
    // Here ID_CURRENCY equals the service, 2, so the sale takes litres and not money. The empty
    // Variant stores PRICETO as NULL, and with no discount the sums before and after are both 5 *
    // 50.00 = 250.00.
    s.execute(insert, {{"ID", 9002102},
                       {"G", "SUMMARY-9002102"},
                       {"D", at(3, 11, 10)},
                       {"S", 2},
                       {"CUR", 2},
                       {"A", 5.0},
                       {"BP", 50.0},
                       {"BS", 250.0},
                       {"DS", 0.0},
                       {"AP", 50.0},
                       {"AS", 250.0},
                       {"TO", core::Variant()},
                       {"FIX", 0}});

    // Firm 922: 1000.00 paid in on the 1st of March, an online sale of 1500.00 on the 20th not
    // confirmed yet; an overdraft limit of 3000.00.
    s.execute(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, INN, OKPO, DOGOVOR, E_MAIL, "
        "OVERDRAFT) VALUES (922, 1, 'Дзета', 0, 1, '7701000922', '92292292', 'З-922', "
        "'client922@example.org', 3000)");
    // A KPP of blanks is neither NULL nor an empty string, so code that tests only for those two
    // would still print it.
    s.execute("UPDATE CLIENT SET KPP = '   ' WHERE ID = 922 AND WHO = 1");
    s.execute(
        "INSERT INTO ACCOUNT (ID_CLIENT, WHO, ID_ACCOUNT, NAME, ID_SERVICE) VALUES (922, 1, 1, "
        "'Основной счёт', 1)");
    s.execute(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "DATE_ISSUE) VALUES (900022, 7900900022, 0, 922, 1, 'Держатель', 1, :D)",
        {{"D", at(1, 10, 12)}});
    // MARK 1 with AMOUNT equal to SUMPRICE, as service 1 is money.
    s.execute(
        "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
        "AMOUNT, SUMPRICE, IS_POSTPONED, IS_PURSE_CHANGE) VALUES (9002201, :D, 922, 1, 1, 1, 1, "
        "1000, 1000, 0, 0)",
        {{"D", at(3, 1, 10)}});
    s.execute("UPDATE ACCOUNT_MOVE SET COMMENTS = 'Внесено НАЛ в кассу' WHERE ID = 9002201");
    // 30 units at 50.00 make 1500.00 against 1000.00 paid in. Once counted, the sale takes the
    // balance to -500.00, inside the overdraft of 3000.00; while IS_CONFIRMED is 0 a report has to
    // decide whether to count it.
    s.execute(
        "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
        "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, ID_OPERATION, "
        "ID_CURRENCY, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, AFTER_PRICE, AFTER_SUMPRICE, "
        "IS_ONLINE, IS_CONFIRMED) VALUES (9002201, 'SUMMARY-9002201', :D, :D, 900022, 922, 1, 1, "
        "1, 1, 100, 1, 2, 1, 1, 30, 50, 1500, 0, 50, 1500, 1, 0)",
        {{"D", at(3, 20, 10)}});
    // Firm 931 (SummaryFixture.md, "Firm 931"): two accounts, a card with a purse of scheme 2
    // and a purse without transactions in March.
    s.execute(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, INN, OKPO, DOGOVOR, E_MAIL) "
        "VALUES (931, 1, 'Йота', 0, 1, '7701000931', '93193193', 'Й-931', "
        "'client931@example.org')");
    // Account 2 is kept in service 5, so the firm has a money account and a litre account side by
    // side.
    s.execute(
        "INSERT INTO ACCOUNT (ID_CLIENT, WHO, ID_ACCOUNT, NAME, ID_SERVICE) VALUES (931, 1, 1, "
        "'Основной счёт', 1), (931, 1, 2, 'Счёт ДТ', 5)");
    s.execute(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "DATE_ISSUE) VALUES (900031, 7900900031, 0, 931, 1, 'Держатель', 1, :D)",
        {{"D", at(1, 10, 12)}});
    // Purse 5 is the one in scheme 2, and the sale from it below carries the same scheme. Purse 2
    // gets no sale at all, only a move in February.
    s.execute(
        "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, LIMIT_NAME) VALUES "
        "(900031, 1, 1, 'Деньги'), (900031, 2, 1, 'АИ-92'), (900031, 5, 2, 'ДТ')");
    // value always goes to AMOUNT and, for service 1 only, to SUMPRICE too. onCard sets both
    // IS_PURSE_CHANGE and the card id, so the two cannot disagree.
    struct Move {
        int id, month, day, account, service, mark;
        double value;
        int onCard;
    };
    // Counting the rows with MARK 1 and -1, money stands at 500.00 before March and at 500 + 1000
    // - 300 = 1200.00 after it. The row with MARK 0 carries 20.00 that belongs to neither side.
    // Service 2 has only a withdrawal of 40 litres, so its balance is negative.
    const Move moves[] = {
        {9003101, 2, 10, 1, 1, 1, 500.00, 0}, {9003102, 2, 15, 1, 2, -1, 40.000, 1},
        {9003103, 3, 2, 1, 1, 1, 1000.00, 0}, {9003104, 3, 3, 1, 1, 0, 20.00, 0},
        {9003105, 3, 4, 1, 1, -1, 300.00, 1}, {9003106, 3, 5, 2, 5, 1, 100.000, 0}};
    // Moves that do not touch the card store ID_KARTY as NULL, not as 0.
    for (const Move& m : moves)
        s.execute(
            "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
            "AMOUNT, SUMPRICE, IS_POSTPONED, IS_PURSE_CHANGE, ID_KARTY) VALUES (:ID, :D, 931, 1, "
            ":A, :S, :M, :V, :P, 0, :PC, :K)",
            {{"ID", m.id},
             {"D", at(m.month, m.day, 10)},
             {"A", m.account},
             {"S", m.service},
             {"M", m.mark},
             {"V", m.value},
             {"P", m.service == 1 ? m.value : 0.0},
             {"PC", m.onCard},
             {"K", m.onCard ? core::Variant(std::int64_t(900031)) : core::Variant()}});
    // purse is written to ID_CURRENCY. Unit prices and the discount are not listed, as they follow
    // from the amount and the two sums.
    struct Sale {
        int id, day, purse, scheme, service, operation;
        double amount, before, after;
    };
    // The first sale ends dearer than it began, 550.00 to 560.00, which makes its discount -10.00,
    // a surcharge. The two with operation 24 take service 2 from the money purse, and the last
    // takes litres from purse 5.
    const Sale sales[] = {{9003101, 6, 1, 1, 3, 1, 10.000, 550.00, 560.00},
                          {9003102, 7, 1, 1, 2, 24, 5.000, 250.00, 250.00},
                          {9003103, 8, 1, 1, 2, 24, 3.000, 150.00, 150.00},
                          {9003104, 9, 5, 2, 5, 1, 20.000, 1200.00, 1200.00}};
    // Unit prices are sums divided by the amount, so an amount may not be 0. The first sale gives
    // 55.00 before and 56.00 after.
    for (const Sale& t : sales)
        s.execute(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, "
            "ID_OPERATION, ID_CURRENCY, ID_SCHEME, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, "
            "AFTER_PRICE, AFTER_SUMPRICE) VALUES (:ID, :G, :D, :D, 900031, 931, 1, 1, 1, 1, 100, "
            "1, :S, :O, :CUR, :SC, :A, :BP, :B, :DI, :AP, :AF)",
            {{"ID", t.id},
             {"G", "SUMMARY-" + std::to_string(t.id)},
             {"D", at(3, t.day, 12)},
             {"S", t.service},
             {"O", t.operation},
             {"CUR", t.purse},
             {"SC", t.scheme},
             {"A", t.amount},
             {"BP", t.before / t.amount},
             {"B", t.before},
             {"DI", t.before - t.after},
             {"AP", t.after / t.amount},
             {"AF", t.after}});
    // Debts on the 31st of March 2024 (SummaryFixture.md, "Receivables and payables"): firms
    // 951 .. 956 each took a write-off on a day that makes its debt 29, 30, 60, 61, 366 and 367
    // days old; firm 957 two contracts and a debt partly taken in March; person 959 two cards,
    // the later one with the smaller printed number.
    struct Debtor {
        // who also decides the client type and whether a KPP is written, see the insert below.
        int id, who;
        const char* name;
        core::DateTime when;
        double value;
    };
    // Ten in the morning, so the debts do not start exactly on a day boundary.
    auto day = [](int year, int month, int date) {
        return core::DateTime::fromDateTime(year, month, date, 10, 0, 0, 0);
    };
    // The ages lie on both sides of the limits 30, 60 and 366 days. 29 February 2024 counts: from
    // 31 January it is 29 + 31 = 60 days, and from 31 March 2023 a full 366.
    const Debtor debtors[] = {{951, 1, "Каппа", day(2024, 3, 2), 100.00},
                              {952, 1, "Лямбда", day(2024, 3, 1), 200.00},
                              {953, 1, "Мю", day(2024, 1, 31), 300.00},
                              {954, 1, "Ню", day(2024, 1, 30), 400.00},
                              {955, 1, "Кси", day(2023, 3, 31), 500.00},
                              {956, 1, "Омикрон", day(2023, 3, 30), 600.00},
                              {957, 1, "Пи", day(2024, 2, 10), 1000.00},
                              {959, 0, "Сидоров С.С.", day(2024, 3, 15), 250.00}};
    // Raised before each use, so the eight debtors take 9005101 to 9005108 and the extra move of
    // firm 957 takes 9005109. A new debtor shifts that last number.
    int move = 9005100;
    for (const Debtor& d : debtors) {
        // Texts are built from the id: 951 gets the INN 7701000951 and house number 1. Persons get
        // type 3 and a NULL KPP, firms type 0.
        s.execute(
            "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, INN, KPP, ADRESS, DOGOVOR, "
            "E_MAIL) VALUES (:ID, :W, :N, :T, 1, :INN, :KPP, :A, :D, :E)",
            {{"ID", d.id},
             {"W", d.who},
             {"N", d.name},
             {"T", d.who == 1 ? 0 : 3},
             {"INN", "7701000" + std::to_string(d.id)},
             {"KPP", d.who == 1 ? core::Variant("770101001") : core::Variant()},
             {"A", "г. Москва, ул. Мира, " + std::to_string(d.id - 950)},
             {"D", "Д-" + std::to_string(d.id)},
             {"E", "client" + std::to_string(d.id) + "@example.org"}});
        s.execute(
            "INSERT INTO ACCOUNT (ID_CLIENT, WHO, ID_ACCOUNT, NAME, ID_SERVICE) VALUES (:ID, :W, "
            "1, "
            "'Основной счёт', 1)",
            {{"ID", d.id}, {"W", d.who}});
        // A withdrawal without any top-up before it: the balance becomes minus the value, and the
        // debt's age runs from this date.
        s.execute(
            "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
            "AMOUNT, SUMPRICE, IS_POSTPONED, IS_PURSE_CHANGE) VALUES (:ID, :D, :C, :W, 1, 1, -1, "
            ":V, :V, 0, 0)",
            {{"ID", ++move}, {"D", d.when}, {"C", d.id}, {"W", d.who}, {"V", d.value}});
    }
    // Firm 957: 300.00 more taken on the 20th of March; its contract until the 15th of March
    // allows 10 days for paying, the one from the 16th 45 days with a credit period of 30 days.
    s.execute(
        "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
        "AMOUNT, SUMPRICE, IS_POSTPONED, IS_PURSE_CHANGE) VALUES (:ID, :D, 957, 1, 1, 1, -1, 300, "
        "300, 0, 0)",
        {{"ID", ++move}, {"D", day(2024, 3, 20)}});
    // :S fills both DATE_CONTRACT and DATE_START, so a contract is dated the day it begins.
    const char* contract =
        "INSERT INTO CONTRACT (CONTRACT_GUID, ID_CLIENT, WHO, NUM, DATE_CONTRACT, DATE_START, "
        "DATE_FINISH, PAYMENT_DELAY, CREDIT_PERIOD) VALUES (:G, 957, 1, :N, :S, :S, :F, :D, :C)";
    // Runs to the last second of 15 March and the next contract starts at midnight, so the two
    // never overlap. The write-off of 10 February falls under this one, that of 20 March under the
    // other, each with its own delay for paying.
    s.execute(contract, {{"G", "SUMMARY-957-A"},
                         {"N", "Д-957/1"},
                         {"S", day(2024, 1, 1)},
                         {"F", core::DateTime::fromDateTime(2024, 3, 15, 23, 59, 59, 0)},
                         {"D", 10},
                         {"C", 0}});
    s.execute(contract, {{"G", "SUMMARY-957-B"},
                         {"N", "Д-957/2"},
                         {"S", core::DateTime::fromDate(2024, 3, 16)},
                         {"F", core::DateTime::fromDate(2024, 12, 31)},
                         {"D", 45},
                         {"C", 30}});
    // Person 959's two cards, the later one with the smaller printed number.
    const std::pair<int, std::int64_t> personCards[] = {{900960, 7900900961LL},
                                                        {900961, 7900900959LL}};
    // Ordering by card id and by printed number gives opposite results here: 900960 has the number
    // ending in 961 and 900961 the one ending in 959. Both share an issue date, so that cannot
    // decide between them.
    for (auto [id, number] : personCards)
        s.execute(
            "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
            "DATE_ISSUE) VALUES (:ID, :G, 0, 959, 0, 'Сидоров С.С.', 1, :D)",
            {{"ID", id}, {"G", number}, {"D", day(2024, 1, 10)}});
}

}  // namespace schema
