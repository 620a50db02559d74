// "Оборот по услугам" on the transactions below, cell by cell.
//
// June 2023 (the seed's transactions start in 2024), a client's card of the seed:
//   АЗС №1: АИ-92 10 л, 500.00 before the discount, discount 20.00, 480.00;
//           АИ-92 5 л, 250.00, no discount, 250.00;
//           Деньги 1000, 1000.00, no discount, 1000.00;
//           АИ-95 20 л, 1100.00, discount 55.50, 1044.50, another issuer's card;
//   АЗС №2: АИ-92 2 л, 100.00, discount 1.00, 99.00.
// So АЗС №1: Деньги 1000 / 1000.00 / 0 / 1000.00, АИ-92 15 / 750.00 / 20.00 / 730.00, АИ-95
// 20 / 1100.00 / 55.50 / 1044.50, its total 2850.00 / 75.50 / 2774.50; АЗС №2: АИ-92 2 /
// 100.00 / 1.00 / 99.00; all: 2950.00 / 76.50 / 2873.50; by service АИ-92 17 / 850.00 / 21.00 /
// 829.00.

#include "OutletTestSupport.h"

#include "POSReports.h"

#include "ModalReader.h"

#include "core/DateTime.h"
#include "sheet/CellRef.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"
#include "widgets/TScrollDateTime.h"

#include <QCheckBox>

namespace {

using namespace outlettest;

class OutletServiceReport : public OutletTest {
protected:
    void SetUp() override {
        OutletTest::SetUp();
        const db::RowSet card = session_.fetch("SELECT ID FROM CARD ORDER BY ID");
        ASSERT_GT(card.size(), 0u);
        const struct {
            int pos;
            int service;
            double amount, before, discount, after;
            int own;
        } trn[] = {{1, 2, 10, 500, 20, 480, 1},
                   {1, 2, 5, 250, 0, 250, 1},
                   {1, 1, 1000, 1000, 0, 1000, 1},
                   {1, 3, 20, 1100, 55.5, 1044.5, 0},
                   {2, 2, 2, 100, 1, 99, 1}};
        int id = 990001;
        for (const auto& t : trn) {
            const core::DateTime when =
                core::DateTime::fromDateTime(2023, 6, 10 + id % 10, 12, 0, 0);
            addTransaction(session_, {id++, when, card.value(0, "ID").toInt64(), t.pos, t.service,
                                      t.amount, t.before, t.discount, t.after, t.own});
        }
        if (session_.inTransaction()) session_.commit();
    }
    std::string run(framework::ReportWindow* w) {
        w->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2023, 6, 1));
        w->ScrollDateTime()->setEndDate(core::DateTime::fromDateTime(2023, 6, 30, 23, 59, 59, 999));
        return runFromReportPage(w, "Оборот по услугам");
    }
    // The first row from `from` on whose cell in `column` shows `text`; 0 for none.
    static int rowWith(const std::string& book, const char* column, const std::string& text,
                       int from = 1) {
        for (int row = from; row < 120; ++row)
            if (cell(book, "Service", column + std::to_string(row)) == text) return row;
        return 0;
    }
};

TEST_F(OutletServiceReport, SumsEachPointOfSalesServicesAndTheTotalsByService) {
    auto* w = openOutlet();
    ASSERT_TRUE(w);
    mark(w->grid(), {rowOf(w->grid(), "[ Эмитент, Филиал, №ТО ] Название", "[0001,1,1]  АЗС №1"),
                     rowOf(w->grid(), "[ Эмитент, Филиал, №ТО ] Название", "[0001,1,2]  АЗС №2")});
    w->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
    const std::string book = run(w);
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(cell(book, "Service", "A1"), "Оборот по услугам (АЗС)");
    {
        // Without the fixed prices and the currency their columns take no room.
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet("Service");
        ASSERT_TRUE(ws);
        for (const char* hidden : {"F", "G", "H", "L"})
            EXPECT_EQ(ws->columnWidth(sheet::columnNumber(hidden)), 0) << hidden;
        EXPECT_GT(ws->columnWidth(sheet::columnNumber("I")), 0);
    }
    const int first = rowWith(book, "A", "[0001,1,1]  АЗС №1");
    ASSERT_GT(first, 0);
    const int second = rowWith(book, "A", "[0001,1,2]  АЗС №2");
    ASSERT_GT(second, first);
    const struct {
        int from;
        const char* service;
        const char* amount;
        const char* before;
        const char* discount;
        const char* sum;
    } lines[] = {{first, "Деньги", "1 000.00", "1 000.00", "0.00", "1 000.00"},
                 {first, "АИ-92", "15.00", "750.00", "20.00", "730.00"},
                 {first, "АИ-95", "20.00", "1 100.00", "55.50", "1 044.50"},
                 {second, "АИ-92", "2.00", "100.00", "1.00", "99.00"}};
    for (const auto& l : lines) {
        const int row = rowWith(book, "I", l.service, l.from);
        ASSERT_GT(row, 0) << l.service;
        const std::string r = std::to_string(row);
        EXPECT_EQ(cell(book, "Service", "J" + r), l.amount) << l.service;
        EXPECT_EQ(cell(book, "Service", "K" + r), l.before) << l.service;
        EXPECT_EQ(cell(book, "Service", "M" + r), l.discount) << l.service;
        EXPECT_EQ(cell(book, "Service", "N" + r), l.sum) << l.service;
    }
    const int total1 = rowWith(book, "A", "Итого:", first);
    EXPECT_EQ(cell(book, "Service", "N" + std::to_string(total1)), "2 774.50");
    const int all = rowWith(book, "A", "Всего:");
    ASSERT_GT(all, second);
    EXPECT_EQ(cell(book, "Service", "K" + std::to_string(all)), "2 950.00");
    EXPECT_EQ(cell(book, "Service", "M" + std::to_string(all)), "76.50");
    EXPECT_EQ(cell(book, "Service", "N" + std::to_string(all)), "2 873.50");
    const int byService = rowWith(book, "I", "АИ-92", all);
    ASSERT_GT(byService, all);
    // The summary's "+17" and "+829" show as the cells' numbers.
    EXPECT_EQ(cell(book, "Service", "J" + std::to_string(byService)), "17.00");
    EXPECT_EQ(cell(book, "Service", "N" + std::to_string(byService)), "829.00");
}

// The server's sums are written as money and quantities are, without a binary tail: АЗС №2's
// ДТ sold twice for 95.66 and 0.10 (95.76 together, 1.7 and 0.1 litres) before a discount of
// 0.01 each, in its line and in the summary by service.
TEST_F(OutletServiceReport, WritesTheServersSumsWithoutBinaryTails) {
    const std::int64_t card = session_.scalar("SELECT MIN(ID) FROM CARD").toInt64();
    addTransaction(session_, {990101, core::DateTime::fromDateTime(2023, 6, 20, 12, 0, 0), card, 2,
                              4, 1.7, 95.67, 0.01, 95.66, 1});
    addTransaction(session_, {990102, core::DateTime::fromDateTime(2023, 6, 21, 12, 0, 0), card, 2,
                              4, 0.1, 0.11, 0.01, 0.1, 1});
    session_.commit();
    auto* w = openOutlet();
    ASSERT_TRUE(w);
    mark(w->grid(), {rowOf(w->grid(), "[ Эмитент, Филиал, №ТО ] Название", "[0001,1,2]  АЗС №2")});
    w->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
    const std::string book = run(w);
    ASSERT_FALSE(book.empty());
    const std::string name = session_.scalar("SELECT NAME FROM SERVICE WHERE ID = 4").toString();
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet& ws = *workbook.findSheet("Service");
    int lines = 0;
    for (int row = rowWith(book, "I", name); row > 0; row = rowWith(book, "I", name, row + 1)) {
        ++lines;
        SCOPED_TRACE(row);
        const std::pair<const char*, double> figures[] = {
            {"J", 1.8}, {"K", 95.78}, {"M", 0.02}, {"N", 95.76}};
        for (const auto& [column, value] : figures)
            EXPECT_EQ(ws.variant(row, sheet::columnNumber(column)).toDouble(), value) << column;
    }
    EXPECT_EQ(lines, 2) << "its line and its line of the summary by service";
}

// Other issuers' clients alone: АЗС №2 has none and leaves no block.
TEST_F(OutletServiceReport, CountsOtherIssuersClientsAlone) {
    auto* w = openOutlet();
    ASSERT_TRUE(w);
    mark(w->grid(), {rowOf(w->grid(), "[ Эмитент, Филиал, №ТО ] Название", "[0001,1,1]  АЗС №1"),
                     rowOf(w->grid(), "[ Эмитент, Филиал, №ТО ] Название", "[0001,1,2]  АЗС №2")});
    w->findChild<QCheckBox*>("chbIncSelfClients")->click();
    const std::string book = run(w);
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(rowWith(book, "A", "[0001,1,2]  АЗС №2"), 0);
    EXPECT_EQ(rowWith(book, "I", "АИ-92"), 0);
    const int all = rowWith(book, "A", "Всего:");
    ASSERT_GT(all, 0);
    EXPECT_EQ(cell(book, "Service", "N" + std::to_string(all)), "1 044.50");
}

// The totals by service: the 14 of lowest id and "Прочие" summing the rest, left out only when
// every one of its sums is 0 (a quantity of 0 alone does not drop a sum).
TEST(OutletServiceTotals, FoldsFromTheFifteenthServiceOn) {
    using outletbook::ServiceTotal;
    auto services = [](int count, double amount) {
        std::vector<ServiceTotal> t;
        for (int id = count; id >= 1; --id)
            t.push_back({id, "S" + std::to_string(id), amount, 10, 1, 9});
        return t;
    };
    const struct {
        int count;
        double amount;
        std::size_t shown;
        double othersSum;
    } cases[] = {{14, 1, 14, -1}, {15, 1, 15, 9}, {20, 1, 15, 54}, {20, 0, 15, 54}};
    for (const auto& c : cases) {
        const auto shown = outletbook::foldServiceTotals(services(c.count, c.amount), "Прочие");
        ASSERT_EQ(shown.size(), c.shown) << c.count;
        EXPECT_EQ(shown.front().id, 1);
        if (c.othersSum < 0) continue;
        EXPECT_EQ(shown.back().id, 99);
        EXPECT_EQ(shown.back().service, "Прочие");
        EXPECT_EQ(shown.back().sum, c.othersSum) << c.count;
    }
    std::vector<ServiceTotal> zero = services(16, 1);
    zero[0] = {16, "S16", 0, 0, 0, 0};
    zero[1] = {15, "S15", 0, 0, 0, 0};
    EXPECT_EQ(outletbook::foldServiceTotals(zero, "Прочие").size(), 14u) << "all of the rest 0";
    EXPECT_EQ(outletbook::signedTotal(5), "+5");
    EXPECT_EQ(outletbook::signedTotal(-5), "-5");
    EXPECT_EQ(outletbook::signedTotal(0), "0");
}

}  // namespace

// With the goods transactions counted (one of АЗС №1's АИ-92 sales is a goods check) the same
// lines come from the goods routines on their own sheet, without the totals by service, by the
// issuer and the client kind as the page asks; the service stays in F without the currency.
TEST_F(OutletServiceReport, CountsTheGoodsTransactionsOnTheirOwnSheet) {
    session_.execute("UPDATE TRN SET IS_ZQK = 1 WHERE ID = 990002");
    if (session_.inTransaction()) session_.commit();
    auto* w = openOutlet();
    ASSERT_TRUE(w);
    mark(w->grid(), {rowOf(w->grid(), "[ Эмитент, Филиал, №ТО ] Название", "[0001,1,1]  АЗС №1"),
                     rowOf(w->grid(), "[ Эмитент, Филиал, №ТО ] Название", "[0001,1,2]  АЗС №2")});
    w->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
    w->findChild<QCheckBox*>("CheckBoxGoodTrn")->click();
    EXPECT_FALSE(w->findChild<QCheckBox*>("CheckBox1")->isChecked());
    EXPECT_FALSE(w->findChild<QCheckBox*>("CheckBox1")->isEnabled());
    const struct {
        bool detail;
        std::vector<std::string> expected;
    } cases[] = {
        {false,
         {"|АЗС|Услуга|Валюта ТО|Цена в валюте|Стоимость в валюте|Кол-во|Стоимость без скидки|Цена "
          "ФЦ|Скидка|Стоимость",
          "[0001,1,1]  АЗС №1||||||||||", "||Деньги||||1 000.00|1 000.00||0.00|1 000.00",
          "||АИ-92||||15.00|750.00||20.00|730.00", "||АИ-95||||20.00|1 100.00||55.50|1 044.50",
          "Итого:|||||||2 850.00||75.50|2 774.50", "[0001,1,2]  АЗС №2||||||||||",
          "||АИ-92||||2.00|100.00||1.00|99.00", "Итого:|||||||100.00||1.00|99.00",
          "Всего:|||||||2 950.00||76.50|2 873.50"}},
        {true,
         {"|АЗС|Услуга|Валюта ТО|Цена в валюте|Стоимость в валюте|Кол-во|Стоимость без скидки|Цена "
          "ФЦ|Скидка|Стоимость",
          "[0001,1,1]  АЗС №1||||||||||", "Эмитент:|Эмитент: [0001]ООО \"Тессарон\"|||||||||",
          "||Деньги||||1 000.00|1 000.00||0.00|1 000.00", "||АИ-92||||15.00|750.00||20.00|730.00",
          "||АИ-95||||20.00|1 100.00||55.50|1 044.50",
          "Итого по эмитенту:|||||||2 850.00||75.50|2 774.50",
          "Итого:|||||||2 850.00||75.50|2 774.50", "[0001,1,2]  АЗС №2||||||||||",
          "Эмитент:|Эмитент: [0001]ООО \"Тессарон\"|||||||||", "||АИ-92||||2.00|100.00||1.00|99.00",
          "Итого по эмитенту:|||||||100.00||1.00|99.00", "Итого:|||||||100.00||1.00|99.00",
          "Всего:|||||||2 950.00||76.50|2 873.50"}},
    };
    for (const auto& c : cases) {
        w->findChild<QCheckBox*>("chkEmitentDetails")->setChecked(c.detail);
        const std::string book = run(w);
        ASSERT_FALSE(book.empty());
        std::vector<std::string> got;
        for (int row = 7; row < 40 && got.size() < c.expected.size(); ++row) {
            std::string line;
            bool any = false;
            for (const char* col : {"A", "C", "F", "G", "H", "I", "J", "K", "L", "M", "N"}) {
                const std::string text = cell(book, "ServiceGood", col + std::to_string(row));
                any = any || !text.empty();
                line += (col[0] == 'A' ? "" : "|") + text;
            }
            if (any) got.push_back(line);
        }
        EXPECT_EQ(got, c.expected) << c.detail;
        EXPECT_EQ(cell(book, "ServiceGood", "C7"), "АЗС");
        // Without the currency and the fixed prices their columns take no room; the service's
        // name stays.
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet("ServiceGood");
        ASSERT_TRUE(ws);
        for (const char* hidden : {"G", "H", "I", "L"})
            EXPECT_EQ(ws->columnWidth(sheet::columnNumber(hidden)), 0) << hidden;
        EXPECT_GT(ws->columnWidth(sheet::columnNumber("F")), 0);
    }
}
