#pragma once

#include "db/db_export.h"
#include "db/RowSet.h"

#include <functional>
#include <vector>

namespace data {
class DataSet;
class MemTable;
struct FieldDef;
}  // namespace data

namespace db {

class RowCursor;

// The one path from a statement's rows into a dataset: `define` is given one field per column
// (declared text sizes kept, so texts are cut as the view declares them; a computed column
// takes the type of its first value that is not null, text when none is, and widens from
// integer to real to text when a later row needs it), then the rows are loaded into `target`
// in bulk. The server dataset of the windows (framework::QueryDataSet)
// defines its fields from its doOpen(); an in-memory table is redefined by fillDataSet.
DB_EXPORT void loadRows(RowCursor& cursor, data::DataSet& target,
                        const std::function<void(std::vector<data::FieldDef>)>& define);

// Fills an in-memory table from a cursor: closed, redefined by the columns, opened and loaded
// in bulk; left on its first row.
//
//   db::Query q(&session);
//   q.setSql("SELECT * FROM &shema.V_ACCESS");
//   q.setSchema(session.schema());
//   data::MemTable access;
//   q.openInto(access);
DB_EXPORT void fillDataSet(RowCursor& cursor, data::MemTable& table);

// The same from a routine's fetched cursor: the table takes the cursor's columns (a column of
// unknown type the type that holds all its values, text when all are null) and its rows.
DB_EXPORT void fillDataSet(const RowSet& rows, data::MemTable& table);

// The field definition for a column (text without a declared size: unlimited).
DB_EXPORT data::FieldDef fieldDefOf(const Column& column);

}  // namespace db
