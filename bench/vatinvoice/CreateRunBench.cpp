// The VAT invoice window's create run, the heaviest run of the module, driven as a person
// drives it: every firm of a bench database of 10,000 firms with 30 transactions each (a
// contract each) marked, and one invoice per firm made in its own unit of
// work: its number, its sales-book item, its stored container and its saved workbook. The
// time, the peak memory, the memory in the first and the last quarter of the run (flat when
// nothing grows with the invoices made) and the machine's load are printed.
//
//   bench/bench_vatinvoice

#include "support/LargeDatabase.h"
#include "support/ModuleRun.h"

#include "framework/TMainBaseForm.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TScrollDateTime.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace {

constexpr int kFirms = 10000;
constexpr std::int64_t kTransactions = 30LL * kFirms;

// Every firm is in work and gets a contract from the start of the seed's activity; the
// transactions are dealt out to the firms in turn (30 each), confirmed and made under their
// firm's contract, so that each firm gets its invoice. The invoices of an earlier run go.
void prepareFirms(db::Session& s, core::DateTime start, core::DateTime invoiceDate) {
    s.execute("UPDATE CLIENT SET IN_WORK = 1 WHERE WHO = 1 AND IN_WORK <> 1");
    // The seed's own contracts would be terms of their firms without transactions.
    s.execute("DELETE FROM CONTRACT WHERE CONTRACT_GUID NOT LIKE 'BENCH-%'");
    s.execute(
        "INSERT INTO CONTRACT (CONTRACT_GUID, ID_CLIENT, WHO, NUM, DATE_CONTRACT, CONTRACT_TYPE, "
        "DATE_START, DATE_FINISH) SELECT 'BENCH-' || C.ID, C.ID, C.WHO, 'Б-' || C.ID, :S, 0, :S, "
        ":F FROM CLIENT C WHERE C.WHO = 1 AND NOT EXISTS (SELECT 1 FROM CONTRACT K WHERE "
        "K.ID_CLIENT = C.ID AND K.WHO = C.WHO)",
        {{"S", core::Variant(start)},
         {"F", core::Variant(core::DateTime::fromDateTime(9999, 12, 31, 23, 59, 59, 999))}});
    s.execute(
        "UPDATE TRN SET ID_CLIENT = 1 + ID % :N, WHO = 1, IS_CONFIRMED = 1, "
        "OC_CONTRACT = 'BENCH-' || (1 + ID % :N)",
        {{"N", core::Variant(std::int64_t(kFirms))}});
    const std::string items = "SELECT ID FROM SALEBOOK_ITEM WHERE DATE_FACTURA = :D";
    const db::Binds date{{"D", core::Variant(invoiceDate)}};
    s.execute(
        "DELETE FROM DOC_BLOB WHERE OWNER_KIND = 'SALEBOOK_ITEM' AND OWNER_ID IN (" + items + ")",
        date);
    s.execute("DELETE FROM CONTRACT_INVOICE_LINK WHERE ID_ITEM IN (" + items + ")", date);
    s.execute("DELETE FROM SALEBOOK_ITEM_TEXT WHERE ID_ITEM IN (" + items + ")", date);
    s.execute("DELETE FROM SALEBOOK_ITEM WHERE DATE_FACTURA = :D", date);
    s.commit();
}

void BM_CreateRun(benchmark::State& state) {
    schema::SeedOptions options;
    options.firms = kFirms;
    options.persons = 1;
    options.cardsPerClient = 1;
    options.transactions = kTransactions;
    const benchdb::LargeDb d = benchdb::largeDatabase("vatinvoice", options);
    db::Session session;
    session.connect({d.server, "ADMIN", d.password, d.schema});
    // The seed's activity: from the first of the month two months before its clock to the clock.
    const auto today = options.clock.date();
    const core::DateTime begin = core::DateTime::fromDate(today.year, today.month, 1).addMonths(-2);
    const core::DateTime end = options.clock;
    prepareFirms(session, begin, end.datePart());

    benchsupport::ModuleHost launcher("vatinvoice-run", session, d.schema);
    std::filesystem::create_directory_symlink(
        std::filesystem::path(TESS_BIN_DIR) / "ReportTemplates",
        launcher.folder() / "ReportTemplates");

    for (auto _ : state) {
        std::unique_ptr<framework::ServiceModule> module;
        auto* w = dynamic_cast<framework::TMainBaseForm*>(launcher.open("Vatinvoice.so", module));
        w->findChild<widgets::TScrollDateTime*>("scrdtPeriod")->setBeginDate(begin);
        w->findChild<widgets::TScrollDateTime*>("scrdtPeriod")->setEndDate(end);
        w->findChild<widgets::TDateTimeSelector*>("dtpFactDate")->setDate(end);
        w->findChild<QRadioButton*>("rbtnInvoiceCreate")->click();
        w->findChild<QPushButton*>("acChkAllBtn")->click();
        launcher.messages().answers.push_back(true);
        // The result list at the end is read and closed.
        QTimer closer;
        closer.setInterval(50);
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        closer.start();
        benchsupport::measuredRun(state, [&] { w->findChild<QPushButton*>("FactBtn")->click(); });
        closer.stop();
        const std::int64_t items =
            session
                .scalar(
                    "SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE ID_CLIENT IN (SELECT ID FROM "
                    "CLIENT WHERE WHO = 1) AND WHO = 1 AND DATE_FACTURA = :D",
                    {{"D", core::Variant(end.datePart())}})
                .toInt64();
        session.commit();
        state.counters["invoices"] = double(items);
        if (items != kFirms) state.SkipWithError("not every firm got its invoice");
        delete w;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    benchsupport::countPeak(state);
}
BENCHMARK(BM_CreateRun)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
