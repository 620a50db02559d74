/*
 * Loads a dataset's rows from a server statement and writes row changes back through an optional
 * statement per kind of change. One owned query serves both directions: opening reads its cursor,
 * and a change executes the stored update text on it. Refreshing closes and reopens the dataset,
 * so it takes the same path as a first open.
 */
#include "framework/QueryDataSet.h"

#include "db/DataSetFill.h"
#include "db/Query.h"
#include "db/RowCursor.h"

#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "textbank/DisplayFormats.h"

#include "data/Field.h"

namespace framework {

// The query gets a copy of the name, because the body moves the string away afterwards.
QueryDataSet::QueryDataSet(db::Session* session, db::ComponentOwner* owner, std::string name)
    : query_(std::make_unique<db::Query>(session, owner, name)) {
    setName(std::move(name));
    // Values are shown as the user reads them, as the interface shows every date and number.
    setFormatSettings(textbank::displayFormats());
}

// Defined here, where db::Query is complete; the header only forward-declares it.
QueryDataSet::~QueryDataSet() = default;

db::Session* QueryDataSet::session() const { return query_->session(); }

void QueryDataSet::doOpen() {
    db::RowCursor cursor = query_->openCursor();
    db::loadRows(cursor, *this,
                 [this](std::vector<data::FieldDef> defs) { replaceDataFieldDefs(std::move(defs)); });
}

void QueryDataSet::setUpdateSql(data::UpdateKind kind, std::string sql) {
    updateSql_[int(kind)] = std::move(sql);
}

void QueryDataSet::applyRowChange(const data::RowChange& change) {
    const std::string& sql = updateSql_[int(change.kind)];
    if (core::trim(sql).empty()) return;
    db::Binds binds;
    // Counts stored values apart from fields, since calculated fields have no slot in the row:
    // with ID, a calculated field and NAME, NAME is field 2 but value 1.
    std::size_t at = 0;
    for (int i = 0; i < fieldCount(); ++i) {
        const data::Field& f = field(i);
        if (f.isCalculated()) continue;
        // A deleted row has only its old values; ":NAME" names them too.
        const auto& current = change.kind == data::UpdateKind::Delete ? change.oldValues : change.newValues;
        if (at < current.size()) binds.emplace_back(f.name(), current[at]);
        if (at < change.oldValues.size()) binds.emplace_back("OLD_" + f.name(), change.oldValues[at]);
        ++at;
    }
    query_->executeWith(sql, binds);
}

void QueryDataSet::refresh() {
    // Read before closing; 0 stands for a closed dataset, which is opened without moving the
    // cursor.
    const int at = active() ? recNo() : 0;
    close();
    open();
    if (at > 0 && !isEmpty()) setRecNo(at);
}

}  // namespace framework
