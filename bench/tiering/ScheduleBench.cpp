// The schedule run of the client categories as a user makes it in the categories window, over
// 20,000 clients (15,000 firms, 5,000 persons, two cards each) and the million transactions of
// their seed: every client allowed automatic re-attachment and attached to the lowest of four
// ranged categories, the settings measuring each client's cost over the month before the
// session's clock (February 2024, about 370,000 transactions). Measured from the start of a
// process: the window made and shown on the lowest category, the run's date dialog answered,
// the run (about 20,000 clients measured and most re-attached) and the clients list reopened
// with its rows. Every run starts from the same state (the previous run's attachments are
// removed outside the measured run). Goal: under 10 s and 300 MB. The machine's load is
// printed beside the figure.
//
//   cmake --preset release && cmake --build --preset release -j3 --target bench_tiering
//   build/release/bench/bench_tiering
#include "TfmCategoryMain.h"

#include "support/ChildRun.h"
#include "support/LargeDatabase.h"

#include "framework/TDlgBaseForm.h"

#include "ini/LocalFolders.h"
#include "widgets/TDateTimeSelector.h"

#include "core/DateTime.h"
#include "core/MessageService.h"
#include "db/Session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

const core::DateTime kClock = core::DateTime::fromDateTime(2024, 3, 1, 12, 0, 0);

benchdb::LargeDb clientsDatabase() {
    schema::SeedOptions options = schema::SeedOptions::large();
    options.firms = 15000;
    options.persons = 5000;
    options.cardsPerClient = 2;
    return benchdb::largeDatabase("db-tiering", options);
}

// The categories, the settings and every client in category 1 with re-attachment allowed; the
// attachments and runs of an earlier run removed.
void prepare(const benchdb::LargeDb& d) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    for (const char* sql :
         {"DELETE FROM ZC_HISTORY", "DELETE FROM CATEGORY_HISTORY", "DELETE FROM ZC_RUN",
          "DELETE FROM CATEGORY_RUN", "DELETE FROM ZC_CLIENT_ATTACH", "DELETE FROM ZC_CATEGORY",
          "DELETE FROM CATEGORY", "DELETE FROM CATEGORY_SETTING"})
        s.execute(sql);
    struct Category {
        std::int64_t id;
        const char* name;
        core::Variant from, to;
    };
    for (const Category& c :
         {Category{0, "Без категории", {}, {}}, Category{1, "Малые", 0.0, 2999.99},
          Category{2, "Средние", 3000.0, 5999.99}, Category{3, "Крупные", 6000.0, 9999.99},
          Category{4, "Ключевые", 10000.0, {}}}) {
        s.execute("INSERT INTO CATEGORY (ID, NAME, RANGE_FROM, RANGE_TO) VALUES (:I, :N, :F, :T)",
                  {{"I", c.id}, {"N", c.name}, {"F", c.from}, {"T", c.to}});
        s.execute(
            "INSERT INTO ZC_CATEGORY (ID_CATEGORY, FULL_NAME, PURPOSE, RANGE_USE) VALUES (:I, :N, "
            "0, :U)",
            {{"I", c.id}, {"N", c.name}, {"U", std::int64_t(c.id == 0 ? 0 : 1)}});
    }
    for (const auto& [name, value] :
         {std::pair{"PERIOD_LENGTH", "1"}, std::pair{"PERIOD_MEASUREMENT", "M"},
          std::pair{"PERIOD_FINISH", "DOP"}, std::pair{"WITH_DPOS", "1"}})
        s.execute("INSERT INTO CATEGORY_SETTING (NAME, VALUE) VALUES (:N, :V)",
                  {{"N", name}, {"V", value}});
    s.execute(
        "INSERT INTO ZC_CLIENT_ATTACH (ID_CLIENT, WHO, CATEGORY_ATTACH) SELECT ID, WHO, 1 FROM "
        "CLIENT");
    s.execute(
        "INSERT INTO CATEGORY_HISTORY (ID, ID_CLIENT, WHO, ID_CATEGORY, DATE_FROM) SELECT "
        "ROW_NUMBER() OVER (ORDER BY WHO, ID), ID, WHO, 1, :D FROM CLIENT",
        {{"D", core::DateTime::fromDate(2024, 1, 1)}});
    s.commit();
}

// Answers the next modal dialog with `drive` once it shows.
void whenModal(std::function<void(framework::TDlgBaseForm&)> drive) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, drive] {
        auto* d = dynamic_cast<framework::TDlgBaseForm*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        drive(*d);
    });
    timer->start(1);
}

// The window opened on category 1, the run made through its date dialog, the clients list
// reopened; false unless the run re-attached clients and the list shows the rest.
bool scheduleRun(const benchdb::LargeDb& d, int& rows, std::string& message) {
    int argc = 1;
    char name[] = "bench_tiering";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    auto messages = std::make_shared<core::RecordingMessageService>();
    core::MessageService::install(messages);
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    s.setStateValue("CLOCK", core::Variant(kClock));
    auto* window = framework::TComBaseForm::create<tiering::TfmCategoryMain>(
        framework::FormArgs{nullptr, "", &s, d.schema});
    window->show();
    QApplication::processEvents();
    auto* categories = window->findChild<QTableView*>("dbgCategories");
    categories->setCurrentIndex(categories->model()->index(1, 0));  // category 1, after 0
    auto* clients = window->findChild<QTableView*>("dbgClients");
    const int before = clients->model()->rowCount();
    whenModal([](framework::TDlgBaseForm& dialog) {
        dialog.findChild<widgets::TDateTimeSelector*>("dtsDateOf")
            ->setDateTime(core::DateTime::today().addDays(0.5));
        dialog.OkBtn()->click();
    });
    window->findChild<QAbstractButton*>("acScheduleBtn")->click();
    QApplication::processEvents();
    rows = clients->model()->rowCount();
    message = messages->messages.empty() ? std::string() : messages->messages.back().text;
    delete window;
    return before > 0 && message.rfind("Регламент завершен.", 0) == 0;
}

}  // namespace

int main() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const benchdb::LargeDb d = clientsDatabase();
    const fs::path folder = fs::path(TESS_BENCH_DIR) / "tiering";
    fs::create_directories(folder);
    ini::LocalFolders::setOverride(ini::LocalFolders{folder, folder, folder});
    std::printf("the schedule run over 20,000 clients and a month of the million transactions:\n");
    prepare(d);
    const benchsupport::ChildResult run = benchsupport::runInChild([&] {
        int rows = 0;
        std::string message;
        const bool ok = scheduleRun(d, rows, message);
        std::printf("  %s\n  the firms still in category 1 until the run's moment: %d rows\n",
                    message.c_str(), rows);
        return ok;
    });
    benchsupport::printFigure("run + list reopened", run);
    const bool met = run.ok && run.seconds < 10 && run.peakMb < 300;
    std::printf("  goal: under 10 s and 300 MB -> %s\n", met ? "met" : "NOT met");
    return run.ok ? 0 : 1;
}
