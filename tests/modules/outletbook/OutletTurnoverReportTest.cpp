// "Оборот по ценам" and "Оборот по клиентам" (its eight variants), cell by cell, as the plain
// login OPERATOR, on the transactions below.
//
// June 2023 (the seed's transactions start in 2024); F is Фирма 1's card, P Частное лицо 1's,
// X Фирма 2's card of another issuer's client; prices after (and before) the discount, the
// terminal's price 51 where given:
//   # АЗС  client service  term  qty   price  (before)  before sum  discount  sum      FE240
//   1 №1   F      АИ-92    100   10    50.004            500.04     0         500.04   set
//   2 №1   F      АИ-92    100   20    50.001            1000.02    0         1000.02  -
//   3 №1   P      АИ-92    100   5     50.004            250.02     0         250.02   set
//   4 №1   F      Деньги   100   1000  0.95   (1)        1000.00    50.00     950.00   -
//   5 №1   X      АИ-95    100   20    52.25  (55)       1100.00    55.00     1045.00  set
//   6 №2   F      АИ-92    101   2     50.004            100.01     0         100.01   -
// All: before 3950.09, discount 105.00, sum 3845.09; at the terminal's prices 3882.00 (510.00,
// 1020.00, 255.00, 950.00, 1045.00, 102.00). VAT in the sums: АИ-92's VAT is cancelled at АЗС
// №1 until 30.06.2023, so 0 there; 158.33 (#4), 174.17 (#5), 16.67 (#6), 349.17 in all. With
// FE240: sums 1795.06, before 1850.06, discount 55.00, at the terminal's prices 1810.00.
// Totals by service and kopeck price: АИ-92 at 50.00 (50.001 and 50.004 together) 37 / 1850.09;
// Деньги 1000 / 950.00; АИ-95 20 / 1045.00.

#include "OutletTestSupport.h"

#include "core/DateTime.h"
#include "core/Rounding.h"
#include "sheet/CellRef.h"
#include "widgets/TScrollDateTime.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include <charconv>

namespace {

using namespace outlettest;

class OutletTurnoverReport : public OutletTest {
protected:
    void SetUp() override {
        OutletTest::SetUp();
        auto cardOf = [&](int client, int who) {
            return session_.scalar("SELECT MIN(ID) FROM CARD WHERE ID_CLIENT = :C AND WHO = :W",
                                   {{"C", client}, {"W", who}});
        };
        const core::Variant f = cardOf(1, 1), p = cardOf(1, 0), x = cardOf(2, 1);
        const Trn trn[] = {
            {1, 100, f, 1, 1, 1, 2, 10, 50.004, 50.004, 500.04, 0, 500.04, true, 51},
            {1, 100, f, 1, 1, 1, 2, 20, 50.001, 50.001, 1000.02, 0, 1000.02, false, 51},
            {1, 100, p, 1, 0, 1, 2, 5, 50.004, 50.004, 250.02, 0, 250.02, true, 51},
            {1, 100, f, 1, 1, 1, 1, 1000, 0.95, 1, 1000, 50, 950, false, 0},
            {1, 100, x, 2, 1, 0, 3, 20, 52.25, 55, 1100, 55, 1045, true, 0},
            {2, 101, f, 1, 1, 1, 2, 2, 50.004, 50.004, 100.01, 0, 100.01, false, 51}};
        for (const Trn& t : trn) insert(t);
        if (session_.inTransaction()) session_.commit();
        signInAs("OPERATOR");
    }

    struct Trn {
        int pos, terminal;
        core::Variant card;
        int client, who, own, service;
        double amount, price, beforePrice, before, discount, after;
        bool fe;
        double terminalPrice;  // 0: none
    };
    // A transaction of June 2023, ids from 991001 on.
    void insert(const Trn& t) {
        const core::Variant none;
        session_.execute(
            "INSERT INTO TRN (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, "
            "ID_OPERATION, ID_CURRENCY, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, "
            "AFTER_SUMPRICE, AFTER_PRICE, TERMINAL_PRICE, TERMINAL_SUM, FE240) VALUES (:ID, "
            ":D, :D, :K, :C, :W, 1, 1, :P, :T, :OWN, :S, 1, 1, :A, :BP, :B, :DI, :AF, :PR, "
            ":TP, :TS, :FE)",
            {{"ID", nextId_},
             {"D", core::DateTime::fromDateTime(2023, 6, 10 + nextId_ % 10, 12, 0, 0)},
             {"K", t.card},
             {"C", t.client},
             {"W", t.who},
             {"P", t.pos},
             {"T", t.terminal},
             {"OWN", t.own},
             {"S", t.service},
             {"A", t.amount},
             {"BP", t.beforePrice},
             {"B", t.before},
             {"DI", t.discount},
             {"AF", t.after},
             {"PR", t.price},
             {"TP", t.terminalPrice ? core::Variant(t.terminalPrice) : none},
             {"TS", t.terminalPrice ? core::Variant(t.terminalPrice * t.amount) : none},
             {"FE", t.fe ? core::Variant(std::string("A1")) : none}});
        ++nextId_;
    }
    int nextId_ = 991001;

    framework::ReportWindow* openMarked() {
        auto* w = openOutlet();
        if (!w) return nullptr;
        const QString title = "[ Эмитент, Филиал, №ТО ] Название";
        mark(w->grid(), {rowOf(w->grid(), title, "[0001,1,1]  АЗС №1"),
                         rowOf(w->grid(), title, "[0001,1,2]  АЗС №2")});
        w->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2023, 6, 1));
        w->ScrollDateTime()->setEndDate(core::DateTime::fromDateTime(2023, 6, 30, 23, 59, 59, 999));
        return w;
    }
    static void check(QWidget* w, const char* box, bool on) {
        auto* b = w->findChild<QCheckBox*>(box);
        ASSERT_TRUE(b) << box;
        b->setChecked(on);
    }
    // The first row from `from` on whose cell in `column` shows `text`; 0 for none.
    static int rowWith(const std::string& book, const std::string& sheet, const char* column,
                       const std::string& text, int from = 1) {
        for (int row = from; row < 150; ++row)
            if (cell(book, sheet, column + std::to_string(row)) == text) return row;
        return 0;
    }
    static std::string at(const std::string& book, const std::string& sheet, char column, int row) {
        return cell(book, sheet, std::string(1, column) + std::to_string(row));
    }
};

// A price is a line at its price in kopecks, as it is printed: АИ-92 at 50.001 and at 50.004 is
// one line at 50.00 whose figures are those of its total; the lines and totals of each point of
// sale add up to the report's. No value written holds a server's sum with a binary tail: АЗС №2's
// АИ-95 sold at one price for 95.66 and 0.10 (95.76 together) after a discount of 0.01 each.
TEST_F(OutletTurnoverReport, PricesAreLinesAtTheirPriceInKopecksAndAddUpToTheirTotals) {
    const core::Variant x =
        session_.scalar("SELECT MIN(ID) FROM CARD WHERE ID_CLIENT = 2 AND WHO = 1");
    insert({2, 101, x, 2, 1, 0, 3, 1.7, 56.27, 56.28, 95.67, 0.01, 95.66, false, 0});
    insert({2, 101, x, 2, 1, 0, 3, 0.1, 56.27, 56.28, 0.11, 0.01, 0.1, false, 0});
    session_.commit();
    auto* w = openMarked();
    ASSERT_TRUE(w);
    check(w, "CheckBoxPriceTotal", true);
    check(w, "chbAmountSummary", true);
    const std::string book = runFromReportPage(w, "Оборот по ценам");
    ASSERT_FALSE(book.empty());
    const std::string s = "PriceGroup";
    EXPECT_EQ(cell(book, s, "B1"), "Оборот по ценам (АЗС)");
    const int first = rowWith(book, s, "B", "[0001,1,1]  АЗС №1");
    const int second = rowWith(book, s, "B", "[0001,1,2]  АЗС №2");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    // АИ-92 at АЗС №1: one line at 50.00, then its total with the same figures.
    const int line = rowWith(book, s, "B", "АИ-92", first);
    ASSERT_GT(line, 0);
    EXPECT_GT(rowWith(book, s, "B", "АИ-92", line + 1), second) << "one line of АИ-92 at АЗС №1";
    const int total = rowWith(book, s, "B", "Итого по услуге:", line);
    ASSERT_GT(total, line);
    const struct {
        int row;
        char column;
        const char* text;
    } cells[] = {{line, 'F', "35.00"},
                 {line, 'G', "50.00"},
                 {line, 'K', "1 750.08"},
                 {total, 'F', "35.00"},
                 {total, 'K', "1 750.08"}};
    for (const auto& c : cells)
        EXPECT_EQ(at(book, s, c.column, c.row), c.text) << c.column << c.row;
    const int money = rowWith(book, s, "B", "Деньги", first);
    ASSERT_GT(money, 0);
    EXPECT_EQ(at(book, s, 'H', money), "1 000.00");
    EXPECT_EQ(at(book, s, 'I', money), "1.00") << "the price before the discount";
    EXPECT_EQ(at(book, s, 'J', money), "50.00");
    EXPECT_EQ(at(book, s, 'K', money), "950.00");
    EXPECT_EQ(at(book, s, 'A', money), "") << "the service's id is emptied after the build";
    const int all = rowWith(book, s, "B", "Всего:");
    ASSERT_GT(all, second);
    EXPECT_EQ(at(book, s, 'H', all), "4 045.87");
    EXPECT_EQ(at(book, s, 'J', all), "105.02");
    EXPECT_EQ(at(book, s, 'K', all), "3 940.85");
    EXPECT_EQ(at(book, s, 'F', all), "1 058.80") << "the quantity summed with its option";
    // АЗС №2's АИ-95: its discount 0.02 and sum 95.76 as stored, no tail.
    sheet::Workbook wb = sheet::Workbook::open(book);
    const sheet::Worksheet& ws = *wb.findSheet(s);
    std::string tails;
    for (int r = 1; r <= ws.lastRow(); ++r)
        for (int c = 1; c <= 12; ++c) {
            // The values the report writes; a total is a formula its reader works out.
            const core::Variant v = ws.variant(r, c);
            if (!v.isNumeric() || !ws.formula(r, c).empty()) continue;
            const double d = v.toDouble();
            if (d != core::roundHalfAwayFromZero(d, 3))
                tails += sheet::columnName(c) + std::to_string(r) + "=" + std::to_string(d) + " ";
        }
    EXPECT_EQ(tails, "");
    const int ai95 = rowWith(book, s, "B", "АИ-95", second);
    ASSERT_GT(ai95, second);
    EXPECT_EQ(at(book, s, 'K', ai95), "95.76");
    EXPECT_EQ(ws.variant(ai95, sheet::columnNumber("K")).toDouble(), 95.76);
}

// Without the totals by service their rows stay hidden and empty: no class leaves a template
// mark ("#DS_2.SERVICE") in its saved sheet.
TEST_F(OutletTurnoverReport, WithoutTheTotalsByServiceNoTemplateMarkIsLeft) {
    const struct {
        const char* sheet;
        int sort;
        bool trn, fe;
    } cases[] = {{"Clnt", 0, false, false},    {"ClntFE", 0, false, true},
                 {"ClntTrn", 0, true, false},  {"ClntTrnFE", 0, true, true},
                 {"Clnt2", 1, false, false},   {"Clnt2FE", 1, false, true},
                 {"Clnt2Trn", 1, true, false}, {"Clnt2TrnFE", 1, true, true}};
    auto* w = openMarked();
    ASSERT_TRUE(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        w->findChild<QGroupBox*>("boxSort")->findChildren<QRadioButton*>().at(c.sort)->setChecked(
            true);
        check(w, "chkShowTrn", c.trn);
        check(w, "CB_FE240", c.fe);
        check(w, "chkShowSRVTotal", false);
        const std::string book = runFromReportPage(w, "Оборот по клиентам");
        ASSERT_FALSE(book.empty());
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet(c.sheet);
        ASSERT_TRUE(ws);
        const std::optional<sheet::Range> used = ws->usedRange();
        ASSERT_TRUE(used);
        std::vector<std::string> marks;
        for (int row = used->firstRow; row <= used->lastRow; ++row)
            for (int column = used->firstColumn; column <= used->lastColumn; ++column) {
                const std::string text = ws->displayText(row, column);
                if (text.size() > 1 && text[0] == '#' && text[1] != '#' && text[1] != ' ')
                    marks.push_back(std::to_string(row) + "," + std::to_string(column) + ": " +
                                    text);
            }
        EXPECT_EQ(marks, std::vector<std::string>{});
    }
}

// Each of the eight classes, with every column kept: the grand total, the totals by service
// and kopeck price, the sums with FE240, and the lines a class prints.
TEST_F(OutletTurnoverReport, EveryClientVariantSumsTheSameTransactions) {
    const struct {
        const char* sheet;
        int sort;
        bool trn, fe;
        char label, sum, vat;        // columns: the totals' texts, the sum, the VAT
        char totalsName, totalsSum;  // the totals by service
        char lineKey;                // a line's column naming a client or service
        const char* lineText;
        int lines;  // lines showing `lineText` in `lineKey`
    } cases[] = {
        {"Clnt", 0, false, false, 'E', 'M', 'N', 'F', 'M', 'E', "Частное лицо 1", 2},
        {"ClntFE", 0, false, true, 'E', 'J', 'K', 'E', 'J', 'E', "Частное лицо 1", 1},
        {"ClntTrn", 0, true, false, 'B', 'N', 'N', 'F', 'N', 'F', "АИ-92", 4},
        {"ClntTrnFE", 0, true, true, 'B', 'N', 'N', 'F', 'N', 'F', "АИ-92", 4},
        {"Clnt2", 1, false, false, 'E', 'M', 'N', 'F', 'M', 'F', "АИ-92", 6},
        {"Clnt2FE", 1, false, true, 'E', 'J', 'K', 'E', 'J', 'E', "АИ-92", 3},
        {"Clnt2Trn", 1, true, false, 'B', 'N', 'N', 'F', 'N', 'F', "АИ-92", 4},
        {"Clnt2TrnFE", 1, true, true, 'B', 'N', 'N', 'F', 'N', 'F', "АИ-92", 4},
    };
    auto* w = openMarked();
    ASSERT_TRUE(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        w->findChild<QGroupBox*>("boxSort")->findChildren<QRadioButton*>().at(c.sort)->setChecked(
            true);
        check(w, "chkShowTrn", c.trn);
        check(w, "CB_FE240", c.fe);
        check(w, "chbPriceGroup", true);
        for (const char* box :
             {"chkShowVAT", "chkShowSRVTotal", "chkTurnoverByClientTermPrice", "chkShowCardHolder"})
            check(w, box, true);
        const std::string book = runFromReportPage(w, "Оборот по клиентам");
        ASSERT_FALSE(book.empty());
        const std::string s = c.sheet;
        EXPECT_EQ(cell(book, s, "B1"), "Оборот по клиентам (АЗС)");
        const int all = rowWith(book, s, std::string(1, c.label).c_str(), "Всего:");
        ASSERT_GT(all, 0);
        EXPECT_EQ(at(book, s, c.sum, all), "3 845.09");
        int vatRow = all;
        if (c.fe) {
            const int fe = rowWith(book, s, std::string(1, c.label).c_str(), "В т.ч. с FE240:");
            ASSERT_EQ(fe, all + 1);
            EXPECT_EQ(at(book, s, c.sum, fe), "1 795.06");
            vatRow = fe;
        }
        if (c.trn)
            EXPECT_EQ(at(book, s, c.vat, vatRow + 1), "349.17");
        else
            EXPECT_EQ(at(book, s, c.vat, all), "349.17");
        // The totals by service: АИ-92's four prices in one line (by kopeck price where kept).
        const int totals = rowWith(book, s, std::string(1, c.totalsName).c_str(), "АИ-92", all);
        ASSERT_GT(totals, all);
        EXPECT_EQ(at(book, s, c.totalsSum, totals), "1 850.09");
        EXPECT_EQ(rowWith(book, s, std::string(1, c.totalsName).c_str(), "АИ-92", totals + 1), 0);
        const int money = rowWith(book, s, std::string(1, c.totalsName).c_str(), "Деньги", all);
        ASSERT_GT(money, all);
        EXPECT_EQ(at(book, s, c.totalsSum, money), "950.00");
        int lines = 0;
        for (int row = rowWith(book, s, std::string(1, c.lineKey).c_str(), c.lineText); row > 0;
             row = rowWith(book, s, std::string(1, c.lineKey).c_str(), c.lineText, row + 1))
            if (row < all) ++lines;
        EXPECT_EQ(lines, c.lines);
    }
}

// A price is grouped and printed in kopecks as money is rounded everywhere, halves away from
// zero on its decimal value: 12.345 (a double just below the half) and 12.35 are one line at
// 12.35, 1.005 is a line at 1.01.
TEST_F(OutletTurnoverReport, TheTotalsByPriceRoundAHalfKopeckAwayFromZero) {
    const core::Variant f =
        session_.scalar("SELECT MIN(ID) FROM CARD WHERE ID_CLIENT = 1 AND WHO = 1");
    for (const double price : {12.345, 12.35, 1.005})
        insert({1, 100, f, 1, 1, 1, 3, 1, price, price, price, 0, price, false, 0});
    session_.commit();
    auto* w = openMarked();
    ASSERT_TRUE(w);
    w->findChild<QGroupBox*>("boxSort")->findChildren<QRadioButton*>().at(0)->setChecked(true);
    check(w, "chkShowTrn", true);
    check(w, "CB_FE240", false);
    check(w, "chkShowSRVTotal", true);
    const std::string book = runFromReportPage(w, "Оборот по клиентам");
    ASSERT_FALSE(book.empty());
    const std::string s = "ClntTrn";
    const int all = rowWith(book, s, "B", "Всего:");
    ASSERT_GT(all, 0);
    std::vector<std::string> lines;  // price | quantity of each АИ-95 line of the totals
    for (int row = rowWith(book, s, "F", "АИ-95", all); row > 0;
         row = rowWith(book, s, "F", "АИ-95", row + 1))
        lines.push_back(at(book, s, 'H', row) + " | " + at(book, s, 'G', row));
    EXPECT_EQ(lines, (std::vector<std::string>{"1.01 | 1.00", "12.35 | 2.00", "52.25 | 20.00"}));
}

// A total by service and price is money to the kopeck however its lines add up in binary:
// АИ-98 at 0.10 sold for 0.10, 0.20 and 0.30 is 0.60, not 0.6000000000000001.
TEST_F(OutletTurnoverReport, TheTotalsByServiceHoldNoBinaryTail) {
    const core::Variant f =
        session_.scalar("SELECT MIN(ID) FROM CARD WHERE ID_CLIENT = 1 AND WHO = 1");
    for (const double amount : {1.0, 2.0, 3.0})
        insert({1, 100, f, 1, 1, 1, 4, amount, 0.1, 0.1, amount / 10, 0, amount / 10, false, 0});
    session_.commit();
    auto* w = openMarked();
    ASSERT_TRUE(w);
    w->findChild<QGroupBox*>("boxSort")->findChildren<QRadioButton*>().at(0)->setChecked(true);
    check(w, "chkShowTrn", true);
    check(w, "CB_FE240", false);
    check(w, "chkShowSRVTotal", true);
    const std::string book = runFromReportPage(w, "Оборот по клиентам");
    ASSERT_FALSE(book.empty());
    const std::string s = "ClntTrn";
    const int total = rowWith(book, s, "F", "АИ-98", rowWith(book, s, "B", "Всего:"));
    ASSERT_GT(total, 0);
    EXPECT_EQ(at(book, s, 'G', total), "6.00");
    sheet::Workbook wb = sheet::Workbook::open(book);
    const sheet::Worksheet& ws = *wb.findSheet(s);
    std::string values;
    for (int c = 1; c <= 15; ++c) {
        const core::Variant v = ws.variant(total, c);
        if (!v.isNumeric() || !ws.formula(total, c).empty()) continue;
        char text[32];
        *std::to_chars(text, text + sizeof text, v.toDouble()).ptr = '\0';  // shortest exact
        values += (values.empty() ? "" : " ") + std::string(text);
    }
    EXPECT_EQ(values, "6 0.1 0.6 0 0.6") << "quantity, price, sums before and after the discount";
}

// Without VAT and the terminal's prices the columns go, right to left; own clients alone leave
// the other issuer's client (АИ-95) out, and no totals leave no totals block.
TEST_F(OutletTurnoverReport, OptionsTakeColumnsAndClientsOut) {
    auto* w = openMarked();
    ASSERT_TRUE(w);
    w->findChild<QGroupBox*>("boxSort")->findChildren<QRadioButton*>().at(0)->setChecked(true);
    check(w, "chkShowTrn", false);
    check(w, "CB_FE240", false);
    check(w, "chbPriceGroup", false);
    for (const char* box :
         {"chkShowVAT", "chkShowSRVTotal", "chkTurnoverByClientTermPrice", "chkAllowExtClients1"})
        check(w, box, false);
    const std::string book = runFromReportPage(w, "Оборот по клиентам");
    ASSERT_FALSE(book.empty());
    const int all = rowWith(book, "Clnt", "E", "Всего:");
    ASSERT_GT(all, 0);
    // M (the sum) moved to K: N went, then J and I.
    EXPECT_EQ(at(book, "Clnt", 'K', all), "2 800.09");
    EXPECT_EQ(at(book, "Clnt", 'I', all), "2 850.09") << "the sum before the discount";
    EXPECT_EQ(at(book, "Clnt", 'L', all), "");
    EXPECT_EQ(rowWith(book, "Clnt", "F", "АИ-95"), 0);
    EXPECT_EQ(rowWith(book, "Clnt", "F", "Итого по услугам:"), 0);
    // Without the price split a client's service is one line: Фирма 1's АИ-92 at АЗС №1.
    const int firm = rowWith(book, "Clnt", "E", "Фирма 1");
    ASSERT_GT(firm, 0);
    EXPECT_EQ(at(book, "Clnt", 'F', firm), "АИ-92");
    EXPECT_EQ(at(book, "Clnt", 'H', firm), "30.00");
    EXPECT_EQ(at(book, "Clnt", 'K', firm), "1 500.06");
}

}  // namespace
