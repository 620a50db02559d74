// The framework's Qt boxes as core's one message service.
#include "framework/QtMessageService.h"

#include "core/MessageService.h"
#include "textbank/ComLanguages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text;
    Qt::WindowModality modality = Qt::NonModal;
    bool onTop = false;
    QStringList buttons;  // their texts, in the box's order
    int width = 0;        // the box's width as shown, and that of its caption in bold
    int captionWidth = 0;
};

// Presses `button` on the next box that opens and tells what the box showed.
void answerNextBox(SeenBox& seen, QMessageBox::StandardButton button) {
    QTimer::singleShot(0, [&seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QStringList buttons;
        for (QAbstractButton* b : box->buttons()) buttons << b->text().remove('&');
        buttons.sort();
        seen = {box->icon(),
                box->windowTitle(),
                box->text(),
                box->windowModality(),
                box->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                buttons};
        QFont bold = box->font();
        bold.setBold(true);
        seen.width = box->width();
        seen.captionWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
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

// A box asked for without a caption bears a word of the interface for its kind, never the
// application's name that the desktop would show instead.
TEST_F(QtBoxes, ABoxWithoutACaptionIsCaptionedByItsKind) {
    struct Case {
        core::MessageIcon icon;
        const char* title;
    };
    const Case cases[] = {{core::MessageIcon::None, "Уведомление"},
                          {core::MessageIcon::Information, "Уведомление"},
                          {core::MessageIcon::Warning, "Подтверждение"},
                          {core::MessageIcon::Error, "Ошибка"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        SeenBox seen;
        answerNextBox(seen, QMessageBox::Ok);
        core::MessageService::current()->showMessage({"Готово", "", c.icon});
        EXPECT_EQ(seen.title.toStdString(), c.title);
        // Room for the whole caption and the title bar's buttons, however short the text.
        EXPECT_GE(seen.width, seen.captionWidth + 100);
    }
    SeenBox seen;
    answerNextBox(seen, QMessageBox::Yes);
    core::AskYesNo("Удалить?", "");
    EXPECT_EQ(seen.title.toStdString(), "Подтверждение");
}

TEST_F(QtBoxes, QuestionsAnswerWhatThePersonPressed) {
    SeenBox seen;
    answerNextBox(seen, QMessageBox::Yes);
    EXPECT_TRUE(core::AskYesNo("Удалить?", "Подтверждение"));
    EXPECT_EQ(seen.title.toStdString(), "Подтверждение");
    answerNextBox(seen, QMessageBox::No);
    EXPECT_FALSE(core::AskYesNo("Удалить?", "Подтверждение"));
}

// The buttons read in the interface language, whatever language Qt itself was set up in.
TEST_F(QtBoxes, ButtonsSpeakTheInterfacesLanguage) {
    struct Case {
        int language;
        QStringList message, question, threeWay;
    };
    const Case cases[] = {
        {textbank::kLangRussian, {"ОК"}, {"Да", "Нет"}, {"Да", "Нет", "Отменить"}},
        {textbank::kLangEnglish, {"OK"}, {"No", "Yes"}, {"Cancel", "No", "Yes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        textbank::SetStartupLanguage(c.language);
        SeenBox seen;
        answerNextBox(seen, QMessageBox::Ok);
        core::showMessage("Готово", {}, core::MessageKind::Notification);
        QStringList sorted = c.message;
        sorted.sort();
        EXPECT_EQ(seen.buttons, sorted);
        answerNextBox(seen, QMessageBox::No);
        core::AskYesNo("Удалить?", "Подтверждение");
        sorted = c.question;
        sorted.sort();
        EXPECT_EQ(seen.buttons, sorted);
        answerNextBox(seen, QMessageBox::Cancel);
        core::MessageService::current()->askYesNoCancel("Сохранить?", "Подтверждение");
        sorted = c.threeWay;
        sorted.sort();
        EXPECT_EQ(seen.buttons, sorted);
    }
    textbank::SetStartupLanguage(textbank::kLangRussian);
}

// The one-line input as a person fills it: the typed text comes back, cut to the longest
// allowed; cancel gives nothing.
TEST_F(QtBoxes, InputQueryReturnsWhatWasTypedOrNothingWhenCancelled) {
    auto answerInput = [](const QString& typed, bool accept) {
        QTimer::singleShot(0, [typed, accept] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* edit = dialog->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
    };
    const core::InputRequest request{"Схемы БД", "Новая схема", "Применить", "Отменить", "OLD", 5};
    answerInput("TESSARON", true);
    EXPECT_EQ(core::MessageService::current()->inputQuery(request),
              std::optional<std::string>("TESSA"));
    answerInput("X", false);
    EXPECT_EQ(core::MessageService::current()->inputQuery(request), std::nullopt);
}

}  // namespace
