// The staff reports made from the staff window's report page for the marked members, read back
// cell by cell from the workbook the desktop was asked to show.
#include "ModalReader.h"
#include "StaffTestSupport.h"

#include "EmpReports.h"

#include "framework/LibraryBinding.h"

#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <fstream>
#include "StaffRules.h"

#include <unistd.h>

namespace {

class StaffReports : public stafftest::StaffTest {
protected:
    void SetUp() override {
        StaffTest::SetUp();
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        // Every look at the clock is five seconds later: no run falls within the last one's.
        Window::setClock([t = std::int64_t(0)]() mutable { return t += 5000; });
    }
    void TearDown() override {
        Window::setClock({});
        StaffTest::TearDown();
    }
};

TEST_F(StaffReports, TheStaffReportHasABlockPerMarkedMember) {
    Window* window = openStaff();
    ASSERT_TRUE(window);
    mark(grid(window), {rowOf(window, 4)});
    mark(grid(window), {rowOf(window, 5)});
    window->MainPageControl()->setCurrentWidget(window->TabSheet2());
    ASSERT_EQ(window->ReportCount(), 2);
    window->SetReportChecked(0, true);
    window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
    picture(window, "staffbook-reports.png");
    ModalReader results;
    QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
    const std::string book = shownReport();

    // The title, then three rows per member (the rows between the template's bands go), then
    // the legend of the staff numbers.
    const std::pair<const char*, const char*> cells[] = {
        {"A1", "Отчет по персоналу"},
        {"A5", "ADMIN"},
        {"A8", "[4]  Смирнов Глеб Романович"},
        {"B9", "г. Самара, ул. Садовая, 40"},
        {"D9", "Оператор"},
        {"F9", ""},
        {"B10", "3604 456789"},
        {"D10", "29.02.2024 По собственному желанию"},
        {"A11", "[5]  Кузнецова Анна Викторовна"},
        {"B12", "г. Самара, ул. Гагарина, 7"},
        {"D12", "Бухгалтер"},
        {"F12", "Бухгалтерия"},
        {"B13", "3605 567890"},
        {"D13", ""},
        {"A14", "Условные обозначения"},
        {"A15", "[0] - табельный номер сотрудника"},
        {"A16", ""},
    };
    for (const auto& [address, expected] : cells)
        EXPECT_EQ(cell(book, "EMP", address), expected) << address;
}

// Seeded January 2024 for Петрова М.С. (firms 1, 2, 6, 7, person 1) and Новиков К.А. (firm 9): a
// payment and a write-off of each client's account, and a correction of firm 1 on the 20th.
class TurnoverReport : public StaffReports {
protected:
    // The lines of a report sheet from row `first` on, each as its columns B to H joined by "|"
    // (column A is emptied after the build), up to the first line without any text.
    static std::vector<std::string> lines(const std::string& book, const char* sheet, int first) {
        std::vector<std::string> out;
        for (int row = first;; ++row) {
            std::string line;
            bool any = false;
            for (char column = 'B'; column <= 'H'; ++column) {
                const std::string text = cell(book, sheet, column + std::to_string(row));
                any = any || !text.empty();
                line += (column == 'B' ? "" : "|") + text;
            }
            if (!any) return out;
            out.push_back(line);
        }
    }

    // Picks person 1 in the client box; with `thenAll`, "Все" afterwards.
    void choosePerson1(Window* window, bool thenAll) {
        window->findChild<QWidget*>("RadioGroupClient")
            ->findChild<QRadioButton*>("RadioItem1")
            ->click();
        stafftest::ModalScript script;
        script.then("TSelectFirm", [](QWidget* picker) {
            // The first client listed is person 1.
            auto* grid = picker->findChild<QTableView*>("DBGrid1");
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, 0));
            QTest::keyClick(grid, Qt::Key_Space);
            picker->findChild<QPushButton*>("OkBtn")->click();
        });
        auto* clients = child<QPushButton>(window, "edtClients");
        EXPECT_TRUE(clients->isEnabled());
        clients->click();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(clients->text().toStdString(), "Частное лицо 1") << "the name, not the id";
        if (!thenAll) return;
        window->findChild<QWidget*>("RadioGroupClient")
            ->findChild<QRadioButton*>("RadioItem0")
            ->click();
        EXPECT_EQ(clients->text().toStdString(), "Все");
        EXPECT_FALSE(clients->isEnabled());
    }

    // Marks Петрова М.С. and Новиков К.А., sets January 2024 and the options, and runs the turnover
    // report; `pick` drives the client box first when set. The shown workbook.
    std::string run(bool sortByClients, bool withCorrections,
                    std::function<void(Window*)> pick = {}) {
        Window* window = openStaff();
        if (!window) return {};
        mark(grid(window), {rowOf(window, 2)});
        mark(grid(window), {rowOf(window, 3)});
        window->MainPageControl()->setCurrentWidget(window->TabSheet2());
        EXPECT_EQ(window->ReportCount(), 2);
        window->RepItemBox()->setCurrentRow(1);
        EXPECT_TRUE(window->Panel5()->isVisibleTo(window)) << "the period is the turnover's";
        window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 1, 1));
        window->ScrollDateTime()->setEndDate(core::DateTime::fromDate(2024, 1, 31));
        if (sortByClients) child<QCheckBox>(window, "CheckBoxSortClient")->click();
        if (withCorrections) child<QCheckBox>(window, "chkWithAccountCorrect")->click();
        if (pick) pick(window);
        window->SetReportChecked(1, true);
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
        if (sortByClients) picture(window, "staffbook-turnover.png");
        ModalReader results;
        QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
        EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
        return shownReport();
    }
};

TEST_F(TurnoverReport, ListsEachMembersClientMovementsWithTheTotalToTheKopeck) {
    const std::string book = run(false, true);
    EXPECT_EQ(cell(book, "MoveAccount", "B1"), "Оборот по счетам клиентов");
    // Without client groups: a line per movement under each member, the client in column F.
    const std::vector<std::string> expected = {
        "[2] Петрова Мария Сергеевна||||||",
        "04.01.2024|Пополнение кошелька|Деньги|Оплата|Фирма 1|1|11 000.00",
        "07.01.2024|Списание с кошелька|Деньги||Фирма 1|1|-1 100.00",
        "20.01.2024|Коррекция|Деньги|Исправление|Фирма 1|1|1 234.56",
        "05.01.2024|Пополнение кошелька|Деньги|Оплата|Фирма 2|1|12 000.00",
        "08.01.2024|Списание с кошелька|Деньги||Фирма 2|1|-1 200.00",
        "04.01.2024|Пополнение кошелька|Деньги|Оплата|Фирма 6|1|16 000.00",
        "07.01.2024|Списание с кошелька|Деньги||Фирма 6|1|-1 600.00",
        "05.01.2024|Пополнение кошелька|Деньги|Оплата|Фирма 7|1|17 000.00",
        "08.01.2024|Списание с кошелька|Деньги||Фирма 7|1|-1 700.00",
        "04.01.2024|Пополнение кошелька|Деньги|Оплата|Частное лицо 1|1|11 000.00",
        "07.01.2024|Списание с кошелька|Деньги||Частное лицо 1|1|-1 100.00",
        "[3] Новиков Кирилл Андреевич||||||",
        "07.01.2024|Пополнение кошелька|Деньги|Оплата|Фирма 9|1|19 000.00",
        "10.01.2024|Списание с кошелька|Деньги||Фирма 9|1|-1 900.00",
        "Итого||||||78 634.56",
    };
    EXPECT_EQ(lines(book, "MoveAccount", 8), expected);
    // The total sums the lines' sums, to the kopeck; the marks of column A are gone.
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet("MoveAccount");
    ASSERT_TRUE(ws);
    const int totalRow = 8 + int(expected.size()) - 1;
    EXPECT_EQ(ws->formula(totalRow, 8), "SUM(H9:H19,H21:H22)");
    double total = 0;
    for (int row = 9; row < totalRow; ++row) {
        const sheet::CellValue v = ws->value(row, 8);
        if (v.type() == sheet::CellType::Number) total += v.number();
        EXPECT_EQ(ws->displayText(row, 1), "") << row;
    }
    EXPECT_EQ(std::llround(total * 100), 7863456);
    EXPECT_GT(ws->columnWidth(6), 0.0) << "the client column shows without client groups";
}

TEST_F(TurnoverReport, TheChosenClientsLimitItAndItGroupsByClient) {
    // A fuel account of person 1 counts litres: its sum gets the amount format.
    session_.execute(
        "INSERT INTO ACCOUNT_MOVE (ID, DATEOF, ID_CLIENT, WHO, ID_ACCOUNT, ID_SERVICE, MARK, "
        "AMOUNT, SUMPRICE, ID_OPERATION, IS_CORRECTION, COMMENTS) VALUES (9001, "
        "'2024-01-15 00:00:00', 1, 0, 2, 2, 1, 45.5, 2500, 11, 0, 'Топливо')");
    // Quantities with three digits after the point, money with two.
    session_.execute("UPDATE PARAM SET VALUE = '3' WHERE NAME = 'DIGITS_AFTER_POINT_AMOUNT'");
    session_.execute("UPDATE PARAM SET VALUE = '2' WHERE NAME = 'DIGITS_AFTER_POINT_COST'");
    session_.commit();
    // Grouped by client, only person 1: Новиков К.А. has no line and no group.
    const std::string book = run(true, false, [&](Window* w) { choosePerson1(w, false); });
    EXPECT_EQ(lines(book, "MoveAccount", 8),
              (std::vector<std::string>{
                  "[2] Петрова Мария Сергеевна||||||",
                  "Частное лицо 1||||||",
                  "04.01.2024|Пополнение кошелька|Деньги|Оплата|Частное лицо 1|1|11 000.00",
                  "07.01.2024|Списание с кошелька|Деньги||Частное лицо 1|1|-1 100.00",
                  "15.01.2024|Пополнение кошелька|АИ-92|Топливо|Частное лицо 1|2|45.500",
                  "Итого||||||9 945.50",
              }));
    sheet::Workbook workbook = sheet::Workbook::open(book);
    EXPECT_EQ(workbook.findSheet("MoveAccount")->columnWidth(6), 0.0) << "client column hidden";
}

TEST_F(TurnoverReport, AllAfterAChoiceTakesEveryClientAgain) {
    const std::string book = run(false, false, [&](Window* w) { choosePerson1(w, true); });
    // Both members with every client: 2 members, 12 movements, the total.
    EXPECT_EQ(lines(book, "MoveAccount", 8).size(), 15u);
}

}  // namespace

// The processing centre's picker library beside the module switches the staff report's issuer
// line to the centre's parameter package.
TEST(StaffIssuerLine, ThePackageFollowsTheProcessingCentresPickerLibrary) {
    const auto folder = std::filesystem::path(TESS_TEST_SCRATCH_DIR) / "tmp" /
                        ("issuer-line-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const struct {
        const char* file;  // beside the module; empty: none
        const char* procedure;
    } cases[] = {
        {"", "xxxx.PARAM_PACK.INF_EMITENT"},
        {"Pickerlib.so", "xxxx.PARAM_PACK.INF_EMITENT"},
        {"Pickerlib_pc.so", "xxxx.PC_PARAM_PACK.INF_EMITENT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove(entry.path());
        if (*c.file) std::ofstream(folder / c.file) << "library";
        EXPECT_EQ(staffbook::InfEmitentProcName(folder.string()), c.procedure);
    }
    std::filesystem::remove_all(folder);
}
