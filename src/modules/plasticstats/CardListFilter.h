#pragma once

// The filter texts of the card reports window's lists, composed from their parts on every
// change: the client type ("Тип клиента" with the firm types), the marks and the online card
// types. The texts are the lists' own filters (data::DataSet), where "X = NULL" holds for an
// empty X.

#include <array>
#include <string>

namespace plasticstats {

enum class ClientKind { Firms = 0, Persons = 1, All = 2 };

struct CardListFilterParts {
    ClientKind who = ClientKind::All;
    // Firm types by tag: client, consignee, buyer.
    std::array<bool, 3> firmTypes = {true, false, false};
    // Online card types A, B, C, D, F.
    std::array<bool, 5> onlineTypes = {};
};

// The client-type condition: firms of the ticked firm types (none ticked matches no firm type,
// "CLIENTTYPE = 123"), private persons, or all (then an empty or 3 client type passes too);
// rows without a client kind always pass.
std::string clientTypeFilter(const CardListFilterParts& parts);

// The online card types ticked as one condition ("(ONLINE_CARDTYPE_A = 1 OR ...)"); empty when
// none is ticked.
std::string onlineTypeFilter(const CardListFilterParts& parts);

// The non-empty parts joined by " AND ".
std::string joinFilters(std::initializer_list<std::string> parts);

}  // namespace plasticstats
