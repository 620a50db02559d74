// The compensation of five discount tariffs over 10,000 clients (2,000 on each, directly) and a
// million transactions (the seed's mix with 8,000 firms and 2,000 private persons, two cards
// each), every tariff a section over the centre's own issuer with a -3 % rule for every place
// and service: the preparation of all five, the total and the service reports saved (the
// compensation's own report classes, as its reports window makes them), the run and the totals
// per client. Goals: prepare under 60 s, each report under 5 s, the run under 20 s, peak under
// 500 MB. The machine's load is printed beside the figures.
//
//   cmake --preset release && cmake --build --preset release -j3 --target
//   bench_rebateplans_compensation build/release/bench/bench_rebateplans_compensation
#include "CompensationReports.h"

#include "support/ChildRun.h"
#include "support/LargeDatabase.h"

#include "framework/TQMVBaseDM.h"

#include "ini/LocalFolders.h"

#include "core/DateTime.h"
#include "core/MessageService.h"
#include "data/MemTable.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "db/Session.h"
#include "db/StoredProc.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The tariffs take ids 300001 to 300005. The cleanup at the end of the run finds its records by
// this range and by the text prefix 3000, so a change of the first id must be carried over to that
// pattern.
constexpr int kTariffs = 5, kFirstTariff = 300001, kClientsEach = 2000;

// Firms and persons add up to 10,000, which is exactly kTariffs * kClientsEach, so each client
// falls under one tariff. The number of transactions stays as the large seed sets it.
schema::SeedOptions mix() {
    schema::SeedOptions o = schema::SeedOptions::large();
    o.firms = 8000;
    o.persons = 2000;
    o.cardsPerClient = 2;
    return o;
}

// The five tariffs and their clients; made once.
void prepare(const benchdb::LargeDb& d) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    // The first tariff stands for all five: they are committed together at the end, so finding it
    // means that an earlier run added the whole set.
    if (s.scalar("SELECT COUNT(*) FROM DT_TARIFF WHERE ID = :T", {{"T", kFirstTariff}}).toInt64() >
        0)
        return;
    std::fprintf(stderr, "adding 5 tariffs over 10,000 clients ...\n");
    // The validity dates are wide enough to cover any transaction of the seed. They are read back
    // by position below, the start first and the end second.
    const db::Binds always{{"F", core::DateTime::fromDate(2000, 1, 1)},
                           {"E", core::DateTime::fromDate(9999, 12, 31)}};
    for (int t = 0; t < kTariffs; ++t) {
        // The tariff's number also serves as the id of its section and of its item, so one bind
        // fills all three tables and their links.
        const db::Binds id{{"T", kFirstTariff + t}};
        s.execute(
            "INSERT INTO DT_TARIFF (ID, NAME, COMP_TYPE, ROUND_TYPE, SEND_FLAGS) VALUES (:T, "
            "'Бенч-тариф ' || CAST(:T AS VARCHAR(10)), 'ONESERVICE', 'ROUNDDISC', 0)",
            id);
        s.execute("INSERT INTO DT_SECTION (ID, ID_DTARIF, NAME) VALUES (:T, :T, 'Свои')", id);
        s.execute("INSERT INTO DT_SECTION_ISSUER (ID_SECTION, ID_EMITENT) VALUES (:T, 1)", id);
        // The NULL service leaves the rule open to every service, and -3 is the discount in
        // percent.
        s.execute(
            "INSERT INTO DT_ITEM (ID, ID_SECTION, ID_SERVICE, CLIENT_TYPE_VAL, VALUE) VALUES "
            "(:T, :T, NULL, 'P', -3)",
            id);
        // Clients t*2000+1 .. (t+1)*2000 of the seed's order (firms, then private persons).
        s.execute(
            "INSERT INTO DT_CLIENT (ID_DTARIF, ID_CLIENT, WHO, DATE_FROM, DATE_TO, "
            "IS_ACTIVE) SELECT :T, C.ID, C.WHO, :F, :E, 1 FROM (SELECT ID, WHO, ROW_NUMBER() "
            "OVER (ORDER BY WHO DESC, ID) AS N FROM CLIENT) C WHERE C.N > :A AND C.N <= :B",
            {{"T", kFirstTariff + t},
             {"F", always[0].second},
             {"E", always[1].second},
             {"A", t * kClientsEach},
             {"B", (t + 1) * kClientsEach}});
    }
    s.commit();
}

// Times are in seconds. A report that could not be saved has -1 as its time, which the final check
// of the run tells from a real one.
struct Figures {
    double prepare = 0, total = 0, services = 0, run = 0, totals = 0;
    std::int64_t prepared = 0, clients = 0, transactions = 0;
};

// The steps depend on each other: the preparation fills the work table, the reports and
// SET_COMPENSATION follow it, the totals are read after that, and only then is the work cleared.
// The result says whether each step gave something, not whether it was fast enough.
bool run(const benchdb::LargeDb& d, const fs::path& folder, Figures& f) {
    int argc = 1;
    // QApplication keeps referring to argc and argv, so they are locals that live as long as the
    // application does.
    char name[] = "bench_rebateplans_compensation";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    core::MessageService::install(std::make_shared<core::RecordingMessageService>());
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    db::Package pack(&s, nullptr, "opRebate", d.schema + ".REBATEPLANS_PACK");
    // The period runs from the first to the last transaction in the database, so none is left out
    // by date.
    const core::DateTime begin(s.scalar("SELECT MIN(DATEOF) FROM TRN").toDateTime());
    const core::DateTime end(s.scalar("SELECT MAX(DATEOF) FROM TRN").toDateTime());
    f.transactions = s.scalar("SELECT COUNT(*) FROM TRN").toInt64();

    QElapsedTimer clock;
    // Started after the queries for the period and the count, which are therefore not part of the
    // preparation time.
    clock.start();
    for (int t = 0; t < kTariffs; ++t)
        pack.execProc("PREPARE_COMPENSATION",
                      {std::int64_t(kFirstTariff + t), begin, end, std::string("ALL")});
    f.prepare = clock.nsecsElapsed() / 1e9;
    // Counted after the time is taken, and on the session that did the preparation, as nothing has
    // been committed yet.
    f.prepared = s.scalar("SELECT COUNT(*) FROM X$COMP_WORK").toInt64();

    // Stands in for the tariff list of the reports window: one row per tariff, each with '+' in
    // RCHECK.
    data::MemTable list;
    list.addFieldDef({"RCHECK", data::FieldType::String, 1});
    list.addFieldDef({"ID_DTARIF", data::FieldType::LargeInt});
    list.addFieldDef({"NAME", data::FieldType::String, 100});
    list.open();
    for (int t = 0; t < kTariffs; ++t)
        list.appendRecord({std::string("+"), std::int64_t(kFirstTariff + t),
                           "Бенч-тариф " + std::to_string(kFirstTariff + t)});
    // The module's workbook stands beside the module.
    const std::string templates =
        (ini::LocalFolders::programFolder().parent_path() / "bin").string();
    // Times one report from its creation to its deletion. The report class is a template parameter
    // that no argument reveals, so the calls below have to name it through operator().
    auto save = [&]<class Report>(const char* file) {
        clock.restart();
        // Both reports share the list, so each starts from its first row wherever the one before
        // left it.
        list.first();
        auto* dm = framework::TQMVBaseDM::Create<Report>(nullptr, &s, d.schema, &list, templates);
        dm->setTransactionKind(1);
        // The period has to be set before PrepareReport, and the file name before SaveReport.
        dm->SetPeriod(begin, end);
        dm->PrepareReport();
        dm->SetFileName((folder / file).string());
        const bool saved = dm->SaveReport();
        delete dm;
        return saved ? clock.nsecsElapsed() / 1e9 : -1.0;
    };
    f.total = save.operator()<rebateplans::TEXLCmpsTotalReportDM>("total.xlsx");
    f.services = save.operator()<rebateplans::TEXLCmpsSrvReportDM>("services.xlsx");

    clock.restart();
    for (int t = 0; t < kTariffs; ++t)
        pack.execProc("SET_COMPENSATION", {std::int64_t(kFirstTariff + t)});
    // The commit belongs to the measured run.
    s.commit();
    f.run = clock.nsecsElapsed() / 1e9;
    clock.restart();
    db::StoredProc totals(&s, nullptr, "spTotals");
    totals.setProcName(d.schema + ".REBATEPLANS_PACK.GET_COMPENSATION_TOTAL");
    totals.prepare();
    totals.execute();
    // The size of the returned cursor gives the number of clients, and reading it is part of the
    // totals time.
    f.clients = std::int64_t(totals.cursor("P_DATASET").size());
    f.totals = clock.nsecsElapsed() / 1e9;
    // Comes after the totals are read and outside every measured time.
    pack.execProc("CLEAR_COMPENSATION", {});
    // The run's records go, so that the next run finds the same transactions first.
    s.execute("DELETE FROM RP_COMP_DISCOUNT WHERE ID_DTARIF >= :T", {{"T", kFirstTariff}});
    s.execute("DELETE FROM DT_COMP_RESULT WHERE ID_DTARIF >= :T", {{"T", kFirstTariff}});
    // The pattern matches the tariff number in the comment by its beginning, so 300001 to 300005
    // all fit 3000%.
    s.execute(
        "DELETE FROM ACCOUNT_MOVE WHERE MARK = 0 AND COMMENTS LIKE 'Компенсация по тарифу "
        "скидки 3000%'");
    s.commit();
    // Zero prepared rows or zero clients count as failure, since the times would then describe an
    // empty run.
    return f.prepared > 0 && f.total >= 0 && f.services >= 0 && f.clients > 0;
}

}  // namespace

int main() {
    // Set only when the caller chose no platform, and before any QApplication exists, because Qt
    // reads it when the application is made.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const benchdb::LargeDb d = benchdb::largeDatabase("db-rebateplans-compensation", mix());
    const fs::path folder = fs::path(TESS_BENCH_DIR) / "rebateplans-compensation";
    fs::create_directories(folder);
    ini::LocalFolders::setOverride(ini::LocalFolders{folder, folder, folder});
    // Done before the child starts, so adding the tariffs doesn't weigh on the peak memory
    // measured for the run.
    prepare(d);
    Figures f;
    // The figures are filled and printed within the same child call; afterwards only the child's
    // result is used.
    const benchsupport::ChildResult r = benchsupport::runInChild([&] {
        const bool ok = run(d, folder, f);
        std::printf(
            "the compensation of %d tariffs over %d clients and %lld transactions:\n"
            "  prepare                %8.3f s (%lld transactions prepared)\n"
            "  total report saved     %8.3f s\n"
            "  service report saved   %8.3f s\n"
            "  run                    %8.3f s\n"
            "  totals                 %8.3f s (%lld clients)\n",
            kTariffs, kTariffs * kClientsEach, static_cast<long long>(f.transactions), f.prepare,
            static_cast<long long>(f.prepared), f.total, f.services, f.run, f.totals,
            static_cast<long long>(f.clients));
        std::fflush(stdout);
        const bool met = f.prepare < 60 && f.total < 5 && f.services < 5 && f.run < 20;
        std::printf(
            "  goals: prepare under 60 s, each report under 5 s, the run under 20 s -> %s\n",
            met ? "met" : "NOT met");
        return ok;
    });
    benchsupport::printFigure("whole run", r);
    if (r.ok) std::printf("  goal: peak under 500 MB -> %s\n", r.peakMb < 500 ? "met" : "NOT met");
    // The exit code follows the success of the run alone: a missed goal is printed but still ends
    // with 0.
    return r.ok ? 0 : 1;
}
