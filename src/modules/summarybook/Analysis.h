#pragma once

// "Анализ расходов клиентов за периоды": every marked client's spending in a first and a current
// period, their difference and the difference in per cent (BALANCEPACK.GET_CLIENT_ANALYSE_BALANCE),
// or with "Детализация по услугам" the same by service with the quantities
// (BALANCEPACK.GET_CLN_SRV_ANALYSE_BALANCE); one call per client.

#include "ComReportBase.h"

#include "core/DateTime.h"
#include "db/StoredProc.h"

namespace summarybook {

// The two periods both forms compare: the first is the report's period (the window's), the
// current one the page's.
class TEXLComAnalysisBase : public TEXLBaseComReportDM {
public:
    core::DateTime CurrentPeriodBegin, CurrentPeriodEnd;

    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void BeforeFillDictionary() override;

protected:
    TEXLComAnalysisBase(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* list, std::string moduleFolder, const char* procedure);
    db::StoredProc proc_;
};

class TEXLComAnalysis : public TEXLComAnalysisBase {
public:
    TEXLComAnalysis(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                    std::string moduleFolder);

    void InitDataModule() override;
    db::Component* GetWorkQuery() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
};

class TEXLComDetalSrvAnalysis : public TEXLComAnalysisBase {
public:
    TEXLComDetalSrvAnalysis(QObject* owner, db::Session* session, std::string schema,
                            data::DataSet* list, std::string moduleFolder);

    void InitDataModule() override;
    db::Component* GetWorkQuery() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

}  // namespace summarybook
