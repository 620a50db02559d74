// The prepayment bill and the act of acceptance on the fixture, cell by cell: their line
// numbers, page breaks, band layouts and the act's prices without VAT.

#include "DocumentFixture.h"
#include "LibreOffice.h"

#include "invoicekit/documents/TAccount_EXL_Rep.h"
#include "invoicekit/documents/TdmAcceptanceRep.h"

#include "reportengine/TEXLReportBands.h"

#include <filesystem>

using namespace invoicekit;
using namespace invoicekit::test;

namespace {

class BillAndAct : public LibraryTest {
protected:
    // Creates the document through its exported function, fills it from the fixture and builds it,
    // so callers get it ready to save. Passing a changed firm is the way to test missing
    // requisites.
    template <class Interface, class Document>
    DocumentRef<Interface> built(const char* exportName, bool byGroup,
                                 sFirmParams firm = fixtureFirm()) {
        auto doc = russianDocument<Interface, Document>(exportName);
        setUpOnFixture(*doc.get(), fixtureFactParams(byGroup), firm);
        doc->Build();
        return doc;
    }
    // Maps each band's display name to its range in the template, so a test can compare the whole
    // layout at once. The map sorts by name, which makes the order of the bands in the report
    // irrelevant; two bands of the same name would show as one.
    template <class Document, class Interface>
    static std::map<std::string, std::string> bandsOf(const DocumentRef<Interface>& doc) {
        const auto& bands = documentOf<Document>(doc).EXLReport()->Bands();
        std::map<std::string, std::string> ranges;
        for (int i = 0; i < bands.GetCount(); ++i)
            ranges[bands.GetItem(i)->GetDisplayName()] = bands.GetItem(i)->Range();
        return ranges;
    }
};

}  // namespace

TEST_F(BillAndAct, TheBillNumbersItsLinesCountsThemInItsFooterAndShowsTheBank) {
    auto doc = built<IAccount, TAccount_EXL_Rep>("GetAccountInterface", false);
    EXPECT_EQ(doc->GetVersion(), 10);
    // These are template rows, and the printed rows follow from them. The title takes row 1 and
    // the 19-row header rows 2 to 20, so client 1's three lines stand in 21 to 23 and the 15-row
    // footer in 24 to 38.
    EXPECT_EQ((bandsOf<TAccount_EXL_Rep>(doc)),
              (std::map<std::string, std::string>{{"Title", "A1:I1"},
                                                  {"GroupHeader1", "A1:I19"},
                                                  {"MasterData", "A20:I20"},
                                                  {"GroupFooter1 - GH1", "A21:I35"}}));
    const auto workbook = savedWorkbook(*doc.get(), "account");
    const auto& s = workbook.sheet(0);
    EXPECT_EQ(s.name(), "Account");
    // The client's header repeats the title's row: the sheet's rows print one lower.
    expectCells(s, {{3, "C", "ПАО Банк"},
                    {4, "C", "044500002"},
                    {5, "C", "30101810000000000002"},
                    {6, "C", "40702810000000000001"},
                    {11, "A", "СЧЕТ № 17 от 31 марта 2024г."},
                    {16, "C", "ООО «Альфа», Москва, ул. Тестовая, 1"},
                    {21, "A", 1.0},
                    {21, "B", "Бензин АИ-92"},
                    {21, "H", 50.0},
                    {21, "I", 5000.0},
                    {22, "A", 2.0},
                    {23, "A", 3.0},
                    {23, "B", "Обслуживание карты"},
                    {28, "A", "Всего наименований 3"},
                    {58, "A", 1.0},
                    {59, "A", 2.0},
                    {59, "E", "Без НДС"},
                    {64, "A", "Всего наименований 2"}});
    EXPECT_EQ(s.rowBreaks(), (std::vector<int>{39, 75}));

    // Without bank requisites the four values are empty.
    sFirmParams noBank = fixtureFirm();
    // Only the bank's four values are cleared; the rest of the firm stays as in the fixture, so
    // the empty cells can only come from them.
    noBank.SellerBank_Name = noBank.SellerBIK = noBank.SellerCorr_Acc = noBank.SellerSett_Acc = "";
    auto plain = built<IAccount, TAccount_EXL_Rep>("GetAccountInterface", false, noBank);
    const auto bankless = savedWorkbook(*plain.get(), "account-bankless");
    expectCells(bankless.sheet(0), {{3, "C", ""}, {4, "C", ""}, {5, "C", ""}, {6, "C", ""}});
}

// Printed on A4, the bill keeps each client on a page of its own with its "Сумма" column and its
// totals beside the names.
TEST_F(BillAndAct, TheBillPrintsAClientAPageWithItsSumColumn) {
    auto doc = built<IAccount, TAccount_EXL_Rep>("GetAccountInterface", false);
    const auto workbook = savedWorkbook(*doc.get(), "account-printed");
    const sheet::PageSetup& page = workbook.sheet(0).pageSetup();
    EXPECT_EQ(page.paperSize, 9) << "A4";
    EXPECT_TRUE(page.fitToPage);
    // One page in width keeps column I, the sum, on the same sheet of paper as the names.
    EXPECT_EQ(page.fitToWidth, 1);
    // LibreOffice prints the file that savedWorkbook has just written, so the folder and file name
    // here must match the name passed to it, and the saving must come first.
    const std::vector<std::string> pages = lotest::printedPages(
        (std::filesystem::path(TESS_TEST_SCRATCH_DIR) / "out" / "invoicekit" / "account-printed")
            .string(),
        "account-printed.xlsx");
    // This has to be an assertion that stops the test: the loop below uses the page number as an
    // index into the two buyers.
    ASSERT_EQ(pages.size(), 2u);
    const char* buyers[] = {"ООО «Альфа»", "ООО «Бета»"};
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (const char* seen : {buyers[i], "Сумма", "Итого:", "В том числе НДС:"})
            EXPECT_NE(pages[i].find(seen), std::string::npos)
                << seen << " on page " << i + 1 << ":\n"
                << pages[i];
}

TEST_F(BillAndAct, EveryGroupOfAClientGetsItsOwnBillNumberedFromOneOnItsOwnPage) {
    auto doc = built<IAccount, TAccount_EXL_Rep>("GetAccountInterface", true);
    // By group, the client's header shrinks to one row and a header of 18 rows repeats for each
    // group. The group's footer has 13 rows, and the client's own footer is a single row after its
    // last group.
    EXPECT_EQ((bandsOf<TAccount_EXL_Rep>(doc)),
              (std::map<std::string, std::string>{{"Title", "A1:I1"},
                                                  {"GroupHeader1", "A1:I1"},
                                                  {"GroupHeader3", "A2:I19"},
                                                  {"MasterData", "A20:I20"},
                                                  {"GroupFooter2 - GH3", "A21:I33"},
                                                  {"GroupFooter1 - GH1", "A35:I35"}}));
    const auto workbook = savedWorkbook(*doc.get(), "account-groups");
    const auto& s = workbook.sheet(0);
    // Client 1: group 10 (two lines), group 20 (one); client 2: groups 30 and 40.
    expectCells(s, {{21, "A", 1.0},
                    {21, "B", "Бензин АИ-92"},
                    {22, "A", 2.0},
                    {22, "B", "Обслуживание карты"},
                    {27, "A", "Всего наименований 2"},
                    {54, "A", 1.0},
                    {54, "B", "Дизельное топливо"},
                    {59, "A", "Всего наименований 1"},
                    {88, "A", 1.0},
                    {120, "A", 1.0}});
    // Client 1's first group has its lines in 21 and 22 and its footer in 23 to 35, so the break
    // is 36. The second runs from 36 to 67. The client's footer in 68 and the next client's header
    // in 69 push client 2's first line to 88.
    EXPECT_EQ(s.rowBreaks(), (std::vector<int>{36, 68, 102, 134}));
}

TEST_F(BillAndAct, TheActPrintsServiceLinesWithPricesWithoutVatOnEveryBuild) {
    // Both ways of building must give the same cells and breaks, so the expectations are shared
    // and the trace names the variant that failed.
    for (const bool byGroup : {false, true}) {
        SCOPED_TRACE(byGroup ? "by group" : "by client");
        auto doc = built<IAcceptanceRep, TdmAcceptanceRep>("GetAcceptanceRepInterface", byGroup);
        EXPECT_EQ(doc->GetVersion(), 1);
        // The goods lines are left out, also for readers of the lines after the Build.
        EXPECT_EQ(doc->GetTrnDS()->recordCount(), 2);
        // Shown first, then saved: the same act both times.
        doc->Execute();
        // Saving after Execute catches a price reduced twice: 118 would become 100 when shown and
        // about 84.75 when saved.
        const auto workbook = savedWorkbook(*doc.get(), "act");
        const auto& s = workbook.sheet(0);
        EXPECT_EQ(s.name(), "AcceptanceRep");
        expectCells(s, {{5, "A", "АКТ приема-передачи оказанных услуг"},
                        {9, "A",
                         "Исполнитель: ООО «Тессарон», Москва, ул. Центральная, 1, тел. 8 495 "
                         "000-00-01, ПАО Банк, г. Москва"},
                        {11, "I", "Заказчик: ООО «Альфа»"},
                        {15, "A", 1.0},
                        {15, "B", "Обслуживание карты"},
                        // 118 at 18 %: 100 without VAT; the VAT-aborted line keeps its price.
                        {15, "K", 100.0},
                        {15, "L", 236.0},
                        {16, "B", ""},
                        {42, "I", "Заказчик: ООО «Бета»"},
                        {46, "A", 1.0},
                        {46, "K", 118.0}});
        // A new page with each client, also when its groups have acts of their own.
        EXPECT_EQ(s.rowBreaks(), (std::vector<int>{33, 64}));
    }
    // An empty telephone stays empty instead of losing two characters of nothing.
    sFirmParams noPhone = fixtureFirm();
    // Build itself is part of the check here, because it prepares the telephone text and must get
    // through an empty one.
    noPhone.SellerTEL = "";
    auto doc = built<IAcceptanceRep, TdmAcceptanceRep>("GetAcceptanceRepInterface", false, noPhone);
    // The value is read from the report's dictionary, since in the sheet the telephone is only a
    // part of the contractor's long line.
    EXPECT_EQ(documentOf<TdmAcceptanceRep>(doc)
                  .EXLReport()
                  ->Dictionary()
                  .FindField("SellerTEL")
                  ->ValueAsString,
              "");
}

// The rate is taken out as price * 100 / (100 + rate), so 118 at 18 gives 100. A text that is not
// a number, such as "Без НДС" or the dashes, leaves the price as it is.
TEST(ActPrice, ThePriceWithoutVatFollowsTheRateText) {
    // The Russian settings matter for "7,5", whose decimal separator is a comma: 107.5 * 100 /
    // 107.5 = 100.
    const auto& ru = core::FormatSettings::ruRU();
    EXPECT_NEAR(PriceWithoutVat(118, "18", ru), 100, 1e-9);
    EXPECT_NEAR(PriceWithoutVat(110, "10", ru), 100, 1e-9);
    EXPECT_NEAR(PriceWithoutVat(118, "Без НДС", ru), 118, 1e-9);
    EXPECT_NEAR(PriceWithoutVat(118, "-------", ru), 118, 1e-9);
    EXPECT_NEAR(PriceWithoutVat(107.5, "7,5", ru), 100, 1e-9);
}
