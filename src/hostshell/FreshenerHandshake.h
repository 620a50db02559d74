#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace hostshell {

// The exchange with the updater before the login. The launcher starts "Freshener" from its
// own folder with three decimal arguments: the number of the pipe end on which the updater
// replies, the launcher's process id (the updater waits on it at most a second) and the
// language id. The updater writes one line per product it examines, the decimal reply value:
// 1 an update of that product will run, 0 nothing to do (or it failed). Only the first line
// counts: 1 ends the launcher so that its files can be replaced.
//
//   hostshell::FreshenerHandshake freshener(programFolder);
//   if (freshener.StartFreshener(25) && freshener.WaitFreshenerReply()) return 0;
class FreshenerHandshake {
public:
    static constexpr const char* ProgramName = "Freshener";
    // Whole seconds above 7: the first reply is taken until 8 seconds have passed.
    static constexpr std::chrono::milliseconds DefaultWait{8000};

    explicit FreshenerHandshake(std::filesystem::path programFolder,
                                std::chrono::milliseconds wait = DefaultWait);
    ~FreshenerHandshake();
    FreshenerHandshake(const FreshenerHandshake&) = delete;
    FreshenerHandshake& operator=(const FreshenerHandshake&) = delete;

    // False, silently, when there is no updater; false with startError() set when it could not
    // be started; true when it runs.
    bool StartFreshener(int langId);
    const std::string& startError() const { return startError_; }

    // True when the first reply says an update will run. Nothing when no reply came (within
    // the wait, or the updater closed its end without one). Keep the object until the
    // launcher ends: the updater may write later replies, which are never read.
    std::optional<bool> WaitFreshenerReply();

private:
    void closeRead();

    std::filesystem::path programFolder_;
    std::chrono::milliseconds wait_;
    int readFd_ = -1;
    std::string startError_;
};

}  // namespace hostshell
