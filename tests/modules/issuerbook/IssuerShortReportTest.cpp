// The shorter issuer reports over the fixture's month, read back cell by cell: sales at points
// of sale, the allowed points of sale, the reconciliation closing letter and the service
// statistics of the issuers.
#include "IssuerTestSupport.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace {

using namespace issuertest;

// Holds the tests that share one seeded month and the inherited session. Each test passes a Run to
// run(), which returns the path of the finished workbook, and lines() turns one sheet of it into
// strings to compare. An expected string is the sheet row, a colon and the cells joined by bars,
// so ten columns A to J give nine bars. The listed rows start at 8, below the sheet's heading, and
// numbers missing from the sequence are rows that lines() leaves out.
class IssuerShortReport : public IssuerTest {
protected:
    // GoogleTest runs this before each test of the class, on a new fixture object.
    void SetUp() override {
        // The override replaces the base SetUp, so it has to be called by hand, and first: the
        // next line already writes through the inherited session_.
        IssuerTest::SetUp();
        // The month's rows carry fixed ids (900001 and on, group 2), so a second call on the same
        // data would insert the same ids again. The helper commits by itself.
        addIssuerMonth(session_);
    }
};

// Sales per point of sale, service and the cards' issuer (the operating centre's own); the
// totals by service sum the discounts the routine gives (never the unit prices).
TEST_F(IssuerShortReport, SalesAtPointsOfSale) {
    // `summaryShown` repeats the chbTotalByService setting of `run`. It selects both the row where
    // the caption is looked for and whether that row must be visible.
    struct Case {
        const char* what;
        Run run;
        std::vector<std::string> lines;
        bool summaryShown;
    };
    // The triple before a point of sale is issuer, branch and point: transaction 900001 has 2, 1
    // and 1, hence [2,1,1]. After the discount the issuer sums to 500 + 1940 + 1067 = 3507. Before
    // it the group sums to 2500 + 1100 + 500 = 4100, and the unit price shown changes from 48.50
    // to 50.00. In the totals by service АИ-92 joins two issuers: discount 60 + 15 = 75, quantity
    // 40 + 10 = 50, sum 2000 + 500 = 2500.
    const Case cases[] = {
        {"an issuer after the discount, without the totals by service",
         {.report = "Реализация на ТО по эмитентам",
          .checks = {{"chbShowDeltaSum", false}, {"chbTotalByService", false}}},
         {"8:[2] Сосед||||ООО \"Сосед\"|||||", "9:ТО:|[2,1,1] АЗС №6||||||||",
          "10:Услуга:|Деньги||||||||", "11:||||[1] Тессарон|500.00|1.00|500.00||",
          "12:Итого по услуге:|||||500.00||500.00||", "13:Услуга:|АИ-92||||||||",
          "14:||||[1] Тессарон|40.00|48.50|1 940.00||", "15:Итого по услуге:|||||40.00||1 940.00||",
          "16:Итого по ТО:|||||||2 440.00||", "17:ТО:|[2,1,2] АЗС №7||||||||",
          "18:Услуга:|АИ-95||||||||", "19:||||[1] Тессарон|20.00|53.35|1 067.00||",
          "20:Итого по услуге:|||||20.00||1 067.00||", "21:Итого по ТО:|||||||1 067.00||",
          "22:Итого по эмитенту:|||||||3 507.00||", "24:Всего:|||||||3 507.00||"},
         false},
        {"the group before the discount, with the totals by service",
         {.report = "Реализация на ТО по эмитентам",
          .group = true,
          .checks = {{"chbShowDeltaSum", true}, {"chbTotalByService", true}}},
         {"8:[1] Партнёры||||ООО \"Тессарон\"|||||",
          "9:ТО:|[2,1,1] АЗС №6||||||||",
          "10:Услуга:|Деньги||||||||",
          "11:||||[1] Тессарон|500.00|1.00|500.00||",
          "12:Итого по услуге:|||||500.00||500.00||",
          "13:Услуга:|АИ-92||||||||",
          "14:||||[1] Тессарон|40.00|50.00|2 000.00||",
          "15:Итого по услуге:|||||40.00||2 000.00||",
          "16:Итого по ТО:|||||||2 500.00||",
          "17:ТО:|[2,1,2] АЗС №7||||||||",
          "18:Услуга:|АИ-95||||||||",
          "19:||||[1] Тессарон|20.00|55.00|1 100.00||",
          "20:Итого по услуге:|||||20.00||1 100.00||",
          "21:Итого по ТО:|||||||1 100.00||",
          "22:ТО:|[3,1,1] АЗС №8||||||||",
          "23:Услуга:|АИ-92||||||||",
          "24:||||[1] Тессарон|10.00|50.00|500.00||",
          "25:Итого по услуге:|||||10.00||500.00||",
          "26:Итого по ТО:|||||||500.00||",
          "27:Итого по группе:|||||||4 100.00||",
          "29:Всего:|||||||4 100.00||",
          "31:||||Итого по услугам:|Скидка|Кол-во|Стоимость||",
          "32:||||Деньги|0.00|500.00|500.00||",
          "33:||||АИ-92|75.00|50.00|2 500.00||",
          "34:||||АИ-95|33.00|20.00|1 100.00||"},
         true},
    };
    // Both variants make their own workbook, so the layout of one cannot leak into the checks of
    // the other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string book = run(c.run);
        // 'J' is the last column read, the tenth.
        const std::vector<std::string> all = lines(book, "EmitentSale", 'J');
        EXPECT_EQ(all, c.lines);
        // The workbook is opened a second time because lines() returns text only, while the checks
        // below need row heights.
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet("EmitentSale");
        // A fatal check, since the lines after it dereference the sheet.
        ASSERT_TRUE(ws);
        // The caption of the totals by service and their first line.
        const int caption = c.summaryShown ? 31 : 26;
        // The caption stands two rows below the grand total: 24 + 2 = 26 for the issuer, 29 + 2 =
        // 31 for the group. A height of zero means the row is hidden, which the cell texts alone
        // would not prove.
        EXPECT_EQ(ws->rowHeight(caption) > 0, c.summaryShown);
        // The first service line must share the caption's state, so that a hidden caption does not
        // leave its figures in view, or the other way round.
        EXPECT_EQ(ws->rowHeight(caption + 1) > 0, c.summaryShown);
        // Column 10 is J and must stay blank. The range from 1 to 60 takes in the heading above
        // row 8, which the expected lines do not cover, and runs well past the last expected row,
        // 34.
        for (int row = 1; row <= 60; ++row) EXPECT_EQ(ws->displayText(row, 10), "") << row;
    }
}

// The own points of sale open to the partner's cards, the same for an issuer and for a group;
// the header and the legend name the kind of the blocks.
TEST_F(IssuerShortReport, AllowedPointsOfSale) {
    // These rows are shared by both cases. Their numbers are fixed, which works because the block
    // above takes exactly one row, 8, for an issuer and for a group alike. The points are
    // Тессарон's own five, so АЗС №6 to №8, where the partners' sales took place, must not appear.
    const std::vector<std::string> pointsOfSale = {
        "9:АЗС №1 [1,1,1]||27.11.2022|Трасса М1, км 10||",
        "10:АЗС №2 [1,1,2]||27.11.2022|Трасса М2, км 20||",
        "11:АЗС №3 [1,1,3]||27.11.2022|Трасса М3, км 30||",
        "12:АЗС №4 [1,2,4]||27.11.2022|Трасса М4, км 40||",
        "13:АЗС №5 [1,2,5]||27.11.2022|Трасса М5, км 50||",
        "14:Количество ТО:|5||||",
        "15:Условные обозначения|||||",
        "16:[0] - номер АЗС|||||"};
    // The fields are what differs between the two kinds: the block's row 8, the heading word in B7
    // and the last legend row, 17.
    struct Case {
        bool group;
        const char* block;
        const char* kind;
        const char* legend;
    };
    // The firm beside the name is the block's own: an issuer shows its firm, while the group shows
    // the firm it is assigned to, which for "Партнёры" is firm 1, "Тессарон".
    const Case cases[] = {
        {false, "8:[2] Сосед|ООО \"Сосед\"||||", "Эмитент", "17:[0000] - номер эмитента|||||"},
        {true, "8:[1] Партнёры|ООО \"Тессарон\"||||", "Группа эмитентов",
         "17:[0] - номер группы эмитентов|||||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string book = run({.report = "Разрешенные ТО", .group = c.group});
        // The sheet is put together in row order, 8, then 9 to 16, then 17, because the vectors
        // are compared element by element and a misplaced row would fail the test.
        std::vector<std::string> expected = {c.block};
        expected.insert(expected.end(), pointsOfSale.begin(), pointsOfSale.end());
        expected.push_back(c.legend);
        EXPECT_EQ(lines(book, "EmitAllowPos", 'F'), expected);
        // The kind stands in row 7, above the first listed row, so comparing the lines would miss
        // it.
        EXPECT_EQ(cell(book, "EmitAllowPos", "B7"), c.kind);
    }
}

// The letter sums the first row of each marked issuer; the returns, which the routine gives
// negative, stand without their sign.
TEST_F(IssuerShortReport, TheClosingLetterSumsTheIssuersWithoutSigns) {
    // Сосед took back 5 litres of АИ-92 (242.50, 250.00 at the point of sale's price).
    session_.execute(
        "INSERT INTO TRN (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, ID_EMITENT, "
        "ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, ID_OPERATION, ID_CURRENCY, "
        "ID_SCHEME, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, AFTER_PRICE, AFTER_SUMPRICE, "
        "PRICETO) VALUES (900005, '2023-12-06 11:00:00', '2023-12-06 11:05:00', 1, 1, 1, 2, 1, 1, "
        "105, 0, 2, 2, 1, 1, -5, 50, -250, -7.5, 48.5, -242.5, 50)");
    // Committed before the report is run, so that the return no longer depends on this session's
    // open transaction.
    session_.commit();
    // Rows of the issuer list count from zero: 0 is Тессарон and 1 is Сосед, as the first two
    // expected lines show.
    const std::string book =
        run({.report = "Письмо закрытия сверки", .issuerRow = 0, .moreIssuers = {1}});
    // Тессарон's sixteen services cost 102 + ... + 117 = 1752 and carry no discount. With Сосед's
    // three transactions that gives 16 + 3 = 19 services, 1752 + 3507 = 5259 after the discount
    // and 1752 + 3600 = 5352 at the point of sale's prices. The return is not taken off these
    // sums: it stands in its own section as 1, 242.50 and 250.00, although it is stored as -242.5
    // and -250.
    const std::vector<std::string> expected = {"11:Тессарон|||||||",
                                               "12:Сосед|||||||",
                                               "14:Количество обслуживаний:||||19.00|||",
                                               "15:Стоимость обслуживаний:||||5 259.00|||",
                                               "16:Стоимость по ценам ТО:||||5 352.00|||",
                                               "18:Возвраты|||||||",
                                               "21:Количество возвратов:||||1.00|||",
                                               "22:Стоимость возвратов:||||242.50|||",
                                               "23:Стоимость возвратов по ценам ТО:||||250.00|||",
                                               "26:Сверка закрыта.|||||||",
                                               "29:Тессарон|||||||",
                                               "30:Эмитент №||||1|||",
                                               "32:ADMIN|||||||"};
    EXPECT_EQ(lines(book, "EmitRevClosLetter", 'H'), expected);
}

// One call for every marked issuer (or group): the totals per kind of service at the top, then
// a block per issuer (or group).
TEST_F(IssuerShortReport, ServiceStatisticsOfTheIssuers) {
    // `group` chooses between marking issuers and marking groups, and it also labels the trace.
    struct Case {
        bool group;
        std::vector<std::string> lines;
    };
    // The three counts before the quantity are clients, cards and transactions. The total line
    // adds the lines above it and does not count distinct clients: Фирма 1 bought both fuel and
    // "Деньги", so two clients give 2 + 1 = 3. For the group, Дальний's sale to card 5 raises the
    // fuel transactions from 2 to 3 but leaves clients and cards at 2. Its sums grow to 3100 + 500
    // = 3600 and 93 + 15 = 108, leaving 3492.
    const Case cases[] = {
        {false,
         {"8:||Топливо||2|2|2|60.00|3 100.00|93.00|3 007.00|",
          "9:||Услуги||1|1|1|500.00|500.00|0.00|500.00|",
          "10:||Итого:||3|3|3|560.00|3 600.00|93.00|3 507.00|",
          "12:||Вид услуг||Кол-во|Без скидки||||||", "14:Сосед|||||||||||",
          "16:||Топливо||60.00|3 100.00||||||", "17:||Услуги||500.00|500.00||||||",
          "18:Итого:||||560.00|3 600.00||||||"}},
        {true,
         {"8:||Топливо||2|2|3|70.00|3 600.00|108.00|3 492.00|",
          "9:||Услуги||1|1|1|500.00|500.00|0.00|500.00|",
          "10:||Итого:||3|3|4|570.00|4 100.00|108.00|3 992.00|",
          "12:||Вид услуг||Кол-во|Без скидки||||||", "14:Партнёры|||||||||||",
          "16:||Топливо||70.00|3 600.00||||||", "17:||Услуги||500.00|500.00||||||",
          "18:Итого:||||570.00|4 100.00||||||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const std::string book =
            run({.report = "Статистика по обслуживаниям эмитента", .group = c.group});
        // The comparison reaches column L, one past the last figure, so a stray value there fails
        // the test too.
        EXPECT_EQ(lines(book, "StatEmitentBlnc", 'L'), c.lines);
    }
}

}  // namespace

namespace {

using namespace issuertest;

// A fixture of its own over the same month, so these tests are reported under a separate suite
// name.
class IssuerPosTurnover : public IssuerTest {
protected:
    void SetUp() override {
        IssuerTest::SetUp();
        addIssuerMonth(session_);
    }
};

// The turnover at every point of sale (the window's list holds all until some are chosen): per
// card by option (column E shows the card), the kind of the blocks in C7 and the legend.
TEST_F(IssuerPosTurnover, EveryPointOfSaleOfTheIssuers) {
    // `group` drives three things at once: what is marked, whether the detail by card is on, and
    // whether column E must be visible.
    struct Case {
        bool group;
        std::vector<std::string> lines;
        const char* kind;
    };
    // Amounts run as after the discount, discount, before it: АЗС №6 gives 500 + 1940 = 2440, 0 +
    // 60 = 60 and 2500. The detail by card adds a "Карта:" row and a card total at each point, and
    // shifts the rows below. The group's total is 2440 + 1067 + 485 = 3992, with discount 60 + 33
    // + 15 = 108.
    const Case cases[] = {
        {false,
         {"8:[2] Сосед||ООО \"Сосед\"|||||||||", "9:ТО:|[2,1,1] АЗС №6||||||||||",
          "10:|||||Деньги|500.00|500.00|0.00|500.00||",
          "11:|||||АИ-92|40.00|1 940.00|60.00|2 000.00||",
          "12:Итого по ТО:|||||||2 440.00|60.00|2 500.00||", "13:ТО:|[2,1,2] АЗС №7||||||||||",
          "14:|||||АИ-95|20.00|1 067.00|33.00|1 100.00||",
          "15:Итого по ТО:|||||||1 067.00|33.00|1 100.00||",
          "16:Итого по эмитенту:|||||||3 507.00|93.00|3 600.00||",
          "17:Всего:|||||||3 507.00|93.00|3 600.00||", "19:Условные обозначения|||||||||||",
          "20:[0] - номер АЗС|||||||||||", "21:[0000] - номер эмитента|||||||||||"},
         "Эмитент"},
        {true,
         {"8:[1] Партнёры||ООО \"Тессарон\"|||||||||",
          "9:ТО:|[2,1,1] АЗС №6||||||||||",
          "10:Карта:|7000000001||||||||||",
          "11:||||7000000001|Деньги|500.00|500.00|0.00|500.00||",
          "12:||||7000000001|АИ-92|40.00|1 940.00|60.00|2 000.00||",
          "13:Итого по карте:|||||||2 440.00|60.00|2 500.00||",
          "15:Итого по ТО:|||||||2 440.00|60.00|2 500.00||",
          "16:ТО:|[2,1,2] АЗС №7||||||||||",
          "17:Карта:|7000000005||||||||||",
          "18:||||7000000005|АИ-95|20.00|1 067.00|33.00|1 100.00||",
          "19:Итого по карте:|||||||1 067.00|33.00|1 100.00||",
          "21:Итого по ТО:|||||||1 067.00|33.00|1 100.00||",
          "22:ТО:|[3,1,1] АЗС №8||||||||||",
          "23:Карта:|7000000005||||||||||",
          "24:||||7000000005|АИ-92|10.00|485.00|15.00|500.00||",
          "25:Итого по карте:|||||||485.00|15.00|500.00||",
          "27:Итого по ТО:|||||||485.00|15.00|500.00||",
          "28:Итого по группе:|||||||3 992.00|108.00|4 100.00||",
          "29:Всего:|||||||3 992.00|108.00|4 100.00||",
          "31:Условные обозначения|||||||||||",
          "32:[0] - номер АЗС|||||||||||",
          "33:[0] - номер группы эмитентов|||||||||||"},
         "Группа эмитентов"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // No point of sale is picked here, so the expected blocks cover all the points that have
        // turnover in the month.
        const std::string book = run(
            {.report = "Оборот по ТО", .group = c.group, .checks = {{"chkDetailCard", c.group}}});
        EXPECT_EQ(lines(book, "EmitentPos", 'L'), c.lines);
        // The heading cell is C7 on this sheet, while the report of allowed points of sale keeps
        // the same word in B7.
        EXPECT_EQ(cell(book, "EmitentPos", "C7"), c.kind);
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet("EmitentPos");
        ASSERT_TRUE(ws);
        // Column 5 is E, and a width of zero means it is hidden. The texts alone could not tell a
        // hidden column from one that is merely empty.
        EXPECT_EQ(ws->columnWidth(5) > 0, c.group);
    }
}

}  // namespace

namespace {

using namespace issuertest;

class IssuerClientTurnover : public IssuerTest {
protected:
    void SetUp() override {
        IssuerTest::SetUp();
        addIssuerMonth(session_);
    }
};

// The clients' transactions one by one under each client, or with totals only a line per
// client and service (the transaction's columns D to G hidden); every client and service is in
// the session lists until some are chosen.
TEST_F(IssuerClientTurnover, TransactionsOrTotalsOnly) {
    // `totalsOnly` also selects the group, so the two cases differ both in layout and in the
    // issuers covered.
    struct Case {
        bool totalsOnly;
        std::vector<std::string> lines;
    };
    // The detailed rows are not in date order: the sale of 20.12 is expected before the one of
    // 05.12. With totals only, the group brings in Дальний's sale to Фирма 2, so that client has
    // 485 + 1067 = 1552, and with Фирма 1's 2440 the group reaches 3992.
    const Case cases[] = {
        {false,
         {"8:[2] Сосед|||||||||||", "9:Клиент:||ООО \"Фирма 1\"|||||||||",
          "10:|||20.12.2023|АЗС №6|Продажа|Деньги|500.00|1.00|500.00||",
          "11:|||05.12.2023|АЗС №6|Продажа|АИ-92|40.00|48.50|1 940.00||",
          "12:Итого по клиенту:|||||||||2 440.00||", "13:Клиент:||ООО \"Фирма 2\"|||||||||",
          "14:|||12.12.2023|АЗС №7|Продажа|АИ-95|20.00|53.35|1 067.00||",
          "15:Итого по клиенту:|||||||||1 067.00||", "16:Итого по эмитенту:|||||||||3 507.00||",
          "17:Всего:|||||||||3 507.00||"}},
        {true,
         {"8:[1] Партнёры|||||||||||", "9:Клиент:||ООО \"Фирма 1\"|||||||||",
          "10:Услуга:||Деньги|||||||||", "11:Итого по услуге:|||||||500.00||500.00||",
          "12:Услуга:||АИ-92|||||||||", "13:Итого по услуге:|||||||40.00||1 940.00||",
          "14:Итого по клиенту:|||||||||2 440.00||", "15:Клиент:||ООО \"Фирма 2\"|||||||||",
          "16:Услуга:||АИ-92|||||||||", "17:Итого по услуге:|||||||10.00||485.00||",
          "18:Услуга:||АИ-95|||||||||", "19:Итого по услуге:|||||||20.00||1 067.00||",
          "20:Итого по клиенту:|||||||||1 552.00||", "21:Итого по группе:|||||||||3 992.00||",
          "22:Всего:|||||||||3 992.00||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalsOnly);
        const std::string book = run({.report = "Оборот по клиентам",
                                      .group = c.totalsOnly,
                                      .checks = {{"chbTotalsOnly", c.totalsOnly}}});
        EXPECT_EQ(lines(book, "ClientBalance", 'L'), c.lines);
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet("ClientBalance");
        ASSERT_TRUE(ws);
        // Columns 4 to 7 are D to G: date, point of sale, operation and service. All four have to
        // switch together, and the column number is printed so that a failure names the one that
        // did not.
        for (int column = 4; column <= 7; ++column)
            EXPECT_EQ(ws->columnWidth(column) > 0, !c.totalsOnly) << column;
    }
}

}  // namespace

namespace {

using namespace issuertest;

// Seeds the same month; the client groups "Крупные" and "Сетевые" are not part of addIssuerMonth
// and have to be in the database already.
class IssuerClientGroupStatistics : public IssuerTest {
protected:
    void SetUp() override {
        IssuerTest::SetUp();
        addIssuerMonth(session_);
    }
};

// One call for every marked issuer (or group) over every client group (none chosen): the
// totals per kind of group at the top, then a block per client group. "Исключать ТО" without
// chosen points of sale excludes none.
TEST_F(IssuerClientGroupStatistics, EveryClientGroupAtTheMarkedIssuers) {
    // Here `group` means a group of issuers, not of clients. It also turns chkDeletePOS on, so the
    // unfiltered figures are checked with that box both off and on.
    struct Case {
        bool group;
        std::vector<std::string> lines;
    };
    // Фирма 2 belongs to both client groups and is counted in each, so the top lines exceed the
    // month's real turnover. For the issuer, 3 + 1 = 4 transactions, 560 + 20 = 580 units and 3507
    // + 1067 = 4574 after the discount. For the issuer group, Фирма 2 has two sales, 20 + 10 = 30
    // units and 1100 + 500 = 1600 before the discount, so the top line becomes 570 + 30 = 600
    // units and 4100 + 1600 = 5700.
    const Case cases[] = {
        {false,
         {"8:||Юридические лица||3|3|4|580.00|4 700.00|126.00|4 574.00|",
          "9:||Итого:||3|3|4|580.00|4 700.00|126.00|4 574.00|",
          "11:||Вид групп||Клиентов|Карт|Транзакций|Кол-во|Без скидки|Скидка|Со скидкой|",
          "13:Крупные|||||||||||", "15:||Юридические лица||2|2|3|560.00|3 600.00|93.00|3 507.00|",
          "16:Итого:||||2|2|3|560.00|3 600.00|93.00|3 507.00|", "19:Сетевые|||||||||||",
          "21:||Юридические лица||1|1|1|20.00|1 100.00|33.00|1 067.00|",
          "22:Итого:||||1|1|1|20.00|1 100.00|33.00|1 067.00|"}},
        {true,
         {"8:||Юридические лица||3|3|6|600.00|5 700.00|156.00|5 544.00|",
          "9:||Итого:||3|3|6|600.00|5 700.00|156.00|5 544.00|",
          "11:||Вид групп||Клиентов|Карт|Транзакций|Кол-во|Без скидки|Скидка|Со скидкой|",
          "13:Крупные|||||||||||", "15:||Юридические лица||2|2|4|570.00|4 100.00|108.00|3 992.00|",
          "16:Итого:||||2|2|4|570.00|4 100.00|108.00|3 992.00|", "19:Сетевые|||||||||||",
          "21:||Юридические лица||1|1|2|30.00|1 600.00|48.00|1 552.00|",
          "22:Итого:||||1|1|2|30.00|1 600.00|48.00|1 552.00|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const std::string book = run({.report = "Статистика по обслуживаниям группы клиентов",
                                      .group = c.group,
                                      .checks = {{"chkDeletePOS", c.group}}});
        EXPECT_EQ(lines(book, "StatEmitentClntBlnc", 'L'), c.lines);
    }
}

}  // namespace

namespace {

using namespace issuertest;

// Covers the filters, against the same month that the tests above report unfiltered, so the
// figures can be compared with theirs.
class IssuerChosenItems : public IssuerTest {
protected:
    void SetUp() override {
        IssuerTest::SetUp();
        addIssuerMonth(session_);
    }
};

// What is chosen through a panel's picker narrows its report to it: a point of sale, a client
// with one service, a client group, points of sale excluded from the group's statistics.
TEST_F(IssuerChosenItems, ThePickedItemsNarrowTheReports) {
    // `run` is left without its report name, which stands in `report` and is filled in by the
    // loop.
    struct Case {
        const char* report;
        const char* sheet;
        Run run;
        std::vector<std::string> lines;
    };
    // Each pick names the panel, the picker window and the item to choose. АЗС №7 leaves the
    // single sale of 12.12, 1067 after the discount. Фирма 1 with АИ-92 keeps 1940 and drops its
    // 500 of "Деньги". Excluding АЗС №8 removes Дальний's 10 units twice, once per client group:
    // 600 - 20 = 580 units and 5700 - 1000 = 4700.
    const Case cases[] = {
        {"Оборот по ТО",
         "EmitentPos",
         {.picks = {{"edpPOS", "TSelectTO", "АЗС №7", nullptr, "issuerbook-picker-pos.png"}}},
         {"8:[2] Сосед||ООО \"Сосед\"|||||||||", "9:ТО:|[2,1,2] АЗС №7||||||||||",
          "10:|||||АИ-95|20.00|1 067.00|33.00|1 100.00||",
          "11:Итого по ТО:|||||||1 067.00|33.00|1 100.00||",
          "12:Итого по эмитенту:|||||||1 067.00|33.00|1 100.00||",
          "13:Всего:|||||||1 067.00|33.00|1 100.00||", "15:Условные обозначения|||||||||||",
          "16:[0] - номер АЗС|||||||||||", "17:[0000] - номер эмитента|||||||||||"}},
        {"Оборот по клиентам",
         "ClientBalance",
         {.picks = {{"panSelClient", "TSelectFirm", "Фирма 1", "cbConsignee",
                     "issuerbook-picker-clients.png"},
                    {"edpaSrvList", "TSelectService", "АИ-92", nullptr,
                     "issuerbook-picker-services.png"}}},
         {"8:[2] Сосед|||||||||||", "9:Клиент:||ООО \"Фирма 1\"|||||||||",
          "10:|||05.12.2023|АЗС №6|Продажа|АИ-92|40.00|48.50|1 940.00||",
          "11:Итого по клиенту:|||||||||1 940.00||", "12:Итого по эмитенту:|||||||||1 940.00||",
          "13:Всего:|||||||||1 940.00||"}},
        {"Статистика по обслуживаниям группы клиентов",
         "StatEmitentClntBlnc",
         {.picks = {{"edpClientGroupFull", "TSelectClientByGroupFull", "Сетевые", nullptr,
                     "issuerbook-picker-client-groups.png"}}},
         {"8:||Юридические лица||1|1|1|20.00|1 100.00|33.00|1 067.00|",
          "9:||Итого:||1|1|1|20.00|1 100.00|33.00|1 067.00|",
          "11:||Вид групп||Клиентов|Карт|Транзакций|Кол-во|Без скидки|Скидка|Со скидкой|",
          "13:Сетевые|||||||||||", "15:||Юридические лица||1|1|1|20.00|1 100.00|33.00|1 067.00|",
          "16:Итого:||||1|1|1|20.00|1 100.00|33.00|1 067.00|"}},
        {"Статистика по обслуживаниям группы клиентов",
         "StatEmitentClntBlnc",
         {.group = true,
          .checks = {{"chkDeletePOS", true}},
          .picks = {{"edpDeletionTO", "TSelectTO", "АЗС №8"}}},
         // The group less АЗС №8 is Сосед alone; Фирма 2, in both client groups, loses its
         // transaction there in each of them.
         {"8:||Юридические лица||3|3|4|580.00|4 700.00|126.00|4 574.00|",
          "9:||Итого:||3|3|4|580.00|4 700.00|126.00|4 574.00|",
          "11:||Вид групп||Клиентов|Карт|Транзакций|Кол-во|Без скидки|Скидка|Со скидкой|",
          "13:Крупные|||||||||||", "15:||Юридические лица||2|2|3|560.00|3 600.00|93.00|3 507.00|",
          "16:Итого:||||2|2|3|560.00|3 600.00|93.00|3 507.00|", "19:Сетевые|||||||||||",
          "21:||Юридические лица||1|1|1|20.00|1 100.00|33.00|1 067.00|",
          "22:Итого:||||1|1|1|20.00|1 100.00|33.00|1 067.00|"}},
    };
    // The cases run in sequence on one database, and a pick must not carry over: the last case
    // expects "Крупные" again, although the one before it chose "Сетевые" alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        // The table is const, so the run is copied before its report name is set.
        Run chosen = c.run;
        chosen.report = c.report;
        EXPECT_EQ(lines(run(chosen), c.sheet, 'L'), c.lines);
    }
}

}  // namespace
