// The issue statement: every line numbered per statement, the statement's count in its footer,
// the comment's lines in one cell, and a page break after every statement.

#include "DocumentFixture.h"

#include "invoicekit/documents/TdmZarnInvoice.h"

using namespace invoicekit;
using namespace invoicekit::test;

namespace {

class ZarnInvoice : public LibraryTest {
protected:
    DocumentRef<IZarnInvoice> statement(bool byGroup) {
        auto doc = russianDocument<IZarnInvoice, TdmZarnInvoice>("GetZarnInvoiceInterface");
        sFactParams p = fixtureFactParams(byGroup);
        p.InvoiceNum = "41";
        p.ZarnInvoiceComment = "Выдано по картам.\r\nПретензий нет.";
        setUpOnFixture(*doc.get(), p);
        doc->Build();
        return doc;
    }
};

std::string issuedCountLine(int lines) {
    return "Всего выдано наименований: " + std::to_string(lines);
}

}  // namespace

TEST_F(ZarnInvoice, AStatementPerClientNumberedCountedAndBrokenAfter) {
    auto doc = statement(false);
    EXPECT_EQ(doc->GetVersion(), 1);
    const auto workbook = savedWorkbook(*doc.get(), "zarninvoice");
    const auto& s = workbook.sheet(0);
    EXPECT_EQ(s.name(), "ZarnInvoice");
    expectCells(s, {{5, "A", "ВЕДОМОСТЬ ВЫДАЧИ № 41 от 31 марта 2024г."},
                    {9, "I", "ООО «Альфа», Москва, ул. Тестовая, 1, ИНН 7701000011"},
                    {22, "A", 1.0},
                    {22, "D", "Бензин АИ-92"},
                    {22, "AX", 50.0},
                    {23, "A", 2.0},
                    {23, "D", "Дизельное топливо"},
                    {24, "A", 3.0},
                    {24, "D", "Обслуживание карты"},
                    {25, "BP", "=SUM(BP22:BP24)"},
                    {28, "A", issuedCountLine(3)},
                    {31, "A", "Выдано по картам.\nПретензий нет."},
                    {68, "A", 1.0},
                    {68, "D", "Бензин АИ-92"},
                    {69, "A", 2.0},
                    {70, "BP", "=SUM(BP68:BP69)"},
                    {73, "A", issuedCountLine(2)}});
    EXPECT_EQ(s.rowBreaks(), (std::vector<int>{48, 93}));
    // A second workbook of the statement has the same breaks and numbers.
    const auto again = savedWorkbook(*doc.get(), "zarninvoice-again");
    EXPECT_EQ(again.sheet(0).rowBreaks(), s.rowBreaks());
    EXPECT_EQ(again.sheet(0).displayText(73, 1), issuedCountLine(2));
}

TEST_F(ZarnInvoice, PerGroupEveryGroupIsAStatementOfItsOwn) {
    auto doc = statement(true);
    const auto workbook = savedWorkbook(*doc.get(), "zarninvoice-groups");
    const auto& s = workbook.sheet(0);
    // Client 1: group 10 (petrol and the card service), group 20 (diesel); client 2: groups 30
    // and 40, one line each. Each statement is 20 heading rows, its lines and 23 footer rows;
    // a client's header row stands before its first group.
    expectCells(s, {{23, "A", 1.0},
                    {23, "D", "Бензин АИ-92"},
                    {24, "A", 2.0},
                    {24, "D", "Обслуживание карты"},
                    {28, "A", issuedCountLine(2)},
                    {68, "A", 1.0},
                    {68, "D", "Дизельное топливо"},
                    {72, "A", issuedCountLine(1)}});
    EXPECT_EQ(s.rowBreaks().size(), 4u);
    EXPECT_EQ(s.rowBreaks().front(), 48);
}
