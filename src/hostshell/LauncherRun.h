#pragma once

#include <chrono>
#include <filesystem>

namespace settings {
class ConsoleConfig;
class LauncherTexts;
}

namespace hostshell {

class LoginDatabase;
class Prompts;
class TfmMain;
class TDM;
struct ConnectionRequest;

// The start-up after the command line: the data module, the login, the splash, the main window
// with its configuration and the message loop, and the language written back at the end.
struct LauncherRun {
    std::filesystem::path programFolder;
    settings::ConsoleConfig& console;
    Prompts& prompts;
    LoginDatabase& database;
    settings::LauncherTexts& launcherTexts;
    std::chrono::milliseconds splashTime{2300};
    // Runs the message loop; tests replace it (the default is QApplication::exec).
    int (*exec)() = nullptr;

    // Returns the program's exit code.
    int run(const ConnectionRequest& request);
};

}  // namespace hostshell
