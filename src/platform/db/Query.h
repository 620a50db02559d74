#pragma once

#include "db/db_export.h"
#include "db/Component.h"
#include "db/Macros.h"
#include "db/RowCursor.h"
#include "db/Session.h"

#include <optional>

namespace data {
class MemTable;
}

namespace db {

// A statement text of the system with its macros and named binds: opened into rows, executed,
// one record refreshed. It is the statement, not a dataset: the server dataset that windows show,
// edit, link master to detail and write back is framework::QueryDataSet, which runs one of these.
//
//   db::Query q(&session, nullptr, "AccessTbl");
//   q.setSql("SELECT * FROM &shema.V_ACCESS &ORDER &FIELD");
//   q.setSchema(session.schema());
//   q.setMacroKeyword("ORDER", "ORDER BY");
//   q.setMacroIdentifier("FIELD", "NAME");     // refused on open unless NAME is a field
//   q.open();
//   q.rows().value(0, "ACCESSID");
class DB_EXPORT Query : public Component {
public:
    explicit Query(Session* session = nullptr, ComponentOwner* owner = nullptr,
                   std::string name = {});
    ~Query() override;

    void setSql(std::string sql);
    const std::string& sql() const { return sql_; }

    // Macros are those the text names; setting one it does not name throws core::InternalError.
    std::vector<std::string> macroNames() const;
    bool hasMacro(std::string_view name) const;
    void setMacroText(std::string_view name, std::string_view text);
    std::string macroText(std::string_view name) const;
    void setMacroIdentifier(std::string_view name, std::string_view fields);
    void setMacroKeyword(std::string_view name, std::string_view keyword);
    // The macro expands to nothing again.
    void clearMacro(std::string_view name);
    // The schema macro "Shema" (written &shema, &SHEMA, &Shema), filled with a bare name.
    void setSchema(std::string_view schema);
    // Field names that identifier macros may name; by default the statement's own columns.
    void setKnownFields(std::vector<std::string> fields) { knownFields_ = std::move(fields); }

    // The grid filter's condition, kept as written (the filter dialog reads it back); what runs
    // is its compiled form (db/FilterCondition.h) over the statement's rows, values bound, in
    // the statement's order. Empty: no filter. A condition that is refused fails the open.
    void setFilterSQL(std::string condition) { filterSql_ = std::move(condition); }
    const std::string& filterSQL() const { return filterSql_; }

    // Binds are those the text names (":NAME"); unset binds are NULL.
    std::vector<std::string> paramNames() const;
    bool hasParam(std::string_view name) const;
    void setParam(std::string_view name, core::Variant value);
    core::Variant param(std::string_view name) const;

    // The text as it goes to the database: macros expanded and identifier macros checked.
    std::string expandedSql();

    void open();
    void close();
    bool isActive() const { return active_; }
    const RowSet& rows() const { return rows_; }
    RowSet& rows() { return rows_; }
    // A cursor over the statement's rows without keeping them (large fills).
    RowCursor openCursor();
    // Opens the statement straight into an in-memory dataset (fields from the columns, rows
    // loaded in bulk); rows() stays empty. Built with the dataset library (DataSetFill.cpp).
    void openInto(data::MemTable& table);
    // Runs a statement or an anonymous block; out values of a block come back as params.
    std::int64_t execute();

    // The condition ("ID_CFG = :ID_CFG") that finds one row again; its binds take the row's
    // values. Throws DatabaseError 1403 when the row is gone.
    void setRefreshCondition(std::string condition) { refreshCondition_ = std::move(condition); }
    void refreshRecord(std::size_t row);

    // Runs another statement in the context of this one: its macros expanded and its binds
    // taken from `binds` first, then from this query's parameters. An anonymous block runs as
    // routine calls. What a dataset over this query uses to write a changed row.
    std::int64_t executeWith(const std::string& sql, const Binds& binds);

    void applySchema(const std::string& schema, const MessageSink& sink) override;

private:
    void requireMacro(std::string_view name, const char* operation) const;
    Binds currentBinds() const;
    std::vector<std::string> statementColumns();
    std::string filteredSql();

    std::string sql_;
    std::vector<std::string> macroNames_;
    std::vector<std::string> bindNames_;
    Macros macros_;
    std::vector<std::pair<std::string, core::Variant>> params_;
    std::optional<std::vector<std::string>> knownFields_;
    RowSet rows_;
    bool active_ = false;
    std::string refreshCondition_;
    std::string filterSql_;
    Binds filterBinds_;  // of the last expansion
};

}  // namespace db
