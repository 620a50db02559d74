/*
 * Writes the clients, cards, account moves, sales and terminal shifts that the general reports are
 * checked against, mostly from local tables of literals that loops turn into inserts. Clients come
 * first, then their accounts and cards, then the moves and sales that refer to them; the
 * accounting and card parts are called last on the same session. The rows are chosen around March
 * 2024: some fall before it to form opening balances, some inside it, and one just after it.
 * Nothing is committed here, so the caller has to do it.
 */
#include "schema/seed/SummaryFixture.h"

#include "db/Session.h"

#include "core/DateTime.h"
#include "core/Variant.h"

#include <string>
#include <vector>

namespace schema {
namespace {

using V = core::Variant;

// Noon is the default, which keeps a row well inside its day; the hour is given only where a
// boundary or a shift matters.
core::DateTime at(int month, int day, int hour = 12, int minute = 0, int second = 0) {
    return core::DateTime::fromDateTime(2024, month, day, hour, minute, second, 0);
}

// One account movement: when, client, service, MARK, value, postponed, between account and cards.
struct Move {
    core::DateTime when;
    // who goes with client to name the owner, and mark is stored as given, including the values 0
    // and -2.
    int client, who, service, mark;
    // Money for service 1, otherwise a quantity of the service; only the first is also written to
    // SUMPRICE.
    double value;
    int postponed = 0;
    int purseChange = 0;
    int card = 0;  // the card whose purse a purse change moves value to or from
};

// One sale: when, card, purse (ID_CURRENCY), service, operation, quantity, money, own network.
struct Sale {
    core::DateTime when;
    int card, purse, service, operation;
    double amount, sum;
    // 1 stands for the own network; 0 moves the sale to another issuer and terminal.
    int own = 1;
};

}  // namespace

// Must run once on a seeded schema, since ids are fixed and the services, points of sale and
// terminals it names are not made here.
void seedSummaryFixture(db::Session& s) {
    auto exec = [&](const std::string& sql, const db::Binds& binds = {}) { s.execute(sql, binds); };
    // The pointers may be null for forReport, inn and okpo, which then become NULL columns; name
    // and contract may not.
    struct Client {
        int id, who;
        const char* name;
        const char* forReport;
        int type, inWork;
        const char* contract;
        const char* inn;
        const char* okpo;
    };
    // 901 is both a firm and a person, so a query that joins on ID without WHO would mix their
    // figures. Firm 903 has IN_WORK 0 and still gets a sale below.
    const Client clients[] = {
        {901, 1, "Альфа", "ООО \"Альфа\"", 0, 1, "А-901", "7701000901", "11111111"},
        {902, 1, "Бета", "ООО \"Бета\"", 1, 1, "Б-902", "7701000902", "22222222"},
        {903, 1, "Гамма", nullptr, 2, 0, "Г-903", "7701000903", "33333333"},
        {901, 0, "Иванов И.И.", nullptr, 3, 1, "Ч-901", nullptr, nullptr},
        {904, 0, "Петров П.П.", nullptr, 3, 1, "Ч-904", nullptr, nullptr},
        {905, 1, "Дельта", nullptr, 0, 1, "Д-905", "7701000905", "55555555"}};
    for (const Client& c : clients) {
        exec(
            "INSERT INTO CLIENT (ID, WHO, NAME, NAME_FOR_REPORT, CLIENTTYPE, IN_WORK, INN, OKPO, "
            "DOGOVOR, E_MAIL) VALUES (:ID, :W, :N, :R, :T, :IW, :INN, :OKPO, :D, :E)",
            {{"ID", c.id},
             {"W", c.who},
             {"N", c.name},
             {"R", c.forReport ? V(c.forReport) : V()},
             {"T", c.type},
             {"IW", c.inWork},
             {"INN", c.inn ? V(c.inn) : V()},
             {"OKPO", c.okpo ? V(c.okpo) : V()},
             {"D", c.contract},
             {"E", "client" + std::to_string(c.id) + "@example.org"}});
        // Every client gets account 1, the number the moves below have fixed in their SQL.
        exec(
            "INSERT INTO ACCOUNT (ID_CLIENT, WHO, ID_ACCOUNT, NAME, ID_SERVICE) VALUES (:ID, :W, "
            "1, "
            "'Основной счёт', 1)",
            {{"ID", c.id}, {"W", c.who}});
    }
    exec(
        "INSERT INTO CLIENT_GROUP (ID, WHO, NAME) VALUES (901, 1, 'Сводные А'), "
        "(902, 1, 'Сводные Б'), (903, 0, 'Сводные частные')");
    // Firm 905 and person 904 are left out of all groups, so totals by group and totals by client
    // differ.
    exec(
        "INSERT INTO CLIENT_GROUP_ITEM (ID_GROUP, ID_CLIENT, WHO) VALUES (901, 901, 1), "
        "(901, 902, 1), (902, 903, 1), (903, 901, 0)");
    // Cards: 900001 of firm 901 (online type 1, A), 900002 of firm 902 (type 6, F), 900003 of
    // firm 903 (not online), 900004 of person 901 (type 3, C).
    struct Card {
        // online is the type written to CARD_ONLINE; 0 means that no such row is made.
        int id, client, who, online;
    };
    const Card cards[] = {{900001, 901, 1, 1}, {900002, 902, 1, 6}, {900003, 903, 1, 0},
                          {900004, 901, 0, 3}, {900005, 905, 1, 0}, {900006, 905, 1, 0}};
    for (const Card& k : cards) {
        // The printed number is 7900000000 plus the id, so 900001 becomes 7900900001. It does not
        // fit in 32 bits, hence the 64-bit literal.
        exec(
            "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
            "DATE_ISSUE) VALUES (:ID, :G, 0, :C, :W, :O, 1, :D)",
            {{"ID", k.id},
             {"G", std::int64_t(7900000000LL + k.id)},
             {"C", k.client},
             {"W", k.who},
             {"O", k.id == 900006 ? "Кузнецова К.К." : "Держатель"},
             {"D", at(1, 10)}});
        exec(
            "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, LIMIT_NAME) VALUES (:ID, 1, "
            "1, 'Деньги')",
            {{"ID", k.id}});
        if (k.online)
            exec(
                "INSERT INTO CARD_ONLINE (ID_KARTY, ONLINE_CARDTYPE_ONCARD, IS_ACTIVE) VALUES "
                "(:ID, :T, 1)",
                {{"ID", k.id}, {"T", k.online}});
    }
    // For firm 901's money, counting the rows with MARK 1 and -1 that are not postponed, the
    // opening is 10000 - 200 - 3000 = 6800.00 and March adds 5000 - 100 - 1000 + 250 = 4150.00.
    // The postponed 700.00, the MARK 0 row and the MARK -2 row have odd values so that a total
    // including one by mistake shows it.
    const Move moves[] = {
        // Firm 901, money: before March.
        {at(2, 5), 901, 1, 1, 1, 10000.00},
        {at(2, 15), 901, 1, 1, -1, 200.00},
        {at(2, 20), 901, 1, 1, -1, 3000.00, 0, 1, 900001},
        // Firm 901, money: March.
        {at(3, 4), 901, 1, 1, 1, 5000.00},
        {at(3, 5), 901, 1, 1, 1, 700.00, 1},
        {at(3, 10), 901, 1, 1, -1, 100.00},
        {at(3, 11), 901, 1, 1, 0, 55.55},
        {at(3, 12), 901, 1, 1, -1, 1000.00, 0, 1, 900001},
        {at(3, 13), 901, 1, 1, 1, 250.00, 0, 1, 900001},
        {at(3, 14), 901, 1, 1, -2, 999.00},
        // Firm 901, АИ-92 (litres): before March.
        {at(2, 3), 901, 1, 2, 1, 500.000},
        // Firm 902: money before March; ДТ in March.
        {at(2, 7), 902, 1, 1, 1, 2000.00},
        {at(3, 3), 902, 1, 5, 1, 300.000},
        // Person 901, money: March.
        {at(3, 2), 901, 0, 1, 1, 1000.00},
    };
    // Card 0 means none and is stored as NULL.
    auto cardOf = [](const Move& m) {
        core::Variant card;
        if (m.card) card = core::Variant(std::int64_t(m.card));
        return card;
    };
    std::int64_t id = 9000000;
    for (const Move& m : moves)
        exec(
            "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
            "AMOUNT, SUMPRICE, IS_POSTPONED, IS_PURSE_CHANGE, ID_KARTY) VALUES (:ID, :D, :C, :W, "
            "1, "
            ":S, :M, :A, :P, :PP, :PC, :K)",
            {{"ID", ++id},
             {"D", m.when},
             {"C", m.client},
             {"W", m.who},
             {"S", m.service},
             {"M", m.mark},
             {"A", m.value},
             {"P", m.service == 1 ? m.value : 0.0},
             {"PP", m.postponed},
             {"PC", m.purseChange},
             {"K", cardOf(m)}});
    // Two sales mark the month's edges: 23:59:59 on 31 March belongs to March, midnight on 1 April
    // does not. Sales from purse 1 count in money, those from purse 2 in litres, whatever the
    // service sold.
    const Sale sales[] = {
        // Firm 901 (card 900001), money: before March.
        {at(2, 10), 900001, 1, 2, 1, 30.000, 1500.50},
        {at(2, 25), 900001, 1, 3, 24, 18.000, 1000.00},
        // Firm 901, money: March, its last moment included; the first of April is not.
        {at(3, 6), 900001, 1, 2, 1, 25.000, 1234.56},
        {at(3, 7), 900001, 1, 5, 1, 5.000, 300.00, 0},
        {at(3, 8), 900001, 1, 3, 24, 8.000, 450.25},
        {at(3, 9), 900001, 1, 2, 24, 1.000, 49.75, 0},
        {at(3, 31, 23, 59, 59), 900001, 1, 9, 1, 1.000, 10.00},
        {at(4, 1, 0, 0, 0), 900001, 1, 2, 1, 15.000, 777.00},
        // Firm 901, АИ-92 from its litres: before March and in March.
        {at(2, 12), 900001, 2, 2, 1, 120.500, 5844.25},
        {at(3, 5), 900001, 2, 2, 1, 60.250, 2922.13},
        // Firm 901, a sale from the purse of Керосин (17), a service no longer active.
        {at(3, 16), 900001, 17, 17, 1, 10.000, 650.00},
        // Firm 903 (not in work): March.
        {at(3, 18), 900003, 1, 4, 1, 6.000, 400.00},
        // Person 901 (card 900004): March.
        {at(3, 19), 900004, 1, 3, 1, 4.700, 250.40},
    };
    // Starting again is fine because these ids go to TRN, not to ACCOUNT_MOVE.
    id = 9000000;
    for (const Sale& t : sales) {
        // Client and WHO are taken from the card's row, so each card used in `sales` must be
        // listed in `cards`.
        const Card* card = nullptr;
        for (const Card& k : cards)
            if (k.id == t.card) card = &k;
        // The binds are a braced list, which is evaluated left to right: ++id comes first and the
        // GUID then uses the new number. Both sums take the same value, so these sales have no
        // discount.
        exec(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, "
            "ID_OPERATION, ID_CURRENCY, AMOUNT, BEFORE_SUMPRICE, AFTER_SUMPRICE) VALUES (:ID, :G, "
            ":D, :D, :K, :C, :W, :E, 1, 1, :T, :OWN, :S, :O, :CUR, :A, :SUM, :SUM)",
            {{"ID", ++id},
             {"G", "SUMMARY-" + std::to_string(id)},
             {"D", t.when},
             {"K", t.card},
             {"C", card->client},
             {"W", card->who},
             {"E", t.own ? 1 : 2},
             {"T", t.own ? 100 : 105},
             {"OWN", t.own},
             {"S", t.service},
             {"O", t.operation},
             {"CUR", t.purse},
             {"A", t.amount},
             {"SUM", t.sum}});
    }
    // Firm 905's servicing in March at three points of sale, with prices and discounts: the
    // turnover reports' rows (SummaryFixture.md, "Servicing of firm 905").
    // VAT invoice 17 (prefix "СФ-") of the 31st of March covers the first three.
    exec(
        "INSERT INTO SALEBOOK_ITEM (ID, FACTNUM, NUM_PREFIX, ID_CLIENT, WHO, DATE_FACTURA) VALUES "
        "(9000001, 17, 'СФ-', 905, 1, :D)",
        {{"D", at(3, 31)}});
    // Their terminal shifts: 9001 and 9002 at terminal 100, 9003 at 101, 9004 at 105.
    exec(
        "INSERT INTO SHIFT (ID, SHIFT_GUID, ID_EMITENT, NUM_TERMINAL, DATE_OPEN, DATE_CLOSE, "
        "STATE) VALUES (9001, 'SUMMARY-SH-1', 1, 100, :O1, :C1, 1), "
        "(9002, 'SUMMARY-SH-2', 1, 100, :O2, :C2, 1), (9003, 'SUMMARY-SH-3', 1, 101, :O3, :C3, 1), "
        "(9004, 'SUMMARY-SH-4', 2, 105, :O4, :C4, 1)",
        {{"O1", at(3, 4, 8)},
         {"C1", at(3, 6, 20)},
         {"O2", at(3, 9, 8)},
         {"C2", at(3, 9, 20)},
         {"O3", at(3, 5, 8)},
         {"C3", at(3, 8, 20)},
         {"O4", at(3, 7, 8)},
         {"C4", at(3, 7, 20)}});
    // issuer decides the own-network flag, and shift is the number at the end of the shift's GUID.
    struct Servicing {
        core::DateTime when;
        int card, issuer, pos, terminal, shift, purse, service, operation;
        double amount, beforePrice, beforeSum, discount, afterPrice, afterSum;
    };
    // In each row the sums fit the unit prices and the discount: 20 * 50.00 = 1000.00, less 30.00
    // is 970.00 or 48.50 a unit. Each time lies inside its shift; the first and third share shift
    // 1, open from 4 to 6 March.
    const Servicing servicing[] = {
        {at(3, 4, 10), 900005, 1, 1, 100, 1, 1, 2, 1, 20.000, 50.00, 1000.00, 30.00, 48.50, 970.00},
        {at(3, 5, 11), 900005, 1, 2, 101, 3, 1, 3, 1, 10.000, 55.00, 550.00, 11.00, 53.90, 539.00},
        {at(3, 6, 12), 900006, 1, 1, 100, 1, 1, 2, 1, 30.000, 52.00, 1560.00, 0, 52.00, 1560.00},
        {at(3, 7, 13), 900006, 2, 1, 105, 4, 1, 5, 1, 40.000, 60.00, 2400.00, 48.00, 58.80,
         2352.00},
        {at(3, 8, 14), 900005, 1, 2, 101, 3, 1, 1, 1, 500.000, 1.00, 500.00, 0, 1.00, 500.00},
        {at(3, 9, 15), 900006, 1, 1, 100, 2, 2, 2, 1, 15.000, 50.00, 750.00, 0, 50.00, 750.00},
    };
    // The first three rows take 9000101 to 9000103, which the ID_FACTURA test below relies on to
    // tie them to the VAT invoice. Reordering the table changes which sales are invoiced.
    id = 9000100;
    for (const Servicing& t : servicing)
        exec(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, SHIFT_GUID, POS_EMITENT_OWN, ID_SERVICE, "
            "ID_OPERATION, ID_CURRENCY, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, "
            "AFTER_PRICE, AFTER_SUMPRICE, ID_FACTURA) VALUES (:ID, :G, :D, :D, :K, 905, 1, :E, 1, "
            ":P, :T, :SH, :OWN, :S, :O, :CUR, :A, :BP, :BS, :DS, :AP, :AS, :F)",
            {{"ID", ++id},
             {"G", "SUMMARY-" + std::to_string(id)},
             {"D", t.when},
             {"K", t.card},
             {"E", t.issuer},
             {"P", t.pos},
             {"T", t.terminal},
             {"SH", "SUMMARY-SH-" + std::to_string(t.shift)},
             {"OWN", t.issuer == 1 ? 1 : 0},
             {"S", t.service},
             {"O", t.operation},
             {"CUR", t.purse},
             {"A", t.amount},
             {"BP", t.beforePrice},
             {"BS", t.beforeSum},
             {"DS", t.discount},
             {"AP", t.afterPrice},
             {"AS", t.afterSum},
             {"F", id <= 9000103 ? V(9000001) : V()}});
    // Open from 15 March to 15 April, so this 80.00 on the money purse is still pending when March
    // ends.
    exec(
        "INSERT INTO POSTPONED_OP (ID, ID_KARTY, ID_PURSE, AMOUNT, DATE_FROM, DATE_TO, STATE) "
        "VALUES (9000001, 900001, 1, 80.00, :F, :T, 0)",
        {{"F", at(3, 15)}, {"T", at(4, 15)}});
    // Both parts use clients and id ranges of their own, so they add rows without changing the
    // figures of the clients above.
    seedSummaryAccountingFixture(s);
    seedSummaryCardFixture(s);
}

}  // namespace schema
