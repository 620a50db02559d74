// The card turnover over the purses of ArchiveFixture.h, read back row by row as the sheet shows
// them (hidden rows left out): a block per purse in each footer, the 16th block holding the
// purses past it, quiet cards listed only with a balance, the options' cuts, hidden rows and
// page breaks.
#include "ArchiveTestSupport.h"

#include "CardTurnoverLayout.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace {

using namespace archivetest;

class CardTurnover : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        addPurseMonth(session_);
    }
    struct Options {
        std::vector<const char*> on;   // the check boxes ticked
        std::vector<const char*> off;  // and those cleared
    };
    std::string run(std::initializer_list<int> rows, const Options& o,
                    const char* screenshot = nullptr) {
        return ArchiveTest::run(
            "Оборот по картам", rows,
            [&](Window* w) {
                for (const char* box : o.on) child<QCheckBox>(w, box)->setChecked(true);
                for (const char* box : o.off) child<QCheckBox>(w, box)->setChecked(false);
            },
            screenshot);
    }
    // The rows from 8 on that the sheet shows with anything in them, each its columns A to Q
    // joined by "|".
    static std::vector<std::string> shownLines(const std::string& book, const char* sheetName) {
        sheet::Workbook wb = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = wb.findSheet(sheetName);
        EXPECT_TRUE(ws) << sheetName;
        std::vector<std::string> out;
        for (int row = 8; ws && row <= ws->lastRow(); ++row) {
            if (ws->isRowHidden(row)) continue;
            std::string line;
            bool any = false;
            for (int column = 1; column <= 17; ++column) {
                const std::string text = ws->displayText(row, column);
                any = any || !text.empty();
                line += (column == 1 ? "" : "|") + text;
            }
            if (any) out.push_back(line);
        }
        return out;
    }
    static int hiddenRows(const std::string& book, const char* sheetName) {
        sheet::Workbook wb = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = wb.findSheet(sheetName);
        int hidden = 0;
        for (int row = 1; ws && row <= ws->lastRow(); ++row) hidden += ws->isRowHidden(row);
        return hidden;
    }
};

// Фирма 3: card 9 in money and АИ-95 (a purse top-up among them), card 10 in АИ-98; each card's
// purse with its purse operations and balance, the client's three purses in three blocks of each
// footer, the blocks no purse uses hidden; the money purse's quantities in money.
TEST_F(CardTurnover, ThreePursesGiveThreeBlocksInEachFooter) {
    const std::string book =
        run({2}, {{"CB_Detail", "CB_ClientItog", "CB_CashSRVItog"}, {}}, "pastledger-cards.png");
    const char* sheet = pastledger::cardturnover::kSheet;
    const std::string sale = "|Продажа|Обычная|[1, 1, 1] АЗС №1|||Трасса М1, км 10|";
    auto cardBlock = [](const std::string& purse, const char* p1, const char* p2, const char* p4,
                        const char* discount, const char* before, const char* after,
                        const char* quantity, const char* count) {
        return std::vector<std::string>{
            "|" + purse + "|||||||||||||||",
            std::string("||Продано до периода||||") + p1 + "||Продано за период||" + p2 +
                "|Возвраты|" + (purse.starts_with("Деньги") ? "0.00" : "0.000") + "||||",
            std::string("||Операции с кошельком||||") + p4 + "||Скидка||" + discount +
                "|Сумма до скидки|" + before + "||||",
            std::string("||Сумма после скидки||||") + after + "||Количество||" + quantity +
                "|Транзакций|" + count + "||||"};
    };
    auto ownBlock = [](const std::string& purse, const char* zero, const char* sales,
                       const char* closing) {
        return std::vector<std::string>{"|" + purse + "|||||||||||||||",
                                        std::string("||Входящий остаток||||") + zero +
                                            "||Пополнения||" + zero + "|Продажи|" + sales + "||||",
                                        std::string("||Списания||||") + zero +
                                            "||Отложенные пополнения||" + zero +
                                            "|Исходящий остаток|" + closing + "||||",
                                        std::string("||Компенсация||||") + zero + "||||||||||"};
    };
    std::vector<std::string> expected = {
        "[3] Фирма 3||||||||||||||||", "|Карта:|7000000009||Держатель 9||||||||||||",
        "|Кошелек:|Деньги||||||||||||||",
        "|06.12.2022" + sale + "АИ-92||||10.000|48.50|500.00|15.00|485.00",
        "|Итого по карте:|||||||||||||||"};
    auto add = [&](const std::vector<std::string>& lines) {
        expected.insert(expected.end(), lines.begin(), lines.end());
    };
    add(cardBlock("Деньги (Обычная)", "0.00", "485.00", "0.00", "15.00", "500.00", "485.00",
                  "10.00", "1"));
    add({"|Кошелек:|АИ-95||||||||||||||",
         "|01.12.2022|Пополнение кошелька|Обычная|[1, 1, 1] АЗС №1|||Трасса М1, км "
         "10|Деньги||||20.000|55.00|1 100.00|0.00|1 100.00",
         "|08.12.2022" + sale + "АИ-95||||20.000|55.00|1 100.00|0.00|1 100.00",
         "|Операции с кошельком:|||||||||||||||", "|Деньги|||||||||||20.00||1 100.00|0.00|1 100.00",
         "|Итого по карте:|||||||||||||||"});
    add(cardBlock("АИ-95 (Обычная)", "0.000", "20.000", "20.000", "0.00", "2 200.00", "2 200.00",
                  "40.000", "2"));
    add({"|Карта:|7000000010||Держатель 10||||||||||||", "|Кошелек:|АИ-98||||||||||||||",
         "|10.12.2022" + sale + "АИ-98||||5.000|60.00|300.00|0.00|300.00",
         "|Итого по карте:|||||||||||||||"});
    add(cardBlock("АИ-98 (Обычная)", "0.000", "5.000", "0.000", "0.00", "300.00", "300.00", "5.000",
                  "1"));
    add({"|Операции с кошельками клиента:|||||||||||||||",
         "|Деньги|||||||||||20.00||1 100.00|0.00|1 100.00",
         "|Итого по картам клиента:|||||||||||||||"});
    add(cardBlock("Деньги", "0.00", "485.00", "0.00", "15.00", "500.00", "485.00", "10.00", "1"));
    add(cardBlock("АИ-95", "0.000", "20.000", "20.000", "0.00", "2 200.00", "2 200.00", "40.000",
                  "2"));
    add(cardBlock("АИ-98", "0.000", "5.000", "0.000", "0.00", "300.00", "300.00", "5.000", "1"));
    add({"|Итого по клиенту:|||||||||||||||"});
    add(ownBlock("Деньги", "0.00", "485.00", "-485.00"));
    add(ownBlock("АИ-95", "0.000", "20.000", "-20.000"));
    add(ownBlock("АИ-98", "0.000", "5.000", "-5.000"));
    EXPECT_EQ(shownLines(book, sheet), expected);
    sheet::Workbook wb = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = wb.findSheet(sheet);
    ASSERT_TRUE(ws);
    // Hidden: the client's 15 unused service blocks, 13 unused card and own blocks (5 and 4
    // rows), the empty purse-operation areas (heading and block) of two card purses and the two
    // unused scheme blocks of each of the three card purses.
    EXPECT_EQ(hiddenRows(book, sheet), 15 + 13 * 5 + 13 * 4 + 2 * 2 + 3 * 2 * 5);
    EXPECT_EQ(ws->columnWidth(8), 0.0) << "the POS address not asked for";
    EXPECT_TRUE(ws->rowBreaks().empty());
}

// Фирма 4 sold in 17 purses: the 16th block of each client area adds the 16th and the 17th
// purse, their names joined; no discount anywhere and ZeroDiscount cleared leave the discount
// cells blank.
TEST_F(CardTurnover, PursesPastTheSixteenthShareItsBlock) {
    const std::string book = run({3}, {{"CB_ClientItog"}, {"CheckBoxZeroDiscount"}});
    const std::vector<std::string> lines = shownLines(book, pastledger::cardturnover::kSheet);
    auto area = [&](const std::string& heading, int rowsPerBlock) {
        std::vector<std::string> captions;
        auto at = std::find(lines.begin(), lines.end(), heading + "|||||||||||||||");
        for (++at; at < lines.end() && captions.size() < 16; at += rowsPerBlock)
            captions.push_back(at->substr(1, at->size() - 16));  // "|caption" and 15 "|"
        return captions;
    };
    const std::vector<std::string> purses = {
        "Деньги", "АИ-92",   "АИ-95",      "АИ-98",           "ДТ",    "ДТ зимнее",
        "Газ",    "АИ-100",  "Товары",     "Услуги мойки",    "Масло", "Омыватель",
        "Кофе",   "Стоянка", "Шиномонтаж", "AdBlue | Керосин"};
    EXPECT_EQ(area("|Итого по картам клиента:", 4), purses);
    EXPECT_EQ(area("|Итого по клиенту:", 4), purses);
    auto afterCards = std::find(lines.begin(), lines.end(), "|AdBlue | Керосин|||||||||||||||");
    ASSERT_NE(afterCards, lines.end());
    EXPECT_EQ(std::vector<std::string>(afterCards + 1, afterCards + 4),
              (std::vector<std::string>{
                  "||Продано до периода||||0.000||Продано за период||2.000|Возвраты|0.000||||",
                  "||Операции с кошельком||||0.000||Скидка|||Сумма до скидки|20.00||||",
                  "||Сумма после скидки||||20.00||Количество||2.000|Транзакций|2||||"}));
    EXPECT_EQ(lines.back(), "||Компенсация||||0.000||||||||||");
    EXPECT_EQ(lines[lines.size() - 4], "|AdBlue | Керосин|||||||||||||||");
    EXPECT_EQ(lines[lines.size() - 3],
              "||Входящий остаток||||0.000||Пополнения||0.000|Продажи|2.000||||");
}

// Quiet cards, quantities only, a page per client and the totals by service: card 11, quiet in
// December, is listed for what it sold before (its empty transaction row hidden); card 12, which
// never sold, is not; the quantities-only sheet has no money; a break follows each client; the
// summary lists the services of both clients.
TEST_F(CardTurnover, QuietCardsQuantitiesPagesAndServiceTotals) {
    const std::string book =
        run({2, 3}, {{"CB_CardsNotTrn", "CB_Detail", "CheckBoxOnlyAmount", "CB_ClientNewPage",
                      "chbServiceSummary", "chbPOSADDRESS"},
                     {}});
    const char* sheet = pastledger::cardturnover::kAmountOnlySheet;
    const std::vector<std::string> lines = shownLines(book, sheet);
    auto card11 =
        std::find(lines.begin(), lines.end(), "|Карта:|7000000011||Держатель 11||||||||||||");
    ASSERT_NE(card11, lines.end());
    EXPECT_EQ(std::vector<std::string>(card11 + 1, card11 + 7),
              (std::vector<std::string>{
                  "|Кошелек:|ДТ||||||||||||||", "|Итого по карте:|||||||||||||||",
                  "|ДТ (Обычная)|||||||||||||||",
                  "||Продано до периода||||8.000||Продано за период||0.000|Возвраты|0.000||||",
                  "||Операции с кошельком||||0.000||||||||||",
                  "||||||||Количество||0.000|Транзакций|0||||"}));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("7000000012") != l.npos; }),
              0);
    EXPECT_EQ(
        lines[3],
        "|06.12.2022|Продажа|Обычная|[1, 1, 1] АЗС №1|||Трасса М1, км 10|АИ-92||||10.000||||");
    auto services = std::find(lines.begin(), lines.end(), "|||||||||||Итого по услугам:|||||");
    ASSERT_NE(services, lines.end());
    EXPECT_EQ(
        std::vector<std::string>(services + 1, services + 5),
        (std::vector<std::string>{"|||||||||||Деньги|20.000||||", "|||||||||||АИ-92|12.000||||",
                                  "|||||||||||АИ-95|21.000||||", "|||||||||||АИ-98|6.000||||"}));
    EXPECT_EQ(lines.back(), "|||||||||||Керосин|1.000||||");
    sheet::Workbook wb = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = wb.findSheet(sheet);
    ASSERT_TRUE(ws);
    ASSERT_EQ(ws->rowBreaks().size(), 2u);
    // Each break follows a client's last footer row: the next shown row opens a client or the
    // summary.
    for (int at : ws->rowBreaks()) {
        int row = at;
        while (ws->isRowHidden(row) ||
               (ws->displayText(row, 1).empty() && ws->displayText(row, 12).empty()))
            ++row;
        const std::string next = ws->displayText(row, 1) + ws->displayText(row, 12);
        EXPECT_TRUE(next == "[4] Фирма 4" || next == "Итого по услугам:") << next;
    }
    EXPECT_GT(ws->columnWidth(8), 0.0) << "the POS address asked for";
    EXPECT_EQ(ws->columnWidth(17), 0.0) << "no money in the quantities-only sheet";
}

// Card 10 sold АИ-98 in four schemes (5 l in Обычная as the fixture says, 2, 3 and 1 l in the
// others): a block per scheme under the card's purse, the fourth added into the third with the
// names joined; the client's block of the purse holds all 11 l.
TEST_F(CardTurnover, APurseInSeveralSchemesGetsABlockPerScheme) {
    session_.execute(
        "INSERT INTO SCHEME (ID, NAME, SCHEME_TYPE_ID, IS_FIXED_PRICE) VALUES (9, 'Акция', 1, 0)");
    std::string values;
    for (const auto& [id, scheme, litres] :
         {std::tuple{900401, 4, 2}, {900402, 7, 3}, {900403, 9, 1}})
        values += std::string(values.empty() ? "" : ", ") + "(" + std::to_string(id) +
                  ", '2022-12-11 10:00:00', '2022-12-11 10:00:00', 10, 3, 1, 1, 1, 1, 100, 1, 4, "
                  "1, 4, " +
                  std::to_string(scheme) + ", " + std::to_string(litres) + ", 60, " +
                  std::to_string(60 * litres) + ", 0, 60, " + std::to_string(60 * litres) + ", 60)";
    session_.execute(kArchiveInsert + values);
    session_.commit();
    const std::vector<std::string> lines =
        shownLines(run({2}, {}), pastledger::cardturnover::kSheet);
    // The line under a block's caption: what the purse sold before and in the period.
    auto soldUnder = [&](const std::string& caption) -> std::string {
        auto at = std::find(lines.begin(), lines.end(), "|" + caption + "|||||||||||||||");
        return at == lines.end() || at + 1 == lines.end() ? "no block " + caption : *(at + 1);
    };
    auto sold = [](const char* litres) {
        return std::string("||Продано до периода||||0.000||Продано за период||") + litres +
               "|Возвраты|0.000||||";
    };
    EXPECT_EQ(soldUnder("АИ-98 (Обычная)"), sold("5.000"));
    EXPECT_EQ(soldUnder("АИ-98 (Фиксированная цена)"), sold("2.000"));
    EXPECT_EQ(soldUnder("АИ-98 (Фиксированный объём) | АИ-98 (Акция)"), sold("4.000"));
    EXPECT_EQ(soldUnder("АИ-98"), sold("11.000"));
    // Card 9's purses, in one scheme each, keep a single block.
    EXPECT_EQ(soldUnder("АИ-95 (Обычная)"), sold("20.000"));
}

// Sorted by purse name, each purse heads the cards that used it.
TEST_F(CardTurnover, SortedByPurseNameThePurseHeadsItsCards) {
    const std::string book = run({2}, {{"CB_CashSort"}, {}});
    std::vector<std::string> heads;
    for (const std::string& l : shownLines(book, pastledger::cardturnover::kSheet))
        if (l.starts_with("|Кошелек:") || l.starts_with("|Карта:"))
            heads.push_back(l.substr(0, l.find("||")));
    EXPECT_EQ(heads, (std::vector<std::string>{"|Кошелек:|АИ-95", "|Карта:|7000000009",
                                               "|Кошелек:|АИ-98", "|Карта:|7000000010",
                                               "|Кошелек:|Деньги", "|Карта:|7000000009"}));
}

}  // namespace
