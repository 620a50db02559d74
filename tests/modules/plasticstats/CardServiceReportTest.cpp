// The turnover by service of January 2024, card by card, under card groups and with the
// services of each group and of the whole report, checked line by line on the fixture.

#include "CardsTestSupport.h"

#include "widgets/TScrollDateTime.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QCheckBox>

namespace {

using namespace plasticstatstest;

class CardServiceReport : public CardsTest {
protected:
    struct Options {
        bool totals, groups, owner, importId;
    };

    // The report over January 2024 of the cards marked on the cards tab, or of the groups
    // marked on the groups tab.
    std::string run(const Options& o, bool onGroups, int times = 1) {
        auto* w = openCards();
        if (!w) return {};
        w->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 1, 1));
        w->ScrollDateTime()->setEndDate(core::DateTime::fromDate(2024, 1, 31));
        if (onGroups) {
            tabs(w)->setCurrentIndex(2);
            QTableView* groups = grid(w, "DBGridCARD_GROUP");
            for (const char* id : {"901", "902"}) mark(groups, {rowOf(groups, "Номер группы", id)});
        } else {
            markCards(grid(w, "DBGrid1"), {kCardA, kCardB, kCardC});
        }
        for (const auto& [name, on] :
             {std::pair{"chbTotalSRV", o.totals}, std::pair{"chkDivideGroupCard", o.groups},
              std::pair{"chkShowCardClient", o.owner}, std::pair{"chkShowImpID", o.importId}})
            w->findChild<QCheckBox*>(name)->setChecked(on);
        std::string book;
        for (int i = 0; i < times; ++i) {
            book = runFromReportPage(w, "Оборот по услугам");
            if (i == 0) first_ = lines(book);
        }
        EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
        close(w);
        return book;
    }

    // The lines from row 8 to the legend, each "row:" and its columns A to J joined by "|";
    // lines without any text are left out.
    static std::vector<std::string> lines(const std::string& book) {
        std::vector<std::string> out;
        for (int row = 8; row <= 60; ++row) {
            std::string line;
            bool any = false;
            for (char column = 'A'; column <= 'J'; ++column) {
                const std::string text = cell(book, "CardService", column + std::to_string(row));
                any = any || !text.empty();
                line += (column == 'A' ? "" : "|") + text;
            }
            if (line.starts_with("Примечание")) break;
            if (any) out.push_back(std::to_string(row) + ":" + line);
        }
        return out;
    }

    std::vector<std::string> first_;
};

// Both group reports open with the group Пластик, its cards 9900000001 and 9900000002 and its
// caption and sums.
std::vector<std::string> withFirstGroup(std::vector<std::string> after) {
    std::vector<std::string> lines = {
        "8:Пластик|||||||||",
        "9:9900000001||Держатель:  Иванов И.И.|||||||",
        "10:||||Деньги||100.00|100.00|0.00|100.00",
        "11:||||АИ-92||13.00|666.00|16.00|650.00",
        "12:Итого по карте:|||||||766.00|16.00|750.00",
        "13:9900000002|||||||||",
        "14:||||АИ-92||4.00|200.00|0.00|200.00",
        "15:||||АИ-95||20.00|1 111.00|10.50|1 100.50",
        "16:Итого по карте:|||||||1 311.00|10.50|1 300.50",
        "17:Итого по группе:|||Пластик||||||",
        "18:|||||||2 077.00|26.50|2 050.50",
    };
    lines.insert(lines.end(), after.begin(), after.end());
    return lines;
}

// Card by card with the owner's client and import id, then the services of the report: a return
// counts with its own negative figures, a transaction of February is left out.
TEST_F(CardServiceReport, ListsEachCardsServicesAndTheReportsServices) {
    const std::string book = run({true, false, true, true}, false);
    const std::vector<std::string> expected = {
        "8:9900000001||Держатель:  Иванов И.И.|ООО Пластик||4711||||",
        "9:||||Деньги||100.00|100.00|0.00|100.00",
        "10:||||АИ-92||13.00|666.00|16.00|650.00",
        "11:Итого по карте:|||||||766.00|16.00|750.00",
        "12:9900000002|||ООО Пластик||4711||||",
        "13:||||АИ-92||4.00|200.00|0.00|200.00",
        "14:||||АИ-95||20.00|1 111.00|10.50|1 100.50",
        "15:Итого по карте:|||||||1 311.00|10.50|1 300.50",
        "16:9900000003||Держатель:  Петров П.П.|ООО Пластик||4711||||",
        "17:||||ДТ||50.00|2 525.00|25.00|2 500.00",
        "18:Итого по карте:|||||||2 525.00|25.00|2 500.00",
        "19:Итого:|||||||4 602.00|51.50|4 550.50",
        "21:||||Итого по услугам:|||||",
        "22:||||Услуга||Количество|Сумма без скидки|Скидка|Сумма",
        "23:||||Деньги||100.00|100.00|0.00|100.00",
        "24:||||АИ-92||17.00|866.00|16.00|850.00",
        "25:||||АИ-95||20.00|1 111.00|10.50|1 100.50",
        "26:||||ДТ||50.00|2 525.00|25.00|2 500.00",
    };
    EXPECT_EQ(lines(book), expected);
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet("CardService");
    ASSERT_TRUE(ws);
    EXPECT_GT(ws->columnWidth(4), 0.0);
    EXPECT_GT(ws->columnWidth(6), 0.0);
    for (int row = 1; row <= 40; ++row) EXPECT_EQ(ws->displayText(row, 12), "") << row;
}

// Without the totals no services follow the report; the client and the import id are hidden
// (width 0), not deleted, so the other columns keep their letters; a second build writes the
// same.
TEST_F(CardServiceReport, WithoutTotalsAndHiddenColumnsTwiceAlike) {
    const std::string book = run({false, false, false, false}, false, 2);
    const std::vector<std::string> expected = {
        "8:9900000001||Держатель:  Иванов И.И.|||||||",
        "9:||||Деньги||100.00|100.00|0.00|100.00",
        "10:||||АИ-92||13.00|666.00|16.00|650.00",
        "11:Итого по карте:|||||||766.00|16.00|750.00",
        "12:9900000002|||||||||",
        "13:||||АИ-92||4.00|200.00|0.00|200.00",
        "14:||||АИ-95||20.00|1 111.00|10.50|1 100.50",
        "15:Итого по карте:|||||||1 311.00|10.50|1 300.50",
        "16:9900000003||Держатель:  Петров П.П.|||||||",
        "17:||||ДТ||50.00|2 525.00|25.00|2 500.00",
        "18:Итого по карте:|||||||2 525.00|25.00|2 500.00",
        "19:Итого:|||||||4 602.00|51.50|4 550.50",
    };
    EXPECT_EQ(first_, expected);
    EXPECT_EQ(lines(book), expected);
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet("CardService");
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->columnWidth(4), 0.0);
    EXPECT_EQ(ws->columnWidth(6), 0.0);
}

// Under card groups each group's footer lists its own services, as many lines as the group with
// the most services, those a smaller group leaves empty hidden; a service of two cards of one
// group is summed once per group; a second build writes the same.
TEST_F(CardServiceReport, GroupFootersListTheirServicesAndHideTheLinesLeftOver) {
    const std::string book = run({true, true, false, false}, true, 2);
    const std::vector<std::string> expected = withFirstGroup({
        "19:||||Услуги группы:|||||",
        "20:||||Деньги||100.00|100.00|0.00|100.00",
        "21:||||АИ-92||17.00|866.00|16.00|850.00",
        "22:||||АИ-95||20.00|1 111.00|10.50|1 100.50",
        "24:Пластик-2|||||||||",
        "25:9900000003||Держатель:  Петров П.П.|||||||",
        "26:||||ДТ||50.00|2 525.00|25.00|2 500.00",
        "27:Итого по карте:|||||||2 525.00|25.00|2 500.00",
        "28:Итого по группе:|||Пластик-2||||||",
        "29:|||||||2 525.00|25.00|2 500.00",
        "30:||||Услуги группы:|||||",
        "31:||||ДТ||50.00|2 525.00|25.00|2 500.00",
        "35:Итого:|||||||4 602.00|51.50|4 550.50",
        "37:||||Итого по услугам:|||||",
        "38:||||Услуга||Количество|Сумма без скидки|Скидка|Сумма",
        "39:||||Деньги||100.00|100.00|0.00|100.00",
        "40:||||АИ-92||17.00|866.00|16.00|850.00",
        "41:||||АИ-95||20.00|1 111.00|10.50|1 100.50",
        "42:||||ДТ||50.00|2 525.00|25.00|2 500.00",
    });
    EXPECT_EQ(first_, expected);
    EXPECT_EQ(lines(book), expected);
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet("CardService");
    ASSERT_TRUE(ws);
    // Пластик-2's one service leaves two of the three lines over; the footer's last line stays.
    for (int row = 31; row <= 34; ++row)
        EXPECT_EQ(ws->rowHeight(row) == 0, row == 32 || row == 33) << row;
    EXPECT_NE(ws->rowHeight(22), 0.0);
}

// Under card groups without the totals a group's footer is its caption and its sums alone.
TEST_F(CardServiceReport, GroupFootersWithoutTotalsHaveNoServiceLines) {
    const std::string book = run({false, true, false, false}, true);
    const std::vector<std::string> expected = withFirstGroup({
        "19:Пластик-2|||||||||",
        "20:9900000003||Держатель:  Петров П.П.|||||||",
        "21:||||ДТ||50.00|2 525.00|25.00|2 500.00",
        "22:Итого по карте:|||||||2 525.00|25.00|2 500.00",
        "23:Итого по группе:|||Пластик-2||||||",
        "24:|||||||2 525.00|25.00|2 500.00",
        "25:Итого:|||||||4 602.00|51.50|4 550.50",
    });
    EXPECT_EQ(lines(book), expected);
}

}  // namespace
