#pragma once

// The service columns of a client in the servicing reports: its first 14 services by
// BALANCEPACK.GET_CLIENT_SERVICE's order, and a 15th, "others", for the rest.

#include "core/DateTime.h"

#include <array>
#include <cstdint>
#include <string>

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

}  // namespace summarybook
