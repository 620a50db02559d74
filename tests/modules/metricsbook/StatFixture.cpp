#include "StatFixture.h"

#include "db/Session.h"

#include <string>

namespace stattest {

// The period of the tests is March 2024.
//
// Clients (WHO 1 firm, 0 private person):
//   firm 1 "Альфа" (in work, manager Иванов), firm 2 "Бета" (in work), firm 3 "Гамма" (not in
//   work), person 1 "Петров". Groups: 1 "Крупные" {Альфа, Бета}, 2 "Сетевые" {Бета}.
// Cards (type, state, issued):
//   7000001001 Альфа type 0 "В работе" 05.03.2024     purses: 1 -1500.00, 2 (АИ-92) -40
//   7000001002 Альфа type 1 "Заблокирована" 01.12.2023 purses: 1 200.00
//   7000001003 Бета  type 0 "В работе" 10.03.2024     purses: 1 -250.50
//   7000001004 Петров type 0 "В работе" 15.03.2024    purses: 1 -99.99, 3 (АИ-95) 10
//   7000001005 Гамма type 1 "Просрочена" 01.06.2023, withdrawn 01.02.2024   purses: 1 -300.00
// Account movements (money account 1 of service 1): Альфа top-up 1000.00 on 02.03.2024 (paid in
//   cash, payment 1) and write-off 400.00 on 20.03.2024; Бета top-up 500.00 on 05.02.2024;
//   Петров a correction top-up 50.00 on 10.03.2024; only the first has a payment document.
// Fixed price: Альфа's АИ-92 at 45.00 through March (its transaction of the 3rd paid 48.75).
// Terminals (of the seed, own issuer): 100 "Терминал 1" and 101 "Терминал 2" in work, the
//   others not; 100 refuses the issuers 2 and 3, 101 the issuer 3.
// Black list: firm Гамма since 01.01.2024 (no card); card 7000001002 of Альфа (not a firm entry).
// Card events: 7000001002 locked 12.03.2024 10:00, unlocked 14.03.2024 09:00; 7000001003 locked
//   20.03.2024 08:30; 7000001001 unlocked 05.04.2024 (outside the period).
// Transactions of March: discounts 12.50 and 7.25; one of April with 100.00.
// Contracts (number, start, end): Альфа Д-11 01.03.2023 - 15.03.2024; Бета Д-22 01.04.2023 -
//   30.04.2024; Гамма Д-33 10.01.2024 - 31.03.2024 18:00.
// Questionnaire 1 "Анкета клиента": question 1 "Как вы узнали о нас?" answered "Реклама" by
//   Альфа and Петров, "Знакомые" by Бета; question 2 "Довольны ли вы обслуживанием?" "Да" by
//   Альфа.
void loadStatFixture(db::Session& s) {
    for (const char* table :
         {"ANSWER", "QUESTION", "QUESTION_FORM", "CONTRACT", "CARD_PURSE", "CARD_EVENT", "CARD",
          "ACCOUNT_MOVE", "PAYMENT", "ACCOUNT", "FIXED_PRICE", "TERMINAL_LOCKED_ISSUER",
          "BLACK_LIST", "TRN", "CLIENT_GROUP_ITEM", "CLIENT_GROUP", "STAFF_CLIENT", "CLIENT"})
        s.execute(std::string("DELETE FROM ") + table);
    const char* statements[] = {
        "INSERT INTO CLIENT (ID, WHO, NAME, IN_WORK, INN, KPP, DOGOVOR, E_MAIL, PHONE, "
        "CONTACT_FACE, MANAGER) VALUES "
        "(1, 1, 'Альфа', 1, '7701000011', '770101001', 'Д-11', 'alfa@example.org', '+7 900 1', "
        "'Смирнов', 'Иванов'), "
        "(2, 1, 'Бета', 1, '7701000022', NULL, 'Д-22', NULL, NULL, NULL, NULL), "
        "(3, 1, 'Гамма', 0, '7701000033', '770101003', 'Д-33', 'gamma@example.org', NULL, NULL, "
        "NULL), "
        "(1, 0, 'Петров', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
        "INSERT INTO CLIENT_GROUP (ID, WHO, NAME) VALUES (1, 1, 'Крупные'), (2, 1, 'Сетевые')",
        "INSERT INTO CLIENT_GROUP_ITEM (ID_GROUP, ID_CLIENT, WHO) VALUES (1, 1, 1), (1, 2, 1), "
        "(2, 2, 1)",
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE, DATE_WITHDRAW) VALUES "
        "(101, 7000001001, 0, 1, 1, 'Водитель 1', 1, 0, '2024-03-05 10:00:00.000', NULL), "
        "(102, 7000001002, 0, 1, 1, 'Водитель 2', 5, 1, '2023-12-01 10:00:00.000', NULL), "
        "(103, 7000001003, 0, 2, 1, 'Водитель 3', 1, 0, '2024-03-10 10:00:00.000', NULL), "
        "(104, 7000001004, 0, 1, 0, 'Петров', 1, 0, '2024-03-15 10:00:00.000', NULL), "
        "(105, 7000001005, 0, 3, 1, 'Водитель 5', 8, 1, '2023-06-01 10:00:00.000', "
        "'2024-02-01 10:00:00.000')",
        "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, BALANCE) VALUES "
        "(101, 1, 1, -1500), (101, 2, 1, -40), (102, 1, 1, 200), (103, 1, 1, -250.5), "
        "(104, 1, 1, -99.99), (104, 3, 1, 10), (105, 1, 1, -300)",
        "INSERT INTO ACCOUNT (ID_CLIENT, WHO, ID_ACCOUNT, NAME, ID_SERVICE) VALUES "
        "(1, 1, 1, 'Основной счёт', 1), (2, 1, 1, 'Основной счёт', 1), (1, 0, 1, 'Основной счёт', "
        "1)",
        "INSERT INTO PAYMENT (ID, NUM, DATE_PAYMENT, ID_CLIENT, WHO, SUMPRICE, PAYMENT_TYPE) "
        "VALUES (1, 'П-1', '2024-03-02 09:00:00.000', 1, 1, 1000, 1)",
        "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
        "AMOUNT, SUMPRICE, IS_CORRECTION, ID_PAYMENT) VALUES "
        "(1, '2024-03-02 09:00:00.000', 1, 1, 1, 1, 1, 1000, 1000, 0, 1), "
        "(2, '2024-03-20 09:00:00.000', 1, 1, 1, 1, -1, 400, 400, 0, NULL), "
        "(3, '2024-02-05 09:00:00.000', 2, 1, 1, 1, 1, 500, 500, 0, NULL), "
        "(4, '2024-03-10 09:00:00.000', 1, 0, 1, 1, 1, 50, 50, 1, NULL)",
        "INSERT INTO FIXED_PRICE (ID, ID_CLIENT, WHO, ID_KARTY, ID_SERVICE, PRICE, VOLUME, REST, "
        "DATE_FROM, DATE_TO) VALUES (1, 1, 1, NULL, 2, 45, 1000, 990, '2024-03-01 00:00:00.000', "
        "'2024-03-31 23:59:59.000')",
        // The own issuer's terminals 100 and 101 in work; 100 refuses the issuers 2 and 3, 101
        // the issuer 3.
        "UPDATE TERMINAL SET IN_WORK = CASE WHEN NUM_TERMINAL IN (100, 101) THEN 1 ELSE 0 END",
        "INSERT INTO TERMINAL_LOCKED_ISSUER (ID_EMITENT, NUM_TERMINAL, ID_LOCKED_EMITENT) VALUES "
        "(1, 100, 2), (1, 100, 3), (1, 101, 3)",
        "INSERT INTO BLACK_LIST (ID, ID_KARTY, ID_CLIENT, WHO, DATE_FROM) VALUES "
        "(1, NULL, 3, 1, '2024-01-01 00:00:00.000'), (2, 102, 1, 1, '2024-03-12 10:00:00.000')",
        "INSERT INTO CARD_EVENT (ID, ID_KARTY, EVENT_CODE, DATE_EVENT) VALUES "
        "(1, 102, 5, '2024-03-12 10:00:00.000'), (2, 102, 1, '2024-03-14 09:00:00.000'), "
        "(3, 103, 5, '2024-03-20 08:30:00.000'), (4, 101, 1, '2024-04-05 12:00:00.000')",
        "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
        "ID_EMITENT, ID_FILIAL, ID_POS, ID_SERVICE, ID_OPERATION, ID_CURRENCY, AMOUNT, "
        "BEFORE_PRICE, "
        "BEFORE_SUMPRICE, DISCONT, AFTER_PRICE, AFTER_SUMPRICE) VALUES "
        "(1, 'F1', '2024-03-03 12:00:00.000', '2024-03-03 12:00:00.000', 101, 1, 1, 1, 1, 1, 2, "
        "1, 1, 10, 50, 500, 12.5, 48.75, 487.5), "
        "(2, 'F2', '2024-03-25 12:00:00.000', '2024-03-25 12:00:00.000', 103, 2, 1, 1, 1, 2, 3, "
        "1, 1, 5, 55, 275, 7.25, 53.55, 267.75), "
        "(3, 'F3', '2024-04-02 12:00:00.000', '2024-04-02 12:00:00.000', 104, 1, 0, 1, 1, 1, 2, "
        "1, 1, 40, 50, 2000, 100, 47.5, 1900)",
        "INSERT INTO CONTRACT (CONTRACT_GUID, ID_CLIENT, WHO, NUM, DATE_CONTRACT, CONTRACT_TYPE, "
        "DATE_START, DATE_FINISH, COMMENTS) VALUES "
        "('K1', 1, 1, 'Д-11', '2023-03-01 00:00:00.000', 0, '2023-03-01 00:00:00.000', "
        "'2024-03-15 00:00:00.000', 'продлить'), "
        "('K2', 2, 1, 'Д-22', '2023-04-01 00:00:00.000', 0, '2023-04-01 00:00:00.000', "
        "'2024-04-30 00:00:00.000', NULL), "
        "('K3', 3, 1, 'Д-33', '2024-01-10 00:00:00.000', 1, '2024-01-10 00:00:00.000', "
        "'2024-03-31 18:00:00.000', NULL)",
        "INSERT INTO QUESTION_FORM (ID, NAME) VALUES (1, 'Анкета клиента')",
        "INSERT INTO QUESTION (ID, ID_FORM, SORT_ORDER, TEXT) VALUES "
        "(1, 1, 1, 'Как вы узнали о нас?'), (2, 1, 2, 'Довольны ли вы обслуживанием?')",
        "INSERT INTO ANSWER (ID_QUESTION, ID_CLIENT, WHO, TEXT) VALUES (1, 1, 1, 'Реклама'), "
        "(1, 2, 1, 'Знакомые'), (1, 1, 0, 'Реклама'), (2, 1, 1, 'Да')",
    };
    for (const char* sql : statements) s.execute(sql);
    s.commit();
}

}  // namespace stattest
