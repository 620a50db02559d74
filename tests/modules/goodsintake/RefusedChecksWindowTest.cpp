// The refused-checks window opened from the import window ("Отказные") and driven as a person
// drives it, as a login holding only its own rights: refused checks are filtered by kind,
// deleted (the marked ones or the current one) and sent through the compilation again, whose
// results the result window shows.

#include "ModalScript.h"
#include "ModuleHarness.h"

#include "framework/TDlgBaseForm.h"
#include "framework/TMainBaseForm.h"

#include <QAction>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr const char* kService = "Загрузка товарных транзакций";

class RefusedChecks : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        signInAs("OPERATOR");
        // Three refused checks: a data error with its reason and a goods line, a card another
        // network's, a repeated one.
        session_.execute(
            "INSERT INTO ZQK_TRN_FALSE (ROW_KEY, ID, OBJTYPE, OBJCODE, DATETIME, CHECKNUM, "
            "DESKNUM, "
            "PAYCODE, CURRCODE, PAYNAME, CURRABBR, TOTSUM, TOTBASE, TOTRUBL, PAYCARD, CASHRATE, "
            "STATE, REASON) VALUES "
            "(9001, 'R-1', 'AZS', '7', '05.03.2024 10:00:00', '15', '2', '1', '810', 'Карта', "
            "'RUB', "
            "'x', '10', '10', '700100', '1', 'DATA_ERROR', 'Некорректная стоимость в валюте "
            "платежа;'), "
            "(9002, 'R-2', 'AZS', '7', '05.03.2024 11:00:00', '16', '2', '1', '810', 'Карта', "
            "'RUB', "
            "'20', '20', '20', '9999000011112222', '1', 'NF_144', NULL), "
            "(9003, 'R-3', 'AZS', '7', '05.03.2024 12:00:00', '17', '2', '1', '810', 'Карта', "
            "'RUB', "
            "'30', '30', '30', '700100', '1', 'REPETITION', NULL)");
        session_.execute(
            "INSERT INTO ZQK_TRN_SPEC_FALSE (ROW_KEY, ID, BCODE, GDSCODE, ARTIC, PRODTYPE, "
            "PRODCODE, "
            "GDSNAME, PRICE, QNTY, REASON) VALUES (9001, 'R-1', '46', '101', 'A', '1', 'P', "
            "'Товар', "
            "'10', '1', NULL)");
        session_.commit();
    }

    QStringList shownIds(QWidget* window) {
        auto* grid = window->findChild<QTableView*>("dbgCanceledZQKTrn");
        QStringList ids;
        for (int r = 0; r < grid->model()->rowCount(); ++r) ids << gridText(grid, r, "Номер");
        return ids;
    }

    // Opens the refused-checks window (access mode `mode`) with `script` driving it and what it
    // opens; the script's last step closes it.
    void inRefusedChecks(const std::string& mode, moduletest::ModalScript& script) {
        framework::TMainBaseForm* window = open("Goodsintake.so", kService, mode);
        ASSERT_TRUE(window);
        click(window, "BitBtn5");
        EXPECT_TRUE(script.done());
    }

    static void closeIt(QWidget* dialog) {
        dynamic_cast<framework::TDlgBaseForm*>(dialog)->OkBtn()->click();
    }

    std::int64_t refusedCount() {
        return session_.scalar("SELECT COUNT(*) FROM ZQK_TRN_FALSE").toInt64();
    }
};

TEST_F(RefusedChecks, FiltersByKindAndShowsTheReasons) {
    moduletest::ModalScript script;
    script.then("TfrmCanceledZQKTrn", [&](QWidget* w) {
        EXPECT_EQ(shownIds(w).join(","), "R-1,R-2,R-3");
        auto* grid = w->findChild<QTableView*>("dbgCanceledZQKTrn");
        EXPECT_EQ(gridText(grid, 0, "Состояние обработки"), "Ошибка данных");
        EXPECT_EQ(gridText(grid, 1, "Состояние обработки"), "Транзакции не найдены (144)");
        EXPECT_EQ(w->findChild<QPlainTextEdit*>("memHeadReason")->toPlainText(),
                  "Некорректная стоимость в валюте платежа;");
        EXPECT_EQ(w->findChild<QTableView*>("dbgCanceledZQKTrnSpec")->model()->rowCount(), 1);
        picture(w, "goodsintake-refused.png");
        const auto filters = w->findChild<QGroupBox*>("RadioGroup1")->findChildren<QRadioButton*>();
        ASSERT_EQ(filters.size(), 6);
        const std::pair<int, const char*> cases[] = {{2, "R-2"}, {4, "R-3"}, {5, "R-1"},
                                                     {1, ""},    {3, ""},    {0, "R-1,R-2,R-3"}};
        for (const auto& [item, ids] : cases) {
            filters[item]->click();
            EXPECT_EQ(shownIds(w).join(","), ids) << "filter " << item;
        }
        closeIt(w);
    });
    inRefusedChecks("111111", script);
}

TEST_F(RefusedChecks, DeletesTheMarkedChecksOrTheCurrentOne) {
    moduletest::ModalScript script;
    script.then("TfrmCanceledZQKTrn", [&](QWidget* w) {
        auto* grid = w->findChild<QTableView*>("dbgCanceledZQKTrn");
        mark(grid, {0, 2});
        messages().answers.push_back(true);
        w->findChild<QAction*>("acDelCanceledZQKTrn")->trigger();
        EXPECT_EQ(shownIds(w).join(","), "R-2");
        messages().answers.push_back(true);
        w->findChild<QAction*>("acDelCanceledZQKTrn")->trigger();
        EXPECT_TRUE(shownIds(w).isEmpty());
        EXPECT_FALSE(w->findChild<QAction*>("acDelCanceledZQKTrn")->isEnabled());
        closeIt(w);
    });
    inRefusedChecks("111111", script);
    EXPECT_EQ(refusedCount(), 0);
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ZQK_TRN_SPEC_FALSE").toInt64(), 0);
}

TEST_F(RefusedChecks, ReprocessingSendsTheCurrentCheckAndShowsItsResult) {
    moduletest::ModalScript script;
    QString state;
    script.then("TfrmCanceledZQKTrn", [&](QWidget* w) {
        auto* grid = w->findChild<QTableView*>("dbgCanceledZQKTrn");
        grid->setCurrentIndex(grid->model()->index(1, 1));  // R-2, nothing marked
        // The command waits for the result window, which the next step closes.
        QTimer::singleShot(0, w->findChild<QAction*>("acReload"), &QAction::trigger);
    });
    script.then("TFormResultZQKTrn", [&](QWidget* results) {
        auto* heads = results->findChild<QTableView*>("DBGridHeads");
        EXPECT_EQ(heads->model()->rowCount(), 1) << "only the current check";
        if (heads->model()->rowCount() > 0) state = gridText(heads, 0, "Состояние обработки");
        closeIt(results);
    });
    script.then("TfrmCanceledZQKTrn", [&](QWidget* w) {
        EXPECT_EQ(shownIds(w).join(","), "R-1,R-2,R-3")
            << "compiled again, the unknown card is refused again";
        closeIt(w);
    });
    inRefusedChecks("111111", script);
    EXPECT_EQ(state, "Транзакции не найдены (144)");
    EXPECT_EQ(refusedCount(), 3);
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM X$ZQK_HEAD_PAYS").toInt64(), 0);
}

TEST_F(RefusedChecks, WithoutTheRightOfRefusedChecksNothingChanges) {
    moduletest::ModalScript script;
    script.then("TfrmCanceledZQKTrn", [&](QWidget* w) {
        for (const char* name : {"acDelCanceledZQKTrn", "acReload", "acCheckAll"})
            EXPECT_FALSE(w->findChild<QAction*>(name)->isEnabled()) << name;
        closeIt(w);
    });
    inRefusedChecks("111110", script);
    EXPECT_EQ(refusedCount(), 3);
}

}  // namespace
