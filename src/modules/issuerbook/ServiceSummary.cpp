/*
 * Builds the totals of a report in lines_, a vector kept sorted by service id with one line per
 * id. Rows go in through add, collapse then folds the tail so that the lines fit the template's
 * slots, and fill writes the slots out. Lines beyond the last slot are not written, so collapse
 * has to run before fill when there may be more than fifteen.
 */
#include "ServiceSummary.h"

#include <algorithm>
#include <cmath>

namespace issuerbook {

ServiceSummary::ServiceSummary(std::vector<std::string> fields) : fields_(std::move(fields)) {}

void ServiceSummary::add(std::int64_t id, std::string_view name,
                         std::initializer_list<std::optional<double>> values) {
    // The binary search gives the insertion point as well, which keeps lines_ sorted without a
    // separate sort.
    auto at = std::lower_bound(lines_.begin(), lines_.end(), id,
                               [](const Line& l, std::int64_t v) { return l.id < v; });
    if (at == lines_.end() || at->id != id)
        at = lines_.insert(
            at, Line{id, std::string(name), std::vector<std::optional<double>>(fields_.size())});
    // Values pair with fields_ by position: surplus ones are dropped, missing ones leave their
    // field as it was.
    std::size_t f = 0;
    for (const std::optional<double>& value : values) {
        if (f == fields_.size()) break;
        // An unset value changes nothing; the first real one turns unset into a sum, so unset then
        // 5 gives 5.
        if (value) at->values[f] = at->values[f].value_or(0) + *value;
        ++f;
    }
}

void ServiceSummary::collapse(const std::string& others) {
    constexpr std::size_t kKept = kSlots - 1;
    if (lines_.size() <= kKept) return;
    // The sums start at 0.0 rather than unset because they are dereferenced below.
    Line rest{kOthersId, others, std::vector<std::optional<double>>(fields_.size(), 0.0)};
    for (std::size_t l = kKept; l < lines_.size(); ++l)
        for (std::size_t f = 0; f < fields_.size(); ++f)
            *rest.values[f] += lines_[l].values[f].value_or(0);
    // Sums of kopecks that cancel out leave a rounding residue far below half a thousandth.
    const bool any =
        std::any_of(rest.values.begin(), rest.values.end(),
                    [](const std::optional<double>& v) { return std::abs(*v) >= 0.0005; });
    lines_.resize(kKept);
    if (any) lines_.push_back(std::move(rest));
}

void ServiceSummary::fill(const std::function<void(const std::string&, const std::string&)>& set,
                          const std::function<std::string(double)>& number) const {
    for (int slot = 1; slot <= kSlots; ++slot) {
        const std::string n = std::to_string(slot);
        const Line* line =
            std::size_t(slot) <= lines_.size() ? &lines_[std::size_t(slot - 1)] : nullptr;
        set("SERVICE_" + n, line ? line->name : std::string());
        set("ID_SERVICE_" + n, line ? std::to_string(line->id) : std::string());
        for (std::size_t f = 0; f < fields_.size(); ++f) {
            std::string text;
            if (line && line->values[f]) {
                const double v = *line->values[f];
                // Only the plus is added here; a minus is left to number.
                text = (v > 0 ? "+" : "") + number(v);
            }
            set(fields_[f] + "_" + n, text);
        }
    }
}

}  // namespace issuerbook
