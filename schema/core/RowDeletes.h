#pragma once

// The deletes of the package routines. No login of a database server holds a table's DELETE
// (nor a table's UPDATE or TRUNCATE), which would let it lock the whole table in any mode and
// hold the other desks up: the server's DELETE_ROWS deletes the rows a login may delete (the
// rows of its session in a session list X$..., its own marks, the rows of a table that a
// service's right lets it delete from), given the columns and values that find them. The
// embedded server runs the statement itself.

#include "db/Session.h"
#include "schema/schema_export.h"

#include <string>
#include <vector>

namespace schema {

// Deletes the rows of `table` that `where` finds (empty: every row) and returns their number.
// `where` is "COLUMN = :BIND" or "COLUMN = 'text'" terms joined by AND.
SCHEMA_EXPORT std::int64_t deleteRows(db::Session& session, const std::string& table,
                                      const std::string& where = {}, const db::Binds& binds = {});
// Deletes the rows of `table` that any condition `where` (with `binds`) finds, told apart by the
// values of the columns `keys`, as deleteRows does; returns their number.
SCHEMA_EXPORT std::int64_t deleteWhere(db::Session& session, const std::string& table,
                                       const std::vector<std::string>& keys,
                                       const std::string& where, const db::Binds& binds = {});

}  // namespace schema
