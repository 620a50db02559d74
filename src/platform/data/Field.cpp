/*
 * Gives typed access to one field of a dataset's current record. A Field holds its definition and
 * position, while the values live in the dataset's implementation, so reads go through value() or
 * the lighter read() and are then converted with the dataset's format settings. Writes go through
 * setValue, which depends on the dataset's state: calculated fields accept a value only in
 * CalcFields, data fields only in Edit or Insert. A write to a data field also runs the change
 * handlers and notifies the dataset.
 */
#include "data/Field.h"

#include "data/DataSet.h"
#include "data/DataSetImpl.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"

#include <strings.h>

namespace data {
namespace {

// The text of a value under a display format: FormatFloat pictures for numbers, FormatDateTime
// pictures for dates, "Yes;No" for Booleans (the text before the semicolon for true).
std::string formatted(const core::Variant& value, FieldType type, std::string_view format,
                      const core::FormatSettings& fs) {
    // Callers pass no null and no empty format; displayTextOf deals with both first. With "Yes;No"
    // the semicolon is at 3, so true gives "Yes" and false the text from 4 on. A Boolean format
    // without a semicolon is shown whole for true and as nothing for false. Text and bytes ignore
    // the format.
    switch (type) {
        case FieldType::Boolean: {
            const auto semi = format.find(';');
            if (semi == std::string_view::npos) return value.toBool() ? std::string(format) : "";
            return std::string(value.toBool() ? format.substr(0, semi) : format.substr(semi + 1));
        }
        case FieldType::Currency: return core::FormatCurr(format, value.toCurrency(fs), fs);
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Float: return core::FormatFloat(format, value.toDouble(fs), fs);
        case FieldType::DateTime: return core::FormatDateTime(format, value.toDateTime(fs), fs);
        default: return value.toString(fs);
    }
}

}  // namespace

const char* fieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::String: return "String";
        case FieldType::Integer: return "Integer";
        case FieldType::LargeInt: return "LargeInt";
        case FieldType::Float: return "Float";
        case FieldType::Currency: return "Currency";
        case FieldType::Boolean: return "Boolean";
        case FieldType::DateTime: return "DateTime";
        case FieldType::Bytes: return "Bytes";
    }
    // Reached only by a value that is none of the enumerators. With no default in the switch, a
    // compiler can warn when a new type lacks a name.
    return "Unknown";
}

bool Field::isNumeric() const {
    const auto t = def_.type;
    return t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::Float ||
           t == FieldType::Currency;
}

const std::string& Field::displayLabel() const {
    return def_.displayLabel.empty() ? def_.name : def_.displayLabel;
}

core::Variant Field::value() const { return dataSet_->d_->fieldValue(*this); }
bool Field::isNull() const { return value().isNull(); }

bool Field::read(FieldRead& out) const {
    return dataSet_->d_->readField(*this, out);
}

// The type is tested before read() is called, so only String fields take the short way. If read()
// returns false, the Variant path below answers instead.
std::string Field::asString() const {
    // A stored text is its own string: no Variant on the way.
    if (FieldRead r; def_.type == FieldType::String && read(r))
        return r.type == core::VariantType::Text ? std::string(r.text) : std::string();
    return value().toString(dataSet_->formatSettings());
}

// Null becomes 0 here, as in the other typed getters with their own zero or false, so a caller
// that must tell the two apart has to ask isNull().
std::int64_t Field::asInteger() const {
    const auto v = value();
    return v.isNull() ? 0 : v.toInt64(dataSet_->formatSettings());
}

double Field::asFloat() const {
    // Handles null, Float and Integer without building a Variant. Other kinds, and a read() that
    // returns false, fall through to the general conversion.
    if (FieldRead r; read(r)) {
        switch (r.type) {
            case core::VariantType::Null:
                return 0.0;
            case core::VariantType::Float:
                return r.real;
            case core::VariantType::Integer:
                return double(r.integer);
            default:
                break;
        }
    }
    const auto v = value();
    return v.isNull() ? 0.0 : v.toDouble(dataSet_->formatSettings());
}

core::Currency Field::asCurrency() const {
    const auto v = value();
    return v.isNull() ? core::Currency() : v.toCurrency(dataSet_->formatSettings());
}

core::DateTime Field::asDateTime() const {
    const auto v = value();
    return v.isNull() ? core::DateTime() : v.toDateTime(dataSet_->formatSettings());
}

bool Field::asBoolean() const {
    const auto v = value();
    return v.isNull() ? false : v.toBool();
}

std::string Field::displayText() const { return displayTextOf(value()); }

std::string Field::displayTextOf(const core::Variant& v) const {
    if (v.isNull()) return {};
    if (def_.displayFormat.empty()) return v.toString(dataSet_->formatSettings());
    return formatted(v, def_.type, def_.displayFormat, dataSet_->formatSettings());
}

// In Edit this is the value kept in oldValues, in Insert there is none, and in other states it is
// the current value. A removed or calculated field gives an empty Variant, and is tested first
// because column_ is used as an index into the data values.
core::Variant Field::oldValue() const {
    const auto& d = *dataSet_->d_;
    if (index_ < 0 || isCalculated()) return {};
    if (d.state == DataSetState::Edit) return d.oldValues[column_];
    if (d.state == DataSetState::Insert) return {};
    return value();
}

// For a calculated field column_ indexes calcValues, for a data field the edit buffer, so the kind
// has to be settled before anything is stored. A calculated field returns early: it neither marks
// the record modified nor runs handlers.
void Field::setValue(const core::Variant& v) {
    auto& d = *dataSet_->d_;
    if (index_ < 0)
        throw core::InternalError("Field.setValue", "field '" + def_.name + "' no longer exists");
    if (isCalculated()) {
        if (d.state != DataSetState::CalcFields)
            throw core::InternalError("Field.setValue", "calculated field '" + def_.name +
                                                            "' can be set only in onCalcFields");
        d.calcValues[column_] = detail::normalize(v, def_, *d.fs);
        return;
    }
    if (d.state != DataSetState::Edit && d.state != DataSetState::Insert)
        throw core::InternalError("Field.setValue", (d.name.empty() ? std::string() : d.name + ": ") +
                                                        "Dataset not in edit or insert mode");
    // If normalize throws, the assignment does not happen, so the old buffer value and the
    // modified flag are untouched.
    d.buffer[column_] = detail::normalize(v, def_, *d.fs);
    d.modified = true;
    // The value is stored before the handlers run, so they read the new one. The field's own
    // handler comes before the dataset's.
    if (onChange_) onChange_(*this);
    if (d.events.onFieldChange) d.events.onFieldChange(*dataSet_, *this);
    // Comes after the handlers, so calculated values also take in what those handlers changed in
    // other fields, and before notify, so listeners are told once that is done.
    if (d.calcCount > 0) d.ensureCalc(UINT32_MAX, true);
    d.notify(DataEvent::RecordChanged);
}

}  // namespace data
