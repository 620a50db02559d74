#pragma once

// Runs one contender of a benchmark in a child process of its own, so that its time is from
// the start of a process to its saved file and its peak memory is its own, and records the
// machine's load beside the figures. Header-only: each benchmark includes it.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace benchsupport {

struct ChildResult {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;  // user and system time: what the run costs on a loaded machine
    double peakMb = 0;
    double loadBefore = 0, loadAfter = 0;  // one-minute load average of the machine
};

inline double loadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

inline ChildResult waitChild(pid_t pid, std::chrono::steady_clock::time_point start,
                             double loadBefore) {
    ChildResult r;
    r.loadBefore = loadBefore;
    int status = 0;
    rusage usage{};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        r.peakMb = double(usage.ru_maxrss) / 1024.0;
        auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        r.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    r.loadAfter = loadAverage();
    return r;
}

inline double cpuSecondsSoFar() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs `work` in a forked child; a child that throws or returns false fails. `before` (the
// user's login) runs in the child ahead of the clock: the time and cpu are `work`'s alone (the
// peak memory is the child's).
inline ChildResult runInChild(const std::function<bool()>& work,
                              const std::function<void()>& before = {}) {
    const double load = loadAverage();
    int started[2] = {-1, -1};
    if (before && pipe(started) != 0) return {};
    std::fflush(nullptr);
    auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        bool ok = false;
        try {
            if (before) {
                close(started[0]);
                before();
                const double spent = cpuSecondsSoFar();
                if (write(started[1], &spent, sizeof spent) != sizeof spent) _exit(1);
            }
            ok = work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "benchmark child failed: %s\n", e.what());
        }
        std::fflush(nullptr);
        _exit(ok ? 0 : 1);
    }
    double spentBefore = 0;
    if (before) {
        close(started[1]);
        if (read(started[0], &spentBefore, sizeof spentBefore) == sizeof spentBefore)
            start = std::chrono::steady_clock::now();
        close(started[0]);
    }
    ChildResult r = waitChild(pid, start, load);
    r.cpuSeconds -= spentBefore;
    return r;
}

// Runs a program (searched on PATH) with its arguments in a child.
inline ChildResult runProgram(const std::vector<std::string>& argv) {
    const double load = loadAverage();
    std::fflush(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return waitChild(pid, start, load);
}

inline void printFigure(const char* who, const ChildResult& r) {
    if (!r.ok) {
        std::printf("  %-22s failed\n", who);
        return;
    }
    std::printf("  %-22s %8.2f s (cpu %.2f s)  %8.1f MB peak   (load %.2f -> %.2f)\n", who,
                r.seconds, r.cpuSeconds, r.peakMb, r.loadBefore, r.loadAfter);
}

}  // namespace benchsupport
