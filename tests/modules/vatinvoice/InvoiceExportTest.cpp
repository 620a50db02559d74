// The period's invoices exported for an outside accounting system: the summary and detail
// dBase tables of January 2009, byte for byte and as an independent reader reads them.

#include "DbfRead.h"
#include "VatinvoiceTest.h"

#include "InvoiceExport400.h"
#include "TfmExportInvoiceFor400.h"

#include "ModalReader.h"

#include "framework/TDlgBaseForm.h"

#include "widgets/TScrollDateTime.h"

#include <QPushButton>

#include "db/Package.h"
#include "db/Session.h"

#include <cstdlib>
#include <filesystem>

namespace {

using core::DateTime;

// Each test starts from the same three invoices and exports them through exportFrom() or the
// dialog. The golden files depend on these rows, so a change to the January ones changes the
// expected tables too.
class InvoiceExport : public vatinvoicetest::VatinvoiceTest {
protected:
    void SetUp() override {
        VatinvoiceTest::SetUp();
        // The invoices below belong to clients 960 and 961, which the export shows as "Вектор" and
        // "Горизонт".
        schema::seedVatInvoiceFixture(session_);
        // Two invoices of January 2009 (one of them prepaid, with a suffix) and one of
        // February; their lines: fuels of three grades, a service, money.
        session_.execute(
            "INSERT INTO SALEBOOK_ITEM (ID, FACTNUM, NUM_SUFFIX, ID_CLIENT, WHO, DATE_FACTURA, "
            "PERIOD_FROM, PERIOD_TO, IS_PREPAYMENT, S_4, CONTRACT_GUID) VALUES "
            "(990001, 17, NULL, 960, 1, :D1, :B, :D1, 0, 2450.00, 'VI-960-1'), "
            "(990002, 18, 'А', 961, 1, :D2, :B, :D2, 1, 1200.00, NULL), "
            "(990003, 19, NULL, 961, 1, :D3, :D3, :D3, 0, 100.00, NULL)",
            {{"B", DateTime::fromDate(2009, 1, 1)},
             {"D1", DateTime::fromDate(2009, 1, 31)},
             {"D2", DateTime::fromDate(2009, 1, 20)},
             {"D3", DateTime::fromDate(2009, 2, 2)}});
        // Each S_5B is a sixth of the invoice's S_4: 2450.00 / 6 = 408.33, 1200.00 / 6 = 200.00
        // and 100.00 / 6 = 16.67.
        session_.execute(
            "INSERT INTO SALEBOOK_ITEM_TEXT (ID_ITEM, SALEBOOK, S_5B) VALUES (990001, 1, 408.33), "
            "(990002, 1, 200.00), (990003, 1, 16.67)");
        // The lines add up to their invoice: 1000 + 600 + 250 + 600 = 2450.00 for the first one.
        session_.execute(
            "INSERT INTO SALEBOOK_LINE (ID, ID_ITEM, ID_SERVICE, AMOUNT, SUMPRICE) VALUES "
            "(990011, 990001, 2, 20.000, 1000.00), (990012, 990001, 5, 10.000, 600.00), "
            "(990013, 990001, 6, 5.000, 250.00), (990014, 990001, 10, 1.000, 600.00), "
            "(990015, 990002, 1, 1200.000, 1200.00), (990016, 990003, 3, 2.000, 100.00)");
        // The export reads through windowSession(), so the rows are committed before the sign-in.
        session_.commit();
        signInAs("OPERATOR");
        // The folder isn't made here: the test of an empty period relies on its being absent until
        // an export writes to it.
        folder_ = (server_ / "Reports" / "export").string();
    }
    vatinvoice::ExportResult exportFrom(DateTime begin, DateTime end) {
        db::Package reports(&windowSession(), nullptr, "reports",
                            std::string(schematest::kSchema) + ".PCPN_REPORTS_PACK");
        // The last date is fixed, so the bytes don't change with the day of the run and can be
        // compared with the golden files.
        return vatinvoice::exportInvoicesFor400(reports, folder_, begin, end,
                                                core::CalendarDate{2009, 2, 1});
    }
    std::string folder_;
};

TEST_F(InvoiceExport, AMonthsInvoicesGoToTheTablesOfTheBeginsMonth) {
    // From 5 January to 1 February: the tables of January 2009, the later invoice left out.
    const auto result = exportFrom(DateTime::fromDate(2009, 1, 5),
                                   DateTime::fromDateTime(2009, 2, 1, 23, 59, 59, 0));
    // Both lines are read by index below, so the test stops here if one is missing and shows the
    // export's own reason.
    ASSERT_EQ(result.lines.size(), 2u) << result.noData;
    const std::string summary = folder_ + "/itogi0109.dbf";
    const std::string detail = folder_ + "/add_itogi0109.dbf";
    EXPECT_EQ(result.lines[0], "Счета-фактуры за период сохранены в " + summary);
    EXPECT_EQ(result.lines[1], "Счета-фактуры с детализацией за период сохранены в " + detail);
    for (const std::string& file : {summary, detail}) {
        const std::string golden = (std::filesystem::path(TESS_TEST_SOURCE_DIR) / "golden" /
                                    std::filesystem::path(file).filename())
                                       .string();
        // With the variable set, the new file replaces the golden one before the comparison, which
        // then can't fail. Set it only to accept an intended change of the tables, and look at the
        // difference afterwards.
        if (std::getenv("TESS_REGENERATE_GOLDEN"))
            std::filesystem::copy_file(file, golden,
                                       std::filesystem::copy_options::overwrite_existing);
        // The bytes are compared inside EXPECT_TRUE, so a mismatch names the two files and doesn't
        // print their binary content; the reader's comparison below shows the rows.
        EXPECT_TRUE(dbftest::fileBytes(file) == dbftest::fileBytes(golden))
            << file << " differs from " << golden << " (TESS_REGENERATE_GOLDEN=1 rewrites it)";
        EXPECT_EQ(dbftest::dbfreadTable(file), dbftest::dbfreadTable(golden)) << file;
    }
    // The independent reader's view of the rows, by the date of the invoices.
    const std::string table = dbftest::dbfreadTable(summary);
    EXPECT_NE(table.find("\"18.0\""), std::string::npos) << table;
    // Both diesel grades in one column, the car wash among the services.
    const std::string grades = dbftest::dbfreadTable(detail);
    // Services 5 and 6 of invoice 17 share a column: 10 + 5 = 15 units and 600 + 250 = 850 in
    // money.
    EXPECT_NE(grades.find("\"15.0\", \"850.0\""), std::string::npos) << grades;
    // "Горизонт" has the later number but the earlier date, so it comes first.
    EXPECT_LT(table.find("Горизонт"), table.find("Вектор")) << table;
}

TEST_F(InvoiceExport, APeriodWithoutInvoicesWritesNothing) {
    const auto result = exportFrom(DateTime::fromDate(2009, 3, 1), DateTime::fromDate(2009, 3, 31));
    EXPECT_TRUE(result.lines.empty());
    EXPECT_EQ(result.noData, "За период с 01.03.2009 по 31.03.2009");
    // Not even the folder is made when there is nothing to write.
    EXPECT_FALSE(std::filesystem::exists(folder_));
}

// The second export must not keep rows of the first: the deleted invoice's client is gone, while
// "Вектор" shows that the table was written again and isn't empty.
TEST_F(InvoiceExport, AnExportOfTheSameMonthReplacesTheTables) {
    const DateTime begin = DateTime::fromDate(2009, 1, 1), end = DateTime::fromDate(2009, 1, 31);
    exportFrom(begin, end);
    session_.execute("DELETE FROM SALEBOOK_ITEM WHERE ID = 990002");
    session_.commit();
    exportFrom(begin, end);
    const std::string table = dbftest::dbfreadTable(folder_ + "/itogi0109.dbf");
    EXPECT_EQ(table.find("Горизонт"), std::string::npos) << table;
    EXPECT_NE(table.find("Вектор"), std::string::npos) << table;
}

TEST_F(InvoiceExport, TheDialogSavesTheTablesOfItsPeriodInTheReportsFolderAndListsThem) {
    framework::TMainBaseForm* w = open("Vatinvoice.so", "Счет-фактура");
    ASSERT_TRUE(w);
    std::vector<std::string> lists;
    whenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Экспорт данных");
        auto* period = dialog->findChild<widgets::TScrollDateTime*>("scrdtPeriod");
        period->setBeginDate(DateTime::fromDate(2009, 1, 5));
        period->setEndDate(DateTime::fromDateTime(2009, 1, 31, 23, 59, 59, 999));
        picture(dialog, "vatinvoice-export.png");
        {
            // The reader has to exist before the click, as the list of results opens and closes
            // while the click is still running. Its texts are copied out before it goes away at
            // the end of the block.
            ModalReader results;
            dialog->findChild<QPushButton*>("btnSave")->click();
            lists = results.texts;
        }
        // If saving left the dialog open, it is closed here; otherwise ShowExportInvoicesDialog
        // would not return.
        if (dialog->isVisible()) static_cast<framework::TDlgBaseForm*>(dialog)->OkBtn()->click();
    });
    vatinvoice::ShowExportInvoicesDialog(*w);
    ASSERT_EQ(lists.size(), 1u);
    // The dialog writes straight into Reports, not into the export folder under it that the other
    // tests use.
    const std::string folder = (server_ / "Reports").string() + "/";
    EXPECT_EQ(lists[0], "Счета-фактуры за период сохранены в " + folder +
                            "itogi0109.dbf\nСчета-фактуры с детализацией за период сохранены в " +
                            folder + "add_itogi0109.dbf");
    EXPECT_TRUE(std::filesystem::exists(folder + "add_itogi0109.dbf"));
}

}  // namespace
