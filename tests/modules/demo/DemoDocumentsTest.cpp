// The demonstration module's page of the document library, opened as the launcher opens it on
// the seeded stand-in database: every document built from the marked client's transactions and
// shown.
#include "ModuleHarness.h"

#include "framework/LibraryBinding.h"
#include "framework/ListWindow.h"

#include "widgets/TScrollDateTime.h"

#include "host/RecordingDesktopService.h"

#include "UserLocale.h"

#include "invoicekit/client/InvoicekitInt.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/DateTime.h"

#include <QComboBox>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

class DemoDocuments : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        // The documents find their workbook below the program folder.
        fs::create_directory_symlink(fs::path(TESS_BIN_DIR) / "ReportTemplates",
                                     server_ / "ReportTemplates");
        invoicekit::Invoicekit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        // The operators write VAT invoices: the invoices the window builds take numbers of the
        // invoice counter, which a database server gives only to the invoices' writers.
        giveOperator(schematest::kVatInvoicesService, "1100000");
    }
};

// Every text of the workbook's visible sheets, for a look for one.
std::string workbookTexts(const std::string& workbook) {
    const auto book = sheet::Workbook::open(workbook);
    std::string all;
    for (int s = 0; s < book.sheetCount(); ++s) {
        const auto& sheet = book.sheet(s);
        if (sheet.isHidden()) continue;
        for (int r = 1; r <= sheet.lastRow(); ++r)
            for (int c = 1; c <= 60; ++c) all += sheet.displayText(r, c) + "\n";
    }
    return all;
}

TEST_F(DemoDocuments, EveryDocumentIsBuiltFromTheMarkedClientsAndShown) {
    signInAs("OPERATOR");
    framework::ListWindow* window = openList("Demo.so", "Демонстрация: документы");
    ASSERT_TRUE(window);
    auto* documents = window->findChild<QComboBox*>("DocumentBox");
    auto* period = window->findChild<widgets::TScrollDateTime*>("PeriodSelector");
    ASSERT_TRUE(documents && period);
    ASSERT_EQ(documents->count(), 14);
    EXPECT_EQ(documents->itemText(0), "Счет-фактура");
    QTableView* grid = window->grid();

    // Nothing marked: the user is told so and nothing is shown.
    click(window, "BuildBtn");
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_TRUE(desktop().calls().empty());
    messages().messages.clear();

    // The first clients by name, among them one buying the services sold on commission.
    const std::string client = gridText(grid, 0, "Наименование").toStdString();
    mark(grid, {0, 1, 2, 3, 4, 5});
    // The seeded transactions lie in the first quarter of 2024.
    period->setBeginDate(core::DateTime::fromDate(2024, 1, 1));
    period->setEndDate(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
    picture(window, "demo-documents.png");
    for (int d = 0; d < documents->count(); ++d) {
        SCOPED_TRACE(documents->itemText(d).toStdString());
        documents->setCurrentIndex(d);
        click(window, "BuildBtn");
        ASSERT_FALSE(desktop().calls().empty()) << "nothing was shown";
        // An invoice comes per client: the client is named in one of the workbooks shown.
        std::string shown;
        for (const auto& call : desktop().calls()) {
            ASSERT_TRUE(fs::exists(call.path));
            shown += workbookTexts(call.path);
        }
        // The register names its seller, the installation's firm; the others their clients.
        const std::string named = d == 8 ? "ООО \"Тессарон\"" : client;
        EXPECT_NE(shown.find(named), std::string::npos) << named << " is not named";
        desktop().clear();
    }
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

// On a desk whose locale is not Russian the invoice still reads in Russian; the seller is the
// installation's firm, and each marked client's invoice takes its own number from the invoice
// counter the invoice module numbers by.
TEST_F(DemoDocuments, EachClientsInvoiceHasItsNumberTheRussianDateAndTheOwnFirmAsSeller) {
    testsupport::UserLocale english("C.UTF-8");
    signInAs("OPERATOR");
    framework::ListWindow* window = openList("Demo.so", "Демонстрация: документы");
    ASSERT_TRUE(window);
    auto* period = window->findChild<widgets::TScrollDateTime*>("PeriodSelector");
    mark(window->grid(), {0, 1, 2});
    period->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
    period->setEndDate(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
    click(window, "BuildBtn");  // the first document: the VAT invoice
    ASSERT_EQ(desktop().calls().size(), 3u);
    std::set<std::string> titles;
    for (const auto& call : desktop().calls()) {
        const std::string all = workbookTexts(call.path);
        const auto at = all.find("СЧЕТ-ФАКТУРА № ");
        ASSERT_NE(at, std::string::npos);
        const std::string title = all.substr(at, all.find('\n', at) - at);
        EXPECT_NE(title.find(" от 31 марта 2024г."), std::string::npos) << title;
        titles.insert(title);
        EXPECT_NE(all.find("ООО \"Тессарон\""), std::string::npos) << "the seller is not the firm";
        EXPECT_NE(all.find("7701000001/770101001"), std::string::npos) << "the firm's INN/KPP";
    }
    EXPECT_EQ(titles.size(), 3u) << "the invoices share a number";
}

}  // namespace
