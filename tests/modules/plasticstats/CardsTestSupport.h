#pragma once

// What the card reports tests share: the window opened on the fixture, its report list found
// by caption, rows of a grid found by card number.

#include "CardFixture.h"
#include "ModuleHarness.h"

#include "widgets/TScrollDateTime.h"

#include "sheet/FormulaValue.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "framework/LibraryBinding.h"
#include "framework/TDecoratedMainBaseForm_1.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest/QTest>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plasticstatstest {

inline constexpr const char* kService = "Отчеты по картам";

// Controls of the window set before a report: check boxes (0, 1) and radio items (from 0).
using Settings = std::vector<std::pair<const char*, int>>;

class CardsTest : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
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
    // Double clicks the cell of that row under the column of that title, as a person does.
    static void doubleClick(QTableView* view, int row, const QString& title) {
        const QAbstractItemModel& model = *view->model();
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.headerData(c, Qt::Horizontal).toString() == title) {
                const QModelIndex index = model.index(row, c);
                view->scrollTo(index);
                const QPoint at = view->visualRect(index).center();
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
                return;
            }
        ADD_FAILURE() << "no column " << title.toStdString();
    }
    void markCards(QTableView* view, std::initializer_list<const char*> cards) {
        for (const char* card : cards) {
            const int row = rowOf(view, "Гр. номер карты", card);
            ASSERT_GE(row, 0) << card;
            mark(view, {row});
        }
    }

    // A check box of the window (value 0 or 1) or a radio group's item (from 0), by name.
    static void set(QWidget* w, const char* name, int value) {
        if (auto* box = w->findChild<QCheckBox*>(name)) {
            box->setChecked(value != 0);
            return;
        }
        auto* group = w->findChild<QGroupBox*>(name);
        ASSERT_TRUE(group) << name;
        const auto items = group->findChildren<QRadioButton*>();
        ASSERT_LT(value, int(items.size())) << name;
        items[value]->setChecked(true);
    }
    // The report of that caption over the period, of the fixture's three cards marked on the
    // cards tab or of the groups 901 and 902 marked on the groups tab, with the window's
    // controls set; built `times` times, the first build's lines kept in `firstBuild`.
    std::string runCards(const char* report, const Settings& settings, bool onGroups,
                         core::DateTime from, core::DateTime to, int times = 1,
                         std::string* firstBuild = nullptr,
                         const std::function<void(QWidget*)>& beforeRun = {}) {
        auto* w = openCards();
        if (!w) return {};
        w->ScrollDateTime()->setBeginDate(from);
        w->ScrollDateTime()->setEndDate(to);
        // The marks are the user's and outlive the window: start from none.
        if (onGroups) {
            tabs(w)->setCurrentIndex(2);
            click(w, "btnGroupUnCheckAll");
            QTableView* groups = grid(w, "DBGridCARD_GROUP");
            for (const char* id : {"901", "902"}) mark(groups, {rowOf(groups, "Номер группы", id)});
        } else {
            click(w, "btnUnCheckAll");
            markCards(grid(w, "DBGrid1"), {kCardA, kCardB, kCardC});
        }
        for (const auto& [name, value] : settings) set(w, name, value);
        if (beforeRun) beforeRun(w);
        std::string book;
        for (int i = 0; i < times; ++i) {
            book = runFromReportPage(w, report);
            if (i == 0 && firstBuild) *firstBuild = book + ".first.xlsx";
            if (i == 0 && firstBuild && !book.empty())
                std::filesystem::copy_file(book, *firstBuild,
                                           std::filesystem::copy_options::overwrite_existing);
        }
        EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
        close(w);
        return book;
    }
    static core::DateTime day(int year, int month, int d) {
        return core::DateTime::fromDate(year, month, d);
    }
};

// The lines of a sheet from row `first` to `last`, each "row:" and the texts of its columns A
// to `lastColumn` joined by "|" as a person sees them; lines without any text are left out.
inline std::vector<std::string> sheetLines(const std::string& book, const char* sheetName,
                                           int first, int last, int lastColumn) {
    std::vector<std::string> out;
    sheet::Workbook workbook = sheet::Workbook::open(book);
    sheet::Worksheet* ws = workbook.findSheet(sheetName);
    if (!ws) {
        ADD_FAILURE() << book << " has no sheet " << sheetName;
        return out;
    }
    for (int row = first; row <= last; ++row) {
        std::string line;
        bool any = false;
        for (int column = 1; column <= lastColumn; ++column) {
            const std::string f = ws->formula(row, column);
            if (!f.empty() && ws->value(row, column).isEmpty())
                if (const auto value = sheet::formulaValue(*ws, f))
                    ws->setFormula(row, column, f, *value);
            const std::string text = ws->displayText(row, column);
            any = any || !text.empty();
            line += (column == 1 ? "" : "|") + text;
        }
        // A hidden row says so: what it holds is not shown.
        if (any)
            out.push_back(std::to_string(row) + (ws->rowHeight(row) == 0 ? "(hidden):" : ":") +
                          line);
    }
    return out;
}

}  // namespace plasticstatstest
