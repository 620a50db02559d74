#pragma once

// The parameter data module as every module reaches it: one typed, named view of the
// network's settings (the issuer's data and the common settings kept in the database, the
// workstation's settings kept in Settings.ini), made by Pickerlib.so for a session and schema.
//
//   framework::InterfacePtr<framework::IParamDM> params;
//   if (framework::GetParamDMInterface(params, &session, "TESSARON5"))
//       int digits = int(params->ParamByName("DIGITS_AFTER_POINT_AMOUNT").GetAsInteger());
//
// Writing a setting: clear the parameter's read-only flag, then set the value; the module
// stores it at once (a parameter read-only for good refuses). The SMTP password reads as an
// empty text here; whoever sends mail asks the secret store for it.

#include "framework/DialogkitInt.h"
#include "framework/framework_export.h"

#include "core/TMyParams.h"

#include <string>
#include <string_view>

namespace db {
class Session;
}

namespace framework {

// The data module behind IParamDM, as its holders read it.
class ParamsModule {
public:
    // Whether the module declared the numbered group of parameters (0 the user, 1 the issuer,
    // 2 the local folders and the period, 3 mail, 4 debug); false for a number outside 0..7.
    virtual bool HasParamGroup(int group) const = 0;

protected:
    ~ParamsModule() = default;
};

class IParamDM : public IDialogkitInterface {
public:
    static constexpr const char* IID = "{D0191BB4-F59A-451D-9B9D-8DAB214DAF47}";

    virtual db::Session* GetSession() = 0;
    virtual std::string GetShema() = 0;
    // The module object itself; lives as long as the interface.
    virtual ParamsModule& GetParamsDM() = 0;
    // Names match without regard to case; a repeated name finds its first declaration.
    virtual core::TMyParam* FindParam(std::string_view name) = 0;
    // Throws core::TMyParamError 2001 for a missing name.
    virtual core::TMyParam& ParamByName(std::string_view name) = 0;
    // Every loaded parameter in load order.
    virtual core::TMyParams& GetParams() = 0;
    // The value of a declared parameter; throws core::TMyParamError 2001 for a name that is
    // not one declared parameter, core::InternalError for a pointer or object parameter.
    virtual core::Variant SrvParamValues(std::string_view name) = 0;
    virtual core::TMyParam* FindLocalParam(std::string_view name) = 0;
    virtual core::TMyParam& LocalParamByName(std::string_view name) = 0;
    // Reads every parameter again from its source.
    virtual void Refresh() = 0;

protected:
    ~IParamDM() = default;
};

// Pickerlib.so's entry: a new reference to the library's parameter module of the session and
// schema in *intf; false (and *intf null) when the module could not be made, after an error box.
typedef bool (*TPlGetIntParamDM)(IParamDM** intf, db::Session* session, const char* schema);

// Loads Pickerlib.so (framework::Pickerlib()) and asks it for the parameter module. False, with
// `intf` untouched, when the library or its entry is missing or the module could not be made.
FRAMEWORK_EXPORT bool GetParamDMInterface(InterfacePtr<IParamDM>& intf, db::Session* session,
                                          const std::string& schema);

}  // namespace framework
