// The statistical reports that list transactions, on the fixture's transactions of March
// (StatFixture.cpp) and a few more of the 3rd of March.
#include "PickerDriver.h"
#include "StatTestSupport.h"

#include "db/RowSet.h"
#include "db/Session.h"
#include "widgets/TEditPanel.h"
#include "widgets/TNumberEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class StatTrnReports : public stattest::StatTest {};

// What openpyxl reads in the cells of a report's sheet: each value's type and text.
std::string readByOpenpyxl(const std::string& book, const std::string& sheet,
                           const std::string& cells) {
    const std::string command =
        "/usr/bin/python3 -c \"import openpyxl, sys\n"
        "ws = openpyxl.load_workbook(sys.argv[1])[sys.argv[2]]\n"
        "print([(type(ws[c].value).__name__, str(ws[c].value)) "
        "for c in sys.argv[3].split()])\" '" +
        book + "' '" + sheet + "' '" + cells + "' 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Transactions served in March and processed from the 20th on: only Бета's of the 25th.
TEST_F(StatTrnReports, ServicesOfThePeriodProcessedInTheSecondPeriod) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    auto* processed = window->findChild<widgets::TScrollDateTime*>("ScrollDateTime2");
    processed->setBeginDate(core::DateTime::fromDate(2024, 3, 20));
    processed->setEndDate(core::DateTime::fromDateTime(2024, 4, 30, 23, 59, 59));
    const std::string book = runFromReportPage(window, "Обслуживания за период");
    ASSERT_FALSE(book.empty());
    const std::pair<const char*, const char*> cells[] = {
        {"A3", "Обработка в базе данных: 20.03.2024 0:00:00 - 30.04.2024 23:59:59"},
        {"A8", "[2] Бета"},
        {"B8", "25.03.2024 12:00:00"},
        {"C8", "25.03.2024 12:00:00"},
        {"D8", "7000001003"},
        {"E8", "Водитель 3"},
        {"F8", "АЗС №2"},
        {"I8", "АИ-95"},
        {"K8", "5.00"},
        {"L8", "55.00"},
        {"M8", "275.00"},
        {"N8", "53.55"},
        {"O8", "7.25"},
        {"P8", "267.75"},
        {"A9", ""},
        {"A10", "Итого"},
        {"P10", "267.75"}};
    for (auto [address, text] : cells)
        EXPECT_EQ(cell(book, "GETLOSTTRN", address), text) << address;
    // Both moments are dates with their times, which sort and filter as dates, not texts.
    EXPECT_EQ(readByOpenpyxl(book, "GETLOSTTRN", "B8 C8"),
              "[('datetime', '2024-03-25 12:00:00'), ('datetime', '2024-03-25 12:00:00')]\n");
}

// Card 7000001001 on the 3rd of March: the fixture's sale at АЗС №1 at 12:00, another there at
// 15:00, one at АЗС №2 at 18:00 and a return at АЗС №1 at 19:00.
TEST_F(StatTrnReports, CardsServedMoreOftenADayThanTheThreshold) {
    for (const char* sql :
         {"INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
          "ID_EMITENT, ID_FILIAL, ID_POS, ID_SERVICE, ID_OPERATION, ID_CURRENCY, AMOUNT, "
          "BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, AFTER_PRICE, AFTER_SUMPRICE) VALUES "
          "(21, 'D1', '2024-03-03 15:00:00.000', '2024-03-03 15:00:00.000', 101, 1, 1, 1, 1, 1, "
          "2, 1, 1, 20, 50, 1000, 25, 48.75, 975), "
          "(22, 'D2', '2024-03-03 18:00:00.000', '2024-03-03 18:00:00.000', 101, 1, 1, 1, 1, 2, "
          "2, 1, 1, 5, 50, 250, 0, 50, 250), "
          "(23, 'D3', '2024-03-03 19:00:00.000', '2024-03-03 19:00:00.000', 101, 1, 1, 1, 1, 1, "
          "2, 3, 1, 2, 50, 100, 0, 50, 100)"})
        session_.execute(sql);
    session_.commit();
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    window->findChild<widgets::TNumberEdit*>("EditNumTrn")->setValue(1);
    window->findChild<QCheckBox*>("CheckBoxClient")->setChecked(true);
    struct Case {
        const char* what;
        bool allPos;
        bool returns;
        std::vector<std::pair<const char*, const char*>> cells;
    };
    const Case cases[] = {
        // Two sales at АЗС №1 exceed one; the one at АЗС №2 does not; the return is left out.
        {"at one point of sale",
         false,
         false,
         {{"A8", "03.03.2024"}, {"B9", "7000001001"},      {"C9", "Водитель 1"},
          {"E9", "Альфа"},      {"C10", "АЗС №1"},         {"D11", "03.03.2024 12:00:00"},
          {"E11", "АИ-92"},     {"G11", "Продажа"},        {"H11", "10.00"},
          {"J11", "500.00"},    {"L11", "12.50"},          {"D12", "03.03.2024 15:00:00"},
          {"H12", "20.00"},     {"C13", "Итого по ТО"},    {"H13", "30.00"},
          {"M13", "1 462.50"},  {"B14", "Итого по карте"}, {"A15", "Итого за день"},
          {"H15", "30.00"},     {"A17", "Итого"},          {"M17", "1 462.50"}}},
        // All three sales of the day, АЗС №2's under its own heading.
        {"at all points of sale",
         true,
         false,
         {{"C10", "АЗС №1"},
          {"H13", "30.00"},
          {"C14", "АЗС №2"},
          {"D15", "03.03.2024 18:00:00"},
          {"H16", "5.00"},
          {"H17", "35.00"},
          {"M20", "1 712.50"}}},
        // The return counts and is listed.
        {"with returns",
         false,
         true,
         {{"D13", "03.03.2024 19:00:00"}, {"G13", "Возврат на карту"}, {"H14", "32.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->findChild<QCheckBox*>("chbAllTrn")->setChecked(c.allPos);
        window->findChild<QCheckBox*>("CheckBoxReturn")->setChecked(c.returns);
        const std::string book =
            runFromReportPage(window, "Карты с несколькими обслуживаниями за день");
        ASSERT_FALSE(book.empty());
        for (auto [address, text] : c.cells)
            EXPECT_EQ(cell(book, "CardTrnDay", address), text) << address;
    }
}

// Альфа's АИ-92 of the 3rd of March was paid at 48.75 while its fixed price was 45.00: the one
// transaction to correct, with both prices, quantities and sums.
TEST_F(StatTrnReports, TransactionsPaidAtAnotherPriceThanTheFixedOne) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    const std::string book = runFromReportPage(window, "Транзакции для корректировки");
    ASSERT_FALSE(book.empty());
    const std::pair<const char*, const char*> cells[] = {{"A9", "03.03.2024 12:00:00"},
                                                         {"B9", "1"},
                                                         {"C9", "Обычная"},
                                                         {"D9", "7000001001"},
                                                         {"E9", "Продажа"},
                                                         {"F9", "АИ-92"},
                                                         {"G9", "АЗС №1"},
                                                         {"H9", "48.75"},
                                                         {"I9", "10.00"},
                                                         {"J9", "487.50"},
                                                         {"K9", "45.00"},
                                                         {"L9", "10.00"},
                                                         {"M9", "450.00"},
                                                         {"A10", "Итого"},
                                                         {"J10", "487.50"},
                                                         {"M10", "450.00"},
                                                         {"A11", ""}};
    for (auto [address, text] : cells)
        EXPECT_EQ(cell(book, "TrnCorrect", address), text) << address;
}

// The cards, then the clients, of the corrections chosen through their pickers as a plain
// login: the page shows the choice, the report's session lists receive it (card: its id and
// number; client: its id and kind) and the report keeps Альфа's transaction of card 7000001001.
TEST_F(StatTrnReports, CardsAndClientsChosenInThePickersNarrowTheCorrections) {
    signInAs("OPERATOR");
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    auto listed = [this](const char* key) {
        const db::RowSet rows = windowSession().fetch(
            "SELECT ID, SECONDARY_ID FROM X$TEMP_SECONDARY_ID WHERE SESSION_ID = "
            "CURRENT_SESSION_ID() AND TYPE_ID = :T ORDER BY ID",
            {{"T", std::string(key)}});
        std::vector<std::string> out;
        for (std::size_t r = 0; r < rows.size(); ++r)
            out.push_back(rows.value(r, "ID").toString() + "/" +
                          rows.value(r, "SECONDARY_ID").toString());
        return out;
    };
    auto markRow = [](QWidget& picker, const char* field, const std::string& value) {
        const std::vector<std::string> values = pickertest::column(picker, field);
        const auto at = std::find(values.begin(), values.end(), value);
        ASSERT_NE(at, values.end()) << value;
        pickertest::markRows(picker, {int(at - values.begin())});
        pickertest::click(picker, "OkBtn");
    };
    struct Case {
        const char* choice;  // the radio button of rgCardOrClient
        const char* panel;
        const char* picker;
        const char* field;
        const char* row;
        const char* shown;
        std::vector<std::string> cards, clients;
    };
    const Case cases[] = {
        {"rgCardOrClientItem1",
         "edpCardList",
         "TChooseCards",
         "GRAFNUM",
         "7000001001",
         "7000001001",
         {"101/7000001001"},
         {}},
        {"rgCardOrClientItem2",
         "edpClienList",
         "TSelectFirm",
         "CAPTION",
         "[1] Альфа",
         "[1] Альфа",
         {},
         {"1/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        window->findChild<QRadioButton*>(c.choice)->setChecked(true);
        auto* panel = window->findChild<widgets::TEditPanel*>(c.panel);
        pickertest::whenShown(c.picker, [&](QWidget& picker) { markRow(picker, c.field, c.row); });
        panel->ButtonAction()->click();
        EXPECT_EQ(panel->EditBox()->text().toStdString(), c.shown);
        EXPECT_TRUE(panel->ButtonDelete()->isVisibleTo(panel));
        const std::string book = runFromReportPage(window, "Транзакции для корректировки");
        ASSERT_FALSE(book.empty());
        EXPECT_EQ(cell(book, "TrnCorrect", "D9"), "7000001001");
        EXPECT_EQ(listed("REP_STAT_CARD"), c.cards);
        EXPECT_EQ(listed("REP_STAT_CLIENT"), c.clients);
    }
}

}  // namespace
