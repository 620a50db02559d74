// The Ukrainian invoice: the sheet by pricing, the optional columns hidden and their numbers
// written into the header, a date or a period per line, the price with VAT, the hidden VAT row,
// lines numbered per invoice and a page break after each.

#include "DocumentFixture.h"

#include "invoicekit/documents/TdmInvoiceUkr_EXL.h"

using namespace invoicekit;
using namespace invoicekit::test;

namespace {

// All switches are off by default, so invoice({}) builds the plain document and a test turns on
// just what it checks.
struct UkrOptions {
    bool vatColumn = false, priceWithVat = false, interval = false, vatInWords = false,
         priceGroup = false;
};

class InvoiceUkr : public LibraryTest {
protected:
    // The order matters: the options go into the parameters before setUpOnFixture hands them to
    // the document, and a line can be changed only between that call and Build, which lays the
    // sheet out from the datasets.
    DocumentRef<IInvoiceUkr> invoice(const UkrOptions& o, bool zeroQuantity = false) {
        auto doc = russianDocument<IInvoiceUkr, TdmInvoiceUkr_EXL>("GetInvoiceUkrInterface");
        sFactParams p = fixtureFactParams();
        p.PriceGroup = o.priceGroup;
        p.UKR_ShowVatColumn = o.vatColumn;
        p.UKR_ShowPriceWithVat = o.priceWithVat;
        p.UKR_UseInterval = o.interval;
        p.UKR_ShowVatInWords = o.vatInWords;
        sFirmParams f = fixtureFirm();
        f.SellerFax = "8 495 000-00-02";
        setUpOnFixture(*doc.get(), p, f);
        if (zeroQuantity) {
            data::MemTable& lines = *doc->GetTrnDS();
            // Record numbers count from 1. The third record is the first client's last line, the
            // one printed in the sheet's row 23.
            lines.setRecNo(3);
            lines.edit();
            lines.fieldByName("AMOUNT").setValue(0.0);
            lines.post();
        }
        doc->Build();
        return doc;
    }
};

}  // namespace

TEST_F(InvoiceUkr, TheOptionalColumnsAreHiddenAndNumberedInTheHeader) {
    // A hidden column takes no number. L's number is 7 plus 2 when the VAT columns J and K are
    // shown, and M's is L's plus 1 when L itself is shown: 7 + 2 = 9 and 9 + 1 = 10 with both, 7
    // and 7 with neither. A hidden L still carries the number the count has reached.
    const struct {
        bool vatColumn, priceWithVat;
        const char *col9, *col10;
        bool vatShown, priceShown;
    } cases[] = {
        {true, true, "9", "10", true, true},
        {false, false, "7", "7", false, false},
        {true, false, "9", "9", true, false},
        {false, true, "7", "8", false, true},
    };
    for (const auto& c : cases) {
        // The trace reads "10" for VAT columns without the price with VAT, which tells the four
        // cases apart in a failure.
        SCOPED_TRACE(std::to_string(c.vatColumn) + std::to_string(c.priceWithVat));
        UkrOptions o;
        o.vatColumn = c.vatColumn;
        o.priceWithVat = c.priceWithVat;
        auto doc = invoice(o);
        const auto workbook = savedWorkbook(*doc.get(), "invoiceukr-columns");
        const auto& s = workbook.sheet(0);
        EXPECT_EQ(s.name(), "InvoiceUkr");
        // The header's row 19 is the sheet's row 20 (the title's row stands above).
        EXPECT_EQ(s.displayText(20, sheet::columnNumber("L")), c.col9);
        EXPECT_EQ(s.displayText(20, sheet::columnNumber("M")), c.col10);
        // A width of 0 is how a hidden column shows in the saved workbook. J and K go together
        // under the VAT switch, L follows its own.
        EXPECT_EQ(s.columnWidth(sheet::columnNumber("J")) > 0, c.vatShown);
        EXPECT_EQ(s.columnWidth(sheet::columnNumber("K")) > 0, c.vatShown);
        EXPECT_EQ(s.columnWidth(sheet::columnNumber("L")) > 0, c.priceShown);
        // The price is marked as being without VAT only when the price with VAT stands beside it.
        // The short heading ends in a blank that belongs to the expected text.
        EXPECT_EQ(s.displayText(18, sheet::columnNumber("H")),
                  c.priceWithVat ? "Ціна (без ПДВ)" : "Ціна ");
    }
}

TEST_F(InvoiceUkr, AnInvoicePerClientWithItsLinesDatedNumberedAndBrokenAfter) {
    auto doc = invoice({});
    EXPECT_EQ(doc->GetVersion(), 2);
    const auto workbook = savedWorkbook(*doc.get(), "invoiceukr");
    const auto& s = workbook.sheet(0);
    // The first client's three lines fill rows 21 to 23 with the total in 24, and the second
    // client's numbering starts again at 1 in row 57. L is filled even though its column is hidden
    // here, as the price switch is off.
    expectCells(s, {{4, "A", "РАХУНОК-ФАКТУРА № 17 від 31.03.2024"},
                    {7, "B", "тел. 8 495 000-00-01, факс 8 495 000-00-02"},
                    {21, "A", 1.0},
                    {21, "B", "31.03.2024"},
                    {21, "C", "Бензин АИ-92"},
                    {21, "L", 50.0},
                    {22, "A", 2.0},
                    {23, "A", 3.0},
                    {23, "L", 118.0},
                    {24, "M", "=SUM(M21:M23)"},
                    {57, "A", 1.0},
                    {58, "A", 2.0}});
    // The VAT in words is not asked for: its row is hidden.
    EXPECT_EQ(s.rowHeight(26), 0);
    // The breaks lie 35 rows apart, the length of the second invoice with its two lines. A row
    // added to the template or a line added to the fixture moves both numbers.
    EXPECT_EQ(s.rowBreaks(), (std::vector<int>{38, 73}));
}

TEST_F(InvoiceUkr, UnderAnIntervalALineShowsItsPeriodAndALineWithoutQuantityNoPrice) {
    UkrOptions o;
    o.interval = true;
    o.vatInWords = true;
    o.priceWithVat = true;
    // The zero quantity has to blank the price with VAT of that one line: L23 reads 118.0 in the
    // plain invoice and must be an empty text here, not a zero, while L21 keeps its 50.0.
    auto doc = invoice(o, /*zeroQuantity=*/true);
    const auto workbook = savedWorkbook(*doc.get(), "invoiceukr-interval");
    const auto& s = workbook.sheet(0);
    // The fixture's lines have no dates of their own: the document's period.
    expectCells(s, {{21, "B", "01.03.2024-31.03.2024"}, {21, "L", 50.0}, {23, "L", ""}});
    // The same row 26 has height 0 in the plain invoice, so this shows that the switch for the VAT
    // in words decides on it.
    EXPECT_GT(s.rowHeight(26), 0);
}

TEST_F(InvoiceUkr, PricedByGroupsTheLinesStandUnderTheirServicesOnTheDetailSheet) {
    UkrOptions o;
    o.priceGroup = true;
    auto doc = invoice(o);
    EXPECT_EQ(documentOf<TdmInvoiceUkr_EXL>(doc).SetPriceCell(), "H21");
    const auto workbook = savedWorkbook(*doc.get(), "invoiceukr-detail");
    const auto& s = workbook.sheet(0);
    EXPECT_EQ(s.name(), "InvoiceUkrDetail");
    // With one line per service, a service takes three rows: heading, line, subtotal, so 21 to 23,
    // 24 to 26 and 27 to 29. Lines keep one running number across the services. The total adds the
    // subtotals M23, M26 and M29 only, since a plain range would count the lines twice.
    expectCells(s, {{21, "C", "Бензин АИ-92"},
                    {22, "A", 1.0},
                    {23, "C", "Разом за послугою"},
                    {24, "C", "Дизельное топливо"},
                    {25, "A", 2.0},
                    {27, "C", "Обслуживание карты"},
                    {28, "A", 3.0},
                    {30, "M", "=SUM(M23,M26,M29)"}});
    // The row of the VAT in words stands two below the total: 24 and 26 on the plain sheet, 30 and
    // 32 here.
    EXPECT_EQ(s.rowHeight(32), 0);
}
