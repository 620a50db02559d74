#pragma once

// Modal dialogs driven while the code under test waits for them, a step per showing.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace moduletest {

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

}  // namespace moduletest
