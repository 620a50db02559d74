// The Kazakh VAT invoice: the seller's bank requisites, beneficiary code, conditions and
// certificate, the lines per client (or group) and a page break after each invoice.

#include "DocumentFixture.h"

#include "invoicekit/documents/TdmKazakhInvoice.h"

using namespace invoicekit;
using namespace invoicekit::test;

namespace {

class KazakhInvoice : public LibraryTest {
protected:
    // The firm is a parameter because the requisites under test come from it. It has to be
    // complete before the call, as Build runs in here.
    DocumentRef<IKazakhInvoice> invoice(bool byGroup, const sFirmParams& firm) {
        auto doc = russianDocument<IKazakhInvoice, TdmKazakhInvoice>("GetKazakhInvoiceInterface");
        setUpOnFixture(*doc.get(), fixtureFactParams(byGroup), firm);
        doc->Build();
        return doc;
    }
};

// Adds the fields the Kazakh sheet prints to the common firm: the code lands in B12, the
// conditions in B17 and B18, and the three certificate parts are joined by blanks in B13 as "60001
// 0012345 01.02.2010".
sFirmParams kazakhFirm() {
    sFirmParams f = fixtureFirm();
    f.KZKH_KBe = "17";
    f.KZKH_PayCondition = "Предоплата 100%";
    f.KZKH_SendMode = "Самовывоз";
    f.KZKH_CertificateSeries = "60001";
    f.KZKH_CertificateNumber = "0012345";
    f.KZKH_CertificateDate = "01.02.2010";
    return f;
}

}  // namespace

TEST_F(KazakhInvoice, AnInvoicePerClientWithTheSellersRequisitesAndCertificate) {
    auto doc = invoice(false, kazakhFirm());
    EXPECT_EQ(doc->GetVersion(), 2);
    const auto workbook = savedWorkbook(*doc.get(), "kazakh");
    const auto& s = workbook.sheet(0);
    EXPECT_EQ(s.name(), "KazakhInvoice");
    // The first client's three lines fill rows 24 to 26 and are summed in 27, the second client's
    // two fill 66 and 67 and are summed in 68. The sums take in their own invoice's rows only, and
    // a line without VAT shows a text in G instead of a rate.
    expectCells(s, {{4, "A", "СЧЕТ-ФАКТУРА № 17 от 31 марта 2024г."},
                    {9, "B", "ПАО Банк"},
                    {10, "B", "40702810000000000001"},
                    {11, "B", "044500002"},
                    {12, "B", "17"},
                    {13, "B", "60001 0012345 01.02.2010"},
                    {17, "B", "Предоплата 100%"},
                    {18, "B", "Самовывоз"},
                    {24, "A", "Бензин АИ-92"},
                    {24, "E", 50.0},
                    {24, "F", 4237.29},
                    {25, "A", "Дизельное топливо"},
                    {26, "A", "Обслуживание карты"},
                    {27, "I", "=SUM(I24:I26)"},
                    {66, "A", "Бензин АИ-92"},
                    {66, "G", "Без НДС"},
                    {68, "I", "=SUM(I66:I67)"}});
    // The second invoice is 41 rows long, from 45 to 85.
    EXPECT_EQ(s.rowBreaks(), (std::vector<int>{44, 85}));
}

TEST_F(KazakhInvoice, EmptyCertificatePartsKeepBothBlanksAndGroupsGetInvoicesOfTheirOwn) {
    // The parts are cleared, but the two blanks that join them stay, so B13 must read as exactly
    // two blanks and not as an empty text.
    sFirmParams firm = kazakhFirm();
    firm.KZKH_CertificateSeries.clear();
    firm.KZKH_CertificateNumber.clear();
    firm.KZKH_CertificateDate.clear();
    auto doc = invoice(true, firm);
    const auto workbook = savedWorkbook(*doc.get(), "kazakh-groups");
    const auto& s = workbook.sheet(0);
    // The client's header row, then the group's rows 2 to 18 a row lower.
    EXPECT_EQ(s.displayText(13, 2), "  ");
    // Client 1 has groups 10 and 20 and client 2 has groups 30 and 40, so four invoices end in
    // four breaks. Group 40 counts although it has a service line only.
    EXPECT_EQ(s.rowBreaks().size(), 4u);
}
