/*
 * Turns rows of a statement or of a fetched cursor into dataset fields and records. Columns with a
 * declared type map straight to a field type; for the others the type is worked out from the
 * values. A live cursor can be read only forwards, so loadRows defines the fields from the first
 * row and retypes them while loading. A RowSet is already in memory, so its fillDataSet settles
 * each type before it opens the table.
 */
#include "db/DataSetFill.h"

#include "db/Query.h"
#include "db/RowCursor.h"

#include "data/MemTable.h"

namespace db {
namespace {

// A null would fall to Text here like any other unlisted type, so callers test for null first.
ColumnType typeOfValue(const core::Variant& v) {
    switch (v.type()) {
    case core::VariantType::Boolean:
    case core::VariantType::Integer: return ColumnType::Integer;
    case core::VariantType::Float:
    case core::VariantType::Currency: return ColumnType::Float;
    case core::VariantType::DateTime: return ColumnType::DateTime;
    case core::VariantType::Bytes: return ColumnType::Blob;
    default: return ColumnType::Text;
    }
}

// The type that holds values of both: integer and real widen to real, anything else to text.
ColumnType widerType(ColumnType a, ColumnType b) {
    if (a == b) return a;
    const auto numeric = [](ColumnType t) {
        return t == ColumnType::Integer || t == ColumnType::Float;
    };
    return numeric(a) && numeric(b) ? ColumnType::Float : ColumnType::Text;
}

}  // namespace

data::FieldDef fieldDefOf(const Column& column) {
    data::FieldDef def;
    def.name = column.name;
    switch (column.type) {
    case ColumnType::Integer: def.type = data::FieldType::LargeInt; break;
    case ColumnType::Float: def.type = data::FieldType::Float; break;
    case ColumnType::DateTime: def.type = data::FieldType::DateTime; break;
    case ColumnType::Blob: def.type = data::FieldType::Bytes; break;
    case ColumnType::Text:
    case ColumnType::Unknown:
        def.type = data::FieldType::String;
        def.size = column.size;
        break;
    }
    return def;
}

void loadRows(RowCursor& cursor, data::DataSet& target,
              const std::function<void(std::vector<data::FieldDef>)>& define) {
    Row row(cursor.columns().size());
    // The first row is fetched before the fields are defined, because an undeclared column may
    // take its type from it.
    const bool any = cursor.next();
    if (any) cursor.readRow(row);
    std::vector<Column> columns = cursor.columns();
    std::vector<data::FieldDef> defs;
    defs.reserve(columns.size());
    // The columns without a declared type (computed ones on SQLite), and whether one of their
    // values has been seen: until then the column is all nulls and takes any type.
    std::vector<std::size_t> undeclared;
    std::vector<bool> seen(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].type == ColumnType::Unknown) {
            undeclared.push_back(i);
            seen[i] = any && !row[i].isNull();
            columns[i].type = seen[i] ? typeOfValue(row[i]) : ColumnType::Text;
        }
        defs.push_back(fieldDefOf(columns[i]));
    }
    define(std::move(defs));
    // Without rows the fields are still defined, so the target has its columns but no records.
    if (!any) return;
    target.beginLoad();
    // The loop tests at its end because next() has already moved to the first row; another next()
    // before the loop would lose that row.
    do {
        cursor.readRow(row);
        // A later row may need a wider type than the first gave (a sum of 0, then 300.75).
        for (const std::size_t i : undeclared) {
            if (row[i].isNull()) continue;
            const ColumnType type = typeOfValue(row[i]);
            // The first value that is not null replaces the Text placeholder instead of widening
            // it, since Text with Integer would stay Text. After that types only widen: 0 gives
            // Integer, 300.75 makes it Float, a later text makes it Text.
            const ColumnType wider = seen[i] ? widerType(columns[i].type, type) : type;
            seen[i] = true;
            if (wider == columns[i].type) continue;
            columns[i].type = wider;
            // Must come before loadRecord, so that the field already has the wider type when this
            // row's value arrives.
            target.retypeLoadedField(int(i), fieldDefOf(columns[i]).type);
        }
        target.loadRecord(row);
    } while (cursor.next());
    target.endLoad();
}

void fillDataSet(RowCursor& cursor, data::MemTable& table) {
    loadRows(cursor, table, [&table](std::vector<data::FieldDef> defs) {
        table.close();
        table.clearFieldDefs();
        for (auto& def : defs) table.addFieldDef(std::move(def));
        table.open();
    });
}

void fillDataSet(const RowSet& rows, data::MemTable& table) {
    table.close();
    table.clearFieldDefs();
    for (std::size_t i = 0; i < rows.columns().size(); ++i) {
        Column column = rows.columns()[i];
        if (column.type == ColumnType::Unknown) {
            // The type that holds every value of the column.
            bool seen = false;
            column.type = ColumnType::Text;
            // Goes through all rows before the field is added, so no field has to change its type
            // during the load.
            for (const Row& row : rows.rows())
                if (!row[i].isNull()) {
                    column.type =
                        seen ? widerType(column.type, typeOfValue(row[i])) : typeOfValue(row[i]);
                    seen = true;
                }
        }
        table.addFieldDef(fieldDefOf(column));
    }
    table.open();
    if (rows.empty()) return;
    table.beginLoad(rows.size());
    for (const Row& row : rows.rows()) table.loadRecord(row);
    table.endLoad();
}

void Query::openInto(data::MemTable& table) {
    close();
    RowCursor cursor = openCursor();
    fillDataSet(cursor, table);
}

}  // namespace db
