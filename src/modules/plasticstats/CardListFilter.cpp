/*
 * Builds filter strings from ticked options: two functions each turn flags into a bracketed OR
 * condition, and joinFilters links such pieces with AND, skipping empty ones so that no stray
 * operator is left.
 */
#include "CardListFilter.h"

namespace plasticstats {

std::string clientTypeFilter(const CardListFilterParts& parts) {
    std::string types;
    for (std::size_t tag = 0; tag < parts.firmTypes.size(); ++tag)
        if (parts.firmTypes[tag]) types += " OR (CLIENTTYPE = " + std::to_string(tag) + ")";
    if (parts.who == ClientKind::All) types += " OR (CLIENTTYPE = NULL) OR (CLIENTTYPE = 3)";
    // Each piece starts with the four characters " OR ", so substr(4) drops the first one: with
    // Firms chosen and only tag 0 ticked this gives "((CLIENTTYPE = 0))".
    const std::string firmPart = types.empty() ? "(CLIENTTYPE = 123)" : "(" + types.substr(4) + ")";
    switch (parts.who) {
        case ClientKind::Firms:
            return "(((WHO = 1) AND " + firmPart + ") OR (WHO = NULL))";
        case ClientKind::Persons:
            return "(((WHO = 0) OR (WHO = NULL)))";
        case ClientKind::All:
            break;
    }
    return "(((" + firmPart + ") OR (WHO = NULL)))";
}

std::string onlineTypeFilter(const CardListFilterParts& parts) {
    static const char* const kColumns[] = {"ONLINE_CARDTYPE_A", "ONLINE_CARDTYPE_B",
                                           "ONLINE_CARDTYPE_C", "ONLINE_CARDTYPE_D",
                                           "ONLINE_CARDTYPE_F"};
    std::string part;
    // The flag's position picks its column, so kColumns must keep the order and length of
    // onlineTypes.
    for (std::size_t i = 0; i < parts.onlineTypes.size(); ++i)
        if (parts.onlineTypes[i])
            part += std::string(part.empty() ? "" : " OR ") + kColumns[i] + " = 1";
    return part.empty() ? std::string() : "(" + part + ")";
}

std::string joinFilters(std::initializer_list<std::string> parts) {
    std::string filter;
    for (const std::string& part : parts)
        if (!part.empty()) filter += (filter.empty() ? "" : " AND ") + part;
    return filter;
}

}  // namespace plasticstats
