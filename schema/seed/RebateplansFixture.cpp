/*
 * Writes fixed sample rows for discount tariffs, the top-ups formed from their discounts, and
 * tariff turnover, through three entry points that share one session. The first builds scales,
 * time corrections, tariffs, sections and November 2023 transactions; the other two refer to its
 * tariffs by number, so it has to run before them. Clients, points of sale, services and card 1
 * come from the general seed and must be there already. All keys are literals or count up from
 * one, so running an entry point twice would write the same ids again.
 */
#include "schema/seed/RebateplansFixture.h"

#include "db/Session.h"

#include "core/DateTime.h"

namespace schema {

// Rows go in from the referenced to the referring: scales and corrections first, then the tariffs
// that name them, their sections, the sections' points and items, and last the transactions with
// an earlier discount. Keep that order when adding rows, so that an id exists before another table
// names it.
void seedRebateplansFixture(db::Session& s) {
    auto exec = [&](const std::string& sql, const db::Binds& binds = {}) { s.execute(sql, binds); };
    // The time defaults to midnight, so a bare date marks the start of a day. An end that must
    // include its whole last day is spelled out as 23:59:59.
    auto at = [](int y, int mo, int d, int h = 0, int mi = 0, int sec = 0) {
        return core::DateTime::fromDateTime(y, mo, d, h, mi, sec);
    };
    // Time corrections: 901 by time of day, 902 by date and by period, 903 every weekday, 904
    // without values.
    exec(
        "INSERT INTO DT_TIME_CORRECTION (ID, ID_DTARIF, NAME) VALUES (901, 0, 'Ночной тариф'), "
        "(902, 0, 'Праздники'), (903, 0, 'Вся неделя'), (904, 0, 'Пустая')");
    // Corrections 903 and 904 get no row here, so a query that inner-joins the descriptions would
    // lose them.
    exec(
        "INSERT INTO RP_PERIOD_PARAM_NOTE (ID, DESCRIPTION) VALUES (901, 'Скидка ночью'), "
        "(902, 'Наценка в праздники')");
    // The kind in :K decides which columns are filled: T takes two times of day, D a single date
    // in DATE_BEGIN, P both ends of a period, W just the weekday number.
    const char* value =
        "INSERT INTO RP_PERIOD_PARAM_VAL (ID, ID_PERIOD_PARAM, PARAM_VAL_TYPE, DATE_BEGIN, "
        "DATE_END, "
        "DAY_OF_WEEK, VAL) VALUES (:ID, :C, :K, :B, :E, :W, :V)";
    // Bound wherever a kind leaves a column unused.
    const core::Variant none;
    // Times of day sit on 1899-12-30, day zero of OLE date serials, so only the fraction of a day
    // counts: 22:00 is about 0.917. The night runs past midnight and therefore takes two rows with
    // the same -1.5, 22:00 to 23:59:59 here and 00:00 to 06:00 next; a single row would begin
    // later than it ends.
    exec(value, {{"ID", 901},
                 {"C", 901},
                 {"K", "T"},
                 {"B", at(1899, 12, 30, 22)},
                 {"E", at(1899, 12, 30, 23, 59, 59)},
                 {"W", none},
                 {"V", -1.5}});
    exec(value, {{"ID", 902},
                 {"C", 901},
                 {"K", "T"},
                 {"B", at(1899, 12, 30, 0)},
                 {"E", at(1899, 12, 30, 6)},
                 {"W", none},
                 {"V", -1.5}});
    // A single date has no end; the day is given by DATE_BEGIN alone.
    exec(value, {{"ID", 903},
                 {"C", 902},
                 {"K", "D"},
                 {"B", at(2024, 1, 1)},
                 {"E", none},
                 {"W", none},
                 {"V", 2.0}});
    // The period covers 1 to 10 May, the tenth included up to its last second.
    exec(value, {{"ID", 904},
                 {"C", 902},
                 {"K", "P"},
                 {"B", at(2024, 5, 1)},
                 {"E", at(2024, 5, 10, 23, 59, 59)},
                 {"W", none},
                 {"V", -3.0}});
    // The ids continue after 904: day 1 gets 905 and day 7 gets 911.
    for (int day = 1; day <= 7; ++day)
        exec(value, {{"ID", 904 + day},
                     {"C", 903},
                     {"K", "W"},
                     {"B", none},
                     {"E", none},
                     {"W", day},
                     {"V", -0.5}});

    // Scales: 901 by cost with a gap 5000..6000 and an unlimited last interval (stored with
    // service -1, the others with none); 902 divided by services 2 and 5; 903 divided, without
    // services, by quantity.
    exec(
        "INSERT INTO RP_PARAM (ID, NAME, DESCRIPTION, PERIOD_FINISH, PERIOD_LENGTH, "
        "PERIOD_MEASUREMENT, ESTIMATE_SUMPRICE, WITH_DPOS, WITH_DBASE, SUM_CLIENT, "
        "DIVIDE_BY_SERVICE) VALUES "
        "(901, 'Объём топлива', 'По стоимости за месяц', 'MSPR', 1, 'M', 1, 0, 1, 0, 0), "
        "(902, 'По услугам', NULL, 'EPR', 2, 'M', 1, 1, 1, 1, 1), "
        "(903, 'Разделённый без услуг', NULL, 'SPR', 3, 'D', 0, 0, 0, 0, 1)");
    // Neighbouring intervals share their bound: 1000 closes row 901 and opens row 902, so the
    // reader of the scale decides where exactly 1000 falls. A turnover of 5500 lies in no
    // interval, and 7000 falls in the open-ended row 903. Service 5 on scale 902 has one interval
    // with a positive value, a surcharge beside the discounts.
    exec(
        "INSERT INTO RP_PARAM_VAL (ID, ID_PARAM, MIN_VAL, MAX_VAL, CLIENT_VAL, SERVICE_ID) VALUES "
        "(901, 901, 0, 1000, -1, NULL), (902, 901, 1000, 5000, -2, NULL), "
        "(903, 901, 6000, NULL, -3, -1), "
        "(904, 902, 0, 500, -1, 2), (905, 902, 500, NULL, -2, 2), (906, 902, 0, NULL, 1.5, 5)");
    // Scale 902's services stand both here and in SERVICE_ID of its intervals, so a change to one
    // list needs the same change in the other.
    exec(
        "INSERT INTO RP_PARAM_SERVICE (ID, ID_PARAM, ID_SERVICE) VALUES (901, 902, 2), (902, 902, "
        "5)");

    // Tariffs: 901 with the scale and time correction 901; 902 without a scale; 903 the
    // cancellation copy of 901; 904 on scale 902; 905 on scale 903.
    exec(
        "INSERT INTO DT_TARIFF (ID, NAME, COMP_TYPE, ROUND_TYPE, SEND_FLAGS) VALUES "
        "(901, 'Объёмная', 'PRICESERV', 'ROUNDDISC', 3), (902, 'Простая', 'ONESERVICE', "
        "'TRIMDISC', 1), "
        "(903, 'Объёмная (отмена)', 'PRICESERV', 'ROUNDDISC', 3), "
        "(904, 'По услугам', 'SUMSERVICE', 'ROUNDCOST', 0), (905, 'Без услуг', 'XX', 'YY', 2)");
    // Tariff 902 still gets a row, with every link NULL, so having a row here does not mean that a
    // tariff has a scale or a correction.
    exec(
        "INSERT INTO RP_TARIFF (ID_DTARIF, DESCRIPTION, ID_DTARIF_PARAM, ID_DTARIF_PERIOD_PARAM) "
        "VALUES (901, 'Скидка от объёма', 901, 901), (902, NULL, NULL, NULL), "
        "(903, 'Отмена скидки', NULL, 901), (904, NULL, 902, NULL), (905, NULL, 903, NULL)");

    // Sections: 911 and 912 of tariff 901, 913 of the copy 903.
    exec(
        "INSERT INTO DT_SECTION (ID, ID_DTARIF, NAME) VALUES (911, 901, 'Свои АЗС'), "
        "(912, 901, 'Чужие АЗС'), (913, 903, 'Свои АЗС')");
    // Section 911 names correction 903 while its tariff 901 names correction 901, so the two
    // levels differ and a mix-up between them shows.
    exec(
        "INSERT INTO RP_SECTION (ID_DTARIF_SECTION, ID_DTARIF_PARAM, ID_DTARIF_PERIOD_PARAM) "
        "VALUES "
        "(911, NULL, 903), (912, NULL, NULL), (913, NULL, NULL)");
    struct Point {
        int key, section, tariff, issuer, branch, pos;
    };
    // Point 1/1/2 is in section 911 of tariff 901 and again in section 913 of the copy, so a point
    // alone does not identify a section.
    const Point points[] = {{901, 911, 901, 1, 1, 2},
                            {902, 911, 901, 1, 1, 3},
                            {903, 912, 901, 2, 1, 1},
                            {904, 913, 903, 1, 1, 2}};
    // One set of binds serves both inserts, although the first does not use :K and the second does
    // not use :T. The key from RP_SECTION_POS_KEY is what the item places below refer to.
    for (const Point& p : points) {
        db::Binds b{{"K", p.key},    {"S", p.section}, {"T", p.tariff},
                    {"E", p.issuer}, {"F", p.branch},  {"P", p.pos}};
        exec(
            "INSERT INTO DT_SECTION_POS (ID_SECTION, ID_DTARIF, ID_POS_EMITENT, ID_POS_FILIAL, "
            "ID_POS) VALUES (:S, :T, :E, :F, :P)",
            b);
        exec(
            "INSERT INTO RP_SECTION_POS_KEY (ID, ID_SECTION, ID_POS_EMITENT, ID_POS_FILIAL, "
            "ID_POS) "
            "VALUES (:K, :S, :E, :F, :P)",
            b);
    }
    // The groups widen the sections beyond the listed points: 1/1/1 belongs to section 911 only
    // through group 1, and 2/1/2 to section 912 only through group 2. Point 1/1/2 is in section
    // 911 both ways, so a plain join over points and groups would count it twice.
    exec("INSERT INTO DT_SECTION_POS_GROUP (ID_SECTION, ID_POS_GROUP) VALUES (911, 1), (912, 2)");
    exec(
        "INSERT INTO DT_SECTION_ISSUER (ID_SECTION, ID_EMITENT, IS_DEFAULT) VALUES (911, 1, 1), "
        "(912, 2, 1)");
    // Only the FP, P and C rows carry a value other than zero, and P and C each occur with both
    // signs (-3 and 2, 1.5 and -0.75).
    exec(
        "INSERT INTO DT_ITEM (ID, ID_SECTION, ID_SERVICE, CLIENT_TYPE_VAL, VALUE) VALUES "
        "(901, 911, 2, 'FP', 45.5), (902, 911, NULL, 'P', -3), (903, 911, 5, 'C', 1.5), "
        "(904, 911, NULL, 'CL', 0), (905, 911, 9, 'UNDS', 0), "
        "(906, 912, 2, 'P', 2), (907, 912, NULL, 'C', -0.75), (908, 912, 5, 'UNDF', 0), "
        "(909, 912, 9, 'DL', 0), (910, 913, 2, 'UNDA', 0)");
    // An item is placed either by a point key or, as 903, by the group column, never by both.
    // Items 904, 905 and 907 to 909 have no place at all.
    exec(
        "INSERT INTO RP_ITEM_PLACE (ID_DTARIF_ITEMS, ID_DTARIF_SECTION_POS, "
        "ID_DTARIF_SECTION_GRPOS) "
        "VALUES (901, 901, NULL), (902, 902, NULL), (903, NULL, 911000000001), (906, 903, NULL), "
        "(910, 904, NULL)");

    // Clients of 901: firms 1 (type 1), 3 (type 0) and 7 (not in work) active, firm 2 (type 2)
    // not; person 1 active, person 2 not. Groups: 1 (firms) active and 3 (persons) not on 901,
    // 2 active on 904.
    const char* client =
        "INSERT INTO DT_CLIENT (ID_DTARIF, ID_CLIENT, WHO, DATE_FROM, DATE_TO, IS_ACTIVE) VALUES "
        "(:T, :C, :W, :F, :E, :A)";
    // The columns are tariff, client, WHO and active. Id 1 appears as a firm and as a person, so a
    // client must be matched on both id and WHO. The dates bound below span 2000 to 9999, which
    // leaves IS_ACTIVE as the only thing that separates the rows.
    const int clients[][4] = {{901, 1, 1, 1}, {901, 2, 1, 0}, {901, 3, 1, 1},
                              {901, 7, 1, 1}, {901, 1, 0, 1}, {901, 2, 0, 0}};
    for (const auto& c : clients)
        exec(client, {{"T", c[0]},
                      {"C", c[1]},
                      {"W", c[2]},
                      {"F", at(2000, 1, 1)},
                      {"E", at(9999, 12, 31, 23, 59, 59)},
                      {"A", c[3]}});
    const char* group =
        "INSERT INTO DT_GROUP (ID_DTARIF, ID_GROUP, DATE_FROM, DATE_TO, IS_ACTIVE) VALUES "
        "(:T, :G, :F, :E, :A)";
    // The columns are tariff, group and active, with the same wide dates as for the clients.
    const int groups[][3] = {{901, 1, 1}, {901, 3, 0}, {904, 2, 1}};
    for (const auto& g : groups)
        exec(group, {{"T", g[0]},
                     {"G", g[1]},
                     {"F", at(2000, 1, 1)},
                     {"E", at(9999, 12, 31, 23, 59, 59)},
                     {"A", g[2]}});
    // Minimum prices of 901.
    exec(
        "INSERT INTO DT_SERVICE_LIMIT (ID_DTARIF, ID_SERVICE, MIN_PRICE) VALUES (901, 2, 40), "
        "(901, 5, 50.5)");

    // November 2023, out of the seed's transactions: what tariff 901 compensates
    // (RebateplansFixture.md, "Transactions").
    struct Trn {
        int id, client, who, issuer, branch, pos, service;
        core::DateTime at;
        double amount, price;
    };
    // Each row varies one condition. 90007 is at issuer 3, in no section; 90009 falls in December;
    // 90006 is of firm 2, whose own link is inactive though its client group 1 is linked as
    // active; 90010 is of person 1, not firm 1. 90002 comes to 20 x 40 = 800, and the earlier
    // discount written for it below is 3 % of that, -24.
    const Trn trns[] = {{90001, 1, 1, 1, 1, 2, 2, at(2023, 11, 6, 12), 10, 50},
                        {90002, 1, 1, 1, 1, 3, 3, at(2023, 11, 7, 23), 20, 40},
                        {90003, 1, 1, 1, 1, 1, 5, at(2023, 11, 8, 12), 4, 60},
                        {90004, 3, 1, 2, 1, 1, 2, at(2023, 11, 9, 10), 5, 50},
                        {90005, 1, 1, 2, 1, 2, 7, at(2023, 11, 10, 3), 10, 30},
                        {90006, 2, 1, 1, 1, 2, 2, at(2023, 11, 11, 12), 1, 50},
                        {90007, 1, 1, 3, 1, 1, 2, at(2023, 11, 12, 12), 1, 50},
                        {90008, 1, 1, 1, 1, 2, 9, at(2023, 11, 13, 12), 1, 100},
                        {90009, 1, 1, 1, 1, 2, 2, at(2023, 12, 1, 12), 1, 50},
                        {90010, 1, 0, 1, 1, 3, 2, at(2023, 11, 14, 12), 2, 50}};
    // The before and after columns take the same binds, so no discount was given at the sale
    // itself: 90001 has 10 x 50 = 500 in both sums. Every row uses card 1, whoever the client is,
    // so the client must be read from the transaction and not from the card.
    for (const Trn& t : trns)
        exec(
            "INSERT INTO TRN (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, ID_EMITENT, "
            "ID_FILIAL, ID_POS, ID_SERVICE, ID_OPERATION, ID_CURRENCY, AMOUNT, BEFORE_PRICE, "
            "BEFORE_SUMPRICE, AFTER_PRICE, AFTER_SUMPRICE) VALUES (:I, :D, :D, 1, :C, :W, :E, :F, "
            ":P, :V, 1, 1, :A, :R, :S, :R, :S)",
            {{"I", t.id},
             {"D", t.at},
             {"C", t.client},
             {"W", t.who},
             {"E", t.issuer},
             {"F", t.branch},
             {"P", t.pos},
             {"V", t.service},
             {"A", t.amount},
             {"R", t.price},
             {"S", t.amount * t.price}});
    // An earlier discount of 90002 under tariff 901.
    exec(
        "INSERT INTO RP_COMP_DISCOUNT (ID, ID_TRN, ID_DTARIF, ID_CLIENT, WHO, ID_SERVICE, "
        "DATE_COMP, VAL, SUMPRICE) VALUES (901, 90002, 901, 1, 1, 3, :D, -3, -24)",
        {{"D", at(2023, 11, 8)}});
}

// For each card this writes a sale and its discount per non-zero amount, then the top-up already
// formed, if there is one. The discounts name tariff 901, which seedRebateplansFixture creates.
void seedRebateplansTopUps(db::Session& s) {
    auto exec = [&](const std::string& sql, const db::Binds& binds = {}) { s.execute(sql, binds); };
    // Serves as the date of both the sales and their discounts, and lies inside the December
    // period that the formed top-ups cover.
    const core::DateTime day = core::DateTime::fromDateTime(2023, 12, 5, 12, 0, 0);
    // Firm 9102 gets no movement in the insert that follows, so its balance has to come out of no
    // rows at all, not of a zero sum.
    exec(
        "INSERT INTO CLIENT (ID, WHO, NAME, DOGOVOR, CLIENTTYPE, IN_WORK) VALUES "
        "(9101, 1, 'Пополнения', 'Д/2023/01', 0, 1), (9102, 1, 'Без средств', '', 0, 1), "
        "(9103, 1, 'В долгу', '../..', 0, 1)");
    // Money: 1000 put in for 9101, 50 taken beyond it from 9103.
    exec(
        "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, MARK, SUMPRICE) VALUES "
        "(9101, :D, 9101, 1, 1, 1000), (9102, :D, 9103, 1, -1, -50)",
        {{"D", core::DateTime::fromDate(2023, 11, 1)}});
    struct Card {
        int id, client;
        // Numbers such as 7910000011 do not fit in 32 bits.
        std::int64_t number;
        double own, foreign, formed;  // discounts (money back) at own and foreign points; formed
    };
    // 91011 has 100 due and 100 formed; 91012 has 60 own and 40 foreign with 30 formed; 91013 has
    // nothing; 91014 has 25 formed against 10, which is 15 too much. The cards of 9102 and 9103
    // have discounts but nothing formed.
    const Card cards[] = {
        {91011, 9101, 7910000011, 100, 0, 100}, {91012, 9101, 7910000012, 60, 40, 30},
        {91013, 9101, 7910000013, 0, 0, 0},     {91014, 9101, 7910000014, 10, 0, 25},
        {91021, 9102, 7910000021, 50, 0, 0},    {91031, 9103, 7910000031, 20, 0, 0}};
    // Advances only when a sale is written, so the ids have no gaps: 91011 takes 91001, 91012
    // takes 91002 and 91003, 91013 none, 91014 takes 91004.
    int trn = 91001;
    for (const Card& c : cards) {
        exec(
            "INSERT INTO CARD (ID, GRAFNUM, ID_CLIENT, WHO, DATE_ISSUE) VALUES (:I, :G, :C, 1, :D)",
            {{"I", c.id},
             {"G", c.number},
             {"C", c.client},
             {"D", core::DateTime::fromDate(2023, 1, 1)}});
        // The flag beside each amount becomes POS_EMITENT_OWN and also picks the issuer, 1 for own
        // and 2 for foreign; branch and point are 1 for both.
        const std::pair<double, int> made[] = {{c.own, 1}, {c.foreign, 0}};
        for (const auto& [money, own] : made) {
            if (money == 0) continue;
            // Every sale is 10 x 50 = 500 whatever the discount; the amount under test is carried
            // by the discount row alone.
            exec(
                "INSERT INTO TRN (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
                "ID_EMITENT, "
                "ID_FILIAL, ID_POS, POS_EMITENT_OWN, ID_SERVICE, ID_OPERATION, ID_CURRENCY, "
                "AMOUNT, "
                "BEFORE_PRICE, BEFORE_SUMPRICE, AFTER_PRICE, AFTER_SUMPRICE) VALUES (:T, :D, :D, "
                ":K, "
                ":C, 1, :E, 1, 1, :O, 2, 1, 1, 10, 50, 500, 50, 500)",
                {{"T", trn},
                 {"D", day},
                 {"K", c.id},
                 {"C", c.client},
                 {"E", own ? 1 : 2},
                 {"O", own}});
            // Money given back is stored as a negative sum, so 60 in the table above becomes -60.
            // The discount shares its id with the sale it belongs to.
            exec(
                "INSERT INTO RP_COMP_DISCOUNT (ID, ID_TRN, ID_DTARIF, ID_CLIENT, WHO, ID_SERVICE, "
                "DATE_COMP, VAL, SUMPRICE) VALUES (:T, :T, 901, :C, 1, 2, :D, -1, :S)",
                {{"T", trn}, {"C", c.client}, {"D", day}, {"S", -money}});
            ++trn;
        }
        if (c.formed > 0) {
            // The top-up's own dates, 10 to 15 January 2024, differ from the December period it
            // pays for, which is kept in RP_OP_FORMED.
            exec(
                "INSERT INTO POSTPONED_OP (ID, ID_KARTY, ID_PURSE, AMOUNT, DATE_FROM, DATE_TO, "
                "STATE, "
                "DATE_CREATE) VALUES (:I, :K, 1, :A, :F, :T, 0, :F)",
                {{"I", c.id},
                 {"K", c.id},
                 {"A", c.formed},
                 {"F", core::DateTime::fromDate(2024, 1, 10)},
                 {"T", core::DateTime::fromDateTime(2024, 1, 15, 23, 59, 59)}});
            // The card's id serves as the key of this row, of the postponed operation and of the
            // card, which allows one formed top-up per card.
            exec(
                "INSERT INTO RP_OP_FORMED (ID, ID_POSTPONED_OP, ID_KARTY, DATE_START, DATE_END, "
                "SUMPRICE) VALUES (:I, :I, :I, :B, :E, :A)",
                {{"I", c.id},
                 {"B", core::DateTime::fromDate(2023, 12, 1)},
                 {"E", core::DateTime::fromDateTime(2023, 12, 31, 23, 59, 59)},
                 {"A", c.formed}});
        }
    }
}

}  // namespace schema

namespace schema {

// Both updates change existing rows and would silently do nothing if tariff 903 or point 2/1/2
// were absent.
void seedRebateplansTurnover(db::Session& s) {
    // A tariff description on two lines, and point 2/1/2 of the foreign issuer named as 1/1/2.
    s.execute("UPDATE RP_TARIFF SET DESCRIPTION = :D WHERE ID_DTARIF = 903",
              {{"D", "Отмена\r\nобъёмной скидки"}});
    // With equal names, a report that groups points by name alone would add the two issuers' sales
    // together; the key of three numbers still tells them apart.
    s.execute(
        "UPDATE POS SET NAME = (SELECT P.NAME FROM POS P WHERE P.ID_EMITENT = 1 AND P.ID_FILIAL = "
        "1 AND P.ID_POS = 2) WHERE ID_EMITENT = 2 AND ID_FILIAL = 1 AND ID_POS = 2");
    // Here day is a day of November 2023, and the branch is left out because the insert writes 1
    // for every row.
    struct Trn {
        int id, client, who, issuer, pos, service, day, fixed;
        double amount, price;
    };
    // 90011 firm 1 at a fixed price beside 90001; 90012 person 2, a client of 901 not active;
    // 90013 firm 4, no client of 901; 90014 money of firm 3.
    const Trn trns[] = {{90011, 1, 1, 1, 2, 2, 15, 1, 4, 45},
                        {90012, 2, 0, 1, 1, 2, 16, 0, 3, 50},
                        {90013, 4, 1, 2, 2, 2, 17, 0, 2, 50},
                        {90014, 3, 1, 2, 1, 1, 18, 0, 100, 1}};
    // 90011 repeats the client, point and service of 90001 at 45 instead of 50 and with the
    // fixed-price flag set, for a sum of 4 x 45 = 180. Each sale is dated noon, well away from any
    // day boundary.
    for (const Trn& t : trns)
        s.execute(
            "INSERT INTO TRN (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, ID_EMITENT, "
            "ID_FILIAL, ID_POS, ID_SERVICE, ID_OPERATION, ID_CURRENCY, AMOUNT, BEFORE_PRICE, "
            "BEFORE_SUMPRICE, AFTER_PRICE, AFTER_SUMPRICE, IS_FIXED_PRICE) VALUES (:I, :D, :D, 1, "
            ":C, :W, :E, 1, :P, :V, 1, 1, :A, :R, :S, :R, :S, :X)",
            {{"I", t.id},
             {"D", core::DateTime::fromDateTime(2023, 11, t.day, 12, 0, 0)},
             {"C", t.client},
             {"W", t.who},
             {"E", t.issuer},
             {"P", t.pos},
             {"V", t.service},
             {"A", t.amount},
             {"R", t.price},
             {"S", t.amount * t.price},
             {"X", t.fixed}});
}

}  // namespace schema
