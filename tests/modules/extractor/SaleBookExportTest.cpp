// The sale-book export run from the window as a person runs it: the invoices of March 2031 into
// the fixed main file, their lines into the detail file, the buyer's address and contract read
// from each invoice's stored document, the disagreements logged, a detail file left by an earlier
// run deleted. Files read back by dbfread value by value.
//
// The fixture's invoices (client 1, Фирма 1; besides the transactions of ExportTestSupport.h):
//   id      kind  number      date        total   VAT    lines (sum / VAT)              stored
//   document 990101  0     A-501-S     10.03.2031  100.00  16.67  60.00/10.00, 40.00/6.67 its
//   client: address, a
//                                                                                       60-character
//                                                                                       contract
//   990102  0     502         20.03.2031  100.00  16.67  100.02/16.67 (total disagrees) another
//   buyer with its
//                                                                                       own
//                                                                                       contract,
//                                                                                       no date
//   990103  2     503         15.03.2031   50.00   8.33  50.00/8.33                     none
//   990104  0     504         01.04.2031   70.00  11.67  -                              none
//   (outside March)
#include "ExportTestSupport.h"

#include "invoicekit/client/InvoicekitInt.h"

#include "data/Field.h"
#include "data/MemTable.h"

#include <QRadioButton>

#include <fstream>

namespace {

using namespace extractortest;
using core::DateTime;
using core::Variant;

const std::string kLongContract(60, '7');  // cut to the field's 50 characters

// A stored VAT invoice of one client row, made and stored by Invoicekit as the invoice run does.
core::Bytes storedInvoice(bool otherBuyer) {
    invoicekit::Invoicekit().setFolder(TESS_BIN_DIR);
    invoicekit::DocumentRef<IFactura> doc;
    EXPECT_TRUE(invoicekit::GetFacturaInterface(doc));
    data::MemTable& clients = *doc->GetClientDS();
    clients.append();
    clients.fieldByName("ID_CLIENT").setValue(std::int64_t(1));
    clients.fieldByName("Name").setValue("ООО \"Фирма 1\"");
    clients.fieldByName("ADDR").setValue("Город, улица 1");
    clients.fieldByName("contract_num").setValue(kLongContract);
    clients.fieldByName("contract_date").setValue(DateTime::fromDate(2030, 1, 15));
    clients.fieldByName("buyer_address").setValue("Село, дорога 2");
    clients.fieldByName("buyer_contract_num").setValue("Д-2");
    clients.post();
    sFactParams p;
    p.FactNum = "1";
    p.FactDate = DateTime::fromDate(2031, 3, 10);
    p.Precision = 2;
    p.UseOtherClientForBuyer = otherBuyer;
    p.UseBuyerContract = otherBuyer;
    doc->SetFactParams(p);
    TInvoicekitStream stream;
    doc->ExportToStream(stream);
    return stream;
}

class SaleBookExport : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        struct Invoice {
            int id, kind, number;
            const char* prefix;
            const char* suffix;
            const char* typed;
            DateTime date;
            double total, vat;
        };
        const Invoice invoices[] = {
            {990101, 0, 501, "A", "S", "A-501-S", DateTime::fromDate(2031, 3, 10), 100, 16.67},
            {990102, 0, 502, nullptr, nullptr, "502", DateTime::fromDate(2031, 3, 20), 100, 16.67},
            {990103, 2, 503, nullptr, nullptr, "503", DateTime::fromDate(2031, 3, 15), 50, 8.33},
            {990104, 0, 504, nullptr, nullptr, "504", DateTime::fromDate(2031, 4, 1), 70, 11.67},
        };
        for (const Invoice& i : invoices) {
            session_.execute(
                "INSERT INTO SALEBOOK_ITEM (ID, FACTNUM, NUM_PREFIX, NUM_SUFFIX, ID_CLIENT, WHO, "
                "DATE_FACTURA, FACTURA_TYPE, IS_PREPAYMENT, S_4) VALUES (:I, :N, :PRE, :SUF, 1, 1, "
                ":D, 1, :K, :T)",
                {{"I", i.id},
                 {"N", i.number},
                 {"PRE", i.prefix ? Variant(i.prefix) : Variant()},
                 {"SUF", i.suffix ? Variant(i.suffix) : Variant()},
                 {"D", i.date},
                 {"K", i.kind},
                 {"T", i.total}});
            session_.execute(
                "INSERT INTO SALEBOOK_ITEM_TEXT (ID_ITEM, SALEBOOK, FACT_NUM_STR, BUYER_NAME, INN, "
                "KPP, S_5B) VALUES (:I, 2031, :S, 'ООО \"Фирма 1\"', '7700000001', '770001001', "
                ":V)",
                {{"I", i.id}, {"S", i.typed}, {"V", i.vat}});
        }
        struct Line {
            int id, invoice, service;
            double amount, sum, rate, vat;
        };
        const Line lines[] = {{990201, 990101, 2, 1.2, 60.00, 20, 10.00},
                              {990202, 990101, 9, 1, 40.00, 20, 6.67},
                              {990203, 990102, 2, 2.5, 100.02, 20, 16.67},
                              {990204, 990103, 9, 1, 50.00, 20, 8.33}};
        for (const Line& l : lines)
            session_.execute(
                "INSERT INTO SALEBOOK_LINE (ID, ID_ITEM, ID_SERVICE, AMOUNT, SUMPRICE, NDS, "
                "NDS_SUM) VALUES (:I, :B, :S, :A, :SUM, :R, :V)",
                {{"I", l.id},
                 {"B", l.invoice},
                 {"S", l.service},
                 {"A", l.amount},
                 {"SUM", l.sum},
                 {"R", l.rate},
                 {"V", l.vat}});
        const std::pair<int, bool> stored[] = {{990101, false}, {990102, true}};
        for (auto [invoice, otherBuyer] : stored)
            session_.execute(
                "INSERT INTO DOC_BLOB (OWNER_KIND, OWNER_ID, CONTENT) VALUES ('SALEBOOK_ITEM', "
                ":I, :C)",
                {{"I", invoice}, {"C", Variant(storedInvoice(otherBuyer))}});
        session_.commit();
    }
    // A file an earlier run left in the folder.
    void leave(const std::string& name) { std::ofstream(file(name)) << "earlier"; }
    static void chooseDetail(Window* w, int item) {
        w->findChild<QRadioButton*>(QString("rgGroupTypeItem%1").arg(item))->click();
    }
};

const char* const kMainFields =
    R"("fields": [["ID_DOG", "N", 19, 0], ["INN", "C", 12, 0], ["KPP", "C", 12, 0], )"
    R"(["NUM_DOG", "C", 50, 0], ["DATE_DOG", "D", 8, 0], ["NAME_FIRM", "C", 100, 0], )"
    R"(["U_ADRES", "C", 100, 0], ["TEL_FIRM", "C", 30, 0], ["RS_FIRM", "C", 20, 0], )"
    R"(["KS_FIRM", "C", 20, 0], ["BIK_BANK", "C", 10, 0], ["POK_EMITEN", "N", 19, 0], )"
    R"(["POK_FILIAL", "N", 19, 0], ["NUM_SF", "C", 20, 0], ["IND_SF", "C", 10, 0], )"
    R"(["SUFF_SF", "C", 10, 0], ["DATE_SF", "D", 8, 0], ["SUMMA_SF", "N", 19, 4], )"
    R"(["NDS_SF", "N", 19, 4], ["TYPE_SF", "N", 19, 0], ["ID_KONTR", "N", 19, 0], )"
    R"(["NUM_STR", "C", 20, 0], ["VHOD", "L", 1, 0], ["POK_TKONTR", "N", 19, 0]])";

// Row 12 by POS group: both files, the first invoice's address and contract from its client,
// the second's from its other buyer (no contract date), the second's total disagreeing with its
// line; the result is the export's log.
TEST_F(SaleBookExport, InvoicesAndTheirLinesGoToTheFixedFilesWithTheStoredBuyer) {
    Window* w = openExport();
    ASSERT_TRUE(w);
    const std::string results = run(w, {extractor::kSaleBook});
    EXPECT_EQ(
        dbftest::dbfreadTable(file("I0331.dbf")),
        std::string(R"({"language": 201, )") + kMainFields + R"(, "records": [)" +
            R"([1, "7700000001", "770001001", ")" + kLongContract.substr(0, 50) +
            R"(", "2030-01-15", "ООО \"Фирма 1\"", "Город, улица 1", "+7 900 000-1", "", "", "", 1, 1, )"
            R"("501", "A", "S", "2031-03-10", "100.0", "16.67", 1, 1, "A-501-S", false, 1], )"
            R"([1, "7700000001", "770001001", "Д-2", null, "ООО \"Фирма 1\"", )"
            R"("Село, дорога 2", "+7 900 000-1", "", "", "", 1, 1, "502", "", "", "2031-03-20", )"
            R"("100.0", "16.67", 1, 1, "502", false, 1]]})");
    // The seller is the installation's firm; the stand-in's lines carry no POS group.
    const std::string seller =
        R"([null, "", null, 1, "ООО \"Тессарон\"", "7701000001", "770101001", 1, "К-1", null, 1, )"
        R"("ООО \"Фирма 1\"", "7700000001", "770001001", 1, 1, )";
    EXPECT_EQ(
        dbftest::dbfreadTable(file("AI0331.dbf")),
        R"({"language": 201, "fields": [["PR_ID_DOG", "N", 19, 0], ["PR_DOG", "C", 50, 0], )"
        R"(["PR_D_DOG", "D", 8, 0], ["PR_ID", "N", 19, 0], ["PR_NAME", "C", 100, 0], )"
        R"(["PR_INN", "C", 12, 0], ["PR_KPP", "C", 12, 0], ["POK_ID_DOG", "N", 19, 0], )"
        R"(["POK_DOG", "C", 50, 0], ["POK_D_DOG", "D", 8, 0], ["POK_ID", "N", 19, 0], )"
        R"(["POK_NAME", "C", 100, 0], ["POK_INN", "C", 12, 0], ["POK_KPP", "C", 12, 0], )"
        R"(["POK_EMITEN", "N", 19, 0], ["POK_FILIAL", "N", 19, 0], ["SF_NUM", "C", 20, 0], )"
        R"(["SF_IND", "C", 10, 0], ["SF_SUFF", "C", 10, 0], ["SF_DATE", "D", 8, 0], )"
        R"(["SF_TYPE", "N", 19, 0], ["SF_ISX", "N", 19, 0], ["TOVAR_ID", "N", 19, 0], )"
        R"(["TOVAR_NAME", "C", 100, 0], ["ID_GR_TOV", "N", 19, 0], ["NAME_GRTOV", "C", 20, 0], )"
        R"(["KOL_TOVAR", "N", 19, 6], ["SUM_S_NDS", "N", 19, 4], ["ST_NDS", "N", 19, 6], )"
        R"(["SUMMA_NDS", "N", 19, 4], ["POK_TKONTR", "N", 19, 0]], "records": [)" +
            seller +
            R"("501", "A", "S", "2031-03-10", 1, 1, 2, "АИ-92", null, "", "1.2", "60.0", )"
            R"("20.0", "10.0", 1], )" +
            seller +
            R"("501", "A", "S", "2031-03-10", 1, 1, 9, "Товары", null, "", "1.0", "40.0", )"
            R"("20.0", "6.67", 1], )" +
            seller +
            R"("502", "", "", "2031-03-20", 1, 1, 2, "АИ-92", null, "", "2.5", "100.02", )"
            R"("20.0", "16.67", 1]]})");
    // One line per disagreeing total (the VAT of 502 agrees), then the files.
    EXPECT_NE(results.find("Счет-фактура № 502: сумма счета-фактуры 100 не совпадает с суммой "
                           "строк 100,02\nСчета-фактуры сохранены в " +
                           file("I0331.dbf") + "\nСтроки счетов-фактур сохранены в " +
                           file("AI0331.dbf") + ">"),
              std::string::npos)
        << results;
    EXPECT_EQ(results.find("№ 501:"), std::string::npos) << results;
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
    w->RepItemBox()->setCurrentRow(entryOf(w, extractor::kSaleBook));
    picture(w, "extractor-salebook.png");
}

// Without detail row 12 writes the main file alone and deletes a detail file of an earlier run;
// so does row 17 (service maintenance invoices, never with detail), which writes its own family.
TEST_F(SaleBookExport, WithoutDetailAnEarlierDetailFileIsDeleted) {
    Window* w = openExport();
    ASSERT_TRUE(w);
    leave("AI0331.dbf");
    leave("I0331_SDet.dbf");
    chooseDetail(w, 0);
    const std::string results = run(w, {extractor::kSaleBook, extractor::kSaleBookService});
    EXPECT_FALSE(fs::exists(file("AI0331.dbf")));
    EXPECT_FALSE(fs::exists(file("I0331_SDet.dbf")));
    // The service maintenance invoice has no stored document: no address nor contract.
    EXPECT_EQ(dbftest::dbfreadTable(file("I0331_S.dbf")),
              std::string(R"({"language": 201, )") + kMainFields + R"(, "records": [)" +
                  R"([1, "7700000001", "770001001", "", null, "ООО \"Фирма 1\"", "", )"
                  R"("+7 900 000-1", "", "", "", 1, 1, "503", "", "", "2031-03-15", "50.0", )"
                  R"("8.33", 1, 1, "503", false, 1]]})");
    EXPECT_NE(dbftest::dbfreadTable(file("I0331.dbf")).find("\"502\""), std::string::npos);
    EXPECT_NE(results.find("Счета-фактуры на СО\t <Счета-фактуры сохранены в " +
                           file("I0331_S.dbf") + ">"),
              std::string::npos)
        << results;
    EXPECT_EQ(results.find("Строки"), std::string::npos) << results;
}

// Totals are compared to the kopeck: lines summing to 100.004 agree with a total of 100.00 (the
// embedded server keeps the line's third decimal; PostgreSQL's column rounds it on insert).
TEST_F(SaleBookExport, LinesWithinHalfAKopeckOfTheTotalAgree) {
    session_.execute("UPDATE SALEBOOK_LINE SET SUMPRICE = 60.004 WHERE ID = 990201");
    session_.commit();
    Window* w = openExport();
    ASSERT_TRUE(w);
    const std::string results = run(w, {extractor::kSaleBook});
    EXPECT_EQ(results.find("№ 501:"), std::string::npos) << results;
    EXPECT_NE(results.find("№ 502:"), std::string::npos) << results;
}

// A month without invoices writes nothing and says so.
TEST_F(SaleBookExport, AMonthWithoutInvoicesWritesNoFile) {
    Window* w = openExport();
    ASSERT_TRUE(w);
    const std::string results =
        run(w, {extractor::kSaleBook}, DateTime::fromDateTime(2031, 2, 1, 0, 0, 0, 0),
            DateTime::fromDateTime(2031, 2, 28, 23, 59, 59, 0));
    EXPECT_FALSE(fs::exists(file("I0231.dbf")));
    EXPECT_FALSE(fs::exists(file("AI0231.dbf")));
    EXPECT_NE(results.find("Нет данных для отчета:\nСчета-фактуры"), std::string::npos) << results;
}

}  // namespace
