#pragma once

// The report-wide turnover by service of the servicing reports: summed over every client by the
// service's name or id, ordered by the service's id as text or as a number, and folded to the first
// 14 services and one "others" row for the report's 15 breakdown lines.

#include <string>
#include <vector>

namespace summarybook {

struct ServiceTotal {
    std::string id;  // the service's id as text
    std::string name;
    std::vector<double> sums;  // the report's figures, the quantity first
};

class ServiceTotals {
public:
    enum class Key { Name, Id };
    enum class Order { Text, Number };
    static constexpr std::size_t kColumns = 15;

    explicit ServiceTotals(Key key = Key::Name, Order order = Order::Text)
        : key_(key), order_(order) {}
    void add(const ServiceTotal& row);
    // Services 15 and later (in id order) are summed into one row (`othersId`, `othersName`);
    // that row is left out only when all of its sums are 0 (a sold service whose quantities
    // sum to 0 keeps its money).
    void fold(const std::string& othersId, const std::string& othersName);
    // In the order of the ids (as text or as numbers).
    const std::vector<ServiceTotal>& rows() const { return rows_; }

private:
    Key key_;
    Order order_;
    std::vector<ServiceTotal> rows_;
};

}  // namespace summarybook
