// Hostshell: the launcher the user starts.
#include "hostshell/Prompts.h"
#include "hostshell/Startup.h"

#include "ini/LocalFolders.h"
#include "settings/ConsoleConfig.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const auto folders = ini::LocalFolders::current();
    hostshell::QtPrompts prompts;
    settings::ConsoleConfig console(folders.local, folders.program, [&](const std::string& text) {
        prompts.message(text, "", hostshell::BoxIcon::Warning);
    });
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    hostshell::Startup startup({folders.program, console, prompts});
    return startup.run(args);
}
