#pragma once

// The module's pure rules: the local filters of the client lists and the captions they show.
#include <array>
#include <string>

namespace servtariff {

// The firm-type part of a client list's filter: the ticked types ("Клиент" 0, "Грузополучатель"
// 1, "Покупатель" 2) as " (CLIENTTYPE = n)" terms joined by " OR " in brackets, with type 3 (the
// private persons) when the status choice is "Все"; none at all gives type 123, which no client
// has. With a filter standing already, the part begins with " AND ".
std::string buildFirmTypeFilter(const std::array<bool, 3>& ticked, bool statusAll,
                                bool filterEmpty);

// The filter of a client list: `status` ("client_status = 1", "client_status = 0" or empty for
// "Все"), joined by " AND " to `inWork` when both are given, and then, for firms (status 0) and
// all (2), the firm-type part (every "AND" taken out of it when nothing stands before it).
std::string clientListFilter(int statusIndex, const std::string& inWork,
                             const std::array<bool, 3>& ticked);

// An invoice's number as shown: the prefix and its divider (only with a prefix), the number,
// the suffix's divider and the suffix (only with a suffix); a divider of one tab is none.
std::string invoiceNumberText(const std::string& prefix, const std::string& prefixDivider,
                              const std::string& number, const std::string& suffixDivider,
                              const std::string& suffix);

// "[id] name".
std::string idCaption(double id, const std::string& name);

}  // namespace servtariff
