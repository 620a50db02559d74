// The launcher's start-up, menus and service windows on a fresh stand-in database.
#include "hostshell/LauncherRun.h"
#include "hostshell/SessionLoginDatabase.h"
#include "hostshell/Startup.h"
#include "hostshell/TDM.h"
#include "hostshell/TServiceItem.h"
#include "hostshell/TfmForcePswChange.h"
#include "hostshell/TfmMain.h"

#include "ScriptedPrompts.h"
#include "StandInFixture.h"
#include "TempFolder.h"

#include "core/TextUtils.h"
#include "db/DatabaseError.h"
#include "schema/seed/DemoMenus.h"
#include "settings/ConsoleConfig.h"
#include "settings/LauncherTexts.h"
#include "textbank/ComLanguages.h"
#include "textbank/TLanguagesDM.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace hostshell {
namespace {

using namespace std::chrono_literals;
using schematest::kUserPassword;

constexpr const char* kCardsGuid = "6B1E2F3A-4C5D-4E6F-8A9B-0C1D2E3F4A5B";
constexpr const char* kClientsGuid = "{0F3C9A1D-2B4E-4C6A-9D8E-7F1A2B3C4D5E}";

class DatabaseLoginTest : public schematest::StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // The demo database's menus, with the module folder of this build.
        EXPECT_EQ(schema::registerDemoModule(session_, TESS_BIN_DIR),
                  (std::vector<std::string>{"Summarybook.so", "Plasticstats.so"}));
        schema::addUser(session_, "NOGROUP", kUserPassword, 0, false, "Без группы");
        session_.commit();
        folder.write("Res/Langs.ini", "[LANGS]\n25=Ru\n");
    }

    // The start-up from the command line, the connect dialog answered from `answers` (cancelled
    // when they run out); `inMainWindow` runs in place of the message loop.
    int start(const std::vector<std::string>& args, std::vector<std::optional<LoginValues>> answers) {
        settings::ConsoleConfig console(folder.path(), folder.path());
        console.setServer(server_.string());
        Startup startup({folder.path(), console, prompts, 1000ms, folder / "lock"});
        startup.runSession = [&](const ConnectionRequest& request) {
            SessionLoginDatabase database;
            LauncherRun run{folder.path(), console, prompts, database, texts};
            run.moduleFolder = TESS_BIN_DIR;
            run.connectPrompt = [&](const ConnectPromptRequest& r) -> std::optional<LoginValues> {
                if (answers.empty()) return std::nullopt;
                auto a = answers.front();
                answers.erase(answers.begin());
                if (a) a->server = r.values.server;
                return a;
            };
            run.forcePasswordDialog = [&](TDM& dm, const SysUser& user) {
                // The launcher's own dialog, typed into instead of shown.
                TfmForcePswChange dialog(dm.database(), dm.schema(), user, console, prompts);
                for (const auto& [first, second] : newPasswords) {
                    dialog.edPass1->setText(QString::fromStdString(first));
                    dialog.edPass2->setText(QString::fromStdString(second));
                    dialog.OkBtn->click();
                    if (dialog.result() == QDialog::Accepted) return true;
                }
                return false;  // cancelled
            };
            run.exec = [&](TfmMain& main) {
                reachedMainWindow = true;
                if (inMainWindow) inMainWindow(main);
                return 0;
            };
            return run.run(request);
        };
        return startup.run(args);
    }

    static std::optional<LoginValues> typed(const std::string& user, const std::string& password) {
        return LoginValues{"", user, password, 0};
    }

    std::vector<std::string> menuTitles(TfmMain& main) const {
        std::vector<std::string> out;
        for (auto* a : main.menuBar()->actions()) out.push_back(a->text().toStdString());
        return out;
    }

    test::TempFolder folder{"database-login"};
    test::ScriptedPrompts prompts;
    settings::LauncherTexts texts;
    std::vector<std::pair<std::string, std::string>> newPasswords;
    std::function<void(TfmMain&)> inMainWindow;
    bool reachedMainWindow = false;
};

TEST_F(DatabaseLoginTest, EveryRefusedLoginEndsWithItsMessage) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::optional<LoginValues>> answers;
        std::vector<std::pair<std::string, std::string>> newPasswords;
        std::vector<std::string> texts;
    };
    const std::string pass = kUserPassword;
    const Case cases[] = {
        {"wrong password", {}, {typed("operator", "x"), typed("operator", "y"), typed("operator", "z")}, {},
         {"\"EOraError\":Некорректный пароль/логин"}},
        {"locked user", {"/server=" + server_.string(), "/user=locked", "/password=" + pass}, {}, {},
         {"\"EOraError\":Ora-Error: 28000 -> Пользователь заблокирован"}},
        {"no access group", {}, {typed("nogroup", pass)}, {},
         {"Ошибка с сообщением: \"Идентификатор доступа \"AccessID = 0\" не существует в "
          "\"V_ACCESS\"\r\nВозможно пользователь не зарегистрирован\""}},
        {"forced change: the old password again, then cancelled", {}, {typed("forced", pass)}, {{pass, pass}},
         {"Новый пароль идентичен старому."}},
        {"forced change: confirmation differs, then cancelled", {}, {typed("forced", pass)}, {{"new-1", "new-2"}},
         {"Пароль не соответствует подтверждению"}},
        // Last: the scheme given on the command line stays the active one.
        {"unknown schema", {"/scheme=NOSUCH"}, {typed("operator", pass)}, {},
         {"Пользователь \"operator\" не зарегистрирован"}},
    };
    for (const auto& c : cases) {
        prompts.boxes.clear();
        reachedMainWindow = false;
        newPasswords = c.newPasswords;
        EXPECT_EQ(start(c.args, c.answers), 1) << c.name;
        EXPECT_FALSE(reachedMainWindow) << c.name;
        std::vector<std::string> shown;
        for (const auto& box : prompts.boxes) shown.push_back(box.text);
        EXPECT_EQ(shown, c.texts) << c.name;
    }
    EXPECT_EQ(session_.scalar("SELECT FORCE_PASS_CHANGE FROM V_SYSUSERS_2 WHERE LOGIN = 'FORCED'").toInt64(), 1)
        << "a refused change keeps the mark";
}

TEST_F(DatabaseLoginTest, AForcedPasswordChangeIsStoredAndLetsTheUserIn) {
    newPasswords = {{"", ""}, {"fresh-password-7", "fresh-password-7"}};
    EXPECT_EQ(start({"/user=forced"}, {typed("forced", kUserPassword)}), 0);
    EXPECT_TRUE(reachedMainWindow);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Не задан пароль");
    EXPECT_EQ(session_.scalar("SELECT FORCE_PASS_CHANGE FROM V_SYSUSERS_2 WHERE LOGIN = 'FORCED'").toInt64(), 0);
    db::Session again;
    EXPECT_NO_THROW(again.connect(as("FORCED", "fresh-password-7")));
    EXPECT_THROW(db::Session().connect(as("FORCED")), db::DatabaseError) << "the old password is gone";
}

// What a user sees follows the rows of their access group; the login sets the start-up language
// in the database and makes the run's languages data module on it.
TEST_F(DatabaseLoginTest, MenusAndRightsOfTheAccessGroup) {
    struct Case {
        const char* login;
        const char* password;
        const char* userName;
        const char* access;
        const char* cardsMode;
    } cases[] = {{"admin", schematest::kAdminPassword, "Администратор", "Администраторы", "1111"},
                 {"operator", kUserPassword, "Оператор", "Операторы", "1100"}};
    for (const Case& c : cases) {
        bool checked = false;
        inMainWindow = [&](TfmMain& main) {
            EXPECT_EQ(menuTitles(main), (std::vector<std::string>{"Файл", "Демонстрация", "Справка"}));
            ASSERT_EQ(main.serviceButtons().size(), 2u);
            EXPECT_EQ(main.serviceButtons()[0]->text().toStdString(), "Демонстрация: карты");
            EXPECT_EQ(main.serviceButtons()[1]->text().toStdString(), "Демонстрация: клиенты");
            ASSERT_NE(main.manager().FindService(kCardsGuid), nullptr);
            EXPECT_EQ(main.manager().FindService(kCardsGuid)->ItemMode, c.cardsMode);
            EXPECT_EQ(main.statusText(4).toStdString(), std::string("Пользователь: '") + c.userName + "'");
            EXPECT_EQ(main.statusText(5).toStdString(), std::string("Доступ: '") + c.access + "'");
            auto* languages = textbank::GetComLanguages();
            ASSERT_NE(languages, nullptr);
            EXPECT_EQ(languages->GET_USER_APL_LANG_ID(), 25);
            // The language menu lists the package's languages with the user's own checked.
            EXPECT_TRUE(main.miLang->menuAction()->isVisible());
            const auto entries = main.miLang->actions();
            EXPECT_EQ(std::size_t(entries.size()),
                      std::size_t(session_.scalar("SELECT COUNT(*) FROM LANGUAGE").toInt64()));
            for (auto* entry : entries)
                EXPECT_EQ(entry->property("current").toBool(), entry->data().toInt() == 25 * 256) << c.login;
            checked = true;
        };
        prompts.boxes.clear();
        EXPECT_EQ(start({}, {typed(c.login, c.password)}), 0) << c.login;
        EXPECT_TRUE(checked) << c.login;
        EXPECT_TRUE(prompts.boxes.empty()) << prompts.lastText();
        EXPECT_EQ(session_.scalar("SELECT APL_LANG_ID || '/' || REP_LANG_ID FROM SYSUSER WHERE LOGIN = :L",
                                  {{"L", core::upperCase(c.login)}})
                      .toString(),
                  "25/25")
            << c.login;
    }
    EXPECT_EQ(textbank::GetComLanguages(), nullptr) << "the languages module goes with the run's session";
}

TEST_F(DatabaseLoginTest, BothDemoServicesOpenFromTheMenuWithTheSharedSessionAndClose) {
    bool checked = false;
    inMainWindow = [&](TfmMain& main) {
        QMenu* demo = nullptr;
        for (auto* a : main.menuBar()->actions())
            if (a->text() == "Демонстрация") demo = a->menu();
        ASSERT_NE(demo, nullptr);
        ASSERT_EQ(demo->actions().size(), 2);
        for (auto* entry : demo->actions()) entry->trigger();
        auto* cards = main.manager().FindService(kCardsGuid);
        auto* clients = main.manager().FindService(kClientsGuid);
        ASSERT_TRUE(cards && clients);
        QPointer<QWidget> cardsWindow = cards->window();
        QPointer<QWidget> clientsWindow = clients->window();
        ASSERT_TRUE(cardsWindow && clientsWindow);
        EXPECT_TRUE(cardsWindow->isVisible());
        EXPECT_TRUE(clientsWindow->isVisible());

        // The cards window reads its list on the launcher's session: every card of V_CARD.
        auto* grid = cardsWindow->findChild<QTableView*>("DBGrid1");
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(grid->model(), nullptr);
        const auto cardCount = session_.scalar("SELECT COUNT(*) FROM V_CARD").toInt64();
        EXPECT_GT(cardCount, 0);
        EXPECT_EQ(grid->model()->rowCount(), cardCount);
        // Its rights follow the administrators' menu row.
        EXPECT_TRUE(cardsWindow->findChild<QPushButton*>("DeleteBtn")->isEnabled());

        cardsWindow->close();
        clientsWindow->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(cardsWindow.isNull());
        EXPECT_TRUE(clientsWindow.isNull());
        EXPECT_EQ(cards->window(), nullptr);
        EXPECT_EQ(clients->window(), nullptr);
        checked = true;
    };
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.lastText();
}

}  // namespace
}  // namespace hostshell
