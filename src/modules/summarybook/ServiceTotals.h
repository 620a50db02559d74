#pragma once

// The report-wide turnover by service of the servicing reports: summed by service name over
// every client, ordered by the service's id as text, and folded to the first 14 services and
// one "others" row for the report's 15 breakdown lines.

#include <string>
#include <vector>

namespace summarybook {

struct ServiceTotal {
    std::string id;    // the service's id as text; "-999999999" for the others row
    std::string name;  // the key rows are summed by
    double amount = 0, beforeSum = 0, discount = 0, sum = 0;
};

class ServiceTotals {
public:
    static constexpr const char* kOthersId = "-999999999";
    static constexpr std::size_t kColumns = 15;

    void add(const ServiceTotal& row);
    // Services 15 and later (in id order) are summed into one row `othersName`; that row is
    // left out only when all four of its sums are 0 (a sold service with a quantity summing to
    // 0 keeps its money).
    void fold(const std::string& othersName);
    // In the order of the ids as text.
    const std::vector<ServiceTotal>& rows() const { return rows_; }

private:
    std::vector<ServiceTotal> rows_;
};

}  // namespace summarybook
