// The time corrections window with its name and value dialogs, driven as a person drives them,
// as the plain login OPERATOR with the rights it is opened with, on the module's fixture
// (schema/seed/RebateplansFixture.md: 901 Ночной тариф, 902 Праздники, 903 Вся неделя,
// 904 Пустая; the seed's 1 and 2 come first), on both servers.
#include "TariffsTestSupport.h"

#include "widgets/TDateTimeSelector.h"

#include "core/DateTime.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

using namespace rebateplanstest;
using Dialog = framework::TDlgBaseForm;
using core::DateTime;

constexpr const char* kTimeCorrectionsService = "Тарифы скидок - поправки по времени";

// Shared steps for the tests below. Each test opens the window, makes a correction current with
// choose, hands a dialog handler to inDialog and only then calls trigger, because the dialog opens
// while the action runs and the handler must already be waiting. Results are read back mostly with
// count, so the tests check what reached the database and not just what the grids show.
class TimeCorrections : public TariffsWindow {
protected:
    // The mode is four flags: the service itself, then rights 1 to 3, so the default grants
    // everything. A null window is only recorded here, since a fatal ASSERT cannot be used in a
    // function that returns a value; each caller therefore stops with its own ASSERT_TRUE.
    framework::TMainBaseForm* openCorrections(const std::string& mode = "1111") {
        framework::TMainBaseForm* w = open("Rebateplans.so", kTimeCorrectionsService, mode);
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Makes the time correction of that id current, as a click on its row does.
    void choose(QWidget* w, int id) {
        QTableView* g = grid(w, "dbgPeriodParam");
        // The closing bracket is part of the prefix, so the id must match whole: "[1]" does not
        // match a row that starts with "[10]".
        const QString prefix = QString("[%1]").arg(id);
        for (int row = 0; row < g->model()->rowCount(); ++row)
            if (gridText(g, row, "[№ в БД] Название").startsWith(prefix)) {
                g->setFocus();
                g->setCurrentIndex(g->model()->index(row, 0));
                return;
            }
        // Not fatal: the test goes on with whatever row was current before, so later failures in
        // the same test may only follow from this one.
        ADD_FAILURE() << "no time correction " << id;
    }
    static void setTimes(Dialog& d, DateTime begin, DateTime end) {
        d.findChild<widgets::TDateTimeSelector*>("dtpTimeBegin")->setTime(begin);
        d.findChild<widgets::TDateTimeSelector*>("dtpTimeEnd")->setTime(end);
    }
    // Takes the amount without a sign; the sign comes from the dialog's radio buttons. setText
    // replaces the whole text, so this serves both an empty field and one already filled with a
    // stored amount.
    static void amount(Dialog& d, const char* text) {
        d.findChild<QLineEdit*>("nedVal")->setText(text);
    }
    static void name(Dialog& d, const char* text) {
        d.findChild<QLineEdit*>("edDTarifPeriodParamName")->setText(QString::fromUtf8(text));
    }
    // Gives an empty string when no message was shown, so a comparison fails cleanly instead of
    // calling back() on an empty list.
    std::string lastCaption() {
        return messages().messages.empty() ? std::string() : messages().messages.back().caption;
    }
};

// Each right switches its own actions; the values go with adding or changing; seven weekday
// rows leave no weekday to add.
TEST_F(TimeCorrections, TheRightsAndTheListsDecideTheActions) {
    // The values column is true when add or change is. The last case shows the difference: 1001
    // may delete a whole correction, yet may not delete one of its weekday values.
    const struct {
        const char* mode;
        bool add, change, del, values;
    } cases[] = {{"1111", true, true, true, true},  // the service, then rights 1 to 3
                 {"1100", true, false, false, true},
                 {"1010", false, true, false, true},
                 {"1001", false, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto* w = openCorrections(c.mode);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), kTimeCorrectionsService);
        choose(w, 903);
        EXPECT_EQ(enabled(w, "acAddDTarifPeriodParam"), c.add);
        EXPECT_EQ(enabled(w, "acAddLikeDTarifPeriodParam"), c.add);
        EXPECT_EQ(enabled(w, "acEditDTarifPeriodParam"), c.change);
        EXPECT_EQ(enabled(w, "acDelDTarifPeriodParam"), c.del);
        EXPECT_EQ(enabled(w, "acAddParamTime"), c.values);
        auto* pages = w->findChild<QTabWidget*>("pgcPeriodParam");
        pages->setCurrentIndex(1);
        EXPECT_EQ(grid(w, "dbgParamWeek")->model()->rowCount(), 7);
        // False in every mode, even with full rights: the limit comes from the data, not from the
        // rights.
        EXPECT_FALSE(enabled(w, "acAddParamWeek")) << "all seven days are used";
        EXPECT_EQ(enabled(w, "acEditParamWeek"), c.values);
        EXPECT_EQ(enabled(w, "acDelParamWeek"), c.values);
        EXPECT_FALSE(enabled(w, "acEditParamDate")) << "903 has no dates";
        choose(w, 902);
        // 902 still has free weekdays, so the same action comes back for those who may edit
        // values. This shows that the state follows the current correction and is not fixed when
        // the window opens.
        EXPECT_EQ(enabled(w, "acAddParamWeek"), c.values);
        EXPECT_EQ(grid(w, "dbgParamDate")->model()->rowCount(), 1);
        pages->setCurrentIndex(0);
        EXPECT_EQ(grid(w, "dbgParamPer")->model()->rowCount(), 1);
        if (std::string(c.mode) == "1111") {
            choose(w, 901);
            EXPECT_EQ(gridText(grid(w, "dbgParamTime"), 0, "С"), "00:00:00");
            picture(w, "rebateplans-time-corrections.png");
        }
        // The rights are given when the window opens, so each mode needs a window of its own.
        close(w);
    }
}

// The name is required and new (the change of a correction keeps its own); a copy takes the
// values along.
TEST_F(TimeCorrections, TheNameDialogAddsCopiesAndChanges) {
    auto* w = openCorrections();
    ASSERT_TRUE(w);
    // Both names are judged after trimming: two spaces count as empty, and " Праздники " equals
    // the stored name of 902.
    const struct {
        const char* typed;
        const char* message;
    } refused[] = {{"  ", "Необходимо заполнить поле \"Название\""},
                   {" Праздники ", "Такое наименование уже существует"}};
    for (const auto& c : refused) {
        bool stayedOpen = false;
        inDialog(
            "TfmDTarifPeriodParamEdit",
            [&](Dialog& d) {
                name(d, c.typed);
                return true;
            },
            &stayedOpen);
        trigger(w, "acAddDTarifPeriodParam");
        EXPECT_TRUE(stayedOpen) << c.typed;
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(lastCaption(), "Предупреждение");
    }
    inDialog("TfmDTarifPeriodParamEdit", [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Добавление поправки по времени");
        name(d, " Утро ");
        d.findChild<QPlainTextEdit*>("memDTarifPeriodParamDesc")->setPlainText("До полудня");
        picture(&d, "rebateplans-time-correction-dialog.png");
        return true;
    });
    trigger(w, "acAddDTarifPeriodParam");
    // Reads the current record, so this also checks that the window moves to the correction just
    // added and that its name was stored without the outer spaces.
    EXPECT_EQ(dataSetOf(grid(w, "dbgPeriodParam")).fieldByName("NAME").asString(), "Утро");
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_PERIOD_PARAM WHERE NAME = 'Утро' AND "
                    "DESCRIPTION = 'До полудня'"),
              1);

    choose(w, 902);
    inDialog("TfmDTarifPeriodParamEdit", [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Копирование поправки по времени");
        EXPECT_TRUE(d.findChild<QLineEdit*>("edDTarifPeriodParamName")->text().isEmpty());
        name(d, "Праздники 2025");
        return true;
    });
    trigger(w, "acAddLikeDTarifPeriodParam");
    // The copy's id is not known beforehand; it is taken from the current record, which must be
    // the new copy at this point.
    const std::string copy = std::to_string(
        dataSetOf(grid(w, "dbgPeriodParam")).fieldByName("ID_DTARIF_PERIOD_PARAM").asInteger());
    // 902 has one row in dbgParamDate and one in dbgParamPer, hence two values in the copy.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RP_PERIOD_PARAM_VAL WHERE ID_PERIOD_PARAM = " + copy), 2);

    // Its own name passes unchecked; the description is stored.
    choose(w, 902);
    inDialog("TfmDTarifPeriodParamEdit", [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Изменение поправки по времени");
        EXPECT_EQ(d.findChild<QLineEdit*>("edDTarifPeriodParamName")->text(), "Праздники");
        d.findChild<QPlainTextEdit*>("memDTarifPeriodParamDesc")->setPlainText("Май и январь");
        return true;
    });
    // The two refused names above left their messages in the list; without clearing it, the check
    // for no messages would fail even though the change went through.
    messages().messages.clear();
    trigger(w, "acEditDTarifPeriodParam");
    EXPECT_TRUE(messages().messages.empty()) << lastMessage();
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM V_REBATEPLANS_PERIOD_PARAM WHERE ID_DTARIF_PERIOD_PARAM = "
              "902 AND DESCRIPTION = 'Май и январь'"),
        1);
}

// Times of day: equal ends pass, an end before the begin, an amount of 0 and a clash with
// another value are refused; the sign is the choice's.
TEST_F(TimeCorrections, TheValueDialogChecksTimesAmountsAndClashes) {
    auto* w = openCorrections();
    ASSERT_TRUE(w);
    // The order matters for 904: it starts empty, and the first case gives it the single value
    // that the checks after the loop look for. An empty amount is refused with the same message as
    // 0.
    const struct {
        int correction;
        int beginHour, endHour;
        const char* amount;
        const char* message;
    } cases[] = {{904, 8, 8, "2", ""},
                 {904, 9, 8, "2", "Начало не может быть позже окончания"},
                 {904, 10, 11, "0", "Поправка не может быть равна 0"},
                 {904, 10, 11, "", "Поправка не может быть равна 0"},
                 {901, 23, 23, "1", "Такая поправка пересекается с уже заданной"},
                 {901, 6, 8, "1", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.correction) + " " + std::to_string(c.beginHour));
        choose(w, c.correction);
        const std::string values =
            "SELECT COUNT(*) FROM RP_PERIOD_PARAM_VAL WHERE "
            "ID_PERIOD_PARAM = " +
            std::to_string(c.correction);
        // Counted afresh for each case, because accepted cases add rows. The bool adds 1 or 0 to
        // it below.
        const std::int64_t before = count(values);
        // An accepted case expects an empty last message, so one left by an earlier refusal must
        // not remain.
        messages().messages.clear();
        bool stayedOpen = false;
        inDialog(
            "TfmDTarifPeriodParValEdit",
            [&](Dialog& d) {
                EXPECT_EQ(d.windowTitle(), "Добавление значения поправки");
                // For 901 the end gets 30 minutes: 23:00 to 23:30 meets a stored value, while 6:00
                // to 8:30 is free. For 904 the ends stay on the hour, so 8 and 8 are equal.
                setTimes(d, DateTime::fromTime(c.beginHour, 0, 0),
                         DateTime::fromTime(c.endHour, c.correction == 901 ? 30 : 0, 0));
                amount(d, c.amount);
                return true;
            },
            &stayedOpen);
        trigger(w, "acAddParamTime");
        const bool accepted = std::string(c.message).empty();
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(stayedOpen, !accepted);
        EXPECT_EQ(count(values), before + accepted);
    }
    // The typed 2 is stored as -2, because nobody touched the sign choice and a discount is
    // negative.
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_PERIOD_PARAM_TIME WHERE "
                    "ID_DTARIF_PERIOD_PARAM = 904 AND VAL = -2 AND TIME_BEGIN = TIME_END"),
              1)
        << "a discount by default";
    // Changing the amount alone of a value is not a clash with itself; the mark-up is stored.
    choose(w, 904);
    // The loop ended on 901, so 904 is chosen again. The amount is left alone and only the sign
    // choice changes, turning the stored -2 into 2.
    inDialog("TfmDTarifPeriodParValEdit", [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Изменение значения поправки");
        EXPECT_TRUE(d.findChild<QRadioButton*>("rgValTypeItem0")->isChecked());
        d.findChild<QRadioButton*>("rgValTypeItem1")->click();
        picture(&d, "rebateplans-time-value-dialog.png");
        return true;
    });
    trigger(w, "acEditParamTime");
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_PERIOD_PARAM_TIME WHERE "
                    "ID_DTARIF_PERIOD_PARAM = 904 AND VAL = 2"),
              1);
}

// A weekday value offers the first free day; changing one offers its own day.
TEST_F(TimeCorrections, TheWeekdayListSkipsTheUsedDays) {
    auto* w = openCorrections();
    ASSERT_TRUE(w);
    w->findChild<QTabWidget*>("pgcPeriodParam")->setCurrentIndex(1);
    choose(w, 902);
    // List rows count from 0 and DAY_OF_WEEK from 1: the first pass stores day 1 from row 0, which
    // makes row 1 the first free one in the second pass.
    for (int expected : {0, 1}) {
        inDialog("TfmDTarifPeriodParValEdit", [&](Dialog& d) {
            EXPECT_EQ(d.findChild<QListWidget*>("lbWeek")->currentRow(), expected);
            amount(d, "1");
            return true;
        });
        trigger(w, "acAddParamWeek");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_PERIOD_PARAM_WEEK WHERE "
                    "ID_DTARIF_PERIOD_PARAM = 902 AND DAY_OF_WEEK IN (1, 2) AND VAL = -1"),
              2);
    // Choosing a used day moves on to the next free one.
    inDialog("TfmDTarifPeriodParValEdit", [&](Dialog& d) {
        auto* days = d.findChild<QListWidget*>("lbWeek");
        EXPECT_EQ(days->currentRow(), 2);
        // Days 1 and 2 are now used, so picking row 0 passes over row 1 as well and lands on row
        // 2.
        days->setCurrentRow(0);
        EXPECT_EQ(days->currentRow(), 2);
        return false;
    });
    trigger(w, "acAddParamWeek");
    choose(w, 903);
    QTableView* week = grid(w, "dbgParamWeek");
    selectRow(week, 2);
    // All seven days of 903 are used, so a search for a free day would find none; the value being
    // changed must keep its own day available.
    inDialog("TfmDTarifPeriodParValEdit", [&](Dialog& d) {
        EXPECT_EQ(d.findChild<QListWidget*>("lbWeek")->currentRow(), 2) << "its own Wednesday";
        return false;
    });
    trigger(w, "acEditParamWeek");
}

// A linked time correction asks the linked question; its deletion is committed with the
// action and takes it off the tariffs and sections.
TEST_F(TimeCorrections, DeletingALinkedCorrectionAsksAndUnlinksIt) {
    auto* w = openCorrections();
    ASSERT_TRUE(w);
    const struct {
        int id;
        const char* question;
    } cases[] = {
        {901, "Поправка по времени используется в тарифах скидок.\r\nПродолжить удаление?"},
        {904, "Удалить запись?"}};
    for (const auto& c : cases) {
        choose(w, c.id);
        // The answer is queued before the action, since the question is asked while trigger runs.
        messages().answers.push_back(true);
        trigger(w, "acDelDTarifPeriodParam");
        ASSERT_FALSE(messages().questions.empty());
        EXPECT_EQ(messages().questions.back().text, c.question);
        EXPECT_EQ(messages().questions.back().caption, "Подтверждение удаления");
        EXPECT_EQ(
            count("SELECT COUNT(*) FROM DT_TIME_CORRECTION WHERE ID = " + std::to_string(c.id)), 0);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM RP_TARIFF WHERE ID_DTARIF_PERIOD_PARAM = 901"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RP_PERIOD_PARAM_VAL WHERE ID_PERIOD_PARAM = 901"), 0);
    EXPECT_TRUE(messages().messages.empty()) << lastMessage();
}

// A copy whose values are refused leaves no time correction behind, pending or committed.
TEST_F(TimeCorrections, AFailingCallUndoesTheWholeCopy) {
    // Only the inserts of values are refused, so the correction's own row can be written before
    // the failure. The source must have values for this to happen: a copy of the empty 904 would
    // never reach the refused insert.
    refuse("RP_PERIOD_PARAM_VAL", "INSERT");
    auto* w = openCorrections();
    ASSERT_TRUE(w);
    choose(w, 901);
    inDialog("TfmDTarifPeriodParamEdit", [&](Dialog& d) {
        name(d, "Копия");
        return true;
    });
    trigger(w, "acAddLikeDTarifPeriodParam");
    EXPECT_NE(lastMessage().find("refused by the test"), std::string::npos) << lastMessage();
    const std::string copies = "SELECT COUNT(*) FROM DT_TIME_CORRECTION WHERE NAME = 'Копия'";
    EXPECT_EQ(count(copies), 0);
    // The window's own session would also see a row it had inserted but not committed, which the
    // count above could miss.
    EXPECT_EQ(windowSession().scalar(copies).toInt64(), 0);
}

// With the adding right alone a value is changed and deleted too (on PostgreSQL the server
// grants exactly that).
TEST_F(TimeCorrections, TheAddingRightChangesAndDeletesValues) {
    auto* w = openCorrections("1100");
    ASSERT_TRUE(w);
    choose(w, 901);
    selectRow(grid(w, "dbgParamTime"), 0);
    inDialog("TfmDTarifPeriodParValEdit", [&](Dialog& d) {
        amount(d, "4");
        return true;
    });
    trigger(w, "acEditParamTime");
    // Typing 4 gives -4: the value was a discount and changing the amount keeps that sign.
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_PERIOD_PARAM_TIME WHERE "
                    "ID_DTARIF_PERIOD_PARAM = 901 AND VAL = -4"),
              1);
    messages().answers.push_back(true);
    trigger(w, "acDelParamTime");
    // One of the two values of 901 is left; the correction itself stays, as this mode has no right
    // to delete it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RP_PERIOD_PARAM_VAL WHERE ID_PERIOD_PARAM = 901"), 1);
    EXPECT_TRUE(messages().messages.empty()) << lastMessage();
}

}  // namespace
