#pragma once

#include <array>
#include <string>

// The filter texts of the staff-to-client editor, in the grammar of the datasets' filters.
namespace grantsmgr {

// The client choice of the editor: every client, firms only, private persons only.
enum class ClientChoice { All = 0, Firms = 1, Persons = 2 };

// The firm types a person ticked, in the order client, consignee, buyer (CLTYPEFILTER 0, 1, 2).
using FirmTypes = std::array<bool, 3>;

// The filter on the firm type (CLTYPEFILTER) to append to a dataset's filter: the ticked types,
// and with every client also the private persons (3); none ticked matches no client (123).
// `datasetFilter` is the filter the text is appended to: when it is not blank the text begins
// with " AND ".
std::string BuildFirmTypeFilter(const FirmTypes& ticked, ClientChoice choice,
                                const std::string& datasetFilter);

// The filters of the client state and choice, before the firm type: the staff member's client
// links (CLIENTTYPE 2/3) and the clients (WHO 2/3), each with the state (IN_WORK) joined on.
// `state`: 0 in work, 1 not in work, 2 any.
struct ClientKindFilters {
    std::string links;
    std::string clients;
};
ClientKindFilters kindFilters(ClientChoice choice, int state);

// The staff state filter: 0 in work, 1 not in work, 2 none.
std::string staffStateFilter(int state);

// A dataset's filter with the firm-type text it carries (`firmType`, taken out) made anew for
// the ticked types and the choice: the new filter and the new firm-type text. With private
// persons chosen the filter gets no firm type.
struct FirmTypeFilter {
    std::string filter;
    std::string firmType;
};
FirmTypeFilter withFirmType(const std::string& filter, const std::string& firmType,
                            const FirmTypes& ticked, ClientChoice choice);

}  // namespace grantsmgr
