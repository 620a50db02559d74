#pragma once

// The operating centre's parameter data module, the one every module reads its settings
// through: the user, the issuer and its firm, the server settings of PARAM_PACK and the
// workstation's settings of Settings.ini. Made only by the library's _GetIntParamDM.

#include "pickerlib/TBase_ParamsDMOfVintrProject.h"

#include "db/RowSet.h"

#include <memory>
#include <string_view>

namespace db {
class Package;
}

namespace pickerlib {

// A parameter name and its declared type, as the generated tables list them.
struct DeclaredName {
    const char* name;
    core::TMyParamType type;
};

class TOC_ParamsDM : public TBase_ParamsDMOfVintrProject {
public:
    TOC_ParamsDM(db::Session* session, std::string schema,
                 std::shared_ptr<settings::LocalSettings> local = {});
    ~TOC_ParamsDM() override;

    // The server settings and the workstation's settings this module declares, in load order.
    static std::vector<DeclaredName> serverSettings();
    static std::vector<DeclaredName> localSettings();
    // The PARAM_PACK name of a parameter: the field of INF_EMITENT or the package variable
    // ("FIRM_ID" is ID_FIRMY); a name not in the map is returned unchanged.
    static std::string ParamNameToInfEmitentField(std::string_view name);

protected:
    void DeclareParams() override;
    void GetParamGroups(std::uint8_t& groups) override;
    void AfterLoadParams() override;
    void OpenIssuerInfo() override;
    void ReadUserParam(core::TMyParamType type, const std::string& name,
                       core::Variant& value) override;
    void ReadEmitentParam(core::TMyParamType type, const std::string& name,
                          core::Variant& value) override;
    void ReadEMailParam(core::TMyParamType type, const std::string& name,
                        core::Variant& value) override;
    void SaveEMailParam(const core::TMyParam& param, const core::Variant& value) override;
    void ReadIssuerParam(core::TMyParamType type, const std::string& name,
                         core::Variant& value) override;

private:
    friend struct OcRoutines;
    void OpenInfEmitent();
    void ReadServerParam(core::TMyParamType type, const std::string& name, core::Variant& value);
    void SaveServerParam(const core::TMyParam& param, const core::Variant& value);
    // SET_PARAM in its own transaction scope: all of it is stored or nothing.
    void setParam(const std::string& name, const core::Variant& value);

    std::unique_ptr<db::Package> paramPack_;
    db::RowSet infEmitent_;
};

}  // namespace pickerlib
