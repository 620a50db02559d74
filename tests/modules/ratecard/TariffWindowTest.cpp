/*
 * Drives the ratecard tariff window through its grids, buttons and dialogs: listing tariffs and
 * their periods, access rights, and adding, changing, copying and deleting. The fixture commits
 * two more tariffs beside the seed's and signs in as the operator, and each test opens the window
 * itself. inDialog, or whenModal directly, is set up before press(), because the click that opens
 * a dialog returns only when the dialog has closed. committed() then reads through a session of
 * its own to tell stored rows from those the window merely shows.
 */
#include "ModuleHarness.h"

#include "framework/QueryDataSet.h"
#include "framework/TDlgBaseForm.h"
#include "framework/TMainBaseForm.h"

#include "widgets/TDateTimeSelector.h"

#include "core/DateTime.h"
#include "core/MessageService.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "db/Session.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

#include <functional>

namespace {

using core::DateTime;
using Dialog = framework::TDlgBaseForm;

// Both the name open() is given and the title the window is expected to show.
constexpr const char* kService = "Тарифы цен клиентов (ОЦ)";
// Grouped because all five need a current period and right 2, so one flag in the tests covers
// them; acAddPeriod is left out since it also works for a tariff without periods.
const char* const kPeriodActions[] = {"acAddAsPeriod", "acChangePeriod", "acDeletePeriod",
                                      "acDetails", "acClearPeriods"};

// The seed's tariff 1 "Цены партнёров" with its one period (section "Соседи"), and here the
// tariff 2 "Опт" with periods from 01.02.2024 (a section and a rule) and 01.05.2024, and the
// tariff 3 "Пустой" without periods.
class TariffWindow : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        session_.execute(
            "INSERT INTO PL_PRICE_LIST (ID, NAME, COMMENTS) VALUES (2, 'Опт', 'Оптовые клиенты'), "
            "(3, 'Пустой', 'Без периодов')");
        session_.execute(
            "INSERT INTO PL_PERIOD (ID, ID_PRICE_LIST, START_DATE) VALUES (2, 2, :A), (3, 2, :B)",
            {{"A", DateTime::fromDate(2024, 2, 1)}, {"B", DateTime::fromDate(2024, 5, 1)}});
        session_.execute("INSERT INTO PL_SECTION (ID, ID_PERIOD, NAME) VALUES (2, 2, 'Все')");
        session_.execute("INSERT INTO PL_SECTION_ISSUER (ID_SECTION, ID_EMITENT) VALUES (2, 1)");
        session_.execute(
            "INSERT INTO PL_RULE (ID, ID_SECTION, TYPE_VAL, VALUE) VALUES (2, 2, 'P', -3)");
        if (session_.inTransaction()) session_.commit();
        signInAs("OPERATOR");
    }

    framework::TMainBaseForm* openTariffs(const std::string& mode = "111") {
        return open("Ratecard.so", kService, mode);
    }
    static QTableView* grid(QWidget* w, const char* name) {
        return w->findChild<QTableView*>(name);
    }
    // Unchecked cast: meant for grids whose model is a DataSetModel. Its current record follows
    // the grid's current row.
    static data::DataSet& dataSetOf(QTableView* grid) {
        return *static_cast<data::DataSetModel*>(grid->model())->dataSet();
    }
    // Stands on the tariff of that id, as a click on its row does.
    void chooseTariff(QWidget* w, std::int64_t id) {
        QTableView* g = grid(w, "dbgTariffs");
        data::DataSet& ds = dataSetOf(g);
        // The id is read from the data set after each move, since it follows the grid, so the
        // list's order does not matter. When no row matches, the last row stays current and the
        // failure is recorded without stopping the test.
        for (int row = 0; row < g->model()->rowCount(); ++row) {
            g->setCurrentIndex(g->model()->index(row, 0));
            if (ds.fieldByName("ID_PRICE_LIST").value().toInt64() == id) return;
        }
        ADD_FAILURE() << "no tariff " << id;
    }
    // For tariff 2, row 0 is the period from 01.02.2024 and row 1 the one from 01.05.2024.
    void choosePeriod(QWidget* w, int row) {
        QTableView* g = grid(w, "dbgPeriods");
        g->setCurrentIndex(g->model()->index(row, 0));
    }
    static QAbstractButton* button(QWidget* w, const char* action) {
        return w->findChild<QAbstractButton*>(QString(action) + "Btn");
    }
    static bool enabled(QWidget* w, const char* action) {
        QAbstractButton* b = button(w, action);
        EXPECT_TRUE(b) << action;
        return b && b->isEnabled();
    }
    // Returns only after a dialog opened by the click is closed again, so its results can be
    // checked right after. The assertion ends press alone, not the calling test.
    void press(QWidget* w, const char* action) {
        QAbstractButton* b = button(w, action);
        ASSERT_TRUE(b && b->isEnabled()) << action;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Drives the next dialog: `drive` fills it and returns whether to press OK (else Cancel).
    // OK that the dialog refuses leaves it open: it is then cancelled, so nothing hangs.
    void inDialog(const char* name, std::function<bool(Dialog&)> drive) {
        whenModal([name, drive](QWidget* modal) {
            auto* d = dynamic_cast<Dialog*>(modal);
            if (!d || d->objectName() != name) {
                ADD_FAILURE() << "expected the dialog " << name;
                // Closed even though it is the wrong dialog, or the click that opened it would
                // never return.
                modal->close();
                return;
            }
            if (drive(*d)) {
                QTest::mouseClick(d->OkBtn(), Qt::LeftButton);
                if (d->isVisible()) QTest::mouseClick(d->CancelBtn(), Qt::LeftButton);
            } else {
                QTest::mouseClick(d->CancelBtn(), Qt::LeftButton);
            }
        });
    }
    static void setStart(Dialog& d, DateTime when) {
        d.findChild<widgets::TDateTimeSelector*>("DateTimeSelectorSTART_DATE")->setDateTime(when);
    }
    // What another session sees: only what was committed.
    std::int64_t committed(const std::string& sql, const db::Binds& binds = {}) {
        db::Session other;
        other.connect(as("ADMIN", schematest::kAdminPassword));
        return other.scalar(sql, binds).toInt64();
    }
    std::string lastMessage() {
        return messages().messages.empty() ? std::string() : messages().messages.back().text;
    }
};

TEST_F(TariffWindow, ListsTheTariffsAndThePeriodsOfTheCurrentOne) {
    framework::TMainBaseForm* w = openTariffs();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), kService);
    QTableView* tariffs = grid(w, "dbgTariffs");
    ASSERT_EQ(tariffs->model()->rowCount(), 3);
    EXPECT_EQ(gridText(tariffs, 0, "Тариф"), "[1]Цены партнёров");
    EXPECT_EQ(gridText(tariffs, 1, "Тариф"), "[2]Опт");
    chooseTariff(w, 2);
    EXPECT_EQ(w->findChild<QPlainTextEdit*>("MemoDESCRIPTION")->toPlainText(), "Оптовые клиенты");
    QTableView* periods = grid(w, "dbgPeriods");
    ASSERT_EQ(periods->model()->rowCount(), 2);
    // A period ends where the next begins; the last one is open.
    EXPECT_EQ(dataSetOf(periods).fieldByName("FINISH_DATE").value().toDateTime(),
              DateTime::fromDate(2024, 5, 1));
    choosePeriod(w, 1);
    EXPECT_TRUE(dataSetOf(periods).fieldByName("FINISH_DATE").value().isNull());
    picture(w, "ratecard-tariffs.png");
}

// The access mode: opening, then right 1 adds tariffs, right 2 changes them and their
// periods, where there are any.
TEST_F(TariffWindow, RightsAndRowsSwitchTheButtons) {
    // The flags are the expected button states. Tariff 2 has periods and tariff 3 has none, so
    // comparing the two under one mode separates what the rights switch from what the rows switch.
    struct Case {
        const char* mode;
        std::int64_t tariff;
        bool add, change, addPeriod, periodActions;
    };
    // Without right 2, mode 110 keeps the period buttons off although tariff 2 has periods; with
    // it, tariff 3 still offers acAddPeriod but nothing that needs an existing period.
    for (const Case& c :
         {Case{"111", 2, true, true, true, true}, Case{"110", 2, true, false, false, false},
          Case{"101", 2, false, true, true, true}, Case{"111", 3, true, true, true, false},
          Case{"101", 3, false, true, true, false}}) {
        SCOPED_TRACE(std::string(c.mode) + " tariff " + std::to_string(c.tariff));
        framework::TMainBaseForm* w = openTariffs(c.mode);
        ASSERT_TRUE(w);
        chooseTariff(w, c.tariff);
        EXPECT_EQ(enabled(w, "acAddTariff"), c.add);
        EXPECT_EQ(enabled(w, "acChangeTariff"), c.change);
        EXPECT_EQ(enabled(w, "acAddPeriod"), c.addPeriod);
        for (const char* a : kPeriodActions) EXPECT_EQ(enabled(w, a), c.periodActions) << a;
        close(w);
    }
}

TEST_F(TariffWindow, AnEmptyListLeavesOnlyAddingATariff) {
    // Children are deleted before their parents: rules, points and issuers, then sections, periods
    // and at last the tariffs. The seed's own rows go as well.
    for (const char* sql :
         {"DELETE FROM PL_RULE", "DELETE FROM PL_SECTION_POS", "DELETE FROM PL_SECTION_ISSUER",
          "DELETE FROM PL_SECTION", "DELETE FROM PL_PERIOD", "DELETE FROM PL_PRICE_LIST"})
        session_.execute(sql);
    if (session_.inTransaction()) session_.commit();
    framework::TMainBaseForm* w = openTariffs();
    ASSERT_TRUE(w);
    EXPECT_TRUE(enabled(w, "acAddTariff"));
    EXPECT_FALSE(enabled(w, "acChangeTariff"));
    EXPECT_FALSE(enabled(w, "acAddPeriod"));
    for (const char* a : kPeriodActions) EXPECT_FALSE(enabled(w, a)) << a;
}

TEST_F(TariffWindow, ANewTariffComesWithItsFirstPeriodAndIsKept) {
    framework::TMainBaseForm* w = openTariffs();
    ASSERT_TRUE(w);
    // A time other than midnight, so that a start cut down to its date would fail the last check.
    const DateTime start = DateTime::fromDateTime(2024, 9, 1, 6, 0, 0);
    inDialog("TFormTarifPriceEdit", [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Добавление тарифа");
        d.findChild<QLineEdit*>("EditNAME")->setText(" Розница ");
        d.findChild<QPlainTextEdit*>("MemoDESCRIPTION")->setPlainText("Частные клиенты");
        setStart(d, start);
        picture(&d, "ratecard-tariff-dialog.png");
        return true;
    });
    press(w, "acAddTariff");
    // Stored as typed, standing current, with exactly one period from the chosen start.
    data::DataSet& tariffs = dataSetOf(grid(w, "dbgTariffs"));
    // The blanks around the name are kept, unlike those of a section's name, which is stored
    // trimmed.
    EXPECT_EQ(tariffs.fieldByName("NAME").asString(), " Розница ");
    const std::int64_t id = tariffs.fieldByName("ID_PRICE_LIST").value().toInt64();
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_PRICE_LIST WHERE NAME = ' Розница '"), 1);
    // Exactly one: the start given in the dialog creates the period, with no second command
    // pressed.
    EXPECT_EQ(
        committed("SELECT COUNT(*) FROM PL_PERIOD WHERE ID_PRICE_LIST = " + std::to_string(id)), 1);
    data::DataSet& periods = dataSetOf(grid(w, "dbgPeriods"));
    ASSERT_EQ(periods.recordCount(), 1);
    EXPECT_EQ(periods.fieldByName("START_DATE").value().toDateTime(), start);
}

// The tariff and its first period are one unit: a refused period leaves no tariff behind.
TEST_F(TariffWindow, ATariffWhosePeriodFailsIsNotKept) {
    // Makes the period's insert fail while the tariff's own insert can still go through, which is
    // the case that needs undoing.
    refuse("PL_PERIOD", "INSERT");
    framework::TMainBaseForm* w = openTariffs();
    ASSERT_TRUE(w);
    inDialog("TFormTarifPriceEdit", [&](Dialog& d) {
        d.findChild<QLineEdit*>("EditNAME")->setText("Розница");
        d.findChild<QPlainTextEdit*>("MemoDESCRIPTION")->setPlainText("Частные клиенты");
        return true;
    });
    press(w, "acAddTariff");
    // The count stays at the three tariffs from before. The second query runs on the window's own
    // session, which would also see a tariff written but not committed.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_PRICE_LIST"), 3);
    EXPECT_EQ(windowSession().scalar("SELECT COUNT(*) FROM PL_PRICE_LIST").toInt64(), 3);
    EXPECT_FALSE(messages().messages.empty()) << "the failure is shown";
}

TEST_F(TariffWindow, TheTariffDialogRefusesBlankFieldsAndATakenName) {
    // focused is the object name of the field the dialog sends the user back to.
    struct Case {
        const char* name;
        const char* description;
        const char* message;
        const char* focused;
    };
    // The third name differs from the stored one in letter case and blanks, so it is refused only
    // if the comparison ignores both.
    for (const Case& c :
         {Case{"  ", "Что-то", "Заполнены не все поля", "EditNAME"},
          Case{"Новый", " ", "Заполнены не все поля", "MemoDESCRIPTION"},
          Case{" опт ", "Что-то", "Такое наименование уже существует!", "EditNAME"}}) {
        SCOPED_TRACE(c.name);
        framework::TMainBaseForm* w = openTariffs();
        ASSERT_TRUE(w);
        bool stayedOpen = false;
        QString focused;
        // Not inDialog, which would cancel a refused dialog at once: visibility and focus have to
        // be read after OK and before Cancel.
        whenModal([&](QWidget* modal) {
            auto& d = *dynamic_cast<Dialog*>(modal);
            d.findChild<QLineEdit*>("EditNAME")->setText(QString::fromUtf8(c.name));
            d.findChild<QPlainTextEdit*>("MemoDESCRIPTION")->setPlainText(c.description);
            QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
            stayedOpen = d.isVisible();
            // The name is copied out while the dialog is still there; focusWidget() can be null,
            // and focused then stays empty and fails the comparison below.
            if (QWidget* f = d.focusWidget()) focused = f->objectName();
            QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
        });
        press(w, "acAddTariff");
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(focused, c.focused);
        EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_PRICE_LIST"), 3);
        close(w);
    }
}

TEST_F(TariffWindow, ChangingATariffKeepsItsOwnNameAndStoresTheNewText) {
    framework::TMainBaseForm* w = openTariffs();
    ASSERT_TRUE(w);
    chooseTariff(w, 2);
    inDialog("TFormTarifPriceEdit", [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Изменение тарифа");
        // The dialog is filled from the current row. The name is left as it is, so OK must not
        // mistake the tariff's own name for a taken one.
        EXPECT_EQ(d.findChild<QLineEdit*>("EditNAME")->text(), "Опт");
        d.findChild<QPlainTextEdit*>("MemoDESCRIPTION")->setPlainText("Крупный опт");
        return true;
    });
    press(w, "acChangeTariff");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_PRICE_LIST WHERE ID = 2 AND NAME = 'Опт' AND "
                        "COMMENTS = 'Крупный опт'"),
              1);
    // The list still stands on tariff 2 after the change, rather than jumping back to the first
    // row.
    EXPECT_EQ(dataSetOf(grid(w, "dbgTariffs")).fieldByName("ID_PRICE_LIST").value().toInt64(), 2);
}

// A period keeps its own start when changed; another period's start is refused.
TEST_F(TariffWindow, APeriodsStartIsUniqueWithinItsTariff) {
    // kept tells whether the dialog accepts the start; a refused one leaves 01.02.2024 in place.
    struct Case {
        const char* what;
        DateTime start;
        bool kept;
    };
    for (const Case& c :
         {Case{"its own start", DateTime::fromDate(2024, 2, 1), true},
          Case{"a new start", DateTime::fromDate(2024, 3, 1), true},
          Case{"the other period's start", DateTime::fromDate(2024, 5, 1), false}}) {
        SCOPED_TRACE(c.what);
        // The accepted cases expect no message at all, so the list is emptied for each.
        messages().messages.clear();
        framework::TMainBaseForm* w = openTariffs();
        ASSERT_TRUE(w);
        chooseTariff(w, 2);
        choosePeriod(w, 0);
        inDialog("TFormTimePriceEdit", [&](Dialog& d) {
            EXPECT_EQ(d.windowTitle(), "Изменение даты начала действия тарифа");
            setStart(d, c.start);
            return true;
        });
        press(w, "acChangePeriod");
        // The expected start is the new one if kept, else the old: in the third case 01.05.2024 is
        // refused, since period 3 has it, and the row must still hold 01.02.2024.
        EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_PERIOD WHERE ID = 2 AND START_DATE = :D",
                            {{"D", c.kept ? c.start : DateTime::fromDate(2024, 2, 1)}}),
                  1);
        EXPECT_EQ(lastMessage(), c.kept ? "" : "Такая дата начала действия тарифа уже существует");
        close(w);
        // Puts period 2 back to 01.02.2024, so that the next case starts from the seeded dates;
        // the commit below makes that visible to other sessions.
        if (c.kept)
            session_.execute("UPDATE PL_PERIOD SET START_DATE = :D WHERE ID = 2",
                             {{"D", DateTime::fromDate(2024, 2, 1)}});
        if (session_.inTransaction()) session_.commit();
    }
}

// A copy takes the source period's sections with their issuers and rules; the source may be
// another period, chosen in the picker.
TEST_F(TariffWindow, APeriodMadeAsACopyTakesTheChosenSourcesDetails) {
    framework::TMainBaseForm* w = openTariffs();
    ASSERT_TRUE(w);
    chooseTariff(w, 2);
    // With an empty period current, details in the copy can only come from the period chosen in
    // the picker.
    choosePeriod(w, 1);  // from 01.05.2024, empty
    inDialog("TFormTimePriceEdit", [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Создание даты начала действия тарифа как копии");
        // Set up from inside the first dialog and before the click on the panel's button, which
        // returns only when the picker has closed.
        whenModal([](QWidget* picker) {
            auto& p = *dynamic_cast<Dialog*>(picker);
            auto* list = p.findChild<QTableView*>("DBGrid1");
            list->setCurrentIndex(list->model()->index(0, 0));  // the period from 01.02.2024
            picture(&p, "ratecard-period-picker.png");
            QTest::mouseClick(p.OkBtn(), Qt::LeftButton);
        });
        QTest::mouseClick(
            d.findChild<QWidget*>("EditPanel1")->findChild<QAbstractButton*>("ButtonAction"),
            Qt::LeftButton);
        setStart(d, DateTime::fromDate(2024, 8, 1));
        picture(&d, "ratecard-period-dialog.png");
        return true;
    });
    press(w, "acAddAsPeriod");
    data::DataSet& periods = dataSetOf(grid(w, "dbgPeriods"));
    ASSERT_EQ(periods.recordCount(), 3);
    EXPECT_EQ(periods.fieldByName("START_DATE").value().toDateTime(),
              DateTime::fromDate(2024, 8, 1));
    // The new id is not known in advance, so it is taken from the current record, which is the
    // copy, and put into the query below.
    const std::string copy = std::to_string(periods.fieldByName("ID_PLIST_TIME").value().toInt64());
    // The joins multiply rows, so 1 means one section with one issuer and one rule; a rule copied
    // twice would give 2, a missing issuer 0.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_SECTION S JOIN PL_SECTION_ISSUER I ON "
                        "I.ID_SECTION = S.ID JOIN PL_RULE R ON R.ID_SECTION = S.ID WHERE "
                        "S.ID_PERIOD = " +
                        copy +
                        " AND S.NAME = 'Все' AND I.ID_EMITENT = 1 AND "
                        "R.TYPE_VAL = 'P' AND R.VALUE = -3"),
              1);
}

TEST_F(TariffWindow, DeletingAPeriodOrAllAsksAndTakesTheirDetails) {
    framework::TMainBaseForm* w = openTariffs();
    ASSERT_TRUE(w);
    chooseTariff(w, 2);
    choosePeriod(w, 0);
    // Answered no: the question is asked during press(), so the answer must be queued first, and
    // both periods must remain.
    messages().answers.push_back(false);
    press(w, "acDeletePeriod");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_PERIOD WHERE ID_PRICE_LIST = 2"), 2);

    messages().answers.push_back(true);
    press(w, "acDeletePeriod");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_PERIOD WHERE ID_PRICE_LIST = 2"), 1);
    // Period 2 owned section 2 and through it rule 2; both must go with it.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_SECTION WHERE ID = 2"), 0);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_RULE WHERE ID = 2"), 0);
    EXPECT_EQ(dataSetOf(grid(w, "dbgPeriods")).recordCount(), 1);

    messages().answers.push_back(true);
    press(w, "acClearPeriods");
    EXPECT_EQ(messages().questions.back().text, "Удалить все даты начала действия тарифа?");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_PERIOD WHERE ID_PRICE_LIST = 2"), 0);
    // The one left is the seed's period of tariff 1.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_PERIOD"), 1) << "other tariffs keep theirs";
    // With no period left, deleting is off while adding stays on, without reopening the window.
    EXPECT_FALSE(enabled(w, "acDeletePeriod"));
    EXPECT_TRUE(enabled(w, "acAddPeriod"));
}

}  // namespace
