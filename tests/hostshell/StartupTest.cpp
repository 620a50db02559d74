/*
 * Exercises the launcher's start up to the point where a session would begin: switches, language
 * and scheme choice, password sources, the updater handshake and the lock file. run() builds a
 * fresh console and Startup over the same temporary folder, replaces the session and both dialogs
 * with recorders, and leaves the objects in the fixture, so that tests can read ended(), the boxes
 * and the connection requests afterwards. The recorded lists carry over between runs of one test
 * unless it clears them. Two plain tests at the end check the shipped English language file and
 * InstanceLock alone.
 */
#include "hostshell/FreshenerHandshake.h"
#include "hostshell/InstanceLock.h"
#include "hostshell/Startup.h"

#include "RealFreshener.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"

#include "core/TextUtils.h"
#include "settings/ConsoleConfig.h"
#include "textbank/LauncherResources.h"

#include <QGuiApplication>
#include <QLockFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace hostshell {
namespace {

using namespace std::chrono_literals;

class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        folder.write("Res/Langs.ini", "[LANGS]\n25=Ru\n7=En\n");
        folder.write("Res/En.ini", "[WRD_WORDS]\nrstrParameters=Parameters (en file)\n");
        // A delay left in the environment would be inherited by the updater these tests start.
        unsetenv("TESS_FRESHENER_DELAY_MS");
    }

    int run(const std::vector<std::string>& args) {
        console = std::make_unique<settings::ConsoleConfig>(
            folder.path(), folder.path(), [this](const std::string& text) {
                // Messages from the console land among the boxes too, so checks for unwanted text
                // cover them.
                prompts.showMessage({text, "", core::MessageIcon::Warning});
            });
        startup = std::make_unique<Startup>(Startup::Environment{folder.path(), *console, prompts,
                                                                 2000ms, folder / "lock",
                                                                 terminalOutput, passwordInput});
        startup->runSession = [this](const ConnectionRequest& r) {
            sessions.push_back(r);
            return 0;
        };
        startup->schemeDialog = [this] {
            ++schemeDialogs;
            console->AddScheme("CHOSEN", false);
            console->SetActiveScheme("CHOSEN");
            return console->GetActiveScheme();
        };
        startup->homeDialog = [this] { return ++homeDialogs; };
        return startup->run(args);
    }

    // Puts the scripted updater where the launcher looks and tells it its reply through the
    // environment, which the child process inherits. copy_file throws if the program is already
    // there, so an earlier one must be removed first.
    void installUpdater(const char* reply) {
        std::filesystem::copy_file(TESS_FRESHENER_FIXTURE,
                                   folder / FreshenerHandshake::ProgramName);
        setenv("TESS_FRESHENER_REPLY", reply, 1);
    }

    bool anyBoxMentions(const std::string& text) const {
        for (const auto& b : prompts.boxes)
            if (b.text.find(text) != std::string::npos || b.caption.find(text) != std::string::npos)
                return true;
        return false;
    }

    test::TempFolder folder{"startup"};
    test::ScriptedPrompts prompts;
    // Declared before startup, which holds a reference to it, so it is destroyed after it.
    std::unique_ptr<settings::ConsoleConfig> console;
    std::unique_ptr<Startup> startup;
    std::vector<ConnectionRequest> sessions;
    int schemeDialogs = 0;
    int homeDialogs = 0;
    // Passed into every run; null unless a test points them at a stream of its own beforehand.
    std::ostream* terminalOutput = nullptr;
    std::istream* passwordInput = nullptr;
};

TEST_F(StartupTest, HelpAloneShowsTheHelpAndEnds) {
    run({"/?"});
    EXPECT_EQ(startup->ended(), StartupEnd::Help);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, "Параметры");
    EXPECT_EQ(prompts.boxes[0].icon, core::MessageIcon::Information);
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(prompts.boxes[0].text.rfind("</?> - Справка", 0), 0u);
    EXPECT_TRUE(sessions.empty());

    // Beside another switch the help request is ignored and the start goes on.
    prompts.boxes.clear();
    run({"/?", "/user=a"});
    EXPECT_EQ(startup->ended(), StartupEnd::SessionEnded);
    EXPECT_TRUE(prompts.boxes.empty());
    ASSERT_EQ(sessions.size(), 1u);
}

TEST_F(StartupTest, LinuxHelpSwitchesPrintTheHelpOnTheTerminal) {
    run({"/?"});
    std::string help = prompts.boxes.at(0).text;
    // The box text has CRLF line ends; the terminal gets plain LF and one closing newline.
    std::erase(help, '\r');
    for (const char* sw : {"-h", "--help"}) {
        SCOPED_TRACE(sw);
        prompts.boxes.clear();
        std::ostringstream terminal;
        terminalOutput = &terminal;
        run({sw});
        EXPECT_EQ(startup->ended(), StartupEnd::Help);
        EXPECT_TRUE(prompts.boxes.empty());
        EXPECT_EQ(terminal.str(), help + "\n");
    }
    terminalOutput = nullptr;
    EXPECT_TRUE(sessions.empty());
    // The help says which way of giving the password to prefer.
    EXPECT_NE(help.find("</password-file=xxx>"), std::string::npos);
    EXPECT_NE(help.find("Предпочтительнее </password=xxx>"), std::string::npos);
}

TEST_F(StartupTest, ThePasswordFromAFileOrStandardInput) {
    // The first line carries an equals sign and a CRLF end: the sign must stay in the password and
    // the carriage return must not.
    folder.write("pw", "from-file=1\r\nsecond line\n");
    folder.write("empty", "");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string input;  // standard input
        std::optional<std::string> password;
        bool problem;
    };
    const std::string file = (folder / "pw").string();
    const Case cases[] = {
        {"the file's first line", {"/password-file=" + file}, "", "from-file=1", false},
        {"standard input", {"/password-file=-"}, "typed\nmore\n", "typed", false},
        {"the file wins over the command line",
         {"/password-file=" + file, "/password=p"},
         "",
         "from-file=1",
         false},
        {"a missing file", {"/password-file=" + file + "-gone"}, "", std::nullopt, true},
        {"an empty file",
         {"/password-file=" + (folder / "empty").string()},
         "",
         std::nullopt,
         true},
        {"nothing on standard input", {"/password-file=-"}, "", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.boxes.clear();
        sessions.clear();
        std::istringstream input(c.input);
        passwordInput = &input;
        std::vector<std::string> args{"/server=s", "/user=u"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        run(args);
        ASSERT_EQ(sessions.size(), 1u);
        // An unreadable or empty source still starts the session, with no password rather than an
        // empty one, and a box names the switch.
        EXPECT_EQ(sessions[0].password, c.password);
        EXPECT_EQ(anyBoxMentions("password-file"), c.problem);
        // The switch is spelled password-file, so a hit on from-file points to the password's own
        // text.
        EXPECT_FALSE(anyBoxMentions("from-file"));
    }
    passwordInput = nullptr;
}

// The application's title names it to the desktop; set as the display name it would be appended
// to every window title (" — *****").
TEST_F(StartupTest, TheApplicationTitleIsNotAppendedToWindowTitles) {
    run({"/?"});
    EXPECT_EQ(QGuiApplication::applicationName(), "*****");
    const QString name = QGuiApplication::applicationName();
    QGuiApplication::setApplicationName("probe");
    // Qt falls back to the application name while no display name is set, so the probe shows
    // through only in that case.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe") << "no display name of its own";
    QGuiApplication::setApplicationName(name);
}

TEST_F(StartupTest, DialogSwitchesOpenTheirDialogAndEnd) {
    run({"/home"});
    EXPECT_EQ(startup->ended(), StartupEnd::HomeDialog);
    EXPECT_EQ(homeDialogs, 1);
    run({"/HOME"});  // not the switch: the launcher goes on to the login
    EXPECT_EQ(startup->ended(), StartupEnd::SessionEnded);
    EXPECT_EQ(homeDialogs, 1);
    run({"/SCHEME"});
    EXPECT_EQ(startup->ended(), StartupEnd::SchemaDialog);
    EXPECT_EQ(schemeDialogs, 1);
    // This one session comes from the /HOME run; the two dialog runs ended before any login.
    EXPECT_EQ(sessions.size(), 1u);
}

TEST_F(StartupTest, SchemeFromTheCommandLineBecomesTheOnlyActiveOne) {
    run({"/scheme=ABC"});
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].schema, "ABC");
    EXPECT_EQ(console->GetSchemes(), std::vector<std::string>{"ABC"});

    // A question mark in place of a name opens the dialog, and the scheme picked there goes to the
    // session.
    run({"/scheme=?"});
    EXPECT_EQ(schemeDialogs, 1);
    EXPECT_EQ(sessions.back().schema, "CHOSEN");
}

TEST_F(StartupTest, ConnectionValuesReachTheLogin) {
    run({"/server=srv", "/user=ivan", "/home=3", "/disable_reconnect"});
    ASSERT_EQ(sessions.size(), 1u);
    const auto& r = sessions[0];
    EXPECT_EQ(r.server, "srv");
    EXPECT_EQ(r.user, "ivan");
    EXPECT_EQ(r.home, 3);
    EXPECT_TRUE(r.disableReconnect);
    EXPECT_TRUE(r.promptForLogin());     // no password given
    EXPECT_FALSE(r.storeLoginValues());  // server or user given
    EXPECT_EQ(r.schema, "TESSARON5");

    run({"/server=s", "/user=u", "/password=p"});
    EXPECT_FALSE(sessions.back().promptForLogin());
    run({});
    EXPECT_TRUE(sessions.back().storeLoginValues());
    // Without the switch home stays empty, which differs from the 0 that a wrong number gives in
    // the next test.
    EXPECT_FALSE(sessions.back().home);
}

TEST_F(StartupTest, WrongSwitchesAreReportedAndTheStartGoesOn) {
    run({"/home=7", "/user"});
    ASSERT_EQ(prompts.boxes.size(), 2u);
    // The boxes come in the reverse of the argument order: the unreadable /user is reported before
    // the value of /home is found to be wrong.
    EXPECT_EQ(prompts.boxes[0].text, "Параметр \"user\" не извлечен из строки \"/user\"");
    EXPECT_EQ(prompts.boxes[1].text, "Параметр \"Oracle Home\"(7) - не корректен");
    EXPECT_EQ(prompts.boxes[1].caption, "Параметры");
    EXPECT_EQ(prompts.boxes[1].icon, core::MessageIcon::Error);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].home, 0);
}

TEST_F(StartupTest, APasswordIsNeverShown) {
    run({"/password=se=cret", "/home=x", "/langid", "/user", "/server=s"});
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].password, "se=cret");
    // Three of the switches are malformed; without their boxes the check below would pass on
    // nothing.
    EXPECT_GE(prompts.boxes.size(), 3u);
    // "cret" is the part after the second equals sign, so a leak of the tail alone is caught as
    // well.
    EXPECT_FALSE(anyBoxMentions("cret"));
}

TEST_F(StartupTest, LanguageFromTheCommandLine) {
    // Langs.ini lists 7 but not 9: the session gets 7, and no box is shown for the other value.
    run({"/langid=7", "/langid=9"});
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].langId, "7");
    EXPECT_EQ(sessions[0].langName, "En");
    EXPECT_TRUE(prompts.boxes.empty());

    run({});
    EXPECT_EQ(sessions.back().langId, "25");
}

TEST_F(StartupTest, AnUpdateThatWillRunEndsTheStartBeforeTheDialogs) {
    installUpdater("update");
    run({"/home"});
    EXPECT_EQ(startup->ended(), StartupEnd::Updating);
    EXPECT_EQ(homeDialogs, 0);
    EXPECT_TRUE(sessions.empty());
    // The lock was given back on the way out.
    QLockFile lock(QString::fromStdString((folder / "lock").string()));
    // The Startup object still exists in the fixture, so the lock was released by run() itself and
    // not by destroying Startup.
    EXPECT_TRUE(lock.tryLock(0));
}

TEST_F(StartupTest, NoUpdateGoesOnAndNoReplyWarns) {
    // The updater itself, with nothing installed to update.
    test::installRealFreshener(folder.path());
    run({});
    EXPECT_EQ(startup->ended(), StartupEnd::SessionEnded);
    EXPECT_TRUE(prompts.boxes.empty());

    std::filesystem::remove(folder / FreshenerHandshake::ProgramName);
    installUpdater("close");
    run({});
    // A missing reply costs only a warning: the start still reaches the session.
    EXPECT_EQ(startup->ended(), StartupEnd::SessionEnded);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, "Автообновление");
    EXPECT_EQ(prompts.boxes[0].text, "Время ожидания истекло");
    EXPECT_EQ(prompts.boxes[0].icon, core::MessageIcon::Warning);
}

// The English language file shipped beside the launcher holds every launcher text in English, so
// "/langid=9" shows no Russian whatever language the previous run stored.
TEST(LanguageFiles, TheShippedEnglishFileHoldsEveryLauncherText) {
    test::TempFolder folder{"language-files"};
    settings::ConsoleConfig console(folder.path(), TESS_BIN_DIR);
    std::string name;
    ASSERT_EQ(console.ApplyLanguage("-1", "9", name), "9");
    ASSERT_TRUE(console.hasLanguageFile());
    // A key absent from the file comes back as "(missing)" and fails under its own name.
    for (const textbank::LauncherText* t : textbank::launcherTexts())
        EXPECT_EQ(console.ConsoleText(t->key, t->kind, "(missing)"), core::trim(t->english))
            << t->key;
}

TEST(InstanceLock, HeldForItsLifetime) {
    test::TempFolder folder("lock");
    const auto path = folder / "Hostshell.lock";
    {
        InstanceLock lock(path);
        EXPECT_TRUE(lock.isHeld());
        // A second launcher is not refused; it just does not hold the lock.
        InstanceLock second(path);
        EXPECT_FALSE(second.isHeld());
    }
    // Both earlier locks went out of scope with the block, so the file is free again.
    InstanceLock again(path);
    EXPECT_TRUE(again.isHeld());
}

}  // namespace
}  // namespace hostshell
