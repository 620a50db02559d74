#pragma once

// The fixture of the tariffs window's tests: the module's fixture seeded, the plain login
// OPERATOR, and the helpers that drive the window, its pickers and its dialogs as a person does.
#include "ModuleHarness.h"

#include "schema/seed/RebateplansFixture.h"

#include "framework/LibraryBinding.h"
#include "framework/TDlgBaseForm.h"
#include "framework/TMainBaseForm.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "db/RowSet.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

namespace rebateplanstest {

constexpr const char* kService = "Тарифы скидок клиентов";
inline const QString kTariffColumn = QStringLiteral("[№ в БД] Название");
// add, change, compensate, delete
constexpr const char* kAllRights = "11111";
constexpr const char* kNoChange = "11011";

class TariffsWindow : public moduletest::ModuleTest {
protected:
    TariffsWindow() { startFrom("rebateplans", &schema::seedRebateplansFixture); }
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        signInAs("OPERATOR");
    }
    framework::TMainBaseForm* openTariffs(const std::string& mode = kAllRights) {
        framework::TMainBaseForm* w = open("Rebateplans.so", kService, mode);
        EXPECT_NE(w, nullptr);
        return w;
    }
    static QTableView* grid(QWidget* w, const char* name) {
        auto* g = w->findChild<QTableView*>(name);
        EXPECT_NE(g, nullptr) << name;
        return g;
    }
    static data::DataSet& dataSetOf(QTableView* g) {
        return *static_cast<data::DataSetModel*>(g->model())->dataSet();
    }
    static void selectRow(QTableView* g, int row) {
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, 1));
    }
    static bool enabled(QWidget* w, const char* action) {
        auto* a = w->findChild<QAction*>(action);
        EXPECT_NE(a, nullptr) << action;
        return a && a->isEnabled();
    }
    static void trigger(QWidget* w, const char* action) {
        auto* b = w->findChild<QAbstractButton*>(QString(action) + "Btn");
        ASSERT_TRUE(b) << action;
        ASSERT_TRUE(b->isEnabled()) << action << " is disabled";
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // What every other session sees: only what was committed.
    std::int64_t count(const std::string& sql) { return session_.scalar(sql).toInt64(); }
    // Marks, in a picker's grid, the rows that show one of the texts in any column, and
    // confirms.
    static void pick(QWidget* picker, std::initializer_list<const char*> texts) {
        auto* view = picker->findChild<QTableView*>();
        ASSERT_TRUE(view);
        for (const char* text : texts) {
            int found = -1;
            for (int row = 0; row < view->model()->rowCount() && found < 0; ++row)
                for (int col = 0; col < view->model()->columnCount(); ++col)
                    if (view->model()->index(row, col).data().toString().contains(
                            QString::fromUtf8(text)))
                        found = row;
            ASSERT_GE(found, 0) << text;
            view->setFocus();
            view->setCurrentIndex(view->model()->index(found, 1));
            QTest::keyClick(view, Qt::Key_Space);
        }
        picker->findChild<QPushButton*>("OkBtn")->click();
    }
    // Drives the next dialog of that object name: `drive` fills it and returns whether to press
    // OK (else Cancel). An OK the dialog refuses leaves it open: `stayedOpen` says so, and it is
    // then cancelled, so nothing hangs.
    void inDialog(const char* name, std::function<bool(framework::TDlgBaseForm&)> drive,
                  bool* stayedOpen = nullptr) {
        whenModal([name, drive, stayedOpen](QWidget* modal) {
            auto* d = dynamic_cast<framework::TDlgBaseForm*>(modal);
            if (!d || d->objectName() != name) {
                ADD_FAILURE() << "expected the dialog " << name;
                modal->close();
                return;
            }
            const bool ok = drive(*d);
            QTest::mouseClick(ok ? d->OkBtn() : d->CancelBtn(), Qt::LeftButton);
            if (stayedOpen) *stayedOpen = d->isVisible();
            if (d->isVisible()) QTest::mouseClick(d->CancelBtn(), Qt::LeftButton);
        });
    }
    // Drives the window of that name once it is the modal one: a window that shows after a
    // dialog has gone does so later than the next turn of the event loop.
    static void whenShown(const char* name, std::function<void(QWidget*)> drive) {
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, name, drive] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || w->objectName() != name) return;
            timer->stop();
            timer->deleteLater();
            drive(w);
        });
        timer->start(5);
    }
    std::string lastMessage() {
        return messages().messages.empty() ? std::string() : messages().messages.back().text;
    }
};

}  // namespace rebateplanstest
