#pragma once

// What the staff window's tests share: the window opened as the launcher opens it, and modal
// dialogs driven while the window waits for them.

#include "ModalScript.h"
#include "ModuleHarness.h"

#include "framework/TDecoratedMainBaseForm_1.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "db/Session.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <deque>
#include <functional>

namespace stafftest {

inline constexpr const char* kModule = "Staffbook.so";

// Types a text into the widget key by key, as a person does; unlike QTest::keyClicks it takes
// any letter, Cyrillic ones included.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}
inline constexpr const char* kService = "Персонал";

using moduletest::ModalScript;

class StaffTest : public moduletest::ModuleTest {
protected:
    using Window = framework::TDecoratedMainBaseForm_1;
    Window* openStaff(const std::string& mode = {}) {
        auto* window = dynamic_cast<Window*>(open(kModule, kService, mode));
        if (!window) ADD_FAILURE() << "the staff window did not open";
        return window;
    }
    static QTableView* grid(QWidget* window) { return window->findChild<QTableView*>("DBGrid1"); }
    template <class Control>
    static Control* child(QWidget* parent, const char* name) {
        auto* control = parent->findChild<Control*>(name);
        if (!control) ADD_FAILURE() << "no control " << name;
        return control;
    }
    int rows(QWidget* window) { return grid(window)->model()->rowCount(); }
    // The member at the list's cursor.
    static std::int64_t current(Window* window) {
        return window->CurrentDataSet()->fieldByName("ID_CHELOVEKA").value().toInt64();
    }
    // The row whose list name begins with "[id]".
    int rowOf(QWidget* window, std::int64_t id) {
        const QString prefix = QStringLiteral("[%1]").arg(id);
        for (int r = 0; r < rows(window); ++r)
            if (gridText(grid(window), r, "[№ Сотрудника] Фамилия И.О.").startsWith(prefix))
                return r;
        return -1;
    }
    void setManaged(bool managed) {
        session_.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = 'EMPLOYEES_MANAGED'",
                         {{"V", managed ? "1" : "0"}});
        session_.commit();
    }
};

}  // namespace stafftest
