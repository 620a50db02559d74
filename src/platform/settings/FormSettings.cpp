/*
 * Keeps what forms remember between runs in an INI file: typed settings, group-box states, report
 * mail options, period dates and sort orders. GetFormSection builds section names from schema,
 * module and kind, which keeps their entries apart. SetSetting turns a variant into text, and
 * GetSetting turns it back by the kind the caller asks for, since the file does not record the
 * type; the group-box methods are built on these two. Dates follow formats_, while numbers use a
 * fixed decimal point. OrderKey derives a key from a query's text, under which its sort order can
 * be filed.
 */
#include "settings/FormSettings.h"

#include "DateText.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextCodec.h"
#include "core/TextUtils.h"

#include <cmath>
#include <cstdio>

namespace settings {
namespace {

// The kinds that end a section name. Renaming one cuts off the values already stored under it.
constexpr const char* ORDER_BY = "OrderBy";
constexpr const char* PERIOD = "Period";
constexpr const char* SETTINGS = "Settings";
constexpr const char* REPORT_SETTINGS = "ReportSettings";

// Pictures of core::FormatDateTime: the short date format; that and the long time format, the
// time left out at midnight.
constexpr const char* DATE = "ddddd";
constexpr const char* DATE_TIME = "c";

// Numbers in this file are written and read with "." whatever the workstation uses.
const core::FormatSettings& pointFormats() { return core::FormatSettings::enUS(); }

}  // namespace

// formats may be null, and the system's settings then apply. moduleFile is the module used
// wherever a method is given an empty one.
FormSettings::FormSettings(std::filesystem::path file, std::string moduleFile,
                           const core::FormatSettings* formats)
    : file_(std::move(file)),
      moduleFile_(std::move(moduleFile)),
      formats_(formats ? *formats : core::FormatSettings::system()) {}

// Schema "sales", module "Orders" and kind "Settings" give "SALES/Orders/Settings". The schema is
// upper-cased, so its spelling by the caller does not matter; module and kind go in as given.
std::string FormSettings::GetFormSection(std::string_view schema, std::string_view kind,
                                         std::string_view module) const {
    return core::upperCase(schema) + "/" + std::string(module.empty() ? moduleFile_ : module) +
           "/" + std::string(kind);
}

// Prefix "Main" and name "Left" give "Main/Left"; an empty prefix leaves the bare name, without a
// slash.
std::string FormSettings::key(std::string_view prefix, std::string_view name) const {
    return prefix.empty() ? std::string(name) : std::string(prefix) + "/" + std::string(name);
}

// The type held by the variant picks the text form, and GetSetting must be able to parse that form
// for the matching kind. A new type needs a case in both methods.
void FormSettings::SetSetting(std::string_view schema, std::string_view prefix,
                              std::string_view name, std::string_view module,
                              const core::Variant& value) {
    const std::string section = GetFormSection(schema, SETTINGS, module);
    const std::string k = key(prefix, name);
    std::string text;
    switch (value.type()) {
        case core::VariantType::Text:
            text = *value.get<std::string>();
            break;
        case core::VariantType::DateTime:
            // Written with formats_ because parseDateTimeText takes the order of day, month and
            // year from the same settings.
            text = core::FormatDateTime(DATE_TIME, *value.get<core::DateTime>(), formats_);
            break;
        case core::VariantType::Boolean:
            text = *value.get<bool>() ? "1" : "0";
            break;
        case core::VariantType::Integer:
        case core::VariantType::Float:
        case core::VariantType::Currency:
            // The fixed decimal point keeps a number readable after the workstation's regional
            // settings change: 1.5 is stored as "1.5" even where a comma is usual.
            text = core::FloatToStr(value.toDouble(), pointFormats());
            break;
        default:
            // Thrown before the file is touched, so a value of another type leaves the stored one
            // as it was.
            throw core::Error(core::ErrorCategory::Internal,
                              "uComFormGFG.SetSetting:\r\nSection: " + section + "\r\nKey: " + k +
                                  "\r\nIncorrect type of written value");
    }
    file_.writeString(section, k, text);
}

// Returns the stored text converted to kind, or the default converted to the same kind, so the
// caller gets one variant type either way. Text that does not fit the kind throws core::Error
// (Format) instead of giving the default.
core::Variant FormSettings::GetSetting(std::string_view schema, std::string_view prefix,
                                       std::string_view name, std::string_view module,
                                       SettingKind kind, const core::Variant& defaultValue) const {
    const std::string section = GetFormSection(schema, SETTINGS, module);
    const std::string k = key(prefix, name);
    // Read with an empty default, so a missing key and a stored empty text look alike, and both
    // take defaultValue.
    const std::string stored = file_.readString(section, k, {});
    if (stored.empty()) {
        switch (kind) {
            case SettingKind::Text: return defaultValue.toString(formats_);
            case SettingKind::Boolean: return defaultValue.toBool();
            case SettingKind::Integer:
            case SettingKind::Int64: return defaultValue.toInt64(pointFormats());
            case SettingKind::Float: return defaultValue.toDouble(pointFormats());
            case SettingKind::DateTime: return defaultValue.toDateTime(formats_);
            case SettingKind::Date: return defaultValue.toDateTime(formats_).datePart();
            case SettingKind::Time: {
                const auto dt = defaultValue.toDateTime(formats_);
                // Subtracting the date part's serial leaves the time of day without its date;
                // stored values of this kind are cut the same way below.
                return core::DateTime(dt.serial() - dt.datePart().serial());
            }
        }
    }
    // Throws on every call; the Variant return type is there so that the cases below can write
    // "return fail(...)".
    const auto fail = [&](const std::string& error) -> core::Variant {
        throw core::Error(core::ErrorCategory::Format,
                          "uComFormGFG.GetSetting\nсекция: " + section + "\nключ: " + k +
                              "\nНеверный тип считываемого значения: <" + stored +
                              ">\nОшибка:" + core::trim(error));
    };
    switch (kind) {
        case SettingKind::Text:
            return stored;
        case SettingKind::Boolean: {
            // The words cover what SaveGroupBoxState writes, in either case and with blanks around
            // them. Otherwise the text is read as a number and anything but 0 is true, which
            // covers the "1" and "0" of SetSetting.
            const std::string lower = core::lowerCase(core::trim(stored));
            if (lower == "true") return true;
            if (lower == "false") return false;
            if (const auto n = core::TryStrToFloat(stored, pointFormats())) return *n != 0;
            return fail("'" + stored + "' is not a valid boolean value");
        }
        case SettingKind::Integer:
        case SettingKind::Int64: {
            const auto n = ini::IniFile::parseInteger(stored);
            // The parsed number can be wider than 32 bits, so Integer is held to the int range:
            // 3000000000 is accepted as Int64 and refused as Integer.
            const bool fits = n && (kind == SettingKind::Int64 || (*n >= INT32_MIN && *n <= INT32_MAX));
            if (!fits) return fail("'" + stored + "' is not a valid integer value");
            return *n;
        }
        case SettingKind::Float:
            if (const auto n = core::TryStrToFloat(stored, pointFormats())) return *n;
            return fail("'" + stored + "' is not a valid floating point value");
        case SettingKind::DateTime:
        case SettingKind::Date:
        case SettingKind::Time: {
            // Accepts a date with or without a time, since a value at midnight is stored without
            // one.
            const auto dt = detail::parseDateTimeText(stored, formats_);
            if (!dt) return fail("'" + stored + "' is not a valid date and time");
            if (kind == SettingKind::Date) return dt->datePart();
            if (kind == SettingKind::Time) return core::DateTime(dt->serial() - dt->datePart().serial());
            return *dt;
        }
    }
    // Reached only for a kind that no case above handles.
    return stored;
}

void FormSettings::SaveGroupBoxState(std::string_view schema, std::string_view prefix,
                                     std::string_view groupBox, const CheckStates& boxes) {
    // Group-box states have always been written as "True"/"False"; GetSetting reads both forms.
    for (const auto& [box, checked] : boxes) {
        // A string is passed, not a bool, because SetSetting would write a bool as "1" or "0".
        // Group "Print" and box "Totals" make the name "Print.Totals"; the empty module selects
        // moduleFile_.
        SetSetting(schema, prefix, std::string(groupBox) + "." + box, {},
                   std::string(checked ? "True" : "False"));
    }
}

// current supplies both the boxes to look for and their defaults. The result has the same boxes in
// the same order, and stored boxes missing from current are ignored. A stored value that is no
// boolean throws from GetSetting.
FormSettings::CheckStates FormSettings::LoadGroupBoxState(std::string_view schema,
                                                          std::string_view prefix,
                                                          std::string_view groupBox,
                                                          const CheckStates& current) const {
    CheckStates out;
    for (const auto& [box, checked] : current) {
        const auto v = GetSetting(schema, prefix, std::string(groupBox) + "." + box, {},
                                  SettingKind::Boolean, checked);
        out.emplace_back(box, v.toBool());
    }
    return out;
}

void FormSettings::SaveReportSettings(std::string_view schema, const ReportMailSettings& panel) {
    const std::string section = GetFormSection(schema, REPORT_SETTINGS);
    // The index refers to an entry of the list, so it is removed together with an empty list.
    if (panel.emailList.empty()) {
        file_.deleteKey(section, "ELst");
        file_.deleteKey(section, "EInd");
    } else {
        // The INI layer adds the further pair of quotes where the list needs it to read back.
        file_.writeString(section, "ELst", panel.emailList);
        file_.writeInteger(section, "EInd", panel.emailIndex);
    }
    if (panel.shortStyle) file_.writeInteger(section, "Shrt", 1); else file_.deleteKey(section, "Shrt");
    if (panel.fixedAddress) file_.writeInteger(section, "AtAdr", 1); else file_.deleteKey(section, "AtAdr");
}

// A missing list or flag takes its value from current, but a missing index gives -1 whatever
// current holds. A stored flag is true only when it is exactly 1.
ReportMailSettings FormSettings::LoadReportSettings(std::string_view schema,
                                                    const ReportMailSettings& current) const {
    const std::string section = GetFormSection(schema, REPORT_SETTINGS);
    ReportMailSettings out;
    out.emailList = file_.readString(section, "ELst", current.emailList);
    out.emailIndex = file_.readInteger(section, "EInd", -1);
    out.shortStyle = file_.readInteger(section, "Shrt", current.shortStyle ? 1 : 0) == 1;
    out.fixedAddress = file_.readInteger(section, "AtAdr", current.fixedAddress ? 1 : 0) == 1;
    return out;
}

// Unlike GetSetting this does not throw for bad text: a missing, empty or unreadable date gives
// DateTime(0), so callers must take that value as "not set".
core::DateTime FormSettings::readDate(std::string_view schema, const char* key) const {
    const std::string text = file_.readString(GetFormSection(schema, PERIOD), key, {});
    return detail::parseDateTimeText(text, formats_).value_or(core::DateTime(0));
}

// Written with the date picture, so the time of day is dropped; starting and ending dates keep
// theirs.
void FormSettings::SetClosingDate(std::string_view schema, core::DateTime date) {
    file_.writeString(GetFormSection(schema, PERIOD), "CLOSING",
                      core::FormatDateTime(DATE, date, formats_));
}

// With no closing date stored, readDate gives DateTime(0), which is not today, so the answer is
// false.
bool FormSettings::IsClosingToday(std::string_view schema) const {
    return readDate(schema, "CLOSING").datePart() == core::DateTime::today();
}

void FormSettings::SetStartingDate(std::string_view schema, core::DateTime value) {
    file_.writeString(GetFormSection(schema, PERIOD), "STARTING",
                      core::FormatDateTime(DATE_TIME, value, formats_));
}
core::DateTime FormSettings::GetStartingDate(std::string_view schema) const {
    return readDate(schema, "STARTING");
}
void FormSettings::SetEndingDate(std::string_view schema, core::DateTime value) {
    file_.writeString(GetFormSection(schema, PERIOD), "ENDING",
                      core::FormatDateTime(DATE_TIME, value, formats_));
}
core::DateTime FormSettings::GetEndingDate(std::string_view schema) const {
    return readDate(schema, "ENDING");
}

// The default order shares a section with the current one and differs by the "_def" suffix: key
// "K" uses "K_def" here and "K" in SetOrderBy. Deleting one leaves the other.
void FormSettings::SetDefaultOrder(std::string_view schema, std::string_view orderKey,
                                   std::string_view order) {
    file_.writeString(GetFormSection(schema, ORDER_BY), std::string(orderKey) + "_def", order);
}
std::optional<std::string> FormSettings::GetDefaultOrder(std::string_view schema,
                                                         std::string_view orderKey) const {
    return file_.value(GetFormSection(schema, ORDER_BY), std::string(orderKey) + "_def");
}
void FormSettings::DeleteDefaultOrder(std::string_view schema, std::string_view orderKey) {
    file_.deleteKey(GetFormSection(schema, ORDER_BY), std::string(orderKey) + "_def");
}
void FormSettings::SetOrderBy(std::string_view schema, std::string_view orderKey,
                              std::string_view order) {
    file_.writeString(GetFormSection(schema, ORDER_BY), orderKey, order);
}
// Hands on the optional from the file without filling in the default order; choosing between this
// and GetDefaultOrder is up to the caller.
std::optional<std::string> FormSettings::GetOrderBy(std::string_view schema,
                                                    std::string_view orderKey) const {
    return file_.value(GetFormSection(schema, ORDER_BY), orderKey);
}
void FormSettings::DeleteOrderBy(std::string_view schema, std::string_view orderKey) {
    file_.deleteKey(GetFormSection(schema, ORDER_BY), orderKey);
}

// This section has no module part: "sales" reads "SALES_ORDERBY", one switch for the whole schema.
// Saving is on unless the file turns it off.
bool FormSettings::IsOrderSaveOn(std::string_view schema) const {
    return file_.readBool(core::upperCase(schema) + "_ORDERBY", "SAVE", true);
}

// XORs together, for each byte before the final blank, its value plus its position counted from 1.
// The single line "AB" gives 66, 68, 16 and 14 (the last two from the line break), which combine
// to 0x18 and return "0018". No lines at all give "0000". The result becomes part of stored keys,
// so a change to the line break, encoding or formula would leave saved orders unfound.
std::string FormSettings::OrderKeyChecksum(const std::vector<std::string>& sqlLines) {
    std::string text;
    for (const auto& line : sqlLines) text += line + "\r\n";
    text += ' ';
    // The checksum was computed over the single-byte Windows-1251 text of the query, so that is
    // what it is computed over here; a character that encoding lacks counts as "?".
    const std::string bytes = core::TextCodec::fromUtf8(text, core::Codepage::Windows1251);
    // Read as unsigned, because Cyrillic letters are above 127 in this encoding and a signed char
    // would add a negative number.
    const auto code = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::uint32_t sum = 0;
    // Positions from 1 to the length minus one: the blank appended above never counts.
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        // A zero byte followed by another zero byte is skipped; a single one still adds its
        // position.
        if (code(i - 1) != 0 || code(i) != 0) sum ^= std::uint32_t(i + code(i - 1));
    }
    char buffer[16];
    // Four digits are the minimum, not a limit; a 32-bit sum needs eight at most, which the buffer
    // holds.
    std::snprintf(buffer, sizeof buffer, "%.4X", sum);
    return buffer;
}

// Owner "Orders", query "Main" and the line "AB" give "Orders.Main.0018"; without an owner the key
// starts at the query name. Because the SQL text goes into the checksum, an edited query usually
// gets a new key and does not pick up an order saved for its old columns.
std::string FormSettings::OrderKey(std::string_view owner, std::string_view query,
                                   const std::vector<std::string>& sqlLines) {
    std::string k;
    if (!owner.empty()) k += std::string(owner) + ".";
    return k + std::string(query) + "." + OrderKeyChecksum(sqlLines);
}

}  // namespace settings
