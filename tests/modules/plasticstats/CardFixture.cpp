/*
 * Fills a database with hand-picked cards, purses, transactions and limits whose values cover edge
 * cases such as NULL, zero, negative and missing rows. The work is split in two steps: the first
 * builds client 900 with its cards and their transactions, the second adds contract details to
 * that client and creates client 910 with cards rich in limits and tags. The second step updates
 * rows of the first, so it must run after it on the same database. IDs are fixed and nothing is
 * deleted beforehand, so both steps expect them to be unused. Neither step begins or commits a
 * transaction; that stays with the caller.
 */
#include "CardFixture.h"

#include "core/DateTime.h"

namespace plasticstatstest {

// Rows go in from owner to dependent: client, cards, then what refers to a card. The transactions
// name point of sale, service and operation IDs that are not inserted here, so the seed has to be
// loaded first.
void addCardFixture(db::Session& s) {
    // Takes year, month, day, hour, minute; seconds are fixed at 0, so expected times can be
    // compared exactly.
    auto at = [](int y, int mo, int d, int h, int mi) {
        return core::Variant(core::DateTime::fromDateTime(y, mo, d, h, mi, 0));
    };
    s.execute(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DATE_CREATE, IMPORT_ID) "
        "VALUES (900, 1, 'ООО Пластик', 0, 1, :D, '4711')",
        {{"D", at(2023, 1, 1, 0, 0)}});
    // The three cards differ on purpose: 9001 has state 5 and two addresses in one comma-separated
    // field, 9002 has no owner, 9003 has an owner but no address.
    s.execute(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, E_MAIL) VALUES "
        "(9001, 9900000001, 0, 900, 1, 'Иванов И.И.', 5, 0, 'a@plastic.ru,b@plastic.ru'), "
        "(9002, 9900000002, 0, 900, 1, NULL, 1, 0, NULL), "
        "(9003, 9900000003, 0, 900, 1, 'Петров П.П.', 1, 0, NULL)");
    // DAY_LIMIT takes positive, zero, negative and NULL values, so code reading it meets each
    // case. The balance 40.256 has three decimals, which shows whether a reader rounds to two
    // (40.26) or cuts off (40.25).
    s.execute(
        "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, LIMIT_KIND, DAY_LIMIT, BALANCE) "
        "VALUES (9001, 1, 1, 0, 500, 1234.5), (9001, 2, 1, 1, 0, 10), (9001, 3, 1, 1, -5, 7), "
        "(9001, 5, 4, 1, 60, 40.256), (9002, 3, 1, 1, 100, 0), (9003, 1, 1, 0, NULL, 99)");
    // Card 9003 gets no row here, so an inner join on CARD_ONLINE would drop it.
    s.execute(
        "INSERT INTO CARD_ONLINE (ID_KARTY, ONLINE_CARDTYPE_ONCARD, IS_ACTIVE) "
        "VALUES (9001, 1, 1), (9002, 6, 1)");
    s.execute(
        "INSERT INTO CARD_ISSUE_CODE (ID_KARTY, PAN_COD, PIN_CODE) "
        "VALUES (9001, '4000000000000001', '1234')");
    s.execute(
        "INSERT INTO CARD_EVENT (ID, ID_KARTY, EVENT_CODE, DATE_EVENT, PURSE_LIST) VALUES "
        "(90001, 9001, 1, :A1, NULL), (90002, 9001, 5, :A2, 'Утеря'), (90003, 9002, 1, :B1, NULL)",
        {{"A1", at(2024, 1, 10, 10, 0)},
         {"A2", at(2024, 2, 1, 9, 30)},
         {"B1", at(2024, 1, 15, 8, 0)}});
    // Card 9002 belongs to both 901 and 902, so joining cards to their groups yields it twice.
    // Group 903 stays without cards.
    s.execute(
        "INSERT INTO CARD_GROUP (ID, HOLDER_KIND, NAME, DESCRIPTION) VALUES "
        "(901, 0, 'Пластик', 'Карты фирмы'), (902, 0, 'Пластик-2', NULL), (903, 0, 'Пустая', "
        "NULL)");
    s.execute(
        "INSERT INTO CARD_GROUP_ITEM (ID_GROUP, ID_KARTY) VALUES (901, 9001), (901, 9002), "
        "(902, 9002), (902, 9003)");
    // Point of sale 1/1/1 of the seed; operation 1 a sale, 2 a return to the account, 3 a
    // return onto the card; the purse a transaction is taken from; prices as quantity and sums
    // give them.
    const struct {
        // The purse value is written to ID_CURRENCY. Row 990007 uses purse 1 of card 9002, which
        // has no CARD_PURSE row for it.
        int id, card, day, month, service, operation, purse;
        // Keep the sums consistent when editing a row: amount * beforePrice = after + discount,
        // and amount * afterPrice = after. For 990001, 10 * 52 = 520 = 500 + 20 and 10 * 50 = 500.
        // Returns carry minus signs in amount, after and discount alike: -2 * 52 = -104 = -100 -
        // 4.
        double amount, after, discount, beforePrice, afterPrice;
        // fixedPrice also picks the scheme in the insert below: 4 when set, otherwise 1.
        int online, confirmed, fixedPrice;
    } trns[] = {{990001, 9001, 5, 1, 2, 1, 2, 10, 500, 20, 52, 50, 0, 1, 0},
                {990002, 9001, 7, 1, 2, 1, 2, 5, 250, 0, 50, 50, 1, 1, 0},
                {990003, 9001, 8, 1, 1, 1, 1, 100, 100, 0, 1, 1, 0, 1, 0},
                {990004, 9001, 10, 1, 2, 3, 2, -2, -100, -4, 52, 50, 0, 1, 0},
                {990005, 9001, 5, 2, 3, 1, 3, 30, 1500, 0, 50, 50, 0, 1, 0},
                {990006, 9002, 6, 1, 3, 1, 3, 20, 1100.5, 10.5, 55.55, 55.025, 0, 1, 0},
                {990007, 9002, 9, 1, 2, 1, 1, 4, 200, 0, 50, 50, 1, 0, 0},
                {990008, 9003, 12, 1, 5, 1, 1, 50, 2500, 25, 50.5, 50, 0, 1, 1},
                {990009, 9003, 15, 2, 5, 2, 1, -10, -500, -5, 50.5, 50, 0, 1, 1}};
    // :D is bound once and fills both DATEOF and DATE_PROCESSING, at noon of the given day in
    // 2024. BEFORE_SUMPRICE is not in the table but computed as after + discount.
    for (const auto& t : trns)
        s.execute(
            "INSERT INTO TRN (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, ID_EMITENT, "
            "ID_FILIAL, ID_POS, ID_SERVICE, ID_OPERATION, ID_CURRENCY, ID_SCHEME, AMOUNT, "
            "BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, AFTER_PRICE, AFTER_SUMPRICE, IS_ONLINE, "
            "IS_CONFIRMED, IS_FIXED_PRICE) VALUES (:I, :D, :D, :K, 900, 1, 1, 1, 1, :S, :O, :C, "
            ":SC, :A, :BP, :B, :R, :AP, :P, :ON, :CF, :FP)",
            {{"I", core::Variant(std::int64_t(t.id))},
             {"D", at(2024, t.month, t.day, 12, 0)},
             {"K", core::Variant(std::int64_t(t.card))},
             {"S", core::Variant(std::int64_t(t.service))},
             {"O", core::Variant(std::int64_t(t.operation))},
             {"C", core::Variant(std::int64_t(t.purse))},
             {"SC", core::Variant(std::int64_t(t.fixedPrice ? 4 : 1))},
             {"A", core::Variant(t.amount)},
             {"BP", core::Variant(t.beforePrice)},
             {"B", core::Variant(t.after + t.discount)},
             {"R", core::Variant(t.discount)},
             {"AP", core::Variant(t.afterPrice)},
             {"P", core::Variant(t.after)},
             {"ON", core::Variant(std::int64_t(t.online))},
             {"CF", core::Variant(std::int64_t(t.confirmed))},
             {"FP", core::Variant(std::int64_t(t.fixedPrice))}});
    // The period ends on 6 January 2024, between transactions 990001 (5 January) and 990002 (7
    // January), so the first falls under the former owner and the second does not.
    s.execute(
        "INSERT INTO CARD_HOLDER_HISTORY (ID, ID_KARTY, OWNER, DATE_FROM, DATE_TO) "
        "VALUES (9901, 9001, 'Сидоров С.С.', :F, :T)",
        {{"F", at(2023, 12, 1, 0, 0)}, {"T", at(2024, 1, 6, 0, 0)}});
    // The first two rows start at the exact moment of the transaction they name, 5 and 7 January
    // at noon; moving those transactions means moving F1 and F2 too. The third row has no
    // transaction.
    s.execute(
        "INSERT INTO POSTPONED_OP (ID, ID_KARTY, ID_PURSE, AMOUNT, DATE_FROM, DATE_TO, STATE, "
        "ID_TRN) VALUES (9901, 9001, 2, 3, :F1, :T1, 0, 990001), "
        "(9902, 9001, 2, 1, :F2, :T2, 1, 990002), (9903, 9001, 1, 7, :F2, :T1, 3, NULL)",
        {{"F1", at(2024, 1, 5, 12, 0)},
         {"T1", at(2024, 1, 20, 0, 0)},
         {"F2", at(2024, 1, 7, 12, 0)},
         {"T2", at(2024, 2, 15, 0, 0)}});
    s.execute(
        "INSERT INTO EMPLOYEE (ID_CHELOVEKA, F_I_O, POST) VALUES (9901, 'Кассир К.К.', NULL)");
    // Must follow the inserts of the event and the employee. The other events keep no employee.
    s.execute("UPDATE CARD_EVENT SET ID_EMPLOYEE = 9901 WHERE ID = 90001");
    s.execute(
        "INSERT INTO CARD_EVENT (ID, ID_KARTY, EVENT_CODE, DATE_EVENT, PURSE_LIST) "
        "VALUES (90004, 9003, 1, :C1, NULL)",
        {{"C1", at(2024, 1, 20, 11, 0)}});
}

// Call after addCardFixture: the updates of client 900 and card 9001 would otherwise match no row
// and change nothing, without an error.
void addActFixture(db::Session& s) {
    auto day = [](int y, int mo, int d) {
        return core::Variant(core::DateTime::fromDate(y, mo, d));
    };
    s.execute(
        "UPDATE CLIENT SET DOGOVOR = '17/К', DATE_DOGOVOR = :D, ADRESS = 'Самара, ул. Лесная, 5', "
        "INN = '6312000001', KPP = '631201001' WHERE ID = 900 AND WHO = 1",
        {{"D", day(2023, 2, 1)}});
    s.execute("UPDATE CARD SET DATE_ISSUE = :D WHERE ID = 9001", {{"D", day(2024, 1, 10)}});
    // Bears the same name as client 900, so the two can be told apart by ID or contract but not by
    // name.
    s.execute(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DATE_CREATE, DOGOVOR, "
        "DATE_DOGOVOR, ADRESS, INN, KPP) VALUES (910, 1, 'ООО Пластик', 0, 1, :C, '21/К', :D, "
        "'Тольятти, ул. Новая, 2', '6320000002', '632001001')",
        {{"C", day(2023, 1, 1)}, {"D", day(2023, 5, 5)}});
    s.execute(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE) VALUES (9011, 9900000011, 0, 910, 1, 'Орлов О.О.', 1, 0, :D), "
        "(9012, 9900000012, 0, 910, 1, NULL, 1, 0, :D)",
        {{"D", day(2024, 3, 15)}});
    // At most one of the day, week and month limits is filled per row. Zero (9011, purse 1) and
    // NULL in all three (9012, purse 2) are separate cases.
    s.execute(
        "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, LIMIT_KIND, LIMIT_TYPE, DAY_LIMIT, "
        "WEEK_LIMIT, MONTH_LIMIT, BALANCE) VALUES "
        "(9011, 1, 1, 0, 0, 0, NULL, NULL, 300), (9011, 2, 4, 1, 0, 30, NULL, NULL, 12.5), "
        "(9011, 5, 1, 1, 1, NULL, NULL, 200, 0), (9012, 2, 1, 1, 0, NULL, NULL, NULL, 4), "
        "(9012, 3, 4, 1, 1, NULL, 50, NULL, 20)");
    s.execute(
        "INSERT INTO CARD_ISSUE_CODE (ID_KARTY, PAN_COD, PIN_CODE, ONLINE_PIN_CODE) "
        "VALUES (9011, '4000000000000011', '5678', '9999')");
    // Card 9011 gets the date 1900-01-01, card 9012 a real moment in March 2024, so both an
    // extreme old date and an ordinary one are read.
    s.execute(
        "INSERT INTO CARD_ONLINE (ID_KARTY, ONLINE_CARDTYPE_ONCARD, IS_ACTIVE, LAST_TRN_DATE) "
        "VALUES (9011, 1, 1, :E), (9012, 6, 1, :L)",
        {{"E", day(1900, 1, 1)},
         {"L", core::Variant(core::DateTime::fromDateTime(2024, 3, 20, 10, 0, 0))}});
    // These updates complete rows inserted above and must come after them. WEEKDAYS has five
    // characters here and seven for card 9012 below.
    s.execute(
        "UPDATE CARD_PURSE SET WEEKDAYS = '10101', HOUR_FROM = 8, HOUR_TO = 20, ASK_PIN = 1, "
        "DAY_VALUE = 0 WHERE ID_KARTY = 9011 AND ID_PURSE = 1");
    // MONTH_VALUE 35 stands beside the MONTH_LIMIT of 200 from the insert.
    s.execute(
        "UPDATE CARD_PURSE SET LIMIT_NAME = 'Дизель', MONTH_VALUE = 35 WHERE ID_KARTY = 9011 AND "
        "ID_PURSE = 5");
    s.execute(
        "UPDATE CARD_PURSE SET WEEKDAYS = '1111111', ASK_ODOMETER = 1 WHERE ID_KARTY = 9012 AND "
        "ID_PURSE = 2");
    // The card parameters' card: a named first line of a limit of its own, an unnamed line that
    // gives way to the next, a named line without a limit (kind 2: the card's settings) and an
    // unnamed last line; not online.
    s.execute(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE) VALUES (9013, 9900000013, 0, 910, 1, 'Ершов Е.Е.', 1, 0, :D)",
        {{"D", day(2024, 3, 15)}});
    s.execute(
        "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, LIMIT_NAME, LIMIT_KIND, "
        "LIMIT_TYPE, "
        "DAY_LIMIT, MONTH_LIMIT, DAY_VALUE, MONTH_VALUE, WEEKDAYS, HOUR_FROM, HOUR_TO, ASK_PIN, "
        "ASK_PLATE, ASK_ODOMETER, BALANCE) VALUES "
        "(9013, 1, 1, 'Общий', 0, 0, 1000, NULL, 250, 0, '1111100', 8, 20, 1, 0, 0, 500), "
        "(9013, 2, 1, NULL, 1, 1, 40, NULL, 0, 0, NULL, 6, 22, 0, 0, 1, 10), "
        "(9013, 3, 4, 'Резерв', 1, 0, NULL, NULL, 0, 0, NULL, NULL, NULL, 0, 1, 0, 7), "
        "(9013, 5, 1, NULL, 1, 1, NULL, 300, 0, 120, NULL, NULL, NULL, 0, 0, 0, 0)");
    // Tags: card 9011 (3 services) one tag, card 9012 (2 services) three; days of 7 and 5
    // characters, missing times.
    s.execute(
        "INSERT INTO RFID_TAG (ID, TAG_NUM, TANK_VOLUME) VALUES (901, '700001', 400), "
        "(902, '700002', 60), (903, '700003', NULL), (904, '700004', 80)");
    // Tag 904 is linked to card 9012 but gets no restriction row below, unlike 903, whose row has
    // days but no times.
    s.execute(
        "INSERT INTO CARD_RFID (ID_KARTY, ID_TAG, DATE_FROM) VALUES (9011, 901, :D), "
        "(9012, 902, :D), (9012, 903, :D), (9012, 904, :D)",
        {{"D", day(2024, 3, 15)}});
    // The times are full date-times on 1900-01-01, of which the hour and minute carry the
    // information: 7:15 to 19:45 for tag 901. Tag 902 has an end without a start.
    s.execute(
        "INSERT INTO CARD_RFID_RESTRICTION (ID_KARTY, ID_TAG, DAYS, TIME_FROM, TIME_TO) VALUES "
        "(9011, 901, '1111100', :F, :T), (9012, 902, '11111', NULL, :H), "
        "(9012, 903, '0000011', NULL, NULL)",
        {{"F", core::Variant(core::DateTime::fromDateTime(1900, 1, 1, 7, 15, 0))},
         {"T", core::Variant(core::DateTime::fromDateTime(1900, 1, 1, 19, 45, 0))},
         {"H", core::Variant(core::DateTime::fromDateTime(1900, 1, 1, 18, 30, 0))}});
}

}  // namespace plasticstatstest
