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
#include "framework/ReportWindow.h"
#include "framework/TDecoratedMainBaseForm_1.h"
#include "framework/UiAction.h"
#include "host/RecordingDesktopService.h"
#include "sheet/CellRef.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"

#include "LibreOffice.h"
#include "ModalReader.h"
#include "ScriptedPrompts.h"
#include "ShownWindows.h"
#include "StandInFixture.h"
#include "TempFolder.h"

#include "core/TextUtils.h"
#include "db/DatabaseError.h"
#include "ini/LocalFolders.h"
#include "schema/seed/ArchiveFixture.h"
#include "schema/seed/DemoMenus.h"
#include "settings/ConsoleConfig.h"
#include "textbank/ComLanguages.h"
#include "textbank/LauncherTexts.h"
#include "textbank/TLanguagesDM.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QtTest/QTest>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string_view>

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
        // The demo database's menus, with the module folder of this build, where every module the
        // seed's menus name is built.
        EXPECT_EQ(
            schema::registerDemoMenus(session_, demodb::builtModules(TESS_BIN_DIR), TESS_BIN_DIR),
            std::vector<std::string>{});
        schema::addUser(session_, "NOGROUP", kUserPassword, 0, false, "Без группы");
        session_.commit();
        folder.write("Res/Langs.ini", "[LANGS]\n25=Ru\n");
    }

    // The start-up from the command line, the connect dialog answered from `answers` (cancelled
    // when they run out); `inMainWindow` runs in place of the message loop.
    int start(const std::vector<std::string>& args, std::vector<std::optional<LoginValues>> answers) {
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
        for (auto* a : main.menuBar()->actions()) out.push_back(a->text().toStdString());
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
         {"Ora-Error: 28000 -> Пользователь заблокирован"}},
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
    EXPECT_EQ(session_.scalar("SELECT FORCE_PASS_CHANGE FROM V_SYSUSERS_2 WHERE LOGIN = 'FORCED'").toInt64(), 1)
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
            EXPECT_EQ(main.statusText(4).toStdString(), std::string("Пользователь: '") + c.userName + "'");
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
            for (auto* a : main.menuBar()->actions())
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
std::vector<std::string> shownTexts(QWidget* window) {
    std::vector<std::string> out;
    auto add = [&](const QString& text) {
        if (!text.trimmed().isEmpty()) out.push_back(text.toStdString());
    };
    add(window->windowTitle());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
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

// A word of the other language: Cyrillic letters under English; under Russian a Latin word that
// is not a name the system keeps in every language.
bool foreign(const std::string& text, bool russian) {
    // Key names, product names and the language menu's names, each in its own language.
    // JRW: the cash-collection system, named so in its service's name.
    static const QStringList names = {"Oracle",  "Home", "GUID",    "Tessaron", "Hostshell",
                                      "Default", "Alt",  "English", "JRW"};
    // Values in quotes are data (the user's name, the server), not the interface.
    const QString s = QString::fromStdString(text).remove(QRegularExpression("'[^']*'"));
    if (!russian) return s != "Русский" && s.contains(QRegularExpression("[\\x{0400}-\\x{04FF}]"));
    auto words = QRegularExpression("[A-Za-z]{2,}").globalMatch(s);
    while (words.hasNext()) {
        const QString word = words.next().captured();
        if (!names.contains(word) && !word.startsWith("Home")) return true;
    }
    return false;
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

// The item of the service named `service` on the launcher's menus, or null.
QAction* menuItem(TfmMain& main, const char* service) {
    for (auto* menu : main.menuBar()->actions())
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

// The agent documents of the point-of-sale reports on the demo database, as an accountant makes
// them: the group "Свои АЗС" (firm 1, five points of sale) marked in the group mode over March
// 2024, each document alone; each opens in the spreadsheet program with its sheet and its
// heading, and LibreOffice reads every one of them back. Saved with a workbook per group, forms
// 2, 4 and 5 go to the folder of the group's firm, the statements of contract beside theirs.
TEST_F(DatabaseLoginTest, TheAgentDocumentsOfAGroupOpenInTheSpreadsheetProgram) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    framework::Pickerlib().setFolder(TESS_BIN_DIR);
    host::RecordingDesktopService desktop;
    host::DesktopService::setInstance(&desktop);
    framework::TDecoratedMainBaseForm_1::setClock(
        [t = std::int64_t(0)]() mutable { return t += 5000; });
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
    host::DesktopService::setInstance(nullptr);
    framework::TDecoratedMainBaseForm_1::setClock({});
    ASSERT_EQ(books.size(), std::size(cases));
    const auto read = lotest::recalculatedLines(folder.path().string(), books);
    ASSERT_EQ(read.size(), books.size());
    for (std::size_t i = 0; i < read.size(); ++i) EXPECT_FALSE(read[i].empty()) << books[i];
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
    const auto savedRead = lotest::recalculatedLines((folder / "saved").string(), saved);
    ASSERT_EQ(savedRead.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) EXPECT_FALSE(savedRead[i].empty()) << saved[i];
}

// Every service of the demo database's menus, as the administrator starts it from its menu:
// its window opens on the launcher's session without a message or a failed action, and closes.
TEST_F(DatabaseLoginTest, EveryServiceOfTheDemoMenusOpensFromItsMenuAndCloses) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    framework::Pickerlib().setFolder(TESS_BIN_DIR);
    const auto modules = demodb::builtModules(TESS_BIN_DIR);
    std::vector<std::string> opened, failures;
    inMainWindow = [&](TfmMain& main) {
        for (const auto& module : modules)
            for (const auto& declared : module.services) {
                const std::string name = module.file + ": " + declared.name.first;
                QAction* item = nullptr;
                for (auto* menu : main.menuBar()->actions())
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
                opened.push_back(module.file);
                window->close();
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                if (window) failures.push_back(name + ": stays open");
            }
    };
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_GE(opened.size(), 20u);
}

// The report modules on the demo database's menus, as an accountant starts each: open it from
// its menu, mark the first row of its first list, and run every report of its catalogue alone
// over the seed's months. A report builds its workbook or answers with a message (no data, a
// choice missing); none ends in an error, which the window would log as a failed action. The
// reports that build on the demo data keep building: at least `built` workbooks open.
struct ReportModule {
    const char* module;
    const char* service;  // the service's name on the menu
    const char* guid;
    std::size_t built;
    std::vector<const char*> refusals = {};  // what a run may say as a failure: a choice missing
    bool archive = false;   // the demo database's archived month, December 2022, is in the period
    const char* row = "";   // a text the row to mark shows; empty: the first row
    bool fixtures = false;  // the modules' fixtures the demo database holds are seeded
};

void PrintTo(const ReportModule& module, std::ostream* out) {
    *out << module.module;
}

class ReportModulesTest : public DatabaseLoginTest,
                          public ::testing::WithParamInterface<ReportModule> {};

TEST_P(ReportModulesTest, OpenFromTheirMenuAndRunEveryReportWithoutAnError) {
    const ReportModule& module = GetParam();
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    framework::Pickerlib().setFolder(TESS_BIN_DIR);
    host::RecordingDesktopService desktop;
    host::DesktopService::setInstance(&desktop);
    // Runs in quick succession are one run to the window: each click comes later here.
    framework::TDecoratedMainBaseForm_1::setClock(
        [t = std::int64_t(0)]() mutable { return t += 5000; });
    int runs = 0;
    std::size_t built = 0;
    std::vector<std::string> errors;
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
        markRow(*window, module.row);
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
        const std::size_t opened = desktop.calls().size();
        for (int i = 0; i < window->ReportCount(); ++i) {
            if (!window->ReportObject(i)) continue;
            for (int j = 0; j < window->ReportCount(); ++j) window->SetReportChecked(j, j == i);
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
        }
        built = desktop.calls().size() - opened;
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    if (module.fixtures) schema::seedDemoFixtures(session_);
    if (module.archive) {
        schema::seedArchiveFixture(session_);
        schema::seedArchivePurses(session_);
    }
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    host::DesktopService::setInstance(nullptr);
    framework::TDecoratedMainBaseForm_1::setClock({});
    EXPECT_GT(runs, 0);
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_GE(built, module.built);
    std::printf("%s: %d reports run, %zu built a workbook\n", module.module, runs, built);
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
    {"Summarybook", "Общие Отчеты", "0F572AB2-72DA-11D6-B3C3-008048B74763", 28},
    {"Clientbook", "Клиентские отчеты", "4832D6CC-00BA-42EF-B1FB-B2EF30AC0BE0", 26},
    {"Plasticstats", "Отчеты по картам", "283035E9-2DCB-4A7A-A282-DCF2B6BBFE45", 17},
    {"Outletbook", "Отчеты по точкам обслуживания", "70EC556C-1905-4291-ADC1-A6BFFE9D232E", 16},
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
    {"ServtariffClients",
     "Клиенты сервисного обслуживания",
     "32341421-1D79-4D1C-A644-8EDB7F3B80EE",
     0,
     {},
     false,
     "Фирма 1",
     true},
};

std::string moduleName(const ::testing::TestParamInfo<ReportModule>& info) {
    return info.param.module;
}

INSTANTIATE_TEST_SUITE_P(DemoDatabase, ReportModulesTest, ::testing::ValuesIn(kReportModules),
                         moduleName);

// The modules of the demo menus that keep data, as the administrator drives each from its menu
// on the demo database's data: its main action runs to its end without an error, a failed
// action or a box; the windows it opens and its own lists show `shows`; it opens `workbooks`
// workbooks at least; and the count `counted` rises where the action keeps what it made, and
// stays where it keeps nothing.
struct ActionModule {
    const char* module;
    const char* service;  // the service's name on the menu
    const char* guid;
    std::function<void(QWidget& window)> drive;
    const char* shows;
    std::size_t workbooks;
    const char* counted;
    bool raised;
};

void PrintTo(const ActionModule& module, std::ostream* out) {
    *out << module.module;
}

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

void clickButton(QWidget& window, const char* name) {
    auto* button = window.findChild<QAbstractButton*>(name);
    ASSERT_TRUE(button && button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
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
    // The program's files (the documents' templates) in the build's program folder, the local
    // files in the test's own.
    ini::LocalFolders::setOverride(ini::LocalFolders{TESS_BIN_DIR, folder.path(), folder.path()});
    const std::int64_t before = session_.scalar(module.counted).toInt64();
    std::vector<std::string> failed;
    std::string shown;
    std::size_t workbooks = 0;
    inMainWindow = [&](TfmMain& main) {
        QPointer<QWidget> window = openFromMenu(main, module.service, module.guid);
        ASSERT_TRUE(window && window->isVisible());
        failedActions = &failed;
        const QtMessageHandler previous = qInstallMessageHandler(keepFailedActions);
        {
            ShownWindows windows;
            module.drive(*window);
            for (const auto& w : windows.windows) {
                shown += w.title + "\n";
                for (const std::string& line : w.lines) shown += line + "\n";
            }
        }
        qInstallMessageHandler(previous);
        failedActions = nullptr;
        shown += listTexts(*window);
        workbooks = desktop.calls().size();
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    EXPECT_EQ(start({}, {typed("admin", schematest::kAdminPassword)}), 0);
    host::DesktopService::setInstance(nullptr);
    ini::LocalFolders::setOverride(std::nullopt);
    for (const auto& box : prompts.boxes) failed.push_back("a box: " + box.text);
    EXPECT_EQ(failed, std::vector<std::string>{});
    EXPECT_NE(shown.find(module.shows), std::string::npos) << shown;
    EXPECT_GE(workbooks, module.workbooks);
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

// Tariff 801 written off for February and March 2024 with its invoices: the clients written
// off are listed with their amounts.
void writeOff(QWidget& window) {
    auto& w = dynamic_cast<framework::TDecoratedMainBaseForm_1&>(window);
    markRow(w, "Базовый");
    w.ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 2, 1));
    w.ScrollDateTime()->setEndDate(core::DateTime::fromDate(2024, 3, 1));
    for (const char* box : {"cbCarryOut", "cbIssueInvoices"})
        w.findChild<QCheckBox*>(box)->setChecked(true);
    runReport(w, "Списания за СО");
}

// The details of the price list's period: its sections, issuers and points.
void tariffDetails(QWidget& window) {
    auto* periods = window.findChild<QTableView*>("dbgPeriods");
    ASSERT_TRUE(periods && periods->model()->rowCount() > 0);
    periods->setCurrentIndex(periods->model()->index(0, 0));
    clickButton(window, "acDetailsBtn");
}

// The categories and the clients of the current one.
void categories(QWidget& window) {
    auto* list = window.findChild<QTableView*>("dbgCategories");
    ASSERT_TRUE(list && list->model()->rowCount() > 2);
    list->setCurrentIndex(list->model()->index(2, 0));
}

// A preview of buyer 960's invoice over March 2024.
void invoicePreview(QWidget& window) {
    window.findChild<widgets::TScrollDateTime*>("scrdtPeriod")
        ->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
    window.findChild<widgets::TScrollDateTime*>("scrdtPeriod")
        ->setEndDate(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
    window.findChild<widgets::TDateTimeSelector*>("dtpFactDate")
        ->setDate(core::DateTime::fromDate(2024, 3, 31));
    window.findChild<QRadioButton*>("rbtnInvoiceReview")->click();
    clickButton(window, "acUnchkAllBtn");
    markRow(window, "[960]");
    clickButton(window, "FactBtn");
}

const ActionModule kActionModules[] = {
    {"Servtariff", "Тарифы сервисного обслуживания", "824B91B5-0B44-4663-A17F-43ECCAA3FBCE",
     writeOff, "Проведенные списания", 1,
     "SELECT COUNT(*) FROM ZSMC_COMP WHERE ID_INVOICE IS NOT NULL", true},
    {"Ratecard", "Тарифы цен клиентов (ОЦ)", "{B462E333-3045-41F4-9427-B00E9555FD7C}",
     tariffDetails, "АЗС №6", 0, "SELECT COUNT(*) FROM PL_SECTION", false},
    {"Tiering", "Категории клиентов", "922FDB42-9E5C-4E13-A18D-6185ED2C60EF", categories, "Средние",
     0, "SELECT COUNT(*) FROM CATEGORY", false},
    {"Vatinvoice", "Счет-фактура", "A26A2BA1-68B8-11D6-B3B6-008048B74763", invoicePreview, "", 1,
     "SELECT COUNT(*) FROM SALEBOOK_ITEM", false},
};

std::string actionModuleName(const ::testing::TestParamInfo<ActionModule>& info) {
    return info.param.module;
}

INSTANTIATE_TEST_SUITE_P(DemoDatabase, ActionModulesTest, ::testing::ValuesIn(kActionModules),
                         actionModuleName);

}  // namespace
}  // namespace hostshell
