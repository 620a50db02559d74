// The terminal reports over the fixture's sessions and devices, read back cell by cell:
// "Инкассация терминалов" grouped by POS and terminal with its highlighted session, bare file
// names, serial-number texts and the columns each option deletes; the week grid with its legend;
// the replacement history and the inventory.
#include "CashTestSupport.h"

#include "widgets/TScrollDateTime.h"

#include "sheet/CellFormat.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QCalendarWidget>
#include <QCheckBox>

#include <iostream>

namespace {

using namespace cashtest;

class SessionsReport : public CashTest {
protected:
    struct Options {
        bool detail = false;
        int kind = 0;
        bool reasons = true;
        bool duration = true;
        bool byPos = true;
        std::vector<int> rows = {0, 2};  // 100 and 101
    };
    // Marks the rows, sets 18.03.2024 to 20.03.2024 and runs the report alone.
    std::string run(const char* report, const std::vector<int>& rows,
                    const std::function<void(Window*)>& options = {},
                    const char* screenshot = nullptr) {
        Window* w = openTerminals();
        if (!w) return {};
        // Marks are the user's and stay from one run to the next: each run starts from none.
        click(w, "UnmarkAllBtn");
        for (int row : rows) mark(terminals(w), {row});
        w->MainPageControl()->setCurrentWidget(w->TabSheet2());
        w->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 18));
        w->ScrollDateTime()->setEndDate(core::DateTime::fromDateTime(2024, 3, 20, 23, 59, 59, 999));
        if (options) options(w);
        const std::string book = runFromReportPage(w, report);
        EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
        if (screenshot) picture(w, screenshot);
        return book;
    }
    std::string sessions(const Options& o) {
        return run("Инкассация терминалов", o.rows, [&](Window* w) {
            child<QCheckBox>(w, "ChBox_Detail")->setChecked(o.detail);
            child<QRadioButton>(w, ("rgIncassItem" + std::to_string(o.kind)).c_str())->click();
            child<QCheckBox>(w, "chkShowSessionStatusDesc")->setChecked(o.reasons);
            child<QCheckBox>(w, "chkShowDurationIncas")->setChecked(o.duration);
            child<QCheckBox>(w, "chkGroupTerminal0")->setChecked(o.byPos);
        });
    }
    // Rows `first` on, each as "row:" and its columns A to `last` joined by "|", without the
    // empty ones.
    static std::vector<std::string> lines(const std::string& book, const char* sheet,
                                          int first = 10, const char* last = "O") {
        std::vector<std::string> out;
        const int lastColumn = sheet::columnNumber(last);
        for (int row = first; row <= 45; ++row) {
            std::string line;
            bool any = false;
            for (int column = 1; column <= lastColumn; ++column) {
                const std::string text =
                    cell(book, sheet, sheet::columnName(column) + std::to_string(row));
                any = any || !text.empty();
                line += (column == 1 ? "" : "|") + text;
            }
            if (any) out.push_back(std::to_string(row) + ":" + line);
        }
        return out;
    }
    static std::uint32_t fillOf(const sheet::Worksheet& ws, const char* address) {
        const sheet::CellRef at = *sheet::CellRef::parse(address);
        const sheet::CellFormat& f = ws.format(at.row, at.column);
        return f.fill.pattern == "solid" ? f.fill.foreground.argb & 0xFFFFFF : 0;
    }
};

// Grouped by POS and terminal: every session in order, the bare file name, the telephone with its
// prefix, the counts; the session that brought transactions highlighted from E to O; the details
// (P to AC) deleted; portrait.
TEST_F(SessionsReport, EverySessionOfTheMarkedTerminalsByPosAndTerminal) {
    const std::string book = sessions({});
    EXPECT_EQ(cell(book, "TerminalsInkasTrn", "A1"), "Инкассация терминалов (Терминалы)");
    const std::vector<std::string> expected = {
        "10:[1, 1, 1]  АЗС №1 - Трасса М1, км 10||||||||||||||",
        "11:|[100] Терминал 1|||||||Тел.: +7 900 100-00-00||||||",
        "12:|Серийный номер:||SN1|||||||||||",
        "13:||6|18.03.2024|18.03.2024|Нет|0:02|COM1||Нет связи|5|2|1|8|0",
        "14:||7|19.03.2024|19.03.2024|Да|0:01|COM1|t100_1.out||5|2|1|8|0",
        "15:||1|20.03.2024|20.03.2024|Да|0:05|COM2|t100_2.out||6|2|1|9|12",
        "16:|Сеансов по ТО:|3||||||||||||",
        "17:[1, 1, 2]  АЗС №2 - Трасса М2, км 20||||||||||||||",
        "18:|[101] Терминал 2|||||||||||||",
        "19:|Серийный номер:||SN2|||||||||||",
        "20:||2|20.03.2024|20.03.2024|Да|0:01||||||||3",
        "21:|Сеансов по ТО:|1||||||||||||",
        "22:|Всего сеансов:|4||||||||||||",
        "24:|Выделены сеансы, принёсшие транзакции.|||||||||||||",
    };
    EXPECT_EQ(lines(book, "TerminalsInkasTrn"), expected);
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet("TerminalsInkasTrn");
    ASSERT_TRUE(ws);
    // The times to the second, the duration a formula of the line's own cells.
    EXPECT_EQ(ws->dateTime(13, 4)->toIso(), "2024-03-18T10:00:00.000");
    EXPECT_EQ(ws->dateTime(15, 5)->toIso(), "2024-03-20T11:05:15.000");
    EXPECT_EQ(formula(book, "TerminalsInkasTrn", "G15"), "E15-D15");
    for (const char* highlighted : {"E15", "J15", "O15", "E20", "O20"})
        EXPECT_EQ(fillOf(*ws, highlighted), 0x23B54Fu) << highlighted;
    for (const char* plain : {"D15", "E13", "O14", "P15"})
        EXPECT_EQ(fillOf(*ws, plain), 0u) << plain;
    EXPECT_EQ(cell(book, "TerminalsInkasTrn", "P9"), "") << "the details are deleted";
    EXPECT_NE(ws->pageSetup().orientation, sheet::Orientation::Landscape);
}

// The options: only the successful sessions (P_INCASS 1), not grouped by POS, with details but
// neither reasons nor durations: J and G deleted (the columns after them move two to the left),
// the details kept and highlighted, landscape.
TEST_F(SessionsReport, OptionsChooseSessionsGroupsAndColumns) {
    const std::string book =
        sessions({.detail = true, .kind = 1, .reasons = false, .duration = false, .byPos = false});
    const std::vector<std::string> expected = {
        "10:|[100] Терминал 1||||||Тел.: +7 900 100-00-00|||||||||",
        "11:|Серийный номер:||SN1|||||||||||||",
        "12:||7|19.03.2024|19.03.2024|Да|COM1|t100_1.out|5|2|1|8|0|12|||",
        "13:||1|20.03.2024|20.03.2024|Да|COM2|t100_2.out|6|2|1|9|12|13|||",
        "14:|[101] Терминал 2|||||||||||||||",
        "15:|Серийный номер:||SN2|||||||||||||",
        "16:||2|20.03.2024|20.03.2024|Да|||||||3||||",
        "17:|Всего сеансов:|3||||||||||||||",
        "19:|Выделены сеансы, принёсшие транзакции.|||||||||||||||",
    };
    EXPECT_EQ(lines(book, "TerminalsInkasTrn", 10, "Q"), expected);
    EXPECT_EQ(cell(book, "TerminalsInkasTrn", "G9"), "Порт");
    EXPECT_EQ(cell(book, "TerminalsInkasTrn", "N9"), "Сообщение");
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet("TerminalsInkasTrn");
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->pageSetup().orientation, sheet::Orientation::Landscape);
    // E..O, Q..S, U..AA and AC of the line, now E..M, O..Q, S..Y and AA.
    for (const char* highlighted : {"E13", "M13", "O13", "Q13", "S13", "Y13", "AA13"})
        EXPECT_EQ(fillOf(*ws, highlighted), 0x23B54Fu) << highlighted;
    for (const char* plain : {"D13", "N13", "R13", "Z13", "E12"})
        EXPECT_EQ(fillOf(*ws, plain), 0u) << plain;
}

// The unsuccessful sessions only (P_INCASS 0), and the serial-number texts: "0" is not correct,
// none is not supported.
TEST_F(SessionsReport, UnsuccessfulSessionsAndSerialNumberTexts) {
    const std::string failures = sessions({.kind = 2, .rows = {0}});
    EXPECT_EQ(cell(failures, "TerminalsInkasTrn", "C13"), "6");
    EXPECT_EQ(cell(failures, "TerminalsInkasTrn", "B14"), "Сеансов по ТО:");
    EXPECT_EQ(cell(failures, "TerminalsInkasTrn", "C14"), "1");
    const std::string serials = sessions({.rows = {3, 4}});
    EXPECT_EQ(cell(serials, "TerminalsInkasTrn", "B11"), "[102] Терминал 3");
    EXPECT_EQ(cell(serials, "TerminalsInkasTrn", "D12"), "некорректный");
    EXPECT_EQ(cell(serials, "TerminalsInkasTrn", "D17"), "не поддерживается");
}

// Seven calls per terminal from the Monday 18.03.2024: each day cell the legend entry of its
// result (none, successful, unsuccessful, unsuccessful then successful, the reverse), the
// days' titles and the ISO week.
TEST_F(SessionsReport, WeekGridWithItsLegend) {
    // 20.03: an unsuccessful session of 100 before its successful one; 21.03: 101 successful,
    // then unsuccessful.
    session_.execute(
        "INSERT INTO COLLECTION_SESSION (ID, ID_EMITENT, NUM_TERMINAL, DATE_START, DATE_STOP, "
        "SUCCESS, TRN_COUNT) VALUES (8, 1, 100, '2024-03-20 09:00:00', '2024-03-20 09:01:00', 0, "
        "0), (9, 1, 101, '2024-03-21 08:00:00', '2024-03-21 08:01:00', 1, 0), (10, 1, 101, "
        "'2024-03-21 09:00:00', '2024-03-21 09:01:00', 0, 0)");
    session_.commit();
    const auto week = [&](bool byPos, int view) {
        return run(
            "Инкассация терминалов за неделю", {0, 2},
            [&](Window* w) {
                child<QCalendarWidget>(w, "MonthCalendar_RepOfWeek")
                    ->setSelectedDate(QDate(2024, 3, 18));
                child<QCheckBox>(w, "chkGroupTerminal1")->setChecked(byPos);
                child<QRadioButton>(w, ("grTypePosViewItem" + std::to_string(view)).c_str())
                    ->click();
            },
            byPos ? "cashpickup-reports.png" : nullptr);
    };
    // Grouped by POS: a block per POS, the POS name column (E) deleted, the POS number emptied
    // in the line and its column titled by the POS abbreviation.
    const std::string book = week(true, 1);
    const char* sheet = "TerminalsInkasOfWeek";
    EXPECT_EQ(cell(book, sheet, "A2"), "Неделя: с 18.03.2024 по 24.03.2024 (12 неделя года)");
    EXPECT_EQ(cell(book, sheet, "G6"), "Понедельник\n(18.03)");
    EXPECT_EQ(cell(book, sheet, "M6"), "Воскресенье\n(24.03)");
    const std::vector<std::string> expected = {
        "6:||Терминал|АЗС|Телефон|Последняя инкассация|Понедельник\n(18.03)|Вторник\n(19.03)|"
        "Среда\n(20.03)|Четверг\n(21.03)|Пятница\n(22.03)|Суббота\n(23.03)|Воскресенье\n(24.03)|||"
        "|",
        "8:[1] АЗС №1, Трасса М1, км 10||||||||||||||||",
        "9:||[100] Терминал 1||+7 900 100-00-00|20.03.2024|−|+|− / +|нет|нет|нет|нет||||",
        "10:[2] АЗС №2, Трасса М2, км 20||||||||||||||||",
        "11:||[101] Терминал 2|||21.03.2024|нет|нет|+|+ / −|нет|нет|нет||||",
        "12:|Терминалов:||2|||||||||||||",
        "14:|Цвет ячеек дня задан легендой ниже|||||||||||||||",
        "20:||||||Обозначения:||||||||||",
        "21:||||||нет|инкассации не было|||||||||",
        "22:||||||+|успешная|||||||||",
        "23:||||||−|неуспешная|||||||||",
        "24:||||||− / +|неуспешная, затем успешная|||||||||",
        "25:||||||+ / −|успешная, затем неуспешная|||||||||",
    };
    EXPECT_EQ(lines(book, sheet, 6, "Q"), expected);
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet(sheet);
    ASSERT_TRUE(ws);
    // Each day cell in its legend entry's colours.
    const std::pair<const char*, std::uint32_t> fills[] = {
        {"G9", 0xFFC7CE}, {"H9", 0xC6EFCE}, {"I9", 0xFFEB9C}, {"J9", 0xE7E6E6}, {"J11", 0xF8CBAD}};
    for (auto [address, fill] : fills) EXPECT_EQ(fillOf(*ws, address), fill) << address;
    // Not grouped, by the POS number: a plain list, the POS name column deleted.
    const std::string byNumber = week(false, 2);
    EXPECT_EQ(cell(byNumber, sheet, "D6"), "№ ТО");
    EXPECT_EQ(cell(byNumber, sheet, "C8"), "[100] Терминал 1");
    EXPECT_EQ(cell(byNumber, sheet, "D8"), "1");
    EXPECT_EQ(cell(byNumber, sheet, "C9"), "[101] Терминал 2");
    // Not grouped, by the POS name: the number column deleted, the name in its place.
    const std::string byName = week(false, 1);
    EXPECT_EQ(cell(byName, sheet, "D6"), "ТО");
    EXPECT_EQ(cell(byName, sheet, "D8"), "[1] АЗС №1");
}

// The devices under each marked terminal's number: the latest marked as the last terminal and
// its D to F filled; the inventory one line per device in place, its unasked columns hidden.
TEST_F(SessionsReport, ReplacementHistoryAndInventory) {
    const std::string history = run("История замены терминалов", {0, 2});
    const std::vector<std::string> expected = {
        "5:|||Серийный номер|Установлен|Состояние|Отметка|||",
        "6:АЗС №1|||||||||",
        "8:|[100] Терминал 1||||||||",
        "9:|||SN0|07.03.2023|Не в работе||||",
        "10:|||SN1|21.03.2023|В работе|Последний терминал|||",
        "11:АЗС №2|||||||||",
        "13:|[101] Терминал 2||||||||",
        "14:|||SN2|07.03.2023|В работе|Последний терминал|||",
    };
    EXPECT_EQ(lines(history, "ReplacementHistory", 5, "J"), expected);
    sheet::Workbook historyBook = sheet::Workbook::open(history);
    const sheet::Worksheet* ws = historyBook.findSheet("ReplacementHistory");
    ASSERT_TRUE(ws);
    for (const char* marked : {"D10", "F10", "D14", "F14"})
        EXPECT_EQ(fillOf(*ws, marked), 0xE6E3DFu) << marked;
    for (const char* plain : {"D9", "F9", "G10"}) EXPECT_EQ(fillOf(*ws, plain), 0u) << plain;

    const std::string inventory = run("Инвентаризация терминалов", {0, 2}, [&](Window* w) {
        child<QCheckBox>(w, "chbInvVersion")->setChecked(true);
    });
    const std::vector<std::string> devices = {
        "6:АЗС №1|||||||||",
        "8:|[100] Терминал 1|SN1|Verifone|JRW|2.1|21.03.2023|В работе|Последний терминал|",
        "9:АЗС №2|||||||||",
        "11:|[101] Терминал 2|SN2|Verifone|JRW|2.0|07.03.2023|В работе|Последний терминал|",
    };
    EXPECT_EQ(lines(inventory, "ReplacementHistoryInvent", 6, "J"), devices);
    sheet::Workbook inventoryBook = sheet::Workbook::open(inventory);
    const sheet::Worksheet* inv = inventoryBook.findSheet("ReplacementHistoryInvent");
    ASSERT_TRUE(inv);
    EXPECT_EQ(inv->columnWidth(4), 0.0) << "terminal type not asked for";
    EXPECT_EQ(inv->columnWidth(5), 0.0) << "application not asked for";
    EXPECT_GT(inv->columnWidth(6), 0.0) << "the version shown";
    EXPECT_EQ(fillOf(*inv, "E8"), 0xE6E3DFu);
}

}  // namespace
