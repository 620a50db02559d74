/*
 * Turns choices and names into strings, with no state and no access to windows or the database.
 * clientListFilter starts from the status and work conditions and lets buildFirmTypeFilter add the
 * type part, telling it whether anything stands before it so that the " AND " fits.
 */
#include "ServtariffRules.h"

#include "core/TextUtils.h"

#include <cmath>

namespace servtariff {

std::string buildFirmTypeFilter(const std::array<bool, 3>& ticked, bool statusAll,
                                bool filterEmpty) {
    std::string text = "(";
    bool any = false;
    auto term = [&](int type) {
        text += " OR  (CLIENTTYPE = " + std::to_string(type) + ")";
        any = true;
    };
    for (int type = 0; type < 3; ++type)
        if (ticked[std::size_t(type)]) term(type);
    if (statusAll) term(3);
    if (!any) return filterEmpty ? "(CLIENTTYPE = 123)" : " AND (CLIENTTYPE = 123)";
    // Types 0 and 2 give "( OR  (CLIENTTYPE = 0) OR  (CLIENTTYPE = 2)" here; cutting four
    // characters after the bracket leaves "( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 2)".
    text.erase(1, 4);  // the first " OR "
    return filterEmpty ? text + ")" : " AND " + text + ")";
}

std::string clientListFilter(int statusIndex, const std::string& inWork,
                             const std::array<bool, 3>& ticked) {
    std::string filter = statusIndex == 0   ? "client_status = 1"
                         : statusIndex == 1 ? "client_status = 0"
                                            : "";
    if (!inWork.empty()) filter = filter.empty() ? inWork : filter + " AND " + inWork;
    std::string part = buildFirmTypeFilter(ticked, statusIndex == 2, core::trim(filter).empty());
    if (core::trim(filter).empty()) {
        for (std::size_t at = part.find("AND"); at != std::string::npos; at = part.find("AND"))
            part.erase(at, 3);
    } else if (!core::trim(part).empty() && part.find("AND") == std::string::npos) {
        part = " AND " + part;
    }
    // Status 1 keeps its filter without a type part. Status 0 with "in_work = 1" and type 0 gives
    // "client_status = 1 AND in_work = 1 AND ( (CLIENTTYPE = 0))".
    if (statusIndex != 1) filter += part;
    return filter;
}

std::string invoiceNumberText(const std::string& prefix, const std::string& prefixDivider,
                              const std::string& number, const std::string& suffixDivider,
                              const std::string& suffix) {
    auto divider = [](const std::string& d) { return d == "\t" ? std::string() : d; };
    std::string text = prefix.empty() ? std::string() : prefix + divider(prefixDivider);
    text += number;
    if (!suffix.empty()) text += divider(suffixDivider) + suffix;
    return text;
}

std::string idCaption(double id, const std::string& name) {
    // Rounding to an integer first gives "[12]"; std::to_string of the double would give
    // "[12.000000]".
    return "[" + std::to_string(std::llround(id)) + "] " + name;
}

}  // namespace servtariff
