// The sub-services module: its service table, CHILDOFFERS_PACK on the fixture
// (schema/seed/ServtariffFixture.md, the sub-services part) and the window driven as a person
// drives it as OPERATOR, on both servers.
#include "ModuleHarness.h"
#include "ServiceTable.h"
#include "WindowProbes.h"

#include "schema/seed/ServtariffFixture.h"

#include "framework/LibraryBinding.h"
#include "framework/TMainBaseForm.h"

#include "core/DateTime.h"
#include "db/DatabaseError.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "db/StoredProc.h"
#include "widgets/TDateTimeSelector.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest/QTest>

namespace {

using moduletest::actionEnabled;
using moduletest::dataSetOf;
using moduletest::gridNamed;

// The window tests open the module by the same id that the service table test expects it to list.
constexpr const char* kService = "C5C5DEF2-2BEF-40C0-A95F-E10BD44B19E5";

// Minutes and seconds are zero, and so is the hour unless given: at(2024, 3, 31) is the first
// moment of that day, so a period reaching into its evening passes 23.
core::DateTime at(int y, int m, int d, int h = 0) {
    return core::DateTime::fromDateTime(y, m, d, h, 0, 0);
}

class ChildoffersServices : public support::ServiceTableTest {
protected:
    ChildoffersServices() : ServiceTableTest("Childoffers.so") {}
};

TEST_F(ChildoffersServices, OneServiceWithTwoRightsAndNoReports) {
    EXPECT_EQ(module->services(), std::vector<std::string>{kService});
    EXPECT_EQ(module->attributes(kService).name, "Подуслуги");
    EXPECT_EQ(module->attributes(kService).description, "Загрузка транзакций подуслуг");
    EXPECT_EQ(module->attributes(kService).iconName, "ICON1");
    EXPECT_EQ(rights(kService), (std::vector<std::string>{"Добавление/Изменение подуслуг",
                                                          "Загрузка/Сброс транзакций"}));
    EXPECT_TRUE(reportIds(kService).empty());
}

// The package is called directly, without a window, on the session that also seeds and counts, so
// count() sees what a call changed before any commit.
class ChildoffersPack : public schematest::StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the seeding would go on with a half-made fixture.
        if (HasFatalFailure()) return;
        schema::seedChildoffersFixture(session_);
        session_.commit();
        db::setShemaComponent(pack, schematest::kSchema);
    }
    std::int64_t count(const std::string& sql) { return session_.scalar(sql).toInt64(); }
    db::Package pack{&session_, nullptr, "opChildoffers", "XXX.CHILDOFFERS_PACK"};
};

TEST_F(ChildoffersPack, NamesAndPricesAreUniqueWithinAServiceAndPricesAboveZero) {
    // The rows run in order on one session, so a row that passes stays for those after it. "Соки"
    // at 50 is refused under service 9 and then accepted under 10, which shows that the price is
    // compared within one service.
    const struct {
        std::int64_t service;
        const char* name;
        double price;
        bool passes;
    } cases[] = {{9, " напитки ", 70, false},  // the name of 1, case and blanks aside
                 {9, "Соки", 50, false},       // the price of 1
                 {10, "Соки", 50, true},       // that price under the other service
                 {9, "Выпечка", 0, false},     // not above 0
                 {9, "   ", 80, false},        // blank
                 {11, "Топливо", 80, false}};  // no sub-services for other services
    for (const auto& c : cases) {
        auto insert = [&] {
            pack.execFunc("INS_CHILDOFFERS", {c.service, c.name, "шт.", c.price, {}});
        };
        if (c.passes)
            EXPECT_NO_THROW(insert()) << c.name;
        else
            EXPECT_THROW(insert(), db::DatabaseError) << c.name;
    }
    // The first argument is the sub-service to leave out of the search. With none, 120 is found
    // under service 9 and the answer is 1; with 2, the sub-service that has this price, it is 0,
    // so a record does not clash with itself.
    EXPECT_EQ(pack.execFunc("EXISTS_PRICE_CHILDOFFERS", {{}, 9, 120.0}).toInt64(), 1);
    EXPECT_EQ(pack.execFunc("EXISTS_PRICE_CHILDOFFERS", {2, 9, 120.0}).toInt64(), 0) << "its own";
    EXPECT_EQ(pack.execFunc("EXISTS_NAME_CHILDOFFERS", {{}, 10, "мойка КУЗОВА"}).toInt64(), 1);
    pack.execProc("UPD_CHILDOFFERS", {4, "Мойка салона", "усл.", 700.0, "Пылесос"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_CHILDOFFERS WHERE ID = 4 AND PRICE = 700"), 1);
}

TEST_F(ChildoffersPack, LoadingMatchesGoodsCheckLinesBySubServicePrice) {
    // Gives the transactions found in the period first and those newly loaded second; the two
    // differ as soon as part of the period was loaded before.
    auto load = [&](std::int64_t service, core::DateTime from, core::DateTime to) {
        const db::Params out = pack.execProc("LOAD_ZQK_CHILDOFFERS_TRN", {service, from, to});
        return std::pair{out.byName("TRN_COUNT").value.toInt64(),
                         out.byName("LOAD_TRN_COUNT").value.toInt64()};
    };
    EXPECT_EQ(load(9, at(2024, 3, 1), at(2024, 3, 31, 23)),
              (std::pair<std::int64_t, std::int64_t>{2, 2}));
    EXPECT_EQ(load(9, at(2024, 3, 1), at(2024, 3, 31, 23)),
              (std::pair<std::int64_t, std::int64_t>{2, 0}))
        << "nothing loaded twice";
    EXPECT_EQ(load(10, at(2024, 3, 1), at(2024, 3, 31, 23)),
              (std::pair<std::int64_t, std::int64_t>{1, 1}));
    // The longer period finds March's two again and one more in April: 3 found, 1 new. The calls
    // build on each other, so service 9 now has three loaded lines and service 10 has one.
    EXPECT_EQ(load(9, at(2024, 3, 1), at(2024, 4, 30)),
              (std::pair<std::int64_t, std::int64_t>{3, 1}));
    db::StoredProc view(&session_, nullptr, "spView");
    view.setProcName("XXX.CHILDOFFERS_PACK.GET_LOAD_TRNSRV");
    db::setShemaComponent(view, schematest::kSchema);
    view.prepare();
    view.param("PID_SERVICE").value = std::int64_t(9);
    view.param("PDATE_START").value = at(2024, 1, 1);
    view.param("PDATE_END").value = at(2024, 12, 31);
    view.execute();
    const db::RowSet& rows = view.cursor("RESULT");
    // Three are service 9's lines from March and April; the line loaded for service 10 stays out
    // through PID_SERVICE. The check is fatal because the rows are then read by position, up to
    // index 2.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.value(0, "GDSNAME").toString(), "Кофе");
    EXPECT_DOUBLE_EQ(rows.value(0, "AMOUNT").toDouble(), 2);
    EXPECT_EQ(rows.value(2, "GRAF_NUM").toInt64(), 1001);
    // A sub-service with loaded transactions is not deleted; a reset of March lets it go.
    EXPECT_THROW(pack.execProc("DEL_CHILDOFFERS", {2}), db::DatabaseError);
    pack.execProc("UNLOAD_ZQK_CHILDOFFERS_TRN", {9, at(2024, 3, 1), at(2024, 3, 31, 23)});
    // Of service 9's three lines the reset takes March's two and leaves April's. That one belongs
    // to another sub-service, so number 2 can be deleted next although the service still has a
    // loaded line.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CO_LOADED_TRN WHERE ID_SERVICE = 9"), 1);
    pack.execProc("DEL_CHILDOFFERS", {2});
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_CHILDOFFERS WHERE ID = 2"), 0);
    EXPECT_THROW(pack.execProc("UNLOAD_ZQK_CHILDOFFERS_TRN", {9, at(2024, 3, 2), at(2024, 3, 1)}),
                 db::DatabaseError)
        << "a period ending before it begins";
}

// Drives the real window with dialogs answered by handlers. A handler has to be set with whenModal
// before the action that opens its dialog, since the checks after the action count on the dialog
// being closed again.
class ChildoffersWindow : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        schema::seedChildoffersFixture(session_);
        session_.commit();
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        signInAs("OPERATOR");
    }
    // Each character of the mode stands for a right, counted from 0: "101" takes away right 1. A
    // failed open is recorded but does not stop the test, so callers check the pointer before
    // using it.
    framework::TMainBaseForm* openWindow(const std::string& mode = "111") {
        framework::TMainBaseForm* w = open("Childoffers.so", kService, mode);
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Triggering a disabled QAction does nothing, so the enabled state is checked first to tell
    // that case from an action without effect. The fatal checks leave this helper, not the test
    // that called it.
    static void trigger(QWidget* w, const char* action) {
        auto* a = w->findChild<QAction*>(action);
        ASSERT_TRUE(a) << action;
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }
    // The period dialog's answer: the period given and OK.
    void period(core::DateTime from, core::DateTime to) {
        // The dates are captured by value because the handler runs later, when the action opens
        // the dialog and period() has already returned.
        whenModal([=](QWidget* d) {
            d->findChild<widgets::TDateTimeSelector*>("D1")->setDateTime(from);
            d->findChild<widgets::TDateTimeSelector*>("D2")->setDateTime(to);
            d->findChild<QPushButton*>("OkBtn")->click();
        });
    }
    std::int64_t count(const std::string& sql) { return session_.scalar(sql).toInt64(); }
};

TEST_F(ChildoffersWindow, SubServicesAreKeptWithTheDialogsChecks) {
    auto* w = openWindow();
    ASSERT_TRUE(w);
    QTableView* services = gridNamed(w, "DBGridServices");
    ASSERT_EQ(services->model()->rowCount(), 2) << "services 9 and 10 only";
    QTableView* subs = gridNamed(w, "DBGridChildoffers");
    services->setCurrentIndex(services->model()->index(0, 0));
    // The order of the services is not assumed: the id of the first row decides which price counts
    // as taken, 50 for service 9 or 500 for service 10.
    const std::int64_t first = dataSetOf(services).fieldByName("ID").asInteger();
    EXPECT_EQ(subs->model()->rowCount(), 2);
    picture(w, "childoffers-window.png");
    // A price the service has already keeps the dialog open with the reason; another passes.
    const double taken = first == 9 ? 50.0 : 500.0;
    // One handler presses OK twice in the same dialog: the taken price must leave it open, and 999
    // must then close it. The single message counted afterwards shows that the second OK brought
    // no warning.
    whenModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Добавление под-услуги");
        d->findChild<QLineEdit*>("Edit_Name")->setText("Новая");
        d->findChild<QDoubleSpinBox*>("QMVEdit_Price")->setValue(taken);
        picture(d, "childoffers-subservice.png");
        d->findChild<QPushButton*>("OkBtn")->click();
        EXPECT_TRUE(d->isVisible());
        d->findChild<QDoubleSpinBox*>("QMVEdit_Price")->setValue(999);
        d->findChild<QPushButton*>("OkBtn")->click();
    });
    trigger(w, "acAdd");
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_NE(messages().messages[0].text.find("Укажите другую цену подуслуги"), std::string::npos);
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_CHILDOFFERS WHERE NAME = 'Новая' AND PRICE = 999"), 1)
        << "committed";
    // After the add the new record is the current row, and the edit below opens on it.
    EXPECT_EQ(dataSetOf(subs).fieldByName("NAME").asString(), "Новая");
    // OK without a change saves nothing.
    whenModal([](QWidget* d) { d->findChild<QPushButton*>("OkBtn")->click(); });
    trigger(w, "acEdit");
    EXPECT_EQ(subs->model()->rowCount(), 3);
    // Without right 1 a change is refused with the box.
    close(w);
    w = openWindow("101");
    ASSERT_TRUE(w);
    // The action stays enabled without the right, as trigger() demands, and the refusal comes as a
    // message when it is used. No dialog handler is set because no dialog is expected.
    trigger(w, "acAdd");
    ASSERT_EQ(messages().messages.size(), 2u);
    EXPECT_EQ(messages().messages[1].text, "1: нет прав на выполнение");
}

// The grid report from the services grid takes the sub-services along as the detail table; from
// the sub-services grid it reports them alone.
TEST_F(ChildoffersWindow, TheServicesGridReportsTheirSubServicesAsDetail) {
    auto* w = openWindow();
    ASSERT_TRUE(w);
    const struct {
        const char* grid;
        bool withDetail;
    } cases[] = {{"DBGridServices", true}, {"DBGridChildoffers", false}};
    for (const auto& c : cases) {
        QTableView* grid = gridNamed(w, c.grid);
        // The report is made for the grid that has the focus. A widget has the focus only in an
        // active window, and activation arrives through events, hence the wait before the action.
        w->activateWindow();
        grid->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); })) << c.grid;
        // The checks on the dialog sit inside the handler and would be skipped unnoticed if no
        // dialog opened; this flag turns that into a failure.
        bool shown = false;
        whenModal([&](QWidget* d) {
            shown = true;
            EXPECT_EQ(d->objectName(), "TFReportForm");
            auto* detail = d->findChild<QCheckBox*>("CheckBox1");
            ASSERT_TRUE(detail);
            EXPECT_EQ(detail->isEnabled(), c.withDetail) << c.grid;
            d->close();
        });
        w->findChild<QAction*>("pReport")->trigger();
        EXPECT_TRUE(shown) << c.grid;
    }
}

TEST_F(ChildoffersWindow, TransactionsAreLoadedViewedAndResetForAPeriod) {
    auto* w = openWindow();
    ASSERT_TRUE(w);
    QTableView* services = gridNamed(w, "DBGridServices");
    // Service 9 is looked up by id, since the counts expected below are its own and its row is not
    // fixed.
    for (int r = 0; r < services->model()->rowCount(); ++r) {
        services->setCurrentIndex(services->model()->index(r, 0));
        if (dataSetOf(services).fieldByName("ID").asInteger() == 9) break;
    }
    // The period dialog refuses an end before its begin.
    whenModal([](QWidget* d) {
        d->findChild<widgets::TDateTimeSelector*>("D1")->setDateTime(at(2024, 3, 31));
        d->findChild<widgets::TDateTimeSelector*>("D2")->setDateTime(at(2024, 3, 1));
        d->findChild<QPushButton*>("OkBtn")->click();
        EXPECT_TRUE(d->isVisible());
        picture(d, "childoffers-period.png");
        d->findChild<QPushButton*>("CancelBtn")->click();
    });
    trigger(w, "acLoad");
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CO_LOADED_TRN"), 0);
    period(at(2024, 3, 1), at(2024, 3, 31, 23));
    // The answer to the confirmation is queued beforehand because the question is asked while the
    // action runs; each confirmed load or reset takes one.
    messages().answers.push_back(true);
    trigger(w, "acLoad");
    ASSERT_FALSE(messages().questions.empty());
    EXPECT_NE(messages().questions.back().text.find("с 01.03.2024 00:00 по 31.03.2024 23:00 ?"),
              std::string::npos)
        << messages().questions.back().text;
    EXPECT_EQ(messages().messages.back().text, "Найдено транзакций: 2\nЗагружено транзакций: 2");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CO_LOADED_TRN"), 2) << "committed";
    // Viewing needs no right and shows the loaded lines.
    int shown = -1;
    QStringList titles;
    QString firstDate;
    // The viewer follows the period dialog within the same action, so its handler is set from
    // inside the first one, before OK. Both write to the test's own variables, which outlive the
    // action.
    whenModal([&](QWidget* d) {
        d->findChild<widgets::TDateTimeSelector*>("D1")->setDateTime(at(2024, 3, 1));
        d->findChild<widgets::TDateTimeSelector*>("D2")->setDateTime(at(2024, 3, 31, 23));
        // The viewer shows once the period dialog is gone.
        whenModal([&](QWidget* viewer) {
            if (auto* view = viewer->findChild<QTableView*>()) {
                shown = view->model()->rowCount();
                for (int c = 0; c < view->model()->columnCount(); ++c)
                    if (!view->isColumnHidden(c))
                        titles << view->model()->headerData(c, Qt::Horizontal).toString();
                firstDate = view->model()->index(0, 0).data().toString();
            }
            picture(viewer, "childoffers-transactions.png");
            viewer->close();
        });
        d->findChild<QPushButton*>("OkBtn")->click();
    });
    trigger(w, "acView");
    EXPECT_EQ(shown, 2);
    // Titled in Russian, dates in the Russian form.
    EXPECT_EQ(titles.join("|"), "Дата|Гр. номер|Товар|Цена|Кол-во");
    // The day is left open because either March line may come first; the year must be followed by
    // a blank and a time or by the end of the text.
    EXPECT_TRUE(QRegularExpression("^\\d\\d\\.03\\.2024( |$)").match(firstDate).hasMatch())
        << firstDate.toStdString();
    // April has no checks of its sub-services' prices but one: "Чай"; May none.
    period(at(2024, 5, 1), at(2024, 5, 31));
    messages().answers.push_back(true);
    trigger(w, "acLoad");
    EXPECT_EQ(messages().messages.back().text, "Транзакции не найдены");
    period(at(2024, 3, 1), at(2024, 3, 31, 23));
    messages().answers.push_back(true);
    trigger(w, "acReset");
    // The count covers all services: this test loaded nothing but the two March lines of service
    // 9, so resetting March empties the table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CO_LOADED_TRN"), 0);
}

}  // namespace
