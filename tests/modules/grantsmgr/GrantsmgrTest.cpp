#include "ModuleHarness.h"

#include "framework/QueryDataSet.h"
#include "framework/TDlgBaseForm.h"
#include "framework/TMainBaseForm.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "db/Package.h"
#include "framework/LibraryBinding.h"
#include "ini/LocalFolders.h"
#include "settings/FormSettings.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <functional>

namespace {

// The module's windows are reached as a person reaches them: by what they show and by the
// names of their parts.
using TfmAccessRightsMain = framework::TMainBaseForm;
using Dialog = framework::TDlgBaseForm;

constexpr const char* kService = "Дополнительные права доступа";

QTableView* gridOf(QWidget* window, const char* name) {
    auto* grid = window->findChild<QTableView*>(name);
    EXPECT_NE(grid, nullptr) << name;
    return grid;
}
data::DataSet& dataSetOf(QTableView* grid) {
    return *static_cast<data::DataSetModel*>(grid->model())->dataSet();
}
QAction* actionOf(QWidget* window, const char* name) {
    return window->findChild<QAction*>(name);
}
QTabWidget* pagesOf(QWidget* window) {
    return window->findChild<QTabWidget*>("PageControl1");
}

class Grantsmgr : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        // The editors add links through the pickers of Pickerlib, and the list filters through
        // Dialogkit.
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
    }

    // Marks the rows of the picker's list whose column `field` shows one of `texts` (space on
    // each, as a person marks them), then confirms.
    void pickRows(Dialog& picker, const char* field, const QStringList& texts) {
        QTableView* grid = gridOf(&picker, "DBGrid1");
        data::DataSet& ds = dataSetOf(grid);
        const int column = ds.fieldByName(field).index();
        for (int row = 0; row < ds.recordCount(); ++row)
            if (texts.contains(QString::fromStdString(ds.displayTextAt(row, column)))) {
                select(grid, row);
                QTest::keyClick(grid, Qt::Key_Space);
            }
        QTest::mouseClick(picker.OkBtn(), Qt::LeftButton);
    }
    TfmAccessRightsMain* openRights(const std::string& mode = {}) {
        TfmAccessRightsMain* w = open("Grantsmgr.so", kService, mode);
        EXPECT_NE(w, nullptr);
        return w;
    }

    // What another session sees: only what was committed.
    std::int64_t committed(const std::string& sql) {
        db::Session other;
        other.connect(as("ADMIN", schematest::kAdminPassword));
        return other.scalar(sql).toInt64();
    }
    std::int64_t here(const std::string& sql) { return session_.scalar(sql).toInt64(); }

    // The row of the grid whose column shows `text`; -1 when none.
    int rowOf(QTableView* grid, const QString& column, const QString& text) {
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            if (gridText(grid, row, column) == text) return row;
        return -1;
    }
    void select(QTableView* grid, int row) {
        ASSERT_GE(row, 0);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, 0));
    }
    static QAbstractButton* tool(QWidget* window, const char* action) {
        auto* b = window->findChild<QAbstractButton*>(QString(action) + "Btn");
        EXPECT_NE(b, nullptr) << action;
        return b;
    }
    static void press(QWidget* window, const char* action) {
        QAbstractButton* b = tool(window, action);
        ASSERT_TRUE(b && b->isEnabled()) << action << " is disabled";
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Runs `drive` on the modal dialog `name` once it is shown (the next modal window the test's
    // code opens); a wrong window is closed and fails the test.
    void whenShown(const QString& name, std::function<void(Dialog&)> drive) {
        QTimer::singleShot(0, [name, drive] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* dialog = dynamic_cast<Dialog*>(modal);
            if (!dialog || dialog->objectName() != name) {
                ADD_FAILURE() << "the expected dialog is not shown";
                if (modal) modal->close();
                return;
            }
            drive(*dialog);
        });
    }

    // Opens the editor of the right in that row of the rights window and drives it.
    void editRight(TfmAccessRightsMain* rights, const QString& caption, const QString& editor,
                   std::function<void(Dialog&)> drive) {
        bool ran = false;
        whenShown(editor, [&](Dialog& d) {
            ran = true;
            EXPECT_EQ(d.windowTitle(), caption);
            drive(d);
        });
        QTableView* grid = gridOf(rights, "dbgAccRights");
        select(grid, rowOf(grid, "Право", caption));
        press(rights, "acEdit_Access");
        EXPECT_TRUE(ran);
    }

    // A click on the box of a check box or radio button (its label may end before the middle).
    static void clickBox(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    std::string lastMessage() {
        return messages().messages.empty() ? std::string() : messages().messages.back().text;
    }
};

// ---- the rights window -----------------------------------------------------------------------

TEST_F(Grantsmgr, ListsTheRightsWithTheirActivity) {
    TfmAccessRightsMain* rights = openRights();
    ASSERT_TRUE(rights);
    QTableView* grid = gridOf(rights, "dbgAccRights");
    EXPECT_EQ(rights->windowTitle(), "Дополнительные права доступа");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(gridText(grid, 0, "Право"), "Доступ персонала к клиентам");
    EXPECT_EQ(gridText(grid, 1, "Право"), "Доступ персонала к отчетам");
    EXPECT_EQ(gridText(grid, 1, "№"), "2");
    EXPECT_EQ(rights->OraQuery1()->fieldByName("RCHECK").value().toInt64(), 0);
    picture(rights, "grantsmgr-rights.png");
}

// Every command of the rights window and of its editors stands on a visible button at the
// size the window opens with: none hides behind the tool bar's overflow button.
TEST_F(Grantsmgr, EveryCommandHasAVisibleButton) {
    TfmAccessRightsMain* rights = openRights();
    ASSERT_TRUE(rights);
    QApplication::processEvents();
    auto* bar = rights->findChild<QToolBar*>("ToolBar1");
    ASSERT_TRUE(bar);
    for (QAction* a : bar->actions()) {
        SCOPED_TRACE(a->text().toStdString());
        QWidget* button = bar->widgetForAction(a);
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(bar->rect().contains(button->geometry())) << "inside the bar";
    }
    EXPECT_TRUE(tool(rights, "acEdit_Access")->isVisible());
    EXPECT_EQ(tool(rights, "acEdit_Access")->text(), "Редактировать доступ");
    for (auto* extension : bar->findChildren<QToolButton*>("qt_toolbar_ext_button"))
        EXPECT_FALSE(extension->isVisible());
}

// The access-mode string switches the two actions: activity, then contents.
TEST_F(Grantsmgr, RightsSwitchTheActions) {
    struct Case {
        const char* mode;
        bool activity;
        bool contents;
    };
    for (const Case& c : {Case{"111", true, true}, Case{"110", true, false},
                          Case{"101", false, true}, Case{"100", false, false}}) {
        SCOPED_TRACE(c.mode);
        TfmAccessRightsMain* rights = openRights(c.mode);
        ASSERT_TRUE(rights);
        EXPECT_EQ(actionOf(rights, "acUpd_Access")->isEnabled(), c.activity);
        EXPECT_EQ(actionOf(rights, "acEdit_Access")->isEnabled(), c.contents);
        // Without the right, Space asks nothing and changes nothing.
        select(gridOf(rights, "dbgAccRights"), 0);
        QTest::keyClick(gridOf(rights, "dbgAccRights"), Qt::Key_Space);
        EXPECT_EQ(messages().questions.size(), c.activity ? 1u : 0u);
        messages().questions.clear();
        close(rights);
    }
    EXPECT_EQ(committed("SELECT COUNT(*) FROM ACCESS_RIGHT WHERE IS_ACTIVE = 1"), 1);
}

// Space and a click on the mark ask first; No changes nothing, Yes stores the new activity at
// once. The report right's activity decides whether report roles keep reports from others.
TEST_F(Grantsmgr, SwitchingActivityAsksAndCommitsAtOnce) {
    TfmAccessRightsMain* rights = openRights();
    ASSERT_TRUE(rights);
    QTableView* grid = gridOf(rights, "dbgAccRights");
    select(grid, 0);
    messages().answers.push_back(false);
    QTest::keyClick(grid, Qt::Key_Space);
    ASSERT_EQ(messages().questions.size(), 1u);
    EXPECT_EQ(messages().questions[0].text, "Изменить активность доступа?");
    EXPECT_EQ(rights->OraQuery1()->fieldByName("RCHECK").value().toInt64(), 0);
    EXPECT_EQ(committed("SELECT IS_ACTIVE FROM ACCESS_RIGHT WHERE ID = 1"), 0);

    messages().answers.push_back(true);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(rights->OraQuery1()->fieldByName("RCHECK").value().toInt64(), 1);
    EXPECT_EQ(committed("SELECT IS_ACTIVE FROM ACCESS_RIGHT WHERE ID = 1"), 1);

    db::Session op;
    op.connect(as("OPERATOR"));
    db::Package menu(&op, nullptr, "opMENUPACK", "TESSARON5.MENUPACK");
    const char* roleReport = "{5A1C0C54-0000-4000-8001-000000000003}";  // in a role without them
    EXPECT_EQ(menu.execFunc("GET_ACTIVE_RIGHTS_REP", {"{5A1C0C54-0000-4000-8002-000000000002}"})
                  .toInt64(),
              1);
    EXPECT_EQ(menu.execFunc("GET_ACTIVE_RIGHTS_REP", {roleReport}).toInt64(), 1) << "in no role";

    // The report right, switched off with a click on its mark: role reports are open to all.
    select(grid, 1);
    messages().answers.push_back(true);
    const QRect markCell = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, markCell.center());
    EXPECT_EQ(messages().questions.size(), 3u);
    EXPECT_EQ(committed("SELECT IS_ACTIVE FROM ACCESS_RIGHT WHERE ID = 2"), 0);
    EXPECT_TRUE(messages().messages.empty()) << lastMessage();
}

// A right that another session removed meanwhile: the refusal is shown, the list keeps the
// mark the server has, and nothing is left pending.
TEST_F(Grantsmgr, ARefusedSwitchLeavesTheMarkAsStored) {
    refuse("ACCESS_RIGHT", "UPDATE");
    TfmAccessRightsMain* rights = openRights();
    ASSERT_TRUE(rights);
    select(gridOf(rights, "dbgAccRights"), 1);
    messages().answers.push_back(true);
    QTest::keyClick(gridOf(rights, "dbgAccRights"), Qt::Key_Space);
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_NE(lastMessage().find("refused by the test"), std::string::npos) << lastMessage();
    EXPECT_EQ(rights->OraQuery1()->fieldByName("RCHECK").value().toInt64(), 1);
    EXPECT_FALSE(session_.inTransaction());
}

// Only the two rights with contents have an editor; the double click on another does nothing.
TEST_F(Grantsmgr, ARightWithoutContentsOpensNoEditor) {
    session_.execute(
        "INSERT INTO ACCESS_RIGHT (ID, NAME, IS_ACTIVE) VALUES (3, 'Другое право', 0)");
    session_.commit();
    TfmAccessRightsMain* rights = openRights();
    ASSERT_TRUE(rights);
    QTableView* grid = gridOf(rights, "dbgAccRights");
    ASSERT_EQ(grid->model()->rowCount(), 3);
    select(grid, 2);
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                       grid->visualRect(grid->model()->index(2, 2)).center());
    QTest::qWait(10);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(messages().messages.empty()) << lastMessage();
}

// A list that was filtered when the window last closed opens the grid's filter dialog when the
// window shows again.
TEST_F(Grantsmgr, AListLeftFilteredOpensTheFilterDialogOnShow) {
    settings::FormSettings(ini::LocalFolders::current().local / "ComFormGFG.INI", "Grantsmgr.so")
        .SetSetting(schematest::kSchema, "TfmAccessRightsMain", "ShowFiltered", {},
                    core::Variant(true));
    QString shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = modal->objectName();
            modal->close();
        }
    });
    TfmAccessRightsMain* rights = openRights();
    ASSERT_TRUE(rights);
    EXPECT_EQ(shown, "TFilterForm");
}

// ---- the staff-to-client editor ----------------------------------------------------------------

// The pseudo member of the default links comes first; its clients and the clients' staff
// lists show the default links under the schema's "По умолчанию".
TEST_F(Grantsmgr, ClientEditorShowsTheDefaultLinks) {
    TfmAccessRightsMain* rights = openRights();
    ASSERT_TRUE(rights);
    editRight(rights, "Доступ персонала к клиентам", "TfmAccessEmployeClient", [&](Dialog& d) {
        auto* staff = gridOf(&d, "dbgEmploye");
        auto* links = gridOf(&d, "dbgEmployeClients");
        EXPECT_EQ(gridText(staff, 0, "Номер"), "0");
        EXPECT_EQ(gridText(staff, 0, "ФИО"), "По умолчанию");
        const QColor moneyGreen(0xC0, 0xDC, 0xC0);
        EXPECT_EQ(staff->model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), moneyGreen);
        EXPECT_NE(staff->model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), moneyGreen);
        // The client type filter at first: clients (type 0) and private persons.
        EXPECT_EQ(dataSetOf(gridOf(&d, "dbgEmployeClients")).filter(),
                  "( (CLTYPEFILTER = 0) OR  (CLTYPEFILTER = 3))");
        QStringList names;
        for (int row = 0; row < links->model()->rowCount(); ++row)
            names << gridText(links, row, "Название");
        EXPECT_EQ(names, (QStringList{"Частное лицо 2", "Фирма 3"}));
        picture(&d, "grantsmgr-clients-staff.png");

        pagesOf(&d)->setCurrentIndex(1);
        auto* clients = gridOf(&d, "dbgClients");
        auto* clientStaff = gridOf(&d, "dbgClientEmployes");
        select(clients, rowOf(clients, "Название", "Фирма 3"));
        ASSERT_EQ(clientStaff->model()->rowCount(), 1);
        EXPECT_EQ(gridText(clientStaff, 0, "Номер"), "0");
        EXPECT_EQ(gridText(clientStaff, 0, "ФИО"), "По умолчанию");
        EXPECT_EQ(clientStaff->model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(),
                  moneyGreen);
        select(clients, rowOf(clients, "Название", "Фирма 6"));
        ASSERT_EQ(clientStaff->model()->rowCount(), 1);
        EXPECT_EQ(gridText(clientStaff, 0, "ФИО"), "Петрова М.С.");
        picture(&d, "grantsmgr-clients-clients.png");
        QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
    });
    EXPECT_TRUE(messages().messages.empty()) << lastMessage();
}

// The filter panel as a person uses it: the client choice, the firm types, the states.
TEST_F(Grantsmgr, ClientEditorFiltersAsTheFilterPanelSays) {
    TfmAccessRightsMain* rights = openRights();
    ASSERT_TRUE(rights);
    editRight(rights, "Доступ персонала к клиентам", "TfmAccessEmployeClient", [&](Dialog& d) {
        pagesOf(&d)->setCurrentIndex(1);
        auto* clients = gridOf(&d, "dbgClients");
        auto choose = [&](const char* group, int item) {
            clickBox(d.findChild<QWidget*>(group)->findChild<QRadioButton*>(
                QString("RadioItem%1").arg(item)));
        };
        auto tick = [&](int tag) {
            const char* boxes[] = {"chkCTClient", "chkCTCONSIGNEE", "chkCTBuyer"};
            clickBox(d.findChild<QCheckBox*>(boxes[tag]));
        };
        // Every client: firms of the ticked type (client) and every private person.
        choose("rgrFilter", 0);
        EXPECT_EQ(dataSetOf(clients).filter(), "( (CLTYPEFILTER = 0) OR  (CLTYPEFILTER = 3))");
        EXPECT_EQ(clients->model()->rowCount(), 3 + 4);
        // Firms: the ticked types only; none ticked leaves no firm.
        choose("rgrFilter", 1);
        EXPECT_EQ(dataSetOf(clients).filter(), "WHO = 2 AND ( (CLTYPEFILTER = 0))");
        tick(1);
        EXPECT_EQ(clients->model()->rowCount(), 6);
        tick(0);
        tick(1);
        EXPECT_EQ(dataSetOf(clients).filter(), "WHO = 2 AND (CLTYPEFILTER = 123)");
        EXPECT_EQ(clients->model()->rowCount(), 0);
        picture(&d, "grantsmgr-clients-filter.png");
        // Private persons: no firm-type group, no firm-type filter.
        choose("rgrFilter", 2);
        EXPECT_FALSE(d.findChild<QGroupBox*>("gbFirmType")->isVisible());
        EXPECT_EQ(dataSetOf(clients).filter(), "WHO = 3");
        EXPECT_EQ(clients->model()->rowCount(), 4);
        // Firms not in work, with every firm type ticked: firm 7.
        choose("rgrFilter", 1);
        EXPECT_TRUE(d.findChild<QGroupBox*>("gbFirmType")->isVisible());
        for (int tag = 0; tag < 3; ++tag) tick(tag);
        choose("RadioGroup2", 1);
        EXPECT_EQ(dataSetOf(clients).filter(),
                  "WHO = 2 AND IN_WORK = 0 AND ( (CLTYPEFILTER = 0) OR  (CLTYPEFILTER = 1) OR  "
                  "(CLTYPEFILTER = 2))");
        ASSERT_EQ(clients->model()->rowCount(), 1);
        EXPECT_EQ(gridText(clients, 0, "Название"), "Фирма 7");
        // Staff in work: every seeded staff member and the pseudo member.
        choose("RadioGroup1", 0);
        EXPECT_EQ(dataSetOf(gridOf(&d, "dbgEmploye")).filter(), "DATA_UVOLNENIYA = NULL");
        EXPECT_EQ(gridOf(&d, "dbgEmploye")->model()->rowCount(),
                  int(here("SELECT COUNT(*) FROM V_EMPLOYE WHERE DATE_DISMISSAL IS NULL")) + 1);
        QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
    });
    EXPECT_TRUE(messages().messages.empty()) << lastMessage();
}

// OK keeps the removals; Cancel undoes everything the editor did and nothing else the session
// holds.
TEST_F(Grantsmgr, ClientEditorOkKeepsAndCancelUndoesOnlyItsOwnWork) {
    const std::string operatorLinks =
        "SELECT COUNT(*) FROM STAFF_CLIENT WHERE ID_CHELOVEKA = (SELECT ID_CHELOVEKA FROM SYSUSER "
        "WHERE LOGIN = "
        "'OPERATOR')";
    ASSERT_EQ(committed(operatorLinks), 5);
    TfmAccessRightsMain* rights = openRights();
    ASSERT_TRUE(rights);
    // Work of another window, left pending on the shared session.
    session_.execute("UPDATE PARAM SET VALUE = 'Другой' WHERE NAME = 'MANAGER'");

    editRight(rights, "Доступ персонала к клиентам", "TfmAccessEmployeClient", [&](Dialog& d) {
        auto* staff = gridOf(&d, "dbgEmploye");
        select(staff, rowOf(staff, "ФИО", "Петрова М.С."));
        messages().answers.push_back(true);
        press(&d, "acDelAllClient");
        EXPECT_EQ(messages().questions.back().text,
                  "Удалить доступ ко всем клиентам у \"Петрова М.С.\"?");
        EXPECT_EQ(gridOf(&d, "dbgEmployeClients")->model()->rowCount(), 0);
        EXPECT_FALSE(tool(&d, "acDelAllClient")->isEnabled()) << "nothing left to remove";
        pagesOf(&d)->setCurrentIndex(1);
        auto* clients = gridOf(&d, "dbgClients");
        select(clients, rowOf(clients, "Название", "Фирма 3"));
        messages().answers.push_back(true);
        press(&d, "acDelEmploye");
        EXPECT_EQ(here("SELECT COUNT(*) FROM STAFF_CLIENT WHERE ID_CHELOVEKA = 0"), 1);
        QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
    });
    EXPECT_EQ(here(operatorLinks), 5);
    EXPECT_EQ(here("SELECT COUNT(*) FROM STAFF_CLIENT WHERE ID_CHELOVEKA = 0"), 2);
    EXPECT_EQ(session_.scalar("SELECT VALUE FROM PARAM WHERE NAME = 'MANAGER'").toString(),
              "Другой");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PARAM WHERE VALUE = 'Другой'"), 0) << "still pending";
    session_.rollback();

    editRight(rights, "Доступ персонала к клиентам", "TfmAccessEmployeClient", [&](Dialog& d) {
        auto* staff = gridOf(&d, "dbgEmploye");
        select(staff, rowOf(staff, "ФИО", "Петрова М.С."));
        auto* links = gridOf(&d, "dbgEmployeClients");
        select(links, rowOf(links, "Название", "Фирма 6"));
        messages().answers.push_back(true);
        press(&d, "acDelClient");
        EXPECT_EQ(messages().questions.back().text, "Удалить доступ к клиенту \"Фирма 6\"?");
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
    });
    EXPECT_EQ(committed(operatorLinks), 4);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM STAFF_CLIENT WHERE ID_CLIENT = 6 AND WHO = 1"), 0);
    EXPECT_TRUE(messages().messages.empty()) << lastMessage();
}

// Clients and staff are added through the pickers, which offer only what is not linked yet;
// Cancel of the editor takes the additions back and leaves the session's other work, OK keeps
// them.
TEST_F(Grantsmgr, ClientEditorAddsLinksThroughThePickers) {
    // Петрова М.С. (2) gets firm 3 and person 3, Иванов И.И. (1) firm 9.
    const std::string newLinks =
        "SELECT COUNT(*) FROM STAFF_CLIENT WHERE (ID_CHELOVEKA = 2 AND ID_CLIENT = 3) OR "
        "(ID_CHELOVEKA = 1 AND ID_CLIENT = 9)";
    ASSERT_EQ(committed(newLinks), 0);
    TfmAccessRightsMain* rights = openRights();
    ASSERT_TRUE(rights);
    for (const bool keep : {false, true}) {
        // Work of another window, left pending on the shared session while the editor cancels.
        if (!keep) session_.execute("UPDATE PARAM SET VALUE = 'Другой' WHERE NAME = 'MANAGER'");
        editRight(rights, "Доступ персонала к клиентам", "TfmAccessEmployeClient", [&](Dialog& d) {
            auto* staff = gridOf(&d, "dbgEmploye");
            select(staff, rowOf(staff, "ФИО", "Петрова М.С."));
            bool picked = false;
            whenShown("TfrmSelectClientForClient", [&](Dialog& picker) {
                picked = true;
                // Firms of every type: Петрова М.С.'s own firms are not offered.
                clickBox(picker.findChild<QRadioButton*>("btnFilial"));
                for (const char* box : {"cbConsignee", "cbBuyer"})
                    picker.findChild<QCheckBox*>(box)->setChecked(true);
                QStringList firms;
                QTableView* grid = gridOf(&picker, "DBGrid1");
                for (int row = 0; row < grid->model()->rowCount(); ++row)
                    firms << gridText(grid, row, "Название");
                EXPECT_EQ(firms,
                          (QStringList{"Фирма 3", "Фирма 4", "Фирма 5", "Фирма 8", "Фирма 9"}));
                pickRows(picker, "NAME", {"Фирма 3"});
            });
            press(&d, "acInsClient");
            ASSERT_TRUE(picked) << "the client picker did not show";
            auto* links = gridOf(&d, "dbgEmployeClients");
            EXPECT_NE(rowOf(links, "Название", "Фирма 3"), -1);

            pagesOf(&d)->setCurrentIndex(1);
            auto* clients = gridOf(&d, "dbgClients");
            select(clients, rowOf(clients, "Название", "Фирма 9"));
            QStringList staffOffered;
            whenShown("TfmSelectEmploye", [&](Dialog& picker) {
                QTableView* grid = gridOf(&picker, "DBGrid1");
                for (int row = 0; row < grid->model()->rowCount(); ++row)
                    staffOffered << gridText(grid, row, "ФИО");
                pickRows(picker, "F_I_O", {"Иванов И.И."});
            });
            press(&d, "acInsEmploye");
            // Новиков К.А. holds firm 9 already.
            EXPECT_FALSE(staffOffered.contains("Новиков К.А."))
                << staffOffered.join(", ").toStdString();
            EXPECT_TRUE(staffOffered.contains("По умолчанию"));
            auto* clientStaff = gridOf(&d, "dbgClientEmployes");
            EXPECT_NE(rowOf(clientStaff, "ФИО", "Иванов И.И."), -1);

            // A private person from the staff page, with the client choice fixed to persons.
            pagesOf(&d)->setCurrentIndex(0);
            clickBox(d.findChild<QWidget*>("rgrFilter")->findChild<QRadioButton*>("RadioItem2"));
            select(staff, rowOf(staff, "ФИО", "Петрова М.С."));
            whenShown("TfrmSelectClientForClient", [&](Dialog& picker) {
                EXPECT_FALSE(picker.findChild<QRadioButton*>("rbAllClients")->isEnabled());
                EXPECT_TRUE(picker.findChild<QRadioButton*>("rbPersons")->isChecked());
                pickRows(picker, "NAME", {"Частное лицо 3"});
            });
            press(&d, "acInsClient");
            EXPECT_EQ(here(newLinks), 3);
            QTest::mouseClick(keep ? d.OkBtn() : d.CancelBtn(), Qt::LeftButton);
        });
        EXPECT_EQ(here(newLinks), keep ? 3 : 0) << keep;
        if (keep) continue;
        EXPECT_EQ(session_.scalar("SELECT VALUE FROM PARAM WHERE NAME = 'MANAGER'").toString(),
                  "Другой");
        session_.rollback();
    }
    EXPECT_EQ(committed(newLinks), 3);
    EXPECT_TRUE(messages().messages.empty()) << lastMessage();
}

// A removal the server refuses is shown and undone alone; the editor stays open and what was
// done before in it is kept on OK.
TEST_F(Grantsmgr, ClientEditorRollsBackARefusedRemovalOnly) {
    // Refused only for the default links.
    refuse("STAFF_CLIENT", "DELETE", "OLD.ID_CHELOVEKA = 0");
    TfmAccessRightsMain* rights = openRights();
    ASSERT_TRUE(rights);
    editRight(rights, "Доступ персонала к клиентам", "TfmAccessEmployeClient", [&](Dialog& d) {
        auto* staff = gridOf(&d, "dbgEmploye");
        select(staff, rowOf(staff, "ФИО", "Новиков К.А."));
        messages().answers.push_back(true);
        press(&d, "acDelAllClient");
        select(staff, 0);
        messages().answers.push_back(true);
        press(&d, "acDelAllClient");
        EXPECT_EQ(messages().messages.size(), 1u);
        EXPECT_NE(lastMessage().find("refused by the test"), std::string::npos) << lastMessage();
        EXPECT_EQ(gridOf(&d, "dbgEmployeClients")->model()->rowCount(), 2);
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
    });
    EXPECT_EQ(committed("SELECT COUNT(*) FROM STAFF_CLIENT WHERE ID_CHELOVEKA = 0"), 2);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM STAFF_CLIENT WHERE ID_CLIENT = 9"), 0);
}

// ---- the report roles editor ---------------------------------------------------------------

// Removing a member takes it out of that role only.
TEST_F(Grantsmgr, RemovingARoleMemberLeavesItsOtherRoles) {
    const std::string memberships =
        "SELECT COUNT(*) FROM V_LINK_ROLES_EMPLOYEE L JOIN SYSUSER U ON U.ID = L.USER_ID WHERE "
        "U.LOGIN = 'OPERATOR'";
    ASSERT_EQ(committed(memberships), 2);
    TfmAccessRightsMain* rights = openRights();
    ASSERT_TRUE(rights);
    editRight(rights, "Доступ персонала к отчетам", "TfmAccessEmployeReport", [&](Dialog& d) {
        auto* roles = gridOf(&d, "dbgRoles");
        auto* members = gridOf(&d, "dbgRoleEmploye");
        EXPECT_EQ(d.findChild<QPlainTextEdit*>("memRoleDesc")->toPlainText(),
                  "Расчеты с клиентами");
        ASSERT_EQ(members->model()->rowCount(), 1);
        EXPECT_EQ(gridText(members, 0, "ФИО"), "Петрова М.С.");
        picture(&d, "grantsmgr-roles-staff.png");
        select(members, 0);
        messages().answers.push_back(true);
        press(&d, "acDelEmploye");
        EXPECT_EQ(messages().questions.back().text, "Удалить \"Петрова М.С.\"?");
        EXPECT_EQ(members->model()->rowCount(), 0);
        select(roles, rowOf(roles, "Название", "Операторы"));
        EXPECT_EQ(members->model()->rowCount(), 2);
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
    });
    EXPECT_EQ(committed(memberships), 1);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM REPORT_ROLE_MEMBER WHERE ID_ROLE = 2"), 2);
    EXPECT_TRUE(messages().messages.empty()) << lastMessage();
}

// Members join through the picker of the staff outside the role; a cancelled pick adds nobody.
TEST_F(Grantsmgr, RoleMembersAreAddedThroughThePicker) {
    const std::string members = "SELECT COUNT(*) FROM REPORT_ROLE_MEMBER WHERE ID_ROLE = 1";
    ASSERT_EQ(committed(members), 1);
    TfmAccessRightsMain* rights = openRights();
    ASSERT_TRUE(rights);
    editRight(rights, "Доступ персонала к отчетам", "TfmAccessEmployeReport", [&](Dialog& d) {
        auto* roleStaff = gridOf(&d, "dbgRoleEmploye");
        whenShown("TfmSelectEmployeRole",
                  [&](Dialog& picker) { QTest::mouseClick(picker.CancelBtn(), Qt::LeftButton); });
        press(&d, "acInsEmploye");
        EXPECT_EQ(roleStaff->model()->rowCount(), 1);
        QStringList offered, roles;
        whenShown("TfmSelectEmployeRole", [&](Dialog& picker) {
            QTableView* grid = gridOf(&picker, "DBGrid1");
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                offered << gridText(grid, row, "ФИО");
                roles << gridText(grid, row, "Роль");
            }
            pickRows(picker, "F_I_O", {"Новиков К.А."});
        });
        press(&d, "acInsEmploye");
        // Петрова М.С. is in the role already; Новиков К.А. is shown with the role he holds.
        EXPECT_FALSE(offered.contains("Петрова М.С."));
        ASSERT_TRUE(offered.contains("Новиков К.А."));
        EXPECT_EQ(roles[offered.indexOf("Новиков К.А.")], "Операторы");
        EXPECT_EQ(roleStaff->model()->rowCount(), 2);
        EXPECT_NE(rowOf(roleStaff, "ФИО", "Новиков К.А."), -1);
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
    });
    EXPECT_EQ(committed(members), 2);
    EXPECT_TRUE(messages().messages.empty()) << lastMessage();
}

// A new role: a blank name is refused in the dialog; the role made is selected with empty
// lists; Cancel of the editor takes it away again.
TEST_F(Grantsmgr, ANewRoleIsSelectedAndCancelTakesItBack) {
    TfmAccessRightsMain* rights = openRights();
    ASSERT_TRUE(rights);
    editRight(rights, "Доступ персонала к отчетам", "TfmAccessEmployeReport", [&](Dialog& d) {
        bool named = false;
        whenShown("TfrmAccessEmployeRepRole", [&](Dialog& role) {
            EXPECT_EQ(role.windowTitle(), "Новая роль");
            QTest::mouseClick(role.OkBtn(), Qt::LeftButton);
            EXPECT_TRUE(role.isVisible()) << "a role needs a name";
            EXPECT_EQ(lastMessage(), "Введите название роли");
            role.findChild<QLineEdit*>("edRoleName")->insert("Кассиры");
            role.findChild<QPlainTextEdit*>("memRoleDesc")->setPlainText("Отчеты смены");
            picture(&role, "grantsmgr-role-dialog.png");
            named = true;
            QTest::mouseClick(role.OkBtn(), Qt::LeftButton);
        });
        press(&d, "acAddRole");
        ASSERT_TRUE(named);
        auto* roles = gridOf(&d, "dbgRoles");
        EXPECT_EQ(roles->model()->rowCount(), 3);
        EXPECT_EQ(d.OraQuery1()->fieldByName("REPORT_ROLE_NAME").asString(), "Кассиры");
        EXPECT_EQ(d.findChild<QPlainTextEdit*>("memRoleDesc")->toPlainText(), "Отчеты смены");
        EXPECT_EQ(gridOf(&d, "dbgRoleEmploye")->model()->rowCount(), 0);
        EXPECT_EQ(gridOf(&d, "dbgRoleReports")->model()->rowCount(), 0);
        EXPECT_FALSE(tool(&d, "acDelEmploye")->isEnabled());
        QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
    });
    EXPECT_EQ(here("SELECT COUNT(*) FROM REPORT_ROLE"), 2);
    EXPECT_EQ(here("SELECT COUNT(*) FROM REPORT_ROLE_DESC"), 1);
    ASSERT_EQ(messages().messages.size(), 1u);
}

// The chooser offers the service's reports the role lacks, never the guarded report unless the
// installation says so; OK needs a marked report. "Удалить все отчеты" empties the role in
// every service.
TEST_F(Grantsmgr, ReportsOfARoleAreChosenPerService) {
    TfmAccessRightsMain* rights = openRights();
    ASSERT_TRUE(rights);
    auto chooserOffers = [&](Dialog& d, QStringList expected, bool markFirst) {
        bool shown = false;
        whenShown("TfrmAccessEmployeeRepReport", [&, expected, markFirst](Dialog& chooser) {
            shown = true;
            QTableView* grid = gridOf(&chooser, "dbgReports");
            QStringList offered;
            for (int row = 0; row < grid->model()->rowCount(); ++row)
                offered << gridText(grid, row, "Отчет");
            EXPECT_EQ(offered, expected);
            const std::size_t before = messages().messages.size();
            QTest::mouseClick(chooser.OkBtn(), Qt::LeftButton);
            EXPECT_TRUE(chooser.isVisible());
            EXPECT_EQ(messages().messages.size(), before + 1);
            EXPECT_EQ(lastMessage(), "Отметьте отчеты сервиса");
            if (!markFirst) return QTest::mouseClick(chooser.CancelBtn(), Qt::LeftButton);
            picture(&chooser, "grantsmgr-report-chooser.png");
            select(grid, 0);
            QTest::keyClick(grid, Qt::Key_Space);
            QTest::mouseClick(chooser.OkBtn(), Qt::LeftButton);
        });
        press(&d, "acInsReport");
        EXPECT_TRUE(shown);
    };
    editRight(rights, "Доступ персонала к отчетам", "TfmAccessEmployeReport", [&](Dialog& d) {
        pagesOf(&d)->setCurrentIndex(1);
        auto* reports = gridOf(&d, "dbgRoleReports");
        EXPECT_EQ(gridText(gridOf(&d, "dbgServices"), 0, "Сервис"), "Отчёты по клиентам");
        ASSERT_EQ(reports->model()->rowCount(), 2);
        EXPECT_EQ(gridText(reports, 0, "Отчет"), "Обороты клиентов");
        chooserOffers(d, {"Долги клиентов"}, true);
        ASSERT_EQ(reports->model()->rowCount(), 3);
        EXPECT_EQ(dataSetOf(reports).fieldByName("REPORT_NAME").asString(), "Долги клиентов");
        picture(&d, "grantsmgr-roles-reports.png");
        chooserOffers(d, {}, false);

        // Every report of the role goes, those of the other service too.
        messages().answers.push_back(true);
        press(&d, "acDelAllReport");
        EXPECT_EQ(messages().questions.back().text, "Удалить все отчеты из роли \"Бухгалтерия\"?");
        EXPECT_EQ(reports->model()->rowCount(), 0);
        EXPECT_EQ(here("SELECT COUNT(*) FROM REPORT_ROLE_ITEM WHERE ID_ROLE = 1"), 0);
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
    });
    EXPECT_EQ(committed("SELECT COUNT(*) FROM REPORT_ROLE_ITEM WHERE ID_ROLE = 1"), 0);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM REPORT_ROLE_ITEM WHERE ID_ROLE = 2"), 1);

    // Where the installation offers it, the guarded report is chosen like any other.
    session_.execute("UPDATE PARAM SET VALUE = '1' WHERE NAME = 'IS_TORVA'");
    session_.commit();
    editRight(rights, "Доступ персонала к отчетам", "TfmAccessEmployeReport", [&](Dialog& d) {
        pagesOf(&d)->setCurrentIndex(1);
        chooserOffers(
            d, {"Обороты клиентов", "Сальдо клиентов", "Долги клиентов", "Сверка с сетью"}, false);
        QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
    });
}

// A role the server refuses to delete stays, with the refusal shown; the editor goes on.
TEST_F(Grantsmgr, ARefusedRoleDeletionIsUndoneAlone) {
    refuse("REPORT_ROLE", "DELETE");
    TfmAccessRightsMain* rights = openRights();
    ASSERT_TRUE(rights);
    editRight(rights, "Доступ персонала к отчетам", "TfmAccessEmployeReport", [&](Dialog& d) {
        messages().answers.push_back(true);
        press(&d, "acDelRole");
        EXPECT_EQ(messages().questions.back().text, "Удалить роль \"Бухгалтерия\"?");
        EXPECT_NE(lastMessage().find("refused by the test"), std::string::npos) << lastMessage();
        // The role's reports and members, deleted before the role itself, are back.
        EXPECT_EQ(here("SELECT COUNT(*) FROM REPORT_ROLE_ITEM WHERE ID_ROLE = 1"), 3);
        EXPECT_EQ(gridOf(&d, "dbgRoleEmploye")->model()->rowCount(), 1);
        messages().answers.push_back(true);
        press(&d, "acDelAllEmploye");
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
    });
    EXPECT_EQ(committed("SELECT COUNT(*) FROM REPORT_ROLE"), 2);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM REPORT_ROLE_MEMBER WHERE ID_ROLE = 1"), 0);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM REPORT_ROLE_ITEM WHERE ID_ROLE = 1"), 3);
}

}  // namespace
