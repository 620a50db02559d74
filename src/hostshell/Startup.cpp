/*
 * Takes the launcher from its command line to the login and records in ended_ which way the run
 * finished. run() sets the language first, so later messages use it, then answers the help
 * switches, lets the updater go ahead, opens a dialog asked for by a switch, and otherwise
 * collects the connection values. The steps share request_, which goes to runSession at the end.
 * Problems with the command line are shown as messages and do not end the run.
 */
#include "hostshell/Startup.h"

#include "hostshell/ConsoleText.h"
#include "hostshell/FreshenerHandshake.h"
#include "hostshell/InstanceLock.h"
#include "hostshell/TShemaForm.h"
#include "hostshell/TfmHomeTuning.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "settings/ConsoleConfig.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/LauncherTexts.h"

#include <QApplication>

#include <fstream>
#include <iostream>
#include <memory>

namespace hostshell {
// Both dialogs get defaults here that the caller may replace before run(). The lambdas hold this
// object's address, so the console must not report a write failure once this Startup is destroyed.
Startup::Startup(Environment env) : env_(std::move(env)) {
    schemeDialog = [this] { return ShowSchemeDialog(env_.console, env_.prompts); };
    homeDialog = [this] { return ShowHomeDialog(env_.console); };
    env_.console.onWriteFailure([this](const std::filesystem::path& file) {
        env_.prompts.showMessage(
            {textbank::format(textbank::rstr_fmtmsg_SettingsNotWritten, {file.string()}), "",
             core::MessageIcon::Warning});
    });
}

// Defined here because the header only forward-declares FreshenerHandshake, and unique_ptr needs
// the complete type to delete it.
Startup::~Startup() = default;

void Startup::reportProblem(const SwitchProblem& problem) {
    const auto& console = env_.console;
    const std::string text =
        problem.kind == SwitchProblem::Kind::NotExtracted
            ? formatText(consoleText(console, texts::ParamNotExtract),
                         {problem.name, problem.argument})
            : formatText(consoleText(console, texts::ParamNotCorrect),
                         {problem.name, problem.argument});
    env_.prompts.showMessage(
        {text, consoleText(console, texts::Parameters), core::MessageIcon::Error});
}

void Startup::applyLanguage(const std::vector<std::string>& args) {
    auto& console = env_.console;
    // The stored language comes first, so request_.langId already has a value when the switch is
    // absent or refused.
    request_.langId = console.ApplyLanguage("-1", std::to_string(console.langId()),
                                            request_.langName);
    std::vector<SwitchProblem> problems;
    if (auto value = CommandLine::langId(args, problems)) {
        // A language id that is no number keeps the language chosen so far.
        try {
            // The assignment happens after the call returns, so an exception leaves the earlier id
            // in place.
            request_.langId = console.ApplyLanguage(request_.langId, *value, request_.langName);
        } catch (const std::exception&) {
            reportProblem({SwitchProblem::Kind::NotCorrect, "langid", *value});
        }
    }
    for (const auto& p : problems) reportProblem(p);
    // The catalogue's texts follow the start-up language until the login makes the user's.
    try {
        textbank::SetStartupLanguage(std::stoi(request_.langId));
    } catch (const std::exception&) {
        textbank::SetStartupLanguage(settings::ConsoleConfig::RussianLangId);
    }
}

// Returns true only when the updater answered and the answer was yes. A failed start or a timeout
// gives false, and the start-up goes on to the login.
bool Startup::updateWillRun() {
    freshener_ = std::make_unique<FreshenerHandshake>(env_.programFolder, env_.freshenerWait);
    auto& freshener = freshener_;
    int langId = 25;
    try {
        langId = std::stoi(request_.langId);
    } catch (const std::exception&) {
    }
    const auto& console = env_.console;
    if (!freshener->StartFreshener(langId)) {
        // With no error text the start is skipped silently.
        if (!freshener->startError().empty()) {
            env_.prompts.showMessage({freshener->startError(),
                                      consoleText(console, texts::FreshenerLaunching),
                                      core::MessageIcon::Warning});
        }
        return false;
    }
    const auto reply = freshener->WaitFreshenerReply();
    if (!reply) {
        env_.prompts.showMessage({consoleText(console, texts::TimeWaitingOut),
                                  consoleText(console, texts::Freshener),
                                  core::MessageIcon::Warning});
        return false;
    }
    // This is the answer itself, not the test for one: a received "false" also lets the start-up
    // continue.
    return *reply;
}

// A file that cannot be opened and one that yields no password end alike: an empty optional and a
// message that names the path, not the content.
std::optional<std::string> Startup::readPasswordFile(const std::string& path) {
    std::optional<std::string> password;
    if (path == "-") {
        password = CommandLine::readPassword(env_.passwordInput ? *env_.passwordInput : std::cin);
    } else {
        std::ifstream file(path);
        if (file) password = CommandLine::readPassword(file);
    }
    if (!password) reportProblem({SwitchProblem::Kind::NotCorrect, "password-file", path});
    return password;
}

void Startup::takeConnectionValues(const std::vector<std::string>& args) {
    auto& console = env_.console;
    try {
        auto values = CommandLine::connection(args);
        for (const auto& p : values.problems) reportProblem(p);
        // An absent schema compares unequal to "?", so without the switch neither branch runs and
        // the active scheme stays.
        if (values.schema == "?") {
            const std::string chosen = schemeDialog();
            // An empty result from the dialog keeps the current scheme.
            if (!chosen.empty()) console.SetActiveScheme(chosen);
        } else if (values.schema) {
            console.SetActiveScheme(*values.schema);
        }
        request_.server = values.server;
        request_.user = values.user;
        request_.password = values.password;
        // The password file wins over a password given directly, even when reading it fails: the
        // password is then empty and promptForLogin() becomes true.
        if (values.passwordFile) request_.password = readPasswordFile(*values.passwordFile);
        // Turns the first character into its number, so "3" gives 3. at() throws on an empty text,
        // which the handler below shows as a message.
        if (values.home) request_.home = values.home->at(0) - '0';
        request_.disableReconnect = values.disableReconnect;
        if (request_.langId.empty()) request_.langId = "-1";
    } catch (const core::Error& e) {
        env_.prompts.showMessage({core::trim(e.userMessage()), "", core::MessageIcon::Information});
    } catch (const std::exception& e) {
        env_.prompts.showMessage({core::trim(e.what()), "", core::MessageIcon::Information});
    }
}

int Startup::run(const std::vector<std::string>& args) {
    // Held until run() returns, so it also covers the whole session inside runSession.
    const InstanceLock lock(env_.lockFile.empty() ? InstanceLock::defaultPath() : env_.lockFile);
    // The application's name for the desktop; as a display name Qt would append it to every
    // window title.
    QApplication::setApplicationName("*****");
    request_ = {};
    applyLanguage(args);

    // Help is answered before the updater is contacted, so asking for help never starts it.
    const SoleSwitch sole = CommandLine::soleSwitch(args);
    if (sole == SoleSwitch::Help) {
        ended_ = StartupEnd::Help;
        env_.prompts.showMessage({HelpText(env_.console),
                                  consoleText(env_.console, texts::Parameters),
                                  core::MessageIcon::Information});
        return 0;
    }
    if (sole == SoleSwitch::TerminalHelp) {
        ended_ = StartupEnd::Help;
        std::string text = HelpText(env_.console);
        std::erase(text, '\r');
        (env_.terminal ? *env_.terminal : std::cout) << text << std::endl;
        return 0;
    }
    if (updateWillRun()) {
        ended_ = StartupEnd::Updating;
        return 0;
    }
    if (sole == SoleSwitch::HomeDialog) {
        ended_ = StartupEnd::HomeDialog;
        homeDialog();
        return 0;
    }
    if (sole == SoleSwitch::SchemaDialog) {
        ended_ = StartupEnd::SchemaDialog;
        schemeDialog();
        return 0;
    }

    takeConnectionValues(args);
    // Read only now, because takeConnectionValues may have changed the active scheme.
    request_.schema = env_.console.GetActiveScheme();
    ended_ = StartupEnd::SessionEnded;
    return runSession ? runSession(request_) : 0;
}

}  // namespace hostshell
