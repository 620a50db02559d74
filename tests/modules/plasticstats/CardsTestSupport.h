#pragma once

// What the card reports tests share: the window opened on the fixture, its report list found
// by caption, rows of a grid found by card number.

#include "CardFixture.h"
#include "ModuleHarness.h"

#include "framework/LibraryBinding.h"
#include "framework/TDecoratedMainBaseForm_1.h"

#include <QAbstractItemModel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>

namespace plasticstatstest {

inline constexpr const char* kService = "Отчеты по картам";

class CardsTest : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        addCardFixture(session_);
        if (session_.inTransaction()) session_.commit();
    }

    framework::TDecoratedMainBaseForm_1* openCards(const std::string& mode = {}) {
        return dynamic_cast<framework::TDecoratedMainBaseForm_1*>(
            open("Plasticstats.so", kService, mode));
    }
    static int entryOf(framework::TDecoratedMainBaseForm_1* w, const QString& caption) {
        for (int i = 0; i < w->RepItemBox()->count(); ++i)
            if (w->RepItemBox()->item(i)->text() == caption) return i;
        return -1;
    }
    static bool entryEnabled(framework::TDecoratedMainBaseForm_1* w, const QString& caption) {
        const int entry = entryOf(w, caption);
        return entry >= 0 && (w->RepItemBox()->item(entry)->flags() & Qt::ItemIsEnabled);
    }
    static QTabWidget* tabs(QWidget* w) { return w->findChild<QTabWidget*>("PageControl1"); }
    static QTableView* grid(QWidget* w, const char* name) {
        return w->findChild<QTableView*>(name);
    }
    // The row of the grid whose first column of that title shows `text`; -1 for none.
    int rowOf(QTableView* view, const QString& title, const QString& text) const {
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (gridText(view, row, title) == text) return row;
        return -1;
    }
    void markCards(QTableView* view, std::initializer_list<const char*> cards) {
        for (const char* card : cards) {
            const int row = rowOf(view, "Гр. номер карты", card);
            ASSERT_GE(row, 0) << card;
            mark(view, {row});
        }
    }
};

}  // namespace plasticstatstest
