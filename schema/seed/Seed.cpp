#include "schema/seed/Seed.h"
#include "schema/seed/AccessSeed.h"
#include "schema/seed/ArchiveFixture.h"
#include "schema/seed/ClientbookFixture.h"
#include "schema/seed/OutletbookFixture.h"
#include "schema/seed/PrepaymentSeed.h"
#include "schema/seed/RatecardFixture.h"
#include "schema/seed/RebateplansFixture.h"
#include "schema/seed/ServtariffFixture.h"
#include "schema/seed/SummaryFixture.h"
#include "schema/seed/TieringFixture.h"
#include "schema/seed/TuneupFixture.h"
#include "schema/seed/VatInvoiceFixture.h"

#include "schema/core/Routines.h"
#include "schema/core/StandIn.h"
#include "schema/engine/Counters.h"

#include "db/PasswordHash.h"
#include "db/Session.h"
#include "db/SqlNames.h"

#include <cmath>
#include <memory>
#include <vector>

namespace schema {
namespace {

// A small deterministic generator; the standard distributions differ between libraries.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % std::uint64_t(n)); }
    double unit() { return double(next() >> 11) / double(1ULL << 53); }

private:
    std::uint64_t state_;
};

// Runs one prepared statement many times: the seed writes up to millions of rows.
class Inserter {
public:
    Inserter(db::Session& s, const std::string& sql) : statement_(s.connection().prepare(sql)) {}
    void operator()(const std::vector<core::Variant>& values) {
        statement_->reset();
        for (std::size_t i = 0; i < values.size(); ++i) statement_->bind(int(i), values[i]);
        while (statement_->step()) {
        }
    }

private:
    std::unique_ptr<db::Statement> statement_;
};

double round2(double v) { return std::round(v * 100.0) / 100.0; }

struct Pos {
    int issuer, branch, pos, currency;
};

// The staff window's data: personal data of the users' staff members, staff without logins
// (one in work, one dismissed), a second administrator's group member, server accounts that
// are not system users yet (one open, one locked) and the history of their logins.
void seedStaff(db::Session& s) {
    auto exec = [&](const std::string& sql) { s.execute(sql); };
    // The users' members keep the short names other windows know them by.
    exec("UPDATE EMPLOYEE SET POST = 'Оператор' WHERE F_I_O = 'Оператор'");
    exec("UPDATE EMPLOYEE SET POST = 'Стажёр' WHERE F_I_O = 'Новичок'");
    exec(
        "UPDATE EMPLOYEE SET POST = 'Оператор', DATE_DISMISSAL = '2024-02-29 00:00:00.000' "
        "WHERE F_I_O = 'Уволенный'");
    exec(
        "INSERT INTO EMPLOYEE (ID_CHELOVEKA, F_I_O, POST) VALUES (5, 'Кузнецова А.В.', "
        "'Бухгалтер')");
    exec(
        "INSERT INTO EMPLOYEE (ID_CHELOVEKA, F_I_O, POST, DATE_DISMISSAL) VALUES "
        "(6, 'Морозов Д.С.', 'Кассир', '2023-11-30 00:00:00.000')");
    exec(
        "INSERT INTO EMPLOYEE_CARD (ID_CHELOVEKA, FAMILIYA, IMYA, OTCHESTVO, ADRES, "
        "PASPORTNYE_DANNYE, "
        "PRICHINA_UVOLNENIYA, DOSTUP) VALUES "
        "(1, 'Иванов', 'Иван', 'Иванович', 'г. Самара, ул. Ленина, 1', '3601 123456', NULL, "
        "'Полный'), "
        "(2, 'Петрова', 'Мария', 'Сергеевна', 'г. Самара, ул. Мира, 12', '3602 234567', NULL, "
        "'Операционный зал'), "
        "(3, 'Новиков', 'Кирилл', 'Андреевич', 'г. Тольятти, пр. Победы, 5', '3603 345678', NULL, "
        "'Операционный зал'), "
        "(4, 'Смирнов', 'Глеб', 'Романович', 'г. Самара, ул. Садовая, 40', '3604 456789', "
        "'По собственному желанию', NULL), "
        "(5, 'Кузнецова', 'Анна', 'Викторовна', 'г. Самара, ул. Гагарина, 7', '3605 567890', NULL, "
        "'Бухгалтерия'), "
        "(6, 'Морозов', 'Денис', 'Сергеевич', 'г. Сызрань, ул. Заводская, 3', '3606 678901', "
        "'Сокращение штата', NULL)");
    // Every member is listed by the short name of the card: the list, the pickers and the
    // reports name the person whose card opens.
    exec(
        "UPDATE EMPLOYEE SET F_I_O = (SELECT D.FAMILIYA || ' ' || SUBSTR(D.IMYA, 1, 1) || '.' || "
        "SUBSTR(D.OTCHESTVO, 1, 1) || '.' FROM EMPLOYEE_CARD D "
        "WHERE D.ID_CHELOVEKA = EMPLOYEE.ID_CHELOVEKA) "
        "WHERE ID_CHELOVEKA IN (SELECT ID_CHELOVEKA FROM EMPLOYEE_CARD)");
    lockLogin(s.connection(), "AUDITOR", true);
    exec(
        "INSERT INTO EMPLOYEE_LOGIN_EVENT (ID, DATE_OF, OPER_EMPL_ID, OPERATION, EMPL_ID, LOGIN, "
        "STATE, "
        "ACCESSID, ADMIN_OPTION) VALUES "
        "(5, '2024-01-09 09:00:00.000', 1, 'Создание доступа', 1, 'ADMIN', 1, 1, 1), "
        "(1, '2024-01-09 10:15:00.000', 1, 'Создание доступа', 2, 'OPERATOR', 1, 2, 0), "
        "(2, '2024-01-10 09:00:00.000', 1, 'Создание доступа', 3, 'FORCED', 1, 2, 0), "
        "(3, '2024-01-10 09:05:00.000', 1, 'Создание доступа', 4, 'LOCKED', 1, 2, 0), "
        "(4, '2024-02-29 18:30:00.000', 1, 'Блокирование', 4, 'LOCKED', 0, 2, 0)");
}

// The history and the issued codes of the seed's first six client cards of firms of type 0 (those
// the card reports window lists at first), for the card reports of the demo database: each put
// in work in January 2024 with its purses, the third blocked in February and put back in March,
// by the first staff member; the first three with the codes the personalisation handed over
// (PIN 7301 .. 7303, online PIN 8301 .. 8303).
void seedDemoCards(db::Session& s) {
    const db::RowSet cards = s.fetch(
        "SELECT K.ID FROM CARD K JOIN CLIENT C ON C.ID = K.ID_CLIENT AND C.WHO = K.WHO\n"
        " WHERE C.WHO = 1 AND COALESCE(C.CLIENTTYPE, 0) = 0 ORDER BY K.ID LIMIT 6");
    int id = 9100000;
    auto event = [&](std::size_t n, int state, core::DateTime when) {
        const core::Variant card = cards.value(n, "ID");
        const db::RowSet purses = s.fetch(
            "SELECT ID_PURSE FROM CARD_PURSE WHERE ID_KARTY = :K ORDER BY ID_PURSE", {{"K", card}});
        std::string list;
        for (std::size_t p = 0; p < purses.size(); ++p)
            list += (p ? "," : "") + purses.value(p, "ID_PURSE").toString();
        s.execute(
            "INSERT INTO CARD_EVENT (ID, ID_KARTY, EVENT_CODE, DATE_EVENT, ID_EMPLOYEE, "
            "PURSE_LIST) VALUES (:ID, :K, :E, :D, 1, :P)",
            {{"ID", ++id}, {"K", card}, {"E", state}, {"D", when}, {"P", list}});
    };
    for (std::size_t n = 0; n < cards.size(); ++n)
        event(n, 1, core::DateTime::fromDateTime(2024, 1, 10 + int(n), 10, 0, 0));
    if (cards.size() < 3) return;
    event(2, 5, core::DateTime::fromDateTime(2024, 2, 12, 9, 30, 0));
    event(2, 1, core::DateTime::fromDateTime(2024, 3, 4, 11, 0, 0));
    for (std::size_t n = 0; n < 3; ++n)
        s.execute(
            "INSERT INTO CARD_ISSUE_CODE (ID_KARTY, PAN_COD, PIN_CODE, ONLINE_PIN_CODE) VALUES "
            "(:K, :PAN, :PIN, :ONLINE)",
            {{"K", cards.value(n, "ID")},
             {"PAN", "40000000000000" + std::to_string(11 + n)},
             {"PIN", std::to_string(7301 + n)},
             {"ONLINE", std::to_string(8301 + n)}});
}

}  // namespace

core::DateTime seedClock() { return core::DateTime::fromDateTime(2024, 3, 20, 12, 0, 0); }

std::vector<std::string> seededLogins() {
    return {"OPERATOR", "FORCED", "LOCKED", "KASSIR", "AUDITOR"};
}

void seed(db::Session& s, const SeedOptions& o) {
    Random rnd(o.randomSeed);
    db::Connection& c = s.connection();
    if (!c.inTransaction()) c.begin();
    auto exec = [&](const std::string& sql, const std::vector<core::Variant>& v = {}) { Inserter(s, sql)(v); };
    using V = core::Variant;
    const core::DateTime clock = o.clock;
    const auto today = clock.date();
    const core::DateTime start = core::DateTime::fromDate(today.year, today.month, 1).addMonths(-2);

    // Firms and issuers: the own issuer with two branches, a foreign one in work and one not.
    exec("INSERT INTO FIRM (ID, NAME, FULL_NAME, INN, KPP, OKPO, ADRESS, BANK_NAME, BANK_BIK, BANK_ACCOUNT, PHONE) "
         "VALUES (1, 'ООО \"Тессарон\"', 'Общество с ограниченной ответственностью \"Тессарон\"', '7701000001', "
         "'770101001', '12345678', 'Москва, ул. Примерная, 1', 'АО Банк', '044525000', '40702810000000000001', "
         "'+7 495 000-00-01')");
    exec("INSERT INTO FIRM (ID, NAME, INN) VALUES (2, 'ООО \"Сосед\"', '7702000002')");
    exec("INSERT INTO FIRM (ID, NAME, INN) VALUES (3, 'ООО \"Дальний\"', '7703000003')");
    exec("INSERT INTO ISSUER (ID, NAME, ID_FIRM, DOGOVOR, IN_WORK, IS_OWN, SECOND_LIST) VALUES "
         "(1, 'Тессарон', 1, 'Д-1', 1, 1, 1), (2, 'Сосед', 2, 'Д-2', 1, 0, 1), (3, 'Дальний', 3, 'Д-3', 0, 0, 0)");
    exec("INSERT INTO BRANCH (ID_EMITENT, ID_FILIAL, NAME, IS_OWN) VALUES "
         "(1, 1, 'Центральный', 1), (1, 2, 'Северный', 1), (2, 1, 'Сосед-1', 0), (3, 1, 'Дальний-1', 0)");
    exec("INSERT INTO ISSUER_GROUP (ID, NAME, ID_FIRM) VALUES (1, 'Партнёры', 1)");
    exec("INSERT INTO ISSUER_GROUP_ITEM (ID_GROUP, ID_EMITENT) VALUES (1, 2), (1, 3)");
    exec("UPDATE INSTALLATION SET EMITENT = 1, FILIAL = 1, EMITENT_NAME = 'Тессарон', ID_FIRM = 1");
    exec("INSERT INTO CURRENCY (ID, CODE, NAME, SHORT_NAME) VALUES (1, 'RUB', 'Рубль', 'руб.'), "
         "(2, 'KZT', 'Тенге', 'тнг.')");

    std::vector<Pos> pos = {{1, 1, 1, 1}, {1, 1, 2, 1}, {1, 1, 3, 1}, {1, 2, 4, 1},
                            {1, 2, 5, 1}, {2, 1, 1, 1}, {2, 1, 2, 2}, {3, 1, 1, 1}};
    Inserter posIns(s, "INSERT INTO POS (ID_EMITENT, ID_FILIAL, ID_POS, NAME, ADDRESS, E_MAIL, DATE_OPEN, "
                       "POS_CURRENCY, IN_WORK) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 1)");
    Inserter termIns(s, "INSERT INTO TERMINAL (ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, NAME, SERIAL_NUM, "
                        "IN_WORK, DATE_INSTALL) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    for (std::size_t i = 0; i < pos.size(); ++i) {
        const Pos& p = pos[i];
        std::string n = std::to_string(i + 1);
        posIns({p.issuer, p.branch, p.pos, "АЗС №" + n, "Трасса М" + n + ", км " + std::to_string(10 * (i + 1)),
                "azs" + n + "@example.org", start.addDays(-400), p.currency});
        termIns({p.issuer, p.branch, p.pos, int(100 + i), "Терминал " + n, "SN" + n,
                 i == 7 ? 2 : 1, start.addDays(-300)});
    }
    exec("INSERT INTO POS_GROUP (ID, NAME, IS_PROTECTED) VALUES (0, 'Все АЗС', 1)");
    exec("INSERT INTO POS_GROUP (ID, NAME, ID_FIRM, USE_IN_EXP_INVOICE) VALUES (1, 'Свои АЗС', 1, 1), "
         "(2, 'Чужие АЗС', NULL, 0)");
    exec("INSERT INTO POS_GROUP_ITEM (ID_GROUP, ID_EMITENT, ID_FILIAL, ID_POS) VALUES "
         "(1, 1, 1, 1), (1, 1, 1, 2), (1, 1, 1, 3), (1, 1, 2, 4), (1, 1, 2, 5), (2, 2, 1, 1), (2, 2, 1, 2)");
    exec(
        "INSERT INTO SHIFT (ID, SHIFT_GUID, ID_EMITENT, NUM_TERMINAL, DATE_OPEN, DATE_CLOSE, "
        "STATE) VALUES "
        "(1, 'SH-0001', 1, 100, ?1, ?2, 1), (2, 'SH-0002', 2, 105, ?2, ?3, 0)",
        {start, start.addDays(1), start.addDays(2)});

    // Cash collections of the own terminals, on the boundaries of the collection-time bands
    // (12 and 24 hours) before the clock: 100 an hour ago (and twice before), 101 exactly 12
    // hours ago, 102 a second more, 103 exactly 24 hours ago, 104 a second more; the others
    // never. The devices under each number: terminal 100's first one replaced a year ago.
    // Whole milliseconds, so that the boundaries are exact.
    auto hoursBack = [&](double hours) {
        return core::DateTime(
            double(std::llround(clock.serial() * 86400000.0) - std::llround(hours * 3600000.0)) /
            86400000.0);
    };
    Inserter session(s,
                     "INSERT INTO COLLECTION_SESSION (ID, ID_EMITENT, NUM_TERMINAL, DATE_START, "
                     "DATE_STOP, SUCCESS, TRN_COUNT) VALUES (?1, 1, ?2, ?3, ?4, ?5, ?6)");
    const struct {
        int id;
        int terminal;
        double hours;
        double minutes;
        int ok;
        int trn;
    } sessions[] = {{1, 100, 1, 5.25, 1, 12},
                    {2, 101, 12, 1, 1, 3},
                    {3, 102, 12 + 1 / 3600.0, 1, 1, 3},
                    {4, 103, 24, 1, 1, 3},
                    {5, 104, 24 + 1 / 3600.0, 1, 1, 3},
                    {6, 100, 50, 2.5, 0, 0},
                    {7, 100, 27, 1, 1, 0}};
    for (const auto& x : sessions)
        session({x.id, x.terminal, hoursBack(x.hours), hoursBack(x.hours - x.minutes / 60.0), x.ok,
                 x.trn});
    exec(
        "INSERT INTO COLLECTION_SESSION_INFO (ID_SESSION, MESSAGE_ID, COM_PORT, IN_BLACKLIST, "
        "IN_WHITELIST, IN_OP, IN_BWLIST, OUT_FILE, STATUS_DESC) VALUES "
        "(6, 11, 'COM1', 5, 2, 1, 8, NULL, 'Нет связи'), "
        "(7, 12, 'COM1', 5, 2, 1, 8, 'C:\\JRW\\OUT\\t100_1.out', NULL), "
        "(1, 13, 'COM2', 6, 2, 1, 9, 't100_2.out', NULL)");
    Inserter device(
        s,
        "INSERT INTO TERMINAL_DEVICE (ID_EMITENT, NUM_TERMINAL, SERIAL_NUM, DATE_INSTALL, "
        "IN_WORK, TERMINAL_TYPE, SOFT, VERSION) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    device({100, "SN0", start.addDays(-300), 2, "Ingenico", "JRW", "1.0"});
    for (int t = 100; t <= 104; ++t)
        device({t, "SN" + std::to_string(t - 99),
                t == 100 ? clock.addDays(-365).datePart() : start.addDays(-300), 1, "Verifone",
                "JRW", t == 100 ? "2.1" : "2.0"});

    // Services: money (1), fuels, goods, 9 and 10 with sub-services, inactive and VAT-exempt ones.
    struct Svc { int id; const char* name; const char* unit; int fuel; int active; double vat; };
    const Svc services[] = {
        {1, "Деньги", "руб.", 0, 1, 20}, {2, "АИ-92", "л", 1, 1, 20}, {3, "АИ-95", "л", 1, 1, 20},
        {4, "АИ-98", "л", 1, 1, 20}, {5, "ДТ", "л", 1, 1, 20}, {6, "ДТ зимнее", "л", 1, 1, 20},
        {7, "Газ", "л", 1, 1, 20}, {8, "АИ-100", "л", 1, 1, 20}, {9, "Товары", "шт", 0, 1, 20},
        {10, "Услуги мойки", "шт", 0, 1, 20}, {11, "Масло", "шт", 0, 1, 20}, {12, "Омыватель", "шт", 0, 1, 20},
        {13, "Кофе", "шт", 0, 1, 10}, {14, "Стоянка", "ч", 0, 1, 0}, {15, "Шиномонтаж", "шт", 0, 1, 20},
        {16, "AdBlue", "л", 0, 1, 20}, {17, "Керосин", "л", 1, 0, 20}, {18, "Мазут", "л", 1, 0, 20},
        {19, "АИ-80", "л", 1, 0, 20}, {20, "Пропан", "л", 1, 1, 20}};
    Inserter svcIns(
        s,
        "INSERT INTO SERVICE (ID, NAME, SNAME, MEASUREMENT, SMLMEASUREMENT, NDS, VAT_OFF, RACTIVE, "
        "SERVICE_CODE, IS_FUEL, IS_PURSE, RGOODS, SERVICE_TYPE_ID) VALUES (?1, ?2, ?2, ?3, ?3, ?4, "
        "?5, ?6, ?7, "
        "?8, ?9, ?10, ?11)");
    // The fuels are of the type 1 "Топливо"; the other services have none.
    for (const Svc& v : services)
        svcIns({v.id, v.name, v.unit, v.vat, v.vat == 0 ? 1 : 0, v.active,
                "S" + std::to_string(v.id), v.fuel, v.fuel || v.id == 1 ? 1 : 0, v.id == 9 ? 1 : 0,
                v.fuel ? core::Variant(1) : core::Variant()});
    exec("INSERT INTO SUB_SERVICE (ID, ID_SERVICE, NAME) VALUES (1, 9, 'Напитки'), (2, 9, 'Еда'), "
         "(3, 10, 'Мойка кузова'), (4, 10, 'Мойка салона')");
    exec("INSERT INTO SERVICE_TYPE (ID, NAME) VALUES (1, 'Топливо'), (2, 'Товары'), (3, 'Услуги')");
    exec("INSERT INTO SCHEME_TYPE (ID, NAME) VALUES (1, 'Обычная'), (2, 'Фиксированная цена')");
    exec("INSERT INTO SCHEME (ID, NAME, SCHEME_TYPE_ID, IS_FIXED_PRICE) VALUES (1, 'Обычная', 1, 0), "
         "(4, 'Фиксированная цена', 2, 1), (7, 'Фиксированный объём', 2, 1)");
    exec("INSERT INTO OPERATION (ID, SHORT_NAME, LONG_NAME, KIND, IS_PURSE, SIGN) VALUES "
         "(1, 'Продажа', 'Продажа по карте', 'SALE', 0, -1), (2, 'Возврат на счёт', 'Возврат на счёт клиента', 'RETURN_ACC', 0, 1), "
         "(3, 'Возврат на карту', 'Возврат на карту', 'RETURN_CARD', 0, 1), (4, 'Коррекция', 'Коррекция', 'CORRECTION', 0, 1), "
         "(5, 'Компенсация', 'Компенсация скидки', 'COMPENSATION', 0, 1), (11, 'Пополнение кошелька', 'Пополнение кошелька', 'PURSE', 1, 1), "
         "(24, 'Списание с кошелька', 'Списание с кошелька', 'PURSE', 1, -1), (25, 'Перенос кошелька', 'Перенос между кошельками', 'PURSE', 1, 0)");

    // Clients: firms across client types, in and out of work; persons; one id used by both kinds.
    struct ClientKey { int id, who; };
    std::vector<ClientKey> clients;
    Inserter clientIns(s, "INSERT INTO CLIENT (ID, WHO, NAME, NAME_FOR_REPORT, CLIENTTYPE, IN_WORK, INN, KPP, ADRESS, "
                          "DOGOVOR, E_MAIL, PHONE, OVERDRAFT, DATE_CREATE) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
                          "?10, ?11, ?12, ?13, ?14)");
    Inserter accountIns(s, "INSERT INTO ACCOUNT (ID_CLIENT, WHO, ID_ACCOUNT, NAME, ID_SERVICE, OVERDRAFT, THRESHOLD_1, "
                           "THRESHOLD_2) VALUES (?1, ?2, 1, 'Основной счёт', 1, ?3, ?4, ?5)");
    for (int i = 1; i <= o.firms; ++i) {
        std::string n = std::to_string(i);
        clientIns({i, 1, "Фирма " + n, i % 3 == 0 ? V() : V("ООО \"Фирма " + n + "\""), i % 3, i % 7 == 0 ? 0 : 1,
                   std::to_string(7700000000LL + i), "770001001", "Город, улица " + n, "К-" + n,
                   "firm" + n + "@example.org", "+7 900 000-" + n, i % 4 == 0 ? 5000.0 : 0.0, start.addDays(-200)});
        accountIns({i, 1, i % 4 == 0 ? 5000.0 : 0.0, 1000.0, 100.0});
        clients.push_back({i, 1});
    }
    for (int i = 1; i <= o.persons; ++i) {
        // Person 1 shares its id with firm 1.
        std::string n = std::to_string(i);
        clientIns({i, 0, "Частное лицо " + n, V(), 3, 1, V(), V(), "Город, дом " + n, V(), V(), V(), 0.0,
                   start.addDays(-100)});
        accountIns({i, 0, 0.0, V(), V()});
        clients.push_back({i, 0});
    }
    exec("INSERT INTO CLIENT_GROUP (ID, WHO, NAME, MUTUAL_SETTLEMENT) VALUES (1, 1, 'Крупные', 1), "
         "(2, 1, 'Сетевые', 0), (3, 0, 'Частники', 0)");
    exec("INSERT INTO CLIENT_GROUP_ITEM (ID_GROUP, ID_CLIENT, WHO) VALUES (1, 1, 1), (1, 2, 1), (2, 2, 1), "
         "(2, 3, 1), (3, 1, 0)");
    exec(
        "INSERT INTO CONTRACT (CONTRACT_GUID, ID_CLIENT, WHO, NUM, DATE_CONTRACT, CONTRACT_TYPE, "
        "DATE_START, "
        "DATE_FINISH, PAYMENT_DELAY) VALUES ('C-1-A', 1, 1, '1/2023', ?1, 0, ?1, ?2, 5), "
        "('C-1-B', 1, 1, '1/2024', ?3, 0, ?3, '9999-12-31 23:59:59.999', 10)",
        {start.addDays(-365), start.addDays(44).addDays(-0.00000001), start.addDays(44)});

    // Cards, one money purse each and a fuel purse on most; states 0..8 and online types cycle.
    struct CardKey { int id, client, who; };
    std::vector<CardKey> cards;
    Inserter cardIns(s, "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, CARDTYPE, "
                        "DATE_ISSUE) VALUES (?1, ?2, 0, ?3, ?4, ?5, ?6, ?7, ?8)");
    Inserter purseIns(s, "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, LIMIT_NAME, LIMIT_KIND, DAY_LIMIT, "
                         "MONTH_LIMIT, BALANCE) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    Inserter onlineIns(s, "INSERT INTO CARD_ONLINE (ID_KARTY, ONLINE_CARDTYPE_ONCARD, IS_ACTIVE) VALUES (?1, ?2, 1)");
    const int onlineTypes[] = {1, 2, 3, 4, 6};
    int cardId = 0;
    for (const ClientKey& k : clients) {
        for (int j = 0; j < o.cardsPerClient; ++j) {
            ++cardId;
            int state = cardId % 9 == 0 ? 8 : (cardId % 3 == 0 ? cardId % 9 : 1);
            cardIns({cardId, std::int64_t(7000000000LL + cardId), k.id, k.who,
                     "Держатель " + std::to_string(cardId), state, cardId % 2, start.addDays(-150)});
            purseIns({cardId, 1, 1, "Деньги", 0, V(), 50000.0, round2(rnd.unit() * 1000)});
            if (cardId % 4 != 0) purseIns({cardId, 2 + cardId % 4, cardId % 5 == 0 ? 4 : 1, "Топливо", 1, 100.0, 2000.0, 0.0});
            if (cardId % 6 != 5) onlineIns({cardId, onlineTypes[cardId % 5]});
            if (state == 1 || state == 0) cards.push_back({cardId, k.id, k.who});
        }
    }
    exec(
        "INSERT INTO CARD_GROUP (ID, HOLDER_KIND, NAME, DESCRIPTION) VALUES (1, 0, 'Водители', "
        "'Карты водителей рейсовых машин'), (2, 0, 'Руководители', NULL)");
    exec("INSERT INTO CARD_GROUP_ITEM (ID_GROUP, ID_KARTY) VALUES (1, 1), (1, 2), (2, 2)");
    // Cards of the staff (held by staff members 1..3, the first in the staff-card group; types
    // 2, 3 and 4) and of the points of sale's operators, one of each blocked.
    Inserter heldIns(s,
                     "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_HOLDER, OWNER, ID_SOSTOYANYA, "
                     "CARDTYPE, DATE_ISSUE) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    std::vector<int> staffCards;
    for (int n = 1; n <= 5; ++n) {
        const bool staff = n <= 3;
        heldIns({++cardId, std::int64_t(staff ? 8000000000LL + n : 8100000000LL + n - 3),
                 staff ? 1 : 2, staff ? n : n - 3,
                 staff ? "Тессарон" : "АЗС №" + std::to_string(n - 3), n == 2 || n == 5 ? 5 : 1,
                 staff ? n + 1 : 2, start.addDays(-120)});
        if (staff) staffCards.push_back(cardId);
    }
    // Each staff card handed over to its holder by the first staff member.
    for (std::size_t n = 0; n < staffCards.size(); ++n)
        exec(
            "INSERT INTO CARD_HANDOVER (ID, ID_KARTY, TRANSFER_MOMENT, ID_TO_EMPLOYE, "
            "ID_FROM_EMPLOYE) VALUES (?1, ?2, ?3, ?4, 1)",
            {std::int64_t(n + 1), std::int64_t(staffCards[n]), start.addDays(-120),
             std::int64_t(n + 1)});
    // Vehicles' tags on the cards of the first two firms (one on no card), in two groups; the
    // prepayment client groups.
    exec(
        "INSERT INTO RFID_TAG (ID, TAG_NUM, VEHICLE_PLATE, VEHICLE_MODEL, TANK_VOLUME) VALUES "
        "(1, '100001', 'А001АА77', 'КамАЗ', 400), (2, '100002', 'В002ВВ77', 'ГАЗель', 80), "
        "(3, '100003', 'С003СС77', 'МАЗ', 500), (4, '100004', 'Е004ЕЕ77', 'Лада', 50)");
    exec(
        "INSERT INTO CARD_RFID (ID_KARTY, ID_TAG, DATE_FROM) VALUES (1, 1, ?1), (1, 2, ?1), "
        "(5, 3, ?1)",
        {start.addDays(-30)});
    exec("INSERT INTO RFID_GROUP (ID, NAME) VALUES (1, 'Грузовые'), (2, 'Лёгкие')");
    exec("INSERT INTO RFID_GROUP_ITEM (ID_GROUP, ID_TAG) VALUES (1, 1), (1, 3), (2, 2), (2, 3)");
    exec(
        "INSERT INTO PBL_GROUP (ID, NAME, FREQUENCY) VALUES (1, 'Еженедельные', 7), "
        "(2, 'Ежемесячные', 30)");
    exec(
        "INSERT INTO PBL_GROUP_ITEM (ID_GROUP, ID_CLIENT, WHO) VALUES (1, 1, 1), (1, 1, 0), "
        "(2, 2, 1)");
    exec("INSERT INTO CARD_GROUP (ID, HOLDER_KIND, NAME) VALUES (3, 1, 'Охрана')");
    exec("INSERT INTO CARD_GROUP_ITEM (ID_GROUP, ID_KARTY) VALUES (3, ?1)", {staffCards[0]});

    // A discount tariff and a price list, each with a section that holds one point of sale and
    // one issuer, so the choosers that add to them leave those out.
    exec("INSERT INTO DT_TARIFF (ID, NAME) VALUES (1, 'Скидка постоянным')");
    exec("INSERT INTO DT_SECTION (ID, ID_DTARIF, NAME) VALUES (1, 1, 'Свои АЗС')");
    exec(
        "INSERT INTO DT_SECTION_POS (ID_SECTION, ID_DTARIF, ID_POS_EMITENT, ID_POS_FILIAL, "
        "ID_POS) VALUES (1, 1, 1, 1, 1)");
    exec("INSERT INTO DT_SECTION_ISSUER (ID_SECTION, ID_EMITENT, IS_DEFAULT) VALUES (1, 1, 1)");
    exec("INSERT INTO PL_PRICE_LIST (ID, NAME) VALUES (1, 'Цены партнёров')");
    exec("INSERT INTO PL_PERIOD (ID, ID_PRICE_LIST, START_DATE) VALUES (1, 1, ?1)", {start});
    exec("INSERT INTO PL_SECTION (ID, ID_PERIOD, NAME) VALUES (1, 1, 'Соседи')");
    exec(
        "INSERT INTO PL_SECTION_POS (ID_SECTION, ID_EMITENT, ID_FILIAL, ID_POS) "
        "VALUES (1, 2, 1, 1)");
    exec("INSERT INTO PL_SECTION_ISSUER (ID_SECTION, ID_EMITENT) VALUES (1, 2)");

    // Notice types (the system's below 100, the network's from 100), reasons of account
    // changes and the discount tariff's time corrections of the pickers that list them.
    exec(
        "INSERT INTO CODE_TEXT (DOMAIN, CODE, TEXT) VALUES ('NOTICE_TYPE', 1, 'Блокировка карты'), "
        "('NOTICE_TYPE', 5, 'Пополнение счёта'), ('NOTICE_TYPE', 120, 'Сверка по договору'), "
        "('ACCOUNT_CHANGE_REASON', 1, 'Ошибка оператора'), "
        "('ACCOUNT_CHANGE_REASON', 2, 'Возврат средств'), "
        "('ACCOUNT_CHANGE_REASON', 3, 'Перенос между счетами')");
    // The printed invoice forms and the dates they took effect; two invoices of the sales book
    // across a year's end.
    exec(
        "INSERT INTO CODE_TEXT (DOMAIN, CODE, TEXT, DATE_FROM) VALUES "
        "('FACTURA_FORM', 0, 'Счёт-фактура', ?1), ('FACTURA_FORM', 1, 'Счёт-фактура 2012', ?2), "
        "('FACTURA_FORM', 2, 'Счёт-фактура 2017', ?3)",
        {core::DateTime::fromDate(2000, 1, 1), core::DateTime::fromDate(2012, 4, 1),
         core::DateTime::fromDate(2017, 10, 1)});
    exec(
        "INSERT INTO SALEBOOK_ITEM (ID, FACTNUM, ID_CLIENT, WHO, DATE_FACTURA) VALUES "
        "(1, 999, 1, 1, ?1), (2, 1000, 1, 1, ?2)",
        {core::DateTime::fromDate(2023, 12, 29), core::DateTime::fromDate(2024, 1, 31)});
    exec("INSERT INTO SALEBOOK (ID, DATE_OF_START) VALUES (2023, ?1), (2024, ?2)",
         {core::DateTime::fromDate(2023, 1, 1), core::DateTime::fromDate(2024, 1, 1)});
    exec(
        "INSERT INTO SALEBOOK_ITEM_TEXT (ID_ITEM, SALEBOOK, FACT_NUM_STR, BUYER_NAME, INN, KPP, "
        "S_5A, S_5B) VALUES (1, 2023, '999', 'Фирма 1', '7700000001', '770001001', 1000, 200), "
        "(2, 2024, '1000', 'Фирма 1', '7700000001', '770001001', 500, 100)");
    // The invoices' signatories: the own firm's further managers (two) and chief accountant
    // (one), firm 1's director and chief accountant; contract types; firm 4 (a consignee) names
    // firm 5 (a buyer) as its other party and has a term naming that buyer.
    exec(
        "INSERT INTO SIGNATORY (ID, OWNER_KIND, OWNER_ID, OWNER_WHO, ROLE, NAME, NAME_GENITIVE, "
        "POST, PROXY) VALUES "
        "(1, 'ADDITIONAL', 1, NULL, 'MANAGER', 'Иванов И.И.', NULL, 'Заместитель директора', "
        "'Доверенность № 5 от 10.01.2024'), "
        "(2, 'ADDITIONAL', 1, NULL, 'MANAGER', 'Кузнецов К.К.', NULL, 'Коммерческий директор', "
        "'Доверенность № 6 от 10.01.2024'), "
        "(3, 'ADDITIONAL', 1, NULL, 'ACCOUNTANT', 'Смирнова А.А.', NULL, "
        "'Заместитель главного бухгалтера', 'Доверенность № 7 от 10.01.2024'), "
        "(4, 'CLIENT', 1, 1, 'DIRECTOR', 'Фёдоров Ф.Ф.', NULL, 'Генеральный директор', NULL), "
        "(5, 'CLIENT', 1, 1, 'ACCOUNTANT', 'Орлова О.О.', 'Орловой О.О.', 'Главный бухгалтер', "
        "'Приказ № 1')");
    exec("INSERT INTO COMMISSION_SERVICE (ID_SERVICE) VALUES (14), (15)");
    exec("UPDATE PARAM SET VALUE = 'Москва' WHERE NAME = 'EMITENT_CITY'");
    exec(
        "INSERT INTO CODE_TEXT (DOMAIN, CODE, TEXT) VALUES ('CONTRACT_TYPE', 0, 'Договор'), "
        "('CONTRACT_TYPE', 1, 'Договор комиссии')");
    if (o.firms >= 5) {
        exec("UPDATE CLIENT SET ANOTHER_ID = 5, ANOTHER_WHO = 1 WHERE ID = 4 AND WHO = 1");
        exec(
            "INSERT INTO CONTRACT (CONTRACT_GUID, ID_CLIENT, WHO, NUM, DATE_CONTRACT, "
            "CONTRACT_TYPE, DATE_START, DATE_FINISH, BUYER_ID, BUYER_WHO, COMMENTS) VALUES "
            "('C-4-A', 4, 1, '4/К', ?1, 1, ?1, '9999-12-31 23:59:59.999', 5, 1, 'Комиссия')",
            {start});
    }
    exec(
        "INSERT INTO DT_TIME_CORRECTION (ID, ID_DTARIF, NAME) VALUES (1, 1, 'Ночные часы'), "
        "(2, 1, 'Выходные дни')");

    // Acts handed to clients over two years, each with its stored file: one at the first
    // instant of a year, one with a comment of two lines, one whose stored name carries a path.
    Inserter actIns(
        s,
        "INSERT INTO ACT_JOURNAL (ID, NUM, DATE_ACT, ID_CLIENT, WHO, CARD_COUNT, COMMENTS, "
        "FILE_NAME, FILE_BODY) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    auto actFile = [](const std::string& text) { return V(core::Bytes(text.begin(), text.end())); };
    actIns({1, 1, core::DateTime::fromDateTime(2023, 11, 14, 10, 0, 0), 1, 1, 3, "Выданы карты",
            "Акт 1.xlsx", actFile("act 1")});
    actIns({2, 2, core::DateTime::fromDate(2024, 1, 1), 2, 1, 1, "Первая строка\r\nВторая строка",
            "Акт 2.xlsx", actFile("act 2")});
    actIns({3, 3, core::DateTime::fromDateTime(2024, 2, 5, 9, 30, 0), 1, 0, 2, V(),
            "../../tmp/Акт 3.pdf", actFile("act 3")});
    actIns({4, 4, core::DateTime::fromDateTime(2024, 3, 1, 16, 0, 0), 3, 1, 5, V(), "act4.sh",
            actFile("#!/bin/sh")});

    // Transactions: spread over the days of the period, every POS and most cards.
    const double days = clock.serial() - start.serial();
    const double prices[] = {0, 0, 48.5, 53.2, 61.9, 58.1, 62.4, 27.3, 70.1, 150, 400, 900, 250, 120, 80, 1500, 45};
    Inserter trnIns(s, "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, ID_EMITENT, "
                       "ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, ID_OPERATION, ID_CURRENCY, ID_SCHEME, "
                       "AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, AFTER_PRICE, AFTER_SUMPRICE, PRICETO, NDS, NDS_SUM, "
                       "IS_ONLINE, IS_CONFIRMED, IS_FIXED_PRICE) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
                       "?12, ?13, ?14, 1, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?17, 20, ?22, ?23, ?24, ?25)");
    // Committed a batch at a time: one transaction of a million rows keeps its whole change in
    // the write-ahead log (as large as the database) until the end, where a batch's is written
    // back into the database at its commit. Every row stays as it is, whatever the batch.
    constexpr std::int64_t kTrnBatch = 50'000;
    for (std::int64_t t = 1; t <= o.transactions && !cards.empty(); ++t) {
        if (t % kTrnBatch == 0) {
            c.commit();
            c.begin();
        }
        const CardKey& card = cards[std::size_t(rnd.below(int(cards.size())))];
        const Pos& p = pos[std::size_t(t % std::int64_t(pos.size()))];
        int service = 2 + rnd.below(15);
        double when = start.serial() + days * double(t - 1) / double(o.transactions) + rnd.unit() * 0.01;
        core::DateTime dateof(when);
        core::DateTime processing(when + (t % 50 == 0 ? 20.0 : 0.02));  // a few processed next month
        bool isReturn = t % 97 == 0;
        double amount = isReturn ? -(1 + rnd.below(20)) : double(1 + rnd.below(60));
        if (t % 211 == 0) amount = 0;
        double price = prices[service];
        double before = round2(amount * price);
        double discount = t % 13 == 0 ? -round2(before * 0.01) : round2(before * 0.03);
        double after = round2(before - discount);
        trnIns({t, "T" + std::to_string(t), dateof, processing, card.id, card.client, card.who, p.issuer,
                p.branch, p.pos, int(100 + (t % std::int64_t(pos.size()))), p.issuer == 1 ? 1 : 0, service,
                isReturn ? 3 : 1, t % 17 == 0 ? 4 : 1, amount, price, before, discount,
                amount == 0 ? price : round2(after / (amount == 0 ? 1 : amount) * 100) / 100, after,
                round2(after * 20 / 120), t % 3 == 0 ? 1 : 0, t % 29 == 0 ? 0 : 1, t % 17 == 0 ? 1 : 0});
    }

    // A fixed-price contract of firm 3 (the first firm of its client type) over the seed's
    // months, partly prepaid: the fuels at the seed's prices, 1000 units each; the firm's
    // fixed-price sales of them count for it.
    exec(
        "INSERT INTO FP_CONTRACT (CONTRACT_GUID, ID_CLIENT, WHO, NUM, DATE_BEGIN, PREPAYMENT, "
        "PAYMENT, PAID) VALUES ('FPC-3', 3, 1, 'ФЦ-3/2024', ?1, 2, 50000.00, 20000.00)",
        {start});
    for (int service = 2; service <= 8; ++service)
        exec(
            "INSERT INTO FP_CONTRACT_SERVICE (CONTRACT_GUID, ID_SERVICE, PRICE, AMOUNT, ALARM_DAY, "
            "ALARM_WEEK, ALARM_MONTH) VALUES ('FPC-3', ?1, ?2, 1000, 10, 50, 200)",
            {service, prices[service]});

    // The vehicles of the tags, a description of the first tag group, and which tag identified
    // each transaction of the cards that carry tags (card 1 the first two tags in turn, card 5
    // the third).
    exec(
        "INSERT INTO RFID_VEHICLE (ID_TAG, MODEL, COLOR, DAYS, TIME_INTERVAL) VALUES "
        "(1, '5490', 'Белый', 'Пн-Пт', '08:00-20:00'), "
        "(2, '3302', 'Синий', 'Пн-Вс', '00:00-24:00'), "
        "(3, '6430', 'Красный', 'Пн-Сб', '06:00-22:00'), (4, 'Гранта', 'Серый', NULL, NULL)");
    exec("INSERT INTO RFID_GROUP_NOTE (ID_GROUP, DESCRIPTION) VALUES (1, 'Тягачи и самосвалы')");
    exec(
        "INSERT INTO TRN_RFID (ID_TRN, ID_TAG) SELECT ID, CASE WHEN ID_KARTY = 5 THEN 3 "
        "ELSE 1 + ID % 2 END FROM TRN WHERE ID_KARTY IN (1, 5)");
    // The operator card that served each transaction at the own issuer's first two points of
    // sale: 8100000001 (АЗС №1) at the first, 8100000002 (АЗС №2) at the second.
    exec(
        "INSERT INTO TRN_OPERATOR_CARD (ID_TRN, ID_KARTY) SELECT T.ID, K.ID FROM TRN T\n"
        "  JOIN CARD K ON K.HOLDER_KIND = 2 AND K.GRAFNUM = 8100000000 + T.ID_POS\n"
        " WHERE T.ID_EMITENT = 1 AND T.ID_FILIAL = 1 AND T.ID_POS IN (1, 2)");

    // Account movements: a payment and a top-up per client each month, a few of every kind.
    Inserter payIns(s, "INSERT INTO PAYMENT (ID, NUM, DATE_PAYMENT, ID_CLIENT, WHO, SUMPRICE, PAYMENT_TYPE, DATE_CASH) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?3)");
    Inserter moveIns(s, "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, AMOUNT, "
                        "SUMPRICE, ID_OPERATION, ID_PAYMENT, IS_CORRECTION, COMMENTS) VALUES (?1, ?2, ?3, ?4, 1, 1, ?5, "
                        "?6, ?6, ?7, ?8, ?9, ?10)");
    std::int64_t moveId = 0, payId = 0;
    for (const ClientKey& k : clients) {
        for (int m = 0; m < 3; ++m) {
            core::DateTime day = start.addMonths(m).addDays(2 + k.id % 5);
            double sum = 10000.0 + 1000.0 * (k.id % 10);
            ++payId;
            payIns({payId, "П-" + std::to_string(payId), day, k.id, k.who, sum, m % 2});
            moveIns({++moveId, day, k.id, k.who, 1, sum, 11, payId, 0, "Оплата"});
            moveIns({++moveId, day.addDays(3), k.id, k.who, -1, round2(sum * 0.1), 24, V(), 0, V()});
            if (m == 1) moveIns({++moveId, day.addDays(5), k.id, k.who, 0, 150.0, 5, V(), 0, "Компенсация"});
            if (m == 2) moveIns({++moveId, day.addDays(6), k.id, k.who, -2, 0.0, V(), V(), 1, "Справочно"});
        }
    }
    // Corrections of two firms' accounts, to the kopeck: one that adds, one that takes away.
    moveIns({++moveId, start.addDays(19), 1, 1, 1, 1234.56, 4, V(), 1, "Исправление"});
    moveIns({++moveId, start.addDays(45), 6, 1, -1, 0.37, 4, V(), 1, "Округление"});

    // Staff users beside the administrator, and the operators' access group with its menu.
    exec("INSERT INTO ACCESS_GROUP (ACCESSID, NAME) VALUES (2, 'Операторы')");
    exec("INSERT INTO SRV_ITEM (ITEMID, GUID, DLLNAME, SRVNAME, CREATEBTN, ISLANG) VALUES "
         "(1, '{5A1C0C54-0000-4000-8000-000000000001}', 'Summarybook.so', 'Отчёты по клиентам', 1, 0), "
         "(2, '{5A1C0C54-0000-4000-8000-000000000002}', 'Plasticstats.so', 'Отчёты по картам', 1, 0)");
    exec("INSERT INTO SRV_RIGHT (ITEMID, SORT_ORDER, RIGHT_ID, NAME) VALUES (1, 1, 1, 'Просмотр'), "
         "(1, 2, 2, 'Печать'), (2, 1, 1, 'Просмотр')");
    exec("INSERT INTO MENU_ITEM (ID_CFG, ACCESSID, OWNER, ISGROUP, MENUNAME, ITEMID, ITEMMODE, SORT_ORDER) VALUES "
         "(1, 1, 0, 1, 'Отчёты', NULL, NULL, 1), (2, 1, 1, 0, 'Отчёты по клиентам', 1, '111', 1), "
         "(3, 1, 1, 0, 'Отчёты по картам', 2, '11', 2), (4, 2, 0, 1, 'Отчёты', NULL, NULL, 1), "
         "(5, 2, 4, 0, 'Отчёты по клиентам', 1, '110', 1)");
    c.commit();
    auto password = [&] { return o.userPassword.empty() ? db::PasswordHash::generate() : o.userPassword; };
    // The accounts first, all at once: the users' (OPERATOR, FORCED, LOCKED) and two that are no
    // system users yet (KASSIR, AUDITOR).
    std::vector<std::pair<std::string, std::string>> logins;
    for (const std::string& login : seededLogins()) logins.emplace_back(login, password());
    setLoginsAsOwner(s, logins, o.takeExistingLogins);
    addUser(s, "OPERATOR", {}, 2, false, "Оператор");
    std::int64_t forced = addUser(s, "FORCED", {}, 2, false, "Новичок");
    s.execute("UPDATE SYSUSER SET FORCE_PASS_CHANGE = 1 WHERE ID = :ID", {{"ID", forced}});
    addUser(s, "LOCKED", {}, 2, false, "Уволенный");
    lockLogin(s.connection(), "LOCKED", true);
    // A questionnaire answered by most clients: how they came and whether they are content.
    exec("INSERT INTO QUESTION_FORM (ID, NAME) VALUES (1, 'Анкета клиента')");
    exec(
        "INSERT INTO QUESTION (ID, ID_FORM, SORT_ORDER, TEXT) VALUES (1, 1, 1, 'Как вы узнали о "
        "нас?'), "
        "(2, 1, 2, 'Довольны ли вы обслуживанием?')");
    Inserter answerIns(
        s, "INSERT INTO ANSWER (ID_QUESTION, ID_CLIENT, WHO, TEXT) VALUES (?1, ?2, ?3, ?4)");
    const char* const ways[] = {"Реклама", "Знакомые", "Интернет", "Реклама"};
    for (const ClientKey& k : clients) {
        if (k.id % 7 == 0) continue;  // some never filled it in
        answerIns({1, k.id, k.who, ways[k.id % 4]});
        answerIns({2, k.id, k.who, k.id % 5 == 0 ? "Нет" : "Да"});
    }
    seedStaff(s);
    seedAccessRights(s);
    seedPrepayment(s);
    if (o.fleetCards > 0) {
        // The fleet firm: its cards after every other, its sales (paid from the money purse) at
        // the own and foreign points of sale over the middle month, in the order of their dates.
        const int fleet = o.firms + 1;
        clientIns({fleet, 1, "Автопарк", "ООО \"Автопарк\"", 1, 1, "7799000001", "779901001",
                   "Город, парк 1", "К-" + std::to_string(fleet), V(), V(), 0.0,
                   start.addDays(-200)});
        accountIns({fleet, 1, 0.0, 1000.0, 100.0});
        const int firstCard = int(s.scalar("SELECT MAX(ID) FROM CARD").toInt64()) + 1;
        for (int j = 0; j < o.fleetCards; ++j) {
            const int id = firstCard + j;
            cardIns({id, std::int64_t(7500000000LL + j), fleet, 1,
                     "Водитель " + std::to_string(j + 1), 1, j % 2, start.addDays(-150)});
            purseIns({id, 1, 1, "Деньги", 0, V(), 50000.0, round2(rnd.unit() * 1000)});
            if (j % 5 < 3) purseIns({id, 2 + j % 4, 1, "Топливо", 1, 100.0, 2000.0, 0.0});
        }
        const core::DateTime from = start.addMonths(1);
        const double span = from.addMonths(1).serial() - from.serial();
        const std::int64_t firstTrn = s.scalar("SELECT MAX(ID) FROM TRN").toInt64() + 1;
        for (std::int64_t t = 0; t < o.fleetTransactions; ++t) {
            const int j = rnd.below(o.fleetCards);
            const int service = 2 + rnd.below(15);
            const Pos& p = pos[std::size_t(t % std::int64_t(pos.size()))];
            const core::DateTime dateof(from.serial() +
                                        span * double(t) / double(o.fleetTransactions));
            const double amount = double(1 + rnd.below(60));
            const double price = prices[service];
            const double before = round2(amount * price);
            const double discount = round2(before * 0.03);
            const double after = round2(before - discount);
            const std::int64_t id = firstTrn + t;
            trnIns({id,
                    "F" + std::to_string(id),
                    dateof,
                    dateof,
                    firstCard + j,
                    fleet,
                    1,
                    p.issuer,
                    p.branch,
                    p.pos,
                    int(100 + (t % std::int64_t(pos.size()))),
                    p.issuer == 1 ? 1 : 0,
                    service,
                    1,
                    1,
                    amount,
                    price,
                    before,
                    discount,
                    round2(after / amount * 100) / 100,
                    after,
                    round2(after * 20 / 120),
                    0,
                    1,
                    0});
        }
    }
    s.commit();
    // A database server's sequences move past the keys the seed wrote itself.
    if (s.dialect() == "postgresql") setLoginsAsOwner(s, {});
    // The document counters as an operating centre in its third year has them.
    engine::setCounter(s, engine::counters::kInvoice, 1001);
    engine::setCounter(s, engine::counters::kWaybill, 501);
    engine::setCounter(s, engine::counters::kCommissionInvoice, 31);
}

void seedDemoFixtures(db::Session& session) {
    // The general reports' fixture with the client reports' beside it.
    seedClientbookFixture(session);
    seedServtariffFixture(session);
    seedChildoffersFixture(session);
    seedTieringFixture(session);
    seedRatecardFixture(session);
    seedVatInvoiceFixture(session);
    // The settings window's lists.
    seedTuneupFixture(session);
    // The discount tariffs with their structure and the transactions they compensate.
    seedRebateplansFixture(session);
    // The cards' history and issued codes for the card reports.
    seedDemoCards(session);
    // The point-of-sale reports' top-ups, postponed top-up, prices and locked issuers.
    seedOutletbookFixture(session);
    session.commit();
    // An archived month (December 2022) for the archive reports.
    seedArchiveFixture(session);
    seedArchivePurses(session);
}

}  // namespace schema
