// The launcher's start-up, menus and service windows on a fresh stand-in database.
#include "hostshell/LauncherRun.h"
#include "hostshell/SessionLoginDatabase.h"
#include "hostshell/Startup.h"
#include "hostshell/TDM.h"
#include "hostshell/TServiceItem.h"
#include "hostshell/TShemaForm.h"
#include "hostshell/TfmConfigConsole.h"
#include "hostshell/TfmForcePswChange.h"
#include "hostshell/TfmHomeTuning.h"
#include "hostshell/TfmMain.h"

#include "demodb/BuiltModules.h"
#include "schema/seed/Seed.h"

#include "framework/LibraryBinding.h"
#include "framework/ModuleContext.h"
#include "framework/ReportWindow.h"
#include "framework/TDecoratedMainBaseForm_1.h"
#include "framework/UiAction.h"
#include "host/ModuleConsole.h"
#include "host/RecordingDesktopService.h"
#include "sheet/CellRef.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"
#include "widgets/TNumberEdit.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"
#include "widgets/TSettingsFrame.h"

#include "ForeignWords.h"
#include "LibreOffice.h"
#include "ModalReader.h"
#include "ModalScript.h"
#include "PeerMailSetup.h"
#include "ReadLetter.h"
#include "ScriptedPrompts.h"
#include "ShownWindows.h"
#include "SmtpPeer.h"
#include "StandInFixture.h"
#include "TempFolder.h"

#include "core/TextUtils.h"
#include "db/DatabaseError.h"
#include "framework/TDlgBaseForm.h"
#include "ini/LocalFolders.h"
#include "schema/seed/ArchiveFixture.h"
#include "schema/seed/DemoMenus.h"
#include "schema/seed/ImportFiles.h"
#include "settings/ConsoleConfig.h"
#include "settings/FormSettings.h"
#include "settings/LocalSettings.h"
#include "textbank/ComLanguages.h"
#include "textbank/LauncherTexts.h"
#include "textbank/TLanguagesDM.h"
#include "widgets/FileDialogService.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string_view>
#include <tuple>

namespace hostshell {
namespace {

using namespace std::chrono_literals;
using schematest::kUserPassword;

constexpr const char* kCardsGuid = "6B1E2F3A-4C5D-4E6F-8A9B-0C1D2E3F4A5B";
constexpr const char* kClientsGuid = "{0F3C9A1D-2B4E-4C6A-9D8E-7F1A2B3C4D5E}";

// The top-level menus as a user finds them: those on the bar, and those folded into "Еще" when
// the bar is too narrow for all of them, in place of "Еще".
QList<QAction*> topMenus(TfmMain& main) {
    QList<QAction*> out;
    for (QAction* a : main.menuBar()->actions())
        if (a == main.miMore()->menuAction())
            out += main.miMore()->actions();
        else
            out += a;
    return out;
}

class DatabaseLoginTest : public schematest::StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        if (HasFatalFailure()) return;
        // The demo database's menus, with the module folder of this build, where every module the
        // seed's menus name is built.
        EXPECT_EQ(
            schema::registerDemoMenus(session_, demodb::builtModules(TESS_BIN_DIR), TESS_BIN_DIR),
            std::vector<std::string>{});
        // A cluster's roles outlive a test's database: the login is made anew for each test.
        testserver::dropLogin("NOGROUP");
        schema::addUser(session_, "NOGROUP", kUserPassword, 0, false, "Без группы");
        session_.commit();
        folder.write("Res/Langs.ini", "[LANGS]\n25=Ru\n");
    }

    // The start-up from the command line, the connect dialog answered from `answers` (cancelled
    // when they run out); `inMainWindow` runs in place of the message loop.
    int start(const std::vector<std::string>& args,
              std::vector<std::optional<LoginValues>> answers) {
        settings::ConsoleConfig console(configFolder.empty() ? folder.path() : configFolder,
                                        folder.path());
        console.setServer(server());
        currentConsole = &console;
        Startup startup({folder.path(), console, prompts, 1000ms, folder / "lock"});
        startup.runSession = [&](const ConnectionRequest& request) {
            SessionLoginDatabase database;
            LauncherRun run{folder.path(), console, prompts, database, texts};
            run.moduleFolder = TESS_BIN_DIR;
            run.connectPrompt = [&](const ConnectPromptRequest& r) -> std::optional<LoginValues> {
                offeredUsers.push_back(r.values.user);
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
        for (auto* a : topMenus(main)) out.push_back(a->text().toStdString());
        return out;
    }

    std::string fileText(const std::string& file) const {
        return (std::filesystem::absolute(server_) / file).string();
    }

    test::TempFolder folder{"database-login"};
    std::filesystem::path configFolder;                 // empty: the program's folder
    settings::ConsoleConfig* currentConsole = nullptr;  // the run's, while it lasts
    std::vector<std::string> offeredUsers;
    test::ScriptedPrompts prompts;
    textbank::LauncherTexts texts;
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
    std::vector<Case> cases = {
        {"wrong password",
         {},
         {typed("operator", "x"), typed("operator", "y"), typed("operator", "z")},
         {},
         {"Некорректный пароль/логин\r\nВход не выполнен: попыток было 3. Программа будет "
          "закрыта."}},
        {"empty password",
         {},
         {typed("operator", ""), typed("operator", ""), typed("operator", "")},
         {},
         {"Пароль не введен\r\nВход не выполнен: попыток было 3. Программа будет закрыта."}},
        {"locked user",
         {"/server=" + server(), "/user=locked", "/password=" + pass},
         {},
         {},
         {"Пользователь заблокирован"}},
        {"no access group",
         {},
         {typed("nogroup", pass)},
         {},
         {"Ошибка с сообщением: \"Идентификатор доступа \"AccessID = 0\" не существует в "
          "\"V_ACCESS\"\r\nВозможно пользователь не зарегистрирован\""}},
        {"forced change: the old password again, then cancelled",
         {},
         {typed("forced", pass)},
         {{pass, pass}},
         {"Новый пароль идентичен старому."}},
        {"forced change: confirmation differs, then cancelled",
         {},
         {typed("forced", pass)},
         {{"new-1", "new-2"}},
         {"Пароль не соответствует подтверждению"}},
    };
    // Last: a scheme given on the command line stays the active one.
    if (testserver::onPostgres()) {
        cases.push_back({"missing schema",
                         {"/scheme=NOSUCH"},
                         {typed("operator", pass)},
                         {},
                         {"Пользователь \"operator\" не зарегистрирован"}});
    } else {
        std::ofstream(server_ / "BROKEN.db", std::ios::binary)
            << "this is not a database at all, but long enough to be read as one";
        cases.insert(cases.end(),
                     {{"missing database file",
                       {"/scheme=NOSUCH"},
                       {typed("operator", "any password")},
                       {},
                       {"Файл базы данных \"" + fileText("NOSUCH.db") + "\" не найден"}},
                      {"damaged database file",
                       {"/scheme=BROKEN"},
                       {typed("operator", pass)},
                       {},
                       {"Файл базы данных \"" + fileText("BROKEN.db") +
                        "\" поврежден или не является базой данных этой системы"}}});
    }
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
    EXPECT_EQ(session_.scalar("SELECT FORCE_PASS_CHANGE FROM V_SYSUSERS_2 WHERE LOGIN = 'FORCED'")
                  .toInt64(),
              1)
        << "a refused change keeps the mark";
}

// The login offers the last user who logged in, nobody at first; a Console.ini that cannot be
// written costs one warning and the login goes on.
TEST_F(DatabaseLoginTest, TheLastUserIsOfferedAndAnUnwritableConsoleIniDoesNotStopTheLogin) {
    EXPECT_EQ(start({}, {typed("operator", kUserPassword)}), 0);
    EXPECT_TRUE(reachedMainWindow);
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    EXPECT_EQ(offeredUsers, (std::vector<std::string>{"", "operator"}));
    EXPECT_TRUE(prompts.boxes.empty());

    configFolder = folder / "Console.ini.d";
    folder.write("Console.ini.d", "a file where the settings folder should be");
    reachedMainWindow = false;
    EXPECT_EQ(start({"/server=" + server()}, {typed("operator", kUserPassword)}), 0);
    EXPECT_TRUE(reachedMainWindow);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Настройки не сохранены: файл \"" +
                                         (configFolder / "Console.ini").string() +
                                         "\" недоступен для записи");
    EXPECT_EQ(prompts.boxes[0].icon, core::MessageIcon::Warning);
}

// English chosen from the language menu is the next start's language: the shipped language
// files know every language of the database, so the start warns of nothing, and the main window,
// its menus and the language menu's mark are English.
TEST_F(DatabaseLoginTest, ALanguageChosenInTheMenuIsTheNextStartsLanguage) {
    std::filesystem::copy(std::filesystem::path(TESS_BIN_DIR) / "Res", folder / "Res",
                          std::filesystem::copy_options::overwrite_existing);
    const db::RowSet languages = session_.fetch("SELECT LANG_ID FROM V_LANGUAGES");
    for (const auto& row : languages.rows()) {
        const int id = int(row[0].toInt64());
        settings::ConsoleConfig console(folder / "probe", folder.path());
        std::string name;
        EXPECT_EQ(console.ApplyLanguage("-1", std::to_string(id), name), std::to_string(id));
    }
    EXPECT_TRUE(prompts.boxes.empty());

    auto languageEntry = [](TfmMain& main, const QString& name) -> QAction* {
        for (auto* entry : main.miLang()->actions())
            if (entry->text() == name) return entry;
        return nullptr;
    };
    inMainWindow = [&](TfmMain& main) {
        main.show();
        QAction* english = languageEntry(main, "English");
        ASSERT_NE(english, nullptr);
        english->trigger();
        main.close();
    };
    ASSERT_EQ(start({}, {typed("operator", kUserPassword)}), 0);
    ASSERT_EQ(prompts.boxes.size(), 1u) << "the choice takes effect after a restart";
    EXPECT_EQ(settings::ConsoleConfig(folder.path(), folder.path()).langId(), 9);

    prompts.boxes.clear();
    std::vector<std::string> titles;
    QString checked;
    inMainWindow = [&](TfmMain& main) {
        main.show();
        titles = menuTitles(main);
        for (auto* entry : main.miLang()->actions())
            if (entry->property("current").toBool()) checked = entry->text();
        main.close();
    };
    ASSERT_EQ(start({}, {typed("operator", kUserPassword)}), 0);
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.lastText();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), "File");
    EXPECT_EQ(titles.back(), "Help");
    EXPECT_EQ(checked, "English");
    textbank::SetStartupLanguage(textbank::kLangRussian);
}

TEST_F(DatabaseLoginTest, AForcedPasswordChangeIsStoredAndLetsTheUserIn) {
    newPasswords = {{"", ""}, {"fresh-password-7", "fresh-password-7"}};
    EXPECT_EQ(start({"/user=forced"}, {typed("forced", kUserPassword)}), 0);
    EXPECT_TRUE(reachedMainWindow);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Не задан пароль");
    EXPECT_EQ(session_.scalar("SELECT FORCE_PASS_CHANGE FROM V_SYSUSERS_2 WHERE LOGIN = 'FORCED'")
                  .toInt64(),
              0);
    db::Session again;
    EXPECT_NO_THROW(again.connect(as("FORCED", "fresh-password-7")));
    EXPECT_THROW(db::Session().connect(as("FORCED")), db::DatabaseError)
        << "the old password is gone";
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
    } cases[] = {{"admin", schematest::kAdminPassword, "Иванов И.И.", "Администраторы", "1111"},
                 {"operator", kUserPassword, "Петрова М.С.", "Операторы", "1100"}};
    for (const Case& c : cases) {
        bool checked = false;
        inMainWindow = [&](TfmMain& main) {
            // The demonstration's and the staff modules' menus and buttons, in their order;
            // the other modules built beside them add theirs in between.
            auto inOrder = [](const std::vector<std::string>& shown,
                              const std::vector<std::string>& wanted) {
                auto at = shown.begin();
                for (const std::string& w : wanted)
                    if ((at = std::find(at, shown.end(), w)) == shown.end()) return false;
                return true;
            };
            EXPECT_TRUE(inOrder(menuTitles(main),
                                {"Файл", "Демонстрация", "Персонал и доступ", "Справка"}));
            std::vector<std::string> buttons;
            for (auto* button : main.serviceButtons())
                buttons.push_back(button->text().toStdString());
            // Both modules of the menu "Персонал и доступ" follow the demonstration's, in the
            // order of their files.
            EXPECT_TRUE(inOrder(
                buttons, {"Демонстрация: карты", "Демонстрация: клиенты",
                          "Демонстрация: отчеты по клиентам", "Демонстрация: параметры отчетов",
                          "Демонстрация: документы", "Дополнительные права доступа", "Персонал"}));
            ASSERT_NE(main.manager().FindService(kCardsGuid), nullptr);
            EXPECT_EQ(main.manager().FindService(kCardsGuid)->ItemMode, c.cardsMode);
            EXPECT_EQ(main.statusText(4).toStdString(),
                      std::string("Пользователь: '") + c.userName + "'");
            EXPECT_EQ(main.statusText(5).toStdString(), std::string("Доступ: '") + c.access + "'");
            auto* languages = textbank::GetComLanguages();
            ASSERT_NE(languages, nullptr);
            EXPECT_EQ(languages->GET_USER_APL_LANG_ID(), 25);
            // The language menu lists the package's languages with the user's own checked.
            EXPECT_TRUE(main.miLang()->menuAction()->isVisible());
            const auto entries = main.miLang()->actions();
            EXPECT_EQ(std::size_t(entries.size()),
                      std::size_t(session_.scalar("SELECT COUNT(*) FROM LANGUAGE").toInt64()));
            for (auto* entry : entries)
                EXPECT_EQ(entry->property("current").toBool(), entry->data().toInt() == 25 * 256)
                    << c.login;
            checked = true;
        };
        prompts.boxes.clear();
        EXPECT_EQ(start({}, {typed(c.login, c.password)}), 0) << c.login;
        EXPECT_TRUE(checked) << c.login;
        EXPECT_TRUE(prompts.boxes.empty()) << prompts.lastText();
        EXPECT_EQ(
            session_
                .scalar("SELECT APL_LANG_ID || '/' || REP_LANG_ID FROM SYSUSER WHERE LOGIN = :L",
                        {{"L", core::upperCase(c.login)}})
                .toString(),
            "25/25")
            << c.login;
    }
    EXPECT_EQ(textbank::GetComLanguages(), nullptr)
        << "the languages module goes with the run's session";
}

TEST_F(DatabaseLoginTest, BothDemoServicesOpenFromTheMenuWithTheSharedSessionAndClose) {
    bool checked = false;
    inMainWindow = [&](TfmMain& main) {
        QMenu* demo = nullptr;
        for (auto* a : topMenus(main))
            if (a->text() == "Демонстрация") demo = a->menu();
        ASSERT_NE(demo, nullptr);
        // The cards, the clients, the client reports, the report-run settings and the
        // documents.
        ASSERT_EQ(demo->actions().size(), 5);
        for (int entry : {0, 1}) demo->actions()[entry]->trigger();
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

// The card-holder modules on the demo database's menus: the staff cards, the operator cards and
// the vehicle tags each open from their menu and build their main report for the first card or
// tag of their list, from the seed's data (the period the person picks: the seed's last month).
TEST_F(DatabaseLoginTest, TheCardHolderServicesOpenFromTheirMenusAndBuildTheirMainReports) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    framework::Pickerlib().setFolder(TESS_BIN_DIR);
    host::RecordingDesktopService desktop;
    host::DesktopService::setInstance(&desktop);
    struct Case {
        const char *menu, *guid, *report, *sheet;
        std::vector<std::pair<const char*, const char*>> cells;
    };
    const Case cases[] = {
        {"Карты персонала",
         "9EA01D99-AF8B-40E7-8491-CEE5187B2FD0",
         "Акт приема-сдачи",
         "TakeTurnAct",
         {{"A1", "АКТ ПРИЕМА-СДАЧИ СМАРТ-КАРТЫ"}, {"B7", "8000000001"}}},
        {"Операторские карты",
         "1EB66B61-00E0-4D8D-A29C-11FA18E02966",
         "Операции по карте на ТО",
         "Trn",
         {{"B1", "Операции по карте на ТО"}, {"C9", "8100000001"}, {"E9", "Держатель:  АЗС №1"}}},
        {"Транспортные средства",
         "0CA9BDAE-9ED6-43F8-9169-27BA222C9F3C",
         "Оборот по услугам",
         "VehicleService",
         {{"B1", "Оборот по услугам (Метка RFID)"}, {"C8", "100001 КамАЗ 5490 А001АА77"}}},
    };
    int built = 0;
    inMainWindow = [&](TfmMain& main) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.menu);
            QMenu* menu = nullptr;
            for (auto* a : topMenus(main))
                if (a->text() == c.menu) menu = a->menu();
            ASSERT_TRUE(menu && !menu->actions().isEmpty());
            menu->actions().front()->trigger();
            TServiceItem* service = main.manager().FindService(c.guid);
            ASSERT_NE(service, nullptr);
            auto* window = dynamic_cast<framework::ReportWindow*>(service->window());
            ASSERT_NE(window, nullptr);
            window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
            window->ScrollDateTime()->setEndDate(
                core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
            QTableView* grid = window->grid();
            ASSERT_GT(grid->model()->rowCount(), 0);
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, 0));
            QTest::keyClick(grid, Qt::Key_Space);
            for (int i = 0; i < window->ReportCount(); ++i)
                window->SetReportChecked(i, window->RepItemBox()->item(i)->text() == c.report);
            window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
            const std::size_t shown = desktop.calls().size();
            {
                ModalReader failures;
                QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
                for (const std::string& text : failures.texts) ADD_FAILURE() << text;
            }
            ASSERT_EQ(desktop.calls().size(), shown + 1) << prompts.lastText();
            sheet::Workbook book = sheet::Workbook::open(desktop.calls().back().path);
            const sheet::Worksheet* sheet = book.findSheet(c.sheet);
            ASSERT_NE(sheet, nullptr);
            for (auto [address, text] : c.cells) {
                const auto at = sheet::CellRef::parse(address);
                EXPECT_EQ(sheet->displayText(at->row, at->column), text) << address;
            }
            window->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ++built;
        }
    };
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    host::DesktopService::setInstance(nullptr);
    EXPECT_EQ(built, 3);
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.lastText();
}

// Every text a window shows, as a person reads it: titles, labels, buttons, check boxes, group
// titles, menus, actions and their tips, column titles. Cell values are data, not interface.
// `visibleOnly`: of the widgets shown now, not those a page or a mode hides.
std::vector<std::string> shownTexts(QWidget* window, bool visibleOnly = false) {
    std::vector<std::string> out;
    auto add = [&](const QString& text) {
        if (!text.trimmed().isEmpty()) out.push_back(text.toStdString());
    };
    add(window->windowTitle());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (visibleOnly && w != window && !w->isVisibleTo(window)) continue;
        if (auto* label = qobject_cast<QLabel*>(w)) add(label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) add(button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w)) add(group->title());
        if (auto* menu = qobject_cast<QMenu*>(w)) add(menu->title());
        add(w->toolTip());
        for (QAction* a : w->actions()) {
            add(a->text());
            add(a->toolTip());
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
            for (int c = 0; c < view->model()->columnCount(); ++c)
                add(view->model()->headerData(c, Qt::Horizontal).toString());
    }
    return out;
}

// The launcher's windows under Russian and under English: the main window with its menus,
// toolbar, status bar and the database's menus, its dialogs, and the demonstration module's
// service windows.
TEST_F(DatabaseLoginTest, EveryLauncherWindowShowsTextsOfTheInterfacesLanguageOnly) {
    std::filesystem::copy(std::filesystem::path(TESS_BIN_DIR) / "Res", folder / "Res",
                          std::filesystem::copy_options::overwrite_existing);
    for (const int language : {25, 9}) {
        const bool russian = language == 25;
        settings::ConsoleConfig(folder.path(), folder.path()).WriteBackLanguage(language);
        std::vector<std::string> seen;
        inMainWindow = [&](TfmMain& main) {
            main.show();
            std::vector<std::unique_ptr<QWidget>> dialogs;
            dialogs.emplace_back(new TfmConfigConsole(*currentConsole, prompts));
            dialogs.emplace_back(new TShemaForm(*currentConsole, prompts));
            dialogs.emplace_back(new TfmHomeTuning(*currentConsole, {}));
            int services = 0;
            for (const char* guid : {kCardsGuid, kClientsGuid})
                if (auto* item = main.manager().FindService(guid)) {
                    item->SrvAction();
                    if (item->window() && item->window()->isVisible()) ++services;
                }
            EXPECT_EQ(services, 2) << language;
            for (auto* window : QApplication::topLevelWidgets())
                if (window->isVisible() || std::any_of(dialogs.begin(), dialogs.end(),
                                                       [&](auto& d) { return d.get() == window; }))
                    for (auto& text : shownTexts(window)) seen.push_back(text);
            for (auto* window : QApplication::topLevelWidgets())
                if (window != &main && window->isVisible()) window->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            main.close();
        };
        ASSERT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0) << language;
        EXPECT_TRUE(prompts.boxes.empty()) << prompts.lastText();
        for (const auto& box : prompts.boxes) seen.push_back(box.text);
        EXPECT_GT(seen.size(), 40u);
        std::vector<std::string> wrong;
        for (const auto& text : seen)
            if (foreign(text, russian)) wrong.push_back(text);
        std::sort(wrong.begin(), wrong.end());
        wrong.erase(std::unique(wrong.begin(), wrong.end()), wrong.end());
        EXPECT_EQ(wrong, std::vector<std::string>{}) << (russian ? "Russian" : "English");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    textbank::SetStartupLanguage(textbank::kLangRussian);
}

// The failed actions a window logs while a test lists them, other messages to the console.
std::vector<std::string>* failedActions = nullptr;

void keepFailedActions(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (failedActions && context.category &&
        std::string_view(context.category) == framework::kActionLogCategory)
        failedActions->push_back(text.toStdString());
    else if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Runs the ticked reports as the run button does, the windows they show closed: the failed
// actions the window logged meanwhile.
std::vector<std::string> runKeepingFailedActions(framework::TDecoratedMainBaseForm_1& window) {
    std::vector<std::string> failed;
    failedActions = &failed;
    const QtMessageHandler previous = qInstallMessageHandler(keepFailedActions);
    {
        ModalReader results;
        QTest::mouseClick(window.RepBtn(), Qt::LeftButton);
    }
    qInstallMessageHandler(previous);
    failedActions = nullptr;
    return failed;
}

// The item of the service named `service` on the launcher's menus, or null.
QAction* menuItem(TfmMain& main, const char* service) {
    for (auto* menu : topMenus(main))
        if (menu->menu())
            for (auto* a : menu->menu()->actions())
                if (a->text() == QString::fromUtf8(service)) return a;
    return nullptr;
}

// The window of the service `guid` started from its item `service` on the menus; null (with a
// failure) when either is missing.
QWidget* openFromMenu(TfmMain& main, const char* service, const char* guid) {
    QAction* item = menuItem(main, service);
    if (!item) {
        ADD_FAILURE() << "not on the menus: " << service;
        return nullptr;
    }
    item->trigger();
    TServiceItem* started = main.manager().FindService(guid);
    if (!started) ADD_FAILURE() << "not started: " << service;
    return started ? started->window() : nullptr;
}

// Marks, as a user does with the space bar, the first row of the window's first visible list
// that shows `text` in a cell (empty: its first row).
void markRow(QWidget& window, const char* text) {
    for (QTableView* grid : window.findChildren<QTableView*>()) {
        if (!grid->isVisibleTo(&window) || !grid->model()) continue;
        QAbstractItemModel& rows = *grid->model();
        auto shows = [&](int row) {
            for (int column = 0; column < rows.columnCount(); ++column)
                if (rows.index(row, column).data().toString().contains(QString::fromUtf8(text)))
                    return true;
            return false;
        };
        int row = 0;
        while (row < rows.rowCount() && !shows(row)) ++row;
        if (row == rows.rowCount()) continue;
        grid->setFocus();
        grid->setCurrentIndex(rows.index(row, 0));
        QTest::keyClick(grid, Qt::Key_Space);
        return;
    }
}

// Clicks the window's button of that name, which must be there and enabled.
void clickButton(QWidget& window, const char* name) {
    auto* button = window.findChild<QAbstractButton*>(name);
    ASSERT_TRUE(button && button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Marks, as a user does with the space bar, the first `count` rows of the window's list `name`
// (empty: its first visible list with rows).
void markFirstRows(QWidget& window, int count, const char* name = "") {
    for (QTableView* grid : window.findChildren<QTableView*>()) {
        if (!grid->isVisibleTo(&window) || !grid->model() || grid->model()->rowCount() == 0)
            continue;
        if (*name && grid->objectName() != QString::fromUtf8(name)) continue;
        grid->setFocus();
        for (int row = 0; row < std::min(count, grid->model()->rowCount()); ++row) {
            grid->setCurrentIndex(grid->model()->index(row, 0));
            QTest::keyClick(grid, Qt::Key_Space);
        }
        return;
    }
}

// The desktop that shows a test's workbooks, the libraries the report windows call, and a clock
// by which runs in quick succession are runs apart (each click comes later here), while it lives.
struct ReportDesktop {
    ReportDesktop() {
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        host::DesktopService::setInstance(&desktop);
        framework::TDecoratedMainBaseForm_1::setClock(
            [t = std::int64_t(0)]() mutable { return t += 5000; });
    }
    ~ReportDesktop() {
        host::DesktopService::setInstance(nullptr);
        framework::TDecoratedMainBaseForm_1::setClock({});
    }
    host::RecordingDesktopService desktop;
};

// The agent documents of the point-of-sale reports on the demo database, as an accountant makes
// them: the group "Свои АЗС" (firm 1, five points of sale) marked in the group mode over March
// 2024, each document alone; each opens in the spreadsheet program with its sheet and its
// heading, and LibreOffice reads every one of them back. Saved with a workbook per group, forms
// 2, 4 and 5 go to the folder of the group's firm, the statements of contract beside theirs.
TEST_F(DatabaseLoginTest, TheAgentDocumentsOfAGroupOpenInTheSpreadsheetProgram) {
    ReportDesktop reportDesktop;
    host::RecordingDesktopService& desktop = reportDesktop.desktop;
    struct Case {
        const char *report, *sheet, *heading;
    };
    const Case cases[] = {
        {"Отчет агента", "AgentsTurnOver", "Отчет агента №__ от 31 марта 2024"},
        {"Отчет агента (форма 2)", "Form2", "Отчет агента №__ от"},
        {"Отчет агента (форма 4)", "Agent4", "Отчет агента"},
        {"Отчет агента (форма 5)", "Agent5", "Отчет агента"},
        {"Отчет агента (форма 6)", "Agent6", "Агент: ООО"},
        {"Акт сдачи-приема услуг", "ACT_Service", "Акт сдачи-приемки"},
    };
    hostshell::test::TempFolder folder("agent-documents");
    std::vector<std::string> books;
    inMainWindow = [&](TfmMain& main) {
        auto* window = dynamic_cast<framework::ReportWindow*>(openFromMenu(
            main, "Отчеты по точкам обслуживания", "70EC556C-1905-4291-ADC1-A6BFFE9D232E"));
        ASSERT_NE(window, nullptr);
        auto* tabs = window->findChild<QTabWidget*>("PageControl2");
        ASSERT_NE(tabs, nullptr);
        tabs->setCurrentIndex(1);
        markRow(*window, "Свои АЗС");
        window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
        window->ScrollDateTime()->setEndDate(
            core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.report);
            for (int i = 0; i < window->ReportCount(); ++i)
                window->SetReportChecked(i, window->RepItemBox()->item(i)->text() == c.report);
            const std::size_t shown = desktop.calls().size();
            {
                ModalReader failures;
                QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
                for (const std::string& text : failures.texts) ADD_FAILURE() << text;
            }
            ASSERT_EQ(desktop.calls().size(), shown + 1) << prompts.lastText();
            const std::string path = desktop.calls().back().path;
            sheet::Workbook book = sheet::Workbook::open(path);
            const sheet::Worksheet* sheet = book.findSheet(c.sheet);
            ASSERT_NE(sheet, nullptr);
            bool headed = false;
            for (int r = 1; r <= 3; ++r)
                for (int col = 1; col <= 11; ++col)
                    headed =
                        headed || sheet->displayText(r, col).find(c.heading) != std::string::npos;
            EXPECT_TRUE(headed) << c.heading;
            const std::string name = std::string(c.sheet) + ".xlsx";
            std::filesystem::copy_file(path, folder / name);
            books.push_back(name);
        }
        // Saved with a workbook per group and the statements of contract beside forms 4 and 5.
        ASSERT_TRUE(window->ReportSettings1()->frame()->setFldrSavingRep(
            QString::fromStdString((folder / "saved").string())));
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdSave);
        for (const char* box : {"chkSingleGroup_1", "chkGenerateStatementOfContract"}) {
            auto* check = window->findChild<QCheckBox*>(box);
            ASSERT_NE(check, nullptr) << box;
            check->setChecked(true);
        }
        for (const char* report :
             {"Отчет агента (форма 2)", "Отчет агента (форма 4)", "Отчет агента (форма 5)"}) {
            for (int i = 0; i < window->ReportCount(); ++i)
                window->SetReportChecked(i, window->RepItemBox()->item(i)->text() == report);
            ModalReader messages;
            QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
        }
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    ASSERT_EQ(books.size(), std::size(cases));
    std::vector<std::string> saved;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder / "saved"))
        if (e.is_regular_file())
            saved.push_back(std::filesystem::relative(e.path(), folder / "saved").string());
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, (std::vector<std::string>{
                         "ООО__Тессарон_/Свои_АЗС_Отчет_агента_(форма_2).xlsx",
                         "ООО__Тессарон_/Свои_АЗС_Отчет_агента_(форма_4).xlsx",
                         "ООО__Тессарон_/Свои_АЗС_Отчет_агента_(форма_4)_АктТ1.xlsx",
                         "ООО__Тессарон_/Свои_АЗС_Отчет_агента_(форма_5).xlsx",
                         "ООО__Тессарон_/Свои_АЗС_Отчет_агента_(форма_5)_АктТ1.xlsx"}));
    // The documents shown and those saved, in one start of LibreOffice (their names differ).
    std::vector<std::string> every = books;
    for (const std::string& name : saved) every.push_back("saved/" + name);
    const auto read = lotest::recalculatedLines(folder.path().string(), every);
    ASSERT_EQ(read.size(), every.size());
    for (std::size_t i = 0; i < read.size(); ++i) EXPECT_FALSE(read[i].empty()) << every[i];
}

// A service opened, closed, and opened again after the launcher changed its connection: the
// module stays loaded, and its new window works on the launcher's new session, not on the
// first one, which is gone.
TEST_F(DatabaseLoginTest, AServiceOpenedAgainAfterAChangedConnectionWorksOnTheNewSession) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    framework::Pickerlib().setFolder(TESS_BIN_DIR);
    framework::Invoicekit().setFolder(TESS_BIN_DIR);
    const char* service = "Выставление счетов";
    const char* guid = "E0E29D7E-E065-4511-9182-8D68775AF483";
    inMainWindow = [&](TfmMain& main) {
        QPointer<QWidget> first = openFromMenu(main, service, guid);
        ASSERT_TRUE(first && first->isVisible());
        first->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.acChgUser()->trigger();
        QPointer<QWidget> again = openFromMenu(main, service, guid);
        ASSERT_TRUE(again && again->isVisible());
        auto* form = dynamic_cast<framework::TDecoratedMainBaseForm_1*>(again.data());
        ASSERT_TRUE(form);
        EXPECT_GT(form->ReportCount(), 0);  // listed by the rights the new session reads
        // What the module made its window on is the launcher's session of now.
        ASSERT_TRUE(form->module());
        EXPECT_EQ(form->module()->console().GetConsoleSession().Session, form->GetSessionQuietly());
        again->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword),
                         typed("admin", schematest::kAdminPassword)}),
              0);
}

// Closing the launcher with service windows open asks first: "Нет" keeps everything; while a
// dialog or a run's progress window waits, the close is refused with the reason; "Да" closes
// each window through its own close query, then the launcher.
TEST_F(DatabaseLoginTest, ClosingTheLauncherWithWindowsOpenAsksAndWaitsForARun) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    framework::Pickerlib().setFolder(TESS_BIN_DIR);
    framework::Invoicekit().setFolder(TESS_BIN_DIR);
    const char* service = "Выставление счетов";
    const char* guid = "E0E29D7E-E065-4511-9182-8D68775AF483";
    bool launcherClosed = false;
    inMainWindow = [&](TfmMain& main) {
        main.show();
        QPointer<QWidget> window = openFromMenu(main, service, guid);
        ASSERT_TRUE(window && window->isVisible());
        QApplication::processEvents();

        prompts.yesNoAnswers = {false};
        main.acExit()->trigger();  // Файл → Выход
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text,
                  "Открыты окна: \"Выставление счетов\". Закрыть их и выйти из программы?");
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(window && window->isVisible());

        // A run's progress window over the service window: the close waits and says why.
        bool stayed = false;
        {
            QDialog progress(window);
            progress.setWindowTitle("Формирование отчета");
            QTimer::singleShot(0, &progress, [&] {
                main.close();  // the window's close box
                stayed = main.isVisible() && window && window->isVisible();
                progress.reject();
            });
            progress.exec();
        }
        EXPECT_TRUE(stayed);
        EXPECT_EQ(prompts.questions.size(), 1u) << "nothing asked while the run goes on";
        ASSERT_FALSE(prompts.boxes.empty());
        EXPECT_EQ(prompts.boxes.back().text,
                  "Программа не закрыта: окно \"Формирование отчета\" ждет ответа или окончания "
                  "работы. Закройте программу, когда оно закроется.");

        prompts.yesNoAnswers = {true};
        launcherClosed = main.close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(prompts.questions.size(), 2u);
        EXPECT_FALSE(window) << "the service window is closed and gone";
    };
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    EXPECT_TRUE(launcherClosed);
}

// Every service of the demo database's menus, as the administrator starts it from its menu:
// its window opens on the launcher's session without a message or a failed action, and closes;
// started again in the same launcher, as a user does, it opens and closes as the first time, and
// so it does in the launcher started again in the same process (a session of its own, the
// modules' libraries still loaded).
TEST_F(DatabaseLoginTest, EveryServiceOfTheDemoMenusOpensFromItsMenuClosesAndOpensAgain) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    framework::Pickerlib().setFolder(TESS_BIN_DIR);
    framework::Invoicekit().setFolder(TESS_BIN_DIR);
    const auto modules = demodb::builtModules(TESS_BIN_DIR);
    std::vector<std::string> opened, failures;
    std::vector<const char*> rounds = {"", " (again)"};
    inMainWindow = [&](TfmMain& main) {
        for (const auto& module : modules)
            for (const auto& declared : module.services)
                for (const char* round : rounds) {
                    const std::string name = module.file + ": " + declared.name.first + round;
                    QAction* item = nullptr;
                    for (auto* menu : topMenus(main))
                        if (menu->text().toStdString() == module.menu.first && menu->menu())
                            for (auto* a : menu->menu()->actions())
                                if (a->text().toStdString() == declared.name.first) item = a;
                    if (!item) {
                        failures.push_back(name + ": not on its menu");
                        continue;
                    }
                    std::vector<std::string> failed;
                    failedActions = &failed;
                    const QtMessageHandler previous = qInstallMessageHandler(keepFailedActions);
                    const std::size_t boxes = prompts.boxes.size();
                    {
                        ModalReader dialogs;
                        item->trigger();
                        for (const std::string& text : dialogs.texts)
                            failed.push_back("a window of its own: " + text);
                    }
                    qInstallMessageHandler(previous);
                    failedActions = nullptr;
                    for (std::size_t b = boxes; b < prompts.boxes.size(); ++b)
                        failed.push_back("a box: " + prompts.boxes[b].text);
                    TServiceItem* service = main.manager().FindService(declared.guid);
                    QPointer<QWidget> window = service ? service->window() : nullptr;
                    if (!window || !window->isVisible()) failed.push_back("no window");
                    for (const std::string& text : failed) failures.push_back(name + ": " + text);
                    if (!window) continue;
                    if (!*round) opened.push_back(module.file);
                    window->close();
                    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    if (window) failures.push_back(name + ": stays open");
                }
    };
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    rounds = {" (launcher started again)"};
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_GE(opened.size(), 20u);
}

// A date or a time in a form the Russian interface never writes: "11/1/2026", "12:00:00 AM",
// and a year of two digits ("01.10.26").
bool usDateOrTime(const QString& text) {
    static const QRegularExpression us(
        "\\b\\d{1,2}/\\d{1,2}/\\d{2,4}\\b|\\b\\d{1,2}:\\d{2}(:\\d{2})?\\s?[AP]M\\b|"
        "\\b\\d{2}\\.\\d{2}\\.\\d{2}\\b(?!\\.\\d)");
    return us.match(text).hasMatch();
}

// The values a window shows in its boxes and the first rows of its lists: data, but written in
// the interface's forms.
std::vector<QString> shownValues(QWidget& window) {
    std::vector<QString> out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) continue;
        if (auto* edit = qobject_cast<QLineEdit*>(w)) out.push_back(edit->text());
        if (auto* combo = qobject_cast<QComboBox*>(w)) out.push_back(combo->currentText());
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
            for (int r = 0; r < std::min(view->model()->rowCount(), 5); ++r)
                for (int c = 0; c < view->model()->columnCount(); ++c)
                    out.push_back(view->model()->index(r, c).data().toString());
    }
    return out;
}

// The texts of two visible labels of the window drawn over each other.
std::vector<std::string> overlappingLabels(QWidget& window) {
    std::vector<std::pair<QRect, QString>> shown;
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisibleTo(&window) && !label->text().trimmed().isEmpty())
            shown.emplace_back(QRect(label->mapTo(&window, QPoint(0, 0)), label->size()),
                               label->objectName() + " \"" + label->text() + "\"");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i].first.intersects(shown[j].first))
                out.push_back(shown[i].second.toStdString() + " / " +
                              shown[j].second.toStdString());
    return out;
}

// The controls a user works with (buttons, boxes, fields, group boxes) that the window does not
// show whole without scrolling its client area: outside the window, or outside the visible part
// of the client area (a list of options that scrolls in a panel of its own is seen as the
// panel); and the window itself when it does not lie on the screen's free area.
std::vector<std::string> controlsOutOfSight(QWidget& window) {
    std::vector<std::string> out;
    const QRect screen = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (!screen.contains(frame))
        out.push_back("the window at " + std::to_string(frame.x()) + "," +
                      std::to_string(frame.y()) + " " + std::to_string(frame.width()) + "x" +
                      std::to_string(frame.height()));
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) continue;
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            text = group->title();
        else if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) &&
                 !qobject_cast<QAbstractSpinBox*>(w))
            continue;
        // The parts of another control (a combo box's field, a list's header) go with it; the
        // rows of a list scroll by nature.
        bool part = false;
        for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
            if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QComboBox*>(p) ||
                qobject_cast<QAbstractSpinBox*>(p))
                part = true;
        if (part) continue;
        // A control in a panel that scrolls of its own (a long list of options) is seen as the
        // panel.
        QWidget* seenAs = w;
        for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(p) && p->objectName() != "ScrollingClient")
                seenAs = p;
        const QRect shown(seenAs->mapTo(&window, QPoint(0, 0)), seenAs->size());
        QRect seen = window.rect();
        for (QWidget* p = seenAs->parentWidget(); p && p != &window; p = p->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p);
                area && area->objectName() == "ScrollingClient")
                seen &=
                    QRect(area->viewport()->mapTo(&window, QPoint(0, 0)), area->viewport()->size());
        if (!seen.contains(shown))
            out.push_back(w->metaObject()->className() + std::string(" ") +
                          w->objectName().toStdString() + " \"" + text.toStdString() + "\" at " +
                          std::to_string(shown.x()) + "," + std::to_string(shown.y()) + " " +
                          std::to_string(shown.width()) + "x" + std::to_string(shown.height()) +
                          " of " + std::to_string(seen.width()) + "x" +
                          std::to_string(seen.height()));
    }
    return out;
}

// The column titles of the window's visible lists that their columns cut.
std::vector<std::string> cutTitles(QWidget& window) {
    std::vector<std::string> out;
    for (QTableView* grid : window.findChildren<QTableView*>()) {
        if (!grid->isVisibleTo(&window) || !grid->model()) continue;
        QHeaderView* titles = grid->horizontalHeader();
        const int margins =
            2 * titles->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titles);
        for (int column = 0; column < titles->count(); ++column) {
            const QString title = grid->model()->headerData(column, Qt::Horizontal).toString();
            if (!titles->isSectionHidden(column) && titles->sectionSize(column) > 0 &&
                titles->sectionSize(column) <
                    titles->fontMetrics().horizontalAdvance(title) + margins)
                out.push_back(grid->objectName().toStdString() + ": " + title.toStdString());
        }
    }
    return out;
}

// Every service of the demo menus as a new user first meets it on a 1366x768 screen: at its
// smallest the window fits the screen, it opens on the screen with every control a user works
// with in sight (on each report's page of parameters too), its words are Russian and its dates
// and times in the Russian form, no two of its labels overlap and its lists' columns show their
// whole titles.
TEST_F(DatabaseLoginTest, EveryServiceWindowFitsTheScreenAndSpeaksRussian) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    framework::Pickerlib().setFolder(TESS_BIN_DIR);
    framework::Invoicekit().setFolder(TESS_BIN_DIR);
    const auto modules = demodb::builtModules(TESS_BIN_DIR);
    std::vector<std::string> tooLarge, english, usForms, overlaps, cut, outOfSight;
    int opened = 0;
    inMainWindow = [&](TfmMain& main) {
        // The status bar names the database system, not another platform's client set-up.
        EXPECT_TRUE(
            main.statusText(2).contains(QRegularExpression("^СУБД: '(SQLite|PostgreSQL)'$")))
            << main.statusText(2).toStdString();
        EXPECT_FALSE(main.acHomeTuning()->isVisible());
        EXPECT_EQ(main.screen()->availableGeometry().size(), QSize(1366, 768));
        for (const auto& module : modules)
            for (const auto& declared : module.services) {
                const std::string name = module.file + ": " + declared.name.first;
                QAction* item = nullptr;
                for (auto* menu : topMenus(main))
                    if (menu->text().toStdString() == module.menu.first && menu->menu())
                        for (auto* a : menu->menu()->actions())
                            if (a->text().toStdString() == declared.name.first) item = a;
                if (!item) continue;  // the test of opening every service says so
                {
                    ModalReader dialogs;
                    item->trigger();
                }
                TServiceItem* service = main.manager().FindService(declared.guid);
                QPointer<QWidget> window = service ? service->window() : nullptr;
                if (!window) continue;
                ++opened;
                QApplication::processEvents();
                const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
                if (least.width() > 1366 || least.height() > 768)
                    tooLarge.push_back(name + ": " + std::to_string(least.width()) + "x" +
                                       std::to_string(least.height()));
                for (const std::string& text : shownTexts(window, true)) {
                    if (foreign(text, true)) english.push_back(name + ": " + text);
                    if (usDateOrTime(QString::fromStdString(text)))
                        usForms.push_back(name + ": " + text);
                }
                for (const QString& value : shownValues(*window))
                    if (usDateOrTime(value)) usForms.push_back(name + ": " + value.toStdString());
                for (const std::string& pair : overlappingLabels(*window))
                    overlaps.push_back(name + ": " + pair);
                for (const std::string& control : controlsOutOfSight(*window))
                    outOfSight.push_back(name + ": " + control);
                // Each report's page of parameters, as a click on the report shows it.
                auto* reports = dynamic_cast<framework::TDecoratedMainBaseForm_1*>(window.data());
                // The page of reports, as a click on its tab shows it.
                if (auto* pages =
                        reports ? reports->findChild<QTabWidget*>("MainPageControl") : nullptr;
                    pages && pages->count() > 1) {
                    QTabBar* tabs = pages->tabBar();
                    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
                    QApplication::processEvents();
                }
                if (reports)
                    for (int i = 0; i < reports->RepItemBox()->count(); ++i) {
                        QListWidget* list = reports->RepItemBox();
                        list->scrollToItem(list->item(i));
                        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                          list->visualItemRect(list->item(i)).center());
                        QApplication::processEvents();
                        for (const std::string& pair : overlappingLabels(*window))
                            overlaps.push_back(name + ": " + list->item(i)->text().toStdString() +
                                               ": " + pair);
                        for (const std::string& control : controlsOutOfSight(*window))
                            outOfSight.push_back(name + ": " + list->item(i)->text().toStdString() +
                                                 ": " + control);
                    }
                for (const std::string& title : cutTitles(*window))
                    cut.push_back(name + ": " + title);
                window->close();
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
    };
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    EXPECT_GE(opened, 20);
    EXPECT_EQ(tooLarge, std::vector<std::string>{});
    EXPECT_EQ(english, std::vector<std::string>{});
    EXPECT_EQ(usForms, std::vector<std::string>{});
    EXPECT_EQ(overlaps, std::vector<std::string>{});
    EXPECT_EQ(cut, std::vector<std::string>{});
    std::string outOfSightLines;
    for (const std::string& line : outOfSight) outOfSightLines += "\n" + line;
    EXPECT_TRUE(outOfSight.empty())
        << outOfSight.size() << " controls out of sight:" << outOfSightLines;
}

// The demo database's menus on the launcher's bar at a screen's width: every top-level menu is
// on the bar in full, or one step below it in "Еще"; "Справка" is the last entry on the bar and
// Qt's own overflow button, which hides what does not fit, never shows. A bar wide enough for
// all menus has no "Еще".
TEST_F(DatabaseLoginTest, TheMenuBarShowsEveryMenuAtTheScreensWidth) {
    const auto modules = demodb::builtModules(TESS_BIN_DIR);
    inMainWindow = [&](TfmMain& main) {
        main.show();
        QMenuBar* bar = main.menuBar();
        for (const int width : {1366, 1600, 1920, 6000}) {
            SCOPED_TRACE(width);
            main.setMaximumHeight(QWIDGETSIZE_MAX);
            main.resize(width, main.height());
            QApplication::processEvents();
            ASSERT_EQ(bar->width(), width);
            const QList<QAction*> onBar = bar->actions();
            ASSERT_FALSE(onBar.isEmpty());
            EXPECT_EQ(onBar.back(), main.miHelp()->menuAction());
            for (QAction* a : onBar) {
                const QRect at = bar->actionGeometry(a);
                EXPECT_TRUE(at.isValid() && bar->rect().contains(at))
                    << a->text().toStdString() << " at " << at.x() << "+" << at.width();
            }
            auto* overflow = bar->findChild<QToolButton*>("qt_menubar_ext_button");
            EXPECT_TRUE(!overflow || !overflow->isVisible());
            std::vector<std::string> missing;
            const QList<QAction*> menus = topMenus(main);
            for (const auto& module : modules)
                if (std::none_of(menus.begin(), menus.end(), [&](QAction* a) {
                        return a->text().toStdString() == module.menu.first && a->menu();
                    }))
                    missing.push_back(module.menu.first);
            EXPECT_EQ(missing, std::vector<std::string>{});
            // The demo's menus need more than 1600 px and less than 6000.
            if (width <= 1600) {
                EXPECT_FALSE(main.miMore()->actions().isEmpty());
            }
            if (width == 6000) {
                EXPECT_FALSE(onBar.contains(main.miMore()->menuAction()));
            }
        }
        main.close();
    };
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
}

// Ticks, as a user clicks them, those of the window's check boxes `boxes` not ticked yet.
void tick(QWidget& window, const std::vector<const char*>& boxes) {
    for (const char* name : boxes) {
        auto* box = window.findChild<QCheckBox*>(name);
        ASSERT_TRUE(box) << name;
        if (!box->isChecked()) box->click();
    }
}

// A report run again once its page's `boxes` are ticked: the variant the boxes choose, which
// builds its own sheet.
struct ReportVariant {
    const char* report;  // its caption in the list
    std::vector<const char*> boxes;
    const char* sheet;
};

// The report modules on the demo database's menus, as an accountant starts each: open it from
// its menu, mark the first row of its first list, and run every report of its catalogue alone
// over the seed's months. A report builds its workbook or answers with a message (no data, a
// choice missing); none ends in an error, which the window would log as a failed action. The
// reports that build on the demo data keep building: at least `built` workbooks open, each of
// them in LibreOffice too.
struct ReportModule {
    const char* module;
    const char* service;  // the service's name on the menu
    const char* guid;
    std::size_t built;
    std::vector<const char*> refusals = {};  // what a run may say as a failure: a choice missing
    bool archive = false;   // the demo database's archived month, December 2022, is in the period
    const char* row = "";   // a text the row to mark shows; empty: the first row
    bool fixtures = false;  // the modules' fixtures the demo database holds are seeded
    std::vector<const char*> filters = {};  // the list's filter boxes ticked first
    std::vector<ReportVariant> variants = {};  // reports run again with boxes of their page ticked
};

void PrintTo(const ReportModule& module, std::ostream* out) {
    *out << module.module;
}

class ReportModulesTest : public DatabaseLoginTest,
                          public ::testing::WithParamInterface<ReportModule> {};

TEST_P(ReportModulesTest, OpenFromTheirMenuAndRunEveryReportWithoutAnError) {
    const ReportModule& module = GetParam();
    ReportDesktop reportDesktop;
    host::RecordingDesktopService& desktop = reportDesktop.desktop;
    int runs = 0;
    std::size_t built = 0;
    std::vector<std::string> errors, notBuilt;
    test::TempFolder workbooks{"report-modules"};
    std::vector<std::string> books;
    inMainWindow = [&](TfmMain& main) {
        auto* window = dynamic_cast<framework::TDecoratedMainBaseForm_1*>(
            openFromMenu(main, module.service, module.guid));
        ASSERT_NE(window, nullptr);
        // The seed's three months of activity.
        window->ScrollDateTime()->setBeginDate(module.archive
                                                   ? core::DateTime::fromDate(2022, 12, 1)
                                                   : core::DateTime::fromDate(2024, 1, 1));
        window->ScrollDateTime()->setEndDate(
            core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        tick(*window, module.filters);
        markRow(*window, module.row);
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
        const std::size_t opened = desktop.calls().size();
        // Runs the report of the list's row `i` alone; its name is kept when it builds nothing.
        auto run = [&](int i) {
            for (int j = 0; j < window->ReportCount(); ++j) window->SetReportChecked(j, j == i);
            const std::size_t before = desktop.calls().size();
            std::vector<std::string> failed;
            failedActions = &failed;
            const QtMessageHandler previous = qInstallMessageHandler(keepFailedActions);
            {
                ModalReader results;
                QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
            }
            qInstallMessageHandler(previous);
            failedActions = nullptr;
            ++runs;
            for (const std::string& text : failed)
                if (std::none_of(module.refusals.begin(), module.refusals.end(),
                                 [&](const char* r) { return text.find(r) != std::string::npos; }))
                    errors.push_back(window->RepItemBox()->item(i)->text().toStdString() + ": " +
                                     text);
            if (desktop.calls().size() == before)
                notBuilt.push_back(window->RepItemBox()->item(i)->text().toStdString());
        };
        for (int i = 0; i < window->ReportCount(); ++i)
            if (window->ReportObject(i)) run(i);
        // The variants a page's boxes choose, each run again with them ticked.
        for (const ReportVariant& variant : module.variants) {
            int at = -1;
            for (int i = 0; i < window->ReportCount(); ++i)
                if (window->RepItemBox()->item(i)->text() == QString::fromUtf8(variant.report))
                    at = i;
            ASSERT_GE(at, 0) << variant.report;
            tick(*window, variant.boxes);
            const std::size_t before = desktop.calls().size();
            run(at);
            ASSERT_GT(desktop.calls().size(), before) << variant.report;
            EXPECT_NE(sheet::Workbook::open(desktop.calls().back().path).findSheet(variant.sheet),
                      nullptr)
                << variant.report << ": no sheet " << variant.sheet;
        }
        built = desktop.calls().size() - opened;
        // Each workbook as the run left it, before the window's folder goes with it.
        for (std::size_t c = opened; c < desktop.calls().size(); ++c) {
            const std::filesystem::path book = desktop.calls()[c].path;
            const std::string copy = std::to_string(c - opened) + "-" + book.filename().string();
            std::error_code error;
            std::filesystem::copy_file(book, workbooks.path() / copy, error);
            EXPECT_FALSE(error) << book << ": " << error.message();
            books.push_back(copy);
        }
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    if (module.fixtures) schema::seedDemoFixtures(session_);
    if (module.archive) {
        schema::seedArchiveFixture(session_);
        schema::seedArchivePurses(session_);
    }
    // The reports and the local files in the test's own folder, not the user's.
    ini::LocalFolders::setOverride(ini::LocalFolders{TESS_BIN_DIR, folder.path(), folder.path()});
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    ini::LocalFolders::setOverride(std::nullopt);
    EXPECT_GT(runs, 0);
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_GE(built, module.built);
    // The spreadsheet program opens each of them.
    if (!books.empty()) lotest::recalculatedLines(workbooks.path().string(), books);
    for (const std::string& book : books)
        EXPECT_TRUE(std::filesystem::exists(workbooks.path() / "csv" /
                                            (std::filesystem::path(book).stem().string() + ".csv")))
            << book << " does not open in LibreOffice";
    std::printf("%s: %d reports run, %zu built a workbook\n", module.module, runs, built);
    for (const std::string& name : notBuilt) std::printf("  nothing built: %s\n", name.c_str());
}

const ReportModule kReportModules[] = {
    {"Pastledger",
     "Отчеты по архивным транзакциям (ОЦ)",
     "73C12FAA-2FC7-43B4-8B2A-ACA83DEBCE09",
     3,
     {},
     true,
     "Фирма 3"},
    {"Cashpickup", "Отчеты по инкассациям (JRW)", "B5EF2542-7181-49E1-98C9-B48B6B80F8DC", 4},
    {"Summarybook",
     "Общие Отчеты",
     "0F572AB2-72DA-11D6-B3C3-008048B74763",
     31,
     {"Не выбраны группы ТО"}},
    {"Clientbook", "Клиентские отчеты", "4832D6CC-00BA-42EF-B1FB-B2EF30AC0BE0", 47},
    {"Plasticstats", "Отчеты по картам", "283035E9-2DCB-4A7A-A282-DCF2B6BBFE45", 17},
    // The goods variant of the service turnover runs with its box ticked.
    {"Outletbook",
     "Отчеты по точкам обслуживания",
     "70EC556C-1905-4291-ADC1-A6BFFE9D232E",
     29,
     {},
     false,
     "",
     true,
     {},
     {{"Оборот по услугам", {"CheckBoxGoodTrn"}, "ServiceGood"}}},
    {"Issuerbook",
     "Отчеты по эмитентам (ОЦ)",
     "1A63A5C4-CA66-4386-846A-CA1F9B4FB0A9",
     11,
     {"Не выбраны группы ТО"}},
    {"Metricsbook", "Статистические отчеты", "DA178F2B-5155-474E-B06C-4F290928CD18", 13},
    {"ServtariffTariffs",
     "Тарифы сервисного обслуживания",
     "824B91B5-0B44-4663-A17F-43ECCAA3FBCE",
     3,
     {},
     false,
     "Базовый",
     true},
    // Firm 1 is a consignee: the list shows it once that firm type is ticked.
    {"ServtariffClients",
     "Клиенты сервисного обслуживания",
     "32341421-1D79-4D1C-A644-8EDB7F3B80EE",
     2,
     {},
     false,
     "[1] Фирма 1",
     true,
     {"cbClientType1"}},
};

std::string moduleName(const ::testing::TestParamInfo<ReportModule>& info) {
    return info.param.module;
}

INSTANTIATE_TEST_SUITE_P(DemoDatabase, ReportModulesTest, ::testing::ValuesIn(kReportModules),
                         moduleName);

// The client reports service on the demo database as an account manager uses it: the clients'
// page lists the clients of the kind, state and firm types chosen, the groups' page the groups of
// the kind shown; the card activity, the balances with the last notice, the card counts, the
// temporary credits, the cards not served and the envelopes (the plain one and each size of the
// other layout) each build a workbook LibreOffice opens, and a private person's contract is shown,
// saved and printed as a document LibreOffice Writer reads. The reports run in groups, each
// group a test of its own that lists the filters first; a group's files are opened in one start
// of LibreOffice, which takes longer than the reports themselves.
struct ClientReportsGroup {
    const char* name;
    std::size_t first, last;  // the group's runs of the test's table
};

void PrintTo(const ClientReportsGroup& group, std::ostream* out) {
    *out << group.name;
}

class ClientReportsTest : public DatabaseLoginTest,
                          public ::testing::WithParamInterface<ClientReportsGroup> {};

TEST_P(ClientReportsTest, ListFilterAndBuildTheirSingleCallReports) {
    const ClientReportsGroup& group = GetParam();
    ReportDesktop reportDesktop;
    host::RecordingDesktopService& desktop = reportDesktop.desktop;
    widgets::TSettingsFrame::setPrinterSource([] {
        return widgets::PrinterChoice{true, {"Бухгалтерия", "Склад"}, 0};
    });
    using Kind = host::RecordingDesktopService::Call::Kind;

    // Whether a visible list of the window shows `text` as a whole cell.
    auto listed = [](framework::ReportWindow& window, const char* name, const char* text) {
        auto* grid = *name ? window.findChild<QTableView*>(name) : window.grid();
        if (!grid || !grid->model()) return false;
        const QAbstractItemModel& rows = *grid->model();
        for (int r = 0; r < rows.rowCount(); ++r)
            for (int c = 0; c < rows.columnCount(); ++c)
                if (rows.index(r, c).data().toString() == QString::fromUtf8(text)) return true;
        return false;
    };
    struct Filter {
        const char* name;
        std::vector<const char*> clicks;    // the filters' items clicked, in order
        int page;                           // 0: clients, 1: groups
        const char *list, *shown, *hidden;  // list: a list's name, empty for the clients'
    };
    const Filter filters[] = {
        {"firms in work of the client type",
         {"WHOBoxItem0", "InWorkBoxItem0", "+chkCT0", "-chkCT1", "-chkCT2"},
         0,
         "",
         "[3] Фирма 3",
         "[1] Фирма 1"},
        {"and consignees", {"+chkCT1"}, 0, "", "[1] Фирма 1", "[2] Фирма 2"},
        {"not in work", {"InWorkBoxItem1"}, 0, "", "[7] Фирма 7", "[1] Фирма 1"},
        {"private persons in work",
         {"InWorkBoxItem0", "WHOBoxItem1"},
         0,
         "",
         "[1] Частное лицо 1",
         "[7] Фирма 7"},
        {"the private persons' groups", {}, 1, "DBGrid_Group", "[3] Частники", "[1] Крупные"},
        {"the firms' groups", {"WHOBoxItem0"}, 1, "DBGrid_Group", "[1] Крупные", "[3] Частники"},
    };
    enum class Run { Shown, Saved, Printed };
    struct Case {
        const char* report;
        const char* mark;  // the client or group marked; empty: every client listed
        bool persons;      // private persons shown
        int page;          // the page run over: 0 clients, 1 groups
        Run run;
        const char* reads;  // a text LibreOffice reads in the file (empty: any)
        int cover = -2;     // the envelope: -1 the plain one, 0-2 the other's size; -2 none
    };
    const Case cases[] = {
        {"Активность карт, выданных за период", "[901] Альфа", false, 0, Run::Shown,
         "Активность карт, выданных за период (Фирмы)"},
        {"Остатки и последнее оповещение клиента", "[1] Фирма 1", false, 0, Run::Shown,
         "[1] Фирма 1"},
        {"Количество карт клиента", "[1] Фирма 1", false, 0, Run::Shown, "Фирма 1"},
        {"Временные кредиты", "[901] Альфа", false, 0, Run::Shown, "Альфа"},
        {"Не обслуживавшиеся карты", "[1] Крупные", false, 1, Run::Shown, ""},
        {"Договор для физических лиц", "[1] Частное лицо 1", true, 0, Run::Shown, "Частное лицо 1"},
        {"Договор для физических лиц", "[1] Частное лицо 1", true, 0, Run::Saved, "Частное лицо 1"},
        {"Договор для физических лиц", "[1] Частное лицо 1", true, 0, Run::Printed,
         "Частное лицо 1"},
        {"Конверт клиенту", "[1] Фирма 1", false, 0, Run::Shown, "Фирма 1", -1},
        {"Конверт клиенту", "[1] Фирма 1", false, 0, Run::Shown, "Фирма 1", 0},
        {"Конверт клиенту", "[1] Фирма 1", false, 0, Run::Shown, "Фирма 1", 1},
        {"Конверт клиенту", "[1] Фирма 1", false, 0, Run::Shown, "Фирма 1", 2},
    };
    const std::filesystem::path saved = folder / "saved";
    std::vector<std::string> errors;
    std::vector<std::pair<const Case*, std::string>> files;
    inMainWindow = [&](TfmMain& main) {
        auto* window = dynamic_cast<framework::ReportWindow*>(
            openFromMenu(main, "Клиентские отчеты", "4832D6CC-00BA-42EF-B1FB-B2EF30AC0BE0"));
        ASSERT_NE(window, nullptr);
        auto* pages = window->findChild<QTabWidget*>("PageControlClient");
        ASSERT_NE(pages, nullptr);
        // The choices are the workstation's from an earlier session: each is set, not toggled.
        auto click = [&](const char* name) {
            const bool tick = *name == '+' || *name == '-';
            auto* item = window->findChild<QAbstractButton*>(tick ? name + 1 : name);
            ASSERT_NE(item, nullptr) << name;
            if (item->isChecked() != (!tick || *name == '+')) item->click();
        };
        for (const Filter& f : filters) {
            SCOPED_TRACE(f.name);
            pages->setCurrentIndex(f.page);
            for (const char* name : f.clicks) click(name);
            EXPECT_TRUE(listed(*window, f.list, f.shown)) << f.shown;
            EXPECT_FALSE(listed(*window, f.list, f.hidden)) << f.hidden;
        }
        window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 1, 1));
        window->ScrollDateTime()->setEndDate(
            core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        widgets::TSettingsFrame& frame = *window->ReportSettings1()->frame();
        frame.setFldrSavingRep(QString::fromStdString(saved.string()));
        ASSERT_LE(group.last, std::size(cases));
        for (const Case& c : std::span(cases).subspan(group.first, group.last - group.first)) {
            SCOPED_TRACE(std::string(c.report) + " " + std::to_string(int(c.run)));
            pages->setCurrentIndex(c.page);
            click(c.persons ? "WHOBoxItem1" : "WHOBoxItem0");
            auto markAll = [&] {
                if (*c.mark)
                    markRow(*window, c.mark);
                else
                    window->CheckAllInGrid(window->grid());
            };
            markAll();
            click(c.persons ? "+CB_NewPage" : "-CB_NewPage");
            if (c.cover > -2) {
                auto* other = window->findChild<QCheckBox*>("chOtherViewCover");
                auto* size = window->findChild<QComboBox*>("chFormatCover");
                ASSERT_NE(other, nullptr);
                ASSERT_NE(size, nullptr);
                other->setChecked(c.cover >= 0);
                if (c.cover >= 0) size->setCurrentIndex(c.cover);
            }
            frame.setAutoPrint(c.run == Run::Printed);
            frame.setCopies(2);
            if (c.run == Run::Printed) frame.setPrinterIndex(1);
            frame.setRepMode(c.run == Run::Saved ? widgets::TRepMode::rmdSave
                                                 : widgets::TRepMode::rmdPreview);
            for (int i = 0; i < window->ReportCount(); ++i)
                window->SetReportChecked(
                    i, window->RepItemBox()->item(i)->text() == QString::fromUtf8(c.report));
            const std::size_t before = desktop.calls().size();
            const std::vector<std::string> failed = runKeepingFailedActions(*window);
            for (const std::string& text : failed) errors.push_back(c.report + (": " + text));
            if (*c.mark)
                markRow(*window, c.mark);  // unmarked again
            else
                window->UnCheckAllInGrid(window->grid());
            std::string file;
            for (std::size_t k = before; k < desktop.calls().size(); ++k) {
                const auto& call = desktop.calls()[k];
                if (c.run == Run::Printed && call.kind == Kind::Print) {
                    EXPECT_EQ(call.copies, 2);
                    EXPECT_EQ(call.printer, "Склад");
                    file = call.path;
                }
                if (c.run == Run::Shown && call.kind == Kind::Open) file = call.path;
            }
            if (c.run == Run::Saved && std::filesystem::exists(saved))
                for (const auto& entry : std::filesystem::recursive_directory_iterator(saved))
                    if (entry.path().extension() == ".docx") file = entry.path().string();
            EXPECT_FALSE(file.empty()) << "nothing built: " << prompts.lastText();
            if (!file.empty()) files.emplace_back(&c, file);
        }
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The demo database's fixtures, as tess-create-db seeds them: cards issued in March 2024 and
    // temporary credits among them.
    schema::seedDemoFixtures(session_);
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    widgets::TSettingsFrame::setPrinterSource({});
    EXPECT_EQ(errors, std::vector<std::string>{});
    ASSERT_EQ(files.size(), group.last - group.first);
    // Each file as the spreadsheet program or the word processor opens it: the workbooks in one
    // start, the documents in another.
    const std::filesystem::path opened = folder / "opened";
    std::filesystem::create_directories(opened);
    std::vector<std::string> copies, books, documents;
    for (const auto& [c, file] : files) {
        const std::string extension = std::filesystem::path(file).extension().string();
        copies.push_back("file" + std::to_string(copies.size() + 1) + extension);
        std::filesystem::copy_file(file, opened / copies.back());
        (extension == ".docx" ? documents : books).push_back(copies.back());
    }
    std::vector<std::vector<std::string>> bookLines, documentLines;
    if (!books.empty()) bookLines = lotest::recalculatedLines(opened.string(), books);
    if (!documents.empty()) documentLines = lotest::documentLines(opened.string(), documents);
    ASSERT_EQ(bookLines.size(), books.size());
    ASSERT_EQ(documentLines.size(), documents.size());
    for (std::size_t i = 0, book = 0, document = 0; i < files.size(); ++i) {
        const Case* c = files[i].first;
        SCOPED_TRACE(c->report);
        const std::vector<std::string>& lines =
            copies[i].ends_with(".docx") ? documentLines[document++] : bookLines[book++];
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(c->reads) != std::string::npos;
        })) << c->reads;
    }
}

// The workbooks of the list, the private person's contract shown, saved and printed, and the
// envelopes.
INSTANTIATE_TEST_SUITE_P(DemoDatabase, ClientReportsTest,
                         ::testing::Values(ClientReportsGroup{"Workbooks", 0, 5},
                                           ClientReportsGroup{"Contract", 5, 8},
                                           ClientReportsGroup{"Envelopes", 8, 12}),
                         [](const ::testing::TestParamInfo<ClientReportsGroup>& info) {
                             return std::string(info.param.name);
                         });

// The client reports of the card turnover, account, purse, card and client families on the demo
// database, each run from the report page with its page as it opens over four firms of the
// client reports' fixture: every one builds a workbook LibreOffice reads.
TEST_F(DatabaseLoginTest, TheClientReportsOfTheReportFamiliesOpenInTheSpreadsheetProgram) {
    ReportDesktop reportDesktop;
    host::RecordingDesktopService& desktop = reportDesktop.desktop;
    using Kind = host::RecordingDesktopService::Call::Kind;
    struct Case {
        int row;
        bool purseTurnover;  // row 7 with top-ups: the purse turnover
    };
    const Case cases[] = {
        {0, false},  {1, false},  {2, false},  {3, false},  {4, false},  {5, false},  {6, false},
        {7, false},  {7, true},   {8, false},  {12, false}, {13, false}, {14, false}, {15, false},
        {16, false}, {18, false}, {19, false}, {20, false}, {21, false}, {22, false}, {23, false},
        {27, false}, {28, false}, {32, false}, {36, false}, {38, false}, {39, false}, {40, false},
        {43, false}, {44, false}, {45, false}, {48, false}};
    std::vector<std::string> errors;
    std::vector<std::pair<std::string, std::string>> files;  // the report, its workbook
    inMainWindow = [&](TfmMain& main) {
        auto* window = dynamic_cast<framework::ReportWindow*>(
            openFromMenu(main, "Клиентские отчеты", "4832D6CC-00BA-42EF-B1FB-B2EF30AC0BE0"));
        ASSERT_NE(window, nullptr);
        window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
        window->ScrollDateTime()->setEndDate(
            core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        auto tick = [&](const char* name, bool on) {
            auto* box = window->findChild<QAbstractButton*>(name);
            ASSERT_NE(box, nullptr) << name;
            if (box->isChecked() != on) box->click();
        };
        tick("WHOBoxItem0", true);
        tick("chkCT1", true);
        for (const char* firm : {"[901] Альфа", "[902] Бета", "[905] Дельта", "[1907] Сигма"})
            markRow(*window, firm);
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
        for (const Case& c : cases) {
            tick("chkCardExpense_WrittenOn", c.purseTurnover);
            std::string report;
            for (int i = 0; i < window->ReportCount(); ++i) {
                const bool chosen = window->GetReportPageIndex(i) == c.row;
                window->SetReportChecked(i, chosen);
                if (chosen) report = window->RepItemBox()->item(i)->text().toStdString();
            }
            SCOPED_TRACE(std::to_string(c.row) + " " + report);
            const std::size_t before = desktop.calls().size();
            for (const std::string& text : runKeepingFailedActions(*window))
                errors.push_back(report + ": " + text);
            std::string file;
            for (std::size_t k = before; k < desktop.calls().size(); ++k)
                if (desktop.calls()[k].kind == Kind::Open) file = desktop.calls()[k].path;
            EXPECT_FALSE(file.empty()) << "nothing built: " << prompts.lastText();
            if (!file.empty()) files.emplace_back(std::to_string(c.row) + " " + report, file);
        }
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    schema::seedDemoFixtures(session_);
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    EXPECT_EQ(errors, std::vector<std::string>{});
    ASSERT_EQ(files.size(), std::size(cases));
    const std::filesystem::path opened = folder / "opened";
    std::filesystem::create_directories(opened);
    std::vector<std::string> books;
    for (const auto& [report, file] : files) {
        books.push_back("book" + std::to_string(books.size() + 1) + ".xlsx");
        std::filesystem::copy_file(file, opened / books.back());
    }
    const std::vector<std::vector<std::string>> lines =
        lotest::recalculatedLines(opened.string(), books);
    ASSERT_EQ(lines.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].first);
        // Some line shows text: the sheet was read, not an empty or broken file.
        EXPECT_TRUE(std::any_of(lines[i].begin(), lines[i].end(), [](const std::string& line) {
            return line.find_first_not_of(", \"") != std::string::npos;
        }));
    }
}

// Every line any part of the program logs while a test lists them, and the failed actions among
// them.
std::vector<std::string>* loggedLines = nullptr;

void keepEveryLine(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (loggedLines) loggedLines->push_back(text.toStdString());
    keepFailedActions(type, context, text);
}

// Every report of the card reports window, as an accountant builds each alone from the launcher
// on the demo database: the cards marked on the cards tab (act 6 on the clients tab, for the
// cards of one client), the options of its page chosen as the row says, the workbook shown. Each
// row builds its workbook without a failure, each workbook opens in LibreOffice, and no line
// logged meanwhile holds one of the PIN codes the envelopes and acts print.
struct CardRun {
    const char* report;                   // the report's name in the catalogue
    std::vector<const char*> ticks = {};  // the check boxes of its page ticked
    std::vector<std::pair<const char*, const char*>> texts = {};  // the edits of its page
    int tab = 0;  // the list the cards are marked on: 0 the cards, 1 the clients with their cards
};

const CardRun kCardRuns[] = {
    {"Кошельки карт"},
    {"Кошельки карт", {"chkRollAround"}},
    {"История карт", {"chbCardsHistoryShowReason"}},
    {"Оборот по услугам", {"chbTotalSRV"}},
    {"Оборот по ценам"},
    {"Оборот по ТО"},
    {"Оборот по обслуживанию", {"chbTotalSRV5"}},
    {"Операции по карте"},
    {"Остатки на картах", {"chbShowOP", "chkShowOS"}},
    {"Акт приема-сдачи смарт-карт",
     {"chkShowLimitKind1", "chbAct1Sign"},
     {{"edAct1ClientName", "Иванов И.И."}}},
    {"Акт приема-передачи Топливных карт",
     {"chkCardsCount", "chkShowRemainder", "chkShowTotalRemainder", "chkShowDetails",
      "chkShortName"},
     {{"edProxiNum", "12"}, {"edDelivered", "Петрову П.П."}}},
    {"Акт приема-сдачи смарт-карт-3", {"chkShowLimitKind3"}},
    {"Акт приема-сдачи смарт-карт-4", {"chkCardsCount4"}},
    {"Акт приема-сдачи смарт-карт-5", {"chbPutIntoHeaderClientName"}},
    {"Акт приема-сдачи смарт-карт-6",
     {},
     {{"edGoodsInvoiceNum", "17"}, {"edAct6ClientName", "Иванов И.И."}},
     1},
    {"Акт приема-передачи карт", {"chkPaymenEnabled", "chkShowLimit"}, {{"edLetterNum", "5"}}},
    {"Акт сдачи-приема смарт-карт", {"chkDepositReceptionCardsShowBalance"}},
    {"Накопленные бонусы"},
    {"Кошельки карт с расходом и пополнением за период"},
    {"Месячные обороты по услугам", {"chbDetailServices"}},
    {"Статистика по картам клиентов", {"chbEmployee"}},
    {"Оборот по услугам-2"},
    {"Нереализованные остатки по кошелькам карт"},
    {"Оборот по стоимости"},
    {"Операции по картам-2", {"chkCardOperations2TotalByCount"}},
    {"PIN - конверты"},
    {"PIN - конверты",
     {"chbSettTempl", "chbShow_NameClient", "chbShow_GrNumb", "chbShow_PIN", "chbShow_PINOnline"}},
    {"Отчет по возвратам"},
    {"Online-параметры", {"chkShowLimitCard", "chkShowInactiveSrv"}},
    {"Акт приема-передачи карт-2", {}, {{"edtPactNum", "21/К"}}},
    {"Параметры карт",
     {"chkEK", "chkServTime", "chkServQuery", "chkLimitForSumm", "chkBalance", "chkLimitType",
      "chkLimitSize"}},
    {"Акт сдачи-приема смарт-карт и радиометок", {"chkShowRFIDFlag", "chkShowRFIDTimeRestrict"}},
};

TEST_F(DatabaseLoginTest, EveryCardReportBuildsFromTheLauncherAndOpensInTheSpreadsheetProgram) {
    ReportDesktop reportDesktop;
    host::RecordingDesktopService& desktop = reportDesktop.desktop;
    schema::seedDemoFixtures(session_);
    std::vector<std::string> failures, books, logged, said;
    std::set<std::string> reports;
    std::vector<std::size_t> envelopes;  // the books of the PIN envelopes
    std::string journal;                 // the journal of acts' lines as shown
    inMainWindow = [&](TfmMain& main) {
        auto* window = dynamic_cast<framework::TDecoratedMainBaseForm_1*>(
            openFromMenu(main, "Отчеты по картам", "283035E9-2DCB-4A7A-A282-DCF2B6BBFE45"));
        ASSERT_NE(window, nullptr);
        window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 1, 1));
        window->ScrollDateTime()->setEndDate(
            core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
        auto* tabs = window->findChild<QTabWidget*>("PageControl1");
        ASSERT_TRUE(tabs);
        // The report of the run alone, its workbook kept for LibreOffice under a name of its own.
        auto build = [&](const CardRun& run) {
            reports.insert(run.report);
            for (const char* box : run.ticks) {
                auto* b = window->findChild<QCheckBox*>(box);
                if (b) b->setChecked(true);
                EXPECT_TRUE(b) << box;
            }
            for (const auto& [name, text] : run.texts) {
                auto* e = window->findChild<QLineEdit*>(name);
                if (e) e->setText(QString::fromUtf8(text));
                EXPECT_TRUE(e) << name;
            }
            bool listed = false;
            for (int i = 0; i < window->ReportCount(); ++i) {
                const bool it =
                    window->RepItemBox()->item(i)->text() == QString::fromUtf8(run.report);
                window->SetReportChecked(i, it);
                listed = listed || it;
            }
            if (!listed) {
                failures.push_back(std::string(run.report) + ": not in the catalogue");
                return;
            }
            const std::size_t before = desktop.calls().size();
            std::vector<std::string> failed;
            failedActions = &failed;
            loggedLines = &logged;
            const QtMessageHandler previous = qInstallMessageHandler(keepEveryLine);
            {
                ModalReader results;
                QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
                said.insert(said.end(), results.texts.begin(), results.texts.end());
            }
            qInstallMessageHandler(previous);
            failedActions = nullptr;
            loggedLines = nullptr;
            for (const auto& box : prompts.boxes) failed.push_back("a box: " + box.text);
            prompts.boxes.clear();
            for (const std::string& text : failed)
                failures.push_back(std::string(run.report) + ": " + text);
            if (desktop.calls().size() != before + 1) {
                failures.push_back(std::string(run.report) + ": no workbook");
                return;
            }
            const std::string book = "card-" + std::to_string(books.size() + 1) + ".xlsx";
            std::filesystem::copy_file(desktop.calls().back().path, folder / book);
            books.push_back(book);
            if (std::string_view(run.report) == "PIN - конверты")
                envelopes.push_back(books.size() - 1);
        };
        // Every card on the cards tab; then, on the clients tab, the cards of the first client (a
        // mark is the card's, whichever tab shows it).
        markFirstRows(*window, 1000);
        for (const CardRun& run : kCardRuns)
            if (run.tab == 0) build(run);
        tabs->setCurrentIndex(1);
        markFirstRows(*window, 1000, "DBGridCrdClients");
        for (const CardRun& run : kCardRuns)
            if (run.tab == 1) build(run);
        // The journal of acts, opened from act 6's page, lists the act by its number.
        {
            ShownWindows windows;
            clickButton(*window, "btnShowJournal");
            for (const auto& w : windows.windows)
                for (const std::string& line : w.lines) journal += line + "\n";
        }
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(reports.size(), 30u) << "every report of the catalogue";
    const db::RowSet act =
        session_.fetch("SELECT NUM, FILE_NAME FROM ACT_JOURNAL ORDER BY ID DESC");
    ASSERT_FALSE(act.empty());
    const std::string number = act.value(0, "NUM").toString() + "|";
    EXPECT_EQ(journal.substr(0, number.size()), number) << journal;
    // The PIN codes of the demo cards (seedDemoFixtures): printed in the envelopes, never logged
    // nor named in a run's results.
    const std::vector<std::string> pins = {"7301", "7302", "7303", "8301", "8302", "8303"};
    for (const std::string& line : logged)
        for (const std::string& pin : pins) EXPECT_EQ(line.find(pin), std::string::npos) << line;
    for (const std::string& text : said)
        for (const std::string& pin : pins) EXPECT_EQ(text.find(pin), std::string::npos) << text;
    EXPECT_FALSE(logged.empty()) << "the runs log their steps";
    // LibreOffice reads each workbook: a sheet of lines, the envelopes holding their PINs.
    const auto lines = lotest::recalculatedLines(folder.path().string(), books);
    ASSERT_EQ(lines.size(), books.size());
    for (std::size_t b = 0; b < books.size(); ++b) EXPECT_FALSE(lines[b].empty()) << books[b];
    ASSERT_EQ(envelopes.size(), 2u);
    for (std::size_t b : envelopes) {
        std::string text;
        for (const std::string& line : lines[b]) text += line + "\n";
        EXPECT_NE(text.find("7301"), std::string::npos) << text;
    }
}

// The general reports from their menu over the seed's months, Фирма 3 marked.
framework::ReportWindow* openGeneralReports(TfmMain& main) {
    auto* window = dynamic_cast<framework::ReportWindow*>(
        openFromMenu(main, "Общие Отчеты", "0F572AB2-72DA-11D6-B3C3-008048B74763"));
    if (!window) return nullptr;
    window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 1, 1));
    window->ScrollDateTime()->setEndDate(
        core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
    markRow(*window, "Фирма 3");
    return window;
}

// Ticks the report of that caption alone and runs it as the run button does: the workbook it
// showed, empty when none (a box the window shows fails the test).
std::string runAloneShown(framework::TDecoratedMainBaseForm_1& window, const char* report,
                          host::RecordingDesktopService& desktop) {
    for (int i = 0; i < window.ReportCount(); ++i)
        window.SetReportChecked(i,
                                window.RepItemBox()->item(i)->text() == QString::fromUtf8(report));
    const std::size_t shown = desktop.calls().size();
    {
        ModalReader failures;
        QTest::mouseClick(window.RepBtn(), Qt::LeftButton);
        for (const std::string& text : failures.texts) ADD_FAILURE() << text;
    }
    return desktop.calls().size() == shown + 1 ? desktop.calls().back().path : std::string();
}

// The workbooks' lines as LibreOffice reads them back, recalculated: each copied under a name of
// its own into one folder, converted in one run.
std::vector<std::vector<std::string>> readBackInLibreOffice(const std::vector<std::string>& books,
                                                            const char* folderName) {
    const test::TempFolder folder(folderName);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < books.size(); ++i) {
        names.push_back("book" + std::to_string(i) + ".xlsx");
        std::filesystem::copy_file(books[i], folder / names.back());
    }
    return lotest::recalculatedLines(folder.path().string(), names);
}

// The general reports from their menu on the demo database, as an accountant runs them: the
// client totals (row 0) in both layouts and with the totals only, the client totals for two
// periods (row 14) in its four layouts, the turnover by point of sale and by price (rows 3 and
// 4), by point of sale with the totals by price, by point-of-sale group by service with and
// without the totals by price and without the detail by service (row 5), the servicing with
// points of sale by client and by card (row 35), for Фирма 3 over the seed's months; each
// workbook opens in LibreOffice, which reads the report's title and, for the client totals,
// recalculates their totals.
TEST_F(DatabaseLoginTest, TheGeneralReportsBuildFromTheMenuAndOpenInLibreOffice) {
    ReportDesktop reportDesktop;
    host::RecordingDesktopService& desktop = reportDesktop.desktop;
    struct Case {
        const char* report;
        std::vector<const char*> boxes;  // ticked on the report's page
        const char* title;
        bool clientTotals = true;
        std::vector<const char*> clicks = {};  // clicked on the page, as a person does (they stay)
        const char* posGroups = nullptr;       // the point-of-sale groups chosen
    };
    const Case cases[] = {
        {"Итог по клиентам", {}, "Итог по клиентам"},
        {"Итог по клиентам", {"chkTotalOnly"}, "Итог по клиентам"},
        {"Итог по клиентам", {"chkPlusSelectRemainder"}, "Итог по клиентам"},
        {"Итоги клиентов по периодам", {}, "Итоги клиентов по периодам"},
        {"Итоги клиентов по периодам", {"chkSecondPeriodTotalOnly"}, "Итоги клиентов по периодам"},
        {"Итоги клиентов по периодам",
         {"chkSecondPeriodPlusSelectRemainder"},
         "Итоги клиентов по периодам"},
        {"Итоги клиентов по периодам",
         {"chkSecondPeriodTotalOnly", "chkSecondPeriodPlusSelectRemainder"},
         "Итоги клиентов по периодам"},
        {"Оборот по ТО", {}, "Оборот по ТО", false},
        {"Оборот по ценам", {}, "Оборот по ценам", false},
        {"Оборот по ТО", {}, "Оборот по ТО", false, {"chkPriceDetail", "CheckBoxTotalPrice"}},
        {"Оборот по группам ТО", {}, "Оборот по группам ТО", false, {}, "1, 2"},
        {"Оборот по группам ТО",
         {},
         "Оборот по группам ТО",
         false,
         {"chkPriceDetail1", "chkGrpTotalPrice"},
         "1, 2"},
        {"Оборот по группам ТО", {}, "Оборот по группам ТО", false, {"chkServDetail"}, "1, 2"},
        {"Оборот по обслуживанию-4", {}, "Оборот по обслуживанию-4", false},
        {"Оборот по обслуживанию-4", {}, "Оборот по обслуживанию-4", false, {"chkGroupCard"}},
    };
    std::vector<std::string> books;
    inMainWindow = [&](TfmMain& main) {
        framework::ReportWindow* window = openGeneralReports(main);
        ASSERT_NE(window, nullptr);
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.report) + " " + std::to_string(c.boxes.size()));
            for (const char* name :
                 {"chkTotalOnly", "chkPlusSelectRemainder", "chkSecondPeriodTotalOnly",
                  "chkSecondPeriodPlusSelectRemainder"}) {
                auto* box = window->findChild<QCheckBox*>(name);
                ASSERT_NE(box, nullptr) << name;
                box->setChecked(std::find_if(c.boxes.begin(), c.boxes.end(), [&](const char* b) {
                                    return std::string_view(b) == name;
                                }) != c.boxes.end());
            }
            for (const char* name : c.clicks) {
                auto* box = window->findChild<QCheckBox*>(name);
                ASSERT_NE(box, nullptr) << name;
                box->click();
            }
            if (c.posGroups) {
                auto* groups = window->findChild<widgets::TEditPanel*>("pnlGrpTO");
                ASSERT_NE(groups, nullptr);
                groups->EditBox()->setText(QString::fromUtf8(c.posGroups));
            }
            const std::string book = runAloneShown(*window, c.report, desktop);
            ASSERT_FALSE(book.empty()) << prompts.lastText();
            books.push_back(book);
        }
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    ASSERT_EQ(books.size(), std::size(cases));

    const auto lines = readBackInLibreOffice(books, "clienttotals");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(books[i]);
        ASSERT_FALSE(lines[i].empty());
        EXPECT_NE(lines[i].front().find(cases[i].title), std::string::npos) << lines[i].front();
        if (!cases[i].clientTotals) continue;
        // The totals, their formulas recalculated: Фирма 3 closes its money at
        // 0 + 39,000.00 - 272,128.95 - 3,900.00 + 150.00 over the three months.
        EXPECT_NE(std::find_if(lines[i].begin(), lines[i].end(),
                               [](const std::string& line) {
                                   return line.rfind("Итого", 0) == 0 &&
                                          line.find("\"-236,878.95\"") != std::string::npos;
                               }),
                  lines[i].end());
    }
}

// The tariff balance reports on the demo database, as an accountant runs them: tariff 901 marked
// for November 2023 (its fixture's transactions), each detail order of each of the three reports
// alone, over the active clients of the tariff with the fixed-price split. Each builds its own
// sheet without a message, and the spreadsheet program opens the eight of them.
TEST_F(DatabaseLoginTest, TheEightTariffTurnoverReportsOpenInTheSpreadsheetProgram) {
    ReportDesktop reportDesktop;
    host::RecordingDesktopService& desktop = reportDesktop.desktop;
    const struct {
        const char* report;
        const char* details;  // the page's detail group
        int item;
        const char* sheet;
    } cases[] = {
        {"Оборот по клиентам", "rdgrpTypeDetailForClient", 0, "DTarifTurnOver_CLNT_POS_SRV"},
        {"Оборот по клиентам", "rdgrpTypeDetailForClient", 1, "DTarifTurnOver_CLNT_SRV_POS"},
        {"Оборот по ТО", "rdgrpTypeDetailForPOS", 0, "DTarifTurnOver_POS_SRV"},
        {"Оборот по ТО", "rdgrpTypeDetailForPOS", 1, "DTarifTurnOver_POS_SRV_CL"},
        {"Оборот по ТО", "rdgrpTypeDetailForPOS", 2, "DTarifTurnOver_POS_CL_SRV"},
        {"Оборот по услугам", "rdgrpTypeDetailForService", 0, "DTarifTurnOver_SRV_POS"},
        {"Оборот по услугам", "rdgrpTypeDetailForService", 1, "DTarifTurnOver_SRV_POS_CL"},
        {"Оборот по услугам", "rdgrpTypeDetailForService", 2, "DTarifTurnOver_SRV_CL_POS"},
    };
    auto radio = [](QWidget& window, const char* group, int item) -> QRadioButton* {
        auto* box = window.findChild<QGroupBox*>(group);
        const QList<QRadioButton*> buttons =
            box ? box->findChildren<QRadioButton*>() : QList<QRadioButton*>();
        return item < buttons.size() ? buttons[item] : nullptr;
    };
    std::vector<std::string> books;
    inMainWindow = [&](TfmMain& main) {
        auto* window = dynamic_cast<framework::ReportWindow*>(
            openFromMenu(main, "Отчеты по тарифам скидок клиентов (ОЦ)",
                         "781BC376-4EB8-43A9-9EA9-7A68D224ED95"));
        ASSERT_NE(window, nullptr);
        window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2023, 11, 1));
        window->ScrollDateTime()->setEndDate(
            core::DateTime::fromDateTime(2023, 11, 30, 23, 59, 59));
        markRow(*window, "[901]Объёмная");
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
        QRadioButton* active = radio(*window, "rdgrpAllowClientOfDTarif0", 2);
        ASSERT_NE(active, nullptr);
        active->click();
        window->findChild<QCheckBox*>("chSeparateFixPrice")->setChecked(true);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.sheet);
            QRadioButton* detail = radio(*window, c.details, c.item);
            ASSERT_NE(detail, nullptr);
            detail->click();
            const std::string book = runAloneShown(*window, c.report, desktop);
            ASSERT_FALSE(book.empty()) << prompts.lastText();
            books.push_back(book);
            EXPECT_NE(sheet::Workbook::open(books.back()).findSheet(c.sheet), nullptr);
        }
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    schema::seedDemoFixtures(session_);
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    ASSERT_EQ(books.size(), std::size(cases));
    const auto lines = readBackInLibreOffice(books, "tariffturnover");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(books[i]);
        ASSERT_FALSE(lines[i].empty());
        EXPECT_NE(lines[i].front().find(cases[i].report), std::string::npos) << lines[i].front();
    }
}

// The general reports' accounting rows on the demo database, each run alone from its page as an
// accountant runs it: the firms it is about marked for March 2024, the page's choices made.
// Each builds its workbook without a message, and the spreadsheet program opens it.
struct SummaryRow {
    const char* report;                  // the row's caption
    std::vector<const char*> clients;    // the firms marked
    std::function<void(QWidget&)> page;  // the choices on the row's page
};

void setDateOf(QWidget& window, const char* name, int year, int month, int day) {
    auto* date = window.findChild<widgets::TDateTimeSelector*>(name);
    ASSERT_TRUE(date) << name;
    date->setDate(core::DateTime::fromDate(year, month, day));
}

void setTextOf(QWidget& window, const char* name, const char* text) {
    auto* edit = window.findChild<QLineEdit*>(name);
    ASSERT_TRUE(edit) << name;
    edit->setText(QString::fromUtf8(text));
}

const auto nothingToChoose = [](QWidget&) {};

// The page's date `date` set to the 31st of March 2024.
std::function<void(QWidget&)> asOfMarch31(const char* date) {
    return [date](QWidget& w) { setDateOf(w, date, 2024, 3, 31); };
}

// The text `text` typed into the page's box `name`.
std::function<void(QWidget&)> typedIn(const char* name, const char* text) {
    return [name, text](QWidget& w) { setTextOf(w, name, text); };
}

const SummaryRow kSummaryRows[] = {
    {"Остатки на картах", {"[901]", "[905]"}, nothingToChoose},
    {"Оборот по услугам",
     {"[905]", "[921]"},
     [](QWidget& w) {
         tick(w, {"CheckBoxCommonItog", "chkBalanceOfClient"});
     }},
    {"Акт сверки", {"[901]"}, nothingToChoose},
    {"Остаток на р/счетах клиентов", {"[901]", "[905]"}, asOfMarch31("dtsRemainder")},
    // February against March.
    {"Анализ расходов клиентов за периоды",
     {"[901]", "[905]"},
     [](QWidget& w) {
         auto* window = dynamic_cast<framework::TDecoratedMainBaseForm_1*>(&w);
         window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 2, 1));
         window->ScrollDateTime()->setEndDate(
             core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999));
         auto* current = w.findChild<widgets::TScrollDateTime*>("sdtAnilysis");
         ASSERT_TRUE(current);
         current->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
         current->setEndDate(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
     }},
    {"Оборотно-сальдовая ведомость", {"[901]", "[922]"}, nothingToChoose},
    {"Сверка расчетов", {"[921]", "[922]"}, nothingToChoose},
    {"Накопленные бонусы", {"[905]"}, nothingToChoose},
    // The account changes whose comment says cash: firm 922's "Внесено НАЛ в кассу".
    {"Оборот по счетам клиентов за наличный расчет",
     {"[921]", "[922]"},
     typedIn("edComment", "нал")},
    {"Дебиторская задолженность",
     {"[951]", "[952]", "[955]", "[957]"},
     asOfMarch31("dtsAccountsReceivable")},
    {"Дебиторская задолженность-2", {"[931]", "[951]"}, asOfMarch31("dtsAccountsReceivable2")},
    {"Кредиторская задолженность", {"[931]", "[951]"}, asOfMarch31("dtsAccountsPayable")},
    {"Отчет по видам платежей", {"[921]", "[922]"}, nothingToChoose},
    {"Пополнения и списания кошельков карт в ОЦ", {"[901]", "[931]"}, nothingToChoose},
    {"Тарифы компенсаций", {"[921]", "[922]"}, nothingToChoose},
    {"Месячные обороты по услугам", {"[901]"}, nothingToChoose},
    {"Акт приема-передачи и сверки расчетов",
     {"[921]", "[922]"},
     typedIn("edtContractClauseARC", "4.2")},
    {"Оборот по услугам-2", {"[901]", "[905]", "[951]"}, nothingToChoose},
    {"Дебиторская задолженность-3",
     {"[931]", "[951]", "[957]"},
     [](QWidget& w) {
         setTextOf(w, "edtNumber1", "17");
         setTextOf(w, "edtNameVintraBase", "Нефтебаза №1");
         setDateOf(w, "dtsAccountsReceivable3", 2024, 3, 31);
         setDateOf(w, "dtsDateAccRec", 2024, 4, 2);
     }},
    {"Кредиторская задолженность-2",
     {"[931]", "[951]", "[957]"},
     [](QWidget& w) {
         setTextOf(w, "edtNumber2", "A-5");
         setDateOf(w, "dtsAccountsPayable2", 2024, 3, 31);
     }},
    {"Оборот по услугам в разрезе тарифов", {"[901]", "[922]"}, nothingToChoose},
};

// The rows run in groups of a few, each group a test of its own: one test of every row took
// ten minutes on a loaded machine, most of it LibreOffice started once a workbook. A group's
// workbooks are opened in one start.
constexpr std::size_t kAccountingRowsPerTest = 4;

class AccountingRowsTest : public DatabaseLoginTest,
                           public ::testing::WithParamInterface<std::size_t> {};

TEST_P(AccountingRowsTest, BuildOnTheDemoData) {
    const std::size_t first = GetParam() * kAccountingRowsPerTest;
    const std::size_t last = std::min(first + kAccountingRowsPerTest, std::size(kSummaryRows));
    ReportDesktop reportDesktop;
    host::RecordingDesktopService& desktop = reportDesktop.desktop;
    schema::seedDemoFixtures(session_);
    // The workstation lists the reconciliation act.
    settings::FormSettings(folder / "ComFormGFG.INI", "Summarybook.so")
        .file()
        .writeInteger("ComReport", "ActOfRevise", 1);
    std::vector<std::string> failures;
    std::vector<std::string> books;
    inMainWindow = [&](TfmMain& main) {
        auto* window = dynamic_cast<framework::TDecoratedMainBaseForm_1*>(
            openFromMenu(main, "Общие Отчеты", "0F572AB2-72DA-11D6-B3C3-008048B74763"));
        ASSERT_NE(window, nullptr);
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
        // Every client, in work or not.
        window->findChild<QRadioButton*>("rgClientsStateItem0")->click();
        for (std::size_t r = first; r < last; ++r) {
            const SummaryRow& row = kSummaryRows[r];
            const QString caption = QString::fromUtf8(row.report);
            int item = -1;
            for (int i = 0; i < window->ReportCount(); ++i) {
                const bool it = window->RepItemBox()->item(i)->text() == caption;
                window->SetReportChecked(i, it);
                if (it) item = i;
            }
            if (item < 0) {
                failures.push_back(std::string(row.report) + ": not in the catalogue");
                continue;
            }
            window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
            window->ScrollDateTime()->setEndDate(
                core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
            auto* unmark = window->findChild<QAbstractButton*>("UnmarkAllBtn");
            ASSERT_TRUE(unmark);
            QTest::mouseClick(unmark, Qt::LeftButton);
            for (const char* client : row.clients) markRow(*window, client);
            window->RepItemBox()->setCurrentRow(item);
            row.page(*window);
            const std::size_t shown = desktop.calls().size();
            const std::size_t boxes = prompts.boxes.size();
            std::vector<std::string> failed;
            failedActions = &failed;
            const QtMessageHandler previous = qInstallMessageHandler(keepFailedActions);
            {
                ModalReader results;
                QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
                for (const std::string& text : results.texts) failed.push_back(text);
            }
            qInstallMessageHandler(previous);
            failedActions = nullptr;
            for (std::size_t b = boxes; b < prompts.boxes.size(); ++b)
                failed.push_back("a box: " + prompts.boxes[b].text);
            if (desktop.calls().size() != shown + 1)
                failed.push_back("no workbook");
            else
                books.push_back(desktop.calls().back().path);
            for (const std::string& text : failed)
                failures.push_back(std::string(row.report) + ": " + text);
        }
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    ini::LocalFolders::setOverride(ini::LocalFolders{TESS_BIN_DIR, folder.path(), folder.path()});
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    ini::LocalFolders::setOverride(std::nullopt);
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(books.size(), last - first);
    const auto lines = readBackInLibreOffice(books, "accountingrows");
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_FALSE(lines[i].empty()) << books[i];
}

INSTANTIATE_TEST_SUITE_P(DemoDatabase, AccountingRowsTest,
                         ::testing::Range<std::size_t>(0, (std::size(kSummaryRows) +
                                                           kAccountingRowsPerTest - 1) /
                                                              kAccountingRowsPerTest));

// Saved from their menu on the demo database, the turnover by point of sale with its totals by
// point of sale and the turnover by price with its totals by service and price put their second
// workbooks beside them: "<report>_Итоги" and "Итого_<report>".
TEST_F(DatabaseLoginTest, TheGeneralReportsSaveTheirTotalsWorkbooksBesideThem) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    framework::Pickerlib().setFolder(TESS_BIN_DIR);
    framework::TDecoratedMainBaseForm_1::setClock(
        [t = std::int64_t(0)]() mutable { return t += 5000; });
    const test::TempFolder folder("generaltotals");
    inMainWindow = [&](TfmMain& main) {
        framework::ReportWindow* window = openGeneralReports(main);
        ASSERT_NE(window, nullptr);
        for (const char* name : {"CheckBoxTotalPOS", "chkTotalPrice"}) {
            auto* box = window->findChild<QCheckBox*>(name);
            ASSERT_NE(box, nullptr) << name;
            ASSERT_TRUE(box->isEnabled()) << name;
            box->click();
        }
        for (int i = 0; i < window->ReportCount(); ++i) {
            const QString caption = window->RepItemBox()->item(i)->text();
            window->SetReportChecked(i, caption == QStringLiteral("Оборот по ТО") ||
                                            caption == QStringLiteral("Оборот по ценам"));
        }
        window->ReportSettings1()->frame()->setFldrSavingRep(
            QString::fromStdString(folder.path().string()));
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdSave);
        {
            ModalReader results;  // the list of the reports saved
            QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
        }
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    framework::TDecoratedMainBaseForm_1::setClock({});
    std::vector<std::string> saved;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        if (entry.is_regular_file()) saved.push_back(entry.path().filename().string());
    std::sort(saved.begin(), saved.end());
    ASSERT_EQ(saved.size(), 4u) << testing::PrintToString(saved);
    auto named = [&](const std::string& name) {
        return std::find(saved.begin(), saved.end(), name) != saved.end();
    };
    std::size_t pairs = 0;
    for (const std::string& file : saved) {
        const std::string stem = file.substr(0, file.size() - 5);  // without ".xlsx"
        if (named(stem + "_Итоги.xlsx")) ++pairs;
        if (named("Итого_" + file)) ++pairs;
    }
    EXPECT_EQ(pairs, 2u) << testing::PrintToString(saved);
}

// The modules of the demo menus that keep data, as the administrator drives each from its menu
// on the demo database's data: its runs go to their end without an error or a failed action and
// show the boxes `boxes` (their texts' starts) and no other, its questions answered yes `yes`
// times and no after; the windows it opens, the dialogs' answers it notes and its own lists show
// `shows`; it makes `workbooks` workbooks at least, each of which the spreadsheet program opens;
// and the count `counted` rises where the run keeps what it made, and stays where it keeps
// nothing.

struct ActionModule {
    const char* module;
    const char* service;  // the service's name on the menu
    const char* guid;
    std::function<void(QWidget& window)> drive;
    const char* shows;
    std::size_t workbooks;
    const char* counted;
    bool raised;
    std::vector<const char*> boxes = {};
    int yes = 0;
    std::vector<const char*> setup = {};  // how the centre's database differs from the demo's
    bool ownDialogs = false;  // the drive fills in and closes the dialogs it opens itself
};

void PrintTo(const ActionModule& module, std::ostream* out) {
    *out << module.module;
}

// The prompts of the launcher, which a drive that fills in its own dialogs answers.
test::ScriptedPrompts* drivePrompts = nullptr;

class ActionModulesTest : public DatabaseLoginTest,
                          public ::testing::WithParamInterface<ActionModule> {};

// The texts of a window's visible lists, a line per row of "|"-joined cells.
std::string listTexts(QWidget& window) {
    std::string out;
    for (QTableView* grid : window.findChildren<QTableView*>()) {
        if (!grid->isVisibleTo(&window) || !grid->model()) continue;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                out += grid->model()->index(r, c).data().toString().toStdString() + "|";
            out += "\n";
        }
    }
    return out;
}

// The dialogs a drive answers itself, in the order they show: each step runs on the next modal
// window of its name. What the steps saw, and the windows read meanwhile, go to the notes.
std::deque<std::pair<std::string, std::function<void(QWidget&)>>> dialogSteps;
std::string stepNotes;

bool runDialogStep(QWidget* window) {
    if (dialogSteps.empty() || window->objectName().toStdString() != dialogSteps.front().first)
        return false;
    auto step = std::move(dialogSteps.front().second);
    dialogSteps.pop_front();
    step(*window);
    return true;
}

void answer(const char* dialog, std::function<void(QWidget&)> step) {
    dialogSteps.emplace_back(dialog, std::move(step));
}

void noteShown(const ShownWindows& shown, std::string& notes) {
    for (const auto& w : shown.windows) {
        notes += w.title + "\n";
        for (const std::string& line : w.lines) notes += line + "\n";
    }
}

// Clicks a button of a dialog a step answers: the windows it opens meanwhile are answered by
// their steps or read and closed.
void clickInside(QAbstractButton* button) {
    ASSERT_TRUE(button && button->isEnabled());
    ShownWindows nested({}, runDialogStep);
    QTest::mouseClick(button, Qt::LeftButton);
    noteShown(nested, stepNotes);
}

void clickInside(QWidget& dialog, const char* name) {
    clickInside(dialog.findChild<QAbstractButton*>(name));
}

// OK, and Cancel where the dialog refused to close (the refusal is a box of the run).
void confirm(QWidget& dialog) {
    clickInside(dialog, "OkBtn");
    if (dialog.isVisible()) clickInside(dialog, "CancelBtn");
}

void triggerAction(QWidget& window, const char* name) {
    auto* action = window.findChild<QAction*>(name);
    ASSERT_TRUE(action && action->isEnabled()) << name;
    action->trigger();
}

// Makes the row of the list `grid` that shows `text` in a cell the current one.
void chooseRow(QWidget& window, const char* grid, const char* text) {
    auto* list = window.findChild<QTableView*>(grid);
    ASSERT_TRUE(list && list->model()) << grid;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        for (int column = 0; column < list->model()->columnCount(); ++column)
            if (list->model()
                    ->index(row, column)
                    .data()
                    .toString()
                    .contains(QString::fromUtf8(text))) {
                list->setCurrentIndex(list->model()->index(row, 0));
                return;
            }
    ADD_FAILURE() << grid << " shows no " << text;
}

// A picker's answer: its first row marked, then OK.
void pickFirst(QWidget& picker) {
    markRow(picker, "");
    confirm(picker);
}

// A picker's answer: the row showing `text`, then OK.
std::function<void(QWidget&)> pick(const char* text) {
    return [text](QWidget& picker) {
        chooseRow(picker, "DBGrid1", text);
        confirm(picker);
    };
}

TEST_P(ActionModulesTest, OpenFromTheirMenuAndRunTheirMainActionOnTheDemoData) {
    const ActionModule& module = GetParam();
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    framework::Pickerlib().setFolder(TESS_BIN_DIR);
    framework::Invoicekit().setFolder(TESS_BIN_DIR);
    host::RecordingDesktopService desktop;
    host::DesktopService::setInstance(&desktop);
    // The demo database's data of these modules, as tess-create-db seeds it.
    schema::seedDemoFixtures(session_);
    // As the schema's owner: a login may not make a table on the database server.
    std::string script = std::string("SET search_path TO ") + schematest::kSchema;
    for (const char* sql : module.setup) {
        if (testserver::onPostgres())
            script += std::string("; ") + sql;
        else
            session_.execute(sql);
    }
    if (testserver::onPostgres() && !module.setup.empty())
        testserver::superuserIn(server(), script);
    session_.commit();
    // The program's files (the documents' templates) in the build's program folder, the local
    // files in the test's own.
    ini::LocalFolders::setOverride(ini::LocalFolders{TESS_BIN_DIR, folder.path(), folder.path()});
    const std::int64_t before = session_.scalar(module.counted).toInt64();
    prompts.yesNoAnswers.assign(std::size_t(module.yes), true);
    dialogSteps.clear();
    stepNotes.clear();
    std::vector<std::string> failed;
    std::string shown;
    inMainWindow = [&](TfmMain& main) {
        QPointer<QWidget> window = openFromMenu(main, module.service, module.guid);
        ASSERT_TRUE(window && window->isVisible());
        failedActions = &failed;
        const QtMessageHandler previous = qInstallMessageHandler(keepFailedActions);
        if (module.ownDialogs) {
            drivePrompts = &prompts;
            module.drive(*window);
            drivePrompts = nullptr;
        } else {
            ShownWindows windows({}, runDialogStep);
            module.drive(*window);
            noteShown(windows, shown);
        }
        qInstallMessageHandler(previous);
        failedActions = nullptr;
        shown += stepNotes + listTexts(*window);
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Opened again after its work, as a user does, it opens as the first time.
        QPointer<QWidget> again = openFromMenu(main, module.service, module.guid);
        EXPECT_TRUE(again && again->isVisible());
        if (again) again->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    host::DesktopService::setInstance(nullptr);
    ini::LocalFolders::setOverride(std::nullopt);
    EXPECT_TRUE(dialogSteps.empty()) << dialogSteps.front().first << " never showed";
    for (std::size_t i = 0; i < prompts.boxes.size(); ++i)
        if (i >= module.boxes.size() || !prompts.boxes[i].text.starts_with(module.boxes[i]))
            failed.push_back("a box: " + prompts.boxes[i].text);
    EXPECT_EQ(failed, std::vector<std::string>{});
    EXPECT_EQ(prompts.boxes.size(), module.boxes.size()) << prompts.lastText();
    EXPECT_NE(shown.find(module.shows), std::string::npos) << shown;
    // The workbooks shown on the desktop and those the result lists name (a line ending in the
    // path), each read back by the spreadsheet program, recalculated: its first sheet has lines.
    // They are read in one start of it, which takes longer than reading them.
    std::vector<std::string> workbooks;
    for (const auto& call : desktop.calls()) workbooks.push_back(call.path);
    std::istringstream lines(shown);
    for (std::string line; std::getline(lines, line);)
        if (const auto path = line.find('/'); path != std::string::npos &&
                                              line.ends_with(".xlsx") &&
                                              std::filesystem::exists(line.substr(path)))
            workbooks.push_back(line.substr(path));
    EXPECT_GE(workbooks.size(), module.workbooks);
    if (!workbooks.empty()) {
        const auto read = readBackInLibreOffice(workbooks, "action-workbooks");
        for (std::size_t i = 0; i < read.size(); ++i) EXPECT_FALSE(read[i].empty()) << workbooks[i];
    }
    const std::int64_t after = session_.scalar(module.counted).toInt64();
    if (module.raised)
        EXPECT_GT(after, before) << module.counted;
    else
        EXPECT_EQ(after, before) << module.counted;
}

// Runs the report of the report page named `report` alone, its workbook shown.
void runReport(framework::TDecoratedMainBaseForm_1& window, const char* report) {
    for (int i = 0; i < window.ReportCount(); ++i)
        window.SetReportChecked(i,
                                window.RepItemBox()->item(i)->text() == QString::fromUtf8(report));
    window.ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
    QTest::mouseClick(window.RepBtn(), Qt::LeftButton);
}

// A run of a service-fee window over 2024's months `from`..`to`: the list's filter boxes
// `filters` and the run's boxes `ticks` ticked, the row showing `row` marked, the report run.
// The clients written off or cancelled are listed with their amounts.
std::function<void(QWidget&)> feeRun(const char* row, int from, int to,
                                     std::vector<const char*> ticks, const char* report,
                                     std::vector<const char*> filters = {}) {
    return [=](QWidget& window) {
        auto& w = dynamic_cast<framework::TDecoratedMainBaseForm_1&>(window);
        tick(w, filters);
        markRow(w, row);
        w.ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, from, 1));
        w.ScrollDateTime()->setEndDate(core::DateTime::fromDate(2024, to, 1));
        for (const char* box : ticks) w.findChild<QCheckBox*>(box)->setChecked(true);
        runReport(w, report);
    };
}

// Tariff 801 written off for February and March 2024 with its invoices.
const auto writeOff = feeRun("Базовый", 2, 3, {"cbCarryOut", "cbIssueInvoices"}, "Списания за СО");
// Firm 1, a consignee the list shows once its firm type is ticked.
const auto clientWriteOff = feeRun("[1] Фирма 1", 2, 3, {"cbCarryOut", "cbIssueInvoices"},
                                   "Списания за СО", {"cbClientType1"});

// Triggers the action of the dialog a step answers: the windows it opens meanwhile are answered
// by their steps or read and closed.
void triggerInside(QWidget& dialog, const char* name) {
    ShownWindows nested({}, runDialogStep);
    triggerAction(dialog, name);
    noteShown(nested, stepNotes);
}

// The wizard's answer: a name and a price.
std::function<void(QWidget&)> named(const char* name, double price) {
    return [=](QWidget& d) {
        d.findChild<QLineEdit*>("edName")->setText(QString::fromUtf8(name));
        d.findChild<QDoubleSpinBox*>("edPrice")->setValue(price);
        confirm(d);
    };
}

// A tariff and a service made through their wizards; the current tariff given the first
// service not in it and the first client the chooser offers.
void feeTariffs(QWidget& window) {
    answer("TfmTariffWizard", named("Премиум", 2500));
    clickButton(window, "btnCreateTariff");
    answer("TfmService", [](QWidget& d) {
        answer("TfmServiceWizard", named("Консультация", 900));
        triggerInside(d, "acAdd");
        stepNotes += listTexts(d);
        confirm(d);
    });
    clickButton(window, "btnService");
    answer("TfmServiceOfTariff", pickFirst);
    triggerAction(window, "acAssignServiceTariff");
    answer("TfmClientOfTariff", pickFirst);
    triggerAction(window, "acAssignClientsTariff");
}

// A sub-service added to service 9, its goods checks of March 2024 loaded, viewed and reset.
void subServices(QWidget& window) {
    chooseRow(window, "DBGridServices", "Товары");
    answer("TFrmAddEdit_Childoffers", [](QWidget& d) {
        d.findChild<QLineEdit*>("Edit_Name")->setText("Выпечка");
        d.findChild<QDoubleSpinBox*>("QMVEdit_Price")->setValue(80);
        confirm(d);
    });
    triggerAction(window, "acAdd");
    const auto march = [](QWidget& d) {
        d.findChild<widgets::TDateTimeSelector*>("D1")->setDateTime(
            core::DateTime::fromDate(2024, 3, 1));
        d.findChild<widgets::TDateTimeSelector*>("D2")->setDateTime(
            core::DateTime::fromDateTime(2024, 3, 31, 23, 0, 0));
        confirm(d);
    };
    for (const char* action : {"acLoad", "acView", "acReset"}) {
        answer("TFormDateSel", march);
        triggerAction(window, action);
    }
}

// The details of the price list's period: its sections, issuers and points.
void tariffDetails(QWidget& window) {
    auto* periods = window.findChild<QTableView*>("dbgPeriods");
    ASSERT_TRUE(periods && periods->model()->rowCount() > 0);
    periods->setCurrentIndex(periods->model()->index(0, 0));
    clickButton(window, "acDetailsBtn");
}

// A new price list with its first period, and in its details a section with an issuer, a point
// of sale and a mark-up of 3 % on every service.
void newTariff(QWidget& window) {
    answer("TFormTarifPriceEdit", [](QWidget& d) {
        d.findChild<QLineEdit*>("EditNAME")->setText("Розница");
        d.findChild<QPlainTextEdit*>("MemoDESCRIPTION")->setPlainText("Частные клиенты");
        d.findChild<widgets::TDateTimeSelector*>("DateTimeSelectorSTART_DATE")
            ->setDateTime(core::DateTime::fromDate(2024, 9, 1));
        confirm(d);
    });
    clickButton(window, "acAddTariffBtn");
    answer("TFormSectionPrice", [](QWidget& d) {
        answer("TFormSectionEdit", [](QWidget& e) {
            e.findChild<QLineEdit*>("EditNAME")->setText("Север");
            confirm(e);
        });
        clickInside(d, "acAddSectionBtn");
        answer("FormPOS_Emitent_Select", pickFirst);
        clickInside(d, "acAddIssuersBtn");
        answer("FormPOS_Select", pickFirst);
        clickInside(d, "acAddPointsBtn");
        answer("TFormContentEdit", [](QWidget& e) {
            e.findChild<QRadioButton*>("Kind1")->click();
            e.findChild<QRadioButton*>("MarkUp")->click();
            e.findChild<widgets::TNumberEdit*>("RxCalcEdit1")->setValue(3);
            confirm(e);
        });
        clickInside(d, "acAddContentBtn");
        stepNotes += listTexts(d);
        d.close();
    });
    tariffDetails(window);
}

// What a client pays at "АЗС №6" for АИ-92 whose terminal price is 47.13, asked in the dialog.
void clientPrice(QWidget& window) {
    answer("TFormDefineClientPrice", [](QWidget& d) {
        answer("TFormSelectSinglePOS", pick("АЗС №6"));
        clickInside(d.findChild<widgets::TEditPanel*>("EditPanelPOS")->ButtonAction());
        answer("TFormSelectSingleService", pick("АИ-92"));
        clickInside(d.findChild<widgets::TEditPanel*>("EditPanelService")->ButtonAction());
        d.findChild<widgets::TDateTimeSelector*>("DateTimeSelector1")
            ->setDateTime(core::DateTime::fromDate(2024, 3, 15));
        d.findChild<QLineEdit*>("EditPRICE")->setText("47,13");
        clickInside(d, "btnDetermine");
        stepNotes += "Цена клиента: " + d.findChild<QLabel*>("Panel2")->text().toStdString() + "\n";
        confirm(d);
    });
    clickButton(window, "acClientPriceBtn");
}

// Firm 1 detached from "Средние" today; the history of the client left there and of the
// schedule runs shown; the schedule settings kept as they are.
void categoryClients(QWidget& window) {
    chooseRow(window, "dbgCategories", "Средние");
    markRow(window, "Фирма 1");
    answer("TfmDateOf", [](QWidget& d) {
        d.findChild<widgets::TDateTimeSelector*>("dtsDateOf")->setDateTime(core::DateTime::today());
        confirm(d);
    });
    clickButton(window, "acDetachChosenBtn");
    for (const char* action : {"acHistoryBtn", "acScheduleHistoryBtn"}) clickButton(window, action);
    answer("TfmSettings", confirm);
    clickButton(window, "acSettingsBtn");
}

// The categories and the clients of the current one.
void categories(QWidget& window) {
    auto* list = window.findChild<QTableView*>("dbgCategories");
    ASSERT_TRUE(list && list->model()->rowCount() > 2);
    list->setCurrentIndex(list->model()->index(2, 0));
}

// A client attached to category "Малые" today; the schedule run at this moment is refused for
// it, half a day later it is made.
void scheduleRun(QWidget& window) {
    chooseRow(window, "dbgCategories", "Малые");
    answer("TfmCliets", [](QWidget& d) {
        markRow(d, "");
        confirm(d);
    });
    clickButton(window, "acAddClientsBtn");
    const core::DateTime today = core::DateTime::today();
    for (const core::DateTime moment : {today, today.addDays(0.5)}) {
        answer("TfmDateOf", [moment](QWidget& d) {
            d.findChild<widgets::TDateTimeSelector*>("dtsDateOf")->setDateTime(moment);
            confirm(d);
        });
        clickButton(window, "acScheduleBtn");
    }
}

// The invoice window on March 2024, invoices dated 31.03.2024, the buyers showing `buyers`
// marked alone, run in the mode of its radio button `mode`.
std::function<void(QWidget&)> invoiceRun(const char* mode, std::vector<const char*> buyers) {
    return [=](QWidget& window) {
        window.findChild<widgets::TScrollDateTime*>("scrdtPeriod")
            ->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
        window.findChild<widgets::TScrollDateTime*>("scrdtPeriod")
            ->setEndDate(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        window.findChild<widgets::TDateTimeSelector*>("dtpFactDate")
            ->setDate(core::DateTime::fromDate(2024, 3, 31));
        window.findChild<QRadioButton*>(mode)->click();
        clickButton(window, "acUnchkAllBtn");
        for (const char* buyer : buyers) markRow(window, buyer);
        clickButton(window, "FactBtn");
    };
}

const auto invoicePreview = invoiceRun("rbtnInvoiceReview", {"[960]"});
const auto invoiceCreate = invoiceRun("rbtnInvoiceCreate", {"[960]", "[961]"});

QTableView* saleBookList(QWidget& window) {
    window.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    window.findChild<QComboBox*>("cbSaleBookYear")->setCurrentText("2024");
    return window.findChild<QTableView*>("grdInvoice");
}

// The March invoices of firms 960 and 961 made; on the 2024 sales book, filtered to March, the
// first given a payment date, the second deleted, and the sales-book report of what is left.
void saleBook(QWidget& window) {
    invoiceCreate(window);
    QTableView* list = saleBookList(window);
    answer("fmInvoiceFilter", [](QWidget& d) {
        d.findChild<QCheckBox*>("chkPeriodUse")->click();
        auto* period = d.findChild<widgets::TScrollDateTime*>("scrdtPeriod");
        period->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
        period->setEndDate(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        confirm(d);
    });
    clickButton(window, "actFilterClientAndDate");
    const int made = list->model()->rowCount();
    EXPECT_EQ(made, 3) << "the run's invoices";
    ASSERT_GT(made, 1);
    list->setCurrentIndex(list->model()->index(0, 1));
    answer("fmToPay", [](QWidget& d) {
        d.findChild<widgets::TDateTimeSelector*>("dtpPayDate")
            ->setDate(core::DateTime::fromDate(2024, 4, 15));
        confirm(d);
    });
    clickButton(window, "actSetCashDate");
    list->setCurrentIndex(list->model()->index(1, 1));
    clickButton(window, "acInvoiceDelete");
    EXPECT_EQ(list->model()->rowCount(), made - 1);
    clickButton(window, "actSaleBook");
}

// The document choice: the invoice and the waybill, saved into `folder` under new names, or
// (`dbase`) exported to one dBase file there.
std::function<void(QWidget&)> chooseDocuments(std::string folder, bool dbase) {
    return [folder, dbase](QWidget& d) {
        auto* settings = d.findChild<widgets::TReportSettings*>("ReportSettings1")->frame();
        if (dbase) {
            d.findChild<QRadioButton*>("rbDbfExport")->click();
            d.findChild<QRadioButton*>("rbOverwrite")->click();
            d.findChild<QLabel*>("Label1")->setText(QString::fromStdString(folder));
            d.findChild<QLineEdit*>("Edit1")->setText("invoices");
        } else {
            for (QCheckBox* box : d.findChildren<QCheckBox*>())
                if (box->objectName().startsWith("ch"))
                    box->setChecked(box->objectName() == "chkFact" ||
                                    box->objectName() == "chkNakl");
            settings->setRepMode(widgets::TRepMode::rmdSave);
            settings->setFldrSavingRep(QString::fromStdString(folder));
            settings->setIsNewFileName(true);
        }
        confirm(d);
    };
}

// The March invoices of firms 960 and 961 made, then on the sales book: their stored documents
// rebuilt and saved, exported to dBase, and the register of their consignment notes.
void storedDocuments(QWidget& window) {
    invoiceCreate(window);
    QTableView* list = saleBookList(window);
    list->setFocus();
    for (int row = 0; row < list->model()->rowCount(); ++row)
        for (int column = 0; column < list->model()->columnCount(); ++column)
            if (list->model()->index(row, column).data().toString().startsWith("31.03.2024 №")) {
                list->setCurrentIndex(list->model()->index(row, 0));
                QTest::keyClick(list, Qt::Key_Space);
            }
    const std::string out =
        (std::filesystem::path(ini::LocalFolders::current().user) / "out").string();
    std::filesystem::create_directories(out);
    for (bool dbase : {false, true}) {
        answer("SelZIVRep", chooseDocuments(out, dbase));
        clickButton(window, "actSaleBookItem");
    }
    EXPECT_TRUE(std::filesystem::exists(out + "/invoices.dbf"));
    clickButton(window, "acInvoiceList");
}

// The March invoices of firms 960 and 961 made, then firm 960's stored invoices mailed to its
// address through the workstation's SMTP server (a real one of the test's), its password in the
// secret store; the letter's recipient and login go to the notes.
void mailDocuments(QWidget& window) {
    if (!testsupport::SmtpPeer::available()) {
        ADD_FAILURE() << "python3-aiosmtpd is not installed";
        return;
    }
    testsupport::SmtpPeer peer(testsupport::SmtpPeer::Mode::StartTls, "ops", "Пароль-42");
    const std::filesystem::path user = ini::LocalFolders::current().user;
    testsupport::PeerMailSetup setup(peer, "Пароль-42", user / "data");
    invoiceCreate(window);
    QTableView* list = saleBookList(window);
    list->setFocus();
    // The run's invoices of firm 960 marked.
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        QString cells;
        for (int column = 0; column < list->model()->columnCount(); ++column)
            cells += list->model()->index(row, column).data().toString() + "|";
        if (cells.contains("Вектор") && cells.contains("31.03.2024 №")) {
            list->setCurrentIndex(list->model()->index(row, 0));
            QTest::keyClick(list, Qt::Key_Space);
        }
    }
    const std::string send = (user / "send").string();
    std::filesystem::create_directories(send);
    answer("SelZIVRep", [send](QWidget& d) {
        for (QCheckBox* box : d.findChildren<QCheckBox*>())
            if (box->objectName().startsWith("ch")) box->setChecked(box->objectName() == "chkFact");
        auto* settings = d.findChild<widgets::TReportSettings*>("ReportSettings1")->frame();
        settings->setRepMode(widgets::TRepMode::rmdByEmail);
        settings->setFldrSendRep(QString::fromStdString(send));
        settings->setUseCurrentAddress(false);
        confirm(d);
    });
    clickButton(window, "actSaleBookItem");
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received().size() == 1; }, 60000));
    const auto letter = peer.received()[0];
    for (const std::string& to : letter.recipients) stepNotes += "Письмо: " + to + "\n";
    stepNotes += "Вход: " + letter.login + (letter.tls ? " TLS" : "") + "\n";
    // One archive, named after the invoices it carries.
    const testsupport::ReadLetter read = testsupport::readLetter(letter.data);
    ASSERT_EQ(read.fileNames.size(), 1u);
    EXPECT_TRUE(read.fileNames[0].ends_with(".zip")) << read.fileNames[0];
    EXPECT_NE(read.fileNames[0], "Reports.zip");
    EXPECT_EQ(letter.data.find("Пароль-42"), std::string::npos);
    // The sender moves what it sent to the test's trash.
    EXPECT_TRUE(setup.sentFilesMovedFrom(send));
}

// The March invoices of firms 960 and 961 made, then the period's export for the accounting
// system of issuer 400's centre, from the sales book.
void periodExport(QWidget& window) {
    invoiceCreate(window);
    saleBookList(window);
    answer("fmExportInvoiceFor400", [](QWidget& d) {
        auto* period = d.findChild<widgets::TScrollDateTime*>("scrdtPeriod");
        period->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
        period->setEndDate(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        clickInside(d, "btnSave");
        confirm(d);
    });
    clickButton(window, "acExportInvoiceFor400");
}

// The row of the grid that shows `text` in a cell; -1 when none does.
int rowShowing(QTableView* grid, const char* text) {
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->index(r, c).data().toString() == QString::fromUtf8(text)) return r;
    return -1;
}

// Runs `drive` in the next modal window as soon as it shows.
void whenModal(std::function<void(QWidget&)> drive) {
    QTimer::singleShot(0, [drive] {
        if (QWidget* modal = QApplication::activeModalWidget())
            drive(*modal);
        else
            ADD_FAILURE() << "no window showed";
    });
}

// Presses the OK of a dialog or picker; one that refuses and stays open is a failure, and is
// cancelled so that nothing hangs.
void confirmOrFail(QWidget& dialog) {
    QTest::mouseClick(dialog.findChild<QPushButton*>("OkBtn"), Qt::LeftButton);
    if (!dialog.isVisible()) return;
    ADD_FAILURE() << dialog.objectName().toStdString() << " stayed open";
    dialog.close();
}

// The row of the grid that shows `text` in a cell made current (empty: the first row).
void chooseRow(QTableView& grid, const char* text) {
    QAbstractItemModel& rows = *grid.model();
    for (int row = 0; row < rows.rowCount(); ++row)
        for (int column = 0; column < rows.columnCount(); ++column)
            if (rows.index(row, column).data().toString().contains(QString::fromUtf8(text))) {
                grid.setFocus();
                grid.setCurrentIndex(rows.index(row, column));
                return;
            }
    ADD_FAILURE() << "no row shows " << text;
}

// In a picker: marks the first row that shows `text` (empty: its first row) and confirms.
void pickRow(QWidget& picker, const char* text = "") {
    auto* grid = picker.findChild<QTableView*>();
    ASSERT_TRUE(grid && grid->model()->rowCount() > 0) << picker.objectName().toStdString();
    chooseRow(*grid, text);
    QTest::keyClick(grid, Qt::Key_Space);
    confirmOrFail(picker);
}

void typeIn(QWidget& dialog, const char* edit, const char* text) {
    auto* e = dialog.findChild<QLineEdit*>(edit);
    ASSERT_TRUE(e) << edit;
    e->setText(QString::fromUtf8(text));
}

void clickRadio(QWidget& dialog, const char* item) {
    auto* b = dialog.findChild<QRadioButton*>(item);
    ASSERT_TRUE(b) << item;
    b->click();
}

// A row of the window's list `list` (the first that shows `row`; empty: the first) changed in the
// dialog of `button`, `text` typed into its edit `edit`; a row of the list then shows `shown`.
struct RowChange {
    const char* list;
    const char* row;
    const char* button;
    const char* edit;
    const char* text;
    const char* shown;
};

void changeRow(QWidget& window, const RowChange& change) {
    auto* list = window.findChild<QTableView*>(change.list);
    ASSERT_TRUE(list) << change.list;
    chooseRow(*list, change.row);
    whenModal([change](QWidget& d) {
        typeIn(d, change.edit, change.text);
        confirmOrFail(d);
    });
    clickButton(window, change.button);
    chooseRow(*list, change.shown);
}

// The buttons of a scale and its time correction: the parameter, its services, a value, the
// link, and the changes of a value and of the parameter.
struct ScaleButtons {
    const char* parameter;
    const char* service;
    const char* value;
    const char* timeCorrection;
    const char* changeValue;
    const char* changeParameter;
};

// A scale divided by services added in the parameter dialog, "АИ-95" chosen in its services
// picker, the service's interval from 100 up (a correction of 2) in the value dialog, and the
// time correction "Вся неделя" chosen in its picker; then the correction changed to 3 (a discount
// as before) in the value dialog and the scale renamed in the parameter dialog.
void scaleAndTimeCorrection(QWidget& window, ScaleButtons buttons, const char* name) {
    whenModal([name](QWidget& d) {
        typeIn(d, "EditNAME_PARAM", name);
        d.findChild<QCheckBox*>("chbDevideByService")->setChecked(true);
        confirmOrFail(d);
    });
    clickButton(window, buttons.parameter);
    whenModal([](QWidget& picker) { pickRow(picker, "АИ-95"); });
    clickButton(window, buttons.service);
    whenModal([](QWidget& d) {
        typeIn(d, "NumberEditTO", "100");
        clickRadio(d, "boxDOItem1");
        typeIn(d, "NumberEditCoeff", "2");
        confirmOrFail(d);
    });
    clickButton(window, buttons.value);
    whenModal([](QWidget& picker) {
        chooseRow(*picker.findChild<QTableView*>(), "Вся неделя");
        confirmOrFail(picker);
    });
    clickButton(window, buttons.timeCorrection);
    changeRow(window, {"dbgValues", "", buttons.changeValue, "NumberEditCoeff", "3", "-3,00"});
    const std::string renamed = std::string(name) + " (изм.)";
    whenModal([renamed](QWidget& d) {
        typeIn(d, "EditNAME_PARAM", renamed.c_str());
        confirmOrFail(d);
    });
    clickButton(window, buttons.changeParameter);
}

// The discount tariffs window: a tariff copied with a cancellation and one added in their dialog,
// the new one's scale parameter, a service and a value in theirs, a time correction, a client, a
// client group and a minimum price (its service from the services picker) chosen in their
// pickers, the price and the tariff's name then changed in their dialogs, and its first section
// with a group of points of sale and an issuer from theirs.
void discountTariffs(QWidget& window) {
    auto* pages = window.findChild<QTabWidget*>("PageControl1");
    ASSERT_TRUE(pages);
    // "Объёмная" copied with a cancellation of its content, then a tariff of its own.
    chooseRow(*window.findChild<QTableView*>("dbgTarif"), "Объёмная");
    whenModal([](QWidget& d) {
        typeIn(d, "EditNAME", "Объёмная (отмена 2)");
        d.findChild<QCheckBox*>("chkClientTypeVal")->setChecked(true);
        clickRadio(d, "rgDiscontUndoTypeItem1");
        confirmOrFail(d);
    });
    clickButton(window, "actInsLikeRebateplansBtn");
    whenModal([](QWidget& d) {
        typeIn(d, "EditNAME", "Демо-тариф");
        confirmOrFail(d);
    });
    clickButton(window, "acInsTarifBtn");
    pages->setCurrentIndex(1);
    scaleAndTimeCorrection(window,
                           {"acInsParamBtn", "actAddServiceBtn", "acInsParamValBtn",
                            "acAddPeriodParamBtn", "acUpdParamValBtn", "acUpdParamBtn"},
                           "Объём за месяц");
    pages->setCurrentIndex(2);
    whenModal([](QWidget& picker) { pickRow(picker); });
    clickButton(window, "acInsClientBtn");
    pages->setCurrentIndex(3);
    whenModal([](QWidget& picker) { pickRow(picker); });
    clickButton(window, "acInsGroupClntBtn");
    pages->setCurrentIndex(4);
    whenModal([](QWidget& d) {
        whenModal([](QWidget& picker) { pickRow(picker, "Товары"); });
        d.findChild<widgets::TEditPanel*>("epService")->ButtonAction()->click();
        typeIn(d, "edPrice", "12");
        confirmOrFail(d);
    });
    clickButton(window, "actAddMinPriceBtn");
    // The price changed in the same dialog, and the tariff renamed in its own.
    changeRow(window, {"dbgMinPrices", "Товары", "actEdMinPriceBtn", "edPrice", "15", "15"});
    chooseRow(*window.findChild<QTableView*>("dbgTarif"), "Демо-тариф");
    whenModal([](QWidget& d) {
        typeIn(d, "EditNAME", "Демо-тариф 2024");
        confirmOrFail(d);
    });
    clickButton(window, "acUpdTarifBtn");
    // The new tariff's first section, with a group of points of sale and an issuer chosen in
    // their pickers, which offer everything while no section of the tariff holds anything.
    chooseRow(*window.findChild<QTableView*>("dbgTarif"), "Демо-тариф");
    whenModal([](QWidget& sections) {
        whenModal([](QWidget& d) {
            typeIn(d, "EditNAME", "Основная");
            confirmOrFail(d);
        });
        clickButton(sections, "ActionINS_REBATEPLANS_SECTIONBtn");
        auto* pages = sections.findChild<QTabWidget*>("PageControl1");
        ASSERT_TRUE(pages);
        const std::tuple<int, const char*, const char*> pickers[] = {
            {3, "acAddPOSGroupBtn", "dbgPosGroups"},
            {4, "ActionINS_DTARIF_DEFAULT_POS_EMITENTBtn", "dbgIssuers"}};
        for (auto [page, action, list] : pickers) {
            pages->setCurrentIndex(page);
            whenModal([](QWidget& picker) { pickRow(picker); });
            clickButton(sections, action);
            EXPECT_EQ(sections.findChild<QTableView*>(list)->model()->rowCount(), 1) << list;
        }
        sections.close();
    });
    clickButton(window, "acTarifDetailBtn");
}

// The sections of the tariff "Объёмная": a content row for a point of sale and a service from
// the content dialog's pickers, then changed in that dialog to a group of points of sale from its
// group picker; a point of sale, a group of points of sale and an issuer from the places
// pickers; and a section added and renamed in its dialog, with its scale (a service, a value)
// and time correction.
void tariffSections(QWidget& window) {
    chooseRow(*window.findChild<QTableView*>("dbgTarif"), "Объёмная");
    whenModal([](QWidget& sections) {
        auto* pages = sections.findChild<QTabWidget*>("PageControl1");
        ASSERT_TRUE(pages);
        pages->setCurrentIndex(1);
        whenModal([](QWidget& d) {
            clickRadio(d, "gbPOSItem1");
            whenModal([](QWidget& picker) { pickRow(picker); });
            d.findChild<widgets::TEditPanel*>("edpaSelectPOS")->ButtonAction()->click();
            clickRadio(d, "gbSrvItem1");
            whenModal([](QWidget& picker) { pickRow(picker, "АИ-95"); });
            d.findChild<widgets::TEditPanel*>("edpaSelectSrv")->ButtonAction()->click();
            clickRadio(d, "rgDiscontTypeItem2");
            typeIn(d, "rxcalcCalc", "2");
            confirmOrFail(d);
        });
        clickButton(sections, "ActionINS_REBATEPLANS_ITEMSBtn");
        // The new row changed in the same dialog: the section's group of points of sale from its
        // picker in place of the point of sale, the correction 3 in place of 2.
        auto* items = sections.findChild<QTableView*>("dbgItems");
        chooseRow(*items, "АИ-95");
        whenModal([](QWidget& d) {
            clickRadio(d, "gbPOSItem2");
            whenModal([](QWidget& picker) { pickRow(picker, "Свои АЗС"); });
            d.findChild<widgets::TEditPanel*>("edpaSelectGRPOS")->ButtonAction()->click();
            typeIn(d, "rxcalcCalc", "3");
            confirmOrFail(d);
        });
        clickButton(sections, "ActionEditContentBtn");
        const int changed = rowShowing(items, "АИ-95");
        ASSERT_GE(changed, 0);
        const auto shown = [&](int column) {
            return items->model()->index(changed, column).data().toString().toStdString();
        };
        EXPECT_EQ(shown(1) + "|" + shown(2) + "|" + shown(3), "3|Все остальные|[1] Свои АЗС")
            << listTexts(sections);
        pages->setCurrentIndex(2);
        whenModal([](QWidget& picker) { pickRow(picker); });
        clickButton(sections, "ActionINS_REBATEPLANS_SECTION_POSBtn");
        // A group and an issuer leave the second section (each asked and answered Yes), so that
        // the first may take them from the pickers of what no section holds.
        auto* list = sections.findChild<QTableView*>("dbgSections");
        const std::pair<int, const char*> places[] = {
            {3, "acDelPOSGroupBtn"}, {4, "ActionDEL_DTARIF_DEFAULT_POS_EMITENTBtn"}};
        for (auto [page, action] : places) {
            chooseRow(*list, "Чужие АЗС");
            pages->setCurrentIndex(page);
            drivePrompts->yesNoAnswers.push_back(true);
            clickButton(sections, action);
        }
        const std::pair<int, const char*> pickers[] = {
            {3, "acAddPOSGroupBtn"}, {4, "ActionINS_DTARIF_DEFAULT_POS_EMITENTBtn"}};
        for (auto [page, action] : pickers) {
            chooseRow(*list, "Свои АЗС");
            pages->setCurrentIndex(page);
            whenModal([](QWidget& picker) { pickRow(picker); });
            clickButton(sections, action);
        }
        whenModal([](QWidget& d) {
            typeIn(d, "EditNAME", "Партнёры");
            confirmOrFail(d);
        });
        clickButton(sections, "ActionINS_REBATEPLANS_SECTIONBtn");
        changeRow(sections, {"dbgSections", "Партнёры", "ActionUPD_REBATEPLANS_SECTIONBtn",
                             "EditNAME", "Партнёры и агенты", "Партнёры и агенты"});
        // The new section's scale (its parameter and a value) and time correction.
        pages->setCurrentIndex(0);
        scaleAndTimeCorrection(
            sections,
            {"ActionINS_REBATEPLANS_PARAMBtn", "acAddServiceBtn",
             "ActionINS_REBATEPLANS_PARAM_VALBtn", "acAddPeriodParamBtn",
             "ActionUPD_REBATEPLANS_PARAM_VALBtn", "ActionUPD_REBATEPLANS_PARAMBtn"},
            "Объём партнёров");
        sections.close();
    });
    clickButton(window, "acTarifDetailBtn");
}

// The time corrections: one added in the name dialog and a time of day in the value dialog, both
// then changed in the same dialogs, and a copy of another made in the name dialog's copy mode.
void timeCorrections(QWidget& window) {
    whenModal([](QWidget& d) {
        typeIn(d, "edDTarifPeriodParamName", "Выходные");
        confirmOrFail(d);
    });
    clickButton(window, "acAddDTarifPeriodParamBtn");
    whenModal([](QWidget& d) {
        d.findChild<widgets::TDateTimeSelector*>("dtpTimeBegin")
            ->setTime(core::DateTime::fromTime(8, 0, 0));
        d.findChild<widgets::TDateTimeSelector*>("dtpTimeEnd")
            ->setTime(core::DateTime::fromTime(20, 0, 0));
        typeIn(d, "nedVal", "3");
        confirmOrFail(d);
    });
    clickButton(window, "acAddParamTimeBtn");
    // The time of day's amount changed to 4 (a discount as before), the correction's description
    // written: each in its dialog.
    changeRow(window, {"dbgParamTime", "", "acEditParamTimeBtn", "nedVal", "4", "-4"});
    whenModal([](QWidget& d) {
        d.findChild<QPlainTextEdit*>("memDTarifPeriodParamDesc")
            ->setPlainText(QString::fromUtf8("Суббота и воскресенье"));
        confirmOrFail(d);
    });
    clickButton(window, "acEditDTarifPeriodParamBtn");
    // "Вся неделя" copied with its values under a name of its own.
    auto* corrections = window.findChild<QTableView*>("dbgPeriodParam");
    chooseRow(*corrections, "Вся неделя");
    whenModal([](QWidget& d) {
        typeIn(d, "edDTarifPeriodParamName", "Вся неделя, копия");
        confirmOrFail(d);
    });
    clickButton(window, "acAddLikeDTarifPeriodParamBtn");
    // The copy is listed and holds the seven week days of its original (on the second page).
    chooseRow(*corrections, "] Вся неделя, копия");
    window.findChild<QTabWidget*>("pgcPeriodParam")->setCurrentIndex(1);
    EXPECT_EQ(window.findChild<QTableView*>("dbgParamWeek")->model()->rowCount(), 7);
}

// The prepayment accounts window on its list page `page` (0 clients, 1 groups, 2 accounts), the
// clients of every firm role listed.
void payablePage(QWidget& window, int page) {
    window.findChild<QTabWidget*>("pctrlObject")->setCurrentIndex(page);
    tick(window, {"chkCTClient", "chkCTCONSIGNEE", "chkCTBuyer"});
}

// The account wizard's amount, typed as a person types it.
void payableAmount(QWidget& wizard, const char* amount) {
    clickRadio(wizard, "rbAmount");
    auto* edit = wizard.findChild<QLineEdit*>("edAmount");
    ASSERT_TRUE(edit);
    edit->setText(QString::fromUtf8(amount));
    emit edit->editingFinished();
}

// Prepayment accounts: one made for firm 6 by its amount (the client chosen in the picker),
// changed to another amount, viewed; firm 2's February account given its free top-up; the new
// account deleted again.
void payableAccounts(QWidget& window) {
    payablePage(window, 2);
    answer("fmPayableWizard", [](QWidget& d) {
        answer("TSelectFirm", pick("[6] Фирма 6"));
        clickInside(d, "btnClient");
        payableAmount(d, "1500");
        confirm(d);
    });
    triggerAction(window, "actPayableIns");
    chooseRow(window, "plgrdPayable", "[6] Фирма 6");
    answer("fmPayableWizard", [](QWidget& d) {
        payableAmount(d, "2000");
        confirm(d);
    });
    triggerAction(window, "actPayableUpd");
    chooseRow(window, "plgrdPayable", "[6] Фирма 6");
    answer("fmPayableWizard", [](QWidget& d) {
        stepNotes +=
            "Просмотр: " + d.findChild<QLineEdit*>("edAmount")->text().toStdString() + "\n";
        confirm(d);
    });
    triggerAction(window, "actPreview");
    chooseRow(window, "plgrdPayable", "[2] Фирма 2");
    answer("fmPayment", [](QWidget& d) {
        triggerInside(d, "acAttach");
        confirm(d);
    });
    triggerAction(window, "actConfirmationOfPayment");
    markRow(window, "[6] Фирма 6");
    triggerAction(window, "actPayableDel");
}

// Prepayment services and groups kept: a service added in the settings' service wizard, a
// client group made.
void payableServicesAndGroups(QWidget& window) {
    answer("fmService", [](QWidget& d) {
        answer("fmServiceWizard", [](QWidget& w) {
            const std::pair<const char*, const char*> values[] = {{"edServiceTitle", "Газ"},
                                                                  {"edServiceUnit", "м3"},
                                                                  {"edServiceName", "Газ пропан"},
                                                                  {"edVat", "20"},
                                                                  {"edPriceDefault", "30"}};
            for (auto [edit, value] : values) {
                auto* e = w.findChild<QLineEdit*>(edit);
                e->setText(QString::fromUtf8(value));
                emit e->editingFinished();
            }
            confirm(w);
        });
        triggerInside(d, "actServiceIns");
        stepNotes += listTexts(d);
        confirm(d);
    });
    triggerAction(window, "acPBLServices");
    payablePage(window, 1);
    answer("fmClientGroupWizard", [](QWidget& d) {
        typeIn(d, "edName", "Ежемесячные");
        confirm(d);
    });
    triggerAction(window, "actClientGroupCreation");
}

// The five prepayment reports in the view mode: an account made for firm 6 by "Создание счета";
// then for firm 3's account by sale lines its document, its new VAT invoice, the waybill read
// back from that invoice, and the register.
void payableReports(QWidget& window) {
    auto& w = dynamic_cast<framework::TDecoratedMainBaseForm_1&>(window);
    // The runs follow one another as a person's clicks do, a few seconds apart.
    static std::int64_t clock = 1'000'000;
    framework::TDecoratedMainBaseForm_1::setClock([] { return clock += 5000; });
    payablePage(window, 0);
    markRow(window, "[6] Фирма 6");
    answer("fmPayableWizard", [](QWidget& d) {
        payableAmount(d, "1000");
        confirm(d);
    });
    runReport(w, "Создание счета");
    payablePage(window, 2);
    markRow(window, "[3] Фирма 3");
    tick(window, {"chkIsInvoiceCreate"});
    for (const char* report : {"Счет", "Счет-фактура", "Накладная", "Книга счетов"})
        runReport(w, report);
    framework::TDecoratedMainBaseForm_1::setClock({});
}

// November 2023, when the demo's discount tariff "Объёмная" has its transactions.
void november2023(widgets::TScrollDateTime& period) {
    period.setBeginDate(core::DateTime::fromDate(2023, 11, 1));
    period.setEndDate(core::DateTime::fromDateTime(2023, 11, 30, 23, 59, 59));
}

// Marks, as a user does with the space bar, the row of the list `grid` with a cell that is `text`.
void markExactly(QWidget& window, const char* grid, const char* text) {
    auto* list = window.findChild<QTableView*>(grid);
    ASSERT_TRUE(list && list->model()) << grid;
    const int row = rowShowing(list, text);
    ASSERT_GE(row, 0) << grid << " shows no " << text;
    list->setFocus();
    list->setCurrentIndex(list->model()->index(row, 0));
    QTest::keyClick(list, Qt::Key_Space);
}

// The compensation of the tariffs "Объёмная" and "Объёмная (отмена)" for November 2023: prepared
// in its dialog, each report of the reports window built (the service report by client and by
// point of sale, by service, by point of sale without and with services, the total), carried out
// after the question, the totals per client shown.
void compensation(QWidget& window) {
    static std::int64_t clock = 1'000'000;
    framework::TDecoratedMainBaseForm_1::setClock([] { return clock += 5000; });
    markExactly(window, "dbgTarif", "[901]Объёмная");
    markExactly(window, "dbgTarif", "[903]Объёмная (отмена)");
    answer("TfmPrepareComp", [](QWidget& d) {
        november2023(*d.findChild<widgets::TScrollDateTime*>("sdtPeriod"));
        confirm(d);
    });
    answer("TfmDTarifReports", [](QWidget& d) {
        auto& reports = dynamic_cast<framework::TDecoratedMainBaseForm_1&>(d);
        tick(d, {"chkQuantityTotals"});
        runReport(reports, "Отчет по обслуживанию");
        clickRadio(d, "rgSortItem1");
        runReport(reports, "Отчет по обслуживанию");
        runReport(reports, "Оборот по услугам");
        runReport(reports, "Оборот по эмитентам/ТО (и услугам)");
        tick(d, {"chkDetailBySrv"});
        runReport(reports, "Оборот по эмитентам/ТО (и услугам)");
        runReport(reports, "Итоговый оборот");
        answer("TfmQuestComp", confirm);
        triggerInside(d, "actRunCompensation");
    });
    triggerAction(window, "acPrepare");
    framework::TDecoratedMainBaseForm_1::setClock({});
}

// The discount information of firm 1 for November 2023: by service from the clients page, by
// point of sale from its group "Крупные" on the groups page.
void discountInformation(QWidget& window) {
    tick(window, {"cbClientType0", "cbClientType1", "cbClientType2"});
    const std::pair<int, const char*> ways[] = {{0, "dbgClient"}, {1, "dbgClientItem"}};
    for (auto [page, list] : ways) {
        window.findChild<QTabWidget*>("pcClients")->setCurrentIndex(page);
        if (page == 1) chooseRow(window, "dbgClientGroup", "Крупные");
        chooseRow(window, list, "[1] Фирма 1");
        answer("TfmDisInfoFilter", [page](QWidget& d) {
            november2023(*d.findChild<widgets::TScrollDateTime*>("sdtDates"));
            clickRadio(d, page == 0 ? "rgViewTypeItem0" : "rgViewTypeItem1");
            confirm(d);
        });
        triggerAction(window, "acDisInfo");
    }
}

// Firm 1's postponed top-ups for the discounts of November 2023 formed for realisation on
// 20..25 January 2024 with the report of the forming (its card formed 24.00), then the history
// of its top-ups made today.
void postponedTopUps(QWidget& window) {
    auto& w = dynamic_cast<framework::TDecoratedMainBaseForm_1&>(window);
    static std::int64_t clock = 1'000'000;
    framework::TDecoratedMainBaseForm_1::setClock([] { return clock += 5000; });
    // The list opens on the firm type "Клиент"; the seed's first firm is a consignee.
    tick(window, {"chkCT1"});
    markRow(window, "[1] Фирма 1");
    auto* period = window.findChild<widgets::TScrollDateTime*>("ScrollDateTime");
    ASSERT_TRUE(period);
    november2023(*period);
    tick(window, {"CB_ViewOP"});
    window.findChild<QDateEdit*>("DTSel1")->setDate(QDate(2024, 1, 20));
    window.findChild<QDateEdit*>("DTSel2")->setDate(QDate(2024, 1, 25));
    answer("TfmSelectCardsClient", [](QWidget& d) {
        triggerAction(d, "actSelectAll");
        clickInside(d, "actCreateOPBtn");
        stepNotes += listTexts(d);
        if (d.isVisible()) clickInside(d, "CancelBtn");
    });
    runReport(w, "Формирование ОП");
    period->setBeginDate(core::DateTime::today());
    period->setEndDate(core::DateTime::today().addDays(1.0 - 1.0 / 86400));
    runReport(w, "ОП клиентов");
    framework::TDecoratedMainBaseForm_1::setClock({});
}

const ActionModule kActionModules[] = {
    {"Servtariff", "Тарифы сервисного обслуживания", "824B91B5-0B44-4663-A17F-43ECCAA3FBCE",
     writeOff, "Проведенные списания", 1,
     "SELECT COUNT(*) FROM ZSMC_COMP WHERE ID_INVOICE IS NOT NULL", true},
    {"ServtariffKept", "Тарифы сервисного обслуживания", "824B91B5-0B44-4663-A17F-43ECCAA3FBCE",
     feeTariffs, "Консультация", 0, "SELECT COUNT(*) FROM ZSMC_CLIENT_TARIFF", true},
    {"ServtariffCancel", "Тарифы сервисного обслуживания", "824B91B5-0B44-4663-A17F-43ECCAA3FBCE",
     feeRun("Базовый", 1, 2, {"cbCancelOut"}, "Отмененные списания за СО"),
     "Проведенные пополнения", 1, "SELECT COUNT(*) FROM ZSMC_COMP WHERE CANCELLED = 1", true},
    {"ServtariffClients", "Клиенты сервисного обслуживания", "32341421-1D79-4D1C-A644-8EDB7F3B80EE",
     clientWriteOff, "Проведенные списания", 1,
     "SELECT COUNT(*) FROM ZSMC_COMP WHERE ID_INVOICE IS NOT NULL", true},
    {"ServtariffClientsCancel", "Клиенты сервисного обслуживания",
     "32341421-1D79-4D1C-A644-8EDB7F3B80EE",
     feeRun("[1] Фирма 1", 1, 1, {"cbCancelOut"}, "Отмененные списания за СО", {"cbClientType1"}),
     "Проведенные пополнения", 1, "SELECT COUNT(*) FROM ZSMC_COMP WHERE CANCELLED = 1", true},
    {"Childoffers",
     "Подуслуги",
     "C5C5DEF2-2BEF-40C0-A95F-E10BD44B19E5",
     subServices,
     "Кофе",
     0,
     "SELECT COUNT(*) FROM V_CHILDOFFERS",
     true,
     {"Найдено транзакций: 2\nЗагружено транзакций: 2"},
     2},
    {"Ratecard", "Тарифы цен клиентов (ОЦ)", "{B462E333-3045-41F4-9427-B00E9555FD7C}",
     tariffDetails, "АЗС №6", 0, "SELECT COUNT(*) FROM PL_SECTION", false},
    {"RatecardNewTariff", "Тарифы цен клиентов (ОЦ)", "{B462E333-3045-41F4-9427-B00E9555FD7C}",
     newTariff, "3,00|проценты", 0, "SELECT COUNT(*) FROM PL_SECTION_POS", true},
    {"RatecardClientPrice", "Тарифы цен клиентов (ОЦ)", "{B462E333-3045-41F4-9427-B00E9555FD7C}",
     clientPrice, "Цена клиента: 50,00", 0, "SELECT COUNT(*) FROM PL_RULE", false},
    {"Tiering", "Категории клиентов", "922FDB42-9E5C-4E13-A18D-6185ED2C60EF", categories, "Средние",
     0, "SELECT COUNT(*) FROM CATEGORY", false},
    {"TieringSchedule",
     "Категории клиентов",
     "922FDB42-9E5C-4E13-A18D-6185ED2C60EF",
     scheduleRun,
     "Фирма 1",
     0,
     "SELECT COUNT(*) FROM CATEGORY_RUN",
     true,
     {"Нельзя провести регламент.", "Регламент завершен."}},
    {"TieringClients", "Категории клиентов", "922FDB42-9E5C-4E13-A18D-6185ED2C60EF",
     categoryClients, "Регламентные операции", 0, "SELECT COUNT(*) FROM CATEGORY_HISTORY", true},
    {"Vatinvoice", "Счет-фактура", "A26A2BA1-68B8-11D6-B3B6-008048B74763", invoicePreview, "", 1,
     "SELECT COUNT(*) FROM SALEBOOK_ITEM", false},
    {"VatinvoiceCreate",
     "Счет-фактура",
     "A26A2BA1-68B8-11D6-B3B6-008048B74763",
     invoiceCreate,
     "Сохранено в базе счетов-фактур: 3",
     3,
     "SELECT COUNT(*) FROM SALEBOOK_ITEM",
     true,
     {},
     1},
    {"VatinvoiceSaleBook",
     "Счет-фактура",
     "A26A2BA1-68B8-11D6-B3B6-008048B74763",
     saleBook,
     "15.04.2024",
     4,
     "SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE DATE_CASH IS NOT NULL",
     true,
     {},
     2},
    {"VatinvoiceStored",
     "Счет-фактура",
     "A26A2BA1-68B8-11D6-B3B6-008048B74763",
     storedDocuments,
     "Накладная №",
     8,
     "SELECT COUNT(*) FROM DOC_BLOB",
     true,
     {},
     1},
    // Firm 960 has an e-mail address.
    {"VatinvoiceMail",
     "Счет-фактура",
     "A26A2BA1-68B8-11D6-B3B6-008048B74763",
     mailDocuments,
     "Письмо: vector@example.org\nВход: ops TLS",
     0,
     "SELECT COUNT(*) FROM SALEBOOK_ITEM",
     true,
     {},
     2,
     {"UPDATE CLIENT SET E_MAIL = 'vector@example.org' WHERE ID = 960"}},
    // A centre of issuer 400, which keeps coupons: its sales book offers the period's export.
    {"VatinvoiceExport",
     "Счет-фактура",
     "A26A2BA1-68B8-11D6-B3B6-008048B74763",
     periodExport,
     "add_itogi0324.dbf",
     3,
     "SELECT COUNT(*) FROM SALEBOOK_ITEM",
     true,
     {},
     1,
     {"UPDATE INSTALLATION SET EMITENT = 400", "CREATE TABLE PCPN_COUPONS (ID INTEGER)"}},
    {"PrepaybillAccounts",
     "Выставление счетов",
     "E0E29D7E-E065-4511-9182-8D68775AF483",
     payableAccounts,
     "Просмотр: 2000",
     0,
     // A payment attached more, and as many accounts as before: the new one deleted again.
     "SELECT (SELECT COUNT(*) FROM PBL_PAYMENT_LINK) - (SELECT COUNT(*) FROM PBL_ACCOUNT)",
     true,
     {},
     1},
    {"PrepaybillServicesGroups", "Выставление счетов", "E0E29D7E-E065-4511-9182-8D68775AF483",
     payableServicesAndGroups, "Газ", 0, "SELECT COUNT(*) FROM PBL_GROUP", true},
    {"PrepaybillReports", "Выставление счетов", "E0E29D7E-E065-4511-9182-8D68775AF483",
     payableReports, "Созданы счета-фактуры по следующим счетам:", 5,
     "SELECT COUNT(*) FROM SALEBOOK_ITEM", true},
    {"RebateplansTariffs",
     "Тарифы скидок клиентов",
     "59BE1079-D141-43F2-8F81-A480D1A721FF",
     discountTariffs,
     "Объёмная (отмена 2)",
     0,
     "SELECT COUNT(*) FROM DT_SERVICE_LIMIT",
     true,
     {},
     0,
     {},
     true},
    {"RebateplansSections",
     "Тарифы скидок клиентов",
     "59BE1079-D141-43F2-8F81-A480D1A721FF",
     tariffSections,
     "Объёмная",
     0,
     "SELECT COUNT(*) FROM V_REBATEPLANS_SECTION WHERE ID_DTARIF_PERIOD_PARAM IS NOT NULL AND "
     "ID_DTARIF_PARAM IS NOT NULL",
     true,
     {},
     0,
     {},
     true},
    {"RebateplansCompensation", "Тарифы скидок клиентов", "59BE1079-D141-43F2-8F81-A480D1A721FF",
     compensation, "Итоги компенсации по выбранным тарифам", 6,
     "SELECT COUNT(*) FROM RP_COMP_DISCOUNT", true},
    {"RebateplansDiscountInfo", "Информация по скидкам", "26C16714-95A1-4C30-8E0B-4D45CDAA78E1",
     discountInformation, "Информация по скидкам на ТО", 0, "SELECT COUNT(*) FROM RP_COMP_DISCOUNT",
     false},
    {"RebateplansTopUps", "Отложенные пополнения", "CD64D8D2-2668-4164-9D2F-ABAC378DE528",
     postponedTopUps, "7000000001|1|24,00|0,00|24,00", 2, "SELECT COUNT(*) FROM POSTPONED_OP",
     true},
    {"RebateplansTimeCorrections",
     "Тарифы скидок - поправки по времени",
     "35074B18-8B40-4B9F-9584-AC0286627513",
     timeCorrections,
     "Выходные",
     0,
     "SELECT COUNT(*) FROM RP_PERIOD_PARAM_VAL",
     true,
     {},
     0,
     {},
     true},
};

std::string actionModuleName(const ::testing::TestParamInfo<ActionModule>& info) {
    return info.param.module;
}

INSTANTIATE_TEST_SUITE_P(DemoDatabase, ActionModulesTest, ::testing::ValuesIn(kActionModules),
                         actionModuleName);

// A person on the demo database loads the goods-check files it ships, sees the accepted and
// refused checks with their states, corrects the refused check's goods line and processes it
// again, then loads the exchange packet from the processing centre and unloads a packet.
TEST_F(DatabaseLoginTest, TheImportModulesLoadCorrectAndExportTheDemoFiles) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    schema::seedDemoFixtures(session_);
    ini::LocalFolders::setOverride(ini::LocalFolders{TESS_BIN_DIR, folder.path(), folder.path()});
    const std::filesystem::path files = folder.path() / "Import";
    schema::writeImportFiles(session_, files);
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    local.SetLoadFolder(files.string());
    local.SetUnLoadFolder((folder.path() / "Out").string());
    widgets::ScriptedFileDialogService dialogs;
    widgets::FileDialogService::setInstance(&dialogs);
    dialogs.files = {{QString::fromStdString((files / "checks.XML").string())},
                     {QString::fromStdString((files / "000101_000001.dat").string())}};
    std::vector<std::string> failed;
    QStringList firstStates, secondStates;
    // The states the result window shows, one per check paid.
    const auto states = [](QWidget* results, QStringList& out) {
        auto* heads = results->findChild<QTableView*>("DBGridHeads");
        const QAbstractItemModel& model = *heads->model();
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.headerData(c, Qt::Horizontal).toString() ==
                QString::fromUtf8("Состояние обработки"))
                for (int r = 0; r < model.rowCount(); ++r)
                    out << model.index(r, c).data().toString();
        dynamic_cast<framework::TDlgBaseForm*>(results)->OkBtn()->click();
    };
    inMainWindow = [&](TfmMain& main) {
        failedActions = &failed;
        const QtMessageHandler previous = qInstallMessageHandler(keepFailedActions);
        QPointer<QWidget> goods = openFromMenu(main, "Загрузка товарных транзакций",
                                               "270C29FE-A421-48E5-A7A9-3C12B358FA51");
        ASSERT_TRUE(goods);
        moduletest::ModalScript script;
        script.then("TFormFileSel", [](QWidget* d) {
            QTest::mouseClick(d->findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
            dynamic_cast<framework::TDlgBaseForm*>(d)->OkBtn()->click();
        });
        script.then("TFormDialog", [](QWidget* d) {
            d->findChild<QGroupBox*>("rgrAction")->findChildren<QRadioButton*>()[0]->click();
            dynamic_cast<framework::TDlgBaseForm*>(d)->OkBtn()->click();
        });
        script.then("TFormResultZQKTrn", [&](QWidget* r) { states(r, firstStates); });
        clickButton(*goods, "BitBtn7");
        script.then("TfrmCanceledZQKTrn", [&](QWidget* w) {
            auto* heads = w->findChild<QTableView*>("dbgCanceledZQKTrn");
            const int row = rowShowing(heads, "DEMO-PRICE");
            ASSERT_GE(row, 0);
            heads->setCurrentIndex(heads->model()->index(row, 1));
            auto* lines = w->findChild<QTableView*>("dbgCanceledZQKTrnSpec");
            lines->setCurrentIndex(lines->model()->index(0, 1));
            QTimer::singleShot(0, w->findChild<QAction*>("acEditCanceledBodyZQKTrn"),
                               &QAction::trigger);
        });
        script.then("TfrmCanceledEditBodyZQKTrn", [](QWidget* d) {
            d->findChild<QLineEdit*>("edPrice")->setText("241");
            dynamic_cast<framework::TDlgBaseForm*>(d)->OkBtn()->click();
        });
        script.then("TfrmCanceledZQKTrn", [&](QWidget* w) {
            auto* heads = w->findChild<QTableView*>("dbgCanceledZQKTrn");
            heads->setCurrentIndex(heads->model()->index(rowShowing(heads, "DEMO-PRICE"), 1));
            QTimer::singleShot(0, w->findChild<QAction*>("acReload"), &QAction::trigger);
        });
        script.then("TFormResultZQKTrn", [&](QWidget* r) { states(r, secondStates); });
        script.then("TfrmCanceledZQKTrn", [](QWidget* w) {
            dynamic_cast<framework::TDlgBaseForm*>(w)->OkBtn()->click();
        });
        clickButton(*goods, "BitBtn5");
        EXPECT_TRUE(script.done());
        goods->close();
        QPointer<QWidget> exchange =
            openFromMenu(main, "Модуль обмена", "F15CF81C-1983-4469-987F-EC0C5BDD34F8");
        ASSERT_TRUE(exchange);
        clickButton(*exchange, "ActLoad");
        prompts.yesNoAnswers.push_back(true);
        clickButton(*exchange, "actUnload");
        exchange->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qInstallMessageHandler(previous);
        failedActions = nullptr;
    };
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    widgets::FileDialogService::setInstance(nullptr);
    ini::LocalFolders::setOverride(std::nullopt);
    EXPECT_EQ(failed, std::vector<std::string>{});
    // The packet load ends with its confirmation; no other box shows.
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text,
              "Загружен файл обмена №1 \"000101_000001.dat\"\n"
              "Карты - Записей: 1\nТранзакции - Записей: 2");
    firstStates.sort();
    EXPECT_EQ(firstStates.join(", ").toStdString(),
              "Обработана, Ошибка данных, Транзакции не найдены (144)");
    EXPECT_EQ(secondStates.join(", ").toStdString(), "Обработана");
    EXPECT_EQ(session_
                  .scalar("SELECT COUNT(*) FROM ZQK_TRN WHERE ID_CHECK IN ('DEMO-OK-1', "
                          "'DEMO-PRICE')")
                  .toInt64(),
              2);
    EXPECT_EQ(
        session_.scalar("SELECT COUNT(*) FROM ZQK_TRN_FALSE WHERE ID = 'DEMO-NOCARD'").toInt64(),
        1);
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM CHANGE_FILE_IN").toInt64(), 1);
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM CHANGE_ERROR_TRN").toInt64(), 1);
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM CHANGE_FILE_IN_RECORD").toInt64(), 2)
        << "the packet's accepted records are kept";
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM CHANGE_FILE_OUT").toInt64(), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Out"));
    EXPECT_TRUE(std::filesystem::exists(files / "checks.~XML")) << "renamed once compiled";
}

}  // namespace
}  // namespace hostshell
