#pragma once

// Rows inserted many at a time with the keys insertWithNextId (Routines.h) gives one at a time.

#include "db/Session.h"

#include <cstdint>
#include <string>

namespace schema {

// The rows of one SELECT inserted in one statement, each with the next free key as
// insertWithNextId gives it one row after another: `values` is the select list for `columns`,
// `from` its FROM and WHERE, and the keys rise in the order of `order`. Returns how many rows
// were inserted.
std::int64_t insertSelectWithNextIds(db::Session& session, const std::string& table,
                                     const std::string& idColumn, const std::string& columns,
                                     const std::string& values, const std::string& from,
                                     const std::string& order, const db::Binds& binds);

}  // namespace schema
