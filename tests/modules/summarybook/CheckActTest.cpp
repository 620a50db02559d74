// "Акт сверки" on the fixture (schema/seed/SummaryFixture.md, "Reconciliation act"): an act per
// client, each with its own opening and closing balance by side; the movements as one list, by
// service, by document, of the account alone, and with the cards' credit.
#include "AccountingTestSupport.h"

#include "TemplateCheck.h"

#include "settings/FormSettings.h"

#include <QRadioButton>

namespace summarytest {
namespace {

const char* const kCheckActSheet = "ComCheckAct";

// Each case goes the whole way through the form: it opens the March window for its clients, sets
// the options, builds the book and compares column A first, then single cells. The opening balance
// in row 7 is checked through the cells, because the column list starts one row below it.
TEST_F(SummaryAccounting, ReconciliationActs) {
    struct Case {
        const char* name;
        std::vector<const char*> clients;
        std::vector<const char*> options;  // boxes ticked; a name ending in a digit is an item
        // The inverse of the form's box: true leaves CheckBoxNotONLYACCOUNT unticked.
        bool accountOnly;
        // Entry i is the text of row 8 + i, blank rows included as empty strings, so a line added
        // or lost shifts every later entry. With two clients the list runs on into the second act:
        // entry 14, its title, is A22.
        std::vector<std::string> columnA;  // from row 8 on
        Cells cells;
    };
    // The figures tie together, so a changed movement has to be carried through its totals. Debits
    // are in E, credits in F. In the first case 100.00 + 2 044.56 gives the turnover 2 144.56, and
    // 7 299.50 + 5 055.55 - 2 144.56 gives the closing credit 10 210.49. By service, 1 284.31 +
    // 300.00 + 450.25 + 10.00 is that same 2 044.56. The cards' credit of 80.00 raises the debit
    // to 2 224.56 and lowers the closing credit to 10 130.49.
    const Case cases[] = {
        {"two clients, a line per kind of movement",
         {"[901] Альфа", "[905] Дельта"},
         {},
         false,
         {"Оплата",
          "Компенсация",
          "Списание",
          "Реализация",
          "Обороты за период",
          "Сальдо на конец периода",
          "",
          "",
          "Директор",
          "",
          "Гл. бухгалтер",
          "",
          "",
          "",
          "Акт сверки",
          "взаимных расчетов за период с",
          "между",
          "и",
          "Наименование операции",
          "",
          "Сальдо на начало периода",
          "Реализация",
          "Обороты за период",
          "Сальдо на конец периода"},
         {{"A1", "Акт сверки"},   {"C2", "01.03.2024"},
          {"E2", "31.03.2024"},   {"B3", "ООО \"Тессарон\""},
          {"E16", "Петров П.П."}, {"E18", "Сидорова С.С."},
          {"B4", "Альфа"},        {"G4", "А-901"},
          {"E7", "0.00"},         {"F7", "7 299.50"},
          {"F8", "5 000.00"},     {"F9", "55.55"},
          {"E10", "100.00"},      {"E11", "2 044.56"},
          {"E12", "2 144.56"},    {"F12", "5 055.55"},
          {"E13", "0.00"},        {"F13", "10 210.49"},
          {"B25", "Дельта"},      {"E28", "0.00"},
          {"F28", "0.00"},        {"E29", "5 921.00"},
          {"E31", "5 921.00"},    {"F31", "0.00"}}},
        {"by service, a month a group",
         {"[901] Альфа"},
         {"RadioGroupSERVICE1"},
         false,
         {"Март", "Оплата", "Компенсация", "Списание", "Реализация: АИ-92", "Реализация: ДТ",
          "Реализация: АИ-95", "Реализация: Товары", "Итого за месяц", "Обороты за период",
          "Сальдо на конец периода"},
         {{"E12", "1 284.31"},
          {"E13", "300.00"},
          {"E14", "450.25"},
          {"E15", "10.00"},
          {"E16", "2 144.56"},
          {"F16", "5 055.55"},
          {"F18", "10 210.49"}}},
        {"by document: the VAT invoice and the rest of the month",
         {"[905] Дельта"},
         {"RadioGroupSERVICE2"},
         false,
         {"Март", "Счет-фактура СФ-17 от 31.03.2024", "Реализация за 03.2024", "Итого за месяц",
          "Обороты за период", "Сальдо на конец периода"},
         {{"E9", "3 069.00"}, {"E10", "2 852.00"}, {"E11", "5 921.00"}, {"E13", "5 921.00"}}},
        {"the account alone: the value moved between it and the cards",
         {"[901] Альфа"},
         {},
         true,
         {"Оплата", "Возврат с карт", "Компенсация", "Списание", "Перевод на карты", "Реализация",
          "Обороты за период", "Сальдо на конец периода"},
         {{"F7", "5 299.50"},
          {"F9", "250.00"},
          {"E12", "1 000.00"},
          {"E13", "1 544.56"},
          {"E14", "2 644.56"},
          {"F14", "5 305.55"},
          {"F15", "7 960.49"}}},
        {"the cards' credit a debit of its month",
         {"[901] Альфа"},
         {"chkShowCreditCard"},
         false,
         {"Оплата", "Компенсация", "Списание", "Реализация", "Кредитование по карте",
          "Обороты за период", "Сальдо на конец периода"},
         {{"E12", "80.00"}, {"E13", "2 224.56"}, {"F14", "10 130.49"}}},
    };
    // The workstation lists the act of revise.
    settings::FormSettings(server_ / "ComFormGFG.INI", "Summarybook.so")
        .file()
        .writeInteger("ComReport", "ActOfRevise", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> boxes;
        std::vector<const char*> items;
        // Names that begin with "RadioGroup" are radio items to click once the window is open; the
        // others are boxes handed to openMarch.
        for (const char* o : c.options)
            (std::string(o).find("RadioGroup") == 0 ? items : boxes).push_back(o);
        Window* window = openMarch(c.clients, boxes);
        ASSERT_TRUE(window);
        // Set in every case, so the result does not depend on the form's default.
        window->findChild<QCheckBox*>("CheckBoxNotONLYACCOUNT")->setChecked(!c.accountOnly);
        for (const char* item : items) {
            // The form's buttons have "Item" before the digit: "RadioGroupSERVICE1" becomes
            // "RadioGroupSERVICEItem1".
            auto* button = window->findChild<QRadioButton*>(QString::fromUtf8(item).replace(
                QStringLiteral("RadioGroupSERVICE"), QStringLiteral("RadioGroupSERVICEItem")));
            ASSERT_TRUE(button) << item;
            // A click, unlike setChecked, also emits the button's clicked signal, as a user's
            // choice does.
            button->click();
        }
        // Of these cases only the first has neither options nor the account alone, so the picture
        // is taken once.
        if (c.options.empty() && !c.accountOnly)
            picturePage(window, "Акт сверки", "summarybook-checkact.png");
        const std::string book = runFromReportPage(window, "Акт сверки");
        ASSERT_FALSE(book.empty());
        // A mismatch does not stop the loop; each one prints the sheet's dump, which shows how far
        // the rows have shifted.
        for (std::size_t i = 0; i < c.columnA.size(); ++i)
            EXPECT_EQ(cell(book, kCheckActSheet, "A" + std::to_string(8 + i)), c.columnA[i])
                << "A" << 8 + i << "\n"
                << dump(book, kCheckActSheet);
        expectCells(book, kCheckActSheet, c.cells);
        close(window);
    }
}

// These are addresses in the unfilled template, where one movement row stands at row 8. The built
// act moves what lies below: with the first case's four movements the closing balance is in row
// 13, not 12. An empty result from compareFixedCells means that every listed cell matches.
TEST(SummaryCheckActTemplate, CellsTheReportReliesOn) {
    const std::string book = std::string(TESS_BIN_DIR) + "/ComReport.xlsx";
    EXPECT_EQ(templates::compareFixedCells(book, kCheckActSheet,
                                           {{"E7", "#debit_begin"},
                                            {"F7", "#credit_begin"},
                                            {"A8", "#NAME_PERIOD"},
                                            {"E12", "#SALDODEBET"},
                                            {"F12", "#SALDOCREDIT"}}),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace summarytest
