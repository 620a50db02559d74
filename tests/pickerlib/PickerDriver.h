#pragma once

// Drives the modal dialogs of Pickerlib.so as a person would: the test names the window it
// expects and what to do in it; the steps run once the window shows, inside its modal loop.

#include "core/MessageService.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pickertest {

inline QWidget* shownWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name) return w;
    return nullptr;
}

// Runs `steps` on the window named `name` as soon as it is visible (polling the event loop the
// caller's modal run spins). A window that never shows fails the test after five seconds.
inline void whenShown(const QString& name, std::function<void(QWidget&)> steps) {
    auto* timer = new QTimer;
    auto started = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, name, steps, started] {
        if (QWidget* w = shownWindow(name)) {
            timer->stop();
            timer->deleteLater();
            steps(*w);
            return;
        }
        if (++*started > 500) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the window " << name.toStdString() << " did not show";
        }
    });
    timer->start(10);
}

template <class T>
T& child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(name);
    if (!c) throw std::runtime_error(std::string("no child ") + name);
    return *c;
}

inline void click(QWidget& w, const char* button) {
    child<QAbstractButton>(w, button).click();
}

inline data::DataSet& gridData(QWidget& w, const char* grid = "DBGrid1") {
    auto* model = dynamic_cast<data::DataSetModel*>(child<QTableView>(w, grid).model());
    return *model->dataSet();
}

// The values of a field over the rows of the grid's view, as texts.
inline std::vector<std::string> column(QWidget& w, const char* field,
                                       const char* grid = "DBGrid1") {
    data::DataSet& ds = gridData(w, grid);
    std::vector<std::string> out;
    const int f = ds.fieldByName(field).index();
    for (int row = 0; row < ds.recordCount(); ++row) out.push_back(ds.displayTextAt(row, f));
    return out;
}

// The marks of a dataset's rows, in order (the dataset ends on its last row).
inline std::vector<std::string> marks(data::DataSet& ds) {
    std::vector<std::string> out;
    for (ds.first(); !ds.eof(); ds.next()) out.push_back(ds.fieldByName("RCHECK").asString());
    return out;
}

// Clicks item `item` of the window's radio filter ("RadioItem<n>").
inline void chooseRadio(QWidget& w, int item) {
    child<QAbstractButton>(w, ("RadioItem" + std::to_string(item)).c_str()).click();
}

// Marks the rows at these view positions with the space key, as a person does.
inline void markRows(QWidget& w, const std::vector<int>& rows, const char* grid = "DBGrid1") {
    auto& view = child<QTableView>(w, grid);
    for (int row : rows) {
        view.setFocus();
        view.setCurrentIndex(view.model()->index(row, 0));
        QTest::keyClick(&view, Qt::Key_Space);
    }
}

// The lines of Dialogkit's list window when it shows, then closes it.
inline void readListWindow(QStringList& lines) {
    whenShown("TFFileList", [&lines](QWidget& w) {
        lines = child<QPlainTextEdit>(w, "Memo1").toPlainText().split('\n');
        click(w, "CloseBtn");
    });
}

inline void screenshot(QWidget& w, const char* file) {
    if (const char* dir = std::getenv("TESS_SCREENSHOTS"))
        w.grab().save(QString::fromStdString((std::filesystem::path(dir) / file).string()));
}

}  // namespace pickertest
