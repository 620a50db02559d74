// The account turnovers with a block of columns per active service (rows 12 and 13) run without
// the window on the fixture (schema/seed/ClientbookFixture.md), read cell by cell on both
// servers; each built twice alike.
#include "ClientbookRunner.h"

#include "sheet/CellRef.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace clientbooktest {
namespace {

class ClientbookServiceBlocks : public ClientbookRunner {
protected:
    // Every non-empty cell of rows 6 .. 20 over the sheet's width, "A1=text" or "A1==formula".
    static std::string wide(const std::string& book, const std::string& name) {
        sheet::Workbook wb = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = wb.findSheet(name);
        std::string out;
        for (int r = 6; r <= 20; ++r)
            for (int c = 1; c <= 100; ++c) {
                const std::string a = sheet::columnName(c) + std::to_string(r);
                const std::string f = ws->formula(r, c);
                const std::string t = ws->displayText(r, c);
                if (!f.empty())
                    out += a + "==" + f + "\n";
                else if (!t.empty())
                    out += a + "=" + t + "\n";
            }
        return out;
    }
};

// A block of five columns per active service (16 in the fixture: 2 .. 16 and 20, by id), each
// with its name, captions in its unit, the line's quantity, price and value and their formulas;
// the closing block's grand totals add up every block; a SUM row under the lines. Money goes
// signed into F. Firms 902 and 901 in March, by date or by client.
TEST_F(ClientbookServiceBlocks, AnOperationPerLineWithABlockPerService) {
    using O = clientbook::ReportOptions;
    const char* sheet = "AccountClientBalance-2";
    const std::string book =
        build(12, O{{"TopUps", V(true)}, {"WriteOffs", V(true)}}, {{902, 1}, {901, 1}}, 1, sheet);
    expectCells(book, sheet,
                {{"G7", "АИ-92"},
                 {"V7", "ДТ"},
                 {"CD7", "Пропан"},
                 {"CI7", "Итого"},
                 {"V8", "Попол., л"},
                 {"W8", "Спис., л"},
                 {"X8", "Итого попол., л"},
                 {"Y8", "Цена, руб."},
                 {"Z8", "Сумма, руб."},
                 {"AP8", "Попол., шт"},
                 {"CJ8", "Итого попол."},
                 {"A9", "1"},
                 {"B9", "01.03.2024"},
                 {"C9", "[902] Бета"},
                 {"E9", "Списание"},
                 {"F9", "-500.00"},
                 {"A11", "3"},
                 {"E11", "Пополнение"},
                 {"F11", ""},
                 {"V11", "300.00"},
                 {"X11", "300.00"},
                 {"CJ11", "300.00"},
                 {"C12", "[901] Альфа"},
                 {"F12", "5 000.00"},
                 {"E17", "Перевод на карты"},
                 {"F17", "-1 000.00"},
                 {"A18", "10"},
                 {"C19", "Итого"},
                 {"F19", "4 480.00"},
                 {"V19", "300.00"}});
    EXPECT_EQ(formula(book, sheet, "X11"), "V11-W11");
    EXPECT_EQ(formula(book, sheet, "Z11"), "X11*Y11");
    EXPECT_EQ(formula(book, sheet, "CJ9"),
              "I9+N9+S9+X9+AC9+AH9+AM9+AR9+AW9+BB9+BG9+BL9+BQ9+BV9+CA9+CF9+0");
    EXPECT_EQ(formula(book, sheet, "CK9"),
              "+K9++P9++U9++Z9++AE9++AJ9++AO9++AT9++AY9++BD9++BI9++BN9++BS9++BX9++CC9++CH9+0");
    EXPECT_EQ(formula(book, sheet, "K19"), "SUM(K9:K18)");
    EXPECT_EQ(formula(book, sheet, "CH19"), "SUM(CH9:CH18)");
    EXPECT_EQ(formula(book, sheet, "CK19"), "SUM(CK9:CK18)");
    // Top-ups alone, by client: firm 901's three, then firm 902's ДТ, 200.00 and the correction.
    expectCells(build(12, O{{"TopUps", V(true)}, {"Sort", V(std::int64_t(1))}},
                      {{902, 1}, {901, 1}}, 1, sheet),
                sheet,
                {{"C9", "[901] Альфа"},
                 {"F9", "5 000.00"},
                 {"F10", "700.00"},
                 {"F11", "250.00"},
                 {"C12", "[902] Бета"},
                 {"V12", "300.00"},
                 {"F13", "200.00"},
                 {"F14", "30.00"},
                 {"A15", ""},
                 {"F15", "6 180.00"}});
    // Without corrections, moves between account and cards and postponed top-ups.
    expectCells(build(12,
                      O{{"TopUps", V(true)},
                        {"WriteOffs", V(true)},
                        {"Corrections", V(std::int64_t(0))},
                        {"PurseChanges", V(std::int64_t(0))},
                        {"Postponed", V(std::int64_t(0))}},
                      {{902, 1}, {901, 1}}, 1, sheet),
                sheet, {{"F14", "-100.00"}, {"A15", ""}, {"F15", "4 500.00"}});
}

// A line per client with the period's sums: money in E, per service its quantity and value; the
// closing block's totals of the line; a SUM row under the lines; the name for reports when asked.
TEST_F(ClientbookServiceBlocks, AClientPerLineWithABlockPerService) {
    using O = clientbook::ReportOptions;
    const char* sheet = "AccountClientSumBalance-2";
    const std::string book =
        build(13, O{{"TopUps", V(true)}, {"WriteOffs", V(true)}}, {{902, 1}, {901, 1}}, 1, sheet);
    expectCells(book, sheet,
                {{"F7", "АИ-92"},
                 {"L7", "ДТ"},
                 {"AL7", "Итого"},
                 {"L8", "Итого попол., л"},
                 {"M8", "Сумма, руб."},
                 {"A9", "1"},
                 {"B9", "[902] Бета"},
                 {"D9", "7701000902"},
                 {"E9", "-370.00"},
                 {"L9", "300.00"},
                 {"A10", "2"},
                 {"E10", "4 850.00"},
                 {"L10", ""},
                 {"E11", "4 480.00"},
                 {"L11", "300.00"}});
    EXPECT_EQ(formula(book, sheet, "AM9"),
              "+F9+H9+J9+L9+N9+P9+R9+T9+V9+X9+Z9+AB9+AD9+AF9+AH9+AJ9+0");
    EXPECT_EQ(formula(book, sheet, "AN9"),
              "G9+I9+K9+M9+O9+Q9+S9+U9+W9+Y9+AA9+AC9+AE9+AG9+AI9+AK9+0");
    EXPECT_EQ(formula(book, sheet, "AN11"), "SUM(AN9:AN10)");
    expectCells(build(13, O{{"TopUps", V(true)}, {"NameForReport", V(std::int64_t(1))}},
                      {{902, 1}, {901, 1}}, 1, sheet),
                sheet, {{"E9", "230.00"}, {"B10", "[901] ООО \"Альфа\""}, {"E10", "5 950.00"}});
}

// As many blocks as active services, the closing block after the last: one, three; past the
// sheet's last column the report is not made and says why, rather than dropping services.
TEST_F(ClientbookServiceBlocks, ABlockForEachActiveServiceUpToTheLastColumn) {
    using O = clientbook::ReportOptions;
    const char* sheet = "AccountClientBalance-2";
    const O options{{"TopUps", V(true)}, {"WriteOffs", V(true)}};
    struct Case {
        int active;  // the active services besides money: ids 2 and up
    };
    for (const Case& c : {Case{1}, Case{3}}) {
        SCOPED_TRACE(c.active);
        session_.execute("UPDATE SERVICE SET RACTIVE = CASE WHEN ID <= :L THEN 1 ELSE 0 END",
                         {{"L", std::int64_t(1 + c.active)}});
        session_.commit();
        const std::string book = build(12, options, {{902, 1}, {901, 1}}, 1, sheet);
        const int closing = 7 + 5 * c.active;  // block n starts at column 7 + 5 (n - 1)
        auto heading = [&](int column) {
            return cell(book, sheet, sheet::columnName(column) + "7");
        };
        EXPECT_EQ(heading(7), "АИ-92");
        EXPECT_NE(heading(closing - 5), "");
        EXPECT_EQ(heading(closing), "Итого");
        EXPECT_EQ(heading(closing + 5), "");
        // The closing block adds up the one block or the three.
        EXPECT_EQ(formula(book, sheet, sheet::columnName(closing + 2) + "10"),
                  c.active == 1 ? "+K10+0" : "+K10++P10++U10+0");
    }
    // 3,300 more services need 16,500 columns of the sheet's 16,384.
    session_.execute("UPDATE SERVICE SET RACTIVE = 1");
    for (std::int64_t id = 10000; id < 13300; ++id)
        session_.execute("INSERT INTO SERVICE (ID, NAME, MEASUREMENT) VALUES (:I, :N, 'л')",
                         {{"I", id}, {"N", "Услуга " + std::to_string(id)}});
    session_.commit();
    try {
        tryBuild(12, options, {{902, 1}, {901, 1}}, 1);
        ADD_FAILURE() << "made past the last column";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("active services need more columns than a sheet has"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace clientbooktest
