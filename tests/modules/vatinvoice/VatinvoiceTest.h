#pragma once

// The base of the VAT invoice window's tests: the libraries the window binds and the documents'
// templates in place, and the first tab set for a run over March 2024.

#include "ModuleHarness.h"

#include "schema/seed/VatInvoiceFixture.h"

#include "framework/LibraryBinding.h"
#include "framework/TMainBaseForm.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TScrollDateTime.h"

#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>

#include <filesystem>
#include <initializer_list>

namespace vatinvoicetest {

class VatinvoiceTest : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        // The documents' workbook, built into the program folder's ReportTemplates.
        std::filesystem::create_directory_symlink(
            std::filesystem::path(TESS_BIN_DIR) / "ReportTemplates", server_ / "ReportTemplates");
    }
    // The runs' fixture (schema/seed/VatInvoiceFixture.md), the windows opened as OPERATOR.
    void seedRunFixture() {
        schema::seedVatInvoiceFixture(session_);
        if (session_.inTransaction()) session_.commit();
        signInAs("OPERATOR");
    }
    // The window on March 2024 (invoices dated 31.03.2024) in the mode asked for, the buyers
    // whose caption starts with one of `captions` ("[960]") marked alone.
    framework::TMainBaseForm* openMarked(bool create, std::initializer_list<const char*> captions) {
        framework::TMainBaseForm* w = open("Vatinvoice.so", "Счет-фактура");
        if (!w) return nullptr;
        w->findChild<widgets::TScrollDateTime*>("scrdtPeriod")
            ->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
        w->findChild<widgets::TScrollDateTime*>("scrdtPeriod")
            ->setEndDate(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        w->findChild<widgets::TDateTimeSelector*>("dtpFactDate")
            ->setDate(core::DateTime::fromDate(2024, 3, 31));
        w->findChild<QRadioButton*>(create ? "rbtnInvoiceCreate" : "rbtnInvoiceReview")->click();
        QTableView* grid = w->findChild<QStackedWidget*>("PageControl2")
                               ->currentWidget()
                               ->findChild<QTableView*>();
        // The server keeps the marks from one opening to the next.
        click(w, "acUnchkAllBtn");
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            for (const char* caption : captions)
                if (gridText(grid, row, "[Код] Наименование").startsWith(caption))
                    mark(grid, {row});
        return w;
    }
};

}  // namespace vatinvoicetest
