#pragma once

// What the point-of-sale window's tests share: the window opened on the seed and the fixture
// below, its report list found by caption, rows of a grid found by caption.
//
// The fixture, beside the seed's points of sale (АЗС №1 .. №8: issuer 1 branches 1 and 2,
// issuer 2 branch 1, issuer 3 branch 1) and groups (0 "Все АЗС", protected; 1 "Свои АЗС", firm
// 1, invoice split, АЗС №1 .. №5; 2 "Чужие АЗС", no firm, АЗС №6 and №7):
//   - branch 3 "Южный" of issuer 1, not the user's, with АЗС №9 (point of sale 9);
//   - group 3 "Партнёрская", firm 2, invoice split, with АЗС №1: two invoice-split groups
//     share АЗС №1;
//   - group 1's addresses "svoi@example.org";
//   - the VAT of service 1 "Деньги" cancelled at АЗС №1 since 01.01.2024 (lasting), that of
//     service 2 "АИ-92" cancelled there from 01.01.2023 to 30.06.2023 (ended).

#include "ModuleHarness.h"

#include "core/DateTime.h"
#include "framework/LibraryBinding.h"
#include "framework/ReportWindow.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>

#include <optional>

namespace outlettest {

inline constexpr const char* kService = "Отчеты по точкам обслуживания";
// The caption of the name column of the window's list of point-of-sale groups.
inline constexpr const char* kGroupColumn = "[№ Группы ТО] Название";

inline void addOutletFixture(db::Session& s) {
    for (const char* sql :
         {"INSERT INTO BRANCH (ID_EMITENT, ID_FILIAL, NAME, IS_OWN) VALUES (1, 3, 'Южный', 0)",
          "INSERT INTO POS (ID_EMITENT, ID_FILIAL, ID_POS, NAME, ADDRESS, E_MAIL, POS_CURRENCY, "
          "IN_WORK) VALUES (1, 3, 9, 'АЗС №9', 'Трасса М9', NULL, 1, 1)",
          "INSERT INTO POS_GROUP (ID, NAME, ID_FIRM, USE_IN_EXP_INVOICE) VALUES "
          "(3, 'Партнёрская', 2, 1)",
          "INSERT INTO POS_GROUP_ITEM (ID_GROUP, ID_EMITENT, ID_FILIAL, ID_POS) VALUES "
          "(3, 1, 1, 1)",
          "INSERT INTO POS_GROUP_EMAIL (ID_GROUP, E_MAIL) VALUES (1, 'svoi@example.org')",
          "INSERT INTO POS_SERVICE_VAT (ID_EMITENT, ID_FILIAL, ID_POS, ID_SERVICE, DATE_FROM, "
          "DATE_TO) VALUES (1, 1, 1, 1, '2024-01-01 00:00:00.000', '3000-01-01 00:00:00.000'), "
          "(1, 1, 1, 2, '2023-01-01 00:00:00.000', '2023-06-30 00:00:00.000')"})
        s.execute(sql);
}

// One transaction of the fixtures: at point of sale `pos` of issuer 1 branch 1 (or of the given
// issuer and branch), on the card `card` (its client and kind taken from it).
struct FixtureTrn {
    std::int64_t id;
    core::DateTime when;
    std::int64_t card;
    int pos, service;
    double amount, before, discount, after;
    int own = 1;
    int issuer = 1, branch = 1;
    int terminal = 0;   // 0: none
    int operation = 1;  // a sale
};

inline void addTransaction(db::Session& s, const FixtureTrn& t) {
    const db::RowSet card =
        s.fetch("SELECT ID_CLIENT, WHO FROM CARD WHERE ID = :K", {{"K", t.card}});
    db::Binds binds{{"ID", t.id},
                    {"D", t.when},
                    {"K", t.card},
                    {"C", card.value(0, "ID_CLIENT")},
                    {"W", card.value(0, "WHO")},
                    {"E", t.issuer},
                    {"F", t.branch},
                    {"P", t.pos},
                    {"OWN", t.own},
                    {"OP", t.operation},
                    {"S", t.service},
                    {"A", t.amount},
                    {"B", t.before},
                    {"DI", t.discount},
                    {"AF", t.after},
                    {"PR", t.after / t.amount}};
    std::string terminal = "NULL";
    if (t.terminal) {
        terminal = ":T";
        binds.push_back({"T", t.terminal});
    }
    s.execute(
        "INSERT INTO TRN (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, ID_EMITENT, "
        "ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, ID_OPERATION, ID_CURRENCY, "
        "AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE, AFTER_PRICE) VALUES (:ID, :D, :D, :K, "
        ":C, :W, :E, :F, :P, " +
            terminal + ", :OWN, :S, :OP, 1, :A, :B, :DI, :AF, :PR)",
        binds);
}

class OutletTest : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        addOutletFixture(session_);
        if (session_.inTransaction()) session_.commit();
    }

    framework::ReportWindow* openOutlet(const std::string& mode = {}) {
        return openReports("Outletbook.so", kService, mode);
    }
    static int entryOf(framework::ReportWindow* w, const QString& caption) {
        for (int i = 0; i < w->RepItemBox()->count(); ++i)
            if (w->RepItemBox()->item(i)->text() == caption) return i;
        return -1;
    }
    static bool entryEnabled(framework::ReportWindow* w, const QString& caption) {
        const int entry = entryOf(w, caption);
        return entry >= 0 && (w->RepItemBox()->item(entry)->flags() & Qt::ItemIsEnabled);
    }
    static QTabWidget* tabs(QWidget* w) { return w->findChild<QTabWidget*>("PageControl2"); }
    static QTableView* grid(QWidget* w, const char* name) {
        return w->findChild<QTableView*>(name);
    }
    // The row of the grid whose column of that title shows `text`; -1 for none.
    int rowOf(QTableView* view, const QString& title, const QString& text) const {
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (gridText(view, row, title) == text) return row;
        return -1;
    }
    void select(QTableView* view, const QString& title, const QString& text) {
        const int row = rowOf(view, title, text);
        ASSERT_GE(row, 0) << text.toStdString();
        view->setCurrentIndex(view->model()->index(row, 1));
    }
    std::int64_t count(const std::string& sql) { return session_.scalar(sql).toInt64(); }
    static void tick(QWidget* w, const char* box, bool on) {
        QCheckBox* b = w->findChild<QCheckBox*>(box);
        ASSERT_TRUE(b) << box;
        b->setChecked(on);
    }
    // The rows from `from` to `to` of the columns `columns`, each row's cells joined by "|",
    // rows without text left out.
    // `visibleOnly`: rows of no height left out too.
    static std::vector<std::string> lines(const std::string& book, const char* sheet,
                                          const std::string& columns, int from, int to,
                                          bool visibleOnly = false) {
        std::vector<std::string> out;
        std::optional<sheet::Workbook> workbook;
        if (visibleOnly) workbook.emplace(sheet::Workbook::open(book));
        for (int row = from; row <= to; ++row) {
            if (workbook && workbook->findSheet(sheet)->rowHeight(row) == 0) continue;
            std::string line;
            bool any = false;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const std::string text =
                    cell(book, sheet, std::string(1, columns[c]) + std::to_string(row));
                any = any || !text.empty();
                line += (c ? "|" : "") + text;
            }
            if (any) out.push_back(line);
        }
        return out;
    }
};

}  // namespace outlettest
