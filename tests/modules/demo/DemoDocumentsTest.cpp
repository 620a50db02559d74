// The demonstration module's page of the document library, opened as the launcher opens it on
// the seeded stand-in database: every document built from the marked client's transactions and
// shown.
#include "ModuleHarness.h"

#include "framework/LibraryBinding.h"
#include "framework/ListWindow.h"

#include "widgets/TScrollDateTime.h"

#include "host/RecordingDesktopService.h"

#include "invoicekit/client/InvoicekitInt.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/DateTime.h"

#include <QComboBox>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class DemoDocuments : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // The documents find their workbook below the program folder.
        fs::create_directory_symlink(fs::path(TESS_BIN_DIR) / "ReportTemplates",
                                     server_ / "ReportTemplates");
        invoicekit::Invoicekit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
    }
};

// Every text of the workbook's visible sheets, for a look for one.
std::string texts(const std::string& workbook) {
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
        const std::string shown = shownReport();
        ASSERT_TRUE(fs::exists(shown));
        EXPECT_NE(texts(shown).find(client), std::string::npos) << "the client is not named";
        desktop().clear();
    }
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

}  // namespace
