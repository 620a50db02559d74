#pragma once

// The figures of one sale line as the sale line dialog computes them, and the reading of the
// dialog's number fields.

#include <optional>
#include <string>

namespace core {
struct FormatSettings;
}

namespace prepaybill {

// Which figure the person gives; the others follow from it (CalcLine).
enum class SaleLineMode { Price = 0, Amount = 1, Discount = 2, AmountWithDiscount = 3 };

struct SaleLine {
    double quantity = 0, price = 0, amount = 0, discount = 0, amountWithDiscount = 0;
    bool operator==(const SaleLine&) const = default;
};

// The figures that follow from the given one, each rounded to kopecks: the amount from price and
// quantity (price and discount modes), the price from amount and quantity (amount mode, not
// without a quantity), the amount from the amount with discount (not at a discount of 100 %).
// A discount above 100 counts as 100.
SaleLine CalcLine(SaleLineMode mode, SaleLine line);

// A number field's text as a number: empty is 0. A text that is no number gives nothing, and the
// dialog names the field instead of showing a conversion error.
std::optional<double> fieldNumber(const std::string& text, const core::FormatSettings& fs);

}  // namespace prepaybill
