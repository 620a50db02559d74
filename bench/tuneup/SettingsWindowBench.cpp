// What the settings window costs on the large seed: made, shown and loaded from the parameter
// module (open), then applied with every setting it edits changed (apply: the database settings
// in one transaction, the workstation's keys after it). The run stays in a transaction that is
// rolled back afterwards, and the workstation's files lie in the benchmark's own folder.
// Goal: open under 1 s, apply under 2 s, peak under 200 MB. The machine's load is printed
// beside the figures.
//
//   cmake --preset release && cmake --build --preset release -j4 --target bench_tuneup
//   build/release/bench/bench_tuneup
#include "SettingsWindow.h"

#include "support/ChildRun.h"
#include "support/LargeDatabase.h"

#include "framework/LibraryBinding.h"

#include "core/MessageService.h"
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
        const auto start = std::chrono::steady_clock::now();
        auto* window = framework::TComBaseForm::create<tuneup::TFrmOC_Settings>(
            framework::FormArgs{nullptr, "1111", &s, "TESSARON5"});
        window->show();
        QApplication::processEvents();
        const auto opened = std::chrono::steady_clock::now();
        changed = changeEverything(window);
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
