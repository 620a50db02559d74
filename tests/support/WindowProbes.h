#pragma once

// What a window test reads of a window's parts by their object names.
#include "data/DataSet.h"
#include "data/DataSetModel.h"

#include <QAction>
#include <QTableView>

#include <gtest/gtest.h>

namespace moduletest {

// The window's grid of that name; a test failure when there is none.
inline QTableView* gridNamed(QWidget* window, const char* name) {
    auto* grid = window->findChild<QTableView*>(name);
    EXPECT_NE(grid, nullptr) << name;
    return grid;
}

// The dataset a grid shows.
inline data::DataSet& dataSetOf(QTableView* grid) {
    return *static_cast<data::DataSetModel*>(grid->model())->dataSet();
}

// Whether the window's action of that name is enabled; a test failure when there is none.
inline bool actionEnabled(QWidget* window, const char* action) {
    auto* a = window->findChild<QAction*>(action);
    EXPECT_NE(a, nullptr) << action;
    return a && a->isEnabled();
}

}  // namespace moduletest
