#pragma once

#include "sheet/sheet_export.h"

#include <cstdint>
#include <string>
#include <variant>

namespace sheet {

// A cell keeps 15 significant digits of a number: a file holds no more, and a typed text with
// more would lose some.
inline constexpr int kKeptDigits = 15;

enum class CellType : std::uint8_t { Empty, Number, Text, Boolean, Error, Formula };

// An error value as a cell shows it: "#N/A", "#REF!", "#DIV/0!", "#VALUE!", "#NAME?", "#NUM!",
// "#NULL!".
struct SHEET_EXPORT ErrorValue {
    std::string code;
    bool operator==(const ErrorValue&) const = default;
};

// The value of one cell, or the cached result of a formula. A date is a Number (the serial of
// core::DateTime) in a cell whose number format is a date format.
class SHEET_EXPORT CellValue {
public:
    CellValue() = default;
    CellValue(double v) : value_(v) {}
    CellValue(int v) : value_(double(v)) {}
    CellValue(bool v) : value_(v) {}
    CellValue(std::string v) : value_(std::move(v)) {}
    CellValue(const char* v) : value_(std::string(v)) {}
    CellValue(ErrorValue v) : value_(std::move(v)) {}

    CellType type() const {
        static constexpr CellType types[] = {CellType::Empty, CellType::Number, CellType::Boolean,
                                             CellType::Text, CellType::Error};
        return types[value_.index()];
    }
    bool isEmpty() const { return value_.index() == 0; }
    double number() const { return std::get<double>(value_); }
    bool boolean() const { return std::get<bool>(value_); }
    const std::string& text() const { return std::get<std::string>(value_); }
    const std::string& errorCode() const { return std::get<ErrorValue>(value_).code; }
    bool operator==(const CellValue&) const = default;

private:
    std::variant<std::monostate, double, bool, std::string, ErrorValue> value_;
};

}  // namespace sheet
