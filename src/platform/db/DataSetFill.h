#pragma once

#include "db/db_export.h"
#include "db/RowSet.h"

#include <vector>

namespace data {
class MemTable;
struct FieldDef;
}  // namespace data

namespace db {

class RowCursor;

// Fills an in-memory dataset from a cursor: the dataset is closed, gets one field per column
// (declared text sizes kept, so texts are cut as the view declares them; a computed column
// takes the type of its first non-null value in the first row), is opened and loaded in bulk.
// The dataset is left on its first row.
//
//   db::Query q(&session);
//   q.setSql("SELECT * FROM &shema.V_ACCESS");
//   q.setSchema(session.schema());
//   data::MemTable access;
//   q.openInto(access);
DB_EXPORT void fillDataSet(RowCursor& cursor, data::MemTable& table);
DB_EXPORT void fillDataSet(const RowSet& rows, data::MemTable& table);

// The field definition for a column (text without a declared size: unlimited).
DB_EXPORT data::FieldDef fieldDefOf(const Column& column);

}  // namespace db
