#pragma once

// The project layer of the parameter data modules: the system's standard groups, chosen by
// flags (1 user, 2 issuer, 4 local folders and period, 8 mail, 16 debug; the stub always),
// the Settings.ini groups bound to their readers and writers, the database groups left to
// the descendants' read and save operations.

#include "pickerlib/TBase_ParamsDM.h"

#include <cstdint>
#include <memory>

namespace settings {
class InvoiceCountrySettings;
class LocalSettings;
class SettingParameters;
}  // namespace settings

namespace pickerlib {

class TBase_ParamsDMOfProject : public TBase_ParamsDM {
public:
    // `local` null: the Settings.ini of the current program.
    TBase_ParamsDMOfProject(db::Session* session, std::string schema,
                            std::shared_ptr<settings::LocalSettings> local = {});
    ~TBase_ParamsDMOfProject() override;

    std::uint8_t ParamGroups() const { return paramGroups_; }
    // Group n is bit n of the group flags.
    bool HasParamGroup(int group) const override {
        return group >= 0 && group <= 7 && ((paramGroups_ >> group) & 1) != 0;
    }
    settings::LocalSettings& localSettings() { return *local_; }

protected:
    void DeclareParams() override;
    // A descendant calls the inherited operation and adds its flags.
    virtual void GetParamGroups(std::uint8_t& groups);
    virtual void ReadUserParam(core::TMyParamType type, const std::string& name,
                               core::Variant& value) = 0;
    virtual void ReadEmitentParam(core::TMyParamType type, const std::string& name,
                                  core::Variant& value) = 0;
    virtual void ReadEMailParam(core::TMyParamType type, const std::string& name,
                                core::Variant& value) = 0;
    // Store nothing unless a descendant says how.
    virtual void SaveEmitentParam(const core::TMyParam& param, const core::Variant& value);
    virtual void SaveEMailParam(const core::TMyParam& param, const core::Variant& value);

    // A function-style table of Settings.ini parameters, each bound to its reader and writer.
    // The SMTP password reads as an empty text; writing it keeps it in the secret store.
    TParamsArray settingsTable(const std::vector<std::string>& names) const;

private:
    std::shared_ptr<settings::LocalSettings> local_;
    std::unique_ptr<settings::InvoiceCountrySettings> country_;
    std::unique_ptr<settings::SettingParameters> settingParams_;
    std::uint8_t paramGroups_ = 0;
};

}  // namespace pickerlib
