// "Оборот по ТО", "Оборот по ценам" and "Оборот по группам ТО" by service on the fixture
// (schema/seed/SummaryFixture.md, "Servicing of firm 905"), read back cell by cell: by point of
// sale, card and price, the client's lines by service, the run's totals by service, the second
// workbooks by point of sale and service and by service and price, the groups' and clients'
// turnover by service inserted after the build; the servicing of one terminal by shift.
#include "AccountingTestSupport.h"

#include "ModalReader.h"

#include "host/RecordingDesktopService.h"
#include "widgets/TEditPanel.h"
#include "widgets/TReportSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "core/TextUtils.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <algorithm>
#include <filesystem>

namespace summarytest {
namespace {

class SummaryPosTurnover : public SummaryAccounting {
protected:
    widgets::TEditPanel* panel(Window* window, const char* name) {
        auto* p = window->findChild<widgets::TEditPanel*>(name);
        EXPECT_TRUE(p) << name;
        return p;
    }
    // The ticked reports run in the save mode into a fresh folder of that name: the names of the
    // files saved there, sorted.
    std::vector<std::string> savedFiles(Window* window, const char* name) {
        const std::filesystem::path folder = std::filesystem::path(TESS_TEST_SCRATCH_DIR) / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        window->ReportSettings1()->frame()->setFldrSavingRep(
            QString::fromStdString(folder.string()));
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdSave);
        {
            ModalReader results;
            QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
        }
        std::vector<std::string> saved;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) saved.push_back(entry.path().filename().string());
        std::sort(saved.begin(), saved.end());
        std::filesystem::remove_all(folder);
        return saved;
    }
    // The rows hidden (height 0) and shown.
    static void expectRowHeights(const std::string& book, const std::string& sheetName,
                                 const std::vector<int>& hidden, const std::vector<int>& shown) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet& ws = *workbook.findSheet(sheetName);
        for (int row : hidden) EXPECT_EQ(ws.rowHeight(row), 0) << row;
        for (int row : shown) EXPECT_GT(ws.rowHeight(row), 0) << row;
    }
    // A sheet's non-empty cells of columns A to O, with the hidden rows marked, for a failing test.
    static std::string dumpWide(const std::string& book, const std::string& sheetName) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* found = workbook.findSheet(sheetName);
        if (!found) return "no sheet " + sheetName + "; the first is " + workbook.sheet(0).name();
        const sheet::Worksheet& ws = *found;
        std::string out;
        for (int r = 1; r <= 200; ++r) {
            std::string line;
            for (int c = 1; c <= 15; ++c) {
                const std::string a = sheet::columnName(c) + std::to_string(r);
                const std::string v = core::trim(cell(book, sheetName, a));
                if (!v.empty()) line += " " + a + "=" + v;
            }
            if (!line.empty())
                out += std::string(ws.rowHeight(r) == 0 ? "hidden" : "") + line + "\n";
        }
        return out;
    }
    // A case of a report's options and what its sheet shows.
    struct SheetCase {
        const char* name;
        std::vector<const char*> options;  // clicked
        Cells cells;
        std::vector<int> hidden, shown;  // report rows
    };
    // The case's cells (trimmed) and rows hidden and shown; the sheet's dump on a failure.
    static void expectSheet(const std::string& book, const std::string& s, const SheetCase& c) {
        for (auto [address, text] : c.cells)
            EXPECT_EQ(core::trim(cell(book, s, address)), text) << address << "\n"
                                                                << dumpWide(book, s);
        expectRowHeights(book, s, c.hidden, c.shown);
    }
    static std::string dumpAll(const std::string& book, const std::string& sheetName) {
        std::string out;
        for (int r = 1; r <= 120; ++r)
            for (int c = 1; c <= 11; ++c) {
                const std::string a = sheet::columnName(c) + std::to_string(r);
                const std::string v = cell(book, sheetName, a);
                if (!v.empty()) out += a + "=" + v + "\n";
            }
        return out;
    }
};

// By point of sale, on request by card and price: the rows, the footers with or without their
// quantity totals, the client's lines by service (hidden unless asked for, empty ones always),
// the run's totals by service in the summary.
TEST_F(SummaryPosTurnover, ByPointOfSaleCardAndPrice) {
    struct Case {
        const char* name;
        std::vector<const char*> options;
        const char* sheet;
        std::vector<std::string> columnB;  // from row 8 on
        Cells cells;
        std::vector<int> hidden, shown;  // report rows
    };
    const Case cases[] = {
        {"by point of sale, no quantity totals, no lines by service",
         {},
         "ComPos",
         {"Альфа", "АЗС №1", "", "", "", "", "Итого по ТО", "АЗС №6", "", "", "Итого по ТО",
          "Итого по клиенту"},
         {{"A1", "Оборот по ТО (Фирмы)"},
          {"A9", "100001"},
          {"C9", "Трасса М1, км 10"},
          {"E10", "АИ-92"},
          {"F10", "85.25"},
          {"I10", "4 156.69"},
          {"E13", "Керосин"},
          {"I14", "5 266.94"},
          {"F14", ""},
          {"I19", "5 616.69"},
          {"F19", ""},
          // The client's lines by service follow its footer, named by its services' order.
          {"E21", "АИ-92"},
          {"I21", "4 206.44"},
          {"E25", "Товары"},
          {"E26", ""},
          {"A37", "905"},
          {"B37", "Дельта"},
          {"A41", "100002"},
          {"E42", "Деньги"},
          {"F42", "500.00"},
          {"E43", "АИ-95"},
          {"F43", "10.00"},
          {"G43", "550.00"},
          {"H43", "11.00"},
          {"I43", "539.00"},
          {"I44", "1 039.00"},
          {"E46", "ДТ"},
          {"I46", "2 352.00"},
          {"B48", "Итого по клиенту"},
          {"G48", "6 760.00"},
          {"H48", "89.00"},
          {"I48", "6 671.00"},
          {"E50", "АИ-92"},
          {"I50", "3 280.00"},
          {"E53", "Деньги"},
          // The flag column is cleared.
          {"K10", ""}},
         {20, 21, 25, 26, 35, 50},
         {8, 10, 19, 48}},
        {"by card and price with quantity totals",
         {"chkCardDetail4", "chkPriceDetail", "chbTotalAmount"},
         "ComPosPrice",
         {},
         {{"A39", "905"},
          {"B40", "Карта"},
          {"C40", "7900900005"},
          {"A41", "100001"},
          {"D42", "АИ-92"},
          {"E42", "20.00"},
          {"F42", "48.50"},
          {"G42", "1 000.00"},
          {"H42", "50.00"},
          {"I42", "30.00"},
          {"J42", "970.00"},
          {"B43", "Итого по ТО"},
          {"E43", "20.00"},
          {"D46", "АИ-95"},
          {"F46", "53.90"},
          {"H46", "55.00"},
          {"E47", "510.00"},
          {"J47", "1 039.00"},
          {"B48", "Итого по карте"},
          {"E48", "530.00"},
          {"G48", "2 050.00"},
          {"I48", "41.00"},
          {"J48", "2 009.00"},
          {"C49", "7900900006"},
          // One service at two prices: a row per price.
          {"D51", "АИ-92"},
          {"E51", "15.00"},
          {"F51", "50.00"},
          {"D52", "АИ-92"},
          {"E52", "30.00"},
          {"F52", "52.00"},
          {"J53", "2 310.00"},
          {"J57", "4 662.00"},
          {"B58", "Итого по клиенту"},
          {"E58", "615.00"},
          {"J58", "6 671.00"}},
         {60},
         {58}},
        {"the client's lines and the run's totals by service",
         {"chbClientTotalServices", "chkTotalSrv", "chbTotalAmount"},
         "ComPos",
         {},
         {{"F19", "110.25"},
          {"E20", "Итого, в том числе по услугам:"},
          {"E49", "Итого, в том числе по услугам:"},
          {"E50", "АИ-92"},
          {"F50", "65.00"},
          {"E53", "Деньги"},
          {"I53", "500.00"},
          {"E54", ""},
          {"B67", "Итого по услугам:"},
          // By the service's id as text: 1, 17, 2, 3, 5, 9.
          {"E68", "Деньги"},
          {"F68", "500.00"},
          {"E69", "Керосин"},
          {"I69", "650.00"},
          {"E70", "АИ-92"},
          {"F70", "151.25"},
          {"G70", "7 516.44"},
          {"H70", "30.00"},
          {"I70", "7 486.44"},
          {"E71", "АИ-95"},
          {"I71", "989.25"},
          {"E72", "ДТ"},
          {"I72", "2 652.00"},
          {"E73", "Товары"},
          {"I73", "10.00"},
          {"B75", "Итого"},
          {"F75", "725.25"},
          {"G75", "12 376.69"},
          {"H75", "89.00"},
          {"I75", "12 287.69"}},
         {26, 35, 54, 64},
         {20, 21, 25, 49, 50, 53, 67, 68, 73}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = openMarch({"[901] Альфа", "[905] Дельта"}, c.options);
        ASSERT_TRUE(window);
        const std::string book = runFromReportPage(window, "Оборот по ТО");
        ASSERT_FALSE(book.empty());
        for (std::size_t i = 0; i < c.columnB.size(); ++i)
            EXPECT_EQ(cell(book, c.sheet, "B" + std::to_string(8 + i)), c.columnB[i])
                << "B" << 8 + i << "\n"
                << dumpAll(book, c.sheet);
        for (auto [address, text] : c.cells)
            EXPECT_EQ(core::trim(cell(book, c.sheet, address)), text) << address << "\n"
                                                                      << dumpAll(book, c.sheet);
        expectRowHeights(book, c.sheet, c.hidden, c.shown);
        close(window);
    }
}

// The run's totals by point of sale and service make a second workbook: shown beside the report,
// or saved beside it under the report's name (its extension dropped), "_" and "Итоги".
TEST_F(SummaryPosTurnover, TotalsByPointOfSaleInASecondWorkbook) {
    Window* window = openMarch({"[901] Альфа", "[905] Дельта"}, {"CheckBoxTotalPOS"});
    ASSERT_TRUE(window);
    const std::size_t before = desktop().calls().size();
    const std::string book = runFromReportPage(window, "Оборот по ТО");
    ASSERT_FALSE(book.empty());
    ASSERT_EQ(desktop().calls().size(), before + 2);
    const std::string extra = desktop().calls()[before].path;
    EXPECT_NE(extra, book);
    const std::string s = "ComPosPriceExtraRep";
    // A block per point of sale by its number, a row per service by the id's text.
    const Cells cells = {{"A1", "Итоги по ТО и услугам"},
                         {"A2", "Период: с 01.03.2024 0:00:00 по 31.03.2024 23:59:59"},
                         {"D6", "Услуга"},
                         {"H6", "Стоимость со скидкой"},
                         {"A8", "100001"},
                         {"B8", "АЗС №1"},
                         {"D9", "Керосин"},
                         {"E9", "10.00"},
                         {"H9", "650.00"},
                         {"D10", "АИ-92"},
                         {"E10", "150.25"},
                         {"F10", "7 466.69"},
                         {"G10", "30.00"},
                         {"H10", "7 436.69"},
                         {"D11", "АИ-95"},
                         {"E11", "8.00"},
                         {"D12", "Товары"},
                         {"B13", "Итого по ТО"},
                         {"F13", "8 576.94"},
                         {"H13", "8 546.94"},
                         {"A14", "100002"},
                         {"D15", "Деньги"},
                         {"D16", "АИ-95"},
                         {"H16", "539.00"},
                         {"H17", "1 039.00"},
                         {"A18", "200001"},
                         {"D19", "АИ-92"},
                         {"H19", "49.75"},
                         {"D20", "ДТ"},
                         {"E20", "45.00"},
                         {"H20", "2 652.00"},
                         {"B23", "Итого"},
                         {"F23", "12 376.69"},
                         {"G23", "89.00"},
                         {"H23", "12 287.69"},
                         {"B25", "Исполнитель"},
                         {"D25", "OPERATOR"},
                         {"I10", ""}};
    for (auto [address, text] : cells)
        EXPECT_EQ(core::trim(cell(extra, s, address)), text) << address << "\n"
                                                             << dumpAll(extra, s);

    // Saved: beside the report.
    const std::vector<std::string> saved = savedFiles(window, "saved-pos-totals");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1], saved[0].substr(0, saved[0].size() - 5) + "_Итоги.xlsx");
    close(window);
}

// By price: only the client's group, or also by contract, card, holder and service; the price
// before the discount (column G) hidden unless asked for; a page break after each client but the
// last; the run's totals by service and price output after the report as a workbook of their own.
TEST_F(SummaryPosTurnover, ByPriceWithItsGroupsAndTotals) {
    struct Case {
        const char* name;
        std::vector<const char*> options;
        Cells cells;
        bool priceShown;
        std::vector<int> breaks;
        Cells totals;  // of the second workbook; none without it
    };
    const Case cases[] = {
        {"only the client's group, no quantity totals",
         {},
         {{"A1", "Оборот по ценам (Фирмы)"},
          {"A8", "901"},
          {"B8", "Альфа"},
          {"E9", "АИ-92"},
          {"F9", "86.25"},
          {"K9", "4 206.44"},
          {"E13", "Керосин"},
          {"B14", "Итого по клиенту"},
          {"F14", ""},
          {"K14", "5 616.69"},
          {"A15", "905"},
          {"E16", "Деньги"},
          {"I16", "1.00"},
          // One service at three prices paid: a row per price, the price before the discount in G.
          {"E17", "АИ-92"},
          {"F17", "20.00"},
          {"G17", "50.00"},
          {"H17", "1 000.00"},
          {"I17", "48.50"},
          {"J17", "30.00"},
          {"K17", "970.00"},
          {"F18", "15.00"},
          {"I18", "50.00"},
          {"F19", "30.00"},
          {"I19", "52.00"},
          {"E20", "АИ-95"},
          {"E21", "ДТ"},
          {"K21", "2 352.00"},
          {"B22", "Итого по клиенту"},
          {"H22", "6 760.00"},
          {"J22", "89.00"},
          {"K22", "6 671.00"},
          {"B24", "Итого"},
          {"F24", ""},
          {"K24", "12 287.69"},
          {"M17", ""}},
         false,
         {},
         {}},
        {"by contract, card, holder and service with quantity totals",
         {"chkCardDetail2", "chkCardHolderWithHist", "chkAVGServicePrice",
          "chkGroupByContractPriceReport", "chkTotalCount", "chkPOSPrice"},
         {{"B9", "Без договора"},
          {"C10", "7900900001"},
          {"A32", "905"},
          {"B33", "Без договора"},
          {"B34", "Карта"},
          {"C34", "7900900005"},
          {"C35", "Держатель"},
          {"B36", "Деньги"},
          {"B38", "Итого по услуге"},
          {"E40", "АИ-92"},
          {"F40", "20.00"},
          {"I40", "48.50"},
          {"B45", "Итого по держателю"},
          {"F45", "530.00"},
          {"B46", "Итого по карте"},
          {"F46", "530.00"},
          {"H46", "2 050.00"},
          {"J46", "41.00"},
          {"K46", "2 009.00"},
          {"C47", "7900900006"},
          {"C48", "Кузнецова К.К."},
          {"F50", "15.00"},
          {"F51", "30.00"},
          {"B52", "Итого по услуге"},
          {"F52", "45.00"},
          {"K52", "2 310.00"},
          {"B57", "Итого по карте"},
          {"F57", "85.00"},
          {"K57", "4 662.00"},
          {"B58", "Итого без договора"},
          {"K58", "6 671.00"},
          {"B60", "Итого по клиенту"},
          {"F60", "615.00"},
          {"B62", "Итого"},
          {"F62", "725.25"},
          {"H62", "12 376.69"},
          {"K62", "12 287.69"}},
         true,
         {},
         {}},
        {"clients from new pages, the totals by service and price",
         {"chkTotalPrice", "chkClientNewPage", "chkAVGServicePrice"},
         {{"A8", "901"}, {"B24", "Итого по клиенту"}, {"A25", "905"}, {"B40", "Итого по клиенту"}},
         false,
         {25},
         // A block per service by name, a row per price paid (901's without a price first).
         {{"A1", "Итоги по услугам и ценам"},
          {"G6", "Цена"},
          {"B7", "АИ-92"},
          {"F8", "86.25"},
          {"G8", ""},
          {"J8", "4 206.44"},
          {"F9", "20.00"},
          {"G9", "48.50"},
          {"H9", "1 000.00"},
          {"I9", "30.00"},
          {"J9", "970.00"},
          {"G10", "50.00"},
          {"G11", "52.00"},
          {"J11", "1 560.00"},
          {"B12", "Итого"},
          {"F12", ""},
          {"H12", "7 516.44"},
          {"J12", "7 486.44"},
          {"B13", "АИ-95"},
          {"J16", "989.25"},
          {"B17", "ДТ"},
          {"B21", "Деньги"},
          {"B24", "Керосин"},
          {"B27", "Товары"},
          {"B31", "Итого по отчету"},
          {"H31", "12 376.69"},
          {"I31", "89.00"},
          {"J31", "12 287.69"},
          {"L9", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = openMarch({"[901] Альфа", "[905] Дельта"}, c.options);
        ASSERT_TRUE(window);
        const std::size_t before = desktop().calls().size();
        ASSERT_FALSE(runFromReportPage(window, "Оборот по ценам").empty());
        ASSERT_EQ(desktop().calls().size(), before + (c.totals.empty() ? 1 : 2));
        const std::string book = desktop().calls()[before].path;
        const std::string s = "ComPrice";
        for (auto [address, text] : c.cells)
            EXPECT_EQ(core::trim(cell(book, s, address)), text) << address << "\n"
                                                                << dumpAll(book, s);
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet& ws = *workbook.findSheet(s);
        EXPECT_EQ(ws.columnWidth(7) > 0, c.priceShown);
        EXPECT_EQ(ws.rowBreaks(), c.breaks);
        close(window);
        if (c.totals.empty()) continue;
        const std::string extra = desktop().calls()[before + 1].path;
        for (auto [address, text] : c.totals)
            EXPECT_EQ(core::trim(cell(extra, "ComPosExtra", address)), text)
                << address << "\n"
                << dumpAll(extra, "ComPosExtra");
    }
}

// Saved, the run's totals by service and price go beside the report under its name with
// "Итого_" before it.
TEST_F(SummaryPosTurnover, TotalsByPriceSavedBesideTheReport) {
    Window* window = openMarch({"[901] Альфа", "[905] Дельта"}, {"chkTotalPrice"});
    ASSERT_TRUE(window);
    for (int i = 0; i < window->ReportCount(); ++i)
        window->SetReportChecked(
            i, window->RepItemBox()->item(i)->text() == QStringLiteral("Оборот по ценам"));
    const std::vector<std::string> saved = savedFiles(window, "saved-price-totals");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].rfind("Итого_", 0), std::string::npos) << saved[0];
    EXPECT_EQ(saved[1], "Итого_" + saved[0]);
    close(window);
}

// By point-of-sale group and service: the client's turnover by service summed from its rows, or
// with point-of-sale detail each group's turnover by service (its own routine) summed into the
// client's; the report's by service in the summary, hidden when not asked for; by card and price.
TEST_F(SummaryPosTurnover, ByPointOfSaleGroupAndService) {
    struct Case {
        const char* name;
        std::vector<const char*> options;
        const char* sheet;
        Cells cells;
        std::vector<int> hidden, shown;
    };
    const Case cases[] = {
        {"the client's turnover by service from its rows",
         {"chkSrvTotalOfClient"},
         "ComPosGrpUslPOS",
         {{"A8", "901"},
          {"B9", "[1] Свои АЗС"},
          {"F9", "ООО \"Тессарон\""},
          {"G9", "7701000001"},
          {"F10", "АИ-92"},
          {"G10", "85.25"},
          {"H10", "4 156.69"},
          {"F13", "Керосин"},
          {"B15", "Итого по группе ТО"},
          {"J15", "5 266.94"},
          {"B17", "[2] Чужие АЗС"},
          {"F18", "АИ-92"},
          {"G18", "1.00"},
          {"J21", "349.75"},
          {"B24", "Итого по клиенту"},
          {"J24", "5 616.69"},
          {"F26", "в том числе по услугам:"},
          // A service of both groups is one line.
          {"F29", "АИ-92"},
          {"G29", "86.25"},
          {"H29", "4 206.44"},
          {"F33", "ДТ"},
          {"G33", "5.00"},
          {"A34", "905"},
          {"F36", "Деньги"},
          {"J37", "3 280.00"},
          {"B40", "Итого по группе ТО"},
          {"H40", "4 360.00"},
          {"I40", "41.00"},
          {"J40", "4 319.00"},
          {"J45", "2 352.00"},
          {"J48", "6 671.00"},
          {"F53", "Деньги"},
          {"F56", "ДТ"},
          {"B60", "Итого"},
          {"J60", "12 287.69"},
          {"M10", ""}},
         {62, 63, 64, 65},
         {24, 29, 60}},
        {"each group's turnover by service, summed into the client's, and the report's",
         {"chkPOSDetail", "chkSrvTotalOfClient", "chkTotalService"},
         "ComPosGrpUslPOS",
         {{"E10", "АЗС №1"},
          {"F10", "Трасса М1, км 10"},
          {"F11", "АИ-92"},
          {"G11", "85.25"},
          {"B16", "Итого по ТО"},
          {"B18", "Итого по группе ТО"},
          {"F23", "АИ-92"},
          {"G23", "85.25"},
          {"F26", "Керосин"},
          {"H26", "650.00"},
          {"B27", "[2] Чужие АЗС"},
          {"F39", "АИ-92"},
          {"G39", "1.00"},
          {"F40", "ДТ"},
          {"B42", "Итого по клиенту"},
          {"F47", "АИ-92"},
          {"G47", "86.25"},
          {"H47", "4 206.44"},
          {"F51", "ДТ"},
          {"G51", "5.00"},
          {"A52", "905"},
          {"F69", "Деньги"},
          {"J71", "539.00"},
          {"F83", "ДТ"},
          {"J85", "6 671.00"},
          {"F93", "ДТ"},
          {"J93", "2 352.00"},
          {"J97", "12 287.69"},
          {"B99", "Итого по услугам:"},
          {"F102", "АИ-92"},
          {"G102", "151.25"},
          {"H102", "7 516.44"},
          {"I102", "30.00"},
          {"J102", "7 486.44"},
          {"F105", "Деньги"},
          {"F107", "Товары"},
          {"J107", "10.00"}},
         {},
         {99, 102, 107}},
        {"by card and price",
         {"chkCardDetail3", "chkPriceDetail1", "chkPOSDetail"},
         "ComPosGrpUslPricePOS",
         {{"B9", "Карта"},
          {"C9", "7900900001"},
          {"D11", "АЗС №1"},
          {"E12", "АИ-92"},
          {"F12", "85.25"},
          {"E24", "АИ-92"},
          {"B43", "Итого по карте"},
          {"K43", "5 616.69"},
          {"C48", "7900900005"},
          {"E51", "АИ-92"},
          {"F51", "20.00"},
          {"G51", "50.00"},
          {"H51", "1 000.00"},
          {"I51", "48.50"},
          {"J51", "30.00"},
          {"K51", "970.00"},
          {"B60", "Итого по группе ТО"},
          {"K60", "2 009.00"},
          // The group's turnover by service of this card alone.
          {"E65", "Деньги"},
          {"E67", "АИ-95"},
          {"K67", "539.00"},
          {"C70", "7900900006"},
          {"F73", "15.00"},
          {"G73", "50.00"},
          {"F74", "30.00"},
          {"G74", "52.00"},
          {"E83", "АИ-92"},
          {"F83", "45.00"},
          {"K83", "2 310.00"},
          {"B97", "Итого по карте"},
          {"K97", "4 662.00"},
          {"K99", "6 671.00"}},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = openMarch({"[901] Альфа", "[905] Дельта"}, c.options);
        ASSERT_TRUE(window);
        window->findChild<QCheckBox*>("chkServDetail")->setChecked(true);
        for (const char* o : c.options) window->findChild<QCheckBox*>(o)->setChecked(true);
        choosePosGroups(window, "1, 2");
        const std::string book = runFromReportPage(window, "Оборот по группам ТО");
        ASSERT_FALSE(book.empty());
        for (auto [address, text] : c.cells)
            EXPECT_EQ(core::trim(cell(book, c.sheet, address)), text) << address << "\n"
                                                                      << dumpAll(book, c.sheet);
        expectRowHeights(book, c.sheet, c.hidden, c.shown);
        close(window);
    }
}

// "Оборот по ТО" with the totals by price: within each point of sale a row per service and price
// with a footer per price and per service, the quantity totals on request, the client's lines by
// service and the run's totals by service.
TEST_F(SummaryPosTurnover, ByPointOfSaleWithTheTotalsByPrice) {
    const SheetCase cases[] = {
        {"by card, every total",
         {"chkCardDetail4", "chkPriceDetail", "CheckBoxTotalPrice", "chbTotalAmount",
          "chbClientTotalServices", "chkTotalSrv"},
         {{"A8", "905"},
          {"C9", "7900900005"},
          {"D11", "АИ-92"},
          {"D13", "АИ-92"},
          {"E13", "20.00"},
          {"F13", "48.50"},
          {"H13", "50.00"},
          {"J13", "970.00"},
          {"B14", "Итого по цене"},
          {"E14", "20.00"},
          {"H14", "50.00"},
          {"B15", "Итого по услуге"},
          {"J15", "970.00"},
          {"B16", "Итого по ТО"},
          {"E16", "20.00"},
          {"E28", "510.00"},
          {"J28", "1 039.00"},
          {"B29", "Итого по карте"},
          {"E29", "530.00"},
          {"J29", "2 009.00"},
          // One service at two prices: a footer per price, one for the service.
          {"C30", "7900900006"},
          {"E34", "15.00"},
          {"H34", "50.00"},
          {"B35", "Итого по цене"},
          {"E37", "30.00"},
          {"H37", "52.00"},
          {"B39", "Итого по услуге"},
          {"E39", "45.00"},
          {"J39", "2 310.00"},
          {"B49", "Итого по клиенту"},
          {"E49", "615.00"},
          {"J49", "6 671.00"},
          {"D50", "Итого, в том числе по услугам:"},
          {"D51", "АИ-92"},
          {"E51", "65.00"},
          {"J51", "3 280.00"},
          {"D54", "Деньги"},
          {"E54", "500.00"},
          {"B68", "Итого по услугам:"},
          {"D69", "Деньги"},
          {"D70", "АИ-92"},
          {"J70", "3 280.00"},
          {"D72", "ДТ"},
          {"J72", "2 352.00"},
          {"B74", "Итого"},
          {"E74", "615.00"},
          {"J74", "6 671.00"},
          {"L13", ""}},
         {55, 60, 65},
         {49, 50, 51, 54, 68, 69, 72, 74}},
        {"without card, no quantity totals, no lines by service",
         {"chkPriceDetail", "CheckBoxTotalPrice"},
         {{"A9", "100001"},
          // Two prices of the client at one price of the point of sale: one footer.
          {"D12", "АИ-92"},
          {"E12", "20.00"},
          {"F12", "48.50"},
          {"E13", "15.00"},
          {"F13", "50.00"},
          {"B14", "Итого по цене"},
          {"E14", "35.00"},
          {"F14", ""},
          {"H14", "50.00"},
          {"J14", "1 720.00"},
          {"E16", "30.00"},
          {"H16", "52.00"},
          {"B18", "Итого по услуге"},
          {"E18", "65.00"},
          {"J18", "3 280.00"},
          {"B19", "Итого по ТО"},
          {"E19", ""},
          {"J19", "3 280.00"},
          {"B39", "Итого по клиенту"},
          {"E39", ""},
          {"J39", "6 671.00"},
          {"B61", "Итого"},
          {"E61", ""},
          {"J61", "6 671.00"}},
         {40, 41, 44, 56, 57, 58, 59, 60},
         {39, 61}},
    };
    const std::string s = "ComCardTotalPrice";
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = openMarch({"[905] Дельта"}, {});
        ASSERT_TRUE(window);
        // Clicked, as a person does: the totals by price are enabled by the price detail.
        for (const char* o : c.options) window->findChild<QCheckBox*>(o)->click();
        const std::string book = runFromReportPage(window, "Оборот по ТО");
        ASSERT_FALSE(book.empty());
        expectSheet(book, s, c);
        close(window);
    }
}

// "Оборот по группам ТО" by service with the totals by price: within each group and point of
// sale a row per service and price with a footer per price and per service; the group's and the
// client's turnover by service after their footers, the report's in the summary.
TEST_F(SummaryPosTurnover, ByPointOfSaleGroupWithTheTotalsByPrice) {
    const SheetCase cases[] = {
        {"by card and point of sale, every total",
         {"chkCardDetail3", "chkPOSDetail", "chkSrvTotalOfClient", "chkTotalService"},
         {{"A9", "901"},
          {"C10", "7900900001"},
          {"B11", "[1] Свои АЗС"},
          {"C11", "ООО \"Тессарон\""},
          {"E12", "АЗС №1"},
          {"G13", "АИ-92"},
          {"G15", "АИ-92"},
          {"H15", "85.25"},
          {"M15", "4 156.69"},
          {"B16", "Итого по цене"},
          {"H16", "85.25"},
          {"B17", "Итого по услуге"},
          {"B33", "Итого по ТО"},
          {"M33", "5 266.94"},
          {"B35", "Итого по группе ТО"},
          {"M35", "5 266.94"},
          // The group's turnover by service under its footer.
          {"G37", "в том числе по услугам:"},
          {"G40", "АИ-92"},
          {"H40", "85.25"},
          {"G43", "Керосин"},
          {"M43", "650.00"},
          {"B44", "[2] Чужие АЗС"},
          {"G63", "АИ-92"},
          {"H63", "1.00"},
          {"G64", "ДТ"},
          {"B65", "Итого по карте"},
          {"M65", "5 616.69"},
          // The client's: a service of both groups is one line.
          {"B67", "Итого по клиенту"},
          {"G72", "АИ-92"},
          {"H72", "86.25"},
          {"M72", "4 206.44"},
          {"G76", "ДТ"},
          {"H76", "5.00"},
          {"C79", "7900900005"},
          {"G84", "АИ-92"},
          {"H84", "20.00"},
          {"I84", "50.00"},
          {"K84", "48.50"},
          {"L84", "30.00"},
          {"M84", "970.00"},
          {"I85", "50.00"},
          {"B101", "Итого по группе ТО"},
          {"M101", "2 009.00"},
          {"G106", "Деньги"},
          {"G108", "АИ-95"},
          {"M108", "539.00"},
          {"C110", "7900900006"},
          {"H115", "15.00"},
          {"I115", "50.00"},
          {"H118", "30.00"},
          {"I118", "52.00"},
          {"B120", "Итого по услуге"},
          {"H120", "45.00"},
          {"M120", "2 310.00"},
          {"B146", "Итого по клиенту"},
          {"M146", "6 671.00"},
          {"G151", "Деньги"},
          {"G152", "АИ-92"},
          {"H152", "65.00"},
          {"B156", "Итого"},
          {"M156", "12 287.69"},
          {"B158", "Итого по услугам:"},
          {"G161", "АИ-92"},
          {"H161", "151.25"},
          {"J161", "7 516.44"},
          {"L161", "30.00"},
          {"M161", "7 486.44"},
          {"G166", "Товары"},
          {"M166", "10.00"},
          {"O15", ""}},
         {},
         {37, 40, 72, 158, 161, 166}},
        {"without card and point of sale, the client's turnover from its rows",
         {"chkSrvTotalOfClient"},
         {{"B10", "[1] Свои АЗС"},
          {"D10", "7701000001"},
          {"G13", "АИ-92"},
          {"H13", "85.25"},
          // No turnover by service under the group's footer.
          {"B32", "Итого по группе ТО"},
          {"M32", "5 266.94"},
          {"B34", "[2] Чужие АЗС"},
          {"B49", "Итого по клиенту"},
          {"M49", "5 616.69"},
          {"G51", "в том числе по услугам:"},
          {"G54", "АИ-92"},
          {"H54", "86.25"},
          {"M54", "4 206.44"},
          {"G58", "ДТ"},
          {"G64", "Деньги"},
          {"H69", "20.00"},
          {"K69", "48.50"},
          {"H70", "15.00"},
          {"K70", "50.00"},
          {"B71", "Итого по цене"},
          {"H71", "35.00"},
          {"I71", "50.00"},
          {"M71", "1 720.00"},
          {"B75", "Итого по услуге"},
          {"H75", "65.00"},
          {"M75", "3 280.00"},
          {"B82", "Итого по группе ТО"},
          {"M82", "4 319.00"},
          {"B94", "Итого по клиенту"},
          {"M94", "6 671.00"},
          {"G99", "Деньги"},
          {"G100", "АИ-92"},
          {"H100", "65.00"}},
         {},
         {49, 54}},
    };
    const std::string s = "ComGrpCardTotalPricePOS";
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = openMarch({"[901] Альфа", "[905] Дельта"}, {});
        ASSERT_TRUE(window);
        // Clicked, as a person does: the totals by price are enabled by the price detail.
        for (const char* o : {"chkPriceDetail1", "chkGrpTotalPrice"})
            window->findChild<QCheckBox*>(o)->click();
        for (const char* o : c.options) window->findChild<QCheckBox*>(o)->click();
        choosePosGroups(window, "1, 2");
        const std::string book = runFromReportPage(window, "Оборот по группам ТО");
        ASSERT_FALSE(book.empty());
        expectSheet(book, s, c);
        close(window);
    }
}

// The servicing of one terminal: the first terminal by default (terminal 100 of issuer 1), every
// service, or the one service chosen with the single service picker and named in the client's
// head; the client without servicing there is left out; a block per service and terminal shift.
TEST_F(SummaryPosTurnover, ServicingOfOneTerminalByShift) {
    struct Case {
        const char* name;
        int serviceRow;  // of the service picker (1 АИ-92); -1: every service
        const char* serviceBox;
        const char* headService;
    };
    const Case cases[] = {{"every service", -1, "Все", ""},
                          {"one service chosen", 1, "[2] АИ-92", "АИ-92"}};
    const Cells cells = {{"A1", "Оборот по обслуживанию с учетом смен на терминалах-2 (Фирмы)"},
                         {"B6", "905"},
                         {"C6", "Дельта"},
                         {"B13", "Терминал"},
                         {"C13", "100"},
                         {"C14", "АИ-92"},
                         {"B16", "Смена №9001"},
                         {"B17", "04.03.2024"},
                         {"C17", "7900900005"},
                         {"D17", "Продажа"},
                         {"G17", "20.00"},
                         {"H17", "48.50"},
                         {"I17", "970.00"},
                         {"C18", "7900900006"},
                         {"I18", "1 560.00"},
                         {"B19", "Смена №9002"},
                         {"B20", "09.03.2024"},
                         {"G20", "15.00"},
                         {"H20", "50.00"},
                         {"B21", "Итого по услуге"},
                         {"G21", "65.00"},
                         {"I21", "3 280.00"},
                         {"K17", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = openMarch({"[901] Альфа", "[905] Дельта"}, {});
        ASSERT_TRUE(window);
        EXPECT_TRUE(panel(window, "edpTerminal")->EditBox()->text().endsWith("]  Терминал 1"))
            << panel(window, "edpTerminal")->EditBox()->text().toStdString();
        if (c.serviceRow >= 0) {
            window->findChild<QRadioButton*>("rgServiceItem1")->click();
            whenModal([&](QWidget* dialog) {
                auto* grid = dialog->findChild<QTableView*>("DBGrid1");
                ASSERT_TRUE(grid);
                grid->setCurrentIndex(grid->model()->index(c.serviceRow, 0));
                click(dialog, "OkBtn");
            });
            QTest::mouseClick(panel(window, "edpService")->ButtonAction(), Qt::LeftButton);
        }
        EXPECT_EQ(panel(window, "edpService")->EditBox()->text().toStdString(), c.serviceBox);
        const std::string book =
            runFromReportPage(window, "Оборот по обслуживанию с учетом смен на терминалах-2");
        ASSERT_FALSE(book.empty());
        const std::string s = "ComTrnWorkLine_2";
        EXPECT_EQ(core::trim(cell(book, s, "C8")), c.headService);
        for (auto [address, text] : cells)
            EXPECT_EQ(core::trim(cell(book, s, address)), text) << address << "\n"
                                                                << dumpAll(book, s);
        close(window);
    }
}

// The card picker of the same report: the cards chosen (here the number typed before the picker
// opens, which it marks) keep only their transactions, under a header per client and card; back
// on "Все" every card counts again, in the same window's next run.
TEST_F(SummaryPosTurnover, ServicingOfOneTerminalForTheChosenCards) {
    Window* window = openMarch({"[905] Дельта"}, {});
    ASSERT_TRUE(window);
    window->findChild<QRadioButton*>("rgCardItem1")->click();
    widgets::TEditPanel* cards = panel(window, "edpCard");
    ASSERT_TRUE(cards->isEnabled());
    cards->EditBox()->setText(QStringLiteral("7900900006"));
    whenModal([&](QWidget* dialog) { click(dialog, "OkBtn"); });
    QTest::mouseClick(cards->ButtonAction(), Qt::LeftButton);
    EXPECT_EQ(cards->EditBox()->text(), QStringLiteral("7900900006"));
    const char* report = "Оборот по обслуживанию с учетом смен на терминалах-2";
    const std::string s = "ComTrnWorkLine_2";
    std::string book = runFromReportPage(window, report);
    ASSERT_FALSE(book.empty());
    const Cells chosen = {{"B6", "905"},          {"B7", "Карта:"},           {"C7", "7900900006"},
                          {"B16", "Смена №9001"}, {"B17", "06.03.2024"},      {"C17", "7900900006"},
                          {"I17", "1 560.00"},    {"B18", "Смена №9002"},     {"C19", "7900900006"},
                          {"I19", "750.00"},      {"B20", "Итого по услуге"}, {"G20", "45.00"},
                          {"I20", "2 310.00"}};
    for (auto [address, text] : chosen)
        EXPECT_EQ(core::trim(cell(book, s, address)), text) << address << "\n" << dumpWide(book, s);
    // Every card again: the cards chosen before no longer filter.
    window->findChild<QRadioButton*>("rgCardItem0")->click();
    EXPECT_FALSE(cards->isEnabled());
    EXPECT_EQ(cards->EditBox()->text(), QStringLiteral("Все"));
    book = runFromReportPage(window, report);
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(core::trim(cell(book, s, "C17")), "7900900005") << dumpWide(book, s);
    EXPECT_EQ(core::trim(cell(book, s, "I21")), "3 280.00") << dumpWide(book, s);
    close(window);
}
}  // namespace
}  // namespace summarytest
