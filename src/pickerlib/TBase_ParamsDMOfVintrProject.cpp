/*
 * Declares the firm group of parameters and ties its names to the virtual operations that read and
 * save them. DeclareParams lets the project layer declare its groups first, asks
 * GetVintrParamGroups for this layer's own flags and adds the table when flag 1 is set. The table
 * holds captureless routines that receive the base module, cast it down and call through a member
 * pointer, so a descendant's override does the work.
 */
#include "pickerlib/TBase_ParamsDMOfVintrProject.h"

namespace pickerlib {

// The firm group's routines reach the protected operations by address.
struct VintrRoutines : TBase_ParamsDMOfVintrProject {
    // Taking the address through VintrRoutines satisfies the protected access rule, yet the
    // pointer's class stays the base's, so no VintrRoutines object is needed. The cast holds
    // because DeclareParams of this class hands the routine out.
    static ExtractRoutine read() {
        return [](TBase_ParamsDM& dm, core::TMyParamType type, const std::string& name,
                  core::Variant& value) {
            (static_cast<TBase_ParamsDMOfVintrProject&>(dm).*(&VintrRoutines::ReadIssuerParam))(
                type, name, value);
        };
    }
    static SaveRoutine save() {
        return [](TBase_ParamsDM& dm, const core::TMyParam& param, const core::Variant& value) {
            (static_cast<TBase_ParamsDMOfVintrProject&>(dm).*(&VintrRoutines::SaveIssuerParam))(
                param, value);
        };
    }
    static void open(TBase_ParamsDM& dm) {
        (static_cast<TBase_ParamsDMOfVintrProject&>(dm).*(&VintrRoutines::OpenIssuerInfo))();
    }
};

void TBase_ParamsDMOfVintrProject::GetParamGroups(std::uint8_t& groups) {
    TBase_ParamsDMOfProject::GetParamGroups(groups);
    // Added to the inherited flags, not assigned, so the groups chosen above survive.
    groups |= 2;
}

void TBase_ParamsDMOfVintrProject::GetVintrParamGroups(std::uint8_t& groups) {
    // Assigned, since this layer starts the flag set; a descendant that clears bit 0 drops the
    // firm group.
    groups = 1;
}

void TBase_ParamsDMOfVintrProject::SaveIssuerParam(const core::TMyParam&, const core::Variant&) {}

void TBase_ParamsDMOfVintrProject::DeclareParams() {
    TBase_ParamsDMOfProject::DeclareParams();
    GetVintrParamGroups(vintrGroups_);
    if (!(vintrGroups_ & 1)) return;
    using T = core::TMyParamType;
    TParamsArray table;
    for (const auto& [name, type] : {std::pair{"FIRM_ID", T::ptFloat},
                                     {"FIRM_NAME", T::ptString},
                                     {"FIRM_INN", T::ptString},
                                     {"FIRM_OKPO", T::ptString},
                                     {"FIRM_KPP", T::ptString},
                                     {"FIRM_ADDRESS", T::ptString},
                                     {"CURRENCY_MEASURE", T::ptString},
                                     {"CURRENCY_NAME", T::ptString}})
        table.push_back({name, type, VintrRoutines::read(), VintrRoutines::save()});
    AddParamsDeclares(0, std::move(table), &VintrRoutines::open, RoutineStyle::Method,
                      RoutineStyle::Method);
}

}  // namespace pickerlib
