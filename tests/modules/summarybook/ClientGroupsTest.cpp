// The client groups of the general reports window: the buttons by rights, the group dialog's
// checks, and each action as one operation that leaves nothing behind when one of its calls
// fails. As the administrator, who may change client groups on either server.
#include "SummaryTestSupport.h"

#include "TestServer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace summarytest {
namespace {

// Header text of the caption column in the groups grid; rowOf needs it there because, without a
// third argument, it searches the client lists' own column.
const QString kGroupColumn = QStringLiteral("[№ Группы] Название");

// Holds what the group tests share: openGroups makes one group current, onDialog prepares the
// answers to a modal dialog, and refuse makes the server reject a chosen change. The tests act
// through the real buttons and then count rows in the database, so they check what was stored and
// not only what the window shows.
class SummaryGroups : public SummaryTest {
protected:
    // The window as OPERATOR on its groups tab, the group `caption` current: the group
    // routines write for a plain login through the service's rights.
    Window* openGroups(const std::string& mode = {}, const char* caption = "[901] Сводные А") {
        Window* window = openSummary(mode);
        // The null goes on to the caller, whose ASSERT_TRUE ends the test; an assertion here could
        // not, as this method returns a value.
        if (!window) return nullptr;
        window->findChild<QTabWidget*>("pgcClients")->setCurrentIndex(1);
        QTableView* grid = groups(window);
        // Only the current row is set and nothing is marked: the group buttons work on the current
        // group.
        grid->setCurrentIndex(grid->model()->index(rowOf(grid, caption, kGroupColumn), 1));
        return window;
    }
    static QTableView* groups(Window* window) { return window->findChild<QTableView*>("DBGrid2"); }
    static QPushButton* button(Window* window, const char* name) {
        return window->findChild<QPushButton*>(name);
    }
    // Runs `step` on the modal dialog the next click opens.
    static void onDialog(std::function<void(QWidget*)> step) {
        // The timer must be queued before the click. A modal dialog keeps the click from returning
        // while its own event loop runs, and that loop is what fires the timer and hands the
        // dialog to the step.
        QTimer::singleShot(0, [step] {
            QWidget* modal = QApplication::activeModalWidget();
            // Without a dialog the step would be called on null; the failure is recorded and the
            // test goes on after the click.
            if (!modal) {
                ADD_FAILURE() << "no dialog";
                return;
            }
            step(modal);
        });
    }
    std::int64_t count(const std::string& sql) { return session_.scalar(sql).toInt64(); }
    // Puts a trigger on the table that raises an error for the rows matching `when`: with "OLD.ID
    // = 902" and DELETE, group 901 can still go and 902 cannot. Both dialects raise the same text,
    // which a test can look for in the message. The trigger and function names are fixed, so call
    // it once per test database.
    void refuse(const char* table, const char* change, const std::string& when) {
        if (session_.dialect() == "postgresql") {
            // PostgreSQL needs a function for the trigger to run; both are created over a
            // superuser's connection, with the search path set first because the names carry no
            // schema.
            testserver::superuserIn(
                server(), std::string("SET search_path TO ") + schematest::kSchema +
                              "; CREATE FUNCTION REFUSED_BY_TEST() RETURNS trigger LANGUAGE "
                              "plpgsql AS 'BEGIN RAISE EXCEPTION ''refused by the test''; END'; "
                              "CREATE TRIGGER REFUSE_IT BEFORE " +
                              change + " ON " + table + " FOR EACH ROW WHEN (" + when +
                              ") EXECUTE FUNCTION REFUSED_BY_TEST()");
        } else {
            // ABORT undoes the failing statement alone and leaves the transaction open, so earlier
            // deletions of the same operation come back only if the code under test rolls back.
            session_.execute(std::string("CREATE TRIGGER ") + schematest::kSchema +
                             ".REFUSE_IT BEFORE " + change + " ON " + table + " WHEN " + when +
                             " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
            // Left uncommitted, the trigger would be lost with the first rollback of this session.
            session_.commit();
        }
    }
};

TEST_F(SummaryGroups, ButtonsFollowTheRightsAndTheGroup) {
    // A group without members, to show that ToolButton12 and ToolButton15 need the right and also
    // someone to take out.
    session_.execute("INSERT INTO CLIENT_GROUP (ID, WHO, NAME) VALUES (904, 1, 'Пустая')");
    session_.commit();
    struct Case {
        const char* mode;
        const char* group;
        std::vector<const char*> enabled;
    };
    // Each case goes through all eight buttons, so one missing from its `enabled` list must be
    // disabled.
    const char* all[] = {"ToolButton5",  "ToolButton4",  "ToolButton6",  "ToolButton2",
                         "ToolButton11", "ToolButton14", "ToolButton12", "ToolButton15"};
    // The first five cases each add one digit to the leading 1 and so tie it to its buttons: the
    // second digit enables ToolButton5, the fourth ToolButton6 and ToolButton2. The sixth digit
    // enables two buttons for group 901 and none for the empty 904, which the last case confirms
    // with the other rights on.
    const Case cases[] = {
        {"1100000", "[901] Сводные А", {"ToolButton5"}},
        {"1010000", "[901] Сводные А", {"ToolButton4"}},
        {"1001000", "[901] Сводные А", {"ToolButton6", "ToolButton2"}},
        {"1000100", "[901] Сводные А", {"ToolButton11", "ToolButton14"}},
        {"1000010", "[901] Сводные А", {"ToolButton12", "ToolButton15"}},
        {"1000010", "[904] Пустая", {}},
        {"1111110",
         "[904] Пустая",
         {"ToolButton5", "ToolButton4", "ToolButton6", "ToolButton2", "ToolButton11",
          "ToolButton14"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.group);
        Window* window = openGroups(c.mode, c.group);
        ASSERT_TRUE(window);
        for (const char* name : all) {
            const bool expected =
                std::find_if(c.enabled.begin(), c.enabled.end(), [&](const char* e) {
                    // Compared as strings, since two const char pointers to equal text need not be
                    // equal.
                    return std::string(e) == name;
                }) != c.enabled.end();
            EXPECT_EQ(button(window, name)->isEnabled(), expected) << name;
        }
        close(window);
    }
}

TEST_F(SummaryGroups, TheDialogRefusesBlankAndTakenNames) {
    Window* window = openGroups();
    ASSERT_TRUE(window);
    picture(window, "summarybook-groups-tab.png");
    // A new group: blank and taken names refused, then a free one of private persons.
    onDialog([](QWidget* dialog) {
        picture(dialog, "summarybook-group-dialog.png");
        auto* name = dialog->findChild<QLineEdit*>("EditNAME");
        auto* ok = dialog->findChild<QPushButton*>("OkBtn");
        // Spaces alone count as blank. A refused OK leaves the dialog open, so the same step can
        // go on to the next name.
        name->setText("   ");
        ok->click();
        name->setText("Сводные Б");
        ok->click();
        // The spaces around the name must be gone when it is stored: the count below looks for the
        // exact text.
        name->setText("  Новая группа ");
        dialog->findChild<QRadioButton*>("RadioGroupWHOItem1")->click();
        ok->click();
    });
    click(window, "ToolButton5");
    // An assertion and not an expectation, because the next lines index the first two messages.
    ASSERT_GE(messages().messages.size(), 2u);
    EXPECT_EQ(messages().messages[0].text, "Необходимо заполнить поле \"Название\"");
    EXPECT_EQ(messages().messages[1].text, "Группа с таким названием уже существует");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CLIENT_GROUP WHERE NAME = 'Новая группа' AND WHO = 0"),
              1);
    // Renaming to its own name passes; the kind cannot change.
    onDialog([](QWidget* dialog) {
        EXPECT_FALSE(dialog->findChild<QWidget*>("RadioGroupWHO")->isVisibleTo(dialog));
        dialog->findChild<QPushButton*>("OkBtn")->click();
    });
    click(window, "ToolButton4");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CLIENT_GROUP WHERE ID = 901 AND NAME = 'Сводные А'"), 1);
    // Still the two messages from the first dialog: the group's own name was not reported as
    // taken.
    EXPECT_EQ(messages().messages.size(), 2u);
}

TEST_F(SummaryGroups, MembersInAndOut) {
    Window* window = openGroups();
    ASSERT_TRUE(window);
    const std::string members = "SELECT COUNT(*) FROM CLIENT_GROUP_ITEM WHERE ID_GROUP = 901";
    // Answers are queued before the click, since the question is asked and answered while the
    // click runs.
    messages().answers.push_back(true);
    click(window, "ToolButton15");
    EXPECT_EQ(count(members), 0);
    messages().answers.push_back(true);
    click(window, "ToolButton14");
    // The group was emptied just before, so equality with the number of firms means that all of
    // them were added, and no private persons.
    EXPECT_EQ(count(members), count("SELECT COUNT(*) FROM CLIENT WHERE WHO = 1"));
    QTableView* clients = window->findChild<QTableView*>("DBGrid3");
    const int row = rowOf(clients, "[901] Альфа");
    // A missing row would give an invalid index, and the click would then act on some other client
    // or none.
    ASSERT_GE(row, 0);
    clients->setCurrentIndex(clients->model()->index(row, 1));
    messages().answers.push_back(true);
    click(window, "ToolButton12");
    EXPECT_EQ(count(members + " AND ID_CLIENT = 901"), 0);
    // A refused question changes nothing.
    messages().answers.push_back(false);
    click(window, "ToolButton6");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CLIENT_GROUP WHERE ID = 901"), 1);
    // Every group of the kind shown goes; the private persons' stay.
    const std::int64_t persons = count("SELECT COUNT(*) FROM CLIENT_GROUP WHERE WHO = 0");
    messages().answers.push_back(true);
    click(window, "ToolButton2");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CLIENT_GROUP WHERE WHO = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CLIENT_GROUP WHERE WHO = 0"), persons);
}

// Deleting every group is one operation: a group the server will not delete keeps them all.
TEST_F(SummaryGroups, AFailedDeletionOfAllGroupsLeavesEveryGroup) {
    // Groups and memberships are both counted, as a half-done deletion could lose the members and
    // still keep the groups.
    const std::int64_t before = count("SELECT COUNT(*) FROM CLIENT_GROUP");
    const std::int64_t items = count("SELECT COUNT(*) FROM CLIENT_GROUP_ITEM");
    // Group 902 is refused while others are not, so a deletion without a common transaction would
    // lose some of them.
    refuse("CLIENT_GROUP", "DELETE", "OLD.ID = 902");
    Window* window = openGroups();
    ASSERT_TRUE(window);
    messages().answers.push_back(true);
    click(window, "ToolButton2");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CLIENT_GROUP"), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CLIENT_GROUP_ITEM"), items);
    ASSERT_FALSE(messages().messages.empty());
    // The server's own error text must reach the user in the last message.
    EXPECT_NE(messages().messages.back().text.find("refused by the test"), std::string::npos)
        << messages().messages.back().text;
}

}  // namespace
}  // namespace summarytest
