#pragma once

// Internal: the parsed form of a filter expression (see FilterExpression.h for the grammar).

#include <cstdint>
#include <memory>
#include <string>

namespace data::filter {

enum class Op { And, Or, Not, Eq, Ne, Lt, Gt, Le, Ge };

struct Operand {
    enum Kind { Field, Text, Number, Null, Bool };
    Kind kind = Null;
    std::string text;     // field name or text constant
    double number = 0;
    bool isInteger = false;
    std::int64_t integer = 0;
    bool boolean = false;
    int position = 0;  // 1-based character position in the expression
};

struct Node {
    Op op = Op::And;
    std::shared_ptr<const Node> left, right;  // And, Or: both; Not: left
    Operand a, b;                             // comparisons
    int position = 0;
};

inline bool isComparison(Op op) { return op != Op::And && op != Op::Or && op != Op::Not; }

}  // namespace data::filter
