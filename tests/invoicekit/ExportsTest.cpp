// The library as callers reach it: loaded by name, every export found, a document handed out
// with one reference and the interfaces of its class, failures shown in the library's box.

#include "InvoicekitTestSupport.h"

#include "framework/LibraryBinding.h"
#include "framework/QtMessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

using namespace invoicekit;
using namespace invoicekit::test;

namespace {

// The desktop and message recorder come from LibraryTest; this class adds the folder the library
// is loaded from.
class Exports : public LibraryTest {
protected:
    // Runs once, before the suite's first test, because the folder has to be known before an
    // export is looked up.
    static void SetUpTestSuite() { Invoicekit().setFolder(TESS_BIN_DIR); }
};

}  // namespace

TEST_F(Exports, EveryExportIsFoundAndADocumentNotInTheLibraryIsRefusedInItsBox) {
    // One export with the box expected when its document is not in the library. The call is
    // wrapped because the exports take different reference types and some take extra strings; the
    // reference lives inside the lambda, so a document handed out is let go before the result is
    // checked.
    struct Case {
        const char* name;
        std::function<bool()> call;
        // The first export reports under its own function name; the others use the library's file
        // name.
        std::string caption;
        std::string names;
    };
    const Case cases[] = {
        {"GetFacturaInterface",
         [] {
             DocumentRef<IFactura> d;
             return GetFacturaInterface(d);
         },
         "GetFacturaObj()", "\"IFactura\"\r ** s=TFact.Create()->..."},
        {"GetNakladnInterface",
         [] {
             DocumentRef<INakladn> d;
             return GetNakladnInterface(d);
         },
         "Invoicekit.dll", "\"INakladn\""},
        {"GetKazakhInvoiceInterface",
         [] {
             DocumentRef<IKazakhInvoice> d;
             return GetKazakhInvoiceInterface(d);
         },
         "Invoicekit.dll", "\"IKazakhInvoice\""},
        {"GetPrepaymentInvoiceInterface",
         [] {
             DocumentRef<IPrepaymentInvoice> d;
             return GetPrepaymentInvoiceInterface(d);
         },
         "Invoicekit.dll", "\"IPrepaymentInvoice\""},
        {"GetInvoiceUkrInterface",
         [] {
             DocumentRef<IInvoiceUkr> d;
             return GetInvoiceUkrInterface(d);
         },
         "Invoicekit.dll", "\"IInvoiceUkr\""},
        {"GetAccountInterface",
         [] {
             DocumentRef<IAccount> d;
             return GetAccountInterface(d);
         },
         "Invoicekit.dll", "\"IAccount\""},
        {"GetAgentInterface",
         [] {
             DocumentRef<IAgent> d;
             return GetAgentInterface(d);
         },
         "Invoicekit.dll", "\"IAgent\""},
        {"GetSaleBookInterface",
         [] {
             DocumentRef<ISaleBook> d;
             return GetSaleBookInterface(d);
         },
         "Invoicekit.dll", "\"ISaleBook\""},
        {"GetInvoiceListInterface",
         [] {
             DocumentRef<IInvoiceList> d;
             // This export takes two strings besides the reference, and GetActSaleInterface takes
             // one.
             return GetInvoiceListInterface(d, "2024", "1");
         },
         "Invoicekit.dll", "\"IInvoiceList\""},
        {"GetZarnInvoiceInterface",
         [] {
             DocumentRef<IZarnInvoice> d;
             return GetZarnInvoiceInterface(d);
         },
         "Invoicekit.dll", "\"IZarnInvoice\""},
        {"GetAcceptanceRepInterface",
         [] {
             DocumentRef<IAcceptanceRep> d;
             return GetAcceptanceRepInterface(d);
         },
         "Invoicekit.dll", "\"IAcceptanceRep\""},
        {"GetAcceptanceRepInterface2",
         [] {
             DocumentRef<IAcceptanceRep2> d;
             return GetAcceptanceRepInterface2(d);
         },
         "Invoicekit.dll", "\"IAcceptanceRep\""},
        {"GetActSaleInterface",
         [] {
             DocumentRef<IActSale> d;
             return GetActSaleInterface(d, "2024");
         },
         "Invoicekit.dll", "\"IActSale\""},
        {"GetCommissionFacturaInterface",
         [] {
             DocumentRef<ICommissionFactura> d;
             return GetCommissionFacturaInterface(d);
         },
         "Invoicekit.dll", "\"ICommissionFactura\""},
    };
    // Ties the table above to the library's own: an export added there without a case here stops
    // the test at once.
    ASSERT_EQ(std::size(cases), exportTable().size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the whole loop, so it is emptied to make the count of one box
        // belong to this case.
        boxes->messages.clear();
        EXPECT_NE(Invoicekit().find(c.name), nullptr);
        // A document already in the library is handed out without a box.
        const bool inLibrary = exportRow(c.name).factory != nullptr;
        // The expected result follows the export table: a row with a factory must succeed
        // silently, one without must fail and go on to the box checks.
        EXPECT_EQ(c.call(), inLibrary);
        if (inLibrary) {
            EXPECT_TRUE(boxes->messages.empty());
            continue;
        }
        ASSERT_EQ(boxes->messages.size(), 1u);
        EXPECT_EQ(boxes->messages[0].caption, c.caption);
        EXPECT_EQ(boxes->messages[0].icon, core::MessageIcon::Error);
        EXPECT_TRUE(boxes->messages[0].topMost);
        EXPECT_NE(boxes->messages[0].text.find(c.names), std::string::npos)
            << boxes->messages[0].text;
    }
}

TEST_F(Exports, ADocumentComesWithOneReferenceAndTheLastReleaseFreesIt) {
    // The counter is static and other tests free documents too, so the test compares differences
    // and not absolute values.
    const int freedBefore = TestDocument::freed;
    IFactura* doc = newTestDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(boxes->messages.empty());
    // AddRef returning 2 is the proof that the document arrived with exactly one reference.
    EXPECT_EQ(doc->AddRef(), 2);
    EXPECT_EQ(doc->Release(), 1);
    EXPECT_EQ(TestDocument::freed, freedBefore);
    // The count reaches zero here and the object is gone; doc must not be used after this line.
    EXPECT_EQ(doc->Release(), 0);
    EXPECT_EQ(TestDocument::freed, freedBefore + 1);
}

TEST_F(Exports, ADocumentAnswersItsOwnInterfaceAndItsBasesOnly) {
    auto doc = testDocument();
    ASSERT_TRUE(doc);
    struct Case {
        const char* iid;
        bool answered;
    } cases[] = {
        {IFactura::IID, true},
        {IBaseZIVInt::IID, true},
        {IBaseRepInt::IID, true},
        {"{d3140b11-a934-4fe5-8b13-63b0d2197a78}", true},  // ids compare without regard to case
        {ISaleBook::IID, false},
        {INakladn::IID, false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iid);
        // A successful query adds a reference that belongs to the asker. It is given back through
        // the document, since found is an untyped pointer with no Release of its own.
        void* found = doc->queryInterface(c.iid);
        EXPECT_EQ(found != nullptr, c.answered);
        if (found) static_cast<IInvoicekitUnknown*>(doc.get())->Release();
    }
    auto base = doc.query<IBaseRepInt>();
    ASSERT_TRUE(base);
    EXPECT_EQ(base->GetVersion(), 21);
    // The two references are doc and base. A reference left over from the loop above would make
    // this 3 or more.
    EXPECT_EQ(objectOf(doc).refCount(), 2);
}

TEST_F(Exports, AFailedExportLeavesNoObject) {
    const int freedBefore = TestDocument::freed;
    // A class that lacks the interface asked for: the object is freed, the slot emptied.
    ExportRow lacking = testRow();
    lacking.iid = ISaleBook::IID;
    lacking.interfaceName = "ISaleBook";
    lacking.exportName = "GetSaleBookInterface";
    // An arbitrary non-null mark, never dereferenced, that shows whether runExport wrote to the
    // slot.
    void* slot = reinterpret_cast<void*>(0x1);
    EXPECT_FALSE(runExport(lacking, &slot));
    EXPECT_EQ(slot, nullptr);
    // The object had already been created when the interface turned out to be missing, so the
    // failure path has to release it.
    EXPECT_EQ(TestDocument::freed, freedBefore + 1);
    ASSERT_EQ(boxes->messages.size(), 1u);
    EXPECT_EQ(boxes->messages[0].caption, "Invoicekit.dll");
    EXPECT_NE(boxes->messages[0].text.find("\"ISaleBook\""), std::string::npos);

    // A creation that fails: the caller's variable keeps what it held.
    ExportRow failing = testRow([](QObject*, const ExportArgs&) -> TBaseFactura_EXL_Rep* {
        throw std::runtime_error("no memory");
    });
    // A different mark from the first: here the factory throws before there is an object, and the
    // slot must come back untouched instead of null.
    void* held = reinterpret_cast<void*>(0x2);
    EXPECT_FALSE(runExport(failing, &held));
    EXPECT_EQ(held, reinterpret_cast<void*>(0x2));
    ASSERT_EQ(boxes->messages.size(), 2u);
    EXPECT_EQ(boxes->messages[1].caption, "GetFacturaObj()");
    EXPECT_EQ(boxes->messages[1].text, "no memory\r ** s=TFact.Create()->...");
}

// The symbol is warned about when it is a separator and nothing else: "." is, while "р." merely
// contains one and passes. An empty symbol passes too.
TEST(ExportCurrency, OnlyASeparatorAsCurrencySymbolIsWarnedAbout) {
    struct Case {
        const char* symbol;
        bool warned;
    } cases[] = {{".", true},    {",", true},   {";", true},  {":", true},
                 {"₽", false}, {"р.", false}, {"$", false}, {"", false}};
    auto boxes = std::make_shared<core::RecordingMessageService>();
    core::MessageService::install(boxes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        boxes->messages.clear();
        CheckCurrencyString(c.symbol);
        ASSERT_EQ(boxes->messages.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(boxes->messages[0].icon, core::MessageIcon::Warning);
            EXPECT_NE(boxes->messages[0].text.find(std::string("\"") + c.symbol + "\""),
                      std::string::npos);
        }
    }
    // There is no fixture to do this, so the recorder is taken out by hand before other tests run.
    core::MessageService::install(nullptr);
}

// The library's two boxes as a user sees them, closed with Enter; TESS_SCREENSHOTS=<folder>
// keeps their pictures.
TEST(LibraryBoxes, TheFailureAndTheCurrencyWarningShowAsBoxes) {
    Invoicekit().setFolder(TESS_BIN_DIR);
    core::MessageService::install(std::make_shared<framework::QtMessageService>());
    std::vector<std::string> seen;
    const char* shots = std::getenv("TESS_SCREENSHOTS");
    // Answers a modal box from inside its own event loop. While no box is up yet it schedules
    // itself again in 20 ms; once one is, it notes title and text, optionally takes a picture and
    // presses Enter, which lets the blocked call return.
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return QTimer::singleShot(20, answer);
        seen.push_back((box->windowTitle() + "|" + box->text()).toStdString());
        if (shots) {
            // The text has already been stored at this point, so a size of 1 means the first box,
            // the failure.
            const char* name =
                seen.size() == 1 ? "invoicekit-failure.png" : "invoicekit-currency.png";
            box->grab().save(
                QString::fromStdString((std::filesystem::path(shots) / name).string()));
        }
        QTest::keyClick(box, Qt::Key_Return);
    };
    // Has to be queued before the call that opens the box, because that call does not return until
    // the box is closed.
    QTimer::singleShot(0, answer);
    // The box of a document the library cannot make.
    ExportRow missing = exportRow("GetNakladnInterface");
    missing.factory = nullptr;
    void* note = nullptr;
    EXPECT_FALSE(runExport(missing, &note));
    // The timer fires once per box, so it is set again for the second.
    QTimer::singleShot(0, answer);
    CheckCurrencyString(",");
    core::MessageService::install(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "Invoicekit.dll|Не удалось получить интерфейс \"INakladn\"");
    // Only the beginning is compared: rfind from position 0 returns 0 when the text starts with
    // the phrase.
    EXPECT_EQ(seen[1].rfind("Модуль документов|Символ денежной единицы \",\"", 0), 0u) << seen[1];
}
