/*
 * Steps through the rows of a prepared statement and turns their column values into variants. The
 * constructor copies the column list once; next() moves the statement, and value() and readRow()
 * read the row it stands on, so a next() that returned true has to come first. fetchAll() drains
 * the remaining rows into a RowSet.
 */
#include "db/RowCursor.h"

#include "db/DatabaseError.h"
#include "db/Driver.h"

#include <optional>

namespace db {

RowCursor::RowCursor(std::unique_ptr<Statement> statement, std::string context)
    : statement_(std::move(statement)), context_(std::move(context)) {
    int n = statement_->columnCount();
    columns_.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) columns_.push_back(statement_->column(i));
}

// Defaulted here because the header only forward-declares Statement, and unique_ptr needs the
// complete type to delete it.
RowCursor::RowCursor(RowCursor&&) noexcept = default;
RowCursor& RowCursor::operator=(RowCursor&&) noexcept = default;
RowCursor::~RowCursor() = default;

int RowCursor::columnIndex(std::string_view name) const {
    return columnIndexOf(columns_, name);
}

bool RowCursor::next() {
    try {
        return statement_->step();
    } catch (core::Error& e) {
        e.addContext(context_);
        throw;
    }
}

namespace {

// "YYYY-MM-DD HH:MM:SS.SSS" (the stored form) read without scanning formats: a large fill
// reads one date per row and column.
std::optional<core::DateTime> storedDate(std::string_view t) {
    auto digits = [&](std::size_t at, std::size_t n, int& out) {
        out = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
            out = out * 10 + (t[i] - '0');
        }
        return true;
    };
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    // The length test comes first, so the indexes after it stay in range; a text of any other
    // shape goes to the general ISO parser. "2024-03-05 14:30:00.250" has 23 characters and gives
    // ms = 250 from position 20.
    if (t.size() != 23 || t[4] != '-' || t[7] != '-' || (t[10] != ' ' && t[10] != 'T') || t[13] != ':' ||
        t[16] != ':' || t[19] != '.')
        return core::DateTime::fromIso(t);
    if (!digits(0, 4, y) || !digits(5, 2, mo) || !digits(8, 2, d) || !digits(11, 2, h) || !digits(14, 2, mi) ||
        !digits(17, 2, s) || !digits(20, 3, ms))
        return std::nullopt;
    return core::DateTime::tryFromDateTime(y, mo, d, h, mi, s, ms);
}

}  // namespace

core::Variant RowCursor::value(int column) const {
    if (columns_[std::size_t(column)].type == ColumnType::DateTime) {
        std::string_view text = statement_->text(column);
        if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
            if (auto date = storedDate(text)) return core::Variant(*date);
        }
    }
    // A date column whose text is empty, starts with no digit or does not parse comes back as the
    // statement's own value.
    return statement_->value(column);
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
