#pragma once

#include "settings/settings_export.h"

#include "ini/IniFile.h"

#include "core/DateTime.h"
#include "core/Variant.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {
struct FormatSettings;
}

namespace settings {

// The kinds of GetSetting: what the stored text is read as.
enum class SettingKind {
    Text = 0,
    Boolean = 1,   // "1"/"0", "True"/"False", other numbers non-zero
    Integer = 2,
    Int64 = 3,
    Float = 4,     // "." as the decimal separator
    DateTime = 5,  // the workstation's date and time formats
    Date = 6,      // the date part of such a date-time
    Time = 7,      // its time part
};

// The e-mail block of a report settings panel as ComFormGFG.INI keeps it.
struct ReportMailSettings {
    std::string emailList;  // the panel's list as delimited text
    int emailIndex = -1;    // the chosen address
    bool shortStyle = false;
    bool fixedAddress = false;
};

// ComFormGFG.INI: what windows remember between runs on one workstation (sort orders of
// grids, the last report period, free per-window settings, group-box states, the e-mail
// settings of report panels). Sections are "<SCHEMA>/<module file>/<kind>", so one window
// keeps separate settings per schema and per module file. Every write reaches the file at
// once; reading a key never written gives the caller's default and creates nothing.
//
//   settings::FormSettings gfg(folders.local / "ComFormGFG.INI", "Summarybook.so");
//   gfg.SetSetting("tessaron5", "TfrmClients", "ShowFiltered", "", true);
//   bool on = gfg.GetSetting("TESSARON5", "TfrmClients", "ShowFiltered", "",
//                            settings::SettingKind::Boolean, false).toBool();
class SETTINGS_EXPORT FormSettings {
public:
    // moduleFile: the file name of the running module (the service library, else the
    // program), used where a call names no module. Dates use `formats`, by default the
    // workstation's (core::FormatSettings::system()).
    FormSettings(std::filesystem::path file, std::string moduleFile,
                 const core::FormatSettings* formats = nullptr);

    ini::IniFile& file() { return file_; }

    // "<SCHEMA in upper case>/<module>/<kind>"; an empty module is the running module.
    std::string GetFormSection(std::string_view schema, std::string_view kind,
                               std::string_view module = {}) const;

    // Text as it is; a date-time as date-time text; a Boolean as "1"/"0"; other numbers as
    // floating-point text with ".". Any other type throws core::Error (Internal) with the
    // text of the error box and writes nothing.
    void SetSetting(std::string_view schema, std::string_view prefix, std::string_view name,
                    std::string_view module, const core::Variant& value);
    // Throws core::Error (Format) when the stored text does not convert to the kind.
    core::Variant GetSetting(std::string_view schema, std::string_view prefix,
                             std::string_view name, std::string_view module, SettingKind kind,
                             const core::Variant& defaultValue) const;

    // Check boxes lying directly on a group box, by name, with their states.
    using CheckStates = std::vector<std::pair<std::string, bool>>;
    void SaveGroupBoxState(std::string_view schema, std::string_view prefix,
                           std::string_view groupBox, const CheckStates& boxes);
    // The stored states; a box without a stored state keeps the one given.
    CheckStates LoadGroupBoxState(std::string_view schema, std::string_view prefix,
                                  std::string_view groupBox, const CheckStates& current) const;

    void SaveReportSettings(std::string_view schema, const ReportMailSettings& panel);
    // `current` gives the defaults of the keys not stored.
    ReportMailSettings LoadReportSettings(std::string_view schema,
                                          const ReportMailSettings& current) const;

    // Period: a date that is missing or unreadable reads as 0.
    void SetClosingDate(std::string_view schema, core::DateTime date);
    bool IsClosingToday(std::string_view schema) const;
    void SetStartingDate(std::string_view schema, core::DateTime value);
    core::DateTime GetStartingDate(std::string_view schema) const;
    void SetEndingDate(std::string_view schema, core::DateTime value);
    core::DateTime GetEndingDate(std::string_view schema) const;

    // Orders of queries under keys made by OrderKey. The readers give nullopt when the key is
    // absent.
    void SetDefaultOrder(std::string_view schema, std::string_view orderKey, std::string_view order);
    std::optional<std::string> GetDefaultOrder(std::string_view schema, std::string_view orderKey) const;
    void DeleteDefaultOrder(std::string_view schema, std::string_view orderKey);
    void SetOrderBy(std::string_view schema, std::string_view orderKey, std::string_view order);
    std::optional<std::string> GetOrderBy(std::string_view schema, std::string_view orderKey) const;
    void DeleteOrderBy(std::string_view schema, std::string_view orderKey);
    // [<SCHEMA>_ORDERBY] SAVE, true when absent.
    bool IsOrderSaveOn(std::string_view schema) const;

    // The checksum of a query's SQL text: four or more upper-case hex digits ("007E" for abc).
    static std::string OrderKeyChecksum(const std::vector<std::string>& sqlLines);
    // "<owner>.<query>.<checksum>"; the owner part is left out when there is no owner.
    static std::string OrderKey(std::string_view owner, std::string_view query,
                                const std::vector<std::string>& sqlLines);

private:
    std::string key(std::string_view prefix, std::string_view name) const;
    core::DateTime readDate(std::string_view schema, const char* key) const;

    ini::IniFile file_;
    std::string moduleFile_;
    const core::FormatSettings& formats_;
};

}  // namespace settings
