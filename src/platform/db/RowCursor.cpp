#include "db/RowCursor.h"

#include "db/DatabaseError.h"
#include "db/Driver.h"

namespace db {

RowCursor::RowCursor(std::unique_ptr<Statement> statement, std::string context)
    : statement_(std::move(statement)), context_(std::move(context)) {
    int n = statement_->columnCount();
    columns_.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) columns_.push_back(statement_->column(i));
}

RowCursor::RowCursor(RowCursor&&) noexcept = default;
RowCursor& RowCursor::operator=(RowCursor&&) noexcept = default;
RowCursor::~RowCursor() = default;

bool RowCursor::next() {
    try {
        return statement_->step();
    } catch (core::Error& e) {
        e.addContext(context_);
        throw;
    }
}

core::Variant RowCursor::value(int column) const {
    core::Variant v = statement_->value(column);
    if (columns_[std::size_t(column)].type == ColumnType::DateTime) {
        if (const std::string* text = v.get<std::string>()) {
            if (auto date = core::DateTime::fromIso(*text)) return core::Variant(*date);
        }
    }
    return v;
}

void RowCursor::readRow(Row& row) const {
    row.resize(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) row[i] = value(int(i));
}

RowSet RowCursor::fetchAll() {
    RowSet set(columns_);
    while (next()) {
        Row row(columns_.size());
        readRow(row);
        set.append(std::move(row));
    }
    set.inferUnknownTypes();
    return set;
}

}  // namespace db
