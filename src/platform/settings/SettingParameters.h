#pragma once

#include "settings/settings_export.h"

#include "core/Variant.h"

#include <string>
#include <string_view>
#include <vector>

namespace settings {

class LocalSettings;
class InvoiceCountrySettings;

enum class ParameterType { String, Integer, Boolean, Date };

// A key of Settings.ini as the parameter data modules expose it: "SECTION&Key". The name is
// a label; the parameter is bound to its reader and writer, and several names differ from
// the key they stand for ("DBG_SETTINGS&Appl" is DBG_SETTINGS Apply).
struct SettingParameter {
    std::string name;
    ParameterType type;
    std::string section;
    std::string key;
    bool secret = false;  // its value is never shown, logged or dumped
};

// The named parameters of Settings.ini bound to their accessors.
//
//   settings::SettingParameters params(local, country);
//   params.value("E-MAIL&ErrRptCnt");                   // 3 without a file
//   params.setValue("FACT_SETTINGS&Commis_BuhFIO", "Иванова И.И.");
class SETTINGS_EXPORT SettingParameters {
public:
    SettingParameters(LocalSettings& local, InvoiceCountrySettings& country);

    static const std::vector<SettingParameter>& all();
    // nullptr for an unknown name; names match without regard to case.
    static const SettingParameter* find(std::string_view name);

    // Both throw core::InternalError for an unknown name; setValue throws core::Error when
    // the value does not convert to the parameter's type.
    core::Variant value(std::string_view name) const;
    void setValue(std::string_view name, const core::Variant& value);
    // The value as a log or a settings dump may show it: secrets as "***".
    std::string displayValue(std::string_view name) const;

private:
    LocalSettings& local_;
    InvoiceCountrySettings& country_;
};

}  // namespace settings
