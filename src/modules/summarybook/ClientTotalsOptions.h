#pragma once

#include <string>
#include <vector>

namespace summarybook {

// The options both client-totals reports share.
struct ClientTotalsOptions {
    bool onlyTotal = false;
    bool useIncomes = false;
    bool useRealization = false;
    bool useInRemainder = false;
    bool splitByGroups = false;
    bool plusSelectRemainder = false;

    // The rows kept: joined by AND in this order, "INCOM <> 0", "Obsl<>0", "Saldo1<>0".
    std::string filterText() const;
    // Reads "OnlyTotal", "Incomes", "Realization" and "InRemainder" (name=value lines, each an
    // integer; OnlyTotal 1 asks for the totals only). A missing or empty one throws
    // core::Error naming the report and the option; one that is not an integer, the
    // conversion's error.
    void apply(const std::vector<std::string>& lines, const std::string& reportTitle);
};

}  // namespace summarybook
