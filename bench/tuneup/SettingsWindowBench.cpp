// What the settings window costs on the large seed with 1,000 services, 500 point-of-sale groups
// and 200 change types (added inside the run): made, shown and loaded from the parameter module
// with its lists (open), then applied with every setting and every list row changed (apply: the
// database settings and the rows in one transaction, the workstation's keys after it). The run
// stays in a transaction that is rolled back afterwards, and the workstation's files lie in the
// benchmark's own folder. Goal: open under 1 s, apply under 2 s, peak under 200 MB. The machine's
// load is printed beside the figures.
//
//   cmake --preset release && cmake --build --preset release -j4 --target bench_tuneup
//   build/release/bench/bench_tuneup
#include "SettingsWindow.h"

#include "support/ChildRun.h"
#include "support/LargeDatabase.h"

#include "framework/LibraryBinding.h"

#include "core/MessageService.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "db/Session.h"
#include "ini/LocalFolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>

namespace {

// Kept to the end of the process: the parameter module Pickerlib keeps refers to it.
db::Session& session() {
    static db::Session* s = [] {
        const benchdb::LargeDb d = benchdb::largeDatabase("db-large");
        auto* made = new db::Session;
        made->connect({d.server, "ADMIN", d.password, d.schema});
        return made;
    }();
    return *s;
}

// Every control a person can edit gets another value; returns how many.
int changeEverything(QWidget* window) {
    int changed = 0;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (edit->isReadOnly() || !edit->isEnabled() || edit->objectName().isEmpty()) continue;
        edit->setText(edit->objectName() == "eSMTPPassword" ? "bench-password"
                                                            : edit->text() + "1");
        ++changed;
    }
    for (QPlainTextEdit* memo : window->findChildren<QPlainTextEdit*>())
        if (!memo->isReadOnly()) memo->appendPlainText("строка, \"в кавычках\""), ++changed;
    for (QSpinBox* spin : window->findChildren<QSpinBox*>()) {
        spin->setValue(spin->value() < spin->maximum() ? spin->value() + 1 : spin->value() - 1);
        ++changed;
    }
    for (QCheckBox* check : window->findChildren<QCheckBox*>())
        if (check->isEnabled()) check->click(), ++changed;
    for (QGroupBox* group : window->findChildren<QGroupBox*>())
        for (QRadioButton* button : group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (!button->isChecked() && button->isEnabled()) {
                button->click();
                ++changed;
                break;
            }
    return changed;
}

// The lists' load: services, point-of-sale groups and change types up to these counts.
constexpr int kServices = 1000, kGroups = 500, kChangeTypes = 200;

void addListRows(db::Session& s) {
    const auto count = [&](const char* table) {
        return int(s.scalar(std::string("SELECT COUNT(*) FROM ") + table).toInt64());
    };
    for (int id = 10000, n = count("SERVICE"); n < kServices; ++id, ++n)
        s.execute(
            "INSERT INTO SERVICE (ID, NAME, SNAME, MEASUREMENT, SMLMEASUREMENT, "
            "SERVICE_CODE, OKEI_CODE) VALUES (:ID, :N, :N, 'шт', 'шт', :ID, '796')",
            {{"ID", core::Variant(std::int64_t(id))},
             {"N", core::Variant("Товар " + std::to_string(id))}});
    for (int id = 10000, n = count("POS_GROUP"); n < kGroups; ++id, ++n)
        s.execute("INSERT INTO POS_GROUP (ID, NAME) VALUES (:ID, :N)",
                  {{"ID", core::Variant(std::int64_t(id))},
                   {"N", core::Variant("Группа " + std::to_string(id))}});
    for (int id = 10000, n = count("TUNEUP_CHANGE_OUT_TYPE"); n < kChangeTypes; ++id, ++n)
        s.execute(
            "INSERT INTO TUNEUP_CHANGE_OUT_TYPE (ID, TYPE_NAME, DESCRIPTION, ACTIVE) "
            "VALUES (:ID, :N, :N, 0)",
            {{"ID", core::Variant(std::int64_t(id))},
             {"N", core::Variant("T" + std::to_string(id))}});
}

// Every mark of both exchange lists inverted, every service's accounting name edited.
int changeEveryRow(QWidget* window) {
    int changed = 0;
    for (const char* invert : {"tbtnChgEmitents_Invert_selectBtn", "acInvSellBtn"})
        window->findChild<QToolButton*>(invert)->click();
    for (const char* grid : {"DBGrid_ChgEmitents", "dbgGroupPOS"})
        changed += window->findChild<QTableView*>(grid)->model()->rowCount();
    auto* model =
        static_cast<data::DataSetModel*>(window->findChild<QTableView*>("DBGrid_Service")->model());
    data::DataSet& services = *model->dataSet();
    for (services.first(); !services.eof(); services.next()) {
        services.edit();
        services.fieldByName("New_SNAME")
            .setValue(core::Variant(services.fieldByName("New_SNAME").asString() + "1"));
        services.fieldByName("New_SERVICE_CODE").setValue(core::Variant("0000000001"));
        services.fieldByName("IS_Change").setValue(core::Variant(std::int64_t(1)));
        services.post();
        ++changed;
    }
    return changed;
}

void OpenAndApplySettings(benchmark::State& state) {
    db::Session& s = session();
    const std::filesystem::path folder = std::filesystem::path(TESS_BENCH_DIR) / "tuneup";
    std::filesystem::create_directories(folder);
    ini::LocalFolders::setOverride(ini::LocalFolders{folder, folder, folder});
    core::MessageService::install(std::make_shared<core::RecordingMessageService>());
    framework::Pickerlib().setFolder(TESS_BIN_DIR);
    double openMs = 0, applyMs = 0;
    int changed = 0;
    for (auto _ : state) {
        db::Transaction run(s);  // never committed: the seed stays as it was
        addListRows(s);
        const auto start = std::chrono::steady_clock::now();
        auto* window = framework::TComBaseForm::create<tuneup::TFrmOC_Settings>(
            framework::FormArgs{nullptr, "1111", &s, "TESSARON5"});
        window->show();
        QApplication::processEvents();
        const auto opened = std::chrono::steady_clock::now();
        changed = changeEverything(window) + changeEveryRow(window);
        const auto edited = std::chrono::steady_clock::now();
        window->findChild<QPushButton*>("btnApply")->click();
        const auto applied = std::chrono::steady_clock::now();
        openMs = std::chrono::duration<double, std::milli>(opened - start).count();
        applyMs = std::chrono::duration<double, std::milli>(applied - edited).count();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        delete window;
    }
    framework::Pickerlib().entry<void (*)()>("ReleaseParamDMCache")();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["open_ms"] = openMs;
    state.counters["apply_ms"] = applyMs;
    state.counters["settings_changed"] = changed;
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["load"] = benchsupport::loadAverage();
    state.SetLabel("goal: open under 1 s, apply under 2 s, peak under 200 MB");
}
BENCHMARK(OpenAndApplySettings)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
