// The act of selling run without the window on the fixture (schema/seed/ClientbookFixture.md),
// read cell by cell; each built twice alike. Firms 1907 (sales of 3, 4 and 20 March), 1909
// (none; 700.00 paid in) and 1908 (sales of 6 to 8 March), in this order: 1907's act takes rows 7
// to 45 (its two services' totals on 35 and 36), 1909's 46 to 79 (its two lines of totals by
// service, as many as the act with most services needs, hidden), 1908's from 80.
#include "ClientbookRunner.h"

#include "widgets/ControlFunctions.h"

#include "db/StoredProc.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <tuple>

namespace clientbooktest {
namespace {

const char* const kRound = "CertificateActOfSelling";
const char* const kFloat = "CertificateActOfSellingFloat";

class ClientbookActOfSelling : public ClientbookRunner {
protected:
    std::string act(const std::string& sheet, clientbook::ReportOptions options,
                    const std::vector<std::pair<int, int>>& clients = {
                        {1907, 1}, {1909, 1}, {1908, 1}}) {
        options.push_back({"Round", V(std::int64_t(sheet == kRound ? 1 : 0))});
        return build(31, options, clients, 1, sheet);
    }
    static std::vector<int> hiddenRows(const std::string& book, const char* name) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet(name);
        std::vector<int> rows;
        for (int r = 1; ws && r <= 140; ++r)
            if (ws->rowHeight(r) == 0) rows.push_back(r);
        return rows;
    }
};

// Rounded, every money figure goes up to the next whole unit away from zero (VAT 83.33 -> 84,
// 24.69 -> 25), the VAT worked out on the rounded sum; otherwise the kopecks stay. The totals by
// service, card and act add the figures shown; the totals by service of each act are its own.
TEST_F(ClientbookActOfSelling, MoneyRoundedOrAsItStands) {
    struct Case {
        const char* sheet;
        Cells cells;
    };
    const Case cases[] = {
        {kRound,
         {{"C21", "7900900013"},
          {"B22", "АИ-92"},
          {"B23", "АЗС №1, Трасса М1, км 10"},
          {"B24", "03.03.2024"},
          {"C24", "1"},
          {"D24", "Тессарон"},
          {"F24", "51.00"},
          {"G24", "10.00"},
          {"H24", "50.00"},
          {"I24", "20"},
          {"J24", "84.00"},
          {"K24", "500.00"},
          {"L24", "417.00"},
          {"M24", "8.00"},
          {"N24", "0.00"},
          {"J25", "167.00"},
          {"K25", "1 000.00"},
          {"L25", "834.00"},
          {"M25", "20.00"},
          {"B26", "Итого по услуге"},
          {"G26", "30.00"},
          {"J26", "251.00"},
          {"K26", "1 500.00"},
          {"L26", "1 251.00"},
          {"M26", "28.00"},
          {"B27", "ДТ"},
          {"J29", "40.00"},
          {"K29", "240.00"},
          {"L29", "200.00"},
          {"J31", "291.00"},
          {"K31", "1 740.00"},
          {"L31", "1 451.00"},
          {"J32", "291.00"},
          {"K32", "1 740.00"},
          {"M32", "28.00"},
          {"B35", "АИ-92"},
          {"C35", "л"},
          {"D35", "30.00"},
          {"E35", "251.00"},
          {"F35", "1 500.00"},
          {"G35", "28.00"},
          {"B36", "ДТ"},
          {"D36", "4.00"},
          {"E36", "40.00"},
          {"F36", "240.00"},
          {"G36", "0.00"},
          {"K18", "2 000.00"},
          {"K19", "0.00"},
          {"K38", "500.00"},
          {"D85", "[1908] Тау"},
          {"J98", "44.00"},
          {"L98", "217.00"},
          {"J100", "163.00"},
          {"L100", "812.00"},
          {"B101", "ДТ"},
          {"F103", "12.35"},
          {"G103", "2.00"},
          {"J103", "5.00"},
          {"K103", "25.00"},
          {"L103", "21.00"},
          {"A24", ""}}},
        {kFloat,
         {{"J24", "83.33"},
          {"L24", "416.67"},
          {"J25", "166.67"},
          {"L25", "833.33"},
          {"J26", "250.00"},
          {"L26", "1 250.00"},
          {"J32", "290.00"},
          {"L32", "1 450.00"},
          {"E35", "250.00"},
          {"J98", "43.33"},
          {"L98", "216.67"},
          {"J100", "162.33"},
          {"L100", "811.67"},
          {"K103", "24.69"},
          {"J103", "4.12"},
          {"L103", "20.57"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        const std::string book = act(c.sheet, {{"WithoutTransactions", V(true)}});
        expectCells(book, c.sheet, c.cells);
        // The file holds the amounts shown, to the kopeck: no third of a kopeck behind them.
        if (std::string(c.sheet) != kFloat) continue;
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet& ws = *workbook.findSheet(c.sheet);
        for (const auto& [row, column, amount] :
             {std::tuple{24, 10, 83.33}, {24, 12, 416.67}, {25, 10, 166.67}, {103, 10, 4.12}})
            EXPECT_EQ(ws.value(row, column).number(), amount) << row << ":" << column;
    }
}

// A client without sales gets an act of its balances alone when asked (its totals by service
// emptied and hidden), none otherwise; every act starts a page, whatever the window's
// "client on a new page" flag says.
TEST_F(ClientbookActOfSelling, ActsWithAndWithoutSalesEachStartAPage) {
    struct Case {
        const char* name;
        bool withoutSales;
        bool newPageFlag;
        Cells cells;
        std::vector<int> hidden, breaks;
    };
    const Case cases[] = {
        {"with the client without sales",
         true,
         false,
         {{"D51", "[1909] Ипсилон"},
          {"K57", "0.00"},
          {"K58", "700.00"},
          {"C60", ""},
          {"B64", "Итого по услуге"},
          {"K66", "0.00"},
          {"B69", ""},
          {"F69", ""},
          {"B70", ""},
          {"K72", "700.00"},
          {"D85", "[1908] Тау"},
          {"K92", "1 025.75"}},
         {39, 41, 69, 70, 73, 75, 113, 115},
         {46, 80, 120}},
        {"without it, the flag on",
         false,
         true,
         {{"D51", "[1908] Тау"}, {"K58", "1 025.75"}, {"C60", "7900900014"}},
         {39, 41, 79, 81},
         {46, 86}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string book = act(kFloat, {{"WithoutTransactions", V(c.withoutSales)},
                                              {"ClientNewPage", V(c.newPageFlag)}});
        expectCells(book, kFloat, c.cells);
        EXPECT_EQ(hiddenRows(book, kFloat), c.hidden);
        EXPECT_EQ(rowBreaks(book, kFloat), c.breaks);
    }
}

// The discount's VAT: each line's, its line and the discount line's wording with it; 0 and the
// line hidden without it.
TEST_F(ClientbookActOfSelling, DiscountVatShownWhenAsked) {
    struct Case {
        bool discountVat;
        Cells cells;
        std::vector<int> hidden;
    };
    const Case cases[] = {
        {true,
         {{"N24", "1.33"},
          {"N25", "3.33"},
          {"N26", "4.66"},
          {"N32", "4.66"},
          {"B39", "В том числе НДС скидки"},
          {"K39", "4.66"},
          {"B40", "Сумма скидки, в том числе НДС"},
          {"K40", "28.00"}},
         {41}},
        {false,
         {{"N24", "0.00"}, {"N32", "0.00"}, {"B40", "Сумма скидки"}, {"K40", "28.00"}},
         {39, 41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.discountVat);
        const std::string book = act(kFloat, {{"DiscountVat", V(c.discountVat)}}, {{1907, 1}});
        expectCells(book, kFloat, c.cells);
        EXPECT_EQ(hiddenRows(book, kFloat), c.hidden);
    }
}

// The act's heading and signature: the period's month and year, its last day written out, the
// issuer's requisites and chief accountant, the tax number's caption as asked, the card's holder
// when asked; the holder's name and the discount as the difference of the prices from the
// schema.
TEST_F(ClientbookActOfSelling, HeadingRequisitesAndOptions) {
    const std::string year = std::to_string(widgets::GetDBCurrDate(windowSession()).year()) + " г.";
    struct Case {
        const char* name;
        clientbook::ReportOptions options;
        Cells cells;
    };
    const Case cases[] = {
        {"the defaults",
         {},
         {{"C8", "03"},
          {"D8", "2024"},
          {"J8", "«31» марта 2024 г."},
          {"D9", "Город, улица 1"},
          {"B11", "УНН"},
          {"D11", "7700000001"},
          {"D12", "[1907] Сигма"},
          {"B13", "УНН"},
          {"L18", "Деньги"},
          {"D21", ""},
          {"M24", "8.00"},
          {"M25", "20.00"},
          {"E43", "Сидорова С.С."},
          {"B44", year.c_str()}}},
        {"the tax number as INN, holders, discounts by the prices",
         {{"UnnAsInn", V(std::int64_t(1))},
          {"CardHolders", V(true)},
          {"DiscountAsTariffDifference", V(std::int64_t(1))}},
         {{"B11", "ИНН"},
          {"B13", "ИНН"},
          {"D21", ", держатель: Сигма"},
          {"M24", "10.00"},
          {"M25", "40.00"},
          {"M26", "50.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectCells(act(kFloat, c.options, {{1907, 1}}), kFloat, c.cells);
    }
}

// The act's lines come by card (its printed number), service, point of sale (its full name; a
// sale at a point of sale missing from the list first) and time, alike on either server: firm
// 1907's fixture sales (АИ-92 on 3 and 4 March at point of sale 1, ДТ on 20 March) with one
// more АИ-92 on 5 March at an unknown point of sale and a sale on a second card whose number
// comes before the first's.
TEST_F(ClientbookActOfSelling, LinesByCardServicePointOfSaleAndTime) {
    session_.execute(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE) VALUES (900099, 7900800099, 0, 1907, 1, 'Сигма', 0, 0, :D)",
        {{"D", core::DateTime::fromDate(2024, 1, 10)}});
    session_.execute(
        "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
        "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, ID_OPERATION, "
        "ID_CURRENCY, AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_PRICE, AFTER_SUMPRICE) VALUES "
        "(9000791, 'CLIENTBOOK-791', :A, :A, 900013, 1907, 1, 1, 1, 999, 100, 1, 2, 1, 1, 1, "
        "50.00, 0, 50.00, 50.00), "
        "(9000792, 'CLIENTBOOK-792', :B, :B, 900099, 1907, 1, 1, 1, 1, 100, 1, 5, 1, 1, 2, "
        "120.00, 0, 60.00, 120.00)",
        {{"A", core::DateTime::fromDateTime(2024, 3, 5, 10, 0, 0, 0)},
         {"B", core::DateTime::fromDateTime(2024, 3, 25, 10, 0, 0, 0)}});
    session_.commit();
    db::StoredProc act(&session_, nullptr, "CERTIFICATE_ACT_OF_SELLING");
    act.setProcName(std::string(schematest::kSchema) + ".BALANCEPACK.CERTIFICATE_ACT_OF_SELLING");
    act.prepare();
    act.setValues({V(1907.0), V(1.0), V(core::DateTime::fromDate(2024, 3, 1)),
                   V(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999)), V(1.0), V(0.0),
                   V(0.0)});
    act.execute();
    const db::RowSet& lines = act.cursor();
    std::vector<std::string> got;
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const V& pos = lines.value(r, "POS_FULL_NAME");
        got.push_back(lines.value(r, "CARD_GR_NUMBER").toString() + " " +
                      lines.value(r, "SERVICE_ID").toString() + " " +
                      (pos.isNull() ? std::string("-") : pos.toString()) + " " +
                      std::to_string(lines.value(r, "DATE_OF").toDateTime().day()));
    }
    const std::vector<std::string> expected = {
        "7900800099 5 АЗС №1, Трасса М1, км 10 25", "7900900013 2 - 5",
        "7900900013 2 АЗС №1, Трасса М1, км 10 3", "7900900013 2 АЗС №1, Трасса М1, км 10 4",
        "7900900013 5 АЗС №1, Трасса М1, км 10 20"};
    EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace clientbooktest

namespace clientbooktest {
namespace {

const char* const kSheet2 = "CertificateActOfSelling2";

class ClientbookActOfSelling2 : public ClientbookActOfSelling {
protected:
    std::string act2(bool round, bool emptyClients, bool discountVat,
                     const std::vector<std::pair<int, int>>& clients) {
        return build(59,
                     {{"Round", V(std::int64_t(round ? 1 : 0))},
                      {"WithoutTransactions", V(emptyClients)},
                      {"DiscountVat", V(discountVat)}},
                     clients, 1, kSheet2);
    }
};

// Firms 1907 (sales at VAT 20 %), 1909 (none) and 2050 (a sale of 10.20 and its return at VAT
// 10 %): each line's VATs from its own rate, rounded away from zero (10.20 -> 11, -10.20 -> -11)
// after they are worked out, else to the kopeck, the totals adding the figures shown (1.33 and
// 3.33 make 4.66); 1909's act only when asked for (its lines of totals by service hidden), every
// act on its own page; the discount's VAT as a line under the discount's, whose wording then
// says the VAT is in it.
TEST_F(ClientbookActOfSelling2, RoundingEmptyClientsAndDiscountVat) {
    struct Case {
        bool round, emptyClients, discountVat;
        Cells cells;
        std::vector<int> hidden, breaks;
    };
    const Case cases[] = {
        {true,
         true,
         true,
         {{"J8", "«31» Март 2024 г."},
          {"K17", "2 000.00"},
          {"L17", "Деньги"},
          {"B19", "Тессарон"},
          {"C20", "1"},
          {"C21", "7900900013"},
          {"B22", "АИ-92"},
          {"E23", "2.00"},
          {"F23", "85.00"},
          {"J23", "84.00"},
          {"K23", "500.00"},
          {"L23", "417.00"},
          {"E24", "4.00"},
          {"F24", "170.00"},
          {"J24", "167.00"},
          {"L24", "834.00"},
          {"J25", "251.00"},
          {"L25", "1 251.00"},
          {"J32", "291.00"},
          {"K32", "1 740.00"},
          {"B37", "АИ-92"},
          {"D37", "30.00"},
          {"E37", "251.00"},
          {"F37", "1 500.00"},
          {"G37", "28.00"},
          {"B38", "ДТ"},
          {"E38", "40.00"},
          {"K40", "500.00"},
          {"K41", "0.00"},
          {"B45", "Сумма скидки, в том числе НДС"},
          {"K45", "28.00"},
          {"K48", "6.00"},
          {"E51", "Сидорова С.С."},
          {"D62", "[1909] Ипсилон"},
          {"K86", "700.00"},
          {"K87", "700.00"},
          {"D108", "[2050] Омега"},
          {"C117", "7900905050"},
          {"E119", "1.00"},
          {"F119", "1.00"},
          {"I119", "10"},
          {"J119", "1.00"},
          {"K119", "11.00"},
          {"L119", "10.00"},
          {"M119", "1.00"},
          {"F120", "-1.00"},
          {"G120", "-0.20"},
          {"J120", "-1.00"},
          {"K120", "-11.00"},
          {"L120", "-10.00"},
          {"K121", "0.00"},
          {"M121", "1.00"},
          {"D130", "0.00"},
          {"G130", "1.00"},
          {"A23", ""},
          {"A37", ""}},
         {49, 83, 84, 95, 131},
         {57, 103, 150}},
        {false,
         true,
         true,
         {{"E23", "1.33"},   {"F23", "84.67"},   {"J23", "83.33"},  {"L23", "416.67"},
          {"E25", "4.66"},   {"J25", "250.00"},  {"J32", "290.00"}, {"L32", "1 450.00"},
          {"E37", "250.00"}, {"K48", "4.66"},    {"E119", "0.05"},  {"F119", "0.98"},
          {"J119", "0.93"},  {"K119", "10.20"},  {"L119", "9.27"},  {"F120", "-0.93"},
          {"J120", "-0.93"}, {"K120", "-10.20"}, {"L120", "-9.27"}, {"M130", ""},
          {"G130", "0.60"}},
         {49, 83, 84, 95, 131},
         {57, 103, 150}},
        {true,
         false,
         false,
         {{"E23", "0.00"},
          {"J23", "84.00"},
          {"B45", "Сумма скидки"},
          {"K45", "28.00"},
          {"D62", "[2050] Омега"},
          {"K73", "11.00"},
          {"K74", "-11.00"},
          {"E73", "0.00"}},
         {48, 85, 95},
         {57, 104}},
        {false,
         false,
         false,
         {{"J23", "83.33"}, {"B45", "Сумма скидки"}, {"K73", "10.20"}, {"J74", "-0.93"}},
         {48, 85, 95},
         {57, 104}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.round) + std::to_string(c.emptyClients) +
                     std::to_string(c.discountVat));
        const std::string book =
            act2(c.round, c.emptyClients, c.discountVat, {{1907, 1}, {1909, 1}, {2050, 1}});
        expectCells(book, kSheet2, c.cells);
        EXPECT_EQ(hiddenRows(book, kSheet2), c.hidden);
        EXPECT_EQ(rowBreaks(book, kSheet2), c.breaks);
    }
}

}  // namespace
}  // namespace clientbooktest
