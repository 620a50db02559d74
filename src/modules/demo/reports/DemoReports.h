#pragma once

// The demonstration reports, one on each report data-module base, built from the stand-in
// schema into the templates DemoReports.xlsx and AmountReport_OC.xlsx (ReportTemplates).

#include "reportengine/TEXLBaseAmountRep.h"
#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLBaseReportDM.h"
#include "reportengine/TEXLBaseVintraReport.h"
#include "reportengine/TEXLTotalOrderList.h"

#include "db/Query.h"
#include "db/StoredProc.h"

#include "data/MemTable.h"

#include <memory>

namespace demoreports {

using reportengine::TEXLReport;

// Services of the schema; once built, a table of the currencies with their turnover is laid
// out per record under the list, the internal column F and the note row are removed.
class TDemoServicesDM : public reportengine::TEXLBaseReportDM {
public:
    TDemoServicesDM(QObject* owner, db::Session* session);
    void PrepareReport() override;
    void EXLReportAfterBuild(TEXLReport& sender, sheet::Worksheet& report, int rowCount,
                             int colCount) override;
    data::MemTable& Services() { return services_; }
    data::MemTable& Currencies() { return currencies_; }

private:
    db::Session* session_;
    TEXLReport report_;
    data::MemTable services_;
    data::MemTable currencies_;
};

// Clients, each followed by its services of the period: rows known only after the build.
class TDemoClientTotalsDM : public reportengine::TEXLBaseReportDM {
public:
    TDemoClientTotalsDM(QObject* owner, db::Session* session);
    ~TDemoClientTotalsDM() override;
    void PrepareReport() override;

private:
    void outTotal(reportengine::TEXLTotalOrderList& sender, const std::string& templRange,
                  const std::string& range, int& count);

    db::Session* session_;
    TEXLReport report_;
    data::MemTable clients_;
    data::MemTable services_;
    std::unique_ptr<reportengine::TEXLTotalOrderList> totals_;
};

// Cards of the marked clients: one query per client.
class TDemoCardsDM : public reportengine::TEXLBaseJXComReportDM {
public:
    TDemoCardsDM(QObject* owner, db::Session* session, std::string schema, data::DataSet* clients);
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void PrepareReport() override;
    data::MemTable& Cards() { return cards_; }

private:
    TEXLReport report_;
    data::MemTable cards_;
    db::Query query_;
};

// Turnover of the marked clients by service with column titles from the caption groups.
class TDemoCaptionsDM : public reportengine::TEXLBaseVintraReport {
public:
    TDemoCaptionsDM(QObject* owner, db::Session* session, std::string schema,
                    data::DataSet* clients);
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void InitResFields() override;
    void PrepareReport() override;
    data::MemTable& Rows() { return rows_; }

private:
    TEXLReport report_;
    data::MemTable rows_;
    db::StoredProc proc_;
};

// Transactions of the marked clients in the period, with the legend of clients and points of
// sale; the client column is fitted after the build.
class TDemoTransactionsDM : public reportengine::TEXLBaseJXComReport_OCDM {
public:
    TDemoTransactionsDM(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* clients);
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    data::MemTable& Rows() { return rows_; }

private:
    TEXLReport report_;
    data::MemTable rows_;
    db::StoredProc proc_;
};

// Turnover of the marked clients by service on the client reports' base.
class TDemoTurnoverDM : public reportengine::TEXLBaseAmountRep {
public:
    TDemoTurnoverDM(QObject* owner, db::Session* session, std::string schema,
                    data::DataSet* clients);
    void BeforeFillDictionary() override;
    void AfterQuery(core::TDBItem* item) override;

private:
    TEXLReport report_;
    db::StoredProc proc_;
};

}  // namespace demoreports
