// Hostshell: the launcher the user starts.
#include "hostshell/LauncherRun.h"
#include "hostshell/LoginDatabase.h"
#include "hostshell/Prompts.h"
#include "hostshell/Startup.h"

#include "ini/LocalFolders.h"
#include "settings/ConsoleConfig.h"
#include "settings/LauncherTexts.h"

#include <QApplication>

#include <memory>

namespace hostshell {
// The login's statements on the database layer of this build; null when it has none.
std::unique_ptr<LoginDatabase> makeLoginDatabase();
}  // namespace hostshell

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const auto folders = ini::LocalFolders::current();
    hostshell::QtPrompts prompts;
    settings::ConsoleConfig console(folders.local, folders.program, [&](const std::string& text) {
        prompts.message(text, "", hostshell::BoxIcon::Warning);
    });
    settings::LauncherTexts launcherTexts;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

    hostshell::Startup startup({folders.program, console, prompts});
    startup.runSession = [&](const hostshell::ConnectionRequest& request) {
        auto database = hostshell::makeLoginDatabase();
        if (!database) {
            prompts.message("This build of the launcher has no database layer.", "Hostshell",
                            hostshell::BoxIcon::Error);
            return 1;
        }
        hostshell::LauncherRun run{folders.program, console, prompts, *database, launcherTexts};
        return run.run(request);
    };
    return startup.run(args);
}
