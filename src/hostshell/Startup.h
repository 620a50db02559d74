#pragma once

#include "hostshell/CommandLine.h"

#include "core/MessageService.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace settings {
class ConsoleConfig;
}

namespace hostshell {

class FreshenerHandshake;

// What the start-up hands to the login: the language and the connection values of the
// command line. The password is never shown or logged.
struct ConnectionRequest {
    std::string langId = "-1";  // "25" built-in Russian
    std::string langName;
    std::string schema;         // the active scheme
    std::optional<std::string> server;
    std::optional<std::string> user;
    std::optional<std::string> password;
    std::optional<int> home;     // 0..6 when given
    bool disableReconnect = false;
    // The login prompt is shown unless server, user and password were all given.
    bool promptForLogin() const { return !(server && user && password); }
    // Given server or user: the connect dialog does not store the values it was given.
    bool storeLoginValues() const { return !(server || user); }
};

// How the run ended.
enum class StartupEnd {
    Help,          // the help box was shown, or the help printed on the terminal
    Updating,      // the updater will replace the launcher's files
    HomeDialog,    // "/home": the Oracle-home dialog
    SchemaDialog,  // "/scheme": the schema dialog
    SessionEnded,  // the login and main window ran (or the login failed)
};

// The launcher's start-up from the command line to the login: the language, help, the update
// handshake, the dialogs the command line opens and the connection values. The login and the
// main window run behind `runSession`, which returns the program's exit code.
//
//   hostshell::Startup startup({folder, console, prompts});
//   startup.runSession = [&](const ConnectionRequest& r) { return runMainWindow(r); };
//   return startup.run(args);
class Startup {
public:
    struct Environment {
        std::filesystem::path programFolder;
        settings::ConsoleConfig& console;
        core::MessageService& prompts;
        std::chrono::milliseconds freshenerWait{8000};
        std::filesystem::path lockFile;  // empty: the default place
        std::ostream* terminal = nullptr;       // the help on the terminal; null: standard output
        std::istream* passwordInput = nullptr;  // "/password-file=-"; null: standard input
    };

    explicit Startup(Environment env);
    ~Startup();

    std::function<int(const ConnectionRequest&)> runSession;
    std::function<std::string()> schemeDialog;  // default: ShowSchemeDialog
    std::function<int()> homeDialog;            // default: ShowHomeDialog

    int run(const std::vector<std::string>& args);

    StartupEnd ended() const { return ended_; }
    const ConnectionRequest& request() const { return request_; }

private:
    void applyLanguage(const std::vector<std::string>& args);
    bool updateWillRun();
    void takeConnectionValues(const std::vector<std::string>& args);
    // The first line of the file ("-": of standard input); a problem is reported when none.
    std::optional<std::string> readPasswordFile(const std::string& path);
    void reportProblem(const SwitchProblem& problem);

    Environment env_;
    // Kept for the whole run: the reply pipe stays open, so an updater that writes further
    // replies is not stopped by a closed pipe.
    std::unique_ptr<FreshenerHandshake> freshener_;
    ConnectionRequest request_;
    StartupEnd ended_ = StartupEnd::SessionEnded;
};

}  // namespace hostshell
