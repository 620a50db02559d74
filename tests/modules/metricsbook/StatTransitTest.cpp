// The transit of March 2024 and the conditional profit of unserved cards, made from the window's
// report page as a plain login, read back cell by cell.
#include "PickerDriver.h"
#include "StatTestSupport.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"

#include "db/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Cells = std::vector<std::pair<const char*, const char*>>;

class StatTransit : public stattest::StatTest {
protected:
    void SetUp() override {
        StatTest::SetUp();
        // The fixture's March services are all at the own issuer's points of sale with its own
        // cards. Added: Альфа (a firm) at Сосед's two points of sale, Петров (a person) at
        // Дальний's, Бета's card counted as another issuer's card at the own point of sale 1,
        // and Альфа at Сосед in April (outside the period).
        session_.execute(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, POS_EMITENT_OWN, ID_SERVICE, ID_OPERATION, "
            "ID_CURRENCY, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, AFTER_PRICE, "
            "AFTER_SUMPRICE) VALUES "
            "(11, 'T11', '2024-03-05 10:00:00.000', '2024-03-05 10:00:00.000', 101, 1, 1, 2, 1, "
            "1, 0, 2, 1, 1, 20, 50, 1000, 10, 49.5, 990), "
            "(12, 'T12', '2024-03-06 11:00:00.000', '2024-03-06 11:00:00.000', 101, 1, 1, 2, 1, "
            "2, 0, 1, 1, 1, 300, 1, 300, 0, 1, 300), "
            "(13, 'T13', '2024-03-07 12:00:00.000', '2024-03-07 12:00:00.000', 104, 1, 0, 3, 1, "
            "1, 0, 3, 1, 1, 10, 55, 550, 14.5, 53.55, 535.5), "
            "(14, 'T14', '2024-03-08 09:00:00.000', '2024-03-08 09:00:00.000', 103, 2, 1, 1, 1, "
            "1, 0, 2, 1, 1, 5, 48, 240, 0, 48, 240), "
            "(15, 'T15', '2024-04-01 09:00:00.000', '2024-04-01 09:00:00.000', 101, 1, 1, 2, 1, "
            "1, 0, 2, 1, 1, 1, 50, 50, 0, 50, 50)");
        session_.commit();
        signInAs("OPERATOR");
    }
};

}  // namespace

namespace {

// The four forms of the report, each on the services above.
TEST_F(StatTransit, EachFormShowsTheTransitOfMarch) {
    struct Case {
        const char* name;
        bool onlyTotals, services, issuerTotals, branches, others;
        const char* sheet;
        Cells cells;
    };
    const Case cases[] = {
        // One by one with the issuers' totals: Бета's card at the own point of sale and the
        // April service are not listed; J of the totals counts the services.
        {"one by one",
         false,
         false,
         true,
         false,
         false,
         "Tranzit",
         {{"A1", "Транзит за период (Статистика)"},
          {"A8", "Фирмы"},
          {"A10", "[1] Альфа"},
          {"B11", "Сосед"},
          {"B12", "05.03.2024 10:00:00"},
          {"C12", "7000001001"},
          {"F12", "2"},
          {"G12", "АИ-92"},
          {"H12", "Продажа"},
          {"I12", "20.00"},
          {"J12", "49.50"},
          {"K12", "990.00"},
          {"L12", "10.00"},
          {"G13", "Деньги"},
          {"I13", "300.00"},
          {"B14", "Итого по эмитенту ТО:"},
          {"J14", "2.00"},
          {"K14", "1 290.00"},
          {"L14", "10.00"},
          {"A15", "Итого по клиенту:"},
          {"K15", "1 290.00"},
          {"A18", "Частные лица"},
          {"A20", "[1] Петров"},
          {"B21", "Дальний"},
          {"K22", "535.50"},
          {"L22", "14.50"},
          {"A27", "Всего по отчету:"},
          {"J27", "3.00"},
          {"K27", "1 825.50"},
          {"L27", "24.50"}}},
        // Without the issuers' totals, with the branches and the other issuers' cards.
        {"one by one with branches and other cards",
         false,
         false,
         false,
         true,
         true,
         "Tranzit",
         {{"B11", "Сосед, Сосед-1"},
          {"A14", "Итого по клиенту:"},
          {"J14", "2.00"},
          {"K14", "1 290.00"},
          {"B20", "Дальний, Дальний-1"},
          {"A25", "Прочие клиенты"},
          {"A27", "[2] Бета"},
          {"B28", "Тессарон, Центральный"},
          {"B29", "08.03.2024 09:00:00"},
          {"K29", "240.00"},
          {"A33", "Всего по отчету:"},
          {"J33", "4.00"},
          {"K33", "2 065.50"},
          {"L33", "24.50"}}},
        // Totals by service: a row per client, issuer and service.
        {"totals by service",
         true,
         true,
         true,
         false,
         false,
         "TranzitItog",
         {{"A8", "Фирмы"},
          {"B10", "[1] Альфа"},
          {"D11", "Сосед"},
          {"D12", "1"},
          {"E12", "Деньги"},
          {"G12", "300.00"},
          {"H12", "300.00"},
          {"J12", "1"},
          {"D13", "2"},
          {"E13", "АИ-92"},
          {"G13", "20.00"},
          {"H13", "990.00"},
          {"I13", "10.00"},
          {"D14", "Итого по эмитенту ТО:"},
          {"H14", "1 290.00"},
          {"J14", "2"},
          {"D22", "3"},
          {"H22", "535.50"},
          {"A27", "Всего по отчету:"},
          {"H27", "1 825.50"},
          {"I27", "24.50"},
          {"J27", "3"}}},
        // Totals by issuer: the issuer takes the service's place, whose columns go.
        {"totals by issuer with other cards",
         true,
         false,
         true,
         false,
         true,
         "TranzitItog",
         {{"D7", "Эмитент ТО / услуга"},
          {"E7", "Количество"},
          {"D11", "Сосед"},
          {"E11", "320.00"},
          {"F11", "1 290.00"},
          {"G11", "10.00"},
          {"H11", "2"},
          {"B12", "Итого по клиенту:"},
          {"D18", "Дальний"},
          {"F18", "535.50"},
          {"A22", "Прочие клиенты"},
          {"B24", "[2] Бета"},
          {"D25", "Тессарон"},
          {"F25", "240.00"},
          {"A29", "Всего по отчету:"},
          {"F29", "2 065.50"},
          {"H29", "4"}}},
    };
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    auto box = [window](const char* name) { return window->findChild<QCheckBox*>(name); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box("chkShowOnlyItog")->setChecked(c.onlyTotals);
        box("chkDetailServices")->setChecked(c.services);
        box("CheckBoxTotalEmit")->setChecked(c.issuerTotals);
        box("chkShowFilial")->setChecked(c.branches);
        box("chkShowAlienClient")->setChecked(c.others);
        const std::string book = runFromReportPage(window, "Транзит за период");
        ASSERT_FALSE(book.empty());
        for (auto [address, text] : c.cells)
            EXPECT_EQ(cell(book, c.sheet, address), text) << address;
    }
    // The report one by one leaves the detail by services unticked.
    EXPECT_FALSE(box("chkDetailServices")->isChecked());
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

// The issuers chosen in the picker narrow the transit to their points of sale; "Все" takes
// every issuer again.
TEST_F(StatTransit, TheChosenIssuersNarrowTheTransit) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    window->findChild<QRadioButton*>("RadioGroupEmitItem1")->setChecked(true);
    auto* issuers = window->findChild<widgets::TEditPanel*>("edpEmit");
    std::vector<std::string> shown;
    pickertest::whenShown("TSelectEmitent", [&](QWidget& picker) {
        shown = pickertest::column(picker, "CAPTION");
        pickertest::markRows(picker, {1});
        pickertest::click(picker, "OkBtn");
    });
    issuers->ButtonAction()->click();
    EXPECT_EQ(shown, (std::vector<std::string>{"[1] Тессарон", "[2] Сосед", "[3] Дальний"}));
    EXPECT_EQ(issuers->EditBox()->text().toStdString(), "2");
    EXPECT_TRUE(issuers->CanDelete());
    std::string book = runFromReportPage(window, "Транзит за период");
    EXPECT_EQ(cell(book, "Tranzit", "B11"), "Сосед");
    EXPECT_EQ(cell(book, "Tranzit", "A15"), "Итого:");
    EXPECT_EQ(cell(book, "Tranzit", "A17"), "Всего по отчету:");
    EXPECT_EQ(cell(book, "Tranzit", "K17"), "1 290.00");
    window->findChild<QRadioButton*>("RadioGroupEmitItem0")->setChecked(true);
    EXPECT_EQ(issuers->EditBox()->text().toStdString(), "Все") << "the list is emptied";
    EXPECT_FALSE(issuers->isEnabled());
    book = runFromReportPage(window, "Транзит за период");
    EXPECT_EQ(cell(book, "Tranzit", "A25"), "Всего по отчету:");
    EXPECT_EQ(cell(book, "Tranzit", "K25"), "1 825.50") << "every issuer again";
}

// The conditional profit on the fixture's cards, as of the 30th of June 2024. Альфа's card
// 7000001001 gets 120.00 and Бета's 7000001003 300.00 of money, so that two firms' active cards
// share a service; Альфа's blocked 7000001002 holds 200.00, Петров's 7000001004 10 of АИ-95 (its
// last price 53.55). Last served: 7000001001 on the 3rd of March, 7000001003 on the 25th,
// 7000001004 on the 2nd of April, 7000001002 never; 7000001005 is withdrawn.
class StatConditionalProfit : public stattest::StatTest {
protected:
    void SetUp() override {
        StatTest::SetUp();
        session_.execute(
            "UPDATE CARD_PURSE SET BALANCE = CASE ID_KARTY WHEN 101 THEN 120 ELSE 300 END "
            "WHERE ID_PURSE = 1 AND ID_KARTY IN (101, 103)");
        session_.commit();
        signInAs("OPERATOR");
    }
};

TEST_F(StatConditionalProfit, TheCardsPastTheTermWithTheirTotalsPerService) {
    struct Case {
        const char* name;
        int length;
        int unit;  // 0 days, 1 months, 2 years
        bool limit;
        core::DateTime lastServiceFrom;
        Cells cells;
    };
    const Case cases[] = {
        // A month: every served card is past it. The firms' money of the active cards is one
        // line of 420.00 under their footer.
        {"a month",
         1,
         1,
         false,
         {},
         {{"A1", "Условная прибыль компании от не обслужившихся карт (Статистика)"},
          {"A2", "На дату: 30.06.2024"},
          {"B8", "Активные карты"},
          {"B9", "Фирмы"},
          {"B10", "[1] Альфа"},
          {"B11", "7000001001"},
          {"C11", "В работе"},
          {"D11", "03.03.2024 12:00:00"},
          {"G11", "Деньги"},
          {"H11", "120.00"},
          {"I11", "1.00"},
          {"J11", "120.00"},
          {"B12", "[2] Бета"},
          {"B13", "7000001003"},
          {"J13", "300.00"},
          {"A14", ""},
          {"B14", "Итого по группе «Фирмы»:"},
          {"J14", "420.00"},
          {"G15", "Деньги"},
          {"H15", "420.00"},
          {"I15", "420.00"},
          {"G16", ""},
          {"B17", "Частные лица"},
          {"B19", "7000001004"},
          {"G19", "АИ-95"},
          {"I19", "53.55"},
          {"J19", "535.50"},
          {"B20", "Итого по группе «Частные лица»:"},
          {"G21", "АИ-95"},
          {"I21", "535.50"},
          {"B23", "Итого по группе «Активные карты»:"},
          {"J23", "955.50"},
          {"G24", "Деньги"},
          {"I24", "420.00"},
          {"G25", "АИ-95"},
          {"I25", "535.50"},
          {"B27", "Неактивные карты"},
          {"B30", "7000001002"},
          {"C30", "Заблокирована"},
          {"D30", ""},
          {"J30", "200.00"},
          {"A37", "Всего:"},
          {"J37", "1 155.50"},
          {"G38", "Деньги"},
          {"H38", "620.00"},
          {"I38", "620.00"},
          {"G39", "АИ-95"},
          {"I39", "535.50"},
          {"G40", ""}}},
        // Two years: only the card never served.
        {"two years",
         2,
         2,
         false,
         {},
         {{"B8", "Неактивные карты"},
          {"B11", "7000001002"},
          {"J11", "200.00"},
          {"A18", "Всего:"},
          {"J18", "200.00"},
          {"G19", "Деньги"},
          {"I19", "200.00"},
          {"G20", ""}}},
        // Ninety days (to the 1st of April) with the last service from the 20th of March:
        // 7000001003
        // only; 7000001004 was served within the term.
        {"ninety days, served since the 20th",
         90,
         0,
         true,
         core::DateTime::fromDate(2024, 3, 20),
         {{"B8", "Активные карты"},
          {"B10", "[2] Бета"},
          {"B11", "7000001003"},
          {"D11", "25.03.2024 12:00:00"},
          {"B12", "Итого по группе «Фирмы»:"},
          {"A18", "Всего:"},
          {"J18", "300.00"},
          {"G19", "Деньги"},
          {"G20", ""}}},
    };
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->findChild<QSpinBox*>("sedPeriodLength")->setValue(c.length);
        window->findChild<QComboBox*>("cbxPeriodMeasurement")->setCurrentIndex(c.unit);
        window->findChild<widgets::TDateTimeSelector*>("dtsDateOf")
            ->setDate(core::DateTime::fromDate(2024, 6, 30));
        window->findChild<QCheckBox*>("chkUseDateBegin")->setChecked(c.limit);
        if (c.limit)
            window->findChild<widgets::TDateTimeSelector*>("dtpDateBegin")
                ->setDateTime(c.lastServiceFrom);
        const std::string book =
            runFromReportPage(window, "Условная прибыль компании от не обслужившихся карт");
        ASSERT_FALSE(book.empty());
        for (auto [address, text] : c.cells)
            EXPECT_EQ(cell(book, "CardWithoutTrn", address), text) << address;
    }
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

}  // namespace
