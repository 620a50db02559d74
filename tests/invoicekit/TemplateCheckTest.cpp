// Every document's sheet agrees with the document: the bands a build lays out without client
// groups are the band lines of its sheet source, and the cells the document writes into or
// formats hold what it relies on.

#include "DocumentFixture.h"
#include "StandInFixture.h"

#include "invoicekit/documents/TAccount_EXL_Rep.h"
#include "invoicekit/documents/TEXLActSale.h"
#include "invoicekit/documents/TFactura_Exl_rep.h"
#include "invoicekit/documents/TInvoiceList_EXL.h"
#include "invoicekit/documents/TNaklad_EXL.h"
#include "invoicekit/documents/TTJobAct_EXL_Rep.h"
#include "invoicekit/documents/TdmAcceptanceRep.h"
#include "invoicekit/documents/TdmAcceptanceRep2.h"
#include "invoicekit/documents/TdmInvoiceUkr_EXL.h"
#include "invoicekit/documents/TdmKazakhInvoice.h"
#include "invoicekit/documents/TdmPrepaymentInvoice.h"
#include "invoicekit/documents/TdmZarnInvoice.h"

#include "TemplateCheck.h"

using namespace invoicekit;
using namespace invoicekit::test;

namespace schematest {
namespace {

using core::DateTime;

// What varies between runs of one document. The price group defaults to false, so most cases give
// just a date.
struct Layout {
    DateTime date;
    bool priceGroup = false;
};

// The differences between a document built on the fixture without client groups and its
// sheet source (the sheet the build chose).
template <class Interface, class Document>
std::vector<std::string> bandDifferences(db::Session& session, const char* exportName,
                                         const Layout& layout) {
    // The result lists the differences, so an empty vector means agreement. The signature does not
    // mention the template's types, which lets every instantiation go into one table of function
    // pointers.
    auto doc = russianDocument<Interface, Document>(exportName, {"2024", ""});
    doc->SetParamSession(&session, kSchema);
    // Decided at compile time: for an interface without SetSession the branch is discarded, so the
    // calls in it need not exist. An interface that has SetSession is assumed to have SetSchema as
    // well.
    if constexpr (requires(Interface & i) { i.SetSession(&session); }) {
        doc->SetSession(&session);
        doc->SetSchema(kSchema);
    }
    sFactParams p = fixtureFactParams();
    p.InvoiceNum = "41";
    p.FactDate = layout.date;
    p.PriceGroup = layout.priceGroup;
    setUpOnFixture(*doc.get(), p);
    doc->Build();
    auto& object = documentOf<Document>(doc);
    // The sheet's name is read only after Build, because the build may choose it by the document's
    // date or parameters. It is also the source's file name: a TemplSheet of "Factura" leads to
    // Factura.sheet.
    const std::string source = std::string(TESS_TEST_SOURCE_DIR) +
                               "/../../src/invoicekit/templates/" + object.EXLReport()->TemplSheet +
                               ".sheet";
    return templates::compareBands(object.EXLReport()->Bands(), source);
}

// Adds nothing to its base; it gives these checks a suite name of their own while keeping the
// base's session.
class TemplateCheck : public StandInTest {};

}  // namespace

TEST_F(TemplateCheck, EveryDocumentsBandsAreTheBandLinesOfItsSheet) {
    // Three dates years apart make a document whose layout depends on its date build different
    // forms. The invoice and the prepayment invoice run on all three, the other documents only on
    // the 2024 one.
    const DateTime form2 = DateTime::fromDate(2024, 3, 31);
    const DateTime form1 = DateTime::fromDate(2015, 3, 31);
    const DateTime form0 = DateTime::fromDate(2005, 1, 1);
    using Check = std::vector<std::string> (*)(db::Session&, const char*, const Layout&);
    // Each row pairs an export name with the interface and class it hands out. The name is plain
    // text, so the compiler cannot tell when the two do not belong together. The Ukrainian invoice
    // stands twice, the second time laid out by price group.
    const struct {
        const char* exportName;
        Check check;
        Layout layout;
    } cases[] = {
        {"GetFacturaInterface", bandDifferences<IFactura, TFactura_Exl_rep>, {form2}},
        {"GetFacturaInterface", bandDifferences<IFactura, TFactura_Exl_rep>, {form1}},
        {"GetFacturaInterface", bandDifferences<IFactura, TFactura_Exl_rep>, {form0}},
        {"GetPrepaymentInvoiceInterface",
         bandDifferences<IPrepaymentInvoice, TdmPrepaymentInvoice>,
         {form2}},
        {"GetPrepaymentInvoiceInterface",
         bandDifferences<IPrepaymentInvoice, TdmPrepaymentInvoice>,
         {form1}},
        {"GetPrepaymentInvoiceInterface",
         bandDifferences<IPrepaymentInvoice, TdmPrepaymentInvoice>,
         {form0}},
        {"GetNakladnInterface", bandDifferences<INakladn, TNaklad_EXL>, {form2}},
        {"GetAccountInterface", bandDifferences<IAccount, TAccount_EXL_Rep>, {form2}},
        {"GetAgentInterface", bandDifferences<IAgent, TTJobAct_EXL_Rep>, {form2}},
        {"GetAcceptanceRepInterface", bandDifferences<IAcceptanceRep, TdmAcceptanceRep>, {form2}},
        {"GetAcceptanceRepInterface2",
         bandDifferences<IAcceptanceRep2, TdmAcceptanceRep2>,
         {form2}},
        {"GetActSaleInterface", bandDifferences<IActSale, TEXLActSale>, {form2}},
        {"GetZarnInvoiceInterface", bandDifferences<IZarnInvoice, TdmZarnInvoice>, {form2}},
        {"GetKazakhInvoiceInterface", bandDifferences<IKazakhInvoice, TdmKazakhInvoice>, {form2}},
        {"GetInvoiceUkrInterface", bandDifferences<IInvoiceUkr, TdmInvoiceUkr_EXL>, {form2}},
        {"GetInvoiceUkrInterface",
         bandDifferences<IInvoiceUkr, TdmInvoiceUkr_EXL>,
         {form2, /*priceGroup=*/true}},
    };
    for (const auto& c : cases) {
        // Several rows share an export name, so the date's serial and the price group are needed
        // to tell which one failed.
        SCOPED_TRACE(std::string(c.exportName) + " " + std::to_string(c.layout.date.serial()) +
                     (c.layout.priceGroup ? " by price group" : ""));
        // Comparing with an empty vector, rather than asking whether the result is empty, makes a
        // failure print the differences themselves.
        EXPECT_EQ(c.check(session_, c.exportName, c.layout), std::vector<std::string>{});
    }
}

// Uses no fixture or session, since nothing is built: it reads only the finished workbook.
TEST(TemplateCells, TheCellsTheDocumentsWriteOrFormatHoldWhatTheyRelyOn) {
    // One workbook in the build folder holds all the sheets below, whereas the band check reads
    // the separate sheet sources in the source tree.
    const std::string book = std::string(TESS_BIN_DIR) + "/ReportTemplates/ZIVReportsOC.xlsx";
    // Maps a sheet to pairs of cell address and expected content. The addresses are fixed, so a
    // row inserted above F22 in "Factura" would move #PRICE to F23 and fail here. When a cell is
    // moved on purpose, the document code that uses its address has to change along with this
    // table.
    const std::vector<std::pair<const char*, std::vector<std::pair<std::string, std::string>>>>
        sheets = {
            // The price cells the documents format with their precision.
            {"Factura",
             {{"F22", "#PRICE"},
              {"A10",
               "Грузоотправитель и его адрес: "
               "#GoodsSender_Name, #GoodsSender_Addr"}}},
            {"Factura1", {{"D20", "#PRICE"}}},
            {"Nakladn",
             {{"N24", "#PRICE"},
              {"F48", "##cdsAdditionalSignatoriesMan.fio"},
              {"F51", "##cdsAdditionalSignatoriesAcc.Fio"},
              {"A24", "VAL1:"}}},
            {"KazakhInvoice", {{"E23", "#PRICE"}, {"B12", "#Certificate"}}},
            {"ZarnInvoice", {{"AX22", "#PRICE"}, {"A22", "VAL1:"}, {"A29", "#ZarnInvoiceComment"}}},
            {"InvoiceUkr",
             {{"H20", "#PRICE"},
              {"L19", "COL9:"},
              {"M19", "COL10:"},
              {"L20", "#UKR_PriceWithVat"}}},
            {"InvoiceUkrDetail", {{"H21", "#PRICE"}, {"B21", "#UKR_InvoiceDate"}}},
            {"RealizationAct", {{"A17", "VAL1:"}, {"A4", "#DatePeriod"}}},
            {"InvoiceList",
             {{"G16", "##DS_2.UslName"}, {"H16", "##DS_2.AMOUNT"}, {"I16", "##DS_2.SUMPRICE"}}},
        };
    // Expectations do not stop the loop, so one run reports the differences of every sheet, each
    // under its own name.
    for (const auto& [sheetName, cells] : sheets) {
        SCOPED_TRACE(sheetName);
        EXPECT_EQ(templates::compareFixedCells(book, sheetName, cells), std::vector<std::string>{});
    }
}

}  // namespace schematest
