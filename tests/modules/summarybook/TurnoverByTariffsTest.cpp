// "Оборот по услугам в разрезе тарифов" on the fixture (schema/seed/SummaryFixture.md,
// "Turnover by tariff"): firms 921 and 922 in compensation tariff 1, firm 921 also in 9210 (an
// apostrophe in its name); their March sales at АЗС №1.
#include "AccountingTestSupport.h"

namespace summarytest {
namespace {

constexpr const char* kCaption = "Оборот по услугам в разрезе тарифов";
const char* const kKinds[] = {"cbClientTariff", "cbClientPriceTariff", "cbCompensationTariff",
                              "cbTerminalTariff"};

struct TariffCase {
    const char* name;
    std::vector<const char*> clients;
    std::vector<const char*> kinds;  // the tariff kinds left ticked
    bool totals;
    Cells cells;
    const char* lastRow;  // the last row of the table: nothing in B:E below it but the legend
};

TEST_F(SummaryAccounting, TurnoverByTariffs) {
    const std::vector<TariffCase> cases = {
        {"both firms, every kind, totals per service type",
         {"[921] Эпсилон", "[922] Дзета"},
         {"cbClientTariff", "cbClientPriceTariff", "cbCompensationTariff", "cbTerminalTariff"},
         true,
         // The tariffs in name order; firm 922's 30.000 of АИ-92 added to firm 921's row, which
         // keeps its name; the type totals after each tariff's last service; the terminal
         // tariffs' heading without the two rows after it.
         {{"B9", "Тарифы компенсаций"},
          {"B10", "Скидка 'Оптовая'"},
          {"B12", "Топливо"},
          {"C12", "АИ-92"},
          {"D12", "Эпсилон"},
          {"E12", "5.00"},
          {"C13", "АИ-95"},
          {"E13", "10.00"},
          {"B14", "Итого по типам услуг"},
          {"B16", "Топливо"},
          {"E16", "15.00"},
          {"B17", "Скидка постоянным"},
          {"C19", "АИ-92"},
          {"D19", "Эпсилон"},
          {"E19", "35.00"},
          {"C20", "АИ-95"},
          {"E20", "10.00"},
          {"B21", "Итого по типам услуг"},
          {"B23", "Топливо"},
          {"E23", "45.00"},
          {"B24", "Тарифы терминалов"},
          {"B25", "Топливо"},
          {"C25", "АИ-92"},
          {"E25", "35.00"},
          {"C26", "АИ-95"},
          {"E26", "10.00"},
          {"B27", "Итого по типам услуг"},
          {"B29", "Топливо"},
          {"E29", "45.00"},
          {"G12", ""}},
         "29"},
        {"one firm, compensation tariffs, no totals",
         {"[921] Эпсилон"},
         {"cbCompensationTariff"},
         false,
         {{"B9", "Тарифы компенсаций"},
          {"B10", "Скидка 'Оптовая'"},
          {"C12", "АИ-92"},
          {"E12", "5.00"},
          {"C13", "АИ-95"},
          {"E13", "10.00"},
          {"B14", "Скидка постоянным"},
          {"C16", "АИ-92"},
          {"E16", "5.00"},
          {"C17", "АИ-95"},
          {"E17", "10.00"}},
         "17"},
        {"the other firm, terminal tariffs",
         {"[922] Дзета"},
         {"cbTerminalTariff"},
         true,
         {{"B9", "Тарифы терминалов"},
          {"B10", "Топливо"},
          {"C10", "АИ-92"},
          {"D10", "Дзета"},
          {"E10", "30.00"},
          {"B11", "Итого по типам услуг"},
          {"B13", "Топливо"},
          {"E13", "30.00"}},
         "13"},
    };
    for (const TariffCase& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = openMarch(c.clients, {});
        ASSERT_TRUE(window);
        for (const char* kind : kKinds) {
            auto* box = window->findChild<QCheckBox*>(kind);
            ASSERT_TRUE(box) << kind;
            box->setChecked(std::find(c.kinds.begin(), c.kinds.end(), std::string_view(kind)) !=
                            c.kinds.end());
        }
        window->findChild<QCheckBox*>("cbTotals")->setChecked(c.totals);
        if (!c.totals) picturePage(window, kCaption, "summarybook-turnoverbytariffs.png");
        const std::string book = runFromReportPage(window, kCaption);
        ASSERT_FALSE(book.empty());
        expectCells(book, "TurnoverByTariffs", c.cells);
        const int last = std::stoi(c.lastRow);
        for (int row = last + 1; row <= last + 3; ++row) {
            for (const char* column : {"C", "D", "E"})
                EXPECT_EQ(cell(book, "TurnoverByTariffs", column + std::to_string(row)), "")
                    << column << row << "\n"
                    << dump(book, "TurnoverByTariffs");
        }
        if (!c.totals) {
            EXPECT_EQ(dump(book, "TurnoverByTariffs").find("Итого по типам услуг"),
                      std::string::npos);
        }
        close(window);
    }
}

}  // namespace
}  // namespace summarytest
