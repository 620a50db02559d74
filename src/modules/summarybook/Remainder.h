#pragma once

// "Остаток на р/счетах клиентов": a row per marked client with the debit and credit remainder of
// its account on a date and its average monthly spending
// (BALANCEPACK.GET_CLIENT_REMANDER_BALANCE).

#include "ComReportBase.h"

#include "core/DateTime.h"
#include "db/StoredProc.h"

namespace summarybook {

class TEXLComRemainder : public TEXLBaseComReportDM {
public:
    TEXLComRemainder(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                     std::string moduleFolder);

    core::DateTime RemainderDate;

    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void BeforeFillDictionary() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;

private:
    db::StoredProc ospGetClientRemainder_;
};

}  // namespace summarybook
