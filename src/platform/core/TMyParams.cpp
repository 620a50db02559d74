/*
 * Named, typed parameters with hooks around access, a list that looks them up by name, and a
 * conversion for package variables. A typed read first runs OnBeforeGetParam, so the handler can
 * supply the value just in time; a write checks the read-only flags, may settle the type, stores
 * the value and then runs OnAfterSetParam. The list owns its parameters and hands out references
 * and pointers to them. Failed lookups by ParamByName and refused writes end in showError, which
 * throws.
 */
#include "core/TMyParams.h"

#include "core/MessageService.h"
#include "core/TextUtils.h"

namespace core {

TMyParamError::TMyParamError(int code, const std::string& message)
    : Error(ErrorCategory::Internal, message), code_(code) {}

TMyParam::TMyParam(std::string name, TMyParamType type) : name_(std::move(name)), type_(type) {}

void TMyParam::showError(int code) const {
    std::string detail = "???";
    // SetReadOnlyAlways sets both flags, so the permanent one is tested first; otherwise the
    // message would advise a call that has no effect.
    if (code == 0 && readOnlyAlways_)
        detail = "Parameter always is ReadOnly(FReadOnlyAlways=True).";
    else if (code == 0 && readOnly_)
        detail = "Parameter is ReadOnly (FReadOnly=True), for writing value execute "
                 "SetReadOnLy(False).";
    else if (code == 1)
        detail = "\"" + name_ + "\" parameter is not exists";
    throw TMyParamError(2000 + code, "uParams.TMyParam._ShowError (Error " +
                                         std::to_string(2000 + code) + ") by operation \"" +
                                         name_ + "\" : parameter\r\n" + detail);
}

void TMyParam::SetDataType(TMyParamType type) { type_ = type; }

bool TMyParam::IsEmpty() const {
    // These types count as empty whatever is stored, so the typed getters give their defaults and
    // only GetValue returns the content.
    if (type_ == TMyParamType::ptPointer || type_ == TMyParamType::ptPersistent) return true;
    return isNull_ || value_.isNull();
}

void TMyParam::beforeGet() {
    if (OnBeforeGetParam) OnBeforeGetParam(*this);
}

bool TMyParam::GetAsBoolean() {
    beforeGet();
    // Emptiness is tested after the handler has run, since it may have just set the value.
    return IsEmpty() ? false : value_.toBool();
}

std::int64_t TMyParam::GetAsInteger() {
    beforeGet();
    return IsEmpty() ? 0 : value_.toInt64();
}

double TMyParam::GetAsFloat() {
    beforeGet();
    return IsEmpty() ? 0.0 : value_.toDouble();
}

DateTime TMyParam::GetAsDateTime() {
    beforeGet();
    return IsEmpty() ? DateTime() : value_.toDateTime();
}

std::string TMyParam::GetAsString() {
    beforeGet();
    if (IsEmpty()) return {};
    if (type_ == TMyParamType::ptBoolean) return value_.toBool() ? "True" : "False";
    return value_.toString();
}

Variant TMyParam::GetValue() {
    if (type_ != TMyParamType::ptPointer && type_ != TMyParamType::ptPersistent) beforeGet();
    return value_;
}

void TMyParam::SetValue(const Variant& value) {
    if (readOnly_ || readOnlyAlways_) showError(0);
    isNull_ = value.isNull();
    // The first value of a listed type settles an unknown type; a null leaves it open. Later
    // values are stored as they come without changing it: after 5 the type stays ptInteger even if
    // a text follows.
    if (type_ == TMyParamType::ptUnknown) {
        switch (value.type()) {
            case VariantType::Integer: type_ = TMyParamType::ptInteger; break;
            case VariantType::Float: type_ = TMyParamType::ptFloat; break;
            case VariantType::DateTime: type_ = TMyParamType::ptDateTime; break;
            case VariantType::Text: type_ = TMyParamType::ptString; break;
            case VariantType::Boolean: type_ = TMyParamType::ptBoolean; break;
            default: break;
        }
    }
    value_ = value;
    if (type_ == TMyParamType::ptPointer || type_ == TMyParamType::ptPersistent) return;
    // notifying_ lets the handler call SetValue on the same parameter: the inner value is stored,
    // but the handler is not entered again.
    if (OnAfterSetParam && !notifying_) {
        notifying_ = true;
        try {
            OnAfterSetParam(*this);
        } catch (...) {
            // Without this reset, one throwing handler would silence later notifications; the new
            // value stays stored.
            notifying_ = false;
            throw;
        }
        notifying_ = false;
    }
}

void TMyParam::SetReadOnly(bool readOnly) {
    // After SetReadOnlyAlways a request to unlock is ignored without an error.
    if (!readOnly && readOnlyAlways_) return;
    readOnly_ = readOnly;
}

void TMyParam::SetReadOnlyAlways() {
    readOnly_ = true;
    readOnlyAlways_ = true;
}

TMyParam& TMyParams::CreateParam(TMyParamType type, std::string name) {
    // Each parameter has its own heap block, so the returned reference survives growth of the
    // vector. Names are not checked for duplicates; FindParam returns the earlier one.
    params_.push_back(std::make_unique<TMyParam>(std::move(name), type));
    return *params_.back();
}

TMyParam* TMyParams::FindParam(std::string_view name) const {
    for (const auto& p : params_)
        if (sameText(p->Name(), name)) return p.get();
    return nullptr;
}

TMyParam& TMyParams::ParamByName(std::string_view name) const {
    if (TMyParam* p = FindParam(name)) return *p;
    // A temporary parameter lends the missing name to showError, which throws error 2001.
    TMyParam(std::string(name)).showError(1);
}

std::unique_ptr<TMyParam> TMyParams::RemoveParam(const TMyParam& param) {
    for (auto it = params_.begin(); it != params_.end(); ++it) {
        if (it->get() == &param) {
            // Moved out before the erase, which would otherwise destroy the parameter; the caller
            // now owns it.
            std::unique_ptr<TMyParam> taken = std::move(*it);
            params_.erase(it);
            return taken;
        }
    }
    return nullptr;
}

std::vector<TMyParam*> TMyParams::GetParamList(std::string_view names) const {
    std::vector<TMyParam*> list;
    std::size_t start = 0;
    // For "A; B" `end` is 1, then 4, and `start` becomes 5, past the size of 4. After a trailing
    // ";" the last piece is empty and skipped.
    while (start <= names.size()) {
        const std::size_t end = std::min(names.find(';', start), names.size());
        const std::string name = trim(names.substr(start, end - start));
        if (!name.empty()) list.push_back(&ParamByName(name));
        start = end + 1;
    }
    return list;
}

std::vector<Variant> TMyParams::GetParamValues(std::string_view names) const {
    std::vector<Variant> values;
    // The list is complete before the first read, so an unknown name throws before a handler runs.
    for (TMyParam* p : GetParamList(names)) values.push_back(p->GetValue());
    return values;
}

Variant VariableTo(TMyParamType type, std::string_view packageName,
                   std::string_view variableName, const Variant& value) {
    // These three names become integers whatever type is asked for, and 2 when the value does not
    // convert.
    if (variableName == "DIGITS_AFTER_POINT_CURRENCY" || variableName == "DIGITS_AFTER_POINT_COST" ||
        variableName == "DIGITS_AFTER_POINT_AMOUNT") {
        try {
            return Variant(value.toInt64());
        } catch (const Error&) {
            return Variant(2);
        }
    }
    try {
        switch (type) {
            case TMyParamType::ptUnknown:
            case TMyParamType::ptString:
            case TMyParamType::ptVariant: return Variant(value.toString());
            case TMyParamType::ptInteger: return Variant(value.toInt64());
            case TMyParamType::ptBoolean:
                try {
                    // Only 1 is true: 0 and 2 both give false.
                    return Variant(value.toDouble() == 1.0);
                } catch (const Error& e) {
                    // Still inside the outer try, so this is caught below and rethrown as Internal
                    // with the variable's name in front.
                    throw Error(ErrorCategory::Input,
                                trim(e.what()) + "\r\n" +
                                    " BOOLEAN  variables from PACKAGE necessary representing as "
                                    "NUMBER");
                }
            case TMyParamType::ptFloat: return Variant(value.toDouble());
            case TMyParamType::ptDate:
            case TMyParamType::ptTime:
            case TMyParamType::ptDateTime: return Variant(value.toDateTime());
            case TMyParamType::ptPointer:
            case TMyParamType::ptPersistent:
                ShowMessageBox("uParams.VariableTo: incorrect type of parameter (is not realized)",
                               1);
                return Variant();
        }
    } catch (const Error& e) {
        throw Error(ErrorCategory::Internal,
                    "uParams.VariableTo: Error at reading a variable of package \"" +
                        std::string(packageName) + "." + std::string(variableName) + "\"\r\n" +
                        trim(e.what()));
    }
    return Variant();
}

}  // namespace core
