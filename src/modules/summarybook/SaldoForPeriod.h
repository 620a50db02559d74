#pragma once

// "Оборотно-сальдовая ведомость": a row per marked client with its opening balance, its debit
// and credit turnover and its closing balance, each as debit and credit
// (BALANCEPACK.SALDO_FOR_PERIOD), on request the closing balance without the online
// transactions not confirmed yet and the overdraft limit.

#include "ComReportBase.h"

#include "db/StoredProc.h"

namespace summarybook {

class TEXLSaldoForPeriod : public TEXLBaseComReportDM {
public:
    TEXLSaldoForPeriod(QObject* owner, db::Session* session, std::string schema,
                       data::DataSet* list, std::string moduleFolder);

    bool TotalSumm = false;
    bool ShowNumClient = false;
    bool UseSentOrders = false;
    bool UseFixPriceRest = false;
    bool ShowOverdraft = false;
    bool ShowOnlineData = false;

    // The closing balance less the pending turnover (debit td, credit tc), split again by its
    // sign: (debit, credit).
    static std::pair<double, double> OnlineClosing(double debit, double credit, double td,
                                                   double tc);

    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;

private:
    void setOptions(int onlineType);
    void layout();
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int columnInReport, sheet::Worksheet& report, const std::string& value);

    db::StoredProc stprocSaldoForPeriod_;
    int columns_ = 15;
};

}  // namespace summarybook
