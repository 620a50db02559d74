// The card turnover (row 1) run without the window on the fixture
// (schema/seed/ClientbookFixture.md), read as a person sees it: the rows left visible, each
// with its non-empty cells; each built twice alike.
#include "ClientbookRunner.h"

#include "ini/IniFile.h"
#include "settings/LocalSettings.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <cstdio>

namespace clientbooktest {
namespace {

// Checks the card turnover, report 1, in two ways. Most tests build the workbook, flatten its
// visible cells into strings such as "B=Карта|C=7900900005" and compare those with the expected
// rows, after adding contracts, purses or sales through session_ where the fixture lacks them. The
// last two tests leave the workbook aside and compare the package's cursors for a whole client
// with its procedures for one purse. Rows have to be inserted and committed before a build, and
// the positions the tests use count visible filled rows, not sheet rows.
class ClientbookCardTurnover : public ClientbookRunner {
protected:
    // Every visible row with a value from row 8 on, "C=text|G=text", the rows in order.
    static std::vector<std::string> visible(const std::string& book) {
        // An empty path gives no rows and a missing sheet gives the single row "no sheet", so a
        // test comparing rows shows in its message which of the two happened.
        std::vector<std::string> lines;
        if (book.empty()) return lines;
        sheet::Workbook wb = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = wb.findSheet("AmountCardBalance");
        if (!ws) return {"no sheet"};
        // Reading starts at row 8, so whatever stands above it is not compared. lastRow() itself
        // is included, since the last figures of the client's block may stand there.
        for (int r = 8; r <= ws->lastRow(); ++r) {
            if (ws->isRowHidden(r)) continue;
            std::string line;
            // Columns 1 to 21 are A to U. A value further right would not show up in the rows, so
            // a wider sheet needs a larger bound here.
            for (int c = 1; c <= 21; ++c) {
                if (ws->isColumnHidden(c)) continue;
                const std::string text = ws->displayText(r, c);
                if (text.empty()) continue;
                // The bar goes before every cell but the first, so a column's key stands either at
                // the start of the line or right after a bar; the field lambda further down relies
                // on that.
                line += (line.empty() ? "" : "|") + sheet::columnName(c) + "=" + text;
            }
            // A visible row without text is dropped. Offsets such as i + 2 or all + 2 in the tests
            // therefore skip blank spacer rows.
            if (!line.empty()) lines.push_back(line);
        }
        return lines;
    }
    // Firm 905's cards: an unconfirmed online purse write-off and sale in March (the sale
    // processed in April), a sale in February under scheme 4 and a confirmed online sale of
    // АИ-92 in April.
    void addOnlineAndEarlierSales() {
        // The four sales differ in where they fall. 9000491 lies in March by both dates; 9000492
        // is made on 31 March at 23:00 but processed on 1 April at 01:00, so it is inside the
        // period by date and outside by processing; 9000493 is before the period and 9000494 after
        // it by either date. The discount of 9000492 holds together: 101.30 - 1.20 = 100.10. The
        // ids are fixed, so a second call would insert the same ones again.
        session_.execute(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, "
            "ID_OPERATION, "
            "ID_CURRENCY, ID_SCHEME, AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE, IS_ONLINE, "
            "IS_CONFIRMED) VALUES "
            "(9000491, 'CLIENTBOOK-491', :A, :A, 900005, 905, 1, 1, 1, 1, 100, 1, 2, 24, 1, 1, 3, "
            "150.10, 0, 150.10, 1, 0), "
            "(9000492, 'CLIENTBOOK-492', :B, :E, 900005, 905, 1, 1, 1, 1, 100, 1, 2, 1, 1, 1, 2, "
            "101.30, 1.20, 100.10, 1, 0), "
            "(9000493, 'CLIENTBOOK-493', :F, :F, 900005, 905, 1, 1, 1, 1, 100, 1, 2, 1, 1, 4, 7, "
            "350.70, 0, 350.70, 0, 0), "
            "(9000494, 'CLIENTBOOK-494', :E, :E, 900006, 905, 1, 1, 1, 1, 100, 1, 2, 1, 2, 1, 4.5, "
            "225.00, 0, 225.00, 1, 1)",
            {{"A", core::DateTime::fromDateTime(2024, 3, 4, 9, 0, 0, 0)},
             {"B", core::DateTime::fromDateTime(2024, 3, 31, 23, 0, 0, 0)},
             {"E", core::DateTime::fromDateTime(2024, 4, 1, 1, 0, 0, 0)},
             {"F", core::DateTime::fromDateTime(2024, 2, 14, 12, 0, 0, 0)}});
        // Until the commit the new rows are visible to this session alone.
        session_.commit();
    }
    // Each row is printed in quotes and followed by a comma, the form of the expected lists below,
    // so the actual rows can be held against them line by line. Quotes inside a row are not
    // escaped.
    static std::string joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& l : lines) out += "\"" + l + "\",\n";
        return out;
    }
};

// The fixture's figures (ClientbookFixture.md, "The card turnover"): each case the rows a person
// sees, blocks no item fills hidden, the items' figures in their cells.
TEST_F(ClientbookCardTurnover, FootersAndOptions) {
    using O = clientbook::ReportOptions;
    // A case is a set of options and clients with the complete list of rows they must give. Order
    // counts, and a block that should have been hidden fails the case by adding rows.
    struct Case {
        const char* name;
        O options;
        // The pairs line up with the ID_CLIENT and WHO of the rows the other tests insert: firm
        // 905 there has WHO 1.
        std::vector<std::pair<int, int>> clients;
        std::vector<std::string> rows;
    };
    // The figures can be checked by hand. In the first case the firm's money is the sum of its
    // cards, 2 009.00 + 3 912.00 + 500.00 = 6 421.00, and 6 510.00 less the discount of 89.00
    // gives the same. A fuel purse counts its sales in quantity, hence 15.00 beside a sum of
    // 750.00. In the second case the closing balance is 7 299.50 + 5 000.00 + 55.55 - 2 044.56 -
    // 100.00 = 10 210.49, the deferred 700.00 left out. In the third only the chosen cards count:
    // 2 009.00 + 3 912.00 = 5 921.00.
    const Case cases[] = {
        {"firm 905, three cards, two purses, no transactions shown",
         O{},
         {{905, 1}},
         {"B=[905] Дельта",
          "B=Карта|C=7900900005|G=Держатель",
          "B=Кошелек|C=Деньги|F=Обычная",
          "B=Итого по карте:",
          "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после скидки|M=2 "
          "009.00|P=Неподтв. online|Q=0.00",
          "C=Продажи за период|G=2 009.00|J=Скидка|K=41.00|L=Количество|M=530.00|P=Неподтв. "
          "операции|Q=0.00",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=2 050.00|L=Транзакций|M=3.00",
          "B=Карта|C=7900900006|G=Кузнецова К.К.",
          "B=Кошелек|C=Деньги|F=Обычная",
          "B=Итого по карте:",
          "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после скидки|M=3 "
          "912.00|P=Неподтв. online|Q=0.00",
          "C=Продажи за период|G=3 912.00|J=Скидка|K=48.00|L=Количество|M=70.00|P=Неподтв. "
          "операции|Q=0.00",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=3 960.00|L=Транзакций|M=2.00",
          "B=Кошелек|C=АИ-92|F=Обычная",
          "B=Итого по карте:",
          "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после "
          "скидки|M=750.00|P=Неподтв. online|Q=0.00",
          "C=Продажи за период|G=15.00|J=Скидка|K=0.00|L=Количество|M=15.00|P=Неподтв. "
          "операции|Q=0.00",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=750.00|L=Транзакций|M=1.00",
          "B=Карта|C=7900900008|G=Арамис",
          "B=Кошелек|C=Деньги|F=Обычная",
          "B=Итого по карте:",
          "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после "
          "скидки|M=500.00|P=Неподтв. online|Q=0.00",
          "C=Продажи за период|G=500.00|J=Скидка|K=0.00|L=Количество|M=10.00|P=Неподтв. "
          "операции|Q=0.00",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=500.00|L=Транзакций|M=1.00",
          "F=Деньги",
          "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после скидки|M=6 "
          "421.00|P=Неподтв. online|Q=0.00",
          "C=Продажи за период|G=6 421.00|J=Скидка|K=89.00|L=Количество|M=610.00|P=Неподтв. "
          "операции|Q=0.00",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=6 510.00|L=Транзакций|M=6.00",
          "F=АИ-92",
          "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после "
          "скидки|M=750.00|P=Неподтв. online|Q=0.00",
          "C=Продажи за период|G=15.00|J=Скидка|K=0.00|L=Количество|M=15.00|P=Неподтв. "
          "операции|Q=0.00",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=750.00|L=Транзакций|M=1.00"}},
        {"firm 901 with its transactions, purse operations by service and its own balances",
         O{{"Detail", V(true)}, {"PurseServiceTotals", V(true)}, {"ClientTotals", V(true)}},
         {{901, 1}},
         {"B=[901] Альфа",
          "B=Карта|C=7900900001|G=Держатель",
          "B=Кошелек|C=Деньги|F=Обычная",
          "B=06.03.2024|C=АЗС №1|J=Продажа|L=АИ-92|M=25.00|O=1 234.56|Q=1 234.56",
          "B=07.03.2024|C=АЗС №6|J=Продажа|L=ДТ|M=5.00|O=300.00|Q=300.00",
          "B=08.03.2024|C=АЗС №1|J=Списание с кошелька|L=АИ-95|M=8.00|O=450.25|Q=450.25",
          "B=09.03.2024|C=АЗС №6|J=Списание с кошелька|L=АИ-92|M=1.00|O=49.75|Q=49.75",
          "B=31.03.2024|C=АЗС №1|J=Продажа|L=Товары|M=1.00|O=10.00|Q=10.00",
          "E=Операции с кошельком:",
          "L=АИ-95|M=8.00|O=450.25|Q=450.25",
          "L=АИ-92|M=1.00|O=49.75|Q=49.75",
          "B=Итого по карте:",
          "C=Продажи до периода|G=1 500.50|J=Операции с кошельком|K=500.00|L=Сумма после "
          "скидки|M=2 044.56|Q=0.00",
          "C=Продажи за период|G=1 544.56|J=Скидка|K=0.00|L=Количество|M=40.00|Q=0.00",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=2 044.56|L=Транзакций|M=5.00",
          "B=Кошелек|C=АИ-92|F=Обычная",
          "B=05.03.2024|C=АЗС №1|J=Продажа|L=АИ-92|M=60.25|O=2 922.13|Q=2 922.13",
          "B=Итого по карте:",
          "C=Продажи до периода|G=120.50|J=Операции с кошельком|K=0.00|L=Сумма после скидки|M=2 "
          "922.13|Q=0.00",
          "C=Продажи за период|G=60.25|J=Скидка|K=0.00|L=Количество|M=60.25|Q=0.00",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=2 922.13|L=Транзакций|M=1.00",
          "B=Кошелек|C=Керосин|F=Обычная",
          "B=16.03.2024|C=АЗС №1|J=Продажа|L=Керосин|M=10.00|O=650.00|Q=650.00",
          "B=Итого по карте:",
          "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после "
          "скидки|M=650.00|Q=0.00",
          "C=Продажи за период|G=10.00|J=Скидка|K=0.00|L=Количество|M=10.00|Q=0.00",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=650.00|L=Транзакций|M=1.00",
          "B=Итого по клиенту:",
          "E=Операции с кошельками клиента:",
          "L=АИ-95|M=8.00|O=450.25|Q=450.25",
          "L=АИ-92|M=1.00|O=49.75|Q=49.75",
          "F=Деньги",
          "C=Продажи до периода|G=1 500.50|J=Операции с кошельком|K=500.00|L=Сумма после "
          "скидки|M=2 044.56|Q=0.00",
          "C=Продажи за период|G=1 544.56|J=Скидка|K=0.00|L=Количество|M=40.00|Q=0.00",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=2 044.56|L=Транзакций|M=5.00",
          "F=АИ-92",
          "C=Продажи до периода|G=120.50|J=Операции с кошельком|K=0.00|L=Сумма после скидки|M=2 "
          "922.13|Q=0.00",
          "C=Продажи за период|G=60.25|J=Скидка|K=0.00|L=Количество|M=60.25|Q=0.00",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=2 922.13|L=Транзакций|M=1.00",
          "F=Керосин",
          "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после "
          "скидки|M=650.00|Q=0.00",
          "C=Продажи за период|G=10.00|J=Скидка|K=0.00|L=Количество|M=10.00|Q=0.00",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=650.00|L=Транзакций|M=1.00",
          "B=Остатки клиента:",
          "F=Деньги|J=Продажи|K=2 044.56",
          "C=Входящий остаток|G=7 299.50|J=Компенсация|K=55.55|L=Отложенные "
          "пополнения|M=700.00|Q=349.75",
          "C=Пополнения|G=5 000.00|J=Списания|K=100.00|L=Исходящий остаток|M=10 210.49|Q=0.00",
          "F=АИ-92|J=Продажи|K=60.25",
          "C=Входящий остаток|G=379.50|J=Компенсация|K=0.00|L=Отложенные пополнения|M=0.00|Q=0.00",
          "C=Пополнения|G=0.00|J=Списания|K=0.00|L=Исходящий остаток|M=319.25|Q=0.00",
          "F=Керосин|J=Продажи|K=10.00",
          "C=Входящий остаток|G=0.00|J=Компенсация|K=0.00|L=Отложенные пополнения|M=0.00|Q=0.00",
          "C=Пополнения|G=0.00|J=Списания|K=0.00|L=Исходящий остаток|M=-10.00|Q=0.00"}},
        {"two chosen cards in the list's order, by holder, quantities only",
         O{{"ByCards", V(true)},
           {"CardIds", V(std::string("900006,900005"))},
           {"GroupByHolder", V(true)},
           {"OnlyQuantity", V(true)}},
         {{905, 1}},
         {"B=[905] Дельта",
          "C=Держатель",
          "B=Карта|C=7900900005",
          "B=Кошелек|C=Деньги|F=Обычная",
          "B=Итого по карте:",
          "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после "
          "скидки|P=Неподтв. online",
          "C=Продажи за период|G=2 009.00|J=Скидка|K=530.00|L=Количество|P=Неподтв. операции",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=3.00|L=Транзакций",
          "B=Итого по держателю:|C=Держатель",
          "F=Деньги",
          "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после "
          "скидки|P=Неподтв. online",
          "C=Продажи за период|G=2 009.00|J=Скидка|K=530.00|L=Количество|P=Неподтв. операции",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=3.00|L=Транзакций",
          "C=Кузнецова К.К.",
          "B=Карта|C=7900900006",
          "B=Кошелек|C=Деньги|F=Обычная",
          "B=Итого по карте:",
          "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после "
          "скидки|P=Неподтв. online",
          "C=Продажи за период|G=3 912.00|J=Скидка|K=70.00|L=Количество|P=Неподтв. операции",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=2.00|L=Транзакций",
          "B=Кошелек|C=АИ-92|F=Обычная",
          "B=Итого по карте:",
          "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после "
          "скидки|P=Неподтв. online",
          "C=Продажи за период|G=15.00|J=Скидка|K=15.00|L=Количество|P=Неподтв. операции",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=1.00|L=Транзакций",
          "B=Итого по держателю:|C=Кузнецова К.К.",
          "F=Деньги",
          "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после "
          "скидки|P=Неподтв. online",
          "C=Продажи за период|G=3 912.00|J=Скидка|K=70.00|L=Количество|P=Неподтв. операции",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=2.00|L=Транзакций",
          "F=АИ-92",
          "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после "
          "скидки|P=Неподтв. online",
          "C=Продажи за период|G=15.00|J=Скидка|K=15.00|L=Количество|P=Неподтв. операции",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=1.00|L=Транзакций",
          "F=Деньги",
          "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после "
          "скидки|P=Неподтв. online",
          "C=Продажи за период|G=5 921.00|J=Скидка|K=600.00|L=Количество|P=Неподтв. операции",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=5.00|L=Транзакций",
          "F=АИ-92",
          "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после "
          "скидки|P=Неподтв. online",
          "C=Продажи за период|G=15.00|J=Скидка|K=15.00|L=Количество|P=Неподтв. операции",
          "C=Возвраты|G=0.00|J=Сумма до скидки|K=1.00|L=Транзакций"}},
    };
    for (const Case& c : cases) {
        // The cases share one loop, so the name is what tells a failed comparison apart from the
        // others.
        SCOPED_TRACE(c.name);
        const std::vector<std::string> rows =
            visible(build(1, c.options, c.clients, 1, "AmountCardBalance"));
        // The whole lists are compared, so a row too many, too few or out of order fails as well
        // as a wrong figure.
        EXPECT_EQ(rows, c.rows) << joined(rows);
    }
}

// With the client's contract asked for, the contract in force over the period heads the
// client's block, its type in front only where the workstation prints contract types
// (Settings.ini [FACT_SETTINGS] PrintContractType).
TEST_F(ClientbookCardTurnover, TheContractsTypeWhereTheWorkstationPrintsIt) {
    // The contract runs from 1 March to 31 December 2024, so it covers the reported March. Its
    // type 1 is what the second pass expects to read as "Договор комиссии".
    session_.execute(
        "INSERT INTO CONTRACT (CONTRACT_GUID, ID_CLIENT, WHO, NUM, DATE_CONTRACT, CONTRACT_TYPE, "
        "DATE_START, DATE_FINISH) VALUES ('C-905-T', 905, 1, 'Д-905', :D, 1, :D, :F)",
        {{"D", core::DateTime::fromDate(2024, 3, 1)},
         {"F", core::DateTime::fromDate(2024, 12, 31)}});
    session_.commit();
    for (bool withType : {false, true}) {
        SCOPED_TRACE(withType);
        // The switch is written in both passes and before the build, so neither pass depends on
        // what the settings held earlier.
        settings::LocalSettings::forCurrentProgram().GetSettingsIniFile().writeBool(
            "FACT_SETTINGS", "PrintContractType", withType);
        const std::vector<std::string> rows =
            visible(build(1, {{"ClientContract", V(true)}}, {{905, 1}}, 1, "AmountCardBalance"));
        std::string contract;
        // If no row names a contract the string stays empty, and the search below then fails the
        // expectation instead of passing by default.
        for (const std::string& row : rows)
            if (row.find("Договор: ") != std::string::npos) contract = row;
        // Neither expected text is contained in the other: without the type "№" comes straight
        // after "Договор: ". A type printed when it should not be is therefore caught by the plain
        // search.
        EXPECT_NE(contract.find(withType ? "Договор: Договор комиссии № Д-905 от 01.03.2024"
                                         : "Договор: № Д-905 от 01.03.2024"),
                  std::string::npos)
            << joined(rows);
    }
}

// Firm 1906's card sold in 17 purses: the client's block of all cards shows the first 15 purses
// on their own and the 16th and 17th together in the 16th item, their names each followed by
// " | " and their figures added; its money purse under a second scheme (0) fills the scheme-0
// rows, and both schemes add into the purse's item. With the holder history each holder's
// transactions come under the holder they were made by.
TEST_F(ClientbookCardTurnover, SeventeenPursesShareTheSixteenthItem) {
    using O = clientbook::ReportOptions;
    // The detail option brings the single sales, which the checks on the holders need. The
    // client's own balances are not asked for, so the block of all cards is the last thing on the
    // sheet and can be addressed from the end.
    const std::vector<std::string> rows = visible(
        build(1, O{{"GroupByHolder", V(true)}, {"HolderHistory", V(true)}, {"Detail", V(true)}},
              {{1906, 1}}, 1, "AmountCardBalance"));
    // Sixteen items of four rows make 64. The check has to stop the test, because with fewer rows
    // the unsigned subtraction in the lambda below would wrap round and index outside the vector.
    ASSERT_GE(rows.size(), 64u) << joined(rows);
    // Counts from the end, with 1 for the last row; 0 would be out of range. An item's four rows
    // are its name, the sales before the period, the sales within it and the returns, so the first
    // item takes 64 to 61 and the sixteenth 4 to 1.
    auto at = [&](std::size_t fromEnd) { return rows[rows.size() - fromEnd]; };
    // The client's block: 16 items of four visible rows.
    EXPECT_EQ(at(64), "F=Деньги") << joined(rows);
    // Both schemes of the money purse meet here: 10.00 under scheme 1 and 70.00 under scheme 0
    // give 80.00, and the quantities 1.00 and 7.00 give 8.00.
    EXPECT_EQ(at(62), "C=Продажи за период|G=80.00|J=Скидка|K=0.00|L=Количество|M=8.00|Q=0.00");
    EXPECT_EQ(at(61), "C=Возвраты|G=0.00|J=Сумма до скидки|K=80.00|L=Транзакций|M=2.00");
    // The separator follows each name, the last one included, so the trailing " | " belongs to the
    // expected text. An editor that trims it would break the test.
    EXPECT_EQ(at(4), "F=AdBlue | Керосин | ");
    // Sales before the period are zero while M already carries the sum after discount for the
    // period, 330.00 for the two purses together.
    EXPECT_EQ(at(3),
              "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после "
              "скидки|M=330.00|Q=0.00");
    EXPECT_EQ(at(2), "C=Продажи за период|G=33.00|J=Скидка|K=0.00|L=Количество|M=33.00|Q=0.00");
    EXPECT_EQ(at(1), "C=Возвраты|G=0.00|J=Сумма до скидки|K=330.00|L=Транзакций|M=2.00");
    // The money purse's rows: the first holder's sale, the scheme-0 figures, the scheme-1 grid.
    const std::vector<std::string> money = {
        "C=Петров П.П.",
        "B=Карта|C=7900900012",
        "B=Кошелек|C=Деньги|F=Обычная",
        "B=01.03.2024|C=АЗС №1|I=Петров П.П.|J=Продажа|L=Деньги|M=1.00|O=10.00|Q=10.00",
        "F=Схема 0:|J=Операции с кошельком|K=0.00|L=Скидка|M=0.00|Q=70.00",
        "C=Неподтв. операции|G=0.00",
        "B=Итого по карте:",
        "C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|L=Сумма после "
        "скидки|M=10.00|Q=0.00",
        "C=Продажи за период|G=10.00|J=Скидка|K=0.00|L=Количество|M=1.00|Q=0.00",
        "C=Возвраты|G=0.00|J=Сумма до скидки|K=10.00|L=Транзакций|M=1.00"};
    // Row 0 is the client's heading, so the comparison starts at 1. The ten rows fit, as at least
    // 64 were required above.
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 1, rows.begin() + 1 + long(money.size())),
              money);
    // Only the presence of the second holder's sale is checked, not its place. The row carries the
    // holder's name in I, which ties the sale to the person who made it.
    EXPECT_NE(std::find(rows.begin(), rows.end(),
                        "B=18.03.2024|C=АЗС №1|I=Сидоров С.С.|J=Продажа|L=Деньги|M=7.00|O=70.00|"
                        "Q=70.00"),
              rows.end());
}

// Firm 1906's card with its money purse held in three schemes (a sale in each: ordinary,
// base, fixed price): each scheme's sales come in a block of their own under a header naming
// the scheme, and the card's figures closing each block count exactly the transactions listed
// in it; the client's block of all cards counts them all.
TEST_F(ClientbookCardTurnover, EachPurseAndSchemeClosesWithItsOwnFigures) {
    // The added sale puts scheme 4 on the money purse of card 900012 with a fixed price: 250.00
    // for a quantity of 5, made and processed on 20 March. Together with schemes 0 and 1 from the
    // fixture it gives the three blocks expected below.
    session_.execute(
        "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
        "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, ID_OPERATION, "
        "ID_CURRENCY, ID_SCHEME, AMOUNT, BEFORE_SUMPRICE, AFTER_SUMPRICE, IS_FIXED_PRICE) VALUES "
        "(9000499, 'CLIENTBOOK-499', :D, :D, 900012, 1906, 1, 1, 1, 1, 100, 1, 1, 1, 1, 4, 5, "
        "250, 250, 1)",
        {{"D", core::DateTime::fromDateTime(2024, 3, 20, 12, 0, 0, 0)}});
    session_.commit();
    using O = clientbook::ReportOptions;
    const std::vector<std::string> rows =
        visible(build(1, O{{"Detail", V(true)}}, {{1906, 1}}, 1, "AmountCardBalance"));
    // Takes one column's text out of a flattened row: for "B=Кошелек|C=Деньги|F=Обычная" and C it
    // gives "Деньги". A column that is not in the row gives an empty string. The text ends at the
    // next bar, so a value containing a bar itself would come back cut.
    auto field = [](const std::string& line, const std::string& column) {
        const std::string key = column + "=";
        // The key is searched for together with the bar before it, so letters inside a value do
        // not match. The column that opens the row has no bar and is tried next; a match after a
        // bar is moved one on, to stand on the column's letter in both cases.
        std::size_t at = line.rfind("|" + key);
        at = at == std::string::npos ? (line.rfind(key, 0) == 0 ? 0 : std::string::npos) : at + 1;
        if (at == std::string::npos) return std::string();
        const std::size_t end = line.find('|', at);
        return line.substr(at + key.size(), end == std::string::npos ? end : end - at - key.size());
    };
    // Formats without a thousands separator, while the sheet shows 1 234.56. The sums compared
    // here are 10.00, 70.00 and 250.00; from 1 000 on the texts would differ, and std::stod would
    // stop at the separator when reading the cells.
    auto money = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", v);
        return std::string(text);
    };
    // Per block of the money purse: its header, its listed sales and count, and the figures
    // closing it.
    struct Block {
        // Both texts have the form "250.00 in 1", the sum and the number of transactions. One is
        // added up from the listed sales and the other read from the closing figures, so a single
        // string comparison checks both values.
        std::string header, listed, figures;
    };
    std::vector<Block> blocks;
    double sum = 0;
    int count = 0;
    // money_ tells whether the current purse is the money one, and closing whether its totals have
    // begun. Both depend on the rows coming in sheet order.
    bool money_ = false, closing = false;
    for (const std::string& line : rows) {
        // A purse heading starts a new block whatever the purse, so the sum, the count and the
        // closing flag are cleared here. Without that one scheme's sales would run into the next
        // scheme's total.
        if (line.rfind("B=Кошелек|", 0) == 0) {
            money_ = field(line, "C") == "Деньги";
            if (money_) blocks.push_back({field(line, "F"), {}, {}});
            sum = 0;
            count = 0;
            closing = false;
            continue;
        }
        // Rows of other purses are passed over until the next money heading. This also keeps out
        // the client's block at the end, whose captions are the same: it would overwrite the last
        // money block if no other purse came after that one.
        if (!money_) continue;
        // Only sales are added. A purse write-off is listed under another caption in J and is not
        // part of the sales figure the block closes with.
        if (field(line, "J") == "Продажа") {
            sum += std::stod(field(line, "Q"));
            ++count;
        }
        // The closing figures are accepted only after this heading, so nothing printed earlier in
        // the block can be taken for them.
        if (line == "B=Итого по карте:") closing = true;
        // By this row all sales of the block have been listed, so the running sum and count are
        // final. The assignment to figures has to come before the count is appended at the returns
        // row, which stands lower in the grid.
        if (closing && field(line, "C") == "Продажи за период") {
            blocks.back().listed = money(sum) + " in " + std::to_string(count);
            blocks.back().figures = field(line, "G");
        }
        // The returns row also holds the number of transactions, in M. It is shown as "1.00" and
        // turned into 1 to match the listed count.
        if (closing && field(line, "C") == "Возвраты")
            blocks.back().figures += " in " + std::to_string(int(std::stod(field(line, "M"))));
    }
    // Stops the test on any other number, since the blocks are indexed directly below.
    ASSERT_EQ(blocks.size(), 3u) << joined(rows);
    EXPECT_EQ(blocks[0].header, "Базовая");
    EXPECT_EQ(blocks[1].header, "Обычная");
    EXPECT_EQ(blocks[2].header, "Фиксирован") << "the scheme's name in its ten characters";
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.header);
        // Two empty texts would compare equal, so a block whose closing rows were not found has to
        // be caught first.
        EXPECT_FALSE(b.listed.empty()) << joined(rows);
        EXPECT_EQ(b.figures, b.listed) << joined(rows);
    }
    // Fixes one block to an absolute amount, the inserted sale. The loop above only shows that
    // each block agrees with itself.
    EXPECT_EQ(blocks[2].listed, "250.00 in 1");
    // The client's item of money over all its cards: 10.00 + 70.00 + 250.00 in three sales.
    const auto all = std::find(rows.begin(), rows.end(), "F=Деньги");
    // The card's purse headings begin with "B=", so a row that is exactly "F=Деньги" is the
    // client's item. Two rows on come the sales of the period and three rows on the returns with
    // the count, hence the need for four rows from here.
    ASSERT_NE(all, rows.end()) << joined(rows);
    ASSERT_GE(std::distance(all, rows.end()), 4);
    EXPECT_EQ(field(*(all + 2), "G"), "330.00") << joined(rows);
    EXPECT_EQ(field(*(all + 3), "M"), "3.00") << joined(rows);
}

// With the cards without transactions asked for, a purse of a card with no transaction in the
// period still comes with its figures when it has any (firm 905's card 7900900008 sold АИ-92 in
// February only: its sales before the period), and a purse with none only when zero balances are
// asked for too (its АИ-95).
TEST_F(ClientbookCardTurnover, CardsWithoutTransactionsComeWithTheirFigures) {
    // Card 900008 gets purses 2 and 3 in scheme 1. Purse 3 receives no sale at all, and purse 2
    // only the one inserted next.
    session_.execute(
        "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, LIMIT_NAME) VALUES "
        "(900008, 2, 1, 'АИ-92'), (900008, 3, 1, 'АИ-95')");
    // The sale on 10 February lies before the period: a quantity of 12.5 for 625.00 in purse 2.
    // Only the quantity is expected to appear, under the sales before the period.
    session_.execute(
        "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
        "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, ID_OPERATION, "
        "ID_CURRENCY, ID_SCHEME, AMOUNT, BEFORE_SUMPRICE, AFTER_SUMPRICE) VALUES "
        "(9000495, 'CLIENTBOOK-495', :D, :D, 900008, 905, 1, 1, 1, 1, 100, 1, 2, 1, 2, 1, 12.5, "
        "625.00, 625.00)",
        {{"D", core::DateTime::fromDateTime(2024, 2, 10, 10, 0, 0, 0)}});
    session_.commit();
    using O = clientbook::ReportOptions;
    for (bool zero : {false, true}) {
        SCOPED_TRACE(zero ? "with zero balances" : "without zero balances");
        const std::vector<std::string> rows =
            visible(build(1, O{{"CardsWithoutTrn", V(true)}, {"ZeroBalances", V(zero)}}, {{905, 1}},
                          1, "AmountCardBalance"));
        // The card's purses: each block's purse and the first row of its figures.
        std::vector<std::string> purses;
        // Set or cleared at each card heading, so only the purse headings that follow card
        // 7900900008 are collected and those of the next card are not.
        bool card = false;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].rfind("B=Карта|", 0) == 0)
                card = rows[i].find("7900900008") != std::string::npos;
            // No single transactions are asked for, so a heading is followed by "B=Итого по
            // карте:" and then by the first row of figures, at i + 2. The heading is cut before
            // "|F=" to leave the scheme out of the comparison.
            if (card && rows[i].rfind("B=Кошелек|", 0) == 0 && i + 2 < rows.size())
                purses.push_back(rows[i].substr(0, rows[i].find("|F=")) + " / " + rows[i + 2]);
        }
        // The two purses show the figures' different periods: money has 500.00 in M from its sale
        // in March and nothing before, while АИ-92 has 12.50 in G from February and 0.00 in M.
        std::vector<std::string> expected = {
            "B=Кошелек|C=Деньги / C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|"
            "L=Сумма после скидки|M=500.00|P=Неподтв. online|Q=0.00",
            "B=Кошелек|C=АИ-92 / C=Продажи до периода|G=12.50|J=Операции с кошельком|K=0.00|"
            "L=Сумма после скидки|M=0.00|P=Неподтв. online|Q=0.00"};
        // АИ-95 has nothing but zeros, so it may appear only in the second pass. In the first its
        // absence is checked too, as the lists are compared whole.
        if (zero)
            expected.push_back(
                "B=Кошелек|C=АИ-95 / C=Продажи до периода|G=0.00|J=Операции с кошельком|K=0.00|"
                "L=Сумма после скидки|M=0.00|P=Неподтв. online|Q=0.00");
        EXPECT_EQ(purses, expected) << joined(rows);
    }
}

// Every card's figures of a client read at once (GET_CLIENT_CARDBALANCES) are those each card's
// purse and scheme gives on its own (GET_CARDBALANCE), P11 its purse operations when asked for
// the unconfirmed online ones alone: for every client with transactions, by either date, with
// sales before, within and after the period and unconfirmed online sales and purse operations.
TEST_F(ClientbookCardTurnover, EveryCardsFiguresAtOnceAreEachCardsOwn) {
    // The added sales have to be in place before the clients and purses are read, as both lists
    // are taken from TRN.
    addOnlineAndEarlierSales();
    db::Package pack(&session_, nullptr, "cards",
                     std::string(schematest::kSchema) + ".CARD_BALANCE_PACK");
    const V from(core::DateTime::fromDate(2024, 3, 1));
    // The end is the last millisecond of 31 March, so the sale made at 23:00 that day counts by
    // date, while its processing at 01:00 on 1 April falls outside.
    const V to(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
    const db::RowSet clients =
        session_.fetch("SELECT DISTINCT ID_CLIENT, WHO FROM TRN ORDER BY ID_CLIENT, WHO");
    ASSERT_GE(clients.size(), 3u);
    // Count the purses with a figure other than zero in the places of interest. They are checked
    // at the end, as a comparison of zeros with zeros alone would prove nothing.
    int withBefore = 0, withUnconfirmed = 0, withOnlinePurse = 0;
    for (std::int64_t processing : {0, 1}) {
        for (std::size_t i = 0; i < clients.size(); ++i) {
            const V client(clients.value(i, "ID_CLIENT").toInt64());
            const V who(clients.value(i, "WHO").toInt64());
            SCOPED_TRACE(client.toString() + "/" + who.toString() + " by " +
                         (processing ? "processing" : "date"));
            // The arguments are given by position here, in the order processing flag, client, its
            // WHO, start and end, whereas the single procedure below takes them by name.
            const db::RowSet all = pack.execCursor(
                "GET_CLIENT_CARDBALANCES", {V(processing), client, who, from, to}, "DATASET");
            // There is no condition on the date, so purses used only outside the period are
            // compared as well. Those the cursor leaves out must then have zeros from the single
            // procedure.
            const db::RowSet purses = session_.fetch(
                "SELECT DISTINCT ID_KARTY, ID_CURRENCY, ID_SCHEME FROM TRN"
                " WHERE ID_CLIENT = :C AND WHO = :W ORDER BY ID_KARTY, ID_CURRENCY, ID_SCHEME",
                {{"C", client}, {"W", who}});
            std::size_t listed = 0;
            for (std::size_t k = 0; k < purses.size(); ++k) {
                const V card(purses.value(k, "ID_KARTY").toInt64());
                const V purse(purses.value(k, "ID_CURRENCY").toInt64());
                const V scheme(purses.value(k, "ID_SCHEME").toInt64());
                SCOPED_TRACE(card.toString() + " " + purse.toString() + "/" + scheme.toString());
                // Runs the single procedure for the purse at hand with the online kind given: 0
                // for the ordinary figures, 2 for the unconfirmed online ones alone.
                auto own = [&](std::int64_t online) {
                    return pack.execProcEx("GET_CARDBALANCE", {{"IS_PROCESSING", V(processing)},
                                                               {"PSERVICE", purse},
                                                               {"PID_CARD", card},
                                                               {"PID_CLIENT", client},
                                                               {"PWHO", who},
                                                               {"PDATEOFSTART", from},
                                                               {"PDATEOFEND", to},
                                                               {"PSCHEME", scheme},
                                                               {"P_ONLINE_TRN_TYPE", V(online)}});
                };
                const db::Params every = own(0), unconfirmed = own(2);
                // Eleven figures in the cursor's order: P1 to P10 from the ordinary call, then the
                // P4 of the unconfirmed call, which the cursor gives as its P11.
                std::vector<double> expected;
                for (int p = 1; p <= 10; ++p)
                    expected.push_back(every.byName("P" + std::to_string(p)).value.toDouble());
                expected.push_back(unconfirmed.byName("P4").value.toDouble());
                // The size of the set stands for "not found". If a purse came twice, only one of
                // its rows would be taken, and the count after the loop would show it.
                std::size_t row = all.size();
                for (std::size_t r = 0; r < all.size(); ++r)
                    if (all.value(r, "ID_CARD").toInt64() == card.toInt64() &&
                        all.value(r, "ID_CURRENCY").toInt64() == purse.toInt64() &&
                        all.value(r, "ID_SCHEME").toInt64() == scheme.toInt64())
                        row = r;
                // A purse that the cursor does not list is compared as eleven zeros, so leaving
                // one out is right only when it has no figures.
                std::vector<double> got(11, 0.0);
                if (row < all.size()) {
                    ++listed;
                    for (int p = 1; p <= 11; ++p)
                        got[std::size_t(p - 1)] =
                            all.value(row, "P" + std::to_string(p)).toDouble();
                }
                // The doubles are compared without a tolerance: both ways must give exactly the
                // same numbers.
                EXPECT_EQ(got, expected);
                withBefore += expected[0] != 0;
                withUnconfirmed += expected[9] != 0;
                withOnlinePurse += expected[10] != 0;
            }
            // Each purse adds at most one to listed, so a repeated row or one for a purse outside
            // the client's transactions leaves the set larger than the count.
            EXPECT_EQ(listed, all.size()) << "a purse listed twice or not the client's";
        }
    }
    EXPECT_GT(withBefore, 0);
    EXPECT_GT(withUnconfirmed, 0);
    EXPECT_GT(withOnlinePurse, 0);
}

// Every purse's balance of a client read at once (GET_CLIENT_PURSEBALANCES) is what the client's
// balance in that purse gives on its own (GET_CLIENTBALANCE_FULL), P9 its sales when asked for
// the unconfirmed online ones alone: for every client with transactions or movements and every
// purse.
TEST_F(ClientbookCardTurnover, EveryPursesBalanceAtOnceIsEachPursesOwn) {
    addOnlineAndEarlierSales();
    db::Package pack(&session_, nullptr, "cards",
                     std::string(schematest::kSchema) + ".CARD_BALANCE_PACK");
    const V from(core::DateTime::fromDate(2024, 3, 1));
    const V to(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
    // UNION removes the pairs found in both tables, so each client is taken once, including those
    // that have movements but no transactions. The order is given by column number, as it applies
    // to the joined result.
    const db::RowSet clients = session_.fetch(
        "SELECT ID_CLIENT, WHO FROM TRN UNION SELECT ID_CLIENT, WHO FROM ACCOUNT_MOVE"
        " ORDER BY 1, 2");
    // Every service is tried as a purse, whether the client used it or not, so the cursor's
    // omissions are checked along with its rows.
    const db::RowSet services = session_.fetch("SELECT ID FROM SERVICE ORDER BY ID");
    ASSERT_GE(clients.size(), 3u);
    int withOpening = 0, withUnconfirmed = 0;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const V client(clients.value(i, "ID_CLIENT").toInt64());
        const V who(clients.value(i, "WHO").toInt64());
        SCOPED_TRACE(client.toString() + "/" + who.toString());
        // Unlike the cards' cursor this one takes no processing flag, so the single calls below
        // pass 0 for it.
        const db::RowSet all =
            pack.execCursor("GET_CLIENT_PURSEBALANCES", {client, who, from, to}, "DATASET");
        std::size_t listed = 0;
        for (std::size_t k = 0; k < services.size(); ++k) {
            const V service(services.value(k, "ID").toInt64());
            SCOPED_TRACE("purse " + service.toString());
            auto own = [&](std::int64_t online) {
                return pack.execProcEx("GET_CLIENTBALANCE_FULL",
                                       {{"IS_PROCESSING", V(std::int64_t(0))},
                                        {"PID_CLIENT", client},
                                        {"PWHO", who},
                                        {"PDATEOFSTART", from},
                                        {"PDATEOFEND", to},
                                        {"PSERVICE", service},
                                        {"P_ONLINE_TRN_TYPE", V(online)}});
            };
            const db::Params every = own(0), unconfirmed = own(2);
            // Nine figures: P1 to P8 of the ordinary call, then the P3 of the unconfirmed call,
            // which stands as P9 in the cursor.
            std::vector<double> expected;
            for (int p = 1; p <= 8; ++p)
                expected.push_back(every.byName("P" + std::to_string(p)).value.toDouble());
            expected.push_back(unconfirmed.byName("P3").value.toDouble());
            // A service missing from the cursor stays at nine zeros and has to match a balance of
            // zeros.
            std::vector<double> got(9, 0.0);
            for (std::size_t r = 0; r < all.size(); ++r) {
                if (all.value(r, "ID_SERVICE").toInt64() != service.toInt64()) continue;
                ++listed;
                for (int p = 1; p <= 9; ++p)
                    got[std::size_t(p - 1)] = all.value(r, "P" + std::to_string(p)).toDouble();
            }
            EXPECT_EQ(got, expected);
            withOpening += expected[0] != 0;
            withUnconfirmed += expected[8] != 0;
        }
        // A row whose service is not in SERVICE is matched by no pass of the loop, which leaves
        // listed below the size of the set.
        EXPECT_EQ(listed, all.size()) << "a purse listed twice or not a service";
    }
    // At least one opening balance and one unconfirmed sum must have been other than zero;
    // otherwise the equalities above would not have tested those two columns.
    EXPECT_GT(withOpening, 0);
    EXPECT_GT(withUnconfirmed, 0);
}

}  // namespace
}  // namespace clientbooktest
