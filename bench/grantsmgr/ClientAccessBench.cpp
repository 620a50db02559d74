// The staff-to-client access editor as an administrator works in it, over 20,000 clients
// (15,000 firms, 5,000 persons), 200 staff members who each see 500 clients and 1,000 default
// links (100,000 links in all): the editor made and shown on its staff page (first paint), then
// stepped through 50 staff members one row at a time (each step reads the member's clients
// again), the clients page shown with all 20,000 clients, and stepped through 50 clients (each
// step reads the client's staff). Measured in a process of its own. Goals, as for the other
// list windows: first paint under 2 s, a step under 50 ms, peak under 300 MB. The machine's
// load is printed beside the figures.
//
//   cmake --preset release && cmake --build --preset release -j3 --target bench_grantsmgr
//   build/release/bench/bench_grantsmgr
#include "TfmAccessEmployeClient.h"

#include "support/ChildRun.h"
#include "support/LargeDatabase.h"

#include "framework/QueryDataSet.h"

#include "ini/LocalFolders.h"

#include "core/MessageService.h"
#include "db/Session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kStaff = 200, kFirstMember = 100001, kClientsEach = 500, kSteps = 50;

benchdb::LargeDb clientsDatabase() {
    schema::SeedOptions options = schema::SeedOptions::large();
    options.firms = 15000;
    options.persons = 5000;
    options.cardsPerClient = 1;
    options.transactions = 1000;  // the editor reads no transaction
    return benchdb::largeDatabase("db-grantsmgr", options);
}

// The staff members and their links, made once: member i sees the 500 clients from the
// (i*97)-th on, firms and persons alike; the first 1,000 firms are every member's default
// (beside the seed's own default links).
void prepare(const benchdb::LargeDb& d) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    if (s.scalar("SELECT COUNT(*) FROM EMPLOYEE WHERE ID_CHELOVEKA = :E", {{"E", kFirstMember}})
            .toInt64() != 0)
        return;
    std::fprintf(stderr, "adding 200 staff members with 100,000 links ...\n");
    const std::string upToStaff =
        "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N "
        "WHERE I < " +
        std::to_string(kStaff - 1) + ") ";
    s.execute(upToStaff +
                  "INSERT INTO EMPLOYEE (ID_CHELOVEKA, F_I_O, POST) SELECT :F + I, "
                  "'Сотрудник ' || I, 'Менеджер' FROM N",
              {{"F", kFirstMember}});
    s.execute(
        "CREATE TEMPORARY TABLE BENCH_CLIENT AS SELECT ROW_NUMBER() OVER (ORDER BY WHO DESC, ID) "
        "- 1 AS K, ID, WHO FROM CLIENT");
    const std::int64_t clients = s.scalar("SELECT COUNT(*) FROM BENCH_CLIENT").toInt64();
    s.execute(upToStaff +
                  "INSERT INTO STAFF_CLIENT (ID_CHELOVEKA, ID_CLIENT, WHO) SELECT :F + N.I, C.ID, "
                  "C.WHO FROM N JOIN BENCH_CLIENT C ON (C.K - N.I * 97 + :C) % :C < :E",
              {{"F", kFirstMember}, {"C", clients}, {"E", std::int64_t(kClientsEach)}});
    s.execute(
        "INSERT INTO STAFF_CLIENT (ID_CHELOVEKA, ID_CLIENT, WHO) SELECT 0, C.ID, C.WHO FROM "
        "BENCH_CLIENT C WHERE C.K < 1000 AND NOT EXISTS (SELECT 1 FROM STAFF_CLIENT S WHERE "
        "S.ID_CHELOVEKA = 0 AND S.ID_CLIENT = C.ID AND S.WHO = C.WHO)");
    s.execute("DROP TABLE BENCH_CLIENT");
    s.commit();
}

struct Figures {
    double firstPaint = 0, staffStepMean = 0, staffStepMax = 0, clientsPage = 0;
    double clientStepMean = 0, clientStepMax = 0;
    int staff = 0, clients = 0, links = 0;
};

// Steps `grid` one row at a time from its first row; the mean and the longest step.
void stepThrough(QTableView* grid, double& mean, double& longest) {
    grid->setFocus();
    QElapsedTimer clock;
    double sum = 0;
    for (int row = 1; row <= kSteps && row < grid->model()->rowCount(); ++row) {
        clock.restart();
        grid->setCurrentIndex(grid->model()->index(row, 1));
        QApplication::processEvents();
        const double step = double(clock.nsecsElapsed()) / 1e9;
        sum += step;
        longest = std::max(longest, step);
    }
    mean = sum / kSteps;
}

bool run(const benchdb::LargeDb& d, Figures& f) {
    int argc = 1;
    char name[] = "bench_grantsmgr";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    core::MessageService::install(std::make_shared<core::RecordingMessageService>());
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});

    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<grantsmgr::TfmAccessEmployeClient> editor(
        framework::TDlgBaseForm::CreateDlg<grantsmgr::TfmAccessEmployeClient>(nullptr, &s, d.schema,
                                                                              false, 0));
    editor->show();
    QApplication::processEvents();
    f.firstPaint = double(clock.nsecsElapsed()) / 1e9;
    auto* staff = editor->findChild<QTableView*>("dbgEmploye");
    f.staff = staff->model()->rowCount();
    stepThrough(staff, f.staffStepMean, f.staffStepMax);
    f.links = editor->findChild<QTableView*>("dbgEmployeClients")->model()->rowCount();

    clock.restart();
    editor->PageControl1()->setCurrentIndex(1);
    QApplication::processEvents();
    f.clientsPage = double(clock.nsecsElapsed()) / 1e9;
    auto* clients = editor->findChild<QTableView*>("dbgClients");
    f.clients = clients->model()->rowCount();
    stepThrough(clients, f.clientStepMean, f.clientStepMax);
    editor.reset();
    return f.staff > kStaff && f.links > 0 && f.clients >= 20000;
}

}  // namespace

int main() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const benchdb::LargeDb d = clientsDatabase();
    const fs::path folder = fs::path(TESS_BENCH_DIR) / "grantsmgr";
    fs::create_directories(folder);
    ini::LocalFolders::setOverride(ini::LocalFolders{folder, folder, folder});
    prepare(d);
    std::printf("the staff-to-client access editor, 20,000 clients, 200 staff, 100,000 links:\n");
    Figures f;
    const benchsupport::ChildResult r = benchsupport::runInChild([&] {
        const bool ok = run(d, f);
        std::printf(
            "  first paint %.3f s (%d staff rows); staff step mean %.1f ms, longest %.1f ms "
            "(%d clients of the last member shown)\n  clients page %.3f s (%d clients); client step "
            "mean %.1f ms, longest %.1f ms\n",
            f.firstPaint, f.staff, f.staffStepMean * 1e3, f.staffStepMax * 1e3, f.links,
            f.clientsPage, f.clients, f.clientStepMean * 1e3, f.clientStepMax * 1e3);
        const bool met = f.firstPaint < 2 && f.clientsPage < 2 && f.staffStepMax < 0.05 &&
                         f.clientStepMax < 0.05;
        std::printf("  goals: paint under 2 s, a step under 50 ms -> %s\n",
                    met ? "met" : "NOT met");
        return ok;
    });
    benchsupport::printFigure("editor session", r);
    std::printf("  goal: peak under 300 MB -> %s\n", r.peakMb < 300 ? "met" : "NOT met");
    return r.ok ? 0 : 1;
}
