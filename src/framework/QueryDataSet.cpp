#include "framework/QueryDataSet.h"

#include "db/DataSetFill.h"
#include "db/Query.h"
#include "db/RowCursor.h"

namespace framework {

namespace {

// A column without a declared type (a computed one) takes the type of its first value.
db::ColumnType typeOfValue(const core::Variant& v) {
    switch (v.type()) {
        case core::VariantType::Boolean:
        case core::VariantType::Integer: return db::ColumnType::Integer;
        case core::VariantType::Float:
        case core::VariantType::Currency: return db::ColumnType::Float;
        case core::VariantType::DateTime: return db::ColumnType::DateTime;
        case core::VariantType::Bytes: return db::ColumnType::Blob;
        default: return db::ColumnType::Text;
    }
}

}  // namespace

QueryDataSet::QueryDataSet(db::Session* session, db::ComponentOwner* owner, std::string name)
    : query_(std::make_unique<db::Query>(session, owner, name)) {
    setName(std::move(name));
}

QueryDataSet::~QueryDataSet() = default;

db::Session* QueryDataSet::session() const { return query_->session(); }

void QueryDataSet::doOpen() {
    db::RowCursor cursor = query_->openCursor();
    db::Row row(cursor.columns().size());
    const bool any = cursor.next();
    if (any) cursor.readRow(row);
    std::vector<data::FieldDef> defs;
    std::vector<db::Column> columns = cursor.columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].type == db::ColumnType::Unknown)
            columns[i].type = any && !row[i].isNull() ? typeOfValue(row[i]) : db::ColumnType::Text;
        defs.push_back(db::fieldDefOf(columns[i]));
    }
    replaceDataFieldDefs(std::move(defs));
    if (!any) return;
    beginLoad();
    do {
        cursor.readRow(row);
        loadRecord(row);
    } while (cursor.next());
    endLoad();
}

void QueryDataSet::refresh() {
    const int at = active() ? recNo() : 0;
    close();
    open();
    if (at > 0 && !isEmpty()) setRecNo(at);
}

}  // namespace framework
