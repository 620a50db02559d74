#pragma once

#include "schema/schema_export.h"

#include "db/RowSet.h"

#include "core/DateTime.h"

namespace db {
class Session;
}

namespace schema::engine {

// Turnover of a closed period by client and service: quantities, sums before and after the
// discount, the discount and the number of transactions, from the transactions whose service
// date lies in [from, to]. Rows are ordered by WHO, ID_CLIENT, ID_SERVICE. Columns: ID_CLIENT,
// WHO, ID_SERVICE, AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE, TRN_COUNT. Aggregation runs
// in SQL over the covering date index (the sum before the discount is the sum after it plus
// the discount); money is rounded to kopecks here.
SCHEMA_EXPORT db::RowSet turnoverByClientService(db::Session& session, core::DateTime from,
                                                 core::DateTime to);

}  // namespace schema::engine
