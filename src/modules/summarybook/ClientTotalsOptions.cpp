#include "ClientTotalsOptions.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <charconv>

namespace summarybook {

std::string ClientTotalsOptions::filterText() const {
    std::string text;
    if (useIncomes) text = "INCOM <> 0";
    if (useRealization) text += text.empty() ? "OBSL<>0" : " AND Obsl<>0";
    if (useInRemainder) text += text.empty() ? "Saldo1<>0" : " AND Saldo1<>0";
    return text;
}

void ClientTotalsOptions::apply(const std::vector<std::string>& lines,
                                const std::string& reportTitle) {
    auto value = [&](const char* name) {
        std::string found;
        for (const std::string& line : lines) {
            const auto eq = line.find('=');
            if (eq != std::string::npos && core::sameText(core::trim(line.substr(0, eq)), name))
                found = core::trim(line.substr(eq + 1));
        }
        if (found.empty())
            throw core::Error(core::ErrorCategory::Input,
                              reportTitle + ": parameter \"" + std::string(name) + "\" not found");
        long long v = 0;
        const auto [end, error] = std::from_chars(found.data(), found.data() + found.size(), v);
        if (error != std::errc() || end != found.data() + found.size())
            throw core::Error(core::ErrorCategory::Format,
                              "\"" + found + "\" is not a valid integer value");
        return v != 0;
    };
    onlyTotal = value("OnlyTotal");
    useIncomes = value("Incomes");
    useRealization = value("Realization");
    useInRemainder = value("InRemainder");
}

}  // namespace summarybook
