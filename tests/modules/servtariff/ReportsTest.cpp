// The reports and the write-off runs of both windows with their invoices, run from the report page
// as a person runs them, as OPERATOR, on the module's fixture (schema/seed/ServtariffFixture.md),
// on both servers; the workbooks read cell by cell.
#include "ModalReader.h"
#include "ModuleHarness.h"
#include "ShownWindows.h"
#include "WindowProbes.h"

#include "schema/seed/ServtariffFixture.h"

#include "invoicekit/client/CheckedDocuments.h"
#include "invoicekit/client/InvoicekitInt.h"

#include "framework/LibraryBinding.h"
#include "framework/PickerlibInt.h"
#include "framework/ReportWindow.h"

#include "data/MemTable.h"
#include "db/Package.h"

#include "core/DateTime.h"
#include "settings/LocalSettings.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

#include <array>
#include <functional>

namespace {

constexpr const char* kTariffs = "824B91B5-0B44-4663-A17F-43ECCAA3FBCE";
constexpr const char* kClients = "32341421-1D79-4D1C-A644-8EDB7F3B80EE";

class ServtariffReports : public moduletest::ModuleTest {
protected:
    ServtariffReports() { startFrom("servtariff", &schema::seedServtariffFixture); }
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        invoicekit::Invoicekit().setFolder(TESS_BIN_DIR);
        signInAs("OPERATOR");
    }
    framework::ReportWindow* openWindow(const char* service, const std::string& mode = {}) {
        framework::ReportWindow* w = openReports("Servtariff.so", service, mode);
        EXPECT_NE(w, nullptr);
        return w;
    }
    static void setMonths(framework::ReportWindow* w, int from, int to) {
        w->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, from, 1));
        w->ScrollDateTime()->setEndDate(core::DateTime::fromDate(2024, to, 1));
    }
    static void tick(QWidget* w, const char* box) {
        auto* b = w->findChild<QCheckBox*>(box);
        ASSERT_TRUE(b) << box;
        b->setChecked(true);
    }
    std::int64_t count(const std::string& sql) { return session_.scalar(sql).toInt64(); }
    // Runs the report alone from the report page and returns what the list of reports not made
    // says (empty when it was made).
    static std::string failedRun(framework::ReportWindow* w, const std::string& report) {
        for (int i = 0; i < w->ReportCount(); ++i)
            w->SetReportChecked(i, w->RepItemBox()->item(i)->text().toStdString() == report);
        w->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
        ModalReader failures;
        QTest::mouseClick(w->RepBtn(), Qt::LeftButton);
        std::string listed;
        for (const std::string& text : failures.texts) listed += text;
        return listed;
    }
    // Marks the client of that caption in the clients window's list.
    void markClient(framework::ReportWindow* w, const char* caption) {
        QTableView* g = w->grid();
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (gridText(g, r, "[№] Название") == QString::fromUtf8(caption)) return mark(g, {r});
        ADD_FAILURE() << "no client " << caption;
    }
    // The cells of a sheet's rows from..to, columns A..last, "|"-joined per row.
    std::vector<std::string> rows(const std::string& book, const char* sheet, int from, int to,
                                  char last) {
        std::vector<std::string> out;
        for (int r = from; r <= to; ++r) {
            std::string line;
            for (char c = 'A'; c <= last; ++c)
                line += (c == 'A' ? "" : "|") +
                        cell(book, sheet, std::string(1, c) + std::to_string(r));
            out.push_back(line);
        }
        return out;
    }
    // The tariffs window with tariff 801 marked, February and March, carrying out and issuing
    // invoices "AB-<n>-Z" dated 2024-04-01; the next number as the window shows it.
    framework::ReportWindow* prepared(int& next) {
        framework::ReportWindow* w = openWindow(kTariffs);
        if (!w) return nullptr;
        mark(w->grid(), {0});
        w->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 2, 1));
        w->ScrollDateTime()->setEndDate(core::DateTime::fromDate(2024, 3, 1));
        for (const char* box : {"cbCarryOut", "cbIssueInvoices", "cbUsePrefix", "cbUseSuffix"})
            w->findChild<QCheckBox*>(box)->setChecked(true);
        w->findChild<QLineEdit*>("edPrefix")->setText("AB");
        w->findChild<QLineEdit*>("edSuffix")->setText("Z");
        w->findChild<QDateEdit*>("dtpInvoiceDate")->setDate(QDate(2024, 4, 1));
        next = w->findChild<QLineEdit*>("edNextNumber")->text().toInt();
        EXPECT_GT(next, 0);
        return w;
    }
    int shownNext(framework::ReportWindow* w) {
        return w->findChild<QLineEdit*>("edNextNumber")->text().toInt();
    }
};

using Lines = std::vector<std::string>;

// "Состояние тарифа" and "Закрепленные клиенты" of the marked tariffs 801 and 803: a group per
// tariff with rows (803 has none, so no group), the activity " +" / "-" and the period.
TEST_F(ServtariffReports, TheTariffsServicesAndClients) {
    framework::ReportWindow* w = openWindow(kTariffs);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->Panel5()->isHidden()) << "no period for the reading reports";
    mark(w->grid(), {0, 2});
    const std::string info = runFromReportPage(w, "Состояние тарифа");
    EXPECT_EQ(cell(info, "TariffInfo", "A1"), "Состояние тарифа");
    EXPECT_EQ(rows(info, "TariffInfo", 6, 10, 'F'),
              (Lines{"801|Базовый|1 800.00|||", "|||701|Мониторинг|1 200.00",
                     "|||702|Поддержка|600.00", "||||Итого по тарифу|1 800.00", "|||||"}));
    const std::string clients = runFromReportPage(w, "Закрепленные клиенты");
    EXPECT_EQ(
        rows(clients, "ClientOfTariff", 6, 11, 'G'),
        (Lines{"801|Базовый|1 800.00||||", "|||1|Фирма 1| +|01.01.2024 - 31.12.2024",
               "|||2|Фирма 2| +|01.01.2024 - 29.02.2024", "|||3|Фирма 3|-|01.01.2024 - 31.12.2024",
               "|||1|Частное лицо 1| +|01.01.2024 - 31.12.2024", "||||Клиентов|4|"}));
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

// Without the box the run only reports what was written off; with it February and March are
// written off month by month, the months' rows of a client together, the stored invoice's
// number shown, this run's rows marked, and each month committed.
TEST_F(ServtariffReports, AWriteOffRunOfTheMarkedTariffs) {
    framework::ReportWindow* w = openWindow(kTariffs);
    ASSERT_TRUE(w);
    mark(w->grid(), {0});
    setMonths(w, 2, 3);
    std::string book = runFromReportPage(w, "Списания за СО");
    EXPECT_EQ(
        rows(book, "TariffComp", 6, 10, 'J'),
        (Lines{"801|Базовый||||||||", "||1|Фирма 1||||||",
               "||||701|Мониторинг|1 200.00|01.02.2024 - 29.02.2024||AB-19-Z",
               "||||702|Поддержка|600.00|01.02.2024 - 29.02.2024||", "|||||Итого|1 800.00|||"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_COMP"), 8) << "nothing written off";

    tick(w, "cbCarryOut");
    {
        ShownWindows shown([](QWidget* list) { picture(list, "servtariff-client-amounts.png"); });
        book = runFromReportPage(w, "Списания за СО");
        // The clients of the run with what was written off for each over both months.
        ASSERT_EQ(shown.windows.size(), 1u);
        EXPECT_EQ(shown.windows[0].title, "Проведенные списания");
        EXPECT_EQ(shown.windows[0].lines,
                  (Lines{"[2] Фирма 2|1\u00a0800,00", "[1] Частное лицо 1|2\u00a0400,00",
                         "[1] Фирма 1|1\u00a0800,00"}));
    }
    EXPECT_EQ(
        rows(book, "TariffComp", 11, 24, 'I'),
        (Lines{"||2|Фирма 2|||||", "||||701|Мониторинг|1 200.00|01.02.2024 - 29.02.2024|Проведено",
               "||||702|Поддержка|600.00|01.02.2024 - 29.02.2024|Проведено",
               "|||||Итого|1 800.00||", "||1|Частное лицо 1|||||",
               "||||701|Мониторинг|1 200.00|01.02.2024 - 29.02.2024|Проведено",
               "|||||Итого|1 200.00||", "||1|Фирма 1|||||",
               "||||701|Мониторинг|1 200.00|01.03.2024 - 31.03.2024|Проведено",
               "||||702|Поддержка|600.00|01.03.2024 - 31.03.2024|Проведено",
               "|||||Итого|1 800.00||", "||1|Частное лицо 1|||||",
               "||||701|Мониторинг|1 200.00|01.03.2024 - 31.03.2024|Проведено",
               "|||||Итого|1 200.00||"}));
    EXPECT_EQ(rows(book, "TariffComp", 25, 25, 'G'), (Lines{"|||||Всего|7 800.00"}))
        << "the tariff's total";
    // What another session sees: committed. March refused firm 2 (its period) and firm 3.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_COMP WHERE BEGIN_DATE >= '2024-02-01' AND "
                    "CANCELLED = 0"),
              2 + 2 + 1 + 2 + 1);
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

// A failure in the second month undoes that month whole and ends the run; the first month
// stays written off and the failure is shown.
TEST_F(ServtariffReports, AFailureInAMiddleMonthLeavesTheEarlierMonthsWhole) {
    refuse("ZSMC_COMP_ERROR", "INSERT");
    framework::ReportWindow* w = openWindow(kClients);
    ASSERT_TRUE(w);
    // Firm 2 is a buyer: that firm type ticked.
    QTest::mouseClick(w->findChild<QCheckBox*>("cbClientType2"), Qt::LeftButton);
    setMonths(w, 2, 4);
    tick(w, "cbCarryOut");
    markClient(w, "[2] Фирма 2");
    EXPECT_NE(failedRun(w, "Списания за СО").find("Списания за СО"), std::string::npos)
        << "listed as not made";
    ASSERT_FALSE(messages().messages.empty());
    EXPECT_NE(messages().messages.front().text.find("refused by the test"), std::string::npos)
        << messages().messages.front().text;
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_COMP WHERE ID_CLIENT = 2 AND BEGIN_DATE >= "
                    "'2024-02-01'"),
              2)
        << "February stays";
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_COMP_ERROR"), 2) << "the fixture's only";
}

// From the clients window: the refused write-offs with their causes, then firm 1's January
// cancelled twice over, once keeping its invoices and once deleting them.
TEST_F(ServtariffReports, TheClientsWindowReportsRefusalsAndCancelsByTheDeleteMode) {
    framework::ReportWindow* w = openWindow(kClients);
    ASSERT_TRUE(w);
    for (const char* box : {"cbClientType1", "cbClientType2"})
        QTest::mouseClick(w->findChild<QCheckBox*>(box), Qt::LeftButton);
    EXPECT_EQ(w->grid()->model()->rowCount(), 5) << "firms 1-4 and person 1";
    markClient(w, "[3] Фирма 3");
    setMonths(w, 1, 1);
    const std::string refused = runFromReportPage(w, "Непроведенные списания за СО");
    EXPECT_EQ(rows(refused, "ErrorComp", 7, 9, 'G'),
              (Lines{"3|Фирма 3|||||",
                     "||801|Базовый|01.01.2024 - 31.01.2024|Клиент не активен|01.02.2024",
                     "||801|Базовый|01.01.2024 - 31.01.2024|Причина не определена|01.02.2024"}));
    picture(w, "servtariff-clients.png");
    // Firm 1's January: invoice 9701 (paid). "Нет" keeps it, "Все" deletes it.
    mark(w->grid(), {2});
    markClient(w, "[1] Фирма 1");
    tick(w, "cbCancelOut");
    auto* mode = w->findChild<QWidget*>("rgDeleteInvoices");
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->isEnabled());
    mode->findChild<QRadioButton*>("RadioItem2")->click();
    ShownWindows shown;
    std::string book = runFromReportPage(w, "Отмененные списания за СО");
    // Each marked client once, with what its months' cancellations came to (firm 3 had none).
    ASSERT_EQ(shown.windows.size(), 1u);
    EXPECT_EQ(shown.windows[0].title, "Проведенные пополнения");
    EXPECT_EQ(shown.windows[0].lines,
              (Lines{"[1] Фирма 1|1\u00a0800,00", "[2] Фирма 2|1\u00a0800,00"}));
    EXPECT_EQ(rows(book, "ClientDisComp", 6, 10, 'I'),
              (Lines{"1|Фирма 1|||||||", "||801|Базовый|||||",
                     "||||701|Мониторинг|1 200.00|01.01.2024 - 31.01.2024|Проведено",
                     "||||702|Поддержка|600.00|01.01.2024 - 31.01.2024|Проведено",
                     "|||||Итого|1 800.00||"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE ID = 9701"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_COMP WHERE ID IN (851, 852) AND CANCELLED = 1"), 2);
    // Written off again and cancelled deleting every invoice: the paid one goes too.
    session_.execute("UPDATE ZSMC_COMP SET CANCELLED = 0 WHERE ID IN (851, 852)");
    session_.commit();
    mode->findChild<QRadioButton*>("RadioItem0")->click();
    runFromReportPage(w, "Отмененные списания за СО");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE ID = 9701"), 0);
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

// Without the clients service's right 1 nothing is carried out or cancelled; without right 2
// cancellations delete no invoice.
TEST_F(ServtariffReports, TheClientsWindowsRightsGateTheRunsAndTheInvoices) {
    const struct {
        const char* mode;
        bool act, choose;
        int deleteMode;
        bool issue;
    } cases[] = {{"101", false, false, 1, true},
                 {"110", true, false, 2, false},
                 {"111", true, true, 1, true}};
    for (const auto& c : cases) {
        framework::ReportWindow* w = openWindow(kClients, c.mode);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->findChild<QCheckBox*>("cbCarryOut")->isEnabled(), c.act) << c.mode;
        EXPECT_EQ(w->findChild<QCheckBox*>("cbCancelOut")->isEnabled(), c.act) << c.mode;
        if (c.act) tick(w, "cbCancelOut");
        auto* mode = w->findChild<QWidget*>("rgDeleteInvoices");
        EXPECT_EQ(mode->isEnabled(), c.choose) << c.mode;
        EXPECT_EQ(w->findChild<QCheckBox*>("cbIssueInvoices")->isEnabled(), c.issue) << c.mode;
        EXPECT_TRUE(
            mode->findChild<QRadioButton*>(QString("RadioItem%1").arg(c.deleteMode))->isChecked())
            << c.mode;
        close(w);
    }
}

// Both windows keep the invoice number's prefix and suffix choices from one opening to the
// next, choose their period as months, and the clients window shows each client's contract.
TEST_F(ServtariffReports, BothWindowsKeepThePrefixAndSuffixAndChooseMonths) {
    for (const char* service : {kTariffs, kClients}) {
        framework::ReportWindow* w = openWindow(service);
        ASSERT_TRUE(w);
        auto* begin = w->ScrollDateTime()->SelectorBegin();
        w->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
        EXPECT_EQ(begin->displayFormat(), "MMMM yyyy") << service;
        EXPECT_TRUE(begin->text().endsWith(" 2024") && !begin->text().contains('.'))
            << begin->text().toStdString();
        EXPECT_FALSE(w->findChild<QCheckBox*>("cbUsePrefix")->isChecked()) << "nothing kept yet";
        for (const char* box : {"cbIssueInvoices", "cbUsePrefix", "cbUseSuffix"})
            QTest::mouseClick(w->findChild<QCheckBox*>(box), Qt::LeftButton);
        QTest::keyClicks(w->findChild<QLineEdit*>("edPrefix"), "AB");
        QTest::keyClicks(w->findChild<QLineEdit*>("edSuffix"), "Z");
        QTest::mouseClick(w->findChild<QCheckBox*>("cbUseSuffix"), Qt::LeftButton);
        close(w);

        w = openWindow(service);
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->findChild<QCheckBox*>("cbUsePrefix")->isChecked()) << service;
        EXPECT_EQ(w->findChild<QLineEdit*>("edPrefix")->text(), "AB") << service;
        EXPECT_FALSE(w->findChild<QCheckBox*>("cbUseSuffix")->isChecked()) << service;
        EXPECT_EQ(w->findChild<QLineEdit*>("edSuffix")->text(), "Z") << service;
        if (std::string(service) == kClients) {
            QAbstractItemModel* m = w->grid()->model();
            QStringList titles;
            for (int c = 0; c < m->columnCount(); ++c)
                titles << m->headerData(c, Qt::Horizontal).toString();
            EXPECT_TRUE(titles.contains("Договор")) << titles.join('|').toStdString();
        }
        close(w);
    }
}

std::string n(int number) {
    return std::to_string(number);
}

// February gives firm 1 (its uninvoiced Поддержка after the invoiced Мониторинг), firm 2 and
// person 1 an invoice each, March firm 1 and person 1: five numbers in a row, the predicted
// numbers in the report, each write-off attached, each invoice stored with its lines and
// parameters, the results listed and the next number shown after the run.
TEST_F(ServtariffReports, InvoicesOneInvoicePerClientTariffAndMonth) {
    int next = 0;
    framework::ReportWindow* w = prepared(next);
    ASSERT_TRUE(w);
    // The write-off page with its invoice box, for the documentation.
    for (QTabWidget* tabs : w->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(w->RepItemBox())) tabs->setCurrentIndex(i);
    for (int i = 0; i < w->ReportCount(); ++i)
        if (w->RepItemBox()->item(i)->text() == "Списания за СО") w->RepItemBox()->setCurrentRow(i);
    picture(w, "servtariff-write-off-invoices.png");
    ModalReader results;
    const std::string book = runFromReportPage(w, "Списания за СО");
    EXPECT_EQ(cell(book, "TariffComp", "J8"), "AB-19-Z") << "stored";
    EXPECT_EQ(cell(book, "TariffComp", "J9"), "AB-" + n(next) + "-Z") << "predicted";
    EXPECT_EQ(cell(book, "TariffComp", "J12"), "AB-" + n(next + 1) + "-Z");
    const db::RowSet items = session_.fetch(
        "SELECT I.FACTNUM, I.ID_CLIENT, I.WHO, I.NUM_PREFIX, I.NUM_SUFFIX, I.IS_PREPAYMENT, "
        "I.S_4, (SELECT COUNT(*) FROM ZSMC_COMP K WHERE K.ID_INVOICE = I.ID) AS LINES, "
        "(SELECT COUNT(*) FROM DOC_BLOB B WHERE B.OWNER_ID = I.ID) AS STORED "
        "FROM SALEBOOK_ITEM I WHERE I.IS_PREPAYMENT = 2 AND I.ID NOT IN (9701, 9702, 9703) ORDER "
        "BY I.FACTNUM");
    const struct {
        int client, who;
        double sum;
        int lines;
    } expected[] = {
        {1, 1, 600, 1}, {2, 1, 1800, 2}, {1, 0, 1200, 1}, {1, 1, 1800, 2}, {1, 0, 1200, 1}};
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items.value(i, "FACTNUM").toInt64(), next + std::int64_t(i));
        EXPECT_EQ(items.value(i, "ID_CLIENT").toInt64(), expected[i].client);
        EXPECT_EQ(items.value(i, "WHO").toInt64(), expected[i].who);
        EXPECT_EQ(items.value(i, "NUM_PREFIX").toString(), "AB");
        EXPECT_EQ(items.value(i, "NUM_SUFFIX").toString(), "Z");
        EXPECT_EQ(items.value(i, "IS_PREPAYMENT").toInt64(), 2);
        EXPECT_DOUBLE_EQ(items.value(i, "S_4").toDouble(), expected[i].sum);
        EXPECT_EQ(items.value(i, "LINES").toInt64(), expected[i].lines);
        EXPECT_EQ(items.value(i, "STORED").toInt64(), 1);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_COMP WHERE CANCELLED = 0 AND ID_INVOICE IS NULL"), 0)
        << "every write-off of the run billed";

    // The stored document of firm 2's February: its parameters and lines as the run gave them.
    const core::Variant stored = session_.scalar(
        "SELECT B.CONTENT FROM DOC_BLOB B JOIN SALEBOOK_ITEM I ON I.ID = B.OWNER_ID "
        "WHERE I.FACTNUM = :N AND I.IS_PREPAYMENT = 2 AND I.ID NOT IN (9701, 9702, 9703)",
        {{"N", std::int64_t(next + 1)}});
    invoicekit::DocumentRef<IFactura> doc;
    ASSERT_TRUE(invoicekit::GetFacturaInterface(doc));
    doc->LoadFromStream(stored.bytes());
    const sFactParams p = doc->GetFactParams();
    EXPECT_EQ(p.FactNum, "AB-" + n(next + 1) + "-Z");
    EXPECT_EQ(p.FactDate, core::DateTime::fromDate(2024, 4, 1));
    EXPECT_EQ(p.SrvOrGoods, -1);
    EXPECT_TRUE(p.HideGoodsSellerResolver);
    EXPECT_EQ(p.ManagerByProxyDate, core::DateTime(29221.0)) << "no date set";
    data::MemTable* lines = doc->GetTrnDS();
    ASSERT_EQ(lines->recordCount(), 2);
    lines->first();
    double vat = 0, net = 0;
    for (; !lines->eof(); lines->next()) {
        vat += lines->field(10).asFloat();
        net += lines->field(9).asFloat();
    }
    EXPECT_DOUBLE_EQ(vat, 300.0);
    EXPECT_DOUBLE_EQ(net, 1500.0);

    ASSERT_FALSE(results.texts.empty());
    const std::string& list = results.texts.back();
    EXPECT_NE(list.find("Сформированные счета-фактуры:"), std::string::npos) << list;
    EXPECT_NE(list.find(": успешно создана счет-фактура за период 01.03.2024 - 31.03.2024 с "
                        "номером " +
                        n(next + 3)),
              std::string::npos)
        << list;
    EXPECT_EQ(shownNext(w), next + 5) << "read again after the run";
}

// March's first invoice is refused by the sales book: March is undone whole (no write-offs,
// no invoices) with its number given back, the run ends with the failure shown, and February
// stays with its three invoices.
TEST_F(ServtariffReports, InvoicesAFailingMiddleMonthLeavesTheEarlierMonthsWhole) {
    int next = 0;
    framework::ReportWindow* w = prepared(next);
    ASSERT_TRUE(w);
    refuse("SALEBOOK_ITEM", "INSERT", "NEW.FACTNUM >= " + n(next + 3));
    ModalReader failures;
    for (int i = 0; i < w->ReportCount(); ++i)
        w->SetReportChecked(i, w->RepItemBox()->item(i)->text() == "Списания за СО");
    QTest::mouseClick(w->RepBtn(), Qt::LeftButton);
    ASSERT_FALSE(messages().messages.empty());
    EXPECT_NE(messages().messages.front().text.find("refused by the test"), std::string::npos)
        << messages().messages.front().text;
    EXPECT_EQ(count("SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE IS_PREPAYMENT = 2 AND ID NOT IN "
                    "(9701, 9702, 9703)"),
              3)
        << "February's invoices stay";
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_COMP WHERE BEGIN_DATE >= '2024-02-01' AND "
                    "BEGIN_DATE < '2024-03-01' AND CANCELLED = 0 AND ID_INVOICE IS NULL"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_COMP WHERE BEGIN_DATE >= '2024-03-01'"), 0)
        << "March untouched";
    EXPECT_EQ(shownNext(w), next + 3) << "March's number given back";
}

// With the uniqueness test on and the counter at 17, the numbers 17 to 19 of the fixture's
// invoices of 2024 are refused one by one with their line (each stays used) and the groups
// after them are numbered from 20 on.
TEST_F(ServtariffReports, InvoicesANumberUsedInTheYearIsRefusedWithItsLine) {
    session_.execute("UPDATE PARAM SET VALUE = '1' WHERE NAME = 'CHECK_UNIQUE_SF_NUM'");
    db::Package bgl(&session_, nullptr, "opBglPack", "XXX.BGLPACK");
    db::setShemaComponent(bgl, session_.schema());
    bgl.execProc("SET_FACTNUM", {core::Variant(std::int64_t(17))});
    session_.commit();
    int next = 0;
    framework::ReportWindow* w = prepared(next);
    ASSERT_TRUE(w);
    EXPECT_EQ(next, 17);
    ModalReader results;
    runFromReportPage(w, "Списания за СО");
    EXPECT_EQ(count("SELECT MIN(FACTNUM) FROM SALEBOOK_ITEM WHERE IS_PREPAYMENT = 2 AND ID NOT "
                    "IN (9701, 9702, 9703)"),
              20);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE IS_PREPAYMENT = 2 AND ID NOT IN "
                    "(9701, 9702, 9703)"),
              2)
        << "March's two";
    ASSERT_FALSE(results.texts.empty());
    const std::string& list = results.texts.back();
    EXPECT_NE(list.find("Не удалось сформировать счета-фактуры:"), std::string::npos) << list;
    EXPECT_NE(
        list.find("ООО \"Фирма 1\": невозможно сформировать счет-фактуру на дату 01.04.2024 с "
                  "номером 17. Существует другая счет-фактура с таким номером. Установите "
                  "уникальный номер следующей счет-фактуры в сервисе \"Счет-фактура\""),
        std::string::npos)
        << list;
    EXPECT_EQ(shownNext(w), 22);
}

// From the clients window the group is one tariff of the client in the month: firm 1's
// February gives tariff 801 an invoice for its uninvoiced Поддержка and tariff 802 one for its
// three new write-offs.
TEST_F(ServtariffReports, InvoicesOfTheClientsWindowOnePerTariff) {
    framework::ReportWindow* w = openWindow(kClients);
    ASSERT_TRUE(w);
    QTest::mouseClick(w->findChild<QCheckBox*>("cbClientType1"), Qt::LeftButton);
    markClient(w, "[1] Фирма 1");
    setMonths(w, 2, 2);
    tick(w, "cbCarryOut");
    tick(w, "cbIssueInvoices");
    const int next = w->findChild<QLineEdit*>("edNextNumber")->text().toInt();
    ModalReader results;
    runFromReportPage(w, "Списания за СО");
    const db::RowSet items = session_.fetch(
        "SELECT I.FACTNUM, I.S_4, (SELECT MIN(K.ID_TARIFF) FROM ZSMC_COMP K WHERE K.ID_INVOICE = "
        "I.ID) AS TARIFF, (SELECT COUNT(*) FROM ZSMC_COMP K WHERE K.ID_INVOICE = I.ID) AS LINES "
        "FROM SALEBOOK_ITEM I WHERE I.IS_PREPAYMENT = 2 AND I.ID NOT IN (9701, 9702, 9703) "
        "ORDER BY I.FACTNUM");
    const struct {
        int tariff;
        double sum;
        int lines;
    } expected[] = {{801, 600, 1}, {802, 1800, 3}};
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items.value(i, "FACTNUM").toInt64(), next + std::int64_t(i));
        EXPECT_EQ(items.value(i, "TARIFF").toInt64(), expected[i].tariff);
        EXPECT_DOUBLE_EQ(items.value(i, "S_4").toDouble(), expected[i].sum);
        EXPECT_EQ(items.value(i, "LINES").toInt64(), expected[i].lines);
    }
}

// The clients window's firm types come back ticked as the window before left them, and the list
// follows them.
TEST_F(ServtariffReports, TheClientsWindowKeepsItsFirmTypesToTheNextOpening) {
    framework::ReportWindow* w = openWindow(kClients);
    ASSERT_TRUE(w);
    const int clientsOnly = w->grid()->model()->rowCount();
    for (const char* box : {"cbClientType1", "cbClientType2"})
        QTest::mouseClick(w->findChild<QCheckBox*>(box), Qt::LeftButton);
    EXPECT_EQ(w->grid()->model()->rowCount(), 5) << "firms 1-4 and person 1";
    close(w);
    w = openWindow(kClients);
    ASSERT_TRUE(w);
    for (const char* box : {"cbClientType0", "cbClientType1", "cbClientType2"})
        EXPECT_TRUE(w->findChild<QCheckBox*>(box)->isChecked()) << box;
    EXPECT_EQ(w->grid()->model()->rowCount(), 5);
    QTest::mouseClick(w->findChild<QCheckBox*>("cbClientType1"), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QCheckBox*>("cbClientType2"), Qt::LeftButton);
    EXPECT_EQ(w->grid()->model()->rowCount(), clientsOnly);
}

// "Тип фирмы" narrows firms only: it is hidden for private persons and then narrows nothing, and
// with all clients the persons stay whatever is ticked. Firm 3 is a client, firms 1 and 4
// consignees, firm 2 a buyer.
TEST_F(ServtariffReports, TheClientsWindowsFirmTypesFollowTheKindOfClients) {
    framework::ReportWindow* w = openWindow(kClients);
    ASSERT_TRUE(w);
    auto* types = w->findChild<QGroupBox*>("gbFirmType");
    ASSERT_TRUE(types);
    const struct {
        int kind;  // " Клиенты  ": 0 firms, 1 private persons, 2 all
        std::array<bool, 3> ticked;
        QStringList shown;
    } cases[] = {
        {2, {true, false, false}, {"[1] Частное лицо 1", "[3] Фирма 3"}},
        {2, {false, false, false}, {"[1] Частное лицо 1"}},
        {2,
         {false, true, true},
         {"[1] Фирма 1", "[1] Частное лицо 1", "[2] Фирма 2", "[4] Фирма 4"}},
        {0, {false, false, false}, {}},
        {0, {true, true, false}, {"[1] Фирма 1", "[3] Фирма 3", "[4] Фирма 4"}},
        {1, {false, false, false}, {"[1] Частное лицо 1"}},
        {1, {true, false, false}, {"[1] Частное лицо 1"}},
    };
    auto choose = [&](int kind) {
        QTest::mouseClick(w->findChild<QRadioButton*>(QString("rgStatusItem%1").arg(kind)),
                          Qt::LeftButton, {}, QPoint(4, 4));
    };
    for (const auto& c : cases) {
        choose(2);
        ASSERT_TRUE(types->isVisible());
        for (int type = 0; type < 3; ++type) {
            auto* box = w->findChild<QCheckBox*>(QString("cbClientType%1").arg(type));
            if (box->isChecked() != c.ticked[std::size_t(type)])
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, 4));
        }
        choose(c.kind);
        EXPECT_EQ(types->isVisible(), c.kind != 1) << c.kind;
        QStringList shown;
        for (int r = 0; r < w->grid()->model()->rowCount(); ++r)
            shown << gridText(w->grid(), r, "[№] Название");
        shown.sort();
        EXPECT_EQ(shown, c.shown) << c.kind << " " << c.ticked[0] << c.ticked[1] << c.ticked[2];
    }
}

// Without carrying out, the run lists what was written off before and shows no clients.
TEST_F(ServtariffReports, AReportOnlyRunShowsNoClientList) {
    framework::ReportWindow* w = openWindow(kClients);
    ASSERT_TRUE(w);
    QTest::mouseClick(w->findChild<QCheckBox*>("cbClientType1"), Qt::LeftButton);
    markClient(w, "[1] Фирма 1");
    setMonths(w, 1, 2);
    ShownWindows shown;
    const std::string book = runFromReportPage(w, "Списания за СО");
    EXPECT_TRUE(shown.windows.empty());
    EXPECT_EQ(cell(book, "ClientComp", "A6"), "1");
}

// Where the settings ask for them, each invoice names the client's payment orders of its month,
// up to the end of the invoice's day when so set.
TEST_F(ServtariffReports, InvoicesNameThePaymentOrdersWhereTheSettingsAskForThem) {
    // Firm 2 paid "П-5" on 5 February (the seed's); two more payments beside it.
    session_.execute(
        "INSERT INTO PAYMENT (ID, NUM, DATE_PAYMENT, ID_CLIENT, WHO, SUMPRICE, PAYMENT_TYPE, "
        "DATE_CASH) VALUES (99902, 'ПП-25', '2024-02-25 00:00:00', 2, 1, 100, 0, NULL), "
        "(99903, 'ПП-3', '2024-03-03 00:00:00', 2, 1, 100, 0, NULL)");
    session_.commit();
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    framework::ReportWindow* w = openWindow(kClients);
    ASSERT_TRUE(w);
    QTest::mouseClick(w->findChild<QCheckBox*>("cbClientType2"), Qt::LeftButton);
    markClient(w, "[2] Фирма 2");
    setMonths(w, 2, 2);
    tick(w, "cbCarryOut");
    tick(w, "cbIssueInvoices");
    const struct {
        int askUseRemark;
        bool onlyToInvoiceDay;
        QDate invoiceDate;
        const char* orders;
    } cases[] = {
        {2, false, QDate(2024, 4, 1), "№ П-5 от 05.02.2024, № ПП-25 от 25.02.2024"},
        {2, true, QDate(2024, 2, 20), "№ П-5 от 05.02.2024"},
        {1, false, QDate(2024, 4, 1), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orders);
        local.SetAskUseRemark(c.askUseRemark);
        local.SetcnfPaymentOnlyToEnd(c.onlyToInvoiceDay);
        // February written off anew each time.
        session_.execute("DELETE FROM ZSMC_COMP WHERE ID > 857 AND ID_CLIENT = 2");
        session_.commit();
        w->findChild<QDateEdit*>("dtpInvoiceDate")->setDate(c.invoiceDate);
        ShownWindows shown;
        runFromReportPage(w, "Списания за СО");
        const core::Variant stored = session_.scalar(
            "SELECT B.CONTENT FROM DOC_BLOB B WHERE B.OWNER_ID = (SELECT MAX(K.ID_INVOICE) FROM "
            "ZSMC_COMP K WHERE K.ID_CLIENT = 2 AND K.BEGIN_DATE >= '2024-02-01' AND K.BEGIN_DATE "
            "< '2024-03-01')");
        ASSERT_FALSE(stored.isNull());
        invoicekit::DocumentRef<IFactura> doc;
        ASSERT_TRUE(invoicekit::GetFacturaInterface(doc));
        doc->LoadFromStream(stored.bytes());
        data::MemTable* client = doc->GetClientDS();
        ASSERT_EQ(client->recordCount(), 1);
        client->first();
        EXPECT_EQ(client->field(15).asString(), c.orders);
    }
}

// Another desk writes February of tariff 801 off and takes two invoice numbers after this
// window showed its next number: this desk's run writes nothing off twice, bills every
// write-off once and takes none of the other desk's numbers.
TEST_F(ServtariffReports, TwoDesksWritingOffTheSameMonthDoubleNothingAndShareNoNumber) {
    int next = 0;
    framework::ReportWindow* w = prepared(next);
    ASSERT_TRUE(w);
    db::Session other;
    other.connect(as("OPERATOR", schematest::kUserPassword));
    db::Package smc(&other, nullptr, "smc",
                    std::string(schematest::kSchema) + ".PCK_ZOLV_SMC_TARIFF");
    smc.execProc("TARIFF_COMPENSATE",
                 {core::Variant(std::int64_t(801)), core::DateTime::fromDate(2024, 2, 1),
                  core::DateTime::fromDate(2024, 2, 29), core::Variant("desk 2")});
    db::Package bgl(&other, nullptr, "bgl", std::string(schematest::kSchema) + ".BGLPACK");
    const std::int64_t theirs[] = {bgl.execFunc("TAKE_FACTNUM").toInt64(),
                                   bgl.execFunc("TAKE_FACTNUM").toInt64()};
    other.commit();
    EXPECT_EQ(theirs[0], next) << "the number this window shows";
    ShownWindows shown;
    runFromReportPage(w, "Списания за СО");
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT ID_TARIFF, ID_CLIENT, WHO, ID_SERVICE, "
                    "BEGIN_DATE FROM ZSMC_COMP WHERE CANCELLED = 0 GROUP BY ID_TARIFF, ID_CLIENT, "
                    "WHO, ID_SERVICE, BEGIN_DATE HAVING COUNT(*) > 1) D"),
              0)
        << "nothing written off twice";
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_COMP WHERE ID_TARIFF = 801 AND BEGIN_DATE >= "
                    "'2024-02-01' AND CANCELLED = 0 AND ID_INVOICE IS NULL"),
              0)
        << "the other desk's write-offs billed too";
    const db::RowSet numbers = session_.fetch(
        "SELECT FACTNUM FROM SALEBOOK_ITEM WHERE IS_PREPAYMENT = 2 AND ID NOT IN (9701, 9702, "
        "9703) ORDER BY FACTNUM");
    ASSERT_EQ(numbers.size(), 5u) << "February's three clients and March's two";
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers.value(i, "FACTNUM").toInt64(), theirs[1] + 1 + std::int64_t(i));
    EXPECT_EQ(shownNext(w), theirs[1] + 6);
}

}  // namespace
