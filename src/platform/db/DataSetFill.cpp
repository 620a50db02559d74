#include "db/DataSetFill.h"

#include "db/Query.h"
#include "db/RowCursor.h"

#include "data/MemTable.h"

namespace db {
namespace {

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

void define(data::MemTable& table, std::vector<Column> columns, const Row* firstRow) {
    table.close();
    table.clearFieldDefs();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].type == ColumnType::Unknown)
            columns[i].type = firstRow && !(*firstRow)[i].isNull() ? typeOfValue((*firstRow)[i]) : ColumnType::Text;
        table.addFieldDef(fieldDefOf(columns[i]));
    }
    table.open();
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

void fillDataSet(RowCursor& cursor, data::MemTable& table) {
    Row row(cursor.columns().size());
    const bool any = cursor.next();
    if (any) cursor.readRow(row);
    define(table, cursor.columns(), any ? &row : nullptr);
    if (!any) return;
    table.beginLoad();
    do {
        cursor.readRow(row);
        table.loadRecord(row);
    } while (cursor.next());
    table.endLoad();
}

void fillDataSet(const RowSet& rows, data::MemTable& table) {
    define(table, rows.columns(), rows.empty() ? nullptr : &rows.row(0));
    if (rows.empty()) return;
    table.beginLoad(rows.size());
    for (const Row& r : rows.rows()) table.loadRecord(r);
    table.endLoad();
}

void Query::openInto(data::MemTable& table) {
    close();
    RowCursor cursor = openCursor();
    fillDataSet(cursor, table);
}

}  // namespace db
