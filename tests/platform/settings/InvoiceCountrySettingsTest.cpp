/*
 * Checks the country-specific invoice settings kept under FACT_SETTINGS: defaults, phrases built
 * from stored numbers, the packed certificate date and flags. Setters write to the INI file and
 * getters read it back, while a callback turns resource names into words for the payment phrase. A
 * certificate date that cannot be read gives the default, but one that cannot be packed is refused
 * when it is set.
 */
#include "settings/InvoiceCountrySettings.h"

#include "../ini/TempFolder.h"

#include "ini/IniFile.h"

#include "core/Error.h"
#include "core/FormatSettings.h"

using settings::InvoiceCountrySettings;

namespace {

class InvoiceCountrySettingsTest : public ::testing::Test {
protected:
    TempFolder dir;
    ini::IniFile file{dir / "Settings.ini"};
    // Must stay below file, which it is built on. The callback answers every name but the first
    // with the cashless phrase.
    InvoiceCountrySettings kz{file,
                              [](std::string_view name) {
                                  return name == "rstr_ForCashSettlement" ? "наличный расчёт"
                                                                          : "безналичный расчёт";
                              },
                              &core::FormatSettings::ruRU()};
};

}  // namespace

TEST_F(InvoiceCountrySettingsTest, DefaultsWithoutKeys) {
    EXPECT_EQ(kz.GetKZKH_KBe(), -1);
    EXPECT_EQ(kz.GetKZKH_KBeText(), "");
    // Series and number print their default -1, unlike the KBe phrase above, which stays empty.
    EXPECT_EQ(kz.GetKZKH_CertificateSeriesText(), "серия -1");
    EXPECT_EQ(kz.GetKZKH_CertificateNumberText(), "номер -1");
    EXPECT_EQ(kz.GetKZKH_CertificateDateText(), "от 01.01.1980");
    EXPECT_EQ(kz.GetKZKH_CertificateDate(), core::DateTime::fromDateTime(1980, 1, 1, 17, 42, 34));
    EXPECT_EQ(kz.GetKZKH_PayConditionText(), "наличный расчёт");
    EXPECT_FALSE(kz.GetKZKH_CertificateEnabled());
    EXPECT_EQ(kz.GetKZKH_SendMode(), 0);
    EXPECT_FALSE(kz.GetUKR_UseInterval());
    EXPECT_TRUE(kz.GetUKR_ShowVatColumn());
    EXPECT_TRUE(kz.GetHideGoodsSellerResolver());
    EXPECT_FALSE(file.exists());
}

TEST_F(InvoiceCountrySettingsTest, PhrasesFromStoredValues) {
    struct Case {
        int kbe;
        const char* text;
    };
    for (const Case& c : {Case{17, "Кбе 17"}, Case{-2, "Кбе -2"}, Case{0, "Кбе 0"}, Case{-1, ""}}) {
        kz.SetKZKH_KBe(c.kbe);
        EXPECT_EQ(kz.GetKZKH_KBeText(), c.text);
    }
    // Of the values tried only 1 means cashless; these fall back to cash.
    for (int pay : {0, 5, -1}) {
        kz.SetKZKH_PayCondition(pay);
        EXPECT_EQ(kz.GetKZKH_PayConditionText(), "наличный расчёт") << pay;
    }
    kz.SetKZKH_PayCondition(1);
    EXPECT_EQ(kz.GetKZKH_PayConditionText(), "безналичный расчёт");
    // Without a callback the resource name itself comes back. The file still holds 1, so it is the
    // argument true that selects the cash phrase.
    InvoiceCountrySettings untranslated(file);
    EXPECT_EQ(untranslated.GetKZKH_PayConditionText(true), "rstr_ForCashSettlement");
}

TEST_F(InvoiceCountrySettingsTest, CertificateDateIsPackedAsADosDateTime) {
    kz.SetKZKH_CertificateDate(core::DateTime::fromDateTime(2005, 3, 15, 10, 20, 31));
    const auto stored = file.readInt64("FACT_SETTINGS", "KZKH_CertificateDate", 0);
    // From the top: 7 bits of years since 1980, 4 of month, 5 of day, 5 of hour, 6 of minute and 5
    // of two-second steps. 2005 gives 25, and 31 seconds give 31 / 2 = 15, read back as 30.
    EXPECT_EQ(stored >> 25, 25);
    EXPECT_EQ(stored >> 21 & 15, 3);
    EXPECT_EQ(stored >> 16 & 31, 15);
    EXPECT_EQ(stored & 0xFFFF, (10 << 11) | (20 << 5) | 15);
    EXPECT_EQ(kz.GetKZKH_CertificateDate(), core::DateTime::fromDateTime(2005, 3, 15, 10, 20, 30))
        << "seconds cut to an even number";
    EXPECT_EQ(kz.GetKZKH_CertificateDateText(), "от 15.03.2005");

    // From 2044 on the top bit is set: the file holds a negative number, as it always did.
    const auto late = core::DateTime::fromDateTime(2107, 12, 31, 23, 59, 58);
    kz.SetKZKH_CertificateDate(late);
    EXPECT_LT(file.readInt64("FACT_SETTINGS", "KZKH_CertificateDate", 0), 0);
    EXPECT_EQ(kz.GetKZKH_CertificateDate(), late);

    // Seven bits hold 0 to 127, that is 1980 to 2107; the days just outside must raise rather than
    // wrap.
    EXPECT_THROW(kz.SetKZKH_CertificateDate(core::DateTime::fromDate(1979, 12, 31)), core::Error);
    EXPECT_THROW(kz.SetKZKH_CertificateDate(core::DateTime::fromDate(2108, 1, 1)), core::Error);
    // 0 unpacks to month 0 and day 0, and 4294967295 has all 32 bits set, which would be month 15,
    // so neither is a date.
    for (const char* bad : {"abc", "0", "4294967295"}) {
        file.writeString("FACT_SETTINGS", "KZKH_CertificateDate", bad);
        EXPECT_EQ(kz.GetKZKH_CertificateDate(), core::DateTime::fromDateTime(1980, 1, 1, 17, 42, 34))
            << bad;
    }
}

TEST_F(InvoiceCountrySettingsTest, FlagsRoundTripThroughTheFile) {
    // The default is true, so the false seen by the second object must come from the file.
    kz.SetHideGoodsSellerResolver(false);
    kz.SetUKR_ShowVatInWords(true);
    kz.SetKZKH_IsByProxy(true);
    InvoiceCountrySettings reader(file);
    EXPECT_FALSE(reader.GetHideGoodsSellerResolver());
    EXPECT_TRUE(reader.GetUKR_ShowVatInWords());
    EXPECT_TRUE(reader.GetKZKH_IsByProxy());
    EXPECT_EQ(file.value("FACT_SETTINGS", "HideGoodsSellerResolver"), "0");
}
