#include "CardsTestSupport.h"
#include "WorkbookCells.h"

#include "widgets/TReportSettings.h"
#include "widgets/TSettingsFrame.h"

#include <functional>

#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using namespace plasticstatstest;

class CardReports : public CardsTest {
protected:
    framework::TDecoratedMainBaseForm_1* withMarkedCards(std::initializer_list<const char*> cards) {
        auto* w = openCards();
        if (!w) return nullptr;
        markCards(grid(w, "DBGrid1"), cards);
        return w;
    }
    void check(QWidget* w, const char* name, bool on) {
        auto* box = w->findChild<QCheckBox*>(name);
        ASSERT_TRUE(box) << name;
        box->setChecked(on);
    }
    using Cells = std::vector<std::pair<const char*, const char*>>;
    void expectCells(const std::string& book, const char* sheet, const Cells& cells) {
        for (const auto& [address, text] : cells)
            EXPECT_EQ(cell(book, sheet, address), text) << sheet << "!" << address;
    }
};

// The purses with a positive day limit, money with the cost digits; the scheme's name cut to
// its field's ten characters.
TEST_F(CardReports, WalletListsPursesWithAPositiveDayLimit) {
    auto* w = withMarkedCards({kCardA, kCardB, kCardC});
    ASSERT_TRUE(w);
    {
        const std::string book = runFromReportPage(w, "Кошельки карт");
        expectCells(book, "CardWallet",
                    {{"A1", "Кошельки карт (Карты)"},
                     {"A8", "9900000001"},
                     {"C8", "Держатель:  Иванов И.И."},
                     {"C9", "Деньги"},
                     {"F9", "1 234.50"},
                     {"G9", "500.00"},
                     {"E9", "Сум"},
                     {"C10", "ДТ"},
                     {"D10", "Фиксирован"},
                     {"F10", "40.26"},
                     {"A11", "9900000002"},
                     {"C11", ""},
                     {"C12", "АИ-95"},
                     {"F12", "0.00"},
                     {"G12", "100.00"},
                     {"A13", ""},
                     {"I9", ""}});
    }
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

// The small form: the client instead of the holder, the holder without prefix, the PIN line
// while PIN codes may be shown.
TEST_F(CardReports, SmallWalletShowsThePinOnlyWhilePinViewIsOn) {
    for (const bool pinView : {true, false}) {
        session_.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = 'PIN_VIEW'",
                         {{"V", pinView ? "1" : "0"}});
        if (session_.inTransaction()) session_.commit();
        auto* w = openCards();
        ASSERT_TRUE(w);
        // The marks are the user's and outlive the window: start from none.
        click(w, "btnUnCheckAll");
        markCards(grid(w, "DBGrid1"), {kCardA});
        check(w, "chkRollAround", true);
        const std::string book = runFromReportPage(w, "Кошельки карт");
        expectCells(book, "CardRollAround",
                    {{"B2", "9900000001"},
                     {"B4", "ООО Пластик"},
                     {"B5", "Иванов И.И."},
                     {"A6", pinView ? "PIN-код:" : ""},
                     {"B6", pinView ? "1234" : ""},
                     {"A9", "Деньги"},
                     {"C9", "1 234.50"},
                     {"A10", "ДТ"},
                     {"F9", ""}});
        close(w);
    }
}

// The history of states by date, without the reason column.
TEST_F(CardReports, HistoryListsTheStatesByDate) {
    auto* w = withMarkedCards({kCardA, kCardB});
    ASSERT_TRUE(w);
    const std::string book = runFromReportPage(w, "История карт");
    expectCells(book, "CardHistory",
                {{"A8", "9900000001"},
                 {"A9", "10.01.2024"},
                 {"B9", "В работе"},
                 {"C9", "ООО Пластик"},
                 {"B10", "Заблокирована"},
                 {"F7", ""},
                 {"F10", ""},
                 {"A11", "9900000002"},
                 {"B12", "В работе"}});
}

// The current state only, with its reason.
TEST_F(CardReports, HistoryOfTheCurrentStateWithItsReason) {
    auto* w = withMarkedCards({kCardA, kCardB});
    ASSERT_TRUE(w);
    check(w, "chbCardsHistoryShowReason", true);
    check(w, "chkOnlyCurrentState4", true);
    const std::string book = runFromReportPage(w, "История карт");
    expectCells(book, "CardHistory",
                {{"A9", "01.02.2024"},
                 {"B9", "Заблокирована"},
                 {"F7", "Причина"},
                 {"F9", "Утеря"},
                 {"A10", "9900000002"},
                 {"B11", "В работе"}});
}

// From the groups tab a report covers the cards of the marked groups, each card once.
TEST_F(CardReports, GroupReportsListACardOfTwoGroupsOnce) {
    auto* w = openCards();
    ASSERT_TRUE(w);
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(2);
    QTableView* groups = grid(w, "DBGridCARD_GROUP");
    for (const char* id : {"901", "902", "903"}) {
        const int row = rowOf(groups, "Номер группы", id);
        ASSERT_GE(row, 0) << id;
        mark(groups, {row});
    }
    const std::string book = runFromReportPage(w, "Кошельки карт");
    expectCells(book, "CardWallet",
                {{"A8", "9900000001"}, {"A11", "9900000002"}, {"C12", "АИ-95"}, {"A13", ""}});
}

// The wallets, the histories, the operations and the returns built a second time from the same
// window give the same workbook, cell by cell: nothing the first build leaves behind (session
// lists, totals, rows hidden or inserted) changes the second.
TEST_F(CardReports, WalletHistoryOperationAndReturnReportsBuiltTwiceAlike) {
    session_.execute("UPDATE PARAM SET VALUE = '1' WHERE NAME = 'MARK'");
    if (session_.inTransaction()) session_.commit();
    const struct {
        const char* report;
        Settings settings;
        bool onGroups;
        core::DateTime to;
    } cases[] = {
        {"Кошельки карт", {}, false, day(2024, 1, 31)},
        {"Кошельки карт", {}, true, day(2024, 1, 31)},
        {"Кошельки карт", {{"chkRollAround", 1}}, false, day(2024, 1, 31)},
        {"История карт", {}, false, day(2024, 1, 31)},
        {"История карт",
         {{"chbCardsHistoryShowReason", 1}, {"chkOnlyCurrentState4", 1}},
         true,
         day(2024, 1, 31)},
        {"Операции по карте", {{"chkOnlyRealizedOP", 1}}, false, day(2024, 1, 31)},
        {"Операции по карте", {}, true, day(2024, 1, 31)},
        {"Операции по картам-2", {{"chkCardOperations2TotalByCount", 0}}, false, day(2024, 1, 31)},
        {"Операции по картам-2", {{"chkCardOperations2TotalByCount", 1}}, true, day(2024, 1, 31)},
        {"Отчет по возвратам", {{"rgTypeTransactions", 0}}, false, day(2024, 2, 29)},
        {"Отчет по возвратам", {{"rgTypeTransactions", 1}}, false, day(2024, 2, 29)},
        {"Отчет по возвратам", {{"rgTypeTransactions", 2}}, true, day(2024, 2, 29)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.report) + (c.onGroups ? " by groups " : " by cards ") +
                     std::to_string(c.settings.size()));
        std::string first;
        const std::string second =
            runCards(c.report, c.settings, c.onGroups, day(2024, 1, 1), c.to, 2, &first);
        ASSERT_FALSE(second.empty());
        const std::string cells = moduletest::everyCell(first);
        EXPECT_GT(cells.size(), 200u) << "the report wrote next to nothing";
        EXPECT_EQ(moduletest::everyCell(second), cells);
    }
}

// The cards a report covers follow the tab and the record mode: the marked cards, or the
// current one alone; the cards of the marked card groups, a card of two groups once under its
// first, or the cards of the current group alone. Read from the group and card headings of the
// operations by card group.
TEST_F(CardReports, TheReportSourceFollowsTheTabAndTheRecordMode) {
    auto current = [this](const char* gridName, const char* column, const char* text) {
        return [this, gridName, column, text](QWidget* w) {
            QTableView* view = grid(w, gridName);
            const int row = rowOf(view, column, text);
            ASSERT_GE(row, 0) << text;
            view->setCurrentIndex(view->model()->index(row, 1));
        };
    };
    const struct {
        const char* name;
        bool onGroups;
        std::vector<std::function<void(QWidget*)>> steps;  // the current rows; none: the marks
        std::vector<std::string> headings;
    } cases[] = {
        {"the marked cards", false, {}, {"9900000001", "9900000002", "9900000003"}},
        {"the current card",
         false,
         {current("DBGrid1", "Гр. номер карты", kCardB)},
         {"9900000002"}},
        {"the cards of the marked groups",
         true,
         {},
         {"[901] Пластик", "9900000001", "9900000002", "[902] Пластик-2", "9900000003"}},
        {"the cards of the current group, the card of two groups under it",
         true,
         {current("DBGridCARD_GROUP", "Номер группы", "902")},
         {"[902] Пластик-2", "9900000002", "9900000003"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string book =
            runCards("Операции по картам-2", {}, c.onGroups, day(2024, 1, 1), day(2024, 1, 31), 1,
                     nullptr, [&](QWidget* w) {
                         for (const auto& step : c.steps) step(w);
                         if (!c.steps.empty())
                             static_cast<framework::TDecoratedMainBaseForm_1*>(w)
                                 ->ReportSettings1()
                                 ->frame()
                                 ->setUseCurrentRecord(true);
                     });
        std::vector<std::string> headings;
        for (const std::string& line : sheetLines(book, "CardOperation2", 8, 60, 3)) {
            const std::string first =
                line.substr(line.find(':') + 1, line.find('|') - line.find(':') - 1);
            if (first.starts_with("[9") || first.starts_with("99000000")) headings.push_back(first);
        }
        EXPECT_EQ(headings, c.headings);
    }
}

}  // namespace
