// The VAT invoice window's create run, the heaviest run of the module, driven as a person
// drives it: every firm of a bench database of 10,000 firms with 30 transactions each (a
// contract each) marked, and one invoice per firm made in its own unit of
// work: its number, its sales-book item, its stored container and its saved workbook. The
// time, the peak memory, the memory in the first and the last quarter of the run (flat when
// nothing grows with the invoices made) and the machine's load are printed.
// `BM_CreateRunRounds` makes the run again and again on one database of 1,000 firms, each round
// in a session of its own as each start of the program is: each round's time is printed, and
// the slowest round must take the time of the fastest (nothing one session leaves behind slows
// the next).
//
//   bench/bench_vatinvoice [--benchmark_filter=BM_CreateRunRounds]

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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kFirms = 10000;
constexpr std::int64_t kTransactionsPerFirm = 30;

// Every firm is in work and gets a contract from the start of the seed's activity; the
// transactions are dealt out to the firms in turn (30 each), confirmed and made under their
// firm's contract, so that each firm gets its invoice. The invoices of an earlier run go.
void prepareFirms(db::Session& s, std::int64_t firms, core::DateTime start,
                  core::DateTime invoiceDate) {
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
        {{"N", core::Variant(firms)}});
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

// The bench database of `firms` firms, 30 transactions each, and the seed's activity: from the
// first of the month two months before its clock to the clock.
struct Bench {
    benchdb::LargeDb db;
    core::DateTime begin, end;
};

Bench benchDatabase(int firms, const std::string& folderName) {
    schema::SeedOptions options;
    options.firms = firms;
    options.persons = 1;
    options.cardsPerClient = 1;
    options.transactions = kTransactionsPerFirm * firms;
    Bench b{benchdb::largeDatabase(folderName, options), {}, options.clock};
    const auto today = options.clock.date();
    b.begin = core::DateTime::fromDate(today.year, today.month, 1).addMonths(-2);
    return b;
}

// One create run through the window on the launcher's session: the period and the invoice date
// set, every firm marked, the run started (through `run`) and its result list closed. Returns the
// invoices made for the invoice date.
std::int64_t createRun(benchsupport::ModuleHost& launcher, db::Session& session, const Bench& b,
                       const std::function<void(const std::function<void()>&)>& run) {
    std::unique_ptr<framework::ServiceModule> module;
    auto* w = dynamic_cast<framework::TMainBaseForm*>(launcher.open("Vatinvoice.so", module));
    w->findChild<widgets::TScrollDateTime*>("scrdtPeriod")->setBeginDate(b.begin);
    w->findChild<widgets::TScrollDateTime*>("scrdtPeriod")->setEndDate(b.end);
    w->findChild<widgets::TDateTimeSelector*>("dtpFactDate")->setDate(b.end);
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
    run([&] { w->findChild<QPushButton*>("FactBtn")->click(); });
    closer.stop();
    const std::int64_t items =
        session
            .scalar(
                "SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE ID_CLIENT IN (SELECT ID FROM "
                "CLIENT WHERE WHO = 1) AND WHO = 1 AND DATE_FACTURA = :D",
                {{"D", core::Variant(b.end.datePart())}})
            .toInt64();
    session.commit();
    delete w;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return items;
}

// The launcher's folders with the report templates of the build.
void linkTemplates(benchsupport::ModuleHost& launcher) {
    std::filesystem::create_directory_symlink(
        std::filesystem::path(TESS_BIN_DIR) / "ReportTemplates",
        launcher.folder() / "ReportTemplates");
}

void BM_CreateRun(benchmark::State& state) {
    const Bench b = benchDatabase(kFirms, "vatinvoice");
    db::Session session;
    session.connect({b.db.server, "ADMIN", b.db.password, b.db.schema});
    prepareFirms(session, kFirms, b.begin, b.end.datePart());
    benchsupport::ModuleHost launcher("vatinvoice-run", session, b.db.schema);
    linkTemplates(launcher);
    for (auto _ : state) {
        const std::int64_t items = createRun(launcher, session, b, [&](const auto& click) {
            benchsupport::measuredRun(state, click);
        });
        state.counters["invoices"] = double(items);
        if (items != kFirms) state.SkipWithError("not every firm got its invoice");
    }
    benchsupport::countPeak(state);
}
BENCHMARK(BM_CreateRun)->Unit(benchmark::kSecond)->Iterations(1);

// Seconds of CPU this process has used in user space, and the server process of `session` when
// it runs on this machine (a database server's backend; nothing for the embedded server, whose
// work is this process's). On a shared machine a round's wall time follows the others' load and
// disk, and its kernel time the file system's bookkeeping of the thousand workbooks each round
// saves anew; the user time is what the round itself computes.
double userCpuSeconds(db::Session& session) {
    rusage own{};
    getrusage(RUSAGE_SELF, &own);
    double seconds = double(own.ru_utime.tv_sec) + double(own.ru_utime.tv_usec) / 1e6;
    if (session.dialect() != "postgresql") return seconds;
    const std::int64_t pid = session.scalar("SELECT pg_backend_pid()").toInt64();
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // The fields after the name in parentheses, from the state (the 3rd): utime is the 14th.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    int at = 2;
    while (at < 14 && fields >> field) ++at;
    if (at < 14) return seconds;  // a server on another machine
    return seconds + std::stod(field) / double(sysconf(_SC_CLK_TCK));
}

// Rounds of the create run (state.range(1)) over `state.range(0)` firms, each in a login of its
// own that takes the earlier round's invoices away first and closes at its end, as the program
// closes. Counters: each round's seconds (round_01_s ...) and user CPU seconds (round_01_cpu_s
// ...: the program's and its database server process's), and the slowest round's CPU time over
// the fastest's (`cpu_slowest_to_fastest`; the goal is under 1.2, the noise of a shared machine).
void BM_CreateRunRounds(benchmark::State& state) {
    const int firms = int(state.range(0));
    const int rounds = int(state.range(1));
    const Bench b = benchDatabase(firms, "vatinvoice-" + std::to_string(firms));
    for (auto _ : state) {
        std::vector<double> perRound;
        for (int round = 1; round <= rounds; ++round) {
            db::Session session;
            session.connect({b.db.server, "ADMIN", b.db.password, b.db.schema});
            prepareFirms(session, firms, b.begin, b.end.datePart());
            benchsupport::ModuleHost launcher("vatinvoice-rounds", session, b.db.schema);
            linkTemplates(launcher);
            double took = 0, cpu = 0;
            const std::int64_t items = createRun(launcher, session, b, [&](const auto& click) {
                const auto start = std::chrono::steady_clock::now();
                const double cpuStart = userCpuSeconds(session);
                click();
                cpu = userCpuSeconds(session) - cpuStart;
                took =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            });
            if (items != firms) state.SkipWithError("not every firm got its invoice");
            perRound.push_back(cpu);
            char name[32];
            std::snprintf(name, sizeof name, "round_%02d_s", round);
            state.counters[name] = took;
            std::snprintf(name, sizeof name, "round_%02d_cpu_s", round);
            state.counters[name] = cpu;
        }
        const auto [fastest, slowest] = std::minmax_element(perRound.begin(), perRound.end());
        state.counters["cpu_slowest_to_fastest"] = *slowest / *fastest;
    }
    benchsupport::countPeak(state);
}
BENCHMARK(BM_CreateRunRounds)->Args({1000, 10})->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
