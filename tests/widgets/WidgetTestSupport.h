#pragma once

// Helpers of the control tests: a shown window whose controls take the focus as a user's would,
// and the scripted message service every test installs.

#include "UserLocale.h"

#include "core/MessageService.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace widgets::test {

using testsupport::UserLocale;

// Installs a recording message service for the life of the object.
class ScriptedMessages {
public:
    ScriptedMessages() : boxes(std::make_shared<core::RecordingMessageService>()) {
        core::MessageService::install(boxes);
    }
    ~ScriptedMessages() { core::MessageService::install(nullptr); }
    std::shared_ptr<core::RecordingMessageService> boxes;
};

// A top-level window laid out top to bottom; show() makes it the active window so that focus
// moves as it does for a user.
class TestWindow : public QWidget {
public:
    TestWindow() { new QVBoxLayout(this); }
    template <typename W, typename... Args>
    W* add(Args&&... args) {
        auto* w = new W(std::forward<Args>(args)...);
        w->setParent(this);
        layout()->addWidget(w);
        return w;
    }
    void showActive() {
        show();
        QApplication::setActiveWindow(this);
        activateWindow();
        (void)QTest::qWaitForWindowActive(this);
    }
};

// Gives `w` the focus as a click or Tab would.
inline void focus(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Runs `answer` on the modal dialog that the next action opens, as soon as it is up.
template <typename Dialog>
void whenShown(std::function<void(Dialog&)> answer) {
    auto* poll = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, answer] {
        if (auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            poll->stop();
            answer(*dialog);
        } else if (++*tries > 500) {
            poll->deleteLater();
            poll->stop();
            ADD_FAILURE() << "no dialog came up";
        }
    });
    poll->start(10);
}

}  // namespace widgets::test
