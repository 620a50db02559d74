#pragma once

// "Оборот по ТО-2": per marked client a quantity line and a sum line per point of sale, with a
// column per active service (BALANCEPACK.GET_CLIENT_POS_BALANSE_2, one call per client). The
// fields and the service columns are made at run time: the template's one service column F
// becomes one column per active service, in the order of their ids.

#include "ComReportBase.h"

#include "db/Query.h"
#include "db/StoredProc.h"

#include <string>
#include <vector>

namespace summarybook {

class TEXLComPosReport2DM : public TEXLBaseComReportDM {
public:
    TEXLComPosReport2DM(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* list, std::string moduleFolder);

    void InitDataModule() override;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    void PrepareReport() override;
    db::Component* GetWorkQuery() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;

private:
    struct Service {
        std::string id;
        std::string name;
    };
    void layoutServiceColumn(sheet::Worksheet& sheet, int column, const Service& service);
    void layout();

    db::StoredProc ospGetClientPosBalance_;
    db::Query oqActiveServices_;
    std::vector<Service> services_;
    std::string lastColumn_ = "L";
};

}  // namespace summarybook
