/*
 * Drives the ratecard section window, which shows one tariff period's sections with their content,
 * issuers and points, through its grids, buttons and dialogs. The fixture commits its own rows,
 * then signs in as the operator; inDetails opens the window on a chosen period and runs the test's
 * body while the window is modal. Because a click that opens a dialog returns only after that
 * dialog closes, the handler for it (okIn, pickIn) has to be set up before the click. Results are
 * checked in the grids and through a second database session, which sees committed rows only.
 */
#include "ModuleHarness.h"

#include "framework/LibraryBinding.h"
#include "framework/TDlgBaseForm.h"
#include "framework/TMainBaseForm.h"

#include "widgets/TEditPanel.h"
#include "widgets/TNumberEdit.h"

#include "core/DateTime.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "db/Session.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <functional>
#include <memory>

namespace {

using core::DateTime;
using Dialog = framework::TDlgBaseForm;

constexpr const char* kService = "Тарифы цен клиентов (ОЦ)";

// Tariff 2 "Опт": the period from 01.02.2024 to 01.05.2024 has the section 2 "Все" (issuer 1,
// the points (1,1,1) and (1,1,2); rules: every other place and service P -3, the point (1,1,1)
// and service 2 FP 50) and the empty section 3 "Пустая"; the period from 01.05.2024 has none.
class SectionWindow : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the inserts would run against a harness that is not ready.
        if (HasFatalFailure()) return;
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        session_.execute("INSERT INTO PL_PRICE_LIST (ID, NAME, COMMENTS) VALUES (2, 'Опт', 'О')");
        session_.execute(
            "INSERT INTO PL_PERIOD (ID, ID_PRICE_LIST, START_DATE) VALUES (2, 2, :A), (3, 2, :B)",
            {{"A", DateTime::fromDate(2024, 2, 1)}, {"B", DateTime::fromDate(2024, 5, 1)}});
        for (const char* sql :
             {"INSERT INTO PL_SECTION (ID, ID_PERIOD, NAME) VALUES (2, 2, 'Все'), "
              "(3, 2, 'Пустая')",
              "INSERT INTO PL_SECTION_ISSUER (ID_SECTION, ID_EMITENT) VALUES (2, 1)",
              "INSERT INTO PL_SECTION_POS (ID_SECTION, ID_EMITENT, ID_FILIAL, ID_POS) VALUES "
              "(2, 1, 1, 1), (2, 1, 1, 2)",
              "INSERT INTO PL_RULE (ID, ID_SECTION, ID_SERVICE, ID_EMITENT, ID_FILIAL, ID_POS, "
              "TYPE_VAL, VALUE) VALUES (2, 2, NULL, NULL, NULL, NULL, 'P', -3), "
              "(3, 2, 2, 1, 1, 1, 'FP', 50)"})
            session_.execute(sql);
        // Other sessions, such as the one committed() opens, see these rows only once they are
        // committed.
        if (session_.inTransaction()) session_.commit();
        signInAs("OPERATOR");
    }

    static QTableView* grid(QWidget* w, const char* name) {
        return w->findChild<QTableView*>(name);
    }
    // The cast is unchecked, so this is for grids whose model is a DataSetModel. The current
    // record follows the grid's current row, so fields can be read right after choosing a row.
    static data::DataSet& dataSetOf(QTableView* grid) {
        return *static_cast<data::DataSetModel*>(grid->model())->dataSet();
    }
    static void chooseRow(QWidget* w, const char* gridName, int row) {
        QTableView* g = grid(w, gridName);
        g->setCurrentIndex(g->model()->index(row, 0));
    }
    // The row whose cell of `column` shows `text` (the servers place null keys apart).
    int rowWhere(QTableView* g, const QString& column, const QString& text) const {
        for (int row = 0; row < g->model()->rowCount(); ++row)
            if (gridText(g, row, column) == text) return row;
        ADD_FAILURE() << "no row " << text.toStdString();
        return 0;
    }
    // Buttons are named after their action with Btn appended: acAddSection is looked up as
    // acAddSectionBtn. A missing button is a failure and counts as disabled, so the null pointer
    // is not followed.
    static bool enabled(QWidget* w, const char* action) {
        auto* b = w->findChild<QAbstractButton*>(QString(action) + "Btn");
        EXPECT_TRUE(b) << action;
        return b && b->isEnabled();
    }
    // A click on a disabled button would do nothing and the test would fail later for an unclear
    // reason. The assertion ends press alone; the calling test carries on.
    static void press(QWidget* w, const char* action) {
        auto* b = w->findChild<QAbstractButton*>(QString(action) + "Btn");
        ASSERT_TRUE(b && b->isEnabled()) << action;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Opens the picker behind a panel. The handler that answers the picker must already be
    // waiting, because the click does not return while the picker is open.
    static void clickPanel(QWidget* d, const char* panel) {
        QTest::mouseClick(d->findChild<widgets::TEditPanel*>(panel)->ButtonAction(),
                          Qt::LeftButton);
    }
    // click() acts like the user's click and emits clicked(), which setChecked() would not do.
    static void check(QWidget* d, const char* radio) {
        d->findChild<QRadioButton*>(radio)->click();
    }
    // The details of tariff 2's period `periodRow`, driven by `body` while they are open.
    void inDetails(int periodRow, std::function<void(Dialog&)> body) {
        framework::TMainBaseForm* w = open("Ratecard.so", kService, "111");
        ASSERT_TRUE(w);
        QTableView* tariffs = grid(w, "dbgTariffs");
        // Moves the grid row by row and reads the id from the data set, which follows the grid;
        // stopping at id 2 leaves that tariff current, whatever the order of the list.
        for (int row = 0; row < tariffs->model()->rowCount(); ++row) {
            tariffs->setCurrentIndex(tariffs->model()->index(row, 0));
            if (dataSetOf(tariffs).fieldByName("ID_PRICE_LIST").value().toInt64() == 2) break;
        }
        chooseRow(w, "dbgPeriods", periodRow);
        bool shown = false;
        whenModal([&](QWidget* modal) {
            auto* d = dynamic_cast<Dialog*>(modal);
            shown = d && d->objectName() == "TFormSectionPrice";
            // The body runs only on the expected window, but whatever is modal gets closed,
            // otherwise press() would never come back.
            if (shown) body(*d);
            modal->close();
        });
        press(w, "acDetails");
        // Without this a body that never ran would leave its test green.
        EXPECT_TRUE(shown);
        close(w);
    }
    // Runs `drive` on the next dialog, then presses OK, and Cancel when it stayed open.
    void okIn(const char* name, std::function<void(Dialog&)> drive, bool* stayedOpen = nullptr) {
        // Captured by value, since the handler runs after okIn has returned. What stayedOpen
        // points to must live until the click that opens the dialog is over.
        whenModal([name, drive, stayedOpen](QWidget* modal) {
            auto* d = dynamic_cast<Dialog*>(modal);
            if (!d || d->objectName() != name) {
                ADD_FAILURE() << "expected the dialog " << name;
                modal->close();
                return;
            }
            drive(*d);
            QTest::mouseClick(d->OkBtn(), Qt::LeftButton);
            // The click is handled before mouseClick returns, so a dialog still visible here has
            // refused OK. The flag has to be taken before Cancel hides the dialog.
            if (stayedOpen) *stayedOpen = d->isVisible();
            if (d->isVisible()) QTest::mouseClick(d->CancelBtn(), Qt::LeftButton);
        });
    }
    // Runs `drive` on the next modal dialog above the one active now. A timer of its own, since
    // a dialog opened from a dialog driven from a dialog misses the harness's posted call.
    static void nextModal(std::function<void(QWidget*)> drive) {
        // The dialog on top at the time of the call. Called from the content dialog, for example,
        // the handler passes over that dialog and waits for the picker above it.
        QWidget* current = QApplication::activeModalWidget();
        auto* timer = new QTimer;
        auto tries = std::make_shared<int>(0);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, current, drive, tries] {
            QWidget* modal = QApplication::activeModalWidget();
            // Keeps waiting while nothing new is modal. With a tick each 5 ms, the wait gives up
            // after about 2 seconds, on the tick that brings the count to 400.
            if ((!modal || modal == current) && ++*tries < 400) return;
            // Stopped before drive runs, since a nested event loop in there could fire the timer
            // again. deleteLater is used because the timer is still emitting its own signal.
            timer->stop();
            timer->deleteLater();
            if (!modal || modal == current)
                ADD_FAILURE() << "no dialog showed";
            else
                drive(modal);
        });
        timer->start();
    }
    // A picker: marks `rows` (none: all) and presses OK.
    void pickIn(std::vector<int> rows, const char* picture = nullptr) {
        // Only sets up the handler; the caller makes the click that opens the picker afterwards.
        // rows holds grid rows counted from 0, not ids.
        nextModal([this, rows, picture](QWidget* modal) {
            auto* d = dynamic_cast<Dialog*>(modal);
            ASSERT_TRUE(d);
            QTableView* list = d->findChild<QTableView*>("DBGrid1");
            ASSERT_TRUE(list);
            // An empty list means each row the picker shows, so pickIn({}) cannot express marking
            // nothing.
            if (rows.empty())
                for (int row = 0; row < list->model()->rowCount(); ++row) mark(list, {row});
            else
                for (int row : rows) mark(list, {row});
            // The qualified name is needed: the parameter picture hides the member function of the
            // same name.
            if (picture) moduletest::ModuleTest::picture(d, picture);
            QTest::mouseClick(d->OkBtn(), Qt::LeftButton);
            // A picker that refuses OK is reported with its last message and then cancelled, so
            // that the click that opened it can return.
            if (d->isVisible()) {
                ADD_FAILURE() << "the picker stayed open: " << lastMessage();
                QTest::mouseClick(d->CancelBtn(), Qt::LeftButton);
            }
        });
    }
    // Opens a fresh session for each query, so changes that the window has made but not committed
    // do not show up in the result.
    std::int64_t committed(const std::string& sql) {
        db::Session other;
        other.connect(as("ADMIN", schematest::kAdminPassword));
        return other.scalar(sql).toInt64();
    }
    // Empty when nothing was shown, so comparing with an empty string checks that no message came.
    std::string lastMessage() {
        return messages().messages.empty() ? std::string() : messages().messages.back().text;
    }
};

TEST_F(SectionWindow, ShowsThePeriodsSectionsWithTheirContentIssuersAndPoints) {
    inDetails(0, [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Детали тарифа");
        // The period's dates in the Russian form whatever the machine's locale.
        EXPECT_EQ(d.findChild<QLabel*>("PanelCaption")->text().toStdString(),
                  "[2]Опт  01.02.2024 - 01.05.2024");
        QTableView* sections = grid(&d, "dbgSections");
        ASSERT_EQ(sections->model()->rowCount(), 2);
        EXPECT_EQ(gridText(sections, 0, "Секция"), "[2] Все");
        QTableView* content = grid(&d, "dbgContent");
        ASSERT_EQ(content->model()->rowCount(), 2);
        // A null place reads as 0: every other place.
        const int other = rowWhere(content, "Место предоставления", "Иначе");
        // With exactly two rows, asserted above, the remaining row is 1 - other: 1 when other is
        // 0, and 0 when it is 1.
        const int point = 1 - other;
        EXPECT_EQ(gridText(content, other, "Услуга"), "Иначе");
        // The grid keeps the sign of the stored -3, whereas the content dialog splits it into a
        // direction and a positive number.
        EXPECT_EQ(gridText(content, other, "Значение"), "-3,00");
        EXPECT_EQ(gridText(content, other, "Тип"), "проценты");
        EXPECT_EQ(gridText(content, point, "Место предоставления"), "[1,1,1] АЗС №1");
        EXPECT_EQ(gridText(content, point, "Услуга"), "АИ-92");
        EXPECT_EQ(gridText(content, point, "Тип"), "фиксированная цена");
        // A discount is money green, a fixed price sky blue.
        EXPECT_EQ(content->model()->index(other, 0).data(Qt::BackgroundRole).value<QColor>(),
                  QColor(192, 220, 192));
        EXPECT_EQ(content->model()->index(point, 0).data(Qt::BackgroundRole).value<QColor>(),
                  QColor(166, 202, 240));
        EXPECT_EQ(gridText(grid(&d, "dbgIssuers"), 0, "Эмитент"), "[1] Тессарон");
        EXPECT_EQ(grid(&d, "dbgPoints")->model()->rowCount(), 2);
        EXPECT_EQ(gridText(grid(&d, "dbgPoints"), 1, "ТО"), "[1,1,2] АЗС №2");
        picture(&d, "ratecard-details.png");
    });
}

// Each list's navigator moves that list alone, whichever grid has the focus; the lists of a
// section follow the section the navigator makes current.
TEST_F(SectionWindow, EachListsNavigatorMovesItsOwnList) {
    inDetails(0, [&](Dialog& d) {
        auto current = [&](const char* name) {
            return static_cast<data::DataSetModel*>(grid(&d, name)->model())->dataSet()->recNo();
        };
        auto click = [&](const char* button) {
            auto* b = d.findChild<QAbstractButton*>(button);
            ASSERT_TRUE(b) << button;
            QTest::mouseClick(b, Qt::LeftButton);
        };
        // The focus is put on the sections first: a navigator that moved the focused grid instead
        // of its own would change dbgSections, and the check after NavPointsNext would catch it.
        grid(&d, "dbgSections")->setFocus();
        click("NavPointsNext");
        EXPECT_EQ(current("dbgPoints"), 2);
        EXPECT_EQ(current("dbgSections"), 1) << "the focused grid stays";
        click("NavPointsFirst");
        EXPECT_EQ(current("dbgPoints"), 1);
        click("NavContentLast");
        EXPECT_EQ(current("dbgContent"), 2);
        click("NavContentPrior");
        EXPECT_EQ(current("dbgContent"), 1);
        // Section 3 is last and empty. Returning to section 2 must load its two rules again, so
        // the content list is checked in both directions.
        click("NavSectionsLast");
        EXPECT_EQ(current("dbgSections"), 2);
        EXPECT_EQ(grid(&d, "dbgContent")->model()->rowCount(), 0) << "the empty section's";
        click("NavSectionsFirst");
        EXPECT_EQ(grid(&d, "dbgContent")->model()->rowCount(), 2);
    });
}

// Sections, then rows of each list, switch the buttons.
TEST_F(SectionWindow, TheButtonsFollowTheSectionsAndTheirRows) {
    // section is the grid row to choose, or -1 where the period has none. sectionActions covers
    // the buttons that need a current section, rows the buttons that need a row in one of its
    // lists.
    struct Case {
        const char* what;
        int period, section;
        bool sectionActions, rows;
    };
    for (const Case& c : {Case{"a period without sections", 1, -1, false, false},
                          Case{"an empty section", 0, 1, true, false},
                          Case{"a section with rows", 0, 0, true, true}}) {
        SCOPED_TRACE(c.what);
        inDetails(c.period, [&](Dialog& d) {
            if (c.section >= 0) chooseRow(&d, "dbgSections", c.section);
            EXPECT_TRUE(enabled(&d, "acAddSection"));
            for (const char* a : {"acChangeSection", "acDeleteSection", "acAddContent",
                                  "acAddIssuers", "acAddPoints"})
                EXPECT_EQ(enabled(&d, a), c.sectionActions) << a;
            // One flag serves the three lists because the seed fills them alike: section 2 has
            // content, an issuer and points, section 3 has nothing in any of them.
            for (const char* a :
                 {"acChangeContent", "acDeleteContent", "acClearContent", "acDeleteIssuer",
                  "acClearIssuers", "acDeletePoint", "acClearPoints"})
                EXPECT_EQ(enabled(&d, a), c.rows) << a;
        });
    }
}

TEST_F(SectionWindow, ASectionNeedsANameNoOtherSectionOfThePeriodHas) {
    struct Case {
        const char* name;
        const char* message;
    };
    inDetails(0, [&](Dialog& d) {
        // Three spaces count as blank. The second name matches the seeded one only if the blanks
        // around it and letter case are ignored, so its refusal proves that both are.
        for (const Case& c : {Case{"   ", "Поле не заполнено"},
                              Case{" все ", "Такое наименование уже существует"}}) {
            SCOPED_TRACE(c.name);
            bool stayed = false;
            okIn(
                "TFormSectionEdit",
                [&](Dialog& e) { e.findChild<QLineEdit*>("EditNAME")->setText(c.name); }, &stayed);
            press(&d, "acAddSection");
            EXPECT_TRUE(stayed);
            EXPECT_EQ(lastMessage(), c.message);
        }
        okIn("TFormSectionEdit", [&](Dialog& e) {
            EXPECT_EQ(e.windowTitle(), "Добавление секции");
            e.findChild<QLineEdit*>("EditNAME")->setText("Север");
            picture(&e, "ratecard-section-dialog.png");
        });
        press(&d, "acAddSection");
        // Kept at once, and standing current.
        EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_SECTION WHERE ID_PERIOD = 2 AND NAME = "
                            "'Север'"),
                  1);
        // The new section becomes the current record without being chosen, so the test has to
        // return to row 0 before it changes section 2.
        EXPECT_EQ(dataSetOf(grid(&d, "dbgSections")).fieldByName("NAME").asString(), "Север");
        // A section keeps its own name when changed; the new name is stored trimmed.
        chooseRow(&d, "dbgSections", 0);
        okIn("TFormSectionEdit", [&](Dialog& e) {
            EXPECT_EQ(e.windowTitle(), "Изменение секции");
            e.findChild<QLineEdit*>("EditNAME")->setText(" Все АЗС ");
        });
        press(&d, "acChangeSection");
        EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_SECTION WHERE ID = 2 AND NAME = 'Все АЗС'"),
                  1);
    });
}

// Two chosen places and three chosen services write six rows, replacing none of the others.
TEST_F(SectionWindow, ContentForChosenPlacesAndServicesWritesARowForEachPair) {
    inDetails(0, [&](Dialog& d) {
        okIn("TFormContentEdit", [&](Dialog& e) {
            EXPECT_EQ(e.windowTitle(), "Добавление содержания тарифа");
            check(&e, "PlaceGroupChoose");
            // Waits for the picker that clickPanel opens next. Marking all of its rows gives the
            // two points of the section, as the panel's text confirms.
            pickIn({}, "ratecard-section-points.png");
            clickPanel(&e, "PlaceGroupPanel");
            EXPECT_EQ(e.findChild<widgets::TEditPanel*>("PlaceGroupPanel")->EditBox()->text(),
                      "[1,1,1];[1,1,2]");
            check(&e, "ServiceGroupChoose");
            pickIn({2, 3, 4});
            clickPanel(&e, "ServiceGroupPanel");
            EXPECT_EQ(e.findChild<widgets::TEditPanel*>("ServiceGroupPanel")->EditBox()->text(),
                      "3,4,5");
            // Kind1 with MarkUp and 5 is stored as type 'P' with the value +5; a discount would be
            // stored with a minus.
            check(&e, "Kind1");
            check(&e, "MarkUp");
            e.findChild<widgets::TNumberEdit*>("RxCalcEdit1")->setValue(5);
            picture(&e, "ratecard-content-dialog.png");
        });
        press(&d, "acAddContent");
        // Only rows that match in kind, value, place and service count here: 2 places times 3
        // services are 6, and the 2 seeded rules bring the section to 8.
        EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_RULE WHERE ID_SECTION = 2 AND TYPE_VAL = "
                            "'P' AND VALUE = 5 AND ID_EMITENT = 1 AND ID_FILIAL = 1 AND "
                            "ID_POS IN (1, 2) AND ID_SERVICE IN (3, 4, 5)"),
                  6);
        EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_RULE WHERE ID_SECTION = 2"), 8);
        EXPECT_EQ(grid(&d, "dbgContent")->model()->rowCount(), 8);
    });
}

// Every service marked is every other service: one row with no service, a discount's sign.
TEST_F(SectionWindow, MarkingEveryServiceMeansEveryOtherService) {
    inDetails(0, [&](Dialog& d) {
        chooseRow(&d, "dbgSections", 1);
        okIn("TFormContentEdit", [&](Dialog& e) {
            check(&e, "ServiceGroupChoose");
            pickIn({});
            clickPanel(&e, "ServiceGroupPanel");
            EXPECT_TRUE(e.findChild<QRadioButton*>("ServiceGroupOtherwise")->isChecked());
            EXPECT_EQ(e.findChild<widgets::TEditPanel*>("ServiceGroupPanel")->EditBox()->text(),
                      "Все");
            // Kind2 is stored as type 'C'. Neither MarkUp nor Discount is clicked, and 1.5 becomes
            // -1.5, so a discount is what the dialog starts with. The place is left alone too,
            // which gives a null ID_EMITENT.
            check(&e, "Kind2");
            e.findChild<widgets::TNumberEdit*>("RxCalcEdit1")->setValue(1.5);
        });
        press(&d, "acAddContent");
        EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_RULE WHERE ID_SECTION = 3 AND ID_SERVICE "
                            "IS NULL AND ID_EMITENT IS NULL AND TYPE_VAL = 'C' AND VALUE = -1.5"),
                  1);
    });
}

TEST_F(SectionWindow, TheContentDialogRefusesMissingChoicesAndAFixedPriceOfNothing) {
    struct Case {
        const char* what;
        std::function<void(Dialog&)> fill;
        const char* message;  // null: accepted
    };
    // Three refusals, then one that must pass: a percentage of 0 is allowed where a fixed price of
    // 0 is not. The fixed price case clicks no kind, so it relies on the dialog starting with that
    // kind.
    const Case cases[] = {
        {"a place to choose, none chosen", [](Dialog& e) { check(&e, "PlaceGroupChoose"); },
         "Не выбраны ТО"},
        {"a service to choose, none chosen", [](Dialog& e) { check(&e, "ServiceGroupChoose"); },
         "Не выбраны услуги"},
        {"a fixed price of 0",
         [](Dialog& e) { e.findChild<widgets::TNumberEdit*>("RxCalcEdit1")->setValue(0); },
         "Фиксированная цена должна быть больше 0"},
        {"a percentage of 0",
         [](Dialog& e) {
             check(&e, "Kind1");
             e.findChild<widgets::TNumberEdit*>("RxCalcEdit1")->setValue(0);
         },
         nullptr},
    };
    inDetails(0, [&](Dialog& d) {
        chooseRow(&d, "dbgSections", 1);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The accepted case expects no message, so those of the cases before it must not
            // linger.
            messages().messages.clear();
            bool stayed = false;
            okIn("TFormContentEdit", c.fill, &stayed);
            press(&d, "acAddContent");
            EXPECT_EQ(stayed, c.message != nullptr);
            EXPECT_EQ(lastMessage(), c.message ? c.message : "");
        }
        // Only the percentage of 0 wrote its row; the three refused cases left section 3
        // untouched.
        EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_RULE WHERE ID_SECTION = 3"), 1);
    });
}

// A change deletes the row and writes the new ones as one unit: a refused write keeps the row.
TEST_F(SectionWindow, AChangeThatFailsKeepsTheEditedRow) {
    // Named for INSERT alone, so the delete that comes first in the change can go through and the
    // failure strikes between the two steps.
    refuse("PL_RULE", "INSERT");
    inDetails(0, [&](Dialog& d) {
        chooseRow(&d, "dbgContent", rowWhere(grid(&d, "dbgContent"), "Тип", "проценты"));
        okIn("TFormContentEdit", [&](Dialog& e) {
            EXPECT_EQ(e.windowTitle(), "Изменение содержания тарифа");
            // The row's own values: a discount of 3 percent for every place and service.
            EXPECT_TRUE(e.findChild<QRadioButton*>("Kind1")->isChecked());
            EXPECT_TRUE(e.findChild<QRadioButton*>("Discount")->isChecked());
            // The stored -3 comes apart into the Discount button and the number 3, so the 4
            // entered next would be stored as -4 if the write succeeded.
            EXPECT_DOUBLE_EQ(e.findChild<widgets::TNumberEdit*>("RxCalcEdit1")->Value(), 3);
            e.findChild<widgets::TNumberEdit*>("RxCalcEdit1")->setValue(4);
        });
        press(&d, "acChangeContent");
        EXPECT_FALSE(messages().messages.empty()) << "the failure is shown";
        EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_RULE WHERE ID = 2 AND VALUE = -3"), 1);
        // The window's own session would see its uncommitted delete, which committed() cannot, so
        // this query is the one that shows the change was rolled back.
        EXPECT_EQ(windowSession().scalar("SELECT COUNT(*) FROM PL_RULE WHERE ID = 2").toInt64(), 1)
            << "nothing is left pending either";
    });
}

// Issuers and points are kept with the command that adds them; deleting a point takes its
// rows from the content list too.
TEST_F(SectionWindow, IssuersAndPointsAreKeptAtOnceAndAPointTakesItsRows) {
    inDetails(0, [&](Dialog& d) {
        pickIn({0});  // the first issuer not in the period: 2 "Сосед"
        press(&d, "acAddIssuers");
        EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_SECTION_ISSUER WHERE ID_SECTION = 2"), 2);
        pickIn({0});  // the first point of sale not in the period: (1,1,3)
        press(&d, "acAddPoints");
        EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_SECTION_POS WHERE ID_SECTION = 2 AND "
                            "ID_POS = 3"),
                  1);
        EXPECT_EQ(grid(&d, "dbgPoints")->model()->rowCount(), 3);
        chooseRow(&d, "dbgPoints", 0);  // (1,1,1), which has a row of its own
        // The answer to the confirmation is queued before the click, because the question is asked
        // while press() is running.
        messages().answers.push_back(true);
        press(&d, "acDeletePoint");
        EXPECT_EQ(messages().questions.back().text, "Удалить ТО [1,1,1] АЗС №1 из секции?");
        // Rule 3 names the deleted point and goes with it; rule 2 has no place and stays, which
        // leaves one row.
        EXPECT_EQ(grid(&d, "dbgContent")->model()->rowCount(), 1);
        EXPECT_EQ(committed("SELECT COUNT(*) FROM PL_RULE WHERE ID = 3"), 0);
    });
}

}  // namespace
