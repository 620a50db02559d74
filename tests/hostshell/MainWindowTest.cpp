#include "hostshell/ConnectDialog.h"
#include "hostshell/LauncherData.h"
#include "hostshell/TMenuCfg.h"
#include "hostshell/TPlgList.h"
#include "hostshell/TServiceItem.h"
#include "hostshell/TfmMain.h"

#include "ScriptedPrompts.h"
#include "StandInFixture.h"
#include "TempFolder.h"

#include "framework/BaseService.h"
#include "settings/ConsoleConfig.h"
#include "textbank/ComLanguages.h"
#include "textbank/TLanguagesDM.h"
#include "textbank/UserLanguageStore.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "db/Session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace hostshell {
namespace {

// Identifier of a service in the fixture module. The number fills the last two of the twelve final
// digits, so 3 ends in 03 and 11 in 11; numbers above 99 would make the identifier too long.
std::string dozen(int i) {
    char guid[64];
    std::snprintf(guid, sizeof guid, "00000000-0000-0000-0000-0000000000%02d", i);
    return guid;
}

// Owner 0 puts the menu into the menu bar. Another owner is the idCfg of the menu that this one
// lies in.
MenuRow menu(int id, int owner, const std::string& name) {
    MenuRow r;
    r.idCfg = id;
    r.owner = owner;
    r.isGroup = true;
    r.menuName = name;
    return r;
}

// The owner is the idCfg of the menu that holds the service, and dozenNo picks the service inside
// the module. With button set to false the service gets no place in the toolbar.
MenuRow service(int id, int owner, int dozenNo, bool button = true,
                const std::string& dll = "Dozen.so") {
    MenuRow r;
    r.idCfg = id;
    r.owner = owner;
    r.guid = dozen(dozenNo);
    r.dllName = dll;
    // The text of the toolbar button. The tool tip says "Service number 0" instead, so a test can
    // tell the two apart.
    r.srvName = "Menu service " + std::to_string(dozenNo);
    r.createBtn = button;
    r.itemMode = "1";
    return r;
}

db::Session* fakeSession() {
    static db::Session session;  // never connected: the windows see a session without a server
    return &session;
}

// Answers the main window without a database. The fields are read at each call, so a test can
// change rows or sysdba between two builds and the next RefreshConfig() works with the new values.
class FakeData : public LauncherData {
public:
    std::vector<MenuRow> rows;
    bool sysdba = true;
    int commits = 0;
    bool Login(const std::string&, const std::string&) override { return true; }
    int retriesLeft() const override { return 3; }
    void setLoginPrompt(bool) override {}
    db::Session* connected = nullptr;  // a session on a database, for the pictures
    db::Session* session() override { return connected ? connected : fakeSession(); }
    bool SYSDBA() const override { return sysdba; }
    std::string serverName() const override { return "demo-server"; }
    std::string userName() const override { return "Демо Пользователь"; }
    std::string accessName() const override { return "Операторы"; }
    std::vector<MenuRow> OpenAccess() override { return rows; }
    std::vector<LanguageRow> langs;
    std::vector<LanguageRow> languages() override { return langs; }
    void commit() override { ++commits; }
};

class MainWindowTest : public ::testing::Test {
protected:
    // Creates the window but loads nothing, so a test can still change switches of the window
    // before it calls LoadConfig().
    void open(const std::filesystem::path& modules = TESS_FIXTURE_MODULES) {
        main = std::make_unique<TfmMain>(
            TfmMain::Environment{data, console, prompts, modules, Translation{}});
        // The end of the application is only counted, so the test goes on and can check it.
        main->endApplication = [this] { ++ended; };
        main->setActiveSchema("TESSARON5");
        // Copies the list as plain texts, so the checks do not depend on how long the items live.
        // The counter tells one list with two entries from two lists.
        main->menuModel().showNotLoaded = [this](const auto& list) {
            ++notLoadedShown;
            notLoaded.clear();
            for (const auto& s : list) notLoaded.push_back({s->Caption(), s->Description(), s->DLLName});
        };
    }

    std::vector<std::string> toolbarTexts() const {
        std::vector<std::string> out;
        for (auto* a : main->toolbar()->actions()) {
            if (a == main->toolbar()->actions().front() && a->isSeparator()) {
            }
            // Separators become "|", so order and grouping can be compared as text.
            out.push_back(a->isSeparator() ? "|" : a->text().toStdString());
        }
        return out;
    }

    std::vector<std::string> menuTitles() const {
        std::vector<std::string> out;
        for (auto* a : main->menuBar()->actions()) out.push_back(a->text().toStdString());
        return out;
    }

    TServiceItem* item(int dozenNo) const { return main->manager().FindService(dozen(dozenNo)); }

    test::TempFolder folder{"mainwindow"};
    test::ScriptedPrompts prompts;
    settings::ConsoleConfig console{folder.path(), folder.path()};
    FakeData data;
    // Declared after data, console and prompts, so it is destroyed before the objects it works
    // with.
    std::unique_ptr<TfmMain> main;
    int ended = 0;
    int notLoadedShown = 0;
    struct NotLoaded {
        std::string caption, reason, dll;
    };
    std::vector<NotLoaded> notLoaded;
};

TEST_F(MainWindowTest, MenusAndToolbarFollowTheRows) {
    // Menu 3 lies inside menu 1, so it is missing from the menu bar and its service 3 is grouped
    // with services 0 and 1. Service 4 is the one without a button.
    data.rows = {menu(1, 0, "Клиенты"), menu(2, 0, "Карты"), service(10, 1, 0),
                 service(11, 1, 1),     menu(3, 1, "Ещё"),  service(12, 2, 2),
                 service(13, 3, 3),     service(14, 1, 4, false)};
    open();
    ASSERT_TRUE(main->LoadConfig());
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"Файл", "Клиенты", "Карты", "Справка"}));
    // Group of the first menu (its own services, then its sub-menu's), a separator, the
    // second menu, then the fixed buttons.
    std::vector<std::string> buttons;
    for (auto* a : main->serviceButtons()) buttons.push_back(a->text().toStdString());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Menu service 0", "Menu service 1",
                                                 "Menu service 3", "Menu service 2"}));
    const auto all = toolbarTexts();
    ASSERT_GE(all.size(), 5u);
    // The three buttons of the first menu take places 0 to 2, which puts the separator at 3 and
    // the second menu's button at 4.
    EXPECT_EQ(all[3], "|");
    EXPECT_EQ(all[4], "Menu service 2");
    // The group follows the menu in the menu bar and not the direct owner: service 3 belongs to
    // menu 3 but counts as group 1.
    EXPECT_EQ(item(3)->GroupIndex, 1);
    EXPECT_EQ(item(2)->GroupIndex, 2);
    EXPECT_EQ(main->serviceButtons()[0]->toolTip().toStdString(), "Service number 0 (Alt+0)");
    // The digit is the place of the button, not the number of the service: service 2 is the fourth
    // button and so gets Alt+3.
    EXPECT_EQ(main->serviceButtons()[3]->toolTip().toStdString(), "Service number 2 (Alt+3)");

    EXPECT_EQ(main->statusText(1).toStdString(), "Сервер: 'demo-server'");
    // The database system the session runs on; the fake session has none.
    EXPECT_EQ(main->statusText(2).toStdString(), "СУБД: ''");
    EXPECT_EQ(main->statusText(3).toStdString(), "Схема БД: 'TESSARON5'");
    EXPECT_EQ(main->statusText(4).toStdString(), "Пользователь: 'Демо Пользователь'");
    EXPECT_EQ(main->statusText(5).toStdString(), "Доступ: 'Операторы'");

    // Without separators the groups touch.
    console.setCreateSeps(false);
    // The separators are decided while the toolbar is built, so the setting shows only after a new
    // build. Service 2 then moves from place 4 to place 3.
    main->RefreshConfig();
    EXPECT_EQ(toolbarTexts()[3], "Menu service 2");
}

TEST_F(MainWindowTest, AltDigitsClickTheFirstTenServiceButtons) {
    data.rows = {menu(1, 0, "Все")};
    // Eleven buttons for ten digits, so the last one has to go without a shortcut.
    for (int i = 0; i < 11; ++i) data.rows.push_back(service(10 + i, 1, i));
    open();
    ASSERT_TRUE(main->LoadConfig());
    ASSERT_EQ(main->serviceButtons().size(), 11u);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(main->serviceButtons()[std::size_t(i)]->toolTip().endsWith(
            QString("(Alt+%1)").arg(i)));
    EXPECT_FALSE(main->serviceButtons()[10]->toolTip().contains("Alt+"));

    QTest::keyClick(main.get(), Qt::Key_3, Qt::AltModifier);
    QTest::keyClick(main.get(), Qt::Key_9, Qt::AltModifier);
    // A window exists for exactly the two services whose digits were pressed, which also shows
    // that the digits count from 0.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(item(i)->window() != nullptr, i == 3 || i == 9) << i;
}

TEST_F(MainWindowTest, AltDigitWithoutAButtonDoesNothing) {
    data.rows = {menu(1, 0, "Все"), service(10, 1, 0), service(11, 1, 1)};
    open();
    ASSERT_TRUE(main->LoadConfig());
    // The result tells whether a button took the digit. With two buttons, 7 lies past the end and
    // 1 is the second button.
    EXPECT_FALSE(main->altDigit(7));
    EXPECT_TRUE(main->altDigit(1));
    EXPECT_NE(item(1)->window(), nullptr);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(MainWindowTest, RefreshClosesTheOpenServiceWindows) {
    data.rows = {menu(1, 0, "Все"), service(10, 1, 0), service(11, 1, 1)};
    open();
    ASSERT_TRUE(main->LoadConfig());
    main->serviceButtons()[0]->trigger();
    main->serviceButtons()[1]->trigger();
    // A QPointer becomes null when its widget is destroyed, so the checks after the refresh see a
    // real deletion and not just a hidden window.
    QPointer<QWidget> first = item(0)->window();
    QPointer<QWidget> second = item(1)->window();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->isVisible());

    main->RefreshConfig();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(data.commits, 1);
    ASSERT_EQ(main->serviceButtons().size(), 2u);
    EXPECT_EQ(item(0)->window(), nullptr);
    EXPECT_TRUE(prompts.boxes.empty());  // every window found its item when it went
}

TEST_F(MainWindowTest, ClosedWindowReopensFromTheLoadedModule) {
    data.rows = {menu(1, 0, "Все"), service(10, 1, 0)};
    open();
    ASSERT_TRUE(main->LoadConfig());
    auto* it = item(0);
    it->SrvAction();
    ASSERT_NE(it->window(), nullptr);
    it->window()->close();
    // Closing only posts the deletion. No event loop runs here, so the event has to be delivered
    // by hand before the window is really gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(it->window(), nullptr);  // the module reported it gone
    EXPECT_TRUE(it->loaded());
    it->SrvAction();
    EXPECT_NE(it->window(), nullptr);
    // Still 1 after the second opening: closing the window left the module loaded, and it was used
    // again.
    EXPECT_EQ(it->loadCount(), 1);
}

TEST_F(MainWindowTest, CallbackCommandsAndForwardedToolbarCommands) {
    data.rows = {menu(1, 0, "Все"), service(10, 1, 0), service(11, 1, 1), service(12, 1, 2)};
    open();
    ASSERT_TRUE(main->LoadConfig());
    for (int i = 0; i < 3; ++i) item(i)->SrvAction();
    auto* callback = main->manager().callback();
    ASSERT_NE(callback, nullptr);
    // Without a first identifier the second one names the service. An unknown service gives 3, a
    // known service with an unknown command gives 4, and 0 means that the command was carried out.
    EXPECT_EQ(callback->ExecServiceCmd(nullptr, "no-such-guid", 0), 3);
    EXPECT_EQ(callback->ExecServiceCmd(dozen(0).c_str(), dozen(1).c_str(), 9), 4);
    // The first identifier wins; command 2 closes every other window.
    EXPECT_EQ(callback->ExecServiceCmd(dozen(1).c_str(), dozen(0).c_str(), 2), 0);
    EXPECT_EQ(item(0)->window(), nullptr);
    EXPECT_NE(item(1)->window(), nullptr);
    EXPECT_EQ(item(2)->window(), nullptr);

    // The activated window becomes the current service and names itself in the caption.
    QEvent activate(QEvent::WindowActivate);
    // Sent directly, so the result does not depend on a window system giving the window the focus.
    QApplication::sendEvent(item(1)->window(), &activate);
    EXPECT_EQ(main->manager().CurrentService(), item(1));
    EXPECT_EQ(main->windowTitle().toStdString(), main->baseCaption() + " - Menu service 1");
    main->acFind()->trigger();
    main->acFilter()->trigger();
    // The window of the fixture collects the commands it receives in this property, so the text
    // proves their order and that each arrived once.
    EXPECT_EQ(item(1)->window()->property("commands").toString(), "find;filter;");
}

TEST_F(MainWindowTest, AWindowWithoutTheServiceInterfaceIsNotKept) {
    // Service 11 of the fixture module is the one whose window lacks the interface that the
    // launcher asks for.
    data.rows = {menu(1, 0, "Все"), service(10, 1, 11)};
    open();
    ASSERT_TRUE(main->LoadConfig());
    auto* it = item(11);
    it->SrvAction();
    ASSERT_EQ(prompts.boxes.size(), 1u) << prompts.boxes.front().text;
    EXPECT_EQ(prompts.boxes.back().text, "Окно сервиса не поддерживает интерфейс \"ITessaron\"");
    EXPECT_EQ(prompts.boxes.back().caption, "Ошибка");
    EXPECT_EQ(it->window(), nullptr);
    EXPECT_FALSE(it->loaded());  // unloaded after its window went
}

TEST_F(MainWindowTest, ServiceThatCannotBeLoadedIsListedOnceWithItsReason) {
    // Two services in different menus fail: one names a module that does not exist, the other a
    // path that leads out of the module folder. Service 0 stands beside them and must still get
    // its button.
    data.rows = {menu(1, 0, "Все"), service(10, 1, 0), service(11, 1, 1, true, "Missing.so"),
                 menu(2, 0, "Другое"), service(12, 2, 2, true, "../Dozen.so")};
    open();
    ASSERT_TRUE(main->LoadConfig());
    // One list for the whole build, not one for each menu or each failure.
    EXPECT_EQ(notLoadedShown, 1);
    ASSERT_EQ(notLoaded.size(), 2u);
    EXPECT_EQ(notLoaded[0].caption, "Menu service 1");
    EXPECT_EQ(notLoaded[0].dll, "Missing.so");
    EXPECT_NE(notLoaded[0].reason.find("Missing.so"), std::string::npos) << notLoaded[0].reason;
    EXPECT_EQ(notLoaded[1].dll, "../Dozen.so");  // only bare file names in the module folder
    EXPECT_EQ(main->serviceButtons().size(), 1u);
}

TEST_F(MainWindowTest, TheSameServiceTwiceIsRefusedOnce) {
    // Both rows name service 0, under different menus. The first row keeps it, the second is
    // refused with one box, and the menu "B" stays empty.
    data.rows = {menu(1, 0, "A"), menu(2, 0, "B"), service(10, 1, 0), service(11, 2, 0)};
    open();
    ASSERT_TRUE(main->LoadConfig());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, "Ошибка");
    EXPECT_EQ(main->serviceButtons().size(), 1u);
    EXPECT_TRUE(main->menuModel().menus()[1]->services.empty());
}

TEST_F(MainWindowTest, ServiceOutsideAnyMenuEndsTheApplication) {
    // Only menus may have owner 0. A service there belongs to no menu, which makes LoadConfig()
    // fail and ends the application instead of skipping the row.
    data.rows = {service(10, 0, 0)};
    open();
    EXPECT_FALSE(main->LoadConfig());
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("not included in group"), std::string::npos);
}

TEST_F(MainWindowTest, AdministrationAndReconnectionFollowTheUser) {
    data.rows = {menu(1, 0, "Все")};
    data.sysdba = false;
    open();
    // Set before the build, as is the new value further down; the visibility of the actions is
    // checked only after LoadConfig() or RefreshConfig().
    main->setDisableReconnect(true);
    ASSERT_TRUE(main->LoadConfig());
    EXPECT_FALSE(main->acShemaCfg()->isVisible());
    EXPECT_FALSE(main->acHomeTuning()->isVisible());
    EXPECT_FALSE(main->acChgUser()->isVisible());

    data.sysdba = true;
    main->setDisableReconnect(false);
    main->RefreshConfig();
    EXPECT_TRUE(main->acShemaCfg()->isVisible());
    EXPECT_TRUE(main->acChgUser()->isVisible());
}

TEST_F(MainWindowTest, LanguageMenuKeepsTheChoiceForTheNextStart) {
    data.rows = {menu(1, 0, "Все")};
    data.langs = {{25, 1, "Русский", true, true}, {9, 1, "English", false, false}, {0, 0, "Нет", false, false}};
    open();
    ASSERT_TRUE(main->LoadConfig());
    main->show();  // no languages data module: no language menu
    EXPECT_FALSE(main->miLang()->menuAction()->isVisible());
    main->hide();

    ASSERT_TRUE(textbank::CreateComLanguages(std::make_unique<textbank::MemoryUserLanguageStore>(25, 25)));
    // The window was first shown while there was no languages object, so the menu has to be built
    // once more now that there is one.
    main->BuildLanguageMenu();
    EXPECT_TRUE(main->miLang()->menuAction()->isVisible());
    const auto entries = main->miLang()->actions();
    ASSERT_EQ(entries.size(), 3);
    // An entry carries both numbers of its row in one value: 9 * 256 + 1 = 2305.
    EXPECT_EQ(entries[1]->data().toInt(), 9 * 256 + 1);

    main->chooseLanguage(entries[2]);  // id 0: nothing
    EXPECT_EQ(main->pendingLanguage().aplId, 0);
    main->chooseLanguage(entries[1]);
    // A language other than the one in use is announced with a box, whose caption names it.
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, "Параметр \"English\"");
    EXPECT_EQ(main->pendingLanguage().aplId, 9);
    main->chooseLanguage(entries[0]);  // the language in use: no box, chosen again
    EXPECT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(main->pendingLanguage().aplId, 25);
    // Chosen once more, because the step before went back to 25. This leaves 9 pending when the
    // window closes, and both stored languages must read 9 afterwards.
    main->chooseLanguage(entries[1]);
    main->close();
    EXPECT_EQ(textbank::GetComLanguages()->GET_USER_APL_LANG_ID(), 9);
    EXPECT_EQ(textbank::GetComLanguages()->GET_USER_REP_LANG_ID(), 9);
    // The languages object is global, so it is released here. The beginning of this test depends
    // on there being none, and other tests should not find it either.
    textbank::FreeComLanguages();
}

TEST_F(MainWindowTest, FormTopKeepsTheWindowAtTheTopEdgeWhileItIsSet) {
    data.rows = {menu(1, 0, "Все")};
    console.setFormTop(true);
    open();
    ASSERT_TRUE(main->LoadConfig());
    main->show();
    // Showing and moving take effect through events, so these have to be processed before the
    // geometry is read.
    QCoreApplication::processEvents();
    const int height = main->height();
    const QRect free = main->screen()->availableGeometry();
    // Position and width are compared with the frame, since the title bar and borders count when a
    // window is docked. The height is that of the window itself.
    EXPECT_EQ(main->frameGeometry().topLeft(), free.topLeft());
    EXPECT_EQ(main->frameGeometry().width(), free.width());
    EXPECT_EQ(main->height(), height) << "docking keeps the height";

    main->move(free.left() + 50, free.top() + 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->frameGeometry().topLeft(), free.topLeft()) << "moved back to the edge";

    // Both switches are offered from the window and stored at once.
    std::unique_ptr<QMenu> popup(main->createPopupMenu());
    ASSERT_GE(popup->actions().size(), 2);
    EXPECT_EQ(popup->actions()[0], main->acHideMinimized());
    EXPECT_EQ(popup->actions()[1], main->acFormTop());
    EXPECT_TRUE(main->acFormTop()->isChecked());
    EXPECT_EQ(main->acHideMinimized()->isChecked(), console.hideMinimized());
    main->acFormTop()->trigger();
    EXPECT_FALSE(console.formTop());
    // The same move as before; with the switch off the window has to stay where it is put.
    main->move(free.left() + 50, free.top() + 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->frameGeometry().topLeft(), QPoint(free.left() + 50, free.top() + 200));
    // The test does not set this switch beforehand, so the click is checked as a change from
    // whatever it was.
    const bool hide = console.hideMinimized();
    main->acHideMinimized()->trigger();
    EXPECT_EQ(console.hideMinimized(), !hide);
    main->close();
}

TEST_F(MainWindowTest, AboutSpeaksTheUsersLanguage) {
    // LoadConfig() is not called, as the about box needs no menus.
    open();
    const struct {
        int language;
        std::string starts;
    } cases[] = {{25,
                  "Tessaron: бэк-офис сети процессинга топливных карт\nПрограмма запуска "
                  "Hostshell, версия "},
                 {9,
                  "Tessaron: the back office of a fuel-card processing network\nThe launcher "
                  "Hostshell, version "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        textbank::SetStartupLanguage(c.language);
        prompts.boxes.clear();
        main->acAbout()->trigger();
        ASSERT_EQ(prompts.boxes.size(), 1u);
        // With position 0, rfind can only match at the very start, so this is a test for a prefix.
        // The version is checked separately because it differs from build to build.
        EXPECT_EQ(prompts.boxes[0].text.rfind(c.starts, 0), 0u) << prompts.boxes[0].text;
        EXPECT_NE(prompts.boxes[0].text.find(TESS_PROJECT_VERSION), std::string::npos);
    }
    // The startup language is global, and the other tests compare Russian texts.
    textbank::SetStartupLanguage(25);
}

// Pictures of the login, the main window and a service window for the documentation:
std::string counter(const char* name) {
    // The test plug-ins count their calls in environment variables, which works because they run
    // inside this process. A variable that was never set reads as "0".
    const char* value = std::getenv(name);
    return value ? value : "0";
}

// Plug-ins start with every build of the menus and stop before the next one; the folder's
// second file is no plug-in and only takes its place in the numbering.
TEST_F(MainWindowTest, PluginsStartWithTheMenusAndStopBeforeTheyAreBuiltAgain) {
    test::TempFolder modules{"plugins"};
    open(modules.path());
    ASSERT_TRUE(main->LoadConfig());
    EXPECT_FALSE(main->miPlugins()->menuAction()->isVisible()) << "no plug-in folder";

    // Written only after the first build, which had to find no plug-in folder; the refresh further
    // down picks up all three files.
    modules.write("Plugins/Broken.plg", "not a library");
    for (const char* file : {"Admin.plg", "Counter.plg"})
        std::filesystem::copy_file(std::filesystem::path(TESS_TEST_PLUGINS) / file,
                                   modules / ("Plugins/" + std::string(file)));
    // The counters belong to the process, so values left from before would spoil the exact numbers
    // compared later.
    for (const char* name :
         {"TESS_PLUGIN_COUNTER_STARTS", "TESS_PLUGIN_COUNTER_STOPS", "TESS_PLUGIN_COUNTER_CONFIGS",
          "TESS_PLUGIN_ADMIN_STARTS", "TESS_PLUGIN_ADMIN_STOPS"})
        unsetenv(name);
    data.sysdba = false;
    main->RefreshConfig();

    ASSERT_NE(main->plugins(), nullptr);
    ASSERT_EQ(main->plugins()->Count(), 3);
    // Items() counts from 0, so this is Broken.plg, which stays in the list without being valid.
    EXPECT_FALSE(main->plugins()->Items(1).valid());
    EXPECT_TRUE(main->miPlugins()->menuAction()->isVisible());
    const auto entries = main->miPlugins()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), "Админ");
    // The value is -2000000000 less the place in the folder, counted from 1. Admin.plg is first;
    // Counter.plg is third, because Broken.plg keeps the second place although it has no entry.
    EXPECT_EQ(entries[0]->data().toInt(), -2000000001);
    EXPECT_FALSE(entries[0]->isVisible()) << "for administrators only";
    EXPECT_EQ(entries[1]->text(), "Счётчик");
    EXPECT_EQ(entries[1]->data().toInt(), -2000000003);
    EXPECT_TRUE(entries[1]->isVisible());
    EXPECT_EQ(counter("TESS_PLUGIN_COUNTER_STARTS"), "1");
    // The plug-in for administrators is started for this user as well; only its menu entry is
    // hidden.
    EXPECT_EQ(counter("TESS_PLUGIN_ADMIN_STARTS"), "1");

    entries[1]->trigger();
    entries[0]->trigger();  // no configuration entry: nothing happens
    EXPECT_EQ(counter("TESS_PLUGIN_COUNTER_CONFIGS"), "1");

    main->RefreshConfig();
    // The refresh stops each running plug-in once and then starts it again, hence one stop against
    // two starts.
    EXPECT_EQ(counter("TESS_PLUGIN_COUNTER_STOPS"), "1");
    EXPECT_EQ(counter("TESS_PLUGIN_ADMIN_STOPS"), "1");
    EXPECT_EQ(counter("TESS_PLUGIN_COUNTER_STARTS"), "2");
    // Still two: the old entries were replaced, not added to.
    EXPECT_EQ(main->miPlugins()->actions().size(), 2);

    // Destroying the window stops the plug-ins a last time, with no start after it.
    main.reset();
    EXPECT_EQ(counter("TESS_PLUGIN_COUNTER_STOPS"), "2");
    EXPECT_EQ(counter("TESS_PLUGIN_ADMIN_STOPS"), "2");
}

// The pictures of the documentation, on a seeded database: its services show their rows.
// TESS_SCREENSHOTS=<folder> ctest -R Screenshots
class MainWindowScreenshots : public schematest::StandInTest {
protected:
    test::TempFolder folder{"mainwindow"};
    test::ScriptedPrompts prompts;
    settings::ConsoleConfig console{folder.path(), folder.path()};
    FakeData data;
    std::unique_ptr<TfmMain> main;
};

TEST_F(MainWindowScreenshots, LoginMainWindowAndAService) {
    const char* dir = std::getenv("TESS_SCREENSHOTS");
    if (!dir) GTEST_SKIP() << "TESS_SCREENSHOTS is not set";
    const std::filesystem::path out(dir);
    // Takes the place of the session without a server, so the services have rows to show. It is
    // set before the window is created.
    data.connected = &session_;
    auto save = [&](QWidget* w, const char* name) {
        // grab() paints the widget itself, so other windows on the screen do not get into the
        // picture. The folder has to exist, because save() does not create it.
        w->grab().save(QString::fromStdString((out / name).string()));
    };

    ConnectPromptRequest login{"Соединение по схеме \"TESSARON5\"", "Соединить", "Отменить",
                               "Пароль", "Сервер", "Имя", LoginValues{"demo", "ADMIN", "", 0}, 1};
    // The dialog blocks the test until it is closed, so the timer has to be set first. It fires
    // inside the dialog's own event loop after 200 ms, takes the picture and closes the dialog,
    // which lets the test go on.
    QTimer::singleShot(200, [&] {
        if (auto* dialog = QApplication::activeModalWidget()) {
            save(dialog, "login.png");
            dialog->close();
        }
    });
    showConnectDialog(login);

    MenuRow cards;
    cards.idCfg = 10;
    cards.owner = 1;
    cards.guid = "6B1E2F3A-4C5D-4E6F-8A9B-0C1D2E3F4A5B";
    cards.dllName = "Demo.so";
    cards.srvName = "Демонстрация: карты";
    cards.createBtn = true;
    cards.itemMode = "1111";
    MenuRow clients = cards;
    clients.idCfg = 11;
    clients.guid = "{0F3C9A1D-2B4E-4C6A-9D8E-7F1A2B3C4D5E}";
    clients.srvName = "Демонстрация: клиенты";
    clients.itemMode = "1";
    data.rows = {menu(1, 0, "Демонстрация"), cards, clients};
    main = std::make_unique<TfmMain>(
        TfmMain::Environment{data, console, prompts, TESS_BIN_DIR, Translation{}});
    main->setActiveSchema(schematest::kSchema);
    ASSERT_TRUE(main->LoadConfig());
    main->setMaximumHeight(QWIDGETSIZE_MAX);
    main->resize(900, main->height());
    main->show();
    save(main.get(), "main-window.png");
    auto* item = main->manager().FindService(cards.guid);
    ASSERT_NE(item, nullptr);
    item->SrvAction();
    ASSERT_NE(item->window(), nullptr);
    // Sized before the picture is taken, so that it has the same dimensions on each run.
    item->window()->resize(820, 430);
    save(item->window(), "service-window.png");
}

}  // namespace
}  // namespace hostshell
