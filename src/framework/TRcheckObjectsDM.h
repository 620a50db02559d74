#pragma once

#include "framework/TBaseDM.h"

#include <string>
#include <vector>

namespace framework {

// The server side of mass marking for one service: the mode texts of TEMP_SELECT_PACK, the
// marking of many rows in one call, and the list of the service's queries the server keeps
// marks for. Create it with TBaseDM::CreateWithSession<TRcheckObjectsDM>(owner, session,
// schema, serviceGuid).
class FRAMEWORK_EXPORT TRcheckObjectsDM : public TBaseDM {
public:
    TRcheckObjectsDM(QObject* owner, std::string serviceGuid);

    // Reads the mode texts (cnstALL, cnstNOT, cnstINVERT); the built-in ones stay when the
    // package cannot be read.
    void InitDataModule() override;

    // 0 "ALL", 1 "NOT", 3 "INVERT" as the package names them; "?????" for any other mode.
    std::string GetTypeRCheck(int mode) const;
    // Applies the mode to the rows listed (ROWID_QUERY values joined by ",") of the service's
    // query `queryName` in one server call (TEMP_SELECT_PACK.RCHECK_ROWS); true. The query
    // list becomes stale. Throws db::DatabaseError when the call fails.
    bool RCheckAll(const std::string& queryName, const std::string& rowIds, int mode);
    // Reads the service's queries from the server (GET_RCHECK_QUERYLIST); a failure is shown.
    void PrepareRCheckList();
    // Whether the server keeps marks of that query (names compared ignoring case); reads the
    // list first when it is stale. A failure is shown and answers false.
    bool RCheckExists(const std::string& queryName);
    bool isQueryListStale() const { return stale_; }
    void setQueryListStale() { stale_ = true; }
    const std::string& serviceGuid() const { return serviceGuid_; }

private:
    std::string package() const;

    std::string serviceGuid_;
    std::string types_[3] = {"ALL", "NOT", "INVERT"};
    std::vector<std::string> queries_;
    bool stale_ = true;
};

}  // namespace framework
