/*
 * Works out the figures of a sale line that follow from the given one and reads number fields;
 * neither function keeps state, so both can run again at every change of a field.
 */
#include "SaleLine.h"

#include "core/Format.h"
#include "core/Rounding.h"
#include "core/TextUtils.h"

#include <algorithm>

namespace prepaybill {

namespace {

double kopecks(double x) {
    return core::roundMoney(x);
}

}  // namespace

SaleLine CalcLine(SaleLineMode mode, SaleLine l) {
    l.discount = std::min(l.discount, 100.0);
    switch (mode) {
        case SaleLineMode::Price:
        case SaleLineMode::Discount:
            l.amount = kopecks(l.price * l.quantity);
            l.amountWithDiscount = kopecks(l.amount - l.discount * l.amount / 100);
            break;
        case SaleLineMode::Amount:
            if (l.quantity != 0) l.price = kopecks(l.amount / l.quantity);
            l.amountWithDiscount = kopecks(l.amount - l.discount * l.amount / 100);
            break;
        case SaleLineMode::AmountWithDiscount:
            // At a discount of 100 the divisor would be 0, so amount and price stay as passed in.
            // Otherwise 270 at a discount of 10 gives 270 / 0.9 = 300, and with quantity 3 a price
            // of 100.
            if (l.discount != 100) {
                l.amount = kopecks(l.amountWithDiscount / (1 - l.discount / 100));
                if (l.quantity != 0) l.price = kopecks(l.amount / l.quantity);
            }
            break;
    }
    return l;
}

std::optional<double> fieldNumber(const std::string& text, const core::FormatSettings& fs) {
    const std::string typed = core::trim(text);
    if (typed.empty()) return 0.0;
    return core::TryStrToFloat(typed, fs);
}

}  // namespace prepaybill
