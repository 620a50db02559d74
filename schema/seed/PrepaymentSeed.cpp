#include "schema/seed/PrepaymentSeed.h"

#include "core/DateTime.h"
#include "db/Session.h"

namespace schema {

void seedPrepayment(db::Session& s) {
    using core::DateTime;
    auto exec = [&](const std::string& sql, const db::Binds& binds = {}) { s.execute(sql, binds); };
    // Services: the currencies keep ids below 256; 256 is the default service of new accounts.
    exec(
        "INSERT INTO PBL_SERVICE (ID, NAME, NDS, IS_CURRENCY) VALUES (1, 'Рубль', 0, 1), "
        "(2, 'Тенге', 0, 1), (256, 'Предоплата за топливо', 20, 0), (257, 'Бензин АИ-95', 20, 0), "
        "(258, 'Дизельное топливо', 20, 0), (259, 'Мойка автомобиля', 0, 0)");
    exec("INSERT INTO PBL_SETTING (NAME, VALUE) VALUES ('DEFAULT_SERVICE', '256')");
    // The services' titles, units and default prices; 259, used by no account, is exempt from
    // VAT.
    exec(
        "INSERT INTO PBL_SERVICE_NOTE (ID_SERVICE, SERVICE_TITLE, SERVICE_UNIT, PRICE_DEFAULT, "
        "VAT_OFF, ACTIVATE_FOR_INVOICE, ACTIVATE_FOR_REPORT) VALUES "
        "(256, 'Предоплата', 'руб.', 0, 0, 1, 1), (257, 'Бензин АИ-95', 'л', 52.3, 0, 1, 1), "
        "(258, 'Дизельное топливо', 'л', 82.95, 0, 1, 1), (259, 'Мойка', 'шт.', 500, 1, 1, 1)");
    // Accounts: 1 by amount with its invoice (firm 1's sales-book item 2, No. 1000, ADMIN's); 2 for
    // February (firm 2, OPERATOR's); 3 by sale lines (firm 3, ADMIN's); 4 by contract (private
    // person 1); 5 by amount in tenge (firm 2, no invoice).
    exec(
        "INSERT INTO PBL_ACCOUNT (ID, CAPTION_NUM, NUM, DATE_ACCOUNT, ID_CLIENT, WHO, "
        "ACCOUNT_TYPE, ID_CURRENCY, AMOUNT) VALUES "
        "(1, 1, 'СЧ-1', :D1, 1, 1, 0, 1, 20000), (2, 2, '2', :D1, 2, 1, 1, 1, 15000), "
        "(3, 1, '1', :D2, 3, 1, 2, 1, 4587.55), (4, 2, '2', :D2, 1, 0, 3, 1, 5000), "
        "(5, 3, '3', :D2, 2, 1, 0, 2, 70000), (6, 4, '4', :D2, 1, 1, 0, 1, 3000)",
        {{"D1", DateTime::fromDate(2024, 3, 1)}, {"D2", DateTime::fromDate(2024, 3, 15)}});
    exec(
        "INSERT INTO PBL_ACCOUNT_NOTE (ID_ACCOUNT, COMMENTARY, DOGOVOR, USE_CONTRACT, "
        "BEGIN_PERIOD, END_PERIOD, NUM_PREFIX, PREF_DIVIDER, USER_ID, DATE_CREATION, ID_INVOICE) "
        "SELECT A.ID, CASE A.ID WHEN 1 THEN 'Аванс за март' WHEN 2 THEN 'За февраль' END, "
        "CASE A.ID WHEN 4 THEN 'Договор 7/2024' END, CASE A.ID WHEN 4 THEN 1 ELSE 0 END, "
        "CASE WHEN A.ACCOUNT_TYPE IN (1, 3) THEN :B END, "
        "CASE WHEN A.ACCOUNT_TYPE IN (1, 3) THEN :E END, CASE A.ID WHEN 1 THEN 'СЧ' END, "
        "CASE A.ID WHEN 1 THEN '-' END, U.ID, A.DATE_ACCOUNT, CASE A.ID WHEN 1 THEN 2 END "
        "FROM PBL_ACCOUNT A JOIN SYSUSER U ON U.LOGIN = CASE A.ID WHEN 2 THEN 'OPERATOR' "
        "ELSE 'ADMIN' END",
        {{"B", DateTime::fromDate(2024, 2, 1)},
         {"E", DateTime::fromDateTime(2024, 2, 29, 23, 59, 59)}});
    // Lines: the amount of accounts 1 and 5, and account 3's two sale lines (10 l at 52.30 and
    // 50 l at 82.95 less 2 %: 523.00 + 4064.55 = 4587.55).
    exec(
        "INSERT INTO PBL_SALE_LINE (ID, ID_ACCOUNT, ID_PBL_SERVICE, AMOUNT, PRICE, SUMPRICE) "
        "VALUES (1, 1, 256, NULL, NULL, 20000), (2, 3, 257, 10, 52.3, 523), "
        "(3, 3, 258, 50, 82.95, 4147.5), (4, 5, 256, NULL, NULL, 70000), "
        "(5, 6, 256, NULL, NULL, 3000)");
    exec(
        "INSERT INTO PBL_SALE_LINE_DISCOUNT (ID_LINE, DISCOUNT, AMOUNT_WITH_DISCOUNT) VALUES "
        "(2, 0, 523), (3, 2, 4064.55)");
    // Top-ups of firm 1 (payments 1 and 3, 11 000 each): 1 attached whole to account 1, 3 in
    // part to account 1 (5 000) and account 6 (3 000). Firm 2's top-up 4 (12 000) is attached
    // whole to account 2, its top-up 6 is free. Seen from account 1: payment 1 is its own (1),
    // 3 its own and another's (3); from account 6, payment 1 another's (2); from account 2,
    // payment 6 free (0).
    exec(
        "INSERT INTO PBL_PAYMENT_LINK (ID_ACCOUNT, ID_PAYMENT, SUMPRICE) VALUES (1, 1, 11000), "
        "(1, 3, 5000), (6, 3, 3000), (2, 4, 12000)");
    // Client groups: the seed's weekly and monthly groups, invoiced once a week and once a
    // month.
    exec("UPDATE PBL_GROUP SET FREQUENCY = 1 WHERE ID IN (1, 2)");
    exec(
        "INSERT INTO PBL_GROUP_NOTE (ID_GROUP, DURATION, QUANTITY_DURATION, DESCRIPTION) VALUES "
        "(1, 1, 1, 'Крупные клиенты'), (2, 2, 1, NULL)");
}

}  // namespace schema
