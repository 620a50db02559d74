#pragma once

// The filter texts of the buyer lists, in the datasets' filter grammar: the in-work boxes and the
// firm-type boxes of the clients and issuers lists.

#include <array>
#include <string>
#include <vector>

namespace vatinvoice {

// Both boxes: no filter; only "in work": "IN_WORK=1"; only "not in work": "IN_WORK=0"; none:
// "IN_WORK=2", which no row passes.
std::string inWorkFilter(bool inWork, bool outOfWork);

// The firm types ticked (0 client, 1 consignee, 2 buyer): "( (CLIENTTYPE = 0) OR  (CLIENTTYPE =
// 2))"; none ticked: "(CLIENTTYPE = 123)", which no row passes.
std::string clientTypeClause(const std::array<bool, 3>& ticked);

// The whole filter: the in-work text and, for firms, the firm-type clause joined by " AND ".
std::string buyerFilter(const std::string& inWork, const std::string& clientType);

// The point-of-sale groups of the group list text ("1, 2,0"), in its order: whole numbers only,
// anything else left out, so that only ids ever reach the transaction routines.
std::vector<int> posGroupIds(const std::string& list);

}  // namespace vatinvoice
