// The report "Счет" as a customer or an auditor reads the saved files: the account's date as a
// date, the bank's and the parties' codes as written, the sum in words in the account's own
// currency, the form on one A4 page with its date and its "Сумма" column; and every account of
// the run gets its document or is listed with the reason. The seed's accounts
// (schema/seed/PrepaymentSeed.cpp): 1 "СЧ-1" (20 000 roubles, firm 1, 01.03.2024), 2 "2" (firm 2
// for February, no line), 3 "1" (firm 3 by sale lines), 4 "2" (private person 1 by contract, no
// line), 5 "3" (70 000 tenge, firm 2), 6 "4" (3 000 roubles, firm 1).

#include "PayableTestSupport.h"

#include "LibreOffice.h"
#include "ModalReader.h"
#include "WorkbookCells.h"

#include "framework/TDecoratedMainBaseForm_1.h"

#include "widgets/TReportSettings.h"
#include "widgets/TSettingsFrame.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/DateTime.h"

#include <filesystem>
#include <optional>

#include <QTest>

namespace {

namespace fs = std::filesystem;

class PrepaybillPrint : public PayableActions {
protected:
    void SetUp() override {
        PayableActions::SetUp();
        framework::Dialogkit().setFolder(TESS_BIN_DIR);  // the run's result window
    }
    // Runs "Счет" alone from the report page in the save mode into `folder`: the run's result.
    std::string save(framework::ReportWindow* w, const fs::path& folder) {
        fs::create_directories(folder);
        widgets::TSettingsFrame& frame = *w->ReportSettings1()->frame();
        EXPECT_TRUE(frame.setFldrSavingRep(QString::fromStdString(folder.string())));
        for (int i = 0; i < w->ReportCount(); ++i)
            w->SetReportChecked(i, w->RepItemBox()->item(i)->text() == "Счет");
        frame.setRepMode(widgets::TRepMode::rmdSave);
        ModalReader results;
        static std::int64_t clock = 3'000'000;
        framework::TDecoratedMainBaseForm_1::setClock([] { return clock += 5000; });
        QTest::mouseClick(w->RepBtn(), Qt::LeftButton);
        framework::TDecoratedMainBaseForm_1::setClock({});
        std::string all;
        for (const std::string& t : results.texts) all += t;
        return all;
    }
    // The stored cell: its text when it holds one, else nothing.
    static std::optional<std::string> storedText(const sheet::Worksheet& ws, const char* address) {
        const sheet::Range at = sheet::Range::parse(address);
        if (ws.type(at.firstRow, at.firstColumn) != sheet::CellType::Text) return std::nullopt;
        return ws.variant(at.firstRow, at.firstColumn).toString();
    }
};

// Account 1 in roubles and account 5 in tenge, saved: the date a date cell in the Russian form,
// each code text with its leading zero, the sum in words in the account's currency; the form
// prints on one A4 page with the date and the "Сумма" column on it.
TEST_F(PrepaybillPrint, TheAccountKeepsItsDateCodesAndCurrencyOnOnePage) {
    framework::ReportWindow* w = accountsPage();
    ASSERT_TRUE(w);
    auto* grid = w->findChild<QTableView*>("plgrdPayable");
    mark(grid, {rowOf(grid, "СЧ-1")});
    mark(grid, {rowOf(grid, "3")});
    const fs::path folder = processFolder("prepaybill-print") / "accounts";
    fs::remove_all(folder);
    const std::string result = save(w, folder);
    ASSERT_EQ(filesIn(folder), (std::vector<std::string>{"Счет_3.xlsx", "Счет_СЧ-1.xlsx"}))
        << result;

    const fs::path roubles = folder / "Счет_СЧ-1.xlsx";
    {
        sheet::Workbook book = sheet::Workbook::open(roubles.string());
        const sheet::Worksheet* ws = book.findSheet("account");
        ASSERT_TRUE(ws);
        ASSERT_EQ(ws->type(9, 8), sheet::CellType::Number) << "H9, the account's date";
        EXPECT_EQ(ws->dateTime(9, 8), core::DateTime::fromDate(2024, 3, 1));
        EXPECT_EQ(ws->format(9, 8).numberFormat, "dd.mm.yyyy");
        EXPECT_EQ(ws->displayText(9, 8), "01.03.2024");
        const std::pair<const char*, const char*> codes[] = {
            {"C4", "044525000"},             // the bank's BIK
            {"C6", "7701000001"},            // the firm's INN
            {"F6", "770101001"},             // its KPP
            {"C7", "40702810000000000001"},  // its account
            {"C14", "7700000001"},           // the client's INN
            {"E14", "770001001"},            // its KPP
        };
        for (auto [address, code] : codes) EXPECT_EQ(storedText(*ws, address), code) << address;
        EXPECT_EQ(cell(roubles.string(), "account", "F26"), "20%") << "the line's VAT rate";
        EXPECT_EQ(cell(roubles.string(), "account", "F29"), "Итого НДС:");
        EXPECT_EQ(cell(roubles.string(), "account", "C31"), "Двадцать тысяч руб. 00 коп.");
        EXPECT_EQ(cell(roubles.string(), "account", "C22"), "счет № СЧ-1 от 01.03.2024");
        const sheet::PageSetup& page = ws->pageSetup();
        EXPECT_EQ(page.paperSize, 9) << "A4";
        EXPECT_TRUE(page.fitToPage);
        EXPECT_EQ(page.fitToWidth, 1);
    }
    const fs::path tenge = folder / "Счет_3.xlsx";
    EXPECT_EQ(cell(tenge.string(), "account", "C31"), "Семьдесят тысяч тенге 00 тиын");
    EXPECT_EQ(cell(tenge.string(), "account", "C33"), "Тенге");

    const std::vector<std::string> pages =
        lotest::printedPages(roubles.parent_path().string(), roubles.filename().string());
    ASSERT_EQ(pages.size(), 1u) << "the form prints on one page";
    for (const char* seen : {"Сумма", "01.03.2024", "Счет на оплату", "Всего к оплате"})
        EXPECT_NE(pages[0].find(seen), std::string::npos) << seen << " on page 1:\n" << pages[0];
}

// With "Все" and nothing marked every account is asked for: each with a priced line gets its file,
// the two numbered 2 without a line are listed with the reason; given lines, both get a file of
// their own, neither overwriting the other.
TEST_F(PrepaybillPrint, EveryAccountOfTheRunGetsItsDocumentOrItsReason) {
    framework::ReportWindow* w = accountsPage();
    ASSERT_TRUE(w);
    auto* all = w->findChild<QRadioButton*>("SelectionItem2");
    ASSERT_TRUE(all);
    all->click();
    const fs::path first = processFolder("prepaybill-print") / "all";
    fs::remove_all(first);
    std::string result = save(w, first);
    EXPECT_EQ(filesIn(first), (std::vector<std::string>{"Счет_1.xlsx", "Счет_3.xlsx", "Счет_4.xlsx",
                                                        "Счет_СЧ-1.xlsx"}))
        << result;
    EXPECT_NE(result.find("Отсутствуют данные по следующим счетам:\n 2 ([2] Фирма 2)\n 2 ([1] "
                          "Частное лицо 1)"),
              std::string::npos)
        << result;

    {
        auto s = otherSession();
        db::Transaction t(*s);
        s->execute(
            "INSERT INTO PBL_SALE_LINE (ID, ID_ACCOUNT, ID_PBL_SERVICE, AMOUNT, PRICE, SUMPRICE) "
            "VALUES (90, 2, 256, NULL, NULL, 15000), (91, 4, 259, 1, 5000, 5000)");
        t.commit();
    }
    const fs::path second = processFolder("prepaybill-print") / "all-again";
    fs::remove_all(second);
    result = save(w, second);
    const std::vector<std::string> files = filesIn(second);
    ASSERT_EQ(files.size(), 6u) << result;
    EXPECT_EQ(result.find("Отсутствуют данные"), std::string::npos) << result;
    std::vector<std::string> numberedTwo;
    for (const std::string& file : files)
        if (file.rfind("Счет_2", 0) == 0) numberedTwo.push_back(file);
    ASSERT_EQ(numberedTwo.size(), 2u) << result;
    const std::string one = moduletest::everyCell((second / numberedTwo[0]).string());
    const std::string other = moduletest::everyCell((second / numberedTwo[1]).string());
    EXPECT_NE(one.find("Фирма 2") == std::string::npos, other.find("Фирма 2") == std::string::npos);
    EXPECT_NE(one.find("Частное лицо 1") == std::string::npos,
              other.find("Частное лицо 1") == std::string::npos);
}

}  // namespace
