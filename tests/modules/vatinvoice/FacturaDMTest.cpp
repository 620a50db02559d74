// The callers' invoice parts as Prepaybill and Servtariff use them: the invoice data module made on
// a session only for the seller's requisites and freed at once, and the payment date dialog.

#include "ModuleHarness.h"

#include "invoicekit/client/CheckedDocuments.h"
#include "invoicekit/client/TFacturaDM.h"
#include "invoicekit/client/TfmToPay.h"

#include "framework/LibraryBinding.h"
#include "framework/PickerlibInt.h"

#include "widgets/TDateTimeSelector.h"

#include "settings/InvoiceCountrySettings.h"
#include "settings/LocalSettings.h"

#include "db/Session.h"

#include <QPushButton>

namespace {

// The seed's own firm (FIRM 1, "ООО \"Тессарон\"", KPP 770101001) shares its id with the client
// (1, 1), "Фирма 1" with the name for reports "ООО \"Фирма 1\"", KPP 770001001 and telephone
// "+7 900 000-1"; firm 4 is
// a consignee (client type 1) "ООО \"Фирма 4\"" at "Город, улица 4".
class FacturaDM : public moduletest::ModuleTest {
protected:
    // A fatal failure in the base's SetUp only returns from that function, so it is asked for here
    // before the setup goes on.
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
    }
    // Runs one statement and commits it if it left a transaction open, because the module under
    // test reads through windowSession() and not through session_.
    void fixture(const char* sql) {
        session_.execute(sql);
        if (session_.inTransaction()) session_.commit();
    }
    // The requisites as Prepaybill reads them: a module made on its session, freed after the call.
    sFirmParams firmParams(sFirmParams start = {}) {
        // The module lives only for this one call: it is made without an owner, fills start in
        // place and is freed before the result is returned. As start is passed by value, each call
        // without an argument begins from empty requisites, and nothing carries over from an
        // earlier run in the same test.
        auto* dm = framework::TBaseDM::CreateWithSession<invoicekit::TFacturaDM>(
            nullptr, &windowSession(), QString::fromStdString(schematest::kSchema));
        dm->FillFirmParams(start);
        dm->Free();
        return start;
    }
};

// Firm 1 and client (1, 1) share an id but differ in name and KPP, so these values show which of
// the two records was read.
TEST_F(FacturaDM, TheSellerAndSendersComeFromTheOwnIssuersFirm) {
    signInAs("OPERATOR");
    const sFirmParams p = firmParams();
    EXPECT_EQ(p.SellerName, "ООО \"Тессарон\"");  // the firm's, not the client's of its id
    EXPECT_EQ(p.SellerNameInvoice, p.SellerName);
    EXPECT_EQ(p.SellerINN, "7701000001");
    EXPECT_EQ(p.SellerOKPO, "12345678");
    EXPECT_EQ(p.SellerAddress, "Москва, ул. Примерная, 1");
    EXPECT_EQ(p.SellerKPP, "770101001");
    // The telephone is the one the seed gives client (1, 1), although the name and the KPP beside
    // it are the firm's.
    EXPECT_EQ(p.SellerTEL, "+7 900 000-1");
    EXPECT_EQ(p.SenderName, p.SellerName);
    EXPECT_EQ(p.SenderKPP, "770101001");  // the firm's own
    EXPECT_EQ(p.SenderTEL, p.SellerTEL);
    // Without the split setting the goods leave from the seller, so the goods sender repeats the
    // seller's name, INN and KPP.
    EXPECT_FALSE(p.SplitGoodsSender);
    EXPECT_EQ(p.GoodsSenderName, p.SellerName);
    EXPECT_EQ(p.GoodsSenderINN, "7701000001");
    EXPECT_EQ(p.GoodsSenderKPP, "770101001");
    EXPECT_EQ(p.KZKH_KBe, "");
    EXPECT_EQ(p.KZKH_SendMode, "автомобильным транспортом");
    EXPECT_EQ(p.KZKH_CertificateSeries, "");
    EXPECT_TRUE(messages().messages.empty());
}

// The parameter changes the name for invoices alone, and SellerName stays the firm's. Clearing the
// client's name for reports changes neither, since the client's name isn't used here.
TEST_F(FacturaDM, TheNamesFollowTheirSettings) {
    fixture("UPDATE PARAM SET VALUE = 'ООО \"Продавец\"' WHERE NAME = 'NAME_SELLER_FOR_INVOICE'");
    fixture("UPDATE CLIENT SET NAME_FOR_REPORT = NULL WHERE ID = 1 AND WHO = 1");
    signInAs("OPERATOR");
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    // Both values must be stored before firmParams() runs, as the requisites are filled in that
    // one call. The number 17 comes back as the text "Кбе 17", and mode 1 gives rail transport in
    // place of the road transport seen when nothing is set.
    settings::InvoiceCountrySettings(local.GetSettingsIniFile()).SetKZKH_KBe(17);
    settings::InvoiceCountrySettings(local.GetSettingsIniFile()).SetKZKH_SendMode(1);
    const sFirmParams p = firmParams();
    EXPECT_EQ(p.SellerName, "ООО \"Тессарон\"");
    EXPECT_EQ(p.SellerNameInvoice, "ООО \"Продавец\"");
    EXPECT_EQ(p.KZKH_KBe, "Кбе 17");
    EXPECT_EQ(p.KZKH_SendMode, "железнодорожным транспортом");
}

// Runs the same reading twice, before and after the client is linked to a second firm, with the
// split setting on throughout.
TEST_F(FacturaDM, SplitGoodsLeaveFromTheSecondaryFirmOrSayItIsMissing) {
    signInAs("OPERATOR");
    settings::LocalSettings::forCurrentProgram().SetSplitGoods(true);
    sFirmParams p = firmParams();
    // The next line reads the first message, so the test can't go on without it.
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(messages().messages[0].text, "Фирмы не связаны с эмитентом");
    EXPECT_TRUE(p.SplitGoodsSender);
    EXPECT_EQ(p.GoodsSenderName, "ООО \"Тессарон\"");  // the run goes on with the seller
    // Only the name falls back to the seller's; the INN of the goods sender stays empty.
    EXPECT_EQ(p.GoodsSenderINN, "");

    // The link takes both halves of the client's key: id 4 and type 1 together name the consignee
    // "ООО \"Фирма 4\"".
    fixture("UPDATE CLIENT SET ANOTHER_ID = 4, ANOTHER_WHO = 1 WHERE ID = 1 AND WHO = 1");
    p = firmParams();
    // The messages add up over the test, so a count that is still 1 means the second run showed
    // none.
    EXPECT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(p.GoodsSenderName, "ООО \"Фирма 4\"");
    EXPECT_EQ(p.GoodsSenderINN, "7700000004");
    EXPECT_EQ(p.GoodsSenderAddress, "Город, улица 4");
    EXPECT_EQ(p.GoodsSenderTEL, "+7 900 000-4");
    EXPECT_EQ(p.SellerName, "ООО \"Тессарон\"");
}

// The handler given to whenModal has to be set before AskPayDate, which returns only once the
// dialog is closed. The first run changes the proposed 31 March to 2 April and gets 2 April back;
// the second cancels and gets no date, not the proposed one.
TEST_F(FacturaDM, ThePaymentDateDialogGivesTheDateOnlyAfterOk) {
    const core::DateTime proposed = core::DateTime::fromDate(2024, 3, 31);
    whenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Оплата С.Ф. № 15");
        auto* date = dialog->findChild<widgets::TDateTimeSelector*>("dtpPayDate");
        EXPECT_EQ(date->Date(), core::DateTime::fromDate(2024, 3, 31));
        date->setDate(core::DateTime::fromDate(2024, 4, 2));
        picture(dialog, "vatinvoice-paydate.png");
        // The click closes the dialog, so the checks, the new date and the picture all come before
        // it. The cast isn't checked at run time and relies on the dialog being a TfmToPay.
        static_cast<invoicekit::TfmToPay*>(dialog)->OkBtn()->click();
    });
    EXPECT_EQ(invoicekit::AskPayDate(nullptr, "Оплата С.Ф. № 15", proposed),
              core::DateTime::fromDate(2024, 4, 2));
    whenModal(
        [](QWidget* dialog) { static_cast<invoicekit::TfmToPay*>(dialog)->CancelBtn()->click(); });
    EXPECT_EQ(invoicekit::AskPayDate(nullptr, "Оплата С.Ф. № 15", proposed), std::nullopt);
}

// Each of the fourteen documents is bound through its checked binding; with the library's own
// versions no box is shown, and a newer interface is named in its document's words with both
// numbers (an older one is not).
TEST_F(FacturaDM, EveryDocumentIsBoundCheckingItsInterfaceVersion) {
    using invoicekit::CheckedDocument;
    // The folder is set before the first binding below, so that the library is looked for among
    // the built binaries.
    invoicekit::Invoicekit().setFolder(TESS_BIN_DIR);
    // The part most of the texts share between the two numbers. The Ukrainian invoice is written
    // out in full because its words differ: no spaces inside the brackets and a small letter after
    // the line break.
    const char* tail = ")\nНе совпадает с ожидаемой версией ( ";
    // For each document, the version its callers expect and the full warning for a version one
    // higher. Factura expects 21, so its text names 22 as the current version and 21 as the
    // expected one. A change of an expected version must be made in both the number and the text.
    const struct {
        CheckedDocument document;
        int expected;
        std::string text;
    } cases[] = {
        {CheckedDocument::Factura, 21,
         "Текущая версия интерфейса фактуры ( 22 )\nНе совпадает с ожидаемой версией ( 21 )"},
        {CheckedDocument::Nakladn, 10,
         std::string("Текущая версия интерфейса накладной ( 11 ") + tail + "10 )"},
        {CheckedDocument::KazakhInvoice, 2,
         std::string("Текущая версия интерфейса казахской счета-фактуры ( 3 ") + tail + "2 )"},
        {CheckedDocument::PrepaymentInvoice, 2,
         std::string("Текущая версия интерфейса cчета-фактура на авансовые платежи ( 3 ") + tail +
             "2 )"},
        {CheckedDocument::InvoiceUkr, 2,
         "Текущая версия интерфейса накладной (укр.) (3)\nне совпадает с ожидаемой версией (2)"},
        {CheckedDocument::Account, 10,
         std::string("Текущая версия интерфейса счета на предоплату ( 11 ") + tail + "10 )"},
        {CheckedDocument::Agent, 10,
         std::string("Текущая версия интерфейса Отчета агента ( 11 ") + tail + "10 )"},
        {CheckedDocument::SaleBook, 1,
         std::string("Текущая версия интерфейса  книги продаж ( 2 ") + tail + "1 )"},
        {CheckedDocument::InvoiceList, 1,
         std::string("Текущая версия интерфейса реестра накладных ( 2 ") + tail + "1 )"},
        {CheckedDocument::ZarnInvoice, 1,
         std::string("Текущая версия интерфейса ведомости отпуска ( 2 ") + tail + "1 )"},
        {CheckedDocument::AcceptanceRep, 1,
         std::string("Текущая версия интерфейса акта сдачи-приемки работ ( 2 ") + tail + "1 )"},
        {CheckedDocument::AcceptanceRep2, 1,
         std::string("Текущая версия интерфейса акта сдачи-приемки работ 2 ( 2 ") + tail + "1 )"},
        {CheckedDocument::ActSale, 1,
         std::string("Текущая версия интерфейса акта реализаци ( 2 ") + tail + "1 )"},
        {CheckedDocument::CommissionFactura, 1,
         std::string("Текущая версия интерфейса фактуры ( 2 ") + tail + "1 )"},
    };
    // Checks the wording without the library: one version above the expected gives the text, while
    // the expected one and the one below it give no warning. For Factura these are 22, 21 and 20.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.document));
        EXPECT_EQ(invoicekit::expectedVersion(c.document), c.expected);
        EXPECT_EQ(invoicekit::versionWarning(c.document, c.expected + 1), c.text);
        EXPECT_FALSE(invoicekit::versionWarning(c.document, c.expected));
        EXPECT_FALSE(invoicekit::versionWarning(c.document, c.expected - 1));
    }
    // One reference for each interface, all kept to the end of the test, so the fourteen documents
    // are bound at the same time.
    invoicekit::DocumentRef<IFactura> factura;
    invoicekit::DocumentRef<INakladn> nakladn;
    invoicekit::DocumentRef<IKazakhInvoice> kazakh;
    invoicekit::DocumentRef<IPrepaymentInvoice> prepayment;
    invoicekit::DocumentRef<IInvoiceUkr> ukr;
    invoicekit::DocumentRef<IAccount> account;
    invoicekit::DocumentRef<IAgent> agent;
    invoicekit::DocumentRef<ISaleBook> saleBook;
    invoicekit::DocumentRef<IInvoiceList> list;
    invoicekit::DocumentRef<IZarnInvoice> zarn;
    invoicekit::DocumentRef<IAcceptanceRep> acceptance;
    invoicekit::DocumentRef<IAcceptanceRep2> acceptance2;
    invoicekit::DocumentRef<IActSale> actSale;
    invoicekit::DocumentRef<ICommissionFactura> commission;
    // Each call has to report success and also leave its reference set; the second part is checked
    // for all of them together after the last call.
    EXPECT_TRUE(invoicekit::GetCheckedFacturaInterface(factura));
    EXPECT_TRUE(invoicekit::GetCheckedNakladnInterface(nakladn));
    EXPECT_TRUE(invoicekit::GetCheckedKazakhInvoiceInterface(kazakh));
    EXPECT_TRUE(invoicekit::GetCheckedPrepaymentInvoiceInterface(prepayment));
    EXPECT_TRUE(invoicekit::GetCheckedInvoiceUkrInterface(ukr));
    EXPECT_TRUE(invoicekit::GetCheckedAccountInterface(account));
    EXPECT_TRUE(invoicekit::GetCheckedAgentInterface(agent));
    EXPECT_TRUE(invoicekit::GetCheckedSaleBookInterface(saleBook));
    EXPECT_TRUE(invoicekit::GetCheckedInvoiceListInterface(list, "2024", "1"));
    EXPECT_TRUE(invoicekit::GetCheckedZarnInvoiceInterface(zarn));
    EXPECT_TRUE(invoicekit::GetCheckedAcceptanceRepInterface(acceptance));
    EXPECT_TRUE(invoicekit::GetCheckedAcceptanceRepInterface2(acceptance2));
    EXPECT_TRUE(invoicekit::GetCheckedActSaleInterface(actSale, "2024"));
    EXPECT_TRUE(invoicekit::GetCheckedCommissionFacturaInterface(commission));
    EXPECT_TRUE(factura && nakladn && kazakh && prepayment && ukr && account && agent && saleBook &&
                list && zarn && acceptance && acceptance2 && actSale && commission);
    // A version that differs upwards would have put a warning here, so an empty list shows that
    // none of the bindings met one.
    EXPECT_TRUE(messages().messages.empty());
}

}  // namespace
