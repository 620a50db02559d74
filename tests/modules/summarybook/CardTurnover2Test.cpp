// "Оборот по картам-2" and the acceptance-transfer act of oil products on the fixture
// (schema/seed/SummaryFixture.md, "Card turnover 2 and the act of oil products").
#include "AccountingTestSupport.h"

#include "ModalReader.h"
#include "TemplateCheck.h"

#include "CardTurnover2.h"
#include "CardTurnoverCells.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "host/RecordingDesktopService.h"
#include "widgets/ControlFunctions.h"

#include "framework/IEXLReportDM.h"
#include "framework/TQMVBaseDM.h"

#include "data/MemTable.h"
#include "db/Query.h"
#include "db/Session.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "db/Component.h"
#include "db/Package.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace summarytest {
namespace {

const char* const kCardTurnover2Sheet = "ComCardBalance2";
const char* const kCardTurnover2Report = "Оборот по картам-2";

// The page's boxes, every one set as a case gives (the page ticks most by default).
const char* const kBoxes[] = {"CB_ClientItog",
                              "CB_CardsNotTrn",
                              "CB_ClientNewPage",
                              "CheckBoxZeroDiscount",
                              "chbPOSADDRESS",
                              "chkSeparateFixPriceCardTrnOver2",
                              "chkCashSRVItog",
                              "chkUseFCRest_CrdBlnc2",
                              "chkSumFirstSrvice",
                              "chkShowTotalCad",
                              "chkShowTotalSRV",
                              "chkShowSrvCln",
                              "chkGroupByContractCardBalRep2",
                              "chbShowPOSPrice",
                              "chbShowCardTotal"};

struct CardTurnoverCase {
    const char* name;
    std::vector<const char*> clients;
    std::vector<std::string> on;  // the boxes ticked
    Cells cells;
    std::vector<int> hiddenRows;
    std::vector<int> shownRows;
    std::vector<int> breaks;  // the first rows of new pages
    std::vector<int> hiddenColumns;
};

class SummaryCardTurnover2 : public SummaryAccounting {
protected:
    Window* openWith(const std::vector<const char*>& clients, const std::vector<std::string>& on) {
        Window* window = openMarch(clients, {});
        if (!window) return nullptr;
        for (const char* name : kBoxes) {
            auto* box = window->findChild<QCheckBox*>(name);
            EXPECT_TRUE(box) << name;
            if (box)
                box->setChecked(std::find(on.begin(), on.end(), std::string(name)) != on.end());
        }
        return window;
    }
    std::string run(const std::vector<const char*>& clients, const std::vector<std::string>& on) {
        Window* window = openWith(clients, on);
        if (!window) return {};
        const std::string book = runFromReportPage(window, kCardTurnover2Report);
        close(window);
        return book;
    }
    void check(const CardTurnoverCase& c) {
        SCOPED_TRACE(c.name);
        const std::string book = run(c.clients, c.on);
        ASSERT_FALSE(book.empty());
        for (auto [address, text] : c.cells)
            EXPECT_EQ(cell(book, kCardTurnover2Sheet, address), text) << c.name << " " << address;
        sheet::Workbook w = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = w.findSheet(kCardTurnover2Sheet);
        ASSERT_TRUE(ws);
        for (int r : c.hiddenRows) EXPECT_EQ(ws->rowHeight(r), 0) << c.name << " row " << r;
        for (int r : c.shownRows) EXPECT_NE(ws->rowHeight(r), 0) << c.name << " row " << r;
        EXPECT_EQ(ws->rowBreaks(), c.breaks) << c.name;
        for (int col : c.hiddenColumns)
            EXPECT_EQ(ws->columnWidth(col), 0) << c.name << " col " << col;
    }
};

const std::vector<std::string> kAll = {"CB_ClientItog",   "CB_CardsNotTrn",  "CheckBoxZeroDiscount",
                                       "chbPOSADDRESS",   "chkCashSRVItog",  "chkSumFirstSrvice",
                                       "chkShowTotalCad", "chkShowTotalSRV", "chkShowSrvCln",
                                       "chbShowPOSPrice", "chbShowCardTotal"};

// Firm 905 (two cards, money and АИ-92 purses, six sales with discounts), 901 (no discount),
// 931 and 958 (SummaryFixture.md, "Card turnover 2"); the rows move with the footers the
// options keep.
TEST_F(SummaryCardTurnover2, OptionCases) {
    const CardTurnoverCase cases[] = {
        // Nothing asked: each purse its total, the card footers hidden, the client footer one
        // blank row, no service totals; the address and terminal price columns hidden.
        {"none",
         {"[905] Дельта"},
         {},
         {{"C10", "7900900005"},
          {"E15", "Итого по кошельку"},
          {"L15", "530.00"},
          {"Q15", "2 009.00"},
          {"Q22", "3 912.00"},
          {"Q25", "750.00"},
          {"B28", ""},
          {"K29", ""},
          {"A30", "Примечание"},
          {"P7", "Скидка"}},
         {16, 17, 26, 27},
         {15, 22, 25},
         {},
         {8, 13}},
        // Everything but the page breaks and the contracts: no purse services (rows 15 to 31
        // hidden), the money purse's grid, the client's balances per purse, its indicators,
        // signature and services, the report's service totals.
        {"all",
         {"[905] Дельта"},
         kAll,
         {{"Q32", "2 009.00"},
          {"G36", "0.00"},
          {"G37", "2 009.00"},
          {"J37", "41.00"},
          {"J38", "2 050.00"},
          {"L36", "2 009.00"},
          {"L37", "530.00"},
          {"L38", "3.00"},
          {"Q40", "2 009.00"},
          {"L68", "70.00"},
          {"Q101", "6 671.00"},
          {"F102", "Деньги"},
          {"J102", "5 921.00"},
          {"O103", "2 352.00"},
          {"L104", "-5 921.00"},
          {"F106", "АИ-92"},
          {"J106", "15.00"},
          {"L108", "-15.00"},
          {"F110", ""},
          {"F168", "5 921.00"},
          {"F169", "-5 921.00"},
          {"E171", "Главный бухгалтер:"},
          {"H171", "Сидорова С.С."},
          {"K168", "Итог по услугам клиента"},
          {"K169", "АИ-92"},
          {"Q169", "3 280.00"},
          {"K172", "ДТ"},
          {"K188", "Деньги"},
          {"K191", "ДТ"},
          {"Q191", "2 352.00"},
          {"K192", "Итого"},
          {"O192", "6 760.00"},
          {"Q192", "6 671.00"},
          {"H12", "Трасса М1, км 10"}},
         {15, 31, 33, 110, 165, 173, 183},
         {32, 36, 38, 40, 101, 102, 166, 172},
         {},
         {}},
        {"a client on a new page, one client",
         {"[905] Дельта"},
         {"CB_ClientNewPage"},
         {},
         {},
         {},
         {},
         {8, 13}},
        // A break after each client's footer but the last's.
        {"a client on a new page, three clients",
         {"[901] Альфа", "[905] Дельта", "[931] Йота"},
         {"CB_ClientNewPage"},
         {{"C8", "Альфа"}, {"C27", "Дельта"}, {"C48", "Йота"}},
         {},
         {},
         {27, 48},
         {}},
        // The first service's indicators without the client's services: the footer ends on the
        // signatures, the service lines' cells emptied.
        {"first-service indicators",
         {"[905] Дельта"},
         {"chkSumFirstSrvice"},
         {{"E29", "Остаток на начало"},
          {"F31", "5 921.00"},
          {"F32", "-5 921.00"},
          {"E34", "Главный бухгалтер:"},
          {"I34", "Сидорова С.С."},
          {"K31", ""},
          {"K32", ""},
          {"A36", "Примечание"}},
         {},
         {},
         {},
         {}},
        // The client's services without the indicators: their rows keep the services only.
        {"client service totals",
         {"[905] Дельта"},
         {"chkShowSrvCln"},
         {{"E29", ""},
          {"F31", ""},
          {"E34", ""},
          {"I34", ""},
          {"K31", "Итог по услугам клиента"},
          {"K32", "АИ-92"},
          {"L32", "65.00"},
          {"Q32", "3 280.00"},
          {"K35", "ДТ"},
          {"K36", ""}},
         {36, 46},
         {31, 32, 35},
         {},
         {}},
        {"both",
         {"[905] Дельта"},
         {"chkSumFirstSrvice", "chkShowSrvCln"},
         {{"E29", "Остаток на начало"},
          {"F31", "5 921.00"},
          {"K31", "Итог по услугам клиента"},
          {"E34", "Главный бухгалтер:"},
          {"K35", "ДТ"},
          {"Q35", "2 352.00"}},
         {36},
         {29, 31, 35},
         {},
         {}},
        // No discount anywhere: the discount columns go, the sum after them stands in O.
        {"zero discounts hidden",
         {"[901] Альфа"},
         {"chkShowTotalSRV"},
         {{"O7", "Сумма до скидки"},
          {"P7", ""},
          {"Q7", ""},
          {"K29", "АИ-92"},
          {"O29", "4 206.44"},
          {"P29", ""},
          {"K34", "Итого"},
          {"O34", "5 616.69"}},
         {},
         {},
         {},
         {}},
        {"zero discounts shown",
         {"[901] Альфа"},
         {"chkShowTotalSRV", "CheckBoxZeroDiscount"},
         {{"P7", "Скидка"},
          {"Q7", "Сумма"},
          {"P29", "0.00"},
          {"Q29", "4 206.44"},
          {"Q34", "5 616.69"}},
         {},
         {},
         {},
         {}},
    };
    for (const CardTurnoverCase& c : cases) check(c);
}

// The page's header on the right (its "&" kept as text) and the footer on the right with the
// page number and count.
TEST_F(SummaryCardTurnover2, PageHeaderAndFooter) {
    Window* window = openWith({"[905] Дельта"}, {});
    ASSERT_TRUE(window);
    picturePage(window, kCardTurnover2Report, "summarybook-cardturnover2.png");
    window->findChild<QLineEdit*>("edCardBln2Header")->setText("Шапка & Ко");
    window->findChild<QRadioButton*>("rgCardBln2HeaderSectionItem2")->click();
    window->findChild<QLineEdit*>("edCardBln2Footer")->setText("Подвал");
    window->findChild<QRadioButton*>("rgCardBln2FooterSectionItem2")->click();
    const std::string book = runFromReportPage(window, kCardTurnover2Report);
    close(window);
    ASSERT_FALSE(book.empty());
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet(kCardTurnover2Sheet);
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->headerFooter().oddHeader, "&RШапка && Ко");
    EXPECT_EQ(ws->headerFooter().oddFooter, "&RПодвал  &P/&N");
}

// Each client's footer lists that client's own services, their quantities and sums before
// discounts (K, L and O under "Итог по услугам клиента"; a report without discounts drops the
// discount columns), in a report of two clients as in a report of the client alone.
TEST_F(SummaryCardTurnover2, EachClientsFooterListsItsOwnServices) {
    using Block = std::vector<std::string>;
    auto blocks = [&](const std::vector<const char*>& clients) {
        std::vector<Block> found;
        const std::string book = run(clients, {"chkShowSrvCln"});
        EXPECT_FALSE(book.empty());
        if (book.empty()) return found;
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet(kCardTurnover2Sheet);
        EXPECT_TRUE(ws);
        if (!ws) return found;
        for (int r = 1; r <= ws->lastRow(); ++r) {
            if (ws->displayText(r, 11) != "Итог по услугам клиента") continue;
            Block b;
            for (int line = r + 1; line <= r + 15; ++line)
                for (int c : {11, 12, 15}) b.push_back(ws->displayText(line, c));
            found.push_back(std::move(b));
        }
        return found;
    };
    const std::vector<Block> alpha = blocks({"[901] Альфа"});
    const std::vector<Block> delta = blocks({"[905] Дельта"});
    const std::vector<Block> both = blocks({"[901] Альфа", "[905] Дельта"});
    ASSERT_EQ(alpha.size(), 1u);
    ASSERT_EQ(delta.size(), 1u);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_NE(alpha[0], delta[0]);
    EXPECT_EQ(both[0], alpha[0]);
    EXPECT_EQ(both[1], delta[0]);
    EXPECT_EQ(alpha[0][0], "АИ-92");
    EXPECT_EQ(alpha[0][1], "86.25");
    EXPECT_EQ(alpha[0][2], "4 206.44");
    EXPECT_EQ(delta[0][0], "АИ-92");
}

// Firm 958 by contract: 17 purses (more than the client's blocks), 20 purse services in the
// money purse (more than its lines), 20 services (past the fifteenth line), a card whose only
// sale was in February.
TEST_F(SummaryCardTurnover2, ContractsAndOverflows) {
    const std::string book =
        run({"[958] Каппа"}, {"chkGroupByContractCardBalRep2", "chkCashSRVItog", "CB_CardsNotTrn",
                              "CB_ClientItog", "chkShowSrvCln", "chbShowCardTotal"});
    ASSERT_FALSE(book.empty());
    expectCells(book, kCardTurnover2Sheet,
                {{"B10", " Договор К-961"},
                 {"E354", "Операции кошелька по договору"},
                 {"L354", ""},
                 {"E355", "Итого по договору К-961"},
                 {"Q355", "1 529.00"},
                 {"B356", "Без договора"},
                 {"E379", "Итог по услугам кошелька"},
                 {"K380", "Деньги"},
                 {"L380", "1.00"},
                 {"Q380", "5.00"},
                 {"K394", "Шиномонтаж"},
                 {"C399", "7900900062"},
                 {"C400", "АИ-92"},
                 {"E422", "Операции кошелька по договору"},
                 {"L422", "20.00"},
                 {"N422", "100.00"},
                 {"E423", "Итого без договора"},
                 {"Q423", "100.00"},
                 {"Q425", "1 629.00"},
                 {"F426", "Деньги"},
                 {"J426", "109.00"},
                 {"F482", "Шиномонтаж"},
                 {"F486", "AdBlue | Керосин | "},
                 {"J486", "33.00"},
                 {"L488", "-33.00"},
                 {"K507", "Прочие"},
                 {"L507", "54.00"},
                 {"Q507", "510.00"}});
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet(kCardTurnover2Sheet);
    ASSERT_TRUE(ws);
    // The sixteenth purse line takes the rest, a line each, and grows with them.
    EXPECT_EQ(ws->displayText(395, 11), "AdBlue\nКеросин\nМазут\nАИ-80\nПропан\n");
    EXPECT_EQ(ws->displayText(395, 12), "1,00\n1,00\n1,00\n1,00\n1,00\n");
    EXPECT_DOUBLE_EQ(ws->rowHeight(395), ws->rowHeight(394) * 5);
    // The card without March transactions: its row hidden, its purse's sales before March.
    EXPECT_EQ(ws->rowHeight(401), 0);
    EXPECT_EQ(cell(book, kCardTurnover2Sheet, "B401"), "");
}

}  // namespace
}  // namespace summarytest

namespace summarytest {
namespace {

const char* const kAct = "Акт приема-передачи нефтепродуктов";
const char* const kActSheet = "CardBalance";

std::int64_t lastActNumber(db::Session& session) {
    const core::Variant v = session.scalar("SELECT VALUE FROM COUNTER WHERE NAME = 'ACT_NUMBER'");
    return v.isNull() ? 0 : v.toInt64();
}

// Firm 958's act: each purse with its figures (the fourth as it is), the sums per currency in
// sixteen blocks (the last taking the rest), the client's balances per purse, the services
// below; the card without March transactions keeps its row hidden.
TEST_F(SummaryCardTurnover2, OilProductsActOfAClient) {
    Window* window = openMarch({"[958] Каппа"}, {});
    ASSERT_TRUE(window);
    picturePage(window, kAct, "summarybook-oilproductsact.png");
    const std::int64_t before = lastActNumber(session_);
    const std::string book = runFromReportPage(window, kAct);
    close(window);
    ASSERT_FALSE(book.empty());
    const std::string today = core::FormatDateTime("dd.mm.yyyy", widgets::GetDBCurrDate(session_),
                                                   core::FormatSettings::ruRU());
    expectCells(book, kActSheet,
                {{"F1", (std::to_string(before + 1) + " дата с").c_str()},
                 {"H1", today.c_str()},
                 {"C4", "руб."},
                 {"C10", "7900900061"},
                 {"C11", "Деньги"},
                 {"M12", "9.00"},
                 {"O12", "1.00"},
                 {"G36", "0.00"},
                 {"J36", "100.00"},
                 {"L36", "109.00"},
                 {"L38", "21.00"},
                 {"C185", "АИ-92"},
                 {"B186", ""},
                 {"G190", "4.00"},
                 {"F194", "Деньги"},
                 {"J195", "100.00"},
                 {"F199", "АИ-92"},
                 {"G200", "4.00"},
                 {"L200", "20.00"},
                 {"F264", "Шиномонтаж"},
                 {"F269", "AdBlue | Керосин | "},
                 {"L270", "330.00"},
                 {"L272", "2.00"},
                 {"F275", "Деньги"},
                 {"J275", "109.00"},
                 {"F335", "AdBlue | Керосин | "},
                 {"J335", "33.00"},
                 {"K339", "Деньги"},
                 {"L339", "2.00"},
                 {"P339", "14.00"},
                 {"K340", "АИ-92"},
                 {"P340", "25.00"},
                 {"K358", "Пропан"}});
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet(kActSheet);
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->rowHeight(186), 0) << "the card without March transactions";
    EXPECT_EQ(ws->rowHeight(33), 0) << "a purse without figures of scheme 0";
    EXPECT_NE(ws->rowHeight(36), 0);
}

// Each act built takes the next number, also after another connection took one; an act that
// cannot be shown gives its number back.
TEST_F(SummaryCardTurnover2, OilProductsActsAreNumberedOneByOne) {
    Window* window = openMarch({"[905] Дельта"}, {});
    ASSERT_TRUE(window);
    const std::int64_t before = lastActNumber(session_);
    std::string book = runFromReportPage(window, kAct);
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(cell(book, kActSheet, "F1"), std::to_string(before + 1) + " дата с");
    EXPECT_EQ(lastActNumber(session_), before + 1);
    {
        db::Session second;
        second.connect(as("OPERATOR"));
        db::Package other(&second, nullptr, "opBALANCEPACK2", "XXX.BALANCEPACK");
        db::setShemaComponent(other, schematest::kSchema);
        EXPECT_EQ(other.execFunc("inc_act_number_oil_product").toInt64(), before + 2);
        second.commit();
    }
    book = runFromReportPage(window, kAct);
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(cell(book, kActSheet, "F1"), std::to_string(before + 3) + " дата с");
    desktop().setOpenerInstalled(false);
    for (int i = 0; i < window->ReportCount(); ++i)
        window->SetReportChecked(i, window->RepItemBox()->item(i)->text().toStdString() == kAct);
    framework::TDecoratedMainBaseForm_1::setClock(
        [t = std::int64_t(1) << 40]() mutable { return t += 5000; });
    {
        ModalReader failures;
        QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
        EXPECT_FALSE(failures.texts.empty()) << "the act that could not be shown is listed";
    }
    framework::TDecoratedMainBaseForm_1::setClock({});
    desktop().setOpenerInstalled(true);
    EXPECT_EQ(lastActNumber(session_), before + 3);
    close(window);
}

// The act built as a second user builds it, on a connection of its own (OPERATOR), for firm 905
// over March: the workbook saved at `file`.
class SecondUserAct {
public:
    SecondUserAct(db::Session& admin, const db::ConnectParams& login) {
        session_.connect(login);
        db::Query q(&admin);
        q.setSql(
            "SELECT '+' AS RCHECK, CAST(ID AS FLOAT) AS ID, NAME, NAME_FOR_REPORT, NAME AS "
            "CAPTION, DOGOVOR, OKPO, INN, CAST(NULL AS FLOAT) AS ID_GROUP, CAST(NULL AS "
            "VARCHAR(120)) AS GROUP_NAME FROM CLIENT WHERE WHO = 1 AND ID = 905");
        q.openInto(list_);
    }
    db::Session& session() { return session_; }
    void save(const std::string& file) {
        auto* dm = framework::TQMVBaseDM::Create<summarybook::TEXLActRecTransOilProductsDM>(
            nullptr, &session_, schematest::kSchema, &list_, std::string(TESS_BIN_DIR));
        dm->ClientKind = 1;
        dm->ActDate = core::DateTime::fromDate(2024, 4, 1);
        framework::IEXLReportDM* report = dm->reportInterface();
        report->SetShowProgress(false);
        report->SetTitle(kAct);
        report->SetPeriod(core::DateTime::fromDate(2024, 3, 1),
                          core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        try {
            report->PrepareReport();
            report->SaveToFile(file);
        } catch (...) {
            report->release();
            throw;
        }
        report->release();
    }

private:
    db::Session session_;
    data::MemTable list_;
};

// Two users print acts, each on a connection of its own: each act takes a number of its own and
// commits it, and nothing else of its connection (a failed build taking none is shown above).
TEST_F(SummaryCardTurnover2, OilProductsActsOfTwoConnectionsTakeTwoNumbers) {
    Window* window = openMarch({"[905] Дельта"}, {});
    ASSERT_TRUE(window);
    const std::int64_t before = lastActNumber(session_);
    SecondUserAct second(session_, as("OPERATOR"));
    QTemporaryDir folder;
    const std::string first = folder.filePath("second-1.xlsx").toStdString();
    second.save(first);
    EXPECT_EQ(cell(first, kActSheet, "F1"), std::to_string(before + 1) + " дата с");
    EXPECT_FALSE(second.session().inTransaction());
    EXPECT_EQ(lastActNumber(session_), before + 1);
    std::string book = runFromReportPage(window, kAct);
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(cell(book, kActSheet, "F1"), std::to_string(before + 2) + " дата с");
    EXPECT_EQ(lastActNumber(session_), before + 2);
    // The act of a connection with work of its own under way leaves that work and its number to
    // that work's end.
    {
        db::Transaction pending(second.session());
        second.session().execute(
            "INSERT INTO COUNTER (NAME, ID_EMITENT, ID_FILIAL, DATE_KEY, VALUE) VALUES "
            "('ACT_TEST', 0, 0, '-', 7)");
        const std::string held = folder.filePath("second-2.xlsx").toStdString();
        second.save(held);
        EXPECT_EQ(cell(held, kActSheet, "F1"), std::to_string(before + 3) + " дата с");
        EXPECT_EQ(lastActNumber(session_), before + 2);
        EXPECT_TRUE(session_.scalar("SELECT VALUE FROM COUNTER WHERE NAME = 'ACT_TEST'").isNull());
        pending.commit();
    }
    EXPECT_EQ(lastActNumber(session_), before + 3);
    EXPECT_EQ(session_.scalar("SELECT VALUE FROM COUNTER WHERE NAME = 'ACT_TEST'").toInt64(), 7);
    book = runFromReportPage(window, kAct);
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(cell(book, kActSheet, "F1"), std::to_string(before + 4) + " дата с");
    close(window);
}

// The cells the module fills are empty in the template (an overflow block adds to what a cell
// holds), and the cells it reads are where it reads them.
TEST(SummaryCardTurnoverTemplates, CellsTheCellMapFillsAreEmpty) {
    const std::string book = std::string(TESS_BIN_DIR) + "/ComReport.xlsx";
    using summarybook::cardcells::BlockTable;
    using summarybook::cardcells::CellMap;
    using summarybook::cardcells::CellPos;
    // The blocks each sheet's footers hold: the purse lines and the client's blocks in
    // "Оборот по картам-2" (its client footer starts below the currency blocks), the currency
    // and client blocks in the act.
    const CellMap& turnover = summarybook::cardcells::cardTurnover2Cells();
    const CellMap& act = summarybook::cardcells::oilProductsActCells();
    struct Shown {
        const char* sheet;
        const CellMap* map;
        std::vector<const BlockTable*> blocks;
        bool purseLines;
    };
    const Shown shown[] = {{kCardTurnover2Sheet, &turnover, {&turnover.clientBlocks}, true},
                           {kActSheet, &act, {&act.currencyBlocks, &act.clientBlocks}, false}};
    for (const Shown& sh : shown) {
        std::vector<std::pair<std::string, std::string>> cells;
        auto empty = [&](const CellPos& p) {
            cells.emplace_back(summarybook::cardcells::cellName(p), "");
        };
        for (const auto& p : sh.map->cardGrid) empty(p);
        for (const auto& p : sh.map->cardLine) empty(p);
        for (const BlockTable* table : sh.blocks)
            for (const auto& block : table->blocks) {
                empty(block.name);
                for (const auto& p : block.values) empty(p);
            }
        if (sh.purseLines)
            for (const auto& line : sh.map->purseLines.lines)
                for (const auto& p : line) empty(p);
        EXPECT_EQ(templates::compareFixedCells(book, sh.sheet, cells), std::vector<std::string>{})
            << sh.sheet;
    }
    EXPECT_EQ(templates::compareFixedCells(book, kCardTurnover2Sheet,
                                           {{"S15", "#ID_CURRENCY"},
                                            {"S40", "#ID_CURRENCY"},
                                            {"E17", "Итог по услугам кошелька"},
                                            {"K227", "##DS_TotalSRV.SERVICE"},
                                            {"O228", "#SUM(BEFORE_SUMPRICE)"},
                                            {"Q228", "#DS_TotalSRVSumprice"},
                                            {"H209", "#ManagerName"},
                                            {"H210", "#MainBuh"},
                                            {"K208", "#ClientServices.SERVICE_1"},
                                            {"K222", "#ClientServices.SERVICE_15"},
                                            {"Q222", "#ClientServices.SUMPRICE_15"}}),
              std::vector<std::string>{});
    EXPECT_EQ(templates::compareFixedCells(book, kActSheet,
                                           {{"R15", "#ID_CURRENCY"},
                                            {"R40", "#ID_CURRENCY"},
                                            {"F1", "#ActNumberDate"},
                                            {"H1", "#date"},
                                            {"K206", "##DS_2.SERVICE"}}),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace summarytest
