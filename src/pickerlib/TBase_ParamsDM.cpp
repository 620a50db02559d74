/*
 * Loads declared parameters into one list, hands them out by name and writes changes back to their
 * source. GetIntParamDM makes a module, takes a reference and calls InitDataModule, which collects
 * the groups from DeclareParams and then reads them kind by kind. Each value read goes into the
 * parameter and also into stored_, the copy that saveValue falls back on when a save fails.
 * Parameters with a save routine get a callback that refers to their declaration, so the
 * declarations must stay in place while the parameters live. The module is reference counted and
 * deletes itself on the last Release.
 */
#include "pickerlib/TBase_ParamsDM.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "db/Package.h"

#include <cstring>

namespace pickerlib {
namespace {

const char* kFactory = "uBase_ParamsDM.GetIntParamDM(\"IParamDM\")";

// Values of these types cannot be carried by a Variant here: function-style groups refuse them and
// SrvParamValues throws for them.
bool isObjectType(core::TMyParamType type) {
    return type == core::TMyParamType::ptPointer || type == core::TMyParamType::ptPersistent;
}

// Keeps the category of a core::Error when it is wrapped in a new message; any other exception
// counts as internal.
core::ErrorCategory categoryOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const core::Error*>(&e)) return error->category();
    return core::ErrorCategory::Internal;
}

std::string detailOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const core::Error*>(&e)) return error->detail();
    return {};
}

}  // namespace

core::Variant convertToDeclaredType(core::TMyParamType type, const core::Variant& value) {
    using T = core::TMyParamType;
    // A null passes through before the type is looked at, so a null of a pointer type is returned
    // and does not throw.
    if (value.isNull()) return value;
    switch (type) {
        case T::ptString:
            return core::Variant(value.toString());
        case T::ptInteger:
            return core::Variant(value.toInt64());
        case T::ptBoolean:
            return core::Variant(value.toBool());
        // Dates and times travel as day numbers, as the settings readers give them.
        case T::ptFloat:
        case T::ptDate:
        case T::ptTime:
            // A date-time is turned into its serial number and nothing is cut off: a value with
            // serial 45000.5 gives 45000.5 for ptDate and ptTime as well as for ptFloat.
            if (value.type() == core::VariantType::DateTime)
                return core::Variant(value.toDateTime().serial());
            return core::Variant(value.toDouble());
        case T::ptDateTime:
            return core::Variant(value.toDateTime());
        case T::ptUnknown:
        case T::ptVariant:
            return value;
        case T::ptPointer:
        case T::ptPersistent:
            break;
    }
    throw core::Error(core::ErrorCategory::Internal,
                      "TBase_ParamsDM: incorrect type of parameter (is not realized)");
}

// Nothing is loaded here, because a virtual call in a base constructor would not reach the
// descendant's DeclareParams. Until InitDataModule has run, params_ and localParams_ are null and
// the lookup methods must not be called. The session is kept as a plain pointer and is not deleted
// by the module.
TBase_ParamsDM::TBase_ParamsDM(db::Session* session, std::string schema)
    : session_(session), schema_(std::move(schema)) {}

TBase_ParamsDM::~TBase_ParamsDM() = default;

void TBase_ParamsDM::InitDataModule() {
    params_ = std::make_unique<core::TMyParams>();
    localParams_ = std::make_unique<core::TMyParams>();
    declares_.clear();
    DeclareParams();
    LoadAllGroups();
}

int TBase_ParamsDM::AddRef() {
    return ++refCount_;
}

// The count is copied to a local because the object may be gone by the time of the return.
int TBase_ParamsDM::Release() {
    int left = --refCount_;
    if (left == 0) delete this;
    return left;
}

// A match adds a reference that the caller must release; a null or different id returns null and
// leaves the count alone.
void* TBase_ParamsDM::queryInterface(const char* iid) {
    if (!iid || std::strcmp(iid, framework::IParamDM::IID) != 0) return nullptr;
    AddRef();
    return static_cast<framework::IParamDM*>(this);
}

core::TMyParam* TBase_ParamsDM::FindParam(std::string_view name) {
    return params_->FindParam(name);
}

core::TMyParam& TBase_ParamsDM::ParamByName(std::string_view name) {
    return params_->ParamByName(name);
}

core::Variant TBase_ParamsDM::SrvParamValues(std::string_view name) {
    core::TMyParam& param = params_->ParamByName(name);
    if (isObjectType(param.DataType()))
        throw core::InternalError("TBase_ParamsDM.SrvParamValues",
                                  "\"" + std::string(name) + "\" parameter is not as Variant");
    return param.GetValue();
}

// Local parameters live in a list of their own, created empty by InitDataModule and left untouched
// by Refresh.
core::TMyParam* TBase_ParamsDM::FindLocalParam(std::string_view name) {
    return localParams_->FindParam(name);
}

core::TMyParam& TBase_ParamsDM::LocalParamByName(std::string_view name) {
    return localParams_->ParamByName(name);
}

// Replaces the whole list, so every TMyParam pointer or reference obtained earlier becomes
// invalid. stored_ is keyed by those addresses and has to be emptied with it. The declarations are
// reused; DeclareParams is not called again.
void TBase_ParamsDM::Refresh() {
    params_ = std::make_unique<core::TMyParams>();
    stored_.clear();
    LoadAllGroups();
}

// Call this from DeclareParams only. Once parameters are loaded, their callbacks refer to elements
// of declares_, and growing the vector could move those elements.
void TBase_ParamsDM::AddParamsDeclares(std::uint8_t kind, TParamsArray table,
                                       std::function<void(TBase_ParamsDM&)> beforeLoad,
                                       RoutineStyle read, RoutineStyle save) {
    declares_.push_back({kind, std::move(table), std::move(beforeLoad), read, save});
}

// Groups declared with kinds 1, 0, 1 load as second, first, third. A group of any kind above 2 is
// not loaded. AfterLoadParams is reached only if no read has thrown.
void TBase_ParamsDM::LoadAllGroups() {
    for (std::uint8_t kind : {0, 1, 2})
        for (const TParamsDeclares& group : declares_)
            if (group.Kind == kind) ParamsIniOfArray(group);
    AfterLoadParams();
}

void TBase_ParamsDM::ParamsIniOfArray(const TParamsDeclares& group) {
    if (group.BeforeLoad) group.BeforeLoad(*this);
    for (const TParamDeclare& declare : group.Params) {
        core::TMyParam& param = params_->CreateParam(declare.DataType, declare.Name);
        // Checked outside the try block, so this error goes out without the "Error at reading"
        // wrapping.
        if (!declare.ExtractMethod)
            throw core::InternalError("TBase_ParamsDM.ParamsIniOfArray",
                                      declare.Name + " ExtractMethod = nil");
        core::Variant value;
        try {
            // An object type in a function-style group shows a message and leaves the value null,
            // and loading goes on with the next parameter.
            if (group.ReadValue == RoutineStyle::Function && isObjectType(declare.DataType)) {
                core::showMessage(
                    "TBase_ParamsDM.GetValueOfFunction: incorrect type of parameter (is not "
                    "realized)",
                    {}, core::MessageKind::Error);
            } else {
                declare.ExtractMethod(*this, declare.DataType, declare.Name, value);
                if (group.ReadValue == RoutineStyle::Function)
                    value = convertToDeclaredType(declare.DataType, value);
            }
        } catch (const std::exception& e) {
            throw core::Error(categoryOf(e),
                              "Error at reading \"" + declare.Name + "\" parameter\r\n" +
                                  core::trim(e.what()) +
                                  "\r\nError in source code (incorrect address of method or "
                                  "\"ExtractMethod\" method)",
                              detailOf(e));
        }
        // An object parameter without a value is left unset; for the other types a null is set
        // like any value.
        if (!value.isNull() || !isObjectType(declare.DataType)) param.SetValue(value);
        stored_[&param] = value;
        if (!declare.SaveMethod) {
            param.SetReadOnlyAlways();
            continue;
        }
        // The value was set before this point, and the callback is attached only below, so loading
        // does not trigger a save.
        param.SetReadOnly(true);
        param.OnAfterSetParam = [this, &group, &declare](core::TMyParam& p) {
            saveValue(group, declare, p);
        };
    }
}

// A save that fails puts the value the source still holds back into the parameter, so the
// module never shows a value that was not stored.
void TBase_ParamsDM::saveValue(const TParamsDeclares& group, const TParamDeclare& declare,
                               core::TMyParam& param) {
    try {
        core::Variant value = param.GetValue();
        if (group.SaveValue == RoutineStyle::Function) {
            if (isObjectType(declare.DataType)) {
                core::showMessage(
                    "TBase_ParamsDM.SaveValueOfProcedure: incorrect type of parameter (is not "
                    "realized)",
                    {}, core::MessageKind::Error);
                return;
            }
            // Only the local copy is converted, for the save routine; the parameter keeps the
            // value it was given.
            value = convertToDeclaredType(declare.DataType, value);
        }
        declare.SaveMethod(*this, param, value);
        // Updated only after the save routine has returned. If 5 is stored, 9 is set and the
        // routine throws, stored_ still holds 5, which goes back into the parameter before the
        // exception is passed on.
        stored_[&param] = param.GetValue();
    } catch (...) {
        param.SetValue(stored_[&param]);
        throw;
    }
}

void TBase_ParamsDM::ValueOfDBPackage(core::TMyParamType type, const std::string& name,
                                      core::Variant& value, db::Package& package) {
    try {
        value = core::VariableTo(type, package.packageName(), name, package.variable(name));
    } catch (const std::exception& e) {
        throw core::Error(categoryOf(e),
                          "TBase_ParamsDM.ValueOfDBPackage: Error at reading \"" + name +
                              "\" parameter:\r\n" + core::trim(e.what()),
                          detailOf(e));
    }
}

bool GetIntParamDM(const std::function<TBase_ParamsDM*()>& make, framework::IParamDM** intf) {
    if (!make) throw core::InternalError(kFactory, "ARefParamsDM = nil");
    if (!intf) throw core::InternalError(kFactory, "Intf = nil");
    *intf = nullptr;
    TBase_ParamsDM* dm = nullptr;
    try {
        dm = make();
        // The module starts with a count of 0, so this reference keeps it alive during loading. On
        // success the count goes 1, 2 in queryInterface, then 1 after Release, and that last
        // reference is the caller's. If loading throws, the Release in the handler deletes the
        // module.
        dm->AddRef();
        dm->InitDataModule();
        auto* found =
            static_cast<framework::IParamDM*>(dm->queryInterface(framework::IParamDM::IID));
        dm->Release();
        // Cleared so that the handler does not release a second time if the check below throws.
        dm = nullptr;
        if (!found) throw core::InternalError(kFactory, "\"IParamDM\" interface is not obtained");
        *intf = found;
        return true;
    } catch (const std::exception& e) {
        if (dm) dm->Release();
        core::showMessage(e.what(), std::string(kFactory) + ": ", core::MessageKind::Error);
        return false;
    }
}

}  // namespace pickerlib
