// The services window opened from the import window ("Услуги") and driven as a person drives it,
// as a login holding only its own rights: the load flag of a service changes by a click on its
// cell, the Space key or the three commands, one update of the flag alone per service; without
// the right to edit the set nothing changes.

#include "ModuleHarness.h"

#include "data/Field.h"
#include "framework/QueryDataSet.h"
#include "framework/TDlgBaseForm.h"
#include "framework/TMainBaseForm.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

constexpr const char* kService = "Загрузка товарных транзакций";

class ServicesWindow : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        signInAs("OPERATOR");
    }

    // The flags as the database holds them, by service ID.
    std::map<std::int64_t, int> storedFlags() {
        std::map<std::int64_t, int> flags;
        const db::RowSet rows = session_.fetch("SELECT ID, ZQK FROM SERVICE ORDER BY ID");
        for (std::size_t r = 0; r < rows.size(); ++r)
            flags[rows.value(r, "ID").toInt64()] = int(rows.value(r, "ZQK").toInt64());
        return flags;
    }

    // The flags as the window shows them (the check box of "Загружать"), in the grid's order,
    // with the service ID of each row.
    static std::map<std::int64_t, int> shownFlags(QWidget* dialog) {
        auto* grid = dialog->findChild<QTableView*>("DBGrid3");
        const QAbstractItemModel& model = *grid->model();
        const int flag = column(grid, "Загружать");
        std::map<std::int64_t, int> flags;
        auto* ds = dynamic_cast<framework::TBaseForm*>(dialog)->OraQuery1();
        for (int r = 0; r < model.rowCount(); ++r)
            flags[ds->valueAt(r, ds->fieldByName("ID").index()).toInt64()] =
                model.index(r, flag).data(Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0;
        return flags;
    }

    static int column(QTableView* grid, const QString& title) {
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == title) return c;
        ADD_FAILURE() << "no column " << title.toStdString();
        return -1;
    }

    static void clickCell(QTableView* grid, int row, const QString& title) {
        const QRect cell = grid->visualRect(grid->model()->index(row, column(grid, title)));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Opens the services window from the import window (access mode `mode`), runs `drive` in it
    // and closes it with "Закрыть".
    void inServicesWindow(const std::string& mode, std::function<void(QWidget*)> drive) {
        framework::TMainBaseForm* window = open("Goodsintake.so", kService, mode);
        ASSERT_TRUE(window);
        bool driven = false;
        whenModal([&](QWidget* dialog) {
            drive(dialog);
            driven = true;
            dynamic_cast<framework::TDlgBaseForm*>(dialog)->OkBtn()->click();
        });
        click(window, "BitBtn3");
        EXPECT_TRUE(driven);
    }

    static void trigger(QWidget* dialog, const char* action) {
        auto* a = dialog->findChild<QAction*>(action);
        ASSERT_TRUE(a && a->isEnabled()) << action;
        a->trigger();
    }
};

TEST_F(ServicesWindow, AClickOrSpaceTogglesOneFlagAndNothingElse) {
    // A service whose other attributes a rewrite from the list would spoil: no service type and
    // no OKEI code, kept as 0 and empty.
    session_.execute("UPDATE SERVICE SET ZQK = 0, SERVICE_TYPE_ID = 0, OKEI_CODE = ''");
    session_.commit();
    const db::RowSet before = session_.fetch("SELECT * FROM SERVICE ORDER BY ID");
    std::int64_t first = 0, second = 0;
    inServicesWindow("111111", [&](QWidget* dialog) {
        auto* grid = dialog->findChild<QTableView*>("DBGrid3");
        ASSERT_GE(grid->model()->rowCount(), 2);
        auto* ds = dynamic_cast<framework::TBaseForm*>(dialog)->OraQuery1();
        first = ds->valueAt(0, ds->fieldByName("ID").index()).toInt64();
        second = ds->valueAt(1, ds->fieldByName("ID").index()).toInt64();
        clickCell(grid, 0, "Загружать");
        clickCell(grid, 1, "Название");  // another column: no change, row 1 current
        QTest::keyClick(grid, Qt::Key_Space);
        QTest::keyClick(grid, Qt::Key_Space);
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_EQ(shownFlags(dialog)[first], 1);
        EXPECT_EQ(shownFlags(dialog)[second], 1);
        picture(dialog, "goodsintake-services.png");
    });
    const std::map<std::int64_t, int> flags = storedFlags();
    for (const auto& [id, flag] : flags)
        EXPECT_EQ(flag, id == first || id == second ? 1 : 0) << "service " << id;
    const db::RowSet after = session_.fetch("SELECT * FROM SERVICE ORDER BY ID");
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t r = 0; r < after.size(); ++r)
        for (const char* name : {"SNAME", "NDS", "VAT_OFF", "INCLUDE", "RACTIVE", "SERVICE_CODE",
                                 "EXCISE_DUTY", "SERVICE_TYPE_ID", "SMLMEASUREMENT", "OKEI_CODE",
                                 "ALTERNATIVE_MEASUREMENT", "RGOODS"})
            EXPECT_EQ(after.value(r, name).toString(), before.value(r, name).toString())
                << name << " of row " << r;
}

TEST_F(ServicesWindow, SetAllClearAllAndInvertReachEveryService) {
    session_.execute("UPDATE SERVICE SET ZQK = CASE WHEN ID % 2 = 0 THEN 1 ELSE 0 END");
    session_.commit();
    const std::map<std::int64_t, int> start = storedFlags();
    inServicesWindow("111111", [&](QWidget* dialog) {
        trigger(dialog, "actInvertCheck");
        for (const auto& [id, flag] : shownFlags(dialog))
            EXPECT_EQ(flag, 1 - start.at(id)) << "inverted, service " << id;
        trigger(dialog, "actCheckAll");
        for (const auto& [id, flag] : shownFlags(dialog)) EXPECT_EQ(flag, 1) << id;
        trigger(dialog, "actUnCheckAll");
        for (const auto& [id, flag] : shownFlags(dialog)) EXPECT_EQ(flag, 0) << id;
        trigger(dialog, "actInvertCheck");
    });
    for (const auto& [id, flag] : storedFlags()) EXPECT_EQ(flag, 1) << "service " << id;
}

TEST_F(ServicesWindow, WithoutTheRightTheListIsReadOnly) {
    session_.execute("UPDATE SERVICE SET ZQK = 0");
    session_.commit();
    inServicesWindow("111011", [&](QWidget* dialog) {
        for (const char* name : {"actCheckAll", "actUnCheckAll", "actInvertCheck"})
            EXPECT_FALSE(dialog->findChild<QAction*>(name)->isEnabled()) << name;
        auto* grid = dialog->findChild<QTableView*>("DBGrid3");
        clickCell(grid, 0, "Загружать");
        QTest::keyClick(grid, Qt::Key_Space);
        for (const auto& [id, flag] : shownFlags(dialog)) EXPECT_EQ(flag, 0) << id;
    });
    for (const auto& [id, flag] : storedFlags()) EXPECT_EQ(flag, 0) << "service " << id;
}

TEST_F(ServicesWindow, ARefusedServiceEndsTheCommandAndKeepsTheOnesBefore) {
    session_.execute("UPDATE SERVICE SET ZQK = 0");
    session_.commit();
    const std::map<std::int64_t, int> start = storedFlags();
    ASSERT_GE(start.size(), 3u);
    const std::int64_t refused = std::next(start.begin(), 1)->first;
    refuse("SERVICE", "UPDATE", "NEW.ID = " + std::to_string(refused));
    inServicesWindow("111111", [&](QWidget* dialog) {
        trigger(dialog, "actCheckAll");
        for (const auto& [id, flag] : shownFlags(dialog))
            EXPECT_EQ(flag, id < refused ? 1 : 0) << "shown, service " << id;
    });
    EXPECT_FALSE(messages().messages.empty()) << "the refusal is shown";
    const std::map<std::int64_t, int> flags = storedFlags();
    for (const auto& [id, flag] : flags) EXPECT_EQ(flag, id < refused ? 1 : 0) << id;
}

}  // namespace
