// The prepayment window's invoice run, driven as a person drives it: 1,000 accounts by amount,
// one for each firm of the bench database, marked on the accounts page and "Счет-фактура" run
// from the report page with "Создать счет-фактуру" ticked in the save mode: each account's
// invoice numbered from the counter, registered in the sales book with its stored container and
// the account's link, and its workbook saved. The time, the peak memory, the memory in the first
// and the last quarter of the run and the machine's load are printed.
//
//   bench/bench_prepaybill --benchmark_filter=BM_InvoiceRun

#include "support/LargeDatabase.h"
#include "support/ModuleRun.h"

#include "invoicekit/client/InvoicekitInt.h"

#include "framework/TDecoratedMainBaseForm_1.h"

#include "widgets/TReportSettings.h"
#include "widgets/TSettingsFrame.h"

#include "settings/LocalSettings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace {

constexpr int kAccounts = 1000;

// The sales book's items above `lastItem` (a run's invoices) go with their texts and containers.
void dropInvoicesAbove(db::Session& s, std::int64_t lastItem) {
    const db::Binds last{{"L", core::Variant(lastItem)}};
    s.execute("DELETE FROM DOC_BLOB WHERE OWNER_KIND = 'SALEBOOK_ITEM' AND OWNER_ID > :L", last);
    s.execute("DELETE FROM SALEBOOK_ITEM_TEXT WHERE ID_ITEM > :L", last);
    s.execute("DELETE FROM SALEBOOK_ITEM WHERE ID > :L", last);
    s.commit();
}

// The accounts of the run, one by amount for each of the first 1,000 firms, and none of an
// earlier run.
void prepareAccounts(db::Session& s, bool make) {
    const std::string accounts = "SELECT ID FROM PBL_ACCOUNT";
    s.execute("DELETE FROM PBL_SALE_LINE_DISCOUNT WHERE ID_LINE IN (SELECT ID FROM PBL_SALE_LINE)");
    for (const char* table : {"PBL_SALE_LINE", "PBL_PAYMENT_LINK"})
        s.execute(std::string("DELETE FROM ") + table + " WHERE ID_ACCOUNT IN (" + accounts + ")");
    s.execute("DELETE FROM DOC_BLOB WHERE OWNER_KIND IN ('PBL_PARAMS', 'PBL_LINES')");
    s.execute("DELETE FROM PBL_ACCOUNT_NOTE");
    s.execute("DELETE FROM PBL_ACCOUNT");
    s.execute("UPDATE CLIENT SET IN_WORK = 1 WHERE WHO = 1 AND IN_WORK <> 1");
    if (make) {
        const db::Binds n{{"N", core::Variant(std::int64_t(kAccounts))},
                          {"D", core::DateTime::fromDate(2024, 3, 15)}};
        s.execute(
            "INSERT INTO PBL_ACCOUNT (ID, CAPTION_NUM, NUM, DATE_ACCOUNT, ID_CLIENT, WHO, "
            "ACCOUNT_TYPE, ID_CURRENCY, AMOUNT) SELECT C.ID, C.ID, CAST(C.ID AS VARCHAR(20)), :D, "
            "C.ID, 1, 0, 1, 1000 + C.ID FROM CLIENT C WHERE C.WHO = 1 AND C.ID <= :N",
            n);
        s.execute(
            "INSERT INTO PBL_ACCOUNT_NOTE (ID_ACCOUNT, USE_CONTRACT, USER_ID, DATE_CREATION) "
            "SELECT A.ID, 0, (SELECT MIN(U.ID) FROM SYSUSER U WHERE U.LOGIN = 'ADMIN'), "
            "A.DATE_ACCOUNT FROM PBL_ACCOUNT A");
        s.execute(
            "INSERT INTO PBL_SALE_LINE (ID, ID_ACCOUNT, ID_PBL_SERVICE, AMOUNT, PRICE, SUMPRICE) "
            "SELECT A.ID, A.ID, 256, NULL, NULL, A.AMOUNT FROM PBL_ACCOUNT A");
    }
    s.commit();
}

void BM_InvoiceRun(benchmark::State& state) {
    schema::SeedOptions options;
    options.firms = kAccounts;
    options.persons = 1;
    options.cardsPerClient = 1;
    options.transactions = 30LL * kAccounts;
    const benchdb::LargeDb d = benchdb::largeDatabase("prepaybill", options);
    db::Session session;
    session.connect({d.server, "ADMIN", d.password, d.schema});
    const std::int64_t lastItem =
        session.scalar("SELECT COALESCE(MAX(ID), 0) FROM SALEBOOK_ITEM").toInt64();
    prepareAccounts(session, true);

    benchsupport::ModuleHost launcher("prepaybill-invoices", session, d.schema);
    // The invoice documents find their workbook below the program folder.
    std::filesystem::create_directory_symlink(
        std::filesystem::path(TESS_BIN_DIR) / "ReportTemplates",
        launcher.folder() / "ReportTemplates");
    invoicekit::Invoicekit().setFolder(TESS_BIN_DIR);
    const std::filesystem::path saved = launcher.folder() / "invoices";
    std::filesystem::create_directories(saved);
    settings::LocalSettings::forCurrentProgram().SetDocAutoSavePath(0, saved.string());
    const std::int64_t itemsBefore = session.scalar("SELECT COUNT(*) FROM SALEBOOK_ITEM").toInt64();
    session.commit();

    for (auto _ : state) {
        std::unique_ptr<framework::ServiceModule> module;
        auto* w = dynamic_cast<framework::TDecoratedMainBaseForm_1*>(
            launcher.open("Prepaybill.so", module));
        for (const char* role : {"chkCTClient", "chkCTCONSIGNEE", "chkCTBuyer"})
            if (auto* box = w->findChild<QCheckBox*>(role); box && !box->isChecked()) box->click();
        w->findChild<QTabWidget*>("pctrlObject")->setCurrentIndex(2);
        w->CheckAllInGrid(w->findChild<QTableView*>("plgrdPayable"));
        for (int i = 0; i < w->ReportCount(); ++i)
            w->SetReportChecked(i, w->RepItemBox()->item(i)->text() == "Счет-фактура");
        if (auto* create = w->findChild<QCheckBox*>("chkIsInvoiceCreate"); !create->isChecked())
            create->click();
        w->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdSave);
        // The result list is read and closed.
        QTimer driver;
        driver.setInterval(50);
        QObject::connect(&driver, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        driver.start();
        benchsupport::measuredRun(state, [&] { w->RepBtn()->click(); });
        driver.stop();
        const std::int64_t made =
            session.scalar("SELECT COUNT(*) FROM SALEBOOK_ITEM").toInt64() - itemsBefore;
        session.commit();
        state.counters["invoices"] = double(made);
        const auto workbooks = std::distance(std::filesystem::directory_iterator(saved),
                                             std::filesystem::directory_iterator());
        state.counters["workbooks"] = double(workbooks);
        if (made != kAccounts) state.SkipWithError("not every account got its invoice");
        if (workbooks != kAccounts) state.SkipWithError("not every invoice's workbook was saved");
        delete w;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    prepareAccounts(session, false);
    dropInvoicesAbove(session, lastItem);
    benchsupport::countPeak(state);
}
BENCHMARK(BM_InvoiceRun)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
