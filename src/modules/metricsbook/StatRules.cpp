/*
 * Groups service balances into a fixed number of rows or columns and converts the texts of the
 * balance reports, without touching a database. ServiceTotals collects every service first and
 * folds the surplus in reduce(), so call that after the last add(). GroupServiceColumns folds as
 * it goes, in the order services arrive.
 */
#include "StatRules.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <cmath>

namespace metricsbook {

// When matching by name, the row keeps the identifier it was first added with.
void ServiceTotals::add(std::int64_t id, const std::string& name, double balance, double account,
                        bool byName) {
    for (Row& row : rows_)
        if (byName ? row.name == name : row.id == id) {
            row.balance += balance;
            row.account += account;
            return;
        }
    rows_.push_back({id, name, balance, account});
}

void ServiceTotals::reduce() {
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const Row& a, const Row& b) { return a.id < b.id; });
    // Fewer than 15 rows are only sorted. With 17, the first 14 stay and the last 3 are summed
    // into the others row.
    if (int(rows_.size()) < kRows) return;
    double balance = 0, account = 0;
    for (std::size_t i = kRows - 1; i < rows_.size(); ++i) {
        balance += rows_[i].balance;
        account += rows_[i].account;
    }
    rows_.resize(kRows - 1);
    // Sums kept to the kopeck: a rest of float noise is no others row.
    if (std::round(balance * 10000) != 0 || std::round(account * 10000) != 0)
        rows_.push_back({kOthersId, textbank::text(textbank::rrstrOthers), balance, account});
}

void GroupServiceColumns::add(std::int64_t id, const std::string& name, double balance) {
    for (Column& column : columns_)
        if (column.id == id) {
            column.balance += balance;
            return;
        }
    if (int(columns_.size()) < ServiceTotals::kRows - 1) {
        columns_.push_back({id, name, balance});
        return;
    }
    // The fifteenth distinct service opens the others column; from the sixteenth on, amounts go to
    // back(), which is that column.
    if (int(columns_.size()) < ServiceTotals::kRows)
        columns_.push_back(
            {ServiceTotals::kOthersId, textbank::text(textbank::rrstrOthers), balance});
    else
        columns_.back().balance += balance;
}

std::string totalText(double value) {
    const std::string text = core::FloatToStr(value, core::FormatSettings::ruRU());
    // A negative number brings its own minus, and zero gets no sign.
    return value > 0 ? "+" + text : text;
}

DateAndAmount splitDateAndAmount(const std::string& text) {
    const std::size_t bar = text.find('_');
    if (bar == std::string::npos) return {text, {}};
    const std::string rest = core::trim(text.substr(bar + 1));
    DateAndAmount out{text.substr(0, bar), {}};
    if (rest.empty() || rest == "0") return out;
    // The amount arrives multiplied by 10000, so a rest of "15000" becomes 1.5. The rest must
    // begin with a number, or std::stod throws.
    out.amount = core::FloatToStr(std::stod(rest) / 10000.0, core::FormatSettings::ruRU());
    return out;
}

}  // namespace metricsbook
