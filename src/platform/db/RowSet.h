#pragma once

#include "db/db_export.h"

#include "core/Variant.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// The kind of value a column holds, as far as the statement tells it. `Unknown` is a computed
// column whose kind only its values show.
enum class ColumnType { Unknown, Integer, Float, Text, DateTime, Blob };

struct Column {
    std::string name;
    ColumnType type = ColumnType::Unknown;
    int size = 0;   // declared length of a text column, 0 when not declared
    int scale = 0;  // declared decimals of a number column
};

// The column of that name ignoring case; -1 when there is none.
DB_EXPORT int columnIndexOf(const std::vector<Column>& columns, std::string_view name);

// Reads a declared column type ("VARCHAR(40)", "NUMERIC(18,2)", "TIMESTAMP" ...) into a
// column's type, size and scale.
DB_EXPORT void parseDeclaredType(std::string_view declared, Column& column);

using Row = std::vector<core::Variant>;

// A fetched cursor: its columns and all its rows. Package routines return cursors in this form;
// queries fetch into it before a dataset takes the rows.
class DB_EXPORT RowSet {
public:
    RowSet() = default;
    explicit RowSet(std::vector<Column> columns) : columns_(std::move(columns)) {}

    const std::vector<Column>& columns() const { return columns_; }
    std::vector<Column>& columns() { return columns_; }
    // Position of the column with that name, ignoring case; -1 when there is none.
    int columnIndex(std::string_view name) const;
    bool hasColumn(std::string_view name) const { return columnIndex(name) >= 0; }

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const Row& row(std::size_t i) const { return rows_.at(i); }
    Row& row(std::size_t i) { return rows_.at(i); }
    const std::vector<Row>& rows() const { return rows_; }
    std::vector<Row>& rows() { return rows_; }
    void append(Row row) { rows_.push_back(std::move(row)); }
    // The value of a named column; throws core::InternalError for an unknown name.
    const core::Variant& value(std::size_t row, std::string_view column) const;

    // Gives `Unknown` columns the type of their first non-null value.
    void inferUnknownTypes();

private:
    std::vector<Column> columns_;
    std::vector<Row> rows_;
};

}  // namespace db
