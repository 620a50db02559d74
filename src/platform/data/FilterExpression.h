#pragma once

#include "data/data_export.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace data {

class DataSet;
struct FilterOptions;

namespace filter {
struct Node;
}

// A parsed filter expression, the grammar the system writes in its filter texts:
//
//   expression := term { OR term }
//   term       := factor { AND factor }
//   factor     := NOT factor | '(' expression ')' | comparison
//   comparison := operand ( '=' | '<>' | '<' | '>' | '<=' | '>=' ) operand
//   operand    := field | [field name] | 'text' | number | NULL | TRUE | FALSE
//
// Keywords and field names are compared without regard to case; in 'text' an apostrophe is
// written twice. A text compared with a date field is read as a date (ISO "2024-01-31" or the
// dataset's short date form "31.01.2024"), with a number field as a number. "X = NULL" holds for
// a null X and "X <> NULL" for any other; every other comparison with a null is false.
//
// Parsing happens once; DataSet::setFilter binds the names to fields and evaluates rows from
// storage without building Variants. Malformed text throws core::Error (Input) whose message
// names the 1-based character position:
//   "Malformed filter expression at position 7: ')' expected"
//
//   auto f = data::FilterExpression::parse("(WHO=1) AND (NAME = 'O''Brien')");
//   f.fieldNames();   // {"WHO", "NAME"}
class DATA_EXPORT FilterExpression {
public:
    FilterExpression();
    ~FilterExpression();
    FilterExpression(const FilterExpression&);
    FilterExpression& operator=(const FilterExpression&);

    // Blank text gives an empty expression, which accepts every row.
    static FilterExpression parse(std::string_view text);

    const std::string& text() const { return text_; }
    bool empty() const { return root_ == nullptr; }
    // The field names as written, in order of first appearance, each once.
    std::vector<std::string> fieldNames() const;
    // The expression written back in a canonical form (for diagnostics and tests):
    // "((WHO = 1) AND (NAME = 'O''Brien'))".
    std::string toString() const;

    // Whether the dataset's current row satisfies the expression. Resolves fields by name on
    // each call: for occasional tests; filtering a dataset uses its own compiled form.
    bool matches(const DataSet& dataSet, const FilterOptions& options) const;

    const filter::Node* root() const { return root_.get(); }

private:
    std::string text_;
    std::shared_ptr<const filter::Node> root_;
};

}  // namespace data
