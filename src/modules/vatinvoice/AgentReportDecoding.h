#pragma once

// The decoding of the agent report of one invoice: every card transaction of the client in the
// invoice's period as BGLPACK.GET_DECODE_AGENT_REPORT lists it, laid out row by row, and the
// totals per service under it. The cursor is outside input: its numbers may come as texts, and
// a value that is no number or too large to total is refused with core::Error, never summed.

#include "data/MemTable.h"
#include "db/RowSet.h"

#include "core/Variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vatinvoice {

// The totals of one service, summed in ten-thousandths so that many rows add up exactly.
struct ServiceTotal {
    std::int64_t id = 0;
    std::string name;  // the service's name on its last row
    std::int64_t amount = 0, beforeSum = 0, discount = 0, afterSum = 0;  // × 10000
};

struct AgentReportDecoding {
    std::unique_ptr<data::MemTable> rows;  // "DS": one row per cursor row
    std::vector<ServiceTotal> services;  // by ascending id; no service 0, none whose quantity is 0
};

// The decoding of the cursor rows for the client (id and name); the card owner is shown only
// with `showHolder`. Service ids are kept whatever their value (not only 0 to 99). A TERMINAL
// that is no number is left empty.
AgentReportDecoding decodeAgentReport(const db::RowSet& cursor, const core::Variant& clientId,
                                      const std::string& clientName, bool showHolder);

// The range of the report's summary band for that many service rows: "A22:R34" for none or
// one, one row more for each further service.
std::string decodingSummaryBand(std::size_t services);

// A sum in ten-thousandths as a number.
double totalValue(std::int64_t tenThousandths);

}  // namespace vatinvoice
