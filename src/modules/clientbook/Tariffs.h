#pragma once

// The clients' tariffs: the prices in force on a date (row 33) and their history over the
// period (34), a line per service.

#include "AmountReports.h"

namespace clientbook {

// 33 "Тарифы клиентов на дату": each client's price of every service that has one on the date.
class TEXLClientTarifOnDateDM : public TEXLAmountReport {
public:
    TEXLClientTarifOnDateDM(QObject* owner, db::Session* session, std::string schema,
                            data::DataSet* list, std::string moduleFolder);
    core::DateTime OnDate;
    void PrepareReport() override;

protected:
    void InitResFields() override;
    void DoFillDictionary() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
};

// 34 "История тарифов клиентов": the prices set in the period by client and service, with the
// one in force at its start when asked.
class TEXLClientTarifHistory : public TEXLAmountReport {
public:
    TEXLClientTarifHistory(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder);
    int ShowEnteringTariff = 0;
    void PrepareReport() override;

protected:
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
};

}  // namespace clientbook
