// The register of consignment notes: stored invoices loaded one after the other into one
// register, each line under its note number with the unit beside the service, and the summary
// per service over the whole register in the codes' text order.

#include "DocumentFixture.h"

#include "invoicekit/documents/TInvoiceList_EXL.h"

using namespace invoicekit;
using namespace invoicekit::test;

namespace {

using core::DateTime;

// A stored invoice of the fixture's lines under its note number; `gas` changes the first line's
// service to code "10" so that the codes' text order differs from their numeric order.
TInvoicekitStream storedInvoice(const char* number, DateTime date, bool gas) {
    auto source = russianDocument<IInvoiceList, TInvoiceList_EXL>("GetInvoiceListInterface");
    fillFixture(*source.get());
    if (gas) {
        data::MemTable& lines = *source->GetTrnDS();
        lines.first();
        lines.edit();
        lines.fieldByName("ID_USLUGI").setValue("10");
        lines.fieldByName("UslName").setValue("Газ сжиженный");
        lines.post();
    }
    sFactParams p;
    p.FactNum = number;
    p.InvoiceNum = number;
    p.FactDate = date;
    p.Precision = 2;
    source->SetFactParams(p);
    TInvoicekitStream stream;
    source->ExportToStream(stream);
    return stream;
}

class InvoiceList : public LibraryTest {
protected:
    // The caller's order: each stored invoice loaded and built, then the list filled.
    DocumentRef<IInvoiceList> registerOfTwo() {
        auto doc = russianDocument<IInvoiceList, TInvoiceList_EXL>("GetInvoiceListInterface",
                                                                   {"2024", "Бензин АИ-92"});
        doc->SetFirmParams(fixtureFirm());
        for (const auto& stored : {storedInvoice("9", DateTime::fromDate(2024, 4, 30), true),
                                   storedInvoice("41", DateTime::fromDate(2024, 3, 31), false)}) {
            doc->LoadFromStream(stored);
            doc->Build();
        }
        doc->FillList();
        return doc;
    }
};

}  // namespace

TEST_F(InvoiceList, EveryLoadedInvoiceIsListedUnderItsNoteAndSummedPerService) {
    auto doc = registerOfTwo();
    EXPECT_EQ(doc->GetVersion(), 1);
    // A second FillList does not add the lines again.
    doc->FillList();
    auto& object = documentOf<TInvoiceList_EXL>(doc);
    EXPECT_EQ(object.Lines()->recordCount(), 10);
    const auto workbook = savedWorkbook(*doc.get(), "invoicelist");
    const auto& s = workbook.sheet(0);
    EXPECT_EQ(s.name(), "InvoiceList");
    // Note numbers are texts: "41" comes before "9".
    expectCells(s, {{1, "A", "Реестр накладных"},
                    {2, "A", "за 2024 год"},
                    {5, "A", "Основная услуга: Бензин АИ-92"},
                    {10, "A", "41"},
                    {11, "G", "Бензин АИ-92 (л)"},
                    {11, "H", 100.0},
                    {11, "I", 5000.0},
                    {12, "G", "Дизельное топливо (л)"},
                    {13, "G", "Обслуживание карты"},
                    {13, "I", 236.0},
                    {14, "G", "Бензин АИ-92 (л)"},
                    {15, "G", "Обслуживание карты"},
                    {16, "G", "Итого по накладной"},
                    {16, "I", "=SUM(I11:I15)"},
                    {18, "A", "9"},
                    {19, "G", "Газ сжиженный (л)"},
                    {24, "I", "=SUM(I19:I23)"},
                    // The summary: code "10" before "2", each service once with its unit.
                    {27, "A", "Итого по реестру"},
                    {28, "G", "Газ сжиженный (л)"},
                    {28, "H", 100.0},
                    {28, "I", 5000.0},
                    {29, "G", "Бензин АИ-92 (л)"},
                    {29, "H", 120.0},
                    {29, "I", 6000.0},
                    {30, "G", "Дизельное топливо (л)"},
                    {30, "H", 100.0},
                    {30, "I", 6000.0},
                    {31, "G", "Обслуживание карты"},
                    {31, "H", 6.0},
                    {31, "I", 708.0},
                    {32, "G", "Всего"},
                    {32, "I", "=SUM(I16,I24)"}});
}

TEST_F(InvoiceList, EveryWorkbookOfOneRegisterHasTheSameSummary) {
    auto doc = registerOfTwo();
    const auto first = savedWorkbook(*doc.get(), "invoicelist-first");
    const auto second = savedWorkbook(*doc.get(), "invoicelist-second");
    for (int row = 26; row <= 34; ++row)
        for (const char* column : {"G", "H", "I"}) {
            SCOPED_TRACE(std::string(column) + std::to_string(row));
            const int c = sheet::columnNumber(column);
            EXPECT_EQ(second.sheet(0).displayText(row, c), first.sheet(0).displayText(row, c));
        }
    // Petrol once: 100 l of the one invoice and 10 + 10 l of both.
    EXPECT_EQ(second.sheet(0).value(29, 8).number(), 120);
}

TEST_F(InvoiceList, ARegisterWithoutInvoicesIsEmpty) {
    auto doc =
        russianDocument<IInvoiceList, TInvoiceList_EXL>("GetInvoiceListInterface", {"2024", ""});
    doc->FillList();
    EXPECT_TRUE(doc->IsEmpty());
    doc->LoadFromStream(storedInvoice("41", DateTime::fromDate(2024, 3, 31), false));
    doc->Build();
    EXPECT_FALSE(doc->IsEmpty());
}
