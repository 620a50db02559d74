#pragma once

// The base of the parameter data modules: a descendant declares its parameters in groups; the
// base reads every declared parameter when the module is made (and again on Refresh), keeps it
// in one list and writes a changed value back through the routine declared for it.
//
//   class MyParams : public pickerlib::TBase_ParamsDM {
//       void DeclareParams() override {
//           AddParamsDeclares(0, {{"MARK", ptInteger, readMark, saveMark}}, {},
//                             RoutineStyle::Method, RoutineStyle::Method);
//       }
//   };
//   framework::IParamDM* intf = nullptr;
//   pickerlib::GetIntParamDM([&] { return new MyParams(&session, "TESSARON5"); }, &intf);

#include "framework/IParamDM.h"

#include "core/TMyParams.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace db {
class Package;
}

namespace pickerlib {

class TBase_ParamsDM;

// Reads one parameter: fills `value` for the name of the given type.
using ExtractRoutine = std::function<void(TBase_ParamsDM& dm, core::TMyParamType type,
                                          const std::string& name, core::Variant& value)>;
// Stores one parameter: `value` is the parameter's new value as its group hands it over.
using SaveRoutine = std::function<void(TBase_ParamsDM& dm, const core::TMyParam& param,
                                       const core::Variant& value)>;

// One declared parameter. No save routine: the parameter is read-only for good.
struct TParamDeclare {
    std::string Name;
    core::TMyParamType DataType = core::TMyParamType::ptUnknown;
    ExtractRoutine ExtractMethod;
    SaveRoutine SaveMethod;
};
using TParamsArray = std::vector<TParamDeclare>;

// How a group calls its routines. Method: the read routine fills the value itself and the save
// routine gets the parameter's value as it is. Function: the value a read routine gives is
// converted to the declared type (dates and times become floating-point day numbers), and the
// save routine gets the value converted to the declared type.
enum class RoutineStyle { Method, Function };

// One declaration group. Groups load by kind (0, then 1, then 2), in declaration order.
struct TParamsDeclares {
    std::uint8_t Kind = 0;
    TParamsArray Params;
    std::function<void(TBase_ParamsDM&)> BeforeLoad;  // called once before the group is read
    RoutineStyle ReadValue = RoutineStyle::Method;
    RoutineStyle SaveValue = RoutineStyle::Method;
};
using TArrParamsDeclares = std::vector<TParamsDeclares>;

class TBase_ParamsDM : public framework::IParamDM, public framework::ParamsModule {
public:
    TBase_ParamsDM(db::Session* session, std::string schema);
    virtual ~TBase_ParamsDM();
    TBase_ParamsDM(const TBase_ParamsDM&) = delete;
    TBase_ParamsDM& operator=(const TBase_ParamsDM&) = delete;

    // Declares the groups and loads every parameter; throws the first read error.
    void InitDataModule();

    int AddRef() override;
    int Release() override;
    void* queryInterface(const char* iid) override;

    db::Session* GetSession() override { return session_; }
    std::string GetShema() override { return schema_; }
    framework::ParamsModule& GetParamsDM() override { return *this; }
    // The base declares no numbered group.
    bool HasParamGroup(int) const override { return false; }
    core::TMyParam* FindParam(std::string_view name) override;
    core::TMyParam& ParamByName(std::string_view name) override;
    core::TMyParams& GetParams() override { return *params_; }
    core::Variant SrvParamValues(std::string_view name) override;
    core::TMyParam* FindLocalParam(std::string_view name) override;
    core::TMyParam& LocalParamByName(std::string_view name) override;
    void Refresh() override;

    const TArrParamsDeclares& Declares() const { return declares_; }

    // The package variable `name` of `package`, converted to `type`. Throws core::Error
    // naming the parameter when the variable cannot be read.
    static void ValueOfDBPackage(core::TMyParamType type, const std::string& name,
                                 core::Variant& value, db::Package& package);

protected:
    virtual void DeclareParams() = 0;
    // Runs after every load (making and Refresh).
    virtual void AfterLoadParams() {}

    // Appends one group with its own copy of the table.
    void AddParamsDeclares(std::uint8_t kind, TParamsArray table,
                           std::function<void(TBase_ParamsDM&)> beforeLoad, RoutineStyle read,
                           RoutineStyle save);

private:
    void LoadAllGroups();
    void ParamsIniOfArray(const TParamsDeclares& group);
    void saveValue(const TParamsDeclares& group, const TParamDeclare& declare,
                   core::TMyParam& param);

    db::Session* session_;
    std::string schema_;
    std::unique_ptr<core::TMyParams> params_;
    std::unique_ptr<core::TMyParams> localParams_;
    TArrParamsDeclares declares_;
    // The value each parameter holds in its source, put back when a save fails.
    std::unordered_map<const core::TMyParam*, core::Variant> stored_;
    std::atomic<int> refCount_{0};
};

// `value` converted to `type` as a function-style group stores it. Throws core::Error for a
// pointer or object type.
core::Variant convertToDeclaredType(core::TMyParamType type, const core::Variant& value);

// Makes a module with `make`, loads it and hands a new reference to *intf. Any failure while
// making or loading is shown in an error box; the result is then false with *intf null.
// Throws core::InternalError when `make` is empty or `intf` null.
bool GetIntParamDM(const std::function<TBase_ParamsDM*()>& make, framework::IParamDM** intf);

}  // namespace pickerlib
