// The VAT invoice on both servers: its printed form from the invoice date, its band layouts,
// the sheet cell by cell on the fixture, the additional signatories, the dashes of a services
// invoice, and its lines as a dBase table.

#include "DocumentFixture.h"
#include "StandInFixture.h"

#include "invoicekit/documents/TFactura_Exl_rep.h"
#include "invoicekit/documents/TdmPrepaymentInvoice.h"

#include "DbfRead.h"
#include "LibreOffice.h"

#include "reportengine/TEXLReportBands.h"

#include "core/Error.h"

#include <filesystem>

using namespace invoicekit;
using namespace invoicekit::test;

namespace schematest {
namespace {

using core::DateTime;

// The invoice date selects the printed form: 2024 falls under form 2, 2015 under form 1, and the
// 2005 date used in some tests under form 0.
const DateTime kForm2Date = DateTime::fromDate(2024, 3, 31);
const DateTime kForm1Date = DateTime::fromDate(2015, 3, 31);

// Adds recorders for boxes and desktop calls to the database fixture, and builds finished
// documents so that a test can go straight to the sheet, the bands or the saved file.
class Factura : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // A fatal failure in the base's SetUp returns only from that function, so it is checked
        // here before more is set up on top of it.
        if (HasFatalFailure()) return;
        core::MessageService::install(boxes);
        host::DesktopService::setInstance(&desktop);
    }
    void TearDown() override {
        // The desktop service is held as a plain pointer to a member of this object, so it is
        // withdrawn before the object goes away. The two services come out in the reverse of the
        // order they went in, ahead of the base's own clean-up.
        host::DesktopService::setInstance(nullptr);
        core::MessageService::install(nullptr);
        StandInTest::TearDown();
    }
    // An invoice of the fixture, bound to the test's database, built.
    DocumentRef<IFactura> invoice(DateTime date, bool byGroup = false, bool signatories = false,
                                  double prepayment = 0) {
        // Session, schema, parameters and data must all be in place before Build, which is
        // therefore the last step. The date and the signatories switch replace the fixture's
        // values; grouping is passed on to the fixture's parameters.
        auto doc = russianDocument<IFactura, TFactura_Exl_rep>("GetFacturaInterface");
        doc->SetSession(&session_);
        doc->SetSchema(kSchema);
        sFactParams p = fixtureFactParams(byGroup);
        p.FactDate = date;
        p.UseAdditionalSignatories = signatories;
        doc->SetIsPrepayment(prepayment);
        setUpOnFixture(*doc.get(), p);
        doc->Build();
        return doc;
    }
    // The advance-payment invoice No. 5 of the fixture at `date`, built.
    DocumentRef<IPrepaymentInvoice> advanceInvoice(DateTime date) {
        auto doc = russianDocument<IPrepaymentInvoice, TdmPrepaymentInvoice>(
            "GetPrepaymentInvoiceInterface");
        doc->SetSession(&session_);
        doc->SetSchema(kSchema);
        // Starts from empty parameters and not from the fixture's, so number 5 and the date are
        // the only ones set; firm and data are then filled in separately.
        sFactParams p;
        p.FactNum = "5";
        p.FactDate = date;
        doc->SetFactParams(p);
        doc->SetFirmParams(fixtureFirm());
        fillFixture(*doc.get());
        doc->Build();
        return doc;
    }
    // Collects the bands by display name, so one comparison catches a missing band, an extra one
    // and a wrong range. The order of the bands is not compared, and two with the same name would
    // fall together into one entry.
    static std::map<std::string, std::string> bandsOf(const DocumentRef<IFactura>& doc) {
        const auto& bands = documentOf<TFactura_Exl_rep>(doc).EXLReport()->Bands();
        std::map<std::string, std::string> ranges;
        for (int i = 0; i < bands.GetCount(); ++i)
            ranges[bands.GetItem(i)->GetDisplayName()] = bands.GetItem(i)->Range();
        return ranges;
    }

    // Shared with the message service while installed, and kept here so that the recorded boxes
    // stay readable.
    std::shared_ptr<core::RecordingMessageService> boxes =
        std::make_shared<core::RecordingMessageService>();
    host::RecordingDesktopService desktop;
};

}  // namespace

TEST_F(Factura, TheInvoiceDatesFormChoosesSheetPriceCellAndCurrency) {
    // Form 2 has its own price column and names the currency with its code; forms 1 and 0 share
    // the price cell and the short currency name and differ in the sheet.
    const struct {
        DateTime date;
        int form;
        const char *sheet, *priceCell, *currency;
    } cases[] = {
        {kForm2Date, 2, "Factura", "F22", "Российский рубль, 643"},
        {kForm1Date, 1, "Factura1", "D20", "рубль"},
        {DateTime::fromDate(2005, 1, 1), 0, "Factura0", "D20", "рубль"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        auto doc = invoice(c.date);
        auto& object = documentOf<TFactura_Exl_rep>(doc);
        EXPECT_EQ(object.GetFormVersion(), c.form);
        EXPECT_EQ(object.GetSheetName(), c.sheet);
        EXPECT_EQ(object.SetPriceCell(), c.priceCell);
        EXPECT_EQ(object.GetCurrencyName(), c.currency);
        EXPECT_EQ(object.EXLReport()->TemplSheet, c.sheet);
    }
    // The caller's currency name stands before the form's.
    auto doc = invoice(kForm2Date);
    // The parameters are read, changed and set again, so the rest of the invoice stays as built.
    // The new name is returned without another Build.
    sFactParams p = doc->GetFactParams();
    p.FactCurrencyName = "Евро, 978";
    doc->SetFactParams(p);
    EXPECT_EQ(documentOf<TFactura_Exl_rep>(doc).GetCurrencyName(), "Евро, 978");
    EXPECT_EQ(doc->GetVersion(), 21);
}

TEST_F(Factura, EachFormGroupingAndSignatoriesHaveTheirBandLayout) {
    using Bands = std::map<std::string, std::string>;
    // The eight combinations follow two rules. Grouping leaves the outer header just row 1 and
    // moves the client's header into GroupHeader4, with a closing row of its own (36 or 39).
    // Signatories lengthen the client's footer by four rows, from 31 to 35 on form 1 and from 34
    // to 38 on form 2.
    const struct {
        DateTime date;
        bool signatories, byGroup;
        Bands bands;
    } cases[] = {
        {kForm1Date,
         true,
         true,
         {{"Title", "A1:K1"},
          {"GroupHeader1", "A1:K1"},
          {"GroupHeader4", "A2:K19"},
          {"MasterData", "A20:K20"},
          {"GroupFooter3 - GH4", "A21:K35"},
          {"GroupFooter1 - GH1", "A36:K36"}}},
        {kForm1Date,
         true,
         false,
         {{"Title", "A1:K1"},
          {"GroupHeader1", "A1:K19"},
          {"MasterData", "A20:K20"},
          {"GroupFooter1 - GH1", "A21:K35"}}},
        {kForm1Date,
         false,
         true,
         {{"Title", "A1:K1"},
          {"GroupHeader1", "A1:K1"},
          {"GroupHeader4", "A2:K19"},
          {"MasterData", "A20:K20"},
          {"GroupFooter3 - GH4", "A21:K31"},
          {"GroupFooter1 - GH1", "A36:K36"}}},
        {kForm1Date,
         false,
         false,
         {{"Title", "A1:K1"},
          {"GroupHeader1", "A1:K19"},
          {"MasterData", "A20:K20"},
          {"GroupFooter1 - GH1", "A21:K31"}}},
        {kForm2Date,
         true,
         true,
         {{"Title", "A1:N1"},
          {"GroupHeader1", "A1:N1"},
          {"GroupHeader4", "A2:N21"},
          {"MasterData", "A22:N22"},
          {"GroupFooter3 - GH4", "A23:N38"},
          {"GroupFooter1 - GH1", "A39:N39"}}},
        {kForm2Date,
         true,
         false,
         {{"Title", "A1:N1"},
          {"GroupHeader1", "A1:N21"},
          {"MasterData", "A22:N22"},
          {"GroupFooter1 - GH1", "A23:N38"}}},
        {kForm2Date,
         false,
         true,
         {{"Title", "A1:N1"},
          {"GroupHeader1", "A1:N1"},
          {"GroupHeader4", "A2:N21"},
          {"MasterData", "A22:N22"},
          {"GroupFooter3 - GH4", "A23:N34"},
          {"GroupFooter1 - GH1", "A39:N39"}}},
        {kForm2Date,
         false,
         false,
         {{"Title", "A1:N1"},
          {"GroupHeader1", "A2:N21"},
          {"MasterData", "A22:N22"},
          {"GroupFooter1 - GH1", "A23:N34"}}},
    };
    for (const auto& c : cases) {
        // The year is enough to name the form in a failure, since the two dates differ in it.
        SCOPED_TRACE(std::to_string(c.date.date().year) + (c.signatories ? " signatories" : "") +
                     (c.byGroup ? " by group" : ""));
        auto doc = invoice(c.date, c.byGroup, c.signatories);
        EXPECT_EQ(bandsOf(doc), c.bands);
        // A second Build starts again from the designed layout.
        doc->Build();
        EXPECT_EQ(bandsOf(doc), c.bands);
    }
}

// Every form of the invoice and of the advance-payment invoice prints on landscape A4 one page
// wide; printed, each client of the fixture has one page with its names, figures and totals side
// by side, as the VAT invoice module and the demo documents print it.
TEST_F(Factura, EachFormPrintsAClientAPageAcrossLandscapeA4) {
    // Saves the document and reads the page setup back from the file, so what is checked is what a
    // reader of the workbook gets, not the settings in memory.
    const auto expectLandscape = [](IBaseRepInt& doc, const std::string& name) {
        const auto workbook = savedWorkbook(doc, name);
        const sheet::PageSetup& page = workbook.sheet(0).pageSetup();
        SCOPED_TRACE(workbook.sheet(0).name());
        EXPECT_EQ(page.orientation, sheet::Orientation::Landscape);
        EXPECT_EQ(page.paperSize, 9) << "A4";
        EXPECT_TRUE(page.fitToPage);
        EXPECT_EQ(page.fitToWidth, 1);
        EXPECT_EQ(page.fitToHeight, 0) << "as many pages down as the clients take";
    };
    for (const DateTime date : {kForm2Date, kForm1Date, DateTime::fromDate(2005, 1, 1)}) {
        // The year goes into the file name, so the workbooks of the three forms do not overwrite
        // each other.
        const std::string year = std::to_string(date.date().year);
        expectLandscape(*invoice(date).get(), "invoice-" + year);
        expectLandscape(*advanceInvoice(date).get(), "advance-" + year);
    }
    auto doc = invoice(kForm2Date);
    // The returned workbook is not needed here: the call is made for the file it leaves, which the
    // next step prints from the same folder under the same name.
    savedWorkbook(*doc.get(), "printed");
    const std::vector<std::string> pages = lotest::printedPages(
        (std::filesystem::path(TESS_TEST_SCRATCH_DIR) / "out" / "invoicekit" / "printed").string(),
        "printed.xlsx");
    // Must stop the test when it fails, because the loop indexes the two buyers by page number.
    ASSERT_EQ(pages.size(), 2u);
    const char* buyers[] = {"ООО «Альфа»", "ООО «Бета»"};
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (const char* seen : {buyers[i], "Всего к оплате", "Налоговая", "Страна"})
            EXPECT_NE(pages[i].find(seen), std::string::npos)
                << seen << " on page " << i + 1 << ":\n"
                << pages[i];
}

TEST_F(Factura, TheInvoicePrintsEveryClientWithItsLinesTotalsAndAPageBreak) {
    auto doc = invoice(kForm2Date);
    // The engine's totals come from the printed lines.
    EXPECT_NEAR(doc->GetS4(), 8854, 1e-9);
    EXPECT_NEAR(doc->GetS5b(), 1274.34, 1e-9);
    EXPECT_NEAR(doc->GetS5a(), 8854 - 1274.34, 1e-9);
    const auto workbook = savedWorkbook(*doc.get(), "factura");
    const auto& s = workbook.sheet(0);
    EXPECT_EQ(s.name(), "Factura");
    // In row 22, 100 litres at 50 make 5000, of which 762.71 is tax at 18% (5000 * 18 / 118) and
    // 4237.29 the rest. The first client takes rows 2 to 36, so the second's cells lie 35 rows
    // lower: row 3 returns as 38, 14 as 49, 22 as 57.
    expectCells(s, {
                       {3, "A", "СЧЕТ-ФАКТУРА № 17 от 31 марта 2024г."},
                       {7, "A", "Продавец: ООО «Тессарон»"},
                       {9, "A", "ИНН/КПП продавца: 7701000001/770101001"},
                       {14, "A", "Покупатель: ООО «Альфа»"},
                       {16, "A", "ИНН/КПП покупателя: 7701000011/770101011"},
                       {17, "A", "Валюта: наименование, код Российский рубль, 643"},
                       // Client 1: three lines by name, then its totals.
                       {22, "A", "Бензин АИ-92"},
                       {22, "D", "л"},
                       {22, "E", 100.0},
                       {22, "F", 50.0},
                       {22, "G", 4237.29},
                       {22, "I", "18%"},
                       {22, "J", 762.71},
                       {22, "K", 5000.0},
                       {23, "A", "Дизельное топливо"},
                       {24, "A", "Обслуживание карты"},
                       {24, "D", ""},
                       {24, "K", 236.0},
                       {25, "A", "Всего к оплате"},
                       {27, "D", "Петров П.П."},
                       // Client 2 on the next page: VAT off, then VAT aborted.
                       {38, "A", "СЧЕТ-ФАКТУРА № 17 от 31 марта 2024г."},
                       {49, "A", "Покупатель: ООО «Бета»"},
                       {57, "A", "Бензин АИ-92"},
                       {57, "I", "Без НДС"},
                       {58, "A", "Обслуживание карты"},
                       {58, "I", "Без НДС"},
                   });
    // The totals add up each client's lines.
    const std::pair<const char*, const char*> totals[] = {{"G25", "SUM(G22:G24)"},
                                                          {"J25", "SUM(J22:J24)"},
                                                          {"K25", "SUM(K22:K24)"},
                                                          {"K59", "SUM(K57:K58)"}};
    // The formulas are checked and not just their values, because each must span its own client's
    // lines: rows 22 to 24 for three lines, 57 to 58 for two. The cell names are literals, so the
    // parse result is used without a check.
    for (const auto& [cell, formula] : totals) {
        const auto at = sheet::CellRef::parse(cell);
        EXPECT_EQ(s.formula(at->row, at->column), formula) << cell;
    }
    EXPECT_EQ(s.rowBreaks(), (std::vector<int>{37, 71}));
    // The price cell of the sheet printed takes the document's precision.
    EXPECT_EQ(s.format(22, sheet::columnNumber("F")).numberFormat, "#,##0.00");
    // Showing and then saving gives the same breaks.
    doc->Execute();
    const auto again = savedWorkbook(*doc.get(), "factura-again");
    EXPECT_EQ(again.sheet(0).rowBreaks(), (std::vector<int>{37, 71}));
}

TEST_F(Factura, TheConsignorLinesAndTheServicesDashes) {
    // Switched on in the database before any document is built. It stays on for all three cases,
    // so the third shows that the setting alone, without a prepayment, brings no dashes.
    session_.execute("UPDATE PARAM SET VALUE = '1' WHERE NAME = 'INVOICE_SERVICE'");
    const struct {
        DateTime date;
        double prepayment;
        bool sameSender;
        const char *consignor, *consignee;
        // The columns of the first line that must hold dashes: B to F on form 2, B to D on form 1.
        // An empty list means that the line prints normally.
        std::vector<const char*> dashes;
    } cases[] = {
        {kForm2Date,
         2,
         false,
         "Грузоотправитель и его адрес: -----",
         "Грузополучатель и его адрес: -----",
         {"B", "C", "D", "E", "F"}},
        {kForm1Date,
         2,
         false,
         "Грузоотправитель и его адрес: -----",
         "Грузополучатель и его адрес: -----",
         {"B", "C", "D"}},
        {kForm2Date, 0, true, "Грузоотправитель и его адрес: он же", nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.date.date().year) + " " + std::to_string(c.prepayment));
        // Built step by step and not through invoice(), because the firm's consignor has to be
        // changed before Build.
        auto doc = russianDocument<IFactura, TFactura_Exl_rep>("GetFacturaInterface");
        doc->SetSession(&session_);
        doc->SetSchema(kSchema);
        sFactParams p;
        p.FactNum = "18";
        p.FactDate = c.date;
        doc->SetFactParams(p);
        sFirmParams f = fixtureFirm();
        // A consignor with the seller's own name is printed as "он же" instead of repeating the
        // name and address.
        if (c.sameSender) f.GoodsSenderName = f.SellerName;
        doc->SetFirmParams(f);
        doc->SetIsPrepayment(c.prepayment);
        fillFixture(*doc.get());
        doc->Build();
        const auto workbook = savedWorkbook(*doc.get(), "factura-dashes");
        const auto& s = workbook.sheet(0);
        // Form 1's client header starts on the title's row, which it repeats.
        const int shift = c.date == kForm2Date ? 0 : 1;
        EXPECT_EQ(s.displayText(10 + shift, 1), c.consignor);
        // A null consignee leaves that line unchecked for the case.
        if (c.consignee) {
            EXPECT_EQ(s.displayText(11 + shift, 1), c.consignee);
        }
        // Form 2 prints its first line at the designed row 22; on form 1 the designed row 20 moves
        // to 21 by the repeated row.
        const int lineRow = (c.date == kForm2Date ? 22 : 20) + shift;
        for (const char* column : c.dashes)
            EXPECT_EQ(s.displayText(lineRow, sheet::columnNumber(column)), "--------") << column;
        // Without dashes the line is checked by its name, so the case still proves that something
        // was printed.
        if (c.dashes.empty()) {
            EXPECT_EQ(s.displayText(lineRow, 1), "Бензин АИ-92");
        }
    }
}

TEST_F(Factura, AdditionalSignatoriesArePairedRowByRowAndHiddenWhenNone) {
    // The deletions add up, since the cases share one database: ids 2 and 3 are already gone when
    // the third case removes all three. The order from most to fewest signatories therefore
    // matters.
    const struct {
        const char* removed;  // SIGNATORY ids taken out before the build
        // A row holds eight texts, four for the manager's side (name, title, signature line,
        // proxy) and the same four for the accountant's. When one side has fewer people, its half
        // of the row is filled with empty strings.
        std::vector<std::vector<std::string>> pairs;
    } cases[] = {
        {"0",
         {{"/Иванов И.И./", "Заместитель директора", "__________",
           "(Доверенность № 5 от 10.01.2024)", "/Смирнова А.А./", "Заместитель главного бухгалтера",
           "___________", "(Доверенность № 7 от 10.01.2024)"},
          {"/Кузнецов К.К./", "Коммерческий директор", "__________",
           "(Доверенность № 6 от 10.01.2024)", "", "", "", ""}}},
        {"2, 3",
         {{"/Иванов И.И./", "Заместитель директора", "__________",
           "(Доверенность № 5 от 10.01.2024)", "", "", "", ""}}},
        {"1, 2, 3", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        // Id 0 removes none of the expected people, so the first case runs on the full list
        // without needing a separate branch.
        session_.execute(std::string("DELETE FROM SIGNATORY WHERE ID IN (") + c.removed + ")");
        auto doc = invoice(kForm2Date, false, true);
        data::MemTable& pairs = *documentOf<TFactura_Exl_rep>(doc).AdditionalSignatories();
        std::vector<std::vector<std::string>> read;
        // Copies the dataset into plain strings in its own order, so that rows, order and padding
        // are compared in a single check.
        for (pairs.first(); !pairs.eof(); pairs.next()) {
            std::vector<std::string> row;
            for (int i = 0; i < pairs.fieldCount(); ++i) row.push_back(pairs.field(i).asString());
            read.push_back(row);
        }
        EXPECT_EQ(read, c.pairs);
        const auto workbook = savedWorkbook(*doc.get(), "factura-signatories");
        const auto& s = workbook.sheet(0);
        // The client's header repeats the title's row: the first client's footer starts at
        // row 26, its signatories' row is row 40.
        if (c.pairs.empty()) {
            // A row that nobody signs stays in the sheet with height 0, so it takes no space in
            // print and the rows below keep their places.
            EXPECT_EQ(s.rowHeight(40), 0);
            EXPECT_EQ(s.displayText(40, 1), "");
        }
        for (std::size_t i = 0; i < c.pairs.size(); ++i) {
            // The template has one row for the pairs, row 40 here; each further pair takes the
            // next row down.
            const int row = 40 + int(i);
            // The sheet's order differs from the dataset's: the title stands in column 1, the name
            // in column 4, and the accountant's name in column 11, empty when that side has run
            // out.
            EXPECT_EQ(s.displayText(row, 1), c.pairs[i][1]);
            EXPECT_EQ(s.displayText(row, 4), c.pairs[i][0]);
            EXPECT_EQ(s.displayText(row, 11), c.pairs[i][4]);
        }
        // Below them the footer goes on, and the next client follows the break.
        EXPECT_EQ(s.rowBreaks().front(), 26 + 16 + std::max<int>(int(c.pairs.size()) - 1, 0));
    }
}

namespace {

// The file's bytes without the header's date of last update (bytes 1 to 3), which is the day
// the file was written.
std::string withoutDate(std::string bytes) {
    if (bytes.size() > 4) bytes.replace(1, 3, "\0\0\0");
    return bytes;
}

// Compares a written table with the stored one byte by byte apart from the date. With
// TESS_REGENERATE_GOLDEN set the stored file is overwritten first, so the comparison then passes
// on any content and the new file has to be read by a person. The bytes are compared inside
// EXPECT_TRUE to keep binary data out of the failure text.
void expectGolden(const std::string& path, const char* name) {
    const auto golden = std::filesystem::path(TESS_TEST_SOURCE_DIR) / "golden" / name;
    if (std::getenv("TESS_REGENERATE_GOLDEN"))
        std::filesystem::copy_file(path, golden, std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(withoutDate(dbftest::fileBytes(path)) == withoutDate(dbftest::fileBytes(golden)))
        << path << " differs from " << golden << " (TESS_REGENERATE_GOLDEN=1 rewrites it)";
}

}  // namespace

TEST_F(Factura, TheLinesGoIntoADbaseTableWithOrWithoutTheOptionalColumns) {
    // Gives one service a four-digit code, so that the padding to ten digits can be seen in the
    // full table below.
    session_.execute("UPDATE SERVICE SET SERVICE_CODE = '4711' WHERE ID = 2");
    const std::string out = scratchFolder("factura-dbf");
    std::string saved;

    // The workbook's save reaches the table without the optional columns, twice alike.
    auto plain = invoice(kForm2Date);
    ASSERT_TRUE(plain->SaveAs(".dbf", (out + "/plain.dbf").c_str(), saved, false));
    EXPECT_EQ(saved, out + "/plain.dbf");
    // The same path again without appending, and with the extension in capitals: the table must be
    // replaced, since doubled lines would no longer match the stored file.
    ASSERT_TRUE(plain->SaveAs(".DBF", (out + "/plain.dbf").c_str(), saved, false));
    expectGolden(saved, "factura-plain.dbf");
    // Name, type, length and decimals of the sixteen columns that are always there, written as the
    // reader prints them. The closing bracket is left off, so this text alone would also match a
    // table with more columns; the stored file settles that.
    const char* const plainFields =
        R"("fields": [["DT1", "N", 18, 9], ["DT2", "N", 18, 9], ["FACTNUM", "C", 30, 0], )"
        R"(["DATEOFDOC", "N", 18, 9], ["CLIENTNAME", "C", 100, 0], ["SENDERNAME", "C", 100, 0], )"
        R"(["DOGOVOR", "C", 100, 0], ["USLNAME", "C", 50, 0], ["AMOUNT", "N", 18, 9], )"
        R"(["PRICE", "N", 18, 9], ["S5AITEM", "N", 18, 9], ["S5BITEM", "N", 18, 9], )"
        R"(["ITOG", "N", 18, 9], ["NDS", "N", 18, 9], ["INN", "C", 30, 0], ["KPP", "C", 100, 0])";
    const std::string table = dbftest::dbfreadTable(saved);
    EXPECT_NE(table.find(plainFields), std::string::npos) << table;
    // The first line of the fixture, and the VAT-off and VAT-aborted lines with rate 0.
    EXPECT_NE(table.find(R"(["45352.0", "45382.0", "17", "45382.0", "ООО «Альфа»", )"
                         R"("ООО «Тессарон»", "", "Бензин АИ-92", "100.0", "50.0", "4237.29", )"
                         R"("762.71", "5000.0", "18.0", "7701000011", "770101011"])"),
              std::string::npos)
        << table;
    // With VAT off, the tax is 0 and the net sum equals the total of 500.
    EXPECT_NE(table.find(R"("Бензин АИ-92", "10.0", "50.0", "500.0", "0.0", "500.0", "0.0")"),
              std::string::npos)
        << table;
    // For the aborted VAT the amounts still split into 100 and 18, which make 118, while the rate
    // column is 0.
    EXPECT_NE(table.find(R"("Обслуживание карты", "1.0", "118.0", "100.0", "18.0", "118.0", )"
                         R"("0.0", "7702000022")"),
              std::string::npos)
        << table;

    // All eighteen columns, the service codes of ten digits; then one more invoice appended.
    auto full = invoice(kForm2Date);
    // The two flags before saved ask for the optional columns, SUM_PAY and SRV_CODE, which bring
    // sixteen to eighteen.
    ASSERT_TRUE(full->SaveAsEx(".dbf", (out + "/full.dbf").c_str(), true, true, saved, false));
    expectGolden(saved, "factura-full.dbf");
    const std::string fullTable = dbftest::dbfreadTable(saved);
    EXPECT_NE(fullTable.find(R"(["SUM_PAY", "N", 18, 9], ["SRV_CODE", "C", 10, 0]])"),
              std::string::npos)
        << fullTable;
    // Code 4711 becomes 0000004711 and 3 becomes 0000000003, while a service without a code stays
    // empty and is not turned into zeros. The closing bracket in each text ties the code to the
    // end of its row.
    for (const char* code :
         {R"("5000.0", "0000004711"])", R"("3000.0", "0000000003"])", R"("236.0", ""])"})
        EXPECT_NE(fullTable.find(code), std::string::npos) << code;
    // The last argument asks to append, so the same invoice is now in the file a second time after
    // its first copy.
    ASSERT_TRUE(full->SaveAsEx(".dbf", (out + "/full.dbf").c_str(), true, true, saved, true));
    expectGolden(saved, "factura-appended.dbf");
    const std::string appended = dbftest::dbfreadTable(saved);
    // Counts by a service that each of the two clients has once: 2 in a table with one invoice, 4
    // after the second is appended.
    const auto lines = [](const std::string& text) {
        int count = 0;
        for (auto at = text.find("Обслуживание карты"); at != std::string::npos;
             at = text.find("Обслуживание карты", at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(lines(fullTable), 2);
    EXPECT_EQ(lines(appended), 4);

    // Once left out, the optional columns stay out; appending them to a file without them fails.
    ASSERT_TRUE(full->SaveAs(".dbf", (out + "/after.dbf").c_str(), saved, false));
    // Saving without the optional columns removes them from the document itself and not just from
    // that file; 18 less 2 leaves 16.
    EXPECT_EQ(documentOf<TFactura_Exl_rep>(full).DbfColumns().size(), 16u);
    // A new document is needed, because the last one has already lost the columns that this append
    // has to fail on. The target, plain.dbf, was written without them.
    auto other = invoice(kForm2Date);
    EXPECT_THROW(other->SaveAsEx(".dbf", (out + "/plain.dbf").c_str(), true, true, saved, true),
                 core::Error);
    // Another extension is the workbook's.
    ASSERT_TRUE(other->SaveAsEx(".xls", (out + "/book.xls").c_str(), true, true, saved, false));
    EXPECT_TRUE(std::filesystem::exists(saved)) << saved;
}

TEST_F(Factura, TheAdvancePaymentInvoicePrintsTheRateOverOneHundredAndNoPrice) {
    // The date picks the sheet and its bands, as it does for the ordinary invoice, but there is no
    // grouping or signatories variant. Forms 2 and 1 get a rearranged layout, with the client's
    // header in GroupHeader1.
    const struct {
        DateTime date;
        const char* sheet;
        std::map<std::string, std::string> bands;
    } cases[] = {
        {kForm2Date,
         "PrepaymentInvoice",
         {{"Title", "A1:M1"},
          {"GroupHeader1", "A2:M21"},
          {"MasterData", "A22:M22"},
          {"GroupFooter1 - GH1", "A23:M34"}}},
        {kForm1Date,
         "PrepaymentInvoice1",
         {{"Title", "A1:K1"},
          {"GroupHeader1", "A1:K19"},
          {"MasterData", "A20:K20"},
          {"GroupFooter1 - GH1", "A21:K31"}}},
        // Form 0 keeps the designed layout.
        {DateTime::fromDate(2005, 1, 1),
         "PrepaymentInvoice0",
         {{"Title", "A1:K1"},
          {"GroupHeader1", "A22:K22"},
          {"GroupHeader3", "A2:K19"},
          {"MasterData", "A20:K20"},
          {"GroupFooter2 - GH3", "A21:K31"},
          {"GroupFooter1 - GH1", "A33:K33"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        auto doc = advanceInvoice(c.date);
        auto& object = documentOf<TdmPrepaymentInvoice>(doc);
        EXPECT_EQ(doc->GetVersion(), 2);
        // An empty cell name, because this invoice prints dashes in the price column and has no
        // price to format.
        EXPECT_EQ(object.SetPriceCell(), "");
        EXPECT_EQ(object.EXLReport()->TemplSheet, c.sheet);
        // Repeats the collecting loop of bandsOf(), which accepts a reference to the ordinary
        // invoice only.
        std::map<std::string, std::string> ranges;
        const auto& bands = object.EXLReport()->Bands();
        for (int i = 0; i < bands.GetCount(); ++i)
            ranges[bands.GetItem(i)->GetDisplayName()] = bands.GetItem(i)->Range();
        EXPECT_EQ(ranges, c.bands);
        // The bands are compared for all three forms, the printed cells for form 2 alone.
        if (c.date != kForm2Date) continue;
        const auto workbook = savedWorkbook(*doc.get(), "prepayment");
        const auto& s = workbook.sheet(0);
        EXPECT_EQ(s.name(), "PrepaymentInvoice");
        // Rows follow the ordinary form 2 sheet, so the second client's lines are again at 57 and
        // 58. Taxed lines show the rate over one hundred plus the rate, untaxed ones the words.
        // Column N must be empty, since this layout ends at M.
        expectCells(s, {{3, "A", "СЧЕТ-ФАКТУРА № 5 от 31 марта 2024г. (на аванс)"},
                        {17, "A", "Валюта: наименование, код Российский рубль, 643"},
                        {22, "A", "Бензин АИ-92"},
                        {22, "F", "--"},
                        {22, "I", "18% / 118%"},
                        {24, "I", "18% / 118%"},
                        {57, "I", "Без НДС"},
                        {58, "I", "Без НДС"},
                        {22, "N", ""}});
    }
}

TEST(PrepaymentVat, TheRateTextAddsOneHundredOrSaysWithoutVat) {
    const auto& ru = core::FormatSettings::ruRU();
    // A rate r becomes r% / (100 + r)%, so 18 gives 118. "7,5" is read and written with the
    // Russian decimal comma and gives 107,5. Text that is not a number, whether the words or a row
    // of dashes, comes out as "Без НДС".
    const std::pair<const char*, const char*> cases[] = {{"18", "18% / 118%"},
                                                         {"10", "10% / 110%"},
                                                         {"7,5", "7,5% / 107,5%"},
                                                         {"Без НДС", "Без НДС"},
                                                         {"-------", "Без НДС"}};
    for (const auto& [rate, text] : cases) EXPECT_EQ(PrepaymentVatText(rate, ru), text) << rate;
}

}  // namespace schematest
