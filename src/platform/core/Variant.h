#pragma once

#include "core/core_export.h"
#include "core/Currency.h"
#include "core/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace core {

struct FormatSettings;

enum class VariantType { Null, Boolean, Integer, Float, Currency, Text, DateTime, Bytes };

using Bytes = std::vector<std::uint8_t>;

// A value of a field, parameter or cell: null or one typed value. Conversions follow the
// system's variants: null becomes "" as text and refuses to become a number; text becomes a
// number under a locale profile; numbers become text with FloatToStr's 15 digits.
//
//   core::Variant v("12,5");
//   v.toDouble(core::FormatSettings::ruRU());     // 12.5
//   core::Variant().toString();                   // ""
//   core::Variant().toDouble();                   // throws core::Error
class CORE_EXPORT Variant {
public:
    Variant() = default;
    Variant(bool v) : value_(v) {}
    Variant(int v) : value_(std::int64_t(v)) {}
    Variant(std::int64_t v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(Currency v) : value_(v) {}
    Variant(std::string v) : value_(std::move(v)) {}
    Variant(std::string_view v) : value_(std::string(v)) {}
    Variant(const char* v) : value_(std::string(v)) {}
    Variant(DateTime v) : value_(v) {}
    Variant(Bytes v) : value_(std::move(v)) {}

    VariantType type() const { return VariantType(value_.index()); }
    bool isNull() const { return value_.index() == 0; }
    bool isNumeric() const;  // Integer, Float or Currency
    static const char* typeName(VariantType type);

    // Conversions. The FormatSettings overloads read and write text under that profile; the
    // others use the invariant form ("." decimal separator, ISO dates). A value that cannot be
    // converted, and null for every target but text, throws core::Error (Input).
    bool toBool() const;
    std::int64_t toInt64(const FormatSettings& fs) const;
    std::int64_t toInt64() const;
    double toDouble(const FormatSettings& fs) const;
    double toDouble() const;
    Currency toCurrency(const FormatSettings& fs) const;
    Currency toCurrency() const;
    DateTime toDateTime(const FormatSettings& fs) const;
    DateTime toDateTime() const;
    std::string toString(const FormatSettings& fs) const;
    std::string toString() const;
    const Bytes& bytes() const;  // throws unless the type is Bytes

    // Typed access without conversion; nullptr when the type differs.
    template <typename T>
    const T* get() const { return std::get_if<T>(&value_); }

    // Same type and value; numbers of different types compare by value.
    bool operator==(const Variant& other) const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, Currency, std::string, DateTime, Bytes>
        value_;
    [[noreturn]] void failConversion(VariantType target) const;
};

}  // namespace core
