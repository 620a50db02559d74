// A document through its interface, every operation of both lists in the callers' order; the
// base's dictionary, price format, proxy phrases, saving and printing.

#include "InvoicekitTestSupport.h"

#include "core/Error.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "data/MemTable.h"
#include "reportengine/TEXLReportDictionary.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/InvoicekitResources.h"

#include <filesystem>

using namespace invoicekit;
using namespace invoicekit::test;

namespace {

core::DateTime day(int d) {
    return core::DateTime::fromDate(2024, 3, d);
}

std::string dictionary(IFactura* doc, const char* name) {
    auto* field = dynamic_cast<TestDocument&>(*doc).EXLReport()->Dictionary().FindField(name);
    return field ? field->ValueAsString : "<none>";
}

// The copies printed, 0 when the workbooks were only shown.
int printed(const host::RecordingDesktopService& desktop) {
    // Shown workbooks are recorded in the same list, so the kind decides what counts: one Open and
    // one Print of 2 copies give 2.
    int copies = 0;
    for (const auto& call : desktop.calls())
        if (call.kind == host::RecordingDesktopService::Call::Kind::Print) copies += call.copies;
    return copies;
}

// Gives the tests their suite name; the desktop and boxes they read are inherited from
// LibraryTest.
class Document : public LibraryTest {};

}  // namespace

TEST_F(Document, ACallerDrivesEveryOperationInItsOrder) {
    auto doc = testDocument();
    ASSERT_TRUE(doc);
    const std::string out = scratchFolder(currentTestName());

    // Configuration: parameters without a parameter session keep the caller's values.
    sFactParams params;
    params.FactNum = "42";
    params.Precision = 2;
    params.ClientByGroup = true;
    params.UseManagerByProxy = true;
    params.ManagerByProxyNum = "7";
    // 1 January 1980 counts as no date, so number 7 gets the phrase without a date, as the
    // ManagerByProxy check after Build expects.
    params.ManagerByProxyDate = core::DateTime::fromDate(1980, 1, 1);
    params.ProxyDocText = "Доверенность";
    doc->SetFactParams(params);
    EXPECT_EQ(doc->GetFactParams(), params);
    EXPECT_EQ(objectOf(doc).Precision(), 2);
    EXPECT_TRUE(objectOf(doc).groupsByClientGroup());
    sFirmParams firm;
    firm.SellerName = "ООО «Тессарон»";
    firm.NDS = 20;
    doc->SetFirmParams(firm);
    EXPECT_EQ(doc->GetFirmParams(), firm);
    doc->SetPeriod(day(1), day(31));
    EXPECT_EQ(doc->GetDt1(), day(1));
    EXPECT_EQ(doc->GetDt2(), day(31));
    // A period whose start is later than its end throws; 5 March to 4 March is off by a single
    // day.
    EXPECT_THROW(doc->SetPeriod(day(5), day(4)), core::Error);
    doc->SetTitle("Счёт-фактура");
    std::string text;
    doc->GetTitle(text);
    EXPECT_EQ(text, "Счёт-фактура");
    doc->GetDefaultExt(text);
    EXPECT_EQ(text, ".xls");
    EXPECT_EQ(doc->GetVersion(), 21);

    // The datasets belong to the document and keep their layout.
    data::MemTable* lines = doc->GetTrnDS();
    EXPECT_EQ(doc->GetClientDS()->fieldCount(), 71);
    EXPECT_EQ(doc->GetGrpDS()->fieldCount(), 12);
    EXPECT_EQ(lines->fieldCount(), 19);
    // Pointers are compared, not contents: asking by version 21 must hand out the very dataset the
    // plain getter gives.
    EXPECT_EQ(doc->GetClientDSByVersion(21), doc->GetClientDS());
    EXPECT_EQ(doc->GetGrpDSByVersion(21), doc->GetGrpDS());
    EXPECT_EQ(doc->GetTrnDSByVersion(21), lines);
    EXPECT_TRUE(doc->IsEmpty());
    // The 300 letters are cut to the field's 255 without an error; the other columns of the row
    // stay unset.
    doc->GetClientDS()->appendRecord({7, std::string(300, 'N')});
    EXPECT_EQ(doc->GetClientDS()->fieldByName("Name").asString().size(), 255u);
    doc->GetGrpDS()->appendRecord({7, 0, "Основная"});
    // АИ-95 is entered first, the reverse of the order expected in the saved sheet, so the later
    // check can tell sorting from entry order.
    lines->appendRecord({7, "95", 0, "Бензин АИ-95", "л", 10.0, 52.5});
    lines->appendRecord({7, "92", 0, "Бензин АИ-92", "л", 5.0, 48.25});
    // Empty until the build makes the rows the sheet prints.
    EXPECT_TRUE(doc->IsEmpty());

    // Totals and the other values callers read back.
    doc->SetS4(1200.5);
    doc->SetS5a(1000.42);
    doc->SetS5b(200.08);
    doc->SetIsPrepayment(1);
    // The doubles can be compared exactly because they are read back as set, before Build has run.
    EXPECT_EQ(doc->GetS4(), 1200.5);
    EXPECT_EQ(doc->GetS5a(), 1000.42);
    EXPECT_EQ(doc->GetS5b(), 200.08);
    EXPECT_EQ(doc->GetIsPrepayment(), 1);
    doc->GetContractText(text);
    EXPECT_EQ(text, "");

    doc->Build();
    EXPECT_FALSE(doc->IsEmpty());
    EXPECT_EQ(dictionary(doc.get(), "SellerName"), "ООО «Тессарон»");
    EXPECT_EQ(dictionary(doc.get(), "FactNum"), "42");
    EXPECT_EQ(dictionary(doc.get(), "ManagerByProxy"),
              "Доверенность " + textbank::format(textbank::rstrByProxyNum, {"7"}));
    // A caller may hold this pointer across Build, so the document must still hand out the same
    // dataset afterwards.
    EXPECT_TRUE(lines == doc->GetTrnDS());

    // Output: show, save, print.
    doc->Execute();
    ASSERT_EQ(desktop.calls().size(), 1u);
    EXPECT_TRUE(doc->ExecuteEx(1, 2));
    std::string saved;
    // The .txt asked for does not survive: the path returned in saved ends in .xlsx, and later
    // steps have to open that path, not the one requested.
    EXPECT_TRUE(doc->Save((out + "/invoice.txt").c_str(), saved, false));
    EXPECT_EQ(std::filesystem::path(saved).filename(), "invoice.xlsx");
    const auto sheet = sheet::Workbook::open(saved);
    EXPECT_EQ(sheet.sheet(0).value(1, 1).text(), "ООО «Тессарон»");
    // The flat rows print sorted by the service's name.
    EXPECT_EQ(sheet.sheet(0).value(3, 1).text(), "Бензин АИ-92");
    EXPECT_EQ(sheet.sheet(0).value(4, 1).text(), "Бензин АИ-95");
    // The extension is accepted in capitals, and the path carries none of its own, so "second"
    // becomes second.xlsx.
    EXPECT_TRUE(doc->SaveAsEx(".XLS", (out + "/second").c_str(), true, true, saved, false));
    EXPECT_TRUE(std::filesystem::exists(out + "/second.xlsx"));
    EXPECT_TRUE(boxes->messages.empty());

    doc->SetPrinterIndex(-1);
    doc->Print(2);
    doc->Execute();
    // The desktop has also recorded the workbooks shown above; printed() leaves those out, so the
    // sum is the 2 copies asked for.
    EXPECT_EQ(printed(desktop), 2);

    // Another document receives the data.
    auto other = testDocument();
    doc->ExportData(other.get());
    EXPECT_EQ(other->GetTrnDS()->recordCount(), 2);
    EXPECT_EQ(other->GetClientDS()->recordCount(), 1);
}

TEST_F(Document, AnUnsupportedExtensionIsRefusedAndTooManyCopiesBecomeOne) {
    auto doc = testDocument();
    doc->GetClientDS()->appendRecord({7});
    doc->GetTrnDS()->appendRecord({7, "95", 0, "Бензин"});
    doc->Build();
    // Starts non-empty so that the check below proves the refused save cleared the path, and did
    // not just leave it alone.
    std::string saved = "old";
    EXPECT_FALSE(doc->SaveAs(".pdf", "/tmp/x", saved, false));
    EXPECT_EQ(saved, "");
    ASSERT_EQ(boxes->messages.size(), 1u);
    // The box text is the class and method, a carriage return, then the message with the refused
    // extension filled in.
    EXPECT_EQ(
        boxes->messages[0].text,
        "TestDocument.Save\r" + textbank::format(textbank::rstr_SaveInFormatNotSupport, {".pdf"}));

    // Zero copies means show: the one desktop call is an Open, and no Print is recorded.
    doc->Print(0);
    doc->Execute();
    ASSERT_EQ(desktop.calls().size(), 1u);
    EXPECT_EQ(desktop.calls()[0].kind, host::RecordingDesktopService::Call::Kind::Open);
    // A count over the limit is reported in a second box that quotes the number, and the document
    // falls back to one copy instead of refusing to print.
    doc->Print(40000);
    EXPECT_EQ(boxes->messages.size(), 2u);
    EXPECT_NE(boxes->messages[1].text.find("40000"), std::string::npos);
    doc->Execute();
    // The sum runs over both Execute calls; the first one only opened the workbook, so 1 comes
    // from the second alone.
    EXPECT_EQ(printed(desktop), 1);
    EXPECT_EQ(objectOf(doc).Copies(), 1);
}

TEST_F(Document, TheDictionaryTakesTheSellerAndSignatories) {
    // One case changes the firm's fields through set and names the dictionary variable to read
    // after Build. The remaining fields keep their defaults, which is why an empty set function is
    // enough to test what an absent value turns into.
    struct Case {
        const char* what;
        std::function<void(sFirmParams&)> set;
        const char* variable;
        std::string expected;
    } cases[] = {
        {"sender name alone",
         [](sFirmParams& f) {
             f.SenderName = "Отправитель";
             f.SenderAddress = "Адрес";
         },
         "SenderName", "Отправитель"},
        {"blank manager", [](sFirmParams& f) { f.Manager = "  "; }, "MANAGER",
         std::string(30, ' ') + "\u00A0"},
        {"manager", [](sFirmParams& f) { f.Manager = "Иванов"; }, "MANAGER", "Иванов"},
        {"blank accountant", [](sFirmParams&) {}, "MAINBUH", std::string(30, ' ') + "\u00A0"},
        {"telephone", [](sFirmParams& f) { f.SellerTEL = "123"; }, "SellerTEL",
         ", " + core::lowerCase(textbank::text(textbank::rstr_ShortTelephone)) + " 123"},
        {"no telephone", [](sFirmParams&) {}, "SellerTEL", ""},
        {"fax", [](sFirmParams& f) { f.SellerFax = "9"; }, "SellerFax",
         ", " + core::lowerCase(textbank::text(textbank::rstr_Fax)) + " 9"},
        {"bank", [](sFirmParams& f) { f.SellerDescBank = "Банк"; }, "SellerDescBank", ", Банк"},
        {"job title", [](sFirmParams& f) { f.MGR_JOBTITLE = "Директор"; }, "MGR_JOBTITLE",
         "(Директор)"},
        {"accountant's own title", [](sFirmParams& f) { f.MB_JOBTITLE = "Бухгалтер"; },
         "MB_JOBTITLE", "(Бухгалтер)"},
        {"the usual title is not repeated",
         [](sFirmParams& f) {
             // The text bank's title is put in capitals to show that the comparison ignores case;
             // a match leaves the variable empty instead of printing the title in brackets.
             f.MB_JOBTITLE = core::upperCase(textbank::text(textbank::rrstrChiefAccountant));
         },
         "MB_JOBTITLE", ""},
        {"VAT rate", [](sFirmParams& f) { f.NDS = 18.5; }, "NDS", "18,5"},
        {"second form of the title",
         [](sFirmParams& f) {
             // With both forms given, the second one is printed; the case after next to none given
             // shows the fallback to the first form, there without brackets.
             f.MGR_JOBTITLE = "Директор";
             f.MGR_JOBTITLE_RP = "Директора";
         },
         "MGR_JOBTITLE_RP", "Директора"},
        {"title when no second form", [](sFirmParams& f) { f.MGR_JOBTITLE = "Директор"; },
         "MGR_JOBTITLE_RP", "Директор"},
        {"manager when no second form", [](sFirmParams& f) { f.Manager = "Иванов"; }, "MANAGER_RP",
         "Иванов"},
        {"goods releasor", [](sFirmParams&) {}, "GoodsReleasorName",
         std::string(30, ' ') + "\u00A0"},
        {"currency", [](sFirmParams&) {}, "CurrencyName", "рубль"},
        {"country", [](sFirmParams& f) { f.Country = "Россия"; }, "Country_Name", "Россия"},
        {"e-number", [](sFirmParams&) {}, "ENumber", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case keeps one case's values out of the next one's dictionary.
        auto doc = testDocument();
        sFirmParams f;
        c.set(f);
        doc->SetFirmParams(f);
        doc->Build();
        EXPECT_EQ(dictionary(doc.get(), c.variable), c.expected);
    }
}

TEST(DocumentText, PriceFormatAndProxyPhrases) {
    // The engine's own document's locale: "," as decimal separator, a blank between thousands.
    auto doc = testDocument();
    TestDocument& object = objectOf(doc);
    const auto& locale = object.EXLReport()->Locale();
    // Precision is the number of zeros after the decimal separator. At 0 the separator itself
    // stays, so the format ends in a comma.
    for (int precision : {0, 2, 4}) {
        object.SetPrecision(precision);
        EXPECT_EQ(object.GetPriceFormat(), "#" + locale.thousandSeparator + "##0" +
                                               locale.decimalSeparator +
                                               std::string(std::size_t(precision), '0'));
    }

    // Stands for no date, unlike a default DateTime, which is a real value and prints as
    // 30.12.1899 in the table below.
    const core::DateTime none = core::DateTime::fromDate(1980, 1, 1);
    const core::DateTime date = core::DateTime::fromDate(2024, 1, 5);
    // Number and date choose among three phrases and the empty string. A number of blanks counts
    // as absent, but " 12 " counts as given and is printed with its blanks, untrimmed.
    struct Case {
        std::string number;
        core::DateTime date;
        std::string expected;
    } cases[] = {
        {"15", date, textbank::format(textbank::rstrByProxy, {"15", "05.01.2024"})},
        {"15", none, textbank::format(textbank::rstrByProxyNum, {"15"})},
        {" 12 ", core::DateTime(), textbank::format(textbank::rstrByProxy, {" 12 ", "30.12.1899"})},
        {" 12 ", none, textbank::format(textbank::rstrByProxyNum, {" 12 "})},
        {"  ", date, textbank::format(textbank::rstrByProxyDate, {"05.01.2024"})},
        {"", none, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(TBaseFactura_EXL_Rep::GetProxyText(c.number, c.date), c.expected);
    }
}

// Two documents are built from one template file with different precisions. Each result is read
// from its own saved workbook, and the template's write time must not move.
TEST_F(Document, BuildSetsTheDocumentsValuesAndPricesOnItsOwnCopyOfTheTemplate) {
    const auto templateFile = std::filesystem::path(TESS_BIN_DIR) / "TestDocument.xlsx";
    const auto templateTime = std::filesystem::last_write_time(templateFile);
    struct Case {
        int precision;
        // The format as stored in the workbook, with "," for thousands and "." for decimals
        // whatever the document's locale: precision 3 gives three zeros, 0 leaves the bare point.
        const char* format;
    } cases[] = {{3, "#,##0.000"}, {0, "#,##0."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.precision);
        auto doc = testDocument();
        sFactParams params;
        params.Precision = c.precision;
        params.FactDate = core::DateTime::fromDate(2004, 3, 5);
        params.UseGoodsResolverByProxy = true;
        params.GoodsResolverByProxyNum = "3";
        params.GoodsResolverByProxyDate = core::DateTime::fromDate(1980, 1, 1);
        params.GoodsResolverByProxyName = "Кузнецов";
        doc->SetFactParams(params);
        doc->SetPeriod(day(1), day(31));
        doc->GetClientDS()->appendRecord({7});
        doc->GetTrnDS()->appendRecord({7, "95", 0, "Бензин", "л", 1.0, 52.5});
        doc->Build();
        EXPECT_EQ(dictionary(doc.get(), "FactDate"), "5 марта 2004г.");
        // The period's end reaches to the last second of its day. The first 19 characters are
        // compared, ten for the date, a blank and eight for the time, so anything after the
        // seconds is ignored.
        EXPECT_EQ(dictionary(doc.get(), "DT2").substr(0, 19), "31.03.2024 23:59:59");
        // ProxyDocText is not set here, so the phrase has just the joining blank in front of it.
        EXPECT_EQ(dictionary(doc.get(), "GoodsResolverByProxy"),
                  " " + textbank::format(textbank::rstrByProxyNum, {"3"}));
        EXPECT_EQ(dictionary(doc.get(), "ProxyGRName"), "Кузнецов");
        std::string saved;
        ASSERT_TRUE(doc->Save((scratchFolder(currentTestName()) + "/doc").c_str(), saved, false));
        // Row 3 is the first printed line, and its third column carries the price format.
        EXPECT_EQ(sheet::Workbook::open(saved).sheet(0).format(3, 3).numberFormat, c.format);
    }
    EXPECT_EQ(std::filesystem::last_write_time(templateFile), templateTime);
}

// A document of the base alone (the sales book's kind) has no engine datasets to receive.
class BaseOnlyDocument : public TBaseFactura_EXL_Rep {
public:
    BaseOnlyDocument() : TBaseFactura_EXL_Rep(nullptr) {}
    int GetVersion() override { return 1; }
    std::string SetPriceCell() override { return "A1"; }
};

TEST_F(Document, ExportingIntoADocumentWithoutTheEngineIsRefusedBeforeAnythingChanges) {
    auto doc = testDocument();
    doc->GetClientDS()->appendRecord({7});
    // The object starts with a count of zero, so AddRef makes this test its owner and the Release
    // at the end must return 0. A higher number would mean that ExportData kept a reference.
    auto* plain = new BaseOnlyDocument;
    plain->AddRef();
    // Caught by hand because the message is checked as well as the type.
    try {
        doc->ExportData(plain);
        ADD_FAILURE() << "no error";
    } catch (const core::Error& e) {
        EXPECT_EQ(std::string(e.what()), "Interface not supported");
    }
    // A missing receiver is refused the same way: the caller gets an exception, and no box is
    // shown.
    EXPECT_THROW(doc->ExportData(nullptr), core::Error);
    EXPECT_TRUE(boxes->messages.empty());
    EXPECT_EQ(plain->Release(), 0);
    // The client row is still in the source after both refusals.
    EXPECT_EQ(doc->GetClientDS()->recordCount(), 1);
}
