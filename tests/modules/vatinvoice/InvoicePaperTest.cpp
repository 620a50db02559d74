// The saved VAT invoice as the tax office reads it, on a desktop whose own formats are American:
// the contract's date in the Russian form, the currency by its name and code, and the whole form
// across one landscape A4 page, the totals beside the names (schema/seed/VatInvoiceFixture.md,
// firm 961 under its contract Г-1 of 01.02.2024).

#include "LibreOffice.h"
#include "ModalReader.h"
#include "ModuleHarness.h"
#include "UserLocale.h"
#include "VatinvoiceTest.h"

#include "settings/LocalSettings.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <filesystem>
#include <sstream>

namespace {

class InvoicePaper : public vatinvoicetest::VatinvoiceTest {
protected:
    void SetUp() override {
        VatinvoiceTest::SetUp();
        if (HasFatalFailure()) return;
        seedRunFixture();
    }
};

TEST_F(InvoicePaper, TheInvoiceReadsAsARussianOneOnLandscapeA4) {
    const testsupport::UserLocale american("en_US.UTF-8");
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    local.SetPrintDogovorNumber(true);
    local.SetPrintContractType(true);
    auto* w = openMarked(true, {"[961]"});
    ASSERT_TRUE(w);
    messages().answers.push_back(true);
    ModalReader results;
    click(w, "FactBtn");
    std::vector<std::string> saved;
    for (const std::string& text : results.texts) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.ends_with(".xlsx")) saved.push_back(line);
    }
    ASSERT_EQ(saved.size(), 1u) << (results.texts.empty() ? "" : results.texts.front());
    const std::string& book = saved.front();
    EXPECT_EQ(cell(book, "Factura", "A18"), "Договор № Г-1 от 01.02.2024");
    EXPECT_EQ(cell(book, "Factura", "A17"), "Валюта: наименование, код Российский рубль, 643");
    {
        const sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::PageSetup& page = workbook.sheet(0).pageSetup();
        EXPECT_EQ(page.orientation, sheet::Orientation::Landscape);
        EXPECT_EQ(page.paperSize, 9) << "A4";
        EXPECT_TRUE(page.fitToPage);
        EXPECT_EQ(page.fitToWidth, 1);
    }
    // Printed from a copy of its own, so that the conversion's files stay out of the documents'
    // folder.
    const std::filesystem::path copy = std::filesystem::path(TESS_TEST_SCRATCH_DIR) / "printed";
    std::filesystem::create_directories(copy);
    std::filesystem::copy_file(book, copy / "invoice.xlsx",
                               std::filesystem::copy_options::overwrite_existing);
    const std::vector<std::string> pages = lotest::printedPages(copy.string(), "invoice.xlsx");
    ASSERT_EQ(pages.size(), 1u);
    for (const char* seen : {"СЧЕТ-ФАКТУРА", "Покупатель", "Договор № Г-1 от 01.02.2024",
                             "Налоговая", "Страна", "Всего к оплате", "Главный бухгалтер"})
        EXPECT_NE(pages[0].find(seen), std::string::npos) << seen << " on page 1:\n" << pages[0];
}

}  // namespace
