#pragma once

// What the staff window's tests share: the window opened as the launcher opens it, and modal
// dialogs driven while the window waits for them.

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

// Steps run on the modal dialogs the code under test opens, one step per showing of a dialog of
// the object name given, in order; a step that leaves the dialog open gets the next step on the
// same dialog. The module's classes are its own, so dialogs and controls are found by name.
class ModalScript {
public:
    ModalScript() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || busy_) return;
            // A dialog nobody expected is closed after a while, so a failing test never hangs.
            if (steps_.empty()) {
                if (++idle_ < 100) return;
                ADD_FAILURE() << "an unexpected dialog stayed open: "
                              << modal->objectName().toStdString();
                if (auto* cancel = modal->findChild<QPushButton*>("CancelBtn");
                    cancel && cancel->isVisible())
                    cancel->click();
                else
                    modal->close();
                idle_ = 0;
                return;
            }
            idle_ = 0;
            busy_ = true;
            auto step = std::move(steps_.front());
            steps_.pop_front();
            step(modal);
            busy_ = false;
        });
        timer_.start();
    }
    void then(const char* dialogName, std::function<void(QWidget*)> step) {
        steps_.push_back([dialogName, step](QWidget* modal) {
            ASSERT_EQ(modal->objectName().toStdString(), dialogName);
            step(modal);
        });
    }
    bool done() const { return steps_.empty(); }

private:
    QTimer timer_;
    std::deque<std::function<void(QWidget*)>> steps_;
    bool busy_ = false;
    int idle_ = 0;
};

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
