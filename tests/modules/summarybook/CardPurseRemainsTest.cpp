// "Остатки на счетах и картах" on the fixture (schema/seed/SummaryFixture.md, "Remainders on
// accounts and cards"): at a moment, each client's last transaction and, per active service, its
// whole balance and its cards' balance, two rows per client; a column per active service from F
// on, row 17's formula following each column.
#include "AccountingTestSupport.h"

#include "TemplateCheck.h"

#include "widgets/TDateTimeSelector.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace summarytest {
namespace {

const char* const kPurseRemainsSheet = "ComCardPurseRemains";
const char* const kPurseRemainsReport = "Остатки на счетах и картах";

TEST_F(SummaryAccounting, RemaindersOnAccountsAndCardsAtAMoment) {
    Window* window = openMarch({"[901] Альфа", "[905] Дельта"}, {});
    ASSERT_TRUE(window);
    window->findChild<widgets::TDateTimeSelector*>("dtsPurseCardsRemainsDateOf")
        ->setDateTime(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59));
    picturePage(window, kPurseRemainsReport, "summarybook-pursecardsremains.png");
    const std::string book = runFromReportPage(window, kPurseRemainsReport);
    ASSERT_FALSE(book.empty());
    expectCells(book, kPurseRemainsSheet,
                {{"A1", "Остатки на счетах и картах (Фирмы)"},
                 {"F8", "Деньги"},
                 {"G8", "АИ-92"},
                 {"V8", "Пропан"},
                 {"W8", ""},
                 {"A9", "1"},
                 {"B9", "901"},
                 {"C9", "Альфа"},
                 {"E9", "на счете"},
                 {"F9", "10 210.49"},
                 {"G9", "319.25"},
                 {"E10", "на картах"},
                 {"F10", "2 250.00"},
                 {"G10", "0.00"},
                 {"A11", "2"},
                 {"B11", "905"},
                 {"C11", "Дельта"},
                 {"F11", "-5 921.00"},
                 {"G11", "-15.00"},
                 {"F12", "0.00"},
                 {"C13", "Итого"},
                 {"F14", "4 289.49"},
                 {"G14", "304.25"},
                 {"F15", "2 250.00"},
                 {"F16", "6 539.49"},
                 {"G16", "304.25"},
                 {"V16", "0.00"}});
    // Row 17's formula follows each service column.
    EXPECT_EQ(formula(book, kPurseRemainsSheet, "F16"), "F14+F15");
    EXPECT_EQ(formula(book, kPurseRemainsSheet, "G16"), "G14+G15");
    EXPECT_EQ(formula(book, kPurseRemainsSheet, "V16"), "V14+V15");
    // The moment and the last transactions with their time: firm 901's sale at 23:59:59 on the
    // 31st, firm 905's on the 9th at 15:00.
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet(kPurseRemainsSheet);
    ASSERT_TRUE(ws);
    const double lastSecond = core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59).serial();
    EXPECT_NEAR(ws->value(2, 3).number(), lastSecond, 1e-6);
    EXPECT_NEAR(ws->value(9, 4).number(), lastSecond, 1e-6);
    EXPECT_NEAR(ws->value(11, 4).number(),
                core::DateTime::fromDateTime(2024, 3, 9, 15, 0, 0).serial(), 1e-6);
    close(window);
}

// With one active service the template's column serves it alone; with three it is copied twice,
// each copy with its title, its figures and row 17's formula in its own letters, the column after
// the last service empty.
TEST_F(SummaryAccounting, RemaindersWithOneAndWithThreeActiveServices) {
    struct Case {
        const char* active;  // the services left active
        Cells cells;
        std::vector<std::pair<const char*, const char*>> formulas;
    };
    const Case cases[] = {
        {"1",
         {{"F8", "Деньги"},
          {"G8", ""},
          {"F9", "10 210.49"},
          {"G9", ""},
          {"F10", "2 250.00"},
          {"F11", "-5 921.00"},
          {"F14", "4 289.49"},
          {"F16", "6 539.49"},
          {"G16", ""}},
         {{"F16", "F14+F15"}, {"G16", ""}}},
        {"1, 2, 3",
         {{"F8", "Деньги"},
          {"G8", "АИ-92"},
          {"H8", "АИ-95"},
          {"I8", ""},
          {"F9", "10 210.49"},
          {"G9", "319.25"},
          {"G10", "0.00"},
          {"G11", "-15.00"},
          {"G14", "304.25"},
          {"G16", "304.25"},
          {"I9", ""},
          {"I16", ""}},
         {{"F16", "F14+F15"}, {"G16", "G14+G15"}, {"H16", "H14+H15"}, {"I16", ""}}},
    };
    for (const Case& c : cases) {
        session_.execute("UPDATE SERVICE SET RACTIVE = 0");
        session_.execute(std::string("UPDATE SERVICE SET RACTIVE = 1 WHERE ID IN (") + c.active +
                         ")");
        session_.commit();
        Window* window = openMarch({"[901] Альфа", "[905] Дельта"}, {});
        ASSERT_TRUE(window);
        window->findChild<widgets::TDateTimeSelector*>("dtsPurseCardsRemainsDateOf")
            ->setDateTime(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59));
        const std::string book = runFromReportPage(window, kPurseRemainsReport);
        ASSERT_FALSE(book.empty()) << c.active;
        SCOPED_TRACE(c.active);
        expectCells(book, kPurseRemainsSheet, c.cells);
        for (auto [address, text] : c.formulas)
            EXPECT_EQ(formula(book, kPurseRemainsSheet, address), text) << address;
        close(window);
    }
}

TEST(SummaryCardPurseRemainsTemplate, CellsTheReportReliesOn) {
    const std::string book = std::string(TESS_BIN_DIR) + "/ComReport.xlsx";
    EXPECT_EQ(templates::compareFixedCells(book, kPurseRemainsSheet,
                                           {{"C2", "#AsOfDate"},
                                            {"D11", "#DATEOF"},
                                            {"F8", ""},
                                            {"F11", ""},
                                            {"F12", ""},
                                            {"F15", ""},
                                            {"F16", ""},
                                            {"G8", ""}}),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace summarytest
