/*
 * Reads and writes the invoice settings straight through the ini file object passed in, with no
 * cached copy here. Macros generate the plain integer and Boolean pairs, while the certificate
 * date goes through packDosDateTime on the way in and unpackDosDateTime on the way out. The text
 * methods sit on top of the getters and add a fixed Russian prefix or choose a phrase for
 * translate_.
 */
#include "settings/InvoiceCountrySettings.h"

#include "ini/IniFile.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"

namespace settings {
namespace {

// 1 << 21 | 1 << 16 | 17 << 11 | 42 << 5 | 17: month 1, day 1, 17:42 and 17 two-second steps. It
// must stay a valid date, because GetKZKH_CertificateDate falls back on it unchecked.
constexpr std::uint32_t defaultCertificateDate = 2198865;  // 1980-01-01 17:42:34

}  // namespace

// The file and the formats are held by reference, so both must outlive this object.
InvoiceCountrySettings::InvoiceCountrySettings(ini::IniFile& settingsFile, Translate translate,
                                               const core::FormatSettings* formats)
    : file_(settingsFile),
      translate_(std::move(translate)),
      formats_(formats ? *formats : core::FormatSettings::system()) {}

// #Name makes the ini key from the method name, so renaming an accessor also changes its key and
// values already stored would no longer be found.
#define COUNTRY_INT(Name, Default)                              \
    int InvoiceCountrySettings::Get##Name() const {             \
        return file_.readInteger(kFactSection, #Name, Default); \
    }                                                           \
    void InvoiceCountrySettings::Set##Name(int value) {         \
        file_.writeInteger(kFactSection, #Name, value);         \
    }
#define COUNTRY_BOOL(Name, Default)                          \
    bool InvoiceCountrySettings::Get##Name() const {         \
        return file_.readBool(kFactSection, #Name, Default); \
    }                                                        \
    void InvoiceCountrySettings::Set##Name(bool value) {     \
        file_.writeBool(kFactSection, #Name, value);         \
    }

COUNTRY_INT(KZKH_KBe, -1)
COUNTRY_INT(KZKH_PayCondition, 0)
COUNTRY_BOOL(KZKH_CertificateEnabled, false)
COUNTRY_INT(KZKH_CertificateSeries, -1)
COUNTRY_INT(KZKH_CertificateNumber, -1)
COUNTRY_INT(KZKH_SendMode, 0)
COUNTRY_BOOL(KZKH_IsByProxy, false)
COUNTRY_BOOL(UKR_UseInterval, false)
COUNTRY_BOOL(UKR_ShowPriceWithVat, false)
COUNTRY_BOOL(UKR_ShowVatColumn, true)
COUNTRY_BOOL(UKR_ShowVatInWords, false)
COUNTRY_BOOL(HideGoodsSellerResolver, true)

#undef COUNTRY_INT
#undef COUNTRY_BOOL

std::uint32_t InvoiceCountrySettings::packDosDateTime(core::DateTime value) {
    const auto d = value.date();
    const auto t = value.time();
    // The year has seven bits, 0..127 counted from 1980. The check comes before the subtraction is
    // cast to unsigned, where an earlier year would wrap round.
    if (d.year < 1980 || d.year > 2107) {
        throw core::Error(core::ErrorCategory::Input,
                          "Only dates from 1980 to 2107 can be stored.",
                          "InvoiceCountrySettings.packDosDateTime: year " + std::to_string(d.year));
    }
    // 2024-03-15 10:30:45 packs as 44, 3, 15, 10, 30 and 22; the odd second is lost, so it reads
    // back as 10:30:44.
    return std::uint32_t(d.year - 1980) << 25 | std::uint32_t(d.month) << 21 |
           std::uint32_t(d.day) << 16 | std::uint32_t(t.hour) << 11 |
           std::uint32_t(t.minute) << 5 | std::uint32_t(t.second / 2);
}

// The bit fields can hold more than a date allows, such as month 0 or 15, or second 62, so
// tryFromDateTime has the last word. A packed 0 has month 0 and day 0 and gives nullopt.
std::optional<core::DateTime> InvoiceCountrySettings::unpackDosDateTime(std::uint32_t packed) {
    const int year = int(packed >> 25) + 1980;
    const int month = int(packed >> 21 & 15);
    const int day = int(packed >> 16 & 31);
    const int hour = int(packed >> 11 & 31);
    const int minute = int(packed >> 5 & 63);
    const int second = int(packed & 31) * 2;
    return core::DateTime::tryFromDateTime(year, month, day, hour, minute, second);
}

core::DateTime InvoiceCountrySettings::GetKZKH_CertificateDate() const {
    // Stored as a signed 32-bit number, as the original wrote it: years from 2044 on are
    // negative in the file.
    const auto stored =
        file_.readInt64(kFactSection, "KZKH_CertificateDate", defaultCertificateDate);
    // The cast wraps a negative number back to its 32-bit pattern: -2145320960 becomes 2149646336,
    // which is 2044-01-01 00:00:00.
    if (auto date = unpackDosDateTime(std::uint32_t(stored))) return *date;
    return *unpackDosDateTime(defaultCertificateDate);
}

void InvoiceCountrySettings::SetKZKH_CertificateDate(core::DateTime value) {
    file_.writeInteger(kFactSection, "KZKH_CertificateDate", std::int32_t(packDosDateTime(value)));
}

bool InvoiceCountrySettings::IsKZKH_CashPayment(int payCondition) { return payCondition != 1; }

std::string InvoiceCountrySettings::GetKZKH_PayConditionText(bool cash) const {
    const char* name = cash ? "rstr_ForCashSettlement" : "rstr_ForCaslesshSettlement";
    return translate_ ? translate_(name) : std::string(name);
}

// With nothing stored the pay condition reads as 0, so the cash phrase is given.
std::string InvoiceCountrySettings::GetKZKH_PayConditionText() const {
    return GetKZKH_PayConditionText(IsKZKH_CashPayment(GetKZKH_PayCondition()));
}

std::string InvoiceCountrySettings::GetKZKH_KBeText() const {
    const std::string number = std::to_string(GetKZKH_KBe());
    return number == "-1" ? std::string() : "Кбе " + number;
}

std::string InvoiceCountrySettings::GetKZKH_CertificateSeriesText() const {
    return "серия " + std::to_string(GetKZKH_CertificateSeries());
}

std::string InvoiceCountrySettings::GetKZKH_CertificateNumberText() const {
    return "номер " + std::to_string(GetKZKH_CertificateNumber());
}

// "ddddd" is the short date format taken from formats_; the time kept with the date is not
// printed.
std::string InvoiceCountrySettings::GetKZKH_CertificateDateText() const {
    return "от " + core::FormatDateTime("ddddd", GetKZKH_CertificateDate(), formats_);
}

}  // namespace settings
