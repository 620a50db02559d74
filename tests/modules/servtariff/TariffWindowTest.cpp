// The tariffs window driven as a person drives it, as the plain login OPERATOR with the rights
// it is opened with, on the module's fixture (schema/seed/ServtariffFixture.md), on both
// servers. Tariffs 801, 802, 803 are rows 0 .. 2; 801's clients: firm 1 (a consignee), firm 2
// (a buyer), firm 3 (a client, inactive) and person 1.
#include "ModuleHarness.h"
#include "WindowProbes.h"

#include "schema/seed/ServtariffFixture.h"

#include "framework/TMainBaseForm.h"

#include "core/DateTime.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "db/RoutineRegistry.h"
#include "db/RowSet.h"
#include "widgets/ControlFunctions.h"
#include "widgets/TDateTimeSelector.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

namespace {

using moduletest::actionEnabled;
using moduletest::dataSetOf;

// Tests that drive the tariffs window through its own widgets and check the outcome twice: in the
// grids and message recorder, and with SQL on the server. The fixture class opens the window with
// a string of rights and offers helpers that select a tariff, trigger an action or click a cell.
// An action that opens a dialog blocks until the dialog closes, so the handler given to whenModal
// and the answers to questions have to be set up before the click or trigger. Later steps in a
// test often rely on the rows, marks and current row that earlier steps left.
constexpr const char* kService = "824B91B5-0B44-4663-A17F-43ECCAA3FBCE";
// The leading "1" and the eight rights.
constexpr const char* kAllRights = "111111111";

class TariffWindow : public moduletest::ModuleTest {
protected:
    // The constructor runs before SetUp, so the module and its seed are already chosen when the
    // base class prepares the test.
    TariffWindow() { startFrom("servtariff", &schema::seedServtariffFixture); }
    void SetUp() override {
        ModuleTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before signing in.
        if (HasFatalFailure()) return;
        signInAs("OPERATOR");
    }
    // Position 0 of the mode is the leading "1" and right n stands at position n. A failed open is
    // reported but does not stop the test, so callers assert the pointer before using it.
    framework::TMainBaseForm* openTariffs(const std::string& mode = kAllRights) {
        framework::TMainBaseForm* w = open("Servtariff.so", kService, mode);
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Makes the row current and waits for the details, read 400 ms after the last move.
    static void selectTariff(QWidget* w, int row, std::int64_t id) {
        // value(0) gives null when the window has no such grid, which the next line turns into a
        // failure instead of a crash.
        QTableView* g = w->findChildren<QTableView*>("DBGrid1").value(0);
        ASSERT_TRUE(g);
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, 1));
        // Checks that the row really holds the expected tariff, so a changed sort order fails here
        // and not in some later count.
        ASSERT_EQ(dataSetOf(g).fieldByName("TARIFF_ID").asInteger(), id);
        auto* timer = w->findChild<QTimer*>("tmrFollowTariff");
        ASSERT_TRUE(timer && timer->isActive()) << "the details wait for the last move";
        // Up to 200 waits of 10 ms, about 2 seconds against the 400 ms delay. qWait keeps the
        // event loop running, without which the timer could not fire; the loop ends as soon as it
        // has.
        for (int i = 0; i < 200 && timer->isActive(); ++i) QTest::qWait(10);
        ASSERT_FALSE(timer->isActive());
    }
    static void trigger(QWidget* w, const char* action) {
        auto* a = w->findChild<QAction*>(action);
        // A failed ASSERT leaves only this helper, and the calling test goes on. The action is
        // therefore not triggered, and the checks that follow in the test fail as well.
        ASSERT_TRUE(a) << action;
        // QAction::trigger does nothing on a disabled action, so without this check a missing
        // right or a wrong current row would pass silently.
        ASSERT_TRUE(a->isEnabled()) << action << " is disabled";
        a->trigger();
    }
    // Clicks the cell of the grid's row in the column of that field.
    static void clickCell(QTableView* g, int row, const char* field) {
        // The cast is unchecked: the grid must be one whose model is a DataSetModel, which is what
        // can turn a field name into a column.
        auto* model = static_cast<data::DataSetModel*>(g->model());
        const QModelIndex index = model->index(row, model->columnOfField(field));
        // visualRect is in viewport coordinates, so a cell scrolled out of view would have its
        // centre outside the viewport and the click would miss it.
        g->scrollTo(index);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
    }
    // Returns the captions as the grid shows them, top to bottom, so comparing the whole vector
    // checks the order as well as the filter.
    std::vector<std::string> clients(QWidget* w) {
        std::vector<std::string> out;
        QTableView* g = moduletest::gridNamed(w, "dbgClientOfTariff");
        for (int row = 0; row < g->model()->rowCount(); ++row)
            out.push_back(gridText(g, row, "[№] Название").toStdString());
        return out;
    }
    // Returns the first value of the query as a number. Most callers count rows, but a query for a
    // single field works too, as with IS_ACTIVE in the removal test.
    std::int64_t count(const std::string& sql) { return session_.scalar(sql).toInt64(); }
};

using Names = std::vector<std::string>;

// The periods the window hands the package's assignment routines while it lives: the stand-in
// makes whole months of whatever it gets, so only the call shows what the window sent.
class PassedPeriods {
public:
    // Puts a recording wrapper in place of each routine's registered body. The wrapper notes the
    // period and then runs the original, so the assignment still takes place.
    PassedPeriods() {
        for (const char* name : {"ASSIGN_CLIENT_TARIFF", "CLIENT_UPDATE_DATE"}) {
            const db::RoutineDef* def =
                db::RoutineRegistry::global().find("PCK_ZOLV_SMC_TARIFF", name);
            // A full copy is kept before the registry entry is replaced, because the destructor
            // needs the original definition to put it back.
            saved_.push_back(*def);
            db::RoutineDef watched = *def;
            // The original body is captured by value and so stays callable after the replacement.
            // The object itself is captured by pointer and must outlive every call made through
            // the wrapper.
            watched.body = [this, body = def->body](db::CallContext& c) {
                // The first 19 characters of the ISO text are the date and time to the second, as
                // in 2024-03-01T00:00:00. Begin and end are joined by one space into a single
                // entry.
                periods.push_back(c.in("P_ACTIVITY_DATE").toDateTime().toIso().substr(0, 19) + " " +
                                  c.in("P_INACTIVITY_DATE").toDateTime().toIso().substr(0, 19));
                // Runs after the period is noted, so a call is listed even if the routine itself
                // then fails.
                body(c);
            };
            db::RoutineRegistry::global().replace(std::move(watched));
        }
    }
    // The registry is global, so the originals must return before this object goes. Otherwise a
    // later test would call a wrapper that points at a destroyed recorder.
    ~PassedPeriods() {
        for (auto& def : saved_) db::RoutineRegistry::global().replace(def);
    }
    // One entry per call of either routine, in the order of the calls; an assignment followed by a
    // change of dates gives two entries.
    std::vector<std::string> periods;

private:
    std::vector<db::RoutineDef> saved_;
};

TEST_F(TariffWindow, TheDetailsFollowTheTariffAndTheFiltersNarrowTheClients) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    // "Все" with "Клиент" ticked: clients of type 0 and the private persons.
    EXPECT_EQ(clients(w), (Names{"[1] Частное лицо 1", "[3] Фирма 3"}));
    auto* consignee = w->findChild<QCheckBox*>("cbClientType1");
    auto* buyer = w->findChild<QCheckBox*>("cbClientType2");
    QTest::mouseClick(consignee, Qt::LeftButton);
    QTest::mouseClick(buyer, Qt::LeftButton);
    // The two clients already shown plus firm 1, the consignee, and firm 2, the buyer.
    EXPECT_EQ(clients(w).size(), 4u);
    picture(w, "servtariff-tariffs.png");
    // "Фирмы": no persons; with no box ticked, no client at all.
    w->findChild<QWidget*>("rgClients")->findChild<QRadioButton*>("RadioItem0")->click();
    EXPECT_EQ(clients(w).size(), 3u);
    // Each click toggles. The first box was ticked when the window opened and the other two were
    // ticked above, so one click on each leaves none ticked.
    for (const char* box : {"cbClientType0", "cbClientType1", "cbClientType2"})
        QTest::mouseClick(w->findChild<QCheckBox*>(box), Qt::LeftButton);
    EXPECT_TRUE(clients(w).empty());
    // "Частные лица" hides the firm types.
    w->findChild<QWidget*>("rgClients")->findChild<QRadioButton*>("RadioItem1")->click();
    EXPECT_EQ(clients(w), (Names{"[1] Частное лицо 1"}));
    EXPECT_FALSE(w->findChild<QWidget*>("gbFirmType")->isVisible());
    EXPECT_EQ(gridText(moduletest::gridNamed(w, "dbgClientOfTariff"), 0, "Период действия"),
              "01.01.2024 - 31.12.2024");

    selectTariff(w, 1, 802);
    // The count belongs to 802, so it also proves that the details were read again once the timer
    // had fired.
    EXPECT_EQ(moduletest::gridNamed(w, "dbgServiceOfTariff")->model()->rowCount(), 3);
    selectTariff(w, 2, 803);
    // Tariff 803 has neither services nor clients, so there is nothing to detach or to look into,
    // while attaching a service remains possible.
    EXPECT_FALSE(actionEnabled(w, "acDisassignServiceTariff"));
    EXPECT_FALSE(actionEnabled(w, "acServiceOfClient"));
    EXPECT_TRUE(actionEnabled(w, "acAssignServiceTariff"));
    // Closed before the next window opens, because the last checks of this test look at the filter
    // state that this window leaves behind.
    close(w);

    // Without right 7 clients are neither attached nor detached; without right 6, services.
    w = openTariffs("111111001");
    ASSERT_TRUE(w);
    // In "111111001" the zeros stand at positions 6 and 7, so rights 6 and 7 are withheld while 1
    // to 5 and 8 are granted.
    EXPECT_FALSE(actionEnabled(w, "acAssignClientsTariff"));
    EXPECT_FALSE(actionEnabled(w, "acDisassignClientsTariff"));
    EXPECT_FALSE(actionEnabled(w, "actUpdateDateClient"));
    EXPECT_FALSE(actionEnabled(w, "acAssignServiceTariff"));
    EXPECT_TRUE(actionEnabled(w, "actClientTariffAllCheck")) << "edit marks need no right";
    // The firm types come back as the window before left them: none ticked.
    for (const char* box : {"cbClientType0", "cbClientType1", "cbClientType2"})
        EXPECT_FALSE(w->findChild<QCheckBox*>(box)->isChecked()) << box;
}

TEST_F(TariffWindow, ATariffIsCreatedAndEditedThroughItsWizard) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    // A blank name keeps the wizard open with the warning; a name closes it.
    whenModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Добавление тарифа");
        picture(d, "servtariff-tariff-wizard.png");
        // Three spaces, not an empty text: the check must treat a name of blanks as not filled in.
        d->findChild<QLineEdit*>("edName")->setText("   ");
        d->findChild<QDoubleSpinBox*>("edPrice")->setValue(2500);
        d->findChild<QPushButton*>("OkBtn")->click();
        // The first OK must leave the dialog open, since the same dialog is then corrected and
        // accepted with the second OK.
        EXPECT_TRUE(d->isVisible());
        d->findChild<QLineEdit*>("edName")->setText("Премиум");
        d->findChild<QPushButton*>("OkBtn")->click();
    });
    // Returns only when the wizard has closed, so the handler above has run in full by the time
    // the checks below start.
    click(w, "btnCreateTariff");
    // Exactly one message for two presses of OK: the blank name was refused and the second attempt
    // passed without a word.
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(messages().messages[0].text, "Необходимо заполнить поле \"Название\"");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_TARIFF WHERE TARIFF_NAME = 'Премиум' AND PRICE = "
                    "2500"),
              1)
        << "committed at the end of the action";
    // The new tariff has to be the current row, because the edit further down opens the wizard on
    // whichever row is current.
    EXPECT_EQ(dataSetOf(w->findChildren<QTableView*>("DBGrid1").value(0))
                  .fieldByName("TARIFF_NAME")
                  .asString(),
              "Премиум");
    // Cancel adds nothing.
    whenModal([](QWidget* d) { d->findChild<QPushButton*>("CancelBtn")->click(); });
    click(w, "btnCreateTariff");
    // The three tariffs of the fixture plus the one just created; the cancelled wizard left no row
    // behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_TARIFF"), 4);
    whenModal([](QWidget* d) {
        // The wizard opens filled from the current row, which also shows that the cancelled
        // creation did not move it.
        EXPECT_EQ(d->findChild<QLineEdit*>("edName")->text(), "Премиум");
        d->findChild<QLineEdit*>("edName")->setText("Премиум плюс");
        d->findChild<QPushButton*>("OkBtn")->click();
    });
    click(w, "btnUpdateTariff");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_TARIFF WHERE TARIFF_NAME = 'Премиум плюс'"), 1);
}

TEST_F(TariffWindow, RemovalsTakeTheMarkedClientsOrTheCurrentOneAndKeepTheNeighbour) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    // "Клиент" is ticked from the start, so ticking the other two types brings all four clients of
    // tariff 801 into the grid.
    for (const char* box : {"cbClientType1", "cbClientType2"})
        QTest::mouseClick(w->findChild<QCheckBox*>(box), Qt::LeftButton);
    QTableView* g = moduletest::gridNamed(w, "dbgClientOfTariff");
    // A reference to the grid's own data set, so the field checks below read whichever row is
    // current at that moment.
    data::DataSet& ds = dataSetOf(g);
    ASSERT_EQ(g->model()->rowCount(), 4);  // person 1, firms 1, 2, 3
    // The first row removed: the new first row is current.
    g->setCurrentIndex(g->model()->index(0, 2));
    // The answer is queued first, because the question is asked and answered while the trigger is
    // still running.
    messages().answers.push_back(true);
    trigger(w, "acDisassignClientsTariff");
    ASSERT_FALSE(messages().questions.empty());
    EXPECT_NE(messages().questions.back().text.find("[1] Частное лицо 1"), std::string::npos);
    EXPECT_EQ(ds.fieldByName("CLIENT_ID").asInteger(), 1);
    // Person 1 and firm 1 both have CLIENT_ID 1, so the id alone would not show that the row
    // changed. The status tells them apart: 0 for the person, 1 for the firm.
    EXPECT_EQ(ds.fieldByName("CLIENT_STATUS").asInteger(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_CLIENT_TARIFF WHERE ID = 813"), 0);
    // One client marked for editing that is not the current row: the marked one goes.
    clickCell(g, 2, "EDIT_CHECK");  // firm 3
    EXPECT_EQ(ds.fieldByName("CLIENT_ID").asInteger(), 3);
    EXPECT_EQ(ds.fieldByName("EDIT_CHECK").asInteger(), 1) << "the mark kept on the server";
    // Moves the current row away from the marked one, so the removal has to choose between firm 1,
    // which is current, and firm 3, which is marked.
    g->setCurrentIndex(g->model()->index(0, 2));  // firm 1
    messages().answers.push_back(true);
    trigger(w, "acDisassignClientsTariff");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_CLIENT_TARIFF WHERE ID = 814"), 0);
    // 811 is the assignment of firm 1, the current row. It must survive, since a mark takes
    // precedence over the current row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_CLIENT_TARIFF WHERE ID = 811"), 1);
    // Activity by a click on its column.
    clickCell(g, 1, "IS_ACTIVE");  // firm 2
    // Here count returns the field itself: firm 2 was active, and one click on the cell turned the
    // 1 into 0.
    EXPECT_EQ(count("SELECT IS_ACTIVE FROM ZSMC_CLIENT_TARIFF WHERE ID = 812"), 0);
    EXPECT_EQ(ds.fieldByName("CLIENT_ID").asInteger(), 2) << "the row stays current";
    // A service detached, after the question.
    w->findChild<QTabWidget*>("pcDetails")->setCurrentIndex(1);
    messages().answers.push_back(true);
    trigger(w, "acDisassignServiceTariff");
    // Tariff 801 starts with services 701 and 702. The current one, 701, is detached, and the
    // check below finds 702 as the current row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_SERVICE_TARIFF WHERE ID_TARIFF = 801"), 1);
    EXPECT_EQ(dataSetOf(moduletest::gridNamed(w, "dbgServiceOfTariff"))
                  .fieldByName("SERVICE_ID")
                  .asInteger(),
              702);
}

TEST_F(TariffWindow, ClientsAreAttachedForThePreviousMonthAndOnlyTheVisibleMarkedOnes) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    selectTariff(w, 2, 803);
    // Taken from the database and not from the local clock, so the expected month is based on the
    // server's date even where the two differ.
    const core::DateTime today = widgets::GetDBCurrDate(windowSession());
    // Goes to day 1 first and then back a month: 31.03.2024 becomes 01.03.2024 and then
    // 01.02.2024. Starting from day 1 means no day of the month can be missing in the shorter
    // month.
    const core::DateTime previous =
        core::DateTime::fromDate(today.year(), today.month(), 1).addMonths(-1);
    whenModal([&](QWidget* d) {
        EXPECT_EQ(d->findChild<widgets::TDateTimeSelector*>("dtsBegin")->DateTime(), previous);
        auto* view = d->findChild<QTableView*>("DBGrid1");
        ASSERT_TRUE(view);
        // Firms in work of type "Клиент": firm 3 and firm 6 ...; mark the first two rows.
        mark(view, {0, 1});
        const QString first = gridText(view, 0, "[№] Клиент");
        const QString second = gridText(view, 1, "[№] Клиент");
        EXPECT_FALSE(first.isEmpty());
        // Ticking "Грузополучатель" shows more rows; the marked ones stay marked.
        picture(d, "servtariff-assign-clients.png");
        d->findChild<QPushButton*>("OkBtn")->click();
    });
    trigger(w, "acAssignClientsTariff");
    // Two rows for two marks: the other firms listed in the dialog were not attached.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_CLIENT_TARIFF WHERE ID_TARIFF = 803"), 2);
    const db::RowSet a = session_.fetch(
        "SELECT ACTIVITY_DATE, INACTIVITY_DATE, WHO FROM ZSMC_CLIENT_TARIFF WHERE ID_TARIFF = 803");
    EXPECT_EQ(a.value(0, "ACTIVITY_DATE").toDateTime(), previous);
    // The last day of the same month: from 01.02.2024 a month forward is 01.03.2024, and a day
    // back is 29.02.2024.
    EXPECT_EQ(a.value(0, "INACTIVITY_DATE").toDateTime(), previous.addMonths(1).addDays(-1));
    EXPECT_EQ(a.value(0, "WHO").toInt64(), 1) << "the dialog opens on firms";
}

// A client's activity is drawn as its picture (green active, grey inactive), which the legend
// "Активность" explains.
TEST_F(TariffWindow, TheActivityIsDrawnAsItsPictureWithItsLegend) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    // Shows all four clients, so the picture is checked on active and inactive rows alike.
    for (const char* box : {"cbClientType1", "cbClientType2"})
        QTest::mouseClick(w->findChild<QCheckBox*>(box), Qt::LeftButton);
    QTableView* g = moduletest::gridNamed(w, "dbgClientOfTariff");
    auto* model = static_cast<data::DataSetModel*>(g->model());
    data::DataSet& ds = dataSetOf(g);
    const int column = model->columnOfField("IS_ACTIVE");
    // A negative column would give an invalid index and an empty rectangle, and the pixel checks
    // below would then sample the wrong place.
    ASSERT_GE(column, 0);
    // The viewport is grabbed, not the whole grid, because visualRect below counts from the
    // viewport's corner and leaves out the headers.
    const QImage shot = g->viewport()->grab().toImage();
    int inactive = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        // Reads the value by row number without moving the current row, so no selection change can
        // disturb the drawing.
        const bool active = ds.valueAt(row, ds.fieldByName("IS_ACTIVE").index()).toInt64() == 1;
        inactive += active ? 0 : 1;
        const QRect cell = g->visualRect(model->index(row, column));
        // Samples the middle of a picture 12 pixels high and centred in the cell: in a cell 24
        // high that is 6 down to its top edge and 6 more to its middle. Sideways the point lies 16
        // pixels from the cell's left edge.
        const QColor centre =
            shot.pixelColor(cell.left() + 16, cell.top() + (cell.height() - 12) / 2 + 6);
        EXPECT_EQ(centre, active ? QColor(0x2E, 0x9D, 0x32) : QColor(0xB0, 0xB0, 0xB0))
            << "row " << row;
    }
    // Makes sure the loop met both colours; with no inactive row the grey would have gone
    // unchecked.
    EXPECT_EQ(inactive, 1) << "firm 3";
    auto* legend = w->findChild<QGroupBox*>("gbActivity");
    ASSERT_TRUE(legend);
    EXPECT_EQ(legend->title(), "Активность");
    EXPECT_EQ(legend->findChild<QLabel*>("lblActive")->text(), " - Активен");
    EXPECT_EQ(legend->findChild<QLabel*>("lblInactive")->text(), " - Неактивен");
    EXPECT_FALSE(legend->findChild<QLabel*>("imgActive")->pixmap().isNull());
}

// Space on the edit column marks a client for editing and takes the mark off again, kept on the
// server as a click keeps it; on another column it marks nothing.
TEST_F(TariffWindow, SpaceOnTheEditColumnTogglesTheEditMark) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    QTableView* g = moduletest::gridNamed(w, "dbgClientOfTariff");
    auto* model = static_cast<data::DataSetModel*>(g->model());
    data::DataSet& ds = dataSetOf(g);
    // Counts the marks kept on the server through the window's own session, not through session_,
    // which count uses.
    auto marks = [this] {
        return windowSession().scalar("SELECT COUNT(*) FROM X$ORDER_LINES_REPORT").toInt64();
    };
    g->setFocus();
    g->setCurrentIndex(model->index(1, model->columnOfField("CLIENT_CAPTION")));
    // Remembered so that both passes below can show that marking leaves the same client current.
    const std::int64_t client = ds.fieldByName("CLIENT_ID").asInteger();
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(ds.fieldByName("EDIT_CHECK").asInteger(), 0) << "not on the edit column";
    EXPECT_EQ(marks(), 0);
    // The first press sets the mark and the second takes it off. Only this client is ever marked,
    // so the expected field value is also the expected number of marks on the server.
    for (int expected : {1, 0}) {
        // Set again on each pass, so that the key goes to the edit column whichever cell the
        // previous press left current.
        g->setCurrentIndex(
            model->index(g->currentIndex().row(), model->columnOfField("EDIT_CHECK")));
        QTest::keyClick(g, Qt::Key_Space);
        EXPECT_EQ(ds.fieldByName("CLIENT_ID").asInteger(), client) << "the row stays current";
        EXPECT_EQ(ds.fieldByName("EDIT_CHECK").asInteger(), expected);
        EXPECT_EQ(marks(), expected) << "kept on the server";
    }
}

// Whatever day and hour the period selectors show, an assignment and a change of its dates send
// the first day of the begin month and the last day of the end month.
TEST_F(TariffWindow, AssignmentPeriodsAreWholeMonthsAsSent) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    selectTariff(w, 2, 803);
    // Created before the first assignment and kept to the end of the test, so both actions below
    // pass through the wrappers.
    PassedPeriods passed;
    auto pickPeriod = [](QWidget* d, core::DateTime begin, core::DateTime end) {
        d->findChild<widgets::TDateTimeSelector*>("dtsBegin")->setDateTime(begin);
        d->findChild<widgets::TDateTimeSelector*>("dtsEnd")->setDateTime(end);
    };
    whenModal([&](QWidget* d) {
        // Only one client is marked, so the assignment makes one call and leaves one entry to
        // compare.
        mark(d->findChild<QTableView*>("DBGrid1"), {0});
        // 15.03.2024 10:30 must be sent as 01.03.2024 and 10.04.2024 08:00 as 30.04.2024, both at
        // midnight.
        pickPeriod(d, core::DateTime::fromDateTime(2024, 3, 15, 10, 30, 0),
                   core::DateTime::fromDateTime(2024, 4, 10, 8, 0, 0));
        d->findChild<QPushButton*>("OkBtn")->click();
    });
    trigger(w, "acAssignClientsTariff");
    EXPECT_EQ(passed.periods, Names{"2024-03-01T00:00:00 2024-04-30T00:00:00"});

    QTableView* g = moduletest::gridNamed(w, "dbgClientOfTariff");
    // The client just attached is the only row of this tariff, so row 0 below is certain to be
    // that client.
    ASSERT_EQ(g->model()->rowCount(), 1);
    clickCell(g, 0, "EDIT_CHECK");
    whenModal([&](QWidget* d) {
        // The edges of a month: the last second of 29 February still begins on 01.02.2024, and the
        // first second after midnight on 1 December ends on 31.12.2024 without slipping into a
        // neighbouring month.
        pickPeriod(d, core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59),
                   core::DateTime::fromDateTime(2024, 12, 1, 0, 0, 1));
        d->findChild<QPushButton*>("OkBtn")->click();
    });
    trigger(w, "actUpdateDateClient");
    // Stops the test if the second call is missing, since the next line reads entry 1.
    ASSERT_EQ(passed.periods.size(), 2u);
    EXPECT_EQ(passed.periods[1], "2024-02-01T00:00:00 2024-12-31T00:00:00");
}

TEST_F(TariffWindow, TheServicesWindowRefusesToDeleteAServiceInUseWithTheReason) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    whenModal([&](QWidget* d) {
        auto* view = d->findChild<QTableView*>("DBGrid1");
        ASSERT_TRUE(view);
        ASSERT_EQ(view->model()->rowCount(), 5);
        picture(d, "servtariff-services.png");
        // Row 0 has been charged for and row 2 belongs to a tariff. Neither is deleted, so the row
        // numbers stay valid for the next case and for row 3 after the loop.
        const struct {
            int row;
            const char* reason;
        } cases[] = {{0, "По услуге проводились списания."}, {2, "Услуга закреплена за тарифом."}};
        for (const auto& c : cases) {
            view->setCurrentIndex(view->model()->index(c.row, 0));
            messages().answers.push_back(true);
            d->findChild<QAction*>("acDelete")->trigger();
            ASSERT_FALSE(messages().messages.empty());
            // Looks for the reason inside the text, so the message may carry other words around
            // it.
            EXPECT_NE(messages().messages.back().text.find(c.reason), std::string::npos)
                << messages().messages.back().text;
        }
        view->setCurrentIndex(view->model()->index(3, 0));  // 704, free
        messages().answers.push_back(true);
        d->findChild<QAction*>("acDelete")->trigger();
        EXPECT_EQ(view->model()->rowCount(), 4);
        d->findChild<QPushButton*>("OkBtn")->click();
    });
    click(w, "btnService");
    // Checked after the dialog has closed, so the deletion is confirmed on the server and not only
    // in the dialog's grid.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_SERVICE WHERE ID = 704"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_SERVICE"), 4);
}

// A client's services: one call per service of the tariff, marked or not.
TEST_F(TariffWindow, AClientsServicesAreTakenOrLeftOnePerService) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    QTableView* g = moduletest::gridNamed(w, "dbgClientOfTariff");
    g->setCurrentIndex(g->model()->index(0, 2));  // person 1, who leaves out 702
    ASSERT_EQ(dataSetOf(g).fieldByName("CLIENT_STATUS").asInteger(), 0);
    whenModal([&](QWidget* d) {
        auto* view = d->findChild<QTableView*>("DBGrid1");
        ASSERT_TRUE(view);
        data::DataSet& rows = dataSetOf(view);
        std::string marks;
        // Walks the whole data set in row order and joins the marks into one string, one character
        // per service.
        for (rows.first(); !rows.eof(); rows.next()) marks += rows.fieldByName("RCHECK").asString();
        EXPECT_EQ(marks, "+-") << "701 taken, 702 left out";
        // Marking toggles, so "+-" becomes "-+": 701 is now left out and 702 is taken.
        mark(view, {0, 1});
        picture(d, "servtariff-client-services.png");
        d->findChild<QPushButton*>("OkBtn")->click();
    });
    trigger(w, "acServiceOfClient");
    // The text after << is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
    // The table lists the services a client does not take. WHO = 0 restricts it to the person,
    // because firm 1 shares the client id.
    const db::RowSet left = session_.fetch(
        "SELECT ID_SERVICE FROM ZSMC_NOT_CLIENT_SERVICE WHERE ID_TARIFF = 801 AND ID_CLIENT = 1 "
        "AND WHO = 0");
    // One row, not two: 702, which was left out before, must have lost its row when 701 gained
    // one.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.value(0, "ID_SERVICE").toInt64(), 701);
    // The empty tariff takes the marked services of those not in it.
    selectTariff(w, 2, 803);
    whenModal([&](QWidget* d) {
        auto* view = d->findChild<QTableView*>("DBGrid1");
        ASSERT_TRUE(view);
        // The tariff has no services yet, so all five are on offer.
        ASSERT_EQ(view->model()->rowCount(), 5);
        mark(view, {0, 3});  // 701, 704
        picture(d, "servtariff-assign-services.png");
        d->findChild<QPushButton*>("OkBtn")->click();
    });
    trigger(w, "acAssignServiceTariff");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ZSMC_SERVICE_TARIFF WHERE ID_TARIFF = 803 AND "
                    "ID_SERVICE IN (701, 704)"),
              2);
    // The window's own grid must show the two new services without the tariff being selected
    // again.
    EXPECT_EQ(moduletest::gridNamed(w, "dbgServiceOfTariff")->model()->rowCount(), 2);
}

}  // namespace
