#pragma once

#include <QApplication>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

// Reads and closes every modal window while it lives: its title, and the rows of its grid
// ("|"-joined cells as shown) or the text of its text box.
class ShownWindows {
public:
    // `first` sees the first window before it is read (a picture for the documentation); a
    // window `driven` takes (it answers true) is left to it, neither read nor closed.
    explicit ShownWindows(std::function<void(QWidget*)> first = {},
                          std::function<bool(QWidget*)> driven = {}) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, first, driven] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window || (driven && driven(window))) return;
            if (first && windows.empty()) first(window);
            Shown shown{window->windowTitle().toStdString(), {}};
            if (auto* grid = window->findChild<QTableView*>()) {
                for (int r = 0; r < grid->model()->rowCount(); ++r) {
                    std::string line;
                    for (int c = 0; c < grid->model()->columnCount(); ++c)
                        line += (c ? "|" : "") +
                                grid->model()->index(r, c).data().toString().toStdString();
                    shown.lines.push_back(line);
                }
            } else if (auto* memo = window->findChild<QPlainTextEdit*>()) {
                shown.lines.push_back(memo->toPlainText().toStdString());
            }
            windows.push_back(shown);
            window->close();
        });
        timer_.start();
    }
    struct Shown {
        std::string title;
        std::vector<std::string> lines;
    };
    std::vector<Shown> windows;

private:
    QTimer timer_;
};
