// The sales book tab driven as a person drives it, as a login holding only its menu item's
// rights: the years, the type boxes and their colours, the payment date, deletion keeping the
// neighbour current, and the sales-book report cell by cell.

#include "ModuleHarness.h"
#include "UserLocale.h"
#include "VatinvoiceTest.h"

#include "framework/LibraryBinding.h"
#include "framework/TDlgBaseForm.h"
#include "framework/TMainBaseForm.h"

#include "invoicekit/client/TfmToPay.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TScrollDateTime.h"

#include "db/Session.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <filesystem>

namespace {

// The 2024 book: beside the seed's invoice 1000 (item 2, goods, "Фирма 1", dated 31.01.2024),
// 1001 an advance-payment invoice, 1002 a service invoice and 1003 a goods invoice naming
// client 4 as its buyer (its requisites shown: "Фирма 4", 7700000004). The 2023 book holds the
// seed's invoice 999.
constexpr const char* kFixture[] = {
    "INSERT INTO SALEBOOK_ITEM (ID, FACTNUM, ID_CLIENT, WHO, DATE_FACTURA, IS_PREPAYMENT, S_4, "
    "PERIOD_FROM, PERIOD_TO) VALUES "
    "(11, 1001, 2, 1, '2024-02-29 00:00:00.000', 1, 600, '2024-02-01 00:00:00.000', "
    "'2024-02-29 00:00:00.000'), "
    "(12, 1002, 3, 1, '2024-03-31 00:00:00.000', 2, 120, '2024-03-01 00:00:00.000', "
    "'2024-03-31 00:00:00.000'), "
    "(13, 1003, 1, 1, '2024-04-30 00:00:00.000', 0, 240, '2024-04-01 00:00:00.000', "
    "'2024-04-30 00:00:00.000')",
    "INSERT INTO SALEBOOK_ITEM_TEXT (ID_ITEM, SALEBOOK, FACT_NUM_STR, BUYER_NAME, INN, KPP, S_5A, "
    "S_5B, BUYER_INVOICE_ATTRIBUTE_ID) VALUES "
    "(11, 2024, '1001', 'Фирма 2', '7700000002', '770001001', 500, 100, NULL), "
    "(12, 2024, '1002', 'Фирма 3', '7700000003', '770001001', 100, 20, NULL), "
    "(13, 2024, '1003', 'Фирма 1', '7700000001', '770001001', 200, 40, 4)",
};

class SaleBookTab : public vatinvoicetest::VatinvoiceTest {
protected:
    void SetUp() override {
        VatinvoiceTest::SetUp();
        for (const char* sql : kFixture) session_.execute(sql);
        if (session_.inTransaction()) session_.commit();
        signInAs("OPERATOR");
    }
    // The window on its sales book tab.
    framework::TMainBaseForm* openSaleBook() {
        framework::TMainBaseForm* w = open("Vatinvoice.so", "Счет-фактура");
        if (w) w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
        return w;
    }
    static QTableView* grid(QWidget* w) { return w->findChild<QTableView*>("grdInvoice"); }
    // The invoice captions the list shows, in its order.
    std::vector<std::string> captions(QWidget* w) const {
        std::vector<std::string> out;
        for (int row = 0; row < grid(w)->model()->rowCount(); ++row)
            out.push_back(gridText(grid(w), row, "Счет").toStdString());
        return out;
    }
    std::string current(QWidget* w) const {
        return gridText(grid(w), grid(w)->currentIndex().row(), "Счет").toStdString();
    }
    void choose(QWidget* w, int row) { grid(w)->setCurrentIndex(grid(w)->model()->index(row, 1)); }
};

TEST_F(SaleBookTab, AYearsInvoicesShowUnderTheTypeBoxesInTheirColours) {
    auto* w = openSaleBook();
    ASSERT_TRUE(w);
    auto* years = w->findChild<QComboBox*>("cbSaleBookYear");
    ASSERT_EQ(years->count(), 2);
    EXPECT_EQ(years->itemText(0), "2023");
    EXPECT_EQ(years->currentText(), "2024");  // no book of the server's year: the last one
    EXPECT_EQ(captions(w), (std::vector<std::string>{"31.01.2024 №1000", "29.02.2024 №1001",
                                                     "31.03.2024 №1002", "30.04.2024 №1003"}));
    // The invoice naming another buyer shows that buyer's requisites.
    EXPECT_EQ(gridText(grid(w), 3, "Покупатель"), "Фирма 4");
    EXPECT_EQ(gridText(grid(w), 3, "ИНН"), "7700000004");
    EXPECT_EQ(gridText(grid(w), 1, "Период"), "01.02.2024 0:00:00 - 29.02.2024 0:00:00");
    const QModelIndex advance = grid(w)->model()->index(1, 1);
    EXPECT_EQ(grid(w)->model()->data(advance, Qt::BackgroundRole).value<QColor>(),
              QColor(200, 255, 200));
    const QModelIndex service = grid(w)->model()->index(2, 1);
    EXPECT_EQ(grid(w)->model()->data(service, Qt::BackgroundRole).value<QColor>(),
              QColor(200, 200, 255));
    picture(w, "vatinvoice-salebook.png");

    // The type boxes in turn: what stays ticked decides the rows.
    const struct {
        std::array<bool, 3> ticked;
        std::vector<std::string> shown;
    } cases[] = {
        {{false, true, false}, {"29.02.2024 №1001"}},
        {{true, false, true}, {"31.01.2024 №1000", "31.03.2024 №1002", "30.04.2024 №1003"}},
        {{false, false, false}, {}},
    };
    for (const auto& c : cases) {
        for (int type = 0; type < 3; ++type) {
            auto* box = w->findChild<QCheckBox*>(QStringLiteral("chkFltrInvoiceType%1").arg(type));
            if (box->isChecked() != c.ticked[std::size_t(type)]) box->click();
        }
        EXPECT_EQ(captions(w), c.shown);
    }
    years->setCurrentIndex(0);
    w->findChild<QCheckBox*>("chkFltrInvoiceType0")->click();
    EXPECT_EQ(captions(w), (std::vector<std::string>{"29.12.2023 №999"}));
}

TEST_F(SaleBookTab, DeletingKeepsTheNeighbourCurrent) {
    auto* w = openSaleBook();
    ASSERT_TRUE(w);
    // The current invoice, unmarked: the previous one stays current.
    choose(w, 1);
    messages().answers.push_back(true);
    click(w, "acInvoiceDelete");
    ASSERT_FALSE(messages().questions.empty());
    EXPECT_EQ(messages().questions.back().text, "Удалить счет-фактуру 29.02.2024 №1001?");
    EXPECT_EQ(current(w), "31.01.2024 №1000");
    // The first one: the next one stays current.
    messages().answers.push_back(true);
    click(w, "acInvoiceDelete");
    EXPECT_EQ(captions(w), (std::vector<std::string>{"31.03.2024 №1002", "30.04.2024 №1003"}));
    EXPECT_EQ(current(w), "31.03.2024 №1002");
    // Marked ones go whatever is current; a "no" keeps them.
    mark(grid(w), {0, 1});
    messages().answers.push_back(false);
    click(w, "acInvoiceDelete");
    EXPECT_EQ(messages().questions.back().text, "Удалить отмеченные счета-фактуры (2)?");
    EXPECT_EQ(captions(w).size(), 2u);
    messages().answers.push_back(true);
    click(w, "acInvoiceDelete");
    EXPECT_TRUE(captions(w).empty());
    EXPECT_FALSE(w->findChild<QPushButton*>("acInvoiceDelete")->isEnabled());
    // Another desk sees the deletions: they were committed.
    EXPECT_EQ(
        session_.scalar("SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE ID IN (2, 11, 12, 13)").toInt64(),
        0);
}

TEST_F(SaleBookTab, WithoutTheDeleteRightNothingIsDeleted) {
    auto* w = open("Vatinvoice.so", "Счет-фактура", "11011");
    ASSERT_TRUE(w);
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    EXPECT_FALSE(w->findChild<QPushButton*>("acInvoiceDelete")->isEnabled());
    EXPECT_TRUE(w->findChild<QPushButton*>("actSetCashDate")->isEnabled());
}

TEST_F(SaleBookTab, ThePaymentDateIsStoredWithItsAction) {
    auto* w = openSaleBook();
    ASSERT_TRUE(w);
    choose(w, 2);
    whenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Счет-фактура 31.03.2024 №1002");
        dialog->findChild<widgets::TDateTimeSelector*>("dtpPayDate")
            ->setDate(core::DateTime::fromDate(2024, 4, 15));
        static_cast<invoicekit::TfmToPay*>(dialog)->OkBtn()->click();
    });
    click(w, "actSetCashDate");
    EXPECT_EQ(current(w), "31.03.2024 №1002");
    EXPECT_EQ(gridText(grid(w), 2, "Дата оплаты"), "15.04.2024");
    // Another desk sees it at once.
    EXPECT_EQ(session_.scalar("SELECT DATE_CASH FROM SALEBOOK_ITEM WHERE ID = 12").toDateTime(),
              core::DateTime::fromDate(2024, 4, 15));
}

TEST_F(SaleBookTab, TheReportListsTheShownInvoices) {
    const testsupport::UserLocale russian("ru_RU.UTF-8");
    auto* w = openSaleBook();
    ASSERT_TRUE(w);
    w->findChild<QCheckBox*>("chkFltrInvoiceType1")->click();  // the advance invoice left out
    click(w, "actSaleBook");
    const std::string book = shownReport();
    const struct {
        const char* address;
        const char* text;
    } cells[] = {
        {"A1", "Книга продаж"},
        {"C3", "ООО \"Тессарон\""},
        {"A14", "31.01.2024 №1000"},
        {"D14", "Фирма 1"},
        {"A15", "31.03.2024 №1002"},
        {"A16", "30.04.2024 №1003"},
        {"D16", "ООО \"Фирма 4\""},  // the name for reports of the attribute
        {"A17", "Всего"},
        // Without the period filter the book covers its year.
        {"C5", "01.01.2024"},
        {"E5", "31.12.2024"},
    };
    for (const auto& c : cells) EXPECT_EQ(cell(book, "SaleBook", c.address), c.text) << c.address;
}

TEST_F(SaleBookTab, ThePeriodFilterNarrowsTheListAndTheClearButtonDropsIt) {
    const testsupport::UserLocale russian("ru_RU.UTF-8");
    auto* w = openSaleBook();
    ASSERT_TRUE(w);
    // First use: the server's previous month is proposed, its box unticked; OK filters nothing.
    whenModal([](QWidget* dialog) {
        EXPECT_FALSE(dialog->findChild<QCheckBox*>("chkPeriodUse")->isChecked());
        auto* period = dialog->findChild<widgets::TScrollDateTime*>("scrdtPeriod");
        EXPECT_EQ(period->BeginDate().date().day, 1);
        EXPECT_LT(period->BeginDate().serial(), core::DateTime::now().serial());
        EXPECT_GT(period->EndDate().serial() + 31, core::DateTime::now().serial());
        static_cast<framework::TDlgBaseForm*>(dialog)->OkBtn()->click();
    });
    click(w, "actFilterClientAndDate");
    EXPECT_EQ(captions(w).size(), 4u);
    EXPECT_EQ(w->findChild<QLabel*>("lblPeriodFilter")->text(), "Период: не установлен");
    // A period takes the invoices whose own period lies within it.
    whenModal([](QWidget* dialog) {
        dialog->findChild<QCheckBox*>("chkPeriodUse")->click();
        auto* period = dialog->findChild<widgets::TScrollDateTime*>("scrdtPeriod");
        period->setBeginDate(core::DateTime::fromDate(2024, 2, 1));
        period->setEndDate(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        picture(dialog, "vatinvoice-filter.png");
        static_cast<framework::TDlgBaseForm*>(dialog)->OkBtn()->click();
    });
    click(w, "actFilterClientAndDate");
    EXPECT_EQ(captions(w), (std::vector<std::string>{"29.02.2024 №1001", "31.03.2024 №1002"}));
    EXPECT_EQ(w->findChild<QLabel*>("lblPeriodFilter")->text(),
              "Период: с 01.02.2024 по 31.03.2024");
    // The sales book covers the filter's period and lists the invoices shown.
    click(w, "actSaleBook");
    const std::string book = shownReport();
    EXPECT_EQ(cell(book, "SaleBook", "C5"), "01.02.2024");
    EXPECT_EQ(cell(book, "SaleBook", "E5"), "31.03.2024");
    EXPECT_EQ(cell(book, "SaleBook", "A14"), "29.02.2024 №1001");
    EXPECT_EQ(cell(book, "SaleBook", "A15"), "31.03.2024 №1002");
    // The kept period comes back ticked; the clear button drops it.
    whenModal([](QWidget* dialog) {
        EXPECT_TRUE(dialog->findChild<QCheckBox*>("chkPeriodUse")->isChecked());
        dialog->findChild<QPushButton*>("btnClear")->click();
    });
    click(w, "actFilterClientAndDate");
    EXPECT_EQ(captions(w).size(), 4u);
    // Cancel changes nothing.
    whenModal([](QWidget* dialog) {
        dialog->findChild<QCheckBox*>("chkPeriodUse")->click();
        static_cast<framework::TDlgBaseForm*>(dialog)->CancelBtn()->click();
    });
    click(w, "actFilterClientAndDate");
    EXPECT_EQ(captions(w).size(), 4u);
}

}  // namespace
