#pragma once

// The issuer layer of the parameter data modules: adds the issuer group (flag 2 of the project
// layer) and, with its own flag 1, the firm group: the issuer's firm, its codes and address
// and the main currency.

#include "pickerlib/TBase_ParamsDMOfProject.h"

namespace pickerlib {

class TBase_ParamsDMOfVintrProject : public TBase_ParamsDMOfProject {
public:
    using TBase_ParamsDMOfProject::TBase_ParamsDMOfProject;

protected:
    void DeclareParams() override;
    void GetParamGroups(std::uint8_t& groups) override;
    virtual void GetVintrParamGroups(std::uint8_t& groups);
    // Called once before the firm group is read.
    virtual void OpenIssuerInfo() {}
    virtual void ReadIssuerParam(core::TMyParamType type, const std::string& name,
                                 core::Variant& value) = 0;
    virtual void SaveIssuerParam(const core::TMyParam& param, const core::Variant& value);

private:
    std::uint8_t vintrGroups_ = 0;
};

}  // namespace pickerlib
