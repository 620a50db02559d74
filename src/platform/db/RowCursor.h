#pragma once

#include "db/db_export.h"
#include "db/RowSet.h"

#include <memory>

namespace db {

class Statement;

// A forward-only cursor over the rows of an open statement. Values come as core::Variant;
// columns declared as dates are read into DateTime, NULL is a null Variant. The session that
// opened it must outlive it.
//
//   auto cursor = session.cursor("SELECT ID, NAME FROM &shema.V_ACCESS");
//   while (cursor.next()) use(cursor.value(0).toInt64(), cursor.value(1).toString());
class DB_EXPORT RowCursor {
public:
    RowCursor(std::unique_ptr<Statement> statement, std::string context);
    RowCursor(RowCursor&&) noexcept;
    RowCursor& operator=(RowCursor&&) noexcept;
    ~RowCursor();

    const std::vector<Column>& columns() const { return columns_; }
    // The column of that name ignoring case; -1 when there is none.
    int columnIndex(std::string_view name) const;
    bool next();
    core::Variant value(int column) const;
    void readRow(Row& row) const;
    // Fetches the remaining rows; unknown column types are taken from the values.
    RowSet fetchAll();

private:
    std::unique_ptr<Statement> statement_;
    std::vector<Column> columns_;
    std::string context_;
};

}  // namespace db
