#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include "core/MessageService.h"

namespace settings {
class ConsoleConfig;
}
namespace textbank {
class LauncherTexts;
}

namespace hostshell {

class LoginDatabase;
struct ConnectPromptRequest;
struct LoginValues;
struct SysUser;
class TfmMain;
class TDM;
struct ConnectionRequest;

// The start-up after the command line: the data module, the login, the splash, the main window
// with its configuration and the message loop, and the language written back at the end.
struct LauncherRun {
    std::filesystem::path programFolder;
    settings::ConsoleConfig& console;
    core::MessageService& prompts;
    LoginDatabase& database;
    textbank::LauncherTexts& launcherTexts;
    std::chrono::milliseconds splashTime{2300};
    std::filesystem::path moduleFolder;  // empty: the program folder
    // Runs the message loop over the shown main window; tests replace it (the default is
    // QApplication::exec).
    std::function<int(TfmMain&)> exec;
    // The connect dialog and the forced password change; tests script them.
    std::function<std::optional<LoginValues>(const ConnectPromptRequest&)> connectPrompt;
    std::function<bool(TDM&, const SysUser&)> forcePasswordDialog;

    // Returns the program's exit code.
    int run(const ConnectionRequest& request);
};

}  // namespace hostshell
