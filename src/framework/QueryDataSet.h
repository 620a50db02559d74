#pragma once

#include "framework/framework_export.h"

#include "data/DataSet.h"
#include "widgets/SortableQuery.h"

#include <memory>
#include <string>

namespace db {
class ComponentOwner;
class Query;
class Session;
}  // namespace db

namespace framework {

// The server dataset: rows from a statement of the schema, as the windows' queries (OraQuery1
// and the like) show them. Opening runs the statement (macros expanded, binds bound) and loads
// its rows through db::loadRows; the fields come from the statement's columns. A change is
// written to the server by the update statement of its kind, when the dataset has one, before
// the row is stored; without one it stays local, which is how the system's lists keep their
// marks. Master-detail, filters and indexes are the dataset's own (data::DataSet). A marking
// grid's title click re-orders the statement (widgets::SortableQuery).
//
//   framework::QueryDataSet pos(session, &components, "QPos");
//   pos.query().setSql("SELECT * FROM &shema.V_POS &ORDER &FIELD");
//   pos.query().setMacroKeyword("ORDER", "ORDER BY");
//   pos.query().setMacroIdentifier("FIELD", "NAME");
//   db::setShema(components, "TESSARON5");
//   pos.open();
class FRAMEWORK_EXPORT QueryDataSet : public data::DataSet, public widgets::SortableQuery {
public:
    // `owner` keeps the statement among the window's components, so that the window's session
    // and schema reach it; the dataset's name is the statement's name.
    QueryDataSet(db::Session* session, db::ComponentOwner* owner, std::string name);
    ~QueryDataSet() override;

    db::Query& query() { return *query_; }
    const db::Query& query() const { return *query_; }
    db::Session* session() const;
    db::Query& sortQuery() override { return *query_; }

    // Runs the statement again; the cursor goes back to the row of the same position.
    void refresh() override;

    // The statement that writes a posted or deleted row of `kind`: ":NAME" binds the field's
    // new value (a deleted row's value), ":OLD_NAME" its old one, other binds the query's
    // parameters. Empty: the change stays local. A failing statement leaves the row unposted.
    //   cards.setUpdateSql(data::UpdateKind::Modify,
    //                      "UPDATE &shema.CARD SET STATE = :SOSTOYANYA WHERE ID = :OLD_ID");
    void setUpdateSql(data::UpdateKind kind, std::string sql);

protected:
    void doOpen() override;
    void applyRowChange(const data::RowChange& change) override;

private:
    std::unique_ptr<db::Query> query_;
    std::string updateSql_[3];
};

}  // namespace framework
