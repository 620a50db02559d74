/*
 * Drives a start from command-line arguments through Startup and a real LauncherRun to the main
 * window, with the database, prompts, login answers and password dialog scripted. The start()
 * helper builds both objects, feeds the queued login answers one per prompt and returns the exit
 * code; its hooks note in the fixture how often a login was asked for and whether the main window
 * came up. The tests expect 0 for a completed session and 1 for a refused or failed one, and then
 * look at the recorded boxes.
 */
#include "hostshell/LauncherRun.h"
#include "hostshell/Startup.h"
#include "hostshell/TDM.h"
#include "hostshell/TServiceItem.h"
#include "hostshell/TfmMain.h"

#include "FakeLoginDatabase.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"

#include "settings/ConsoleConfig.h"
#include "textbank/LauncherTexts.h"

#include <gtest/gtest.h>

namespace hostshell {
namespace {

using namespace std::chrono_literals;

// The whole start-up from the command line to the main window, with a scripted login.
class StartupFlowTest : public ::testing::Test {
protected:
    StartupFlowTest() {
        folder.write("Res/Langs.ini", "[LANGS]\n25=Ru\n");
        // Each refusal hangs on one field: the third is set for LOCKED, the fifth is empty for
        // NOGROUP and the fourth is set for FRESH. Keys are upper case, while the tests log in
        // with lower-case names.
        database.users["IVAN"] = {7, "secret", false, false, 1, true};
        database.users["LOCKED"] = {8, "secret", true, false, 1, false};
        database.users["NOGROUP"] = {9, "secret", false, false, std::nullopt, false};
        database.users["FRESH"] = {10, "initial", false, true, 1, false};
        MenuRow group;
        group.idCfg = 1;
        group.isGroup = true;
        group.menuName = "Все";
        database.rows.push_back(group);
        for (int i = 0; i < 3; ++i) {
            MenuRow item;
            item.idCfg = 10 + i;
            item.owner = 1;
            // Pads to the twelve digits of the last GUID group: for i = 1 it ends in 000000000001.
            item.guid = "00000000-0000-0000-0000-0000000000" + std::string(i < 10 ? "0" : "") + std::to_string(i);
            item.dllName = "Dozen.so";
            item.srvName = "Service " + std::to_string(i);
            item.createBtn = true;
            item.itemMode = "1";
            database.rows.push_back(item);
        }
    }

    // `answers` is a copy that the prompt hook uses up from the front. The hooks capture locals by
    // reference, which holds because the run ends before start() returns.
    int start(const std::vector<std::string>& args, std::vector<std::optional<LoginValues>> answers) {
        settings::ConsoleConfig console(folder.path(), folder.path());
        console.setServer("demo");
        Startup startup({folder.path(), console, prompts, 1000ms, folder / "lock"});
        startup.runSession = [&](const ConnectionRequest& request) {
            LauncherRun run{folder.path(), console, prompts, database, texts};
            run.moduleFolder = TESS_FIXTURE_MODULES;
            run.connectPrompt = [&](const ConnectPromptRequest& r) -> std::optional<LoginValues> {
                ++prompted;
                // With the queue empty the prompt counts as cancelled, so an unexpected extra
                // login can't hang the test.
                if (answers.empty()) return std::nullopt;
                auto a = answers.front();
                answers.erase(answers.begin());
                // Scripted answers carry an empty server; the one offered by the prompt is kept.
                if (a) a->server = r.values.server;
                return a;
            };
            run.forcePasswordDialog = [&](TDM&, const SysUser&) { return passwordChanged; };
            run.exec = [&](TfmMain& main) {
                reachedMainWindow = true;
                // rows[0] is the group, so rows[2] is "Service 1": altDigit(1) is expected to open
                // the second service.
                main.altDigit(1);
                openedByAlt = main.manager().FindService(database.rows[2].guid)->window() != nullptr;
                return 0;
            };
            return run.run(request);
        };
        return startup.run(args);
    }

    static std::optional<LoginValues> as(const std::string& user, const std::string& password) {
        return LoginValues{"", user, password, 0};
    }

    test::TempFolder folder{"startup-flow"};
    test::ScriptedPrompts prompts;
    test::FakeDatabase database;
    textbank::LauncherTexts texts;
    int prompted = 0;
    bool passwordChanged = true;
    bool reachedMainWindow = false;
    bool openedByAlt = false;
};

TEST_F(StartupFlowTest, ALoginReachesTheMainWindowAndItsServices) {
    EXPECT_EQ(start({"/user=ivan"}, {as("ivan", "secret")}), 0);
    EXPECT_EQ(prompted, 1);
    EXPECT_TRUE(reachedMainWindow);
    EXPECT_TRUE(openedByAlt);
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.lastText();
}

TEST_F(StartupFlowTest, CommandLineCredentialsNeedNoPrompt) {
    EXPECT_EQ(start({"/server=demo", "/user=ivan", "/password=secret"}, {}), 0);
    EXPECT_EQ(prompted, 0);
    EXPECT_TRUE(reachedMainWindow);
}

TEST_F(StartupFlowTest, EveryRefusedLoginEndsWithItsMessage) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::optional<LoginValues>> answers;
        bool passwordChanged;
        std::string text;
    };
    const Case cases[] = {
        {"wrong password",
         {},
         {as("ivan", "x"), as("ivan", "y"), as("ivan", "z")},
         true,
         "Некорректный пароль/логин\r\nВход не выполнен: попыток было 3. Программа будет закрыта."},
        {"locked user",
         {"/server=demo", "/user=locked", "/password=secret"},
         {},
         true,
         "Пользователь заблокирован"},
        {"no access group",
         {},
         {as("nogroup", "secret")},
         true,
         "Ошибка с сообщением: \"Идентификатор доступа \"AccessID = 0\" не существует в "
         "\"V_ACCESS\"\r\nВозможно пользователь не зарегистрирован\""},
        {"password change refused", {}, {as("fresh", "initial")}, false, ""},
        // Last: the scheme given on the command line stays the active one.
        {"unknown schema",
         {"/scheme=NOSUCH"},
         {as("ivan", "secret")},
         true,
         "Пользователь \"ivan\" не зарегистрирован"},
    };
    // The cases share the fixture, so boxes and flags are reset before each start.
    for (const auto& c : cases) {
        prompts.boxes.clear();
        reachedMainWindow = false;
        passwordChanged = c.passwordChanged;
        EXPECT_EQ(start(c.args, c.answers), 1) << c.name;
        EXPECT_FALSE(reachedMainWindow) << c.name;
        if (c.text.empty()) {
            EXPECT_TRUE(prompts.boxes.empty()) << c.name;  // the dialog said why
        } else {
            ASSERT_EQ(prompts.boxes.size(), 1u) << c.name;
            EXPECT_EQ(prompts.boxes[0].text, c.text) << c.name;
        }
    }
}

TEST_F(StartupFlowTest, ABrokenVersionFileUnderTheSplashEndsTheStart) {
    {
        // The setting has to reach start() through the folder, since start() builds a console of
        // its own.
        settings::ConsoleConfig console(folder.path(), folder.path());
        console.setViewLogo(true);
    }
    // 70 bytes fit neither of the two version file layouts, 64 and 80 bytes. The credentials below
    // are valid, so the login is not what ends the start.
    folder.write("Data/broken.ver", std::string(70, 'x'));
    EXPECT_EQ(start({"/server=demo", "/user=ivan", "/password=secret"}, {}), 1);
    EXPECT_FALSE(reachedMainWindow);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, "Соединение с БД");
    EXPECT_NE(prompts.boxes[0].text.find("broken.ver"), std::string::npos);
}

TEST_F(StartupFlowTest, AForcedPasswordChangeLetsTheUserIn) {
    // passwordChanged is true by default; the same account is refused above when the dialog
    // answers false.
    EXPECT_EQ(start({}, {as("fresh", "initial")}), 0);
    EXPECT_TRUE(reachedMainWindow);
}

}  // namespace
}  // namespace hostshell
