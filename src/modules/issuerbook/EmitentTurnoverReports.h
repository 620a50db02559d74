#pragma once

// The issuer turnover reports: "Оборот по услугам" (per service, optionally per branch and card,
// with the totals by service gathered here) and "Оборот по ценам" (per service and price,
// optionally per card, with the average price in the service's footer).

#include "EXLBaseEmitentReport.h"

namespace issuerbook {

// Report 0 "Оборот по услугам".
class TEXLEmitentServiceReportDM : public TEXLBaseEmitentReportDM {
public:
    TEXLEmitentServiceReportDM(QObject* owner, db::Session* session, std::string schema,
                               data::DataSet* list, std::string moduleFolder);

    // The routine by the options: per card and/or branch.
    db::StoredProc& GetReportProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool DetailCards = false;
    bool DiffFilial = false;
    bool ServiceSummary = false;
    bool AmountTotals = true;
    bool PriceWithoutDiscount = false;

    // The totals by service name.
    data::MemTable& DS_2() { return ds2_; }

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    data::MemTable ds2_;
};

// Report 1 "Оборот по ценам".
class TEXLEmitentPriceReportDM : public TEXLBaseEmitentReportDM {
public:
    TEXLEmitentPriceReportDM(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* list, std::string moduleFolder);

    db::StoredProc& GetReportProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool DetailCards = false;
    bool AveragePrice = false;

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;
};

}  // namespace issuerbook
