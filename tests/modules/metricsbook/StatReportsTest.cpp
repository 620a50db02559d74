// The statistical reports made from the window's report page on the fixture's figures
// (StatFixture.cpp), read back cell by cell from the workbook the desktop was asked to show.
#include "StatTestSupport.h"

#include "widgets/TDateTimeSelector.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StatReports : public stattest::StatTest {};

struct Case {
    const char* report;
    const char* sheet;
    std::vector<std::pair<const char*, const char*>> cells;
};

// The reports that copy their cursor, each on the figures of March 2024.
TEST_F(StatReports, EachCopyingReportShowsTheFixturesFigures) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    // The clients' cards of the first of January: card 7000001005 was not yet withdrawn, cards
    // 7000001001, 7000001003 and 7000001004 not yet issued.
    window->findChild<widgets::TDateTimeSelector*>("dtsOnDate")
        ->setDateTime(core::DateTime::fromDate(2024, 1, 1));
    // Cards not served since the 20th of March among those issued before the 31st.
    window->findChild<widgets::TDateTimeSelector*>("dtsDateNotService")
        ->setDateTime(core::DateTime::fromDate(2024, 3, 20));
    window->findChild<widgets::TDateTimeSelector*>("dtpDistributedDate")
        ->setDateTime(core::DateTime::fromDateTime(2024, 3, 31, 12, 0, 0));
    window->findChild<QCheckBox*>("CheckBoxGroupClient")->setChecked(true);
    window->findChild<QCheckBox*>("CheckBoxGroup")->setChecked(true);
    const Case cases[] = {
        {"Статистика по картам",
         "StatCard",
         {{"A1", "Статистика по картам (Статистика)"},
          {"A8", "Все карты"},
          {"A9", "В работе"},
          {"B9", "1"},
          {"C9", "2"},
          {"D9", "3"},
          {"E9", "3"},
          {"A10", "Заблокирована"},
          {"B10", "0"},
          {"E10", "1"},
          {"A11", "Просрочена"},
          {"E11", "1"},
          {"A12", "Итого по типу"},
          {"D12", "3"},
          {"E12", "5"},
          {"A13", "Итого"},
          {"E13", "5"}}},
        {"Обязательства по счетам и кошелькам",
         "DebtOfClients",
         // Firms' accounts: Альфа 1000 - 400, Бета 500; Петров's correction 50; the money purses
         // -1500 + 200 - 250.50 - 99.99 - 300.
         {{"C6", "Деньги"},
          {"D6", "1 100.00"},
          {"E6", "50.00"},
          {"F6", "-1 950.49"},
          {"C7", "АИ-92"},
          {"F7", "-40.00"},
          {"C8", "АИ-95"},
          {"D8", "0.00"},
          {"F8", "10.00"}}},
        // March without corrections: Альфа's top-up and write-off (Бета's top-up is of February).
        {"Статистика по счетам",
         "TrnAccount",
         {{"C9", "Деньги"},
          {"D9", "1 000.00"},
          {"E9", "1 000.00"},
          {"F9", "400.00"},
          {"G9", "400.00"},
          {"C10", ""}}},
        {"Накопленные бонусы", "BonusInSystem", {{"C7", "Накоплено бонусов"}, {"D7", "19.75"}}},
        // The April unlock is outside the period.
        {"Блокировки карт",
         "CardLocks",
         {{"B8", "[1] Альфа"},
          {"C9", "12.03.2024 10:00:00"},
          {"D9", "7000001002"},
          {"E9", "+"},
          {"C10", "14.03.2024 9:00:00"},
          {"E10", "-"},
          {"E11", "2"},
          {"B12", "[2] Бета"},
          {"D13", "7000001003"},
          {"E13", "+"},
          {"E14", "1"},
          {"B16", "Блокировок"},
          {"E16", "2"},
          {"B17", "Разблокировок"},
          {"E17", "1"}}},
        {"Карты клиентов",
         "StatClCardOnDate",
         {{"A2", "На дату 01.01.2024 0:00:00"},
          {"B8", "Тип карты 1"},
          {"C8", "2"},
          {"D8", "0"},
          {"E8", "2"},
          {"B9", "Итого"},
          {"E9", "2"}}},
        {"Карты эмитента",
         "EmitentCard",
         {{"B8", "В работе"},
          {"C8", "3"},
          {"B9", "Заблокирована"},
          {"C9", "1"},
          {"B10", "Просрочена"},
          {"C10", "1"},
          {"B11", "Всего карт"},
          {"C11", "5"}}},
        // Гамма's entry without a card; Альфа's card entry is no firm entry.
        {"Фирмы в ЧС",
         "FirmInStopList",
         {{"A6", "3"},
          {"B6", "Гамма"},
          {"C6", "7701000033"},
          {"D6", "770101003"},
          {"E6", "Д-33"},
          {"F6", "gamma@example.org"},
          {"B7", ""}}},
        // Альфа's card 7000001002 is listed (the card's entry, not a firm's), with Альфа's group.
        {"Карты в черном списке",
         "Cards in black-list",
         {{"A6", "[1] Альфа"},
          {"B7", "7000001002"},
          {"C7", "Заблокирована"},
          {"D7", "Водитель 2"},
          {"E7", "12.03.2024 10:00:00"},
          {"G7", "Крупные"},
          {"B8", "Карт клиента"},
          {"E8", "1"},
          {"B10", "Всего карт в списке"},
          {"E10", "1"}}},
        // 7000001001 last served on the 3rd, 7000001002 never; 7000001003 and 7000001004 served
        // later, 7000001005 withdrawn.
        {"Не обслуживавшиеся карты",
         "CardService",
         {{"A2", "Не обслуживавшиеся с 20.03.2024 0:00:00"},
          {"A6", "Фирмы"},
          {"B8", "1"},
          {"D8", "Альфа"},
          {"E8", "Крупные"},
          {"C10", "В работе"},
          {"C12", "7000001001"},
          {"D13", "1"},
          {"C14", "Заблокирована"},
          {"C16", "7000001002"},
          {"D18", "2"},
          {"D19", "2"},
          {"A21", "Всего карт"},
          {"D21", "2"},
          {"A22", ""}}},
        // Бета's contract ends in April; Гамма's on the period's last day, at 18:00.
        {"Договора клиентов с истекающим сроком действия",
         "ReportByContract",
         {{"A2", "Окончание договора с 01.03.2024 0:00:00 по 31.03.2024 23:59:59"},
          {"A8", "Альфа"},
          {"B8", "Д-11"},
          {"C8", "0"},
          {"D8", "01.03.2023"},
          {"E8", "15.03.2024"},
          {"F8", "продлить"},
          {"A9", "Гамма"},
          {"E9", "31.03.2024"},
          {"A11", "Договоров"},
          {"B11", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const std::string book = runFromReportPage(window, c.report);
        ASSERT_FALSE(book.empty());
        for (auto [address, text] : c.cells)
            EXPECT_EQ(cell(book, c.sheet, address), text) << address;
    }
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

// The options of a page reach the routine: corrections count, card types are told apart.
TEST_F(StatReports, ThePagesOptionsChangeTheFigures) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    window->findChild<QCheckBox*>("chkWithAccountCorrect")->setChecked(true);
    window->findChild<QCheckBox*>("chbFormatSelect")->setChecked(true);
    std::string book = runFromReportPage(window, "Статистика по счетам");
    EXPECT_EQ(cell(book, "TrnAccount", "E9"), "1 050.00") << "Петров's correction counts";
    book = runFromReportPage(window, "Статистика по картам");
    const std::pair<const char*, const char*> cells[] = {
        {"A8", "Тип карты 0"}, {"A9", "В работе"},     {"E9", "3"},
        {"E10", "3"},          {"A11", "Тип карты 1"}, {"A12", "Заблокирована"},
        {"A13", "Просрочена"}, {"E14", "2"},           {"E15", "5"}};
    for (auto [address, text] : cells) EXPECT_EQ(cell(book, "StatCard", address), text) << address;
    // Only Гамма's contract began in January; the start period's last day counts whole.
    window->findChild<QCheckBox*>("cbBeginCardPeriod")->setChecked(true);
    auto* started = window->findChild<widgets::TScrollDateTime*>("scrdtBeginCardPeriod");
    started->setBeginDate(core::DateTime::fromDate(2024, 1, 1));
    started->setEndDate(core::DateTime::fromDate(2024, 1, 10));
    book = runFromReportPage(window, "Договора клиентов с истекающим сроком действия");
    EXPECT_EQ(cell(book, "ReportByContract", "A8"), "Гамма");
    EXPECT_EQ(cell(book, "ReportByContract", "B10"), "1");
}

// The account movements of March by the payment type of their document: Альфа's top-up of
// 1000.00 was paid in cash, its write-off of 400.00 and Петров's correction of 50.00 have no
// payment document.
TEST_F(StatReports, PaymentTypesSumTheChosenMovements) {
    struct MarkCase {
        int mark;
        std::vector<std::pair<const char*, const char*>> cells;
    };
    const MarkCase cases[] = {
        {0,
         {{"C7", "Наличный платеж"},
          {"D7", "1 000.00"},
          {"C8", "Без платежного документа"},
          {"D8", "50.00"},
          {"D9", "1 050.00"}}},
        {1,
         {{"C7", "Без платежного документа"}, {"D7", "400.00"}, {"C8", "Итого"}, {"D8", "400.00"}}},
        {2,
         {{"C7", "Наличный платеж"},
          {"D7", "1 000.00"},
          {"C8", "Без платежного документа"},
          {"D8", "450.00"},
          {"D9", "1 450.00"}}},
    };
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    for (const MarkCase& c : cases) {
        window->findChild<QRadioButton*>(QString("rgMarkItem%1").arg(c.mark))->setChecked(true);
        const std::string book = runFromReportPage(window, "Отчет по видам платежей");
        ASSERT_FALSE(book.empty()) << c.mark;
        for (auto [address, text] : c.cells)
            EXPECT_EQ(cell(book, "PaymentTypes", address), text) << c.mark << " " << address;
    }
}

// The terminals 100 and 101 of the own issuer in work: each holds the card 7000001002 and the firm
// Гамма; terminal 100 refuses the issuers 2 and 3, terminal 101 the issuer 3. Without the issuer
// detail only the lists' totals stay and the issuer's heading goes.
TEST_F(StatReports, TerminalBlackListsWithAndWithoutIssuers) {
    struct DetailCase {
        bool detail;
        std::vector<std::pair<const char*, const char*>> cells;
    };
    const DetailCase cases[] = {
        {true,
         {{"F7", "Эмитент"},
          {"B8", "100 Терминал 1"},
          {"C9", "Карты в ЧС"},
          {"D10", "1"},
          {"F10", "1"},
          {"D11", "1"},
          {"C12", "Фирмы в ЧС"},
          {"C15", "Эмитенты в ЧС"},
          {"F16", "2"},
          {"F17", "3"},
          {"D18", "2"},
          {"B19", "101 Терминал 2"},
          {"F27", "3"},
          {"D28", "1"},
          {"D30", "7"}}},
        {false,
         {{"F7", ""},
          {"B8", "100 Терминал 1"},
          {"C9", "Карты в ЧС"},
          {"D10", "1"},
          {"C11", "Фирмы в ЧС"},
          {"C13", "Эмитенты в ЧС"},
          {"D14", "2"},
          {"B15", "101 Терминал 2"},
          {"C20", "Эмитенты в ЧС"},
          {"D21", "1"},
          {"D23", "7"}}},
    };
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    for (const DetailCase& c : cases) {
        window->findChild<QCheckBox*>("CheckBoxDetailEmit")->setChecked(c.detail);
        const std::string book = runFromReportPage(window, "Текущая статистика ЧС на терминалах");
        ASSERT_FALSE(book.empty()) << c.detail;
        for (auto [address, text] : c.cells)
            EXPECT_EQ(cell(book, "BlackList", address), text) << c.detail << " " << address;
    }
}

}  // namespace
