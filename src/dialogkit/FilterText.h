#pragma once

#include <string>
#include <vector>

namespace data {
class Field;
}

namespace dialogkit {

// The operators a condition row offers, the empty one (no condition) first.
inline const char* const kFilterOperators[] = {"", "<", ">", "<>", "=", "<=", ">="};

// One operator box and its value box.
struct FilterRow {
    std::string op;
    std::string value;
};

// The condition of one offered field: a single row, or for a date field an upper and a lower
// row.
struct FilterFieldCondition {
    const data::Field* field = nullptr;
    FilterRow single, upper, lower;
};

// What the filter window's controls hold.
struct FilterModel {
    std::vector<FilterFieldCondition> fields;  // the offered fields, in dataset order
    bool orConnector = false;
    std::string manual;
    std::string rowLimit;  // the row-limit box's text
};

// Whether a field gets an upper and a lower row (dates and times).
bool isRangeField(const data::Field& field);

// How a condition names the field: its name, in parentheses when it holds a blank and "(".
std::string GetFieldExpression(const data::Field& field);

// The filter text of the model:
//   (<field conditions joined by " AND ">)aNd|oR(<manual condition>)[ aNd RowNum<= <limit>]
// with "(1=1)" for an empty part; the connector is forced to AND when either part is empty
// (the model says so afterwards), and the manual condition is trimmed. String values are
// quoted with their apostrophes doubled, other values written as typed, dates as TO_DATE of
// 'DD.MM.YY HH24.MI.SS'. The mixed case of "aNd" and "oR" and the case of a date's expression
// (upper row upper case, lower row lower case) mark the parts for ReadFilterText. `allText`
// is the row-limit box's "every row" text, which writes no limit.
std::string BuildFilterText(FilterModel& model, const std::string& allText);

// Fills the model from a dataset's filter text as BuildFilterText wrote it (inside one more
// pair of parentheses); conditions on fields the model does not offer, and parts that do not
// fit, are dropped. An empty text leaves the model as it is.
void ReadFilterText(const std::string& filterSql, FilterModel& model, const std::string& allText);

}  // namespace dialogkit
