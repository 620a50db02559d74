#pragma once

// The summary table of the transaction reports: totals per service in service order, written
// into the fifteen numbered slots of the template's variables (SERVICE_1 .. SERVICE_15 ...).

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace issuerbook {

class ServiceSummary {
public:
    static constexpr int kSlots = 15;
    static constexpr std::int64_t kOthersId = 999999999;

    // `fields`: the summed values' names, which are also the prefixes of their variables
    // ("AMOUNT" fills AMOUNT_1 ...).
    explicit ServiceSummary(std::vector<std::string> fields);

    struct Line {
        std::int64_t id = 0;
        std::string name;
        std::vector<std::optional<double>> values;  // unset: the field stays empty
    };

    // Adds a row's values to its service's line (a new line takes the row's name).
    void add(std::int64_t id, std::string_view name,
             std::initializer_list<std::optional<double>> values);
    void clear() { lines_.clear(); }
    const std::vector<Line>& lines() const { return lines_; }

    // Keeps the fourteen lowest service ids and sums the others into one line named `others`
    // (id 999999999). That line is left out only when every one of its sums is 0, so no money
    // of the services beyond the fourteenth is lost.
    void collapse(const std::string& others);

    // Sets each slot's variables through `set(name, value)`: SERVICE_i, ID_SERVICE_i and one per
    // field, a value greater than 0 with a "+" in front; slots without a service get empty texts.
    void fill(const std::function<void(const std::string&, const std::string&)>& set,
              const std::function<std::string(double)>& number) const;

private:
    std::vector<std::string> fields_;
    std::vector<Line> lines_;  // by service id
};

}  // namespace issuerbook
