// The menu configuration window on a fresh stand-in database with the demo menus.
#include "hostshell/AdminContext.h"
#include "hostshell/TMenuConfig.h"

#include "demodb/BuiltModules.h"

#include "ScriptedPrompts.h"
#include "StandInFixture.h"
#include "TempFolder.h"

#include "schema/seed/DemoMenus.h"

#include "db/Package.h"
#include "textbank/LauncherTexts.h"
#include "widgets/MaximisedBelowMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

namespace hostshell {
namespace {

// Fixture shared by the tests below: a seeded database, scripted answers in place of message boxes
// and a live window standing on the administrators' group. Edits go through the window's own
// actions, and results are read back from its widgets, through session_ or through a second login.
class MenuConfigTest : public schematest::StandInTest {
protected:
    // The base set-up reports trouble with a fatal failure, which leaves only the function it
    // happened in, so it is asked about here before the session is used.
    void SetUp() override {
        StandInTest::SetUp();
        if (HasFatalFailure()) return;
        schema::registerDemoMenus(session_, demodb::builtModules(TESS_BIN_DIR), TESS_BIN_DIR);
        // A service registered with two rights and on no menu yet, for the selection to offer.
        db::Package menu(&session_, nullptr, "opMENUPACK", session_.schema() + ".MENUPACK");
        const std::string guid = "{5A1C0C54-0000-4000-8000-0000000000F1}";
        // The same guid goes into this call and the two below, which ties the rights numbered 1
        // and 2 to this service.
        menu.execProc("INS_SRVITEM", {std::int64_t(0), std::int64_t(1), guid, "Demo.so",
                                      "Запасной сервис", std::int64_t(0)});
        menu.execProc("INS_SRVITEM_MODE", {guid, std::int64_t(1), "Просмотр", std::int64_t(0)});
        menu.execProc("INS_SRVITEM_MODE", {guid, std::int64_t(2), "Печать", std::int64_t(0)});
        // Another connection sees committed rows only, and menuAsNextLoginSeesIt opens one.
        session_.commit();
        window = std::make_unique<TMenuConfig>(context);
        window->show();
        // Keyboard focus takes effect in the active window, and the tests send key presses to its
        // lists.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(window->selectAccess("Администраторы"));
    }
    // The window works on the session through the context, so it goes before the base class tears
    // its part down.
    void TearDown() override {
        window.reset();
        StandInTest::TearDown();
    }

    // A missing caption is recorded as a failure but does not stop the test, and null comes back.
    // Where absence is the expected result, call findNode directly.
    QTreeWidgetItem* node(const char* caption) {
        QTreeWidgetItem* found = window->findNode(QString::fromUtf8(caption));
        EXPECT_NE(found, nullptr) << caption;
        return found;
    }
    void select(const char* caption) { window->menuTree()->setCurrentItem(node(caption)); }
    // Triggering a disabled QAction does nothing and says nothing, so the state is asserted first.
    // The assertion leaves this helper only; the calling test runs on.
    void trigger(const char* action) {
        ASSERT_TRUE(window->action(action)->isEnabled()) << action;
        window->action(action)->trigger();
    }
    std::int64_t count(const std::string& sql, const db::Binds& binds = {}) {
        return session_.scalar(sql, binds).toInt64();
    }
    // The menu rows of the administrators as the next login reads them: "owner name|name|mode".
    std::vector<std::string> menuAsNextLoginSeesIt() {
        // A session of its own, so an edit the window has not committed is missing from the
        // result.
        db::Session login;
        login.connect(as("ADMIN", schematest::kAdminPassword));
        // The left joins keep rows without an owner or a service: a top-level menu gets "-" as its
        // owner, and an item without a menu name shows its service's name. Sorting by ID_CFG gives
        // a stable order to compare whole lists by.
        const db::RowSet rows = login.fetch(
            "SELECT COALESCE(O.MENUNAME, '-'), COALESCE(M.MENUNAME, S.SRVNAME), "
            "COALESCE(M.ITEMMODE, '') "
            "FROM " +
            std::string(schematest::kSchema) +
            ".V_MENUCFG M "
            "LEFT JOIN " +
            schematest::kSchema +
            ".V_MENUCFG O ON O.ID_CFG = M.OWNER "
            "LEFT JOIN " +
            schematest::kSchema +
            ".V_SRVITEMS S ON S.ITEMID = M.ITEMID "
            "WHERE M.ACCESSID = 1 ORDER BY M.ID_CFG");
        std::vector<std::string> out;
        for (std::size_t i = 0; i < rows.size(); ++i)
            out.push_back(rows.row(i)[0].toString() + "|" + rows.row(i)[1].toString() + "|" +
                          rows.row(i)[2].toString());
        return out;
    }
    // The result follows the order of this list, not that of the window, so expected lists must be
    // written in the same order.
    std::vector<std::string> enabledNodeActions() {
        std::vector<std::string> out;
        for (const char* name : {"acInsMenu", "acRenameMenu", "acDelMenu", "acAddService",
                                 "acDelService", "acChgRights"})
            if (window->action(name)->isEnabled()) out.push_back(name);
        return out;
    }

    test::TempFolder folder{"menuconfig"};
    test::ScriptedPrompts prompts;
    textbank::LauncherTexts launcherTexts;
    // Built from the members above it, which therefore have to be declared first. The window comes
    // last and so is destroyed first.
    AdminContext context{session_, schematest::kSchema, prompts, launcherTexts, {}, folder.path()};
    std::unique_ptr<TMenuConfig> window;
};

TEST_F(MenuConfigTest, EachMenuEditIsOneOperationSeenByTheNextLogin) {
    const auto before = menuAsNextLoginSeesIt();
    ASSERT_FALSE(window->changed());

    // The node rules: the root may only get a menu; a group all but the rights; an item may go
    // or get its rights changed.
    select("Конфигурация меню");
    EXPECT_EQ(enabledNodeActions(), (std::vector<std::string>{"acInsMenu"}));
    select("Демонстрация");
    EXPECT_EQ(enabledNodeActions(),
              (std::vector<std::string>{"acInsMenu", "acRenameMenu", "acDelMenu", "acAddService"}));
    select("Демонстрация: карты");
    EXPECT_EQ(enabledNodeActions(), (std::vector<std::string>{"acDelService", "acChgRights"}));
    EXPECT_EQ(window->fileLabel()->text(), "Demo.so");
    EXPECT_GT(window->rightsList()->topLevelItemCount(), 0);

    // A menu under the root, a sub-menu in it.
    select("Конфигурация меню");
    // The answers are used up in order, one for each acInsMenu: the first names the top menu, the
    // second the sub-menu.
    prompts.inputs = {std::string("Сеть"), std::string("Станции")};
    trigger("acInsMenu");
    // A new menu goes under the current node, so the parent is selected before the second
    // insertion.
    select("Сеть");
    trigger("acInsMenu");
    EXPECT_TRUE(window->changed());
    EXPECT_EQ(node("Станции")->parent(), node("Сеть"));

    // A service item in the sub-menu: every right granted through the synchronised choice.
    select("Станции");
    // The hook takes the place of the dialog's modal run: it drives the dialog with real clicks
    // and keys, and returns whether Apply accepted it.
    window->runSelection = [](TSelSrv& dialog) {
        dialog.show();
        EXPECT_GT(dialog.offeredCount(), 0);
        // Switched on before the service is ticked, so that the one tick below brings the
        // service's rights with it.
        QTest::mouseClick(dialog.syncRights(), Qt::LeftButton);
        dialog.serviceList()->setFocus();
        dialog.serviceList()->setCurrentItem(dialog.serviceList()->topLevelItem(0));
        QTest::keyClick(dialog.serviceList(), Qt::Key_Space);
        QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
        return dialog.result() == QDialog::Accepted;
    };
    trigger("acAddService");
    ASSERT_EQ(node("Станции")->childCount(), 1);
    const QString added = node("Станции")->child(0)->text(0);
    const std::string mode = session_
                                 .scalar(
                                     "SELECT ITEMMODE FROM MENU_ITEM WHERE ISGROUP = 0 AND OWNER = "
                                     "(SELECT ID_CFG FROM MENU_ITEM WHERE MENUNAME = 'Станции')")
                                 .toString();
    // Fatal because the edited value is built with substr(2), which throws on a string shorter
    // than two characters.
    ASSERT_GE(mode.size(), 2u);
    EXPECT_EQ(mode, std::string(mode.size(), '1'));

    // Its first right withdrawn in the rights editor.
    window->menuTree()->setCurrentItem(node("Станции")->child(0));
    window->runRightsEditor = [](TRightsEdit& editor) {
        editor.show();
        editor.rightsList()->setFocus();
        editor.rightsList()->setCurrentItem(editor.rightsList()->topLevelItem(0));
        QTest::keyClick(editor.rightsList(), Qt::Key_Space);
        QTest::mouseClick(editor.applyButton(), Qt::LeftButton);
        return editor.result() == QDialog::Accepted;
    };
    trigger("acChgRights");
    // The editor's first row stands for the second character of the mode, and the first character
    // stays 1: "11" becomes "10", and "1111" becomes "1011".
    const std::string edited = "10" + mode.substr(2);

    // Drag and drop: the sub-menu becomes a top-level menu; a service item never goes to the
    // root, a menu never into its own sub-menu.
    EXPECT_FALSE(window->CanMoveNode(node("Сеть"), node("Станции")));
    EXPECT_FALSE(window->CanMoveNode(node("Станции")->child(0), node("Конфигурация меню")));
    window->DropNode(node("Станции"), node("Конфигурация меню"));
    EXPECT_EQ(node("Станции")->parent(), node("Конфигурация меню"));

    // The move changes the owner of "Станции" but not its place in ID_CFG order, so the three new
    // rows follow the old ones in the order they were created.
    std::vector<std::string> expected = before;
    expected.push_back("-|Сеть|");
    expected.push_back("-|Станции|");
    expected.push_back("Станции|" + added.toStdString() + "|" + edited);
    EXPECT_EQ(menuAsNextLoginSeesIt(), expected);

    // Deleting a menu takes everything below it, or nothing when a part of it cannot go.
    window->DropNode(node("Станции"), node("Сеть"));
    EXPECT_EQ(node("Станции")->parent(), node("Сеть"));
    prompts.inputs = {std::string("Стоп")};
    select("Сеть");
    trigger("acInsMenu");
    // The server refuses to delete the menu "Стоп" (a trigger of the embedded server: this case
    // runs there only).
    session_.execute(
        "CREATE TEMP TRIGGER STOP_DELETE BEFORE DELETE ON MENU_ITEM WHEN OLD.MENUNAME = 'Стоп' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    session_.commit();
    // Taken with "Стоп" in place. After the refused deletion the list must match it row for row,
    // so a partly deleted branch would show.
    const auto full = menuAsNextLoginSeesIt();
    prompts.yesNoAnswers = {true};
    select("Сеть");
    trigger("acDelMenu");
    EXPECT_EQ(prompts.questions.back().text, "Удалить меню \"Сеть\"?");
    EXPECT_EQ(prompts.boxes.back().icon, core::MessageIcon::Error);
    EXPECT_EQ(menuAsNextLoginSeesIt(), full);
    // Renamed, the part goes with the rest.
    prompts.inputs = {std::string("Пусто")};
    // The trigger is still there but goes by the name, so after the renaming it no longer matches
    // the row.
    select("Стоп");
    trigger("acRenameMenu");
    prompts.yesNoAnswers = {true};
    select("Сеть");
    trigger("acDelMenu");
    EXPECT_EQ(menuAsNextLoginSeesIt(), before);
    EXPECT_EQ(window->findNode("Сеть"), nullptr);
}

TEST_F(MenuConfigTest, AccessGroupsAreAddedCopiedAndRefusedWithTheDatabaseReason) {
    // The starting count; the two groups added below, "Кассиры" and "Старшие", must be the whole
    // difference.
    const std::int64_t groups = count("SELECT COUNT(*) FROM ACCESS_GROUP");
    prompts.inputs = {std::string("Кассиры")};
    window->action("acInsAccess")->trigger();
    EXPECT_EQ(window->accessGrid()->currentItem()->text(0), "Кассиры");
    EXPECT_EQ(window->menuTree()->topLevelItem(0)->childCount(), 0);
    // Adding a group leaves the changed flag down, unlike the insertion of a menu in the test
    // above.
    EXPECT_FALSE(window->changed());

    // A copy of the administrators' group carries its menu tree.
    ASSERT_TRUE(window->selectAccess("Администраторы"));
    const int menus = window->menuTree()->topLevelItem(0)->childCount();
    // The empty name is turned down with a message and ends that attempt, so the action is
    // triggered a second time for the real name.
    prompts.inputs = {std::string(""), std::string("Старшие")};
    window->action("acCreateLike")->trigger();
    EXPECT_EQ(prompts.lastText(), "Не заполнено поле \"Название\"");
    window->action("acCreateLike")->trigger();
    EXPECT_EQ(window->accessGrid()->currentItem()->text(0), "Старшие");
    EXPECT_EQ(window->menuTree()->topLevelItem(0)->childCount(), menus);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ACCESS_GROUP"), groups + 2);

    // A group with users stays, and the box says what the database said.
    ASSERT_TRUE(window->selectAccess("Администраторы"));
    // Emptied so that the count below covers the boxes of this deletion alone.
    prompts.boxes.clear();
    prompts.yesNoAnswers = {true};
    window->action("acDelAccess")->trigger();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    // The fixed sentence alone is not enough: the text must differ from it and contain the
    // database's own reason.
    EXPECT_NE(prompts.boxes[0].text, "Нельзя удалить, пока закреплены пользователи");
    EXPECT_NE(prompts.boxes[0].text.find("Users are attached"), std::string::npos)
        << prompts.boxes[0].text;
    EXPECT_EQ(count("SELECT COUNT(*) FROM ACCESS_GROUP WHERE NAME = 'Администраторы'"), 1);
    // One without users goes.
    ASSERT_TRUE(window->selectAccess("Кассиры"));
    prompts.yesNoAnswers = {true};
    window->action("acDelAccess")->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ACCESS_GROUP WHERE NAME = 'Кассиры'"), 0);
}

TEST_F(MenuConfigTest, ServicesPageTogglesButtonsRegistersAndDeletesRegistrations) {
    window->pages()->setCurrentIndex(1);
    QTreeWidget* grid = window->servicesGrid();
    ASSERT_GT(grid->topLevelItemCount(), 0);
    EXPECT_FALSE(window->action("acInsMenu")->isEnabled());
    grid->setFocus();
    grid->setCurrentItem(grid->topLevelItem(0));
    // Column 2 carries the check box that the space key toggles.
    const Qt::CheckState first = grid->topLevelItem(0)->checkState(2);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_NE(grid->currentItem()->checkState(2), first);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(grid->currentItem()->checkState(2), first);
    // The flag records that edits took place, not a difference: two toggles restored the box and
    // it is still up.
    EXPECT_TRUE(window->changed());
    window->action("acDeSellAll")->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SRV_ITEM WHERE CREATEBTN = 1"), 0);
    // Inverting after everything was cleared must set every button, so no row with 0 may be left.
    window->action("acInvSellAll")->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SRV_ITEM WHERE CREATEBTN = 0"), 0);

    // Registration from the page.
    std::filesystem::copy_file(std::filesystem::path(TESS_REGISTRATION_MODULES) / "Fine.so",
                               folder / "Fine.so");
    const int rows = grid->topLevelItemCount();
    window->runLoader = [](TLoader& loader) {
        loader.show();
        QTest::mouseClick(loader.applyButton(), Qt::LeftButton);
        return loader.result() == QDialog::Accepted;
    };
    window->action("acAddSrv")->trigger();
    // One module file brings two registrations, hence two new rows.
    EXPECT_EQ(grid->topLevelItemCount(), rows + 2);

    // A registration in no menu asks once; one in menus asks twice and leaves them first.
    const auto rowOf = [&](const QString& name) {
        for (int i = 0; i < grid->topLevelItemCount(); ++i)
            if (grid->topLevelItem(i)->text(0) == name) return grid->topLevelItem(i);
        // The cast gives both return statements the same type, which the lambda's deduced return
        // type requires. Null means no such row, and the checks after a deletion rely on it.
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    grid->setCurrentItem(rowOf("Сервис Б"));
    prompts.questions.clear();
    prompts.yesNoAnswers = {true};
    window->action("acDelSrv")->trigger();
    EXPECT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(rowOf("Сервис Б"), nullptr);

    grid->setCurrentItem(rowOf("Демонстрация: карты"));
    prompts.questions.clear();
    prompts.yesNoAnswers = {true, true};
    window->action("acDelSrv")->trigger();
    // Fatal because the second question is read by index next. That question repeats the first as
    // point 1 and adds its own as point 2.
    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_TRUE(prompts.questions[1].text.starts_with(
        "1)  Удалить сервис \"Демонстрация: карты\"?\r\n2)  "));
    EXPECT_EQ(rowOf("Демонстрация: карты"), nullptr);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SRV_ITEM WHERE SRVNAME = 'Демонстрация: карты'"), 0);
}

// Sends one wheel event to the viewport, where an item view receives its mouse input. A delta of
// 120 is one notch, negative towards the user. sendEvent returns after delivery, so the current
// row can be checked at once.
void turnWheel(QAbstractItemView* view, int delta) {
    const QPointF at(5, 5);
    QWheelEvent event(at, view->viewport()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &event);
}

// The wheel moves the current row of both lists (towards the user: the next row).
TEST_F(MenuConfigTest, TheWheelMovesTheCurrentRowOfBothLists) {
    // The services page is not opened first; the event is sent straight to the list's viewport.
    for (QTreeWidget* list : {window->accessGrid(), window->servicesGrid()}) {
        SCOPED_TRACE(list == window->accessGrid() ? "access groups" : "services");
        ASSERT_GE(list->topLevelItemCount(), 2);
        list->setCurrentItem(list->topLevelItem(0));
        turnWheel(list, -120);
        EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
        turnWheel(list, 120);
        EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
        turnWheel(list, 120);  // the first row stays
        EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    }
}

TEST_F(MenuConfigTest, MaximisedTheWindowKeepsBelowTheMainWindow) {
    QMainWindow launcher;
    launcher.setGeometry(0, 0, 640, 120);
    launcher.show();
    widgets::setApplicationMainWindow(&launcher);
    const QRect work = window->screen()->availableGeometry();
    window->showMaximized();
    // QRect::bottom() is the last row inside the rectangle, hence the +1 here and in the height
    // below. With a launcher frame covering rows 0 to 119 and a work area ending at row 799, top
    // is 120 and the height 799 + 1 - 120 = 680.
    const int top = launcher.frameGeometry().bottom() + 1;
    // Maximising may take effect some time after the call, so the geometry is polled for up to two
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return window->frameGeometry() ==
                   QRect(work.left(), top, work.width(), work.bottom() + 1 - top);
        },
        2000))
        << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
        << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    // The launcher is a local object, so the registered pointer is cleared before it goes out of
    // scope.
    widgets::setApplicationMainWindow(nullptr);
}

}  // namespace
}  // namespace hostshell
