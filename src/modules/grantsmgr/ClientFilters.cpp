/*
 * Builds filter strings from the radio and check-box choices without touching a dataset.
 * withFirmType swaps the firm-type part that BuildFirmTypeFilter makes inside a larger filter,
 * which can start from kindFilters.
 */
#include "ClientFilters.h"

#include "core/TextUtils.h"

namespace grantsmgr {

namespace {

// Matches no client: the firm-type filter when no type is ticked.
constexpr int kNoFirmType = 123;
constexpr int kPrivatePerson = 3;

bool blank(const std::string& text) {
    return core::trim(text).empty();
}

std::string typeTerm(int type) {
    return " (CLTYPEFILTER = " + std::to_string(type) + ")";
}

}  // namespace

std::string BuildFirmTypeFilter(const FirmTypes& ticked, ClientChoice choice,
                                const std::string& datasetFilter) {
    const bool joined = !blank(datasetFilter);
    std::string t = "(";
    // Each term is added with a leading " OR " and the first one is cut off below: with types 0
    // and 2 ticked, "( OR  (..0) OR  (..2)" becomes "( (..0) OR  (..2))".
    for (int type = 0; type < 3; ++type)
        if (ticked[type]) t += " OR " + typeTerm(type);
    if (choice == ClientChoice::All) t += " OR " + typeTerm(kPrivatePerson);
    if (t.find(" OR ") == std::string::npos)
        return (joined ? " AND (CLTYPEFILTER = " : "(CLTYPEFILTER = ") +
               std::to_string(kNoFirmType) + ")";
    t.erase(1, 4);
    return (joined ? " AND " : "") + t + ")";
}

ClientKindFilters kindFilters(ClientChoice choice, int state) {
    const std::string s = state == 0 ? "IN_WORK = 1" : state == 1 ? "IN_WORK = 0" : "";
    ClientKindFilters f;
    if (choice == ClientChoice::Firms) f = {"CLIENTTYPE = 2", "WHO = 2"};
    if (choice == ClientChoice::Persons) f = {"CLIENTTYPE = 3", "WHO = 3"};
    // One joint serves both filters because they are filled or empty together: Firms with state 0
    // gives "CLIENTTYPE = 2 AND IN_WORK = 1".
    const std::string joint = !s.empty() && !f.links.empty() ? " AND " + s : s;
    f.links += joint;
    f.clients += joint;
    return f;
}

std::string staffStateFilter(int state) {
    return state == 0 ? "DATA_UVOLNENIYA = NULL" : state == 1 ? "DATA_UVOLNENIYA <> NULL" : "";
}

FirmTypeFilter withFirmType(const std::string& filter, const std::string& firmType,
                            const FirmTypes& ticked, ClientChoice choice) {
    FirmTypeFilter out{filter, {}};
    // The old text must match exactly, including its " AND "; when it is not found, nothing is
    // removed.
    if (!firmType.empty())
        if (auto at = out.filter.find(firmType); at != std::string::npos)
            out.filter.erase(at, firmType.size());
    out.firmType = BuildFirmTypeFilter(ticked, choice, out.filter);
    if (choice != ClientChoice::Persons) out.filter += out.firmType;
    return out;
}

}  // namespace grantsmgr
