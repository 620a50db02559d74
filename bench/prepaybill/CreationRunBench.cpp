// The prepayment window's creation run, the heaviest run of the module, driven as a person
// drives it: every firm of a bench database of 1,000 firms with 30 transactions each marked on
// the clients page, "Создание счета" run from the report page and the wizard answered with
// accounts for the seed's months; one account per firm, each in its own unit of work (its
// lock, its row, its lines from the period's transactions, its number). The time, the peak
// memory, the memory in the first and the last quarter of the run and the machine's load are
// printed.
//
//   bench/bench_prepaybill

#include "support/LargeDatabase.h"
#include "support/ModuleRun.h"

#include "framework/TDecoratedMainBaseForm_1.h"

#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace {

constexpr int kFirms = 1000;
constexpr std::int64_t kTransactions = 30LL * kFirms;

// Every firm is in work with the transactions dealt out to the firms in turn (30 each); the
// accounts of an earlier run (and the seed's) go.
void prepareFirms(db::Session& s) {
    s.execute("UPDATE CLIENT SET IN_WORK = 1 WHERE WHO = 1 AND IN_WORK <> 1");
    s.execute("UPDATE TRN SET ID_CLIENT = 1 + ID % :N, WHO = 1",
              {{"N", core::Variant(std::int64_t(kFirms))}});
    const std::string accounts = "SELECT ID FROM PBL_ACCOUNT";
    s.execute("DELETE FROM PBL_SALE_LINE_DISCOUNT WHERE ID_LINE IN (SELECT ID FROM PBL_SALE_LINE)");
    for (const char* table : {"PBL_SALE_LINE", "PBL_PAYMENT_LINK"})
        s.execute(std::string("DELETE FROM ") + table + " WHERE ID_ACCOUNT IN (" + accounts + ")");
    s.execute("DELETE FROM DOC_BLOB WHERE OWNER_KIND IN ('PBL_PARAMS', 'PBL_LINES')");
    s.execute("DELETE FROM PBL_ACCOUNT_NOTE");
    s.execute("DELETE FROM PBL_ACCOUNT");
    s.commit();
}

void BM_CreationRun(benchmark::State& state) {
    schema::SeedOptions options;
    options.firms = kFirms;
    options.persons = 1;
    options.cardsPerClient = 1;
    options.transactions = kTransactions;
    const benchdb::LargeDb d = benchdb::largeDatabase("prepaybill", options);
    db::Session session;
    session.connect({d.server, "ADMIN", d.password, d.schema});
    prepareFirms(session);
    // The seed's activity: from the first of the month two months before its clock to the clock.
    const auto today = options.clock.date();
    const core::DateTime begin = core::DateTime::fromDate(today.year, today.month, 1).addMonths(-2);
    const core::DateTime end = options.clock;

    benchsupport::ModuleHost launcher("prepaybill-run", session, d.schema);

    for (auto _ : state) {
        std::unique_ptr<framework::ServiceModule> module;
        auto* w = dynamic_cast<framework::TDecoratedMainBaseForm_1*>(
            launcher.open("Prepaybill.so", module));
        for (const char* role : {"chkCTClient", "chkCTCONSIGNEE", "chkCTBuyer"})
            if (auto* box = w->findChild<QCheckBox*>(role); box && !box->isChecked()) box->click();
        w->findChild<QRadioButton*>("WHOBoxItem0")->click();  // the firms
        w->CheckAllInGrid(w->findChild<QTableView*>("plgrdClient"));
        for (int i = 0; i < w->ReportCount(); ++i)
            w->SetReportChecked(i, w->RepItemBox()->item(i)->text() == "Создание счета");
        // Each account's document stored with it and its workbook saved in the bench's folder.
        const std::filesystem::path saved = launcher.folder() / "accounts";
        std::filesystem::create_directories(saved);
        w->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdSave);
        w->ReportSettings1()->frame()->setFldrSavingRep(QString::fromStdString(saved.string()));
        // The wizard: accounts for the period of the seed's months; then the result list is
        // read and closed.
        bool answered = false;
        QTimer driver;
        driver.setInterval(50);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            if (!answered && modal->objectName() == "fmPayableWizard") {
                answered = true;
                modal->findChild<QRadioButton*>("rbPeriod")->click();
                auto* period = modal->findChild<widgets::TScrollDateTime*>("sdtPeriod");
                period->setBeginDate(begin);
                period->setEndDate(end);
                modal->findChild<QPushButton*>("OkBtn")->click();
                return;
            }
            modal->close();
        });
        driver.start();
        benchsupport::measuredRun(state, [&] { w->RepBtn()->click(); });
        driver.stop();
        const std::int64_t made =
            session.scalar("SELECT COUNT(*) FROM PBL_ACCOUNT WHERE ACCOUNT_TYPE = 1").toInt64();
        session.commit();
        state.counters["accounts"] = double(made);
        const auto workbooks = std::distance(std::filesystem::directory_iterator(saved),
                                             std::filesystem::directory_iterator());
        state.counters["workbooks"] = double(workbooks);
        if (made != kFirms) state.SkipWithError("not every firm got its account");
        if (workbooks != kFirms) state.SkipWithError("not every account's workbook was saved");
        delete w;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        prepareFirms(session);
    }
    benchsupport::countPeak(state);
}
BENCHMARK(BM_CreationRun)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
