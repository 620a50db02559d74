// The terminal window driven as a person drives it, as a plain login, on the server clock
// 20.03.2024 12:00:00: the rows in the colours of their bands at each boundary, the filters of
// the collection time, the in-work state and the marks, and the three dialogs with what they
// store.
#include "CashTestSupport.h"
#include "PickerDriver.h"

#include <QColorDialog>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>

namespace {

using namespace cashtest;

const std::string k100 = "[100] Терминал 1", k101 = "[101] Терминал 2", k102 = "[102] Терминал 3",
                  k103 = "[103] Терминал 4", k104 = "[104] Терминал 5", k108 = "[108] Терминал 9";

class TerminalWindow : public CashTest {};

TEST_F(TerminalWindow, RowsTakeTheColoursOfTheirBandsAtEachBoundary) {
    Window* w = openTerminals();
    ASSERT_TRUE(w);
    EXPECT_EQ(shownTerminals(w), (std::vector<std::string>{k100, k108, k101, k102, k103, k104}));
    EXPECT_EQ(gridText(terminals(w), 0, "Дата инкассации").toStdString(), "20.03.2024 11:00:00");
    EXPECT_EQ(gridText(terminals(w), 1, "Дата инкассации").toStdString(), "");
    const std::pair<std::string, std::int64_t> colours[] = {
        {k100, 0xDFF9E3}, {k101, 0xDFF9E3},   // the light green of band 1
        {k102, 0xFEFED8}, {k103, 0xFEFED8},   // the light yellow of band 2
        {k104, 0xFFFFFF}, {k108, 0xFFFFFF}};  // the white of band 3, never collected too
    for (const auto& [terminal, colour] : colours)
        EXPECT_EQ(rowColour(w, terminal), colour) << terminal;
    EXPECT_EQ(child<QLabel>(w, "ST_DateFilterInkas")->isVisible(), false);
    picture(w, "cashpickup-terminals.png");
}

// Each item of the collection-time filter, the in-work state and the marks narrow the list;
// the bands count back from the server's time, not the workstation's.
TEST_F(TerminalWindow, FiltersNarrowTheListAtTheServersTime) {
    Window* w = openTerminals();
    ASSERT_TRUE(w);
    const std::pair<int, std::vector<std::string>> bands[] = {
        {1, {k100, k101}},
        {2, {k102, k103}},
        {3, {k108, k104}},
        {4, {k100, k108, k101, k102, k103, k104}}};
    for (const auto& [item, shown] : bands) {
        chooseItem(w, item);
        EXPECT_EQ(shownTerminals(w), shown) << "item " << item;
    }
    chooseItem(w, 3);
    EXPECT_EQ(child<QLabel>(w, "ST_DateFilterInkas")->text().toStdString(), "20.03.2024 12:00:00");
    child<QRadioButton>(w, "rgInWorkItem0")->click();
    EXPECT_EQ(shownTerminals(w), std::vector<std::string>{k108});
    child<QRadioButton>(w, "rgInWorkItem1")->click();
    EXPECT_EQ(shownTerminals(w), std::vector<std::string>{k104});
    child<QRadioButton>(w, "rgInWorkItem2")->click();
    chooseItem(w, 4);
    mark(terminals(w), {2});
    child<QRadioButton>(w, "SelectionItem0")->click();
    EXPECT_EQ(shownTerminals(w), std::vector<std::string>{k101});
    // The server's clock moves on: the same item judges from the new time.
    child<QRadioButton>(w, "SelectionItem2")->click();
    windowSession().setStateValue(
        "CLOCK", core::Variant(core::DateTime::fromDateTime(2024, 3, 20, 12, 0, 1)));
    chooseItem(w, 1);
    EXPECT_EQ(shownTerminals(w), std::vector<std::string>{k100});
}

// The user's own filter: a period, an interval back from now, and a period never set, which is
// the server's now to the same now and selects nothing.
TEST_F(TerminalWindow, TheUsersOwnPeriodOrInterval) {
    Window* w = openTerminals();
    ASSERT_TRUE(w);
    chooseItem(w, 0);
    EXPECT_TRUE(shownTerminals(w).empty());
    EXPECT_TRUE(child<QWidget>(w, "mCurrFilter")->isVisible());
    whenModal([&](QWidget* dialog) {
        picture(dialog, "cashpickup-period.png");
        child<QDateTimeEdit>(dialog, "sdtPeriodBegin")
            ->setDateTime(QDateTime(QDate(2024, 3, 19), QTime(12, 0, 0)));
        child<QDateTimeEdit>(dialog, "sdtPeriodEnd")
            ->setDateTime(QDateTime(QDate(2024, 3, 20), QTime(0, 0, 0)));
        child<QPushButton>(dialog, "OkBtn")->click();
    });
    child<QToolButton>(w, "btnFilter")->click();
    EXPECT_EQ(shownTerminals(w), (std::vector<std::string>{k102, k103}));
    EXPECT_EQ(child<QPlainTextEdit>(w, "mCurrFilter")->toPlainText().toStdString(),
              "За период:\nс 19.03.2024 12:00:00 по 20.03.2024 00:00:00");
    whenModal([&](QWidget* dialog) {
        child<QTabWidget>(dialog, "pcSetFilter")->setCurrentIndex(1);
        child<QTimeEdit>(dialog, "dtsDateFrom")->setTime(QTime(13, 0, 0));
        child<QTimeEdit>(dialog, "dtsDateTo")->setTime(QTime(0, 0, 0));
        child<QPushButton>(dialog, "OkBtn")->click();
    });
    child<QToolButton>(w, "btnFilter")->click();
    EXPECT_EQ(storedSetting("JRW_ActivePageIndex"), "1");
    EXPECT_EQ(shownTerminals(w), (std::vector<std::string>{k100, k101, k102}));
}

// The limits dialog writes the four limits only on a valid OK; a failed check warns, shows its
// correction and stays open; Cancel and a number that is not whole write nothing.
TEST_F(TerminalWindow, TheLimitsDialogWritesOnlyAValidOk) {
    Window* w = openTerminals();
    ASSERT_TRUE(w);
    auto type = [](QWidget* dialog, std::array<const char*, 4> values) {
        const char* names[4] = {"edFirstLimit", "edSecondLimitFrom", "edSecondLimitTo",
                                "edThirdLimit"};
        for (int i = 0; i < 4; ++i) child<QLineEdit>(dialog, names[i])->setText(values[i]);
    };
    struct Refused {
        std::array<const char*, 4> typed;
        const char* warning;
        const char* correctedEdit;  // null: nothing corrected
        const char* correction;
    };
    const Refused refused[] = {
        {{"10", "8", "20", "30"},
         "Начало второго интервала меньше конца первого!",
         "edSecondLimitFrom",
         "10"},
        {{"1", "20", "10", "30"}, "Неверно задан второй интервал!", nullptr, nullptr},
        {{"1", "2", "20", "10"},
         "Начало третьего интервала меньше конца второго!",
         "edThirdLimit",
         "20"},
        {{"1.5", "2", "20", "30"}, "Число часов должно быть целым!", nullptr, nullptr},
    };
    for (const Refused& r : refused) {
        messages().messages.clear();
        whenModal([&](QWidget* dialog) {
            type(dialog, r.typed);
            child<QPushButton>(dialog, "OkBtn")->click();
            EXPECT_TRUE(dialog->isVisible()) << r.warning;
            if (r.correctedEdit) {
                EXPECT_EQ(child<QLineEdit>(dialog, r.correctedEdit)->text().toStdString(),
                          r.correction);
            }
            child<QPushButton>(dialog, "CancelBtn")->click();
        });
        child<QToolButton>(w, "PlusButton1")->click();
        ASSERT_EQ(messages().messages.size(), 1u) << r.warning;
        EXPECT_EQ(messages().messages.front().text, r.warning);
        EXPECT_EQ(storedSetting("JRW_FirstLimit"), "") << r.warning << ": nothing written";
    }
    // Cancel after typing valid limits writes nothing either.
    whenModal([&](QWidget* dialog) {
        type(dialog, {"6", "12", "24", "48"});
        child<QPushButton>(dialog, "CancelBtn")->click();
    });
    child<QToolButton>(w, "PlusButton1")->click();
    EXPECT_EQ(storedSetting("JRW_ThirdLimit"), "");
    // A valid OK: the four limits stored, the items rebuilt, the chosen item kept and applied.
    chooseItem(w, 3);
    messages().messages.clear();
    whenModal([&](QWidget* dialog) {
        EXPECT_EQ(child<QLineEdit>(dialog, "edFirstLimit")->text().toStdString(), "12");
        picture(dialog, "cashpickup-limits.png");
        type(dialog, {"6", "12", "24", "48"});
        child<QPushButton>(dialog, "OkBtn")->click();
    });
    child<QToolButton>(w, "PlusButton1")->click();
    EXPECT_TRUE(messages().messages.empty());
    EXPECT_EQ(storedSetting("JRW_FirstLimit"), "6");
    EXPECT_EQ(storedSetting("JRW_SecondLimitFrom"), "12");
    EXPECT_EQ(storedSetting("JRW_SecondLimitTo"), "24");
    EXPECT_EQ(storedSetting("JRW_ThirdLimit"), "48");
    EXPECT_EQ(child<QRadioButton>(w, "SelectBox_InkasItem1")->text().toStdString(),
              "Менее 6 часов назад");
    EXPECT_EQ(child<QRadioButton>(w, "SelectBox_InkasItem3")->text().toStdString(),
              "Более 48 часов назад");
    EXPECT_TRUE(child<QRadioButton>(w, "SelectBox_InkasItem3")->isChecked());
    EXPECT_EQ(shownTerminals(w), std::vector<std::string>{k108});
    // Limits that leave a gap: 101, collected 12 h ago, lies between 6 and 12 hours and keeps
    // the list's own colour.
    chooseItem(w, 4);
    EXPECT_EQ(rowColour(w, k101), -1);
    EXPECT_EQ(rowColour(w, k100), 0xDFF9E3);
}

// An empty limit becomes 0 when left; four zeros pass.
TEST_F(TerminalWindow, EmptyLimitsBecomeZeros) {
    Window* w = openTerminals();
    ASSERT_TRUE(w);
    whenModal([&](QWidget* dialog) {
        for (const char* name :
             {"edFirstLimit", "edSecondLimitFrom", "edSecondLimitTo", "edThirdLimit"}) {
            auto* edit = child<QLineEdit>(dialog, name);
            edit->clear();
            emit edit->editingFinished();
            EXPECT_EQ(edit->text().toStdString(), "0");
        }
        child<QPushButton>(dialog, "OkBtn")->click();
    });
    child<QToolButton>(w, "PlusButton1")->click();
    EXPECT_EQ(storedSetting("JRW_ThirdLimit"), "0");
}

// The colours: the dialog's choice reaches the rows and the date label at once, and the window
// stores them when it closes; the next window reads them back.
TEST_F(TerminalWindow, ColoursAreKeptWhenTheWindowCloses) {
    Window* w = openTerminals();
    ASSERT_TRUE(w);
    chooseItem(w, 3);
    whenModal([&](QWidget* dialog) {
        EXPECT_EQ(child<QLabel>(dialog, "lblThird")->text().toStdString(), "Более 24 часов назад");
        picture(dialog, "cashpickup-colours.png");
        whenModal([](QWidget* picker) {
            auto* colours = qobject_cast<QColorDialog*>(picker);
            ASSERT_TRUE(colours);
            colours->setCurrentColor(QColor(255, 0, 0));
            colours->accept();
        });
        child<QToolButton>(dialog, "BitBtn_More24")->click();
        child<QPushButton>(dialog, "OkBtn")->click();
    });
    child<QToolButton>(w, "SpeedButtonSetColor")->click();
    EXPECT_EQ(rowColour(w, k104), 0xFF0000);
    EXPECT_EQ(
        child<QLabel>(w, "ST_DateFilterInkas")->palette().color(QPalette::Window).rgb() & 0xFFFFFF,
        0xFF0000u);
    EXPECT_EQ(storedColour("COL_Dec_More24"), "") << "stored when the window closes";
    close(w);
    EXPECT_EQ(storedColour("COL_Dec_More24"), "255");
    EXPECT_EQ(storedColour("COL_Dec_12"), "14940639");
    Window* again = openTerminals();
    ASSERT_TRUE(again);
    EXPECT_EQ(
        child<QFrame>(again, "Shape_ColMore24")->palette().color(QPalette::Window).rgb() & 0xFFFFFF,
        0xFF0000u);
    EXPECT_EQ(rowColour(again, k104), 0xFF0000);
}

// The POS and group views: the marks are the POS's (the groups'), the terminals under each pass
// the same filters in the same colours, and a report covers every terminal of the marked ones.
TEST_F(TerminalWindow, PosAndGroupViewsReportTheTerminalsOfTheMarkedOnes) {
    // The inventory lists a terminal with its device in place: 108 gets one.
    session_.execute(
        "INSERT INTO TERMINAL_DEVICE (ID_EMITENT, NUM_TERMINAL, SERIAL_NUM, DATE_INSTALL, IN_WORK, "
        "TERMINAL_TYPE, SOFT, VERSION) VALUES (1, 108, 'SN9', '2023-06-01 00:00:00', 1, "
        "'Verifone', 'JRW', '2.1')");
    session_.commit();
    Window* w = openTerminals();
    ASSERT_TRUE(w);
    child<QTabWidget>(w, "PageControl_Terminals")->setCurrentIndex(1);
    QTableView* pos = child<QTableView>(w, "DBGrid_POS");
    QTableView* ofPos = child<QTableView>(w, "DBGrid_TrmOfPOS");
    EXPECT_EQ(shown(pos, "[№ ТО] Название"),
              (std::vector<std::string>{"[1] АЗС №1", "[2] АЗС №2", "[3] АЗС №3", "[4] АЗС №4",
                                        "[5] АЗС №5"}));
    EXPECT_EQ(shown(ofPos), (std::vector<std::string>{k100, k108}));
    EXPECT_EQ(rowColour(ofPos, k100), 0xDFF9E3);
    EXPECT_EQ(rowColour(ofPos, k108), 0xFFFFFF);
    chooseItem(w, 1);
    EXPECT_EQ(shown(ofPos), std::vector<std::string>{k100});
    chooseItem(w, 4);
    child<QRadioButton>(w, "rgInWorkItem1")->click();
    EXPECT_TRUE(shown(ofPos).empty()) << "both terminals of POS 1 are in work";
    child<QRadioButton>(w, "rgInWorkItem2")->click();

    // The view's own marking buttons act on the POS; the mark filter shows the marked POS.
    click(w, "UnmarkAllPosBtn");
    mark(pos, {0, 1});
    child<QRadioButton>(w, "SelectionItem0")->click();
    EXPECT_EQ(shown(pos, "[№ ТО] Название"),
              (std::vector<std::string>{"[1] АЗС №1", "[2] АЗС №2"}));
    child<QRadioButton>(w, "SelectionItem2")->click();
    picture(w, "cashpickup-pos.png");
    auto inventory = [&] {
        w->MainPageControl()->setCurrentWidget(w->TabSheet2());
        const std::string book = runFromReportPage(w, "Инвентаризация терминалов");
        EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
        std::vector<std::string> listed;
        for (int row = 6; row <= 30; ++row)
            if (const std::string t =
                    cell(book, "ReplacementHistoryInvent", "B" + std::to_string(row));
                !t.empty())
                listed.push_back(t);
        w->MainPageControl()->setCurrentIndex(0);
        return listed;
    };
    EXPECT_EQ(inventory(), (std::vector<std::string>{k100, k108, k101}));

    // The groups: "Свои АЗС" holds every own POS; "Чужие АЗС" no own terminal.
    child<QTabWidget>(w, "PageControl_Terminals")->setCurrentIndex(2);
    QTableView* groups = child<QTableView>(w, "DBGrid_GrPOS");
    EXPECT_EQ(shown(groups, "[№ Группы ТО] Название"),
              (std::vector<std::string>{"[0] Все АЗС", "[1] Свои АЗС", "[2] Чужие АЗС"}));
    click(w, "UnmarkAllGroupBtn");
    mark(groups, {1, 2});
    EXPECT_EQ(inventory(), (std::vector<std::string>{k100, k101, k102, k103, k104, k108}));
    // Back on all terminals, the terminals' own marks count again.
    child<QTabWidget>(w, "PageControl_Terminals")->setCurrentIndex(0);
    click(w, "UnmarkAllBtn");
    mark(terminals(w), {2});
    EXPECT_EQ(inventory(), std::vector<std::string>{k101});
}

// "Выделить по ТО": each point of sale chosen in the picker marks its first terminal not marked
// yet; a point of sale is its issuer, branch and number, so with issuer 2 one of the operating
// centre's own too, its terminal 105 at its POS 1 stays unmarked.
TEST_F(TerminalWindow, SelectingByPosMarksTheFirstUnmarkedTerminalOfEachChosenPos) {
    session_.execute("UPDATE ISSUER SET IS_OWN = 1 WHERE ID = 2");
    session_.execute("UPDATE BRANCH SET IS_OWN = 1 WHERE ID_EMITENT = 2");
    session_.commit();
    Window* w = openTerminals();
    ASSERT_TRUE(w);
    click(w, "UnmarkAllBtn");
    auto selectByPos = [&](std::vector<std::string> names) {
        pickertest::whenShown("TSelectTO", [names](QWidget& picker) {
            const std::vector<std::string> captions = pickertest::column(picker, "CAPTION");
            std::vector<int> rows;
            for (const std::string& name : names) {
                const auto at = std::find_if(captions.begin(), captions.end(), [&](const auto& c) {
                    return c.ends_with("] " + name);
                });
                EXPECT_NE(at, captions.end()) << name;
                rows.push_back(int(at - captions.begin()));
            }
            pickertest::markRows(picker, rows);
            pickertest::click(picker, "OkBtn");
        });
        click(w, "ToolButton4");
    };
    auto marked = [&] {
        child<QRadioButton>(w, "SelectionItem0")->click();
        const std::vector<std::string> shown = shownTerminals(w);
        child<QRadioButton>(w, "SelectionItem2")->click();
        return shown;
    };
    EXPECT_EQ(shownTerminals(w)[1], "[105] Терминал 6") << "issuer 2's POS 1 is listed";
    selectByPos({"АЗС №1", "АЗС №3"});
    EXPECT_EQ(marked(), (std::vector<std::string>{k100, k102}));
    // Chosen again, POS 1 marks its next terminal.
    selectByPos({"АЗС №1"});
    EXPECT_EQ(marked(), (std::vector<std::string>{k100, k108, k102}));
}

// The boxes under the lists show the current row: a terminal's point of sale and its address,
// a point of sale's address, a group's firm and description; they follow the row as it moves.
TEST_F(TerminalWindow, TheBoxesUnderTheListsShowTheCurrentRow) {
    session_.execute("UPDATE POS_GROUP SET HEAD_MANAGER = 'Иванов И. И.' WHERE ID = 1");
    session_.commit();
    Window* w = openTerminals();
    ASSERT_TRUE(w);
    auto memo = [&](const char* name) {
        return child<QPlainTextEdit>(w, name)->toPlainText().toStdString();
    };
    auto title = [&](const char* name) { return child<QGroupBox>(w, name)->title().toStdString(); };
    auto moveTo = [](QTableView* grid, int row) {
        grid->setCurrentIndex(grid->model()->index(row, 1));
    };
    struct Case {
        int tab;
        const char* grid;
        int row;
        const char* memo;
        std::string text;
        const char* box = nullptr;  // the group titled with the row's point of sale
        std::string boxTitle = {};
    };
    const Case cases[] = {
        {0, "DBGrd_Term", 0, "mTermPosAddress", "Трасса М1, км 10", "grTermianlPOSName",
         "[1] АЗС №1"},
        {0, "DBGrd_Term", 2, "mTermPosAddress", "Трасса М2, км 20", "grTermianlPOSName",
         "[2] АЗС №2"},
        {1, "DBGrid_POS", 2, "mPosAddress", "Трасса М3, км 30"},
        {2, "DBGrid_GrPOS", 1, "mFirmName", "ООО \"Тессарон\""},
        {2, "DBGrid_GrPOS", 1, "mPosDescription", "Иванов И. И."},
        {2, "DBGrid_TrmOfGrPOS", 1, "mGroupTermPosAddress", "Трасса М2, км 20", "grPosGroupPOSName",
         "[2] АЗС №2"},
        {2, "DBGrid_GrPOS", 2, "mPosDescription", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + " row " + std::to_string(c.row));
        child<QTabWidget>(w, "PageControl_Terminals")->setCurrentIndex(c.tab);
        moveTo(child<QTableView>(w, c.grid), c.row);
        EXPECT_EQ(memo(c.memo), c.text);
        if (c.box) {
            EXPECT_EQ(title(c.box), c.boxTitle);
        }
    }
    EXPECT_EQ(title("gbPosAddress"), "Адрес");
    EXPECT_EQ(child<QLabel>(w, "lblPosDescription")->text().toStdString(), "Описание ТО");
    EXPECT_TRUE(child<QPlainTextEdit>(w, "mPosAddress")->isReadOnly());
}

}  // namespace
