#pragma once

#include "settings/settings_export.h"

#include "core/DateTime.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace core {
struct FormatSettings;
}
namespace ini {
class IniFile;
}

namespace settings {

// The settings file's section of the invoice settings, the country among them.
inline constexpr const char* kFactSection = "FACT_SETTINGS";

// The invoice settings of the Kazakh and Ukrainian forms (keys "KZKH_" and "UKR_" of
// FACT_SETTINGS in Settings.ini), the phrases the Kazakh form prints from them, and the flag
// HideGoodsSellerResolver that the prepayment module hands to the invoice documents through
// the file. Works on the settings-file object of LocalSettings; keeps no state of its own.
//
//   settings::InvoiceCountrySettings kz(local.GetSettingsIniFile(), translate);
//   kz.GetKZKH_KBeText();                  // "" while unset, "Кбе 17" once set to 17
class SETTINGS_EXPORT InvoiceCountrySettings {
public:
    // Translates a named text of the localisation package (rstr_ForCashSettlement ...).
    using Translate = std::function<std::string(std::string_view resourceName)>;

    // Without a translation the phrase is the resource name itself; dates are written in the
    // workstation's short date format (core::FormatSettings::system() when none is given).
    InvoiceCountrySettings(ini::IniFile& settingsFile, Translate translate = {},
                           const core::FormatSettings* formats = nullptr);

    int GetKZKH_KBe() const;  // -1: not set
    void SetKZKH_KBe(int value);
    int GetKZKH_PayCondition() const;  // 0 cash, 1 cashless
    void SetKZKH_PayCondition(int value);
    bool GetKZKH_CertificateEnabled() const;
    void SetKZKH_CertificateEnabled(bool value);
    int GetKZKH_CertificateSeries() const;
    void SetKZKH_CertificateSeries(int value);
    int GetKZKH_CertificateNumber() const;
    void SetKZKH_CertificateNumber(int value);
    // Kept as a packed DOS date-time; default 1980-01-01 17:42:34.
    core::DateTime GetKZKH_CertificateDate() const;
    // Throws core::Error (Input) for a date outside 1980..2107.
    void SetKZKH_CertificateDate(core::DateTime value);
    int GetKZKH_SendMode() const;
    void SetKZKH_SendMode(int value);
    bool GetKZKH_IsByProxy() const;
    void SetKZKH_IsByProxy(bool value);
    bool GetUKR_UseInterval() const;
    void SetUKR_UseInterval(bool value);
    bool GetUKR_ShowPriceWithVat() const;
    void SetUKR_ShowPriceWithVat(bool value);
    bool GetUKR_ShowVatColumn() const;
    void SetUKR_ShowVatColumn(bool value);
    bool GetUKR_ShowVatInWords() const;
    void SetUKR_ShowVatInWords(bool value);
    bool GetHideGoodsSellerResolver() const;
    void SetHideGoodsSellerResolver(bool value);

    static bool IsKZKH_CashPayment(int payCondition);  // false only for 1
    std::string GetKZKH_PayConditionText(bool cash) const;
    std::string GetKZKH_PayConditionText() const;  // of the stored pay condition
    std::string GetKZKH_KBeText() const;
    std::string GetKZKH_CertificateSeriesText() const;
    std::string GetKZKH_CertificateNumberText() const;
    std::string GetKZKH_CertificateDateText() const;

    // DOS date-time: bits 31-25 year-1980, 24-21 month, 20-16 day, 15-11 hour, 10-5 minute,
    // 4-0 second/2. packDosDateTime throws core::Error (Input) outside 1980..2107;
    // unpackDosDateTime gives nullopt for a value that holds no valid date.
    static std::uint32_t packDosDateTime(core::DateTime value);
    static std::optional<core::DateTime> unpackDosDateTime(std::uint32_t packed);

private:
    ini::IniFile& file_;
    Translate translate_;
    const core::FormatSettings& formats_;
};

}  // namespace settings
