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
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr const char* kService = "Загрузка товарных транзакций";

// Each test queues its window steps in a ModalScript and then calls inRefusedChecks, so the step
// lambdas run inside that call and not where they are written. Locals they capture by reference
// must outlive it, and checks of the database belong after it.
class RefusedChecks : public moduletest::ModuleTest {
protected:
    // A fatal assertion in the base SetUp returns from that function alone, so the HasFatalFailure
    // check keeps the sign-in and the inserts from running on a half-built fixture.
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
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
        // All three lines belong to R-1: they are tied to their check by ID, and their ROW_KEYs
        // only happen to repeat those of the checks. The first is valid without a reason, the
        // second is valid but carries an old reason, and the third has the price 'y' with a
        // matching reason. R-2 and R-3 have no lines.
        session_.execute(
            "INSERT INTO ZQK_TRN_SPEC_FALSE (ROW_KEY, ID, BCODE, GDSCODE, ARTIC, PRODTYPE, "
            "PRODCODE, "
            "GDSNAME, PRICE, QNTY, REASON) VALUES (9001, 'R-1', '46', '101', 'A', '1', 'P', "
            "'Товар', "
            "'10', '1', NULL), "
            "(9002, 'R-1', '47', '102', 'B', '1', 'P', 'Другой', '10', '1', 'Старая причина;'), "
            "(9003, 'R-1', '48', '103', 'C', '1', 'P', 'Третий', 'y', '1', "
            "'Некорректная цена товара;')");
        session_.commit();
    }

    // The IDs come in grid order, so a joined comparison checks the order as well as the content;
    // an empty list joins to "".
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
        // Catches a script that still has steps left, for example because an expected window never
        // appeared.
        EXPECT_TRUE(script.done());
    }

    static void closeIt(QWidget* dialog) {
        // OkBtn belongs to TDlgBaseForm, hence the cast from the plain QWidget a step receives. In
        // the list and result windows this button just ends the window; in the editors it also
        // checks and stores.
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
        // No row has been selected yet, so the first check, R-1, is current and its reason and
        // three lines are shown.
        EXPECT_EQ(w->findChild<QPlainTextEdit*>("memHeadReason")->toPlainText(),
                  "Некорректная стоимость в валюте платежа;");
        EXPECT_EQ(w->findChild<QTableView*>("dbgCanceledZQKTrnSpec")->model()->rowCount(), 3);
        picture(w, "goodsintake-refused.png");
        const auto filters = w->findChild<QGroupBox*>("RadioGroup1")->findChildren<QRadioButton*>();
        // The cases below index up to 5, so the size must be settled first.
        ASSERT_EQ(filters.size(), 6);
        // Pairs a button's position in the group with the IDs it leaves: 2 keeps the NF_144 check,
        // 4 the REPETITION one, 5 the DATA_ERROR one, while 1 and 3 match none of the seeded
        // states. Item 0 comes last to show that the full list returns after an empty one.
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
        // Marks R-1 and R-3, so the first deletion must leave the current-row rule aside and take
        // just these two. With no marks left, the second deletion falls back to the current check,
        // R-2.
        mark(grid, {0, 2});
        // The answer has to be queued before the trigger, because the question is asked while the
        // action runs. Each deletion uses up one answer.
        messages().answers.push_back(true);
        w->findChild<QAction*>("acDelCanceledZQKTrn")->trigger();
        EXPECT_EQ(shownIds(w).join(","), "R-2");
        messages().answers.push_back(true);
        w->findChild<QAction*>("acDelCanceledZQKTrn")->trigger();
        EXPECT_TRUE(shownIds(w).isEmpty());
        // An empty list leaves nothing to delete, so the command switches itself off.
        EXPECT_FALSE(w->findChild<QAction*>("acDelCanceledZQKTrn")->isEnabled());
        closeIt(w);
    });
    inRefusedChecks("111111", script);
    EXPECT_EQ(refusedCount(), 0);
    // The three seeded lines all hang on R-1, so zero here shows that deleting a check takes its
    // goods lines along.
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ZQK_TRN_SPEC_FALSE").toInt64(), 0);
}

// R-2 is refused for its card, and compiling it again changes nothing about that. The check
// therefore passes through the result window with the same state and lands back among the refused
// ones, leaving the count at 3.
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
        // The state is carried out of the step and compared at the end. If the grid is empty it
        // stays an empty string, and the later comparison fails too.
        if (heads->model()->rowCount() > 0) state = gridText(heads, 0, "Состояние обработки");
        closeIt(results);
    });
    // The same list window again, active once the result window has closed.
    script.then("TfrmCanceledZQKTrn", [&](QWidget* w) {
        EXPECT_EQ(shownIds(w).join(","), "R-1,R-2,R-3")
            << "compiled again, the unknown card is refused again";
        closeIt(w);
    });
    inRefusedChecks("111111", script);
    EXPECT_EQ(state, "Транзакции не найдены (144)");
    EXPECT_EQ(refusedCount(), 3);
    // Nothing was accepted, so no head may have reached this table.
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM X$ZQK_HEAD_PAYS").toInt64(), 0);
}

TEST_F(RefusedChecks, TheHeadEditorRefusesWrongValuesAndRevalidatesTheLines) {
    moduletest::ModalScript script;
    // QLineEdit::setText does not emit editingFinished, so the signal is sent by hand; the editor
    // refreshes its reasons on it, as it would when a person leaves the field.
    const auto set = [](QWidget* d, const char* edit, const char* value) {
        auto* e = d->findChild<QLineEdit*>(edit);
        e->setText(QString::fromUtf8(value));
        emit e->editingFinished();
    };
    const auto ok = [](QWidget* d) { dynamic_cast<framework::TDlgBaseForm*>(d)->OkBtn()->click(); };
    script.then("TfrmCanceledZQKTrn", [&](QWidget* w) {
        // Deferred to the event loop so that this step can return first: the trigger does not come
        // back until the editor closes, and the following steps are what drive the editor.
        QTimer::singleShot(0, w->findChild<QAction*>("acEditCanceledHeadZQKTrn"),
                           &QAction::trigger);
    });
    script.then("TfrmCanceledEditHeadZQKTrn", [&](QWidget* d) {
        // The refused value is shown as it was stored, even though it is not a number.
        EXPECT_EQ(d->findChild<QLineEdit*>("edTotSum")->text(), "x");
        EXPECT_FALSE(d->findChild<QLineEdit*>("edObjType")->isEnabled());
        EXPECT_EQ(d->findChild<QPlainTextEdit*>("memReason")->toPlainText(),
                  "Некорректная стоимость в валюте платежа;");
        // A date that converts but is not written as the profile writes it.
        set(d, "edDateTime", "05.03.2024 10:00");
        // The date's reason stands before the older one for the sum, so the text is rebuilt in a
        // fixed order and not appended to. Each reason ends with its own semicolon.
        EXPECT_EQ(d->findChild<QPlainTextEdit*>("memReason")->toPlainText(),
                  "Некорректная дата обслуживания(dd.mm.yyyy h:nn:ss);"
                  "Некорректная стоимость в валюте платежа;");
        picture(d, "goodsintake-refused-head-editor.png");
        set(d, "edID", "R-2");
        ok(d);  // warned of the values, then R-2 exists: the error box; stays open
    });
    // The editor is still open after the refused OK, so the next step meets the same window. Now
    // every value is valid and the ID R-9 is free.
    script.then("TfrmCanceledEditHeadZQKTrn", [&](QWidget* d) {
        set(d, "edDateTime", "05.03.2024 10:30:00");
        set(d, "edTotSum", "15,5");
        set(d, "edID", "R-9");
        ok(d);
    });
    script.then("TfrmCanceledZQKTrn", [&](QWidget* w) {
        auto* grid = w->findChild<QTableView*>("dbgCanceledZQKTrn");
        // After saving, the list stays on the edited check under its new ID, and its lines are
        // still found.
        EXPECT_EQ(gridText(grid, grid->currentIndex().row(), "Номер"), "R-9");
        EXPECT_EQ(w->findChild<QTableView*>("dbgCanceledZQKTrnSpec")->model()->rowCount(), 3);
        closeIt(w);
    });
    inRefusedChecks("111111", script);
    // Both messages come from the first OK: the warning about the values, then the error about the
    // taken ID. The corrected OK adds none.
    ASSERT_EQ(messages().messages.size(), 2u);
    EXPECT_EQ(messages().messages[0].caption, "Предупреждение");
    EXPECT_EQ(messages().messages[1].text, "Чек с таким номером уже существует");
    EXPECT_EQ(messages().messages[1].caption, "Ошибка");
    // Looked up by ROW_KEY because the edit changed the ID.
    const db::RowSet head = session_.fetch(
        "SELECT ID, DATETIME, TOTSUM, REASON FROM ZQK_TRN_FALSE WHERE ROW_KEY = 9001");
    EXPECT_EQ(head.value(0, "ID").toString(), "R-9");
    EXPECT_EQ(head.value(0, "DATETIME").toString(), "05.03.2024 10:30:00");
    // Typed as "15,5": the decimal comma is stored as a point.
    EXPECT_EQ(head.value(0, "TOTSUM").toString(), "15.5");
    EXPECT_TRUE(head.value(0, "REASON").isNull());
    const db::RowSet lines =
        session_.fetch("SELECT ROW_KEY, ID, REASON FROM ZQK_TRN_SPEC_FALSE ORDER BY ROW_KEY");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.value(0, "ID").toString(), "R-9") << "the lines follow the new ID";
    EXPECT_TRUE(lines.value(0, "REASON").isNull());
    EXPECT_TRUE(lines.value(1, "REASON").isNull()) << "a stale reason is cleared";
    EXPECT_EQ(lines.value(2, "REASON").toString(), "Некорректная цена товара;");
}

TEST_F(RefusedChecks, TheLineEditorRefusesWrongValuesAndStoresTheCorrectedLine) {
    moduletest::ModalScript script;
    // Unlike the head editor's helper, this sends no editingFinished, so the checks must come from
    // OK itself.
    const auto fill = [](QWidget* d, const char* code, const char* price) {
        d->findChild<QLineEdit*>("edGDSCODE")->setText(QString::fromUtf8(code));
        d->findChild<QLineEdit*>("edPrice")->setText(QString::fromUtf8(price));
        dynamic_cast<framework::TDlgBaseForm*>(d)->OkBtn()->click();
    };
    script.then("TfrmCanceledZQKTrn", [&](QWidget* w) {
        auto* lines = w->findChild<QTableView*>("dbgCanceledZQKTrnSpec");
        // In name order the rows are "Другой", "Товар", "Третий", so row 2 is the line with
        // ROW_KEY 9003.
        lines->setCurrentIndex(lines->model()->index(2, 1));  // "Третий", by name
        QTimer::singleShot(0, w->findChild<QAction*>("acEditCanceledBodyZQKTrn"),
                           &QAction::trigger);
    });
    script.then("TfrmCanceledEditBodyZQKTrn", [&](QWidget* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>("edGdsName")->text(), "Третий");
        EXPECT_FALSE(d->findChild<QLineEdit*>("edBCODE")->isEnabled());
        picture(d, "goodsintake-refused-line-editor.png");
        fill(d, "abc", "y");
        EXPECT_EQ(d->findChild<QPlainTextEdit*>("memReason")->toPlainText(),
                  "Некорректный код товара;Некорректная цена товара;");
    });
    // The wrong values kept the editor open, so it is filled a second time, now with values that
    // pass.
    script.then("TfrmCanceledEditBodyZQKTrn", [&](QWidget* d) { fill(d, "104", "12,5"); });
    script.then("TfrmCanceledZQKTrn", [&](QWidget* w) {
        EXPECT_EQ(w->findChild<QPlainTextEdit*>("memLineReason")->toPlainText(), "");
        closeIt(w);
    });
    inRefusedChecks("111111", script);
    // Only the first OK warns; the corrected one stores silently.
    EXPECT_EQ(messages().messages.size(), 1u) << "the wrong values were warned about";
    const db::RowSet line = session_.fetch(
        "SELECT GDSCODE, PRICE, REASON FROM ZQK_TRN_SPEC_FALSE WHERE ROW_KEY = 9003");
    EXPECT_EQ(line.value(0, "GDSCODE").toString(), "104");
    EXPECT_EQ(line.value(0, "PRICE").toString(), "12.5");
    EXPECT_TRUE(line.value(0, "REASON").isNull());
}

TEST_F(RefusedChecks, WithoutTheRightOfRefusedChecksNothingChanges) {
    moduletest::ModalScript script;
    script.then("TfrmCanceledZQKTrn", [&](QWidget* w) {
        for (const char* name : {"acEditCanceledHeadZQKTrn", "acEditCanceledBodyZQKTrn",
                                 "acDelCanceledZQKTrn", "acReload", "acCheckAll"})
            EXPECT_FALSE(w->findChild<QAction*>(name)->isEnabled()) << name;
        closeIt(w);
    });
    // Differs from the other tests' mode in the last character alone, which is the right to change
    // refused checks. The window still opens, but its commands are disabled.
    inRefusedChecks("111110", script);
    EXPECT_EQ(refusedCount(), 3);
}

}  // namespace
