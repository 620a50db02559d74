// "Акт приема-передачи и сверки расчетов" on the fixture (schema/seed/SummaryFixture.md,
// "Acceptance and settlement act"): an act per client with its services by price, the VAT they
// contain, the payment and the debts, a page break after each.
#include "AccountingTestSupport.h"

#include "AcceptanceAct.h"
#include "TemplateCheck.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QLineEdit>

namespace summarytest {
namespace {

const char* const kSheet = "AcceptanceReviseCertificate";

TEST_F(SummaryAccounting, AcceptanceActsForTwoClients) {
    Window* window = openMarch({"[921] Эпсилон", "[922] Дзета"}, {});
    ASSERT_TRUE(window);
    window->findChild<QLineEdit*>("edtContractClauseARC")->setText("4.2");
    picturePage(window, "Акт приема-передачи и сверки расчетов", "summarybook-acceptance.png");
    const std::string book = runFromReportPage(window, "Акт приема-передачи и сверки расчетов");
    ASSERT_FALSE(book.empty());
    expectCells(book, kSheet,
                {{"B2", "АКТ приема-передачи и сверки расчетов"},
                 {"C6", "Эпсилон"},
                 {"C7", "Э-921"},
                 {"B11", ""},
                 {"G14", "0.00"},
                 {"G15", "0.00"},
                 // Paid in: the money top-up of the 1st.
                 {"G17", "100.00"},
                 // By service and price: АИ-92 from its purse, АИ-95 at the fixed price.
                 {"B22", "1"},
                 {"C22", "АИ-92"},
                 {"E22", "20"},
                 {"F22", "50.00"},
                 {"G22", "5.00"},
                 {"H22", "250.00"},
                 {"J22", "41.67"},
                 {"C23", "АИ-95"},
                 {"F23", "52.00"},
                 {"H23", "520.00"},
                 {"J23", "86.67"},
                 {"L22", ""},
                 {"H24", "770.00"},
                 // The lines' VATs as shown: 41.67 and 86.67 make 128.34.
                 {"J24", "128.34"},
                 // The money closes at -420.00: the client's debt.
                 {"G26", "420.00"},
                 {"G27", "0.00"},
                 {"B29",
                  "Услуги оказаны в соответствии с пунктом 4.2 договора, претензий стороны не "
                  "имеют."},
                 {"C37", "Дзета"},
                 {"G48", "1 000.00"},
                 {"C53", "АИ-92"},
                 {"H53", "1 500.00"},
                 {"J53", "250.00"},
                 {"G56", "500.00"}});
    const std::string text = cell(book, kSheet, "B10");
    EXPECT_EQ(text.rfind("ООО \"Тессарон\", именуемое в дальнейшем \"Эмитент\"", 0), 0u) << text;
    EXPECT_NE(text.find("Эпсилон, именуемое в дальнейшем \"Клиент\""), std::string::npos) << text;
    EXPECT_NE(text.find("за период с 01.03.2024 по 31.03.2024"), std::string::npos) << text;
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet(kSheet);
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->rowBreaks(), (std::vector<int>{33, 63}));
    // The file holds the VATs to the kopeck, not the thirds of a kopeck behind them.
    for (const auto& [row, vat] : {std::pair{22, 41.67}, {23, 86.67}, {24, 128.34}})
        EXPECT_EQ(ws->value(row, 10).number(), vat) << "J" << row;
    close(window);
}

// The contract text over two cells: B10 its first 911 characters, B11 the rest however long.
TEST(SummaryAcceptanceAct, ContractTextOverTwoCells) {
    using summarybook::TdmAcceptanceReviseCertificate;
    struct Case {
        std::size_t length, first, second;
    };
    for (const Case& c : {Case{500, 500, 0}, Case{1500, 911, 589}, Case{2000, 911, 1089}}) {
        std::string text;
        for (std::size_t i = 0; i < c.length; ++i) text += "ж";
        const std::string a = TdmAcceptanceReviseCertificate::ContractPart(text, false);
        const std::string b = TdmAcceptanceReviseCertificate::ContractPart(text, true);
        EXPECT_EQ(a.size(), c.first * 2) << c.length;
        EXPECT_EQ(b.size(), c.second * 2) << c.length;
        EXPECT_EQ(a + b, text);
    }
}

TEST(SummaryAcceptanceActTemplate, CellsTheReportReliesOn) {
    const std::string book = std::string(TESS_BIN_DIR) + "/ComReport.xlsx";
    EXPECT_EQ(templates::compareFixedCells(book, kSheet,
                                           {{"G14", "#client_debt_in"},
                                            {"G17", "#payment_amount"},
                                            {"G22", "#quantity"},
                                            {"L22", "#service_id"},
                                            {"G25", "#client_debt_out"},
                                            {"G26", "#emitent_debt_out"}}),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace summarytest
