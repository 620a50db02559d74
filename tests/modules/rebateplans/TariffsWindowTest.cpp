// The tariffs window driven as a person drives it, as the plain login OPERATOR with the rights
// it is opened with, on the module's fixture (schema/seed/RebateplansFixture.md), on both
// servers. Tariffs by number: 1 (the seed's), 901 .. 905, rows 0 .. 5.
#include "TariffsTestSupport.h"

#include "ini/LocalFolders.h"
#include "settings/FormSettings.h"

#include <QCheckBox>

#include <array>

namespace {

using namespace rebateplanstest;

// What each tariff enables: a scale or none, divided by services or not (a divided one without
// services asks its values for service 0), with the change right and without it.
TEST_F(TariffsWindow, PagesAndTheirActionsFollowTheCurrentTariffAndTheRights) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    QTableView* tariffs = grid(w, "dbgTarif");
    ASSERT_EQ(tariffs->model()->rowCount(), 6);
    EXPECT_EQ(gridText(tariffs, 1, kTariffColumn), "[901]Объёмная");
    auto* pages = w->findChild<QTabWidget*>("PageControl1");
    ASSERT_EQ(pages->count(), 5);
    EXPECT_EQ(pages->tabText(4), "Мин.цены услуг");
    const struct {
        int row;
        bool param, values;
        int valueRows;
        bool services, deleteService;
    } cases[] = {{1, true, true, 3, false, false},    // 901: not divided, null and -1 alike
                 {2, false, false, 0, false, false},  // 902: no scale
                 {4, true, true, 2, true, true},      // 904: divided, service 2 current
                 {5, true, false, 0, true, false}};   // 905: divided, no services
    pages->setCurrentIndex(1);
    for (const auto& c : cases) {
        selectRow(tariffs, c.row);
        EXPECT_EQ(enabled(w, "acDelParam"), c.param) << c.row;
        EXPECT_EQ(enabled(w, "actAddService"), c.param) << c.row;
        EXPECT_EQ(enabled(w, "acVldParamVal"), c.values) << c.row;
        EXPECT_EQ(grid(w, "dbgValues")->model()->rowCount(), c.valueRows) << c.row;
        EXPECT_EQ(grid(w, "dbgServices")->isVisible(), c.services) << c.row;
        EXPECT_EQ(enabled(w, "acDeleteService"), c.deleteService) << c.row;
        EXPECT_TRUE(enabled(w, "acAddPeriodParam")) << c.row;
    }
    selectRow(tariffs, 1);
    EXPECT_EQ(gridText(grid(w, "dbgValues"), 2, "До"), "Не ограничено");
    EXPECT_EQ(w->findChild<QLineEdit*>("edPeriodParam")->text(), "Ночной тариф");
    picture(w, "rebateplans-tariffs.png");
    close(w);

    // Without the change right every change is off; the time correction is still linked.
    w = openTariffs(kNoChange);
    ASSERT_TRUE(w);
    selectRow(grid(w, "dbgTarif"), 1);
    for (const char* action : {"acDelParam", "actAddService", "acDelParamVal", "acDelClient",
                               "actRebateplansGroupClntActiveAll"})
        EXPECT_FALSE(enabled(w, action)) << action;
    EXPECT_TRUE(enabled(w, "acAddPeriodParam"));
    EXPECT_TRUE(enabled(w, "actDelRebateplans"));
    EXPECT_TRUE(enabled(w, "actMinPriceDelete")) << "minimum prices need no right";
}

// The data page shows the two flags of sending to the centre and the parameter page the four
// flags of the scale, to a user without the change right too; a click changes none of them.
TEST_F(TariffsWindow, TheFlagsOfATariffAndItsScaleAreShownReadOnly) {
    auto* w = openTariffs(kNoChange);
    ASSERT_TRUE(w);
    QTableView* tariffs = grid(w, "dbgTarif");
    const char* const scaleBoxes[] = {"cbWithDBase", "cbWithDPos", "cbSumClient",
                                      "cbDivideByService"};
    const struct {
        int row;
        bool self, foreign;
        std::array<bool, 4> scale;
        bool byCost;
    } cases[] = {{1, true, true, {true, false, false, false}, true},     // 901 on scale 901
                 {2, true, false, {false, false, false, false}, true},   // 902: no scale
                 {4, false, false, {true, true, true, true}, true},      // 904 on scale 902
                 {5, false, true, {false, false, false, true}, false}};  // 905 on scale 903
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        selectRow(tariffs, c.row);
        auto* self = w->findChild<QCheckBox*>("cbCompSendSelf");
        auto* foreign = w->findChild<QCheckBox*>("cbCompSendForieng");
        ASSERT_TRUE(self && foreign);
        EXPECT_EQ(self->isChecked(), c.self);
        EXPECT_EQ(foreign->isChecked(), c.foreign);
        QTest::mouseClick(self, Qt::LeftButton);
        EXPECT_EQ(self->isChecked(), c.self) << "read-only";
        for (std::size_t i = 0; i < 4; ++i) {
            auto* box = w->findChild<QCheckBox*>(scaleBoxes[i]);
            ASSERT_TRUE(box) << scaleBoxes[i];
            EXPECT_EQ(box->isChecked(), c.scale[i]) << scaleBoxes[i];
            QTest::mouseClick(box, Qt::LeftButton);
            EXPECT_EQ(box->isChecked(), c.scale[i]) << scaleBoxes[i] << " read-only";
        }
        if (c.row != 2) {
            EXPECT_EQ(w->findChild<QCheckBox*>("cbWithDBase")->isEnabled(), c.byCost)
                << "the compensation flags count only for a scale by cost";
        }
    }
    EXPECT_EQ(w->findChild<QCheckBox*>("cbCompSendSelf")->text(), "компенсации на своих ТО");
    EXPECT_EQ(w->findChild<QCheckBox*>("cbSumClient")->text(), "Суммарно по клиентам тарифа");
}

// Deleting the first tariff leaves the next one current, any other the previous one; each is
// committed with everything it held.
TEST_F(TariffsWindow, DeletingATariffLeavesTheNeighbourCurrent) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    QTableView* tariffs = grid(w, "dbgTarif");
    data::DataSet& list = dataSetOf(tariffs);
    selectRow(tariffs, 0);
    messages().answers.push_back(true);
    trigger(w, "actDelRebateplans");
    EXPECT_EQ(list.fieldByName("ID_DTARIF").asInteger(), 901);
    selectRow(tariffs, 2);  // 903
    messages().answers.push_back(true);
    trigger(w, "actDelRebateplans");
    EXPECT_EQ(list.fieldByName("ID_DTARIF").asInteger(), 902);
    // No keeps it.
    messages().answers.push_back(false);
    trigger(w, "actDelRebateplans");
    EXPECT_EQ(count("SELECT COUNT(*) FROM DT_TARIFF WHERE ID IN (1, 903)"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DT_SECTION WHERE ID = 913"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DT_TARIFF WHERE ID = 902"), 1);
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

// "Удалить все цены тарифа" is one operation: a refused row undoes the rows before it.
TEST_F(TariffsWindow, AFailingCallUndoesItsWholeAction) {
    refuse("DT_SERVICE_LIMIT", "DELETE", "OLD.ID_SERVICE = 5");
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    selectRow(grid(w, "dbgTarif"), 1);
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(4);
    EXPECT_EQ(grid(w, "dbgMinPrices")->model()->rowCount(), 2);
    messages().answers.push_back(true);
    trigger(w, "actMinPriceDeleteAll");
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_NE(messages().messages[0].text.find("refused by the test"), std::string::npos);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DT_SERVICE_LIMIT WHERE ID_DTARIF = 901"), 2);
    // Nothing of it is pending either: the next action's commit keeps it as it was.
    selectRow(grid(w, "dbgMinPrices"), 1);
    messages().answers.push_back(true);
    trigger(w, "actMinPriceDelete");  // service 5: refused again
    EXPECT_EQ(count("SELECT COUNT(*) FROM DT_SERVICE_LIMIT WHERE ID_DTARIF = 901"), 2);
}

// A scale with a gap shows the uncovered intervals; one without says so with a full stop.
TEST_F(TariffsWindow, TheIntervalCheckShowsTheGapsOrSaysThereAreNone) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    selectRow(grid(w, "dbgTarif"), 1);
    QStringList shown;
    whenModal([&](QWidget* d) {
        auto* view = d->findChild<QTableView*>();
        ASSERT_TRUE(view);
        for (int row = 0; row < view->model()->rowCount(); ++row)
            shown << view->model()->index(row, 0).data().toString() + ".." +
                         view->model()->index(row, 1).data().toString();
        d->close();
    });
    trigger(w, "acVldParamVal");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("5")) << shown[0].toStdString();
    selectRow(grid(w, "dbgTarif"), 4);
    trigger(w, "acVldParamVal");
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(messages().messages[0].text, "Интервалы заданы корректно.");
    EXPECT_EQ(messages().messages[0].caption, "Проверка интервалов");
}

// Of the services chosen, one linked already is passed over silently and a refused one is
// shown and left out; the others are linked and committed.
TEST_F(TariffsWindow, AddingServicesSkipsTheLinkedOneAndShowsARefusedOne) {
    refuse("RP_PARAM_SERVICE", "INSERT", "NEW.ID_SERVICE = 10");
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    selectRow(grid(w, "dbgTarif"), 4);
    whenModal([&](QWidget* picker) {
        picture(picker, "rebateplans-scale-services-picker.png");
        pick(picker, {"АИ-92", "Товары", "Услуги мойки"});
    });
    trigger(w, "actAddService");
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_NE(messages().messages[0].text.find("Услуги мойки"), std::string::npos)
        << messages().messages[0].text;
    EXPECT_EQ(count("SELECT COUNT(*) FROM RP_PARAM_SERVICE WHERE ID_PARAM = 902"), 3);
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM RP_PARAM_SERVICE WHERE ID_PARAM = 902 AND ID_SERVICE = 9"), 1);
    EXPECT_EQ(grid(w, "dbgServices")->model()->rowCount(), 3);
}

// Without the change right the time correction is linked and taken off, committed at once.
TEST_F(TariffsWindow, TheTimeCorrectionIsLinkedAndUnlinkedWithoutTheChangeRight) {
    auto* w = openTariffs(kNoChange);
    ASSERT_TRUE(w);
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    selectRow(grid(w, "dbgTarif"), 2);
    whenModal([&](QWidget* picker) {
        auto* view = picker->findChild<QTableView*>();
        ASSERT_TRUE(view);
        for (int row = 0; row < view->model()->rowCount(); ++row)
            for (int col = 0; col < view->model()->columnCount(); ++col)
                if (view->model()->index(row, col).data().toString().contains("Праздники"))
                    view->setCurrentIndex(view->model()->index(row, col));
        picture(picker, "rebateplans-time-correction-picker.png");
        picker->findChild<QPushButton*>("OkBtn")->click();
    });
    trigger(w, "acAddPeriodParam");
    EXPECT_EQ(w->findChild<QLineEdit*>("edPeriodParam")->text(), "Праздники");
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS WHERE ID_DTARIF = 902 AND "
                    "ID_DTARIF_PERIOD_PARAM = 902"),
              1);
    trigger(w, "acDelPeriodParam");
    EXPECT_TRUE(w->findChild<QLineEdit*>("edPeriodParam")->text().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS WHERE ID_DTARIF = 902 AND "
                    "ID_DTARIF_PERIOD_PARAM IS NULL"),
              1);
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

// All, none and invert change the rows shown, committed; invert flips each flag.
TEST_F(TariffsWindow, ActiveFlagsOfTheShownClientsAndGroups) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    selectRow(grid(w, "dbgTarif"), 1);
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(2);
    // Every client shown: all kinds, all states, every firm type.
    for (const char* item : {"rgClientKindItem2", "rgClientStateItem2"})
        w->findChild<QAbstractButton*>(item)->click();
    for (const char* box : {"cbClientType1", "cbClientType2"})
        w->findChild<QAbstractButton*>(box)->click();
    ASSERT_EQ(grid(w, "dbgClients")->model()->rowCount(), 6);
    const std::string active =
        "SELECT COUNT(*) FROM DT_CLIENT WHERE ID_DTARIF = 901 AND IS_ACTIVE = 1";
    EXPECT_EQ(count(active), 4);
    trigger(w, "actRebateplansClientActiveInvert");
    EXPECT_EQ(count(active), 2);
    trigger(w, "actRebateplansClientActiveAll");
    EXPECT_EQ(count(active), 6);
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(3);
    trigger(w, "actRebateplansGroupClntActiveNobody");
    EXPECT_EQ(count("SELECT COUNT(*) FROM DT_GROUP WHERE ID_DTARIF = 901 AND IS_ACTIVE = 1"), 0);
    messages().answers.push_back(true);
    trigger(w, "acClrGroupClnt");
    EXPECT_EQ(count("SELECT COUNT(*) FROM DT_GROUP WHERE ID_DTARIF = 901"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DT_GROUP WHERE ID_DTARIF = 904"), 1);
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

// A list left filtered when the window last closed offers the grid's filter when it shows
// again, and the setting is written back when the window goes.
TEST_F(TariffsWindow, AListLeftFilteredOpensTheFilterDialogOnShow) {
    const auto ini = ini::LocalFolders::current().local / "ComFormGFG.INI";
    settings::FormSettings(ini, "Rebateplans.so")
        .SetSetting(schematest::kSchema, "TfmDTarif", "ShowFiltered", {}, core::Variant(true));
    QString shown;
    whenModal([&](QWidget* modal) {
        shown = modal->objectName();
        modal->close();
    });
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    EXPECT_EQ(shown, "TFilterForm");
    close(w);
    EXPECT_TRUE(settings::FormSettings(ini, "Rebateplans.so")
                    .GetSetting(schematest::kSchema, "TfmDTarif", "ShowFiltered", {},
                                settings::SettingKind::Boolean, core::Variant(false))
                    .toBool());

    // Left unfiltered: no dialog.
    settings::FormSettings(ini, "Rebateplans.so")
        .SetSetting(schematest::kSchema, "TfmDTarif", "ShowFiltered", {}, core::Variant(false));
    bool asked = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            asked = true;
            modal->close();
        }
    });
    w = openTariffs();
    ASSERT_TRUE(w);
    QTest::qWait(10);
    EXPECT_FALSE(asked);
}

}  // namespace
