#pragma once

// A service module driven in a benchmark as the launcher hosts it: the workstation's folders
// in a folder of the bench's own, messages and the desktop recorded, the dialog and picker
// libraries beside the program, a launcher console on the bench's session. And a run measured
// beside it: the machine's load before and after, and the memory in the first and the last
// quarter of the run (flat when nothing grows with the work done). Header-only: each benchmark
// includes it.

#include "support/ChildRun.h"

#include "framework/ITessaron.h"
#include "framework/LibraryBinding.h"
#include "framework/ServiceModule.h"

#include "host/LauncherConsole.h"
#include "host/MessageWindow.h"
#include "host/RecordingDesktopService.h"
#include "ini/LocalFolders.h"

#include "core/MessageService.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace benchsupport {

inline double residentMb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs `work`, sampling the memory every half second, and puts the load and the quarters'
// memory among the benchmark's counters.
inline void measuredRun(benchmark::State& state, const std::function<void()>& work) {
    std::atomic<bool> running = true;
    std::vector<double> samples;
    std::thread sampler([&] {
        while (running) {
            samples.push_back(residentMb());
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    });
    const double loadBefore = loadAverage();
    work();
    running = false;
    sampler.join();
    state.counters["load1_before"] = loadBefore;
    state.counters["load1_after"] = loadAverage();
    if (samples.empty()) return;
    const std::size_t quarter = std::max<std::size_t>(1, samples.size() / 4);
    auto average = [&](std::size_t from) {
        double sum = 0;
        for (std::size_t i = from; i < from + quarter && i < samples.size(); ++i) sum += samples[i];
        return sum / double(quarter);
    };
    state.counters["rss_first_quarter_MB"] = average(0);
    state.counters["rss_last_quarter_MB"] = average(samples.size() - quarter);
}

// The process's peak memory among the benchmark's counters.
inline void countPeak(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

class ModuleHost {
public:
    // The workstation's folders are TESS_BENCH_DIR/`folderName`, made empty.
    ModuleHost(const std::string& folderName, db::Session& session, const std::string& schema)
        : folder_(std::filesystem::path(TESS_BENCH_DIR) / folderName),
          messages_(std::make_shared<core::RecordingMessageService>()),
          console_(version()) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ini::LocalFolders::setOverride(ini::LocalFolders{folder_, folder_, folder_});
        core::MessageService::install(messages_);
        host::DesktopService::setInstance(&desktop_);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        console_.setSession(schema, &session);
        host::setMainWindow(console_.handle());
    }
    ~ModuleHost() {
        host::setMainWindow(0);
        host::DesktopService::setInstance(nullptr);
        core::MessageService::install(nullptr);
        ini::LocalFolders::setOverride(std::nullopt);
    }
    ModuleHost(const ModuleHost&) = delete;
    ModuleHost& operator=(const ModuleHost&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    core::RecordingMessageService& messages() { return *messages_; }

    // The first service of `file` (in TESS_BIN_DIR) with every right, shown; the window is the
    // caller's to delete, the module stays loaded while `module` lives.
    QWidget* open(const char* file, std::unique_ptr<framework::ServiceModule>& module) {
        module = framework::ServiceModule::load(TESS_BIN_DIR, file);
        const std::string guid = module->services().front();
        framework::ITessaron* service = module->initServiceForm(
            guid, "1" + std::string(module->accessList(guid).size(), '1'), callback_.callback());
        QWidget* window = service->serviceWidget();
        window->show();
        return window;
    }

private:
    struct Callback : framework::ServiceCallback {
        int ExecServiceCmd(const char*, const char*, int) override { return 0; }
    };
    static host::TFileVerInfo version() {
        host::TFileVerInfo v;
        v.FileVersion = "5.0.0.0";
        v.ProductVersion = "5.0";
        return v;
    }

    std::filesystem::path folder_;
    std::shared_ptr<core::RecordingMessageService> messages_;
    host::RecordingDesktopService desktop_;
    host::LauncherConsole console_;
    Callback callback_;
};

}  // namespace benchsupport
