#pragma once

// "Остатки на счетах и картах": for every marked client, at the page's moment, the date of its
// last transaction (BALANCEPACK.get_last_date_trn) and for every active service its balance on
// the account (BALANCE_OF_CLIENT balance type 1) and on the cards (type 2), two rows per client;
// a column per active service from F on, the template's service column copied for each further
// one (its row-17 formula in R1C1 form, so its references follow the column).

#include "ComReportBase.h"

#include "core/DateTime.h"
#include "db/Query.h"
#include "db/StoredProc.h"

#include <string>
#include <vector>

namespace summarybook {

class TEXLComCardPurseRemainsDM : public TEXLBaseComReportDM {
public:
    TEXLComCardPurseRemainsDM(QObject* owner, db::Session* session, std::string schema,
                              data::DataSet* list, std::string moduleFolder);

    core::DateTime AsOfDate;

    void InitDataModule() override;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    void PrepareReport() override;
    db::Component* GetWorkQuery() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;

private:
    struct Service {
        std::int64_t id = 0;
        std::string name;
    };
    double serviceBalance(double client, std::int64_t service, int balanceType);
    void writeServiceColumn(sheet::Worksheet& sheet, int column, const Service& s);
    void layout();

    db::StoredProc ospGetLastDateTrn_;
    db::StoredProc ospGetClientBalance_;
    db::Query oqActiveServices_;
    std::vector<Service> services_;
    int rowNumber_ = 1;
};

}  // namespace summarybook
