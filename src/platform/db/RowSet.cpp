/*
 * Holds the column logic behind fetched rows: declared SQL types become column kinds, names are
 * looked up ignoring case, and columns without a declared kind get one from their values.
 * Inference needs the rows in place, so it belongs after the last append.
 */
#include "db/RowSet.h"

#include "db/SqlNames.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <cstdio>

namespace db {

void parseDeclaredType(std::string_view declared, Column& column) {
    std::string upper = core::upperCase(declared);
    int first = 0, second = 0;
    // The arguments are read and then cut off, so only the type's name takes part in the word
    // tests. "NUMERIC(18,2)" gives first = 18, second = 2 and leaves "NUMERIC"; an argument that
    // is absent stays 0.
    if (auto open = upper.find('('); open != std::string::npos) {
        std::sscanf(upper.c_str() + open + 1, "%d , %d", &first, &second);
        upper.resize(open);
    }
    auto has = [&](const char* word) { return upper.find(word) != std::string::npos; };
    if (upper.empty()) {
        column.type = ColumnType::Unknown;
    } else if (has("DATE") || has("TIME")) {
        column.type = ColumnType::DateTime;
    } else if (has("CHAR") || has("TEXT") || has("CLOB")) {
        column.type = ColumnType::Text;
        column.size = first;
    } else if (has("BLOB") || has("BYTEA") || has("RAW")) {
        column.type = ColumnType::Blob;
    } else if (has("INT")) {
        column.type = ColumnType::Integer;
    } else if (has("NUMERIC") || has("DECIMAL") || has("NUMBER")) {
        // Decimals make a Float, a precision alone an Integer: NUMERIC(18,2) is Float, NUMERIC(10)
        // is Integer, and a bare NUMERIC is Float since it may hold fractions.
        column.type = second > 0 ? ColumnType::Float
                                 : (first > 0 ? ColumnType::Integer : ColumnType::Float);
        column.scale = second;
    } else if (has("REAL") || has("FLOA") || has("DOUB")) {
        column.type = ColumnType::Float;
    } else {
        column.type = ColumnType::Unknown;
    }
}

// With duplicate names the first column wins.
int columnIndexOf(const std::vector<Column>& columns, std::string_view name) {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (core::sameText(columns[i].name, name)) return int(i);
    return -1;
}

int RowSet::columnIndex(std::string_view name) const {
    return columnIndexOf(columns_, name);
}

const core::Variant& RowSet::value(std::size_t row, std::string_view column) const {
    int index = columnIndex(column);
    if (index < 0)
        throw core::InternalError("RowSet.value", "no column \"" + std::string(column) + "\"");
    // at() throws std::out_of_range for a row past the end.
    return rows_.at(row).at(std::size_t(index));
}

void RowSet::inferUnknownTypes() {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c].type != ColumnType::Unknown) continue;
        for (const Row& r : rows_) {
            // Unchecked access: every row must hold a value for each column.
            const core::Variant& v = r[c];
            if (v.isNull()) continue;
            switch (v.type()) {
            case core::VariantType::Boolean:
            case core::VariantType::Integer: columns_[c].type = ColumnType::Integer; break;
            case core::VariantType::Float:
            case core::VariantType::Currency: columns_[c].type = ColumnType::Float; break;
            case core::VariantType::DateTime: columns_[c].type = ColumnType::DateTime; break;
            case core::VariantType::Bytes: columns_[c].type = ColumnType::Blob; break;
            default: columns_[c].type = ColumnType::Text; break;
            }
            // Leaves the row loop after the first non-null value; the breaks above only leave the
            // switch. A column of nulls stays Unknown.
            break;
        }
        // A column of integers and fractions is a number column.
        if (columns_[c].type == ColumnType::Integer) {
            // Values 3 and 2.5 first give Integer from the 3, then Float here. Declared columns
            // never get this far.
            for (const Row& r : rows_)
                if (r[c].type() == core::VariantType::Float) {
                    columns_[c].type = ColumnType::Float;
                    break;
                }
        }
    }
}

}  // namespace db
