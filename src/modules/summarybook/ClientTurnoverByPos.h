#pragma once

// "Оборот по клиентам": a row per marked client, by name, with a block of columns per active
// service (COMMON_REPORTS_PACK.GET_POS_CLIENT_BALANCE, one call per client, at the points of sale
// and currencies of the session's lists): quantity and sum of direct settlement and of
// recalculation, or of one of them. The fields and the service columns are made at run time.

#include "ComReportBase.h"

#include "db/Query.h"
#include "db/StoredProc.h"

#include <string>
#include <vector>

namespace summarybook {

class TEXLComRepClntTurnPOS : public TEXLBaseComReportDM {
public:
    enum CalcModeValue : int { AllCalc = 0, Direct = 1, Converting = 2 };

    TEXLComRepClntTurnPOS(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder);

    int CalcMode = AllCalc;

    // The letters of the first column of service block `index` (0-based) before column F goes.
    std::string GetServiceColumn(int index) const;

    void InitDataModule() override;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    void PrepareReport() override;
    db::Component* GetWorkQuery() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    struct Service {
        std::string id;
        std::string name;
    };
    int blockWidth() const { return CalcMode == AllCalc ? 4 : 2; }
    void writeServiceColumns(sheet::Worksheet& sheet, const std::string& service, int column);
    void layout();

    db::StoredProc ospGetPosClientBalance_;
    db::Query oqActiveServices_;
    std::vector<Service> services_;
    std::string lastColumn_;
    // "[client] service" of the turnover rows of services without a column.
    std::vector<std::string> leftOut_;
};

}  // namespace summarybook
