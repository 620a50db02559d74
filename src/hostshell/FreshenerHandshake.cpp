#include "hostshell/FreshenerHandshake.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hostshell {
namespace {

// Starts `path` detached (a grandchild, so the launcher need not reap it and the updater
// outlives the launcher); descriptors without close-on-exec are inherited. Returns 0 or the errno of the failure.
int spawnDetached(const std::string& path, const std::string (&args)[3]) {
    int status[2];
    if (pipe2(status, O_CLOEXEC) != 0) return errno;
    // Everything exec needs is prepared before fork: the child may only make
    // async-signal-safe calls.
    const char* argv[] = {path.c_str(), args[0].c_str(), args[1].c_str(), args[2].c_str(),
                          nullptr};
    const pid_t child = fork();
    if (child < 0) {
        const int err = errno;
        close(status[0]);
        close(status[1]);
        return err;
    }
    if (child == 0) {
        close(status[0]);
        setsid();
        const pid_t grandchild = fork();
        if (grandchild < 0) {
            const int err = errno;
            (void)!write(status[1], &err, sizeof err);
            _exit(1);
        }
        if (grandchild > 0) _exit(0);
        execv(argv[0], const_cast<char* const*>(argv));
        const int err = errno;
        (void)!write(status[1], &err, sizeof err);
        _exit(127);
    }
    close(status[1]);
    int err = 0;
    ssize_t got;
    do {
        got = read(status[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    close(status[0]);
    int childStatus = 0;
    while (waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
    }
    return got == ssize_t(sizeof err) ? err : 0;
}

}  // namespace

FreshenerHandshake::FreshenerHandshake(std::filesystem::path programFolder,
                                       std::chrono::milliseconds wait)
    : programFolder_(std::move(programFolder)), wait_(wait) {}

FreshenerHandshake::~FreshenerHandshake() { closeRead(); }

void FreshenerHandshake::closeRead() {
    if (readFd_ >= 0) close(readFd_);
    readFd_ = -1;
}

bool FreshenerHandshake::StartFreshener(int langId) {
    startError_.clear();
    const auto path = programFolder_ / ProgramName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;

    int fds[2];
    if (pipe(fds) != 0) {
        startError_ = std::strerror(errno);
        return false;
    }
    // Only the write end goes to the updater.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string args[3] = {std::to_string(fds[1]), std::to_string(getpid()),
                                 std::to_string(langId)};
    const int err = spawnDetached(path.string(), args);
    close(fds[1]);
    if (err != 0) {
        close(fds[0]);
        startError_ = std::strerror(err);
        return false;
    }
    closeRead();
    readFd_ = fds[0];
    return true;
}

std::optional<bool> FreshenerHandshake::WaitFreshenerReply() {
    if (readFd_ < 0) return std::nullopt;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::string line;
    for (;;) {
        const auto left =
            wait_ - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        if (left.count() <= 0) break;
        pollfd pfd{readFd_, POLLIN, 0};
        const int ready = poll(&pfd, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[64];
        const ssize_t got = read(readFd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // the updater closed its end without a reply
        line.append(buffer, std::size_t(got));
        const auto nl = line.find('\n');
        if (nl == std::string::npos) continue;
        // Later replies stay unread: the launcher takes only the first. The pipe stays open
        // while this object lives, so an updater that goes on writing is not killed by a
        // broken pipe.
        return line.substr(0, nl) == "1";
    }
    return std::nullopt;
}

}  // namespace hostshell
