#pragma once

#include "core/core_export.h"
#include "core/Error.h"
#include "core/Variant.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class TMyParamType {
    ptUnknown, ptString, ptInteger, ptBoolean, ptFloat, ptDate, ptTime, ptDateTime, ptVariant,
    ptPointer, ptPersistent,
};

// A refused parameter operation. Its message reads
// "uParams.TMyParam._ShowError (Error 2000) by operation "<name>" : parameter\r\n<detail>".
class CORE_EXPORT TMyParamError : public Error {
public:
    TMyParamError(int code, const std::string& message);
    int code() const noexcept { return code_; }  // 2000 write refused, 2001 no such name

private:
    int code_;
};

// A named value with a declared type. It can be made read-only, can tell its owner after each
// change (OnAfterSetParam) and ask its owner for a fresh value before each read
// (OnBeforeGetParam), so a parameter module can load lazily and save on change.
//
//   core::TMyParams params;
//   auto& p = params.CreateParam(core::TMyParamType::ptUnknown, "Emitent");
//   p.SetValue(5);                   // the type becomes ptInteger
//   params.ParamByName("EMITENT").GetAsInteger();   // 5
class CORE_EXPORT TMyParam {
public:
    using Event = std::function<void(TMyParam&)>;

    explicit TMyParam(std::string name = {}, TMyParamType type = TMyParamType::ptUnknown);

    const std::string& Name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    TMyParamType DataType() const { return type_; }
    void SetDataType(TMyParamType type);

    // Empty: null or never written. Pointer and object parameters carry no value here and
    // are always empty.
    bool IsEmpty() const;
    bool IsNull() const { return isNull_; }

    // Each fires OnBeforeGetParam first; an empty parameter gives false, 0 or "".
    bool GetAsBoolean();
    std::int64_t GetAsInteger();
    double GetAsFloat();
    DateTime GetAsDateTime();
    // A Boolean parameter gives "True" or "False".
    std::string GetAsString();
    Variant GetValue();

    // Throws TMyParamError 2000 while read-only (the parameter stays unchanged). A parameter
    // of unknown type takes its type from the value: integers ptInteger, floats ptFloat,
    // date-times ptDateTime, texts ptString, Booleans ptBoolean (money and others stay
    // unknown). Then fires OnAfterSetParam once: a write from inside the handler does not
    // fire it again.
    void SetValue(const Variant& value);

    bool ReadOnly() const { return readOnly_; }
    // Clearing is ignored after SetReadOnlyAlways.
    void SetReadOnly(bool readOnly);
    void SetReadOnlyAlways();

    Event OnAfterSetParam;
    Event OnBeforeGetParam;

private:
    friend class TMyParams;
    [[noreturn]] void showError(int code) const;
    void beforeGet();

    std::string name_;
    TMyParamType type_;
    Variant value_;
    bool isNull_ = true;
    bool readOnly_ = false;
    bool readOnlyAlways_ = false;
    bool notifying_ = false;
};

// A collection of parameters found by name ignoring case.
class CORE_EXPORT TMyParams {
public:
    TMyParam& CreateParam(TMyParamType type, std::string name);
    TMyParam* FindParam(std::string_view name) const;
    // Throws TMyParamError 2001 when no parameter has the name.
    TMyParam& ParamByName(std::string_view name) const;
    // Takes the parameter out of the collection and gives it to the caller; nullptr when it
    // is not in the collection.
    std::unique_ptr<TMyParam> RemoveParam(const TMyParam& param);
    std::size_t Count() const { return params_.size(); }
    TMyParam& operator[](std::size_t index) const { return *params_.at(index); }

    // The parameters named in a ";"-separated list (names trimmed), in that order.
    std::vector<TMyParam*> GetParamList(std::string_view names) const;
    // The values of the parameters named in a ";"-separated list, in that order; one element
    // for a single name.
    std::vector<Variant> GetParamValues(std::string_view names) const;

private:
    std::vector<std::unique_ptr<TMyParam>> params_;
};

// A package variable's value as a parameter of type `type`. The digit counts
// DIGITS_AFTER_POINT_CURRENCY, _COST and _AMOUNT read as integers and fall back to 2; a
// Boolean is held as a number (1 is true). Throws core::Error "uParams.VariableTo: Error at
// reading a variable of package "<package>.<name>"\r\n<reason>" when the value does not
// convert; pointer and object types are refused as not realised.
CORE_EXPORT Variant VariableTo(TMyParamType type, std::string_view packageName,
                               std::string_view variableName, const Variant& value);

}  // namespace core
