#pragma once

// The rules of the statistical reports that need no database: the totals per service and the
// texts the balance reports receive and write.

#include <cstdint>
#include <string>
#include <vector>

namespace metricsbook {

// The totals per service of a report (DS_2): balances, and for the account report the account
// amounts, in the order of the service identifiers.
class ServiceTotals {
public:
    struct Row {
        std::int64_t id;
        std::string name;
        double balance;
        double account;
    };
    static constexpr int kRows = 15;
    static constexpr std::int64_t kOthersId = 999999999;

    // Adds to the service found by its identifier (or, `byName`, by its name), else appends it.
    void add(std::int64_t id, const std::string& name, double balance, double account, bool byName);
    // Keeps the fourteen services of the smallest identifiers; the rest become one others row,
    // left out only when every one of its sums is 0.
    void reduce();
    const std::vector<Row>& rows() const { return rows_; }
    void clear() { rows_.clear(); }

private:
    std::vector<Row> rows_;
};

// A client group's totals per service in the debtors' second report: the group's first
// fourteen services own the columns 1 to 14 in the order met; every further service adds to
// column 15, the others, so no service's sum stands under another's name.
class GroupServiceColumns {
public:
    struct Column {
        std::int64_t id;
        std::string name;
        double balance;
    };
    void add(std::int64_t id, const std::string& name, double balance);
    std::vector<Column>& columns() { return columns_; }

private:
    std::vector<Column> columns_;
};

// "+1500" for a positive total, "-1500" for a negative one, as the totals block writes them.
std::string totalText(double value);

// The date and the amount of a "<date>_<amount × 10000>" text; the amount empty when the rest
// is "0".
struct DateAndAmount {
    std::string date;
    std::string amount;
};
DateAndAmount splitDateAndAmount(const std::string& text);

}  // namespace metricsbook
