/*
 * Drives the client category window through its real widgets and checks both what it shows and
 * what reaches the database. A test opens the window, chooses a category, queues a callback for
 * the coming dialog and only then presses the command, since the callback has to be waiting when
 * the dialog appears. Results are read from three places: the grids and labels, the recorded
 * messages, and a separate database session that sees committed rows alone. Several tests first
 * put a conflicting row dated today into CATEGORY_HISTORY, so that a command meets it and has to
 * leave nothing behind.
 */
#include "ModuleHarness.h"

#include "schema/seed/TieringFixture.h"

#include "framework/LibraryBinding.h"
#include "framework/TDlgBaseForm.h"
#include "framework/TMainBaseForm.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TNumberEdit.h"

#include "core/DateTime.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "db/Session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest/QTest>

#include <functional>

namespace {

using core::DateTime;
using Dialog = framework::TDlgBaseForm;

constexpr const char* kService = "Категории клиентов";

// The fixture of schema/seed/TieringFixture.md, as the plain login OPERATOR.
class CategoryWindow : public moduletest::ModuleTest {
protected:
    // The order matters: the seed is committed before the login, because the window works in a
    // session of its own and would not see rows still pending in session_. A fatal failure in the
    // base SetUp returns only from that function, hence the check before going on.
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        schema::seedTieringFixture(session_);
        if (session_.inTransaction()) session_.commit();
        signInAs("OPERATOR");
    }
    // The mode holds one character per right, '1' for granted. The default grants all five; a test
    // of a missing right passes its own string.
    framework::TMainBaseForm* openCategories(const std::string& mode = "11111") {
        return open("Tiering.so", kService, mode);
    }
    static QTableView* grid(QWidget* w, const char* name) {
        return w->findChild<QTableView*>(name);
    }
    // The cast holds only while the grid shows a DataSetModel directly; a proxy model put between
    // them would break every helper that reads the current record through here.
    static data::DataSet& dataSetOf(QTableView* g) {
        return *static_cast<data::DataSetModel*>(g->model())->dataSet();
    }
    // Walks the rows by making each one current, because the id is read from the data set's
    // current record and not from a cell. The walk stops on the match, which leaves that category
    // current and its clients listed. Without a match the last row stays current and the test is
    // marked failed but goes on.
    static void chooseCategory(QWidget* w, std::int64_t id) {
        QTableView* g = grid(w, "dbgCategories");
        for (int row = 0; row < g->model()->rowCount(); ++row) {
            g->setCurrentIndex(g->model()->index(row, 0));
            if (dataSetOf(g).fieldByName("CLN_CATEGORY_ID").value().toInt64() == id) return;
        }
        ADD_FAILURE() << "no category " << id;
    }
    // Buttons are found by the action's name plus "Btn", so "acSchedule" means "acScheduleBtn". A
    // missing button fails the test and counts as disabled; EXPECT is used because a fatal
    // assertion cannot stand in a function that returns a value.
    static bool enabled(QWidget* w, const char* action) {
        auto* b = w->findChild<QAbstractButton*>(QString(action) + "Btn");
        EXPECT_TRUE(b) << action;
        return b && b->isEnabled();
    }
    // Checks that the button is enabled first, since a click on a disabled one does nothing and
    // the test would fail later for a less clear reason. For a command with a dialog, queue okIn
    // or whenModal before this call: the dialog is handled while the click is still being
    // processed.
    static void press(QWidget* w, const char* action) {
        auto* b = w->findChild<QAbstractButton*>(QString(action) + "Btn");
        ASSERT_TRUE(b && b->isEnabled()) << action;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Runs `drive` on the next dialog, presses OK, and Cancel when it stayed open.
    void okIn(const char* name, std::function<void(Dialog&)> drive, bool* stayed = nullptr) {
        // The name, the callback and the pointer are captured by value because this runs after
        // okIn has returned. What `stayed` points to, and whatever `drive` holds by reference,
        // must still exist when the command is pressed.
        whenModal([name, drive, stayed](QWidget* modal) {
            auto* d = dynamic_cast<Dialog*>(modal);
            if (!d || d->objectName() != name) {
                ADD_FAILURE() << "expected the dialog " << name;
                // The unexpected dialog is closed so that the press that opened it can return and
                // the test can end with the failure reported.
                modal->close();
                return;
            }
            drive(*d);
            QTest::mouseClick(d->OkBtn(), Qt::LeftButton);
            // Taken between OK and Cancel: a dialog still visible here has refused its input, and
            // after Cancel that could no longer be told.
            if (stayed) *stayed = d->isVisible();
            if (d->isVisible()) QTest::mouseClick(d->CancelBtn(), Qt::LeftButton);
        });
    }
    // Reads through a new connection, so a change the window made but did not commit is not
    // counted. windowSession() is the one to ask about pending work.
    std::int64_t committed(const std::string& sql, const db::Binds& binds = {}) {
        db::Session other;
        other.connect(as("ADMIN", schematest::kAdminPassword));
        return other.scalar(sql, binds).toInt64();
    }
    // Gives an empty text when nothing was said, so a comparison with an expected message fails
    // plainly instead of reading past an empty list.
    std::string lastMessage() {
        return messages().messages.empty() ? std::string() : messages().messages.back().text;
    }
};

TEST_F(CategoryWindow, ListsTheCategoriesAndTheClientsOfTheCurrentOne) {
    framework::TMainBaseForm* w = openCategories();
    ASSERT_TRUE(w);
    QTableView* categories = grid(w, "dbgCategories");
    ASSERT_EQ(categories->model()->rowCount(), 6);
    EXPECT_EQ(gridText(categories, 2, "Название"), "Средние");
    EXPECT_EQ(gridText(categories, 2, "От"), "1000,00");
    EXPECT_EQ(gridText(categories, 3, "До"), "") << "unlimited";
    // Own needs are drawn on the inactive caption colour.
    EXPECT_EQ(categories->model()->index(4, 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor(215, 228, 242));
    chooseCategory(w, 2);
    QTableView* clients = grid(w, "dbgClients");
    ASSERT_EQ(clients->model()->rowCount(), 2);  // firms 1 and 2 (firms, all, in work)
    // The count under the clients tells the categories and the clients the list shows.
    auto* count = w->findChild<QLabel*>("LabelCount");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text().toStdString(), " Записей: 6 (2)");
    EXPECT_EQ(gridText(clients, 0, "Автозакрепление"), "Разрешено");
    EXPECT_EQ(gridText(clients, 1, "Автозакрепление"), "Запрещено");
    // The filters: private persons of category 1; then every kind.
    chooseCategory(w, 1);
    // The buttons are taken by position: 0 is firms, 1 private persons, 2 every kind. The client
    // list is filtered in place, so the same grid pointer serves after each click.
    w->findChild<QWidget*>("rgKind")->findChildren<QRadioButton*>()[1]->click();
    EXPECT_EQ(clients->model()->rowCount(), 1);
    EXPECT_EQ(count->text().toStdString(), " Записей: 6 (1)");
    w->findChild<QWidget*>("rgKind")->findChildren<QRadioButton*>()[2]->click();
    EXPECT_EQ(clients->model()->rowCount(), 2);  // firm 3 and person 1
    picture(w, "tiering-categories.png");
}

// Rights and rows switch the commands; category 0 is untouchable whatever the rights.
// Each auto-attachment sign is drawn in the grid as its legend draws it, beside its meaning;
// the categories' legend shows the own-needs colour. The navigators move their own list.
TEST_F(CategoryWindow, TheLegendsExplainTheSignsAndTheColourAndTheNavigatorsMove) {
    framework::TMainBaseForm* w = openCategories();
    ASSERT_TRUE(w);
    auto* attach = w->findChild<QGroupBox*>("gbAttachLegend");
    ASSERT_TRUE(attach);
    EXPECT_EQ(attach->title(), "Обозначения автозакрепления");
    chooseCategory(w, 2);
    QTableView* clients = grid(w, "dbgClients");
    // The column is looked up by its caption, so the test does not depend on the column order. -1
    // means not found and stops the test before the index is used.
    int column = -1;
    for (int c = 0; c < clients->model()->columnCount(); ++c)
        if (clients->model()->headerData(c, Qt::Horizontal).toString() == "Автозакрепление")
            column = c;
    ASSERT_GE(column, 0);
    const struct {
        int attach;
        int row;  // the client of category 2 in that state, -1 none
        const char* sign;
        const char* meaning;
    } cases[] = {{1, 0, "Разрешено", " - Разрешено"},
                 {2, 1, "Запрещено", " - Запрещено"},
                 {0, -1, "Не определено", " - Не определено"}};
    // Two numberings meet here: the sign label is named by the attachment state, the meaning label
    // by its place in the legend. For the last case that pairs lblAttachSign0 with
    // gbAttachLegendText2.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.sign);
        auto* sign = w->findChild<QLabel*>(QString("lblAttachSign%1").arg(c.attach));
        auto* meaning = w->findChild<QLabel*>(QString("gbAttachLegendText%1").arg(i));
        ASSERT_TRUE(sign && meaning);
        EXPECT_EQ(sign->text().toStdString(), c.sign);
        EXPECT_EQ(meaning->text().toStdString(), c.meaning);
        // No client of category 2 is in this state, so only the legend's own texts can be checked.
        if (c.row < 0) continue;
        const QModelIndex cellIndex = clients->model()->index(c.row, column);
        EXPECT_EQ(cellIndex.data().toString(), sign->text());
        EXPECT_EQ(cellIndex.data(Qt::ForegroundRole).value<QColor>(),
                  sign->palette().color(QPalette::WindowText));
    }
    // The loop compares each cell with its own sign and would also pass if all signs had one
    // colour; this makes sure allowed and forbidden differ.
    EXPECT_NE(w->findChild<QLabel*>("lblAttachSign1")->palette().color(QPalette::WindowText),
              w->findChild<QLabel*>("lblAttachSign2")->palette().color(QPalette::WindowText));
    auto* categories = w->findChild<QGroupBox*>("gbCategoryLegend");
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->title(), "Категории");
    EXPECT_EQ(w->findChild<QLabel*>("gbCategoryLegendText0")->text(), " - Собственные нужды");
    EXPECT_EQ(w->findChild<QLabel*>("lblOwnNeedsSign")->palette().color(QPalette::Window),
              QColor(215, 228, 242));

    auto click = [&](const char* button) {
        auto* b = w->findChild<QAbstractButton*>(button);
        ASSERT_TRUE(b) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    };
    // Record numbers start at 1, so the last of the two clients of category 2 is record 2.
    click("NavClientsLast");
    EXPECT_EQ(dataSetOf(clients).recNo(), 2);
    EXPECT_EQ(dataSetOf(grid(w, "dbgCategories")).fieldByName("CLN_CATEGORY_ID").value().toInt64(),
              2)
        << "the categories stay";
    click("NavCategoriesFirst");
    EXPECT_EQ(dataSetOf(grid(w, "dbgCategories")).recNo(), 1);
    click("NavCategoriesNext");
    EXPECT_EQ(dataSetOf(grid(w, "dbgCategories")).recNo(), 2);
}

// Each case varies the rights or the category. With "11111", category 2 allows detaching but not
// deletion, and category 5 the reverse. A '0' in the fourth place ("11101") takes detaching away,
// one in the fifth ("11110") the schedule, and "10011" leaves category 2 without its change
// command while detaching and the schedule stay.
TEST_F(CategoryWindow, RightsAndTheCategorySwitchTheCommands) {
    struct Case {
        const char* mode;
        std::int64_t category;
        bool change, remove, detach, schedule;
    };
    for (const Case& c :
         {Case{"11111", 2, true, false, true, true}, Case{"11111", 5, true, true, false, true},
          Case{"11111", 0, false, false, false, true}, Case{"11101", 2, true, false, false, true},
          Case{"11110", 2, true, false, true, false}, Case{"10011", 2, false, false, true, true}}) {
        SCOPED_TRACE(std::string(c.mode) + " category " + std::to_string(c.category));
        // The rights are handed over when the window opens, so each case needs a window of its
        // own, closed at the end of the round.
        framework::TMainBaseForm* w = openCategories(c.mode);
        ASSERT_TRUE(w);
        if (c.category == 0) {
            // Category 0 lists every client without attachment; in work, firms.
            chooseCategory(w, 0);
        } else {
            chooseCategory(w, c.category);
        }
        EXPECT_EQ(enabled(w, "acChangeCategory"), c.change);
        EXPECT_EQ(enabled(w, "acDeleteCategory"), c.remove);
        EXPECT_EQ(enabled(w, "acDetachChosen"), c.detach);
        EXPECT_EQ(enabled(w, "acDetachAll"), c.detach);
        EXPECT_EQ(enabled(w, "acSchedule"), c.schedule);
        // Checking the ranges stays available in every case, even for category 0 and with rights
        // missing.
        EXPECT_TRUE(enabled(w, "acCheckRanges"));
        close(w);
    }
}

TEST_F(CategoryWindow, TheCategoryDialogChecksInOrderAndKeepsANewCategory) {
    struct Case {
        const char* what;
        const char* name;
        double from, to;
        bool unlimited;
        const char* ext;
        const char* message;
    };
    // Each row has one fault and is acceptable otherwise, so its message can come from one check
    // alone. The span 5000 to 9999.99 is free: 7000 - 6000 lies wholly inside it and fails only
    // for its order, and the taken id "S" is tried on exactly the span that the final, accepted
    // category uses.
    const Case cases[] = {
        {"a blank name", "  ", 5000, 6000, false, "", "Необходимо заполнить поле \"Название\""},
        {"inside a range", "Новая", 100, 200, false, "",
         "Диапазон пересекается с уже существующими диапазонами"},
        {"the lower bound", "Новая", 4000, 6000, false, "",
         "Нижняя граница пересекается с существующими диапазонами"},
        {"the upper bound, unlimited", "Новая", 6000, 0, true, "",
         "Верхняя граница пересекается с существующими диапазонами"},
        {"bounds reversed", "Новая", 7000, 6000, false, "", "Неверный диапазон: 7000,00 - 6000,00"},
        {"a taken external id", "Новая", 5000, 9999.99, false, "S",
         "Внешний ID S уже используется"},
    };
    framework::TMainBaseForm* w = openCategories();
    ASSERT_TRUE(w);
    // The boxes are toggled by a click, not set, so this works only on a newly opened dialog where
    // both start unchecked. Calling it twice on one dialog would switch them off again.
    auto fill = [](Dialog& d, const Case& c) {
        d.findChild<QLineEdit*>("edCategoryName")->setText(QString::fromUtf8(c.name));
        d.findChild<QCheckBox*>("chkRangeUse")->click();
        d.findChild<widgets::TNumberEdit*>("nedRangeFrom")->setValue(c.from);
        // For an unlimited range the upper edit is left alone and the case's `to` is not used.
        if (c.unlimited)
            d.findChild<QCheckBox*>("chkInfinity")->click();
        else
            d.findChild<widgets::TNumberEdit*>("nedRangeTo")->setValue(c.to);
        d.findChild<QLineEdit*>("edExtID")->setText(c.ext);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as false so that a dialog that never opened fails the check below instead of
        // passing for one that refused.
        bool stayed = false;
        okIn(
            "TfmCategory", [&](Dialog& d) { fill(d, c); }, &stayed);
        press(w, "acAddCategory");
        EXPECT_TRUE(stayed);
        EXPECT_EQ(lastMessage(), c.message);
    }
    // The same span with a free id and a new name is accepted, which shows that the six refusals
    // left nothing behind that would block it.
    okIn("TfmCategory", [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Добавить категорию");
        fill(d, {"", "Промежуточные", 5000, 9999.99, false, "MID", ""});
        picture(&d, "tiering-category-dialog.png");
    });
    press(w, "acAddCategory");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM V_ZOLV_CLIENT_CATEGORY WHERE CATEGORY_NAME = "
                        "'Промежуточные' AND RANGE_USE = 1 AND RANGE_FROM = 5000 AND EXT_ID = "
                        "'MID'"),
              1);
}

// Detaching the marked clients is all or nothing: a conflict on the second undoes the first.
TEST_F(CategoryWindow, ADetachmentConflictLeavesNothingDone) {
    const DateTime today = DateTime::today();
    // Gives firm 2 an attachment dated today, the very date the dialog is set to below. Firm 1 has
    // no such row, so its detachment succeeds before firm 2 is refused.
    session_.execute(
        "INSERT INTO CATEGORY_HISTORY (ID, ID_CLIENT, WHO, ID_CATEGORY, DATE_FROM) VALUES "
        "(50, 2, 1, 2, :D)",
        {{"D", today}});
    if (session_.inTransaction()) session_.commit();
    framework::TMainBaseForm* w = openCategories();
    ASSERT_TRUE(w);
    chooseCategory(w, 2);
    mark(grid(w, "dbgClients"), {0, 1});
    okIn("TfmDateOf", [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Открепить клиентов");
        auto* date = d.findChild<widgets::TDateTimeSelector*>("dtsDateOf");
        // Only days of this month and the first of the next can be chosen.
        EXPECT_EQ(widgets::fromQDateTime(date->minimumDateTime()).dayNumber(),
                  DateTime::fromDate(today.year(), today.month(), 1).dayNumber());
        date->setDateTime(today);
        picture(&d, "tiering-date-dialog.png");
    });
    press(w, "acDetachChosen");
    EXPECT_EQ(lastMessage(),
              "Нельзя открепить клиентов от категории!\nУ клиента \"[2] Фирма 2\" уже есть "
              "закрепление в это время ");
    // The seed holds 7 history rows and the one inserted above makes 8; a detachment of firm 1
    // left in place would make 9.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM CATEGORY_HISTORY"), 8);
    // The window's own session would see its uncommitted rows too, so 8 here shows the first
    // detachment was rolled back and not merely left uncommitted.
    EXPECT_EQ(windowSession().scalar("SELECT COUNT(*) FROM CATEGORY_HISTORY").toInt64(), 8)
        << "nothing is left pending";
}

// The first day of the next month stands for the last moment of this one.
TEST_F(CategoryWindow, DetachingOnTheNextMonthsFirstDayDetachesAtThisMonthsEnd) {
    const DateTime today = DateTime::today();
    const DateTime first = DateTime::fromDate(today.year(), today.month(), 1);
    framework::TMainBaseForm* w = openCategories();
    ASSERT_TRUE(w);
    chooseCategory(w, 2);
    mark(grid(w, "dbgClients"), {1});  // firm 2
    okIn("TfmDateOf", [&](Dialog& d) {
        d.findChild<widgets::TDateTimeSelector*>("dtsDateOf")->setDateTime(first.addMonths(1));
    });
    press(w, "acDetachChosen");
    // A detachment is stored as an attachment to category 0. The expected moment is the first of
    // next month, less one day, plus 86399999 of the day's 86400000 milliseconds: for June, 1 July
    // becomes 30 June 23:59:59.999.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM CATEGORY_HISTORY WHERE ID_CLIENT = 2 AND WHO = 1 "
                        "AND ID_CATEGORY = 0 AND DATE_FROM = :D",
                        {{"D", first.addMonths(1).addDays(-1).addDays(86399999.0 / 86400000.0)}}),
              1);
}

// A run at a moment clients have attachments from lists them and changes nothing; else it runs.
TEST_F(CategoryWindow, AScheduleRunIsRefusedWhileClientsHaveAttachmentsThenMade) {
    const DateTime today = DateTime::today();
    session_.execute(
        "INSERT INTO CATEGORY_HISTORY (ID, ID_CLIENT, WHO, ID_CATEGORY, DATE_FROM) VALUES "
        "(50, 2, 1, 2, :D)",
        {{"D", today}});
    if (session_.inTransaction()) session_.commit();
    framework::TMainBaseForm* w = openCategories();
    ASSERT_TRUE(w);
    okIn("TfmDateOf", [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Проведение регламента");
        d.findChild<widgets::TDateTimeSelector*>("dtsDateOf")->setDateTime(today);
        // The clients the run is refused for show next.
        whenModal([](QWidget* shown) {
            // Only firm 2, given a row for this moment above, stands in the way. This callback is
            // queued inside the first one, before okIn presses OK, because that press brings up
            // the list.
            EXPECT_EQ(shown->findChild<QTableView*>("DBGrid1")->model()->rowCount(), 1);
            picture(shown, "tiering-refused-clients.png");
            shown->close();
        });
    });
    press(w, "acSchedule");
    EXPECT_EQ(lastMessage(),
              "Нельзя провести регламент.\nКоличество клиентов, имеющих закрепление в это же "
              "время: 1 ");
    // The seed holds one run already, so 1 means that the refused one was not recorded.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM CATEGORY_RUN"), 1);

    // Half a day later is noon, a moment at which no client has an attachment, so the same run now
    // goes through.
    okIn("TfmDateOf", [&](Dialog& d) {
        d.findChild<widgets::TDateTimeSelector*>("dtsDateOf")->setDateTime(today.addDays(0.5));
    });
    press(w, "acSchedule");
    // rfind with position 0 tests for a prefix: only the start of the message, with its count of
    // 3, is fixed here, and whatever follows is left open.
    EXPECT_EQ(lastMessage().rfind("Регламент завершен.\nКоличество клиентов для регламента: 3.", 0),
              0u)
        << lastMessage();
    EXPECT_EQ(committed("SELECT COUNT(*) FROM CATEGORY_RUN"), 2);
    // A second run at that moment is refused in the date dialog.
    bool stayed = false;
    okIn(
        "TfmDateOf",
        [&](Dialog& d) {
            d.findChild<widgets::TDateTimeSelector*>("dtsDateOf")->setDateTime(today.addDays(0.5));
        },
        &stayed);
    press(w, "acSchedule");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(lastMessage(), "На данное время уже проведен регламент!");
}

// Attaching the marked clients is all or nothing; nothing marked is refused after the walk.
TEST_F(CategoryWindow, AttachingTheMarkedClientsIsAllOrNothing) {
    const DateTime today = DateTime::today();
    session_.execute(
        "INSERT INTO CATEGORY_HISTORY (ID, ID_CLIENT, WHO, ID_CATEGORY, DATE_FROM) VALUES "
        "(50, 5, 1, 2, :D)",
        {{"D", today}});
    if (session_.inTransaction()) session_.commit();
    framework::TMainBaseForm* w = openCategories();
    ASSERT_TRUE(w);
    chooseCategory(w, 1);
    // The messages are collected inside the dialog because lastMessage() gives only the newest
    // one, and two refusals are to be compared afterwards.
    std::vector<std::string> said;
    whenModal([&](QWidget* modal) {
        auto& d = *dynamic_cast<Dialog*>(modal);
        EXPECT_EQ(d.windowTitle(), "Клиенты");
        QTableView* list = d.findChild<QTableView*>("dbgClients");
        // The firms in work of other categories: 1, 2, 4, 5, 6, 8 and 9.
        ASSERT_EQ(list->model()->rowCount(), 7);
        // okIn presses OK once, while this dialog is taken through three attempts: nothing marked,
        // a conflicting pair, then firm 1 alone. Hence the direct use of whenModal.
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
        said.push_back(lastMessage());
        // Rows follow the list above: row 0 is firm 1 and row 3 is firm 5. Marking toggles, so the
        // later mark of row 3 takes firm 5 out and leaves firm 1 marked.
        mark(list, {0, 3});  // firm 1, and firm 5 with an attachment from today
        picture(&d, "tiering-attach-dialog.png");
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
        said.push_back(lastMessage());
        EXPECT_TRUE(d.isVisible());
        mark(list, {3});  // firm 5 unmarked: firm 1 alone
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
        // Reached with the dialog open only if the last attempt was refused too; Cancel then lets
        // the press return, and the counts below report the failure.
        if (d.isVisible()) QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
    });
    press(w, "acAddClients");
    // Fatal, because the two lines after it index into the list.
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "Не выбрано ни одной записи");
    EXPECT_EQ(said[1],
              "Провести перезакрепление нельзя!\nУ клиента \"[5] Фирма 5\" уже есть "
              "закрепление в это время ");
    // The refused walk left nothing; the accepted one attached firm 1 alone.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM CATEGORY_HISTORY"), 9);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM CATEGORY_HISTORY WHERE ID_CLIENT = 1 AND WHO = 1 "
                        "AND ID_CATEGORY = 1 AND DATE_FROM = :D",
                        {{"D", today}}),
              1);
}

TEST_F(CategoryWindow, SettingsShowStoredCodesAndSaveTheirOwn) {
    // 'X' is a code the list does not know. The dialog shows it as the month, and OK then stores
    // 'M' in its place although nobody touched that box.
    session_.execute("UPDATE CATEGORY_SETTING SET VALUE = 'X' WHERE NAME = 'PERIOD_MEASUREMENT'");
    session_.execute("UPDATE CATEGORY_SETTING SET VALUE = '0' WHERE NAME = 'WITH_DPOS'");
    session_.execute("UPDATE CATEGORY_SETTING SET VALUE = '3' WHERE NAME = 'PERIOD_LENGTH'");
    if (session_.inTransaction()) session_.commit();
    framework::TMainBaseForm* w = openCategories();
    ASSERT_TRUE(w);
    okIn("TfmSettings", [&](Dialog& d) {
        EXPECT_EQ(d.findChild<QSpinBox*>("sedPeriodLength")->value(), 3);
        EXPECT_EQ(d.findChild<QComboBox*>("cbxPeriodMeasurement")->currentText(), "Месяц");
        EXPECT_TRUE(d.findChild<QWidget*>("rgEstimateSumprice")
                        ->findChildren<QRadioButton*>()[0]
                        ->isChecked());
        // The one setting changed by hand; it is expected back as 'DOP'.
        d.findChild<QWidget*>("rgPeriodFinish")->findChildren<QRadioButton*>()[0]->click();
        picture(&d, "tiering-settings.png");
        // Shift+Insert pastes nothing into the length: both keys are Enter there.
        auto* length = d.findChild<QSpinBox*>("sedPeriodLength");
        // The clipboard holds a digit the length would accept, so a paste that got through would
        // show as a value other than 3.
        QApplication::clipboard()->setText("9");
        QTest::keyClick(length, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(length->value(), 3);
    });
    press(w, "acSettings");
    EXPECT_TRUE(messages().messages.empty()) << lastMessage();  // choosing an item is no command
    // Each of the four conditions names a different setting, so 4 means that all of them hold: the
    // corrected, the changed and the two untouched values.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM CATEGORY_SETTING WHERE (NAME = 'PERIOD_MEASUREMENT' "
                        "AND VALUE = 'M') OR (NAME = 'WITH_DPOS' AND VALUE = '0') OR (NAME = "
                        "'PERIOD_FINISH' AND VALUE = 'DOP') OR (NAME = 'PERIOD_LENGTH' AND VALUE "
                        "= '3')"),
              4);
}

TEST_F(CategoryWindow, HistoriesListAndDeleteWithRightThree) {
    framework::TMainBaseForm* w = openCategories();
    ASSERT_TRUE(w);
    chooseCategory(w, 2);
    grid(w, "dbgClients")->setCurrentIndex(grid(w, "dbgClients")->model()->index(0, 0));
    whenModal([&](QWidget* modal) {
        auto& d = *dynamic_cast<Dialog*>(modal);
        EXPECT_EQ(d.windowTitle(), "История клиента \"Фирма 1\"");
        QTableView* rows = d.findChild<QTableView*>("dbgHistory");
        EXPECT_EQ(rows->model()->rowCount(), 2);
        picture(&d, "tiering-client-history.png");
        rows->setCurrentIndex(rows->model()->index(0, 0));
        // The answer to the deletion's question has to be queued before the click, which asks it
        // and goes on at once with what it finds.
        messages().answers.push_back(true);
        QTest::mouseClick(d.findChild<QAbstractButton*>("acDeleteBtn"), Qt::LeftButton);
        EXPECT_EQ(rows->model()->rowCount(), 1);
        // Closed without any OK: the deletion is expected to be committed already, which the check
        // after the press confirms from another session.
        d.close();
    });
    press(w, "acHistory");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM CATEGORY_HISTORY WHERE ID = 1"), 0)
        << "kept with its command";
    // A client without history: a note instead of the window.
    chooseCategory(w, 0);
    // No dialog callback is queued here, since only a message is expected for a client without
    // history.
    press(w, "acHistory");
    EXPECT_NE(lastMessage().find("нет истории закрепления за категориями"), std::string::npos);

    whenModal([&](QWidget* modal) {
        auto& d = *dynamic_cast<Dialog*>(modal);
        EXPECT_EQ(d.windowTitle(), "Регламентные операции");
        EXPECT_EQ(d.findChild<QTableView*>("dbgHistory")->model()->rowCount(), 1);
        picture(&d, "tiering-schedule-history.png");
        d.close();
    });
    press(w, "acScheduleHistory");
}

}  // namespace
