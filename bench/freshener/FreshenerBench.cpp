// From the launcher starting the updater to its reply, with ten installed products that are
// all enabled and all up to date (every product's two version files are read and compared).
// With no products the updater replies before it reads anything: the cost of starting the
// program and loading its libraries alone.
#include "hostshell/FreshenerHandshake.h"

#include "RealFreshener.h"
#include "VersionFiles.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

fs::path programFolder(int products) {
    const fs::path folder =
        fs::temp_directory_path() / ("bench-freshener-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    hostshell::test::installRealFreshener(folder);
    write(folder / "Res/Langs.ini", "[LANGS]\n25=Ru\n");
    std::string settings;
    for (int i = 0; i < products; ++i) {
        const std::string name = "Product" + std::to_string(i);
        const std::string file = "product" + std::to_string(i) + ".ver";
        const auto bytes = hostshell::test::file80(name, 5, 0, i, 100, 45400.5);
        write(folder / "Data" / file, bytes);
        write(folder / "upd" / name / file, bytes);
        write(folder / "upd" / name / "setup.deb", "package");
        settings += "[" + name +
                    "]\nFreshenerEnabled=1\nPathLocalUpdate=" + (folder / "upd" / name).string() +
                    "\nTestVerFile=" + file + "\nUpdateFile=setup.deb\n";
    }
    write(folder / "Freshener_s.ini", settings);
    return folder;
}

// The updaters started from `folder` that still run.
std::vector<pid_t> updatersOf(const fs::path& folder) {
    const fs::path program = folder / "Freshener";
    std::vector<pid_t> found;
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        std::error_code unreadable;
        if (fs::read_symlink(it->path() / "exe", unreadable) == program)
            found.push_back(pid_t(std::atoi(it->path().filename().c_str())));
    }
    return found;
}

// An updater goes on after its reply (it reads its language files): the next start, and the
// removal of the folder, wait until every updater started from `folder` has ended, or one
// would find its files gone and stop on a box. One that has not ended within ten seconds
// waits on a box: it is ended, and false returned.
bool waitForUpdaters(const fs::path& folder) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        const std::vector<pid_t> running = updatersOf(folder);
        if (running.empty()) return true;
        if (std::chrono::steady_clock::now() > until) {
            for (pid_t pid : running) kill(pid, SIGKILL);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void StartToReply(benchmark::State& state) {
    // A box that falls due in the started updater opens off screen, never on a display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const fs::path folder = programFolder(int(state.range(0)));
    for (auto _ : state) {
        hostshell::FreshenerHandshake handshake(folder);
        if (!handshake.StartFreshener(25)) state.SkipWithError("the updater did not start");
        if (handshake.WaitFreshenerReply() != false) state.SkipWithError("no reply 0");
        state.PauseTiming();
        if (!waitForUpdaters(folder))
            state.SkipWithError("an updater did not end within 10 s of its reply");
        state.ResumeTiming();
    }
    fs::remove_all(folder);
}
BENCHMARK(StartToReply)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
