#pragma once

// The service columns of a client in the servicing reports: its first 14 services by
// BALANCEPACK.GET_CLIENT_SERVICE's order, and a 15th, "others", for the rest. A client's
// breakdown by those columns is a row of its own (`ClientServices`), not fields carried by
// every transaction.

#include "core/DateTime.h"

#include "data/MemTable.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace core {
struct FormatSettings;
}
namespace db {
class StoredProc;
}

namespace summarybook {

// The dictionary prefixes of a service column's four figures (AMOUNT_<n> and so on).
inline constexpr const char* kColumnFigures[] = {"AMOUNT_", "BEFORE_SUMPRICE_", "DISCONT_",
                                                 "SUMPRICE_"};

struct ServiceColumn {
    std::string id = "-1";  // the service's id as text; "-1" for an unused column
    std::string name;
};

class ServiceColumns {
public:
    static constexpr std::size_t kCount = 15;

    // Runs `proc` (GET_CLIENT_SERVICE, its parameters set) and takes its rows; with a 15th
    // row the last column is (`othersId`, the "others" text).
    void load(db::StoredProc& proc, const std::string& othersId);
    // The same for one client (id, kind) over a period: GET_CLIENT_SERVICE's parameters set,
    // with its flags of the cards held now and of the goods transactions (1 or 0).
    void load(db::StoredProc& proc, double client, int who, core::DateTime from, core::DateTime to,
              std::int64_t currentCards, std::int64_t goods, const std::string& othersId);
    // The column (0 .. 14) of a service: one of the first 14, else the last.
    std::size_t columnOf(const std::string& serviceId) const;

private:
    std::array<ServiceColumn, kCount> columns_;
};

// A client's breakdown by its fifteen service columns as a dataset of one row per client of
// DS, registered as `ClientServices`: the caption of each column (SERVICE_<n>), then its four
// figures (AMOUNT_<n> ...), each the text the engine's footer total over the client's rows
// would have. The row follows the client of DS's current record as the report walks DS.
class ClientServices {
public:
    static constexpr std::size_t kCount = ServiceColumns::kCount;
    static constexpr std::size_t kFigures = std::size(kColumnFigures);
    struct Column {
        std::string caption;
        std::array<long double, kFigures> sums{};  // summed as the engine sums a footer's
    };
    using Columns = std::array<Column, kCount>;

    ClientServices();
    data::MemTable& table() { return table_; }

    // The rows are made in DS's order: begin(), a client's row with its first record number
    // in DS, end().
    void begin();
    void add(int firstRecNo, const Columns& columns, const core::FormatSettings& fs);
    void end();
    // Keeps the row on the client of DS's record `recNo` (DS's scroll event).
    void follow(int recNo);
    // DS moves on its own again.
    void release();

private:
    data::MemTable table_;
    std::vector<core::Variant> values_;
    std::vector<int> starts_;  // DS's record number of each client's first row
    std::vector<int> loading_;
    int begin_ = 0, end_ = 0;
};

}  // namespace summarybook
