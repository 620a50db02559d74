#pragma once

// Reads and closes every modal window a test's code opens (a result window, a text list of the
// common dialogs) while it lives: the text of its text box, or an empty text.
//
//   ModalReader results;
//   QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
//   EXPECT_EQ(results.texts.size(), 1u);

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include <string>
#include <vector>

class ModalReader {
public:
    ModalReader() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window) return;
            auto* memo = window->findChild<QPlainTextEdit*>();
            texts.push_back(memo ? memo->toPlainText().toStdString() : std::string());
            window->close();
        });
        timer_.start();
    }
    std::vector<std::string> texts;

private:
    QTimer timer_;
};
