// The callers' invoice parts as Prepaybill and Servtariff use them: the invoice data module made on
// a session only for the seller's requisites and freed at once, and the payment date dialog.

#include "ModuleHarness.h"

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

// The seed's own firm (FIRM 1, "ООО \"Тессарон\"") is also the client (1, 1), "Фирма 1" with
// the name for reports "ООО \"Фирма 1\"", KPP 770001001 and telephone "+7 900 000-1"; firm 4 is
// a consignee (client type 1) "ООО \"Фирма 4\"" at "Город, улица 4".
class FacturaDM : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
    }
    void fixture(const char* sql) {
        session_.execute(sql);
        if (session_.inTransaction()) session_.commit();
    }
    // The requisites as Prepaybill reads them: a module made on its session, freed after the call.
    sFirmParams firmParams(sFirmParams start = {}) {
        auto* dm = framework::TBaseDM::CreateWithSession<invoicekit::TFacturaDM>(
            nullptr, &windowSession(), QString::fromStdString(schematest::kSchema));
        dm->FillFirmParams(start);
        dm->Free();
        return start;
    }
};

TEST_F(FacturaDM, TheSellerAndSendersComeFromTheOwnIssuersFirm) {
    signInAs("OPERATOR");
    const sFirmParams p = firmParams();
    EXPECT_EQ(p.SellerName, "ООО \"Фирма 1\"");  // the name for reports of its client
    EXPECT_EQ(p.SellerNameInvoice, p.SellerName);
    EXPECT_EQ(p.SellerINN, "7701000001");
    EXPECT_EQ(p.SellerOKPO, "12345678");
    EXPECT_EQ(p.SellerAddress, "Москва, ул. Примерная, 1");
    EXPECT_EQ(p.SellerKPP, "770001001");  // the client's attribute
    EXPECT_EQ(p.SellerTEL, "+7 900 000-1");
    EXPECT_EQ(p.SenderName, p.SellerName);
    EXPECT_EQ(p.SenderKPP, "770101001");  // the firm's own
    EXPECT_EQ(p.SenderTEL, p.SellerTEL);
    EXPECT_FALSE(p.SplitGoodsSender);
    EXPECT_EQ(p.GoodsSenderName, p.SellerName);
    EXPECT_EQ(p.GoodsSenderINN, "7701000001");
    EXPECT_EQ(p.GoodsSenderKPP, "770001001");
    EXPECT_EQ(p.KZKH_KBe, "");
    EXPECT_EQ(p.KZKH_SendMode, "автомобильным транспортом");
    EXPECT_EQ(p.KZKH_CertificateSeries, "");
    EXPECT_TRUE(messages().messages.empty());
}

TEST_F(FacturaDM, TheNamesFollowTheirSettings) {
    fixture("UPDATE PARAM SET VALUE = 'ООО \"Продавец\"' WHERE NAME = 'NAME_SELLER_FOR_INVOICE'");
    fixture("UPDATE CLIENT SET NAME_FOR_REPORT = NULL WHERE ID = 1 AND WHO = 1");
    signInAs("OPERATOR");
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    settings::InvoiceCountrySettings(local.GetSettingsIniFile()).SetKZKH_KBe(17);
    settings::InvoiceCountrySettings(local.GetSettingsIniFile()).SetKZKH_SendMode(1);
    const sFirmParams p = firmParams();
    EXPECT_EQ(p.SellerName, "ООО \"Тессарон\"");  // no name for reports: the firm's name
    EXPECT_EQ(p.SellerNameInvoice, "ООО \"Продавец\"");
    EXPECT_EQ(p.KZKH_KBe, "Кбе 17");
    EXPECT_EQ(p.KZKH_SendMode, "железнодорожным транспортом");
}

TEST_F(FacturaDM, SplitGoodsLeaveFromTheSecondaryFirmOrSayItIsMissing) {
    signInAs("OPERATOR");
    settings::LocalSettings::forCurrentProgram().SetSplitGoods(true);
    sFirmParams p = firmParams();
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(messages().messages[0].text, "Фирмы не связаны с эмитентом");
    EXPECT_TRUE(p.SplitGoodsSender);
    EXPECT_EQ(p.GoodsSenderName, "ООО \"Фирма 1\"");  // the run goes on with the seller
    EXPECT_EQ(p.GoodsSenderINN, "");

    fixture("UPDATE CLIENT SET ANOTHER_ID = 4, ANOTHER_WHO = 1 WHERE ID = 1 AND WHO = 1");
    p = firmParams();
    EXPECT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(p.GoodsSenderName, "ООО \"Фирма 4\"");
    EXPECT_EQ(p.GoodsSenderINN, "7700000004");
    EXPECT_EQ(p.GoodsSenderAddress, "Город, улица 4");
    EXPECT_EQ(p.GoodsSenderTEL, "+7 900 000-4");
    EXPECT_EQ(p.SellerName, "ООО \"Фирма 1\"");
}

TEST_F(FacturaDM, ThePaymentDateDialogGivesTheDateOnlyAfterOk) {
    const core::DateTime proposed = core::DateTime::fromDate(2024, 3, 31);
    whenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Оплата С.Ф. № 15");
        auto* date = dialog->findChild<widgets::TDateTimeSelector*>("dtpPayDate");
        EXPECT_EQ(date->Date(), core::DateTime::fromDate(2024, 3, 31));
        date->setDate(core::DateTime::fromDate(2024, 4, 2));
        picture(dialog, "vatinvoice-paydate.png");
        static_cast<invoicekit::TfmToPay*>(dialog)->OkBtn()->click();
    });
    EXPECT_EQ(invoicekit::AskPayDate(nullptr, "Оплата С.Ф. № 15", proposed),
              core::DateTime::fromDate(2024, 4, 2));
    whenModal(
        [](QWidget* dialog) { static_cast<invoicekit::TfmToPay*>(dialog)->CancelBtn()->click(); });
    EXPECT_EQ(invoicekit::AskPayDate(nullptr, "Оплата С.Ф. № 15", proposed), std::nullopt);
}

}  // namespace
