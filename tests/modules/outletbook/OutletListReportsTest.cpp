// The locked issuers, the terminals' tariff history and the client groups' turnover, cell by
// cell on the fixture below (beside OutletTestSupport.h's):
//   - АЗС №1 (issuer 1, branch 1, point 1) has terminal 100 in work and terminal 120 out of
//     work; АЗС №2 terminal 101 in work;
//   - locked: at terminal 100 the issuers Сосед (2) and Дальний (3), at terminal 120 Сосед, at
//     terminal 101 Дальний, given twice;
//   - prices at АЗС №1: АИ-92 50.00 from 01.05.2023, 52.50 from 05.06.2023, 53.10 from
//     20.06.2023; АИ-95 55.00 from 10.06.2023;
//   - June 2023: client 1 (in "Крупные") АИ-92 10 л 500.00, discount 20.00, 480.00 at АЗС №1;
//     client 2 (in "Крупные" and "Сетевые") АИ-95 4 л 220.00, no discount, at АЗС №2; client 3
//     (in "Сетевые") Деньги 100, 100.00 at АЗС №6 (issuer 2, not in group 1).
//   So group 1 "Свои АЗС": Крупные АИ-92 10 / 500.00 / 20.00 / 480.00 and АИ-95 4 / 220.00 /
//   0.00 / 220.00 (720.00 / 20.00 / 700.00), Сетевые АИ-95 4 / 220.00 / 0.00 / 220.00; the group
//   940.00 / 20.00 / 920.00.

#include "OutletTestSupport.h"
#include "WorkbookCells.h"

#include "ClientKinds.h"
#include "DailySales.h"
#include "ListingReports.h"

#include "data/MemTable.h"
#include "db/Query.h"
#include "framework/IEXLReportDM.h"
#include "framework/TDecoratedMainBaseForm_1.h"
#include "sheet/CellRef.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/DateTime.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TScrollDateTime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace outlettest;

// Header text of the point-of-sale grid's caption column, which rowOf takes to find a row when
// openMarked works on the first tab. It must match the grid's header character for character,
// inner spaces included; kGroupColumn plays the same part for the groups' grid.
constexpr const char* kPosColumn = "[ Эмитент, Филиал, №ТО ] Название";

// Base of the report tests. The daily sales, card turnover, top-up and operation fixtures derive
// from it and call its SetUp first, so their rows come on top of these. A changed amount, date or
// terminal here moves expected figures in nearly every test below, and the derived classes' tables
// have to be worked out again.
class OutletListReports : public OutletTest {
protected:
    // The base class has to set up first, since the inserts need its session and seed. The rows
    // are written in the order terminal, locks, prices, sales and are committed together at the
    // end, before a test opens a window.
    void SetUp() override {
        OutletTest::SetUp();
        // A lock row names the issuer and the terminal number but no point of sale, so a report
        // has to reach the point through TERMINAL. The pair (1, 101, 3) stands twice on purpose:
        // АЗС №2 must still count one locked issuer. Service 2's price of 1 May lies before June
        // and serves as the incoming price of the tariff history.
        for (const char* sql :
             {"INSERT INTO TERMINAL (ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, NAME, IN_WORK) "
              "VALUES (1, 1, 1, 120, 'Терминал 120', 0)",
              "INSERT INTO TERMINAL_LOCKED_ISSUER (ID_EMITENT, NUM_TERMINAL, ID_LOCKED_EMITENT) "
              "VALUES (1, 100, 2), (1, 100, 3), (1, 120, 2), (1, 101, 3), (1, 101, 3)",
              "INSERT INTO POS_PRICE_HISTORY (ID_EMITENT, ID_FILIAL, ID_POS, ID_SERVICE, "
              "DATE_FROM, PRICE) VALUES (1, 1, 1, 2, '2023-05-01 00:00:00.000', 50), "
              "(1, 1, 1, 2, '2023-06-05 00:00:00.000', 52.5), "
              "(1, 1, 1, 2, '2023-06-20 00:00:00.000', 53.1), "
              "(1, 1, 1, 3, '2023-06-10 00:00:00.000', 55)"})
            session_.execute(sql);
        // Noon on the 15th lies inside the June period and between the prices of 5 and 20 June.
        // The daily report's line "15" and the operations' "15.06.2023" lines come from this
        // moment.
        const core::DateTime june = core::DateTime::fromDateTime(2023, 6, 15, 12, 0, 0);
        // The braces give id, time, card, point of sale, service, quantity, sum before the
        // discount, discount and sum after it: 10 л, 500 - 20 = 480. The reports that show the
        // price after the discount therefore print 480 / 10 = 48.00 for this sale, not 50.00.
        addTransaction(session_, {990101, june, cardOf(1), 1, 2, 10, 500, 20, 480});
        addTransaction(session_, {990102, june, cardOf(2), 2, 3, 4, 220, 0, 220});
        // Client 3's sale carries three more values and stands at issuer 2's point, so reports on
        // issuer 1's points must leave its 100.00 out. Group 1's client group "Сетевые" shows
        // this: it holds client 2's 220.00 alone, though client 3 belongs to it too.
        addTransaction(session_, {990103, june, cardOf(3), 1, 1, 100, 100, 0, 100, 1, 2, 1});
        // Commits only if a transaction is open at this point, so the same line can follow any mix
        // of execute and addTransaction calls. The other fixtures and tests repeat it after their
        // own rows.
        if (session_.inTransaction()) session_.commit();
    }

    // The first card of the firm `client`.
    std::int64_t cardOf(int client) {
        // MIN makes the pick repeatable for a client with several cards, so a test that seeds a
        // sale and later asks for the card's number speaks of the same card. The client must have
        // a card in the seed, because MIN over no rows gives NULL.
        return session_
            .scalar("SELECT MIN(ID) FROM CARD WHERE ID_CLIENT = :C AND WHO = 1", {{"C", client}})
            .toInt64();
    }
    // Opens the window, marks the named rows on the first tab or the groups' tab and sets the
    // period to June 2023. It gives nullptr when no window opens, so callers assert the result
    // before they use it. A missing row is reported with EXPECT, since ASSERT cannot be used in a
    // function that returns a value.
    framework::ReportWindow* openMarked(bool groups, std::initializer_list<const char*> rows) {
        auto* w = openOutlet();
        if (!w) return nullptr;
        // The groups' tab has to be current before its grid is used. The point-of-sale grid is the
        // window's own grid(), while the groups stand in DBGrid2, and each has its own caption
        // column for rowOf.
        if (groups) tabs(w)->setCurrentIndex(1);
        QTableView* view = groups ? grid(w, "DBGrid2") : w->grid();
        for (const char* caption : rows) {
            const int row = rowOf(view, groups ? kGroupColumn : kPosColumn, caption);
            EXPECT_GE(row, 0) << caption;
            // Marking works as a switch: the tests that open several windows call mark on the same
            // row once more to take the mark off. A caption listed twice, or a row still marked
            // from an earlier window, would therefore end up unmarked.
            mark(view, {row});
        }
        // The period runs from midnight on the 1st to the last millisecond of the 30th, so a sale
        // late on the last day still counts. A test about another month sets both dates again
        // after this call.
        w->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2023, 6, 1));
        w->ScrollDateTime()->setEndDate(core::DateTime::fromDateTime(2023, 6, 30, 23, 59, 59, 999));
        return w;
    }
    // The transactions, each at its terminal, committed.
    template <std::size_t N>
    void addAtTerminals(FixtureTrn (&sales)[N], const int (&terminals)[N]) {
        // Both arrays share the size N, so a list of terminals shorter or longer than the sales
        // does not compile. The terminal is written into the caller's array before addTransaction
        // stores the row; set afterwards it would not reach the database.
        for (std::size_t i = 0; i < N; ++i) {
            sales[i].terminal = terminals[i];
            addTransaction(session_, sales[i]);
        }
        if (session_.inTransaction()) session_.commit();
    }
};

using Lines = std::vector<std::string>;

// Each issuer once per point of sale (or once per terminal), by the page's boxes: terminals out
// of work counted or not, locked on every counted terminal or on any.
TEST_F(OutletListReports, ListsTheLockedIssuersByTheTerminalsCounted) {
    // Traced from the locks: with terminal 100 alone in work АЗС №1 has both issuers, 2 + 1 = 3.
    // With 120 counted as well, only Сосед is locked on both terminals, so 1 + 1 = 2. By terminal
    // Сосед counts at 100 and again at 120, so АЗС №1 has 2 + 1 = 3 and the total is 4.
    const struct {
        const char* what;
        bool outOfWork, anyTerminal, byTerminal;
        const char* sheet;
        Lines expected;
    } cases[] = {
        {"in work, on every terminal",
         false,
         false,
         false,
         "LockedEmitents",
         {"[0001,1,1]  АЗС №1|Трасса М1, км 10|", "||Дальний", "||Сосед", "Эмитентов||2",
          "[0001,1,2]  АЗС №2|Трасса М2, км 20|", "||Дальний", "Эмитентов||1", "Всего||3"}},
        {"every terminal, on every terminal",
         true,
         false,
         false,
         "LockedEmitents",
         {"[0001,1,1]  АЗС №1|Трасса М1, км 10|", "||Сосед", "Эмитентов||1",
          "[0001,1,2]  АЗС №2|Трасса М2, км 20|", "||Дальний", "Эмитентов||1", "Всего||2"}},
        {"every terminal, on any, by terminal",
         true,
         true,
         true,
         "LockedEmitentsOnTerm",
         {"[0001,1,1]  АЗС №1|Трасса М1, км 10|", "Терминал|100|в работе", "||Дальний", "||Сосед",
          "Эмитентов на терминале||2", "Терминал|120|не работает", "||Сосед",
          "Эмитентов на терминале||1", "Эмитентов||3", "[0001,1,2]  АЗС №2|Трасса М2, км 20|",
          "Терминал|101|в работе", "||Дальний", "Эмитентов на терминале||1", "Эмитентов||1",
          "Всего||4"}},
    };
    // One window serves all the cases. АЗС №2 is marked beside АЗС №1 because its single terminal
    // holds the doubled lock, which a count without duplicates must show as 1.
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1", "[0001,1,2]  АЗС №2"});
    ASSERT_TRUE(w);
    for (const auto& c : cases) {
        // All three boxes are set in every case, including those to be off, so that a case does
        // not inherit a box from the one before it. The boxes also decide which sheet the workbook
        // holds, hence the sheet name in each case.
        tick(w, "chkTerminalState", c.outOfWork);
        tick(w, "chkOneTerminal", c.anyTerminal);
        tick(w, "chkTermDetalized", c.byTerminal);
        const std::string book = runFromReportPage(w, "Заблокированные эмитенты");
        ASSERT_FALSE(book.empty()) << c.what;
        EXPECT_EQ(cell(book, c.sheet, "A1"), "Заблокированные эмитенты (АЗС)") << c.what;
        // Each expected line joins the cells of columns B, C and D with "|", so "||Дальний" is a
        // row with B and C empty. The range goes well past the longest expected block; a stray row
        // below the total would show up as an extra line.
        EXPECT_EQ(lines(book, c.sheet, "BCD", 8, 30), c.expected) << c.what;
        EXPECT_EQ(cell(book, c.sheet, "B7"), "АЗС") << c.what;
    }
}

// A group has no address: its column goes, the head names groups, each issuer once per group.
TEST_F(OutletListReports, ListsALockedIssuerOncePerGroupWithoutTheAddressColumn) {
    // Дальний is locked at terminals of both АЗС №1 and АЗС №2, Сосед at АЗС №1 alone. Listed by
    // point of sale they would make 3; joined over the group each stands once, so both totals are
    // 2.
    auto* w = openMarked(true, {"[1]  Свои АЗС"});
    ASSERT_TRUE(w);
    const std::string book = runFromReportPage(w, "Заблокированные эмитенты");
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(cell(book, "LockedEmitents", "B7"), "Группа АЗС");
    EXPECT_EQ(cell(book, "LockedEmitents", "C7"), "Заблокированный эмитент");
    // With the address column gone the issuer moves from D to C, so the lines are read from two
    // columns instead of three. Reading "BCD" here would add an empty cell to each line.
    EXPECT_EQ(lines(book, "LockedEmitents", "BC", 8, 30),
              (Lines{"[1]  Свои АЗС|", "|Дальний", "|Сосед", "Эмитентов|2", "Всего|2"}));
}

// The prices that took effect in the period at each terminal, with the incoming one on demand.
TEST_F(OutletListReports, ListsEachTerminalsPricesOfThePeriod) {
    // АЗС №2 is marked but has no price rows, so the expected lines hold no block for it. The
    // prices are stored by point of sale, without a terminal, yet the report repeats them under
    // each of the point's terminals.
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1", "[0001,1,2]  АЗС №2"});
    ASSERT_TRUE(w);
    for (bool incoming : {false, true}) {
        tick(w, "chbIncTarif", incoming);
        const std::string book = runFromReportPage(w, "История тарифов терминалов");
        ASSERT_FALSE(book.empty());
        // The expected lines are built in the order of the sheet: the point of sale, then for each
        // terminal its number, then each service with its dated prices. Terminal 120 gets the same
        // block as 100 although it is out of work.
        Lines expected{"[0001,1,1]  АЗС №1||||"};
        for (const char* terminal : {"100", "120"}) {
            expected.push_back(std::string("|") + terminal + "|||");
            expected.push_back("||АИ-92||");
            // The incoming price is the one in force when the period starts: 50.00 from 1 May.
            // АИ-95 has no price before 10 June, so it gets no such line even with the box ticked.
            if (incoming) expected.push_back("|||01.05.2023|50.00");
            expected.push_back("|||05.06.2023|52.50");
            expected.push_back("|||20.06.2023|53.10");
            expected.push_back("||АИ-95||");
            expected.push_back("|||10.06.2023|55.00");
        }
        EXPECT_EQ(lines(book, "TariffTerminalHistory", "BCDEF", 8, 40), expected) << incoming;
        EXPECT_EQ(cell(book, "TariffTerminalHistory", "B7"), "АЗС");
    }
}

// The tariffs in force on the chosen day at each terminal, with the day each took effect on
// demand (column G, otherwise deleted, the address moving into it); a point of sale without
// prices leaves no block.
TEST_F(OutletListReports, ListsTheTariffsOfEachTerminalOnTheDay) {
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1", "[0001,1,2]  АЗС №2"});
    ASSERT_TRUE(w);
    auto* day = w->findChild<widgets::TDateTimeSelector*>("dtsTariffOfTerminal");
    ASSERT_TRUE(day);
    // On 15 June АИ-92 stands at 52.50 (from the 5th), since 53.10 begins on the 20th, and АИ-95
    // at 55.00 (from the 10th). The time 9:30 is part of the chosen moment, while the sheet's A2
    // shows the date alone.
    day->setDateTime(core::DateTime::fromDateTime(2023, 6, 15, 9, 30, 0));
    for (bool shown : {true, false}) {
        tick(w, "chkDateBeginPrice", shown);
        const std::string book = runFromReportPage(w, "Тарифы терминала");
        ASSERT_FALSE(book.empty());
        EXPECT_EQ(cell(book, "TariffOfTerminal", "A2"), "15.06.2023");
        // Lines for the full layout with seven columns, B to H: the date stands in G and the
        // address in H, on a row of its own below the caption. The layout without the date is
        // derived from these lines further down.
        Lines expected{"[0001,1,1]  АЗС №1||||||", "||||||Трасса М1, км 10"};
        for (const char* terminal : {"100", "120"}) {
            expected.push_back(std::string("|") + terminal + "|||||");
            expected.push_back("||АИ-92||52.50|05.06.2023|");
            expected.push_back("||АИ-95||55.00|10.06.2023|");
        }
        // Cuts the sixth cell out of each line and adds a closing "|" to keep seven cells. So
        // "||АИ-92||52.50|05.06.2023|" becomes "||АИ-92||52.50||", and "||||||Трасса М1, км 10"
        // becomes "|||||Трасса М1, км 10|", the address now in G.
        if (!shown) {
            for (std::string& line : expected) {
                // Column G is gone: H's cells stand in G.
                const std::size_t last = line.rfind('|');
                // The search starts one character before the last bar, or it would find that same
                // bar again. Every expected line has six bars, so both searches succeed and last
                // is above 0.
                const std::size_t before = line.rfind('|', last - 1);
                line = line.substr(0, before) + line.substr(last) + "|";
            }
        }
        EXPECT_EQ(lines(book, "TariffOfTerminal", "BCDEFGH", 8, 16), expected) << shown;
        // The head of column G proves which layout was built, since the lines alone would not tell
        // a hidden date column from a deleted one.
        EXPECT_EQ(cell(book, "TariffOfTerminal", "G7"), shown ? "Действует с" : "Адрес");
    }
}

// A line per point of sale and service numbered over the whole report, the address beside it.
TEST_F(OutletListReports, NumbersTheServiceLinesOverTheReport) {
    // The report shows the sum before the discount: client 1's sale counts 500.00, not the 480.00
    // paid, so the total is 500.00 + 220.00 = 720.00. Column A stays empty and the running number
    // stands in B.
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1", "[0001,1,2]  АЗС №2"});
    ASSERT_TRUE(w);
    const std::string book = runFromReportPage(w, "Оборот по услугам-2");
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(cell(book, "POSLineService", "D7"), "АЗС");
    EXPECT_EQ(
        lines(book, "POSLineService", "ABCDEFG", 8, 11),
        (Lines{"|1|Трасса М1, км 10|[0001,1,1]  АЗС №1|АИ-92|10.00|500.00",
               "|2|Трасса М2, км 20|[0001,1,2]  АЗС №2|АИ-95|4.00|220.00", "||||Итого||720.00"}));
}

// Per point of sale and client the services with their VAT, own clients and other issuers'
// clients by the page's boxes; the VAT of АИ-92 at АЗС №1 is cancelled in June 2023. With another
// issuer's client at АЗС №1: Фирма 3, АИ-95 20 л 1100.00, discount 55.50, 1044.50 (VAT 174.08).
TEST_F(OutletListReports, ShowsEachClientsTurnoverWithItsVat) {
    // A card of client 3, taken as cardOf does. The same card is used elsewhere for sales that
    // count among the own clients; here the sale itself decides on which side it falls.
    const std::int64_t card =
        session_.scalar("SELECT MIN(ID) FROM CARD WHERE ID_CLIENT = 3 AND WHO = 1").toInt64();
    // The closing 0 after the sums makes this an other issuer's client's sale; the fixture's sales
    // at АЗС №1 and АЗС №2 leave that value at its default and count as own. Without the 0 Фирма 3
    // would disappear from the second case, which leaves the own clients out.
    addTransaction(session_, {990104, core::DateTime::fromDateTime(2023, 6, 20, 12, 0, 0), card, 1,
                              3, 20, 1100, 55.5, 1044.5, 0});
    if (session_.inTransaction()) session_.commit();
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1", "[0001,1,2]  АЗС №2"});
    ASSERT_TRUE(w);
    // The VAT is the part contained in the sum after the discount, at 20 %: 1044.50 * 20 / 120 =
    // 174.08 and 220.00 * 20 / 120 = 36.67, together 210.75. With own clients off АЗС №2 has
    // nothing left to show and its whole block goes, so the total equals АЗС №1's.
    const struct {
        bool own, other;
        Lines expected;
    } cases[] = {
        {true,
         true,
         {"[0001,1,1]  АЗС №1|||||||", "|Фирма 1||||||", "||АИ-92|10.00|500.00|20.00|480.00|0.00",
          "|Итого по клиенту|||500.00|20.00|480.00|0.00", "|Фирма 3||||||",
          "||АИ-95|20.00|1 100.00|55.50|1 044.50|174.08",
          "|Итого по клиенту|||1 100.00|55.50|1 044.50|174.08",
          "Итого||||1 600.00|75.50|1 524.50|174.08", "[0001,1,2]  АЗС №2|||||||", "|Фирма 2||||||",
          "||АИ-95|4.00|220.00|0.00|220.00|36.67", "|Итого по клиенту|||220.00|0.00|220.00|36.67",
          "Итого||||220.00|0.00|220.00|36.67", "Всего||||1 820.00|75.50|1 744.50|210.75"}},
        {false,
         true,
         {"[0001,1,1]  АЗС №1|||||||", "|Фирма 3||||||",
          "||АИ-95|20.00|1 100.00|55.50|1 044.50|174.08",
          "|Итого по клиенту|||1 100.00|55.50|1 044.50|174.08",
          "Итого||||1 100.00|55.50|1 044.50|174.08", "Всего||||1 100.00|55.50|1 044.50|174.08"}},
    };
    for (const auto& c : cases) {
        tick(w, "chkAllowIntClients2", c.own);
        tick(w, "chkAllowExtClients2", c.other);
        const std::string book = runFromReportPage(w, "Оборот по клиентам с отображением НДС");
        ASSERT_FALSE(book.empty());
        EXPECT_EQ(lines(book, "Clnt4", "BCDEFGHI", 8, 40), c.expected) << c.own;
        EXPECT_EQ(cell(book, "Clnt4", "B7"), "АЗС");
    }
    // On groups the head names groups.
    tabs(w)->setCurrentIndex(1);
    // The page's boxes still stand as the last case left them, own clients off and others on. The
    // group run therefore sees Фирма 3's sale alone, and its total repeats the second case's 1
    // 100.00 / 55.50 / 1 044.50 / 174.08.
    mark(grid(w, "DBGrid2"), {rowOf(grid(w, "DBGrid2"), kGroupColumn, "[1]  Свои АЗС")});
    const std::string book = runFromReportPage(w, "Оборот по клиентам с отображением НДС");
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(cell(book, "Clnt4", "B7"), "Группа АЗС");
    // Only the first and the last line are compared: the caption shows that the block is headed by
    // the group, and the total shows that the boxes worked on groups as well. The emptiness check
    // guards front() and back().
    const Lines group = lines(book, "Clnt4", "BCDEFGHI", 8, 40);
    ASSERT_FALSE(group.empty());
    EXPECT_EQ(group.front(), "[1]  Свои АЗС|||||||");
    EXPECT_EQ(group.back(), "Всего||||1 100.00|55.50|1 044.50|174.08") << "other clients alone";
}

// By the issuer where served: at АЗС №1 another issuer's client (Фирма 3) bought АИ-95 20 л
// 1100.00 (discount 55.50) without a terminal and АИ-92 3 л 150.00 at terminal 100; the latter
// joins the own clients' АИ-92 line of АЗС №1 (its terminal 0), the former has a line of its own.
TEST_F(OutletListReports, MergesOtherIssuersClientsIntoTheOwnLines) {
    // The same card of client 3 is used for both extra sales, so the two differ in service, amount
    // and terminal but not in client. That isolates what decides the merging.
    const std::int64_t card =
        session_.scalar("SELECT MIN(ID) FROM CARD WHERE ID_CLIENT = 3 AND WHO = 1").toInt64();
    const core::DateTime day = core::DateTime::fromDateTime(2023, 6, 20, 12, 0, 0);
    addTransaction(session_, {990104, day, card, 1, 3, 20, 1100, 55.5, 1044.5, 0});
    // A named transaction, because the terminal is set on it after the braces and before it is
    // stored. Its sum of 150 with no discount makes it easy to follow through both runs.
    FixtureTrn other{990105, day, card, 1, 2, 3, 150, 0, 150, 0};
    other.terminal = 100;
    addTransaction(session_, other);
    if (session_.inTransaction()) session_.commit();
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1", "[0001,1,2]  АЗС №2"});
    ASSERT_TRUE(w);
    tick(w, "chbShowSRVTotals", true);
    const std::string book = runFromReportPage(w, "Оборот по услугам в разрезе эмитентов ТО");
    ASSERT_FALSE(book.empty());
    // The merged line is 10 + 3 = 13 л, 500 + 150 = 650.00, less 20.00 = 630.00. By service АИ-95
    // adds the other client's 20 л to АЗС №2's 4 л: 24 л, 1 320.00, 55.50, 1 264.50. No terminal
    // 100 block may appear, since its one sale went into the line of terminal 0.
    EXPECT_EQ(
        lines(book, "ServiceEmitentPOS", "BCDEFGHI", 7, 40),
        (Lines{"Эмитент|1||||||", "[0001,1,1]  АЗС №1|||||||", "|Терминал|0|||||",
               "|||АИ-92|13.00|650.00|20.00|630.00", "|||АИ-95|20.00|1 100.00|55.50|1 044.50",
               "|Итого по терминалу||||1 750.00|75.50|1 674.50",
               "Итого по ТО|||||1 750.00|75.50|1 674.50", "[0001,1,2]  АЗС №2|||||||",
               "|Терминал|0|||||", "|||АИ-95|4.00|220.00|0.00|220.00",
               "|Итого по терминалу||||220.00|0.00|220.00", "Итого по ТО|||||220.00|0.00|220.00",
               "Итого по эмитенту|||||1 970.00|75.50|1 894.50", "Всего|||||1 970.00|75.50|1 894.50",
               "Итого по услугам:|||||||", "|||АИ-92|13.00|650.00|20.00|630.00",
               "|||АИ-95|24.00|1 320.00|55.50|1 264.50"}));
    // Other issuers' clients alone, without the totals by service: nothing is merged.
    tick(w, "chkAllowIntClients3", false);
    // The service totals go off together with the own clients. With no own АИ-92 line left to
    // join, the 150.00 must stay under its real terminal 100.
    tick(w, "chbShowSRVTotals", false);
    const std::string alone = runFromReportPage(w, "Оборот по услугам в разрезе эмитентов ТО");
    ASSERT_FALSE(alone.empty());
    // АЗС №1 now has two terminal blocks, 1 100.00 under 0 and 150.00 under 100, together 1 250.00
    // less 55.50 = 1 194.50. АЗС №2 sold to an own client only and drops out, so the point, issuer
    // and grand totals are equal.
    EXPECT_EQ(
        lines(alone, "ServiceEmitentPOS", "BCDEFGHI", 7, 40),
        (Lines{"Эмитент|1||||||", "[0001,1,1]  АЗС №1|||||||", "|Терминал|0|||||",
               "|||АИ-95|20.00|1 100.00|55.50|1 044.50",
               "|Итого по терминалу||||1 100.00|55.50|1 044.50", "|Терминал|100|||||",
               "|||АИ-92|3.00|150.00|0.00|150.00", "|Итого по терминалу||||150.00|0.00|150.00",
               "Итого по ТО|||||1 250.00|55.50|1 194.50",
               "Итого по эмитенту|||||1 250.00|55.50|1 194.50",
               "Всего|||||1 250.00|55.50|1 194.50"}));
}

// Per point-of-sale group and client group the turnover of each service, with the totals.
TEST_F(OutletListReports, SumsTheClientGroupsTurnoverAtTheGroupsPoints) {
    // Client 2 belongs to both client groups, so its 220.00 is counted in each: 720.00 + 220.00 =
    // 940.00, although the sales themselves come to 720.00. The total is a sum over client groups
    // and must not be turned into a sum over sales.
    auto* w = openMarked(true, {"[1]  Свои АЗС"});
    ASSERT_TRUE(w);
    const std::string book = runFromReportPage(w, "Оборот групп клиентов по группам ТО");
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(cell(book, "PosGrpClnGrp", "A1"), "Оборот групп клиентов по группам ТО (Группа АЗС)");
    // Column E is left out of the comparison. The block is headed by the bare group name here, not
    // by the "[1]  Свои АЗС" caption that other reports print.
    EXPECT_EQ(
        lines(book, "PosGrpClnGrp", "BCDFGHI", 8, 40),
        (Lines{"Свои АЗС||||||", "|Крупные|||||", "||АИ-92|10.00|500.00|20.00|480.00",
               "||АИ-95|4.00|220.00|0.00|220.00", "|Итого по группе клиентов|||720.00|20.00|700.00",
               "|Сетевые|||||", "||АИ-95|4.00|220.00|0.00|220.00",
               "|Итого по группе клиентов|||220.00|0.00|220.00",
               "|Итого по группе ТО|||940.00|20.00|920.00", "|Всего|||940.00|20.00|920.00"}));
}

}  // namespace

namespace {

using namespace outlettest;

// Daily sales on the fixture above and, in June 2023 at АЗС №1: terminal 100 on the 3rd АИ-92
// 10 л, on the 5th Деньги 1000; terminal 120 on the 3rd АИ-92 2 л. (The 15th's sales carry no
// terminal.) Days count from the period's first day.
class OutletDailySales : public OutletListReports {
protected:
    // The base rows come first; its two sales of the 15th, which have no terminal, supply the
    // column 0 that the split by terminal expects for each point of sale.
    void SetUp() override {
        OutletListReports::SetUp();
        const std::int64_t card =
            session_.scalar("SELECT MIN(ID) FROM CARD WHERE ID_CLIENT = 1 AND WHO = 1").toInt64();
        auto june = [](int day) { return core::DateTime::fromDateTime(2023, 6, day, 10, 0, 0); };
        // The report adds quantities across services, not sums: 10 and 2 л of АИ-92 and 1000 of
        // Деньги, whose quantity equals its amount. Two sales share the 3rd so that one line has
        // to gather both terminals.
        FixtureTrn sales[] = {{990201, june(3), card, 1, 2, 10, 500, 0, 500},
                              {990202, june(3), card, 1, 2, 2, 100, 0, 100},
                              {990203, june(5), card, 1, 1, 1000, 1000, 0, 1000}};
        // The terminals are filled in before the loop stores the sales. With 100 and 120 both used
        // on the 3rd, the split gives 10.00 and 2.00 where the run without it gives 12.00.
        sales[0].terminal = 100;
        sales[1].terminal = 120;
        sales[2].terminal = 100;
        for (const FixtureTrn& t : sales) addTransaction(session_, t);
        if (session_.inTransaction()) session_.commit();
    }
    // Sets the split and builds the report in one call, so a case cannot run with the box of the
    // case before. It gives the workbook's path; callers check that it is not empty.
    std::string run(framework::ReportWindow* w, bool byTerminal) {
        tick(w, "chkDivideTerm", byTerminal);
        return runFromReportPage(w, "Дневные обороты с учетом смен на терминале");
    }
};

// A column per point of sale, or per point of sale and terminal under the point of sale's
// number written once over them; a line per day and service, the day on its first line only,
// 0 where a point of sale sold nothing that day.
TEST_F(OutletDailySales, MakesAColumnPerPointOfSaleOrTerminal) {
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1", "[0001,1,2]  АЗС №2"});
    ASSERT_TRUE(w);
    // Without the split АЗС №1 totals 12 + 1 000 + 10 = 1 022.00. With it the same figure falls
    // apart into 10.00 without a terminal, 1 000 + 10 = 1 010.00 at 100 and 2.00 at 120. Row 7 is
    // read too, because the column heads are part of what is tested.
    const struct {
        bool byTerminal;
        const char* columns;
        Lines expected;
    } cases[] = {
        {false,
         "CDFG",
         {"День|Услуга|1|2", "3|АИ-92|12.00|0.00", "5|Деньги|1 000.00|0.00", "15|АИ-92|10.00|0.00",
          "|АИ-95|0.00|4.00", "|Итого|1 022.00|4.00"}},
        {true,
         "CDFGHI",
         {"День|Услуга|1|||2", "||0|100|120|0", "3|АИ-92|0.00|10.00|2.00|0.00",
          "5|Деньги|0.00|1 000.00|0.00|0.00", "15|АИ-92|10.00|0.00|0.00|0.00",
          "|АИ-95|0.00|0.00|0.00|4.00", "|Итого|10.00|1 010.00|2.00|4.00"}},
    };
    // The narrow layout is built first and the wide one after it from the same window, so the
    // second run has to lay out its columns anew instead of keeping those of the first.
    for (const auto& c : cases) {
        const std::string book = run(w, c.byTerminal);
        ASSERT_FALSE(book.empty());
        EXPECT_EQ(lines(book, "QuantitySalesAtPos", c.columns, 7, 16), c.expected) << c.byTerminal;
    }
}

// Two groups sharing a point of sale: it has one column, filled from the first group only.
TEST_F(OutletDailySales, GivesAPointOfSaleOfTwoGroupsOneColumn) {
    // АЗС №1 is in both groups. A column for each membership would put a third number into H, and
    // filling its column from both groups would give 2 044.00.
    auto* w = openMarked(true, {"[1]  Свои АЗС", "[3]  Партнёрская"});
    ASSERT_TRUE(w);
    const std::string book = run(w, false);
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(lines(book, "QuantitySalesAtPos", "FGH", 7, 7), (Lines{"1|2|"}));
    // F14 is the total under АЗС №1's column, and 1 022.00 is the figure the run by points of sale
    // gives for it, counted once.
    EXPECT_EQ(cell(book, "QuantitySalesAtPos", "F14"), "1 022.00");
}

// Past 250 columns the run is refused with a message, before anything is built.
TEST_F(OutletDailySales, RefusesARunOfMoreColumnsThanTheSheetHolds) {
    // Any card will do, since the test counts columns and not clients; MIN keeps the choice
    // repeatable.
    const std::int64_t card = session_.scalar("SELECT MIN(ID) FROM CARD").toInt64();
    // Terminals 1000 to 1250 are 251 different numbers, one more than the limit even without the
    // fixture's own. Every sale is at АЗС №1, so the same rows need a single column when terminals
    // are not split.
    for (int t = 0; t < 251; ++t) {
        FixtureTrn sale{
            990300 + t, core::DateTime::fromDateTime(2023, 6, 7, 10, 0, 0), card, 1, 2, 1, 50, 0,
            50};
        sale.terminal = 1000 + t;
        addTransaction(session_, sale);
    }
    if (session_.inTransaction()) session_.commit();
    // The report module is driven directly here, without the window, so that its exception reaches
    // the test. This table stands in for the marked rows the window would hand over: RCHECK '+'
    // marks the row, and the aliases give the report its column names.
    data::MemTable list;
    db::Query q(&session_);
    q.setSql(
        "SELECT '+' AS RCHECK, ID_EMITENT, ID_FILIAL, ID_POS, NAME, ADDRESS AS ADRES, "
        "NAME AS CAPTION FROM POS WHERE ID_EMITENT = 1 AND ID_POS = 1");
    q.openInto(list);
    for (bool byTerminal : {false, true}) {
        // A new module is created in each pass, so the refused run does not start from the state
        // of the accepted one. The title, period and split have to be set before PrepareReport,
        // which does the work.
        auto* dm = framework::TQMVBaseDM::Create<outletbook::TdmQuantitySalesAtPos>(
            nullptr, &session_, schematest::kSchema, &list, std::string(TESS_BIN_DIR));
        framework::ReportRef report(dm->reportInterface());
        dm->DivideTerm = byTerminal;
        report->SetShowProgress(false);
        report->SetTitle("Дневные обороты");
        report->SetPeriod(core::DateTime::fromDate(2023, 6, 1),
                          core::DateTime::fromDateTime(2023, 6, 30, 23, 59, 59, 999));
        // The control case: the same 251 sales go through when they share one column. It shows
        // that the refusal depends on the number of columns and not on the amount of data.
        if (!byTerminal) {
            EXPECT_NO_THROW(report->PrepareReport()) << "one column";
            continue;
        }
        // A try block instead of EXPECT_THROW, because the text of the error is checked as well.
        // ADD_FAILURE is reached only if nothing was thrown. EndsWith leaves room for words put in
        // front of the message.
        try {
            report->PrepareReport();
            ADD_FAILURE() << "251 columns were not refused";
        } catch (const core::Error& e) {
            EXPECT_THAT(e.userMessage(),
                        testing::EndsWith("В отчете больше 250 столбцов точек обслуживания: "
                                          "выберите меньше ТО или не разбивайте по терминалам"));
        }
    }
}

}  // namespace

namespace {

using namespace outlettest;

// The turnover by card on the fixture above, АЗС №2 renamed "АЗС O'Key" (an apostrophe), and at
// АЗС №1 on 16.06.2023 client 1's card Деньги 1000 and client 3's card АИ-92 5 л 250.00.
class OutletCardTurnover : public OutletListReports {
protected:
    // The renamed point of sale carries an apostrophe, doubled in the SQL literal, so one quote is
    // stored. If the report placed the name unescaped into a statement or a filter, the build
    // would break on it.
    void SetUp() override {
        OutletListReports::SetUp();
        session_.execute("UPDATE POS SET NAME = 'АЗС O''Key' WHERE ID_EMITENT = 1 AND ID_POS = 2");
        const core::DateTime day = core::DateTime::fromDateTime(2023, 6, 16, 12, 0, 0);
        // Gives client 1's card a second service, so a card has two lines under one point of sale.
        // The next sale puts client 3's card on АИ-92 too, so that service's total has to add up
        // two cards.
        addTransaction(session_, {990401, day, cardOf(1), 1, 1, 1000, 1000, 0, 1000});
        addTransaction(session_, {990402, day, cardOf(3), 1, 2, 5, 250, 0, 250});
        if (session_.inTransaction()) session_.commit();
    }
    // The sheet shows the card's number, GRAFNUM, not its ID. The tests therefore read the number
    // from the database for the very card that cardOf used for the sales.
    std::string numberOf(int client) {
        return std::to_string(
            session_.scalar("SELECT GRAFNUM FROM CARD WHERE ID = :K", {{"K", cardOf(client)}})
                .toInt64());
    }
};

// The rows are picked by the window's caption "[0001,1,1]  АЗС №1", while the sheet heads its
// blocks "[1, 1, 1] АЗС №1". The two spellings differ in padding and spaces and must not be
// swapped.
TEST_F(OutletCardTurnover, PutsEachPointOfSalesTotalsUnderItsFooter) {
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1", "[0001,1,2]  АЗС O'Key"});
    ASSERT_TRUE(w);
    // This box adds the closing "Итого по услугам:" block over all points of sale. The totals by
    // service under each point's footer come without it, as the group test with the box off shows.
    tick(w, "chkShowTotalSum", true);
    const std::string book = runFromReportPage(w, "Оборот по картам");
    ASSERT_FALSE(book.empty());
    const std::string one = numberOf(1), two = numberOf(2), three = numberOf(3);
    // АЗС №1 gives 1 000 + 480 + 250 = 1 730.00, and its АИ-92 total joins two cards: 10 + 5 = 15
    // л, 480 + 250 = 730.00. With АЗС №2's 220.00 the whole is 1 950.00. The sums are those after
    // the discount.
    EXPECT_EQ(
        lines(book, "TurnOverCard", "BCDEF", 8, 40),
        (Lines{"[1, 1, 1] АЗС №1||||", one + "|Деньги|1 000.00|1 000.00|",
               one + "|АИ-92|10.00|480.00|", three + "|АИ-92|5.00|250.00|",
               "Итого по ТО|||1 730.00|", "Итого по услугам по ТО:||||",
               "|Деньги|1 000.00|1 000.00|", "|АИ-92|15.00|730.00|", "[1, 1, 2] АЗС O'Key||||",
               two + "|АИ-95|4.00|220.00|", "Итого по ТО|||220.00|", "Итого по услугам по ТО:||||",
               "|АИ-95|4.00|220.00|", "Всего|||1 950.00|", "Итого по услугам:||||",
               "|Деньги|1 000.00|1 000.00|", "|АИ-92|15.00|730.00|", "|АИ-95|4.00|220.00|"}));
}

// On a group without its points of sale's detail, by service then card, without the totals of
// all: the group's lines, its footer's totals by service, the grand total alone.
TEST_F(OutletCardTurnover, ListsAGroupByServiceWithoutThePointsOfSale) {
    // Without the detail by point of sale both points flow into one block, so АЗС №2's АИ-95
    // stands beside АЗС №1's lines and the group's footer equals the grand total, 1 950.00.
    auto* w = openMarked(true, {"[1]  Свои АЗС"});
    ASSERT_TRUE(w);
    tick(w, "chkShowTotalSum", false);
    tick(w, "chkDetailByPOS", false);
    // The second sorting choice orders by service first: Деньги, then АИ-92 for the cards of
    // clients 1 and 3, then АИ-95. The button is looked up and asserted before the click.
    QRadioButton* byService = w->findChild<QRadioButton*>("rgSortingBlockItem1");
    ASSERT_TRUE(byService);
    byService->click();
    const std::string book = runFromReportPage(w, "Оборот по картам");
    ASSERT_FALSE(book.empty());
    const std::string one = numberOf(1), two = numberOf(2), three = numberOf(3);
    EXPECT_EQ(lines(book, "TurnOverCard", "BCDEF", 8, 40),
              (Lines{"[1]  Свои АЗС||||", one + "|Деньги|1 000.00|1 000.00|",
                     one + "|АИ-92|10.00|480.00|", three + "|АИ-92|5.00|250.00|",
                     two + "|АИ-95|4.00|220.00|", "Итого по группе ТО|||1 950.00|",
                     "Итого по услугам по группе ТО:||||", "|Деньги|1 000.00|1 000.00|",
                     "|АИ-92|15.00|730.00|", "|АИ-95|4.00|220.00|", "Всего|||1 950.00|"}));
}

// The act of reconciliation on the fixture above and, at АЗС №1 in June 2023, a return of 1 л
// АИ-92 at 48.00 (-48.00) and a sale of 2 л АИ-92 for 96.01 (48.005 a litre). So АЗС №1: АИ-92
// at 48.00 the sale and the return merged, 9 л 432.00; at 48.005 2 л 96.01; АЗС №2 АИ-95 4 л
// 220.00. By service and kopeck price: АИ-92 at 48.00 11 л 528.01 (48.005 rounds to even),
// АИ-95 4 л 220.00; all 748.01. Transactions: АЗС №1 2 sales and a return, АЗС №2 a sale.
TEST_F(OutletListReports, ReconcilesTheServicesWithTheirCountsAndSignatories) {
    const std::int64_t card =
        session_.scalar("SELECT MIN(ID) FROM CARD WHERE ID_CLIENT = 1 AND WHO = 1").toInt64();
    const core::DateTime day = core::DateTime::fromDateTime(2023, 6, 18, 12, 0, 0);
    // A return is operation 2 with negative quantity and sums. It lowers the litres and the money
    // of the 48.00 line, 10 - 1 = 9 and 480 - 48 = 432.00, but is counted on the line of returns,
    // not among the servicings.
    FixtureTrn back{990501, day, card, 1, 2, -1, -48, 0, -48};
    back.operation = 2;
    addTransaction(session_, back);
    // 96.01 for 2 л makes a price with half a kopeck, 48.005. The point's block keeps it apart
    // from 48.00, while the summary goes by the price rounded to kopecks, where both fall on
    // 48.00.
    addTransaction(session_, {990502, day, card, 1, 2, 2, 96.01, 0, 96.01});
    if (session_.inTransaction()) session_.commit();
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1", "[0001,1,2]  АЗС №2"});
    ASSERT_TRUE(w);
    // The two fields feed different places: the firm's name goes to cell A4, the director to the
    // signature row beside the own director. Both pointers are asserted together before either is
    // used.
    auto* firm = w->findChild<QLineEdit*>("edFirmReviseName");
    auto* director = w->findChild<QLineEdit*>("edDirector");
    ASSERT_TRUE(firm && director);
    firm->setText("ООО \"Партнёр\"");
    director->setText("Иванов И.И.");
    tick(w, "chkShowTRNCount", true);
    tick(w, "chbNeedAmountTotals", true);
    const std::string book = runFromReportPage(w, "Акт сверки");
    ASSERT_FALSE(book.empty());
    // The counts add up like the sums: 2 and 1 servicings make 3, 1 and 0 returns make 1. The own
    // firm and the names Петров and Сидорова are not typed on the page; only Иванов comes from
    // there, on the same row as the own director.
    EXPECT_EQ(lines(book, "ActRevise", "BCDF", 8, 60), (Lines{"Услуга|Кол-во|Ед.|Сумма",
                                                              "АЗС №1|||",
                                                              "АИ-92|9.00|л|432.00",
                                                              "АИ-92|2.00|л|96.01",
                                                              "Итого по ТО|11.00||528.01",
                                                              "Транзакций обслуживания|2||",
                                                              "Транзакций возврата|1||",
                                                              "АЗС №2|||",
                                                              "АИ-95|4.00|л|220.00",
                                                              "Итого по ТО|4.00||220.00",
                                                              "Транзакций обслуживания|1||",
                                                              "Транзакций возврата|0||",
                                                              "Итого по услугам|||",
                                                              "Услуга|Кол-во|Ед.|Сумма",
                                                              "[2] АИ-92|11.00|л|528.01",
                                                              "[3] АИ-95|4.00|л|220.00",
                                                              "Всего|15.00||748.01",
                                                              "Транзакций обслуживания|3||",
                                                              "Транзакций возврата|1||",
                                                              "ООО \"Тессарон\"|||",
                                                              "Директор|Петров П.П.||Иванов И.И.",
                                                              "|Сидорова С.С.||"}));
    EXPECT_EQ(cell(book, "ActRevise", "A4"), "ООО \"Партнёр\"");

    // Totals alone, without counts or quantity totals: the title and the summary.
    tick(w, "chkShowTRNCount", false);
    // The same window is used again, so the boxes ticked for the first act have to be cleared one
    // by one. The names typed before stay in their fields, which is why Иванов appears in the
    // second act too.
    tick(w, "chbNeedAmountTotals", false);
    tick(w, "chbOnlyTotal", true);
    const std::string totals = runFromReportPage(w, "Акт сверки");
    ASSERT_FALSE(totals.empty());
    // Without quantity totals the cell in "Всего" is empty, not 0.00, while the service lines keep
    // their litres. The sums must equal the summary of the full act.
    EXPECT_EQ(lines(totals, "ActRevise", "BCDF", 8, 60),
              (Lines{"Итого по услугам|||", "Услуга|Кол-во|Ед.|Сумма", "[2] АИ-92|11.00|л|528.01",
                     "[3] АИ-95|4.00|л|220.00", "Всего|||748.01", "ООО \"Тессарон\"|||",
                     "Директор|Петров П.П.||Иванов И.И.", "|Сидорова С.С.||"}));
}

// A sale the server gives without its price (2 л АИ-92 for 96.01 at АЗС №1 in June 2023) is
// reconciled at the price 0 beside the fixture's 10 л at 48.00, rather than stopping the run.
TEST_F(OutletListReports, ReconcilesASaleStoredWithoutItsPriceAtZero) {
    const std::int64_t card =
        session_.scalar("SELECT MIN(ID) FROM CARD WHERE ID_CLIENT = 1 AND WHO = 1").toInt64();
    addTransaction(session_, {990502, core::DateTime::fromDateTime(2023, 6, 18, 12, 0, 0), card, 1,
                              2, 2, 96.01, 0, 96.01});
    // The price is removed after the sale is stored, so quantity and sums stay as they were and
    // the price alone is NULL.
    session_.execute("UPDATE TRN SET AFTER_PRICE = NULL WHERE ID = 990502");
    if (session_.inTransaction()) session_.commit();
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1"});
    ASSERT_TRUE(w);
    tick(w, "chbOnlyTotal", true);
    const std::string totals = runFromReportPage(w, "Акт сверки");
    ASSERT_FALSE(totals.empty()) << "the act stopped";
    // A missing price counts as the price 0 and makes a line of its own, which comes before 48.00.
    // Its money is kept: 96.01 + 480.00 = 576.01. No director was typed, so the last cell of the
    // signature row is empty.
    EXPECT_EQ(lines(totals, "ActRevise", "BCDF", 8, 60),
              (Lines{"Итого по услугам|||", "Услуга|Кол-во|Ед.|Сумма", "[2] АИ-92|2.00|л|96.01",
                     "[2] АИ-92|10.00|л|480.00", "Всего|||576.01", "ООО \"Тессарон\"|||",
                     "Директор|Петров П.П.||", "|Сидорова С.С.||"}));
}

// The turnover by terminal shift on the fixture above and, at АЗС №1 in June 2023, terminal
// 100's shifts SH-T1 (1st to 16th) and SH-T2 (from the 16th, open): on the 10th at terminal 100
// АИ-92 10 л 500.00, discount 20.00; on the 20th at terminal 100 АИ-92 5 л 250.00 and Деньги
// 1000, at terminal 120 (no shift) АИ-92 2 л 100.00. The 15th's sale has no terminal.
TEST_F(OutletListReports, SplitsTheTurnoverByTerminalAndShift) {
    // The two shifts of terminal 100 meet at midnight of the 16th, and the second has no closing
    // time, so it is still open. The 10th falls into SH-T1 and the 20th into SH-T2; terminal 120
    // gets no shift at all.
    session_.execute(
        "INSERT INTO SHIFT (ID, SHIFT_GUID, ID_EMITENT, NUM_TERMINAL, DATE_OPEN, DATE_CLOSE, "
        "STATE) VALUES (901, 'SH-T1', 1, 100, '2023-06-01 00:00:00.000', "
        "'2023-06-16 00:00:00.000', 1), (902, 'SH-T2', 1, 100, '2023-06-16 00:00:00.000', NULL, "
        "0)");
    const std::int64_t card =
        session_.scalar("SELECT MIN(ID) FROM CARD WHERE ID_CLIENT = 1 AND WHO = 1").toInt64();
    auto june = [](int day) { return core::DateTime::fromDateTime(2023, 6, day, 12, 0, 0); };
    // Four sales of one card, so the split by terminal, shift, service and price is tested with
    // one client. On the 20th two services share a shift and two terminals share a day.
    FixtureTrn sales[] = {{990601, june(10), card, 1, 2, 10, 500, 20, 480},
                          {990602, june(20), card, 1, 2, 5, 250, 0, 250},
                          {990603, june(20), card, 1, 1, 1000, 1000, 0, 1000},
                          {990604, june(20), card, 1, 2, 2, 100, 0, 100}};
    addAtTerminals(sales, {100, 100, 100, 120});
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1"});
    ASSERT_TRUE(w);
    const std::string book = runFromReportPage(w, "Оборот по услугам с учетом смен на терминале");
    ASSERT_FALSE(book.empty());
    // The sale of the 15th lies within SH-T1's hours but has no terminal, so it belongs to
    // terminal 0 and to no shift: a shift is matched by terminal as well as by time. The total is
    // 500 + 500 + 1 250 + 100 = 2 350.00, less 40.00.
    EXPECT_EQ(
        lines(book, "SERVTERM", "BCDEFGHI", 8, 40),
        (Lines{"[0001,1,1]  АЗС №1|||||||", "|0||||||", "||вне смены|||||",
               "|||АИ-92|10.00|500.00|20.00|480.00", "||Итого по смене|||500.00|20.00|480.00",
               "|100||||||", "||Смена SH-T1|||||", "|||АИ-92|10.00|500.00|20.00|480.00",
               "||Итого по смене|||500.00|20.00|480.00", "||Смена SH-T2|||||",
               "|||Деньги|1 000.00|1 000.00|0.00|1 000.00", "|||АИ-92|5.00|250.00|0.00|250.00",
               "||Итого по смене|||1 250.00|0.00|1 250.00", "|120||||||", "||вне смены|||||",
               "|||АИ-92|2.00|100.00|0.00|100.00", "||Итого по смене|||100.00|0.00|100.00",
               "Итого|||||2 350.00|40.00|2 310.00", "Всего|||||2 350.00|40.00|2 310.00"}));
    // By price as well: a line per service and price, the terminal's total beside the shift's.
    const std::string prices = runFromReportPage(w, "Оборот по ценам с учетом смен на терминале");
    ASSERT_FALSE(prices.empty());
    // The price shown is that after the discount, 480 / 10 = 48.00, beside a sum of 500.00 before
    // it. Terminal 100 adds its two shifts: 500 + 1 250 = 1 750.00, less 20.00 = 1 730.00. The
    // price cell of each total stays empty.
    EXPECT_EQ(lines(prices, "PriceTerm", "BCDEFGHIJ", 8, 40),
              (Lines{"[0001,1,1]  АЗС №1||||||||",
                     "|0|||||||",
                     "||вне смены||||||",
                     "|||АИ-92|10.00|500.00|48.00|20.00|480.00",
                     "||Итого по смене|||500.00||20.00|480.00",
                     "|Итого по терминалу||||500.00||20.00|480.00",
                     "|100|||||||",
                     "||Смена SH-T1||||||",
                     "|||АИ-92|10.00|500.00|48.00|20.00|480.00",
                     "||Итого по смене|||500.00||20.00|480.00",
                     "||Смена SH-T2||||||",
                     "|||Деньги|1 000.00|1 000.00|1.00|0.00|1 000.00",
                     "|||АИ-92|5.00|250.00|50.00|0.00|250.00",
                     "||Итого по смене|||1 250.00||0.00|1 250.00",
                     "|Итого по терминалу||||1 750.00||20.00|1 730.00",
                     "|120|||||||",
                     "||вне смены||||||",
                     "|||АИ-92|2.00|100.00|50.00|0.00|100.00",
                     "||Итого по смене|||100.00||0.00|100.00",
                     "|Итого по терминалу||||100.00||0.00|100.00",
                     "Итого|||||2 350.00||40.00|2 310.00",
                     "Всего|||||2 350.00||40.00|2 310.00"}));
    // By client too: a line per client and price under each shift's service.
    const std::string clients =
        runFromReportPage(w, "Оборот по клиентам с учетом смен на терминале");
    ASSERT_FALSE(clients.empty());
    // Column G is skipped in the comparison. Here the total stands under each service instead of
    // each shift, and it carries the quantity, since it adds litres of one service only.
    EXPECT_EQ(lines(clients, "POSClntSrvWorkline", "BCDEFHIJKL", 8, 60),
              (Lines{"[0001,1,1]  АЗС №1|||||||||",
                     "|0||||||||",
                     "||вне смены|||||||",
                     "|||АИ-92||||||",
                     "||||Фирма 1|48.00|10.00|500.00|20.00|480.00",
                     "|||Итого по услуге|||10.00|500.00|20.00|480.00",
                     "|100||||||||",
                     "||Смена SH-T1|||||||",
                     "|||АИ-92||||||",
                     "||||Фирма 1|48.00|10.00|500.00|20.00|480.00",
                     "|||Итого по услуге|||10.00|500.00|20.00|480.00",
                     "||Смена SH-T2|||||||",
                     "|||Деньги||||||",
                     "||||Фирма 1|1.00|1 000.00|1 000.00|0.00|1 000.00",
                     "|||Итого по услуге|||1 000.00|1 000.00|0.00|1 000.00",
                     "|||АИ-92||||||",
                     "||||Фирма 1|50.00|5.00|250.00|0.00|250.00",
                     "|||Итого по услуге|||5.00|250.00|0.00|250.00",
                     "|120||||||||",
                     "||вне смены|||||||",
                     "|||АИ-92||||||",
                     "||||Фирма 1|50.00|2.00|100.00|0.00|100.00",
                     "|||Итого по услуге|||2.00|100.00|0.00|100.00",
                     "Итого|||||||2 350.00|40.00|2 310.00",
                     "Всего|||||||2 350.00|40.00|2 310.00"}));
}

// Top-ups at АЗС №1 in June 2023 (operation 11, a purse top-up): client 1's card at terminal 100
// 500.00 on the 12th and 300.00 on the 14th, both carried out postponed top-ups, the card's first
// top-ups ever; client 3's card at terminal 120 200.00 on the 20th, its first. At АЗС №2 a
// postponed top-up on a transaction without a terminal.
class OutletTopUps : public OutletListReports {
protected:
    // The base sales stay in June as well. They are plain sales, so neither the postponed nor the
    // first-credit report may pick them up.
    void SetUp() override {
        OutletListReports::SetUp();
        auto june = [](int day) { return core::DateTime::fromDateTime(2023, 6, day, 9, 0, 0); };
        FixtureTrn topUps[] = {{990701, june(12), cardOf(1), 1, 1, 500, 500, 0, 500},
                               {990702, june(14), cardOf(1), 1, 1, 300, 300, 0, 300},
                               {990703, june(20), cardOf(3), 1, 1, 200, 200, 0, 200},
                               {990704, june(21), cardOf(2), 2, 1, 100, 100, 0, 100}};
        const int terminals[] = {100, 100, 120, 0};
        // The kind of operation and the terminal are written before each row is stored. The last
        // top-up gets terminal 0, which stands for none and is what the refusal test needs.
        for (std::size_t i = 0; i < std::size(topUps); ++i) {
            topUps[i].operation = 11;
            topUps[i].terminal = terminals[i];
            addTransaction(session_, topUps[i]);
        }
        // The rows are made from the stored transactions, so this has to run after the loop. The
        // ids follow from theirs, 990701 giving 9901, and each is linked through ID_TRN. 990703 is
        // left out: it is a top-up but was not postponed.
        session_.execute(
            "INSERT INTO POSTPONED_OP (ID, ID_KARTY, ID_PURSE, AMOUNT, DATE_FROM, DATE_TO, STATE, "
            "ID_TRN) SELECT 9900 + T.ID - 990700, T.ID_KARTY, 1, T.AMOUNT, T.DATEOF, T.DATEOF, 1, "
            "T.ID FROM TRN T WHERE T.ID IN (990701, 990702, 990704)");
        if (session_.inTransaction()) session_.commit();
    }
};

// Two reports from one set of rows. The same window and marks serve both, and АЗС №2 is not
// marked, because its top-up without a terminal would stop the first report.
TEST_F(OutletTopUps, ListsThePostponedTopUpsAndTheFirstCredits) {
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1"});
    ASSERT_TRUE(w);
    const std::string book = runFromReportPage(w, "Отложенные пополнения на ТО");
    ASSERT_FALSE(book.empty());
    // 500 + 300 = 800.00; client 3's 200.00 at terminal 120 is missing because it was not
    // postponed, and so terminal 120 has no block.
    EXPECT_EQ(lines(book, "POSPostponedAdd", "BCDIJK", 8, 40),
              (Lines{"[0001,1,1]  АЗС №1|||||", "100|||||", "|Деньги||||",
                     "|12.06.2023|Фирма 1|500.00|1.00|500.00",
                     "|14.06.2023|Фирма 1|300.00|1.00|300.00", "|Итого по услуге||800.00||800.00",
                     "Итого по терминалу|||||800.00", "Итого|||||800.00", "Всего|||||800.00"}));
    const std::string credits = runFromReportPage(w, "Оборот по первым кредитованиям карт на ТО");
    ASSERT_FALSE(credits.empty());
    // Only the first top-up of each card counts: client 1's 500.00 is taken and the 300.00 two
    // days later is not. Client 3's 200.00 appears, since here it does not matter whether it was
    // postponed. Together 2 cards, 700.00.
    EXPECT_EQ(lines(credits, "CreditPOS", "BCDE", 8, 40),
              (Lines{"[0001,1,1]  АЗС №1|||", "Терминал 1|100|1|500.00",
                     "Терминал 120|120|1|200.00", "Итого||2|700.00", "Всего||2|700.00"}));
}

// A top-up without the terminal the report needs stops the run, naming the value, the point of
// sale and the row, before anything is built.
TEST_F(OutletTopUps, RefusesATopUpWithoutItsTerminal) {
    // The list of marked points is built by hand, as for the column limit, but for АЗС №2, whose
    // only postponed top-up lacks a terminal. The error is thus raised on the first row, which the
    // expected text names.
    data::MemTable list;
    db::Query q(&session_);
    q.setSql(
        "SELECT '+' AS RCHECK, ID_EMITENT, ID_FILIAL, ID_POS, NAME, ADDRESS AS ADRES, "
        "NAME AS CAPTION FROM POS WHERE ID_EMITENT = 1 AND ID_POS = 2");
    q.openInto(list);
    // One module serves several listings; the last argument names the one to build. The title is
    // only the caption and does not choose the report.
    auto* dm = framework::TQMVBaseDM::Create<outletbook::TEXLListingDM>(
        nullptr, &session_, schematest::kSchema, &list, std::string(TESS_BIN_DIR),
        "TEXLPOSPostponedAdd");
    framework::ReportRef report(dm->reportInterface());
    report->SetShowProgress(false);
    report->SetTitle("Отложенные пополнения на ТО");
    report->SetPeriod(core::DateTime::fromDate(2023, 6, 1),
                      core::DateTime::fromDateTime(2023, 6, 30, 23, 59, 59, 999));
    // The checks run in the handler, so a build that succeeds has to be reported by ADD_FAILURE.
    // The bare name "АЗС №2" in the text comes from the list's CAPTION, which the query fills with
    // NAME.
    try {
        report->PrepareReport();
        ADD_FAILURE() << "a top-up without its terminal was taken";
    } catch (const core::Error& e) {
        EXPECT_THAT(e.userMessage(),
                    testing::EndsWith("Нет значения \"TERMINAL\" по \"АЗС №2\" в строке 1"));
    }
}

// Card transactions in July 2023 at АЗС №1: client 1's card on the 5th АИ-92 10 л 500.00 at 10:00
// and 5 л 250.00 at 18:00, on the 6th АИ-95 4 л 220.00 (terminal 100); client 3's card on the
// 5th АИ-92 30 л 1500.00 (terminal 120). Two servicings a day: only client 1's card on the 5th.
TEST_F(OutletListReports, ListsTheCardsThatMeetTheConditions) {
    // The hour is a parameter because the condition is about several servicings within one day,
    // and the two of the 5th must differ in time.
    auto july = [](int day, int hour) {
        return core::DateTime::fromDateTime(2023, 7, day, hour, 0, 0);
    };
    FixtureTrn sales[] = {{990801, july(5, 10), cardOf(1), 1, 2, 10, 500, 0, 500},
                          {990802, july(5, 18), cardOf(1), 1, 2, 5, 250, 0, 250},
                          {990803, july(6, 9), cardOf(1), 1, 3, 4, 220, 0, 220},
                          {990804, july(5, 12), cardOf(3), 1, 2, 30, 1500, 0, 1500}};
    addAtTerminals(sales, {100, 100, 100, 120});
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1"});
    ASSERT_TRUE(w);
    // openMarked has set June, so the period is moved to July after it. July holds none of the
    // fixture's own sales, so the four above are all the report can find.
    w->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2023, 7, 1));
    w->ScrollDateTime()->setEndDate(core::DateTime::fromDateTime(2023, 7, 31, 23, 59, 59, 999));
    // Switches on the condition on the number of servicings. The least number, 2, is what the page
    // offers by itself; cell A6 repeats it together with the interval.
    tick(w, "chkTrnCount6", true);
    const std::string book = runFromReportPage(w, "Транзакции карт");
    ASSERT_FALSE(book.empty());
    const std::string card = std::to_string(
        session_.scalar("SELECT GRAFNUM FROM CARD WHERE ID = :K", {{"K", cardOf(1)}}).toInt64());
    EXPECT_EQ(cell(book, "PosGivenCountTrnCards", "A6"),
              "В течение суток\nКоличество обслуживаний не меньше: 2");
    // On the 5th client 1's card was served twice: 10 and 5 л, 500 + 250 = 750.00. Its single
    // servicing of the 6th fails the condition. Client 3's 1 500.00 is the largest sum, yet it is
    // one servicing and stays out as well.
    EXPECT_EQ(lines(book, "PosGivenCountTrnCards", "BCDEGHIJKLMN", 9, 40),
              (Lines{"[0001,1,1]  АЗС №1|||Трасса М1, км 10||||||||",
                     "Карта|" + card + "||||||||||", "||05.07.2023|||||||||",
                     "|100|05.07.2023|Фирма 1|АИ-92|10.00||500.00|50.00|0.00|500.00|1",
                     "|100|05.07.2023|Фирма 1|АИ-92|5.00||250.00|50.00|0.00|250.00|1",
                     "||Итого за интервал||||||||750.00|2", "Итого по карте||||||||||750.00|2",
                     "Итого||||||||||750.00|2", "Всего||||||||||750.00|2"}));
    // The whole period by date: the card's three servicings under their days; no interval line.
    w->findChild<QComboBox*>("cbbComBoxTypeInterval6")->setCurrentIndex(0);
    // The second choice orders by date first, so the days head the cards and the same card is
    // repeated under each day.
    w->findChild<QRadioButton*>("rgrOrdBy6Item1")->click();
    const std::string byDate = runFromReportPage(w, "Транзакции карт");
    ASSERT_FALSE(byDate.empty());
    EXPECT_EQ(cell(byDate, "PosGivenCountTrnCards", "A6"), "Количество обслуживаний не меньше: 2");
    // Counted over the whole month the card has three servicings, so that of the 6th now passes
    // too: 750 + 220 = 970.00, 3. Client 3's card still has one and stays out. The condition looks
    // at the period's count, not at each day's lines.
    EXPECT_EQ(lines(byDate, "PosGivenCountTrnCards", "BCDEGHIJKLMN", 9, 40),
              (Lines{"[0001,1,1]  АЗС №1|||Трасса М1, км 10||||||||", "05 июля 2023|||||||||||",
                     "Карта|" + card + "||||||||||",
                     "|100|05.07.2023|Фирма 1|АИ-92|10.00||500.00|50.00|0.00|500.00|1",
                     "|100|05.07.2023|Фирма 1|АИ-92|5.00||250.00|50.00|0.00|250.00|1",
                     "||Итого за интервал||||||||750.00|2", "Итого по карте||||||||||750.00|2",
                     "06 июля 2023|||||||||||", "Карта|" + card + "||||||||||",
                     "|100|06.07.2023|Фирма 1|АИ-95|4.00||220.00|55.00|0.00|220.00|1",
                     "||Итого за интервал||||||||220.00|1", "Итого по карте||||||||||220.00|1",
                     "Итого||||||||||970.00|3", "Всего||||||||||970.00|3"}));
}

// A column per active service, here three (Деньги, АИ-92, АИ-95): the columns of the seven
// missing services go before the build and the third service's column takes the right edge.
TEST_F(OutletListReports, PutsTheServicesOfEachClientSideBySide) {
    // Leaves the services 1 to 3 active, so the sheet, laid out for ten, has to lose seven. The
    // number of active services alone decides this, not which ones were sold: Деньги keeps its
    // column of zeros.
    session_.execute("UPDATE SERVICE SET RACTIVE = 0 WHERE ID > 3");
    if (session_.inTransaction()) session_.commit();
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1", "[0001,1,2]  АЗС №2"});
    ASSERT_TRUE(w);
    // The second choice shows a single figure per service, here the one before the discount, and
    // uses a sheet of its own, "Clnt3Direct".
    w->findChild<QRadioButton*>("RadioGroupCalcItem1")->click();
    const std::string book = runFromReportPage(w, "Оборот по клиентам-2");
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(lines(book, "Clnt3Direct", "BFGHI", 7, 30),
              (Lines{"Клиент|Деньги|АИ-92|АИ-95|", "|Без скидки|Без скидки|Без скидки|",
                     "|Стоимость / кол-во|Стоимость / кол-во|Стоимость / кол-во|",
                     "[0001,1,1]  АЗС №1||||", "Фирма 1|0.00|500.00|0.00|", "|0.00|10.00|0.00|",
                     "Итого|0.00|500.00|0.00|", "|0.00|10.00|0.00|", "[0001,1,2]  АЗС №2||||",
                     "Фирма 2|0.00|0.00|220.00|", "|0.00|0.00|4.00|", "Итого|0.00|0.00|220.00|",
                     "|0.00|0.00|4.00|", "Всего|0.00|500.00|220.00|", "|0.00|10.00|4.00|"}));
    // Both calculations: two columns a service, the sums before and after the discount.
    w->findChild<QRadioButton*>("RadioGroupCalcItem0")->click();
    const std::string both = runFromReportPage(w, "Оборот по клиентам-2");
    ASSERT_FALSE(both.empty());
    // With two columns a service, Деньги takes F and G, АИ-92 H and I, АИ-95 J and K. Reading from
    // H to L takes in the last two services and one column beyond, which must be empty.
    const Lines all = lines(both, "Clnt3", "BHIJKL", 7, 30);
    // The row is looked up by its whole text, because only this client's pair of rows matters. The
    // quantity, 10.00, stands in both columns of the service, since a discount changes the money
    // alone.
    const auto client = std::find(all.begin(), all.end(), "Фирма 1|500.00|480.00|0.00|0.00|");
    ASSERT_NE(client, all.end()) << "АИ-92 before and after the discount, АИ-95 none";
    EXPECT_EQ(*std::next(client), "|10.00|10.00|0.00|0.00|");
    // The columns of the seven missing services (L to Y) and the spacer Z went: the third
    // service's second column K is the sheet's last.
    const sheet::Workbook workbook = sheet::Workbook::open(both);
    // The pointer goes into the workbook object, which has to live as long as it is used. It stays
    // null when no sheet has the name, and the assertion below stops the test then.
    const sheet::Worksheet* ws = nullptr;
    for (int i = 0; i < workbook.sheetCount(); ++i)
        if (workbook.sheet(i).name() == "Clnt3") ws = &workbook.sheet(i);
    ASSERT_TRUE(ws);
    ASSERT_TRUE(ws->usedRange());
    // K is the eleventh column: five before the services and two for each of three. Cells left
    // behind by a deleted column would push the used range further right.
    EXPECT_EQ(ws->usedRange()->lastColumn, sheet::columnNumber("K"));
}

}  // namespace

// By the cards' issuer (the operating centre's own issuer issues every card): at АЗС №1 besides
// the fixture's АИ-92 10 л (480.00 after a discount of 20.00, 48.00 a litre) АИ-92 5 л 275.00
// (55.00 a litre) and Деньги 100, 100.00; АЗС №2 АИ-95 4 л 220.00. The page's boxes decide the
// price and address columns; groups always lose the address, and with issuer groups the own
// issuer's group.
TEST_F(OutletListReports, ShowsTheTurnoverByTheCardsIssuer) {
    const std::int64_t card =
        session_.scalar("SELECT MIN(ID) FROM CARD WHERE ID_CLIENT = 1 AND WHO = 1").toInt64();
    const core::DateTime day = core::DateTime::fromDateTime(2023, 6, 21, 12, 0, 0);
    // АИ-92 now has two prices, 48.00 and 55.00. Without the price breakdown they make one line of
    // 15 л and 775.00, with it two lines.
    addTransaction(session_, {990106, day, card, 1, 2, 5, 275, 0, 275});
    addTransaction(session_, {990107, day, card, 1, 1, 100, 100, 0, 100});
    // The apostrophe is doubled for SQL, so the stored name has one and the group case expects
    // "Сеть О'Нил" back.
    session_.execute("INSERT INTO ISSUER_GROUP (ID, NAME) VALUES (50, 'Сеть О''Нил')");
    // Takes the own issuer by its flag, so the test does not depend on its id. MIN makes sure that
    // one row goes in.
    session_.execute(
        "INSERT INTO ISSUER_GROUP_ITEM (ID_GROUP, ID_EMITENT) SELECT 50, MIN(ID) "
        "FROM ISSUER WHERE IS_OWN = 1");
    if (session_.inTransaction()) session_.commit();
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1", "[0001,1,2]  АЗС №2"});
    ASSERT_TRUE(w);
    // Address and price take turns: without the address its column goes and the price, if asked
    // for, comes in, so both first layouts fill A to J and leave K empty. In the group case both
    // points join under one number, and 875.00 + 220.00 = 1 095.00 stands as the issuer's, the
    // group's and the grand total.
    const struct {
        bool groups, priceBreak, address, issuerGroups;
        Lines expected;
    } cases[] = {
        {false,
         false,
         true,
         false,
         {"№|ТО|Адрес|Код|Услуга||Кол-во|Стоимость без скидки|Скидка|Стоимость|",
          "1|[0001,1,1]  АЗС №1|||||||||", "|Тессарон|||||||||",
          "||Трасса М1, км 10|1|Деньги| |100.00|100.00|0.00|100.00|",
          "||Трасса М1, км 10|2|АИ-92| |15.00|775.00|20.00|755.00|",
          "|Итого по эмитенту||||||875.00|20.00|855.00|", "|Итого||||||875.00|20.00|855.00|",
          "2|[0001,1,2]  АЗС №2|||||||||", "|Тессарон|||||||||",
          "||Трасса М2, км 20|3|АИ-95| |4.00|220.00|0.00|220.00|",
          "|Итого по эмитенту||||||220.00|0.00|220.00|", "|Итого||||||220.00|0.00|220.00|",
          "|Всего||||||1 095.00|20.00|1 075.00|", "Эмитенты||||||||||"}},
        {false,
         true,
         false,
         false,
         {"№|ТО|Код|Услуга||Кол-во|Цена|Стоимость без скидки|Скидка|Стоимость|",
          "1|[0001,1,1]  АЗС №1|||||||||", "|Тессарон|||||||||",
          "||1|Деньги| |100.00|1.00|100.00|0.00|100.00|",
          "||2|АИ-92| |10.00|48.00|500.00|20.00|480.00|",
          "||2|АИ-92| |5.00|55.00|275.00|0.00|275.00|",
          "|Итого по эмитенту||||||875.00|20.00|855.00|", "|Итого||||||875.00|20.00|855.00|",
          "2|[0001,1,2]  АЗС №2|||||||||", "|Тессарон|||||||||",
          "||3|АИ-95| |4.00|55.00|220.00|0.00|220.00|",
          "|Итого по эмитенту||||||220.00|0.00|220.00|", "|Итого||||||220.00|0.00|220.00|",
          "|Всего||||||1 095.00|20.00|1 075.00|", "Эмитенты||||||||||"}},
        // A group loses the address whatever the box says; its id heads its block.
        {true,
         true,
         true,
         true,
         {"№|Группы ТО|Код|Услуга||Кол-во|Цена|Стоимость без скидки|Скидка|Стоимость|",
          "1|[1]  Свои АЗС|||||||||", "|Сеть О'Нил|||||||||",
          "||1|Деньги| |100.00|1.00|100.00|0.00|100.00|",
          "||2|АИ-92| |10.00|48.00|500.00|20.00|480.00|",
          "||2|АИ-92| |5.00|55.00|275.00|0.00|275.00|",
          "||3|АИ-95| |4.00|55.00|220.00|0.00|220.00|",
          "|Итого по эмитенту||||||1 095.00|20.00|1 075.00|",
          "|Итого||||||1 095.00|20.00|1 075.00|", "|Всего||||||1 095.00|20.00|1 075.00|",
          "Группы эмитентов||||||||||"}},
    };
    for (const auto& c : cases) {
        // Only the last case works on groups, so the group is marked once. A second group case
        // after it would switch the mark off again and would have to leave this step out.
        if (c.groups) {
            tabs(w)->setCurrentIndex(1);
            mark(grid(w, "DBGrid2"), {rowOf(grid(w, "DBGrid2"), kGroupColumn, "[1]  Свои АЗС")});
        }
        // Chooses between single issuers and groups of issuers. It is clicked in every case, so
        // the choice of the case before does not carry over.
        w->findChild<QRadioButton*>(c.issuerGroups ? "rgSelectEmtItem1" : "rgSelectEmtItem0")
            ->click();
        tick(w, "chkPriceBreakdown", c.priceBreak);
        tick(w, "chkEmitShowPosAddress", c.address);
        const std::string book = runFromReportPage(w, "Оборот по эмитентам");
        ASSERT_FALSE(book.empty());
        // The list is cut to the expected length because the legend's rows come after the last
        // line checked. A report that is too short is not filled up: min keeps its own length, and
        // the comparison fails.
        Lines got = lines(book, "PosEmtBalance", "ABCDEFGHIJK", 7, 60);
        got.resize(std::min(got.size(), c.expected.size()));  // the legend follows
        EXPECT_EQ(got, c.expected) << c.groups << c.priceBreak << c.address;
    }
}

// The operations at АЗС №1's terminals in June 2023, besides the sale 990101 (АИ-92 10 л 480.00,
// now at terminal 100, served by the operator card 8100000002); the kinds ACCOUNT are the
// fixture's (26 "Пополнение счёта", 27 "Списание со счёта"), the operator card 8100000001:
//   # date   time   card of   service  term  operation         qty   sum
//   1 05.06  10:00  client 1  Деньги   100   Пополнение (11)   500   500.00  op. 8100000001
//   2 04.06  11:00  client 3  Деньги   100   Списание (24)     200   200.00  op. 8100000001
//   3 07.06  12:00  client 1  АИ-92    120   Пополнение сч.    30    1500.00
//   4 08.06  13:00  client 1  АИ-92    120   Списание сч.      30    1400.00
// Card kinds: Деньги +500 -200 = +300; account kinds: АИ-92 30 - 30 = 0 л, 1500 - 1400 = 100.00.
class OutletOperations : public OutletListReports {
protected:
    // Runs after the base rows and changes one of them, the sale 990101. Tests of this class
    // therefore see that sale at terminal 100, unlike those of the base class.
    void SetUp() override {
        OutletListReports::SetUp();
        // The two account operations are missing from the seed's table and have to exist before
        // transactions refer to them. SIGN is 1 for the top-up and -1 for the debit; the crediting
        // report shows debits with a minus, the service reports without one.
        session_.execute(
            "INSERT INTO OPERATION (ID, SHORT_NAME, LONG_NAME, KIND, IS_PURSE, SIGN) VALUES "
            "(26, 'Пополнение счёта', 'Пополнение счёта', 'ACCOUNT', 0, 1), "
            "(27, 'Списание со счёта', 'Списание со счёта', 'ACCOUNT', 0, -1)");
        auto june = [](int day, int hour) {
            return core::DateTime::fromDateTime(2023, 6, day, hour, 0, 0);
        };
        // The ids do not follow the dates: 990801 is of the 5th and 990802 of the 4th. A report
        // sorted by id instead of date would show the wrong order.
        FixtureTrn ops[] = {{990801, june(5, 10), cardOf(1), 1, 1, 500, 500, 0, 500},
                            {990802, june(4, 11), cardOf(3), 1, 1, 200, 200, 0, 200},
                            {990803, june(7, 12), cardOf(1), 1, 2, 30, 1500, 0, 1500},
                            {990804, june(8, 13), cardOf(1), 1, 2, 30, 1400, 0, 1400}};
        // The codes belong to the sales by position: top-up and debit of the purse on Деньги, then
        // top-up and debit of the account on АИ-92.
        const int operations[] = {11, 24, 26, 27};
        for (std::size_t i = 0; i < std::size(ops); ++i) ops[i].operation = operations[i];
        addAtTerminals(ops, {100, 100, 120, 120});
        // The base class has stored this sale without a terminal; it is moved to 100 here. АИ-92
        // then occurs at both terminals, which tests the blocks by terminal.
        session_.execute("UPDATE TRN SET NUM_TERMINAL = 100 WHERE ID = 990101");
        // Links three transactions to an operator card, found by its number: 990101 to 8100000002,
        // the two purse operations to 8100000001. The account operations get none, so their
        // operator cells stay empty and the operator report leaves them out. Both cards must be in
        // the seed, or the join inserts nothing.
        session_.execute(
            "INSERT INTO TRN_OPERATOR_CARD (ID_TRN, ID_KARTY) SELECT T.ID, K.ID FROM TRN T "
            "JOIN CARD K ON K.GRAFNUM = CASE WHEN T.ID = 990101 THEN 8100000002 ELSE "
            "8100000001 END WHERE T.ID IN (990101, 990801, 990802)");
        if (session_.inTransaction()) session_.commit();
    }
    // The goods sales 990806 (АИ-95 2.5 л, 137.63 before, 2.25 discount, 135.38 after) and 990807
    // (1.5 л, 82.58, 1.13, 81.45) at terminal 120.
    void addGoodsSales() {
        // The amounts have kopecks in every column, so that settling them in whole roubles leaves
        // remainders to place. They are kept out of SetUp because they would change the totals of
        // the other tests.
        FixtureTrn goods[] = {{990806, core::DateTime::fromDateTime(2023, 6, 10, 9, 0, 0),
                               cardOf(1), 1, 3, 2.5, 137.63, 2.25, 135.38},
                              {990807, core::DateTime::fromDateTime(2023, 6, 11, 9, 0, 0),
                               cardOf(1), 1, 3, 1.5, 82.58, 1.13, 81.45}};
        addAtTerminals(goods, {120, 120});
        // The flag is set after addAtTerminals has committed the sales, so a caller has to commit
        // again before it opens a window; the tests that use this do so.
        session_.execute("UPDATE TRN SET IS_ZQK = 1 WHERE ID IN (990806, 990807)");
    }
    // A click, as a user makes it, so the page's handlers run as well. The assertion leaves this
    // function alone: the calling test goes on and would show the result as a wrong report.
    static void choose(QWidget* w, const std::string& item) {
        auto* b = w->findChild<QRadioButton*>(QString::fromStdString(item));
        ASSERT_TRUE(b) << item;
        b->click();
    }
};

// By the kinds ticked, the order chosen and the operator's card on demand; the totals by
// service in the summary take "+" when the quantity is above 0, for the sum as well.
TEST_F(OutletOperations, ListsTheCreditingByKindOrderAndEmission) {
    signInAs("OPERATOR");
    // The four flags are the purse's top-up and debit and the account's top-up and debit. By card,
    // client 1 comes before client 3 although its date is later. The last column gives 300 on the
    // 5th's line and -200 on the 4th's: the balance by date, -200 and then -200 + 500, whatever
    // the order of the lines.
    const struct {
        const char* what;
        bool kinds[4];
        int order;
        bool emission;
        Lines expected;
    } cases[] = {
        {"the page's defaults: the cards' top-ups and debits by date",
         {true, true, false, false},
         0,
         false,
         {"[0001,1,1]  АЗС №1||||||||", "Терминал|100|||||||", "|Деньги|||||||",
          "04.06.2023|7000000009|Фирма 3|Списание с кошелька|-200.00|-200.00|1.00||",
          "05.06.2023|7000000001|Фирма 1|Пополнение кошелька|500.00|500.00|1.00||",
          "|Итого по услуге|||300.00|300.00|||", "Итого по услугам:||||||||",
          "||||300.00|300.00|||"}},
        {"every kind by card, with the operator's card",
         {true, true, true, true},
         1,
         true,
         {"[0001,1,1]  АЗС №1||||||||", "Терминал|100|||||||", "|Деньги|||||||",
          "05.06.2023|7000000001|Фирма 1|Пополнение кошелька|500.00|500.00|1.00|8100000001|300",
          "04.06.2023|7000000009|Фирма 3|Списание с кошелька|-200.00|-200.00|1.00|8100000001|-200",
          "|Итого по услуге|||300.00|300.00|||", "Терминал|120|||||||", "|АИ-92|||||||",
          "07.06.2023|7000000001|Фирма 1|Пополнение счёта|30.00|1 500.00|50.00||",
          "08.06.2023|7000000001|Фирма 1|Списание со счёта|-30.00|-1 400.00|46.67||",
          "|Итого по услуге|||0.00|100.00|||", "Итого по услугам:||||||||", "||||300.00|300.00|||",
          "||||0.00|100.00|||"}},
        {"the account kinds by operation",
         {false, false, true, true},
         2,
         false,
         {"[0001,1,1]  АЗС №1||||||||", "Терминал|120|||||||", "|АИ-92|||||||",
          "07.06.2023|7000000001|Фирма 1|Пополнение счёта|30.00|1 500.00|50.00||",
          "08.06.2023|7000000001|Фирма 1|Списание со счёта|-30.00|-1 400.00|46.67||",
          "|Итого по услуге|||0.00|100.00|||", "Итого по услугам:||||||||", "||||0.00|100.00|||"}},
    };
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1"});
    ASSERT_TRUE(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The box names are not in numerical order: 15 and 18 belong to the purse, 17 and 19 to
        // the account. The order has to match that of the flags in the cases.
        const char* boxes[] = {"chTrn15", "chTrn18", "chTrn17", "chTrn19"};
        for (int i = 0; i < 4; ++i) tick(w, boxes[i], c.kinds[i]);
        choose(w, "rgOrdersCREDITItem" + std::to_string(c.order));
        tick(w, "chbEmission", c.emission);
        const std::string book = runFromReportPage(w, "Кредитование на ТО");
        ASSERT_FALSE(book.empty());
        EXPECT_EQ(lines(book, "Crediting", "BCDEJKLMN", 8, 40), c.expected);
        // The workbook is opened a second time for the widths, which the lines do not show.
        // Columns M and N stay in the sheet with width 0 when the operator's card is not wanted,
        // so the letters read above hold for every case.
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet("Crediting");
        ASSERT_TRUE(ws);
        for (const char* column : {"M", "N"})
            EXPECT_EQ(ws->columnWidth(sheet::columnNumber(column)) > 0, c.emission) << column;
    }
}

// Per operator card and service the client operations, by date or by client card; the
// installation's mark 0 turns every credit and debit.
TEST_F(OutletOperations, ListsTheOperatorCardsOperationsSignedByTheMark) {
    // With the mark 1 a top-up is +500.00 in the credit column and a debit -200.00 in the other; a
    // sale takes 10 л and gives -10.00. The mark 0 turns each sign, the totals included. The
    // columns themselves do not change places.
    const struct {
        const char* what;
        int mark, order;
        Lines expected;
    } cases[] = {
        {"figures as stored, by date",
         1,
         0,
         {"[0001,1,1]  АЗС №1|||||", "Операторская карта||8100000001|||", "|Деньги||||",
          "04.06.2023|7000000009|Списание с кошелька|0.00|-200.00|Фирма 3",
          "05.06.2023|7000000001|Пополнение кошелька|500.00|0.00|Фирма 1",
          "|Итого по услуге||500.00|-200.00|", "Операторская карта||8100000002|||", "|АИ-92||||",
          "15.06.2023|7000000001|Продажа|0.00|-10.00|Фирма 1", "|Итого по услуге||0.00|-10.00|"}},
        {"turned by the mark, by client card",
         0,
         1,
         {"[0001,1,1]  АЗС №1|||||", "Операторская карта||8100000001|||", "|Деньги||||",
          "05.06.2023|7000000001|Пополнение кошелька|-500.00|0.00|Фирма 1",
          "04.06.2023|7000000009|Списание с кошелька|0.00|200.00|Фирма 3",
          "|Итого по услуге||-500.00|200.00|", "Операторская карта||8100000002|||", "|АИ-92||||",
          "15.06.2023|7000000001|Продажа|0.00|10.00|Фирма 1", "|Итого по услуге||0.00|10.00|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The mark is stored and committed before the sign-in, and each case opens a new window
        // after that, so the report cannot work with the mark of the case before.
        session_.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = 'MARK'",
                         {{"V", std::to_string(c.mark)}});
        if (session_.inTransaction()) session_.commit();
        signInAs("OPERATOR");
        auto* w = openMarked(false, {"[0001,1,1]  АЗС №1"});
        ASSERT_TRUE(w);
        choose(w, "rgOrdersOPERItem" + std::to_string(c.order));
        const std::string book = runFromReportPage(w, "Отчет по операторским картам");
        ASSERT_FALSE(book.empty());
        EXPECT_EQ(lines(book, "EXLOperCardReport", "BCDGHI", 8, 40), c.expected);
        // The marks are kept: the next window finds the point of sale marked.
        mark(w->grid(), {rowOf(w->grid(), kPosColumn, "[0001,1,1]  АЗС №1")});
        // The window is closed after its mark was switched off, and the login goes back to ADMIN
        // before the next pass changes the parameter.
        close(w);
        signInAs("ADMIN");
    }
}

// Every operation at the terminals with its client; the totals by service under the summary
// keep two services of one name apart; the card holders' column is 0 wide unless wanted.
TEST_F(OutletOperations, ListsEveryOperationWithTheTotalsByService) {
    // Gives two services one name. The report has to keep their ids apart where it sums by
    // service, though nothing on the sheet tells the two lines from each other.
    session_.execute("UPDATE SERVICE SET NAME = 'АИ-92' WHERE ID = 3");
    FixtureTrn other[] = {{990805, core::DateTime::fromDateTime(2023, 6, 9, 14, 0, 0),
                           session_
                               .scalar("SELECT MIN(ID) FROM CARD WHERE ID_CLIENT = 1 AND "
                                       "WHO = 1")
                               .toInt64(),
                           1, 3, 5, 275, 0, 275}};
    // One transaction and one terminal: the sizes have to agree even here. The call also commits
    // the renaming above if it is still open.
    addAtTerminals(other, {120});
    signInAs("OPERATOR");
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1"});
    ASSERT_TRUE(w);
    // At terminal 120 the block "АИ-92" takes both services: 30 + 30 + 5 = 65 л, 3 175.00. The
    // totals by service split them: 10 + 30 + 30 = 70 л for service 2 and 5 л for service 3.
    // Debits count as positive here, so Деньги is 200 + 500 = 700.00.
    for (bool holders : {false, true}) {
        SCOPED_TRACE(holders ? "with the card holders" : "without the card holders");
        tick(w, "chbCardHolder", holders);
        const std::string book = runFromReportPage(w, "Оборот по обслуживанию-2");
        ASSERT_FALSE(book.empty());
        // A service's block takes the lines of its name; the totals by service keep the ids
        // apart.
        EXPECT_EQ(
            lines(book, "ClntServTrn", "BCDHJKLNO", 8, 40),
            (Lines{
                "[0001,1,1]  АЗС №1||||||||",
                "Терминал|100|||||||",
                "|Деньги|||||||",
                "04.06.2023|7000000009|Списание с кошелька|Деньги|Фирма "
                "3|200.00|200.00|0.00|200.00",
                "05.06.2023|7000000001|Пополнение кошелька|Деньги|Фирма "
                "1|500.00|500.00|0.00|500.00",
                "|Итого по услуге||||700.00|700.00|0.00|700.00",
                "|АИ-92|||||||",
                "15.06.2023|7000000001|Продажа|АИ-92|Фирма 1|10.00|500.00|20.00|480.00",
                "|Итого по услуге||||10.00|500.00|20.00|480.00",
                "Итого по терминалу||||||1 200.00|20.00|1 180.00",
                "Терминал|120|||||||",
                "|АИ-92|||||||",
                "07.06.2023|7000000001|Пополнение счёта|АИ-92|Фирма 1|30.00|1 500.00|0.00|1 500.00",
                "08.06.2023|7000000001|Списание со счёта|АИ-92|Фирма 1|30.00|1 400.00|0.00|1 "
                "400.00",
                "09.06.2023|7000000001|Продажа|АИ-92|Фирма 1|5.00|275.00|0.00|275.00",
                "|Итого по услуге||||65.00|3 175.00|0.00|3 175.00",
                "Итого по терминалу||||||3 175.00|0.00|3 175.00",
                "Итого||||||4 375.00|20.00|4 355.00",
                "Итого по услугам:||||||||",
                "|||Деньги||700.00|700.00|0.00|700.00",
                "|||АИ-92||70.00|3 400.00|20.00|3 380.00",
                "|||АИ-92||5.00|275.00|0.00|275.00",
                "Всего||||||4 375.00|20.00|4 355.00"}));
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet("ClntServTrn");
        ASSERT_TRUE(ws);
        EXPECT_EQ(ws->columnWidth(sheet::columnNumber("I")) > 0, holders);
    }
}

// Every operation at АЗС №1 by terminal and service, with the goods sales 990806 (АИ-95 2.5 л,
// 137.63 before, 2.25 discount, 135.38 after) and 990807 (1.5 л, 82.58, 1.13, 81.45) at terminal
// 120: taken apart they are settled in whole roubles and their remainders (before 1.21,
// discount 0.38, after 0.83, terminal price 0.452) go back onto 990807, the goods line of the
// smaller discount, and into АИ-95's totals by service, which sum the lines as shown.
TEST_F(OutletOperations, ListsTheServiceOperationsByTheirOptions) {
    // The two goods sales are there in both cases. In the first they must not show at all, so its
    // total stays at 4 100.00; in the second they bring it to 4 320.21.
    addGoodsSales();
    if (session_.inTransaction()) session_.commit();
    signInAs("OPERATOR");
    // Whole roubles leave 137 and 82 with 0.63 + 0.58 = 1.21 over, so 990807 shows 82 + 1.21 =
    // 83.21. Its discount is 1 + 0.38 = 1.38 and its sum 81 + 0.83 = 81.83. The terminal price
    // keeps 54 and gets 0.152 + 0.300 = 0.452 back, shown as 54.45. АИ-95 totals 220.21, 3.38 and
    // 216.83.
    const struct {
        const char* what;
        bool goods, totals, termPrices;
        const char* columns;
        Lines expected;
    } cases[] = {
        {"the page's defaults: no goods, no totals by service, the terminal's columns deleted",
         false,
         false,
         false,
         "BCJMNOPQR",
         {"АЗС||||||||", "[0001,1,1]  АЗС №1||||||||", "Терминал|100|||||||", "|Деньги|||||||",
          "04.06.2023|100|Деньги|Списание с кошелька|200.00|200.00|1.00|0.00|200.00",
          "05.06.2023|100|Деньги|Пополнение кошелька|500.00|500.00|1.00|0.00|500.00",
          "|Итого по услуге|||700.00|700.00||0.00|700.00", "|АИ-92|||||||",
          "15.06.2023|100|АИ-92|Продажа|10.00|500.00|48.00|20.00|480.00",
          "|Итого по услуге|||10.00|500.00||20.00|480.00", "Терминал|120|||||||", "|АИ-92|||||||",
          "07.06.2023|120|АИ-92|Пополнение счёта|30.00|1 500.00|50.00|0.00|1 500.00",
          "08.06.2023|120|АИ-92|Списание со счёта|30.00|1 400.00|46.67|0.00|1 400.00",
          "|Итого по услуге|||60.00|2 900.00||0.00|2 900.00",
          "Итого по ТО|||||4 100.00||20.00|4 080.00", "Всего|||||4 100.00||20.00|4 080.00"}},
        {"goods apart, totals by service, terminal prices",
         true,
         true,
         true,
         "BCJMNOPQRST",
         {"АЗС||||||||||",
          "[0001,1,1]  АЗС №1||||||||||",
          "Терминал|100|||||||||",
          "|Деньги|||||||||",
          "04.06.2023|100|Деньги|Списание с кошелька|200.00|1.00|200.00|200.00|1.00|0.00|200.00",
          "05.06.2023|100|Деньги|Пополнение кошелька|500.00|1.00|500.00|500.00|1.00|0.00|500.00",
          "|Итого по услуге|||700.00||700.00|700.00||0.00|700.00",
          "|АИ-92|||||||||",
          "15.06.2023|100|АИ-92|Продажа|10.00|48.00|480.00|500.00|48.00|20.00|480.00",
          "|Итого по услуге|||10.00||480.00|500.00||20.00|480.00",
          "Терминал|120|||||||||",
          "|АИ-92|||||||||",
          "07.06.2023|120|АИ-92|Пополнение счёта|30.00|50.00|1 500.00|1 500.00|50.00|0.00|1 500.00",
          "08.06.2023|120|АИ-92|Списание со счёта|30.00|46.67|1 400.00|1 400.00|46.67|0.00|1 "
          "400.00",
          "|Итого по услуге|||60.00||2 900.00|2 900.00||0.00|2 900.00",
          "|АИ-95|||||||||",
          "10.06.2023|120|АИ-95|Продажа|2.50|54.00|135.00|137.00|54.15|2.00|135.00",
          "11.06.2023|120|АИ-95|Продажа|1.50|54.45|81.83|83.21|54.30|1.38|81.83",
          "|Итого по услуге|||4.00||216.83|220.21||3.38|216.83",
          "Итого по ТО||||||4 296.83|4 320.21||23.38|4 296.83",
          "Итого по услугам:||||||||||",
          "||Деньги||700.00||700.00|700.00||0.00|700.00",
          "||АИ-92||70.00||3 380.00|3 400.00||20.00|3 380.00",
          "||АИ-95||4.00||216.83|220.21||3.38|216.83",
          "Всего||||||4 296.83|4 320.21||23.38|4 296.83"}},
    };
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1"});
    ASSERT_TRUE(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tick(w, "chkUseZQKTrn", c.goods);
        tick(w, "chkServiceTotal", c.totals);
        // Adds the terminal's price and sum, so the second case reads two columns more. Without
        // the box they are deleted and the later columns move left, which is why the same letters
        // mean other cells in the two cases.
        tick(w, "CheckBoxPriceTerm_3", c.termPrices);
        const std::string book = runFromReportPage(w, "Оборот по обслуживанию");
        ASSERT_FALSE(book.empty());
        EXPECT_EQ(lines(book, "POSServiceTrn", c.columns, 8, 60), c.expected);
    }
}

// АЗС №1's operations and АЗС №2's sale 990102 (service 3, 4 л 220.00) by the cards' issuer,
// each item's services spread over its own columns (АЗС №1: Деньги and АИ-92, АЗС №2: its one
// service in column 1); service 3 renamed "АИ-92" keeps its totals apart from service 2's.
TEST_F(OutletOperations, SpreadsTheIssuersOperationsOverEachItemsServiceColumns) {
    // As in the report above, services 2 and 3 share a name. Here they are sold at different
    // points, so a total kept by name would join АЗС №1's 70 л and АЗС №2's 4 л.
    session_.execute("UPDATE SERVICE SET NAME = 'АИ-92' WHERE ID = 3");
    if (session_.inTransaction()) session_.commit();
    signInAs("OPERATOR");
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1", "[0001,1,2]  АЗС №2"});
    ASSERT_TRUE(w);
    const std::string book = runFromReportPage(w, "Оборот по обслуживанию-3");
    ASSERT_FALSE(book.empty());
    // This report does not divide by terminal, so АИ-92's lines of terminals 120 and 100 follow
    // each other by date. The closing totals keep two "АИ-92" lines, 3 400.00 and 220.00, and the
    // whole is 4 100.00 + 220.00 = 4 320.00 before the discount.
    EXPECT_EQ(lines(book, "POSEmitService", "BCDFGIKL", 8, 140, true),
              (Lines{"[0001,1,1]  АЗС №1|||||||",
                     "Эмитент|Тессарон||||||",
                     "|Деньги||||||",
                     "04.06.2023|7000000009|Списание с кошелька|Деньги|200.00|200.00|0.00|200.00",
                     "05.06.2023|7000000001|Пополнение кошелька|Деньги|500.00|500.00|0.00|500.00",
                     "|Итого по услуге|||700.00|700.00|0.00|700.00",
                     "|АИ-92||||||",
                     "07.06.2023|7000000001|Пополнение счёта|АИ-92|30.00|1 500.00|0.00|1 500.00",
                     "08.06.2023|7000000001|Списание со счёта|АИ-92|30.00|1 400.00|0.00|1 400.00",
                     "15.06.2023|7000000001|Продажа|АИ-92|10.00|500.00|20.00|480.00",
                     "|Итого по услуге|||70.00|3 400.00|20.00|3 380.00",
                     "Итого по эмитенту|||||4 100.00|20.00|4 080.00",
                     "Итого по ТО|||||4 100.00|20.00|4 080.00",
                     "|||Итого, в том числе по услугам:||||",
                     "|||Деньги|700.00|700.00|0.00|700.00",
                     "|||АИ-92|70.00|3 400.00|20.00|3 380.00",
                     "[0001,1,2]  АЗС №2|||||||",
                     "Эмитент|Тессарон||||||",
                     "|АИ-92||||||",
                     "15.06.2023|7000000005|Продажа|АИ-92|4.00|220.00|0.00|220.00",
                     "|Итого по услуге|||4.00|220.00|0.00|220.00",
                     "Итого по эмитенту|||||220.00|0.00|220.00",
                     "Итого по ТО|||||220.00|0.00|220.00",
                     "|||Итого, в том числе по услугам:||||",
                     "|||АИ-92|4.00|220.00|0.00|220.00",
                     "Итого по услугам:|||||||",
                     "|||Деньги|700.00|700.00|0.00|700.00",
                     "|||АИ-92|70.00|3 400.00|20.00|3 380.00",
                     "|||АИ-92|4.00|220.00|0.00|220.00",
                     "Всего|||||4 320.00|20.00|4 300.00"}));
}

// АЗС №1's clients by kind, a column per active service (eleven in the seed), the quantity and
// the sum of each; no group chosen, so the summary's group lines go.
TEST_F(OutletOperations, ListsTheClientsByKindWithAColumnPerService) {
    signInAs("OPERATOR");
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1"});
    ASSERT_TRUE(w);
    // Adds the second row, "стоимость", under each quantity. The money is that after the discount:
    // Фирма 1's АИ-92 is 480 + 1 500 + 1 400 = 3 380.00 for 70 л.
    tick(w, "CheckBoxShowSumprice", true);
    tick(w, "chkSplitBalance", true);
    // Фирма 3 is listed under "Фирмы" here and not among other issuers' clients, because its sale
    // does not carry the 0 that the VAT test gives. Kinds without a client still get their rows of
    // zeros in the summary.
    const std::string book = runFromReportPage(w, "Оборот по клиентам-3");
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(
        lines(book, "CLNTKIND", "BEFGHIJKLMNOP", 1, 80, true),
        (Lines{"Клиент||Деньги|АИ-92|АИ-95|АИ-98|ДТ|ДТ зимнее|Газ|АИ-100|Товары|Услуги мойки|Масло",
               "[0001,1,1]  АЗС №1||||||||||||",
               "Фирмы||||||||||||",
               "Фирма 1|кол-во|500.00|70.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
               "|стоимость|500.00|3 380.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
               "Фирма 3|кол-во|200.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
               "|стоимость|200.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
               "Итого по типу|кол-во|700.00|70.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
               "|стоимость|700.00|3 380.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
               "Итого|кол-во|700.00|70.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
               "|стоимость|700.00|3 380.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
               "Итоги по типам клиентов||||||||||||",
               "Фирмы|кол-во|700.00|70.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
               "|стоимость|700.00|3 380.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
               "Частные лица|кол-во|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
               "|стоимость|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
               "Клиенты других "
               "эмитентов|кол-во|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
               "|стоимость|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
               "Итого по типам|кол-во|700.00|70.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
               "|стоимость|700.00|3 380.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
               "Всего|кол-во|700.00|70.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
               "|стоимость|700.00|3 380.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00"}));
}

// The firm group "Крупные" (Фирма 1) chosen and Фирма 3 out of work (kind 40): the group's kind
// takes its name, kind 40 is listed under its own head but counted in no kind's total, and of the
// summary's group lines only the firm group's stays.
TEST_F(OutletOperations, CountsAChosenGroupApartAndAnUnknownKindInNoTotal) {
    // A client out of work falls into kind 40, which has a head of its own in the list but no line
    // in the summary. The sales stay in the period, so the grand total has to keep them.
    session_.execute("UPDATE CLIENT SET IN_WORK = 0 WHERE ID = 3 AND WHO = 1");
    if (session_.inTransaction()) session_.commit();
    signInAs("OPERATOR");
    data::MemTable list;
    db::Query q(&session_);
    // The caption is put together in the query, as the window would show it, because the report
    // prints it as the head of the block.
    q.setSql(
        "SELECT '+' AS RCHECK, ID_EMITENT, ID_FILIAL, ID_POS, NAME, ADDRESS AS ADRES, "
        "'[0001,1,1]  ' || NAME AS CAPTION FROM POS WHERE ID_EMITENT = 1 AND ID_POS = 1");
    q.openInto(list);
    auto* dm = framework::TQMVBaseDM::Create<outletbook::TEXLClntKind>(
        nullptr, &session_, schematest::kSchema, &list, std::string(TESS_BIN_DIR));
    // The options a page would set are given to the module itself, before PrepareReport. The
    // group's name is passed beside its id and is what the heads and the summary print.
    dm->SplitBalance = true;
    dm->FirmGroup = 1;
    dm->FirmGroupName = "Крупные";
    framework::ReportRef report(dm->reportInterface());
    report->SetShowProgress(false);
    report->SetTitle("Оборот по клиентам-3");
    report->SetPeriod(core::DateTime::fromDate(2023, 6, 1),
                      core::DateTime::fromDateTime(2023, 6, 30, 23, 59, 59, 999));
    report->PrepareReport();
    // Driven without the window, the report has to be saved by the test; the file goes to the
    // test's temporary directory, and the save is asserted before the file is read.
    const std::string book = ::testing::TempDir() + "clntkind.xlsx";
    ASSERT_TRUE(report->SaveToFile(book));
    // "Итого" and "Всего" count both firms, 500 + 200 = 700.00. "Итого по типам" adds only the
    // three fixed kinds, which have nobody here, and so is 0.00: neither the chosen group's 500.00
    // nor the 200.00 of the firm out of work goes into it.
    EXPECT_EQ(
        lines(book, "CLNTKINDPRE", "BFGH", 1, 60, true),
        (Lines{"Клиент|Деньги|АИ-92|АИ-95", "[0001,1,1]  АЗС №1|||", "Группа фирм Крупные|||",
               "Фирма 1|500.00|70.00|0.00", "Итого по типу|500.00|70.00|0.00",
               "Фирмы вне работы|||", "Фирма 3|200.00|0.00|0.00", "Итого по типу|200.00|0.00|0.00",
               "Итого|700.00|70.00|0.00", "Итоги по типам клиентов|||", "Крупные|500.00|70.00|0.00",
               "Фирмы|0.00|0.00|0.00", "Частные лица|0.00|0.00|0.00",
               "Клиенты других эмитентов|0.00|0.00|0.00", "Итого по типам|0.00|0.00|0.00",
               "Всего|700.00|70.00|0.00"}));
}

// АЗС №1's turnover by scheme: 990803 (АИ-92 30 л 1500.00, terminal 120) on the fixed-price
// scheme 4, 990804 (30 л 1400.00, terminal 120) on the fixed-volume scheme 7 and in currency 2,
// the rest on the plain scheme 1 in currency 1.
TEST_F(OutletOperations, SumsTheServicesBySchemeWithTheirSubtotals) {
    // Schemes 4 and 7 differ by name but share one scheme type, "Фиксированная цена". They stand
    // as one line without detail and as two with it; the second currency separates them further.
    session_.execute("UPDATE TRN SET ID_SCHEME = 4 WHERE ID = 990803");
    session_.execute("UPDATE TRN SET ID_SCHEME = 7, ID_CURRENCY = 2 WHERE ID = 990804");
    if (session_.inTransaction()) session_.commit();
    signInAs("OPERATOR");
    // The last two flags have defaults, so the first two cases leave them out. Without detail the
    // schemes join: 30 + 30 = 60 л, 2 900.00. By price they part into 46.67 and 50.00, but not in
    // the summary. With quantities only, the two 30.00 lines remain because the split by price
    // still works with its column gone.
    const struct {
        const char* what;
        bool currency, schemes, fixed;
        const char* columns;
        Lines expected;
        bool prices = false, onlyAmount = false;
    } cases[] = {
        {"no detail: the currency, scheme, price and helper columns deleted",
         false,
         false,
         false,
         "BCEFGHI",
         {"[1,1,1] АЗС №1||||||",
          "Терминал|100|||||",
          "||Деньги (руб.)||||",
          "|||Обычная|700.00|700.00|700.00",
          "||Итого по услуге||700.00|700.00|700.00",
          "||АИ-92 (л)||||",
          "|||Обычная|10.00|480.00|500.00",
          "||Итого по услуге||10.00|480.00|500.00",
          "Итого по терминалу|||||1 180.00|1 200.00",
          "Терминал|120|||||",
          "||АИ-92 (л)||||",
          "|||Фиксированная цена|60.00|2 900.00|2 900.00",
          "||Итого по услуге||60.00|2 900.00|2 900.00",
          "Итого по терминалу|||||2 900.00|2 900.00",
          "Итого по ТО|||||4 080.00|4 100.00",
          "Всего|||||4 080.00|4 100.00",
          "||Итоги по услугам||||",
          "||Деньги (руб.)|Обычная|700.00|700.00|700.00",
          "||Итого по Деньги (руб.)||700.00|700.00|700.00",
          "||АИ-92 (л)|Обычная|10.00|480.00|500.00",
          "|||Фиксированная цена|60.00|2 900.00|2 900.00",
          "||Итого по АИ-92 (л)||70.00|3 380.00|3 400.00"}},
        {"currencies, schemes and the fixed-price subtotals",
         true,
         true,
         true,
         "BCEFGHJKL",
         {"[1,1,1] АЗС №1||||||||",
          "Терминал|100|||||||",
          "||Деньги (руб.)||||||",
          "|||Рубль (RUB)|||||",
          "||||Обычная||||",
          "|||||Обычная|700.00|700.00|",
          "||||Итого по типу схемы||700.00|700.00|",
          "|||Итого по валюте|||700.00|700.00|",
          "||Итого по услуге||||700.00|700.00|",
          "||АИ-92 (л)||||||",
          "|||Рубль (RUB)|||||",
          "||||Обычная||||",
          "|||||Обычная|480.00|500.00|",
          "||||Итого по типу схемы||480.00|500.00|",
          "|||Итого по валюте|||480.00|500.00|",
          "||Итого по услуге||||480.00|500.00|",
          "Итого по терминалу||||||1 180.00|1 200.00|",
          "Терминал|120|||||||",
          "||АИ-92 (л)||||||",
          "|||Рубль (RUB)|||||",
          "||||Фиксированная цена||||",
          "|||||Фиксированная цена|1 500.00|1 500.00|",
          "||||Итого по типу схемы||1 500.00|1 500.00|",
          "|||Итого по валюте|||1 500.00|1 500.00|",
          "|||Тенге (KZT)|||||",
          "||||Фиксированная цена||||",
          "|||||Фиксированный объём|1 400.00|1 400.00|",
          "||||Итого по типу схемы||1 400.00|1 400.00|",
          "|||Итого по валюте|||1 400.00|1 400.00|",
          "||Итого по услуге||||2 900.00|2 900.00|",
          "Итого по терминалу||||||2 900.00|2 900.00|",
          "Итого по ТО||||||4 080.00|4 100.00|",
          "Всего||||||4 080.00|4 100.00|",
          "||Итоги по услугам||||||",
          "||Деньги (руб.)|Рубль (RUB)|Обычная|Обычная|700.00|700.00|",
          "||||Итого по Обычная||700.00|700.00|",
          "|||Итого по Рубль (RUB)|||700.00|700.00|",
          "||Итого по Деньги (руб.)||||700.00|700.00|",
          "||АИ-92 (л)|Рубль (RUB)|Обычная|Обычная|480.00|500.00|",
          "||||Итого по Обычная||480.00|500.00|",
          "||||Фиксированная цена|Фиксированная цена|1 500.00|1 500.00|",
          "||||Итого по Фиксированн||1 500.00|1 500.00|",
          "|||Итого по Рубль (RUB)|||1 980.00|2 000.00|",
          "|||Тенге (KZT)|Фиксированная цена|Фиксированный объём|1 400.00|1 400.00|",
          "||||Итого по Фиксированн||1 400.00|1 400.00|",
          "|||Итого по Тенге (KZT)|||1 400.00|1 400.00|",
          "||||Итого по ФЦ||2 900.00|2 900.00|",
          "||Итого по АИ-92 (л)||||3 380.00|3 400.00|"}},
        {"by price: a line per price, the price beside the quantity",
         false,
         false,
         false,
         "BCEFGHIJ",
         {"[1,1,1] АЗС №1|||||||",
          "Терминал|100||||||",
          "||Деньги (руб.)|||||",
          "|||Обычная|1.00|700.00|700.00|700.00",
          "||Итого по услуге|||700.00|700.00|700.00",
          "||АИ-92 (л)|||||",
          "|||Обычная|48.00|10.00|480.00|500.00",
          "||Итого по услуге|||10.00|480.00|500.00",
          "Итого по терминалу||||||1 180.00|1 200.00",
          "Терминал|120||||||",
          "||АИ-92 (л)|||||",
          "|||Фиксированная цена|46.67|30.00|1 400.00|1 400.00",
          "|||Фиксированная цена|50.00|30.00|1 500.00|1 500.00",
          "||Итого по услуге|||60.00|2 900.00|2 900.00",
          "Итого по терминалу||||||2 900.00|2 900.00",
          "Итого по ТО||||||4 080.00|4 100.00",
          "Всего||||||4 080.00|4 100.00",
          "||Итоги по услугам|||||",
          "||Деньги (руб.)|Обычная||700.00|700.00|700.00",
          "||Итого по Деньги (руб.)|||700.00|700.00|700.00",
          "||АИ-92 (л)|Обычная||10.00|480.00|500.00",
          "|||Фиксированная цена||60.00|2 900.00|2 900.00",
          "||Итого по АИ-92 (л)|||70.00|3 380.00|3 400.00"},
         true,
         false},
        {"the quantities only: the sums go, and the price with them",
         false,
         false,
         false,
         "BCEFG",
         {"[1,1,1] АЗС №1||||",
          "Терминал|100|||",
          "||Деньги (руб.)||",
          "|||Обычная|700.00",
          "||Итого по услуге||700.00",
          "||АИ-92 (л)||",
          "|||Обычная|10.00",
          "||Итого по услуге||10.00",
          "Итого по терминалу||||",
          "Терминал|120|||",
          "||АИ-92 (л)||",
          "|||Фиксированная цена|30.00",
          "|||Фиксированная цена|30.00",
          "||Итого по услуге||60.00",
          "Итого по терминалу||||",
          "Итого по ТО||||",
          "Всего||||",
          "||Итоги по услугам||",
          "||Деньги (руб.)|Обычная|700.00",
          "||Итого по Деньги (руб.)||700.00",
          "||АИ-92 (л)|Обычная|10.00",
          "|||Фиксированная цена|60.00",
          "||Итого по АИ-92 (л)||70.00"},
         true,
         true},
    };
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1"});
    ASSERT_TRUE(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All five boxes are set in each case, since one window serves them all. The currency,
        // scheme, price and sum columns come and go with them, and the column letters of each case
        // fit the layout its boxes give.
        tick(w, "chkDivideOnCurrency", c.currency);
        tick(w, "chbSchemaTRNDetail", c.schemes);
        tick(w, "chkFPTotals", c.fixed);
        tick(w, "chkPriceSeparate", c.prices);
        tick(w, "chkOnlyAmount", c.onlyAmount);
        const std::string book =
            runFromReportPage(w, "Оборот по услугам в разрезе схем обслуживания");
        ASSERT_FALSE(book.empty());
        EXPECT_EQ(lines(book, "ServTurnSchemesCut", c.columns, 8, 90), c.expected);
    }
}

// The last service's subtotals follow every other service's rule: a correction of АИ-92 (the
// last service by id) of -70 л and -100.00 at terminal 100 brings its quantity to 0, while its
// sums are not; its subtotals by scheme type, currency, fixed price and service stay.
TEST_F(OutletOperations, KeepsTheLastServicesSubtotalsWhenItsQuantityTotalsZero) {
    session_.execute("UPDATE TRN SET ID_SCHEME = 4 WHERE ID = 990803");
    session_.execute("UPDATE TRN SET ID_SCHEME = 7, ID_CURRENCY = 2 WHERE ID = 990804");
    // The correction takes away as many litres as the service sold, 10 + 30 + 30 = 70, but only
    // 100.00 of its money. A rule that drops a subtotal when the quantity is 0 would lose sums
    // that are not 0.
    FixtureTrn correction[] = {{990805, core::DateTime::fromDateTime(2023, 6, 9, 9, 0, 0),
                                cardOf(1), 1, 2, -70, -100, 0, -100}};
    correction[0].operation = 4;
    addAtTerminals(correction, {100});
    signInAs("OPERATOR");
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1"});
    ASSERT_TRUE(w);
    // The three details are on together, so all four levels of subtotals appear: scheme type,
    // currency, fixed price and service.
    tick(w, "chkDivideOnCurrency", true);
    tick(w, "chbSchemaTRNDetail", true);
    tick(w, "chkFPTotals", true);
    const std::string book = runFromReportPage(w, "Оборот по услугам в разрезе схем обслуживания");
    ASSERT_FALSE(book.empty());
    // The whole sheet is read and the summary is cut out afterwards, because its first row depends
    // on the number of lines above it.
    const Lines all = lines(book, "ServTurnSchemesCut", "BCEFGHIJKL", 8, 90);
    const auto summary = std::find(all.begin(), all.end(), "||Итоги по услугам|||||||");
    ASSERT_NE(summary, all.end());
    // The plain scheme gives 10 - 70 = -60 л and 480 - 100 = 380.00. With the rouble's 30 л that
    // is -30, and the tenge's 30 л bring the service to 0.00 л but 3 280.00 and 3 300.00.
    EXPECT_EQ(Lines(summary, all.end()),
              (Lines{"||Итоги по услугам|||||||",
                     "||Деньги (руб.)|Рубль (RUB)|Обычная|Обычная|700.00|700.00|700.00|",
                     "||||Итого по Обычная||700.00|700.00|700.00|",
                     "|||Итого по Рубль (RUB)|||700.00|700.00|700.00|",
                     "||Итого по Деньги (руб.)||||700.00|700.00|700.00|",
                     "||АИ-92 (л)|Рубль (RUB)|Обычная|Обычная|-60.00|380.00|400.00|",
                     "||||Итого по Обычная||-60.00|380.00|400.00|",
                     "||||Фиксированная цена|Фиксированная цена|30.00|1 500.00|1 500.00|",
                     "||||Итого по Фиксированн||30.00|1 500.00|1 500.00|",
                     "|||Итого по Рубль (RUB)|||-30.00|1 880.00|1 900.00|",
                     "|||Тенге (KZT)|Фиксированная цена|Фиксированный объём|30.00|1 400.00|1 "
                     "400.00|",
                     "||||Итого по Фиксированн||30.00|1 400.00|1 400.00|",
                     "|||Итого по Тенге (KZT)|||30.00|1 400.00|1 400.00|",
                     "||||Итого по ФЦ||60.00|2 900.00|2 900.00|",
                     "||Итого по АИ-92 (л)||||0.00|3 280.00|3 300.00|"}));
}

using moduletest::everyCell;

// Each report family built a second time from the same page gives the same workbook: nothing
// the first build leaves behind (session lists, totals, columns made at run time) changes the
// second.
TEST_F(OutletOperations, EveryReportIsBuiltTwiceAlike) {
    // Goods sales, a second scheme and a second currency give the reports with many options
    // something to lay out. Without them the run-time columns and the settling of roubles would
    // not be exercised twice.
    addGoodsSales();
    session_.execute("UPDATE TRN SET ID_SCHEME = 7, ID_CURRENCY = 2 WHERE ID = 990804");
    if (session_.inTransaction()) session_.commit();
    signInAs("OPERATOR");
    // One entry a report, with the tab it works on, the boxes to tick and, where ticking is not
    // enough, a function for the page. An entry without such a function holds an empty one, which
    // the loop tests before calling.
    const struct {
        const char* report;
        bool groups;
        std::vector<const char*> boxes;  // ticked on the page
        std::function<void(QWidget*)> page = {};
    } cases[] = {
        {"Оборот по услугам", false, {"CheckBoxGoodTrn"}},
        {"Оборот по услугам с учетом смен на терминале", false, {}},
        {"Оборот по ценам с учетом смен на терминале", true, {}},
        {"Оборот по обслуживанию",
         false,
         {"chkUseZQKTrn", "chkServiceTotal", "CheckBoxPriceTerm_3"}},
        {"Оборот по клиентам-2", false, {}},
        {"Кредитование на ТО", false, {"chTrn15", "chTrn18", "chTrn17", "chTrn19", "chbEmission"}},
        {"Оборот по клиентам-3", false, {"CheckBoxShowSumprice", "chkSplitBalance"}},
        {"Отчет по операторским картам", false, {}},
        {"Оборот по обслуживанию-2", false, {"chbCardHolder"}},
        {"Тарифы терминала", false, {}},
        {"Оборот по услугам-2", false, {}},
        {"Оборот по клиентам с учетом смен на терминале", false, {}},
        {"Оборот по обслуживанию-3", false, {}},
        {"Оборот по услугам в разрезе эмитентов ТО", false, {}},
        {"История тарифов терминалов", false, {}},
        {"Акт сверки", false, {"chkShowTRNCount", "chbNeedAmountTotals"}},
        {"Оборот по услугам в разрезе схем обслуживания",
         false,
         {"chkDivideOnCurrency", "chbSchemaTRNDetail", "chkFPTotals"}},
        {"Дневные обороты с учетом смен на терминале", false, {"chkDivideTerm"}},
        {"Заблокированные эмитенты", false, {}},
        {"Оборот по клиентам с отображением НДС", false, {}},
        {"Оборот по картам", true, {"chkShowTotalSum"}},
        {"Оборот групп клиентов по группам ТО", true, {}},
        {"Транзакции карт",
         false,
         {"chkTrnCount6"},
         [](QWidget* w) {
             // Takes the whole period as the interval. In June no card is served twice on one day,
             // so with the interval of a day the condition of at least 2 would leave this report
             // empty.
             w->findChild<QComboBox*>("cbbComBoxTypeInterval6")->setCurrentIndex(0);
         }},
        {"Оборот по эмитентам", false, {"chkPriceBreakdown", "chkEmitShowPosAddress"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        // Each report gets a window of its own, so what one report leaves on the page is not the
        // next one's start. Within a case the window stays the same, as it is the second build
        // from it that is tested.
        auto* w = c.groups ? openMarked(true, {"[1]  Свои АЗС"})
                           : openMarked(false, {"[0001,1,1]  АЗС №1"});
        ASSERT_TRUE(w);
        for (const char* box : c.boxes) tick(w, box, true);
        if (c.page) c.page(w);
        const std::string first = runFromReportPage(w, c.report);
        ASSERT_FALSE(first.empty());
        // The first workbook is copied away because the second run may write to the same path, and
        // the test would then compare a file with itself. A copy left by an earlier run is
        // overwritten instead of stopping the test.
        const std::string kept = first + ".first.xlsx";
        std::filesystem::copy_file(first, kept, std::filesystem::copy_options::overwrite_existing);
        const std::string second = runFromReportPage(w, c.report);
        ASSERT_FALSE(second.empty());
        const std::string cells = everyCell(kept);
        // Two empty workbooks would be alike too. The least length makes sure that there is
        // something to compare.
        EXPECT_GT(cells.size(), 200u) << "the report wrote next to nothing";
        EXPECT_EQ(everyCell(second), cells);
        // The server keeps the marks: taken off, the next window starts unmarked.
        if (c.groups)
            mark(grid(w, "DBGrid2"), {rowOf(grid(w, "DBGrid2"), kGroupColumn, "[1]  Свои АЗС")});
        else
            mark(w->grid(), {rowOf(w->grid(), kPosColumn, "[0001,1,1]  АЗС №1")});
        // Closed only after the mark was switched off, since the next case opens a window and
        // marks the same row; a kept mark would be cleared by that.
        close(w);
    }
}

// A top-up of 1 at 10.00 times the service's id at АЗС №1's terminal 100 for each service up to
// 14, 16 and then 20 (besides the fixture's Деньги and АИ-92): the totals by service of the
// service operations and of the crediting keep the 14 services of lowest id and fold the rest
// into "Прочие"; those of the issuers' service turnover take the ids in their text order ("10"
// before "2"), so the 14 kept are 1, 10 to 19, 2, 20 and 3, and "Прочие" sums 4 to 9.
TEST_F(OutletOperations, FoldsTheServicesPastTheFourteenthIntoOthers) {
    signInAs("OPERATOR");
    // The services both reports keep up to Стоянка (14); the crediting has no АИ-92, whose
    // top-ups and debits are the account's, which the page leaves unticked.
    const Lines operations = {"Итого по услугам:||||||||",
                              "||Деньги||700.00|700.00||0.00|700.00",
                              "||АИ-92||70.00|3 400.00||20.00|3 380.00",
                              "||АИ-95||1.00|30.00||0.00|30.00",
                              "||АИ-98||1.00|40.00||0.00|40.00",
                              "||ДТ||1.00|50.00||0.00|50.00",
                              "||ДТ зимнее||1.00|60.00||0.00|60.00",
                              "||Газ||1.00|70.00||0.00|70.00",
                              "||АИ-100||1.00|80.00||0.00|80.00",
                              "||Товары||1.00|90.00||0.00|90.00",
                              "||Услуги мойки||1.00|100.00||0.00|100.00",
                              "||Масло||1.00|110.00||0.00|110.00",
                              "||Омыватель||1.00|120.00||0.00|120.00",
                              "||Кофе||1.00|130.00||0.00|130.00",
                              "||Стоянка||1.00|140.00||0.00|140.00"};
    // АИ-92 is missing, so there are 13 services here against 14 in the other list. The crediting
    // therefore has one place left: Шиномонтаж (15) is still shown by name, and "Прочие" begins at
    // service 16.
    const Lines credits = {
        "Итого по услугам:|||",      "|Деньги|300.00|300.00", "|АИ-95|1.00|30.00",
        "|АИ-98|1.00|40.00",         "|ДТ|1.00|50.00",        "|ДТ зимнее|1.00|60.00",
        "|Газ|1.00|70.00",           "|АИ-100|1.00|80.00",    "|Товары|1.00|90.00",
        "|Услуги мойки|1.00|100.00", "|Масло|1.00|110.00",    "|Омыватель|1.00|120.00",
        "|Кофе|1.00|130.00",         "|Стоянка|1.00|140.00"};
    // Takes the head by value, so the shared list stays as it is and can be used by the next case.
    auto then = [](Lines head, const Lines& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // The cases must stand in rising order of services, because the top-ups are added as the loop
    // goes and are not taken back. With 16 services the operations fold 150 + 160 = 310.00; with
    // 20 the crediting folds 160 to 200, together 900.00, and the issuers' turnover 40 to 90,
    // together 390.00.
    const struct {
        int services;
        const char* report;
        const char* sheet;
        const char* columns;
        Lines expected;  // from "Итого по услугам:" on
    } cases[] = {
        {14, "Оборот по обслуживанию", "POSServiceTrn", "BCJMNOPQR",
         then(operations, {"Всего|||||5 120.00||20.00|5 100.00"})},
        {14, "Кредитование на ТО", "Crediting", "BIJK", credits},
        {16, "Оборот по обслуживанию", "POSServiceTrn", "BCJMNOPQR",
         then(operations,
              {"||Прочие||2.00|310.00||0.00|310.00", "Всего|||||5 430.00||20.00|5 410.00"})},
        {16, "Кредитование на ТО", "Crediting", "BIJK",
         then(credits, {"|Шиномонтаж|1.00|150.00", "|Прочие|1.00|160.00"})},
        {20, "Кредитование на ТО", "Crediting", "BIJK",
         then(credits, {"|Шиномонтаж|1.00|150.00", "|Прочие|5.00|900.00"})},
        {20,
         "Оборот по обслуживанию-3",
         "POSEmitService",
         "BCDFGIKL",
         {"Итого по услугам:|||||||", "|||Деньги|700.00|700.00|0.00|700.00",
          "|||Услуги мойки|1.00|100.00|0.00|100.00", "|||Масло|1.00|110.00|0.00|110.00",
          "|||Омыватель|1.00|120.00|0.00|120.00", "|||Кофе|1.00|130.00|0.00|130.00",
          "|||Стоянка|1.00|140.00|0.00|140.00", "|||Шиномонтаж|1.00|150.00|0.00|150.00",
          "|||AdBlue|1.00|160.00|0.00|160.00", "|||Керосин|1.00|170.00|0.00|170.00",
          "|||Мазут|1.00|180.00|0.00|180.00", "|||АИ-80|1.00|190.00|0.00|190.00",
          "|||АИ-92|70.00|3 400.00|20.00|3 380.00", "|||Пропан|1.00|200.00|0.00|200.00",
          "|||АИ-95|1.00|30.00|0.00|30.00", "|||Прочие|6.00|390.00|0.00|390.00",
          "Всего|||||6 170.00|20.00|6 150.00"}},
    };
    auto* w = openMarked(false, {"[0001,1,1]  АЗС №1"});
    ASSERT_TRUE(w);
    tick(w, "chkServiceTotal", true);
    const core::DateTime day = core::DateTime::fromDateTime(2023, 6, 16, 10, 0, 0);
    // Starts at 2 because Деньги and АИ-92 already have operations from the fixture. It is
    // declared outside the loop so that each case adds only the services not yet there.
    int added = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.report) + " with " + std::to_string(c.services));
        // Adds nothing when the case needs no more services than the one before. The first case
        // adds the services 3 to 14, 30.00 to 140.00, together 1 020.00, which takes the total
        // from 4 100.00 to 5 120.00.
        for (; added < c.services; ++added) {
            const int service = added + 1;
            // Each service has a sum of its own, so a line in the wrong place, or a wrong service
            // folded into "Прочие", changes a figure and not only a name.
            const double sum = 10.0 * service;
            FixtureTrn topUp{990900 + service, day, cardOf(1), 1, service, 1, sum, 0, sum};
            topUp.operation = 11;
            topUp.terminal = 100;
            addTransaction(session_, topUp);
        }
        if (session_.inTransaction()) session_.commit();
        const std::string book = runFromReportPage(w, c.report);
        ASSERT_FALSE(book.empty());
        // The sheet's own last row is the limit, since the number of lines grows with the services
        // and a fixed one could cut off the totals at the end.
        const int last = sheet::Workbook::open(book).findSheet(c.sheet)->lastRow();
        const Lines all = lines(book, c.sheet, c.columns, 8, last);
        // Looks for the line that begins with the heading; the rest of it is bars, whose number
        // differs with the columns read. Everything from there to the end is compared, so an extra
        // line after "Прочие" would be noticed.
        const auto at = std::find_if(all.begin(), all.end(), [](const std::string& l) {
            return l.rfind("Итого по услугам:", 0) == 0;
        });
        ASSERT_NE(at, all.end());
        EXPECT_EQ(Lines(at, all.end()), c.expected);
    }
}
