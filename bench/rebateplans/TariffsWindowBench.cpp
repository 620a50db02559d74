// The discount tariffs window as a user works in it, over 1,000 tariffs added to the large seed
// (each with a scale of 20 intervals, 50 clients and 5 sections of 200 content rows: a million
// content rows in all): the window made and shown (first paint), then stepped through 100
// tariffs one row at a time (each step reads the tariff's scale, clients, groups and prices
// again). Then, on a tariff of its own whose section holds 100 points of sale, the content dialog
// writes one row per point of sale × service for 50 services (5,000 rows in one operation),
// picked in the section's point-of-sale picker and Pickerlib's service picker as a person picks
// them; each run first takes the previous run's rows away. Goals: first paint under 2 s, a step
// under 50 ms, the write under 3 s, peak under 300 MB. The machine's load is printed beside the
// figures.
//
//   cmake --preset release && cmake --build --preset release -j3 --target bench_rebateplans
//   build/release/bench/bench_rebateplans
#include "TfmDTarif.h"

#include "support/ChildRun.h"
#include "support/LargeDatabase.h"

#include "framework/LibraryBinding.h"
#include "framework/QueryDataSet.h"
#include "framework/TDlgBaseForm.h"
#include "framework/TSelectBaseFrm.h"

#include "widgets/TEditPanel.h"

#include "ini/LocalFolders.h"

#include "core/DateTime.h"
#include "core/MessageService.h"
#include "data/DataSet.h"
#include "db/Session.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kTariffs = 1000, kFirstTariff = 100001;
constexpr int kTarget = 99001, kTargetSection = 99001;  // the content dialog's tariff
constexpr int kPoints = 100, kServices = 50;

// Rows 1..n of a recursive counter, for INSERT ... SELECT.
std::string upTo(int n) {
    return "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " +
           std::to_string(n) + ") ";
}

// The tariffs, their scales, clients, sections and content; the target tariff with its 100
// points of sale and the 50 services. Made once; the target's content rows go before each run.
void prepare(const benchdb::LargeDb& d) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    if (s.scalar("SELECT COUNT(*) FROM DT_TARIFF WHERE ID = :T", {{"T", kTarget}}).toInt64() == 0) {
        std::fprintf(stderr, "adding 1,000 tariffs with a million content rows ...\n");
        const std::string first = std::to_string(kFirstTariff - 1);
        s.execute(upTo(kTariffs) +
                  "INSERT INTO DT_TARIFF (ID, NAME, COMP_TYPE, ROUND_TYPE, SEND_FLAGS) SELECT " +
                  first + " + I, 'Тариф ' || I, 'PRICESERV', 'ROUNDDISC', I % 4 FROM N");
        s.execute(upTo(kTariffs) +
                  "INSERT INTO RP_PARAM (ID, NAME, DESCRIPTION, PERIOD_FINISH, PERIOD_LENGTH, "
                  "PERIOD_MEASUREMENT, ESTIMATE_SUMPRICE, WITH_DPOS, WITH_DBASE, SUM_CLIENT, "
                  "DIVIDE_BY_SERVICE) SELECT " +
                  first + " + I, 'Шкала ' || I, NULL, 'MSPR', 1, 'M', 1, 0, 1, 0, 0 FROM N");
        s.execute(upTo(kTariffs) +
                  "INSERT INTO RP_TARIFF (ID_DTARIF, DESCRIPTION, ID_DTARIF_PARAM, "
                  "ID_DTARIF_PERIOD_PARAM) SELECT " +
                  first + " + I, 'Скидка от объёма', " + first + " + I, NULL FROM N");
        s.execute(upTo(kTariffs * 20) +
                  "INSERT INTO RP_PARAM_VAL (ID, ID_PARAM, MIN_VAL, MAX_VAL, CLIENT_VAL, "
                  "SERVICE_ID) SELECT 1000000 + I, " +
                  first +
                  " + (I + 19) / 20, ((I - 1) % 20) * 1000, CASE WHEN I % 20 = 0 THEN NULL ELSE "
                  "((I - 1) % 20 + 1) * 1000 END, -((I - 1) % 20) * 0.1, NULL FROM N");
        s.execute(upTo(kTariffs * 50) +
                      "INSERT INTO DT_CLIENT (ID_DTARIF, ID_CLIENT, WHO, DATE_FROM, DATE_TO, "
                      "IS_ACTIVE) SELECT " +
                      first + " + (I + 49) / 50, 1 + (I - 1) % 50, 1, :F, :E, I % 2 FROM N",
                  {{"F", core::DateTime::fromDate(2000, 1, 1)},
                   {"E", core::DateTime::fromDate(9999, 12, 31)}});
        s.execute(upTo(kTariffs * 5) +
                  "INSERT INTO DT_SECTION (ID, ID_DTARIF, NAME, SORT_ORDER) SELECT 500000 + I, " +
                  first + " + (I + 4) / 5, 'Секция ' || I, (I - 1) % 5 FROM N");
        s.execute(upTo(kTariffs * 5 * 200) +
                  "INSERT INTO DT_ITEM (ID, ID_SECTION, ID_SERVICE, CLIENT_TYPE_VAL, VALUE) "
                  "SELECT 1000000 + I, 500000 + (I + 199) / 200, 1 + I % 9, 'P', -(I % 7) FROM N");
        // The target: one section with 100 new points of sale, and 50 new services.
        s.execute(
            "INSERT INTO DT_TARIFF (ID, NAME, COMP_TYPE, ROUND_TYPE, SEND_FLAGS) VALUES (:T, "
            "'Содержание', 'PRICESERV', 'ROUNDDISC', 3)",
            {{"T", kTarget}});
        s.execute("INSERT INTO DT_SECTION (ID, ID_DTARIF, NAME) VALUES (:S, :T, 'Все точки')",
                  {{"S", kTargetSection}, {"T", kTarget}});
        s.execute(upTo(kPoints) +
                  "INSERT INTO POS (ID_EMITENT, ID_FILIAL, ID_POS, NAME, ADDRESS, POS_CURRENCY, "
                  "IN_WORK) SELECT 1, 1, 9000 + I, 'Бенч-АЗС ' || I, 'Трасса ' || I, 1, 1 FROM N");
        s.execute(upTo(kPoints) +
                      "INSERT INTO DT_SECTION_POS (ID_SECTION, ID_DTARIF, ID_POS_EMITENT, "
                      "ID_POS_FILIAL, ID_POS) SELECT :S, :T, 1, 1, 9000 + I FROM N",
                  {{"S", kTargetSection}, {"T", kTarget}});
        s.execute(upTo(kPoints) +
                      "INSERT INTO RP_SECTION_POS_KEY (ID, ID_SECTION, ID_POS_EMITENT, "
                      "ID_POS_FILIAL, ID_POS) SELECT 990000 + I, :S, 1, 1, 9000 + I FROM N",
                  {{"S", kTargetSection}});
        s.execute(upTo(kServices) +
                  "INSERT INTO SERVICE (ID, NAME, MEASUREMENT) SELECT 9000 + I, 'Бенч-услуга ' "
                  "|| I, 'л' FROM N");
    }
    s.execute(
        "DELETE FROM RP_ITEM_PLACE WHERE ID_DTARIF_ITEMS IN (SELECT ID FROM DT_ITEM WHERE "
        "ID_SECTION = :S)",
        {{"S", kTargetSection}});
    s.execute("DELETE FROM DT_ITEM WHERE ID_SECTION = :S", {{"S", kTargetSection}});
    s.commit();
}

// Runs `drive` on the next modal window of that object name once it shows.
void whenModal(const char* name, std::function<void(QWidget&)> drive) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, name, drive] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w->objectName() != name) return;
        timer->stop();
        timer->deleteLater();
        drive(*w);
    });
    timer->start(1);
}

void clickButton(QWidget& w, const char* name) {
    w.findChild<QAbstractButton*>(name)->click();
}

// Marks the rows of a picker whose texts begin with `prefix` (all: every row) and confirms.
void pickRows(QWidget& picker, const QString& prefix) {
    auto& select = static_cast<framework::TSelectBaseFrm&>(picker);
    QTableView* view = select.MainGrid();
    view->setFocus();
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        bool match = prefix.isEmpty();
        for (int col = 0; col < view->model()->columnCount() && !match; ++col)
            match = view->model()->index(row, col).data().toString().contains(prefix);
        if (!match) continue;
        view->setCurrentIndex(view->model()->index(row, 1));
        QTest::keyClick(view, Qt::Key_Space);
    }
    select.OkBtn()->click();
}

struct Figures {
    double firstPaint = 0, stepMean = 0, stepMax = 0, write = 0;
    int tariffs = 0;
    std::int64_t written = 0;
};

bool run(const benchdb::LargeDb& d, Figures& f) {
    int argc = 1;
    char name[] = "bench_rebateplans";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    core::MessageService::install(std::make_shared<core::RecordingMessageService>());
    const fs::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    framework::Pickerlib().setFolder(bin.string());
    framework::Dialogkit().setFolder(bin.string());
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});

    QElapsedTimer clock;
    clock.start();
    auto* window = framework::TComBaseForm::create<rebateplans::TfmDTarif>(
        framework::FormArgs{nullptr, "11111", &s, d.schema});
    window->show();
    QApplication::processEvents();
    f.firstPaint = clock.nsecsElapsed() / 1e9;
    auto* grid = window->findChild<QTableView*>("dbgTarif");
    f.tariffs = grid->model()->rowCount();
    grid->setFocus();
    for (int row = 1; row <= 100; ++row) {
        clock.restart();
        grid->setCurrentIndex(grid->model()->index(row, 1));
        QApplication::processEvents();
        const double step = clock.nsecsElapsed() / 1e9;
        f.stepMean += step / 100;
        f.stepMax = std::max(f.stepMax, step);
    }

    // The content dialog of the target tariff's section: every point of sale, the 50 services.
    window->OraQuery1()->locate("ID_DTARIF", {core::Variant(std::int64_t(kTarget))});
    QApplication::processEvents();
    whenModal("TfmSection", [&](QWidget& sections) {
        whenModal("TfmContentEdit", [&](QWidget& dialog) {
            dialog.findChild<QRadioButton*>("gbPOSItem1")->click();
            whenModal("TFormSectionPOS_Select", [](QWidget& p) { pickRows(p, QString()); });
            dialog.findChild<widgets::TEditPanel*>("edpaSelectPOS")->ButtonAction()->click();
            dialog.findChild<QRadioButton*>("gbSrvItem1")->click();
            whenModal("TSelectService", [](QWidget& p) { pickRows(p, "Бенч-услуга"); });
            dialog.findChild<widgets::TEditPanel*>("edpaSelectSrv")->ButtonAction()->click();
            dialog.findChild<QRadioButton*>("rgDiscontTypeItem2")->click();
            dialog.findChild<QLineEdit*>("rxcalcCalc")->setText("2");
            // Measured from OK to the sections window taking over again, its list re-read.
            whenModal("TfmSection", [&](QWidget& back) {
                f.write = clock.nsecsElapsed() / 1e9;
                back.close();
            });
            clock.restart();
            static_cast<framework::TDlgBaseForm&>(dialog).OkBtn()->click();
        });
        clickButton(sections, "ActionINS_REBATEPLANS_ITEMSBtn");
    });
    clickButton(*window, "acTarifDetailBtn");
    f.written =
        s.scalar("SELECT COUNT(*) FROM DT_ITEM WHERE ID_SECTION = :S", {{"S", kTargetSection}})
            .toInt64();
    delete window;
    return f.tariffs > kTariffs && f.written == kPoints * kServices;
}

}  // namespace

int main() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const benchdb::LargeDb d = benchdb::largeDatabase("db-rebateplans");
    const fs::path folder = fs::path(TESS_BENCH_DIR) / "rebateplans";
    fs::create_directories(folder);
    ini::LocalFolders::setOverride(ini::LocalFolders{folder, folder, folder});
    prepare(d);
    Figures f;
    const benchsupport::ChildResult r = benchsupport::runInChild([&] {
        const bool ok = run(d, f);
        std::printf(
            "the tariffs window over %d tariffs (20 intervals, 50 clients, 5 sections of 200 "
            "content rows each):\n"
            "  first paint            %8.3f s\n"
            "  a step (100 tariffs)   %8.3f s mean, %.3f s at most\n"
            "the content dialog, %d points of sale x %d services in one operation:\n"
            "  write                  %8.3f s (%lld rows)\n",
            f.tariffs, f.firstPaint, f.stepMean, f.stepMax, kPoints, kServices, f.write,
            static_cast<long long>(f.written));
        std::fflush(stdout);
        const bool met = f.firstPaint < 2 && f.stepMax < 0.05 && f.write < 3;
        std::printf(
            "  goals: first paint under 2 s, a step under 50 ms, the write under 3 s -> %s\n",
            met ? "met" : "NOT met");
        return ok;
    });
    benchsupport::printFigure("whole run", r);
    if (r.ok) std::printf("  goal: peak under 300 MB -> %s\n", r.peakMb < 300 ? "met" : "NOT met");
    return r.ok ? 0 : 1;
}
