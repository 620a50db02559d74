#pragma once

#include "host/ConsoleChannel.h"

namespace host {

// A module's side of the handshake and what it learnt: one object per module, since every
// module asks for itself. The first request runs one exchange with the launcher; after an
// acknowledged exchange the kept answers are reused, after a failed one the next request asks
// again.
//
//   host::ModuleConsole console;
//   auto info = console.GetConsoleInfo();
//   if (!info.Answered) ...  // not running under the launcher
class HOST_EXPORT ModuleConsole {
public:
    explicit ModuleConsole(std::string requiredVersion = kRequiredLauncherVersion);

    TConsoleInfo GetConsoleInfo();
    TConsoleSession GetConsoleSession();
    db::Session* GetConsoleOraSession();
    std::string GetConsoleShema();

    // One complete exchange, whatever was kept.
    void AskConsole();
    bool handshakeDone() const { return handshakeDone_; }
    const std::string& requiredVersion() const { return requiredVersion_; }

    // The module's answers to the launcher's two records; public for the exchange's window.
    MessageParam HandleConsoleInfo(bool waiting, MessageParam wParam, MessageParam lParam);
    MessageParam HandleConsoleSession(bool waiting, MessageParam wParam, MessageParam lParam);

private:
    std::string requiredVersion_;
    TConsoleInfo info_;
    const char* shema_ = nullptr;
    db::Session* session_ = nullptr;
    bool handshakeDone_ = false;
};

}  // namespace host
