#pragma once

#include "framework/framework_export.h"

#include <functional>
#include <map>
#include <string>

#include <QString>

namespace data {
class DataSet;
}
namespace db {
class Session;
}

namespace framework {

class QueryDataSet;
class TRcheckObjectsDM;

// Mass marking on the server for the lists of a window (report windows use it for large
// lists). A list qualifies when its query text joins the stored marks:
//
//   SELECT CASE WHEN X.GUID_SERVICE IS NULL THEN '-' ELSE '+' END AS RCHECK, V.*
//     FROM &SHEMA.V_POS V
//     LEFT JOIN &SHEMA.X$ORDER_LINES_REPORT X ON X.GUID_SERVICE = &GUID_SERVICE
//      AND X.NAME_QUERY = &NAME_QUERY AND X.ROWID_QUERY = V.ROWID_QUERY
//   &ORDER &FIELD
//
// PrepareQuery fills GUID_SERVICE and NAME_QUERY; RunRCHECK applies a mode to every row of
// the list in one server call, naming the rows by their ROWID_QUERY values (the query text is
// never sent); the caller then reopens the list, whose marks come from the server.
class FRAMEWORK_EXPORT TRCheckingObject {
public:
    TRCheckingObject(db::Session* session, const QString& shema, std::string serviceGuid);
    ~TRCheckingObject();
    TRCheckingObject(const TRCheckingObject&) = delete;
    TRCheckingObject& operator=(const TRCheckingObject&) = delete;

    TRcheckObjectsDM& dataModule() { return *dm_; }

    // The query names the macros GUID_SERVICE and NAME_QUERY (and, once open, has the fields
    // RCHECK and ROWID_QUERY).
    bool CanRCheckQuery(const QueryDataSet& query) const;
    // For a query that qualifies: the macros get the service GUID and the query's name, the
    // query is listed, and a change of its mark field makes the server's query list stale.
    void PrepareQuery(QueryDataSet& query);
    void RefreshQueryList();
    // Whether the server keeps marks for the query of that name.
    bool IsServerQuery(const std::string& queryName);
    // True, and the query becomes the accepted one, when it qualifies, is open and is not
    // filtered by a non-blank filter text.
    bool CanRChecking(QueryDataSet* query);
    // Applies the mode to every row of the accepted query on the server. A query other than the
    // accepted one gets a message about the misuse and true. A server failure is shown and
    // answers false. The query is not reopened here.
    bool RunRCHECK(QueryDataSet* query, int mode);
    // The work procedure of mass marking: RunRCHECK, then the query is reopened (also after a
    // failure) so that it shows the marks the server keeps.
    std::function<void(data::DataSet&)> RCheckProc(int mode);

private:
    TRcheckObjectsDM* dm_;
    std::map<std::string, bool> queries_;  // upper-case name -> the server knows it
    QueryDataSet* accepted_ = nullptr;
    std::string serviceGuid_;
};

}  // namespace framework
