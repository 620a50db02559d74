/*
 * Turns option lines into flags and the flags into a row filter.
 */
#include "ClientTotalsOptions.h"

#include "ReportOptions.h"

namespace summarybook {

std::string ClientTotalsOptions::filterText() const {
    std::string text;
    // Realization and InRemainder alone give "OBSL<>0 AND Saldo1<>0"; no flag gives an empty text.
    if (useIncomes) text = "INCOM <> 0";
    if (useRealization) text += text.empty() ? "OBSL<>0" : " AND Obsl<>0";
    if (useInRemainder) text += text.empty() ? "Saldo1<>0" : " AND Saldo1<>0";
    return text;
}

void ClientTotalsOptions::apply(const std::vector<std::string>& lines,
                                const std::string& reportTitle) {
    auto value = [&](const char* name) { return optionFlag(lines, name, reportTitle); };
    // A throw midway leaves the flags already read changed.
    onlyTotal = value("OnlyTotal");
    useIncomes = value("Incomes");
    useRealization = value("Realization");
    useInRemainder = value("InRemainder");
}

}  // namespace summarybook
