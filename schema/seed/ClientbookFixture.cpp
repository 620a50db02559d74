#include "schema/seed/ClientbookFixture.h"

#include "schema/seed/SummaryFixture.h"

#include "db/Session.h"

#include "core/DateTime.h"
#include "core/TextUtils.h"

#include <tuple>

namespace schema {

namespace {

core::DateTime at(int year, int month, int day, int hour = 12, int minute = 0) {
    return core::DateTime::fromDateTime(year, month, day, hour, minute, 0);
}

}  // namespace

void seedClientbookFixture(db::Session& s) {
    seedSummaryFixture(s);
    auto exec = [&](const std::string& sql, const db::Binds& binds = {}) { s.execute(sql, binds); };
    // Firm 900, whose name is no file name; person 901's contract data.
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DOGOVOR, CONTACT_FACE) VALUES "
        "(900, 1, 'Д''Артаньян / ..', 0, 1, '../Д-900', 'Портос')");
    exec(
        "INSERT INTO ACCOUNT (ID_CLIENT, WHO, ID_ACCOUNT, NAME, ID_SERVICE) VALUES (900, 1, 1, "
        "'Основной счёт', 1)");
    exec(
        "UPDATE CLIENT SET PASPORT = '4500 123456', ADRESS = 'Москва, ул. Тверская, 1', "
        "REAL_ADDRESS = 'Москва, ул. Арбат, 2', PHONE = '+7 495 000-00-01', DATE_DOGOVOR = :D, "
        "CONTACT_FACE = 'Иванова А.А.' WHERE ID = 901 AND WHO = 0",
        {{"D", at(2020, 3, 5, 0)}});
    exec("UPDATE CLIENT SET CONTACT_FACE = 'Сидоров С.С.' WHERE ID = 901 AND WHO = 1");
    // Cards: 900007 of firm 901 issued on 12 March (another issue, CARDTYPE 1, never served);
    // 900008 of firm 905 issued on 1 March and served on 20 March; 900009 of firm 902, issued
    // in 2023 and blocked (state 5); 900010 of firm 900, withdrawn.
    struct Card {
        int id, client, type, state;
        core::DateTime issued;
        bool withdrawn;
        const char* owner;
    };
    // 900011 of firm 902, in work, was withdrawn on 20 March 2024.
    const Card cards[] = {{900007, 901, 1, 0, at(2024, 3, 12), false, "Атос"},
                          {900008, 905, 0, 0, at(2024, 3, 1), false, "Арамис"},
                          {900009, 902, 0, 5, at(2023, 6, 1), false, "Держатель"},
                          {900010, 900, 0, 0, at(2023, 6, 1), true, "Портос"},
                          {900011, 902, 0, 1, at(2023, 7, 1), true, "Бета-2"}};
    for (const Card& k : cards) {
        core::Variant withdrawn;
        if (k.withdrawn)
            withdrawn = core::Variant(k.id == 900011 ? at(2024, 3, 20) : at(2024, 1, 1));
        exec(
            "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
            "CARDTYPE, DATE_ISSUE, DATE_WITHDRAW) VALUES (:ID, :G, 0, :C, 1, :O, :S, :T, :D, :X)",
            {{"ID", k.id},
             {"G", std::int64_t(7900000000LL + k.id)},
             {"C", k.client},
             {"O", k.owner},
             {"S", k.state},
             {"T", k.type},
             {"D", k.issued},
             {"X", withdrawn}});
        exec(
            "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, LIMIT_NAME) VALUES (:ID, 1, 1, "
            "'Деньги')",
            {{"ID", k.id}});
    }
    exec(
        "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
        "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, ID_OPERATION, "
        "ID_CURRENCY, AMOUNT, BEFORE_SUMPRICE, AFTER_SUMPRICE) VALUES (9000301, 'CLIENTBOOK-1', "
        ":D, "
        ":D, 900008, 905, 1, 1, 1, 1, 100, 1, 2, 1, 1, 10.000, 500.00, 500.00)",
        {{"D", at(2024, 3, 20)}});
    exec("INSERT INTO CARD_GROUP (ID, HOLDER_KIND, NAME) VALUES (901, 0, 'Автопарк')");
    exec("INSERT INTO CARD_GROUP_ITEM (ID_GROUP, ID_KARTY) VALUES (901, 900002), (901, 900009)");
    // Firm 902 is in a second group; firm 901 keeps its bank.
    exec("INSERT INTO CLIENT_GROUP_ITEM (ID_GROUP, ID_CLIENT, WHO) VALUES (902, 902, 1)");
    exec(
        "UPDATE CLIENT SET BANK_NAME = 'Банк Запад', BANK_BIK = '044525000', KPP = '770101001' "
        "WHERE ID = 901 AND WHO = 1");
    // Postponed operations of firm 905's cards: 30 litres of АИ-92 realized as 20 (transaction
    // 9000101), a write-off of 150.00 sent and running to 2099, 200.00 generated and overdue
    // since 10 March, 50.00 returned, and one made in February.
    exec(
        "INSERT INTO POSTPONED_OP (ID, ID_KARTY, ID_PURSE, AMOUNT, DATE_FROM, DATE_TO, STATE, "
        "ID_TRN, DATE_CREATE) VALUES "
        "(9000002, 900005, 2, 30.000, :A1, :A2, 2, 9000101, :A0), "
        "(9000003, 900005, 1, -150.00, :B1, :B2, 1, NULL, NULL), "
        "(9000004, 900006, 1, 200.00, :C1, :C2, 0, NULL, NULL), "
        "(9000005, 900006, 1, 50.00, :D1, :D2, 3, NULL, NULL), "
        "(9000006, 900006, 3, 40.000, :E1, :E2, 0, NULL, NULL)",
        {{"A0", at(2024, 3, 2, 8)},
         {"A1", at(2024, 3, 2, 0)},
         {"A2", at(2024, 3, 30, 0)},
         {"B1", at(2024, 3, 6, 0)},
         {"B2", at(2099, 3, 6, 0)},
         {"C1", at(2024, 3, 1, 0)},
         {"C2", at(2024, 3, 10, 0)},
         {"D1", at(2024, 3, 7, 0)},
         {"D2", at(2099, 3, 7, 0)},
         {"E1", at(2024, 2, 7, 0)},
         {"E2", at(2024, 2, 20, 0)}});
    // Firm 902's money: two write-offs (the second for an operator's error), a top-up, a
    // correction; firm 901's manager, fax and thresholds, firm 905's signal threshold.
    exec(
        "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
        "AMOUNT, "
        "SUMPRICE, ID_REASON, IS_CORRECTION) VALUES "
        "(9000101, :A, 902, 1, 1, 1, -1, 500.00, 500.00, NULL, 0), "
        "(9000102, :B, 902, 1, 1, 1, -1, 100.00, 100.00, 1, 0), "
        "(9000103, :C, 902, 1, 1, 1, 1, 200.00, 200.00, NULL, 0), "
        "(9000104, :D, 902, 1, 1, 1, 1, 30.00, 30.00, NULL, 1)",
        {{"A", at(2024, 3, 1, 10)},
         {"B", at(2024, 3, 2, 10)},
         {"C", at(2024, 3, 5, 10)},
         {"D", at(2024, 3, 6, 10)}});
    exec(
        "UPDATE CLIENT SET MANAGER = 'Орлова О.О.', PHONE = '+7 495 000-00-09', "
        "FAX = '+7 495 000-00-98' WHERE ID = 901 AND WHO = 1");
    exec(
        "UPDATE ACCOUNT SET THRESHOLD_1 = 10000.00, THRESHOLD_2 = 8000.00 WHERE ID_CLIENT = 901 "
        "AND WHO = 1");
    exec("UPDATE CLIENT SET THRESHOLD_2 = 0, FAX = '+7 495 000-00-99' WHERE ID = 905 AND WHO = 1");
    // Notices of firm 901 in March of a system type (99) and a network one (100), both closed,
    // after the moment the balances' report looks at (15 March).
    exec(
        "INSERT INTO CODE_TEXT (DOMAIN, CODE, TEXT) VALUES ('NOTICE_TYPE', 99, 'Порог счёта'), "
        "('NOTICE_TYPE', 100, 'Звонок клиенту')");
    exec(
        "INSERT INTO CLIENT_NOTICE (ID, ID_CLIENT, WHO, NOTICE_TYPE, DATE_NOTICE, TEXT, "
        "ID_NOTICER, ID_CREATOR, STATE) VALUES "
        "(9003, 901, 1, 99, :A, 'Остаток ниже порога', 5, 5, 1), "
        "(9004, 901, 1, 100, :B, 'Уточнить реквизиты', 5, 5, 1)",
        {{"A", at(2024, 3, 16, 10)}, {"B", at(2024, 3, 18, 10)}});
    exec(
        "INSERT INTO CLIENT_NOTICE_CLOSE (ID_NOTICE, DATE_CLOSE, CONTACT_FACE) VALUES "
        "(9003, :A, 'Сидоров С.С.'), (9004, :B, 'Кузьмина Е.Е.')",
        {{"A", at(2024, 3, 16, 11)}, {"B", at(2024, 3, 18, 15, 30)}});
    // Notices of firm 901: one in February, notified; a later one in March, not notified.
    exec(
        "INSERT INTO CLIENT_NOTICE (ID, ID_CLIENT, WHO, NOTICE_TYPE, DATE_NOTICE, TEXT, STATE) "
        "VALUES (9001, 901, 1, 5, :F, 'Пополните счёт', 1), (9002, 901, 1, 1, :M, "
        "'Карта будет заблокирована', 0)",
        {{"F", at(2024, 2, 20, 9)}, {"M", at(2024, 3, 20, 9)}});
    // Temporary credits: firm 901 two current ones, an ended one; firm 905 one current.
    exec(
        "INSERT INTO TEMP_CREDIT (ID, ID_CLIENT, WHO, AMOUNT, DATE_FROM, DATE_TO) VALUES "
        "(9001, 901, 1, 5000.00, :A1, :A2), (9002, 901, 1, 1500.50, :B1, :B2), "
        "(9003, 901, 1, 999.00, :C1, :C2), (9004, 905, 1, 250.00, :D1, :D2)",
        {{"A1", at(2024, 3, 1, 0)},
         {"A2", at(2099, 3, 31, 0)},
         {"B1", at(2024, 3, 15, 0)},
         {"B2", at(2099, 4, 15, 0)},
         {"C1", at(2024, 1, 1, 0)},
         {"C2", at(2024, 1, 31, 0)},
         {"D1", at(2024, 2, 1, 0)},
         {"D2", at(2099, 2, 1, 0)}});
    // The card turnover's firm 1906 "Омега": card 900012 sold in the 17 purses 1 .. 17 on 1 to
    // 17 March (purse n: n units for 10 * n roubles); holder "Петров П.П." up to 10 March
    // 00:00, then "Сидоров С.С." (the card's own holder is "Омега"); a second money sale on 18
    // March under scheme 0 (7.00 for 70.00).
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DOGOVOR) VALUES "
        "(1906, 1, 'Омега', 0, 1, 'О-1906')");
    exec(
        "INSERT INTO ACCOUNT (ID_CLIENT, WHO, ID_ACCOUNT, NAME, ID_SERVICE) VALUES (1906, 1, 1, "
        "'Основной счёт', 1)");
    exec(
        "INSERT INTO SCHEME (ID, NAME, SCHEME_TYPE_ID, IS_FIXED_PRICE) VALUES (0, 'Базовая', 1, "
        "0)");
    exec(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE) VALUES (900012, 7900900012, 0, 1906, 1, 'Омега', 0, 0, :D)",
        {{"D", at(2024, 1, 10)}});
    exec(
        "INSERT INTO CARD_HOLDER_HISTORY (ID, ID_KARTY, OWNER, DATE_FROM, DATE_TO) VALUES "
        "(9001, 900012, 'Петров П.П.', :A, :B), (9002, 900012, 'Сидоров С.С.', :B, :C)",
        {{"A", at(2024, 1, 10, 0)}, {"B", at(2024, 3, 10, 0)}, {"C", at(2099, 1, 1, 0)}});
    for (int purse = 1; purse <= 18; ++purse) {
        const bool second = purse == 18;
        const int service = second ? 1 : purse;
        exec(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, "
            "ID_OPERATION, ID_CURRENCY, ID_SCHEME, AMOUNT, BEFORE_SUMPRICE, AFTER_SUMPRICE) "
            "VALUES (:ID, :G, :D, :D, 900012, 1906, 1, 1, 1, 1, 100, 1, :S, 1, :S, :SC, :A, :V, "
            ":V)",
            {{"ID", 9000400 + purse},
             {"G", "CLIENTBOOK-4" + std::to_string(purse)},
             {"D", at(2024, 3, purse)},
             {"S", service},
             {"SC", second ? 0 : 1},
             {"A", double(second ? 7 : purse)},
             {"V", double(second ? 70 : 10 * purse)}});
    }
    // Firm 901's fixed-price entries of АИ-92: A (1 March, 100 litres at 50.00, 40 sold) moves
    // 60 litres into B (5 March, 20 sold), B moves 40 into C (10 March), all of C sold: the
    // chain is used up. D of АИ-95 (12 March, 30 litres at 54.00, 10 sold) gives 5 back on 20
    // March (a last record of type 2).
    exec(
        "INSERT INTO FIXED_PRICE_ENTRY (ID, ID_CLIENT, WHO, LINK_GUID, ID_SERVICE, TYPE_RECORD, "
        "DATE_RECORD, PRICE, AMOUNT, SUMMA, REALIZ, REALIZ_SUMM, DATE_TRN) VALUES "
        "(9001, 901, 1, 'FP-A', 2, 1, :A, 50, 100, 5000, 40, 2000, NULL), "
        "(9002, 901, 1, 'FP-A', 2, 2, :B, 50, -60, -3000, 0, 0, :B), "
        "(9003, 901, 1, 'FP-B', 2, 1, :B, 50, 60, 3000, 20, 1000, NULL), "
        "(9004, 901, 1, 'FP-B', 2, 2, :C, 50, -40, -2000, 0, 0, :C), "
        "(9005, 901, 1, 'FP-C', 2, 1, :C, 50, 40, 2000, 40, 2000, NULL), "
        "(9006, 901, 1, 'FP-D', 3, 1, :D, 54, 30, 1620, 10, 540, NULL), "
        "(9007, 901, 1, 'FP-D', 3, 2, :E, 54, -5, -270, 0, 0, :E)",
        {{"A", at(2024, 3, 1, 10)},
         {"B", at(2024, 3, 5, 10)},
         {"C", at(2024, 3, 10, 10)},
         {"D", at(2024, 3, 12, 10)},
         {"E", at(2024, 3, 20, 10)}});
    // The card statistics: card 900012 holds the purses 1 and 3; its events in March: added
    // (2 March, purses 1 and 3, by staff member 5), blocked (4 March, purse 1), blocked again (6
    // March, purses 3 and 7: 7 is past the client's count); firm 905's card 900005 added on 3
    // March (purse 1).
    exec(
        "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, LIMIT_NAME) VALUES "
        "(900012, 1, 1, 'Деньги'), (900012, 3, 1, 'АИ-95')");
    exec(
        "INSERT INTO CARD_EVENT (ID, ID_KARTY, EVENT_CODE, DATE_EVENT, ID_EMPLOYEE, PURSE_LIST) "
        "VALUES (9000901, 900012, 0, :A, 5, '1,3'), (9000902, 900012, 5, :B, NULL, '1'), "
        "(9000903, 900012, 5, :C, NULL, '3,7'), (9000904, 900005, 0, :D, 5, '1')",
        {{"A", at(2024, 3, 2, 9)},
         {"B", at(2024, 3, 4, 9)},
         {"C", at(2024, 3, 6, 9)},
         {"D", at(2024, 3, 3, 9)}});
    // The charges: firm 1906's account topped up on 10 March in the services 1 .. 16 (service n:
    // 100 * n).
    for (int service = 1; service <= 16; ++service)
        exec(
            "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
            "AMOUNT, SUMPRICE) VALUES (:ID, :D, 1906, 1, 1, :S, 1, :V, :V)",
            {{"ID", 9000500 + service},
             {"D", at(2024, 3, 10)},
             {"S", service},
             {"V", double(100 * service)}});
    // The card operations' firm 1907 "Сигма": 2000.00 on its account in February; card 900013
    // (holder "Сигма", in March up to 15 March 00:00 "Иванов И.И.") gets 300.00 from the
    // account on 2 March and gives 50.00 back on 21 March; АИ-92 bought twice at the client's
    // price 50.00 from money (at the point of sale's 51.00 and 52.00) and ДТ once from its own
    // purse.
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DOGOVOR) VALUES "
        "(1907, 1, 'Сигма', 0, 1, 'С-1907')");
    exec(
        "INSERT INTO ACCOUNT (ID_CLIENT, WHO, ID_ACCOUNT, NAME, ID_SERVICE) VALUES (1907, 1, 1, "
        "'Основной счёт', 1)");
    exec(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE) VALUES (900013, 7900900013, 0, 1907, 1, 'Сигма', 0, 0, :D)",
        {{"D", at(2024, 1, 10)}});
    exec(
        "INSERT INTO CARD_HOLDER_HISTORY (ID, ID_KARTY, OWNER, DATE_FROM, DATE_TO) VALUES "
        "(9003, 900013, 'Иванов И.И.', :A, :B)",
        {{"A", at(2024, 1, 10, 0)}, {"B", at(2024, 3, 15, 0)}});
    exec(
        "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
        "AMOUNT, SUMPRICE, IS_PURSE_CHANGE, ID_KARTY) VALUES "
        "(9000601, :A, 1907, 1, 1, 1, 1, 2000.00, 2000.00, 0, NULL), "
        "(9000602, :B, 1907, 1, 1, 1, -1, 300.00, 300.00, 1, 900013), "
        "(9000603, :C, 1907, 1, 1, 1, 1, 50.00, 50.00, 1, 900013)",
        {{"A", at(2024, 2, 1)}, {"B", at(2024, 3, 2, 10)}, {"C", at(2024, 3, 21, 10)}});
    struct Sale {
        int id, day, service, purse;
        double amount, beforePrice, beforeSum, discount, afterPrice, afterSum, posPrice, posSum;
    };
    const Sale sales[] = {
        {9000701, 3, 2, 1, 10, 50.80, 508.00, 8.00, 50.00, 500.00, 51.00, 510.00},
        {9000702, 4, 2, 1, 20, 51.00, 1020.00, 20.00, 50.00, 1000.00, 52.00, 1040.00},
        {9000703, 20, 5, 5, 4, 60.00, 240.00, 0, 60.00, 240.00, 60.00, 240.00}};
    for (const Sale& t : sales)
        exec(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, "
            "ID_OPERATION, ID_CURRENCY, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, "
            "AFTER_PRICE, AFTER_SUMPRICE, TERMINAL_PRICE, TERMINAL_SUM) VALUES (:ID, :G, :D, :D, "
            "900013, 1907, 1, 1, 1, 1, 100, 1, :S, 1, :P, :A, :BP, :BS, :DS, :AP, :AS, :TP, :TS)",
            {{"ID", t.id},
             {"G", "CLIENTBOOK-" + std::to_string(t.id)},
             {"D", at(2024, 3, t.day, 10)},
             {"S", t.service},
             {"P", t.purse},
             {"A", t.amount},
             {"BP", t.beforePrice},
             {"BS", t.beforeSum},
             {"DS", t.discount},
             {"AP", t.afterPrice},
             {"AS", t.afterSum},
             {"TP", t.posPrice},
             {"TS", t.posSum}});
    // Their corrections and compensations: the first sale compensated 10.00 by a volume tariff
    // (2 %) on 10 March; the second corrected (2 litres, 100.00 less) on 5 March and compensated
    // 20.00 on 31 March 23:00, taken by the database only on 1 April; the ДТ corrected on 22
    // March (half a litre and 30.00 more).
    exec(
        "INSERT INTO TRN_CORRECTION (ID, ID_TRN, TYPE_CORR, DATE_CORR, DATE_PROCESSING, DAMOUNT, "
        "DPRICETRM, DPRICECLN, DSUMPRICE, KIND, VALUE_D) VALUES "
        "(9001, 9000701, 1, :A1, :A2, 0, NULL, -1.00, -10.00, 'Скидка за объём', 2), "
        "(9002, 9000702, 2, :B1, :B2, -2.000, 0, 0, -100.00, NULL, NULL), "
        "(9003, 9000702, 1, :C1, :C2, 0, NULL, -1.00, -20.00, 'Скидка за объём', 2), "
        "(9004, 9000703, 2, :D1, :D2, 0.500, 0, 0, 30.00, NULL, NULL)",
        {{"A1", at(2024, 3, 10, 10)},
         {"A2", at(2024, 3, 10, 11)},
         {"B1", at(2024, 3, 5, 9)},
         {"B2", at(2024, 3, 5, 10)},
         {"C1", at(2024, 3, 31, 23)},
         {"C2", at(2024, 4, 1, 8)},
         {"D1", at(2024, 3, 22, 9)},
         {"D2", at(2024, 3, 22, 10)}});
    // The record lists: firm 1908 "Тау" with card 900014 and firm 1909 "Ипсилон". The
    // postponed account operations 50 to 62 of firm 1908 (operation n on day n - 48 of March):
    // the top-ups 50 to 59 in money (50: 100.00 formed, 51: 20.00 returned, 52: 60.00 realised,
    // 53 to 59: 1.00 to 7.00), the write-offs 60 to 62 in АИ-92 (30, 5 and 25 litres).
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DOGOVOR) VALUES "
        "(1908, 1, 'Тау', 0, 1, 'Т-1908'), (1909, 1, 'Ипсилон', 0, 1, 'И-1909')");
    exec(
        "INSERT INTO ACCOUNT (ID_CLIENT, WHO, ID_ACCOUNT, NAME, ID_SERVICE) VALUES "
        "(1908, 1, 1, 'Основной счёт', 1), (1909, 1, 1, 'Основной счёт', 1)");
    exec(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE) VALUES (900014, 7900900014, 0, 1908, 1, 'Тау', 0, 0, :D)",
        {{"D", at(2024, 1, 10)}});
    for (int op = 50; op <= 62; ++op) {
        const bool writeOff = op >= 60;
        const char* names[] = {
            "ОП сформирована", "ОП возвращена", "ОП реализована", "ОП отправлена", "ОП шаг 54",
            "ОП шаг 55",       "ОП шаг 56",     "ОП шаг 57",      "ОП шаг 58",     "ОП шаг 59",
            "ОС сформировано", "ОС возвращено", "ОС реализовано"};
        exec(
            "INSERT INTO OPERATION (ID, SHORT_NAME, LONG_NAME, KIND, IS_PURSE, SIGN) VALUES "
            "(:ID, :N, :N, 'POSTPONED', 0, :S)",
            {{"ID", op}, {"N", names[op - 50]}, {"S", writeOff ? -1 : 1}});
        const double topUps[] = {100.00, 20.00, 60.00, 1, 2, 3, 4, 5, 6, 7};
        const double litres[] = {30, 5, 25};
        const double value = writeOff ? litres[op - 60] : topUps[op - 50];
        core::Variant card;
        if (op == 50 || op == 60) card = core::Variant(std::int64_t(900014));
        exec(
            "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
            "AMOUNT, SUMPRICE, ID_OPERATION, ID_KARTY, IS_POSTPONED) VALUES (:ID, :D, 1908, 1, 1, "
            ":S, :M, :A, :P, :OP, :K, 1)",
            {{"ID", 9000800 + op},
             {"D", at(2024, 3, op - 48, 10)},
             {"S", writeOff ? 2 : 1},
             {"M", writeOff ? -1 : 1},
             {"A", value},
             {"P", writeOff ? 0.0 : value},
             {"OP", op},
             {"K", card}});
    }
    // Firm 1909's postponed top-up: 40.00 formed on 15 March.
    exec(
        "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
        "AMOUNT, SUMPRICE, ID_OPERATION, IS_POSTPONED) VALUES (9000863, :D, 1909, 1, 1, 1, 1, "
        "40.00, 40.00, 50, 1)",
        {{"D", at(2024, 3, 15, 10)}});
    // Their payment documents (money, by account change reason): firm 1908 on 5 March 1000.00
    // "п/п 15" (reason 1) and 250.50 without comments (reason 2), on 12 March 300.00 written off
    // "Ошибка зачисления" (reason 1) and 75.25 (reason 3); firm 1909 on 5 March 700.00 "п/п 21"
    // (reason 1).
    exec(
        "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
        "AMOUNT, SUMPRICE, ID_REASON, COMMENTS) VALUES "
        "(9000871, :A, 1908, 1, 1, 1, 1, 1000.00, 1000.00, 1, 'п/п 15'), "
        "(9000872, :B, 1908, 1, 1, 1, 1, 250.50, 250.50, 2, NULL), "
        "(9000873, :C, 1908, 1, 1, 1, -1, 300.00, 300.00, 1, 'Ошибка зачисления'), "
        "(9000874, :D, 1908, 1, 1, 1, 1, 75.25, 75.25, 3, NULL), "
        "(9000875, :E, 1909, 1, 1, 1, 1, 700.00, 700.00, 1, 'п/п 21')",
        {{"A", at(2024, 3, 5, 10)},
         {"B", at(2024, 3, 5, 15)},
         {"C", at(2024, 3, 12, 11)},
         {"D", at(2024, 3, 12, 12)},
         {"E", at(2024, 3, 5, 12)}});
    // The tariffs of firm 1908 (CLIENT_TARIFF): АИ-92 50.00 from 1 February 2024 and 51.50 from
    // 10 March 12:00, ДТ 60.00 from 15 March; money 1.00 from 1 April. Firm 1909 has none.
    exec(
        "INSERT INTO CLIENT_TARIFF (ID, ID_CLIENT, WHO, ID_SERVICE, DATE_FROM, PRICE) VALUES "
        "(9001, 1908, 1, 2, :A, 50.00), (9002, 1908, 1, 2, :B, 51.50), "
        "(9003, 1908, 1, 5, :C, 60.00), (9004, 1908, 1, 1, :D, 1.00)",
        {{"A", at(2024, 2, 1, 0)},
         {"B", at(2024, 3, 10, 12)},
         {"C", at(2024, 3, 15, 0)},
         {"D", at(2024, 4, 1, 0)}});
    // The OIL records of firm 1908's card 900014 (CARD_OIL): АИ-92 limit 300 (day 50) made on
    // 3 March 09:00, realised on 3 March 10:00; ДТ 500 (month, day 40) made on 5 March, sent,
    // valid to 10 March (overdue); money 5000.00 (week, day 1000.00) made on 20 March, deleted;
    // АИ-92 made in February, generated.
    exec(
        "INSERT INTO CARD_OIL (ID, ID_KARTY, ID_SERVICE, DAY_LIMIT, TYPE_LIMIT, DATE_OIL, "
        "LIMIT_OIL, STATE, DATE_FROM, DATE_TO, DATE_EXEC) VALUES "
        "(9001, 900014, 2, 50, 0, :A, 300, 2, :A0, :A1, :AX), "
        "(9002, 900014, 5, 40, 2, :B, 500, 1, :B0, :B1, NULL), "
        "(9003, 900014, 1, 1000.00, 1, :C, 5000.00, 3, :C0, :C1, NULL), "
        "(9004, 900014, 2, 10, 0, :D, 100, 0, :D0, :D1, NULL)",
        {{"A", at(2024, 3, 3, 9)},
         {"A0", at(2024, 3, 3, 0)},
         {"A1", at(2024, 3, 31, 0)},
         {"AX", at(2024, 3, 3, 10)},
         {"B", at(2024, 3, 5, 9)},
         {"B0", at(2024, 3, 5, 0)},
         {"B1", at(2024, 3, 10, 0)},
         {"C", at(2024, 3, 20, 9)},
         {"C0", at(2024, 3, 20, 0)},
         {"C1", at(2024, 3, 30, 0)},
         {"D", at(2024, 2, 20, 9)},
         {"D0", at(2024, 2, 20, 0)},
         {"D1", at(2099, 2, 28, 0)}});
    // Firm 1908's sales with card 900014 at the client's prices: АИ-92 10 litres at 51.00 on 6
    // March 10:00 and 5 at 52.00 at 11:00, ДТ 2 at 12.345 on 7 March, АИ-92 4 at 51.00 on 8 March.
    struct PricedSale {
        int id, day, hour, service;
        double amount, price, sum;
    };
    const PricedSale priced[] = {{9000881, 6, 10, 2, 10, 51.00, 510.00},
                                 {9000882, 6, 11, 2, 5, 52.00, 260.00},
                                 {9000883, 7, 10, 5, 2, 12.345, 24.69},
                                 {9000884, 8, 10, 2, 4, 51.00, 204.00}};
    // A sale with the client's card at its price, by its own point of sale (issuer 1, branch 1,
    // terminal 100); a day past 31 is in April.
    auto sale = [&](int card, int client, const PricedSale& t) {
        exec(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, "
            "ID_OPERATION, ID_CURRENCY, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, "
            "AFTER_PRICE, AFTER_SUMPRICE, TERMINAL_PRICE, TERMINAL_SUM) VALUES (:ID, :G, :D, :D, "
            ":K, :C, 1, 1, 1, 1, 100, 1, :S, 1, 1, :A, :P, :V, 0, :P, :V, :P, :V)",
            {{"ID", t.id},
             {"G", "CLIENTBOOK-" + std::to_string(t.id)},
             {"D", t.day > 31 ? at(2024, 4, t.day - 31, t.hour) : at(2024, 3, t.day, t.hour)},
             {"K", card},
             {"C", client},
             {"S", t.service},
             {"A", t.amount},
             {"P", t.price},
             {"V", t.sum}});
    };
    for (const PricedSale& t : priced) sale(900014, 1908, t);
    // The service turnovers: firm 1910 "Омега" with card 900015. Its sales in March: АИ-92 12
    // litres (600.00) on the 11th and 8 (400.00) on the 14th, money 150.00 on the 12th, ДТ 3
    // litres (180.00) on the 13th; АИ-92 5 litres on 2 April, past the period.
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DOGOVOR) VALUES "
        "(1910, 1, 'Омега', 0, 1, 'О-1910')");
    exec(
        "INSERT INTO ACCOUNT (ID_CLIENT, WHO, ID_ACCOUNT, NAME, ID_SERVICE) VALUES "
        "(1910, 1, 1, 'Основной счёт', 1)");
    exec(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE) VALUES (900015, 7900900015, 0, 1910, 1, 'Омега', 0, 0, :D)",
        {{"D", at(2024, 1, 10)}});
    const PricedSale omega[] = {{9000891, 11, 10, 2, 12, 50.00, 600.00},
                                {9000892, 12, 10, 1, 150, 1.00, 150.00},
                                {9000893, 13, 10, 5, 3, 60.00, 180.00},
                                {9000894, 14, 10, 2, 8, 50.00, 400.00},
                                {9000895, 33, 10, 2, 5, 50.00, 250.00}};
    for (const PricedSale& t : omega) sale(900015, 1910, t);
    // Firm 1910's fixed-price top-ups (FP_RECHARGE): its account АИ-92 100 litres at 50.00 on 4
    // March, money 300 at 1.00 on 9 March, ДТ 10 litres at 60.00 on 15 March and 5 of service 99
    // (not a service) on 10 March; its card АИ-92 20 litres at 50.00 on 6 March, 10 at 52.00 on 8
    // March and 30 at 50.00 on 2 April, past the period.
    exec(
        "INSERT INTO FP_RECHARGE (ID, ID_CLIENT, WHO, ID_KARTY, ID_SERVICE, DATE_RECHARGE, PRICE, "
        "AMOUNT, SUMMA) VALUES "
        "(9001, 1910, 1, NULL, 2, :A, 50, 100, 5000), (9002, 1910, 1, 900015, 2, :B, 50, 20, "
        "1000), "
        "(9003, 1910, 1, 900015, 2, :C, 52, 10, 520), (9004, 1910, 1, NULL, 1, :D, 1, 300, 300), "
        "(9005, 1910, 1, NULL, 99, :E, 10, 5, 50), (9006, 1910, 1, 900015, 2, :F, 50, 30, 1500), "
        "(9007, 1910, 1, NULL, 5, :G, 60, 10, 600)",
        {{"A", at(2024, 3, 4, 10)},
         {"B", at(2024, 3, 6, 10)},
         {"C", at(2024, 3, 8, 10)},
         {"D", at(2024, 3, 9, 10)},
         {"E", at(2024, 3, 10, 10)},
         {"F", at(2024, 4, 2, 10)},
         {"G", at(2024, 3, 15, 10)}});
    // The debt notice: firms 1911 "Альфа-2" and 1912 "Альфа" (manager, contract, phone). Up to
    // 31 March 1911 put 100.50 on its account (money) and took 10 litres of АИ-92 worth 200.00;
    // 1912 took 50.00 of money and 2 pieces of Товары worth 30.00.
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DOGOVOR, DATE_DOGOVOR, PHONE, "
        "FAX, MANAGER) VALUES "
        "(1911, 1, 'Альфа-2', 0, 1, 'А-1911', :D, '+7 495 111-11-11', '+7 495 111-11-12', "
        "'Белова Б.Б.'), (1912, 1, 'Альфа', 0, 1, 'А-1912', :D, NULL, NULL, 'Белова Б.Б.')",
        {{"D", at(2023, 5, 15, 0)}});
    exec(
        "INSERT INTO ACCOUNT (ID_CLIENT, WHO, ID_ACCOUNT, NAME, ID_SERVICE) VALUES "
        "(1911, 1, 1, 'Основной счёт', 1), (1912, 1, 1, 'Основной счёт', 1)");
    exec(
        "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
        "AMOUNT, SUMPRICE) VALUES "
        "(9000951, :A, 1911, 1, 1, 1, 1, 100.50, 100.50), (9000952, :B, 1911, 1, 1, 2, -1, 10, "
        "200.00), (9000953, :A, 1912, 1, 1, 1, -1, 50.00, 50.00), "
        "(9000954, :B, 1912, 1, 1, 9, -1, 2, 30.00)",
        {{"A", at(2024, 3, 5, 10)}, {"B", at(2024, 3, 6, 10)}});
    // The account turnover-4: firm 1910's account operations in March: money 1000.00 put on (2
    // March, reason 1, "Оплата"), АИ-92 50 litres put on (3 March, reason 2), Товары 3 pieces
    // taken (7 March, reason 1), Керосин (not active) 7 litres put on (5 March, reason 1).
    exec(
        "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
        "AMOUNT, SUMPRICE, ID_REASON, COMMENTS) VALUES "
        "(9000961, :A, 1910, 1, 1, 1, 1, 1000.00, 1000.00, 1, 'Оплата'), "
        "(9000962, :B, 1910, 1, 1, 2, 1, 50, 2500.00, 2, NULL), "
        "(9000963, :C, 1910, 1, 1, 9, -1, 3, 90.00, 1, NULL), "
        "(9000964, :D, 1910, 1, 1, 17, 1, 7, 350.00, 1, NULL)",
        {{"A", at(2024, 3, 2, 10)},
         {"B", at(2024, 3, 3, 10)},
         {"C", at(2024, 3, 7, 10)},
         {"D", at(2024, 3, 5, 10)}});
    // The odometer control: firm 1913 "Каппа". Card 900016 (tank 50 litres, at most 10 litres per
    // 100 km) in March: АИ-92 12 litres at 1000 km (the 11th), money 100.00 (the 12th), ДТ 3
    // litres at 1100 (the 13th), АИ-92 8 at 1150 (the 14th) and 60 at 1750 (the 15th). Card
    // 900017 (no tank, no maximum): АИ-92 70 litres at 300 km (the 16th) and 20 at 400 (the 17th).
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DOGOVOR) VALUES "
        "(1913, 1, 'Каппа', 0, 1, 'К-1913')");
    exec(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE, TANK_VOLUME) VALUES "
        "(900016, 7900900016, 0, 1913, 1, 'Петров П.', 0, 0, :D, 50), "
        "(900017, 7900900017, 0, 1913, 1, 'Сидоров С.', 0, 0, :D, NULL)",
        {{"D", at(2024, 1, 10)}});
    exec("INSERT INTO CARD_FUEL_NORM (ID_KARTY, MAX_CONSUMPTION) VALUES (900016, 10)");
    struct Reading {
        int id, card, day, service;
        double amount, price;
        int odometer;
    };
    const Reading readings[] = {
        {9000971, 900016, 11, 2, 12, 50.00, 1000}, {9000972, 900016, 12, 1, 100, 1.00, 0},
        {9000973, 900016, 13, 5, 3, 60.00, 1100},  {9000974, 900016, 14, 2, 8, 50.00, 1150},
        {9000975, 900016, 15, 2, 60, 50.00, 1750}, {9000976, 900017, 16, 2, 70, 50.00, 300},
        {9000977, 900017, 17, 2, 20, 50.00, 400}};
    for (const Reading& t : readings) {
        sale(t.card, 1913, {t.id, t.day, 10, t.service, t.amount, t.price, t.amount * t.price});
        if (t.odometer > 0)
            exec("UPDATE TRN SET ODOMETER = :O WHERE ID = :ID", {{"O", t.odometer}, {"ID", t.id}});
    }
    // The envelopes: firm 1914 "Мю" with a full name of 150 characters and the address "119000,
    // " and 80 characters; firm 1915 "Ню" with a full name of 151 characters, an address of 20
    // characters without a postal code and the contract "Н-1915".
    auto letters = [](const char* start, std::size_t count) {
        std::string text = start;
        while (core::characterCount(text) < count) text += "ж";
        return text;
    };
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DOGOVOR, ADRESS) VALUES "
        "(1914, 1, 'Мю', 0, 1, 'М-1914', :A), (1915, 1, 'Ню', 0, 1, 'Н-1915', :B)",
        {{"A", "119000, " + letters("Москва, ", 80)}, {"B", letters("Тверь, ", 20)}});
    exec(
        "INSERT INTO CLIENT_FULL_NAME (ID_CLIENT, WHO, FULL_NAME) VALUES (1914, 1, :A), "
        "(1915, 1, :B)",
        {{"A", letters("Общество Мю ", 150)}, {"B", letters("Общество Ню ", 151)}});

    // The reconciliation act: firm 2000 "Омега" owes 150.50 at the start of March (written off
    // on 20 February) and pays 200.00 on 4 March; firm 2001 "Сигма" has no movement at all.
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DOGOVOR) VALUES "
        "(2000, 1, 'Омега', 0, 1, 'О-2000'), (2001, 1, 'Сигма', 0, 1, 'С-2001')");
    exec(
        "INSERT INTO ACCOUNT (ID_CLIENT, WHO, ID_ACCOUNT, NAME, ID_SERVICE) VALUES "
        "(2000, 1, 1, 'Основной счёт', 1), (2001, 1, 1, 'Основной счёт', 1)");
    exec(
        "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
        "AMOUNT, SUMPRICE) VALUES "
        "(9002001, :A, 2000, 1, 1, 1, -1, 150.50, 150.50), "
        "(9002002, :B, 2000, 1, 1, 1, 1, 200.00, 200.00)",
        {{"A", at(2024, 2, 20, 10)}, {"B", at(2024, 3, 4, 10)}});
    // The act of selling-2's firm 2050 "Омега" with card 905050: on 12 March 0.2 litre of АИ-92
    // for 10.20 (discount 0.60), on 13 March the same given back (-0.2, -10.20), both at VAT 10 %
    // on the sale itself.
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DOGOVOR) VALUES "
        "(2050, 1, 'Омега', 0, 1, 'О-2050')");
    exec(
        "INSERT INTO ACCOUNT (ID_CLIENT, WHO, ID_ACCOUNT, NAME, ID_SERVICE) VALUES (2050, 1, 1, "
        "'Основной счёт', 1)");
    exec(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE) VALUES (905050, 7900905050, 0, 2050, 1, 'Омега', 0, 0, :D)",
        {{"D", at(2024, 1, 10)}});
    for (const auto& [id, day, amount, sum, discount] :
         {std::tuple{9005001, 12, 0.2, 10.20, 0.60}, std::tuple{9005002, 13, -0.2, -10.20, 0.0}})
        exec(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, "
            "ID_OPERATION, ID_CURRENCY, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, "
            "AFTER_PRICE, AFTER_SUMPRICE, NDS) VALUES (:ID, :G, :D, :D, 905050, 2050, 1, 1, 1, 1, "
            "100, 1, 2, 1, 1, :A, 51.00, :S, :DS, 51.00, :S, 10)",
            {{"ID", id},
             {"G", "CLIENTBOOK-" + std::to_string(id)},
             {"D", at(2024, 3, day, 10)},
             {"A", amount},
             {"S", sum},
             {"DS", discount}});
    // The online parameters: firm 2100 "Онлайн" (online since 01.03.2024, balance checked,
    // overdraft 1000) with one account limit row of АИ-92 and an all-zero one of ДТ; card
    // 7900902100 (type A, active, last online transaction 05.03.2024) with the limit "Топливо" of
    // АИ-92 (Monday and Wednesday 08:00-20:00, PIN and odometer asked) and an unnamed one of the
    // inactive Керосин (a two-day text), card 7900902101 (type B, blocked) with an unnamed money
    // limit. Firm 2101 "О'Нил" (no online state) with account limit rows of АИ-92, ДТ and the
    // inactive Керосин, and card 7900902102 (type C) with the limit "Дизель" of ДТ.
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DOGOVOR, OVERDRAFT) VALUES "
        "(2100, 1, 'Онлайн', 0, 1, 'О-2100', 1000), (2101, 1, 'О''Нил', 0, 1, 'О-2101', 0)");
    exec(
        "INSERT INTO ONLINE_ACCOUNT (ID_CLIENT, WHO, DATE_ONLINE, BALANCE, CHECK_BALANCE, "
        "CHECK_LIMIT) VALUES (2100, 1, :D, 5000, 'Y', 'N')",
        {{"D", at(2024, 3, 1)}});
    exec(
        "INSERT INTO ONLINE_ACCOUNT_LIMIT (ID, ID_CLIENT, WHO, ID_SERVICE, LIMIT_NAME, BALANCE, "
        "OVERDRAFT, TIME_CREDIT_BALANCE, DAILY_CURRENT, DAILY_LIMIT, MONTHLY_LIMIT) VALUES "
        "(2100, 2100, 1, 2, 'Счёт АИ-92', 100, 0, 0, 4, 50, 0), "
        "(2101, 2100, 1, 5, 'Счёт ДТ', 0, 0, 0, 0, 0, 0), "
        "(2102, 2101, 1, 2, 'Нил АИ-92', 0, 10, 0, 0, 0, 0), "
        "(2103, 2101, 1, 5, NULL, 0, 0, 5, 0, 0, 0), "
        "(2104, 2101, 1, 17, 'Нил керосин', 0, 0, 0, 0, 0, 7)");
    exec(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE) VALUES "
        "(902100, 7900902100, 0, 2100, 1, 'Онлайн А', 0, 0, :D), "
        "(902101, 7900902101, 0, 2100, 1, 'Онлайн Б', 0, 0, :D), "
        "(902102, 7900902102, 0, 2101, 1, 'Нил', 0, 0, :D)",
        {{"D", at(2024, 1, 10)}});
    exec(
        "INSERT INTO CARD_ONLINE (ID_KARTY, ONLINE_CARDTYPE_ONCARD, IS_ACTIVE, LAST_TRN_DATE) "
        "VALUES (902100, 1, 1, :D), (902101, 2, 0, NULL), (902102, 3, 1, NULL)",
        {{"D", at(2024, 3, 5)}});
    exec(
        "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, LIMIT_NAME, LIMIT_KIND, DAY_LIMIT, "
        "WEEK_LIMIT, MONTH_LIMIT, DAY_VALUE, WEEK_VALUE, MONTH_VALUE, WEEKDAYS, HOUR_FROM, "
        "HOUR_TO, ASK_PIN, ASK_ODOMETER, ASK_PLATE, BALANCE) VALUES "
        "(902100, 2, 1, 'Топливо', 1, 50, NULL, 1000, 10, 20, 30, '1010000', 8, 20, 1, 1, 0, "
        "12.5), "
        "(902100, 17, 1, NULL, 1, NULL, NULL, 200, 0, 0, 0, '11', NULL, NULL, 0, 0, 0, 0), "
        "(902101, 1, 1, NULL, 0, 500, NULL, NULL, 0, 0, 0, '1111111', NULL, NULL, 0, 0, 1, 0), "
        "(902102, 5, 1, 'Дизель', 1, 20, 100, NULL, 1, 2, 3, '0000011', 0, 23, 0, 0, 0, 0)");
    // The card parameters: firm 2102 "Параметры" (no online state) with card 7900902103 (type D,
    // active, never used online), whose first purse (money) has no limit name nor limit, the
    // days "11111" and 07:00-19:00 with PIN and plate asked, then "Лимит А" of АИ-92 (a limit in
    // money) and "Лимит Б" of ДТ (in debits, no limit: the card's first line's values); and the
    // offline card 7900902104 with "Сумма" of АИ-92, two unnamed purses of АИ-95 (a limit) and
    // АИ-98 (none) and "Дебеты" of ДТ (a limit of the card's own).
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DOGOVOR, OVERDRAFT) VALUES "
        "(2102, 1, 'Параметры', 0, 1, 'П-2102', 0)");
    exec(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE) VALUES "
        "(902103, 7900902103, 0, 2102, 1, 'Водитель Г', 0, 0, :D), "
        "(902104, 7900902104, 0, 2102, 1, 'Водитель Д', 0, 0, :D)",
        {{"D", at(2024, 1, 10)}});
    exec(
        "INSERT INTO CARD_ONLINE (ID_KARTY, ONLINE_CARDTYPE_ONCARD, IS_ACTIVE, LAST_TRN_DATE) "
        "VALUES (902103, 4, 1, NULL)");
    exec(
        "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, LIMIT_NAME, LIMIT_KIND, "
        "LIMIT_TYPE, DAY_LIMIT, WEEK_LIMIT, MONTH_LIMIT, DAY_VALUE, WEEK_VALUE, MONTH_VALUE, "
        "WEEKDAYS, HOUR_FROM, HOUR_TO, ASK_PIN, ASK_ODOMETER, ASK_PLATE, BALANCE) VALUES "
        "(902103, 1, 1, NULL, 0, 0, NULL, NULL, NULL, 0, 0, 0, '11111', 7, 19, 1, 0, 1, 300), "
        "(902103, 2, 1, 'Лимит А', 0, 0, 100, NULL, 3000, 10, 40, 90, '0000000', 0, 23, 0, 0, 0, "
        "0), "
        "(902103, 5, 1, 'Лимит Б', 1, 0, NULL, NULL, NULL, 2, 3, 4, '0000000', 9, 18, 0, 1, 0, 0), "
        "(902104, 2, 1, 'Сумма', 0, 0, 50, NULL, NULL, 5, 6, 7, '1111100', 6, 22, 1, 0, 0, 25.5), "
        "(902104, 3, 1, NULL, 1, 0, NULL, 7, NULL, 1, 1, 1, '1111100', 6, 22, 1, 0, 0, 0), "
        "(902104, 4, 1, NULL, 1, 0, NULL, NULL, NULL, 0, 0, 0, '0000001', NULL, NULL, 0, 1, 1, 0), "
        "(902104, 5, 1, 'Дебеты', 1, 1, NULL, NULL, 12, 0, 0, 3, '1111100', 6, 22, 1, 0, 0, 0)");

    // The turnover by fixed-price contracts: firm 2200 "Контракт" (card 922000) with the
    // contracts "ФЦ-1" (February to April, partly prepaid: 5000.00 asked, 3000.00 paid; АИ-92
    // 100 litres at 50.00, АИ-95 20 at 54.00, ДТ 50 at 60.00), "ФЦ-2" (March, fully prepaid:
    // АИ-98 40 at 52.00) and "ФЦ-3" (from 10 March, no prepayment: Услуги мойки 5 at 300.00,
    // never served); its fixed-price sales: АИ-92 10 on 20 February, 20 on 5 March, ДТ 5 on 6
    // March, АИ-98 15 on 7 March, АИ-92 5 on 2 April; АИ-92 3 on 8 March at an ordinary price.
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DOGOVOR) VALUES "
        "(2200, 1, 'Контракт', 0, 1, 'К-2200')");
    exec(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE) VALUES (922000, 7900922000, 0, 2200, 1, 'Контракт', 0, 0, :D)",
        {{"D", at(2023, 6, 1)}});
    exec(
        "INSERT INTO FP_CONTRACT (CONTRACT_GUID, ID_CLIENT, WHO, NUM, DATE_BEGIN, DATE_END, "
        "PREPAYMENT, PAYMENT, PAID) VALUES "
        "('FPC-2200-1', 2200, 1, 'ФЦ-1', :A, :B, 2, 5000.00, 3000.00), "
        "('FPC-2200-2', 2200, 1, 'ФЦ-2', :C, :D, 3, 2080.00, 2080.00), "
        "('FPC-2200-3', 2200, 1, 'ФЦ-3', :E, NULL, 1, 0, 0)",
        {{"A", at(2024, 2, 1, 0)},
         {"B", core::DateTime::fromDateTime(2024, 4, 30, 23, 59, 59, 999)},
         {"C", at(2024, 3, 1, 0)},
         {"D", core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999)},
         {"E", at(2024, 3, 10, 0)}});
    exec(
        "INSERT INTO FP_CONTRACT_SERVICE (CONTRACT_GUID, ID_SERVICE, PRICE, AMOUNT, ALARM_DAY, "
        "ALARM_WEEK, ALARM_MONTH) VALUES "
        "('FPC-2200-1', 2, 50.00, 100, 5, 20, 50), ('FPC-2200-1', 3, 54.00, 20, 0, 0, 0), "
        "('FPC-2200-1', 5, 60.00, 50, 2, 10, 30), ('FPC-2200-2', 4, 52.00, 40, 0, 0, 0), "
        "('FPC-2200-3', 10, 300.00, 5, 0, 0, 0)");
    // A sale of `card`'s client from `purse` at the moment given, at a fixed price or not.
    auto limitSale = [&](int id, int card, int client, core::DateTime when, int service, int purse,
                         double amount, double sum, int fixedPrice) {
        exec(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, "
            "ID_OPERATION, ID_CURRENCY, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, "
            "AFTER_PRICE, AFTER_SUMPRICE, IS_FIXED_PRICE) VALUES (:ID, :G, :D, :D, :K, :C, 1, 1, "
            "1, 1, 100, 1, :S, 1, :P, :A, :R, :V, 0, :R, :V, :F)",
            {{"ID", id},
             {"G", "CLIENTBOOK-" + std::to_string(id)},
             {"D", when},
             {"K", card},
             {"C", client},
             {"S", service},
             {"P", purse},
             {"A", amount},
             {"R", sum / amount},
             {"V", sum},
             {"F", fixedPrice}});
    };
    limitSale(9220001, 922000, 2200, at(2024, 2, 20, 10), 2, 1, 10, 500.00, 1);
    limitSale(9220002, 922000, 2200, at(2024, 3, 5, 10), 2, 1, 20, 1000.00, 1);
    limitSale(9220003, 922000, 2200, at(2024, 3, 6, 10), 5, 1, 5, 300.00, 1);
    limitSale(9220004, 922000, 2200, at(2024, 3, 7, 10), 4, 1, 15, 780.00, 1);
    limitSale(9220005, 922000, 2200, at(2024, 4, 2, 10), 2, 1, 5, 250.00, 1);
    limitSale(9220006, 922000, 2200, at(2024, 3, 8, 10), 2, 1, 3, 165.00, 0);

    // The turnover by limits: firm 2201 "Лимит" with card 922011 of the holder "Д'Арк" (money
    // 10000.00 a month, a limit in money; АИ-92 50 litres a day and ДТ 300 a month, limits in
    // quantity) and card 922012 of "Бонд" (money 1000.00 a week). Sales from the money purse in
    // February: АИ-92 20 litres (1000.00) on the 10th and 10 (500.00) on the 15th, ДТ 10
    // (600.00) on the 12th; from the АИ-92 purse at the month's edges: 100 litres at 31 January
    // 23:59:59.999, 5 at 1 February 00:00, 7 at 29 February 23:59:59.500, 100 at 1 March 00:00.
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DOGOVOR) VALUES "
        "(2201, 1, 'Лимит', 0, 1, 'Л-2201')");
    exec(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE) VALUES (922011, 7900922011, 0, 2201, 1, 'Д''Арк', 0, 0, :D), "
        "(922012, 7900922012, 0, 2201, 1, 'Бонд', 0, 0, :D)",
        {{"D", at(2023, 6, 1)}});
    exec(
        "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, LIMIT_NAME, LIMIT_KIND, DAY_LIMIT, "
        "WEEK_LIMIT, MONTH_LIMIT) VALUES "
        "(922011, 1, 1, 'Деньги', 0, NULL, NULL, 10000), (922011, 2, 1, 'АИ-92', 1, 50, NULL, "
        "NULL), "
        "(922011, 5, 1, 'ДТ', 1, NULL, NULL, 300), (922012, 1, 1, 'Деньги', 0, NULL, 1000, NULL)");
    limitSale(9220101, 922011, 2201, at(2024, 2, 10, 10), 2, 1, 20, 1000.00, 0);
    limitSale(9220102, 922011, 2201, at(2024, 2, 12, 10), 5, 1, 10, 600.00, 0);
    limitSale(9220103, 922011, 2201, at(2024, 2, 15, 10), 2, 1, 10, 500.00, 0);
    limitSale(9220104, 922011, 2201, at(2024, 2, 1, 0), 2, 2, 5, 250.00, 0);
    limitSale(9220105, 922011, 2201, core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 500), 2,
              2, 7, 350.00, 0);
    limitSale(9220106, 922011, 2201, core::DateTime::fromDateTime(2024, 1, 31, 23, 59, 59, 999), 2,
              2, 100, 5000.00, 0);
    limitSale(9220107, 922011, 2201, at(2024, 3, 1, 0), 2, 2, 100, 5000.00, 0);

    // The turnover by services: firm 2310 "Сигма-Т" (import id "IMP-2310") with card 902310.
    // Its account: money 1000.00 put on (2 March, "Оплата"), АИ-92 40 litres at 50.00 (2000.00)
    // put on (3 March) and the same taken off (20 March). Its card's sales from the money purse:
    // ДТ 5 litres at 60.00 (300.00, 310.00 before a discount of 10.00) on 5 March, АИ-92 10
    // litres at 50.00 (500.00) on 6 March, ДТ 2 litres (120.00) on 7 March, online and not
    // confirmed.
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DOGOVOR, IMPORT_ID) VALUES "
        "(2310, 1, 'Сигма-Т', 0, 1, 'С-2310', 'IMP-2310')");
    exec(
        "INSERT INTO ACCOUNT (ID_CLIENT, WHO, ID_ACCOUNT, NAME, ID_SERVICE) VALUES (2310, 1, 1, "
        "'Основной счёт', 1)");
    exec(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE) VALUES (902310, 7900902310, 0, 2310, 1, 'Сигма-Т', 0, 0, :D)",
        {{"D", at(2024, 1, 10)}});
    exec(
        "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
        "AMOUNT, PRICE, SUMPRICE, COMMENTS) VALUES "
        "(923201, :A, 2310, 1, 1, 1, 1, 0, NULL, 1000.00, 'Оплата'), "
        "(923202, :B, 2310, 1, 1, 2, 1, 40, 50, 2000.00, NULL), "
        "(923203, :C, 2310, 1, 1, 2, -1, 40, 50, 2000.00, NULL)",
        {{"A", at(2024, 3, 2, 10)}, {"B", at(2024, 3, 3, 10)}, {"C", at(2024, 3, 20, 10)}});
    for (const auto& [id, day, service, amount, price, sum, discount, online] :
         {std::tuple{923204, 5, 5, 5.0, 60.0, 300.0, 10.0, 0},
          std::tuple{923205, 6, 2, 10.0, 50.0, 500.0, 0.0, 0},
          std::tuple{923206, 7, 5, 2.0, 60.0, 120.0, 0.0, 1}})
        exec(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, "
            "ID_OPERATION, ID_CURRENCY, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, "
            "AFTER_PRICE, AFTER_SUMPRICE, IS_ONLINE, IS_CONFIRMED) VALUES (:ID, :G, :D, :D, "
            "902310, 2310, 1, 1, 1, 1, 100, 1, :S, 1, 1, :A, :P, :B, :DS, :P, :V, :O, :CF)",
            {{"ID", id},
             {"G", "CLIENTBOOK-" + std::to_string(id)},
             {"D", at(2024, 3, day, 10)},
             {"S", service},
             {"A", amount},
             {"P", price},
             {"B", sum + discount},
             {"DS", discount},
             {"V", sum},
             {"O", online},
             {"CF", 1 - online}});
    // The fixed-price activities: firm 2311 "Фикс-Т" (card 902311) and firm 2312 "Фикс-2".
    // Entries of 2311: FX-1 АИ-92 100 litres at 50.00 bought 10 February (20 sold on 15 February,
    // 30 on 5 March, 10 given back on 20 March); FX-2 АИ-92 50 at 52.00 bought 8 March by a
    // transaction (10 sold on 9 March, 15 given back on 3 April); FX-3 ДТ 40 at 60.00 bought 1
    // February, untouched; FX-4 ДТ 10 at 61.00 bought 12 March and sold on 14 March. Entry of
    // 2312: FX-5 АИ-92 20 at 50.00 bought 2 March. Card 902311's purses under scheme 7: АИ-92
    // 12.5, ДТ 4; under scheme 1 АИ-92 99 (not counted).
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DOGOVOR) VALUES "
        "(2311, 1, 'Фикс-Т', 0, 1, 'Ф-2311'), (2312, 1, 'Фикс-2', 0, 1, 'Ф-2312')");
    exec(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE) VALUES (902311, 7900902311, 0, 2311, 1, 'Фикс-Т', 0, 0, :D)",
        {{"D", at(2024, 1, 10)}});
    exec(
        "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, BALANCE) VALUES "
        "(902311, 2, 7, 12.5), (902311, 5, 7, 4), (902311, 2, 1, 99)");
    exec(
        "INSERT INTO FIXED_PRICE_ENTRY (ID, ID_CLIENT, WHO, LINK_GUID, ID_SERVICE, TYPE_RECORD, "
        "DATE_RECORD, PRICE, AMOUNT, SUMMA, REALIZ, REALIZ_SUMM, DATE_TRN) VALUES "
        "(923101, 2311, 1, 'FX-1', 2, 1, :A, 50, 100, 5000, 0, 0, NULL), "
        "(923102, 2311, 1, 'FX-1', 2, 2, :B, 50, -10, -500, 0, 0, :B), "
        "(923103, 2311, 1, 'FX-2', 2, 1, :C, 52, 50, 2600, 0, 0, :C), "
        "(923104, 2311, 1, 'FX-2', 2, 2, :D, 52, -15, -780, 0, 0, :D), "
        "(923105, 2311, 1, 'FX-3', 5, 1, :E, 60, 40, 2400, 0, 0, NULL), "
        "(923106, 2311, 1, 'FX-4', 5, 1, :F, 61, 10, 610, 0, 0, NULL), "
        "(923107, 2312, 1, 'FX-5', 2, 1, :G, 50, 20, 1000, 0, 0, NULL)",
        {{"A", at(2024, 2, 10, 10)},
         {"B", at(2024, 3, 20, 10)},
         {"C", at(2024, 3, 8, 10)},
         {"D", at(2024, 4, 3, 10)},
         {"E", at(2024, 2, 1, 10)},
         {"F", at(2024, 3, 12, 10)},
         {"G", at(2024, 3, 2, 10)}});
    for (const auto& [id, month, day, service, amount, price, entry] :
         {std::tuple{923111, 2, 15, 2, 20.0, 50.0, 923101},
          std::tuple{923112, 3, 5, 2, 30.0, 50.0, 923101},
          std::tuple{923113, 3, 9, 2, 10.0, 52.0, 923103},
          std::tuple{923114, 3, 14, 5, 10.0, 61.0, 923106}})
        exec(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, "
            "ID_OPERATION, ID_CURRENCY, ID_SCHEME, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, "
            "AFTER_PRICE, AFTER_SUMPRICE, IS_FIXED_PRICE, ID_FIXED_PRICE) VALUES (:ID, :G, :D, "
            ":D, 902311, 2311, 1, 1, 1, 1, 100, 1, :S, 1, :S, 7, :A, :P, :V, :P, :V, 1, :F)",
            {{"ID", id},
             {"G", "CLIENTBOOK-" + std::to_string(id)},
             {"D", at(2024, month, day, 10)},
             {"S", service},
             {"A", amount},
             {"P", price},
             {"V", amount * price},
             {"F", entry}});
    // The goods release form: private person 2313 "Лесной И.И." (card 902313, INN, address,
    // contract and bank) bought in March 10 litres of АИ-92 at 50.00 (500.00, 5.00 discount) on
    // the 4th and 2 pieces of Товары (no service type) at 75.00 (150.00) on the 5th at the
    // network's own point of sale, and 5 litres of ДТ at 60.00 (300.00) on the 6th at another
    // network's (issuer 2), all at the services' VAT of 20 %.
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, INN, ADRESS, DOGOVOR, BANK_NAME, "
        "BANK_ACCOUNT, BANK_CORR) VALUES (2313, 0, 'Лесной И.И.', 3, 1, '771234567890', "
        "'Москва, ул. Лесная, 5', 'Л-2313', 'Банк Восток', '40817810000000002313', "
        "'30101810000000000313')");
    exec(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE) VALUES (902313, 7900902313, 0, 2313, 0, 'Лесной И.И.', 0, 0, :D)",
        {{"D", at(2024, 1, 10)}});
    for (const auto& [id, day, issuer, service, amount, price, discount] :
         {std::tuple{923301, 4, 1, 2, 10.0, 50.0, 5.0}, std::tuple{923302, 5, 1, 9, 2.0, 75.0, 0.0},
          std::tuple{923303, 6, 2, 5, 5.0, 60.0, 0.0}})
        exec(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, "
            "ID_OPERATION, ID_CURRENCY, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, "
            "AFTER_PRICE, AFTER_SUMPRICE) VALUES (:ID, :G, :D, :D, 902313, 2313, 0, :I, 1, 1, "
            "100, :OWN, :S, 1, 1, :A, :P, :B, :DS, :P, :V)",
            {{"ID", id},
             {"G", "CLIENTBOOK-" + std::to_string(id)},
             {"D", at(2024, 3, day, 10)},
             {"I", issuer},
             {"OWN", issuer == 1 ? 1 : 0},
             {"S", service},
             {"A", amount},
             {"P", price},
             {"B", amount * price + discount},
             {"DS", discount},
             {"V", amount * price}});
}

}  // namespace schema
