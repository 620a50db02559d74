/*
 * Declares the project's parameters in groups picked by a bit mask and binds each one to its read
 * and save routine. The constructor prepares the settings objects; later InitDataModule of the
 * base calls DeclareParams, which asks GetParamGroups for the mask and adds the matching groups.
 * User, emitent and e-mail values go through member operations of the class, wrapped by small
 * adapters, while named settings go through the shared SettingParameters object. The member-based
 * groups have kind 0 and the settings groups kind 1, so settings are read after them.
 */
#include "pickerlib/TBase_ParamsDMOfProject.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "settings/InvoiceCountrySettings.h"
#include "settings/LocalSettings.h"
#include "settings/SettingParameters.h"

namespace pickerlib {
namespace {

using T = core::TMyParamType;
using Self = TBase_ParamsDMOfProject;

core::TMyParamType typeOf(settings::ParameterType type) {
    switch (type) {
        case settings::ParameterType::String:
            return T::ptString;
        case settings::ParameterType::Integer:
            return T::ptInteger;
        case settings::ParameterType::Boolean:
            return T::ptBoolean;
        case settings::ParameterType::Date:
            return T::ptDate;
    }
    // Reached for a value outside the listed ones; ptUnknown makes the base pass such a value on
    // without conversion.
    return T::ptUnknown;
}

// The method-style adapters: each calls the layer's operation of its group.
template <void (Self::*Read)(core::TMyParamType, const std::string&, core::Variant&)>
ExtractRoutine reader() {
    // The base hands its routines a TBase_ParamsDM reference. The cast down is valid because these
    // routines are declared only by this class, for its own objects.
    return [](TBase_ParamsDM& dm, T type, const std::string& name, core::Variant& value) {
        (static_cast<Self&>(dm).*Read)(type, name, value);
    };
}
template <void (Self::*Save)(const core::TMyParam&, const core::Variant&)>
SaveRoutine saver() {
    return [](TBase_ParamsDM& dm, const core::TMyParam& param, const core::Variant& value) {
        (static_cast<Self&>(dm).*Save)(param, value);
    };
}

}  // namespace

// The adapters need the protected operations by address.
struct ProjectRoutines : TBase_ParamsDMOfProject {
    // Deriving from the class gives access to the protected operations, and naming them through
    // ProjectRoutines is what the access rules require. The struct only offers static functions,
    // so no object of it is needed.
    static ExtractRoutine user() { return reader<&ProjectRoutines::ReadUserParam>(); }
    static ExtractRoutine emitent() { return reader<&ProjectRoutines::ReadEmitentParam>(); }
    static ExtractRoutine email() { return reader<&ProjectRoutines::ReadEMailParam>(); }
    static SaveRoutine saveEmitent() { return saver<&ProjectRoutines::SaveEmitentParam>(); }
    static SaveRoutine saveEmail() { return saver<&ProjectRoutines::SaveEMailParam>(); }
};

TBase_ParamsDMOfProject::TBase_ParamsDMOfProject(db::Session* session, std::string schema,
                                                 std::shared_ptr<settings::LocalSettings> local)
    : TBase_ParamsDM(session, std::move(schema)), local_(std::move(local)) {
    // Without settings from the caller, the module uses those of the running program. This must
    // come first, because the two objects below are built from local_.
    if (!local_)
        local_ =
            std::make_shared<settings::LocalSettings>(settings::LocalSettings::forCurrentProgram());
    country_ = std::make_unique<settings::InvoiceCountrySettings>(local_->GetSettingsIniFile());
    // Built last, since it takes both the local settings and the country settings.
    settingParams_ = std::make_unique<settings::SettingParameters>(*local_, *country_);
}

TBase_ParamsDMOfProject::~TBase_ParamsDMOfProject() = default;

void TBase_ParamsDMOfProject::GetParamGroups(std::uint8_t& groups) {
    // A mask of 1 selects the USER_ID and USER_NAME group alone, next to STUB, which does not
    // depend on the mask.
    groups = 1;
}

// Doing nothing still counts as a successful save, so saveValue keeps the new value in the
// module's memory. With no save routine at all the parameter would be read-only for good.
void TBase_ParamsDMOfProject::SaveEmitentParam(const core::TMyParam&, const core::Variant&) {}
void TBase_ParamsDMOfProject::SaveEMailParam(const core::TMyParam&, const core::Variant&) {}

TParamsArray TBase_ParamsDMOfProject::settingsTable(const std::vector<std::string>& names) const {
    TParamsArray table;
    for (const std::string& name : names) {
        const settings::SettingParameter* setting = settings::SettingParameters::find(name);
        // A misspelt name stops the declaration at once, before any parameter has been read.
        if (!setting)
            throw core::InternalError("TBase_ParamsDMOfProject", "no setting \"" + name + "\"");
        // The routines hold a plain pointer to an object this module owns, and the module also
        // owns the table they end up in. They must not be copied out and called after the module
        // is gone.
        settings::SettingParameters* params = settingParams_.get();
        const bool secret = setting->secret;
        table.push_back(
            {name, typeOf(setting->type),
             [params, secret](TBase_ParamsDM&, T, const std::string& n, core::Variant& value) {
                 // A secret setting reads as empty text, so its stored value does not enter the
                 // parameter list. The save routine makes no such distinction and passes a new
                 // value on to the setting.
                 value = secret ? core::Variant(std::string()) : params->value(n);
             },
             [params](TBase_ParamsDM&, const core::TMyParam& p, const core::Variant& value) {
                 params->setValue(p.Name(), value);
             }});
    }
    return table;
}

void TBase_ParamsDMOfProject::DeclareParams() {
    GetParamGroups(paramGroups_);
    const auto function = RoutineStyle::Function;
    const auto method = RoutineStyle::Method;

    // STUB is declared whatever the mask, reads as "0", and its save routine only shows a message
    // without storing anything.
    TParamsArray stub = {
        {"STUB", T::ptString,
         [](TBase_ParamsDM&, T, const std::string&, core::Variant& value) {
             value = std::string("0");
         },
         [](TBase_ParamsDM&, const core::TMyParam&, const core::Variant&) {
             core::showMessage(
                 "uBase_ParamsDMOfProject.SetStub: Write of \"STUB\" parameter = always 0", {},
                 core::MessageKind::Confirmation);
         }}};
    AddParamsDeclares(0, std::move(stub), {}, function, function);

    // Each bit is tested on its own, so groups combine by addition: a mask of 5 declares the user
    // group (1) and the COM_SETTINGS group (4). The empty save routines make both user parameters
    // permanently read-only.
    if (paramGroups_ & 1)
        AddParamsDeclares(0,
                          {{"USER_ID", T::ptFloat, ProjectRoutines::user(), {}},
                           {"USER_NAME", T::ptString, ProjectRoutines::user(), {}}},
                          {}, method, method);
    // The two ids have a save routine, while EMITENT_NAME has none and stays read-only.
    if (paramGroups_ & 2)
        AddParamsDeclares(0,
                          {{"EMITENT_ID", T::ptInteger, ProjectRoutines::emitent(),
                            ProjectRoutines::saveEmitent()},
                           {"FILIAL_ID", T::ptInteger, ProjectRoutines::emitent(),
                            ProjectRoutines::saveEmitent()},
                           {"EMITENT_NAME", T::ptString, ProjectRoutines::emitent(), {}}},
                          {}, method, method);
    // Function style converts each setting to the type its definition gives, so a date setting
    // arrives as a floating-point day number.
    if (paramGroups_ & 4)
        AddParamsDeclares(1,
                          settingsTable({"COM_SETTINGS&RepTmpltFldr", "COM_SETTINGS&AutoSaveFolder",
                                         "COM_SETTINGS&DefRepPeriod", "COM_SETTINGS&CurrDay",
                                         "COM_SETTINGS&StoreSelect"}),
                          {}, function, function);
    // This bit adds two groups with different styles: the e-mail parameters handled by member
    // operations get their values as they are, and the mail settings are converted to their
    // declared types.
    if (paramGroups_ & 8) {
        AddParamsDeclares(
            0,
            {{"FIRM_OF_EML", T::ptBoolean, ProjectRoutines::email(), ProjectRoutines::saveEmail()},
             {"USER_OF_EML", T::ptBoolean, ProjectRoutines::email(), ProjectRoutines::saveEmail()},
             {"EML_FIRM_NAME", T::ptString, ProjectRoutines::email(), ProjectRoutines::saveEmail()},
             {"EML_USER_NAME", T::ptString, ProjectRoutines::email(),
              ProjectRoutines::saveEmail()}},
            {}, method, method);
        AddParamsDeclares(
            1,
            settingsTable({"E-MAIL&SendRepFldr", "E-MAIL&Srv", "E-MAIL&Port", "E-MAIL&Usr",
                           "E-MAIL&ISPswrd", "E-MAIL&MD5", "E-MAIL&Wrd", "E-MAIL&From",
                           "E-MAIL&Copy", "E-MAIL&Sbct", "E-MAIL&Txt", "E-MAIL&Pack", "E-MAIL&RClr",
                           "E-MAIL&ErrTimeOut", "E-MAIL&ErrRptCnt", "E-MAIL&LettersCount",
                           "E-MAIL&SessionInterval"}),
            {}, function, function);
    }
    // The same settings route as for bit 4, here for the DBG_SETTINGS names.
    if (paramGroups_ & 16)
        AddParamsDeclares(1, settingsTable({"DBG_SETTINGS&Appl", "DBG_SETTINGS&LstPr"}), {},
                          function, function);
}

}  // namespace pickerlib
