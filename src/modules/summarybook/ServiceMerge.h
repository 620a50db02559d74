#pragma once

// "Оборот по услугам-2" (`TEXLComMerge`): a row per marked client with the quantity and the sum
// of every active service side by side (BALANCEPACK.GET_MERGE), a column per service made from
// the template's column F at run time, the client's total and the columns' totals; quantities
// only on request, clients without servicing dropped on request.

#include "ComReportBase.h"

#include "db/StoredProc.h"

#include <set>
#include <string>
#include <vector>

namespace summarybook {

class TEXLComMerge : public TEXLBaseComReportDM {
public:
    TEXLComMerge(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                 std::string moduleFolder);

    bool AmountOnly = false;
    bool ShowClientTotal = true;
    bool ShowClientsWithoutService = true;

    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    void PrepareReport() override;
    void AfterQuery(core::TDBItem* item) override;
    void BeforeFillDictionary() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    struct Service {
        std::string id, name;
    };
    void columnLayout(sheet::Worksheet& sheet, int column, const Service& s);
    void layout();

    db::StoredProc ospService_;
    db::StoredProc ospMerge_;
    std::vector<Service> services_;
    std::set<std::string> columns_;  // the ids of the services with a column
    std::vector<std::string> leftOut_;
    std::string lastColumn_;
};

}  // namespace summarybook
