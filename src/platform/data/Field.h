#pragma once

#include "data/data_export.h"

#include "core/Variant.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace core {
struct FormatSettings;
}

namespace data {

class DataSet;

// The kinds of values a field holds. Each maps onto one core::Variant type: String -> Text,
// Integer and LargeInt -> Integer (Integer refuses values outside 32 bits), Float -> Float,
// Currency -> Currency, Boolean -> Boolean, DateTime -> DateTime, Bytes -> Bytes.
enum class FieldType { String, Integer, LargeInt, Float, Currency, Boolean, DateTime, Bytes };

// Data fields are stored with the rows; calculated fields are filled by the dataset's
// onCalcFields handler every time a row is read and never stored.
enum class FieldKind { Data, Calculated };

DATA_EXPORT const char* fieldTypeName(FieldType type);  // "String", "Integer" ...

// The definition of one field, made before the dataset opens.
//
//   data::FieldDef{"NAME", data::FieldType::String, 120}
//   data::FieldDef{"AMOUNT", data::FieldType::Float, 0, false, data::FieldKind::Data, "Amount",
//                  true, 0, "#,##0.00"}
struct FieldDef {
    std::string name;
    FieldType type = FieldType::String;
    int size = 0;  // String: the most characters (UTF-8 code points) kept, 0 unlimited
    bool required = false;
    FieldKind kind = FieldKind::Data;
    std::string displayLabel;   // empty: the name
    bool visible = true;
    int tag = 0;
    std::string displayFormat;  // FormatFloat / FormatDateTime pattern; Boolean: "Yes;No"
};

// A field's value at the current row read in place, without a Variant or a copy of a text.
struct FieldRead {
    core::VariantType type = core::VariantType::Null;  // Null: the value is null
    std::int64_t integer = 0;  // Integer; Currency in ten-thousandths (Currency::scaled)
    double real = 0;           // Float; DateTime as its day serial
    bool boolean = false;
    std::string_view text;  // Text, Bytes: valid until the dataset moves or changes
};

// One column of a dataset, seen at the dataset's current row. Owned by its DataSet; a Field
// pointer stays valid across close and reopen as long as the field keeps its name.
//
// Reading gives the value of the current row (the edit buffer while editing or inserting);
// writing needs the dataset in edit or insert state. Assigned values are converted to the
// field's type under the dataset's FormatSettings: a text longer than the size is cut to it,
// "" assigned to a number, date or Boolean field gives null.
//
//   ds.edit();
//   ds.fieldByName("NAME").setValue("Petrov");
//   ds.fieldByName("AMOUNT").setValue("");          // null
//   ds.post();
//   double a = ds.fieldByName("AMOUNT").asFloat();   // 0 for null, as the system expects
class DATA_EXPORT Field {
public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    DataSet& dataSet() const { return *dataSet_; }
    int index() const { return index_; }  // position among the dataset's fields
    const std::string& name() const { return def_.name; }
    FieldType type() const { return def_.type; }
    int size() const { return def_.size; }
    FieldKind kind() const { return def_.kind; }
    bool isCalculated() const { return def_.kind == FieldKind::Calculated; }
    bool isString() const { return def_.type == FieldType::String; }
    bool isNumeric() const;  // Integer, LargeInt, Float, Currency
    const FieldDef& def() const { return def_; }

    // Presentation. displayLabel() is the name when no label was given.
    const std::string& displayLabel() const;
    void setDisplayLabel(std::string label) { def_.displayLabel = std::move(label); }
    bool visible() const { return def_.visible; }
    void setVisible(bool visible) { def_.visible = visible; }
    int tag() const { return def_.tag; }
    void setTag(int tag) { def_.tag = tag; }
    const std::string& displayFormat() const { return def_.displayFormat; }
    void setDisplayFormat(std::string format) { def_.displayFormat = std::move(format); }
    bool required() const { return def_.required; }
    void setRequired(bool required) { def_.required = required; }

    // The value at the current row; null when the dataset is closed or empty.
    core::Variant value() const;
    bool isNull() const;
    // The value at the current row in place, for readers of many rows; false when it is not
    // stored at hand (a calculated field, the edit buffer, a closed dataset): read value().
    bool read(FieldRead& out) const;
    // Typed reads. Null gives "", 0, 0.0, false or serial 0 (as the original's AsString,
    // AsInteger ...); a value that cannot be converted throws core::Error (Input).
    std::string asString() const;
    std::int64_t asInteger() const;
    double asFloat() const;
    core::Currency asCurrency() const;
    core::DateTime asDateTime() const;
    bool asBoolean() const;
    // The text a grid shows: the display format applied, "" for null.
    std::string displayText() const;
    // The text this field shows for a value of its type ("" for null).
    std::string displayTextOf(const core::Variant& value) const;
    // The value the row had before the current edit (null while inserting).
    core::Variant oldValue() const;

    // Throws core::InternalError when the dataset is not in edit or insert state (calculated
    // fields: only inside onCalcFields), core::Error (Input) when the value does not convert.
    void setValue(const core::Variant& value);
    void clear() { setValue(core::Variant()); }

    // Called after the field's value was changed by setValue (not during onCalcFields). A
    // handler that replaces another keeps and calls the old one itself.
    using ChangeHandler = std::function<void(Field&)>;
    void setOnChange(ChangeHandler handler) { onChange_ = std::move(handler); }
    const ChangeHandler& onChange() const { return onChange_; }

private:
    friend class DataSet;
    Field(DataSet* dataSet, FieldDef def, int index)
        : dataSet_(dataSet), def_(std::move(def)), index_(index) {}

    DataSet* dataSet_;
    FieldDef def_;
    int index_;
    int column_ = -1;  // data column in the row store, or slot in the calculated buffer
    ChangeHandler onChange_;
};

}  // namespace data
