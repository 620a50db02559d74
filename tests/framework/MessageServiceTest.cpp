// The framework's Qt boxes as core's one message service, and the former framework interface
// that now only adapts to it.
#include "framework/MessageBoxService.h"
#include "framework/QtMessageService.h"

#include "core/MessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text;
    Qt::WindowModality modality = Qt::NonModal;
    bool onTop = false;
};

// Presses `button` on the next box that opens and tells what the box showed.
void answerNextBox(SeenBox& seen, QMessageBox::StandardButton button) {
    QTimer::singleShot(0, [&seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->icon(), box->windowTitle(), box->text(), box->windowModality(),
                box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)};
        box->button(button)->click();
    });
}

class QtBoxes : public ::testing::Test {
protected:
    void SetUp() override { core::MessageService::install(nullptr); }
};

TEST_F(QtBoxes, AreCoresDefaultOnceTheFrameworkIsLoaded) {
    EXPECT_NE(dynamic_cast<framework::QtMessageService*>(core::MessageService::current().get()),
              nullptr);
}

TEST_F(QtBoxes, ShowTheRequestsCaptionIconAndModality) {
    SeenBox seen;
    answerNextBox(seen, QMessageBox::Ok);
    core::showMessage("Нет связи", {}, core::MessageKind::Error);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.text.toStdString(), "Нет связи");
    EXPECT_EQ(seen.title.toStdString(), core::messageBoxOf("", {}, core::MessageKind::Error).caption);
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    EXPECT_TRUE(seen.onTop);

    answerNextBox(seen, QMessageBox::Ok);
    core::showMessage("Готово", "Итог", core::MessageKind::Notification);
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.title.toStdString(), "Итог");
    EXPECT_FALSE(seen.onTop);
}

TEST_F(QtBoxes, QuestionsAnswerWhatThePersonPressed) {
    SeenBox seen;
    answerNextBox(seen, QMessageBox::Yes);
    EXPECT_TRUE(core::AskYesNo("Удалить?", "Подтверждение"));
    EXPECT_EQ(seen.title.toStdString(), "Подтверждение");
    answerNextBox(seen, QMessageBox::No);
    EXPECT_FALSE(core::AskYesNo("Удалить?", "Подтверждение"));
}

// The former interface sees the boxes of every level, with the kind its users expect.
TEST(FormerMessageBoxService, ReceivesTheBoxesOfEveryLevel) {
    struct Boxes : framework::MessageBoxService {
        std::vector<std::pair<std::string, framework::MessageKind>> shown;
        int beeps = 0;
        void show(QWidget*, const std::string& caption, const std::string&,
                  framework::MessageKind kind) override {
            shown.emplace_back(caption, kind);
        }
        bool askYesNo(QWidget*, const std::string&, const std::string&) override { return true; }
        void beep() override { ++beeps; }
    } boxes;
    framework::MessageBoxService::install(&boxes);
    core::ShowMessageBoxEx("below the windows", "Ошибка", 1);
    core::showMessage("t", "Итог", core::MessageKind::Notification);
    core::showMessage("t", {}, core::MessageKind::Information);
    core::showMessage("t", "C", core::MessageKind::Plain);
    const bool answer = core::AskYesNo("?", "?");
    core::beep();
    framework::MessageBoxService::install(nullptr);

    using K = framework::MessageKind;
    const std::vector<std::pair<std::string, K>> expected = {
        {"Ошибка", K::Error}, {"Итог", K::Notification},
        {core::messageBoxOf("", {}, K::Information).caption, K::Information}, {"C", K::Plain}};
    EXPECT_EQ(boxes.shown, expected);
    EXPECT_TRUE(answer);
    EXPECT_EQ(boxes.beeps, 1);
}

}  // namespace
