#pragma once

#include "framework/framework_export.h"

#include "data/DataSet.h"

#include <memory>
#include <string>

namespace db {
class ComponentOwner;
class Query;
class Session;
}  // namespace db

namespace framework {

// A dataset whose rows come from a statement of the schema: the windows' queries (OraQuery1 and
// the like). Opening runs the statement (macros expanded, binds bound) and loads its rows; the
// fields come from the statement's columns. Changes stay local: posting a row (a changed mark,
// for instance) never writes to the server, which is how the system's lists work; what must
// reach the server goes through package calls.
//
//   framework::QueryDataSet pos(session, &components, "QPos");
//   pos.query().setSql("SELECT * FROM &shema.V_POS &ORDER &FIELD");
//   pos.query().setMacroKeyword("ORDER", "ORDER BY");
//   pos.query().setMacroIdentifier("FIELD", "NAME");
//   db::setShema(components, "TESSARON5");
//   pos.open();
class FRAMEWORK_EXPORT QueryDataSet : public data::DataSet {
public:
    // `owner` keeps the statement among the window's components, so that the window's session
    // and schema reach it; the dataset's name is the statement's name.
    QueryDataSet(db::Session* session, db::ComponentOwner* owner, std::string name);
    ~QueryDataSet() override;

    db::Query& query() { return *query_; }
    const db::Query& query() const { return *query_; }
    db::Session* session() const;

    // Runs the statement again; the cursor goes back to the row of the same position.
    void refresh() override;

protected:
    void doOpen() override;

private:
    std::unique_ptr<db::Query> query_;
};

}  // namespace framework
