// Hostshell: the launcher the user starts.
#include "hostshell/LauncherRun.h"
#include "hostshell/SessionLoginDatabase.h"
#include "hostshell/Startup.h"

#include "core/MessageService.h"
#include "ini/LocalFolders.h"
#include "schema/core/StandIn.h"
#include "settings/ConsoleConfig.h"
#include "textbank/LauncherTexts.h"

#include <QApplication>

#include <iostream>

namespace {

// The help asked for on a terminal needs no window system, which a terminal may not have.
int printTerminalHelp(const std::vector<std::string>& args) {
    const auto folders = ini::LocalFolders::current();
    settings::ConsoleConfig console(folders.local, folders.program,
                                    [](const std::string& text) { std::cerr << text << '\n'; });
    core::RecordingMessageService prompts;
    hostshell::Startup startup({folders.program, console, prompts});
    return startup.run(args);
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before anything else runs: the password's value leaves the process list at once.
    const std::vector<std::string> args = hostshell::CommandLine::takeArguments(argc, argv);
    if (hostshell::CommandLine::soleSwitch(args) == hostshell::SoleSwitch::TerminalHelp)
        return printTerminalHelp(args);
    QApplication app(argc, argv);
    // The embedded server's routines run in this process; they are registered before any
    // session opens.
    schema::registerStandIn();
    const auto folders = ini::LocalFolders::current();
    // The framework's Qt boxes are core's default service once it is loaded.
    const auto messages = core::MessageService::current();
    core::MessageService& prompts = *messages;
    settings::ConsoleConfig console(folders.local, folders.program, [&](const std::string& text) {
        prompts.showMessage({text, "", core::MessageIcon::Warning});
    });
    textbank::LauncherTexts launcherTexts;

    hostshell::Startup startup({folders.program, console, prompts});
    startup.runSession = [&](const hostshell::ConnectionRequest& request) {
        hostshell::SessionLoginDatabase database;
        hostshell::LauncherRun run{folders.program, console, prompts, database, launcherTexts};
        return run.run(request);
    };
    return startup.run(args);
}
