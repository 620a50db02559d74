#include "freshener/LauncherLink.h"

#include "core/Error.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

namespace freshener {
namespace {

[[noreturn]] void throwSystemError(int err, const std::string& what) {
    throw core::Error(core::ErrorCategory::External, std::strerror(err), what);
}

// Without pidfd (kernels before 5.3) the process is looked at every 10 ms.
void pollProcessEnd(pid_t pid, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (kill(pid, 0) != 0) {
            if (errno == ESRCH) return;
            if (errno != EPERM) throwSystemError(errno, "kill(" + std::to_string(pid) + ", 0)");
        }
        if (std::chrono::steady_clock::now() >= end) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

void postReply(std::uint32_t pipeEnd, int value) {
    if (pipeEnd > std::uint32_t(INT_MAX)) return;
    const std::string line = std::to_string(value) + "\n";
    ssize_t written;
    do {
        written = write(int(pipeEnd), line.data(), line.size());
    } while (written < 0 && errno == EINTR);
}

void waitForProcessEnd(std::uint32_t pid, std::chrono::milliseconds timeout) {
    if (pid > std::uint32_t(INT_MAX)) throwSystemError(ESRCH, "pid " + std::to_string(pid));
    // A pidfd becomes readable when the process ends, whoever its parent is, and even while it
    // waits to be reaped.
    const int fd = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd < 0) {
        if (errno == ESRCH) return;
        if (errno == ENOSYS) return pollProcessEnd(pid_t(pid), timeout);
        throwSystemError(errno, "pidfd_open(" + std::to_string(pid) + ")");
    }
    const auto end = std::chrono::steady_clock::now() + timeout;
    int err = 0;
    for (;;) {
        // Rounded up and checked again after a time-out: the wait never ends before `timeout`.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd pfd{fd, POLLIN, 0};
        const int ready = poll(&pfd, 1, int(left.count()));
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        if (ready < 0) err = errno;
        break;
    }
    close(fd);
    if (err != 0) throwSystemError(err, "poll(pidfd " + std::to_string(pid) + ")");
}

}  // namespace freshener
